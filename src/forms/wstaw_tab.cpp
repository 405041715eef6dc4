/*
 * Lays out the insert-profiles dialog in code: each control comes from place_control with its
 * owner, its parent, its name, its caption and its bounds in pixels. The source controls are
 * parented to their group box, so their coordinates are inside it rather than on the form. The
 * form opens at its insert-mode height, and the button panel is docked to the bottom so it follows
 * any later change of that height.
 */
#include "forms/wstaw_tab.h"

#include "platform/builder.h"
#include "platform/sysutils.h"

Ttwstaw_tab* twstaw_tab = nullptr;

namespace {

constexpr int form_width = 313;

}  // namespace

Ttwstaw_tab::Ttwstaw_tab(TComponent* owner) : TForm(owner) {
    set_class_name("Ttwstaw_tab");
    SetName("twstaw_tab");
    SetCaption("Wstaw profil");
    BorderStyle = TFormBorderStyle::bsToolWindow;
    Position = TPosition::poScreenCenter;
    // Opens 313 by 381, the insert-mode size; the button panel below is placed from the same
    // height.
    SetBounds(0, 0, form_width, insert_height);

    l_ProfileName = place_control<TLabel>(this, this, "l_ProfileName", "Nazwa: ", 8, 12, 44, 15);
    // The dialog starts in insert mode.
    l_ProfileName->Tag = 1;
    e_tab_nazwa = place_control<TEdit>(this, this, "e_tab_nazwa", {}, 64, 8, 241, 21);
    l_ProfileName->FocusControl = e_tab_nazwa;

    cb_InsertBefore =
        place_control<TCheckBox>(this, this, "cb_InsertBefore", "&Przed bieżącym profilem"_cp, 8, 40, 297, 17);

    l_Quantity = place_control<TLabel>(this, this, "l_Quantity", "Krotność"_cp, 8, 70, 60, 15);
    se_Quantity = place_control<TSpinEdit>(this, this, "se_Quantity", {}, 100, 66, 60, 21);
    se_Quantity->MinValue = 1;
    se_Quantity->MaxValue = 200;
    // The value is set after both limits, so it lies in 1 to 200 from the start.
    se_Quantity->SetValue(1);
    l_Quantity->FocusControl = se_Quantity;

    gb_InsertFromFile = place_control<TGroupBox>(this, this, "gb_InsertFromFile", "Wstaw z pliku ", 8, 96, 297, 240);
    rb_InsertFromCurrentFile = place_control<TRadioButton>(this, gb_InsertFromFile, "rb_InsertFromCurrentFile",
                                                           "bieżącego "_cp, 8, 20, 130, 17);
    rb_InsertFromFile = place_control<TRadioButton>(this, gb_InsertFromFile, "rb_InsertFromFile", "istniejącego... "_cp,
                                                    146, 20, 143, 17);
    st_FileName = place_control<TLabel>(this, gb_InsertFromFile, "st_FileName", {}, 8, 44, 281, 15);
    // Keeps the label at the 281 pixels given, the group's inner width, whatever name it shows.
    st_FileName->AutoSize = false;
    lb_odcinki = place_control<TListBox>(this, gb_InsertFromFile, "lb_odcinki", {}, 8, 64, 281, 168);
    lb_odcinki->MultiSelect = true;

    // Top at 381 - 37 = 344, the form's last 37 pixels; alBottom keeps the panel there when the
    // form takes its 100-pixel rename height.
    p_Buttons = place_control<TPanel>(this, this, "p_Buttons", {}, 0, insert_height - 37, form_width, 37);
    p_Buttons->BevelOuter = TBevelCut::bvNone;
    p_Buttons->SetAlign(TAlign::alBottom);
    // OK's left is 313 - 166 = 147 and cancel's is 313 - 83 = 230: two 75-pixel buttons with 8
    // pixels between them and 8 to the right edge.
    sb_ok = place_control<TButton>(this, p_Buttons, "sb_ok", "&OK", form_width - 166, 6, 75, 25);
    sb_ok->Default = true;
    sb_ok->ModalResult = mrOk;
    sb_cancel = place_control<TButton>(this, p_Buttons, "sb_cancel", "&Anuluj", form_width - 83, 6, 75, 25);
    sb_cancel->Cancel = true;
    sb_cancel->ModalResult = mrCancel;
}
