// The terrain descriptions editor: one row per terrain description of the
// current profile, and the profile's default hatching below the table. Its
// column table and departures are in src/editors/nazwa_terenu.cpp.
#pragma once

#include <cstdint>
#include <string>

#include "forms/annotation_editor.h"

struct teren_opis;

class TtTerrainDesc : public TAnnotationEditor {
public:
    explicit TtTerrainDesc(TComponent* owner);
    TToolButton* tb_TerrainDescAdd;
    TToolButton* tb_TerrainDescDelete;
    TPanel* p_Hatching;
    TLabel* l_TerrainHatchingAs;
    // "nie kreskuj", "grunt rodzimy": the current profile's default hatching.
    TComboBox* cb_TerrainHatchingAs;

    // Refills the rows with a profile's terrain descriptions (the empty ones
    // dropped first).
    void odswiez_wpisy(uint16_t profile) { frame->refresh(profile, true); }
    void odswiez_1_wpis(uint16_t entry, int row, uint16_t profile) { frame->refresh_row(entry, row, profile); }
    void uzupelnij_opis(const std::string& pattern, uint16_t entry, uint16_t profile, std::string& out);
    static void czysty_wpis(teren_opis& e);
    void tb_TerrainDescAddClick(TObject*) { frame->add_click(); }
    void tb_TerrainDescDeleteClick(TObject*) { frame->delete_click(); }
    void cb_TerrainHatchingAsChange(TObject* Sender);
    void connect_handlers();
};

extern TtTerrainDesc* tTerrainDesc;
