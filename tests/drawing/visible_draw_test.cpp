// The entity lists' boxes and what a list draws of a visible rectangle:
// entities wholly outside it are not drawn yet hand their pen and font on,
// inserts and polylines inside one pixel are that pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "drawing/containers.h"
#include "drawing/dxf_sections.h"
#include "drawing/entities.h"
#include "drawing/dxf_test_support.h"
#include "model/drawing_palette.h"
#include "platform/graphics.h"
#include "platform/sysutils.h"
#include "support/toolkit_fixture.h"
#include "support/xorshift.h"

namespace {

// Scale 10, y downwards.
TPoint project10(const void*, const point3& p, const matrix4* t) {
    const point3 q = point3_transform(t, p);
    return {static_cast<int>(std::lround(q.x * 10)), static_cast<int>(std::lround(-q.y * 10))};
}

// Scale 1, y downwards.
TPoint project1(const void*, const point3& p, const matrix4* t) {
    const point3 q = point3_transform(t, p);
    return {static_cast<int>(std::floor(q.x)), static_cast<int>(std::floor(-q.y))};
}

using ops = std::vector<std::string>;

ops described(const RecordingCanvas& c) {
    ops out;
    for (const auto& op : c.ops) out.push_back(op.describe());
    return out;
}

bool same_box(const world_box& a, const world_box& b) {
    auto same = [](double u, double v) { return u == v || std::fabs(u - v) < 1e-9; };
    return same(a.xmin, b.xmin) && same(a.ymin, b.ymin) && same(a.xmax, b.xmax) && same(a.ymax, b.ymax);
}

std::string box_text(const world_box& b) {
    return "(" + FloatToStr(b.xmin) + ", " + FloatToStr(b.ymin) + ") - (" + FloatToStr(b.xmax) + ", " +
           FloatToStr(b.ymax) + ")";
}

std::vector<std::unique_ptr<Attrib_>> no_attributes() { return {}; }

// The crossing symbol as the drawing writer writes it: a circle of radius 1
// crossed, all of colour 0.
std::unique_ptr<Block_> kolizja() {
    auto b = std::make_unique<Block_>("KOLIZJA", point3_origin);
    b->add(std::make_unique<Circle_>(point3_unit_z, point3_origin, 1, 0));
    b->add(std::make_unique<Line_>(point3{-0.7, -0.7, 0}, point3{0.7, 0.7, 0}, 0));
    b->add(std::make_unique<Line_>(point3{-0.7, 0.7, 0}, point3{0.7, -0.7, 0}, 0));
    return b;
}

class VisibleDraw : public ToolkitTest {
protected:
    VisibleDraw() {
        decimal_separator = '.';
        euro_rounding = false;
        drawing_pen_width_mode = 0;
        blocks.add(kolizja());
    }
    Entity_List blocks{"Block_"};
    RecordingCanvas canvas;

    std::unique_ptr<Insert_> insert(point3 at, double scale, double degrees, int colour,
                                    std::vector<std::unique_ptr<Attrib_>> attributes = {},
                                    std::string block = "KOLIZJA") {
        auto i = std::make_unique<Insert_>(point3_unit_z, at, point3{scale, scale, scale}, degrees, colour,
                                           std::move(attributes), std::move(block));
        i->bind_block_list(&blocks);
        return i;
    }
};

TEST_F(VisibleDraw, EachEntityIsBoxedByWhatItDraws) {
    const world_box inf = world_box_unbounded;
    const double nan = std::nan("");
    auto extruded = std::make_unique<Line_>(point3{0, 0, 0}, point3{1, 0, 0}, 1);
    auto attribute = std::make_unique<Attrib_>(point3_unit_z, point3{0, 0, 0}, point3_origin, "NR", "S12", 0, 0, 1, 1);
    std::vector<std::unique_ptr<Attrib_>> attributes;
    attributes.push_back(std::move(attribute));
    struct entry {
        std::unique_ptr<DXF_Entity> entity;
        world_box box;
    };
    std::vector<entry> cases;
    cases.push_back({std::make_unique<Line_>(point3{3, 4, 0}, point3{-1, 9, 5}, 1), {-1, 4, 3, 9}});
    cases.push_back({std::make_unique<Point_>(point3_unit_z, point3{2, 3, 0}, 1), {2, 3, 2, 3}});
    cases.push_back({std::make_unique<Circle_>(point3_unit_z, point3{10, 20, 0}, 2, 1), {8, 18, 12, 22}});
    cases.push_back({std::make_unique<Arc_>(point3_unit_z, point3{10, 20, 0}, 2, 0, 90, 1), {8, 18, 12, 22}});
    cases.push_back({std::make_unique<Ellipse_>(point3_unit_z, point3{0, 0, 0}, point3{4, 0, 0}, 0.5, 0, 6, 1),
                     {-4, -2, 4, 2}});
    cases.push_back({std::make_unique<Polyline_>(std::vector<point3>{{0, 0, 0}, {5, -1, 0}, {2, 7, 0}}, 1, false),
                     {0, -1, 5, 7}});
    cases.push_back({std::make_unique<Polyline_>(std::vector<point3>{}, 1, false), world_box_empty});
    // A text's point grown by 4 x height x (length + 1): "abc" 2 high, 32.
    cases.push_back({std::make_unique<Text_>(point3_unit_z, point3{100, 50, 0}, point3_origin, "abc", 2, 1, 1, 0, 0),
                     {68, 18, 132, 82}});
    // Aligned texts stand at their alignment point.
    cases.push_back({std::make_unique<Text_>(point3_unit_z, point3{100, 50, 0}, point3{10, 10, 0}, "", 1, 1, 1, 2, 0),
                     {6, 6, 14, 14}});
    cases.push_back({std::make_unique<Attrib_>(point3_unit_z, point3{0, 0, 0}, point3_origin, "NR", "S1", 0, 0, 1, 1),
                     {-12, -12, 12, 12}});
    cases.push_back({std::make_unique<Attrib_>(point3_unit_z, point3{0, 0, 0}, point3_origin, "NR", "S1", 1, 0, 1, 1),
                     world_box_empty});
    cases.push_back({std::make_unique<Attdef_>(point3_unit_z, point3{0, 0, 0}, point3_origin, "NR", "S1", "P", 0, 0, 1,
                                               1),
                     world_box_empty});
    // The circle of radius 1 doubled, at (100, 50).
    cases.push_back({insert({100, 50, 0}, 2, 0, 3), {98, 48, 102, 52}});
    // Turned 45 degrees: the corners of the block's box go round.
    const double r2 = 2 * std::sqrt(2.0);
    cases.push_back({insert({0, 0, 0}, 2, 45, 3), {-r2, -r2, r2, r2}});
    // The attribute goes through the insert's transform too, its margin
    // (4 x 1 x 4) does not.
    cases.push_back({insert({100, 50, 0}, 2, 0, 3, std::move(attributes)), {82, 32, 118, 68}});
    cases.push_back({std::make_unique<Insert_>(point3_unit_z, point3{0, 0, 0}, point3{1, 1, 1}, 0, 1, no_attributes(),
                                               "NONE"),
                     inf});
    cases.push_back({std::make_unique<Line_>(point3{nan, 0, 0}, point3{1, 0, 0}, 1), inf});
    cases.push_back({std::make_unique<Text_>(point3_unit_z, point3{0, 0, 0}, point3_origin, "a", nan, 1, 1, 0, 0),
                     inf});
    auto block = std::make_unique<Block_>("B", point3_origin);
    block->add(std::make_unique<Line_>(point3{0, 0, 0}, point3{1, 1, 0}, 1));
    cases.push_back({std::move(block), inf});

    Entity_List list("mixed");
    for (auto& c : cases) list.add(std::move(c.entity));
    for (int i = 0; i < list.count(); ++i)
        EXPECT_TRUE(same_box(list.box(i), cases[static_cast<std::size_t>(i)].box))
            << i << " " << list.entity(i).class_name() << ": " << box_text(list.box(i));
}

// Whatever the entity, every point drawn (but a text's letters) projects
// inside its box projected.
TEST_F(VisibleDraw, EverythingDrawnLiesInTheBox) {
    auto nested = std::make_unique<Block_>("NESTED", point3{5, 5, 0});
    nested->add(std::make_unique<Insert_>(point3_unit_z, point3{7, 5, 0}, point3{3, 1, 1}, 30, 0, no_attributes(),
                                          "KOLIZJA"));
    nested->add(std::make_unique<Arc_>(point3_unit_z, point3{5, 8, 0}, 2, 200, 300, 0));
    blocks.add(std::move(nested));
    const point3 tilted = point3_normalise({0.3, 0.2, 1});
    std::vector<std::unique_ptr<DXF_Entity>> entities;
    entities.push_back(std::make_unique<Circle_>(tilted, point3{10, 20, 3}, 2, 1));
    entities.push_back(std::make_unique<Arc_>(tilted, point3{-10, 20, 3}, 4, 10, 350, 1));
    entities.push_back(std::make_unique<Ellipse_>(tilted, point3{0, 0, 0}, point3{-4, 0, 0}, 0.5, 0, 6, 1));
    entities.push_back(std::make_unique<Polyline_>(tilted, std::vector<point3>{{0, 0, 1}, {5, -1, 2}, {2, 7, -3}}, 1,
                                                   true));
    entities.push_back(insert({40, -20, 0}, 1.5, 120, 3));
    entities.push_back(std::make_unique<Insert_>(tilted, point3{3, 3, 3}, point3{2, -1, 1}, 77, 3, no_attributes(),
                                                 "NESTED"));
    static_cast<Insert_&>(*entities.back()).bind_block_list(&blocks);
    entities.push_back(std::make_unique<Polyface_mesh_>(std::vector<point3>{{0, 0, 0}, {3, 1, 0}, {1, 4, 0}},
                                                        std::vector<Polyface_mesh_::face>{{0, 1, 2, -1}}, 1));
    for (const auto& e : entities) {
        const world_box b = e->drawn_bounds().box();
        const TPoint low = project10(nullptr, {b.xmin, b.ymin, 0}, nullptr);
        const TPoint high = project10(nullptr, {b.xmax, b.ymax, 0}, nullptr);
        canvas.ops.clear();
        e->draw(canvas, nullptr, project10, nullptr);
        ASSERT_FALSE(canvas.ops.empty()) << e->class_name();
        for (const auto& op : canvas.ops) {
            // Every op's arguments are x, y pairs (an arc's rays pass through
            // its box's points too).
            for (std::size_t k = 0; k + 1 < op.args.size(); k += 2) {
                EXPECT_GE(op.args[k], low.x) << e->class_name() << " " << op.describe();
                EXPECT_LE(op.args[k], high.x) << e->class_name() << " " << op.describe();
                EXPECT_LE(op.args[k + 1], low.y) << e->class_name() << " " << op.describe();
                EXPECT_GE(op.args[k + 1], high.y) << e->class_name() << " " << op.describe();
            }
        }
    }
}

// A layer of lines, texts and inserts: drawn with a visible rectangle, the
// canvas gets exactly the full drawing's operations of the entities that
// reach into it, with the same pens and fonts.
TEST_F(VisibleDraw, EntitiesWhollyOutsideTheVisibleRectangleAreNotDrawn) {
    DXF_Layer layer("L");
    layer.colour_index = 1;
    auto add_line = [&](double x1, double x2, const char* line_type, int width) {
        auto l = std::make_unique<Line_>(point3{x1, 0, 0}, point3{x2, 10, 0}, 2);
        l->set_line_type_name(line_type);
        l->line_width = width;
        layer.add_entity(std::move(l));
    };
    add_line(-50, -50, "DASH", 3);  // outside: hands its dashes and width on
    add_line(5, 5, "", 0);          // inside, of an unknown line type
    add_line(8, 15, "DOT", 2);      // crosses the right side
    add_line(150, 150, "CONTINUOUS", 1);
    // Texts 1 high: a box 4 x (length + 1) about the point.
    auto text = [&](double x, const char* s, int justification) {
        layer.add_entity(std::make_unique<Text_>(point3_unit_z, point3{x, 5, 0}, point3_origin, s, 1, 1, 5,
                                                 justification, 0));
    };
    text(-60, "far left", 1);  // outside: its alignment stays with the next
    text(-10, "ab", 5);        // point outside, its box (12 each way) reaches in
    text(-9, "x", 0);          // box 8 each way: outside
    text(3, "in", 0);
    // Inserts: the circle of radius 1 times 5 at x = 14 reaches in; times 1
    // at x = 14 does not; one far away carries an attribute, and so does
    // one whose pieces lie either side of the rectangle.
    layer.add_entity(insert({14, 5, 0}, 5, 0, 3));
    layer.add_entity(insert({14, 5, 0}, 1, 0, 4));
    std::vector<std::unique_ptr<Attrib_>> attributes;
    attributes.push_back(std::make_unique<Attrib_>(point3_unit_z, point3{0, 0, 0}, point3_origin, "NR", "S1", 0, 0, 1,
                                                   6));
    layer.add_entity(insert({500, 5, 0}, 1, 0, 3, std::move(attributes)));
    // Its attribute 60 to the right in the block's units: the insert's box
    // spans the rectangle, yet its block and its attribute each lie outside.
    std::vector<std::unique_ptr<Attrib_>> apart;
    apart.push_back(std::make_unique<Attrib_>(point3_unit_z, point3{60, 0, 0}, point3_origin, "NR", "S2", 0, 0, 1, 6));
    layer.add_entity(insert({-30, 5, 0}, 1, 0, 3, std::move(apart)));
    EXPECT_FALSE(world_box_outside(layer.entity_lists().back()->box(3), {0, 0, 10, 10}));

    const world_box visible{0, 0, 10, 10};
    RecordingCanvas full_canvas;
    RecordingCanvas culled_canvas;
    for (const auto& list : layer.entity_lists()) {
        list->draw(full_canvas, nullptr, project10, nullptr);
        list->draw(culled_canvas, nullptr, project10, nullptr, &visible);
    }
    const std::vector<RecordingCanvas::Op>& full = full_canvas.ops;
    const std::vector<RecordingCanvas::Op>& culled = culled_canvas.ops;
    // What reaches in, in the full drawing's order.
    const ops expected{"line 50,0,50,-100",     "line 80,0,150,-100",   "text -100,-50 \"ab\"", "text 30,-50 \"in\"",
                       "ellipse 90,0,190,-100", "line 105,-15,175,-85", "line 105,-85,175,-15"};
    std::vector<RecordingCanvas::Op> kept;
    for (const auto& op : full)
        for (const auto& e : expected)
            if (op.describe() == e) kept.push_back(op);
    ASSERT_EQ(kept.size(), expected.size());
    ASSERT_EQ(culled.size(), kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(culled[i].describe(), expected[i]);
        EXPECT_EQ(culled[i].pen, kept[i].pen) << expected[i];
        EXPECT_TRUE(culled[i].font == kept[i].font) << expected[i];
        EXPECT_EQ(culled[i].flags, kept[i].flags) << expected[i];
    }
    // The unknown line type drew with the dashes of the line skipped before it.
    EXPECT_EQ(culled[0].pen.Style, TPenStyle::psDash);
    EXPECT_EQ(culled[0].pen.Width, 1) << "its own width 0 counts as 1";
    EXPECT_EQ(culled[2].flags, TA_BASELINE | TA_CENTER) << "justification 5 keeps the skipped text's alignment";

    // A visible rectangle holding everything draws all; with a transform
    // the boxes do not apply.
    for (const auto& list : layer.entity_lists()) {
        RecordingCanvas all;
        RecordingCanvas everything;
        list->draw(all, nullptr, project10, nullptr);
        const world_box huge{-1e9, -1e9, 1e9, 1e9};
        list->draw(everything, nullptr, project10, nullptr, &huge);
        EXPECT_EQ(described(everything), described(all)) << list->name;
        RecordingCanvas moved;
        const matrix4 shift = matrix_translation({0, 0, 0});
        list->draw(moved, &shift, project10, nullptr, &visible);
        EXPECT_EQ(described(moved), described(all)) << list->name;
    }
}

TEST_F(VisibleDraw, AnInsertOrPolylineInsideOnePixelIsThatPixel) {
    DXF_Layer layer("L");
    layer.colour_index = 1;
    // Scale 1 with whole pixels from (10, -11) to (11, -10).
    layer.add_entity(insert({10.5, 10.5, 0}, 0.1, 0, 3));
    layer.add_entity(std::make_unique<Polyline_>(std::vector<point3>{{10.1, 10.1, 0}, {10.9, 10.2, 0}, {10.3, 10.8, 0}},
                                                 5, false));
    layer.add_entity(std::make_unique<Line_>(point3{10.1, 10.1, 0}, point3{10.2, 10.2, 0}, 2));
    // Across a pixel's edge: drawn.
    layer.add_entity(insert({11, 10.5, 0}, 0.1, 0, 3));
    layer.add_entity(std::make_unique<Polyline_>(std::vector<point3>{{10.1, 10.1, 0}, {11.1, 10.2, 0}}, 5, false));
    for (const auto& list : layer.entity_lists()) list->draw(canvas, nullptr, project1, nullptr);
    const ops drawn = described(canvas);
    // The first insert is one pixel; the second draws its circle (a pixel
    // itself) and both lines.
    EXPECT_EQ(drawn, (ops{"pixel 10,-11", "pixel 10,-11", "line 10,-11,11,-11", "line 10,-11,11,-11", "pixel 10,-11",
                          "polyline 10,-11,11,-11", "line 10,-11,10,-11"}));
    ASSERT_EQ(canvas.ops.size(), 7u);
    EXPECT_EQ(canvas.ops[0].pen.Color, drawing_palette_colour(3, 0)) << "in the insert's colour";
    EXPECT_EQ(canvas.ops[4].pen.Color, drawing_palette_colour(5, 0));
}

// An attribute's font widens the insert's box by a margin (the attribute
// lies in the block's coordinates, scaled with it); a text too
// small to be drawn in the view reaches no pixel, so the insert whose
// drawn parts lie in one pixel is that pixel. An attribute drawn in the
// view keeps the whole insert drawn.
TEST_F(VisibleDraw, AnInsertWhoseTextsAreTooSmallToDrawIsItsPixel) {
    struct row {
        double attribute_height;
        ops drawn;
    };
    const row rows[] = {
        {0.1, {"pixel 10,-11"}},
        {2.0, {"text 10,-11 \"S17\"", "pixel 10,-11", "line 10,-11,10,-11", "line 10,-11,10,-11"}},
    };
    for (const row& r : rows) {
        DXF_Layer layer("L");
        layer.colour_index = 1;
        std::vector<std::unique_ptr<Attrib_>> attributes;
        attributes.push_back(std::make_unique<Attrib_>(point3_unit_z, point3{0.2, 0.2, 0}, point3_origin, "NR", "S17",
                                                       0, 0, r.attribute_height, 3));
        layer.add_entity(insert({10.5, 10.5, 0}, 0.1, 0, 3, std::move(attributes)));
        const Entity_List& list = *layer.entity_lists().front();
        EXPECT_GT(list.box(0).xmax - list.box(0).xmin, 1) << "the font's margin is in the box";
        RecordingCanvas c;
        list.draw(c, nullptr, project1, nullptr);
        EXPECT_EQ(described(c), r.drawn) << r.attribute_height;
    }
}

// Pixels per unit held by the owner, y downwards.
TPoint project_scaled(const void* owner, const point3& p, const matrix4* t) {
    const double scale = *static_cast<const double*>(owner);
    const point3 q = point3_transform(t, p);
    return {static_cast<int>(std::lround(q.x * scale)), static_cast<int>(std::lround(-q.y * scale))};
}

TEST_F(VisibleDraw, TextsOfAListTakeTheirFontsFromTheViewOfEachDrawing) {
    DXF_Layer layer("L");
    layer.colour_index = 1;
    for (const double height : {1.0, 2.0, 2.0, 1.0, 0.04, 3.0})
        layer.add_entity(std::make_unique<Text_>(point3_unit_z, point3{height, 1, 0}, point3_origin, "Ab", height, 1, 2,
                                                 0, 0));
    std::vector<std::unique_ptr<Attrib_>> attributes;
    attributes.push_back(std::make_unique<Attrib_>(point3_unit_z, point3{5, 5, 0}, point3_origin, "NR", "7", 0, 0, 1.0,
                                                   0));
    layer.add_entity(insert({5, 5, 0}, 1, 0, 3, std::move(attributes)));
    // The same owner, its scale changed between two drawings, as a view
    // changed in place by a zoom.
    double scale = 10;
    auto fonts = [&](bool through_list) {
        RecordingCanvas c;
        for (const auto& list : layer.entity_lists()) {
            if (through_list) {
                list->draw(c, nullptr, project_scaled, &scale);
                continue;
            }
            const by_layer_colour_scope by_layer(drawing_colour_of(layer.colour_index));
            for (const auto& e : list->entities()) e->draw(c, nullptr, project_scaled, &scale);
        }
        std::vector<double> sizes;
        for (const auto& op : c.of_kind("text")) sizes.push_back(op.font.CapHeight());
        return sizes;
    };
    for (const double s : {10.0, 20.0, 1.0, 10.0}) {
        scale = s;
        const std::vector<double> expected = fonts(false);
        EXPECT_EQ(fonts(true), expected) << "scale " << s;
        EXPECT_GE(expected.size(), 5u);
    }
}

TEST_F(VisibleDraw, BoxesStayWithTheirEntitiesThroughMergeAndTakeLast) {
    DXF_Object target("preview");
    target.layer("0").entity_list("Block_");
    DXF_Object other("new");
    Entity_List& other_blocks = other.layer("0").entity_list("Block_");
    other_blocks.add(kolizja());
    for (const double x : {1.0, 2.0, 3.0})
        other.layer("ter").add_entity(std::make_unique<Line_>(point3{x, 0, 0}, point3{x, x, 0}, 1));
    // An insert filed before it knows its blocks has no box yet.
    auto unbound =
        std::make_unique<Insert_>(point3_unit_z, point3{50, 50, 0}, point3{2, 2, 2}, 0, 3, no_attributes(), "KOLIZJA");
    other.layer("sym").entity_list("Insert_").add(std::move(unbound));
    EXPECT_TRUE(same_box(other.find_layer("sym")->find_entity_list("Insert_")->box(0), world_box_unbounded));

    target.merge(other);
    const Entity_List& lines = *target.find_layer("ter")->find_entity_list("Line_");
    ASSERT_EQ(lines.count(), 3);
    for (int i = 0; i < 3; ++i) {
        const double x = 3 - i;  // merged last first
        EXPECT_TRUE(same_box(lines.box(i), {x, 0, x, x})) << i << " " << box_text(lines.box(i));
    }
    const Entity_List& inserts = *target.find_layer("sym")->find_entity_list("Insert_");
    EXPECT_TRUE(same_box(inserts.box(0), {48, 48, 52, 52})) << "boxed once bound: " << box_text(inserts.box(0));

    Entity_List& list = *target.find_layer("ter")->find_entity_list("Line_");
    const std::unique_ptr<DXF_Entity> last = list.take_last();
    list.add(std::make_unique<Line_>(point3{7, 7, 0}, point3{8, 9, 0}, 1));
    EXPECT_TRUE(same_box(list.box(2), {7, 7, 8, 9}));
    EXPECT_TRUE(same_box(list.box(1), {2, 0, 2, 2}));

    // Changed afterwards: boxed again on request.
    list.entity(2).translate({1, 1, 0});
    list.refresh_box(2);
    EXPECT_TRUE(same_box(list.box(2), {8, 8, 9, 10}));
}

TEST_F(VisibleDraw, ADrawingReadFromAFileHasItsBoxes) {
    const std::string text = obiekty("kolizja");
    const auto d = read_dxf(dxf_text({"0", "SECTION", "2", "BLOCKS"}) + text + "\r\n" +
                            dxf_text({"0",  "ENDSEC",  "0",  "SECTION", "2",  "ENTITIES", "0",  "INSERT", "8",  "s",
                                      "2",  "KOLIZJA", "10", "100",     "20", "200",      "41", "3",      "42", "3",
                                      "43", "3",       "0",  "TEXT",    "8",  "s",        "10", "5",      "20", "6",
                                      "40", "0.5",     "1",  "abc",     "0",  "ENDSEC",   "0",  "EOF"}));
    EXPECT_TRUE(ui().boxes.empty());
    const DXF_Layer& s = *d->find_layer("s");
    EXPECT_TRUE(same_box(s.find_entity_list("Insert_")->box(0), {97, 197, 103, 203}))
        << box_text(s.find_entity_list("Insert_")->box(0));
    EXPECT_TRUE(same_box(s.find_entity_list("Text_")->box(0), {-3, -2, 13, 14}));
}

// A line that counts how often it is drawn or only hands its state on.
class CountedLine : public Line_ {
public:
    using Line_::Line_;
    static inline int visits = 0;
    void draw(TCanvas& canvas, const matrix4* t, dxf_projection projection, const void* owner) const override {
        ++visits;
        Line_::draw(canvas, t, projection, owner);
    }
    void apply_draw_state(TCanvas& canvas, dxf_projection projection, const void* owner) const override {
        ++visits;
        Line_::apply_draw_state(canvas, projection, owner);
    }
};

// Random layers of every kind of entity that hands state on: lines and
// arcs of the five line types, of no known type and of several widths,
// texts of heights that project to no pixel, to a few and to a negative
// number of pixels, of unknown justifications, inserts with visible and
// hidden attributes of blocks that hold texts, lines and inserts of other
// blocks, one of them nested too deep to be told (it applies its own
// state), polylines, circles and points.
class IndexedDraw : public VisibleDraw {
protected:
    IndexedDraw() {
        auto inner = std::make_unique<Block_>("INNER", point3_origin);
        inner->add(std::make_unique<Text_>(point3_unit_z, point3{0, 0, 0}, point3_origin, "in", 0.7, 1, 0, 2, 30));
        auto dotted = std::make_unique<Line_>(point3{0, 0, 0}, point3{1, 0, 0}, 0);
        dotted->set_line_type_name("DOT");
        dotted->line_width = 3;
        inner->add(std::move(dotted));
        blocks.add(std::move(inner));
        auto outer = std::make_unique<Block_>("OUTER", point3_origin);
        outer->add(std::make_unique<Circle_>(point3_unit_z, point3_origin, 1, 0));
        auto nested = std::make_unique<Insert_>(point3_unit_z, point3{1, 1, 0}, point3{1, 1, 1}, 0, 0,
                                                std::vector<std::unique_ptr<Attrib_>>{}, "INNER");
        outer->add(std::move(nested));
        outer->add(std::make_unique<Text_>(point3_unit_z, point3{0, 2, 0}, point3_origin, "out", 2, 1, 0, 7, 0));
        blocks.add(std::move(outer));
        // A block of 300 short lines: too many to tell, it applies its own state.
        auto many = std::make_unique<Block_>("MANY", point3_origin);
        for (int k = 0; k < 300; ++k) {
            auto l = std::make_unique<Line_>(point3{0, k * 0.01, 0}, point3{0.5, k * 0.01, 0}, 0);
            l->set_line_type_name(k == 299 ? "DASHDOT" : "");
            many->add(std::move(l));
        }
        many->add(std::make_unique<Text_>(point3_unit_z, point3_origin, point3_origin, "m", 1.5, 1, 0, 1, 0));
        blocks.add(std::move(many));
        for (const char* name : {"INNER", "OUTER", "MANY"})
            const_cast<Block_*>(blocks.find_block(name))->bind_block_list(&blocks);
    }

    static const char* line_type(uint64_t r) {
        static const char* const types[] = {"CONTINUOUS", "DASH", "DOT", "DASHDOT", "DASHDOTDOT", "", "ZIGZAG"};
        return types[r % 7];
    }

    // A layer of `count` entities of each kind over 0..100 x 0..100.
    void fill(DXF_Layer& layer, int count, uint64_t seed) {
        xorshift64 rnd{seed};
        auto coordinate = [&rnd] { return static_cast<double>(rnd() % 10000) / 100.0; };
        for (int k = 0; k < count; ++k) {
            const double x = coordinate(), y = coordinate();
            const double dx = static_cast<double>(rnd() % 600) / 100.0 - 3,
                         dy = static_cast<double>(rnd() % 600) / 100.0 - 3;
            auto line =
                std::make_unique<Line_>(point3{x, y, 0}, point3{x + dx, y + dy, 0}, static_cast<int>(1 + rnd() % 9));
            line->set_line_type_name(line_type(rnd()));
            line->line_width = static_cast<int32_t>(rnd() % 4);
            layer.add_entity(std::move(line));
            auto arc = std::make_unique<Arc_>(point3_unit_z, point3{y, x, 0},
                                              0.2 + static_cast<double>(rnd() % 300) / 100.0,
                                              static_cast<double>(rnd() % 360), static_cast<double>(rnd() % 360),
                                              static_cast<int>(1 + rnd() % 9));
            arc->set_line_type_name(line_type(rnd()));
            arc->line_width = static_cast<int32_t>(rnd() % 3);
            layer.add_entity(std::move(arc));
            static const double heights[] = {0.01, 0.05, 0.3, 1, 2.5, -0.8, 4};
            const int justification = static_cast<int>(rnd() % 5);  // 3 and 4 keep the alignment
            layer.add_entity(std::make_unique<Text_>(point3_unit_z, point3{x, y, 0}, point3_origin,
                                                     "t" + std::to_string(k), heights[rnd() % 7], 1,
                                                     static_cast<int>(1 + rnd() % 9), justification,
                                                     static_cast<int>(rnd() % 360)));
            std::vector<std::unique_ptr<Attrib_>> attributes;
            if (rnd() % 2)
                attributes.push_back(std::make_unique<Attrib_>(point3_unit_z, point3{x, y, 0}, point3_origin, "NR",
                                                               "a" + std::to_string(k), static_cast<int>(rnd() % 2),
                                                               static_cast<int>(rnd() % 4), heights[rnd() % 7], 0));
            static const char* const kinds[] = {"KOLIZJA", "INNER", "OUTER", "MANY"};
            const char* block = kinds[rnd() % 4];
            const double scale = 0.2 + static_cast<double>(rnd() % 300) / 100.0;
            layer.add_entity(insert({y, x, 0}, scale, static_cast<double>(rnd() % 360), static_cast<int>(1 + rnd() % 9),
                                    std::move(attributes), block));
            layer.add_entity(
                std::make_unique<Polyline_>(std::vector<point3>{{x, y, 0}, {x + dx, y, 0}, {x + dx, y + dy, 0}},
                                            static_cast<int>(1 + rnd() % 9), rnd() % 2 == 0));
            layer.add_entity(std::make_unique<Circle_>(point3_unit_z, point3{x, y, 0}, 0.5,
                                                       static_cast<int>(1 + rnd() % 9)));
            layer.add_entity(std::make_unique<Point_>(point3_unit_z, point3{y, y, 0}, static_cast<int>(1 + rnd() % 9)));
        }
    }

    // Every list of the layers drawn in turn on one canvas, through the
    // index or not, within `visible` at `scale` pixels a unit.
    static RecordingCanvas drawn(const std::vector<DXF_Layer*>& layers, double scale, const world_box& visible,
                                 bool indexed) {
        Entity_List::use_index(indexed);
        RecordingCanvas c;
        c.Pen.Width = 2;  // the caller's width, which mode 1 keeps
        for (const DXF_Layer* layer : layers)
            for (const auto& list : layer->entity_lists()) list->draw(c, nullptr, project_scaled, &scale, &visible);
        Entity_List::use_index(true);
        return c;
    }

    // Rows and columns of 100 lines of class L, each 5 long and 10 apart.
    template <class L>
    static void grid_of_lines(DXF_Layer& layer) {
        for (int row = 0; row < 100; ++row)
            for (int col = 0; col < 100; ++col)
                layer.add_entity(std::make_unique<L>(point3{col * 10.0, row * 10.0, 0},
                                                     point3{col * 10.0 + 5, row * 10.0, 0}, 1));
    }

    static void expect_same(const RecordingCanvas& full, const RecordingCanvas& indexed, const std::string& what) {
        ASSERT_EQ(indexed.ops.size(), full.ops.size()) << what;
        for (std::size_t i = 0; i < full.ops.size(); ++i) {
            const RecordingCanvas::Op& a = full.ops[i];
            const RecordingCanvas::Op& b = indexed.ops[i];
            ASSERT_EQ(b.describe(), a.describe()) << what << " op " << i;
            ASSERT_EQ(b.pen, a.pen) << what << " " << a.describe();
            // The font draws only texts.
            if (a.kind == "text") {
                ASSERT_TRUE(b.font == a.font) << what << " " << a.describe();
            }
            ASSERT_EQ(b.flags, a.flags) << what << " " << a.describe();
        }
        // The state the lists hand on.
        EXPECT_EQ(indexed.Pen, full.Pen) << what;
        EXPECT_TRUE(indexed.Font == full.Font) << what;
        EXPECT_EQ(indexed.TextAlign(), full.TextAlign()) << what;
    }
};

// Whatever part of the drawing is in view, at whatever scale and in either
// line-width mode, the index draws exactly what walking every entity draws,
// with the same pens and fonts, and hands the same state on.
TEST_F(IndexedDraw, TheIndexDrawsWhatTheWholeWalkDraws) {
    DXF_Layer a("A"), b("B");
    a.colour_index = 1;
    b.colour_index = 256;
    fill(a, 100, 0x9E3779B97F4A7C15u);
    fill(b, 100, 0x243F6A8885A308D3u);
    const std::vector<DXF_Layer*> layers{&a, &b};
    const world_box views[] = {{10, 10, 12, 11},   {40, 40, 60, 60},     {0, 0, 100, 100},   {-5, 30, 20, 90},
                               {95, 95, 200, 200}, {-50, -50, -40, -40}, {50, 0, 50.5, 100}, {0, 42, 100, 47}};
    for (const int mode : {0, 1}) {
        drawing_pen_width_mode = mode;
        for (const double scale : {0.3, 2.0, 10.0, 40.0})
            for (const world_box& v : views) {
                const std::string what =
                    "mode " + std::to_string(mode) + " scale " + FloatToStr(scale) + " view " + box_text(v);
                expect_same(drawn(layers, scale, v, false), drawn(layers, scale, v, true), what);
                if (HasFatalFailure()) return;
            }
    }
    drawing_pen_width_mode = 0;
}

// Texts in long runs of one height (as a drawing's labels come), some
// runs too small for the view, some with a text that keeps the alignment,
// among lines: the state the skipped runs hand on is what the walk leaves.
TEST_F(IndexedDraw, RunsOfTextsOfOneHeightHandOnWhatTheWalkLeaves) {
    DXF_Layer layer("R");
    xorshift64 rnd{0x5851F42D4C957F2Du};
    auto coordinate = [&rnd] { return static_cast<double>(rnd() % 10000) / 100.0; };
    static const double heights[] = {0.05, 2.5, 0.3, 1, -0.8};
    for (int k = 0; k < 1500; ++k) {
        const double run_height = heights[(k / 150) % 5];
        const double x = coordinate(), y = coordinate();
        // Every seventh run has a text of justification 3 (keeps the alignment).
        const int justification = (k / 150) % 7 == 3 && k % 41 == 0 ? 3 : static_cast<int>(rnd() % 3);
        layer.add_entity(std::make_unique<Text_>(point3_unit_z, point3{x, y, 0}, point3_origin, "r" + std::to_string(k),
                                                 run_height, 0.5 + (k % 3) * 0.25, static_cast<int>(1 + rnd() % 9),
                                                 justification, static_cast<int>(rnd() % 360)));
        if (k % 3 == 0)
            layer.add_entity(std::make_unique<Line_>(point3{x, y, 0}, point3{x + 1, y + 2, 0},
                                                     static_cast<int>(1 + rnd() % 9)));
    }
    const std::vector<DXF_Layer*> layers{&layer};
    const world_box views[] = {{10, 10, 12, 11}, {40, 40, 60, 60}, {0, 42, 100, 47}, {95, 95, 200, 200}};
    for (const double scale : {0.3, 2.0, 10.0, 40.0})
        for (const world_box& v : views) {
            expect_same(drawn(layers, scale, v, false), drawn(layers, scale, v, true),
                        "scale " + FloatToStr(scale) + " view " + box_text(v));
            if (HasFatalFailure()) return;
        }
}

// Lists made in runs on several threads (their boxes, traces and index:
// here five runs of 20 entities) draw exactly what the same lists made in
// one run draw, through the index and walked whole, with the same pens and
// fonts, and hand the same state on.
TEST_F(IndexedDraw, ListsMadeInRunsDrawWhatListsMadeAtOnceDraw) {
    DXF_Layer once("A"), in_runs("A");
    fill(once, 100, 0x2545F4914F6CDD1Du);
    fill(in_runs, 100, 0x2545F4914F6CDD1Du);
    // And a row of 300 short lines after the 100 of each layer's list of
    // lines, of which only every 23rd sets the pen's style: the third run
    // (lines 160 to 239 of the list: 60 to 139 of the row) begins with
    // lines that take the style set in the run before, by line 46 of the
    // row ("DOT").
    for (DXF_Layer* layer : {&once, &in_runs})
        for (int k = 0; k < 300; ++k) {
            const double x = k * 0.3;  // line k from x to x + 0.2
            auto line = std::make_unique<Line_>(point3{x, 50, 0}, point3{x + 0.2, 50, 0}, 1);
            line->set_line_type_name(k % 23 == 0 ? line_type(static_cast<uint64_t>(k / 23)) : "");
            layer->add_entity(std::move(line));
        }
    Entity_List::run_sizes(1000000, 1);
    for (const auto& list : once.entity_lists()) list->prepare_index();
    Entity_List::run_sizes(7, 5);
    for (const auto& list : in_runs.entity_lists()) list->prepare_index();
    Entity_List::run_sizes(0, 0);
    // The last view holds lines 60 to 62 of the row (x from 18 to 18.8).
    const world_box views[] = {{10, 10, 12, 11}, {0, 0, 100, 100}, {0, 42, 100, 47}, {17.95, 49, 18.75, 51}};
    for (const int mode : {0, 1}) {
        drawing_pen_width_mode = mode;
        for (const double scale : {0.3, 10.0})
            for (const world_box& v : views)
                for (const bool indexed : {false, true}) {
                    const std::string what = "mode " + std::to_string(mode) + " scale " + FloatToStr(scale) + " view " +
                                             box_text(v) + (indexed ? " indexed" : " walked");
                    expect_same(drawn({&once}, scale, v, indexed), drawn({&in_runs}, scale, v, indexed), what);
                    if (HasFatalFailure()) return;
                }
    }
    drawing_pen_width_mode = 0;
}

// A line that counts how often its drawing's state is traced, which only
// the index reads.
class TracedLine : public Line_ {
public:
    using Line_::Line_;
    static inline int traces = 0;
    void trace_draw_state(draw_trace& trace) const override {
        ++traces;
        Line_::trace_draw_state(trace);
    }
};

// A view over most of a list (the fitted view of a sheet) draws it whole
// without building its index; the first view of a part builds it, once.
TEST_F(IndexedDraw, AViewOverMostOfAListWalksItWithoutBuildingTheIndex) {
    DXF_Layer layer("L");
    grid_of_lines<TracedLine>(layer);
    const Entity_List& lines = *layer.find_entity_list("Line_");
    double scale = 1;
    TracedLine::traces = 0;
    const world_box whole{-10, -10, 1000, 1000};
    RecordingCanvas all;
    lines.draw(all, nullptr, project_scaled, &scale, &whole);
    EXPECT_EQ(all.of_kind("line").size(), 10000u);
    EXPECT_EQ(TracedLine::traces, 0) << "no index for the whole";

    const world_box part{100, 100, 119, 110};  // two lines of two rows
    for (int drawing = 0; drawing < 2; ++drawing) {
        RecordingCanvas c;
        lines.draw(c, nullptr, project_scaled, &scale, &part);
        EXPECT_EQ(c.of_kind("line").size(), 4u);
        EXPECT_EQ(TracedLine::traces, 10000) << "each line traced once, for the index";
    }
}

// A band of a picture over most of a list (the fitted view painted in
// bands) walks the list without building its index and draws what the walk
// draws there; a band of a view of a part builds it, and once it is built
// a band of the whole picture goes through it, drawing the same.
TEST_F(IndexedDraw, ABandOfAPictureOverMostOfAListBuildsNoIndex) {
    DXF_Layer layer("L");
    grid_of_lines<TracedLine>(layer);
    const Entity_List& lines = *layer.find_entity_list("Line_");
    double scale = 1;
    TracedLine::traces = 0;
    const world_box whole{-10, -10, 1000, 1000};
    // Rows 20 to 39 (y 200 to 390): a fifth of the grid.
    const world_box band{-10, 195, 1000, 395};
    RecordingCanvas banded;
    lines.draw(banded, nullptr, project_scaled, &scale, &band, &whole);
    EXPECT_EQ(banded.of_kind("line").size(), 2000u) << "20 rows of 100 lines";
    EXPECT_EQ(TracedLine::traces, 0);
    EXPECT_FALSE(lines.indexed());
    Entity_List::use_index(false);
    RecordingCanvas walked;
    lines.draw(walked, nullptr, project_scaled, &scale, &band);
    Entity_List::use_index(true);
    expect_same(walked, banded, "a band of the whole, no index");
    if (HasFatalFailure()) return;

    // The lower half of a view of 20 by 20 units.
    const world_box part{100, 100, 119, 120}, part_band{100, 100, 119, 110};
    RecordingCanvas of_part;
    lines.draw(of_part, nullptr, project_scaled, &scale, &part_band, &part);
    EXPECT_EQ(of_part.of_kind("line").size(), 4u);
    EXPECT_TRUE(lines.indexed());
    EXPECT_EQ(TracedLine::traces, 10000);

    RecordingCanvas through_index;
    lines.draw(through_index, nullptr, project_scaled, &scale, &band, &whole);
    expect_same(walked, through_index, "a band of the whole, through the index");
    EXPECT_EQ(TracedLine::traces, 10000) << "built once";
}

// The index visits what reaches into the view, not every entity; a list
// changed afterwards is indexed afresh.
TEST_F(IndexedDraw, ARepaintVisitsWhatTheViewShows) {
    DXF_Layer layer("L");
    grid_of_lines<CountedLine>(layer);
    const Entity_List& lines = *layer.find_entity_list("Line_");
    lines.prepare_index();
    double scale = 1;
    const world_box view{100, 100, 119, 110};  // two lines of two rows
    RecordingCanvas c;
    CountedLine::visits = 0;
    lines.draw(c, nullptr, project_scaled, &scale, &view);
    EXPECT_EQ(c.of_kind("line").size(), 4u);
    EXPECT_EQ(CountedLine::visits, 5) << "the four, and the last line for the state it leaves";

    Entity_List::use_index(false);
    CountedLine::visits = 0;
    lines.draw(c, nullptr, project_scaled, &scale, &view);
    Entity_List::use_index(true);
    EXPECT_EQ(CountedLine::visits, 10000);

    layer.add_entity(std::make_unique<CountedLine>(point3{110, 105, 0}, point3{111, 105, 0}, 1));
    CountedLine::visits = 0;
    RecordingCanvas after;
    lines.draw(after, nullptr, project_scaled, &scale, &view);
    EXPECT_EQ(after.of_kind("line").size(), 5u) << "the line added is found";
    EXPECT_EQ(CountedLine::visits, 5);
}

// A list of lines, texts, circles, arcs or points drawn whole in bands (a
// sheet's fitted view) tells each entity's box as it comes to it and holds
// none; it draws exactly what the same list with its boxes held draws, band
// by band, and hands the same state on. Asked for a box, or building its
// index for a part of the view, it holds them: the same boxes. By hand: the
// line from (1, 2) to (5, 0) is boxed by x 1 to 5, y 0 to 2; the text "ab"
// 1 high at (10, 5) by its point grown by 4 x 1 x (2 + 1) = 12 each way:
// x -2 to 22, y -7 to 17.
TEST_F(IndexedDraw, ListsOfLinesAndTextsDrawnWholeHoldNoBoxesAndDrawTheSame) {
    DXF_Layer told("told"), held("held");
    fill(told, 150, 77);
    fill(held, 150, 77);
    for (const auto& list : held.entity_lists())
        if (list->count() > 0) list->box(0);
    // The picture holds every box, the texts' reach too, as a fitted view
    // does: a text reaches at most 4 x 4 x (4 + 1) = 80 from its point, an
    // insert's text 4 x 2 x (3 + 1) x 3.19 = 102.1 from its block's place.
    const double scale = 6;
    const world_box whole{-1000, -1000, 1100, 1100};
    const double band_edges[] = {-1000, 20, 50, 80, 1100};
    for (int band = 0; band < 4; ++band) {
        const world_box part{-1000, band_edges[band], 1100, band_edges[band + 1]};
        RecordingCanvas a, b;
        for (const auto& list : told.entity_lists()) list->draw(a, nullptr, project_scaled, &scale, &part, &whole);
        for (const auto& list : held.entity_lists()) list->draw(b, nullptr, project_scaled, &scale, &part, &whole);
        expect_same(b, a, "band " + std::to_string(band));
        if (HasFatalFailure()) return;
    }
    for (const auto& list : told.entity_lists()) {
        const bool told_list = list->name == "Line_" || list->name == "Text_" || list->name == "Circle_" ||
                               list->name == "Arc_" || list->name == "Point_";
        EXPECT_EQ(list->boxes_held(), !told_list) << list->name;
        EXPECT_FALSE(list->indexed()) << list->name;
    }

    // A part of the view builds the index of the lines, holding their boxes.
    Entity_List& lines = *told.find_entity_list("Line_");
    const world_box small{40, 40, 50, 50};
    RecordingCanvas through_index, walked;
    lines.draw(through_index, nullptr, project_scaled, &scale, &small, &small);
    EXPECT_TRUE(lines.indexed());
    EXPECT_TRUE(lines.boxes_held());
    Entity_List::use_index(false);
    held.find_entity_list("Line_")->draw(walked, nullptr, project_scaled, &scale, &small);
    Entity_List::use_index(true);
    expect_same(walked, through_index, "the lines' index");
    const Entity_List& held_lines = *held.find_entity_list("Line_");
    for (int i = 0; i < lines.count(); ++i) {
        const world_box p = lines.box(i), q = held_lines.box(i);
        ASSERT_TRUE(p.xmin == q.xmin && p.ymin == q.ymin && p.xmax == q.xmax && p.ymax == q.ymax) << i;
    }

    DXF_Layer small_layer("s");
    small_layer.add_entity(std::make_unique<Line_>(point3{1, 2, 0}, point3{5, 0, 0}, 1));
    small_layer.add_entity(std::make_unique<Text_>(point3_unit_z, point3{10, 5, 0}, point3_origin, "ab", 1, 1, 1, 0,
                                                   0));
    const Entity_List& one_line = *small_layer.find_entity_list("Line_");
    const Entity_List& one_text = *small_layer.find_entity_list("Text_");
    one_line.prepare_boxes();
    EXPECT_FALSE(one_line.boxes_held());
    EXPECT_TRUE(same_box(one_line.box(0), {1, 0, 5, 2})) << box_text(one_line.box(0));
    EXPECT_TRUE(one_line.boxes_held());
    EXPECT_TRUE(same_box(one_text.box(0), {-2, -7, 22, 17})) << box_text(one_text.box(0));
}

}  // namespace
