// The drawing command: from the project to the configuration folder's
// "rysunek.dxf" (scales, warnings, recalculation, the profile sheet's
// layout, the file), the statistics and open-in-CAD commands that run it,
// and the printable page that the fit of the scale needs.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "costing/catalogue.h"
#include "costing/statistics.h"
#include "drawing/containers.h"
#include "drawing/dxf_groups.h"
#include "drawing/drawing_lengths.h"
#include "drawing/drawing_state.h"
#include "drawing/dxf_sections.h"
#include "files/opcje_tables.h"
#include "files/settings_groups.h"
#include "files/title_block.h"
#include "files/utils.h"
#include "forms/opcje.h"
#include "forms/preview.h"
#include "forms/raport.h"
#include "forms/rys1.h"
#include "model/cost_state.h"
#include "model/crossings.h"
#include "model/flows.h"
#include "model/messages.h"
#include "model/objects.h"
#include "model/pairs.h"
#include "model/recalculation.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/sumps.h"
#include "model/terrain.h"
#include "model/utils.h"
#include "model/warnings.h"
#include "platform/cp1250.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/job_feedback.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "platform/scope.h"
#include "platform/services.h"
#include "platform/sysutils.h"
#include "platform/window_job.h"

namespace {

// When a drawing left another profile current than the selected tab (the
// sump sheet takes its sump's profile), selects that profile's tab and shows
// the profile as a tab change does, without drawing again.
void show_current_profile_tab(TForm1& form) {
    const model_state& m = model();
    const int current = m.current_profile;
    if (current >= static_cast<int>(m.profiles.size()) || current >= form.tab_profile->TabCount()) return;
    if (form.tab_profile->TabIndex() == current) return;
    form.tab_profile->SetTabIndex(current);
    form.tab_profileChange(form.tab_profile);
}

std::string drawing_file() { return folders().config_folder + "rysunek.dxf"; }

// Where a drawing of the mode goes: the configuration folder's
// "rysunek.dxf"; the preview's own drawing (mode "in") goes to the user's
// cache folder when the configuration folder cannot be written. A drawing
// that cannot be written where it goes is refused with a message naming
// the file, and the command stops there.
std::string drawing_target(const std::string& mode) {
    std::string path = drawing_file();
    if (can_write_file(path)) return path;
    if (mode == "in") {
        const std::string cache = IncludeTrailingPathDelimiter(default_cache_folder());
        ForceDirectories(cache);
        path = cache + "rysunek.dxf";
        if (can_write_file(path)) return path;
    }
    MessageBox(format_language_text(msg("msg_DrawingWriteError",
                                        "Nie można zapisać rysunku w pliku:%s%s%sSprawdź, czy ten folder nie jest "_cp
                                        "tylko do odczytu i czy na dysku jest wolne miejsce."_cp),
                                    {"\r", ExpandFileName(path), "\r"}),
               MB_OK | MB_ICONERROR);
    throw EAbort();
}

bool separate_preview_showing() { return tPreview && tPreview->Visible(); }

// The sheet being drawn, as a message names it.
std::string sheet_name() {
    switch (chosen_sheet()) {
        case sheet_kind::profile: return msg("msg_SheetProfile", "profil podłużny"_cp);
        case sheet_kind::scheme: return msg("msg_SheetScheme", "schemat sieci"_cp);
        case sheet_kind::cross_section:
            return Form1->tb_PreviewSump->Down() ? msg("msg_SheetSump", "studzienka"_cp)
                                                 : msg("msg_SheetCrossSection", "przekrój poprzeczny"_cp);
        case sheet_kind::none: break;
    }
    return {};
}

}  // namespace

// A scale cell holds a positive whole number; any other text becomes "100".
// A number that is not one (a negative or a fractional scale) is named in
// a warning; a text that is no number, and 0, are replaced silently.
void TForm1::check_drawing_scales() {
    TStringAlignGrid& grid = *topcje->sag_DrawingProperties;
    for (int column = 1; column <= 3; ++column) {
        for (int row = 1; row <= 2; ++row) {
            const std::string text = grid.Cells(column, row);
            int whole = 0;
            if (TryStrToInt(text, whole) && whole > 0) continue;
            double value = 0;
            const bool number = TryStrToFloat(fix_decimal_separator(text), value);
            grid.SetCell(column, row, "100");
            if (number && value != 0)
                MessageBox(format_language_text(
                               msg("msg_InvalidScale", "Niepoprawna skala rysunku: \"%s\"; przyjęto 100."_cp), {text}),
                           MB_OK | MB_ICONWARNING);
        }
    }
}

namespace {

// The current title of the title block joins its list when it is new.
void remember_title() {
    auto* list = dynamic_cast<TComboBox*>(title_box(0));
    if (!list) return;
    const std::string title = list->Text();
    if (!title.empty() && list->Items().IndexOf(title) < 0) list->Items().Add(title);
}

// How far a pipe may lie from the terrain, under it or over it, before the
// drawing warns that its level is likely a slip (a depth typed as a pipe
// level, a level of another datum): 20 m, deeper than any trench is dug.
constexpr double pipe_far_from_terrain = 20.0;

// A node whose pipe level lies farther than that from the level its depth
// is measured from (`depth_reference`), either side, where both are known
// (whatever the profile keeps typed, a depth typed beside the level
// included); named by its profile and node, with that depth.
void pipe_depth_warnings() {
    const model_state& m = model();
    const double empty = m.empty_value;
    for (std::size_t p = 0; p < m.profiles.size(); ++p) {
        const auto& nodes = m.profiles[p].nodes;
        for (std::size_t j = 0; j < nodes.size(); ++j) {
            const wezel& n = nodes[j];
            const value_pair reference = depth_reference(static_cast<uint16_t>(p), static_cast<int>(j));
            double farthest = 0;
            for (const auto side : {&value_pair::s1, &value_pair::s2}) {
                if (reference.*side == empty || n.dno.*side == empty) continue;
                const double depth = reference.*side - n.dno.*side;
                if (std::fabs(depth) > std::fabs(farthest)) farthest = depth;
            }
            if (std::fabs(farthest) <= pipe_far_from_terrain) continue;
            error_spec e;
            e.kind = 'g';
            e.title = msg("msg_PipeFarFromTerrainError", "rura daleko od terenu");
            e.message = format_language_text(
                msg("msg_PipeFarFromTerrainErrorDesc",
                    "Profil: %s, węzeł: %s: zagłębienie %s m; rura leży dalej niż %s m od terenu"_cp),
                {m.profiles[p].nazwa, n.wez, format_fixed(2, farthest), format_fixed(0, pipe_far_from_terrain)});
            e.first = static_cast<uint16_t>(p);
            e.second = static_cast<uint16_t>(j);
            e.color = clYellow;
            error_add(e);
        }
    }
}

void drawing_warnings() {
    model_state& m = model();
    // "h": what the profile sheet cut short (a terrain piece's hatching, the
    // ruler); the sheet removes its own kinds again when it starts. "b": a
    // sump whose bottom lies above a pipe of its node. "y": a text style
    // whose layer the layer table does not hold. "g": a pipe far from the
    // terrain.
    for (char kind : {'l', 's', 'd', '2', 'r', 'h', 'b', 'y', 'g'}) error_del(kind);
    for (std::size_t p = 0; p < m.profiles.size(); ++p) {
        if (m.profiles[p].nodes.size() != 1) continue;
        error_spec e;
        e.kind = '2';
        e.title = msg("msg_NoValueError", "brak wartości"_cp);
        e.message = msg("msg_NoValueErrorDesc", "brak wartości w drugim węźle"_cp);
        e.first = static_cast<uint16_t>(p);
        e.second = 0;
        e.color = clRed;
        error_add(e);
    }
    for (std::size_t p = 0; p < m.profiles.size(); ++p) {
        const auto& nodes = m.profiles[p].nodes;
        for (std::size_t j = 0; j < nodes.size(); ++j) {
            const wezel& n = nodes[j];
            if (n.rad == 0 || std::fabs(n.dlug) < 2 * std::fabs(n.rad)) continue;
            error_spec e;
            e.kind = 'r';
            e.title = msg("msg_RadiusTooSmallError", "zbyt mały promień gięcia"_cp);
            e.message = msg("msg_RadiusTooSmallErrorDesc",
                            "wartość promienia gięcia musi być większa od połowy długości odcinka"_cp);
            e.first = static_cast<uint16_t>(p);
            e.second = static_cast<uint16_t>(j);
            e.color = clYellow;
            error_add(e);
        }
    }
    // A text style's texts go to layer "0" when the layer it names is not in
    // the layer table: said here, naming the style and the layer.
    const TStringGrid& fonts = *topcje->sag_Fonts;
    for (int row = 1; row < fonts.RowCount(); ++row) {
        const std::string& layer = fonts.Cells(5, row);
        if (layer.empty() || valid_warstwa(layer) == layer) continue;
        error_spec e;
        e.kind = 'y';
        e.title = msg("msg_TextStyleLayerMissing", "brak warstwy stylu tekstu"_cp);
        e.message = format_language_text(
            msg("msg_TextStyleLayerMissingDesc",
                "Styl tekstu \"%s\" podaje warstwę \"%s\", której nie ma w tabeli warstw; jego teksty idą na warstwę \"0\"."_cp),
            {fonts.Cells(0, row), layer});
        e.color = clYellow;
        error_add(e);
    }
}

// A sump whose bottom lies above a pipe that enters or leaves it, named by
// its profile and node: a body of fixed height hung from the terrain, or a
// fixed bottom ordinate, that does not reach down to the pipe.
void sump_bottom_warnings() {
    const model_state& m = model();
    for (const sump_above_pipe& s : sumps_above_pipes()) {
        const odcinek& p = m.profiles[s.profile];
        error_spec e;
        e.kind = 'b';
        e.title = msg("msg_SumpAbovePipeError", "dno studzienki nad rurą"_cp);
        e.message = format_language_text(msg("msg_SumpAbovePipeErrorDesc",
                                             "Profil: %s, węzeł: %s: dno studzienki %s leży powyżej rury %s"_cp),
                                         {p.nazwa, p.nodes[static_cast<std::size_t>(s.node)].wez,
                                          format_fixed(2, s.bottom), format_fixed(2, s.invert)});
        e.first = s.profile;
        e.second = static_cast<uint16_t>(s.node);
        e.color = clYellow;
        error_add(e);
    }
}

// The centre of each bend's arc, (0, 0) where the segment is straight.
void bend_centres(odcinek& p) {
    for (std::size_t j = 0; j < p.nodes.size(); ++j) {
        wezel& n = p.nodes[j];
        plan_point centre;
        if (j + 1 < p.nodes.size() && run_bends(n)) {
            const plan_point a{n.odl, n.dno.s2};
            const plan_point b{n.odl + n.dlug, p.nodes[j + 1].dno.s1};
            circle_center(a, b, n.rad, centre);
        }
        n.drawn->arc_center_x = centre.x;
        n.drawn->arc_center_y = centre.y;
    }
}

// The crossings of a profile are checked (each conflict once among the
// warnings) and get the clearances the sheet shows. The records themselves
// already follow the nodes (every edit that moves nodes, and the open,
// anchor them): the drawing changes nothing a save writes of them.
void check_crossings(uint16_t profile) {
    crossing_warnings(profile, crossing_ordinate_mode());
    przelicz_kolizje(profile);
}

// Band rows shown because the project holds their data.
void automatic_band_rows() {
    settings_state& s = settings();
    if (s.profile_table_rows.empty()) return;
    const std::size_t count = model().profiles.size();
    auto mark = [&s](const std::string& key) {
        const uint8_t row = TitleNr(key, "");
        if (row != 255 && row < s.profile_table_rows.size()) s.profile_table_rows[row].forced = true;
    };
    auto scan = [&](const std::string& key, auto holds) {
        for (std::size_t p = 0; p < count; ++p)
            if (holds(static_cast<uint16_t>(p))) {
                mark(key);
                return;
            }
    };
    auto data = [](const char* what) { return [what](uint16_t p) { return Form1->czy_sa_dane(p, what); }; };
    if (topcje->cb_AutoProjGroundLevel->Checked()) scan("teren_proj", data("teren_proj"));
    if (topcje->cb_AutoTerrainDesc->Checked())
        scan("teren_opis", [](uint16_t p) { return !model().profiles[p].terrain_descriptions.empty(); });
    if (topcje->cb_AutoLine->Checked()) {
        scan("linia", data("linia"));
        scan("linia2", data("linia2"));
    }
    if (topcje->cb_AutoAngle->Checked()) scan("kat", data("kat"));
    scan("skala", data("skala"));
}

// The width of the profile sheet's title column, the gap between profiles
// and the step from one profile to the next.
void title_column() {
    drawing_state& d = drawing();
    settings_state& s = settings();
    if (s.title_column_width != 0) {
        d.title_column_width = s.title_column_width / 10.0;
    } else {
        TFont font;
        // An empty or unreadable cell of the font table keeps the font's
        // size and the full width.
        font.SetSize(StrToIntDef(topcje->sag_Fonts->Cells(1, 1), font.Size()));
        std::string factor = topcje->sag_Fonts->Cells(4, 1);
        if (const auto at = factor.find('%'); at != std::string::npos) factor.erase(at, 1);
        d.title_font_factor = StrToIntDef(factor, 100) / 100.0;
        double w = 0;
        for (const dane_pod_profil& row : s.profile_table_rows) {
            if (!(row.shown || row.forced) || row.key == "hekto") continue;
            w = std::max(w, text_width(font, row.title) * d.title_font_factor);
        }
        d.title_column_width = std::min(12.0, std::max(4.0, 0.0125 * w));
    }
    // The gap the settings give, at most 100 mm; the setting itself stays
    // as the user gave it.
    d.profile_gap = std::min<uint8_t>(100, s.profile_gap);
    // Every profile's title column stands before it (the profile sheet).
    d.column_step = static_cast<uint16_t>(d.profile_gap + Round(d.title_column_width * 10));
}

// The profile scale grows by the fit step until the profile sheet fits the
// printer's page width. The scale found is this drawing's: the caller puts
// the settings' own scale back when the drawing is made.
void fit_to_page() {
    drawing().fitted_scale.clear();
    if (!topcje->cb_Fit2Page->Checked() || chosen_sheet() != sheet_kind::profile) return;
    if (services().printer().Printers().empty()) return;
    const model_state& m = model();
    const drawing_state& d = drawing();
    auto included = [](const odcinek& p) { return p.rysuj && !p.nodes.empty(); };
    const auto n = std::count_if(m.profiles.begin(), m.profiles.end(), included);
    double page_width = 0, page_height = 0;
    Form1->wymiary_strony(page_width, page_height);
    const double f = d.title_column_width * 10 + 5 + static_cast<double>(n - 1) * d.column_step;
    if (f / page_width >= 1) return;
    // A step that is not a positive whole number counts as 50.
    int step = 0;
    if (!TryStrToInt(topcje->e_skala_krot->Text(), step) || step <= 0) step = 50;
    const double uf = unit_factor_of(topcje->cb_jedn->ItemIndex());
    TStringAlignGrid& grid = *topcje->sag_DrawingProperties;
    for (int s = step; s <= 5000; s += step) {
        grid.SetCell(1, 1, IntToStr(s));
        oblicz_dlugosci("dlugosci_ze_skala");
        double w = 0;
        for (const odcinek& p : m.profiles)
            if (included(p)) w += p.drawn_width * uf / 100;
        const odcinek& last = m.profiles.back();
        if (included(last)) {
            const std::size_t k = last.nodes.size() - 1;
            if (jest_obiekt2(last.nodes[k].obiekt, "budynkopodobne")) {
                const double v =
                    StrToFloatDef(fix_decimal_separator(wyciag_var(2, static_cast<uint16_t>(m.profiles.size() - 1),
                                                                   static_cast<int>(k), false, 1)),
                                  0);
                if (v == -1.5 || v > 0) w += std::fabs(v) * last.nodes[k].draw_factor * uf / 100;
            }
        }
        if ((f + w) / page_width <= 1) {
            drawing().fitted_scale = grid.Cells(1, 1);
            return;
        }
    }
    grid.SetCell(1, 1, "500");
    drawing().fitted_scale = grid.Cells(1, 1);
    oblicz_dlugosci("dlugosci_ze_skala");
}

}  // namespace

void TForm1::draw_make(const std::string& mode, job_feedback* feedback, bool to_file) {
    model_state& m = model();
    drawing_state& d = drawing();
    // The drawing is a job the user may stop: the window hears only the
    // progress bar's "Przerwij" and Esc until it ends, unless the caller
    // watches the job itself.
    std::optional<window_job> own_job;
    job_feedback& job = feedback ? *feedback : own_job.emplace(b_DrawingCancel);
    // The progress bar goes however the drawing ends, a failure included.
    const at_scope_end hide_progress([this] { show_drawing_progress(false); });
    try {
        // The scale cells hold positive whole numbers.
        check_drawing_scales();
        // The mode ("in", "print", "out") the writer and the sheets read.
        d.drawing_mode = mode;
        // Until its profile sheet is drawn, the project's ring counts are not
        // this drawing's.
        d.sheet_materials_left = false;
        // The title of the title block joins its list.
        remember_title();
        // Until the recalculation below is over the preview loads nothing.
        d.recalculation_done = false;
        // The progress shows, unless the preview has a window of its own (it
        // draws again after every edit). Empty nodes stay: a row the user
        // inserted and has not filled yet is drawn as the table shows it,
        // as the separate preview always did; a look changes no node.
        if (!separate_preview_showing()) show_drawing_progress(true);
        // The project sumps computed afresh; the drawing's warnings renewed:
        // profiles of one node, bend radii too small for their segments.
        zeruj_studzienki();
        drawing_warnings();
        // The flows, then every profile of two nodes or more: its values, the
        // sumps of its nodes, its bend centres, its crossings checked.
        przelicz_przeplywy();
        {
            // The indexes of the loop go before the sheet is drawn.
            node_name_index names;
            // A named sump's inlets are found by name through one index of the
            // project's nodes, made again after a recalculation that named nodes.
            sump_node_index inlets;
            const auto unnamed = [&m](std::size_t i) {
                return std::count_if(m.profiles[i].nodes.begin(), m.profiles[i].nodes.end(),
                                     [](const wezel& w) { return w.wez.empty(); });
            };
            for (std::size_t i = 0; i < m.profiles.size(); ++i) {
                if (m.profiles[i].nodes.size() < 2) continue;
                const auto p = static_cast<uint16_t>(i);
                const auto unnamed_before = unnamed(i);
                przelicz(p, !separate_preview_showing(), 255, names);
                if (unnamed(i) != unnamed_before) inlets = sump_node_index{};
                for (std::size_t j = 0; j < m.profiles[i].nodes.size(); ++j)
                    if (m.profiles[i].nodes[j].obiekt == "sump")
                        odswiez_studzienke(p, static_cast<int>(j), -1, false, &inlets);
                bend_centres(m.profiles[i]);
                check_crossings(p);
                job.check();
            }
        }
        sump_bottom_warnings();
        pipe_depth_warnings();
        // The open estimates' resource summaries, for the "rms_" variables.
        if (!cost_data().estimates.empty()) koszt_zestawienie_rms();
        if (!m.warnings.empty()) show_hint(msg("msg_WarningsFound", "Istnieją ostrzeżenia. Sprawdź je."_cp));
        d.recalculation_done = true;
        // The profiles' lengths and drawn widths, the statistics.
        oblicz_dlugosci("all");
        pro_stat();
        // The table rows shown because the project holds their data, the
        // title column's width and the gaps, the scale fitted to the page.
        automatic_band_rows();
        title_column();
        // The scale fitted to the page is the drawing's own: the scale the
        // settings (and the project's file) hold comes back once the sheet is
        // drawn, so that a look at the drawing changes nothing a save writes.
        TStringAlignGrid& scales = *topcje->sag_DrawingProperties;
        const std::string own_scale = scales.Cells(1, 1);
        const at_scope_end own_scale_back([&scales, &own_scale] {
            if (scales.Cells(1, 1) != own_scale) scales.SetCell(1, 1, own_scale);
        });
        fit_to_page();
        // The file, where it can be written and no other program holds it;
        // without a file only the sheet is drawn.
        std::string path;
        if (to_file) {
            path = drawing_target(mode);
            drawing_path = path;
        }
        if (!to_file || file_in_use_check(path, true)) {
            // The sump sheet makes its sump's profile current: the tab, the
            // table and the panel then show the profile edits go to, also when
            // the drawing stops on an error.
            try {
                selection_lists::make_drawing(path, &job);
            } catch (...) {
                show_current_profile_tab(*this);
                throw;
            }
            show_current_profile_tab(*this);
        }
    } catch (const job_cancelled&) {
        show_hint(msg("msg_DrawingCancelled", "Rysowanie przerwano; poprzedni plik rysunku pozostał bez zmian."_cp));
        throw;
    } catch (const drawing_too_large& e) {
        show_drawing_progress(false);
        MessageBox(format_language_text(msg("msg_DrawingTooLarge",
                                            "Rysunek arkusza „%s” przekroczył %d MB i został przerwany.%s"_cp
                                            "Poprzedni plik rysunku pozostał bez zmian."_cp),
                                        {sheet_name(), static_cast<int64_t>(e.budget >> 20), "\r"}),
                   MB_OK | MB_ICONERROR);
        throw EAbort();
    }
    // The preview reads the new file before it shows it.
    drawing_loaded = false;
    if (!to_file) return;
    // The handles were given while the file was written. The drawing unit
    // is remembered for the next start.
    const std::string user_file = folders().config_folder + "halvoren.ini";
    write_user_setting(user_file, [&user_file] {
        ini_write(user_file, "rysunek", "jednostka_last", IntToStr(topcje->cb_jedn->ItemIndex()));
    });
}

void TForm1::a_DrawMakeExecute(TObject*) { draw_make("in"); }

void TForm1::SpeedButton9Click(TObject*) {
    a_DrawMakeExecute(a_DrawMake);
    traport->ShowModal();
}

void TForm1::SpeedButton10Click(TObject*) {
    draw_make("out");
    const std::string path = ExpandFileName(drawing_file());
    const open_result opened = services().open_file(path);
    if (opened == open_result::opened) return;
    if (opened == open_result::missing) {
        MessageBox(format_language_text(msg("msg_FileMissing", "Pliku nie znaleziono: %s%s"), {"\r", path}),
                   MB_OK | MB_ICONWARNING);
        return;
    }
    // No program opens drawing files: the file's path is named and the
    // configuration folder shown, so that the user may open the file with a
    // program of their choice.
    const int answer = Application()->MessageBox(
        format_language_text(
            msg("msg_DXFApplicationMissingError",
                "Brak skojarzenia aplikacji z plikiem DXF. %sWybierz aplikację obsługującą pliki DXF."_cp),
            {"\r"}) +
            "\r\r" + path,
        program_title, MB_OKCANCEL | MB_ICONWARNING);
    if (answer == IDOK) services().shell_open(folders().config_folder);
}

void TForm1::connect_drawing_handlers() {
    a_DrawMake->OnExecute = [this](TObject* s) { a_DrawMakeExecute(s); };
    a_Statistic->OnExecute = [this](TObject* s) { SpeedButton9Click(s); };
    a_DrawOpenCad->OnExecute = [this](TObject* s) { SpeedButton10Click(s); };
}
