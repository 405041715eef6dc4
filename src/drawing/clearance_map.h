// What a sheet has drawn so far, kept for the texts still to be placed:
// the rectangles of its texts, its lines and the discs of its symbols,
// each of a kind, in a grid of square cells so that a question looks only
// at what stands near. A text placed where it would cover another text, or
// a line it must keep clear of, is moved to its next place.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "drawing/geometry.h"

// The kinds of what stands on a sheet; a text names those it keeps clear
// of as a mask of them.
enum clearance_kind : unsigned {
    clear_of_texts = 1,    // a text's rectangle
    clear_of_pipes = 2,    // a pipe's line
    clear_of_strokes = 4,  // a mark, a tick, a leader, an outline
    clear_of_symbols = 8,  // the disc of a node's symbol
};

class clearance_map {
public:
    // `cell` is the side of the grid's cells (drawing units): about the
    // length of a short text.
    clearance_map() = default;
    explicit clearance_map(double cell);

    // A text's rectangle (four corners in turn), a line, a disc.
    void add_rectangle(const std::array<point3, 4>& corners, unsigned kind);
    void add_line(const point3& a, const point3& b, unsigned kind);
    void add_disc(const point3& centre, double radius, unsigned kind);

    // How many of the kinds in `mask` the rectangle (four corners in turn,
    // a convex quadrilateral) touches or covers.
    int hits(const std::array<point3, 4>& corners, unsigned mask) const;

    bool empty() const { return shapes_.empty(); }

private:
    struct shape {
        unsigned kind = 0;
        int count = 0;  // 4 a rectangle, 2 a line, 1 a disc
        std::array<point3, 4> p{};
        double radius = 0;
    };
    // The cells a box reaches, visited in turn; a box over too many is
    // the one key of the shapes every question looks at (false).
    template <class Visit>
    bool cells(double xmin, double ymin, double xmax, double ymax, Visit&& visit) const;
    void add(const shape& s);

    double cell_ = 1000;
    std::vector<shape> shapes_;
    std::unordered_map<int64_t, std::vector<uint32_t>> grid_;
    mutable std::vector<uint32_t> seen_;  // the question in which a shape was last looked at
    mutable uint32_t question_ = 0;
};

// A rectangle grown by `margin` on every side (its corners in turn).
std::array<point3, 4> grown(const std::array<point3, 4>& corners, double margin);
// Whether two convex polygons of two to four corners in turn touch.
bool polygons_touch(const point3* a, int na, const point3* b, int nb);
