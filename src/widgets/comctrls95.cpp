/*
 * Exposes the tabs of a tab control as two string lists: one for captions with attached data, one
 * for image indexes as decimal text. It also draws and handles the strip itself. TTabStrings
 * checks every index and throws EListError, and after each change it calls the control's relayout.
 * relayout does nothing while update_level_, counted by BeginUpdate and EndUpdate, is above zero,
 * and the outermost EndUpdate lays out once. TCustomTab95Control places tabs on any side, with
 * text across or turned a quarter, drawing each through draw_tab or an OnDrawTab handler.
 * TTab95Control adds per-tab hints, dragging tabs to move them and selecting a tab by its
 * accelerator key.
 */
#include "widgets/comctrls95.h"

#include <algorithm>

#include "platform/comctrls.h"
#include "platform/exceptions.h"
#include "platform/shown_text.h"
#include "platform/sysutils.h"

namespace {

[[noreturn]] void access_error(const char* operation) {
    // Every index failure of the tab list ends here; Move reuses the Get and Insert names for its
    // two indexes.
    throw EListError(std::string("Tab control access error\r\nViolation occured in ") + operation);
}

}  // namespace

// --- the tab list ------------------------------------------------------------------

int TTabStrings::Count() const { return control_.TabCount(); }

std::string TTabStrings::Strings(int i) const {
    if (i < 0 || i >= Count()) access_error("TTabStrings.Get");
    // Captions are returned cut to their first 4096 characters.
    return control_.Tab(i).Text.substr(0, 4096);
}

void TTabStrings::SetString(int i, std::string_view text) {
    if (i < 0 || i >= Count()) access_error("TTabStrings.Put");
    control_.SetTabText(i, text);
    // The layout is redone because tab widths depend on the caption; during an update this waits
    // for EndUpdate.
    control_.relayout();
}

intptr_t TTabStrings::Objects(int i) const {
    if (i < 0 || i >= Count()) access_error("TTabStrings.GetObject");
    return control_.Tab(i).Data;
}

void TTabStrings::SetObject(int i, intptr_t data) {
    if (i < 0 || i >= Count()) access_error("TTabStrings.PutObject");
    control_.SetTabData(i, data);
}

void TTabStrings::Insert(int i, std::string_view text) {
    // i == Count() is accepted and appends; Add relies on this.
    if (i < 0 || i > Count()) access_error("TTabStrings.Insert");
    control_.InsertTab(i, text);
    control_.relayout();
}

int TTabStrings::Add(std::string_view text) {
    const int i = Count();
    Insert(i, text);
    return i;
}

void TTabStrings::Delete(int i) {
    if (i < 0 || i >= Count()) access_error("TTabStrings.Delete");
    control_.DeleteTab(i);
    control_.relayout();
}

void TTabStrings::Clear() {
    control_.ClearTabs();
    control_.relayout();
}

void TTabStrings::Move(int from, int to) {
    // Moving a tab onto itself returns before the indexes are checked; otherwise both must name
    // existing tabs.
    if (from == to) return;
    if (from < 0 || from >= Count()) access_error("TTabStrings.Get");
    if (to < 0 || to >= Count()) access_error("TTabStrings.Insert");
    control_.MoveTab(from, to);
    control_.relayout();
}

// Clear and every Add run inside one update level, so the strip is laid out once at the end, also
// when an exception leaves early. Each source object is attached to its new tab.
void TTabStrings::Assign(const TStringList& source) {
    BeginUpdate();
    try {
        Clear();
        for (int i = 0; i < source.Count(); ++i) {
            Add(source[i]);
            SetObject(i, source.Objects(i));
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TTabStrings::BeginUpdate() {
    // Only the first of nested calls holds the control's changes.
    if (control_.update_level_++ == 0) control_.hold_changes();
}

void TTabStrings::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate is ignored. Only the outermost one releases the
    // changes and lays out, with update_level_ already back at 0 so relayout runs.
    if (control_.update_level_ == 0) return;
    if (--control_.update_level_ == 0) {
        control_.release_changes();
        control_.relayout();
    }
}

// --- the image indexes -------------------------------------------------------------

int TImageIndexStrings::Count() const { return control_.TabCount(); }

std::string TImageIndexStrings::Strings(int i) const {
    if (i < 0 || i >= Count()) access_error("TImageIndexStrings.Get");
    // A tab without an image shows as "-1".
    return IntToStr(control_.Tab(i).ImageIndex);
}

void TImageIndexStrings::SetString(int i, std::string_view text) {
    // A negative index throws, while an index past the last tab is ignored.
    if (i < 0) access_error("TImageIndexStrings.Put");
    if (i >= Count()) return;
    int64_t v = -1;
    // Text that is not a whole number from 0 to 0x7FFFFFFF, such as "abc" or "-3", sets -1,
    // meaning no image; "7" sets 7.
    if (!TryStrToInt64(text, v) || v < 0 || v > 0x7FFFFFFF) v = -1;
    control_.SetTabImage(i, static_cast<int>(v));
}

int TImageIndexStrings::Add(std::string_view text) {
    // Add counts its own calls in counter_ instead of using Count(), so successive calls fill tabs
    // 0, 1, 2 and so on. Once counter_ reaches the tab count, SetString drops the text.
    const int i = counter_++;
    SetString(i, text);
    return i;
}

void TImageIndexStrings::Assign(const TStringList& source) {
    // Only as many tabs as both lists share are set; further tabs keep their image indexes.
    for (int i = 0; i < source.Count() && i < Count(); ++i) SetString(i, source[i]);
}

void TImageIndexStrings::Assign(const TComponent& source) {
    // Assigning from a component always throws, naming both classes.
    throw Exception(std::string("Can't assign ") + source.ClassName() + " to " + ClassName() + ".");
}

// --- the strip ---------------------------------------------------------------------

TCustomTab95Control::TCustomTab95Control(TComponent* owner) : TTabControl(owner) {
    SetBounds(0, 0, 289, 193);
    TabStop = true;
}

void TCustomTab95Control::relayout() {
    // While an update is held, layout and repaint wait for the outermost EndUpdate.
    if (update_level_ > 0) return;
    AlignControls();
    Invalidate();
}

void TCustomTab95Control::SetTabWidth(int w) {
    // Negative sizes are refused. 0 is accepted, and for TabWidth it makes tab_width size each tab
    // to its text.
    if (w < 0) throw Exception(Format("%s property out of range", {std::string(ClassName())}));
    TabWidth = w;
    relayout();
}

void TCustomTab95Control::SetTabHeight(int h) {
    if (h < 0) throw Exception(Format("%s property out of range", {std::string(ClassName())}));
    TabHeight = h;
    relayout();
}

void TCustomTab95Control::SetTabPosition(TTab95Position p) {
    // Button style allows only the top position with horizontal tabs. SetButtonStyle forces both,
    // and these two setters refuse to leave them.
    if (button_style_ && p != tpTopLeft) throw Exception("Buttons are only supported when aligned along the top");
    tab_position_ = p;
    relayout();
}

void TCustomTab95Control::SetVerticalTabs(bool v) {
    if (button_style_ && v) throw Exception("Buttons are only supported when aligned along the top");
    vertical_tabs_ = v;
    relayout();
}

void TCustomTab95Control::SetMultiLine(bool on) {
    MultiLine = on;
    // Scrolling opposite needs several lines, so turning MultiLine off clears it and
    // SetScrollOpposite turns MultiLine on.
    if (!on) scroll_opposite_ = false;
    relayout();
}

void TCustomTab95Control::SetScrollOpposite(bool on) {
    scroll_opposite_ = on;
    if (on) MultiLine = true;
    relayout();
}

void TCustomTab95Control::SetButtonStyle(bool on) {
    button_style_ = on;
    if (on) {
        vertical_tabs_ = false;
        tab_position_ = tpTopLeft;
    }
    relayout();
}

void TCustomTab95Control::SetTabInactiveFont(const TFont& f) {
    tab_inactive_font_ = f;
    repaint_tabs();
}

void TCustomTab95Control::repaint_tabs() { Invalidate(); }

TRect TCustomTab95Control::TabRect(int i) const {
    const TRect along = TTabControl::TabRect(i);  // x from 2 on, y from 2 on
    // An empty rect, for a tab not shown, is returned as it is.
    if (along.Width() <= 0) return along;
    const int thickness = along.Height();
    const bool far_side = tab_position_ == tpBottomRight;
    // A horizontal tab keeps its place along the strip and sits 2 pixels from the top or, on the
    // far side, from the bottom.
    if (!vertical_tabs_) {
        const int top = far_side ? height_ - 2 - thickness : 2;
        return {along.Left, top, along.Right, top + thickness};
    }
    // Down the left or the right side: the lengths run down.
    const int left = far_side ? width_ - 2 - thickness : 2;
    // Example: on the right of a control 200 wide, a base rect {10, 2, 60, 22} becomes {178, 10,
    // 198, 60}.
    return {left, along.Left, left + thickness, along.Right};
}

int TCustomTab95Control::tab_width(int i) const {
    // A fixed TabWidth wins. Otherwise the width is the trimmed caption in the wider of the two
    // fonts, plus 12, plus the image width and 5 when an image shows. Selecting a tab therefore
    // never changes its width. Example: a caption of 40 and 44 pixels with a 16-pixel image gives
    // 44 + 12 + 21 = 77.
    if (TabWidth > 0) return TabWidth;
    const std::string text = Trim(Tab(i).Text);
    const bool has_image = Images && Tab(i).ImageIndex != -1;
    return std::max(shown_text_width(font_, text), shown_text_width(tab_inactive_font_, text)) + 12 +
           (has_image ? Images->Width + 5 : 0);
}

TRect TCustomTab95Control::AlignRect() const {
    TRect r = ClientRect();
    // The page area loses the strip's thickness, tab_height() plus 2, on the strip's side, and its
    // top moves down another 2 pixels whatever the side.
    const int thickness = tab_height() + 2;
    if (!vertical_tabs_) {
        if (tab_position_ == tpBottomRight) r.Bottom -= thickness;
        else r.Top += thickness;
    } else if (tab_position_ == tpBottomRight) {
        r.Right -= thickness;
    } else {
        r.Left += thickness;
    }
    r.Top += 2;
    return r;
}

void TCustomTab95Control::PaintTo(TCanvas& canvas) {
    // draw_tab finds the canvas through Canvas(), so it is set for the painting and reset to null
    // on both exits.
    set_canvas(&canvas);
    try {
        canvas.Brush = TBrush{clBtnFace, TBrushStyle::bsSolid};
        canvas.FillRect(ClientRect());
        for (int i = FirstVisibleTab(); i < TabCount(); ++i) {
            TRect r = TabRect(i);
            // Drawing stops at the first tab that is empty or starts beyond the control's width or
            // height.
            if (r.Width() <= 0 || r.Left >= width_ || r.Top >= height_) break;
            canvas.Font = font_;
            canvas.Brush = TBrush{clBtnFace, TBrushStyle::bsSolid};
            canvas.TextTransparent = false;
            // An unselected tab stands back from the selected one.
            if (i != TabIndex() && !button_style_) {
                const int shift_near = 1, shift_far = -2;
                // A shift of +1 on the near side and -2 on the far side both push an unselected
                // tab toward the page, so the selected tab stands out further. Buttons are not
                // shifted.
                const int d = tab_position_ == tpBottomRight ? shift_far : shift_near;
                if (!vertical_tabs_) {
                    r.Top += d;
                    r.Bottom += d;
                } else {
                    r.Left += d;
                    r.Right += d;
                }
            }
            draw_tab(Tab(i).Text, i, r);
            // The tab's outline, open toward the page.
            canvas.Pen = TPen{clGray, TPenStyle::psSolid, 1};
            const bool far_side = tab_position_ == tpBottomRight;
            if (!vertical_tabs_) {
                const int edge = far_side ? r.Bottom - 1 : r.Top;
                // The outline runs up one side, along the edge away from the page and down the
                // other side, leaving the side facing the page open.
                canvas.MoveTo(r.Left, far_side ? r.Top : r.Bottom);
                canvas.LineTo(r.Left, edge);
                canvas.LineTo(r.Right - 1, edge);
                canvas.LineTo(r.Right - 1, far_side ? r.Top - 1 : r.Bottom);
            } else {
                const int edge = far_side ? r.Right - 1 : r.Left;
                canvas.MoveTo(far_side ? r.Left : r.Right, r.Top);
                canvas.LineTo(edge, r.Top);
                canvas.LineTo(edge, r.Bottom - 1);
                canvas.LineTo(far_side ? r.Left - 1 : r.Right, r.Bottom - 1);
            }
        }
    } catch (...) {
        set_canvas(nullptr);
        throw;
    }
    set_canvas(nullptr);
}

void TCustomTab95Control::draw_tab(const std::string& caption, int index, const TRect& rect) {
    // A handler, when set, does all the drawing for the tab.
    if (OnDrawTab) {
        fire(this, OnDrawTab, this, caption, index, rect);
        return;
    }
    TCanvas* canvas = Canvas();
    // Outside PaintTo there is no canvas, so nothing is drawn.
    if (!canvas) return;
    const bool selected = index == TabIndex();
    canvas->Brush = TBrush{selected ? color_ : TabInactiveColor, TBrushStyle::bsSolid};
    canvas->Font = selected ? font_ : tab_inactive_font_;
    // With hot tracking, the tab under the mouse gets highlight-coloured text, whether selected or
    // not.
    if (HotTrack && index == hot_tab_) canvas->Font.Color = clHighlight;
    canvas->FillRect(rect);
    const std::string text = Trim(caption);
    // An index outside the tab list is drawn without an image.
    const int image = index >= 0 && index < TabCount() ? Tab(index).ImageIndex : -1;
    const bool has_image = Images && image != -1;
    const int image_w = has_image ? Images->Width : 0, image_h = has_image ? Images->Height : 0;
    const int inset = selected ? 6 : 5;
    // Where the text begins (across the tab for vertical tabs) and how far
    // the selected tab's contents stand up.
    int text_x = rect.Left + inset, text_y = rect.Top + 5, nudge = 0;
    if (has_image) {
        if (!vertical_tabs_) {
            // The image and text of the selected tab move up one pixel, and those of other tabs
            // down one.
            nudge = selected ? -1 : 1;
            const int x = rect.Left + inset, y = rect.Top + (rect.Height() - image_h) / 2 + nudge;
            canvas->DrawImage(x, y, image_w, image_h, Images->ImageName(image));
            text_x = x + image_w + 5;
        } else {
            const int x = rect.Left + (rect.Width() - image_w) / 2 + (selected ? -1 : 1);
            const int y = rect.Top + inset;
            canvas->DrawImage(x, y, image_w, image_h, Images->ImageName(image));
            // On vertical tabs the image is centred across the tab, and the text starts 5 pixels
            // below it.
            text_y = y + image_h + 5 + (selected ? 1 : 0);
        }
    }
    canvas->TextTransparent = true;
    if (TextRotation == trHorizontal) {
        TRect line = vertical_tabs_ ? TRect{rect.Left + 5, text_y, rect.Right, rect.Bottom}
                                    : TRect{text_x, rect.Top + nudge, rect.Right, rect.Bottom + nudge};
        canvas->DrawText(text, line, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    } else {
        // Turned a quarter: up at the top or left, down at the bottom or right.
        TFont turned = canvas->Font;
        const bool up = tab_position_ == tpTopLeft;
        // Font Orientation is in tenths of a degree: 900 turns the text to read upward and 2700
        // downward.
        turned.Orientation = up ? 900 : 2700;
        canvas->Font = turned;
        TRect visible{rect.Left, rect.Top, rect.Right, rect.Bottom};
        TRect measure{0, 0, 0, 0};
        int height = 0;
        // Measures the turned line: measure receives its extent and height its line height.
        layout_draw_text(turned, text, measure, DT_CALCRECT | DT_SINGLELINE, height);
        const int across = vertical_tabs_ ? rect.Width() : rect.Height();
        const int start = vertical_tabs_ ? text_y : text_x;
        // Clipped to the tab so a long turned caption stays inside it; the clip is reset
        // afterwards.
        canvas->SetClipRect(visible);
        canvas->SetTextAlign(TA_LEFT | TA_TOP);
        if (vertical_tabs_) {
            // The (across - height) / 2 offsets centre the line across the tab. The length or
            // height added to start puts the origin at the end the turned text is drawn from.
            const int x = up ? rect.Left + (across - height) / 2 : rect.Right - (across - height) / 2;
            canvas->TextOut(x, up ? start + measure.Width() : start, text);
        } else {
            const int y = up ? rect.Bottom - (across - height) / 2 : rect.Top + (across - height) / 2;
            canvas->TextOut(up ? start : start + height, y, text);
        }
        canvas->ResetClip();
    }
    canvas->TextTransparent = false;
}

void TCustomTab95Control::MouseMove(TShiftState shift, int x, int y) {
    // Work is done only when the tab under the pointer changes. OnTabTrack fires, the hint is
    // updated and, with hot tracking, the strip repaints before hot_tab_ is stored.
    const int tab = tab_at_point(x, y);
    if (tab != hot_tab_) {
        fire(this, OnTabTrack, this, tab);
        show_tab_hint(tab);
        if (HotTrack) Invalidate();
        hot_tab_ = tab;
    }
    TTabControl::MouseMove(shift, x, y);
}

void TCustomTab95Control::MouseLeave() {
    // Without hot tracking the hot tab keeps the last tab found.
    if (!HotTrack) return;
    Invalidate();
    hot_tab_ = -1;
}

// --- TTab95Control -----------------------------------------------------------------

TTab95Control::TTab95Control(TComponent* owner) : TCustomTab95Control(owner) {}

// The hint property is marked changed every time, but the hint text is replaced only for an index
// that has an entry in TabHints.
void TTab95Control::show_tab_hint(int index) {
    changed(Prop::Hint);
    if (index >= 0 && index < TabHints.Count()) SetHint(Trim(TabHints[index]));
}

void TTab95Control::set_cursor(TCursor c) {
    // The style is marked changed only when the cursor really changes.
    if (Cursor == c) return;
    Cursor = c;
    changed(Prop::Style);
}

void TTab95Control::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    const int tab = tab_at_point(x, y);
    // A left press on a tab selects it through user_select; other presses only reach
    // TControl::MouseDown.
    if (button == TMouseButton::mbLeft && tab >= 0) {
        user_select(tab);
        // Only a tab that the press selected is dragged.
        dragged_tab_ = AllowTabShifting && TabIndex() == tab ? tab : -1;
    }
    TControl::MouseDown(button, shift, x, y);
}

void TTab95Control::MouseMove(TShiftState shift, int x, int y) {
    if (AllowTabShifting && dragged_tab_ >= 0 && (shift & ssLeft)) {
        const int tab = tab_at_point(x, y);
        // While dragging, the cursor shows crNo off the tabs, the default cursor over the dragged
        // tab and crDrag over any other.
        set_cursor(tab < 0 ? TCursor::crNo : tab == dragged_tab_ ? TCursor::crDefault : TCursor::crDrag);
    } else {
        set_cursor(TCursor::crDefault);
    }
    TCustomTab95Control::MouseMove(shift, x, y);
}

void TTab95Control::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == TMouseButton::mbLeft) {
        // Any left release ends the drag and restores the cursor, whether or not a tab moves.
        const int from = dragged_tab_;
        dragged_tab_ = -1;
        set_cursor(TCursor::crDefault);
        const int to = tab_at_point(x, y);
        // The tab moves only when released over another tab, and from < TabCount() covers tabs
        // removed during the drag. Tabs.Move lays out the strip before OnTabShift fires.
        if (AllowTabShifting && from >= 0 && from < TabCount() && to >= 0 && to != from) {
            Tabs.Move(from, to);
            fire(this, OnTabShift, this);
        }
    }
    TCustomTab95Control::MouseUp(button, shift, x, y);
}

bool TTab95Control::DialogChar(Word key) {
    for (int i = 0; i < TabCount(); ++i) {
        // The first tab whose caption carries the key as its accelerator takes it.
        if (!IsAccel(key, Tab(i).Text)) continue;
        if (Enabled() && CanFocus() && i != TabIndex()) {
            SetTabIndex(i);
            fire(this, OnChange, this);
        }
        // The key counts as handled even when the tab is already selected or the control cannot
        // take focus; OnChange fires only when the index changes.
        return true;
    }
    return false;
}
