// The casing-pipes editor: its column table and its row refresh, which
// marks a pipe reaching beyond the profile's ends.
#include <cmath>

#include "editors/annotation_frame.h"
#include "forms/oslonowe.h"
#include "model/annotations.h"
#include "model/messages.h"
#include "model/recalculation.h"
#include "model/state.h"

namespace {

// The profile recalculated so that its automatic trench widths follow its
// casings; the casing editor works on no terrain line, so the working
// line the recalculation leaves behind is put back as it was.
void widths_follow_casings(uint16_t profile) {
    const auto line = model().terrain_work;
    przelicz(profile, false, all_columns);
    model().terrain_work = line;
}

constexpr int distance_col = 6;
// The data lists of materials, casing-pipe descriptions and kinds.
constexpr int materials = 0;
constexpr int descriptions = 4;
constexpr int kinds = 7;

using casing_frame = annotation_frame<oslonowa>;

void row_refresh(Ttoslonowe& f, int entry, int row, uint16_t profile) {
    TStringAlignGrid& g = *f.sag;
    g.reset_cell_font(distance_col, row);
    g.set_cell_hint(distance_col, row, "");
    odcinek& p = model().profiles[profile];
    oslonowa& e = p.casings[static_cast<std::size_t>(entry)];
    if (e.node_id != 0 && !p.nodes.empty()) {
        const double start = e.chainage + e.distance;
        const double lo = std::min(start, start + e.length);
        if (lo < p.nodes.front().odl || lo + std::fabs(e.length) > p.nodes.back().odl) {
            g.cell_font(distance_col, row).Color = clRed;
            g.set_cell_hint(distance_col, row,
                            msg("msg_ProtectingTubeOutsideProfile", "Rura osłonowa wychodzi poza profil"_cp));
        }
    }
    frame_of<oslonowa>(f).anchor_row(e, row, profile);
}

}  // namespace

void Ttoslonowe::connect_handlers() {
    std::vector<frame_column<oslonowa>> columns{
        lp_column<oslonowa>(),
        number_column<oslonowa>("Średnica"_cp, "[mm]", 75, &oslonowa::diameter),
        number_column<oslonowa>("Długość"_cp, "[m]", 75, &oslonowa::length),
        text_column<oslonowa>("Materiał"_cp, 60, &oslonowa::material, materials, alCenter),
        text_column<oslonowa>("Opis", 205, &oslonowa::description, descriptions),
        node_column<oslonowa>(cb_wez_1),
        // Measured from the node, not along the profile as the node table's
        // column of the same word: the title says so.
        distance_column<oslonowa>(60, {}, "Odległość od węzła"_cp),
        text_column<oslonowa>("Typ", 70, &oslonowa::kind, kinds),
    };
    frame_hooks<oslonowa> hooks{
        .kind = annotation_kind::casing,
        .list = &odcinek::casings,
        .move = true,
        // A casing changed, added or taken away changes the trench it is
        // dug for: the automatic widths of the profile follow it.
        .model_refresh =
            [](uint16_t profile, bool purge) {
                odswiez_adnotacje(annotation_kind::casing, profile, purge);
                widths_follow_casings(profile);
            },
        .row_refresh =
            [this](int entry, int row, uint16_t profile, bool in_list) {
                row_refresh(*this, entry, row, profile);
                if (!in_list) widths_follow_casings(profile);
            },
        .delete_question =
            [](int entry, uint16_t profile) {
                std::string text;
                const oslonowa& e = model().profiles[profile].casings[static_cast<std::size_t>(entry)];
                oslonowe_uzupelnij_opis(e.description, static_cast<uint16_t>(entry), profile, text);
                return delete_question(
                    msg("msg_ProtectingTubeDeleteQuestion", "Czy napewno usunąć rurę osłonową: %s\"%s\"?"_cp), text);
            },
    };
    frame = std::make_unique<casing_frame>(*this, std::move(columns), std::move(hooks));
}

void Ttoslonowe::uzupelnij_opis(const std::string& pattern, uint16_t entry, uint16_t profile, std::string& out) {
    oslonowe_uzupelnij_opis(pattern, entry, profile, out);
}

void Ttoslonowe::czysty_wpis(oslonowa& e) { ::czysty_wpis(e); }
