// The last node of a profile has no section after it, whatever made it the
// last, as the node table of the real window shows it: a profile split at
// a node by "Profil > Rozdziel...", and the second part reversed by
// "Profil > Odwróć kolejność danych".
#include <QAction>
#include <QtTest/QtTest>

#include <string>

#include "forms/opcje.h"
#include "forms/rys1.h"
#include "gui/main_window_fixture.h"
#include "model/columns.h"
#include "model/state.h"

namespace last_node_journey_test {

class LastNodeJourney : public MainWindowTest {
protected:
    // "K": K1 .. K5 at 0, 30, 78.15, 120 and 150 m, each section falling
    // 2 %, every value kept as typed; shown.
    void make_profile() {
        model().profiles.clear();
        odcinek p;
        p.nazwa = "K";
        p.idp = 1;
        p.rysuj = true;
        p.stala = 3;
        p.pl2r_wart = true;
        const double chainages[] = {0, 30, 78.15, 120, 150};
        double invert = 100;
        for (int i = 0; i < 5; ++i) {
            wezel w;
            w.id = static_cast<uint16_t>(i + 1);
            czysty_wezel(w);
            w.wez = "K" + std::to_string(i + 1);
            w.odl = chainages[i];
            w.dlug = i < 4 ? chainages[i + 1] - chainages[i] : 0;
            w.spad = 2;
            w.ter = w.ter_used = value_pair(102);
            w.dno = value_pair(invert);
            w.fi = value_pair(200);
            invert -= w.dlug * 0.02;
            p.nodes.push_back(w);
        }
        model().profiles.push_back(p);
        Form1->rg_ManuallyValueDistance->SetItemIndex(0);
        Form1->tabs_odswiez(0);
        settle();
    }
    static std::string shown(column_kind k, int node) { return Form1->table_text(col(k), node + 2); }
    void choose(TAction* command) {
        QAction* item = menu_command(Form1->mi_Profile, command->Caption());
        ASSERT_NE(item, nullptr) << command->Name();
        item->trigger();
        settle();
    }
};

TEST_F(LastNodeJourney, ASplitAndAReversalLeaveTheNewLastNodeWithoutASection) {
    make_profile();
    // K3 holds the section to K4: 120 - 78.15 = 41.85 m at 2 %.
    EXPECT_EQ(shown(column_kind::dlug, 2), "41.85");
    EXPECT_EQ(shown(column_kind::spad, 2), "2.00");
    click_cell(Form1->sg1, col(column_kind::wez), 2 + 2);
    choose(Form1->a_ProfileSplit);
    ASSERT_EQ(model().profiles.size(), 2u);
    ASSERT_EQ(model().profiles[0].nodes.size(), 3u);
    // K1 .. K3: K2's section to K3 is still 78.15 - 30 = 48.15 m; K3 ends
    // the profile and shows no length and no slope.
    EXPECT_EQ(shown(column_kind::dlug, 1), "48.15");
    EXPECT_EQ(shown(column_kind::wez, 2), "K3");
    EXPECT_EQ(shown(column_kind::dlug, 2), "0.00");
    EXPECT_EQ(shown(column_kind::spad, 2), "");
    click_cell(Form1->sg1, col(column_kind::dlug), 2 + 2);  // the picture shows the length and the slope
    screenshot(window(*Form1), QStringLiteral("last_node_after_split"));

    // K3 .. K5 reversed: K5, K4, K3 at 0, 30 and 71.85; K3 ends it now.
    click_profile_tab(1);
    ASSERT_EQ(model().current_profile, 1);
    choose(Form1->a_ProfileChangeOrder);
    EXPECT_EQ(shown(column_kind::wez, 0), "K5");
    EXPECT_EQ(shown(column_kind::dlug, 0), "30.00");
    EXPECT_EQ(shown(column_kind::dlug, 1), "41.85");
    EXPECT_EQ(shown(column_kind::wez, 2), "K3");
    EXPECT_EQ(shown(column_kind::odl, 2), "71.85");
    EXPECT_EQ(shown(column_kind::dlug, 2), "0.00");
    EXPECT_EQ(shown(column_kind::spad, 2), "");
    click_cell(Form1->sg1, col(column_kind::dlug), 2 + 2);
    screenshot(window(*Form1), QStringLiteral("last_node_after_reversal"));
}

// The widths by "diameter increased by:" 0.50. A storm drain M4 -25 m- M5
// -20 m- M6 of PVC 315, grounds 212.00, 210.20, 209.30, pipe levels 208.36,
// 208.20, 208.05 (depths 3.64, 2.00, 1.25), M5's section typed 1.00 wide.
// Reversed twice through the Profile menu, M6 ends the profile as before,
// its width formed, 0.90 (1.25 m deep: the largest of 0.315 + 0.50 and
// 0.80, 0.815, rounded up). A section typed after it, 15 m to M7 at 209.00
// / 207.90 (1.10 deep), reaches 1.25 m: 0.815 -> 0.90, the width its pipe
// and depths give, not M5's 1.00 that a reversal had left at M6.
TEST_F(LastNodeJourney, ASectionAddedAfterAReversalTakesItsOwnWidth) {
    topcje->cb_TrenchWidth->SetChecked(true);
    topcje->rg_AutoTrenchWidth->SetItemIndex(2);
    topcje->e_AutoAdd2Diameter->SetText("0.50");
    topcje->cb_AutoTrenchSlope->SetChecked(false);
    model().profiles.clear();
    odcinek p;
    p.nazwa = "storm";
    p.idp = 1;
    p.rysuj = true;
    p.stala = 0;
    p.pl2r_wart = true;
    p.networktype = 'k';
    const double chainages[] = {0, 25, 45}, grounds[] = {212.00, 210.20, 209.30}, levels[] = {208.36, 208.20, 208.05};
    for (int i = 0; i < 3; ++i) {
        wezel w;
        w.id = static_cast<uint16_t>(i + 1);
        czysty_wezel(w);
        w.wez = "M" + std::to_string(i + 4);
        w.odl = chainages[i];
        w.dlug = i < 2 ? chainages[i + 1] - chainages[i] : 0;
        w.ter = w.ter_used = value_pair(grounds[i]);
        w.dno = value_pair(levels[i]);
        w.fi = value_pair(315);
        w.mat = "PVC";
        p.nodes.push_back(w);
    }
    p.nodes[1].szer = value_pair(1.00);
    model().profiles.push_back(p);
    Form1->rg_ManuallyValueDistance->SetItemIndex(0);
    Form1->tabs_odswiez(0);
    settle();
    const auto& nodes = model().profiles[0].nodes;
    choose(Form1->a_ProfileChangeOrder);
    EXPECT_EQ(shown(column_kind::wez, 0), "M6");
    choose(Form1->a_ProfileChangeOrder);
    ASSERT_EQ(shown(column_kind::wez, 2), "M6");
    EXPECT_EQ(nodes[1].szer, value_pair(1.0));
    EXPECT_EQ(nodes[2].szer, value_pair(0.9));
    EXPECT_TRUE(nodes[2].szer_filled);

    type_cell(column_kind::dlug, 2, "15");
    click_cell(Form1->sg1, col(column_kind::ter), 2 + 2);
    key(table, Qt::Key_Down);
    settle();
    ASSERT_EQ(nodes.size(), 4u);
    type_cell(column_kind::ter, 3, "209.00");
    type_cell(column_kind::dno, 3, "207.90");
    EXPECT_EQ(shown(column_kind::odl, 3), "60.00");
    EXPECT_EQ(nodes[2].szer, value_pair(0.9)) << "M6-M7, 1.25 m deep, PVC 315";
    EXPECT_TRUE(nodes[2].szer_filled);
    screenshot(window(*Form1), QStringLiteral("last_node_width_after_reversals"));
}

}  // namespace last_node_journey_test
