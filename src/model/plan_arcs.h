// Segments of a route in plan that follow an arc: a segment from a to b
// with a bulge (the tangent of a quarter of the arc's angle, positive where
// the arc turns left, as a drawing's polyline gives it) is the arc of the
// circle through a and b that leaves a at half that angle to the right of
// the chord; a bulge of 0 is the straight chord.
#pragma once

#include "model/terrain.h"

// The length of the arc over a chord of the length given; the chord itself
// for a bulge of 0.
double arc_length(double chord, double bulge);

// The circle of an arc: its centre, radius, the direction of a from the
// centre and the signed angle the arc turns through (radians, positive
// counter-clockwise).
struct plan_arc {
    plan_point centre;
    double radius = 0;
    double start = 0;
    double sweep = 0;
};
// False for a straight segment (a bulge of 0, or a and b one point).
bool arc_of(const plan_point& a, const plan_point& b, double bulge, plan_arc& out);

// The point of the arc at the angle `at` from its start (radians, within
// the sweep).
plan_point arc_point(const plan_arc& arc, double at);
// The direction in which the arc runs at the angle `at` from its start:
// a unit vector.
plan_point arc_tangent(const plan_arc& arc, double at);
