/*
 * Lays out the pipe-table window by hand: five list actions with their captions and shortcuts, a
 * toolbar running four of them, a popup menu with all five, a Cancel/OK bar and a four-column grid
 * with one header row. The actions are what the toolbar buttons and the menu items run. No
 * handlers are bound here.
 */
#include "forms/pipes_params.h"

#include "platform/builder.h"
#include "platform/cp1250.h"
#include "widgets/aligrid.h"

TtPipesParams* tPipesParams = nullptr;

namespace {

// The form width derives from it: 4 × 114 + 30 = 486 pixels, 30 more than the four columns.
constexpr int column_width = 114;
constexpr int form_width = 4 * column_width + 30;
constexpr int form_height = 380;

}  // namespace

TtPipesParams::TtPipesParams(TComponent* owner) : TForm(owner) {
    set_class_name("TtPipesParams");
    SetName("tPipesParams");
    SetCaption("Parametry rur");
    Position = TPosition::poOwnerFormCenter;
    SetBounds(0, 0, form_width, form_height);
    // The minimum width equals the starting width, so the window can grow but never gets narrower
    // than its starting width of 486.
    Constraints.MinWidth = form_width;
    Constraints.MinHeight = 200;

    al_Pipes = new TActionList(this);
    al_Pipes->SetName("al_Pipes");
    // A shortcut of 0 gives "Dodaj" no key, unlike the other four actions.
    a_AddPipe = add_list_action(this, al_Pipes, "a_AddPipe", "Dodaj", 0);
    a_InsertPipe = add_list_action(this, al_Pipes, "a_InsertPipe", "Wstaw", ShortCut(VK_INSERT, 0));
    a_RemovePipe = add_list_action(this, al_Pipes, "a_RemovePipe", "Usuń"_cp, ShortCut(VK_DELETE, 0));
    a_Paste = add_list_action(this, al_Pipes, "a_Paste", "Wklej ze schowka", ShortCut('V', ssCtrl));
    a_Copy = add_list_action(this, al_Pipes, "a_Copy", "Kopiuj tabelę do schowka"_cp, ShortCut('C', ssCtrl));

    tb_Pipes = new TToolBar(this);
    tb_Pipes->SetName("tb_Pipes");
    tb_Pipes->SetBounds(0, 0, form_width, 28);
    tb_Pipes->SetAlign(TAlign::alTop);
    tb_Pipes->SetParent(this);
    tb_AddPipe = add_action_button(this, tb_Pipes, "tb_AddPipe", a_AddPipe, 0, 80);
    tb_InsertPipe = add_action_button(this, tb_Pipes, "tb_InsertPipe", a_InsertPipe, 80, 80);
    tb_RemovePipe = add_action_button(this, tb_Pipes, "tb_RemovePipe", a_RemovePipe, 160, 80);
    // The buttons sit side by side at left 0, 80, 160 and 240, and Paste is wider at 140. a_Copy
    // gets no button and is reached only through the popup menu and Ctrl+C.
    tb_Paste = add_action_button(this, tb_Pipes, "tb_Paste", a_Paste, 240, 140);

    pm_Pipes = new TPopupMenu(this);
    pm_Pipes->SetName("pm_Pipes");
    for (TAction* a : {a_AddPipe, a_InsertPipe, a_RemovePipe, a_Paste, a_Copy}) {
        auto* mi = new TMenuItem(this);
        mi->SetAction(a);
        pm_Pipes->Items()->Add(mi);
    }

    p_Buttons = add_button_bar(this, form_width, form_height);
    // Cancel closes the window with mrCancel, and its Cancel flag lets Escape press it.
    b_Cancel = add_dialog_button(this, p_Buttons, "b_Cancel", "Anuluj", form_width - 176, mrCancel);
    b_Cancel->Cancel = true;
    // With mrNone, pressing OK does not close the window by itself.
    b_OK = add_dialog_button(this, p_Buttons, "b_OK", "OK", form_width - 90, mrNone);

    sag_Pipes = new TStringAlignGrid(this);
    sag_Pipes->SetName("sag_Pipes");
    // The height leaves out the 28-pixel toolbar and 37 more pixels, though alClient then sizes
    // the grid to the room left.
    sag_Pipes->SetBounds(0, 28, form_width, form_height - 28 - 37);
    sag_Pipes->SetAlign(TAlign::alClient);
    sag_Pipes->SetColCount(4);
    // One fixed header row plus one data row to start editing in.
    sag_Pipes->SetRowCount(2);
    sag_Pipes->SetFixedCols(0);
    sag_Pipes->SetFixedRows(1);
    for (int c = 0; c < 4; ++c) sag_Pipes->SetColWidth(c, column_width);
    sag_Pipes->Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect | goEditing |
                         goDrawFocusSelected;
    sag_Pipes->AutoEditNextCell = true;
    sag_Pipes->WantReturns = true;
    sag_Pipes->SetCell(0, 0, "Średnica [mm]"_cp);
    sag_Pipes->SetCell(1, 0, "Grubość śc. [mm]"_cp);
    sag_Pipes->SetCell(2, 0, "Długość [mm]"_cp);
    sag_Pipes->SetCell(3, 0, "Nr katalogowy");
    sag_Pipes->PopupMenu = pm_Pipes;
    sag_Pipes->SetParent(this);
}
