// The boxes of entities and blocks the header's extents are made of.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "drawing/dxf_extents.h"
#include "platform/graphics.h"

namespace {

void expect_box(const extents_box& b, double x0, double y0, double x1, double y1, const char* what = "") {
    ASSERT_FALSE(b.empty) << what;
    EXPECT_NEAR(b.min.x, x0, 1e-9) << what;
    EXPECT_NEAR(b.min.y, y0, 1e-9) << what;
    EXPECT_NEAR(b.max.x, x1, 1e-9) << what;
    EXPECT_NEAR(b.max.y, y1, 1e-9) << what;
}

TEST(DrawingExtents, ABoxTakesFinitePointsOnly) {
    extents_box b;
    EXPECT_TRUE(b.empty);
    b.add(1, 2);
    b.add(std::nan(""), 50);
    b.add(-3, std::numeric_limits<double>::infinity());
    expect_box(b, 1, 2, 1, 2);
    b.add(-3, 5);
    expect_box(b, -3, 2, 1, 5);
}

TEST(DrawingExtents, AnArcReachesTheQuarterPointsItPasses) {
    struct Case {
        double start, end;
        double x0, y0, x1, y1;
    };
    // About (10, 20) with radius 2.
    for (const Case& c :
         {Case{0, 90, 10, 20, 12, 22}, Case{45, 135, 10 - std::sqrt(2.0), 20 + std::sqrt(2.0), 10 + std::sqrt(2.0), 22},
          Case{350, 10, 10 + 2 * std::cos(10 * M_PI / 180), 20 - 2 * std::sin(10 * M_PI / 180), 12,
               20 + 2 * std::sin(10 * M_PI / 180)},
          Case{180, 90, 8, 18, 12, 22}}) {
        SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.end));
        expect_box(arc_extents({10, 20, 0}, 2, c.start, c.end), c.x0, c.y0, c.x1, c.y1);
    }
}

TEST(DrawingExtents, ATextTakesItsWidthFromItsReferencePointTurnedWithIt) {
    // Each character at least as wide as the text is high.
    const double w = std::max(text_width_at("arial", 2, "S12"), 3 * 2.0);
    EXPECT_DOUBLE_EQ(text_extents("MMWWM", {0, 0, 0}, {0, 0, 0}, 2, 1, 0, 0).max.x,
                     std::max(text_width_at("arial", 2, "MMWWM"), 5 * 2.0));
    // Left-aligned: from the insertion point; the width factor narrows it.
    expect_box(text_extents("S12", {10, 20, 0}, {0, 0, 0}, 2, 1, 0, 0), 10, 20 - 0.7, 10 + w, 22.5);
    expect_box(text_extents("S12", {10, 20, 0}, {0, 0, 0}, 2, 0.5, 0, 0), 10, 20 - 0.7, 10 + w / 2, 22.5);
    // Centred on and ending at the alignment point.
    expect_box(text_extents("S12", {0, 0, 0}, {10, 20, 0}, 2, 1, 0, 1), 10 - w / 2, 20 - 0.7, 10 + w / 2, 22.5);
    expect_box(text_extents("S12", {0, 0, 0}, {10, 20, 0}, 2, 1, 0, 2), 10 - w, 20 - 0.7, 10, 22.5);
    // Turned upwards: it runs up from the insertion point.
    expect_box(text_extents("S12", {10, 20, 0}, {0, 0, 0}, 2, 1, 90, 0), 10 - 2.5, 20, 10 + 0.7, 20 + w);
}

TEST(DrawingExtents, AnInsertPlacesItsBlocksBoxAboutTheBasePoint) {
    // A line from the base point (1, 1) to (3, 2) and a circle of radius 1
    // about the origin; a polyline's own point is no vertex of it.
    const std::string definitions =
        "0\r\nBLOCK\r\n8\r\n0\r\n2\r\nB1\r\n70\r\n0\r\n10\r\n1\r\n20\r\n1\r\n30\r\n0\r\n"
        "0\r\nLINE\r\n8\r\n0\r\n10\r\n1\r\n20\r\n1\r\n11\r\n3\r\n21\r\n2\r\n"
        "0\r\nCIRCLE\r\n8\r\n0\r\n10\r\n0\r\n20\r\n0\r\n40\r\n1\r\n"
        "0\r\nENDBLK\r\n"
        "0\r\nBLOCK\r\n8\r\n0\r\n2\r\nB2\r\n70\r\n0\r\n10\r\n0\r\n20\r\n0\r\n30\r\n0\r\n"
        "0\r\nPOLYLINE\r\n8\r\n0\r\n66\r\n1\r\n10\r\n0\r\n20\r\n0\r\n"
        "0\r\nVERTEX\r\n8\r\n0\r\n10\r\n5\r\n20\r\n5\r\n0\r\nVERTEX\r\n8\r\n0\r\n10\r\n6\r\n20\r\n7\r\n"
        "0\r\nSEQEND\r\n0\r\nINSERT\r\n8\r\n0\r\n2\r\nB1\r\n10\r\n10\r\n20\r\n10\r\n"
        "0\r\nENDBLK\r\n";
    block_boxes blocks;
    add_block_extents(definitions, blocks);
    ASSERT_EQ(blocks.size(), 2u);
    expect_box(blocks.at("B1").box, -1, -1, 3, 2, "B1");
    EXPECT_DOUBLE_EQ(blocks.at("B1").base.x, 1);
    // The insert of B1 within B2 at (10, 10): its box from (8, 8) to (12, 11).
    expect_box(blocks.at("B2").box, 5, 5, 12, 11, "B2");

    const block_box& b1 = blocks.at("B1");
    expect_box(insert_extents(b1, {100, 100, 0}, {2, 2, 1}, 0), 96, 96, 104, 102, "scaled");
    expect_box(insert_extents(b1, {100, 100, 0}, {1, 1, 1}, 90), 99, 98, 102, 102, "turned");
    expect_box(insert_extents(b1, {100, 100, 0}, {-1, 1, 1}, 0), 98, 98, 102, 101, "mirrored");
    // A block of nothing gives its insert point.
    expect_box(insert_extents(block_box{}, {5, 6, 0}, {1, 1, 1}, 0), 5, 6, 5, 6, "empty");
}

}  // namespace
