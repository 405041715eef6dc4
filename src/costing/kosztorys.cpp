// The estimate window's estimates as a whole: closing them all, the
// recalculation with its total, and the file commands "Zapisz", "Zapisz
// jako", "Zapisz wsz." and "Otwórz".
#include "forms/kosztorys.h"

#include "costing/catalogue.h"
#include "costing/estimate_calc.h"
#include "costing/estimate_file.h"
#include "files/project_format.h"
#include "files/project_reader.h"
#include "files/project_writer.h"
#include "files/settings.h"
#include "files/settings_groups.h"
#include "files/utils.h"
#include "forms/rys1.h"
#include "forms/skojarzone.h"
#include "model/cost_state.h"
#include "model/messages.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/sysutils.h"

namespace {

kosztorys* current() {
    kosztorysy& c = cost_data();
    return c.current_estimate < c.estimates.size() ? &c.estimates[c.current_estimate] : nullptr;
}

// The folder the estimate dialogs start in.
std::string estimate_folder() {
    return dopisz_path(folders().documents_folder + "calculations/", "path_calc", false);
}

// The save dialog for estimate `index`, its name proposed from a template
// line; a confirmed name becomes the estimate's file name with ".kst".
void ask_file_name(int index, const std::string& line, const std::string& mode) {
    TSaveDialog* dialog = Form1->SD1;
    dialog->Filter = lang_text("dialogs", "d_CalcSaveFilter", "kosztorys halvoren (.kst)|*.kst");
    dialog->Title = lang_text("dialogs", "d_CalcSave", "Zapisz kosztorys");
    const std::string proposed = tskojarzone->wypelnij_linie(line, mode, index, 0, 0, 0);
    dialog->FileName = clean_file_name(polish_to_ascii(replace_all(" ", "_", proposed)));
    dialog->InitialDir = estimate_folder();
    dialog->Options = ofHideReadOnly | ofEnableSizing;
    if (!dialog->Execute()) return;
    if (FileExists(dialog->FileName)) dopisz_path(dialog->FileName, "path_calc", true);
    cost_data().estimates[static_cast<std::size_t>(index)].file_name = ChangeFileExt(dialog->FileName, ".kst");
}

// Writes estimate `index` to its file; a failure is shown. True when written.
bool write_estimate(TtKosztorys& window, int index) {
    const std::string path = cost_data().estimates[static_cast<std::size_t>(index)].file_name;
    try {
        window.Koszt_zapisz(index, path);
        return true;
    } catch (const std::exception& e) {
        Application()->ShowException(e);
        return false;
    }
}

std::string file_caption(const std::string& file_name) {
    return Format("___%s___ - %s", {program_title, ExtractFileName(file_name)});
}

}  // namespace

void TtKosztorys::connect_handlers() {
    a_CalcOpen->OnExecute = [this](TObject* s) { a_CalcOpenExecute(s); };
    a_CalcSave->OnExecute = [this](TObject* s) { a_CalcSaveExecute(s); };
    a_CalcSaveAs->OnExecute = [this](TObject* s) { a_CalcSaveAsExecute(s); };
    a_CalcSaveAll->OnExecute = [this](TObject* s) { a_CalcSaveAllExecute(s); };
}

// --- all estimates ------------------------------------------------------------------------

void TtKosztorys::koszt_nowy() {
    kosztorysy& c = cost_data();
    c.estimates.clear();
    c.current_estimate = 0;
    tabs_odswiez(0);
    tv_koszt->Items().Clear();
    tv_kosztChange(tv_koszt, nullptr);
    SetCaption(Format("___%s___", {program_title}));
    czytaj_opcje(user_settings_file(), "koszt");
}

void TtKosztorys::przelicz(editor_overlay* overlay) {
    koszt_przelicz(overlay);
    const kosztorysy& c = cost_data();
    if (c.estimates.empty()) {
        l_SumAll->SetCaption("");
        return;
    }
    if (TTreeNode* node = tv_koszt->Selected()) tv_kosztChange(tv_koszt, node);
    l_SumAll->SetCaption(Format("Wartość netto z narz.: %m, brutto: %m"_cp,
                                {static_cast<double>(c.grand_total.netto) / 100, static_cast<double>(c.grand_total.brutto) / 100}));
}

// The window's tabs and tree.
void TtKosztorys::tabs_odswiez(uint16_t) {}
void TtKosztorys::utworz_drzewo() {}
void TtKosztorys::odswiez_drzewo() {}
void TtKosztorys::tv_kosztChange(TObject*, TTreeNode*) {}

// --- files ---------------------------------------------------------------------------------

void TtKosztorys::Koszt_zapisz(int index, const std::string& path) {
    kosztorys& k = cost_data().estimates.at(static_cast<std::size_t>(index));
    write_file(path, estimate_file_text(k));
    k.modified = false;
}

bool TtKosztorys::Koszt_otworz(const std::string& path) {
    if (!FileExists(path)) {
        MessageBox("Pliku nie znaleziono:\r" + path, MB_OK);
        return false;
    }
    kosztorys fresh;
    std::string calc;
    try {
        const project_text text(read_file(path));
        read_estimate(text, fresh);
        calc = text.section_text("calc");
    } catch (const EInOutError& e) {
        MessageBox(damaged_file_message(path, e.what()), MB_OK);
        return false;
    } catch (const estimate_file_error& e) {
        MessageBox(damaged_file_message(path, e.what()), MB_OK);
        return false;
    }
    with_scratch_file("halvoren-kst", [&calc](const std::string& scratch) {
        write_file(scratch, calc);
        czytaj_opcje(scratch, "koszt");
    });
    kosztorysy& c = cost_data();
    fresh.params = c.params;
    fresh.JobRate = c.JobRate;
    fresh.file_name = path;
    fresh.modified = false;
    fresh.sign = 1;
    c.estimates.push_back(std::move(fresh));
    c.current_estimate = static_cast<uint16_t>(c.estimates.size() - 1);
    return true;
}

bool TtKosztorys::save_current_estimate() {
    const kosztorysy& c = cost_data();
    if (!current()) return false;
    const int index = c.current_estimate;
    if (current()->file_name.empty()) ask_file_name(index, "@_k_investment_place-@_k_investor", "htm");
    const bool written = !current()->file_name.empty() && write_estimate(*this, index);
    SetCaption(file_caption(current()->file_name));
    tabs_odswiez(static_cast<uint16_t>(index));
    return written;
}

void TtKosztorys::a_CalcSaveExecute(TObject*) { save_current_estimate(); }

void TtKosztorys::a_CalcSaveAsExecute(TObject*) {
    kosztorys* k = current();
    if (!k) return;
    const std::string kept = k->file_name;
    k->file_name.clear();
    save_current_estimate();
    if (k->file_name.empty()) {
        k->file_name = kept;
        SetCaption(file_caption(kept));
    }
}

void TtKosztorys::a_CalcSaveAllExecute(TObject*) {
    kosztorysy& c = cost_data();
    const int count = static_cast<int>(c.estimates.size());
    for (int i = 0; i < count; ++i) {
        if (c.estimates[static_cast<std::size_t>(i)].file_name.empty())
            ask_file_name(i, "@_inwestycja_miejscowosc-@_inwestor", "txt");
        const std::string& name = c.estimates[static_cast<std::size_t>(i)].file_name;
        if (!name.empty()) write_estimate(*this, i);
        SetCaption(Format("___%s___ - [%d/%d] %s", {program_title, i + 1, count, ExtractFileName(name)}));
    }
    if (const kosztorys* k = current()) SetCaption(file_caption(k->file_name));
}

void TtKosztorys::a_CalcOpenExecute(TObject*) {
    TOpenDialog* dialog = Form1->OD1;
    dialog->Filter = lang_text("dialogs", "d_CalcOpenFilter", "kosztorys halvoren (.kst)|*.kst");
    dialog->Title = lang_text("dialogs", "d_CalcOpen", "Otwórz kosztorys"_cp);
    dialog->Options = ofHideReadOnly | ofAllowMultiSelect | ofEnableSizing;
    dialog->FileName.clear();
    dialog->InitialDir = estimate_folder();
    if (!dialog->Execute()) return;
    if (FileExists(dialog->FileName)) dopisz_path(dialog->FileName, "path_calc", true);
    std::vector<std::string> files = dialog->Files;
    if (files.empty()) files.push_back(dialog->FileName);
    const int count = static_cast<int>(files.size());
    for (int i = 0; i < count; ++i) {
        const std::string& file = files[static_cast<std::size_t>(i)];
        SetCaption(Format("___%s___ - [%d/%d] %s", {program_title, i + 1, count, ExtractFileName(file)}));
        Koszt_otworz(file);
    }
    tabs_odswiez(cost_data().current_estimate);
    przelicz();
    utworz_drzewo();
    SetCaption(Format("___%s___", {program_title}));
}

void TtKosztorys::a_CatalogSaveExecute(TObject*) { koszt_katalog_zapisz(); }

// --- the questions -----------------------------------------------------------------------------

int czy_zapis_kosztorys() {
    const kosztorys* k = current();
    if (!k || !k->modified || k->elements.empty()) return IDNO;
    int answer = MessageBox(msg("msg_FileSaveQuestion", "Czy zapisać bieżące dane?"_cp), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDYES && !tKosztorys->save_current_estimate()) answer = IDCANCEL;
    return answer;
}

bool czy_zapis_kosztorysow() {
    kosztorysy& c = cost_data();
    const uint16_t shown = c.current_estimate;
    bool go_on = true;
    for (std::size_t i = 0; i < c.estimates.size() && go_on; ++i) {
        const kosztorys& k = c.estimates[i];
        if (!k.modified || k.elements.empty()) continue;
        c.current_estimate = static_cast<uint16_t>(i);
        tKosztorys->tabs_odswiez(c.current_estimate);
        go_on = czy_zapis_kosztorys() != IDCANCEL;
    }
    c.current_estimate = shown;
    tKosztorys->tabs_odswiez(shown);
    return go_on;
}
