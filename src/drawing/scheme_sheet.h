// The network scheme's working state while one scheme is drawn: the
// sheet's running extents, the project sumps drawn so far and where the
// walk stands at a node, shared by the walk, the annotations along a
// profile and the treatment plant's drainage field.
#pragma once

#include <algorithm>
#include <unordered_set>

#include "drawing/geometry.h"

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

// The scheme's working state, made for one drawing.
struct scheme_sheet_state {
    scheme_extents extents;
    // The project sumps (by index in the list) drawn so far: a sump met at
    // the ends of several profiles is drawn once.
    std::unordered_set<int> drawn_sumps;
};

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
