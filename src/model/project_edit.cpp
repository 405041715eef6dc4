#include "model/project_edit.h"

#include "model/state.h"
#include "platform/command_scope.h"

namespace {
edit_journal* g_journal = nullptr;
// The row steps in force (model/project_edit.h), innermost.
step_each_input* g_rows = nullptr;
}

void set_edit_journal(edit_journal* journal) { g_journal = journal; }
edit_journal* current_edit_journal() { return g_journal; }

bool editing_as(project_edit::kind k) {
    const model_state& m = model();
    return m.edit.depth > 0 && m.edit.kind == static_cast<int>(k);
}

project_edit::project_edit(kind k) : kind_(k) {
    model_state& m = model();
    if (m.edit.depth++ == 0) {
        m.edit.changed = false;
        m.edit.sumps_changed = false;
        m.edit.unsaved = false;
        m.edit.saved = false;
        m.edit.kind = static_cast<int>(k);
        m.edit.serial = 0;
        m.edit.join_serial = 0;
        if (k == kind::change && g_journal) g_journal->opened();
    } else if (k != kind::change) {
        // A project read, or a step taken back, within a command: the
        // command makes no step of its own.
        m.edit.kind = static_cast<int>(k);
    }
    changed_before_ = m.edit.changed;
}

project_edit::~project_edit() {
    model_state& m = model();
    if (--m.edit.depth > 0) return;
    if (m.edit.sumps_changed) m.project.sumps.forget_lookups();
    const auto k = static_cast<kind>(m.edit.kind);
    const bool changed = m.edit.changed && k == kind::change;
    m.edit.changed = false;
    m.edit.sumps_changed = false;
    if (g_journal) {
        if (k == kind::change) g_journal->closed();
        else if (k == kind::load) g_journal->loaded();
        else g_journal->exchanged();
        if (m.edit.unsaved) g_journal->unsaved();
    } else if (changed || m.edit.unsaved) {
        set_project_modified(true);
    }
    m.edit.serial = 0;
    m.edit.join_serial = 0;
    m.edit.unsaved = false;
    m.edit.saved = false;
}

void project_edit::mark_unsaved() {
    model_state& m = model();
    if (m.edit.depth > 0) m.edit.unsaved = true;
    else if (g_journal) g_journal->unsaved();
    else set_project_modified(true);
}

uint64_t project_edit::step_serial() {
    const model_state& m = model();
    return m.edit.depth > 0 && m.edit.kind == static_cast<int>(kind::change) ? m.edit.serial : 0;
}

void project_edit::join_with(uint64_t serial) {
    model_state& m = model();
    if (serial != 0 && serial != m.edit.serial) m.edit.join_serial = serial;
}

void project_edit::end_step_here() {
    model_state& m = model();
    if (m.edit.depth == 0 || m.edit.kind != static_cast<int>(kind::change) || !g_journal) return;
    if (m.edit.sumps_changed) m.project.sumps.forget_lookups();
    m.edit.changed = false;
    m.edit.sumps_changed = false;
    g_journal->closed();
    if (m.edit.unsaved) g_journal->unsaved();
    m.edit.unsaved = false;
    m.edit.saved = false;
    m.edit.join_serial = 0;
    g_journal->opened();
}

step_each_input::step_each_input(std::function<std::pair<int, int>()> where)
    : previous_(g_rows), where_(std::move(where)), depth_(command_depth()) {
    g_rows = this;
}

step_each_input::~step_each_input() { g_rows = previous_; }

void step_each_input::input_began() {
    step_each_input* s = g_rows;
    // An input of the window begins one deeper than the command that
    // showed it; one of a window it opened in turn, deeper still.
    if (!s || command_depth() != s->depth_ + 1) return;
    const auto [row, count] = s->where_();
    s->row_at_begin_ = row;
    s->count_at_begin_ = count;
    // Another row: the step of the row left ends.
    if (s->dirty_ && row != s->open_row_) {
        s->dirty_ = false;
        project_edit::end_step_here();
    }
}

void step_each_input::input_ended() {
    step_each_input* s = g_rows;
    if (!s || command_depth() != s->depth_) return;
    const auto [row, count] = s->where_();
    if (!s->dirty_) {
        if (!g_journal || !g_journal->changed_since_opened()) return;
        s->dirty_ = true;
        // The row changed is the one the input began in, or the row it
        // made (typing into the blank last row makes the next blank one).
        const bool made = count > s->count_at_begin_ && s->row_at_begin_ != s->count_at_begin_ - 1;
        s->open_row_ = made ? row : s->row_at_begin_;
    }
    // A row deleted is a step of its own.
    if (count < s->count_at_begin_) {
        s->dirty_ = false;
        project_edit::end_step_here();
    }
}

void project_edit::changed() {
    if (kind_ == kind::change) model().edit.changed = true;
}

void project_edit::sumps_changed() {
    model().edit.sumps_changed = true;
    changed();
}

void project_edit::put_back() { model().edit.changed = changed_before_; }
