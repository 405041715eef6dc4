/*
 * Builds the window every annotation editor shares from a layout, then binds its controls' events
 * to the frame. Tool bar buttons are laid out left to right by advancing tool_right_, and the
 * filter panel is placed after the buttons made so far. Filter controls are chained along the
 * panel by advancing filter_right_. Observers keep each label and control beside the one before it
 * when bounds change. Every bound handler dereferences frame when its event fires, so frame must
 * be set before the window is shown or used.
 */
#include "forms/annotation_editor.h"

#include <string>

#include "platform/cp1250.h"

TAnnotationEditor::TAnnotationEditor(TComponent* owner, const annotation_editor_layout& layout) : TForm(owner) {
    set_class_name(std::string(layout.class_name));
    SetName(std::string(layout.name));
    SetCaption(layout.caption);
    KeyPreview = false;
    // Over the window it is opened from.
    Position = TPosition::poOwnerFormCenter;
    SetBounds(0, 0, layout.width, layout.height);

    tool_bar = new TToolBar(this);
    tool_bar->SetName(std::string(layout.tool_bar));
    tool_bar->SetBounds(0, 0, layout.width, 28);
    tool_bar->SetAlign(TAlign::alTop);
    tool_bar->SetParent(this);
    // The delete button passes no caption, so it shows only its image.
    add_button = add_tool_button(layout.add_name, "+", layout.add_hint, "list-add");
    delete_button = add_tool_button(layout.delete_name, {}, layout.delete_hint, "list-remove");
    if (layout.move) {
        tb_MoveItemUp = add_tool_button("tb_MoveItemUp", {}, "Przesuń w górę"_cp, "go-up");
        tb_MoveItemDown = add_tool_button("tb_MoveItemDown", {}, "Przesuń w dół"_cp, "go-down");
    }

    p_Filter = new TPanel(this);
    p_Filter->SetName("p_Filter");
    p_Filter->BevelOuter = TBevelCut::bvNone;
    // The panel starts 8 pixels past the buttons added above. With move buttons, four buttons make
    // tool_right_ 96, so the panel is at 104 and, for a width of 660, is 556 wide.
    p_Filter->SetBounds(tool_right_ + 8, 0, layout.width - tool_right_ - 8, 26);
    p_Filter->SetParent(tool_bar);
    cb_wez_1 = add_filter<TComboBox>("cb_wez_1", layout.filter_from, 130);
    cb_wez_2 = add_filter<TComboBox>("cb_wez_2", "do:", 130);
    for (TComboBox* c : {cb_wez_1, cb_wez_2}) {
        c->Style = TComboBoxStyle::csDropDownList;
        c->DropDownCount = 16;
    }

    sag = new TStringAlignGrid(this);
    sag->SetName("sag");
    // The table sits below the 28-pixel tool bar; alClient then makes it fill the rest of the
    // client area.
    sag->SetBounds(0, 28, layout.width, layout.height - 28);
    sag->SetAlign(TAlign::alClient);
    sag->Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect | goColSizing |
                   goEditing | goDrawFocusSelected;
    sag->AutoEditNextCell = true;
    sag->AfterLastCellEdit = lc_stop;
    sag->WantReturns = true;
    sag->SetParent(this);

    lb_listy = new TListBox(this);
    lb_listy->SetName("lb_listy");
    lb_listy->TakesFocusOnPress = false;
    lb_listy->SetColor(clInfoBk);
    lb_listy->SetBounds(0, 0, 200, 120);
    // It is parented to the form rather than the table, so it can be shown over the table until it
    // is needed.
    lb_listy->SetVisible(false);
    lb_listy->SetParent(this);

    pm_Table = new TPopupMenu(this);
    pm_Table->SetName(std::string(layout.popup));
    mi_CopyTable = add_menu_item(pm_Table, "mi_CopyTable", "Kopiuj tabelę do schowka"_cp);
    sag->PopupMenu = pm_Table;
}

TToolButton* TAnnotationEditor::add_tool_button(std::string_view name, std::string_view caption, std::string_view hint,
                                                std::string_view image) {
    auto* b = new TToolButton(this);
    b->SetName(std::string(name));
    if (!caption.empty()) b->SetCaption(caption);
    b->SetHint(hint);
    b->ShowHint = true;
    if (!image.empty()) b->SetImageName(image);
    // Each button is 24 wide at the running right edge; the third lands at 48 and leaves
    // tool_right_ at 72.
    b->SetBounds(tool_right_, 0, 24, 24);
    b->SetParent(tool_bar);
    tool_right_ += 24;
    return b;
}

TMenuItem* TAnnotationEditor::add_menu_item(TPopupMenu* menu, std::string_view name, std::string_view caption) {
    auto* mi = new TMenuItem(this);
    if (!name.empty()) mi->SetName(std::string(name));
    mi->SetCaption(caption);
    menu->Items()->Add(mi);
    return mi;
}

void TAnnotationEditor::place_filter(TWinControl* c, std::string_view name, std::string_view label, int width) {
    // The label sizes itself to its caption; its control keeps beside it, and
    // the next label beside the control, whatever width a language gives.
    auto* l = new TLabel(this);
    l->SetName("l_" + std::string(name));
    l->SetCaption(label);
    l->SetBounds(filter_right_, 5, 0, 15);
    l->SetParent(p_Filter);
    c->SetName(std::string(name));
    // The control starts 4 pixels past the label's right edge. The label has just sized itself to
    // its caption, so its Width is already known.
    c->SetBounds(l->Left() + l->Width() + 4, 2, width, 21);
    c->SetParent(p_Filter);
    l->FocusControl = c;
    // When the label's bounds change, its control is moved to keep the 4-pixel gap.
    l->observe([l](TComponent*, Prop p) {
        if (p != Prop::Bounds) return;
        if (TWinControl* beside = l->FocusControl) beside->SetLeft(l->Left() + l->Width() + 4);
    });
    if (!p_Filter->children().empty()) {
        // The control before this label pushes it along.
        for (TControl* before : p_Filter->children()) {
            // Only the previous control can push this label; labels, and this label and control
            // themselves (already parented above), are skipped.
            if (before == l || before == c || dynamic_cast<TLabel*>(before)) continue;
            // The previous control is found by its right edge plus 8 equalling filter_right_. If
            // cb_wez_1 ends at 200, filter_right_ is 208, and the "do:" label placed there follows
            // it.
            if (before->Left() + before->Width() + 8 == filter_right_)
                before->observe([before, l](TComponent*, Prop p) {
                    if (p == Prop::Bounds) l->SetLeft(before->Left() + before->Width() + 8);
                });
        }
    }
    // The next label will start 8 pixels past this control.
    filter_right_ = c->Left() + c->Width() + 8;
}

void TAnnotationEditor::connect_frame_handlers() {
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    sag->OnAfterEdit = [this](TObject* s, int c, int r) { sagAfterEdit(s, c, r); };
    sag->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { sagKeyDown(s, k, sh); };
    sag->OnKeyPress = [this](TObject* s, char& k) { sagKeyPress(s, k); };
    sag->OnKeyUp = [this](TObject* s, Word& k, TShiftState sh) { sagKeyUp(s, k, sh); };
    sag->OnClick = [this](TObject* s) { sagClick(s); };
    sag->OnSelectCell = [this](TObject* s, int c, int r, bool& ok) { sagSelectCell(s, c, r, ok); };
    sag->OnFixedColClick = [this](TObject* s, int c) { sagFixedColClick(s, c); };
    lb_listy->OnDblClick = [this](TObject* s) { lb_listyDblClick(s); };
    lb_listy->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { lb_listyKeyDown(s, k, sh); };
    lb_listy->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        lb_listyMouseDown(s, b, sh, x, y);
    };
    // Both choosers share one change handler, so the frame handles a change to either end of the
    // filter the same way.
    for (TComboBox* c : {cb_wez_1, cb_wez_2}) c->OnChange = [this](TObject* s) { cb_wez_1Change(s); };
    add_button->OnClick = [this](TObject*) { frame->add_click(); };
    delete_button->OnClick = [this](TObject*) { frame->delete_click(); };
    // The move buttons exist only when the layout asked for them, so they are bound only if
    // present.
    if (tb_MoveItemUp) tb_MoveItemUp->OnClick = [this](TObject* s) { tb_MoveItemUpClick(s); };
    if (tb_MoveItemDown) tb_MoveItemDown->OnClick = [this](TObject* s) { tb_MoveItemDownClick(s); };
    mi_CopyTable->OnClick = [this](TObject* s) { sb_CopyToClipboardClick(s); };
}

void TAnnotationEditor::lb_listyMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
    if (button != TMouseButton::mbLeft) return;
    const int at = lb_listy->ItemAtPos(x, y);
    // A press below the last item gives a negative index, and nothing is taken.
    if (at < 0) return;
    lb_listy->SetItemIndex(at);
    frame->list_take();
}

void TAnnotationEditor::filter_escape(TWinControl* chooser) {
    // This replaces any key-down handler the chooser had, sending its keys to the frame's filter
    // handling.
    chooser->OnKeyDown = [this](TObject*, Word& k, TShiftState sh) { frame->filter_key_down(k, sh); };
}
