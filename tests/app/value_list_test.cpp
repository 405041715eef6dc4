// The value lists of the node table and the side panel as a person uses
// them: typed keys open the list of proposals under the cell (or over it),
// preselect the first that begins with the typed text and wrap round with
// Up and Down; Enter, a press or the list's own keys take a proposal (an
// object inserted, a pipe series set); the last entry opens the list's
// editor. The table's cell hints show the stored values with more decimals.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/objects.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "forms/typoszereg.h"
#include "model/columns.h"
#include "model/pipe_series.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/input.h"
#include "platform/named_bytes.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/model_builders.h"
#include "support/profile_fixture.h"

namespace valuelists_test {

// The last line the tests expect in the material, comment and pipe-series lists; taking it opens
// that list's editor instead of writing a value. The object list never shows it.
const std::string customise = "            dostosuj listę..."_cp;

class ValueLists : public ProgramTest {
protected:
    // Each test starts with the main window shown, three nodes in profile "p1" and focus on the
    // table, so typed keys go straight into its cells.
    ValueLists() {
        prog->show_main_window();
        keep_entered_values();
        // CellHints cases set the separator again per case; every other expected number here uses
        // '.'.
        decimal_separator = '.';
        euro_rounding = true;
        // A fixed data page size keeps the table's visible rows and cell rectangles steady for the
        // placement tests, which measure them.
        Form1->ts_Data->SetBounds(0, 0, 1300, 800);
        // List 0 feeds the material column. The empty item is joined last, yet the shown list is
        // expected to start with one empty line and end with the customise entry: "", Stal, PVC,
        // stal nierdzewna, żeliwo, customise.
        settings().data_lists[0] = join_items({"Stal", "PVC", "stal nierdzewna", "żeliwo"_cp, ""});
        // List 1 feeds the comment column; it shows as "", Uwaga, uwaga na kabel, customise.
        settings().data_lists[1] = join_items({"Uwaga", "uwaga na kabel"});
        // Two pipe series; the first node's pipe belongs to the first.
        auto& series = model().project.pipe_series;
        series.clear();
        // Each tuple is a series name, its id and its diameters. Ids 3 and 5 are not positions:
        // taking "PVC-U" stores tidx 5 while series_index becomes 1.
        for (const auto& [name, id, sizes] : std::vector<std::tuple<std::string, int, std::vector<std::string>>>{
                 {"PE 100", 3, {"110", "160"}}, {"PVC-U", 5, {"200"}}}) {
            mat_rura_typosz s;
            s.main.name = name;
            s.main.id = id;
            s.diameter = sizes;
            series.push_back(s);
        }
        model().profiles.clear();
        add_profile("p1", 1, {0, 10, 20});
        model().profiles[0].rysuj = true;
        model().profiles[0].pl2r_wart = true;  // as the program makes a profile
        // Node 0 refers to "PE 100" by id, so its diameter list is "", 110, 160. Node 1 keeps no
        // series and gets no diameter list.
        model().profiles[0].nodes[0].tidx = 3;
        odswiez_idx_w_odc(0, 0xFFFF);
        Form1->tabs_odswiez(0);
        user::focus(Form1->sg1);
    }

    // The table column, or side-panel position, where the kind currently stands; kind_to_panel
    // changes it.
    static int col(column_kind k) { return model().position_of(k); }
    // at() throws on a node index the profile lacks instead of reading past the end.
    static wezel& node(int i) { return model().profiles[0].nodes.at(static_cast<std::size_t>(i)); }
    static TListBox* list() { return Form1->lb_listy; }
    static std::vector<std::string> items() {
        std::vector<std::string> out;
        for (int i = 0; i < list()->Items().Count(); ++i) out.push_back(list()->Items()[i]);
        return out;
    }
    // An empty string is a real proposal (the empty line), so "no selection" is reported as
    // "(none)" to keep the two apart.
    static std::string selected() {
        const int i = list()->ItemIndex();
        return i < 0 ? std::string("(none)") : list()->Items()[i];
    }
    // Clicks the node's cell of the table and types into it, key by key.
    static void type_cell(column_kind k, int n, const std::string& text) {
        // Rows 0 and 1 of the table are the header and units rows, so node n sits on row n + 2;
        // node 1 is on row 3.
        user::click_cell(Form1->sg1, col(k), n + 2);
        user::type(Form1->sg1, text);
    }
    // Where a control's client origin stands on a parent.
    static void origin(const TControl* c, const TControl* on, int& x, int& y) {
        // Adds each Left/Top up the parent chain until `on` is reached. If `on` is not an
        // ancestor, the walk runs to the top-level control.
        x = y = 0;
        for (; c && c != on; c = c->Parent()) {
            x += c->Left();
            y += c->Top();
        }
    }
    // The kind moved to the end of the column order, into the side panel.
    static void kind_to_panel(column_kind k) {
        // The position must be read before the shift below, because col(k) looks it up in this
        // same order.
        auto& order = model().column_order;
        const int from = col(k);
        // Order entries hold a kind number; 100 plus the kind (taken modulo 100) is what puts it
        // in the side panel. For example, kind 7 is stored as 107.
        const uint8_t moved = static_cast<uint8_t>(order[static_cast<std::size_t>(from)] % 100 + 100);
        // Later entries slide left one place, so the moved kind ends up last and panel_position of
        // the panel's last row points at it.
        for (int p = from; p + 1 < column_kind_count; ++p)
            order[static_cast<std::size_t>(p)] = order[static_cast<std::size_t>(p + 1)];
        order[column_kind_count - 1] = moved;
        // Columns are reassigned before the refresh so the table and panel are rebuilt from the
        // new order.
        Form1->przypisz_kolumny(false);
        Form1->odswiez_dane(0, true);
    }
};

// Each case opens an edit, checks the proposals and selection, then backs out with Escape.
// Matching ignores case ("st" selects "Stal"). The pipe series always preselects its first line.
// Text no entry starts with ("xy") leaves the list hidden.
TEST_F(ValueLists, TypedKeysOpenTheColumnsProposalsWithTheFirstThatBeginsWithTheTextSelected) {
    const std::vector<std::string> materials = {"", "Stal", "PVC", "stal nierdzewna", "żeliwo"_cp, customise};
    const std::vector<std::string> objects = {"", "studzienka", "zbiornik", "inne", "armatura"};
    struct Case {
        const char* what;
        column_kind kind;
        int node;
        std::string typed;
        std::vector<std::string> items;  // empty: the list stays hidden
        std::string selected;
    } cases[] = {
        {"a material, in any case", column_kind::mat, 0, "st", materials, "Stal"},
        {"a material with a Polish capital", column_kind::mat, 1, "Że"_cp, materials, "żeliwo"_cp},
        {"a material emptied again: the empty line", column_kind::mat, 0, "s\b", materials, ""},
        {"a material no proposal begins with", column_kind::mat, 0, "xy", {}, ""},
        {"a comment", column_kind::kom, 0, "UWAGA N", {"", "Uwaga", "uwaga na kabel", customise}, "uwaga na kabel"},
        {"the pipe series: the first whatever was typed",
         column_kind::pipe,
         0,
         "5",
         {"Domyślny"_cp, "PE 100", "PVC-U", customise},
         "Domyślny"_cp},
        {"the diameters of the node's series", column_kind::fi, 0, "16", {"", "110", "160"}, "160"},
        {"no diameters for a node without a series", column_kind::fi, 1, "1", {}, ""},
        {"an object", column_kind::obiekt, 0, "zb", objects, "zbiornik"},
    };
    for (const Case& c : cases) {
        type_cell(c.kind, c.node, c.typed);
        ASSERT_TRUE(Form1->sg1->editing()) << c.what;
        // Keys go on typing while the list shows.
        std::string typed = c.typed;
        if (typed.ends_with('\b')) typed.clear();
        EXPECT_EQ(Form1->sg1->EditorText(), typed) << c.what;
        if (c.items.empty()) {
            EXPECT_FALSE(list()->Visible()) << c.what;
        } else {
            EXPECT_TRUE(list()->Visible()) << c.what;
            EXPECT_EQ(items(), c.items) << c.what;
            EXPECT_EQ(selected(), c.selected) << c.what;
            // The list is shared by the table and side panel; its Hint names the grid that opened
            // it ("sag_Panel" in the panel tests).
            EXPECT_EQ(list()->Hint(), "sg1") << c.what;
        }
        // When the list never showed, the first Escape already ends the edit, so the second one is
        // sent only if the edit is still open.
        user::key(VK_ESCAPE);                             // the list
        if (Form1->sg1->editing()) user::key(VK_ESCAPE);  // the edit
        EXPECT_FALSE(list()->Visible()) << c.what;
        EXPECT_FALSE(Form1->sg1->editing()) << c.what;
    }
}

// "s" selects "Stal" at index 1. Up reaches index 0, a second Up wraps to the last line
// (customise), and Down wraps back to 0.
TEST_F(ValueLists, UpAndDownWrapRoundEscapeHidesAndEnterTakesTheMaterial) {
    type_cell(column_kind::mat, 1, "s");
    ASSERT_EQ(selected(), "Stal");
    user::key(VK_UP);
    EXPECT_EQ(selected(), "");
    user::key(VK_UP);
    EXPECT_EQ(selected(), customise);
    user::key(VK_DOWN);
    EXPECT_EQ(selected(), "");
    // Escape hides the list and keeps the edit with its text.
    user::key(VK_ESCAPE);
    EXPECT_FALSE(list()->Visible());
    EXPECT_TRUE(Form1->sg1->editing());
    EXPECT_EQ(Form1->sg1->EditorText(), "s");
    // Typing on shows it again; Enter takes the proposal and ends the edit.
    user::type(Form1->sg1, "t");
    ASSERT_TRUE(list()->Visible());
    user::key(VK_DOWN);
    user::key(VK_DOWN);
    ASSERT_EQ(selected(), "stal nierdzewna");
    user::key(VK_RETURN);
    EXPECT_EQ(node(1).mat, "stal nierdzewna");
    // Node 1 is on table row 3, so the taken proposal must show there as well as in the model.
    EXPECT_EQ(Form1->sg1->Cells(col(column_kind::mat), 3), "stal nierdzewna");
    EXPECT_FALSE(list()->Visible());
    EXPECT_FALSE(Form1->sg1->editing());
    EXPECT_TRUE(Form1->sg1->Focused());
    EXPECT_TRUE(model().project_modified);
}

// The list scrolls so the selection stands one line below the top, as far as it can. With 14 lines
// and 7 showing, the top stops at 14 − 7 = 7. "m03" gives top 2, while "m10" would want 9 and gets
// 7.
TEST_F(ValueLists, TheSelectedProposalStandsOnTheListsSecondLineAsFarAsTheListScrolls) {
    // Fourteen lines: the empty one, "m01" to "m12" and the customise entry;
    // seven show.
    std::vector<std::string> many;
    for (int i = 1; i <= 12; ++i) many.push_back(Format("m%.2d", {i}));
    settings().data_lists[0] = join_items(many);
    // The 2 pixels are left out of the height before dividing; the case tops depend on exactly
    // seven lines showing.
    ASSERT_EQ((list()->Height() - 2) / list()->ItemHeight, 7);
    struct Case {
        const char* typed;
        int selected;
        int top;
    } cases[] = {{"m01", 1, 0}, {"m03", 3, 2}, {"m07", 7, 6}, {"m10", 10, 7}, {"m12", 12, 7}};
    for (const Case& c : cases) {
        type_cell(column_kind::mat, 0, c.typed);
        EXPECT_EQ(list()->ItemIndex(), c.selected) << c.typed;
        EXPECT_EQ(list()->TopIndex, c.top) << c.typed;
        user::key(VK_ESCAPE);
        user::key(VK_ESCAPE);
    }
}

TEST_F(ValueLists, OnePressOnTheListTakesTheEntryUnderTheMouse) {
    type_cell(column_kind::mat, 0, "p");
    ASSERT_TRUE(list()->Visible());
    const TRect r = list()->ItemRect(4);
    user::mouse_down(list(), TMouseButton::mbLeft, 0, r.Left + 5, r.Top + 2);
    EXPECT_EQ(node(0).mat, "żeliwo"_cp);
    EXPECT_FALSE(list()->Visible());
    EXPECT_TRUE(Form1->sg1->Focused());
}

// With focus on the list itself, its own key handling must wrap the same way the table's does. The
// list is set to index 0 first so Up has to wrap.
TEST_F(ValueLists, TheListsOwnKeysWrapRoundHideAndTake) {
    type_cell(column_kind::kom, 0, "u");
    ASSERT_TRUE(list()->Visible());
    user::focus(list());
    list()->SetItemIndex(0);
    user::key(VK_UP);
    EXPECT_EQ(selected(), customise);
    user::key(VK_DOWN);
    EXPECT_EQ(selected(), "");
    user::key(VK_DOWN);
    EXPECT_EQ(selected(), "Uwaga");
    user::key(VK_RETURN);
    EXPECT_EQ(node(0).kom, "Uwaga");
    EXPECT_FALSE(list()->Visible());
    EXPECT_TRUE(Form1->sg1->Focused());

    // Node 1 gets the plain typed "u" because moving focus to the list ended the cell edit before
    // Escape was pressed.
    type_cell(column_kind::kom, 1, "u");
    user::focus(list());
    user::key(VK_ESCAPE);
    EXPECT_FALSE(list()->Visible());
    EXPECT_TRUE(Form1->sg1->Focused());
    EXPECT_EQ(node(1).kom, "u");  // the edit the list's focus ended
}

// The editor is chosen by column. Materials and comments open the options dialog on list 0 or 1
// with tree item 12 selected. The pipe series opens its own window. In every case the node stays
// untouched.
TEST_F(ValueLists, TheLastEntryOpensTheListsEditorAndLeavesTheCell) {
    struct Case {
        column_kind kind;
        const char* typed;
        const char* dialog;
        int list;  // the value list the settings show, -1 none
    } cases[] = {
        {column_kind::mat, "s", "Ttopcje", 0},
        {column_kind::kom, "u", "Ttopcje", 1},
        {column_kind::pipe, "1", "TtPipeSystem", -1},
    };
    for (const Case& c : cases) {
        // The value -2 is never a list index, so a dialog handler that never ran shows up as a
        // mismatch.
        int shown_list = -2;
        bool value_lists_page = false;
        std::vector<std::string> series;
        // One handler serves both dialogs; it reads the options and pipe-series controls whichever
        // dialog opened.
        ui().on_modal(c.dialog, [&](TForm&) {
            shown_list = topcje->cb_listy->ItemIndex();
            value_lists_page = topcje->tv_Config->Selected() == topcje->tv_Config->Items().Item(12);
            for (int i = 0; i < tPipeSystem->lb_System->Items().Count(); ++i)
                series.push_back(tPipeSystem->lb_System->Items()[i]);
        });
        type_cell(c.kind, 0, c.typed);
        // Up from index 0 wraps straight to customise. "s" and "u" select index 1, so they need a
        // second Up; the pipe list starts on index 0.
        user::key(VK_UP);
        if (selected() != customise) user::key(VK_UP);
        ASSERT_EQ(selected(), customise) << c.dialog;
        user::key(VK_RETURN);
        ASSERT_FALSE(ui().modal_forms.empty());
        EXPECT_EQ(ui().modal_forms.back(), c.dialog);
        EXPECT_FALSE(list()->Visible()) << c.dialog;
        if (c.list >= 0) {
            EXPECT_EQ(shown_list, c.list);
            EXPECT_TRUE(value_lists_page);
        } else {
            // The pipe-series window lists the project's series.
            EXPECT_EQ(series, (std::vector<std::string>{"3=PE 100", "5=PVC-U"}));
        }
        // Opening an editor writes nothing: the material and comment stay empty, and tidx keeps
        // the series id 3 set in the fixture.
        EXPECT_TRUE(node(0).mat.empty());
        EXPECT_TRUE(node(0).kom.empty());
        EXPECT_EQ(node(0).tidx, 3);
        if (Form1->sg1->editing()) user::key(VK_ESCAPE);
    }
}

// "1" selects "Domyślny" (index 0); two Downs reach "PVC-U". Its id 5 goes to tidx, and its
// position 1 goes to series_index. Taking "Domyślny" stores -1 in both.
TEST_F(ValueLists, TakingAPipeSeriesSetsTheNodesSeries) {
    type_cell(column_kind::pipe, 1, "1");
    user::key(VK_DOWN);
    user::key(VK_DOWN);
    ASSERT_EQ(selected(), "PVC-U");
    user::key(VK_RETURN);
    EXPECT_EQ(node(1).tidx, 5);
    EXPECT_EQ(node(1).series_index, 1);
    EXPECT_TRUE(model().project_modified);
    EXPECT_FALSE(Form1->sg1->editing());

    type_cell(column_kind::pipe, 0, "1");
    ASSERT_EQ(selected(), "Domyślny"_cp);
    user::key(VK_RETURN);
    EXPECT_EQ(node(0).tidx, -1);
    EXPECT_EQ(node(0).series_index, -1);
}

TEST_F(ValueLists, TakingAnObjectInsertsItWithTheKeyOfItsEntry) {
    allow_unused_script();
    struct Case {
        const char* what;
        const char* typed;
        int downs;                 // Down keys after typing
        const char* library_kind;  // what the library is offered
        TModalResult answer;
        const char* object;  // the node's object at the end
    } cases[] = {
        {"a sump taken with Enter", "stu", 0, "sump", mrOk, "sump"},
        {"a group reached with Down, confirmed", "s", 2, "inne", mrOk, "inne"},
        {"a group typed, the library closed", "arm", 0, "armatura", mrCancel, "zasuwa"},
    };
    // Each case restores the object "zasuwa" and refreshes the table so the library sees it as the
    // previous object. The library's answer decides whether the offered kind replaces it; Cancel
    // keeps "zasuwa".
    for (const Case& c : cases) {
        node(0).obiekt = "zasuwa";
        Form1->odswiez_dane(0, true);
        std::string offered, previous;
        ui().on_modal("TtObjects", [&](TForm& f) {
            offered = tObjects->l_Found->Hint();
            previous = tObjects->Hint();
            f.SetModalResult(c.answer);
        });
        type_cell(column_kind::obiekt, 0, c.typed);
        // "s" selects "studzienka" at index 1; two Downs pass "zbiornik" and reach "inne".
        for (int i = 0; i < c.downs; ++i) user::key(VK_DOWN);
        user::key(VK_RETURN);
        EXPECT_EQ(offered, c.library_kind) << c.what;
        EXPECT_EQ(previous, "zasuwa") << c.what;
        EXPECT_EQ(node(0).obiekt, c.object) << c.what;
        EXPECT_FALSE(list()->Visible()) << c.what;
        EXPECT_FALSE(Form1->sg1->editing()) << c.what;
    }
}

// Moving onto an object entry records its category, its submenu's position in the insert menu and
// the item within it. Entries 3 and 4 map to the "mi_Other" and "mi_Fittings" submenus.
TEST_F(ValueLists, TheObjectListsGroupEntriesRememberTheirGroupInTheMenu) {
    auto menu_position = [](const char* name) {
        for (int i = 0; i < Form1->mi_ObjectInsert->Count(); ++i)
            if (Form1->mi_ObjectInsert->Items(i)->Name() == name) return i;
        return -1;
    };
    struct Case {
        int entry;
        int category;
        int menu_position;
        int item;
    } cases[] = {
        {0, 0, 0, 3},
        {1, 1, 1, 0},
        {2, 2, 2, 1},
        {3, 9, menu_position("mi_Other"), 2},
        {4, 10, menu_position("mi_Fittings"), 3},
    };
    type_cell(column_kind::obiekt, 0, "s");
    ASSERT_TRUE(list()->Visible());
    EXPECT_EQ(Form1->chosen_category, 0);
    for (const Case& c : cases) {
        // The list is put one line before the entry, wrapping to 4 for entry 0, so the Down key
        // moves the list onto the entry the way the table does it.
        list()->SetItemIndex(c.entry == 0 ? 4 : c.entry - 1);
        user::key(VK_DOWN);  // the table steers the list and clicks it
        ASSERT_EQ(list()->ItemIndex(), c.entry);
        EXPECT_EQ(Form1->chosen_category, c.category) << c.entry;
        EXPECT_EQ(Form1->object_category, c.menu_position) << c.entry;
        EXPECT_EQ(Form1->chosen_item, c.item) << c.entry;
    }
}

// Normally the list's top-left is 1 pixel inside the cell's left edge and 1 pixel under its
// bottom, measured on the list's parent. When that would pass the table's height, the list's
// bottom is put 1 pixel above the cell instead.
TEST_F(ValueLists, TheListOpensUnderTheCellOrOverItWhereTheTableEnds) {
    int gx = 0, gy = 0;
    // Under the cell, 1 pixel in from its left edge.
    type_cell(column_kind::mat, 0, "s");
    ASSERT_TRUE(list()->Visible());
    origin(Form1->sg1, list()->Parent(), gx, gy);
    TRect cell = Form1->sg1->CellRect(col(column_kind::mat), 2);
    EXPECT_EQ(list()->Left(), gx + cell.Left + 1);
    EXPECT_EQ(list()->Top(), gy + cell.Bottom + 1);
    user::key(VK_ESCAPE);
    user::key(VK_ESCAPE);

    // The last row the table shows: over the cell.
    std::vector<double> chainages;
    for (int i = 0; i < 80; ++i) chainages.push_back(10.0 * i);
    model().profiles.clear();
    add_profile("p1", 1, {});
    for (int i = 0; i < 80; ++i) model().profiles[0].nodes.push_back(node_at(static_cast<uint16_t>(i + 1), 10.0 * i));
    Form1->tabs_odswiez(0);
    const int row = Form1->sg1->TopRow() + Form1->sg1->VisibleRowCount() - 1;
    user::click_cell(Form1->sg1, col(column_kind::mat), row);
    user::type(Form1->sg1, "s");
    ASSERT_TRUE(list()->Visible());
    cell = Form1->sg1->CellRect(col(column_kind::mat), row);
    ASSERT_GT(cell.Bottom + 1 + list()->Height(), Form1->sg1->Height());
    EXPECT_EQ(list()->Top() + list()->Height(), gy + cell.Top - 1);
}

// With the material moved to the panel's last row, column 2 is the value cell. The list's right
// edge meets that cell's right edge (its left plus ColWidths(2)), and its top is 1 pixel under the
// cell. Table row 3 makes node 1 the node the panel edits.
TEST_F(ValueLists, TheSidePanelsListIsRightAlignedWithItsValueCellAndTakesAPress) {
    kind_to_panel(column_kind::mat);
    TStringAlignGrid* panel = Form1->sag_Panel;
    const int row = panel->RowCount() - 1;
    ASSERT_EQ(Form1->panel_position(row), col(column_kind::mat));
    Form1->sg1->SetRow(3);  // node 1
    panel->SetTopRow(row);
    user::click_cell(panel, 2, row);
    user::type(panel, "pv");
    ASSERT_TRUE(list()->Visible());
    EXPECT_EQ(list()->Hint(), "sag_Panel");
    EXPECT_EQ(selected(), "PVC");
    int gx = 0, gy = 0;
    origin(panel, list()->Parent(), gx, gy);
    const TRect cell = panel->CellRect(2, row);
    EXPECT_EQ(list()->Left() + list()->Width(), gx + cell.Left + panel->ColWidths(2));
    EXPECT_EQ(list()->Top(), gy + cell.Bottom + 1);

    const TRect r = list()->ItemRect(list()->ItemIndex());
    user::mouse_down(list(), TMouseButton::mbLeft, 0, r.Left + 5, r.Top + 2);
    EXPECT_EQ(node(1).mat, "PVC");
    EXPECT_EQ(panel->Cells(2, row), "PVC");
    EXPECT_FALSE(list()->Visible());
    EXPECT_TRUE(panel->Focused());
}

// Waits for the side panel's key handler (sag_PanelKeyDown), which steers
// the list with Up, Down, Enter and Escape as the table's does.
TEST_F(ValueLists, TheSidePanelsKeysSteerTheListAndEnterTakesTheProposal) {
    // Table row 2 makes node 0 the node the panel's comment row edits. "u" selects "Uwaga", and
    // one Down moves to the next line.
    kind_to_panel(column_kind::kom);
    TStringAlignGrid* panel = Form1->sag_Panel;
    const int row = panel->RowCount() - 1;
    Form1->sg1->SetRow(2);
    panel->SetTopRow(row);
    user::click_cell(panel, 2, row);
    user::type(panel, "u");
    ASSERT_TRUE(list()->Visible());
    ASSERT_EQ(selected(), "Uwaga");
    user::key(VK_DOWN);
    EXPECT_EQ(selected(), "uwaga na kabel");
    user::key(VK_RETURN);
    EXPECT_EQ(node(0).kom, "uwaga na kabel");
    EXPECT_FALSE(list()->Visible());
    EXPECT_FALSE(panel->editing());
}

// After Escape hides the list, the edit stays open with "st". Firing the table's OnClick directly
// shows the list again, with its selection worked out from that text.
TEST_F(ValueLists, AClickInAnEditedListCellOffersTheListAgain) {
    type_cell(column_kind::mat, 0, "st");
    user::key(VK_ESCAPE);
    ASSERT_FALSE(list()->Visible());
    ASSERT_TRUE(Form1->sg1->editing());
    fire(Form1->sg1, Form1->sg1->OnClick, Form1->sg1);
    EXPECT_TRUE(list()->Visible());
    EXPECT_EQ(selected(), "Stal");
}

// Pressing Ctrl or Shift alone must not clear goEditing or goRangeSelect. The '7' typed after them
// starts the editor with "7" as its text.
TEST_F(ValueLists, CtrlLeavesTheTableCellEditingAndBlockSelectionOn) {
    TStringAlignGrid* table = Form1->sg1;
    user::click_cell(table, col(column_kind::ter), 2);
    // Ctrl goes down and up, Shift after it: the table still edits cells
    // and selects blocks, and the next character opens the cell with it.
    user::key(VK_CONTROL, ssCtrl);
    EXPECT_TRUE(table->Options & goEditing);
    EXPECT_TRUE(table->Options & goRangeSelect);
    user::key(VK_SHIFT, ssShift);
    EXPECT_TRUE(table->Options & goEditing);
    EXPECT_TRUE(table->Options & goRangeSelect);
    user::key(VK_CONTROL, ssCtrl);
    user::key('7', 0, '7');
    EXPECT_TRUE(table->EditorMode());
    EXPECT_EQ(table->EditorText(), "7");
}

// Fixture for cell hints: every kind is put in the table, in kind order.
class CellHints : public ValueLists {
protected:
    CellHints() {
        // Every kind in the table.
        for (std::size_t p = 0; p < column_kind_count; ++p) model().column_order[p] = static_cast<uint8_t>(p);
        Form1->przypisz_kolumny(false);
        Form1->odswiez_dane(0, true);
    }
    // The hint the table shows for the mouse resting on a cell.
    static std::string hint_at(int c, int r) {
        TStringAlignGrid* t = Form1->sg1;
        // Scrolls so column c shows. The max keeps the left column out of the fixed columns when c
        // is one of them.
        t->SetLeftCol(std::max(t->FixedCols(), c));
        const TRect rc = t->CellRect(c, r);
        std::string text;
        THintInfo info;
        // A cell with no hint reads "(none)". Where there is a hint, the hook's text must equal
        // cell_hint for that cell.
        if (!t->HintAt(rc.Left + 2, rc.Top + 2, text, info)) return "(none)";
        EXPECT_EQ(t->cell_hint(c, r), text);
        return text;
    }
};

// Hints show node 1's stored values with more decimals than the table. Levels use 5 decimals:
// 101.123456 shows as 101.12346. The pipe ordinate, depth, slope and flow use 4. The decimal
// separator follows the setting.
TEST_F(CellHints, StoredValuesShowWithMoreDecimalsThanTheTable) {
    wezel& w = node(1);
    w.ter_used = {101.123456, 101.2};
    w.terp_used = {100.0, 100.5};
    w.lin_used = {98.25, 98.25};
    w.lin2_used = {97.000004, 97.0};
    w.dno = {99.123456, 98.5};
    w.zag = {1.5, 2.25};
    w.spad = 0.123456;
    w.flow = 1.5;
    w.flow_in = 2.25;
    w.wsplx = 5600123.25;
    w.wsply = 0.5;
    w.rad = 2.5;
    w.mat = "PE";
    struct Case {
        column_kind kind;
        char separator;
        const char* hint;
    } cases[] = {
        {column_kind::ter, '.', "101.12346 / 101.20000"},
        {column_kind::ter, ',', "101,12346 / 101,20000"},
        {column_kind::terp, '.', "100.00000 / 100.50000"},
        {column_kind::lin, '.', "98.25000 / 98.25000"},
        {column_kind::lin2, '.', "97.00000 / 97.00000"},
        {column_kind::dno, '.', "99.1235 / 98.5000"},
        {column_kind::zag, '.', "1.5000 / 2.2500"},
        {column_kind::spad, '.', "0.1235"},
        {column_kind::sflow, '.', "1.5000 + 2.2500"},
        {column_kind::wsplx, '.', "5600123.25"},
        {column_kind::wsply, ',', "0,5"},
        {column_kind::rad, '.', "2.50000"},
        {column_kind::mat, '.', "(none)"},
        {column_kind::dlug, '.', "(none)"},
    };
    for (const Case& c : cases) {
        decimal_separator = c.separator;
        // Row 3 is node 1, the node whose values are set above.
        EXPECT_EQ(hint_at(col(c.kind), 3), c.hint) << column_of(c.kind).key << " " << c.separator;
    }
}

// Row 0 shows the column title and the units row shows nothing. Once the profile has no nodes, its
// rows have no hint while the header keeps one.
TEST_F(CellHints, TheHeaderShowsTheColumnsTitleAndTheUnitsRowNothing) {
    EXPECT_EQ(hint_at(col(column_kind::ter), 0), "Teren istn.");
    EXPECT_EQ(hint_at(col(column_kind::kol), 0), "Kolizje");
    EXPECT_EQ(hint_at(col(column_kind::ter), 1), "(none)");
    // A profile without nodes: no hints on its rows.
    model().profiles[0].nodes.clear();
    Form1->tabs_odswiez(0);
    EXPECT_EQ(hint_at(col(column_kind::ter), 2), "(none)");
    EXPECT_EQ(hint_at(col(column_kind::ter), 0), "Teren istn.");
}

}  // namespace valuelists_test
