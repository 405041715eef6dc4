/*
 * Builds the cross-section editor on the shared annotation editor base with its own names,
 * caption, toolbar, add and delete hints and width. It keeps the base's two buttons under this
 * editor's names.
 */
#include "forms/przekroje.h"

#include "platform/cp1250.h"

Ttprzekroje* tprzekroje = nullptr;

// No .move is given, so that field keeps its default.
Ttprzekroje::Ttprzekroje(TComponent* owner)
    : TAnnotationEditor(owner, {.class_name = "Ttprzekroje",
                                .name = "tprzekroje",
                                .caption = "Edytor przekrojów"_cp,
                                .tool_bar = "tb_Tools",
                                .add_name = "tb_CrossSectionAdd",
                                .add_hint = "Dodaj kolizję"_cp,
                                .delete_name = "tb_CrossSectionDelete",
                                .delete_hint = "Usuń kolizję"_cp,
                                .width = 630}),
      tb_CrossSectionAdd(add_button),
      tb_CrossSectionDelete(delete_button) {}
