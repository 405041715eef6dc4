// The statistics of two small projects worked out by hand from the rules
// the user guide gives ("How the quantities are formed"), step by step, and
// read from the statistics window as it prints them: a sewer with three
// manholes (two project sumps, one with a drop, and an inspection chamber)
// at differing depths, and a household treatment plant (a septic tank, a
// drainage field, then the same run as a sand filter).
//
// Settings of both: bedding hb = 0.10, sidefill hs = 0.30 over the crown,
// the working space g = 0.20 round a manhole or a tank, the chamber wall
// tw = 0.05, widths filled as "diameter increased by" 0.50; no design
// ground (no cut, no embankment).
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "costing/statistics.h"
#include "files/settings.h"
#include "files/wydruki.h"
#include "forms/opcje.h"
#include "forms/raport.h"
#include "forms/rys1.h"
#include "forms/skojarzone.h"
#include "model/columns.h"
#include "model/recalculation.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/comctrls.h"
#include "platform/input.h"
#include "platform/stdctrls.h"
#include "support/fixture.h"
#include "support/model_builders.h"
#include "support/sump_edits.h"
#include "widgets/aligrid.h"

namespace {

// One printed value of the statistics window for each row, in the window's
// order.
using printed_rows = std::array<const char*, stat_row_count>;

class GuideFormulas : public ProgramTest {
protected:
    GuideFormulas() : ProgramTest(fresh_configuration{}) {
        prog->show_main_window();
        topcje->e_podsypka->SetText("0.10");
        topcje->e_obsypka->SetText("0.30");
        topcje->e_SumpHollow->SetText("0.20");
        topcje->e_SumpWallThickness->SetText("0.05");
        topcje->e_AutoAdd2Diameter->SetText("0.50");
        contr2var();
        model().profiles.clear();
        clear_sumps();
    }

    // A profile entered as a person enters it (chainages, ground and pipe
    // levels kept), its trench widths filled by the table's autofill and
    // everything calculated.
    static odcinek& entered(const std::string& name, char type, const std::vector<wezel>& nodes) {
        model_state& m = model();
        odcinek p;
        p.nazwa = name;
        p.idp = 1;
        p.stala = 0;
        p.stala_odleglosci = 1;
        p.pl2r_wart = true;
        p.networktype = type;
        p.rysuj = true;
        for (const wezel& w : nodes) p.nodes.push_back(w);
        m.profiles = {p};
        m.current_profile = 0;
        Form1->rg_ManuallyValueDistance->SetItemIndex(1);
        Form1->rg_ManuallyValue->SetItemIndex(0);
        przelicz(0, false, all_columns);
        for (int i = 0; i < static_cast<int>(nodes.size()); ++i)
            autouzupelnianie(0, i, m.position_of(column_kind::szer), false);
        przelicz(0, false, all_columns);
        return m.profiles[0];
    }

    static std::vector<double> widths() {
        std::vector<double> out;
        for (const wezel& w : model().profiles[0].nodes) out.push_back(w.szer.s2);
        return out;
    }

    // The statistics window's values of the whole project as its command
    // shows them.
    void expect_printed(const printed_rows& expected) {
        std::vector<std::string> shown, titles;
        ui().on_modal("Ttraport", [&](TForm&) {
            for (int row = 0; row < stat_row_count; ++row) {
                shown.push_back(traport->sag_Stat->Cells(2, row));
                titles.push_back(traport->sag_Stat->Cells(0, row));
            }
            user::click(traport->b_OK);
        });
        ui().boxes.clear();
        Form1->a_Statistic->Execute();
        ASSERT_TRUE(ui().boxes.empty()) << ui().boxes.front().text;
        ASSERT_EQ(shown.size(), expected.size());
        for (std::size_t row = 0; row < shown.size(); ++row) EXPECT_EQ(shown[row], expected[row]) << titles[row];
    }

    // A template variable as a document prints it.
    static std::string variable(const std::string& name) {
        return tskojarzone->wypelnij_linie("@_" + name, "txt", 0, 0, 0, 0);
    }
};

// The sewer K (type sewer), PVC DN 200 (d = 0.20):
//   S1  0.00  ground 101.70, invert 100.20          sump DN 1000
//   S2 30.00  ground 102.60, inverts 100.05/99.70   sump DN 1000, a drop of 0.35
//   W3 50.00  ground 102.10, invert 99.56           no object
//   S4 80.00  ground 101.65, invert 99.41           inspection chamber "@1.0/99.15"
// Depths: S1 1.50, S2 2.55/2.90, W3 2.54, S4 2.24. Slopes 0.15 / 30 = 0.50 %,
// 0.14 / 20 = 0.70 %, 0.15 / 30 = 0.50 %.
//
// The widths (autofill): the largest of d + 0.50 = 0.70, d + 0.40 = 0.60 (EN
// 1610 up to 0.225 m) and the least width for the section's deeper end:
// S1-S2 1.50 and 2.55, S2-W3 2.90 and 2.54, W3-S4 2.54 and 2.24, all beyond
// 1.75, 0.90; S4, the last node, its own 2.24, 0.90. (S1's own side, 1.50 m,
// would ask only 0.80: the section is dug to 2.55 m at S2.)
//
// The pipe trench, Hd = mean depth, H = Hd + 0.10, z = min(0.30, Hd - 0.20)
// + 0.20 = 0.50 everywhere, the pipe's section pi x 0.01 = 0.0314159, W 0.90:
//   S1-S2: L 30, Hd (1.50 + 2.55) / 2 = 2.025, H 2.125:
//     excavation 30 x 2.125 x 0.90 = 57.375; bedding 30 x 0.10 x 0.90 = 2.70;
//     sidefill 30 x (0.50 x 0.90 - 0.0314159) = 12.557522; to replace 30 x
//     (0.45 + 0.09) = 16.20; turf 30 x 0.90 = 27.00; walls 2 x 30 x 2.125 =
//     127.50; infrastructure 30 x 0.20 = 6.00; pipe 0.942478;
//   S2-W3: L 20, Hd (2.90 + 2.54) / 2 = 2.72, H 2.82:
//     excavation 20 x 2.82 x 0.90 = 50.76; bedding 1.80; sidefill 20 x (0.45
//     - 0.0314159) = 8.371681; to replace 20 x 0.54 = 10.80; turf 18.00;
//     walls 2 x 20 x 2.82 = 112.80; infrastructure 4.00; pipe 0.628319;
//   W3-S4: L 30, Hd (2.54 + 2.24) / 2 = 2.39, H 2.49:
//     excavation 30 x 2.49 x 0.90 = 67.23; bedding 2.70; sidefill
//     12.557522; to replace 16.20; turf 27.00; walls 2 x 30 x 2.49 = 149.40;
//     infrastructure 6.00; pipe 0.942478.
//   Trench: 57.375 + 50.76 + 67.23 = 175.365.
//
// The manholes, s(w) = r² asin(w / 2r) + w / 2 x sqrt(r² - w² / 4):
//   S1, S2: Db = 1.00 + 2 x 0.12 = 1.24, Dx = 1.64, r = 0.82, pi r² =
//     2.1124069; s(0.90): asin(0.5487805) = 0.5809047, 0.6724 x 0.5809047 =
//     0.3906003, 0.45 x sqrt(0.6724 - 0.2025) = 0.45 x 0.6854925 =
//     0.3084716, s = 0.6990719. The ring pi / 4 x (1.64² - 1.24²) = pi / 4 x
//     1.152 = 0.9047787.
//   S1 (the end of one trench), B 100.20, Hs = 101.70 - 100.20 = 1.50:
//     A = 2.1124069 - 0.6990719 = 1.4133350; pit 1.60 x A = 2.2613360;
//     bedding 0.1413335; turf 1.4133350 (1.64 > 0.90); the arc outside 1 -
//     2 x 0.5809047 / 2pi = 0.8150923, ring 0.9047787 x 1.50 x 0.8150923 =
//     1.1062173; to replace 2.1124069 x 1.60 - (0.20 + 0.30 + 0.10) x
//     0.6990719 = 3.3798510 - 0.4194431 = 2.9604079; infrastructure pi / 4 x
//     1.5376 - 0.20 x 0.62 = 1.2076282 - 0.124 = 1.0836282; walls r x phi x
//     (T - B), T - B = Hs here, the arc outside phi = 2pi - 2 x 0.5809047 =
//     6.2831853 - 1.1618094 = 5.1213759, 0.82 x 5.1213759 = 4.1995282 a
//     metre, x 1.50 = 6.2992923.
//   S2 (between two trenches), B 99.70 (the lowest invert), Hs = 102.60 -
//     99.70 = 2.90: S = 2 x 0.6990719 = 1.3981438, A = 0.7142631; pit 3.00 x
//     A = 2.1427893; bedding 0.0714263; turf 0.7142631; arc 1 - 4 x
//     0.5809047 / 2pi = 0.6301846, ring 0.9047787 x 2.90 x 0.6301846 =
//     1.6535151; to replace 2.1124069 x 3.00 - 0.60 x 1.3981438 = 6.3372207
//     - 0.8388863 = 5.4983344; infrastructure 1.2076282 - 2 x 0.124 =
//     0.9596282; walls phi = 6.2831853 - 4 x 0.5809047 = 3.9595665, 0.82 x
//     3.9595665 = 3.2468445 a metre, x 2.90 = 9.4158491.
//   S4 (the end of a trench), Db = 1.00 + 2 x 0.05 = 1.10, Dx = 1.50,
//     r = 0.75, pi r² = 1.7671459, B 99.15, Hs = 101.65 - 99.15 = 2.50:
//     s(0.90): asin(0.6) = 0.6435011, 0.5625 x 0.6435011 = 0.3619694, 0.45 x
//     sqrt(0.5625 - 0.2025) = 0.27, s = 0.6319694; A = 1.1351765; pit 2.60 x
//     A = 2.9514589; bedding 0.1135177; turf 1.1351765; arc 1 - 2 x
//     0.6435011 / 2pi = 0.7951672, ring pi / 4 x (2.25 - 1.21) x 2.50 x
//     0.7951672 = 0.8168141 x 2.50 x 0.7951672 = 1.6237595; to replace
//     1.7671459 x 2.60 - 0.60 x 0.6319694 = 4.5945793 - 0.3791816 =
//     4.2153977; infrastructure pi / 4 x 1.21 - 0.20 x 0.55 = 0.9503318 -
//     0.11 = 0.8403318; walls phi = 6.2831853 - 2 x 0.6435011 = 6.2831853 -
//     1.2870022 = 4.9961831, 0.75 x 4.9961831 = 3.7471373 a metre, x 2.50 =
//     9.3678433.
//   Pits: 2.2613360 + 2.1427893 + 2.9514589 = 7.3555842.
//
// The project:
//   excavation 175.365 + 7.3555842 = 182.7205842 -> 182.72;
//   sidefill 12.557522 + 8.371681 + 12.557522 + 1.1062173 + 1.6535151 +
//     1.6237595 = 37.8702169 -> 37.87;
//   bedding 2.70 + 1.80 + 2.70 + 0.1413335 + 0.0714263 + 0.1135177 =
//     7.5262775 -> 7.53;
//   turf 27 + 18 + 27 + 1.4133350 + 0.7142631 + 1.1351765 = 75.2627746 ->
//     75.26;
//   walls 127.50 + 112.80 + 149.40 + 6.2992923 + 9.4158491 + 9.3678433 =
//     414.7829847 -> 414.78;
//   to replace 16.20 + 10.80 + 16.20 + 2.9604079 + 5.4983344 + 4.2153977 =
//     55.8741400 -> 55.87;
//   infrastructure 16.00 + 1.0836282 + 0.9596282 + 0.8403318 = 18.8835882 ->
//     18.88;
//   depths 2.90 and 1.50, slopes 0.70 and 0.50, length 80.00, 3 segments,
//     the longest 30.00.
// The backfill takes from the excavation the bedding, the sidefill and
// what fills the trench: the pipes 0.942478 + 0.628319 + 0.942478 =
// 2.513275 and the bodies, pi / 4 x Db² x min(Hs, T - B) less each pipe's
// pi x 0.01 x Db / 2: S1 1.2076282 x 1.50 - 0.0314159 x 0.62 = 1.8114423 -
// 0.0194779 = 1.7919644; S2 1.2076282 x 2.90 - 2 x 0.0194779 = 3.5021218 -
// 0.0389558 = 3.4631660; S4 0.9503318 x 2.50 - 0.0314159 x 0.55 = 2.3758295
// - 0.0172787 = 2.3585508: 182.7205842 - 7.5262775 - 37.8702169 - 2.513275
// - 1.7919644 - 3.4631660 - 2.3585508 = 127.1971336 -> 127.20. The leak
// test: every section of a sewer in a trench, 80.00.
TEST_F(GuideFormulas, ASewerWithThreeManholesADropAndDifferingDepths) {
    std::vector<wezel> nodes = {
        entered_node(1, "S1", 0, 101.70, 100.20, value_pair(200), "PVC-U", "sump"),
        entered_node(2, "S2", 30, 102.60, 100.05, value_pair(200), "PVC-U", "sump"),
        entered_node(3, "W3", 50, 102.10, 99.56, value_pair(200), "PVC-U", ""),
        entered_node(4, "S4", 80, 101.65, 99.41, value_pair(200), "PVC-U", "rewizyjna"),
    };
    nodes[1].dno = value_pair(100.05, 99.70);
    nodes[3].kom = "@1.0/99.15";
    entered("K", 'd', nodes);
    for (const char* name : {"S1", "S2"}) {
        mat_studzienka sump;
        sump.adds.node_name = name;
        sump.diameter = 1000;
        sump.thickness = 1200;  // tenths of a millimetre: 0.12 m
        sump.kind = 's';
        add_sump(sump);
    }
    EXPECT_EQ(widths(), (std::vector<double>{0.90, 0.90, 0.90, 0.90}));
    expect_printed({"182.72", "175.37", "7.36", "0.00", "37.87", "7.53", "0.00", "2.90", "1.50", "0.70", "0.50",
                    "80.00", "3", "30.00", "75.26", "414.78", "55.87", "18.88"});
    EXPECT_EQ(variable("stat_aobjetosc_zasypki"), "127.20");
    EXPECT_EQ(variable("stat_adlugosc_proby_szczelnosci"), "80.00");
}

// The plant P (type sewer): a house drain into a septic tank, the tank's
// run, the drainage field from the distribution box RR1 to the closing box
// RZ1:
//   H1     0.00  ground 100.00, invert 99.20  PVC-U 160
//   OS1   10.00  ground 100.00, invert 99.10  a tank 2.60 x 1.40 x 1.90 m,
//                                             its inlet 1.50 over its bottom, 4.00 m3
//   RR1   12.60  ground 100.00, invert 99.04  drain DN 110 (d = 0.11)
//   RZ1   28.60  ground 100.00, invert 98.96
// Depths 0.80, 0.90, 0.96, 1.04; slopes 0.10 / 10 = 1.00 %, the drain 0.08 /
// 16 = 0.50 % (the tank's run has none). The page: n = 3 drains of the
// table's L = 16, one field, the end bar laid as a drain (E = 1), s = 1.50,
// sand 0.40 and gravel 0.30 (ly = 0.70), the vent V = 4.
//
// The widths (autofill): H1 d 0.16 at 0.80 m (no least width under 1.00):
// the largest of 0.66 and 0.56, up to whole decimetres 0.70; RR1 d 0.11, its
// section to RZ1 dug 0.96 and 1.04 deep, the deeper end from 1.00 m: the
// largest of 0.61, 0.51 and 0.80: 0.80, so Wd = max(0.80, 0.50) = 0.80.
//
// H1's trench: L 10, Hd (0.80 + 0.90) / 2 = 0.85, H 0.95, W 0.70, z =
//   min(0.30, 0.85 - 0.16) + 0.16 = 0.46, the pipe pi x 0.08² = 0.0201062:
//   excavation 10 x 0.95 x 0.70 = 6.65; bedding 10 x 0.10 x 0.70 = 0.70;
//   sidefill 10 x (0.46 x 0.70 - 0.0201062) = 3.018938; to replace 10 x
//   (0.322 + 0.07) = 3.92; turf 7.00; walls 2 x 10 x 0.95 = 19.00;
//   infrastructure 10 x 0.16 = 1.60; the pipe 0.201062.
// The tank (its run OS1-RR1 has no trench): Hdep = (100.00 + 100.00) / 2 -
//   99.10 + 1.50 = 2.40; Lx = 2.60 + 0.40 = 3.00, Wx = 1.40 + 0.40 = 1.80:
//   excavation 2.50 x 3.00 x 1.80 = 13.50; bedding 0.10 x 5.40 = 0.54; sand
//   (1.90 + 0.30) x 5.40 - 2.60 x 1.40 x 1.90 = 11.88 - 6.916 = 4.964; turf
//   5.40; infrastructure 2.60 x 1.40 = 3.64; walls 2 x 2.40 x (3.00 + 1.80) =
//   23.04; to replace the pit, 13.50; the body 6.916 in the backfill.
// The field: Ld = 0.70 - 0.11 = 0.59, Hm = (0.96 + 1.04) / 2 = 1.00, Dr =
//   0.96, Dz = 1.04:
//   excavation 0.80 x 3 x 16 x (0.59 + 1.00) = 61.056, + 0.50 x 2 x 1.50 x
//   0.96 = 1.44, + 0.80 x 2 x 1.50 x (0.59 + 1.04) = 3.912, + 0.25 x 4 =
//   1.00: 67.408;
//   turf = infrastructure = 0.80 x (2 x 2 x 1.50 + 3 x 16) = 0.80 x 54 =
//   43.20;
//   walls 2 x 3 x 16 x 1.59 + 2 x 1.00 x 2 x 1.50 + 2 x 1 x 2 x 1.50 x 0.59
//   + 4 = 152.64 + 6.00 + 3.54 + 4.00 = 166.18;
//   the drain length 3 x 16 + 1 x 2 x 1.50 = 51; gravel 51 x 0.80 x 0.30 =
//   12.24, sand 51 x 0.80 x 0.40 = 16.32, both to replace and in the trench,
//   51 x 0.80 x 0.70 = 28.56; geotextile 51 x 0.80 = 40.80.
// The project: excavation 6.65 + 13.50 + 67.408 = 87.558 -> 87.56, of it
// the trench 6.65 and the plant 80.908 -> 80.91; sidefill 3.018938 + 4.964 =
// 7.982938 -> 7.98; bedding 0.70 + 0.54 = 1.24; turf 7.00 + 5.40 + 43.20 =
// 55.60; walls 19.00 + 23.04 + 166.18 = 208.22; to replace 3.92 + 13.50 +
// 28.56 = 45.98; infrastructure 1.60 + 3.64 + 43.20 = 48.44; length 28.60,
// 3 segments, the longest 16.00. The backfill 87.558 - 1.24 - 7.982938 -
// 0.201062 - 6.916 - 28.56 = 42.658 -> 42.66; the leak test H1's 10.00.
// The bill: the drain pipe 51.00; PVC 110, the box at the second drain
// (none marked): 4 + 1.50 x (T(1) + T(1)) = 4 + 1.50 x 2 = 7.00. The boxes'
// risers of 0.25 m rings up to the ground: RR1 100.00 - 99.04 - 0.405 =
// 0.555, 2.22 -> 3; RZ1 100.00 - 98.96 - 0.405 = 0.635, 2.54 -> 3; 6.
//
// The same run as a sand filter of 2 x 8 m (the "filter" page chosen):
// excavation (1.00 + 1.0) x 2 x 8 = 32.00, turf = infrastructure = 16.00,
// walls 2 x 2.00 x (2 + 8) = 40.00, no vent and no layers. The project:
// excavation 6.65 + 13.50 + 32.00 = 52.15, the plant 45.50; turf 7.00 +
// 5.40 + 16.00 = 28.40; walls 19.00 + 23.04 + 40.00 = 82.04; to replace
// 3.92 + 13.50 = 17.42; infrastructure 1.60 + 3.64 + 16.00 = 21.24; the
// backfill 52.15 - 1.24 - 7.982938 - 0.201062 - 6.916 = 35.81.
TEST_F(GuideFormulas, ATreatmentPlantWithASepticTankADrainageFieldAndThenAFilter) {
    std::vector<wezel> nodes = {
        entered_node(1, "H1", 0, 100.00, 99.20, value_pair(160), "PVC-U", ""),
        entered_node(2, "OS1", 10, 100.00, 99.10, value_pair(160), "PVC-U", "osadnik"),
        entered_node(3, "RR1", 12.60, 100.00, 99.04, value_pair(110), "Drenaż PCV"_cp, "sl-rr"),
        entered_node(4, "RZ1", 28.60, 100.00, 98.96, value_pair(110), "Drenaż PCV"_cp, "sl-rbou"),
    };
    TForm1& f = *Form1;
    f.tb_DrainageTrenchAmount->SetPosition(3);
    f.tb_DrainageTrenchLength->SetPosition(16);
    f.se_DrainageBedsAmount->SetValue(1);
    f.cb_IsEndBar->SetChecked(true);
    f.cb_DrainageEndBar->SetChecked(true);
    f.e_VentLength->SetText("4");
    f.e_SandLayerHeight->SetText("0.40");
    f.e_GravelLayerHeight->SetText("0.30");
    f.e_DistanceBetweenPipes->SetText("1.50");
    contr2var();
    odcinek& p = entered("P", 'd', nodes);
    mat_osadnik tank;
    tank.adds.node_id = p.nodes[1].id;
    tank.length = 2600;
    tank.width = 1400;
    tank.height = 1900;
    tank.height_inlet_bottom = 1500;
    tank.volume = 4000;
    p.tanks.push_back(tank);
    EXPECT_EQ(widths()[0], 0.70);
    EXPECT_EQ(widths()[2], 0.80);
    {
        SCOPED_TRACE("the drainage field");
        expect_printed({"87.56", "6.65", "0.00", "80.91", "7.98", "1.24", "0.00", "1.04", "0.80", "1.00", "0.50",
                        "28.60", "3", "16.00", "55.60", "208.22", "45.98", "48.44"});
        EXPECT_EQ(variable("stat_aobjetosc_zasypki"), "42.66");
        EXPECT_EQ(variable("stat_adlugosc_proby_szczelnosci"), "10.00");
        EXPECT_EQ(variable("o_drenaz_dlugosc"), "51.00");
        EXPECT_EQ(variable("o_drenaz_objetosc_zwiru"), "12.24");
        EXPECT_EQ(variable("o_drenaz_objetosc_piasku"), "16.32");
        EXPECT_EQ(variable("o_geowloknina_dlugosc"), "40.80");
        double drain = -1, distribution = -1, rings = -1;
        for (const mat_stat& l : model().project.bill) {
            if (l.main.name == "Rura Drenaż PCV 110"_cp) drain = l.main.quantity;
            if (l.main.name == "Rura PVC 110") distribution = l.main.quantity;
            if (l.main.name == "Nadbudowa fi 0.32 m, wys. 0.25 m") rings = l.main.quantity;
        }
        EXPECT_NEAR(drain, 51.00, 1e-9);
        EXPECT_NEAR(distribution, 7.00, 1e-9);
        EXPECT_NEAR(rings, 6, 1e-9);
    }
    {
        SCOPED_TRACE("the sand filter");
        f.cb_SandFilterAutoCorrect->SetChecked(false);
        f.tb_SandFilterWidth->SetPosition(2);
        f.tb_SandFilterLength->SetPosition(8);
        f.PageControl2->SetActivePage(f.ts_SandFilter);
        expect_printed({"52.15", "6.65", "0.00", "45.50", "7.98", "1.24", "0.00", "1.04", "0.80", "1.00", "0.50",
                        "28.60", "3", "16.00", "28.40", "82.04", "17.42", "21.24"});
        EXPECT_EQ(variable("stat_aobjetosc_zasypki"), "35.81");
    }
}

}  // namespace
