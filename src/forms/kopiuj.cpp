/*
 * Lays out the node chooser with fixed coordinates on a 330 x 420 tool window centred on its owner
 * form. The profile drop-down, the labelled node list, the new-node box and the labelled distance
 * edit are stacked from the top, with OK and cancel on a panel docked at the bottom.
 */
#include "forms/kopiuj.h"

#include "platform/builder.h"
#include "platform/cp1250.h"

Ttcopy* tcopy = nullptr;

namespace {

constexpr int form_width = 330;
constexpr int form_height = 420;
constexpr int buttons_height = 37;

}  // namespace

Ttcopy::Ttcopy(TComponent* owner) : TForm(owner) {
    set_class_name("Ttcopy");
    SetName("tcopy");
    SetCaption("Wybierz węzeł"_cp);
    BorderStyle = TFormBorderStyle::bsToolWindow;
    Position = TPosition::poOwnerFormCenter;
    SetBounds(0, 0, form_width, form_height);
    // The content width keeps an 8 px margin on each side: 330 - 16 = 314.
    const int inner = form_width - 16;

    lb_ProfileList = place_control<TComboBox>(this, this, "lb_ProfileList", {}, 8, 8, inner, 21);
    // As a drop-down list, the box takes only listed profiles, never typed text.
    lb_ProfileList->Style = TComboBoxStyle::csDropDownList;
    lb_ProfileList->DropDownCount = 16;
    l_lb_NodeList = place_control<TLabel>(this, this, "l_lb_NodeList", "Skopiuj dane z węzła:"_cp, 8, 38, inner, 15);
    lb_NodeList = place_control<TListBox>(this, this, "lb_NodeList", {}, 8, 56, inner, 240);
    l_lb_NodeList->FocusControl = lb_NodeList;
    cb_Copy2NewNode = place_control<TCheckBox>(this, this, "cb_Copy2NewNode", "do nowego węzła"_cp, 8, 302, inner, 17);
    l_e_DistanceToCrossing = place_control<TLabel>(this, this, "l_e_DistanceToCrossing",
                                                   "Odległość od wybranego węzła do miejsca kolizji [m]: "_cp, 8, 324,
                                                   inner, 15);
    e_DistanceToCrossing = place_control<TEdit>(this, this, "e_DistanceToCrossing", {}, 8, 342, 120, 21);
    e_DistanceToCrossing->SetText("0");
    l_e_DistanceToCrossing->FocusControl = e_DistanceToCrossing;

    // A top of 420 - 37 = 383 puts the panel at the bottom before alBottom holds it there.
    p_Buttons =
        place_control<TPanel>(this, this, "p_Buttons", {}, 0, form_height - buttons_height, form_width, buttons_height);
    p_Buttons->BevelOuter = TBevelCut::bvNone;
    p_Buttons->SetAlign(TAlign::alBottom);
    // OK at 164 and cancel at 247, each 75 wide, leave 8 px to the right edge; Default and Cancel
    // tie Enter and Escape to them.
    sb_OK = place_control<TButton>(this, p_Buttons, "sb_OK", "&OK", form_width - 166, 6, 75, 25);
    sb_OK->Default = true;
    sb_Cancel = place_control<TButton>(this, p_Buttons, "sb_Cancel", "&Anuluj", form_width - 83, 6, 75, 25);
    sb_Cancel->Cancel = true;
}
