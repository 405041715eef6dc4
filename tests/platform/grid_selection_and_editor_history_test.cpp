// The string grid as people use grids: Shift+click and drags select blocks,
// a press with Shift or Ctrl selects cells even over the open editor, a
// right press outside the selection makes its cell current; and the open
// editor's own history of its text, which Ctrl+Z and Ctrl+Y walk.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/grids.h"
#include "platform/input.h"
#include "support/toolkit_fixture.h"

namespace grid_selection_test {

// Fixture giving each test a focused form with a 6-column, 10-row string grid that has editing and
// range selection on, and that records the current cell as "col,row" in clicks each time OnClick
// fires.
class GridSelection : public ToolkitTest {
protected:
    TForm* form = make_form();
    // Members are built in declaration order, so form already exists when this initializer passes
    // it as the grid's owner and parent.
    TStringGrid* g = [this] {
        auto* grid = new TStringGrid(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 500, 300);
        grid->SetColCount(6);
        grid->SetRowCount(10);
        grid->Options |= goEditing | goRangeSelect;
        return grid;
    }();
    std::vector<std::string> clicks;

    GridSelection() {
        // Col and Row are read inside the handler, so an entry is the current cell as the grid had
        // already set it when OnClick fired.
        g->OnClick = [this](TObject*) { clicks.push_back(std::to_string(g->Col()) + "," + std::to_string(g->Row())); };
        g->SetFocus();
    }
    // Presses two pixels in from the cell's top-left corner so the point falls inside cell (c, r),
    // and adds the button's own state flag (ssLeft or ssRight) to the given keys.
    void press(int c, int r, TShiftState shift = 0, TMouseButton b = TMouseButton::mbLeft) {
        const TRect rc = g->CellRect(c, r);
        user::mouse_down(g, b, shift | (b == TMouseButton::mbLeft ? ssLeft : ssRight), rc.Left + 2, rc.Top + 2);
    }
    void move(int c, int r) {
        const TRect rc = g->CellRect(c, r);
        // Moves carry ssLeft alone, so every drag these helpers make is a left-button drag with no
        // keys held.
        user::mouse_move(g, ssLeft, rc.Left + 2, rc.Top + 2);
    }
    void release(int c, int r, TMouseButton b = TMouseButton::mbLeft) {
        const TRect rc = g->CellRect(c, r);
        // Releases with an empty shift state, whatever keys the matching press carried.
        user::mouse_up(g, b, 0, rc.Left + 2, rc.Top + 2);
    }
    // Arguments are left, top, right, bottom in cells: rect(1, 2, 3, 5) spans columns 1 to 3 and
    // rows 2 to 5.
    static TGridRect rect(int l, int t, int r, int b) { return TGridRect{l, t, r, b}; }
};

// All cases run on the same grid in turn, so each act starts with its own click rather than
// relying on the state the case before left.
TEST_F(GridSelection, ShiftClicksDragsAndRightPressesSelectAsPeopleExpect) {
    // Each case names what it does and the selection, current cell, editor state and OnClick
    // entries expected once its act has run.
    struct Case {
        const char* what;
        std::function<void()> act;
        TGridRect selection;
        int col, row;
        bool editing;
        std::vector<std::string> clicks;
    } cases[] = {
        {"a click, then Shift+click",
         [&] {
             user::click_cell(g, 1, 2);
             user::click_cell(g, 3, 5, ssShift);
         },
         rect(1, 2, 3, 5),
         3,
         5,
         false,
         {"1,2", "3,5"}},
        {"a drag",
         [&] {
             // The drag starts at 4,6 and ends at 2,8, so the block spans both corners (columns 2
             // to 4, rows 6 to 8), the current cell is the end point, and OnClick fires once, at
             // the release.
             press(4, 6);
             move(3, 7);
             move(2, 8);
             release(2, 8);
         },
         rect(2, 6, 4, 8),
         2,
         8,
         false,
         {"2,8"}},
        {"a plain press in the open editor places its caret",
         [&] {
             user::click_cell(g, 2, 2);
             user::type(g, "5");
             // Drops the entries from the setup click so only what the press and release do is
             // checked.
             clicks.clear();
             press(2, 2);
             release(2, 2);
         },
         rect(2, 2, 2, 2),
         2,
         2,
         true,
         {}},
        {"a Ctrl+drag from the open editor selects the block",
         [&] {
             user::click_cell(g, 2, 3);
             user::type(g, "5");
             clicks.clear();
             press(2, 3, ssCtrl);
             // Checked between press and move: the Ctrl press alone keeps the editor open, and
             // only the move that follows turns it into a block selection.
             EXPECT_TRUE(g->EditorMode()) << "the press alone leaves the editor";
             move(3, 5);
             release(3, 5);
         },
         rect(2, 3, 3, 5),
         3,
         5,
         false,
         {"3,5"}},
        {"a Shift+click on the open editor's own cell",
         [&] {
             user::click_cell(g, 1, 1);
             user::type(g, "5");
             clicks.clear();
             press(1, 1, ssShift);
             move(1, 3);
             release(1, 3);
         },
         rect(1, 1, 1, 3),
         1,
         3,
         false,
         {"1,3"}},
        {"a right press outside the selection",
         [&] {
             user::click_cell(g, 1, 1);
             user::click_cell(g, 2, 2, ssShift);
             clicks.clear();
             // Column 4, row 7 lies outside the 1,1 to 2,2 block, so the press moves the current
             // cell there and shrinks the selection to it.
             press(4, 7, 0, TMouseButton::mbRight);
             release(4, 7, TMouseButton::mbRight);
         },
         rect(4, 7, 4, 7),
         4,
         7,
         false,
         {"4,7"}},
        {"a right press inside the selection",
         [&] {
             user::click_cell(g, 1, 1);
             user::click_cell(g, 3, 4, ssShift);
             clicks.clear();
             // Cell 2,2 lies inside the 1,1 to 3,4 block, so the selection and the current cell at
             // 3,4 stay as they were and OnClick does not fire.
             press(2, 2, 0, TMouseButton::mbRight);
             release(2, 2, TMouseButton::mbRight);
         },
         rect(1, 1, 3, 4),
         3,
         4,
         false,
         {}},
        {"a right press on a header",
         [&] {
             user::click_cell(g, 1, 1);
             clicks.clear();
             // No release follows; row 0 is the header here, and the expected result leaves the
             // 1,1 selection as it was.
             press(3, 0, 0, TMouseButton::mbRight);
         },
         rect(1, 1, 1, 1),
         1,
         1,
         false,
         {}},
        {"a right press while a cell is being typed in ends its edit",
         [&] {
             user::click_cell(g, 5, 5);
             user::type(g, "42");
             clicks.clear();
             // The text typed into 5,5 is checked after the loop, which shows this press ends the
             // edit and keeps "42" rather than dropping it.
             press(1, 8, 0, TMouseButton::mbRight);
         },
         rect(1, 8, 1, 8),
         1,
         8,
         false,
         {"1,8"}},
    };
    // clicks is cleared before each case so entries never carry from one case into the next.
    for (const Case& c : cases) {
        clicks.clear();
        c.act();
        EXPECT_EQ(g->Selection(), c.selection) << c.what;
        EXPECT_EQ(g->Col(), c.col) << c.what;
        EXPECT_EQ(g->Row(), c.row) << c.what;
        EXPECT_EQ(g->EditorMode(), c.editing) << c.what;
        EXPECT_EQ(clicks, c.clicks) << c.what;
        // Closes an editor the case left open, so the next case's first click starts with the
        // editor closed.
        if (g->EditorMode()) user::key(VK_ESCAPE);
    }
    EXPECT_EQ(g->Cells(5, 5), "42") << "the typed text stays in its cell";
}

TEST_F(GridSelection, WithoutRangeSelectionShiftAndDragsMoveTheCurrentCellOnly) {
    // Only range selection is turned off; editing stays on.
    g->Options &= ~goRangeSelect;
    user::click_cell(g, 1, 2);
    user::click_cell(g, 3, 5, ssShift);
    // Without range selection the Shift+click only moves the current cell, so the selection is
    // that one cell at 3,5.
    EXPECT_EQ(g->Selection(), rect(3, 5, 3, 5));
    press(1, 1);
    move(2, 3);
    release(2, 3);
    EXPECT_EQ(g->Selection(), rect(1, 1, 1, 1));
}

TEST_F(GridSelection, AGridWithoutFixedColumnsShowsItsFirstColumn) {
    g->SetFixedCols(0);
    g->SetFixedRows(0);
    EXPECT_EQ(g->LeftCol(), 0);
    EXPECT_EQ(g->TopRow(), 0);
    EXPECT_GT(g->CellRect(0, 0).Width(), 0);
    // With two fixed columns the first scrollable column is 2, so LeftCol is moved up to it.
    g->SetFixedCols(2);
    EXPECT_EQ(g->LeftCol(), 2);
    g->SetLeftCol(4);
    // Lowering the fixed columns after scrolling to column 4 leaves LeftCol at 4 instead of moving
    // it back.
    g->SetFixedCols(1);
    EXPECT_EQ(g->LeftCol(), 4) << "a scrolled grid stays where it was";
}

TEST_F(GridSelection, TheEditorOpensWhereItCanBeSeen) {
    // Sixty rows are taller than the 300-pixel-high grid, so row 59 lies below the visible cell
    // area.
    g->SetRowCount(60);
    // A whole column selected leaves the current cell on its last row,
    // out of view.
    g->SetSelection(rect(2, 1, 2, 59));
    ASSERT_EQ(g->TopRow(), 1);
    ASSERT_GE(g->CellRect(2, 59).Top, g->CellAreaHeight());
    // Typing opens the editor on the current cell at 2,59; the grid scrolls first, so TopRow grows
    // and row 59's bottom fits inside the cell area.
    user::type(g, "7");
    ASSERT_TRUE(g->EditorMode());
    EXPECT_GT(g->TopRow(), 1);
    EXPECT_LE(g->CellRect(2, 59).Bottom, g->CellAreaHeight());
    EXPECT_EQ(g->Cells(2, 59), "7");
}

// --- the editor's history ------------------------------------------------------------

class GridEditorHistory : public GridSelection {
protected:
    // Each history test starts with "100.00" in cell 1,1, that cell current, and "77" on the
    // clipboard for Ctrl+V.
    GridEditorHistory() {
        g->SetCell(1, 1, "100.00");
        user::click_cell(g, 1, 1);
        ui().clipboard = "77";
    }
    std::string text() const { return g->EditorText(); }
};

TEST_F(GridEditorHistory, CtrlZTakesBackEachChangeAndCtrlYBringsItBack) {
    // The editor opens on "100.00", all of it selected.
    user::type(g, "101.57");  // one run of typing
    user::key(VK_BACK);       // a change of its own
    user::type(g, "8");       // a new run
    user::key(VK_HOME);
    user::key('V', ssCtrl);  // a paste at the start
    // Traced: the typed run replaces the selected "100.00" with "101.57", Backspace gives "101.5",
    // "8" gives "101.58", and the paste at Home puts "77" in front.
    ASSERT_EQ(text(), "77101.58");
    // Each Ctrl+Z takes back one step, newest first: the paste, the "8", the Backspace, then the
    // whole typed run at once.
    const std::vector<std::string> undone = {"101.58", "101.5", "101.57", "100.00"};
    for (const std::string& want : undone) {
        user::key('Z', ssCtrl);
        EXPECT_EQ(text(), want);
        EXPECT_EQ(g->Cells(1, 1), want) << "the cell shows the editor's text";
    }
    // Back at the start: the text is selected as it opened, and nothing
    // is left to take back.
    EXPECT_EQ(g->EditorSelStart(), 0);
    EXPECT_EQ(g->EditorSelLength(), 6);
    EXPECT_FALSE(g->EditorModified());
    EXPECT_FALSE(g->EditorUndo());
    EXPECT_EQ(text(), "100.00");
    // Ctrl+Y replays the same steps in the order they were first made.
    const std::vector<std::string> redone = {"101.57", "101.5", "101.58", "77101.58"};
    for (const std::string& want : redone) {
        user::key('Y', ssCtrl);
        EXPECT_EQ(text(), want);
    }
    EXPECT_FALSE(g->EditorRedo());
    EXPECT_TRUE(g->EditorModified());
    // A new change after an undo drops what could be redone; it is typed
    // where the caret stood before the change taken back.
    user::key('Z', ssCtrl);
    user::type(g, "9");
    EXPECT_FALSE(g->EditorRedo());
    EXPECT_EQ(text(), "9101.58");
}

TEST_F(GridEditorHistory, TheHistoryBelongsToOneOpeningOfTheEditor) {
    user::type(g, "5");
    // Undoing the program's change brings back "5" rather than the text the editor opened with.
    g->SetEditorText("6");  // a change of the program's is one step too
    user::key('Z', ssCtrl);
    EXPECT_EQ(text(), "5");
    user::key(VK_RETURN);
    ASSERT_FALSE(g->EditorMode());
    EXPECT_EQ(g->Cells(1, 1), "5");
    EXPECT_FALSE(g->EditorUndo()) << "closed: nothing to take back";
    // Opened again, it starts with an empty history.
    user::key(VK_F2);
    ASSERT_TRUE(g->EditorMode());
    user::key('Z', ssCtrl);
    EXPECT_EQ(text(), "5");
    EXPECT_EQ(g->Cells(1, 1), "5");
    // A run broken by a move of the caret is two changes.
    user::type(g, "1");
    user::key(VK_LEFT);
    user::key(VK_RIGHT);
    user::type(g, "2");
    // Only the "2" is taken back, leaving "51", because the Left and Right moves ended the run
    // that typed "1".
    user::key('Z', ssCtrl);
    EXPECT_EQ(text(), "51");
}

}  // namespace grid_selection_test
