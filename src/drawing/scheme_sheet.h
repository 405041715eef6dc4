// The network scheme's working state while one scheme is drawn: the
// sheet's running extents, the project sumps drawn so far and where the
// walk stands at a node, shared by the walk, the annotations along a
// profile and the treatment plant's drainage field.
#pragma once

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

#include "drawing/clearance_map.h"
#include "drawing/geometry.h"
#include "model/records.h"

// The extents of what the scheme has placed so far (drawing units). While
// nothing is placed both count as 0.
struct scheme_extents {
    bool any = false;
    double max_x = 0;
    double min_y = 0;

    void include(const point3& p) {
        if (!any) {
            any = true;
            max_x = p.x;
            min_y = p.y;
            return;
        }
        max_x = std::max(max_x, p.x);
        min_y = std::min(min_y, p.y);
    }
};

// A text along a segment of the walk, placed once the profile's
// annotations are drawn: it moves along its segment (at most `slide`
// drawing units each way), to the other side and further out, clear of
// them and of every text before it.
struct scheme_segment_text {
    point3 from{};
    point3 to{};
    int side = 0;
    tekst style;
    double slide = 0;
};

// The scheme's working state, made for one drawing.
struct scheme_sheet_state {
    scheme_extents extents;
    // The project sumps (by index in the list) drawn so far: a sump met at
    // the ends of several profiles is drawn once.
    std::unordered_set<int> drawn_sumps;
    // What the scheme has drawn so far: its texts, lines and symbols, which
    // the texts placed after them keep clear of.
    clearance_map drawn;
    // The lowest point of the texts written so far (the labels under the
    // nodes reach below the figure); the title block stands under it.
    double lowest_text = std::numeric_limits<double>::infinity();
    // The segment texts of the profile being placed, waiting for its
    // annotations.
    std::vector<scheme_segment_text> waiting;
};

// The segment description's pattern for the segment from `w` to `next`
// (null at the last node) without the words whose values were not
// entered: the diameter (and its "mm"), the material, the slope of a
// segment without pipe ordinates at its ends.
std::string entered_description_pattern(const std::string& pattern, const wezel& w, const wezel* next, double empty);

// Where the walk stands at a node of the profile being placed.
struct scheme_walk_point {
    point3 node{};               // N: the node point
    point3 next{};               // P': the point the step leads to
    double direction = 0;        // d: degrees counter-clockwise from +x
    double half_width = 0;       // p: the node symbol's half-width, metres
    double next_half_width = 0;  // q: the next node's half-width, metres (0 at the end)
    bool forward = true;         // walking from the first node to the last
    bool has_next = false;       // the walk has a node after this one
};
