#include "model/project_edit.h"

#include "model/state.h"

project_edit::project_edit(kind k) : kind_(k) {
    model_state& m = model();
    if (m.edit.depth++ == 0) {
        m.edit.changed = false;
        m.edit.sumps_changed = false;
        m.edit.loading = k == kind::load;
    }
    changed_before_ = m.edit.changed;
}

project_edit::~project_edit() {
    model_state& m = model();
    if (--m.edit.depth > 0) return;
    if (m.edit.sumps_changed) m.project.sumps.forget_lookups();
    const bool changed = m.edit.changed && !m.edit.loading;
    m.edit.changed = false;
    m.edit.sumps_changed = false;
    if (changed) set_project_modified(true);
}

void project_edit::changed() {
    if (kind_ == kind::change) model().edit.changed = true;
}

void project_edit::sumps_changed() {
    model().edit.sumps_changed = true;
    changed();
}

void project_edit::put_back() { model().edit.changed = changed_before_; }
