// The plot-boundary editor.
#pragma once

#include <cstdint>

#include "platform/forms.h"
#include "platform/stdctrls.h"

class TtBoundaryDesc : public TForm {
public:
    explicit TtBoundaryDesc(TComponent* owner);
    // The node choosers: the current profile's nodes.
    TComboBox* cb_wez_1;
    TComboBox* cb_wez_2;
    // Fills the node choosers; they arrive with the editor's contents.
    void przygotuj_wezly() {}
    // Refills the rows with a profile's plot boundaries.
    void odswiez_wpisy(uint16_t) {}
};

extern TtBoundaryDesc* tBoundaryDesc;
