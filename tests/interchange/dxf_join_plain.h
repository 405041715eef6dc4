// The joining of point chains as a plain nested loop over the chains, to
// compare the indexed joining of the import with; the joint takes the arc
// of the first point of the chain joined to it.
#pragma once

#include <cstddef>

#include "interchange/dxf_import_reader.h"

inline std::size_t join_chains_plain(dxf_point_lists& chains) {
    std::size_t joins = 0;
    for (std::size_t k = chains.size(); k-- > 0;) {
        if (chains[k].empty()) continue;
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
