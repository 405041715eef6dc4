// A block of cells changed through the real main window and taken back with
// the keyboard: the block selected with the mouse, the table's popup menu
// opened with a right click, "Zmień wartość" ("zmień o" -1) or "Interpoluj
// pomiędzy węzłami", then Ctrl+Z and Ctrl+Y pressed as a keyboard sends
// them; the depths in the table are current after each.
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>
#include <QtTest/QtTest>

#include <functional>
#include <string>

#include "forms/new_value.h"
#include "forms/rys1.h"
#include "gui/main_window_fixture.h"
#include "gui/qt_text.h"
#include "model/project.h"
#include "model/state.h"
#include "platform/sysutils.h"

namespace block_undo_gui_test {

class BlockUndoWindow : public MainWindowTest {
protected:
    // Four nodes 10 m apart, terrain 101.00, pipes 100.00 (1.00 m deep),
    // the pipe levels kept (the depths computed from them).
    static void make_profile() {
        euro_rounding = true;
        model().profiles.clear();
        odcinek p;
        p.nazwa = "K1";
        p.idp = 1;
        p.networktype = 'k';
        p.rysuj = true;
        p.stala = 0;
        for (int i = 0; i < 4; ++i) {
            wezel w;
            w.id = static_cast<uint16_t>(i + 1);
            czysty_wezel(w);
            w.wez = "S" + std::to_string(i + 1);
            w.odl = 10.0 * i;
            w.dlug = i < 3 ? 10 : 0;
            w.ter = w.ter_used = value_pair(101);
            w.dno = value_pair(100);
            w.zag = value_pair(1);
            w.fi = value_pair(200);
            p.nodes.push_back(w);
        }
        model().profiles.push_back(p);
        Form1->tabs_odswiez(0);
    }
    static const std::string& cell(column_kind k, int node) { return Form1->sg1->Cells(col(k), node + 2); }
    QPoint cell_point(column_kind k, int node) const {
        const TRect r = Form1->sg1->CellRect(col(k), node + 2);
        return QPoint(r.Left + 4, r.Top + 4);
    }
    // Nodes first..last of a column selected with the mouse: a click on the
    // first, a Shift+click on the last.
    void select_block(column_kind k, int first, int last) {
        click_cell(Form1->sg1, col(k), first + 2);
        QTest::mouseClick(table, Qt::LeftButton, Qt::ShiftModifier, cell_point(k, last));
        settle();
        const TGridRect s = Form1->sg1->Selection();
        ASSERT_EQ(s.Left, col(k));
        ASSERT_EQ(s.Right, col(k));
        ASSERT_EQ(s.Top, first + 2);
        ASSERT_EQ(s.Bottom, last + 2);
    }
    // A right click on the node's cell opens the table's menu; the item with
    // the caption is chosen with the keyboard, and `then` runs once the
    // menu has closed (a dialog the item opens is showing then).
    bool choose_from_menu(column_kind k, int node, const std::string& caption, std::function<void()> then = {}) {
        return choose_from_context_menu(table, cell_point(k, node), caption, std::move(then));
    }
    // Ctrl pressed, then with it the key, as a keyboard sends them.
    void ctrl(Qt::Key k, const QString& text) {
        key(key_target(), Qt::Key_Control, Qt::ControlModifier);
        key(key_target(), k, Qt::ControlModifier, text);
        settle();
    }
};

TEST_F(BlockUndoWindow, AWrongChangeOfABlockIsTakenBackWithOneCtrlZ) {
    make_profile();
    settle();
    // An older edit: the last node's terrain typed.
    click_cell(Form1->sg1, col(column_kind::ter), 5);
    type("100.5");
    enter();
    ASSERT_EQ(model().profiles[0].nodes[3].ter, value_pair(100.5));

    select_block(column_kind::dno, 0, 2);
    bool dialog_seen = false;
    const bool chosen = choose_from_menu(column_kind::dno, 1, Form1->mi_ChangeValue->Caption(), [&] {
        settle();
        gui::FormWindow* dialog = window(*tNewValue);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isVisible());
        dialog_seen = true;
        // "zmień o", then "-1" typed over the top cell's text, OK clicked.
        auto radios = widget(tNewValue->rg_NewValue)->findChildren<QRadioButton*>();
        ASSERT_EQ(radios.size(), 3);
        QTest::mouseClick(radios[2], Qt::LeftButton, Qt::NoModifier, QPoint(5, 8));
        auto* edit = widget_as<QLineEdit>(tNewValue->e_NewValue);
        ASSERT_NE(edit, nullptr);
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        key(edit, Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"));
        key(edit, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
        settle();
        QTest::mouseClick(widget(tNewValue->b_OK), Qt::LeftButton);
    });
    ASSERT_TRUE(chosen);
    ASSERT_TRUE(dialog_seen);
    // The pipes a metre lower, the depths a metre more, at once.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cell(column_kind::dno, i), "99.00") << i;
        EXPECT_EQ(cell(column_kind::zag, i), "2.00") << i;
    }
    EXPECT_EQ(cell(column_kind::dno, 3), "100.00");
    screenshot(window(*Form1), QStringLiteral("main_window_block_changed"));

    ctrl(Qt::Key_Z, QStringLiteral("\x1a"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(model().profiles[0].nodes[static_cast<std::size_t>(i)].dno, value_pair(100)) << i;
        EXPECT_EQ(cell(column_kind::dno, i), "100.00") << i;
        EXPECT_EQ(cell(column_kind::zag, i), "1.00") << i;
    }
    EXPECT_EQ(cell(column_kind::ter, 3), "100.50") << "the older edit stays";
    screenshot(window(*Form1), QStringLiteral("main_window_block_change_undone"));

    ctrl(Qt::Key_Y, QStringLiteral("\x19"));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cell(column_kind::dno, i), "99.00") << i;
    ctrl(Qt::Key_Z, QStringLiteral("\x1a"));
    ctrl(Qt::Key_Z, QStringLiteral("\x1a"));
    EXPECT_EQ(cell(column_kind::ter, 3), "101.00") << "the older edit is the next step";
    EXPECT_EQ(cell(column_kind::dno, 0), "100.00");
}

TEST_F(BlockUndoWindow, AnInterpolationShowsCurrentDepthsAndIsTakenBackWithOneCtrlZ) {
    make_profile();
    // The terrain typed wrong at the middle nodes; 102.00 at the last.
    auto& nodes = model().profiles[0].nodes;
    nodes[1].ter = value_pair(105);
    nodes[2].ter = value_pair(105);
    nodes[3].ter = value_pair(102);
    Form1->tabs_odswiez(0);
    settle();
    ASSERT_EQ(cell(column_kind::zag, 1), "5.00");

    select_block(column_kind::ter, 0, 3);
    ASSERT_TRUE(choose_from_menu(column_kind::ter, 1, Form1->mi_InterpolationBetweenNodes->Caption()));
    // 101.00 to 102.00 over 30 m, the depths from them at once.
    EXPECT_EQ(cell(column_kind::ter, 1), "101.33");
    EXPECT_EQ(cell(column_kind::ter, 2), "101.67");
    EXPECT_EQ(cell(column_kind::zag, 1), "1.33");
    EXPECT_EQ(cell(column_kind::zag, 2), "1.67");
    screenshot(window(*Form1), QStringLiteral("main_window_interpolated"));

    ctrl(Qt::Key_Z, QStringLiteral("\x1a"));
    EXPECT_EQ(cell(column_kind::ter, 1), "105.00");
    EXPECT_EQ(cell(column_kind::ter, 2), "105.00");
    EXPECT_EQ(cell(column_kind::zag, 1), "5.00");
    EXPECT_EQ(cell(column_kind::zag, 2), "5.00");
    ctrl(Qt::Key_Y, QStringLiteral("\x19"));
    EXPECT_EQ(cell(column_kind::zag, 2), "1.67");
}

}  // namespace block_undo_gui_test
