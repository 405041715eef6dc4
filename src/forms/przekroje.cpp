#include "forms/przekroje.h"

#include "platform/builder.h"

Ttprzekroje* tprzekroje = nullptr;

Ttprzekroje::Ttprzekroje(TComponent* owner) : TForm(owner) {
    set_class_name("Ttprzekroje");
    SetName("tprzekroje");
    form_builder b(this, this);
    cb_wez_1 = b.add<TComboBox>("cb_wez_1", {}, 120);
    cb_wez_2 = b.add<TComboBox>("cb_wez_2", {}, 120);
}
