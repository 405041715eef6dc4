// The bulk value change dialog: the new value and how it applies (set,
// multiply by, change by), and the optional condition on the present value.
// Its handlers are in src/app/rys1_bulk.cpp.
#pragma once

#include "platform/forms.h"
#include "platform/stdctrls.h"

class TtNewValue : public TForm {
public:
    explicit TtNewValue(TComponent* owner);

    // "Nowa wartość: ": "jak poniżej" (0, set), "pomnóż przez" (1, multiply
    // by), "zmień o" (2, change by), in three columns.
    TRadioGroup* rg_NewValue;
    TEdit* e_NewValue;  // the value
    // "Tylko jeżeli obecna wartość jest": the boxes and the value compared.
    TGroupBox* gb_Conditions;
    TCheckBox* cb_CondLowerThan;   // "mniejsza niż"
    TCheckBox* cb_CondEqual;       // "równa"
    TCheckBox* cb_CondBiggerThan;  // "większa niż"
    TEdit* e_CurrentValue;
    TButton* b_OK;      // "&OK", default
    TButton* b_Cancel;  // "Anuluj"

    // A text column takes its new value only as set, with "równa" alone;
    // a numeric column gets the radio group and all three boxes back (they
    // keep their checks).
    void FormShow(TObject* Sender);
    // Both edits: for a numeric column "." and "," become the decimal separator.
    void e_NewValueKeyPress(TObject* Sender, char& key);
    // Changes the selected cells of the main table's column.
    void b_OKClick(TObject* Sender);
    void connect_handlers();
};

extern TtNewValue* tNewValue;
