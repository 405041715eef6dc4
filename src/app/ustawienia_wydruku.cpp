// The print settings dialog's handlers: the settings read at creation, the
// enabling rules, the page grid's marks and its rebuilds.
#include "forms/ustawienia_wydruku.h"

#include <cmath>

#include "files/settings_groups.h"
#include "files/utils.h"
#include "forms/rys1.h"
#include "model/utils.h"
#include "platform/ini.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "platform/sysutils.h"

namespace {

// A ratio field's stored text, or its default when it is empty or no number.
std::string ratio_text(const IniFile& ini, const char* key, const char* def) {
    // The separator is fixed before the parse test, so the text that passes is the one the field
    // shows; for example, stored text that fails TryStrToFloat gives "1" for the "mm" key.
    const std::string text = fix_decimal_separator(ini.ReadString("drukowanie", key, ""));
    double v = 0;
    return !text.empty() && TryStrToFloat(text, v) ? text : std::string(def);
}

// A printer counts as installed when the service's printer list is not empty.
bool printer_installed() { return !services().printer().Printers().empty(); }

}  // namespace

// Margins default to 10, 10, 5 and 15 when the "drukowanie" section lacks them, and the pen width
// defaults to 3.
void Ttustawienia_wydruku::FormCreate(TObject*) {
    const IniFile ini(user_settings_file());
    e_ml->SetText(fix_decimal_separator(ini.ReadString("drukowanie", "marg_l", "10")));
    e_mr->SetText(fix_decimal_separator(ini.ReadString("drukowanie", "marg_p", "10")));
    e_mt->SetText(fix_decimal_separator(ini.ReadString("drukowanie", "marg_g", "5")));
    e_md->SetText(fix_decimal_separator(ini.ReadString("drukowanie", "marg_d", "15")));
    rg_Borders->SetItemIndex(ini.ReadInteger("drukowanie", "granice", 0));
    se_PenWidth->SetValue(ini.ReadInteger("drukowanie", "penwidth", 3));
    rg_PenWidth->SetItemIndex(ini.ReadInteger("drukowanie", "penwidth_mode", 1));
    cb_BlacknWhite->SetChecked(ini.ReadBool("drukowanie", "blacknwhite", false));
    cb_PrintToFile->SetChecked(ini.ReadBool("drukowanie", "printtofile", false));
    cb_PrintMode->SetItemIndex(ini.ReadInteger("drukowanie", "printmode", 0));
    // The grid is rebuilt when the print command shows the dialog, not now.
    {
        const event_detached mm_change(e_mm->OnChange), units_change(e_jedn->OnChange);
        e_mm->SetText(ratio_text(ini, "mm", "1"));
        e_jedn->SetText(ratio_text(ini, "jedn", "100"));
    }
    // The enabling handlers are called by hand after the values are read, so the pen width field
    // and the black-and-white box match the stored choices.
    rg_PenWidthClick(rg_PenWidth);
    cb_PrintModeChange(cb_PrintMode);
    Form1->pobierz_param_strony();
}

// The test runs on every show, so the setup button follows the printer list as it is then.
void Ttustawienia_wydruku::FormShow(TObject*) { b_PrinterSetup->SetEnabled(printer_installed()); }

void Ttustawienia_wydruku::b_PrinterSetupClick(TObject*) {
    Form1->mi_PrinterSetupClick(nullptr);
    Form1->pobierz_param_strony();
    Form1->odswiez_kartki();
}

// Ticking "Fit" clears "Auto" and locks both ratio fields. Unticking it enables them again and
// clears and disables the centring box.
void Ttustawienia_wydruku::cb_FitClick(TObject*) {
    Form1->odswiez_kartki();
    cb_Auto->SetChecked(false);
    const bool fit = cb_Fit->Checked();
    e_mm->SetEnabled(!fit);
    e_jedn->SetEnabled(!fit);
    cb_Auto->SetEnabled(!fit);
    // A drawing fitted to the page stands in its middle unless the user
    // unticks it.
    cb_CenterOnPage->SetEnabled(fit);
    cb_CenterOnPage->SetChecked(fit);
}

// The ratio is written whether "Auto" is ticked or unticked. For example, if jednostka_rysunku()
// returns 0.1, e_jedn gets 1000 and e_mm gets 1.
void Ttustawienia_wydruku::cb_AutoClick(TObject*) {
    const bool automatic = cb_Auto->Checked();
    e_mm->SetEnabled(!automatic);
    e_jedn->SetEnabled(!automatic);
    // One print millimetre shows 100 millimetres of the drawing.
    e_mm->SetText("1");
    e_jedn->SetText(FloatToStr(100 / Form1->jednostka_rysunku()));
}

// Both ratio fields share this handler. An empty field or one reading zero, such as "0" while
// typing "0.5", leaves the pages as they were.
void Ttustawienia_wydruku::e_mmChange(TObject* Sender) {
    const std::string text = static_cast<TEdit*>(Sender)->Text();
    if (text.empty()) return;
    if (StrToFloat(text) == 0) return;
    Form1->odswiez_kartki();
}

void Ttustawienia_wydruku::PageControl1Change(TObject*) { Form1->odswiez_kartki(); }

// A click toggles the current cell: an empty cell gets "+", and any other text is cleared.
void Ttustawienia_wydruku::sg_kartkiClick(TObject*) {
    const int c = sg_kartki->Col(), r = sg_kartki->Row();
    sg_kartki->SetCell(c, r, sg_kartki->Cells(c, r).empty() ? "+" : "");
}

// Marked cells paint yellow and the rest white. With no canvas, nothing is drawn.
void Ttustawienia_wydruku::sg_kartkiDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState) {
    TCanvas* c = sg_kartki->Canvas();
    if (!c) return;
    c->Brush.Style = TBrushStyle::bsSolid;
    c->Brush.Color = sg_kartki->Cells(ACol, ARow) == "+" ? clYellow : clWhite;
    // The whole cell, over the text the grid painted: a page shows no text.
    c->FillRect(Rect);
}

// The pen width value is editable only for the second choice, index 1.
void Ttustawienia_wydruku::rg_PenWidthClick(TObject*) { se_PenWidth->SetEnabled(rg_PenWidth->ItemIndex() == 1); }

// Black-and-white applies only to print mode 1.
void Ttustawienia_wydruku::cb_PrintModeChange(TObject*) { cb_BlacknWhite->SetEnabled(cb_PrintMode->ItemIndex() == 1); }

// Empty, non-integer or negative text is reset to "1" when the field loses the focus. For example,
// "-2" becomes "1", while "0" is kept.
void Ttustawienia_wydruku::se_CopiesExit(TObject*) {
    const std::string text = se_Copies->Text();
    int n = 0;
    if (text.empty() || !TryStrToInt(text, n) || n < 0) se_Copies->SetText("1");
}

// The snapshot lists 8 texts, 5 checks, 6 enabled flags, 3 choices and the page, in fixed orders
// that put_back reads back. The lists here and there must change together.
Ttustawienia_wydruku::shown_state Ttustawienia_wydruku::state_shown() {
    shown_state s;
    for (const TCustomEdit* e :
         {static_cast<TCustomEdit*>(e_mm), static_cast<TCustomEdit*>(e_jedn), static_cast<TCustomEdit*>(e_ml),
          static_cast<TCustomEdit*>(e_mr), static_cast<TCustomEdit*>(e_mt), static_cast<TCustomEdit*>(e_md),
          static_cast<TCustomEdit*>(se_PenWidth), static_cast<TCustomEdit*>(se_Copies)})
        s.texts.push_back(e->Text());
    for (const TCheckBox* c : {cb_Fit, cb_Auto, cb_CenterOnPage, cb_BlacknWhite, cb_PrintToFile})
        s.checks.push_back(c->Checked());
    for (const TControl* c : {static_cast<TControl*>(e_mm), static_cast<TControl*>(e_jedn),
                              static_cast<TControl*>(cb_Auto), static_cast<TControl*>(cb_CenterOnPage),
                              static_cast<TControl*>(se_PenWidth), static_cast<TControl*>(cb_BlacknWhite)})
        s.enabled.push_back(c->Enabled());
    s.choices = {rg_Borders->ItemIndex(), rg_PenWidth->ItemIndex(), cb_PrintMode->ItemIndex()};
    s.page = PageControl1->ActivePageIndex();
    return s;
}

void Ttustawienia_wydruku::put_back(const shown_state& s) {
    // Put back as they stood, with none of the handlers that follow one
    // control from another (ticking "Dobierz automatycznie" would write the
    // ratio).
    const event_detached mm(e_mm->OnChange), units(e_jedn->OnChange), fit(cb_Fit->OnClick), automatic(cb_Auto->OnClick),
        pen(rg_PenWidth->OnClick), mode(cb_PrintMode->OnChange), page(PageControl1->OnChange);
    // Each loop stops at the end of its vector, so a shorter snapshot restores only its leading
    // controls. The choices are set only when all three are present.
    std::size_t i = 0;
    for (TCustomEdit* e :
         {static_cast<TCustomEdit*>(e_mm), static_cast<TCustomEdit*>(e_jedn), static_cast<TCustomEdit*>(e_ml),
          static_cast<TCustomEdit*>(e_mr), static_cast<TCustomEdit*>(e_mt), static_cast<TCustomEdit*>(e_md),
          static_cast<TCustomEdit*>(se_PenWidth), static_cast<TCustomEdit*>(se_Copies)})
        if (i < s.texts.size()) e->SetText(s.texts[i++]);
    i = 0;
    for (TCheckBox* c : {cb_Fit, cb_Auto, cb_CenterOnPage, cb_BlacknWhite, cb_PrintToFile})
        if (i < s.checks.size()) c->SetChecked(s.checks[i++]);
    i = 0;
    for (TControl* c : {static_cast<TControl*>(e_mm), static_cast<TControl*>(e_jedn), static_cast<TControl*>(cb_Auto),
                        static_cast<TControl*>(cb_CenterOnPage), static_cast<TControl*>(se_PenWidth),
                        static_cast<TControl*>(cb_BlacknWhite)})
        if (i < s.enabled.size()) c->SetEnabled(s.enabled[i++]);
    if (s.choices.size() == 3) {
        rg_Borders->SetItemIndex(s.choices[0]);
        rg_PenWidth->SetItemIndex(s.choices[1]);
        cb_PrintMode->SetItemIndex(s.choices[2]);
    }
    // The page is set while PageControl1's OnChange is still detached, so switching pages here
    // does not refresh the grid. The detached handlers come back when the function returns.
    PageControl1->SetActivePageIndex(s.page);
}

void Ttustawienia_wydruku::connect_handlers() {
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    b_PrinterSetup->OnClick = [this](TObject* s) { b_PrinterSetupClick(s); };
    cb_Fit->OnClick = [this](TObject* s) { cb_FitClick(s); };
    cb_Auto->OnClick = [this](TObject* s) { cb_AutoClick(s); };
    e_mm->OnChange = [this](TObject* s) { e_mmChange(s); };
    // e_jedn shares e_mmChange, so either part of the ratio refreshes the pages.
    e_jedn->OnChange = [this](TObject* s) { e_mmChange(s); };
    PageControl1->OnChange = [this](TObject* s) { PageControl1Change(s); };
    sg_kartki->OnClick = [this](TObject* s) { sg_kartkiClick(s); };
    sg_kartki->OnDrawCell = [this](TObject* s, int c, int r, TRect rc, TGridDrawState st) {
        sg_kartkiDrawCell(s, c, r, rc, st);
    };
    rg_PenWidth->OnClick = [this](TObject* s) { rg_PenWidthClick(s); };
    cb_PrintMode->OnChange = [this](TObject* s) { cb_PrintModeChange(s); };
    se_Copies->OnExit = [this](TObject* s) { se_CopiesExit(s); };
    // Only the six plain edits get the decimal key filter. The spin edits se_PenWidth and
    // se_Copies do not.
    for (TEdit* e : {e_mm, e_jedn, e_ml, e_mr, e_mt, e_md}) e->OnKeyPress = decimal_key_filter;
}
