// The annotation editors' frame: one implementation for the six kinds of
// entries.
#include "editors/annotation_frame.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <cmath>
#include <optional>
#include <utility>

#include "forms/rys1.h"
#include "model/annotations.h"
#include "model/messages.h"
#include "model/names.h"
#include "model/pairs.h"
#include "model/state.h"
#include "model/utils.h"
#include "platform/forms.h"
#include "platform/services.h"
#include "platform/sysutils.h"

namespace {

// The units row's ground.
constexpr TColor units_colour = 0xE8E8E8;

// The position lies on the profile: from its first node up to (not at) its
// last node.
bool inside_profile(const odcinek& p, double position) {
    // The range is half-open: a position equal to the last node's chainage counts as outside, and
    // a profile without nodes has no inside at all. With nodes at 0 and 120, positions 0 and 119.9
    // lie on the profile, but 120 does not.
    return !p.nodes.empty() && p.nodes.front().odl <= position && position < p.nodes.back().odl;
}

// A null button is ignored. A button driven by an action takes its enabled state from that action,
// so the action is the one switched; a button without one is switched itself.
void set_enabled(TToolButton* b, bool on) {
    if (!b) return;
    if (TAction* a = b->Action()) a->SetEnabled(on);
    else b->SetEnabled(on);
}

// These kinds decide the typing filter in typing_refused and the parse path in after_edit: numbers
// and pairs both go through zaokr, but only plain number kinds are read as a double.
bool is_number(cell_kind k) { return k == cell_kind::number || k == cell_kind::loose || k == cell_kind::free; }
bool is_pair(cell_kind k) { return k == cell_kind::pair || k == cell_kind::loose_pair; }

// The text a typed character meets: the cell's text less what the typing
// replaces.
std::string typed_into(const TStringAlignGrid& g) {
    // Outside the editor the stored cell text is all there is. In the editor the selected part is
    // what a keystroke overwrites, so it is cut out first; the start is clamped into the text, so
    // erase never starts past its end. For "12,5" with ",5" selected the result is "12", so a
    // decimal separator typed next is not a second one.
    if (!g.EditorMode()) return g.Cells(g.Col(), g.Row());
    std::string text = g.EditorText();
    const auto start = static_cast<std::size_t>(std::clamp(g.EditorSelStart(), 0, static_cast<int>(text.size())));
    text.erase(start, static_cast<std::size_t>(g.EditorSelLength()));
    return text;
}

// The text splits at CR LF pairs. A trailing CR LF adds no empty last line, and an empty text
// gives no lines, so "A\r\nB\r\n" gives "A" and "B".
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            out.push_back(text.substr(at));
            break;
        }
        out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

}  // namespace

// Numbers are written with the model's display decimals, the same precision that zaokr rounds
// typed numbers to.
std::string shown_number(double x) { return fixed_text(model().display_decimals, x); }

// Items are taken from index `from` on; a negative `from` counts as 0.
std::vector<std::string> chooser_items(const TComboBox* chooser, int from) {
    std::vector<std::string> out;
    const TStringList& items = chooser->Items();
    for (int i = std::max(0, from); i < items.Count(); ++i) out.push_back(items[i]);
    return out;
}

// The pattern is filled with a line break and then the entry's text, in that order.
std::string delete_question(const std::string& pattern, const std::string& text) {
    return format_language_text(pattern, {"\r", text});
}

template <class T>
annotation_frame<T>::annotation_frame(TAnnotationEditor& f, std::vector<frame_column<T>> cols, frame_hooks<T> h)
    : form(f), columns(std::move(cols)), hooks(std::move(h)) {
    // The grid has two fixed header rows (titles, then units) and starts with one blank data row
    // at row 2. The lp column, when the hooks ask for one, is the only fixed column. Cells of lp,
    // computed and glyph columns cannot be edited.
    TStringAlignGrid& g = *form.sag;
    g.SetColCount(static_cast<int>(columns.size()));
    g.SetRowCount(3);
    g.SetFixedRows(2);
    g.SetFixedCols(hooks.lp ? 1 : 0);
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        const frame_column<T>& col = columns[static_cast<std::size_t>(c)];
        g.SetColWidth(c, col.width);
        g.SetCell(c, 0, col.title);
        g.SetCell(c, 1, col.unit);
        g.set_col_alignment(c, col.align);
        if (col.kind == cell_kind::lp || col.kind == cell_kind::computed || col.kind == cell_kind::glyph)
            g.set_col_editable(c, false);
        if (col.kind == cell_kind::glyph) g.col_font(c).Name = "Wingdings";
    }
    g.set_fixed_row_alignment(0, alCenter);
    g.set_fixed_row_alignment(1, alCenter);
    g.fixed_row_brush(1).Color = units_colour;
    form.connect_frame_handlers();
}

// --- the entries and rows ----------------------------------------------------------------

template <class T>
std::vector<T>* annotation_frame<T>::entries() {
    // This returns null while the current profile index lies past the profiles. Otherwise it
    // points at the per-profile list that the hooks select through a member pointer, so every
    // instantiation shares this code.
    model_state& m = model();
    if (m.current_profile >= m.profiles.size()) return nullptr;
    return &(m.profiles[m.current_profile].*hooks.list);
}

template <class T>
int annotation_frame<T>::entry_of_row(int row) {
    // Data rows start at 2, and the row-to-entry map is kept inside the entries themselves: the
    // entry shown at row k + 2 is list[k].row_map. A map value at or past the list size means the
    // row shows nothing, which is how fill marks row 2 when no entry passes the filters. In the
    // empty state no row has an entry.
    std::vector<T>* list = entries();
    if (!list || empty_) return -1;
    const int k = row - 2;
    if (k < 0 || k >= static_cast<int>(list->size())) return -1;
    const int entry = (*list)[static_cast<std::size_t>(k)].row_map;
    return entry < static_cast<int>(list->size()) ? entry : -1;
}

template <class T>
int annotation_frame<T>::node_col() const {
    // The first column of kind node is returned, or -1 when the frame has none.
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (columns[c].kind == cell_kind::node) return static_cast<int>(c);
    return -1;
}

template <class T>
int annotation_frame<T>::anchor_row(T& e, int row, uint16_t profile) {
    const odcinek& p = model().profiles.at(profile);
    const int col = node_col();
    // A node_id of 0 means the entry hangs on no node: the node cell is blanked and -1 is
    // returned. An id no longer found in the profile detaches the entry (its id is set to 0),
    // except for sections and crossings, which keep their id. A found node's label is shown and
    // its chainage is copied into the entry.
    if (e.node_id == 0) {
        if (col >= 0) form.sag->SetCell(col, row, "");
        return -1;
    }
    const int node = node_ids(p).find(e.node_id);
    if (node < 0) {
        const bool detaches = hooks.kind != annotation_kind::section && hooks.kind != annotation_kind::crossing;
        if (detaches) e.node_id = 0;
        if (detaches && col >= 0) form.sag->SetCell(col, row, "");
        return -1;
    }
    if (col >= 0) form.sag->SetCell(col, row, node_label(p, node));
    e.chainage = p.nodes[static_cast<std::size_t>(node)].odl;
    return node;
}

template <class T>
void annotation_frame<T>::clear_row(int row) {
    TStringAlignGrid& g = *form.sag;
    // A hint is written only where one is set, so cells without hints are not touched.
    for (int c = 0; c < g.ColCount(); ++c) {
        g.SetCell(c, row, "");
        if (!g.cell_hint(c, row).empty()) g.set_cell_hint(c, row, "");
    }
}

template <class T>
void annotation_frame<T>::renumber() {
    // The lp column counts from 1 (row 2 shows 1). It stays blank in the empty state, where row 2
    // shows no entry.
    if (!hooks.lp) return;
    TStringAlignGrid& g = *form.sag;
    for (int r = 2; r < g.RowCount(); ++r) g.SetCell(0, r, empty_ ? std::string() : IntToStr(r - 1));
}

template <class T>
int annotation_frame<T>::selected_node(const TComboBox* chooser) const {
    const model_state& m = model();
    if (m.current_profile >= m.profiles.size()) return -1;
    // ItemIndex is -1 when nothing is chosen, and that also gives -1 here.
    const int index = chooser->ItemIndex();
    // A selection past the profile's nodes (left from before nodes were
    // deleted) is none.
    return index >= 0 && index < static_cast<int>(m.profiles[m.current_profile].nodes.size()) ? index : -1;
}

template <class T>
bool annotation_frame<T>::whole_profile() const {
    const model_state& m = model();
    if (m.current_profile >= m.profiles.size()) return false;
    // This is true when the two choosers span the first and last node in either order. On a
    // one-node profile both choosers at 0 count as whole.
    const int last = static_cast<int>(m.profiles[m.current_profile].nodes.size()) - 1;
    const int a = selected_node(form.cb_wez_1), b = selected_node(form.cb_wez_2);
    return a >= 0 && b >= 0 && ((a == 0 && b == last) || (a == last && b == 0));
}

template <class T>
bool annotation_frame<T>::insert_allowed() {
    // Adding and moving need the whole profile shown, so that every entry has a row and a row's
    // place maps to a stored place; the hooks may forbid more on top of that.
    return whole_profile() && (!hooks.insert_allowed || hooks.insert_allowed());
}

// --- refresh --------------------------------------------------------------------------

template <class T>
void annotation_frame<T>::przygotuj_wezly() {
    // Both choosers are rebuilt from the CR LF separated node names, and the range is set to first
    // and last node, so the whole profile shows after a fill. With no nodes the choosers stay
    // empty, selected_node gives -1, and fill shows no rows.
    const model_state& m = model();
    for (TComboBox* c : {form.cb_wez_1, form.cb_wez_2}) c->Clear();
    if (m.current_profile >= m.profiles.size()) return;
    std::string names;
    tworz_liste_wezlow(m.current_profile, names);
    const std::vector<std::string> lines = lines_of(names);
    for (TComboBox* c : {form.cb_wez_1, form.cb_wez_2}) {
        c->Items().BeginUpdate();
        for (const std::string& line : lines) c->Items().Add(line);
        c->Items().EndUpdate();
    }
    if (lines.empty()) return;
    form.cb_wez_1->SetItemIndex(0);
    form.cb_wez_2->SetItemIndex(static_cast<int>(lines.size()) - 1);
}

template <class T>
void annotation_frame<T>::refresh(uint16_t profile, bool purge) {
    // The model is brought up to date first, by the hook or by odswiez_adnotacje, so fill shows
    // what it left.
    if (hooks.model_refresh) hooks.model_refresh(profile, purge);
    else odswiez_adnotacje(hooks.kind, profile, purge);
    fill(profile);
}

template <class T>
bool annotation_frame<T>::shown(const T& e, const odcinek& p, double lo, double hi, bool whole) const {
    // Unanchored entries, and every entry while the whole profile is chosen, always show.
    // Otherwise the entry's position (node chainage plus distance) must lie in the closed range of
    // the two chosen nodes: with lo 10 and hi 50, chainage 40 and distance 12 give 52, which is
    // hidden.
    if (e.node_id == 0 || whole) return true;
    (void)p;
    const double position = e.chainage + e.distance;
    return lo <= position && position <= hi;
}

template <class T>
void annotation_frame<T>::fill(uint16_t profile) {
    // The grid is reset to one blank data row and then grown one row per shown entry. The shown
    // indices are stable-sorted by the order key, so entries with equal keys keep their stored
    // order and unanchored ones go last. Each shown entry's index is written into list[r -
    // 2].row_map, which entry_of_row reads back. There are never more rows than entries, so that
    // slot always exists.
    model_state& m = model();
    TStringAlignGrid& g = *form.sag;
    g.BeginUpdate();
    empty_ = true;
    // The rows start blank: no cell keeps another entry's text, mark or hint.
    g.reset_all_properties();
    for (int r = 2; r < g.RowCount(); ++r) g.reset_row_font(r);
    clear_row(2);
    g.SetRowCount(3);
    int count = 0;
    int r = 2;
    if (profile < m.profiles.size()) {
        odcinek& p = m.profiles[profile];
        std::vector<T>& list = p.*hooks.list;
        count = static_cast<int>(list.size());
        const int a = selected_node(form.cb_wez_1), b = selected_node(form.cb_wez_2);
        if (!list.empty() && profile == m.current_profile && a >= 0 && b >= 0) {
            const double lo = p.nodes[static_cast<std::size_t>(std::min(a, b))].odl;
            const double hi = p.nodes[static_cast<std::size_t>(std::max(a, b))].odl;
            const bool whole = whole_profile();
            std::vector<std::size_t> rows;
            for (std::size_t i = 0; i < list.size(); ++i)
                if (shown(list[i], p, lo, hi, whole) && (!hooks.extra_filter || hooks.extra_filter(list[i])))
                    rows.push_back(i);
            if (hooks.order)
                std::stable_sort(rows.begin(), rows.end(),
                                 [&](std::size_t a, std::size_t b) { return order_key(list[a]) < order_key(list[b]); });
            for (const std::size_t i : rows) {
                if (r >= g.RowCount()) {
                    g.SetRowCount(r + 1);
                    clear_row(r);
                    g.reset_row_font(r);
                }
                // filling_ is set only while row_refresh runs for this fill.
                filling_ = true;
                hooks.row_refresh(static_cast<int>(i), r, profile, true);
                filling_ = false;
                if (hooks.lp) g.SetCell(0, r, IntToStr(r - 1));
                for (std::size_t c = 0; c < columns.size(); ++c)
                    if (columns[c].show) g.SetCell(static_cast<int>(c), r, columns[c].show(list[i]));
                // For example, if a list of three shows entries 2 and 0 in that order, then
                // list[0].row_map is 2 and list[1].row_map is 0; list[2].row_map is not read,
                // because only rows 2 and 3 exist.
                list[static_cast<std::size_t>(r - 2)].row_map = static_cast<uint16_t>(i);
                ++r;
            }
        }
        if (r == 2) {
            // No row shows an entry: list[0].row_map is set to the list size, past every index, so
            // entry_of_row(2) gives -1 until leave_empty_state appends an entry at exactly that
            // index.
            if (!list.empty()) list[0].row_map = static_cast<uint16_t>(list.size());
            if (g.Cells(first_col(), 2).empty()) clear_row(2);
        } else {
            empty_ = false;
        }
    }
    // The buttons follow the number of shown rows; after_fill gets both the shown count and the
    // stored count.
    enable(r - 2);
    if (hooks.after_fill) hooks.after_fill(r - 2, count);
    g.EndUpdate();
}

template <class T>
double annotation_frame<T>::order_key(const T& e) const {
    // Unanchored entries, and every entry when no order hook is set, get infinity, so they sort
    // after every anchored one.
    return e.node_id == 0 || !hooks.order ? std::numeric_limits<double>::infinity() : hooks.order(e);
}

template <class T>
std::vector<uint16_t> annotation_frame<T>::row_entries() {
    // Rows without an entry are skipped, so the result lists entries in row order.
    std::vector<uint16_t> out;
    if (empty_) return out;
    for (int r = 2; r < form.sag->RowCount(); ++r) {
        const int entry = entry_of_row(r);
        if (entry >= 0) out.push_back(static_cast<uint16_t>(entry));
    }
    return out;
}

template <class T>
void annotation_frame<T>::enable(int shown_rows) {
    // Deleting needs a shown row. Adding and both moves need insert_allowed. The grid is editable
    // on the whole profile, or on a part of it when the hooks allow that.
    const bool insert = insert_allowed();
    set_enabled(form.delete_button, shown_rows > 0);
    set_enabled(form.add_button, insert);
    set_enabled(form.tb_MoveItemUp, insert);
    set_enabled(form.tb_MoveItemDown, insert);
    form.sag->Editable = whole_profile() || hooks.editable_when_partial;
}

template <class T>
void annotation_frame<T>::refresh_row(uint16_t entry, int row, uint16_t profile) {
    // The bounds check guards against a stale row after the list has shrunk. row_refresh gets
    // false here, telling it this is not a fill.
    const auto& profiles = model().profiles;
    if (profile >= profiles.size() || entry >= (profiles[profile].*hooks.list).size()) return;
    hooks.row_refresh(entry, row, profile, false);
    // The main window counts the entries at each node.
    if (profile == model().current_profile) view().odswiez_dane(profile, false);
}

// --- the edit end ---------------------------------------------------------------------

template <class T>
void annotation_frame<T>::leave_empty_state() {
    // The new blank entry is appended, so its index equals the list size before the append. That
    // is the value fill left in list[0].row_map, so row 2 maps to it at once. With three entries
    // all filtered out, row_map is 3 and the new entry lands at index 3.
    std::vector<T>* list = entries();
    if (!list || !empty_) return;
    // The blank row is mapped to the index past the entries (0 for none).
    T e;
    czysty_wpis(e);
    list->push_back(e);
    empty_ = false;
    set_enabled(form.delete_button, true);
    entries_counted();
}

template <class T>
void annotation_frame<T>::entries_counted() {
    // Once the empty state is left, every row below the headers shows an entry, so the shown count
    // is RowCount - 2.
    const std::vector<T>* list = entries();
    if (!list) return;
    // Every row below the headers shows an entry once the blank row of the
    // empty state became one.
    if (hooks.after_fill) hooks.after_fill(empty_ ? 0 : form.sag->RowCount() - 2, static_cast<int>(list->size()));
    view().odswiez_dane(model().current_profile, false);
}

template <class T>
void annotation_frame<T>::after_edit(int col, int row) {
    // The edit is ignored when there is no current profile, the column is out of range, or the
    // form is hidden.
    model_state& m = model();
    if (m.current_profile >= m.profiles.size() || col < 0 || col >= static_cast<int>(columns.size())) return;
    const uint16_t profile = m.current_profile;
    if (!form.Visible()) return;
    TStringAlignGrid& g = *form.sag;
    const frame_column<T>& c = columns[static_cast<std::size_t>(col)];
    odcinek& p = m.profiles[profile];
    // The blank row of the empty state shows no entry yet: an entry is made
    // only when the edit stores something, so that a row left without a
    // value adds nothing to the project.
    const bool blank_row = empty_;
    // A row that maps to no entry takes no edit, except the blank row of the empty state.
    if (!blank_row && entry_of_row(row) < 0) return;
    T blank;
    czysty_wpis(blank);
    // `shown` is the entry's present value, or a blank one on the blank row. It supplies the
    // chainage for the range check and the text put back after a refusal.
    const T& shown = blank_row ? blank : (p.*hooks.list)[static_cast<std::size_t>(entry_of_row(row))];
    // The entry the edit changes, made now for the blank row.
    auto changed_entry = [&]() -> std::pair<T*, int> {
        if (empty_) leave_empty_state();
        const int entry = entry_of_row(row);
        if (entry < 0) return {nullptr, -1};
        return {&(p.*hooks.list)[static_cast<std::size_t>(entry)], entry};
    };
    // A refused text: the cell shows what the entry keeps (nothing on the
    // blank row).
    auto show_kept = [&] {
        if (blank_row) {
            g.SetCell(col, row, "");
            return;
        }
        if (c.show) g.SetCell(col, row, c.show(shown));
        refresh_row(static_cast<uint16_t>(entry_of_row(row)), row, profile);
    };
    std::string text = g.Cells(col, row);
    if (is_number(c.kind) || is_pair(c.kind)) {
        // A number is kept as the editor shows it, with the display
        // decimals.
        // A cell left as it opened was not edited: what it shows may be
        // rounded (a depth the level gives), and storing that would move
        // the value typed before.
        if (g.reporting_edit_end() && !g.EditorModified()) return;
        if (text.empty()) return;
        std::string rounded;
        // zaokr rounds to the display decimals into `rounded` and leaves it empty when the text is
        // no number.
        zaokr(text, rounded);
        if (rounded.empty()) {
            // A text that is no number is refused and says so; the cell
            // shows the value kept.
            MessageBox(wrong_format_message(text), MB_OK | MB_ICONERROR);
            show_kept();
            return;
        }
        // Pair kinds are stored as their rounded text through set_text, so v is not read for them.
        const double v = is_pair(c.kind) ? 0 : StrToFloat(rounded);
        // A column with a refusal text only takes offsets that keep the entry on the profile. With
        // chainage 100, a typed 25 and the last node at 120, the result 125 is refused: the cell
        // shows the refusal text and nothing is stored.
        if (!is_pair(c.kind) && !c.refusal.empty() && !inside_profile(p, shown.chainage + v)) {
            g.SetCell(col, row, c.refusal);
            MessageBox(msg("msg_TerrainDescBeyondProfileError", "Opis nie może dotyczyć obszaru poza profilem."_cp),
                       MB_OK);
            return;
        }
        // The entry, made here for the blank row, exists only after every check has passed, so a
        // refused value adds nothing to the project.
        const auto [e, entry] = changed_entry();
        if (!e) return;
        g.SetCell(col, row, rounded);
        if (is_pair(c.kind)) {
            if (c.set_text) c.set_text(*e, rounded);
        } else if (c.set_number) {
            c.set_number(*e, v);
        }
        refresh_row(static_cast<uint16_t>(entry), row, profile);
    } else if (c.kind == cell_kind::node) {
        // The node is chosen from the list: a typed name is taken only as
        // one of its items; any other text is refused and the cell shows
        // the node kept.
        if (g.reporting_edit_end() && !g.EditorModified()) return;
        // The item as the list words it, or the node's name as the cell
        // shows it.
        const std::vector<std::string> items = c.items ? c.items() : std::vector<std::string>{};
        // An item matches either by its own wording or by the label of the node it stands for. The
        // item's node is counted from first_listed_node, because crossing lists begin at the
        // chooser's node.
        int found = -1;
        for (std::size_t i = 0; i < items.size() && found < 0; ++i)
            if (items[i] == text || node_label(p, first_listed_node() + static_cast<int>(i)) == text)
                found = static_cast<int>(i);
        if (found >= 0) {
            const auto [e, entry] = changed_entry();
            if (!e) return;
            set_node(*e, found, profile);
            refresh_row(static_cast<uint16_t>(entry), row, profile);
            return;
        }
        if (!text.empty())
            MessageBox(format_language_text(msg("msg_NodeNotInList",
                                                "W profilu nie ma węzła \"%s\". Węzeł wybiera się z listy."_cp),
                                            {text}),
                       MB_OK | MB_ICONERROR);
        show_kept();
    } else if (c.kind == cell_kind::text || c.kind == cell_kind::glyph) {
        // An empty glyph text is ignored, so clearing a glyph cell keeps the entry's value.
        if (c.kind == cell_kind::glyph && text.empty()) return;
        // An empty text on the blank row stores nothing.
        if (blank_row && c.kind == cell_kind::text && text.empty()) return;
        const auto [e, entry] = changed_entry();
        if (!e) return;
        // set_text reports whether the row must be redrawn; glyph columns are always redrawn so
        // that the symbol follows the stored value.
        bool refresh = c.set_text && c.set_text(*e, text);
        if (c.kind == cell_kind::text) g.SetCell(col, row, text);
        refresh = refresh || c.kind == cell_kind::glyph;
        if (refresh) refresh_row(static_cast<uint16_t>(entry), row, profile);
    }
}

template <class T>
void annotation_frame<T>::end_cell(int col, int row) {
    TStringAlignGrid& g = *form.sag;
    // An editor open on this very cell is closed through the grid; any other cell goes straight to
    // after_edit.
    if (g.editing() && g.Col() == col && g.Row() == row) {
        g.end_edit(false);
        return;
    }
    after_edit(col, row);
}

template <class T>
void annotation_frame<T>::paste_value(bool checked) {
    TStringAlignGrid& g = *form.sag;
    // Pasting only acts when no editor is open, there is clipboard text, and the cell can be
    // edited.
    if (g.editing()) return;
    const std::optional<std::string> text = services().clipboard_text();
    if (!text) return;
    const int col = g.Col(), row = g.Row();
    if (col < 0 || col >= static_cast<int>(columns.size())) return;
    const frame_column<T>& c = columns[static_cast<std::size_t>(col)];
    if (!g.cell_editable(col, row)) return;
    double v = 0;
    // In checked mode a number column refuses clipboard text that does not parse once its decimal
    // separator is fixed. Otherwise the text goes into the cell, and after_edit applies its own
    // checks.
    if (checked && is_number(c.kind) && !TryStrToFloat(fix_decimal_separator(*text), v)) {
        MessageBox(wrong_format_message(*text), MB_OK | MB_ICONERROR);
        return;
    }
    g.SetCell(col, row, *text);
    after_edit(col, row);
}

// --- the suggestion list ----------------------------------------------------------------

template <class T>
bool annotation_frame<T>::list_column(int col) const {
    // A column offers suggestions exactly when it has an items function.
    if (col < 0 || col >= static_cast<int>(columns.size())) return false;
    const frame_column<T>& c = columns[static_cast<std::size_t>(col)];
    return static_cast<bool>(c.items);
}

template <class T>
void annotation_frame<T>::hide_list() {
    form.lb_listy->SetVisible(false);
}

template <class T>
void annotation_frame<T>::show_list(int col) {
    TStringAlignGrid& g = *form.sag;
    TListBox& lb = *form.lb_listy;
    // An empty cell selects the first item. Otherwise the first item whose lowercase form starts
    // with the lowercase typed text is selected. When nothing matches, the list is hidden.
    if (!list_column(col) || !g.Editable) return;
    const std::vector<std::string> items = columns[static_cast<std::size_t>(col)].items();
    const std::string text = g.EditorMode() ? g.EditorText() : g.Cells(g.Col(), g.Row());
    int found = -1;
    if (!items.empty() && text.empty()) {
        found = 0;
    } else {
        const std::string typed = AnsiLowerCase(text);
        for (std::size_t i = 0; i < items.size() && found < 0; ++i)
            if (AnsiLowerCase(items[i]).starts_with(typed)) found = static_cast<int>(i);
    }
    if (found < 0) {
        hide_list();
        return;
    }
    lb.Items().BeginUpdate();
    lb.Clear();
    for (const std::string& item : items) lb.Items().Add(item);
    lb.Items().EndUpdate();
    lb.SetItemIndex(found);
    // The selected item second from the top, as far as the list scrolls.
    const int rows = lb.ItemHeight > 0 ? std::max(1, (lb.Height() - 2) / lb.ItemHeight) : 1;
    lb.TopIndex = std::clamp(found - 1, 0, std::max(0, static_cast<int>(items.size()) - rows));
    // Under the cell, or over it when the table has no room below; its left
    // edge at the cell's, or its right edge at the cell's when the table has
    // no room to the right.
    const TRect cell = g.CellRect(g.Col(), g.Row());
    const int height = lb.Height(), width = lb.Width();
    int left = g.Left() + cell.Left;
    // The list is flipped to end at the cell's right edge only when it would pass the grid's width
    // and the hooks do not pin it to the left edge.
    if (!hooks.list_left_edge_only && cell.Left + width > g.Width()) left = g.Left() + cell.Right - width;
    const int top = cell.Bottom + 1 + height <= g.Height() ? g.Top() + cell.Bottom + 1
                                                           : g.Top() + cell.Top - 1 - height;
    lb.SetBounds(left, top, width, height);
    lb.SetVisible(true);
}

template <class T>
int annotation_frame<T>::first_listed_node() const {
    // Only crossing columns list nodes from the first chooser's node on; a chooser with nothing
    // selected counts as 0.
    return hooks.kind == annotation_kind::crossing ? std::max(0, form.cb_wez_1->ItemIndex()) : 0;
}

template <class T>
void annotation_frame<T>::set_node(T& e, int index, uint16_t profile) {
    // The node list of a column may begin at another node (the chooser's
    // "from" node).
    const auto& nodes = model().profiles[profile].nodes;
    // An index that maps past the profile's nodes leaves node_id unchanged.
    const int node = first_listed_node() + index;
    if (node >= 0 && node < static_cast<int>(nodes.size())) e.node_id = nodes[static_cast<std::size_t>(node)].id;
}

template <class T>
void annotation_frame<T>::list_take() {
    TStringAlignGrid& g = *form.sag;
    TListBox& lb = *form.lb_listy;
    // An invalid selection, or a column without suggestions, only hides the list and returns focus
    // to the table.
    const int index = lb.ItemIndex();
    const int col = g.Col(), row = g.Row();
    auto back_to_table = [&] {
        hide_list();
        if (g.CanFocus()) g.SetFocus();
    };
    if (index < 0 || index >= lb.Items().Count() || !list_column(col)) {
        back_to_table();
        return;
    }
    const std::string item = lb.Items()[index];
    const frame_column<T>& c = columns[static_cast<std::size_t>(col)];
    // For node and choice columns the grid's editor is ended with true and the chosen index is
    // stored directly; the empty state is left first, so the choice can make the entry.
    if (c.kind == cell_kind::node || c.kind == cell_kind::choice) {
        // Typed text is not stored here: the choice is.
        if (g.editing()) g.end_edit(true);
        if (empty_) leave_empty_state();
        const int entry = entry_of_row(row);
        std::vector<T>* list = entries();
        if (entry >= 0 && list) {
            const uint16_t profile = model().current_profile;
            T& e = (*list)[static_cast<std::size_t>(entry)];
            if (c.kind == cell_kind::choice) {
                if (c.choose) c.choose(e, index);
            } else {
                set_node(e, index, profile);
            }
            refresh_row(static_cast<uint16_t>(entry), row, profile);
        }
        back_to_table();
        // The choice made, the walk moves on as after Enter.
        int next_col = col, next_row = row;
        // The focus moves to the grid's next edit cell, and that cell's editor opens when the grid
        // is set to open the next cell automatically.
        g.next_edit_cell(next_col, next_row);
        if (next_col >= 0 && next_row >= 0 && g.FocusCell(next_col, next_row, true) && g.AutoEditNextCell)
            g.ShowEditor();
        return;
    }
    // A column's take hook may handle the item itself. Otherwise the item goes into the open
    // editor, or into the cell followed by after_edit, so it passes the same checks as typed text.
    if (c.take && c.take(row, item)) {
        back_to_table();
        return;
    }
    if (g.editing()) {
        g.SetEditorText(item);
        g.end_edit(false);
    } else {
        g.SetCell(col, row, item);
        after_edit(col, row);
    }
    back_to_table();
}

template <class T>
void annotation_frame<T>::list_key_down(Word& key, TShiftState) {
    TStringAlignGrid& g = *form.sag;
    switch (key) {
        case VK_RETURN:
            // The key is zeroed so that neither the list nor the form acts on it again.
            key = 0;
            list_take();
            break;
        case VK_ESCAPE:
            key = 0;
            hide_list();
            if (g.CanFocus()) g.SetFocus();
            break;
        default: break;
    }
}

template <class T>
void annotation_frame<T>::key_up(Word& key, TShiftState) {
    TStringAlignGrid& g = *form.sag;
    // Arrows, Enter and Escape steer or close the list and must not rebuild it. Any other key
    // typed in an edited list column refreshes the list to the new prefix.
    if (key == VK_UP || key == VK_DOWN || key == VK_RETURN || key == VK_ESCAPE) return;
    if (g.editing() && list_column(g.Col())) show_list(g.Col());
}

template <class T>
void annotation_frame<T>::click() {
    TStringAlignGrid& g = *form.sag;
    // A header click switched editing off; a click into the cells puts it
    // back.
    g.Options |= goEditing;
    // Clicking a data cell of a list column offers the suggestions straight away.
    if (list_column(g.Col()) && g.Row() >= 2) show_list(g.Col());
}

template <class T>
void annotation_frame<T>::select_cell(int, int, bool&) {
    hide_list();
}

template <class T>
void annotation_frame<T>::fixed_col_click(int col) {
    // The table stops editing and has the column's cells selected.
    TStringAlignGrid& g = *form.sag;
    g.end_edit(false);
    // Editing is switched off, so that the selection covers the column's data rows instead of
    // opening an editor.
    g.Options &= ~goEditing;
    g.SetSelection(TGridRect{col, 2, col, g.RowCount() - 1});
}

// --- typing ---------------------------------------------------------------------------

template <class T>
bool annotation_frame<T>::typing_refused(char& key, const frame_column<T>& c) {
    // In number, loose and loose_pair columns a comma or a period becomes the decimal separator,
    // and a second separator is refused. A '/' is refused in loose columns and wherever one
    // already stands. For example, with "1,5" a typed '.' is refused. Node cells refuse typing
    // past four characters, except backspace and the hooks' node key.
    const std::string text = typed_into(*form.sag);
    const bool holds_separator = text.find(decimal_separator) != std::string::npos;
    switch (c.kind) {
        case cell_kind::number:
        case cell_kind::loose:
        case cell_kind::loose_pair:
            if (key == ',' || key == '.') key = decimal_separator;
            if (key == decimal_separator) return holds_separator;
            if (key == '/') return c.kind == cell_kind::loose || text.find('/') != std::string::npos;
            return false;
        case cell_kind::pair: pair_key_filter(key, text); return key == 0;
        case cell_kind::node: return text.size() > 4 && key != '\b' && key != hooks.node_key;
        default: return false;
    }
}

template <class T>
void annotation_frame<T>::key_press(char& key) {
    TStringAlignGrid& g = *form.sag;
    const int col = g.Col();
    if (col < 0 || col >= static_cast<int>(columns.size())) return;
    // A refused key is zeroed, so the grid never sees it.
    if (typing_refused(key, columns[static_cast<std::size_t>(col)])) key = 0;
}

// --- keys -----------------------------------------------------------------------------

template <class T>
void annotation_frame<T>::copy_to(int from_row, int to_row, bool whole_entry) {
    std::vector<T>* list = entries();
    TStringAlignGrid& g = *form.sag;
    // Both rows must show entries. A whole-entry copy keeps the target's row_map, because that
    // slot maps a row and not the entry's own data.
    const int from = entry_of_row(from_row), to = entry_of_row(to_row);
    const int col = g.Col(), row = g.Row();
    if (!list || from < 0 || to < 0) return;
    T& target = (*list)[static_cast<std::size_t>(to)];
    const T& source = (*list)[static_cast<std::size_t>(from)];
    if (whole_entry) {
        const uint16_t kept = target.row_map;
        target = source;
        target.row_map = kept;
    } else if (col >= 0 && col < static_cast<int>(columns.size()) && columns[static_cast<std::size_t>(col)].copy) {
        columns[static_cast<std::size_t>(col)].copy(source, target);
    }
    // The model is refreshed and purged, and the grid is refilled; the focus returns to the same
    // cell when that row still exists.
    refresh(model().current_profile, true);
    if (row < g.RowCount()) g.FocusCell(col, row, true);
}

template <class T>
void annotation_frame<T>::key_down(Word& key, TShiftState shift) {
    TStringAlignGrid& g = *form.sag;
    // Only Shift, Alt and Ctrl are compared, so other state bits do not affect the combinations
    // below. The hooks' key_first sees the key before anything else and can take it.
    const TShiftState mods = shift & (ssShift | ssAlt | ssCtrl);
    const bool editing = g.editing();
    const int row = g.Row(), col = g.Col();
    const int last_row = g.RowCount() - 1;
    if (hooks.key_first && hooks.key_first(key, shift)) return;

    // The suggestion list takes the keys while it shows over an edited cell.
    if (form.lb_listy->Visible() && editing && list_column(col)) {
        TListBox& lb = *form.lb_listy;
        const int count = lb.Items().Count();
        switch (key) {
            case VK_RETURN: list_take(); break;
            case VK_ESCAPE: hide_list(); break;
            case VK_UP: lb.SetItemIndex(std::max(0, lb.ItemIndex() - 1)); break;
            case VK_DOWN: lb.SetItemIndex(std::min(count - 1, lb.ItemIndex() + 1)); break;
            default: break;
        }
        // While the suggestion list shows, every key is swallowed except left, right, delete and
        // typed characters without Ctrl, so the grid does not leave the cell under the list.
        if (key != VK_LEFT && key != VK_RIGHT && key != VK_DELETE && !(types_character(key) && !(mods & ssCtrl)))
            key = 0;
        return;
    }
    if (key == 'C' && mods == ssCtrl && !editing) {
        services().set_clipboard_text(selection_block_text(*form.sag));
        key = 0;
        return;
    }
    if (key == 'V' && mods == ssCtrl && !editing && (hooks.paste || hooks.paste_checked)) {
        paste_value(hooks.paste_checked);
        key = 0;
        return;
    }
    // Shift with Down or Up copies the current column's value to the neighbouring row; adding Alt
    // copies the whole entry. Row 2 is the top data row and has no row above to copy into.
    if (mods == ssShift && key == VK_DOWN && row < last_row) {
        copy_to(row, row + 1, false);
        key = 0;
        return;
    }
    if (mods == ssShift && key == VK_UP && row > 2) {
        copy_to(row, row - 1, false);
        key = 0;
        return;
    }
    if (mods == (ssShift | ssAlt) && key == VK_DOWN && row < last_row) {
        copy_to(row, row + 1, true);
        key = 0;
        return;
    }
    if (mods == (ssShift | ssAlt) && key == VK_UP && row > 2) {
        copy_to(row, row - 1, true);
        key = 0;
        return;
    }
    if (hooks.move && mods == ssCtrl && (key == VK_DOWN || key == VK_UP)) {
        move(key == VK_DOWN ? row + 1 : row - 1);
        key = 0;
        return;
    }
    // With a move hook, Ctrl with Up or Down moves the entry, so Ctrl+Down on the last row does
    // not also append. Without a move hook, Ctrl+Down appends like plain Down.
    const bool appends_with_ctrl = !hooks.move;
    if (key == VK_DOWN && row == last_row && (appends_with_ctrl || !(mods & ssCtrl)) && insert_allowed()) {
        wstaw(true);
        key = 0;
        return;
    }
    // Enter on the last row appends only in the append column: the hooks' column, or the last
    // column when none is set.
    const int append_col = hooks.enter_append_col >= 0 ? hooks.enter_append_col : g.ColCount() - 1;
    if (key == VK_RETURN && mods == 0 && col == append_col && row == last_row && insert_allowed()) {
        wstaw(true);
        g.FocusCell(first_col(), g.RowCount() - 1, true);
        if (hooks.open_editor_on_append) g.ShowEditor();
        key = 0;
        return;
    }
    // Escape closes the form only when no editor is open; with an editor open, the grid gets the
    // key.
    if (key == VK_ESCAPE && !editing) {
        key = 0;
        form.Close();
        return;
    }
    if (key == VK_INSERT && !editing && insert_allowed()) {
        wstaw(false);
        key = 0;
        return;
    }
    // Delete removes the entry only outside the editor, so inside a cell it still deletes
    // characters.
    if (key == VK_DELETE && !editing && entry_of_row(row) >= 0) {
        delete_click();
        key = 0;
    }
}

template <class T>
void annotation_frame<T>::filter_key_down(Word& key, TShiftState) {
    if (key != VK_ESCAPE) return;
    key = 0;
    if (form.lb_listy->Visible() || form.sag->editing()) hide_list();
    else form.Close();
}

// --- adding, deleting, moving -----------------------------------------------------------

template <class T>
void annotation_frame<T>::wstaw(bool append) {
    // `rows` is the row-to-entry list. With an order it is read from the grid. Without one it is
    // the identity, because insert_allowed guarantees the whole profile shows. In the empty state
    // the blank row first becomes entry 0.
    std::vector<T>* list = entries();
    if (!list) return;
    TStringAlignGrid& g = *form.sag;
    if (g.editing()) g.end_edit(false);
    T blank;
    czysty_wpis(blank);
    // Everything is shown while entries can be added: the rows show every
    // entry, in the order of the key, or row k entry k.
    std::vector<uint16_t> rows;
    if (hooks.order) rows = row_entries();
    // The blank row of the empty state becomes an entry too.
    if (empty_) {
        list->insert(list->begin(), blank);
        rows.assign(1, 0);
    }
    if (!hooks.order) {
        rows.resize(list->size());
        std::iota(rows.begin(), rows.end(), uint16_t{0});
    }
    int row = 0;
    if (append) {
        g.SetRowCount(g.RowCount() + 1);
        row = g.RowCount() - 1;
    } else {
        row = std::max(2, g.Row());
        g.insert_row(row);
    }
    // The new entry is stored before the entry the row showed (at the end
    // below the last row), and shown at the row.
    const auto at_row = static_cast<std::size_t>(std::min<int>(row - 2, static_cast<int>(rows.size())));
    const uint16_t index = at_row < rows.size() ? rows[at_row] : static_cast<uint16_t>(list->size());
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(index), blank);
    for (uint16_t& e : rows)
        if (e >= index) ++e;
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at_row), index);
    // The map is written back into the entries' row_map slots, as fill would write it.
    for (std::size_t i = 0; i < list->size() && i < rows.size(); ++i) (*list)[i].row_map = rows[i];
    clear_row(row);
    g.reset_row_font(row);
    empty_ = false;
    renumber();
    set_enabled(form.delete_button, true);
    entries_counted();
    // The focus lands on the new row, in the current column but no further left than the first
    // editable one.
    g.FocusCell(std::max(g.Col(), first_col()), row, true);
}

template <class T>
void annotation_frame<T>::add_click() {
    TStringAlignGrid& g = *form.sag;
    // In the empty state the blank row already stands ready. Its editor is opened instead, and the
    // entry is made once a value is stored.
    if (!empty_) {
        wstaw(false);
        return;
    }
    // The entry is made when the blank row is edited.
    if (g.CanFocus()) g.SetFocus();
    g.FocusCell(first_col(), 2, true);
    g.ShowEditor();
}

template <class T>
void annotation_frame<T>::delete_click() {
    std::vector<T>* list = entries();
    TStringAlignGrid& g = *form.sag;
    if (!list || list->empty()) return;
    const int row = g.Row();
    const int entry = entry_of_row(row);
    if (entry < 0) return;
    const uint16_t profile = model().current_profile;
    // usun asks for confirmation and may decline; the refresh then purges and refills either way,
    // and the focus stays at the same row or the last remaining one.
    usun(profile, static_cast<uint16_t>(entry), false);
    refresh(profile, true);
    view().odswiez_dane(profile, false);
    g.FocusCell(g.Col(), std::min(row, g.RowCount() - 1), true);
}

template <class T>
void annotation_frame<T>::usun(uint16_t profile, uint16_t entry, bool silent) {
    // Nothing is deleted while a cell is being edited. A silent call, as moves use, skips the
    // question.
    if (form.sag->editing()) return;
    const auto& profiles = model().profiles;
    if (profile >= profiles.size() || entry >= (profiles[profile].*hooks.list).size()) return;
    if (!silent) {
        const std::string question = hooks.delete_question(entry, profile);
        if (MessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    }
    usun_adnotacje(hooks.kind, profile, entry);
}

template <class T>
void annotation_frame<T>::move(int target) {
    TStringAlignGrid& g = *form.sag;
    std::vector<T>* list = entries();
    const int row = g.Row();
    if (!list || !insert_allowed() || target == row) return;
    // Row 2 cannot move up and the last row cannot move down.
    if (target < row && row <= 2) return;
    if (target > row && row >= g.RowCount() - 1) return;
    if (g.editing()) g.end_edit(false);
    const int entry = entry_of_row(row);
    if (entry < 0) return;
    const uint16_t profile = model().current_profile;
    if (hooks.order) {
        // The rows follow the key: only two entries of one key (one place)
        // change places, in the stored order too.
        const int other = entry_of_row(target);
        if (other < 0 ||
            order_key((*list)[static_cast<std::size_t>(entry)]) != order_key((*list)[static_cast<std::size_t>(other)]))
            return;
        // The moved entry is what the move carries, as an unordered move's.
        if (hooks.move_out) hooks.move_out((*list)[static_cast<std::size_t>(entry)]);
        std::swap((*list)[static_cast<std::size_t>(entry)], (*list)[static_cast<std::size_t>(other)]);
        refresh(profile, false);
        g.FocusCell(g.Col(), target, true);
        return;
    }
    // An unordered move removes the entry silently, inserts a blank at the target row, and fills
    // it with the moved copy. Moving row 3 down to row 4 removes entry 1, inserts at row 4 (index
    // 2) and writes the copy there.
    g.BeginUpdate();
    const T moved = (*list)[static_cast<std::size_t>(entry)];
    if (hooks.move_out) hooks.move_out(moved);
    usun(profile, static_cast<uint16_t>(entry), true);
    g.FocusCell(g.Col(), target, true);
    wstaw(false);
    // The index is clamped to the last entry, in case the target lies past the list after the
    // removal.
    const int index = std::min(target - 2, static_cast<int>(list->size()) - 1);
    if (hooks.move_in) {
        hooks.move_in(index);
    } else {
        T& e = (*list)[static_cast<std::size_t>(index)];
        const uint16_t kept = e.row_map;
        // The copy overwrites the blank but keeps the blank's row_map, which wstaw has just set.
        e = moved;
        e.row_map = kept;
        refresh(profile, false);
        g.FocusCell(g.Col(), std::min(target, g.RowCount() - 1), true);
    }
    g.EndUpdate();
}

// --- showing, closing, copying ----------------------------------------------------------

template <class T>
void annotation_frame<T>::form_show() {
    TStringAlignGrid& g = *form.sag;
    TListBox& lb = *form.lb_listy;
    // The table and its list take the main window grid's font size and row height. List items are
    // 2 pixels lower than the grid's rows.
    if (Form1) {
        TFont font = g.Font();
        font.SetSize(Form1->sg1->Font().Size());
        g.SetFont(font);
        g.SetDefaultRowHeight(Form1->sg1->DefaultRowHeight());
        TFont list_font = lb.Font();
        list_font.SetSize(Form1->sg1->Font().Size());
        lb.SetFont(list_font);
        lb.ItemHeight = Form1->sg1->DefaultRowHeight() - 2;
        g.fit_headers();
    }
    hide_list();
    if (hooks.show) hooks.show();
}

template <class T>
void annotation_frame<T>::form_close() {
    // What was typed into a cell still open is kept.
    TStringAlignGrid& g = *form.sag;
    // Ending the edit first stores what was typed into a still-open cell before the close hook
    // runs.
    if (g.editing()) g.end_edit(false);
    hide_list();
    if (hooks.close) hooks.close();
}

template <class T>
void annotation_frame<T>::filter_change() {
    // A filter change refills the current profile's table with purging.
    refresh(model().current_profile, true);
}

template <class T>
void annotation_frame<T>::copy_table() {
    form.sag->copy_to_clipboard();
}

// The member definitions live in this file, so only these six entry types are instantiated.
template class annotation_frame<oslonowa>;
template class annotation_frame<teren_opis>;
template class annotation_frame<przekroj>;
template class annotation_frame<granica_opis>;
template class annotation_frame<rzedne_npm>;
template class annotation_frame<kolizja>;
