/*
 * Holds the sump vector behind read-only access, look-ups and edits. Each edit takes the open
 * project_edit, reports the change to it and invalidates the index. While a sump handed out by
 * change may still be altered, lent_ makes the look-ups scan the vector instead, until
 * forget_lookups clears it.
 */
#include "model/sump_list.h"

#include <utility>

#include "model/project_edit.h"
#include "model/records.h"

sump_list::sump_list() = default;
sump_list::~sump_list() = default;

// Neither index_ nor lent_ is copied: the copy's index starts empty and is built from its own
// vector.
sump_list::sump_list(const sump_list& other) : items_(other.items_) {}

sump_list& sump_list::operator=(const sump_list& other) {
    items_ = other.items_;
    index_.invalidate();
    return *this;
}

sump_list::sump_list(sump_list&& other) noexcept : items_(std::move(other.items_)) { other.index_.invalidate(); }

sump_list& sump_list::operator=(sump_list&& other) noexcept {
    items_ = std::move(other.items_);
    index_.invalidate();
    // The moved-from list no longer holds the sumps its index was built from.
    other.index_.invalidate();
    return *this;
}

std::size_t sump_list::size() const { return items_.size(); }
bool sump_list::empty() const { return items_.empty(); }
bool sump_list::valid(int i) const { return i >= 0 && static_cast<std::size_t>(i) < items_.size(); }
const mat_studzienka& sump_list::operator[](std::size_t i) const { return items_[i]; }
const mat_studzienka& sump_list::at(std::size_t i) const { return items_.at(i); }
const mat_studzienka& sump_list::back() const { return items_.back(); }
const mat_studzienka* sump_list::begin() const { return items_.data(); }
const mat_studzienka* sump_list::end() const { return items_.data() + items_.size(); }

int sump_list::by_name(std::string_view name) {
    // While a sump is lent, its name may change at any moment, so only a plain scan reads the list
    // as it is now.
    return lent_ ? sump_index::first_named(items_, name) : index_.by_name(items_, name);
}

int sump_list::by_link(std::string_view link) {
    // Checked here because first_linked, used while a sump is lent, does not itself refuse an
    // empty link.
    if (link.empty()) return -1;
    return lent_ ? sump_index::first_linked(items_, link) : index_.by_link(items_, link);
}

int sump_list::of_node(const std::string& name, std::string_view link) {
    int found = name.empty() ? -1 : by_name(name);
    if (found >= 0) return found;
    found = by_link(link);
    // by_name found no sump of this name, so renamed can add it to the index without a rebuild.
    if (found >= 0 && !name.empty()) {
        std::string& own = items_[static_cast<std::size_t>(found)].adds.node_name;
        const std::string former = std::exchange(own, name);
        if (!lent_) index_.renamed(found, former, own);
    }
    return found;
}

std::size_t sump_list::add(project_edit& edit, mat_studzienka sump) {
    items_.push_back(std::move(sump));
    index_.invalidate();
    edit.sumps_changed();
    return items_.size() - 1;
}

void sump_list::erase(project_edit& edit, std::size_t i) {
    // Every sump behind i moves down one index, which makes the index's stored positions stale.
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
    index_.invalidate();
    edit.sumps_changed();
}

void sump_list::assign(project_edit& edit, std::vector<mat_studzienka> sumps) {
    items_ = std::move(sumps);
    index_.invalidate();
    edit.sumps_changed();
}

void sump_list::clear(project_edit& edit) {
    items_.clear();
    index_.invalidate();
    edit.sumps_changed();
}

mat_studzienka& sump_list::change(project_edit& edit, std::size_t i) {
    mat_studzienka& s = items_.at(i);
    lent_ = true;
    edit.sumps_changed();
    return s;
}

mat_studzienka& sump_list::editable_results(std::size_t i) { return items_.at(i); }

sump_list::key sump_list::key_of(std::size_t i) const {
    const mat_studzienka& s = items_.at(i);
    return {s.adds.node_name, s.connections};
}

// Uses [] without a bounds check, since update_results calls it only after key_of has checked i
// with at.
bool sump_list::same_key(std::size_t i, const key& k) const {
    const mat_studzienka& s = items_[i];
    return s.adds.node_name == k.name && s.connections == k.links;
}
