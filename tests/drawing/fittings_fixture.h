// The sheet of the fitting-symbol and pipe-step tests: the annotation
// tests' profile with the pipe, structure and axis elements on layers of
// their own, a design terrain, a scheme point at the middle node and
// finders for the lines, circles and arcs written.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/annotation_fixture.h"

namespace fittings_test {

using annotation_test::expect_line;
using annotation_test::expect_point;
using written::entities_of;
using written::entity;
using written::of_type;

// The annotation tests' sheet (U 1000, Fy 1000, X0 5000, datum 96; nodes
// at x 5000, 9000 and 12000 with factors 200, 100 and 100; pipe 100.00,
// 99.80/99.70 and 99.40 of 200 mm; terrain 102.40, 102.10 and 101.60),
// plus: the design terrain 101.50/101.60 at node 1, its scheme point
// (100, 200) with the direction 90, two pipe lines, the profile drawn
// left to right.
class FittingsTest : public annotation_test::AnnotationTest {
protected:
    FittingsTest() {
        TStringGrid& layers = *topcje->sag_Layers;
        const int first = layers.RowCount();
        const char* const names[] = {"Rury", "Obiekty", "Osie"};
        layers.SetRowCount(first + 3);
        for (int i = 0; i < 3; ++i) layers.SetCell(1, first + i, names[i]);
        element(element_rura, "Rury", 1);
        element(element_obi, "Obiekty", 2);
        element(element_os_rury, "Osie", 5);
        topcje->cb_1PipeLine->SetChecked(false);
        profile().pl2r_wart = true;
        profile().pskalax = 0;
        wezel& w = node(1);
        w.terp_used = value_pair(101.5, 101.6);
        w.drawn->scheme_x = 100;
        w.drawn->scheme_y = 200;
        w.drawn->scheme_direction = 90;
    }

    static wezel& node(int n) { return profile().nodes[static_cast<std::size_t>(n)]; }

    std::vector<entity> all() const { return entities_of(writer); }
    std::vector<entity> lines() const { return of_type(all(), "LINE"); }
    std::vector<entity> circles() const { return of_type(all(), "CIRCLE"); }
    std::vector<entity> arcs() const { return of_type(all(), "ARC"); }
    std::vector<entity> texts() const { return of_type(all(), "TEXT"); }

    // The entities on a layer.
    std::vector<entity> on(const std::string& layer) const { return annotation_test::on_layer(all(), layer); }

    // Whether some LINE runs from the first point to the second (either
    // way round).
    bool has_line(double x1, double y1, double x2, double y2) const {
        for (const entity& e : lines()) {
            const point3 a = e.point(10), b = e.point(11);
            auto at = [](const point3& p, double x, double y) {
                return std::fabs(p.x - x) < 1e-6 && std::fabs(p.y - y) < 1e-6;
            };
            if ((at(a, x1, y1) && at(b, x2, y2)) || (at(a, x2, y2) && at(b, x1, y1))) return true;
        }
        return false;
    }

    static void expect_circle(const entity& e, double x, double y, double r, const std::string& what = "") {
        EXPECT_EQ(e.type, "CIRCLE") << what;
        expect_point(e.point(10), x, y, what);
        EXPECT_NEAR(e.number(40), r, 1e-6) << what;
    }

    static void expect_arc(const entity& e, double x, double y, double r, double start, double end,
                           const std::string& what = "") {
        EXPECT_EQ(e.type, "ARC") << what;
        expect_point(e.point(10), x, y, what);
        EXPECT_NEAR(e.number(40), r, 1e-6) << what;
        EXPECT_NEAR(e.number(50), start, 1e-4) << what;
        EXPECT_NEAR(e.number(51), end, 1e-4) << what;
    }
};

}  // namespace fittings_test
