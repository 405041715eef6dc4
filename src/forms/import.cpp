/*
 * Builds the data import window in code: a top panel with the header skip, the import target and
 * the column separators, then a grid of the read data, a list of column roles, a status bar and
 * the Importuj and Anuluj buttons. Alignment shares the space. The top panel, status bar and
 * button panel take their edges first, the roles panel the right of what remains, and the grid the
 * rest.
 */
#include "forms/import.h"

#include "forms/placed_control.h"
#include "platform/cp1250.h"
#include "platform/sysutils.h"

TtImport* tImport = nullptr;

namespace {

// The starting size is also the smallest one, because the Constraints below keep the window from
// shrinking under it.
constexpr int form_width = 770;
constexpr int form_height = 436;
constexpr int top_height = 138;
constexpr int roles_width = 232;

// Makes a panel with no bevel that sticks to the given side of its parent. Along the stretched
// direction its given size is overridden by the alignment.
TPanel* plain_panel(TtImport* f, TWinControl* parent, const char* name, TAlign align, int width, int height) {
    auto* p = placed<TPanel>(f, parent, name, {}, 0, 0, width, height);
    p->BevelOuter = TBevelCut::bvNone;
    p->SetAlign(align);
    return p;
}

}  // namespace

TtImport::TtImport(TComponent* owner) : TForm(owner) {
    set_class_name("TtImport");
    SetName("tImport");
    SetCaption("Import danych");
    Position = TPosition::poScreenCenter;
    SetBounds(0, 0, form_width, form_height);
    Constraints.MinWidth = form_width;
    Constraints.MinHeight = form_height;

    p_Top = plain_panel(this, this, "p_Top", TAlign::alTop, form_width, top_height);
    cb_SkipHeader = placed<TCheckBox>(this, p_Top, "cb_SkipHeader", "Pomiń wiersze nagłówkowe"_cp, 8, 10, 230, 17);
    // The number of header rows to skip, from 0 to 1000, starting at 0.
    se_header_count = placed<TSpinEdit>(this, p_Top, "se_header_count", {}, 244, 8, 60, 21);
    se_header_count->MinValue = 0;
    se_header_count->MaxValue = 1000;
    se_header_count->SetValue(0);

    gb_ImportParameters = placed<TGroupBox>(this, p_Top, "gb_ImportParameters", "Importuj do ", 8, 36, 380, 98);
    rb_ToNewProfile = placed<TRadioButton>(this, gb_ImportParameters, "rb_ToNewProfile", "Importuj do nowego profilu",
                                           10, 18, 360, 17);
    rb_ToNewProfile->SetChecked(true);
    rb_ToCurrentProfile = placed<TRadioButton>(this, gb_ImportParameters, "rb_ToCurrentProfile",
                                               "Importuj do bieżącego profilu "_cp, 10, 37, 360, 17);
    // Indented under "Importuj do bieżącego profilu" as its option, and ticked from the start.
    cb_Add = placed<TCheckBox>(this, gb_ImportParameters, "cb_Add", "Dodaj nowe węzły z importowanymi danymi"_cp, 28,
                               56, 342, 17);
    cb_Add->SetChecked(true);
    rb_UpdateNodes = placed<TRadioButton>(this, gb_ImportParameters, "rb_UpdateNodes", "Aktualizuj dane w węzłach"_cp,
                                          10, 75, 360, 17);
    // Updating the nodes starts unavailable, and only other code can enable it.
    rb_UpdateNodes->SetEnabled(false);

    gb_ColumnSeparator = placed<TGroupBox>(this, p_Top, "gb_ColumnSeparator", "Separator kolumn", 396, 36, 300, 98);
    cb_Space = placed<TCheckBox>(this, gb_ColumnSeparator, "cb_Space", "Spacja", 10, 18, 130, 17);
    cb_Space->SetChecked(true);
    cb_Tab = placed<TCheckBox>(this, gb_ColumnSeparator, "cb_Tab", "Tabulator", 10, 37, 130, 17);
    cb_Tab->SetChecked(true);
    cb_Comma = placed<TCheckBox>(this, gb_ColumnSeparator, "cb_Comma", "Przecinek", 10, 56, 130, 17);
    cb_Semicolon = placed<TCheckBox>(this, gb_ColumnSeparator, "cb_Semicolon", "Średnik"_cp, 150, 18, 140, 17);
    cb_Semicolon->SetChecked(true);
    cb_Other = placed<TCheckBox>(this, gb_ColumnSeparator, "cb_Other", "Inny", 150, 37, 70, 17);
    e_OtherSeparatorValue = placed<TEdit>(this, gb_ColumnSeparator, "e_OtherSeparatorValue", {}, 224, 35, 66, 21);

    // Two panels: 160 pixels for the first and the rest of the width, 770 - 160 = 610, for the
    // second.
    sb = placed<TStatusBar>(this, this, "sb", {}, 0, form_height - 19, form_width, 19);
    sb->SetAlign(TAlign::alBottom);
    sb->AddPanel()->Width = 160;
    sb->AddPanel()->Width = form_width - 160;

    p_Buttons = plain_panel(this, this, "p_Buttons", TAlign::alBottom, form_width, 37);
    b_OK = placed<TButton>(this, p_Buttons, "b_OK", "Importuj", form_width - 190, 6, 86, 25);
    // The button's font is copied, made bold and set back, so only the Importuj caption is bold.
    TFont bold = b_OK->Font();
    bold.Style = fsBold;
    b_OK->SetFont(bold);
    b_OK->Default = true;
    b_Cancel = placed<TButton>(this, p_Buttons, "b_Cancel", "Anuluj", form_width - 98, 6, 86, 25);
    b_Cancel->Cancel = true;
    b_Cancel->ModalResult = mrCancel;

    // The band between the top panel and the bottom strips: 436 - 138 - 37 - 19 = 242 pixels, used
    // as the starting height of the roles panel and the grid.
    const int middle = form_height - top_height - 37 - 19;
    p_Roles = plain_panel(this, this, "p_Roles", TAlign::alRight, roles_width, middle);
    auto* roles_title = plain_panel(this, p_Roles, "p_RolesTitle", TAlign::alTop, roles_width, 22);
    l_ImportSelectedColumnAs = placed<TLabel>(this, roles_title, "l_ImportSelectedColumnAs",
                                              "Importuj wybraną kolumnę jako:"_cp, 6, 4, 200, 15);
    // The list is owner-drawn at a fixed 16 pixels a line, so its draw handler paints each role.
    // Aligned as client, it fills the roles panel under the 22-pixel title.
    lb_Columns = placed<TListBox>(this, p_Roles, "lb_Columns", {}, 0, 22, roles_width, middle - 22);
    lb_Columns->Style = TListBoxStyle::lbOwnerDrawFixed;
    lb_Columns->ItemHeight = 16;
    lb_Columns->SetAlign(TAlign::alClient);
    l_ImportSelectedColumnAs->FocusControl = lb_Columns;

    // The grid starts with one column and ten rows, the first a fixed header. It only shows data,
    // because both Editable and goEditing are off.
    sag = placed<TStringAlignGrid>(this, this, "sag", {}, 0, top_height, form_width - roles_width, middle);
    sag->SetAlign(TAlign::alClient);
    sag->SetColCount(1);
    sag->SetRowCount(10);
    sag->SetFixedCols(0);
    sag->SetFixedRows(1);
    sag->Editable = false;
    sag->Options &= ~goEditing;
    sag->SetDefaultColWidth(90);
    // The focus starts on the role list, so the keys choose roles at once.
    SetActiveControl(lb_Columns);
}
