// The lines along a profile of the profile sheet: the four terrain-like
// lines by their drawing elements, and the user-defined lines drawn from
// the values a table row left in the nodes.
#pragma once

#include <cstdint>
#include <optional>

#include "drawing/geometry.h"
#include "drawing/profile_sheet.h"
#include "model/records.h"

class sheet_painter;
struct linia_def;

// The existing terrain, line 1, line 2 and the design terrain, in the order
// they are drawn, each with the element that draws it.
struct terrain_like_line {
    int element;
    line_kind kind;
};
inline constexpr terrain_like_line terrain_like_lines[] = {{element_ter, line_kind::terrain},
                                                           {element_lin1, line_kind::line1},
                                                           {element_lin2, line_kind::line2},
                                                           {element_terp, line_kind::design_terrain}};

// The user line `entry` along the profile from the nodes' scratch pairs
// (`wezel.temp`): one line per segment whose four values are all given
// (neither the empty value nor infinite), and a vertical step at a sump-like
// node whose two values differ.
void draw_user_line_segments(sheet_painter& writer, uint16_t profile, const linia_def& entry);

// Where a sump's drop pipe stands: the x of the node's line, the distance
// from it to the outer face of the sump's wall, the ordinate at y = 0, the
// horizontal factor the sump is drawn at (the node's on the profile sheet,
// the sheet's own on the sump sheet) and the side (-1 left, 1 right, 0 the
// side its pipe drops from). Where no pipe of the sheet reaches the drop
// (the sump sheet), `joined` draws its inlet: a piece of the pipe from
// beyond the drop to the wall, which the drop meets as a tee.
struct sump_drop_place {
    double x = 0;
    double half_width = 0;
    double datum = 0;
    double fx = 0;
    int side = 0;
    bool joined = false;
};

// The drop pipe into the project sump of a node it serves, from the working
// sump record the sump routine has just filled (cleared for a node without
// its sump): drawn where the node's fall is past the threshold or the sump
// asks for it (`sump_drop_size`). True when one was drawn.
bool draw_sump_drop(sheet_painter& writer, uint16_t profile, int node, int colour, const sump_drop_place& place);

// Where the pipe leaves the tank of a tank node on the profile sheet for
// the next node: the x of the tank's outlet wall and the y of its outlet
// invert; nothing for a tank without an outlet.
std::optional<point3> tank_outlet(uint16_t profile, int node);
