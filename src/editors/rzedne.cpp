// The additional ordinates editor: its column table with the two-sided
// ordinate and the line chosen from the node table's line columns, its row
// refresh, and the recalculation of the profile when the window closes.
#include "editors/annotation_frame.h"
#include "forms/rzedne.h"
#include "model/annotations.h"
#include "model/messages.h"
#include "model/columns.h"
#include "model/pairs.h"
#include "model/recalculation.h"
#include "model/state.h"

namespace {

constexpr int line_col = 3;
// The data list of ordinate descriptions.
constexpr int descriptions = 13;

// The lines an ordinate may belong to, in the list's order, with their
// codes and the node table's columns whose titles name them.
struct line_entry {
    uint8_t code;
    column_kind column;
};
constexpr line_entry lines[] = {
    {0, column_kind::ter}, {8, column_kind::terp}, {3, column_kind::lin}, {4, column_kind::lin2}};

std::string line_title(column_kind k) { return model().column_titles[static_cast<std::size_t>(index_of(k))]; }

using ordinate_frame = annotation_frame<rzedne_npm>;

void row_refresh(TtOrdinates& f, int entry, int row, uint16_t profile) {
    rzedne_npm& e = model().profiles[profile].ordinates[static_cast<std::size_t>(entry)];
    std::string title;
    for (const line_entry& l : lines)
        if (l.code == e.line_code) title = line_title(l.column);
    f.sag->SetCell(line_col, row, title);
    const int node = frame_of<rzedne_npm>(f).anchor_row(e, row, profile);
    if (node >= 0) e.node_index = static_cast<uint16_t>(node);
}

}  // namespace

void TtOrdinates::connect_handlers() {
    frame_column<rzedne_npm> ordinate{
        .title = "Rzędna"_cp,
        .unit = "[m n.p.m.]",
        .width = 100,
        .align = alRight,
        .kind = cell_kind::pair,
        .show = [](const rzedne_npm& e) { return zlacz(model().display_decimals, e.ordinate); },
        .set_text =
            [](rzedne_npm& e, std::string& text) {
                e.ordinate = value_pair(wyciag(text, "s1"), wyciag(text, "s2"));
                return true;
            },
        .copy = [](const rzedne_npm& from, rzedne_npm& to) { to.ordinate = from.ordinate; },
    };
    frame_column<rzedne_npm> line{
        .title = "Linia",
        .unit = "[ - ]",
        .width = 100,
        .kind = cell_kind::choice,
        .copy = [](const rzedne_npm& from, rzedne_npm& to) { to.line_code = from.line_code; },
        .items =
            [] {
                std::vector<std::string> out;
                for (const line_entry& l : lines) out.push_back(line_title(l.column));
                return out;
            },
        .choose =
            [](rzedne_npm& e, int index) {
                if (index >= 0 && index < static_cast<int>(std::size(lines))) e.line_code = lines[index].code;
            },
    };
    std::vector<frame_column<rzedne_npm>> columns{
        lp_column<rzedne_npm>(),
        ordinate,
        text_column<rzedne_npm>("Opis", 180, &rzedne_npm::description, descriptions),
        line,
        node_column<rzedne_npm>(cb_wez_1),
        distance_column<rzedne_npm>(58),
    };
    frame_hooks<rzedne_npm> hooks{
        .kind = annotation_kind::ordinate,
        .list = &odcinek::ordinates,
        .open_editor_on_append = false,
        .row_refresh = [this](int entry, int row, uint16_t profile, bool) { row_refresh(*this, entry, row, profile); },
        .delete_question =
            [](int entry, uint16_t profile) {
                const rzedne_npm& e = model().profiles[profile].ordinates[static_cast<std::size_t>(entry)];
                return delete_question(msg("msg_OrdinatesDeleteQuestion", "Czy napewno usunąć rzędną: %s\"%s\"?"_cp),
                                       zlacz(2, e.ordinate));
            },
        .close =
            [] {
                // The ordinates reach the lines: the whole profile is
                // recalculated, as the open does, so that a close changes
                // nothing else (a pass for a changed length would size the
                // trenches again and lose the widths the user typed).
                const model_state& m = model();
                if (m.current_profile < m.profiles.size()) przelicz(m.current_profile, true, all_columns);
            },
    };
    frame = std::make_unique<ordinate_frame>(*this, std::move(columns), std::move(hooks));
}

void TtOrdinates::uzupelnij_opis(const std::string& pattern, uint16_t entry, uint16_t profile, std::string& out) {
    rzedne_uzupelnij_opis(pattern, entry, profile, out);
}

void TtOrdinates::czysty_wpis(rzedne_npm& e) { ::czysty_wpis(e); }
