/*
 * Builds the resource dialog's controls and nothing else: a type choice, rows of captions and
 * boxes for index, name, unit, price and norm, a "Kalkulacja" group with three progress bars and
 * their percentage labels, and the Cancel and OK buttons. Handlers are attached by
 * connect_handlers, and PrepareToShow fills the boxes for a given resource, so the constructor
 * only fixes layout and defaults.
 */
#include "forms/material_prop.h"

#include "forms/placed_control.h"
#include "platform/builder.h"
#include "platform/sysutils.h"

TtMaterialProp* tMaterialProp = nullptr;

namespace {

// Every caption in this dialog has height 16; only the parent, position and width vary.
TLabel* label(TtMaterialProp* f, TWinControl* parent, const char* name, std::string_view caption, int left, int top,
              int width) {
    return placed<TLabel>(f, parent, name, caption, left, top, width, 16);
}

}  // namespace

TtMaterialProp::TtMaterialProp(TComponent* owner) : TForm(owner) {
    set_class_name("TtMaterialProp");
    SetName("tMaterialProp");
    SetCaption("Zasób"_cp);
    BorderStyle = TFormBorderStyle::bsDialog;
    Position = TPosition::poScreenCenter;
    // With KeyPreview set, FormKeyDown sees keystrokes before the focused box does.
    KeyPreview = true;
    SetBounds(0, 0, 420, 370);

    rg_Type = placed<TRadioGroup>(this, this, "rg_Type", "Typ: ", 8, 4, 396, 40);
    rg_Type->Columns = 3;
    set_items(rg_Type->Items(), {"Robocizna", "Materiał"_cp, "Sprzęt"_cp});
    // Index 1, "Materiał", is the default type until the dialog is filled.
    rg_Type->SetItemIndex(1);
    l_Index = label(this, this, "l_Index", "Indeks: ", 8, 54, 120);
    e_Index = placed<TEdit>(this, this, "e_Index", {}, 130, 50, 120);
    l_Name = label(this, this, "l_Name", "Nazwa: ", 8, 80, 120);
    e_Name = placed<TEdit>(this, this, "e_Name", {}, 130, 76, 274);
    l_Unit = label(this, this, "l_Unit", "Jednostka: ", 8, 106, 120);
    cb_Unit = placed<TComboBox>(this, this, "cb_Unit", {}, 130, 102, 120);
    // Owner-drawn fixed items are not painted by the box itself, so cb_UnitDrawItem must be
    // connected or the unit list shows blank rows.
    cb_Unit->Style = TComboBoxStyle::csOwnerDrawFixed;
    // The unit texts are data of the program: no language gives them.
    cb_Unit->Tag = 100;
    // Its items, the unit texts with their codes, come with the handlers.
    l_Price = label(this, this, "l_Price", "Cena netto: ", 8, 132, 120);
    e_Price = placed<TEdit>(this, this, "e_Price", {}, 130, 128, 120);
    // Height 23 at top 127 keeps the button level with the 21-high price box beside it.
    b_CopyPriceFromCatalogue =
        placed<TButton>(this, this, "b_CopyPriceFromCatalogue", "Cena z katalogu", 258, 127, 120, 23);
    l_Norm = label(this, this, "l_Norm", "Nakład: "_cp, 8, 158, 120);
    e_Norm = placed<TEdit>(this, this, "e_Norm", {}, 130, 154, 120);

    // Coordinates of the controls inside use the group box as parent, so their tops (18 to 90)
    // count from its top edge at 184.
    gb_Calculation = placed<TGroupBox>(this, this, "gb_Calculation", "Kalkulacja ", 8, 184, 396, 108);
    l_Limit = label(this, gb_Calculation, "l_Limit", "Limit: ", 8, 18, 170);
    l_LimitValue = label(this, gb_Calculation, "l_LimitValue", {}, 180, 18, 100);
    l_Total = label(this, gb_Calculation, "l_Total", "Wartość netto b/n [zł]: "_cp, 8, 38, 170);
    l_TotalValue = label(this, gb_Calculation, "l_TotalValue", {}, 180, 38, 100);
    l_Percentage = label(this, gb_Calculation, "l_Percentage", "Udział K/E/P [%]: "_cp, 8, 58, 170);
    // Each bar sits at tops 58, 74 and 90, with its value label 2 px higher at left 326, to the
    // right of the 140-wide bar.
    g_c = placed<TProgressBar>(this, gb_Calculation, "g_c", {}, 180, 58, 140, 12);
    l_PercentCalcValue = label(this, gb_Calculation, "l_PercentCalcValue", {}, 326, 56, 60);
    g_e = placed<TProgressBar>(this, gb_Calculation, "g_e", {}, 180, 74, 140, 12);
    l_PercentElementValue = label(this, gb_Calculation, "l_PercentElementValue", {}, 326, 72, 60);
    g_p = placed<TProgressBar>(this, gb_Calculation, "g_p", {}, 180, 90, 140, 12);
    l_PercentPositionValue = label(this, gb_Calculation, "l_PercentPositionValue", {}, 326, 88, 60);

    // ModalResult and Cancel let Escape or a click close the dialog as cancelled; b_OK gets no
    // ModalResult, so closing with OK is up to b_OKClick.
    b_Cancel = placed<TButton>(this, this, "b_Cancel", "Anuluj", 216, 302, 90, 25);
    b_Cancel->ModalResult = mrCancel;
    b_Cancel->Cancel = true;
    b_OK = placed<TButton>(this, this, "b_OK", "&OK", 314, 302, 90, 25);
}
