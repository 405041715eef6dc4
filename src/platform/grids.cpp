/*
 * Implements the string grid and the tab strip. The grid keeps its texts and objects as rows of
 * columns, beside one width per column and one height per row. The current cell and the anchor
 * span the selection rectangle, which update_selection rebuilds after every move or resize.
 * top_row_ and left_col_ scroll the part past the fixed rows and columns, and CellRect, MouseCoord
 * and PaintTo all lay out cells from them. The in-place editor writes each change straight into
 * the current cell and keeps its own undo and redo stacks. The tab strip keeps its tabs, the
 * selected index and the first tab shown, and lays the tabs out left to right from that first one.
 */
#include "platform/grids.h"

#include <algorithm>
#include <optional>

#include "platform/forms.h"
#include "platform/services.h"
#include "platform/shown_text.h"
#include "platform/sysutils.h"

namespace {
// Cells returns a reference, so out-of-range lookups need a string that lives as long as the
// program.
const std::string empty_text;

// The lines between the cells: darker around the fixed cells; on a silver
// grid the lines between its cells are grey.
TColor line_colour(bool fixed, TColor grid_colour) {
    // ColorToRGB resolves a system colour before the comparison, so a grid coloured silver through
    // a system colour also gets grey lines.
    if (fixed) return clGray;
    return ColorToRGB(grid_colour) == clSilver ? clGray : clSilver;
}
}  // namespace

// Storage is sized to the initial column and row counts, so every index below those counts is
// valid from the start.
TStringGrid::TStringGrid(TComponent* owner) : TWinControl(owner) {
    TabStop = true;
    SetBounds(0, 0, 320, 120);
    color_ = clWindow;
    resize_storage();
}

// Resizing keeps existing entries. Only new columns and rows get the default width or height,
// empty texts and zero objects. Shrinking drops entries from the end.
void TStringGrid::resize_storage() {
    col_widths_.resize(static_cast<std::size_t>(col_count_), default_col_width_);
    row_heights_.resize(static_cast<std::size_t>(row_count_), default_row_height_);
    cells_.resize(static_cast<std::size_t>(row_count_));
    objects_.resize(static_cast<std::size_t>(row_count_));
    for (auto& r : cells_) r.resize(static_cast<std::size_t>(col_count_));
    for (auto& r : objects_) r.resize(static_cast<std::size_t>(col_count_), 0);
}

// The count is never below 1, and the fixed count stays below it. Storage is resized before the
// indexes are clamped. Example: shrinking from 10 columns to 3 with left_col_ 5 and one fixed
// column sets left_col_ to max(1, 2) = 2.
void TStringGrid::SetColCount(int n) {
    n = std::max(n, 1);
    if (n == col_count_) return;
    col_count_ = n;
    if (fixed_cols_ >= n) fixed_cols_ = n - 1;
    resize_storage();
    if (col_ >= n) col_ = n - 1;
    if (anchor_col_ >= n) anchor_col_ = n - 1;
    if (left_col_ >= n) left_col_ = std::max(fixed_cols_, n - 1);
    update_selection();
    changed(Prop::Value);
}

// The rows' counterpart of SetColCount, with the same clamping and the same order of steps.
void TStringGrid::SetRowCount(int n) {
    n = std::max(n, 1);
    if (n == row_count_) return;
    row_count_ = n;
    if (fixed_rows_ >= n) fixed_rows_ = n - 1;
    resize_storage();
    if (row_ >= n) row_ = n - 1;
    if (anchor_row_ >= n) anchor_row_ = n - 1;
    if (top_row_ >= n) top_row_ = std::max(fixed_rows_, n - 1);
    update_selection();
    changed(Prop::Value);
}

void TStringGrid::SetFixedCols(int n) {
    // Throws unless 0 <= n < col_count_, so at least one column always stays scrollable.
    if (n < 0 || n >= col_count_) throw Exception("Fixed column count must be less than column count");
    // A grid showing its first scrollable column goes on showing it.
    left_col_ = left_col_ == fixed_cols_ ? n : std::max(left_col_, n);
    fixed_cols_ = n;
    // The current cell and the anchor are only pushed up to n, never moved back when the fixed
    // count shrinks.
    col_ = std::max(col_, n);
    anchor_col_ = std::max(anchor_col_, n);
    update_selection();
    changed(Prop::Value);
}

void TStringGrid::SetFixedRows(int n) {
    if (n < 0 || n >= row_count_) throw Exception("Fixed row count must be less than row count");
    // Example: with fixed_rows_ 1 and top_row_ 1, n = 3 makes top_row_ 3; with top_row_ 5,
    // top_row_ stays 5.
    top_row_ = top_row_ == fixed_rows_ ? n : std::max(top_row_, n);
    fixed_rows_ = n;
    row_ = std::max(row_, n);
    anchor_row_ = std::max(anchor_row_, n);
    update_selection();
    changed(Prop::Value);
}

// Out of range yields the shared empty string. The reference is only good until the next resize,
// insertion, deletion or move.
const std::string& TStringGrid::Cells(int col, int row) const {
    if (col < 0 || row < 0 || col >= col_count_ || row >= row_count_) return empty_text;
    return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void TStringGrid::SetCell(int col, int row, std::string_view text) {
    if (col < 0 || row < 0 || col >= col_count_ || row >= row_count_) return;
    auto& c = cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    // Writing the same text again sends no change notice.
    if (c == text) return;
    c = std::string(text);
    changed(Prop::Value);
}

// Out of range yields 0. SetObject sends no change notice.
intptr_t TStringGrid::Objects(int col, int row) const {
    if (col < 0 || row < 0 || col >= col_count_ || row >= row_count_) return 0;
    return objects_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void TStringGrid::SetObject(int col, int row, intptr_t o) {
    if (col < 0 || row < 0 || col >= col_count_ || row >= row_count_) return;
    objects_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = o;
}

// Returns copies. An out-of-range column or row yields empty strings of the full length.
std::vector<std::string> TStringGrid::Cols(int col) const {
    std::vector<std::string> out;
    for (int r = 0; r < row_count_; ++r) out.push_back(Cells(col, r));
    return out;
}

std::vector<std::string> TStringGrid::Rows(int row) const {
    std::vector<std::string> out;
    for (int c = 0; c < col_count_; ++c) out.push_back(Cells(c, row));
    return out;
}

void TStringGrid::SetRow(int row, const std::vector<std::string>& texts) {
    // The grid only grows to fit the texts. Cells past the end of texts keep their old contents,
    // and an out-of-range row is ignored cell by cell.
    if (static_cast<int>(texts.size()) > col_count_) SetColCount(static_cast<int>(texts.size()));
    for (std::size_t c = 0; c < texts.size(); ++c) SetCell(static_cast<int>(c), row, texts[c]);
}

void TStringGrid::SetCol(int col, const std::vector<std::string>& texts) {
    // Grows the row count to fit, like SetRow does for columns.
    if (static_cast<int>(texts.size()) > row_count_) SetRowCount(static_cast<int>(texts.size()));
    for (std::size_t r = 0; r < texts.size(); ++r) SetCell(col, static_cast<int>(r), texts[r]);
}

void TStringGrid::InsertRow(int row) {
    // Clamping lets row == row_count_ append at the end.
    row = std::clamp(row, 0, row_count_);
    ++row_count_;
    cells_.insert(cells_.begin() + row, std::vector<std::string>(static_cast<std::size_t>(col_count_)));
    objects_.insert(objects_.begin() + row, std::vector<intptr_t>(static_cast<std::size_t>(col_count_), 0));
    // One default height is appended at the end of the heights, so each existing index keeps its
    // height value.
    row_heights_.push_back(default_row_height_);
    // The current cell and the anchor shift down when at or below the insertion point, so they
    // stay on the same contents. top_row_ is left as it is.
    if (row_ >= row) ++row_;
    if (anchor_row_ >= row) ++anchor_row_;
    update_selection();
    changed(Prop::Value);
}

void TStringGrid::DeleteRow(int row) {
    // The last remaining row is never deleted. An out-of-range index does nothing.
    if (row < 0 || row >= row_count_ || row_count_ <= 1) return;
    cells_.erase(cells_.begin() + row);
    objects_.erase(objects_.begin() + row);
    row_heights_.pop_back();
    --row_count_;
    if (fixed_rows_ >= row_count_) fixed_rows_ = row_count_ - 1;
    if (row_ > row) --row_;
    if (anchor_row_ > row) --anchor_row_;
    // After the shift, the current and anchor rows are clamped into the scrollable range, and
    // top_row_ is clamped to a valid first scrollable row.
    row_ = std::clamp(row_, fixed_rows_, row_count_ - 1);
    anchor_row_ = std::clamp(anchor_row_, fixed_rows_, row_count_ - 1);
    top_row_ = std::clamp(top_row_, fixed_rows_, std::max(fixed_rows_, row_count_ - 1));
    update_selection();
    changed(Prop::Value);
}

void TStringGrid::InsertColumn(int col) {
    // Same scheme as InsertRow. col == col_count_ appends, and widths gain one default entry at
    // the end.
    col = std::clamp(col, 0, col_count_);
    ++col_count_;
    for (auto& r : cells_) r.insert(r.begin() + col, std::string());
    for (auto& r : objects_) r.insert(r.begin() + col, 0);
    col_widths_.push_back(default_col_width_);
    if (col_ >= col) ++col_;
    if (anchor_col_ >= col) ++anchor_col_;
    update_selection();
    changed(Prop::Value);
}

void TStringGrid::DeleteColumn(int col) {
    // The last remaining column is never deleted. Indexes are then clamped as in DeleteRow.
    if (col < 0 || col >= col_count_ || col_count_ <= 1) return;
    for (auto& r : cells_) r.erase(r.begin() + col);
    for (auto& r : objects_) r.erase(r.begin() + col);
    col_widths_.pop_back();
    --col_count_;
    if (fixed_cols_ >= col_count_) fixed_cols_ = col_count_ - 1;
    if (col_ > col) --col_;
    if (anchor_col_ > col) --anchor_col_;
    col_ = std::clamp(col_, fixed_cols_, col_count_ - 1);
    anchor_col_ = std::clamp(anchor_col_, fixed_cols_, col_count_ - 1);
    left_col_ = std::clamp(left_col_, fixed_cols_, std::max(fixed_cols_, col_count_ - 1));
    update_selection();
    changed(Prop::Value);
}

void TStringGrid::SetDefaultColWidth(int w) {
    default_col_width_ = w;
    // Overwrites the width of every column, not only future ones. The value change is sent before
    // ColWidthsChanged.
    std::fill(col_widths_.begin(), col_widths_.end(), w);
    changed(Prop::Value);
    ColWidthsChanged();
}

void TStringGrid::SetDefaultRowHeight(int h) {
    default_row_height_ = h;
    std::fill(row_heights_.begin(), row_heights_.end(), h);
    changed(Prop::Value);
    RowHeightsChanged();
}

// Returns the default width for any index outside the grid, so layout loops can ask freely.
int TStringGrid::ColWidths(int col) const {
    return col >= 0 && col < col_count_ ? col_widths_[static_cast<std::size_t>(col)] : default_col_width_;
}

int TStringGrid::RowHeights(int row) const {
    return row >= 0 && row < row_count_ ? row_heights_[static_cast<std::size_t>(row)] : default_row_height_;
}

void TStringGrid::SetColWidth(int col, int w) {
    // An unchanged width or a bad index sends no notice.
    if (col < 0 || col >= col_count_ || col_widths_[static_cast<std::size_t>(col)] == w) return;
    col_widths_[static_cast<std::size_t>(col)] = w;
    changed(Prop::Value);
    ColWidthsChanged();
}

void TStringGrid::SetRowHeight(int row, int h) {
    if (row < 0 || row >= row_count_ || row_heights_[static_cast<std::size_t>(row)] == h) return;
    row_heights_[static_cast<std::size_t>(row)] = h;
    changed(Prop::Value);
    RowHeightsChanged();
}

// Normalises the anchor and the current cell into left, top, right and bottom. Example: anchor
// (3,5) and current (1,2) give {1,2,3,5}. With goRowSelect the rectangle spans from the first
// scrollable column to the last one. A notice is sent only when the rectangle changes.
void TStringGrid::update_selection() {
    TGridRect s;
    if (Options & goRowSelect) {
        s = {fixed_cols_, std::min(anchor_row_, row_), col_count_ - 1, std::max(anchor_row_, row_)};
    } else {
        s = {std::min(anchor_col_, col_), std::min(anchor_row_, row_), std::max(anchor_col_, col_),
             std::max(anchor_row_, row_)};
    }
    if (s == selection_) return;
    selection_ = s;
    changed(Prop::Selection);
}

bool TStringGrid::LeavingCell() {
    // Always returns true here. move_current and SetSelection stop when it returns false.
    if (editor_mode_ && !(Options & goAlwaysShowEditor)) HideEditor();
    return true;
}

bool TStringGrid::FocusCell(int col, int row, bool move_anchor) {
    const int old_col = col_, old_row = row_;
    if (!move_current(col, row, move_anchor)) return false;
    // Click fires only when the current cell actually changed, not for a mere anchor reset.
    if (col_ != old_col || row_ != old_row) Click();
    return true;
}

bool TStringGrid::move_current(int col, int row, bool move_anchor) {
    // Unlike MoveCurrent, this path throws on indexes outside the grid.
    if (col < 0 || row < 0 || col >= col_count_ || row >= row_count_) throw Exception("Grid index out of range");
    // Nothing to do when the cell is the same and the anchor either stays or already sits on it.
    if (col == col_ && row == row_ && (!move_anchor || (anchor_col_ == col && anchor_row_ == row))) return true;
    if (col != col_ || row != row_) {
        if (!LeavingCell()) return false;
        // Ending the edit may have changed the grid.
        if (col >= col_count_ || row >= row_count_) return false;
    }
    bool can = true;
    // OnSelectCell can veto the move by clearing can. The editor and the selection are then left
    // unchanged.
    fire(this, OnSelectCell, this, col, row, can);
    if (!can) return false;
    // Hides the editor again, since the handler may have reopened it.
    if (editor_mode_ && !(Options & goAlwaysShowEditor)) HideEditor();
    col_ = col;
    row_ = row;
    if (move_anchor) {
        anchor_col_ = col;
        anchor_row_ = row;
    }
    update_selection();
    changed(Prop::Selection);
    // Scrolling follows the selection update, so the new current cell becomes visible before an
    // always-shown editor reopens on it.
    scroll_into_view();
    if (Options & goAlwaysShowEditor) ShowEditor();
    return true;
}

void TStringGrid::MoveCurrent(int col, int row) {
    // Moves without LeavingCell, OnSelectCell, Click or scrolling. It clamps into the whole grid,
    // fixed cells included, and collapses the anchor onto the cell.
    col_ = anchor_col_ = std::clamp(col, 0, col_count_ - 1);
    row_ = anchor_row_ = std::clamp(row, 0, row_count_ - 1);
    update_selection();
    changed(Prop::Selection);
}

void TStringGrid::SetSelection(const TGridRect& r) {
    // LeavingCell is asked only when the current corner (right, bottom) changes. The rectangle is
    // taken unchecked and without OnSelectCell: left and top become the anchor.
    if ((r.Right != col_ || r.Bottom != row_) && !LeavingCell()) return;
    anchor_col_ = r.Left;
    anchor_row_ = r.Top;
    col_ = r.Right;
    row_ = r.Bottom;
    update_selection();
    changed(Prop::Selection);
}

void TStringGrid::SetTopRow(int r) {
    // Clamps to [fixed_rows_, last row]. The upper limit is the last row, not MaxTopRow.
    // OnTopLeftChanged fires only on a real change.
    r = std::clamp(r, fixed_rows_, std::max(fixed_rows_, row_count_ - 1));
    if (r == top_row_) return;
    top_row_ = r;
    changed(Prop::Selection);
    fire(this, OnTopLeftChanged, this);
}

void TStringGrid::SetLeftCol(int c) {
    // The columns' counterpart of SetTopRow.
    c = std::clamp(c, fixed_cols_, std::max(fixed_cols_, col_count_ - 1));
    if (c == left_col_) return;
    left_col_ = c;
    changed(Prop::Selection);
    fire(this, OnTopLeftChanged, this);
}

int TStringGrid::content_width() const {
    int w = 0;
    // Each column counts its width plus one grid line, so the total includes a line after the last
    // column.
    for (int c = 0; c < col_count_; ++c) w += ColWidths(c) + GridLineWidth;
    return w;
}

int TStringGrid::content_height() const {
    int h = 0;
    for (int r = 0; r < row_count_; ++r) h += RowHeights(r) + GridLineWidth;
    return h;
}

// The bars are decided together because each takes space from the other. Example: height 120,
// content height 110, content width 330, width 320, bar size 17. The vertical bar is first off
// (110 <= 120). The horizontal bar is on (330 > 320), and then the vertical bar is on too (110 >
// 103).
bool TStringGrid::ScrollBarShown(bool vertical) const {
    const bool allow_v = ScrollBars == TScrollStyle::ssVertical || ScrollBars == TScrollStyle::ssBoth;
    const bool allow_h = ScrollBars == TScrollStyle::ssHorizontal || ScrollBars == TScrollStyle::ssBoth;
    const int cw = content_width(), ch = content_height();
    bool v = allow_v && ch > height_;
    const bool h = allow_h && cw > width_ - (v ? ScrollBarSize : 0);
    if (allow_v && !v && h) v = ch > height_ - ScrollBarSize;
    return vertical ? v : h;
}

// Never negative, even when the bar is wider than the control.
int TStringGrid::CellAreaWidth() const { return std::max(0, width_ - (ScrollBarShown(true) ? ScrollBarSize : 0)); }

int TStringGrid::CellAreaHeight() const { return std::max(0, height_ - (ScrollBarShown(false) ? ScrollBarSize : 0)); }

// Counts the rows from top_row_ that fit entirely below the fixed rows. Example: area 100, a fixed
// row and rows of 24 plus a one-pixel line: y runs 25, 50, 75, 100, 125, so n = 3. The result is
// at least 1 even when none fits.
int TStringGrid::VisibleRowCount() const {
    const int area = CellAreaHeight();
    int y = 0;
    for (int r = 0; r < fixed_rows_; ++r) y += RowHeights(r) + GridLineWidth;
    int n = 0;
    for (int r = top_row_; r < row_count_; ++r) {
        y += RowHeights(r) + GridLineWidth;
        if (y > area) break;
        ++n;
    }
    return std::max(n, 1);
}

// Same as VisibleRowCount across the columns from left_col_.
int TStringGrid::VisibleColCount() const {
    const int area = CellAreaWidth();
    int x = 0;
    for (int c = 0; c < fixed_cols_; ++c) x += ColWidths(c) + GridLineWidth;
    int n = 0;
    for (int c = left_col_; c < col_count_; ++c) {
        x += ColWidths(c) + GridLineWidth;
        if (x > area) break;
        ++n;
    }
    return std::max(n, 1);
}

// Walks back from the last row while the rows still fit in the space below the fixed rows. r + 1
// is the first row of that fitting tail. Example: avail 75, rows of 25 including lines, 10 rows: r
// stops at 6, so the result is 7. When all rows fit, the result is fixed_rows_.
int TStringGrid::MaxTopRow() const {
    int avail = CellAreaHeight();
    for (int r = 0; r < fixed_rows_; ++r) avail -= RowHeights(r) + GridLineWidth;
    int y = 0, r = row_count_ - 1;
    for (; r >= fixed_rows_; --r) {
        y += RowHeights(r) + GridLineWidth;
        if (y > avail) break;
    }
    return std::clamp(r + 1, fixed_rows_, std::max(fixed_rows_, row_count_ - 1));
}

// The columns' counterpart of MaxTopRow.
int TStringGrid::MaxLeftCol() const {
    int avail = CellAreaWidth();
    for (int c = 0; c < fixed_cols_; ++c) avail -= ColWidths(c) + GridLineWidth;
    int x = 0, c = col_count_ - 1;
    for (; c >= fixed_cols_; --c) {
        x += ColWidths(c) + GridLineWidth;
        if (x > avail) break;
    }
    return std::clamp(c + 1, fixed_cols_, std::max(fixed_cols_, col_count_ - 1));
}

// Scrolls as little as possible. A row above the view becomes the top row, and a row below it
// becomes the last fully visible row. Fixed cells never scroll, and row select leaves the
// horizontal position alone.
void TStringGrid::scroll_into_view() {
    if (row_ >= fixed_rows_) {
        if (row_ < top_row_) SetTopRow(row_);
        else if (row_ >= top_row_ + VisibleRowCount()) SetTopRow(row_ - VisibleRowCount() + 1);
    }
    if (col_ >= fixed_cols_ && !(Options & goRowSelect)) {
        if (col_ < left_col_) SetLeftCol(col_);
        else if (col_ >= left_col_ + VisibleColCount()) SetLeftCol(col_ - VisibleColCount() + 1);
    }
}

// Gives a cell's rectangle in client coordinates, without its grid line. The rectangle is empty
// for an index outside the grid or scrolled off before the first scrollable one. Cells past the
// visible area still get rectangles beyond it.
TRect TStringGrid::CellRect(int col, int row) const {
    auto axis = [this](int index, int fixed, int first, int count, bool cols, int& start, int& size) {
        start = 0;
        size = 0;
        if (index < 0 || index >= count) return false;
        if (index >= fixed && index < first) return false;
        // Start = fixed sizes before the index, plus scrolled sizes from first. Example: one fixed
        // column of 64, lines of 1, left_col_ 3, col 5: 65 + 65 + 65 = 195.
        for (int i = 0; i < fixed && i < index; ++i) start += (cols ? ColWidths(i) : RowHeights(i)) + GridLineWidth;
        if (index >= fixed)
            for (int i = first; i < index; ++i) start += (cols ? ColWidths(i) : RowHeights(i)) + GridLineWidth;
        size = cols ? ColWidths(index) : RowHeights(index);
        return true;
    };
    int x = 0, w = 0, y = 0, h = 0;
    if (!axis(col, fixed_cols_, left_col_, col_count_, true, x, w) ||
        !axis(row, fixed_rows_, top_row_, row_count_, false, y, h))
        return {};
    return {x, y, x + w, y + h};
}

void TStringGrid::MouseCoord(int x, int y, int& col, int& row) const {
    // A grid line counts toward the cell before it. Positions outside the cell area, or past the
    // last cell, give -1.
    auto find = [this](int p, int limit, int fixed, int first, int count, bool cols) {
        if (p < 0 || p >= limit) return -1;
        int pos = 0;
        for (int i = 0; i < fixed; ++i) {
            const int s = (cols ? ColWidths(i) : RowHeights(i)) + GridLineWidth;
            if (p < pos + s) return i;
            pos += s;
        }
        for (int i = first; i < count; ++i) {
            const int s = (cols ? ColWidths(i) : RowHeights(i)) + GridLineWidth;
            if (p < pos + s) return i;
            pos += s;
        }
        return -1;
    };
    col = find(x, CellAreaWidth(), fixed_cols_, left_col_, col_count_, true);
    row = find(y, CellAreaHeight(), fixed_rows_, top_row_, row_count_, false);
}

void TStringGrid::MouseToCell(int x, int y, int& col, int& row) const {
    MouseCoord(x, y, col, row);
    // A miss on either axis makes both -1, so callers can test one index.
    if (col < 0 || row < 0) col = row = -1;
}

// The whole grid shares one hint, shown 20 pixels below the pointer. The cursor rectangle is the
// whole client area, so moving between cells does not renew the hint.
bool TStringGrid::HintAt(int x, int y, std::string& text, THintInfo& info) {
    text = Hint();
    info.HintPos = {x, y + 20};
    info.CursorRect = ClientRect();
    return ShowHint && !text.empty();
}

// --- the in-place editor ---------------------------------------------------------

bool TStringGrid::CanEditShow() {
    // Editing needs goEditing, no row select and a scrollable current cell.
    return (Options & goEditing) && !(Options & goRowSelect) && col_ >= fixed_cols_ && row_ >= fixed_rows_;
}

void TStringGrid::ShowEditor() {
    // The look is reset before the check, so even a refused call restores the default look.
    editor_look_ = TEditorLook{TAlignment::taLeftJustify, font_, color_, false};
    if (!CanEditShow()) return;
    std::string value = Cells(col_, row_);
    // OnGetEditText may replace the text that the editor opens with. The whole text starts
    // selected and both histories start empty.
    fire(this, OnGetEditText, this, col_, row_, value);
    editor_text_ = value;
    editor_start_text_ = value;
    editor_sel_start_ = 0;
    editor_sel_length_ = static_cast<int>(value.size());
    editor_modified_ = false;
    editor_undo_.clear();
    editor_redo_.clear();
    typing_caret_ = -1;
    editor_mode_ = true;
    // What is typed shows: the cell comes into view.
    scroll_into_view();
    EditorShown();
    changed(Prop::Style);
}

// Only leaves editor mode. Every edit has already been written to the cell, so there is nothing to
// commit.
void TStringGrid::HideEditor() {
    if (!editor_mode_) return;
    editor_mode_ = false;
    changed(Prop::Style);
}

void TStringGrid::SetEditorMode(bool on) {
    if (on) ShowEditor();
    else HideEditor();
}

// Every edit goes through here. OnSetEditText sees the text, then SetCell stores it, so the cell
// always matches the editor. The caret is clamped to the text, and the selection collapses.
void TStringGrid::write_editor_text(std::string text, int caret) {
    editor_text_ = std::move(text);
    editor_sel_start_ = std::clamp(caret, 0, static_cast<int>(editor_text_.size()));
    editor_sel_length_ = 0;
    fire(this, OnSetEditText, this, col_, row_, editor_text_);
    SetCell(col_, row_, editor_text_);
    changed(Prop::Selection);
}

void TStringGrid::SetEditorText(std::string_view t) {
    if (!editor_mode_) return;
    // Only a real change enters the undo history, though the text is marked modified either way.
    if (t != editor_text_) remember_editor_state(false);
    editor_modified_ = true;
    write_editor_text(std::string(t), static_cast<int>(t.size()));
}

void TStringGrid::remember_editor_state(bool typing) {
    // Typing goes on a run when nothing is selected and the caret sits where the last typed
    // character left it. Example: typing "ab" pushes the state before 'a' and sets typing_caret_
    // to 1, so 'b' at caret 1 adds no entry, and one undo removes both. Any new change clears
    // redo.
    const bool goes_on = typing && editor_sel_length_ == 0 && editor_sel_start_ == typing_caret_;
    if (!goes_on) {
        // A small history: the oldest changes go first.
        constexpr std::size_t limit = 100;
        if (editor_undo_.size() >= limit) editor_undo_.erase(editor_undo_.begin());
        editor_undo_.push_back({editor_text_, editor_sel_start_, editor_sel_length_});
    }
    editor_redo_.clear();
}

// Saves the current state onto the opposite stack before restoring the popped one. So undo
// followed by redo returns exactly. The restore also writes the cell.
bool TStringGrid::step_editor_history(std::vector<EditorState>& from, std::vector<EditorState>& to) {
    if (!editor_mode_ || from.empty()) return false;
    to.push_back({editor_text_, editor_sel_start_, editor_sel_length_});
    const EditorState back = std::move(from.back());
    from.pop_back();
    // Clearing the typing caret makes the next keystroke start a new undo step.
    typing_caret_ = -1;
    write_editor_text(back.text, back.sel_start);
    // write_editor_text collapses the selection, so the saved selection is set again afterwards.
    SetEditorSelection(back.sel_start, back.sel_length);
    // Back at the text it opened with, the editor holds no change.
    editor_modified_ = editor_text_ != editor_start_text_;
    return true;
}

// Returns false when the editor is closed or the history is empty.
bool TStringGrid::EditorUndo() { return step_editor_history(editor_undo_, editor_redo_); }

bool TStringGrid::EditorRedo() { return step_editor_history(editor_redo_, editor_undo_); }

void TStringGrid::SetEditorSelection(int start, int length) {
    const int n = static_cast<int>(editor_text_.size());
    // Start and length are clamped so the selection never passes the end of the text.
    start = std::clamp(start, 0, n);
    length = std::clamp(length, 0, n - start);
    // The caret moved elsewhere: the next typing is a change of its own.
    if (start != editor_sel_start_ || length != editor_sel_length_) typing_caret_ = -1;
    editor_sel_start_ = start;
    editor_sel_length_ = length;
    changed(Prop::Selection);
}

void TStringGrid::EditorReplaceSelection(std::string_view text) { replace_editor_selection(text, false); }

void TStringGrid::replace_editor_selection(std::string_view text, bool typing) {
    if (!editor_mode_) return;
    // Deleting an empty selection records nothing, though the cell is still written.
    if (!text.empty() || editor_sel_length_ > 0) remember_editor_state(typing);
    std::string s = editor_text_;
    s.replace(static_cast<std::size_t>(editor_sel_start_), static_cast<std::size_t>(editor_sel_length_), text);
    editor_modified_ = true;
    // The caret lands after the inserted text. Setting typing_caret_ after the write lets the next
    // typed character join this run.
    const int caret = editor_sel_start_ + static_cast<int>(text.size());
    write_editor_text(std::move(s), caret);
    typing_caret_ = typing ? caret : -1;
}

void TStringGrid::EditorKeyPress(char& key) {
    // OnKeyPress runs first. A handler may zero the key to swallow it, or close the editor.
    fire(this, OnKeyPress, this, key);
    if (key == 0 || !editor_mode_) return;
    const bool multiline = editor_look_.Multiline;
    // Enter adds a line break in a multiline editor. Otherwise it closes the editor unless
    // goAlwaysShowEditor keeps it open.
    if (key == '\r') {
        if (multiline) EditorReplaceSelection("\r\n");
        else if (!(Options & goAlwaysShowEditor)) HideEditor();
        return;
    }
    if (key == '\x1b') {
        if (multiline) return;
        // Escape writes the opening text back into the cell, then closes even an always-shown
        // editor. A multiline editor ignores Escape.
        write_editor_text(editor_start_text_, static_cast<int>(editor_start_text_.size()));
        HideEditor();
        return;
    }
    if (key == '\b') {
        // Without a selection, backspace selects the one byte before the caret. At the start of
        // the text it therefore deletes nothing.
        if (editor_sel_length_ == 0 && editor_sel_start_ > 0) {
            --editor_sel_start_;
            editor_sel_length_ = 1;
        }
        EditorReplaceSelection("");
        return;
    }
    // Other control characters are dropped. Everything else is typed as part of an undo run.
    if (static_cast<unsigned char>(key) < 32) return;
    replace_editor_selection(std::string(1, key), true);
}

void TStringGrid::editor_key_down(Word& key, TShiftState shift) {
    const int n = static_cast<int>(editor_text_.size());
    // The selection is copied before the switch, because cutting and pasting change the text.
    const std::string selected =
        editor_text_.substr(static_cast<std::size_t>(editor_sel_start_), static_cast<std::size_t>(editor_sel_length_));
    auto paste = [this] {
        // Text the clipboard cannot give as a string is refused through
        // refuse_unrepresentable_text, and nothing is pasted.
        const std::optional<std::string> text = services().clipboard_text();
        if (!text) {
            refuse_unrepresentable_text();
            return;
        }
        std::string t = *text;
        // A single line takes the clipboard's first line.
        if (!editor_look_.Multiline) t = t.substr(0, t.find_first_of("\r\n"));
        EditorReplaceSelection(t);
    };
    switch (key) {
        // The arrows collapse the selection one step past its edge. With a selection, Left goes
        // before its start and Right goes after its end.
        case VK_LEFT: SetEditorSelection(editor_sel_start_ - 1, 0); break;
        case VK_RIGHT: SetEditorSelection(editor_sel_start_ + editor_sel_length_ + 1, 0); break;
        case VK_HOME: SetEditorSelection(0, 0); break;
        case VK_END:
        case VK_F2: SetEditorSelection(n, 0); break;
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT: break;  // a multiline editor's own lines
        case VK_INSERT:
            // Shift must match exactly: Shift+Insert pastes, Ctrl+Insert copies. Other
            // combinations do nothing.
            if (shift == ssShift) paste();
            else if (shift == ssCtrl && !selected.empty()) services().set_clipboard_text(selected);
            break;
        case VK_DELETE:
            // Shift+Delete cuts. A plain Delete removes the selection or the byte after the caret.
            if (shift == ssShift) {
                if (selected.empty()) break;
                services().set_clipboard_text(selected);
                EditorReplaceSelection("");
            } else if (shift == 0) {
                if (editor_sel_length_ == 0 && editor_sel_start_ < n) editor_sel_length_ = 1;
                EditorReplaceSelection("");
            }
            break;
        default:
            // Only Ctrl alone counts, so Ctrl+Shift+Z does nothing here.
            if (shift != ssCtrl) break;
            if (key == 'C' && !selected.empty()) services().set_clipboard_text(selected);
            else if (key == 'V') paste();
            else if (key == 'X' && !selected.empty()) {
                services().set_clipboard_text(selected);
                EditorReplaceSelection("");
            } else if (key == 'A') SetEditorSelection(0, n);
            else if (key == 'Z') {
                EditorUndo();
                // Zeroing the key marks undo and redo as consumed for the caller.
                key = 0;
            } else if (key == 'Y') {
                EditorRedo();
                key = 0;
            }
            break;
    }
}

// --- moving rows and columns -------------------------------------------------------

int TStringGrid::MovedIndex(int index, int from, int to) {
    // Maps an index to its place after the item at from moves to to. Example: from 2 to 5 maps 2
    // to 5 and 3..5 to 2..4, and leaves the rest alone.
    if (index == from) return to;
    if (from < to && index > from && index <= to) return index - 1;
    if (from > to && index >= to && index < from) return index + 1;
    return index;
}

void TStringGrid::MoveColumn(int from, int to) {
    // Invalid or equal indexes do nothing. Fixed columns may be moved too. MovingColumn runs
    // before any data moves.
    if (from == to || from < 0 || to < 0 || from >= col_count_ || to >= col_count_) return;
    MovingColumn(from, to);
    for (auto& r : cells_) {
        // The value is copied before erasing, since the erase destroys it.
        auto v = r[static_cast<std::size_t>(from)];
        r.erase(r.begin() + from);
        r.insert(r.begin() + to, v);
    }
    for (auto& r : objects_) {
        auto v = r[static_cast<std::size_t>(from)];
        r.erase(r.begin() + from);
        r.insert(r.begin() + to, v);
    }
    // The width travels with its column, and so do the current and anchor columns.
    const int w = col_widths_[static_cast<std::size_t>(from)];
    col_widths_.erase(col_widths_.begin() + from);
    col_widths_.insert(col_widths_.begin() + to, w);
    col_ = MovedIndex(col_, from, to);
    anchor_col_ = MovedIndex(anchor_col_, from, to);
    update_selection();
    changed(Prop::Value);
    // OnColumnMoved fires after the move is complete and the notices are sent.
    fire(this, OnColumnMoved, this, from, to);
}

void TStringGrid::MoveRow(int from, int to) {
    // Same scheme as MoveColumn, moving whole rows with their heights.
    if (from == to || from < 0 || to < 0 || from >= row_count_ || to >= row_count_) return;
    MovingRow(from, to);
    auto c = cells_[static_cast<std::size_t>(from)];
    cells_.erase(cells_.begin() + from);
    cells_.insert(cells_.begin() + to, c);
    auto o = objects_[static_cast<std::size_t>(from)];
    objects_.erase(objects_.begin() + from);
    objects_.insert(objects_.begin() + to, o);
    const int h = row_heights_[static_cast<std::size_t>(from)];
    row_heights_.erase(row_heights_.begin() + from);
    row_heights_.insert(row_heights_.begin() + to, h);
    row_ = MovedIndex(row_, from, to);
    anchor_row_ = MovedIndex(anchor_row_, from, to);
    update_selection();
    changed(Prop::Value);
    fire(this, OnRowMoved, this, from, to);
}

// --- painting ----------------------------------------------------------------------

void TStringGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
    // Default painting happens only while PaintTo has set canvas_. Fixed cells use FixedColor.
    // Selected cells use the highlight, except the focused cell when goDrawFocusSelected is off.
    if (DefaultDrawing && canvas_) {
        canvas_->Brush.Style = TBrushStyle::bsSolid;
        if (state & gdFixed) canvas_->Brush.Color = FixedColor;
        else if ((state & gdSelected) && !((state & gdFocused) && !(Options & goDrawFocusSelected)))
            canvas_->Brush.Color = clHighlight;
        else canvas_->Brush.Color = color_;
        canvas_->Font = font_;
        // Highlight text colour goes only with a highlight brush, so the focused cell keeps its
        // normal text colour.
        if ((state & gdSelected) && !(state & gdFixed) && canvas_->Brush.Color == clHighlight)
            canvas_->Font.Color = clHighlightText;
        canvas_->FillRect(rect);
        // The text is inset by 2 pixels and clipped to the cell.
        canvas_->TextRect(rect, rect.Left + 2, rect.Top + 2, Cells(col, row));
    }
    // OnDrawCell always fires, after default painting, so a handler draws over it or alone.
    fire(this, OnDrawCell, this, col, row, rect, state);
}

void TStringGrid::PaintTo(TCanvas& canvas) {
    // Collects the visible cells first, so the grid lines and the cells are painted from the same
    // list.
    struct Shown {
        int col, row;
        TRect rect;
    };
    std::vector<Shown> shown;
    const int area_w = CellAreaWidth(), area_h = CellAreaHeight();
    for (int r = 0; r < row_count_; ++r) {
        // Rows scrolled off above top_row_ are skipped. Fixed rows always stay.
        if (r >= fixed_rows_ && r < top_row_) continue;
        const TRect probe = CellRect(fixed_cols_ < col_count_ ? fixed_cols_ : 0, r);
        // The probe takes a scrollable column, whose rectangle exists. Once a row starts below the
        // area, no later row can show.
        if (probe.Top >= area_h) break;
        for (int c = 0; c < col_count_; ++c) {
            const TRect rc = CellRect(c, r);
            // Columns scrolled off get an empty rectangle from CellRect and are skipped. The first
            // column starting past the right edge ends the row.
            if (rc.Width() <= 0 && rc.Height() <= 0) continue;
            if (rc.Left >= area_w) break;
            shown.push_back({c, r, rc});
        }
    }
    // Handlers reach the canvas through canvas_ only during painting. It is cleared on the way
    // out, thrown exceptions included.
    canvas_ = &canvas;
    try {
        // The lines first: text that a cell draws past its edge, where a
        // line is left out, stays.
        if (GridLineWidth > 0) {
            canvas.Brush.Style = TBrushStyle::bsSolid;
            for (const Shown& s : shown) {
                const bool fixed = s.col < fixed_cols_ || s.row < fixed_rows_;
                const bool vert = Options & (fixed ? goFixedVertLine : goVertLine);
                const bool horz = Options & (fixed ? goFixedHorzLine : goHorzLine);
                // The right strip reaches down by a line width to cover the corner. Where a line
                // is turned off, the strip is painted in the grid colour instead.
                canvas.Brush.Color = vert ? line_colour(fixed, color_) : color_;
                canvas.FillRect({s.rect.Right, s.rect.Top, s.rect.Right + GridLineWidth,
                                 s.rect.Bottom + GridLineWidth});
                canvas.Brush.Color = horz ? line_colour(fixed, color_) : color_;
                canvas.FillRect({s.rect.Left, s.rect.Bottom, s.rect.Right, s.rect.Bottom + GridLineWidth});
            }
        }
        for (const Shown& s : shown) {
            TGridDrawState st = 0;
            if (s.col < fixed_cols_ || s.row < fixed_rows_) st |= gdFixed;
            else {
                // Selection and focus marks apply only to scrollable cells. gdFocused also needs
                // the control to have focus.
                if (s.col >= selection_.Left && s.col <= selection_.Right && s.row >= selection_.Top &&
                    s.row <= selection_.Bottom)
                    st |= gdSelected;
                if (s.col == col_ && s.row == row_ && Focused()) st |= gdFocused;
            }
            // Reset per cell, since a handler may have left the canvas transparent.
            canvas.TextTransparent = false;
            DrawCell(s.col, s.row, s.rect, st);
        }
    } catch (...) {
        canvas_ = nullptr;
        throw;
    }
    canvas_ = nullptr;
}

// --- keys and mouse ----------------------------------------------------------------

void TStringGrid::KeyPress(char& key) {
    // The unsigned byte makes bytes of 128 and up count as printable.
    const auto k = static_cast<unsigned char>(key);
    // Show-editor-with-character: the editor opens and takes the character.
    if (!editor_mode_ && (Options & goEditing) && (key == '\b' || k >= 32)) ShowEditor();
    if (editor_mode_) {
        EditorKeyPress(key);
        return;
    }
    TWinControl::KeyPress(key);
}

void TStringGrid::KeyDownDefault(Word& key, TShiftState shift) {
    if (editor_mode_) {
        // In the editor, the vertical keys of a single-line editor and Tab under goTabs move
        // between cells. Every other key goes to the editor.
        const bool moves =
            (!editor_look_.Multiline && (key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT)) ||
            (key == VK_TAB && (Options & goTabs));
        if (!moves) {
            editor_key_down(key, shift);
            return;
        }
    }
    int c = col_, r = row_;
    // Shift extends the selection under goRangeSelect, except with Tab, which always moves the
    // anchor.
    const bool extend = (shift & ssShift) && (Options & goRangeSelect) && key != VK_TAB;
    switch (key) {
        case VK_UP: --r; break;
        case VK_DOWN: ++r; break;
        case VK_LEFT: --c; break;
        case VK_RIGHT: ++c; break;
        case VK_PRIOR: r -= VisibleRowCount(); break;
        case VK_NEXT: r += VisibleRowCount(); break;
        case VK_HOME:
            // Ctrl with Home or End also jumps to the first or last scrollable row.
            if (shift & ssCtrl) r = fixed_rows_;
            c = fixed_cols_;
            break;
        case VK_END:
            if (shift & ssCtrl) r = row_count_ - 1;
            c = col_count_ - 1;
            break;
        case VK_TAB:
            if (!(Options & goTabs)) return;
            if (shift & ssShift) {
                // Tab wraps to the next row's first scrollable column, and Shift+Tab to the
                // previous row's last column. Example: Tab at the very last cell gives row
                // row_count_, which is clamped back, so the grid lands on the first scrollable
                // column of the same row.
                if (--c < fixed_cols_) {
                    c = col_count_ - 1;
                    --r;
                }
            } else if (++c >= col_count_) {
                c = fixed_cols_;
                ++r;
            }
            break;
        case VK_F2:
            ShowEditor();
            // F2 opens the editor with the caret at the end rather than the whole text selected.
            if (editor_mode_) SetEditorSelection(static_cast<int>(editor_text_.size()), 0);
            return;
        default: return;
    }
    // Targets are clamped into the scrollable range, so fixed cells never become current from the
    // keyboard.
    c = std::clamp(c, fixed_cols_, col_count_ - 1);
    r = std::clamp(r, fixed_rows_, row_count_ - 1);
    FocusCell(c, r, !extend);
}

void TStringGrid::KeyPressDefault(char& key) {
    // Enter opens the editor when editing is allowed.
    if (key == '\r' && (Options & goEditing) && !editor_mode_) ShowEditor();
}

void TStringGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    int c = -1, r = -1;
    MouseToCell(x, y, c, r);
    // Only scrollable cells can be selected. A miss gives -1, which fails this test.
    const bool scrollable = c >= fixed_cols_ && r >= fixed_rows_;
    if (button == TMouseButton::mbLeft) {
        click_pending_ = false;
        // A plain press in the open editor places its caret there.
        const bool editors = editor_mode_ && c == col_ && r == row_ && !(shift & (ssShift | ssCtrl));
        if (scrollable && !editors) {
            const bool extend = (shift & ssShift) && (Options & goRangeSelect);
            // The pending click is set before the move is tried, so mouse up clicks even when
            // OnSelectCell refused the move.
            click_pending_ = true;
            // Dragging extends the selection only when the move succeeded and range selection is
            // on.
            if (move_current(c, r, !extend)) selecting_ = (Options & goRangeSelect) != 0;
        }
    } else if (button == TMouseButton::mbRight && scrollable && !in_selection(c, r)) {
        FocusCell(c, r, true);
    }
    TWinControl::MouseDown(button, shift, x, y);
}

void TStringGrid::MouseMove(TShiftState shift, int x, int y) {
    // Dragging with the left button moves the current cell and keeps the anchor. Fixed cells and
    // misses are ignored.
    if (selecting_ && (shift & ssLeft)) {
        int c = -1, r = -1;
        MouseToCell(x, y, c, r);
        if (c >= fixed_cols_ && r >= fixed_rows_) move_current(c, r, false);
    }
    TWinControl::MouseMove(shift, x, y);
}

void TStringGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    // Any button release ends a drag. Only the left button delivers the pending click.
    selecting_ = false;
    // The click of a press on a cell, wherever the drag ended.
    if (button == TMouseButton::mbLeft && click_pending_) {
        click_pending_ = false;
        Click();
    }
    TWinControl::MouseUp(button, shift, x, y);
}

bool TStringGrid::MouseWheel(TShiftState shift, int delta, TPoint pos) {
    // When the base handler takes the wheel, nothing scrolls. Otherwise each event scrolls three
    // rows, forward for a negative delta, whatever its size.
    if (TWinControl::MouseWheel(shift, delta, pos)) return true;
    SetTopRow(top_row_ + (delta < 0 ? 1 : -1) * 3);
    return true;
}

// ---------------------------------------------------------------------------

TTabControl::TTabControl(TComponent* owner) : TWinControl(owner) {
    // Default size is 289 by 24 pixels.
    TabStop = true;
    SetBounds(0, 0, 289, 24);
}

// Appends at the end through InsertTab.
void TTabControl::AddTab(std::string_view text, intptr_t data, int image) { InsertTab(TabCount(), text, data, image); }

void TTabControl::InsertTab(int i, std::string_view text, intptr_t data, int image) {
    i = std::clamp(i, 0, TabCount());
    tabs_.insert(tabs_.begin() + i, TTabItem{std::string(text), image, data});
    // The selected index shifts so it stays on the same tab. With no selection, tab 0 becomes
    // selected, without OnChange.
    if (tab_index_ >= i && tab_index_ >= 0) ++tab_index_;
    if (tab_index_ < 0) tab_index_ = 0;
    changed(Prop::Items);
}

void TTabControl::DeleteTab(int i) {
    if (i < 0 || i >= TabCount()) return;
    tabs_.erase(tabs_.begin() + i);
    // Deleting the selected tab selects the one that takes its place. If that tab was last, the
    // one before is selected, and deleting the only tab leaves -1.
    if (tab_index_ > i || tab_index_ >= TabCount()) --tab_index_;
    // first_visible_ is kept on an existing tab.
    if (first_visible_ >= TabCount()) first_visible_ = std::max(0, TabCount() - 1);
    changed(Prop::Items);
}

void TTabControl::MoveTab(int from, int to) {
    if (from == to || from < 0 || to < 0 || from >= TabCount() || to >= TabCount()) return;
    const TTabItem t = tabs_[static_cast<std::size_t>(from)];
    tabs_.erase(tabs_.begin() + from);
    tabs_.insert(tabs_.begin() + to, t);
    // The selection follows its tab. Example: five tabs with tab 2 selected: moving 0 to 3 gives
    // index 1, and moving 4 to 1 gives index 3.
    if (tab_index_ == from) tab_index_ = to;
    else if (from < tab_index_ && to >= tab_index_) --tab_index_;
    else if (from > tab_index_ && to <= tab_index_) ++tab_index_;
    changed(Prop::Items);
}

void TTabControl::SetTabText(int i, std::string_view text) {
    if (i < 0 || i >= TabCount()) return;
    tabs_[static_cast<std::size_t>(i)].Text = std::string(text);
    changed(Prop::Items);
}

void TTabControl::SetTabData(int i, intptr_t data) {
    // Data changes send no notice, since they do not change what is painted.
    if (i >= 0 && i < TabCount()) tabs_[static_cast<std::size_t>(i)].Data = data;
}

void TTabControl::SetTabImage(int i, int image) {
    if (i < 0 || i >= TabCount()) return;
    tabs_[static_cast<std::size_t>(i)].ImageIndex = image;
    changed(Prop::Items);
}

void TTabControl::ClearTabs() {
    tabs_.clear();
    // No tab stays selected after clearing.
    tab_index_ = -1;
    first_visible_ = 0;
    changed(Prop::Items);
}

void TTabControl::SetTabIndex(int i) {
    // -1 selects no tab. This sets the index without OnChanging or OnChange; those belong to
    // user_select.
    if (i < -1 || i >= TabCount()) return;
    if (i == tab_index_) return;
    tab_index_ = i;
    changed(Prop::Selection);
}

// Without a fixed height, a tab is one text line plus 6 pixels.
int TTabControl::tab_height() const { return TabHeight > 0 ? TabHeight : text_height(font_) + 6; }

int TTabControl::tab_width(int i) const {
    if (TabWidth > 0) return TabWidth;
    // As wide as the screen writes the text the tab paints.
    return shown_text_width(font_, tabs_[static_cast<std::size_t>(i)].Text) + 12 +
           (tabs_[static_cast<std::size_t>(i)].ImageIndex >= 0 ? 20 : 0);
}

TRect TTabControl::TabRect(int i) const {
    // Tabs before the first shown one have empty rectangles. The rest sit side by side from x = 2,
    // y = 2, unclipped by the control's width.
    if (i < first_visible_ || i >= TabCount()) return {};
    int x = 2;
    for (int k = first_visible_; k < i; ++k) x += tab_width(k);
    return {x, 2, x + tab_width(i), 2 + tab_height()};
}

int TTabControl::IndexOfTabAt(int x, int y) const {
    for (int i = first_visible_; i < TabCount(); ++i) {
        const TRect r = TabRect(i);
        // Stops at the first tab that starts past the right edge, since no later tab can be hit.
        if (r.Left > width_) break;
        if (r.contains(x, y)) return i;
    }
    return -1;
}

void TTabControl::ScrollTabs(int delta) {
    // first_visible_ stays in [0, count - 1], and 0 for an empty strip.
    const int f = std::clamp(first_visible_ + delta, 0, std::max(0, TabCount() - 1));
    if (f == first_visible_) return;
    first_visible_ = f;
    changed(Prop::Selection);
}

void TTabControl::PaintTo(TCanvas& canvas) {
    canvas_ = &canvas;
    try {
        canvas.Brush.Color = color_;
        canvas.Brush.Style = TBrushStyle::bsSolid;
        canvas.FillRect(ClientRect());
        for (int i = first_visible_; i < TabCount(); ++i) {
            const TRect r = TabRect(i);
            // Tabs starting past the right edge end the painting.
            if (r.Left >= width_) break;
            const bool active = i == tab_index_;
            // Owner drawing needs both OwnerDraw and a handler. Otherwise the default look is
            // drawn: the active tab in window colour, text inset by 6 and 3.
            if (OwnerDraw && OnDrawTab) {
                fire(this, OnDrawTab, this, i, r, active);
            } else {
                canvas.Brush.Color = active ? clWindow : clBtnFace;
                canvas.Pen.Color = clGray;
                canvas.Rectangle(r);
                canvas.Font = font_;
                canvas.TextRect(r, r.Left + 6, r.Top + 3, tabs_[static_cast<std::size_t>(i)].Text);
            }
        }
    } catch (...) {
        // canvas_ is cleared on exceptions too, as in the grid's PaintTo.
        canvas_ = nullptr;
        throw;
    }
    canvas_ = nullptr;
}

void TTabControl::user_select(int i) {
    // The user path: a click on the selected tab does nothing, OnChanging can veto, and OnChange
    // follows the new index.
    if (i < 0 || i >= TabCount() || i == tab_index_) return;
    bool allow = true;
    fire(this, OnChanging, this, allow);
    if (!allow) return;
    SetTabIndex(i);
    fire(this, OnChange, this);
}

void TTabControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == TMouseButton::mbLeft) {
        const int i = IndexOfTabAt(x, y);
        // Only a left press on a tab selects it. The base handler runs in every case.
        if (i >= 0) user_select(i);
    }
    TWinControl::MouseDown(button, shift, x, y);
}
