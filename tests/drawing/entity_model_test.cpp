// The entities' geometry: extents, the closing rule, the edits and queries.
#include <bit>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "drawing/entities.h"
#include "platform/exceptions.h"
#include "platform/sysutils.h"

namespace {

class EntityModel : public ::testing::Test {
protected:
    EntityModel() {
        decimal_separator = '.';
        euro_rounding = false;
    }
};

// Which of the points at 0, 90, 180 and 270 degrees the extents of a unit
// arc about the origin reach beyond its end points.
std::vector<int> quadrants_in_extents(double start, double end) {
    const Arc_ arc(point3_unit_z, {0, 0, 0}, 1, start, end, 1);
    point3 max = extents_empty_max;
    point3 min = extents_empty_min;
    arc.update_extents(max, min);
    const double rad = std::numbers::pi / 180;
    const double sx = std::cos(start * rad), sy = std::sin(start * rad);
    const double ex = std::cos(end * rad), ey = std::sin(end * rad);
    std::vector<int> found;
    if (max.x > std::max(sx, ex) + 1e-9) found.push_back(0);
    if (max.y > std::max(sy, ey) + 1e-9) found.push_back(90);
    if (min.x < std::min(sx, ex) - 1e-9) found.push_back(180);
    if (min.y < std::min(sy, ey) - 1e-9) found.push_back(270);
    return found;
}

TEST_F(EntityModel, ArcExtentsTakeEveryQuadrantPointOfTheSweep) {
    const struct {
        double start;
        double end;
        std::vector<int> quadrants;
    } cases[] = {
        {350, 10, {0}},
        {200, 300, {270}},
        {0, 360, {90, 180, 270}},
        {80, 10, {0, 90, 180, 270}},
        {-100, 0, {270}},
        {370, 100, {90}},
        {10, 20, {}},
        {90, 180, {}},
        {45, 45 + 720, {0, 90, 180, 270}},
        {361, 0, {90, 180, 270}},
        {-179, 181, {0, 90, 180, 270}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quadrants_in_extents(c.start, c.end), c.quadrants) << c.start << " to " << c.end;

    // The end points and the z of 0.
    const Arc_ arc(point3_unit_z, {10, 20, 5}, 2, 0, 90, 1);
    point3 max = extents_empty_max;
    point3 min = extents_empty_min;
    arc.update_extents(max, min);
    EXPECT_NEAR(max.x, 12, 1e-12);
    EXPECT_NEAR(max.y, 22, 1e-12);
    EXPECT_NEAR(min.x, 10, 1e-12);
    EXPECT_NEAR(min.y, 20, 1e-12);
    EXPECT_EQ(max.z, 0);
}

TEST_F(EntityModel, ExtentsOfTheOtherClasses) {
    const point3 z = point3_unit_z;
    auto extents = [](const DXF_Entity& e) {
        point3 max = extents_empty_max;
        point3 min = extents_empty_min;
        e.update_extents(max, min);
        return std::pair{max, min};
    };
    const auto circle = extents(Circle_(z, {10, 10, 3}, 5, 1));
    EXPECT_TRUE(point3_equal(circle.first, {15, 15, 3}));
    EXPECT_TRUE(point3_equal(circle.second, {5, 5, 3}));
    // A text takes the box of its characters, each at least as wide as the
    // text is high, 1.25 heights above its base line and 0.35 below. "I",
    // 1 high, centred on its alignment point (50, 60): x 49.5 to 50.5, y
    // 59.65 to 61.25, and its position (1, 2) besides. "IIII", 100 high,
    // turned up by 90 degrees at (500, 0): 4 x 100 = 400 along its base
    // line, y 0 to 400, and x 500 - 125 = 375 to 500 + 35 = 535.
    const auto text = extents(Text_(z, {1, 2, 0}, {50, 60, 0}, "I", 1, 1, 1, 1, 0));
    EXPECT_NEAR(text.first.x, 50.5, 1e-9);
    EXPECT_NEAR(text.first.y, 61.25, 1e-9);
    EXPECT_TRUE(point3_equal(text.second, {1, 2, 0}));
    const auto standing = extents(Text_(z, {500, 0, 0}, point3_origin, "IIII", 100, 1, 0, 0, 90));
    EXPECT_NEAR(standing.first.x, 535, 1e-9);
    EXPECT_NEAR(standing.first.y, 400, 1e-9);
    EXPECT_NEAR(standing.second.x, 375, 1e-9);
    EXPECT_NEAR(standing.second.y, 0, 1e-9);
    const auto line = extents(Line_({0, 5, 0}, {4, -1, 2}, 1));
    EXPECT_TRUE(point3_equal(line.first, {4, 5, 2}));
    EXPECT_TRUE(point3_equal(line.second, {0, -1, 0}));
    const auto poly = extents(Polyline_({{0, 0, 0}, {3, -2, 1}, {1, 4, 0}}, 1, false));
    EXPECT_TRUE(point3_equal(poly.first, {3, 4, 1}));
    EXPECT_TRUE(point3_equal(poly.second, {0, -2, 0}));
    const auto block = extents(Block_("B", {1, 1, 1}));
    EXPECT_TRUE(point3_equal(block.first, extents_empty_max));
}

TEST_F(EntityModel, TheClosingRuleAndTheMeshesThatKeepTheirVertices) {
    const struct {
        std::vector<point3> given;
        bool closed;
        std::size_t kept;
        bool closed_after;
    } cases[] = {
        {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}, false, 3, true},
        {{{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, false, 2, true},
        {{{0, 0, 0}, {0, 0, 0}}, false, 2, false},  // two vertices stay an open line
        {{{0, 0, 0}}, false, 1, false},
        {{}, false, 0, false},
        {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}, true, 4, true},  // already closed: kept as given
        {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 1e-300}}, false, 4, false},
    };
    for (const auto& c : cases) {
        const Polyline_ p(c.given, 1, c.closed);
        EXPECT_EQ(p.vertices.size(), c.kept) << c.given.size();
        EXPECT_EQ(p.closed != 0, c.closed_after) << c.given.size();
        EXPECT_EQ(p.count_open_polylines() + p.count_closed_polygons(), 1);
        EXPECT_EQ(p.count_lines(), static_cast<int>(c.kept));
    }
    // A 2 x 2 mesh whose last vertex equals its first keeps all four.
    const Polygon_mesh_ mesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}, 2, 2, 16, 1);
    EXPECT_EQ(mesh.vertex_count(), 4);
    EXPECT_EQ(mesh.count_open_polylines(), 1);
    const Polyface_mesh_ faces({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, {{0, 1, 2, -1}}, 1);
    EXPECT_EQ(faces.vertex_count(), 3);
    const Face3D_ face({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, 1);
    EXPECT_EQ(face.vertex_count(), 3);
    EXPECT_EQ(face.count_closed_polygons(), 1);
}

TEST_F(EntityModel, QueriesAndEdits) {
    const point3 z = point3_unit_z;
    Point_ point(z, {3, 0, 0}, 1);
    EXPECT_DOUBLE_EQ(point.distance_to({0, 0, 9}), 9) << "squared, in the plane";
    EXPECT_TRUE(point3_equal(*point.nearest_vertex({}), {3, 0, 0}));
    EXPECT_EQ(point.count_points(), 1);
    EXPECT_FALSE(point.move_vertex({3, 0, 1}, {5, 5, 5}));
    EXPECT_TRUE(point.move_vertex({3, 0, 0}, {5, 5, 5}));
    EXPECT_TRUE(point3_equal(point.position(), {5, 5, 5}));

    Line_ line({0, 0, 0}, {10, 0, 0}, 1);
    EXPECT_DOUBLE_EQ(line.distance_to({8, 1, 0}), 5);
    EXPECT_TRUE(point3_equal(*line.nearest_vertex({8, 1, 0}), {10, 0, 0}));
    EXPECT_TRUE(point3_equal(*line.nearest_vertex({5, 0, 0}), {10, 0, 0})) << "the end on a tie";
    EXPECT_TRUE(line.move_vertex({10, 0, 0}, {10, 10, 0}));
    EXPECT_TRUE(point3_equal(line.end_point(), {10, 10, 0}));
    line.translate({1, 1, 1});
    EXPECT_TRUE(point3_equal(line.position(), {1, 1, 1}));
    EXPECT_TRUE(point3_equal(line.end_point(), {11, 11, 1}));
    for (const bool euro : {false, true}) {
        euro_rounding = euro;
        Line_ snapped({1.25, 2.5, 0.35}, {0.25, 0, 0}, 1);
        snapped.round_to_grid(1 | 2, 2);  // x and y to halves, z as it was
        EXPECT_TRUE(point3_equal(snapped.position(), {euro ? 1.5 : 1.0, 2.5, 0.35})) << euro;
        EXPECT_TRUE(point3_equal(snapped.end_point(), {euro ? 0.5 : 0.0, 0, 0})) << euro;
    }
    euro_rounding = false;

    const Circle_ circle(z, {0, 0, 0}, 5, 1);
    EXPECT_TRUE(circle.point_inside({3, 4, 99}));
    EXPECT_FALSE(circle.point_inside({3, 4.1, 0}));
    EXPECT_FALSE(Arc_(z, {0, 0, 0}, 5, 0, 360, 1).point_inside({0, 0, 0}));

    Polyline_ square({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, 1, true);
    EXPECT_TRUE(square.point_inside({2, 2, 0}));
    EXPECT_FALSE(square.point_inside({5, 2, 0}));
    EXPECT_FALSE(Polyline_({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, 1, false).point_inside({2, 2, 0}));
    EXPECT_DOUBLE_EQ(square.distance_to({5, 5, 0}), 2);
    EXPECT_TRUE(point3_equal(*square.nearest_vertex({5, 5, 0}), {4, 4, 0}));
    EXPECT_FALSE(Polyline_({{1e6, 0, 0}}, 1, false).nearest_vertex({}).has_value()) << "nothing below 1e10";
    EXPECT_TRUE(square.move_vertex({4, 4, 0}, {6, 6, 0}));
    square.translate({1, 0, 0});
    EXPECT_TRUE(point3_equal(square.vertices[2], {7, 6, 0}));
    EXPECT_EQ(square.count_points(), 4);

    Insert_ insert(z, {1, 2, 0}, {1, 1, 1}, 0, 1, {}, "");
    insert.translate({10, 0, 0});
    EXPECT_TRUE(point3_equal(point3_transform(*insert.transform(), {0, 0, 0}), {11, 2, 0})) << "the transform follows";

    Block_ block("B", {});
    EXPECT_DOUBLE_EQ(block.distance_to({}), 1e9);
    EXPECT_TRUE(point3_equal(*block.nearest_vertex({}), {1e9, 1e9, 1e9}));
    EXPECT_THROW(block.translate({1, 0, 0}), Exception);
    EXPECT_THROW(block.round_to_grid(7, 1), Exception);
    EXPECT_THROW(line.bind_block_list(nullptr), Exception);
}

TEST_F(EntityModel, ConstructionRules) {
    const point3 z = point3_unit_z;
    std::vector<std::unique_ptr<Attrib_>> many;
    for (int i = 0; i < 17; ++i)
        many.push_back(std::make_unique<Attrib_>(z, point3_origin, point3_origin, "T", "v", 0, 0, 1, 1));
    try {
        Insert_ refused(z, {}, {1, 1, 1}, 0, 1, std::move(many), "B");
        ADD_FAILURE() << "made with 17 attributes";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "This version only handles 16 ATTRIBs");
    }

    // The arbitrary-axis rule: extrusion (0, 0, -1) mirrors x.
    const Circle_ below(point3{0, 0, -1}, {2, 3, 0}, 1, 1);
    ASSERT_TRUE(below.transform());
    EXPECT_TRUE(point3_equal(point3_transform(*below.transform(), {2, 3, 0}), {-2, 3, 0}));
    EXPECT_TRUE(point3_equal(below.extrusion(), {0, 0, -1}));
    EXPECT_FALSE(Circle_(z, {}, 1, 1).transform()) << "no transform for (0, 0, 1)";
    EXPECT_TRUE(point3_equal(Circle_(z, {}, 1, 1).extrusion(), z));
    // An insert turned about (1, 0, 0) keeps that direction through a move.
    Insert_ turned(point3{1, 0, 0}, {}, {1, 1, 1}, 0, 1, {}, "");
    ASSERT_TRUE(turned.transform()) << "an insert always has one";
    turned.translate({2, 0, 0});
    EXPECT_TRUE(point3_equal(turned.extrusion(), {1, 0, 0}));
    EXPECT_TRUE(point3_equal(Insert_(z, {}, {1, 1, 1}, 0, 1, {}, "").extrusion(), z));
    const Block_ based("B", {5, 0, 0});
    ASSERT_TRUE(based.transform());
    EXPECT_TRUE(point3_equal(point3_transform(*based.transform(), {5, 1, 0}), {0, 1, 0}));
    EXPECT_TRUE(point3_equal(based.extrusion(), z)) << "the shift to the base point turns nothing";
    EXPECT_FALSE(Block_("B", {}).transform());

    const Text_ at_origin(z, {1, 2, 0}, point3_origin, "t", 1, 1, 1, 0, 0);
    EXPECT_TRUE(point3_equal(at_origin.alignment_point(), {1, 2, 0}));

    EXPECT_EQ(Polygon_mesh_({{0, 0, 0}, {1, 0, 0}}, 1, 2, 16, 1).describe(),
              "Polyline_ (polygon mesh)\r\nWCS\r\nVertices\t2\r\nM\t1\r\nN\t2\r\nClosed M\tFALSE\r\nClosed N\tFALSE");
    EXPECT_EQ(Polyface_mesh_({{0, 0, 0}}, {}, 1).describe(),
              "Polyline_ (polyface mesh)\r\nWCS\r\nVertices\t1\r\nFaces\t0");
    EXPECT_EQ(Ellipse_(z, {}, {1, 0, 0}, 1, 0, 1, 1).describe(), "");
    const std::string solid = Solid_(point3{0, 0, -1}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 1, 2.5).describe();
    EXPECT_NE(solid.find("OCS Axis (0.00, 0.00, -1.00)"), std::string::npos) << solid;
    EXPECT_EQ(solid.substr(solid.size() - 13), "Thickness\t2.5");
}

// A line type's name is kept as the file gives it, whether the pen knows it
// or not, beside what few entities have (a transform, a point off the
// plane), whichever comes first.
TEST_F(EntityModel, ALineTypesNameAndTheRarePartsAreKeptTogether) {
    const std::string long_name(255, 'L');
    auto same_bits = [](double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); };
    for (const std::string name : {"", "CONTINUOUS", "DASHDOTDOT", "HIDDEN", "dash", long_name.c_str()})
        for (const double z : {0.0, -0.0, 2.5})
            for (const bool name_first : {true, false}) {
                Line_ line({1, 2, z}, {3, 4, -z}, 1);
                if (name_first) line.set_line_type_name(name);
                line.set_extrusion({0, 0, -1});
                if (!name_first) line.set_line_type_name(name);
                const std::string where = name + " " + std::to_string(z) + (name_first ? " name first" : "");
                EXPECT_EQ(line.line_type_name(), name) << where;
                EXPECT_TRUE(same_bits(line.position().z, z) && same_bits(line.end_point().z, -z)) << where;
                EXPECT_TRUE(point3_equal(line.position(), {1, 2, z}) && point3_equal(line.end_point(), {3, 4, -z}));
                ASSERT_TRUE(line.transform()) << where;
                EXPECT_TRUE(point3_equal(line.extrusion(), {0, 0, -1})) << where;

                line.set_line_type_name("DOT");
                line.set_extrusion(point3_unit_z);
                EXPECT_EQ(line.line_type_name(), "DOT") << where;
                EXPECT_FALSE(line.transform()) << where;
                line.set_line_type_name(name);
                line.translate({1, 1, 0});
                EXPECT_EQ(line.line_type_name(), name) << where;
                // -0 moved by +0 is +0.
                EXPECT_TRUE(same_bits(line.position().z, z + 0.0) && same_bits(line.end_point().z, -z + 0.0)) << where;
                EXPECT_TRUE(point3_equal(line.position(), {2, 3, z}) && point3_equal(line.end_point(), {4, 5, -z}));
            }
    // A text's alignment point is its second point: off the plane, kept.
    const Text_ t(point3_unit_z, {1, 2, 0}, {5, 6, 7}, "t", 1, 1, 1, 1, 0);
    EXPECT_TRUE(point3_equal(t.position(), {1, 2, 0}) && point3_equal(t.alignment_point(), {5, 6, 7}));
}

// A text's characters are kept whole on either side of the 15 held inside
// the record, through copies and reassignments from one side to the other
// and from a piece of the text itself.
TEST_F(EntityModel, ATextsCharactersAreKeptWhateverTheirLength) {
    const std::string longest(255, 'x');
    for (const std::string& chars :
         {std::string(), std::string("1,25"), std::string(14, 'a'), std::string(15, 'b'), std::string(16, 'c'),
          std::string(23, 'd'), std::string(24, 'e'), longest, std::string("a\0b", 3)}) {
        Text_ t(point3_unit_z, {0, 0, 0}, {}, chars, 1, 1, 1, 0, 0);
        EXPECT_EQ(t.text.view(), chars) << chars.size();
        EXPECT_EQ(t.text.size(), chars.size());
        EXPECT_EQ(t.text.empty(), chars.empty());
        const entity_text copy = t.text;
        for (const std::string& other : {std::string(15, 'y'), std::string(23, 'y'), longest, std::string("z")}) {
            t.text = other;
            EXPECT_EQ(t.text.view(), other) << chars.size() << " then " << other.size();
            t.text = copy;
            EXPECT_TRUE(t.text == copy);
            EXPECT_TRUE(t.text == chars) << chars.size();
        }
        // A piece of the text itself: from the heap into the record, or
        // within the record.
        t.text = t.text.view().substr(t.text.size() / 2);
        EXPECT_EQ(t.text.view(), std::string_view(chars).substr(chars.size() / 2)) << chars.size();
    }
}

// Texts that share a height, width factor, rotation and justification keep
// them apart from each other: each value comes back bit for bit as given
// (-0 and +0 two heights, a NaN kept), a change to one text leaves another
// of the same style as it was, and a text made on another thread reads its
// own.
TEST_F(EntityModel, TextsSharingAStyleKeepTheirOwnValues) {
    auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
    struct style_case {
        double height, width_factor;
        int rotation, justification;
    };
    const double nan = std::nan("7");
    const std::vector<style_case> cases{
        {2.5, 1, 0, 0},       {2.5, 1, 0, 0}, {-0.0, 0, 0, 1}, {0.0, 0, 0, 1}, {nan, -0.0, INT_MIN, INT_MAX},
        {1e300, 0.8, 359, 2},
    };
    std::vector<std::unique_ptr<Text_>> texts;
    for (const style_case& c : cases)
        texts.push_back(std::make_unique<Text_>(point3_unit_z, point3{1, 2, 0}, point3_origin, "t", c.height,
                                                c.width_factor, 1, c.justification, c.rotation));
    std::unique_ptr<Text_> made_apart;
    std::thread([&] {
        made_apart = std::make_unique<Text_>(point3_unit_z, point3{1, 2, 0}, point3_origin, "t", 7.25, 0.5, 1, 2, -90);
    }).join();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Text_& t = *texts[i];
        EXPECT_EQ(bits(t.height()), bits(cases[i].height)) << i;
        EXPECT_EQ(bits(t.width_factor()), bits(cases[i].width_factor)) << i;
        EXPECT_EQ(t.rotation(), cases[i].rotation) << i;
        EXPECT_EQ(t.horizontal_justification(), cases[i].justification) << i;
    }
    EXPECT_EQ(made_apart->height(), 7.25);
    EXPECT_EQ(made_apart->width_factor(), 0.5);
    EXPECT_EQ(made_apart->rotation(), -90);
    EXPECT_EQ(made_apart->horizontal_justification(), 2);

    // The first two share their style: a change to one is its own.
    texts[0]->set_height(3);
    texts[0]->set_width_factor(0.9);
    texts[0]->set_rotation(90);
    texts[0]->set_horizontal_justification(1);
    EXPECT_EQ(texts[1]->height(), 2.5);
    EXPECT_EQ(texts[1]->width_factor(), 1);
    EXPECT_EQ(texts[1]->rotation(), 0);
    EXPECT_EQ(texts[1]->horizontal_justification(), 0);
    EXPECT_EQ(texts[0]->height(), 3);
    EXPECT_EQ(texts[0]->width_factor(), 0.9);
    EXPECT_EQ(texts[0]->rotation(), 90);
    EXPECT_EQ(texts[0]->horizontal_justification(), 1);
    // An attribute's style: its height and justification, no width factor.
    const Attrib_ attribute(point3_unit_z, {0, 0, 0}, point3_origin, "NR", "S1", 0, 2, 1.5, 1);
    EXPECT_EQ(attribute.height(), 1.5);
    EXPECT_EQ(attribute.width_factor(), 0);
    EXPECT_EQ(attribute.rotation(), 0);
    EXPECT_EQ(attribute.horizontal_justification(), 2);
}

}  // namespace
