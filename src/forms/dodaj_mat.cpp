/*
 * Builds the quantity prompt: a group box holds the position's bold reference, its wrapped
 * description on a tinted background, a separator, and the quantity and parameter boxes with their
 * labels. Anuluj and OK sit below the box. Every text starts empty, and FormShow fills them.
 */
#include "forms/dodaj_mat.h"

#include "platform/sysutils.h"

TtAdd* tAdd = nullptr;

namespace {

TLabel* label(TtAdd* f, TWinControl* parent, const char* name, int top, int height = 16) {
    auto* l = new TLabel(f);
    l->SetName(name);
    l->SetCaption("");
    // Each label spans the group box's inner width: 8 + 374 = 382 of its 390 pixels.
    l->SetBounds(8, top, 374, height);
    l->SetParent(parent);
    return l;
}

TButton* button(TtAdd* f, const char* name, std::string_view caption, int left, TModalResult result) {
    auto* b = new TButton(f);
    b->SetName(name);
    b->SetCaption(caption);
    b->SetBounds(left, 212, 90, 25);
    b->ModalResult = result;
    b->SetParent(f);
    return b;
}

}  // namespace

TtAdd::TtAdd(TComponent* owner) : TForm(owner) {
    set_class_name("TtAdd");
    SetName("tAdd");
    SetCaption("Podaj ilość..."_cp);
    BorderStyle = TFormBorderStyle::bsToolWindow;
    Position = TPosition::poScreenCenter;
    SetBounds(0, 0, 406, 276);
    GroupBox1 = new TGroupBox(this);
    GroupBox1->SetName("GroupBox1");
    GroupBox1->SetCaption("");
    GroupBox1->SetBounds(4, 2, 390, 200);
    GroupBox1->SetParent(this);
    l_KnrName = label(this, GroupBox1, "l_KnrName", 14);
    TFont bold = l_KnrName->Font();
    bold.Style = fsBold;
    // The bold font is copied once here and reused for the quantity box below.
    l_KnrName->SetFont(bold);
    // The description wraps in a box of its own size: an empty caption
    // would otherwise size it to nothing before it is first filled.
    l_KnrDescription = label(this, GroupBox1, "l_KnrDescription", 34, 64);
    l_KnrDescription->AutoSize = false;
    l_KnrDescription->WordWrap = true;
    l_KnrDescription->SetBounds(8, 34, 374, 64);
    // Made opaque with clInfoBk, the description reads as a shaded block of its full 64-pixel
    // height.
    l_KnrDescription->Transparent = false;
    l_KnrDescription->SetColor(clInfoBk);
    Bevel1 = new TPanel(this);
    Bevel1->SetName("Bevel1");
    Bevel1->SetCaption("");
    Bevel1->SetBounds(8, 104, 374, 2);
    Bevel1->SetParent(GroupBox1);
    l_Quantity = label(this, GroupBox1, "l_Quantity", 116);
    // Narrowed to 220 so the edit box at 232 fits beside it.
    l_Quantity->SetWidth(220);
    e_ilosc = new TEdit(this);
    e_ilosc->SetName("e_ilosc");
    e_ilosc->SetBounds(232, 112, 150, 21);
    e_ilosc->SetFont(bold);
    e_ilosc->SetParent(GroupBox1);
    l_Parameter = label(this, GroupBox1, "l_Parameter", 146);
    l_Parameter->SetWidth(220);
    e_par1 = new TEdit(this);
    e_par1->SetName("e_par1");
    e_par1->SetBounds(232, 142, 150, 21);
    e_par1->SetParent(GroupBox1);
    b_Cancel = button(this, "b_Cancel", "Anuluj", 204, mrCancel);
    b_Cancel->Cancel = true;
    b_OK = button(this, "b_OK", "&OK", 302, mrOk);
    // Enter presses OK and Escape presses Anuluj, closing the dialog with mrOk or mrCancel.
    b_OK->Default = true;
}
