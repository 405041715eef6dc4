#include "app/undo.h"

#include "app/cell_editor_undo.h"
#include "files/project_journal.h"
#include "forms/rys1.h"
#include "model/project_edit.h"
#include "model/recalculation.h"
#include "model/state.h"

void TForm1::take_undo_step(bool backwards) {
    model_state& m = model();
    // An offer made by a renaming is over once steps go back or forth.
    withdraw_node_copy();
    // The step and what the recalculation makes of it: no step of its own.
    project_edit exchange(project_edit::kind::exchange);
    const taken_step taken = ::take_undo_step(backwards);
    if (taken.taken && !taken.profiles.empty() && !m.profiles.empty()) {
        if (taken.settings) {
            // The settings came back: everything they rule is made again.
            przypisz_kolumny(false);
            for (std::size_t p = 0; p < m.profiles.size(); ++p)
                if (static_cast<int>(p) != taken.profiles.front())
                    przelicz(static_cast<uint16_t>(p), false, all_columns);
        } else {
            // The profiles the step changed besides the one it shows are
            // recalculated too: nothing reads a stale value of theirs.
            for (std::size_t i = 1; i < taken.profiles.size(); ++i)
                if (taken.profiles[i] < static_cast<int>(m.profiles.size()))
                    przelicz(static_cast<uint16_t>(taken.profiles[i]), false, all_columns);
        }
        const int shown = taken.profiles.front() < static_cast<int>(m.profiles.size()) ? taken.profiles.front() : 0;
        tabs_odswiez(shown);
    }
    undo_lists_changed();
}

void TForm1::undo_lists_changed() {
    const model_state& m = model();
    a_Undo->SetEnabled(!m.undo_list.empty());
    a_Redo->SetEnabled(!m.redo_list.empty());
    // A note on what an earlier state of the project gave is stale once
    // another step is the newest.
    const uint64_t newest = m.undo_list.empty() ? 0 : m.undo_list.front().serial;
    // The note's own edit joined an earlier step: that step is the note's.
    if (note_step != 0 && m.edit.serial == note_step && m.edit.join_serial == newest) note_step = newest;
    if (!note_text.empty() && newest != note_step && StatusBar1->Panels(0)->Text() == note_text) {
        t_HintsTimer(nullptr);
        StatusBar1->Panels(0)->SetText("");
        note_text.clear();
    }
}

// With a cell editor open, the commands act on its typing alone.
void TForm1::a_UndoExecute(TObject*) {
    if (cell_editor_undo(*this, false)) return;
    take_undo_step(true);
}

void TForm1::a_RedoExecute(TObject*) {
    if (cell_editor_undo(*this, true)) return;
    take_undo_step(false);
}
