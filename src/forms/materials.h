// The catalogue window.
#pragma once

#include "platform/comctrls.h"
#include "platform/forms.h"
#include "platform/stdctrls.h"

class TtMaterials : public TForm {
public:
    explicit TtMaterials(TComponent* owner);

    TRadioGroup* rg_SearchWide;  // where a search matches
    // The progress of a catalogue being written or a price list being
    // imported (0 to 100); shown only meanwhile.
    TProgressBar* Gauge;
};

extern TtMaterials* tMaterials;
