// The casing-pipes editor: one row per casing pipe of the current profile.
// Its column table and departures are in src/editors/oslonowe.cpp.
#pragma once

#include <cstdint>
#include <string>

#include "forms/annotation_editor.h"

struct oslonowa;

class Ttoslonowe : public TAnnotationEditor {
public:
    explicit Ttoslonowe(TComponent* owner);
    TToolButton* tb_ProtectingTubesAdd;
    TToolButton* tb_ProtectingTubesDelete;

    // Refills the rows with a profile's casing pipes, dropping the empty
    // ones first with `purge`.
    void odswiez_oslonowe(uint16_t profile, bool purge) { frame->refresh(profile, purge); }
    void odswiez_1_oslonowa(uint16_t entry, int row, uint16_t profile) { frame->refresh_row(entry, row, profile); }
    void uzupelnij_opis(const std::string& pattern, uint16_t entry, uint16_t profile, std::string& out);
    static void czysty_wpis(oslonowa& e);
    void tb_ProtectingTubesAddClick(TObject*) { frame->add_click(); }
    void tb_ProtectingTubesDeleteClick(TObject*) { frame->delete_click(); }
    void connect_handlers();
};

extern Ttoslonowe* toslonowe;
