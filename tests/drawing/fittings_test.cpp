// The fitting symbols read back from the entities they write: the valve
// in both modes, the gate valve and its street box, hydrants, water meters,
// the water tank, ditches, cabinets, the scheme's turned symbols and the
// rows of fittings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "drawing/fittings_fixture.h"
#include "platform/cp1250.h"
#include "platform/exceptions.h"

namespace {

using namespace fittings_test;

constexpr double sin60 = 0.86602540378443864676;

// At node 1 the symbol point lies on the pipe's axis, (9000, 3800): the
// lower ordinate 99.70 plus half of 200 mm over the datum 96. With two
// pipe lines a symbol is 1.12 x 200 = 224 units; on the scheme, or with
// one line, the base size 0.2 m = 200 units.
class FittingSymbols : public FittingsTest {};

TEST_F(FittingSymbols, TheAnchorIsOnTheAxisOrTheSingleLineAndTheSchemePoint) {
    expect_point(writer.symbol_anchor(1, 1), 9000, 3800, "two lines");
    EXPECT_EQ(writer.symbol_anchor(1, 1).z, 0);
    topcje->cb_1PipeLine->SetChecked(true);
    const int modes[][2] = {{0, 3700}, {1, 3800}, {2, 3900}};
    for (const auto& m : modes) {
        Form1->rg_PipeOrdinateMode->SetItemIndex(m[0]);
        expect_point(writer.symbol_anchor(1, 1), 9000, m[1], "one line, mode " + std::to_string(m[0]));
    }
    const point3 scheme = writer.symbol_anchor(0, 1);
    expect_point(scheme, 100, 200, "scheme");
    EXPECT_EQ(scheme.z, 90);
}

TEST_F(FittingSymbols, TheValveStandsUpOnTheProfileAndTurnsWithThePipeOnTheScheme) {
    // On the profile the angle given is not used: the stem points up.
    writer.draw_valve(1, 1, 1, 9000, 3800, 45);
    auto all = entities_of(writer);
    ASSERT_EQ(all.size(), 4u);
    expect_circle(all[0], 9000, 3800, 112, "circle");
    EXPECT_EQ(all[0].layer(), "Symbole");
    EXPECT_EQ(all[0].value(62), "6");
    expect_line(all[1], 9000, 3912, 9000, 3688, "diameter line");
    expect_line(all[2], 9000, 3912, 9000, 3968, "stem");
    expect_line(all[3], 8910.4, 3968, 9089.6, 3968, "handwheel");
    for (const entity& e : all) EXPECT_EQ(e.layer(), "Symbole");

    // On the scheme at 90 degrees the stem lies along -x; no diameter line.
    written::test_painter scheme("s.dxf");
    scheme.draw_valve(0, 0, 1, 100, 200, 90);
    all = entities_of(scheme);
    ASSERT_EQ(all.size(), 3u);
    expect_circle(all[0], 100, 200, 100, "scheme circle");
    expect_line(all[1], 0, 200, -50, 200, "scheme stem");
    expect_line(all[2], -50, 120, -50, 280, "scheme handwheel");
}

TEST_F(FittingSymbols, AGateValveIsABowTieUpToTheOwnScale1000AndATickAbove) {
    // The street box at the design terrain 101.60: top at 5600, 224 wide
    // and 134.4 high; the body 240 high (1.2 x the pipe).
    struct Case {
        int scale;
        std::size_t lines;
    };
    for (const Case c : {Case{1000, 11}, Case{1001, 7}, Case{-1, 7}}) {
        const std::string what = "scale " + std::to_string(c.scale);
        profile().pskalax = c.scale;
        written::test_painter w("g.dxf");
        w.draw_gate_valve(1, 1, 9000, 3800, 0);
        const auto l = of_type(entities_of(w), "LINE");
        ASSERT_EQ(l.size(), c.lines) << what;
        expect_line(l[0], 8888, 5600, 9112, 5600, what + " box top");
        expect_line(l[2], 9112, 5465.6, 8888, 5465.6, what + " box bottom");
        expect_line(l[4], 9000, 3800, 9000, 5532.8, what + " spindle");
        expect_line(l[5], 8932.8, 5532.8, 9067.2, 5532.8, what + " key");
        if (c.lines == 7) {
            // An unsigned compare: a negative scale counts as a huge one.
            expect_line(l[6], 9000, 3750, 9000, 3850, what + " tick");
            continue;
        }
        expect_line(l[6], 8888, 3800, 8888, 3920, what);
        expect_line(l[7], 8888, 3800, 8888, 3680, what);
        expect_line(l[8], 9112, 3920, 9112, 3680, what);
        expect_line(l[9], 8888, 3920, 9112, 3680, what);
        expect_line(l[10], 8888, 3680, 9112, 3920, what);
    }
}

TEST_F(FittingSymbols, AGateValveOfARowHasSchemeSizesAndNoBox) {
    node(1).obiekt = "grupa";
    node(1).var = "zas;";
    writer.draw_fitting_group(0, 1, 9000, 3800, 1);
    const auto l = lines();
    ASSERT_EQ(l.size(), 5u);
    expect_line(l[0], 8900, 3800, 8900, 3900, "left edge");
    expect_line(l[2], 9100, 3900, 9100, 3700, "right edge");
    expect_line(l[4], 8900, 3700, 9100, 3900, "diagonal");
}

TEST_F(FittingSymbols, HydrantsAboveAndBelowGroundAndOnABranch) {
    struct Case {
        const char* object;
        const char* variables;
        double box_top;       // design terrain 101.60, 0.8 higher above ground
        double circle_y;      // one size higher on a branch
        double spindle_from;  // from the circle's top
        bool stub, diagonal;
    };
    const Case cases[] = {
        {"hydrant nadz.", "|0", 6400, 3800, 3912, false, false},
        {"Hydrant NADZ.", "|1", 6400, 4024, 4136, true, false},
        {"hydrant podz.", "|0", 5600, 3800, 3912, false, true},
    };
    for (const Case& c : cases) {
        node(1).obiekt = c.object;
        node(1).var = c.variables;
        written::test_painter w("h.dxf");
        w.draw_hydrant(1, 1);
        const auto all = entities_of(w);
        const auto l = of_type(all, "LINE");
        const auto ci = of_type(all, "CIRCLE");
        const std::string what = std::string(c.object) + " " + c.variables;
        ASSERT_EQ(ci.size(), 1u) << what;
        expect_circle(ci[0], 9000, c.circle_y, 112, what);
        ASSERT_EQ(l.size(), 6u + (c.stub ? 1 : 0) + (c.diagonal ? 1 : 0)) << what;
        expect_line(l[0], 8888, c.box_top, 9112, c.box_top, what + " box");
        expect_line(l[4], 9000, c.spindle_from, 9000, c.box_top - 67.2, what + " spindle");
        if (c.stub) expect_line(l[6], 9000, 3800, 9000, 3912, what + " stub");
        if (c.diagonal) expect_line(l[6], 8874.56, 3701.44, 9125.44, 3898.56, what + " diagonal");
        for (const entity& e : all) EXPECT_EQ(e.layer(), "Symbole") << what;
    }
}

TEST_F(FittingSymbols, TheMetersArrowLeansUpInTheFlowDirection) {
    struct Case {
        bool left_to_right;
        double head_x, tail_x;
    };
    for (const Case c : {Case{true, 9112, 8888}, Case{false, 8888, 9112}}) {
        profile().pl2r_wart = c.left_to_right;
        written::test_painter w("m.dxf");
        w.draw_water_meter(1, 1, 9000, 3800, 30);
        const auto all = entities_of(w);
        ASSERT_EQ(all.size(), 4u);
        expect_circle(all[0], 9000, 3800, 112);
        // The shaft from the lower end to the head, twice the diameter long.
        expect_line(all[1], c.tail_x, 3800 - 224 * sin60, c.head_x, 3800 + 224 * sin60,
                    c.left_to_right ? "left to right" : "right to left");
        for (int i = 2; i < 4; ++i)
            expect_point(all[static_cast<std::size_t>(i)].point(11), c.head_x, 3800 + 224 * sin60, "head");
    }
}

TEST_F(FittingSymbols, TheWaterTanksRiserBendsIntoTheIncomingPipeAtTheLastNode) {
    // Node 2 stands where the sheet draws it: X0 5000 + 20 m at 200 units
    // a metre + 30 m at 100 = 12000 (its chainage 50 at the profile's
    // factor 200 would be 15000, off the node); terrain 101.60 (5600), pipe
    // 2.2 m below it (3400), 200 mm. The box is 1 m at the profile's factor
    // wide: 12000 - 100 to 12000 + 100.
    node(2).zag = value_pair(2.4, 2.2);
    node(2).fi = value_pair(200);
    writer.draw_water_tank(0, 2, 1);
    const auto l = lines();
    ASSERT_EQ(l.size(), 4u + 1 + 6 + 2);
    expect_line(l[0], 11900, 7100, 12100, 7100, "tank top");
    expect_line(l[2], 12100, 5600, 11900, 5600, "tank bottom on the terrain");
    expect_line(l[4], 11900, 6650, 12100, 6650, "water level");
    EXPECT_EQ(l[4].layer(), "Symbole");
    EXPECT_EQ(l[4].value(62), "3");  // the comment colour
    expect_point(l[5].point(10), 11980, 6650, "level mark");
    // The riser's walls 0.1 m (20 units) either side of the node, the
    // bends' centre 0.2 m (40 units) before it.
    expect_line(l[11], 12020, 3460, 12020, 5600, "outer riser wall");
    expect_line(l[12], 11980, 3620, 11980, 5600, "inner riser wall");
    const auto a = arcs();
    ASSERT_EQ(a.size(), 2u);
    expect_arc(a[0], 11960, 3460, 60, 270, 360, "outer bend");
    expect_arc(a[1], 11960, 3620, 20, 270, 360, "inner bend");
    for (const entity& e : a) EXPECT_EQ(e.layer(), "Rury");

    // Elsewhere it bends the other way, into the outgoing pipe.
    written::test_painter w("t.dxf");
    node(1).zag = value_pair(2.4, 2.2);
    w.draw_water_tank(0, 1, 1);
    const auto b = of_type(entities_of(w), "ARC");
    ASSERT_EQ(b.size(), 2u);
    expect_arc(b[0], 9040, 3960, 60, 180, 270, "outgoing bend");

    // On the scheme: a circle of half the profile's factor.
    written::test_painter s("s.dxf");
    s.draw_water_tank(0, 1, 0);
    const auto all = entities_of(s);
    ASSERT_EQ(all.size(), 1u);
    expect_circle(all[0], 100, 200, 100, "scheme");
}

// A main that does not start at chainage 0 draws its first node at the
// profile's start: with the chainages 50.73, 70.73 and 100.73 the nodes
// stand where they stood (5000, 9000, 12000), and so does a tank at the
// first one, its box from 5000 - 100 to 5000 + 100 (at its chainage it
// would stand at 5000 + 50.73 x 200 = 15146, half a profile off).
TEST_F(FittingSymbols, AWaterTankStandsAtItsNodeWhereverTheChainagesStart) {
    for (wezel& w : profile().nodes) w.odl += 50.73;
    node(0).zag = value_pair(2.4, 2.4);
    writer.draw_water_tank(0, 0, 1);
    const auto l = lines();
    ASSERT_EQ(l.size(), 4u + 1 + 6 + 2);
    // The terrain 102.40 over the datum 96 at Fy 1000: 6400; the box 1.5 m
    // (1500) high over it.
    expect_line(l[0], 4900, 7900, 5100, 7900, "tank top");
    expect_line(l[2], 5100, 6400, 4900, 6400, "tank bottom on the terrain");
}

TEST_F(FittingSymbols, ADitchsWaterIsNoneOrALevelWithoutTextOrAShortLineAboveItsDepth) {
    // Node 1: terrain 102.10 (6100), bottom 100.00 (4000), 2 m wide at the
    // top and 0.6 m at the bottom: the slopes come in 0.7 m on each side,
    // at 200 units a metre on the left and 100 on the right.
    struct Case {
        const char* level;
        std::size_t koment_lines;  // the bottom mark's three leaders, six of the level mark, the label's, the line
        std::vector<std::string> labels;
        double line_x1, line_x2, line_y;
    };
    const Case cases[] = {
        {"111", 3, {"100,00"}, 0, 0, 0},
        {"0", 3 + 6 + 1, {"100,00"}, 8940, 9030, 4000},
        {"3", 3 + 6 + 3 + 1, {"100,00", "103,00"}, 8800, 9200, 7000},
    };
    for (const Case& c : cases) {
        node(1).obiekt = "rów"_cp;
        node(1).var = std::string("100|2|0,6|0|") + c.level;
        written::test_painter w("d.dxf");
        w.draw_ditch(1);
        const auto all = entities_of(w);
        const std::string what = std::string("level ") + c.level;
        const auto koment = of_type(annotation_test::on_layer(all, "Komentarze"), "LINE");
        ASSERT_EQ(koment.size(), c.koment_lines) << what;
        const auto t = of_type(all, "TEXT");
        ASSERT_EQ(t.size(), c.labels.size()) << what;
        for (std::size_t i = 0; i < t.size(); ++i) EXPECT_EQ(t[i].value(1), c.labels[i]) << what;
        if (c.koment_lines > 3) expect_line(koment.back(), c.line_x1, c.line_y, c.line_x2, c.line_y, what + " water");
        const auto ter = annotation_test::on_layer(all, "Teren");
        ASSERT_EQ(ter.size(), 3u) << what;
        expect_line(ter[0], 8800, 6100, 8940, 4000, what + " left slope");
        expect_line(ter[1], 8940, 4000, 9030, 4000, what + " bottom");
        expect_line(ter[2], 9100, 6100, 9030, 4000, what + " right slope");
    }
}

TEST_F(FittingSymbols, AWaterSurfaceInsideTheDitchSpansItAtItsHeight) {
    node(1).var = "100|2|0,6|0,1|1";
    writer.draw_ditch(1);
    // k = 1 m of 2.1 m; the bottom 0.1 m right at the left factor 200.
    const double k = 1 / 2.1;
    const auto koment = of_type(on("Komentarze"), "LINE");
    ASSERT_FALSE(koment.empty());
    expect_line(koment.back(), 9000 - 60 + (1 - k) * 20 - 200 * k * 0.7, 5000, 9000 + 30 + (1 - k) * 20 + 100 * k * 0.7,
                5000, "water");
    expect_point(koment[3].point(10), 9000 + (1 - k) * 20, 5000, "level mark");
    ASSERT_EQ(texts().size(), 2u);
    EXPECT_EQ(texts()[1].value(1), "101,00");
}

TEST_F(FittingSymbols, ACabinetsIncomingPipeOfNoSizeTakesTheOutgoingSize) {
    // Terrain height 6 m over the datum; pipe 99.80 in, 99.70 out.
    writer.draw_cabinet(0, 1, 1, 9000, 0, 6, 0, 100);
    const auto obi = on("Obiekty");
    ASSERT_EQ(obi.size(), 4u);
    expect_line(obi[0], 8975, 7000, 9025, 7000, "box top, 0.25 m at the incoming factor");
    expect_line(obi[2], 9025, 6500, 8975, 6500, "box bottom");
    const auto pipe = on("Rury");
    ASSERT_EQ(pipe.size(), 12u);
    // In: 100 mm at the factor 200, bending 3 diameters (60) and 2 (40).
    expect_line(pipe[0], 8990, 3860, 8990, 6500, "in, outer");
    expect_line(pipe[1], 8992, 3860, 8992, 6500, "in, casing");
    expect_line(pipe[2], 8970, 3940, 8970, 6500, "in, inner");
    expect_line(pipe[3], 8968, 3940, 8968, 6500, "in, inner casing");
    expect_arc(pipe[4], 8930, 3860, 60, 270, 0, "in, outer bend");
    expect_arc(pipe[5], 8930, 3940, 40, 270, 0, "in, inner bend");
    // Out: the factor 100.
    expect_line(pipe[6], 9005, 3730, 9005, 6500, "out, outer");
    expect_line(pipe[8], 9015, 3820, 9015, 6500, "out, inner");
    expect_arc(pipe[10], 9035, 3730, 30, 180, 270, "out, outer bend");
    expect_arc(pipe[11], 9035, 3820, 20, 180, 270, "out, inner bend");

    // With one pipe line only the outer walls bend.
    topcje->cb_1PipeLine->SetChecked(true);
    written::test_painter w("c.dxf");
    w.draw_cabinet(0, 1, 1, 9000, 0, 6, -1, 100);
    const auto one = annotation_test::on_layer(entities_of(w), "Rury");
    ASSERT_EQ(one.size(), 4u) << "a negative incoming diameter draws no incoming pipe";
    expect_line(one[2], 9006, 3820, 9006, 6500, "out, casing at the outer wall's side");
}

TEST_F(FittingSymbols, SchemeSymbolsTurnWithThePipe) {
    // Node 1's scheme point (100, 200) at 90 degrees: (dx, dy) -> (-dy, dx).
    writer.draw_standpipe(0, 1);
    auto all = entities_of(writer);
    ASSERT_EQ(all.size(), 5u);
    expect_line(all[0], 100, 200, 0, 200, "standpipe stem");
    expect_circle(all[1], -100, 200, 100, "standpipe head");
    expect_line(all[2], -100, 60, -100, 100, "tick");
    expect_line(all[3], -100, 340, -100, 300, "tick");
    expect_line(all[4], -200, 200, -240, 200, "tick");

    written::test_painter drain("d.dxf");
    drain.draw_drain(0, 1);
    all = entities_of(drain);
    ASSERT_EQ(all.size(), 5u);
    expect_line(all[0], 120, 100, 200, 200, "notch");
    expect_line(all[1], 120, 300, 200, 200, "notch");
    expect_line(all[2], 200, 200, 400, 200, "outflow arrow");
    expect_point(all[3].point(11), 400, 200, "head");

    written::test_painter air("a.dxf");
    air.draw_air_valve(0, 1);
    all = entities_of(air);
    ASSERT_EQ(all.size(), 3u);
    expect_line(all[0], 100, 200, -200, 200, "air valve arrow");
    expect_point(all[1].point(11), -200, 200, "head");

    // The transition and the cabinet: turned rectangles on the pipe element.
    drawing().x_factor = 100;
    written::test_painter box("b.dxf");
    box.draw_cabinet(0, 1, 0, 0, 0, 0, 0, 0);
    all = entities_of(box);
    ASSERT_EQ(all.size(), 4u);
    expect_line(all[0], 70, 187.5, 70, 212.5, "cabinet");
    for (const entity& e : all) EXPECT_EQ(e.layer(), "Rury");
}

TEST_F(FittingSymbols, OnTheProfileTheDrainHangsUnderTheBottomOutlineAndTheAirValveRises) {
    writer.draw_drain(1, 1);
    writer.draw_air_valve(1, 1);
    const auto l = lines();
    ASSERT_EQ(l.size(), 8u);
    // Two lines: under the bottom 99.70, the notch 20 and 100 below it.
    expect_line(l[0], 8888, 3680, 9000, 3600, "notch");
    expect_line(l[2], 9000, 3600, 9000, 3400, "outflow");
    expect_line(l[5], 9000, 3800, 9000, 4100, "air valve from the axis");
}

TEST_F(FittingSymbols, ATransitionIsABandAcrossThePipe) {
    writer.draw_transition(0, 1, 1);
    const auto obi = on("Obiekty");
    ASSERT_EQ(obi.size(), 4u);
    // 0.25 x 0.224 m wide at the factor 100, 1.5 x 0.2 m high about the axis.
    expect_line(obi[0], 9000 - 2.8, 3950, 9000 + 2.8, 3950, "top");
    expect_line(obi[2], 9000 + 2.8, 3650, 9000 - 2.8, 3650, "bottom");
}

// ---------------------------------------------------------------------------
// Rows of fittings

class FittingGroups : public FittingsTest {
protected:
    FittingGroups() { node(1).obiekt = "grupa"; }
};

TEST_F(FittingGroups, EachItemTakesItsSlotAndTheMiddleOneStandsOnTheNode) {
    struct Case {
        const char* list;
        std::vector<double> circles;  // x of the valve and meter circles
        std::size_t lines;
    };
    // Slots 224 wide from 9000 - 3 x 112: centres 8776, 9000 and 9224.
    const Case cases[] = {
        {"zas;z;wod;", {9000, 9224}, 5 + 2 + 3},
        {"zas;;z;", {9224}, 5 + 2},
        {"zz;x;r;", {8776}, 3 + 2},
        {"", {}, 0},
    };
    for (const Case& c : cases) {
        node(1).var = c.list;
        written::test_painter w("g.dxf");
        w.draw_fitting_group(0, 1, 9000, 3800, 1);
        const auto all = entities_of(w);
        const auto ci = of_type(all, "CIRCLE");
        ASSERT_EQ(ci.size(), c.circles.size()) << c.list;
        for (std::size_t i = 0; i < ci.size(); ++i) expect_circle(ci[i], c.circles[i], 3800, 112, c.list);
        EXPECT_EQ(of_type(all, "LINE").size(), c.lines) << c.list;
    }
}

TEST_F(FittingGroups, APipePieceLiesOnTheOutlinesOrOnTheSingleLine) {
    node(1).var = "r;";
    writer.draw_fitting_group(0, 1, 9000, 3800, 1);
    auto l = lines();
    ASSERT_EQ(l.size(), 2u);
    expect_line(l[0], 9112, 3700, 8888, 3700, "bottom outline");
    expect_line(l[1], 9112, 3900, 8888, 3900, "top outline");

    // One line drawn at the axis (mode "osi"): the piece on it.
    topcje->cb_1PipeLine->SetChecked(true);
    Form1->rg_PipeOrdinateMode->SetItemIndex(1);
    written::test_painter w("r.dxf");
    w.draw_fitting_group(0, 1, 9000, 3800, 1);
    l = of_type(entities_of(w), "LINE");
    ASSERT_EQ(l.size(), 1u);
    expect_line(l[0], 9100, 3800, 8900, 3800, "single line");
}

TEST_F(FittingGroups, OnTheSchemeTheRowTurnsAboutTheSchemePoint) {
    node(1).var = "z;wod;r;";
    writer.draw_fitting_group(0, 1, 100, 200, 0);
    // Slots of 200 from -200, turned by 90 about (100, 200).
    const auto ci = circles();
    ASSERT_EQ(ci.size(), 2u);
    expect_circle(ci[0], 100, 0, 100, "valve");
    expect_circle(ci[1], 100, 200, 100, "meter");
    ASSERT_FALSE(lines().empty());
    EXPECT_TRUE(has_line(100, 300, 100, 500)) << "the pipe piece along the turned row";
}

TEST_F(FittingGroups, ARowIsDrawnOnlyForTheNetworksOfItsElement) {
    node(1).var = "zas;z;wod;";
    struct Case {
        const char* media;
        bool draw;
        std::size_t entities;
    };
    for (const Case c : {Case{"w,", true, 0}, Case{"k,", true, 12}, Case{"a", false, 0}}) {
        linia_def& e = settings().line_defs[element_obi_symb];
        e.media = c.media;
        e.draw = c.draw;
        written::test_painter w("n.dxf");
        w.draw_fitting_group(0, 1, 9000, 3800, 1);
        EXPECT_EQ(entities_of(w).size(), c.entities) << c.media;
    }
}

}  // namespace

namespace {

using namespace fittings_test;

class DitchOnTheSheet : public FittingsTest {};

TEST_F(DitchOnTheSheet, TheTerrainLineBringsTheDitchOfItsNode) {
    node(1).obiekt = "Rów przydrożny"_cp;
    node(1).var = "100|2|0,6|0|111";
    writer.draw_profile_lines(0);
    EXPECT_TRUE(has_line(8940, 4000, 9030, 4000)) << "the ditch bottom";
    EXPECT_EQ(texts().front().value(1), "100,00");
}

}  // namespace

namespace {

using namespace fittings_test;

TEST_F(DitchOnTheSheet, AVariableThatIsNotANumberStopsTheDrawing) {
    node(1).var = "100|2|dno|0|111";
    EXPECT_THROW(writer.draw_ditch(1), EConvertError);
    EXPECT_TRUE(of_type(entities_of(writer), "LINE").empty());
}

}  // namespace
