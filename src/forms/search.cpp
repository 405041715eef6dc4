// The search dialog's controls and their layout.
#include "forms/search.h"

#include "platform/cp1250.h"

// Starts null; the constructor does not assign it.
TtSearch* tSearch = nullptr;

TtSearch::TtSearch(TComponent* owner) : TForm(owner) {
    set_class_name("TtSearch");
    SetName("tSearch");
    SetCaption("Szukaj");
    BorderStyle = TFormBorderStyle::bsDialog;
    Position = TPosition::poScreenCenter;
    // KeyPreview makes the form receive key presses before the focused control.
    KeyPreview = true;
    SetBounds(0, 0, 420, 340);

    e_Search = new TEdit(this);
    e_Search->SetName("e_Search");
    TFont font = e_Search->Font();
    // A negative height gives the character height in pixels, without internal leading.
    font.SetHeight(-16);
    e_Search->SetFont(font);
    e_Search->ParentFont = false;
    e_Search->SetBounds(8, 8, 310, 28);
    e_Search->SetParent(this);

    b_GoTo = new TButton(this);
    b_GoTo->SetName("b_GoTo");
    b_GoTo->SetCaption("&Przejdź"_cp);
    // Clicking closes the shown modal dialog with mrOk. The button starts disabled.
    b_GoTo->ModalResult = mrOk;
    b_GoTo->SetEnabled(false);
    b_GoTo->SetBounds(326, 8, 86, 28);
    b_GoTo->SetParent(this);

    l_Results = new TListBox(this);
    l_Results->SetName("l_Results");
    // Fixed 18 px rows that the list does not draw itself; the drawing is left to an owner-draw
    // handler.
    l_Results->Style = TListBoxStyle::lbOwnerDrawFixed;
    l_Results->ItemHeight = 18;
    l_Results->SetBounds(8, 44, 404, 266);
    l_Results->SetParent(this);

    sb = new TStatusBar(this);
    sb->SetName("sb");
    // The status bar shows a single text instead of separate panels.
    sb->SetSimplePanel(true);
    sb->SetAlign(TAlign::alBottom);
    sb->SetParent(this);
}
