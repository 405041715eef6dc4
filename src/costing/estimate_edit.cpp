/*
 * Keeps an undo history for each open estimate by comparing snapshots. The outermost estimate_edit
 * scope stores the shared settings and, for each open estimate, its serial, save bytes and full
 * record. When that scope closes, finish compares each estimate's current save bytes with the
 * stored ones, marks the changed estimates modified and pushes a before/after step onto the
 * history for that serial. Undo and redo go through take_step, which opens its own scope and sets
 * replaying so the restored estimate is marked but gains no new step; the step then moves between
 * the undo and redo deques. Histories of estimates that are no longer open are dropped at each
 * close.
 */
#include "costing/estimate_edit.h"

#include <set>
#include <utility>

#include "costing/costing_state.h"
#include "costing/estimate_file.h"
#include "forms/kosztorys.h"
#include "forms/kosztprop.h"
#include "model/project_edit.h"

// Copies only the shared settings fields out of the cost state; apply writes the same fields back,
// so the two round-trip.
estimate_settings estimate_settings::of(const kosztorysy& c) {
    estimate_settings s;
    s.SaveCalcParamsInHLV = c.SaveCalcParamsInHLV;
    s.kind = c.kind;
    s.SingleJobRate = c.SingleJobRate;
    s.JobRate = c.JobRate;
    s.CorM = c.CorM;
    s.CorS = c.CorS;
    s.CalculationMode = c.CalculationMode;
    s.params = c.params;
    return s;
}

void estimate_settings::apply() const {
    kosztorysy& c = cost_data();
    c.SaveCalcParamsInHLV = SaveCalcParamsInHLV;
    c.kind = kind;
    c.SingleJobRate = SingleJobRate;
    c.JobRate = JobRate;
    c.CorM = CorM;
    c.CorS = CorS;
    c.CalculationMode = CalculationMode;
    c.params = params;
    if (tKosztorysProp) tKosztorysProp->rg_CalculationMode->SetItemIndex(CalculationMode);
}

std::string estimate_save_bytes(const kosztorys& k) { return estimate_file_text(k); }

namespace {

estimate_edits& edits() { return costing().edits; }

// A new step empties the redo list, because those steps followed from the state now replaced. Past
// the limit the oldest steps go first: with 100 kept, the 101st push drops the front one.
void keep_step(estimate_history& history, estimate_step step) {
    history.undo.push_back(std::move(step));
    while (history.undo.size() > estimate_undo_limit) history.undo.pop_front();
    history.redo.clear();
}

// The scope has ended: every estimate whose bytes changed is marked and
// gets its step.
void finish(estimate_edits& e) {
    kosztorysy& c = cost_data();
    const estimate_settings now = estimate_settings::of(c);
    bool marked = false;
    std::set<uint32_t> open;
    for (kosztorys& k : c.estimates) {
        // was stays null for an estimate with no serial or no snapshot, which means it was added
        // during the scope.
        estimate_edits::kept* was = nullptr;
        for (estimate_edits::kept& kept : e.before)
            if (k.serial != 0 && kept.serial == k.serial) was = &kept;
        // A serial given here lets the new estimate keep a history and be recognised by the next
        // scope.
        if (k.serial == 0) k.serial = e.next_serial++;
        // Unchanged estimates are added too, before their continue, since these serials decide
        // which histories survive below.
        open.insert(k.serial);
        const std::string bytes = estimate_save_bytes(k);
        kosztorys before;
        if (was) {
            if (bytes == was->bytes) continue;
            before = std::move(was->record);
        } else {
            // Made during the scope: opened from a file is no change; any
            // other is one from an empty estimate.
            if (!k.file_name.empty() || bytes == estimate_save_bytes(kosztorys{})) continue;
        }
        k.modified = true;
        k.save_declined = false;
        marked = true;
        // The estimate an undo or redo restored is marked but gets no step, because its step has
        // already moved to the other list; other estimates changed by restored settings still get
        // steps.
        if (k.serial == e.replaying) continue;
        keep_step(e.histories[k.serial], {{std::move(before), e.settings_before}, {k, now}});
    }
    // Drops the history of every estimate closed during the scope.
    std::erase_if(e.histories, [&open](const auto& entry) { return open.count(entry.first) == 0; });
    if (!tKosztorys) return;
    if (marked) tKosztorys->show_modified_marks();
    tKosztorys->enable_undo_commands();
}

// What an undo step puts back of an estimate: its content and its sign,
// which its file keeps (its file name, mark and serial stay).
void put_back(kosztorys& k, const kosztorys& from) {
    k.title = from.title;
    k.sign = from.sign;
    k.elements = from.elements;
    k.params = from.params;
    k.JobRate = from.JobRate;
    k.totals = from.totals;
    k.left_out = from.left_out;
}

// With back true, moves the newest undo step to redo and restores its before image; with false,
// moves the newest redo step to undo and restores its after image.
bool take_step(bool back) {
    kosztorysy& c = cost_data();
    if (c.current_estimate >= c.estimates.size()) return false;
    // Opened first: it gives the estimate its serial.
    estimate_edit edit;
    kosztorys& k = c.estimates[c.current_estimate];
    estimate_edits& e = edits();
    const auto found = e.histories.find(k.serial);
    if (found == e.histories.end()) return false;
    std::deque<estimate_step>& from = back ? found->second.undo : found->second.redo;
    std::deque<estimate_step>& to = back ? found->second.redo : found->second.undo;
    if (from.empty()) return false;
    estimate_step step = std::move(from.back());
    from.pop_back();
    const estimate_image& image = back ? step.before : step.after;
    // Set after the scope opens, because an outermost constructor resets replaying; it must hold
    // until finish runs at the outermost close.
    e.replaying = k.serial;
    put_back(k, image.record);
    const estimate_settings now = estimate_settings::of(c);
    if (!(image.settings == now)) {
        // With the parameters kept in the project file, the project changes
        // with them.
        project_edit project;
        // changed is called only when either side keeps the parameters in the project file, and
        // apply runs inside the project_edit scope.
        if (now.SaveCalcParamsInHLV || image.settings.SaveCalcParamsInHLV) project.changed();
        image.settings.apply();
    }
    to.push_back(std::move(step));
    return true;
}

bool has_steps(bool back) {
    const kosztorysy& c = cost_data();
    if (c.current_estimate >= c.estimates.size()) return false;
    const estimate_edits& e = costing().edits;
    const auto found = e.histories.find(c.estimates[c.current_estimate].serial);
    if (found == e.histories.end()) return false;
    return !(back ? found->second.undo : found->second.redo).empty();
}

}  // namespace

estimate_edit::estimate_edit() {
    estimate_edits& e = edits();
    // Only the outermost scope takes snapshots; nested ones only count depth, so a command calling
    // other commands yields one step per estimate.
    if (e.depth++ > 0) return;
    try {
        e.before.clear();
        e.replaying = 0;
        kosztorysy& c = cost_data();
        e.settings_before = estimate_settings::of(c);
        e.before.reserve(c.estimates.size());
        for (kosztorys& k : c.estimates) {
            if (k.serial == 0) k.serial = e.next_serial++;
            e.before.push_back({k.serial, estimate_save_bytes(k), k});
        }
    } catch (...) {
        --e.depth;
        e.before.clear();
        throw;
    }
}

estimate_edit::~estimate_edit() {
    estimate_edits& e = edits();
    // Exceptions from finish are swallowed because a destructor must not throw; before and
    // replaying are reset either way.
    if (--e.depth > 0) return;
    try {
        finish(e);
    } catch (...) {
        // What could not be compared stays as it is.
    }
    e.before.clear();
    e.replaying = 0;
}

bool estimate_can_undo() { return has_steps(true); }
bool estimate_can_redo() { return has_steps(false); }
bool estimate_undo() { return take_step(true); }
bool estimate_redo() { return take_step(false); }

void forget_estimate_histories() { edits().histories.clear(); }
