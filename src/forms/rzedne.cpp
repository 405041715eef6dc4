/*
 * Builds the additional-ordinates editor by passing its window, tool bar and button names, hints
 * and width to the shared annotation-editor base; the class then keeps the base's add and delete
 * buttons under its own member names.
 */
#include "forms/rzedne.h"

#include "platform/cp1250.h"

TtOrdinates* tOrdinates = nullptr;

// The base is constructed before the members, so add_button and delete_button already exist when
// the two members are copied from them.
TtOrdinates::TtOrdinates(TComponent* owner)
    : TAnnotationEditor(owner, {.class_name = "TtOrdinates",
                                .name = "tOrdinates",
                                .caption = "Rzędne terenu"_cp,
                                .tool_bar = "tb_rzedne",
                                .add_name = "tb_OrdinateAdd",
                                .add_hint = "Dodaj rurę osłonową"_cp,
                                .delete_name = "tb_OrdinateDelete",
                                .delete_hint = "Usuń rurę osłonową"_cp,
                                .width = 560}),
      tb_OrdinateAdd(add_button),
      tb_OrdinateDelete(delete_button) {}
