// The cost-estimate window.
#pragma once

#include "platform/comctrls.h"
#include "platform/forms.h"

class TtKosztorys : public TForm {
public:
    explicit TtKosztorys(TComponent* owner);

    // The current estimate's tree: the k-th top-level item is element k,
    // its j-th child position j of that element.
    TTreeView* tv_koszt;

    // Closes every open cost estimate; there are none until the estimates
    // are built.
    void koszt_nowy() {}
};

extern TtKosztorys* tKosztorys;
