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
