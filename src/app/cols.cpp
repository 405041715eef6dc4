// The column data transfer dialog's handlers: the target list's lines,
// their picture, and the keys and buttons that run or leave the transfer.
#include "forms/cols.h"

#include <cstdint>
#include <string>

#include "forms/rys1.h"
#include "platform/graphics.h"
#include "platform/sysutils.h"

// Reads the number before the first '=' of a target list line, so "7=Teren" gives 7. Returns -1
// when the index lies outside the list, the line has no '=', or the text before it is not an
// integer.
int Ttcols::line_kind(int line) const {
    if (line < 0 || line >= lb_ColumnList->Items().Count()) return -1;
    const std::string& text = lb_ColumnList->Items()[line];
    const std::size_t eq = text.find('=');
    int kind = -1;
    if (eq == std::string::npos || !TryStrToInt(text.substr(0, eq), kind)) return -1;
    return kind;
}

// The transfer runs only when both the picked line and the source column kept in st_ColFrom->Tag
// are valid (not negative). The dialog closes with mrOk either way, even when nothing was moved.
void Ttcols::lb_ColumnListDblClick(TObject*) {
    const int target = line_kind(lb_ColumnList->ItemIndex());
    if (target >= 0 && st_ColFrom->Tag >= 0)
        Form1->cols_exchange(static_cast<uint8_t>(st_ColFrom->Tag), static_cast<uint8_t>(target));
    SetModalResult(mrOk);
}

void Ttcols::lb_ColumnListKeyDown(TObject* Sender, Word& Key, TShiftState) {
    // Key is set to 0 so that the list box does not also act on Enter or Escape once the dialog
    // has run or left the transfer.
    if (Key == VK_RETURN) {
        Key = 0;
        lb_ColumnListDblClick(Sender);
    } else if (Key == VK_ESCAPE) {
        Key = 0;
        sb_CancelClick(Sender);
    }
}

// OK does the same as a double click on the highlighted line, so a list with no valid line picked
// still closes with mrOk.
void Ttcols::sb_OkClick(TObject* Sender) { lb_ColumnListDblClick(Sender); }

void Ttcols::sb_CancelClick(TObject*) { SetModalResult(mrCancel); }

// Only the title after '=' is drawn; the number that line_kind reads stays hidden. A line with no
// '=' is drawn whole.
void Ttcols::lb_ColumnListDrawItem(TWinControl*, int Index, TRect Rect, TOwnerDrawState State) {
    TCanvas* canvas = lb_ColumnList->Canvas();
    if (!canvas || Index < 0 || Index >= lb_ColumnList->Items().Count()) return;
    const std::string& line = lb_ColumnList->Items()[Index];
    const std::size_t eq = line.find('=');
    const std::string title = eq == std::string::npos ? line : line.substr(eq + 1);
    const bool selected = (State & odSelected) != 0;
    canvas->Brush.Style = TBrushStyle::bsSolid;
    canvas->Brush.Color = selected ? clHighlight : clWhite;
    canvas->FillRect(Rect);
    canvas->Font.Color = selected ? clWhite : clWindowText;
    canvas->TextOut(Rect.Left + 2, Rect.Top + 1, title);
}

// Until this runs, none of the handlers above is called by the list or the buttons.
void Ttcols::connect_handlers() {
    lb_ColumnList->OnDblClick = [this](TObject* s) { lb_ColumnListDblClick(s); };
    lb_ColumnList->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { lb_ColumnListKeyDown(s, k, sh); };
    lb_ColumnList->OnDrawItem = [this](TWinControl* c, int i, TRect r, TOwnerDrawState st) {
        lb_ColumnListDrawItem(c, i, r, st);
    };
    sb_Ok->OnClick = [this](TObject* s) { sb_OkClick(s); };
    sb_Cancel->OnClick = [this](TObject* s) { sb_CancelClick(s); };
}
