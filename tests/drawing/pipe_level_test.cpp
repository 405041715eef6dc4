// The pipe's level at a chainage as each place that prints it takes it: the
// query itself, a crossing's pipe level and clearance, a casing pipe's
// level in the table, a description's "@r" and the level at an inserted
// terrain ordinate. All follow one rule, so the same chainage prints the
// same level everywhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/annotation_fixture.h"
#include "drawing/sheet_painter.h"
#include "model/crossings.h"

namespace {

using namespace annotation_test;

// The fixture's pipe: 100.00 at chainage 0 down to 99.80 at node 1
// (chainage 20), where it drops to 99.70, then down to 99.40 at 50.
class PipeLevel : public AnnotationTest {
protected:
    PipeLevel() {
        row("dno").shown = true;
        for (TCheckBox* c :
             {topcje->cb_ProtTubesDistance, topcje->cb_ProtTubesEndDistance, topcje->cb_ProtTubesEndOrdinate})
            c->SetChecked(false);
        topcje->cb_ProtTubesOrdinate->SetChecked(true);
        topcje->cb_AlwaysShowBottomPipe->SetChecked(true);
        // Terrain points inserted between the nodes: they bend the terrain,
        // never the pipe.
        for (const auto& [distance, level] : {std::pair{10.0, 103.0}, {30.0, 100.5}, {40.0, 104.0}}) {
            rzedne_npm r;
            r.ordinate = value_pair(level);
            r.node_id = 1;
            r.chainage = 0;
            r.distance = distance;
            profile().ordinates.push_back(r);
        }
        przygotuj_linie_terenu(0, line_terrain);
    }

    // The crossing at the chainage (a duct of 100 mm at 97.00, below the
    // pipe) after the crossings' recalculation.
    static kolizja crossing_at(double chainage) {
        kolizja k;
        k.node_id = 1;
        k.chainage = 0;
        k.distance = chainage;
        k.ordinate = 97;
        k.diameter = 100;
        profile().crossings = {k};
        // No casing pipe about the pipe there (the one a case before left
        // would be the pipe's outside).
        profile().casings.clear();
        przelicz_kolizje(0);
        return profile().crossings[0];
    }

    // The level a casing pipe starting at the chainage writes into the table.
    static std::vector<std::string> casing_level(double chainage) {
        oslonowa o;
        o.node_id = 1;
        o.chainage = 0;
        o.distance = chainage;
        o.length = 2;
        o.diameter = 400;
        profile().casings = {o};
        written::test_painter w("x.dxf");
        w.draw_casing_pipe(o, 96, 0);
        std::vector<std::string> texts;
        for (const entity& t : of_type(entities_of(w), "TEXT")) texts.push_back(t.value(1));
        return texts;
    }
};

TEST_F(PipeLevel, EveryPlaceTakesTheLevelByTheSameRule) {
    struct Case {
        const char* what;
        double chainage;
        double slope_1;  // node 1's slope as the table holds it
        double end;      // node 2's invert
        double want;     // by hand
        const char* printed;
    };
    const Case cases[] = {
        {"plain segment", 5, 1, 99.4, 99.95, "99,95"},                    // 100 - 0.20 x 5 / 20
        {"just before the drop", 19, 1, 99.4, 99.81, "99,81"},            // 100 - 0.20 x 19 / 20
        {"on the node with the drop", 20, 1, 99.4, 99.70, "99,70"},       // the pipe leaving it
        {"between inserted ordinates", 35, 1, 99.4, 99.55, "99,55"},      // 99.70 - 0.30 x 15 / 30
        {"a typed slope that disagrees", 35, 3, 99.4, 99.55, "99,55"},    // not 99.70 - 3 % x 15 = 99.25
        {"a rising pipe", 35, -1, 100.0, 99.85, "99,85"},                 // 99.70 + 0.30 x 15 / 30
        {"a rising pipe, slope not kept", 45, 0, 100.0, 99.95, "99,95"},  // 99.70 + 0.30 x 25 / 30
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        profile().nodes[1].spad = c.slope_1;
        profile().nodes[2].dno = value_pair(c.end);

        bottom_ordinate b;
        rzedna_dna(0, b, c.chainage);
        EXPECT_NEAR(b.ordinate, c.want, 1e-9) << "query";

        // The duct's top is 97.00 + 0.10 = 97.10; the gap runs from it up
        // to the pipe's bottom, positive while the two stay apart.
        const kolizja k = crossing_at(c.chainage);
        EXPECT_NEAR(k.pipe_ordinate, c.want, 1e-9) << "crossing";
        EXPECT_NEAR(k.clearance, c.want - 97.10, 1e-9) << "clearance";

        // A level at a node's own chainage is the node's to write.
        const bool on_node = c.chainage == profile().nodes[1].odl;
        EXPECT_EQ(casing_level(c.chainage), on_node ? std::vector<std::string>{} : std::vector<std::string>{c.printed})
            << "casing";

        std::string text;
        uzupelnij_opis("@r", 0, 0, c.chainage, false, false, text);
        EXPECT_EQ(text, c.printed) << "description";
    }
}

}  // namespace
