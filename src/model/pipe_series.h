// The pipe series of the nodes: which series of the project's list a node's
// pipe belongs to, and which size of that series.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// The pipe series the program ships (its own "objects" folder), which give
// a pipe of no series of the project its bore and roughness by its
// material. Set once the program knows its folder; empty until then.
const std::vector<mat_rura_typosz>& shipped_pipe_series();
// Beside each shipped series, the other texts its name and material go by
// (what each language file calls the shipped library's series), so that a
// material typed or chosen in any language finds it ("ductile iron" as well
// as "żeliwo sferoidalne").
struct shipped_series_texts {
    std::vector<std::string> names;
    std::vector<std::string> materials;
};
void set_shipped_pipe_series(std::vector<mat_rura_typosz> series, std::vector<shipped_series_texts> other_texts = {});

// Where a pipe's bore comes from.
enum class bore_source {
    carrier,         // a pipe in a pipe: the smaller of its two diameters
    project_series,  // the node's own series of the project, which lists its size
    shipped_series,  // the series the program ships for the node's material
    typed,           // no series gives it: the diameter as typed
};

struct pipe_bore_found {
    double bore = 0;  // millimetres
    bore_source source = bore_source::typed;
    // The series that gives the bore (of the project or shipped); nullptr
    // for a carrier pipe or a typed diameter.
    const mat_rura_typosz* series = nullptr;
    // The series' roughness (millimetres); below 0 when no series gives one
    // that reads as a number of 0 or more.
    double roughness = -1;
};

// The bore of the node's pipe (millimetres), what carries the flow, and
// where it comes from:
// - a pipe in a pipe (two diameters: a carrier pipe in a casing): the
//   smaller diameter;
// - a node whose series of the project lists its size: the diameter less
//   twice the wall where the series lists outer diameters (it names its
//   SDR, as plastic pipes are sold), else the diameter as it stands (a
//   series of nominal sizes, about the bore);
// - else the series the program ships for the node's material (the one
//   whose name is the material, else those whose material begins with the
//   node's or the node's with theirs, letters and digits compared without
//   case) that lists the diameter and serves the node's network (its
//   `networktype`: a water main, "w", takes no series made for sewage,
//   whose medium is "s"; every other network any series): of those that
//   list outer diameters, the thinnest wall (the lowest pressure class);
//   else one of nominal sizes, at the diameter as it stands;
// - else the diameter as typed.
pipe_bore_found pipe_bore_of(const wezel& w, char networktype);
double pipe_bore(const wezel& w, char networktype);

// The commercial lengths of a series' sizes are whole millimetres, several
// of a size joined by "|" ("3000|6000"). A length under 100 is no pipe's
// bar in millimetres: it was given in metres ("3", "6,5"), and becomes
// millimetres (3000, 6500). Returns the lengths so converted, in the
// series' order, as given, joined by ", "; empty when none was.
std::string bar_lengths_to_millimetres(mat_rura_typosz& series);
