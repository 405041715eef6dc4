// The additional terrain ordinates editor.
#pragma once

#include <cstdint>

#include "platform/forms.h"
#include "platform/stdctrls.h"

class TtOrdinates : public TForm {
public:
    explicit TtOrdinates(TComponent* owner);
    // The node choosers: the current profile's nodes.
    TComboBox* cb_wez_1;
    TComboBox* cb_wez_2;
    // Fills the node choosers; they arrive with the editor's contents.
    void przygotuj_wezly() {}
    // Refills the rows with a profile's additional ordinates.
    void odswiez_rzedne(uint16_t) {}
};

extern TtOrdinates* tOrdinates;
