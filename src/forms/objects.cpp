/*
 * Builds the object browser window: a toolbar with three buttons and the description pattern
 * combo, a status bar and a search panel along the bottom, and two owner-drawn lists filling the
 * rest, kinds on the left and objects beside them. The minimum size equals the starting size, so
 * the window can only grow. All sizes derive from form_width and form_height, and the lists'
 * height is what the top and bottom strips leave.
 */
#include "forms/objects.h"

#include "platform/cp1250.h"
#include "platform/sysutils.h"

TtObjects* tObjects = nullptr;

namespace {

constexpr int form_width = 730;
constexpr int form_height = 456;

// Buttons are parented to tb_Objects, so the toolbar must exist first; each is 24 high inside the
// 28-high bar.
TToolButton* tool_button(TtObjects* f, const char* name, std::string_view caption, int left, int width) {
    auto* b = new TToolButton(f);
    b->SetName(name);
    b->SetCaption(caption);
    b->ShowHint = true;
    b->SetBounds(left, 0, width, 24);
    b->SetParent(f->tb_Objects);
    return b;
}

// Fixed owner-drawn rows of 18 px are painted only by a draw handler; without one the lists show
// blank rows.
TListBox* list(TtObjects* f, const char* name) {
    auto* l = new TListBox(f);
    l->SetName(name);
    l->Style = TListBoxStyle::lbOwnerDrawFixed;
    l->ItemHeight = 18;
    l->SetParent(f);
    return l;
}

}  // namespace

TtObjects::TtObjects(TComponent* owner) : TForm(owner) {
    set_class_name("TtObjects");
    SetName("tObjects");
    SetCaption("Obiekty");
    Position = TPosition::poOwnerFormCenter;
    SetBounds(0, 0, form_width, form_height);
    Constraints.MinWidth = form_width;
    Constraints.MinHeight = form_height;

    tb_Objects = new TToolBar(this);
    tb_Objects->SetName("tb_Objects");
    tb_Objects->SetBounds(0, 0, form_width, 28);
    tb_Objects->SetAlign(TAlign::alTop);
    tb_Objects->SetParent(this);
    // Lefts and widths chain 0+80, 80+90, 170+110, ending at 280, just before the description
    // caption at 290.
    tb_Preview = tool_button(this, "tb_Preview", "Podgląd"_cp, 0, 80);
    tb_HideShowItem = tool_button(this, "tb_HideShowItem", "Pokaż/Ukryj"_cp, 80, 90);
    tb_ShowAllItems = tool_button(this, "tb_ShowAllItems", "Pokaż wszystkie"_cp, 170, 110);
    // The check style makes the button stay down until clicked again.
    tb_ShowAllItems->Style = TToolButtonStyle::tbsCheck;
    l_Description = new TLabel(this);
    l_Description->SetName("l_Description");
    l_Description->SetCaption("Opis: ");
    l_Description->SetBounds(290, 5, 34, 15);
    l_Description->SetParent(tb_Objects);
    cb_Description = new TComboBox(this);
    cb_Description->SetName("cb_Description");
    cb_Description->SetBounds(328, 2, 390, 21);
    cb_Description->DropDownCount = 16;
    cb_Description->SetParent(tb_Objects);
    // The starting text of the description pattern.
    cb_Description->SetText("@_obj_name @_obj_description [@_obj_producer]");
    l_Description->FocusControl = cb_Description;

    sb_Status = new TStatusBar(this);
    sb_Status->SetName("sb_Status");
    // A single panel as wide as the window carries the status text.
    sb_Status->AddPanel()->Width = form_width;
    sb_Status->SetBounds(0, form_height - 19, form_width, 19);
    sb_Status->SetAlign(TAlign::alBottom);
    sb_Status->SetParent(this);

    p_Bottom = new TPanel(this);
    p_Bottom->SetName("p_Bottom");
    p_Bottom->BevelOuter = TBevelCut::bvNone;
    // Placed 37 high just above the 19-high status bar, so both bottom strips stack in that order.
    p_Bottom->SetBounds(0, form_height - 19 - 37, form_width, 37);
    p_Bottom->SetAlign(TAlign::alBottom);
    p_Bottom->SetParent(this);
    l_Search = new TLabel(this);
    l_Search->SetName("l_Search");
    l_Search->SetCaption("Szukaj: ");
    l_Search->SetBounds(8, 11, 44, 15);
    l_Search->SetParent(p_Bottom);
    e_Search = new TEdit(this);
    e_Search->SetName("e_Search");
    e_Search->SetBounds(56, 8, 220, 21);
    e_Search->SetParent(p_Bottom);
    l_Search->FocusControl = e_Search;
    l_Found = new TLabel(this);
    l_Found->SetName("l_Found");
    l_Found->SetCaption("Znaleziono: ");
    l_Found->SetBounds(288, 11, 250, 15);
    l_Found->SetParent(p_Bottom);
    b_OK = new TButton(this);
    b_OK->SetName("b_OK");
    b_OK->SetCaption("OK");
    b_OK->Default = true;
    // OK sits at 554 and Cancel at 640, 80 wide each with 6 px between and 10 px to the right
    // edge; OK has no ModalResult, so only Cancel closes by itself.
    b_OK->SetBounds(form_width - 176, 6, 80, 25);
    b_OK->SetParent(p_Bottom);
    b_Cancel = new TButton(this);
    b_Cancel->SetName("b_Cancel");
    b_Cancel->SetCaption("Anuluj");
    b_Cancel->Cancel = true;
    b_Cancel->ModalResult = mrCancel;
    b_Cancel->SetBounds(form_width - 90, 6, 80, 25);
    b_Cancel->SetParent(p_Bottom);

    lb_Kinds = list(this, "lb_Kinds");
    lb_Kinds->SetSorted(true);
    // 456 - 28 - 37 - 19 = 372 px, the height left between the toolbar and the two bottom strips.
    lb_Kinds->SetBounds(0, 28, 200, form_height - 28 - 37 - 19);
    lb_Kinds->SetAlign(TAlign::alLeft);
    // Unsorted and aligned to the client area, it takes whatever width lb_Kinds leaves.
    lb_Objects = list(this, "lb_Objects");
    lb_Objects->SetBounds(200, 28, form_width - 200, form_height - 28 - 37 - 19);
    lb_Objects->SetAlign(TAlign::alClient);

    // Created hidden; it takes no space until made visible.
    cb_InListShowDesc = new TCheckBox(this);
    cb_InListShowDesc->SetName("cb_InListShowDesc");
    cb_InListShowDesc->SetCaption("Na liście stosuj opisy obiektów"_cp);
    cb_InListShowDesc->SetVisible(false);
    cb_InListShowDesc->SetBounds(0, 0, 200, 17);
    cb_InListShowDesc->SetParent(p_Bottom);
}
