/*
 * Swaps the project's whole set of profiles with a stored change, and records a command so that
 * change can be built. A profile_set_watch notes the order, marks, and main and current profile
 * ids, and copies the filled profiles when it is made. change() then marks as taken every profile
 * now present that was filled or whose id is new. exchange_profile_set moves the taken profiles
 * out and the held ones in, sorts by the noted order, and leaves in the change the state it
 * replaced. put_back runs that exchange, then restores the node names it noted.
 */
#include "model/profile_set.h"

#include <algorithm>
#include <string>

#include "model/annotations.h"
#include "model/profiles.h"
#include "model/project_edit.h"
#include "model/state.h"

int id_at(int index) {
    const auto& ps = model().profiles;
    return index >= 0 && static_cast<std::size_t>(index) < ps.size() ? ps[static_cast<std::size_t>(index)].idp : -1;
}

int index_of_id(int id) {
    const auto& ps = model().profiles;
    for (std::size_t i = 0; i < ps.size(); ++i)
        if (ps[i].idp == id) return static_cast<int>(i);
    return -1;
}

namespace {

// The order, marks and main and current profiles as they stand.
void note_places(profile_set_change& c) {
    const model_state& m = model();
    c.order.clear();
    c.order.reserve(m.profiles.size());
    for (const odcinek& p : m.profiles) c.order.push_back({p.idp, p.crossing_source});
    c.main_id = id_at(m.project.main_profile);
    c.current_id = id_at(m.current_profile);
}

}  // namespace

bool exchange_profile_set(profile_set_change& change, bool show) {
    model_state& m = model();
    auto& ps = m.profiles;
    const auto taken = [&](uint16_t id) {
        return std::find(change.taken.begin(), change.taken.end(), id) != change.taken.end();
    };
    std::size_t staying = 0;
    for (const odcinek& p : ps) staying += !taken(p.idp);
    // Checked before anything moves: a held profile whose id still belongs to a staying profile
    // would give two profiles one id.
    for (const odcinek& h : change.held)
        for (const odcinek& p : ps)
            if (p.idp == h.idp && !taken(p.idp)) return false;
    // For example, 3 staying and 2 held make 5; an empty project or one over profile_limit is
    // refused.
    const std::size_t count = staying + change.held.size();
    if (count == 0 || count > profile_limit) return false;

    project_edit edit;
    profile_set_change after;
    // Noted before any profile moves, so that `after` describes the set being replaced and becomes
    // the step that undoes this exchange.
    note_places(after);
    std::vector<odcinek> all;
    all.reserve(count);
    // The profiles taken out go into after.held, so the next exchange with the same change brings
    // them back.
    for (odcinek& p : ps) (taken(p.idp) ? after.held : all).push_back(std::move(p));
    for (odcinek& h : change.held) {
        after.taken.push_back(h.idp);
        all.push_back(std::move(h));
    }
    // In the order noted; the profiles it does not name keep theirs after.
    const auto rank = [&](uint16_t id) {
        // For example, with an order naming ids 7 then 3, id 3 ranks 1 and every unnamed id ranks
        // 2.
        for (std::size_t i = 0; i < change.order.size(); ++i)
            if (change.order[i].id == id) return i;
        return change.order.size();
    };
    std::stable_sort(all.begin(), all.end(),
                     [&](const odcinek& a, const odcinek& b) { return rank(a.idp) < rank(b.idp); });
    for (odcinek& p : all) {
        const std::size_t r = rank(p.idp);
        if (r < change.order.size()) p.crossing_source = change.order[r].crossing_source;
    }
    ps = std::move(all);
    const int main = index_of_id(change.main_id);
    // A main_id of -1, or one no profile carries, gives -1: no main profile.
    m.project.main_profile = static_cast<int16_t>(main);
    const int current = index_of_id(change.current_id);
    // A current id that is gone falls back to the first profile.
    m.current_profile = static_cast<uint16_t>(current >= 0 ? current : 0);
    change = std::move(after);
    edit.changed();
    if (show) {
        view().profile_count_changed(ps.size());
        view().tabs_odswiez(m.current_profile);
    }
    return true;
}

profile_set_watch::profile_set_watch(const std::vector<uint16_t>& filled, bool names) {
    const auto& ps = model().profiles;
    note_places(before_);
    for (const uint16_t i : filled) {
        // Indexes past the end are skipped, so they add no copy.
        if (i >= ps.size()) continue;
        before_.held.push_back(ps[i]);
    }
    for (std::size_t i = 0; i < ps.size(); ++i) {
        ids_before_.push_back(ps[i].idp);
        // A filled profile's names are not noted, because its whole copy comes back.
        if (!names || std::find(filled.begin(), filled.end(), i) != filled.end()) continue;
        for (const wezel& w : ps[i].nodes) names_.push_back({ps[i].idp, w.id, w.wez});
    }
    // Sorted so that change() can use binary_search.
    std::sort(ids_before_.begin(), ids_before_.end());
}

template <class F>
void profile_set_watch::each_named(F&& f) const {
    auto& ps = model().profiles;
    std::size_t i = 0;
    while (i < names_.size()) {
        // The names of one profile stand together.
        std::size_t end = i;
        while (end < names_.size() && names_[end].profile_id == names_[i].profile_id) ++end;
        const int profile = index_of_id(names_[i].profile_id);
        // A profile deleted since the watch began has no nodes left to rename, so its names are
        // skipped.
        if (profile >= 0) {
            odcinek& p = ps[static_cast<std::size_t>(profile)];
            const node_ids ids(p);
            for (; i < end; ++i)
                if (const int node = ids.find(names_[i].node_id); node >= 0)
                    f(p.nodes[static_cast<std::size_t>(node)], names_[i]);
        }
        i = end;
    }
}

std::shared_ptr<profile_set_change> profile_set_watch::change() const {
    auto c = std::make_shared<profile_set_change>(before_);
    // Every profile the command made, and those it filled.
    for (const odcinek& p : model().profiles) {
        const bool filled =
            std::any_of(before_.held.begin(), before_.held.end(), [&](const odcinek& h) { return h.idp == p.idp; });
        // A filled profile is taken out too, so that its held copy replaces it.
        if (filled || !std::binary_search(ids_before_.begin(), ids_before_.end(), p.idp)) c->taken.push_back(p.idp);
    }
    return c;
}

void profile_set_watch::put_back() {
    const std::shared_ptr<profile_set_change> c = change();
    exchange_profile_set(*c);
    // Names are set after the exchange, so the node ids are found in the profiles as they were put
    // back.
    each_named([](wezel& w, const name& n) { w.wez = n.text; });
}
