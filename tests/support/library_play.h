// The user's moves in the object browser, for the tests and sample
// programs that play it.
#pragma once

#include <cstddef>
#include <string>

#include "editors/object_library.h"
#include "forms/objects.h"
#include "platform/input.h"
#include "platform/sysutils.h"

// The library's entry named `name` chosen in the open browser's list and
// taken by a double click; false when the list shows no entry of that name.
inline bool take_library_entry(const std::string& name) {
    for (int i = 0; i < tObjects->lb_Objects->Items().Count(); ++i) {
        const std::string& line = tObjects->lb_Objects->Items()[i];
        const int entry = StrToInt(line.substr(0, line.find('=')));
        if ((*tObjects->library)[static_cast<std::size_t>(entry)].main.name != name) continue;
        user::choose(tObjects->lb_Objects, i);
        user::double_click(tObjects->lb_Objects);
        return true;
    }
    return false;
}
