/*
 * Creates controls owned by the form and placed in a parent. form_builder keeps a current line:
 * each placed control sets its top, then moves it down by its height plus 4 pixels. It also
 * remembers the last label, so the next labelled control goes on that label's line, to its right,
 * and follows the label when its width changes. The free functions create single controls at
 * bounds given by the caller, without that line.
 */
#include "platform/builder.h"

#include "platform/comctrls.h"
#include "platform/forms.h"
#include "platform/grids.h"
#include "platform/menus.h"
#include "platform/stdctrls.h"
#include "platform/strings.h"

form_builder::form_builder(TForm* form, TWinControl* parent, int left, int top)
    : form_(form), parent_(parent), left_(left), top_(top) {}

// With the defaults, a 21-pixel control at top 8 leaves the next line at 8 + 21 + 4 = 33.
void form_builder::place(TControl* c, std::string_view name, std::string_view caption, int width, int height) {
    c->SetName(std::string(name));
    if (!caption.empty()) c->SetCaption(caption);
    c->SetBounds(left_, top_, width, height);
    c->SetParent(parent_);
    top_ += height + 4;
}

// Unlike place, this leaves the line where it is, so that place_beside puts its control on the
// same line and then moves the line down.
void form_builder::add_label(std::string_view caption, std::string_view name) {
    auto* l = new TLabel(form_);
    if (!name.empty()) l->SetName(std::string(name));
    l->SetCaption(caption);
    // The label sizes itself to its caption.
    l->SetBounds(left_, top_ + 3, 0, 15);
    l->SetParent(parent_);
    // The label's right edge: place_beside starts its control 4 pixels further right.
    label_right_ = l->Left() + l->Width();
    label_ = l;
}

void form_builder::place_beside(TControl* c, std::string_view name, int width, int height) {
    c->SetName(std::string(name));
    // For example, a label ending at 90 puts the control at left 94, on the label's top line.
    c->SetBounds(label_right_ + 4, top_, width, height);
    c->SetParent(parent_);
    top_ += height + 4;
    // The label's accelerator focuses the control, which keeps beside the
    // label when the label's caption (another language) changes its width.
    auto* w = dynamic_cast<TWinControl*>(c);
    // With no label yet, or a control that is no TWinControl, the control only stays where it was
    // placed; nothing keeps it beside the label.
    if (!label_ || !w) return;
    TLabel* label = label_;
    label->FocusControl = w;
    // Each bounds change of the label, such as a caption in another language resizing it, moves
    // the focused control to 4 pixels past the label's new right edge.
    label->observe([label](TComponent*, Prop p) {
        if (p != Prop::Bounds) return;
        // FocusControl is read at each change, so the control the label focuses at that moment is
        // the one that moves.
        if (TWinControl* beside = label->FocusControl) beside->SetLeft(label->Left() + label->Width() + 4);
    });
}

TCheckBox* form_builder::check_box(std::string_view name, std::string_view caption, bool checked, int width,
                                   int height) {
    auto* c = add<TCheckBox>(name, caption, width, height);
    c->SetChecked(checked);
    return c;
}

TSpinEdit* form_builder::spin_edit(std::string_view name, std::string_view label, int min, int max, int value,
                                   int width) {
    auto* s = labelled<TSpinEdit>(name, label, width);
    s->MinValue = min;
    s->MaxValue = max;
    s->SetValue(value);
    return s;
}

TTrackBar* form_builder::track_bar(std::string_view name, std::string_view hint, int min, int max, int position,
                                   bool vertical) {
    // The empty caption leaves the track bar uncaptioned; the orientation chooses the size, 30 x
    // 120 or 180 x 30.
    auto* t = add<TTrackBar>(name, {}, vertical ? 30 : 180, vertical ? 120 : 30);
    t->SetRange(min, max);
    t->SetPosition(position);
    t->SetHint(hint);
    if (vertical) t->Orientation = TTrackBarOrientation::trVertical;
    return t;
}

TStringGrid* form_builder::string_grid(std::string_view name, int cols, int rows, int fixed_cols, int fixed_rows,
                                       int width, int height) {
    auto* g = add<TStringGrid>(name, {}, width, height);
    g->SetColCount(cols);
    g->SetRowCount(rows);
    g->SetFixedCols(fixed_cols);
    g->SetFixedRows(fixed_rows);
    return g;
}

TToolButton* add_tool_button(TForm* form, TToolBar* bar, std::string_view name, std::string_view hint) {
    auto* b = new TToolButton(form);
    b->SetName(std::string(name));
    b->SetHint(hint);
    b->Style = TToolButtonStyle::tbsCheck;
    b->SetParent(bar);
    return b;
}

TAction* add_list_action(TForm* form, TActionList* list, std::string_view name, std::string_view caption,
                         TShortCut key) {
    auto* a = new TAction(form);
    a->SetName(std::string(name));
    a->SetCaption(caption);
    a->SetShortCut(key);
    a->SetActionList(list);
    return a;
}

TToolButton* add_action_button(TForm* form, TToolBar* bar, std::string_view name, TAction* action, int left,
                               int width) {
    auto* b = new TToolButton(form);
    b->SetName(std::string(name));
    // ShowHint lets the hint of the action the button shows appear over it.
    b->ShowHint = true;
    b->SetBounds(left, 0, width, 24);
    b->SetParent(bar);
    b->SetAction(action);
    return b;
}

TPanel* add_button_bar(TForm* form, int width, int height) {
    auto* p = new TPanel(form);
    p->SetName("p_Buttons");
    p->BevelOuter = TBevelCut::bvNone;
    // This sets the bar at the form's bottom, for example top 263 for height 300; alBottom then
    // keeps it along the bottom edge when the form is resized.
    p->SetBounds(0, height - 37, width, 37);
    p->SetAlign(TAlign::alBottom);
    p->SetParent(form);
    return p;
}

TButton* add_dialog_button(TForm* form, TWinControl* bar, std::string_view name, std::string_view caption, int left,
                           int result) {
    auto* b = new TButton(form);
    b->SetName(std::string(name));
    b->SetCaption(caption);
    b->ModalResult = result;
    // At top 6 an 80 x 25 button leaves 6 pixels below it in the 37-pixel bar (6 + 25 + 6).
    b->SetBounds(left, 6, 80, 25);
    b->SetParent(bar);
    return b;
}

void set_header(TStringGrid* grid, std::initializer_list<std::string_view> titles) {
    int c = 0;
    // Title i goes to column i of row 0; the columns the list does not reach keep their text.
    for (auto t : titles) grid->SetCell(c++, 0, t);
}

TTabSheet* add_sheet(TForm* form, TPageControl* pages, std::string_view name, std::string_view caption) {
    auto* t = new TTabSheet(form);
    t->SetName(std::string(name));
    t->SetCaption(caption);
    t->SetPageControl(pages);
    return t;
}

void set_items(TStringList& list, std::initializer_list<std::string_view> items) {
    // BeginUpdate and EndUpdate make the clear and all the adds one change for whatever shows the
    // list.
    list.BeginUpdate();
    list.Clear();
    for (auto i : items) list.Add(std::string(i));
    list.EndUpdate();
}
