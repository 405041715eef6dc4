// The casing-pipes editor.
#pragma once

#include <cstdint>

#include "platform/forms.h"
#include "platform/stdctrls.h"

class Ttoslonowe : public TForm {
public:
    explicit Ttoslonowe(TComponent* owner);
    // The node choosers: the current profile's nodes.
    TComboBox* cb_wez_1;
    TComboBox* cb_wez_2;
    // Fills the node choosers; they arrive with the editor's contents.
    void przygotuj_wezly() {}
    // Refills the rows with a profile's casing pipes.
    void odswiez_oslonowe(uint16_t, bool) {}
};

extern Ttoslonowe* toslonowe;
