// The terrain descriptions editor.
#pragma once

#include <cstdint>

#include "platform/forms.h"
#include "platform/stdctrls.h"

class TtTerrainDesc : public TForm {
public:
    explicit TtTerrainDesc(TComponent* owner);
    // The node choosers: the current profile's nodes.
    TComboBox* cb_wez_1;
    TComboBox* cb_wez_2;
    // Fills the node choosers; they arrive with the editor's contents.
    void przygotuj_wezly() {}
    // Refills the rows with a profile's terrain descriptions.
    void odswiez_wpisy(uint16_t) {}
};

extern TtTerrainDesc* tTerrainDesc;
