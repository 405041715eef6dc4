/*
 * Builds the crossing editor on the shared annotation editor. The base receives the window's
 * names, caption, tool bar, button names, filter label, popup name and size, and it supplies the
 * insert and delete buttons and the table popup that three members take over. The constructor then
 * creates the crossing action list and hands the base's buttons to its actions. It widens the tool
 * bar for a link button, a medium filter and the bottom/axis choice, adds a status bar, and fills
 * the popup with the actions.
 */
#include "forms/kolizje.h"

#include "platform/builder.h"
#include "platform/cp1250.h"
#include "platform/sysutils.h"

Ttkolizje* tkolizje = nullptr;

namespace {

// Creates an action owned by the form, gives it a name, caption and hint, and registers it in
// al_Crossings. The list must already exist, so the constructor creates it before the first call.
// An empty hint is passed as {}.
TAction* add_action(Ttkolizje* f, std::string_view name, std::string_view caption, std::string_view hint) {
    auto* a = new TAction(f);
    a->SetName(std::string(name));
    a->SetCaption(caption);
    a->SetHint(hint);
    a->SetActionList(f->al_Crossings);
    return a;
}

}  // namespace

// The base is constructed first, so add_button, delete_button and pm_Table already exist when
// these three members take them.
Ttkolizje::Ttkolizje(TComponent* owner)
    : TAnnotationEditor(owner, {.class_name = "Ttkolizje",
                                .name = "tkolizje",
                                .caption = "Edytor kolizji",
                                .tool_bar = "tb_kolizje",
                                .add_name = "tb_CrossingInsert",
                                .add_hint = {},
                                .delete_name = "tb_CrossingDelete",
                                .delete_hint = {},
                                .move = true,
                                .filter_from = "Pokaż: od:"_cp,
                                .popup = "pm_kolizje",
                                .width = 844,
                                .height = 362}),
      tb_CrossingInsert(add_button),
      tb_CrossingDelete(delete_button),
      pm_kolizje(pm_Table) {
    Position = TPosition::poScreenCenter;
    // The minimum equals the size given to the base, so the window can grow but never shrink below
    // 844 x 362.
    Constraints.MinWidth = 844;
    Constraints.MinHeight = 362;

    al_Crossings = new TActionList(this);
    al_Crossings->SetName("al_Crossings");
    a_CrossingInsert = add_action(this, "a_CrossingInsert", "Wstaw", "Wstaw bieżącą kolizję"_cp);
    a_CrossingDelete = add_action(this, "a_CrossingDelete", "Usuń"_cp, "Usuń bieżącą kolizję"_cp);
    a_CrossingCopyValue = add_action(this, "a_CrossingCopyValue", "Kopiuj wartość"_cp, {});
    a_CrossingPasteValue = add_action(this, "a_CrossingPasteValue", "Wklej wartość"_cp, {});
    a_CrossingCopy = add_action(this, "a_CrossingCopy", "Kopiuj kolizję"_cp, "Kopiuj bieżącą kolizję do schowka"_cp);
    a_CrossingCut = add_action(this, "a_CrossingCut", "Wytnij kolizję"_cp, "Wytnij bieżącą kolizję"_cp);
    a_CrossingPaste = add_action(this, "a_CrossingPaste", "Wklej kolizję"_cp, "Wklej kolizję do bieżącego wiersza"_cp);
    a_LinkCreate = add_action(this, "a_LinkCreate", "Utwórz połączenie z innym profilem w  projekcie"_cp, {});
    a_LinkCreate->SetShortCut(ShortCut('L', ssCtrl));
    a_LinkDelete = add_action(this, "a_LinkDelete", "Usuń połączenie"_cp, {});
    a_CrossingInsert->SetImageName("list-add");
    a_CrossingDelete->SetImageName("list-remove");
    a_LinkCreate->SetImageName("insert-link");
    tb_CrossingInsert->SetAction(a_CrossingInsert);
    tb_CrossingDelete->SetAction(a_CrossingDelete);

    // The link command after the move buttons; the filters after it.
    tb_LinkCreate = add_tool_button("tb_LinkCreate", {}, {}, {});
    tb_LinkCreate->SetAction(a_LinkCreate);
    // The filter panel moves right by the link button's width so that the two do not overlap.
    p_Filter->SetLeft(p_Filter->Left() + tb_LinkCreate->Width());
    tool_bar->SetHeight(44);
    p_Filter->SetBounds(p_Filter->Left(), 8, 556, 28);
    cb_medium = add_filter<TComboBox>("cb_medium", "medium:", 100);
    cb_medium->DropDownCount = 16;
    rg_PipeOrdinateMode = new TRadioGroup(this);
    rg_PipeOrdinateMode->SetName("rg_PipeOrdinateMode");
    rg_PipeOrdinateMode->SetCaption("Rzędna/Zagłębienie"_cp);
    set_items(rg_PipeOrdinateMode->Items(), {"dna", "osi"});
    rg_PipeOrdinateMode->Columns = 2;
    rg_PipeOrdinateMode->SetItemIndex(0);
    // The group sits 4 px past the filter panel's right edge, so this must come after the panel's
    // final SetBounds; item 0 ("dna") starts selected.
    rg_PipeOrdinateMode->SetBounds(p_Filter->Left() + p_Filter->Width() + 4, 0, 150, 42);
    rg_PipeOrdinateMode->SetParent(tool_bar);

    sb_Status = new TStatusBar(this);
    sb_Status->SetName("sb_Status");
    sb_Status->AddPanel()->Width = 200;
    // A top of 362 - 19 = 343 puts the bar on the form's bottom edge before alBottom keeps it
    // there.
    sb_Status->SetBounds(0, 362 - 19, 844, 19);
    sb_Status->SetAlign(TAlign::alBottom);
    sb_Status->SetParent(this);

    // The popup: the actions, the table's copy, the automatic mark.
    auto command = [this](int index, TAction* a) {
        auto* mi = new TMenuItem(this);
        mi->SetAction(a);
        pm_kolizje->Items()->Insert(index, mi);
        return mi;
    };
    // The indices run 0 to 6 for the seven crossing actions, 7 for link create, 8 for link delete
    // and 9 for the separator line.
    int at = 0;
    for (TAction* a : {a_CrossingInsert, a_CrossingDelete, a_CrossingCopyValue, a_CrossingPasteValue, a_CrossingCopy,
                       a_CrossingCut, a_CrossingPaste})
        command(at++, a);
    mi_LinkCreate = command(at++, a_LinkCreate);
    command(at++, a_LinkDelete);
    auto* line = new TMenuItem(this);
    line->SetCaption("-");
    pm_kolizje->Items()->Insert(at, line);
    mi_Automatic = add_menu_item(pm_kolizje, "mi_Automatic", "Automat");
}
