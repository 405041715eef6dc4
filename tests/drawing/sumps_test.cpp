// Sumps on the drawing: the working record each sump node leaves, the body
// in elevation line by line, the scheme circles, the inlet marks and plan,
// and the sump-sheet placement, read back from the written groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "drawing/clearance_map.h"
#include "drawing/dxf_extents.h"
#include "drawing/dxf_sections.h"
#include "drawing/sheet_entities.h"
#include "model/sumps.h"
#include "model/warnings.h"
#include "platform/comctrls.h"
#include "platform/cp1250.h"
#include "platform/exceptions.h"
#include "support/sump_edits.h"

namespace sumps_test {

using sheet_test::entity;
using sheet_test::entities_of;
using sheet_test::of;

struct seg {
    double x1, y1, x2, y2;
};

void expect_lines(const std::vector<entity>& got, const std::vector<seg>& expected, const std::string& what) {
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        const std::string which = what + " line " + std::to_string(i) + " " + sheet_test::ends(got[i]);
        EXPECT_NEAR(got[i].x(10), expected[i].x1, 1e-6) << which;
        EXPECT_NEAR(got[i].y(10), expected[i].y1, 1e-6) << which;
        EXPECT_NEAR(got[i].x(11), expected[i].x2, 1e-6) << which;
        EXPECT_NEAR(got[i].y(11), expected[i].y2, 1e-6) << which;
    }
}

// The last `n` entities of a list.
std::vector<entity> last(const std::vector<entity>& all, std::size_t n) {
    return {all.end() - static_cast<std::ptrdiff_t>(std::min(n, all.size())), all.end()};
}

// Element k on layer "E<k>" in colour 20 + k ("obi" E11, "obi_symb" E12,
// "koment" E7). The golden layout: unit "m" (U = 1), vertical 1:100 (Fy =
// 1), datum 95; profile "P1" with nodes at 0, 10 and 20 m drawn at factor
// 1, so the sump node W2 stands at x 10; inverts 97.00, design terrain
// 99.50, pipes of 200 mm.
class SumpDrawing : public sheet_test::SheetTest {
protected:
    SumpDrawing() {
        Form1->tb_PreviewProfile->SetDown(true);
        Form1->tb_PreviewCrossSection->SetDown(false);
        Form1->tb_PreviewSump->SetDown(false);
        Form1->tb_PreviewScheme->SetDown(false);
        writer.choose();
        topcje->cb_MarkInlets->SetChecked(false);
        topcje->cb_ChamberBottomOrdinate->SetChecked(false);
        topcje->cb_ManholeInletsSchemeNextToManhole->SetChecked(false);
        drawing().units_per_metre = 1;
        drawing().y_factor = 1;
        model().warnings.clear();
        p = profile({0, 10, 20}, {97, 97, 97}, 200, 1, 95);
        for (wezel& w : nodes()) w.terp = w.terp_used = value_pair(99.5);
        nodes()[1].obiekt = "sump";
    }

    node_list& nodes() { return model().profiles[p].nodes; }

    // The golden sump of W2: D 1000, opening 600 at 100 from the left wall,
    // shaft 300, cone 500, H 2000, rings 250 without limit, wall 80 mm,
    // slab 150 mm, bottom 97.00, needed height 2.5 m.
    mat_studzienka& golden_sump(const std::string& node_name = "W2") {
        mat_studzienka s;
        s.adds.node_name = node_name;
        s.kind = 's';
        s.diameter = 1000;
        s.cover_diameter = 600;
        s.cover_distance_from_border = 100;
        s.cover_height = 300;
        s.cone_height = 500;
        s.height_all = 2000;
        s.extension_height = 250;
        s.max_extension_count = 0;
        s.height_above_terrain = 0;
        s.thickness = 800;
        s.bottom_thickness = 1500;
        s.bottom = 97000;
        s.total_height = 2500;
        return stored_sump(s);
    }

    // A plain sump: D 1000 with an opening as wide, no shaft, no cone,
    // bottom 97.00, 2 m needed, no body height of its own.
    mat_studzienka& plain_sump(uint16_t thickness) {
        mat_studzienka s;
        s.adds.node_name = "W2";
        s.kind = 's';
        s.diameter = 1000;
        s.thickness = thickness;
        s.bottom = 97000;
        s.total_height = 2000;
        return stored_sump(s);
    }

    std::vector<entity> obi() const { return of(entities_of(writer), "LINE", "E11"); }

    // P2, 160 mm, ends in W2 at 98.13 and flows into it; W2's plain sump
    // (wall 80 mm) recomputed, and its sheet drawn with the pipe texts
    // "@d @r".
    std::vector<entity> shared_sump_sheet() {
        const uint16_t side = profile({0, 15}, {98.6, 98.13}, 160, 1, 95);
        model().profiles[side].nodes[1].wez = "W2";
        model().profiles[side].nodes[1].obiekt = "sump";
        for (wezel& w : model().profiles[side].nodes) w.terp = w.terp_used = value_pair(99.5);
        plain_sump(800);
        EXPECT_EQ(odswiez_studzienke(p, 1, -1, true), 0);
        Form1->tb_PreviewProfile->SetDown(false);
        Form1->tb_PreviewSump->SetDown(true);
        Form1->tb_PreviewSump->Tag = 100;
        Form1->tb_bezmetryki->SetDown(true);
        topcje->e_PipeDescription->SetText("@d @r");
        writer.choose();
        writer.draw_cross_section();
        return entities_of(writer);
    }

    static void expect_texts(const std::vector<entity>& all, const std::vector<std::string>& wanted) {
        std::vector<std::string> texts;
        for (const entity& t : of(all, "TEXT")) texts.push_back(t.value(1));
        for (const std::string& w : wanted) EXPECT_NE(std::find(texts.begin(), texts.end(), w), texts.end()) << w;
    }

    uint16_t p = 0;
};

// vL and vR of the golden sump: half the angle of the cone's sides from the
// vertical, times the wall.
const double golden_vl = 0.08 * std::tan(0.5 * std::atan(0.1 / 0.5));
const double golden_vr = 0.08 * std::tan(0.5 * std::atan(0.3 / 0.5));

// The golden sump's body as the sump routine builds it, after the rings: cover,
// cone, shaft, walls, bottom, in that order, double walls 0.08 out.
const std::vector<seg> golden_body = {
    // the cover and its lower line 0.01 under it
    {9.52, 4.5, 10.28, 4.5},
    {9.6, 4.49, 10.2, 4.49},
    // the cone from its foot at 3.2 to the shaft at 3.7 (4.5 - 0.3 - 0.5 of rings)
    {9.5, 3.2, 9.6, 3.7},
    {9.42, 3.2 + golden_vl, 9.52, 3.7 + golden_vl},
    {10.2, 3.7, 10.5, 3.2},
    {10.28, 3.7 + golden_vr, 10.58, 3.2 + golden_vr},
    // the shaft's walls from the needed height down to the cone
    {9.6, 4.5, 9.6, 3.7},
    {9.52, 4.5, 9.52, 3.7 + golden_vl},
    {10.2, 3.7, 10.2, 4.5},
    {10.28, 3.7 + golden_vr, 10.28, 4.5},
    // the walls up to H - shaft - cone = 1.2 above the bottom, the outer
    // ones down to the slab's underside
    {9.5, 2, 9.5, 3.2},
    {9.42, 1.85, 9.42, 3.2 + golden_vl},
    {10.5, 3.2, 10.5, 2},
    {10.58, 3.2 + golden_vr, 10.58, 1.85},
    // the bottom and the slab's underside
    {9.5, 2, 10.5, 2},
    {9.42, 1.85, 10.58, 1.85},
};

TEST_F(SumpDrawing, TheGoldenSumpsBodyStandsWhereTheHandComputationPutsIt) {
    golden_sump();
    EXPECT_EQ(writer.draw_sump(p, 1, 1), 0);
    // The rings the build-up draws come first; the body's sixteen lines end
    // the symbol in the order the routine draws them.
    expect_lines(last(obi(), golden_body.size()), golden_body, "golden body");
    EXPECT_TRUE(of(entities_of(writer), "TEXT").empty());  // no bottom mark
    ASSERT_EQ(writer.sheet.ground_cuts.size(), 1u);
    EXPECT_NEAR(writer.sheet.ground_cuts[0].start, 9.52, 1e-9);
    EXPECT_NEAR(writer.sheet.ground_cuts[0].end, 10.28, 1e-9);
    EXPECT_EQ(writer.sheet.ground_cuts[0].code, 0);
    // The working record holds the sump for the drop pipe.
    EXPECT_EQ(writer.working_sump.bottom, 97000);
    EXPECT_EQ(writer.working_sump.diameter, 1000);
    EXPECT_TRUE(model().warnings.empty());
    // The node's line stops 0.03 under the slab: 97 - 0.15 - 95 - 0.03.
    writer.add_node_description(p, 1);
    ASSERT_FALSE(writer.drawing_texts.empty());
    EXPECT_NEAR(writer.drawing_texts.back().y, 1.82, 1e-9);
}

// Waits for shaft_extension (the rings and their material line).
TEST_F(SumpDrawing, TheGoldenSumpsRingsAreDrawnCountedAndBilled) {
    golden_sump();
    writer.draw_sump(p, 1, 1);
    const auto lines = obi();
    ASSERT_EQ(lines.size(), 22u);
    // Two rings of 0.25 over the gap of 0.5 from the body top at 4: the
    // inner walls at the opening's edges from 4 - t, the outer ones t out
    // from 4, and a joint at the foot of each ring.
    std::vector<std::string> walls;
    std::vector<double> joints;
    for (std::size_t k = 0; k < 6; ++k) {
        const entity& l = lines[k];
        if (std::abs(l.x(10) - l.x(11)) < 1e-9) {
            walls.push_back(sheet_test::ends(l));
        } else {
            EXPECT_NEAR(l.y(10), l.y(11), 1e-9) << sheet_test::ends(l);
            joints.push_back(l.y(10));
        }
    }
    std::sort(walls.begin(), walls.end());
    std::vector<std::string> expected;
    for (const seg& w : std::vector<seg>{
             {9.6, 3.92, 9.6, 4.5}, {10.2, 3.92, 10.2, 4.5}, {9.52, 4, 9.52, 4.5}, {10.28, 4, 10.28, 4.5}}) {
        entity l{"LINE",
                 {{10, std::to_string(w.x1)},
                  {20, std::to_string(w.y1)},
                  {11, std::to_string(w.x2)},
                  {21, std::to_string(w.y2)}}};
        expected.push_back(sheet_test::ends(l));
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(walls, expected);
    std::sort(joints.begin(), joints.end());
    ASSERT_EQ(joints.size(), 2u);
    EXPECT_NEAR(joints[0], 4, 1e-9);
    EXPECT_NEAR(joints[1], 4.25, 1e-9);
    EXPECT_EQ(writer.working_sump.extension_count, 2);
    // What the sheet counted, as the drawing command leaves it.
    writer.sheet.materials.apply();
    EXPECT_EQ(model().project.sumps[0].extension_count, 2);
    EXPECT_EQ(nodes()[1].rings, 2);
    const auto& bill = model().profiles[p].added_materials;
    ASSERT_EQ(bill.size(), 1u);
    EXPECT_EQ(bill[0].main.name, "Nadbudowa fi 0,60 m, wys. 0,25 m");
    EXPECT_EQ(bill[0].main.unit, 90);
    EXPECT_EQ(bill[0].main.quantity, 2);
    EXPECT_EQ(bill[0].main.quantity2, 2);
    EXPECT_EQ(bill[0].adds.type, "s");
}

TEST_F(SumpDrawing, DoubleWallsBeginAtFiveMillimetresAndTheSumpSheetAlwaysHasThem) {
    struct Case {
        uint16_t thickness;
        std::vector<seg> expected;
    };
    // The left inner wall at x 9.5, the bottom at y 2; needed height 2 (no body height of its own); no shaft,
    // no cone, no slab thickness.
    const Case cases[] = {
        {499, {{9.5, 4, 10.5, 4}, {9.5, 3.99, 10.5, 3.99}, {9.5, 2, 9.5, 4}, {10.5, 4, 10.5, 2}, {9.5, 2, 10.5, 2}}},
        {500,
         {{9.45, 4, 10.55, 4},
          {9.5, 3.99, 10.5, 3.99},
          {9.5, 2, 9.5, 4},
          {9.45, 2, 9.45, 4},
          {10.5, 4, 10.5, 2},
          {10.55, 4, 10.55, 2},
          {9.5, 2, 10.5, 2},
          {9.45, 2, 10.55, 2}}},
    };
    for (const Case& c : cases) {
        clear_sumps();
        writer.out().take();
        plain_sump(c.thickness);
        writer.draw_sump(p, 1, 1);
        expect_lines(obi(), c.expected, "wall " + std::to_string(c.thickness));
    }
}

TEST_F(SumpDrawing, AFlatTopIsAsThickAsTheWallAndAnOpeningAsWideAsTheSumpHasNone) {
    // D 1000, opening 600 at 200, wall 0.08, needed height 2, no rings.
    mat_studzienka& s = plain_sump(800);
    s.cover_diameter = 600;
    s.cover_distance_from_border = 200;
    writer.draw_sump(p, 1, 1);
    const std::vector<seg> flat = {
        {9.62, 4, 10.38, 4},
        {9.7, 3.99, 10.3, 3.99},
        // the top's underside at 2 - 0.08 and its upper side at 2
        {9.5, 3.92, 9.7, 3.92},
        {9.42, 4, 9.7, 4},
        {10.3, 3.92, 10.5, 3.92},
        {10.38, 4, 10.58, 4},
        // the opening's sides, of no height without rings
        {9.7, 3.92, 9.7, 3.92},
        {9.7, 3.92, 9.7, 4},
        {10.3, 3.92, 10.3, 3.92},
        {10.3, 4, 10.3, 3.92},
        // the walls end at the top's underside, the outer ones t higher
        {9.5, 2, 9.5, 3.92},
        {9.42, 2, 9.42, 4},
        {10.5, 3.92, 10.5, 2},
        {10.58, 4, 10.58, 2},
        {9.5, 2, 10.5, 2},
        {9.42, 2, 10.58, 2},
    };
    expect_lines(obi(), flat, "flat top");

    // As wide as the sump: the cover closes the walls, which end at hw.
    writer.out().take();
    s.cover_diameter = 1000;
    s.cover_distance_from_border = 0;
    writer.draw_sump(p, 1, 1);
    expect_lines(obi(),
                 {{9.42, 4, 10.58, 4},
                  {9.5, 3.99, 10.5, 3.99},
                  {9.5, 2, 9.5, 4},
                  {9.42, 2, 9.42, 4},
                  {10.5, 4, 10.5, 2},
                  {10.58, 4, 10.58, 2},
                  {9.5, 2, 10.5, 2},
                  {9.42, 2, 10.58, 2}},
                 "open top");
}

TEST_F(SumpDrawing, ASumpWithoutBottomHasNoSlabAndItsDoubleWallsAreClosed) {
    mat_studzienka& s = plain_sump(800);
    s.without_bottom = true;
    s.bottom_thickness = 1500;
    writer.draw_sump(p, 1, 1);
    expect_lines(obi(),
                 {{9.42, 4, 10.58, 4},
                  {9.5, 3.99, 10.5, 3.99},
                  {9.5, 2, 9.5, 4},
                  {9.42, 2, 9.42, 4},
                  {9.42, 2, 9.5, 2},
                  {10.5, 4, 10.5, 2},
                  {10.58, 4, 10.58, 2},
                  {10.58, 2, 10.5, 2}},
                 "no bottom");
    // Single walls stand on a slab of their own: their feet go down by it.
    writer.out().take();
    s.thickness = 400;
    s.without_bottom = false;
    writer.draw_sump(p, 1, 1);
    expect_lines(obi(),
                 {{9.5, 4, 10.5, 4},
                  {9.5, 3.99, 10.5, 3.99},
                  {9.5, 1.85, 9.5, 4},
                  {10.5, 4, 10.5, 1.85},
                  {9.5, 2, 10.5, 2},
                  {9.5, 1.85, 10.5, 1.85}},
                 "single walls on a slab");
}

TEST_F(SumpDrawing, AFilterSumpOnAProfileRunningRightToLeftHasItsOutletAtTheLeftWall) {
    mat_studzienka& s = plain_sump(400);
    s.cover_diameter = 600;
    s.cover_distance_from_border = 200;
    s.filter_diameter = 200;
    s.bottom = 96000;
    s.total_height = 3000;
    model().profiles[p].pl2r_wart = false;
    writer.draw_sump(p, 1, 1);
    // The left inner wall at x 9.5, the bottom at y 1; the outlet pipe s1 97.00 (y 2) of the node before, 200 mm.
    const auto lines = obi();
    std::vector<std::string> stubs;
    auto near = [](double a, double b) { return std::abs(a - b) < 1e-9; };
    for (const entity& l : lines)
        if (near(l.y(10), l.y(11)) && near(l.x(10), 9.7) && near(l.x(11), 9.5)) stubs.push_back(sheet_test::ends(l));
    EXPECT_EQ(stubs, (std::vector<std::string>{"(9.7, 2)-(9.5, 2)", "(9.7, 2.2)-(9.5, 2.2)"}));
    // Flowing left to right the stub runs from the opening's right edge to
    // the right wall, at s2 and one pipe diameter higher.
    writer.out().take();
    model().profiles[p].pl2r_wart = true;
    writer.draw_sump(p, 1, 1);
    stubs.clear();
    for (const entity& l : obi())
        if (l.y(10) < 3 && near(l.y(10), l.y(11)) && near(l.x(10), 10.3) && near(l.x(11), 10.5))
            stubs.push_back(sheet_test::ends(l));
    EXPECT_EQ(stubs, (std::vector<std::string>{"(10.3, 2)-(10.5, 2)", "(10.3, 2.2)-(10.5, 2.2)"}));
}

// Waits for vertical_pipe.
TEST_F(SumpDrawing, AFilterTubeStandsLeftOfTheOpeningsFilterWidthWhenTheFlowRunsRightToLeft) {
    mat_studzienka& s = plain_sump(400);
    s.cover_diameter = 600;
    s.cover_distance_from_border = 200;
    s.filter_diameter = 200;
    s.bottom = 96000;
    s.total_height = 3000;
    model().profiles[p].pl2r_wart = false;
    writer.draw_sump(p, 1, 1);
    // The tube's walls at wall + opening offset = 9.7 and that + filter = 9.9, from half-way
    // between s2 and the bottom (96.5, y 1.5) up to the terrain (99.5, y 4.5).
    int walls = 0;
    for (const entity& l : obi())
        if (l.x(10) == l.x(11) && (std::abs(l.x(10) - 9.7) < 1e-9 || std::abs(l.x(10) - 9.9) < 1e-9) &&
            std::abs(std::min(l.y(10), l.y(11)) - 1.5) < 1e-9 && std::abs(std::max(l.y(10), l.y(11)) - 4.5) < 1e-9)
            ++walls;
    EXPECT_EQ(walls, 2);
}

TEST_F(SumpDrawing, ChambersAreBuiltFromTheNodesTextAndKeepNothingOfTheSumpBefore) {
    // A lifted sump without bottom, with a drop, fittings and an extra inlet
    // at W2; then an inspection chamber at W3.
    mat_studzienka& s = golden_sump();
    s.fittings_lift = 300;
    s.fittings = "z;z;";
    s.fittings_count = 2;
    s.without_bottom = true;
    s.drop = true;
    s.drop_size = 200;
    s.drop_corr_y = 100;
    s.extra_inlet = "97,5/160/45";
    writer.draw_sump(p, 1, 1);
    EXPECT_EQ(writer.working_sump.fittings_lift, 300);

    wezel& w3 = nodes()[2];
    w3.obiekt = "rewizyjna";
    w3.kom = "@0,4/96,80";
    writer.out().take();
    EXPECT_EQ(writer.draw_sump(p, 2, 1), -1);
    const mat_studzienka& c = writer.working_sump;
    EXPECT_EQ(c.diameter, 400);
    EXPECT_EQ(c.bottom, 96800);
    EXPECT_EQ(c.height_ordinate, 96800);
    EXPECT_EQ(c.total_height, 2700);  // terrain 99.50 over the bottom
    EXPECT_EQ(c.fittings_lift, 0);
    EXPECT_FALSE(c.without_bottom);
    EXPECT_FALSE(c.drop);
    EXPECT_EQ(c.drop_size, 0);
    EXPECT_EQ(c.drop_corr_y, 0);
    EXPECT_TRUE(c.fittings.empty());
    EXPECT_TRUE(c.extra_inlet.empty());
    EXPECT_EQ(c.kind, 's');
    EXPECT_EQ(c.thickness, 500);  // the settings' 0.05 m
    EXPECT_EQ(c.inlet_nodes, "\x1E");
    // Its bottom line is drawn: the wall at x 20 - 0.2, the bottom at y 1.8.
    bool bottom = false;
    for (const entity& l : obi())
        if (sheet_test::ends(l) == "(19.8, 1.8)-(20.2, 1.8)") bottom = true;
    EXPECT_TRUE(bottom);

    // Without a size in its text: 200 mm at the lower pipe ordinate.
    w3.kom.clear();
    writer.draw_sump(p, 2, 1);
    EXPECT_EQ(c.diameter, 200);
    EXPECT_EQ(c.bottom, 97000);
}

TEST_F(SumpDrawing, AWaterMeterChamberWithoutFittingsGetsValveMeterValve) {
    nodes()[1].obiekt = "wodomierzowa";
    writer.draw_sump(p, 1, 1);
    const mat_studzienka& c = writer.working_sump;
    EXPECT_EQ(c.kind, 'w');
    EXPECT_EQ(c.fittings, "z;wod;z;");
    EXPECT_EQ(c.fittings_count, 3);
    // The same row keeps its three slots on the scheme's room rule.
    EXPECT_EQ(c.diameter, 200);
}

TEST_F(SumpDrawing, OnlyTheExactWordsDrawAndAMissingSumpIsReportedAndLeavesNothing) {
    // A sump with a drop drawn first, then W3 "sump" without one.
    mat_studzienka& s = golden_sump();
    s.drop_size = 200;
    s.drop = true;
    writer.draw_sump(p, 1, 1);
    ASSERT_EQ(writer.working_sump.drop_size, 200);
    nodes()[2].obiekt = "sump";
    writer.out().take();
    EXPECT_LT(writer.draw_sump(p, 2, 1), 0);
    EXPECT_TRUE(entities_of(writer).empty());
    const mat_studzienka& c = writer.working_sump;
    EXPECT_EQ(c.diameter, 0);
    EXPECT_EQ(c.drop_size, 0);
    EXPECT_EQ(c.bottom, 0);
    EXPECT_FALSE(c.drop);
    EXPECT_TRUE(c.fittings.empty());
    ASSERT_EQ(model().warnings.size(), 1u);
    const error_spec& e = model().warnings[0];
    EXPECT_EQ(e.kind, 's');
    EXPECT_EQ(e.title, "brak przypisanej studzienki");
    EXPECT_EQ(e.message, "Profil: P1, węzeł: W3"_cp);
    EXPECT_EQ(e.first, p);
    EXPECT_EQ(e.second, 2);
    EXPECT_EQ(e.color, 65535u);

    // Other spellings draw nothing and report nothing.
    for (const char* text : {"Sump", "sump ", "Rewizyjna", "studnia"}) {
        nodes()[2].obiekt = text;
        EXPECT_EQ(writer.draw_sump(p, 2, 1), -1) << text;
    }
    EXPECT_TRUE(entities_of(writer).empty());
    EXPECT_EQ(model().warnings.size(), 1u);
}

// Waits for the node loop's sump step (draw_node_objects).
TEST_F(SumpDrawing, AMissingSumpAfterASumpWithADropGetsNoDropPipe) {
    mat_studzienka& s = golden_sump();
    s.drop = true;
    s.bottom = 96000;
    nodes()[0].spad = 1;  // the segment before W2 flows into it
    nodes()[2].obiekt = "sump";
    drawing().units_per_metre = 1000;
    drawing().y_factor = 1000;
    writer.draw_pipes_and_objects(p);
    // One drop pipe, of two arcs, at W2 only.
    const auto arcs = of(entities_of(writer), "ARC", "E1");
    ASSERT_EQ(arcs.size(), 2u);
    for (const entity& a : arcs) EXPECT_LT(a.x(), 15) << a.x();
    EXPECT_EQ(model().warnings.size(), 1u);
}

TEST_F(SumpDrawing, ASumpTwoProfilesMeetInIsOneCircleOnTheScheme) {
    Form1->tb_PreviewProfile->SetDown(false);
    Form1->tb_PreviewScheme->SetDown(true);
    writer.choose();
    const uint16_t q = profile({0, 10}, {97, 97}, 200, 1, 95);
    model().profiles[q].nodes[0].obiekt = "sump";
    model().profiles[q].nodes[0].wez = "W2";
    for (odcinek& o : model().profiles) o.drawing_block = 2;
    mat_studzienka& s = golden_sump();
    s.drawing_pending = true;
    const double turn = 30;
    for (odcinek& o : model().profiles)
        for (wezel& w : o.nodes) w.drawn->scheme_direction = turn;

    drawing().drawn_profile = p;
    writer.draw_sump(p, 1, 0);
    const point3 a = writer.symbol_anchor(0, 1);
    // The drawing notes the sump drawn; the project's sump is left alone.
    EXPECT_EQ(writer.scheme.drawn_sumps.count(0), 1u);
    EXPECT_TRUE(model().project.sumps[0].drawing_pending);
    drawing().drawn_profile = q;
    writer.draw_sump(q, 0, 0);
    const auto circles = of(entities_of(writer), "CIRCLE", "E11");
    // The sump of radius D/2 x Fx and its opening, moved left by
    // D/2 - L - d/2 = 0.1 m and turned with the pipe about the node.
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_NEAR(circles[0].x(), a.x, 1e-9);
    EXPECT_NEAR(circles[0].y(), a.y, 1e-9);
    EXPECT_NEAR(circles[0].number(40), 1.0, 1e-9);
    const point3 opening = sheet_painter::rotate_point({a.x, a.y, 0}, {a.x - 0.2, a.y, 0}, a.z);
    EXPECT_NEAR(circles[1].x(), opening.x, 1e-9);
    EXPECT_NEAR(circles[1].y(), opening.y, 1e-9);
    EXPECT_NEAR(circles[1].number(40), 0.6, 1e-9);
    // Nothing of the elevation on the scheme, and a chamber is drawn each time.
    EXPECT_TRUE(of(entities_of(writer), "LINE").empty());
    nodes()[2].obiekt = "rewizyjna";
    writer.out().take();
    drawing().drawn_profile = p;
    writer.draw_sump(p, 2, 0);
    writer.draw_sump(p, 2, 0);
    EXPECT_EQ(of(entities_of(writer), "CIRCLE", "E11").size(), 2u);
}

TEST_F(SumpDrawing, InletsFromOtherProfilesAreMarkedAndThoseAboveThePipesGetTheirHeight) {
    topcje->cb_MarkInlets->SetChecked(true);
    profile({0, 10}, {97.5, 97.5}, 160, 1, 95);  // a second profile
    mat_studzienka& s = plain_sump(400);
    // From profile 2 at 0.5 m above the bottom; from this profile at its
    // own pipe ordinate.
    s.inlet_nodes =
        "\x1E"
        "2|1\x1E"
        "1|1\x1E";
    s.inlet_ordinates =
        "97,5000\x1E"
        "97,0000\x1E";
    s.inlet_diameters =
        "160\x1E"
        "200\x1E";
    writer.draw_sump(p, 1, 1);
    const auto all = entities_of(writer);
    const auto inserts = of(all, "INSERT");
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(inserts[0].value(2), "KOLIZJA");
    EXPECT_EQ(inserts[0].layer(), "E12");
    EXPECT_EQ(inserts[0].value(62), "32");
    EXPECT_NEAR(inserts[0].x(), 10, 1e-9);
    EXPECT_NEAR(inserts[0].y(), 2 + 0.5 + 0.08, 1e-9);
    EXPECT_NEAR(inserts[0].number(41), 0.08, 1e-9);
    EXPECT_NEAR(inserts[0].number(42), 0.08, 1e-9);
    const auto texts = of(all, "TEXT");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].value(1), "+0,50");
    EXPECT_EQ(texts[0].value(50), "90");
    EXPECT_NEAR(texts[0].x(), 9.75, 1e-9);
    EXPECT_NEAR(texts[0].y(), 2.5, 1e-9);
    const auto leaders = of(all, "LINE", "E7");
    ASSERT_EQ(leaders.size(), 1u);
    EXPECT_EQ(sheet_test::ends(leaders[0]), "(9.55, 2.5)-(9.8, 2.5)");

    // Lists of different lengths mark nothing; one profile marks only an
    // extra inlet, which has the default diameter 160.
    writer.out().take();
    s.inlet_diameters = "160\x1E";
    writer.draw_sump(p, 1, 1);
    EXPECT_TRUE(of(entities_of(writer), "INSERT").empty());
    model().profiles.pop_back();
    s.inlet_diameters =
        "160\x1E"
        "200\x1E";
    s.extra_inlet = "98";
    writer.draw_sump(p, 1, 1);
    const auto extra = of(entities_of(writer), "INSERT");
    ASSERT_EQ(extra.size(), 1u);
    EXPECT_NEAR(extra[0].y(), 2 + 1 + 0.08, 1e-9);
    EXPECT_EQ(of(entities_of(writer), "TEXT").back().value(1), "+1,00");
}

// In a narrow chamber the mark's text would stand on the circle of its own
// inlet: it starts above the circle instead.
TEST_F(SumpDrawing, AnInletsMarkStandsClearOfItsOwnCircle) {
    topcje->cb_MarkInlets->SetChecked(true);
    profile({0, 10}, {97.5, 97.5}, 160, 1, 95);
    mat_studzienka& s = plain_sump(400);
    s.diameter = 600;
    s.inlet_nodes =
        "\x1E"
        "2|1\x1E";
    s.inlet_ordinates = "97,5000\x1E";
    s.inlet_diameters = "160\x1E";
    writer.draw_sump(p, 1, 1);
    const auto all = entities_of(writer);
    const auto inserts = of(all, "INSERT");
    ASSERT_EQ(inserts.size(), 1u);
    // The circle about x 10 from 9.92 to 10.08, from 2.5 up to 2.66; the
    // wall at 10 - 0.3 = 9.7, the leader's end at 10, the text's point at
    // 9.95, its letters 0.19 to the left of it: over the circle.
    EXPECT_NEAR(inserts[0].x(), 10, 1e-9);
    const auto texts = of(all, "TEXT");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].value(1), "+0,50");
    EXPECT_NEAR(texts[0].x(), 9.95, 1e-9);
    EXPECT_GE(texts[0].y(), 2.66) << "the text starts above its circle";
    // The leader stays at the inlet's ordinate.
    const auto leaders = of(all, "LINE", "E7");
    ASSERT_EQ(leaders.size(), 1u);
    EXPECT_EQ(sheet_test::ends(leaders[0]), "(9.75, 2.5)-(10, 2.5)");
}

TEST_F(SumpDrawing, InletMarksCompareValuesStandApartAndStayInsideTheWall) {
    topcje->cb_MarkInlets->SetChecked(true);
    profile({0, 10}, {97.5, 97.5}, 160, 1, 95);
    mat_studzienka& s = plain_sump(400);
    s.bottom = 96500;
    s.inlet_nodes =
        "\x1E"
        "2|1\x1E"
        "2|1\x1E"
        "2|1\x1E";
    s.inlet_diameters =
        "160\x1E"
        "160\x1E"
        "160\x1E";
    struct Case {
        const char* ordinates;  // as the sump recalculation stores them
        std::vector<std::string> marks;
    };
    // An outlet at the bottom, stored with four decimals, is the bottom;
    // marks a centimetre apart stand one above the other.
    for (const Case& c : {Case{"96,5000\x1E"
                               "96,5040\x1E"
                               "96,9000\x1E",
                               {"+0,40"}},
                          Case{"97,2000\x1E"
                               "97,2100\x1E"
                               "96,4990\x1E",
                               {"+0,70", "+0,71"}}}) {
        writer.out().take();
        s.inlet_ordinates = c.ordinates;
        writer.draw_sump(p, 1, 1);
        const auto texts = of(entities_of(writer), "TEXT");
        std::vector<std::string> words;
        for (const entity& t : texts) words.push_back(t.value(1));
        EXPECT_EQ(words, c.marks) << c.ordinates;
        for (std::size_t k = 1; k < texts.size(); ++k)
            EXPECT_GT(texts[k].y(), texts[k - 1].y() + 0.1) << "the texts overlap";
    }
    // A narrow chamber: the leader ends at the inner wall, 0.2 from the left one.
    s.diameter = 200;
    s.inlet_ordinates =
        "96,5000\x1E"
        "96,5040\x1E"
        "96,9000\x1E";
    writer.out().take();
    writer.draw_sump(p, 1, 1);
    const auto leaders = of(entities_of(writer), "LINE", "E7");
    ASSERT_EQ(leaders.size(), 1u);
    EXPECT_NEAR(leaders[0].x(11) - leaders[0].x(10), 0.2 - 0.05, 1e-9);
    const auto text = of(entities_of(writer), "TEXT");
    ASSERT_EQ(text.size(), 1u);
    EXPECT_LE(text[0].x(), leaders[0].x(11));
}

TEST_F(SumpDrawing, ThePlanOfInletsCountsEqualDirections) {
    topcje->cb_ManholeInletsSchemeNextToManhole->SetChecked(true);
    mat_studzienka& s = plain_sump(400);
    s.inlet_angles =
        "135\x1E"
        "90\x1E"
        "135\x1E"
        "180\x1E";
    writer.draw_sump(p, 1, 1);
    const auto all = entities_of(writer);
    // The circle of 0.2 over the sump: centre (10, 2 + 2 + 0.4).
    const auto circles = of(all, "CIRCLE", "E11");
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_NEAR(circles[0].x(), 10, 1e-9);
    EXPECT_NEAR(circles[0].y(), 4.4, 1e-9);
    EXPECT_NEAR(circles[0].number(40), 0.2, 1e-9);
    // One ray per direction, in the colour of "koment" on the layer of "obi".
    std::vector<entity> rays;
    for (const entity& l : of(all, "LINE", "E11"))
        if (l.x(10) == 10 && std::abs(l.y(10) - 4.4) < 1e-9) rays.push_back(l);
    ASSERT_EQ(rays.size(), 3u);
    for (const entity& r : rays) EXPECT_EQ(r.value(62), "27");
    const double reach = 0.25;
    auto ray_end = [&](double a) {
        const double rad = (a + 180) * std::numbers::pi / 180;
        return point3{10 + reach * std::cos(rad), 4.4 + reach * std::sin(rad), 0};
    };
    const double directions[] = {135, 90, 180};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(rays[i].x(11), ray_end(directions[i]).x, 1e-9) << i;
        EXPECT_NEAR(rays[i].y(11), ray_end(directions[i]).y, 1e-9) << i;
    }
    // Labels: 45 twice, 90 once; 180 has none. Each moved down by
    // |sin a| x 0.15 since 180 - a > 0.
    const auto texts = of(all, "TEXT");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].value(1), "45x2");
    EXPECT_NEAR(texts[0].x(), ray_end(135).x, 1e-9);
    EXPECT_NEAR(texts[0].y(), ray_end(135).y - std::sin(std::numbers::pi / 4) * 0.15, 1e-9);
    // "90" there (x 10, y 4.4 - 0.25 - 0.15 = 4.0) would reach into "45x2"
    // (from x 10 + 0.25 sin 45 = 10.18, y 4.4 - 0.18 - 0.11 = 4.12, both
    // 0.19 high): it moves sideways, leftwards first, until the two boxes,
    // as the drawing's extents count them, stand apart.
    EXPECT_EQ(texts[1].value(1), "90");
    EXPECT_LT(texts[1].x(), 10);
    EXPECT_NEAR(texts[1].y(), ray_end(90).y - 0.15, 1e-9);
    auto corners = [](const entity& t) {
        const point3 at{t.x(), t.y(), 0};
        return text_corners(t.value(1), at, at, t.number(40), t.value(41).empty() ? 1 : t.number(41), 0, 0);
    };
    const auto a45 = corners(texts[0]);
    const auto a90 = corners(texts[1]);
    EXPECT_FALSE(polygons_touch(a45.data(), 4, a90.data(), 4)) << "the labels overlap";

    // An extra inlet at 45 comes in from 135: a third of that direction.
    writer.out().take();
    s.extra_inlet = "//45";
    writer.draw_sump(p, 1, 1);
    EXPECT_EQ(of(entities_of(writer), "TEXT")[0].value(1), "45x3");
}

TEST_F(SumpDrawing, TheBottomOrdinateIsMarkedWhenItIsNotThePipes) {
    topcje->cb_ChamberBottomOrdinate->SetChecked(true);
    plain_sump(800).bottom = 96500;
    writer.draw_sump(p, 1, 1);
    const auto all = entities_of(writer);
    bool mark = false;
    for (const entity& t : of(all, "TEXT")) mark = mark || t.value(1) == "96,50";
    EXPECT_TRUE(mark);
    // Its leader from the outer wall (wall + diameter + thickness = 10.58) 0.4 to the right.
    bool leader = false;
    for (const entity& l : of(all, "LINE", "E7")) leader = leader || sheet_test::ends(l) == "(10.58, 1.5)-(10.98, 1.5)";
    EXPECT_TRUE(leader);
    // At the pipe's own ordinate there is none.
    writer.out().take();
    change_sump(0, [&](mat_studzienka& s) { s.bottom = 97000; });
    writer.draw_sump(p, 1, 1);
    EXPECT_TRUE(of(entities_of(writer), "TEXT").empty());
}

TEST_F(SumpDrawing, OnTheSumpSheetTheSumpStandsAtItsPlaceAtTheProfilesFactorAndRecordsNothing) {
    Form1->tb_PreviewProfile->SetDown(false);
    Form1->tb_PreviewSump->SetDown(true);
    writer.choose();
    model().profiles[p].drawing_block = 2;  // the node's own factor is 1
    model().project.sheet_origins[3] = 50;
    mat_studzienka& s = golden_sump();
    s.cover_distance_from_border = 0;
    s.fittings = "z;";
    s.fittings_count = 1;
    s.extension_count = 7;
    nodes()[1].rings = 7;
    writer.draw_sump(p, 1, 1);
    EXPECT_DOUBLE_EQ(nodes()[1].draw_factor, 1);
    // The wall at x -7 - 0.5 x 2, the bottom at y ((0 - 400) / 25 + 3 + 50 / 10) x 1 = -8; the
    // opening centred.
    EXPECT_EQ(writer.working_sump.cover_distance_from_border, 200);
    const auto lines = obi();
    ASSERT_GE(lines.size(), 2u);
    expect_lines(last(lines, 2), {{-8, -8, -6, -8}, {-8.16, -8.15, -5.84, -8.15}}, "bottom and slab");
    // The sump sheet counts nothing and cuts no ground.
    EXPECT_TRUE(writer.sheet.materials.node_rings.empty());
    EXPECT_TRUE(writer.sheet.materials.sump_extensions.empty());
    EXPECT_EQ(model().project.sumps[0].extension_count, 7);
    EXPECT_EQ(nodes()[1].rings, 7);
    EXPECT_TRUE(writer.sheet.ground_cuts.empty());

    // Walls are double on the sheet whatever their thickness.
    writer.out().take();
    s.thickness = 100;
    writer.draw_sump(p, 1, 1);
    expect_lines(last(obi(), 2), {{-8, -8, -6, -8}, {-8.02, -8.15, -5.98, -8.15}}, "thin walls");

    // A text that is no number stops the drawing, and the factor is back.
    topcje->cb_ManholeInletsSchemeNextToManhole->SetChecked(true);
    s.inlet_angles = "abc\x1E";
    EXPECT_THROW(writer.draw_sump(p, 1, 1), EConvertError);
    EXPECT_DOUBLE_EQ(nodes()[1].draw_factor, 1);
}

TEST_F(SumpDrawing, OnTheSumpSheetADropSumpShowsItsDropPipeOutsideTheWallAtTheSheetsFactor) {
    Form1->tb_PreviewProfile->SetDown(false);
    Form1->tb_PreviewSump->SetDown(true);
    writer.choose();
    model().project.sheet_origins[3] = 50;
    // The sheet draws at its own factor 2; the node keeps the profile's 1.
    model().profiles[p].drawing_block = 2;
    nodes()[1].dno = value_pair(97.8, 97);  // the incoming pipe 0.8 m above the bottom
    nodes()[0].spad = 1;
    plain_sump(400);
    writer.draw_sump(p, 1, 1);
    // The sump's centre at x -7, its wall's outer face (0.5 + 0.04) x 2 =
    // 1.08 left of it, I = -8 as on the sump sheet; the drop of the 200 mm
    // incoming pipe on the left: the elbow's arcs about the wall's outer
    // face, 0.2 x 2 and 0.4 x 2 wide, the inner line 0.4 further out, up to
    // the pipe 0.8 above the bottom.
    const auto arcs = of(entities_of(writer), "ARC", "E1");
    ASSERT_EQ(arcs.size(), 2u);
    for (const entity& a : arcs) EXPECT_NEAR(a.x(), -7 - 1.08, 1e-9);
    EXPECT_NEAR(arcs[0].number(40), 0.4, 1e-9);
    EXPECT_NEAR(arcs[1].number(40), 0.8, 1e-9);
    bool inner = false;
    for (const entity& l : of(entities_of(writer), "LINE", "E1"))
        if (std::fabs(l.x(10) - (-7 - 1.48)) < 1e-9 && std::fabs(l.y(11) - (-8 + 0.8)) < 1e-9) inner = true;
    EXPECT_TRUE(inner) << "the drop's inner line up to the incoming pipe";
}

TEST_F(SumpDrawing, ASharedSumpsSheetShowsTheOtherProfilesInletWithItsDropAndItsText) {
    // P2 ends in W2 at 98.13, 1.13 m above the bottom that P1's pipe
    // through it sets at 97.00.
    const std::vector<entity> all = shared_sump_sheet();
    ASSERT_EQ(model().project.sumps[0].bottom, 97000);
    // Each pipe has its text: P1's at its invert, P2's at its own, each
    // saying it comes in and from which node (both from their W1).
    expect_texts(all, {"dopływ z W1: 200 97,00"_cp, "dopływ z W1: 160 98,13"_cp});
    // P2's drop on the left, P1 having none of its own: the arcs 0.16 and
    // 0.32 wide about the wall's outer face (0.5 + 0.08) left of the centre
    // at -7, its inner line 0.16 further out from 0.32 above the bottom up
    // to the inlet, 1.13 above it.
    const auto arcs = of(all, "ARC", "E1");
    ASSERT_EQ(arcs.size(), 2u);
    for (const entity& a : arcs) EXPECT_NEAR(a.x(), -7 - 0.58, 1e-9);
    EXPECT_NEAR(arcs[0].number(40), 0.16, 1e-9);
    EXPECT_NEAR(arcs[1].number(40), 0.32, 1e-9);
    bool inner = false;
    for (const entity& l : of(all, "LINE", "E1"))
        if (std::fabs(l.x(10) - (-7 - 0.74)) < 1e-9 && std::fabs(l.y(11) - l.y(10) - (1.13 - 0.32)) < 1e-9)
            inner = true;
    EXPECT_TRUE(inner) << "the drop's inner line up to P2's inlet";
}

// On the sump sheet no pipe of the sheet reaches the drop: its inlet is
// drawn from half a metre beyond the drop to the wall, its two lines 160 mm
// apart, and the drop's lines end on the inlet's lower line as a tee
// (nothing of the drop left open at the inlet's level). An outgoing pipe
// names the node it runs to.
TEST_F(SumpDrawing, OnTheSumpSheetTheDropMeetsItsInletAndThePipesNameTheirOtherEnds) {
    nodes()[1].dno = value_pair(97.0, 96.9);  // P1 leaves 0.1 lower
    const std::vector<entity> all = shared_sump_sheet();
    expect_texts(all, {"dopływ z W1: 200 97,00"_cp, "odpływ do W3: 200 96,90"_cp});
    // The drop about the wall's outer face 0.58 left of the centre at -7:
    // inner line at -7.74, outer at -7.90; the inlet 1.13 above the bottom
    // at y0, its lines from -7.90 - 0.5 = -8.40 to the wall at -7.58.
    const auto pipes = of(all, "LINE", "E1");
    double y0 = 0;
    bool found = false;
    for (const entity& l : pipes)
        if (std::fabs(l.x(10) - (-7 - 0.74)) < 1e-9 && std::fabs(l.x(11) - l.x(10)) < 1e-9) {
            y0 = l.y(11) - 1.13;
            found = true;
        }
    ASSERT_TRUE(found) << "the drop's inner line";
    int inlet_lines = 0;
    for (const entity& l : pipes) {
        const bool level = std::fabs(l.y(10) - l.y(11)) < 1e-9;
        if (level && std::fabs(l.x(10) - (-8.40)) < 1e-9 && std::fabs(l.x(11) - (-7.58)) < 1e-9) {
            EXPECT_TRUE(std::fabs(l.y(10) - (y0 + 1.13)) < 1e-9 || std::fabs(l.y(10) - (y0 + 1.29)) < 1e-9)
                << sheet_test::ends(l);
            ++inlet_lines;
        }
        // The outer line ends on the inlet's lower line, not above it.
        if (!level && std::fabs(l.x(10) - (-7.90)) < 1e-9)
            EXPECT_NEAR(std::max(l.y(10), l.y(11)), y0 + 1.13, 1e-9) << "the drop's outer line";
    }
    EXPECT_EQ(inlet_lines, 2);
}

TEST_F(SumpDrawing, OnTheProfileSheetTheRingCountIsRecordedForTheNodeAndTheSump) {
    // Without rings (the body as high as needed) the count is 0 everywhere.
    mat_studzienka& s = golden_sump();
    s.extension_count = 5;
    s.total_height = 2000;
    nodes()[1].rings = 5;
    for (wezel& w : nodes()) w.terp_used = value_pair(99);
    writer.draw_sump(p, 1, 1);
    writer.sheet.materials.apply();
    EXPECT_EQ(model().project.sumps[0].extension_count, 0);
    EXPECT_EQ(writer.working_sump.extension_count, 0);
    EXPECT_EQ(nodes()[1].rings, 0);
}

// Waits for draw_drop and draw_fittings_row.
TEST_F(SumpDrawing, ALiftedRowStandsOnTwoRisersTheRightOneMarked) {
    drawing().units_per_metre = 1000;
    drawing().y_factor = 1000;
    for (wezel& w : nodes()) w.draw_factor = 200, w.draw_x = w.odl * 200;
    mat_studzienka& s = golden_sump();
    s.fittings = "z;z;";
    s.fittings_count = 2;
    s.fittings_lift = 300;
    writer.draw_sump(p, 1, 1);
    const auto all = entities_of(writer);
    // s = symbol_size(1, 0.2 x 1000); the row from x0 = 2000 - s.
    const double size = writer.symbol_size(1, 200);
    const double x0 = 2000 - size;
    std::vector<double> xs;
    for (const entity& l : of(all, "LINE", "E1"))
        if (l.x(10) == l.x(11)) xs.push_back(l.x(10));
    // Each riser a box one pipe wide: walls at x -+ 100 around x0 - 20 and
    // x0 + 2s + 20.
    auto has = [&](double x) {
        return std::any_of(xs.begin(), xs.end(), [x](double v) { return std::abs(v - x) < 1e-6; });
    };
    EXPECT_TRUE(has(x0 - 20 - 20) && has(x0 - 20 + 20));
    EXPECT_TRUE(has(x0 + 2 * size + 20 - 20) && has(x0 + 2 * size + 20 + 20));
    bool mark = false;
    for (const entity& t : of(all, "TEXT")) mark = mark || t.value(1) == "97,30";
    EXPECT_TRUE(mark);
}

}  // namespace sumps_test
