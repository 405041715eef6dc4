// Walking over cells with the arrow keys while a cell editor is open stores
// nothing: an interpolated terrain stays interpolated, and a value with more
// decimals than the table shows keeps them.
#include <QLineEdit>
#include <QtTest/QtTest>

#include <vector>

#include "forms/rys1.h"
#include "gui/main_window_fixture.h"
#include "model/columns.h"
#include "model/state.h"
#include "platform/sysutils.h"

namespace {

class WalkingEditor : public MainWindowTest {
protected:
    static node_list& nodes() { return model().profiles.at(model().current_profile).nodes; }
    void type_cell(column_kind k, int node, const std::string& text) {
        click_cell(Form1->sg1, col(k), node + 2);
        type(text);
        enter();
    }
};

TEST_F(WalkingEditor, ArrowsOverCellsWithTheEditorOpenStoreNothing) {
    pipe_levels_entered();
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            click_cell(Form1->sg1, col(column_kind::ter), i + 1);
            key(table, Qt::Key_Down);
            settle();
        }
        type_cell(column_kind::odl, i, i == 0 ? "0" : i == 1 ? "10" : "20");
    }
    type_cell(column_kind::ter, 0, "100");
    type_cell(column_kind::ter, 2, "102.256");
    ASSERT_EQ(nodes()[1].ter, value_pair(0));
    ASSERT_EQ(Form1->sg1->Cells(col(column_kind::ter), 3), "101.13");
    const std::size_t steps = model().undo_list.size();

    // The editor opened on the first terrain, then Down, Down, Up, Up, Down,
    // Down and Esc.
    click_cell(Form1->sg1, col(column_kind::ter), 2);
    key(table, Qt::Key_F2);
    settle();
    ASSERT_TRUE(editor() && editor()->isVisible());
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down}) {
        key(key_target(), k);
        settle();
    }
    key(key_target(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(nodes()[1].ter, value_pair(0)) << "the interpolated terrain is not made an entered one";
    EXPECT_EQ(nodes()[2].ter, value_pair(102.256)) << "the decimals beyond those shown stay";
    EXPECT_EQ(nodes()[0].ter, value_pair(100));
    EXPECT_EQ(model().undo_list.size(), steps) << "nothing was recorded";
}

// Enter stores what was typed, to the last decimal, as one undo step: the
// editor's closing ends the edit once, and the cell the walk moves on to is
// not stored with its shown, rounded text.
TEST_F(WalkingEditor, EnterStoresTheTypedDecimalsOnceAndLeavesTheNextCell) {
    pipe_levels_entered();
    type_cell(column_kind::odl, 0, "0");
    type_cell(column_kind::dno, 0, "98.7654");
    ASSERT_EQ(nodes()[0].dno, value_pair(98.7654));
    const std::size_t steps = model().undo_list.size();
    for (const char* typed : {"101.256", "100.0049"}) {
        type_cell(column_kind::ter, 0, typed);
        EXPECT_EQ(nodes()[0].ter, value_pair(StrToFloat(typed))) << typed;
        EXPECT_EQ(nodes()[0].dno, value_pair(98.7654)) << "the pipe ordinate beside it stays, after " << typed;
    }
    EXPECT_EQ(model().undo_list.size(), steps + 2) << "one step for each value typed";
}

}  // namespace
