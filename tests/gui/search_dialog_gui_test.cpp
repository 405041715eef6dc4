// Ctrl+F on the real main window opens the search as a real window: a name
// typed into its edit lists the nodes, the arrow keys typed there walk the
// results, Enter goes to the chosen node; Escape closes it without going.
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QtTest/QtTest>

#include <string>
#include <vector>

#include "forms/rys1.h"
#include "forms/search.h"
#include "gui/main_window_fixture.h"
#include "gui/qt_text.h"
#include "model/project.h"
#include "model/state.h"
#include "platform/sysutils.h"

namespace search_test {

// Two profiles whose node names share a prefix, so the typed "S1" matches nodes in both of them,
// in the order of the profiles.
class SearchWindow : public MainWindowTest {
protected:
    // "K1" with the nodes S1 .. S4, "W1" with S10 and S11; W1 shown.
    void make_project() {
        euro_rounding = true;
        model().profiles.clear();
        // Each profile is of type 'k'. Its nodes are numbered from 1 and lie 10 apart, so
        // "S1".."S4" stand at 0, 10, 20 and 30. czysty_wezel runs before the other fields are set,
        // so the values set after it are the ones that stand.
        const auto profile = [](const std::string& name, uint16_t id, std::vector<std::string> nodes) {
            odcinek p;
            p.nazwa = name;
            p.idp = id;
            p.networktype = 'k';
            p.rysuj = true;
            for (std::size_t i = 0; i < nodes.size(); ++i) {
                wezel w;
                w.id = static_cast<uint16_t>(i + 1);
                czysty_wezel(w);
                w.wez = nodes[i];
                w.odl = 10.0 * static_cast<double>(i);
                w.dlug = 10;
                w.ter = value_pair(100);
                p.nodes.push_back(w);
            }
            return p;
        };
        model().profiles = {profile("K1", 1, {"S1", "S2", "S3", "S4"}), profile("W1", 2, {"S10", "S11"})};
        // Index 1 is W1, so the search starts with the second profile current.
        Form1->tabs_odswiez(1);
        settle();
    }
    void press_ctrl_f() {
        // The key goes to the table together with 0x06, the control character of Ctrl+F, as its
        // text.
        key(table, Qt::Key_F, Qt::ControlModifier, QStringLiteral("\x06"));
        settle();
    }
};

TEST_F(SearchWindow, ANameTypedListsItsNodesAndEnterGoesToTheChosenOne) {
    make_project();
    ASSERT_EQ(model().current_profile, 1);
    const int name = col(column_kind::wez);
    std::vector<QString> shown;
    QString status;
    int selected_after_keys = -1;
    QColor selected_ground, other_ground;
    bool dialog_shown = false;
    // The work is queued before Ctrl+F so that it runs while the search window is open. What it
    // sees is kept in the locals above and checked after press_ctrl_f returns.
    QTimer::singleShot(0, [&] {
        settle();
        gui::FormWindow* dialog = window(*tSearch);
        ASSERT_NE(dialog, nullptr);
        dialog_shown = dialog->isVisible();
        auto* edit = widget_as<QLineEdit>(tSearch->e_Search);
        auto* list = widget_as<QListWidget>(tSearch->l_Results);
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(list, nullptr);
        edit->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(edit, QStringLiteral("S1"));
        settle();
        // Each result reads "profile|node=name - ". "S1" matches S1, S10 and S11 but none of
        // S2..S4, giving "0|0=S1", "1|0=S10" and "1|1=S11".
        for (int i = 0; i < list->count(); ++i) shown.push_back(list->item(i)->text());
        // Down twice in the edit: the third result.
        key(edit, Qt::Key_Down);
        // From the first result, two Downs land on index 2, "1|1=S11". The status bar then names
        // its profile, W1.
        key(edit, Qt::Key_Down);
        settle();
        selected_after_keys = tSearch->l_Results->ItemIndex();
        status = gui::qs(tSearch->sb->SimpleText());
        const QImage picture = list->viewport()->grab().toImage();
        const QRect chosen = list->visualItemRect(list->item(2));
        const QRect other = list->visualItemRect(list->item(0));
        // The colour is taken 3 pixels inside the right edge, clear of the text, so it compares
        // the selected row's ground (0,0,128) with the white of an unselected row.
        selected_ground = picture.pixelColor(chosen.right() - 3, chosen.center().y());
        other_ground = picture.pixelColor(other.right() - 3, other.center().y());
        screenshot(dialog, QStringLiteral("TtSearch"));
        // Enter goes to S11. Profile 1 stays current, and the table's cursor stands on row 3 in
        // the name column.
        key(edit, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        settle();
    });
    press_ctrl_f();

    EXPECT_TRUE(dialog_shown);
    EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("0|0=S1 - "), QStringLiteral("1|0=S10 - "),
                                           QStringLiteral("1|1=S11 - ")}));
    EXPECT_EQ(selected_after_keys, 2);
    EXPECT_EQ(status, QStringLiteral("W1"));
    EXPECT_EQ(selected_ground, QColor(0, 0, 128));
    EXPECT_EQ(other_ground, QColor(255, 255, 255));
    EXPECT_FALSE(window(*tSearch)->isVisible());
    EXPECT_EQ(model().current_profile, 1);
    EXPECT_EQ(Form1->tab_profile->TabIndex(), 1);
    EXPECT_EQ(Form1->sg1->Row(), 3);
    EXPECT_EQ(Form1->sg1->Col(), name);

    // Opened again: the text is kept; Up wraps to the last result, and
    // Escape closes without going anywhere.
    Form1->tabs_odswiez(0);
    settle();
    QString kept;
    int selected_after_up = -1;
    // Now K1 is current. The kept text gives the same three results, and Up from the start wraps
    // to index 2.
    QTimer::singleShot(0, [&] {
        settle();
        auto* edit = widget_as<QLineEdit>(tSearch->e_Search);
        ASSERT_NE(edit, nullptr);
        kept = edit->text();
        key(edit, Qt::Key_Up);
        settle();
        selected_after_up = tSearch->l_Results->ItemIndex();
        key(edit, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        settle();
    });
    press_ctrl_f();
    EXPECT_EQ(kept, QStringLiteral("S1"));
    EXPECT_EQ(selected_after_up, 2);
    EXPECT_FALSE(window(*tSearch)->isVisible());
    // Escape goes to no node, so the profile chosen by tabs_odswiez(0) is still current.
    EXPECT_EQ(model().current_profile, 0);
}

}  // namespace search_test
