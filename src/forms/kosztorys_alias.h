// The alias chooser: for a position key the library lacks, the user picks
// an existing library position of the same unit, and the missing key is
// stored in the library as its alias. Its handlers are in
// src/costing/cost_dialogs.cpp.
#pragma once

#include "platform/forms.h"
#include "platform/stdctrls.h"

class TtKosztorysAlias : public TForm {
public:
    explicit TtKosztorysAlias(TComponent* owner);

    TEdit* e_search;
    // One item "index=" per library position shown, owner-drawn.
    TListBox* lb_knrs;
    TButton* b_Cancel;
    TButton* b_OK;

    // --- cost_dialogs.cpp -------------------------------------------------------------
    void FormShow(TObject* Sender);
    void e_searchChange(TObject* Sender);
    void e_searchKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void lb_knrsDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);
    void lb_knrsKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void lb_knrsDblClick(TObject* Sender);
    void connect_handlers();
};

extern TtKosztorysAlias* tKosztorysAlias;
