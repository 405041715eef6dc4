#include "interchange/dxf_import.h"

#include <string>

#include "model/messages.h"
#include "model/profiles.h"
#include "model/project.h"
#include "model/recalculation.h"
#include "model/state.h"
#include "platform/forms.h"
#include "platform/sysutils.h"

namespace {

std::size_t non_empty(const dxf_point_lists& chains) {
    std::size_t n = 0;
    for (const dxf_chain& c : chains) n += !c.empty();
    return n;
}

}  // namespace

bool room_for_chain_profiles(const dxf_point_lists& chains, std::size_t first_target) {
    const std::size_t total = first_target + non_empty(chains);
    if (total <= profile_limit) return true;
    MessageBox(format_language_text(msg("msg_DxfImportProfileLimit",
                                        "Import utworzyłby %d profili, a projekt może mieć najwyżej %d."_cp),
                                    {static_cast<int64_t>(total), static_cast<int64_t>(profile_limit)}),
               MB_OK | MB_ICONWARNING);
    return false;
}

void profiles_from_chains(const dxf_point_lists& chains, std::size_t first_target, std::optional<column_kind> z,
                          bool crossing) {
    model_state& m = model();
    std::size_t t = first_target;
    for (const dxf_chain& chain : chains) {
        if (chain.empty()) continue;
        const auto index = static_cast<uint16_t>(t);
        if (t > 0) prof_kreator(index, "profil" + std::to_string(t + 1), true, false);
        odcinek& p = m.profiles[index];
        if (crossing) p.networktype = 'x';
        p.nodes.clear();
        p.nodes.reserve(chain.size());
        for (const dxf_import_point& point : chain) {
            wezel w;
            w.id = static_cast<uint16_t>(p.nodes.size() + 1);
            czysty_wezel(w);
            w.wsplx = point.x;
            w.wsply = point.y;
            if (z) {
                const value_pair both(point.z);
                switch (*z) {
                    case column_kind::ter: w.ter = both; break;
                    case column_kind::terp: w.terp = both; break;
                    case column_kind::dno: w.dno = both; break;
                    case column_kind::lin: w.lin = both; break;
                    case column_kind::lin2: w.lin2 = both; break;
                    default: break;
                }
            }
            p.nodes.push_back(w);
        }
        for (std::size_t i = 0; i < chain.size(); ++i)
            autouzupelnianie(index, static_cast<int>(i), all_columns, i == 0);
        ++t;
    }
}
