// The pipe table: the sizes of the object editor's working pipe series, one
// row per stock length (diameter and wall thickness on a size's first row,
// each length with its catalogue number). Its handlers are in
// src/editors/pipes_params.cpp.
#pragma once

#include "platform/comctrls.h"
#include "platform/forms.h"
#include "platform/grids.h"
#include "platform/menus.h"
#include "platform/stdctrls.h"

class TStringAlignGrid;

class TtPipesParams : public TForm {
public:
    explicit TtPipesParams(TComponent* owner);

    TToolBar* tb_Pipes;
    TToolButton* tb_AddPipe;
    TToolButton* tb_InsertPipe;
    TToolButton* tb_RemovePipe;
    TToolButton* tb_Paste;
    TActionList* al_Pipes;
    TAction* a_AddPipe;     // "Dodaj"
    TAction* a_InsertPipe;  // "Wstaw" (Insert)
    TAction* a_RemovePipe;  // "Usuń" (Delete)
    TAction* a_Paste;       // "Wklej ze schowka" (Ctrl+V)
    TAction* a_Copy;        // "Kopiuj tabelę do schowka" (Ctrl+C)
    TPopupMenu* pm_Pipes;
    // "Średnica [mm]", "Grubość śc. [mm]", "Długość [mm]", "Nr katalogowy".
    TStringAlignGrid* sag_Pipes;
    TPanel* p_Buttons;
    TButton* b_Cancel;
    TButton* b_OK;

    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void b_OKClick(TObject* Sender);
    void sag_PipesKeyPress(TObject* Sender, char& Key);
    void sag_PipesKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void sag_PipesAfterEdit(TObject* Sender, int ACol, int ARow);
    void sag_PipesDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
    void a_AddPipeExecute(TObject* Sender);
    void a_InsertPipeExecute(TObject* Sender);
    void a_RemovePipeExecute(TObject* Sender);
    void a_PasteExecute(TObject* Sender);
    void a_CopyExecute(TObject* Sender);
    // The table's commands wait while a cell is being edited, so that their
    // keys reach the cell.
    void a_TableUpdate(TObject* Sender);
    void connect_handlers();
};

extern TtPipesParams* tPipesParams;
