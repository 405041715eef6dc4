/*
 * Builds the catalogue window: an action list and its actions, a main menu and a grid popup, the
 * catalogue/estimate tabs, the six-column grid, the filter group and the hidden total and progress
 * bar. The six resource actions are each added to both the "Materiał" menu and the popup, so one
 * action's caption, state and handler serve both menus. Handlers are attached by connect_handlers,
 * not here.
 */
#include "forms/materials.h"

#include "forms/placed_control.h"
#include "platform/builder.h"
#include "platform/sysutils.h"

TtMaterials* tMaterials = nullptr;

namespace {

// Each action is owned by the form and registered in al_Materials, so al_Materials must exist
// before the first call.
TAction* action(TtMaterials* f, const char* name, std::string_view caption) {
    auto* a = new TAction(f);
    a->SetName(name);
    a->SetCaption(caption);
    a->SetActionList(f->al_Materials);
    return a;
}

// A key of 0 means the item gets no shortcut.
TMenuItem* item(TtMaterials* f, TMenuItem* parent, const char* name, std::string_view caption, TShortCut key = 0) {
    auto* m = new TMenuItem(f);
    m->SetName(name);
    m->SetCaption(caption);
    if (key != 0) m->SetShortCut(key);
    parent->Add(m);
    return m;
}

// A menu item that runs an action.
void item(TtMaterials* f, TMenuItem* parent, TAction* a) {
    auto* m = new TMenuItem(f);
    m->SetAction(a);
    parent->Add(m);
}

// Boxes go into gb_Show at left 8, so gb_Show must be created before the first call.
TCheckBox* check(TtMaterials* f, const char* name, std::string_view caption, int top, bool checked) {
    auto* c = placed<TCheckBox>(f, f->gb_Show, name, caption, 8, top, 130, 17);
    c->SetChecked(checked);
    return c;
}

}  // namespace

TtMaterials::TtMaterials(TComponent* owner) : TForm(owner) {
    set_class_name("TtMaterials");
    SetName("tMaterials");
    SetCaption("Materiały"_cp);
    Position = TPosition::poScreenCenter;
    SetBounds(0, 0, 720, 560);

    // Created before any action, as action() links each new action to it.
    al_Materials = new TActionList(this);
    al_Materials->SetName("al_Materials");
    a_MaterialAdd = action(this, "a_MaterialAdd", "Wstaw nowy");
    a_MaterialEdit = action(this, "a_MaterialEdit", "Edytuj");
    a_MaterialDelete = action(this, "a_MaterialDelete", "Usuń zaznaczone"_cp);
    a_PricesCopyCat2Calc = action(this, "a_PricesCopyCat2Calc", "Wczytaj ceny z Katalogu");
    a_PriceCopyCat2Calc = action(this, "a_PriceCopyCat2Calc", "Kopiuj cenę do Kosztorysu"_cp);
    a_PriceCopyCalc2Cat = action(this, "a_PriceCopyCalc2Cat", "Kopiuj cenę do Katalogu"_cp);
    a_CreateCatalogFromCalcBase =
        action(this, "a_CreateCatalogFromCalcBase", "Utwórz nowy katalog z bazy kosztorysu"_cp);

    MainMenu1 = new TMainMenu(this);
    MainMenu1->SetName("MainMenu1");
    // Assigning Menu puts the menu bar on this form.
    Menu = MainMenu1;
    TMenuItem* bar = MainMenu1->Items();
    // The catalogue commands; Ctrl+N, Ctrl+O and Ctrl+S run them here.
    mi_Catalog = item(this, bar, "mi_Catalog", "Katalog");
    mi_CatalogNew = item(this, mi_Catalog, "mi_CatalogNew", "Nowy katalog", ShortCut('N', ssCtrl));
    mi_CatalogLoad = item(this, mi_Catalog, "mi_CatalogLoad", "Otwórz katalog..."_cp, ShortCut('O', ssCtrl));
    mi_CatalogAdd = item(this, mi_Catalog, "mi_CatalogAdd", "Dołącz katalog..."_cp);
    mi_CatalogSave = item(this, mi_Catalog, "mi_CatalogSave", "Zapisz katalog", ShortCut('S', ssCtrl));
    mi_CatalogSaveAs = item(this, mi_Catalog, "mi_CatalogSaveAs", "Zapisz katalog jako...");
    mi_CatImport = item(this, mi_Catalog, "mi_CatImport", "Importuj");
    // Two import entries whose handlers select the kind of price list to import.
    mi_CatImportS = item(this, mi_CatImport, "mi_CatImportS", "S");
    mi_CatImportM = item(this, mi_CatImport, "mi_CatImportM", "M");
    mi_CatalogClose = item(this, mi_Catalog, "mi_CatalogClose", "Zamknij okno");
    mi_Material = item(this, bar, "mi_Material", "Materiał"_cp);
    mi_Calculation = item(this, bar, "mi_Calculation", "Kosztorys");
    pm_mats = new TPopupMenu(this);
    pm_mats->SetName("pm_mats");
    // Six actions added to each of the two menus gives twelve items; a_CreateCatalogFromCalcBase
    // goes only under "Kosztorys".
    for (TMenuItem* menu : {mi_Material, pm_mats->Items()})
        for (TAction* a : {a_MaterialAdd, a_MaterialEdit, a_MaterialDelete, a_PricesCopyCat2Calc, a_PriceCopyCat2Calc,
                           a_PriceCopyCalc2Cat})
            item(this, menu, a);
    item(this, mi_Calculation, a_CreateCatalogFromCalcBase);

    tc_CatCal = placed<TTabControl>(this, this, "tc_CatCal", {}, 4, 4, 704, 24);
    tc_CatCal->AddTab("Katalog");
    tc_CatCal->AddTab("Kosztorys");
    // Tab 0, the catalogue, shows first.
    tc_CatCal->SetTabIndex(0);

    sag_mats = placed<TStringAlignGrid>(this, this, "sag_mats", {}, 4, 28, 704, 300);
    // One fixed header row and one body row to start with; rows are replaced when the list is
    // refilled.
    sag_mats->SetColCount(6);
    sag_mats->SetRowCount(2);
    sag_mats->SetFixedCols(0);
    sag_mats->SetFixedRows(1);
    // Row and range selection let several rows be chosen at once, which "Usuń zaznaczone" acts on;
    // editing is switched off so cells change only through the dialogs.
    sag_mats->Options = (sag_mats->Options | goRowSelect | goRangeSelect | goColSizing) & ~goEditing;
    // The widths add up to 679, inside the grid's 704.
    const int widths[] = {43, 116, 296, 64, 80, 80};
    for (int col = 0; col < 6; ++col) sag_mats->SetColWidth(col, widths[col]);
    // "Ilość" shows on the estimate tab only.
    set_header(sag_mats, {"Typ", "Indeks", "Nazwa", "Jednostka", "Cena", "Ilość"_cp});
    sag_mats->PopupMenu = pm_mats;

    gb_Filters = placed<TGroupBox>(this, this, "gb_Filters", "Filtry", 4, 332, 704, 134);
    l_Search = placed<TLabel>(this, gb_Filters, "l_Search", "Szukaj: ", 8, 22, 70, 16);
    e_search = placed<TEdit>(this, gb_Filters, "e_search", {}, 80, 18, 190);
    l_Found = placed<TLabel>(this, gb_Filters, "l_Found", "Znaleziono: ", 80, 44, 190, 16);
    l_SortBy = placed<TLabel>(this, gb_Filters, "l_SortBy", "Sortuj wg: ", 8, 70, 70, 16);
    // A drop-down list accepts only its own items; index 0 sorts by "Typ".
    cb_SortBy = placed<TComboBox>(this, gb_Filters, "cb_SortBy", {}, 80, 66, 190);
    cb_SortBy->Style = TComboBoxStyle::csDropDownList;
    set_items(cb_SortBy->Items(), {"Typ", "Indeks", "Nazwa", "Jednostka"});
    cb_SortBy->SetItemIndex(0);
    rg_SearchIn = placed<TRadioGroup>(this, gb_Filters, "rg_SearchIn", "Szukaj w...", 8, 90, 262, 36);
    rg_SearchIn->Columns = 3;
    set_items(rg_SearchIn->Items(), {"Auto", "Indeks", "Nazwa"});
    rg_SearchIn->SetItemIndex(0);
    // Index 1, "wszędzie", is the default search scope.
    rg_SearchWide = placed<TRadioGroup>(this, gb_Filters, "rg_SearchWide", "Szukaj...", 280, 18, 150, 60);
    set_items(rg_SearchWide->Items(), {"na początku"_cp, "wszędzie"_cp});
    rg_SearchWide->SetItemIndex(1);
    gb_Show = placed<TGroupBox>(this, gb_Filters, "gb_Show", "Pokaż..."_cp, 440, 18, 150, 110);
    // The five boxes stack 17 px apart from top 18 to 86, ending at 103 inside the 110-high group;
    // the three resource kinds start shown, the two narrowing filters off.
    cb_ShowR = check(this, "cb_ShowR", "Robocizna", 18, true);
    cb_ShowM = check(this, "cb_ShowM", "Materiały"_cp, 35, true);
    cb_ShowS = check(this, "cb_ShowS", "Sprzęt"_cp, 52, true);
    cb_OnlyUsed = check(this, "cb_OnlyUsed", "Tylko użyte"_cp, 69, false);
    cb_ZeroPrice = check(this, "cb_ZeroPrice", "Z ceną 0,00"_cp, 86, false);

    // Both start hidden; per the header, the total shows on the estimate tab and the gauge only
    // while a catalogue is written or a price list imported.
    l_SumAll = placed<TLabel>(this, this, "l_SumAll", {}, 4, 470, 600, 16);
    l_SumAll->SetVisible(false);
    Gauge = placed<TProgressBar>(this, this, "Gauge", {}, 4, 492, 300, 16);
    Gauge->SetVisible(false);
    // No ModalResult is set, so closing with OK is left to b_OKClick.
    b_OK = placed<TButton>(this, this, "b_OK", "&OK", 618, 474, 90, 25);
}
