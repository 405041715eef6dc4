// The crossing editor: one row per crossing of the current profile with its
// clearance to the pipe, filtered by nodes and medium, a crossing clipboard
// and links between the crossings of two profiles. Its column table, actions
// and departures are in src/editors/kolizje.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "forms/annotation_editor.h"

struct kolizja;

class Ttkolizje : public TAnnotationEditor {
public:
    explicit Ttkolizje(TComponent* owner);

    TToolButton* tb_CrossingInsert;
    TToolButton* tb_CrossingDelete;
    TToolButton* tb_LinkCreate;
    TComboBox* cb_medium;              // "medium:": filters by a part of the medium
    TRadioGroup* rg_PipeOrdinateMode;  // ordinates of the crossing pipe's bottom or axis
    TStatusBar* sb_Status;             // "shown/all" crossings
    TActionList* al_Crossings;
    TAction* a_CrossingInsert;
    TAction* a_CrossingDelete;
    TAction* a_CrossingCopyValue;
    TAction* a_CrossingPasteValue;
    TAction* a_CrossingCopy;
    TAction* a_CrossingCut;
    TAction* a_CrossingPaste;
    TAction* a_LinkCreate;
    TAction* a_LinkDelete;
    TPopupMenu* pm_kolizje;
    TMenuItem* mi_LinkCreate;
    TMenuItem* mi_Automatic;  // "Automat": ticked for an automatic crossing

    // The crossing clipboard, apart from the system's; its medium "null!"
    // marks it empty (made when the window is created).
    std::shared_ptr<kolizja> crossing_clipboard;

    // Drops the all-zero crossings of a profile, sets their constant depth
    // from the settings, checks them and refills the rows.
    void odswiez_kolizje(uint16_t profile) { frame->refresh(profile, true); }
    // One crossing's row refreshed and the profile checked.
    void odswiez_1_kolizje(uint16_t entry, int row, uint16_t profile) { frame->refresh_row(entry, row, profile); }
    // The crossing of the current row (its index in the profile), -1 none.
    int current_crossing();
    void uzupelnij_opis(const std::string& pattern, uint16_t entry, uint16_t profile, std::string& out);
    static void czysty_wpis(kolizja& e);
    // The link removed; with `refresh` the current row shows it.
    void usun_polaczenie_kolizji(uint16_t profile, uint16_t entry, bool refresh);

    void FormCreate(TObject* Sender);
    void sagDblClick(TObject* Sender);
    void sagMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void cb_wez_2KeyDown(TObject*, Word& key, TShiftState shift) { frame->filter_key_down(key, shift); }
    void rg_PipeOrdinateModeClick(TObject* Sender);
    void pm_kolizjePopup(TObject* Sender);
    void mi_AutomaticClick(TObject* Sender);
    void a_CrossingInsertExecute(TObject*) { frame->add_click(); }
    void a_CrossingDeleteExecute(TObject*) { frame->delete_click(); }
    void a_CrossingCopyValueExecute(TObject* Sender);
    void a_CrossingPasteValueExecute(TObject* Sender);
    void a_CrossingCopyExecute(TObject* Sender);
    void a_CrossingCutExecute(TObject* Sender);
    void a_CrossingPasteExecute(TObject* Sender);
    void a_LinkCreateExecute(TObject* Sender);
    void a_LinkCreateUpdate(TObject* Sender);
    void a_LinkDeleteExecute(TObject* Sender);
    void connect_handlers();
};

extern Ttkolizje* tkolizje;
