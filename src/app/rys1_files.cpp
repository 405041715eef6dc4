// The main window's project commands: new, open, save, save as, the
// autosave timer, the save-changes question, the recent-files menus, the
// project data through the dialog and the clipboard, help and settings.
#include <algorithm>
#include <memory>

#include "costing/estimate_edit.h"
#include "costing/estimate_file.h"
#include "files/language.h"
#include "files/project_data.h"
#include "files/project_format.h"
#include "files/project_reader.h"
#include "files/autosaves.h"
#include "files/project_writer.h"
#include "files/settings.h"
#include "files/settings_groups.h"
#include "files/title_block.h"
#include "files/utils.h"
#include "forms/dane.h"
#include "forms/kosztorys.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "forms/skojarzone.h"
#include "forms/typoszereg.h"
#include "model/messages.h"
#include "model/objects.h"
#include "model/pipe_series.h"
#include "model/profiles.h"
#include "model/project_edit.h"
#include "model/recalculation.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/sumps.h"
#include "model/utils.h"
#include "platform/bulk_memory.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/sysutils.h"

namespace {

constexpr uint16_t all = 65535;

// "Uszkodzony plik: " CR path, then why.
void refuse_file(const std::string& path, const std::string& reason) {
    MessageBox(damaged_file_message(path, reason), MB_OK);
}

// Node cells that did not convert, once per open, in the words of the
// conversion's own box (which the language file does not carry).
void report_faults(const cell_faults& faults) {
    if (faults.count == 0) return;
    MessageBox(wrong_format_message(faults.first) +
                   format_language_text(msg("msg_WrongDataInFile",
                                            "%sTakich wartości w pliku: %d; odczytano je jako 0."_cp),
                                        {"\r", static_cast<int64_t>(faults.count)}),
               MB_OK | MB_ICONWARNING);
}

// "Pliku nie znaleziono: " with the breaks given and the path; the entry's
// key is emptied first.
void forget_recent(const std::string& section, int n, const std::string& breaks, const std::string& path) {
    write_user_setting(user_settings_file(), [&] {
        std::string unused;
        ini_string(user_settings_file(), section, "plik" + IntToStr(n), "", 'w', unused);
    });
    MessageBox(format_language_text(msg("msg_FileMissing", "Pliku nie znaleziono: %s%s"), {breaks, path}), MB_OK);
}

// What a damaged file declares and does not hold, and that the project
// opened without the file's name.
void report_missing(const std::string& path, const std::vector<std::string>& missing) {
    std::string list;
    for (const std::string& m : missing) list += (list.empty() ? "" : "; ") + m;
    MessageBox(damaged_file_message(
                   path,
                   format_language_text(msg("msg_FileIncomplete",
                                            "Brakuje w nim: %s.%sProjekt otwarto bez nazwy pliku i oznaczono jako "_cp
                                            "zmieniony, aby zapis nie zastąpił uszkodzonego pliku."_cp),
                                        {list, "\r"})),
               MB_OK | MB_ICONWARNING);
}

// Puts a legacy text's nodes into the current profile.
void take_legacy_nodes(project_content& content) {
    model_state& m = model();
    odcinek& p = m.profiles.at(m.current_profile);
    p.nodes = std::move(content.profiles.front().nodes);
    view().odswiez_dane(m.current_profile, false);
}

// The title-block template a language ships, or the one the user chose
// as that language's default; empty when there is none.
std::string default_title_block_of(const std::string& language) {
    const std::string chosen = ini_string(user_settings_file(), "inne", "default_infotable_" + language, "");
    if (!chosen.empty()) return chosen;
    const std::string name = IniFile(language_file_of(language)).ReadString("topcje", "default_infotable", "");
    return name.empty() ? std::string() : path_join(path_join(folders().config_folder, "templates"), name);
}

// A project saved in another language whose title block is still that
// language's template (its captions in that language) is offered the
// template of the language in use; its data stay, the boxes' variables
// giving them. The replacement is part of the open, and the project is
// then marked modified.
void offer_title_block_of_language() {
    const std::string own = topcje->l_DefaultInfotableChoose->Hint();
    if (own.empty() || !FileExists(own) || title_block_as_in(own)) return;
    for (const std::string& language : language_names()) {
        if (language == settings().language) continue;
        const std::string other = default_title_block_of(language);
        if (other.empty() || SameText(other, own) || !title_block_as_in(other)) continue;
        if (MessageBox(format_language_text(msg("msg_OpenedTitleBlockOfLanguage",
                                                "Metryka projektu jest szablonem innego języka (%s).%sZastąpić "_cp
                                                "ją szablonem języka programu (%s)? Dane projektu pozostają."_cp),
                                            {ExtractFileName(other), "\r", ExtractFileName(own)}),
                       MB_YESNO | MB_ICONQUESTION) != IDYES ||
            !title_block_readable(own))
            return;
        czysc_tabele();
        otworz_tabele(own);
        project_edit::mark_unsaved();
        return;
    }
}

}  // namespace

void TForm1::connect_file_handlers() {
    a_ProjectNew->OnExecute = [this](TObject* s) { sb_nowy_projektClick(s); };
    a_ProjectOpen->OnExecute = [this](TObject* s) { PJSB_otworzClick(s); };
    a_ProjectSave->OnExecute = [this](TObject* s) { a_ProjectSaveExecute(s); };
    mi_SaveAs->OnClick = [this](TObject* s) { mi_SaveAsClick(s); };
    mi_Export->OnClick = [this](TObject* s) { mi_ExportClick(s); };
    mi_Import->OnClick = [this](TObject* s) { mi_ImportClick(s); };
    t_Save->OnTimer = [this](TObject* s) { t_SaveTimer(s); };
    a_ProjectData->OnExecute = [this](TObject* s) { a_ProjectDataExecute(s); };
    a_CopyData->OnExecute = [this](TObject* s) { a_CopyDataExecute(s); };
    a_PasteData->OnExecute = [this](TObject* s) { a_PasteDataExecute(s); };
    a_Help->OnExecute = [this](TObject* s) { SpeedButton6Click(s); };
    a_Configuration->OnExecute = [this](TObject* s) { SpeedButton8Click(s); };
    for (TPopupMenu* pm : {pm_rec, pm_rec_metryka, pm_rec_skojarzone})
        pm->OnPopup = [this](TObject* s) { PJLinkedMenuSpeedButton1Click(s); };
    for (int i = 0; i < 4; ++i) {
        pm_rec->Items()->Items(i)->OnClick = [this](TObject* s) { plik1Click(s); };
        pm_rec_metryka->Items()->Items(i)->OnClick = [this](TObject* s) { plim1Click(s); };
        pm_rec_skojarzone->Items()->Items(i)->OnClick = [this](TObject* s) { plis1Click(s); };
    }
    OnCloseQuery = [this](TObject* s, bool& can_close) { FormCloseQuery(s, can_close); };
}

// --- the question and the lifecycle ------------------------------------------------------

int TForm1::czy_zapis() {
    // What is typed in a cell not yet left is part of the work asked about.
    finish_cell_edit();
    const model_state& m = model();
    const bool holds_something = !profiles_empty(0, static_cast<int>(m.profiles.size()) - 1) || !project_data_empty() ||
                                 !m.project.sumps.empty() || !m.project.pipe_series.empty();
    int answer = IDNO;
    if (m.project_modified && holds_something)
        answer =
            MessageBox(msg("msg_FileSaveQuestion", "Czy zapisać bieżące dane?"_cp), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return answer;
    add_recent_file(m.project_path, "pliki", user_settings_file());
    if (answer == IDYES) {
        bool saved = false;
        try {
            saved = zapisz_projekt();
        } catch (const std::exception& e) {
            Application()->ShowException(e);
        }
        if (!saved) answer = IDCANCEL;
    }
    return answer;
}

bool TForm1::czy_zapis_ustawien() {
    if (!settings_unsaved()) return true;
    const std::string file = settings_file_in_use();
    const int answer = MessageBox(
        format_language_text(msg("msg_SettingsSaveQuestion",
                                 "Ustawienia zastosowane przyciskiem OK nie zostały zapisane i obowiązują tylko do "_cp
                                 "zamknięcia programu.%sZapisać je w pliku %s, by obowiązywały także po ponownym "_cp
                                 "uruchomieniu?"_cp),
                             {"\r", file}),
        MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return false;
    if (answer == IDYES) {
        try {
            zapisz_opcje(file, "opcje");
        } catch (const std::exception& e) {
            // Not written: the program stays, with the settings in force.
            Application()->ShowException(e);
            return false;
        }
    }
    return true;
}

// The project first, the person's work; then the settings.
void TForm1::FormCloseQuery(TObject*, bool& CanClose) {
    CanClose = czy_zapis() != IDCANCEL && czy_zapis_kosztorysow() && czy_zapis_ustawien();
}

void TForm1::sb_nowy_projektClick(TObject*) {
    // A new project reads the settings file again: settings OK applied are
    // kept first when the user wants them.
    if (czy_zapis() == IDCANCEL || !czy_zapis_kosztorysow() || !czy_zapis_ustawien()) return;
    // Settings applied with OK that the user chose not to save hold until
    // the program closes, as the question said: the new project starts from
    // them, not from the file.
    const std::string applied = settings_unsaved() ? settings_image() : std::string();
    // A project made afresh: no step, nothing to save.
    project_edit fresh(project_edit::kind::load);
    model_state& m = model();
    m.project_path.clear();
    // A new project is tied to no settings file of its own: the user's
    // settings are read for it (and "Zapisz" of the settings writes them).
    m.project.ConfigFile.clear();
    set_recovered_project("");
    // The work before, saved or thrown away, has no copy left to offer.
    drop_project_autosaves();
    withdraw_node_copy();
    set_project_caption();
    m.project.main_profile = -1;
    if (!m.profiles.empty()) m.profiles.front().nazwa.clear();
    kasowanie_profili(true);
    czysc_tabele();
    const std::string template_path = topcje->l_DefaultInfotableChoose->Hint();
    if (!template_path.empty() && title_block_readable(template_path)) otworz_tabele(template_path);
    {
        settings_state& s = settings();
        s.making_new_project = true;
        // A new project has its words in the language in use only.
        s.other_language_sections.clear();
        try {
            forget_calc_params_in_project();
            czytaj_opcje(user_settings_file(), "opcje");
            if (!applied.empty())
                with_scratch_file("halvoren-settings", [&applied](const std::string& scratch) {
                    write_file(scratch, applied);
                    czytaj_opcje(scratch, "opcje");
                });
            new_project_own_settings();
        } catch (...) {
            s.making_new_project = false;
            throw;
        }
        s.making_new_project = false;
    }
    // The profile starts as a new project's does, whatever the project
    // before it had: the slope and the lengths typed, the pipe level at
    // the pipe's bottom, flowing from its first node to its last, its own
    // level, scale and scheme start none. The side panel shows it.
    {
        odcinek& first = m.profiles.front();
        odcinek fresh;
        fresh.idp = first.idp;
        fresh.nazwa = first.nazwa;
        fresh.rysuj = true;
        fresh.networktype = 'i';
        fresh.crossing_source = 1;
        fresh.main_typosz_id = -1;
        fresh.stala = 2;
        fresh.pl2r_wart = true;
        first = std::move(fresh);
        przypisz_wartosci_z_odcinka_do_kontrolek();
    }
    report_refused_settings(user_settings_file());
    // The scheme's description patterns of a new project are the first of
    // their value lists.
    wypelnij_listy_opisow(true);
    settings_kept();
    view().redraw_preview();
    tKosztorys->koszt_nowy();
    view().profile_count_changed(m.profiles.size());
}

void TForm1::otworz(const std::string& path, bool insert) {
    const project_kind kind = project_kind_of(path, OD1->FilterIndex);
    if (insert && kind != project_kind::legacy) return;
    project_content content;
    std::unique_ptr<project_text> text;
    try {
        text = std::make_unique<project_text>(file_bytes(path));
        read_project(*text, kind, content);
    } catch (const EInOutError& e) {
        refuse_file(path, e.what());
        return;
    } catch (const project_file_error& e) {
        refuse_file(path, e.what());
        return;
    }
    if (insert) {
        take_legacy_nodes(content);
        report_faults(content.faults);
        return;
    }
    // The project's settings are read next: settings OK applied are kept
    // first when the user wants them.
    if (!czy_zapis_ustawien()) return;

    model_state& m = model();
    // A project read afresh, with all that follows from it (the first
    // recalculation): no step, nothing to save.
    project_edit read(project_edit::kind::load);
    // The copy waits mostly for the disk: it is made behind the open, of the
    // file as it stands now, whatever a save right after the open does.
    if (topcje->cb_AutoBackup->Checked()) backup_copy(path, "bak", 2, true);
    m.project_path = path;
    set_recovered_project("");
    // The work before, saved or thrown away, has no copy left to offer; an
    // autosave opened to be recovered stays until its work is saved.
    drop_project_autosaves(path);
    withdraw_node_copy();
    set_project_caption();
    kasowanie_profili(true);
    czysc_tabele();
    forget_calc_params_in_project();
    tKosztorys->koszt_nowy();

    // What the reads refuse is said after each file, naming it.
    settings().refused_reads.clear();
    const std::string config(text->value("format", "ConfigFile").value_or(""));
    if (!config.empty()) {
        czytaj_opcje(config, "opcje");
        resajz(settings().table_font_size);
    } else {
        czytaj_opcje(user_settings_file(), "opcje");
    }
    report_refused_settings(!config.empty() ? config : user_settings_file());
    read_file_settings(*text);
    // A number of the file that its field would refuse typed (a spacing of
    // the drains of 0 or less, a negative layer or length) gave way to the
    // field's default: the message names it, the file stays as it is until
    // the project is saved.
    report_refused_settings(path);
    // The scheme's description patterns are the file's (one it leaves
    // empty stays empty: the user cleared it), offered beside their lists.
    wypelnij_listy_opisow();
    // So are drawing scales the file gives that are no positive whole
    // number: they become what a drawing would make of them.
    check_drawing_scales();
    // The settings are the project's as it was opened: nothing applied by
    // hand is left unsaved.
    settings_kept();

    if (kind == project_kind::project) {
        m.profiles = std::move(content.profiles);
        m.project.sumps.assign(read, std::move(content.sumps));
        m.project.pipe_series = std::move(content.pipe_series);
        m.project.main_profile = content.main_profile;
        m.current_profile = 0;
        view().profile_count_changed(m.profiles.size());
        tPipeSystem->odswiez();
        odswiez_idx_w_odc(all, all);
        zgodnosc_wstecz();
        tabs_odswiez(0);
        view().redraw_preview();
        const auto& nodes = m.profiles.at(m.current_profile).nodes;
        const int node = current_node();
        a_ObjectEdit->SetEnabled(node < static_cast<int>(nodes.size()) &&
                                 jest_obiekt2(nodes[static_cast<std::size_t>(node)].obiekt, "all"));
    } else if (kind == project_kind::legacy) {
        take_legacy_nodes(content);
    }

    PageControl1Change(nullptr);
    {
        // The first recalculation makes every profile's prepared lines at
        // once, from large pages faulted in on several threads before it
        // starts: a point for each node and additional ordinate in each of
        // the four lines.
        std::size_t points = 0;
        for (const odcinek& p : m.profiles) points += p.nodes.size() + p.ordinates.size();
        const bulk_scope bulk(points * std::tuple_size_v<decltype(odcinek::terrain_lines)> * sizeof(teren), true);
        if (kier_spad()) przelicz(m.current_profile, true, 255);
        // The profiles not shown are current too: a document, the scheme or
        // a namesake reads their values in use without showing them first.
        przelicz_pozostale();
    }
    report_faults(content.faults);
    if (kind == project_kind::project) offer_title_block_of_language();
    if (!content.converted.empty()) {
        std::string list;
        for (const std::string& c : content.converted) list += (list.empty() ? "" : "; ") + c;
        MessageBox(format_language_text(msg("msg_FileConverted", "Plik %s odczytano z przeliczeniem: %s."_cp),
                                        {path, list}),
                   MB_OK | MB_ICONINFORMATION);
    }
    // A file that lacks what it declares stays as it is: the project has
    // no file name, so that a save asks for a new one.
    if (!content.missing.empty()) {
        m.project_path.clear();
        set_project_caption();
        project_edit::mark_unsaved();
        report_missing(path, content.missing);
    }
}

void TForm1::PJSB_otworzClick(TObject*) {
    if (czy_zapis() == IDCANCEL || !czy_zapis_kosztorysow()) return;
    OD1->Filter =
        lang_text("dialogs", "d_ProjectOpenFilter", "projekt halvoren (.hlv)|*.hlv|projekt halvoren 1.x (.txt)|*.txt");
    OD1->Title = lang_text("dialogs", "d_ProjectOpen", "Otwórz projekt"_cp);
    OD1->Options = ofHideReadOnly | ofFileMustExist | ofEnableSizing;
    OD1->InitialDir = project_dialog_folder();
    OD1->FileName.clear();
    if (!OD1->Execute()) return;
    ::dopisz_path(OD1->FileName, "path", true);
    otworz(OD1->FileName, false);
}

std::string TForm1::dopisz_path(const std::string& path, const std::string& key, bool write) {
    return ::dopisz_path(path, key, write);
}

// --- saving ------------------------------------------------------------------------------------

// What is typed in a cell not yet left is saved with the rest.
void TForm1::a_ProjectSaveExecute(TObject*) {
    finish_cell_edit();
    zapisz_projekt();
}

void TForm1::mi_SaveAsClick(TObject*) {
    finish_cell_edit();
    zapisz_projekt_jako();
}

// A copy only of work not saved: a saved project has none to offer.
void TForm1::t_SaveTimer(TObject*) {
    if (model().project_modified) autozapis();
}

// --- recent files -------------------------------------------------------------------------------

void TForm1::PJLinkedMenuSpeedButton1Click(TObject* Sender) {
    auto* menu = dynamic_cast<TPopupMenu*>(Sender);
    if (!menu) return;
    const std::string section = "pliki" + menu->Name().substr(std::min<std::size_t>(6, menu->Name().size()));
    const std::string ini = user_settings_file();
    for (int i = 0; i < menu->Items()->Count() && i < 4; ++i) {
        TMenuItem* item = menu->Items()->Items(i);
        const std::string path = ini_string(ini, section, "plik" + IntToStr(i + 1), "");
        const bool shown = !path.empty() && FileExists(path);
        item->SetVisible(shown);
        item->SetHint(path);
        // A document template is named by the title of its header.
        if (shown && menu == pm_rec_skojarzone) {
            head_info info;
            tskojarzone->info_plik(path, info);
            item->SetCaption(info.title);
        } else {
            item->SetCaption(path);
        }
    }
}

void TForm1::plik1Click(TObject* Sender) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item) return;
    const std::string path = item->Hint();
    const int answer = czy_zapis();
    if (!FileExists(path)) {
        item->SetVisible(false);
        forget_recent("pliki", item->Tag, "\n\r", path);
        return;
    }
    if (answer == IDCANCEL || !czy_zapis_kosztorysow()) return;
    ::dopisz_path(path, "path", true);
    add_recent_file(path, "pliki", user_settings_file());
    otworz(path, false);
}

void TForm1::plim1Click(TObject* Sender) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item) return;
    const std::string path = item->Hint();
    const int answer = czy_zapis_metryka();
    if (!FileExists(path)) {
        item->SetVisible(false);
        forget_recent("pliki_metryka", item->Tag, "\r", path);
        return;
    }
    if (answer == IDCANCEL || !title_block_readable(path)) return;
    czysc_tabele();
    otworz_tabele(path);
}

void TForm1::plis1Click(TObject* Sender) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item) return;
    const std::string path = item->Hint();
    tskojarzone->FormShow(nullptr);
    if (!FileExists(path)) {
        item->SetVisible(false);
        forget_recent("pliki_skojarzone", item->Tag, "\r", path);
        return;
    }
    tskojarzone->generuj(path);
}

// --- project data -------------------------------------------------------------------------------

void TForm1::a_ProjectDataExecute(TObject*) {
    // What the dialog changes is the command's edit: closed unchanged, it
    // changed nothing.
    project_edit edit;
    odswiez_dane_proj(model().project.dane, "all", false);
    tdane->ShowModal();
}

void TForm1::a_CopyDataExecute(TObject*) {
    services().set_clipboard_text("");
    services().set_clipboard_text(project_data_text(model().project.dane));
}

void TForm1::a_PasteDataExecute(TObject*) {
    const std::optional<std::string> text = services().clipboard_text();
    if (!text) {
        refuse_unrepresentable_text();
        return;
    }
    project_edit edit;
    model().project.dane = project_data_from_text(*text);
    odswiez_dane_proj(model().project.dane, "all", false);
}

// --- help and settings ----------------------------------------------------------------------------

void TForm1::SpeedButton6Click(TObject*) {
    // The user guide of the language in use, else the Polish one, in the
    // desktop's web browser.
    const std::string help_folder = folders().program_folder + "help/";
    const std::string own =
        ExpandFileName(!help_file.empty() ? help_file : help_folder + settings().language + ".html");
    const std::string polish = ExpandFileName(help_folder + "polski.html");
    const std::string guide = FileExists(own) || !FileExists(polish) ? own : polish;
    const open_result opened = FileExists(guide) ? services().open_file(guide) : open_result::missing;
    if (opened == open_result::opened) return;
    if (opened == open_result::missing)
        MessageBox(format_language_text(msg("msg_HelpFileMissing", "Nie zainstalowano pliku pomocy.%sBrak pliku: %s"),
                                        {"\r", guide}),
                   MB_OK | MB_ICONWARNING);
    else
        MessageBox(format_language_text(msg("msg_HelpNoBrowser",
                                            "Brak przeglądarki skojarzonej z plikami HTML.%s"_cp
                                            "Podręcznik można otworzyć w dowolnej przeglądarce: %s"_cp),
                                        {"\r", guide}),
                   MB_OK | MB_ICONWARNING);
}

// A settings file read in the dialog brings its estimate rates, which every
// open estimate's file holds: one edit of the estimates.
void TForm1::SpeedButton8Click(TObject*) {
    estimate_edit edit;
    topcje->ShowModal();
}
