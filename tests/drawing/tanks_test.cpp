// Tanks and treatment-plant elements read back from the entities they
// write: the side view piece by piece on the profile sheet, the tank
// across on the cross-section sheet, the plan on the scheme, the covers
// with their necks, filter pipes and cap lines, and what the profile sheet
// keeps of them (hatching cut-outs, ring counts).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "drawing/sheet_entities.h"
#include "files/title_block.h"
#include "forms/rys1.h"
#include "platform/comctrls.h"

namespace tanks_test {

using namespace sheet_test;

// One unit per millimetre both ways: y factor 1000 (vertical scale 1:100 in
// millimetres) and the profile's horizontal factor 1000, datum 96. The
// profile has nodes at chainages 0, 10 and 20 with pipe ordinates 100.00,
// 99.90 and 99.80; the tank stands on node 1, drawn from x 10000, so its
// inlet invert Y is (99.90 - 96) x 1000 = 3900.
class TankDrawing : public SheetTest {
protected:
    TankDrawing() {
        Form1->tb_PreviewCrossSection->SetDown(false);
        Form1->tb_PreviewScheme->SetDown(false);
        Form1->tb_PreviewSump->SetDown(false);
        Form1->tb_PreviewProfile->SetDown(true);
        w().choose();
        topcje->cb_TankBottomOrdinate->SetChecked(false);
        drawing().x_factor = 1;  // the sheets' factor: not the profile sheet's
        p = profile({0, 10, 20}, {100, 99.9, 99.8}, 160, 1000, 96);
        for (wezel& w : nodes()) w.ter_used = value_pair(100.5);
    }

    node_list& nodes() { return model().profiles[p].nodes; }

    // A tank-like object `object` on the node with a record of plain sizes:
    // 2000 long, 1200 wide, 1800 high, inlet invert 1200 and outlet invert
    // 1100 above the bottom, pipes of 160 mm.
    mat_osadnik& tank(int node = 1, const std::string& object = "osadnik") {
        wezel& w = nodes()[static_cast<std::size_t>(node)];
        w.obiekt = object;
        mat_osadnik t;
        t.adds.node_id = w.id;
        t.adds.type = object;
        t.length = 2000;
        t.width = 1200;
        t.height = 1800;
        t.height_inlet_bottom = 1200;
        t.height_outlet_bottom = 1100;
        t.inlet_diameter = 160;
        model().profiles[p].tanks.push_back(t);
        return model().profiles[p].tanks.back();
    }

    // A design terrain at `level` along the whole profile.
    void design_terrain(double level) {
        line_points& line = model().profiles[p].terrain_lines[static_cast<int>(line_kind::design_terrain)];
        line.clear();
        for (double chainage : {0.0, 20.0}) {
            teren t;
            t.chainage = chainage;
            t.used = value_pair(level);
            line.push_back(t);
        }
    }

    // The writer of the current drawing; restart() begins an empty one.
    written::test_painter& w() { return fresh ? *fresh : writer; }
    void restart() { fresh = std::make_unique<written::test_painter>("rysunek.dxf"); }

    void side_view(int node = 1) {
        const wezel& n = nodes()[static_cast<std::size_t>(node)];
        w().draw_tank(1, node, n.draw_x, (n.dno.s2 - 96) * 1000, 0);
    }

    std::vector<entity> all() { return entities_of(w()); }
    std::vector<std::string> obi_lines() { return ends_of(of(all(), "LINE", "E11")); }

    // Whether a line of "obi" joins the two points (within 1e-6).
    bool has_line(double x1, double y1, double x2, double y2) {
        for (const entity& l : of(all(), "LINE", "E11"))
            if (std::fabs(l.x(10) - x1) < 1e-6 && std::fabs(l.y(10) - y1) < 1e-6 && std::fabs(l.x(11) - x2) < 1e-6 &&
                std::fabs(l.y(11) - y2) < 1e-6)
                return true;
        return false;
    }

    static bool has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    uint16_t p = 0;
    std::unique_ptr<written::test_painter> fresh;
};

TEST_F(TankDrawing, PlainSizesGiveSixLinesOpenForThePipes) {
    tank();
    side_view();
    // Inlet wall below the inlet invert and above the inlet crown (4060),
    // the top at 4500, the outlet wall above the outlet crown (3960) and
    // below the outlet invert (3800), the bottom at 2700.
    EXPECT_EQ(obi_lines(), (std::vector<std::string>{
                               "(10000, 3900)-(10000, 2700)",
                               "(10000, 4060)-(10000, 4500)",
                               "(10000, 4500)-(12000, 4500)",
                               "(12000, 4500)-(12000, 3960)",
                               "(12000, 3800)-(12000, 2700)",
                               "(12000, 2700)-(10000, 2700)",
                           }));
    const std::vector<entity> es = all();
    EXPECT_TRUE(of(es, "ARC").empty());
    EXPECT_TRUE(of(es, "CIRCLE").empty());
    // 0.6 m of soil over the inlet, the body top 0.6 m above it: the ground
    // hatching leaves the tank free.
    ASSERT_EQ(w().sheet.ground_cuts.size(), 1u);
    EXPECT_EQ(w().sheet.ground_cuts[0].start, 10000);
    EXPECT_EQ(w().sheet.ground_cuts[0].code, 0);
    EXPECT_EQ(w().sheet.ground_cuts[0].end, 12000);
}

TEST_F(TankDrawing, AnOutletAtTheBottomLeavesTheOutletWallWhole) {
    tank().height_outlet_bottom = 0;
    side_view();
    const std::vector<std::string> lines = obi_lines();
    EXPECT_EQ(lines.size(), 5u);
    EXPECT_TRUE(has(lines, "(12000, 4500)-(12000, 2700)"));
}

TEST_F(TankDrawing, EnoughSoilOverTheBodyIsHatched) {
    tank();
    for (wezel& w : nodes()) w.ter_used = value_pair(100.7);  // 0.2 m over the top
    side_view();
    EXPECT_TRUE(w().sheet.ground_cuts.empty());
}

TEST_F(TankDrawing, PartitionsRiseHangOrSpanTheWholeHeight) {
    struct Case {
        int16_t height;
        const char* line;
    };
    const Case cases[] = {
        {-300, "(10500, 4500)-(10500, 4200)"},
        {0, "(10500, 4500)-(10500, 2700)"},
        {400, "(10500, 3100)-(10500, 2700)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        model().profiles[p].tanks.clear();
        restart();
        mat_osadnik& t = tank();
        t.partition1_left = 500;
        t.partition1_height = c.height;
        side_view();
        const std::vector<std::string> lines = obi_lines();
        ASSERT_EQ(lines.size(), 7u);
        EXPECT_EQ(lines[0], c.line);
    }
}

TEST_F(TankDrawing, RoundedCornersAndADoubleOutlineOfAThickWall) {
    mat_osadnik& t = tank();
    t.r_top = {100, 200};
    t.r_bottom = 150;
    t.thickness = 800;  // 80 mm inside, drawn because it exceeds 500
    side_view();
    const std::vector<entity> arcs = of(all(), "ARC", "E11");
    struct corner {
        double x, y, r, start, end;
    };
    // In the order drawn, each followed by its inner arc 80 mm inside.
    const corner expected[] = {
        {10100, 4400, 100, 90, 180},  {10180, 4320, 100, 90, 180},  {11800, 4300, 200, 0, 90},
        {11720, 4220, 200, 0, 90},    {11850, 2850, 150, 270, 0},   {11770, 2930, 150, 270, 0},
        {10150, 2850, 150, 180, 270}, {10230, 2930, 150, 180, 270},
    };
    ASSERT_EQ(arcs.size(), std::size(expected));
    for (std::size_t i = 0; i < arcs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(arcs[i].x(), expected[i].x, 1e-6);
        EXPECT_NEAR(arcs[i].y(), expected[i].y, 1e-6);
        EXPECT_NEAR(arcs[i].number(40), expected[i].r, 1e-6);
        EXPECT_NEAR(arcs[i].number(50), expected[i].start, 1e-9);
        EXPECT_NEAR(arcs[i].number(51), expected[i].end, 1e-9);
    }
    const std::vector<std::string> lines = obi_lines();
    // The top and its inner line, the bottom and its inner line.
    EXPECT_TRUE(has(lines, "(10100, 4500)-(11800, 4500)"));
    EXPECT_TRUE(has(lines, "(10180, 4420)-(11720, 4420)"));
    EXPECT_TRUE(has(lines, "(11850, 2700)-(10150, 2700)"));
    EXPECT_TRUE(has(lines, "(11770, 2780)-(10230, 2780)"));
    // The inlet goes through the thick wall: a stub up to the inner line.
    EXPECT_TRUE(has(lines, "(10000, 3900)-(10080, 3900)"));
    EXPECT_TRUE(has(lines, "(10000, 4060)-(10080, 4060)"));
    // The outlet too, rising 2 % over the wall (3800 + 0.02 x 80).
    EXPECT_TRUE(has(lines, "(12000, 3800)-(11920, 3801.6)"));
    EXPECT_TRUE(has(lines, "(12000, 3960)-(11920, 3961.6)"));
}

TEST_F(TankDrawing, ADifferenceOfPipeOrdinatesBringsTheInletFromTheIncomingPipe) {
    tank();
    nodes()[1].dno = value_pair(99.95, 99.9);
    w().sheet.pipe_end(1).s1 = 9500;  // the incoming pipe ends here
    side_view();
    // From the pipe's end plus its diameter (0.16 m x 1000) to the wall.
    const std::vector<std::string> lines = obi_lines();
    EXPECT_TRUE(has(lines, "(9660, 3900)-(10000, 3900)"));
    EXPECT_TRUE(has(lines, "(9660, 4060)-(10000, 4060)"));
}

TEST_F(TankDrawing, TheOutletStubFollowsTheObjectThePlaceAndTheCovers) {
    // The inlet enters a cover when the body top lies below the inlet
    // invert: cover 1 at 100 and cover 2 at 1200 (600 wide), with necks of
    // 700 mm the body top is 1800 - 1200 - 700 = -100 under the inlet.
    struct Case {
        const char* what;
        int node;
        const char* object;
        uint16_t cover3_height;  // the necks of covers 1 and 2 otherwise
        uint16_t neck;
        uint16_t thickness;
        bool stub;
        const char* low_line;  // the stub's lower line when drawn
    };
    const Case cases[] = {
        {"into a cover", 1, "osadnik", 0, 700, 0, true, "(12000, 3800)-(11800, 3804)"},
        {"at the last node", 2, "osadnik", 0, 700, 0, false, ""},
        {"an LPG tank", 1, "lpg_tank", 0, 700, 0, false, ""},
        {"an LPG tank with a thick wall", 1, "lpg_tank", 0, 0, 800, false, ""},
        {"a thick wall", 1, "osadnik", 0, 0, 800, true, "(12000, 3800)-(11920, 3801.6)"},
        {"a thick wall at the last node", 2, "osadnik", 0, 0, 800, true, "(22000, 3700)-(21920, 3701.6)"},
        {"plain", 1, "osadnik", 0, 0, 0, false, ""},
        // Only the third cover is tall enough: the stub ends at the second
        // cover's far edge, 10 mm above the outlet invert.
        {"only the third cover", 1, "osadnik", 700, 0, 0, true, "(12000, 3800)-(11800, 3810)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model().profiles[p].tanks.clear();
        for (wezel& w : nodes()) w.obiekt.clear();
        restart();
        mat_osadnik& t = tank(c.node, c.object);
        t.thickness = c.thickness;
        t.covers[0] = tank_cover{600, 0, 100, 0, c.neck, 0, 0, -1};
        t.covers[1] = tank_cover{600, 0, 1200, 0, c.neck, 0, 0, -1};
        if (c.cover3_height != 0) t.covers[2] = tank_cover{300, 0, 1600, 0, c.cover3_height, 0, 0, -1};
        side_view(c.node);
        const double yo = (nodes()[static_cast<std::size_t>(c.node)].dno.s2 - 96) * 1000 - 100;
        const double xr = c.node == 1 ? 12000 : 22000;
        int stubs = 0;
        for (const entity& l : of(all(), "LINE", "E11"))
            if (std::fabs(l.x(10) - xr) < 1e-6 && std::fabs(l.x(11) - xr) > 1e-6 &&
                (std::fabs(l.y(10) - yo) < 1e-6 || std::fabs(l.y(10) - yo - 160) < 1e-6))
                ++stubs;
        EXPECT_EQ(stubs, c.stub ? 2 : 0);
        if (c.stub) {
            EXPECT_TRUE(has(obi_lines(), c.low_line)) << c.low_line;
        }
    }
}

TEST_F(TankDrawing, AnInletIntoACoverRunsToTheFirstCoverThroughWholeWalls) {
    mat_osadnik& t = tank();
    t.covers[0] = tank_cover{600, 0, 100, 0, 700, 0, 0, -1};
    side_view();
    const std::vector<std::string> lines = obi_lines();
    // Ytop = 3900 + (1800 - 1200 - 700) = 3800.
    EXPECT_TRUE(has(lines, "(10000, 3800)-(10000, 2700)"));
    EXPECT_TRUE(has(lines, "(12000, 3800)-(12000, 2700)"));
    EXPECT_TRUE(has(lines, "(10000, 3900)-(10100, 3900)"));
    EXPECT_TRUE(has(lines, "(10000, 4060)-(10100, 4060)"));
}

TEST_F(TankDrawing, FeetAndTheBaseSlabStandUnderTheBottom) {
    mat_osadnik& t = tank();
    t.base1_width = 200;
    t.base1_height = 50;
    t.base1_distance_from_left = 100;
    t.base2_width = 300;
    t.base2_distance_from_right = 150;
    t.basement_height = 100;
    t.basement_width = 1000;  // no length: as long as it is wide
    side_view();
    const std::vector<std::string> lines = obi_lines();
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 6, lines.end()), (std::vector<std::string>{
                                                                            "(10100, 2700)-(10100, 2650)",
                                                                            "(10300, 2700)-(10300, 2650)",
                                                                            "(10100, 2650)-(10300, 2650)",
                                                                            "(11550, 2700)-(11550, 2650)",
                                                                            "(11850, 2700)-(11850, 2650)",
                                                                            "(11550, 2650)-(11850, 2650)",
                                                                            "(10500, 2650)-(10500, 2550)",
                                                                            "(11500, 2650)-(11500, 2550)",
                                                                            "(10500, 2650)-(11500, 2650)",
                                                                            "(10500, 2550)-(11500, 2550)",
                                                                        }));
}

TEST_F(TankDrawing, TheBottomLevelMarkStandsBesideTheOutletWall) {
    tank();
    topcje->cb_TankBottomOrdinate->SetChecked(true);
    side_view();
    const std::vector<entity> es = all();
    const std::vector<entity> texts = of(es, "TEXT");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].value(1), "98,70");  // 99.90 - 1.2
    const std::vector<std::string> koment = ends_of(of(es, "LINE", "E7"));
    ASSERT_EQ(koment.size(), 4u);
    // The label's leader starts 0.1 m right of the wall, rising.
    EXPECT_EQ(koment[0], "(12200, 2700)-(12200, 3300)");
    EXPECT_EQ(koment[3], "(12000, 2700)-(12400, 2700)");
}

TEST_F(TankDrawing, ACoverHasItsNeckAndACapLineUnlessItsCountIs255) {
    struct Case {
        const char* what;
        uint16_t extension_height;
        int8_t max_count;
        bool cap;
    };
    // Design terrain 101.50: over the neck top (4500) a gap of 1000.
    const Case cases[] = {
        {"a ring height of 0 takes the whole gap", 0, 0, true},
        {"count 255", 300, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model().profiles[p].tanks.clear();
        restart();
        design_terrain(101.5);
        mat_osadnik& t = tank();
        t.covers[0] = tank_cover{600, 0, 200, c.extension_height, 250, 0, 0, c.max_count};
        side_view();
        const std::vector<std::string> lines = obi_lines();
        // Ytop = 3900 + 1800 - 1200 - 250 = 4250; the neck up to 4500.
        EXPECT_TRUE(has(lines, "(10200, 4250)-(10200, 4500)"));
        EXPECT_TRUE(has(lines, "(10800, 4250)-(10800, 4500)"));
        EXPECT_TRUE(has(lines, "(10200, 4500)-(10800, 4500)"));
        EXPECT_EQ(has(lines, "(10200, 5500)-(10800, 5500)"), c.cap);
    }
}

// Waits for shaft_extension: the rings it returns set the cap line's height
// and the node's ring count.
TEST_F(TankDrawing, ACoverWithRingsCapsAtTheLastRingAndCountsThem) {
    design_terrain(101.5);
    mat_osadnik& t = tank();
    // A gap of 1000 over the first neck: four rings of 300 without limit,
    // the cap at the terrain; two rings at most over the second one.
    t.covers[0] = tank_cover{600, 0, 200, 300, 250, 0, 0, 0};
    t.covers[1] = tank_cover{600, 0, 1200, 300, 250, 0, 0, 2};
    nodes()[1].rings = 9;
    side_view();
    const std::vector<std::string> lines = obi_lines();
    EXPECT_TRUE(has(lines, "(10200, 5500)-(10800, 5500)"));
    EXPECT_TRUE(has(lines, "(11200, 5100)-(11800, 5100)"));
    // What the sheet counted, as the drawing command leaves it.
    w().sheet.materials.apply();
    EXPECT_EQ(nodes()[1].rings, 6);
}

TEST_F(TankDrawing, RingsAreCountedAfreshOnTheProfileSheetOnly) {
    mat_osadnik& t = tank();
    t.covers[0] = tank_cover{600, 0, 200, 300, 250, 0, 0, 0};
    design_terrain(99);  // below the tank: no extension
    nodes()[1].rings = 9;
    Form1->tb_PreviewProfile->SetDown(false);
    Form1->tb_PreviewCrossSection->SetDown(true);
    w().choose();
    side_view();
    EXPECT_TRUE(w().sheet.materials.node_rings.empty());
    EXPECT_TRUE(w().sheet.ground_cuts.empty());
    Form1->tb_PreviewCrossSection->SetDown(false);
    Form1->tb_PreviewProfile->SetDown(true);
    w().choose();
    side_view();
    w().sheet.materials.apply();
    EXPECT_EQ(nodes()[1].rings, 0);
}

TEST_F(TankDrawing, AcrossOnTheCrossSectionSheetOnlyTheFirstCoverCentredAndNoOpenings) {
    Form1->tb_PreviewProfile->SetDown(false);
    Form1->tb_PreviewCrossSection->SetDown(true);
    w().choose();
    drawing().x_factor = 1000;
    model().project.sheet_origins[3] = 20;
    mat_osadnik& t = tank();
    t.thickness = 100;  // inner lines 10 mm inside, always drawn across
    t.covers[0] = tank_cover{600, 0, 100, 0, 250, 0, 0, -1};
    t.covers[1] = tank_cover{500, 0, 1300, 0, 250, 0, 0, -1};
    nodes()[1].dno = value_pair(99.95, 99.9);  // would bring an inlet stub on the profile
    side_view();
    // X0 = -7 m - 0.6 m x 1000 = -7600, the body 1200 wide; under the
    // title block's boxes, 20 tenths of a metre lower, the inlet 1200 up.
    const double y = (static_cast<double>(last_busy("max_b") - last_busy("min_t")) / 25 + 1) * 1000 + 20 * 100 + 1200;
    const double ybot = y - 1200;
    const double ytop = y + 1800 - 1200 - 250;
    const std::vector<entity> lines = of(all(), "LINE", "E11");
    std::vector<double> verticals;
    for (const entity& l : lines)
        if (l.x(10) == l.x(11)) verticals.push_back(l.x(10));
    std::sort(verticals.begin(), verticals.end());
    verticals.erase(std::unique(verticals.begin(), verticals.end()), verticals.end());
    // The walls and their inner lines, and the first cover's neck centred:
    // 300 from the left; no second cover at 1300.
    EXPECT_EQ(verticals, (std::vector<double>{-7600, -7590, -7300, -7290, -6710, -6700, -6410, -6400}));
    // The inlet wall is closed: from the inlet crown down and up.
    EXPECT_TRUE(has_line(-7600, y + 160, -7600, ybot));
    EXPECT_TRUE(has_line(-7600, y + 160, -7600, ytop));
    // The outlet wall from the outlet crown down.
    EXPECT_TRUE(has_line(-6400, y - 100 + 160, -6400, ybot));
    // No stub leaves the body, and the pipe's step at the node, which
    // stands where the pipe ends on the profile sheet, is not drawn across.
    EXPECT_EQ(of(all(), "LINE").size(), lines.size());
    for (const entity& l : lines) {
        if (l.y(10) != l.y(11)) continue;
        EXPECT_GE(std::min(l.x(10), l.x(11)), -7600);
        EXPECT_LE(std::max(l.x(10), l.x(11)), -6400);
    }
}

TEST_F(TankDrawing, TheFilterPipeOfABuiltInFilterBedGoesDownToTheOutlet) {
    // "sl-fe": 1500 x 1000, 1100 high, inlet invert 800, outlet invert 150,
    // cover 2 160 wide at 1300 with a 110 mm filter pipe.
    nodes()[1].obiekt = "SL-FE";
    side_view();
    const std::vector<std::string> lines = obi_lines();
    // P = (X0 + 1460, (99.80 - 96) x 1000): 950 above (1100 - 150), 75
    // below ((150 - 0) / 2), 110 wide to the left, closed at the top.
    EXPECT_TRUE(has(lines, "(11460, 4750)-(11460, 3725)"));
    EXPECT_TRUE(has(lines, "(11350, 4750)-(11350, 3725)"));
    EXPECT_TRUE(has(lines, "(11460, 3725)-(11350, 3725)"));
    EXPECT_TRUE(has(lines, "(11460, 4750)-(11350, 4750)"));
    // The outlet stub to the filter's cover: Yo = 3900 - 650 = 3250,
    // rising 2 % over the last 40 mm.
    EXPECT_TRUE(has(lines, "(11500, 3250)-(11460, 3250.8)"));
}

TEST_F(TankDrawing, VerticalPipeIsDrawnLeftOfItsPoint) {
    w().vertical_pipe({100, 200, 0}, true, 110, 300, 50, 0.5, 2);
    EXPECT_EQ(obi_lines(), (std::vector<std::string>{"(100, 800)-(100, 100)", "(45, 800)-(45, 100)",
                                                     "(100, 100)-(45, 100)", "(100, 800)-(45, 800)"}));
    restart();
    w().vertical_pipe({100, 200, 0}, false, 110, 300, 50, 0.5, 2);
    EXPECT_EQ(obi_lines().size(), 3u);
}

TEST_F(TankDrawing, ATankLikeNodeWithoutItsRecordDrawsAtOnePoint) {
    nodes()[1].obiekt = "osadnik";
    nodes()[1].rings = 4;
    side_view();
    const std::vector<entity> lines = of(all(), "LINE", "E11");
    ASSERT_FALSE(lines.empty());
    for (const entity& l : lines) EXPECT_EQ(ends(l), "(10000, 3900)-(10000, 3900)");
    w().sheet.materials.apply();
    EXPECT_EQ(nodes()[1].rings, 0);
}

// ---- the plan ----

class TankPlan : public TankDrawing {
protected:
    TankPlan() {
        Form1->tb_PreviewProfile->SetDown(false);
        Form1->tb_PreviewScheme->SetDown(true);
        w().choose();
        drawing().x_factor = 500;  // lengths at 0.5 a millimetre, widths at 1
    }
};

TEST_F(TankPlan, ARoundTankIsACircleTurnedWithItsCoverAndNoSlab) {
    mat_osadnik& t = tank();
    t.length = 0;
    t.covers[0] = tank_cover{600, 0, 300, 0, 0, 0, 0, 0};
    w().draw_tank(0, 1, 5000, 7000, 90);
    const std::vector<entity> es = all();
    EXPECT_TRUE(of(es, "LINE").empty());
    EXPECT_TRUE(of(es, "ARC").empty());
    const std::vector<entity> circles = of(es, "CIRCLE", "E11");
    ASSERT_EQ(circles.size(), 3u);
    // Turned by 90 degrees about (5000, 7000): along +y.
    EXPECT_NEAR(circles[0].x(), 5000, 1e-9);
    EXPECT_NEAR(circles[0].y(), 7300, 1e-9);
    EXPECT_EQ(circles[0].number(40), 600);
    EXPECT_NEAR(circles[1].x(), 5000, 1e-9);
    EXPECT_NEAR(circles[1].y(), 7300, 1e-9);
    EXPECT_EQ(circles[1].number(40), 300);
    // No slab given: a circle of radius 0.
    EXPECT_EQ(circles[2].number(40), 0);
}

TEST_F(TankPlan, ARectangularTankHasItsOutlinePartitionsCoversAndSlab) {
    mat_osadnik& t = tank();
    t.r_bottom = 100;
    t.partition1_left = 800;
    t.covers[0] = tank_cover{600, 400, 200, 0, 0, 0, 0, 0};
    t.basement_width = 1400;
    t.basement_length = 2200;
    t.basement_height = 100;
    w().draw_tank(0, 1, 5000, 7000, 0);
    const std::vector<entity> es = all();
    EXPECT_EQ(obi_lines(), (std::vector<std::string>{
                               "(5400, 6400)-(5400, 7600)",  // the partition
                               "(5000, 6450)-(5000, 7550)",  // the inlet end
                               "(5050, 7600)-(5950, 7600)",
                               "(5050, 6400)-(5950, 6400)",
                               "(6000, 6450)-(6000, 7550)",  // the outlet end
                               // the cover 400 long and 600 wide
                               "(5100, 6700)-(5300, 6700)",
                               "(5300, 6700)-(5300, 7300)",
                               "(5300, 7300)-(5100, 7300)",
                               "(5100, 7300)-(5100, 6700)",
                               // the slab
                               "(4950, 6300)-(6050, 6300)",
                               "(6050, 6300)-(6050, 7700)",
                               "(6050, 7700)-(4950, 7700)",
                               "(4950, 7700)-(4950, 6300)",
                           }));
    EXPECT_TRUE(of(es, "CIRCLE").empty());
    const std::vector<entity> arcs = of(es, "ARC", "E11");
    ASSERT_EQ(arcs.size(), 4u);
    // Radius 50 about the corners' centres, inlet side first.
    const double centres[4][2] = {{5050, 7550}, {5050, 6450}, {5950, 7550}, {5950, 6450}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(arcs[i].x(), centres[i][0]) << i;
        EXPECT_EQ(arcs[i].y(), centres[i][1]) << i;
        EXPECT_EQ(arcs[i].number(40), 50) << i;
    }
}

TEST_F(TankPlan, CornerAnglesKeepTheFractionOfTheTurn) {
    tank();  // corners of radius 0 are written too
    struct Case {
        double a;
        double first_start, first_end, last_start, last_end;
    };
    const Case cases[] = {
        {0, 90, 180, 270, 0},
        {390.25, 120.25, 210.25, 300.25, 30.25},
        {-30.5, 59.5, 149.5, 239.5, 329.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        restart();
        w().draw_tank(0, 1, 5000, 7000, c.a);
        const std::vector<entity> arcs = of(all(), "ARC", "E11");
        ASSERT_EQ(arcs.size(), 4u);
        EXPECT_NEAR(arcs[0].number(50), c.first_start, 1e-9);
        EXPECT_NEAR(arcs[0].number(51), c.first_end, 1e-9);
        EXPECT_NEAR(arcs[3].number(50), c.last_start, 1e-9);
        EXPECT_NEAR(arcs[3].number(51), c.last_end, 1e-9);
        EXPECT_EQ(arcs[0].number(40), 0);
    }
}

}  // namespace tanks_test
