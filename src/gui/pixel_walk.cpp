#include "gui/pixel_walk.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace gui {

namespace {

// The painter's walk: a line is cut to the picture with a pixel to spare
// (in floating point), its ends put in 26.6 fixed point, and it is walked
// along its longer axis, one pixel a step, the other coordinate carried in
// 16.16 fixed point. Within a polyline each segment knows the last pixel
// and direction of the one before, so that a pixel is neither set twice
// nor left out where they meet.
class walker {
public:
    explicit walker(const pixel_walk_target& t)
        : t_(t), xmin_(-1), ymin_(-1), xmax_(t.width + 1.0), ymax_(t.height + 1.0) {}

    // Walks a segment; false when it moved less than a pixel and set none
    // (its end then does not become the next segment's start).
    bool segment(double x1, double y1, double x2, double y2);
    // What the segment from (x1, y1) to (x2, y2) would leave as the last
    // pixel and direction, without walking it: a closed polyline's first
    // segment meets its last.
    void remember_end_of(double x1, double y1, double x2, double y2);
    void set_pixel(int64_t x, int64_t y) const {
        if (x < t_.left || x > t_.right || y < t_.top || y > t_.bottom) return;
        t_.bits[t_.stride * y + x] = t_.colour;
    }

private:
    enum direction : int { none = 0, downwards = 1, upwards = 2, rightwards = 4, leftwards = 8 };
    static constexpr int vertical_pair = downwards | upwards;
    static constexpr int horizontal_pair = rightwards | leftwards;
    static constexpr int64_t no_pixel = INT_MIN;
    enum : int { cap_start = 1, cap_end = 2 };

    const pixel_walk_target& t_;
    double xmin_, ymin_, xmax_, ymax_;
    // The last pixel set by the segment before (x no_pixel: none to match).
    int64_t last_x_ = no_pixel, last_y_ = no_pixel;
    int last_direction_ = none;
    bool last_straight_ = false;  // it ran within a quarter pixel a step of an axis

    // Cuts the segment to the picture with a pixel to spare; true when
    // nothing of it is left. A cut end, and a start cut at the top or
    // bottom, forget the pixel before.
    bool cut(double& x1, double& y1, double& x2, double& y2);
    // The pixels of one walk along axis u (the other axis v), from `u`
    // for `steps` pixels, v in 16.16 from `v` by `step`.
    void run(bool vertical, int64_t u, int64_t steps, int64_t v, int64_t step) const;
    static int64_t fixed(double at) { return static_cast<int>(at * 64.); }
    // The slope in 16.16, rounded towards zero.
    static int64_t slope(int64_t across, int64_t along) { return across * 65536 / along; }
};

bool walker::cut(double& x1, double& y1, double& x2, double& y2) {
    const auto forget = [this] { last_x_ = no_pixel; };
    const auto gone = [this] {
        last_x_ = no_pixel;
        return true;
    };
    if (x1 < xmin_) {
        if (x2 <= xmin_) return gone();
        y1 += (y2 - y1) / (x2 - x1) * (xmin_ - x1);
        x1 = xmin_;
    } else if (x1 > xmax_) {
        if (x2 >= xmax_) return gone();
        y1 += (y2 - y1) / (x2 - x1) * (xmax_ - x1);
        x1 = xmax_;
    }
    if (x2 < xmin_) {
        forget();
        y2 += (y2 - y1) / (x2 - x1) * (xmin_ - x2);
        x2 = xmin_;
    } else if (x2 > xmax_) {
        forget();
        y2 += (y2 - y1) / (x2 - x1) * (xmax_ - x2);
        x2 = xmax_;
    }
    if (y1 < ymin_) {
        if (y2 <= ymin_) return gone();
        forget();
        x1 += (x2 - x1) / (y2 - y1) * (ymin_ - y1);
        y1 = ymin_;
    } else if (y1 > ymax_) {
        if (y2 >= ymax_) return gone();
        forget();
        x1 += (x2 - x1) / (y2 - y1) * (ymax_ - y1);
        y1 = ymax_;
    }
    if (y2 < ymin_) {
        forget();
        x2 += (x2 - x1) / (y2 - y1) * (ymin_ - y2);
        y2 = ymin_;
    } else if (y2 > ymax_) {
        forget();
        x2 += (x2 - x1) / (y2 - y1) * (ymax_ - y2);
        y2 = ymax_;
    }
    return false;
}

void walker::run(bool vertical, int64_t u, int64_t steps, int64_t v, int64_t step) const {
    // Only the steps whose u lies within the pixels that may change.
    const int64_t low = vertical ? t_.top : t_.left, high = vertical ? t_.bottom : t_.right;
    const int64_t first = std::max<int64_t>(0, low - u), last = std::min<int64_t>(steps - 1, high - u);
    if (vertical) {
        for (int64_t k = first; k <= last; ++k) {
            const int64_t x = (v + k * step) >> 16;
            if (x >= t_.left && x <= t_.right) t_.bits[t_.stride * (u + k) + x] = t_.colour;
        }
    } else {
        for (int64_t k = first; k <= last; ++k) {
            const int64_t y = (v + k * step) >> 16;
            if (y >= t_.top && y <= t_.bottom) t_.bits[t_.stride * y + u + k] = t_.colour;
        }
    }
}

bool walker::segment(double rx1, double ry1, double rx2, double ry2) {
    bool moved = std::fabs(rx2 - rx1) + std::fabs(ry2 - ry1) >= 1.0;
    if (cut(rx1, ry1, rx2, ry2)) return true;
    const int64_t x1 = fixed(rx1), y1 = fixed(ry1), x2 = fixed(rx2), y2 = fixed(ry2);
    const bool vertical = std::llabs(x2 - x1) < std::llabs(y2 - y1);
    if (!vertical && x1 == x2) return true;
    // Along u (the longer axis), across v; the pixel before in those axes.
    int64_t u1 = vertical ? y1 : x1, u2 = vertical ? y2 : x2;
    int64_t v1 = vertical ? x1 : y1, v2 = vertical ? x2 : y2;
    const int64_t before_u = vertical ? last_y_ : last_x_, before_v = vertical ? last_x_ : last_y_;
    const bool before_known = last_x_ != no_pixel;
    int64_t end_u = before_u, end_v = before_v;
    int dir = vertical ? downwards : rightwards;
    int caps = 0;
    // Walked from the lower u; a segment that runs back against the one
    // before reaches half a pixel further where they meet.
    const bool reversed = u1 > u2;
    if (reversed) {
        std::swap(u1, u2);
        std::swap(v1, v2);
        dir = vertical ? upwards : leftwards;
    }
    const int64_t step = slope(v2 - v1, u2 - u1);
    int64_t v = v1 * 1024;
    if ((last_direction_ ^ (vertical ? vertical_pair : horizontal_pair)) == dir) caps = reversed ? cap_end : cap_start;
    if (caps & cap_start) {
        u1 -= 32;
        v -= step >> 1;
    }
    if (caps & cap_end) u2 += 32;
    int64_t u = (u1 + 32) >> 6, u_stop = (u2 + 32) >> 6;
    if ((caps & cap_start) && before_u == u + 1) ++u;
    if (u != u_stop) {
        v += (u * 64 + (step > 0 ? 32 : 0) - u1) * step >> 6;
        int64_t first_u = u, first_v = v >> 16;
        int64_t last_u = u_stop - 1, last_v = (v + (u_stop - u - 1) * step) >> 16;
        if (reversed) {
            std::swap(first_u, last_u);
            std::swap(first_v, last_v);
        }
        const bool straight = std::llabs(step) < (1 << 14);
        if (before_known) {
            const int64_t du = std::llabs(before_u - first_u), dv = std::llabs(before_v - first_v);
            if (du == 0 && dv == 0) {
                // Its first pixel is the last one before: not set again.
                if (reversed) {
                    --u_stop;
                } else {
                    ++u;
                    v += step;
                }
            } else if (last_direction_ != dir &&
                       ((straight && last_straight_ && du != 0 && dv != 0) || du > 1 || dv > 1)) {
                // A gap at the turn: one pixel more.
                if (reversed) {
                    ++u_stop;
                } else {
                    --u;
                    v -= step;
                }
            } else if (last_direction_ == dir && dv <= 1 && du > 1) {
                v += step >> 1;
                last_v = reversed ? v >> 16 : (v + (u_stop - u - 1) * step) >> 16;
            }
        }
        last_direction_ = dir;
        last_straight_ = straight;
        // At least one pixel, as the painter's loop tests after its step.
        run(vertical, u, std::max<int64_t>(u_stop - u, 1), v, step);
        moved = true;
        end_u = last_u;
        end_v = last_v;
    }
    last_x_ = vertical ? end_v : end_u;
    last_y_ = vertical ? end_u : end_v;
    return moved;
}

void walker::remember_end_of(double rx1, double ry1, double rx2, double ry2) {
    last_x_ = last_y_ = no_pixel;
    if (cut(rx1, ry1, rx2, ry2)) return;
    const int64_t x1 = fixed(rx1), y1 = fixed(ry1), x2 = fixed(rx2), y2 = fixed(ry2);
    const bool vertical = std::llabs(x2 - x1) < std::llabs(y2 - y1);
    if (!vertical && x1 == x2) return;
    int64_t u1 = vertical ? y1 : x1, u2 = vertical ? y2 : x2;
    int64_t v1 = vertical ? x1 : y1, v2 = vertical ? x2 : y2;
    const bool reversed = u1 > u2;
    if (reversed) {
        std::swap(u1, u2);
        std::swap(v1, v2);
    }
    const int64_t step = slope(v2 - v1, u2 - u1);
    int64_t v = v1 * 1024;
    const int64_t u = (u1 + 32) >> 6, u_stop = (u2 + 32) >> 6;
    if (u == u_stop) return;
    v += (u * 64 + (step > 0 ? 32 : 0) - u1) * step >> 6;
    const int64_t end_u = reversed ? u : u_stop - 1;
    const int64_t end_v = reversed ? v >> 16 : (v + (u_stop - u - 1) * step) >> 16;
    last_direction_ = vertical ? (reversed ? upwards : downwards) : (reversed ? leftwards : rightwards);
    last_straight_ = std::llabs(step) < (1 << 14);
    last_x_ = vertical ? end_v : end_u;
    last_y_ = vertical ? end_u : end_v;
}

}  // namespace

void walk_line(const pixel_walk_target& t, int x1, int y1, int x2, int y2) {
    walker w(t);
    if (x1 == x2 && y1 == y2) w.set_pixel(x1, y1);
    else w.segment(x1, y1, x2, y2);
}

namespace {

// The segments through the points, and back to the first when `closing`:
// a path that ends where it starts (or is closed) has its first segment
// meet the last one (the one before the closing point when it repeats the
// first and there are more than two).
void walk_path(const pixel_walk_target& t, const int* xy, std::size_t n, bool closing) {
    walker w(t);
    const bool ends_at_start = xy[0] == xy[2 * n - 2] && xy[1] == xy[2 * n - 1];
    if (closing || ends_at_start) {
        const std::size_t k = ends_at_start && n > 2 ? n - 2 : n - 1;
        w.remember_end_of(xy[2 * k], xy[2 * k + 1], xy[0], xy[1]);
    }
    double x = xy[0], y = xy[1];
    for (std::size_t i = 1; i < n; ++i) {
        const double nx = xy[2 * i], ny = xy[2 * i + 1];
        // A segment that set no pixel leaves the next one starting where
        // it started (but the first and the last always move on).
        if (w.segment(x, y, nx, ny) || i == 1 || i == n - 1) {
            x = nx;
            y = ny;
        }
    }
    if (closing) w.segment(x, y, xy[0], xy[1]);
}

}  // namespace

void walk_polyline(const pixel_walk_target& t, const int* xy, std::size_t count) {
    if (count > 0) walk_path(t, xy, count, false);
}

void walk_polygon(const pixel_walk_target& t, const int* xy, std::size_t count) {
    if (count > 0) walk_path(t, xy, count, true);
}

}  // namespace gui
