/*
 * Edits the model's one warning list and, after every change, tells the view whether the list
 * still holds any entry.
 */
#include "model/warnings.h"

#include "model/state.h"

void error_add(const error_spec& entry) {
    auto& w = model().warnings;
    w.push_back(entry);
    view().warnings_changed(!w.empty());
}

void error_del(char kind) {
    auto& w = model().warnings;
    if (kind == 'a') {
        w.clear();
    } else {
        // Walking from the end means an erase shifts only entries already checked, so no index
        // still to visit moves.
        for (std::size_t i = w.size(); i-- > 0;)
            if (w[i].kind == kind) w.erase(w.begin() + static_cast<std::ptrdiff_t>(i));
    }
    view().warnings_changed(!w.empty());
}

void error_del(char kind, uint16_t profile) {
    auto& w = model().warnings;
    std::erase_if(w, [&](const error_spec& e) { return e.kind == kind && e.first == profile; });
    view().warnings_changed(!w.empty());
}
