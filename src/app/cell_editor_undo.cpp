#include "app/cell_editor_undo.h"

#include "forms/rys1.h"

bool cell_editor_undo(TForm1& window, bool redo) {
    for (TStringAlignGrid* grid : {window.sg1, window.sag_Panel}) {
        if (!grid || !grid->EditorMode()) continue;
        if (redo) grid->EditorRedo();
        else grid->EditorUndo();
        return true;
    }
    return false;
}
