/*
 * Builds the position editor's three pages. The main page has a two-column value grid, with five
 * catalogue-reference boxes laid over its first value cell and a panel of two share bars. The
 * resources page has an action-driven toolbar, three surcharge boxes and a resource grid. The
 * other page has a colour box, an extra-parameter description and a colour dialog. The helpers
 * below are used only here: they fix label height, register actions in al_Items and place tool
 * buttons on tb_Details. Those two fields must therefore exist before the helpers run.
 */
#include "forms/kosztorys_poz.h"

#include "forms/placed_control.h"
#include "platform/builder.h"
#include "platform/sysutils.h"

TtKosztorysPoz* tKosztorysPoz = nullptr;

namespace {

// Every label on this form has a height of 16; only position, width and caption vary.
TLabel* label(TtKosztorysPoz* f, TWinControl* parent, const char* name, std::string_view caption, int left, int top,
              int width) {
    return placed<TLabel>(f, parent, name, caption, left, top, width, 16);
}

// Attaches the new action to f->al_Items, so al_Items must already be created when this is called.
TAction* action(TtKosztorysPoz* f, const char* name, std::string_view caption) {
    auto* a = new TAction(f);
    a->SetName(name);
    a->SetCaption(caption);
    a->SetActionList(f->al_Items);
    return a;
}

// Each button is 56 wide and parented to f->tb_Details; its caption and enabled state come from
// the action it is given.
TToolButton* tool_button(TtKosztorysPoz* f, const char* name, TAction* a, int left) {
    auto* b = new TToolButton(f);
    b->SetName(name);
    b->SetBounds(left, 0, 56, 22);
    b->SetParent(f->tb_Details);
    b->SetAction(a);
    return b;
}

}  // namespace

TtKosztorysPoz::TtKosztorysPoz(TComponent* owner) : TForm(owner) {
    set_class_name("TtKosztorysPoz");
    SetName("tKosztorysPoz");
    SetCaption("Pozycja - edycja danych");
    BorderStyle = TFormBorderStyle::bsDialog;
    Position = TPosition::poScreenCenter;
    SetBounds(0, 0, 600, 420);

    PageControl1 = placed<TPageControl>(this, this, "PageControl1", {}, 4, 4, 584, 340);
    ts_Main = add_sheet(this, PageControl1, "ts_Main", "Główne"_cp);
    ts_Details = add_sheet(this, PageControl1, "ts_Details", "RMS");
    ts_Other = add_sheet(this, PageControl1, "ts_Other", "Inne");

    // Column 0 is fixed and holds the ten titles, so only column 1 takes edits. The row count of
    // 10 must match the ten entries of titles.
    sag_Position = placed<TStringAlignGrid>(this, ts_Main, "sag_Position", {}, 2, 2, 576, 222);
    sag_Position->SetColCount(2);
    sag_Position->SetRowCount(10);
    sag_Position->SetFixedCols(1);
    sag_Position->SetFixedRows(0);
    sag_Position->SetColWidth(0, 120);
    sag_Position->SetColWidth(1, 452);
    sag_Position->SetDefaultRowHeight(21);
    sag_Position->Options |= goEditing;
    const char* titles[] = {"Katalog ",
                            "Nazwa",
                            "Opis",
                            "Obmiar",
                            "Jednostka",
                            "Specyfikacja",
                            "Wartość netto [PLN]"_cp,
                            "Stawka VAT [%]",
                            "VAT [PLN]",
                            "Wartość brutto [PLN]"_cp};
    for (int row = 0; row < 10; ++row) sag_Position->SetCell(0, row, titles[row]);
    // The five boxes of the catalogue reference lie over row 0's value.
    const TRect cell = sag_Position->CellRect(1, 0);
    const int top = sag_Position->Top() + cell.Top + 1;
    const int left = sag_Position->Left() + cell.Left + 1;
    e_KnrName = placed<TEdit>(this, ts_Main, "e_KnrName", {}, left, top, 110, 18);
    e_KnrNr = placed<TEdit>(this, ts_Main, "e_KnrNr", {}, left + 112, top, 110, 18);
    e_KnrTab = placed<TEdit>(this, ts_Main, "e_KnrTab", {}, left + 224, top, 70, 18);
    e_KnrCol = placed<TEdit>(this, ts_Main, "e_KnrCol", {}, left + 296, top, 70, 18);
    e_KnrRow = placed<TEdit>(this, ts_Main, "e_KnrRow", {}, left + 368, top, 70, 18);

    p_Percentage = placed<TPanel>(this, ts_Main, "p_Percentage", {}, 2, 230, 576, 76);
    p_Percentage->SetCaption("");
    l_Percentage = label(this, p_Percentage, "l_Percentage", "Udział w kosztorysie/elemencie [%]: "_cp, 8, 8, 200);
    g_c = placed<TProgressBar>(this, p_Percentage, "g_c", {}, 8, 28, 300, 16);
    l_PercentCalcValue = label(this, p_Percentage, "l_PercentCalcValue", "", 320, 28, 80);
    g_e = placed<TProgressBar>(this, p_Percentage, "g_e", {}, 8, 50, 300, 16);
    l_PercentElementValue = label(this, p_Percentage, "l_PercentElementValue", "", 320, 50, 80);

    // The action list is created before any action or tool button, because action() registers each
    // action in it.
    al_Items = new TActionList(this);
    al_Items->SetName("al_Items");
    a_ItemInsert = action(this, "a_ItemInsert", "Wstaw");
    a_ItemInsert->SetHint("Insert an item from Catalog");
    a_ItemEdit = action(this, "a_ItemEdit", "Edytuj");
    a_ItemDelete = action(this, "a_ItemDelete", "Usuń"_cp);
    a_ItemChange = action(this, "a_ItemChange", "Zmień"_cp);
    // The bar holds the four resource commands only; the surcharge boxes
    // stand beside it on the same line.
    tb_Details = placed<TToolBar>(this, ts_Details, "tb_Details", {}, 0, 0, 230, 26);
    // The alignment is cleared and the bounds are set again so the bar keeps its 230-pixel width
    // instead of spanning the sheet. The four 56-wide buttons end at 224, and the RP label starts
    // at 236.
    tb_Details->SetAlign(TAlign::alNone);
    tb_Details->SetBounds(0, 0, 230, 26);
    tb_Details->ShowCaptions = true;
    tb_ItemInsert = tool_button(this, "tb_ItemInsert", a_ItemInsert, 0);
    tb_ItemEdit = tool_button(this, "tb_ItemEdit", a_ItemEdit, 56);
    tb_ItemDelete = tool_button(this, "tb_ItemDelete", a_ItemDelete, 112);
    tb_ItemChange = tool_button(this, "tb_ItemChange", a_ItemChange, 168);
    l_rp = label(this, ts_Details, "l_rp", "RP [%]:", 236, 4, 44);
    e_rp = placed<TEdit>(this, ts_Details, "e_rp", {}, 282, 2, 60, 20);
    l_mp = label(this, ts_Details, "l_mp", "MP [%]:", 348, 4, 44);
    e_mp = placed<TEdit>(this, ts_Details, "e_mp", {}, 394, 2, 60, 20);
    l_sp = label(this, ts_Details, "l_sp", "SP [%]:", 460, 4, 44);
    e_sp = placed<TEdit>(this, ts_Details, "e_sp", {}, 506, 2, 60, 20);
    // The grid has one fixed header row and starts with one data row. Rows can be selected whole
    // and dragged to reorder, but not typed into. The column widths add up to 547, inside the
    // grid's 576.
    sag_Details = placed<TStringAlignGrid>(this, ts_Details, "sag_Details", {}, 2, 28, 576, 282);
    sag_Details->SetColCount(7);
    sag_Details->SetRowCount(2);
    sag_Details->SetFixedCols(0);
    sag_Details->SetFixedRows(1);
    sag_Details->Options = (sag_Details->Options | goRowSelect | goRowMoving) & ~goEditing;
    const int widths[] = {30, 75, 205, 45, 64, 64, 64};
    for (int col = 0; col < 7; ++col) sag_Details->SetColWidth(col, widths[col]);
    set_header(sag_Details, {"Typ", "Indeks", "Nazwa", "Jedn.", "Nakład"_cp, "Limit", "Wartość b/n"_cp});

    l_Color = label(this, ts_Other, "l_Color", "Kolor pozycji w katalogu nakładów: "_cp, 8, 12, 230);
    pColor = placed<TPanel>(this, ts_Other, "pColor", {}, 240, 8, 60, 21);
    pColor->SetCaption("");
    // The panel starts white; its colour is the value shown for the position.
    pColor->SetColor(clWhite);
    pColor->SetHint("Kliknij by wybrać kolor..."_cp);
    pColor->ShowHint = true;
    l_ExtraParameterDescription =
        label(this, ts_Other, "l_ExtraParameterDescription", "Opis dodatkowego parametru: ", 8, 44, 230);
    e_ExtraParameterDescription = placed<TEdit>(this, ts_Other, "e_ExtraParameterDescription", {}, 240, 40, 320, 21);
    ColorDialog1 = new TColorDialog(this);
    ColorDialog1->SetName("ColorDialog1");

    b_Cancel = placed<TButton>(this, this, "b_Cancel", {}, 400, 352, 90, 25);
    b_Cancel->SetCaption("Anuluj");
    b_Cancel->ModalResult = mrCancel;
    b_Cancel->Cancel = true;
    b_OK = placed<TButton>(this, this, "b_OK", {}, 498, 352, 90, 25);
    b_OK->SetCaption("&OK");
    // Unlike the other dialogs' OK buttons, this one closes the form with mrOk by itself.
    b_OK->ModalResult = mrOk;
}
