// Extension rings and risers read back from the lines they write: the rings
// drawn up a gap, the material lines they leave in the drawn profile for
// the bill of materials, and the riser's forms in side view and plan.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "drawing/annotation_fixture.h"
#include "drawing/profile_sheet_support.h"
#include "model/objects.h"
#include "model/settings_state.h"
#include "platform/exceptions.h"
#include "widgets/aligrid.h"

namespace risers_test {

using annotation_test::AnnotationTest;
using written::entities_of;
using written::entity;

struct segment {
    double x1, y1, x2, y2;
};

// The annotation sheet (U 1000, Fy 1000, profile at x 5000, datum 96, nodes
// at x 5000, 9000 and 12000 drawn at 200, 100 and 100 units a metre) with
// the structures on layer "Obiekty" (colour 2) and the pipes on "Rury"
// (colour 5); nodes named "W1" to "W3".
class RisersTest : public AnnotationTest {
protected:
    RisersTest() {
        TStringGrid& layers = *topcje->sag_Layers;
        layers.SetRowCount(2 + 9);
        layers.SetCell(1, 2 + 7, "Obiekty");
        layers.SetCell(1, 2 + 8, "Rury");
        element(element_obi, "Obiekty", 2);
        element(element_rura, "Rury", 5);
        for (std::size_t i = 0; i < profile().nodes.size(); ++i) profile().nodes[i].wez = "W" + std::to_string(i + 1);
        Form1->tb_PreviewSump->SetDown(false);
        Form1->tb_PreviewCrossSection->SetDown(false);
        writer.choose();
        topcje->cb_1PipeLine->SetChecked(false);
    }

    void choose_sump_sheet() {
        Form1->tb_PreviewProfile->SetDown(false);
        Form1->tb_PreviewSump->SetDown(true);
        writer.choose();
    }

    std::vector<segment> lines_on(const std::string& layer) const {
        std::vector<segment> out;
        for (const entity& e : entities_of(writer))
            if (e.type == "LINE" && e.value(8) == layer)
                out.push_back({e.number(10), e.number(20), e.number(11), e.number(21)});
        return out;
    }

    static void expect_lines(const std::vector<segment>& got, const std::vector<segment>& expected,
                             const std::string& what) {
        ASSERT_EQ(got.size(), expected.size()) << what;
        for (std::size_t i = 0; i < got.size(); ++i) {
            const std::string which = what + ", line " + std::to_string(i);
            EXPECT_NEAR(got[i].x1, expected[i].x1, 1e-6) << which;
            EXPECT_NEAR(got[i].y1, expected[i].y1, 1e-6) << which;
            EXPECT_NEAR(got[i].x2, expected[i].x2, 1e-6) << which;
            EXPECT_NEAR(got[i].y2, expected[i].y2, 1e-6) << which;
        }
    }

    // The material lines a painter counted for the drawn profile.
    static const std::vector<mat_stat>& materials(const written::test_painter& w) {
        static const std::vector<mat_stat> none;
        const auto& lines = w.sheet.materials.added_materials;
        const auto found = lines.find(drawing().drawn_profile);
        return found == lines.end() ? none : found->second;
    }
    const std::vector<mat_stat>& materials() const { return materials(writer); }
};

// ---- extension rings ----

TEST_F(RisersTest, RingsFillTheGapAndTheirMaterialLineCountsThem) {
    // 2.5 m of 1 m rings, 0.8 m wide and 1 m long, at node 1 (100 units a
    // metre along the profile).
    const int n = writer.shaft_extension(1000, 1, 9000, 4000, 2500, 0.8, 1, 0, 0);
    EXPECT_EQ(n, 3);
    expect_lines(lines_on("Obiekty"),
                 {{9000, 4000, 9000, 6500},
                  {9100, 4000, 9100, 6500},
                  {9000, 4000, 9100, 4000},
                  {9000, 5000, 9100, 5000},
                  {9000, 6000, 9100, 6000}},
                 "three rings");
    for (const entity& e : entities_of(writer)) EXPECT_EQ(e.value(62), "2");
    ASSERT_EQ(materials().size(), 1u);
    const mat_stat& m = materials()[0];
    EXPECT_EQ(m.main.name, "Nadbudowa 0,80 x 1,00 m, wys. 2,50 m (3 x 1,00 m)");
    EXPECT_EQ(m.main.unit, 90);
    EXPECT_EQ(m.main.quantity, 3);
    EXPECT_EQ(m.main.quantity2, 3);
    EXPECT_EQ(m.adds.type, "s");
    EXPECT_EQ(m.adds.node_name, "W2");
    EXPECT_EQ(m.adds.cad_color, 1);  // the rest blanked as for any material line
}

TEST_F(RisersTest, TheCountLimitsTheRingsDrawnAndCounted) {
    struct Case {
        const char* what;
        int max_count;
        int rings;
        double top;  // y of the walls' tops
    };
    // 2.5 m of 1 m rings, round 0.8 m (length 0), at node 1.
    const Case cases[] = {
        {"no limit", 0, 3, 6500},
        {"at most 2: stops at 2 m", 2, 2, 6000},
        {"at most 3: the gap", 3, 3, 6500},
        {"no ring (a cover's 255)", -1, 0, 4000},
    };
    for (const Case& c : cases) {
        written::test_painter w("x.dxf");
        EXPECT_EQ(w.shaft_extension(0, 1, 9000, 4000, 2500, 0.8, 1, c.max_count, 0), c.rings) << c.what;
        std::vector<segment> expected = {{9000, 4000, 9000, c.top}, {9080, 4000, 9080, c.top}};
        for (int i = 0; i < c.rings; ++i) expected.push_back({9000, 4000 + i * 1000.0, 9080, 4000 + i * 1000.0});
        std::vector<segment> got;
        for (const entity& e : entities_of(w))
            if (e.type == "LINE") got.push_back({e.number(10), e.number(20), e.number(11), e.number(21)});
        expect_lines(got, expected, c.what);
        // The material line stays, naming the whole extension; its
        // quantity is what was drawn.
        ASSERT_EQ(materials(w).size(), 1u) << c.what;
        EXPECT_EQ(materials(w)[0].main.name, "Nadbudowa fi 0,80 m, wys. 1,00 m") << c.what;
        EXPECT_EQ(materials(w)[0].main.quantity, c.rings) << c.what;
        EXPECT_EQ(materials(w)[0].main.quantity2, c.rings) << c.what;
    }
}

TEST_F(RisersTest, AGapOfFiveMillimetresOrLessOnlyClosesTheNeck) {
    struct Case {
        const char* what;
        uint16_t length;
        double gap, width;
        double end;  // x of the cap line's end
    };
    const Case cases[] = {
        // A round neck: the line runs across its width.
        {"5 mm, round", 0, 5, 0.6, 9060},
        {"no gap, round", 0, 0, 0.6, 9060},
        {"below the top, round", 0, -300, 0.6, 9060},
        {"5 mm, 1 m long", 1000, 5, 0.6, 9100},
    };
    for (const Case& c : cases) {
        written::test_painter w("x.dxf");
        EXPECT_EQ(w.shaft_extension(c.length, 1, 9000, 4000, c.gap, c.width, 0.25, 0, 0.08), 0) << c.what;
        std::vector<segment> got;
        for (const entity& e : entities_of(w))
            if (e.type == "LINE") got.push_back({e.number(10), e.number(20), e.number(11), e.number(21)});
        expect_lines(got, {{9000, 4000, c.end, 4000}}, c.what);
        EXPECT_TRUE(materials(w).empty()) << c.what;
    }
    // Just over 5 mm is an extension.
    EXPECT_EQ(writer.shaft_extension(0, 1, 9000, 4000, 5.001, 0.6, 0.25, 0, 0), 1);
    EXPECT_EQ(materials().size(), 1u);
}

TEST_F(RisersTest, RingCountsStayWhole) {
    // A ring height mistyped as 1 mm: 0.3 m takes 300 rings, not 300 mod 256.
    const int n = writer.shaft_extension(0, 1, 9000, 4000, 300, 0.6, 0.001, 0, 0);
    EXPECT_EQ(n, 300);
    EXPECT_EQ(lines_on("Obiekty").size(), 2u + 300u);
    ASSERT_EQ(materials().size(), 1u);
    EXPECT_EQ(materials()[0].main.quantity, 300);
    EXPECT_EQ(materials()[0].main.quantity2, 300);
}

TEST_F(RisersTest, AGapOfWholeRingsTakesNoRingMore) {
    // 101.30 - 97.10 - 3.00 m is 1.2 m as typed, 1.2000000000000028 m in
    // binary: four rings of 0.3 m, not five.
    const double gap = (101.3 - 97.1 - 3.0) * 1000;
    ASSERT_GT(gap / 1000 / 0.3, 4.0);
    EXPECT_EQ(writer.shaft_extension(0, 1, 9000, 4000, gap, 0.6, 0.3, 0, 0), 4);
    ASSERT_EQ(materials().size(), 1u);
    EXPECT_EQ(materials()[0].main.quantity, 4);
}

TEST_F(RisersTest, ARingHeightOfZeroMakesOneRingOfTheGap) {
    EXPECT_EQ(writer.shaft_extension(0, 1, 9000, 4000, 700, 0.6, 0, 0, 0), 1);
    ASSERT_EQ(materials().size(), 1u);
    EXPECT_EQ(materials()[0].main.name, "Nadbudowa fi 0,60 m, wys. 0,70 m");
    expect_lines(lines_on("Obiekty"), {{9000, 4000, 9000, 4700}, {9060, 4000, 9060, 4700}, {9000, 4000, 9060, 4000}},
                 "one ring");
}

TEST_F(RisersTest, DoubleWallsStandOnTheWallsBelow) {
    // The sump neck of a 1:100 sheet in metres: U 1, Fy 1, the node drawn
    // at 1 unit a metre. A 0.6 m opening on a neck top at (9.6, 4), 0.5 m
    // under the terrain, rings of 0.25 m, walls 0.08 m.
    drawing().units_per_metre = 1;
    drawing().y_factor = 1;
    profile().nodes[1].draw_factor = 1;
    EXPECT_EQ(writer.shaft_extension(0, 1, 9.6, 4, 0.5, 0.6, 0.25, 0, 0.08), 2);
    expect_lines(lines_on("Obiekty"),
                 {{9.6, 3.92, 9.6, 4.5},
                  {10.2, 3.92, 10.2, 4.5},
                  {9.52, 4, 9.52, 4.5},
                  {10.28, 4, 10.28, 4.5},
                  {9.52, 4, 10.28, 4},
                  {9.52, 4.25, 10.28, 4.25}},
                 "double walls");
    ASSERT_EQ(materials().size(), 1u);
    EXPECT_EQ(materials()[0].main.name, "Nadbudowa fi 0,60 m, wys. 0,25 m");
    EXPECT_EQ(materials()[0].main.quantity, 2);
}

TEST_F(RisersTest, WallsOfFiveCentimetresOrLessAreNotDrawnOnTheProfile) {
    writer.shaft_extension(0, 1, 9000, 4000, 500, 0.6, 0.25, 0, 0.05);
    expect_lines(
        lines_on("Obiekty"),
        {{9000, 4000, 9000, 4500}, {9060, 4000, 9060, 4500}, {9000, 4000, 9060, 4000}, {9000, 4250, 9060, 4250}},
        "single wall");
}

TEST_F(RisersTest, TheSumpSheetDrawsRingsAtItsOwnScaleAndCountsNothing) {
    // The sump sheet: 200 units a metre across, any wall drawn double and
    // the joints always across the walls.
    choose_sump_sheet();
    EXPECT_EQ(writer.shaft_extension(0, 1, 9000, 4000, 500, 0.6, 0.25, 0, 0.05), 2);
    expect_lines(lines_on("Obiekty"),
                 {{9000, 3950, 9000, 4500},
                  {9120, 3950, 9120, 4500},
                  {8990, 4000, 8990, 4500},
                  {9130, 4000, 9130, 4500},
                  {8990, 4000, 9130, 4000},
                  {8990, 4250, 9130, 4250}},
                 "on the sump sheet");
    EXPECT_TRUE(materials().empty());

    // Without walls the joints span the opening.
    written::test_painter w("x.dxf");
    w.shaft_extension(0, 1, 9000, 4000, 250, 0.6, 0.25, 0, 0);
    std::vector<segment> got;
    for (const entity& e : entities_of(w))
        if (e.type == "LINE") got.push_back({e.number(10), e.number(20), e.number(11), e.number(21)});
    expect_lines(got, {{9000, 4000, 9000, 4250}, {9120, 4000, 9120, 4250}, {9000, 4000, 9120, 4000}}, "no walls");
    EXPECT_TRUE(materials().empty());
}

// The closing box after a drainage run is one box, its node of the table:
// its rings are counted once, whatever the page marks at the drains' ends
// and however many beds the field has.
TEST_F(RisersTest, AfterADrainageRunTheClosingBoxsRingsAreCountedOnce) {
    profile().nodes[0].obiekt = "sl-rr";
    profile().nodes[1].obiekt = "sl-rbou";
    Form1->tb_DrainageTrenchAmount->SetPosition(3);
    TStringAlignGrid& ends = *Form1->sg_LastSump;
    ends.SetRowCount(4);
    ends.set_cell_colour(0, 0, clGreen);
    ends.set_cell_colour(0, 2, clGreen);
    ASSERT_EQ(ile_koncowych_studz(), 2);
    for (const int beds : {1, 2})
        for (const int node : {0, 1, 2}) {
            settings().drainage_beds = static_cast<uint8_t>(beds);
            written::test_painter w("x.dxf");
            EXPECT_EQ(w.shaft_extension(0, node, 9000, 4000, 750, 0.6, 0.25, 0, 0), 3) << node;
            ASSERT_EQ(materials(w).size(), 1u) << node;
            // The 3 rings of the one box.
            EXPECT_EQ(materials(w)[0].main.quantity, 3) << node << ", " << beds << " beds";
            EXPECT_EQ(materials(w)[0].main.quantity2, 3) << node;
        }
    settings().drainage_beds = 1;
}

TEST_F(RisersTest, EachExtensionAddsItsOwnLine) {
    writer.shaft_extension(0, 0, 5000, 4000, 500, 0.6, 0.25, 0, 0);
    writer.shaft_extension(1000, 2, 12000, 4000, 2500, 0.8, 1, 0, 0);
    ASSERT_EQ(materials().size(), 2u);
    EXPECT_EQ(materials()[0].adds.node_name, "W1");
    EXPECT_EQ(materials()[1].adds.node_name, "W3");
    EXPECT_EQ(materials()[1].main.name, "Nadbudowa 0,80 x 1,00 m, wys. 2,50 m (3 x 1,00 m)");
}

// ---- risers ----

// A riser at node 1 (x 9000, 100 units a metre, pipe bottom 99.80, 200 mm):
// 110 mm wide (11 units), 3 m above the pipe top, so the pipe's bottom at
// 3800, its top at 4000 and the riser's top at 7000; the foot reaches
// 16.5 units to the right.
class Risers : public RisersTest {
protected:
    Risers() { profile().nodes[1].obiekt = "pion"; }
    void riser(const std::string& variables, int node = 1) {
        profile().nodes[static_cast<std::size_t>(node)].obiekt = "pion";
        profile().nodes[static_cast<std::size_t>(node)].var = variables;
        writer.draw_riser(0, node, 1);
    }
};

TEST_F(Risers, OneLineStandsOnThePipeOrdinateItsFootPointsAlong) {
    topcje->cb_1PipeLine->SetChecked(true);
    struct Case {
        const char* what;
        const char* variables;
        int ordinate_mode;
        std::vector<segment> expected;
    };
    const Case cases[] = {
        {"bottom", "110|3||0|0|0|0", 0, {{9000, 3800, 9000, 7000}, {9000, 3800, 9016.5, 3800}}},
        {"axis", "110|3||0|0|0|0", 1, {{9000, 3900, 9000, 7000}, {9000, 3900, 9016.5, 3900}}},
        {"top", "110|3||0|0|0|0", 2, {{9000, 4000, 9000, 7000}, {9000, 4000, 9016.5, 4000}}},
        {"cleanout", "110|3||0|0|0|1", 0, {{9000, 3900, 9000, 7000}, {9000, 3900, 9016.5, 3800}}},
        {"cleanout, axis", "110|3||0|0|0|1", 1, {{9000, 4000, 9000, 7000}, {9000, 4000, 9016.5, 3900}}},
        {"cleanout and 2x45",
         "110|3||0|0|1|1",
         0,
         {{9000, 3900, 9000, 7000}, {9000, 3800, 9016.5, 3800}, {9000, 3900, 9016.5, 3800}}},
    };
    for (const Case& c : cases) {
        written::test_painter w("x.dxf");
        profile().nodes[1].var = c.variables;
        Form1->rg_PipeOrdinateMode->SetItemIndex(c.ordinate_mode);
        w.draw_riser(0, 1, 1);
        std::vector<segment> got;
        for (const entity& e : entities_of(w)) {
            EXPECT_EQ(e.value(8), "Rury") << c.what;
            EXPECT_EQ(e.value(62), "5") << c.what;
            got.push_back({e.number(10), e.number(20), e.number(11), e.number(21)});
        }
        expect_lines(got, c.expected, c.what);
    }
}

TEST_F(Risers, TwoLinesDrawTheWallsAndTheFootsBend) {
    // Walls at 9005.5 (the foot's side) and 8994.5; the pipe 200 high.
    struct Case {
        const char* what;
        const char* variables;
        std::vector<segment> expected;
    };
    const Case cases[] = {
        {"plain foot",
         "110|3||0|0|0|0",
         {{9005.5, 4000, 9005.5, 7000},
          {8994.5, 3800, 8994.5, 7000},
          {8994.5, 3800, 9016.5, 3800},
          {9005.5, 4000, 9016.5, 4000}}},
        {"2x45 foot",
         "110|3||0|0|1|0",
         {{9005.5, 4000, 9005.5, 7000},
          {8994.5, 3800, 8994.5, 7000},
          {8994.5, 3800, 9016.5, 3800},
          {9005.5, 4000, 9016.5, 4000},
          {8974.5, 3800, 8974.5, 4000}}},
        {"cleanout",
         "110|3||0|0|0|1",
         {{9005.5, 4200, 9005.5, 7000},
          {8994.5, 4100, 8994.5, 7000},
          {9016.5, 3800, 9011, 3800},
          {8994.5, 4100, 9011, 3800},
          {9005.5, 4200, 9016.5, 4000}}},
        {"cleanout with 2x45",
         "110|3||0|0|1|1",
         {{9005.5, 4200, 9005.5, 7000},
          {8994.5, 4100, 8994.5, 7000},
          {9000, 4000, 8994.5, 4000},
          {8994.5, 3800, 8994.5, 4000},
          {9016.5, 3800, 8994.5, 3800},
          {8994.5, 4100, 9000, 4000},
          {9005.5, 4200, 9016.5, 4000}}},
    };
    for (const Case& c : cases) {
        written::test_painter w("x.dxf");
        profile().nodes[1].var = c.variables;
        w.draw_riser(0, 1, 1);
        std::vector<segment> got;
        for (const entity& e : entities_of(w)) got.push_back({e.number(10), e.number(20), e.number(11), e.number(21)});
        expect_lines(got, c.expected, c.what);
    }
}

TEST_F(Risers, AtTheLastNodeTheFootPointsBackOnTheIncomingPipe) {
    // Node 2 at x 12000: the incoming pipe is node 1's 250 mm; the drawn
    // ordinate the node's second half, 99.30.
    profile().nodes[1].fi = value_pair(250);
    profile().nodes[2].fi = value_pair(400);
    profile().nodes[2].dno = value_pair(99.4, 99.3);
    topcje->cb_1PipeLine->SetChecked(true);
    riser("110|3||0|0|0|0", 2);
    expect_lines(lines_on("Rury"), {{12000, 3300, 12000, 6550}, {12000, 3300, 11983.5, 3300}}, "one line");

    topcje->cb_1PipeLine->SetChecked(false);
    written::test_painter w("y.dxf");
    w.draw_riser(0, 2, 1);
    std::vector<segment> got;
    for (const entity& e : entities_of(w)) got.push_back({e.number(10), e.number(20), e.number(11), e.number(21)});
    expect_lines(got,
                 {{11994.5, 3550, 11994.5, 6550},
                  {12005.5, 3300, 12005.5, 6550},
                  {12005.5, 3300, 11983.5, 3300},
                  {11994.5, 3550, 11983.5, 3550}},
                 "two lines");
}

TEST_F(Risers, TheCowlAndTheRoofStandOverThePipe) {
    // Riser top 7000; the roof 1.2 m under it, at 5800.
    topcje->cb_1PipeLine->SetChecked(true);
    riser("110|3|1,2|1|1|0|0");
    expect_lines(lines_on("Rury"),
                 {{9000, 7050, 8989, 7000},
                  {9000, 7050, 9011, 7000},
                  {8970, 6000, 9030, 5600},
                  {9000, 3800, 9000, 7000},
                  {9000, 3800, 9016.5, 3800}},
                 "cowl, roof, riser");
    // The height above the roof, given at the node, is dimensioned from
    // the roof 0.4 m to the right.
    const auto notes = lines_on("Komentarze");
    bool dimension_line = false;
    auto at = [](double a, double b) { return std::fabs(a - b) < 1e-6; };
    for (const segment& s : notes)
        dimension_line = dimension_line || (at(s.x1, 9400) && at(s.y1, 5800) && at(s.x2, 9400) && at(s.y2, 7000));
    EXPECT_TRUE(dimension_line);
    bool label = false;
    for (const entity& e : entities_of(writer)) label = label || (e.type == "TEXT" && e.value(1) == "1,20");
    EXPECT_TRUE(label);
}

TEST_F(Risers, ARoofWithoutAHeightOfItsOwnGetsNoDimension) {
    topcje->cb_1PipeLine->SetChecked(true);
    // The default 0.5 m places the roof at 6500, undimensioned.
    riser("110|3||1|0|0|0");
    expect_lines(lines_on("Rury"), {{8970, 6700, 9030, 6300}, {9000, 3800, 9000, 7000}, {9000, 3800, 9016.5, 3800}},
                 "roof by default");
    EXPECT_TRUE(lines_on("Komentarze").empty());
}

TEST_F(Risers, AVariableThatIsNoNumberStopsTheDrawing) {
    profile().nodes[1].var = "110|trzy||0|0|0|0";
    EXPECT_THROW(writer.draw_riser(0, 1, 1), EConvertError);
}

// Waits for symbol_anchor (the scheme point of a node), which the fittings
// bring.
TEST_F(Risers, OnTheSchemeARiserIsACircleAtTheNode) {
    drawing().x_factor = 400;
    wezel& w = profile().nodes[1];
    w.var = "110|3||0|0|0|0";
    w.drawn->scheme_x = 1500;
    w.drawn->scheme_y = 2500;
    w.drawn->scheme_direction = 30;
    writer.draw_riser(0, 1, 0);
    const auto all = entities_of(writer);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].type, "CIRCLE");
    EXPECT_EQ(all[0].value(8), "Rury");
    EXPECT_EQ(all[0].value(62), "5");
    EXPECT_DOUBLE_EQ(all[0].number(10), 1500);
    EXPECT_DOUBLE_EQ(all[0].number(20), 2500);
    EXPECT_DOUBLE_EQ(all[0].number(40), 0.11 * 400 / 2);
}

// ---- the whole profile sheet ----

class ExtensionSheet : public profile_sheet_test::SheetTest {};

// Waits for the node loop's object step (draw_node_objects), which
// draws the treatment-plant boxes with their rings.
TEST_F(ExtensionSheet, DrawingTheProfileAgainLeavesTheSameExtensionLines) {
    const uint16_t p = profile_of("P1", 1, {0, 10, 20}, {101, 101, 101}, {98, 97.9, 97.8});
    odcinek& pr = model().profiles[p];
    for (std::size_t i = 0; i < pr.nodes.size(); ++i) {
        pr.nodes[i].wez = "S" + std::to_string(i + 1);
        pr.nodes[i].terp = pr.nodes[i].terp_used = value_pair(101);
    }
    pr.nodes[1].obiekt = "sl-rr";
    draw();
    const std::vector<mat_stat> first = model().profiles[p].added_materials;
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].adds.node_name, "S2");
    EXPECT_GT(model().profiles[p].nodes[1].rings, 0);
    draw();
    const std::vector<mat_stat>& second = model().profiles[p].added_materials;
    ASSERT_EQ(second.size(), first.size());
    EXPECT_EQ(second[0].main.name, first[0].main.name);
    EXPECT_EQ(second[0].main.quantity, first[0].main.quantity);

    // The sump sheet draws but counts nothing.
    Form1->tb_PreviewProfile->SetDown(false);
    Form1->tb_PreviewSump->SetDown(true);
    draw();
    EXPECT_EQ(model().profiles[p].added_materials.size(), first.size());
}

}  // namespace risers_test
