// The joining of point chains as a plain nested loop over the chains, to
// compare the indexed joining of the import with; the joint takes the arc
// of the first point of the chain joined to it.
#pragma once

#include <cstddef>
#include <vector>

#include "interchange/dxf_import_reader.h"

inline std::size_t join_chains_plain(dxf_point_lists& chains) {
    // Where the chains as read branch: two or more begin, or two or more
    // end, at the point; no chain is joined there.
    const auto same = [](const dxf_import_point& a, const dxf_import_point& b) { return a.x == b.x && a.y == b.y; };
    std::vector<bool> branch(chains.size(), false);
    for (std::size_t k = 0; k < chains.size(); ++k) {
        if (chains[k].empty()) continue;
        std::size_t begin = 0, end = 0;
        for (const auto& c : chains) {
            if (c.empty()) continue;
            begin += same(c.front(), chains[k].front());
            end += same(c.back(), chains[k].front());
        }
        branch[k] = begin > 1 || end > 1;
    }
    std::size_t joins = 0;
    for (std::size_t k = chains.size(); k-- > 0;) {
        if (chains[k].empty() || branch[k]) continue;
        for (std::size_t l = 0; l < chains.size(); ++l) {
            if (l == k || chains[l].empty()) continue;
            if (chains[l].back().x != chains[k].front().x || chains[l].back().y != chains[k].front().y) continue;
            // The joint leads on along the arc that left the chain's first point.
            chains[l].back().bulge = chains[k].front().bulge;
            chains[l].insert(chains[l].end(), chains[k].begin() + 1, chains[k].end());
            chains[k].clear();
            ++joins;
            break;
        }
    }
    return joins;
}
