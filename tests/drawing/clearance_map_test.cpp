// The clearance map lists a line only in the cells it crosses, keeps only
// the kinds it is asked to keep, and finds
// through its cells every shape a question touches, as many as a map of
// one cell holding everything finds.
#include "drawing/clearance_map.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

std::array<point3, 4> box(double x0, double y0, double x1, double y1) {
    return {point3{x0, y0, 0}, point3{x1, y0, 0}, point3{x1, y1, 0}, point3{x0, y1, 0}};
}

// A rectangle of w by h turned by `degrees` about its first corner.
std::array<point3, 4> turned(double x, double y, double w, double h, double degrees) {
    const double a = degrees * M_PI / 180, c = std::cos(a), s = std::sin(a);
    return {point3{x, y, 0}, point3{x + w * c, y + w * s, 0}, point3{x + w * c - h * s, y + w * s + h * c, 0},
            point3{x - h * s, y + h * c, 0}};
}

}  // namespace

TEST(ClearanceMap, ListsALineInTheCellsItCrosses) {
    clearance_map map(10);
    // y = 2 + (x - 1) / 2 from x = 1 to 301. In column i (x from 10 i to
    // 10 i + 10) y runs from 5 i + 1.5 to 5 i + 6.5: in an even column
    // 2k from 10k + 1.5 to 10k + 6.5, row k alone; in an odd one 2k + 1
    // from 10k + 6.5 to 10k + 11.5, rows k and k + 1. The end columns are
    // cut short: column 0 (x 1 to 10, y 2 to 6.5) row 0, column 30 (x 300
    // to 301, y 151.5 to 152) row 15. 16 even columns of one row and 15 odd
    // ones of two: 16 + 30 = 46 cells, where its box holds 31 x 16 = 496.
    map.add_line({1, 2, 0}, {301, 152, 0}, clear_of_pipes);
    EXPECT_EQ(map.listed(), 46u);
    // A text on the line far along it finds it; one beside it in a cell of
    // its box it does not cross (column 4, row 12) finds nothing.
    EXPECT_EQ(map.hits(box(200, 100, 204, 103), clear_of_pipes), 1);  // y(200) = 101.5
    EXPECT_EQ(map.hits(box(41, 121, 48, 125), clear_of_pipes), 0);
    EXPECT_EQ(map.hits(box(200, 100, 204, 103), clear_of_texts), 0);  // not a kind it keeps clear of
    // A horizontal line and a vertical one keep their box: 20 cells of
    // one row (x 0 to 199.5), 3 of one column (y 0 to 25).
    map.add_line({0, 5, 0}, {199.5, 5, 0}, clear_of_strokes);
    map.add_line({5, 0, 0}, {5, 25, 0}, clear_of_strokes);
    EXPECT_EQ(map.listed(), 46u + 20 + 3);

    // A map that keeps only texts lets a line go.
    clearance_map texts(10, clear_of_texts);
    texts.add_line({1, 2, 0}, {301, 152, 0}, clear_of_pipes);
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(texts.listed(), 0u);
}

TEST(ClearanceMap, FindsWhatAMapOfOneCellFinds) {
    clearance_map fine(10);
    clearance_map whole(1e7);  // every shape in the one cell about the origin and its three neighbours
    const auto both = [&](auto add) {
        add(fine);
        add(whole);
    };
    // Steep and shallow lines, lines through cell corners, one longer than
    // the cells a shape lists, turned texts, discs over cell edges.
    const double lines[][4] = {{-3, -97, 4, 203},  {0, 0, 100, 100}, {-50, 20, 250, 21},  {13, -40, 14, 300},
                               {300, 7, -20, 150}, {10, 10, 30, 30}, {-9000, 1, 9000, 3}, {55, 55, 55.5, 55}};
    for (const auto& l : lines)
        both([&](clearance_map& m) { m.add_line({l[0], l[1], 0}, {l[2], l[3], 0}, clear_of_pipes); });
    for (int k = 0; k < 12; ++k)
        both([&](clearance_map& m) {
            m.add_rectangle(turned(17.0 * k - 30, 9.0 * k, 14, 3, 30.0 * k), clear_of_texts);
        });
    for (int k = 0; k < 6; ++k)
        both([&](clearance_map& m) { m.add_disc({20.0 * k, 40.0 - 10 * k, 0}, 0.5 + k, clear_of_symbols); });
    int found = 0;
    for (double x = -60; x < 320; x += 3.7)
        for (double y = -110; y < 220; y += 4.3)
            for (const unsigned mask : {clear_of_pipes | clear_of_texts | clear_of_symbols, unsigned{clear_of_texts}}) {
                const auto q = turned(x, y, 6, 2, x + y);
                const int expected = whole.hits(q, mask);
                ASSERT_EQ(fine.hits(q, mask), expected) << x << " " << y << " " << mask;
                found += expected;
            }
    EXPECT_GT(found, 500);  // the questions meet the shapes often, not only in a corner
    // A question over more cells than the grid lists meets every shape:
    // the 8 lines, 12 rectangles and 6 discs all lie within it.
    EXPECT_EQ(fine.hits(box(-10000, -1000, 10000, 1000), ~0u), 8 + 12 + 6);
}
