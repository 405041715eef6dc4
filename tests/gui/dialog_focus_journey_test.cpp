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
#include <QTreeWidget>
#include <QtTest/QtTest>

#include <string>
#include <vector>

#include "files/project_writer.h"
#include "files/settings.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "forms/wstaw_tab.h"
#include "gui/main_window_fixture.h"
#include "gui/qt_text.h"
#include "model/columns.h"
#include "model/state.h"
#include "platform/comctrls.h"
#include "platform/files.h"
#include "platform/menus.h"
#include "platform/stdctrls.h"
#include "widgets/aligrid.h"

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

// Enter in a cell of a dialog's grid starts and ends the cell's edit as in
// every grid of the program, and does not press the dialog's OK: "Plik >
// Konfiguracja", "Rysunek", the cell "Skala X" of "Profil" clicked, Enter,
// 500, Enter. The dialog stays open with 500 in the cell until OK, and no
// key reaches the node table.
class SettingsGridJourney : public DialogFocusJourney {
protected:
    static std::vector<std::string> node_table() {
        std::vector<std::string> cells;
        const TStringAlignGrid* g = Form1->sg1;
        for (int r = 0; r < g->RowCount(); ++r)
            for (int c = 0; c < g->ColCount(); ++c) cells.push_back(g->Cells(c, r));
        return cells;
    }
    // In the open dialog: the page "Rysunek" chosen in the tree (the node
    // of the dialog's first page, whatever the language calls it), the
    // cell clicked, Enter, 500, Enter; true when all of it was done.
    bool type_the_scale(const std::vector<std::string>& before) {
        const TTreeNode* drawing = nullptr;
        for (const auto& root : topcje->tv_Config->Items().roots())
            if (root->SelectedIndex == 0) drawing = root.get();
        auto* tree = widget_as<QTreeWidget>(topcje->tv_Config);
        if (!drawing || !tree) return false;
        const QList<QTreeWidgetItem*> found = tree->findItems(gui::qs(drawing->Text()), Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1);
        if (found.size() != 1) return false;
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found[0]).center());
        settle();
        EXPECT_EQ(topcje->PageControl1->ActivePage(), topcje->ts_Scale);
        TStringAlignGrid* scales = topcje->sag_DrawingProperties;
        click_cell(scales, 1, 1);
        EXPECT_EQ(keyboard(), widget(scales));
        if (keyboard() != widget(scales)) return false;
        key(keyboard(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        settle();
        // The first Enter opened the cell's editor, the dialog still open.
        EXPECT_TRUE(window(*topcje)->isVisible());
        EXPECT_TRUE(scales->EditorMode());
        if (!window(*topcje)->isVisible()) return false;
        type_here("500");
        key(keyboard(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        settle();
        EXPECT_TRUE(window(*topcje)->isVisible());
        EXPECT_EQ(scales->Cells(1, 1), "500");
        EXPECT_EQ(node_table(), before);
        return window(*topcje)->isVisible();
    }
};

TEST_F(SettingsGridJourney, EnterInASettingsGridCellEditsTheCellAndTheDialogStaysOpenUntilOk) {
    click_cell(Form1->sg1, col(column_kind::ter), 2);
    const std::vector<std::string> before = node_table();
    QMenu* file = click_title(Form1->mi_File);
    ASSERT_NE(file, nullptr);
    QAction* configuration = item_action(file, Form1->a_Configuration);
    ASSERT_NE(configuration, nullptr);
    bool shown = false, typed = false;
    QTimer::singleShot(0, [&] {
        settle();
        shown = QApplication::activeModalWidget() == window(*topcje);
        if (shown) typed = type_the_scale(before);
        // OK once all was typed; else the dialog is left without it.
        if (typed) QTest::mouseClick(widget_as<QPushButton>(topcje->b_OK), Qt::LeftButton);
        else if (window(*topcje)->isVisible()) topcje->SetModalResult(mrCancel);
    });
    QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(configuration).center());
    settle();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(typed);
    EXPECT_FALSE(window(*topcje)->isVisible());
    EXPECT_EQ(topcje->sag_DrawingProperties->Cells(1, 1), "500");
    EXPECT_EQ(node_table(), before);
}

// Cancel leaves the settings and the project as they were, whatever was
// typed on whichever page: "Plik > Konfiguracja", on "Rysunek" the profile's
// scales typed as 300 and 250, on "Użytkownik" the office's name, then
// Anuluj. The scales are still 200 and 100, the project unmodified without
// a step, and its save writes the bytes it wrote before.
TEST_F(SettingsGridJourney, CancelKeepsNothingOfWhatWasTypedOnAnyPage) {
    const std::string plan = home.file("plan.hlv");
    model().project_path = plan;
    ASSERT_TRUE(zapisz_projekt());
    const std::string saved = read_file(plan);
    const std::string settings_before = settings_image();
    TStringAlignGrid* scales = topcje->sag_DrawingProperties;
    ASSERT_EQ(scales->Cells(1, 1), "200");
    ASSERT_EQ(scales->Cells(1, 2), "100");
    const std::string office = topcje->sag_Company->Cells(1, 1);
    click_cell(Form1->sg1, col(column_kind::ter), 2);

    // The page of the tree node that shows `page`, chosen with a click.
    auto choose_page = [this](int page) {
        auto* tree = widget_as<QTreeWidget>(topcje->tv_Config);
        const TTreeNode* node = nullptr;
        for (const auto& root : topcje->tv_Config->Items().roots()) {
            if (root->SelectedIndex == page) node = root.get();
            for (int k = 0; k < root->Count(); ++k)
                if (root->Item(k)->SelectedIndex == page) node = root->Item(k);
        }
        ASSERT_NE(node, nullptr);
        const QList<QTreeWidgetItem*> found =
            tree->findItems(gui::qs(node->Text()), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.empty());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found[0]).center());
        settle();
    };
    // A cell of a grid clicked, Enter, the text, Enter.
    auto type_cell = [this](TStringAlignGrid* grid, int c, int r, const std::string& text) {
        click_cell(grid, c, r);
        key(keyboard(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        settle();
        type_here(text);
        key(keyboard(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        settle();
        EXPECT_EQ(grid->Cells(c, r), text);
    };
    QMenu* file = click_title(Form1->mi_File);
    ASSERT_NE(file, nullptr);
    QAction* configuration = item_action(file, Form1->a_Configuration);
    ASSERT_NE(configuration, nullptr);
    bool shown = false;
    QTimer::singleShot(0, [&] {
        settle();
        shown = QApplication::activeModalWidget() && QApplication::activeModalWidget() == window(*topcje);
        if (shown) {
            choose_page(0);
            EXPECT_EQ(topcje->PageControl1->ActivePage(), topcje->ts_Scale);
            type_cell(scales, 1, 1, "300");
            type_cell(scales, 1, 2, "250");
            choose_page(topcje->ts_Company->PageIndex());
            EXPECT_EQ(topcje->PageControl1->ActivePage(), topcje->ts_Company);
            type_cell(topcje->sag_Company, 1, 1, "BIURO");
            screenshot(window(*topcje), QStringLiteral("Ttopcje_typed_then_cancelled"));
        }
        if (window(*topcje)->isVisible()) QTest::mouseClick(widget_as<QPushButton>(topcje->b_Cancel), Qt::LeftButton);
    });
    QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(configuration).center());
    settle();
    ASSERT_TRUE(shown);
    EXPECT_FALSE(window(*topcje)->isVisible());
    EXPECT_EQ(scales->Cells(1, 1), "200");
    EXPECT_EQ(scales->Cells(1, 2), "100");
    EXPECT_EQ(topcje->sag_Company->Cells(1, 1), office);
    EXPECT_EQ(settings_image(), settings_before);
    EXPECT_FALSE(model().project_modified);
    EXPECT_TRUE(model().undo_list.empty());
    ASSERT_TRUE(zapisz_projekt());
    EXPECT_EQ(read_file(plan), saved);
}

}  // namespace
