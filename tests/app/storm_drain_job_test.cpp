// A second whole job from a fresh configuration folder, through the
// program's own commands: a storm drain typed in pipe-ordinate entry, with
// a cascade and two manholes its branches share with the main, one branch
// renamed into the main; a water main imported from a TAB file whose
// headings name their units, then updated by a second import; the shipped
// manhole on the main's nodes; the bill and the trench volumes; a cost
// template with a misspelt name refused; an estimate from the shipped
// template with one position priced by hand and a negative estimate beside
// it; the SWMM and EPANET files (run in their engines after this test,
// with a surcharged drain among them); and the project saved, closed and
// opened again with the same numbers.
//
// The storm drain "D", flowing from D1 to D4, PVC-U DN 200, its pipe
// ordinates (the inverts) typed:
//   node  chainage  terrain  invert           storm water
//   D1      0       104.20   102.60           18.0 m3/h
//   D2     40       103.90   102.40
//   D3     75       103.50   102.20/101.40    (a cascade: 0.80 drop)
//   D4    125       102.80   101.15           (the outfall)
// The branch "B", B1 (0, 104.60, 102.95, 10.8 m3/h) to a node typed "B2"
// at 30 with the invert 102.70, then renamed "D2": it takes D2's terrain
// and manhole, keeps its own invert, 0.30 above D2's bottom. The branch
// "C", drawn from D3 (0, invert 102.35) to C1 (25, 104.10, 102.60, 7.2
// m3/h), flows against its chainage into D3. Both branches DN 160.
// The water main "W" from woda.txt: W1 (0, 105.00, a reservoir), W2 (80,
// 104.20, 0.50 dm3/s), W3 (140, 103.60, 0.75 dm3/s); the update (popraw.txt)
// gives W2 the terrain 104.40 and W3 1.25 dm3/s. DN 160 from the file,
// laid 1.40 deep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "costing/bill.h"
#include "forms/import.h"
#include "forms/kosztorys.h"
#include "forms/kosztorys_options.h"
#include "forms/kosztorys_poz.h"
#include "forms/raport.h"
#include "forms/rys1.h"
#include "forms/wstaw_tab.h"
#include "model/columns.h"
#include "model/cost_state.h"
#include "model/messages.h"
#include "model/state.h"
#include "model/utils.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/guide_check.h"
#include "support/output_agreement.h"
#include "support/profile_fixture.h"
#include "support/table_typing.h"
#include "support/text_import_play.h"
#include "support/whole_job.h"

namespace {

// The job's profiles, in the order they are made.
constexpr uint16_t drain = 0, branch_b = 1, branch_c = 2, water = 3;

// A node typed into the current profile's table: chainage, terrain, pipe
// ordinate, storm water (empty where none is typed) and name.
struct typed_node {
    const char *chainage, *terrain, *pipe, *flow, *name;
};

class StormDrainJob : public ProgramTest {
protected:
    StormDrainJob() : ProgramTest(fresh_configuration{}) {
        prog->show_main_window();
        folders().documents_folder = home.file("");
    }

    static int col(column_kind k) { return model().position_of(k); }
    static const std::string& cell(column_kind k, int node) { return Form1->table_text(col(k), node + 2); }
    static const wezel& node(uint16_t profile, int n) {
        return model().profiles[profile].nodes[static_cast<std::size_t>(n)];
    }

    // The current profile entered as a storm drain by its pipe ordinates
    // and chainages, its nodes typed one by one, a new one appended by the
    // arrow down on the last row; DN `dn` where a pipe leaves the node, and
    // at the last node with `dn_at_end`.
    static void type_profile(const std::vector<typed_node>& nodes, const char* dn, bool dn_at_end) {
        user::choose(Form1->cb_NetworkType, 1);            // "deszcz"
        user::click(Form1->rb_FlowDirectionLR);            // "-->"
        user::choose(Form1->rg_ManuallyValueDistance, 1);  // chainages entered
        user::choose(Form1->rg_ManuallyValue, 0);          // pipe ordinates entered
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const int n = static_cast<int>(i);
            if (n >= static_cast<int>(model().profiles[model().current_profile].nodes.size())) {
                Form1->sg1->FocusCell(col(column_kind::odl), n + 1, true);
                user::focus(Form1->sg1);
                user::key(VK_DOWN);
            }
            const typed_node& t = nodes[i];
            type_node_value(column_kind::odl, n, t.chainage);
            if (*t.terrain) type_node_value(column_kind::ter, n, t.terrain);
            type_node_value(column_kind::dno, n, t.pipe);
            if (*t.flow) type_node_value(column_kind::flow, n, t.flow);
            if (i + 1 < nodes.size() || dn_at_end) type_node_value(column_kind::fi, n, dn);
            if (*t.name) type_node_value(column_kind::wez, n, t.name);
        }
    }
    // A profile after the current one, by "Nowy profil".
    void new_profile(const char* name) {
        ui().on_modal("Ttwstaw_tab", [name](TForm&) {
            user::set_text(twstaw_tab->e_tab_nazwa, name);
            user::click(twstaw_tab->sb_ok);
        });
        choose_profile_command(Form1->a_ProfileNew);
    }

    // A node renamed after a node of another profile: the strip offers
    // that node's data ("Kopiuj"), the pipe ordinate staying the node's.
    static void rename_and_copy(int n, const char* name) {
        type_node_value(column_kind::wez, n, name);
        ASSERT_TRUE(Form1->p_NodeCopyOffer->Visible()) << name;
        user::click(Form1->b_NodeCopy);
    }

    // A TAB file through "Import" with the columns' roles given.
    void import_text(const std::string& path, std::vector<column_kind> roles, bool update) {
        ui().choose_file(path);
        ui().on_modal("TtImport", [roles, update](TForm&) {
            TtImport& d = *tImport;
            for (std::size_t c = 0; c < roles.size(); ++c) text_import_play::role(static_cast<int>(c), roles[c]);
            user::click(update ? d.rb_UpdateNodes : d.rb_ToNewProfile);
            user::click(d.b_OK);
        });
        user::choose_menu(Form1->mi_Import);
    }
    static std::string status() { return Form1->StatusBar1->Panels(0)->Text(); }

    // --- what is compared before and after reopening ------------------------

    // The node tables as shown.
    static void expect_tables() {
        const auto rows = [](uint16_t p, column_kind k) {
            user::choose_tab(Form1->tab_profile, p);
            std::vector<std::string> out;
            for (std::size_t n = 0; n < model().profiles[p].nodes.size(); ++n)
                out.push_back(cell(k, static_cast<int>(n)));
            return out;
        };
        using texts = std::vector<std::string>;
        // Segment lengths from the chainages: 40 - 0 = 40, 75 - 40 = 35,
        // 125 - 75 = 50.
        EXPECT_EQ(rows(drain, column_kind::dlug), (texts{"40.00", "35.00", "50.00", "0.00"}));
        // The cascade's pair stays as typed.
        EXPECT_EQ(rows(drain, column_kind::dno), (texts{"102.60", "102.40", "102.20/101.40", "101.15"}));
        // Slopes, positive as the drain falls towards D4: (102.60 - 102.40)
        // / 40 = 0.50 %, (102.40 - 102.20) / 35 = 0.5714 %, from the
        // cascade's foot (101.40 - 101.15) / 50 = 0.50 %.
        const texts slopes = rows(drain, column_kind::spad);
        ASSERT_EQ(slopes.size(), 4u);
        EXPECT_EQ((texts{slopes[0], slopes[1], slopes[2]}), (texts{"0.50", "0.57", "0.50"}));
        // Depths: 104.20 - 102.60 = 1.60, 103.90 - 102.40 = 1.50, 103.50 -
        // 102.20 = 1.30 above the cascade and 103.50 - 101.40 = 2.10 at its
        // foot, 102.80 - 101.15 = 1.65.
        EXPECT_EQ(rows(drain, column_kind::zag), (texts{"1.60", "1.50", "1.30/2.10", "1.65"}));
        // B: its D2 took the main's terrain 103.90 and kept its invert
        // 102.70: depth 103.90 - 102.70 = 1.20; B1 104.60 - 102.95 = 1.65;
        // slope (102.95 - 102.70) / 30 = 0.8333 %.
        EXPECT_EQ(rows(branch_b, column_kind::ter), (texts{"104.60", "103.90"}));
        EXPECT_EQ(rows(branch_b, column_kind::zag), (texts{"1.65", "1.20"}));
        EXPECT_EQ(rows(branch_b, column_kind::spad).at(0), "0.83");
        // C flows against its chainage, from C1 down into D3: (102.60 -
        // 102.35) / 25 = 1.00 %, positive in its flow direction. Depths
        // 103.50 - 102.35 = 1.15 (D3's terrain taken) and 104.10 - 102.60 =
        // 1.50.
        EXPECT_EQ(rows(branch_c, column_kind::spad).at(0), "1.00");
        EXPECT_EQ(rows(branch_c, column_kind::zag), (texts{"1.15", "1.50"}));
        // The water main: 80 and 140 - 80 = 60 m; W2's terrain from the
        // update, 104.40, the depth 1.40 kept, its pipe 104.40 - 1.40 =
        // 103.00.
        EXPECT_EQ(rows(water, column_kind::dlug), (texts{"80.00", "60.00", "0.00"}));
        EXPECT_EQ(rows(water, column_kind::ter), (texts{"105.00", "104.40", "103.60"}));
        EXPECT_EQ(rows(water, column_kind::dno), (texts{"103.60", "103.00", "102.20"}));
        user::choose_tab(Form1->tab_profile, drain);
    }

    // The flows: the storm water summed down the drain, 18.0 at D1, + 10.8
    // from B at D2 = 28.8, + 7.2 from C at D3 = 36.0 m3/h; the water taken
    // converted from dm3/s, 0.50 x 3.6 = 1.80 and 1.25 x 3.6 = 4.50 m3/h,
    // summed towards the reservoir: 6.30.
    static void expect_flows() {
        EXPECT_NEAR(node(drain, 0).sflow, 18.0, 1e-9);
        EXPECT_NEAR(node(drain, 1).sflow, 28.8, 1e-9);
        EXPECT_NEAR(node(drain, 2).sflow, 36.0, 1e-9);
        EXPECT_NEAR(node(water, 1).flow, 1.80, 1e-9);
        EXPECT_NEAR(node(water, 2).flow, 4.50, 1e-9);
        EXPECT_NEAR(node(water, 0).sflow, 6.30, 1e-9);
    }

    // The bill: the pipes by diameter and the manholes, each as high as its
    // terrain over its bottom, the lowest invert of the pipes it takes: D1
    // 1.60, D2 103.90 - 102.40 = 1.50 (the main's pipe, under B's 102.70),
    // D3 103.50 - 101.40 = 2.10 (the cascade's foot), D4 1.65.
    static void expect_bill() {
        zestawienie_materialow(0);
        const auto lines = whole_job::bill_lines;
        EXPECT_EQ(lines(drain),
                  (std::vector<std::string>{"Rura PVC-U 200 x 125", "Studzienka śred. 1 m, wys. 1.60 m x 1"_cp,
                                            "Studzienka śred. 1 m, wys. 1.50 m x 1"_cp,
                                            "Studzienka śred. 1 m, wys. 2.10 m x 1"_cp,
                                            "Studzienka śred. 1 m, wys. 1.65 m x 1"_cp}));
        EXPECT_EQ(lines(branch_b),
                  (std::vector<std::string>{"Rura PVC-U 160 x 30", "Studzienka śred. 1 m, wys. 1.50 m x 1"_cp}));
        EXPECT_EQ(lines(branch_c),
                  (std::vector<std::string>{"Rura PVC-U 160 x 25", "Studzienka śred. 1 m, wys. 2.10 m x 1"_cp}));
    }

    // The excavation of each profile. The shipped trench is the pipe's
    // diameter and 0.50 m wide, but no narrower than the working room of its
    // size (DN 200: 0.20 + 0.40 = 0.60) and the least width of its depth
    // (over 1.00 m: 0.80 m; over 1.75 m: 0.90 m), the deeper side of the
    // node deciding, rounded up to whole decimetres: D1 (1.60), D2 (1.50),
    // D4 (1.65) 0.20 + 0.50 = 0.70 -> 0.80; D3 (2.10 at the cascade's foot)
    // 0.90; B1 (1.65), C1 (1.15) and the water main (1.40) 0.80. A segment
    // is as wide as its first node, as long as it is, as deep as the mean
    // of its ends' depths to its own inverts:
    //   D: 40 x (1.60 + 1.50) / 2 x 0.80 = 49.60; 35 x (1.50 + 1.30) / 2 x
    //      0.80 = 39.20 (into the cascade at its top); 50 x (2.10 + 1.65) /
    //      2 x 0.90 = 84.375: 173.175;
    //   B: 30 x (1.65 + 1.20) / 2 x 0.80 = 34.20;
    //   C: 25 x (1.15 + 1.50) / 2 x 0.80 = 26.50;
    //   W: (80 + 60) x 1.40 x 0.80 = 156.80.
    // Each manhole's pit (diameter 1.00 + 2 x 0.12 + 2 x 0.20 = 1.64, r =
    // 0.82, A = pi r^2 = 2.112407) adds what lies outside the trenches
    // that reach its centre, as high as the manhole. A trench w wide (c =
    // w / 2 either side of its axis) leaves outside it, on the side of the
    // centre it reaches, half of each of the two circular segments beyond
    // its walls, r^2 acos(c / r) - c sqrt(r^2 - c^2) the whole segment:
    // 0.80 wide 0.6724 x 1.061223 - 0.40 x 0.715821 = 0.427238, 0.90 wide
    // 0.6724 x 0.989892 - 0.45 x 0.685493 = 0.357131; the side no trench
    // reaches lies outside whole, A / 2 = 1.056203. A branch's trench
    // ending at a manhole of the main takes out of it, besides, the
    // branch's part of the circle, the half beyond the branch's end less
    // the segments beyond its walls: 0.80 wide 1.056203 - 0.427238 =
    // 0.628965 (B at D2, C at D3; the main counts both manholes):
    //   D1 (an end, 0.80): 1.60 x (1.056203 + 0.427238) = 2.373506;
    //   D2 (0.80 both ways, B's 0.80): 1.50 x (2 x 0.427238 - 0.628965)
    //     = 1.50 x 0.225511 = 0.338266;
    //   D3 (0.80 in, 0.90 out, C's 0.80): 2.10 x (0.427238 + 0.357131 -
    //     0.628965) = 2.10 x 0.155404 = 0.326348;
    //   D4 (an end, the 0.90 trench of D3-D4): 1.65 x (1.056203 +
    //     0.357131) = 2.332001.
    // D: 173.175 + 5.370121 = 178.545121; all four profiles: 178.545121 +
    // 34.20 + 26.50 + 156.80 = 396.045121 m3.
    // The backfill is that less what fills the trench: each segment's pipe
    // with its sidefill (no layer over the pipe is shipped), L x d x w:
    // 40 x 0.20 x 0.80 + 35 x 0.20 x 0.80 + 50 x 0.20 x 0.90 + 30 x 0.16 x
    // 0.80 + 25 x 0.16 x 0.80 + 140 x 0.16 x 0.80 = 6.40 + 5.60 + 9.00 +
    // 3.84 + 3.20 + 17.92 = 45.96; and the ring of room round each manhole,
    // pi / 4 x (1.64^2 - 1.24^2) = 0.904779 a metre of height, on the part
    // of the circle beside no trench: a wall of a 0.80 trench meets the
    // circle asin(0.40 / 0.82) = 29.196404 deg off the axis, leaving 90 -
    // 29.196404 = 60.803596 deg beside it; a 0.90 one asin(0.45 / 0.82) =
    // 33.283390 deg, leaving 56.716610 deg; the side no trench reaches 180;
    // a branch's opening, 2 x 29.196404 = 58.392808 deg, is left out too:
    // D1 (180 + 2 x 60.803596) / 360 = 0.837798, D2 (4 x 60.803596 -
    // 58.392808) / 360 = 184.821576 / 360 = 0.513393, D3 (2 x (60.803596 +
    // 56.716610) - 58.392808) / 360 = 176.647604 / 360 = 0.490688, D4 (180
    // + 2 x 56.716610) / 360 = 0.815092: 1.60 x 0.837798 + 1.50 x 0.513393
    // + 2.10 x 0.490688 + 1.65 x 0.815092 = 1.340477 + 0.770090 + 1.030445
    // + 1.344902 = 4.485913 x 0.904779 = 4.058760.
    // 396.045121 - 45.96 - 4.058760 = 346.026361 m3. Nor is the manholes'
    // body soil, 1.00 + 2 x 0.12 = 1.24 across, pi / 4 x 1.24² = 1.207628
    // a metre of height: (1.60 + 1.50 + 2.10 + 1.65) x 1.207628 =
    // 8.272253; less the pipes' stretches inside them, counted with the
    // pipes, 0.62 of each pipe reaching a manhole: the main's 6 ends of DN
    // 200, 6 x pi x 0.10² x 0.62 = 0.116867, and the branches' 2 of DN
    // 160, 2 x pi x 0.08² x 0.62 = 0.024932: 346.026361 - 8.272253 +
    // 0.141799 = 337.895907 m3.
    static void expect_earthwork() {
        const auto excavation = [](uint16_t p) { return model().profiles[p].volume_totals[vs_volume_excavation]; };
        EXPECT_NEAR(excavation(drain), 178.545121, 1e-5);
        EXPECT_NEAR(excavation(branch_b), 34.20, 1e-9);
        EXPECT_NEAR(excavation(branch_c), 26.50, 1e-9);
        EXPECT_NEAR(excavation(water), 156.80, 1e-9);
    }

    // The network files, levels and lengths to the millimetre. SWMM: the
    // manholes' bottoms are the junctions' elevations and the ground over them their depths (D1 104.20 - 102.60
    // = 1.60, D2 1.50, D3 103.50 - 101.40 = 2.10; B1 104.60 - 102.95 =
    // 1.65, C1 104.10 - 102.60 = 1.50); D4 the outfall. The conduits'
    // offsets over the bottoms they reach: the main enters the cascade at
    // 102.20 - 101.40 = 0.80, B enters D2 at 102.70 - 102.40 = 0.30, C
    // enters D3 at 102.35 - 101.40 = 0.95; their flows in m3/s: 18.0 /
    // 3600 = 0.005, 28.8 / 3600 = 0.008, 36.0 / 3600 = 0.010, 10.8 / 3600
    // = 0.003, 7.2 / 3600 = 0.002. The pipes at their bores, PVC-U of no
    // pipe series of the project taking the shipped SN 8: 200 - 2 x 5.9 =
    // 188.2 mm, 0.188 m; 160 - 2 x 4.7 = 150.6 mm, 0.151 m.
    static void expect_swmm(const std::string& file) {
        for (const char* line :
             {"D1\t102.600\t1.600\t0\t0\t0\r\n", "D2\t102.400\t1.500\t0\t0\t0\r\n", "D3\t101.400\t2.100\t0\t0\t0\r\n",
              "B1\t102.950\t1.650\t0\t0\t0\r\n", "C1\t102.600\t1.500\t0\t0\t0\r\n", "D4\t101.150\tFREE\r\n",
              "D1-D2\tD1\tD2\t40.000\t0.013\t0.000\t0.000\t0.005000\r\n",
              "D2-D3\tD2\tD3\t35.000\t0.013\t0.000\t0.800\t0.008000\r\n",
              "D3-D4\tD3\tD4\t50.000\t0.013\t0.000\t0.000\t0.010000\r\n",
              "B1-D2\tB1\tD2\t30.000\t0.013\t0.000\t0.300\t0.003000\r\n",
              "C1-D3\tC1\tD3\t25.000\t0.013\t0.000\t0.950\t0.002000\r\n", "D1-D2\tCIRCULAR\t0.188\t",
              "B1-D2\tCIRCULAR\t0.151\t", "D1\tFLOW\t0.005000\r\n", "B1\tFLOW\t0.003000\r\n", "C1\tFLOW\t0.002000\r\n"})
            EXPECT_NE(file.find(line), std::string::npos) << line;
    }
    // EPANET: the reservoir's head 30 m over its terrain, 105.00 + 30 =
    // 135; the junctions at their terrain with the water taken in m3/h;
    // the pipes 80 and 60 m, DN 160 of the material the settings fill in
    // (the first of the list, PVC-U) and no pipe series of the project: the
    // shipped PVC-U series is a sewer pipe (SN 8), which a water main does
    // not take, so they go at their typed 160.00 mm and the window's 0.1 mm
    // (as the window lists them). The engine, run after this test, gives
    // out of the reservoir 1.80 + 4.50 = 6.30 m3/h.
    static void expect_epanet(const std::string& file) {
        for (const char* line : {"W1\t135\r\n", "W2\t104.400\t1.80\r\n", "W3\t103.600\t4.50\r\n",
                                 "\t80.000\t160.00\t0.1\r\n", "\t60.000\t160.00\t0.1\r\n"})
            EXPECT_NE(file.find(line), std::string::npos) << line;
    }

    // --- the estimates -------------------------------------------------------

    static kosztorys& estimate(std::size_t i) { return cost_data().estimates.at(i); }
    // A position of an estimate by its library key, or by its description
    // (an estimate's file keeps no key): quantity and amounts.
    static const koszt_pozycja* position(std::size_t e, const std::string& key) {
        for (const koszt_element& el : estimate(e).elements)
            for (const koszt_pozycja& p : el.positions)
                if (p.key == key || p.opis == key) return &p;
        ADD_FAILURE() << "no position " << cp1250_to_utf8(key);
        return nullptr;
    }
    // The generated estimate's positions priced from the shipped catalogue
    // (fitter 28.00 zł an hour; pipe DN 200 58.00, DN 160 42.00 zł a
    // metre; manhole 950.00 and cover 250.00, excavator 145.00 zł; water
    // 0.90 zł a m3), each component rounded to the grosz, overheads 65 %
    // of the labour, profit 10 % of the labour and of its overheads, VAT
    // 8 %.
    static void expect_generated(std::size_t e) {
        // DN 200: labour 0.15 h x 28.00 = 4.20, overheads 2.73, profit 0.42
        // + 0.27, pipe 1.01 x 58.00 = 58.58: 66.20 a metre; the drain's 125
        // m: 8,275.00 zł, VAT 662.00, gross 8,937.00.
        if (const koszt_pozycja* p = position(e, "Rura PVC-U 200")) {
            EXPECT_EQ(p->ilosc, 125);
            EXPECT_EQ(p->values.netto, 827500);
            EXPECT_EQ(p->values.vat, 66200);
            EXPECT_EQ(p->values.brutto, 893700);
        }
        // DN 160: 0.12 x 28.00 = 3.36, overheads 2.18, profit 0.34 + 0.22,
        // pipe 1.01 x 42.00 = 42.42: 48.52; B's 30, C's 25 and the water
        // main's 140 m: 195 x 48.52 = 9,461.40 zł.
        if (const koszt_pozycja* p = position(e, "Rura PVC-U 160")) {
            EXPECT_EQ(p->ilosc, 195);
            EXPECT_EQ(p->values.netto, 946140);
        }
        // Four manholes (D2 and D3 once), a position for each height: 8 h x 28.00 = 224.00, overheads
        // 145.60, profit 22.40 + 14.56, manhole and cover 1,200.00,
        // excavator 0.5 x 145.00 = 72.50: 1,679.06 each; 6,716.24 zł.
        double manholes = 0;
        int64_t manholes_net = 0;
        for (const koszt_element& el : estimate(e).elements)
            for (const koszt_pozycja& p : el.positions)
                if (p.key == "studzienka fi 1000") {
                    manholes += p.ilosc;
                    manholes_net += p.values.netto;
                }
        EXPECT_EQ(manholes, 4);
        EXPECT_EQ(manholes_net, 671624);
        // The excavation, the 396.05 m3 of the trenches and pits, and the
        // backfill, 337.90 m3 of it less what fills the trench.
        if (const koszt_pozycja* p = position(e, "Wykop mechaniczny")) EXPECT_NEAR(p->ilosc, 396.05, 0.005);
        if (const koszt_pozycja* p = position(e, "Zasypanie wykopu")) EXPECT_NEAR(p->ilosc, 337.90, 0.005);
    }
    // The leak test only over the pipes that carry pressure or sewage: the
    // water main's 140 m, not the storm drains' 125 + 30 + 25 m. 0.05 x
    // 28.00 = 1.40,
    // overheads 0.91, profit 0.14 + 0.09, water 0.02 x 0.90 = 0.02: 2.56 a
    // metre, 140 x 2.56 = 358.40 zł, VAT 8 % 28.672 -> 28.67.
    static constexpr int64_t leak_test_net = 35840, leak_test_vat = 2867;
    // Priced by hand in K1 at 1,000.00 zł for 140 m: the unit price is
    // kept to the grosz, 1000.00 / 140 = 7.1428... -> 7.14, and the value
    // is 140 x 7.14 = 999.60: VAT 8 % 79.968 -> 79.97, gross 1,079.57. The
    // typed value stays the position's.
    static void expect_hand_priced() {
        if (const koszt_pozycja* p = position(0, "Próba szczelności rurociągu"_cp)) {
            EXPECT_EQ(p->ilosc, 140);
            EXPECT_EQ(p->values.wart_netto, 100000);
            EXPECT_EQ(p->values.netto, 99960);
            EXPECT_EQ(p->values.vat, 7997);
            EXPECT_EQ(p->values.brutto, 107957);
        }
    }
    // K1 less the negative K2, the same positions but the one priced by
    // hand: net 999.60 - 358.40 = 641.20, VAT 8 % of it 51.296 -> 51.30,
    // gross 641.20 + 51.30 = 692.50.
    static void expect_combined() {
        ASSERT_EQ(cost_data().estimates.size(), 2u);
        EXPECT_EQ(estimate(0).sign, 1);
        EXPECT_EQ(estimate(1).sign, -1);
        EXPECT_EQ(cost_data().grand_total.netto, 64120);
        EXPECT_EQ(cost_data().grand_total.vat, 5130);
        EXPECT_EQ(cost_data().grand_total.brutto, 69250);
        // Each estimate's own total is its positions': K1's less K2's is
        // the same 641.20.
        EXPECT_EQ(estimate(0).totals.netto - estimate(1).totals.netto, 64120);
        // The window's line of all estimates says so.
        EXPECT_EQ(tKosztorys->l_SumAll->Caption(),
                  format_language_text(msg("msg_CalcTotalValue", ""), {641.20, 692.50}));
    }

    // The current estimate's position of `key` chosen in the tree, opened
    // by a double click, its net value typed, OK.
    void price_by_hand(const std::string& key, const std::string& net) {
        TtKosztorys* w = tKosztorys;
        w->tv_koszt->FullExpand();
        TTreeNode* found = nullptr;
        const kosztorys& k = estimate(cost_data().current_estimate);
        TTreeNode* element = w->tv_koszt->Items().GetFirstNode();
        for (const koszt_element& el : k.elements) {
            for (std::size_t p = 0; p < el.positions.size() && element; ++p)
                if (el.positions[p].key == key) found = element->Item(static_cast<int>(p));
            element = element ? element->getNextSibling() : nullptr;
        }
        ASSERT_NE(found, nullptr) << cp1250_to_utf8(key);
        w->Show();
        w->tv_koszt->SetSelected(found);
        user::focus(w->tv_koszt);
        ui().on_modal("TtKosztorysPoz", [net](TForm&) {
            TtKosztorysPoz* e = tKosztorysPoz;
            user::click_cell(e->sag_Position, 1, 6);
            user::key(VK_RETURN);
            e->sag_Position->SetEditorText("");
            user::type(e->sag_Position, net);
            user::key(VK_RETURN);
            user::click(e->b_OK);
        });
        user::double_click(w->tv_koszt);
        w->Hide();
    }
    // The cost template chosen in "Opcje".
    void choose_template(const std::string& file) {
        ui().choose_file(file);
        ui().on_modal("TtKosztorysOptions", [](TForm& f) {
            auto& d = static_cast<TtKosztorysOptions&>(f);
            user::click(d.sb_ChooseTemplateFile);
            user::click(d.b_OK);
        });
        tKosztorys->a_CalcOptions->Execute();
    }
    void save_estimate(std::size_t i, const std::string& file) {
        tKosztorys->tabs_odswiez(static_cast<int>(i));
        tKosztorys->tab_koss_Change(tKosztorys->tab_koss);
        ui().choose_file(file);
        tKosztorys->a_CalcSave->Execute();
        EXPECT_TRUE(FileExists(file)) << file;
    }
};

TEST_F(StormDrainJob, TypedImportedPricedAndExportedWithTheSameNumbersAfterReopening) {
    ASSERT_EQ(model().profiles.size(), 1u);
    // The drain, typed in the profile a new project has, with the shipped
    // manhole on each of its nodes.
    type_profile({{"0", "104.2", "102.6", "18", "D1"},
                  {"40", "103.9", "102.4", "", "D2"},
                  {"75", "103.5", "102.2/101.4", "", "D3"},
                  {"125", "102.8", "101.15", "", "D4"}},
                 "200", true);
    ASSERT_EQ(model().profiles[drain].nodes.size(), 4u);
    EXPECT_TRUE(model().profiles[drain].pl2r_wart);
    for (int n = 0; n < 4; ++n) whole_job::manhole(ui(), n, false);

    // B: its end typed "B2" with its own invert, then renamed into the
    // main's D2, whose data it takes.
    new_profile("B");
    ASSERT_EQ(model().current_profile, branch_b);
    type_profile({{"0", "104.6", "102.95", "10.8", "B1"}, {"30", "", "102.7", "", "B2"}}, "160", false);
    rename_and_copy(1, "D2");
    EXPECT_DOUBLE_EQ(node(branch_b, 1).dno.s1, 102.70);
    EXPECT_EQ(node(branch_b, 1).obiekt, node(drain, 1).obiekt);
    // C: drawn from D3, flowing into it.
    new_profile("C");
    ASSERT_EQ(model().current_profile, branch_c);
    type_profile({{"0", "", "102.35", "", ""}, {"25", "104.1", "102.6", "7.2", "C1"}}, "160", false);
    user::click(Form1->rb_FlowDirectionRL);
    rename_and_copy(0, "D3");

    // The water main from a TAB file a person typed, its flows in dm3/s
    // as its heading says, into a new profile; then the update.
    const std::string first = home.file("woda.txt");
    write_file(first,
               "Węzeł\tOdległość [m]\tTeren [m n.p.m.]\tPrzepływ [dm3/s]\tŚrednica [mm]\n"_cp
               "W1\t0\t105,00\t0\t160\nW2\t80\t104,20\t0,50\t160\nW3\t140\t103,60\t0,75\t160\n");
    import_text(first, {column_kind::wez, column_kind::odl, column_kind::ter, column_kind::flow, column_kind::fi},
                false);
    ASSERT_EQ(model().profiles.size(), 4u);
    ASSERT_EQ(model().current_profile, water);
    EXPECT_NE(status().find("Kolumnę \"Przepływ z odc.\" wczytano w jednostce z nagłówka (dm3/s) i przeliczono na "_cp
                            "m3/h."),
              std::string::npos)
        << cp1250_to_utf8(status());
    // 0.75 x 3.6 = 2.70 m3/h before the update.
    EXPECT_NEAR(node(water, 2).flow, 2.70, 1e-9);
    user::choose(Form1->cb_NetworkType, 0);  // "wodociąg"
    type_node_value(column_kind::obiekt, 0, "Zbiornik wodny");
    user::choose(Form1->rg_ManuallyValue, 1);  // depths entered
    for (int n = 0; n < 3; ++n) type_node_value(column_kind::zag, n, "1.4");
    // W1's pipe 105.00 - 1.40 = 103.60.
    EXPECT_NEAR(node(water, 0).dno.s2, 103.60, 1e-9);
    // Before the update: 1.80 + 2.70 = 4.50 at the reservoir.
    EXPECT_NEAR(node(water, 0).sflow, 4.50, 1e-9);
    const std::string update = home.file("popraw.txt");
    write_file(update, "Węzeł\tTeren [m n.p.m.]\tPrzepływ [dm3/s]\nW2\t104,40\t0,50\nW3\t103,60\t1,25\n"_cp);
    import_text(update, {column_kind::wez, column_kind::ter, column_kind::flow}, true);
    EXPECT_NE(status().find("Zaktualizowano dane 2 węzłów."_cp), std::string::npos) << cp1250_to_utf8(status());
    // The side panel shows W1's sum at once: 1.80 + 1.25 x 3.6 = 6.30.
    Form1->sg1->SetRow(2);
    int flow_row = -1;
    for (int r = 1; r < Form1->sag_Panel->RowCount(); ++r)
        if (Form1->sag_Panel->Cells(0, r) == "Przepływ"_cp) flow_row = r;
    ASSERT_GE(flow_row, 0);
    EXPECT_EQ(Form1->sag_Panel->Cells(2, flow_row), "6.300");

    expect_tables();
    expect_flows();
    expect_bill();

    // The estimate's rates, and the method "Uproszczona", which takes a
    // price typed for a position (the detailed one prices every position
    // from its resources; both price the others alike).
    // A copy of the shipped cost template with one name misspelt: the
    // generation stops naming the section, the key and the name, and no
    // estimate is left.
    whole_job::estimate_rates(ui(), true);
    tKosztorys->FormShow(tKosztorys);
    const std::string shipped = cost_data().template_file;
    ASSERT_TRUE(FileExists(shipped)) << shipped;
    std::string text = read_file(shipped);
    const std::string good = "[Wykop mechaniczny]\r\nq=@_stat_aobjetosc_wykopow";
    ASSERT_NE(text.find(good), std::string::npos);
    text.replace(text.find(good), good.size(), "[Wykop mechaniczny]\r\nq=@_stat_aobjetosc_wykopuw");
    const std::string misspelt = home.file("moj_szablon.ini");
    write_file(misspelt, text);
    choose_template(misspelt);
    ASSERT_EQ(cost_data().template_file, misspelt);
    ui().boxes.clear();
    tKosztorys->a_CalcMake->Execute();
    EXPECT_TRUE(cost_data().estimates.empty());
    ASSERT_EQ(ui().boxes.size(), 1u);
    const std::string& said = ui().boxes[0].text;
    EXPECT_EQ(said.rfind("Kosztorys nie został utworzony.\rSekcja szablonu: [Wykop mechaniczny], klucz: q\r"_cp, 0), 0u)
        << cp1250_to_utf8(said);
    EXPECT_NE(said.find("@_stat_aobjetosc_wykopuw"), std::string::npos) << cp1250_to_utf8(said);

    // The shipped template again: K1, its leak test priced by hand; K2
    // from the same project, marked negative.
    choose_template(shipped);
    std::vector<std::string> unpriced;
    const auto generate = [&] {
        unpriced.clear();
        ui().on_modal("TtWarnings", [&](TForm& f) {
            for (const error_spec& e : model().warnings)
                if (e.kind == 'k') unpriced.push_back(e.title + ": " + e.message);
            f.SetModalResult(mrOk);
        });
        tKosztorys->a_CalcMake->Execute();
    };
    // The cascade's drop pipe at D3 (0.80 m of DN 200) and C's into D3
    // (102.35 over 101.40: 0.95 m of DN 160) have no position in the
    // shipped template, and the generation says so.
    const std::vector<std::string> drops{"brak pozycji w szablonie: Przepad fi 200 mm, wys. 0.80 m"_cp,
                                         "brak pozycji w szablonie: Przepad fi 160 mm, wys. 0.95 m"_cp};
    generate();
    EXPECT_EQ(unpriced, drops);
    ASSERT_EQ(cost_data().estimates.size(), 1u);
    // The generation measured the trenches as the drawing does.
    expect_earthwork();
    expect_generated(0);
    if (const koszt_pozycja* p = position(0, "Próba szczelności"_cp)) {
        EXPECT_EQ(p->values.netto, leak_test_net);
        EXPECT_EQ(p->values.vat, leak_test_vat);
    }
    ui().boxes.clear();
    price_by_hand("Próba szczelności"_cp, "1000");
    expect_hand_priced();
    // The editor said what it kept.
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_NE(ui().boxes[0].text.find("140.00 x 7.14 = 999.60"), std::string::npos)
        << cp1250_to_utf8(ui().boxes[0].text);
    generate();
    EXPECT_EQ(unpriced, drops);
    ASSERT_EQ(cost_data().estimates.size(), 2u);
    ASSERT_EQ(cost_data().current_estimate, 1);
    expect_generated(1);
    tKosztorys->a_NegativeValueCalc->Execute();
    tKosztorys->a_CalcRecalc->Execute();
    expect_combined();
    expect_hand_priced();

    // The networks, beside the fixtures: the test command runs them in the
    // engines after this test.
    const std::string exports = whole_job::build_folder("job2_exports");
    ui().boxes.clear();
    expect_swmm(whole_job::export_network(ui(), path_join(exports, "deszcz_swmm.inp"), 2));
    // The SWMM file's box names the bores the shipped series gives: the
    // main's three DN 200 pipes (D1-D2, D2-D3, D3-D4) and the branches' two
    // DN 160 (B1-D2, C1-D3), at the walls worked out above.
    ASSERT_EQ(ui().boxes.size(), 1u);
    const std::string series = " mm z typoszeregu \"PVC-U SN 8 SDR 34\" (odcinków: "_cp;
    EXPECT_NE(ui().boxes[0].text.find("\rPVC-U 200 mm: średnica wewnętrzna "_cp + format_fixed(1, 188.2) + series +
                                      "3)\rPVC-U 160 mm: średnica wewnętrzna "_cp + format_fixed(1, 150.6) + series +
                                      "2)"),
              std::string::npos)
        << cp1250_to_utf8(ui().boxes[0].text);
    ui().boxes.clear();
    expect_epanet(whole_job::export_network(ui(), path_join(exports, "woda2_water.inp"), 1));
    EXPECT_TRUE(ui().boxes.empty()) << cp1250_to_utf8(ui().boxes.empty() ? "" : ui().boxes[0].text);

    // Every quantity two outputs show is the same in both.
    expect_outputs_agree("the storm drain job", home.file("agreement"));
    guide_check::expect_quantities_by_the_guide("the storm drain job");

    // Saved, closed, opened again: the same numbers; the estimates from
    // their own files.
    const std::string k1 = home.file("k1.kst"), k2 = home.file("k2.kst");
    save_estimate(0, k1);
    save_estimate(1, k2);
    const std::string project = home.file("deszcz.hlv");
    ui().choose_file(project);
    user::key('S', ssCtrl);
    ASSERT_TRUE(FileExists(project));
    EXPECT_FALSE(model().project_modified);
    user::key('N', ssCtrl);
    ASSERT_LE(model().profiles.size(), 1u);
    while (!cost_data().estimates.empty()) tKosztorys->a_CalcClose->Execute();
    ui().choose_file(project);
    user::key('O', ssCtrl);
    ASSERT_EQ(model().profiles.size(), 4u);
    {
        SCOPED_TRACE("opened again");
        expect_tables();
        expect_flows();
        expect_bill();
        // "Statystyki" measures the trenches again.
        ui().on_modal("Ttraport", [](TForm&) { user::click(traport->b_OK); });
        user::click(Form1->SpeedButton9);
        expect_earthwork();
        for (const std::string& file : {k1, k2}) {
            ui().choose_file(file);
            tKosztorys->a_CalcOpen->Execute();
        }
        tKosztorys->a_CalcRecalc->Execute();
        expect_hand_priced();
        expect_combined();
        expect_swmm(whole_job::export_network(ui(), path_join(exports, "deszcz_swmm.inp"), 2));
        expect_epanet(whole_job::export_network(ui(), path_join(exports, "woda2_water.inp"), 1));
    }

    // The drain surcharged: 30 dm3/s (108 m3/h) at D1 is more than a DN 200
    // at 0.5 % carries full (pi x 0.1² x 0.05^(2/3) x 0.005^0.5 / 0.013 =
    // 0.0232 m3/s). The file carries 108 / 3600 = 0.030 m3/s at D1 and 108
    // + 10.8 + 7.2 = 126 m3/h, 0.035 m3/s, into the outfall; the engine,
    // run after this test, shows D1's water above its pipe's crown (0.20
    // over its bottom) and no manhole flooded.
    user::choose_tab(Form1->tab_profile, drain);
    type_node_value(column_kind::flow, 0, "108");
    const std::string surcharged = whole_job::export_network(ui(), path_join(exports, "deszcz_surcharge.inp"), 2);
    EXPECT_NE(surcharged.find("D1\tFLOW\t0.030000\r\n"), std::string::npos);
    EXPECT_NE(surcharged.find("D3-D4\tD3\tD4\t50.000\t0.013\t0.000\t0.000\t0.035000\r\n"), std::string::npos);
}

}  // namespace
