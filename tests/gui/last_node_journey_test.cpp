// The last node of a profile has no section after it, whatever made it the
// last, as the node table of the real window shows it: a profile split at
// a node by "Profil > Rozdziel...", and the second part reversed by
// "Profil > Odwróć kolejność danych".
#include <QAction>
#include <QtTest/QtTest>

#include <string>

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

}  // namespace last_node_journey_test
