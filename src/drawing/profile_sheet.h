// The longitudinal profile sheet's shared pieces: the built-in drawing
// elements by name, the test whether an element is drawn for a profile,
// the sheet's working state (legend, hatching lists, pipe colour, carried
// heights, the pipe ends, the texts for the arrangement), what the sheet
// leaves for the quantities, and the values of a table row computed into
// the nodes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "drawing/drawing_sink.h"
#include "drawing/geometry.h"
#include "model/records.h"
#include "model/settings_state.h"

// The fifteen built-in drawing elements, in the order of the settings'
// element table (`line_defs`); user lines follow them.
enum drawing_element : int {
    element_ter = 0,
    element_rura = 1,
    element_dno_wyk = 2,
    element_lin1 = 3,
    element_lin2 = 4,
    element_tabela = 5,
    element_metryka = 6,
    element_koment = 7,
    element_terp = 8,
    element_os_rury = 9,
    element_oslon = 10,
    element_obi = 11,
    element_obi_symb = 12,
    element_obsyp = 13,
    element_kreskowanie = 14,
    builtin_element_count = 15,
};

// An element of the settings' element table; one the table lacks draws in
// colour 0 on layer "0".
const linia_def& element_def(int index);

// Whether element `element` of the settings' element table is drawn for
// the profile: its draw flag is on and its network letters hold the
// profile's letter or are "a". False for an element or profile that does
// not exist.
bool element_drawn(int element, uint16_t profile);

// One straight piece of the drawn existing-terrain line (drawing units).
// In the covered list the start's z holds the covering range's code.
struct ground_piece {
    point3 start{};
    point3 end{};
};

// A horizontal range that something drawn over the terrain covers: a
// negative code -(10 + k) is terrain description k of the profile, 0 a
// range that is only cut out.
struct ground_cut {
    double start = 0;
    double code = 0;
    double end = 0;
    double extra = 0;
};

// What the profile sheet leaves for the quantities: the ring counts of the
// nodes' sumps, tanks and treatment boxes, the extension rings of the
// project sumps, and the material lines of the extensions of each drawn
// profile.
struct sheet_materials {
    // By (profile, node): the rings drawn for the node's object.
    std::map<std::pair<uint16_t, int>, int> node_rings;
    // By index in the project's sump list: the rings of the sump's body.
    std::map<int, int> sump_extensions;
    // By profile: every drawn profile, with the lines of its extensions
    // (empty when it has none).
    std::map<uint16_t, std::vector<mat_stat>> added_materials;

    // Into the project: each counted node's `wezel.rings`, each counted
    // sump's `extension_count`, each drawn profile's `added_materials`.
    // Nodes, sumps and profiles the sheet did not count keep theirs.
    void apply() const;
};

// The profile sheet's working state, made for one drawing.
struct profile_sheet_state {
    // "key=text" entries of the legend, each once.
    std::vector<std::string> legend_lines;
    // The terrain pieces of the profile being drawn, the ranges cut out of
    // them and the covered pieces; emptied for each profile.
    std::vector<ground_piece> ground_segments;
    std::vector<ground_piece> covered_segments;
    std::vector<ground_cut> ground_cuts;
    // The colour the pipe lines of the profile start from.
    int pipe_colour = 0;
    // The profile name's height (tenths of a metre of ordinate), carried to
    // profiles without a title column.
    double name_height = 0;
    // The height of the last drawn profile's table (metres of the layout).
    double table_height = 0;
    // Where the vertical line of a building-like node of the profile being
    // drawn stops (drawing units): the y of its connection, which the
    // building routine leaves here by node index; emptied for each profile.
    std::unordered_map<int, double> building_line_tops;
    // Where the pipes end at each node of the profile being drawn (drawing
    // units; s1 where the incoming pipe ends, s2 where the outgoing one
    // starts): the pipe segments write them for the lines drawn after
    // them; 0 at a node no segment reached. Emptied for each profile.
    std::vector<value_pair> pipe_ends;
    // The comment-like texts of the sheet, which the arrangement places
    // after the last profile (kept in blocks: a long sheet's many texts
    // are never moved to grow the list).
    std::deque<tekst> drawing_texts;
    // The profiles drawn, in order, each with its datum.
    std::vector<std::pair<uint16_t, double>> drawn_profiles;
    // What the sheet leaves for the quantities.
    sheet_materials materials;

    // The pipe ends at a node (made on first use).
    value_pair& pipe_end(int node) {
        const auto at = static_cast<std::size_t>(std::max(node, 0));
        if (at >= pipe_ends.size()) pipe_ends.resize(at + 1);
        return pipe_ends[at];
    }
    value_pair pipe_end_at(int node) const {
        const auto at = static_cast<std::size_t>(std::max(node, 0));
        return at < pipe_ends.size() ? pipe_ends[at] : value_pair{};
    }

    void add_legend_line(const std::string& line) {
        if (std::find(legend_lines.begin(), legend_lines.end(), line) == legend_lines.end())
            legend_lines.push_back(line);
    }
};

// The block names of the treatment-plant elements a node's object may
// hold, looked up once.
struct treatment_block_names {
    std::string tank;
    std::string separator;
    std::string filter;
    std::string distribution;
    std::string closing;
    std::string collecting;
};
const treatment_block_names& treatment_blocks();

// The values of table row `row` (key `key`) for every node of the profile
// into the nodes' scratch pair (`wezel.temp`) and, for text results of a
// user formula, `wezel.result`. True when the row's values are texts.
bool copy2temp(const std::string& key, uint16_t profile, int row);
