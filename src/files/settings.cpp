#include "files/settings.h"

#include "model/cost_state.h"
#include "files/settings_groups.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/state.h"
#include "model/settings_state.h"
#include "model/messages.h"
#include "platform/cp1250.h"
#include "platform/forms.h"
#include "platform/ini.h"

namespace {

void write_settings(IniFile& ini, unsigned mode) {
    const bool params_in_project = cost_data().SaveCalcParamsInHLV;
    if (mode == mode_opcje_koszt) write_cost_options(ini);
    if (mode == mode_opcje || (mode == mode_koszt && !params_in_project) || (mode == mode_plik && params_in_project))
        write_cost_params(ini);
    if (mode == mode_plik || mode == mode_opcje) {
        write_shared_head(ini);
        // The options keep whether a new project shows the treatment page,
        // not whether the open project shows it.
        if (mode == mode_opcje)
            ini.WriteString("inne", "oczyszczalnia", topcje->cb_ShowSewageTreatTab->Checked() ? "1" : "0");
        write_layers(ini);
        write_line_defs(ini);
        write_shared_tail(ini);
    }
    if (mode == mode_opcje) write_program_options(ini);
    if (mode == mode_opcje || mode == mode_close || mode == mode_plik) write_band_rows(ini);
    if (mode == mode_plik) {
        write_other_language_sections(ini);
        write_save_calc_params_flag(ini);
        write_project_block(ini);
    }
}

}  // namespace

void zapisz_opcje(const std::string& path, const std::string& mode_text) {
    const unsigned mode = settings_mode_of(mode_text);
    if (mode == 0 || mode == mode_lang) return;
    IniFile ini(path);
    write_settings(ini, mode);
    ini.UpdateFile();
    if (mode == mode_opcje) settings_kept();
}

void zapisz_opcje(IniFile& ini, const std::string& mode_text) {
    const unsigned mode = settings_mode_of(mode_text);
    if (mode == 0 || mode == mode_lang || mode == mode_opcje) return;
    write_settings(ini, mode);
}

void write_estimate_settings(IniFile& ini, const std::vector<koszt_material>& labour,
                             const std::vector<koszt_material>& materials,
                             const std::vector<koszt_material>& equipment) {
    if (cost_data().SaveCalcParamsInHLV) return;
    write_cost_param_keys(ini);
    write_cost_resources(ini, labour, materials, equipment);
}

std::string settings_file_in_use() {
    const std::string& own = model().project.ConfigFile;
    return own.empty() ? user_settings_file() : own;
}

std::string settings_image() {
    // Written into no file: the text alone is wanted.
    IniFile scratch("");
    write_settings(scratch, mode_opcje);
    std::string text = scratch.Text();
    scratch.DiscardChanges();
    return text;
}

void settings_kept() {
    settings_state& s = settings();
    s.kept_settings_image = settings_image();
    s.settings_applied_unsaved = false;
}

void settings_applied() {
    settings_state& s = settings();
    s.settings_applied_unsaved = s.settings_applied_unsaved || settings_image() != s.kept_settings_image;
}

bool settings_unsaved() { return settings().settings_applied_unsaved; }

void report_refused_settings(const std::string& path) {
    std::vector<std::string>& refused = settings().refused_reads;
    if (refused.empty()) return;
    std::string list;
    for (const std::string& r : refused) list += "\n" + r;
    refused.clear();
    MessageBox(format_language_text(msg("msg_FileNumbersRefused",
                                        "Plik %s podaje liczby, których program nie przyjmuje:%s"_cp),
                                    {path, list}),
               MB_OK | MB_ICONWARNING);
}

void forget_calc_params_in_project() { cost_data().SaveCalcParamsInHLV = false; }

void czytaj_opcje(const std::string& path, const std::string& mode_text) {
    const unsigned mode = settings_mode_of(mode_text);
    if (mode != mode_opcje && mode != mode_plik && mode != mode_koszt && mode != mode_lang) return;
    IniFile ini(path);
    if (!cost_data().SaveCalcParamsInHLV && mode != mode_koszt) read_save_calc_params_flag(ini);
    const bool params_in_project = cost_data().SaveCalcParamsInHLV;
    if (mode == mode_opcje) read_cost_options(ini);
    if (mode == mode_opcje || (mode == mode_koszt && !params_in_project) || (mode == mode_plik && params_in_project))
        read_cost_params(ini);
    if (mode == mode_opcje || mode == mode_plik) {
        read_next_typosz_id(ini);
        // An options file gives the option whether a new project shows the
        // treatment page; the open project keeps its own (a project file
        // gives it), unless the project is being made.
        const bool project_shows_plant = Form1->a_SewageTreatmentPlant->Checked();
        read_keys(ini, calc_switch_keys());
        if (mode == mode_opcje) {
            topcje->cb_ShowSewageTreatTab->SetChecked(Form1->a_SewageTreatmentPlant->Checked());
            topcje->treatment_option_when_shown = topcje->cb_ShowSewageTreatTab->Checked();
            if (!settings().making_new_project) Form1->a_SewageTreatmentPlant->SetChecked(project_shows_plant);
        }
        read_shared_scalars(ini, mode);
        read_layers(ini);
        read_line_defs(ini, mode);
        read_font_texts(ini);
        // A project brings the font and the side of the band's texts it
        // was drawn with (not the fonts' folder, which is the machine's).
        if (mode == mode_plik) read_drawing_font_options(ini);
        read_bwezel(ini);
    }
    // A language applied to a running program changes texts, not settings:
    // it reads only what depends on the language (the sections with the
    // language's suffix, the sheet titles and what the language file gives
    // when they are missing); the shared settings stay as the open project
    // brought them.
    if (mode == mode_opcje || mode == mode_plik || mode == mode_lang) read_band_rows(ini, mode);
    if (mode == mode_opcje) {
        read_infotable_and_pattern(ini);
    } else if (mode == mode_lang) {
        read_default_infotable(ini);
    }
    if (mode == mode_opcje || mode == mode_lang) {
        read_check_rules(ini);
        read_data_lists(ini);
        read_drawing_titles(ini);
        if (mode == mode_opcje) read_columns(ini);
        else read_column_titles(ini);
        read_crossing_colors(ini);
    }
    if (mode == mode_plik) {
        // The project's sheet titles, and its words in the other languages
        // kept for its next save.
        read_project_drawing_titles(ini);
        read_other_language_sections(ini);
    }
    if (mode == mode_opcje) read_program_options(ini);
    if (mode == mode_plik) read_project_block(ini);
    var2contr();
}
