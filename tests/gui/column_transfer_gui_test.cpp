// The table's popup menu opened by a right click on the real table: the
// terrain moved into line 1 through "Wymiana danych" and the real transfer
// window ("usuń" clicked, the target line double-clicked), and a column
// moved into the side panel and back.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest/QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "forms/cols.h"
#include "forms/rys1.h"
#include "gui/qt_text.h"
#include "main_window_fixture.h"
#include "model/columns.h"
#include "model/project.h"
#include "model/state.h"
#include "platform/cp1250.h"

namespace columns_test {

// Fixture that opens the table's and the side panel's popup menus by right clicks and drives the
// column-transfer window once it shows.
class ColumnTransferWindow : public MainWindowTest {
protected:
    // Three nodes: terrain N0 100.00, N1 101.00/100.50, N2 nothing; line 1
    // N0 99.00, N2 98.00.
    static void three_nodes() {
        model().profiles.clear();
        odcinek p;
        p.nazwa = "profil1";
        p.idp = 1;
        p.rysuj = true;
        p.stala = 3;
        for (int i = 0; i < 3; ++i) {
            wezel w;
            w.id = static_cast<uint16_t>(i + 1);
            czysty_wezel(w);
            w.odl = 10.0 * i;
            w.dlug = 10;
            p.nodes.push_back(w);
        }
        p.nodes[0].ter = value_pair(100);
        // Node 1's terrain holds two values, which the table shows as "101.00/100.50".
        p.nodes[1].ter = {101, 100.5};
        p.nodes[0].lin = value_pair(99);
        p.nodes[2].lin = value_pair(98);
        model().profiles.push_back(p);
        // The undo list starts empty, so a test can count exactly the steps one action adds.
        model().undo_list.clear();
        Form1->tabs_odswiez(0);
        settle();
    }
    static wezel& node(std::size_t i) { return model().profiles[0].nodes.at(i); }
    // Column titles are indexed by index_of of the kind, not by the column's place in the grid.
    static const std::string& title(column_kind k) {
        return model().column_titles[static_cast<std::size_t>(index_of(k))];
    }

    // A right click on the grid's cell; the menu that opens chooses the
    // item (as its caption reads once the menu opened), as a user does with
    // the keys.
    void popup_choose(TStringAlignGrid* grid, int c, int r, TMenuItem* item) {
        const TRect rc = grid->CellRect(c, r);
        QWidget* target = widget(grid);
        // For a scroll area the event goes to its viewport, where the cell rectangle's coordinates
        // apply.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(target)) target = area->viewport();
        bool found = false;
        std::string seen;
        // Queued before the event is sent, so it runs inside the menu's loop; each caption is
        // recorded, with hidden ones marked, for the failure message.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* a : menu->actions()) {
                seen += gui::cp(a->text()) + (a->isVisible() ? "; " : " (hidden); ");
                if (a->isVisible() && a->text() == gui::qs(item->Caption())) {
                    found = true;
                    menu->setActiveAction(a);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            }
            // With no matching item the menu is closed anyway, so sendEvent returns and the test
            // reports the failure instead of hanging.
            menu->close();
        });
        const QPoint at(rc.Left + 4, rc.Top + 4);
        QContextMenuEvent ev(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &ev);
        settle();
        EXPECT_TRUE(found) << item->Name() << " among " << seen;
    }
    // Runs `play` once the window of the form shows (looked for again after
    // the events that show it).
    std::function<void()> pending_;
    TForm* pending_form_ = nullptr;
    int attempts_ = 0;
    // Only one pending action is held; a second call before it runs replaces it.
    void when_shown(TForm& form, std::function<void()> play) {
        pending_ = std::move(play);
        pending_form_ = &form;
        attempts_ = 0;
        QTimer::singleShot(0, [this] { poll(); });
    }
    void poll() {
        gui::FormWindow* w = renderer().existing_window(*pending_form_);
        // Polls every 10 ms for at most 100 attempts; after that `play` runs even if the window
        // never showed, and its own checks then fail.
        if ((!w || !w->isVisible()) && ++attempts_ < 100) {
            QTimer::singleShot(10, [this] { poll(); });
            return;
        }
        settle();
        // Taking the action out before calling it means it runs once, and it may queue a new one
        // without losing it.
        std::function<void()> play = std::move(pending_);
        pending_ = nullptr;
        if (play) play();
    }
};

TEST_F(ColumnTransferWindow, TerrainMovedIntoLine1ThroughTheRealMenuAndWindow) {
    three_nodes();
    click_cell(Form1->sg1, col(column_kind::ter), 2);
    // The number of undo steps before the transfer, compared below with the count after it.
    const std::size_t steps = model().undo_list.size();
    bool shown = false;
    std::string source;
    when_shown(*tcols, [&] {
        gui::FormWindow* dialog = window(*tcols);
        ASSERT_NE(dialog, nullptr);
        shown = dialog->isVisible();
        source = tcols->st_ColFrom->Text();
        auto* list = widget_as<QListWidget>(tcols->lb_ColumnList);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 4);
        // "usuń" by the mouse.
        auto radios = widget(tcols->rg_SourceColData)->findChildren<QRadioButton*>();
        ASSERT_EQ(radios.size(), 3);
        QTest::mouseClick(radios[1], Qt::LeftButton, Qt::NoModifier, QPoint(5, 8));
        settle();
        EXPECT_EQ(tcols->rg_SourceColData->ItemIndex(), 1);
        // "Linia" selected, the window pictured, then its line double-clicked.
        const QRect line = list->visualItemRect(list->item(2));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, line.center());
        settle();
        EXPECT_EQ(tcols->lb_ColumnList->ItemIndex(), 2);
        screenshot(dialog, QStringLiteral("Ttcols"));
        // The double-click carries out the move and closes the window, which the check after the
        // menu call expects.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, line.center());
        settle();
    });
    popup_choose(Form1->sg1, col(column_kind::ter), 2, Form1->mi_ColExchange);
    settle();
    EXPECT_TRUE(shown);
    EXPECT_EQ(source, title(column_kind::ter));
    EXPECT_FALSE(window(*tcols) && window(*tcols)->isVisible());
    EXPECT_EQ(node(0).ter, value_pair(0));
    EXPECT_EQ(node(1).ter, value_pair(0));
    EXPECT_EQ(node(0).lin, value_pair(100));
    EXPECT_EQ(node(1).lin, (value_pair{101, 100.5}));
    // The whole move is one step.
    EXPECT_EQ(model().undo_list.size(), steps + 1);
    EXPECT_EQ(Form1->table_text(col(column_kind::lin), 3), "101.00/100.50");
    screenshot(window(*Form1), QStringLiteral("column_transfer_main_window"));
}

TEST_F(ColumnTransferWindow, AColumnGoesIntoTheSidePanelAndBackByTheRealMenu) {
    three_nodes();
    const auto before = model().column_order;
    // The depth column's grid index is taken before the move, while the column is still in the
    // table.
    const int depth = col(column_kind::zag);
    click_cell(Form1->sg1, depth, 2);
    popup_choose(Form1->sg1, depth, 2, Form1->mi_col2panel);
    // The item's caption names the column in quotes.
    EXPECT_NE(Form1->mi_col2panel->Caption().find("\"" + title(column_kind::zag) + "\""), std::string::npos);
    // Once in the side panel, the column's kind is expected to report column_kind_count - 1 as its
    // column.
    EXPECT_EQ(col(column_kind::zag), column_kind_count - 1);
    // The moved column becomes the panel's last row, with its title in cell 0.
    const int row = Form1->sag_Panel->RowCount() - 1;
    EXPECT_EQ(Form1->sag_Panel->Cells(0, row), title(column_kind::zag));
    screenshot(window(*Form1), QStringLiteral("column_in_side_panel"));
    click_cell(Form1->sag_Panel, 2, row);
    popup_choose(Form1->sag_Panel, 2, row, Form1->mi_col2data);
    // Moved back, the column comes in as the table's last column, so the column order differs from
    // the one saved before.
    EXPECT_EQ(col(column_kind::zag), Form1->sg1->ColCount() - 1);
    EXPECT_EQ(Form1->sg1->Cells(Form1->sg1->ColCount() - 1, 0), title(column_kind::zag));
    EXPECT_NE(model().column_order, before);
}

}  // namespace columns_test
