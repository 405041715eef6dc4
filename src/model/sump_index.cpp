/*
 * Answers the sump look-ups by node name and by link from two hash tables that map each text to
 * the first sump holding it. ensure fills both tables in one pass and skips the rebuild while the
 * list keeps its last storage and length. by_name and by_link build on demand and, in debug
 * builds, check each answer against a plain scan. renamed patches the name table for one sump
 * instead of rebuilding it.
 */
#include "model/sump_index.h"

#include <algorithm>
#include <bit>
#include <cassert>

#include "model/records.h"
#include "model/sumps.h"
#include "platform/text_hash.h"

void sump_index::ensure(const std::vector<mat_studzienka>& sumps) {
    // The same storage and length as at the last build means the tables still fit, unless
    // invalidate was called.
    if (built_ && data_ == sumps.data() && size_ == sumps.size()) return;
    names_.clear();
    links_.clear();
    for (std::size_t i = 0; i < sumps.size(); ++i) {
        const int n = static_cast<int>(i);
        const std::string& name = sumps[i].adds.node_name;
        // try_add keeps the first index given for a text, so if sumps 0 and 3 are both named K1,
        // the map answers 0, as first_named does.
        if (!name.empty()) names_.try_add(name, n);
        any_link(sumps[i].connections, [&](std::string_view link) {
            // Returning false lets any_link go on to every link of the sump.
            links_.try_add(link, n);
            return false;
        });
    }
    data_ = sumps.data();
    size_ = sumps.size();
    built_ = true;
}

int sump_index::by_name(const std::vector<mat_studzienka>& sumps, std::string_view name) {
    if (name.empty()) return -1;
    ensure(sumps);
    const int found = names_.find(name);
    assert(found == first_named(sumps, name) && "sump index not invalidated after a change of the sumps");
    return found;
}

int sump_index::by_link(const std::vector<mat_studzienka>& sumps, std::string_view link) {
    if (link.empty()) return -1;
    ensure(sumps);
    const int found = links_.find(link);
    assert(found == first_linked(sumps, link) && "sump index not invalidated after a change of the sumps");
    return found;
}

void sump_index::renamed(int i, const std::string& former, const std::string& name) {
    if (!built_) return;
    if (!former.empty()) {
        // The former name may now lead to a later sump: built again.
        if (names_.find(former) == i) {
            invalidate();
            return;
        }
    }
    if (!name.empty()) names_.try_add(name, i);
}

int sump_index::first_named(const std::vector<mat_studzienka>& sumps, std::string_view name) {
    if (name.empty()) return -1;
    for (std::size_t i = 0; i < sumps.size(); ++i)
        if (sumps[i].adds.node_name == name) return static_cast<int>(i);
    return -1;
}

int sump_index::first_linked(const std::vector<mat_studzienka>& sumps, std::string_view link) {
    for (std::size_t i = 0; i < sumps.size(); ++i)
        if (has_link(sumps[i].connections, link)) return static_cast<int>(i);
    return -1;
}

void sump_index::table::clear() {
    entries_.clear();
    places_.clear();
}

int sump_index::table::find(std::string_view key) const {
    if (places_.empty()) return -1;
    const std::size_t h = quick_text_hash(key);
    const std::size_t mask = places_.size() - 1;
    for (std::size_t at = h & mask;; at = (at + 1) & mask) {
        const uint32_t slot = places_[at];
        // An empty place ends the probe. The table is never more than half full, so an empty place
        // is always reached.
        if (slot == 0) return -1;
        const entry& e = entries_[slot - 1];
        if (e.hash == h && e.key == key) return e.value;
    }
}

void sump_index::table::place(std::size_t index) {
    const std::size_t mask = places_.size() - 1;
    std::size_t at = entries_[index].hash & mask;
    while (places_[at] != 0) at = (at + 1) & mask;
    places_[at] = static_cast<uint32_t>(index + 1);
}

void sump_index::table::try_add(std::string_view key, int value) {
    if (find(key) >= 0) return;
    entries_.push_back({std::string(key), quick_text_hash(key), value});
    // At most half the places taken.
    if (2 * entries_.size() > places_.size()) {
        // Growing re-places every entry in a table of four times the entry count, rounded up to a
        // power of two and at least 16: the first add makes 16 places, the ninth makes 64.
        places_.assign(std::bit_ceil(std::max<std::size_t>(16, 4 * entries_.size())), 0);
        for (std::size_t i = 0; i < entries_.size(); ++i) place(i);
    } else {
        place(entries_.size() - 1);
    }
}
