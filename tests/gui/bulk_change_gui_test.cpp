// A block of depths changed through the real main window: the cells
// selected with the mouse, the table's popup menu opened on the table, the
// new-value dialog driven with Qt's mouse and keys.
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>
#include <QtTest/QtTest>

#include <string>

#include "forms/new_value.h"
#include "forms/rys1.h"
#include "gui/main_window_fixture.h"
#include "gui/qt_text.h"
#include "model/project.h"
#include "model/state.h"
#include "platform/sysutils.h"

namespace bulk_gui_test {

// Fixture for one journey through the real main window: a block of depths selected with the mouse,
// changed through the table's popup menu and the new-value dialog, then checked in the model and
// in the table.
class BulkChangeWindow : public MainWindowTest {
protected:
    // A profile of four nodes 10 m apart, each 1.00 m deep, every value kept.
    static void make_profile() {
        // Every node gets the same values, so after the change only the selected rows differ and
        // the untouched fourth node is the reference.
        euro_rounding = true;
        model().profiles.clear();
        odcinek p;
        p.nazwa = "K1";
        p.idp = 1;
        p.networktype = 'k';
        p.rysuj = true;
        p.stala = 3;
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
        Form1->rg_ManuallyValue->SetItemIndex(3);
    }
    // Node n sits in grid row n + 2, so node 0 is row 2, as the selection checks below expect; the
    // point lies 4 pixels inside the cell's top-left corner so a click lands in that cell.
    QPoint cell_point(column_kind k, int node) const {
        const TRect r = Form1->sg1->CellRect(col(k), node + 2);
        return QPoint(r.Left + 4, r.Top + 4);
    }
};

TEST_F(BulkChangeWindow, ABlockOfDepthsIsChangedThroughThePopupMenuAndTheDialog) {
    make_profile();
    settle();
    // A plain click on node 0 and a Shift+click on node 2 select depth rows 2 to 4 of one column.
    QTest::mouseClick(table, Qt::LeftButton, Qt::NoModifier, cell_point(column_kind::zag, 0));
    QTest::mouseClick(table, Qt::LeftButton, Qt::ShiftModifier, cell_point(column_kind::zag, 2));
    settle();
    const TGridRect s = Form1->sg1->Selection();
    ASSERT_EQ(s.Left, col(column_kind::zag));
    ASSERT_EQ(s.Right, col(column_kind::zag));
    ASSERT_EQ(s.Top, 2);
    ASSERT_EQ(s.Bottom, 4);

    bool menu_seen = false, dialog_seen = false;
    QString typed;
    // Runs inside the dialog's own modal loop, so it must finish by clicking OK or the
    // context-menu call below never returns.
    auto drive_dialog = [&] {
        settle();
        gui::FormWindow* dialog = window(*tNewValue);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isVisible());
        dialog_seen = true;
        // "zmień o", then "0,5" typed over the top cell's text.
        auto radios = widget(tNewValue->rg_NewValue)->findChildren<QRadioButton*>();
        ASSERT_EQ(radios.size(), 3);
        QTest::mouseClick(radios[2], Qt::LeftButton, Qt::NoModifier, QPoint(5, 8));
        auto* edit = widget_as<QLineEdit>(tNewValue->e_NewValue);
        ASSERT_NE(edit, nullptr);
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        key(edit, Qt::Key_0, Qt::NoModifier, QStringLiteral("0"));
        // The comma is typed as a user would; the check further down expects the field to read
        // "0.5" all the same.
        key(edit, Qt::Key_Comma, Qt::NoModifier, QStringLiteral(","));
        key(edit, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
        settle();
        typed = edit->text();
        screenshot(dialog, QStringLiteral("TtNewValue"));
        QTest::mouseClick(widget(tNewValue->b_OK), Qt::LeftButton);
    };
    // Queued before the menu event is sent, so it fires from the event loop that runs while the
    // menu is showing, where the menu is the active popup.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* change = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == gui::qs(Form1->mi_ChangeValue->Caption())) change = a;
        ASSERT_NE(change, nullptr);
        menu_seen = true;
        // Queued before Return, because choosing the item opens the modal dialog and blocks until
        // that dialog closes; the queued call runs inside the dialog's loop.
        QTimer::singleShot(0, drive_dialog);
        menu->setActiveAction(change);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    const QPoint at = cell_point(column_kind::zag, 1);
    // The popup is opened on node 1's cell, inside the selected block, with a context-menu event
    // sent straight to the table.
    QContextMenuEvent ev(QContextMenuEvent::Mouse, at, table->mapToGlobal(at));
    QApplication::sendEvent(table, &ev);
    settle();

    EXPECT_TRUE(menu_seen);
    EXPECT_TRUE(dialog_seen);
    EXPECT_EQ(typed, QStringLiteral("0.5"));
    const auto& nodes = model().profiles[0].nodes;
    // Nodes 0 to 2 go from 1.00 to 1.00 + 0.5 = 1.5, compared with a tolerance because the value
    // is a double; node 3, outside the block, keeps 1.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(nodes[static_cast<std::size_t>(i)].zag.s1, 1.5, 1e-9) << i;
    EXPECT_EQ(nodes[3].zag, value_pair(1));
    // Row 3 is node 1, shown with two decimals.
    EXPECT_EQ(Form1->sg1->Cells(col(column_kind::zag), 3), "1.50");
    screenshot(window(*Form1), QStringLiteral("main_window_after_bulk_change"));
}

}  // namespace bulk_gui_test
