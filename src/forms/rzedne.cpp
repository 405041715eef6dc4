#include "forms/rzedne.h"

#include "platform/builder.h"

TtOrdinates* tOrdinates = nullptr;

TtOrdinates::TtOrdinates(TComponent* owner) : TForm(owner) {
    set_class_name("TtOrdinates");
    SetName("tOrdinates");
    form_builder b(this, this);
    cb_wez_1 = b.add<TComboBox>("cb_wez_1", {}, 120);
    cb_wez_2 = b.add<TComboBox>("cb_wez_2", {}, 120);
}
