// The estimate calculation against a table of estimates computed by hand,
// position to element to estimate to total, in both rounding modes.
#include <gtest/gtest.h>

#include "costing/cost_fixture.h"
#include "costing/estimate_calc.h"
#include "forms/kosztorys.h"
#include "platform/sysutils.h"

namespace {

struct amounts {
    int64_t netto, vat, brutto;
};

void expect_amounts(const value_block& v, amounts want, const char* what) {
    EXPECT_EQ(v.netto, want.netto) << what;
    EXPECT_EQ(v.vat, want.vat) << what;
    EXPECT_EQ(v.brutto, want.brutto) << what;
}

class EstimateCalc : public CostTest {
protected:
    // One estimate of one element holding one position of one material
    // (price factor 1, no charges), calculated.
    static void one_material(double quantity, uint32_t price, double norm, int vat, double element_quantity) {
        kosztorysy& c = cost_data();
        c.params = cost_params{};
        c.params.vat = static_cast<uint8_t>(vat);
        c.CorM = 1;
        koszt_pozycja p = position("p", "AW", "", quantity);
        p.resources = {resource('m', 1, "m", 20, price, norm)};
        koszt_element e = element("e", element_quantity);
        e.positions = {p};
        kosztorys k;
        k.elements = {e};
        c.estimates = {k};
        koszt_przelicz();
    }
};

}  // namespace

// Worked by hand with the steps of the calculation (slots in hundredths
// of a hundredth, amounts in hundredths):
//   P1: labour 2350 x 0.337 = 791.95, equipment 14500 x 0.043 = 623.50,
//   material 1290 x 1.02 x 1.05 = 1381.59; kpR 65 % of 791.95 = 514.7675
//   -> 514.77; kpS 12.5 % of 623.50 = 77.9375 -> 77.94; zkpR 10 % of
//   514.77 = 51.477 -> 51.48; zR 10 % of 791.95 = 79.195 -> 79.20 (a half:
//   up in both modes, 7920 being even); zS 62.35; zM 5 % of 1381.59 =
//   69.0795 -> 69.08. Slots 3 to 5: 1437.40 + 1450.67 + 763.79 = 3651.86,
//   unit 3652, net 3652 x 12.5 = 45650, tax 10499.5 -> 10500, gross
//   56149.5 -> 56150 (both halves rise in both modes to an even number).
//   P2: 9999 x 1.05 = 10498.95; pomM 2.5 % = 262.47375 -> 262.47; zM 5 % =
//   524.9475 -> 524.95; unit 11286.37 -> 11286, net 33858, tax 7787.34,
//   gross 41645.34.
//   P3: labour 352.50, material 3175 x 1.01 x 1.05 = 3367.0875 -> 3367.09;
//   kpR 65 % of 352.50 = 229.125: 229.13 with halves away from zero,
//   229.12 with halves to even; unit 4175.23 or 4175.22 -> 4175, net
//   167000, tax 38410, gross 205410.
//   E1 (quantity 1): 45650 + 33858 = 79508, tax 18286.84, gross 97794.84.
//   E2 (quantity 2): 167000 x 2 = 334000, tax 76820, gross 410820.
//   A: 413508, tax 95106.84, gross 508614.84; slot 0: 9899 (791.95 x 12.5
//   = 9899.375) + 14100; slot 1: 17270 + 31497 + 134684; slot 3: E1 17968
//   + E2 25591; slot 4: 51993 + 141418; slot 5: 9547.
//   P4: 2350 + kpR 1527.50 + zR 235 + zkpR 152.75 = 4265.25 -> 4265, x 0.5
//   = 2132.5: 2133 or 2132; tax 490.59 or 490.36, gross 2623.59 or 2622.36.
//   Total: 415641 or 415640; slot 5 = net - slot 3 (43559 + 2133) - slot 4.
TEST_F(EstimateCalc, TheTableComputedByHand) {
    struct row {
        bool euro;
        amounts p4;
        amounts total;
        int64_t p3_slot6;  // hundredths of a hundredth
        int64_t total_slot5;
    };
    const row rows[] = {
        {true, {2133, 491, 2624}, {415641, 95597, 511238}, 22913, slot_of(176538)},
        {false, {2132, 490, 2622}, {415640, 95597, 511237}, 22912, slot_of(176537)},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.euro ? "euro_rounding on" : "euro_rounding off");
        euro_rounding = r.euro;
        seed();
        koszt_przelicz();

        const value_block& p1 = values(0, 0, 0);
        expect_amounts(p1, {45650, 10500, 56150}, "P1");
        EXPECT_EQ(p1.amounts[3] + p1.amounts[4] + p1.amounts[5], 365186);
        EXPECT_EQ(p1.amounts[0], 79195);
        EXPECT_EQ(p1.amounts[6], 51477);
        EXPECT_EQ(p1.amounts[9], 7920);
        EXPECT_EQ(p1.amounts[12], 5148);

        const value_block& p2 = values(0, 0, 1);
        expect_amounts(p2, {33858, 7787, 41645}, "P2");
        EXPECT_EQ(p2.amounts[16], 26247);

        const value_block& p3 = values(0, 1, 0);
        expect_amounts(p3, {167000, 38410, 205410}, "P3");
        EXPECT_EQ(p3.amounts[6], r.p3_slot6);

        expect_amounts(element_values(0, 0), {79508, 18287, 97795}, "E1");
        expect_amounts(element_values(0, 1), {334000, 76820, 410820}, "E2");

        const value_block& a = cost_data().estimates[0].totals;
        expect_amounts(a, {413508, 95107, 508615}, "A");
        const int64_t a_slots[] = {23999, 183451, 7794, 43559, 193411, 9547};
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(a.amounts[static_cast<std::size_t>(k)], slot_of(a_slots[k])) << "A slot " << k;

        expect_amounts(values(1, 0, 0), r.p4, "P4");
        expect_amounts(cost_data().estimates[1].totals, r.p4, "B");

        const value_block& g = cost_data().grand_total;
        expect_amounts(g, r.total, "total");
        EXPECT_EQ(g.amounts[5], r.total_slot5);
        // Element, estimate and total slots are whole hundredths.
        for (const int64_t s : g.amounts) EXPECT_EQ(s % 100, 0);
    }
}

TEST_F(EstimateCalc, AmericanRoundingChangesNothing) {
    seed();
    cost_data().AmericanRounding = true;
    koszt_przelicz();
    const value_block on = cost_data().grand_total;
    cost_data().AmericanRounding = false;
    koszt_przelicz();
    EXPECT_EQ(cost_data().grand_total, on);
}

// A fixed net value of 500.00 on P2 (quantity 3): modes 0 and 2 price it
// whatever the resources, at a unit price kept to the grosz, 500.00 / 3 =
// 166.666.. -> 166.67, so its net is 3 x 166.67 = 500.01 (tax 23 % 115.0023
// -> 115.00, gross 615.01; E1 45650 + 50001 = 95651, tax 21999.73 -> 22000,
// gross 117651), with the slots of the calculation before; mode 1 prices P2
// from its resources.
TEST_F(EstimateCalc, AFixedPriceCountsInModesZeroAndTwo) {
    for (const uint8_t mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        seed();
        koszt_przelicz();
        const value_block before = values(0, 0, 1);
        cost_data().estimates[0].elements[0].positions[1].values.wart_netto = 50000;
        cost_data().CalculationMode = mode;
        koszt_przelicz();
        const value_block& p2 = values(0, 0, 1);
        EXPECT_EQ(p2.wart_netto, 50000);
        if (mode == 1) {
            expect_amounts(p2, {33858, 7787, 41645}, "P2");
            continue;
        }
        expect_amounts(p2, {50001, 11500, 61501}, "P2");
        EXPECT_EQ(p2.amounts, before.amounts);
        expect_amounts(element_values(0, 0), {95651, 22000, 117651}, "E1");
    }
}

TEST_F(EstimateCalc, AResourceOfAnotherKindIsNeverPriced) {
    seed();
    koszt_pozycja& p = cost_data().estimates[1].elements[0].positions[0];
    p.resources = {resource('x', 9, "Inne", 20, 5000, 1), resource('\0', 10, "Bez rodzaju", 20, 700, 2)};
    koszt_przelicz();
    expect_amounts(values(1, 0, 0), {0, 0, 0}, "P4");
    EXPECT_EQ(values(1, 0, 0).amounts, (std::array<int64_t, 18>{}));
}

// A negative tax base rounds symmetrically: -0.5 of labour 2350 in the
// negative half of the table gives -2133 (euro) or -2132 (even).
TEST_F(EstimateCalc, NegativeAmountsRoundSymmetrically) {
    for (const bool euro : {true, false}) {
        euro_rounding = euro;
        seed();
        cost_data().estimates[1].elements[0].positions[0].ilosc = -0.5;
        koszt_przelicz();
        const int64_t net = euro ? -2133 : -2132;
        expect_amounts(values(1, 0, 0), {net, euro ? -491 : -490, euro ? -2624 : -2622}, "P4");
    }
}

// The combined table with B negative: "Roboty ziemne" of A and B merge,
// B's element subtracted as its positions are (79508 - 2133 - 854 = 76521,
// the sum of the three positions listed under it; tax 17599.83, gross
// 94120.83); the position "Wykop" of B subtracted from A's (12.5 - 0.5 =
// 12, 45650 - 2133 = 43517, tax 10008.91, gross 53525.91, slot 0
// 79195 - 235000); "Rura" and "Kanał" stay as they are; a position only in
// B comes in negated.
TEST_F(EstimateCalc, ANegativeEstimateInTheCombinedTable) {
    seed();
    kosztorys& b = cost_data().estimates[1];
    b.sign = -1;
    koszt_pozycja only_b = position("Zasypka", "KNR", "2-01", 2);
    only_b.resources = {resource('r', 1, "Robotnik", 149, 2350, 0.1)};
    b.elements[0].positions.push_back(only_b);
    koszt_przelicz();
    // Zasypka: 235 + 152.75 + 23.50 + 15.275 (a half: 15.28 in both modes) =
    // 426.53 -> 427, x 2 = 854.
    ASSERT_EQ(values(1, 0, 1).netto, 854);

    const auto& combined = cost_data().combined_elements;
    ASSERT_EQ(combined.size(), 2u);
    const koszt_element& earth = combined[0];
    EXPECT_EQ(earth.opis, "Roboty ziemne");
    EXPECT_EQ(earth.ilosc, 1.0);
    expect_amounts(earth.values, {76521, 17600, 94121}, "Roboty ziemne");
    ASSERT_EQ(earth.positions.size(), 3u);
    const koszt_pozycja& dig = earth.positions[0];
    EXPECT_EQ(dig.opis, "Wykop");
    EXPECT_DOUBLE_EQ(dig.ilosc, 12.0);
    expect_amounts(dig.values, {45650 - 2133, 10009, 53526}, "Wykop");
    EXPECT_EQ(dig.values.amounts[0], 79195 - 235000);
    EXPECT_EQ(earth.positions[1].opis, "Rura");
    EXPECT_EQ(earth.positions[1].values.netto, 33858);
    int64_t listed = 0;
    for (const koszt_pozycja& p : earth.positions) listed += p.values.netto;
    EXPECT_EQ(listed, earth.values.netto) << "the element's net is the sum of its positions'";
    const koszt_pozycja& fill = earth.positions[2];
    EXPECT_EQ(fill.opis, "Zasypka");
    EXPECT_DOUBLE_EQ(fill.ilosc, -2.0);
    EXPECT_EQ(fill.values.netto, -854);
    EXPECT_EQ(fill.values.amounts[0], -23500);
    ASSERT_EQ(fill.resources.size(), 1u);
    EXPECT_EQ(combined[1].opis, "Kanał"_cp);
    expect_amounts(combined[1].values, {334000, 76820, 410820}, "Kanal");
}

// Two estimates (support/cost_builders.h): K1 6925597 hundredths net, K2
// 6736147. K2 marked negative counts subtracted in the total of all:
// 6925597 - 6736147 = 189450 (1 894,50), VAT 8 % 15156 (151,56), gross
// 189450 + 15156 = 204606 (2 046,06), where adding it gave 136 617,44.
// Each estimate keeps its own amounts (K2: 5388,92 VAT, 6736147 x 0.08 =
// 538891.76). The command marks the estimate modified (its file keeps the
// sign) and the window's total line follows at once.
TEST_F(EstimateCalc, ANegativeEstimateIsSubtractedFromTheTotalOfAll) {
    polish_currency();
    seed_two_estimates();
    tKosztorys->przelicz();
    expect_amounts(cost_data().grand_total, {13661744, 1092940, 14754684}, "both positive");
    cost_data().current_estimate = 1;
    tKosztorys->a_NegativeValueCalcExecute(nullptr);
    EXPECT_EQ(cost_data().estimates[1].sign, -1);
    EXPECT_TRUE(cost_data().estimates[1].modified);
    EXPECT_FALSE(cost_data().estimates[0].modified);
    expect_amounts(cost_data().grand_total, {189450, 15156, 204606}, "K1 - K2");
    expect_amounts(cost_data().estimates[1].totals, {6736147, 538892, 7275039}, "K2's own");
    EXPECT_EQ(tKosztorys->l_SumAll->Caption(), "Wartość netto z narz.: 1 894,50 zł, brutto: 2 046,06 zł"_cp);
    // Marked again, it is positive and added again.
    tKosztorys->a_NegativeValueCalcExecute(nullptr);
    expect_amounts(cost_data().grand_total, {13661744, 1092940, 14754684}, "both positive again");
}

// A position is priced at its quantity to the hundredth, which the window,
// the editor and the printout show: 338,668484 m shows as 338,67, and at
// 66,20 zł a metre it is 338,67 x 66,20 = 22 419,954 -> 22 419,95 (not
// 338,668484 x 66,20 = 22 419,8536 -> 22 419,85, which no reader can
// check). An element quantity of 1,004 (shown 1,00) takes it once:
// 22 419,95, not 22 419,85 x 1,004 = 22 509,53.
TEST_F(EstimateCalc, APositionIsPricedAtTheQuantityItShows) {
    one_material(338.668484, 6620, 1, 8, 1.004);
    const kosztorysy& c = cost_data();
    EXPECT_EQ(values(0, 0, 0).netto, 2241995);
    EXPECT_EQ(element_values(0, 0).netto, 2241995);
    // Its resources' sums take the same quantity: 6620 x 338,67.
    EXPECT_EQ(element_values(0, 0).amounts[1], slot_of(2241995));
    EXPECT_DOUBLE_EQ(c.estimates[0].elements[0].positions[0].ilosc, 338.668484);  // the stored quantity stays
}

// P2 open in the position editor with quantity 6 and no own addition:
// material 10498.95, zM 524.95, unit 11023.90 -> 11024, net 66144, tax
// 15213.12, gross 81357.12, which the editor's buffer receives; E1 takes
// the buffer's quantity: 45650 + 66144 = 111794; P2's stored record and its
// catalogue stay out.
TEST_F(EstimateCalc, APositionOpenInTheEditorIsPricedFromItsBuffer) {
    seed();
    koszt_pozycja buffer = cost_data().estimates[0].elements[0].positions[1];
    buffer.ilosc = 6;
    buffer.pomM = 0;
    editor_overlay overlay{0, 1, &buffer};
    koszt_przelicz(&overlay);
    expect_amounts(values(0, 0, 1), {66144, 15213, 81357}, "P2");
    EXPECT_EQ(buffer.values.netto, 66144);
    EXPECT_EQ(buffer.values.brutto, 81357);
    EXPECT_EQ(values(0, 0, 1).amounts[16], 0);
    EXPECT_EQ(cost_data().estimates[0].elements[0].positions[1].ilosc, 3.0);
    expect_amounts(element_values(0, 0), {111794, 25713, 137507}, "E1");
    // 1381.59 x 12.5 = 17269.875 -> 17270; 10498.95 x 6 = 62993.7 -> 62994.
    EXPECT_EQ(element_values(0, 0).amounts[1], slot_of(17270 + 62994));
    EXPECT_EQ(cost_data().catalogs_used, "KNNR 4, KNR 2-01");

    // A fixed net price in the buffer keeps the buffer's amounts; 1.00 for
    // the buffer's 6 is 0.1666.. -> 0.17 a unit, 6 x 0.17 = 1.02.
    buffer.values.wart_netto = 100;
    buffer.values.netto = 7;
    cost_data().CalculationMode = 0;
    koszt_przelicz(&overlay);
    EXPECT_EQ(values(0, 0, 1).netto, 102);
    EXPECT_EQ(buffer.values.netto, 7);
}

// E2 open in the editor with quantity 3: its net is its own slots 3 to 5
// (25591 + 141418 = 167009) times 3 = 501027, tax 115236.21, gross
// 616263.21; A 79508 + 501027.
TEST_F(EstimateCalc, AnElementOpenInTheEditorTakesTheBuffersQuantity) {
    seed();
    koszt_pozycja buffer;
    buffer.ilosc = 3;
    editor_overlay overlay{1, -1, &buffer};
    koszt_przelicz(&overlay);
    expect_amounts(element_values(0, 1), {501027, 115236, 616263}, "E2");
    EXPECT_EQ(cost_data().estimates[0].totals.netto, 79508 + 501027);
    // Only the current estimate's items are open in the editor.
    cost_data().current_estimate = 1;
    koszt_przelicz(&overlay);
    expect_amounts(element_values(0, 1), {334000, 76820, 410820}, "E2");
}

TEST_F(EstimateCalc, TheCatalogueListKeepsEveryWholeItemOnce) {
    seed();
    auto& positions = cost_data().estimates[1].elements[0].positions;
    for (const char* nr : {"2-18", "2-1", "2-1", "2-18"}) positions.push_back(position("x", "AW", nr, 1));
    positions.push_back(position("x", "aw", "2-1", 1));
    koszt_przelicz();
    EXPECT_EQ(cost_data().catalogs_used, "AW 2-1, AW 2-18, KNNR 4, KNR 2-01, KNR 4-01");
}

// The total label in a fixed currency format: 4156.41 and 5112.38.
TEST_F(EstimateCalc, TheTotalLabel) {
    polish_currency();
    seed();
    tKosztorys->przelicz();
    EXPECT_EQ(tKosztorys->l_SumAll->Caption(), "Wartość netto z narz.: 4 156,41 zł, brutto: 5 112,38 zł"_cp);
    cost_data().estimates.clear();
    tKosztorys->przelicz();
    EXPECT_EQ(tKosztorys->l_SumAll->Caption(), "");
    EXPECT_TRUE(cost_data().combined_elements.empty());
    EXPECT_EQ(cost_data().grand_total, value_block{});
}

TEST_F(EstimateCalc, RoundingHelpers) {
    struct row {
        __int128 numerator;
        int64_t denominator;
        int64_t euro, even;
    };
    const row rows[] = {
        {5, 10, 1, 0},
        {15, 10, 2, 2},
        {25, 10, 3, 2},
        {-5, 10, -1, 0},
        {-25, 10, -3, -2},
        {24, 10, 2, 2},
        {26, 10, 3, 3},
        {-26, 10, -3, -3},
        {0, 7, 0, 0},
        // Beyond the 64-bit range the ends of it.
        {static_cast<__int128>(INT64_MAX) * 4, 1, INT64_MAX, INT64_MAX},
    };
    for (const row& r : rows) {
        euro_rounding = true;
        EXPECT_EQ(round_quotient(r.numerator, r.denominator), r.euro);
        euro_rounding = false;
        EXPECT_EQ(round_quotient(r.numerator, r.denominator), r.even);
    }
    // 22 % of 1 hundredth is nothing in both modes; fine(1500 x 1.1) is 1650.00.
    for (const bool euro : {true, false}) {
        euro_rounding = euro;
        EXPECT_EQ(tax_of(1, 22), 0);
        EXPECT_EQ(round_amount(1500.0L * 1.1 * 100), 165000);
    }
    EXPECT_EQ(add_amounts(INT64_MAX, 1), INT64_MAX);
    EXPECT_EQ(add_amounts(INT64_MIN, -1), INT64_MIN);
    EXPECT_EQ(round_amount(1e30L), 9000000000000000000);
}

// The example of a material with price 1000, norm 1.5, CorM 1, quantity 3
// and tax 23: slot 1 15.00, net 4500, tax 1035, gross 5535.
TEST_F(EstimateCalc, ASingleMaterial) {
    one_material(3, 1000, 1.5, 23, 1);
    kosztorysy& c = cost_data();
    EXPECT_EQ(values(0, 0, 0).amounts[1], slot_of(1500));
    expect_amounts(values(0, 0, 0), {4500, 1035, 5535}, "p");
    // Element quantity 2 doubles the net the element takes; the position stays.
    c.estimates[0].elements[0].ilosc = 2;
    koszt_przelicz();
    expect_amounts(values(0, 0, 0), {4500, 1035, 5535}, "p");
    EXPECT_EQ(element_values(0, 0).netto, 9000);
}
