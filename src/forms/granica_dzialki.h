// The plot-boundary editor: one row per plot-boundary mark of the current
// profile, the automatic ones in italics. Its column table and departures
// are in src/editors/granica_dzialki.cpp.
#pragma once

#include <cstdint>

#include "forms/annotation_editor.h"

struct granica_opis;

class TtBoundaryDesc : public TAnnotationEditor {
public:
    explicit TtBoundaryDesc(TComponent* owner);
    TToolButton* tb_BoundaryDescAdd;
    TToolButton* tb_BoundaryDescDelete;
    TPopupMenu* pm_opisy;
    TMenuItem* mi_Automatic;  // "Z automatu": ticked for an automatic mark

    // Refills the rows with a profile's plot boundaries (the empty ones
    // dropped first).
    void odswiez_wpisy(uint16_t profile) { frame->refresh(profile, true); }
    void odswiez_1_wpis(uint16_t entry, int row, uint16_t profile) { frame->refresh_row(entry, row, profile); }
    static void czysty_wpis(granica_opis& e);
    void tb_BoundaryDescAddClick(TObject*) { frame->add_click(); }
    void tb_BoundaryDescDeleteClick(TObject*) { frame->delete_click(); }
    void pm_opisyPopup(TObject* Sender);
    void mi_AutomaticClick(TObject* Sender);
    void connect_handlers();
};

extern TtBoundaryDesc* tBoundaryDesc;
