// The pipe table's handlers: the working series' sizes shown one row per
// stock length, edited, and taken back on OK.
#include <algorithm>

#include "files/utils.h"
#include "forms/ed_obiekt.h"
#include "forms/pipes_params.h"
#include "model/state.h"
#include "platform/named_bytes.h"
#include "platform/sysutils.h"
#include "widgets/aligrid.h"

namespace {

// The grid's four columns: 0 diameter, 1 wall thickness, 2 stock length, 3 catalogue number;
// clear_row blanks all of them.
constexpr int columns = 4;

// A size's lengths or catalogue numbers ("6000|3000"); an empty entry is
// one empty item.
std::vector<std::string> split_bars(const std::string& text) {
    // Guarantees at least one item, so FormShow gives every size at least one row.
    std::vector<std::string> out = split_items(text, '|');
    if (out.empty()) out.emplace_back();
    return out;
}

void clear_row(TStringAlignGrid& g, int row) {
    for (int c = 0; c < columns; ++c) g.SetCell(c, row, "");
}

}  // namespace

// Row 0 is the header. Each size takes one row per stock length, with diameter and thickness only
// on its first row. Example: diameter "110", lengths "6000|3000", indexes "A" fill row 1 with 110,
// thickness, 6000, A and row 2 with only 3000 in column 2.
void TtPipesParams::FormShow(TObject*) {
    TStringAlignGrid& g = *sag_Pipes;
    const mat_rura_typosz& s = model().project.series_copy;
    // Starts from the header plus one blank row, so an empty series still shows one empty row to
    // type into.
    g.SetRowCount(2);
    clear_row(g, 1);
    int row = 1;
    for (std::size_t i = 0; i < s.diameter.size(); ++i) {
        const std::vector<std::string> lengths = i < s.length.size() ? split_bars(s.length[i])
                                                                     : std::vector<std::string>{std::string()};
        // A size with fewer catalogue numbers than lengths leaves column 3 blank on the later
        // rows. Numbers beyond the count of lengths are not shown.
        const std::vector<std::string> numbers = i < s.indexes.size() ? split_bars(s.indexes[i])
                                                                      : std::vector<std::string>();
        // A size without lengths keeps a row, so that OK does not drop it.
        const int count = static_cast<int>(lengths.size());
        // The grid only grows here; each new row is cleared in the loop below.
        if (g.RowCount() < row + count) g.SetRowCount(row + count);
        for (int k = 0; k < count; ++k) {
            clear_row(g, row + k);
            g.SetCell(2, row + k, lengths[static_cast<std::size_t>(k)]);
            if (static_cast<std::size_t>(k) < numbers.size())
                g.SetCell(3, row + k, numbers[static_cast<std::size_t>(k)]);
        }
        // Diameter and thickness are written after the loop because its clear_row also blanks the
        // size's first row.
        g.SetCell(0, row, s.diameter[i]);
        if (i < s.thickness.size()) g.SetCell(1, row, s.thickness[i]);
        row += count;
    }
    g.FocusCell(0, 1, true);
    al_Pipes->UpdateActions();
}

// Nothing is written back to the series here; only OK stores the table. The grid is emptied so the
// next showing starts fresh.
void TtPipesParams::FormClose(TObject*, TCloseAction&) {
    TStringAlignGrid& g = *sag_Pipes;
    if (g.editing()) g.end_edit(true);
    for (int r = 1; r < g.RowCount(); ++r) clear_row(g, r);
    g.SetRowCount(2);
}

// Rebuilds the four parallel lists from the grid. A row with a diameter starts a size, and the
// rows under it with a blank diameter add lengths and numbers, joined with '|'. Example: rows
// (110, t, 6000, A), (blank, blank, 3000, blank), (160, t, 6000, B) give diameters 110 and 160,
// lengths "6000|3000" and "6000", indexes "A|" and "B".
void TtPipesParams::b_OKClick(TObject*) {
    TStringAlignGrid& g = *sag_Pipes;
    if (g.editing()) g.end_edit(false);
    mat_rura_typosz& s = model().project.series_copy;
    s.diameter.clear();
    s.thickness.clear();
    s.length.clear();
    s.indexes.clear();
    const int rows = g.RowCount();
    for (int r = 1; r < rows; ++r) {
        const std::string diameter = Trim(g.Cells(0, r));
        // Blank-diameter rows were already taken in by the size above. A row repeating the
        // previous row's diameter is folded into that size instead of making a second one.
        if (diameter.empty() || diameter == Trim(g.Cells(0, r - 1))) continue;
        s.diameter.push_back(diameter);
        s.thickness.push_back(Trim(g.Cells(1, r)));
        std::string lengths, numbers;
        for (int j = r; j < rows; ++j) {
            const std::string own = Trim(g.Cells(0, j));
            // A row with the same diameter counts as a continuation; a different one ends the
            // size.
            if (!own.empty() && own != diameter) break;
            const std::string length = Trim(g.Cells(2, j));
            const std::string number = Trim(g.Cells(3, j));
            // A blank line under a size adds no empty length.
            if (j > r && length.empty() && number.empty()) continue;
            // The first row's length and number are kept even when blank, so each size keeps one
            // item, as split_bars expects on the way in. Both strings get a piece together, which
            // keeps lengths and numbers aligned by position.
            lengths += (j > r ? "|" : "") + length;
            numbers += (j > r ? "|" : "") + number;
        }
        s.length.push_back(lengths);
        s.indexes.push_back(numbers);
    }
    SetModalResult(mrOk);
}

void TtPipesParams::sag_PipesKeyPress(TObject* sender, char& key) {
    // Diameter, thickness and length take only decimal input; the catalogue number column stays
    // free text.
    if (sag_Pipes->Col() <= 2) decimal_key_filter(sender, key);
}

void TtPipesParams::sag_PipesKeyDown(TObject*, Word& key, TShiftState shift) {
    // Down on the last row adds one; the table then moves onto it.
    if (key == VK_DOWN && shift == 0 && sag_Pipes->Row() == sag_Pipes->RowCount() - 1) {
        sag_Pipes->SetRowCount(sag_Pipes->RowCount() + 1);
        clear_row(*sag_Pipes, sag_Pipes->RowCount() - 1);
    }
}

void TtPipesParams::sag_PipesAfterEdit(TObject*, int col, int) {
    // Column 0 decides where the separator lines fall in sag_PipesDrawCell, so the whole grid is
    // redrawn.
    if (col == 0) sag_Pipes->Invalidate();
    al_Pipes->UpdateActions();
}

void TtPipesParams::sag_PipesDrawCell(TObject*, int col, int row, TRect, TGridDrawState) {
    // A grey line along the top of the first row of every size but the first.
    if (row < 2 || Trim(sag_Pipes->Cells(0, row)).empty()) return;
    TCanvas* c = sag_Pipes->Canvas();
    if (!c) return;
    const TRect cell = sag_Pipes->CellRect(col, row);
    c->Pen.Color = TColor(0x808080);
    c->Pen.Width = 2;
    c->MoveTo(cell.Left, cell.Top);
    // Right + 1 carries the line over the grid line between cells, so adjacent cells join into one
    // rule.
    c->LineTo(cell.Right + 1, cell.Top);
}

void TtPipesParams::a_AddPipeExecute(TObject*) {
    TStringAlignGrid& g = *sag_Pipes;
    g.SetRowCount(g.RowCount() + 1);
    clear_row(g, g.RowCount() - 1);
    g.FocusCell(0, g.RowCount() - 1, true);
}

void TtPipesParams::a_InsertPipeExecute(TObject*) {
    TStringAlignGrid& g = *sag_Pipes;
    // Keeps the insertion below the header when the focus is on row 0.
    const int row = std::max(g.Row(), 1);
    g.insert_row(row);
    clear_row(g, row);
    g.FocusCell(g.Col(), row, true);
}

void TtPipesParams::a_RemovePipeExecute(TObject*) {
    TStringAlignGrid& g = *sag_Pipes;
    // At least one data row always stays. With only the header and one row, that row is blanked
    // instead of removed.
    if (g.RowCount() >= 3) g.remove_row(std::max(g.Row(), 1));
    else clear_row(g, 1);
    g.Invalidate();
}

void TtPipesParams::a_PasteExecute(TObject*) {
    TStringAlignGrid& g = *sag_Pipes;
    // From the current cell on, the table growing as the text needs.
    g.paste_from_clipboard('\t', TGridRect{g.Col(), g.Row(), g.Col() - 1, g.Row() - 1});
    g.Invalidate();
}

void TtPipesParams::a_CopyExecute(TObject*) { sag_Pipes->copy_to_clipboard(); }

void TtPipesParams::a_TableUpdate(TObject* sender) {
    // Insert, remove, paste and copy are disabled while a cell is being edited. AfterEdit and
    // CancelEdit call UpdateActions to enable them again.
    if (auto* a = dynamic_cast<TAction*>(sender)) a->SetEnabled(!sag_Pipes->editing());
}

void TtPipesParams::connect_handlers() {
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    b_OK->OnClick = [this](TObject* s) { b_OKClick(s); };
    sag_Pipes->OnKeyPress = [this](TObject* s, char& k) { sag_PipesKeyPress(s, k); };
    sag_Pipes->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { sag_PipesKeyDown(s, k, sh); };
    sag_Pipes->OnAfterEdit = [this](TObject* s, int c, int r) { sag_PipesAfterEdit(s, c, r); };
    sag_Pipes->OnCancelEdit = [this](TObject*, int, int) { al_Pipes->UpdateActions(); };
    sag_Pipes->OnDrawCell = [this](TObject* s, int c, int r, TRect rc, TGridDrawState st) {
        sag_PipesDrawCell(s, c, r, rc, st);
    };
    a_AddPipe->OnExecute = [this](TObject* s) { a_AddPipeExecute(s); };
    a_InsertPipe->OnExecute = [this](TObject* s) { a_InsertPipeExecute(s); };
    a_RemovePipe->OnExecute = [this](TObject* s) { a_RemovePipeExecute(s); };
    a_Paste->OnExecute = [this](TObject* s) { a_PasteExecute(s); };
    a_Copy->OnExecute = [this](TObject* s) { a_CopyExecute(s); };
    for (TAction* a : {a_InsertPipe, a_RemovePipe, a_Paste, a_Copy})
        a->OnUpdate = [this](TObject* s) { a_TableUpdate(s); };
    // The object editor's "..." of a series' size rows opens the table.
    if (tObjectProp)
        tObjectProp->parameter_buttons["butt_diam"] = [] {
            // The form pointer is checked when the button is pressed, not when the handler is
            // connected.
            if (tPipesParams) tPipesParams->ShowModal();
        };
}
