// A whole job from a fresh configuration folder (only what ships), through
// the program's own commands: a route drawn in a CAD program imported as a
// main sewer and a side sewer that ends in the main's second manhole, a gas
// pipe crossing and a plot from the same drawing, the levels of the
// manholes from a CSV LibreOffice Calc wrote, the shipped concrete manhole
// on every node, the sheets drawn and their tables read back from the DXF,
// the bill, the SWMM network written, and the project saved, closed and
// opened again with the same numbers.
//
// The drawing (ezdxf, tests/app/make_job_fixtures.py), in metres:
//   main sewer  (0,0) S1 - (40,0) d1 - (80,0) S3 - (110,40) S4
//   side sewer  (40,30) S5 - (40,0) d1, flowing into the main's d1
//   gas pipe    x = 20 across the main; plot x = 50 .. 70
//   water main  (0,-20) W1 - (60,-20) W2 - (60,-50) W3, fed at W1
// The levels (rzedne.csv): terrain and invert of S1 102.50 / 100.80,
// d1 102.30 / 100.60, S3 102.00 / 100.40, S4 101.90 / 100.15,
// S5 102.60 / 101.20, and 0.5 m3/h of sewage at S1, 0.3 at S5. The side
// sewer enters d1 at 101.00, 0.40 above the main: a drop into the shared
// manhole. The water main: terrain W1 102.00, W2 101.50,
// W3 101.00, PVC-U DN 160 as the side sewer, 1.0 m3/h taken at W2 and 2.0
// at W3 (woda.csv), a reservoir at W1; its EPANET file is solved by the
// engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "costing/bill.h"
#include "forms/dxf_import.h"
#include "forms/import.h"
#include "forms/kosztorys.h"
#include "forms/rys1.h"
#include "halvoren_build_paths.h"
#include "model/columns.h"
#include "model/cost_state.h"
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
#include "support/sheet_table.h"
#include "support/text_import_play.h"
#include "support/whole_job.h"

namespace {

std::string fixture(const char* name) {
    return path_join(path_join(ExtractFileDir(HALVOREN_DXF_FIXTURES), "job_fixtures"), name);
}

// The job's profiles in the order the route imports leave them.
constexpr uint16_t main_sewer = 0, side = 1, water = 2;

class WholeJob : public ProgramTest {
protected:
    WholeJob() : ProgramTest(fresh_configuration{}) {
        prog->show_main_window();
        folders().documents_folder = home.file("");
    }

    // A command of the "Profil" menu on the job's drawing: the layer chosen
    // in the import's dialog, `more` choices after it, OK.
    void dxf(TMenuItem* item, const char* layer, std::function<void(TtDXFImport&)> more = {}) {
        ui().choose_file(fixture("trasa.dxf"));
        ui().on_modal("TtDXFImport", [=](TForm& f) {
            auto& d = static_cast<TtDXFImport&>(f);
            user::choose(d.lb_Layers, d.lb_Layers->Items().IndexOf(layer));
            if (more) more(d);
            user::click(d.b_OK);
        });
        user::choose_menu(Form1->mi_Profile);
        user::choose_menu(item);
    }
    static int col(column_kind k) { return model().position_of(k); }
    // Clicks a cell of the current profile's table, types the text key by
    // key and ends the edit with Enter.
    static void type_cell(column_kind k, int node, std::string_view text) {
        Form1->ts_Data->SetBounds(0, 0, 1300, 800);
        user::focus(Form1->sg1);
        // A column right of the window is scrolled into view first.
        TStringGrid* g = Form1->sg1;
        if (col(k) < g->LeftCol() || col(k) >= g->LeftCol() + g->VisibleColCount())
            user::scroll(g, false, std::min(col(k), g->MaxLeftCol()));
        user::click_cell(g, col(k), node + 2);
        user::type(Form1->sg1, text);
        user::key(VK_RETURN);
        if (Form1->sg1->editing()) user::key(VK_ESCAPE);
    }
    static void choose_profile(int p) { user::choose_tab(Form1->tab_profile, p); }
    // A CSV of the named nodes by the import's update mode, its columns
    // taking the roles given: the levels of the sewer (name, terrain,
    // invert, the sewage flowing in) or the water main's (name, terrain,
    // the water taken).
    void levels(const char* file, std::vector<column_kind> roles) {
        ui().choose_file(fixture(file));
        ui().on_modal("TtImport", [roles](TForm&) {
            TtImport& d = *tImport;
            for (std::size_t c = 0; c < roles.size(); ++c) text_import_play::role(static_cast<int>(c), roles[c]);
            user::click(d.rb_UpdateNodes);
            user::click(d.b_OK);
        });
        user::choose_menu(Form1->mi_Import);
    }
    void manhole(int node) { whole_job::manhole(ui(), node); }
    // The drawing of every profile, one sheet for each: their tables by
    // the profiles' names.
    std::map<std::string, sheet_table> draw() {
        std::map<std::string, sheet_table> out;
        for (std::size_t p = 0; p < model().profiles.size(); ++p) {
            for (std::size_t q = 0; q < model().profiles.size(); ++q) model().profiles[q].rysuj = p == q;
            Form1->draw_make("in");
            out.emplace(model().profiles[p].nazwa, sheet_table(folders().config_folder + "rysunek.dxf"));
        }
        // The whole drawing last, as the bill then counts its sheet.
        for (odcinek& p : model().profiles) p.rysuj = true;
        Form1->draw_make("in");
        return out;
    }

    // The table rows a designer checks on the main sewer's sheet.
    static void expect_main_sheet(const sheet_table& t) {
        // Inverts as typed; at the gas pipe (chainage 20) the pipe's invert
        // 100.80 - 0.005 * 20 = 100.70. The manholes' bottoms are no
        // second invert.
        EXPECT_EQ(t.row("Rzędna dna rury [m n.p.m.]"_cp),
                  (row_texts{"100.80", "100.70", "100.60", "100.40", "100.15"}));
        EXPECT_EQ(t.row("Rzędna terenu istn. [m n.p.m.]"_cp), (row_texts{"102.50", "102.30", "102.00", "101.90"}));
        // Terrain less invert: 102.50 - 100.80 = 1.70, 102.30 - 100.60 =
        // 1.70, 102.00 - 100.40 = 1.60, 101.90 - 100.15 = 1.75.
        EXPECT_EQ(t.row("Zagłębienie dna rury [m]"_cp), (row_texts{"1.70", "1.70", "1.60", "1.75"}));
        // Slopes with two decimals: 0.20 / 40 = 0.50 %, 0.20 / 40 = 0.50 %,
        // 0.25 / 50 = 0.50 %; PVC-U DN 200 typed on the main.
        EXPECT_EQ(t.row("Materiał, średnica/Spadek [%]"_cp),
                  (row_texts{"PVC-U 200", "0.50", "PVC-U 200", "0.50", "PVC-U 200", "0.50"}));
        // (0,0)-(40,0) and (40,0)-(80,0): 40 m; (80,0)-(110,40): the root
        // of 30² + 40² = 50 m.
        EXPECT_EQ(t.row("Długość [m]"_cp), (row_texts{"40.00", "40.00", "50.00"}));
        // The manholes at 0, 40, 80 and 130; the gas pipe at 20, the
        // plot's edges at 50 and 70.
        EXPECT_EQ(t.row("Odległość [m]"_cp),
                  (row_texts{"0.00", "20.00", "40.00", "50.00", "70.00", "80.00", "130.00"}));
        EXPECT_EQ(t.row("Węzeł"_cp), (row_texts{"S1", "d1", "S3", "S4"}));
        // The route turns at S3 from east to the direction of (30, 40):
        // atan(40 / 30) = 53.13°.
        EXPECT_EQ(t.row("Kąt załamania [°]"_cp), (row_texts{"53.1°"_cp}));
    }
    static void expect_side_sheet(const sheet_table& t) {
        // As drawn: S5 at chainage 0, d1 at 30; the sewer flows from S5 at
        // 101.20 into d1 at 101.00: 0.20 / 30 = 0.67 %. The shared
        // manhole's bottom (100.60, under the main's pipe) is not the side
        // sewer's invert.
        EXPECT_EQ(t.row("Rzędna dna rury [m n.p.m.]"_cp), (row_texts{"101.20", "101.00"}));
        EXPECT_EQ(t.row("Rzędna terenu istn. [m n.p.m.]"_cp), (row_texts{"102.60", "102.30"}));
        // 102.60 - 101.20 = 1.40; 102.30 - 101.00 = 1.30.
        EXPECT_EQ(t.row("Zagłębienie dna rury [m]"_cp), (row_texts{"1.40", "1.30"}));
        EXPECT_EQ(t.row("Materiał, średnica/Spadek [%]"_cp), (row_texts{"PVC-U 160", "0.67"}));
        EXPECT_EQ(t.row("Długość [m]"_cp), (row_texts{"30.00"}));
        EXPECT_EQ(t.row("Odległość [m]"_cp), (row_texts{"0.00", "30.00"}));
        EXPECT_EQ(t.row("Węzeł"_cp), (row_texts{"S5", "d1"}));
    }

    // The bill of each profile: its pipes by diameter and its manholes,
    // each as high as its terrain over its bottom, the lowest invert of
    // the pipes it takes: S1 102.50 - 100.80 = 1.70, d1 102.30 - 100.60 =
    // 1.70 (the main's pipe, under the side sewer's 101.00), S3 102.00 -
    // 100.40 = 1.60, S4 101.90 - 100.15 = 1.75, S5 102.60 - 101.20 = 1.40.
    // The shared d1 stands in both profiles' lists.
    static void expect_bill() {
        zestawienie_materialow(0);
        const auto lines = whole_job::bill_lines;
        EXPECT_EQ(lines(main_sewer),
                  (std::vector<std::string>{"Rura PVC-U 200 x 130", "Studzienka śred. 1 m, wys. 1.70 m x 1"_cp,
                                            "Studzienka śred. 1 m, wys. 1.70 m x 1"_cp,
                                            "Studzienka śred. 1 m, wys. 1.60 m x 1"_cp,
                                            "Studzienka śred. 1 m, wys. 1.75 m x 1"_cp}));
        // The side sewer's in its table's order: S5, then d1.
        EXPECT_EQ(lines(side),
                  (std::vector<std::string>{"Rura PVC-U 160 x 30", "Studzienka śred. 1 m, wys. 1.40 m x 1"_cp,
                                            "Studzienka śred. 1 m, wys. 1.70 m x 1"_cp}));
    }

    // The trench excavation of each profile. The shipped trench is as wide
    // as the pipe's diameter and 0.50 m, never narrower than the pipe's
    // working room (up to 225 mm the diameter and 0.40 m) nor than a trench
    // 1.00 to 1.75 m deep needs (0.80 m), rounded up to whole decimetres,
    // and it follows the depths as they come: every node lies 1.30 to
    // 1.75 m deep, so each trench is 0.80 wide (DN 200 alone 0.5 + 0.200
    // = 0.70, DN 160 0.66 -> 0.70, the last nodes' default DN 110 0.61 ->
    // 0.70); no bedding. A segment as long as it is, as deep as the mean
    // of its ends' terrain over the invert:
    //   main: S1-d1 40 x 1.70 x 0.80 = 54.4; d1-S3 40 x (1.70 + 1.60) / 2
    //     x 0.80 = 52.8; S3-S4 50 x (1.60 + 1.75) / 2 x 0.80 = 67.0;
    //   side: 30 x (1.30 + 1.40) / 2 x 0.80 = 32.4;
    //   water: (60 + 30) x 1.50 x 0.80 = 108.
    // Each manhole adds the pit around it outside the trench, as high as
    // the manhole: the pit's diameter 1.00 + 2 x 0.12 (wall) + 2 x 0.20
    // (room) = 1.64, r = 0.82, its area A = pi r² = 2.112407. The trench,
    // 0.80 wide (c = 0.40 either side of its axis), leaves outside it the
    // circular segments beyond its walls, each r² acos(c / r) - c sqrt(r²
    // - c²) = 0.6724 x 1.061223 - 0.40 x 0.715821 = 0.713566 - 0.286328 =
    // 0.427238: between two segments both, 0.854476; at an end the half
    // circle beyond the end, A / 2 = 1.056203, and a half of each,
    // 0.427238: 1.483441.
    //   S1 (end) 1.70 x 1.483441 = 2.521850; d1 (between, counted once,
    //   by the main; the side sewer's trench ends at its centre too, and
    //   its part of the circle, the half beyond the side's end less the
    //   segments beyond its walls, 1.056203 - 0.427238 = 0.628965, is the
    //   side's already) 1.70 x (0.854476 - 0.628965) = 1.70 x 0.225511 =
    //   0.383369; S3 (between) 1.60 x 0.854476 = 1.367161; S4 (end) 1.75
    //   x 1.483441 = 2.596022; S5 (end) 1.40 x 1.483441 = 2.076818.
    // Main 174.2 + 6.868402 = 181.068402; side 32.4 + 2.076818 =
    // 34.476818; all three with the water main's 108: 323.545220 m3, the
    // estimate's excavation.
    // The backfill is that less what is not soil: no sidefill over the
    // crown, so each segment's pipe zone is the pipe's height across the
    // trench, L x d x 0.80 (the sand and the pipe in it): main 130 x 0.20
    // x 0.80 = 20.8, side 30 x 0.16 x 0.80 = 3.84, water 90 x 0.16 x 0.80
    // = 11.52; and the sand ring round each manhole, (1.64² - 1.24²) x pi
    // / 4 = 0.904779 a metre of height, on the part of the circle outside
    // the trench: each wall meets the circle asin(0.40 / 0.82) =
    // 29.196404° off the axis, so 90 - 29.196404 = 60.803596° of arc lies
    // beside the trench on either side of it; at an end with the half
    // circle beyond, 180 + 2 x 60.803596 = 301.607192 of 360 degrees
    // (0.837798), between 4 x 60.803596 = 243.214384 (0.675596), at d1
    // less the side's opening, 2 x 29.196404 = 58.392808: 184.821576
    // (0.513393): S1 0.904779 x 1.70 x 0.837798 = 1.288637, d1 x 1.70 x
    // 0.513393 = 0.789662, S3 x 1.60 x 0.675596 = 0.978023, S4 x 1.75 x
    // 0.837798 = 1.326538, S5 x 1.40 x 0.837798 = 1.061230. Main
    // 181.068402 - 20.8 - 4.382860 = 155.885542; side 34.476818 - 3.84 -
    // 1.061230 = 29.575588;
    // water 108 - 11.52 = 96.48. Nor is the manholes' body soil: 1.00 + 2
    // x 0.12 = 1.24 across, pi / 4 x 1.24² = 1.207628 a metre of height,
    // S1 1.70, d1 1.70 (once), S3 1.60, S4 1.75: 6.75 x 1.207628 =
    // 8.151490 in the main, S5 1.40 x 1.207628 = 1.690680 in the side;
    // less the stretches of pipe inside them, counted with the pipes, 0.62
    // of each pipe that reaches a manhole, pi x 0.10² x 0.62 = 0.019478
    // for DN 200 (the main's 6 ends) and pi x 0.08² x 0.62 = 0.012466 for
    // DN 160 (the side's 2): main 155.885542 - 8.151490 + 0.116867 =
    // 147.850919, side 29.575588 - 1.690680 + 0.024932 = 27.909840:
    // 272.240759 m3, the estimate's backfill.
    static void expect_earthwork() {
        const auto excavation = [](uint16_t p) { return model().profiles[p].volume_totals[vs_volume_excavation]; };
        EXPECT_NEAR(excavation(main_sewer), 181.068402, 1e-5);
        EXPECT_NEAR(excavation(side), 34.476818, 1e-5);
        EXPECT_NEAR(excavation(water), 108, 1e-9);
        EXPECT_NEAR(model().project.statistics.volume_backfill, 272.240759, 1e-5);
    }

    // The generated estimate's positions priced from the shipped
    // catalogue (fitter 28.00 zł an hour; pipe DN 200 58.00, DN 160 42.00
    // zł a metre; manhole 950.00, cover 250.00, excavator 145.00 zł;
    // water 0.90 zł a m3), each component rounded to the grosz, with
    // overheads 65 % of the labour, profit 10 % of the labour and 10 % of
    // its overheads, VAT 8 %.
    static void expect_estimate() {
        ASSERT_EQ(cost_data().estimates.size(), 1u);
        const kosztorys& k = cost_data().estimates[0];
        std::map<std::string, std::vector<std::pair<double, int64_t>>> positions;  // quantity, net per key
        for (const koszt_element& e : k.elements)
            for (const koszt_pozycja& p : e.positions) positions[p.key].push_back({p.ilosc, p.values.netto});
        const auto net = [&](const std::string& key) {
            int64_t sum = 0;
            for (const auto& [q, n] : positions[key]) sum += n;
            return sum;
        };
        // DN 200, a metre: labour 0.15 h x 28.00 = 4.20, overheads 2.73,
        // profit 0.42 + 0.27, pipe 1.01 x 58.00 = 58.58: 66.20; 130 m:
        // 8,606.00 zł, VAT 688.48.
        ASSERT_EQ(positions["Rura PVC-U 200"].size(), 1u);
        EXPECT_EQ(positions["Rura PVC-U 200"][0].first, 130);
        EXPECT_EQ(net("Rura PVC-U 200"), 860600);
        // DN 160: 0.12 x 28.00 = 3.36, overheads 2.18, profit 0.34 + 0.22,
        // pipe 1.01 x 42.00 = 42.42: 48.52; the side sewer's 30 m and the
        // water main's 60 + 30 = 90 m: 120 x 48.52 = 5,822.40 zł.
        double dn160 = 0;
        for (const auto& [q, n] : positions["Rura PVC-U 160"]) dn160 += q;
        EXPECT_EQ(dn160, 120);
        EXPECT_EQ(net("Rura PVC-U 160"), 582240);
        // The leak test only over the pipes that carry pressure or sewage:
        // the water main's 60 + 30 = 90 m, not the storm drains' 130 + 30
        // m. 0.05 x 28.00 = 1.40, overheads 0.91, profit 0.14 + 0.09, water
        // 0.02 x 0.90 = 0.02: 2.56; 90 x 2.56 = 230.40 zł.
        ASSERT_EQ(positions["Próba szczelności"_cp].size(), 1u);
        EXPECT_EQ(positions["Próba szczelności"_cp][0].first, 90);
        EXPECT_EQ(net("Próba szczelności"_cp), 23040);
        // Five manholes (d1 once): 8 h x 28.00 = 224.00, overheads 145.60,
        // profit 22.40 + 14.56, manhole and cover 1,200.00, excavator 0.5 x
        // 145.00 = 72.50: 1,679.06 each; 8,395.30 zł.
        double manholes = 0;
        for (const auto& [q, n] : positions["studzienka fi 1000"]) manholes += q;
        EXPECT_EQ(manholes, 5);
        EXPECT_EQ(net("studzienka fi 1000"), 839530);
        // The excavation of all three profiles' trenches and pits, 323.55
        // m3, and the soil put back, 272.24 m3 (above).
        ASSERT_EQ(positions["Wykop mechaniczny"].size(), 1u);
        EXPECT_NEAR(positions["Wykop mechaniczny"][0].first, 323.55, 0.005);
        ASSERT_EQ(positions["Zasypanie wykopu"].size(), 1u);
        EXPECT_NEAR(positions["Zasypanie wykopu"][0].first, 272.24, 0.005);
        // VAT 8 % of each position: 688.48 on the DN 200 pipe.
        for (const koszt_element& e : k.elements)
            for (const koszt_pozycja& p : e.positions)
                if (p.key == "Rura PVC-U 200") {
                    EXPECT_EQ(p.values.vat, 68848);
                    EXPECT_EQ(p.values.brutto, 929448);
                }
        // The whole: its net is the positions', VAT 8 % of each.
        int64_t all = 0;
        for (const koszt_element& e : k.elements)
            for (const koszt_pozycja& p : e.positions) all += p.values.netto;
        EXPECT_EQ(k.totals.netto, all);
        EXPECT_EQ(k.totals.brutto, k.totals.netto + k.totals.vat);
        // (each of at most 20 positions rounds its tax to the grosz)
        EXPECT_NEAR(static_cast<double>(k.totals.vat), 0.08 * static_cast<double>(all), 0.5 * 20);
        for (const error_spec& e : model().warnings) EXPECT_NE(e.kind, 'z') << e.message;
    }
};

TEST_F(WholeJob, FromARouteDrawingAndLevelsToSheetsBillAndNetworkWithTheSameNumbersAfterReopening) {
    // The route: the sewer network type, no heights from the drawing.
    dxf(Form1->mi_ImportFromDxfFile, "kanal", [](TtDXFImport& d) { user::choose(d.cb_NetworkType, 1); });
    ASSERT_EQ(model().profiles.size(), 2u);
    dxf(Form1->mi_ImportCrossingsFromDxfFile, "gaz", [](TtDXFImport& d) { user::set_text(d.cb_Medium, "gaz"); });
    dxf(Form1->mi_ImportBoundariesFromDxfFile, "dzialki");
    ASSERT_EQ(model().profiles.size(), 2u);
    // The water main, a network of its own (the list's first type). The
    // import keeps the project's profiles in their order (the main sewer's
    // four nodes, the side sewer's two) and puts the water main's three
    // after them.
    dxf(Form1->mi_ImportFromDxfFile, "woda", [](TtDXFImport& d) { user::choose(d.cb_NetworkType, 0); });
    ASSERT_EQ(model().profiles.size(), 3u);
    ASSERT_EQ(model().profiles[water].nodes.size(), 3u);
    EXPECT_EQ(model().profiles[water].networktype, 'w');
    EXPECT_EQ(model().profiles[side].networktype, 'k');
    // Its chainages from the drawing's lengths, though its tab was never
    // shown: 60 m, then 60 + 30 = 90.
    EXPECT_EQ(model().profiles[water].nodes[1].odl, 60);
    EXPECT_EQ(model().profiles[water].nodes[2].odl, 90);

    // The main sewer runs from S1 to S4, as drawn and flowing so (the
    // engineer's click on the direction keeps it). The side sewer, drawn
    // from S5 to the main, stays so: it ends at d1, where the import named
    // the routes' meeting point, and flows into it.
    choose_profile(main_sewer);
    ASSERT_EQ(model().profiles[main_sewer].nodes.size(), 4u);
    EXPECT_TRUE(model().profiles[main_sewer].pl2r_wart);
    user::click(Form1->rb_FlowDirectionLR);
    EXPECT_TRUE(model().profiles[main_sewer].pl2r_wart);
    ASSERT_EQ(model().profiles[side].nodes.size(), 2u);
    EXPECT_EQ(model().profiles[side].nodes.back().wez, "d1");
    EXPECT_TRUE(model().profiles[side].pl2r_wart);

    // The manholes named in the table, the main's pipes DN 200, the side
    // sewer's DN 160.
    type_cell(column_kind::wez, 0, "S1");
    type_cell(column_kind::wez, 2, "S3");
    type_cell(column_kind::wez, 3, "S4");
    for (int n = 0; n < 3; ++n) type_cell(column_kind::fi, n, "200");
    choose_profile(side);
    type_cell(column_kind::wez, 0, "S5");
    type_cell(column_kind::fi, 0, "160");
    // The water main: its nodes named, its pipes DN 160, the reservoir
    // feeding it at W1, its terrain and the water taken from the CSV.
    choose_profile(water);
    for (int n = 0; n < 3; ++n) type_cell(column_kind::wez, n, std::string("W") + std::to_string(n + 1));
    for (int n = 0; n < 2; ++n) type_cell(column_kind::fi, n, "160");
    type_cell(column_kind::obiekt, 0, "Zbiornik wodny");
    levels("woda.csv", {column_kind::wez, column_kind::ter, column_kind::flow});
    // Laid 1.50 m deep: depths typed, the pipe's invert 102.00 - 1.50 =
    // 100.50 at W1.
    user::choose(Form1->rg_ManuallyValue, 1);
    for (int n = 0; n < 3; ++n) type_cell(column_kind::zag, n, "1.50");
    EXPECT_NEAR(model().profiles[water].nodes[0].dno.s2, 100.50, 1e-9);
    EXPECT_EQ(model().profiles[water].nodes[0].obiekt, "zbiornikw");

    // The levels into the main sewer, the profile shown; the side sewer
    // takes d1's terrain, and drops into d1 at its own invert.
    choose_profile(main_sewer);
    levels("rzedne.csv", {column_kind::wez, column_kind::ter, column_kind::dno, column_kind::flow});
    choose_profile(side);
    type_cell(column_kind::dno, 1, "101.00");

    // The shipped manhole on every node; the side sewer's d1 is the main's.
    choose_profile(main_sewer);
    for (int n = 0; n < 4; ++n) manhole(n);
    choose_profile(side);
    manhole(0);

    {
        SCOPED_TRACE("drawn");
        const auto sheets = draw();
        expect_main_sheet(sheets.at("profil1"));
        expect_side_sheet(sheets.at("profil2"));
    }
    expect_bill();
    expect_earthwork();

    // The estimate generated from the shipped template, library and
    // catalogue, with the rates of the parameters dialog: VAT 8 %,
    // overheads 65 % on labour, profit 10 % on labour and on its overheads.
    whole_job::estimate_rates(ui());
    tKosztorys->FormShow(tKosztorys);
    // The bill's reducer at W3 (the water main's DN 160 to the last node's
    // DN 110) is a fitting, which the shipped template prices nowhere: the
    // warnings list opens and names it.
    std::vector<std::string> cost_warnings;
    ui().on_modal("TtWarnings", [&](TForm& f) {
        for (const error_spec& e : model().warnings)
            if (e.kind == 'k') cost_warnings.push_back(e.title + ": " + e.message);
        f.SetModalResult(mrOk);
    });
    tKosztorys->a_CalcMake->Execute();
    EXPECT_EQ(cost_warnings, std::vector<std::string>{"brak pozycji w szablonie: Redukcja PVC-U 160/110 mm"});
    expect_estimate();

    // The network for SWMM, beside the fixtures: the test command runs it
    // in the engine after this test, the sewage of S1 and S5 flowing out
    // at S4: 0.5 / 3600 = 0.000139 and 0.3 / 3600 = 0.000083 m3/s.
    const std::string exports = whole_job::build_folder("job_exports");
    const std::string swmm = path_join(exports, "kanal_swmm.inp");
    ui().boxes.clear();
    const std::string written = whole_job::export_network(ui(), swmm, 2);
    ASSERT_TRUE(FileExists(swmm));
    // Written without a warning; the box after it names the bores the
    // shipped PVC-U series (SN 8, SDR 34) gives, in the walk's order: the
    // main's three DN 200 pipes 200 - 2 x 5.9 = 188.2 mm, the side sewer's
    // DN 160 160 - 2 x 4.7 = 150.6 mm.
    ASSERT_EQ(ui().boxes.size(), 1u) << "the network is written without a warning";
    const std::string series = " mm z typoszeregu \"PVC-U SN 8 SDR 34\" (odcinków: "_cp;
    const std::string main_bore = "\rPVC-U 200 mm: średnica wewnętrzna "_cp + format_fixed(1, 188.2) + series + "3)";
    const std::string side_bore = "\rPVC-U 160 mm: średnica wewnętrzna "_cp + format_fixed(1, 150.6) + series + "1)";
    const std::string& said = ui().boxes[0].text;
    EXPECT_NE(said.find(main_bore + side_bore), std::string::npos) << said;
    ui().boxes.clear();
    // The inverts are the junctions' and the outfall's elevations; the
    // side sewer enters d1 0.40 above its bottom (101.00 - 100.60).
    // Levels and lengths go to the millimetre.
    for (const char* line : {"S1\t100.800\t", "d1\t100.600\t", "S3\t100.400\t", "S5\t101.200\t", "S4\t100.150\tFREE",
                             "S5-d1\tS5\td1\t30.000\t0.013\t0.000\t0.400\t", "S3-S4\tS3\tS4\t50.000\t",
                             "S1\tFLOW\t0.000139", "S5\tFLOW\t0.000083"})
        EXPECT_NE(written.find(line), std::string::npos) << line;

    // The water main for EPANET: the reservoir's head 30 m over its
    // terrain, 102.00 + 30 = 132; the junctions at their terrain with
    // their demands; the pipes (0,-20)-(60,-20) 60 m and (60,-20)-(60,-50)
    // 30 m long, PVC-U 160, no pipe series of the project: the shipped
    // PVC-U series is a sewer pipe (SN 8), which a water main does not take,
    // so the pipes go at their typed 160.00 mm and the window's 0.1 mm (as
    // the window says). The engine, run after this test, gives out of the
    // reservoir the 1.0 + 2.0 = 3.0 m3/h taken.
    const std::string epanet = path_join(exports, "woda_water.inp");
    const std::string water_file = whole_job::export_network(ui(), epanet, 1);
    ASSERT_TRUE(FileExists(epanet));
    EXPECT_TRUE(ui().boxes.empty());
    for (const char* line : {"W1\t132\r\n", "W2\t101.500\t1.00\r\n", "W3\t101.000\t2.00\r\n",
                             "\t60.000\t160.00\t0.1\r\n", "\t30.000\t160.00\t0.1\r\n"})
        EXPECT_NE(water_file.find(line), std::string::npos) << line;

    // Every quantity the same in every output the job makes.
    expect_outputs_agree("the whole job", exports);
    guide_check::expect_quantities_by_the_guide("the whole job");

    // Saved, closed, opened again: the same sheets.
    const std::string project = home.file("kanal.hlv");
    ui().choose_file(project);
    user::key('S', ssCtrl);
    ASSERT_TRUE(FileExists(project));
    EXPECT_FALSE(model().project_modified);
    // The estimate is not kept.
    ui().answer(IDNO);
    user::key('N', ssCtrl);
    EXPECT_TRUE(model().profiles.size() <= 1 && (model().profiles.empty() || model().profiles[0].nodes.empty()));
    ui().choose_file(project);
    user::key('O', ssCtrl);
    ASSERT_EQ(model().profiles.size(), 3u);
    {
        SCOPED_TRACE("opened again");
        const auto sheets = draw();
        expect_main_sheet(sheets.at("profil1"));
        expect_side_sheet(sheets.at("profil2"));
    }
}

}  // namespace
