// Pasting a column of lines into the node table or the side panel: every
// line is checked before anything is stored, the nodes the lines need are
// appended, every line is stored as a typed value is, and the paste is one
// undo step; the namesakes' profiles are calculated again.
#include <gtest/gtest.h>

#include <string>

#include "forms/opcje.h"
#include "forms/rys1.h"
#include "forms/skojarzone.h"
#include "model/columns.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/input.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/model_builders.h"
#include "support/profile_fixture.h"

namespace {

// Each test starts from one profile "p" with three nodes at chainages 0, 10 and 20, and pastes
// into it through the keys as a user would.
class ColumnPaste : public ProgramTest {
protected:
    ColumnPaste() {
        keep_entered_values();
        prog->show_main_window();
        model().profiles.clear();
        const uint16_t p = add_profile("p", 1, {0, 10, 20});
        model().profiles[p].stala = 3;
        model().profiles[p].rysuj = true;
        // Every node's stored terrain and terrain in use start at 100. This gives undo a known
        // value to return to, and it is why the terrain pastes meet filled cells and must answer
        // the replace question.
        for (wezel& w : model().profiles[p].nodes) w.ter = w.ter_used = value_pair(100);
        Form1->tabs_odswiez(0);
    }
    // This follows model().current_profile, not index 0, so it keeps reading the profile the table
    // shows.
    static node_list& nodes() { return model().profiles[model().current_profile].nodes; }
    // A column kind is mapped to its table column through the model's column order, so the tests
    // hold whatever order the columns stand in.
    static int col(column_kind k) { return model().position_of(k); }
    // The clipboard pasted with Ctrl+V into the table from the node's cell down.
    void paste_into_table(column_kind k, int node, const std::string& text) {
        ui().clipboard = text;
        // The table's row is the node's index plus 2, so node 1 sits on row 3.
        Form1->sg1->FocusCell(col(k), node + 2, true);
        user::focus(Form1->sg1);
        // Ctrl+V goes through the focused table's key handling, the same path a user's paste
        // takes.
        user::key('V', ssCtrl);
    }
};

// The paste starts at node 1 with four lines, but the profile has only nodes 0 to 2, so nodes 3
// and 4 are appended. The comma in "102,25" is read as 102.25. The trailing line break adds no
// fifth line, or the profile would have six nodes.
TEST_F(ColumnPaste, EveryLineIsStoredAndTheWholePasteIsOneUndoStep) {
    // The undo list's size before the paste, so that only the steps the paste adds are counted.
    const std::size_t steps = model().undo_list.size();
    ui().answer(IDYES);  // the cells hold terrains: replace them
    paste_into_table(column_kind::ter, 1, "101.5\r\n102,25\r\n103\r\n104\r\n");
    ASSERT_EQ(nodes().size(), 5u) << "two nodes appended for the lines past the last";
    const double pasted[] = {101.5, 102.25, 103, 104};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(nodes()[i + 1].ter, value_pair(pasted[i])) << i;
        EXPECT_EQ(nodes()[i + 1].ter_used, value_pair(pasted[i])) << i;
    }
    // Row 6 is node 4, the last appended one, shown with two decimals.
    EXPECT_EQ(Form1->sg1->Cells(col(column_kind::ter), 6), "104.00") << "the table shows the pasted lines";
    ASSERT_EQ(model().undo_list.size(), steps + 1);

    // One Ctrl+Z takes back the stored terrains and also removes the two appended nodes. Row 3
    // (node 1) shows 100.00 again.
    user::key('Z', ssCtrl);
    EXPECT_EQ(nodes()[1].ter, value_pair(100));
    EXPECT_EQ(nodes()[2].ter, value_pair(100));
    EXPECT_EQ(nodes().size(), 3u) << "the nodes the paste appended go with it";
    EXPECT_EQ(Form1->sg1->Cells(col(column_kind::ter), 3), "100.00");
    user::key('Y', ssCtrl);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(nodes()[i + 1].ter, value_pair(pasted[i])) << i;
}

TEST_F(ColumnPaste, ALineThatCannotBeAValueOfTheColumnRefusesTheWholePaste) {
    struct Case {
        column_kind kind;
        const char* text;
        const char* line;   // the line the message names
        std::string names;  // and what it says of it
    };
    const Case cases[] = {
        {column_kind::dlug, "10\r\n-40\r\n30", "wiersz 2", "od 0 do 1000000 m"},
        {column_kind::ter, "101\r\n102\r\n103\r\n99999999999999999999", "wiersz 4", "od -1000000 do 1000000"},
        {column_kind::dno, "98\r\nabc", "wiersz 2", "Niepoprawny format danych"},
    };
    for (const Case& c : cases) {
        // A full copy of the nodes, compared node by node with operator== after the refusal.
        const node_list before = nodes();
        const std::size_t steps = model().undo_list.size();
        // The recorded boxes are cleared so that only this paste's messages are counted.
        ui().boxes.clear();
        paste_into_table(c.kind, 1, c.text);
        // Exactly one box shows. The second case pastes over terrains that hold 100, so the lines
        // are checked before any replace question is asked.
        ASSERT_EQ(ui().boxes.size(), 1u) << c.text << ": no question before the refusal";
        EXPECT_NE(ui().boxes[0].text.find(c.line), std::string::npos) << ui().boxes[0].text;
        EXPECT_NE(ui().boxes[0].text.find(c.names), std::string::npos) << ui().boxes[0].text;
        EXPECT_NE(ui().boxes[0].text.find("Nic nie wklejono"), std::string::npos) << ui().boxes[0].text;
        EXPECT_EQ(nodes().size(), before.size()) << c.text << ": no node appended";
        for (std::size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(nodes()[i] == before[i]) << c.text << " " << i;
        EXPECT_EQ(model().undo_list.size(), steps) << c.text;
    }
}

// The loop keeps the last panel row whose position maps to the line kind. The row stays -1 if that
// column is not in the panel, and the ASSERT then stops the test.
TEST_F(ColumnPaste, TheSidePanelPastesItsRowDownTheNodes) {
    // Line 1 stands in the side panel: its row takes the column.
    int row = -1;
    for (int r = 1; r < Form1->sag_Panel->RowCount(); ++r)
        if (model().kind_at(static_cast<uint8_t>(Form1->panel_position(r))) == column_kind::lin) row = r;
    ASSERT_GT(row, 0);
    // The table's current cell picks the node the panel pastes from: row 3 is node 1, so four
    // lines fill nodes 1 to 4.
    Form1->sg1->FocusCell(0, 3, true);  // the second node
    Form1->sag_Panel->FocusCell(2, row, true);
    ui().clipboard = std::string("98,5\r\n99\r\n99.5\r\n100");
    user::focus(Form1->sag_Panel);
    user::key('V', ssCtrl);
    ASSERT_EQ(nodes().size(), 5u);
    const double pasted[] = {98.5, 99, 99.5, 100};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(nodes()[i + 1].lin, value_pair(pasted[i])) << i;
    EXPECT_EQ(nodes()[0].lin, value_pair(0)) << "the node above the current one keeps its line";
    // The clipboard itself is rewritten with the separators mended, so "98,5" becomes "98.5".
    EXPECT_EQ(ui().clipboard.value_or(""), "98.5\r\n99\r\n99.5\r\n100") << "the separators mended on the clipboard too";
    // Undo removes the two appended nodes and puts the lines of nodes 1 and 2 back to 0.
    user::key('Z', ssCtrl);
    ASSERT_EQ(nodes().size(), 3u) << "the nodes the paste appended go with it";
    for (std::size_t i = 1; i < 3; ++i) EXPECT_EQ(nodes()[i].lin, value_pair(0)) << i;
    // One value into one node, as before.
    Form1->sg1->FocusCell(0, 2, true);
    Form1->sag_Panel->FocusCell(2, row, true);
    ui().clipboard = std::string("97.25");
    user::focus(Form1->sag_Panel);
    user::key('V', ssCtrl);
    EXPECT_EQ(nodes()[0].lin, value_pair(97.25));
    EXPECT_EQ(nodes()[1].lin, value_pair(0));
}

// Node 1 of "p" and node 1 of "q" share the name S2, and q's node 1 has no stored terrain. Pasting
// 95 into p's node 1 must store 95 in q's node as well and recalculate q, so its terrain in use
// becomes 95 too.
TEST_F(ColumnPaste, APastedTerrainReachesTheNamesakesAndTheirProfileIsCalculated) {
    topcje->cb_InterpolationGroundExists->SetChecked(true);
    nodes()[1].wez = "S2";
    const uint16_t other = add_profile("q", 2, {0, 10, 20});
    odcinek& q = model().profiles[other];
    q.rysuj = true;
    q.stala = 3;
    q.nodes[0].ter = q.nodes[0].ter_used = value_pair(90);
    q.nodes[1].wez = "S2";  // empty: its terrain in use is interpolated
    q.nodes[2].ter = q.nodes[2].ter_used = value_pair(92);
    ui().answer(IDYES);
    paste_into_table(column_kind::ter, 1, "95");
    EXPECT_EQ(q.nodes[1].ter, value_pair(95));
    EXPECT_EQ(q.nodes[1].ter_used, value_pair(95)) << "the other profile is calculated again";
    // The other profile's node 1 is read back through the template field, as text formatted with
    // two decimals.
    EXPECT_EQ(tskojarzone->wypelnij_linie("@_td_rzedna_terenu", "txt", other, 1, 0, 0), "95.00");
}

}  // namespace
