/*
 * Implements the standard controls: labels, buttons, check and radio boxes, edits and memos, combo
 * and list boxes, spin edits, panels, scroll boxes, splitters, paint boxes and images. Each setter
 * stores its state, reports the property through changed(Prop::...) and, where a user would see a
 * reaction, runs Click or fires an event. The *Default key handlers and the user_* methods play
 * what a user does, and they reach the clipboard and beep through services(). Grouped speed
 * buttons, radio buttons and splitters find their partners among the parent's children. replay
 * draws a RecordingCanvas's recorded operations onto another canvas.
 */
#include "platform/stdctrls.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/services.h"
#include "platform/sysutils.h"

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) { color_ = clBtnFace; }

void TLabel::SetText(std::string_view v) {
    TControl::SetText(v);
    AdjustBounds();
}

void TLabel::SetBounds(int left, int top, int width, int height) {
    TControl::SetBounds(left, top, width, height);
    AdjustBounds();
}

void TLabel::SetFont(const TFont& f) {
    TControl::SetFont(f);
    AdjustBounds();
}

// Called after every text, bounds or font change. Without AutoSize, or when the label is aligned,
// its bounds are left as they are.
void TLabel::AdjustBounds() {
    if (!AutoSize || align_ != TAlign::alNone) return;
    // The caption as shown: "&&" is one "&", a single "&" marks the accelerator.
    std::string text;
    // Builds the text as it is painted. For example "&&Save &As" becomes "&Save As". A lone '&' at
    // the very end is kept as it is.
    for (std::size_t i = 0; i < text_.size(); ++i) {
        if (text_[i] == '&' && i + 1 < text_.size()) ++i;
        text += text_[i];
    }
    // Screen fonts run up to a fifth wider than the built-in metrics.
    auto on_screen = [](int width) { return width * 6 / 5 + 8; };
    // The inverse of on_screen, so wrapping happens at the width the built-in metrics would fill.
    // A 128-pixel label wraps at (128 - 8) * 5 / 6 = 100. It is never below 1, so even a tiny
    // label still wraps.
    auto built_in = [](int width) { return std::max(1, (width - 8) * 5 / 6); };
    int left = left_, width = width_, height = height_;
    if (WordWrap) {
        // At least one line, so an empty caption still keeps a line's height. Under WordWrap only
        // the height changes, with the same one-fifth margin.
        const auto lines = static_cast<int>(std::max<std::size_t>(1, wrap_text(font_, text, built_in(width_)).size()));
        height = lines * text_height(font_) * 6 / 5;
    } else {
        width = on_screen(text_width(font_, text));
        // Keeps the edge the alignment is anchored to. For example, with left_ 10, width_ 100 and
        // a new width of 60, right-justified text moves left to 50 so the right edge stays at 110,
        // and centred text moves to 30.
        if (Alignment == TAlignment::taRightJustify) left = left_ + width_ - width;
        else if (Alignment == TAlignment::taCenter) left = left_ + (width_ - width) / 2;
    }
    // Calls the base SetBounds directly, because TLabel::SetBounds would call AdjustBounds again.
    TControl::SetBounds(left, top_, width, height);
}

// ---------------------------------------------------------------------------

namespace {
// Space without Ctrl or Alt: the key that presses a focused button.
bool pressing_space(Word key, TShiftState shift) { return key == VK_SPACE && !(shift & (ssCtrl | ssAlt)); }
}  // namespace

TButton::TButton(TComponent* owner) : TWinControl(owner) {
    TabStop = true;
    SetBounds(0, 0, 75, 25);
}

void TButton::Click() {
    // A button with a ModalResult ends its form's modal loop by setting the form's result, which
    // run_modal waits for. Without a parent form it only clicks.
    if (TForm* f = ParentForm(); f && ModalResult != mrNone) f->SetModalResult(ModalResult);
    TWinControl::Click();
}

void TButton::KeyDownDefault(Word& key, TShiftState shift) {
    if (pressing_space(key, shift)) Click();
}

// ---------------------------------------------------------------------------

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 23, 22); }

void TSpeedButton::SetDown(bool d) {
    if (d == down_) return;
    // A grouped button is raised only while another button of its group is down, or when
    // AllowAllUp is set. Otherwise the request is ignored, so one button of the group stays down.
    if (!d && GroupIndex != 0 && !AllowAllUp) {
        // A grouped button cannot be raised by itself unless the group allows all up.
        bool other_down = false;
        if (parent_)
            for (TControl* c : parent_->children())
                if (auto* b = dynamic_cast<TSpeedButton*>(c); b && b != this && b->GroupIndex == GroupIndex && b->down_)
                    other_down = true;
        if (!other_down) return;
    }
    down_ = d;
    // Pressing a grouped button raises every other button with the same GroupIndex under the same
    // parent, and each reports its own Down change. A button without a parent affects no others.
    if (d && GroupIndex != 0 && parent_)
        for (TControl* c : parent_->children())
            if (auto* b = dynamic_cast<TSpeedButton*>(c); b && b != this && b->GroupIndex == GroupIndex && b->down_) {
                b->down_ = false;
                b->changed(Prop::Down);
            }
    changed(Prop::Down);
}

void TSpeedButton::action_changed() {
    TControl::action_changed();
    // An action with no image name leaves the button's current image in place.
    if (action_ && !action_->ImageName().empty()) SetImageName(action_->ImageName());
}

void TSpeedButton::action_image_changed() {
    if (action_ && !action_->ImageName().empty()) SetImageName(action_->ImageName());
}

void TSpeedButton::SetImageName(std::string_view name) {
    // Setting the same name again reports no change.
    if (name == image_name_) return;
    image_name_ = std::string(name);
    changed(Prop::Style);
}

void TSpeedButton::Click() {
    // A grouped button that is down goes up on click only with AllowAllUp; otherwise the click
    // presses it, and that does nothing if it is already down. An ungrouped button's Down is not
    // changed by a click.
    if (GroupIndex != 0) {
        if (down_ && AllowAllUp) SetDown(false);
        else SetDown(true);
    }
    TControl::Click();
}

// ---------------------------------------------------------------------------

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner) {
    TabStop = true;
    SetBounds(0, 0, 97, 17);
}

void TCheckBox::KeyDownDefault(Word& key, TShiftState shift) {
    if (pressing_space(key, shift)) Toggle();
}

void TCheckBox::SetChecked(bool c) { SetState(c ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked); }

// Every real change runs Click, so setting Checked from code clicks too. Setting the same state
// does nothing.
void TCheckBox::SetState(TCheckBoxState s) {
    if (s == state_) return;
    state_ = s;
    changed(Prop::Checked);
    Click();
}

// Cycles unchecked, checked, grayed (only with AllowGrayed), then unchecked again.
void TCheckBox::Toggle() {
    switch (state_) {
        case TCheckBoxState::cbUnchecked: SetState(TCheckBoxState::cbChecked); break;
        case TCheckBoxState::cbChecked:
            SetState(AllowGrayed ? TCheckBoxState::cbGrayed : TCheckBoxState::cbUnchecked);
            break;
        case TCheckBoxState::cbGrayed: SetState(TCheckBoxState::cbUnchecked); break;
    }
}

void TCheckBox::Click() { TWinControl::Click(); }

// ---------------------------------------------------------------------------

TRadioButton::TRadioButton(TComponent* owner) : TWinControl(owner) {
    TabStop = true;
    SetBounds(0, 0, 113, 17);
}

void TRadioButton::KeyDownDefault(Word& key, TShiftState shift) {
    if (pressing_space(key, shift)) SetChecked(true);
}

// Checking this button unchecks every other radio button under the same parent. Only a check runs
// Click; unchecking stays silent.
void TRadioButton::SetChecked(bool c) {
    if (c == checked_) return;
    checked_ = c;
    changed(Prop::Checked);
    if (!c) return;
    if (parent_)
        for (TControl* sib : parent_->children())
            if (auto* r = dynamic_cast<TRadioButton*>(sib); r && r != this && r->checked_) {
                r->checked_ = false;
                r->changed(Prop::Checked);
            }
    Click();
}

void TRadioButton::Click() { TWinControl::Click(); }

// ---------------------------------------------------------------------------

TRadioGroup::TRadioGroup(TComponent* owner) : TWinControl(owner) {
    TabStop = true;
    SetBounds(0, 0, 185, 105);
    // When the list shrinks, the index is pulled back to the last item. For example, index 4 in a
    // list cut to 3 items becomes 2, and an emptied list gives -1.
    items_.OnChange = [this] {
        if (item_index_ >= items_.Count()) item_index_ = items_.Count() - 1;
        changed(Prop::Items);
    };
}

void TRadioGroup::SetItemIndex(int i) {
    // An out-of-range index is pulled to the nearest valid one. With no items the range is -1 to
    // -1, so the index becomes -1.
    i = std::clamp(i, -1, items_.Count() - 1);
    if (i == item_index_) return;
    item_index_ = i;
    changed(Prop::ItemIndex);
    Click();
}

// ---------------------------------------------------------------------------

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
    TabStop = true;
    SetBounds(0, 0, 121, 21);
    color_ = clWindow;
}

// The text is first cut to MaxLength bytes, then its case is converted. Change, which sets
// Modified and fires OnChange, runs only when the resulting text differs from the current one.
void TCustomEdit::SetText(std::string_view v) {
    std::string t(v);
    if (MaxLength > 0 && static_cast<int>(t.size()) > MaxLength) t.resize(static_cast<std::size_t>(MaxLength));
    if (CharCase == TEditCharCase::ecUpperCase) t = AnsiUpperCase(t);
    else if (CharCase == TEditCharCase::ecLowerCase) t = AnsiLowerCase(t);
    if (t == text_) return;
    text_ = t;
    // Keeps the selection inside the new text. For example, a selection at 3 with length 2 in
    // "hello" becomes 2 with length 0 when the text turns to "hi".
    sel_start_ = std::min(sel_start_, static_cast<int>(text_.size()));
    sel_length_ = std::min(sel_length_, static_cast<int>(text_.size()) - sel_start_);
    changed(Prop::Caption);
    Change();
}

void TCustomEdit::Change() {
    Modified = true;
    fire(this, OnChange, this);
}

void TCustomEdit::focused_from_keyboard() {
    if (AutoSelect) SelectAll();
}

void TCustomEdit::SetReadOnly(bool r) {
    if (r == read_only_) return;
    read_only_ = r;
    changed(Prop::Style);
}

// Moving the caret always collapses the selection.
void TCustomEdit::SetSelStart(int s) {
    sel_start_ = std::clamp(s, 0, static_cast<int>(text_.size()));
    sel_length_ = 0;
    changed(Prop::Selection);
}

void TCustomEdit::SetSelLength(int l) {
    sel_length_ = std::clamp(l, 0, static_cast<int>(text_.size()) - sel_start_);
    changed(Prop::Selection);
}

std::string TCustomEdit::SelText() const {
    return text_.substr(static_cast<std::size_t>(sel_start_), static_cast<std::size_t>(sel_length_));
}

// Replaces the selection and puts the caret after the inserted text. For example, "abcdef" with
// start 2 and length 3, given "Q", becomes "abQf" with the caret at 3. SetText may cut or recase
// the text, so the caret is clamped to the result.
void TCustomEdit::SetSelText(std::string_view t) {
    std::string s = text_;
    s.replace(static_cast<std::size_t>(sel_start_), static_cast<std::size_t>(sel_length_), t);
    const int caret = sel_start_ + static_cast<int>(t.size());
    SetText(s);
    sel_start_ = std::min(caret, static_cast<int>(text_.size()));
    sel_length_ = 0;
    changed(Prop::Selection);
}

void TCustomEdit::SelectAll() {
    sel_start_ = 0;
    sel_length_ = static_cast<int>(text_.size());
    changed(Prop::Selection);
}

void TCustomEdit::CopyToClipboard() {
    if (sel_length_ > 0) services().set_clipboard_text(SelText());
}

void TCustomEdit::CutToClipboard() {
    // Cutting needs a non-empty selection and a writable edit. Copying alone needs only the
    // selection.
    if (sel_length_ <= 0 || read_only_) return;
    CopyToClipboard();
    SetSelText("");
}

void TCustomEdit::PasteFromClipboard() {
    if (read_only_) return;
    const std::optional<std::string> text = services().clipboard_text();
    // Nothing comes back when the clipboard holds characters outside Windows-1250. The paste is
    // then refused and the text stays unchanged.
    if (!text) {
        refuse_unrepresentable_text();
        return;
    }
    SetSelText(*text);
}

void TCustomEdit::KeyPressDefault(char& key) {
    if (read_only_) return;
    // Backspace with no selection first selects the character before the caret and then deletes
    // it. At the start of the text nothing is deleted.
    if (key == '\b') {
        if (sel_length_ == 0 && sel_start_ > 0) {
            --sel_start_;
            sel_length_ = 1;
        }
        SetSelText("");
        return;
    }
    // Other control characters insert nothing.
    if (static_cast<unsigned char>(key) < 32) return;
    // Counts the length the text would have once the selection is replaced. For example, with
    // MaxLength 5 and five characters and no selection, the key beeps. With one character
    // selected, the typed key replaces it.
    if (MaxLength > 0 && static_cast<int>(text_.size()) - sel_length_ >= MaxLength) {
        services().beep();
        return;
    }
    SetSelText(std::string(1, key));
}

void TCustomEdit::KeyDownDefault(Word& key, TShiftState shift) {
    const int n = static_cast<int>(text_.size());
    switch (key) {
        // The arrows ignore Shift and always collapse the selection. Right puts the caret one past
        // the selection's end, clamped to the text: start 2 with length 3 gives 6.
        case VK_LEFT: SetSelStart(sel_start_ - 1); break;
        case VK_RIGHT: SetSelStart(sel_start_ + sel_length_ + 1); break;
        case VK_HOME: SetSelStart(0); break;
        case VK_END: SetSelStart(n); break;
        case VK_DELETE:
            // Delete works only without modifiers. With no selection it deletes the character
            // after the caret.
            if (!read_only_ && shift == 0) {
                if (sel_length_ == 0 && sel_start_ < n) sel_length_ = 1;
                SetSelText("");
            }
            break;
        default:
            // Only Ctrl alone counts, so Ctrl+Shift+C does nothing here.
            if (shift == ssCtrl && key == 'C') CopyToClipboard();
            else if (shift == ssCtrl && key == 'V') PasteFromClipboard();
            else if (shift == ssCtrl && key == 'X') CutToClipboard();
            else if (shift == ssCtrl && key == 'A') SelectAll();
            break;
    }
}

// ---------------------------------------------------------------------------

TMemo::TMemo(TComponent* owner) : TCustomEdit(owner) {
    SetBounds(0, 0, 185, 89);
    // A change of the lines joins them with CRLF into the edit text. syncing_ stays set while that
    // text is set, so a TMemo::SetText raised from inside, such as from an OnChange handler, does
    // not write the lines back. It is cleared again on an exception so later changes still sync.
    lines_.OnChange = [this] {
        if (syncing_) return;
        std::string joined;
        for (int i = 0; i < lines_.Count(); ++i) {
            if (i) joined += "\r\n";
            joined += lines_[i];
        }
        syncing_ = true;
        try {
            TCustomEdit::SetText(joined);
        } catch (...) {
            syncing_ = false;
            throw;
        }
        syncing_ = false;
    };
}

void TMemo::SetText(std::string_view v) {
    // Splits the text into the lines under syncing_, so the lines' own OnChange does not set the
    // text a second time.
    if (!syncing_) {
        syncing_ = true;
        lines_.SetText(v);
        syncing_ = false;
    }
    TCustomEdit::SetText(v);
}

bool TMemo::wants_key(Word key) const {
    if (key == VK_TAB) return WantTabs;
    return (key == VK_RETURN || key == VK_ESCAPE) && WantReturns;
}

void TMemo::KeyPressDefault(char& key) {
    // Return inserts a CRLF pair. It is dropped without WantReturns or when the memo is read-only.
    if (key == '\r') {
        if (!WantReturns || ReadOnly()) return;
        SetSelText("\r\n");
        return;
    }
    // With WantTabs a TAB is text.
    if (key == '\t') {
        if (WantTabs && !ReadOnly()) SetSelText("\t");
        return;
    }
    TCustomEdit::KeyPressDefault(key);
}

// ---------------------------------------------------------------------------

namespace {

// The item a combo box's text stands for: the first equal to it without
// regard to case, by the program's collation, whatever the list's own
// CaseSensitive says (the old toolkit's exact-string search of the list).
int find_item(const TStringList& items, std::string_view text) {
    // The first match wins when the list holds items differing only in case.
    for (int i = 0; i < items.Count(); ++i)
        if (AnsiSameText(items[i], text)) return i;
    return -1;
}

}  // namespace

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner) {
    TabStop = true;
    SetBounds(0, 0, 145, 21);
    color_ = clWindow;
    items_.OnChange = [this] {
        // Unlike the radio group, an index past the shrunken list becomes -1 rather than the last
        // item. The shown text is kept.
        if (item_index_ >= items_.Count()) item_index_ = -1;
        changed(Prop::Items);
    };
}

// An out-of-range index becomes -1 and empties the text. This neither clicks nor fires OnChange,
// unlike user_select.
void TComboBox::SetItemIndex(int i) {
    text_selected_ = false;
    if (i < -1 || i >= items_.Count()) i = -1;
    item_index_ = i;
    TControl::SetText(i >= 0 ? items_[i] : std::string());
    changed(Prop::ItemIndex);
}

void TComboBox::SetText(std::string_view v) {
    text_selected_ = false;
    TControl::SetText(v);
    // The text is kept exactly as given even when the matching item differs in case. For example,
    // "abc" matches the item "ABC" but stays shown as "abc".
    const int i = find_item(items_, v);
    if (i != item_index_) {
        item_index_ = i;
        changed(Prop::ItemIndex);
    }
}

void TComboBox::Clear() {
    items_.Clear();
    item_index_ = -1;
    TControl::SetText("");
}

// Clicks first, then fires OnSelect, or OnChange when no OnSelect is assigned.
void TComboBox::user_select(int i) {
    if (i < 0 || i >= items_.Count()) return;
    text_selected_ = false;
    item_index_ = i;
    TControl::SetText(items_[i]);
    changed(Prop::ItemIndex);
    Click();
    if (OnSelect) fire(this, OnSelect, this);
    else fire(this, OnChange, this);
}

void TComboBox::user_edit(std::string_view text) {
    // A drop-down list's text cannot be edited. Otherwise the text is cut to MaxLength and
    // OnChange fires only on a real change.
    if (Style == TComboBoxStyle::csDropDownList) return;
    std::string t(text);
    if (MaxLength > 0 && static_cast<int>(t.size()) > MaxLength) t.resize(static_cast<std::size_t>(MaxLength));
    if (t == text_) return;
    TControl::SetText(t);
    const int i = find_item(items_, t);
    if (i != item_index_) {
        item_index_ = i;
        changed(Prop::ItemIndex);
    }
    fire(this, OnChange, this);
}

void TComboBox::KeyDownDefault(Word& key, TShiftState shift) {
    if (Style != TComboBoxStyle::csDropDownList && shift == ssCtrl && key == 'A') {
        // Ctrl+A marks the whole text as selected, only when there is text. Setting the key to 0
        // consumes it.
        text_selected_ = !text_.empty();
        key = 0;
        return;
    }
    // A key that moves in the text ends the selection.
    if (key == VK_LEFT || key == VK_RIGHT || key == VK_HOME || key == VK_END) text_selected_ = false;
    TWinControl::KeyDownDefault(key, shift);
}

void TComboBox::KeyPressDefault(char& key) {
    // The select-all mark is cleared by every key press. While it is set, a character replaces the
    // whole text and Backspace empties it. Other control characters just drop the mark and fall
    // through.
    if (std::exchange(text_selected_, false) && Style != TComboBoxStyle::csDropDownList &&
        (key == '\b' || static_cast<unsigned char>(key) >= 32)) {
        user_edit(key == '\b' ? std::string() : std::string(1, key));
        return;
    }
    if (Style == TComboBoxStyle::csDropDownList) {
        // Typing picks the next item that starts with the letter.
        const int n = items_.Count();
        // Searches from the item after the current one and wraps around. For example, with 4 items
        // and index 2 the order is 3, 0, 1, 2. With no current item (-1) the search starts at 0.
        // An empty list runs no loop.
        for (int k = 1; k <= n; ++k) {
            const int i = (item_index_ + k + n) % n;
            if (!items_[i].empty() && AnsiUpperChar(items_[i][0]) == AnsiUpperChar(key)) {
                user_select(i);
                break;
            }
        }
        return;
    }
    if (key == '\b') {
        // Backspace drops the last byte of the text.
        if (!text_.empty()) user_edit(text_.substr(0, text_.size() - 1));
        return;
    }
    if (static_cast<unsigned char>(key) < 32) return;
    user_edit(text_ + key);
}

// ---------------------------------------------------------------------------

TListBox::TListBox(TComponent* owner) : TWinControl(owner) {
    TabStop = true;
    SetBounds(0, 0, 121, 97);
    color_ = clWindow;
    items_.OnChange = [this] { items_changed(); };
}

// lone_mark_ is no_marks when no mark is set, an index when only that mark is set, or
// marks_unknown when the whole array must be cleared. After any change of the items, only the
// current item stays marked.
void TListBox::items_changed() {
    // Every mark goes but the current item's. Only the marks known to be set
    // are cleared, so a list filled item by item stays linear in its length.
    if (lone_mark_ == marks_unknown) std::fill(selected_.begin(), selected_.end(), 0);
    else if (lone_mark_ >= 0 && static_cast<std::size_t>(lone_mark_) < selected_.size())
        selected_[static_cast<std::size_t>(lone_mark_)] = 0;
    selected_.resize(static_cast<std::size_t>(items_.Count()), 0);
    lone_mark_ = no_marks;
    if (item_index_ >= items_.Count()) item_index_ = -1;
    if (item_index_ >= 0) {
        selected_[static_cast<std::size_t>(item_index_)] = 1;
        lone_mark_ = item_index_;
    }
    changed(Prop::Items);
}

// In single selection every mark is cleared first. In MultiSelect the new item's mark is added to
// the others, and once two marks may be set lone_mark_ becomes unknown.
void TListBox::SetItemIndex(int i) {
    if (i < -1 || i >= items_.Count()) i = -1;
    item_index_ = i;
    if (!MultiSelect) {
        std::fill(selected_.begin(), selected_.end(), 0);
        lone_mark_ = no_marks;
    }
    if (i >= 0) {
        selected_[static_cast<std::size_t>(i)] = 1;
        lone_mark_ = lone_mark_ == no_marks ? i : marks_unknown;
    }
    changed(Prop::ItemIndex);
}

bool TListBox::Selected(int i) const {
    if (i < 0 || i >= static_cast<int>(selected_.size())) throw Exception(Format("List index out of bounds (%d)", {i}));
    // Out of range raises an Exception. Without MultiSelect the answer comes from the current
    // index only.
    return MultiSelect ? selected_[static_cast<std::size_t>(i)] != 0 : i == item_index_;
}

void TListBox::SetSelected(int i, bool s) {
    if (i < 0 || i >= static_cast<int>(selected_.size())) throw Exception(Format("List index out of bounds (%d)", {i}));
    // Without MultiSelect, selecting moves the current item. Deselecting clears it only when it is
    // the current item.
    if (!MultiSelect) {
        if (s) SetItemIndex(i);
        else if (i == item_index_) SetItemIndex(-1);
        return;
    }
    selected_[static_cast<std::size_t>(i)] = s ? 1 : 0;
    lone_mark_ = marks_unknown;
    changed(Prop::Selection);
}

int TListBox::SelCount() const {
    if (!MultiSelect) return item_index_ >= 0 ? 1 : 0;
    return static_cast<int>(std::count(selected_.begin(), selected_.end(), 1));
}

void TListBox::ClearSelection() {
    std::fill(selected_.begin(), selected_.end(), 0);
    lone_mark_ = no_marks;
    item_index_ = -1;
    changed(Prop::Selection);
}

void TListBox::Clear() {
    items_.Clear();
    item_index_ = -1;
}

void TListBox::BeginUpdate() { hold_changes(); }

void TListBox::EndUpdate() { release_changes(); }

// The row is found from y divided by ItemHeight, plus TopIndex. For example, with ItemHeight 16,
// TopIndex 3 and y 40 it is 3 + 2 = 5. A point past the last item, or with a non-positive
// ItemHeight, gives -1.
int TListBox::ItemAtPos(int x, int y) const {
    if (x < 0 || x >= width_ || y < 0 || ItemHeight <= 0) return -1;
    const int i = TopIndex + y / ItemHeight;
    return i < items_.Count() ? i : -1;
}

TRect TListBox::ItemRect(int i) const {
    // Rows above TopIndex get a negative top.
    const int top = (i - TopIndex) * ItemHeight;
    return {0, top, width_, top + ItemHeight};
}

void TListBox::user_select(int i, TShiftState shift) {
    if (i < 0 || i >= items_.Count()) return;
    // Ctrl toggles the item's mark and makes it current. Shift marks the range between the current
    // and the clicked item: current 2, click 5 marks 2 to 5 and makes 5 current. A plain click, or
    // either mode without MultiSelect, selects just that item. Click runs in every case.
    if (MultiSelect && (shift & ssCtrl)) {
        selected_[static_cast<std::size_t>(i)] ^= 1;
        lone_mark_ = marks_unknown;
        item_index_ = i;
        changed(Prop::Selection);
    } else if (MultiSelect && (shift & ssShift) && item_index_ >= 0) {
        const int a = std::min(i, item_index_), b = std::max(i, item_index_);
        std::fill(selected_.begin(), selected_.end(), 0);
        for (int k = a; k <= b; ++k) selected_[static_cast<std::size_t>(k)] = 1;
        lone_mark_ = marks_unknown;
        item_index_ = i;
        changed(Prop::Selection);
    } else {
        std::fill(selected_.begin(), selected_.end(), 0);
        lone_mark_ = no_marks;
        SetItemIndex(i);
    }
    Click();
}

// Only Shift is passed on, so the arrows extend the range in MultiSelect. With no current item,
// both Up and Down go to item 0. At either end nothing happens, since the index does not change.
void TListBox::KeyDownDefault(Word& key, TShiftState shift) {
    const int n = items_.Count();
    if (n == 0) return;
    int i = item_index_;
    switch (key) {
        case VK_UP: i = std::max(0, i - 1); break;
        case VK_DOWN: i = std::min(n - 1, i + 1); break;
        case VK_HOME: i = 0; break;
        case VK_END: i = n - 1; break;
        default: return;
    }
    if (i != item_index_) user_select(i, shift & ssShift);
}

// ---------------------------------------------------------------------------

TCheckListBox::TCheckListBox(TComponent* owner) : TListBox(owner) {}

// Sizes the check and enabled arrays before the base call, so they match the item count. New items
// are unchecked and enabled, and existing flags stay with their positions.
void TCheckListBox::items_changed() {
    checked_.resize(static_cast<std::size_t>(Items().Count()), 0);
    disabled_.resize(static_cast<std::size_t>(Items().Count()), 0);
    TListBox::items_changed();
}

bool TCheckListBox::Checked(int i) const {
    if (i < 0 || i >= static_cast<int>(checked_.size())) throw Exception(Format("List index out of bounds (%d)", {i}));
    return checked_[static_cast<std::size_t>(i)] != 0;
}

void TCheckListBox::SetChecked(int i, bool c) {
    if (i < 0 || i >= static_cast<int>(checked_.size())) throw Exception(Format("List index out of bounds (%d)", {i}));
    if ((checked_[static_cast<std::size_t>(i)] != 0) == c) return;
    checked_[static_cast<std::size_t>(i)] = c ? 1 : 0;
    changed(Prop::Checked);
}

bool TCheckListBox::ItemEnabled(int i) const {
    // An out-of-range index counts as disabled rather than raising, so user_toggle ignores it.
    return i >= 0 && i < static_cast<int>(disabled_.size()) && disabled_[static_cast<std::size_t>(i)] == 0;
}

void TCheckListBox::SetItemEnabled(int i, bool e) {
    if (i < 0 || i >= static_cast<int>(disabled_.size())) return;
    disabled_[static_cast<std::size_t>(i)] = e ? 0 : 1;
    changed(Prop::Style);
}

void TCheckListBox::user_toggle(int i) {
    if (!ItemEnabled(i)) return;
    SetChecked(i, !Checked(i));
    fire(this, OnClickCheck, this);
}

void TCheckListBox::KeyPressDefault(char& key) {
    if (key == ' ' && ItemIndex() >= 0) user_toggle(ItemIndex());
}

// ---------------------------------------------------------------------------

TSpinEdit::TSpinEdit(TComponent* owner) : TCustomEdit(owner) { set_text_silently("0"); }

// Limits apply only when MaxValue differs from MinValue. Equal bounds, such as both 0, mean no
// limit, and reversed bounds are accepted.
int TSpinEdit::clamp(int v) const {
    if (MaxValue != MinValue) v = std::clamp(v, std::min(MinValue, MaxValue), std::max(MinValue, MaxValue));
    return v;
}

int TSpinEdit::Value() const {
    int v = 0;
    // Text that is not a number, including an empty edit, reads as MinValue, which is not clamped.
    if (!TryStrToInt(text_, v)) return MinValue;
    return clamp(v);
}

void TSpinEdit::SetValue(int v) { SetText(IntToStr(clamp(v))); }

void TSpinEdit::KeyDownDefault(Word& key, TShiftState shift) {
    if (key == VK_UP) StepUp();
    else if (key == VK_DOWN) StepDown();
    else TCustomEdit::KeyDownDefault(key, shift);
}

void TSpinEdit::KeyPressDefault(char& key) {
    // Only digits and the minus sign go into the number.
    if (static_cast<unsigned char>(key) >= 32 && !(key >= '0' && key <= '9') && key != '-') {
        services().beep();
        key = 0;
        return;
    }
    TCustomEdit::KeyPressDefault(key);
}

// ---------------------------------------------------------------------------

TPanel::TPanel(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 185, 41); }

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 185, 105); }

// ---------------------------------------------------------------------------
// Scroll box

int TControlScrollBar::Range() const {
    // With AutoScroll the range is the farthest right or bottom edge of the visible children that
    // are not aligned. Otherwise it is the stored range_.
    if (!box_->AutoScroll) return range_;
    int range = 0;
    for (const TControl* c : box_->children()) {
        if (!c->Visible() || c->Align() != TAlign::alNone) continue;
        range = std::max(range, horizontal_ ? c->Left() + c->Width() : c->Top() + c->Height());
    }
    return range;
}

void TControlScrollBar::SetRange(int r) {
    range_ = std::max(0, r);
    // Re-clamps the position to the new range.
    SetPosition(position_);
}

void TControlScrollBar::SetPosition(int p) {
    const int client = horizontal_ ? box_->ClientWidth() : box_->ClientHeight();
    // The position runs from 0 to the range minus the client size. For example, a range of 500
    // with a client of 200 allows 0 to 300. Content smaller than the client keeps the position at
    // 0.
    p = std::clamp(p, 0, std::max(0, Range() - client));
    if (p == position_) return;
    position_ = p;
    box_->changed(Prop::Selection);
}

TScrollBox::TScrollBox(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 185, 41); }

void TScrollBox::ScrollInView(const TControl* c) {
    if (!c || c->Parent() != this) return;
    // A control before the view scrolls to its start. One past the view scrolls so its end meets
    // the view's end, but never past its start. For example, with client 200, start 300 and size
    // 50 the position becomes 150. With size 400 it becomes 300.
    auto shown = [](TControlScrollBar& bar, int start, int size, int client) {
        const int pos = bar.Position();
        if (start < pos) bar.SetPosition(start);
        else if (start + size > pos + client) bar.SetPosition(std::min(start, start + size - client));
    };
    shown(horz_, c->Left(), c->Width(), ClientWidth());
    shown(vert_, c->Top(), c->Height(), ClientHeight());
}

TSplitter::TSplitter(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 3, 100);
    SetAlign(TAlign::alLeft);
}

void TSplitter::user_move(int delta) {
    if (!parent_ || delta == 0) return;
    // The control sized is the nearest sibling aligned to the same side,
    // standing just before the splitter.
    TControl* target = nullptr;
    // For the left and top sides the last matching child in child order wins. For the right and
    // bottom sides the first one does. The one-pixel slack accepts a child that touches the
    // splitter or overlaps it by a pixel.
    for (TControl* c : parent_->children()) {
        if (c == this || c->Align() != align_ || !c->Visible()) continue;
        switch (align_) {
            case TAlign::alLeft:
                if (c->Left() + c->Width() <= left_ + 1) target = c;
                break;
            case TAlign::alRight:
                if (c->Left() >= left_ + width_ - 1 && !target) target = c;
                break;
            case TAlign::alTop:
                if (c->Top() + c->Height() <= top_ + 1) target = c;
                break;
            case TAlign::alBottom:
                if (c->Top() >= top_ + height_ - 1 && !target) target = c;
                break;
            default: break;
        }
    }
    if (!target) return;
    switch (align_) {
        // A positive delta widens a left or top target and narrows a right or bottom one, never
        // below MinSize. For example, an alLeft width of 200 with delta -180 and MinSize 30
        // becomes 30. OnMoved fires even when the size was clamped.
        case TAlign::alLeft: target->SetWidth(std::max(MinSize, target->Width() + delta)); break;
        case TAlign::alRight: target->SetWidth(std::max(MinSize, target->Width() - delta)); break;
        case TAlign::alTop: target->SetHeight(std::max(MinSize, target->Height() + delta)); break;
        case TAlign::alBottom: target->SetHeight(std::max(MinSize, target->Height() - delta)); break;
        default: return;
    }
    fire(this, OnMoved, this);
}

// ---------------------------------------------------------------------------

TPaintBox::TPaintBox(TComponent* owner) : TGraphicControl(owner) {}

void TPaintBox::PaintTo(TCanvas& canvas) {
    // The canvas is reachable only while OnPaint runs, and it is reset even when the handler
    // throws.
    canvas_ = &canvas;
    try {
        fire(this, OnPaint, this);
    } catch (...) {
        canvas_ = nullptr;
        throw;
    }
    canvas_ = nullptr;
}

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {}

void TImage::Clear() {
    picture_.ops.clear();
    Invalidate();
}

void TImage::PaintTo(TCanvas& canvas) { replay(picture_, canvas); }

void replay(const RecordingCanvas& from, TCanvas& to) {
    // Each operation first sets the pen, brush and font, and then draws by its kind. An unknown
    // kind draws nothing but still leaves its pen, brush and font on the target.
    for (const auto& op : from.ops) {
        to.Pen = op.pen;
        to.Brush = op.brush;
        to.Font = op.font;
        const auto& a = op.args;
        auto points = [&a] {
            std::vector<TPoint> p;
            // Pairs the arguments into points. An odd last argument is ignored.
            for (std::size_t i = 0; i + 1 < a.size(); i += 2) p.push_back({a[i], a[i + 1]});
            return p;
        };
        if (op.kind == "line") {
            to.MoveTo(a[0], a[1]);
            to.LineTo(a[2], a[3]);
        } else if (op.kind == "rect") to.Rectangle(a[0], a[1], a[2], a[3]);
        else if (op.kind == "fill") to.FillRect({a[0], a[1], a[2], a[3]});
        else if (op.kind == "frame") to.FrameRect({a[0], a[1], a[2], a[3]});
        else if (op.kind == "ellipse") to.Ellipse(a[0], a[1], a[2], a[3]);
        else if (op.kind == "arc") to.Arc(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
        else if (op.kind == "polygon") to.Polygon(points());
        else if (op.kind == "polyline") to.Polyline(points());
        else if (op.kind == "pixel") to.SetPixel(a[0], a[1], op.pen.Color);
        else if (op.kind == "text") {
            // "text" carries its own alignment in flags, while "drawtext" is always drawn from the
            // top left.
            to.SetTextAlign(op.flags);
            to.TextOut(a[0], a[1], op.text);
        } else if (op.kind == "textrect") to.TextRect({a[0], a[1], a[2], a[3]}, a[4], a[5], op.text);
        else if (op.kind == "drawtext") {
            to.SetTextAlign(TA_LEFT | TA_TOP);
            to.TextOut(a[0], a[1], op.text);
        } else if (op.kind == "clip") to.SetClipRect({a[0], a[1], a[2], a[3]});
        else if (op.kind == "noclip") to.ResetClip();
    }
}
