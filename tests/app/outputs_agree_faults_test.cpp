// The agreement check of the sheets and the network files sees the faults
// that the check knows of (support/known_disagreements.cpp), each on a small
// project where it shows, told with the values computed here by hand; and
// a steep sewer, whose lengths would differ if a length were taken along
// the pipe instead of the horizontal.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "forms/opcje.h"
#include "halvoren_build_paths.h"
#include "forms/rys1.h"
#include "model/flows.h"
#include "model/project.h"
#include "model/project_edit.h"
#include "model/recalculation.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "support/agreement_parts.h"
#include "support/fixture.h"
#include "support/model_builders.h"
#include "support/output_agreement.h"
#include "support/sheet_table.h"
#include "support/sump_edits.h"

namespace {

class OutputsAgreeFaults : public ProgramTest {
protected:
    OutputsAgreeFaults() : ProgramTest(fresh_configuration{}) {
        prog->show_main_window();
        folders().documents_folder = home.file("");
        agreement::known_told_clear();
    }

    // The check over the project; what it told as known, each in full.
    std::vector<std::string> check(const std::string& project) {
        agreement::known_told_clear();
        const std::map<std::string, int> compared = expect_outputs_agree(project, home.file("exports"));
        compared_ = compared;
        std::vector<std::string> told;
        for (const agreement::told_disagreement& t : agreement::known_told()) told.push_back(t.message);
        return told;
    }
    int compared(const char* output) const { return compared_.count(output) ? compared_.at(output) : 0; }

    // The profiles made, recalculated and their flows summed, as an opened
    // project has them.
    void settle() {
        model_state& m = model();
        m.current_profile = 0;
        Form1->rg_ManuallyValueDistance->SetItemIndex(1);
        Form1->rg_ManuallyValue->SetItemIndex(0);
        for (uint16_t p = 0; p < m.profiles.size(); ++p) przelicz(p, false, all_columns);
        przelicz_przeplywy();
        Form1->tabs_odswiez(0);
    }

private:
    std::map<std::string, int> compared_;
};

struct typed_node {
    const char* name;
    double chainage, terrain, invert, diameter;
    const char* object = "";
    double flow = 0;
    double x = 0, y = 0;
};

// A profile that keeps its typed pipe ordinates and chainages.
odcinek typed_profile(const std::string& name, uint16_t id, char network, bool forward, const std::string& material,
                      const std::vector<typed_node>& nodes) {
    odcinek p;
    p.nazwa = name;
    p.idp = id;
    p.networktype = network;
    p.rysuj = true;
    p.stala = 0;
    p.stala_odleglosci = 1;
    p.pl2r_wart = forward;
    uint16_t n = 1;
    for (const typed_node& t : nodes) {
        wezel w =
            entered_node(n++, t.name, t.chainage, t.terrain, t.invert, value_pair(t.diameter), material, t.object);
        w.flow = t.flow;
        w.wsplx = t.x;
        w.wsply = t.y;
        p.nodes.push_back(w);
    }
    return p;
}

std::string all(const std::vector<std::string>& known) {
    std::string out;
    for (const std::string& k : known) out += "\n  " + k;
    return out;
}

// Whether the check told any number rounded other than the settings say.
bool told_a_rounding(const std::vector<std::string>& known) {
    return std::any_of(known.begin(), known.end(), [](const std::string& k) {
        return k.rfind(agreement::kinds::half_rounded, 0) == 0 || k.rfind(agreement::kinds::rounded_twice, 0) == 0;
    });
}

// An uphill pipe: K1 at 148.60, K2 80 m on at 149.50, the flow "-->". It
// rises (149.50 - 148.60) / 80 = 0.90 / 80 = 1.125 % in its flow, shown
// -1.125 %: -1.13 with halves away from zero, in the table and on the
// profile sheet and the scheme alike (the check fails on any other text).
TEST_F(OutputsAgreeFaults, AnUphillSlopePrintsAlikeOnEverySheet) {
    model().profiles.clear();
    model().profiles.push_back(typed_profile("K", 1, 'k', true, "beton",
                                             {{"K1", 0, 151.00, 148.60, 300}, {"K2", 80, 151.50, 149.50, 300}}));
    settle();
    const std::vector<std::string> known = check("an uphill pipe");
    EXPECT_FALSE(told_a_rounding(known)) << all(known);
    EXPECT_EQ(agreement::table_cell_of(0, column_kind::spad, 0), "-1.13");
    EXPECT_GT(compared("profile sheet"), 0);
    EXPECT_GT(compared("scheme"), 0);
}

// A sewer K1, K2 31.43496 m on, K3 42.9728 m further, flowing "-->": K1
// at 100.00, K2 at 99.85, K3 rising to 100.11. A number is rounded once,
// straight to the decimals shown: 31.43496 is 31.43 (3143.496 hundredths,
// never 31.4350 and then 31.44); the rise (100.11 - 99.85) / 42.9728 = 0.26
// / 42.9728 = 0.605034 %, shown against the flow -0.605034: -0.61 (60.5034
// hundredths), on the profile sheet as in the table.
TEST_F(OutputsAgreeFaults, TheProfileSheetRoundsEachNumberOnce) {
    model().profiles.clear();
    model().profiles.push_back(typed_profile("K", 1, 'k', true, "beton",
                                             {{"K1", 0, 102.00, 100.00, 300},
                                              {"K2", 31.43496, 102.00, 99.85, 300},
                                              {"K3", 31.43496 + 42.9728, 102.00, 100.11, 300}}));
    settle();
    const std::vector<std::string> known = check("numbers rounded twice");
    EXPECT_FALSE(told_a_rounding(known)) << all(known);
    EXPECT_EQ(agreement::table_cell_of(0, column_kind::dlug, 0), "31.43");
    EXPECT_EQ(agreement::table_cell_of(0, column_kind::spad, 1), "-0.61");
    EXPECT_GT(compared("profile sheet"), 0);
}

// A manhole's sheet shows every pipe at it, in and out, each named by the
// flow with the node at its other end, its own segment's material and
// diameter and its level at the manhole ("@m @d @r"); two pipes at one
// level and diameter are still two. A three-node sewer with a manhole DN
// 1000 at S2, 40 m from either end.
struct manhole_case {
    const char* what;
    bool forward;
    std::vector<typed_node> nodes;
    const char* first_material;  // of the segment between the first two nodes
    const char* second_material;
    std::vector<std::string> expected;  // in UTF-8, as the sheet's reader gives them
};

TEST_F(OutputsAgreeFaults, AManholeSheetShowsEveryPipeByTheFlow) {
    const manhole_case cases[] = {
        // Drawn "<--": the table K3, S2, K1, the flow K1 -> S2 -> K3, S2
        // at 125.175 on both sides (held as 125.17499999999999...), 125.18
        // with halves away from zero as in the table. The pipe into S2
        // comes from K1, the node after S2 in the table; the one out goes
        // to K3, at the same level and of the same diameter.
        {"a manhole on a sewer drawn against its flow",
         false,
         {{"K3", 0, 127.00, 124.975, 300}, {"S2", 40, 127.00, 125.175, 300, "sump"}, {"K1", 80, 127.00, 125.375, 300}},
         "beton",
         "beton",
         {"dop\xC5\x82yw z K1: beton 300 125.18", "odp\xC5\x82yw do K3: beton 300 125.18"}},
        // Drawn "-->": from the tank's outlet T1 a pipe PVC-U into RR1, on
        // from it a drain; both 110 at 99.50 at RR1. Each names its own
        // material: the inlet PVC-U, the outlet the drain's.
        {"a distribution box between a pipe and a drain",
         true,
         {{"T1", 0, 101.00, 99.70, 110}, {"RR1", 40, 101.00, 99.50, 110, "sump"}, {"RZ1", 80, 101.00, 99.30, 110}},
         "PVC-U",
         "Drena\xC5\xBC PCV",  // "Drenaż PCV", in UTF-8 as the case's other texts
         {"dop\xC5\x82yw z T1: PVC-U 110 99.50", "odp\xC5\x82yw do RZ1: Drena\xC5\xBC PCV 110 99.50"}},
    };
    for (const manhole_case& c : cases) {
        SCOPED_TRACE(c.what);
        model().profiles.clear();
        {
            project_edit edit;
            model().project.sumps.clear(edit);
        }
        model().profiles.push_back(typed_profile("K", 1, 'k', c.forward, "beton", c.nodes));
        model().profiles[0].nodes[0].mat = utf8_to_cp1250(c.first_material);
        model().profiles[0].nodes[1].mat = model().profiles[0].nodes[2].mat = utf8_to_cp1250(c.second_material);
        mat_studzienka manhole;
        manhole.main.name = "Studnia betonowa DN 1000";
        manhole.adds.node_name = c.nodes[1].name;
        manhole.diameter = 1000;
        add_sump(manhole);
        settle();
        // The check over every output: nothing told of the manhole (a pipe
        // missing or named against the flow fails it).
        const std::vector<std::string> known = check(c.what);
        EXPECT_FALSE(told_a_rounding(known)) << all(known);
        EXPECT_TRUE(known.empty()) << all(known);
        EXPECT_GT(compared("sump sheet"), 0);
        // The sheet itself: each expected text once, and no other pipe.
        Form1->tb_PreviewSump->Tag = 100;
        const std::vector<placed_text> texts = texts_of(agreement::draw_sheet(Form1->tb_PreviewSump, -1));
        Form1->tb_PreviewSump->Tag = 0;
        std::vector<std::string> pipes;
        for (const placed_text& t : texts)
            if (t.text.rfind("dop\xb3yw", 0) == 0 || t.text.rfind("odp\xb3yw", 0) == 0)
                pipes.push_back(cp1250_to_utf8(t.text));
        std::sort(pipes.begin(), pipes.end());
        EXPECT_EQ(pipes, c.expected);
    }
}

// A water main of PE 160 from its reservoir and a sewer of PVC 200, no pipe
// series of the project: the shipped series give PE 100 SDR 17 160 x 9.5
// (EN 12201-2: 160 / 17 = 9.41, rounded up to 9.5), bore 160 - 2 x 9.5 =
// 141.00 mm, the thinner of the two PE 100 series (SDR 11 has 14.6), and
// roughness 0.01 mm; PVC-U SN 8 200 x 5.9, bore 200 - 2 x 5.9 = 188.2 mm,
// 0.188 m as SWMM writes it. The reservoir W1 was given the water level
// 150,5, its head. The check finds nothing, and the files hold those
// numbers, not the typed 160.00 and 0.200 nor 120.00 + 30.
TEST_F(OutputsAgreeFaults, PlasticPipesGoToTheNetworkFilesAtTheirBore) {
    model().profiles.clear();
    model().profiles.push_back(typed_profile("W", 1, 'w', true, "PE",
                                             {{"W1", 0, 120.00, 118.50, 160, "zbiornikW"},
                                              {"W2", 50, 119.80, 118.30, 160, "", 2}}));
    model().profiles.push_back(typed_profile("S", 2, 'k', true, "PVC",
                                             {{"S1", 0, 110.00, 108.00, 200, "", 3}, {"S2", 40, 109.80, 107.80, 200}}));
    model().profiles[0].nodes[0].var = "150,5|";
    settle();
    const std::vector<std::string> known = check("plastic pipes");
    EXPECT_TRUE(known.empty()) << all(known);
    EXPECT_GT(compared("EPANET"), 0);
    EXPECT_GT(compared("SWMM"), 0);
    const std::string epanet = read_file(path_join(home.file("exports"), "agreement_epanet.inp"));
    EXPECT_NE(epanet.find("W1-W2\tW1\tW2\t50.000\t141.00\t0.01\r\n"), std::string::npos) << epanet;
    EXPECT_NE(epanet.find("\r\nW1\t150.5\r\n"), std::string::npos) << epanet;
    const std::string swmm = read_file(path_join(home.file("exports"), "agreement_swmm.inp"));
    EXPECT_NE(swmm.find("S1-S2\tCIRCULAR\t0.188\t"), std::string::npos) << swmm;
}

// A sewer with every node's coordinates typed: SD1 (1000, 500), SD2 30 m
// east (1030, 500), SD3 30 m further (1060, 500); a branch from SD2 30 m
// north to B1 (1030, 530). The scheme draws each node at its coordinates
// times f (SD3 at 1060 f, 500 f; B1 at 1030 f, 530 f, north of SD2, not
// on SD3), and the check finds every place as typed.
TEST_F(OutputsAgreeFaults, TheSchemeKeepsTypedCoordinates) {
    model().profiles.clear();
    model().profiles.push_back(typed_profile("SD", 1, 'k', true, "beton",
                                             {{"SD1", 0, 102.00, 100.30, 300, "", 0, 1000, 500},
                                              {"SD2", 30, 102.00, 100.15, 300, "", 0, 1030, 500},
                                              {"SD3", 60, 102.00, 100.00, 300, "", 0, 1060, 500}}));
    model().profiles.push_back(typed_profile("B", 2, 'k', false, "beton",
                                             {{"SD2", 0, 102.00, 100.15, 200, "", 0, 1030, 500},
                                              {"B1", 30, 102.20, 100.30, 200, "", 1, 1030, 530}}));
    settle();
    const std::vector<std::string> known = check("typed coordinates");
    EXPECT_TRUE(known.empty()) << all(known);
    EXPECT_GT(compared("scheme"), 0);
    // The scheme at 1:100 in millimetres: f = 100000 / (100 x 1) = 1000
    // drawing units a metre.
    const double f = 1000;
    const wezel& sd3 = model().profiles[0].nodes[2];
    const wezel& b1 = model().profiles[1].nodes[1];
    EXPECT_NEAR(sd3.drawn->scheme_x, 1060 * f, 1e-6 * f);
    EXPECT_NEAR(sd3.drawn->scheme_y, 500 * f, 1e-6 * f);
    EXPECT_NEAR(b1.drawn->scheme_x, 1030 * f, 1e-6 * f);
    EXPECT_NEAR(b1.drawn->scheme_y, 530 * f, 1e-6 * f);
}

// A branch drawn "<--", its table K3, B2, 2.3, flowing 2.3 -> B2 -> K3 with
// own inflows of 7.2, 7.2 and 0.6 m3/h. Conduit 2.3-B2 carries 7.2 m3/h =
// 7.2 / 3600 = 0.002000 m3/s, not B2's 7.2 + 7.2 = 14.4 m3/h = 0.004000;
// B2-K3 carries 14.4 m3/h = 0.004000 m3/s, not K3's 14.4 + 0.6 = 15.0 m3/h
// = 0.004167: the check finds each conduit's flow the panel's at its
// upstream node.
TEST_F(OutputsAgreeFaults, AConduitOfAProfileDrawnAgainstItsFlowCarriesTheFlowThroughIt) {
    model().profiles.clear();
    model().profiles.push_back(typed_profile("B", 1, 'k', false, "beton",
                                             {{"K3", 0, 101.00, 99.00, 300, "", 0.6},
                                              {"B2", 40, 101.20, 99.20, 300, "", 7.2},
                                              {"2.3", 80, 101.40, 99.40, 300, "", 7.2}}));
    settle();
    const std::vector<std::string> known = check("a branch drawn against its flow");
    EXPECT_TRUE(known.empty()) << all(known);
    EXPECT_GT(compared("SWMM"), 0);
    const std::string swmm = read_file(home.file("exports/agreement_swmm.inp"));
    EXPECT_NE(swmm.find("\r\n2.3-B2\t2.3\tB2\t40.000\t0.013\t0.000\t0.000\t0.002000\r\n"), std::string::npos) << swmm;
    EXPECT_NE(swmm.find("\r\nB2-K3\tB2\tK3\t40.000\t0.013\t0.000\t0.000\t0.004000\r\n"), std::string::npos) << swmm;
}

// A sewer whose inner node S2 has its invert at a half millimetre, 99.0105,
// under the terrain 101.25: the junction's rim in SWMM is the terrain.
TEST_F(OutputsAgreeFaults, AJunctionsRimIsTheTerrainWhenItsInvertLiesAtAHalfMillimetre) {
    model().profiles.clear();
    model().profiles.push_back(typed_profile(
        "S", 1, 'k', true, "beton",
        {{"S1", 0, 102.00, 100.00, 300, "", 3}, {"S2", 40, 101.25, 99.0105, 300}, {"S3", 80, 101.00, 98.50, 300}}));
    settle();
    // S2's lowest invert 99.0105 is written 99.011 (a half goes up); its
    // depth is the terrain as written less that, 101.250 - 99.011 = 2.239,
    // so that the rim is the terrain: 99.011 + 2.239 = 101.250 (the depth
    // rounded by itself, 2.2395, would be 2.240 and the rim 101.251). The
    // check fails on the rim a millimetre off.
    const std::vector<std::string> known = check("a junction at a half millimetre");
    for (const std::string& k : known) EXPECT_EQ(k.find("rounded apart"), std::string::npos) << k;
    EXPECT_GT(compared("SWMM"), 0);
}

// Two profiles of one concrete DN 300 pipe 2.00 m deep, widths automatic
// (the diameter and 0.50 m, EN 1610's least widths by depth): A sized now,
// max(0.30 + 0.50, 0.90 for 1.75 to 4.00 m) = 0.90 m; B sized at 1.50 m
// deep, 0.80 m (max(0.80, 0.80 for 1.00 to 1.75 m)), as a route imported
// before its levels is: its automatic widths follow the levels, 0.90 too.
// C's 0.80, typed, stays the user's: no width of one pipe to compare.
TEST_F(OutputsAgreeFaults, OnePipeGetsOneAutomaticTrenchWidthInEveryProfile) {
    topcje->cb_TrenchWidth->SetChecked(true);
    topcje->rg_AutoTrenchWidth->SetItemIndex(2);
    topcje->e_AutoAdd2Diameter->SetText("0.50");
    topcje->cb_AutoTrenchSlope->SetChecked(false);
    model().profiles.clear();
    // (Three sewers of their own, each with its outlet.)
    for (const auto& [name, id, from, to] :
         {std::tuple{"A", 1, "A1", "A2"}, std::tuple{"B", 2, "B1", "B2"}, std::tuple{"C", 3, "C1", "C2"}})
        model().profiles.push_back(typed_profile(name, static_cast<uint16_t>(id), 'k', true, "beton",
                                                 {{from, 0, 102.00, 100.00, 300}, {to, 40, 101.80, 99.80, 300}}));
    for (wezel& w : model().profiles[1].nodes) {
        w.szer = value_pair(0.80);
        w.szer_filled = true;
    }
    for (wezel& w : model().profiles[2].nodes) w.szer = value_pair(0.80);
    settle();
    EXPECT_DOUBLE_EQ(model().profiles[0].nodes[0].szer.s2, 0.90);
    EXPECT_DOUBLE_EQ(model().profiles[1].nodes[0].szer.s2, 0.90);
    EXPECT_DOUBLE_EQ(model().profiles[2].nodes[0].szer.s2, 0.80);
    // The check fails on a disagreement it does not know; none it knows
    // is of the trench.
    for (const std::string& k : check("one pipe in three profiles"))
        EXPECT_EQ(k.find("trench width"), std::string::npos) << k;
}

// A DN 300 from D6 at 99.00 to D7 40 m on at 98.80, its trench automatic;
// a steel casing DN 508 from 15 m to 27 m, section A-A at 21 m in it. The
// pipe's invert there: 99.00 - 0.20 x 21 / 40 = 98.895. The trench is dug
// for the casing: its bottom (508 - 300) / 2000 = 0.104 under the pipe's,
// to 98.895 - 0.104 = 98.791 (no bedding in a fresh configuration), on the
// section and in the quantities alike; and the segment's trench is as wide
// as EN 1610 asks for the casing, 0.508 + 0.70 = 1.208 (over the pipe's
// 0.30 + 0.50 = 0.80 and the 0.90 of 2.00 + 0.104 m deep), 1.3 in whole
// decimetres, in the table and on the section.
TEST_F(OutputsAgreeFaults, ASectionThroughACasingDrawsTheTrenchTheQuantitiesCount) {
    topcje->cb_TrenchWidth->SetChecked(true);
    topcje->rg_AutoTrenchWidth->SetItemIndex(2);
    topcje->e_AutoAdd2Diameter->SetText("0.50");
    topcje->cb_AutoTrenchSlope->SetChecked(false);
    model().profiles.clear();
    model().profiles.push_back(typed_profile("D", 1, 'k', true, "beton",
                                             {{"D6", 0, 101.00, 99.00, 300}, {"D7", 40, 100.80, 98.80, 300}}));
    odcinek& d = model().profiles[0];
    oslonowa casing;
    casing.node_id = d.nodes[0].id;
    casing.distance = 15;
    casing.length = 12;
    casing.diameter = 508;
    casing.kind = "stal";
    d.casings.push_back(casing);
    przekroj mark;
    mark.name = "A-A";
    mark.node_id = d.nodes[0].id;
    mark.distance = 21;
    d.sections.push_back(mark);
    settle();
    ASSERT_EQ(settings().bedding_height, 0);
    EXPECT_DOUBLE_EQ(model().profiles[0].nodes[0].szer.s2, 1.3);
    for (const std::string& k : check("a section through a casing"))
        EXPECT_EQ(k.find("trench "), std::string::npos) << k;
    EXPECT_GT(compared("section"), 0);
}

// A DN 300 storm drain C3 (0 m, ground 114.38, pipe 113.05) to C1 (98.41 m,
// 114.18, 112.40), the segment's trench typed 0.80 wide at C3, C1's width
// automatic: the pipe asks 0.30 + 0.50 = 0.80, C1 lies 114.18 - 112.40 =
// 1.78 deep (0.90 beyond 1.75 m). Section 2-2 stands on the last node C1
// itself, where no segment starts: it shows C1's own width, 0.90, the one
// the table gives C1's row, not the 0.80 of the segment C3 - C1 that ends
// there.
TEST_F(OutputsAgreeFaults, ASectionOnTheLastNodeShowsThatNodesTrenchWidth) {
    topcje->cb_TrenchWidth->SetChecked(true);
    topcje->rg_AutoTrenchWidth->SetItemIndex(2);
    topcje->e_AutoAdd2Diameter->SetText("0.50");
    topcje->cb_AutoTrenchSlope->SetChecked(false);
    model().profiles.clear();
    model().profiles.push_back(typed_profile("C", 1, 'k', true, "beton",
                                             {{"C3", 0, 114.38, 113.05, 300}, {"C1", 98.41, 114.18, 112.40, 300}}));
    odcinek& c = model().profiles[0];
    c.nodes[0].szer = value_pair(0.80);
    c.nodes[0].szer_filled = false;
    przekroj mark;
    mark.name = "2-2";
    mark.node_id = c.nodes[1].id;
    mark.chainage = 98.41;
    mark.distance = 0;
    c.sections.push_back(mark);
    settle();
    ASSERT_DOUBLE_EQ(model().profiles[0].nodes[0].szer.s2, 0.80);
    ASSERT_DOUBLE_EQ(model().profiles[0].nodes[1].szer.s2, 0.90);
    const std::vector<std::string> known = check("a section on the last node");
    EXPECT_TRUE(known.empty()) << all(known);
    EXPECT_GT(compared("section"), 0);
}

// A gas pipe G1 (0 m, at 100, 200 in plan) to G2 (31.08 m, at 131.0795,
// 200): the chord between the typed points, 31.0795 m, is half a millimetre
// short of the typed length, so the scheme draws the segment at its
// coordinates, 31.0795 / 31.08 of its length, and a steel casing DN 300
// from 20 m to 22 m along it in that proportion: from 20 x 31.0795 / 31.08
// = 19.99968 m to 21.99965 m from G1, 0.32 mm and 0.35 mm short of 20 m
// and 22 m. The check reads the casing there, both its sides.
TEST_F(OutputsAgreeFaults, ACasingOnASegmentDrawnAtItsCoordinatesLiesThereInProportion) {
    model().profiles.clear();
    model().profiles.push_back(typed_profile("G", 1, 'g', true, "stal",
                                             {{"G1", 0, 101.00, 99.80, 100, "", 0, 100, 200},
                                              {"G2", 31.08, 101.10, 99.90, 100, "", 0, 131.0795, 200}}));
    odcinek& g = model().profiles[0];
    oslonowa casing;
    casing.node_id = g.nodes[0].id;
    casing.distance = 20;
    casing.length = 2;
    casing.diameter = 300;
    casing.kind = "stal";
    g.casings.push_back(casing);
    settle();
    ASSERT_DOUBLE_EQ(model().profiles[0].nodes[0].dlug, 31.08);
    for (const std::string& k : check("a casing on a segment drawn at its coordinates"))
        EXPECT_EQ(k.find("casing"), std::string::npos) << k;
    EXPECT_GT(compared("scheme"), 0);
}

// A sewer at 10 %: 80 m horizontally from 108.00 down to 100.00, then
// 50 m from 100.00 to 95.00. Along the pipe it is sqrt(80^2 + 8^2) =
// 80.399 m and sqrt(50^2 + 5^2) = 50.249 m; every output shows the
// horizontal 80.00 and 50.00, and the slope (108.00 - 100.00) / 80 = 10.00 %.
TEST_F(OutputsAgreeFaults, ASteepSewerShowsItsHorizontalLengthsEverywhere) {
    model().profiles.clear();
    model().profiles.push_back(typed_profile(
        "S", 1, 'k', true, "beton",
        {{"S1", 0, 110.00, 108.00, 300, "", 4}, {"S2", 80, 102.00, 100.00, 300}, {"S3", 130, 97.00, 95.00, 300}}));
    settle();
    ASSERT_DOUBLE_EQ(model().profiles[0].nodes[0].dlug, 80);
    // Known disagreements of other quantities (the estimate's prices) may be
    // told; none of a length or a slope.
    for (const std::string& k : check("a steep sewer")) {
        EXPECT_EQ(k.find("length"), std::string::npos) << k;
        EXPECT_EQ(k.find("slope"), std::string::npos) << k;
    }
    for (const char* output : {"profile sheet", "scheme", "SWMM"}) EXPECT_GT(compared(output), 0) << output;
}

// A sewer D1 (0 m, terrain 105.20), D2 (40 m, 105.00), D3 (80 m, 104.80),
// a concrete manhole DN 1000 with walls of 0.10 m at D2, and an additional
// terrain ordinate 10 m after D2 at 105.50. Section 1-1 stands on D1 itself
// and shows D1's terrain, 105.20 (not that of D2, whose manhole is the
// nearer one); section 2-2, 20 m after D2 at chainage 60, lies between the
// ordinate (50 m, 105.50) and D3 (80 m, 104.80): 105.50 - 0.70 x 10 / 30 =
// 105.2667, shown 105.27 (the nodes alone would give 105.00 - 0.20 x 20 /
// 40 = 104.90). The manhole's sheet dimensions it 1.00 + 2 x 0.10 = 1.20 m
// wide, its inner walls 1.00 m apart.
TEST_F(OutputsAgreeFaults, ASectionShowsTheTerrainOfItsNodeAndOfTheAdditionalOrdinates) {
    model().profiles.clear();
    model().profiles.push_back(typed_profile(
        "D", 1, 'k', true, "beton",
        {{"D1", 0, 105.20, 103.20, 300}, {"D2", 40, 105.00, 103.00, 300, "sump"}, {"D3", 80, 104.80, 102.80, 300}}));
    odcinek& d = model().profiles[0];
    rzedne_npm ordinate;
    ordinate.ordinate = value_pair(105.50);
    ordinate.node_id = d.nodes[1].id;
    ordinate.chainage = 40;
    ordinate.distance = 10;
    d.ordinates.push_back(ordinate);
    for (const auto& [name, node, distance] : {std::tuple{"1-1", 0, 0.0}, std::tuple{"2-2", 1, 20.0}}) {
        przekroj mark;
        mark.name = name;
        mark.node_id = d.nodes[static_cast<std::size_t>(node)].id;
        mark.chainage = d.nodes[static_cast<std::size_t>(node)].odl;
        mark.distance = distance;
        d.sections.push_back(mark);
    }
    set_sumps({concrete_sump("D2", 0, 1, 1000, "Studnia DN1000")});
    settle();
    const std::vector<std::string> known = check("sections on a node and by an additional ordinate");
    EXPECT_TRUE(known.empty()) << all(known);
    EXPECT_GT(compared("section"), 0);
    EXPECT_GT(compared("sump sheet"), 0);
}

// A sewer C1 (0 m, pipe at 103.00), C2 (30 m, 102.85), C3 (60 m, 102.70),
// an inspection chamber at C2 whose comment "@0.60/102.40" gives its inner
// diameter, 0.60 m, and its bottom, 102.40, 102.85 - 102.40 = 0.45 m below
// its pipes; the chamber's walls are the settings' 0.05 m. The profile
// sheet draws its inner walls 0.60 m apart, its floor at 102.40 and writes
// "102.40" beside it (the bottom differs from the pipe's 102.85). Section
// 1-1 stands on C2 itself, within the chamber (half its diameter, 0.30 m,
// reaches the mark 0 m from the node): the section draws the chamber, its
// width dimension the inner diameter 0.60 (not 0.60 + 2 x 0.05 = 0.70, the
// way a manhole of the sump list is dimensioned), from inner wall to inner
// wall.
TEST_F(OutputsAgreeFaults, AChamberSizedByItsCommentIsDrawnAsItSays) {
    model().profiles.clear();
    model().profiles.push_back(typed_profile("C", 1, 'k', true, "beton",
                                             {{"C1", 0, 105.00, 103.00, 300},
                                              {"C2", 30, 104.80, 102.85, 300, "rewizyjna"},
                                              {"C3", 60, 104.60, 102.70, 300}}));
    odcinek& c = model().profiles[0];
    c.nodes[1].kom = "@0.60/102.40";
    przekroj mark;
    mark.name = "1-1";
    mark.node_id = c.nodes[1].id;
    mark.chainage = 30;
    mark.distance = 0;
    c.sections.push_back(mark);
    topcje->e_SumpWallThickness->SetText("0.05");
    topcje->cb_ChamberBottomOrdinate->SetChecked(true);
    settle();
    const std::vector<std::string> known = check("a chamber sized by its comment");
    EXPECT_TRUE(known.empty()) << all(known);
    EXPECT_GT(compared("section"), 0);
    EXPECT_GT(compared("profile sheet"), 0);
}

// A sewer drawn "<--", its table K1, K2, K3 at 0, 40 and 80 m, flowing K3
// -> K2 -> K1: K3 at 100.30, K2's pipes at 100.10 (from K3) and 99.80 (to
// K1), K1 at 99.60, a concrete manhole at K2. In the flow the sewage drops
// 100.10 - 99.80 = 0.30 m in K2: no pump station, 0, though K2's levels in
// the table's order rise (its second side 100.10 above its first 99.80);
// the SWMM file has no pump. The same levels on the sewer drawn "-->"
// (K1 at 100.00 -> K2 -> K3, in at 99.80 and out at 100.10) lift it: one
// pump station, and the file pumps from K2's wet well into its outlet,
// from which the 40 m pipe K2-K3 rises to K3. (The sump
// sheet's known fault of a sewer drawn against its flow is told too.)
TEST_F(OutputsAgreeFaults, ADropOnASewerDrawnAgainstItsFlowIsNoPumpStation) {
    model().profiles.clear();
    model().profiles.push_back(typed_profile("K", 1, 'k', false, "beton",
                                             {{"K1", 0, 102.00, 99.60, 300},
                                              {"K2", 40, 102.00, 99.80, 300, "sump"},
                                              {"K3", 80, 102.00, 100.30, 300, "", 2}}));
    model().profiles[0].nodes[1].dno = value_pair(99.80, 100.10);
    set_sumps({concrete_sump("K2", 0, 1, 1000, "Studnia DN1000")});
    settle();
    const auto of_pumps = [](const std::vector<std::string>& known) {
        std::string out;
        for (const std::string& k : known)
            if (k.find("pump") != std::string::npos || k.find("SWMM") != std::string::npos) out += k + "\n";
        return out;
    };
    std::vector<std::string> known = check("a drop on a sewer drawn against its flow");
    EXPECT_EQ(of_pumps(known), "");
    EXPECT_EQ(model().project.statistics.pumpstations_count, 0);
    std::string swmm = read_file(home.file("exports/agreement_swmm.inp"));
    EXPECT_NE(swmm.find("\r\nK2-K1\tK2\tK1\t"), std::string::npos) << swmm;
    EXPECT_NE(swmm.find("\r\n[PUMPS]\r\n;Name FromNode ToNode PumpCurve\r\n;-----"
                        "----------------------------------------\r\n\r\n"),
              std::string::npos)
        << swmm;

    model().profiles[0].pl2r_wart = true;
    model().profiles[0].nodes[0].dno = value_pair(100.00);
    model().profiles[0].nodes[0].flow = 2;
    model().profiles[0].nodes[2].flow = 0;
    settle();
    known = check("a lift on a sewer drawn with its flow");
    EXPECT_TRUE(known.empty()) << all(known);
    EXPECT_EQ(model().project.statistics.pumpstations_count, 1);
    swmm = read_file(home.file("exports/agreement_swmm.inp"));
    EXPECT_NE(swmm.find("\r\nK2-K2.out\tK2\tK2.out\t*\r\n"), std::string::npos) << swmm;
    EXPECT_NE(swmm.find("\r\nK2-K3\tK2.out\tK3\t40.000\t"), std::string::npos) << swmm;
    EXPECT_NE(swmm.find("[STORAGE]"), std::string::npos) << swmm;
}

// The treatment-plant sample with its page shown: its tank and its
// drainage field's drains and end bar are compared on its sheet.
TEST_F(OutputsAgreeFaults, TheTreatmentPlantSheetIsCompared) {
    const std::string copy = home.file("treatment_plant.hlv");
    ASSERT_TRUE(CopyFile(std::string(HALVOREN_SOURCE_DIR) + "/tests/fuzz/corpus/fuzz_sheets/treatment_plant.hlv", copy,
                         false));
    Form1->otworz(copy, false);
    ASSERT_FALSE(model().profiles.empty());
    if (!Form1->a_SewageTreatmentPlant->Checked()) Form1->a_SewageTreatmentPlant->Execute();
    agreement::known_told_clear();
    // (Its water connection starts at no reservoir: no EPANET file.)
    agreement_options options;
    options.refused_networks = {"EPANET"};
    const std::map<std::string, int> compared =
        expect_outputs_agree("treatment_plant.hlv", home.file("exports"), options);
    EXPECT_GT(compared.count("treatment-plant sheet") ? compared.at("treatment-plant sheet") : 0, 0);
}

}  // namespace
