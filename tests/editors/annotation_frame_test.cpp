// The annotation editors' frame, once, on the casing-pipe editor: which
// entries show under the node filter and which rows map to them, the empty
// state, the read-only partial filter, the range mark, the purge, the node
// labels, the typing filters and the rounding, the keys of the table, the
// moves, the Shift copies, the suggestion list, the delete question, the
// side panel's preset and a cell left open when the window closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/annotation_frame.h"
#include "editors/editor_fixture.h"
#include "forms/oslonowe.h"
#include "model/annotations.h"
#include "platform/cp1250.h"
#include "platform/sysutils.h"

namespace {

// The casing-pipe table's columns.
[[maybe_unused]] constexpr int lp = 0, diameter = 1, length = 2, material = 3, description = 4, node = 5, distance = 6,
                               kind = 7;

class CasingFrame : public EditorTest {
protected:
    CasingFrame() {
        profile("P1", 1, {0, 10, 20, 30});
        show(0);
    }
    static oslonowa pipe(uint16_t node_id, double chainage, double dist, double diam, const std::string& mat = "") {
        oslonowa o;
        o.node_id = node_id;
        o.chainage = chainage;
        o.distance = dist;
        o.diameter = diam;
        o.material = mat;
        return o;
    }
    static std::vector<oslonowa>& pipes() { return model().profiles[0].casings; }
    static std::vector<double> diameters() {
        std::vector<double> out;
        for (const oslonowa& o : pipes()) out.push_back(o.diameter);
        return out;
    }
    void open_casings(const std::function<void()>& play) { open(Form1->a_ProtectingTubes, "Ttoslonowe", play); }
    static Ttoslonowe& e() { return *toslonowe; }
    // The filter set by the user: the chooser's items chosen.
    static void filter(int from, int to) {
        user::choose(toslonowe->cb_wez_1, from);
        user::choose(toslonowe->cb_wez_2, to);
    }
    static annotation_frame<oslonowa>& frame() { return frame_of<oslonowa>(*toslonowe); }
};

TEST_F(CasingFrame, WithoutPipesOneBlankRowAndTypingThereMakesTheFirstEntry) {
    open_casings([&] {
        EXPECT_EQ(e().sag->RowCount(), 3);
        EXPECT_EQ(column(e(), diameter), std::vector<std::string>{""});
        EXPECT_FALSE(e().tb_ProtectingTubesDelete->Enabled());
        EXPECT_TRUE(e().tb_ProtectingTubesAdd->Enabled());
        EXPECT_TRUE(e().sag->Editable);
        EXPECT_EQ(e().cb_wez_1->ItemIndex(), 0);
        EXPECT_EQ(e().cb_wez_2->ItemIndex(), 3);
        EXPECT_EQ(e().cb_wez_1->Items()[0], "W1 - ");
        enter_text(e(), diameter, 2, "160");
        ASSERT_EQ(pipes().size(), 1u);
        EXPECT_EQ(pipes()[0].diameter, 160);
        EXPECT_EQ(cell(e(), diameter, 2), "160.00");
        EXPECT_TRUE(e().tb_ProtectingTubesDelete->Enabled());
    });
    ASSERT_EQ(pipes().size(), 1u);
}

// The distance is measured from the node, unlike the node table's
// chainage column of the same word: its title says so.
TEST_F(CasingFrame, TheDistanceColumnSaysItIsMeasuredFromTheNode) {
    open_casings([&] {
        EXPECT_EQ(e().sag->Cells(distance, 0), "Odległość od węzła"_cp);
        EXPECT_EQ(e().sag->Cells(distance, 1), "[m]");
        EXPECT_EQ(e().sag->Cells(node, 0), "Węzeł"_cp);
    });
}

TEST_F(CasingFrame, TheFilterShowsItsRangeBoundsIncludedFreeEntriesAlwaysAndTheWholeProfileEveryEntry) {
    pipes() = {pipe(1, 0, 5, 110), pipe(2, 10, 10, 120), pipe(3, 20, 0.01, 130), pipe(0, 99, 0, 140),
               pipe(4, 30, 5, 150)};
    open_casings([&] {
        EXPECT_EQ(column(e(), diameter), (std::vector<std::string>{"110.00", "120.00", "130.00", "140.00", "150.00"}));
        EXPECT_EQ(column(e(), lp), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
        // The second to the third node: 10 to 20 m, bounds included.
        filter(1, 2);
        EXPECT_EQ(column(e(), diameter), (std::vector<std::string>{"120.00", "140.00"}));
        EXPECT_EQ(column(e(), node), (std::vector<std::string>{"W2", ""}));
        // A partial filter is read-only; adding is off; deleting still works.
        EXPECT_FALSE(e().sag->Editable);
        EXPECT_FALSE(e().tb_ProtectingTubesAdd->Enabled());
        EXPECT_TRUE(e().tb_ProtectingTubesDelete->Enabled());
        // The row map leads the second row to its entry: deleting it deletes
        // the free pipe.
        user::click_cell(e().sag, diameter, 3);
        ui().answer(IDYES);
        key(VK_DELETE);
        EXPECT_EQ(diameters(), (std::vector<double>{110, 120, 130, 150}));
        // In reverse, last to first: every entry, one beyond the end too.
        filter(3, 0);
        EXPECT_EQ(column(e(), diameter), (std::vector<std::string>{"110.00", "120.00", "130.00", "150.00"}));
        EXPECT_TRUE(e().sag->Editable);
    });
}

TEST_F(CasingFrame, RowsOfAFilterThatLeavesNothingAreBlankAndMapPastTheEntries) {
    pipes() = {pipe(1, 0, 5, 110)};
    open_casings([&] {
        filter(2, 3);
        EXPECT_EQ(e().sag->RowCount(), 3);
        EXPECT_EQ(column(e(), diameter), std::vector<std::string>{""});
        EXPECT_EQ(pipes()[0].row_map, 1);
        EXPECT_EQ(frame().entry_of_row(2), -1);
        EXPECT_FALSE(e().tb_ProtectingTubesDelete->Enabled());
    });
}

TEST_F(CasingFrame, APipeReachingBeyondTheProfileIsMarkedRedWithItsHint) {
    oslonowa o = pipe(1, 0, 2, 110);
    o.length = -5;  // from 2 m back to -3 m
    oslonowa inside = pipe(2, 10, 0, 110);
    inside.length = 20;
    pipes() = {o, inside};
    open_casings([&] {
        EXPECT_EQ(e().sag->effective_font(distance, 2).Color, clRed);
        EXPECT_EQ(e().sag->cell_hint(distance, 2), "Rura osłonowa wychodzi poza profil"_cp);
        EXPECT_NE(e().sag->effective_font(distance, 3).Color, clRed);
        EXPECT_EQ(e().sag->cell_hint(distance, 3), "");
    });
}

TEST_F(CasingFrame, NodeLabelsDropTheFirstStarAndNameUnnamedNodesByPosition) {
    current().nodes[1].wez = "A*1";
    current().nodes[2].wez = "*";
    current().nodes[3].wez = "";
    pipes() = {pipe(2, 10, 0, 110), pipe(3, 20, 0, 110), pipe(4, 30, 0, 110), pipe(9, 20, 0, 110)};
    open_casings([&] { EXPECT_EQ(column(e(), node), (std::vector<std::string>{"A1", "nr 3", "nr 4", ""})); });
    // The pipe of a node that is gone was detached.
    EXPECT_EQ(pipes()[3].node_id, 0);
}

TEST_F(CasingFrame, ThePurgeDropsAPipeWithANodeButNoValuesAndAMoveKeepsIt) {
    pipes() = {pipe(1, 0, 0, 0), pipe(2, 10, 0, 110)};
    open_casings([&] {
        EXPECT_EQ(diameters(), std::vector<double>{110});
        // An empty pipe made by inserting survives the move's refresh.
        user::click_cell(e().sag, diameter, 2);
        key(VK_INSERT);
        ASSERT_EQ(pipes().size(), 2u);
        EXPECT_EQ(e().sag->Row(), 2);
        key(VK_DOWN, ssCtrl);
        EXPECT_EQ(diameters(), (std::vector<double>{110, 0}));
        EXPECT_EQ(e().sag->Row(), 3);
    });
}

TEST_F(CasingFrame, NumbersAreRoundedToTheDisplayDecimalsAndTheTypingFilterKeepsThemNumbers) {
    pipes() = {pipe(1, 0, 0, 110)};
    open_casings([&] {
        enter_text(e(), length, 2, "1.234");
        EXPECT_EQ(cell(e(), length, 2), "1.23");
        EXPECT_DOUBLE_EQ(pipes()[0].length, 1.23);
        // "," becomes the separator; a second separator is dropped.
        enter_text(e(), length, 2, "1,5.7");
        EXPECT_EQ(cell(e(), length, 2), "1.57");
        EXPECT_DOUBLE_EQ(pipes()[0].length, 1.57);
        // A letter stays in the cell and the text is refused with the
        // message: the length is kept and shown again.
        ui().boxes.clear();
        enter_text(e(), length, 2, "1.5x");
        ASSERT_EQ(ui().boxes.size(), 1u);
        EXPECT_EQ(ui().boxes[0].text, "Niepoprawny format danych: \r\" 1.5x \"");
        EXPECT_EQ(cell(e(), length, 2), "1.57");
        EXPECT_DOUBLE_EQ(pipes()[0].length, 1.57);
        // An emptied number cell keeps the field.
        user::click_cell(e().sag, diameter, 2);
        key(VK_F2);
        for (int i = 0; i < 6; ++i) key(VK_BACK);
        key(VK_RETURN);
        if (e().sag->EditorMode()) key(VK_ESCAPE);
        EXPECT_EQ(pipes()[0].diameter, 110);
        EXPECT_EQ(cell(e(), diameter, 2), "");
        // Texts are stored as typed, empty ones too.
        enter_text(e(), material, 2, "PE");
        EXPECT_EQ(pipes()[0].material, "PE");
    });
}

TEST_F(CasingFrame, ShiftCopiesAFieldOrTheWholeEntryToTheNeighbourAndNotPastTheEnds) {
    pipes() = {pipe(1, 0, 1, 110, "stal"), pipe(2, 10, 2, 160, "PE"), pipe(3, 20, 3, 200, "PVC")};
    open_casings([&] {
        user::click_cell(e().sag, material, 2);
        key(VK_DOWN, ssShift);
        EXPECT_EQ(pipes()[1].material, "stal");
        EXPECT_EQ(pipes()[1].diameter, 160);
        EXPECT_EQ(e().sag->Row(), 2);
        // The distance goes (with the chainage, which the refresh then takes
        // from the pipe's own node again).
        user::click_cell(e().sag, distance, 4);
        key(VK_UP, ssShift);
        EXPECT_EQ(pipes()[1].distance, 3);
        EXPECT_EQ(pipes()[1].chainage, 10);
        // The last row copies nothing down; the first nothing up (with Alt).
        key(VK_DOWN, ssShift | ssAlt);
        user::click_cell(e().sag, distance, 4);
        const std::size_t count = pipes().size();
        user::click_cell(e().sag, diameter, 2);
        key(VK_UP, ssShift | ssAlt);
        EXPECT_EQ(pipes().size(), count);
        EXPECT_EQ(pipes()[0].diameter, 110);
        // The whole entry over the next one's.
        key(VK_DOWN, ssShift | ssAlt);
        EXPECT_EQ(pipes()[1].diameter, 110);
        EXPECT_EQ(pipes()[1].node_id, 1);
        EXPECT_EQ(pipes()[1].material, "stal");
    });
}

TEST_F(CasingFrame, DownOnTheLastRowAppendsAndEnterInTheLastCellAppendsWithTheFirstCellOpen) {
    pipes() = {pipe(1, 0, 1, 110)};
    open_casings([&] {
        user::click_cell(e().sag, diameter, 2);
        key(VK_DOWN);
        EXPECT_EQ(pipes().size(), 2u);
        EXPECT_EQ(e().sag->RowCount(), 4);
        EXPECT_EQ(e().sag->Row(), 3);
        EXPECT_EQ(cell(e(), lp, 3), "2");
        user::click_cell(e().sag, kind, 3);
        key(VK_RETURN);
        EXPECT_EQ(pipes().size(), 3u);
        EXPECT_EQ(e().sag->Row(), 4);
        EXPECT_EQ(e().sag->Col(), diameter);
        EXPECT_TRUE(e().sag->EditorMode());
        key(VK_ESCAPE);
    });
    // The empty ones go at the next refresh.
    toslonowe->odswiez_oslonowe(0, true);
    EXPECT_EQ(pipes().size(), 1u);
}

TEST_F(CasingFrame, InsertGoesBeforeTheRowDeleteAsksAndEscCloses) {
    pipes() = {pipe(1, 0, 1, 110), pipe(2, 10, 1, 160)};
    bool closed_by_esc = false;
    open_casings([&] {
        user::click_cell(e().sag, diameter, 3);
        key(VK_INSERT);
        EXPECT_EQ(diameters(), (std::vector<double>{110, 0, 160}));
        EXPECT_EQ(e().sag->Row(), 3);
        enter_text(e(), diameter, 3, "125");
        EXPECT_EQ(diameters(), (std::vector<double>{110, 125, 160}));
        // The question names the pipe by its description; No keeps it.
        pipes()[1].description = "RO @d";
        ui().answer(IDNO);
        user::click_cell(e().sag, diameter, 3);
        key(VK_DELETE);
        ASSERT_EQ(ui().boxes.size(), 1u);
        EXPECT_EQ(ui().boxes[0].text, "Czy napewno usunąć rurę osłonową: \r\"RO 125\"?"_cp);
        EXPECT_EQ(ui().boxes[0].buttons(), static_cast<unsigned>(MB_YESNO));
        EXPECT_EQ(ui().boxes[0].icon(), static_cast<unsigned>(MB_ICONQUESTION));
        EXPECT_EQ(pipes().size(), 3u);
        ui().answer(IDYES);
        user::click(e().tb_ProtectingTubesDelete);
        EXPECT_EQ(diameters(), (std::vector<double>{110, 160}));
        EXPECT_EQ(e().sag->Row(), 3);
        // Delete while a cell is being edited belongs to the editor.
        user::click_cell(e().sag, material, 3);
        user::type(e().sag, "ab");
        key(VK_DELETE);
        EXPECT_EQ(pipes().size(), 2u);
        e().usun(0, 0, true);
        EXPECT_EQ(pipes().size(), 2u);
        key(VK_ESCAPE);
        key(VK_ESCAPE);
        closed_by_esc = e().ModalResult() == mrCancel;
    });
    EXPECT_TRUE(closed_by_esc);
}

TEST_F(CasingFrame, MovesSwapNeighboursOnlyWithTheWholeProfileShown) {
    pipes() = {pipe(1, 0, 1, 110), pipe(2, 10, 1, 160), pipe(3, 20, 1, 200)};
    open_casings([&] {
        user::click_cell(e().sag, diameter, 2);
        key(VK_DOWN, ssCtrl);
        EXPECT_EQ(diameters(), (std::vector<double>{160, 110, 200}));
        EXPECT_EQ(e().sag->Row(), 3);
        user::click(e().tb_MoveItemDown);
        EXPECT_EQ(diameters(), (std::vector<double>{160, 200, 110}));
        EXPECT_EQ(e().sag->Row(), 4);
        // Not past the last row, not above the first.
        key(VK_DOWN, ssCtrl);
        EXPECT_EQ(diameters(), (std::vector<double>{160, 200, 110}));
        user::click_cell(e().sag, diameter, 2);
        user::click(e().tb_MoveItemUp);
        EXPECT_EQ(diameters(), (std::vector<double>{160, 200, 110}));
        // With a partial filter nothing moves.
        filter(0, 1);
        EXPECT_FALSE(e().tb_MoveItemDown->Enabled());
        user::click_cell(e().sag, diameter, 2);
        key(VK_DOWN, ssCtrl);
        EXPECT_EQ(diameters(), (std::vector<double>{160, 200, 110}));
    });
}

TEST_F(CasingFrame, TheSuggestionListFollowsTheTypingAndEnterTakesTheChosenItem) {
    settings().data_lists[0] = "stal\xA4PE\xA4PVC\xA4";
    pipes() = {pipe(1, 0, 1, 110)};
    open_casings([&] {
        user::click_cell(e().sag, material, 2);
        user::type(e().sag, "p");
        ASSERT_TRUE(e().lb_listy->Visible());
        EXPECT_EQ(e().lb_listy->Items().Count(), 3);
        EXPECT_EQ(e().lb_listy->ItemIndex(), 1);
        // Below the cell, its left edge at the cell's.
        const TRect c = e().sag->CellRect(material, 2);
        EXPECT_EQ(e().lb_listy->Left(), e().sag->Left() + c.Left);
        EXPECT_EQ(e().lb_listy->Top(), e().sag->Top() + c.Bottom + 1);
        // Home is swallowed (its release shows the list anew); Down moves
        // the choice.
        key(VK_HOME);
        EXPECT_EQ(e().sag->EditorText(), "p");
        EXPECT_EQ(e().sag->EditorSelStart(), 1);
        key(VK_DOWN);
        EXPECT_EQ(e().lb_listy->ItemIndex(), 2);
        key(VK_RETURN);
        EXPECT_FALSE(e().lb_listy->Visible());
        EXPECT_EQ(pipes()[0].material, "PVC");
        EXPECT_EQ(cell(e(), material, 2), "PVC");
        // A text no item begins with shows no list; Esc hides a list.
        user::click_cell(e().sag, material, 2);
        user::type(e().sag, "x");
        EXPECT_FALSE(e().lb_listy->Visible());
        key(VK_ESCAPE);
        // The node list lists the nodes; taking one anchors the pipe there.
        user::click_cell(e().sag, node, 2);
        ASSERT_TRUE(e().lb_listy->Visible());
        EXPECT_EQ(e().lb_listy->Items().Count(), 4);
        e().lb_listy->SetItemIndex(2);
        user::double_click(e().lb_listy);
        EXPECT_EQ(pipes()[0].node_id, 3);
        EXPECT_EQ(pipes()[0].chainage, 20);
        EXPECT_EQ(cell(e(), node, 2), "W3");
        // More than four characters in the node cell: only Backspace and Enter pass.
        user::click_cell(e().sag, node, 2);
        user::type(e().sag, "abcdefg");
        EXPECT_EQ(e().sag->EditorText(), "abcde");
        key(VK_ESCAPE);
        key(VK_ESCAPE);
    });
    EXPECT_EQ(pipes()[0].node_id, 3);
}

TEST_F(CasingFrame, TheSidePanelShowsTheCurrentNodesSegmentReadOnly) {
    pipes() = {pipe(1, 0, 5, 110), pipe(2, 10, 5, 160), pipe(3, 20, 5, 200)};
    Form1->sg1->SetRow(3);  // the second node
    std::vector<std::string> shown;
    bool editable = true;
    ui().on_modal("Ttoslonowe", [&](TForm&) {
        shown = column(e(), diameter);
        editable = e().sag->Editable;
    });
    Form1->open_annotation_editor(TForm1::annotation_editor::casing_pipes, true);
    EXPECT_EQ(shown, std::vector<std::string>{"160.00"});
    EXPECT_FALSE(editable);
}

TEST_F(CasingFrame, ClosingWithACellOpenKeepsWhatWasTyped) {
    pipes() = {pipe(1, 0, 5, 110)};
    open_casings([&] {
        user::click_cell(e().sag, diameter, 2);
        user::type(e().sag, "315");
        ASSERT_TRUE(e().sag->EditorMode());
        user::close(toslonowe);
    });
    EXPECT_EQ(pipes()[0].diameter, 315);
}

TEST_F(CasingFrame, CtrlCCopiesTheSelectedCellsAndTheHeaderSelectsAColumn) {
    pipes() = {pipe(1, 0, 5, 110), pipe(2, 10, 5, 160)};
    open_casings([&] {
        user::mouse_down(e().sag, TMouseButton::mbLeft, ssLeft, e().sag->CellRect(diameter, 0).Left + 3, 3);
        user::mouse_up(e().sag, TMouseButton::mbLeft, 0, e().sag->CellRect(diameter, 0).Left + 3, 3);
        EXPECT_EQ(e().sag->Selection(), (TGridRect{diameter, 2, diameter, 3}));
        EXPECT_FALSE(e().sag->Options & goEditing);
        key('C', ssCtrl);
        EXPECT_EQ(ui().clipboard, "110.00\r\n160.00");
        // A click into the cells puts editing back.
        user::click_cell(e().sag, diameter, 2);
        EXPECT_TRUE(e().sag->Options & goEditing);
        user::choose_menu(e().mi_CopyTable);
        EXPECT_TRUE(ui().clipboard->starts_with(std::string("Lp.\t") + "Średnica"_cp)) << *ui().clipboard;
    });
}

}  // namespace
