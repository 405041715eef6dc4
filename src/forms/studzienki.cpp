/*
 * Builds the sump-list window in code: a toolbar, a left panel with the label-template box and the
 * search group, the owner-drawn sump list filling the rest, a status bar and the list's popup
 * menu. Each command is a TAction in al_Sumps that both a toolbar button and a popup item take, so
 * caption, shortcut and handler are set once for both. Alignment does the layout: toolbar at the
 * top, status bar at the bottom, filter panel on the left, list in the client area. The bounds
 * given to each control only place it before alignment applies.
 */
#include "forms/studzienki.h"

#include "platform/builder.h"
#include "platform/cp1250.h"
#include "platform/sysutils.h"

// The form's global pointer, null until something assigns it.
TtSumps* tSumps = nullptr;

namespace {

// Pixel sizes of the initial layout; the filter panel and the list share the height left by the
// toolbar and the status bar.
constexpr int form_width = 720;
constexpr int form_height = 490;
constexpr int bar_height = 26;
constexpr int status_height = 19;
constexpr int filters_width = 270;

// A filter box under its label inside the search group.
TEdit* filter_box(TtSumps* f, TLabel*& label, const char* label_name, const char* name, std::string_view caption,
                  int left, int top, int width) {
    // The label is 15 pixels high and its edit 21 pixels, starting 16 pixels below the label's
    // top; FocusControl makes the label's accelerator focus the edit, which is returned while the
    // label comes back through `label`.
    label = place_control<TLabel>(f, f->gb_Search, label_name, caption, left, top, width, 15);
    TEdit* e = place_control<TEdit>(f, f->gb_Search, name, {}, left, top + 16, width, 21);
    label->FocusControl = e;
    return e;
}

}  // namespace

TtSumps::TtSumps(TComponent* owner) : TForm(owner) {
    set_class_name("TtSumps");
    SetName("tSumps");
    SetCaption("Studzienki");
    Position = TPosition::poOwnerFormCenter;
    SetBounds(0, 0, form_width, form_height);
    // The minimum height equals the starting height, so the window can grow taller but not
    // shorter; only the width can drop, down to 560.
    Constraints.MinWidth = 560;
    Constraints.MinHeight = form_height;
    // KeyPreview lets FormKeyDown see keys before the focused control does.
    KeyPreview = true;

    al_Sumps = new TActionList(this);
    al_Sumps->SetName("al_Sumps");
    // Each action is owned by the form and registered in al_Sumps; a key of 0 gives it no shortcut
    // here.
    auto action = [this](const char* name, std::string_view caption, TShortCut key) {
        auto* a = new TAction(this);
        a->SetName(name);
        a->SetCaption(caption);
        a->SetShortCut(key);
        a->SetActionList(al_Sumps);
        return a;
    };
    a_Add = action("a_Add", "Dodaj", ShortCut(VK_INSERT, 0));
    a_Edit = action("a_Edit", "Edytuj", ShortCut(VK_F3, 0));
    a_Delete = action("a_Delete", "Usuń"_cp, 0);
    a_Duplicate = action("a_Duplicate", "Duplikuj", ShortCut('D', ssCtrl));
    a_UnconnectFromNode = action("a_UnconnectFromNode", "Odłącz od węzła"_cp, 0);
    a_ConnectToNode = action("a_ConnectToNode", "Podłącz do węzła"_cp, ShortCut('J', ssCtrl));

    tb_Sumps = place_control<TToolBar>(this, this, "tb_Sumps", {}, 0, 0, form_width, bar_height);
    tb_Sumps->ShowCaptions = true;
    tb_Sumps->SetAlign(TAlign::alTop);
    // `left` runs along the bar: widths 70, 70, 70, 80, 120 and 120 put the buttons side by side,
    // ending at 530.
    int left = 0;
    auto button = [&](const char* name, TAction* a, int width) {
        auto* b = place_control<TToolButton>(this, tb_Sumps, name, {}, left, 0, width, bar_height - 2);
        b->SetAction(a);
        left += width;
        return b;
    };
    tb_Add = button("tb_Add", a_Add, 70);
    tb_Edit = button("tb_Edit", a_Edit, 70);
    tb_Delete = button("tb_Delete", a_Delete, 70);
    tb_Duplicate = button("tb_Duplicate", a_Duplicate, 80);
    tb_UnconnectFromNode = button("tb_UnconnectFromNode", a_UnconnectFromNode, 120);
    tb_ConnectToNode = button("tb_ConnectToNode", a_ConnectToNode, 120);

    sb_Status = new TStatusBar(this);
    sb_Status->SetName("sb_Status");
    sb_Status->AddPanel()->Width = form_width;
    sb_Status->SetBounds(0, form_height - status_height, form_width, status_height);
    sb_Status->SetAlign(TAlign::alBottom);
    sb_Status->SetParent(this);

    // 490 - 26 - 19 = 445 pixels for the filter panel and the list.
    const int body = form_height - bar_height - status_height;
    p_Filters = place_control<TPanel>(this, this, "p_Filters", {}, 0, bar_height, filters_width, body);
    p_Filters->BevelOuter = TBevelCut::bvNone;
    p_Filters->SetAlign(TAlign::alLeft);
    l_cb_Template = place_control<TLabel>(this, p_Filters, "l_cb_Template", "Szablon opisu:", 8, 8, 200, 15);
    cb_Template = place_control<TComboBox>(this, p_Filters, "cb_Template", {}, 8, 26, filters_width - 16, 21);
    cb_Template->DropDownCount = 16;
    cb_Template->SetText(builtin_label_template);
    l_cb_Template->FocusControl = cb_Template;

    // The width inside the search group: 270 - 32 = 238, leaving 8 pixels on each side of the
    // 254-wide group.
    const int inner = filters_width - 32;
    gb_Search = place_control<TGroupBox>(this, p_Filters, "gb_Search", "Szukaj", 8, 56, filters_width - 16, 380);
    rg_ShowConnected = place_control<TRadioGroup>(this, gb_Search, "rg_ShowConnected", "Pokaż: "_cp, 8, 18, inner, 78);
    set_items(rg_ShowConnected->Items(), {"wszystkie", "podłączone"_cp, "niepodłączone"_cp});
    rg_ShowConnected->SetItemIndex(0);
    // Half of 238 less 24 gives 107. The "from" edit is 107 wide at x 8, the "do" label sits at
    // 123 and the "to" edit runs from 147 for 99 pixels, ending at 246, the group's inner right
    // edge.
    const int half = (inner - 24) / 2;
    e_ShowDiameterFrom = filter_box(this, l_e_ShowDiameterFrom, "l_e_ShowDiameterFrom", "e_ShowDiameterFrom",
                                    "Średnica wewn. [m] od"_cp, 8, 102, half);
    // The "from" caption is wider than its 107-pixel edit, so its label takes the full inner
    // width.
    l_e_ShowDiameterFrom->SetWidth(inner);
    l_e_ShowDiameterTo = place_control<TLabel>(this, gb_Search, "l_e_ShowDiameterTo", "do", 16 + half, 122, 20, 15);
    e_ShowDiameterTo =
        place_control<TEdit>(this, gb_Search, "e_ShowDiameterTo", {}, 40 + half, 118, inner - half - 32, 21);
    l_e_ShowDiameterTo->FocusControl = e_ShowDiameterTo;
    // A long caption on up to three lines of the group's width.
    l_e_ShowBackdropBiggerThan =
        place_control<TLabel>(this, gb_Search, "l_e_ShowBackdropBiggerThan", {}, 8, 146, inner, 48);
    // AutoSize is turned off before the caption goes in, so the long caption wraps inside the
    // fixed box instead of resizing the label.
    l_e_ShowBackdropBiggerThan->AutoSize = false;
    l_e_ShowBackdropBiggerThan->WordWrap = true;
    l_e_ShowBackdropBiggerThan->SetCaption("Różnica pomiędzy rzędnymi den najwyższego wlotu i studz. większa niż"_cp);
    // The bounds are set again after the caption, so the label keeps its 48-pixel, three-line box.
    l_e_ShowBackdropBiggerThan->SetBounds(8, 146, inner, 48);
    e_ShowBackdropBiggerThan = place_control<TEdit>(this, gb_Search, "e_ShowBackdropBiggerThan", {}, 8, 196, half, 21);
    l_e_ShowBackdropBiggerThan->FocusControl = e_ShowBackdropBiggerThan;
    // The three text filters step 46 pixels down (a 37-pixel label and edit plus a 9-pixel gap);
    // the last edit ends at 355, inside the group's 380 pixels.
    e_SearchName = filter_box(this, l_e_SearchName, "l_e_SearchName", "e_SearchName", "Nazwa/opis", 8, 226, inner);
    e_SearchMaterial =
        filter_box(this, l_e_SearchMaterial, "l_e_SearchMaterial", "e_SearchMaterial", "Materiał"_cp, 8, 272, inner);
    e_SearchNodeName =
        filter_box(this, l_e_SearchNodeName, "l_e_SearchNodeName", "e_SearchNodeName", "Nazwa węzła"_cp, 8, 318, inner);

    lb_sumps = place_control<TListBox>(this, this, "lb_sumps", {}, filters_width, bar_height,
                                       form_width - filters_width, body);
    lb_sumps->SetAlign(TAlign::alClient);
    // Fixed 18-pixel rows painted by lb_sumpsDrawItem; automatic drag mode starts a drag from a
    // mouse press, which drag_source and the drag handlers use for reordering.
    lb_sumps->Style = TListBoxStyle::lbOwnerDrawFixed;
    lb_sumps->ItemHeight = 18;
    lb_sumps->DragMode = TDragMode::dmAutomatic;

    pm_Sumps = new TPopupMenu(this);
    pm_Sumps->SetName("pm_Sumps");
    // The popup items take the same actions as the toolbar buttons, sharing their captions,
    // shortcuts and handlers.
    for (TAction* a : {a_Add, a_Edit, a_Delete, a_Duplicate, a_UnconnectFromNode, a_ConnectToNode}) {
        auto* mi = new TMenuItem(this);
        mi->SetAction(a);
        // Delete deletes a sump only from the list (through its popup); in
        // a filter box it edits the box.
        if (a == a_Delete) mi->SetShortCut(ShortCut(VK_DELETE, 0));
        pm_Sumps->Items()->Add(mi);
    }
    auto* line = new TMenuItem(this);
    line->SetCaption("-");
    pm_Sumps->Items()->Add(line);
    // Copying is a plain menu item, not an action, so it appears only in the popup.
    mi_Copy2Clipboard = new TMenuItem(this);
    mi_Copy2Clipboard->SetName("mi_Copy2Clipboard");
    mi_Copy2Clipboard->SetCaption("Kopiuj listę do schowka"_cp);
    mi_Copy2Clipboard->SetShortCut(ShortCut('C', ssCtrl));
    pm_Sumps->Items()->Add(mi_Copy2Clipboard);
    lb_sumps->PopupMenu = pm_Sumps;
}
