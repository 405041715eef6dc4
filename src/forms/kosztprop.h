// The estimate parameters dialog: the kind, the price factors, the labour
// rate, the calculation method and the tax, overhead and profit rates, on
// three pages. Its handlers are in src/costing/cost_dialogs.cpp.
#pragma once

#include "platform/comctrls.h"
#include "platform/forms.h"
#include "platform/stdctrls.h"
#include "widgets/aligrid.h"

class TtKosztorysProp : public TForm {
public:
    explicit TtKosztorysProp(TComponent* owner);

    TPageControl* PageControl1;
    TTabSheet* ts_Main;    // "Główne"
    TTabSheet* ts_Prices;  // "Ceny"
    TTabSheet* ts_Rates;   // "Narzuty"

    TCheckBox* cb_SaveCalcParamsInHLV;
    TLabel* l_CalcKind;
    TComboBox* cb_CalcKind;
    TButton* b_ListCustomize;  // "...": the settings dialog on the kinds' list

    TLabel* l_Materials;
    TLabel* l_CorrectionRateM;
    TEdit* e_CorM;
    TLabel* l_Tools;
    TLabel* l_CorrectionRateS;
    TEdit* e_CorS;
    TCheckBox* cb_SingleJobRate;
    TEdit* e_JobRate;
    TRadioGroup* rg_CalculationMode;

    // Titles in column 0, values in column 1: VAT, then the overhead and
    // profit rates; a row's meaning follows its place.
    TStringAlignGrid* sag_Params;

    TButton* b_Cancel;
    TButton* b_Save;
    TButton* b_OK;

    // --- cost_dialogs.cpp -------------------------------------------------------------
    void FormShow(TObject* Sender);
    void b_OKClick(TObject* Sender);
    void b_SaveClick(TObject* Sender);
    void b_CancelClick(TObject* Sender);
    void cb_CalcKindEnter(TObject* Sender);
    void b_ListCustomizeClick(TObject* Sender);
    void e_JobRateKeyPress(TObject* Sender, char& Key);
    void sag_ParamsKeyPress(TObject* Sender, char& Key);
    void connect_handlers();

private:
    // Checks the typed values, stores them and recalculates; false (after
    // saying why) when a value is refused, nothing then stored.
    bool apply();
};

extern TtKosztorysProp* tKosztorysProp;
