// The warnings dialog: the warnings list, one line per warning, each leading
// to its place (a cell of the node table, a node of a profile, an item of
// the estimate tree). Its handlers are in src/app/warnings.cpp.
#pragma once

#include <string>

#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/stdctrls.h"

class TtWarnings : public TForm {
public:
    explicit TtWarnings(TComponent* owner);

    TPanel* p_Tools;
    TSpeedButton* sb_GoToNode;  // "Przejdź do węzła": disabled until a warning was shown
    // One line "%d=%s | %s" per warning (its index in the warnings list,
    // its title and message), owner-drawn with the title on its colour.
    TListBox* lb_err;
    TPanel* p_Buttons;
    TButton* b_OK;
    TPopupMenu* pm_Warnings;
    // The estimate's shortcuts, shown while the estimate window shows.
    TMenuItem* a_AddPositionToRMS;
    TMenuItem* mi_UseExistingItem;
    TMenuItem* mi_CostSeparator;
    TMenuItem* mi_AddToIgnored;
    TMenuItem* mi_Copy2Clipboard;

    // The check of the current profile's table: a warning of kind "d" for
    // every empty cell of a required column (its own earlier ones removed
    // first); true when it added none.
    bool err_lok();
    // Leads to the place of the selected line's warning; `double_click` for
    // a double click (a kind "2" warning then first appends a node).
    void pokaz_kom(bool double_click);

    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void lb_errDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);
    void lb_errClick(TObject* Sender);
    void lb_errDblClick(TObject* Sender);
    void sb_GoToNodeClick(TObject* Sender);
    void pm_WarningsPopup(TObject* Sender);
    void a_AddPositionToRMSClick(TObject* Sender);
    void mi_UseExistingItemClick(TObject* Sender);
    void mi_AddToIgnoredClick(TObject* Sender);
    void mi_Copy2ClipboardClick(TObject* Sender);
    void connect_handlers();

    // The index in the warnings list that a line names (the number before
    // its "="), -1 when the line names none.
    int line_warning(int line) const;
};

extern TtWarnings* tWarnings;
