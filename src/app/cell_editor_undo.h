// Ctrl+Z and Ctrl+Y (the undo and redo commands) while a cell of the node
// table or the side panel is being edited act on the typing in that cell,
// as in every text field; an editor with no typing of its own to take back
// or do again leaves them to the stored changes.
#pragma once

class TForm1;

// Takes back (with `redo`, brings back) the last change of the text in the
// open cell editor of the node table or the side panel. True when the
// command is then done: the editor had a change to take back (bring back),
// or holds typing of its own; false when no cell is being edited, or the
// editor held nothing of its own (it is closed then).
bool cell_editor_undo(TForm1& window, bool redo);
