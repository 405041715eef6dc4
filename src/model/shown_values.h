// How the node table and the side panel show a node's values and how a
// shown value goes back: the level a pipe ordinate and a depth are shown
// at, the unit of slopes and of flows. Typing into a grid and the text
// import read a value with exactly the offsets and the factor the grid
// shows it with.
#pragma once

#include "model/columns.h"
#include "model/records.h"

// The two grids that show node values.
enum class grid_side { table, panel };

// The levels a grid shows its pipe ordinates and depths at, and the factor
// it shows flows with, read from the settings and the profile panel.
struct cell_display {
    int pipe_reference = 0;   // m: 0 bottom, 1 axis, 2 top of the pipe
    int depth_reference = 0;  // m': 0 when depths are always to the bottom
    int slope_mode = 0;       // 0 %, 1 per mille, 2 reciprocal
    double flow_factor = 1;   // m3/h into the shown unit
};
cell_display display_of(grid_side side);

// A stored pair of the kind as the grid shows it, and a shown pair back as
// stored; d1 and d2 are the diameters (mm) of the pipes before and after
// the node. Kinds without a conversion pass unchanged.
value_pair shown_value(column_kind k, const value_pair& stored, double d1, double d2, const cell_display& d);
value_pair stored_value(column_kind k, const value_pair& shown, double d1, double d2, const cell_display& d);
