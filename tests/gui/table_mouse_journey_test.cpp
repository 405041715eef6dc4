// The node table of the real main window under the mouse as people use
// grids, with Qt's mouse and key events: Shift+click and drags select
// blocks, a right click outside the selection acts on the cell clicked,
// "Zmień wartość" on one cell opens its dialog for that cell, the
// interpolation item says why it is disabled, and the settings' OK leaves
// the current cell where it was.
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QtTest/QtTest>

#include <functional>
#include <string>
#include <vector>

#include "forms/new_value.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "gui/main_window_fixture.h"
#include "gui/qt_text.h"
#include "halvoren_build_paths.h"
#include "model/columns.h"
#include "model/project.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/input.h"
#include "platform/sysutils.h"

namespace table_mouse_test {

// Each test rebuilds the current profile with make_profile, so no case depends on the project the
// fixture starts with. Node indices go through at(), press(), block() and right_click(), which add
// 2 to get the grid row. click_cell() and Row() take grid rows directly.
class TableMouse : public MainWindowTest {
protected:
    // .at() throws if current_profile is out of range, instead of reading past the profile list.
    static node_list& nodes() { return model().profiles.at(model().current_profile).nodes; }

    // A profile of `count` nodes 10 m apart, each 1.00 m deep, every value
    // kept as entered.
    void make_profile(int count) {
        // Clears every profile first, so the table shows exactly `count` nodes. For example, 8
        // gives S1..S8 at 0, 10, ..., 70 m.
        model().profiles.clear();
        odcinek p;
        p.nazwa = "K1";
        p.idp = 1;
        p.networktype = 'k';
        p.rysuj = true;
        p.stala = 3;
        for (int i = 0; i < count; ++i) {
            wezel w;
            w.id = static_cast<uint16_t>(i + 1);
            czysty_wezel(w);
            w.wez = "S" + std::to_string(i + 1);
            w.odl = 10.0 * i;
            // The last node has no section after it, so its length is 0, while the others carry
            // the 10 m to the next node.
            w.dlug = i + 1 < count ? 10 : 0;
            w.ter = w.ter_used = value_pair(101);
            w.dno = value_pair(100);
            w.zag = value_pair(1);
            w.fi = value_pair(200);
            p.nodes.push_back(w);
        }
        model().profiles.push_back(p);
        // Refreshes the tabs and the table from profile 0 before the radio group and settle(), so
        // the cells exist when the test measures them.
        Form1->tabs_odswiez(0);
        Form1->rg_ManuallyValue->SetItemIndex(3);
        settle();
    }
    // Node 0 sits on grid row 2. The point is 4 px inside the cell's top-left corner. A
    // scrolled-out cell fails the check, but a point is still returned.
    QPoint at(column_kind k, int node) const {
        const TRect r = Form1->sg1->CellRect(col(k), node + 2);
        EXPECT_GT(r.Width(), 0) << "the cell is not shown";
        return QPoint(r.Left + 4, r.Top + 4);
    }
    // The press goes to the line edit when it covers the cell, as a real mouse press would. Moves
    // and releases always go to the table.
    void press(column_kind k, int node, Qt::KeyboardModifiers held = Qt::NoModifier) {
        QTest::mousePress(widget_at(k, node), Qt::LeftButton, held, local(k, node));
        settle();
    }
    void drag_to(column_kind k, int node) {
        QTest::mouseMove(table, at(k, node));
        settle();
    }
    void release(column_kind k, int node) {
        QTest::mouseRelease(table, Qt::LeftButton, Qt::NoModifier, at(k, node));
        settle();
    }
    // The widget under a cell: the open line edit over its cell, else the table.
    QWidget* widget_at(column_kind k, int node) const {
        QLineEdit* e = editor();
        if (e && e->isVisible() && e->geometry().contains(at(k, node))) return e;
        return table;
    }
    // Maps the table point into the receiving widget. For the line edit, that makes it relative to
    // the editor's own corner.
    QPoint local(column_kind k, int node) const { return widget_at(k, node)->mapFrom(table, at(k, node)); }
    // A right click on a cell as Qt delivers it: the press, then the
    // context menu; `in_menu` runs while the popup menu shows, then the
    // menu closes (unless `in_menu` chose an item).
    void right_click(column_kind k, int node, const std::function<void(QMenu&)>& in_menu) {
        // The timer is queued before the press. It fires only once the event loop runs, which is
        // inside the popup menu's own loop. If no menu opened, the activePopupWidget check fails
        // and `shown` stays false.
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            shown = true;
            in_menu(*menu);
            if (menu->isVisible()) menu->close();
        });
        QWidget* w = widget_at(k, node);
        const QPoint p = local(k, node);
        // The press comes before the context-menu event, so the grid can move its current cell
        // before the menu is built. The first right-click test checks this inside the menu.
        QTest::mousePress(w, Qt::RightButton, Qt::NoModifier, p);
        QContextMenuEvent ev(QContextMenuEvent::Mouse, p, w->mapToGlobal(p));
        QApplication::sendEvent(w, &ev);
        settle();
        QTest::mouseRelease(w, Qt::RightButton, Qt::NoModifier, p);
        settle();
        EXPECT_TRUE(shown) << "the popup menu opened";
    }
    // Matches by the caption's text as given, including any '&'. Returns nullptr when no action
    // has that caption.
    static QAction* item(QMenu& menu, const TMenuItem* mi) {
        for (QAction* a : menu.actions())
            if (a->text() == gui::qs(mi->Caption())) return a;
        return nullptr;
    }
    // Converts node indices to grid rows (+2); columns go through col().
    static TGridRect block(column_kind left, int top, column_kind right, int bottom) {
        return TGridRect{col(left), top + 2, col(right), bottom + 2};
    }
    static void expect_selection(const TGridRect& want, const char* what) {
        const TGridRect s = Form1->sg1->Selection();
        EXPECT_EQ(s.Left, want.Left) << what;
        EXPECT_EQ(s.Top, want.Top) << what;
        EXPECT_EQ(s.Right, want.Right) << what;
        EXPECT_EQ(s.Bottom, want.Bottom) << what;
    }
    // The menu with its hint beside it, as one picture in the screenshot folder.
    static void save_with_tip(QMenu& menu, QLabel& tip, const QString& name) {
        const QRect m = menu.frameGeometry(), t = tip.frameGeometry();
        const QRect all = m.united(t);
        QPixmap picture(all.size());
        picture.fill(Qt::white);
        QPainter p(&picture);
        p.drawPixmap(m.topLeft() - all.topLeft(), menu.grab());
        p.drawPixmap(t.topLeft() - all.topLeft(), tip.grab());
        p.end();
        const QString dir = QStringLiteral(HALVOREN_SCREENSHOT_DIR);
        QDir().mkpath(dir);
        EXPECT_TRUE(picture.save(dir + u'/' + name + QStringLiteral(".png")));
    }
    // Sends Esc only while an editor shows, so it cancels any open edit and leaves the grid as it
    // was otherwise.
    void escape() {
        if (editor() && editor()->isVisible()) key(editor(), Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        settle();
    }
};

// The cases run in order on the same grid, each starting where the previous one and escape() left
// it. Values typed in earlier cases are checked only after the loop.
TEST_F(TableMouse, ShiftClicksAndDragsSelectBlocksInEveryOrderAndKeepWhatWasTyped) {
    make_profile(8);
    using K = column_kind;
    struct Case {
        const char* what;
        std::function<void()> steps;
        TGridRect selected;
        int current_node;  // the current row's node afterwards
    } cases[] = {
        {"a click, then Shift+click",
         [&] {
             // Grid row 3 is node 1 and row 5 is node 3, so the block spans nodes 1..3 and the
             // current row ends on node 3.
             click_cell(Form1->sg1, col(K::ter), 3);
             click_cell(Form1->sg1, col(K::zag), 5, Qt::ShiftModifier);
         },
         block(K::ter, 1, K::zag, 3), 3},
        {"Shift+click upwards",
         [&] {
             click_cell(Form1->sg1, col(K::dno), 6);
             click_cell(Form1->sg1, col(K::ter), 4, Qt::ShiftModifier);
         },
         block(K::ter, 2, K::dno, 4), 2},
        {"typing in a cell, then Shift+click",
         [&] {
             // The typed 101.7 lands in node 1's terrain. The Shift+click to row 6 (node 4) must
             // store it before selecting nodes 1..4.
             click_cell(Form1->sg1, col(K::ter), 3);
             type("101.7");
             click_cell(Form1->sg1, col(K::ter), 6, Qt::ShiftModifier);
         },
         block(K::ter, 1, K::ter, 4), 4},
        {"a plain drag",
         [&] {
             press(K::ter, 2);
             drag_to(K::ter, 4);
             drag_to(K::dno, 5);
             release(K::dno, 5);
         },
         block(K::ter, 2, K::dno, 5), 5},
        {"a plain drag right after typing in another cell",
         [&] {
             click_cell(Form1->sg1, col(K::zag), 7);
             type("1.35");
             press(K::ter, 0);
             drag_to(K::dno, 2);
             release(K::dno, 2);
         },
         block(K::ter, 0, K::dno, 2), 2},
        {"a Ctrl+drag from the cell being typed in",
         [&] {
             // Row 8 is node 6. The Ctrl+press hits the open editor over that cell, since
             // widget_at returns it there.
             click_cell(Form1->sg1, col(K::ter), 8);
             type("101.9");
             press(K::ter, 6, Qt::ControlModifier);
             drag_to(K::ter, 7);
             release(K::ter, 7);
         },
         block(K::ter, 6, K::ter, 7), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.steps();
        expect_selection(c.selected, c.what);
        // The current row follows the last cell reached, not the anchor.
        EXPECT_EQ(Form1->sg1->Row(), c.current_node + 2);
        EXPECT_FALSE(Form1->sg1->EditorMode()) << "selecting ends the edit";
        escape();
    }
    // Grid rows 3, 7 and 8 were typed in, so the values belong to nodes 1, 5 and 6.
    EXPECT_EQ(nodes()[1].ter, value_pair(101.7)) << "typed before the Shift+click";
    EXPECT_EQ(nodes()[5].zag, value_pair(1.35)) << "typed before the drag";
    EXPECT_EQ(nodes()[6].ter, value_pair(101.9)) << "typed before the Ctrl+drag";
    screenshot(window(*Form1), QStringLiteral("TForm1_block_dragged"));
}

// Grid row 10 is node 8. The right click on node 0 lies outside the current cell, so the selection
// must move to the clicked cell.
TEST_F(TableMouse, ARightClickActsOnTheCellClickedUnlessItIsInTheSelection) {
    make_profile(10);
    using K = column_kind;
    // The current cell far down, then a right click on the first row.
    click_cell(Form1->sg1, col(K::zag), 10);
    right_click(K::zag, 0, [&](QMenu& menu) {
        EXPECT_EQ(Form1->sg1->Row(), 2) << "the clicked cell is current before the menu shows";
        EXPECT_EQ(Form1->sg1->Col(), col(K::zag));
        QAction* change = item(menu, Form1->mi_ChangeValue);
        ASSERT_NE(change, nullptr);
        EXPECT_TRUE(change->isEnabled());
    });
    expect_selection(block(K::zag, 0, K::zag, 0), "a right click outside");

    // A block selected with the mouse stays under a right click inside it.
    press(K::zag, 1);
    drag_to(K::zag, 3);
    release(K::zag, 3);
    // Node 2 lies inside the dragged block of nodes 1..3, so the block must survive both while the
    // menu shows and after it closes.
    right_click(K::zag, 2, [&](QMenu&) { expect_selection(block(K::zag, 1, K::zag, 3), "inside"); });
    expect_selection(block(K::zag, 1, K::zag, 3), "a right click inside the block");

    // A right click while a cell is being typed in, elsewhere: the typed
    // value is stored and the clicked cell is current.
    click_cell(Form1->sg1, col(K::ter), 8);
    type("102.4");
    right_click(K::ter, 4, [&](QMenu&) {});
    EXPECT_EQ(nodes()[6].ter, value_pair(102.4));
    EXPECT_EQ(Form1->sg1->Row(), 6);
    EXPECT_FALSE(Form1->sg1->EditorMode());
}

// Only node 0 may change. The other nine nodes keep their 1.00 m depth, which proves the command
// did not use the far-away current cell.
TEST_F(TableMouse, ChangeValueOnOneCellOpensItsDialogForThatCell) {
    make_profile(10);
    using K = column_kind;
    // The current cell is on row 10; the right click on row 2 chooses the
    // command for the first node only.
    click_cell(Form1->sg1, col(K::zag), 10);
    bool dialog_seen = false;
    std::string offered;
    // Queued from inside the menu, this runs in the modal dialog's own loop once the chosen item
    // opens it.
    auto drive_dialog = [&] {
        settle();
        gui::FormWindow* dialog = window(*tNewValue);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isVisible());
        dialog_seen = true;
        auto* edit = widget_as<QLineEdit>(tNewValue->e_NewValue);
        ASSERT_NE(edit, nullptr);
        offered = gui::cp(edit->text());
        edit->setFocus(Qt::MouseFocusReason);
        // Selecting the offered text first makes the keys replace it rather than append.
        edit->selectAll();
        // Digits map to Qt::Key values through their character codes (Key_0..Key_9 equal
        // '0'..'9'); only '.' needs Key_Period.
        for (char c : std::string("1.25"))
            key(edit, c == '.' ? Qt::Key_Period : static_cast<Qt::Key>(c), Qt::NoModifier, QString(QChar(c)));
        settle();
        screenshot(dialog, QStringLiteral("TtNewValue_one_cell"));
        QTest::mouseClick(widget(tNewValue->b_OK), Qt::LeftButton);
    };
    right_click(K::zag, 0, [&](QMenu& menu) {
        QAction* change = item(menu, Form1->mi_ChangeValue);
        ASSERT_NE(change, nullptr);
        QTimer::singleShot(0, drive_dialog);
        // Return on the active action triggers it as a chosen item, so right_click does not close
        // the menu itself.
        menu.setActiveAction(change);
        QTest::keyClick(&menu, Qt::Key_Return);
    });
    settle();
    EXPECT_TRUE(dialog_seen);
    EXPECT_EQ(offered, "1.00") << "the dialog starts from the clicked cell";
    EXPECT_NEAR(nodes()[0].zag.s1, 1.25, 1e-9);
    for (int i = 1; i < 10; ++i) EXPECT_EQ(nodes()[static_cast<std::size_t>(i)].zag, value_pair(1)) << i;
    EXPECT_FALSE(Form1->sg1->EditorMode()) << "no editor opens instead";
}

// Each language gets the same two checks: a single cell disables the item, and a block of nodes
// enables it.
TEST_F(TableMouse, TheInterpolationItemShowsDisabledWithItsReasonInBothLanguages) {
    make_profile(6);
    using K = column_kind;
    auto look = [&](const char* language, const std::string& reason) {
        // Grid row 3 is node 1, the same node the right click hits, so exactly one cell is
        // selected.
        click_cell(Form1->sg1, col(K::ter), 3);
        right_click(K::ter, 1, [&](QMenu& menu) {
            QAction* interpolate = item(menu, Form1->mi_InterpolationBetweenNodes);
            ASSERT_NE(interpolate, nullptr) << language << ": shown for one cell";
            EXPECT_FALSE(interpolate->isEnabled()) << language;
            EXPECT_EQ(interpolate->toolTip(), gui::qs(reason)) << language;
            EXPECT_TRUE(menu.toolTipsVisible());
            // The hint shows over the disabled item (taken at once: the
            // next round of events may hide it again).
            const QPoint over = menu.actionGeometry(interpolate).center();
            // The help event is sent directly, so the tooltip appears at once. Its label is then
            // found among the top-level widgets by Qt's tooltip class name.
            QHelpEvent help(QEvent::ToolTip, over, menu.mapToGlobal(over));
            QApplication::sendEvent(&menu, &help);
            QLabel* tip = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->inherits("QTipLabel") && w->isVisible()) tip = qobject_cast<QLabel*>(w);
            ASSERT_NE(tip, nullptr) << language << ": the hint shows";
            EXPECT_EQ(tip->text(), gui::qs(reason)) << language;
            screenshot(&menu, QStringLiteral("pm_dane_interpolation_disabled_") + QString::fromLatin1(language));
            save_with_tip(menu, *tip, QStringLiteral("pm_dane_interpolation_hint_") + QString::fromLatin1(language));
        });
        // A block of nodes enables it, without the hint.
        press(K::ter, 1);
        drag_to(K::ter, 3);
        release(K::ter, 3);
        right_click(K::ter, 2, [&](QMenu& menu) {
            QAction* interpolate = item(menu, Form1->mi_InterpolationBetweenNodes);
            ASSERT_NE(interpolate, nullptr);
            EXPECT_TRUE(interpolate->isEnabled()) << language;
            // An action with no tooltip of its own reports its text without '&' as the tooltip, so
            // either form means no hint is set.
            EXPECT_TRUE(interpolate->toolTip().isEmpty() || interpolate->toolTip() == interpolate->text().remove(u'&'))
                << language;
        });
    };
    // The language chosen in the settings' list, key by key.
    auto choose_language = [&](const QString& name) {
        topcje->Show();
        settle();
        user::choose_page(topcje->PageControl1, topcje->ts_Other->PageIndex());
        settle();
        auto* combo = widget_as<QComboBox>(topcje->cb_Language);
        ASSERT_NE(combo, nullptr);
        combo->setFocus();
        const int wanted = combo->findText(name);
        ASSERT_GE(wanted, 0);
        // The project with its nodes is asked about its sheet titles and
        // table rows; they take the new language's texts.
        QTimer answer;
        // Checks every 5 ms while the combo moves and clicks Yes on any visible message box, so
        // the project's questions cannot block the key presses.
        QObject::connect(&answer, &QTimer::timeout, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box && box->isVisible()) box->button(QMessageBox::Yes)->click();
        });
        answer.start(5);
        // One key moves one entry, so the loop walks the list as a user would, in whichever
        // direction reaches `wanted`.
        while (combo->currentIndex() != wanted)
            QTest::keyClick(combo, combo->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
        settle();
        answer.stop();
        ASSERT_EQ(gui::qs(topcje->cb_Language->Text()), name);
        topcje->Hide();
        settle();
    };
    choose_language(QStringLiteral("polski"));
    look(
        "polski",
        "Zaznacz w kolumnie co najmniej dwa węzły: wartości pomiędzy pierwszym a ostatnim zostaną wyinterpolowane."_cp);
    choose_language(QStringLiteral("english"));
    look("english",
         "Select at least two nodes in the column: the values between the first and the last are interpolated.");
}

// Thirty nodes make the table scroll, so TopRow can show whether OK moves the view.
TEST_F(TableMouse, TheSettingsOKLeavesTheCurrentCellWhereItWasWithNoEditorOpen) {
    make_profile(30);
    using K = column_kind;
    struct Case {
        const char* what;
        int node;
        const char* typed;  // typed into the cell before the settings open ("": nothing)
        value_pair depth;   // the node's depth afterwards
    } cases[] = {
        {"a cell chosen", 24, "", value_pair(1)},
        {"a cell being typed in", 20, "1.7", value_pair(1.7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The node index plus 2 is the grid row of that node's depth cell.
        click_cell(Form1->sg1, col(K::zag), c.node + 2);
        // An empty `typed` skips typing. The second case leaves its editor open when the settings
        // window opens.
        if (*c.typed) type(c.typed);
        const int top = Form1->sg1->TopRow();
        bool shown = false;
        // Runs once the settings window is modal. It records whether topcje's window is visible
        // and clicks its OK, which ends that loop so the click below returns.
        QTimer::singleShot(0, [&] {
            settle();
            shown = window(*topcje)->isVisible();
            QTest::mouseClick(widget(topcje->b_OK), Qt::LeftButton);
        });
        QTest::mouseClick(widget(Form1->SpeedButton8), Qt::LeftButton);
        settle();
        ASSERT_TRUE(shown);
        EXPECT_EQ(Form1->sg1->Col(), col(K::zag));
        EXPECT_EQ(Form1->sg1->Row(), c.node + 2);
        EXPECT_EQ(Form1->sg1->TopRow(), top);
        expect_selection(block(K::zag, c.node, K::zag, c.node), c.what);
        EXPECT_FALSE(Form1->sg1->EditorMode());
        EXPECT_FALSE(editor() && editor()->isVisible()) << "no editor shows over another column";
        EXPECT_EQ(nodes()[static_cast<std::size_t>(c.node)].zag, c.depth);
        // The terrain still holds 101, so no typed text landed in another column.
        EXPECT_EQ(nodes()[static_cast<std::size_t>(c.node)].ter, value_pair(101)) << "nothing typed went elsewhere";
        if (!*c.typed) screenshot(window(*Form1), QStringLiteral("TForm1_after_settings_ok_current_cell"));
        // Typing goes on in that cell.
        type("1.5");
        key(key_target(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        settle();
        EXPECT_EQ(nodes()[static_cast<std::size_t>(c.node)].zag, value_pair(1.5));
        escape();
    }
}

}  // namespace table_mouse_test
