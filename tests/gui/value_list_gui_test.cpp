// The value list of the real main window, with Qt's key and mouse events:
// keys typed into the table's cell drop the material list down under the
// cell with the typed text's proposal selected; Down and Enter take a
// proposal, and a mouse press on the list takes the entry under it, as
// one step with nothing of the typed text stored before it.
#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QtTest/QtTest>

#include <string>
#include <vector>

#include "forms/rys1.h"
#include "gui/main_window_fixture.h"
#include "gui/qt_text.h"
#include "model/columns.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/named_bytes.h"
#include "support/model_builders.h"

namespace valuelists_gui_test {

class ValueListJourney : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        euro_rounding = true;
        settings().data_lists[0] = join_items({"Stal", "PVC", "stal nierdzewna", "żeliwo"_cp});
        model().profiles.clear();
        add_profile("p1", 1, {0, 10, 20});
        model().profiles[0].rysuj = true;
        Form1->tabs_odswiez(0);
        settle();
    }
    static wezel& node(int i) { return model().profiles[0].nodes.at(static_cast<std::size_t>(i)); }
    QListWidget* list() { return widget_as<QListWidget>(Form1->lb_listy); }
    void click_cell(int c, int r) { MainWindowTest::click_cell(Form1->sg1, c, r); }
};

TEST_F(ValueListJourney, TypedKeysDropTheMaterialListUnderTheCellAndDownAndEnterTakeAProposal) {
    const int c = col(column_kind::mat);
    click_cell(c, 2);
    type("st");
    settle();
    ASSERT_NE(list(), nullptr);
    ASSERT_TRUE(list()->isVisible());
    ASSERT_TRUE(editor() && editor()->isVisible());
    EXPECT_EQ(editor()->text(), QStringLiteral("st"));
    EXPECT_EQ(list()->count(), 6);
    EXPECT_EQ(list()->currentRow(), 1);
    EXPECT_EQ(list()->item(1)->text(), QStringLiteral("Stal"));
    // The list's top left corner is just under the cell, inside the table.
    const TRect cell = Form1->sg1->CellRect(c, 2);
    const QPoint list_at = list()->mapTo(table->window(), QPoint(0, 0));
    const QPoint cell_at = table->mapTo(table->window(), QPoint(cell.Left + 1, cell.Bottom + 1));
    EXPECT_EQ(list_at, cell_at);
    screenshot(window(*Form1), QStringLiteral("value_list_under_material_cell"));

    key(key_target(), Qt::Key_Down);
    key(key_target(), Qt::Key_Down);
    EXPECT_EQ(list()->currentRow(), 3);
    key(key_target(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    settle();
    EXPECT_EQ(node(0).mat, "stal nierdzewna");
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(gui::qs(Form1->sg1->Cells(c, 2)), QStringLiteral("stal nierdzewna"));
}

TEST_F(ValueListJourney, APressOnTheListTakesTheEntryUnderTheMouseAsOneStep) {
    const int c = col(column_kind::mat);
    // The node's material first typed as a user types it.
    click_cell(c, 3);
    type("Stal");
    key(key_target(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    settle();
    ASSERT_EQ(node(1).mat, "Stal");

    click_cell(c, 3);
    type("p");
    settle();
    ASSERT_TRUE(list()->isVisible());
    const QRect item = list()->visualItemRect(list()->item(2));
    QTest::mousePress(list()->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    QTest::mouseRelease(list()->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    settle();
    EXPECT_EQ(node(1).mat, "PVC");
    EXPECT_FALSE(list()->isVisible());
    // The press left the typed "p" unstored: one Ctrl+Z gives back the
    // material before the choice, not the half-typed text.
    ctrl(Qt::Key_Z, QStringLiteral("\x1a"));
    EXPECT_EQ(node(1).mat, "Stal");
}

// A list longer than it shows: the view scrolls to the proposal, or as the
// person drags its scroll bar, and a press takes the line the person sees
// under the mouse. Twenty materials "amat" to "tmat" follow the empty first
// line: "p" proposes "pmat", line 16, shown at the list's foot, and the
// line above it is "omat";
// "c" proposes "cmat", and with the list scrolled to its end the last
// material line, 20, is "tmat".
TEST_F(ValueListJourney, APressOnAScrolledListTakesTheLineUnderTheMouse) {
    std::vector<std::string> materials;
    for (char letter = 'a'; letter <= 't'; ++letter) materials.push_back(std::string(1, letter) + "mat");
    settings().data_lists[0] = join_items(materials);
    const int c = col(column_kind::mat);
    auto press_line = [&](int line) {
        const QRect item = list()->visualItemRect(list()->item(line));
        ASSERT_TRUE(list()->viewport()->rect().contains(item.center())) << "line " << line << " is not in sight";
        QTest::mousePress(list()->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
        QTest::mouseRelease(list()->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
        settle();
    };

    click_cell(c, 2);
    type("p");
    settle();
    ASSERT_TRUE(list()->isVisible());
    ASSERT_EQ(list()->currentRow(), 16);
    press_line(15);
    EXPECT_EQ(node(0).mat, "omat");
    EXPECT_FALSE(list()->isVisible());

    click_cell(c, 3);
    type("c");
    settle();
    ASSERT_TRUE(list()->isVisible());
    ASSERT_EQ(list()->currentRow(), 3);
    QScrollBar* bar = list()->verticalScrollBar();
    bar->setValue(bar->maximum());
    settle();
    press_line(20);
    EXPECT_EQ(node(1).mat, "tmat");
}

}  // namespace valuelists_gui_test
