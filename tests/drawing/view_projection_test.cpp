// The preview's projection: a drawing point, through the transform when one
// is given, to a pixel of the view it is handed, and the drawing rectangle
// a part of the view shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "drawing/view_projection.h"
#include "platform/sysutils.h"

namespace {

// Builds a view of 800 by 600 pixels at the given scale, with its top-left corner at (left, top)
// and y falling downwards: scale 2, left 10 and top 100 reach right 410 and bottom -200.
zoom_view view_of(double scale, double left, double top) {
    zoom_view v;
    v.scale_x = v.scale_y = scale;
    v.left = left;
    v.top = top;
    v.right = left + 800 / scale;
    v.bottom = top - 600 / scale;
    return v;
}

TEST(ViewProjection, TheOwnersViewMapsThePointTransformedFirst) {
    // Round's mode is global, so it is set here; with it off, the half-pixel cases below expect
    // the even pixel.
    euro_rounding = false;
    const zoom_view v = view_of(2, 10, 100);
    // Each case expects ((x - left) x scale, (top - y) x scale), rounded: (60, 75) gives (50 x 2,
    // 25 x 2) = (100, 50), and z plays no part. NaN becomes 0, and 1e300 is held at -100000000.
    const struct {
        point3 p;
        const matrix4* t;
        TPoint pixel;
    } cases[] = {
        {{10, 100, 0}, nullptr, {0, 0}},
        {{60, 75, 7}, nullptr, {100, 50}},
        {{10.25, 99.75, 0}, nullptr, {0, 0}},  // halves go to the even pixel
        {{10.75, 99.25, 0}, nullptr, {2, 2}},
        {{std::numeric_limits<double>::quiet_NaN(), 1e300, 0}, nullptr, {0, -100000000}},
    };
    for (const auto& c : cases) EXPECT_EQ(view_projection(&v, c.p, c.t), c.pixel) << c.p.x;

    // A transform moves and scales the point before it is mapped.
    const matrix4 shift = matrix_translation({50, -25, 0});
    // Shifted by (50, -25), the point (10, 100) becomes (60, 75), the same pixel (100, 50) as the
    // untransformed case.
    EXPECT_EQ(view_projection(&v, {10, 100, 0}, &shift), (TPoint{100, 50}));
    const matrix4 twice = matrix_scale({2, 2, 1});
    EXPECT_EQ(view_projection(&v, {5, 50, 0}, &twice), (TPoint{0, 0}));
    // Doubled, (30, 25) becomes (60, 50): ((60 - 10) x 2, (100 - 50) x 2) = (100, 100).
    EXPECT_EQ(view_projection(&v, {30, 25, 0}, &twice), (TPoint{100, 100}));
}

// The pixel coordinate as Round gives it, held and with NaN as 0.
int reference_pixel(double d) {
    if (std::isnan(d)) return 0;
    // Clamping before the cast keeps the int conversion in range for 3e9 and the infinities, since
    // 1e8 fits an int.
    d = std::clamp(d, -100000000.0, 100000000.0);
    return static_cast<int>(Round(d));
}

TEST(ViewProjection, ThePixelCoordinateRoundsAsRoundInBothModes) {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> values = {0,
                                  0.5,
                                  -0.5,
                                  1.5,
                                  2.5,
                                  -2.5,
                                  2.675 * 100,
                                  1.10 * 100,
                                  100000.49995,
                                  0.5 - 1e-9,
                                  0.5 + 1e-9,
                                  0.5 - 2e-6,
                                  7.5 + 1e-7,
                                  -7.5 - 1e-7,
                                  -7.5 + 5e-7,
                                  99999999.5,
                                  -99999999.5,
                                  1e8 + 0.5,
                                  -1e8 - 0.5,
                                  3e9,
                                  -3e9,
                                  inf,
                                  -inf,
                                  std::numeric_limits<double>::quiet_NaN(),
                                  1e-300,
                                  -0.49999999999999994};
    // A fixed seed makes the 40000 random values the same on every run.
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> any(-2e5, 2e5);
    std::uniform_int_distribution<int> whole(-200000, 200000);
    std::uniform_real_distribution<double> noise(-3e-6, 3e-6);
    for (int i = 0; i < 20000; ++i) {
        values.push_back(any(random));
        values.push_back(whole(random) + 0.5 + noise(random));  // around halves, inside and outside the tolerance
    }
    for (const bool euro : {false, true}) {
        euro_rounding = euro;
        int differ = 0;
        for (const double d : values)
            if (view_pixel_coordinate(d) != reference_pixel(d)) {
                // Every mismatch is counted but only the first four are reported, so one wrong
                // rule does not flood the log.
                if (++differ < 5) ADD_FAILURE() << "euro " << euro << ": " << d;
            }
        EXPECT_EQ(differ, 0);
    }
    // Leaves euro_rounding off, as the other tests set it.
    euro_rounding = false;
}

TPoint test_projection(const void* owner, const point3& p, const matrix4*) {
    // The owner is the caller's int counter; the projection's signature hands it over as const
    // void*, hence the casts.
    ++*static_cast<int*>(const_cast<void*>(owner));
    return {static_cast<int>(p.x), -1};
}

TEST(ViewProjection, APointGoesThroughAnyProjectionAndTheViewsInline) {
    euro_rounding = false;
    int calls = 0;
    // project_point hands its owner, point and transform to the projection it is given and returns
    // that projection's pixel, calling it once.
    EXPECT_EQ(project_point(test_projection, &calls, {7, 8, 9}, nullptr), (TPoint{7, -1}));
    EXPECT_EQ(calls, 1);
    const zoom_view v = view_of(2, 10, 100);
    const matrix4 shift = matrix_translation({50, -25, 0});
    for (const point3 p : {point3{10, 100, 0}, point3{60.25, 75.75, 7}, point3{-1e12, 1e12, 0}})
        for (const matrix4* t : {static_cast<const matrix4*>(nullptr), &shift}) {
            // The expected pixel comes from the reference formula, so -1e12 and 1e12 check that
            // the clamp holds through project_point too.
            const point3 q = point3_transform(t, p);
            const TPoint expected{reference_pixel((q.x - v.left) * v.scale_x),
                                  reference_pixel((v.top - q.y) * v.scale_y)};
            EXPECT_EQ(project_point(view_projection, &v, p, t), expected) << p.x;
        }
}

TEST(ViewProjection, APartOfTheViewShowsTheRectangleOfItsPixels) {
    const zoom_view v = view_of(2, 10, 100);
    // The pixels 0 to 800 by 0 to 600 map to x 10 to 410 and y -200 to 100, grown on each side by
    // half a pixel: 0.5 / 2 = 0.25.
    const world_box whole = view_world_rectangle(v, {0, 0, 800, 600});
    EXPECT_DOUBLE_EQ(whole.xmin, 10 - 0.25);
    EXPECT_DOUBLE_EQ(whole.xmax, 410 + 0.25);
    EXPECT_DOUBLE_EQ(whole.ymin, -200 - 0.25);
    EXPECT_DOUBLE_EQ(whole.ymax, 100 + 0.25);
    // Pixels 700 to 800 start at x 10 + 700 / 2 = 360, less the same 0.25.
    const world_box strip = view_world_rectangle(v, {700, 0, 800, 600});
    EXPECT_DOUBLE_EQ(strip.xmin, 360 - 0.25);
    EXPECT_DOUBLE_EQ(strip.xmax, whole.xmax);
}

}  // namespace
