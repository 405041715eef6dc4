#include "model/plan_arcs.h"

#include <cmath>

double arc_length(double chord, double bulge) {
    // The radius is c (1 + b²) / (4 |b|) and the angle 4 atan |b|.
    const double b = std::fabs(bulge);
    if (b == 0) return chord;
    return chord * (1 + b * b) * std::atan(b) / b;
}

bool arc_of(const plan_point& a, const plan_point& b, double bulge, plan_arc& out) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double chord = std::hypot(dx, dy);
    if (bulge == 0 || !(chord > 0) || !std::isfinite(bulge)) return false;
    // The centre lies off the chord's middle, to its left by (c / 2) cot(θ / 2)
    // = (c / 2) (1 - b²) / (2 b): to the left of a small arc turning left.
    const double h = (1 - bulge * bulge) / (4 * bulge);
    out.centre = {(a.x + b.x) / 2 - dy * h, (a.y + b.y) / 2 + dx * h};
    out.radius = chord * (1 + bulge * bulge) / (4 * std::fabs(bulge));
    out.start = std::atan2(a.y - out.centre.y, a.x - out.centre.x);
    out.sweep = 4 * std::atan(bulge);
    return std::isfinite(out.radius) && std::isfinite(out.centre.x) && std::isfinite(out.centre.y);
}

plan_point arc_point(const plan_arc& arc, double at) {
    const double phi = arc.start + at;
    return {arc.centre.x + arc.radius * std::cos(phi), arc.centre.y + arc.radius * std::sin(phi)};
}

plan_point arc_tangent(const plan_arc& arc, double at) {
    const double phi = arc.start + at;
    const double turn = arc.sweep < 0 ? -1 : 1;
    return {-turn * std::sin(phi), turn * std::cos(phi)};
}
