// The statistics dialog's handlers: filling both tables for the chosen
// profile (or every included profile) and network type, the refusal while
// errors exist, the way from an extreme to its node in the main table, the
// hints, the column widths and the copy to the clipboard.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "costing/bill.h"
#include "forms/opcje.h"
#include "forms/raport.h"
#include "forms/rys1.h"
#include "forms/warnings.h"
#include "model/columns.h"
#include "model/cost_state.h"
#include "model/messages.h"
#include "model/settings_state.h"
#include "model/shown_values.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/services.h"
#include "platform/shown_text.h"
#include "platform/sysutils.h"
#include "widgets/comctrls95.h"

namespace {

constexpr int stat_rows = stat_row_count;

// Whether the list's selection is the entry of every included profile.
bool all_entry(const Ttraport& f) {
    const int i = f.lb_ProfileList->ItemIndex();
    return i < 0 || i >= static_cast<int>(model().profiles.size());
}

// The statistics values of one profile or of the project, by row.
std::array<double, stat_rows> values_of(const Ttraport& f) {
    const model_state& m = model();
    if (all_entry(f)) {
        const project_statistics& s = m.project.statistics;
        return {s.volume_excavation,  s.volume_trench,      s.volume_pits,       s.volume_plant,
                s.volume_sidefill,    s.volume_bedding,     s.volume_embankment, s.depth_max,
                s.depth_min,          s.slope_max,          s.slope_min,         s.length,
                s.sections_quantity,  s.section_max,        s.turf_area,         s.walls_area,
                s.volume_to_exchange, s.infrastructure_area};
    }
    const odcinek& p = m.profiles[static_cast<std::size_t>(f.lb_ProfileList->ItemIndex())];
    const profile_statistics& s = p.statistics;
    const auto& v = p.volume_totals;
    return {v[vs_volume_excavation],
            v[vs_volume_trench],
            v[vs_volume_pits],
            v[vs_volume_plant],
            v[vs_volume_sidefill],
            v[vs_volume_bedding],
            v[vs_volume_embankment],
            s.depth_max,
            s.depth_min,
            s.slope_max,
            s.slope_min,
            p.length,
            s.sections_quantity,
            s.section_max,
            v[vs_turf_area],
            v[vs_walls_area],
            v[vs_volume_to_exchange],
            v[vs_infrastructure_area]};
}

bool slope_row(int row) { return row == sr_slope_max || row == sr_slope_min; }

// The extreme node and profile that a statistics row leads to; false for
// other rows.
bool extreme_of(const Ttraport& f, int row, double& node, double& profile) {
    if (all_entry(f)) {
        const project_statistics& s = model().project.statistics;
        switch (row) {
            case sr_depth_max:
                node = s.depth_max_node;
                profile = s.depth_max_profile;
                return true;
            case sr_depth_min:
                node = s.depth_min_node;
                profile = s.depth_min_profile;
                return true;
            case sr_slope_max:
                node = s.slope_max_node;
                profile = s.slope_max_profile;
                return true;
            case sr_slope_min:
                node = s.slope_min_node;
                profile = s.slope_min_profile;
                return true;
            case sr_section_max:
                node = s.section_max_node;
                profile = s.section_max_profile;
                return true;
            default: return false;
        }
    }
    profile = f.lb_ProfileList->ItemIndex();
    const profile_statistics& s = model().profiles[static_cast<std::size_t>(profile)].statistics;
    switch (row) {
        case sr_depth_max: node = s.depth_max_node; return true;
        case sr_depth_min: node = s.depth_min_node; return true;
        case sr_slope_max: node = s.slope_max_node; return true;
        case sr_slope_min: node = s.slope_min_node; return true;
        case sr_section_max: node = s.section_max_node; return true;
        default: return false;
    }
}

// The network-type filter is available for the "all" entry on the
// materials tab, when the list has that entry.
void enable_filter(Ttraport& f) {
    const int items = f.lb_ProfileList->Items().Count();
    const bool filter = items >= 2 && f.lb_ProfileList->ItemIndex() == items - 1 &&
                        f.PageControl1->ActivePage() == f.ts_Materials;
    f.l_NetworkType->SetEnabled(filter);
    f.cb_NetworkType->SetEnabled(filter);
}

bool leads_to_node(int row) { return (row >= sr_depth_max && row <= sr_slope_min) || row == sr_section_max; }

bool statistics_showing(const Ttraport& f) { return f.PageControl1->ActivePage() == f.ts_Stat; }

// The node-table column of a statistics row.
column_kind column_of_row(int row) {
    if (row == sr_depth_max || row == sr_depth_min) return column_kind::zag;
    if (slope_row(row)) return column_kind::spad;
    return column_kind::dlug;
}

void go_to_extreme(Ttraport& f) {
    if (!statistics_showing(f) || model().profiles.empty()) return;
    const int row = f.sag_Stat->Row();
    double node = 0, profile = 0;
    if (!extreme_of(f, row, node, profile)) return;
    f.pokaz(static_cast<int>(Round(node)), static_cast<int>(Round(profile)), row - 1);
}

}  // namespace

void Ttraport::connect_handlers() {
    OnShow = [this](TObject* s) { FormShow(s); };
    OnResize = [this](TObject* s) { FormResize(s); };
    OnDeactivate = [this](TObject* s) { FormDeactivate(s); };
    lb_ProfileList->OnChange = [this](TObject* s) { lb_ProfileListChange(s); };
    cb_NetworkType->OnChange = [this](TObject* s) { lb_ProfileListChange(s); };
    sag_Stat->OnClick = [this](TObject* s) { sag_StatClick(s); };
    sag_Stat->OnDblClick = [this](TObject* s) { sag_StatDblClick(s); };
    sag_Stat->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { sag_StatMouseMove(s, sh, x, y); };
    PageControl1->OnChange = [this](TObject* s) { PageControl1Change(s); };
    sb_GoToNode->OnClick = [this](TObject* s) { sb_GoToNodeClick(s); };
    sb_CopyToClipboard->OnClick = [this](TObject* s) { sb_CopyToClipboardClick(s); };
    b_OK->OnClick = [this](TObject* s) { b_OKClick(s); };
}

namespace {

// What keeps the statistics shut, said so that the user can mend it: an
// empty cell of the table by its node, profile and column; any other
// warning by its words; then where the whole list is.
std::string statistics_blocked_by(const error_spec& e) {
    const model_state& m = model();
    std::string what;
    const int node = static_cast<int>(e.second) - 2;
    if (e.kind == 'd' && m.current_profile < m.profiles.size() && node >= 0 &&
        node < static_cast<int>(m.profiles[m.current_profile].nodes.size()) && e.first < column_kind_count) {
        const odcinek& p = m.profiles[m.current_profile];
        const wezel& w = p.nodes[static_cast<std::size_t>(node)];
        const std::string name = w.wez.empty() ? IntToStr(node + 1) : w.wez;
        const column_kind k = m.kind_at(static_cast<uint8_t>(e.first));
        what = format_language_text(msg("msg_StatisticsEmptyCell",
                                        "Węzeł %s (profil %s): brak wartości w kolumnie [%s]. Wpisz ją w tabeli."_cp),
                                    {name, p.nazwa, m.column_titles[static_cast<std::size_t>(index_of(k))]});
    } else {
        what = e.title + ": " + e.message;
    }
    return what + "\r\n" +
           msg("msg_StatisticsWarningsList", "Wszystkie błędy: menu Narzędzia > Ostrzeżenia i błędy."_cp);
}

// A unit's cell of a line of bars shows the metres they hold after the
// unit's word: the column grows to hold its widest text (two pixels of the
// cell each side), the name column giving up that room down to half its
// width; no column narrows otherwise.
void fit_unit_column(TStringAlignGrid& grid) {
    constexpr int cell_text_margins = 4;
    int needed = 0;
    for (int row = grid.FixedRows(); row < grid.RowCount(); ++row)
        if (!grid.Cells(2, row).empty())
            needed =
                std::max(needed, shown_text_width(grid.effective_font(2, row), grid.Cells(2, row)) + cell_text_margins);
    const int more = needed - grid.ColWidths(2);
    if (more <= 0) return;
    grid.SetColWidth(2, needed);
    grid.SetColWidth(0, std::max(grid.ColWidths(0) - more, grid.ColWidths(0) / 2));
}

}  // namespace

void Ttraport::FormShow(TObject*) {
    TStringList& types = cb_NetworkType->Items();
    types.Clear();
    types.Add(lang_text("traport", "msg_AllMedia", "wszystkie media"));
    const TStringList& main_types = Form1->cb_NetworkType->Items();
    for (int i = 0; i < main_types.Count(); ++i) types.Add(main_types.Strings(i));
    cb_NetworkType->SetItemIndex(0);
    FormResize(this);
    view().check_table_cells();
    zestawienie_materialow(0);
    const std::string unit = "[" + model().column_units[static_cast<std::size_t>(index_of(column_kind::spad))] + "]";
    sag_Stat->SetCell(1, sr_slope_max, unit);
    sag_Stat->SetCell(1, sr_slope_min, unit);
    lb_ProfileListChange(lb_ProfileList);
    const auto blocking = std::find_if(model().warnings.begin(), model().warnings.end(), [](const error_spec& e) {
        return e.kind != 'k' && e.kind != 'z' && e.kind != 'l' && e.kind != 's';
    });
    if (blocking != model().warnings.end()) {
        for (int row = 0; row < stat_rows; ++row) sag_Stat->SetCell(2, row, "0");
        MessageBox(format_language_text(msg("msg_UnableToShowStatistics",
                                            "Nie można wyświetlić statystyk z powodu wykrytych błędów."_cp),
                                        {"\r\n"}) +
                       "\r\n" + statistics_blocked_by(*blocking),
                   MB_OK);
    }
    PageControl1->SetActivePage(services().key_held(VK_CONTROL) ? ts_Materials : ts_Stat);
    PageControl1Change(PageControl1);
}

void Ttraport::lb_ProfileListChange(TObject*) {
    const model_state& m = model();
    enable_filter(*this);
    if (m.profiles.empty()) return;
    const bool all = all_entry(*this);
    const std::array<double, stat_rows> values = values_of(*this);
    for (int row = 0; row < stat_rows; ++row) {
        double v = values[static_cast<std::size_t>(row)];
        // The slopes are converted from the values, not from their text;
        // every value, each volume alike, has two decimals, but the count
        // of sections.
        // The extremes are of the slopes as the profiles hold them.
        if (slope_row(row)) v = shown_slope(v, 1, topcje->cb_GradientMode->ItemIndex());
        // A count is whole.
        sag_Stat->SetCell(2, row, row == sr_sections ? Format("%.0f", {v}) : Format("%f", {v}));
    }
    const std::vector<mat_stat>* bill = nullptr;
    if (all) {
        const int k = cb_NetworkType->ItemIndex();
        bill = k >= 1 && k <= static_cast<int>(m.project.network_bills.size())
                   ? &m.project.network_bills[static_cast<std::size_t>(k - 1)]
                   : &m.project.bill;
    } else {
        bill = &m.profiles[static_cast<std::size_t>(lb_ProfileList->ItemIndex())].bill;
    }
    sag_Mat->SetRowCount(std::max<int>(2, static_cast<int>(bill->size()) + 1));
    for (int c = 0; c < 3; ++c) sag_Mat->SetCell(c, 1, "");
    for (std::size_t j = 0; j < bill->size(); ++j) {
        const mat_stat& line = (*bill)[j];
        const int row = static_cast<int>(j) + 1;
        sag_Mat->SetCell(0, row, line.main.name);
        sag_Mat->SetCell(1, row, Format("%f", {line.main.quantity}));
        sag_Mat->SetCell(2, row, bill_unit_shown(line));
    }
    fit_unit_column(*sag_Mat);
}

void Ttraport::sag_StatClick(TObject*) { sb_GoToNode->SetEnabled(leads_to_node(sag_Stat->Row())); }

void Ttraport::sag_StatDblClick(TObject*) { go_to_extreme(*this); }

void Ttraport::sb_GoToNodeClick(TObject*) { go_to_extreme(*this); }

void Ttraport::sag_StatMouseMove(TObject*, TShiftState, int, int) {
    const settings_state& s = settings();
    sag_Stat->set_cell_hint(2, sr_sidefill,
                            Format("Założona wysokość obsypki: %g m plus średnica rury"_cp, {s.sidefill_height}));
    sag_Stat->set_cell_hint(2, sr_bedding, Format("Założona wysokość podsypki: %g m"_cp, {s.bedding_height}));
}

void Ttraport::FormResize(TObject*) {
    // A page that has not shown yet has not laid its table out: the table
    // then takes the page control's width less its border.
    const double w = std::max(sag_Mat->Width(), PageControl1->Width() - 8);
    sag_Mat->SetColWidth(0, static_cast<int>(Round(0.64 * w)) - 8);
    sag_Mat->SetColWidth(1, static_cast<int>(Round(0.15 * w)) - 8);
    sag_Mat->SetColWidth(2, static_cast<int>(Round(0.21 * w)) - 8);
    fit_unit_column(*sag_Mat);
}

void Ttraport::PageControl1Change(TObject*) {
    sb_GoToNode->SetEnabled(PageControl1->ActivePage() != ts_Materials);
    enable_filter(*this);
    // The table is laid out in its page once the page shows.
    if (PageControl1->ActivePage() == ts_Materials) FormResize(this);
}

void Ttraport::sb_CopyToClipboardClick(TObject*) {
    if (statistics_showing(*this)) sag_Stat->copy_to_clipboard();
    else sag_Mat->copy_to_clipboard();
}

void Ttraport::b_OKClick(TObject*) { Close(); }

void Ttraport::FormDeactivate(TObject*) { Close(); }

void Ttraport::pokaz(int node, int profile, int row_kind) {
    const int row = row_kind + 1;
    const model_state& m = model();
    if (!leads_to_node(row) || profile < 0 || profile >= static_cast<int>(m.profiles.size())) return;
    if (node < 0 || node >= static_cast<int>(m.profiles[static_cast<std::size_t>(profile)].nodes.size())) return;
    const bool preview = Form1->PageControl1->ActivePage() == Form1->ts_DrawingPreview;
    view().show_profile_table(profile);
    TStringAlignGrid* grid = Form1->sg1;
    const int table_row = std::min(node + 2, grid->RowCount() - 1);
    int col = grid->Col();
    if (!preview) {
        const int position = m.position_of(column_of_row(row));
        if (position < grid->ColCount()) col = position;
    }
    grid->FocusCell(col, table_row, true);
    Close();
}
