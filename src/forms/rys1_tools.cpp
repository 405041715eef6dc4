// The table's column and block commands in its popup menu, and the tools
// menu's launchers.
#include <algorithm>

#include "forms/rys1.h"
#include "forms/rys1_build.h"
#include "platform/builder.h"
#include "platform/cp1250.h"

using namespace rys1_build;

void TForm1::build_table_menu_items() {
    TMenuItem* items = pm_dane->Items();
    add_separator(this, items);
    mi_col2panel = add_item(this, items, "mi_col2panel", "Przenieś kolumnę \"%s\" do \"Panela\""_cp);
    mi_col2data = add_item(this, items, "mi_col2data", "Przenieś kolumnę \"%s\" do tabeli \"Dane\""_cp);
    mi_ColExchange = add_item(this, items, "mi_ColExchange", "Wymiana danych");
    mi_ChangeValue = add_item(this, items, "mi_ChangeValue", "Zmień wartość"_cp);
    mi_InterpolationBetweenNodes =
        add_item(this, items, "mi_InterpolationBetweenNodes", "Interpoluj pomiędzy węzłami"_cp);
    mi_SlopeInterpolation = add_item(this, items, "mi_SlopeInterpolation", "Spadek");
    add_separator(this, items);
    mi_ObjectEdit = add_command(this, items, a_ObjectEdit);
    mi_ObjectEdit->SetName("mi_ObjectEdit");
    add_command(this, items, a_ProfileSplit);
    sag_Panel->PopupMenu = pm_dane;
    // The terrain-interpolation mark: the key works, its item stays hidden.
    a_NodeInterpolation = add_action(this, "a_NodeInterpolation", "Interpoluj rzędną terenu"_cp, ShortCut('I', ssCtrl));
    add_command(this, mi_Node, a_NodeInterpolation)->SetVisible(false);

    // The rows of the table under the profile: the preview tool bar's
    // button drops down their menu (filled as it opens), after the others.
    pm_TableContent = new TPopupMenu(this);
    pm_TableContent->SetName("pm_TableContent");
    int right = 0;
    for (TControl* c : tb_podglad1->children()) right = std::max(right, c->Left() + c->Width());
    tb_TableContent = add_tool_button(this, tb_podglad1, "tb_TableContent", "Zawartość tabeli"_cp);
    tb_TableContent->Style = TToolButtonStyle::tbsDropDown;
    tb_TableContent->DropdownMenu = pm_TableContent;
    tb_TableContent->SetLeft(right + 4);
}

void TForm1::build_tool_commands() {
    // The annotation editors, the project's windows and the window style.
    a_Crossing = add_action(this, "a_Crossing", "Edytor kolizji", ShortCut('K', ssCtrl));
    a_ProtectingTubes = add_action(this, "a_ProtectingTubes", "Edytor rur osłonowych"_cp, ShortCut('R', ssCtrl));
    a_CrossSections = add_action(this, "a_CrossSections", "Edytor przekrojów"_cp, ShortCut('T', ssCtrl));
    a_BoundaryDescription = add_action(this, "a_BoundaryDescription", "Granice działek"_cp);
    a_Ordinates = add_action(this, "a_Ordinates", "Dodatkowe rzędne"_cp);
    a_Sumps = add_action(this, "a_Sumps", "Studzienki");
    a_PipeSystem = add_action(this, "a_PipeSystem", "Typoszereg rur");
    // Its key is given with the other keys the window definition lacks.
    a_Calculation = add_action(this, "a_Calculation", "Kosztorys");
    add_separator(this, mi_Tools);
    for (TAction* a :
         {a_Crossing, a_ProtectingTubes, a_CrossSections, a_TerrainDescription, a_BoundaryDescription, a_Ordinates})
        add_command(this, mi_Tools, a);
    add_separator(this, mi_Tools);
    for (TAction* a : {a_Sumps, a_PipeSystem, a_Calculation}) add_command(this, mi_Tools, a);
    add_separator(this, mi_Tools);

    // The node chooser, under the node commands.
    a_NodePasteFrom = add_action(this, "a_NodePasteFrom", "Wklej z...");
    a_NodePasteFrom->SetHint("Wklej dane z wybranego węzła"_cp);
    add_command(this, mi_Node, a_NodePasteFrom);

    // "Pomo&c" opens as a menu: the help itself and the version page.
    a_Upgrades = add_action(this, "a_Upgrades", "Sprawdź aktualizacje"_cp);
    mi_Help->SetAction(nullptr);
    mi_Help->SetCaption(a_Help->Caption());
    add_command(this, mi_Help, a_Help);
    add_command(this, mi_Help, a_Upgrades);

    // The profile tabs move by dragging unless the lock is down; the tab
    // under the pointer names its profile's ends in the strip's hint.
    tab_profile->AllowTabShifting = true;
    tab_profile->ShowHint = true;
    sb_LockTabShifting->SetHint("Wciśnij by zablokować możliwość przenoszenia zakładek profili"_cp);
}
