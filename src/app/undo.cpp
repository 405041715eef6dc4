#include "app/undo.h"

#include <algorithm>

#include "app/cell_editor_undo.h"
#include "forms/rys1.h"
#include "model/profile_set.h"
#include "model/records.h"
#include "model/recalculation.h"
#include "platform/sysutils.h"

namespace {

// What an entry keeps of its kind's value: as the node holds it, or
// nothing for the kinds whose entries change no node.
column_value held_by(column_kind k) {
    const column_node& n = column_of(k).node;
    return n.undo == undo_keeps::nothing ? column_value::none : n.value;
}

// Finds the nodes the entries of a step name. A step of a paste or a bulk
// change names thousands of nodes of one profile: the node ids of the
// profile last looked in are indexed once.
class step_locator {
public:
    // The profile index and the node index an entry names; false when
    // either is gone.
    bool locate(const tundo& e, std::size_t& profile, std::size_t& node) {
        const auto& profiles = model().profiles;
        if (profile_ < profiles.size() && profiles[profile_].idp == e.profile_id) {
            profile = profile_;
        } else {
            profile_ = profiles.size();
            for (std::size_t p = 0; p < profiles.size(); ++p)
                if (profiles[p].idp == e.profile_id) {
                    profile_ = p;
                    break;
                }
            if (profile_ == profiles.size()) return false;
            profile = profile_;
            index_.clear();
        }
        const auto& nodes = profiles[profile].nodes;
        if (index_.empty()) {
            index_.assign(65536, -1);
            for (std::size_t i = 0; i < nodes.size(); ++i)
                if (index_[nodes[i].id] < 0) index_[nodes[i].id] = static_cast<int>(i);
        }
        const int i = index_[e.node_id];
        if (i < 0) return false;
        node = static_cast<std::size_t>(i);
        return true;
    }

private:
    std::size_t profile_ = static_cast<std::size_t>(-1);
    std::vector<int> index_;
};

// A kind held as one number keeps it as the first half alone.
bool single_number(column_value h) { return h == column_value::number || h == column_value::scale; }

// The label of an entry: its column position and the value it keeps.
std::string entry_line(uint8_t column, const tundo& e) {
    if (held_by(e.kind) == column_value::text) return Format("%d=%s", {static_cast<int>(column), e.old_text});
    return Format("%d=%g/%g", {static_cast<int>(column), e.old1, e.old2});
}

// Puts an entry into the open step, or at the front as a step of its own;
// a step beyond the limit takes the oldest one off.
void push_entry(tundo&& e) {
    model_state& m = model();
    if (m.undo_scope_depth > 0 && m.undo_scope_started && !m.undo_list.empty()) {
        m.undo_list.front().entries.push_back(std::move(e));
    } else {
        m.undo_list.push_front(undo_step(std::move(e)));
        m.undo_list.front().serial = ++m.undo_serial;
        m.undo_scope_started = m.undo_scope_depth > 0;
        if (m.undo_list.size() > undo_step_limit) m.undo_list.pop_back();
    }
}

// The additional ordinate an entry names: at its recorded index when that
// is still it, else the first of its node and distance; false when gone.
bool find_ordinate(const odcinek& p, const tundo& e, std::size_t& at) {
    auto named = [&e](const rzedne_npm& r) { return r.node_id == e.node_id && r.distance == e.ordinate_distance; };
    const auto hint = static_cast<std::size_t>(e.ordinate);
    if (hint < p.ordinates.size() && named(p.ordinates[hint])) {
        at = hint;
        return true;
    }
    const auto found = std::find_if(p.ordinates.begin(), p.ordinates.end(), named);
    if (found == p.ordinates.end()) return false;
    at = static_cast<std::size_t>(found - p.ordinates.begin());
    return true;
}

}  // namespace

void read_undo_value(const wezel& w, tundo& e) {
    e.old1 = e.old2 = 0;
    e.old_text.clear();
    e.old_filled = false;
    const column_value h = held_by(e.kind);
    const column_node& n = column_of(e.kind).node;
    if (h == column_value::text) {
        e.old_text = w.*n.text;
        if (e.kind == column_kind::obiekt) {
            e.old_var = w.var;
            e.old_var2 = w.var2;
        } else {
            e.old_var.clear();
            e.old_var2.clear();
        }
    } else if (h != column_value::none) {
        const value_pair v = column_value_of(w, e.kind);
        e.old1 = v.s1;
        e.old2 = single_number(h) ? 0 : v.s2;
        if (n.filled) e.old_filled = w.*n.filled;
    }
}

void exchange_undo_value(wezel& w, tundo& e) {
    tundo current = e;
    read_undo_value(w, current);
    const column_value h = held_by(e.kind);
    const column_node& n = column_of(e.kind).node;
    if (h == column_value::text) {
        w.*n.text = e.old_text;
        if (e.kind == column_kind::obiekt) {
            w.var = e.old_var;
            w.var2 = e.old_var2;
        }
    } else if (h != column_value::none) {
        put_column_value(w, e.kind, {e.old1, e.old2});
        if (n.filled) w.*n.filled = e.old_filled;
    }
    e.old1 = current.old1;
    e.old2 = current.old2;
    e.old_text = std::move(current.old_text);
    e.old_filled = current.old_filled;
    e.old_var = std::move(current.old_var);
    e.old_var2 = std::move(current.old_var2);
}

std::vector<int> move_undo_step(std::deque<undo_step>& from, std::deque<undo_step>& to, bool backwards) {
    while (!from.empty()) {
        undo_step step = std::move(from.front());
        from.pop_front();
        std::vector<int> changed;
        // The set of profiles first: the entries may name the profiles it
        // brings back. A change that can no longer be made drops its step.
        if (step.profiles) {
            if (!exchange_profile_set(*step.profiles)) continue;
            changed.push_back(model().current_profile);
        }
        step_locator where;
        std::vector<tundo> kept;
        kept.reserve(step.entries.size());
        auto visit = [&](tundo& e) {
            std::size_t profile = 0, node = 0;
            if (!where.locate(e, profile, node)) return;  // its profile or node is gone
            odcinek& p = model().profiles[profile];
            if (e.ordinate >= 0) {
                std::size_t at = 0;
                if (!find_ordinate(p, e, at)) return;  // the ordinate is gone
                const value_pair now = p.ordinates[at].ordinate;
                p.ordinates[at].ordinate = {e.old1, e.old2};
                e.old1 = now.s1;
                e.old2 = now.s2;
                e.ordinate = static_cast<int32_t>(at);
            } else {
                exchange_undo_value(p.nodes[node], e);
            }
            if (std::find(changed.begin(), changed.end(), static_cast<int>(profile)) == changed.end())
                changed.push_back(static_cast<int>(profile));
            kept.push_back(std::move(e));
        };
        if (backwards) {
            for (auto e = step.entries.rbegin(); e != step.entries.rend(); ++e) visit(*e);
            std::reverse(kept.begin(), kept.end());
        } else {
            for (tundo& e : step.entries) visit(e);
        }
        step.entries = std::move(kept);
        if (step.empty()) continue;
        // The profile of the step's first entry is the one shown (the
        // current one after a change of the set of profiles).
        std::size_t first = 0, node = 0;
        if (!step.profiles && where.locate(step.entries.front(), first, node)) {
            auto at = std::find(changed.begin(), changed.end(), static_cast<int>(first));
            if (at != changed.end()) std::rotate(changed.begin(), at, at + 1);
        }
        to.push_front(std::move(step));
        return changed;
    }
    return {};
}

undo_step_scope::undo_step_scope() {
    model_state& m = model();
    if (m.undo_scope_depth++ == 0) m.undo_scope_started = false;
}

undo_step_scope::~undo_step_scope() {
    model_state& m = model();
    if (--m.undo_scope_depth == 0) m.undo_scope_started = false;
}

void record_value_change(uint8_t column, uint16_t profile, int node, const value_pair& old, bool old_filled) {
    model_state& m = model();
    if (profile >= m.profiles.size() || node < 0 ||
        static_cast<std::size_t>(node) >= m.profiles[profile].nodes.size() || column >= column_kind_count)
        return;
    const wezel& w = m.profiles[profile].nodes[static_cast<std::size_t>(node)];
    tundo e;
    e.kind = m.kind_at(column);
    const column_value h = held_by(e.kind);
    if (h == column_value::none || h == column_value::text) return;
    e.profile_id = m.profiles[profile].idp;
    e.node_id = w.id;
    tundo now = e;
    read_undo_value(w, now);
    e.old1 = old.s1;
    e.old2 = single_number(h) ? 0 : old.s2;
    e.old_filled = column_of(e.kind).node.filled && old_filled;
    if (now.old1 == e.old1 && now.old2 == e.old2 && now.old_filled == e.old_filled) return;
    e.line = entry_line(column, e);
    push_entry(std::move(e));
    if (Form1) Form1->a_Undo->SetEnabled(true);
}

bool record_node_change(uint16_t profile, int node, const wezel& before) {
    model_state& m = model();
    if (profile >= m.profiles.size() || node < 0 || static_cast<std::size_t>(node) >= m.profiles[profile].nodes.size())
        return false;
    const wezel& w = m.profiles[profile].nodes[static_cast<std::size_t>(node)];
    bool recorded = false;
    for (int k = 0; k < column_kind_count; ++k) {
        tundo e;
        e.kind = kind_from_index(k);
        if (held_by(e.kind) == column_value::none) continue;
        tundo now = e;
        read_undo_value(w, now);
        read_undo_value(before, e);
        if (now.old1 == e.old1 && now.old2 == e.old2 && now.old_filled == e.old_filled && now.old_text == e.old_text &&
            now.old_var == e.old_var && now.old_var2 == e.old_var2)
            continue;
        e.profile_id = m.profiles[profile].idp;
        e.node_id = w.id;
        e.line = entry_line(m.position_of(e.kind), e);
        push_entry(std::move(e));
        recorded = true;
    }
    if (recorded && Form1) Form1->a_Undo->SetEnabled(true);
    return recorded;
}

uint64_t newest_undo_step() {
    const model_state& m = model();
    return m.undo_list.empty() ? 0 : m.undo_list.front().serial;
}

bool join_newest_undo_step(uint64_t serial) {
    model_state& m = model();
    if (m.undo_list.empty() || serial == 0) return false;
    if (m.undo_list.front().serial == serial) return true;
    const auto at = std::find_if(m.undo_list.begin() + 1, m.undo_list.end(),
                                 [serial](const undo_step& s) { return s.serial == serial; });
    if (at == m.undo_list.end()) return false;
    undo_step joined = std::move(*at);
    undo_step& newest = m.undo_list.front();
    joined.entries.insert(joined.entries.end(), std::make_move_iterator(newest.entries.begin()),
                          std::make_move_iterator(newest.entries.end()));
    m.undo_list.erase(at);
    m.undo_list.front() = std::move(joined);
    return true;
}

void record_ordinate_change(uint8_t column, uint16_t profile, std::size_t ordinate, const value_pair& old) {
    model_state& m = model();
    if (profile >= m.profiles.size() || ordinate >= m.profiles[profile].ordinates.size() || column >= column_kind_count)
        return;
    const odcinek& p = m.profiles[profile];
    const rzedne_npm& r = p.ordinates[ordinate];
    if (r.ordinate == old) return;
    tundo e;
    e.kind = m.kind_at(column);
    e.profile_id = p.idp;
    e.node_id = r.node_id;
    e.ordinate = static_cast<int32_t>(ordinate);
    e.ordinate_distance = r.distance;
    e.old1 = old.s1;
    e.old2 = old.s2;
    e.line = entry_line(column, e);
    push_entry(std::move(e));
    if (Form1) Form1->a_Undo->SetEnabled(true);
}

autofill_watch::autofill_watch(uint16_t profile) : profile_(profile) {
    const model_state& m = model();
    if (profile >= m.profiles.size()) return;
    const auto& nodes = m.profiles[profile].nodes;
    before_.reserve(nodes.size());
    for (const wezel& w : nodes) before_.push_back({w.id, w.terp, w.terp_filled, w.szer});
}

void autofill_watch::record() const {
    model_state& m = model();
    if (profile_ >= m.profiles.size()) return;
    const auto& nodes = m.profiles[profile_].nodes;
    const uint8_t column = m.position_of(column_kind::terp);
    const uint8_t width = m.position_of(column_kind::szer);
    for (std::size_t i = 0; i < nodes.size() && i < before_.size(); ++i) {
        const wezel& w = nodes[i];
        const held& b = before_[i];
        if (w.id != b.id) continue;
        if (!(w.terp == b.value && w.terp_filled == b.filled))
            record_value_change(column, profile_, static_cast<int>(i), b.value, b.filled);
        if (!(w.szer == b.width)) record_value_change(width, profile_, static_cast<int>(i), b.width);
    }
}

void TForm1::undo(uint8_t column, uint16_t profile, int node, const std::string& text, double first, double second) {
    model_state& m = model();
    if (profile >= m.profiles.size() || node < 0 ||
        static_cast<std::size_t>(node) >= m.profiles[profile].nodes.size() || column >= column_kind_count)
        return;
    const wezel& w = m.profiles[profile].nodes[static_cast<std::size_t>(node)];
    tundo e;
    e.kind = m.kind_at(column);
    e.profile_id = m.profiles[profile].idp;
    e.node_id = w.id;
    read_undo_value(w, e);
    const column_value h = held_by(e.kind);
    bool record = false;
    if (h == column_value::text) {
        record = e.old_text != text && column_of(e.kind).node.undo != undo_keeps::never;
    } else {
        record = e.old1 != first || (!single_number(h) && e.old2 != second);
    }
    if (record) {
        e.line = entry_line(column, e);
        push_entry(std::move(e));
    }
    a_Undo->SetEnabled(!m.undo_list.empty());
}

void TForm1::take_undo_step(bool backwards) {
    model_state& m = model();
    // An offer made by a renaming is over once steps go back or forth.
    withdraw_node_copy();
    const std::vector<int> changed = backwards ? move_undo_step(m.undo_list, m.redo_list, true)
                                               : move_undo_step(m.redo_list, m.undo_list, false);
    if (!changed.empty()) {
        set_project_modified(true);
        // The profiles the step changed besides the one it shows are
        // recalculated too: nothing reads a stale value of theirs.
        for (std::size_t i = 1; i < changed.size(); ++i)
            przelicz(static_cast<uint16_t>(changed[i]), false, all_columns);
        tabs_odswiez(changed.front());
    }
    a_Undo->SetEnabled(!m.undo_list.empty());
    a_Redo->SetEnabled(!m.redo_list.empty());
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
