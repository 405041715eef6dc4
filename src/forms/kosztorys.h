// The cost-estimate window. Its handlers and operations are in
// src/costing/ (the estimates' files and commands in kosztorys.cpp and
// estimate_file.cpp).
#pragma once

#include <cstdint>
#include <string>

#include "platform/comctrls.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/stdctrls.h"
#include "widgets/comctrls95.h"

struct editor_overlay;

class TtKosztorys : public TForm {
public:
    explicit TtKosztorys(TComponent* owner);

    // The current estimate's tree: the k-th top-level item is element k,
    // its j-th child position j of that element.
    TTreeView* tv_koszt;
    // The open estimates, one tab each; a modified estimate's caption ends
    // in " *".
    TTab95Control* tab_koss;
    // "Razem:": the net and gross total of all open estimates.
    TLabel* l_SumAll;
    // "Kosztorys": the estimate menu.
    TMenuItem* mi_Calc;
    TActionList* al_Calc;
    TAction* a_CalcOpen;     // "Otwórz" (Ctrl+O)
    TAction* a_CalcSave;     // "Zapisz" (Ctrl+S)
    TAction* a_CalcSaveAs;   // "Zapisz jako"
    TAction* a_CalcSaveAll;  // "Zapisz wsz."

    // Closes every open estimate without asking and reads the estimate
    // options and rates of the user's settings file again.
    void koszt_nowy();
    // Recalculates every open estimate (the item open in the position
    // editor, when given, priced from the editor's buffer), shows the total
    // and refreshes the selected tree item's details.
    void przelicz(editor_overlay* overlay = nullptr);
    // Writes estimate `index` to the file; raises EInOutError or
    // EIniFileException when the file cannot be written, the estimate then
    // staying modified.
    void Koszt_zapisz(int index, const std::string& path);
    // Reads an estimate file, appends it and makes it current (without
    // recalculating). A missing or refused file is reported and changes
    // nothing; true when the estimate was appended.
    bool Koszt_otworz(const std::string& path);
    // "Zapisz" for the current estimate: the save dialog when it has no file
    // name, then the write (a failure is shown). True when it was written.
    bool save_current_estimate();

    // The tabs, rebuilt with the tab at `index` selected; the tree of the
    // current estimate built anew or its texts refreshed; the tree's
    // selection change.
    void tabs_odswiez(uint16_t index);
    void utworz_drzewo();
    void odswiez_drzewo();
    void tv_kosztChange(TObject* Sender, TTreeNode* Node);

    void a_CalcOpenExecute(TObject* Sender);
    void a_CalcSaveExecute(TObject* Sender);
    void a_CalcSaveAsExecute(TObject* Sender);
    void a_CalcSaveAllExecute(TObject* Sender);
    // The catalogue's "Save" (the catalogue window's menu binds it).
    void a_CatalogSaveExecute(TObject* Sender);
    void connect_handlers();
};

extern TtKosztorys* tKosztorys;
