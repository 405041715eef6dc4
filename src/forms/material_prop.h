// The resource dialog "Material": a new catalogue entry, an existing one, a
// resource the estimates use, or a resource of the position being edited.
// Its handlers are in src/costing/catalogue_window.cpp.
#pragma once

#include <cstdint>

#include "platform/comctrls.h"
#include "platform/forms.h"
#include "platform/stdctrls.h"

struct koszt_material;

class TtMaterialProp : public TForm {
public:
    explicit TtMaterialProp(TComponent* owner);

    TRadioGroup* rg_Type;  // "Robocizna", "Materiał", "Sprzęt"
    TLabel* l_Index;
    TEdit* e_Index;
    TLabel* l_Name;
    TEdit* e_Name;
    TLabel* l_Unit;
    // The unit texts of every unit code that has one, sorted; each drawn
    // with its code in grey.
    TComboBox* cb_Unit;
    TLabel* l_Price;  // blue when the estimates price the resource differently
    TEdit* e_Price;
    TLabel* l_Norm;
    TEdit* e_Norm;
    TButton* b_CopyPriceFromCatalogue;
    // A resource of a position: its limit, value and shares.
    TGroupBox* gb_Calculation;
    TLabel* l_Limit;
    TLabel* l_LimitValue;
    TLabel* l_Total;
    TLabel* l_TotalValue;
    TLabel* l_Percentage;
    TProgressBar* g_c;
    TLabel* l_PercentCalcValue;
    TProgressBar* g_e;
    TLabel* l_PercentElementValue;
    TProgressBar* g_p;
    TLabel* l_PercentPositionValue;
    TButton* b_OK;
    TButton* b_Cancel;

    // --- catalogue_window.cpp ---------------------------------------------------------
    // Fills the dialog for a resource (a unit code 0 asks for a new one);
    // of a position: the estimate, element and position it belongs to.
    void PrepareToShow(const koszt_material& resource, int16_t estimate, bool of_position, int16_t position,
                       int32_t element);
    // The price box's caption is blue: the estimates price it differently.
    bool varied_price() const;

    void FormShow(TObject* Sender);
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void b_OKClick(TObject* Sender);
    void b_CancelClick(TObject* Sender);
    void b_CopyPriceFromCatalogueClick(TObject* Sender);
    void cb_UnitDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);
    void e_PriceKeyPress(TObject* Sender, char& Key);
    void e_IndexKeyPress(TObject* Sender, char& Key);
    void connect_handlers();

private:
    bool of_position_ = false;
    bool varied_ = false;
    // The resource the dialog builds from its boxes.
    koszt_material typed() const;
};

extern TtMaterialProp* tMaterialProp;
