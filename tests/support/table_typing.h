// Typing into the main window's node table as a person does: the cell
// chosen, F2, the text typed over what the cell held, Enter. A proposal of
// the value list is dismissed (the typed text itself is meant), and the
// editor the table opens on the next cell is left.
#pragma once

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
