// The terrain descriptions editor: its column table, its row refresh (the
// hatching and the node), a suggestion "description|abbreviation" filling
// both cells, the refusal of a start outside the profile, Ctrl+V into one
// cell and the profile's default hatching.
#include "editors/annotation_frame.h"
#include "forms/nazwa_terenu.h"
#include "model/annotations.h"
#include "model/messages.h"
#include "model/state.h"

namespace {

// Grid column indices, matching the order of `columns` in connect_handlers: 0 is the lp column, 1
// the description, 2 the abbreviation, and 6 the hatching after length, node and distance.
constexpr int description_col = 1;
constexpr int abbreviation_col = 2;
constexpr int hatching_col = 6;
// The data list of terrain descriptions.
constexpr int descriptions = 9;

using terrain_frame = annotation_frame<teren_opis>;

// Only an entry attached to a node (node_id not 0) shows its hatching: "grunt" maps to chooser
// item 1 and any other text to item 0. The Count check keeps a chooser with fewer items from being
// read past its end. The frame's anchor_row runs for every entry.
void row_refresh(TtTerrainDesc& f, int entry, int row, uint16_t profile) {
    teren_opis& e = model().profiles[profile].terrain_descriptions[static_cast<std::size_t>(entry)];
    if (e.node_id != 0) {
        const TStringList& items = f.cb_TerrainHatchingAs->Items();
        const int item = e.hatching == "grunt" ? 1 : 0;
        if (item < items.Count()) f.sag->SetCell(hatching_col, row, items[item]);
    }
    frame_of<teren_opis>(f).anchor_row(e, row, profile);
}

// A suggestion "description|abbreviation" fills the abbreviation, then the
// description, each with its edit end.
bool take_description(TtTerrainDesc& f, int row, const std::string& item) {
    // Without a bar this returns false and leaves the row alone. For example, "meadow|M" puts "M"
    // in the abbreviation and "meadow" in the description.
    const std::size_t bar = item.find('|');
    if (bar == std::string::npos) return false;
    TStringAlignGrid& g = *f.sag;
    terrain_frame& frame = frame_of<teren_opis>(f);
    g.SetCell(abbreviation_col, row, item.substr(bar + 1));
    frame.after_edit(abbreviation_col, row);
    // When the grid is editing this very description cell, the text goes into its editor and the
    // edit is ended, so it goes through the editor's end. Otherwise the cell is set and after_edit
    // runs for it, as for the abbreviation.
    if (g.editing() && g.Col() == description_col && g.Row() == row) {
        g.SetEditorText(item.substr(0, bar));
        g.end_edit(false);
    } else {
        g.SetCell(description_col, row, item.substr(0, bar));
        frame.after_edit(description_col, row);
    }
    return true;
}

}  // namespace

void TtTerrainDesc::connect_handlers() {
    frame_column<teren_opis> description = text_column<teren_opis>("Opis", 205, &teren_opis::description, descriptions);
    description.take = [this](int row, const std::string& item) { return take_description(*this, row, item); };
    // Item index 0 stores "brak" and any other index stores "grunt"; row_refresh maps "grunt" back
    // to item 1. Copying a row carries only the hatching text.
    frame_column<teren_opis> hatching{
        .title = "Kreskowanie",
        .unit = "[ - ]",
        .width = 120,
        .kind = cell_kind::choice,
        .copy = [](const teren_opis& from, teren_opis& to) { to.hatching = from.hatching; },
        .items = [this] { return chooser_items(cb_TerrainHatchingAs); },
        .choose = [](teren_opis& e, int index) { e.hatching = index == 0 ? "brak" : "grunt"; },
    };
    // The order here fixes the column indices used above: lp 0, description 1, abbreviation 2,
    // length 3, node 4, distance 5, hatching 6.
    std::vector<frame_column<teren_opis>> columns{
        lp_column<teren_opis>(),
        description,
        text_column<teren_opis>("Skrót"_cp, 75, &teren_opis::abbreviation),
        number_column<teren_opis>("Długość"_cp, "[m]", 60, &teren_opis::length),
        node_column<teren_opis>(cb_wez_1),
        distance_column<teren_opis>(60, "0.00"),
        hatching,
    };
    frame_hooks<teren_opis> hooks{
        .kind = annotation_kind::terrain_description,
        .list = &odcinek::terrain_descriptions,
        .paste_checked = true,
        .row_refresh = [this](int entry, int row, uint16_t profile, bool) { row_refresh(*this, entry, row, profile); },
        .delete_question =
            [](int entry, uint16_t profile) {
                // The delete question shows the entry's description as teren_uzupelnij_opis
                // completes it for this entry and profile.
                std::string text;
                const teren_opis& e = model().profiles[profile].terrain_descriptions[static_cast<std::size_t>(entry)];
                teren_uzupelnij_opis(e.description, static_cast<uint16_t>(entry), profile, text);
                return delete_question(msg("msg_TerrainDescDeleteQuestion", "Czy usunąć opis: %s\"%s\"?"_cp), text);
            },
        .show =
            [this] {
                const model_state& m = model();
                // On show, the hatching chooser takes the current profile's default, and only when
                // the current profile index is in range.
                if (m.current_profile < m.profiles.size())
                    cb_TerrainHatchingAs->SetItemIndex(m.profiles[m.current_profile].domysl_typ_kresk);
            },
    };
    frame = std::make_unique<terrain_frame>(*this, std::move(columns), std::move(hooks));
    cb_TerrainHatchingAs->OnChange = [this](TObject* s) { cb_TerrainHatchingAsChange(s); };
}

// The chosen index becomes the current profile's default hatching. An index of -1 (nothing chosen)
// or a profile index out of range stores nothing.
void TtTerrainDesc::cb_TerrainHatchingAsChange(TObject*) {
    model_state& m = model();
    const int index = cb_TerrainHatchingAs->ItemIndex();
    if (m.current_profile < m.profiles.size() && index >= 0)
        m.profiles[m.current_profile].domysl_typ_kresk = static_cast<uint8_t>(index);
}

void TtTerrainDesc::uzupelnij_opis(const std::string& pattern, uint16_t entry, uint16_t profile, std::string& out) {
    teren_uzupelnij_opis(pattern, entry, profile, out);
}

void TtTerrainDesc::czysty_wpis(teren_opis& e) { ::czysty_wpis(e); }
