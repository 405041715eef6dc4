// The quantity prompt: the library position about to be inserted into an
// estimate, its quantity and, when it has one, its extra parameter.
#pragma once

#include "platform/forms.h"
#include "platform/stdctrls.h"

class TtAdd : public TForm {
public:
    explicit TtAdd(TComponent* owner);

    TGroupBox* GroupBox1;
    TLabel* l_KnrName;         // the catalogue reference (bold)
    TLabel* l_KnrDescription;  // the description
    TPanel* Bevel1;            // the separator line
    TLabel* l_Quantity;        // "Obmiar [unit]:"
    TEdit* e_ilosc;
    TLabel* l_Parameter;  // the extra parameter's description
    TEdit* e_par1;
    TButton* b_Cancel;
    TButton* b_OK;

    // Fills the texts and boxes from the library position selected in the
    // estimate window's list.
    void FormShow(TObject* Sender);
    void connect_handlers();
};

extern TtAdd* tAdd;
