// The node chooser: one node of one profile of the project, picked to link
// the crossing editor's current crossing to it, to connect the sump list's
// selected sump to it, or to copy it into the main table's current node
// (or a new node before it). Who opened it says which. The handlers are in
// src/editors/kopiuj.cpp.
#pragma once

#include "forms/ed_obiekt.h"
#include "platform/forms.h"
#include "platform/stdctrls.h"

class Ttcopy : public TForm {
public:
    explicit Ttcopy(TComponent* owner);

    TComboBox* lb_ProfileList;   // every profile of the project, in order
    TLabel* l_lb_NodeList;       // "Skopiuj dane z węzła:"
    TListBox* lb_NodeList;       // the node names of the chosen profile
    TCheckBox* cb_Copy2NewNode;  // "do nowego węzła" (copying only)
    TLabel* l_e_DistanceToCrossing;
    TEdit* e_DistanceToCrossing;  // metres from the node to the crossing (linking only)
    TPanel* p_Buttons;
    TButton* sb_OK;
    TButton* sb_Cancel;

    // Who opened the chooser this time: the crossing editor (linking), the
    // sump list (connecting its sump), the insertion of a sump (connecting
    // the current node to the sump of the node chosen), anyone else
    // (copying a node). Set by show_for and forgotten when it returns.
    object_context context;

    // Shows the chooser modally for the opener; returns the modal result.
    int show_for(const object_context& ctx);
    // The chooser's mode as its opener gives it.
    bool linking() const { return context.from(object_opener::crossing_editor); }
    bool connecting_sump() const { return !linking() && context.from(object_opener::sump_list); }
    bool joining_sump() const {
        return !linking() && !connecting_sump() && context.opener == object_opener::insertion && context.kind == "sump";
    }

    void FormShow(TObject* Sender);
    void lb_ProfileListChange(TObject* Sender);
    void lb_NodeListDblClick(TObject* Sender);
    void lb_NodeListKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void sb_CancelClick(TObject* Sender);
    void e_DistanceToCrossingKeyPress(TObject* Sender, char& Key);
    void connect_handlers();
};

extern Ttcopy* tcopy;
