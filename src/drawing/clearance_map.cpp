/*
 * Keeps rectangles, lines and discs in a grid of square cells so that `hits` can count the ones
 * touching a query rectangle without testing every shape. `add` stores a shape's coordinates in
 * `pool_`, its entry in `shapes_`, and one link per cell it covers. A cell's key finds its slot in
 * the open-addressed `keys_`/`heads_` table. That slot holds the head of a chain in `links_`.
 * Shapes too big to list cell by cell go to `everywhere_` instead. The test for touching is done
 * by separating axes for polygons, and by distance to the edges for discs.
 */
#include "drawing/clearance_map.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The cells of a box further than this are not listed one by one: such a
// shape is looked at by every question.
constexpr double most_cells = 1024;

// The axis across the edge from a to b.
point3 normal_of(const point3& a, const point3& b) { return {a.y - b.y, b.x - a.x, 0}; }

// The extent of a polygon along an axis.
void project(const point3* p, int n, const point3& axis, double& low, double& high) {
    // Starting from +infinity and -infinity lets the first corner set both ends of the extent.
    low = std::numeric_limits<double>::infinity();
    high = -low;
    for (int i = 0; i < n; ++i) {
        const double d = p[i].x * axis.x + p[i].y * axis.y;
        low = std::min(low, d);
        high = std::max(high, d);
    }
}

// Whether an edge of `a` separates the two polygons.
bool separated_by_edges_of(const point3* a, int na, const point3* b, int nb) {
    // A two-point polygon is a line, and its two "edges" give opposite normals with the same
    // projections, so one test is enough.
    const int edges = na == 2 ? 1 : na;
    for (int i = 0; i < edges; ++i) {
        const point3 axis = normal_of(a[i], a[(i + 1) % na]);
        // Coincident corners give a zero axis, on which everything projects to 0, so that axis is
        // skipped.
        if (axis.x == 0 && axis.y == 0) continue;
        double a0 = 0, a1 = 0, b0 = 0, b1 = 0;
        project(a, na, axis, a0, a1);
        project(b, nb, axis, b0, b1);
        // Only a real gap separates the shapes; extents [0,2] and [2,3] share 2, so they count as
        // touching.
        if (a1 < b0 || b1 < a0) return true;
    }
    return false;
}

double distance_to_segment(const point3& p, const point3& a, const point3& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // t is where the point projects along the segment; for a zero-length segment it is 0, so the
    // distance is measured to a.
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Whether a point lies within a convex polygon (corners in either turn).
bool inside(const point3& p, const point3* c, int n) {
    int sign = 0;
    for (int i = 0; i < n; ++i) {
        const point3& a = c[i];
        const point3& b = c[(i + 1) % n];
        const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        const int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
        // A point on an edge's line gives 0 and is skipped, so points on the border count as
        // inside.
        if (s == 0) continue;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    return true;
}

bool disc_touches(const point3& centre, double radius, const point3* c, int n) {
    if (inside(centre, c, n)) return true;
    for (int i = 0; i < n; ++i)
        if (distance_to_segment(centre, c[i], c[(i + 1) % n]) <= radius) return true;
    return false;
}

}  // namespace

bool polygons_touch(const point3* a, int na, const point3* b, int nb) {
    // Two convex polygons are apart only if an edge normal of one of them or the other separates
    // them, so both are tried.
    return !separated_by_edges_of(a, na, b, nb) && !separated_by_edges_of(b, nb, a, na);
}

std::array<point3, 4> grown(const std::array<point3, 4>& c, double margin) {
    // Along the rectangle's own sides: its first edge and the one after.
    const double ax = c[1].x - c[0].x, ay = c[1].y - c[0].y;
    const double bx = c[3].x - c[0].x, by = c[3].y - c[0].y;
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    // The corners are taken to run around the rectangle, with c[1] along u from c[0] and c[3]
    // along v. The sign tables push each corner outward. For example, the square
    // (0,0),(1,0),(1,1),(0,1) with margin 0.5 becomes (-0.5,-0.5),(1.5,-0.5),(1.5,1.5),(-0.5,1.5).
    const point3 u = la > 0 ? point3{ax / la, ay / la, 0} : point3{1, 0, 0};
    const point3 v = lb > 0 ? point3{bx / lb, by / lb, 0} : point3{-u.y, u.x, 0};
    const double su[4] = {-1, 1, 1, -1};
    const double sv[4] = {-1, -1, 1, 1};
    std::array<point3, 4> out{};
    for (std::size_t i = 0; i < 4; ++i)
        out[i] = {c[i].x + margin * (su[i] * u.x + sv[i] * v.x), c[i].y + margin * (su[i] * u.y + sv[i] * v.y), 0};
    return out;
}

// A cell size that is zero, negative, infinite or NaN falls back to 1000.
clearance_map::clearance_map(double cell, unsigned kept)
    : cell_(cell > 0 && std::isfinite(cell) ? cell : 1000), kept_(kept) {}

namespace {

// A cell's key: its column in the high half, its row in the low.
int64_t cell_key(double column, double row) {
    // The row goes through uint32 so that a negative row fills only the low 32 bits. For example,
    // column 1 and row -1 give (1<<32) ^ 0xFFFFFFFF, and the column stays intact.
    return (static_cast<int64_t>(column) << 32) ^
           static_cast<int64_t>(static_cast<uint32_t>(static_cast<int32_t>(row)));
}

// Whether the cells from column x0 to x1 and row y0 to y1 can be listed.
bool listable(double x0, double x1, double y0, double y1) {
    // The sum catches any NaN or infinity. The 1e9 bound keeps columns and rows within int32 for
    // `cell_key`.
    return std::isfinite(x0 + x1 + y0 + y1) &&
           std::max({std::fabs(x0), std::fabs(x1), std::fabs(y0), std::fabs(y1)}) <= 1e9;
}

}  // namespace

template <class Visit>
bool clearance_map::cells(double xmin, double ymin, double xmax, double ymax, Visit&& visit) const {
    const double x0 = std::floor(xmin / cell_), x1 = std::floor(xmax / cell_);
    const double y0 = std::floor(ymin / cell_), y1 = std::floor(ymax / cell_);
    // Returning false leaves the caller to treat the area as uncountable: `add` puts the shape in
    // `everywhere_`, and `hits` looks at every shape.
    if (!listable(x0, x1, y0, y1) || (x1 - x0 + 1) * (y1 - y0 + 1) > most_cells) return false;
    for (double x = x0; x <= x1; ++x)
        for (double y = y0; y <= y1; ++y) visit(cell_key(x, y));
    return true;
}

template <class Visit>
bool clearance_map::cells_crossed(const point3& a, const point3& b, Visit&& visit) const {
    const double xmin = std::min(a.x, b.x), xmax = std::max(a.x, b.x);
    const double ymin = std::min(a.y, b.y), ymax = std::max(a.y, b.y);
    const double x0 = std::floor(xmin / cell_), x1 = std::floor(xmax / cell_);
    const double y0 = std::floor(ymin / cell_), y1 = std::floor(ymax / cell_);
    if (!listable(x0, x1, y0, y1) || x1 - x0 + 1 > most_cells) return false;
    // A line within one column or one row crosses every cell of its box, so the box listing is
    // exact.
    if (x0 == x1 || y0 == y1) return cells(xmin, ymin, xmax, ymax, visit);
    // Column by column, the rows the line passes through there, reached
    // a hair further each way so that a question that touches the line by
    // the rounding of its test still meets it in a cell.
    const double hair =
        1e-6 * cell_ + 1e-9 * std::max({std::fabs(xmin), std::fabs(xmax), std::fabs(ymin), std::fabs(ymax)});
    // The slope is finite here because distinct columns mean a.x differs from b.x.
    const double slope = (b.y - a.y) / (b.x - a.x);
    const auto y_at = [&](double x) { return std::clamp(a.y + (x - a.x) * slope, ymin, ymax); };
    const auto rows = [&](double column, double& r0, double& r1) {
        const double from = std::max(xmin, column * cell_ - hair), to = std::min(xmax, (column + 1) * cell_ + hair);
        const double ya = y_at(from), yb = y_at(to);
        r0 = std::max(y0, std::floor((std::min(ya, yb) - hair) / cell_));
        r1 = std::min(y1, std::floor((std::max(ya, yb) + hair) / cell_));
    };
    double listed = 0, r0 = 0, r1 = 0;
    // This first pass only counts, so no cell is visited unless the whole list fits under
    // `most_cells`.
    for (double x = x0; x <= x1; ++x) {
        rows(x, r0, r1);
        listed += r1 - r0 + 1;
    }
    if (listed > most_cells) return false;
    for (double x = x0; x <= x1; ++x) {
        rows(x, r0, r1);
        for (double y = r0; y <= r1; ++y) visit(cell_key(x, y));
    }
    return true;
}

namespace {

// The first slot to try for a key in a table of `mask` + 1 slots.
std::size_t first_slot(int64_t key, std::size_t mask) {
    // These multiply-and-shift steps spread the column bits and the row bits over all bits before
    // masking.
    uint64_t h = static_cast<uint64_t>(key);  // mixed so that the column and the row reach every bit
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::size_t>(h ^ (h >> 31)) & mask;
}

}  // namespace

uint32_t clearance_map::head(int64_t key) const {
    if (heads_.empty()) return none;
    const std::size_t mask = heads_.size() - 1;
    // This is linear probing over a power-of-two table. It ends at the key or at an empty slot,
    // and `list` always keeps some slot empty.
    for (std::size_t i = first_slot(key, mask);; i = (i + 1) & mask) {
        if (heads_[i] == none) return none;
        if (keys_[i] == key) return heads_[i];
    }
}

void clearance_map::list(int64_t key, uint32_t index) {
    // Seven slots in ten taken at most.
    if (10 * (used_ + 1) > 7 * heads_.size()) {
        std::vector<int64_t> keys(std::max<std::size_t>(64, 2 * heads_.size()), 0);
        std::vector<uint32_t> heads(keys.size(), none);
        // The old arrays move into the locals, and every used slot is placed again under the new
        // mask.
        keys.swap(keys_);
        heads.swap(heads_);
        const std::size_t mask = heads_.size() - 1;
        for (std::size_t k = 0; k < heads.size(); ++k) {
            if (heads[k] == none) continue;
            std::size_t i = first_slot(keys[k], mask);
            while (heads_[i] != none) i = (i + 1) & mask;
            keys_[i] = keys[k];
            heads_[i] = heads[k];
        }
    }
    const std::size_t mask = heads_.size() - 1;
    std::size_t i = first_slot(key, mask);
    while (heads_[i] != none && keys_[i] != key) i = (i + 1) & mask;
    if (heads_[i] == none) {
        keys_[i] = key;
        ++used_;
    }
    // The new link points to the cell's previous head, so each cell's chain runs newest first.
    heads_[i] = static_cast<uint32_t>(links_.push_back({index, heads_[i]}));
}

void clearance_map::add(const point3* p, int count, double radius, unsigned kind) {
    // Shapes of kinds outside `kept_` are never stored.
    if (!(kind & kept_)) return;
    double xmin = p[0].x, xmax = xmin, ymin = p[0].y, ymax = ymin;
    for (int i = 1; i < count; ++i) {
        xmin = std::min(xmin, p[i].x);
        xmax = std::max(xmax, p[i].x);
        ymin = std::min(ymin, p[i].y);
        ymax = std::max(ymax, p[i].y);
    }
    double coordinates[8];
    for (int i = 0; i < count; ++i) {
        coordinates[2 * i] = p[i].x;
        coordinates[2 * i + 1] = p[i].y;
    }
    // A disc stores three doubles: x, y and the radius in the third.
    if (count == 1) coordinates[2] = radius;
    const std::size_t at = pool_.append(coordinates, count == 1 ? 3 : 2 * static_cast<std::size_t>(count));
    const auto index = static_cast<uint32_t>(shapes_.push_back({static_cast<uint32_t>(at), static_cast<uint8_t>(count),
                                                                static_cast<uint8_t>(kind), 0}));
    const auto into = [&](int64_t key) { list(key, index); };
    // Lines list only the cells they cross. Other shapes list their box widened by the radius,
    // which is 0 for rectangles.
    const bool listed = count == 2 ? cells_crossed(p[0], p[1], into)
                                   : cells(xmin - radius, ymin - radius, xmax + radius, ymax + radius, into);
    if (!listed) everywhere_.push_back(index);
}

void clearance_map::add_rectangle(const std::array<point3, 4>& corners, unsigned kind) {
    add(corners.data(), 4, 0, kind);
}

void clearance_map::add_line(const point3& a, const point3& b, unsigned kind) {
    const point3 ends[2] = {a, b};
    add(ends, 2, 0, kind);
}

void clearance_map::add_disc(const point3& centre, double radius, unsigned kind) {
    // The test `!(radius > 0)` also turns away a NaN radius.
    if (!(radius > 0)) return;
    add(&centre, 1, radius, kind);
}

bool clearance_map::touches(const shape& s, const std::array<point3, 4>& corners) const {
    const double* q = &pool_[s.at];
    point3 p[4];
    for (int i = 0; i < s.count; ++i) p[i] = {q[2 * i], q[2 * i + 1], 0};
    return s.count == 1 ? disc_touches(p[0], q[2], corners.data(), 4) : polygons_touch(corners.data(), 4, p, s.count);
}

int clearance_map::hits(const std::array<point3, 4>& corners, unsigned mask) const {
    if (shapes_.empty()) return 0;
    // Each question gets a new stamp, so a shape seen in several cells is counted once. When the
    // counter wraps to 0, all marks are cleared so an old stamp cannot match.
    if (++question_ == 0) {
        for (std::size_t i = 0; i < shapes_.size(); ++i) shapes_[i].seen = 0;
        question_ = 1;
    }
    double xmin = corners[0].x, xmax = xmin, ymin = corners[0].y, ymax = ymin;
    for (const point3& p : corners) {
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    int count = 0;
    const auto look = [&](uint32_t i) {
        shape& s = shapes_[i];
        if (s.seen == question_) return;
        s.seen = question_;
        if ((s.kind & mask) && touches(s, corners)) ++count;
    };
    const auto look_in = [&](int64_t key) {
        for (uint32_t l = head(key); l != none; l = links_[l].next) look(links_[l].shape);
    };
    // Shapes in `everywhere_` are in no cell, so they are always looked at as well.
    if (cells(xmin, ymin, xmax, ymax, look_in)) {
        for (const uint32_t i : everywhere_) look(i);
    } else {
        // A question over more cells than a shape may list: every shape.
        for (uint32_t i = 0; i < shapes_.size(); ++i) look(i);
    }
    return count;
}
