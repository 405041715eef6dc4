// The working state of the estimate windows that lives beside cost_data():
// the position the estimate window's copy left to paste, the library keys a
// generation skipped as ignored, the library list's request for a copy, the
// catalogue window's insert flag, the position editor's mark of a new
// library key, the resource the resource dialog edits, and the open
// estimates' edit histories. The Program owns it as it owns cost_data().
#pragma once

#include <string>
#include <vector>

#include "costing/estimate_edit.h"
#include "model/cost_state.h"

struct costing_state {
    // A position was copied (not an element); cleared at every opening of
    // the estimate window.
    bool paste_available = false;
    // The position the copy took (the paste's source); no other command
    // reads it.
    koszt_pozycja clipboard;
    // The library keys the last generation skipped because they stand on
    // the list of ignored positions; emptied at every opening of the
    // estimate window and by each generation.
    std::vector<std::string> ignored_found;
    // "Powiel" runs the edit command: the position editor offers a copy of
    // the library position under a new key.
    bool duplicate_request = false;
    // What choosing a resource in the catalogue window does while the
    // position editor shows: true appends it ("Insert"), false replaces
    // the selected one ("Change").
    bool catalogue_insert = false;
    // The library position in the position editor is new or has been given
    // another key than it was loaded with.
    bool new_library_key = false;
    // The resource the resource dialog was prepared for (a unit code 0:
    // a new catalogue entry).
    koszt_material edited_resource;
    // The open edit scope and every open estimate's undo and redo lists.
    estimate_edits edits;
};

costing_state& costing();
void set_costing(costing_state* s);
