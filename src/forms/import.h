// The text data import dialog: the header lines to skip, where the rows
// go (a new profile, the current one, or every node named in a column),
// the column separators, a preview of the file's first lines whose columns
// take their node values from the role list, and the status bar with the
// number of data lines and the file's name. Its handlers and the import
// itself are in src/interchange/text_import.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/comctrls.h"
#include "platform/forms.h"
#include "platform/stdctrls.h"
#include "widgets/aligrid.h"

class TtImport : public TForm {
public:
    explicit TtImport(TComponent* owner);

    TPanel* p_Top;
    TCheckBox* cb_SkipHeader;           // "Pomiń wiersze nagłówkowe"
    TSpinEdit* se_header_count;         // 0 to 1000
    TGroupBox* gb_ImportParameters;     // "Importuj do "
    TRadioButton* rb_ToNewProfile;      // "Importuj do nowego profilu" (on at first)
    TRadioButton* rb_ToCurrentProfile;  // "Importuj do bieżącego profilu "
    TCheckBox* cb_Add;                  // "Dodaj nowe węzły z importowanymi danymi" (ticked at first)
    TRadioButton* rb_UpdateNodes;       // "Aktualizuj dane w węzłach": enabled while a column holds the names
    TGroupBox* gb_ColumnSeparator;      // "Separator kolumn"
    TCheckBox* cb_Space;                // "Spacja" (ticked)
    TCheckBox* cb_Tab;                  // "Tabulator" (ticked)
    TCheckBox* cb_Comma;                // "Przecinek"
    TCheckBox* cb_Semicolon;            // "Średnik" (ticked)
    TCheckBox* cb_Other;                // "Inny": the edit's text
    TEdit* e_OtherSeparatorValue;
    TPanel* p_Roles;
    TLabel* l_ImportSelectedColumnAs;  // "Importuj wybraną kolumnę jako:"
    // The roles, one line "<position>=<title>" each (the position of the
    // kind in the user's column order, -1 for the clearing line); drawn by
    // the dialog with the title alone.
    TListBox* lb_Columns;
    // The preview: a title row and nine data rows, read only. A column's
    // role is the position kept in the hint of its title cell; the title
    // shows the kind's title in bold.
    TStringAlignGrid* sag;
    TPanel* p_Buttons;
    TButton* b_OK;      // "Importuj", in bold
    TButton* b_Cancel;  // "Anuluj"
    // Panel 0: the number of data lines; panel 1: the file's name, or the
    // note that a role went from one column to another.
    TStatusBar* sb;

    // The file's non-empty lines in Windows-1250 and the number of each in
    // the file (from 1, empty lines counted); set by the import command.
    std::vector<std::string> lines;
    std::vector<int64_t> line_numbers;
    // The heading of each preview column: its fields in the skipped header
    // lines, joined by LF; kept after the import, so that the next file's
    // columns keep their roles where their headings are the same.
    std::vector<std::string> headings;
    // The file's name without its folder, as status panel 1 shows it.
    std::string file_name;

    // The role of a preview column: the position in its title cell's hint,
    // -1 when it has none.
    int column_role(int col) const;
    // The number of header lines skipped: the spin edit's value while the
    // skip box is ticked, else 0.
    int skipped_lines() const;

    // Refills the preview from the lines (its titles after it).
    void refresh();
    // The title row from the roles, and the update button's state.
    void refresh_titles();
    void FormShow(TObject* Sender);
    // Every separator box and the edit of the other separator.
    void cb_SpaceClick(TObject* Sender);
    // The skip box and the spin edit.
    void cb_SkipHeaderClick(TObject* Sender);
    // A click on a cell or a title selects the whole column.
    void sagClick(TObject* Sender);
    void sagFixedColClick(TObject* Sender, int col);
    void lb_ColumnsDblClick(TObject* Sender);
    // Enter acts as a double click.
    void lb_ColumnsKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void lb_ColumnsDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);
    // Reads the rows and writes them; the dialog closes unless the user
    // goes back to it from the question about values that are no numbers.
    void b_OKClick(TObject* Sender);
    void connect_handlers();
};

extern TtImport* tImport;
