// Menus and dialogs of the real main window as a person uses them: one
// click on a menu title opens its menu (also the menus whose opening sets
// their items' states, and after a dialog or another menu closed), what is
// typed in a dialog goes into the dialog, and after any dialog closes the
// keyboard is back where it was, so typing goes on in the table.
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QtTest>

#include <string>

#include "forms/opcje.h"
#include "forms/rys1.h"
#include "forms/wstaw_tab.h"
#include "gui/main_window_fixture.h"
#include "gui/qt_text.h"
#include "model/state.h"
#include "platform/menus.h"
#include "platform/stdctrls.h"

namespace {

class DialogFocusJourney : public MainWindowTest {
protected:
    QMenuBar* bar() { return window(*Form1)->menu_bar(); }
    // The bar's title of a main-menu item.
    QAction* title_of(const TMenuItem* item) {
        for (QAction* a : bar()->actions())
            if (a->text() == gui::qs(item->Caption())) return a;
        return nullptr;
    }
    // One click on the title; the menu that shows once the window settled.
    QMenu* click_title(const TMenuItem* item) {
        QAction* title = title_of(item);
        EXPECT_NE(title, nullptr) << item->Name();
        if (!title) return nullptr;
        QTest::mouseClick(bar(), Qt::LeftButton, {}, bar()->actionGeometry(title).center());
        settle();
        auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return open && open->isVisible() ? open : nullptr;
    }
    static QAction* item_action(QMenu* menu, const TAction* command) {
        for (QAction* a : menu->actions()) {
            const auto* item = reinterpret_cast<const TMenuItem*>(a->data().value<quintptr>());
            if (item && item->Action() == command) return a;
        }
        return nullptr;
    }
    // Where the keyboard's keys go now.
    static QWidget* keyboard() { return QApplication::focusWidget(); }
    void type_here(const std::string& text) {
        for (char c : text)
            key(keyboard(), static_cast<Qt::Key>(QChar::fromLatin1(c).toUpper().unicode()), Qt::NoModifier,
                QString(QChar::fromLatin1(c)));
    }
    bool keyboard_in_table() const {
        QWidget* k = QApplication::focusWidget();
        return k && (k == table || table->isAncestorOf(k));
    }
};

TEST_F(DialogFocusJourney, EveryMenuOpensAtTheFirstClickAndAgainAfterItClosed) {
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < Form1->MainMenu1->Items()->Count(); ++i) {
            const TMenuItem* item = Form1->MainMenu1->Items()->Items(i);
            if (!item->Visible() || !item->Enabled() || item->Count() == 0) continue;
            QMenu* open = click_title(item);
            EXPECT_NE(open, nullptr) << "round " << round << ": " << item->Name() << " did not stay open";
            if (!open) continue;
            EXPECT_FALSE(open->actions().isEmpty()) << item->Name();
            QTest::keyClick(open, Qt::Key_Escape);
            settle();
            if (QWidget* left = QApplication::activePopupWidget()) QTest::keyClick(left, Qt::Key_Escape);
            settle();
        }
}

TEST_F(DialogFocusJourney, TheRenameDialogTakesTheTypingAndTheTableHasTheKeyboardAgainAfterIt) {
    click_cell(Form1->sg1, col(column_kind::ter), 2);
    type("101.30");
    enter();
    ASSERT_TRUE(keyboard_in_table());
    const std::string terrain = Form1->sg1->Cells(col(column_kind::ter), 2);
    // Where the table's keys go: the cell after the one typed.
    const int cell_col = Form1->sg1->Col(), cell_row = Form1->sg1->Row();

    QMenu* profile = click_title(Form1->mi_Profile);
    ASSERT_NE(profile, nullptr);
    QAction* rename = item_action(profile, Form1->a_ProfileRename);
    ASSERT_NE(rename, nullptr);
    bool typed = false;
    QTimer::singleShot(0, [&] {
        settle();
        ASSERT_EQ(QApplication::activeModalWidget(), window(*twstaw_tab));
        // The name is selected in its field: typing replaces it.
        ASSERT_EQ(keyboard(), widget(twstaw_tab->e_tab_nazwa));
        type_here("glowny");
        key(keyboard(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        typed = true;
    });
    QTest::mouseClick(profile, Qt::LeftButton, {}, profile->actionGeometry(rename).center());
    settle();
    ASSERT_TRUE(typed);
    EXPECT_FALSE(window(*twstaw_tab)->isVisible());
    EXPECT_EQ(model().profiles.at(0).nazwa, "glowny");
    EXPECT_EQ(Form1->tab_profile->Tab(0).Text, "[+] glowny");
    EXPECT_EQ(Form1->sg1->Cells(col(column_kind::ter), 2), terrain);

    // The keyboard is back in the table, and one click opens a menu.
    EXPECT_TRUE(keyboard_in_table()) << (keyboard() ? keyboard()->metaObject()->className() : "nothing");
    EXPECT_EQ(Form1->ActiveControl(), Form1->sg1);
    QMenu* again = click_title(Form1->mi_Profile);
    ASSERT_NE(again, nullptr);
    QTest::keyClick(again, Qt::Key_Escape);
    settle();
    // Typing goes on in the table, in the cell it was in.
    EXPECT_EQ(Form1->sg1->Col(), cell_col);
    EXPECT_EQ(Form1->sg1->Row(), cell_row);
    type("99.80");
    enter();
    EXPECT_EQ(Form1->sg1->Cells(cell_col, cell_row), "99.80");
}

TEST_F(DialogFocusJourney, AfterTheSettingsDialogIsCancelledTheTableHasTheKeyboardAndAMenuOpensAtOnce) {
    click_cell(Form1->sg1, col(column_kind::ter), 2);
    ASSERT_TRUE(keyboard_in_table());
    bool shown = false;
    QTimer::singleShot(0, [&] {
        settle();
        shown = QApplication::activeModalWidget() == window(*topcje);
        QTest::mouseClick(widget_as<QPushButton>(topcje->b_Cancel), Qt::LeftButton);
    });
    QTest::mouseClick(widget(Form1->SpeedButton8), Qt::LeftButton);
    settle();
    ASSERT_TRUE(shown);
    EXPECT_FALSE(window(*topcje)->isVisible());
    EXPECT_TRUE(keyboard_in_table()) << (keyboard() ? keyboard()->metaObject()->className() : "nothing");
    EXPECT_EQ(Form1->ActiveControl(), Form1->sg1);
    QMenu* node = click_title(Form1->mi_Node);
    ASSERT_NE(node, nullptr);
    QTest::keyClick(node, Qt::Key_Escape);
    settle();
    type("99.5");
    enter();
    EXPECT_EQ(Form1->sg1->Cells(col(column_kind::ter), 2), "99.50");
}

}  // namespace
