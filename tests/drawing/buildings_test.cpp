// Buildings at the end of a house connection on the profile sheet and the
// scheme: the section through the building (footing, slabs with their
// labels, walls, roof), the service pipe of a water-meter set or building
// entry with its casing, the gutter's downpipe, the gas cabinet, and where
// the node's vertical line stops.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "drawing/profile_sheet_support.h"
#include "drawing/sheet_entities.h"
#include "model/pairs.h"
#include "platform/exceptions.h"

namespace buildings_test {

using sheet_test::ends_of;
using sheet_test::entity;
using sheet_test::of;
using strings = std::vector<std::string>;

// A coordinate as the line ends show it: rounded to 1e-6, no trailing zeros.
std::string num(double v) {
    std::string s = std::to_string(std::round(v * 1e6) / 1e6);
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

// One unit a metre both ways (U = 1, Fy = 1, every node factor 1), datum
// 95. Nodes at chainages 0, 10 and 20 (x 0, 10, 20), pipe bottoms 98.00,
// 97.90 and 97.80, 200 mm, terrain 100.00 everywhere. Layers: "E1" the
// pipe ("rura"), "E7" comments, "E10" casings, "E11" structures ("obi"),
// "E12" fitting symbols.
class Buildings : public sheet_test::SheetTest {
protected:
    Buildings() {
        drawing_state& d = drawing();
        d.units_per_metre = 1;
        d.y_factor = 1;
        d.x_factor = 1;
        Form1->tb_PreviewProfile->SetDown(true);
        Form1->tb_PreviewScheme->SetDown(false);
        writer.choose();
        topcje->cb_CalculateDepthToProjGroundLevel->SetChecked(false);
        p = profile({0, 10, 20}, {98.0, 97.9, 97.8}, 200, 1, 95);
        for (wezel& w : nodes()) {
            w.ter = w.ter_used = w.terp_used = value_pair(100);
            w.zag = value_pair(100 - w.dno.s1);
        }
    }

    node_list& nodes() { return model().profiles[p].nodes; }
    wezel& node(int n) { return nodes()[static_cast<std::size_t>(n)]; }

    // The object at a node with its side-1 and side-2 variables, drawn in
    // side view; the entities written.
    std::vector<entity> draw(int n, const std::string& object, const std::string& var = "",
                             const std::string& var2 = "", int view = 1, int second_flag = 1) {
        node(n).obiekt = object;
        node(n).var = var;
        node(n).var2 = var2;
        writer.out().clear();
        writer.draw_building(p, n, view, second_flag);
        return sheet_test::entities_of(writer);
    }

    static strings lines_on(const std::vector<entity>& all, const std::string& layer) {
        return ends_of(of(all, "LINE", layer));
    }
    static strings texts(const std::vector<entity>& all) {
        strings r;
        for (const entity& t : of(all, "TEXT")) r.push_back(t.value(1));
        return r;
    }
    // The horizontal lines of a layer at height y.
    static strings level_lines(const std::vector<entity>& all, const std::string& layer, double y) {
        std::vector<entity> r;
        for (const entity& l : of(all, "LINE", layer))
            if (std::fabs(l.y(10) - y) < 1e-9 && std::fabs(l.y(11) - y) < 1e-9) r.push_back(l);
        return ends_of(r);
    }

    uint16_t p = 0;
};

// ---- the building in side view ------------------------------------------------

TEST_F(Buildings, WithoutLevelsTheWallsRiseOneMetreAboveTheTerrainFromAFootingUnderTheInvert) {
    // The last node with the default "0" and -1.5: the building stands
    // right of the node, no slab; footing 0.6 m under the invert 97.80
    // (y 2.2), 0.8 wide and 0.4 high; walls 0.5 thick up to 1 m above the
    // terrain plus the 0.1 m knee wall.
    const auto all = draw(2, "budynek");
    EXPECT_EQ(lines_on(all, "E11"),
              (strings{"(19.6, 2.2)-(20.4, 2.2)", "(19.6, 2.2)-(19.6, 2.6)", "(20.4, 2.2)-(20.4, 2.6)",
                       "(19.6, 2.6)-(19.75, 2.6)", "(20.4, 2.6)-(20.25, 2.6)", "(19.75, 2.6)-(19.75, 6.1)",
                       "(20.25, 2.6)-(20.25, 6.1)"}));
    EXPECT_TRUE(of(all, "LINE", "E7").empty());
    EXPECT_TRUE(texts(all).empty());
    EXPECT_EQ(all.size(), 7u);
}

TEST_F(Buildings, TheSideRulePutsTheBuildingLeftExceptAtTheLastNodeOrWithAPositiveLength) {
    // One labelled slab at 99.50 (y 4.5, 0.2 thick), |fl| long from the
    // wall's face on the building side; the label's leader starts 0.1
    // right of its anchor, 1.2 left of the face or 0.2 right of it.
    struct Case {
        int node;
        const char* length;
        const char* slab;
        double leader_x;
    };
    const Case cases[] = {
        {1, "-1.5", "(9.75, 4.5)-(8.25, 4.5)", 9.75 - 1.2 + 0.1},
        {0, "-1.5", "(-0.25, 4.5)-(-1.75, 4.5)", -0.25 - 1.2 + 0.1},
        {2, "-1.5", "(20.25, 4.5)-(21.75, 4.5)", 20.25 + 0.2 + 0.1},
        {1, "2", "(10.25, 4.5)-(12.25, 4.5)", 10.25 + 0.2 + 0.1},
        {2, "-2", "(19.75, 4.5)-(17.75, 4.5)", 19.75 - 1.2 + 0.1},
    };
    for (const Case& c : cases) {
        const auto all = draw(c.node, "budynek", std::string("0|99.5|") + c.length);
        const std::string what = std::to_string(c.node) + " " + c.length;
        EXPECT_EQ(level_lines(all, "E11", 4.5), strings{c.slab}) << what;
        EXPECT_EQ(level_lines(all, "E11", 4.3).size(), 1u) << what;
        EXPECT_EQ(texts(all), strings{"99,50"}) << what;
        const auto leaders = of(all, "LINE", "E7");
        ASSERT_EQ(leaders.size(), 3u) << what;
        EXPECT_NEAR(leaders[0].x(10), c.leader_x, 1e-9) << what;
        EXPECT_NEAR(leaders[0].y(10), 4.5, 1e-9) << what;
    }
}

TEST_F(Buildings, LevelsSortByValueAndAnXOrAZeroFloorChangesTheLabel) {
    struct Case {
        const char* levels;
        double terrain;
        strings labels;
        double wall_top;  // the last slab, or 1 m above the terrain, plus the knee wall
        strings slabs;    // the heights of the slab lines, in order
    };
    const Case cases[] = {
        // The zero floor is labelled "0=", an "x" entry drawn unlabelled.
        {"0100.50;103.20x", 100, {"0=100,50"}, 8.3, {"5.5", "5.3", "8.2", "8"}},
        // 99.80 before 100.10 by value, though "100,10" sorts first as text;
        // the last slab, not 1 m above the terrain 98.50, carries the walls.
        {"100.10;99.80", 98.5, {"99,80", "100,10"}, 5.2, {"4.8", "4.6", "5.1", "4.9"}},
        {"100,10;99,80", 98.5, {"99,80", "100,10"}, 5.2, {"4.8", "4.6", "5.1", "4.9"}},
        // Levels are rounded as they are shown.
        {"99.123;", 98.5, {"99,12"}, 4.6, {"4.12", "3.92"}},
    };
    for (const Case& c : cases) {
        node(2).ter_used = value_pair(c.terrain);
        const auto all = draw(2, "budynek", std::string("0|") + c.levels);
        EXPECT_EQ(texts(all), c.labels) << c.levels;
        strings slabs;
        for (const entity& l : of(all, "LINE", "E11")) {
            if (l.y(10) != l.y(11) || std::fabs(l.x(10) - 20.25) > 1e-9) continue;  // slabs start at the wall
            slabs.push_back(num(l.y(10)));
        }
        EXPECT_EQ(slabs, c.slabs) << c.levels;
        const auto walls = of(all, "LINE", "E11");
        ASSERT_GE(walls.size(), 2u);
        EXPECT_NEAR(walls[walls.size() - 1].y(11), c.wall_top, 1e-9) << c.levels;
        EXPECT_NEAR(walls[walls.size() - 2].y(11), c.wall_top, 1e-9) << c.levels;
    }
}

TEST_F(Buildings, OfTwoEqualLevelsTheUnlabelledOneIsDrawnFirst) {
    // The labelled entry given first: its slab and label come last.
    const auto all = draw(2, "budynek", "0|100.10;100.10x");
    strings order;
    for (const entity& e : all) {
        if (e.layer() == "E11" && e.y(10) == e.y(11) && std::fabs(e.x(10) - 20.25) < 1e-9)
            order.push_back("slab " + num(e.y(10)));
        if (e.layer() == "E7") order.push_back("leader");
        if (e.type == "TEXT") order.push_back(e.value(1));
    }
    EXPECT_EQ(order, (strings{"slab 5.1", "slab 4.9", "slab 5.1", "slab 4.9", "leader", "leader", "leader", "100,10"}));
}

TEST_F(Buildings, AFloorLengthWithTheDefaultLevelDrawsOneUnlabelledSlabAtTheTerrain) {
    const auto all = draw(2, "budynek", "0|0|2");
    EXPECT_EQ(level_lines(all, "E11", 5), strings{"(20.25, 5)-(22.25, 5)"});
    EXPECT_EQ(level_lines(all, "E11", 4.8), strings{"(20.25, 4.8)-(22.25, 4.8)"});
    EXPECT_TRUE(texts(all).empty());
}

TEST_F(Buildings, TheFootingDepthIsGivenCountedFromTheZeroFloorOrKeptUnderTheFirstSlab) {
    struct Case {
        const char* var;
        double bottom;
        strings labels;
    };
    const Case cases[] = {
        // Computed: 0.6 m under the invert.
        {"", 2.2, {}},
        // Given: 1.5 m under the terrain, marked with its ordinate.
        {"1.5", 3.5, {"98,50"}},
        // Counted from the zero floor 100.50.
        {"1.5|0100.50||||||1", 4.0, {"99,00", "0=100,50"}},
        // No zero floor: from the terrain.
        {"1.5|100.50||||||1", 3.5, {"98,50", "100,50"}},
        // Computed but reaching above the underside of a basement slab at
        // 97.50: 2 x 0.4 m under that level.
        {"0|97.5", 1.7, {"97,50"}},
    };
    for (const Case& c : cases) {
        writer.sheet.building_line_tops.clear();
        const auto all = draw(2, "budynek", c.var);
        const auto obi = of(all, "LINE", "E11");
        ASSERT_FALSE(obi.empty()) << c.var;
        EXPECT_EQ(sheet_test::ends(obi[0]), "(19.6, " + num(c.bottom) + ")-(20.4, " + num(c.bottom) + ")") << c.var;
        EXPECT_EQ(texts(all), c.labels) << c.var;
        ASSERT_EQ(writer.sheet.building_line_tops.count(2), 1u) << c.var;
        EXPECT_NEAR(writer.sheet.building_line_tops.at(2), c.bottom, 1e-9) << c.var;
    }
    // The given depth's mark: a comment line from 0.05 to 1.4 m beyond the
    // footing on the pipe side, the label 0.5 m left of its middle.
    const auto all = draw(2, "budynek", "1.5");
    const auto comments = of(all, "LINE", "E7");
    ASSERT_EQ(comments.size(), 4u);
    EXPECT_EQ(ends_of({comments[0]}), strings{"(20.45, 3.5)-(21.8, 3.5)"});
    EXPECT_NEAR(comments[1].x(10), 20 + 1.1 - 0.5 + 0.1, 1e-9);
}

TEST_F(Buildings, TheRoofRisesFromTheEaveOverTheWallInOneLineOrTwoWhereTheFactorsDiffer) {
    // Roof at 45 degrees on the default building at the last node: the
    // wall on the pipe side 0.25 lower, the other 0.25 higher.
    const std::string roof = "0|0|-1.5|0.2|0.1|1|45";
    auto all = draw(2, "budynek", roof);
    strings obi = lines_on(all, "E11");
    ASSERT_EQ(obi.size(), 8u);
    EXPECT_EQ(obi[5], "(19.75, 2.6)-(19.75, 5.85)");
    EXPECT_EQ(obi[6], "(20.25, 2.6)-(20.25, 6.35)");
    EXPECT_EQ(obi[7], "(19.35, 5.45)-(21.75, 7.85)");

    // Twice the factor on the pipe side: the eave reaches twice as far and
    // the roof breaks over the wall's axis.
    node(1).draw_factor = 2;
    all = draw(2, "budynek", roof);
    obi = lines_on(all, "E11");
    ASSERT_EQ(obi.size(), 9u);
    EXPECT_EQ(obi[0], "(19.2, 2.2)-(20.4, 2.2)");
    EXPECT_EQ(obi[7], "(18.7, 5.45)-(20, 6.1)");
    EXPECT_EQ(obi[8], "(21.75, 7.85)-(20, 6.1)");
}

TEST_F(Buildings, AVariableThatIsNotANumberStopsTheDrawingAndLeavesTheDrawnProfileAsItWas) {
    const uint16_t other = profile({0, 10}, {98, 97.9}, 200, 1, 95);
    struct Case {
        const char* object;
        const char* var;
        const char* var2;
    };
    const Case cases[] = {
        {"budynek", "0|100.5;abc", ""},          {"budynek", "1,5m", ""},
        {"budynek", "0|0|-1.5|0.2|0.1|tak", ""}, {"rynna", "", "fi100"},
        {"wejscie do budynku", "", "0|pol"},
    };
    for (const Case& c : cases) {
        drawing().drawn_profile = other;
        EXPECT_THROW(draw(2, c.object, c.var, c.var2), EConvertError) << c.object << " " << c.var << c.var2;
        EXPECT_EQ(drawing().drawn_profile, other);
    }
    draw(2, "budynek");
    EXPECT_EQ(drawing().drawn_profile, other);
}

// ---- the service pipe --------------------------------------------------------------

TEST_F(Buildings, TheServiceRisesInsideTheWallAndRunsToTheNodeOnlyAtTheEndsOfTheProfile) {
    // The service 0.8 m above the terrain 100.00 (y 5.8); two pipe lines
    // 0.2 apart unless the pipe is drawn with one line.
    struct Case {
        const char* what;
        int node;
        const char* object;
        const char* var2;
        bool single;
        strings pipe;
    };
    const Case cases[] = {
        // At the last node the building stands right: the riser 0.55 m right
        // of the node, the pipe runs back to the node at the invert 97.80.
        {"entry",
         2,
         "wejscie do budynku",
         "",
         false,
         {"(20.95, 5.8)-(20.55, 5.8)", "(20.95, 6)-(20.35, 6)", "(20.35, 6)-(20.35, 3)", "(20.55, 5.8)-(20.55, 2.8)",
          "(20, 2.8)-(20.55, 2.8)", "(20, 3)-(20.35, 3)"}},
        // Offset 0.3 m toward the pipe: the entry's line starts 0.2 m inside
        // the wall face (20.45), not at the set's start (20.65).
        {"entry toward the pipe",
         2,
         "wejscie do budynku",
         "0|-0.3",
         false,
         {"(20.45, 5.8)-(20.25, 5.8)", "(20.45, 6)-(20.05, 6)", "(20.05, 6)-(20.05, 3)", "(20.25, 5.8)-(20.25, 2.8)",
          "(20, 2.8)-(20.25, 2.8)", "(20, 3)-(20.05, 3)"}},
        {"meter set toward the pipe",
         2,
         "zestaw wodomierzowy",
         "0|-0.3",
         false,
         {"(20.65, 5.8)-(20.25, 5.8)", "(20.65, 6)-(20.05, 6)", "(20.05, 6)-(20.05, 3)", "(20.25, 5.8)-(20.25, 2.8)",
          "(20, 2.8)-(20.25, 2.8)", "(20, 3)-(20.05, 3)"}},
        {"entry away from the pipe",
         2,
         "wejscie do budynku",
         "0|0.3",
         false,
         {"(21.25, 5.8)-(20.85, 5.8)", "(21.25, 6)-(20.65, 6)", "(20.65, 6)-(20.65, 3)", "(20.85, 5.8)-(20.85, 2.8)",
          "(20, 2.8)-(20.85, 2.8)", "(20, 3)-(20.65, 3)"}},
        // At the first node the building stands left.
        {"first node",
         0,
         "wejscie do budynku",
         "",
         false,
         {"(-0.95, 5.8)-(-0.55, 5.8)", "(-0.95, 6)-(-0.35, 6)", "(-0.35, 6)-(-0.35, 3.2)", "(-0.55, 5.8)-(-0.55, 3)",
          "(0, 3)-(-0.55, 3)", "(0, 3.2)-(-0.35, 3.2)"}},
        // Between the ends: no run to the node.
        {"middle node",
         1,
         "wejscie do budynku",
         "",
         false,
         {"(9.05, 5.8)-(9.45, 5.8)", "(9.05, 6)-(9.65, 6)", "(9.65, 6)-(9.65, 3.1)", "(9.45, 5.8)-(9.45, 2.9)"}},
        // One line on the pipe's axis.
        {"single line",
         2,
         "wejscie do budynku",
         "",
         true,
         {"(20.95, 5.9)-(20.55, 5.9)", "(20.55, 5.9)-(20.55, 2.9)", "(20, 2.9)-(20.55, 2.9)"}},
    };
    for (const Case& c : cases) {
        topcje->cb_1PipeLine->SetChecked(c.single);
        Form1->rg_PipeOrdinateMode->SetItemIndex(c.single ? 1 : 0);
        const auto all = draw(c.node, c.object, "", c.var2);
        EXPECT_EQ(lines_on(all, "E1"), c.pipe) << c.what;
        EXPECT_TRUE(of(all, "LINE", "E10").empty()) << c.what;
    }
}

TEST_F(Buildings, TheCasingIsCentredOnTheRiserAndReachesTheWallAtTheEnds) {
    struct Case {
        const char* what;
        int node;
        const char* var;
        strings casing;
    };
    const Case cases[] = {
        // 400 mm about the 200 mm riser at the last node: its sides 0.2 m
        // about the pipe's axis up to the service, then along the pipe to
        // the wall face at 19.75.
        {"no levels",
         2,
         "",
         {"(20.25, 3.1)-(20.25, 6.1)", "(20.65, 2.7)-(20.65, 5.7)", "(19.75, 2.7)-(20.65, 2.7)",
          "(19.75, 3.1)-(20.25, 3.1)"}},
        // With levels both sides reach the lowest slab, 100.50.
        {"levels",
         2,
         "0|100.50",
         {"(20.25, 3.1)-(20.25, 5.5)", "(20.65, 2.7)-(20.65, 5.5)", "(19.75, 2.7)-(20.65, 2.7)",
          "(19.75, 3.1)-(20.25, 3.1)"}},
        {"middle node", 1, "", {"(9.75, 3.2)-(9.75, 6.1)", "(9.35, 2.8)-(9.35, 5.7)"}},
    };
    for (const Case& c : cases) {
        const auto all = draw(c.node, "wejscie do budynku", c.var, "400");
        EXPECT_EQ(lines_on(all, "E10"), c.casing) << c.what;
    }
}

TEST_F(Buildings, TheGutterBendsItsDownpipeIntoThePipeAndUnderTheEave) {
    // A 100 mm gutter at the last node: the downpipe 0.05 m outside the
    // wall on the pipe side, its foot bends meeting the pipe's bottom
    // (97.80, y 2.8) and crown (y 3) 0.5 m left of the node.
    auto all = draw(2, "rynna", "", "100");
    EXPECT_EQ(lines_on(all, "E1"), (strings{"(19.7, 3)-(19.7, 6.1)", "(19.6, 3.1)-(19.6, 6.1)"}));
    auto arcs = of(all, "ARC", "E1");
    ASSERT_EQ(arcs.size(), 2u);
    struct expected_arc {
        double x, y, r;
    };
    const expected_arc feet[] = {{19.5, 3, 0.2}, {19.5, 3.1, 0.1}};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(arcs[i].x(), feet[i].x, 1e-9) << i;
        EXPECT_NEAR(arcs[i].y(), feet[i].y, 1e-9) << i;
        EXPECT_NEAR(arcs[i].number(40), feet[i].r, 1e-9) << i;
        EXPECT_NEAR(arcs[i].number(50), 270, 1e-9) << i;
        EXPECT_NEAR(arcs[i].number(51), 360, 1e-9) << i;
    }
    // At the first node the building stands left and the bends turn the
    // other way.
    all = draw(0, "rynna", "", "100");
    arcs = of(all, "ARC", "E1");
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_NEAR(arcs[0].x(), 0.5, 1e-9);
    EXPECT_NEAR(arcs[0].number(50), 180, 1e-9);
    EXPECT_NEAR(arcs[0].number(51), 270, 1e-9);

    // With a 45-degree roof the downpipe ends 1.05 m under the wall top,
    // turns toward the eave and holds the trough.
    all = draw(2, "rynna", "0|0|-1.5|0.2|0.1|1|45", "100");
    const double b = 5.05 - std::tan(std::numbers::pi / 8) * 0.1;
    EXPECT_EQ(lines_on(all, "E1"),
              (strings{"(19.7, 3)-(19.7, 5.05)", "(19.7, 5.05)-(19.414, 5.336)",
                       "(19.6, " + num(b) + ")-(19.32, " + num(b + 0.28) + ")", "(19.6, 3.1)-(19.6, " + num(b) + ")"}));
    arcs = of(all, "ARC", "E1");
    ASSERT_EQ(arcs.size(), 3u);
    EXPECT_NEAR(arcs[0].x(), 19.315, 1e-9);
    EXPECT_NEAR(arcs[0].y(), b + 0.38, 1e-9);
    EXPECT_NEAR(arcs[0].number(40), 0.1, 1e-9);
    EXPECT_NEAR(arcs[0].number(50), 180, 1e-9);
    EXPECT_NEAR(arcs[0].number(51), 360, 1e-9);
}

// ---- the node's vertical line ------------------------------------------------------

TEST_F(Buildings, TheNodeLineStopsAtTheFootingEvenAfterAUserLineFilledTheScratchValues) {
    draw(2, "budynek");
    ASSERT_EQ(writer.sheet.building_line_tops.count(2), 1u);
    EXPECT_NEAR(writer.sheet.building_line_tops.at(2), 2.2, 1e-9);
    writer.add_node_description(p, 2);
    ASSERT_FALSE(writer.drawing_texts.empty());
    EXPECT_NEAR(writer.drawing_texts.back().y, 2.2, 1e-9);

    // A user line of the profile drawn after the building leaves its
    // values in every node's scratch pair; the line still stops at 2.2.
    copy2tempSimple("dno", p);
    EXPECT_EQ(node(2).temp.s1, 97.8);
    writer.drawing_texts.clear();
    writer.add_node_description(p, 2);
    ASSERT_FALSE(writer.drawing_texts.empty());
    EXPECT_NEAR(writer.drawing_texts.back().y, 2.2, 1e-9);

    // Drawn on the scheme, the building leaves nothing for the profile.
    writer.sheet.building_line_tops.clear();
    Form1->tb_PreviewProfile->SetDown(false);
    Form1->tb_PreviewScheme->SetDown(true);
    writer.choose();
    draw(2, "budynek", "", "", 0);
    draw(2, "budynek", "", "", 1);
    EXPECT_TRUE(writer.sheet.building_line_tops.empty());
}

// ---- the plan view ---------------------------------------------------------------

TEST_F(Buildings, InPlanTheBuildingIsAWallAcrossTheConnection) {
    // At the scheme point (0, 0) with the run along 0 degrees: a wall 1.4
    // long at the default 90 degrees to the pipe, or turned with the angle.
    EXPECT_EQ(lines_on(draw(2, "budynek", "", "", 0), "E11"), strings{"(0, -0.7)-(0, 0.7)"});
    EXPECT_EQ(lines_on(draw(2, "budynek", "|||||||||||45", "", 0), "E11"),
              strings{"(-0.494975, -0.494975)-(0.494975, 0.494975)"});
    // No section in plan.
    EXPECT_EQ(draw(2, "budynek", "", "", 0).size(), 1u);
}

// Waits for symbol_anchor (the scheme point and direction of a node).
TEST_F(Buildings, InPlanTheSymbolsTurnWithTheRunAtTheSchemePoint) {
    node(2).drawn->scheme_x = 5;
    node(2).drawn->scheme_y = 3;
    node(2).drawn->scheme_direction = 30;
    // The wall at 90 degrees to the run.
    EXPECT_EQ(lines_on(draw(2, "budynek", "", "", 0), "E11"), strings{"(5.35, 2.393782)-(4.65, 3.606218)"});
    // The service: 1.5 m less the fittings' room along the run.
    EXPECT_EQ(lines_on(draw(2, "wejscie do budynku", "", "", 0), "E1"), strings{"(5, 3)-(6.03923, 3.6)"});
    // The gutter's circle 0.4 m from the point, turned one way or the other.
    for (int flag : {1, 0}) {
        const auto circles = of(draw(2, "rynna", "", "100", 0, flag), "CIRCLE", "E1");
        ASSERT_EQ(circles.size(), 1u) << flag;
        EXPECT_NEAR(circles[0].x(), 5 - 0.4 * std::cos(std::numbers::pi / 6), 1e-9) << flag;
        EXPECT_NEAR(circles[0].y(), flag == 1 ? 2.8 : 3.2, 1e-9) << flag;
        EXPECT_NEAR(circles[0].number(40), 0.1, 1e-9) << flag;
    }
}

// ---- the fittings of other routines ---------------------------------------------------

// Waits for draw_valve and draw_water_meter.
TEST_F(Buildings, TheMeterSetHangsItsFittingsOnTheService) {
    // At the last node: valves 0.224 apart (1.12 x the 200 mm pipe) about
    // the meter 0.336 beyond the set's start 20.95, on the pipe's axis
    // 5.9; the first valve, farthest from the node, crossed.
    const auto all = draw(2, "zestaw wodomierzowy");
    const auto circles = of(all, "CIRCLE", "E12");
    ASSERT_EQ(circles.size(), 4u);
    const double xs[] = {21.734, 21.062, 21.286, 21.51};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(circles[i].x(), xs[i], 1e-9) << i;
        EXPECT_NEAR(circles[i].y(), 5.9, 1e-9) << i;
        EXPECT_NEAR(circles[i].number(40), 0.112, 1e-9) << i;
    }
}

// Waits for draw_cabinet.
TEST_F(Buildings, TheGasCabinetHangsOnTheWallOnThePipeSide) {
    // At the last node the cabinet stands 0.375 m left of the node, its box
    // 0.25 wide from 0.5 to 1 m above the terrain; only its incoming pipe.
    const auto all = draw(2, "szafkb");
    const strings obi = lines_on(all, "E11");
    strings found_edges;
    strings missing_edges;
    for (const char* edge :
         {"(19.5, 6)-(19.75, 6)", "(19.75, 6)-(19.5, 6)", "(19.5, 5.5)-(19.75, 5.5)", "(19.75, 5.5)-(19.5, 5.5)"}) {
        bool found = false;
        for (const std::string& l : obi) found = found || l == edge;
        (found ? found_edges : missing_edges).push_back(edge);
    }
    EXPECT_EQ(found_edges.size(), 2u) << "missing: " << missing_edges.size();
    EXPECT_EQ(of(all, "ARC", "E1").size(), 2u);
}

// ---- through the drawing command -------------------------------------------------

class BuildingOnTheSheet : public profile_sheet_test::SheetTest {
protected:
    BuildingOnTheSheet() { decimal_separator = ','; }
};

// Waits for draw_node_objects, which calls the building routine.
TEST_F(BuildingOnTheSheet, TheBuildingIsDrawnAndItsNodeLineStopsAtItsFooting) {
    // 1:500 (200 units a metre) and 1:100 (1000) in millimetres; the
    // building at the last node stands right of it on a footing 0.6 m under
    // the invert 97.80.
    const uint16_t p = profile_of("P1", 1, {0, 20}, {100, 100}, {98, 97.8});
    node(p, 1).obiekt = "budynek";
    const auto e = draw();
    const odcinek& o = model().profiles[p];
    const double x = o.sheet_x + o.nodes[1].draw_x;
    const double y = (97.2 - o.datum) * 1000;
    EXPECT_TRUE(profile_sheet_test::line_between(e, x - 80, y, x + 80, y));
    EXPECT_TRUE(profile_sheet_test::line_between(e, x, y - 250, x, y));
}

}  // namespace buildings_test
