/*
 * Builds the warnings dialog in code: a top panel with the go-to-node button, a bottom panel with
 * OK, the popup menu of estimate commands, and an owner-drawn warnings list in Tahoma filling the
 * space between the panels.
 */
#include "forms/warnings.h"

#include "platform/sysutils.h"

TtWarnings* tWarnings = nullptr;

namespace {

TMenuItem* menu_item(TtWarnings* f, TPopupMenu* menu, const char* name, std::string_view caption) {
    auto* mi = new TMenuItem(f);
    // An empty name leaves the item unnamed, as for the separator.
    if (*name) mi->SetName(name);
    mi->SetCaption(caption);
    menu->Items()->Add(mi);
    return mi;
}

TPanel* bar(TtWarnings* f, const char* name, TAlign align, int height) {
    auto* p = new TPanel(f);
    p->SetName(name);
    p->BevelOuter = TBevelCut::bvNone;
    // The panel spans the form's width; alignment then keeps it at the top or bottom.
    p->SetBounds(0, 0, f->Width(), height);
    p->SetAlign(align);
    p->SetParent(f);
    return p;
}

}  // namespace

TtWarnings::TtWarnings(TComponent* owner) : TForm(owner) {
    set_class_name("TtWarnings");
    SetName("tWarnings");
    SetCaption("Ostrzeżenia i błędy"_cp);
    Position = TPosition::poScreenCenter;
    KeyPreview = true;
    SetBounds(0, 0, 640, 400);

    p_Tools = bar(this, "p_Tools", TAlign::alTop, 31);
    sb_GoToNode = new TSpeedButton(this);
    sb_GoToNode->SetName("sb_GoToNode");
    sb_GoToNode->SetCaption("Przejdź do węzła"_cp);
    sb_GoToNode->SetHint("Wskaż zaznaczoną wartość w tabeli \"Dane\""_cp);
    sb_GoToNode->ShowHint = true;
    sb_GoToNode->Flat = true;
    // Starts disabled, with nothing yet selected to lead to.
    sb_GoToNode->SetEnabled(false);
    sb_GoToNode->SetBounds(4, 3, 150, 25);
    sb_GoToNode->SetParent(p_Tools);

    p_Buttons = bar(this, "p_Buttons", TAlign::alBottom, 37);
    b_OK = new TButton(this);
    b_OK->SetName("b_OK");
    b_OK->SetCaption("&OK");
    b_OK->Default = true;
    // OK is both the default and the cancel button, so Enter and Escape both close the dialog with
    // mrOk.
    b_OK->Cancel = true;
    b_OK->ModalResult = mrOk;
    // 640 - 83 = 557 sets the 75-pixel button 8 pixels from the right edge.
    b_OK->SetBounds(640 - 83, 6, 75, 25);
    b_OK->SetParent(p_Buttons);

    pm_Warnings = new TPopupMenu(this);
    pm_Warnings->SetName("pm_Warnings");
    a_AddPositionToRMS = menu_item(this, pm_Warnings, "a_AddPositionToRMS", "Dodaj pozycję do katalogu..."_cp);
    mi_UseExistingItem = menu_item(this, pm_Warnings, "mi_UseExistingItem", "Użyj istniejącej pozycji..."_cp);
    mi_CostSeparator = menu_item(this, pm_Warnings, "", "-");
    mi_AddToIgnored = menu_item(this, pm_Warnings, "mi_AddToIgnored", "Dodaj do ignorowanych pozycji");
    mi_Copy2Clipboard = menu_item(this, pm_Warnings, "mi_Copy2Clipboard", "Kopiuj do schowka");

    lb_err = new TListBox(this);
    lb_err->SetName("lb_err");
    lb_err->Style = TListBoxStyle::lbOwnerDrawFixed;
    lb_err->ItemHeight = 18;
    // The font is copied, renamed and set back; ParentFont is then cleared so the form's font does
    // not replace Tahoma.
    TFont font = lb_err->Font();
    font.Name = "Tahoma";
    lb_err->SetFont(font);
    lb_err->ParentFont = false;
    lb_err->PopupMenu = pm_Warnings;
    // The list starts in the 400 - 31 - 37 = 332 pixels between the two panels.
    lb_err->SetBounds(0, 31, 640, 400 - 31 - 37);
    lb_err->SetAlign(TAlign::alClient);
    lb_err->SetParent(this);
}
