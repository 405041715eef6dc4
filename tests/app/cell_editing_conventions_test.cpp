// The node table and the side panel as people expect of any table: undo
// in an open cell acts on its typing, from the keys and from the menu
// alike, and rebuilding the columns (the settings' OK, the side panel
// shown or hidden, a column moved into the panel) leaves the current cell
// on its kind and row, with what was being typed stored in its own cell.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/columns.h"
#include "model/state.h"
#include "platform/input.h"
#include "platform/menus.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/model_builders.h"
#include "support/profile_fixture.h"

namespace cell_editing_test {

class CellEditing : public ProgramTest {
protected:
    CellEditing() {
        prog->show_main_window();
        keep_entered_values();
        Form1->rg_ManuallyValueDistance->SetItemIndex(0);
        Form1->rg_ManuallyValue->SetItemIndex(3);
        Form1->ts_Data->SetBounds(0, 0, 1300, 800);
        model().profiles.clear();
        add_profile("profil1", 1, {0, 10, 20, 30, 40});
        model().profiles[0].rysuj = true;
        model().profiles[0].stala = 3;
        for (wezel& w : nodes()) w.ter = w.ter_used = value_pair(101);
        Form1->tabs_odswiez(0);
        user::focus(Form1->sg1);
    }
    static node_list& nodes() { return model().profiles[0].nodes; }
    static TStringAlignGrid* table() { return Form1->sg1; }
    static int col(column_kind k) { return model().position_of(k); }
    // The Edit menu's item of a command, chosen as a user does.
    static void choose_edit_item(TAction* command) {
        user::choose_menu(Form1->mi_Edit);
        for (int i = 0; i < Form1->mi_Edit->Count(); ++i)
            if (Form1->mi_Edit->Items(i)->Action() == command) {
                user::choose_menu(Form1->mi_Edit->Items(i));
                return;
            }
        FAIL() << "no item of " << command->Name();
    }
};

TEST_F(CellEditing, UndoAndRedoInAnOpenCellActOnItsTypingFromTheKeysAndTheMenu) {
    const int ter = col(column_kind::ter);
    // A stored change, so that the commands are enabled.
    user::click_cell(table(), ter, 6);
    user::type(table(), "105");
    user::key(VK_RETURN);
    user::key(VK_ESCAPE);
    ASSERT_EQ(nodes()[4].ter, value_pair(105));
    ASSERT_TRUE(Form1->a_Undo->Enabled());

    struct Case {
        const char* what;
        std::function<void()> undo, redo;
    } cases[] = {
        {"the keys", [] { user::key('Z', ssCtrl); }, [] { user::key('Y', ssCtrl); }},
        // The menu's items are enabled by the stored changes: undo has one,
        // redo none, so redo comes from its key.
        {"the Edit menu", [] { choose_edit_item(Form1->a_Undo); }, [] { user::key('Y', ssCtrl); }},
    };
    int node = 0;
    for (const Case& c : cases) {
        user::click_cell(table(), ter, node + 2);
        user::type(table(), "102.5");
        c.undo();
        ASSERT_TRUE(table()->EditorMode()) << c.what;
        EXPECT_EQ(table()->EditorText(), "101.00") << c.what;
        EXPECT_EQ(nodes()[4].ter, value_pair(105)) << c.what << ": the stored change stays";
        c.redo();
        EXPECT_EQ(table()->EditorText(), "102.5") << c.what;
        user::key(VK_RETURN);
        user::key(VK_ESCAPE);
        EXPECT_EQ(nodes()[static_cast<std::size_t>(node)].ter, value_pair(102.5)) << c.what;
        // No cell open: the last stored change is taken back and brought back.
        c.undo();
        EXPECT_EQ(nodes()[static_cast<std::size_t>(node)].ter, value_pair(101)) << c.what;
        c.redo();
        EXPECT_EQ(nodes()[static_cast<std::size_t>(node)].ter, value_pair(102.5)) << c.what;
        ++node;
    }

    // The side panel's open cell too.
    if (!Form1->p_Side->Visible()) user::key(VK_F4);
    ASSERT_TRUE(Form1->p_Side->Visible());
    TStringAlignGrid* panel = Form1->sag_Panel;
    const int scale_row = col(column_kind::scale) - column_kind_count + panel->RowCount();
    user::click_cell(table(), ter, 3);
    user::click_cell(panel, 2, scale_row);
    const std::string before = panel->Cells(2, scale_row);
    user::type(panel, "250");
    choose_edit_item(Form1->a_Undo);
    ASSERT_TRUE(panel->EditorMode());
    EXPECT_EQ(panel->EditorText(), before);
    EXPECT_EQ(nodes()[1].ter, value_pair(102.5)) << "the stored change stays";
    user::key(VK_RETURN);
    EXPECT_EQ(nodes()[1].scale, 0);
}

TEST_F(CellEditing, RebuiltColumnsKeepTheCurrentCellAndStoreWhatWasTyped) {
    const int zag = col(column_kind::zag);
    struct Case {
        const char* what;
        std::function<void()> rebuild;
    } cases[] = {
        {"the settings' OK",
         [this] {
             ui().on_modal("Ttopcje", [](TForm&) { user::click(topcje->b_OK); });
             user::click(Form1->SpeedButton8);
         }},
        {"the side panel shown or hidden", [] { user::key(VK_F4); }},
        {"the columns built again", [] { Form1->przypisz_kolumny(false); }},
    };
    int node = 0;
    for (const Case& c : cases) {
        for (const bool typing : {false, true}) {
            const std::string what = std::string(c.what) + (typing ? ", a cell being typed in" : ", a cell chosen");
            user::click_cell(table(), zag, node + 2);
            if (typing) user::type(table(), "1.75");
            c.rebuild();
            EXPECT_EQ(table()->Col(), col(column_kind::zag)) << what;
            EXPECT_EQ(table()->Row(), node + 2) << what;
            EXPECT_EQ(table()->Selection(), (TGridRect{table()->Col(), node + 2, table()->Col(), node + 2})) << what;
            EXPECT_FALSE(table()->EditorMode()) << what << ": no editor is left open";
            if (typing) {
                EXPECT_EQ(nodes()[static_cast<std::size_t>(node)].zag, value_pair(1.75)) << what;
            }
            for (int k = 0; k < static_cast<int>(nodes().size()); ++k)
                EXPECT_EQ(nodes()[static_cast<std::size_t>(k)].ter, value_pair(101))
                    << what << ": nothing went elsewhere";
            node = (node + 1) % static_cast<int>(nodes().size());
        }
    }

    // A block selected stays selected.
    user::click_cell(table(), col(column_kind::ter), 3);
    user::click_cell(table(), zag, 5, ssShift);
    Form1->przypisz_kolumny(false);
    EXPECT_EQ(table()->Selection(), (TGridRect{col(column_kind::ter), 3, zag, 5}));
    EXPECT_EQ(table()->Col(), zag);
    EXPECT_EQ(table()->Row(), 5);

    // A column moved into the side panel: the current cell stays on its row.
    user::click_cell(table(), zag, 4);
    Form1->mi_col2panel->Click();
    EXPECT_EQ(table()->Row(), 4);
    EXPECT_LT(table()->Col(), table()->ColCount());
    EXPECT_FALSE(table()->EditorMode());
}

}  // namespace cell_editing_test
