// The cross-section editor: its column table, its row refresh with the
// terrain, pipe-bottom and trench-bottom ordinates at each mark, and the
// opening of the geotechnical section from the "Geo" column.
#include <algorithm>

#include "editors/annotation_frame.h"
#include "forms/geo1.h"
#include "forms/przekroje.h"
#include "model/annotations.h"
#include "model/drainage.h"
#include "model/messages.h"
#include "model/objects.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/terrain.h"
#include "platform/sysutils.h"

namespace {

constexpr int terrain_col = 3;
constexpr int bottom_col = 4;
constexpr int trench_col = 5;
constexpr int geo_col = 6;

using section_frame = annotation_frame<przekroj>;

// The trench bottom under pipe bottom `b` at chainage `at` of the segment
// from node u, where the quantities dig it: in a drainage field's drain
// the sand and gravel layers under the drain's top, under a sand filter
// 1 m below the pipe, elsewhere the bedding under the pipe's outside (the
// outer pipe of a pipe in a pipe or a casing pipe about it there).
std::string trench_bottom(uint16_t profile, std::size_t u, double b, double at) {
    const settings_state& s = settings();
    const odcinek& p = model().profiles[profile];
    const wezel& w = p.nodes[u];
    if (sand_filter_run(profile, static_cast<int>(u))) return Format("%f", {b - 1.0});
    if (drainage_field_run(profile, static_cast<int>(u)))
        return Format("%f", {b + w.fi.s2 / 1000 - (s.sand_layer_height + s.gravel_layer_height)});
    return Format("%f", {b - outside_below_invert(w.fi, casing_diameter_at(p, at)) - s.bedding_height});
}

void row_refresh(Ttprzekroje& f, int entry, int row, uint16_t profile) {
    TStringAlignGrid& g = *f.sag;
    // The computed cells start blank (no other mark's values stay).
    for (int c = terrain_col; c <= geo_col; ++c) g.SetCell(c, row, "");
    odcinek& p = model().profiles[profile];
    przekroj& e = p.sections[static_cast<std::size_t>(entry)];
    if (frame_of<przekroj>(f).anchor_row(e, row, profile) < 0) return;
    const double at = e.chainage + e.distance;
    const double terrain = rzedna_terenu(profile, at);
    g.SetCell(terrain_col, row, terrain == no_ordinate ? msg("msg_Error", "błąd"_cp) : shown_number(terrain));
    bottom_ordinate b;
    rzedna_dna(profile, b, at);
    if (b.ordinate != no_ordinate) {
        g.SetCell(bottom_col, row, Format("%f", {b.ordinate}));
        const auto u = static_cast<std::size_t>(b.segment);
        if (u + 1 < p.nodes.size()) g.SetCell(trench_col, row, trench_bottom(profile, u, b.ordinate, at));
    }
    g.SetCell(geo_col, row, e.layer_names.empty() ? "+" : "...");
}

}  // namespace

void Ttprzekroje::connect_handlers() {
    std::vector<frame_column<przekroj>> columns{
        text_column<przekroj>("Nazwa", 90, &przekroj::name),
        node_column<przekroj>(cb_wez_1),
        distance_column<przekroj>(60),
        computed_column<przekroj>("Rzędna terenu"_cp, "[m n.p.m.]", 110),
        computed_column<przekroj>("Rzędna dna"_cp, "[m n.p.m.]", 110),
        computed_column<przekroj>("Rzędna dna wykopu"_cp, "[m n.p.m.]", 110),
        computed_column<przekroj>("Geo", "[ - ]", 58, alCenter),
    };
    frame_hooks<przekroj> hooks{
        .kind = annotation_kind::section,
        .list = &odcinek::sections,
        .lp = false,
        .node_key = '/',
        .enter_append_col = terrain_col,
        .list_left_edge_only = true,
        .row_refresh = [this](int entry, int row, uint16_t profile, bool) { row_refresh(*this, entry, row, profile); },
        .delete_question =
            [](int entry, uint16_t profile) {
                return delete_question(msg("msg_CrossSectionDeleteQuestion",
                                           "Czy napewno usunąć przekrój: %s\"%s\"?"_cp),
                                       model().profiles[profile].sections[static_cast<std::size_t>(entry)].name);
            },
        .key_first =
            [this](Word& key, TShiftState shift) {
                if (key != VK_RETURN || (shift & (ssShift | ssAlt | ssCtrl)) || sag->Col() != geo_col) return false;
                key = 0;
                open_geo();
                return true;
            },
        .show =
            [this] {
                for (int c = terrain_col; c <= trench_col; ++c) sag->set_col_colour(c, settings().auto_cell_color);
            },
        .close = [this] { sag->FocusCell(0, 2, true); },
    };
    frame = std::make_unique<section_frame>(*this, std::move(columns), std::move(hooks));
    sag->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { sagMouseUp(s, b, sh, x, y); };
    filter_escape(cb_wez_1);
    filter_escape(cb_wez_2);
}

void Ttprzekroje::sagMouseUp(TObject*, TMouseButton, TShiftState, int X, int Y) {
    int col = -1, row = -1;
    sag->MouseToCell(X, Y, col, row);
    if (col == geo_col && row >= 2) open_geo();
}

void Ttprzekroje::open_geo() {
    const model_state& m = model();
    if (m.current_profile >= m.profiles.size() || m.profiles[m.current_profile].sections.empty()) return;
    if (frame_of<przekroj>(*this).entry_of_row(sag->Row()) < 0) return;
    tGeo->ShowModal();
}

void Ttprzekroje::czysty_wpis(przekroj& e) { ::czysty_wpis(e); }
