/*
 * Builds the options dialog in two pages. The first holds three read-only file boxes with choose
 * and edit buttons, and three checkboxes. The second holds the ignored-positions memo and its
 * message checkbox. Cancel, Save and OK buttons sit under the pages. Only layout, captions and
 * fixed properties are set here; no value is loaded and no handler is attached.
 */
#include "forms/kosztorys_options.h"

#include "forms/placed_control.h"
#include "platform/builder.h"
#include "platform/sysutils.h"

TtKosztorysOptions* tKosztorysOptions = nullptr;

TtKosztorysOptions::TtKosztorysOptions(TComponent* owner) : TForm(owner) {
    set_class_name("TtKosztorysOptions");
    SetName("tKosztorysOptions");
    SetCaption("Opcje");
    BorderStyle = TFormBorderStyle::bsDialog;
    Position = TPosition::poScreenCenter;
    SetBounds(0, 0, 460, 330);

    // The page control is created before add_sheet is called, because each sheet is added to it.
    PageControl1 = placed<TPageControl>(this, this, "PageControl1", {}, 4, 4, 444, 250);
    ts_CalcProp = add_sheet(this, PageControl1, "ts_CalcProp", "Opcje");
    ts_CalcPropIgnoredList = add_sheet(this, PageControl1, "ts_CalcPropIgnoredList", "Pozycje ignorowane");

    TTabSheet* p = ts_CalcProp;
    l_CalcTemplate = placed<TLabel>(this, p, "l_CalcTemplate", "Szablon: ", 8, 14, 120, 16);
    e_CalcTemplate = placed<TEdit>(this, p, "e_CalcTemplate", {}, 130, 10, 230);
    sb_ChooseTemplateFile = placed<TSpeedButton>(this, p, "sb_ChooseTemplateFile", "...", 364, 10, 24, 21);
    sb_EditTemplateFile = placed<TSpeedButton>(this, p, "sb_EditTemplateFile", "abc", 390, 10, 36, 21);
    l_CalcLibrary = placed<TLabel>(this, p, "l_CalcLibrary", "Katalog nakładów:"_cp, 8, 42, 120, 16);
    e_CalcLibrary = placed<TEdit>(this, p, "e_CalcLibrary", {}, 130, 38, 230);
    sb_ChooseLibraryFile = placed<TSpeedButton>(this, p, "sb_ChooseLibraryFile", "...", 364, 38, 24, 21);
    sb_EditLibraryFile = placed<TSpeedButton>(this, p, "sb_EditLibraryFile", "abc", 390, 38, 36, 21);
    l_Catalog = placed<TLabel>(this, p, "l_Catalog", "Katalog: ", 8, 70, 120, 16);
    e_Catalog = placed<TEdit>(this, p, "e_Catalog", {}, 130, 66, 230);
    sb_ChooseCatalogFile = placed<TSpeedButton>(this, p, "sb_ChooseCatalogFile", "...", 364, 66, 24, 21);
    // The three file boxes cannot be typed into, so a path changes only through its choose button.
    // ShowHint must be on, or the hint holding the path never appears.
    for (TEdit* box : {e_CalcTemplate, e_CalcLibrary, e_Catalog}) {
        box->SetReadOnly(true);
        box->ShowHint = true;
    }
    cb_OnlyActiveTab =
        placed<TCheckBox>(this, p, "cb_OnlyActiveTab", "Uwzględniaj tylko bieżącą zakładkę"_cp, 8, 104, 400, 17);
    cb_ContinuousPosNumbering =
        placed<TCheckBox>(this, p, "cb_ContinuousPosNumbering", "Ciągła numeracja pozycji"_cp, 8, 128, 400, 17);
    cb_RoundingCorrection =
        placed<TCheckBox>(this, p, "cb_RoundingCorrection", "Korekta zaokrągleń"_cp, 8, 152, 400, 17);

    TTabSheet* q = ts_CalcPropIgnoredList;
    cb_IgnoredPositionMessages =
        placed<TCheckBox>(this, q, "cb_IgnoredPositionMessages", "Informuj o zignorowaniu pozycji", 8, 8, 400, 17);
    // With WordWrap off, a long key stays on one visual line, so each line of the memo matches one
    // line of the list.
    m_IgnoredList = placed<TMemo>(this, q, "m_IgnoredList", {}, 8, 30, 420, 180);
    m_IgnoredList->ScrollBars = TScrollStyle::ssVertical;
    m_IgnoredList->WordWrap = false;

    b_Cancel = placed<TButton>(this, this, "b_Cancel", "Anuluj", 160, 264, 90, 25);
    // Escape or Cancel closes the dialog with mrCancel. Save is the Default button, so Enter
    // triggers Save rather than OK. OK gets no ModalResult here.
    b_Cancel->ModalResult = mrCancel;
    b_Cancel->Cancel = true;
    b_Save = placed<TButton>(this, this, "b_Save", "Zapisz", 258, 264, 90, 25);
    b_Save->Default = true;
    b_OK = placed<TButton>(this, this, "b_OK", "&OK", 356, 264, 90, 25);
}
