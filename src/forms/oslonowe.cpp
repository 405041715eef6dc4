/*
 * Builds the casing-pipes editor on the shared annotation editor base by passing it the window's
 * names, caption, toolbar, add and delete button names and hints, move option and width, then
 * keeps the base's two buttons under this editor's own names.
 */
#include "forms/oslonowe.h"

#include "platform/cp1250.h"

Ttoslonowe* toslonowe = nullptr;

// The member initializers run after the base constructor, so the two button fields point at
// whatever add_button and delete_button the base set up.
Ttoslonowe::Ttoslonowe(TComponent* owner)
    : TAnnotationEditor(owner, {.class_name = "Ttoslonowe",
                                .name = "toslonowe",
                                .caption = "Edytor rur osłonowych"_cp,
                                .tool_bar = "tb_kolizje",
                                .add_name = "tb_ProtectingTubesAdd",
                                .add_hint = "Dodaj rurę osłonową"_cp,
                                .delete_name = "tb_ProtectingTubesDelete",
                                .delete_hint = "Usuń rurę osłonową"_cp,
                                .move = true,
                                .width = 665}),
      tb_ProtectingTubesAdd(add_button),
      tb_ProtectingTubesDelete(delete_button) {}
