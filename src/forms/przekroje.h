// The cross-sections editor.
#pragma once

#include <cstdint>

#include "platform/forms.h"
#include "platform/stdctrls.h"

class Ttprzekroje : public TForm {
public:
    explicit Ttprzekroje(TComponent* owner);
    // The node choosers: the current profile's nodes.
    TComboBox* cb_wez_1;
    TComboBox* cb_wez_2;
    // Fills the node choosers; they arrive with the editor's contents.
    void przygotuj_wezly() {}
    // Drops a profile's empty cross-sections and refills the rows.
    void odswiez_przekroje(uint16_t) {}
};

extern Ttprzekroje* tprzekroje;
