#include "app/cell_editor_undo.h"

#include "forms/rys1.h"

bool cell_editor_undo(TForm1& window, bool redo) {
    for (TStringAlignGrid* grid : {window.sg1, window.sag_Panel}) {
        if (!grid || !grid->EditorMode()) continue;
        if (redo ? grid->EditorRedo() : grid->EditorUndo()) return true;
        // Typing the editor has not taken back or done again stays with it.
        if (grid->EditorModified()) return true;
        // An editor holding nothing of its own (the one the walk opened on
        // the next cell after a value was stored) leaves the key to the
        // stored changes: it closes, so that the cell shows what the step
        // brings back.
        grid->HideEditor();
        return false;
    }
    return false;
}
