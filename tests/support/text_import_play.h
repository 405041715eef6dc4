// The user's moves in the text import dialog, for the tests that play it.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "forms/import.h"
#include "model/columns.h"
#include "model/state.h"
#include "platform/input.h"
#include "platform/sysutils.h"

namespace text_import_play {

// A click on the preview's column, then a double click on the role's line
// of the list (the clearing line for none).
inline void role(int col, std::optional<column_kind> kind) {
    TtImport& d = *tImport;
    user::click_cell(d.sag, col, 1);
    const std::string key = (kind ? IntToStr(model().position_of(*kind)) : std::string("-1")) + "=";
    for (int i = 0; i < d.lb_Columns->Items().Count(); ++i) {
        if (d.lb_Columns->Items()[i].rfind(key, 0) != 0) continue;
        user::choose(d.lb_Columns, i);
        user::double_click(d.lb_Columns);
        return;
    }
    ADD_FAILURE() << "no role line " << key;
}

}  // namespace text_import_play
