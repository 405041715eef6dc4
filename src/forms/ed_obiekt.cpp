/*
 * Builds the object parameters window: a tool bar to open the object from a file or save it, a
 * two-column parameter/value grid filling the middle, and a button bar with Pomoc, Anuluj and OK.
 * A hidden list waits in the window and a hidden "..." button inside the grid. A colour dialog and
 * a save dialog are created without being shown. KeyPreview lets the form see keys before the grid
 * does.
 */
#include "forms/ed_obiekt.h"

#include "platform/builder.h"
#include "platform/cp1250.h"
#include "platform/sysutils.h"
#include "widgets/aligrid.h"

TtObjectProp* tObjectProp = nullptr;

namespace {

constexpr int form_width = 400;
constexpr int form_height = 560;

TToolButton* tool_button(TtObjectProp* f, const char* name, std::string_view caption, std::string_view image, int left,
                         int width) {
    auto* b = new TToolButton(f);
    b->SetName(name);
    b->SetCaption(caption);
    b->SetImageName(image);
    b->ShowHint = true;
    b->SetBounds(left, 0, width, 24);
    b->SetParent(f->tb_Object);
    return b;
}

}  // namespace

TtObjectProp::TtObjectProp(TComponent* owner) : TForm(owner) {
    set_class_name("TtObjectProp");
    SetName("tObjectProp");
    SetCaption("Parametry obiektu");
    Position = TPosition::poOwnerFormCenter;
    KeyPreview = true;
    SetBounds(0, 0, form_width, form_height);

    l_ObjectKind = new TLabel(this);
    l_ObjectKind->SetName("l_ObjectKind");
    l_ObjectKind->SetCaption("Typ:");
    l_ObjectKind->SetVisible(false);
    l_ObjectKind->SetBounds(300, 4, 40, 15);
    l_ObjectKind->SetParent(this);
    l_ObjectKind->Tag = -1;

    tb_Object = new TToolBar(this);
    tb_Object->SetName("tb_Object");
    tb_Object->SetBounds(0, 0, form_width, 28);
    tb_Object->SetAlign(TAlign::alTop);
    tb_Object->SetParent(this);
    al_Object = new TActionList(this);
    al_Object->SetName("al_Object");
    a_ObjectFromFile = new TAction(this);
    a_ObjectFromFile->SetName("a_ObjectFromFile");
    a_ObjectFromFile->SetCaption("Otwórz z pliku..."_cp);
    a_ObjectFromFile->SetActionList(al_Object);
    tb_ObjectFromFile = tool_button(this, "tb_ObjectFromFile", {}, "document-open", 0, 120);
    // The open button is tied to a_ObjectFromFile instead of being given a caption of its own.
    tb_ObjectFromFile->SetAction(a_ObjectFromFile);
    tb_SaveAs = tool_button(this, "tb_SaveAs", "&Zapisz jako...", "document-save-as", 120, 110);
    tb_Save = tool_button(this, "tb_Save", "Zapisz", "document-save", 230, 80);

    p_Buttons = add_button_bar(this, form_width, form_height);
    // The help button sits at the left with mrNone, so it sets no modal result.
    BitBtn1 = add_dialog_button(this, p_Buttons, "BitBtn1", "&Pomoc", 8, mrNone);
    b_Cancel = add_dialog_button(this, p_Buttons, "b_Cancel", "&Anuluj", form_width - 176, mrCancel);
    b_Cancel->Cancel = true;
    b_OK = add_dialog_button(this, p_Buttons, "b_OK", "OK", form_width - 90, mrOk);

    sag_ObjectProps = new TStringAlignGrid(this);
    sag_ObjectProps->SetName("sag_ObjectProps");
    // These bounds are just a starting size; alClient makes the grid fill what the top tool bar
    // and the button bar leave, 560 - 28 - 37 = 495 pixels high.
    sag_ObjectProps->SetBounds(0, 28, form_width, form_height - 28 - 37);
    sag_ObjectProps->SetAlign(TAlign::alClient);
    sag_ObjectProps->SetColCount(2);
    sag_ObjectProps->SetRowCount(2);
    sag_ObjectProps->SetFixedCols(1);
    sag_ObjectProps->SetFixedRows(1);
    sag_ObjectProps->SetColWidth(0, 190);
    sag_ObjectProps->SetColWidth(1, 187);
    // The assignment replaces the grid's options rather than adding to them, so only the listed
    // lines, editing and focus drawing are on.
    sag_ObjectProps->Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goEditing |
                               goDrawFocusSelected;
    sag_ObjectProps->WantReturns = true;
    sag_ObjectProps->SetCell(0, 0, "Parametr");
    sag_ObjectProps->SetCell(1, 0, "Wartość"_cp);
    sag_ObjectProps->SetParent(this);

    lb_listy = new TListBox(this);
    lb_listy->SetName("lb_listy");
    lb_listy->TakesFocusOnPress = false;
    lb_listy->SetColor(clInfoBk);
    // As wide as the value column (187 pixels), so it can line up under a value cell.
    lb_listy->SetBounds(0, 0, 187, 100);
    lb_listy->SetVisible(false);
    lb_listy->SetParent(this);

    sb_ObjectParameters = new TSpeedButton(this);
    sb_ObjectParameters->SetName("sb_ObjectParameters");
    sb_ObjectParameters->SetCaption("...");
    sb_ObjectParameters->SetHint("Edytuj obiekt");
    sb_ObjectParameters->ShowHint = true;
    sb_ObjectParameters->SetBounds(0, 0, 18, 18);
    sb_ObjectParameters->SetVisible(false);
    // A child of the grid, so its position is measured within the grid; it starts hidden at 18 by
    // 18 pixels.
    sb_ObjectParameters->SetParent(sag_ObjectProps);

    ColorDialog1 = new TColorDialog(this);
    ColorDialog1->SetName("ColorDialog1");
    SD_Object = new TSaveDialog(this);
    SD_Object->SetName("SD_Object");
}
