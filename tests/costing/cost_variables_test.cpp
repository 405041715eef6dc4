// What the documents print of the estimates: the slots (ten-thousandths)
// and amounts (hundredths) as currency units, and the resource summaries
// that the drawing command rebuilds once, after its profiles, while an
// estimate is open.
#include <gtest/gtest.h>

#include "costing/cost_fixture.h"
#include "costing/estimate_calc.h"
#include "forms/rys1.h"
#include "forms/skojarzone.h"
#include "model/state.h"
#include "support/model_builders.h"
#include "support/sheet_defaults.h"

namespace {

class CostVariables : public CostTest {
protected:
    static std::string value(const std::string& name, int i0 = 0, int i1 = 0, int i2 = 0, int i3 = 0) {
        return tskojarzone->wypelnij_linie("@_" + name, "txt", i0, i1, i2, i3);
    }
};

}  // namespace

// The seed's amounts worked by hand (estimate-calculation test): A's slot 0
// 239.99, its net 4135.08 and gross 5086.15; P1's unit price 36.52 and
// slot 0 7.9195; P2's own material addition 2.6247 (2.625 with three
// decimals); the total 4156.41.
TEST_F(CostVariables, AmountsPrintAsCurrencyUnits) {
    seed();
    koszt_przelicz();
    EXPECT_EQ(value("ko_calc_w_nettor"), "239.99");
    EXPECT_EQ(value("ko_calc_w_netto"), "4135.08");
    EXPECT_EQ(value("ko_calc_w_brutto"), "5086.15");
    EXPECT_EQ(value("ko_position_w_nettor"), "7.92");
    EXPECT_EQ(value("ko_position_w_netto_1"), "36.52");
    EXPECT_EQ(value("ko_add_m_netto", 0, 0, 1), "2.625");
    EXPECT_EQ(value("ko_w_netto"), "4156.41");
    // Slot 3 of A with tax: 435.59 x 1.23 = 535.7757.
    EXPECT_EQ(value("ko_calc_w_brutto_narzr"), "535.78");
    EXPECT_EQ(value("ko_material_type", 0, 0, 0, 2), "m");
}

// K2 of the two estimates (support/cost_builders.h) negative: its printed
// section shows its amounts with the sign (its position -1,00 m at 67
// 361,47 zł a metre, -67 361,47 zł; its own VAT 8 % 5 388,92 and gross 72
// 750,39 negated), the flag says it is negative, and the totals over all
// and their words subtract it: 69 255,97 - 67 361,47 = 1 894,50, VAT
// 151,56, gross 2 046,06. K1's section stays as it is. Printing only the
// current estimate, K2, prints its signed totals.
TEST_F(CostVariables, ANegativeEstimatePrintsWithItsSignAndIsSubtractedInTheTotals) {
    seed_two_estimates();
    cost_data().estimates[1].sign = -1;
    koszt_przelicz();
    const std::pair<std::string, std::string> k2[] = {
        {"ko_position_quantity", "-1.00"},    {"ko_position_w_netto_1", "67361.47"},
        {"ko_position_w_netto", "-67361.47"}, {"ko_element_w_netto", "-67361.47"},
        {"ko_element_quantity", "1.00"},      {"ko_calc_w_netto", "-67361.47"},
        {"ko_calc_w_vat", "-5388.92"},        {"ko_calc_w_brutto", "-72750.39"},
        {"ko_calc_w_nettom", "-67361.47"},    {"ko_calc_is_negative|'-'|'+'", "-"},
    };
    for (const auto& [name, want] : k2) EXPECT_EQ(value(name, 1, 0, 0), want) << name;
    EXPECT_EQ(value("ko_position_quantity", 0, 0, 0), "1.00");
    EXPECT_EQ(value("ko_calc_w_netto", 0), "69255.97");
    EXPECT_EQ(value("ko_calc_is_negative|'-'|'+'", 0), "+");
    EXPECT_EQ(value("ko_w_netto"), "1894.50");
    EXPECT_EQ(value("ko_w_vat"), "151.56");
    EXPECT_EQ(value("ko_w_brutto"), "2046.06");
    EXPECT_EQ(value("ko_w_brutto#"), "dwa tysiące czterdzieści sześć złotych sześć groszy"_cp);
    cost_data().print_OnlyActiveTab = true;
    cost_data().current_estimate = 1;
    EXPECT_EQ(value("ko_w_netto"), "-67361.47");
    EXPECT_EQ(value("ko_w_brutto#"),
              "minus siedemdziesiąt dwa tysiące siedemset pięćdziesiąt złotych trzydzieści dziewięć groszy"_cp);
}

// The labour line says what labour was priced at: the one rate while it is
// on and every labour resource has it (25,00), else the prices the
// positions' labour has (23,50 and 28,00, lowest and highest), or that
// there is none. The single rate of 0,00 of an estimate priced from the
// catalogue is not printed.
TEST_F(CostVariables, TheLabourLineSaysWhatLabourWasPricedAt) {
    seed();
    kosztorysy& c = cost_data();
    c.SingleJobRate = false;
    c.JobRate = 0;
    koszt_przelicz();
    // A's labour: 23,50 in P1 and P3.
    EXPECT_EQ(value("ko_calc_labour_rate", 0), "według cen w pozycjach, 23.50 zł/r-g"_cp);
    c.estimates[0].elements[1].positions[0].resources[0].price = 2800;
    EXPECT_EQ(value("ko_calc_labour_rate", 0), "według cen w pozycjach, 23.50 - 28.00 zł/r-g"_cp);
    c.SingleJobRate = true;
    c.JobRate = 2500;
    for (koszt_element& e : c.estimates[0].elements)
        for (koszt_pozycja& p : e.positions)
            for (koszt_material& r : p.resources)
                if (r.kind == 'r') r.price = 2500;
    koszt_przelicz();
    EXPECT_EQ(value("ko_calc_labour_rate", 0), "25.00 zł/r-g"_cp);
    // One labour price that is not the rate (changed by hand): the prices.
    c.estimates[0].elements[0].positions[0].resources[0].price = 2350;
    EXPECT_EQ(value("ko_calc_labour_rate", 0), "według cen w pozycjach, 23.50 - 25.00 zł/r-g"_cp);
    c.SingleJobRate = false;
    seed_two_estimates();
    koszt_przelicz();
    EXPECT_EQ(value("ko_calc_labour_rate", 0), "brak robocizny w pozycjach");
}

// Two profiles drawn: the summaries are rebuilt once, so the catalogue's
// usage counts each resource once (labour: 0.337 x 12.5 + 0.15 x 40 + 0.5).
TEST_F(CostVariables, TheDrawingRebuildsTheSummariesOnce) {
    default_drawing_settings(home.file("none.ini"));
    Form1->tb_bezmetryki->SetDown(true);
    model().profiles.clear();
    for (uint16_t id : {1, 2}) {
        const uint16_t p = add_profile("K" + std::to_string(id), id, {0, 10});
        for (wezel& w : model().profiles[p].nodes) {
            w.ter = w.ter_used = value_pair(100);
            w.dno = value_pair(98);
        }
    }
    seed();
    cost_data().rms_catalogue = {resource('r', 1, "Robotnik", 149, 2350)};
    koszt_przelicz();
    Form1->draw_make("in");
    EXPECT_NEAR(cost_data().rms_catalogue[0].quantity, 10.7125, 1e-12);
    ASSERT_EQ(cost_data().summary_r.size(), 1u);
    EXPECT_EQ(value("rms_material_quantity_r"), "10.7125");
    EXPECT_EQ(value("rms_material_description_m", 1), "Rura PVC");
    EXPECT_EQ(value("rms_material_unit_s"), "m-g");

    // With no estimate open the summaries are left as they are.
    cost_data().estimates.clear();
    Form1->draw_make("in");
    EXPECT_EQ(cost_data().summary_r.size(), 1u);
}
