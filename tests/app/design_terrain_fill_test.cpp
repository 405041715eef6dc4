// The design terrain that the automatic fill ("Teren projektowany", "jeżeli
// pusty") copies from the existing terrain: it follows a corrected terrain,
// the edit and its fill are one undo step, its hint and colour say it was
// filled in; once the user gives a value (typed, a block command) it is
// the user's and never follows. The project file keeps which is which.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "files/language.h"
#include "files/project_writer.h"
#include "forms/new_value.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/columns.h"
#include "model/messages.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/menus.h"
#include "platform/sysutils.h"
#include "support/fixture.h"

namespace {

const std::string filled_note = "Uzupełniony automatycznie z terenu istniejącego; zmienia się razem z nim."_cp;

class DesignTerrainFill : public ProgramTest {
protected:
    DesignTerrainFill() {
        prog->show_main_window();
        decimal_separator = '.';
        Form1->ts_Data->SetBounds(0, 0, 1300, 800);
        user::focus(Form1->sg1);
        topcje->cb_TerrainProj->SetChecked(true);
        topcje->cb_AutoTerrainProjLikeTerrainExist->SetItemIndex(0);  // "jeżeli pusty"
    }
    static TStringAlignGrid* table() { return Form1->sg1; }
    static int col(column_kind k) { return model().position_of(k); }
    static node_list& nodes() { return model().profiles.at(model().current_profile).nodes; }
    static wezel& node(std::size_t i) { return nodes().at(i); }
    static const std::string& cell(column_kind k, int n) { return table()->Cells(col(k), n + 2); }
    // The table scrolled to show the column first, as a person scrolls to
    // a column out of view.
    static void show_column(column_kind k) { user::scroll(table(), false, col(k)); }
    // Clicks a cell, types the text key by key and presses Enter; the
    // editor the table then opens on the next cell is left with Esc.
    static void type_cell(column_kind k, int n, std::string_view text) {
        show_column(k);
        user::click_cell(table(), col(k), n + 2);
        user::type(table(), text);
        user::key(VK_RETURN);
        if (table()->editing()) user::key(VK_ESCAPE);
    }
    // The hint the table shows for the mouse resting on a cell.
    static std::string hint_at(column_kind k, int n) {
        show_column(k);
        const TRect rc = table()->CellRect(col(k), n + 2);
        std::string text;
        THintInfo info;
        if (!table()->HintAt(rc.Left + 2, rc.Top + 2, text, info)) return "(none)";
        return text;
    }
    static bool coloured_as_computed(column_kind k, int n) {
        return table()->cell_colour(col(k), n + 2) == topcje->p_AutoColor->Color();
    }
    // Two nodes whose terrains were typed: the design terrain of both filled.
    static void two_typed_terrains() {
        type_cell(column_kind::ter, 0, "101.30");
        show_column(column_kind::ter);
        user::click_cell(table(), col(column_kind::ter), 2);
        user::key(VK_DOWN);  // the next node
        type_cell(column_kind::ter, 1, "100.80");
        ASSERT_EQ(nodes().size(), 2u);
        ASSERT_TRUE(node(0).terp_filled);
        ASSERT_TRUE(node(1).terp_filled);
    }
};

TEST_F(DesignTerrainFill, TheFilledDesignTerrainFollowsACorrectionAndGoesBackWithIt) {
    type_cell(column_kind::ter, 0, "101.30");
    ASSERT_EQ(nodes().size(), 1u);
    EXPECT_EQ(node(0).terp, value_pair(101.3));
    EXPECT_TRUE(node(0).terp_filled);
    EXPECT_EQ(cell(column_kind::terp, 0), "101.30");

    type_cell(column_kind::ter, 0, "101.50");
    EXPECT_EQ(node(0).ter, value_pair(101.5));
    EXPECT_EQ(node(0).terp, value_pair(101.5));
    EXPECT_EQ(node(0).terp_used, value_pair(101.5));
    EXPECT_EQ(cell(column_kind::terp, 0), "101.50");

    // One Ctrl+Z takes the correction and what it filled in back.
    user::key('Z', ssCtrl);
    EXPECT_EQ(node(0).ter, value_pair(101.3));
    EXPECT_EQ(node(0).terp, value_pair(101.3));
    EXPECT_TRUE(node(0).terp_filled);
    EXPECT_EQ(cell(column_kind::ter, 0), "101.30");
    EXPECT_EQ(cell(column_kind::terp, 0), "101.30");
    // The first terrain goes with its filled design terrain, and with the
    // node the typing into the empty profile made.
    user::key('Z', ssCtrl);
    EXPECT_TRUE(nodes().empty());

    user::key('Y', ssCtrl);
    user::key('Y', ssCtrl);
    EXPECT_EQ(node(0).ter, value_pair(101.5));
    EXPECT_EQ(node(0).terp, value_pair(101.5));
    EXPECT_TRUE(node(0).terp_filled);
    // Still filled after the steps went back and forth: it follows on.
    type_cell(column_kind::ter, 0, "101.70");
    EXPECT_EQ(node(0).terp, value_pair(101.7));
}

TEST_F(DesignTerrainFill, ATypedDesignTerrainNeverFollowsUntilItIsEmptiedAgain) {
    two_typed_terrains();
    // Another value typed: the user's. The same value committed again (as
    // walking through the cells with an editor open does) leaves it filled.
    type_cell(column_kind::terp, 0, "101.00");
    type_cell(column_kind::terp, 1, "100.80");
    EXPECT_FALSE(node(0).terp_filled);
    EXPECT_TRUE(node(1).terp_filled);
    type_cell(column_kind::ter, 0, "101.60");
    type_cell(column_kind::ter, 1, "100.90");
    EXPECT_EQ(node(0).terp, value_pair(101.0));
    EXPECT_EQ(cell(column_kind::terp, 0), "101.00");
    EXPECT_EQ(node(1).terp, value_pair(100.9));

    // Ctrl+Z takes the two terrains back, then the typed design terrain:
    // the filled one again, which follows.
    for (int i = 0; i < 3; ++i) user::key('Z', ssCtrl);
    EXPECT_EQ(node(0).terp, value_pair(101.3));
    EXPECT_TRUE(node(0).terp_filled);
    EXPECT_EQ(node(1).terp, value_pair(100.8));
    type_cell(column_kind::ter, 0, "101.40");
    EXPECT_EQ(node(0).terp, value_pair(101.4));

    // An emptied design terrain is filled in again.
    type_cell(column_kind::terp, 0, "99");
    EXPECT_FALSE(node(0).terp_filled);
    const int c = col(column_kind::terp);
    table()->FocusCell(c, 2, true);
    Form1->sg1BeforeEdit(table(), c, 2);
    table()->SetCell(c, 2, "");
    Form1->sg1AfterEdit(table(), c, 2);
    EXPECT_EQ(node(0).terp, value_pair(101.4));
    EXPECT_TRUE(node(0).terp_filled);
}

TEST_F(DesignTerrainFill, TheHintAndTheColourSayTheValueWasFilledIn) {
    two_typed_terrains();
    type_cell(column_kind::terp, 1, "100.50");
    EXPECT_EQ(hint_at(column_kind::terp, 0), "101.30000 / 101.30000\n" + filled_note);
    EXPECT_TRUE(coloured_as_computed(column_kind::terp, 0));
    // Typed: the plain hint, and light green where it differs.
    EXPECT_EQ(hint_at(column_kind::terp, 1), "100.50000 / 100.50000");
    EXPECT_FALSE(coloured_as_computed(column_kind::terp, 1));
    EXPECT_EQ(table()->cell_colour(col(column_kind::terp), 3), static_cast<TColor>(0x00C8FFD2));
    // The terrain itself is typed.
    EXPECT_FALSE(coloured_as_computed(column_kind::ter, 0));

    // In English the note comes from the language file.
    language_file = language_file_of("english");
    EXPECT_EQ(hint_at(column_kind::terp, 0),
              "101.30000 / 101.30000\nFilled in automatically from the existing terrain; follows its changes.");
}

TEST_F(DesignTerrainFill, BlockCommandsMakeTheValueTheUsersAndTheProjectFileKeepsTheMark) {
    two_typed_terrains();
    // "Zmień wartość" over both design terrains: 100.00 given.
    Form1->sg1->FocusCell(col(column_kind::terp), 2, true);
    Form1->sg1->SetSelection(TGridRect{col(column_kind::terp), 2, col(column_kind::terp), 3});
    ui().on_modal("TtNewValue", [](TForm&) {
        user::choose(tNewValue->rg_NewValue, 0);
        user::set_text(tNewValue->e_NewValue, "100");
        user::set_text(tNewValue->e_CurrentValue, "");
        user::click(tNewValue->b_OK);
    });
    Form1->pm_dane->PopupComponent = Form1->sg1;
    ui().pick_from_popup("Zmień wartość"_cp);
    Form1->pm_dane->Popup(0, 0);
    EXPECT_FALSE(node(0).terp_filled);
    type_cell(column_kind::ter, 0, "102");
    EXPECT_EQ(node(0).terp, value_pair(100));
    // Taken back whole: filled again, and following.
    user::key('Z', ssCtrl);
    user::key('Z', ssCtrl);
    EXPECT_TRUE(node(0).terp_filled);
    EXPECT_EQ(node(0).terp, value_pair(101.3));

    // A project file keeps the mark: a terrain corrected after the file
    // is opened again still moves the filled design terrain.
    const std::string path = home.file("filled.hlv");
    write_project_file(path);
    const std::string written = read_file(path);
    EXPECT_NE(written.find("\r\nterp_auto=1\xA4"
                           "1\xA4\r\n"),
              std::string::npos);
    Form1->otworz(path, false);
    ASSERT_EQ(nodes().size(), 2u);
    EXPECT_EQ(node(0).terp, value_pair(101.3));
    EXPECT_TRUE(node(0).terp_filled);
    type_cell(column_kind::ter, 0, "101.90");
    EXPECT_EQ(node(0).terp, value_pair(101.9));
    EXPECT_EQ(cell(column_kind::terp, 0), "101.90");
    EXPECT_EQ(hint_at(column_kind::terp, 0), "101.90000 / 101.90000\n" + filled_note);

    // A file written before the mark was kept (the same file without its
    // line, the line count of its header one less) reads every design
    // terrain as given, and is read whole.
    std::string older = written;
    const std::size_t mark = older.find("terp_auto=");
    older.erase(mark, older.find("\r\n", mark) + 2 - mark);
    const std::size_t count = older.find("linie=") + 6;
    const std::size_t count_end = older.find("\r\n", count);
    older.replace(count, count_end - count, std::to_string(std::stoi(older.substr(count, count_end - count)) - 1));
    write_file(path, older);
    Form1->otworz(path, false);
    ASSERT_EQ(nodes().size(), 2u);
    EXPECT_EQ(model().project_path, path);
    EXPECT_FALSE(model().project_modified);
    EXPECT_EQ(node(0).terp, value_pair(101.3));
    EXPECT_FALSE(node(0).terp_filled);
    type_cell(column_kind::ter, 0, "101.90");
    EXPECT_EQ(node(0).terp, value_pair(101.3));
    EXPECT_EQ(hint_at(column_kind::terp, 0), "101.30000 / 101.30000");
}

TEST_F(DesignTerrainFill, AnEmptyTerrainFillsNothingAndTheOtherModesAreAsBefore) {
    // A node added without a terrain: nothing is filled in.
    type_cell(column_kind::kom, 0, "start");
    ASSERT_EQ(nodes().size(), 1u);
    EXPECT_FALSE(node(0).terp_filled);
    EXPECT_EQ(hint_at(column_kind::terp, 0).find(filled_note), std::string::npos);
    // "zawsze": the design terrain is always the terrain, typed or not.
    topcje->cb_AutoTerrainProjLikeTerrainExist->SetItemIndex(1);
    type_cell(column_kind::terp, 0, "99");
    type_cell(column_kind::ter, 0, "101");
    EXPECT_EQ(node(0).terp, value_pair(101));
    // The fill switched off: nothing follows.
    topcje->cb_AutoTerrainProjLikeTerrainExist->SetItemIndex(0);
    topcje->cb_TerrainProj->SetChecked(false);
    type_cell(column_kind::ter, 0, "102");
    EXPECT_EQ(node(0).terp, value_pair(101));
}

}  // namespace
