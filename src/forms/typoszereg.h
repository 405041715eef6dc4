// The pipe-series window: the project's pipe series, one line each, added
// from the library, edited in the object editor, deleted, and set as the
// default series of the current profile, of the profiles of its network
// type or of all profiles (the current profile's default drawn in bold).
// Its handlers are in src/editors/typoszereg.cpp.
#pragma once

#include "platform/comctrls.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/stdctrls.h"

class TtPipeSystem : public TForm {
public:
    explicit TtPipeSystem(TComponent* owner);

    TToolBar* tb_System;
    TToolButton* tb_Add;
    TToolButton* tb_Edit;
    TToolButton* tb_Delete;
    TToolButton* tb_SetAsDefault;
    TToolButton* tb_SetAsDefaultForAllTheSameType;
    TToolButton* tb_SetAsDefaultForAll;
    TActionList* al_System;
    TAction* a_Add;                            // "Dodaj..."
    TAction* a_Edit;                           // "Edytuj..."
    TAction* a_Delete;                         // "Usuń..."
    TAction* a_SetAsDefault;                   // "Ustaw jako domyślny"
    TAction* a_SetAsDefaultForAllTheSameType;  // "Ustaw jako domyślny dla typu"
    TAction* a_SetAsDefaultForAll;             // "Ustaw jako domyślny dla wszystkich"
    // One line per series of the project, in its order: "id=name".
    TListBox* lb_System;
    // Under the list: what "Dodaj..." does to the current profile.
    TLabel* l_AddSetsDefault;

    // Lists the project's series again, the selected line kept while it exists.
    void odswiez();
    // Deletes series `index` after the question; the nodes that named it
    // take their profile's default.
    void usun(int index);
    // The selected series as the default of every profile (`all`) or of the
    // profiles of the current profile's network type, after the question.
    void SetAsDefault(bool all);

    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void lb_SystemDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);
    void lb_SystemKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void a_AddExecute(TObject* Sender);
    void a_DeleteExecute(TObject* Sender);
    void a_EditExecute(TObject* Sender);
    void a_SetAsDefaultExecute(TObject* Sender);
    void a_SetAsDefaultForAllExecute(TObject* Sender);
    void a_SetAsDefaultForAllTheSameTypeExecute(TObject* Sender);
    void connect_handlers();
};

extern TtPipeSystem* tPipeSystem;
