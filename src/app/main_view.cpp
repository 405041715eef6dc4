/*
 * Carries out the project model's requests to the main window by passing each one to the window
 * object, or to a secondary window that may be null. Most methods forward directly. A few check
 * state first: the current profile index against the profile count, the grid column against the
 * number of column kinds, or whether a window exists and is showing. Others act as the user would,
 * by setting controls and then calling their change or click handlers themselves.
 */
#include "app/main_view.h"

#include "files/project_data.h"
#include "files/project_writer.h"
#include "forms/kolizje.h"
#include "forms/preview.h"
#include "forms/rys1.h"
#include "forms/studzienki.h"
#include "forms/warnings.h"
#include "model/recalculation.h"

void main_window_view::profile_count_changed(std::size_t count) {
    // Tabs can be moved only while there is another profile to pass.
    window_.sb_LockTabShifting->SetEnabled(count > 1);
}

void main_window_view::czysc_dane() { window_.czysc_dane(); }

void main_window_view::tabs_odswiez(int selected) { window_.tabs_odswiez(selected); }

void main_window_view::warnings_changed(bool any) { window_.a_Warnings->SetEnabled(any); }

void main_window_view::odswiez_kolizje(uint16_t profile) {
    if (tkolizje) tkolizje->odswiez_kolizje(profile);
}

void main_window_view::odswiez_dane(uint16_t profile, bool flag) { window_.odswiez_dane(profile, profile, flag); }

// A menu item of that name gives its caption, and so does an action. Any other component, or no
// component at all, falls back to builtin.
std::string main_window_view::item_caption(const std::string& name, const std::string& builtin) {
    TComponent* c = window_.FindComponent(name);
    if (auto* mi = dynamic_cast<TMenuItem*>(c)) return mi->Caption();
    // A command named by its action ("a_PipeSystem").
    if (auto* a = dynamic_cast<TAction*>(c)) return a->Caption();
    return builtin;
}

int main_window_view::current_node() { return window_.current_node(); }

void main_window_view::finish_cell_edit() { window_.finish_cell_edit(); }

bool main_window_view::text_column_selected() {
    const int col = window_.sg1->Col();
    // A negative column, or one at or past column_kind_count, gives false before text_columns is
    // indexed.
    return col >= 0 && col < column_kind_count && model().text_columns[static_cast<std::size_t>(col)];
}

void main_window_view::recalculate_current() {
    model_state& m = model();
    // With no profiles, or an index past the end, nothing is recalculated.
    if (m.current_profile < m.profiles.size()) przelicz(m.current_profile, true, all_columns);
}

void main_window_view::koloruj_kolumny() { window_.koloruj_kolumny(); }

void main_window_view::koloruj_komorki(int first, int last) { window_.koloruj_komorki(first, last); }

void main_window_view::node_inserted(int node, bool append) {
    // An inserted node takes the current row's place; the row's properties move down with it.
    if (append) return;
    TStringAlignGrid* grid = window_.sg1;
    // Node n sits at grid row n + 2, so the new row is inserted there and then made current.
    grid->insert_row(node + 2);
    grid->SetRow(node + 2);
}

void main_window_view::show_flow_direction(uint16_t profile) { window_.show_flow_direction(profile); }

void main_window_view::show_profile_values() { window_.przypisz_wartosci_z_odcinka_do_kontrolek(); }

void main_window_view::show_hint(const std::string& text) { window_.show_hint(text); }

bool main_window_view::sump_list_open() { return tSumps && tSumps->Visible(); }

void main_window_view::project_modified_changed(bool modified) {
    // Save is enabled exactly while the project is modified, and the caption is then set again to
    // match.
    window_.a_ProjectSave->SetEnabled(modified);
    set_project_caption();
}

void main_window_view::undo_lists_changed() { window_.undo_lists_changed(); }

void main_window_view::project_data_cleared() {
    // The project fields are refreshed from the now-empty data for "all", and then the frame's
    // project parameters are cleared.
    odswiez_dane_proj(model().project.dane, "all", false);
    czysc_parametry_projektu_kadra();
}

void main_window_view::przypisz_kolumny() { window_.przypisz_kolumny(false); }

void main_window_view::resajz(uint8_t font_size) { window_.resajz(font_size); }

void main_window_view::redraw_preview() {
    if (window_.PageControl1->ActivePage() == window_.ts_DrawingPreview || (tPreview && tPreview->Visible()))
        window_.ts_DrawingPreviewShow(nullptr);
}

void main_window_view::make_drawing() { window_.a_DrawMakeExecute(nullptr); }

void main_window_view::show_warnings() { window_.a_WarningsExecute(nullptr); }

// When there is no warnings window, the cells count as checked and this returns true.
bool main_window_view::check_table_cells() { return !tWarnings || tWarnings->err_lok(); }

void main_window_view::show_profile_table(int profile) {
    window_.PageControl1->SetActivePage(window_.ts_Data);
    // Each setting is followed by its own change handler: the page first, then the profile tab.
    window_.PageControl1Change(window_.PageControl1);
    window_.tab_profile->set_tab_index(profile);
    window_.tab_profileChange(window_.tab_profile);
}

void main_window_view::open_user_guide() { window_.SpeedButton6Click(nullptr); }

void main_window_view::paste_node_buffer(bool into_new_node) {
    if (into_new_node) window_.Wstaw1Click(nullptr);
    const model_state& m = model();
    // When into_new_node is set, Wstaw1Click runs first, so the node check sees the result of that
    // insertion.
    if (m.current_profile < m.profiles.size() && !m.profiles[m.current_profile].nodes.empty()) window_.wklej_wezel();
}

void main_window_view::preview_sump(int sump) {
    // The button's Tag carries the sump number offset by 100; for example, sump 0 gives 100. The
    // button is then pressed and its click handler runs with the button as sender.
    window_.tb_PreviewSump->Tag = sump + 100;
    window_.tb_PreviewSump->SetDown(true);
    window_.tb_PreviewProfileClick(window_.tb_PreviewSump);
}
