// The value lists: the pick list lb_listy that drops down under a cell of
// the node table or the side panel while a list column is being edited, and
// the node table's cell hints.
#include <algorithm>
#include <string>
#include <vector>

#include "forms/opcje.h"
#include "forms/rys1.h"
#include "forms/objects.h"
#include "model/columns.h"
#include "model/messages.h"
#include "model/objects.h"
#include "model/pipe_series.h"
#include "model/project.h"
#include "model/settings_state.h"
#include "model/project_edit.h"
#include "model/shown_values.h"
#include "model/state.h"
#include "platform/named_bytes.h"
#include "platform/sysutils.h"

namespace {

// The settings dialog's page of value lists in its page tree, and the lists
// of materials and comments there.
constexpr int value_lists_node = 12;
// Indices passed both to data_list_items and to topcje->open_at: 0 picks the material list and 1
// the comment list, so the items shown and the editor page the customise entry opens always match.
constexpr int material_list = 0;
constexpr int comment_list = 1;

// The customise entry is added last to material, comment and pipe lists; lb_listyDblClick
// recognises it by its position (the last index), not by its text, so its wording can follow the
// language.
std::string customise_entry() {
    return lang_text("MostUsedValues", "muv_CustomizeList", "            dostosuj listę..."_cp);
}

// Only cells of these column kinds open the pick list in sg1KeyUp; typing in any other column
// leaves the list as it is.
bool is_list_kind(column_kind k) {
    return k == column_kind::mat || k == column_kind::obiekt || k == column_kind::kom || k == column_kind::pipe ||
           k == column_kind::fi;
}

// The current node of the current profile, nullptr when there is none.
wezel* current_wezel(const TForm1& window) {
    // Returns nullptr when there is no current profile or the table's row is not a node row.
    model_state& m = model();
    if (m.current_profile >= m.profiles.size()) return nullptr;
    auto& nodes = m.profiles[m.current_profile].nodes;
    // Node rows start at grid row 2, so row 2 is node 0 and row 5 is node 3; rows above 2 and rows
    // past the last node give nullptr.
    const int node = window.sg1->Row() - 2;
    if (node < 0 || node >= static_cast<int>(nodes.size())) return nullptr;
    return &nodes[static_cast<std::size_t>(node)];
}

// The x and y of a control's client origin in the client area of one of
// its parents.
void offset_in(const TControl* c, const TWinControl* ancestor, int& x, int& y) {
    x = 0;
    y = 0;
    // Sums Left and Top up the Parent chain until ancestor is reached; if ancestor is not among
    // the parents, the walk runs to the top and the offset is relative to the outermost control.
    for (; c && c != ancestor; c = c->Parent()) {
        x += c->Left();
        y += c->Top();
    }
}

// The page (or, outside pages, the form) a grid stands on: the list opens
// on it, over the grid.
TWinControl* host_of(TControl* grid) {
    TWinControl* host = grid->Parent();
    // The nearest tab sheet or form above the grid wins; when neither is found, the grid's direct
    // parent is used.
    for (TWinControl* p = host; p; p = p->Parent()) {
        if (dynamic_cast<TTabSheet*>(p) || dynamic_cast<TForm*>(p)) return p;
    }
    return host;
}

}  // namespace

bool TForm1::steer_value_list(bool object_row, Word& key) {
    // With the list hidden or empty the key is left alone and false tells the caller the list did
    // not take it.
    if (!lb_listy->Visible() || lb_listy->Items().Count() == 0) return false;
    const int count = lb_listy->Items().Count();
    switch (key) {
        case VK_RETURN:
            if (lb_listy->OnDblClick) fire(lb_listy, lb_listy->OnDblClick, lb_listy);
            break;
        case VK_ESCAPE: lb_listy->SetVisible(false); break;
        // Up and Down wrap: Up on item 0 goes to the last item, and Down on the last item goes
        // back to 0.
        case VK_UP: lb_listy->SetItemIndex(lb_listy->ItemIndex() <= 0 ? count - 1 : lb_listy->ItemIndex() - 1); break;
        case VK_DOWN: lb_listy->SetItemIndex(lb_listy->ItemIndex() >= count - 1 ? 0 : lb_listy->ItemIndex() + 1); break;
        default: break;
    }
    // On an object row the click handler runs after the step, so chosen_category and chosen_item
    // follow the newly selected entry.
    if (object_row && lb_listy->OnClick) fire(lb_listy, lb_listy->OnClick, lb_listy);
    // Left, Right, Delete and keys that type a character still reach the grid's editor; every
    // other key is zeroed so the grid does not act on it as well.
    if (key != VK_LEFT && key != VK_RIGHT && key != VK_DELETE && !types_character(key)) key = 0;
    return true;
}

// --- showing the list ------------------------------------------------------------

void TForm1::sg1KeyUp(TObject* Sender, Word& key, TShiftState) {
    model_state& m = model();
    // One handler serves both grids: in the panel the column kind comes from the panel's row via
    // panel_position, in the table from the column.
    auto* grid = Sender == sag_Panel ? sag_Panel : sg1;
    const bool panel = grid == sag_Panel;
    const int position = panel ? panel_position(sag_Panel->Row()) : sg1->Col();
    // Up, Down, Return and Escape neither rebuild nor move the list, so the selection made in it
    // stays while those keys arrive.
    const bool list_key = key != VK_UP && key != VK_DOWN && key != VK_RETURN && key != VK_ESCAPE;
    if (list_key && grid->editing() && position >= 0 && position < column_kind_count &&
        m.current_profile < m.profiles.size()) {
        const column_kind kind = m.kind_at(static_cast<uint8_t>(position));
        if (is_list_kind(kind)) {
            // The open editor's text while there is one, else the stored cell text.
            const std::string text = grid->EditorMode() ? grid->EditorText() : grid->Cells(grid->Col(), grid->Row());
            TStringList& items = lb_listy->Items();
            // 1. The items of the column.
            switch (kind) {
                case column_kind::mat:
                case column_kind::kom:
                    // Material and comment lists are refilled from the settings' value lists on
                    // every key.
                    lb_listy->Clear();
                    for (const std::string& v :
                         data_list_items(kind == column_kind::mat ? material_list : comment_list))
                        items.Add(v);
                    break;
                case column_kind::obiekt:
                    // Rebuilt only when it opens, so that moving within it
                    // keeps its place.
                    if (!lb_listy->Visible()) obiekty("..");
                    break;
                case column_kind::pipe:
                    lb_listy->Clear();
                    // Entry 0 is the default and entries 1 to n are the project's pipe series in
                    // order; lb_listyDblClick maps entry i back to pipe_series[i - 1].
                    items.Add(lang_text("MostUsedValues", "muv_Default", "Domyślny"_cp));
                    for (const mat_rura_typosz& series : m.project.pipe_series) items.Add(series.main.name);
                    break;
                // Reached only by the fi column: it lists the diameters of the current node's
                // series, and with no node or a series_index out of range the list stays empty and
                // the search below hides it.
                default: {
                    lb_listy->Clear();
                    const wezel* w = current_wezel(*this);
                    const auto& all = m.project.pipe_series;
                    if (w && w->series_index >= 0 && static_cast<std::size_t>(w->series_index) < all.size())
                        for (const std::string& d : all[static_cast<std::size_t>(w->series_index)].diameter)
                            items.Add(d);
                    break;
                }
            }
            // A blank first entry lets the user pick an empty value; it is not added for pipe,
            // whose entry 0 is the default, nor when the first entry is already blank.
            if (kind != column_kind::pipe && items.Count() > 0 && !items[0].empty()) items.Insert(0, "");
            // Added after the blank insert, so the customise entry stays last.
            if (kind == column_kind::mat || kind == column_kind::kom || kind == column_kind::pipe)
                items.Add(customise_entry());

            // 2. The first item that begins with the text.
            int found = -1;
            // Empty text, or any pipe column, selects entry 0; otherwise the first entry whose
            // lower-cased form starts with the lower-cased text wins, so typing "pe" matches "PE
            // 100".
            if (items.Count() > 0 && (text.empty() || kind == column_kind::pipe)) {
                found = 0;
            } else {
                const std::string typed = AnsiLowerCase(text);
                for (int i = 0; i < items.Count() && found < 0; ++i)
                    if (AnsiLowerCase(items[i]).starts_with(typed)) found = i;
            }
            if (found < 0) {
                // No match hides the list rather than showing it with nothing selected.
                lb_listy->SetVisible(false);
            } else {
                // 3. Selected, on the list's second line.
                int index = items.IndexOf(items[found]);
                // IndexOf gives the first item equal to the found one, so with duplicate entries
                // the earliest is selected.
                if (index < 0) index = 0;
                lb_listy->SetItemIndex(index);
                // As far as the list scrolls: its last page shows whole.
                const int rows = lb_listy->ItemHeight > 0 ? (lb_listy->Height() - 2) / lb_listy->ItemHeight : 1;
                lb_listy->TopIndex = std::clamp(index - 1, 0, std::max(0, items.Count() - rows));

                // 4. Under the cell, or over it when the grid ends first.
                TWinControl* host = host_of(grid);
                // Reparented onto the host, so the position computed below from offset_in is in
                // the host's client coordinates.
                if (lb_listy->Parent() != host) lb_listy->SetParent(host);
                int gx = 0, gy = 0;
                offset_in(grid, host, gx, gy);
                const TRect cell = grid->CellRect(grid->Col(), grid->Row());
                // In the panel the list's right edge lines up with the cell's right edge (cell
                // left plus column width minus list width); in the table its left edge sits one
                // pixel right of the cell's left.
                const int left = panel ? gx + cell.Left + grid->ColWidths(grid->Col()) - lb_listy->Width()
                                       : gx + cell.Left + 1;
                const int height = lb_listy->Height();
                // Below the cell when cell.Bottom + 1 + height fits within the grid's height, else
                // above: a cell ending at 300 in a 400-high grid with a 150-high list gives 451,
                // so the list opens at cell.Top - 151.
                const int top = cell.Bottom + 1 + height <= grid->Height() ? gy + cell.Bottom + 1
                                                                           : gy + cell.Top - 1 - height;
                lb_listy->SetBounds(left, top, lb_listy->Width(), height);

                // 5. A fresh choice; the list knows its grid.
                chosen_category = 0;
                // Both choices are reset on every showing so an object entry never keeps a
                // category from an earlier opening; lb_listyClick sets them again.
                chosen_item = 0;
                // The hint carries the grid's name; lb_listyDblClick and lb_listyKeyDown read it
                // back to know which grid to write to and refocus.
                lb_listy->SetHint(grid->Name());
                lb_listy->SetVisible(true);
            }
        }
    }
}

// --- choosing and taking ------------------------------------------------------------

void TForm1::lb_listyClick(TObject*) {
    TStringList& items = lb_listy->Items();
    // Only lists whose item 0 is blank set a category; any other list returns here untouched.
    if (items.Count() == 0 || !items[0].empty()) return;
    // The top level of the object list: the entry's category, and where its
    // group stands in the insert-object menu.
    const int selected = lb_listy->ItemIndex();
    // Index 3 gives category 9 and index 4 gives 10, other indices keep their number; chosen_item
    // is the index minus 1, except index 0, which gives Count - 2 (with 6 items, 4).
    chosen_category = selected == 3 ? 9 : selected == 4 ? 10 : selected;
    chosen_item = selected == 0 ? items.Count() - 2 : selected - 1;
    // For categories 9 and 10, object_category becomes the position of the menu item named
    // "mi_Other" or "mi_Fittings" in mi_ObjectInsert; when no item has that name it keeps the
    // category number.
    const char* group = chosen_category == 9 ? "mi_Other" : chosen_category == 10 ? "mi_Fittings" : nullptr;
    object_category = chosen_category;
    if (group)
        for (int i = 0; i < mi_ObjectInsert->Count(); ++i)
            if (mi_ObjectInsert->Items(i)->Name() == group) object_category = i;
}

void TForm1::lb_listyDblClick(TObject*) {
    project_edit edit;
    model_state& m = model();
    // The grid is picked by the name sg1KeyUp stored in the hint; any other hint means sg1.
    TStringAlignGrid* grid = lb_listy->Hint() == sag_Panel->Name() ? sag_Panel : sg1;
    const bool panel = grid == sag_Panel;
    const int position = panel ? panel_position(sag_Panel->Row()) : sg1->Col();
    const int selected = lb_listy->ItemIndex();
    const int count = lb_listy->Items().Count();
    auto back_to_grid = [this, grid] {
        lb_listy->SetVisible(false);
        if (grid->CanFocus()) grid->SetFocus();
    };
    // An out-of-range column, no selection or no current profile only closes the list.
    if (position < 0 || position >= column_kind_count || selected < 0 || selected >= count ||
        m.current_profile >= m.profiles.size()) {
        back_to_grid();
        return;
    }
    const column_kind kind = m.kind_at(static_cast<uint8_t>(position));
    const std::string entry = lb_listy->Items()[selected];
    // The last entry is the customise entry only for material, comment and pipe lists; for other
    // kinds it is taken like any other entry.
    const bool last = selected == count - 1;

    // The customise entries open the list's editor; the cell stays.
    if (last && (kind == column_kind::mat || kind == column_kind::kom)) {
        lb_listy->SetVisible(false);
        // Opens the settings on the value-lists page, with the material or comment list chosen to
        // match the column.
        topcje->open_at(value_lists_node, kind == column_kind::mat ? material_list : comment_list);
        if (grid->CanFocus()) grid->SetFocus();
        return;
    }
    if (last && kind == column_kind::pipe) {
        back_to_grid();
        // The window opens as its command opens it (in the main window's style).
        a_PipeSystemExecute(a_PipeSystem);
        return;
    }

    // Writes the text into the cell and commits it as an edit of the cell.
    auto commit = [this, grid, panel, position](const std::string& text) {
        if (grid->editing()) {
            grid->SetEditorText(text);
            grid->end_edit(false);
        } else {
            grid->SetCell(grid->Col(), grid->Row(), text);
            sg1AfterEdit(grid, position, panel ? grid->Row() : sg1->Row());
        }
    };

    switch (kind) {
        case column_kind::obiekt: {
            // The object's own insertion stores it: the typed text is not
            // committed.
            if (grid->editing()) grid->end_edit(true);
            wezel* w = current_wezel(*this);
            if (!w) break;
            // The object before this edit (an edit the list's focus ended
            // has stored the typed text already).
            const std::string previous = m.node_before_edit.id == w->id ? m.node_before_edit.obiekt : w->obiekt;
            tObjects->SetHint(previous);
            previous_object = previous;
            // Categories 1, 2, 9 and 10 store a fixed object name; any other category converts the
            // entry's text with nazwa2obiekt.
            switch (chosen_category) {
                case 1: w->obiekt = "sump"; break;
                case 2: w->obiekt = "osadnik"; break;
                case 9: w->obiekt = "inne"; break;
                case 10: w->obiekt = "armatura"; break;
                default: w->obiekt = nazwa2obiekt(entry); break;
            }
            // An empty object also clears var, so none stays from the previous object.
            if (w->obiekt.empty()) w->var.clear();
            obiekty(entry);
            if (lb_listy->Visible() && lb_listy->CanFocus()) lb_listy->SetFocus();
            // The panel is refilled for the node of the table's current row, row minus 2.
            if (panel) odcinek_2_panel(sg1->Row() - 2);
            break;
        }
        case column_kind::pipe: {
            wezel* w = current_wezel(*this);
            if (!w) break;
            // -1 stands for the default entry 0; entry i from 1 up stores the id of pipe_series[i
            // - 1], not its index, so entry 2 stores the second series' id.
            int16_t series = -1;
            if (selected > 0 && static_cast<std::size_t>(selected - 1) < m.project.pipe_series.size())
                series = static_cast<int16_t>(m.project.pipe_series[static_cast<std::size_t>(selected - 1)].main.id);
            w->tidx = series;
            // Runs after tidx changes and before the entry text is committed to the cell.
            odswiez_idx_w_odc(m.current_profile, 0xFFFF);
            commit(entry);
            if (panel) odcinek_2_panel(sg1->Row() - 2);
            break;
        }
        // Diameters, materials and comments: the entry text goes straight into the cell.
        default: commit(entry); break;
    }
    back_to_grid();
}

void TForm1::lb_listyKeyDown(TObject*, Word& key, TShiftState) {
    const int count = lb_listy->Items().Count();
    switch (key) {
        case VK_UP:
            // Up on the first item and Down on the last wrap round and zero the key so the list
            // box does not move as well; between them the list box moves by itself.
            if (count > 0 && lb_listy->ItemIndex() == 0) {
                lb_listy->SetItemIndex(count - 1);
                key = 0;
            }
            break;
        case VK_DOWN:
            if (count > 0 && lb_listy->ItemIndex() == count - 1) {
                lb_listy->SetItemIndex(0);
                key = 0;
            }
            break;
        case VK_ESCAPE: {
            lb_listy->SetVisible(false);
            // Escape hands focus back to the grid named in the hint, as lb_listyDblClick does.
            TStringAlignGrid* grid = lb_listy->Hint() == sag_Panel->Name() ? sag_Panel : sg1;
            if (grid->CanFocus()) grid->SetFocus();
            key = 0;
            break;
        }
        case VK_RETURN:
            // Zeroed before the entry is taken, so the list box does not handle Return too.
            key = 0;
            lb_listyDblClick(lb_listy);
            break;
        default: break;
    }
}

void TForm1::lb_listyMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (Button != TMouseButton::mbLeft) return;
    // The entry under the mouse is the one pressed, whoever selects it.
    const int at = lb_listy->ItemAtPos(X, Y);
    // A press below the last item or on no item does nothing.
    if (at < 0) return;
    lb_listy->SetItemIndex(at);
    // Click then double-click, so a single left press both sets the object category and takes the
    // entry.
    lb_listyClick(lb_listy);
    lb_listyDblClick(lb_listy);
}

// --- cell hints ----------------------------------------------------------------------

void TForm1::sg1ShowHintCell(TObject*, int col, int row, std::string& hint, bool&, THintInfo&) {
    model_state& m = model();
    // Negative columns or rows return without setting any cell hint.
    if (col < 0 || row < 0) return;
    std::string text;
    // Columns past the column kinds get an empty hint, stored on the cell as well.
    if (col < column_kind_count) {
        const column_kind kind = m.kind_at(static_cast<uint8_t>(col));
        const int node = row - 2;
        const bool has_node = m.current_profile < m.profiles.size() && node >= 0 &&
                              node < static_cast<int>(m.profiles[m.current_profile].nodes.size());
        if (row == 0) {
            const char* key = column_of(kind).language_key;
            // Row 0 shows the column's name from the "Columns" section of the language texts,
            // falling back to the key itself.
            text = lang_text("Columns", key, key);
        } else if (has_node) {
            const wezel& w = m.profiles[m.current_profile].nodes[static_cast<std::size_t>(node)];
            // Formats the two values of a value_pair: ter_used {120.5, 120.45} with "%.5f / %.5f"
            // gives "120.50000 / 120.45000".
            auto pair = [&text](const char* pattern, const value_pair& p) { text = Format(pattern, {p.s1, p.s2}); };
            switch (kind) {
                case column_kind::ter: pair("%.5f / %.5f", w.ter_used); break;
                case column_kind::terp:
                    pair("%.5f / %.5f", w.terp_used);
                    if (w.terp_filled)
                        text +=
                            "\n" + msg("msg_DesignTerrainFilled",
                                       "Uzupełniony automatycznie z terenu istniejącego; zmienia się razem z nim."_cp);
                    break;
                case column_kind::lin: pair("%.5f / %.5f", w.lin_used); break;
                case column_kind::lin2: pair("%.5f / %.5f", w.lin2_used); break;
                case column_kind::dno: pair("%.4f / %.4f", w.dno); break;
                case column_kind::zag: pair("%.4f / %.4f", w.zag); break;
                case column_kind::spad:
                    // The slope is shown as shown_slope gives it for the profile's flow_sign, not
                    // as stored.
                    text = Format("%.4f", {shown_slope(w.spad, flow_sign(m.profiles[m.current_profile]), 0)});
                    break;
                // The node's own flow and its incoming flow are shown side by side as "a + b".
                case column_kind::sflow: text = Format("%.4f + %.4f", {w.flow, w.flow_in}); break;
                case column_kind::wsplx: text = Format("%g", {w.wsplx}); break;
                case column_kind::wsply: text = Format("%g", {w.wsply}); break;
                case column_kind::rad: text = Format("%.5f", {w.rad}); break;
                default: break;
            }
        }
    }
    // The text, empty for any kind not handled above, is both stored on the cell and returned as
    // the hint.
    sg1->set_cell_hint(col, row, text);
    hint = text;
}

void TForm1::connect_value_list_handlers() {
    // Rows exactly ItemHeight high on the screen too: a press finds the
    // entry the list shows under the mouse.
    lb_listy->Style = TListBoxStyle::lbOwnerDrawFixed;
    // Both grids share sg1KeyUp, which tells them apart by Sender.
    sg1->OnKeyUp = [this](TObject* s, Word& k, TShiftState sh) { sg1KeyUp(s, k, sh); };
    sag_Panel->OnKeyUp = [this](TObject* s, Word& k, TShiftState sh) { sg1KeyUp(s, k, sh); };
    // Only the node table gets cell hints; the side panel has none.
    sg1->OnShowHintCell = [this](TObject* s, int c, int r, std::string& h, bool& can, THintInfo& info) {
        sg1ShowHintCell(s, c, r, h, can, info);
    };
    // Click, double-click, key and mouse handlers of the pick list all go through lb_listyClick
    // and lb_listyDblClick in the end.
    lb_listy->OnClick = [this](TObject* s) { lb_listyClick(s); };
    lb_listy->OnDblClick = [this](TObject* s) { lb_listyDblClick(s); };
    lb_listy->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { lb_listyKeyDown(s, k, sh); };
    lb_listy->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        lb_listyMouseDown(s, b, sh, x, y);
    };
}
