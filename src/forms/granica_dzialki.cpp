#include "forms/granica_dzialki.h"

#include "platform/builder.h"

TtBoundaryDesc* tBoundaryDesc = nullptr;

TtBoundaryDesc::TtBoundaryDesc(TComponent* owner) : TForm(owner) {
    set_class_name("TtBoundaryDesc");
    SetName("tBoundaryDesc");
    form_builder b(this, this);
    cb_wez_1 = b.add<TComboBox>("cb_wez_1", {}, 120);
    cb_wez_2 = b.add<TComboBox>("cb_wez_2", {}, 120);
}
