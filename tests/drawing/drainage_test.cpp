// The treatment plant on the network scheme: the drainage field's trenches,
// closing sumps, branches, descriptions and end bar, and the high
// ventilation beside a building followed by a septic tank, read back from
// the groups they write.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "drawing/sheet_entities.h"
#include "platform/exceptions.h"
#include "platform/types.h"

namespace drainage_test {

using sheet_test::ends_of;
using sheet_test::entity;
using sheet_test::of;
using strings = std::vector<std::string>;

// The plant: a building, a septic tank, a distribution sump and a closing
// sump, 10 m apart, drawn on the scheme in centimetres (unit factor 10, U =
// 100) at 100 units a metre (1:100). Trim length 20 m, so the trenches'
// break moves 20 / 10 = 2 units sideways. Elements: "rura" on "E1" in
// colour 21, "koment" on "E7" in colour 27; "t_sch" is 0.15 m high with an
// offset of 0.18 m (18 units on the left, 0.18 + 1.2 x 0.15 = 0.36 m, 36
// units, on the right) on layer "0".
class Drainage : public sheet_test::SheetTest {
protected:
    Drainage() {
        drawing_state& d = drawing();
        d.unit_factor = 10;
        d.units_per_metre = 100;
        settings().trim_length = 20;
        p = profile({0, 10, 20, 30}, {99.0, 98.8, 98.6, 98.4}, 110, 100, 95);
        d.drawn_profile = p;
        const char* const objects[] = {"budynek", "osadnik", "sl-rr", "sl-rbou"};
        for (std::size_t n = 0; n < 4; ++n) {
            nodes()[n].obiekt = objects[n];
            nodes()[n].mat = "PVC ";
        }
        Form1->tb_DrainageTrenchAmount->SetPosition(3);
        Form1->e_DistanceBetweenPipes->SetText("1,50");
        Form1->cb_IsEndBar->SetChecked(true);
        Form1->cb_DrainageEndBar->SetChecked(false);
        Form1->cb_SectionDescription->SetText("dren @_td_wezel");
        Form1->e_VentLength->SetText("2");
        Form1->rb_VentWallInside->SetChecked(true);
        // The field is part of the scheme.
        writer.choose(sheet_kind::scheme);
        for (TStringAlignGrid* g : {Form1->sg_FirstSump, Form1->sg_LastSump})
            for (int r = 0; r < g->RowCount(); ++r) g->set_cell_colour(0, r, clWhite);
    }

    node_list& nodes() { return model().profiles[p].nodes; }

    // The walk at the distribution sump (node 2): N (1000, 500), the next
    // point `length` metres (at most T) along `direction`, half-widths 0.15
    // m (15 units) both ends.
    scheme_walk_point at_distribution(double direction = 0, double length = 10) const {
        scheme_walk_point w;
        w.node = {1000, 500, 0};
        const double r = direction * M_PI / 180;
        w.next = {1000 + std::round(std::cos(r) * length * 100 * 1e8) / 1e8,
                  500 + std::round(std::sin(r) * length * 100 * 1e8) / 1e8, 0};
        w.direction = direction;
        w.half_width = 0.15;
        w.next_half_width = 0.15;
        w.has_next = true;
        return w;
    }

    std::vector<entity> drawn() const { return sheet_test::entities_of(writer); }
    strings pipe_lines() const { return ends_of(of(drawn(), "LINE", "E1")); }
    strings ticks() const { return ends_of(of(drawn(), "LINE", "E7")); }
    std::vector<entity> texts() const { return of(drawn(), "TEXT"); }
    // Circles as "(x, y) r radius on layer".
    strings circles() const {
        strings r;
        for (const entity& c : of(drawn(), "CIRCLE"))
            r.push_back("(" + c.value(10) + ", " + c.value(20) + ") r " + c.value(40) + " " + c.layer());
        return r;
    }

    uint16_t p = 0;
};

// ---------------------------------------------------------------------------
// The drainage field

TEST_F(Drainage, TrenchesLieBesideTheRouteByTheMarkedFirstSumpRow) {
    // Three trenches 1.5 m (150 units) apart, k x 150 units right of the
    // route (right of +x is -y); each starts 15 units along the route from
    // N's side line and ends on P''s. The branch from the sump runs from
    // the trench start back to the point 15 units from N towards it: for
    // k = 1, N + 15 (15, -150) / |(15, -150)| = (1001.492556, 485.074442);
    // for the trench on the route that point is the start itself.
    struct Case {
        const char* what;
        bool row0_marked;            // row 0 of sg_FirstSump
        strings lines;               // E1: each trench, then its branch when it has one
        std::vector<double> text_y;  // the descriptions, 18 units left of their trenches
        double min_y;
    };
    const Case cases[] = {
        // No row marked: X = 2, k = 1, 0, -1.
        {"no row marked",
         false,
         {"(1015, 350)-(2000, 350)", "(1015, 350)-(1001.492556, 485.074442)", "(1015, 500)-(2000, 500)",
          "(1015, 500)-(1015, 500)", "(1015, 650)-(2000, 650)", "(1015, 650)-(1001.492556, 514.925558)"},
         {368, 518, 668},
         350},
        // Row 0 marked: X = 1, k = 2, 1, 0. Trench i = 2 (on the route)
        // has row t - 1 - i = 0, the marked row: no branch, no description.
        // k = 2's branch: N + 15 (15, -300) / |(15, -300)|.
        {"row 0 marked",
         true,
         {"(1015, 200)-(2000, 200)", "(1015, 200)-(1000.749064, 485.018715)", "(1015, 350)-(2000, 350)",
          "(1015, 350)-(1001.492556, 485.074442)", "(1015, 500)-(2000, 500)"},
         {218, 368},
         200},
    };
    Form1->cb_IsEndBar->SetChecked(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        written::test_painter w("rysunek.dxf");
        w.choose(sheet_kind::scheme);
        Form1->sg_FirstSump->set_cell_colour(0, 0, c.row0_marked ? clGreen : clWhite);
        w.draw_drainage_field(p, 2, at_distribution());
        w.place_waiting_segment_texts();  // the texts wait for the annotations
        const auto all = sheet_test::entities_of(w);
        EXPECT_EQ(ends_of(of(all, "LINE", "E1")), c.lines);
        EXPECT_TRUE(of(all, "LINE", "E7").empty());  // no trench longer than T
        // The distribution sump's circle: 0.15 m at N, in the pipe's colour.
        const auto rings = of(all, "CIRCLE");
        ASSERT_EQ(rings.size(), 1u);
        EXPECT_EQ(rings[0].value(10) + " " + rings[0].value(20) + " " + rings[0].value(40) + " " + rings[0].layer() +
                      " " + rings[0].value(62),
                  "1000 500 15 E1 21");
        // The description of the segment at node 2 ("W3"), along each
        // described trench, ending left of its middle (x 1507.5).
        const auto described = of(all, "TEXT");
        ASSERT_EQ(described.size(), c.text_y.size());
        for (std::size_t i = 0; i < described.size(); ++i) {
            EXPECT_EQ(described[i].value(1), "dren W3");
            EXPECT_EQ(described[i].value(50), "0");
            EXPECT_EQ(described[i].layer(), "0");
            EXPECT_DOUBLE_EQ(described[i].number(40), 15);
            EXPECT_DOUBLE_EQ(described[i].y(), c.text_y[i]);
            EXPECT_LT(described[i].x(), 1507.5);
            EXPECT_GT(described[i].x(), 1015);
        }
        // The extents take each trench's start and end.
        EXPECT_TRUE(w.scheme.extents.any);
        EXPECT_DOUBLE_EQ(w.scheme.extents.max_x, 2000);
        EXPECT_DOUBLE_EQ(w.scheme.extents.min_y, c.min_y);
    }
}

TEST_F(Drainage, AMarkedTrenchEndAddsNoBoxAndTheEndBarJoinsTheTrenchEnds) {
    // Row 2 of sg_LastSump stands for trench i = 0 (row t - 1 - i), k = 1:
    // the closing box is the closing node, drawn at its own point by the
    // walk, so the mark draws no circle there and the trench runs to its
    // end B. The end bar joins P' + (t - X) g f and P' + (1 - X) g f, both
    // turned by d - 90: the ends of the first and the last trench.
    // Its label, "@_td_material@_td_diameter, L=" with (t - 1) g = 3 and "
    // m", stands on the bar's right, 36 units off.
    struct Case {
        const char* what;
        double direction;
        strings lines;            // E1: the trenches with their branches, then the end bar
        double label_x, label_y;  // the label's fixed coordinate, the other NAN
        int label_rotation;
        double min_y, max_x;
    };
    const Case cases[] = {
        {"along +x",
         0,
         {"(1015, 350)-(2000, 350)", "(1015, 350)-(1001.492556, 485.074442)", "(1015, 500)-(2000, 500)",
          "(1015, 500)-(1015, 500)", "(1015, 650)-(2000, 650)", "(1015, 650)-(1001.492556, 514.925558)",
          "(2000, 350)-(2000, 650)"},
         2036,
         NAN,
         90,
         350,
         2000},
        // Along +y the right side is +x: trench k = 1 at x 1150. The bar
        // runs from x 1150 to 850, so the label's angle is 0 and its right
        // is below.
        {"along +y",
         90,
         {"(1150, 515)-(1150, 1500)", "(1150, 515)-(1014.925558, 501.492556)", "(1000, 515)-(1000, 1500)",
          "(1000, 515)-(1000, 515)", "(850, 515)-(850, 1500)", "(850, 515)-(985.074442, 501.492556)",
          "(1150, 1500)-(850, 1500)"},
         NAN,
         1464,
         0,
         515,
         1150},
    };
    Form1->sg_LastSump->set_cell_colour(0, 2, clGreen);
    Form1->cb_DrainageEndBar->SetChecked(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        written::test_painter w("rysunek.dxf");
        w.choose(sheet_kind::scheme);
        w.draw_drainage_field(p, 2, at_distribution(c.direction));
        w.place_waiting_segment_texts();  // the texts wait for the annotations
        const auto all = sheet_test::entities_of(w);
        EXPECT_EQ(ends_of(of(all, "LINE", "E1")), c.lines);
        // Only the distribution box's circle at N.
        EXPECT_EQ(of(all, "CIRCLE", "E1").size(), 1u);
        const auto labels = of(all, "TEXT");
        ASSERT_EQ(labels.size(), 4u);
        const entity& bar = labels.back();
        EXPECT_EQ(bar.value(1), "PVC 110, L=3 m");
        EXPECT_EQ(bar.value(50), std::to_string(c.label_rotation));
        if (!std::isnan(c.label_x)) {
            EXPECT_NEAR(bar.x(), c.label_x, 1e-6);
        }
        if (!std::isnan(c.label_y)) {
            EXPECT_NEAR(bar.y(), c.label_y, 1e-6);
        }
        // The extents take the trench ends.
        EXPECT_NEAR(w.scheme.extents.max_x, c.max_x, 1e-9);
        EXPECT_NEAR(w.scheme.extents.min_y, c.min_y, 1e-9);
    }
}

TEST_F(Drainage, TheEndBarLabelCarriesTheFieldsWidthAndGoesWithTheBar) {
    struct Case {
        int trenches;
        const char* spacing;
        bool bar;
        const char* bar_line;  // the last E1 line when a bar is drawn
        const char* label;     // "" none
    };
    const Case cases[] = {
        {3, "1,50", true, "(2000, 350)-(2000, 650)", "PVC 110, L=3 m"},
        {3, "1,50", true, "(2000, 350)-(2000, 650)", ""},
        {3, "1,50", false, "", ""},
        // Four trenches 1.25 m apart, typed with a dot: X = 2, k = 2 to -1,
        // the bar from 250 right to 125 left of the route, 3 x 1.25 = 3.75
        // m long, written with the decimal separator.
        {4, "1.25", true, "(2000, 250)-(2000, 625)", "PVC 110, L=3,75 m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.trenches) + " " + c.label);
        Form1->tb_DrainageTrenchAmount->SetPosition(c.trenches);
        Form1->e_DistanceBetweenPipes->SetText(c.spacing);
        Form1->cb_IsEndBar->SetChecked(c.bar);
        Form1->cb_DrainageEndBar->SetChecked(c.bar && *c.label);
        written::test_painter w("rysunek.dxf");
        w.choose(sheet_kind::scheme);
        w.draw_drainage_field(p, 2, at_distribution());
        w.place_waiting_segment_texts();  // the texts wait for the annotations
        const auto all = sheet_test::entities_of(w);
        const strings lines = ends_of(of(all, "LINE", "E1"));
        // Every trench with its branch, then the bar.
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(2 * c.trenches + (c.bar ? 1 : 0)));
        EXPECT_EQ(c.bar ? lines.back() : std::string(), c.bar_line);
        const auto texts = of(all, "TEXT");
        ASSERT_EQ(texts.size(), static_cast<std::size_t>(c.trenches) + (*c.label ? 1 : 0));
        EXPECT_EQ(*c.label ? texts.back().value(1) : std::string(), c.label);
    }
}

TEST_F(Drainage, ASpacingThatIsNotANumberStopsTheDrawing) {
    Form1->e_DistanceBetweenPipes->SetText("1,5 m");
    EXPECT_THROW(writer.draw_drainage_field(p, 2, at_distribution()), EConvertError);
}

TEST_F(Drainage, TrenchesLongerThanTheTrimLengthBreakAwayFromTheirLine) {
    // Segment 35 m, drawn T = 20 m: each trench from x 1015 to 3000 with a
    // break g = (20 / 2 - 0.2) x 100 = 980 from either end of the trench,
    // both pieces' inner ends moved 20 / 10 = 2 units to the left of the
    // trench, with a tick at each.
    nodes()[2].dlug = 35;
    nodes()[2].drawn->scheme_shortened = true;  // as the walk leaves it at T = 20
    Form1->cb_IsEndBar->SetChecked(false);
    writer.draw_drainage_field(p, 2, at_distribution(0, 20));
    const strings lines = pipe_lines();
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ((strings{lines[0], lines[1]}), (strings{"(1015, 350)-(1995, 352)", "(2020, 352)-(3000, 350)"}));
    EXPECT_EQ((strings{lines[3], lines[4]}), (strings{"(1015, 500)-(1995, 502)", "(2020, 502)-(3000, 500)"}));
    EXPECT_EQ(ticks().size(), 6u);
    EXPECT_DOUBLE_EQ(writer.scheme.extents.max_x, 3000);
}

// ---------------------------------------------------------------------------
// The high ventilation

TEST_F(Drainage, TheVentNeedsABuildingBeforeASepticTankAndALengthOtherThan0) {
    struct Case {
        const char* building;
        const char* next;
        const char* length;
        int node;
        bool drawn;
    };
    const Case cases[] = {
        {"budynek", "osadnik", "2", 0, true},
        {"Budynek jednorodzinny", "EPURBLOC 3000", "2", 0, true},
        {"budynek", "osadnik2", "2", 0, false},
        {"budynek", "sump", "2", 0, false},
        {"budynek", "osadnik", "0", 0, false},
        // Compared as text: "0,0" is not "0".
        {"budynek", "osadnik", "0,0", 0, true},
        {"szafka", "osadnik", "2", 0, false},
        // A building at the last node has no tank after it.
        {"budynek", "osadnik", "2", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.building) + " / " + c.next + " / " + c.length + " at " + std::to_string(c.node));
        nodes()[static_cast<std::size_t>(c.node)].obiekt = c.building;
        if (c.node + 1 < 4) nodes()[static_cast<std::size_t>(c.node) + 1].obiekt = c.next;
        Form1->e_VentLength->SetText(c.length);
        written::test_painter w("rysunek.dxf");
        w.choose(sheet_kind::scheme);
        w.draw_high_vent(p, c.node, {0, 0, 0}, {1000, 0, 0});
        w.place_waiting_segment_texts();  // the texts wait for the annotations
        const auto all = sheet_test::entities_of(w);
        const auto texts = of(all, "TEXT");
        if (!c.drawn) {
            EXPECT_TRUE(all.empty());
            continue;
        }
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].value(1), "went. wysoka PCV110");
        EXPECT_EQ(of(all, "CIRCLE", "E7").size(), 1u);
        EXPECT_EQ(of(all, "LINE", "E1").size(), 1u);
    }
}

TEST_F(Drainage, TheVentRunsRightOfTheConnectionFromTheWallItLeaves) {
    // V1 and V2 lie 0.3 f = 30 units right of the line from the building
    // N to the tank Nt, 30 units in from either end; V1 then moves 10 units
    // away from V2 (inner wall) or towards it (outer wall), where a circle
    // of 0.02 f = 2 marks it. The label stands 36 units right of V1-V2.
    struct Case {
        const char* what;
        point3 tank;
        double length;
        bool inside;
        std::string mark;  // the circle's centre
        strings pipe;      // E1
        strings ticks;     // E7
        double label_x, label_y;
        int rotation;
    };
    const Case cases[] = {
        {"inner wall", {1000, 0, 0}, 10, true, "(-10, -30)", {"(-10, -30)-(1000, -30)"}, {}, NAN, -66, 0},
        {"outer wall", {1000, 0, 0}, 10, false, "(10, -30)", {"(10, -30)-(1000, -30)"}, {}, NAN, -66, 0},
        // Along +y the right side is +x.
        {"along +y", {0, 1000, 0}, 10, true, "(30, -10)", {"(30, -10)-(30, 1000)"}, {}, 66, NAN, 90},
        // 35 m drawn 20 m (2000 units): the break 980 from either end of N
        // - Nt, moved 30 units right like the vent; each tick 14 long on
        // either side of its gap end, from the point 14 back along the piece.
        {"broken",
         {2000, 0, 0},
         35,
         true,
         "(-10, -30)",
         {"(-10, -30)-(980, -30)", "(1020, -30)-(2000, -30)"},
         {"(980, -44)-(980, -16)", "(1020, -44)-(1020, -16)"},
         NAN,
         -66,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nodes()[0].dlug = c.length;
        nodes()[0].drawn->scheme_shortened = c.length > 20;  // as the walk leaves it at T = 20
        Form1->rb_VentWallInside->SetChecked(c.inside);
        Form1->rb_VentWallOutside->SetChecked(!c.inside);
        written::test_painter w("rysunek.dxf");
        w.choose(sheet_kind::scheme);
        w.draw_high_vent(p, 0, {0, 0, 0}, c.tank);
        w.place_waiting_segment_texts();  // the texts wait for the annotations
        const auto all = sheet_test::entities_of(w);
        const auto marks = of(all, "CIRCLE");
        ASSERT_EQ(marks.size(), 1u);
        const auto round6 = [](double v) {
            std::string s = std::to_string(std::round(v * 1e6) / 1e6 + 0.0);
            while (s.back() == '0') s.pop_back();
            if (s.back() == '.') s.pop_back();
            return s == "-0" ? std::string("0") : s;
        };
        EXPECT_EQ("(" + round6(marks[0].x()) + ", " + round6(marks[0].y()) + ")", c.mark);
        EXPECT_DOUBLE_EQ(marks[0].number(40), 2);
        EXPECT_EQ(marks[0].layer() + " " + marks[0].value(62), "E7 27");
        EXPECT_EQ(ends_of(of(all, "LINE", "E1")), c.pipe);
        EXPECT_EQ(ends_of(of(all, "LINE", "E7")), c.ticks);
        const auto labels = of(all, "TEXT");
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0].value(50), std::to_string(c.rotation));
        if (!std::isnan(c.label_x)) {
            EXPECT_NEAR(labels[0].x(), c.label_x, 1e-6);
        }
        if (!std::isnan(c.label_y)) {
            EXPECT_NEAR(labels[0].y(), c.label_y, 1e-6);
        }
        EXPECT_DOUBLE_EQ(labels[0].number(40), 15);
    }
}

// ---------------------------------------------------------------------------
// The field on the whole scheme

// Waits for the scheme's walk (sheet_painter::draw_scheme, dxf_scheme.cpp) to
// call draw_drainage_field at the drainage run.
TEST_F(Drainage, TheSchemesWalkDrawsTheFieldBetweenTheDistributionAndTheClosingBox) {
    // One profile of three nodes 10 m apart: W1 without an object, W2 the
    // distribution box "sl-rr", W3 the closing box "sl-rbou"; no plan
    // coordinates, start (0, 0) at 0 degrees, f = 100, T = 20.
    //   node 0: N (0, 0), half-width 0, R = min(10, 20) = 10, P' (1000, 0);
    //   node 1: N (1000, 0), half-width 0.15 (the box's rule), P' (2000, 0);
    //     the segment W2-W3 is a drainage run; W3's half-width 0.15 too.
    // Three trenches, X = 2: k = 1 from (1000, 0) + (0, -150) + (15, 0) =
    // (1015, -150) to (2000, -150); k = 0 from (1015, 0) to (2000, 0); k =
    // -1 from (1015, 150) to (2000, 150); the end bar from P' + (0, -150) to
    // P' + (0, 150).
    model().profiles.clear();
    p = profile({0, 10, 20}, {99.0, 98.9, 98.8}, 110, 100, 95);
    odcinek& o = model().profiles[p];
    o.startX = o.startY = o.startAngle = 0;
    o.nodes[1].obiekt = "sl-rr";
    o.nodes[2].obiekt = "sl-rbou";
    model().project.main_profile = -1;
    Form1->tb_bezmetryki->SetDown(true);
    Form1->cb_NodeDescription->SetText("");
    Form1->cb_NodeWithSumpDescription->SetText("");
    drawing().drawn_profile = p;
    // The half-widths the walk takes.
    EXPECT_DOUBLE_EQ(writer.symbol_half_width(p, 0, 0, 0), 0);
    EXPECT_DOUBLE_EQ(writer.symbol_half_width(p, 1, 0, 0), 0.15);
    EXPECT_DOUBLE_EQ(writer.symbol_half_width(p, 2, 0, 1), 0.15);
    writer.draw_scheme();
    const strings lines = pipe_lines();
    for (const char* expected :
         {"(1015, -150)-(2000, -150)", "(1015, 0)-(2000, 0)", "(1015, 150)-(2000, 150)", "(2000, -150)-(2000, 150)"})
        EXPECT_EQ(std::count(lines.begin(), lines.end(), expected), 1) << expected;
    // The box's circle at N, and no pipe along the run itself.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "(1015, 0)-(1985, 0)"), 0);
    const auto rings = of(drawn(), "CIRCLE", "E1");
    EXPECT_EQ(std::count_if(rings.begin(), rings.end(),
                            [](const entity& c) { return c.x() == 1000 && c.y() == 0 && c.number(40) == 15; }),
              1);
    // The closing box, the profile's last node, where it stands: at P' =
    // (2000, 0), 0.15 x 100 = 15 in radius, once.
    EXPECT_EQ(std::count_if(rings.begin(), rings.end(),
                            [](const entity& c) { return c.x() == 2000 && c.y() == 0 && c.number(40) == 15; }),
              1);
}

}  // namespace drainage_test
