// Ctrl+Z and Ctrl+Y (the undo and redo commands) while a cell of the node
// table or the side panel is being edited act on the typing in that cell,
// as in every text field, and never on the stored changes.
#pragma once

class TForm1;

// Takes back (with `redo`, brings back) the last change of the text in the
// open cell editor of the node table or the side panel. True when such an
// editor is open, whether or not it had a change to take back: the
// command is then done; false when no cell is being edited.
bool cell_editor_undo(TForm1& window, bool redo);
