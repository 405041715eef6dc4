// The additional terrain ordinates editor: one row per additional ordinate
// of the current profile. Its column table and departures are in
// src/editors/rzedne.cpp.
#pragma once

#include <cstdint>
#include <string>

#include "forms/annotation_editor.h"

struct rzedne_npm;

class TtOrdinates : public TAnnotationEditor {
public:
    explicit TtOrdinates(TComponent* owner);
    TToolButton* tb_OrdinateAdd;
    TToolButton* tb_OrdinateDelete;

    // Refills the rows with a profile's additional ordinates (the empty ones
    // dropped first).
    void odswiez_rzedne(uint16_t profile) { frame->refresh(profile, true); }
    void odswiez_1(uint16_t entry, int row, uint16_t profile) { frame->refresh_row(entry, row, profile); }
    void uzupelnij_opis(const std::string& pattern, uint16_t entry, uint16_t profile, std::string& out);
    static void czysty_wpis(rzedne_npm& e);
    void tb_OrdinateAddClick(TObject*) { frame->add_click(); }
    void tb_OrdinateDeleteClick(TObject*) { frame->delete_click(); }
    void connect_handlers();
};

extern TtOrdinates* tOrdinates;
