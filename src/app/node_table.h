// What the node table and the side panel show of a node: the texts of its
// values, with the levels and units of model/shown_values.h.
#pragma once

#include <cstdint>
#include <string>

#include "model/columns.h"
#include "model/records.h"
#include "model/shown_values.h"
#include "model/utils.h"

// A pair as one number when the halves agree to nine decimals, else both
// joined by "/", each half shown by fixed_text (model/utils.h) as zlacz
// shows it.
void pair_text(std::string& out, int decimals, const value_pair& p);

// The text of a kind for a node, as the grid shows it (the formula column
// excepted, which the window expands).
void node_text(std::string& out, uint16_t profile, int node, column_kind k, grid_side side, const cell_display& d);
// The horizontal scale the drawing uses at the node.
int node_scale(uint16_t profile, int node);
