// The road of one edit of a node value: the key filter of the node table and
// the side panel, the node remembered at the start, the commit of the
// finished text into the node, the copies to the namesakes in the other
// profiles and the renaming of a node.
#include <algorithm>
#include <utility>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "app/commit_batch.h"
#include "app/node_table.h"
#include "app/undo.h"
#include "files/project_journal.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/flows.h"
#include "model/messages.h"
#include "model/objects.h"
#include "model/pairs.h"
#include "model/pipe_series.h"
#include "model/profiles.h"
#include "model/project.h"
#include "model/project_edit.h"
#include "model/recalculation.h"
#include "model/state.h"
#include "model/sumps.h"
#include "model/utils.h"
#include "platform/named_bytes.h"
#include "platform/sysutils.h"

namespace {

bool is_panel(TObject* sender) { return Form1 && sender == Form1->sag_Panel; }

// Whether a text is written as a number (a sign, digits with one decimal
// separator, an exponent), whatever its size.
bool number_syntax(std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
        return i - from;
    };
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t count = digits();
    if (i < t.size() && t[i] == decimal_separator) {
        ++i;
        count += digits();
    }
    if (count == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == t.size();
}

// One half of a typed pair: a number, or infinity for a number too large
// for a double ("1E400"). False when it is no number.
bool read_half(const std::string& t, double& out) {
    if (TryStrToFloat(t, out)) return true;
    if (!number_syntax(t)) return false;
    const std::size_t sign = t.find_first_not_of(' ');
    out = t[sign] == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return true;
}

// The two halves of a typed pair: "a", "a/b", "/b" (0 first) or "a/" (0
// second). False when a half does not convert.
bool read_pair(const std::string& text, value_pair& out) {
    const std::string t = fix_decimal_separator(text);
    const std::size_t slash = t.find('/');
    if (slash == std::string::npos) {
        double v = 0;
        if (!read_half(t, v)) return false;
        out = value_pair(v);
        return true;
    }
    double a = 0, b = 0;
    if (slash > 0 && !read_half(t.substr(0, slash), a)) return false;
    if (slash + 1 < t.size() && !read_half(t.substr(slash + 1), b)) return false;
    out = {a, b};
    return true;
}

std::string bound_text(double v) { return FloatToStr(v); }

// The values a kind takes, in words: "od -1000000 do 1000000 m n.p.m.".
std::string range_words(column_kind k) {
    const typed_range& r = typed_range_of(k);
    if (!r.bounded()) return msg("msg_RangeAnyNumber", "dowolna liczba skończona"_cp);
    std::string words =
        format_language_text(msg("msg_RangeFromTo", "od %s do %s"), {bound_text(r.low), bound_text(r.high)});
    const std::string& unit = model().column_units[static_cast<std::size_t>(index_of(k))];
    if (!unit.empty() && unit != "-" && unit != "?" && unit != "1:") words += " " + unit;
    return words;
}

// The status note after a typed diameter moved the node's stored pipe
// bottom (`before`: its pair before the edit); nothing when it stayed.
void note_moved_level(TForm1& form, uint16_t profile, int node, const value_pair& before) {
    const auto& nodes = model().profiles[profile].nodes;
    if (node < 0 || static_cast<std::size_t>(node) >= nodes.size()) return;
    const wezel& w = nodes[static_cast<std::size_t>(node)];
    if (w.dno == before) return;
    form.show_hint(format_language_text(
        msg("msg_DiameterMovedInvert", "Po zmianie średnicy w węźle %s rzędna dna rury zmieniła się z %s na %s."_cp),
        {w.wez.empty() ? IntToStr(static_cast<int64_t>(node) + 1) : w.wez, zlacz(2, before), zlacz(2, w.dno)}));
}

// Whether the recalculation of the profile takes lengths from the plan
// coordinates at all.
bool coordinates_give_lengths(uint16_t profile) {
    return model().profiles[profile].nodes.size() > 1 && recalculation_modes(profile).distance == 0 &&
           topcje->CalcLengthAngleFromCoords->Checked();
}

// The status note on which segments of the profile take their lengths from
// the coordinates (both ends placed) and that the others keep their typed
// lengths; the first few segments are named.
std::string coordinate_lengths_note(uint16_t profile) {
    const odcinek& p = model().profiles[profile];
    const auto name = [&](std::size_t i) {
        return p.nodes[i].wez.empty() ? IntToStr(static_cast<int64_t>(i) + 1) : p.nodes[i].wez;
    };
    constexpr int named = 6;
    std::string list;
    int count = 0;
    for (std::size_t i = 0; i + 1 < p.nodes.size(); ++i) {
        if (!length_from_coordinates(p, i)) continue;
        if (count++ < named) list += (list.empty() ? "" : ", ") + name(i) + "-" + name(i + 1);
    }
    const int segments = static_cast<int>(p.nodes.size()) - 1;
    if (count == 0)
        return msg("msg_NoLengthsFromCoordinates",
                   "Żaden odcinek nie ma współrzędnych na obu końcach: wszystkie długości pozostają wpisane."_cp);
    if (count > named)
        list += " " + format_language_text(msg("msg_LengthsFromCoordinatesMore", "i %d innych"_cp), {count - named});
    if (count == segments)
        return format_language_text(
            msg("msg_AllLengthsFromCoordinates", "Długości ze współrzędnych: %s (wszystkie odcinki)."_cp), {list});
    return format_language_text(
        msg("msg_LengthsFromCoordinates",
            "Długości ze współrzędnych: %s; pozostałe odcinki (bez współrzędnych na obu końcach) zachowują wpisaną długość."_cp),
        {list});
}

}  // namespace

const std::vector<std::pair<uint16_t, std::size_t>>* commit_batch::namesakes(uint16_t profile,
                                                                             const std::string& name) {
    const model_state& m = model();
    const auto receives = [&m, profile](std::size_t p) {
        return p != profile && m.profiles[p].rysuj && static_cast<int>(p) != m.project.main_profile;
    };
    // One look-up (a cell's commit) scans the profiles; a second one (a
    // paste) indexes their names once.
    if (lookups_++ == 0 || (indexed_ && indexed_for_ != profile)) {
        found_.clear();
        for (std::size_t p = 0; p < m.profiles.size(); ++p) {
            if (!receives(p)) continue;
            const auto& nodes = m.profiles[p].nodes;
            for (std::size_t i = 0; i < nodes.size(); ++i)
                if (nodes[i].wez == name) found_.emplace_back(static_cast<uint16_t>(p), i);
        }
        return found_.empty() ? nullptr : &found_;
    }
    if (!indexed_) {
        names_.clear();
        for (std::size_t p = 0; p < m.profiles.size(); ++p) {
            if (!receives(p)) continue;
            const auto& nodes = m.profiles[p].nodes;
            for (std::size_t i = 0; i < nodes.size(); ++i)
                if (!nodes[i].wez.empty()) names_[nodes[i].wez].emplace_back(static_cast<uint16_t>(p), i);
        }
        indexed_ = true;
        indexed_for_ = profile;
    }
    const auto found = names_.find(name);
    return found == names_.end() ? nullptr : &found->second;
}

void commit_batch::profile_changed(uint16_t profile) {
    if (std::find(changed_profiles.begin(), changed_profiles.end(), profile) == changed_profiles.end())
        changed_profiles.push_back(profile);
}

void TForm1::sg1BeforeEdit(TObject*, int, int) {
    edit_cancelled = false;
    model_state& m = model();
    if (m.current_profile >= m.profiles.size()) return;
    auto& nodes = m.profiles[m.current_profile].nodes;
    if (nodes.empty()) {
        // A step of its own, which the value typed joins.
        project_edit edit;
        ::wstaw(true);
        first_node_step = project_edit::step_serial();
        return;
    }
    const int node = std::clamp(sg1->Row() - 2, 0, static_cast<int>(nodes.size()) - 1);
    m.node_before_edit = nodes[static_cast<std::size_t>(node)];
}

void TForm1::sg1KeyPress(TObject* Sender, char& key) {
    model_state& m = model();
    TStringAlignGrid* grid = is_panel(Sender) ? sag_Panel : sg1;
    const int position = grid == sag_Panel ? panel_position(sag_Panel->Row()) : sg1->Col();
    if (position < 0 || position >= column_kind_count) return;
    const column_kind kind = m.kind_at(static_cast<uint8_t>(position));
    const std::string& text = grid->EditorMode() ? grid->EditorText() : grid->Cells(grid->Col(), grid->Row());
    if (kind == column_kind::wez) {
        const bool has_nodes = m.current_profile < m.profiles.size() && !m.profiles[m.current_profile].nodes.empty();
        if (has_nodes && text.size() >= 10 && key != '\b' && key != '/') key = 0;
        return;
    }
    if (is_text_column(kind)) return;
    pair_key_filter(key, text);
}

void TForm1::sg1CancelEdit(TObject*, int, int) { edit_cancelled = true; }

void TForm1::sg1AfterEdit(TObject* Sender, int col, int row) {
    model_state& m = model();
    const uint64_t first_node = std::exchange(first_node_step, 0);
    if (m.current_profile >= m.profiles.size() || edit_cancelled) return;
    const uint16_t profile = m.current_profile;
    if (m.profiles[profile].nodes.empty()) return;
    const bool panel = is_panel(Sender);
    const std::string text = panel ? sag_Panel->Cells(sag_Panel->Col(), row) : table_text(col, row);
    const int node = panel ? sg1->Row() - 2 : row - 2;
    if (node < 0 || node >= static_cast<int>(m.profiles[profile].nodes.size())) return;
    if (col < 0 || col >= column_kind_count) return;

    // A cell left without typing changes nothing: the decimals beyond those
    // shown stay. What was typed is stored even when the cell showed the
    // same text (a fallback: the interpolated terrain, the general scale);
    // so is what a command writes into the cell (cut, paste).
    const TStringAlignGrid* grid = panel ? sag_Panel : sg1;
    const bool entered = !grid->reporting_edit_end() || grid->EditorModified();
    commit_batch batch;
    store_outcome outcome = store_outcome::unchanged;
    const value_pair level_before = m.profiles[profile].nodes[static_cast<std::size_t>(node)].dno;
    {
        // The edit, what it copies to the namesakes and what the
        // recalculation fills in with it are one undo step.
        project_edit edit;
        // The first node an edit of an empty profile made, and the value
        // typed into it, are taken back together.
        edit.join_with(first_node);
        outcome = store_typed_text(static_cast<uint8_t>(col), profile, node, text, panel, entered, batch);
        if (outcome == store_outcome::stored && m.current_profile < m.profiles.size())
            after_stored(profile, static_cast<uint8_t>(col), node, node, panel, batch);
    }
    if (outcome == store_outcome::not_a_number || outcome == store_outcome::out_of_range) {
        // Nothing stored: the cell shows the node's value again.
        refuse_typed_value(static_cast<uint8_t>(col), text, outcome, 0);
        odswiez_dane(profile, true);
        return;
    }
    if (outcome != store_outcome::stored || m.current_profile >= m.profiles.size()) return;
    view().redraw_preview();
    if (m.kind_at(static_cast<uint8_t>(col)) == column_kind::fi) note_moved_level(*this, profile, node, level_before);
}

void TForm1::refuse_typed_value(uint8_t col, const std::string& text, store_outcome why, int line) {
    model_state& m = model();
    const column_kind kind = m.kind_at(col);
    std::string message;
    unsigned icon = MB_ICONWARNING;
    if (why == store_outcome::not_a_number) {
        message = wrong_format_message(text);
        icon = MB_ICONERROR;
    } else {
        message = format_language_text(
            msg("msg_ValueOutOfRange",
                "Wartości \"%s\" nie można wpisać w kolumnie \"%s\".%sDopuszczalne wartości: %s"_cp),
            {text, m.column_titles[static_cast<std::size_t>(index_of(kind))], "\r", range_words(kind)});
    }
    if (line > 0)
        message = format_language_text(msg("msg_PasteRefused",
                                           "Nic nie wklejono: wiersz %d wklejanego tekstu jest niepoprawny.%s%s"_cp),
                                       {line, "\r", message});
    MessageBox(message, MB_OK | icon);
}

TForm1::store_outcome TForm1::check_typed_text(uint8_t col, const std::string& text, bool panel) const {
    const column_kind kind = model().kind_at(col);
    if (text.empty() || is_text_column(kind) || kind == column_kind::pipe) return store_outcome::stored;
    value_pair typed;
    if (!read_pair(text, typed)) return store_outcome::not_a_number;
    if (!column_of(kind).node.typed) return store_outcome::stored;
    if (!typed_value_allowed(kind, typed)) return store_outcome::out_of_range;
    // A shown value within range may still be none in stored units (the
    // reciprocal of a tiny slope, a flow in a tiny unit).
    const value_pair stored = stored_value(kind, typed, 0, 0, display_of(panel ? grid_side::panel : grid_side::table));
    if (!std::isfinite(stored.s1) || !std::isfinite(stored.s2)) return store_outcome::out_of_range;
    return store_outcome::stored;
}

namespace {

// With the slopes kept, the pipe ordinates after the first node follow from
// them: an ordinate typed there sets the slope of the segment that leads
// to the node, and the note names the segment and its new slope. Over a
// segment without length nothing changes, and the note says so. The slope's
// change is part of the edit's undo step.
void take_invert_as_slope(uint16_t profile, int node, double typed, const cell_display& display, commit_batch& batch) {
    model_state& m = model();
    odcinek& p = m.profiles[profile];
    if (p.stala != 2 || node <= 0) return;
    wezel& prev = p.nodes[static_cast<std::size_t>(node - 1)];
    auto name = [&](int i) {
        const std::string& n = p.nodes[static_cast<std::size_t>(i)].wez;
        return n.empty() ? IntToStr(static_cast<int64_t>(i) + 1) : n;
    };
    if (prev.dlug == 0) {
        batch.note = [at = name(node), from = name(node - 1)] {
            return Format(
                msg("msg_InvertNotTakenAsSlope",
                    "Rzędna w węźle %s nie została przyjęta: odcinek %s-%s nie ma długości, a spadki są stałe."_cp),
                {at, from, at});
        };
        return;
    }
    // The typed level is the pipe's bottom, axis or top as the table shows
    // it: the incoming pipe's bottom below it.
    const double invert = typed - display.pipe_reference * fi(profile, node - 1, "s1") / 2000;
    const double slope = slope_between(prev.dno.s2, invert, prev.dlug, m.slope_sign);
    prev.spad = slope;
    std::string shown;
    node_text(shown, profile, node - 1, column_kind::spad, grid_side::table, display);
    batch.note = [from = name(node - 1), to = name(node), shown,
                  unit = m.column_units[static_cast<std::size_t>(index_of(column_kind::spad))]] {
        return Format(msg("msg_InvertTakenAsSlope", "Spadek odcinka %s-%s zmieniono na %s %s."_cp),
                      {from, to, shown, unit});
    };
}

}  // namespace

TForm1::store_outcome TForm1::store_typed_text(uint8_t col, uint16_t profile, int node, const std::string& text,
                                               bool panel, bool entered, commit_batch& batch) {
    model_state& m = model();
    const column_kind kind = m.kind_at(col);
    const bool numeric = !is_text_column(kind);
    const grid_side side = panel ? grid_side::panel : grid_side::table;
    const cell_display display = display_of(side);

    if (!entered && kind != column_kind::user1 && kind != column_kind::pipe) {
        std::string shown;
        node_text(shown, profile, node, kind, side, display);
        if (text == shown) return store_outcome::unchanged;
    }

    const store_outcome check = check_typed_text(col, text, panel);
    if (check != store_outcome::stored) return check;
    value_pair typed;
    const bool converted = !text.empty() && numeric && kind != column_kind::pipe;
    if (converted) read_pair(text, typed);

    wezel& w = m.profiles[profile].nodes[static_cast<std::size_t>(node)];
    const wezel before_commit = w;
    const double d1 = fi(profile, node, "s1");
    const double d2 = fi(profile, node, "s2");
    const double e = m.empty_value;
    const int last = static_cast<int>(m.profiles[profile].nodes.size()) - 1;

    // What the node will hold, in stored units.
    value_pair stored = stored_value(kind, typed, d1, d2, display);
    const column_node& held = column_of(kind).node;
    if (numeric && text.empty()) {
        switch (held.emptied) {
            case empty_cell::empty_value: stored = value_pair(e); break;
            case empty_cell::shown_zero: stored = stored_value(kind, value_pair(0.0), d1, d2, display); break;
            default: stored = value_pair(0.0); break;
        }
    }
    if (kind == column_kind::scale) stored = value_pair(static_cast<double>(Round(stored.s1)));

    if (numeric && text.empty()) {
        // Only the entered pair of an entered kind is emptied.
        put_column_value(w, kind, stored);
        if (held.refilled) autouzupelnianie(profile, node, col, false);
    } else {
        switch (kind) {
            case column_kind::fi: {
                // The diameter before is this node's own: a paste of many
                // rows commits each row against its own node.
                const double old_d = w.fi.s1;
                w.fi = stored;
                odswiez_idx_w_odc(profile, static_cast<uint16_t>(node));
                // The pipe leaving the node keeps the level the table shows
                // (its bottom, axis or top): the stored bottom and depth move
                // by the change. At the first node the incoming side is that
                // pipe's too; the last node's diameter is no pipe's, so
                // nothing there moves, and a typed pair stays a pair.
                if (w.fi.s1 != old_d && node != last) {
                    const double change = old_d - w.fi.s1;
                    w.zag.s2 -= change * display.depth_reference / 2000;
                    w.dno.s2 += change * display.pipe_reference / 2000;
                    if (node == 0) {
                        w.zag.s1 -= change * display.depth_reference / 2000;
                        w.dno.s1 += change * display.pipe_reference / 2000;
                    }
                }
                break;
            }
            case column_kind::flow:
                if (display.flow_factor != 0) w.flow = stored.s1;
                break;
            case column_kind::obiekt:
                if (!text.empty()) w.obiekt = nazwa2obiekt(text);
                break;
            case column_kind::kom: w.kom = replace_all("\r\n", "\\P", text); break;
            case column_kind::wez: rename_node(profile, node, text); break;
            default:
                if (held.value == column_value::text) {
                    w.*held.text = text;
                } else {
                    // An entered value is the value in use too; a new value
                    // in use goes to the namesakes of a kind that has them.
                    const value_pair before = column_value_in_use(w, kind);
                    put_column_value(w, kind, stored);
                    if (held.value == column_value::entered_pair) w.*held.used = stored;
                    if (held.namesakes && column_value_in_use(w, kind) != before)
                        zmien_wartosc_wezla(col, stored.s1, stored.s2, node, w.wez, batch);
                    if (kind == column_kind::dno) take_invert_as_slope(profile, node, typed.s1, display, batch);
                }
                break;
        }
    }
    return store_outcome::stored;
}

void TForm1::after_stored(uint16_t profile, uint8_t col, int first, int last, bool panel, commit_batch& batch) {
    model_state& m = model();
    // A flow, or a name that connects or parts profiles, changes the sums
    // of every profile it flows into.
    if (m.kind_at(col) == column_kind::flow || m.kind_at(col) == column_kind::wez) przelicz_przeplywy();
    if (batch.note) show_hint(batch.note());
    // The namesakes' profiles are current too: a document or a drawing
    // reads their values in use without showing them first.
    for (const uint16_t p : batch.changed_profiles)
        if (p != profile && p < m.profiles.size()) przelicz(p, false, col);
    if (m.current_profile >= m.profiles.size()) return;
    przelicz(profile, true, col);
    const column_kind kind = m.kind_at(col);
    if ((kind == column_kind::wsplx || kind == column_kind::wsply) && coordinates_give_lengths(profile))
        show_hint((batch.note ? batch.note() + " " : std::string()) + coordinate_lengths_note(profile));
    // The panel's edit recolours the panel; what reached the table's rows
    // (a paste through the panel too) recolours them.
    if (panel) koloruj_panel(sg1->Row());
    if (!panel || last > first) koloruj_komorki(first, last);
}

int TForm1::zmien_wartosc_wezla(uint8_t column, double first, double second, int node, const std::string& name,
                                commit_batch& batch) {
    (void)node;
    model_state& m = model();
    if (m.profiles.size() < 2 || name.empty()) return 0;
    const column_kind kind = m.kind_at(column);
    if (!column_of(kind).node.namesakes) return 0;
    const auto* nodes = batch.namesakes(m.current_profile, name);
    if (!nodes) return 0;
    for (const auto& [p, i] : *nodes) {
        put_column_value(m.profiles[p].nodes[i], kind, {first, second});
        batch.profile_changed(p);
    }
    const int changed = static_cast<int>(nodes->size());
    batch.note = [name, changed, title = m.column_titles[static_cast<std::size_t>(index_of(kind))]] {
        return Format(msg("msg_NodesUpdated",
                          "Węzeł \"%s\" znaleziono w %d profilach. Zaktualizowano w nich pole \"%s\"."_cp),
                      {name, changed, title});
    };
    return changed;
}

namespace {

// Whether a node of a profile other than `own` bears the name.
bool named_elsewhere(const std::string& name, uint16_t own) {
    const auto& profiles = model().profiles;
    for (std::size_t p = 0; p < profiles.size(); ++p) {
        if (p == own) continue;
        for (const wezel& w : profiles[p].nodes)
            if (w.wez == name) return true;
    }
    return false;
}

// The profile index of a profile id; -1 when gone.
int profile_of_id(uint16_t id) {
    const auto& profiles = model().profiles;
    for (std::size_t p = 0; p < profiles.size(); ++p)
        if (profiles[p].idp == id) return static_cast<int>(p);
    return -1;
}

// The node index of a node id in a profile; -1 when gone.
int node_of_id(int profile, uint16_t id) {
    if (profile < 0) return -1;
    const auto& nodes = model().profiles[static_cast<std::size_t>(profile)].nodes;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].id == id) return static_cast<int>(i);
    return -1;
}

// Whether the pipe ordinate of a node can come from a node of another
// profile: both profiles refer their pipe levels alike and are of one
// network type.
bool pipe_level_comparable(const odcinek& source, const odcinek& target) {
    return source.rzedna == target.rzedna && source.networktype == target.networktype;
}

// What a node takes of a namesake's data: the existing and design terrain
// (an entered pair, or the one in use where none was entered), the lines,
// the object with its variables, the comment and the plan coordinates;
// with `pipe` the pipe ordinate too (the depth in a profile that keeps
// depths), as the namesake's profile refers it.
void take_namesake_data(const node_place& from_node, int target_profile, int target_node, bool pipe) {
    model_state& m = model();
    const odcinek& from = m.profiles[static_cast<std::size_t>(from_node.profile)];
    const wezel& source = from.nodes[static_cast<std::size_t>(from_node.node)];
    odcinek& to = m.profiles[static_cast<std::size_t>(target_profile)];
    wezel& t = to.nodes[static_cast<std::size_t>(target_node)];
    t.ter = source.ter.s1 != m.empty_value ? source.ter : source.ter_used;
    t.ter_used = source.ter_used;
    t.terp = source.terp.s1 != m.empty_value ? source.terp : source.terp_used;
    t.terp_used = source.terp_used;
    t.terp_filled = source.terp_filled;
    if (pipe && pipe_level_comparable(from, to)) {
        const int ref = from.rzedna;
        const double df = fi(static_cast<uint16_t>(from_node.profile), from_node.node, "s1");
        const double de = fi(static_cast<uint16_t>(target_profile), target_node, "s1");
        if (to.stala == 1) t.zag = value_pair(source.zag.s1 - df * ref / 2000 + de * ref / 2000);
        else {
            t.dno = value_pair(source.dno.s1 + (df - de) * ref / 2000);
            t.dno_filled = source.dno_filled;
        }
    }
    t.lin = source.lin;
    t.lin_used = source.lin_used;
    t.lin2 = source.lin2;
    t.lin2_used = source.lin2_used;
    t.obiekt = source.obiekt;
    t.var = source.var;
    t.var2 = source.var2;
    t.kom = source.kom;
    t.wsplx = source.wsplx;
    t.wsply = source.wsply;
    // A profile that keeps depths would move its own pipe level with the
    // new terrain: the depth follows the terrain instead, as the copy
    // promises to leave the pipe level.
    if (to.stala == 1 && !(pipe && pipe_level_comparable(from, to))) {
        const value_pair reference = depth_reference(static_cast<uint16_t>(target_profile), target_node);
        t.zag = {reference.s1 - t.dno.s1, reference.s2 - t.dno.s2};
    }
}

// The kinds whose values a copy would change in the nodes, in column
// order, without changing them.
std::vector<column_kind> kinds_changed(const node_place& source, const std::vector<node_place>& targets, bool pipe) {
    model_state& m = model();
    std::vector<bool> changed(column_kind_count, false);
    for (const node_place& r : targets) {
        wezel& t = m.profiles[static_cast<std::size_t>(r.profile)].nodes[static_cast<std::size_t>(r.node)];
        const wezel before = t;
        take_namesake_data(source, r.profile, r.node, pipe);
        for (int k = 0; k < column_kind_count; ++k) {
            const column_kind kind = kind_from_index(k);
            const bool differs =
                kind == column_kind::obiekt ? t.obiekt != before.obiekt || t.var != before.var || t.var2 != before.var2
                : is_text_column(kind)
                    ? column_of(kind).node.text && t.*column_of(kind).node.text != before.*column_of(kind).node.text
                    : column_value_of(t, kind) != column_value_of(before, kind);
            if (differs) changed[static_cast<std::size_t>(k)] = true;
        }
        t = before;
    }
    std::vector<column_kind> out;
    for (int k = 0; k < column_kind_count; ++k)
        if (changed[static_cast<std::size_t>(k)]) out.push_back(kind_from_index(k));
    return out;
}

// Whether a copy with the pipe ordinate leaves some node other than a copy
// without it does (its pipe ordinate, or its depth where depths are
// kept), without changing them.
bool pipe_copy_differs(const node_place& source, const std::vector<node_place>& targets) {
    model_state& m = model();
    for (const node_place& r : targets) {
        wezel& t = m.profiles[static_cast<std::size_t>(r.profile)].nodes[static_cast<std::size_t>(r.node)];
        const wezel before = t;
        take_namesake_data(source, r.profile, r.node, false);
        const wezel without = t;
        t = before;
        take_namesake_data(source, r.profile, r.node, true);
        const bool differs = t.dno != without.dno || t.zag != without.zag;
        t = before;
        if (differs) return true;
    }
    return false;
}

}  // namespace

void TForm1::rename_node(uint16_t profile, int node, const std::string& new_name) {
    model_state& m = model();
    // An offer of an earlier renaming is over.
    withdraw_node_copy();
    odcinek& own = m.profiles[profile];
    wezel& edited = own.nodes[static_cast<std::size_t>(node)];
    const std::string old_name = edited.wez;

    // A sump follows its node's name; a sump still serving the old name
    // elsewhere is copied for the new one.
    if (LowerCase(edited.obiekt) == "sump" && old_name != new_name) {
        const int s = znajdz_obiekt(profile, node);
        if (m.project.sumps.valid(s)) {
            project_edit edit;
            const auto i = static_cast<std::size_t>(s);
            if (!named_elsewhere(old_name, profile) || named_elsewhere(new_name, profile)) {
                m.project.sumps.change(edit, i).adds.node_name = new_name;
            } else {
                mat_studzienka copy = m.project.sumps[i];
                copy.adds.node_name = new_name;
                copy.connections = IntToStr(own.idp) + "|" + IntToStr(edited.id);
                m.project.sumps.add(edit, std::move(copy));
            }
        }
    }

    node_place found;
    if (!new_name.empty()) found = znajdz_wezel(new_name, true, profile, node);

    std::vector<node_place> renamed;
    if (!old_name.empty() && old_name != new_name) {
        for (std::size_t p = 0; p < m.profiles.size(); ++p) {
            for (std::size_t i = 0; i < m.profiles[p].nodes.size(); ++i) {
                wezel& w = m.profiles[p].nodes[i];
                if (w.wez != old_name) continue;
                if (p == profile && static_cast<int>(i) == node) {
                    w.wez = new_name;
                    continue;
                }
                const int pi = static_cast<int>(p);
                const int ni = static_cast<int>(i);
                bool rename = czy_wezly_takie_same_wspl(profile, pi, node, ni);
                if (!rename) {
                    const std::string q = format_language_text(
                        msg("msg_NodeWithOldNameFound",
                            "Węzeł \"%s\" istnieje również w profilu \"%s\".%sCzy jego nazwę również zmienić na %s?"_cp),
                        {old_name, m.profiles[p].nazwa, "\r", new_name});
                    rename = MessageBox(q, MB_YESNO | MB_ICONQUESTION) == IDYES;
                }
                if (rename) {
                    // In the edited node's step.
                    w.wez = new_name;
                    renamed.push_back({pi, ni});
                }
            }
        }
        if (renamed.size() > 1)
            show_hint(Format(msg("msg_NodesRenamed", "Zmieniono nazwę %d węzłów."_cp),
                             {static_cast<int>(renamed.size())}));
    } else {
        edited.wez = new_name;
    }
    if (renamed.empty()) renamed.push_back({static_cast<int>(profile), node});

    if (new_name.empty() || found.profile < 0) return;
    const wezel& source =
        m.profiles[static_cast<std::size_t>(found.profile)].nodes[static_cast<std::size_t>(found.node)];
    const std::vector<column_kind> data = kinds_changed(found, renamed, false);
    // A copy with the pipe ordinate gives another pipe ordinate (or depth,
    // where depths are kept) than one without.
    const bool pipe = pipe_copy_differs(found, renamed);
    node_copy_offer offer;
    offer.source_profile = m.profiles[static_cast<std::size_t>(found.profile)].idp;
    offer.source_node = source.id;
    offer.name = new_name;
    // The renaming's step, when it makes one.
    offer.step = old_name != new_name ? project_edit::step_serial() : 0;
    for (const node_place& r : renamed)
        offer.targets.emplace_back(
            m.profiles[static_cast<std::size_t>(r.profile)].idp,
            m.profiles[static_cast<std::size_t>(r.profile)].nodes[static_cast<std::size_t>(r.node)].id);
    const bool all_same_place = std::all_of(renamed.begin(), renamed.end(), [&](const node_place& r) {
        return czy_wezly_takie_same_wspl(r.profile, found.profile, r.node, found.node);
    });
    // Nodes at one place are one node: its data come along at once, in the
    // renaming's step; its pipe ordinate is still only offered.
    if (all_same_place && !data.empty()) {
        copy_offer = offer;
        take_node_copy(false);
        offer.step = project_edit::step_serial();
    }
    const bool data_offered = !all_same_place && !data.empty();
    if (!data_offered && !pipe) return;
    std::string list;
    if (data_offered)
        for (const column_kind k : data) {
            if (!list.empty()) list += ", ";
            list += m.column_titles[static_cast<std::size_t>(index_of(k))];
        }
    const std::string& profile_name = m.profiles[static_cast<std::size_t>(found.profile)].nazwa;
    l_NodeCopyOffer->SetCaption(
        data_offered ? format_language_text(msg("msg_NodeFound",
                                                "Węzeł \"%s\" istnieje również w profilu \"%s\". Skopiować z "_cp
                                                "niego do tego węzła: %s? Rzędna rury zostaje własna."_cp),
                                            {new_name, profile_name, list})
                     : format_language_text(msg("msg_NodeFoundPipe",
                                                "Węzeł \"%s\" istnieje również w profilu \"%s\". Skopiować z "_cp
                                                "niego rzędną rury?"_cp),
                                            {new_name, profile_name}));
    b_NodeCopy->SetVisible(data_offered);
    b_NodeCopyWithPipe->SetVisible(pipe);
    copy_offer = offer;
    p_NodeCopyOffer->SetVisible(true);
}

void TForm1::take_node_copy(bool with_pipe) {
    model_state& m = model();
    const node_copy_offer offer = copy_offer;
    withdraw_node_copy();
    node_place source;
    source.profile = profile_of_id(offer.source_profile);
    source.node = node_of_id(source.profile, offer.source_node);
    if (source.node < 0 ||
        m.profiles[static_cast<std::size_t>(source.profile)].nodes[static_cast<std::size_t>(source.node)].wez !=
            offer.name)
        return;
    std::vector<node_place> targets;
    for (const auto& [profile_id, node_id] : offer.targets) {
        const int p = profile_of_id(profile_id);
        const int n = node_of_id(p, node_id);
        if (n >= 0 && m.profiles[static_cast<std::size_t>(p)].nodes[static_cast<std::size_t>(n)].wez == offer.name)
            targets.push_back({p, n});
    }
    if (targets.empty()) return;
    bool placed = false;  // a node of the current profile took other coordinates
    {
        // Inside the renaming's edit while it runs; else a step of its
        // own, joined to the renaming's.
        project_edit edit;
        edit.join_with(offer.step);
        for (const node_place& r : targets) {
            const wezel& t = m.profiles[static_cast<std::size_t>(r.profile)].nodes[static_cast<std::size_t>(r.node)];
            const double x = t.wsplx, y = t.wsply;
            take_namesake_data(source, r.profile, r.node, with_pipe);
            if (r.profile == m.current_profile && (t.wsplx != x || t.wsply != y)) placed = true;
        }
        for (const node_place& r : targets)
            if (r.profile != m.current_profile) przelicz(static_cast<uint16_t>(r.profile), false, all_columns);
        przelicz(m.current_profile, true, all_columns);
    }
    // The copy may have placed the nodes: which lengths now come from the
    // coordinates is said.
    if (placed && coordinates_give_lengths(m.current_profile)) show_hint(coordinate_lengths_note(m.current_profile));
    koloruj_komorki(0, static_cast<int>(m.profiles[m.current_profile].nodes.size()) - 1);
    if (!editing_as(project_edit::kind::change)) view().redraw_preview();
}

void TForm1::withdraw_node_copy() {
    copy_offer = {};
    if (p_NodeCopyOffer->Visible()) p_NodeCopyOffer->SetVisible(false);
}
