/*
 * Builds the fittings chooser's layout: a frame panel above a button bar holds two owner-drawn
 * lists side by side, the chosen fittings on the left and the catalogue on the right, each under a
 * label that hands focus to it.
 */
#include "forms/armatura.h"

#include "platform/builder.h"

Ttarmatura* tarmatura = nullptr;

namespace {

constexpr int form_width = 440;
constexpr int form_height = 320;
constexpr int list_width = 200;

TListBox* list(Ttarmatura* f, const char* name, int left) {
    auto* l = new TListBox(f);
    l->SetName(name);
    l->Style = TListBoxStyle::lbOwnerDrawFixed;
    l->ItemHeight = 18;
    // The height leaves room for the 37-pixel button bar, the 26 pixels above the list where the
    // label sits, and a bottom margin: 320 - 37 - 26 - 16 = 241.
    l->SetBounds(left, 26, list_width, form_height - 37 - 26 - 16);
    l->SetParent(f->p_Frame);
    return l;
}

TLabel* label(Ttarmatura* f, const char* name, const char* caption, int left) {
    auto* l = new TLabel(f);
    l->SetName(name);
    l->SetCaption(caption);
    l->SetBounds(left, 8, 80, 15);
    l->SetParent(f->p_Frame);
    return l;
}

}  // namespace

Ttarmatura::Ttarmatura(TComponent* owner) : TForm(owner) {
    set_class_name("Ttarmatura");
    SetName("tarmatura");
    SetCaption("Armatura");
    Position = TPosition::poOwnerFormCenter;
    SetBounds(0, 0, form_width, form_height);

    p_Buttons = add_button_bar(this, form_width, form_height);
    b_Cancel = add_dialog_button(this, p_Buttons, "b_Cancel", "Anuluj", form_width - 176, mrCancel);
    b_Cancel->Cancel = true;
    // OK carries mrNone, so unlike Anuluj it sets no modal result of its own.
    b_OK = add_dialog_button(this, p_Buttons, "b_OK", "OK", form_width - 90, mrNone);

    p_Frame = new TPanel(this);
    p_Frame->SetName("p_Frame");
    p_Frame->BevelOuter = TBevelCut::bvLowered;
    p_Frame->SetBounds(0, 0, form_width, form_height - 37);
    p_Frame->SetAlign(TAlign::alClient);
    p_Frame->SetParent(this);
    l_choosen = label(this, "l_choosen", "Wybrana:", 8);
    lb_choosen = list(this, "lb_choosen", 8);
    l_catalog = label(this, "l_catalog", "Katalog: ", 16 + list_width);
    // The catalogue starts one margin to the right of the chosen list: 8 + 200 + 8 = 216.
    lb_catalog = list(this, "lb_catalog", 16 + list_width);
    l_choosen->FocusControl = lb_choosen;
    l_catalog->FocusControl = lb_catalog;
}
