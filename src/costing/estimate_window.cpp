// The estimate window's tabs and tree: building and refreshing them from
// the open estimates, the selected item's amounts, and the commands on
// elements and positions (insert from the library, element add, delete,
// copy, cut, paste, moving by drag and drop), closing an estimate, the
// window's opening and its layout.
#include <algorithm>
#include <cmath>

#include "costing/catalogue.h"
#include "costing/costing_state.h"
#include "costing/estimate_edit.h"
#include "costing/estimate_calc.h"
#include "costing/estimate_file.h"
#include "costing/positions.h"
#include "files/project_data.h"
#include "files/utils.h"
#include "forms/dane.h"
#include "forms/dodaj_mat.h"
#include "forms/kosztorys.h"
#include "forms/kosztorys_options.h"
#include "forms/kosztorys_poz.h"
#include "forms/kosztprop.h"
#include "forms/rys1.h"
#include "forms/search.h"
#include "model/cost_state.h"
#include "model/messages.h"
#include "model/utils.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/sysutils.h"

namespace {

// Null when no estimate is open, because current_estimate then points past the end of the list.
kosztorys* shown_estimate() {
    kosztorysy& c = cost_data();
    return c.current_estimate < c.estimates.size() ? &c.estimates[c.current_estimate] : nullptr;
}

// Elements are root items and positions are their children, so any item with a parent is a
// position; null is not one.
bool is_position(const TTreeNode* n) { return n && n->Parent(); }

// Amounts are held in hundredths: 12345 shows as 123.45.
double currency(int64_t hundredths) { return static_cast<double>(hundredths) / 100; }

// Element numbers are the 0-based index plus one, with a closing period, so index 0 described as
// Walls shows as "1. Walls."; positions take the running number the caller passes.
std::string element_text(int index, const koszt_element& e) { return Format("%d. %s.", {index + 1, e.opis}); }
std::string position_text(int number, const koszt_pozycja& p) { return Format("%d. %s", {number, p.opis}); }

// The item before `n` in the tree's order: the last item shown under the
// previous sibling, or the parent.
TTreeNode* previous_item(TTreeNode* n) {
    // For a first child the parent is returned; otherwise it is the deepest last item under the
    // previous sibling, so with element 1 holding positions 1 and 2, the item before element 2 is
    // position 2.
    TTreeNode* p = n->getPrevSibling();
    if (!p) return n->Parent();
    while (p->HasChildren()) p = p->Item(p->Count() - 1);
    return p;
}

// Where a position goes for a target item: before a target position (after
// it, when it is its element's last and the user says so), first into a
// target element.
struct insertion_point {
    // element stays -1 when there is no target.
    int element = -1;
    int index = 0;
    bool after_last = false;
};

// For a target element the index stays 0, so the new position goes at the element's start; the
// question is asked only for its element's last position.
insertion_point point_at(TTreeNode* target) {
    insertion_point at;
    if (!target) return at;
    if (!is_position(target)) {
        at.element = target->Index();
        return at;
    }
    at.element = target->Parent()->Index();
    at.index = target->Index();
    if (target->getNextSibling() == nullptr &&
        MessageBox(msg("msg_ItemAddOnEnd", "Wstawić na końcu?"_cp), MB_YESNO | MB_ICONQUESTION) == IDYES) {
        ++at.index;
        at.after_last = true;
    }
    return at;
}

// The tree item of a position put at `at` beside or under `target`.
TTreeNode* add_position_item(TTreeView* tree, TTreeNode* target, const insertion_point& at, std::string_view text) {
    // Mirrors insertion_point in the tree: the item goes before a target position, or is appended
    // under its element when after_last is set; for a target element it goes before the first
    // child, or becomes the only child.
    if (is_position(target)) {
        if (at.after_last) return tree->Items().AddChild(target->Parent(), text);
        return tree->Items().Insert(target, text);
    }
    if (TTreeNode* first = target->getFirstChild()) return tree->Items().Insert(first, text);
    return tree->Items().AddChild(target, text);
}

}  // namespace

// --- tabs --------------------------------------------------------------------------------------

namespace {

// A tab's caption without its marks: the investor, else the menu's caption
// and the estimate's number.
std::string plain_caption(const TtKosztorys& w, std::size_t index) {
    // For example, with no investor, a menu caption of Calc and index 1 give "Calc2".
    const kosztorys& k = cost_data().estimates.at(index);
    return k.title.inwestor.empty() ? Format("%s%d", {w.mi_Calc->Caption(), static_cast<int>(index) + 1})
                                    : k.title.inwestor;
}

}  // namespace

std::string TtKosztorys::tab_caption(std::size_t index) const {
    const kosztorys& k = cost_data().estimates.at(index);
    std::string caption = plain_caption(*this, index);
    // The star is not added again when the caption already holds one, for example an investor name
    // containing '*'; the "[-] " prefix of a negative estimate is added only once in the same way.
    if (k.modified && caption.find('*') == std::string::npos) caption += " *";
    if (k.sign == -1 && caption.find("[-]") == std::string::npos) caption = "[-] " + caption;
    return caption;
}

std::string TtKosztorys::estimate_name(std::size_t index) const {
    const kosztorys& k = cost_data().estimates.at(index);
    // The file's name without its folder once the estimate has a file; otherwise the plain
    // caption.
    return k.file_name.empty() ? plain_caption(*this, index) : ExtractFileName(k.file_name);
}

void TtKosztorys::show_modified_marks() {
    const kosztorysy& c = cost_data();
    const int count = static_cast<int>(c.estimates.size());
    // With no estimates, or a tab count out of step with the estimates, the tabs are rebuilt;
    // otherwise only the captions that differ are replaced.
    if (count == 0 || tab_koss->Tabs.Count() != count) {
        tabs_odswiez(c.current_estimate);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const std::string caption = tab_caption(static_cast<std::size_t>(i));
        if (tab_koss->Tabs.Strings(i) != caption) tab_koss->Tabs.SetString(i, caption);
    }
    // The title carries the current estimate's mark as its tab does.
    show_caption();
}

void TtKosztorys::enable_undo_commands() {
    a_CalcUndo->SetEnabled(estimate_can_undo());
    a_CalcRedo->SetEnabled(estimate_can_redo());
}

void TtKosztorys::tabs_odswiez(uint16_t index) {
    kosztorysy& c = cost_data();
    tab_koss->Tabs.Clear();
    // A placeholder tab keeps at least one tab when nothing is open, so count - 1 is never
    // negative.
    if (c.estimates.empty()) tab_koss->Tabs.Add("   ");
    for (std::size_t i = 0; i < c.estimates.size(); ++i) tab_koss->Tabs.Add(tab_caption(i));
    const int count = tab_koss->Tabs.Count();
    // The wanted index is clamped to the last tab: index 5 with three tabs selects tab 2.
    const int selected = std::min<int>(index, count - 1);
    tab_koss->set_tab_index(selected);
    // current_estimate is 0 when no estimate is open, which shown_estimate then treats as none.
    c.current_estimate = static_cast<uint16_t>(c.estimates.empty() ? 0 : selected);
    enable_undo_commands();
    // The title follows the current estimate.
    if (!c.estimates.empty()) show_caption();
}

void TtKosztorys::tab_koss_Change(TObject*) {
    kosztorysy& c = cost_data();
    // A tab index of -1 (no tab selected) is read as 0.
    c.current_estimate = static_cast<uint16_t>(std::max(tab_koss->tab_index(), 0));
    enable_undo_commands();
    utworz_drzewo();
    if (!c.estimates.empty()) show_caption();
}

void TtKosztorys::sb_FirstTabClick(TObject*) {
    if (tab_koss->Tabs.Count() == 0) return;
    tab_koss->set_tab_index(0);
    tab_koss_Change(tab_koss);
}

void TtKosztorys::sb_LastTabClick(TObject*) {
    if (tab_koss->Tabs.Count() == 0) return;
    tab_koss->set_tab_index(tab_koss->Tabs.Count() - 1);
    tab_koss_Change(tab_koss);
}

// --- the tree -----------------------------------------------------------------------------------

void TtKosztorys::utworz_drzewo() {
    TTreeNodes& items = tv_koszt->Items();
    items.BeginUpdate();
    items.Clear();
    if (const kosztorys* k = shown_estimate()) {
        // number runs on across elements while the tree is built.
        int number = 0;
        for (std::size_t e = 0; e < k->elements.size(); ++e) {
            const koszt_element& element = k->elements[e];
            TTreeNode* node = items.Add(nullptr, element_text(static_cast<int>(e), element));
            for (const koszt_pozycja& p : element.positions) items.AddChild(node, position_text(++number, p));
        }
    }
    items.EndUpdate();
    // With no item, tv_kosztChange is called directly so the labels are cleared.
    if (TTreeNode* first = items.GetFirstNode()) tv_koszt->SetSelected(first);
    else tv_kosztChange(tv_koszt, nullptr);
}

void TtKosztorys::odswiez_drzewo() {
    const kosztorys* k = shown_estimate();
    if (!k) return;
    // Renames the items in place without rebuilding them: positions restart at 1 in each element
    // unless ContinuousPosNumbering is set. Root items and elements are walked together, and the
    // walk stops at whichever ends first.
    const bool continuous = cost_data().ContinuousPosNumbering;
    int number = 0;
    int e = 0;
    for (TTreeNode* node = tv_koszt->Items().GetFirstNode(); node && e < static_cast<int>(k->elements.size());
         node = node->getNextSibling(), ++e) {
        const koszt_element& element = k->elements[static_cast<std::size_t>(e)];
        node->SetText(element_text(e, element));
        if (!continuous) number = 0;
        for (int j = 0; j < node->Count() && j < static_cast<int>(element.positions.size()); ++j)
            node->Item(j)->SetText(position_text(++number, element.positions[static_cast<std::size_t>(j)]));
    }
    // Refreshes the amounts of the selected item, whose text may have changed.
    if (TTreeNode* selected = tv_koszt->Selected()) tv_kosztChange(tv_koszt, selected);
}

void TtKosztorys::tv_kosztChange(TObject*, TTreeNode*) {
    const kosztorys* k = shown_estimate();
    TTreeNode* node = tv_koszt->Selected();
    // Without a selection or an estimate, all three labels are emptied.
    if (!node || !k) {
        l_Descr->SetCaption("");
        l_Sum->SetCaption("");
        l_SumAll->SetCaption("");
        return;
    }
    tree_selection& selected = cost_data().selected_item;
    // For a position, selected_item gets its element and its index within that element.
    if (is_position(node)) {
        selected.element = node->Parent()->Index();
        selected.position = node->Index();
    } else {
        selected.position = node->Index();
    }
    if (k->elements.empty()) return;
    // A negative estimate's quantities and amounts show with its sign, as it
    // counts in the total of all and as its printout shows them.
    const auto signed_value = [k](double v) { return k->sign < 0 && v != 0 ? -v : v; };
    if (is_position(node)) {
        const auto e = static_cast<std::size_t>(node->Parent()->Index());
        const auto p = static_cast<std::size_t>(node->Index());
        if (e < k->elements.size() && p < k->elements[e].positions.size()) {
            const koszt_pozycja& position = k->elements[e].positions[p];
            std::string knr;
            koszt_zwroc_knr(position, knr);
            // A position with a fixed net value (wart_netto non-zero) is prefixed with "[m] ".
            l_Descr->SetCaption(format_language_text(
                msg("msg_CalcPositionValue", "%sObmiar: %.2f %s, Wartość pozycji netto z narz.: %m [%s]"_cp),
                {position.values.wart_netto != 0 ? "[m] " : "", signed_value(priced_quantity(position.ilosc)),
                 koszt_unit_shown(position.kat_jedn), signed_value(currency(position.values.netto)), knr}));
            TFont font = l_Descr->Font();
            // The text is black for a positive quantity, red for zero and blue for a negative one.
            font.Color = position.ilosc > 0 ? clBlack : position.ilosc == 0 ? clRed : clBlue;
            l_Descr->SetFont(font);
        }
    } else if (static_cast<std::size_t>(node->Index()) < k->elements.size()) {
        const koszt_element& element = k->elements[static_cast<std::size_t>(node->Index())];
        l_Descr->SetCaption(format_language_text(msg("msg_CalcElementValue", "Wartość elementu netto z narz.: %m"_cp),
                                                 {signed_value(currency(element.values.netto))}));
    }
    // The total line counts what the estimate leaves unpriced, as its
    // printout lists it.
    std::string total = net_and_gross(signed_block(k->totals, k->sign));
    // The count is added only when unpriced_entries returns entries.
    if (const std::size_t unpriced = unpriced_entries(*k).size(); unpriced > 0)
        total = format_language_text(msg("msg_CalcUnpricedCount", "%s; pominięte lub wycenione na 0: %d"_cp),
                                     {total, static_cast<int64_t>(unpriced)});
    l_Sum->SetCaption(total);
}

void TtKosztorys::tv_kosztMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (Button != TMouseButton::mbRight) return;
    // A right click first selects the item under the cursor, so the popup's commands act on it.
    if (TTreeNode* node = tv_koszt->GetNodeAt(X, Y)) tv_koszt->SetSelected(node);
}

void TtKosztorys::mi_ItemsCollapseAllClick(TObject*) { tv_koszt->FullCollapse(); }
void TtKosztorys::mi_ItemsExpandAllClick(TObject*) { tv_koszt->FullExpand(); }

bool TtKosztorys::tree_focused() const { return ActiveControl() == tv_koszt; }
bool TtKosztorys::list_focused() const { return ActiveControl() == lb_knrs; }

// --- deleting -----------------------------------------------------------------------------------

void TtKosztorys::el_delete(int32_t e) {
    kosztorys* k = shown_estimate();
    // Refused while a position is selected; this scope nests in the caller's, so the deletion and
    // the recalculation end in one step.
    if (!k || is_position(tv_koszt->Selected()) || e < 0 || static_cast<std::size_t>(e) >= k->elements.size()) return;
    estimate_edit edit;
    k->elements.erase(k->elements.begin() + e);
    przelicz();
}

void TtKosztorys::poz_delete(uint16_t e, uint16_t p) {
    kosztorys* k = shown_estimate();
    // Only the model changes here; delete_tree_item removes the tree item afterwards.
    if (!k || !is_position(tv_koszt->Selected()) || e >= k->elements.size()) return;
    std::vector<koszt_pozycja>& positions = k->elements[e].positions;
    if (p >= positions.size()) return;
    estimate_edit edit;
    positions.erase(positions.begin() + p);
    przelicz();
}

void TtKosztorys::a_ItemDeleteExecute(TObject* Sender) {
    estimate_edit edit;
    // With the library list focused, the library entry is deleted; otherwise the tree item is. A
    // null Sender deletes without the question.
    if (list_focused()) library_delete();
    else delete_tree_item(Sender != nullptr);
}

void TtKosztorys::delete_tree_item(bool ask) {
    TTreeNode* node = tv_koszt->Selected();
    if (!node || !shown_estimate()) return;
    if (ask) {
        const std::string question =
            Format(msg("msg_ItemDeleteQuestion", "Czy napewno usunąć: %s\"%s\"?"_cp), {"\r", node->Text()});
        if (MessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    }
    // The model is changed first; the item to select afterwards is found before the node is
    // deleted, and odswiez_drzewo then renumbers the remaining items.
    if (is_position(node))
        poz_delete(static_cast<uint16_t>(node->Parent()->Index()), static_cast<uint16_t>(node->Index()));
    else el_delete(node->Index());
    TTreeNode* before = previous_item(node);
    node->Delete();
    if (before) tv_koszt->SetSelected(before);
    else if (!tv_koszt->Selected()) tv_kosztChange(tv_koszt, nullptr);
    odswiez_drzewo();
}

void TtKosztorys::a_ElemDeleteExecute(TObject*) {
    estimate_edit edit;
    TTreeNode* node = tv_koszt->Selected();
    if (!node) return;
    // A selected position is replaced by its element, so this command always deletes a whole
    // element, after a question.
    if (is_position(node)) tv_koszt->SetSelected(node->Parent());
    delete_tree_item(true);
}

// --- copy, cut, paste, insert ---------------------------------------------------------------------

void TtKosztorys::a_ItemCopyExecute(TObject*) {
    TTreeNode* node = tv_koszt->Selected();
    const kosztorys* k = shown_estimate();
    if (!node || !k) return;
    // An element selection turns paste off instead of copying anything.
    if (!is_position(node)) {
        costing().paste_available = false;
        return;
    }
    const auto e = static_cast<std::size_t>(node->Parent()->Index());
    const auto p = static_cast<std::size_t>(node->Index());
    if (e >= k->elements.size() || p >= k->elements[e].positions.size()) return;
    costing().clipboard = k->elements[e].positions[p];
    // paste_available is what enables the Paste popup item and allows a_ItemPasteExecute to
    // insert.
    costing().paste_available = true;
}

void TtKosztorys::a_ItemCutExecute(TObject* Sender) {
    // Copy and delete share one scope, so a cut is one undo step; passing this as Sender makes the
    // deletion ask first.
    estimate_edit edit;
    a_ItemCopyExecute(Sender);
    a_ItemDeleteExecute(this);
}

void TtKosztorys::a_ItemPasteExecute(TObject*) {
    estimate_edit edit;
    if (costing().paste_available) insert_position(false);
}

void TtKosztorys::lb_knrsDblClick(TObject*) { insert_position(true); }
void TtKosztorys::mi_CalcItInsertFromCatClick(TObject*) { insert_position(true); }

void TtKosztorys::insert_position(bool from_library) {
    estimate_edit edit;
    // From the library, only the entry's key is taken, and the dialog supplies the quantity and
    // the first parameter.
    if (tv_koszt->Items().Count() == 0) return;
    TTreeNode* target = tv_koszt->Selected();
    koszt_pozycja working;
    if (from_library) {
        const koszt_pozycja* library = library_position(lb_knrs->ItemIndex());
        if (!library || !target) return;
        working.key = library->key;
        working.knr_nr.clear();
        if (tAdd->ShowModal() != mrOk) return;
        // The text passes through fix_decimal_separator first; input that still does not parse
        // reads as 0.
        working.ilosc = StrToFloatDef(fix_decimal_separator(tAdd->e_ilosc->Text()), 0);
        working.par1_value = StrToFloatDef(fix_decimal_separator(tAdd->e_par1->Text()), 0);
    } else {
        working = costing().clipboard;
    }
    if (!target) return;
    const insertion_point at = point_at(target);
    // A negative result means nothing was inserted and the tree stays as it is; otherwise it is
    // the new position's index, whose description labels the new item.
    const int index = koszt_wstaw_pozycje(at.element, at.index, working, true);
    if (index < 0) return;
    const kosztorys* k = shown_estimate();
    const koszt_pozycja& inserted =
        k->elements[static_cast<std::size_t>(at.element)].positions[static_cast<std::size_t>(index)];
    tv_koszt->SetSelected(add_position_item(tv_koszt, target, at, inserted.opis));
    przelicz();
    odswiez_drzewo();
}

void TtKosztorys::a_ElemAddExecute(TObject*) {
    estimate_edit edit;
    kosztorysy& c = cost_data();
    if (TTreeNode* node = tv_koszt->Selected())
        c.selected_item.element = is_position(node) ? node->Parent()->Index() : node->Index();
    koszt_element element;
    element.opis = "ELEMENT";
    element.ilosc = 1;
    element.spec.clear();
    koszt_wstaw_element(c.current_estimate, element);
    // Calculated at once, the element has its rates, which its estimate's
    // file holds.
    przelicz();
    // The item is appended as a root with a fixed text, which odswiez_drzewo then replaces with
    // its numbered text.
    tv_koszt->SetSelected(tv_koszt->Items().Add(nullptr, "ELEMENT"));
    odswiez_drzewo();
}

// --- drag and drop -----------------------------------------------------------------------------------

void TtKosztorys::tv_kosztDragOver(TObject*, TObject* Source, int X, int Y, TDragState, bool& Accept) {
    TTreeNode* under = tv_koszt->GetNodeAt(X, Y);
    // A drop is accepted only over an item, and only for a position dragged within the tree or an
    // entry from the library list; a collapsed item under the cursor is opened so its positions
    // can become targets.
    Accept = under && ((Source == tv_koszt && is_position(tv_koszt->Selected())) || Source == lb_knrs);
    if (under && under->HasChildren() && !under->Expanded()) under->Expand(false);
}

void TtKosztorys::tv_kosztDragDrop(TObject*, TObject* Source, int X, int Y) {
    estimate_edit edit;
    TTreeNode* target = tv_koszt->GetNodeAt(X, Y);
    if (!target) return;
    if (Source == lb_knrs) {
        // A library drop selects the target and inserts as the library command does.
        tv_koszt->SetSelected(target);
        insert_position(true);
        return;
    }
    TTreeNode* dragged = tv_koszt->Selected();
    kosztorys* k = shown_estimate();
    if (Source != tv_koszt || !is_position(dragged) || !k || target == dragged) return;
    // The record moves whole (its resources, prices and fixed value kept);
    // the copy buffer stays as it was.
    const insertion_point at = point_at(target);
    const auto from_element = static_cast<std::size_t>(dragged->Parent()->Index());
    const auto from = static_cast<std::size_t>(dragged->Index());
    std::vector<koszt_pozycja>& source = k->elements[from_element].positions;
    koszt_pozycja record = std::move(source[from]);
    source.erase(source.begin() + static_cast<std::ptrdiff_t>(from));
    auto index = static_cast<std::size_t>(at.index);
    // The record is removed before it is inserted, so within one element a later index shifts down
    // by one: moving position 1 to before position 3 inserts it at index 2.
    if (static_cast<std::size_t>(at.element) == from_element && index > from) --index;
    std::vector<koszt_pozycja>& destination = k->elements[static_cast<std::size_t>(at.element)].positions;
    const std::string text = record.opis;
    destination.insert(destination.begin() + static_cast<std::ptrdiff_t>(index), std::move(record));
    TTreeNode* moved = add_position_item(tv_koszt, target, at, text);
    dragged->Delete();
    tv_koszt->SetSelected(moved);
    przelicz();
    odswiez_drzewo();
}

// --- whole estimates ---------------------------------------------------------------------------------

// Every open estimate closes: each modified one is asked about first.
void TtKosztorys::a_CalcNewExecute(TObject*) {
    estimate_edit edit;
    // Nothing closes when a save question is cancelled.
    if (czy_zapis_kosztorysow()) koszt_nowy();
}

void TtKosztorys::a_CalcCloseExecute(TObject*) {
    estimate_edit edit;
    kosztorysy& c = cost_data();
    if (c.estimates.empty() || czy_zapis_kosztorys() == IDCANCEL) return;
    const std::size_t closed = c.current_estimate;
    c.estimates.erase(c.estimates.begin() + static_cast<std::ptrdiff_t>(closed));
    if (c.estimates.empty()) {
        // Closing the only estimate starts a new one instead of leaving none.
        koszt_nowy();
        return;
    }
    // The same index stays current unless the last tab was closed: closing index 2 of three leaves
    // index 1. The closed estimate's history is dropped when the outermost scope ends, since its
    // serial is no longer open.
    c.current_estimate = static_cast<uint16_t>(std::min(closed, c.estimates.size() - 1));
    przelicz();
    utworz_drzewo();
    tabs_odswiez(c.current_estimate);
    show_caption();
}

void TtKosztorys::a_CalcRecalcExecute(TObject*) {
    estimate_edit edit;
    // Item 2 of the method group is "Nie przeliczaj", so the amounts are then kept; the tree texts
    // are refreshed either way.
    if (tKosztorysProp->rg_CalculationMode->ItemIndex() != 2) przelicz();
    odswiez_drzewo();
}

void TtKosztorys::a_SearchCalcExecute(TObject*) {
    // Whatever the search dialog changes counts as one edit.
    estimate_edit edit;
    tSearch->Tag = 0;
    tSearch->SetFormStyle(FormStyle());
    tSearch->ShowModal();
}

void TtKosztorys::tb_CalculationDataClick(TObject*) {
    estimate_edit edit;
    kosztorysy& c = cost_data();
    // koszt_init gives an empty list an estimate whose title the dialog can edit; the tabs are
    // rebuilt afterwards because the investor is part of each caption.
    if (c.estimates.empty()) koszt_init();
    odswiez_dane_proj(c.estimates[c.current_estimate].title, "all", false);
    tdane->ShowModal();
    tabs_odswiez(static_cast<uint16_t>(std::max(tab_koss->tab_index(), 0)));
}

void TtKosztorys::pm_tvCalcPopupPopup(TObject*) {
    // Delete needs at least one item; Paste needs a copied position.
    const bool items = tv_koszt->Items().Count() > 0;
    mi_tvItemDelete->SetEnabled(items);
    mi_tvItemPaste->SetEnabled(costing().paste_available);
}

void TtKosztorys::mi_CalcElementClick(TObject*) {
    const bool items = tv_koszt->Items().Count() > 0;
    mi_ElemDelete->SetEnabled(items);
    mi_CalcElEdit->SetEnabled(items);
}

// Duplicating is offered only while the library list has focus.
void TtKosztorys::mi_CalcItemClick(TObject*) { a_ItemDuplicate->SetEnabled(list_focused()); }

// The generation rebuilds the tabs and shows the new estimate's.
void TtKosztorys::a_CalcMakeExecute(TObject*) {
    estimate_edit edit;
    // Estimates the generation adds without a file name are compared with an empty estimate, so
    // they are marked and get a first step.
    Form1->kosztorysuj();
}

void TtKosztorys::a_CalcPropExecute(TObject*) {
    estimate_edit edit;
    // A settings change that alters an estimate's save bytes marks that estimate and records the
    // settings before and after.
    tKosztorysProp->ShowModal();
}

void TtKosztorys::a_CalcOptionsExecute(TObject*) {
    estimate_edit edit;
    tKosztorysOptions->ShowModal();
}

// One step of the current estimate back or again: its tree is built anew
// with the item selected before, when the estimate still has it.
void TtKosztorys::a_CalcUndoExecute(TObject*) {
    estimate_edit edit;
    if (estimate_undo()) after_history_step();
}

void TtKosztorys::a_CalcRedoExecute(TObject*) {
    estimate_edit edit;
    if (estimate_redo()) after_history_step();
}

void TtKosztorys::after_history_step() {
    // The selection is kept as indices because the rebuild recreates every item.
    int element = -1, position = -1;
    if (TTreeNode* node = tv_koszt->Selected()) {
        element = is_position(node) ? node->Parent()->Index() : node->Index();
        position = is_position(node) ? node->Index() : -1;
    }
    // Recalculated as "Przelicz" would: the method "Nie przeliczaj" keeps
    // the amounts the step brought back.
    if (tKosztorysProp->rg_CalculationMode->ItemIndex() != 2) przelicz();
    utworz_drzewo();
    TTreeNode* item = tv_koszt->Items().GetFirstNode();
    // The walk goes to the same element by index and then to the same position. A position index
    // past the end falls back to its element; an element past the end, or no earlier selection,
    // leaves the first item that utworz_drzewo selected.
    for (int e = 0; item && e < element; ++e) item = item->getNextSibling();
    if (item && position >= 0) item = position < item->Count() ? item->Item(position) : item;
    if (item && element >= 0) tv_koszt->SetSelected(item);
    odswiez_drzewo();
}

// --- add and edit ------------------------------------------------------------------------------

void TtKosztorys::a_ItemEditExecute(TObject*) {
    // A request made while the editor is already showing is ignored before any scope opens.
    if (tKosztorysPoz->Visible()) return;
    estimate_edit edit;
    tKosztorysPoz->ShowModal();
}

void TtKosztorys::a_ItemDuplicateExecute(TObject* Sender) {
    // The flag holds only while the editor call runs and is cleared after it returns.
    costing().duplicate_request = true;
    a_ItemEditExecute(Sender);
    costing().duplicate_request = false;
}

void TtKosztorys::a_ItemAddExecute(TObject*) {
    estimate_edit edit;
    if (list_focused()) {
        // With the library list focused, the editor opens without inserting a tree position.
        tKosztorysPoz->pColor->Tag = 1;
        tKosztorysPoz->ShowModal();
        return;
    }
    TTreeNode* target = tv_koszt->Selected();
    if (tv_koszt->Items().Count() == 0 || !target || !shown_estimate()) return;
    insertion_point at;
    at.element = is_position(target) ? target->Parent()->Index() : target->Index();
    // On an element the new position goes first; on a position it goes before that one.
    at.index = is_position(target) ? target->Index() : 0;
    // A new position starts clean: nothing of a position copied or edited
    // before comes with it.
    if (koszt_wstaw_pozycje(at.element, at.index, koszt_pozycja{}, false) < 0) return;
    // The insertion, the editing and a removal on Cancel all fall in one scope, so a cancelled add
    // leaves no step when the bytes end as they began.
    tv_koszt->SetSelected(add_position_item(tv_koszt, target, at, ""));
    odswiez_drzewo();
    if (tv_koszt->CanFocus()) tv_koszt->SetFocus();
    // Cancel in the editor takes the new position out again.
    if (tKosztorysPoz->ShowModal() == mrCancel) delete_tree_item(false);
}

void TtKosztorys::tv_kosztDblClick(TObject*) {
    TTreeNode* node = tv_koszt->Selected();
    if (tv_koszt->Items().Count() == 0 || !shown_estimate() || !node) return;
    // Positions and elements without positions open the editor; an element that has positions does
    // not.
    if (is_position(node) || !node->HasChildren()) a_ItemEditExecute(nullptr);
}

void TtKosztorys::tv_kosztKeyDown(TObject*, Word& Key, TShiftState) {
    if (Key != VK_RETURN) return;
    // Enter is consumed so the tree does no further handling of it.
    Key = 0;
    a_ItemEditExecute(nullptr);
}

void TtKosztorys::mi_CalcElEditClick(TObject*) {
    if (tv_koszt->Items().Count() == 0) return;
    // A selected position is swapped for its element, so the element is what gets edited.
    if (TTreeNode* node = tv_koszt->Selected(); is_position(node)) tv_koszt->SetSelected(node->Parent());
    a_ItemEditExecute(nullptr);
}

// --- opening and layout ----------------------------------------------------------------------------------

void TtKosztorys::FormShow(TObject*) {
    place_window();
    costing_state& s = costing();
    // Paste and duplicate start off each time the window is shown.
    s.paste_available = false;
    s.duplicate_request = false;
    kosztorysy& c = cost_data();
    // The library file is loaded on every show; the catalogue is loaded only while none is loaded
    // yet.
    LoadKnrFile(c.library_file);
    // A catalogue file that is not there (a fresh configuration) is read
    // when one is chosen; opening the window does not ask for it each time.
    if (c.rms_catalogue.empty() && !c.catalog_file.empty() && FileExists(c.catalog_file))
        koszt_czytaj_katalog_rms(c.catalog_file, false);
    s.ignored_found.clear();
}

void TtKosztorys::FormResize(TObject*) {
    const int width = ClientWidth();
    const int height = ClientHeight();
    const int top = ToolBar1->Height() + 4;
    // The tree takes half the client width, rounded, and the library list takes the rest less the
    // margins; the tabs sit 26 pixels above the bottom, with the bevel 68 above them. With width
    // 801 the tree is 401 wide, and the list starts at 409 and is 377 wide.
    const int tree_width = static_cast<int>(std::lround(width / 2.0));
    const int tabs_top = height - 26;
    const int bevel_top = tabs_top - 68;
    // Sizes are floored at 20 (or 0 for the bevel's and tabs' widths) so a very small window gives
    // no negative size.
    tv_koszt->SetBounds(3, top, tree_width, std::max(bevel_top - top - 2, 20));
    Bevel1->SetBounds(3, bevel_top, tree_width, 64);
    Bevel2->SetWidth(std::max(tree_width - 5, 0));
    const int button = sb_FirstTab->Width();
    sb_FirstTab->SetBounds(3, tabs_top, button, 22);
    tab_koss->SetBounds(3 + button, tabs_top, std::max(tree_width - 2 * button, 0), 24);
    sb_LastTab->SetBounds(tab_koss->Left() + tab_koss->Width(), tabs_top, button, 22);
    const int list_left = 3 + tree_width + 5;
    const int list_width = std::max(width - 15 - list_left, 20);
    lb_knrs->SetBounds(list_left, top, list_width, std::max(tabs_top - top - 4, 20));
    e_search->SetBounds(list_left, tabs_top, list_width, 21);
}
