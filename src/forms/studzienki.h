// The project sump list: the project's sumps described by a label
// template, filtered, added from the library, edited in the object editor,
// duplicated, deleted, connected to a node through the node chooser,
// disconnected and reordered by dragging. The handlers are in
// src/editors/studzienki.cpp.
#pragma once

#include <string>

#include "platform/comctrls.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/stdctrls.h"

class TtSumps : public TForm {
public:
    explicit TtSumps(TComponent* owner);

    TToolBar* tb_Sumps;
    TToolButton* tb_Add;
    TToolButton* tb_Edit;
    TToolButton* tb_Delete;
    TToolButton* tb_Duplicate;
    TToolButton* tb_UnconnectFromNode;
    TToolButton* tb_ConnectToNode;
    TActionList* al_Sumps;
    TAction* a_Add;                // "Dodaj" (Insert)
    TAction* a_Edit;               // "Edytuj" (F3)
    TAction* a_Delete;             // "Usuń" (Delete)
    TAction* a_Duplicate;          // "Duplikuj" (Ctrl+D)
    TAction* a_UnconnectFromNode;  // "Odłącz od węzła" (Ctrl+Shift+J)
    TAction* a_ConnectToNode;      // "Podłącz do węzła" (Ctrl+J)
    TPopupMenu* pm_Sumps;
    TMenuItem* mi_Copy2Clipboard;  // "Kopiuj listę do schowka" (Ctrl+C)
    TPanel* p_Filters;
    TLabel* l_cb_Template;
    TComboBox* cb_Template;  // the label template of an item
    // The label template the window starts with (the language file's
    // msg_SumpLabelTemplate replaces it while the user has not changed it).
    static constexpr const char* builtin_label_template = "[@_ts_wezel] fi @_ts_srednica m, @_ts_nazwa ";
    TGroupBox* gb_Search;  // "Szukaj"
    TRadioGroup* rg_ShowConnected;
    TLabel* l_e_ShowDiameterFrom;
    TEdit* e_ShowDiameterFrom;
    TLabel* l_e_ShowDiameterTo;
    TEdit* e_ShowDiameterTo;
    TLabel* l_e_ShowBackdropBiggerThan;
    TEdit* e_ShowBackdropBiggerThan;
    TLabel* l_e_SearchName;
    TEdit* e_SearchName;
    TLabel* l_e_SearchMaterial;
    TEdit* e_SearchMaterial;
    TLabel* l_e_SearchNodeName;
    TEdit* e_SearchNodeName;
    TListBox* lb_sumps;  // "index=Studz. fi %g m", index the sump's place in the project
    TStatusBar* sb_Status;

    // The item under the point where the left button last went down in the
    // list (the source of a drag), -1 none.
    int drag_source = -1;

    // The project index of the sump the selected item names, -1 none.
    int selected_sump() const;
    // The project index an item names, -1 none.
    int item_sump(int item) const;
    // The label of an item: the template expanded for its sump, or its value.
    std::string item_label(int item);

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void tworz_liste();
    void cb_TemplateClick(TObject* Sender);
    void lb_sumpsClick(TObject* Sender);
    void lb_sumpsDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);
    void lb_sumpsMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void lb_sumpsDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
    void lb_sumpsDragDrop(TObject* Sender, TObject* Source, int X, int Y);
    void mi_Copy2ClipboardClick(TObject* Sender);
    void rg_ShowConnectedClick(TObject* Sender);
    void e_ShowDiameterToKeyPress(TObject* Sender, char& Key);
    void a_AddExecute(TObject* Sender);
    void a_EditExecute(TObject* Sender);
    void a_DeleteExecute(TObject* Sender);
    void a_DuplicateExecute(TObject* Sender);
    void a_UnconnectFromNodeExecute(TObject* Sender);
    void a_ConnectToNodeExecute(TObject* Sender);
    void connect_handlers();

private:
    // The built-in label template as last shown (in the language then in
    // use), so that a language switch replaces it but not the user's own.
    std::string shown_builtin_template_;
};

extern TtSumps* tSumps;
