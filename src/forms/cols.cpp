/*
 * Builds the column transfer dialog from the top down: the current-node check box, the read-only
 * source title, the choice of what stays in the source, and the owner-drawn list of target
 * columns. OK and Anuluj sit below, and the form's height is cut to fit.
 */
#include "forms/cols.h"

#include "platform/builder.h"
#include "platform/cp1250.h"

Ttcols* tcols = nullptr;

Ttcols::Ttcols(TComponent* owner) : TForm(owner) {
    set_class_name("Ttcols");
    SetName("tcols");
    SetCaption("Przenoszenie danych");
    Position = TPosition::poDesktopCenter;
    BorderStyle = TFormBorderStyle::bsDialog;
    SetBounds(0, 0, 300, 372);

    form_builder b(this, this);
    cb_OnlyCurrentNode = b.check_box("cb_OnlyCurrentNode", "Tylko bieżący węzeł"_cp, false, 280);
    b.skip(4);
    b.add_label("Przenieś dane z kolumny:"_cp, "l_ColFrom");
    b.skip(18);
    st_ColFrom = b.add<TEdit>("st_ColFrom", {}, 280);
    // The source is only shown, not chosen here: it takes no typing and no tab stop.
    st_ColFrom->SetReadOnly(true);
    st_ColFrom->TabStop = false;
    b.skip(4);
    rg_SourceColData = b.add<TRadioGroup>("rg_SourceColData", "Dane w niej: ", 280, 81);
    rg_SourceColData->Items().Add("pozostaw niezmienione");
    rg_SourceColData->Items().Add("usuń"_cp);
    rg_SourceColData->Items().Add("zamień na dane z kolumny docelowej"_cp);
    rg_SourceColData->SetItemIndex(0);
    b.skip(4);
    b.add_label("do kolumny:", "l_ColTo");
    b.skip(18);
    lb_ColumnList = b.add<TListBox>("lb_ColumnList", {}, 280, 130);
    lb_ColumnList->Style = TListBoxStyle::lbOwnerDrawFixed;
    lb_ColumnList->ItemHeight = 16;
    b.skip(6);
    const int top = b.line();
    sb_Ok = new TSpeedButton(this);
    sb_Ok->SetName("sb_Ok");
    sb_Ok->SetCaption("&OK");
    // Both buttons sit right-aligned on the builder's current line: OK at 300 - 8 - 75 - 6 - 75 =
    // 136, Anuluj at 300 - 8 - 75 = 217.
    sb_Ok->SetBounds(300 - 8 - 75 - 6 - 75, top, 75, 25);
    sb_Ok->SetParent(this);
    sb_Cancel = new TSpeedButton(this);
    sb_Cancel->SetName("sb_Cancel");
    sb_Cancel->SetCaption("&Anuluj");
    sb_Cancel->SetBounds(300 - 8 - 75, top, 75, 25);
    sb_Cancel->SetParent(this);
    // Replaces the 372 set above with the height the controls reached, plus the 25-pixel buttons
    // and a 10-pixel margin.
    SetHeight(top + 25 + 10);
    SetActiveControl(lb_ColumnList);
}
