// The length, slope and diameter typed on the last (or only) node belong to
// the section to the next node: they stay stored and shown, a cell left
// untouched does not empty them, and the node added next continues the
// section (its chainage, and its pipe ordinate by the slope where the pipe
// ordinates are entered).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "forms/opcje.h"
#include "forms/rys1.h"
#include "forms/skojarzone.h"
#include "forms/warnings.h"
#include "files/project_writer.h"
#include "model/columns.h"
#include "model/pairs.h"
#include "model/recalculation.h"
#include "model/state.h"
#include "platform/input.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/model_builders.h"
#include "support/profile_fixture.h"

namespace {

class LastNodeSection : public ProgramTest {
protected:
    LastNodeSection() {
        keep_entered_values();
        prog->show_main_window();
        Form1->rg_PipeOrdinateMode->SetItemIndex(0);
        model().profiles.clear();
        add_profile("p", 1, {0});
        model().profiles[0].rysuj = true;
        model().profiles[0].pl2r_wart = true;  // as the program makes a profile
        Form1->tabs_odswiez(0);
    }
    static node_list& nodes() { return model().profiles[model().current_profile].nodes; }
    static int col(column_kind k) { return model().position_of(k); }
    static const std::string& cell(column_kind k, int n) { return Form1->sg1->Cells(col(k), n + 2); }
    static void enter(column_kind k, int n, const std::string& text) {
        Form1->sg1->FocusCell(col(k), n + 2, true);
        user::focus(Form1->sg1);
        user::key(VK_F2);
        Form1->sg1->SetEditorText("");
        user::type(Form1->sg1, text);
        user::key(VK_RETURN);
        if (Form1->sg1->editing()) user::key(VK_ESCAPE);
    }
};

TEST_F(LastNodeSection, TheSectionTypedBeforeTheNextNodeExistsIsKeptShownAndCarriedOn) {
    struct Case {
        int distance;  // 0 lengths entered, 1 chainages entered
        int kept;      // 0 pipe ordinates, 2 slopes
    };
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{0, 2}, Case{1, 2}}) {
        SCOPED_TRACE("distance " + std::to_string(c.distance) + ", kept " + std::to_string(c.kept));
        nodes().resize(1);
        Form1->rg_ManuallyValueDistance->SetItemIndex(c.distance);
        Form1->rg_ManuallyValue->SetItemIndex(c.kept);
        Form1->tabs_odswiez(0);
        enter(column_kind::ter, 0, "102.5");
        enter(column_kind::dno, 0, "100");
        enter(column_kind::odl, 0, "40");
        // The engineer goes on along the row: the section to node 2.
        enter(column_kind::dlug, 0, "25");
        enter(column_kind::spad, 0, "2");
        enter(column_kind::fi, 0, "300");
        ASSERT_EQ(nodes().size(), 1u);
        EXPECT_DOUBLE_EQ(nodes()[0].dlug, 25);
        EXPECT_DOUBLE_EQ(nodes()[0].spad, 2);
        EXPECT_EQ(nodes()[0].fi, value_pair(300));
        EXPECT_EQ(cell(column_kind::dlug, 0), "25.00");
        EXPECT_EQ(cell(column_kind::spad, 0), "2.00");
        EXPECT_EQ(cell(column_kind::fi, 0), "300");

        // An editor opened on the cells and left without typing empties nothing.
        for (column_kind k : {column_kind::dlug, column_kind::spad, column_kind::fi}) {
            Form1->sg1->FocusCell(col(k), 2, true);
            user::focus(Form1->sg1);
            user::key(VK_F2);
            user::key(VK_RETURN);
            if (Form1->sg1->editing()) user::key(VK_ESCAPE);
        }
        EXPECT_DOUBLE_EQ(nodes()[0].dlug, 25);
        EXPECT_DOUBLE_EQ(nodes()[0].spad, 2);
        EXPECT_EQ(nodes()[0].fi, value_pair(300));

        // Down on the last row adds node 2, which continues the section.
        Form1->sg1->FocusCell(col(column_kind::ter), 2, true);
        user::focus(Form1->sg1);
        user::key(VK_DOWN);
        ASSERT_EQ(nodes().size(), 2u);
        EXPECT_DOUBLE_EQ(nodes()[1].odl, 65);
        EXPECT_DOUBLE_EQ(nodes()[0].dlug, 25);
        EXPECT_DOUBLE_EQ(nodes()[1].dno.s1, 99.5) << "the pipe falls by 2 % over 25 m";
        EXPECT_DOUBLE_EQ(nodes()[0].spad, 2);
        EXPECT_EQ(fi(0, 0, "s1"), 300) << "the section's diameter";
        EXPECT_EQ(cell(column_kind::odl, 1), "65.00");
        EXPECT_EQ(cell(column_kind::dno, 1), "99.50");
    }
}

TEST_F(LastNodeSection, AnEmptySectionOfTheLastNodeIsNoWarningAndAKeptOneIsNoneEither) {
    enter(column_kind::ter, 0, "102.5");
    enter(column_kind::dno, 0, "100");
    enter(column_kind::zag, 0, "2.5");
    enter(column_kind::odl, 0, "0");
    EXPECT_TRUE(tWarnings->err_lok()) << "no length, slope or diameter is asked of the last node";
    enter(column_kind::dlug, 0, "25");
    EXPECT_TRUE(tWarnings->err_lok());
}

// A node made the last by a split, a reversal or the deletion of the nodes
// after it has no section after it: no length, and so no slope in the
// table, the table's CSV and HTML files and the documents. K1 .. K5 at 0,
// 30, 78.15, 120 and 150 m, each section falling 2 %.
TEST_F(LastNodeSection, ANodeMadeTheLastHasNoSectionWhateverMadeItSo) {
    const double chainages[] = {0, 30, 78.15, 120, 150};
    model().profiles.clear();
    add_profile("K", 1, {0, 30, 78.15, 120, 150});
    odcinek& k = model().profiles[0];
    k.rysuj = true;
    k.pl2r_wart = true;
    k.stala = 3;  // every value kept as typed
    double invert = 100;
    for (std::size_t i = 0; i < 5; ++i) {
        wezel& w = k.nodes[i];
        w.wez = "K" + std::to_string(i + 1);
        w.dlug = i < 4 ? chainages[i + 1] - chainages[i] : 0;
        w.spad = 2;
        w.ter = w.ter_used = value_pair(102);
        w.dno = value_pair(invert);
        w.fi = value_pair(200);
        invert -= w.dlug * 0.02;
    }
    Form1->rg_ManuallyValueDistance->SetItemIndex(0);
    Form1->tabs_odswiez(0);

    // Split at K3: K1 .. K3 and K3 .. K5. K3 kept its section to K4, 120 -
    // 78.15 = 41.85 m, which is now the second profile's.
    Form1->sg1->SetRow(2 + 2);
    Form1->a_ProfileSplit->Execute();
    ASSERT_EQ(model().profiles.size(), 2u);
    ASSERT_EQ(nodes().size(), 3u);
    EXPECT_EQ(nodes()[2].dlug, 0);
    EXPECT_EQ(cell(column_kind::dlug, 2), "0.00");
    EXPECT_EQ(cell(column_kind::spad, 2), "");
    EXPECT_NEAR(model().profiles[1].nodes[0].dlug, 41.85, 1e-9);
    // The documents and the table's files show no slope where the table
    // shows none; K2's section keeps its 2 %.
    EXPECT_EQ(tskojarzone->wypelnij_linie("@_td_spadek", "txt", 0, 2, 0, 0), "");
    EXPECT_EQ(tskojarzone->wypelnij_linie("@_td_spadek", "txt", 0, 1, 0, 0), "2.00");
    const std::string csv = home.file("k.csv");
    Form1->sg1->save_to_csv_file(csv, ';');
    std::vector<std::string> rows;
    std::ifstream in(csv, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        rows.push_back(line);
    }
    ASSERT_GE(rows.size(), 5u);
    const auto field = [](const std::string& row, int position) {
        std::size_t from = 0;
        for (int i = 0; i < position; ++i) from = row.find(';', from) + 1;
        return row.substr(from, row.find(';', from) - from);
    };
    EXPECT_EQ(field(rows[4], col(column_kind::spad)), "");
    EXPECT_EQ(field(rows[4], col(column_kind::dlug)), "0.00");
    EXPECT_EQ(field(rows[3], col(column_kind::spad)), "2.00");

    // K3 .. K5 reversed: K3, the first, becomes the last and leaves the
    // section to K4 behind; K5 takes K4's, 150 - 120 = 30 m.
    Form1->tabs_odswiez(1);
    Form1->a_ProfileChangeOrder->Execute();
    ASSERT_EQ(nodes().size(), 3u);
    EXPECT_EQ(nodes()[2].wez, "K3");
    EXPECT_EQ(nodes()[2].dlug, 0);
    EXPECT_EQ(cell(column_kind::spad, 2), "");
    EXPECT_NEAR(nodes()[0].dlug, 30, 1e-9);

    // The last node deleted: K4 ends the profile, without its section.
    Form1->usun_wezel(1, 2, true, 2);
    ASSERT_EQ(nodes().size(), 2u);
    EXPECT_EQ(nodes()[1].wez, "K4");
    EXPECT_EQ(nodes()[1].dlug, 0);
    EXPECT_EQ(cell(column_kind::spad, 1), "");
}

// A node made the last carries no section's trench either: its width is
// formed as a new last node's, not kept from the section it had. A storm
// drain M4 -25 m- M5 -20 m- M6 of PVC 315, grounds 212.00, 210.20, 209.30,
// pipe levels 208.36, 208.20, 208.05 (depths 3.64, 2.00, 1.25), widths by
// "diameter increased by:" 0.50; M5's section typed 1.00. The automatic
// width is the largest of d + 0.50 = 0.815, d + EN 1610's 0.50 = 0.815 and
// the least width for the section's deeper end, rounded up to decimetres:
//   M4-M5, 3.64 m: 0.90 (1.75 to 4.00 m), 0.90;
//   M6, the last node, 1.25 m: 0.80, so 0.815 -> 0.90.
// Reversed twice (Profile > Reverse the data order), M6 is the last node
// again: the project is what it was. Then 15 m typed as M6's length, Down,
// and M7 at 209.00 / 207.90 (1.10 deep): the new section M6-M7 reaches
// 1.25 m, 0.80, and 0.815 -> 0.90, automatic; it kept M5's typed 1.00.
TEST_F(LastNodeSection, AReversedLastNodeTakesNoTypedWidthIntoTheSectionAddedAfterIt) {
    Ttopcje& o = *topcje;
    o.cb_TrenchWidth->SetChecked(true);
    o.rg_AutoTrenchWidth->SetItemIndex(2);
    o.e_AutoAdd2Diameter->SetText("0.50");
    o.cb_AutoTrenchSlope->SetChecked(false);
    model().profiles.clear();
    add_profile("storm", 1, {0, 25, 45});
    odcinek& k = model().profiles[0];
    k.rysuj = true;
    k.pl2r_wart = true;
    k.networktype = 'k';
    const double grounds[] = {212.00, 210.20, 209.30}, levels[] = {208.36, 208.20, 208.05};
    for (std::size_t i = 0; i < 3; ++i) {
        wezel& w = k.nodes[i];
        w.wez = "M" + std::to_string(i + 4);
        w.ter = w.ter_used = value_pair(grounds[i]);
        w.dno = value_pair(levels[i]);
        w.fi = value_pair(315);
        w.mat = "PVC";
        w.dlug = i == 0 ? 25 : i == 1 ? 20 : 0;
    }
    k.nodes[1].szer = value_pair(1.00);  // typed
    Form1->rg_ManuallyValueDistance->SetItemIndex(0);
    Form1->rg_ManuallyValue->SetItemIndex(0);
    Form1->tabs_odswiez(0);
    przelicz(0, true, all_columns);
    // The last node's hidden slope, which two reversals carry to the other
    // end and back.
    nodes()[2].spad = nodes()[1].spad;
    ASSERT_EQ(nodes()[0].szer, value_pair(0.9));
    ASSERT_EQ(nodes()[1].szer, value_pair(1.0));
    EXPECT_FALSE(nodes()[1].szer_filled);
    ASSERT_EQ(nodes()[2].szer, value_pair(0.9));
    EXPECT_TRUE(nodes()[2].szer_filled);
    std::string before;
    project_body(before);

    Form1->a_ProfileChangeOrder->Execute();
    Form1->a_ProfileChangeOrder->Execute();
    ASSERT_EQ(nodes()[2].wez, "M6");
    EXPECT_EQ(nodes()[2].szer, value_pair(0.9));
    EXPECT_TRUE(nodes()[2].szer_filled) << "the width nobody typed";
    EXPECT_EQ(nodes()[1].szer, value_pair(1.0)) << "M5's section keeps its typed width";
    std::string after;
    project_body(after);
    EXPECT_EQ(after, before);

    enter(column_kind::dlug, 2, "15");
    Form1->sg1->FocusCell(col(column_kind::ter), 2 + 2, true);
    user::focus(Form1->sg1);
    user::key(VK_DOWN);
    ASSERT_EQ(nodes().size(), 4u);
    enter(column_kind::ter, 3, "209.00");
    enter(column_kind::dno, 3, "207.90");
    EXPECT_NEAR(nodes()[3].odl, 60, 1e-9);
    EXPECT_EQ(nodes()[2].szer, value_pair(0.9)) << "M6-M7: 1.25 m deep, PVC 315";
    EXPECT_TRUE(nodes()[2].szer_filled);
}

// A water main in slope and length: H1 90.90 -36 m at 0.50 %- H2 -24 m at
// 0.60 %- H3, the last node keeping 2.00 % for a node appended after it (as
// the automatic fill's "other: 2.00" gives a new node). H2 = 90.90 - 0.005 x
// 36 = 90.72, H3 = 90.72 - 0.006 x 24 = 90.576. Reversed twice (Profile >
// Reverse the data order), the saved project is the one before, byte for
// byte. Then 10 m typed as H3's length and Down: H4 falls at the 2.00 % H3
// kept, 90.576 - 0.02 x 10 = 90.376, shown 90.38 (a second reversal had left
// H3 the 0.60 % of the last section: 90.576 - 0.06 = 90.516).
TEST_F(LastNodeSection, AProfileReversedTwiceIsTheSameProfileAndANodeAppendedFallsAsBefore) {
    model().profiles.clear();
    add_profile("W", 1, {0, 36, 60});
    odcinek& w = model().profiles[0];
    w.rysuj = true;
    w.pl2r_wart = true;
    w.networktype = 'w';
    const double grounds[] = {92.40, 92.30, 92.05}, slopes[] = {0.50, 0.60, 2.00}, lengths[] = {36, 24, 0};
    for (std::size_t i = 0; i < 3; ++i) {
        wezel& n = w.nodes[i];
        n.wez = "H" + std::to_string(i + 1);
        n.ter = n.ter_used = value_pair(grounds[i]);
        n.spad = slopes[i];
        n.dlug = lengths[i];
        n.fi = value_pair(160);
        n.mat = "PE";
    }
    w.nodes[0].dno = value_pair(90.90);
    w.stala = 2;  // the slopes typed
    Form1->rg_ManuallyValueDistance->SetItemIndex(0);
    Form1->tabs_odswiez(0);
    Form1->rg_ManuallyValue->SetItemIndex(2);
    przelicz(0, true, all_columns);
    ASSERT_EQ(cell(column_kind::dno, 2), "90.58");
    std::string before;
    project_body(before);

    Form1->a_ProfileChangeOrder->Execute();
    EXPECT_EQ(nodes()[0].wez, "H3");
    Form1->a_ProfileChangeOrder->Execute();
    ASSERT_EQ(nodes()[2].wez, "H3");
    std::string after;
    project_body(after);
    EXPECT_EQ(after, before);

    enter(column_kind::dlug, 2, "10");
    Form1->sg1->FocusCell(col(column_kind::ter), 2 + 2, true);
    user::focus(Form1->sg1);
    user::key(VK_DOWN);
    ASSERT_EQ(nodes().size(), 4u);
    EXPECT_NEAR(nodes()[3].odl, 70, 1e-9);
    EXPECT_NEAR(nodes()[3].dno.s1, 90.376, 1e-9);
    EXPECT_EQ(cell(column_kind::dno, 3), "90.38");
}

}  // namespace
