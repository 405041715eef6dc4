// The catalogue window "Materiały": the RMS price catalogue (first tab) or
// the resources the open estimates use, summed (second tab), searched,
// filtered and sorted in one grid; catalogue entries are added, changed and
// deleted, catalogues loaded, added, saved and imported, and prices copied
// between the catalogue and the estimates. Its handlers are in
// src/costing/catalogue_window.cpp.
#pragma once

#include <cstdint>
#include <string>

#include "platform/comctrls.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/stdctrls.h"
#include "widgets/aligrid.h"

struct koszt_material;

class TtMaterials : public TForm {
public:
    explicit TtMaterials(TComponent* owner);

    // "Katalog" (0) and "Kosztorys" (1); the first tab's caption names the
    // catalogue's file and ends in "*" while it has unsaved changes.
    TTabControl* tc_CatCal;
    // One row per listed entry under the header; the first cell's hint is
    // the entry's index in the array it came from.
    TStringAlignGrid* sag_mats;

    TGroupBox* gb_Filters;  // "Filtry"
    TLabel* l_Search;
    TEdit* e_search;
    TLabel* l_Found;
    TLabel* l_SortBy;
    TComboBox* cb_SortBy;
    TRadioGroup* rg_SearchIn;  // "Auto", "Indeks", "Nazwa"
    TGroupBox* gb_Show;        // "Pokaż..."
    TCheckBox* cb_ShowR;
    TCheckBox* cb_ShowM;
    TCheckBox* cb_ShowS;
    TCheckBox* cb_OnlyUsed;
    TCheckBox* cb_ZeroPrice;
    TRadioGroup* rg_SearchWide;  // where a search matches
    // The estimate window's total, on the estimate tab only.
    TLabel* l_SumAll;
    TButton* b_OK;
    // The progress of a catalogue being written or a price list being
    // imported (0 to 100); shown only meanwhile.
    TProgressBar* Gauge;

    TMainMenu* MainMenu1;
    TMenuItem* mi_Catalog;  // "Katalog"
    TMenuItem* mi_CatalogNew;
    TMenuItem* mi_CatalogLoad;
    TMenuItem* mi_CatalogAdd;
    TMenuItem* mi_CatalogSave;
    TMenuItem* mi_CatalogSaveAs;
    TMenuItem* mi_CatImport;
    TMenuItem* mi_CatImportS;
    TMenuItem* mi_CatImportM;
    TMenuItem* mi_CatalogClose;
    TMenuItem* mi_Material;     // "Materiał"
    TMenuItem* mi_Calculation;  // "Kosztorys"
    TPopupMenu* pm_mats;

    TActionList* al_Materials;
    TAction* a_MaterialAdd;     // "Insert"
    TAction* a_MaterialEdit;    // "Edytuj"
    TAction* a_MaterialDelete;  // "Delete"
    TAction* a_PricesCopyCat2Calc;
    TAction* a_PriceCopyCat2Calc;
    TAction* a_PriceCopyCalc2Cat;
    TAction* a_CreateCatalogFromCalcBase;

    // --- catalogue_window.cpp ---------------------------------------------------------
    // True from the start of each refill until the first row is listed.
    bool empty_list = true;

    // Refills, then selects the row selected before (when asked and it
    // still exists), else the last row.
    void RefreshList(bool keep_row);
    // The price of the first catalogue entry of the index, else `fallback`
    // (hundredths, the whole range of a catalogue price).
    uint32_t Znajdz_cene_w_Katalogu(uint32_t index, uint32_t fallback);
    // Gives catalogue entry `entry`'s price (and, to those without, its
    // name) to every resource of the open estimates with its index.
    void Kopiuj_cene_z_Katalogu(std::size_t entry);
    // Gives the selected summary line's price to the catalogue entries of
    // its index.
    void Kopiuj_cene_Koszt2Kat();
    // The first tab's caption from the catalogue's file and changed state.
    void show_catalogue_caption();
    // Marks the catalogue changed (the "*").
    void catalogue_changed();
    // The catalogue tab shows (else the estimates' resources).
    bool catalogue_tab() const;
    // The resource of a grid row: a catalogue entry or a summary line;
    // nullptr for none.
    koszt_material* row_resource(int row);

    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void b_OKClick(TObject* Sender);
    void tc_CatCalChange(TObject* Sender);
    void e_searchKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void sag_matsKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void sag_matsDblClick(TObject* Sender);
    void rg_SearchWideClick(TObject* Sender);
    void mi_MaterialClick(TObject* Sender);
    void mi_CatImportSClick(TObject* Sender);
    void mi_CatImportMClick(TObject* Sender);
    void a_MaterialAddExecute(TObject* Sender);
    void a_MaterialEditExecute(TObject* Sender);
    void a_MaterialDeleteExecute(TObject* Sender);
    void a_PriceCopyCat2CalcExecute(TObject* Sender);
    void a_PricesCopyCat2CalcExecute(TObject* Sender);
    void a_PriceCopyCalc2CatExecute(TObject* Sender);
    void a_CreateCatalogFromCalcBaseExecute(TObject* Sender);
    void connect_handlers();

private:
    // The title of the quantity column while the catalogue tab hides it.
    std::string quantity_title_;
    // The grid row whose resource went to the position editor since the
    // last refill (-1: none), so that OK does not take it a second time.
    int taken_row_ = -1;
    void import_price_list(char kind);
    // The window is serving the position editor's "Insert" or "Change".
    bool serves_position_editor() const;
    // The selected row's resource handed to the position editor; after an
    // insert the message says so when `tell` is set.
    void take_for_position(bool tell);
};

extern TtMaterials* tMaterials;
