/*
 * Builds the terrain descriptions editor: the base annotation editor gets the names, caption,
 * hints and size in one settings block, the two tool buttons are taken from the buttons the base
 * creates, and a bottom panel adds a caption and the default hatching choice.
 */
#include "forms/nazwa_terenu.h"

#include "platform/builder.h"
#include "platform/cp1250.h"

TtTerrainDesc* tTerrainDesc = nullptr;

// The base class is constructed first, so add_button and delete_button already exist when the
// member initialisers copy them.
TtTerrainDesc::TtTerrainDesc(TComponent* owner)
    : TAnnotationEditor(owner, {.class_name = "TtTerrainDesc",
                                .name = "tTerrainDesc",
                                .caption = "Opisy terenu",
                                .tool_bar = "tb_Tools",
                                .add_name = "tb_TerrainDescAdd",
                                .add_hint = "Dodaj opis terenu",
                                .delete_name = "tb_TerrainDescDelete",
                                .delete_hint = "Usuń opis terenu"_cp,
                                .width = 665,
                                .height = 330}),
      tb_TerrainDescAdd(add_button),
      tb_TerrainDescDelete(delete_button) {
    p_Hatching = new TPanel(this);
    p_Hatching->SetName("p_Hatching");
    p_Hatching->BevelOuter = TBevelCut::bvNone;
    // The bounds give a 48-high strip at the bottom; alBottom then keeps it there across resizing.
    p_Hatching->SetBounds(0, Height() - 48, Width(), 48);
    p_Hatching->SetAlign(TAlign::alBottom);
    p_Hatching->SetParent(this);
    l_TerrainHatchingAs = new TLabel(this);
    l_TerrainHatchingAs->SetName("l_TerrainHatchingAs");
    l_TerrainHatchingAs->SetCaption(
        "Kreskowanie terenu poza powyżej zdefiniowanymi opisami oraz innymi wykluczeniami (np. studzienkami):"_cp);
    l_TerrainHatchingAs->SetBounds(8, 4, 0, 15);
    l_TerrainHatchingAs->SetParent(p_Hatching);
    cb_TerrainHatchingAs = new TComboBox(this);
    cb_TerrainHatchingAs->SetName("cb_TerrainHatchingAs");
    cb_TerrainHatchingAs->Style = TComboBoxStyle::csDropDownList;
    set_items(cb_TerrainHatchingAs->Items(), {"nie kreskuj", "grunt rodzimy"});
    // Index 0, "nie kreskuj", is selected until the profile's setting is shown.
    cb_TerrainHatchingAs->SetItemIndex(0);
    cb_TerrainHatchingAs->SetBounds(8, 22, 160, 21);
    cb_TerrainHatchingAs->SetParent(p_Hatching);
    // Links the caption to the combo box it describes.
    l_TerrainHatchingAs->FocusControl = cb_TerrainHatchingAs;
}
