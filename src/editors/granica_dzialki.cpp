// The plot-boundary editor: its column table, its row refresh (automatic
// marks in italics, the angle of an attached mark), the refusal of a
// position outside the profile, Ctrl+V into one cell and the automatic flag.
#include "editors/annotation_frame.h"
#include "forms/granica_dzialki.h"
#include "model/annotations.h"
#include "model/messages.h"
#include "model/state.h"

namespace {

// The angle is the sixth column, after Lp., the two texts, the node and the distance.
constexpr int angle_col = 5;

using boundary_frame = annotation_frame<granica_opis>;

// Redraws the font and angle of one row. A mark that has a node and the automatic flag is set in
// italics. The angle cell is written only when anchor_row returns 0 or more.
void row_refresh(TtBoundaryDesc& f, int entry, int row, uint16_t profile) {
    TStringAlignGrid& g = *f.sag;
    // The font is reset first, so a mark whose flag was just cleared loses its italics.
    g.reset_row_font(row);
    granica_opis& e = model().profiles[profile].boundaries[static_cast<std::size_t>(entry)];
    if (e.node_id != 0 && e.automatic) g.row_font(row).Style |= fsItalic;
    if (frame_of<granica_opis>(f).anchor_row(e, row, profile) >= 0) g.SetCell(angle_col, row, shown_number(e.angle));
}

// The mark on the current row, nullptr when the row shows none.
granica_opis* current_mark(TtBoundaryDesc& f) {
    boundary_frame& frame = frame_of<granica_opis>(f);
    const int entry = frame.entry_of_row(f.sag->Row());
    std::vector<granica_opis>* list = frame.entries();
    return entry >= 0 && list ? &(*list)[static_cast<std::size_t>(entry)] : nullptr;
}

}  // namespace

void TtBoundaryDesc::connect_handlers() {
    std::vector<frame_column<granica_opis>> columns{
        lp_column<granica_opis>(),
        text_column<granica_opis>("Opis z lewej", 205, &granica_opis::left_text),
        text_column<granica_opis>("Opis z prawej", 205, &granica_opis::right_text),
        node_column<granica_opis>(cb_wez_1),
        distance_column<granica_opis>(60, "0"),
        frame_column<granica_opis>{.title = "Kąt"_cp,
                                   .unit = "[\xB0]",
                                   .width = 60,
                                   .align = alRight,
                                   .kind = cell_kind::free,
                                   .set_number = [](granica_opis& e, double v) { e.angle = v; }},
    };
    frame_hooks<granica_opis> hooks{
        .kind = annotation_kind::boundary,
        .list = &odcinek::boundaries,
        .list_left_edge_only = true,
        .paste_checked = true,
        .row_refresh = [this](int entry, int row, uint16_t profile, bool) { row_refresh(*this, entry, row, profile); },
        .delete_question =
            [](int entry, uint16_t profile) {
                const granica_opis& e = model().profiles[profile].boundaries[static_cast<std::size_t>(entry)];
                // "\r" fills the first %s, so the quoted left/right pair starts on a new line.
                return format_language_text(msg("msg_BoundaryDescDeleteQuestion",
                                                "Czy usunąć opis granicy działki: %s\"%s/%s\"?"_cp),
                                            {"\r", e.left_text, e.right_text});
            },
    };
    frame = std::make_unique<boundary_frame>(*this, std::move(columns), std::move(hooks));
    pm_opisy->OnPopup = [this](TObject* s) { pm_opisyPopup(s); };
    mi_Automatic->OnClick = [this](TObject* s) { mi_AutomaticClick(s); };
}

void TtBoundaryDesc::pm_opisyPopup(TObject*) {
    const granica_opis* mark = current_mark(*this);
    // A row without a mark shows the item unchecked.
    mi_Automatic->SetChecked(mark && mark->automatic);
}

void TtBoundaryDesc::mi_AutomaticClick(TObject*) {
    granica_opis* mark = current_mark(*this);
    if (!mark) return;
    // After the flag is toggled, the row refresh applies or removes the italics at once.
    mark->automatic = !mark->automatic;
    const int row = sag->Row();
    // current_mark found a mark on this same row, so entry_of_row gives a valid entry here.
    frame->refresh_row(static_cast<uint16_t>(frame_of<granica_opis>(*this).entry_of_row(row)), row,
                       model().current_profile);
}

void TtBoundaryDesc::czysty_wpis(granica_opis& e) { ::czysty_wpis(e); }
