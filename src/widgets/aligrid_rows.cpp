// The table component's operations on its shape and its contents as a
// whole: rows and columns inserted, removed, exchanged and sorted with their
// properties and hints; the table as text, as an HTML table and on the
// clipboard; column widths fitted to their texts.
#include "widgets/aligrid.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/services.h"
#include "platform/sysutils.h"

// --- streams, code pages and the clipboard ---------------------------------------

void TMemoryStream::save_to_file(std::string_view path) const { write_file(path, data_); }

void write_stream_text(TMemoryStream& stream, std::string_view text) { stream.write(text); }

namespace {

// The characters of ISO-8859-2 from 0xA0 on.
constexpr char16_t iso8859_2_high[96] = {
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7, 0x00A8, 0x0160, 0x015E, 0x0164, 0x0179, 0x00AD,
    0x017D, 0x017B, 0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7, 0x00B8, 0x0161, 0x015F, 0x0165,
    0x017A, 0x02DD, 0x017E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9,
    0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A,
    0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3,
    0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// "&", "<", ">" and the double quote as HTML references.
std::string html_escaped(std::string_view text) {
    std::string out;
    // Reserving the input's length is only a lower bound, since each escape makes the output
    // longer.
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c; break;
        }
    }
    return out;
}

// A colour as RRGGBB, system colours resolved.
std::string html_colour(TColor c) {
    static const char digits[] = "0123456789ABCDEF";
    const TColor rgb = ColorToRGB(c);
    std::string out;
    // The lowest byte of the ColorToRGB value is written first, then the next two, so 0x00336699
    // comes out as "996633".
    for (const int shift : {0, 8, 16}) {
        const unsigned v = (rgb >> shift) & 0xFF;
        out += digits[v >> 4];
        out += digits[v & 0xF];
    }
    return out;
}

}  // namespace

// Maps each byte through cp1250_to_unicode. Code points below 0xA0 are written as that byte, and
// code points listed in iso8859_2_high become 0xA0 plus their table index. Anything else is
// written as a decimal character reference. Example: a code point found at index 3 is written as
// byte 0xA3, and one not in the table, say 8364, becomes "&#8364;".
std::string cp1250_to_iso8859_2(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        const char32_t u = cp1250_to_unicode(b);
        if (u < 0xA0) {
            out += static_cast<char>(u);
            continue;
        }
        // The search casts to char16_t, which would wrap a code point above 0xFFFF onto some table
        // entry; the test on the next line rules that case out before the index is used.
        const auto* hit = std::find(std::begin(iso8859_2_high), std::end(iso8859_2_high), static_cast<char16_t>(u));
        if (u <= 0xFFFF && hit != std::end(iso8859_2_high))
            out += static_cast<char>(0xA0 + (hit - std::begin(iso8859_2_high)));
        else out += "&#" + IntToStr(static_cast<int64_t>(u)) + ";";
    }
    return out;
}

void stream_to_clipboard(const TMemoryStream& stream) { services().set_clipboard_text(stream.bytes()); }

// Joins the selected cells with tabs and ends every row with CR LF. It then trims blanks, tabs,
// CRs and LFs from both ends of the whole block, so a selection of empty cells yields an empty
// string and leading blanks of the first cell are lost.
std::string selection_block_text(const TStringGrid& grid) {
    const TGridRect sel = grid.Selection();
    std::string text;
    for (int r = sel.Top; r <= sel.Bottom; ++r) {
        for (int c = sel.Left; c <= sel.Right; ++c) {
            if (c > sel.Left) text += '\t';
            text += grid.Cells(c, r);
        }
        text += "\r\n";
    }
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    // Once a non-blank character exists, find_last_not_of finds one at or after it, so the length
    // is at least 1.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Returns false and leaves the stream as it was when the services report no clipboard text.
bool clipboard_to_stream(TMemoryStream& stream) {
    const std::optional<std::string> text = services().clipboard_text();
    if (!text) return false;
    stream.write(*text);
    return true;
}

// --- the grid's shape ----------------------------------------------------------------

namespace {

// An empty entry at the index, where the store reaches it.
template <class T>
void open_entry(std::vector<T>& v, int i) {
    // An index at or past the end changes nothing, so a store can stay shorter than the grid;
    // swap_entries allows for that.
    if (i >= 0 && i < static_cast<int>(v.size())) v.insert(v.begin() + i, T{});
}

template <class T>
void close_entry(std::vector<T>& v, int i) {
    // As in open_entry, an index outside the store is ignored, so removing a row or column that
    // never had an entry leaves the store untouched.
    if (i >= 0 && i < static_cast<int>(v.size())) v.erase(v.begin() + i);
}

template <class T>
void swap_entries(std::vector<T>& v, int a, int b) {
    // When only the larger index lies past the end, the store grows to reach it and the existing
    // entry is swapped with a default one. When both lie past the end, both would be default, so
    // nothing is done. Example: size 3 with a = 1, b = 5 resizes to 6 and swaps v[1] with v[5]; a
    // = 4, b = 5 returns at once.
    const int n = std::max(a, b) + 1;
    if (static_cast<int>(v.size()) < n) {
        if (static_cast<int>(v.size()) <= std::min(a, b)) return;  // neither has an entry
        v.resize(static_cast<std::size_t>(n));
    }
    std::swap(v[static_cast<std::size_t>(a)], v[static_cast<std::size_t>(b)]);
}

}  // namespace

// Clamping to FixedRows() keeps the fixed rows in place. The property and hint stores are opened
// at the same index before the grid row is inserted, so every entry at or after it shifts down one
// row with its cells.
void TStringAlignGrid::insert_row(int row) {
    row = std::max(row, FixedRows());
    // Only an editor on the inserted row or below has to move, so only then is it hidden and shown
    // again after BoundRow is moved on.
    const bool reopen = EditorMode() && editor_.BoundRow >= row;
    if (reopen) HideEditor();
    open_entry(row_props_, row);
    for (auto& column : cell_props_) open_entry(column, row);
    for (auto& column : cell_hints_) open_entry(column, row);
    InsertRow(row);
    // BoundRow follows its row even when the editor is not shown.
    if (editor_.BoundRow >= row) ++editor_.BoundRow;
    if (reopen) ShowEditor();
    Invalidate();
}

// Same steps as insert_row. Because cell_props_ and cell_hints_ are indexed by column first,
// opening one entry there inserts a whole empty column of cell records.
void TStringAlignGrid::insert_col(int col) {
    col = std::max(col, FixedCols());
    const bool reopen = EditorMode() && editor_.BoundCol >= col;
    if (reopen) HideEditor();
    open_entry(col_props_, col);
    open_entry(cell_props_, col);
    open_entry(cell_hints_, col);
    InsertColumn(col);
    if (editor_.BoundCol >= col) ++editor_.BoundCol;
    if (reopen) ShowEditor();
    Invalidate();
}

void TStringAlignGrid::remove_row(int row) {
    // A table keeps one data row.
    if (row < FixedRows() || row >= RowCount() || FixedRows() + 1 == RowCount()) return;
    // Three cases: a running edit on the removed row is cancelled and not reopened; an editor on a
    // later row is hidden and reopened once BoundRow has moved up; an editor on an earlier row is
    // left alone.
    bool reopen = false;
    if (editing_ && editor_.BoundRow == row) {
        // The row goes with its edit: the edit is cancelled while the row
        // is still there.
        cancel_edit();
    } else if (EditorMode() && editor_.BoundRow > row) {
        HideEditor();
        reopen = true;
    }
    close_entry(row_props_, row);
    for (auto& column : cell_props_) close_entry(column, row);
    for (auto& column : cell_hints_) close_entry(column, row);
    DeleteRow(row);
    // BoundRow steps back with its row whether or not the editor is shown.
    if (editor_.BoundRow > row) --editor_.BoundRow;
    if (reopen) ShowEditor();
    Invalidate();
}

// Swaps only the per-row records: the row's properties and, in each column, the cell properties
// and hints. exchange_rows swaps the texts and objects itself.
void TStringAlignGrid::swap_row_records(int a, int b) {
    swap_entries(row_props_, a, b);
    for (auto& column : cell_props_) swap_entries(column, a, b);
    for (auto& column : cell_hints_) swap_entries(column, a, b);
}

// The outer index of cell_props_ and cell_hints_ is the column, so swapping two entries exchanges
// whole columns of cell records.
void TStringAlignGrid::swap_col_records(int a, int b) {
    swap_entries(col_props_, a, b);
    swap_entries(cell_props_, a, b);
    swap_entries(cell_hints_, a, b);
}

void TStringAlignGrid::exchange_rows(int a, int b) {
    // Fixed rows are accepted here; only sort_by_column keeps them out.
    if (a == b || a < 0 || b < 0 || a >= RowCount() || b >= RowCount()) return;
    const bool reopen = EditorMode() && (editor_.BoundRow == a || editor_.BoundRow == b);
    if (reopen) HideEditor();
    swap_row_records(a, b);
    for (int c = 0; c < ColCount(); ++c) {
        // The text and object of row a are saved before row b's overwrite them.
        const std::string text = Cells(c, a);
        const intptr_t object = Objects(c, a);
        SetCell(c, a, Cells(c, b));
        SetObject(c, a, Objects(c, b));
        SetCell(c, b, text);
        SetObject(c, b, object);
    }
    // The current cell moves with its row and keeps its column; BoundRow does likewise below.
    if (Row() == a) MoveCurrent(Col(), b);
    else if (Row() == b) MoveCurrent(Col(), a);
    if (editor_.BoundRow == a) editor_.BoundRow = b;
    else if (editor_.BoundRow == b) editor_.BoundRow = a;
    if (reopen) ShowEditor();
    Invalidate();
}

void TStringAlignGrid::exchange_cols(int a, int b) {
    if (a == b || a < 0 || b < 0 || a >= ColCount() || b >= ColCount()) return;
    const bool reopen = EditorMode() && (editor_.BoundCol == a || editor_.BoundCol == b);
    if (reopen) HideEditor();
    swap_col_records(a, b);
    for (int r = 0; r < RowCount(); ++r) {
        const std::string text = Cells(a, r);
        const intptr_t object = Objects(a, r);
        SetCell(a, r, Cells(b, r));
        SetObject(a, r, Objects(b, r));
        SetCell(b, r, text);
        SetObject(b, r, object);
    }
    // Column widths travel with their columns; exchange_rows has no matching step for row heights.
    const int wa = ColWidths(a);
    SetColWidth(a, ColWidths(b));
    SetColWidth(b, wa);
    if (Col() == a) MoveCurrent(b, Row());
    else if (Col() == b) MoveCurrent(a, Row());
    if (editor_.BoundCol == a) editor_.BoundCol = b;
    else if (editor_.BoundCol == b) editor_.BoundCol = a;
    if (reopen) ShowEditor();
    Invalidate();
}

// --- sorting -----------------------------------------------------------------------

void TStringAlignGrid::sort_by_column(int col, bool ascending) {
    // Without an OnCompareCol handler the rows stay as they are. Rows are moved with
    // exchange_rows, so properties, hints, objects and the current cell go with them, and the
    // fixed rows are never sorted.
    const TCompareFunction compare = OnCompareCol;
    if (!compare) return;
    // Row x goes before row y when the handler returns 2 for an ascending sort or 0 for a
    // descending one; any other result counts as not before.
    const int wanted = ascending ? 2 : 0;
    auto before = [&](int x, int y) { return compare(this, col, x, y) == wanted; };
    // Quicksort with the last row of each range as the pivot; the smaller
    // part is sorted by recursion and the larger one by the loop, so the
    // depth stays logarithmic whatever the order of the rows.
    auto partition = [&](int lo, int hi) {
        // The pivot is whatever row sits at hi. exchange_rows leaves that row in place until the
        // final swap, so comparing against index hi always compares against the pivot.
        int i = lo, j = hi - 1;
        for (;;) {
            while (before(i, hi)) ++i;
            // The downward scan stops at lo, so j never leaves the range. The upward scan above
            // stops at hi at the latest only if the handler does not put the pivot before itself.
            while (before(hi, j)) {
                if (j == lo) break;
                --j;
            }
            // When the scans meet or cross, the range is split.
            if (j <= i) break;
            exchange_rows(i, j);
            ++i;
            --j;
        }
        // Puts the pivot at i. When i == hi, exchange_rows returns at once because the two indices
        // are equal.
        exchange_rows(i, hi);
        return i;
    };
    // std::function lets the lambda call itself. A range of one row or none, as hi < lo after a
    // pivot at either end, ends the loop at once. Example: lo = 2, hi = 6 and p = 3: the part 2..2
    // is the smaller one and returns at once, and the loop goes on with 4..6.
    std::function<void(int, int)> sort = [&](int lo, int hi) {
        while (hi - lo > 0) {
            const int p = partition(lo, hi);
            if (p - lo < hi - p) {
                sort(lo, p - 1);
                lo = p + 1;
            } else {
                sort(p + 1, hi);
                hi = p - 1;
            }
        }
    };
    // EndUpdate is matched to BeginUpdate on both the normal and the throwing path.
    BeginUpdate();
    try {
        // With no data rows, hi is below lo and nothing is compared.
        sort(FixedRows(), RowCount() - 1);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// --- text --------------------------------------------------------------------------

TMemoryStream& TStringAlignGrid::write_text(TMemoryStream& stream, char separator, TGridRect area) {
    // A negative or reversed edge means "to the grid's edge", so TGridRect{0, 0, -1, -1} takes
    // every cell. Each cell, including the last in a row, is followed by the separator, and each
    // row by CR LF. With a tab, rows "a","b" and "c","d" give "a\tb\t\r\nc\td\t\r\n".
    if (area.Right < area.Left || area.Right < 0) area.Right = ColCount() - 1;
    if (area.Left < 0) area.Left = 0;
    if (area.Bottom < area.Top || area.Bottom < 0) area.Bottom = RowCount() - 1;
    if (area.Top < 0) area.Top = 0;
    std::string out;
    for (int r = area.Top; r <= area.Bottom; ++r) {
        for (int c = area.Left; c <= area.Right; ++c) {
            out += Cells(c, r);
            out += separator;
        }
        out += "\r\n";
    }
    write_stream_text(stream, out);
    return stream;
}

// Returns a fresh stream holding only this text.
TMemoryStream TStringAlignGrid::write_text(char separator, TGridRect area) {
    TMemoryStream stream;
    write_text(stream, separator, area);
    return stream;
}

// Left and top are clamped to 0. A right edge below the left, or a bottom edge below the top,
// leaves that side open, and the grid then grows with the text. Cells are written from the area's
// top-left corner, line by line.
void TStringAlignGrid::read_text_into(const std::string& bytes, char separator, TGridRect area, bool skip_read_only) {
    const int left = std::max(area.Left, 0), top = std::max(area.Top, 0);
    const bool open_right = area.Right < left, open_bottom = area.Bottom < top;
    // Lines end at CR LF, CR or LF; the text ends at a zero byte.
    const std::string_view text = std::string_view(bytes).substr(0, bytes.find('\0'));
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            // CR LF counts as one break, so Windows line ends give no empty lines between.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    // A last line without a break is kept only when it has characters, so text ending in a break
    // adds no empty row. Empty lines inside the text still take a row.
    if (!line.empty()) lines.push_back(std::move(line));

    BeginUpdate();
    try {
        int row = top;
        for (const std::string& l : lines) {
            if (!open_bottom && row > area.Bottom) break;
            // The grid grows to hold the row; the column test below does the same for columns.
            if (row >= RowCount()) SetRowCount(row + 1);
            // One separator is appended so every field ends in one, and the loop stops when only
            // that last separator remains. Example with ',': "a,,b" becomes "a,,b," and gives "a",
            // "", "b"; "a,b," gives only "a" and "b"; an empty line gives no cell.
            std::string rest = l + separator;
            int col = left;
            // A trailing separator adds no column; an empty line no cell.
            while ((open_right || col <= area.Right) && rest.size() > 1) {
                if (col >= ColCount()) SetColCount(col + 1);
                const std::size_t at = rest.find(separator);
                // A skipped read-only cell still uses up its field, so later fields keep their
                // columns.
                if (!skip_read_only || cell_editable(col, row)) SetCell(col, row, rest.substr(0, at));
                rest.erase(0, at + 1);
                ++col;
            }
            ++row;
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStringAlignGrid::read_text(const TMemoryStream& stream, char separator, TGridRect area) {
    // Unlike pasting, reading a stream writes read-only cells too.
    read_text_into(stream.bytes(), separator, area, false);
}

void TStringAlignGrid::save_to_text_file(std::string_view path) {
    write_text('\t', TGridRect{0, 0, -1, -1}).save_to_file(path);
}

// Picks ';' when the decimal separator is ',' and ',' otherwise, so the field separator never
// equals the decimal separator.
char csv_separator() { return decimal_separator == ',' ? ';' : ','; }

// A cell is quoted only when it holds a comma, semicolon, tab, quote, CR or LF, whichever
// separator is in use. Quotes inside are doubled, so a"b becomes "a""b".
std::string csv_field(std::string_view cell) {
    if (cell.find_first_of(",;\t\"\r\n") == std::string_view::npos) return std::string(cell);
    std::string out = "\"";
    for (const char c : cell) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

// Unlike write_text, fields are only joined, with no separator after the last. Every row ends in
// CR LF, and fixed rows are included.
std::string TStringAlignGrid::write_csv(char separator) const {
    std::string out;
    for (int r = 0; r < RowCount(); ++r) {
        for (int c = 0; c < ColCount(); ++c) {
            if (c > 0) out += separator;
            out += csv_field(Cells(c, r));
        }
        out += "\r\n";
    }
    return out;
}

void TStringAlignGrid::save_to_csv_file(std::string_view path, char separator) const {
    // The text is converted by cp1250_to_utf8 and written after a fixed three-byte prefix.
    write_file(path, "\xEF\xBB\xBF" + cp1250_to_utf8(write_csv(separator)));
}

// --- the clipboard -----------------------------------------------------------------

void TStringAlignGrid::copy_area_to_clipboard(char separator, TGridRect area) {
    // Goes through write_text, so the clipboard text ends each cell with the separator and each
    // row with CR LF.
    stream_to_clipboard(write_text(separator, area));
}

void TStringAlignGrid::copy_to_clipboard() { copy_area_to_clipboard('\t', TGridRect{0, 0, -1, -1}); }

void TStringAlignGrid::paste_from_clipboard(char separator, TGridRect area) {
    TMemoryStream stream;
    // When the services give no text, refuse_unrepresentable_text is called and the grid stays
    // untouched.
    if (!clipboard_to_stream(stream)) {
        refuse_unrepresentable_text();
        return;
    }
    // Read-only cells are skipped. The area bounds the paste: with a one-cell selection, as from
    // clipboard_paste, Right equals Left and Bottom equals Top, so only the first field of the
    // first line is written.
    read_text_into(stream.bytes(), separator, area, true);
}

void TStringAlignGrid::clipboard_copy() { copy_area_to_clipboard('\t', Selection()); }

// The whole selection goes to the clipboard, but only editable cells are emptied.
void TStringAlignGrid::clipboard_cut() {
    const TGridRect s = Selection();
    copy_area_to_clipboard('\t', s);
    BeginUpdate();
    for (int r = s.Top; r <= s.Bottom; ++r)
        for (int c = s.Left; c <= s.Right; ++c)
            if (cell_editable(c, r)) SetCell(c, r, "");
    EndUpdate();
}

void TStringAlignGrid::clipboard_paste() { paste_from_clipboard('\t', Selection()); }

// --- HTML --------------------------------------------------------------------------

TMemoryStream& TStringAlignGrid::save_to_html(TMemoryStream& stream) {
    // Escaping runs before the code-page conversion, so the "&#...;" references the conversion
    // writes are not escaped again.
    auto text = [](std::string_view t) { return cp1250_to_iso8859_2(html_escaped(t)); };
    std::string out = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-2\">\r\n";
    out += "<table width=\"100%\" border=1 style=\"border: solid 1 #000000; border-collapse: collapse\" bgcolor=#";
    out += html_colour(color_);
    if (HTMLBorder > 0) out += " border=" + IntToStr(HTMLBorder);
    if (!HTMLCaption.empty()) out += " caption=\"" + text(HTMLCaption) + "\"";
    out += ">\r\n";
    for (int r = 0; r < RowCount(); ++r) {
        out += " <tr>\r\n";
        for (int c = 0; c < ColCount(); ++c) {
            // Fixed cells become header cells.
            const bool fixed = fixed_cell(c, r);
            out += fixed ? "  <th" : "  <td";
            switch (cell_alignment(c, r)) {
                case alRight: out += " align=right"; break;
                case alCenter: out += " align=center"; break;
                default: out += " align=left"; break;
            }
            // Below the fixed rows only the last fixed column keeps its colour.
            const TColor background = r >= FixedRows() && c != FixedCols() - 1 ? clWhite : cell_colour(c, r);
            // A cell's bgcolor is written only when it differs from the table's colour.
            if (background != color_) out += " bgcolor=#" + html_colour(background);
            const std::string& cell = Cells(c, r);
            if (!cell.empty()) {
                const TFont& font = effective_font(c, r);
                // The font size is written 2 points larger than the cell font's size.
                out += " style=\"color:#" + html_colour(font.Color) + "; font-size:" + IntToStr(font.Size() + 2) +
                       "pt;\">\r\n";
                // Style tags open in one order and close in the reverse order, so they nest.
                if (font.Style & fsBold) out += "<b>";
                if (font.Style & fsItalic) out += "<i>";
                if (font.Style & fsStrikeOut) out += "<strike>";
                if (font.Style & fsUnderline) out += "<u>";
                out += text(cell);
                if (font.Style & fsUnderline) out += "</u>";
                if (font.Style & fsStrikeOut) out += "</strike>";
                if (font.Style & fsItalic) out += "</i>";
                if (font.Style & fsBold) out += "</b>";
            } else {
                // An empty cell gets no style and only closes its opening tag.
                out += ">";
            }
            out += fixed ? "  </th>" : "  </td>";
        }
        out += " </tr>\r\n";
    }
    out += "</table>\r\n";
    write_stream_text(stream, out);
    return stream;
}

TMemoryStream TStringAlignGrid::save_to_html() {
    TMemoryStream stream;
    save_to_html(stream);
    return stream;
}

// --- widths ------------------------------------------------------------------------

void TStringAlignGrid::auto_size_col(int col) {
    // An index outside the grid is ignored. Each non-empty cell is measured with DT_CALCRECT, and
    // the column takes the widest result plus 4, so a column of empty cells gets width 0.
    if (col < 0 || col >= ColCount()) return;
    int width = 0;
    for (int r = 0; r < RowCount(); ++r) {
        const std::string& t = Cells(col, r);
        if (t.empty()) continue;
        // As the formatted-text drawing lays it out: no wrapping, no prefix.
        TRect rc{0, 0, 0, 0};
        int height = 0;
        layout_draw_text(effective_font(col, r), t, rc, DT_CALCRECT | DT_NOPREFIX, height);
        // The 4 pixels are the 2-pixel inset on each side, the same as fit_headers' margins.
        width = std::max(width, rc.Width() + 4);
    }
    SetColWidth(col, width);
}

void TStringAlignGrid::auto_size_cols() {
    for (int c = ColCount() - 1; c >= 0; --c) auto_size_col(c);
}

namespace {

// A caption broken at its blanks as the cell's text drawing breaks it: a
// word goes to the next line when the line with it would be wider than
// the room.
struct caption_lines {
    // Held by reference, so a caption_lines value must not outlive the font it was built from.
    const TFont& font;
    std::vector<std::string> words;
    int width(const std::string& text) const { return services().screen_text_width(font, text); }
    // Greedy filling: a word joins the current line unless the joined line would be wider than
    // room. A word wider than room on its own still gets a line to itself, so the count is at
    // least 1. Example: "Net Price" where only "Net" fits gives 2.
    int count(int room) const {
        int lines = 1;
        std::string line;
        for (const std::string& word : words) {
            const std::string longer = line.empty() ? word : line + " " + word;
            if (!line.empty() && width(longer) > room) {
                ++lines;
                line = word;
            } else {
                line = longer;
            }
        }
        return lines;
    }
    // The narrowest room (at least `room`) in which the caption takes no
    // more than `max_lines` lines with no word cut: the width of some run
    // of its words, or the room itself.
    int room_for(int room, int max_lines) const {
        int widest_word = 0;
        for (const std::string& w : words) widest_word = std::max(widest_word, width(w));
        // When room already fits every word and the caption needs at most max_lines lines, room is
        // kept as it is.
        if (widest_word <= room && count(room) <= max_lines) return room;
        // Measures every run of consecutive words, n(n+1)/2 widths for n words.
        std::vector<int> runs;
        for (std::size_t first = 0; first < words.size(); ++first) {
            std::string run;
            for (std::size_t last = first; last < words.size(); ++last) {
                run += (last > first ? " " : "") + words[last];
                runs.push_back(width(run));
            }
        }
        // After sorting, the first run that is wide enough for the widest word, wider than room
        // and within max_lines is the narrowest such width.
        std::sort(runs.begin(), runs.end());
        for (const int w : runs)
            if (w >= widest_word && w > room && count(w) <= max_lines) return w;
        // If no run qualifies, the result is the larger of room and the widest run, so the room
        // never shrinks.
        return std::max(room, runs.empty() ? 0 : runs.back());
    }
};

// Splits at every single blank: two blanks in a row give an empty word, text without blanks gives
// one word, and an empty text gives one empty word.
std::vector<std::string> blank_separated(const std::string& text) {
    std::vector<std::string> words;
    std::size_t from = 0;
    for (std::size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', from)) {
        words.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    words.push_back(text.substr(from));
    return words;
}

}  // namespace

// Works column by column. The room starts at the column's width less the margins, each non-empty
// fixed-row caption may widen it, and a column is only ever widened. Line counts are then taken at
// the final room, with each fixed row keeping its largest count. line_height is the tallest font
// among all wrapped captions and is shared by all fixed rows.
void TStringAlignGrid::fit_headers(int max_lines) {
    // The text stands 2 pixels in from each side of its cell.
    constexpr int margins = 4;
    // One entry per fixed row, starting at one line.
    std::vector<int> lines(static_cast<std::size_t>(std::max(0, FixedRows())), 1);
    int line_height = 0;
    for (int col = 0; col < ColCount(); ++col) {
        int room = ColWidths(col) - margins;
        for (int row = 0; row < FixedRows(); ++row) {
            const std::string& text = Cells(col, row);
            if (text.empty()) continue;
            const caption_lines caption{effective_font(col, row), blank_separated(text)};
            // room_for never returns less than it is given, so the room grows to what the most
            // demanding caption of the column needs.
            room = caption.room_for(room, max_lines);
        }
        if (room + margins > ColWidths(col)) SetColWidth(col, room + margins);
        for (int row = 0; row < FixedRows(); ++row) {
            const std::string& text = Cells(col, row);
            if (text.empty()) continue;
            const TFont& font = effective_font(col, row);
            const caption_lines caption{font, blank_separated(text)};
            const int n = caption.count(room);
            int& most = lines[static_cast<std::size_t>(row)];
            most = std::max(most, n);
            if (n > 1) line_height = std::max(line_height, services().screen_text_height(font));
        }
    }
    for (int row = 0; row < FixedRows(); ++row) {
        const int n = lines[static_cast<std::size_t>(row)];
        // Every fixed row gets word wrap, and a row whose captions all fit on one line goes back
        // to the default height. Example: 3 lines at a line height of 15 give
        // max(DefaultRowHeight(), 49).
        fixed_row_properties(row).Wordwrap = ww_wordwrap;
        SetRowHeight(row, n > 1 ? std::max(DefaultRowHeight(), n * line_height + margins) : DefaultRowHeight());
    }
}

// Gives the last column the client width the other columns leave. One grid line per column is
// taken off when vertical lines are drawn, and ScrollBarSize when ScrollBarShown(true) reports a
// scroll bar. Example: client 400, other columns 300, 4 columns, line width 1 gives 96. When the
// others already fill the client width, the last column keeps its width.
void TStringAlignGrid::fit_last_col() {
    const int last = ColCount() - 1;
    int sum = 0;
    for (int c = 0; c < last; ++c) sum += ColWidths(c);
    const int allowance = (Options & (goVertLine | goFixedVertLine)) ? ColCount() * GridLineWidth : 0;
    const int client = ClientWidth() - (ScrollBarShown(true) ? ScrollBarSize : 0);
    if (sum < client) SetColWidth(last, std::max(0, client - sum - allowance));
}

void TStringAlignGrid::SetAutoAdjustLastCol(bool on) {
    auto_adjust_last_col_ = on;
    // Turning this on fits the last column at once; turning it off leaves the widths as they are.
    if (on) fit_last_col();
}

void TStringAlignGrid::SetGridLineWidth(int w) {
    GridLineWidth = w;
    Invalidate();
    // The last column is refitted because the grid-line allowance depends on GridLineWidth.
    if (auto_adjust_last_col_) fit_last_col();
}

void TStringAlignGrid::SetBounds(int left, int top, int width, int height) {
    // The base SetBounds runs first so fit_last_col sees the new client width.
    TStringGrid::SetBounds(left, top, width, height);
    if (auto_adjust_last_col_) fit_last_col();
}

void TStringAlignGrid::ColWidthsChanged() { fire(this, OnColWidthsChanged, this); }

void TStringAlignGrid::RowHeightsChanged() { fire(this, OnRowHeightsChanged, this); }
