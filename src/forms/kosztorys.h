// The cost-estimate window.
#pragma once

#include "platform/comctrls.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "widgets/comctrls95.h"

class TtKosztorys : public TForm {
public:
    explicit TtKosztorys(TComponent* owner);

    // The current estimate's tree: the k-th top-level item is element k,
    // its j-th child position j of that element.
    TTreeView* tv_koszt;
    // The open estimates, one tab each; a modified estimate's caption ends
    // in " *".
    TTab95Control* tab_koss;
    // "Kosztorys": the estimate menu.
    TMenuItem* mi_Calc;

    // Closes every open cost estimate; there are none until the estimates
    // are built.
    void koszt_nowy() {}
};

extern TtKosztorys* tKosztorys;
