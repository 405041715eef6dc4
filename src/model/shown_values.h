// How the node table and the side panel show a node's values and how a
// shown value goes back: the level a pipe ordinate and a depth are shown
// at, the unit of slopes and of flows. Typing into a grid and the text
// import read a value with exactly the offsets and the factor the grid
// shows it with.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/columns.h"
#include "model/records.h"

// The two grids that show node values.
enum class grid_side { table, panel };

// The levels a grid shows its pipe ordinates and depths at, the factor it
// shows flows with and how it shows slopes, read from the settings, the
// profile panel and the profile shown.
struct cell_display {
    int pipe_reference = 0;   // m: 0 bottom, 1 axis, 2 top of the pipe
    int depth_reference = 0;  // m': 0 when depths are always to the bottom
    int slope_mode = 0;       // 0 %, 1 per mille, 2 reciprocal
    double flow_factor = 1;   // m3/h into the shown unit
    int flow_sign = 1;        // the profile's flow_sign
};
// For the current profile, or for `profile`.
cell_display display_of(grid_side side);
cell_display display_of(grid_side side, uint16_t profile);

// The one rule for the sign of every slope shown (the node table, the side
// panel, the profile sheet's table, the scheme, the documents): a slope is
// positive where the pipe falls in its profile's flow direction and
// negative where it rises in it (the setting that shows rising slopes
// positive turns both), whichever way the profile is drawn. A node stores
// its slope in the profile's table order (`wezel.spad`, per cent, positive
// falling from the node to the next one); a profile whose flow runs from
// its last node to its first shows it turned.
int flow_sign(const odcinek& p);
// A stored slope as shown, in the unit of the gradient mode (0 per cent,
// 1 per mille, 2 the reciprocal: metres of length per metre of fall), and
// a shown one back.
double shown_slope(double stored, int flow_sign, int mode);
double stored_slope(double shown, int flow_sign, int mode);

// Whether a node's slope is shown (the node table, its exports and the
// documents alike): a slope belongs to the section after the node, and
// where there is none there is no slope to show: at the last node, unless
// a length was typed there ahead of the next node; at a node inserted at
// its neighbour's place; along a tank's run, which the sheet draws as the
// tank, its fall showing as its inlet and outlet levels.
bool slope_shown(const odcinek& p, std::size_t node);

// A stored pair of the kind as the grid shows it, and a shown pair back as
// stored; d1 and d2 are the diameters (mm) of the pipes before and after
// the node. Kinds without a conversion pass unchanged.
value_pair shown_value(column_kind k, const value_pair& stored, double d1, double d2, const cell_display& d);
value_pair stored_value(column_kind k, const value_pair& shown, double d1, double d2, const cell_display& d);
