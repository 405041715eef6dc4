#include "app/undo.h"

#include <algorithm>

#include "forms/rys1.h"
#include "model/records.h"
#include "model/recalculation.h"
#include "platform/sysutils.h"

namespace {

constexpr std::size_t undo_limit = 100;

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

}  // namespace

void read_undo_value(const wezel& w, tundo& e) {
    e.old1 = e.old2 = 0;
    e.old_text.clear();
    const column_value h = held_by(e.kind);
    if (h == column_value::text) {
        e.old_text = w.*column_of(e.kind).node.text;
    } else if (h != column_value::none) {
        const value_pair v = column_value_of(w, e.kind);
        e.old1 = v.s1;
        e.old2 = h == column_value::number || h == column_value::scale ? 0 : v.s2;
    }
}

void exchange_undo_value(wezel& w, tundo& e) {
    tundo current = e;
    read_undo_value(w, current);
    const column_value h = held_by(e.kind);
    if (h == column_value::text)
        w.*column_of(e.kind).node.text = e.old_text;
    else if (h != column_value::none)
        put_column_value(w, e.kind, {e.old1, e.old2});
    e.old1 = current.old1;
    e.old2 = current.old2;
    e.old_text = current.old_text;
}

std::vector<int> move_undo_step(std::deque<undo_step>& from, std::deque<undo_step>& to, bool backwards) {
    while (!from.empty()) {
        undo_step step = std::move(from.front());
        from.pop_front();
        step_locator where;
        std::vector<int> changed;
        std::vector<tundo> kept;
        kept.reserve(step.entries.size());
        auto visit = [&](tundo& e) {
            std::size_t profile = 0, node = 0;
            if (!where.locate(e, profile, node)) return;  // its profile or node is gone
            exchange_undo_value(model().profiles[profile].nodes[node], e);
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
        if (kept.empty()) continue;
        step.entries = std::move(kept);
        // The profile of the step's first entry is the one shown.
        std::size_t first = 0, node = 0;
        if (where.locate(step.entries.front(), first, node)) {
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
        e.line = Format("%d=%s", {static_cast<int>(column), e.old_text});
    } else {
        // A single number is held as the first half alone.
        const bool single = h == column_value::number || h == column_value::scale;
        record = e.old1 != first || (!single && e.old2 != second);
        e.line = Format("%d=%g/%g", {static_cast<int>(column), e.old1, e.old2});
    }
    if (record) {
        if (m.undo_scope_depth > 0 && m.undo_scope_started && !m.undo_list.empty()) {
            m.undo_list.front().entries.push_back(std::move(e));
        } else {
            m.undo_list.push_front(undo_step(std::move(e)));
            m.undo_scope_started = m.undo_scope_depth > 0;
            if (m.undo_list.size() > undo_limit) m.undo_list.pop_back();
        }
    }
    a_Undo->SetEnabled(!m.undo_list.empty());
}

void TForm1::take_undo_step(bool backwards) {
    model_state& m = model();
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

void TForm1::a_UndoExecute(TObject*) { take_undo_step(true); }

void TForm1::a_RedoExecute(TObject*) { take_undo_step(false); }
