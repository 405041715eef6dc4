// The cost-estimate window: the current estimate's tree of elements and
// positions on the left with its totals and the tabs of the open
// estimates, the position library on the right with its search box, a
// tool bar, menus, popup menus and the action list. Its handlers and
// operations are in src/costing/ (the tabs, tree and item commands in
// estimate_window.cpp, the library list in library_list.cpp, the commands on
// whole estimates in whole_estimate_commands.cpp, the estimates' files and commands in
// kosztorys.cpp and estimate_file.cpp).
#pragma once

#include <cstdint>
#include <string>

#include "platform/comctrls.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/stdctrls.h"
#include "widgets/comctrls95.h"

struct editor_overlay;
struct koszt_pozycja;
struct value_block;

class TtKosztorys : public TForm {
public:
    explicit TtKosztorys(TComponent* owner);

    TToolBar* ToolBar1;
    TToolButton* tb_CalcNew;
    TToolButton* tb_CalcOpen;
    TToolButton* tb_CalcSave;
    TToolButton* tb_CalculationData;  // "Dane": the current estimate's title data
    TToolButton* tb_CalcRecalc;
    // "Podgląd": the document templates; its drop-down is the main window's
    // menu of recent templates.
    TToolButton* tb_CalcPreview;
    TToolButton* tb_CalcPrintAll;
    // "RMS": the catalogue window, on the estimate's resources when the
    // tree has items.
    TToolButton* tb_RMS;

    // The current estimate's tree: the k-th top-level item is element k,
    // its j-th child position j of that element.
    TTreeView* tv_koszt;
    // Under the tree: the selected item's amounts, the estimate's and all
    // estimates' totals.
    TPanel* Bevel1;
    TPanel* Bevel2;    // the separator line
    TLabel* l_Descr;   // "Obmiar:"
    TLabel* l_Sum;     // "Razem:": the current estimate
    TLabel* l_SumAll;  // "Razem:": all open estimates
    // The open estimates, one tab each, between the buttons to the first
    // and the last tab; a modified estimate's caption ends in " *".
    TSpeedButton* sb_FirstTab;
    TTab95Control* tab_koss;
    TSpeedButton* sb_LastTab;
    // The position library: one item "index=" per shown library position,
    // owner-drawn; the search box under it.
    TListBox* lb_knrs;
    TEdit* e_search;

    TMainMenu* MainMenu1;
    TMenuItem* mi_Calc;                 // "Kosztorys"
    TMenuItem* mi_CalcElement;          // "Element"
    TMenuItem* mi_CalcItem;             // "Pozycja"
    TMenuItem* mi_ElemDelete;           // its "Usuń"
    TMenuItem* mi_CalcElEdit;           // its "Edytuj"
    TMenuItem* mi_CalcItInsertFromCat;  // its "Wstaw z katalogu"
    // The tree's popup menu.
    TPopupMenu* pm_tvCalcPopup;
    TMenuItem* mi_tvElemAdd;  // "Dodaj element"
    TMenuItem* mi_tvItemDelete;
    TMenuItem* mi_tvItemPaste;
    TMenuItem* mi_ItemsCollapseAll;
    TMenuItem* mi_ItemsExpandAll;
    // The library list's popup menu.
    TPopupMenu* pm_Calc;
    TMenuItem* mi_CalcItemInsert;  // "Wstaw": the insert command
    TMenuItem* mi_ShowAliases;     // "Pokaż powiązane pozycje": aliases listed too

    TActionList* al_Calc;
    // The estimate file commands come first: Ctrl+O, Ctrl+S and Ctrl+N run
    // them here (the catalogue commands share the keys in the catalogue
    // window's menu).
    TAction* a_CalcOpen;     // "Otwórz" (Ctrl+O)
    TAction* a_CalcSave;     // "Zapisz" (Ctrl+S)
    TAction* a_CalcSaveAs;   // "Zapisz jako"
    TAction* a_CalcSaveAll;  // "Zapisz wsz."
    TAction* a_CalcNew;      // "Nowy" (Ctrl+N)
    TAction* a_CalcMake;     // "Utwórz" (Ctrl+D): a new estimate from the project
    TAction* a_CalcMakeDifferential;
    TAction* a_CalcClose;  // "Zamknij" (Ctrl+W)
    TAction* a_CalcPreview;
    TAction* a_CalcPrintAll;
    TAction* a_NegativeValueCalc;
    TAction* a_CalcZero;
    TAction* a_CalcRecalc;
    TAction* a_SearchCalc;   // "Szukaj" (Ctrl+F)
    TAction* a_CalcProp;     // "Parametry"
    TAction* a_CalcOptions;  // "Opcje"
    // "Dodaj", "Powiel", "Edytuj": on the tree, or on the library while the
    // list has the keyboard.
    TAction* a_ItemAdd;  // Ins
    TAction* a_ItemDuplicate;
    TAction* a_ItemEdit;
    TAction* a_ElemAdd;
    TAction* a_ElemDelete;
    TAction* a_ItemDelete;  // Del
    TAction* a_ItemCopy;    // Ctrl+C
    TAction* a_ItemPaste;   // Ctrl+V
    TAction* a_ItemCut;     // Ctrl+X
    // "Cofnij" (Ctrl+Z) and "Ponów" (Ctrl+Y): one step of the current
    // estimate's edit history back or again.
    TAction* a_CalcUndo;
    TAction* a_CalcRedo;
    // The catalogue commands, which the catalogue window's menu shows.
    TAction* a_CatalogSave;
    TAction* a_CatalogLoad;
    TAction* a_CatalogSaveAs;
    TAction* a_CatalogNew;
    TAction* a_CatalogClose;
    TAction* a_CatalogAdd;

    // --- all estimates (kosztorys.cpp) ------------------------------------------------
    // Closes every open estimate without asking and reads the estimate
    // options and rates of the user's settings file again.
    void koszt_nowy();
    // Recalculates every open estimate (the item open in the position
    // editor, when given, priced from the editor's buffer), shows the total
    // and refreshes the selected tree item's details.
    void przelicz(editor_overlay* overlay = nullptr);
    // The totals' line under the tree: net with surcharges and gross.
    static std::string net_and_gross(const value_block& totals);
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
    // The open estimate whose file is `path`, -1 when none.
    int estimate_of_file(const std::string& path) const;

    // --- tabs, tree and items (estimate_window.cpp) ------------------------------------
    // The tabs rebuilt with the tab at `index` selected (the last one when
    // `index` is past them); the current estimate becomes the selected
    // tab's.
    void tabs_odswiez(uint16_t index);
    // An estimate's name on its tab: the investor, else "Kosztorys" and its
    // number; " *" when modified, "[-] " before a negative one.
    std::string tab_caption(std::size_t index) const;
    // The tabs' captions renewed (the modified marks) without another tab
    // selected.
    void show_modified_marks();
    // "Cofnij" and "Ponów" enabled while the current estimate has a step
    // to take back or to do again.
    void enable_undo_commands();
    // What the save question names: the estimate's file name without
    // folder, else its tab's caption without marks.
    std::string estimate_name(std::size_t index) const;
    // The window's title naming an estimate: "<name> — Kosztorys — <program>"
    // ("Kosztorys — <program>" without a name).
    std::string named_caption(const std::string& name) const;
    // The title naming an estimate's file (without its folder).
    std::string file_caption(const std::string& file_name) const;
    // The title naming estimate `index` (estimate_name) with the modified
    // mark after the name while it is modified, as the main window shows
    // its project's: "est.kst* — Kosztorys — <program>".
    std::string estimate_caption(std::size_t index) const;
    // The title naming the current estimate ("Kosztorys — <program>" with
    // none open).
    void show_caption();
    // The tree of the current estimate built anew, its first item selected.
    void utworz_drzewo();
    // The tree's texts rewritten from the current estimate (its shape kept),
    // then the selection change for the selected item.
    void odswiez_drzewo();
    // Removes element `e` (while an element is selected) or position `p` of
    // element `e` (while a position is selected) of the current estimate,
    // marks it modified and recalculates.
    void el_delete(int32_t e);
    void poz_delete(uint16_t e, uint16_t p);
    // The position editor's decision: the tree has the keyboard in this
    // window (else the library list, or neither).
    bool tree_focused() const;
    bool list_focused() const;
    // The insert: a position from the selected library entry (after the
    // quantity prompt) or, without, the copy buffer's, before the selected
    // position or first into the selected element; the tree follows.
    void insert_position(bool from_library);
    // Removes the selected element or position (after the question, when
    // asked) with its tree item.
    void delete_tree_item(bool ask);

    // The window's place at its first showing in a run: where the user last
    // left it (kept in the user's settings file), else in the middle of the
    // monitor that holds the main window; kept on the monitors either way.
    // Later showings keep the place the window has.
    void place_window();
    // Keeps the window's place for the next run.
    void keep_place() const;
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    // Closing asks about the unsaved estimates: Yes saves them, No leaves
    // them unsaved, Cancel keeps the window open.
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    // Alt+F4 pressed in this window closes it, as its close box does.
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void FormResize(TObject* Sender);
    void tv_kosztChange(TObject* Sender, TTreeNode* Node);
    void tv_kosztDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
    void tv_kosztDragDrop(TObject* Sender, TObject* Source, int X, int Y);
    void tv_kosztMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void tab_koss_Change(TObject* Sender);
    void sb_FirstTabClick(TObject* Sender);
    void sb_LastTabClick(TObject* Sender);
    void tb_CalculationDataClick(TObject* Sender);
    void pm_tvCalcPopupPopup(TObject* Sender);
    void mi_CalcElementClick(TObject* Sender);
    void mi_CalcItInsertFromCatClick(TObject* Sender);
    void mi_ItemsCollapseAllClick(TObject* Sender);
    void mi_ItemsExpandAllClick(TObject* Sender);
    void lb_knrsDblClick(TObject* Sender);
    void tv_kosztDblClick(TObject* Sender);
    void tv_kosztKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void mi_CalcElEditClick(TObject* Sender);
    void mi_CalcItemClick(TObject* Sender);
    void a_ItemAddExecute(TObject* Sender);
    void a_ItemEditExecute(TObject* Sender);
    void a_ItemDuplicateExecute(TObject* Sender);
    void a_CalcPropExecute(TObject* Sender);
    void a_CalcOptionsExecute(TObject* Sender);

    void a_CalcNewExecute(TObject* Sender);
    void a_CalcMakeExecute(TObject* Sender);
    void a_CalcCloseExecute(TObject* Sender);
    void a_CalcPreviewExecute(TObject* Sender);
    void a_CalcRecalcExecute(TObject* Sender);
    void a_SearchCalcExecute(TObject* Sender);
    void a_ElemAddExecute(TObject* Sender);
    void a_ElemDeleteExecute(TObject* Sender);
    void a_ItemDeleteExecute(TObject* Sender);
    void a_ItemCopyExecute(TObject* Sender);
    void a_ItemPasteExecute(TObject* Sender);
    void a_ItemCutExecute(TObject* Sender);
    void a_CalcUndoExecute(TObject* Sender);
    void a_CalcRedoExecute(TObject* Sender);
    // After a step of the history: everything recalculated, the tree built
    // anew with the item selected before when there still is one.
    void after_history_step();

    // --- the position library (library_list.cpp) -------------------------------------
    // Reads the library file into the position library and refills the
    // list; a missing file changes nothing.
    void LoadKnrFile(const std::string& file);
    // Refills the list from the position library, the search text and the
    // alias check mark.
    void RefreshKnrList();
    // The library position a list item leads to, nullptr for none.
    koszt_pozycja* library_position(int item);
    void lb_knrsDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);
    void lb_knrsKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void lb_knrsMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void e_searchChange(TObject* Sender);
    void e_searchKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void mi_ShowAliasesClick(TObject* Sender);
    // Erases the selected library position from the library file, after the
    // question, and reloads the library.
    void library_delete();

    // --- commands on whole estimates and the printout (whole_estimate_commands.cpp) ---
    // Clears every price of an estimate (fixed net values and the
    // resources' prices).
    void koszt_zeruj(uint16_t estimate);
    // The blind estimate document from its template; false (after saying
    // so) when the template is missing.
    bool generuj_wydruk();
    void a_CalcZeroExecute(TObject* Sender);
    void a_NegativeValueCalcExecute(TObject* Sender);
    void a_CalcMakeDifferentialExecute(TObject* Sender);
    void a_CalcPrintAllExecute(TObject* Sender);
    void mi_CalcMeasureItem(TObject* Sender);

    // --- files (kosztorys.cpp) -----------------------------------------------------------
    void a_CalcOpenExecute(TObject* Sender);
    void a_CalcSaveExecute(TObject* Sender);
    void a_CalcSaveAsExecute(TObject* Sender);
    void a_CalcSaveAllExecute(TObject* Sender);
    // The catalogue commands (catalogue_window.cpp); the catalogue window's
    // menu binds them.
    void a_CatalogSaveExecute(TObject* Sender);
    void a_CatalogLoadExecute(TObject* Sender);
    void a_CatalogSaveAsExecute(TObject* Sender);
    void a_CatalogNewExecute(TObject* Sender);
    void a_CatalogCloseExecute(TObject* Sender);
    void a_CatalogAddExecute(TObject* Sender);
    void tb_RMSClick(TObject* Sender);
    void connect_handlers();

private:
    bool placed_ = false;
};

extern TtKosztorys* tKosztorys;
