// The sump list and the node chooser as a person meets them: the list
// filtered by a node name typed into its box, an item dragged to the top,
// an unconnected sump connected through "Podłącz do węzła" and the real
// chooser (its node line double-clicked with no click before it); Ctrl+L in
// the crossing editor linking a crossing to a node of another profile, the
// question answered Yes; "Wklej z..." copying a node. Each window is kept
// as a picture: the list with an unconnected item on yellow, the chooser in
// its three modes.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QToolButton>
#include <QtTest/QtTest>

#include <string>
#include <vector>

#include "forms/kolizje.h"
#include "forms/kopiuj.h"
#include "forms/rys1.h"
#include "forms/studzienki.h"
#include "gui/main_window_fixture.h"
#include "model/project.h"
#include "model/project_edit.h"
#include "model/records.h"
#include "model/state.h"
#include "model/sumps.h"
#include "model/terrain.h"
#include "platform/sysutils.h"
#include "widgets/aligrid.h"

namespace sump_list_journey_test {

// Each test first calls make_project; the helpers below read tSumps and tcopy, so they are used
// only inside once_shown handlers, while those windows are open.
class SumpListJourney : public MainWindowTest {
protected:
    // "P1" (id 1): W1..W3 every 20 m; "P2" (id 2): K1, K2. Sumps "A" at W1,
    // "B" at W2, "C" unconnected.
    void make_project() {
        // Profiles are cleared so the tests see exactly P1 and P2, and index 1 in the chooser's
        // drop-down is always P2.
        model().profiles.clear();
        const std::vector<std::vector<std::string>> names = {{"W1", "W2", "W3"}, {"K1", "K2"}};
        for (std::size_t p = 0; p < names.size(); ++p) {
            odcinek profile;
            profile.nazwa = "P" + std::to_string(p + 1);
            profile.idp = static_cast<uint16_t>(p + 1);
            profile.networktype = 'k';
            profile.rysuj = true;
            profile.stala = 3;
            for (std::size_t i = 0; i < names[p].size(); ++i) {
                wezel w;
                w.id = static_cast<uint16_t>(i + 1);
                czysty_wezel(w);
                w.wez = names[p][i];
                // Nodes are 20 m apart; the last node gets length 0 because no pipe leaves it.
                // Inverts fall 0.1 per node: 100.00, 99.90, 99.80 (K1 and K2 get 100.00 and
                // 99.90), under a terrain of 101.50.
                w.odl = 20.0 * static_cast<double>(i);
                w.dlug = i + 1 < names[p].size() ? 20 : 0;
                w.ter = w.ter_used = value_pair(101.5);
                w.dno = value_pair(100 - 0.1 * static_cast<double>(i));
                w.fi = value_pair(200);
                profile.nodes.push_back(w);
            }
            model().profiles.push_back(profile);
        }
        // W1 and W2 carry the sump mark to match A and B; K2 of P2 gets its mark only when C is
        // connected through the chooser.
        model().profiles[0].nodes[0].obiekt = "sump";
        model().profiles[0].nodes[1].obiekt = "sump";
        // All three sumps get diameter 1000. C gets no node_name, so it stays unconnected and no
        // node filter matches it.
        std::vector<mat_studzienka> sumps(3);
        const char* sump_names[] = {"A", "B", "C"};
        for (std::size_t i = 0; i < 3; ++i) {
            sumps[i].main.name = sump_names[i];
            sumps[i].diameter = 1000;
        }
        sumps[0].adds.node_name = "W1";
        sumps[1].adds.node_name = "W2";
        {
            project_edit edit;
            model().project.sumps.assign(edit, sumps);
        }
        Form1->tabs_odswiez(0);
        settle();
    }
    // Makes the open modal window the active one, with a settle on each side, so that keys and
    // clicks reach it and not the main window.
    static void activate_modal() {
        settle();
        if (QWidget* w = QApplication::activeModalWidget()) QApplication::setActiveWindow(w);
        settle();
    }
    // Sump names in project order; a drag in the list is checked through this, not through the
    // list's text.
    static std::vector<std::string> sump_names() {
        std::vector<std::string> out;
        for (const mat_studzienka& s : model().project.sumps) out.push_back(s.main.name);
        return out;
    }
    // Centre of a list line in viewport coordinates, which is where the mouse events below are
    // sent.
    QPoint line_at(TListBox* list, int line) {
        auto* l = widget_as<QListWidget>(list);
        return l->visualItemRect(l->item(line)).center();
    }
    // A profile chosen in the chooser's drop-down with the keyboard.
    void choose_profile(int index) {
        auto* combo = widget_as<QComboBox>(tcopy->lb_ProfileList);
        ASSERT_NE(combo, nullptr);
        combo->setFocus(Qt::OtherFocusReason);
        settle();
        // Only Down is pressed, so this needs the combo to start at or before index; a higher
        // start would loop zero times and fail the check below.
        while (combo->currentIndex() < index) {
            key(combo, Qt::Key_Down);
            settle();
        }
        // Checked through the form's own list, so a move Qt made but the form did not take would
        // fail here.
        ASSERT_EQ(tcopy->lb_ProfileList->ItemIndex(), index);
    }
};

TEST_F(SumpListJourney, TheListIsFilteredAnItemDraggedToTheTopAndASumpConnectedThroughTheChooser) {
    make_project();
    bool shown = false, chooser_shown = false;
    std::vector<std::string> filtered;
    int chooser_profiles = 0;
    bool check_hidden = false, distance_hidden = false;
    once_shown(*tSumps, [&] {
        activate_modal();
        shown = true;
        auto* list = widget_as<QListWidget>(tSumps->lb_sumps);
        ASSERT_NE(list, nullptr);
        // All three sumps are listed before filtering, C included although it has no node.
        ASSERT_EQ(list->count(), 3);
        screenshot(window(*tSumps), QStringLiteral("TtSumps"));

        // The node-name box: "W" typed keeps A and B.
        auto* box = widget_as<QLineEdit>(tSumps->e_SearchNodeName);
        ASSERT_NE(box, nullptr);
        box->setFocus(Qt::OtherFocusReason);
        // "W" matches node names W1 and W2, so A and B stay and C, with no node name, drops out.
        QTest::keyClicks(box, QStringLiteral("W"));
        settle();
        // item_sump maps a visible line to its index in project.sumps, so the names come from the
        // model, as the list shows them after filtering.
        for (int i = 0; i < tSumps->lb_sumps->Items().Count(); ++i)
            filtered.push_back(model().project.sumps[static_cast<std::size_t>(tSumps->item_sump(i))].main.name);
        // Backspace empties the box and brings all three lines back, so the drag below sees the
        // full list.
        key(box, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        settle();
        ASSERT_EQ(list->count(), 3);

        // "C" dragged onto "A".
        QWidget* view = list->viewport();
        const QPoint from = line_at(tSumps->lb_sumps, 2);
        const QPoint to = line_at(tSumps->lb_sumps, 0);
        // A first move of 10 pixels starts the drag before it reaches A's line. Dropping there
        // puts C first in the project too, giving C, A, B.
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        QTest::mouseMove(view, from - QPoint(0, 10));
        QTest::mouseMove(view, to);
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
        settle();
        ASSERT_EQ(sump_names(), (std::vector<std::string>{"C", "A", "B"}));

        // "C", now first, connected to K2 of P2 through the chooser.
        QTest::mouseClick(view, Qt::LeftButton, {}, line_at(tSumps->lb_sumps, 0));
        settle();
        // After the drag, C is sump 0, so selection index 0 now means C.
        ASSERT_EQ(tSumps->selected_sump(), 0);
        // The handler is registered before the connect button is pressed, because the chooser runs
        // modally inside that click.
        once_shown(*tcopy, [&] {
            activate_modal();
            chooser_shown = true;
            chooser_profiles = tcopy->lb_ProfileList->Items().Count();
            // In sump mode the chooser hides the new-node check and the distance field; the
            // crossing test expects the distance field to be visible.
            check_hidden = !widget(tcopy->cb_Copy2NewNode)->isVisible();
            distance_hidden = !widget(tcopy->e_DistanceToCrossing)->isVisible();
            choose_profile(1);
            screenshot(window(*tcopy), QStringLiteral("Ttcopy_sump"));
            // A double click on K2 with no click before it: K2 is taken.
            auto* nodes = widget_as<QListWidget>(tcopy->lb_NodeList);
            ASSERT_NE(nodes, nullptr);
            ASSERT_EQ(nodes->count(), 2);
            // The double click is the first event on the node list, so it must both select K2 and
            // accept it.
            QTest::mouseDClick(nodes->viewport(), Qt::LeftButton, {}, line_at(tcopy->lb_NodeList, 1));
            settle();
        });
        auto* connect = widget(tSumps->tb_ConnectToNode);
        QTest::mouseClick(connect, Qt::LeftButton, {}, connect->rect().center());
        settle();
        // Escape closes the sump list, which lets the a_Sumps call below return.
        key(list, Qt::Key_Escape);
    });
    Form1->a_Sumps->Execute();
    settle();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(chooser_shown);
    EXPECT_EQ(filtered, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(chooser_profiles, 2);
    EXPECT_TRUE(check_hidden);
    EXPECT_TRUE(distance_hidden);
    EXPECT_FALSE(window(*tSumps)->isVisible());
    const mat_studzienka& c = model().project.sumps[0];
    EXPECT_EQ(c.main.name, "C");
    EXPECT_EQ(c.adds.node_name, "K2");
    // The link names K2 by ids: profile 2 and node 2. Their indexes would both be 1.
    EXPECT_EQ(c.connections, "2|2" + std::string(1, link_end));
    EXPECT_EQ(model().profiles[1].nodes[1].obiekt, "sump");
}

TEST_F(SumpListJourney, CtrlLInTheCrossingEditorLinksACrossingToAnotherProfile) {
    make_project();
    kolizja k;
    // The record is cleared first, so every field not set here starts from its cleared value.
    Ttkolizje::czysty_wpis(k);
    k.medium = "gaz";
    // The crossing sits on W1 (node id 1), 5 m along.
    k.node_id = 1;
    k.distance = 5;
    k.ordinate = 99;
    k.diameter = 100;
    model().profiles[0].crossings = {k};
    przygotuj_linie_terenu(0, line_terrain);
    przygotuj_linie_terenu(1, line_terrain);
    bool shown = false, chooser_shown = false, distance_visible = false;
    QString question;
    once_shown(*tkolizje, [&] {
        activate_modal();
        shown = true;
        // Selects a cell of the crossing's row, so that Ctrl+L acts on that crossing.
        click_cell(tkolizje->sag, 1, 2);
        once_shown(*tcopy, [&] {
            activate_modal();
            chooser_shown = true;
            distance_visible = widget(tcopy->e_DistanceToCrossing)->isVisible();
            choose_profile(1);
            auto* nodes = widget_as<QListWidget>(tcopy->lb_NodeList);
            ASSERT_NE(nodes, nullptr);
            QTest::mouseClick(nodes->viewport(), Qt::LeftButton, {}, line_at(tcopy->lb_NodeList, 1));
            settle();
            auto* distance = widget_as<QLineEdit>(tcopy->e_DistanceToCrossing);
            distance->setFocus(Qt::OtherFocusReason);
            // The old text is selected so that the typed text replaces it; the minus sign is
            // refused, which leaves 2.5.
            distance->selectAll();
            QTest::keyClicks(distance, QStringLiteral("-2.5"));
            settle();
            screenshot(window(*tcopy), QStringLiteral("Ttcopy_crossing"));
            // Queued before OK is clicked, so it runs inside the question box's own loop. It keeps
            // the text, which must name "P2", and answers Yes.
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                ASSERT_NE(box, nullptr);
                question = box->text();
                QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
            });
            auto* ok = widget(tcopy->sb_OK);
            QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
            settle();
        });
        // Ctrl+L in the crossing grid is what opens the chooser in crossing mode.
        key(widget(tkolizje->sag), Qt::Key_L, Qt::ControlModifier);
        settle();
        // Closing the editor lets the a_Crossing call return with the link made.
        window(*tkolizje)->close();
        settle();
    });
    Form1->a_Crossing->Execute();
    settle();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(chooser_shown);
    EXPECT_TRUE(distance_visible);
    EXPECT_TRUE(question.contains(QStringLiteral("\"P2\""))) << question.toStdString();
    const kolizja& linked = model().profiles[0].crossings.at(0);
    EXPECT_EQ(linked.twin_profile_id, 2);
    EXPECT_EQ(linked.twin_node_id, 2);
    EXPECT_DOUBLE_EQ(linked.twin_distance, 2.5);  // the minus sign was refused
    ASSERT_EQ(model().profiles[1].crossings.size(), 1u);
    // Yes added a crossing to P2 that points back to P1, with medium " " and angle 0.
    const kolizja& mirror = model().profiles[1].crossings[0];
    EXPECT_EQ(mirror.medium, " ");
    EXPECT_EQ(mirror.twin_profile_id, 1);
    EXPECT_DOUBLE_EQ(mirror.angle, 0.0);
}

TEST_F(SumpListJourney, WklejZCopiesANodeOfAnotherProfileIntoTheCurrentOne) {
    make_project();
    model().profiles[1].nodes[1].kom = "koniec";
    // Row 3 is node index 1, so W2 of P1 is the node whose data gets replaced.
    click_cell(Form1->sg1, col(column_kind::kom), 3);
    bool shown = false;
    once_shown(*tcopy, [&] {
        activate_modal();
        shown = true;
        choose_profile(1);
        auto* nodes = widget_as<QListWidget>(tcopy->lb_NodeList);
        ASSERT_NE(nodes, nullptr);
        QTest::mouseClick(nodes->viewport(), Qt::LeftButton, {}, line_at(tcopy->lb_NodeList, 1));
        settle();
        screenshot(window(*tcopy), QStringLiteral("Ttcopy_copy"));
        // Return on the node list accepts K2 and closes the chooser.
        key(nodes, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        settle();
    });
    Form1->a_NodePasteFrom->Execute();
    settle();
    ASSERT_TRUE(shown);
    EXPECT_FALSE(window(*tcopy)->isVisible());
    // W2 now carries K2's name and comment. Its id, 2, is the same as before.
    EXPECT_EQ(model().profiles[0].nodes[1].kom, "koniec");
    EXPECT_EQ(model().profiles[0].nodes[1].wez, "K2");
    EXPECT_EQ(model().profiles[0].nodes[1].id, 2);
}

}  // namespace sump_list_journey_test
