// Hints as a person meets them in the real main window: the mouse over a
// control shows the short part of its hint ("short|long") as the tooltip
// and the long part in the status bar, a hint without "|" both ways; a
// highlighted menu item puts its hint in the status bar until the menu
// closes; a short note of the program keeps the bar until its time is up.
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolTip>
#include <QtTest/QtTest>

#include <string>

#include "forms/opcje.h"
#include "forms/rys1.h"
#include "gui/main_window_fixture.h"
#include "gui/qt_text.h"
#include "platform/comctrls.h"
#include "platform/input.h"
#include "platform/menus.h"
#include "platform/stdctrls.h"

namespace {

class HintsJourney : public MainWindowTest {
protected:
    static std::string status() { return Form1->StatusBar1->Panels(0)->Text(); }
    // The mouse moved onto the middle of the widget.
    static void move_onto(QWidget* w) {
        QTest::mouseMove(w, w->rect().center());
        settle();
    }
    // The tooltip Qt shows once the mouse rested on the widget.
    static QString tooltip_shown(QWidget* w) {
        const QPoint at = w->rect().center();
        QHelpEvent rest(QEvent::ToolTip, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &rest);
        settle();
        const QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
        QToolTip::hideText();
        return text;
    }
    // A place on the window where nothing has a hint: the tool bar's free end.
    QWidget* free_place() { return widget(Form1->ToolBar1); }
    void move_to_free_place() {
        QWidget* bar = free_place();
        QTest::mouseMove(bar, QPoint(bar->width() - 5, bar->height() / 2));
        settle();
    }
};

TEST_F(HintsJourney, TheShortPartIsTheTooltipAndTheLongPartTheStatusBarsForEveryKindOfControl) {
    // A language file may give any control such a hint.
    Form1->cb_CompareLevel->SetHint("Level|Tick to enter an own reference level");
    struct hint_case {
        const char* what;
        TControl* control;
        std::string tooltip, status;
    };
    const hint_case cases[] = {
        {"tool button of a command", Form1->SpeedButton9, "Statistics", "Statistics of the created profile"},
        {"tool button without a bar in its hint", Form1->SpeedButton10, "Edit the created file in a CAD application",
         "Edit the created file in a CAD application"},
        {"speed button", Form1->sb_LockTabShifting, "Press to lock the moving of the profile tabs",
         "Press to lock the moving of the profile tabs"},
        {"check box", Form1->cb_CompareLevel, "Level", "Tick to enter an own reference level"},
    };
    for (const hint_case& c : cases) {
        move_to_free_place();
        EXPECT_EQ(status(), "") << c.what;
        QWidget* w = widget(c.control);
        ASSERT_TRUE(w && w->isVisible()) << c.what;
        move_onto(w);
        EXPECT_EQ(gui::cp(tooltip_shown(w)), c.tooltip) << c.what;
        EXPECT_EQ(status(), c.status) << c.what;
    }
    move_to_free_place();
    EXPECT_EQ(status(), "");
    move_onto(widget(Form1->SpeedButton9));
    screenshot(window(*Form1), QStringLiteral("hints_status_bar_english"));
    // The same in Polish.
    user::choose(topcje->cb_Language, topcje->cb_Language->Items().IndexOf("polski"));
    settle();
    move_to_free_place();
    move_onto(widget(Form1->SpeedButton9));
    EXPECT_EQ(gui::cp(tooltip_shown(widget(Form1->SpeedButton9))), "Statystyki");
    EXPECT_EQ(status(), "Statystyka utworzonego profilu");
    screenshot(window(*Form1), QStringLiteral("hints_status_bar_polski"));
}

TEST_F(HintsJourney, AHighlightedMenuItemShowsItsHintInTheStatusBarUntilTheMenuCloses) {
    QMenuBar* bar = window(*Form1)->menu_bar();
    QAction* title = nullptr;
    for (QAction* a : bar->actions())
        if (a->text() == gui::qs(Form1->mi_Node->Caption())) title = a;
    ASSERT_NE(title, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
    settle();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* paste_from = nullptr;
    for (QAction* a : menu->actions()) {
        const auto* item = reinterpret_cast<const TMenuItem*>(a->data().value<quintptr>());
        if (item && item->Action() == Form1->a_NodePasteFrom) paste_from = a;
    }
    ASSERT_NE(paste_from, nullptr);
    QTest::mouseMove(menu, menu->actionGeometry(paste_from).center());
    settle();
    EXPECT_EQ(status(), "Paste the data of a chosen node");
    screenshot(window(*Form1), QStringLiteral("hints_menu_item"));
    QTest::keyClick(menu, Qt::Key_Escape);
    settle();
    EXPECT_EQ(status(), "");
}

TEST_F(HintsJourney, AShortNoteKeepsTheStatusBarUntilItsTimeIsUp) {
    Form1->show_hint("Zaktualizowano 2 profile");
    move_onto(widget(Form1->SpeedButton9));
    EXPECT_EQ(status(), "Zaktualizowano 2 profile");
    // The note's four seconds are over.
    user::timer(Form1->t_Hints);
    move_to_free_place();
    move_onto(widget(Form1->SpeedButton9));
    EXPECT_EQ(status(), "Statistics of the created profile");
}

}  // namespace
