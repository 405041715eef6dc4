// The paste of a column of lines into the node table or the side panel:
// every line checked as a typed value first, the nodes the lines need
// appended at once, every line stored as a cell commit stores it, as one
// undo step, then the profile recalculated and the table written once.
#include <algorithm>
#include <string>
#include <vector>

#include "app/commit_batch.h"
#include "app/node_table.h"
#include "app/undo.h"
#include "forms/rys1.h"
#include "model/messages.h"
#include "model/objects.h"
#include "model/profiles.h"
#include "model/project_edit.h"
#include "model/state.h"
#include "model/sumps.h"
#include "model/utils.h"
#include "platform/files.h"
#include "platform/named_bytes.h"
#include "platform/sysutils.h"

namespace {

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The larger half of a shown pair; a half that is no number counts as 0.
double larger_half(const std::string& cell) {
    const std::size_t slash = cell.find('/');
    const double first = StrToFloatDef(fix_decimal_separator(cell.substr(0, slash)), 0);
    if (slash == std::string::npos) return first;
    return std::max(first, StrToFloatDef(fix_decimal_separator(cell.substr(slash + 1)), 0));
}

// A pasted object reference "key|profile|index": the node takes a copy of
// the sump, the tank record or the object's variables it names.
void take_object_reference(const std::string& text, uint16_t profile, int node) {
    model_state& m = model();
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1)
        parts.push_back(text.substr(start, bar - start));
    parts.push_back(text.substr(start));
    const std::string key = trimmed(parts[0]);
    int source_profile = -1, index = -1;
    const bool numbers = parts.size() >= 3 && TryStrToInt(trimmed(parts[1]), source_profile) &&
                         TryStrToInt(trimmed(parts[2]), index);
    auto& nodes = m.profiles[profile].nodes;
    wezel& w = nodes[static_cast<std::size_t>(std::clamp(node, 0, static_cast<int>(nodes.size()) - 1))];
    const std::string lower = LowerCase(key);
    const bool source_exists = source_profile >= 0 && static_cast<std::size_t>(source_profile) < m.profiles.size();
    if (numbers && lower == "sump" && m.project.sumps.valid(index)) {
        mat_studzienka copy = m.project.sumps[static_cast<std::size_t>(index)];
        copy.connections += IntToStr(m.profiles[profile].idp) + "|" + IntToStr(w.id) + list_separator;
        project_edit edit;
        m.project.sumps.add(edit, std::move(copy));
    } else if (numbers && jest_obiekt2(lower, "osadnikopodobne") && source_exists && index >= 0 &&
               static_cast<std::size_t>(index) < m.profiles[static_cast<std::size_t>(source_profile)].tanks.size()) {
        mat_osadnik copy = m.profiles[static_cast<std::size_t>(source_profile)].tanks[static_cast<std::size_t>(index)];
        copy.adds.node_id = w.id;
        m.profiles[profile].tanks.push_back(std::move(copy));
    } else if (numbers && jest_obiekt2(lower, "vars") && source_exists && index >= 0 &&
               static_cast<std::size_t>(index) < m.profiles[static_cast<std::size_t>(source_profile)].nodes.size()) {
        w.var = m.profiles[static_cast<std::size_t>(source_profile)].nodes[static_cast<std::size_t>(index)].var;
    }
}

}  // namespace

void TForm1::paste_lines(uint8_t col, int node, std::string text, bool panel) {
    bool stored = false;
    {
        // Every line, the nodes it needs and what the recalculation fills
        // in with them are one undo step.
        project_edit edit;
        stored = paste_lines_in_edit(col, node, std::move(text), panel);
        first_node_step = 0;
    }
    if (stored) view().redraw_preview();
}

bool TForm1::paste_lines_in_edit(uint8_t col, int node, std::string text, bool panel) {
    model_state& m = model();
    if (text.empty() || col >= column_kind_count) return false;
    if (m.current_profile >= m.profiles.size()) return false;
    // One column goes into one column (or the panel's row): a block of
    // several is refused whole, saying so, and nothing changes.
    if (text.find('\t') != std::string::npos) {
        MessageBox(
            msg("msg_PasteOneColumnOnly",
                "Nic nie wklejono: w to miejsce można wkleić tylko jedną kolumnę, a wklejany tekst ma ich więcej."_cp),
            MB_OK | MB_ICONWARNING);
        return false;
    }
    const uint16_t profile = m.current_profile;
    node = std::max(node, 0);
    const column_kind kind = m.kind_at(col);
    const bool numeric = !is_text_column(kind);
    // An object reference "key|profile|index" pastes its key; the object it
    // names is taken once the paste goes ahead. Lines end at CR LF, LF or
    // CR, as the programs that put text on the clipboard end them; a final
    // line end adds no line.
    const bool reference = text.find('|') != std::string::npos;
    std::vector<std::string> lines = reference ? std::vector<std::string>{trimmed(text.substr(0, text.find('|')))}
                                               : lines_of_text(text);
    const int n = static_cast<int>(lines.size());
    if (n == 0) return false;
    if (numeric)
        for (std::string& line : lines) line = fix_decimal_separator(line);

    // Every line is checked before anything is stored: one line that cannot
    // be a value of the column refuses the whole paste.
    for (int k = 0; k < n; ++k) {
        const store_outcome why = check_typed_text(col, lines[static_cast<std::size_t>(k)], panel);
        if (why != store_outcome::stored) {
            refuse_typed_value(col, lines[static_cast<std::size_t>(k)], why, n > 1 ? k + 1 : 0);
            return false;
        }
    }

    // The table asks before it replaces values, of a text column as of a
    // numeric one; the side panel only for more than its one cell.
    if (!panel || n > 1) {
        const auto& nodes = m.profiles[profile].nodes;
        const grid_side side = panel ? grid_side::panel : grid_side::table;
        const cell_display display = display_of(side);
        bool filled = false;
        std::string shown;
        for (int i = node; i < node + n && i < static_cast<int>(nodes.size()) && !filled; ++i) {
            if (kind == column_kind::user1) shown = table_text(col, i + 2);
            else node_text(shown, profile, i, kind, side, display);
            filled = numeric ? !shown.empty() && larger_half(shown) != m.empty_value : !trimmed(shown).empty();
        }
        if (filled && MessageBox(msg("msg_MultiRowPasteQuestion", "Czy zastąpić istniejące dane?"_cp),
                                 MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
    }

    // The start of an edit, once the paste goes ahead: an empty profile gets
    // its first node (a refused paste adds none).
    sg1BeforeEdit(sg1, sg1->Col(), sg1->Row());
    // The lines need nodes down to node + n - 1.
    const int missing = node + n - static_cast<int>(m.profiles[profile].nodes.size());
    if (missing > 0) append_nodes(missing);

    if (reference) take_object_reference(text, profile, node);

    commit_batch batch;
    for (int k = 0; k < n; ++k)
        store_typed_text(col, profile, node + k, lines[static_cast<std::size_t>(k)], panel, true, batch);
    after_stored(profile, col, node, node + n - 1, panel, batch);
    if (missing > 0) koloruj_kolumny();
    return true;
}
