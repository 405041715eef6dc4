// The geotechnical section dialog: the soil layers and the ground-water
// depth of the cross-section mark on the cross-section editor's current row.
// Its handlers are in src/editors/geo1.cpp.
#pragma once

#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/stdctrls.h"
#include "widgets/aligrid.h"

class TtGeo : public TForm {
public:
    explicit TtGeo(TComponent* owner);

    // One row per layer, top layer first: "Rodzaj gruntu", "Grubość [m]",
    // "Skrót"; rows can be dragged to another place.
    TStringAlignGrid* sag_SoilProfile;
    TLabel* l_e_WaterAOD;
    TEdit* e_WaterAOD;      // the ground-water depth; empty: none
    TListBox* lb_SoilType;  // soils: a name, "|" and its abbreviation
    TPopupMenu* pm_SoilType;
    TActionList* al_Geo;
    TAction* a_AddToCurrent;   // "Dołącz"
    TAction* a_LayerAdd;       // "Dodaj"
    TAction* a_LayerExchange;  // "Zastąp"
    TAction* a_LayerDelete;    // "Usuń": no effect, in no menu
    TButton* b_EditList;       // "Edytuj listę..."
    TButton* b_Cancel;
    TButton* b_OK;

    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    // OK: the layers and the ground water into the mark.
    void SpeedButton2Click(TObject* Sender);
    // The selected soil into the table: a new row at the end (`add_row`),
    // joined to the current row's (`append`), or in place of it.
    void add_layer(bool add_row, bool append);
    // A soil picked from the list (double click or Enter): with Shift a new
    // row, with Ctrl joined to the current row's, plain into a blank current
    // row or else a new one.
    void pick_soil(bool shift, bool ctrl);
    void lb_SoilTypeDblClick(TObject* Sender);
    void lb_SoilTypeKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void a_LayerAddExecute(TObject* Sender);
    void sag_SoilProfileKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void sag_SoilProfileKeyPress(TObject* Sender, char& Key);
    void sag_SoilProfileAfterEdit(TObject* Sender, int ACol, int ARow);
    void e_WaterAODKeyPress(TObject* Sender, char& Key);
    void b_EditListClick(TObject* Sender);
    void connect_handlers();
};

extern TtGeo* tGeo;
