// A whole job of a household treatment plant from a fresh configuration
// folder (only what ships): the house's sewer into a two-chamber septic
// tank of 2000 l, a distribution box and a drainage field of 4 drains of
// 18 m in 2 beds closed by a closing box (two of the field's lines marked
// as ending in closing sumps on the page's sketch); the sheet drawn and its table read back from the DXF,
// the statistics, the bill and the estimate from the shipped template.
//
// The profile "O" (terrain 100.00 everywhere, nothing designed over it):
//   H1  chainage  0.00  invert 99.20  the house's outlet, PVC-U DN 160 at
//                                     1 % in a trench 0.70 m wide
//   OS1 chainage 10.00  invert 99.10  the tank, 1.80 m long, its outlet
//                                     0.05 m under its inlet (1.20 and
//                                     1.15 m over its bottom)
//   RR1 chainage 11.80  invert 99.05  the distribution box, the drain DN
//                                     110 at 0.5 % in a trench 0.60 m wide
//   RZ1 chainage 29.80  invert 98.96  the closing box
// 10 x 0.01 = 0.10: 99.20 - 0.10 = 99.10; 99.10 - 0.05 = 99.05; 18 x 0.005
// = 0.09: 99.05 - 0.09 = 98.96.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "costing/bill.h"
#include "costing/statistics.h"
#include "costing/volumes.h"
#include "forms/kosztorys.h"
#include "forms/kosztprop.h"
#include "forms/rys1.h"
#include "model/columns.h"
#include "model/cost_state.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/drainage_field.h"
#include "support/fixture.h"
#include "support/guide_check.h"
#include "support/model_builders.h"
#include "support/output_agreement.h"
#include "support/sheet_table.h"

namespace {

class TreatmentJob : public ProgramTest {
protected:
    TreatmentJob() : ProgramTest(fresh_configuration{}) {
        prog->show_main_window();
        folders().documents_folder = home.file("");
    }

    // The job's one profile, its nodes as the table holds them.
    static void plant() {
        model().profiles.clear();
        const uint16_t p = add_profile("O", 1, {0, 10, 11.8, 29.8});
        odcinek& o = model().profiles[p];
        o.stala = 3;
        o.rysuj = true;
        o.networktype = 'k';
        o.pl2r_wart = true;  // flowing from the house, left to right
        struct row {
            const char* name;
            const char* object;
            double invert, diameter, width, length, slope;
            std::string material;
        };
        const row rows[] = {
            {"H1", "", 99.20, 160, 0.70, 10, 1.0, "PVC-U"},
            // The tank's run: (1200 - 1150) / 1800 = 2.7778 %.
            {"OS1", "epurbloc", 99.10, 110, 0.70, 1.8, 100 * 0.05 / 1.8, "PVC-U"},
            {"RR1", "sl-rr", 99.05, 110, 0.60, 18, 0.5, "Drenaż PCV"_cp},
            {"RZ1", "sl-rbou", 98.96, 110, 0.60, 0, 0, "Drenaż PCV"_cp},
        };
        for (std::size_t i = 0; i < 4; ++i) {
            wezel& w = o.nodes[i];
            const row& r = rows[i];
            w.wez = r.name;
            w.obiekt = r.object;
            w.ter = w.ter_used = value_pair(100);
            w.dno = value_pair(r.invert);
            w.zag = w.depth_below_terrain = value_pair(100 - r.invert);
            w.fi = value_pair(r.diameter);
            w.szer = value_pair(r.width);
            w.mat = r.material;
            w.dlug = r.length;
            w.spad = r.slope;
        }
        drainage_field_page();
        // The field's first and fourth lines end in a closing sump.
        for (int row = 0; row < Form1->sg_LastSump->RowCount(); ++row)
            Form1->sg_LastSump->set_cell_colour(0, row, row == 0 || row == 3 ? clGreen : clWhite);
    }

    static const mat_stat* line_named(const std::string& name) {
        for (const mat_stat& l : model().profiles[0].bill)
            if (l.main.name == name) return &l;
        return nullptr;
    }
    static const mat_stat* line_of(int32_t id) {
        for (const mat_stat& l : model().profiles[0].bill)
            if (l.main.id == id) return &l;
        return nullptr;
    }
    static std::string bill_listing() {
        std::string s;
        for (const mat_stat& l : model().profiles[0].bill)
            s += cp1250_to_utf8(l.main.name) + " x " + FloatToStr(l.main.quantity) + "\n";
        return s;
    }
};

// The settings of the shipped configuration this job's arithmetic takes:
// the room around a tank 0.20 m, no bedding, no sidefill over the pipe.
// Sand 0.40 and gravel 0.30 m high, the drains 1.50 m apart (the page).
//
// The excavation:
//   H1's trench, 10 m as deep as the mean of its ends' depths (0.80 +
//     0.90) / 2 = 0.85 and 0.70 wide: 10 x 0.85 x 0.70 = 5.95;
//   the tank's pit, 1.80 + 2 x 0.20 = 2.20 long, 1.10 + 2 x 0.20 = 1.50
//     wide, from the terrain 100.00 down to 1.20 under the inlet at 99.10:
//     100.00 - 99.10 + 1.20 = 2.10 deep: 2.10 x 1.50 x 2.20 = 6.93;
//   the drainage field, each bed: the 4 drain trenches as long as the
//     drains, 18 m, 0.60 wide, as deep as the mean depth (0.95 + 1.04) / 2
//     = 0.995 and the layers under the drain 0.40 + 0.30 - 0.11 = 0.59:
//     0.60 x 4 x 18 x 1.585 = 68.472; the 3 spacings of 1.50 of the
//     distribution pipe, half a metre wide at the box's depth 0.95: 3 x 0.5
//     x 1.50 x 0.95 = 2.1375; the end bar's trench (not a drain) at the
//     closing box's depth 1.04: 0.60 x 3 x 1.50 x 1.04 = 2.808; one bed
//     73.4175, two 146.835;
//   in all 5.95 + 6.93 + 146.835 = 159.715 m3.
// The drains: 4 x 18 x 2 = 144 m; the layers fill 144 m of trench 0.60
// wide: sand 144 x 0.60 x 0.40 = 34.56, gravel 144 x 0.60 x 0.30 = 25.92.
TEST_F(TreatmentJob, TheHouseTankAndTwoBedDrainageFieldThroughSheetStatisticsBillAndEstimate) {
    ASSERT_DOUBLE_EQ(settings().sump_hollow, 0.2);
    ASSERT_DOUBLE_EQ(settings().bedding_height, 0);
    ASSERT_DOUBLE_EQ(settings().sidefill_height, 0);
    plant();
    ASSERT_DOUBLE_EQ(settings().sand_layer_height, 0.4);
    ASSERT_DOUBLE_EQ(settings().gravel_layer_height, 0.3);
    ASSERT_EQ(settings().drainage_beds, 2);

    {
        SCOPED_TRACE("the sheet");
        Form1->draw_make("in");
        const sheet_table t(folders().config_folder + "rysunek.dxf");
        EXPECT_EQ(t.row("Węzeł"_cp), (row_texts{"H1", "OS1", "RR1", "RZ1"}));
        // 11.80 - 10.00 = 1.80, 29.80 - 11.80 = 18.00.
        EXPECT_EQ(t.row("Długość [m]"_cp), (row_texts{"10.00", "1.80", "18.00"}));
        EXPECT_EQ(t.row("Odległość [m]"_cp), (row_texts{"0.00", "10.00", "11.80", "29.80"}));
        EXPECT_EQ(t.row("Rzędna dna rury [m n.p.m.]"_cp), (row_texts{"99.20", "99.10", "99.05", "98.96"}));
        // 100.00 less each invert: 0.80, 0.90, 0.95, 1.04.
        EXPECT_EQ(t.row("Zagłębienie dna rury [m]"_cp), (row_texts{"0.80", "0.90", "0.95", "1.04"}));
        // 0.10 / 10 = 1.00 %, 0.09 / 18 = 0.50 %; the tank's run is the
        // tank drawn, no pipe.
        EXPECT_EQ(t.row("Materiał, średnica/Spadek [%]"_cp),
                  (row_texts{"PVC-U 160", "1.00", "Drenaż PCV 110"_cp, "0.50"}));
    }

    {
        SCOPED_TRACE("the table");
        // The pipes' slopes as the sheet's row shows them; the tank's run
        // (OS1 to RR1) is no pipe and shows no slope, the tank's fall
        // standing in its levels 99.10 and 99.05 as on the sheet.
        Form1->tabs_odswiez(0);
        const int slope = model().position_of(column_kind::spad);
        std::vector<std::string> slopes;
        for (int n = 0; n < 3; ++n) slopes.push_back(Trim(Form1->table_text(slope, n + 2)));
        EXPECT_EQ(slopes, (std::vector<std::string>{"1.00", "", "0.50"}));
    }

    pro_stat();
    {
        SCOPED_TRACE("the statistics");
        // The steepest and the flattest pipe: H1's 1.00 % and the drain's
        // 0.50 %; the tank's fall (2.78 %) is no pipe's slope.
        EXPECT_NEAR(model().profiles[0].statistics.slope_max, 1.0, 1e-9);
        EXPECT_NEAR(model().profiles[0].statistics.slope_min, 0.5, 1e-9);
        const project_statistics& s = model().project.statistics;
        // 29.80 - 0.00 over 3 segments, the longest the drain's 18.
        EXPECT_NEAR(s.length, 29.8, 1e-9);
        EXPECT_EQ(s.sections_quantity, 3);
        EXPECT_NEAR(s.section_max, 18, 1e-9);
        EXPECT_NEAR(s.depth_max, 1.04, 1e-9);
        EXPECT_NEAR(s.depth_min, 0.80, 1e-9);
        EXPECT_NEAR(s.volume_excavation, 159.715, 1e-6);
        EXPECT_NEAR(s.volume_trench, 5.95, 1e-9);
        // The tank's pit and the field: 6.93 + 146.835 = 153.765.
        EXPECT_NEAR(s.volume_plant, 153.765, 1e-6);
        EXPECT_NEAR(s.tanks_volume, 2.0, 1e-9);
        EXPECT_NEAR(s.tank_excavation_volume, 6.93, 1e-9);
        EXPECT_NEAR(s.drainage_beds_length, 144, 1e-9);
        // Exchanged: the pipe's zone, its diameter 0.16 high and 0.70 wide
        // over 10 m, 10 x 0.16 x 0.70 = 1.12; the tank's pit 6.93; the
        // drains' layers 144 x 0.60 x 0.70 = 60.48; 68.53 in all.
        EXPECT_NEAR(s.volume_to_exchange, 68.53, 1e-6);
        // Round the pipe: 10 x (0.16 x 0.70 - pi x 0.08²) = 10 x (0.112 -
        // 0.0201062) = 0.918938; round the tank, 1.65 high: its pit 1.65 x
        // 1.50 x 2.20 = 5.445 less its body 1.80 x 1.10 x 1.65 = 3.267 (not
        // the 2.0 m3 it holds): 2.178; 3.096938.
        EXPECT_NEAR(s.volume_sidefill, 3.096938, 1e-6);
        // Turf: 10 x 0.70 = 7.0, the tank's pit 1.50 x 2.20 = 3.3, the
        // field 0.60 x (3 x 1.50 x 2 + 4 x 18) x 2 = 0.60 x 81 x 2 = 97.2;
        // 107.5. The area taken: 10 x 0.16 = 1.6, the tank 1.80 x 1.10 =
        // 1.98, the field 97.2; 100.78.
        EXPECT_NEAR(s.turf_area, 107.5, 1e-6);
        EXPECT_NEAR(s.infrastructure_area, 100.78, 1e-6);
    }

    zestawienie_materialow(0);
    {
        SCOPED_TRACE("the bill:\n" + bill_listing());
        const auto quantity = [](const std::string& name) {
            const mat_stat* l = line_named(name);
            return l ? l->main.quantity : -1;
        };
        EXPECT_NEAR(quantity("Rura PVC-U 160"), 10, 1e-9);
        EXPECT_NEAR(quantity("Rura Drenaż PCV 110"_cp), 144, 1e-9);
        // No first sump marked: the box at the second line; the
        // distribution pipes to the lines 1 + (1 + 2) = 4 spacings, and the
        // end bar's 3 spacings: 7 x 1.50 = 10.50 a bed, 21.00 for two.
        EXPECT_NEAR(quantity("Rura PVC 110"), 21, 1e-9);
        EXPECT_NEAR(bill_quantity(model().profiles[0].bill, "msg_Sand", "piasek"), 34.56, 1e-9);
        EXPECT_NEAR(bill_quantity(model().profiles[0].bill, "msg_Gravel", "żwir gran. 20-40 mm"_cp), 25.92, 1e-9);
        // The earthwork as the statistics have it: the house sewer's
        // trench 5.95, the plant's pits 153.765, the sand round the pipe
        // and the tank 3.096938 (above).
        EXPECT_NEAR(quantity("Wykop liniowy"), 5.95, 1e-9);
        EXPECT_NEAR(quantity("Wykopy pod obiekty oczyszczalni"), 153.765, 1e-6);
        EXPECT_NEAR(quantity("Piasek - podsypka i obsypka"), 3.096938, 1e-6);
        // One tank, one distribution box feeding both beds, one closing
        // box: the node RZ1 of the table, with its level and name (the
        // page's marks at the drains' ends add no box).
        EXPECT_EQ(quantity("epurbloc"), 1);
        ASSERT_NE(line_of(9009201), nullptr);
        EXPECT_EQ(line_of(9009201)->main.quantity, 1);
        ASSERT_NE(line_of(9009202), nullptr);
        EXPECT_EQ(line_of(9009202)->main.quantity, 1);
    }

    // The estimate from the shipped template, library and catalogue, with
    // VAT 8 %, overheads 65 % of the labour, profit 10 % of the labour and
    // of its overheads.
    ui().on_modal("TtKosztorysProp", [](TForm& f) {
        auto& d = static_cast<TtKosztorysProp&>(f);
        const char* rates[] = {"8", "65", "0", "10", "0", "0", "10", "0"};
        for (int row = 0; row < 8; ++row) d.sag_Params->SetCell(1, row, rates[row]);
        user::click(d.b_OK);
    });
    // The lines the template has no position for are listed.
    ui().on_modal("TtWarnings", [](TForm& f) { f.SetModalResult(mrOk); });
    tKosztorysProp->ShowModal();
    tKosztorys->FormShow(tKosztorys);
    tKosztorys->a_CalcMake->Execute();
    {
        SCOPED_TRACE("the estimate");
        ASSERT_EQ(cost_data().estimates.size(), 1u);
        const kosztorys& k = cost_data().estimates[0];
        std::map<std::string, std::vector<std::pair<double, int64_t>>> positions;  // quantity, net per key
        for (const koszt_element& e : k.elements)
            for (const koszt_pozycja& p : e.positions) positions[p.key].push_back({p.ilosc, p.values.netto});
        // DN 160, a metre: labour 0.12 h x 28.00 = 3.36, overheads 65 %
        // 2.18, profit 0.34 + 0.22, the pipe 1.01 x 42.00 = 42.42: 48.52;
        // 10 m: 485.20 zł.
        ASSERT_EQ(positions["Rura PVC-U 160"].size(), 1u);
        EXPECT_EQ(positions["Rura PVC-U 160"][0].first, 10);
        EXPECT_EQ(positions["Rura PVC-U 160"][0].second, 48520);
        // The sand round the pipe and the tank: 3.096938 m3 (above).
        ASSERT_EQ(positions["Obsypka piaskowa"].size(), 1u);
        EXPECT_NEAR(positions["Obsypka piaskowa"][0].first, 3.10, 0.005);
        // The whole excavation (above): 159.715 m3.
        ASSERT_EQ(positions["Wykop mechaniczny"].size(), 1u);
        EXPECT_NEAR(positions["Wykop mechaniczny"][0].first, 159.715, 0.0051);
        int64_t all = 0;
        for (const koszt_element& e : k.elements)
            for (const koszt_pozycja& p : e.positions) all += p.values.netto;
        EXPECT_EQ(k.totals.netto, all);
        EXPECT_EQ(k.totals.brutto, k.totals.netto + k.totals.vat);
    }

    // Every quantity two outputs show is the same in both, the drainage
    // field's included.
    agreement_options options;
    options.drainage = true;
    expect_outputs_agree("the treatment job", home.file("agreement"), options);
    guide_check::expect_quantities_by_the_guide("the treatment job");
}

}  // namespace
