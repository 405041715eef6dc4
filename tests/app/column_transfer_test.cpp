// The node table's column commands as a user runs them from the table's
// popup menu: the items' states over the table and the side panel, a
// column moved into the side panel and back, the data of one column moved
// into another through the transfer dialog (kept, deleted or swapped,
// undone cell by cell) and the preview's menu of the rows under the profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "files/settings_groups.h"
#include "forms/cols.h"
#include "forms/rys1.h"
#include "model/columns.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/ini.h"
#include "platform/input.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/model_builders.h"
#include "support/profile_fixture.h"

namespace columns_test {

// The fixture shows the main window and fixes the manual-value radio groups and the data page's
// bounds. It puts the focus on the table so that key presses reach it. Each test builds its own
// nodes with three_nodes.
class ColumnCommands : public ProgramTest {
protected:
    ColumnCommands() {
        prog->show_main_window();
        keep_entered_values();
        Form1->rg_ManuallyValueDistance->SetItemIndex(0);
        Form1->rg_ManuallyValue->SetItemIndex(3);
        Form1->rg_PipeOrdinateMode->SetItemIndex(0);
        Form1->ts_Data->SetBounds(0, 0, 1300, 800);
        user::focus(Form1->sg1);
    }

    static int col(column_kind k) { return model().position_of(k); }
    // at() throws on an index past the last node instead of reading outside the list.
    static wezel& node(std::size_t i) { return model().profiles[model().current_profile].nodes.at(i); }
    // The side panel's row of a kind that stands there.
    static int panel_row(column_kind k) { return col(k) - column_kind_count + Form1->sag_Panel->RowCount(); }
    // A click on the value of a panel row, the panel first scrolled to show it.
    static void click_panel(int row) {
        TStringAlignGrid* panel = Form1->sag_Panel;
        // The panel is scrolled so that its top row is two above the target, never above row 1.
        // The click then falls on the value column, 2.
        user::scroll(panel, true, std::max(1, row - 2));
        user::click_cell(panel, 2, row);
    }
    static void click_panel(column_kind k) { click_panel(panel_row(k)); }

    // Three nodes 10 m apart. Terrain N0 100.00, N1 101.00/100.50, N2
    // nothing; line 1 N0 99.00, N2 98.00 (`e` the empty value).
    static void three_nodes(double e = 0) {
        model().empty_value = static_cast<uint8_t>(e);
        model().profiles.clear();
        add_profile("profil1", 1, {0, 10, 20});
        odcinek& p = model().profiles[0];
        p.rysuj = true;
        p.pl2r_wart = true;  // as the program makes a profile
        p.stala = 3;
        for (wezel& w : p.nodes) {
            w.dlug = 10;
            w.ter = w.lin = w.lin2 = w.terp = value_pair(e);
        }
        p.nodes[0].ter = value_pair(100);
        // N1's terrain is a pair, so the transfers can be seen moving both parts: it shows as
        // "101.00/100.50".
        p.nodes[1].ter = {101, 100.5};
        p.nodes[0].lin = value_pair(99);
        p.nodes[2].lin = value_pair(98);
        // The undo and redo lists are cleared so that each test counts only its own steps.
        // tabs_odswiez(0) then refills the table from the model.
        model().undo_list.clear();
        model().redo_list.clear();
        Form1->tabs_odswiez(0);
    }

    // Opens pm_dane over a grid and picks the item of that caption (none:
    // the menu is closed without a choice).
    void popup(TStringAlignGrid* grid, const std::string& caption = {}) {
        if (caption.empty()) ui().dismiss_popup();
        else ui().pick_from_popup(caption);
        Form1->pm_dane->PopupComponent = grid;
        Form1->pm_dane->Popup(0, 0);
    }

    // What the transfer dialog showed when it opened.
    struct shown_dialog {
        std::string source;
        std::vector<std::string> lines;
        // It stays -1 if the dialog never showed.
        int selected = -1;
    };
    // Opens the transfer from the popup over a grid; `play` plays the
    // dialog once it shows.
    shown_dialog transfer(TStringAlignGrid* grid, const std::function<void(Ttcols&)>& play) {
        shown_dialog out;
        ui().on_modal("Ttcols", [&](TForm&) {
            out.source = tcols->st_ColFrom->Text();
            for (int i = 0; i < tcols->lb_ColumnList->Items().Count(); ++i)
                out.lines.push_back(tcols->lb_ColumnList->Items()[i]);
            out.selected = tcols->lb_ColumnList->ItemIndex();
            play(*tcols);
        });
        popup(grid, "Wymiana danych");
        return out;
    }
    // Plays the dialog: the box, the choice of the source's data, the line
    // of the target, then OK.
    static std::function<void(Ttcols&)> choose(bool only_current, int leave, int line) {
        return [=](Ttcols& d) {
            if (d.cb_OnlyCurrentNode->Checked() != only_current) user::click(d.cb_OnlyCurrentNode);
            user::choose(d.rg_SourceColData, leave);
            user::choose(d.lb_ColumnList, line);
            user::click(d.sb_Ok);
        };
    }
};

// --- the menu's states --------------------------------------------------------

TEST_F(ColumnCommands, TheMenuShowsTheItemsOfTheGridColumnAndSelectionItOpensOver) {
    // N1 holds an object, so the object editor's item shows when row 3 is current.
    three_nodes();
    node(1).obiekt = "osadnik";
    struct Case {
        const char* what;
        std::function<TStringAlignGrid*()> place;  // the cells chosen; the grid the menu opens over
        bool col2panel, col2data, adjust, slope, between, exchange, change_value;
    };
    // Slope interpolation appears only over a block of at least two slope rows. Interpolation
    // between nodes appears over the terrain and pipe-ordinate columns but not over the slope. The
    // exchange item is hidden over the slope and over the flow row, and changing a value is
    // disabled over a selection of two columns.
    const Case cases[] = {
        {"terrain, one row",
         [] {
             user::click_cell(Form1->sg1, col(column_kind::ter), 2);
             return Form1->sg1;
         },
         true, false, true, false, true, true, true},
        {"terrain, three rows",
         [] {
             user::click_cell(Form1->sg1, col(column_kind::ter), 2);
             user::click_cell(Form1->sg1, col(column_kind::ter), 4, ssShift);
             return Form1->sg1;
         },
         true, false, true, false, true, true, true},
        {"pipe ordinate, two rows",
         [] {
             user::click_cell(Form1->sg1, col(column_kind::dno), 3);
             user::click_cell(Form1->sg1, col(column_kind::dno), 4, ssShift);
             return Form1->sg1;
         },
         true, false, true, false, true, true, true},
        {"slope, two rows",
         [] {
             user::click_cell(Form1->sg1, col(column_kind::spad), 2);
             user::click_cell(Form1->sg1, col(column_kind::spad), 3, ssShift);
             return Form1->sg1;
         },
         true, false, true, true, false, false, true},
        {"slope, one row",
         [] {
             user::click_cell(Form1->sg1, col(column_kind::spad), 2);
             return Form1->sg1;
         },
         true, false, true, false, false, false, true},
        {"two columns",
         [] {
             user::click_cell(Form1->sg1, col(column_kind::ter), 2);
             user::click_cell(Form1->sg1, col(column_kind::dno), 2, ssShift);
             return Form1->sg1;
         },
         true, false, true, false, true, true, false},
        {"panel, line 1",
         [] {
             user::click_cell(Form1->sg1, col(column_kind::ter), 2);
             click_panel(column_kind::lin);
             return Form1->sag_Panel;
         },
         false, true, false, false, false, true, true},
        {"panel, Calc 1",
         [] {
             user::click_cell(Form1->sg1, col(column_kind::ter), 2);
             click_panel(column_kind::user1);
             return Form1->sag_Panel;
         },
         false, true, false, false, false, true, true},
        {"panel, flow, after three table rows",
         [] {
             user::click_cell(Form1->sg1, col(column_kind::ter), 2);
             user::click_cell(Form1->sg1, col(column_kind::ter), 4, ssShift);
             click_panel(column_kind::flow);
             return Form1->sag_Panel;
         },
         false, true, false, false, false, false, true},
    };
    // Each case sets the selection, returns the grid it ends on and opens the menu with no choice,
    // so only the items' states are updated.
    for (const Case& c : cases) {
        TStringAlignGrid* grid = c.place();
        popup(grid);
        EXPECT_EQ(Form1->mi_col2panel->Visible(), c.col2panel) << c.what;
        EXPECT_EQ(Form1->mi_col2data->Visible(), c.col2data) << c.what;
        EXPECT_EQ(Form1->a_AdjustColWidths->Visible(), c.adjust) << c.what;
        EXPECT_EQ(Form1->mi_SlopeInterpolation->Visible(), c.slope) << c.what;
        EXPECT_EQ(Form1->mi_InterpolationBetweenNodes->Visible(), c.between) << c.what;
        // Over an ordinate column it shows; without a block of rows it is
        // disabled and its hint says what it needs.
        if (c.between) {
            const TGridRect s = Form1->sg1->Selection();
            EXPECT_EQ(Form1->mi_InterpolationBetweenNodes->Enabled(), s.Bottom > s.Top) << c.what;
            EXPECT_EQ(Form1->mi_InterpolationBetweenNodes->Hint().empty(), s.Bottom > s.Top) << c.what;
        }
        EXPECT_EQ(Form1->mi_ColExchange->Visible(), c.exchange) << c.what;
        // With three nodes the exchange item is enabled in every case, even where it is hidden.
        EXPECT_TRUE(Form1->mi_ColExchange->Enabled()) << c.what;
        EXPECT_EQ(Form1->mi_ChangeValue->Enabled(), c.change_value) << c.what;
        EXPECT_TRUE(Form1->a_ProfileSplit->Enabled()) << c.what;
    }

    // The captions name the column under the menu.
    user::click_cell(Form1->sg1, col(column_kind::ter), 2);
    popup(Form1->sg1);
    EXPECT_EQ(Form1->mi_col2panel->Caption(), "Przenieś kolumnę \"Teren istn.\" do \"Panela\""_cp);
    click_panel(column_kind::lin2);
    popup(Form1->sag_Panel);
    EXPECT_EQ(Form1->mi_col2data->Caption(), "Przenieś kolumnę \"Linia2\" do tabeli \"Dane\""_cp);

    // The object editor's item follows the current node's object.
    for (const auto& [row, shown] : {std::pair{3, true}, std::pair{2, false}}) {
        user::click_cell(Form1->sg1, col(column_kind::ter), row);
        popup(Form1->sg1);
        EXPECT_EQ(Form1->mi_ObjectEdit->Visible(), shown) << row;
    }
    node(0).obiekt = "Oczyszczalnia";
    popup(Form1->sg1);
    EXPECT_TRUE(Form1->mi_ObjectEdit->Visible());

    // One node: no transfer, no split; no node: no object editor.
    model().profiles[0].nodes.resize(1);
    Form1->tabs_odswiez(0);
    user::click_cell(Form1->sg1, col(column_kind::ter), 2);
    popup(Form1->sg1);
    EXPECT_FALSE(Form1->mi_ColExchange->Enabled());
    EXPECT_FALSE(Form1->a_ProfileSplit->Enabled());
    EXPECT_TRUE(Form1->mi_ObjectEdit->Visible());
    model().profiles[0].nodes.clear();
    Form1->tabs_odswiez(0);
    popup(Form1->sg1);
    EXPECT_FALSE(Form1->mi_ObjectEdit->Visible());
}

// On the preview page the panel offers neither move, but the exchange still shows over it.
TEST_F(ColumnCommands, OnThePreviewPageThePanelOffersNoMoveIntoTheTable) {
    three_nodes();
    user::choose_page(Form1->PageControl1, Form1->ts_DrawingPreview->PageIndex());
    click_panel(column_kind::lin);
    popup(Form1->sag_Panel);
    EXPECT_FALSE(Form1->mi_col2data->Visible());
    EXPECT_FALSE(Form1->mi_col2panel->Visible());
    EXPECT_TRUE(Form1->mi_ColExchange->Visible());
}

TEST_F(ColumnCommands, AMenuOpenedOverAnotherControlChangesNothing) {
    three_nodes();
    user::click_cell(Form1->sg1, col(column_kind::spad), 2);
    popup(Form1->sg1);
    ASSERT_FALSE(Form1->mi_ColExchange->Visible());
    // The second Popup is called directly, not through popup(), so its dismissal is queued here.
    ui().dismiss_popup();
    Form1->pm_dane->PopupComponent = Form1->lb_listy;
    Form1->pm_dane->Popup(0, 0);
    // A menu opened over a control that is neither grid leaves the states the slope cell set: the
    // exchange stays hidden and the move into the panel stays visible.
    EXPECT_FALSE(Form1->mi_ColExchange->Visible());
    EXPECT_TRUE(Form1->mi_col2panel->Visible());
}

// --- column moves ---------------------------------------------------------------

TEST_F(ColumnCommands, AColumnMovedIntoThePanelComesBackAsTheTablesLastColumn) {
    // The profile has 14 table columns, and the break angle stands last.
    three_nodes();
    const auto builtin = model().column_order;
    const int columns = Form1->sg1->ColCount();
    ASSERT_EQ(columns, 14);

    // The last table column into the panel and back: the order as before.
    // The table is scrolled to it first, as a person scrolls to see it.
    user::scroll(Form1->sg1, false, columns - 1);
    user::click_cell(Form1->sg1, columns - 1, 2);
    popup(Form1->sg1, "Przenieś kolumnę \"Kąt załamania\" do \"Panela\""_cp);
    EXPECT_EQ(Form1->sg1->ColCount(), columns - 1);
    // A column in the panel is stored in column_order as 100 plus its kind's index, and the moved
    // one goes to the end.
    EXPECT_EQ(model().column_order.back(), 100 + index_of(column_kind::kat));
    const int last_row = Form1->sag_Panel->RowCount() - 1;
    EXPECT_EQ(Form1->sag_Panel->Cells(0, last_row), "Kąt załamania"_cp);
    click_panel(last_row);
    popup(Form1->sag_Panel, "Przenieś kolumnę \"Kąt załamania\" do tabeli \"Dane\""_cp);
    // Moving the last column out and back restores the built-in order exactly.
    EXPECT_EQ(model().column_order, builtin);
    EXPECT_EQ(Form1->sg1->ColCount(), columns);
    EXPECT_EQ(Form1->sg1->Cells(columns - 1, 0), "Kąt załamania"_cp);

    // A middle column goes last into the panel and comes back last into the table.
    user::scroll(Form1->sg1, false, Form1->sg1->FixedCols());
    user::click_cell(Form1->sg1, col(column_kind::zag), 2);
    popup(Form1->sg1, "Przenieś kolumnę \"Zagłębienie\" do \"Panela\""_cp);
    EXPECT_EQ(col(column_kind::zag), column_kind_count - 1);
    EXPECT_EQ(Form1->sg1->Cells(2, 0), "Długość"_cp);
    // The panel shows its value for the current node.
    node(0).zag = value_pair(1.25);
    // The value is set in the model and odswiez_dane refreshes the panel, which shows it with two
    // decimals.
    Form1->odswiez_dane(0, true);
    EXPECT_EQ(Form1->sag_Panel->Cells(2, Form1->sag_Panel->RowCount() - 1), "1.25");
    click_panel(Form1->sag_Panel->RowCount() - 1);
    popup(Form1->sag_Panel, "Przenieś kolumnę \"Zagłębienie\" do tabeli \"Dane\""_cp);
    // A column brought back from the panel is appended as the table's last column, not put back in
    // its built-in place, so the break angle moves to columns - 2.
    EXPECT_EQ(Form1->sg1->ColCount(), columns);
    EXPECT_EQ(col(column_kind::zag), columns - 1);
    EXPECT_EQ(Form1->sg1->Cells(columns - 1, 0), "Zagłębienie"_cp);
    EXPECT_EQ(Form1->sg1->Cells(columns - 1, 2), "1.25");
    EXPECT_EQ(col(column_kind::kat), columns - 2);
    // A panel row comes in after the table's columns, the panel keeps the rest.
    std::vector<int> panel;
    for (int p = columns; p < column_kind_count; ++p)
        panel.push_back(model().column_order[static_cast<std::size_t>(p)]);
    // The panel's entries keep rising order, 114 to 125: twelve kinds, each stored as 100 plus its
    // index.
    EXPECT_EQ(panel, (std::vector<int>{114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125}));
}

// --- the transfer -----------------------------------------------------------------

TEST_F(ColumnCommands, TheTransferOffersTheColumnsOfTheSourcesUnitWithTheFirstSelected) {
    // Each list line is "index=title". From the terrain, four ordinate columns are offered, with
    // the first one selected.
    three_nodes();
    user::click_cell(Form1->sg1, col(column_kind::ter), 2);
    const shown_dialog from_terrain = transfer(Form1->sg1, [](Ttcols& d) { user::click(d.sb_Cancel); });
    EXPECT_EQ(from_terrain.source, "Teren istn.");
    EXPECT_EQ(from_terrain.lines,
              (std::vector<std::string>{"1=Rzędna rury"_cp, "12=Teren proj.", "14=Linia", "15=Linia2"}));
    EXPECT_EQ(from_terrain.selected, 0);

    // From "Calc 1" the ordinates and the slope, whatever its unit.
    click_panel(column_kind::user1);
    // From Calc 1 the terrain itself and the slope (index 4) are offered too.
    const shown_dialog from_calc = transfer(Form1->sag_Panel, [](Ttcols& d) { user::click(d.sb_Cancel); });
    EXPECT_EQ(from_calc.source, "Calc 1");
    EXPECT_EQ(from_calc.lines, (std::vector<std::string>{"0=Teren istn.", "1=Rzędna rury"_cp, "4=Spadek",
                                                         "12=Teren proj.", "14=Linia", "15=Linia2"}));
    // Cancel leaves no undo step and no changed value.
    EXPECT_TRUE(model().undo_list.empty());
    EXPECT_EQ(node(0).ter, value_pair(100));
}

TEST_F(ColumnCommands, TerrainMovesIntoLine1KeptDeletedOrSwappedAsOneUndoStep) {
    struct Case {
        const char* what;
        double empty;
        bool only_current;
        int leave;
        std::vector<value_pair> terrain, line1;
    };
    const value_pair n1{101, 100.5};
    const Case cases[] = {
        {"pozostaw niezmienione",
         0,
         false,
         0,
         {value_pair(100), n1, value_pair(0)},
         {value_pair(100), n1, value_pair(0)}},
        {"usun", 0, false, 1, {value_pair(0), value_pair(0), value_pair(0)}, {value_pair(100), n1, value_pair(0)}},
        {"zamien", 0, false, 2, {value_pair(99), value_pair(0), value_pair(98)}, {value_pair(100), n1, value_pair(0)}},
        {"usun with the empty value 5",
         5,
         false,
         1,
         {value_pair(5), value_pair(5), value_pair(5)},
         {value_pair(100), n1, value_pair(5)}},
        {"usun, the current node N1 alone",
         0,
         true,
         1,
         {value_pair(100), value_pair(0), value_pair(0)},
         {value_pair(99), n1, value_pair(98)}},
    };
    for (const Case& c : cases) {
        three_nodes(c.empty);
        // The modified flag is cleared so that the transfer can be seen setting it.
        set_project_modified(false);
        user::click_cell(Form1->sg1, col(column_kind::ter), 3);
        const shown_dialog d = transfer(Form1->sg1, choose(c.only_current, c.leave, 2));
        ASSERT_EQ(d.lines.at(2), "14=Linia") << c.what;
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(node(i).ter, c.terrain[i]) << c.what << " N" << i;
            EXPECT_EQ(node(i).lin, c.line1[i]) << c.what << " N" << i;
        }
        EXPECT_EQ(model().undo_list.size(), 1u) << c.what;
        EXPECT_TRUE(model().project_modified) << c.what;
        EXPECT_TRUE(Form1->a_Undo->Enabled()) << c.what;
    }
}

TEST_F(ColumnCommands, OneCtrlZTakesTheWholeTransferBack) {
    three_nodes();
    user::click_cell(Form1->sg1, col(column_kind::ter), 2);
    const node_list before = model().profiles[0].nodes;
    transfer(Form1->sg1, choose(false, 1, 2));
    ASSERT_EQ(model().undo_list.size(), 1u);
    user::focus(Form1->sg1);
    user::key('Z', ssCtrl);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(node(i).ter, before[i].ter) << " N" << i;
        EXPECT_EQ(node(i).lin, before[i].lin) << " N" << i;
    }
    EXPECT_TRUE(model().undo_list.empty());
    // The table shows the terrain again.
    EXPECT_EQ(Form1->sg1->Cells(col(column_kind::ter), 3), "101.00/100.50");
    user::key('Y', ssCtrl);
    EXPECT_EQ(node(1).ter, value_pair(0));
    EXPECT_EQ(node(1).lin, (value_pair{101, 100.5}));
}

TEST_F(ColumnCommands, TheTransferShowsTheMovedValuesWithTheSystemsSeparator) {
    for (const char separator : {'.', ','}) {
        // decimal_separator is set before the nodes are built, so both the table and the panel
        // format with it.
        decimal_separator = separator;
        three_nodes();
        user::click_cell(Form1->sg1, col(column_kind::ter), 2);
        // Line 1 into the terrain, swapped.
        click_panel(column_kind::lin);
        transfer(Form1->sag_Panel, choose(false, 2, 0));
        const std::string sep(1, separator);
        EXPECT_EQ(Form1->sg1->Cells(col(column_kind::ter), 2), "99" + sep + "00") << separator;
        EXPECT_EQ(Form1->sg1->Cells(col(column_kind::ter), 4), "98" + sep + "00") << separator;
        EXPECT_EQ(Form1->table_text(col(column_kind::lin), 3), "101" + sep + "00/100" + sep + "50") << separator;
        EXPECT_EQ(node(1).lin, (value_pair{101, 100.5})) << separator;
    }
}

TEST_F(ColumnCommands, Calc1MovesItsComputedValueIntoTheSlopeAndStaysComputed) {
    // With this formula, Calc 1 equals each node's depth, as the ASSERT at N2 (2.5) shows.
    settings().calc_column_formula = "@_td_zaglebienie";
    three_nodes();
    const double depths[] = {1.5, 2.0, 2.5};
    for (std::size_t i = 0; i < 3; ++i) node(i).zag = value_pair(depths[i]);
    // N1's slope already equals its depth, so the transfer changes nothing there. It is still one
    // undo step.
    node(1).spad = 2.0;  // already the value moved
    Form1->tabs_odswiez(0);
    ASSERT_DOUBLE_EQ(node(2).calc1, 2.5);
    click_panel(column_kind::user1);
    transfer(Form1->sag_Panel, choose(false, 1, 2));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(node(i).spad, depths[i]) << i;
        EXPECT_DOUBLE_EQ(node(i).calc1, depths[i]) << i;
    }
    EXPECT_EQ(model().undo_list.size(), 1u);
    EXPECT_EQ(Form1->sg1->Cells(col(column_kind::spad), 2), "1.50");
}

TEST_F(ColumnCommands, TheDialogsKeysAndButtons) {
    struct Case {
        const char* what;
        std::function<void(Ttcols&)> play;
        bool moved;
    };
    const Case cases[] = {
        {"Enter in the list",
         [](Ttcols& d) {
             user::choose(d.lb_ColumnList, 2);
             user::key(VK_RETURN);
         },
         true},
        {"a double click on a line",
         [](Ttcols& d) {
             user::choose(d.lb_ColumnList, 2);
             user::double_click(d.lb_ColumnList);
         },
         true},
        {"Escape in the list",
         [](Ttcols& d) {
             user::choose(d.lb_ColumnList, 2);
             user::key(VK_ESCAPE);
         },
         false},
        {"Anuluj",
         [](Ttcols& d) {
             user::choose(d.lb_ColumnList, 2);
             user::click(d.sb_Cancel);
         },
         false},
    };
    for (const Case& c : cases) {
        three_nodes();
        user::click_cell(Form1->sg1, col(column_kind::ter), 2);
        TModalResult result = mrNone;
        transfer(Form1->sg1, [&](Ttcols& d) {
            c.play(d);
            // ModalResult is read inside the handler, while the dialog is still open.
            result = d.ModalResult();
        });
        EXPECT_NE(result, mrNone) << c.what << ": the dialog closes";
        EXPECT_EQ(node(0).lin, value_pair(c.moved ? 100 : 99)) << c.what;
        EXPECT_EQ(model().undo_list.empty(), !c.moved) << c.what;
    }
    // The dialog keeps its box and choice between openings.
    three_nodes();
    user::click_cell(Form1->sg1, col(column_kind::ter), 2);
    transfer(Form1->sg1, choose(true, 2, 0));
    bool kept_box = false;
    int kept_choice = -1;
    transfer(Form1->sg1, [&](Ttcols& d) {
        kept_box = d.cb_OnlyCurrentNode->Checked();
        kept_choice = d.rg_SourceColData->ItemIndex();
        user::click(d.sb_Cancel);
    });
    EXPECT_TRUE(kept_box);
    EXPECT_EQ(kept_choice, 2);
}

TEST_F(ColumnCommands, TheTargetListShowsTitlesOnTheSelectionColours) {
    three_nodes();
    user::click_cell(Form1->sg1, col(column_kind::ter), 2);
    std::vector<RecordingCanvas::Op> selected, other;
    transfer(Form1->sg1, [&](Ttcols& d) {
        RecordingCanvas canvas;
        d.lb_ColumnList->set_canvas(&canvas);
        d.lb_ColumnList->OnDrawItem(d.lb_ColumnList, 0, TRect{0, 0, 200, 16}, odSelected);
        selected = canvas.ops;
        canvas.ops.clear();
        d.lb_ColumnList->OnDrawItem(d.lb_ColumnList, 2, TRect{0, 16, 200, 32}, 0);
        other = canvas.ops;
        // The list's canvas is reset before the local RecordingCanvas goes out of scope at the end
        // of the handler.
        d.lb_ColumnList->set_canvas(nullptr);
        user::click(d.sb_Cancel);
    });
    // This returns the first text operation, or a default Op with empty text if none was drawn.
    auto text_of = [](const std::vector<RecordingCanvas::Op>& ops) {
        for (const auto& op : ops)
            if (op.kind == "text") return op;
        return RecordingCanvas::Op{};
    };
    ASSERT_FALSE(selected.empty());
    EXPECT_EQ(selected.front().kind, "fill");
    EXPECT_EQ(selected.front().brush.Color, clHighlight);
    EXPECT_EQ(text_of(selected).text, "Rzędna rury"_cp);
    EXPECT_EQ(text_of(selected).font.Color, clWhite);
    ASSERT_FALSE(other.empty());
    EXPECT_EQ(other.front().brush.Color, clWhite);
    EXPECT_EQ(text_of(other).text, "Linia");
    EXPECT_EQ(text_of(other).font.Color, clWindowText);
}

// --- the rows under the profile ------------------------------------------------

TEST_F(ColumnCommands, TheTableContentMenuSwitchesARowAndWritesTheSettingsInUse) {
    // Row 1's shown flag is switched through the table-content menu on the preview page. The menu
    // has one checked or unchecked item per row.
    three_nodes();
    std::vector<dane_pod_profil>& rows = settings().profile_table_rows;
    ASSERT_GE(rows.size(), 3u);
    const bool was = rows[1].shown;

    user::choose_page(Form1->PageControl1, Form1->ts_DrawingPreview->PageIndex());
    ASSERT_TRUE(Form1->tb_TableContent->Visible());
    ui().pick_from_popup(rows[1].name);
    Form1->pm_TableContent->PopupComponent = Form1->tb_TableContent;
    Form1->pm_TableContent->Popup(0, 0);
    TMenuItem* items = Form1->pm_TableContent->Items();
    ASSERT_EQ(items->Count(), static_cast<int>(rows.size()));
    for (int i = 0; i < items->Count(); ++i) {
        EXPECT_EQ(items->Items(i)->Caption(), rows[static_cast<std::size_t>(i)].name) << i;
        EXPECT_EQ(items->Items(i)->Checked(), rows[static_cast<std::size_t>(i)].shown) << i;
    }
    EXPECT_EQ(rows[1].shown, !was);
    EXPECT_EQ(items->Items(1)->Checked(), !was);
    // The user's settings file holds the switched row.
    auto stored_flag = [](const std::string& path) {
        const IniFile ini(path);
        for (const std::string& section : ini.ReadSections())
            if (section.rfind("table_content", 0) == 0) return ini.ReadString(section, "tab_1", "").substr(0, 1);
        return std::string("no section");
    };
    EXPECT_EQ(stored_flag(user_settings_file()), was ? "0" : "1");

    // A project's own settings file takes the next switch.
    const std::string own = home.file("own.ini");
    ini_write(own, "inne", "zero", "0");
    model().project.ConfigFile = own;
    ui().pick_from_popup(rows[1].name);
    // PopupComponent still names the button from the first popup.
    Form1->pm_TableContent->Popup(0, 0);
    EXPECT_EQ(rows[1].shown, was);
    EXPECT_EQ(stored_flag(own), was ? "1" : "0");
    EXPECT_EQ(stored_flag(user_settings_file()), was ? "0" : "1");

    // The button shows with the profile sheet alone.
    user::click(Form1->tb_PreviewScheme);
    EXPECT_FALSE(Form1->tb_TableContent->Visible());
    user::click(Form1->tb_PreviewProfile);
    EXPECT_TRUE(Form1->tb_TableContent->Visible());
}

}  // namespace columns_test
