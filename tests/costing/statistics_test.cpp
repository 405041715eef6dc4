// The statistics pass over the profiles and the statistics dialog run
// headlessly: the "all" entry, excluded and empty profiles, ties, the slope
// modes, the refusal while errors exist, the way to a node, the copy, the
// column widths and the hints.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "costing/bill.h"
#include "costing/statistics.h"
#include "files/language.h"
#include "forms/opcje.h"
#include "forms/raport.h"
#include "forms/rys1.h"
#include "forms/skojarzone.h"
#include "model/cost_state.h"
#include "model/messages.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/comctrls.h"
#include "platform/input.h"
#include "platform/shown_text.h"
#include "platform/stdctrls.h"
#include "support/model_builders.h"
#include "support/profile_fixture.h"
#include "support/sheet_defaults.h"
#include "support/sump_edits.h"
#include "widgets/comctrls95.h"

namespace statistics_test {

class Statistics : public ProfileTest {
protected:
    // Nodes at the chainages with depths and slopes; included in the drawing.
    uint16_t profile_of(std::initializer_list<double> chainages, std::initializer_list<double> depths,
                        std::initializer_list<double> slopes, bool drawn = true) {
        const auto p = add_profile("p" + std::to_string(model().profiles.size() + 1),
                                   static_cast<uint16_t>(model().profiles.size() + 1), chainages);
        odcinek& pr = model().profiles[p];
        pr.rysuj = drawn;
        auto d = depths.begin();
        auto s = slopes.begin();
        for (std::size_t i = 0; i < pr.nodes.size(); ++i) {
            wezel& w = pr.nodes[i];
            w.zag = value_pair(*d++);
            w.depth_below_terrain = w.zag;
            w.ter = value_pair(102);
            w.ter_used = value_pair(102);
            w.dno = value_pair(102 - w.zag.s1);
            w.fi = value_pair(200);
            w.szer = value_pair(1);
            if (i + 1 < pr.nodes.size()) {
                w.dlug = pr.nodes[i + 1].odl - w.odl;
                w.spad = *s++;
            }
        }
        return p;
    }
    // The node `node` of each of the profiles made one project sump `name`
    // of 1 m inside with walls of `thickness` (tenths of a millimetre), the
    // profiles' design ground their ground; the statistics made.
    void shared_sump(std::initializer_list<std::pair<uint16_t, std::size_t>> nodes, const char* name,
                     uint16_t thickness) {
        for (const auto& [p, n] : nodes) {
            model().profiles[p].nodes[n].obiekt = "sump";
            model().profiles[p].nodes[n].wez = name;
            for (wezel& w : model().profiles[p].nodes) w.terp = w.terp_used = w.ter_used;
        }
        mat_studzienka s;
        s.adds.node_name = name;
        s.diameter = 1000;
        s.thickness = thickness;
        add_sump(s);
        pro_stat();
    }
};

TEST_F(Statistics, ProfilesAndTheProject) {
    profile_of({0, 10, 30}, {1.5, 2.5, 2.0}, {-1.0, 0.5});
    profile_of({0, 40}, {3.0, 1.0}, {2.0}, false);  // excluded
    model().profiles.emplace_back();                // empty
    model().profiles.back().nazwa = "p3";
    model().profiles.back().statistics.depth_max = 9;
    profile_of({0, 20}, {2.5, 1.5}, {1.0});  // ties keep the earlier profile
    pro_stat();
    const profile_statistics& s = model().profiles[0].statistics;
    EXPECT_EQ(s.depth_max, 2.5);
    EXPECT_EQ(s.depth_max_node, 1);
    EXPECT_EQ(s.depth_min, 1.5);
    EXPECT_EQ(s.slope_max, 1.0);
    EXPECT_EQ(s.slope_min, 0.5);
    EXPECT_EQ(s.slope_min_node, 1);
    EXPECT_EQ(model().profiles[0].length, 30);
    EXPECT_EQ(s.sections_quantity, 2);
    EXPECT_EQ(s.section_max, 20);
    EXPECT_EQ(s.section_max_node, 1);
    EXPECT_EQ(model().profiles[1].statistics.depth_max, 3.0);  // its own, not the project's
    EXPECT_EQ(model().profiles[2].statistics.depth_max, 0);    // empty: zeros
    const project_statistics& t = model().project.statistics;
    EXPECT_EQ(t.depth_max, 2.5);
    EXPECT_EQ(t.depth_max_profile, 0);
    EXPECT_EQ(t.depth_min, 1.5);
    EXPECT_EQ(t.depth_min_profile, 0);
    EXPECT_EQ(t.slope_max, 1.0);
    EXPECT_EQ(t.slope_max_profile, 0);
    EXPECT_EQ(t.length, 50);
    EXPECT_EQ(t.sections_quantity, 3);
    EXPECT_EQ(t.section_max, 20);
    EXPECT_EQ(t.section_max_profile, 0);
    EXPECT_NEAR(t.volume_excavation,
                model().profiles[0].volume_totals[vs_volume_excavation] +
                    model().profiles[3].volume_totals[vs_volume_excavation],
                1e-9);
    // The dialog's list: the four names and the "all" entry, selected.
    EXPECT_EQ(traport->lb_ProfileList->Items().Count(), 5);
    EXPECT_EQ(traport->lb_ProfileList->ItemIndex(), 4);
}

TEST_F(Statistics, ExtremesNoProfileSetGoToZero) {
    profile_of({0}, {2.0}, {});
    pro_stat();
    const project_statistics& t = model().project.statistics;
    EXPECT_EQ(t.slope_max, 0);
    EXPECT_EQ(t.slope_min, 0);
    EXPECT_EQ(model().profiles[0].statistics.slope_max, 0);
    EXPECT_EQ(t.depth_max, 2.0);
}

// A profile of one node has no segment, and a tank's run no slope: neither
// takes part in the project's steepest and flattest slope, though each
// shows 0 for its own. A node's depth stands without a segment: the
// one-node profile's 3.00 is the project's greatest depth.
//   profile 0: one node, depth 3.00
//   profile 1: slopes |-1.0| = 1.0 (node 0) and 0.5 (node 1), depths 1.5,
//              2.5, 2.0
//   profile 2: one segment, from a septic tank ("sl-fe"), depths 2.0, 2.0
//   project: slopes 1.0 and 0.5 only: greatest 1.0 (profile 1, node 0),
//            smallest 0.5 (profile 1, node 1); depths 3.0, 1.5, 2.5, 2.0,
//            2.0, 2.0: greatest 3.0 (profile 0), smallest 1.5 (profile 1);
//            longest segment 20 (profile 1, node 1), the tank's 5 shorter.
TEST_F(Statistics, AProfileWithoutASlopeLeavesTheProjectsSlopesAlone) {
    profile_of({0}, {3.0}, {});
    profile_of({0, 10, 30}, {1.5, 2.5, 2.0}, {-1.0, 0.5});
    const auto tank = profile_of({0, 5}, {2.0, 2.0}, {0});
    model().profiles[tank].nodes[0].obiekt = "sl-fe";
    pro_stat();
    for (const uint16_t p : {uint16_t{0}, tank}) {
        EXPECT_EQ(model().profiles[p].statistics.slope_max, 0) << p;
        EXPECT_EQ(model().profiles[p].statistics.slope_min, 0) << p;
    }
    const project_statistics& t = model().project.statistics;
    EXPECT_EQ(t.slope_max, 1.0);
    EXPECT_EQ(t.slope_max_profile, 1);
    EXPECT_EQ(t.slope_max_node, 0);
    EXPECT_EQ(t.slope_min, 0.5);
    EXPECT_EQ(t.slope_min_profile, 1);
    EXPECT_EQ(t.slope_min_node, 1);
    EXPECT_EQ(t.depth_max, 3.0);
    EXPECT_EQ(t.depth_max_profile, 0);
    EXPECT_EQ(t.depth_min, 1.5);
    EXPECT_EQ(t.depth_min_profile, 1);
    EXPECT_EQ(t.section_max, 20);
    EXPECT_EQ(t.section_max_profile, 1);

    // The window's "all" entry shows the same.
    default_drawing_settings(home.file("none.ini"));
    Form1->przypisz_kolumny(false);
    Form1->tabs_odswiez(0);
    topcje->cb_GradientMode->SetItemIndex(0);
    traport->FormShow(traport);
    EXPECT_EQ(traport->sag_Stat->Cells(2, sr_slope_max), "1.00");
    EXPECT_EQ(traport->sag_Stat->Cells(2, sr_slope_min), "0.50");
}

// Three segments of a trench 0.80 m wide with plumb walls and 0.10 m of
// bedding, terrain 102.00 and inverts 100.50, 100.20, 99.90 and 99.60 at
// chainages 0, 20, 50 and 80 (depths 1.50, 1.80, 2.10, 2.40); chambers of
// 1.00 m inside at the second and at the last node, on the invert, with
// walls of 0.05 m and 0.20 m of room around: each pit is Dx = 1.00 + 2 x
// 0.05 + 2 x 0.20 = 1.50 wide, r = 0.75.
// The trench, length x (mean depth + bedding) x width:
//   20 x ((1.50 + 1.80) / 2 + 0.10) x 0.80 = 20 x 1.75 x 0.80 = 28.00
//   30 x ((1.80 + 2.10) / 2 + 0.10) x 0.80 = 30 x 2.05 x 0.80 = 49.20
//   30 x ((2.10 + 2.40) / 2 + 0.10) x 0.80 = 30 x 2.35 x 0.80 = 56.40
//   together 133.60 m3.
// The pits outside the trench: pi r^2 = 1.767146; beyond each wall of the
// trench (c = 0.40 from its axis) lies a circular segment, r^2 acos(c / r)
// - c sqrt(r^2 - c^2) = 0.5625 x 1.008260 - 0.40 x 0.634429 = 0.567146 -
// 0.253772 = 0.313375:
//   the middle chamber, the trench passing through, both segments: 2 x
//     0.313375 x (1.80 + 0.10) = 0.626749 x 1.90 = 1.190824;
//   the last, the trench ending at its centre: the half circle beyond the
//     end, 0.883573, and half of each segment, 0.313375: 1.196948 x
//     (2.40 + 0.10) = 2.992369;
//   together 4.183193 m3.
// The excavation 133.60 + 4.183193 = 137.783193 is shown with two decimals
// as every volume (137.78, where it had three), its parts on lines of
// their own: the trench 133.60, the pits 4.18, the treatment plant
// nothing; the bill lists the trench and the pits.
TEST_F(Statistics, TheTrenchAndTheManholePitsAreShownApart) {
    default_drawing_settings(home.file("none.ini"));
    settings_state& set = settings();
    set.bedding_height = 0.10;
    set.sidefill_height = 0;
    set.sump_wall_thickness = 0.05;
    set.sump_hollow = 0.20;
    const auto p = profile_of({0, 20, 50, 80}, {1.5, 1.8, 2.1, 2.4}, {1.5, 1.0, 1.0});
    for (wezel& w : model().profiles[p].nodes) w.szer = value_pair(0.8);
    wezel& middle = model().profiles[p].nodes[1];
    wezel& last = model().profiles[p].nodes[3];
    middle.obiekt = last.obiekt = "rewizyjna";
    middle.kom = "@1.0/100.2";
    last.kom = "@1.0/99.6";
    Form1->przypisz_kolumny(false);
    Form1->tabs_odswiez(0);
    pro_stat();
    const auto& v = model().profiles[p].volume_totals;
    EXPECT_NEAR(v[vs_volume_trench], 133.6, 1e-9);
    EXPECT_NEAR(v[vs_volume_pits], 1.190824 + 2.992369, 1e-5);
    EXPECT_EQ(v[vs_volume_plant], 0);
    EXPECT_NEAR(v[vs_volume_excavation], 137.783193, 1e-5);
    const project_statistics& t = model().project.statistics;
    EXPECT_NEAR(t.volume_trench, 133.6, 1e-9);
    EXPECT_NEAR(t.volume_pits, 4.183193, 1e-5);

    traport->FormShow(traport);
    const auto row = [](int r) {
        return traport->sag_Stat->Cells(0, r) + " " + traport->sag_Stat->Cells(1, r) + " " +
               traport->sag_Stat->Cells(2, r);
    };
    EXPECT_EQ(row(sr_excavation), "Objętość wykopów [m3] 137.78"_cp);
    EXPECT_EQ(row(sr_trench), "     w tym: wykop liniowy [m3] 133.60");
    EXPECT_EQ(row(sr_pits), "                wykopy pod studzienki [m3] 4.18");
    EXPECT_EQ(row(sr_plant), "                obiekty oczyszczalni [m3] 0.00");
    EXPECT_EQ(row(sr_sidefill).substr(0, 20), "     w tym: obsypka ");
    EXPECT_EQ(row(sr_embankment), "Objętość nasypów [m3] 0.00"_cp);

    // The bill: the trench and the pits as lines of cubic metres.
    user::choose_page(traport->PageControl1, 1);
    std::vector<std::string> earth;
    for (int r = 1; r < traport->sag_Mat->RowCount(); ++r)
        if (traport->sag_Mat->Cells(0, r).starts_with("Wykop"))
            earth.push_back(traport->sag_Mat->Cells(0, r) + " " + traport->sag_Mat->Cells(1, r) + " " +
                            traport->sag_Mat->Cells(2, r));
    EXPECT_EQ(earth, (std::vector<std::string>{"Wykop liniowy 133.60 m3", "Wykopy pod studzienki 4.18 m3"}));
}

// A sump shared by a profile left out of the drawing (first in the list)
// and a drawn one is counted once, with the drawn profile, so that its pit
// stays in the project's figures. Both profiles a trench 1.0 m wide, 2.0 m
// deep (ground 102, invert 100), ending at the sump S1: 1.00 m inside,
// walls 0.10 m, 0.20 m of room, its bottom on the invert: Dx = 1.00 + 2 x
// 0.10 + 2 x 0.20 = 1.60, r = 0.80, Hs = 102 - 100 = 2.0. The trench's strip
// from the centre: 0.64 x asin(0.5 / 0.8) + 0.5 x sqrt(0.64 - 0.25) = 0.64 x
// 0.6751315 + 0.5 x 0.6244998 = 0.4320842 + 0.3122499 = 0.7443341; the pit
// pi x 0.64 - 0.7443341 = 2.0106193 - 0.7443341 = 1.2662852 m2, (2.0 + 0.10)
// deep: 2.6591989 m3, the drawn profile's and the project's.
TEST_F(Statistics, ASumpSharedWithAProfileLeftOutOfTheDrawingCountsWithTheDrawnOne) {
    settings_state& set = settings();
    set.bedding_height = 0.10;
    set.sidefill_height = 0;
    set.sump_hollow = 0.20;
    const auto left_out = profile_of({0, 10}, {2.0, 2.0}, {0}, false);
    const auto drawn = profile_of({0, 10}, {2.0, 2.0}, {0});
    shared_sump({{left_out, 1}, {drawn, 0}}, "S1", 1000);  // walls 0.1 m
    EXPECT_NEAR(model().profiles[drawn].volume_totals[vs_volume_pits], 2.6591989, 1e-6);
    EXPECT_NEAR(model().project.statistics.volume_pits, 2.6591989, 1e-6);
}

// A manhole where a branch ends on a main that passes through it: its pit
// leaves out the strip of every trench that reaches its centre, the
// branch's too, whichever profile counts it; a branch left out of the
// drawing leaves its strip in. The main: 0 - S3 - 20, two sections of
// 10 m, 0.90 m wide; the branch: 0 - S3, 10 m, 0.80 m wide; 3.0 m deep
// everywhere (ground 102, invert 99), 200 mm pipes, bedding 0.10, no
// sidefill over the crown. S3: 1.00 m inside, walls 0.12 m, 0.20 m of
// room: Db = 1.24, Dx = 1.64, r = 0.82, r^2 = 0.6724, Hs = 102 - 99 = 3.0.
// A trench w wide holds, from the centre outwards, the strip
// r^2 x asin(w / 2r) + w / 2 x sqrt(r^2 - w^2 / 4):
//   w = 0.90: asin(0.45 / 0.82) = asin(0.5487805) = 0.5809047,
//             0.6724 x 0.5809047 + 0.45 x sqrt(0.4699) = 0.39060032 +
//             0.45 x 0.6854925 = 0.39060032 + 0.30847163 = 0.6990720
//   w = 0.80: asin(0.40 / 0.82) = asin(0.4878049) = 0.5095734,
//             0.6724 x 0.5095734 + 0.40 x sqrt(0.5124) = 0.3426371 +
//             0.40 x 0.7158212 = 0.3426371 + 0.2863285 = 0.6289656
// The circle pi x 0.6724 = 2.1124069.
//   with the branch: 2.1124069 - 2 x 0.6990720 - 0.6289656 = 0.0852973 m2,
//     (3.0 + 0.10) deep: 0.2644216 m3;
//   without it: 2.1124069 - 1.3981440 = 0.7142629 m2, x 3.1 = 2.2142150 m3.
// The sand ring: pi / 4 x (1.64^2 - 1.24^2) x 3.0 on the arc outside the
// trenches, phi / 2pi of it: pi / 4 x 1.152 x 3.0 x phi / 2pi = 0.432 x phi,
//   with the branch phi = 2pi - 4 x 0.5809047 - 2 x 0.5095734 = 6.2831853 -
//     2.3236188 - 1.0191468 = 2.9404197: 1.2702613;
//   without it phi = 6.2831853 - 2.3236188 = 3.9595665: 1.7105327.
// The trenches' own sand (the pipe and nothing over it): 10 x (0.20 x w -
// pi x 0.01) a section: the main 20 x (0.18 - 0.0314159) = 2.9716820, the
// branch 10 x (0.16 - 0.0314159) = 1.2858410.
TEST_F(Statistics, ABranchEndingAtAManholeTakesItsTrenchOutOfThePit) {
    settings_state& set = settings();
    set.bedding_height = 0.10;
    set.sidefill_height = 0;
    set.sump_hollow = 0.20;
    struct Case {
        const char* what;
        bool branch_first, branch_drawn;
        double pits, sidefill;
    };
    for (const Case c : {
             Case{"the main counts S3", false, true, 0.2644216, 2.9716820 + 1.2858410 + 1.2702613},
             Case{"the branch counts S3", true, true, 0.2644216, 2.9716820 + 1.2858410 + 1.2702613},
             Case{"the branch left out", true, false, 2.2142150, 2.9716820 + 1.7105327},
         }) {
        model().profiles.clear();
        clear_sumps();
        // Marked as inlets or not, a profile left out brings no trench.
        topcje->cb_MarkInletsFromDeactivatedProfiles->SetChecked(!c.branch_drawn);
        uint16_t trunk = 0, branch = 0;
        if (c.branch_first) branch = profile_of({0, 10}, {3.0, 3.0}, {0}, c.branch_drawn);
        trunk = profile_of({0, 10, 20}, {3.0, 3.0, 3.0}, {0, 0});
        if (!c.branch_first) branch = profile_of({0, 10}, {3.0, 3.0}, {0}, c.branch_drawn);
        for (wezel& w : model().profiles[trunk].nodes) w.szer = value_pair(0.9);
        for (wezel& w : model().profiles[branch].nodes) w.szer = value_pair(0.8);
        shared_sump({{trunk, 1}, {branch, 1}}, "S3", 1200);  // walls 0.12 m
        const project_statistics& t = model().project.statistics;
        EXPECT_NEAR(t.volume_pits, c.pits, 1e-5) << c.what;
        EXPECT_NEAR(t.volume_sidefill, c.sidefill, 1e-5) << c.what;
    }
    topcje->cb_MarkInletsFromDeactivatedProfiles->SetChecked(false);
}

class StatisticsDialog : public Statistics {
protected:
    StatisticsDialog() {
        // The drawing settings the bill's count of the profile sheet reads.
        default_drawing_settings(home.file("none.ini"));
        // Pipe 100.5, 100.4 and 100.3992: slopes 1 % and 0.004 %.
        profile_of({0, 10, 30}, {1.5, 1.6, 1.6008}, {1.0, 0.004});
        Form1->przypisz_kolumny(false);
        Form1->tabs_odswiez(0);
        pro_stat();
    }
    void show() { traport->FormShow(traport); }
    std::string value(int row) { return traport->sag_Stat->Cells(2, row); }
};

TEST_F(StatisticsDialog, OneProfileNeverEnablesTheFilter) {
    show();
    EXPECT_EQ(traport->lb_ProfileList->Items().Count(), 1);
    EXPECT_EQ(traport->lb_ProfileList->ItemIndex(), 0);
    user::choose_page(traport->PageControl1, 1);
    EXPECT_FALSE(traport->cb_NetworkType->Enabled());
    EXPECT_EQ(traport->cb_NetworkType->Items().Strings(0), "wszystkie media");
    EXPECT_EQ(value(sr_depth_max), "1.60");
    EXPECT_EQ(value(sr_length), "30.00");
    EXPECT_EQ(value(sr_sections), "2");  // a count, without decimals
    EXPECT_EQ(traport->sag_Stat->Cells(1, sr_slope_max),
              "[" + model().column_units[static_cast<std::size_t>(index_of(column_kind::spad))] + "]");
}

TEST_F(StatisticsDialog, SlopeModes) {
    const struct {
        int mode;
        const char* largest;
        const char* smallest;
    } cases[] = {{0, "1.00", "0.00"}, {1, "10.00", "0.04"}, {2, "100.00", "25000.00"}};
    for (const auto& c : cases) {
        topcje->cb_GradientMode->SetItemIndex(c.mode);
        show();
        EXPECT_EQ(value(sr_slope_max), c.largest) << c.mode;
        EXPECT_EQ(value(sr_slope_min), c.smallest) << c.mode;
    }
}

TEST_F(StatisticsDialog, RefusedWhileAnErrorExists) {
    // A warning of another kind than "k", "l" and "s" (a bend radius).
    error_spec e;
    e.kind = 'r';
    model().warnings.push_back(e);
    show();
    for (int row = 0; row < stat_row_count; ++row) EXPECT_EQ(value(row), "0") << row;
    // The kinds the dialog accepts.
    for (char kind : {'k', 'l', 's'}) {
        model().warnings.assign(1, error_spec{});
        model().warnings[0].kind = kind;
        show();
        EXPECT_EQ(value(sr_depth_max), "1.60") << kind;
    }
}

// In English the materials' units are English (the set, 90, is "kpl" in
// Polish); the bill keeps the unit codes.
TEST_F(StatisticsDialog, TheMaterialsUnitsAreInTheLanguageInUse) {
    const std::string kept = language_file;
    for (const char* language : {"polski", "english"}) {
        language_file = language_file_of(language);
        show();
        const std::vector<mat_stat>& bill = model().profiles[0].bill;
        ASSERT_GE(traport->sag_Mat->RowCount(), static_cast<int>(bill.size()) + 1);
        for (std::size_t j = 0; j < bill.size(); ++j)
            EXPECT_EQ(traport->sag_Mat->Cells(2, static_cast<int>(j) + 1), koszt_unit_shown(bill[j].main.unit))
                << language << " " << bill[j].main.name;
    }
    language_file = language_file_of("english");
    EXPECT_EQ(koszt_unit_shown(90), "set");
    EXPECT_EQ(koszt_unit_shown(20), "pcs");
    EXPECT_EQ(koszt_unit_shown(40), "m");
    language_file = language_file_of("polski");
    EXPECT_EQ(koszt_unit_shown(90), "kpl");
    EXPECT_EQ(koszt_unit_shown(20), "szt.");
    language_file = kept;
}

// One unit word for a line in every document of the language in use: the
// statistics window's bill and the templates' bill variables, of the
// profile (@_tm_jednostka) and of the window (@_tm_ajednostka). A device
// at the last node is one line of a set, "kpl" in Polish and "set" in
// English; the sand is "m3" in both.
TEST_F(StatisticsDialog, TheBillsUnitsAreOneWordInTheWindowAndTheTemplates) {
    const std::string kept = language_file;
    model().profiles[0].nodes[2].obiekt = "epurbloc";
    const struct {
        const char* language;
        const char* line;
        const char* unit;
    } cases[] = {
        {"polski", "epurbloc", "kpl"},
        {"english", "epurbloc", "set"},
        {"english", "Sand - bedding and sidefill", "m3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.line);
        language_file = language_file_of(c.language);
        show();
        std::string window;
        for (int r = 1; r < traport->sag_Mat->RowCount(); ++r)
            if (traport->sag_Mat->Cells(0, r) == c.line) window = traport->sag_Mat->Cells(2, r);
        EXPECT_EQ(window, c.unit);
        const auto index_in = [&c](const std::vector<mat_stat>& bill) {
            for (std::size_t j = 0; j < bill.size(); ++j)
                if (bill[j].main.name == c.line) return static_cast<int>(j);
            return -1;
        };
        const int own = index_in(model().profiles[0].bill), all = index_in(model().project.bill);
        ASSERT_GE(own, 0);
        ASSERT_GE(all, 0);
        EXPECT_EQ(tskojarzone->wypelnij_linie("@_tm_jednostka", "txt", 0, own, 0, 0), c.unit);
        EXPECT_EQ(tskojarzone->wypelnij_linie("@_tm_unit", "txt", 0, own, 0, 0), c.unit);
        EXPECT_EQ(tskojarzone->wypelnij_linie("@_tm_ajednostka", "txt", all, 0, 0, 0), c.unit);
    }
    language_file = kept;
}

// A pipe bought in the bars of its series shows in the bill the metres the
// bars hold beside their count, in the window, its copy and the templates,
// in the language in use and with its decimal sign. PE 100 160 laid in two
// segments of 465 m, bars of 12 m: each segment is cut on its own, 465 / 12
// = 38.75, so 39 bars each, 78 bars, 78 x 12 = 936 m (the estimate's 936 m).
// A 15 m segment in bars of 5.995 m: two bars leave 15 - 11.99 = 3.01 m, a
// third covers it, 3 x 5.995 = 17.985 m, a half, printed 17.99.
TEST_F(Statistics, APipeBoughtInBarsShowsTheMetresBesideTheBars) {
    default_drawing_settings(home.file("none.ini"));
    topcje->cb_SplitPipes->SetChecked(true);
    const auto p = profile_of({0, 465, 930, 945}, {1.5, 1.5, 1.5, 1.5}, {0.5, 0.5, 0.5});
    for (const char* length : {"12000", "5995"}) add_bar_series("160", "9.5", length);
    for (std::size_t i = 0; i < 3; ++i) {
        wezel& w = model().profiles[p].nodes[i];
        w.mat = "PE 100";
        w.fi = value_pair(160);
        w.series_index = i < 2 ? 0 : 1;
        w.size_index = 0;
    }
    Form1->przypisz_kolumny(false);
    Form1->tabs_odswiez(0);
    pro_stat();
    const std::string kept = language_file;
    const char kept_separator = decimal_separator;
    const struct {
        const char* language;
        char separator;
        const char* twelve;  // the end of the lines' names
        const char* shorter;
        const char* twelve_row;  // quantity TAB unit
        const char* shorter_row;
    } cases[] = {
        {"polski", ',', "l=12 m", "l=5,995 m", "78,00\tszt. (936,00 m)", "3,00\tszt. (17,99 m)"},
        {"english", '.', "l=12 m", "l=5.995 m", "78.00\tpcs (936.00 m)", "3.00\tpcs (17.99 m)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        language_file = language_file_of(c.language);
        decimal_separator = c.separator;
        traport->FormShow(traport);
        user::choose_page(traport->PageControl1, 1);
        traport->sb_CopyToClipboardClick(nullptr);
        const std::string copied = ui().clipboard.value_or("");
        for (const auto& [end, row] : {std::pair{c.twelve, c.twelve_row}, std::pair{c.shorter, c.shorter_row}}) {
            SCOPED_TRACE(end);
            EXPECT_NE(copied.find(std::string(end) + "\t" + row), std::string::npos) << copied;
            // The templates' bill lines, of the profile and of the window.
            int line = -1;
            const std::vector<mat_stat>& bill = model().profiles[p].bill;
            for (std::size_t j = 0; j < bill.size(); ++j)
                if (bill[j].main.name.ends_with(end)) line = static_cast<int>(j);
            ASSERT_GE(line, 0);
            const std::string unit = std::string(row).substr(std::string(row).find('\t') + 1);
            EXPECT_EQ(tskojarzone->wypelnij_linie("@_tm_jednostka", "txt", p, line, 0, 0), unit);
            EXPECT_EQ(tskojarzone->wypelnij_linie("@_tm_ajednostka", "txt", line, 0, 0, 0), unit);
        }
    }
    language_file = kept;
    decimal_separator = kept_separator;
}

// A long pipe in bars: 12 000 m in bars of 12 m, 12000 / 12 = 1000 bars,
// 1000 x 12 = 12000 m, "szt. (12000.00 m)", wider than the unit column's
// share of the table. The column grows to hold it with the cell's two
// pixels each side, the name column giving up the room: the two together
// keep their shares.
TEST_F(Statistics, TheUnitColumnHoldsTheMetresOfALongPipeInBars) {
    default_drawing_settings(home.file("none.ini"));
    topcje->cb_SplitPipes->SetChecked(true);
    const auto p = profile_of({0, 12000}, {1.5, 1.5}, {0.5});
    add_bar_series("160", "9.5", "12000");
    wezel& w = model().profiles[p].nodes[0];
    w.mat = "PE 100";
    w.fi = value_pair(160);
    w.series_index = 0;
    w.size_index = 0;
    Form1->przypisz_kolumny(false);
    Form1->tabs_odswiez(0);
    pro_stat();
    traport->FormShow(traport);
    user::choose_page(traport->PageControl1, 1);
    TStringAlignGrid& g = *traport->sag_Mat;
    int row = -1;
    for (int r = 1; r < g.RowCount(); ++r)
        if (g.Cells(2, r) == "szt. (12000.00 m)") row = r;
    ASSERT_GE(row, 1);
    const int needed = shown_text_width(g.effective_font(2, row), g.Cells(2, row)) + 4;
    const double width = std::max(g.Width(), traport->PageControl1->Width() - 8);
    const int unit_share = static_cast<int>(Round(0.21 * width)) - 8;
    const int name_share = static_cast<int>(Round(0.64 * width)) - 8;
    ASSERT_GT(needed, unit_share);
    EXPECT_EQ(g.ColWidths(2), needed);
    EXPECT_EQ(g.ColWidths(0) + g.ColWidths(2), name_share + unit_share);
}

TEST_F(StatisticsDialog, CtrlHeldOpensTheMaterials) {
    ui().held_keys.push_back(VK_CONTROL);
    show();
    ui().held_keys.clear();
    EXPECT_EQ(traport->PageControl1->ActivePage(), traport->ts_Materials);
    EXPECT_FALSE(traport->sb_GoToNode->Enabled());
    EXPECT_NE(traport->sag_Mat->Cells(0, 1), "");
}

TEST_F(StatisticsDialog, GoingToTheNodeOfAnExtreme) {
    show();
    for (int row : {sr_depth_max, sr_section_max}) {
        traport->sag_Stat->FocusCell(2, row, true);
        traport->sag_StatClick(traport->sag_Stat);
        EXPECT_TRUE(traport->sb_GoToNode->Enabled()) << row;
        traport->sag_StatDblClick(traport->sag_Stat);
        EXPECT_EQ(Form1->sg1->Row(), (row == sr_depth_max ? 2 : 1) + 2) << row;
        EXPECT_EQ(Form1->sg1->Col(), model().position_of(row == sr_depth_max ? column_kind::zag : column_kind::dlug));
    }
    traport->sag_Stat->FocusCell(2, sr_embankment, true);
    traport->sag_StatClick(traport->sag_Stat);
    EXPECT_FALSE(traport->sb_GoToNode->Enabled());
}

TEST_F(StatisticsDialog, CopyResizeAndHints) {
    settings().sidefill_height = 0.3;
    show();
    traport->sb_CopyToClipboardClick(nullptr);
    const std::string text = ui().clipboard.value_or("");
    EXPECT_NE(text.find("Zagłębienie największe\t[m]\t1.60"_cp), std::string::npos);
    traport->FormResize(traport);
    // The page has not shown: the table takes the page control's width.
    const double w = std::max(traport->sag_Mat->Width(), traport->PageControl1->Width() - 8);
    EXPECT_EQ(traport->sag_Mat->ColWidths(0), Round(0.64 * w) - 8);
    EXPECT_EQ(traport->sag_Mat->ColWidths(1), Round(0.15 * w) - 8);
    EXPECT_EQ(traport->sag_Mat->ColWidths(2), Round(0.21 * w) - 8);
    traport->sag_StatMouseMove(nullptr, 0, 0, 0);
    EXPECT_EQ(traport->sag_Stat->cell_hint(2, sr_sidefill), "Założona wysokość obsypki: 0.3 m plus średnica rury"_cp);
}

TEST_F(StatisticsDialog, ButtonHintsAndClosing) {
    EXPECT_EQ(traport->sb_GoToNode->Hint(), "Wskaż zaznaczoną wartość w tabeli \"Dane\""_cp);
    EXPECT_EQ(traport->sb_CopyToClipboard->Hint(), "Kopiuj tabelę do schowka"_cp);
    EXPECT_FALSE(traport->sb_GoToNode->Enabled());
    // "OK" closes the dialog, and so does a click outside it.
    for (const bool by_ok : {true, false}) {
        traport->Show();
        show();
        ASSERT_TRUE(traport->Visible()) << by_ok;
        if (by_ok) traport->b_OKClick(traport->b_OK);
        else traport->FormDeactivate(traport);
        EXPECT_FALSE(traport->Visible()) << by_ok;
    }
}

}  // namespace statistics_test
