// The estimate window's estimates as a whole: closing them all, the
// recalculation with its total, and the file commands "Zapisz", "Zapisz
// jako", "Zapisz wsz." and "Otwórz".
#include "forms/kosztorys.h"
#include "forms/kosztorys_poz.h"

#include <algorithm>

#include "costing/catalogue.h"
#include "costing/costing_state.h"
#include "costing/estimate_edit.h"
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
#include "model/utils.h"
#include "model/warnings.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/sysutils.h"
#include "platform/window_place.h"

namespace {

kosztorys* current() {
    kosztorysy& c = cost_data();
    return c.current_estimate < c.estimates.size() ? &c.estimates[c.current_estimate] : nullptr;
}

// The folder the estimate dialogs start in.
std::string estimate_folder() { return dopisz_path(folders().documents_folder + "calculations/", "path_calc", false); }

// The save dialog for estimate `index`, its name proposed from the place
// and the investor the two variables give, joined by "-" where both are
// given; a confirmed name becomes the estimate's file name with ".kst".
void ask_file_name(int index, const char* place, const char* investor, const std::string& mode) {
    // The main form's save dialog is set up afresh on each call (filter, title, proposed name,
    // folder and extension) before it is shown.
    TSaveDialog* dialog = Form1->SD1;
    dialog->Filter = lang_text("dialogs", "d_CalcSaveFilter", "kosztorys halvoren (.kst)|*.kst");
    dialog->Title = lang_text("dialogs", "d_CalcSave", "Zapisz kosztorys");
    const std::string proposed = joined_present({tskojarzone->wypelnij_linie(place, mode, index, 0, 0, 0),
                                                 tskojarzone->wypelnij_linie(investor, mode, index, 0, 0, 0)},
                                                "-");
    // Spaces in the proposed name become underscores before the Polish letters are turned to ASCII
    // and the name is cleaned, so "Nowy Sącz" comes out as something like "Nowy_Sacz".
    dialog->FileName = clean_file_name(polish_to_ascii(replace_all(" ", "_", proposed)));
    dialog->InitialDir = estimate_folder();
    dialog->DefaultExt = "kst";
    // An existing file is replaced only when the user says so: the dialog
    // asks for the name chosen, and the program for a name that the
    // extension made another.
    dialog->Options = ofOverwritePrompt | ofHideReadOnly | ofEnableSizing;
    // A cancelled dialog leaves the estimate's file_name untouched; callers tell a cancel from a
    // choice only by testing that name afterwards.
    if (!dialog->Execute()) return;
    // With true, dopisz_path records the chosen path under "path_calc", the same key
    // estimate_folder reads back with false.
    if (FileExists(dialog->FileName)) dopisz_path(dialog->FileName, "path_calc", true);
    // Whatever extension was typed is replaced, so "plan.txt" becomes "plan.kst"; that changed
    // name is why the program must ask about an existing file itself below.
    const std::string file = ChangeFileExt(dialog->FileName, ".kst");
    // A file another tab holds is not written over: each save would
    // replace the other's work.
    if (const int holder = tKosztorys->estimate_of_file(file); holder >= 0 && holder != index) {
        MessageBox(
            format_language_text(msg("msg_CalcFileHeldByTab",
                                     "Plik %s jest otwarty na zakładce \"%s\".%sKosztorys nie został zapisany."_cp),
                                 {file, tKosztorys->tab_caption(static_cast<std::size_t>(holder)), "\r"}),
            MB_OK | MB_ICONWARNING);
        return;
    }
    if (file != dialog->FileName && FileExists(file) &&
        MessageBox(format_language_text(msg("msg_FileOverwriteQuestion", "Plik %s już istnieje.%sZastąpić go?"_cp),
                                        {file, "\r"}),
                   MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The name is stored only here; each earlier return keeps the estimate's previous file_name,
    // which may be empty.
    cost_data().estimates[static_cast<std::size_t>(index)].file_name = file;
}

// Writes estimate `index` to its file; a failure is shown. True when written.
bool write_estimate(TtKosztorys& window, int index) {
    // The path is copied out before Koszt_zapisz runs, so the written file is the name the
    // estimate held when the save began.
    const std::string path = cost_data().estimates[static_cast<std::size_t>(index)].file_name;
    try {
        // Koszt_zapisz clears the modified flag only after write_file returns, so a write that
        // throws leaves the estimate marked as modified.
        window.Koszt_zapisz(index, path);
        return true;
    } catch (const std::exception& e) {
        Application()->ShowException(e);
        return false;
    }
}

// Each open estimate whose labour is priced at nothing (a single rate of
// 0, a catalogue without the rate) says so in the warnings list; the
// entry leads to the estimate's tab and its first such position.
void note_unpriced_labour(const TtKosztorys& window) {
    // Every 'z' warning is removed first, so each call rebuilds the list: an estimate that is now
    // priced drops out, and a repeated call adds nothing twice.
    error_del('z');
    const kosztorysy& c = cost_data();
    for (std::size_t i = 0; i < c.estimates.size(); ++i) {
        const unpriced_labour found = labour_at_zero(c.estimates[i]);
        if (found.positions == 0) continue;
        error_spec warning;
        warning.kind = 'z';
        warning.title = msg("msg_CalcZeroLabourTitle", "robocizna 0,00 zł"_cp);
        warning.message =
            format_language_text(msg("msg_CalcZeroLabour", "%s: robocizna wyceniona na 0,00 zł w pozycjach: %d"_cp),
                                 {window.tab_caption(i), found.positions});
        // first holds the tab index and second the item index, clamped to 65535 so it fits the
        // uint16_t field.
        warning.first = static_cast<uint16_t>(i);
        warning.second = static_cast<uint16_t>(std::min(found.first_item, 65535));
        warning.color = clYellow;
        error_add(warning);
    }
}

}  // namespace

// The result reads "name — window — program", or just "window — program" when the name is empty.
std::string TtKosztorys::named_caption(const std::string& name) const {
    // The window's own word, as its menu gives it in the language in use.
    std::string window = mi_Calc->Caption();
    // Menu captions carry '&' before their accelerator letter, so "&Kosztorys" becomes "Kosztorys"
    // in the title.
    std::erase(window, '&');
    const std::string dash = " — "_cp;
    return (name.empty() ? std::string() : name + dash) + window + dash + program_title;
}

std::string TtKosztorys::file_caption(const std::string& file_name) const {
    return named_caption(ExtractFileName(file_name));
}

std::string TtKosztorys::estimate_caption(std::size_t index) const {
    // at() throws std::out_of_range for an index past the list; a modified estimate gets "*" after
    // its name.
    const kosztorys& k = cost_data().estimates.at(index);
    return named_caption(estimate_name(index) + (k.modified ? "*" : ""));
}

void TtKosztorys::show_caption() {
    const kosztorysy& c = cost_data();
    // With no current estimate, for example after every estimate has been closed, the title is the
    // window's bare one.
    SetCaption(c.current_estimate < c.estimates.size() ? estimate_caption(c.current_estimate) : named_caption(""));
}

// Each action and menu item gets a lambda that calls the member handler through a pointer to
// member. Several menu items reuse action handlers: mi_ElemDelete, for instance, runs
// a_ElemDeleteExecute.
void TtKosztorys::connect_handlers() {
    using A = void (TtKosztorys::*)(TObject*);
    auto bind = [this](TAction* a, A handler) { a->OnExecute = [this, handler](TObject* s) { (this->*handler)(s); }; };
    bind(a_CalcOpen, &TtKosztorys::a_CalcOpenExecute);
    bind(a_CalcSave, &TtKosztorys::a_CalcSaveExecute);
    bind(a_CalcSaveAs, &TtKosztorys::a_CalcSaveAsExecute);
    bind(a_CalcSaveAll, &TtKosztorys::a_CalcSaveAllExecute);
    bind(a_CalcNew, &TtKosztorys::a_CalcNewExecute);
    bind(a_CalcClose, &TtKosztorys::a_CalcCloseExecute);
    bind(a_CalcMake, &TtKosztorys::a_CalcMakeExecute);
    bind(a_CalcMakeDifferential, &TtKosztorys::a_CalcMakeDifferentialExecute);
    bind(a_CalcPreview, &TtKosztorys::a_CalcPreviewExecute);
    bind(a_CalcPrintAll, &TtKosztorys::a_CalcPrintAllExecute);
    bind(a_NegativeValueCalc, &TtKosztorys::a_NegativeValueCalcExecute);
    bind(a_CalcZero, &TtKosztorys::a_CalcZeroExecute);
    bind(a_CalcRecalc, &TtKosztorys::a_CalcRecalcExecute);
    bind(a_SearchCalc, &TtKosztorys::a_SearchCalcExecute);
    bind(a_CalcProp, &TtKosztorys::a_CalcPropExecute);
    bind(a_CalcOptions, &TtKosztorys::a_CalcOptionsExecute);
    bind(a_ItemAdd, &TtKosztorys::a_ItemAddExecute);
    bind(a_ItemDuplicate, &TtKosztorys::a_ItemDuplicateExecute);
    bind(a_ItemEdit, &TtKosztorys::a_ItemEditExecute);
    bind(a_ElemAdd, &TtKosztorys::a_ElemAddExecute);
    bind(a_ElemDelete, &TtKosztorys::a_ElemDeleteExecute);
    bind(a_ItemDelete, &TtKosztorys::a_ItemDeleteExecute);
    bind(a_ItemCopy, &TtKosztorys::a_ItemCopyExecute);
    bind(a_ItemPaste, &TtKosztorys::a_ItemPasteExecute);
    bind(a_ItemCut, &TtKosztorys::a_ItemCutExecute);
    bind(a_CatalogSave, &TtKosztorys::a_CatalogSaveExecute);
    bind(a_CatalogLoad, &TtKosztorys::a_CatalogLoadExecute);
    bind(a_CatalogSaveAs, &TtKosztorys::a_CatalogSaveAsExecute);
    bind(a_CatalogNew, &TtKosztorys::a_CatalogNewExecute);
    bind(a_CatalogClose, &TtKosztorys::a_CatalogCloseExecute);
    bind(a_CatalogAdd, &TtKosztorys::a_CatalogAddExecute);
    bind(a_CalcUndo, &TtKosztorys::a_CalcUndoExecute);
    bind(a_CalcRedo, &TtKosztorys::a_CalcRedoExecute);
    auto click = [this](TMenuItem* m, A handler) { m->OnClick = [this, handler](TObject* s) { (this->*handler)(s); }; };
    click(mi_Calc, &TtKosztorys::mi_CalcMeasureItem);
    click(mi_CalcElement, &TtKosztorys::mi_CalcElementClick);
    click(mi_ElemDelete, &TtKosztorys::a_ElemDeleteExecute);
    click(mi_CalcElEdit, &TtKosztorys::mi_CalcElEditClick);
    click(mi_CalcItem, &TtKosztorys::mi_CalcItemClick);
    click(mi_CalcItInsertFromCat, &TtKosztorys::mi_CalcItInsertFromCatClick);
    click(mi_tvElemAdd, &TtKosztorys::a_ElemAddExecute);
    click(mi_tvItemDelete, &TtKosztorys::a_ItemDeleteExecute);
    click(mi_tvItemPaste, &TtKosztorys::a_ItemPasteExecute);
    click(mi_ItemsCollapseAll, &TtKosztorys::mi_ItemsCollapseAllClick);
    click(mi_ItemsExpandAll, &TtKosztorys::mi_ItemsExpandAllClick);
    click(mi_CalcItemInsert, &TtKosztorys::lb_knrsDblClick);
    click(mi_ShowAliases, &TtKosztorys::mi_ShowAliasesClick);
    pm_tvCalcPopup->OnPopup = [this](TObject* s) { pm_tvCalcPopupPopup(s); };
    // Opening pm_Calc moves the focus to the library list before the menu shows.
    pm_Calc->OnPopup = [this](TObject*) { lb_knrs->SetFocus(); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnCloseQuery = [this](TObject* s, bool& can_close) { FormCloseQuery(s, can_close); };
    // With KeyPreview, the form's OnKeyDown sees keys before the focused control does, which
    // FormKeyDown needs to catch Alt+F4.
    KeyPreview = true;
    OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { FormKeyDown(s, k, sh); };
    OnResize = [this](TObject* s) { FormResize(s); };
    tv_koszt->OnChange = [this](TObject* s, TTreeNode* n) { tv_kosztChange(s, n); };
    tv_koszt->OnDblClick = [this](TObject* s) { tv_kosztDblClick(s); };
    tv_koszt->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { tv_kosztKeyDown(s, k, sh); };
    tv_koszt->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        tv_kosztMouseDown(s, b, sh, x, y);
    };
    tv_koszt->OnDragOver = [this](TObject* s, TObject* src, int x, int y, TDragState st, bool& accept) {
        tv_kosztDragOver(s, src, x, y, st, accept);
    };
    tv_koszt->OnDragDrop = [this](TObject* s, TObject* src, int x, int y) { tv_kosztDragDrop(s, src, x, y); };
    tab_koss->OnChange = [this](TObject* s) { tab_koss_Change(s); };
    sb_FirstTab->OnClick = [this](TObject* s) { sb_FirstTabClick(s); };
    sb_LastTab->OnClick = [this](TObject* s) { sb_LastTabClick(s); };
    tb_CalculationData->OnClick = [this](TObject* s) { tb_CalculationDataClick(s); };
    tb_RMS->OnClick = [this](TObject* s) { tb_RMSClick(s); };
    // The preview button's dropdown is the main form's pm_rec_skojarzone menu, not a menu of this
    // window.
    tb_CalcPreview->DropdownMenu = Form1->pm_rec_skojarzone;
    lb_knrs->OnDblClick = [this](TObject* s) { lb_knrsDblClick(s); };
    lb_knrs->OnDrawItem = [this](TWinControl* c, int i, TRect r, TOwnerDrawState st) { lb_knrsDrawItem(c, i, r, st); };
    lb_knrs->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { lb_knrsKeyDown(s, k, sh); };
    lb_knrs->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { lb_knrsMouseMove(s, sh, x, y); };
    e_search->OnChange = [this](TObject* s) { e_searchChange(s); };
    e_search->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { e_searchKeyDown(s, k, sh); };
}

namespace {

// Where the window's place is kept: [inne] of the user's settings file.
constexpr const char* place_keys[] = {"calc_window_pos_x", "calc_window_pos_y", "calc_window_width",
                                      "calc_window_height"};

}  // namespace

void TtKosztorys::place_window() {
    // Only the first call places the window; later shows keep wherever the user has moved it.
    if (placed_) return;
    placed_ = true;
    std::vector<TRect> screens;
    for (const MonitorInfo& m : services().monitors())
        screens.push_back({m.Left, m.Top, m.Left + m.Width, m.Top + m.Height});
    // The default is the window's current size at 0,0, which stays in force if neither branch
    // below finds a place.
    TRect place{0, 0, Width(), Height()};
    const IniFile ini(user_settings_file());
    // The stored place is used only when all four keys exist; a partial set falls back to
    // centring.
    if (std::all_of(std::begin(place_keys), std::end(place_keys),
                    [&ini](const char* key) { return ini.ValueExists("inne", key); })) {
        const int left = ini.ReadInteger("inne", place_keys[0], 0);
        const int top = ini.ReadInteger("inne", place_keys[1], 0);
        // A stored size below the constraints is raised to their minimum. Should that still give 0
        // or less (a stored -50 with MinWidth 0), the stored place is ignored.
        const int width = std::max(ini.ReadInteger("inne", place_keys[2], Width()), Constraints.MinWidth);
        const int height = std::max(ini.ReadInteger("inne", place_keys[3], Height()), Constraints.MinHeight);
        if (width > 0 && height > 0) place = {left, top, left + width, top + height};
    } else {
        // The middle of the main window's monitor.
        const TRect main =
            Form1 ? TRect{Form1->Left(), Form1->Top(), Form1->Left() + Form1->Width(), Form1->Top() + Form1->Height()}
                  : TRect{};
        // screen_of may find no monitor, for example when Form1 is absent and the rectangle is
        // empty; the window then keeps its default place.
        if (const TRect* on = screen_of(main, screens)) place = centred_over(*on, place.Width(), place.Height());
    }
    // Both branches pass through kept_on_screen, so a place stored on a monitor no longer attached
    // is moved onto one that is.
    place = kept_on_screen(place, screens);
    SetBounds(place.Left, place.Top, place.Width(), place.Height());
}

void TtKosztorys::keep_place() const {
    // These four values are the ones place_window reads back the next time the window is first
    // shown.
    IniFile ini(user_settings_file());
    ini.WriteInteger("inne", place_keys[0], Left());
    ini.WriteInteger("inne", place_keys[1], Top());
    ini.WriteInteger("inne", place_keys[2], Width());
    ini.WriteInteger("inne", place_keys[3], Height());
}

// Closing the window offers to save every modified estimate; one without
// a file name is named in the save dialog first, a cancelled dialog skips
// it. Cancel keeps the window open.
void TtKosztorys::FormCloseQuery(TObject*, bool& CanClose) {
    kosztorysy& c = cost_data();
    const bool modified =
        std::any_of(c.estimates.begin(), c.estimates.end(), [](const kosztorys& k) { return k.modified; });
    // With nothing modified the window closes without a question.
    if (!modified) return;
    const int answer =
        MessageBox(Format(msg("msg_SaveUnsavedCalcs", "Istnieją niezapisane kosztorysy.%sZapisać je?"_cp), {"\r"}),
                   MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) {
        // Anuluj keeps the window open.
        CanClose = false;
        return;
    }
    if (answer != IDYES) {
        // The answer stands for these estimates until they change again.
        for (kosztorys& k : c.estimates)
            if (k.modified) k.save_declined = true;
        return;
    }
    estimate_edit edit;
    for (std::size_t i = 0; i < c.estimates.size(); ++i) {
        if (!c.estimates[i].modified) continue;
        const int index = static_cast<int>(i);
        // An unnamed estimate is named through the save dialog with the place and investor
        // variables in "htm" mode; a cancel leaves the name empty, and the next line then skips
        // writing it.
        if (c.estimates[i].file_name.empty()) ask_file_name(index, "@_k_investment_place", "@_k_investor", "htm");
        if (!c.estimates[i].file_name.empty()) write_estimate(*this, index);
        // The caption follows each estimate as it is saved, and show_modified_marks refreshes the
        // marks once the loop ends.
        SetCaption(estimate_caption(i));
    }
    show_modified_marks();
}

// Alt+F4 closes this window, as the window manager's Alt+F4 and the close
// box do: the program goes on in the main window.
void TtKosztorys::FormKeyDown(TObject*, Word& Key, TShiftState Shift) {
    // Only Alt alone counts: Shift must equal ssAlt exactly, so Ctrl+Alt+F4 is passed on.
    if (Key != VK_F4 || Shift != ssAlt) return;
    // Zeroing Key consumes the keystroke, so the focused control does not act on it as well.
    Key = 0;
    Close();
}

// Closing the window keeps its place.
void TtKosztorys::FormClose(TObject*, TCloseAction&) {
    keep_place();
    // The costing state's ignored_found list is emptied each time the window closes.
    costing().ignored_found.clear();
}

// --- all estimates ------------------------------------------------------------------------

void TtKosztorys::koszt_nowy() {
    kosztorysy& c = cost_data();
    // Every estimate is dropped together with its undo histories, and index 0 is made current for
    // the now empty list.
    c.estimates.clear();
    forget_estimate_histories();
    c.current_estimate = 0;
    tabs_odswiez(0);
    tv_koszt->Items().Clear();
    // Calling the tree's change handler with no node clears whatever the views showed for the old
    // selection.
    tv_kosztChange(tv_koszt, nullptr);
    SetCaption(named_caption(""));
    // The "koszt" options are reread from the user's settings file, replacing any an opened
    // estimate loaded.
    czytaj_opcje(user_settings_file(), "koszt");
    // With no estimates left, this only removes the old 'z' warnings.
    note_unpriced_labour(*this);
}

std::string TtKosztorys::net_and_gross(const value_block& totals) {
    // Totals are held in hundredths, so netto 123456 is shown as 1234.56.
    return format_language_text(msg("msg_CalcTotalValue", "Wartość netto z narz.: %m, brutto: %m"_cp),
                                {static_cast<double>(totals.netto) / 100, static_cast<double>(totals.brutto) / 100});
}

void TtKosztorys::przelicz(editor_overlay* overlay) {
    // While the position editor shows over an item, its buffer is priced in
    // the item's place.
    editor_overlay editor;
    // An overlay passed by the caller wins; the editor's buffer is used only when none is passed
    // and the editor reports one.
    if (!overlay && tKosztorysPoz && tKosztorysPoz->overlay(editor)) overlay = &editor;
    // Pricing runs before the warnings are rebuilt, so the warnings see the new values.
    koszt_przelicz(overlay);
    note_unpriced_labour(*this);
    const kosztorysy& c = cost_data();
    if (c.estimates.empty()) {
        l_SumAll->SetCaption("");
        return;
    }
    // Re-running the change handler on the selected node makes the detail views show the
    // recalculated figures.
    if (TTreeNode* node = tv_koszt->Selected()) tv_kosztChange(tv_koszt, node);
    l_SumAll->SetCaption(net_and_gross(c.grand_total));
}

// --- files ---------------------------------------------------------------------------------

void TtKosztorys::Koszt_zapisz(int index, const std::string& path) {
    // at() throws for a bad index, and an exception from write_file leaves modified set;
    // write_estimate catches both.
    kosztorys& k = cost_data().estimates.at(static_cast<std::size_t>(index));
    write_file(path, estimate_file_text(k));
    k.modified = false;
}

bool TtKosztorys::Koszt_otworz(const std::string& path) {
    if (!FileExists(path)) {
        // A missing file is reported with fixed Polish text and nothing is added.
        MessageBox("Pliku nie znaleziono:\r" + path, MB_OK);
        return false;
    }
    // The file is read into a fresh estimate, so a damaged file changes none of the open ones.
    kosztorys fresh;
    std::string calc;
    try {
        const project_text text{file_bytes(path)};
        read_estimate(text, fresh);
        calc = text.section_text("calc");
    } catch (const EInOutError& e) {
        MessageBox(damaged_file_message(path, e.what()), MB_OK);
        return false;
    } catch (const estimate_file_error& e) {
        MessageBox(damaged_file_message(path, e.what()), MB_OK);
        return false;
    }
    // czy_zapis reads options only from a file, so the "calc" section is written to a scratch file
    // and loaded from there.
    with_scratch_file("halvoren-kst", [&calc](const std::string& scratch) {
        write_file(scratch, calc);
        czytaj_opcje(scratch, "koszt");
    });
    kosztorysy& c = cost_data();
    // Whatever read_estimate put into params and JobRate is replaced by the shared values in
    // cost_data.
    fresh.params = c.params;
    fresh.JobRate = c.JobRate;
    fresh.file_name = path;
    fresh.modified = false;
    c.estimates.push_back(std::move(fresh));
    // The opened estimate becomes current; refreshing the tabs and the tree is left to the caller.
    c.current_estimate = static_cast<uint16_t>(c.estimates.size() - 1);
    return true;
}

bool TtKosztorys::save_current_estimate() {
    const kosztorysy& c = cost_data();
    // Without a current estimate nothing is saved and the result is false.
    if (!current()) return false;
    const int index = c.current_estimate;
    if (current()->file_name.empty()) ask_file_name(index, "@_k_investment_place", "@_k_investor", "htm");
    // The result is false when the dialog was cancelled or the write failed; the caption and tabs
    // are refreshed in every case.
    const bool written = !current()->file_name.empty() && write_estimate(*this, index);
    show_caption();
    tabs_odswiez(static_cast<uint16_t>(index));
    return written;
}

void TtKosztorys::a_CalcSaveExecute(TObject*) {
    estimate_edit edit;
    save_current_estimate();
}

void TtKosztorys::a_CalcSaveAsExecute(TObject*) {
    estimate_edit edit;
    kosztorys* k = current();
    if (!k) return;
    const std::string kept = k->file_name;
    // Clearing the name makes save_current_estimate ask for one. If the dialog gives none, the old
    // name is put back; a name the dialog did give stays even if the write then fails.
    k->file_name.clear();
    save_current_estimate();
    if (k->file_name.empty()) {
        k->file_name = kept;
        show_caption();
    }
}

void TtKosztorys::a_CalcSaveAllExecute(TObject*) {
    estimate_edit edit;
    kosztorysy& c = cost_data();
    const int count = static_cast<int>(c.estimates.size());
    for (int i = 0; i < count; ++i) {
        // Unlike closing and "Zapisz", this uses the "@_inwestycja_miejscowosc" and "@_inwestor"
        // variables in "txt" mode. Every estimate is written, modified or not.
        if (c.estimates[static_cast<std::size_t>(i)].file_name.empty())
            ask_file_name(i, "@_inwestycja_miejscowosc", "@_inwestor", "txt");
        const std::string& name = c.estimates[static_cast<std::size_t>(i)].file_name;
        if (!name.empty()) write_estimate(*this, i);
        SetCaption(estimate_caption(static_cast<std::size_t>(i)));
    }
    show_caption();
    show_modified_marks();
}

void TtKosztorys::a_CalcOpenExecute(TObject*) {
    estimate_edit edit;
    TOpenDialog* dialog = Form1->OD1;
    dialog->Filter = lang_text("dialogs", "d_CalcOpenFilter", "kosztorys halvoren (.kst)|*.kst");
    dialog->Title = lang_text("dialogs", "d_CalcOpen", "Otwórz kosztorys"_cp);
    // Several files may be chosen at once; each goes through the loop below.
    dialog->Options = ofHideReadOnly | ofAllowMultiSelect | ofEnableSizing;
    dialog->FileName.clear();
    dialog->InitialDir = estimate_folder();
    if (!dialog->Execute()) return;
    if (FileExists(dialog->FileName)) dopisz_path(dialog->FileName, "path_calc", true);
    std::vector<std::string> files = dialog->Files;
    // When Files comes back empty, the single FileName stands in its place.
    if (files.empty()) files.push_back(dialog->FileName);
    const int count = static_cast<int>(files.size());
    for (int i = 0; i < count; ++i) {
        const std::string& file = files[static_cast<std::size_t>(i)];
        // The title names each file while it is being opened.
        SetCaption(file_caption(file));
        // A file open on a tab is shown there, not opened twice.
        if (const int holder = estimate_of_file(file); holder >= 0) {
            // The tab holding the file is made current, so the tabs_odswiez after the loop shows
            // it.
            cost_data().current_estimate = static_cast<uint16_t>(holder);
            MessageBox(format_language_text(msg("msg_CalcFileAlreadyOpen",
                                                "Kosztorys %s jest już otwarty na zakładce \"%s\"."_cp),
                                            {file, tab_caption(static_cast<std::size_t>(holder))}),
                       MB_OK | MB_ICONINFORMATION);
            continue;
        }
        // Koszt_otworz reports its own failures, and the loop goes on with the next file.
        Koszt_otworz(file);
    }
    // Tabs are refreshed first, then prices are recalculated, and only then is the tree rebuilt
    // from the priced estimates.
    tabs_odswiez(cost_data().current_estimate);
    przelicz();
    utworz_drzewo();
    // The title names the estimate now current.
    show_caption();
}

int TtKosztorys::estimate_of_file(const std::string& path) const {
    // An empty path never matches, so unnamed estimates cannot claim it.
    if (path.empty()) return -1;
    // Both sides are expanded, so a relative path and the absolute form of the same file match;
    // the first estimate that matches is returned.
    const std::string wanted = ExpandFileName(path);
    const auto& estimates = cost_data().estimates;
    for (std::size_t i = 0; i < estimates.size(); ++i)
        if (!estimates[i].file_name.empty() && ExpandFileName(estimates[i].file_name) == wanted)
            return static_cast<int>(i);
    return -1;
}

// --- the questions -----------------------------------------------------------------------------

int czy_zapis_kosztorys() {
    const kosztorys* k = current();
    // IDNO is returned when there is nothing to save, so the caller simply goes on.
    if (!k || !k->modified) return IDNO;
    const std::string name = tKosztorys->estimate_name(cost_data().current_estimate);
    int answer =
        MessageBox(format_language_text(msg("msg_CalcSaveQuestion", "Czy zapisać kosztorys \"%s\"?"_cp), {name}),
                   MB_YESNOCANCEL | MB_ICONQUESTION);
    // A "yes" whose save was cancelled or failed is turned into IDCANCEL, so the caller stops
    // instead of losing the changes.
    if (answer == IDYES && !tKosztorys->save_current_estimate()) answer = IDCANCEL;
    return answer;
}

bool czy_zapis_kosztorysow() {
    kosztorysy& c = cost_data();
    // The current tab is remembered so it can be shown again once the questions are done.
    const uint16_t shown = c.current_estimate;
    // The window, when it shows, shows each estimate it asks about.
    const bool window = tKosztorys->Visible();
    auto show = [window](uint16_t index) {
        tKosztorys->tabs_odswiez(index);
        if (window) tKosztorys->utworz_drzewo();
    };
    bool go_on = true;
    bool switched = false;
    // The loop stops at the first cancel and skips estimates the user already declined to save on
    // closing.
    for (std::size_t i = 0; i < c.estimates.size() && go_on; ++i) {
        const kosztorys& k = c.estimates[i];
        if (!k.modified || k.save_declined) continue;
        show(static_cast<uint16_t>(i));
        switched = true;
        go_on = czy_zapis_kosztorys() != IDCANCEL;
    }
    // The first tab is restored only when some estimate was shown; the result is false when the
    // user cancelled.
    if (switched) show(shown);
    return go_on;
}
