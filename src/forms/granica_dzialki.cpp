/*
 * Builds the plot-boundary editor on the shared annotation editor: it passes the names, caption,
 * tool bar, add and delete buttons, popup and width. It then keeps the base's buttons and popup
 * under its own field names.
 */
#include "forms/granica_dzialki.h"

#include "platform/cp1250.h"

TtBoundaryDesc* tBoundaryDesc = nullptr;

TtBoundaryDesc::TtBoundaryDesc(TComponent* owner)
    : TAnnotationEditor(owner, {.class_name = "TtBoundaryDesc",
                                .name = "tBoundaryDesc",
                                .caption = "Granice działek"_cp,
                                .tool_bar = "tb_Tools",
                                .add_name = "tb_BoundaryDescAdd",
                                .add_hint = "Dodaj opis granicy działki"_cp,
                                .delete_name = "tb_BoundaryDescDelete",
                                .delete_hint = "Usuń opis granicy działki"_cp,
                                .popup = "pm_opisy",
                                .width = 660}),
      tb_BoundaryDescAdd(add_button),
      tb_BoundaryDescDelete(delete_button),
      pm_opisy(pm_Table) {
    // A separator and then "Z automatu" are added after whatever the base put into the popup.
    add_menu_item(pm_opisy, {}, "-");
    mi_Automatic = add_menu_item(pm_opisy, "mi_Automatic", "Z automatu");
}
