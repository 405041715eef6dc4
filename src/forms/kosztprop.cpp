/*
 * Builds the estimate parameters dialog in three pages. The main page holds the project-save
 * checkbox and the estimate-kind combo with its customise button. The prices page holds the
 * materials and equipment correction factors, a single labour rate, and the calculation-method
 * choice. The rates page holds a grid of eight percentage rates. Defaults are set here for the
 * factors, the rate and the method; the rate values are left empty.
 */
#include "forms/kosztprop.h"

#include "forms/placed_control.h"
#include "platform/builder.h"
#include "platform/sysutils.h"

TtKosztorysProp* tKosztorysProp = nullptr;

TtKosztorysProp::TtKosztorysProp(TComponent* owner) : TForm(owner) {
    set_class_name("TtKosztorysProp");
    SetName("tKosztorysProp");
    SetCaption("Parametry");
    BorderStyle = TFormBorderStyle::bsDialog;
    Position = TPosition::poScreenCenter;
    SetBounds(0, 0, 460, 330);

    PageControl1 = placed<TPageControl>(this, this, "PageControl1", {}, 4, 4, 444, 250);
    ts_Main = add_sheet(this, PageControl1, "ts_Main", "Główne"_cp);
    ts_Prices = add_sheet(this, PageControl1, "ts_Prices", "Ceny");
    ts_Rates = add_sheet(this, PageControl1, "ts_Rates", "Narzuty");

    cb_SaveCalcParamsInHLV = placed<TCheckBox>(this, ts_Main, "cb_SaveCalcParamsInHLV",
                                               "Zapisz parametry kosztorysu z projektem (w pliku HLV)", 8, 12, 420, 17);
    l_CalcKind = placed<TLabel>(this, ts_Main, "l_CalcKind", "Typ kosztorysu: ", 8, 46, 100, 16);
    cb_CalcKind = placed<TComboBox>(this, ts_Main, "cb_CalcKind", {}, 110, 42, 280);
    b_ListCustomize = placed<TButton>(this, ts_Main, "b_ListCustomize", "...", 396, 42, 24);

    l_Materials = placed<TLabel>(this, ts_Prices, "l_Materials", "Materiały: "_cp, 8, 12, 80, 16);
    l_CorrectionRateM =
        placed<TLabel>(this, ts_Prices, "l_CorrectionRateM", "Współczynnik korygujący: "_cp, 90, 12, 160, 16);
    e_CorM = placed<TEdit>(this, ts_Prices, "e_CorM", {}, 256, 8, 80);
    // A correction factor of 1 leaves prices unchanged, and so do the 1 for equipment and the 0
    // rate with its checkbox cleared.
    e_CorM->SetText("1");
    l_Tools = placed<TLabel>(this, ts_Prices, "l_Tools", "Sprzęt: "_cp, 8, 40, 80, 16);
    l_CorrectionRateS =
        placed<TLabel>(this, ts_Prices, "l_CorrectionRateS", "Współczynnik korygujący: "_cp, 90, 40, 160, 16);
    e_CorS = placed<TEdit>(this, ts_Prices, "e_CorS", {}, 256, 36, 80);
    e_CorS->SetText("1");
    cb_SingleJobRate = placed<TCheckBox>(this, ts_Prices, "cb_SingleJobRate",
                                         "Jednolita stawka roboczogodziny [zł]: "_cp, 8, 72, 246, 17);
    cb_SingleJobRate->SetChecked(false);
    e_JobRate = placed<TEdit>(this, ts_Prices, "e_JobRate", {}, 256, 70, 80);
    e_JobRate->SetText("0");
    rg_CalculationMode =
        placed<TRadioGroup>(this, ts_Prices, "rg_CalculationMode", "Metoda obliczeń"_cp, 8, 104, 420, 50);
    // Three columns put the three methods on one row. ItemIndex 1 selects the second item, so the
    // item order is what gives each index its meaning.
    rg_CalculationMode->Columns = 3;
    set_items(rg_CalculationMode->Items(), {"Uproszczona", "Szczegółowa"_cp, "Nie przeliczaj"});
    rg_CalculationMode->SetItemIndex(1);

    // Eight rows match the eight titles that SetCol writes into fixed column 0. Only column 1,
    // which is 50 wide, is edited, one rate per row.
    sag_Params = placed<TStringAlignGrid>(this, ts_Rates, "sag_Params", {}, 4, 4, 428, 190);
    sag_Params->SetColCount(2);
    sag_Params->SetRowCount(8);
    sag_Params->SetFixedCols(1);
    sag_Params->SetFixedRows(0);
    sag_Params->SetColWidth(0, 350);
    sag_Params->SetColWidth(1, 50);
    sag_Params->SetDefaultRowHeight(22);
    sag_Params->Options |= goEditing;
    sag_Params->SetCol(0, {"Stawka VAT [%]", "Koszty pośrednie od Robocizny [%]"_cp,
                           "Koszty pośrednie od Sprzętu [%]"_cp, "Zysk od Robocizny [%]", "Zysk od Materiałów [%]"_cp,
                           "Zysk od Sprzętu [%]"_cp, "Zysk od kosztów pośrednich od Robocizny [%]"_cp,
                           "Zysk od kosztów pośrednich od Sprzętu [%]"_cp});

    b_Cancel = placed<TButton>(this, this, "b_Cancel", "Anuluj", 160, 264, 90, 25);
    // Escape closes the dialog with mrCancel. Save is the Default button, so Enter triggers Save.
    // OK gets no ModalResult here, so it does not close the form by itself.
    b_Cancel->ModalResult = mrCancel;
    b_Cancel->Cancel = true;
    b_Save = placed<TButton>(this, this, "b_Save", "Zapisz", 258, 264, 90, 25);
    b_Save->Default = true;
    b_OK = placed<TButton>(this, this, "b_OK", "&OK", 356, 264, 90, 25);
}
