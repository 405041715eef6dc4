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
    const int edges = na == 2 ? 1 : na;
    for (int i = 0; i < edges; ++i) {
        const point3 axis = normal_of(a[i], a[(i + 1) % na]);
        if (axis.x == 0 && axis.y == 0) continue;
        double a0 = 0, a1 = 0, b0 = 0, b1 = 0;
        project(a, na, axis, a0, a1);
        project(b, nb, axis, b0, b1);
        if (a1 < b0 || b1 < a0) return true;
    }
    return false;
}

double distance_to_segment(const point3& p, const point3& a, const point3& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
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
    return !separated_by_edges_of(a, na, b, nb) && !separated_by_edges_of(b, nb, a, na);
}

std::array<point3, 4> grown(const std::array<point3, 4>& c, double margin) {
    // Along the rectangle's own sides: its first edge and the one after.
    const double ax = c[1].x - c[0].x, ay = c[1].y - c[0].y;
    const double bx = c[3].x - c[0].x, by = c[3].y - c[0].y;
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    const point3 u = la > 0 ? point3{ax / la, ay / la, 0} : point3{1, 0, 0};
    const point3 v = lb > 0 ? point3{bx / lb, by / lb, 0} : point3{-u.y, u.x, 0};
    const double su[4] = {-1, 1, 1, -1};
    const double sv[4] = {-1, -1, 1, 1};
    std::array<point3, 4> out{};
    for (std::size_t i = 0; i < 4; ++i)
        out[i] = {c[i].x + margin * (su[i] * u.x + sv[i] * v.x), c[i].y + margin * (su[i] * u.y + sv[i] * v.y), 0};
    return out;
}

clearance_map::clearance_map(double cell) : cell_(cell > 0 && std::isfinite(cell) ? cell : 1000) {}

template <class Visit>
bool clearance_map::cells(double xmin, double ymin, double xmax, double ymax, Visit&& visit) const {
    const double x0 = std::floor(xmin / cell_), x1 = std::floor(xmax / cell_);
    const double y0 = std::floor(ymin / cell_), y1 = std::floor(ymax / cell_);
    if (!std::isfinite(x0 + x1 + y0 + y1) || (x1 - x0 + 1) * (y1 - y0 + 1) > most_cells ||
        std::max({std::fabs(x0), std::fabs(x1), std::fabs(y0), std::fabs(y1)}) > 1e9) {
        visit(int64_t{std::numeric_limits<int64_t>::min()});
        return false;
    }
    for (double x = x0; x <= x1; ++x)
        for (double y = y0; y <= y1; ++y)
            visit((static_cast<int64_t>(x) << 32) ^
                  static_cast<int64_t>(static_cast<uint32_t>(static_cast<int32_t>(y))));
    return true;
}

void clearance_map::add(const shape& s) {
    double xmin = s.p[0].x, xmax = xmin, ymin = s.p[0].y, ymax = ymin;
    for (int i = 1; i < s.count; ++i) {
        xmin = std::min(xmin, s.p[static_cast<std::size_t>(i)].x);
        xmax = std::max(xmax, s.p[static_cast<std::size_t>(i)].x);
        ymin = std::min(ymin, s.p[static_cast<std::size_t>(i)].y);
        ymax = std::max(ymax, s.p[static_cast<std::size_t>(i)].y);
    }
    xmin -= s.radius;
    ymin -= s.radius;
    xmax += s.radius;
    ymax += s.radius;
    const auto index = static_cast<uint32_t>(shapes_.size());
    shapes_.push_back(s);
    seen_.push_back(0);
    cells(xmin, ymin, xmax, ymax, [&](int64_t key) { grid_[key].push_back(index); });
}

void clearance_map::add_rectangle(const std::array<point3, 4>& corners, unsigned kind) {
    shape s;
    s.kind = kind;
    s.count = 4;
    s.p = corners;
    add(s);
}

void clearance_map::add_line(const point3& a, const point3& b, unsigned kind) {
    shape s;
    s.kind = kind;
    s.count = 2;
    s.p[0] = a;
    s.p[1] = b;
    add(s);
}

void clearance_map::add_disc(const point3& centre, double radius, unsigned kind) {
    if (!(radius > 0)) return;
    shape s;
    s.kind = kind;
    s.count = 1;
    s.p[0] = centre;
    s.radius = radius;
    add(s);
}

int clearance_map::hits(const std::array<point3, 4>& corners, unsigned mask) const {
    if (shapes_.empty()) return 0;
    if (++question_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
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
    const auto look = [&](int64_t key) {
        const auto it = grid_.find(key);
        if (it == grid_.end()) return;
        for (const uint32_t i : it->second) {
            if (seen_[i] == question_) continue;
            seen_[i] = question_;
            const shape& s = shapes_[i];
            if (!(s.kind & mask)) continue;
            const bool touch = s.count == 1 ? disc_touches(s.p[0], s.radius, corners.data(), 4)
                                            : polygons_touch(corners.data(), 4, s.p.data(), s.count);
            if (touch) ++count;
        }
    };
    if (cells(xmin, ymin, xmax, ymax, look)) {
        look(std::numeric_limits<int64_t>::min());
    } else {
        // A question over more cells than a shape may list: every shape.
        for (const auto& entry : grid_) look(entry.first);
    }
    return count;
}
