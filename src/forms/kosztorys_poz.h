// The estimate position editor.
#pragma once

#include "platform/forms.h"
#include "platform/stdctrls.h"

class TtKosztorysPoz : public TForm {
public:
    explicit TtKosztorysPoz(TComponent* owner);

    // The colour box of the position in the catalogue; a caller that asks
    // for a new library position sets its tag to 1.
    TPanel* pColor;
};

extern TtKosztorysPoz* tKosztorysPoz;
