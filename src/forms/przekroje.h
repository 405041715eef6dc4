// The cross-section editor: one row per cross-section mark of the current
// profile with the terrain, pipe-bottom and trench-bottom ordinates at it;
// its "Geo" column opens the geotechnical section (TtGeo). Its column table
// and departures are in src/editors/przekroje.cpp.
#pragma once

#include <cstdint>

#include "forms/annotation_editor.h"

struct przekroj;

class Ttprzekroje : public TAnnotationEditor {
public:
    explicit Ttprzekroje(TComponent* owner);
    TToolButton* tb_CrossSectionAdd;
    TToolButton* tb_CrossSectionDelete;

    // Drops a profile's empty cross-sections and refills the rows.
    void odswiez_przekroje(uint16_t profile) { frame->refresh(profile, true); }
    void odswiez_1_przekroj(uint16_t entry, int row, uint16_t profile) { frame->refresh_row(entry, row, profile); }
    static void czysty_wpis(przekroj& e);
    void tb_CrossSectionAddClick(TObject*) { frame->add_click(); }
    void tb_CrossSectionDeleteClick(TObject*) { frame->delete_click(); }
    // A mouse button released over "Geo" opens the geotechnical section.
    void sagMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void cb_wez_1KeyDown(TObject*, Word& key, TShiftState shift) { frame->filter_key_down(key, shift); }
    // The geotechnical section of the mark on the current row (when the
    // row shows one).
    void open_geo();
    void connect_handlers();
};

extern Ttprzekroje* tprzekroje;
