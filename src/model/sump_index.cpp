#include "model/sump_index.h"

#include <cassert>

#include "model/records.h"
#include "model/sumps.h"

namespace {

// The links of a list as has_link reads them: the items between 0x1E, the
// last one without its 0x1E too; an empty item is no link.
template <class F>
void each_link(std::string_view list, F&& f) {
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(link_end, start);
        if (end == std::string_view::npos) end = list.size();
        if (end > start) f(list.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace

void sump_index::ensure(const std::vector<mat_studzienka>& sumps) {
    if (built_ && data_ == sumps.data() && size_ == sumps.size()) return;
    names_.clear();
    links_.clear();
    for (std::size_t i = 0; i < sumps.size(); ++i) {
        const int n = static_cast<int>(i);
        const std::string& name = sumps[i].adds.node_name;
        if (!name.empty()) names_.try_emplace(name, n);
        each_link(sumps[i].connections, [&](std::string_view link) {
            if (links_.find(link) == links_.end()) links_.emplace(std::string(link), n);
        });
    }
    data_ = sumps.data();
    size_ = sumps.size();
    built_ = true;
}

int sump_index::by_name(const std::vector<mat_studzienka>& sumps, std::string_view name) {
    if (name.empty()) return -1;
    ensure(sumps);
    const auto it = names_.find(name);
    const int found = it == names_.end() ? -1 : it->second;
    assert(found == first_named(sumps, name) && "sump index not invalidated after a change of the sumps");
    return found;
}

int sump_index::by_link(const std::vector<mat_studzienka>& sumps, std::string_view link) {
    if (link.empty()) return -1;
    ensure(sumps);
    const auto it = links_.find(link);
    const int found = it == links_.end() ? -1 : it->second;
    assert(found == first_linked(sumps, link) && "sump index not invalidated after a change of the sumps");
    return found;
}

void sump_index::renamed(int i, const std::string& former, const std::string& name) {
    if (!built_) return;
    if (!former.empty()) {
        // The former name may now lead to a later sump: built again.
        const auto it = names_.find(former);
        if (it != names_.end() && it->second == i) {
            invalidate();
            return;
        }
    }
    if (!name.empty()) names_.try_emplace(name, i);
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
