// The cross-section and sump sheet drawn from a section described by hand
// (the layer and pipe lists and the values the set-up hands over): the
// walls, the dimension chain, the layer lines and labels, the terrain lines
// with the embankment, the pipes with their texts, the width dimension and
// the title block, read back from the written groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "drawing/dxf_sections.h"
#include "drawing/dxf_test_support.h"
#include "drawing/sheet_entities.h"
#include "files/title_block.h"
#include "model/messages.h"
#include "model/pipe_series.h"
#include "model/terrain.h"
#include "platform/comctrls.h"
#include "platform/cp1250.h"
#include "support/sump_edits.h"

namespace sectiondraw_test {

using sheet_test::ends;
using sheet_test::ends_of;
using sheet_test::entities_of;
using sheet_test::entity;
using sheet_test::of;

// The layout of every test: unit "dm" (U = 10 drawing units a metre),
// vertical factor Fy = 50, the profile drawn at f = 40 units a metre; the
// section's axis at xc = -7 U = -70, its base line at y0 = 200. Profile P1
// has nodes at 0, 10 and 20 m; the section is taken 2 m after node W2
// (index 1), whose trench is 1.2 m wide at the top (first width) and
// 0.8 m at the bottom (second), 2.0 m deep. Element k draws on layer
// "E<k>" in colour 20 + k (sheet_test::SheetTest). The label style "t_opi"
// is 0.19 m high with an offset of 0.04 m.
class SectionDrawing : public sheet_test::SheetTest {
protected:
    SectionDrawing() {
        Form1->tb_PreviewProfile->SetDown(false);
        Form1->tb_PreviewScheme->SetDown(false);
        Form1->tb_PreviewSump->SetDown(false);
        Form1->tb_PreviewCrossSection->SetDown(true);
        writer.choose();
        Form1->tb_bezmetryki->SetDown(true);
        topcje->e_PipeDescription->SetText("");
        drawing_state& d = drawing();
        d.unit_factor = 100;
        d.units_per_metre = 10;
        d.y_factor = 50;
        settings_state& s = settings();
        s.embankment_slope_on = true;
        s.embankment_slope = 1.5;
        s.embankment_width_addition = 0.5;
        p = profile({0, 10, 20}, {97.2, 97.0, 96.8}, 200, 40, 95);
        model().current_profile = p;
        d.drawn_profile = p;
        nodes()[1].szer = value_pair(1.2, 0.8);
        section_values& v = writer.section;
        v.built = true;
        v.xc = -70;
        v.xt = -40;
        v.y0 = 200;
        v.node = 1;
        v.start_node = 1;
        v.sump = -1;
        v.depth = 2.0;
        v.terrain = 99;
        v.design_terrain = 100;
        v.bottom = 97;
        v.distance = 2;
        v.chainage = 12;
    }

    node_list& nodes() { return model().profiles[p].nodes; }
    section_values& v() { return writer.section; }

    // The chords of a ring on a layer: the lines with both ends on the
    // ellipse of half-axes rx and ry about (cx, cy).
    static std::size_t chords_on(const std::vector<entity>& all, const std::string& layer, double cx, double cy,
                                 double rx, double ry) {
        auto on = [&](double x, double y) {
            const double a = (x - cx) / rx;
            const double b = (y - cy) / ry;
            return std::fabs(a * a + b * b - 1) < 1e-4;
        };
        std::size_t n = 0;
        for (const entity& l : of(all, "LINE", layer))
            if (on(l.x(), l.y()) && on(l.x(11), l.y(11))) ++n;
        return n;
    }

    void layer(const std::string& label, double thickness, double bottom, uint8_t element, bool labelled = true,
               bool ground = false) {
        dim e;
        e.label = label;
        e.thickness = thickness;
        e.bottom = bottom;
        e.element = element;
        e.labelled = labelled ? 1 : 0;
        e.ground = ground ? 1 : 0;
        v().layers.push_back(e);
    }

    void pipe(const std::string& label, double y, double diameter, double outer = 0) {
        dim e;
        e.label = label;
        e.thickness = y;
        e.offset = diameter;
        e.outer = outer;
        e.element = 1;
        v().pipes.push_back(e);
    }

    // A trench of three layers reaching the depth T = 2.0 at 2.0 m and a
    // layer above it: base line y 200, tops at 225, 300 and 320.
    void three_layers() {
        layer("podsypka", 0.5, 96.5, 2);
        layer("obsypka", 1.5, 97.0, 1);
        layer("grunt rodzimy", 0.4, 98.5, 0);
    }

    // The three layers afresh over a trench of the width pair.
    void three_layers_of_widths(double first, double second) {
        writer.out().clear();
        v().layers.clear();
        nodes()[1].szer = value_pair(first, second);
        three_layers();
    }

    std::vector<entity> drawn() {
        writer.finish_cross_section();
        return entities_of(writer);
    }

    // The lines of a layer lying within `tolerance` of the horizontal.
    static std::vector<entity> horizontal(const std::vector<entity>& lines, bool wanted = true) {
        std::vector<entity> r;
        for (const entity& l : lines)
            if ((std::fabs(l.y(10) - l.y(11)) < 1e-9) == wanted) r.push_back(l);
        return r;
    }

    static std::vector<std::string> texts(const std::vector<entity>& all) {
        std::vector<std::string> r;
        for (const entity& t : of(all, "TEXT")) r.push_back(t.value(1));
        return r;
    }

    // Two title boxes: the left-most at 40 px, the top-most at 25 px, the
    // right-most ending at 290 px: W = 250 px, 10 m of the layout (100
    // units). The frames' left-most and top-most edges are the corner.
    static void title_boxes() {
        Form1->make_text_box(1, 40, 50, 250, 75);
        Form1->make_text_box(2, 100, 25, 100, 25)->Lines().Add("Rysunek nr 1");
    }

    static void expect_corner(const std::vector<entity>& frame, double x, double y) {
        ASSERT_FALSE(frame.empty());
        double left = 1e9;
        double top = -1e9;
        for (const entity& l : frame) {
            left = std::min({left, l.x(10), l.x(11)});
            top = std::max({top, l.y(10), l.y(11)});
        }
        EXPECT_NEAR(left, x, 1e-9);
        EXPECT_NEAR(top, y, 1e-9);
    }

    uint16_t p = 0;
};

// The walls start 0.8 m apart at the base line (x -70 -+ 0.4 x 40) and are
// 1.2 m apart once the layers reach T = 2.0 (at y 300); above T they go on
// widening at the same rate (off = 0.2 x 2.4 / 2 = 0.24 at y 320). Each
// labelled layer's boundary line spans the walls at its bottom.
TEST_F(SectionDrawing, WallsWidenFromTheSecondToTheFirstWidthOverTheDepth) {
    three_layers();
    const auto all = drawn();
    // Layer 0, element 2: off 0 at the bottom, 0.2 x 0.5 / 2 = 0.05 at the
    // top, so the half-width grows from 0.4 to 0.45 m: 16 to 18 units.
    EXPECT_EQ(ends_of(of(all, "LINE", "E2")),
              (std::vector<std::string>{"(-86, 200)-(-88, 225)", "(-54, 200)-(-52, 225)", "(-54, 200)-(-86, 200)"}));
    // Layer 1, element 1: 0.45 to 0.6 m (24 units) at y 300 = 200 + 2.0 x 50.
    EXPECT_EQ(ends_of(of(all, "LINE", "E1")),
              (std::vector<std::string>{"(-88, 225)-(-94, 300)", "(-52, 225)-(-46, 300)", "(-52, 225)-(-88, 225)"}));
    // Layer 2, element 0: 0.6 to 0.64 m (25.6 units).
    EXPECT_EQ(ends_of(of(all, "LINE", "E0")),
              (std::vector<std::string>{"(-94, 300)-(-95.6, 320)", "(-46, 300)-(-44.4, 320)",
                                        "(-46, 300)-(-94, 300)"}));
    // The shifts at each layer's bottom stay in the list.
    ASSERT_EQ(v().layers.size(), 3u);
    EXPECT_DOUBLE_EQ(v().layers[0].offset, 0);
    EXPECT_DOUBLE_EQ(v().layers[1].offset, 0.05);
    EXPECT_DOUBLE_EQ(v().layers[2].offset, 0.2);
}

// Whichever of the pair is larger, the trench is the second width wide at
// the base line and the first at the depth T.
TEST_F(SectionDrawing, WallsFollowTheWidthPairEitherWay) {
    const struct {
        double first, second;
        const char* bottom_left;  // the left wall of the first layer
        const char* top_left;     // the left wall of the second layer, ending at T
    } cases[] = {
        {1.2, 0.8, "(-86, 200)-(-88, 225)", "(-88, 225)-(-94, 300)"},
        {0.8, 1.2, "(-94, 200)-(-92, 225)", "(-92, 225)-(-86, 300)"},
        {1.0, 1.0, "(-90, 200)-(-90, 225)", "(-90, 225)-(-90, 300)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "/" + std::to_string(c.second));
        three_layers_of_widths(c.first, c.second);
        const auto all = drawn();
        const auto first = of(all, "LINE", "E2");
        const auto second = of(all, "LINE", "E1");
        ASSERT_EQ(first.size(), 3u);
        ASSERT_EQ(second.size(), 3u);
        EXPECT_EQ(ends(first[0]), c.bottom_left);
        EXPECT_EQ(ends(second[0]), c.top_left);
    }
}

// A node without a trench width (both widths 0) has no trench to draw: no
// walls, no layer lines of no length and no width dimension; the chain of
// thicknesses, the labels and the terrain line (0.5 m of the layout each
// side of the axis) stay. One width of the pair is enough for walls, and
// the width dimension measures the second (at the base line).
TEST_F(SectionDrawing, ANodeWithoutATrenchWidthDrawsNoTrench) {
    const struct {
        double first, second;
        std::size_t walls;
    } cases[] = {{0, 0, 0}, {0.8, 0, 6}, {0, 0.8, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "/" + std::to_string(c.second));
        three_layers_of_widths(c.first, c.second);
        layer("teren istniejacy", 0, 99.0, 0, true, true);
        const auto all = drawn();
        std::size_t walls = 0;
        for (const char* element : {"E0", "E1", "E2"}) {
            const auto lines = of(all, "LINE", element);
            walls += horizontal(lines, false).size();
            for (const entity& l : lines)
                EXPECT_FALSE(l.x(10) == l.x(11) && l.y(10) == l.y(11)) << "a line of no length: " << ends(l);
        }
        EXPECT_EQ(walls, c.walls);
        // The chain's column, the labels and the terrain line.
        std::size_t column = 0;
        for (const entity& l : horizontal(of(all, "LINE", "E7"), false)) column += l.x(10) == l.x(11) ? 1 : 0;
        EXPECT_GE(column, 3u);
        const std::vector<std::string> shown = texts(all);
        for (const char* label : {"podsypka", "obsypka", "grunt rodzimy", "teren istniejacy", "99,00 m n.p.m."})
            EXPECT_EQ(std::count(shown.begin(), shown.end(), label), 1) << label;
        // The width dimension stands 0.8 m below the base line (y 192).
        std::size_t below = 0;
        for (const entity& l : of(all, "LINE", "E7")) below += std::max(l.y(10), l.y(11)) < 195 ? 1 : 0;
        EXPECT_EQ(below > 0, c.second > 0) << "the width at the base line";
        if (c.walls == 0) {
            EXPECT_EQ(ends_of(horizontal(of(all, "LINE", "E0"))), (std::vector<std::string>{"(-65, 325)-(-75, 325)"}));
        }
    }
}

// The thickness dimensions stand 1.5 m right of the widest trench (x -70 +
// 0.6 x 40 + 15 = -31) and form one chain: a start tick only at the base
// line, an end tick at each layer's top. A terrain line (no thickness)
// and a negative thickness add no dimension.
TEST_F(SectionDrawing, DimensionChainHasOneStartTick) {
    three_layers();
    layer("", -0.1, 99.0, 0, false);
    layer("teren", 0, 99.0, 0, true, true);
    const auto koment = of(drawn(), "LINE", "E7");
    // The ticks: 0.1 m (1 unit) each side of the column.
    std::vector<double> ticks;
    for (const entity& l : horizontal(koment))
        if (std::fabs(l.x(10) + 32) < 1e-9 && std::fabs(l.x(11) + 30) < 1e-9) ticks.push_back(l.y(10));
    EXPECT_EQ(ticks, (std::vector<double>{200, 225, 300, 320}));
    std::vector<std::string> column;
    for (const entity& l : horizontal(koment, false))
        if (std::fabs(l.x(10) + 31) < 1e-9 && std::fabs(l.x(11) + 31) < 1e-9) column.push_back(ends(l));
    EXPECT_EQ(column,
              (std::vector<std::string>{"(-31, 200)-(-31, 225)", "(-31, 225)-(-31, 300)", "(-31, 300)-(-31, 320)"}));
}

// Labels stand on leaders from 6 m left of the widest trench's edge (x -94
// - 60 = -154): a layer's leader at its middle ends 0.7 m inside the edge,
// a line's at its own ordinate 0.7 m short of it. The text starts (0.04 +
// 1.2 x 0.19) m right of the leader's start, 0.5 x 0.19 m above it.
TEST_F(SectionDrawing, LabelsOnLeadersAndLinesAtTheirOwnOrdinate) {
    // The filter bed's layers: foil and gravel from 96.55, geotextile at
    // 96.70, i.e. (96.70 - 96.55) x 50 = 7.5 units above the base line.
    layer("folia", 0, 96.55, 1);
    layer("zwir", 0.15, 96.55, 1);
    layer("geowloknina", 0, 96.70, 1);
    layer("", 0.3, 96.70, 0, false);
    const auto all = drawn();
    std::vector<std::string> leaders;
    for (const entity& l : of(all, "LINE", "E7"))
        if (std::fabs(l.x(10) + 154) < 1e-9) leaders.push_back(ends(l));
    EXPECT_EQ(leaders, (std::vector<std::string>{"(-154, 200)-(-101, 200)", "(-154, 203.75)-(-87, 203.75)",
                                                 "(-154, 207.5)-(-101, 207.5)"}));
    // The labels stand on their leaders' layer (the heading's place and
    // scale follow them; this section has no title).
    EXPECT_TRUE(of(all, "TEXT", "Metryka").empty());
    const auto labels = of(all, "TEXT", "E7");
    ASSERT_EQ(labels.size(), 5u);
    EXPECT_EQ(labels[1].value(1), "zwir");
    EXPECT_NEAR(labels[1].x(), -154 + 2.68, 1e-9);
    EXPECT_NEAR(labels[1].y(), 203.75 + 0.95, 1e-9);
    EXPECT_EQ(labels[1].value(50), "0");
    EXPECT_EQ(labels[1].value(72), "");  // left-justified
    EXPECT_NEAR(labels[1].number(40), 1.9, 1e-9);
    // The boundary lines: foil and geotextile at their own ordinates, the
    // geotextile's 0.15 m up the trench, where the walls have moved out by
    // 0.2 x 0.15 / 2 = 0.015 m (0.6 units); the unlabelled layer without
    // one.
    EXPECT_EQ(ends_of(horizontal(of(all, "LINE", "E1"))),
              (std::vector<std::string>{"(-54, 200)-(-86, 200)", "(-54, 200)-(-86, 200)",
                                        "(-53.4, 207.5)-(-86.6, 207.5)"}));
    EXPECT_TRUE(horizontal(of(all, "LINE", "E0")).empty());
}

// Terrain lines: the existing terrain 99.00 at y 300, the design terrain
// 100.00 at y 350, both at the depth T, where the walls stand 0.6 m from
// the axis (off 0.2). Normally a terrain line reaches 0.5 m of the layout
// beyond the walls: x -70 -+ (24 + 5). Where the design terrain stands
// above the existing one in a mark section away from the node, with the
// slope on, it spans the widest trench plus the addition 0.5 m on each
// side (-70 -+ (0.8 x 40 + 20)), and slopes run 1.5 x 1.0 m (60 units)
// outwards and (1.0 + 0.02) x 50 = 51 units down from the widest trench
// plus the addition: from x -114 on the left, -26 on the right.
TEST_F(SectionDrawing, EmbankmentSlopesWhereTheDesignTerrainStandsHigher) {
    const std::string normal = "(-41, 350)-(-99, 350)";
    const std::string wide = "(-18, 350)-(-122, 350)";
    const std::string left = "(-114, 350)-(-174, 299)";
    const std::string right = "(-26, 350)-(34, 299)";
    const struct {
        const char* what;
        double distance;
        bool drain;
        bool slope;
        bool mark_mode;
        double terrain;
        std::vector<std::string> expected;
    } cases[] = {
        {"at distance 2", 2, false, true, true, 99, {wide, left, right}},
        {"at distance 0", 0, false, true, true, 99, {normal}},
        {"in a drainage run", 2, true, true, true, 99, {wide, left}},
        {"slope off", 2, false, false, true, 99, {normal}},
        {"sump sheet", 2, false, true, false, 99, {normal}},
        {"existing terrain higher", 2, false, true, true, 100.5, {normal}},
        {"existing terrain missing", 2, false, true, true, no_ordinate, {normal}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writer.out().clear();
        v().layers.clear();
        layer("grunt rodzimy", 2.0, 97.0, 0);
        layer("teren istniejacy", 0, 99.0, 0, true, true);
        layer("teren projektowany", 0, 100.0, 8, true, true);
        v().distance = c.distance;
        v().drain = c.drain;
        v().terrain = c.terrain;
        settings().embankment_slope_on = c.slope;
        Form1->tb_PreviewCrossSection->SetDown(c.mark_mode);
        Form1->tb_PreviewSump->SetDown(!c.mark_mode);
        writer.choose();
        const auto all = drawn();
        EXPECT_EQ(ends_of(of(all, "LINE", "E8")), c.expected);
        EXPECT_EQ(ends_of(horizontal(of(all, "LINE", "E0"))),
                  (std::vector<std::string>{"(-54, 200)-(-86, 200)", "(-41, 300)-(-99, 300)"}));
    }
}

// Each terrain line carries a level mark on the axis with its ordinate
// and the terrain column's unit, above the line.
TEST_F(SectionDrawing, TerrainLinesCarryLevelMarks) {
    layer("grunt rodzimy", 2.0, 97.0, 0);
    layer("teren istniejacy", 0, 99.0, 0, true, true);
    layer("teren projektowany", 0, 100.0, 8, true, true);
    const auto all = drawn();
    const auto marks = of(all, "TEXT", "Komentarze");
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].value(1), "99,00 m n.p.m.");
    EXPECT_EQ(marks[1].value(1), "100,00 m n.p.m.");
    // The mark's text 0.16 m right of the axis and 0.26 m above the line.
    EXPECT_NEAR(marks[0].x(), -70 + 1.6, 1e-9);
    EXPECT_NEAR(marks[0].y(), 300 + 2.6, 1e-9);
    EXPECT_NEAR(marks[1].y(), 350 + 2.6, 1e-9);
    // Its vertical stroke stands 0.1 m right of the axis, from the line up.
    const auto koment = of(all, "LINE", "E7");
    EXPECT_TRUE(std::any_of(koment.begin(), koment.end(),
                            [](const entity& l) { return ends(l) == "(-69, 300)-(-69, 306)"; }));
}

// A chamber section through the project sump at W2 (inner diameter 1000
// mm, wall 800 tenths of a millimetre = 0.08 m): no walls; the layer's
// line spans the outer width 1.0 + 2 x 0.08 = 1.16 m (46.4 units), the
// width dimension measures it a wall (0.08 x 50 = 4 units) lower than the
// trench's 0.8 m below the base line (y 200 - 8 - 4 = 188), and the
// dimension column stands right of the outer wall plus one wall: x -70 +
// 0.5 x (0.08 + 1.16) x 40 + 15 = -30.2.
TEST_F(SectionDrawing, ChamberSectionHasNoWallsAndItsOuterWidthAWallLower) {
    mat_studzienka s;
    s.diameter = 1000;
    s.thickness = 800;
    add_sump(s);
    nodes()[1].obiekt = "sump";
    v().chamber = true;
    v().sump = 0;
    v().depth = 0;
    layer("", 2.5, 96.8, 1);
    const auto all = drawn();
    EXPECT_EQ(ends_of(of(all, "LINE", "E1")), (std::vector<std::string>{"(-46.8, 200)-(-93.2, 200)"}));
    const auto koment = of(all, "LINE", "E7");
    std::vector<std::string> shown;
    for (const entity& l : koment) shown.push_back(ends(l));
    // The vertical dimension of 2.5 m and the width dimension's line.
    EXPECT_NE(std::find(shown.begin(), shown.end(), "(-30.2, 200)-(-30.2, 325)"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "(-93.2, 188)-(-46.8, 188)"), shown.end());
    // Its ticks: vertical strokes 0.1 m up and down at both ends.
    EXPECT_NE(std::find(shown.begin(), shown.end(), "(-93.2, 187)-(-93.2, 189)"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "(-46.8, 187)-(-46.8, 189)"), shown.end());
    const auto t = texts(all);
    EXPECT_NE(std::find(t.begin(), t.end(), "1,16"), t.end());
    EXPECT_NE(std::find(t.begin(), t.end(), "2,50"), t.end());
}

// An inspection chamber without a size in its comment is 0.2 m wide; its
// width dimension stands 0.8 m below the base line (no project sump).
TEST_F(SectionDrawing, InspectionChamberTakesItsSizeFromTheComment) {
    const struct {
        const char* comment;
        const char* line;
    } cases[] = {
        {"", "(-74, 192)-(-66, 192)"},
        {"@0.6", "(-82, 192)-(-58, 192)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comment);
        writer.out().clear();
        v().layers.clear();
        nodes()[1].obiekt = "rewizyjna";
        nodes()[1].kom = c.comment;
        v().chamber = true;
        v().depth = 0;
        layer("", 2.0, 97.0, 1);
        const auto koment = of(drawn(), "LINE", "E7");
        std::vector<std::string> shown;
        for (const entity& l : koment) shown.push_back(ends(l));
        EXPECT_NE(std::find(shown.begin(), shown.end(), c.line), shown.end());
    }
}

// The trench's width dimension: 0.8 m (the second width) from the left
// wall at the base line, 0.8 m of the layout below it.
TEST_F(SectionDrawing, WidthDimensionAtTheTrenchBottom) {
    three_layers();
    const auto all = drawn();
    std::vector<std::string> shown;
    for (const entity& l : of(all, "LINE", "E7")) shown.push_back(ends(l));
    EXPECT_NE(std::find(shown.begin(), shown.end(), "(-86, 192)-(-54, 192)"), shown.end());
    const auto t = texts(all);
    EXPECT_NE(std::find(t.begin(), t.end(), "0,80"), t.end());
}

// Pipes: a ring in the pipe's element 1 at its outside diameter, resting
// on its bottom, at the section's factors (an ellipse of 48 chords where
// they differ); with a template, a leader from the labels' column to 0.1 m
// left of the axis and the expanded text above it, 2.5 text heights up
// when the pipe before stands at the same height.
TEST_F(SectionDrawing, PipesWithTheirTexts) {
    topcje->e_PipeDescription->SetText("@m@d @r");
    wezel& n = nodes()[1];
    n.mat = "PVC";
    n.dno = value_pair(97.0, 96.9);
    n.spad = 1;  // 96.90 - 2 x 0.01 = 96.88 at the section
    nodes()[0].fi = value_pair(160);
    nodes()[0].mat = "PVC-U";  // the pipe from W1 is W1's segment
    three_layers();
    pipe("sl", 250, 160);
    pipe("sp", 250, 200);
    pipe("200", 300, 200);
    const auto all = drawn();

    EXPECT_TRUE(of(all, "INSERT").empty()) << "no crossing symbol for our own pipe";
    // 160 mm: centre 0.08 x 50 = 4 above the bottom, half-axes 0.08 x 40
    // and 0.08 x 50; 200 mm: 0.1 x 40 and 0.1 x 50.
    EXPECT_EQ(chords_on(all, "E1", -70, 254, 3.2, 4), 48u);
    EXPECT_EQ(chords_on(all, "E1", -70, 255, 4, 5), 48u);
    EXPECT_EQ(chords_on(all, "E1", -70, 305, 4, 5), 48u);

    std::vector<std::string> leaders;
    for (const entity& l : of(all, "LINE", "E7"))
        if (std::fabs(l.x(11) + 71) < 1e-9) leaders.push_back(ends(l));
    EXPECT_EQ(leaders,
              (std::vector<std::string>{"(-154, 250)-(-71, 250)", "(-154, 250)-(-71, 250)", "(-154, 300)-(-71, 300)"}));
    std::vector<entity> pipe_texts;
    for (const entity& t : of(all, "TEXT", "E7"))
        if (t.value(1).find("PVC") != std::string::npos) pipe_texts.push_back(t);
    ASSERT_EQ(pipe_texts.size(), 3u);
    // "sl": the segment before the node, its material and diameter, and the
    // node's first ordinate, coming from the node before; "sp": its own diameter and second ordinate, running to
    // the node after; a diameter: the pipe at the section.
    EXPECT_EQ(pipe_texts[0].value(1), "dopływ z W1: PVC-U160 97,00"_cp);
    EXPECT_EQ(pipe_texts[1].value(1), "odpływ do W3: PVC200 96,90"_cp);
    EXPECT_EQ(pipe_texts[2].value(1), "PVC200 96,88");
    EXPECT_NEAR(pipe_texts[0].x(), -154 + 2.68, 1e-9);
    EXPECT_NEAR(pipe_texts[0].y(), 250 + 0.95, 1e-9);
    EXPECT_NEAR(pipe_texts[1].y(), 250 + 4.75, 1e-9);
    EXPECT_NEAR(pipe_texts[2].y(), 300 + 0.95, 1e-9);
}

// A mark pinned 2 m before W3 (at 20 m), as a reversal leaves one that
// stood 2 m after it: it lies at 18 m, 8 m into the segment from W2, which
// the set-up hands over as the section's start node. W2's pipe leaves at
// 96.90 and falls 1 %: 96.90 - 8 x 0.01 = 96.82 at the section. (From W2
// at 10 m the distance -2 reached back to 8 m, into the segment before.)
TEST_F(SectionDrawing, AMarkBeforeItsNodeShowsThePipeWhereItLies) {
    topcje->e_PipeDescription->SetText("@m@d @r");
    wezel& n = nodes()[1];
    n.mat = "PVC";
    n.dno = value_pair(97.0, 96.9);
    n.spad = 1;
    nodes()[0].dno = value_pair(97.2);
    nodes()[0].spad = 1;
    nodes()[2].dno = value_pair(96.8);
    v().distance = -2;
    v().chainage = 18;
    three_layers();
    pipe("200", 300, 200);
    std::vector<std::string> shown;
    for (const entity& t : of(drawn(), "TEXT", "E7"))
        if (t.value(1).find("PVC") != std::string::npos) shown.push_back(t.value(1));
    EXPECT_EQ(shown, (std::vector<std::string>{"PVC200 96,82"}));
}

// A pipe in a pipe is drawn as its two pipes: the carrier of 160 mm at
// its bottom and the outer pipe of 250 mm round it on the same axis, both
// pipes (no crossing symbol); one leader and text for the pair. The
// sidefill's leader (at 300 - 37.5 = 262.5) lies 2.5 over the pipe's, less
// than two text heights (2 x 1.9): the pipe's text stands under its leader.
TEST_F(SectionDrawing, APipeInAPipeIsDrawnAsItsTwoPipes) {
    topcje->e_PipeDescription->SetText("@d");
    nodes()[1].fi = value_pair(160, 250);
    three_layers();
    pipe("160/250", 260, 160, 250);
    const auto all = drawn();
    EXPECT_TRUE(of(all, "INSERT").empty());
    // The axis 0.08 x 50 = 4 over the carrier's bottom, 264; the carrier's
    // half-axes 0.08 x 40 = 3.2 and 4, the outer pipe's 0.125 x 40 = 5 and
    // 0.125 x 50 = 6.25.
    EXPECT_EQ(chords_on(all, "E1", -70, 264, 3.2, 4), 48u);
    EXPECT_EQ(chords_on(all, "E1", -70, 264, 5, 6.25), 48u);
    std::vector<entity> shown;
    for (const entity& t : of(all, "TEXT", "E7"))
        if (t.value(1).find("160") != std::string::npos) shown.push_back(t);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].value(1), "160/250");
    // 1.5 text heights under the leader: 260 - 1.5 x 1.9 = 257.15.
    EXPECT_NEAR(shown[0].y(), 257.15, 1e-9);
}

// A pipe in a pipe (two diameters) is named with both pipes, as the table
// and the bill name it, unless the template names the second one itself;
// each side takes its own pipe's pair.
TEST_F(SectionDrawing, APipeInAPipeIsNamedWithBothItsPipes) {
    nodes()[0].fi = value_pair(400, 600);  // the pipe arriving at W2
    nodes()[1].fi = value_pair(300);       // the pipe leaving it
    nodes()[1].dno = value_pair(97.0, 96.9);
    for (const char* pattern : {"@d @r", "@d w @o @r"}) {
        writer.out().clear();
        v().layers.clear();
        v().pipes.clear();
        topcje->e_PipeDescription->SetText(pattern);
        three_layers();
        pipe("sl", 250, 400);
        pipe("sp", 250, 300);
        std::vector<std::string> shown;
        for (const entity& t : of(drawn(), "TEXT", "E7"))
            if (t.value(1).find("97,00") != std::string::npos || t.value(1).find("96,90") != std::string::npos)
                shown.push_back(t.value(1));
        const std::string in = "dopływ z W1: "_cp, out = "odpływ do W3: "_cp;
        if (std::string(pattern) == "@d @r")
            EXPECT_EQ(shown, (std::vector<std::string>{in + "400/600 97,00", out + "300 96,90"}));
        else EXPECT_EQ(shown, (std::vector<std::string>{in + "400 w 600 97,00", out + "300 w @o 96,90"}));
    }
}

// The shipped pipe text "@m @d @r" of a node without a material starts
// with its diameter, not with a blank before it.
TEST_F(SectionDrawing, APipeTextWithoutItsMaterialStartsAtItsDiameter) {
    topcje->e_PipeDescription->SetText("@m @d @r");
    nodes()[1].mat = "";
    nodes()[1].dno = value_pair(97.0);
    three_layers();
    pipe("sl", 250, 200);
    std::vector<std::string> shown;
    for (const entity& t : of(drawn(), "TEXT", "E7"))
        if (t.value(1).find("97,00") != std::string::npos) shown.push_back(t.value(1));
    EXPECT_EQ(shown, std::vector<std::string>{"dopływ z W1: 200 97,00"_cp});
}

// A filter bed's two pipes: each text shows the ordinate its pipe stands
// at, and the lower one's text keeps clear of the foil's label on the
// same line.
TEST_F(SectionDrawing, PipesOfAFilterBedShowTheirOwnOrdinatesClearOfTheLayersLabels) {
    topcje->e_PipeDescription->SetText("@r");
    layer("folia", 0, 96.55, 1);
    layer("zwir", 0.15, 96.55, 1);
    layer("piasek", 0.7, 96.70, 2);
    pipe("110", 200, 110);
    pipe("110", 240, 110);
    const auto all = drawn();
    std::vector<entity> labels;
    for (const entity& t : of(all, "TEXT", "E7"))
        if (std::fabs(t.x() - (-154 + 2.68)) < 1e-9) labels.push_back(t);
    ASSERT_EQ(labels.size(), 5u);
    EXPECT_EQ(labels[0].value(1), "folia");
    EXPECT_EQ(labels[3].value(1), "96,55");
    EXPECT_EQ(labels[4].value(1), "97,35");  // 96.55 + 40 / 50
    EXPECT_GT(labels[3].y(), labels[0].y() + 1.9) << "the pipe's text over the foil's";
}

// A casing pipe the set-up found at the section: its ring in the casing
// element about the pipe (the two share their axis), named on a leader at
// that axis, in the trench the table gives the segment and the quantities
// count, 0.8 m at the bottom and 1.2 m at the top (the automatic width of
// a segment with a casing is the casing's). Without a casing, none of it.
TEST_F(SectionDrawing, ACasingPipeIsDrawnAboutItsPipeNamedAndGivenItsTrench) {
    for (const bool cased : {true, false}) {
        writer.out().clear();
        v().layers.clear();
        v().pipes.clear();
        three_layers();
        // The pipe's bottom at 250, its axis 0.1 x 50 higher; the casing's
        // bottom (400 - 200) / 2000 x 50 = 5 under the pipe's.
        pipe("200", 250, 200);
        v().casing = {};
        if (cased) v().casing = {400, 245, "PE 400", 200, "stal"};
        const auto all = drawn();
        EXPECT_EQ(chords_on(all, "E1", -70, 255, 4, 5), 48u);
        // 400 mm about the same centre: half-axes 0.2 x 40 and 0.2 x 50.
        EXPECT_EQ(chords_on(all, "E10", -70, 255, 8, 10), cased ? 48u : 0u);
        EXPECT_EQ(of(all, "LINE", "E10").size(), cased ? 48u : 0u);
        // The leader from 6 m left of the widest trench (-70 - 0.5 x 1.2 x
        // 40 - 60 = -154) to the casing's side half-way up its upper half:
        // y 255 + 0.5 x 10 = 260, x -70 - 8 x cos 30 degrees = -76.928203.
        bool leader = false;
        for (const entity& l : of(all, "LINE", "E7")) leader = leader || ends(l) == "(-154, 260)-(-76.928203, 260)";
        EXPECT_EQ(leader, cased);
        // The text says what the circle is, then the casing's description;
        // it stands clear of the sidefill's label: the sidefill from 225 to
        // 300, its label's foot 262.5 + 0.5 x 1.9 = 263.45; the casing's
        // above its leader at 260 + 0.5 x 1.9 = 260.95, 2.5 under it, more
        // than the text's height 1.9 (the casing's, a line higher at
        // 260 + 2.5 x 1.9 = 264.75, would run into it).
        std::optional<entity> named, sidefill;
        for (const entity& t : of(all, "TEXT", "E7")) {
            if (t.value(1) == "rura osłonowa 400 mm stal: PE 400"_cp) named = t;
            if (t.value(1) == "obsypka") sidefill = t;
        }
        EXPECT_EQ(named.has_value(), cased);
        ASSERT_TRUE(sidefill);
        if (named) {
            EXPECT_NEAR(named->y(), 260.95, 1e-9);
            EXPECT_NEAR(sidefill->y(), 263.45, 1e-9);
        }
        // The width at the bottom below the section.
        bool width = false;
        for (const entity& t : of(all, "TEXT")) width = width || t.value(1) == "0,80";
        EXPECT_TRUE(width) << cased;
    }
}

// A pipe of a pipe series that lists outer diameters (one naming its SDR)
// shows its bore inside its wall; a pipe wider than the trench's bottom
// (0.8 m), a casing wider than it, or a casing narrower than its pipe, is
// drawn as it is and reported: the section draws the trench the table gives
// and the quantities count.
TEST_F(SectionDrawing, APipeShowsItsWallAndWhatDoesNotFitIsReported) {
    mat_rura_typosz series;
    series.thickness = {"9,1"};
    series.sdr = "22";
    model().project.pipe_series.assign(1, series);
    nodes()[1].fi = value_pair(200);
    nodes()[1].series_index = 0;
    nodes()[1].size_index = 0;
    three_layers();
    pipe("200", 250, 200);
    model().warnings.clear();
    auto all = drawn();
    EXPECT_EQ(chords_on(all, "E1", -70, 255, 4, 5), 48u);
    // The bore: 200 - 2 x 9.1 = 181.8 mm, half-axes 0.0909 x 40 and
    // 0.0909 x 50, about the same centre.
    EXPECT_EQ(chords_on(all, "E1", -70, 255, 3.636, 4.545), 48u);
    EXPECT_TRUE(model().warnings.empty());
    // A series of nominal sizes (no SDR, concrete) lists about the bore:
    // no smaller ring.
    model().project.pipe_series[0].sdr.clear();
    writer.out().clear();
    all = drawn();
    EXPECT_EQ(chords_on(all, "E1", -70, 255, 3.636, 4.545), 0u);

    struct Case {
        double pipe;
        double casing;  // 0: none
        bool reported;
    };
    for (const Case& c : {Case{800, 0, false}, Case{900, 0, true}, Case{200, 800, false}, Case{200, 1000, true},
                          Case{300, 250, true}}) {
        writer.out().clear();
        v().layers.clear();
        v().pipes.clear();
        three_layers();
        pipe(std::to_string(static_cast<int>(c.pipe)), 250, c.pipe);
        v().casing = {};
        if (c.casing > 0) v().casing = {c.casing, 250 - (c.casing - c.pipe) / 2000 * 50, "", c.pipe, ""};
        model().warnings.clear();
        drawn();
        EXPECT_EQ(model().warnings.size(), c.reported ? 1u : 0u) << c.pipe << " " << c.casing;
    }
}

// A pipe of no pipe series of the project shows the bore the network files
// give it: the series the program ships for its material. PE 160 in a
// shipped PE 100 SDR 17 (wall 9.5): 160 - 2 x 9.5 = 141.0 mm, half-axes
// 0.0705 x 40 = 2.82 and 0.0705 x 50 = 3.525 about the pipe's centre (its
// bottom at 250, 0.08 x 50 = 4 lower). A diameter the series does not
// list (150), or a material no series is of, shows no bore.
TEST_F(SectionDrawing, APipeOfNoProjectSeriesShowsTheBoreItsMaterialsShippedSeriesGives) {
    const std::vector<mat_rura_typosz> before = shipped_pipe_series();
    mat_rura_typosz pe;
    pe.main.name = "PE 100 SDR 17";
    pe.adds.material = "PE 100";
    pe.sdr = "17";
    pe.diameter = {"110", "160"};
    pe.thickness = {"6,6", "9,5"};
    set_shipped_pipe_series({pe});
    model().project.pipe_series.clear();
    struct bore_case {
        const char* material;
        double diameter;
        double bore;  // 0: none drawn
    };
    const auto section_of = [&](const std::string& material, double diameter) {
        writer.out().clear();
        v().layers.clear();
        v().pipes.clear();
        nodes()[1].mat = material;
        nodes()[1].fi = value_pair(diameter);
        nodes()[1].series_index = -1;
        nodes()[1].size_index = -1;
        three_layers();
        pipe(std::to_string(static_cast<int>(diameter)), 250, diameter);
        return drawn();
    };
    for (const bore_case& c : {bore_case{"PE", 160, 141.0}, bore_case{"PE", 150, 0}, bore_case{"stal", 160, 0}}) {
        // The same pipe of no material draws no bore: the pipe's lines
        // without one.
        const std::size_t without_bore = of(section_of("", c.diameter), "LINE", "E1").size();
        const auto all = section_of(c.material, c.diameter);
        const double cy = 250 + c.diameter / 2000 * 50;
        EXPECT_EQ(chords_on(all, "E1", -70, cy, c.diameter / 2000 * 40, c.diameter / 2000 * 50), 48u)
            << c.material << " " << c.diameter;
        if (c.bore > 0) {
            EXPECT_EQ(chords_on(all, "E1", -70, cy, c.bore / 2000 * 40, c.bore / 2000 * 50), 48u) << c.material;
            EXPECT_EQ(of(all, "LINE", "E1").size(), without_bore + 48) << c.material;
        } else {
            EXPECT_EQ(of(all, "LINE", "E1").size(), without_bore) << c.material << " " << c.diameter;
        }
    }
    set_shipped_pipe_series(before);
}

// An empty template draws the pipe circles alone.
TEST_F(SectionDrawing, EmptyPipeTemplateDrawsCirclesOnly) {
    three_layers();
    pipe("200", 300, 200);
    const auto all = drawn();
    EXPECT_EQ(chords_on(all, "E1", -70, 305, 4, 5), 48u);
    for (const entity& l : of(all, "LINE", "E7")) EXPECT_NE(l.x(11), -71) << ends(l);
    for (const std::string& t : texts(all)) EXPECT_EQ(t.find("200"), std::string::npos) << t;
}

// The title block: its top-left corner at (xt - W / 25 x U - offx x U /
// 10, yb - 0.5 U - offy x U / 10): xt 0.4 m right of the dimension column
// (-31 + 4 = -27), yb the width dimension's y (192), offx 30 and offy 20
// (centimetres): x -27 - 100 - 30 = -157, y 192 - 5 - 20 = 167. None with
// tb_bezmetryki down.
TEST_F(SectionDrawing, TitleBlockRightOfTheSectionUnlessHidden) {
    title_boxes();
    model().project.sheet_origins[2] = 30;
    model().project.sheet_origins[3] = 20;
    three_layers();
    Form1->tb_bezmetryki->SetDown(false);
    const auto all = drawn();
    expect_corner(of(all, "LINE", "E6"), -157, 167);
    const auto t = texts(all);
    EXPECT_NE(std::find(t.begin(), t.end(), "Rysunek nr 1"), t.end());

    writer.out().clear();
    Form1->tb_bezmetryki->SetDown(true);
    const auto hidden = drawn();
    EXPECT_TRUE(of(hidden, "LINE", "E6").empty());
    const auto shown = texts(hidden);
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "Rysunek nr 1"), shown.end());
}

// A section that was not built writes the title block from x -4 U = -40
// (corner x -140) and y 0 (corner y -5), or from y0 = 200 after a tank in
// the cross-section mode (195), then the end of the section, and nothing
// else.
TEST_F(SectionDrawing, SkippedSectionWritesOnlyTheTitleBlock) {
    title_boxes();
    Form1->tb_bezmetryki->SetDown(false);
    mat_studzienka manhole;
    manhole.adds.node_name = "W2";
    add_sump(manhole);
    const struct {
        const char* what;
        bool after_tank;
        bool mark_mode;
        double top;
        int tag;  // the sump sheet's choice: 100 the first manhole, 0 none
    } cases[] = {
        {"no section", false, true, -5, 0},
        {"after a tank", true, true, 195, 0},
        {"after a tank on the sump sheet", true, false, -5, 100},
        {"no manhole chosen on the sump sheet", false, false, -5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writer.out().clear();
        three_layers();
        pipe("200", 300, 200);
        v().built = false;
        v().after_tank = c.after_tank;
        Form1->tb_PreviewCrossSection->SetDown(c.mark_mode);
        Form1->tb_PreviewSump->SetDown(!c.mark_mode);
        Form1->tb_PreviewSump->Tag = c.tag;
        writer.choose();
        const auto all = drawn();
        ASSERT_FALSE(all.empty());
        // Only the title block; a sump sheet with no manhole chosen says,
        // half a metre of the layout (5 units) over the block's top left
        // corner, how to choose one.
        const bool hint = !c.mark_mode && c.tag == 0;
        std::size_t hints = 0;
        for (const entity& e : all) {
            if (e.type == "TEXT" && e.value(1) == msg("msg_SumpSheetEmpty", "")) {
                ++hints;
                EXPECT_EQ(e.layer(), "E7");
                EXPECT_NEAR(e.x(), -140, 1e-9);
                EXPECT_NEAR(e.y(), -5 + 5, 1e-9);
                continue;
            }
            EXPECT_TRUE(e.layer() == "E6" || e.layer() == "Metryka") << e.type << " on " << e.layer();
        }
        EXPECT_EQ(hints, hint ? 1u : 0u);
        expect_corner(of(all, "LINE", "E6"), -140, c.top);
    }
    Form1->tb_PreviewSump->Tag = 0;
}

// A whole section, title block included, reads back through the
// program's own reader without a message, every entity within the sheet.
TEST_F(SectionDrawing, WholeSectionReadsBack) {
    title_boxes();
    Form1->tb_bezmetryki->SetDown(false);
    topcje->e_PipeDescription->SetText("@m@d @r");
    three_layers();
    layer("teren istniejacy", 0, 99.0, 0, true, true);
    layer("teren projektowany", 0, 100.0, 8, true, true);
    pipe("200", 200, 200);
    const auto all = drawn();
    // The pipes' block, as the blocks section of the sheet holds it.
    const std::string blocks = "0\r\nSECTION\r\n2\r\nBLOCKS\r\n" + obiekty("kolizja") + "\r\n0\r\nENDSEC\r\n";
    const std::string file =
        blocks + "0\r\nSECTION\r\n2\r\nENTITIES\r\n" + writer.out().bytes() + "0\r\nENDSEC\r\n0\r\nEOF\r\n";
    const auto read = read_dxf(file);
    EXPECT_TRUE(ui().boxes.empty());
    int count = 0;
    point3 max{-1e20, -1e20, 0};
    point3 min{1e20, 1e20, 0};
    for (const auto& l : read->layers()) {
        for (const auto& list : l->entity_lists())
            if (list->name != "Block_") count += list->count();
        l->update_extents(max, min);
    }
    EXPECT_EQ(count, static_cast<int>(all.size()));
    // From the title block's corner at x -127 - 100 to the slope's foot
    // right of the section, from its bottom 0.8 m below the base line to
    // the design terrain's mark.
    EXPECT_GE(min.x, -250);
    EXPECT_LE(max.x, 100);
    EXPECT_GE(min.y, 0);
    EXPECT_LE(max.y, 400);
}

// The whole sheet at a mark 2 m after W2 in a plain trench: no bedding,
// no sidefill setting, a 160 mm pipe on a flat invert 97.00, terrain
// 99.00, depth 2.0 at W2. With the two title boxes y0 = (125 - 25) / 25 x
// 10 + 3 x 10 = 70. The set-up lists the pipe at y0, the sidefill 0.16 m
// (the pipe's diameter) and the subsoil 99 - 97 - 0.16 = 1.84 m, then the
// terrain line; the layers reach T = 2.0 at the subsoil's top (y 70 + 8 +
// 92 = 170). Walls: 0.8 m apart at the base line (x -86, -54), 1.2 m at
// T (x -94, -46); the sidefill's top at off 0.2 x 0.16 / 2 = 0.016 m
// (0.64 units). The pipe's ring about (-70, 70 + 0.08 x 50 = 74), half-axes
// (0.08 x 40, 0.08 x 50); the width dimension 0.8 U below the base line.
// Waits for build_cross_section.
TEST_F(SectionDrawing, WholeSheetAtAMarkInAPlainTrench) {
    title_boxes();
    topcje->e_podsypka->SetText("0");
    topcje->e_obsypka->SetText("0");
    settings().bedding_height = 0;
    settings().sidefill_height = 0;
    for (wezel& w : nodes()) {
        w.ter = w.ter_used = w.terp = w.terp_used = value_pair(99.0);
        w.dno = value_pair(97.0);
        w.spad = 0;
        w.fi = value_pair(160);
        w.zag = value_pair(2.0);
    }
    nodes()[1].szer = value_pair(1.2, 0.8);
    przekroj mark;
    mark.name = "A-A";
    mark.node_id = nodes()[1].id;
    mark.chainage = 10;
    mark.distance = 2;
    model().profiles[p].sections.push_back(mark);
    przygotuj_linie_terenu(p, line_terrain);
    przygotuj_linie_terenu(p, line_design_terrain);
    Form1->cb_CrossSections->Items().Clear();
    Form1->cb_CrossSections->Items().Add("A-A");
    Form1->cb_CrossSections->SetItemIndex(0);
    v() = section_values{};
    writer.draw_cross_section();
    const auto all = entities_of(writer);
    // The trench's first layer, then the pipe's ring.
    const auto first = of(all, "LINE", "E1");
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(ends_of(std::vector<entity>(first.begin(), first.begin() + 3)),
              (std::vector<std::string>{"(-86, 70)-(-86.64, 78)", "(-54, 70)-(-53.36, 78)", "(-54, 70)-(-86, 70)"}));
    const auto subsoil = of(all, "LINE", "E0");
    ASSERT_GE(subsoil.size(), 2u);
    EXPECT_EQ(ends(subsoil[0]), "(-86.64, 78)-(-94, 170)");
    EXPECT_EQ(ends(subsoil[1]), "(-53.36, 78)-(-46, 170)");
    EXPECT_TRUE(of(all, "INSERT").empty());
    EXPECT_EQ(chords_on(all, "E1", -70, 74, 3.2, 4), 48u);
    EXPECT_EQ(first.size(), 3u + 48u);
    std::vector<std::string> koment;
    for (const entity& l : of(all, "LINE", "E7")) koment.push_back(ends(l));
    EXPECT_NE(std::find(koment.begin(), koment.end(), "(-86, 62)-(-54, 62)"), koment.end());
    // The heading names the mark and its chainage.
    const std::vector<std::string> words = texts(all);
    EXPECT_NE(std::find(words.begin(), words.end(), "Przekrój A-A"_cp), words.end());
    EXPECT_NE(std::find(words.begin(), words.end(), "profil P1, odległość 12,00 m"_cp), words.end());
}

// The whole sheet at marks near the inspection chambers of W1 (0 m, 0.6 m
// across) and W2 (10 m, 1.0 m across): a mark is in a chamber when its
// chainage lies within half the chamber's size of the chamber's node,
// before or after it, whichever node it is pinned to. In W2's chamber the
// width dimension spans it, 1.0 x 40 = 40 units about the axis -70 (x -90
// to -50; W1's would span 0.6 x 40 = 24, x -82 to -58); in the trench its
// bottom, 0.8 x 40 = 32 units (x -86 to -54); each 0.8 U = 8 below the base
// line y0 = 70 (as in the plain trench above), y 62.
TEST_F(SectionDrawing, AMarkWithinHalfAChambersSizeOfItsNodeDrawsTheChamber) {
    title_boxes();
    topcje->e_podsypka->SetText("0");
    topcje->e_obsypka->SetText("0");
    settings().bedding_height = 0;
    settings().sidefill_height = 0;
    for (wezel& w : nodes()) {
        w.ter = w.ter_used = w.terp = w.terp_used = value_pair(99.0);
        w.dno = value_pair(97.0);
        w.spad = 0;
        w.fi = value_pair(160);
        w.zag = value_pair(2.0);
        w.szer = value_pair(1.2, 0.8);
    }
    nodes()[0].obiekt = nodes()[1].obiekt = "rewizyjna";
    nodes()[0].kom = "@0,6";
    nodes()[1].kom = "@1,0";
    przygotuj_linie_terenu(p, line_terrain);
    przygotuj_linie_terenu(p, line_design_terrain);
    const std::string chamber = "(-90, 62)-(-50, 62)";
    const std::string trench = "(-86, 62)-(-54, 62)";
    const struct {
        const char* why;
        int node;
        double distance;
        std::string dimension;
    } cases[] = {
        {"W2 + 0.3: 10.3, 0.3 from W2", 1, 0.3, chamber},
        {"W2 - 0.3: 9.7, 0.3 before W2", 1, -0.3, chamber},
        {"W2 - 3: 7.0, 3 > 0.5 from W2 and 7 > 0.3 from W1", 1, -3, trench},
        {"W1 + 9.7: 9.7, 0.3 before W2 at the segment's end", 0, 9.7, chamber},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        writer.out().clear();
        przekroj mark;
        mark.name = "A-A";
        mark.node_id = nodes()[static_cast<std::size_t>(c.node)].id;
        mark.chainage = nodes()[static_cast<std::size_t>(c.node)].odl;
        mark.distance = c.distance;
        model().profiles[p].sections = {mark};
        Form1->cb_CrossSections->Items().Clear();
        Form1->cb_CrossSections->Items().Add("A-A");
        Form1->cb_CrossSections->SetItemIndex(0);
        v() = section_values{};
        writer.draw_cross_section();
        std::vector<std::string> koment;
        for (const entity& l : of(entities_of(writer), "LINE", "E7")) koment.push_back(ends(l));
        for (const std::string& line : {chamber, trench, std::string("(-82, 62)-(-58, 62)")})
            EXPECT_EQ(std::find(koment.begin(), koment.end(), line) != koment.end(), line == c.dimension) << line;
    }
}

// Above the section: what it shows, where and at what scale, centred on
// its axis over everything drawn.
TEST_F(SectionDrawing, AHeadingNamesTheSectionItsPlaceAndScale) {
    three_layers();
    v().title = "Przekrój 1-1"_cp;
    v().chainage = 12;
    model().profiles[p].nazwa = "Kanał A"_cp;
    struct Case {
        const char* x;
        const char* y;
        const char* scale;
    };
    for (const Case& c : {Case{"50", "50", "skala 1:50"}, Case{"50", "100", "skala poz. 1:50, pion. 1:100"}}) {
        writer.out().clear();
        topcje->sag_DrawingProperties->SetCell(2, 1, c.x);
        topcje->sag_DrawingProperties->SetCell(2, 2, c.y);
        const auto all = drawn();
        double top = -1e9;
        for (const entity& l : of(all, "LINE")) top = std::max({top, l.y(10), l.y(11)});
        std::vector<entity> heading;
        for (const entity& t : of(all, "TEXT"))
            if (t.y() > top) heading.push_back(t);
        ASSERT_EQ(heading.size(), 3u) << c.scale;
        EXPECT_EQ(heading[0].value(1), "Przekrój 1-1"_cp);
        EXPECT_EQ(heading[1].value(1), "profil Kanał A, odległość 12,00 m"_cp);
        EXPECT_EQ(heading[2].value(1), c.scale);
        for (const entity& t : heading) {
            EXPECT_EQ(t.value(72), "1");
            EXPECT_DOUBLE_EQ(t.number(11), -70);
            EXPECT_EQ(t.layer(), "E7");
        }
        EXPECT_GT(heading[0].y(), heading[1].y());
    }
}

// A current profile without nodes gets no title block.
TEST_F(SectionDrawing, NoTitleBlockForAnEmptyProfile) {
    title_boxes();
    Form1->tb_bezmetryki->SetDown(false);
    v().built = false;
    model().profiles[p].nodes.clear();
    EXPECT_TRUE(drawn().empty());
}

}  // namespace sectiondraw_test
