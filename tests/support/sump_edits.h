// The project's sumps set up by a test as the program's commands change
// them: each change an edit of its own (model/project_edit.h).
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "model/project_edit.h"
#include "model/records.h"
#include "model/state.h"

inline void set_sumps(std::vector<mat_studzienka> sumps) {
    project_edit edit;
    model().project.sumps.assign(edit, std::move(sumps));
}

inline void clear_sumps() { set_sumps({}); }

// Appends a sump; returns its index.
inline std::size_t add_sump(mat_studzienka sump) {
    project_edit edit;
    return model().project.sumps.add(edit, std::move(sump));
}

// Runs `f` on sump `i` (mat_studzienka&).
template <class F>
void change_sump(std::size_t i, F&& f) {
    project_edit edit;
    f(model().project.sumps.change(edit, i));
}
