/*
 * Builds the alias chooser's controls: an owner-drawn list of library positions, a search box
 * under it, and the Cancel and OK buttons. No event handler is attached here.
 */
#include "forms/kosztorys_alias.h"

#include "platform/sysutils.h"

TtKosztorysAlias* tKosztorysAlias = nullptr;

TtKosztorysAlias::TtKosztorysAlias(TComponent* owner) : TForm(owner) {
    set_class_name("TtKosztorysAlias");
    SetName("tKosztorysAlias");
    SetCaption("Użyj istniejącej pozycji"_cp);
    BorderStyle = TFormBorderStyle::bsSizeToolWin;
    Position = TPosition::poScreenCenter;
    SetBounds(0, 0, 520, 420);
    // lbOwnerDrawFixed leaves each item's painting to an OnDrawItem handler, and every item is 15
    // pixels tall.
    lb_knrs = new TListBox(this);
    lb_knrs->SetName("lb_knrs");
    lb_knrs->Style = TListBoxStyle::lbOwnerDrawFixed;
    lb_knrs->ItemHeight = 15;
    lb_knrs->SetBounds(4, 4, 500, 320);
    lb_knrs->SetParent(this);
    e_search = new TEdit(this);
    e_search->SetName("e_search");
    e_search->SetBounds(4, 328, 500, 21);
    e_search->SetParent(this);
    b_Cancel = new TButton(this);
    b_Cancel->SetName("b_Cancel");
    b_Cancel->SetCaption("Anuluj");
    b_Cancel->SetBounds(316, 356, 90, 25);
    // With both ModalResult and Cancel set, Escape or a click closes the dialog with mrCancel.
    // b_OK gets no ModalResult here, so pressing it does not close the form by itself.
    b_Cancel->ModalResult = mrCancel;
    b_Cancel->Cancel = true;
    b_Cancel->SetParent(this);
    b_OK = new TButton(this);
    b_OK->SetName("b_OK");
    b_OK->SetCaption("&OK");
    b_OK->SetBounds(414, 356, 90, 25);
    b_OK->SetParent(this);
}
