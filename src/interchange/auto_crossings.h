// Crossings and plot-boundary marks found where the profiles cross in plan:
// the intersection of two segments, the grid of segment boxes that finds
// the segments worth intersecting, and the adders the DXF import and the
// linked-crossing search run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "interchange/dxf_import_reader.h"
#include "model/terrain.h"

// The intersection of two segments: x and y, and found 1.0 or 0.0; x and y
// stay 4294967295 when the lines do not meet.
struct segment_crossing {
    double x = 0;
    double y = 0;
    double found = 0;
};
inline constexpr double lines_do_not_meet = 4294967295.0;

// Segment A (ax1, ay1)-(ax2, ay2) against segment B. A segment whose ends
// have the same x (or y) rounded to 1e-8 is vertical (horizontal) and the
// point takes that end's x (y); the point is found when it lies within both
// segments' boxes, bounds included, so a shared end counts on both
// segments that meet there. Parallel lines do not meet.
void punkt_przec_dwoch_odc(segment_crossing& result, double ax1, double ay1, double ax2, double ay2, double bx1,
                           double by1, double bx2, double by2);

// The nodes of each route in the plan (or on the scheme), by route index.
using route_plan = std::vector<std::vector<plan_point>>;
// The arcs of the segments that leave the nodes of each route (their
// bulges, model/plan_arcs.h); a route without a list has straight segments.
using route_arcs = std::vector<std::vector<double>>;

// A point where a segment of one route meets a segment of another: the
// point, how far it lies from each segment's first node along the segment
// (its arc, for one drawn as an arc), and a point before it on the
// direction each segment runs there (the first node of a straight one).
struct segment_meeting {
    plan_point at;
    double along_own = 0;
    double along_other = 0;
    plan_point own_back;
    plan_point other_back;
};
// Where the segment a1-a2 (arc `a_bulge`) meets the segment b1-b2 (arc
// `b_bulge`): two straight ones as punkt_przec_dwoch_odc finds it, a
// straight one and an arc or two arcs where they meet within both, ends
// included (at most two points, along the own segment's run).
std::vector<segment_meeting> segments_meet(const plan_point& a1, const plan_point& a2, double a_bulge,
                                           const plan_point& b1, const plan_point& b2, double b_bulge);

// The segments of all routes by their boxes, in a grid of cells, so that a
// search meets only the segments whose boxes meet its own. A segment with a
// point that is no finite number, or one whose box covers too many cells,
// is kept apart and offered to every search. A segment drawn as an arc
// (`arcs`) has the box of its arc.
class segment_boxes {
public:
    explicit segment_boxes(const route_plan& routes, const route_arcs* arcs = nullptr);

    // For route r: for every other route p, the pairs (s, o) of a segment s
    // of r and a segment o of p whose boxes meet, bounds included, in the
    // order of a loop over s, then o. `by_route` gets one list per route.
    void candidates(std::size_t r, std::vector<std::vector<std::pair<uint32_t, uint32_t>>>& by_route) const;

private:
    struct box {
        double x1, y1, x2, y2;
    };
    struct segment {
        uint32_t route;
        uint32_t index;
        box b;
    };
    const route_plan& routes_;
    std::vector<segment> segments_;
    std::vector<std::size_t> first_of_route_;  // index of each route's first segment in segments_
    std::vector<uint32_t> apart_;              // segments offered to every search
    std::vector<std::vector<uint32_t>> cells_;
    double x0_ = 0, y0_ = 0, cell_ = 1;  // a cell_ of 0: one cell for all
    std::size_t columns_ = 0, rows_ = 0;
    mutable std::vector<uint32_t> seen_;
    mutable uint32_t stamp_ = 0;

    std::size_t column_of(double x) const;
    std::size_t row_of(double y) const;
};

// Medium and depth of the crossings a DXF layer gives: the medium box's
// text up to its first "|" (the part after it, when a number, a constant
// depth), then the depth box's number when it is not 0.
struct imported_crossing_values {
    std::string medium;
    double depth = 0;
    bool constant_depth = false;
    // The diameter every crossing takes, in mm; 0 takes the layer's
    // pipe diameter (the automatic one of its nodes).
    double diameter = 0;
    // The decimals the distances from the nodes are rounded to (hundredths,
    // or more where the import keeps more of the coordinates); -1 keeps
    // them as computed, as the coordinates are kept without rounding.
    int decimals = 2;
    // Designed utilities, or existing ones (as a survey gives them).
    bool projected = true;
    // The layer's texts: the one nearest a crossing's line, within
    // `text_distance` metres of it (0: none), becomes the crossing's
    // description; `described` counts the crossings that took one.
    std::vector<dxf_import_text> texts;
    double text_distance = 0;
    mutable int described = 0;
};
// False when the depth box holds something that is no number.
bool imported_crossing_values_from(const std::string& medium_text, const std::string& depth_text,
                                   imported_crossing_values& out);

// Adds a crossing on each profile that was there before (`crossing_source`
// 1) where it crosses a profile of another network type: with `imported`
// only the profiles a DXF import has just made (`crossing_source` 0), and
// the crossings take its medium and depth; without, every other profile,
// and the crossing is recorded on both, each linked to its twin. A
// crossing the profile already has at that place (its node and distance,
// of the same medium, or linked to the same profile) is not added again.
// The crossing editor's list of each profile with crossings is refreshed
// and the status bar gives the count, and the count of those already
// there; the count is returned.
int auto_dodaj_kolizje(const imported_crossing_values* imported);
// Its search alone: the crossings added and counted (those already there
// in `skipped`), no list refreshed and no note shown.
int add_crossings(const imported_crossing_values* imported, int* skipped = nullptr);
// Adds a plot-boundary mark on each profile that was there before where it
// crosses a profile a DXF import has just made, unless the profile has one
// at that place already; the status bar gives the count, and the count of
// those already there; the count is returned.
int auto_dodaj_granice();
