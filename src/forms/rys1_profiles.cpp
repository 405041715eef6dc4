// The main window's profile tab strip with its popup menu, the "Profil"
// menu, the profile and object commands and the pick list of the node table.
#include "forms/rys1.h"
#include "forms/rys1_build.h"
#include "platform/sysutils.h"

namespace {

using rys1_build::add_action;
using rys1_build::add_command;
using rys1_build::add_item;
using rys1_build::add_separator;

}  // namespace

// Creates every action first, then the menus, tab strip and button that use them. The same action
// objects go into both the popup and the main menu, so enabling, disabling or renaming one changes
// every item and button linked to it.
void TForm1::build_profile_commands() {
    a_ProfileNew = add_action(this, "a_ProfileNew", "Wstaw profil");
    a_ProfileRename = add_action(this, "a_ProfileRename", "Zmień nazwę"_cp);
    a_ProfileDelete = add_action(this, "a_ProfileDelete", "Usuń profil"_cp);
    a_ProfileDuplicate = add_action(this, "a_ProfileDuplicate", "Powiel profil");
    a_ProfileChangeOrder = add_action(this, "a_ProfileChangeOrder", "Odwróć kolejność danych"_cp);
    a_ProfileMarkAsMain = add_action(this, "a_ProfileMarkAsMain", "Oznacz jako główny"_cp);
    a_ProfileJoin = add_action(this, "a_ProfileJoin", "Dołącz do profilu..."_cp);
    a_ProfileSplit = add_action(this, "a_ProfileSplit", "Rozdziel w bieżącym węźle na dwa profile "_cp);
    a_SearchNodeProfil = add_action(this, "a_SearchNodeProfil", "Szukaj ");
    // Ctrl+F opens the search.
    a_SearchNodeProfil->SetShortCut(ShortCut('F', ssCtrl));
    a_ObjectEdit = add_action(this, "a_ObjectEdit", "Edytuj obiekt");
    a_ObjectEdit->SetShortCut(ShortCut(VK_F3, 0));
    // Starts disabled. sb_ObjectParameters below is linked to this action, so the button follows
    // its enabled state.
    a_ObjectEdit->SetEnabled(false);
    a_SumpSheet = add_action(this, "a_SumpSheet", "Przekrój studni"_cp);
    a_Objects = add_action(this, "a_Objects", "Obiekty");
    a_TerrainDescription = add_action(this, "a_TerrainDescription", "Opis terenu");

    // The tab strip's popup menu.
    pm_tabs = new TPopupMenu(this);
    pm_tabs->SetName("pm_tabs");
    // Items() is the popup's root; "Uwzględnij" and the command entries hang directly under it.
    TMenuItem* popup = pm_tabs->Items();
    mi_Draw = add_item(this, popup, "mi_Draw", "Uwzględnij"_cp);
    // These entries are children of mi_Draw, which turns "Uwzględnij" into a submenu.
    mi_that1 = add_item(this, mi_Draw, "mi_that1", "Bieżący profil (włącz/wyłącz)"_cp);
    add_separator(this, mi_Draw);
    mi_only1 = add_item(this, mi_Draw, "mi_only1", "Tylko bieżący profil"_cp);
    mi_OnlyTheSameType = add_item(this, mi_Draw, "mi_OnlyTheSameType", "Tylko profile typu: ");
    mi_AllWithout1 = add_item(this, mi_Draw, "mi_AllWithout1", "Wszystkie profile oprócz bieżącego"_cp);
    // mi_All becomes the last entry of the submenu, after the three "only" and "all but" choices.
    mi_Draw->Add(mi_All);
    add_separator(this, popup);
    // The popup gets the same four profile commands in the same order as the main menu below, but
    // without join and split.
    for (TAction* a : {a_ProfileNew, a_ProfileDuplicate, a_ProfileDelete, a_ProfileRename}) add_command(this, popup, a);
    add_separator(this, popup);
    add_command(this, popup, a_ProfileMarkAsMain);
    add_command(this, popup, a_ProfileChangeOrder);

    // The main menu "Profil".
    mi_Profile = new TMenuItem(this);
    mi_Profile->SetName("mi_Profile");
    mi_Profile->SetCaption("Profil");
    // Insert at index 0, not Add, so "Profil" stands first in the menu bar, ahead of the menus
    // appended later with Add.
    MainMenu1->Items()->Insert(0, mi_Profile);
    for (TAction* a : {a_ProfileNew, a_ProfileDuplicate, a_ProfileDelete, a_ProfileRename})
        add_command(this, mi_Profile, a);
    add_separator(this, mi_Profile);
    for (TAction* a : {a_ProfileMarkAsMain, a_ProfileChangeOrder, a_ProfileJoin, a_ProfileSplit})
        add_command(this, mi_Profile, a);
    add_separator(this, mi_Profile);
    add_command(this, mi_Profile, a_SearchNodeProfil);
    add_separator(this, mi_Profile);
    mi_ImportFromDxfFile = add_item(this, mi_Profile, "mi_ImportFromDxfFile", "Import współrzędnych z pliku DXF..."_cp);
    mi_ImportCrossingsFromDxfFile =
        add_item(this, mi_Profile, "mi_ImportCrossingsFromDxfFile", "Import kolizji z pliku DXF...");
    mi_ImportBoundariesFromDxfFile =
        add_item(this, mi_Profile, "mi_ImportBoundariesFromDxfFile", "Import granic działek z pliku DXF..."_cp);
    mi_SearchAndAddCrossings =
        add_item(this, mi_Profile, "mi_SearchAndAddCrossings", "Wyszukaj i dodaj kolizje \"powiązane\""_cp);
    mi_RemoveAutoCrossings =
        add_item(this, mi_Profile, "mi_RemoveAutoCrossings", "Usuń automatycznie dodane kolizje..."_cp);
    // Giving mi_RemoveAutoCrossings children makes it a submenu with two scopes: the current
    // profile or the whole project.
    mi_RemoveAutoCrossingsFromCurrentProfile =
        add_item(this, mi_RemoveAutoCrossings, "mi_RemoveAutoCrossingsFromCurrentProfile", "z bieżącego profilu"_cp);
    mi_RemoveAutoCrossingsFromProject =
        add_item(this, mi_RemoveAutoCrossings, "mi_RemoveAutoCrossingsFromProject", "z całego projektu"_cp);
    mi_RemoveAutoBoundaries =
        add_item(this, mi_Profile, "mi_RemoveAutoBoundaries", "Usuń automatycznie dodane granice działek..."_cp);
    // Built the same way as the crossings entry above, with the same two scopes.
    mi_RemoveAutoBoundariesFromCurrentProfile =
        add_item(this, mi_RemoveAutoBoundaries, "mi_RemoveAutoBoundariesFromCurrentProfile", "z bieżącego profilu"_cp);
    mi_RemoveAutoBoundariesFromProject =
        add_item(this, mi_RemoveAutoBoundaries, "mi_RemoveAutoBoundariesFromProject", "z całego projektu"_cp);

    // Under the node table.
    tab_profile = new TTab95Control(this);
    tab_profile->SetName("tab_profile");
    tab_profile->SetHeight(24);
    tab_profile->SetAlign(TAlign::alBottom);
    tab_profile->SetTabPosition(tpBottomRight);
    // Dragging a tab moves its profile (allowed while the lock is up).
    tab_profile->AllowTabShifting = true;
    tab_profile->HotTrack = false;
    tab_profile->SetColor(clWhite);
    tab_profile->TabInactiveColor = clBtnFace;
    // The active tab uses Tahoma and the inactive tabs use MS Sans Serif, both at size 8.
    TFont active;
    active.Name = "Tahoma";
    active.SetSize(8);
    tab_profile->SetFont(active);
    TFont inactive;
    inactive.Name = "MS Sans Serif";
    inactive.SetSize(8);
    tab_profile->SetTabInactiveFont(inactive);
    tab_profile->ShowHint = false;
    // The strip starts with one tab, "profil1". Its image index is stored as the string "-1",
    // meaning no picture, and set_tab_index(0) selects that tab.
    tab_profile->Tabs.Add("profil1");
    tab_profile->ImageIndexes.SetString(0, "-1");
    tab_profile->set_tab_index(0);
    tab_profile->SetParent(ts_Data);
    tab_profile->PopupMenu = pm_tabs;

    // Hidden at start. With TakesFocusOnPress off, a press on the list does not take focus, so
    // focus can stay in the node table.
    lb_listy = new TListBox(this);
    lb_listy->SetName("lb_listy");
    lb_listy->TakesFocusOnPress = false;
    lb_listy->SetColor(clInfoBk);
    lb_listy->SetBounds(0, 0, 160, 120);
    lb_listy->SetVisible(false);
    lb_listy->SetParent(ts_Data);

    // The object button stands inside the node table, at the right end of
    // the current object cell, while that cell shows an object.
    sb_ObjectParameters = new TSpeedButton(this);
    sb_ObjectParameters->SetName("sb_ObjectParameters");
    sb_ObjectParameters->SetAction(a_ObjectEdit);
    // A small square: its picture alone, its command's name in its hint.
    sb_ObjectParameters->SetCaption("");
    sb_ObjectParameters->SetHint("Edytuj obiekt");
    sb_ObjectParameters->SetBounds(0, 0, 18, 18);
    sb_ObjectParameters->SetVisible(false);
    // Parented to sg1, so its position is in the table's coordinates; it starts hidden and 18×18.
    sb_ObjectParameters->SetParent(sg1);
}
