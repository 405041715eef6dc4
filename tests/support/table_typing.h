// Typing into the main window's node table as a person does: the cell
// chosen, F2, the text typed over what the cell held, Enter. A proposal of
// the value list is dismissed (the typed text itself is meant), and the
// editor the table opens on the next cell is left.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "forms/rys1.h"
#include "model/columns.h"
#include "model/state.h"
#include "widgets/aligrid.h"
#include "platform/input.h"

inline void type_into_cell(column_kind kind, int node_index, const std::string& text) {
    Form1->sg1->FocusCell(model().position_of(kind), node_index + 2, true);
    user::focus(Form1->sg1);
    user::key(VK_F2);
    Form1->sg1->SetEditorText("");
    user::type(Form1->sg1, text);
    if (Form1->lb_listy->Visible()) user::key(VK_ESCAPE);
    user::key(VK_RETURN);
    if (Form1->sg1->editing()) user::key(VK_ESCAPE);
}

// Typing a node's value as a person does wherever its column stands: in
// the table, or in the side panel (shown by F4 when hidden) with the node's
// row chosen in the table first.
inline void type_node_value(column_kind kind, int node_index, const std::string& text) {
    const int position = model().position_of(kind);
    if (position < Form1->sg1->ColCount()) {
        type_into_cell(kind, node_index, text);
        return;
    }
    if (!Form1->p_Side->Visible()) user::key(VK_F4);
    TStringAlignGrid* panel = Form1->sag_Panel;
    user::click_cell(Form1->sg1, 0, node_index + 2);
    const std::string& title = model().column_titles[static_cast<std::size_t>(index_of(kind))];
    for (int row = 1; row < panel->RowCount(); ++row)
        if (panel->Cells(0, row) == title) {
            user::click_cell(panel, 2, row);
            user::type(panel, text);
            user::key(VK_RETURN);
            return;
        }
    ADD_FAILURE() << "no row of the side panel for the column " << index_of(kind);
}

// Types a node's value of the current profile where the window shows the
// kind's column: in the node table, or, when the column stands past the
// table's, in the side panel for the table's current node.
inline void type_where_shown(column_kind kind, int node_index, const std::string& text) {
    Form1->ts_Data->SetBounds(0, 0, 1300, 800);
    const int position = model().position_of(kind);
    TStringAlignGrid* grid = Form1->sg1;
    Form1->sg1->FocusCell(0, node_index + 2, true);
    if (position < Form1->sg1->ColCount()) {
        Form1->sg1->FocusCell(position, node_index + 2, true);
    } else {
        grid = Form1->sag_Panel;
        for (int r = 1; r < grid->RowCount(); ++r)
            if (Form1->panel_position(r) == position) grid->FocusCell(2, r, true);
    }
    user::focus(grid);
    user::key(VK_F2);
    grid->SetEditorText("");
    user::type(grid, text);
    if (Form1->lb_listy->Visible()) user::key(VK_ESCAPE);
    user::key(VK_RETURN);
    if (grid->editing()) user::key(VK_ESCAPE);
}
