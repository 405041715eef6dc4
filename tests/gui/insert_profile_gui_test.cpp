// "Wstaw profil" and "Zmień nazwę" chosen from the real "Profil" menu open
// the insert-profiles dialog as a real window: in insertion mode profiles
// of the open project are picked with the mouse and copied twice; in
// renaming mode the name typed replaces the selected one. An empty profile
// inserted is included in the drawing and starts as the first profile: its
// flow direction, entered values and pipe level shown in the side panel.
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTimer>
#include <QtTest/QtTest>

#include <string>
#include <vector>

#include "forms/rys1.h"
#include "forms/wstaw_tab.h"
#include "gui/gui_fixture.h"
#include "gui/qt_text.h"
#include "model/project.h"
#include "model/state.h"
#include "platform/input.h"
#include "platform/sysutils.h"

namespace insertprofile_gui_test {

// Every test starts from three drawn profiles "p1" to "p3", each of two nodes 10 m apart named
// after the profile ("p2-1", "p2-2"), with the first profile's tab shown.
class InsertProfileWindow : public GuiTest {
protected:
    void SetUp() override {
        prog->show_main_window();
        settle();
        decimal_separator = '.';
        // Only the three profiles built here may be in the project: names() and the expected lists
        // rely on it.
        model().profiles.clear();
        for (int i = 0; i < 3; ++i) {
            odcinek p;
            p.nazwa = "p" + std::to_string(i + 1);
            p.idp = static_cast<uint16_t>(i + 1);
            p.rysuj = true;
            for (int n = 0; n < 2; ++n) {
                wezel w;
                w.id = static_cast<uint16_t>(n + 1);
                // odl and wez are set after czysty_wezel, so whatever it gives them is replaced by
                // these values.
                czysty_wezel(w);
                w.odl = 10.0 * n;
                w.wez = p.nazwa + "-" + std::to_string(n + 1);
                p.nodes.push_back(w);
            }
            model().profiles.push_back(p);
        }
        // Tab 0 shown makes "p1" the current profile, which the insertion dialog has selected
        // already and after which it inserts.
        Form1->tabs_odswiez(0);
        settle();
    }
    // A command of the "Profil" menu, by its caption.
    QAction* profile_command(TAction* command) {
        QMenu* menu = nullptr;
        for (QAction* a : window(*Form1)->menu_bar()->actions())
            if (a->text() == gui::qs(Form1->mi_Profile->Caption())) menu = a->menu();
        if (!menu) return nullptr;
        // Emitted as when the menu opens, so items the menu builds or updates on opening are in
        // place before they are searched.
        emit menu->aboutToShow();
        for (QAction* a : menu->actions())
            if (a->text().startsWith(gui::qs(command->Caption()))) return a;
        return nullptr;
    }
    static std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const odcinek& p : model().profiles) out.push_back(p.nazwa);
        return out;
    }
};

TEST_F(InsertProfileWindow, ProfilesOfTheOpenProjectPickedWithTheMouseAreCopiedTwice) {
    bool shown = false;
    int height = 0;
    std::vector<std::string> listed;
    // trigger() does not return until the dialog closes, so the dialog is worked from a zero timer
    // that fires inside its modal loop; a failed ASSERT leaves only this lambda.
    QTimer::singleShot(0, [&] {
        settle();
        gui::FormWindow* dialog = window(*twstaw_tab);
        ASSERT_NE(dialog, nullptr);
        shown = dialog->isVisible();
        height = dialog->client()->height();
        // A click near the button's left edge, on its indicator, switches the dialog to inserting
        // from the open project.
        QTest::mouseClick(widget(twstaw_tab->rb_InsertFromCurrentFile), Qt::LeftButton, Qt::NoModifier, QPoint(5, 8));
        settle();
        auto* list = widget_as<QListWidget>(twstaw_tab->lb_odcinki);
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->count(); ++i) listed.push_back(gui::cp(list->item(i)->text()));
        // "p1" is selected already; Ctrl adds "p3".
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list->visualItemRect(list->item(2)).center());
        QWidget* count = widget(twstaw_tab->se_Quantity);
        QLineEdit* count_edit = count->findChild<QLineEdit*>();
        ASSERT_NE(count_edit, nullptr);
        // One step up makes two copies of each chosen profile.
        key(count_edit, Qt::Key_Up);
        settle();
        screenshot(dialog, QStringLiteral("Ttwstaw_tab_insert"));
        QTest::mouseClick(widget(twstaw_tab->sb_ok), Qt::LeftButton);
    });
    QAction* command = profile_command(Form1->a_ProfileNew);
    ASSERT_NE(command, nullptr);
    command->trigger();
    settle();

    EXPECT_TRUE(shown);
    // The dialog's client height shows which mode it opened in; rename_height is checked the same
    // way below.
    EXPECT_EQ(height, Ttwstaw_tab::insert_height);
    EXPECT_EQ(listed, (std::vector<std::string>{"p1", "p2", "p3"}));
    // "p1" and "p3", twice over, go after the current profile "p1": p1, then p1 p3 p1 p3, then the
    // old p2 and p3.
    EXPECT_EQ(names(), (std::vector<std::string>{"p1", "p1", "p3", "p1", "p3", "p2", "p3"}));
    // Index 3 holds the second copy of "p1", so copies carry their nodes.
    EXPECT_EQ(model().profiles[3].nodes[1].wez, "p1-2");
    // Tab 4 is the last profile inserted, the second copy of "p3".
    EXPECT_EQ(Form1->tab_profile->TabIndex(), 4);
    EXPECT_FALSE(window(*twstaw_tab)->isVisible());
}

TEST_F(InsertProfileWindow, TheNameTypedReplacesTheSelectedOneAndEnterRenames) {
    // With the second tab shown, the dialog offers "p2" as the name to replace.
    Form1->tabs_odswiez(1);
    settle();
    int height = 0;
    std::string offered;
    QTimer::singleShot(0, [&] {
        settle();
        gui::FormWindow* dialog = window(*twstaw_tab);
        ASSERT_NE(dialog, nullptr);
        height = dialog->client()->height();
        auto* edit = widget_as<QLineEdit>(twstaw_tab->e_tab_nazwa);
        ASSERT_NE(edit, nullptr);
        offered = gui::cp(edit->text());
        EXPECT_FALSE(widget(twstaw_tab->gb_InsertFromFile)->isVisible());
        for (const char c : std::string("K1 Nowy"))
            key(edit, static_cast<Qt::Key>(QChar::fromLatin1(c).toUpper().unicode()), Qt::NoModifier,
                QString(QChar::fromLatin1(c)));
        settle();
        screenshot(dialog, QStringLiteral("Ttwstaw_tab_rename"));
        // Return in the name box closes the dialog as OK would.
        key(edit, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    });
    QAction* command = profile_command(Form1->a_ProfileRename);
    ASSERT_NE(command, nullptr);
    command->trigger();
    settle();

    EXPECT_EQ(height, Ttwstaw_tab::rename_height);
    EXPECT_EQ(offered, "p2");
    EXPECT_EQ(names(), (std::vector<std::string>{"p1", "K1 Nowy", "p3"}));
    EXPECT_EQ(Form1->tab_profile->TabIndex(), 1);
    EXPECT_FALSE(window(*twstaw_tab)->isVisible());
}

TEST_F(InsertProfileWindow, AnEmptyProfileIsIncludedAndEntersWhatTheFirstProfileEnters) {
    // The first profile, a sewer, enters depths and chainages at the pipe's axis.
    user::choose(Form1->cb_NetworkType, 1);
    user::choose(Form1->rg_ManuallyValue, 1);
    user::choose(Form1->rg_ManuallyValueDistance, 1);
    user::choose(Form1->rg_PipeOrdinateMode, 1);
    // Counted before, so exactly one profile must be added.
    const int pages = static_cast<int>(model().profiles.size());
    QTimer::singleShot(0, [&] {
        settle();
        gui::FormWindow* dialog = window(*twstaw_tab);
        ASSERT_NE(dialog, nullptr);
        auto* edit = widget_as<QLineEdit>(twstaw_tab->e_tab_nazwa);
        ASSERT_NE(edit, nullptr);
        // Only a name is typed, so the profile inserted is an empty one named "K1".
        QTest::keyClicks(edit, QStringLiteral("K1"));
        settle();
        QTest::mouseClick(widget(twstaw_tab->sb_ok), Qt::LeftButton);
    });
    QAction* command = profile_command(Form1->a_ProfileNew);
    ASSERT_NE(command, nullptr);
    command->trigger();
    settle();

    ASSERT_EQ(static_cast<int>(model().profiles.size()), pages + 1);
    EXPECT_EQ(Form1->tab_profile->TabIndex(), 1);
    // The tab shows the name behind the "[+]" mark, as for a profile that is drawn.
    EXPECT_EQ(Form1->tab_profile->Tab(1).Text, "[+] K1");
    const odcinek& p = model().profiles[1];
    EXPECT_TRUE(p.rysuj);
    EXPECT_EQ(p.networktype, model().profiles[0].networktype);
    auto* left_to_right = widget_as<QRadioButton>(Form1->rb_FlowDirectionLR);
    ASSERT_NE(left_to_right, nullptr);
    EXPECT_TRUE(left_to_right->isChecked());
    EXPECT_EQ(Form1->cb_NetworkType->ItemIndex(), 1);
    EXPECT_EQ(Form1->rg_ManuallyValue->ItemIndex(), 1);
    EXPECT_EQ(Form1->rg_ManuallyValueDistance->ItemIndex(), 1);
    EXPECT_EQ(Form1->rg_PipeOrdinateMode->ItemIndex(), 1);
    screenshot(window(*Form1), QStringLiteral("inserted_profile_defaults"));
}

}  // namespace insertprofile_gui_test
