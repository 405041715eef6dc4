/*
 * Checks how value pairs are read, picked, joined and rounded, then the node readers built on
 * them: diameters at nodes, column extremes with the node each was found at, object variables, and
 * copying a column to a node's scratch pair or text and back. All of this shares the global
 * decimal_separator and euro_rounding with ProgramTest's model() and ui() box log, so a test that
 * changes the separator sets it back.
 */
#include <gtest/gtest.h>

#include "model/pairs.h"
#include "model/state.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/model_builders.h"

namespace {

class Pairs : public ProgramTest {};

TEST_F(Pairs, SideOfAPairText) {
    // Each case runs under both separators: t swaps '.' for the one under test, so "2.5/2.1"
    // becomes "2,5/2,1".
    for (char sep : {'.', ','}) {
        decimal_separator = sep;
        auto t = [sep](const char* s) { return StringReplace(s, ".", std::string(1, sep), rfReplaceAll); };
        // A missing half reads 0, a text with no slash serves both sides ("3" gives 3 for s2), a
        // non-number in one half gives 0 even for the other side ("x/2"), and exponents are read.
        const struct {
            std::string text;
            const char* side;
            double want;
        } cases[] = {
            {t("2.5/2.1"), "min", 2.1}, {t("2.5/2.1"), "max", 2.5},
            {t("2.5/2.1"), "s1", 2.5},  {t("2.5/2.1"), "s2", 2.1},
            {t("/2.1"), "s1", 0},       {t("/2.1"), "s2", 2.1},
            {t("2.5/"), "s2", 0},       {"3", "s2", 3},
            {t("2/2"), "min", 2},       {"x/2", "s2", 0},
            {t("-1.5e1"), "s1", -15},
        };
        for (const auto& c : cases) EXPECT_DOUBLE_EQ(wyciag(c.text, c.side), c.want) << c.text << " " << c.side;
    }
    decimal_separator = '.';
    // No case above raised a box, "x/2" included; the plain non-number below raises one, with an
    // OK button.
    EXPECT_TRUE(ui().boxes.empty());
    EXPECT_EQ(wyciag("abc", "s1"), 0);
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text, "Niepoprawny format danych: \r\" abc \"");
    EXPECT_EQ(ui().boxes[0].buttons(), MB_OK);
}

TEST_F(Pairs, PairSidesDropsAndText) {
    EXPECT_EQ(wyciag2({1, 1}, "s2"), 1);
    EXPECT_EQ(wyciag2({1, 2}, "max"), 2);
    EXPECT_EQ(wyciag2({1, 2}, "min"), 1);
    EXPECT_EQ(wyciag2({3, 2}, "s2"), 2);
    value_pair out;
    // nwsta writes into the first half only while the halves differ; equal halves, 5 and 5, are
    // replaced whole, so 6 stays a single value.
    nwsta({5, 4.8}, out, 6);
    EXPECT_EQ(out, value_pair(6, 4.8));
    nwsta({5, 5}, out, 6);
    EXPECT_EQ(out, value_pair(6, 6));

    decimal_separator = '.';
    // Halves equal at the given decimals print as one number and others as a slash pair; no value
    // here ends in a half, so both rounding modes agree.
    for (bool euro : {true, false}) {
        euro_rounding = euro;
        EXPECT_EQ(zlacz(2, 1.0, 1.0 + 1e-10), "1.00");
        EXPECT_EQ(zlacz(2, 1.0, 1.1), "1.00/1.10");
        EXPECT_EQ(zlacz(0, 100.4, 100.4), "100");
    }
    decimal_separator = ',';
    EXPECT_EQ(zlacz(3, value_pair(2.5, 2.25)), "2,500/2,250");
    std::string r;
    model().display_decimals = 2;
    // zaokr reformats to display_decimals and pads a whole number ("5" to "5,00"); empty and
    // non-numeric text both give an empty result.
    zaokr("1,234/5", r);
    EXPECT_EQ(r, "1,23/5,00");
    zaokr("7", r);
    EXPECT_EQ(r, "7,00");
    zaokr("", r);
    EXPECT_EQ(r, "");
    zaokr("x", r);
    EXPECT_EQ(r, "");
}

// A node reads the pipe it begins; the last node and any index past it, such as 9, read the pipe
// that ends there, and -1 reads the first. "min" gives 0 here, and a profile with no nodes gives
// 0.
TEST_F(Pairs, DiameterAtANode) {
    const uint16_t p = add_profile("a", 1, {0, 10, 20});
    auto& n = model().profiles[p].nodes;
    n[0].fi = {100, 110};
    n[1].fi = {200, 210};
    n[2].fi = {300, 310};
    EXPECT_EQ(fi(p, 0, "s2"), 110);
    EXPECT_EQ(fi(p, 1, "s1"), 200);
    EXPECT_EQ(fi(p, 2, "s1"), 200);  // the last node: the pipe that ends there
    EXPECT_EQ(fi(p, 9, "s2"), 210);
    EXPECT_EQ(fi(p, -1, "s1"), 100);
    EXPECT_EQ(fi(p, 0, "min"), 0);
    const uint16_t one = add_profile("b", 2, {0});
    model().profiles[one].nodes[0].fi = {160, 160};
    EXPECT_EQ(fi(one, 0, "s1"), 160);
    EXPECT_EQ(fi(add_profile("c", 3), 0, "s1"), 0);
}

TEST_F(Pairs, ColumnExtremesAndTheirNodes) {
    const uint16_t p = add_profile("a", 1, {0, 10, 20, 30});
    auto& n = model().profiles[p].nodes;
    const double depths[] = {1.2, 2.5, 2.5, 1.0};
    const double lengths[] = {10, 12, 7, 99};  // the last length does not count
    const double slopes[] = {-0.5, 0.3, -0.8, 50};
    for (int i = 0; i < 4; ++i) {
        n[static_cast<std::size_t>(i)].zag = {depths[i], depths[i]};
        n[static_cast<std::size_t>(i)].dlug = lengths[i];
        n[static_cast<std::size_t>(i)].spad = slopes[i];
    }
    n[1].dno = {100.5, 100.2};
    // Slopes compare by size, so -0.8 is the maximum and 0.3 the minimum. The last node's length
    // and slope begin no section and are left out, but its depth counts: 1.0 at node 3. Each
    // search stores the node it found in the statistics.
    EXPECT_DOUBLE_EQ(max(column_kind::zag, p), 2.5);
    EXPECT_DOUBLE_EQ(model().profiles[p].statistics.depth_max_node, 1);  // the first of equal values
    EXPECT_DOUBLE_EQ(max(column_kind::dlug, p), 12);
    EXPECT_DOUBLE_EQ(max(column_kind::spad, p), 0.8);
    EXPECT_DOUBLE_EQ(model().profiles[p].statistics.slope_max_node, 2);
    EXPECT_DOUBLE_EQ(min(column_kind::zag, p), 1.0);
    EXPECT_DOUBLE_EQ(model().profiles[p].statistics.depth_min_node, 3);
    EXPECT_DOUBLE_EQ(min(column_kind::dlug, p), 7);
    EXPECT_DOUBLE_EQ(model().profiles[p].statistics.section_max_node, 2);  // shared with the maximum
    EXPECT_DOUBLE_EQ(min(column_kind::spad, p), 0.3);
    EXPECT_DOUBLE_EQ(min(column_kind::dno, p), 0);  // blank nodes have 0
    EXPECT_DOUBLE_EQ(max(column_kind::kom, p), -1e10);

    model().profiles[p].terrain_lines[0] = {teren{0, 0, {}, {101, 100.5}, {}, 1, "", 0},
                                            teren{0, 5, {}, {99, 99}, {}, 0, "x", 0}};
    EXPECT_DOUBLE_EQ(min(column_kind::ter, p), 99);
    EXPECT_DOUBLE_EQ(min(column_kind::terp, p), 0);  // an empty line

    const uint16_t one = add_profile("b", 2, {0});
    EXPECT_DOUBLE_EQ(min(column_kind::dlug, one), 0);
    EXPECT_DOUBLE_EQ(max(column_kind::dlug, one), -1e10);
}

TEST_F(Pairs, ObjectVariables) {
    decimal_separator = ',';
    const uint16_t p = add_profile("a", 1, {0, 10, 20});
    auto& n = model().profiles[p].nodes;
    n[0].fi = {160, 160};
    n[1].fi = {200, 110};
    n[1].dno = {100, 100};
    n[1].obiekt = "Rurociąg"_cp;  // lower-casing keeps the Polish letters as they are
    n[1].obiekt = "rurociąg"_cp;
    // With no var text a "rurociąg" answers from the node: item 0 is the second diameter half,
    // 110, and item 1 is 100 + 200/2000; with the fourth argument true, item 1 is empty.
    EXPECT_EQ(wyciag_var(0, p, 1, false, 1), "110,0000");
    EXPECT_EQ(wyciag_var(1, p, 1, false, 1), "100,1000");  // bottom + the larger of the two diameters / 2000
    EXPECT_EQ(wyciag_var(1, p, 1, true, 1), "");
    // Items split at '|'. Numbers come back in the current separator, other items as typed, and an
    // empty or absent item gives its default, here 0.
    n[1].var = "5|7.5|2x3|a;b|";
    EXPECT_EQ(wyciag_var(0, p, 1, false, 1), "5");
    EXPECT_EQ(wyciag_var(1, p, 1, false, 1), "7,5");        // normalised
    EXPECT_EQ(wyciag_var(-1, p, 1, false, 1), "100,1000");  // the default, never the node's own
    EXPECT_EQ(wyciag_var(2, p, 1, false, 1), "2x3");
    EXPECT_EQ(wyciag_var(3, p, 1, false, 1), "a;b");
    EXPECT_EQ(wyciag_var(4, p, 1, false, 1), "0");  // empty item: the default
    EXPECT_EQ(wyciag_var(9, p, 1, false, 1), "0");  // no such item
    n[1].var = "abc";
    EXPECT_EQ(wyciag_var(0, p, 1, false, 1), "abc");       // does not convert: unchanged
    EXPECT_EQ(wyciag_var(0, p, 1, false, 2), "110,0000");  // side 2 has no text

    // Defaults depend on the object type, matched whatever its case ("Rynna"), and may differ by
    // side: 100 on side 2, 0 on side 1.
    n[2].obiekt = "budynek";
    EXPECT_EQ(wyciag_var(2, p, 2, false, 1), "-1,5");
    EXPECT_EQ(wyciag_var(11, p, 2, false, 1), "90");
    n[2].obiekt = "Rynna";
    EXPECT_EQ(wyciag_var(0, p, 2, false, 2), "100");
    EXPECT_EQ(wyciag_var(0, p, 2, false, 1), "0");
    n[2].obiekt = "pion";
    EXPECT_EQ(wyciag_var(2, p, 2, false, 1), "0,50");
    n[2].obiekt = "rów"_cp;
    n[2].dno = {98.25, 98.25};
    EXPECT_EQ(wyciag_var(0, p, 2, false, 1), "97,75");
    EXPECT_EQ(wyciag_var(4, p, 2, false, 1), "111");
    n[2].obiekt = "nawiertka";
    n[2].var = "|||0,25";
    n[2].dno = {100, 100};
    EXPECT_EQ(wyciag_var(1, p, 2, false, 1), "100,3500");  // + variable 3 of side 1
    n[2].obiekt = "hydrant podz.";
    EXPECT_EQ(wyciag_var(0, p, 2, false, 1), "80");
    decimal_separator = '.';
}

// Lets a test switch copy2tempSimple and temp2copySimple between the node's temp pair and, when a
// text column is selected, its result string.
struct TextColumnView : model_view {
    bool text = false;
    bool text_column_selected() override { return text; }
};

TEST_F(Pairs, ColumnToScratchPairAndBack) {
    TextColumnView v;
    scoped_view use(v);
    const uint16_t p = add_profile("a", 1, {0, 10});
    auto& n = model().profiles[p].nodes;
    n[0].dno = {100, 99.5};
    n[0].dlug = 10;
    n[0].flow = 2.5;
    n[0].scale = 500;
    n[0].kom = "uwaga";

    EXPECT_TRUE(copy2tempSimple("dno", p));
    EXPECT_EQ(n[0].temp, value_pair(100, 99.5));
    n[0].temp = {101, 101};
    temp2copySimple("dno", p);
    EXPECT_EQ(n[0].dno, value_pair(101, 101));

    n[0].temp = {0, 7};
    copy2tempSimple("dlugosc", p);
    EXPECT_EQ(n[0].temp, value_pair(10, 7));  // reals go into the first half only

    copy2tempSimple("flow", p);  // the flow of the node's own segment
    EXPECT_EQ(n[0].temp.s1, 2.5);
    n[0].temp.s1 *= 2;
    temp2copySimple("flow", p);
    EXPECT_EQ(n[0].flow, 5);

    // Euro rounding takes 249.5 half away from zero, to 250.
    n[0].temp.s1 = 249.5;
    euro_rounding = true;
    temp2copySimple("scale", p);
    EXPECT_EQ(n[0].scale, 250);

    v.text = true;
    copy2tempSimple("kom", p);
    EXPECT_EQ(n[0].result, "uwaga");
    n[0].result = "nowa";
    temp2copySimple("kom", p);
    EXPECT_EQ(n[0].kom, "nowa");
    // An unknown column and a missing profile index both return true and leave the nodes alone.
    EXPECT_TRUE(copy2tempSimple("nothing", p));
    EXPECT_TRUE(copy2tempSimple("dno", 42));  // no such profile: nothing
}

}  // namespace
