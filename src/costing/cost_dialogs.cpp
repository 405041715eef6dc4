// The small dialogs of the estimate window: the estimate parameters (kind,
// price factors, labour rate, method, tax and rates), the estimate options
// with the list of ignored positions and its file "ignored.txt", and the
// alias chooser that redirects a missing library key to an existing
// position.
#include <algorithm>

#include "costing/estimate_edit.h"
#include "costing/positions.h"
#include "costing/search_keys.h"
#include "files/settings.h"
#include "files/utils.h"
#include "forms/kosztorys.h"
#include "forms/kosztorys_alias.h"
#include "forms/kosztorys_options.h"
#include "forms/kosztprop.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "forms/skojarzone.h"
#include "forms/warnings.h"
#include "model/cost_state.h"
#include "model/messages.h"
#include "model/project_edit.h"
#include "model/state.h"
#include "model/settings_state.h"
#include "model/utils.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/named_bytes.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/sysutils.h"

namespace {

// The settings dialog's node of the user lists and the list of the
// estimate kinds in it.
constexpr int value_lists_node = 12;
// The same index picks the list of kinds in settings().data_lists when the kind combo box is
// filled, so the settings dialog and the combo box work on one list.
constexpr int estimate_kind_list = 8;

// Gives null when current_estimate is past the end, which covers the case of no open estimates;
// callers then fall back to the values of the whole collection.
const kosztorys* shown_estimate() {
    const kosztorysy& c = cost_data();
    return c.current_estimate < c.estimates.size() ? &c.estimates[c.current_estimate] : nullptr;
}

// A price factor as typed: empty means 1; false (after saying so) for a
// text that is no number above 0.
bool read_factor(TEdit* box, double& out) {
    const std::string text = Trim(box->Text());
    if (text.empty()) {
        out = 1;
        return true;
    }
    // The decimal separator is normalised before conversion, so "0,5" and "0.5" both give 0.5; "0"
    // and negative numbers are refused like non-numbers.
    if (TryStrToFloat(fix_decimal_separator(text), out) && out > 0) return true;
    MessageBox(Format(msg("msg_CalcFactorRefused", "Współczynnik korygujący musi być liczbą większą od 0: %s"_cp),
                      {text}),
               MB_OK | MB_ICONWARNING);
    return false;
}

// The VAT cell: a whole number from 0 to 100; -1 for an empty cell; false
// (after saying so) for anything else.
bool read_vat(const std::string& cell, int& out) {
    const std::string text = Trim(cell);
    // Set before any check, so a refused text also leaves out at -1.
    out = -1;
    if (text.empty()) return true;
    // At most three characters, all digits, so signs, decimals and inner spaces never reach
    // StrToInt; "250" passes this test but fails the bound, and "1000" fails on length.
    const bool digits = text.size() <= 3 &&
                        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digits && StrToInt(text) <= 100) {
        out = StrToInt(text);
        return true;
    }
    MessageBox(Format(msg("msg_CalcVatRefused", "Stawka VAT musi być liczbą całkowitą od 0 do 100: %s"_cp), {text}),
               MB_OK | MB_ICONWARNING);
    return false;
}

// An empty result means there is no config folder; both the form's create and destroy handlers
// then skip the file.
std::string ignored_file() {
    const std::string& folder = folders().config_folder;
    return folder.empty() ? std::string() : folder + "ignored.txt";
}

}  // namespace

// --- the parameters dialog ---------------------------------------------------------------

void TtKosztorysProp::FormShow(TObject*) {
    const kosztorysy& c = cost_data();
    cb_SaveCalcParamsInHLV->SetChecked(c.SaveCalcParamsInHLV);
    cb_CalcKind->SetText(c.kind);
    e_CorM->SetText(Format("%f", {c.CorM}));
    e_CorS->SetText(Format("%f", {c.CorS}));
    cb_SingleJobRate->SetChecked(c.SingleJobRate);
    rg_CalculationMode->SetItemIndex(c.CalculationMode);
    const kosztorys* k = shown_estimate();
    // An open estimate shows its own labour rate and parameters; with none shown, the
    // collection-wide defaults are used.
    const uint32_t rate = k ? k->JobRate : c.JobRate;
    const cost_params& p = k ? k->params : c.params;
    // JobRate is kept in hundredths, so a stored 12500 is shown as "125.00".
    e_JobRate->SetText(Format("%.2f", {static_cast<double>(rate) / 100}));
    // Row 0 holds the whole-number VAT; rows 1 to 7 hold the rates in the same order that apply()
    // maps back to fields.
    sag_Params->SetCell(1, 0, IntToStr(p.vat));
    const double rates[] = {p.kpR, p.kpS, p.zR, p.zM, p.zS, p.zkpR, p.zkpS};
    for (int row = 1; row <= 7; ++row) sag_Params->SetCell(1, row, Format("%.2f", {rates[row - 1]}));
}

// Every field is checked and converted before anything is stored, so a refusal returns false with
// the data untouched; on success the settings are stored and the estimate is recalculated.
bool TtKosztorysProp::apply() {
    kosztorysy& c = cost_data();
    double cor_m = 1, cor_s = 1;
    int vat = -1;
    // Short-circuit order means only the first bad field is reported.
    if (!read_factor(e_CorM, cor_m) || !read_factor(e_CorS, cor_s) || !read_vat(sag_Params->Cells(1, 0), vat))
        return false;
    // The rates convert before anything is stored (a text that is no
    // number stops with the conversion error).
    double* fields[] = {&c.params.kpR, &c.params.kpS,  &c.params.zR,  &c.params.zM,
                        &c.params.zS,  &c.params.zkpR, &c.params.zkpS};
    // Empty cells are left out of the list, so their rates keep their old values.
    std::vector<std::pair<double*, double>> rates;
    for (int row = 1; row <= 7; ++row) {
        const std::string text = Trim(sag_Params->Cells(1, row));
        if (!text.empty()) rates.emplace_back(fields[row - 1], StrToFloat(fix_decimal_separator(text)));
    }
    // The labour rate as a person types or pastes it ("1.250,00"); a rate
    // the dialog cannot take is said and nothing is stored.
    uint32_t rate = 0;
    try {
        // The result is in hundredths, the same unit FormShow divides by 100; UINT32_MAX bounds it
        // so the cast cannot wrap.
        rate = static_cast<uint32_t>(typed_hundredths(e_JobRate->Text(), UINT32_MAX));
    } catch (const EConvertError& e) {
        MessageBox(e.Message(), MB_OK | MB_ICONWARNING);
        // Focus and selection go back to the rate so the user can retype it at once.
        if (e_JobRate->CanFocus()) e_JobRate->SetFocus();
        e_JobRate->SelectAll();
        return false;
    }

    // One edit of the open estimates; with the parameters kept in the
    // project file (before or now), of the project too.
    estimate_edit edit;
    project_edit project;
    // Taken before any field is assigned, so the comparison after the assignments sees every
    // change.
    const estimate_settings before = estimate_settings::of(c);
    c.SaveCalcParamsInHLV = cb_SaveCalcParamsInHLV->Checked();
    c.kind = cb_CalcKind->Text();
    c.CorM = cor_m;
    c.CorS = cor_s;
    c.SingleJobRate = cb_SingleJobRate->Checked();
    // An ItemIndex of -1 (nothing chosen) becomes mode 0; values above 2 become 2.
    c.CalculationMode = static_cast<uint8_t>(std::clamp(rg_CalculationMode->ItemIndex(), 0, 2));
    c.JobRate = rate;
    // With one labour rate, each resource of kind 'r' in every open estimate gets the new rate as
    // both price and price_min.
    if (c.SingleJobRate)
        for (kosztorys& k : c.estimates)
            for (koszt_element& e : k.elements)
                for (koszt_pozycja& p : e.positions)
                    for (koszt_material& r : p.resources)
                        if (r.kind == 'r') r.price = r.price_min = rate;
    // A vat of -1 (empty cell) keeps the stored rate.
    if (vat >= 0) c.params.vat = static_cast<uint8_t>(vat);
    for (const auto& [field, value] : rates) *field = value;
    const estimate_settings now = estimate_settings::of(c);
    // The project is marked changed only if some setting really differs and the parameters were or
    // now are saved in the project file.
    if (!(now == before) && (before.SaveCalcParamsInHLV || now.SaveCalcParamsInHLV)) project.changed();
    // The recalculation runs last, so it sees every value stored above.
    tKosztorys->a_CalcRecalcExecute(this);
    return true;
}

// mrNone keeps the dialog open after a refused input so it can be corrected.
void TtKosztorysProp::b_OKClick(TObject*) { SetModalResult(apply() ? mrOk : mrNone); }

void TtKosztorysProp::b_SaveClick(TObject*) {
    if (!apply()) return;
    // The settings file is written only after apply() has succeeded, under the section "opcje".
    zapisz_opcje(settings_file_in_use(), "opcje");
    SetModalResult(mrOk);
}

void TtKosztorysProp::b_CancelClick(TObject*) { SetModalResult(mrCancel); }

void TtKosztorysProp::cb_CalcKindEnter(TObject*) {
    // The typed text is saved and put back, so clearing and reloading the items does not lose it.
    const std::string text = cb_CalcKind->Text();
    TStringList& items = cb_CalcKind->Items();
    items.Clear();
    // The items are rebuilt on each entry, so changes made through the list-customize button show
    // up without reopening the dialog.
    for (const std::string& item : split_items(settings().data_lists[estimate_kind_list])) items.Add(item);
    cb_CalcKind->SetText(text);
}

void TtKosztorysProp::b_ListCustomizeClick(TObject*) { topcje->open_at(value_lists_node, estimate_kind_list); }

void TtKosztorysProp::e_JobRateKeyPress(TObject* Sender, char& Key) { decimal_key_filter(Sender, Key); }

void TtKosztorysProp::sag_ParamsKeyPress(TObject* Sender, char& Key) {
    // Row 0 is the VAT cell and takes only digits; every other row takes decimals.
    if (sag_Params->Row() == 0) integer_key_filter(Sender, Key);
    else decimal_key_filter(Sender, Key);
}

void TtKosztorysProp::connect_handlers() {
    OnShow = [this](TObject* s) { FormShow(s); };
    b_OK->OnClick = [this](TObject* s) { b_OKClick(s); };
    b_Save->OnClick = [this](TObject* s) { b_SaveClick(s); };
    b_Cancel->OnClick = [this](TObject* s) { b_CancelClick(s); };
    cb_CalcKind->OnEnter = [this](TObject* s) { cb_CalcKindEnter(s); };
    b_ListCustomize->OnClick = [this](TObject* s) { b_ListCustomizeClick(s); };
    // All three edits share one key filter, since each holds a decimal number.
    for (TEdit* box : {e_JobRate, e_CorM, e_CorS})
        box->OnKeyPress = [this](TObject* s, char& k) { e_JobRateKeyPress(s, k); };
    sag_Params->OnKeyPress = [this](TObject* s, char& k) { sag_ParamsKeyPress(s, k); };
}

// --- the options dialog ----------------------------------------------------------------------

void TtKosztorysOptions::FormCreate(TObject*) {
    const std::string file = ignored_file();
    // The list is read once when the form is created, not on each show, so edits made between
    // shows stay in the memo.
    if (!file.empty() && FileExists(file)) m_IgnoredList->Lines().SetText(read_file(file));
}

// The memo is written back only when the form is destroyed; OK and Cancel do not save it.
void TtKosztorysOptions::FormDestroy(TObject*) {
    const std::string file = ignored_file();
    if (file.empty()) return;
    const TStringList& lines = m_IgnoredList->Lines();
    std::vector<std::string> out;
    for (int i = 0; i < lines.Count(); ++i) out.push_back(lines[i]);
    try {
        // On failure the file keeps whatever an earlier run wrote there.
        write_lines(file, out);
    } catch (const Exception&) {
        // At the end of the run there is no one left to tell; the list of
        // the last run that was written stays.
    }
}

void TtKosztorysOptions::FormShow(TObject*) {
    const kosztorysy& c = cost_data();
    cb_IgnoredPositionMessages->SetChecked(c.IgnoredMessage);
    cb_RoundingCorrection->SetChecked(c.AmericanRounding);
    cb_OnlyActiveTab->SetChecked(c.print_OnlyActiveTab);
    cb_ContinuousPosNumbering->SetChecked(c.ContinuousPosNumbering);
    show_file_in_edit(c.template_file, e_CalcTemplate);
    show_file_in_edit(c.library_file, e_CalcLibrary);
    show_file_in_edit(c.catalog_file, e_Catalog);
}

void TtKosztorysOptions::b_OKClick(TObject*) {
    kosztorysy& c = cost_data();
    c.IgnoredMessage = cb_IgnoredPositionMessages->Checked();
    c.AmericanRounding = cb_RoundingCorrection->Checked();
    c.print_OnlyActiveTab = cb_OnlyActiveTab->Checked();
    c.ContinuousPosNumbering = cb_ContinuousPosNumbering->Checked();
    // The paths are read back from each edit's Hint, the same edits that show_file_in_edit filled
    // in FormShow and in the file chooser.
    c.template_file = e_CalcTemplate->Hint();
    c.library_file = e_CalcLibrary->Hint();
    c.catalog_file = e_Catalog->Hint();
    // The library is reloaded and the tree refreshed on every OK, even when the paths are
    // unchanged.
    tKosztorys->LoadKnrFile(c.library_file);
    tKosztorys->odswiez_drzewo();
    SetModalResult(mrOk);
}

void TtKosztorysOptions::b_SaveClick(TObject* Sender) {
    // Applies the options through the OK handler first, which also closes the dialog, then writes
    // them under the section "opcje_koszt".
    b_OKClick(Sender);
    zapisz_opcje(settings_file_in_use(), "opcje_koszt");
}

void TtKosztorysOptions::b_CancelClick(TObject*) { SetModalResult(mrCancel); }

void TtKosztorysOptions::sb_ChooseTemplateFileClick(TObject* Sender) {
    // The main form's shared open dialog is reset each time (filter, title, name, folder), so
    // nothing is left over from another caller.
    TOpenDialog* dialog = Form1->OD1;
    dialog->Filter.clear();
    dialog->Title = lang_text("dialogs", "d_CalcPriceFileChoose", "Wybierz plik");
    dialog->Options = ofHideReadOnly | ofEnableSizing;
    dialog->FileName.clear();
    dialog->InitialDir = folders().config_folder;
    // A cancelled dialog or a name that does not exist leaves all the edits as they were.
    if (!dialog->Execute() || !FileExists(dialog->FileName)) return;
    // One handler serves three buttons; any sender other than the library or catalog button fills
    // the template edit.
    TEdit* box = Sender == sb_ChooseLibraryFile   ? e_CalcLibrary
                 : Sender == sb_ChooseCatalogFile ? e_Catalog
                                                  : e_CalcTemplate;
    show_file_in_edit(dialog->FileName, box);
}

void TtKosztorysOptions::sb_EditTemplateFileClick(TObject* Sender) {
    const std::string path = (Sender == sb_EditLibraryFile ? e_CalcLibrary : e_CalcTemplate)->Hint();
    // Nothing happens for an empty path or a file that is gone.
    if (!path.empty() && FileExists(path)) services().open_in_editor(path);
}

void TtKosztorysOptions::connect_handlers() {
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    b_OK->OnClick = [this](TObject* s) { b_OKClick(s); };
    b_Save->OnClick = [this](TObject* s) { b_SaveClick(s); };
    b_Cancel->OnClick = [this](TObject* s) { b_CancelClick(s); };
    for (TSpeedButton* b : {sb_ChooseTemplateFile, sb_ChooseLibraryFile, sb_ChooseCatalogFile})
        b->OnClick = [this](TObject* s) { sb_ChooseTemplateFileClick(s); };
    for (TSpeedButton* b : {sb_EditTemplateFile, sb_EditLibraryFile})
        b->OnClick = [this](TObject* s) { sb_EditTemplateFileClick(s); };
}

// --- the alias chooser -----------------------------------------------------------------------

void TtKosztorysAlias::FormShow(TObject* Sender) { e_searchChange(Sender); }

void TtKosztorysAlias::e_searchChange(TObject*) {
    const kosztorysy& c = cost_data();
    // With no valid selected position, the unit stays -1, so only library positions whose kat_jedn
    // is also -1 are listed.
    int unit = -1;
    if (const kosztorys* k = shown_estimate()) {
        const auto e = static_cast<std::size_t>(c.selected_item.element);
        const auto p = static_cast<std::size_t>(c.selected_item.position);
        if (c.selected_item.element >= 0 && e < k->elements.size() && c.selected_item.position >= 0 &&
            p < k->elements[e].positions.size())
            unit = k->elements[e].positions[p].kat_jedn;
    }
    const std::string search = AnsiLowerCase(e_search->Text());
    TStringList& items = lb_knrs->Items();
    lb_knrs->BeginUpdate();
    items.Clear();
    for (std::size_t i = 0; i < c.position_library.size(); ++i) {
        const koszt_pozycja& p = c.position_library[i];
        // Library entries described as "alias" are never offered, and only positions with the
        // selected position's unit are listed.
        if (AnsiLowerCase(p.opis) == "alias" || p.kat_jedn != unit) continue;
        // A position matches if the search text is found, case-insensitively, in its description
        // or else in its catalog key; an empty search lists every position of the unit.
        if (!search.empty() && AnsiLowerCase(p.opis).find(search) == std::string::npos) {
            std::string knr;
            koszt_zwroc_knr(p, knr);
            if (AnsiLowerCase(knr).find(search) == std::string::npos) continue;
        }
        // Each item carries only the library index before '='; the draw handler and the
        // double-click handler parse it back.
        items.Add(IntToStr(static_cast<int64_t>(i)) + "=");
    }
    lb_knrs->EndUpdate();
    // The first match is preselected, so Enter from the search box can accept it at once.
    if (items.Count() > 0) lb_knrs->SetItemIndex(0);
}

void TtKosztorysAlias::e_searchKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
    // Arrow keys move through the list while focus stays in the search box; Enter accepts the
    // current item.
    if (!walk_list_by_arrow(*lb_knrs, Key) && Key == VK_RETURN) lb_knrsKeyDown(Sender, Key, Shift);
}

void TtKosztorysAlias::lb_knrsDrawItem(TWinControl*, int Index, TRect Rect, TOwnerDrawState State) {
    TCanvas* canvas = lb_knrs->Canvas();
    if (!canvas || Index < 0 || Index >= lb_knrs->Items().Count()) return;
    const std::string item = lb_knrs->Items().Strings(Index);
    // The index comes from the text before '='; an item that does not parse gives -1 and is not
    // drawn.
    const int library = StrToIntDef(item.substr(0, item.find('=')), -1);
    const std::vector<koszt_pozycja>& positions = cost_data().position_library;
    if (library < 0 || static_cast<std::size_t>(library) >= positions.size()) return;
    const bool selected = (State & odSelected) != 0;
    canvas->Brush.Style = TBrushStyle::bsSolid;
    // An unselected item is painted in its library position's own colour.
    canvas->Brush.Color = selected ? clHighlight : positions[static_cast<std::size_t>(library)].kolor;
    canvas->FillRect(Rect);
    canvas->Font.Color = selected ? clWhite : clWindowText;
    // The line is built from a template of catalog, description and unit for the position at this
    // library index.
    canvas->TextOut(
        Rect.Left + 2, Rect.Top,
        tskojarzone->wypelnij_linie("[@_ko_position_catalog] @_ko_position_description [@_ko_position_unit_txt]", "txt",
                                    65535, 0, library, 0));
}

void TtKosztorysAlias::lb_knrsKeyDown(TObject* Sender, Word& Key, TShiftState) {
    if (Key != VK_RETURN) return;
    // Key is zeroed so the Enter is treated as handled.
    Key = 0;
    lb_knrsDblClick(Sender);
}

void TtKosztorysAlias::lb_knrsDblClick(TObject*) {
    const kosztorysy& c = cost_data();
    const int chosen = lb_knrs->ItemIndex();
    TListBox* warnings = tWarnings->lb_err;
    const int line = warnings->ItemIndex();
    // An alias is written only when the library file exists, an item is chosen and a warning line
    // is selected.
    if (!c.library_file.empty() && FileExists(c.library_file) && chosen >= 0 && line >= 0 &&
        line < warnings->Items().Count()) {
        const std::string item = lb_knrs->Items().Strings(chosen);
        const int library = StrToIntDef(item.substr(0, item.find('=')), -1);
        const std::string text = warnings->Items().Strings(line);
        // Warning lines use the same "index=" form, pointing into model().warnings.
        const int entry = StrToIntDef(text.substr(0, text.find('=')), -1);
        const auto& entries = model().warnings;
        if (library >= 0 && static_cast<std::size_t>(library) < c.position_library.size() && entry >= 0 &&
            static_cast<std::size_t>(entry) < entries.size()) {
            IniFile ini(c.library_file);
            // In the library file, the warning's subject becomes a section whose "alias" value is
            // the chosen position's key.
            ini.WriteString(entries[static_cast<std::size_t>(entry)].subject(), "alias",
                            c.position_library[static_cast<std::size_t>(library)].key);
            ini.UpdateFile();
            // The warning is removed only after the file has been written.
            warnings->Items().Delete(line);
        }
    }
    // The dialog closes with mrOk whether or not an alias was written.
    SetModalResult(mrOk);
}

void TtKosztorysAlias::connect_handlers() {
    OnShow = [this](TObject* s) { FormShow(s); };
    e_search->OnChange = [this](TObject* s) { e_searchChange(s); };
    e_search->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { e_searchKeyDown(s, k, sh); };
    lb_knrs->OnDrawItem = [this](TWinControl* w, int i, TRect r, TOwnerDrawState st) { lb_knrsDrawItem(w, i, r, st); };
    lb_knrs->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { lb_knrsKeyDown(s, k, sh); };
    lb_knrs->OnDblClick = [this](TObject* s) { lb_knrsDblClick(s); };
    // OK does the same as a double-click or Enter on the list.
    b_OK->OnClick = [this](TObject* s) { lb_knrsDblClick(s); };
}
