// The crossings editor.
#pragma once

#include <cstdint>

#include "platform/forms.h"
#include "platform/stdctrls.h"

class Ttkolizje : public TForm {
public:
    explicit Ttkolizje(TComponent* owner);
    // The node choosers: the current profile's nodes.
    TComboBox* cb_wez_1;
    TComboBox* cb_wez_2;
    // Fills the node choosers; they arrive with the editor's contents.
    void przygotuj_wezly() {}
    // Drops the all-zero crossings of a profile and refills the rows with
    // the rest; the rows arrive with the editor's contents.
    void odswiez_kolizje(uint16_t) {}

    TRadioGroup* rg_PipeOrdinateMode;  // ordinates of the crossing pipe's bottom or axis
};

extern Ttkolizje* tkolizje;
