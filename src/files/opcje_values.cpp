// The settings that the program keeps as values: copying them between the
// settings dialog's controls and the process-wide values, the slope sign,
// the unit of the user column, and the dialog's small handlers.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/paths.h"
#include "forms/rys1.h"
#include "model/messages.h"
#include "forms/opcje.h"
#include "files/settings.h"
#include "model/settings_state.h"
#include "files/utils.h"
#include "model/state.h"
#include "platform/files.h"
#include "platform/named_bytes.h"
#include "platform/sysutils.h"

namespace {

// Text that does not parse as a number, or parses to an infinite or NaN value, gives `fallback`,
// so an empty field takes the caller's default and not the value it held before.
double real_or(const TCustomEdit* e, double fallback) {
    double v = 0;
    return TryStrToFloat(e->Text(), v) && std::isfinite(v) ? v : fallback;
}

// Whole numbers are clamped, so with 0 to 255 the text "300" gives 255 and "-4" gives 0; the
// fallback is returned without clamping.
long long whole_or(const TCustomEdit* e, long long fallback, long long min, long long max) {
    int v = 0;
    if (!TryStrToInt(e->Text(), v)) return fallback;
    return std::clamp<long long>(v, min, max);
}

std::string g(double v) { return Format("%g", {v}); }

// The position of a kind in the per-kind arrays: titles, units, decimals and widths.
constexpr std::size_t kind_index(column_kind k) { return static_cast<std::size_t>(index_of(k)); }

// The unit of the kind shown in the slot that column_map gives for a kind.
std::string& unit_of(column_kind k) {
    model_state& m = model();
    // `column_order` holds a kind index per slot, plus 100 for rows coloured as automatic (see
    // `refill_column_table`), so `% 100` recovers the index; the result is a reference that
    // callers write through.
    const uint8_t slot = m.column_map[kind_index(k)];
    return m.column_units[static_cast<std::size_t>(m.column_order[slot] % 100)];
}

// The main window's tick and the visibility of its tab are set together, so they never disagree.
void show_sewage_treatment(bool on) {
    Form1->a_SewageTreatmentPlant->SetChecked(on);
    Form1->ts_SewageTreatment->SetTabVisible(on);
}

// The column table: the language's titles and the units in grey, the rows
// of the side panel's columns in the colour of automatic cells.
void refill_column_table() {
    model_state& m = model();
    TStringAlignGrid* t = topcje->sag_DataTable;
    // One header row, then one row per kind.
    t->SetRowCount(column_kind_count + 1);
    t->col_font(1).Color = clGray;
    t->col_font(3).Color = clGray;
    for (int r = 1; r <= column_kind_count; ++r) {
        // The row's kind comes through `column_order`; values of 100 or more paint the row in the
        // automatic-cell colour.
        const uint8_t slot = m.column_order[static_cast<std::size_t>(r - 1)];
        t->set_row_colour(r, slot >= 100 ? settings().auto_cell_color : clWhite);
        const auto k = static_cast<std::size_t>(slot % 100);
        const column_info& c = column_of(kind_from_index(static_cast<int>(k)));
        t->SetCell(0, r, IntToStr(r));
        t->SetCell(1, r, lang_text("Columns", c.language_key, m.column_titles[k]));
        t->SetCell(2, r, m.column_titles[k]);
        t->SetCell(3, r, m.column_units[k]);
        // `contr2var` reads this cell back as its length minus 2, so the round trip depends on the
        // text having that shape.
        t->SetCell(4, r, precision_text(m.column_kind_decimals[k]));
        t->SetCell(5, r, IntToStr(m.column_widths[k]));
    }
}

}  // namespace

// A ticked "drop up" box gives the sign -1, otherwise 1; the result is true only when the stored
// sign was different.
bool kier_spad() {
    const int8_t sign = topcje->cb_DropUp->Checked() ? -1 : 1;
    const bool changed = sign != model().slope_sign;
    model().slope_sign = sign;
    return changed;
}

// The user column's unit follows from the variables its formula uses. An empty formula gives "-",
// one matching group gives that group's unit, and two or more groups give "?". For example, a
// formula using only "@_td_przeplyw" takes the flow unit, while "@_td_przeplyw" with
// "@_td_dlugosc" gives "?", even when both units are equal.
void set_calc_column_unit() {
    // The reset comes first, so the unit left by an earlier formula never lingers.
    std::string& unit = unit_of(column_kind::user1);
    unit = "-";
    const std::string& formula = settings().calc_column_formula;
    if (formula.empty()) return;
    const struct {
        std::vector<const char*> texts;
        column_kind from;
        const char* fixed;
    } groups[] = {
        {{"@_td_rzedn", "@_td_linia"}, column_kind::ter, nullptr},
        {{"@_td_przeplyw"}, column_kind::flow, nullptr},
        {{"@_td_spadek"}, column_kind::spad, nullptr},
        {{"@_td_rura_grubosc_sciany", "@_td_srednica"}, column_kind::fi, nullptr},
        {{"@_td_zaglebienie", "@_td_odleglosc", "@_td_dlugosc", "@_td_szerokosc", "@_td_srednica_m"},
         column_kind::dlug,
         nullptr},
        {{"@_td_kat"}, column_kind::kat, nullptr},
        {{"@_td_rura_klasa", "@_td_rura_sdr", "@_td_rura_sn", "@_td_wspl"}, column_kind::wez, nullptr},
        {{"@_td_nasyp", "@_td_objetosc_wymiany"}, column_kind::user1, "m3"},
    };
    for (const auto& group : groups) {
        bool counts = false;
        for (const char* t : group.texts) counts = counts || formula.find(t) != std::string::npos;
        if (!counts) continue;
        // A group with a fixed text uses it in place of a column's unit; the last group names
        // `user1`, whose unit is the one being set here.
        const std::string u = group.fixed ? std::string(group.fixed) : unit_of(group.from);
        unit = unit == "-" ? u : std::string("?");
    }
}

// Each edit that cannot be read falls back to a constant default (0.4, 1.5, 0.3), not to the
// previous setting.
void drainage_edits_to_settings() {
    settings_state& s = settings();
    s.sand_layer_height = real_or(Form1->e_SandLayerHeight, 0.4);
    s.distance_between_pipes = real_or(Form1->e_DistanceBetweenPipes, 1.5);
    s.gravel_layer_height = real_or(Form1->e_GravelLayerHeight, 0.3);
}

// Copies the options dialog into the settings and the model. It returns true when a computed value
// must be redone, which happens only if the depth-to-bottom option or some column's decimals
// changed.
bool contr2var() {
    settings_state& s = settings();
    model_state& m = model();
    Ttopcje& d = *topcje;
    bool recalc = false;

    s.embankment_slope = real_or(d.e_Slope, 1.0);
    s.embankment_slope_on = d.cb_Slope->Checked();
    // The comparison has to run before the assignment below it; in the reverse order it would
    // never see a change.
    if (!d.cb_DepthAlways2BottomPipe->Checked() != s.depth_not_to_bottom) recalc = true;
    s.depth_not_to_bottom = !d.cb_DepthAlways2BottomPipe->Checked();
    s.embankment_width_addition = real_or(d.e_SlopeWidthAddition, 0);
    s.sidefill_height = real_or(d.e_obsypka, 0);
    s.bedding_height = real_or(d.e_podsypka, 0);
    s.sump_wall_thickness = real_or(d.e_SumpWallThickness, 0.05);
    drainage_edits_to_settings();
    s.sump_hollow = real_or(d.e_SumpHollow, 0);

    // Typed numbers are clamped to the field's type, so a gap of 300 is stored as 255, and text
    // that is not whole gives 15.
    s.profile_gap = static_cast<uint8_t>(whole_or(d.e_odstep, 15, 0, 255));
    s.drop_from = static_cast<uint16_t>(whole_or(d.e_AutoBackdrop, 500, 0, 65535));
    s.title_column_width = static_cast<uint8_t>(whole_or(d.e_TableTitleColumnWidth, 0, 0, 255));
    s.draw_axis_from = static_cast<uint16_t>(whole_or(d.e_DrawAxisFrom, 0, 0, 65535));
    // A negative length is stored as 0, which `var2contr` shows as an empty field.
    s.trim_length = std::max(real_or(d.e_TrimSections, 0.0), 0.0);
    {
        // The clearance a crossing keeps by default: a number of 0 or more
        // typed with either separator; anything else keeps the one before.
        double v = 0;
        if (TryStrToFloat(fix_decimal_separator(Trim(d.e_CrossingClearance->Text())), v) && std::isfinite(v) && v >= 0)
            s.crossing_clearance = v;
    }
    s.aod_distance_from = real_or(d.e_AODDistanceFrom, 6.0);
    // An `ItemIndex` of -1 (nothing chosen) is stored as 0.
    s.aod_dependency = static_cast<uint8_t>(std::max(0, d.cb_AODDependency->ItemIndex()));
    m.display_decimals = static_cast<uint8_t>(std::max(0, d.cb_dokl->ItemIndex()));
    s.symbol_size = static_cast<uint8_t>(std::clamp(d.se_SymbolSize->Value(), 0, 255));
    // For example, a size of 50 gives 50 * 0.2 / 100 = 0.1.
    s.symbol_size_factor = s.symbol_size * 0.2 / 100;
    s.table_font_size = static_cast<uint8_t>(std::clamp(d.se_wys->Value(), 0, 255));

    // Minutes become milliseconds (5 gives 300000), and 0 or less turns the timer off.
    const int minutes = d.se_AutoSave->Value();
    Form1->t_Save->SetInterval(minutes * 60000);
    Form1->t_Save->SetEnabled(minutes > 0);

    // The label's hint carries the project's settings file; `var2contr` leaves it empty when there
    // is none.
    m.project.ConfigFile = d.l_FileSettings->Hint();
    s.flow_unit_factor = flow_factor(d.cb_FlowUnitV->ItemIndex(), d.cb_FlowUnitT->ItemIndex());
    s.calc_column_formula = d.e_CalcColumnFormula->Text();
    // The option changed in the dialog shows or hides the open project's
    // page too; left as it was, the project keeps its own.
    if (d.cb_ShowSewageTreatTab->Checked() != d.treatment_option_when_shown) {
        show_sewage_treatment(d.cb_ShowSewageTreatTab->Checked());
        d.treatment_option_when_shown = d.cb_ShowSewageTreatTab->Checked();
    }
    // The main window's style: the windows it launches take it.
    Form1->SetFormStyle(d.cb_StayOnTop->Checked() ? TFormStyle::fsStayOnTop : TFormStyle::fsNormal);
    // The dialog edits `data_lists_edit`, which `var2contr` copied from `data_lists`; only
    // confirming adopts it.
    s.data_lists = s.data_lists_edit;

    // The list is rebuilt from the grid's first column in lower case, and row 0, the header, is
    // skipped.
    s.crossing_media.clear();
    for (int r = 1; r < d.sag_CrossingsFonts->RowCount(); ++r)
        s.crossing_media.push_back(AnsiLowerCase(d.sag_CrossingsFonts->Cells(0, r)));

    TStringGrid* t = d.sag_DataTable;
    // Only a table of 27 rows is read back; any other row count leaves titles, units, decimals and
    // widths unchanged.
    if (t->RowCount() == 27) {
        for (int r = 1; r <= column_kind_count; ++r) {
            // Row r is mapped to its kind in the same way as in `refill_column_table`, dropping
            // the automatic mark.
            const auto k = static_cast<std::size_t>(m.column_order[static_cast<std::size_t>(r - 1)] % 100);
            m.column_titles[k] = t->Cells(2, r);
            m.column_units[k] = t->Cells(3, r);
            // "0.000" gives 3 decimals, "0" none, "0.05" two.
            const int decimals = std::max(0, static_cast<int>(t->Cells(4, r).size()) - 2);
            // Only a change in decimals asks for recalculation; titles, units and widths do not.
            if (decimals != m.column_kind_decimals[k]) {
                m.column_kind_decimals[k] = static_cast<uint8_t>(decimals);
                recalc = true;
            }
            // A width that is not a whole number of 0 or more keeps the
            // column's width; the confirmation goes on.
            int width = 0;
            if (TryStrToInt(t->Cells(5, r), width) && width >= 0) m.column_widths[k] = width;
        }
    }
    set_calc_column_unit();
    s.preview_background = d.p_BackgroundColor->Color();
    Form1->Zoombox->SetColor(s.preview_background);
    return recalc;
}

// Copies settings into controls. An empty `mode` does everything, "opcje" fills the options
// dialog, and "drenaz" fills the main window's drainage edits. The unit boxes, the settings-file
// label, the hints, the colour and the folders are refreshed for every mode.
void var2contr(const std::string& mode) {
    settings_state& s = settings();
    model_state& m = model();
    Ttopcje& d = *topcje;
    if (mode.empty() || mode == "opcje") {
        d.se_wys->SetValue(s.table_font_size);
        d.e_CalcColumnFormula->SetText(s.calc_column_formula);
        // The box is the option (a new project's page); the page shows as
        // the project has it.
        show_sewage_treatment(Form1->a_SewageTreatmentPlant->Checked());
        // The box shows the main window's style in force: a tick the dialog
        // was cancelled with is not offered again.
        d.cb_StayOnTop->SetChecked(Form1->FormStyle() == TFormStyle::fsStayOnTop);
        d.e_Slope->SetText(g(s.embankment_slope));
        d.e_SlopeWidthAddition->SetText(g(s.embankment_width_addition));
        d.e_obsypka->SetText(g(s.sidefill_height));
        d.e_podsypka->SetText(g(s.bedding_height));
        d.e_SumpWallThickness->SetText(g(s.sump_wall_thickness));
        d.e_SumpHollow->SetText(g(s.sump_hollow));
        // No trim length (0) shows as an empty field: segments are not shortened.
        d.e_TrimSections->SetText(s.trim_length > 0 ? g(s.trim_length) : std::string());
        d.e_CrossingClearance->SetText(g(s.crossing_clearance));
        d.e_AODDistanceFrom->SetText(g(s.aod_distance_from));
        d.e_odstep->SetText(IntToStr(s.profile_gap));
        d.e_AutoBackdrop->SetText(IntToStr(s.drop_from));
        d.e_TableTitleColumnWidth->SetText(IntToStr(s.title_column_width));
        d.e_DrawAxisFrom->SetText(IntToStr(s.draw_axis_from));
        d.cb_Slope->SetChecked(s.embankment_slope_on);
        d.cb_DepthAlways2BottomPipe->SetChecked(!s.depth_not_to_bottom);
        d.cb_dokl->SetItemIndex(m.display_decimals);
        d.se_SymbolSize->SetValue(s.symbol_size);
        // Runs the box's click handler with the box as sender, so whatever that handler derives
        // from the tick matches it.
        fire(d.cb_CalculateInvertsAccordToMainSection, d.cb_CalculateInvertsAccordToMainSection->OnClick,
             d.cb_CalculateInvertsAccordToMainSection);
        d.cb_AODDependency->SetItemIndex(s.aod_dependency);
        // The memo shows the chosen list, or list 0 when none is chosen, with each
        // `item_separator` turned into a line break.
        const int list = std::max(0, d.cb_listy->ItemIndex());
        d.mm->SetText(replace_all(std::string(1, item_separator), "\r\n",
                                  s.data_lists[static_cast<std::size_t>(list)]));
        // The working copy is restarted from the stored lists, so edits from a dialog that was
        // cancelled do not reappear.
        s.data_lists_edit = s.data_lists;
        refill_column_table();
    }

    // The user column's unit is recomputed before the unit boxes are set from the column units.
    set_calc_column_unit();
    const std::string slope_unit = m.column_units[kind_index(column_kind::spad)];
    const int gi = d.cb_GradientMode->Items().IndexOf(slope_unit);
    // A slope unit that is not in the list selects item 2.
    d.cb_GradientMode->SetItemIndex(gi >= 0 ? gi : 2);
    const std::string flow_unit = m.column_units[kind_index(column_kind::flow)];
    // A flow unit such as "m3/s" splits into "m3" and "s"; without a slash the whole text is the
    // volume and the time is empty, and a part that is not found selects item 0.
    const std::size_t slash = flow_unit.find('/');
    const std::string volume = flow_unit.substr(0, slash);
    const std::string time = slash == std::string::npos ? std::string() : flow_unit.substr(slash + 1);
    d.cb_FlowUnitV->SetItemIndex(std::max(0, d.cb_FlowUnitV->Items().IndexOf(volume)));
    d.cb_FlowUnitT->SetItemIndex(std::max(0, d.cb_FlowUnitT->Items().IndexOf(time)));

    if (mode.empty() || mode == "drenaz") {
        Form1->e_SandLayerHeight->SetText(g(s.sand_layer_height));
        Form1->e_DistanceBetweenPipes->SetText(g(s.distance_between_pipes));
        Form1->e_GravelLayerHeight->SetText(g(s.gravel_layer_height));
    }

    const std::string pattern = lang_text("topcje", "l_FileSettings", "Plik konfiguracyjny dla projektu: %s");
    const std::string user_file = path_join(folders().config_folder, "halvoren.ini");
    // With a project settings file, the label shows its shortened path and Save targets that file;
    // otherwise the label names the default, its hint is emptied, and Save targets "halvoren.ini"
    // in the config folder.
    if (!m.project.ConfigFile.empty()) {
        const std::string short_form = shorten_path_for_display(m.project.ConfigFile, d.l_FileSettings);
        d.l_FileSettings->SetCaption(format_language_text(pattern, {short_form}));
        d.b_Save->SetHint(m.project.ConfigFile);
    } else {
        d.l_FileSettings->SetCaption(format_language_text(pattern,
                                                          {lang_text("MostUsedValues", "muv_Default", "Domyślny"_cp)}));
        d.l_FileSettings->SetHint("");
        d.b_Save->SetHint(user_file);
    }
    // Clearing is offered only while the label's hint names a file.
    d.sb_ClearSettingsFile->SetEnabled(!d.l_FileSettings->Hint().empty());
    // OK keeps the settings for this run only; "Zapisz" writes them.
    d.b_OK->SetHint(msg("msg_SettingsOkHint",
                        "Stosuje ustawienia do zamknięcia programu. By obowiązywały także po ponownym uruchomieniu, "_cp
                        "użyj przycisku \"Zapisz\"."_cp));

    d.p_BackgroundColor->SetColor(s.preview_background);
    const program_folders& f = folders();
    d.l_DocsDirValue->SetCaption(f.documents_folder);
    d.l_DocsDirValue->SetHint(f.documents_folder);
    d.l_ConfigDirValue->SetCaption(f.config_folder);
    d.l_ConfigDirValue->SetHint(f.config_folder);
}

void connect_field_handlers() {
    Ttopcje& d = *topcje;
    for (TWinControl* c : std::initializer_list<TWinControl*>{
             d.cb_jedn, d.e_skala_krot, d.cb_Distance, d.e_obsypka, d.e_podsypka, d.e_SumpWallThickness, d.e_SumpHollow,
             d.e_SlopeWidthAddition, d.e_Slope, d.e_TrimSections, d.e_AutoDiameter, d.Edit1, d.e_szer,
             d.e_AutoAdd2Diameter, d.e_AutoTrenchSlope, d.e_AODDistanceFrom, d.e_CrossingClearance})
        c->OnKeyPress = decimal_key_filter;
    // These edits take only whole numbers, matching the `whole_or` reads in `contr2var`.
    for (TWinControl* c : {d.e_DrawAxisFrom, d.e_AutoBackdrop, d.e_TableTitleColumnWidth, d.e_odstep})
        c->OnKeyPress = integer_key_filter;
    // The scales' rows take whole numbers; the titles and numbers any text.
    d.sag_DrawingProperties->OnKeyPress = [&d](TObject* s, char& key) {
        // Only rows 1 and 2 are filtered, and characters below 32, such as Backspace, pass through
        // unchanged.
        const int row = d.sag_DrawingProperties->Row();
        // Esc still reaches the cell's editor.
        if ((row == 1 || row == 2) && static_cast<unsigned char>(key) >= 32) integer_key_filter(s, key);
    };
    // A fitted profile sheet chooses its own horizontal scale.
    d.sag_DrawingProperties->OnSelectCell = [&d](TObject*, int col, int row, bool& can_select) {
        // Cell (1, 1) cannot be selected while fitting to the page is ticked.
        if (col == 1 && row == 1 && d.cb_Fit2Page->Checked()) can_select = false;
    };
    for (TEdit* e : {d.e_AutoDiameter, d.Edit1, d.e_szer, d.e_AutoAdd2Diameter, d.e_AutoTrenchSlope})
        e->OnExit = [e](TObject*) {
            if (e->Text().empty()) e->SetText("0");
        };
    // Ctrl+Shift+Up and Down move the caret's line up or down the list.
    d.mm->OnKeyDown = [&d](TObject*, Word& key, TShiftState shift) {
        if (shift != (ssCtrl | ssShift) || (key != VK_UP && key != VK_DOWN)) return;
        TMemo& m = *d.mm;
        const std::string text = m.Text();
        const std::size_t caret = static_cast<std::size_t>(std::max(0, m.SelStart()));
        int line = 0;
        std::size_t line_start = 0;
        for (std::size_t p = text.find("\r\n"); p != std::string::npos && p < caret; p = text.find("\r\n", p + 2)) {
            ++line;
            line_start = p + 2;
        }
        const int other = key == VK_DOWN ? line + 1 : line - 1;
        // The key is consumed even at the first or last line, so the memo never moves the caret
        // itself for this key combination.
        key = 0;
        if (other < 0 || other >= m.Lines().Count()) return;
        const std::size_t column = caret - line_start;
        m.Lines().Exchange(line, other);
        const std::string moved = m.Text();
        std::size_t start = 0;
        // Finds the start of the moved line. In the example, moving down gives "a\r\nd\r\nbc", the
        // line starts at 6, and the caret goes to 6 + 1 = 7, again between b and c.
        for (int i = 0; i < other; ++i) start = moved.find("\r\n", start) + 2;
        const std::size_t length = m.Lines()[other].size();
        // The caret keeps its column, cut to the length of the moved line.
        m.SetSelStart(static_cast<int>(start + std::min(column, length)));
        m.SetSelLength(0);
    };
}
