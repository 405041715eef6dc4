#include "forms/nazwa_terenu.h"

#include "platform/builder.h"

TtTerrainDesc* tTerrainDesc = nullptr;

TtTerrainDesc::TtTerrainDesc(TComponent* owner) : TForm(owner) {
    set_class_name("TtTerrainDesc");
    SetName("tTerrainDesc");
    form_builder b(this, this);
    cb_wez_1 = b.add<TComboBox>("cb_wez_1", {}, 120);
    cb_wez_2 = b.add<TComboBox>("cb_wez_2", {}, 120);
}
