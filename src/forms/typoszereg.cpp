/*
 * Builds the pipe-series window in code: six actions registered by add_list_action in al_System, a
 * toolbar of buttons tied to them, an explanatory label at the bottom and an owner-drawn list
 * filling the rest. The toolbar is aligned to the top, then the label to the bottom, and the list
 * takes the client area left between them.
 */
#include "forms/typoszereg.h"

#include "platform/builder.h"
#include "platform/cp1250.h"

TtPipeSystem* tPipeSystem = nullptr;

namespace {

constexpr int form_width = 780;
constexpr int form_height = 360;

}  // namespace

TtPipeSystem::TtPipeSystem(TComponent* owner) : TForm(owner) {
    set_class_name("TtPipeSystem");
    SetName("tPipeSystem");
    SetCaption("Typoszeregi rur");
    Position = TPosition::poOwnerFormCenter;
    SetBounds(0, 0, form_width, form_height);
    // The minimum width equals the starting 780 pixels, the width the toolbar buttons need side by
    // side.
    Constraints.MinWidth = form_width;
    Constraints.MinHeight = 200;

    al_System = new TActionList(this);
    al_System->SetName("al_System");
    a_Add = add_list_action(this, al_System, "a_Add", "Dodaj...");
    a_Edit = add_list_action(this, al_System, "a_Edit", "Edytuj...");
    a_Delete = add_list_action(this, al_System, "a_Delete", "Usuń..."_cp);
    a_SetAsDefault = add_list_action(this, al_System, "a_SetAsDefault", "Ustaw jako domyślny"_cp);
    a_SetAsDefaultForAllTheSameType =
        add_list_action(this, al_System, "a_SetAsDefaultForAllTheSameType", "Ustaw jako domyślny dla typu"_cp);
    a_SetAsDefaultForAll =
        add_list_action(this, al_System, "a_SetAsDefaultForAll", "Ustaw jako domyślny dla wszystkich"_cp);

    tb_System = new TToolBar(this);
    tb_System->SetName("tb_System");
    tb_System->SetBounds(0, 0, form_width, 28);
    tb_System->SetAlign(TAlign::alTop);
    tb_System->SetParent(this);
    // Each left edge is the sum of the widths before it (0, 90, 180, 260, 400, 580); the last
    // button ends at 580 + 200 = 780, the form's width.
    tb_Add = add_action_button(this, tb_System, "tb_Add", a_Add, 0, 90);
    tb_Edit = add_action_button(this, tb_System, "tb_Edit", a_Edit, 90, 90);
    tb_Delete = add_action_button(this, tb_System, "tb_Delete", a_Delete, 180, 80);
    tb_SetAsDefault = add_action_button(this, tb_System, "tb_SetAsDefault", a_SetAsDefault, 260, 140);
    tb_SetAsDefaultForAllTheSameType = add_action_button(this, tb_System, "tb_SetAsDefaultForAllTheSameType",
                                                         a_SetAsDefaultForAllTheSameType, 400, 180);
    tb_SetAsDefaultForAll = add_action_button(this, tb_System, "tb_SetAsDefaultForAll", a_SetAsDefaultForAll, 580, 200);

    // What adding a series does, said before it is done.
    l_AddSetsDefault = new TLabel(this);
    l_AddSetsDefault->SetName("l_AddSetsDefault");
    l_AddSetsDefault->SetCaption(
        "Dodany typoszereg staje się domyślnym typoszeregiem bieżącego profilu: rury jego węzłów biorą "_cp
        "materiał i wymiary z typoszeregu."_cp);
    l_AddSetsDefault->WordWrap = true;
    l_AddSetsDefault->AutoSize = false;
    // A 36-pixel strip at the bottom, inset 4 pixels on each side, wrapping the two-sentence
    // caption inside its fixed size.
    l_AddSetsDefault->SetBounds(4, form_height - 36, form_width - 8, 36);
    l_AddSetsDefault->SetAlign(TAlign::alBottom);
    l_AddSetsDefault->SetParent(this);

    lb_System = new TListBox(this);
    lb_System->SetName("lb_System");
    lb_System->Style = TListBoxStyle::lbOwnerDrawFixed;
    lb_System->ItemHeight = 18;
    // Its starting height, 360 - 28 - 36 = 296, is the room between the toolbar and the label.
    lb_System->SetBounds(0, 28, form_width, form_height - 28 - 36);
    lb_System->SetAlign(TAlign::alClient);
    lb_System->SetParent(this);
}
