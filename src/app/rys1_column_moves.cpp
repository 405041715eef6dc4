// The table's column commands: the states of the table's popup menu,
// moving a column between the table and the side panel, moving one
// column's data into another, and the preview's menu of the rows of the
// table under the profile.
#include <algorithm>
#include <string>
#include <vector>

#include "forms/cols.h"
#include "forms/rys1.h"
#include "files/settings.h"
#include "files/settings_groups.h"
#include "model/columns.h"
#include "model/messages.h"
#include "model/project_edit.h"
#include "model/recalculation.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/sysutils.h"

namespace {

bool is_ordinate(column_kind k) {
    return k == column_kind::ter || k == column_kind::dno || k == column_kind::terp || k == column_kind::lin ||
           k == column_kind::lin2;
}

// The kinds the transfer writes into: the five ordinates and the slope.
bool transfer_target(column_kind k) { return is_ordinate(k) || k == column_kind::spad; }

// The kinds whose data can be moved: the ordinates and "Calc 1".
bool transfer_source(column_kind k) { return is_ordinate(k) || k == column_kind::user1; }

// Returns a reference into the model's titles, not a copy.
const std::string& title_of(column_kind k) { return model().column_titles[static_cast<std::size_t>(index_of(k))]; }

}  // namespace

// Returns a kind index, or -1 for no column. The grid the popup opened over decides the source:
// the panel's selected row or the table's current column.
int TForm1::menu_column_kind() const {
    const model_state& m = model();
    int position = -1;
    if (pm_dane->PopupComponent.get() == sag_Panel) {
        const int row = sag_Panel->Row();
        // The panel keeps one empty row when no column stands in it.
        if (row < 1 || row >= sag_Panel->RowCount() || sag_Panel->Cells(0, row).empty()) return -1;
        position = panel_position(row);
    } else {
        position = sg1->Col();
    }
    // A panel row past the mapped positions also gives -1.
    if (position < 0 || position >= column_kind_count) return -1;
    return index_of(m.kind_at(static_cast<uint8_t>(position)));
}

void TForm1::pm_danePopup(TObject*) {
    TComponent* over = pm_dane->PopupComponent.get();
    const bool table = over == sg1;
    const bool panel = over == sag_Panel;
    // Over any other component the items keep their previous states.
    if (!table && !panel) return;
    const model_state& m = model();
    const int nodes =
        m.current_profile < m.profiles.size() ? static_cast<int>(m.profiles[m.current_profile].nodes.size()) : 0;
    const int kind_index = menu_column_kind();
    const bool known = kind_index >= 0;
    // The ter fallback is never read: each use below is guarded by known.
    const column_kind kind = known ? kind_from_index(kind_index) : column_kind::ter;
    const TGridRect s = sg1->Selection();
    // True only when the selection spans two rows or more.
    const bool rows = s.Bottom > s.Top;

    // Needs two table columns or more, so the table never gives up its last column.
    // mi_col2panelClick repeats this test.
    mi_col2panel->SetVisible(table && sg1->ColCount() > 1);
    if (mi_col2panel->Visible() && known)
        mi_col2panel->SetCaption(format_language_text(
            lang_text("Form1", "mi_Col2Panel", "Przenieś kolumnę \"%s\" do \"Panela\""_cp), {title_of(kind)}));
    mi_col2data->SetVisible(panel && sag_Panel->RowCount() >= 3 && PageControl1->ActivePage() == ts_Data);
    if (mi_col2data->Visible() && known)
        mi_col2data->SetCaption(format_language_text(
            lang_text("Form1", "mi_Col2Data", "Przenieś kolumnę \"%s\" do tabeli \"Dane\""_cp), {title_of(kind)}));
    a_AdjustColWidths->SetVisible(table);
    mi_SlopeInterpolation->SetVisible(table && known && kind == column_kind::spad && rows);
    // Over an ordinate column it shows; it needs a block of two nodes or
    // more, and says so while it has none.
    mi_InterpolationBetweenNodes->SetVisible(table && known && is_ordinate(kind));
    mi_InterpolationBetweenNodes->SetEnabled(rows);
    mi_InterpolationBetweenNodes->SetHint(
        rows
            ? std::string()
            : msg("msg_InterpolationNeedsBlock",
                  "Zaznacz w kolumnie co najmniej dwa węzły: wartości pomiędzy pierwszym a ostatnim zostaną wyinterpolowane."_cp));
    // Enabled only with two nodes or more, and shown only over a kind whose data can be moved.
    mi_ColExchange->SetEnabled(nodes > 1);
    mi_ColExchange->SetVisible(known && transfer_source(kind));
    if (nodes == 0) {
        mi_ObjectEdit->SetVisible(false);
    } else {
        // Clamps the row to the nodes, as follow_node_object does, so the empty row uses the last
        // node's object.
        const int node = std::clamp(sg1->Row() - 2, 0, nodes - 1);
        const std::string object =
            LowerCase(m.profiles[m.current_profile].nodes[static_cast<std::size_t>(node)].obiekt);
        mi_ObjectEdit->SetVisible(object == "osadnik" || object == "oczyszczalnia");
    }
    // Changing a value needs a selection within one column.
    mi_ChangeValue->SetEnabled(s.Left == s.Right);
    a_ProfileSplit->SetEnabled(nodes > 1);
}

void TForm1::mi_col2panelClick(TObject*) {
    model_state& m = model();
    const int from = sg1->Col();
    if (sg1->ColCount() <= 1 || from < 0 || from >= sg1->ColCount() || from >= column_kind_count) return;
    auto& order = m.column_order;
    // A value of 100 or more marks a panel entry.
    const uint8_t moved = order[static_cast<std::size_t>(from)];
    // Removes the entry and shifts the later ones left. The moved one goes last with the panel
    // mark, and % 100 drops a mark it already had. For example, a b c d with from 1 becomes a c d
    // and then b + 100.
    std::move(order.begin() + from + 1, order.end(), order.begin() + from);
    order.back() = static_cast<uint8_t>(moved % 100 + 100);
    przypisz_kolumny(false);
    odswiez_dane(m.current_profile, true);
    koloruj_panel(sg1->Row());
}

void TForm1::mi_col2dataClick(TObject*) {
    model_state& m = model();
    const int row = sag_Panel->Row();
    if (row < 1 || row >= sag_Panel->RowCount() || sag_Panel->Cells(0, row).empty()) return;
    const int first = sg1->ColCount();  // the first panel position
    const int at = panel_position(row);
    auto& order = m.column_order;
    // Only a panel entry, one of 100 or more, at a panel position can move.
    if (at < first || at >= column_kind_count || order[static_cast<std::size_t>(at)] < 100) return;
    const uint8_t moved = order[static_cast<std::size_t>(at)];
    // Shifts the entries from the first panel position up to at one place right. The moved entry,
    // unmarked, becomes the last table column. For example, with ColCount 4 and at 6, positions 4
    // and 5 move to 5 and 6, and the entry lands at 4.
    std::move_backward(order.begin() + first, order.begin() + at, order.begin() + at + 1);
    order[static_cast<std::size_t>(first)] = static_cast<uint8_t>(moved - 100);
    przypisz_kolumny(false);
    odswiez_dane(m.current_profile, true);
}

void TForm1::mi_ColExchangeClick(TObject*) {
    const int source_index = menu_column_kind();
    if (source_index < 0) return;
    const model_state& m = model();
    const column_kind source = kind_from_index(source_index);
    // The columns of the source's unit; from "Calc 1" those the transfer
    // can write into, whatever their unit.
    TStringList& lines = tcols->lb_ColumnList->Items();
    lines.Clear();
    for (int k = 0; k < column_kind_count; ++k) {
        const column_kind target = kind_from_index(k);
        if (target == source || !transfer_target(target)) continue;
        if (source != column_kind::user1 &&
            m.column_units[static_cast<std::size_t>(k)] != m.column_units[static_cast<std::size_t>(source_index)])
            continue;
        // Each line starts with the kind index before "=", followed by the title.
        lines.Add(Format("%d=%s", {k, title_of(target)}));
    }
    // Selects the first target, or nothing when no target qualifies.
    tcols->lb_ColumnList->SetItemIndex(lines.Count() > 0 ? 0 : -1);
    tcols->st_ColFrom->SetText(title_of(source));
    // The source kind index travels to tcols in the Tag.
    tcols->st_ColFrom->Tag = source_index;
    tcols->SetFormStyle(FormStyle());
    tcols->ShowModal();
}

void TForm1::cols_exchange(uint8_t source_index, uint8_t target_index) {
    model_state& m = model();
    if (source_index >= column_kind_count || target_index >= column_kind_count) return;
    if (m.current_profile >= m.profiles.size()) return;
    const uint16_t profile = m.current_profile;
    const column_kind source = kind_from_index(source_index);
    const column_kind target = kind_from_index(target_index);
    const int count = static_cast<int>(m.profiles[profile].nodes.size());
    // A kind the transfer cannot write into returns before any node changes.
    if (count == 0 || !transfer_target(target)) return;
    int first = 0;
    int last = count - 1;
    if (tcols->cb_OnlyCurrentNode->Checked()) {
        // Only the node on the table's current row; a row without a node ends the call.
        first = last = sg1->Row() - 2;
        if (first < 0 || first >= count) return;
    }
    // "usuń" leaves the empty value, "zamień..." the target's previous one;
    // "Calc 1" is computed and never written.
    const int leave = tcols->rg_SourceColData->ItemIndex();
    // Item 1 writes the empty value and item 2 the target's earlier value. Any other item leaves
    // the source as it was.
    const bool write_source = (leave == 1 || leave == 2) && source != column_kind::user1;
    {
        // The values moved and what the recalculation makes of them are
        // one undo step.
        project_edit edit;
        for (int i = first; i <= last; ++i) {
            wezel& w = m.profiles[profile].nodes[static_cast<std::size_t>(i)];
            const value_pair moved = source == column_kind::user1 ? value_pair(w.calc1) : column_value_of(w, source);
            // Read before any write, so item 2 can put the target's earlier value into the source.
            const value_pair previous = column_value_of(w, target);
            if (write_source)
                put_column_value(w, source, leave == 1 ? value_pair(static_cast<double>(m.empty_value)) : previous);
            // The slope takes the incoming side alone.
            put_column_value(w, target, moved);
        }
        // Recalculates every column of the profile inside the edit's scope.
        przelicz(profile, true, all_columns);
    }
    // Recolours all nodes, since the recalculation may have changed any of them.
    koloruj_komorki(0, count - 1);
    view().redraw_preview();
}

void TForm1::pm_TableContentPopup(TObject*) {
    TMenuItem* items = pm_TableContent->Items();
    // Rebuilds the items on every popup, from the rows as the settings hold them now.
    items->Clear();
    for (const dane_pod_profil& row : settings().profile_table_rows) {
        auto* item = new TMenuItem(this);
        item->SetCaption(row.name);
        item->SetChecked(row.shown);
        // Items are added in the rows' order, so an item's MenuIndex is its row's index.
        item->OnClick = [this](TObject* s) { pm_TableContentClick(s); };
        items->Add(item);
    }
}

void TForm1::pm_TableContentClick(TObject* Sender) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item) return;
    std::vector<dane_pod_profil>& rows = settings().profile_table_rows;
    const int index = item->MenuIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) return;
    // Toggles the check first and then stores the new state in the row.
    item->SetChecked(!item->Checked());
    rows[static_cast<std::size_t>(index)].shown = item->Checked();
    ts_DrawingPreviewShow(nullptr);
    std::string path = model().project.ConfigFile;
    // Falls back to the user settings file when the project names no configuration file or that
    // file does not exist.
    if (path.empty() || !FileExists(path)) path = user_settings_file();
    zapisz_opcje(path, "close");
}

void TForm1::connect_column_move_handlers() {
    // Must run before the menus open, because each handler is wired here.
    pm_dane->OnPopup = [this](TObject* s) { pm_danePopup(s); };
    mi_col2panel->OnClick = [this](TObject* s) { mi_col2panelClick(s); };
    mi_col2data->OnClick = [this](TObject* s) { mi_col2dataClick(s); };
    mi_ColExchange->OnClick = [this](TObject* s) { mi_ColExchangeClick(s); };
    pm_TableContent->OnPopup = [this](TObject* s) { pm_TableContentPopup(s); };
}
