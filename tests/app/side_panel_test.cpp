// The side panel beside the node table and the preview, used as a user uses
// it: showing and hiding it (F4, its tool button, the bar, a click on the
// window), its layout on both pages, stepping through the nodes, the
// clipboard, a dragged row, the crossing and casing-pipe editors opened
// from it, the cell hints and the empty row of a table that holds every kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "forms/kolizje.h"
#include "forms/oslonowe.h"
#include "forms/rys1.h"
#include "model/columns.h"
#include "model/messages.h"
#include "model/records.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/input.h"
#include "platform/services.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/model_builders.h"
#include "support/profile_fixture.h"

namespace {

class SidePanel : public ProgramTest {
protected:
    SidePanel() {
        keep_entered_values();
        prog->show_main_window();
    }

    // One profile of `count` nodes with terrain, coordinates and a material
    // each, shown in the table.
    static void make_nodes(int count) {
        model().profiles.clear();
        odcinek p;
        p.nazwa = "p1";
        p.idp = 1;
        p.rysuj = true;
        for (int i = 0; i < count; ++i) {
            wezel w = node_at(static_cast<uint16_t>(i + 1), 10.0 * i);
            w.ter = value_pair(100 + i);
            w.ter_used = w.ter;
            w.wsplx = 1000.5 + i;
            w.mat = "PVC";
            w.wez = "W" + std::to_string(i + 1);
            p.nodes.push_back(w);
        }
        model().profiles.push_back(p);
        model().current_profile = 0;
        Form1->tabs_odswiez(0);
        Form1->odswiez_dane(0, true);
    }
    // The kinds given stand in the panel, in that order; the others in the
    // table, in the order of the kinds.
    static void panel_holds(const std::vector<column_kind>& panel) {
        auto& order = model().column_order;
        std::size_t p = 0;
        for (int k = 0; k < column_kind_count; ++k)
            if (std::find(panel.begin(), panel.end(), kind_from_index(k)) == panel.end())
                order[p++] = static_cast<uint8_t>(k);
        for (column_kind k : panel) order[p++] = static_cast<uint8_t>(index_of(k) + 100);
        Form1->przypisz_kolumny(false);
    }
    // The panel row of a kind, -1 when it stands in the table.
    static int row_of(column_kind k) {
        for (int r = 1; r < Form1->sag_Panel->RowCount(); ++r)
            if (Form1->panel_position(r) == model().position_of(k)) return r;
        return -1;
    }
    // A page chosen by the user; the preview's page without the drawing its
    // showing makes.
    static void choose(TTabSheet* page) {
        const TNotifyEvent shown = Form1->ts_DrawingPreview->OnShow;
        Form1->ts_DrawingPreview->OnShow = nullptr;
        user::choose_page(Form1->PageControl1, page->PageIndex());
        Form1->ts_DrawingPreview->OnShow = shown;
    }
    // The panel's value cell of a kind, focused as a user clicks it.
    static void focus_panel_row(column_kind k) {
        const int row = row_of(k);
        ASSERT_GT(row, 0);
        user::focus(Form1->sag_Panel);
        Form1->sag_Panel->FocusCell(2, row, true);
    }
    static const wezel& node(int i) { return model().profiles.at(0).nodes.at(static_cast<std::size_t>(i)); }
};

// --- showing, hiding and the layout -----------------------------------------------------

TEST_F(SidePanel, ShowsOnTheDataPageAfterTheFirstShowing) {
    EXPECT_TRUE(Form1->p_Side->Visible());
    EXPECT_EQ(Form1->p_Side->Parent(), Form1->ts_Data);
    EXPECT_EQ(Form1->pan->Parent(), Form1->ts_Data);
    EXPECT_TRUE(Form1->a_Panel->Checked());
    EXPECT_TRUE(Form1->a_Panel->Enabled());
    EXPECT_TRUE(Form1->tb_panel->Down());
    EXPECT_TRUE(Form1->tb_dane1->Visible());
    EXPECT_EQ(Form1->pan->Caption(), "»"_cp);
    EXPECT_TRUE(Form1->gb_DataPanel->Visible());
    EXPECT_FALSE(Form1->gb_PreviewPanel->Visible());
    // The table selects ranges while the panel shows.
    EXPECT_TRUE(Form1->sg1->Options & goRangeSelect);
    EXPECT_TRUE(Form1->sg1->Options & goEditing);
}

// Each way of toggling, on each page: the widths, the bar's place and
// caption, the checked command, the group of the page, the table's editing.
TEST_F(SidePanel, EveryToggleLaysThePanelOutOnBothPages) {
    struct Way {
        const char* name;
        void (*toggle)();
    };
    const Way ways[] = {
        {"F4", [] { user::key(VK_F4); }},
        {"tool button", [] { user::click(Form1->tb_panel); }},
        {"bar", [] { user::click(Form1->pan); }},
        {"window", [] { user::click(Form1); }},
    };
    const int side = Form1->p_Side->Width();
    const int bar = Form1->pan->Width();
    for (TTabSheet* page : {Form1->ts_Data, Form1->ts_DrawingPreview}) {
        choose(page);
        // The page area as the window gives it to the sheet.
        page->SetBounds(0, 0, 900, 600);
        const bool data = page == Form1->ts_Data;
        const int whole = page->ClientWidth();
        // The tool button stands on the data page's tool bar only.
        EXPECT_EQ(Form1->tb_dane1->Visible(), data);
        for (const Way& way : ways) {
            if (!data && way.toggle == ways[1].toggle) continue;
            SCOPED_TRACE(std::string(way.name) + (data ? " on the data page" : " on the preview page"));
            for (bool shown : {false, true}) {
                way.toggle();
                ASSERT_EQ(Form1->p_Side->Visible(), shown);
                EXPECT_EQ(Form1->p_Side->Parent(), page);
                EXPECT_EQ(Form1->pan->Parent(), page);
                EXPECT_EQ(Form1->a_Panel->Checked(), shown);
                EXPECT_EQ(Form1->tb_panel->Down(), shown);
                // The table or the preview beside the bar, the bar beside the panel.
                const int width = shown ? whole - side - bar : whole - bar;
                EXPECT_EQ((data ? static_cast<TControl*>(Form1->sg1) : Form1->Zoombox)->Width(), width);
                EXPECT_EQ(Form1->pan->Left(), width);
                if (shown) {
                    EXPECT_EQ(Form1->p_Side->Left(), width + bar);
                }
                EXPECT_EQ(Form1->pan->Caption(), shown ? "»"_cp : "«"_cp);
                EXPECT_EQ(Form1->gb_DataPanel->Visible(), data);
                EXPECT_EQ(Form1->gb_PreviewPanel->Visible(), !data);
                // The table edits cells and selects blocks, panel or not.
                EXPECT_TRUE(Form1->sg1->Options & goEditing);
                EXPECT_TRUE(Form1->sg1->Options & goRangeSelect);
            }
        }
    }
}

TEST_F(SidePanel, StaysAsItWasAcrossPagesAndIsNotToggledOnTheOtherPages) {
    user::key(VK_F4);
    ASSERT_FALSE(Form1->p_Side->Visible());
    choose(Form1->ts_DrawingPreview);
    EXPECT_FALSE(Form1->p_Side->Visible());
    EXPECT_EQ(Form1->pan->Caption(), "«"_cp);
    EXPECT_FALSE(Form1->tb_dane1->Visible());

    // The title-block page: no panel command, a click on the window does nothing.
    choose(Form1->ts_InfoTable);
    EXPECT_FALSE(Form1->a_Panel->Enabled());
    user::click(Form1);
    EXPECT_FALSE(Form1->p_Side->Visible());
    EXPECT_EQ(Form1->p_Side->Parent(), Form1->ts_DrawingPreview);

    choose(Form1->ts_Data);
    EXPECT_TRUE(Form1->a_Panel->Enabled());
    EXPECT_TRUE(Form1->tb_dane1->Visible());
    EXPECT_FALSE(Form1->p_Side->Visible());
    user::key(VK_F4);
    EXPECT_TRUE(Form1->p_Side->Visible());
}

TEST_F(SidePanel, ThePreviewPageListsAllKindsAndTheDataPageOnlyThePanelOnes) {
    make_nodes(2);
    const int in_table = Form1->sg1->ColCount();
    ASSERT_LT(in_table, column_kind_count);
    EXPECT_EQ(Form1->sag_Panel->RowCount(), column_kind_count - in_table + 1);

    choose(Form1->ts_DrawingPreview);
    ASSERT_EQ(Form1->sag_Panel->RowCount(), column_kind_count + 1);
    const model_state& m = model();
    for (int r = 1; r <= column_kind_count; ++r) {
        EXPECT_EQ(Form1->panel_position(r), r - 1);
        EXPECT_EQ(Form1->sag_Panel->Cells(0, r),
                  m.column_titles[static_cast<std::size_t>(index_of(m.kind_at(static_cast<uint8_t>(r - 1))))]);
    }
    // The current node's values: its terrain in the row of the terrain.
    EXPECT_EQ(Form1->sag_Panel->Cells(2, 1 + m.position_of(column_kind::ter)), "100.00");

    choose(Form1->ts_Data);
    EXPECT_EQ(Form1->sg1->ColCount(), in_table);
    EXPECT_EQ(Form1->sag_Panel->RowCount(), column_kind_count - in_table + 1);
}

// --- the empty row -------------------------------------------------------------------------

TEST_F(SidePanel, WithEveryKindInTheTableTheOneRowTakesNothing) {
    make_nodes(2);
    panel_holds({});
    ASSERT_EQ(Form1->sag_Panel->RowCount(), 2);
    EXPECT_EQ(Form1->sag_Panel->Cells(0, 1), "");
    // The row would stand for the last position: that column's value stays.
    const column_kind last = model().kind_at(column_kind_count - 1);
    ASSERT_EQ(last, column_kind::rad);
    const double before = node(0).rad;
    set_project_modified(false);

    user::focus(Form1->sag_Panel);
    Form1->sag_Panel->FocusCell(2, 1, true);
    user::type(Form1->sag_Panel, "7");
    user::key(VK_RETURN);
    services().set_clipboard_text("9");
    user::key('V', ssCtrl);
    user::key(VK_INSERT, ssShift);
    user::double_click(Form1->sag_Panel);  // no editor opens: no responder is scripted
    EXPECT_EQ(node(0).rad, before);
    EXPECT_EQ(Form1->sag_Panel->Cells(2, 1), "");
    EXPECT_FALSE(model().project_modified);
    EXPECT_TRUE(ui().modal_forms.empty());
}

// --- stepping through the nodes -----------------------------------------------------------

TEST_F(SidePanel, LeftAndRightStepThroughTheNodesWithinTheTable) {
    make_nodes(3);
    const int x_row = row_of(column_kind::wsplx);
    ASSERT_GT(x_row, 0);
    user::focus(Form1->sag_Panel);
    Form1->sg1->SetRow(2);
    struct Step {
        Word key;
        int row;
        const char* x;
    };
    for (const Step& s : {Step{VK_LEFT, 2, "1000.500"}, Step{VK_RIGHT, 3, "1001.500"}, Step{VK_RIGHT, 4, "1002.500"},
                          Step{VK_RIGHT, 4, "1002.500"}, Step{VK_LEFT, 3, "1001.500"}}) {
        user::key(s.key);
        EXPECT_EQ(Form1->sg1->Row(), s.row);
        EXPECT_EQ(Form1->sag_Panel->Cells(2, x_row), s.x);
        EXPECT_EQ(Form1->l_NodeNo->Caption(),
                  Format("%s [%d/3]:",
                         {model().column_titles[static_cast<std::size_t>(index_of(column_kind::wez))], s.row - 1}));
    }
    // The panel keeps its cell.
    EXPECT_EQ(Form1->sag_Panel->Col(), 2);
}

TEST_F(SidePanel, EscapeLaysOutAgainWithoutHidingAndGivesTheTableTheFocus) {
    make_nodes(1);
    user::focus(Form1->sag_Panel);
    user::key(VK_ESCAPE);
    EXPECT_TRUE(Form1->p_Side->Visible());
    EXPECT_TRUE(Form1->sg1->Focused());
}

// --- the clipboard ------------------------------------------------------------------------

// A number pasted with either separator is stored, and the clipboard keeps
// it with the system's; a text row takes the text as it is.
TEST_F(SidePanel, PasteTurnsANumbersSeparatorIntoTheSystemsOne) {
    struct Case {
        char separator;
        column_kind kind;
        const char* clipboard;
        const char* left;  // on the clipboard afterwards
        double x;          // the coordinate stored
        const char* mat;   // the material stored
    };
    const Case cases[] = {
        {'.', column_kind::wsplx, "12,5", "12.5", 12.5, "PVC"},
        {'.', column_kind::wsplx, "12.5", "12.5", 12.5, "PVC"},
        {',', column_kind::wsplx, "12.5", "12,5", 12.5, "PVC"},
        {',', column_kind::wsplx, "12,5", "12,5", 12.5, "PVC"},
        {'.', column_kind::mat, "PE 1,5.2", "PE 1,5.2", 1000.5, "PE 1,5.2"},
        {',', column_kind::mat, "PE 1,5.2", "PE 1,5.2", 1000.5, "PE 1,5.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clipboard) + " with '" + c.separator + "'");
        decimal_separator = c.separator;
        make_nodes(2);
        panel_holds({column_kind::mat, column_kind::wsplx});
        Form1->sg1->SetRow(2);
        focus_panel_row(c.kind);
        services().set_clipboard_text(c.clipboard);
        user::key('V', ssCtrl);
        EXPECT_EQ(services().clipboard_text().value_or(""), c.left);
        EXPECT_DOUBLE_EQ(node(0).wsplx, c.x);
        EXPECT_EQ(node(0).mat, c.mat);
        EXPECT_TRUE(model().project_modified);
        set_project_modified(false);
    }
    decimal_separator = '.';
}

TEST_F(SidePanel, ClipboardKeysCopyAndPasteAndShiftDeleteCutsNothing) {
    make_nodes(2);
    panel_holds({column_kind::wsplx});
    Form1->sg1->SetRow(3);
    focus_panel_row(column_kind::wsplx);
    user::key('C', ssCtrl);
    EXPECT_EQ(services().clipboard_text().value_or(""), "1001.500");
    services().set_clipboard_text("");
    user::key(VK_INSERT, ssCtrl);
    EXPECT_EQ(services().clipboard_text().value_or(""), "1001.500");

    user::key(VK_DELETE, ssShift);
    EXPECT_DOUBLE_EQ(node(1).wsplx, 1001.5);
    EXPECT_EQ(services().clipboard_text().value_or(""), "1001.500");

    services().set_clipboard_text("7,25");
    user::key(VK_INSERT, ssShift);
    EXPECT_DOUBLE_EQ(node(1).wsplx, 7.25);
    EXPECT_EQ(Form1->sag_Panel->Cells(2, row_of(column_kind::wsplx)), "7.250");
    // The paste is one edit: undo gives the old value back.
    user::key('Z', ssCtrl);
    EXPECT_DOUBLE_EQ(node(1).wsplx, 1001.5);
}

TEST_F(SidePanel, TypedValueIsCommittedIntoTheCurrentNode) {
    make_nodes(2);
    panel_holds({column_kind::wsplx});
    Form1->sg1->SetRow(3);
    focus_panel_row(column_kind::wsplx);
    user::type(Form1->sag_Panel, "55.5");
    user::key(VK_RETURN);
    EXPECT_DOUBLE_EQ(node(1).wsplx, 55.5);
    EXPECT_DOUBLE_EQ(node(0).wsplx, 1000.5);
}

// --- a dragged row ------------------------------------------------------------------------

TEST_F(SidePanel, ADraggedRowMovesItsColumnInTheOrder) {
    make_nodes(1);
    panel_holds({column_kind::lin, column_kind::szer, column_kind::wsplx});
    const int first = model().position_of(column_kind::lin);
    ASSERT_EQ(first, column_kind_count - 3);
    Form1->sag_Panel->MoveRow(3, 1);
    EXPECT_EQ(model().kind_at(static_cast<uint8_t>(first)), column_kind::wsplx);
    EXPECT_EQ(model().kind_at(static_cast<uint8_t>(first + 1)), column_kind::lin);
    EXPECT_EQ(model().kind_at(static_cast<uint8_t>(first + 2)), column_kind::szer);
    // Still in the panel, in the new order; the table as it was.
    EXPECT_EQ(Form1->sg1->ColCount(), first);
    EXPECT_EQ(Form1->sag_Panel->Cells(0, 1),
              model().column_titles[static_cast<std::size_t>(index_of(column_kind::wsplx))]);
    EXPECT_EQ(Form1->sag_Panel->Cells(2, 1), "1000.500");
    EXPECT_EQ(Form1->sag_Panel->Cells(0, 2),
              model().column_titles[static_cast<std::size_t>(index_of(column_kind::lin))]);
}

// --- the annotation editors ---------------------------------------------------------------

TEST_F(SidePanel, TheCrossingAndCasingRowsOpenTheirEditorOnTheCurrentNode) {
    struct Case {
        column_kind kind;
        const char* form;
        int nodes;
        int row;            // of the table
        int first, second;  // the choosers
        bool by_enter;
    };
    const Case cases[] = {
        {column_kind::kol, "Ttkolizje", 3, 3, 1, 2, false},
        {column_kind::osl, "Ttoslonowe", 3, 4, 2, -1, true},
        // One node: the first chooser on it, the second unset.
        {column_kind::kol, "Ttkolizje", 1, 2, 0, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " over " + std::to_string(c.nodes) + " nodes");
        make_nodes(c.nodes);
        set_project_modified(false);
        Form1->sg1->SetRow(c.row);
        TComboBox* first = c.kind == column_kind::kol ? tkolizje->cb_wez_1 : toslonowe->cb_wez_1;
        TComboBox* second = c.kind == column_kind::kol ? tkolizje->cb_wez_2 : toslonowe->cb_wez_2;
        for (TComboBox* chooser : {first, second}) {
            chooser->Items().Clear();
            for (int i = 0; i < c.nodes; ++i) chooser->Items().Add("W" + std::to_string(i + 1));
            chooser->SetItemIndex(-1);
        }
        int seen_first = -2, seen_second = -2;
        ui().on_modal(c.form, [&](TForm&) {
            seen_first = first->ItemIndex();
            seen_second = second->ItemIndex();
        });
        focus_panel_row(c.kind);
        if (c.by_enter) user::key(VK_RETURN);
        else user::double_click(Form1->sag_Panel);
        EXPECT_EQ(seen_first, c.first);
        EXPECT_EQ(seen_second, c.second);
        // Opened and closed without a change, the editor leaves the project
        // unmodified; the nodes stay.
        EXPECT_FALSE(model().project_modified);
        EXPECT_EQ(model().profiles[0].nodes.size(), static_cast<std::size_t>(c.nodes));
        set_project_modified(false);
        if (Form1->sag_Panel->EditorMode()) user::key(VK_ESCAPE);
    }
}

TEST_F(SidePanel, OtherRowsOpenNoEditor) {
    make_nodes(2);
    focus_panel_row(column_kind::szer);
    user::double_click(Form1->sag_Panel);
    EXPECT_TRUE(ui().modal_forms.empty());
}

// --- hints and the value list ---------------------------------------------------------------

TEST_F(SidePanel, ParameterHintsAreTheColumnsTextsOfTheLanguageFile) {
    make_nodes(1);
    struct Case {
        column_kind kind;
        std::string hint;
    };
    for (const Case& c : {Case{column_kind::lin, "Linia"}, Case{column_kind::wsplx, "Wspł. X"_cp}}) {
        const int row = row_of(c.kind);
        ASSERT_GT(row, 0);
        std::string hint;
        bool show = true;
        THintInfo info;
        Form1->sag_Panel->OnShowHintCell(Form1->sag_Panel, 0, row, hint, show, info);
        EXPECT_EQ(hint, c.hint);
        // The value cells keep their own hint.
        std::string value_hint = "own";
        Form1->sag_Panel->OnShowHintCell(Form1->sag_Panel, 2, row, value_hint, show, info);
        EXPECT_EQ(value_hint, "own");
    }
    // Without a language file the key itself.
    const std::string kept = language_file;
    language_file.clear();
    std::string hint;
    bool show = true;
    THintInfo info;
    Form1->sag_Panel->OnShowHintCell(Form1->sag_Panel, 0, row_of(column_kind::lin), hint, show, info);
    language_file = kept;
    EXPECT_EQ(hint, "Line1");
}

TEST_F(SidePanel, SelectingAnotherPanelCellHidesTheValueList) {
    make_nodes(2);
    Form1->lb_listy->SetVisible(true);
    focus_panel_row(column_kind::szer);
    Form1->sag_Panel->FocusCell(2, row_of(column_kind::wsplx), true);
    EXPECT_FALSE(Form1->lb_listy->Visible());
}

}  // namespace
