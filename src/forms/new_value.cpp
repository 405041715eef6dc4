/*
 * Builds the bulk value change dialog: a three-way radio group for how the value applies, the
 * value box, a group with three condition boxes and the compared value, and OK and Cancel. The
 * first three controls get only widths and heights; form_builder places them, with skip(4) leaving
 * a gap before the group. FormShow and the handlers adjust and use these controls later.
 */
#include "forms/new_value.h"

#include "platform/builder.h"
#include "platform/cp1250.h"

TtNewValue* tNewValue = nullptr;

TtNewValue::TtNewValue(TComponent* owner) : TForm(owner) {
    set_class_name("TtNewValue");
    SetName("tNewValue");
    SetCaption("Zmiana wartości"_cp);
    Position = TPosition::poDesktopCenter;
    BorderStyle = TFormBorderStyle::bsDialog;
    SetBounds(0, 0, 372, 212);

    form_builder b(this, this);
    rg_NewValue = b.add<TRadioGroup>("rg_NewValue", "Nowa wartość: "_cp, 356, 44);
    set_items(rg_NewValue->Items(), {"jak poniżej"_cp, "pomnóż przez"_cp, "zmień o"_cp});
    rg_NewValue->Columns = 3;
    rg_NewValue->SetItemIndex(0);
    e_NewValue = b.add<TEdit>("e_NewValue", {}, 356, 21);
    b.skip(4);

    gb_Conditions = b.add<TGroupBox>("gb_Conditions", "Tylko jeżeli obecna wartość jest"_cp, 356, 74);
    cb_CondLowerThan = new TCheckBox(this);
    cb_CondEqual = new TCheckBox(this);
    cb_CondBiggerThan = new TCheckBox(this);
    // One entry per condition box; all start checked, at top 20 in the group, at lefts 10, 128 and
    // 238.
    const struct {
        TCheckBox* box;
        const char* name;
        const char* caption;
        int left;
    } boxes[] = {{cb_CondLowerThan, "cb_CondLowerThan", "mniejsza niż"_cp, 10},
                 {cb_CondEqual, "cb_CondEqual", "równa"_cp, 128},
                 {cb_CondBiggerThan, "cb_CondBiggerThan", "większa niż"_cp, 238}};
    for (const auto& c : boxes) {
        c.box->SetName(c.name);
        c.box->SetCaption(c.caption);
        c.box->SetChecked(true);
        c.box->SetBounds(c.left, 20, 110, 17);
        c.box->SetParent(gb_Conditions);
    }
    e_CurrentValue = new TEdit(this);
    e_CurrentValue->SetName("e_CurrentValue");
    e_CurrentValue->SetBounds(10, 44, 336, 21);
    e_CurrentValue->SetParent(gb_Conditions);

    b_OK = new TButton(this);
    b_OK->SetName("b_OK");
    b_OK->SetCaption("&OK");
    // Default and mrOk make Enter close the dialog as accepted.
    b_OK->Default = true;
    b_OK->ModalResult = mrOk;
    // With 372 by 212, OK lands at 206, 179 and Cancel at 289, 179: 75-wide buttons 8 px apart and
    // 8 px from the right and bottom.
    b_OK->SetBounds(372 - 8 - 75 - 8 - 75, 212 - 8 - 25, 75, 25);
    b_OK->SetParent(this);
    b_Cancel = new TButton(this);
    b_Cancel->SetName("b_Cancel");
    b_Cancel->SetCaption("Anuluj");
    b_Cancel->Cancel = true;
    b_Cancel->ModalResult = mrCancel;
    b_Cancel->SetBounds(372 - 8 - 75, 212 - 8 - 25, 75, 25);
    b_Cancel->SetParent(this);
    // Focus starts in the value box, so typing goes straight to the new value.
    SetActiveControl(e_NewValue);
}
