// The statistics dialog's controls and their layout.
#include "forms/raport.h"

#include <string>

#include "platform/builder.h"
#include "platform/cp1250.h"

// Starts null; the constructor below does not assign it.
Ttraport* traport = nullptr;

namespace {

// The labels and units of the statistics table's rows.
const char* const stat_labels[stat_row_count][2] = {
    {"Objętość wykopów"_cp, "[m3]"},
    {"     w tym: wykop liniowy", "[m3]"},
    {"                wykopy pod studzienki", "[m3]"},
    {"                obiekty oczyszczalni", "[m3]"},
    {"     w tym: obsypka", "[m3]"},
    {"                podsypka", "[m3]"},
    {"Objętość nasypów"_cp, "[m3]"},
    {"Zagłębienie największe"_cp, "[m]"},
    {"Zagłębienie najmniejsze"_cp, "[m]"},
    {"Spadek największy"_cp, "[%]"},
    {"Spadek najmniejszy", "[%]"},
    {"Długość całkowita"_cp, "[m]"},
    {"Ilość odcinków"_cp, "[ - ]"},
    {"Najdłuższy odcinek"_cp, "[m]"},
    {"Powierzchnia darni", "[m2]"},
    {"Powierzchnia ścian bocznych wykopu"_cp, "[m2]"},
    {"Objętość gruntu do wymiany"_cp, "[m3]"},
    {"Powierzchnia uzbrojenia", "[m2]"},
};

// Creates a flat speed button with its hint shown, parented straight to the form. Every such
// button sits at top 36 with height 25, just under lb_ProfileList, which spans 8 to 29. Only the
// left edge and the width vary from button to button.
TSpeedButton* flat_button(Ttraport* f, const char* name, std::string_view caption, std::string_view hint, int left,
                          int width) {
    auto* b = new TSpeedButton(f);
    b->SetName(name);
    b->SetCaption(caption);
    b->SetHint(hint);
    b->ShowHint = true;
    b->Flat = true;
    b->SetBounds(left, 36, width, 25);
    b->SetParent(f);
    return b;
}

}  // namespace

// Builds the controls only. No event handler is bound here; handlers are attached through
// connect_handlers.
Ttraport::Ttraport(TComponent* owner) : TForm(owner) {
    set_class_name("Ttraport");
    SetName("traport");
    SetCaption("Statystyki");
    BorderStyle = TFormBorderStyle::bsSizeable;
    Position = TPosition::poScreenCenter;
    // The form is 440 by 437. b_OK's position is computed from these two numbers, so a change of
    // size must be made there too.
    SetBounds(0, 0, 440, 437);

    lb_ProfileList = new TComboBox(this);
    lb_ProfileList->SetName("lb_ProfileList");
    lb_ProfileList->Style = TComboBoxStyle::csDropDownList;
    // When construction ends, this is the list's only entry, and it is selected at index 0.
    lb_ProfileList->Items().Add("wszystkie odcinki");
    lb_ProfileList->SetItemIndex(0);
    lb_ProfileList->SetBounds(8, 8, 220, 21);
    lb_ProfileList->SetParent(this);

    sb_GoToNode = flat_button(this, "sb_GoToNode", "Przejdź do węzła"_cp,
                              "Wskaż zaznaczoną wartość w tabeli \"Dane\""_cp, 8, 130);
    // Starts disabled because no statistics row has been chosen yet.
    sb_GoToNode->SetEnabled(false);
    // Left edge 142 is 8 + 130 + 4, which leaves a 4-pixel gap after sb_GoToNode.
    sb_CopyToClipboard = flat_button(this, "sb_CopyToClipboard", "Kopiuj", "Kopiuj tabelę do schowka"_cp, 142, 80);

    gb_Filters = new TGroupBox(this);
    gb_Filters->SetName("gb_Filters");
    gb_Filters->SetCaption("Filtry");
    // Left edge 236 is the profile list's right edge (8 + 220 = 228) plus 8. Its right edge, 236 +
    // 196 = 432, lines up with PageControl1's right edge (8 + 424).
    gb_Filters->SetBounds(236, 2, 196, 59);
    gb_Filters->SetParent(this);
    l_NetworkType = new TLabel(this);
    l_NetworkType->SetName("l_NetworkType");
    l_NetworkType->SetCaption("Typ");
    // The label and the combo box are parented to gb_Filters, so their coordinates are measured
    // inside the group box.
    l_NetworkType->SetBounds(8, 24, 30, 13);
    l_NetworkType->SetParent(gb_Filters);
    cb_NetworkType = new TComboBox(this);
    cb_NetworkType->SetName("cb_NetworkType");
    cb_NetworkType->Style = TComboBoxStyle::csDropDownList;
    cb_NetworkType->SetBounds(40, 20, 148, 21);
    cb_NetworkType->SetParent(gb_Filters);

    PageControl1 = new TPageControl(this);
    PageControl1->SetName("PageControl1");
    // Top 68 lies below both the filter box (2 + 59 = 61) and the buttons (36 + 25 = 61).
    PageControl1->SetBounds(8, 68, 424, 326);
    PageControl1->SetParent(this);
    ts_Stat = add_sheet(this, PageControl1, "ts_Stat", "&Statystyka");
    ts_Materials = add_sheet(this, PageControl1, "ts_Materials", "&Materiały"_cp);

    sag_Stat = new TStringAlignGrid(this);
    sag_Stat->SetName("sag_Stat");
    sag_Stat->SetColCount(3);
    // There is one row per stat_row and no header row. The two fixed columns hold the label and
    // the unit, and column 2 takes the value.
    sag_Stat->SetRowCount(stat_row_count);
    sag_Stat->SetFixedRows(0);
    sag_Stat->SetFixedCols(2);
    // The widths add up to 203 + 60 + 162 = 425, close to the page control's width of 424.
    sag_Stat->SetColWidth(0, 203);
    sag_Stat->SetColWidth(1, 60);
    sag_Stat->SetColWidth(2, 162);
    sag_Stat->Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRowSelect;
    // Fills only the two fixed columns from stat_labels. The value column stays empty here.
    for (int row = 0; row < stat_row_count; ++row) {
        sag_Stat->SetCell(0, row, stat_labels[row][0]);
        sag_Stat->SetCell(1, row, stat_labels[row][1]);
    }
    sag_Stat->SetAlign(TAlign::alClient);
    sag_Stat->SetParent(ts_Stat);

    sag_Mat = new TStringAlignGrid(this);
    sag_Mat->SetName("sag_Mat");
    sag_Mat->SetColCount(3);
    // Two rows: the title row that set_header fills, which stays fixed, and one empty bill line.
    sag_Mat->SetRowCount(2);
    sag_Mat->SetFixedCols(0);
    sag_Mat->SetFixedRows(1);
    // goEditing together with Editable lets the bill cells be typed into. sag_Stat, by contrast,
    // selects whole rows and has no editing.
    sag_Mat->Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goEditing;
    sag_Mat->Editable = true;
    set_header(sag_Mat, {"Wyszczególnienie"_cp, "Ilość"_cp, "Jednostka"});
    sag_Mat->SetAlign(TAlign::alClient);
    sag_Mat->SetParent(ts_Materials);

    b_OK = new TButton(this);
    b_OK->SetName("b_OK");
    b_OK->SetCaption("&OK");
    b_OK->Default = true;
    // Because it is both Default and Cancel, Enter and Esc each press this button, and either one
    // closes the dialog with mrOk.
    b_OK->Cancel = true;
    b_OK->ModalResult = mrOk;
    // Left 357 and top 402 are the form's width and height minus 83 and 35.
    b_OK->SetBounds(440 - 83, 437 - 35, 75, 25);
    b_OK->SetParent(this);
}
