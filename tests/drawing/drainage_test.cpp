// The treatment plant on the network scheme: the drainage field's trenches,
// closing sumps, branches, descriptions and end bar, and the high
// ventilation beside a building followed by a septic tank, read back from
// the groups they write.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "drawing/sheet_entities.h"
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
        for (TStringAlignGrid* g : {Form1->sg_FirstSump, Form1->sg_LastSump})
            for (int r = 0; r < g->RowCount(); ++r) g->set_cell_colour(0, r, clWhite);
    }

    std::vector<wezel>& nodes() { return model().profiles[p].nodes; }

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
        bool row0_marked;       // row 0 of sg_FirstSump
        strings lines;          // E1: each trench, then its branch when it has one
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
        DXF_Writer w("rysunek.dxf");
        Form1->sg_FirstSump->set_cell_colour(0, 0, c.row0_marked ? clGreen : clWhite);
        w.draw_drainage_field(p, 2, at_distribution());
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
        EXPECT_TRUE(w.scheme.any);
        EXPECT_DOUBLE_EQ(w.scheme.max_x, 2000);
        EXPECT_DOUBLE_EQ(w.scheme.min_y, c.min_y);
    }
}

}  // namespace drainage_test
