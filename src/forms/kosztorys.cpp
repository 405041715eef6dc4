/*
 * Builds the cost-estimate window entirely in code, in an order the steps depend on. The action
 * list and every action come first, then the tool bar whose buttons run those actions. Next come
 * the estimate tree with its totals panel and tab strip on the left, and the library list with its
 * search box on the right. The main menu and the two popup menus come last, and their items also
 * run the actions. Four local helpers create an action, a plain menu item, an action-bound menu
 * item and a tool button, each attaching its result to the list, parent or tool bar it is given.
 */
#include "forms/kosztorys.h"

#include "platform/sysutils.h"

TtKosztorys* tKosztorys = nullptr;

namespace {

// Creates an action registered in al_Calc; a key of 0 means no shortcut is set. al_Calc must exist
// before the first call.
TAction* action(TtKosztorys* f, const char* name, std::string_view caption, TShortCut key = 0) {
    auto* a = new TAction(f);
    a->SetName(name);
    a->SetCaption(caption);
    if (key != 0) a->SetShortCut(key);
    a->SetActionList(f->al_Calc);
    return a;
}

// Creates a named, captioned menu item and appends it to the parent, so items appear in call
// order.
TMenuItem* item(TtKosztorys* f, TMenuItem* parent, const char* name, std::string_view caption) {
    auto* m = new TMenuItem(f);
    m->SetName(name);
    m->SetCaption(caption);
    parent->Add(m);
    return m;
}

// A menu item that runs an action (named after it when a name is given).
TMenuItem* item(TtKosztorys* f, TMenuItem* parent, TAction* a, const char* name = nullptr) {
    auto* m = new TMenuItem(f);
    // Of the items built here, only the one for a_NegativeValueCalc is given a name; the others
    // stay unnamed.
    if (name) m->SetName(name);
    m->SetAction(a);
    parent->Add(m);
    return m;
}

// Creates a 22 px high button on ToolBar1 at the given left edge, 60 wide unless told otherwise;
// ToolBar1 must exist first. A null action leaves the caption to the caller, as for "Dane" and
// "RMS".
TToolButton* tool_button(TtKosztorys* f, const char* name, TAction* a, int left, int width = 60) {
    auto* b = new TToolButton(f);
    b->SetName(name);
    b->SetBounds(left, 0, width, 22);
    b->SetParent(f->ToolBar1);
    if (a) b->SetAction(a);
    return b;
}

}  // namespace

TtKosztorys::TtKosztorys(TComponent* owner) : TForm(owner) {
    set_class_name("TtKosztorys");
    SetName("tKosztorys");
    // The two columns laid out below are sized for this 900 px width.
    SetBounds(0, 0, 900, 560);

    // The action list first: the estimate file commands lead it, so that
    // Ctrl+O, Ctrl+S and Ctrl+N run them in this window.
    al_Calc = new TActionList(this);
    al_Calc->SetName("al_Calc");
    a_CalcOpen = action(this, "a_CalcOpen", "Otwórz"_cp, ShortCut('O', ssCtrl));
    a_CalcSave = action(this, "a_CalcSave", "Zapisz", ShortCut('S', ssCtrl));
    a_CalcSaveAs = action(this, "a_CalcSaveAs", "Zapisz jako");
    a_CalcSaveAll = action(this, "a_CalcSaveAll", "Zapisz wsz.");
    a_CalcNew = action(this, "a_CalcNew", "Nowy", ShortCut('N', ssCtrl));
    a_CalcClose = action(this, "a_CalcClose", "Zamknij", ShortCut('W', ssCtrl));
    a_CalcMake = action(this, "a_CalcMake", "Utwórz"_cp, ShortCut('D', ssCtrl));
    a_CalcMake->SetHint("Utwórz kosztorys na podstawie pliku z profilem"_cp);
    a_CalcMakeDifferential = action(this, "a_CalcMakeDifferential", "Utwórz różnicowy"_cp);
    a_CalcPreview = action(this, "a_CalcPreview", "Podgląd"_cp);
    a_CalcPrintAll = action(this, "a_CalcPrintAll", "Drukuj");
    a_NegativeValueCalc = action(this, "a_NegativeValueCalc", "Kosztorys ujemny");
    a_CalcZero = action(this, "a_CalcZero", "Zeruj");
    a_CalcRecalc = action(this, "a_CalcRecalc", "Przelicz");
    a_SearchCalc = action(this, "a_SearchCalc", "Szukaj", ShortCut('F', ssCtrl));
    a_CalcProp = action(this, "a_CalcProp", "Parametry");
    a_CalcOptions = action(this, "a_CalcOptions", "Opcje");
    // Ins and Del are bare keys with no modifier.
    a_ItemAdd = action(this, "a_ItemAdd", "Dodaj", VK_INSERT);
    a_ItemDuplicate = action(this, "a_ItemDuplicate", "Powiel");
    a_ItemEdit = action(this, "a_ItemEdit", "Edytuj");
    a_ElemAdd = action(this, "a_ElemAdd", "Dodaj");
    a_ElemDelete = action(this, "a_ElemDelete", "Usuń"_cp);
    a_ItemDelete = action(this, "a_ItemDelete", "Usuń "_cp, VK_DELETE);
    a_ItemCopy = action(this, "a_ItemCopy", "Kopiuj", ShortCut('C', ssCtrl));
    a_ItemPaste = action(this, "a_ItemPaste", "Wklej", ShortCut('V', ssCtrl));
    a_ItemCut = action(this, "a_ItemCut", "Wytnij", ShortCut('X', ssCtrl));
    a_CalcUndo = action(this, "a_CalcUndo", "Cofnij", ShortCut('Z', ssCtrl));
    a_CalcRedo = action(this, "a_CalcRedo", "Ponów"_cp, ShortCut('Y', ssCtrl));
    // Both start disabled; enable_undo_commands turns them on when the current estimate has a step
    // to take back or to do again.
    a_CalcUndo->SetEnabled(false);
    a_CalcRedo->SetEnabled(false);
    a_CatalogSave = action(this, "a_CatalogSave", "Zapisz katalog", ShortCut('S', ssCtrl));
    a_CatalogLoad = action(this, "a_CatalogLoad", "Otwórz katalog..."_cp, ShortCut('O', ssCtrl));
    a_CatalogSaveAs = action(this, "a_CatalogSaveAs", "Zapisz katalog jako...");
    a_CatalogNew = action(this, "a_CatalogNew", "Nowy katalog", ShortCut('N', ssCtrl));
    a_CatalogClose = action(this, "a_CatalogClose", "Zamknij okno katalogu");
    a_CatalogAdd = action(this, "a_CatalogAdd", "Dołącz katalog..."_cp);

    ToolBar1 = new TToolBar(this);
    ToolBar1->SetName("ToolBar1");
    // No button is given an image here, so the captions are what the buttons show.
    ToolBar1->ShowCaptions = true;
    ToolBar1->SetBounds(0, 0, 900, 26);
    ToolBar1->SetAlign(TAlign::alTop);
    ToolBar1->SetParent(this);
    // The buttons sit every 60 px from 0, but the preview button is 80 wide, so printing starts at
    // 300 + 80 = 380 and RMS at 440.
    tb_CalcNew = tool_button(this, "tb_CalcNew", a_CalcNew, 0);
    tb_CalcOpen = tool_button(this, "tb_CalcOpen", a_CalcOpen, 60);
    tb_CalcSave = tool_button(this, "tb_CalcSave", a_CalcSave, 120);
    tb_CalculationData = tool_button(this, "tb_CalculationData", nullptr, 180);
    tb_CalculationData->SetCaption("Dane");
    tb_CalcRecalc = tool_button(this, "tb_CalcRecalc", a_CalcRecalc, 240);
    tb_CalcPreview = tool_button(this, "tb_CalcPreview", a_CalcPreview, 300, 80);
    tb_CalcPreview->Style = TToolButtonStyle::tbsDropDown;
    tb_CalcPrintAll = tool_button(this, "tb_CalcPrintAll", a_CalcPrintAll, 380);
    tb_RMS = tool_button(this, "tb_RMS", nullptr, 440);
    tb_RMS->SetCaption("RMS");

    // The tree with its labels and the tab strip under it, on the left.
    tv_koszt = new TTreeView(this);
    tv_koszt->SetName("tv_koszt");
    tv_koszt->ReadOnly = true;
    tv_koszt->DragMode = TDragMode::dmAutomatic;
    // The left column spans x 3 to 453: the tree runs from y 30 (below the 26 px tool bar) to 430,
    // the totals panel from 432 to 496, and the tab row starts at 500.
    tv_koszt->SetBounds(3, 30, 450, 400);
    tv_koszt->SetParent(this);
    Bevel1 = new TPanel(this);
    Bevel1->SetName("Bevel1");
    Bevel1->SetCaption("");
    Bevel1->SetBounds(3, 432, 450, 64);
    Bevel1->SetParent(this);
    Bevel2 = new TPanel(this);
    Bevel2->SetName("Bevel2");
    Bevel2->SetCaption("");
    // A 2 px line at y 40 inside the panel, between the current total (y 20 to 36) and the
    // all-estimates total (from 44).
    Bevel2->SetBounds(2, 40, 445, 2);
    Bevel2->SetParent(Bevel1);
    l_Descr = new TLabel(this);
    l_Descr->SetName("l_Descr");
    l_Descr->SetCaption("Obmiar:");
    l_Descr->SetBounds(4, 2, 440, 16);
    l_Descr->SetParent(Bevel1);
    l_Sum = new TLabel(this);
    l_Sum->SetName("l_Sum");
    l_Sum->SetCaption("Razem:");
    l_Sum->SetBounds(4, 20, 440, 16);
    l_Sum->SetParent(Bevel1);
    l_SumAll = new TLabel(this);
    l_SumAll->SetName("l_SumAll");
    l_SumAll->SetCaption("Razem:");
    l_SumAll->SetBounds(4, 44, 440, 16);
    l_SumAll->SetParent(Bevel1);
    sb_FirstTab = new TSpeedButton(this);
    sb_FirstTab->SetName("sb_FirstTab");
    sb_FirstTab->SetCaption("|<");
    sb_FirstTab->SetBounds(3, 500, 20, 22);
    sb_FirstTab->SetParent(this);
    // The tab strip fills x 23 to 433, between the first-tab button (3 to 23) and the last-tab
    // button (433 to 453).
    tab_koss = new TTab95Control(this);
    tab_koss->SetName("tab_koss");
    tab_koss->SetBounds(23, 500, 410, 24);
    tab_koss->SetParent(this);
    sb_LastTab = new TSpeedButton(this);
    sb_LastTab->SetName("sb_LastTab");
    sb_LastTab->SetCaption(">|");
    sb_LastTab->SetBounds(433, 500, 20, 22);
    sb_LastTab->SetParent(this);

    // The position library on the right.
    lb_knrs = new TListBox(this);
    lb_knrs->SetName("lb_knrs");
    // The list is owner-drawn with fixed 15 px rows, so it paints no item text itself; sorting
    // keeps the items ordered by their text.
    lb_knrs->Style = TListBoxStyle::lbOwnerDrawFixed;
    lb_knrs->ItemHeight = 15;
    lb_knrs->SetSorted(true);
    lb_knrs->ShowHint = true;
    lb_knrs->DragMode = TDragMode::dmAutomatic;
    // The right column starts 5 px after the left one and spans x 458 to 885. The list runs down
    // to 496, and the search box sits at 500, level with the tabs.
    lb_knrs->SetBounds(458, 30, 427, 466);
    lb_knrs->SetParent(this);
    e_search = new TEdit(this);
    e_search->SetName("e_search");
    e_search->SetBounds(458, 500, 427, 21);
    e_search->SetParent(this);

    auto* menu = new TMainMenu(this);
    menu->SetName("MainMenu1");
    // MainMenu1 and Menu hold the same menu; assigning Menu makes it the form's menu bar.
    MainMenu1 = menu;
    Menu = menu;
    mi_Calc = new TMenuItem(this);
    mi_Calc->SetName("mi_Calc");
    mi_Calc->SetCaption("Kosztorys");
    menu->Items()->Add(mi_Calc);
    item(this, mi_Calc, a_CalcNew);
    item(this, mi_Calc, a_CalcOpen);
    item(this, mi_Calc, a_CalcSave);
    item(this, mi_Calc, a_CalcSaveAs);
    item(this, mi_Calc, a_CalcSaveAll);
    item(this, mi_Calc, a_CalcClose);
    item(this, mi_Calc, a_CalcUndo);
    item(this, mi_Calc, a_CalcRedo);
    item(this, mi_Calc, a_CalcMake);
    item(this, mi_Calc, a_CalcMakeDifferential);
    item(this, mi_Calc, a_NegativeValueCalc, "mi_NegativeValueCalc");
    item(this, mi_Calc, a_CalcZero);
    item(this, mi_Calc, a_CalcRecalc);
    item(this, mi_Calc, a_CalcPreview);
    item(this, mi_Calc, a_CalcPrintAll);
    item(this, mi_Calc, a_SearchCalc);
    item(this, mi_Calc, a_CalcProp);
    item(this, mi_Calc, a_CalcOptions);
    // With menu->Items() as the parent, Element and Pozycja become top-level entries after
    // Kosztorys.
    mi_CalcElement = item(this, menu->Items(), "mi_CalcElement", "Element");
    item(this, mi_CalcElement, a_ElemAdd);
    mi_ElemDelete = item(this, mi_CalcElement, "mi_ElemDelete", "Usuń"_cp);
    mi_CalcElEdit = item(this, mi_CalcElement, "mi_CalcElEdit", "Edytuj");
    mi_CalcItem = item(this, menu->Items(), "mi_CalcItem", "Pozycja");
    mi_CalcItInsertFromCat = item(this, mi_CalcItem, "mi_CalcItInsertFromCat", "Wstaw z katalogu");
    item(this, mi_CalcItem, a_ItemAdd);
    item(this, mi_CalcItem, a_ItemDuplicate);
    item(this, mi_CalcItem, a_ItemEdit);
    item(this, mi_CalcItem, a_ItemDelete);
    item(this, mi_CalcItem, a_ItemCopy);
    item(this, mi_CalcItem, a_ItemCut);
    item(this, mi_CalcItem, a_ItemPaste);

    pm_tvCalcPopup = new TPopupMenu(this);
    pm_tvCalcPopup->SetName("pm_tvCalcPopup");
    mi_tvElemAdd = item(this, pm_tvCalcPopup->Items(), "mi_tvElemAdd", "Dodaj element");
    item(this, pm_tvCalcPopup->Items(), a_ItemAdd);
    item(this, pm_tvCalcPopup->Items(), a_ItemEdit);
    mi_tvItemDelete = item(this, pm_tvCalcPopup->Items(), "mi_tvItemDelete", "Usuń "_cp);
    item(this, pm_tvCalcPopup->Items(), a_ItemCopy);
    item(this, pm_tvCalcPopup->Items(), a_ItemCut);
    mi_tvItemPaste = item(this, pm_tvCalcPopup->Items(), "mi_tvItemPaste", "Wklej");
    mi_ItemsCollapseAll = item(this, pm_tvCalcPopup->Items(), "mi_ItemsCollapseAll", "Zwiń wszystkie"_cp);
    mi_ItemsExpandAll = item(this, pm_tvCalcPopup->Items(), "mi_ItemsExpandAll", "Rozwiń wszystkie"_cp);
    // The tree's popup opens on a right click over the tree.
    tv_koszt->PopupMenu = pm_tvCalcPopup;

    pm_Calc = new TPopupMenu(this);
    pm_Calc->SetName("pm_Calc");
    mi_CalcItemInsert = item(this, pm_Calc->Items(), "mi_CalcItemInsert", "Wstaw");
    mi_ShowAliases = item(this, pm_Calc->Items(), "mi_ShowAliases", "Pokaż powiązane pozycje"_cp);
    // The library list gets its own popup, holding the insert command and the alias switch.
    lb_knrs->PopupMenu = pm_Calc;
}
