// The column data transfer dialog: the data of one column of the node table
// move into another column of the same unit, for every node of the current
// profile or for the current node alone. Its handlers are in src/app/cols.cpp;
// the transfer itself is the main window's (TForm1::cols_exchange).
#pragma once

#include "platform/forms.h"
#include "platform/stdctrls.h"

class Ttcols : public TForm {
public:
    explicit Ttcols(TComponent* owner);

    TCheckBox* cb_OnlyCurrentNode;  // "Tylko bieżący węzeł"
    // The source column's title, read only; its Tag is the source kind.
    TEdit* st_ColFrom;
    // What is left in the source: "pozostaw niezmienione" 0, "usuń" 1,
    // "zamień na dane z kolumny docelowej" 2.
    TRadioGroup* rg_SourceColData;
    // The target columns, one line "<kind>=<title>" each, owner-drawn with
    // the title alone.
    TListBox* lb_ColumnList;
    TSpeedButton* sb_Ok;
    TSpeedButton* sb_Cancel;

    // The kind a line of lb_ColumnList names (the number before its "="),
    // -1 when it names none.
    int line_kind(int line) const;

    // Runs the transfer into the selected line's kind and closes the
    // dialog; nothing without a selected line. Also run by "&OK" and Enter.
    void lb_ColumnListDblClick(TObject* Sender);
    // Enter transfers, Escape closes without a change.
    void lb_ColumnListKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void sb_OkClick(TObject* Sender);
    void sb_CancelClick(TObject* Sender);
    void lb_ColumnListDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);
    void connect_handlers();
};

extern Ttcols* tcols;
