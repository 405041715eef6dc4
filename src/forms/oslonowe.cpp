#include "forms/oslonowe.h"

#include "platform/builder.h"

Ttoslonowe* toslonowe = nullptr;

Ttoslonowe::Ttoslonowe(TComponent* owner) : TForm(owner) {
    set_class_name("Ttoslonowe");
    SetName("toslonowe");
    form_builder b(this, this);
    cb_wez_1 = b.add<TComboBox>("cb_wez_1", {}, 120);
    cb_wez_2 = b.add<TComboBox>("cb_wez_2", {}, 120);
}
