// The pipe series of the nodes: which series of the project's list a node's
// pipe belongs to, and which size of that series.
#pragma once

#include <cstdint>
#include <string>

struct wezel;
struct mat_rura_typosz;

// Sets `wezel.series_index` of the node to the index, in the project's
// pipe-series list, of the series whose id is the node's `tidx` (the
// profile's `main_typosz_id` when that is -1), -1 when there is none, and
// `wezel.size_index` to the row of that series' diameter list that equals
// the node's diameter ("%.0f/%.0f" of the halves when they differ, else the
// rounded diameter), -1 when no row does. 65535 for the profile or the node
// means all of them.
void odswiez_idx_w_odc(uint16_t profile, uint16_t node);

// The wall of the node's pipe (millimetres) as its pipe series gives it for
// the node's size; 0 when the node has no size of a series, the size is a
// pipe in a pipe (the row gives one wall for two pipes) or the series gives
// no wall that reads as a number above 0.
double series_wall(const wezel& w);

// Whether the node's pipe series lists outer diameters: a series that names
// its SDR (the outer diameter over the wall, as plastic pipes are sold)
// does; one without it lists nominal sizes (concrete, ductile iron), which
// are about the bore.
bool series_lists_outer_diameters(const wezel& w);

// The bore of the node's pipe (millimetres), what carries the flow: the
// smaller diameter of a pipe in a pipe (two diameters: a carrier pipe in a
// casing), else the diameter less twice the wall where the series lists
// outer diameters, else the diameter as it stands.
double pipe_bore(const wezel& w);

// The commercial lengths of a series' sizes are whole millimetres, several
// of a size joined by "|" ("3000|6000"). A length under 100 is no pipe's
// bar in millimetres: it was given in metres ("3", "6,5"), and becomes
// millimetres (3000, 6500). Returns the lengths so converted, in the
// series' order, as given, joined by ", "; empty when none was.
std::string bar_lengths_to_millimetres(mat_rura_typosz& series);
