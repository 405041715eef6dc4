// The project sump list's handlers: the showing (every sump computed
// afresh), the filtered list drawn through the label template, and the
// commands that add, edit, duplicate, delete, connect, disconnect and
// reorder the project's sumps.
#include <algorithm>
#include <optional>

#include "files/utils.h"
#include "forms/ed_obiekt.h"
#include "forms/kopiuj.h"
#include "forms/objects.h"
#include "forms/opcje.h"
#include "forms/preview.h"
#include "forms/rys1.h"
#include "forms/skojarzone.h"
#include "forms/studzienki.h"
#include "model/columns.h"
#include "model/flows.h"
#include "model/messages.h"
#include "model/project_edit.h"
#include "model/recalculation.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/sumps.h"
#include "platform/cp1250.h"
#include "platform/named_bytes.h"
#include "platform/number_text.h"
#include "platform/services.h"
#include "platform/sysutils.h"

namespace {

// The settings dialog's page of value lists and its list of sump labels.
constexpr int value_lists_node = 12;
constexpr int sump_label_list = 10;

// Background of items whose sump is not connected in lb_sumpsDrawItem.
const TColor unconnected_colour = TColor(0x00FFFF);  // RGB(255, 255, 0)

// Connection is judged only by whether the bottom has been computed. The node name and connections
// are looked at separately, when the disconnect action is enabled.
bool connected(const mat_studzienka& s) { return s.bottom != bottom_not_computed; }

// A filter box's number; a box that is empty or does not convert filters nothing.
std::optional<double> filter_number(const TEdit* box) {
    double v = 0;
    // A value that does not convert leaves the filter off rather than hiding every sump.
    if (box->Text().empty() || !TryStrToFloat(box->Text(), v)) return std::nullopt;
    return v;
}

// "<index>=Studz. fi <diameter in metres> m", in the language in use.
std::string item_text(std::size_t index, const mat_studzienka& s) {
    // The part before '=' is the sump's position in the project list, which item_sump reads back.
    // The list shows only the part after it. Example: index 3 and diameter 1000 give name "3" and
    // a value built from 1000 / 1000.0 = 1.
    return std::to_string(index) + "=" +
           format_language_text(msg("msg_SumpListItem", "Studz. fi %s m"), {general_pattern_text(s.diameter / 1000.0)});
}

// The highest bottom of the sump's inlets, in metres (-1000 without any).
double highest_inlet(const mat_studzienka& s) {
    // Blank or non-numeric items are skipped. With no inlets the result stays -1000, so a backdrop
    // filter of any ordinary value hides that sump.
    double top = -1000.0;
    for (const std::string& item : split_items(s.inlet_ordinates, list_separator)) {
        double v = 0;
        if (!item.empty() && TryStrToFloat(item, v)) top = std::max(top, v);
    }
    return top;
}

}  // namespace

// Each of the six filter boxes rebuilds the list on every change. The three numeric ones also take
// only decimal keys, and a double click on an item edits it.
void TtSumps::connect_handlers() {
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { FormKeyDown(s, k, sh); };
    cb_Template->OnClick = [this](TObject* s) { cb_TemplateClick(s); };
    lb_sumps->OnClick = [this](TObject* s) { lb_sumpsClick(s); };
    lb_sumps->OnDblClick = [this](TObject* s) { a_EditExecute(s); };
    lb_sumps->OnDrawItem = [this](TWinControl* c, int i, TRect r, TOwnerDrawState st) {
        lb_sumpsDrawItem(c, i, r, st);
    };
    lb_sumps->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        lb_sumpsMouseDown(s, b, sh, x, y);
    };
    lb_sumps->OnDragOver = [this](TObject* s, TObject* src, int x, int y, TDragState st, bool& accept) {
        lb_sumpsDragOver(s, src, x, y, st, accept);
    };
    lb_sumps->OnDragDrop = [this](TObject* s, TObject* src, int x, int y) { lb_sumpsDragDrop(s, src, x, y); };
    mi_Copy2Clipboard->OnClick = [this](TObject* s) { mi_Copy2ClipboardClick(s); };
    rg_ShowConnected->OnClick = [this](TObject* s) { rg_ShowConnectedClick(s); };
    for (TEdit* e : {e_ShowDiameterFrom, e_ShowDiameterTo, e_ShowBackdropBiggerThan, e_SearchName, e_SearchMaterial,
                     e_SearchNodeName})
        e->OnChange = [this](TObject* s) { rg_ShowConnectedClick(s); };
    for (TEdit* e : {e_ShowDiameterFrom, e_ShowDiameterTo, e_ShowBackdropBiggerThan})
        e->OnKeyPress = [this](TObject* s, char& k) { e_ShowDiameterToKeyPress(s, k); };
    a_Add->OnExecute = [this](TObject* s) { a_AddExecute(s); };
    a_Edit->OnExecute = [this](TObject* s) { a_EditExecute(s); };
    a_Delete->OnExecute = [this](TObject* s) { a_DeleteExecute(s); };
    a_Duplicate->OnExecute = [this](TObject* s) { a_DuplicateExecute(s); };
    a_UnconnectFromNode->OnExecute = [this](TObject* s) { a_UnconnectFromNodeExecute(s); };
    a_ConnectToNode->OnExecute = [this](TObject* s) { a_ConnectToNodeExecute(s); };
}

// Returns -1 for an item outside the list, a name part that is not an integer, or an index the
// project list no longer holds.
int TtSumps::item_sump(int item) const {
    if (item < 0 || item >= lb_sumps->Items().Count()) return -1;
    int index = -1;
    if (!TryStrToInt(lb_sumps->Items().Names(item), index) || !model().project.sumps.valid(index)) return -1;
    return index;
}

int TtSumps::selected_sump() const { return item_sump(lb_sumps->ItemIndex()); }

// The label is the template filled for this sump. The item's own "Studz. fi" text stands in when
// the filled template is empty or the filling form is absent.
std::string TtSumps::item_label(int item) {
    const int sump = item_sump(item);
    if (sump < 0) return {};
    std::string text = tskojarzone ? tskojarzone->wypelnij_linie(cb_Template->Text(), "txt", sump, 0, 0, 0) : "";
    if (text.empty()) text = lb_sumps->Items().ValueFromIndex(item);
    return text;
}

void TtSumps::FormCreate(TObject*) {
    a_UnconnectFromNode->SetShortCut(ShortCut('J', ssCtrl | ssShift));
    if (cb_Template->Items().Count() > 0) cb_Template->SetItemIndex(0);
}

void TtSumps::FormShow(TObject*) {
    model_state& m = model();
    // Every sump computed afresh: the flows once, then each profile of two
    // nodes or more with one name index for the run; then the sumps of
    // their nodes, from the profiles' values now all current.
    zeruj_studzienki();
    przelicz_przeplywy();
    const bool separate_preview = tPreview && tPreview->Visible();
    node_name_index names;
    for (std::size_t i = 0; i < m.profiles.size(); ++i)
        if (m.profiles[i].nodes.size() >= 2) przelicz(static_cast<uint16_t>(i), !separate_preview, all_columns, names);
    recompute_project_sumps();
    tworz_liste();

    // The built-in template in the language in use, while the user keeps it.
    const std::string builtin = msg("msg_SumpLabelTemplate", builtin_label_template);
    // The built-in template is swapped for its translation only while the box still shows the
    // untranslated text or the translation shown last time. Text the user typed is left alone, and
    // remembering the last translation lets a language change follow.
    if (cb_Template->Text() == builtin_label_template || cb_Template->Text() == shown_builtin_template_)
        cb_Template->SetText(builtin);
    shown_builtin_template_ = builtin;
    // Text and choice are kept before the items are rebuilt, so they can be put back afterwards.
    const std::string text = cb_Template->Text();
    const int chosen = cb_Template->ItemIndex();
    cb_Template->Items().Clear();
    for (const std::string& item : split_items(settings().data_lists[sump_label_list]))
        if (!item.empty()) cb_Template->Items().Add(item);
    cb_Template->Items().Add(lang_text("MostUsedValues", "muv_CustomizeList", "            dostosuj listę..."_cp));
    // The choice is restored only if it falls among the real labels. The last item is the
    // customise entry, so otherwise the kept text is put back.
    if (chosen >= 0 && chosen < cb_Template->Items().Count() - 1) cb_Template->SetItemIndex(chosen);
    else cb_Template->SetText(text);

    // Font size and row height follow the main window's grid.
    if (Form1) {
        TFont font = lb_sumps->Font();
        font.SetSize(Form1->sg1->Font().Size());
        lb_sumps->SetFont(font);
        lb_sumps->ItemHeight = Form1->sg1->DefaultRowHeight() - 2;
    }
    // Sets the actions' states and the status line for the fresh list.
    lb_sumpsClick(lb_sumps);
}

// Radio index 1 shows only connected sumps and 2 only unconnected ones. The diameter boxes are in
// metres against diameters in millimetres, with strict bounds: from 1 and to 1.5 keep diameters
// between 1000 and 1500 mm, excluding both. The name search matches name or description ignoring
// case; the node search is case-sensitive.
void TtSumps::tworz_liste() {
    const sump_list& sumps = model().project.sumps;
    const int show = rg_ShowConnected->ItemIndex();
    const auto from = filter_number(e_ShowDiameterFrom);
    const auto to = filter_number(e_ShowDiameterTo);
    const auto backdrop = filter_number(e_ShowBackdropBiggerThan);
    const std::string name = AnsiLowerCase(e_SearchName->Text());
    const std::string material = AnsiLowerCase(e_SearchMaterial->Text());
    const std::string node = e_SearchNodeName->Text();
    lb_sumps->BeginUpdate();
    lb_sumps->Clear();
    for (std::size_t i = 0; i < sumps.size(); ++i) {
        const mat_studzienka& s = sumps[i];
        if ((show == 1 && !connected(s)) || (show == 2 && connected(s))) continue;
        if (from && !(s.diameter > *from * 1000)) continue;
        if (to && !(s.diameter < *to * 1000)) continue;
        // The backdrop is the highest inlet in metres minus the bottom divided by 1000. It must
        // exceed the box's value.
        if (backdrop && !(*backdrop < highest_inlet(s) - s.bottom / 1000.0)) continue;
        if (!name.empty() && AnsiLowerCase(s.main.name).find(name) == std::string::npos &&
            AnsiLowerCase(s.adds.description).find(name) == std::string::npos)
            continue;
        if (!material.empty() && AnsiLowerCase(s.adds.material).find(material) == std::string::npos) continue;
        if (!node.empty() && s.adds.node_name.find(node) == std::string::npos) continue;
        lb_sumps->Items().Add(item_text(i, s));
    }
    // A selection that survived is kept; otherwise the first item is selected.
    if (lb_sumps->ItemIndex() < 0 && lb_sumps->Items().Count() > 0) lb_sumps->SetItemIndex(0);
    lb_sumps->EndUpdate();
    // Shown count over the project's total count.
    sb_Status->Panels(0)->SetText(Format("%d/%d",
                                         {lb_sumps->Items().Count(), static_cast<int>(model().project.sumps.size())}));
}

void TtSumps::rg_ShowConnectedClick(TObject*) { tworz_liste(); }

void TtSumps::e_ShowDiameterToKeyPress(TObject* Sender, char& key) { decimal_key_filter(Sender, key); }

void TtSumps::cb_TemplateClick(TObject*) {
    const int count = cb_Template->Items().Count();
    // The last item is the customise entry. Choosing it resets the box to the first label, or to
    // none if customise is the only item, and opens the settings at the sump label list.
    if (count > 0 && cb_Template->ItemIndex() == count - 1) {
        cb_Template->SetItemIndex(count > 1 ? 0 : -1);
        if (topcje) topcje->open_at(value_lists_node, sump_label_list);
        return;
    }
    // Rebuilding redraws every item through the newly chosen template.
    tworz_liste();
}

void TtSumps::lb_sumpsClick(TObject*) {
    const sump_list& sumps = model().project.sumps;
    const bool any = !sumps.empty();
    // These depend only on the project having sumps, not on any item being shown or selected.
    for (TAction* a : {a_Edit, a_Delete, a_Duplicate, a_ConnectToNode}) a->SetEnabled(any);
    const int sump = selected_sump();
    const mat_studzienka* s = sump >= 0 ? &sumps[static_cast<std::size_t>(sump)] : nullptr;
    // Disconnecting needs a selected sump that has a node name, connections or a computed bottom.
    a_UnconnectFromNode->SetEnabled(s && (!s->adds.node_name.empty() || !s->connections.empty() || connected(*s)));
    // Shows the selected sump's project position counted from 1, or 0 when none is selected.
    sb_Status->Panels(0)->SetText(Format("%d/%d", {sump + 1, static_cast<int>(sumps.size())}));
}

void TtSumps::lb_sumpsDrawItem(TWinControl*, int index, TRect rect, TOwnerDrawState) {
    TCanvas* canvas = lb_sumps->Canvas();
    const int sump = item_sump(index);
    if (!canvas || sump < 0) return;
    const mat_studzienka& s = model().project.sumps[static_cast<std::size_t>(sump)];
    std::string text = item_label(index);
    canvas->Brush.Style = TBrushStyle::bsSolid;
    if (connected(s)) {
        canvas->Brush.Color = clWhite;
    } else {
        canvas->Brush.Color = unconnected_colour;
        // Unconnected sumps are marked both by the colour and by a text prefix.
        text = "[" + msg("msg_Unconnected", "Niepodłączona"_cp) + "] " + text;
    }
    canvas->FillRect(rect);
    canvas->Font.Color = clBlack;
    canvas->TextOut(rect.Left + 3, rect.Top + 1, text);
}

void TtSumps::lb_sumpsMouseDown(TObject*, TMouseButton button, TShiftState, int X, int Y) {
    // Remembered for lb_sumpsDragDrop. An item that does not resolve to a sump makes the drop do
    // nothing, since item_sump returns -1.
    if (button == TMouseButton::mbLeft) drag_source = lb_sumps->ItemAtPos(X, Y);
}

void TtSumps::lb_sumpsDragOver(TObject*, TObject* Source, int, int, TDragState, bool& accept) {
    accept = Source == lb_sumps;
}

void TtSumps::lb_sumpsDragDrop(TObject*, TObject* Source, int X, int Y) {
    if (Source != lb_sumps) return;
    const int from = item_sump(drag_source);
    const int to = item_sump(lb_sumps->ItemAtPos(X, Y));
    if (from < 0 || to < 0 || from == to) return;
    // The dragged sump takes the target's place; those between move one
    // place towards its old one.
    std::vector<mat_studzienka> sumps = model().project.sumps.items();
    const auto f = sumps.begin() + from;
    const auto t = sumps.begin() + to;
    // Example with A B C D E: dragging index 1 onto 3 gives A C D B E, and dragging 3 onto 1 gives
    // A D B C E. The rotation works on a copy that is assigned back in one project_edit scope.
    if (from < to) std::rotate(f, f + 1, t + 1);
    else std::rotate(t, f, f + 1);
    {
        project_edit edit;
        model().project.sumps.assign(edit, std::move(sumps));
    }
    lb_sumps->SetItemIndex(-1);
    tworz_liste();
    // Index `to` now holds the dragged sump, so the selection follows it. If the filter hides it,
    // nothing is selected.
    for (int i = 0; i < lb_sumps->Items().Count(); ++i)
        if (item_sump(i) == to) lb_sumps->SetItemIndex(i);
    lb_sumpsClick(lb_sumps);
}

void TtSumps::mi_Copy2ClipboardClick(TObject*) {
    std::string text;
    for (int i = 0; i < lb_sumps->Items().Count(); ++i) {
        const int sump = item_sump(i);
        // Every listed item yields one line, each preceded by CRLF, so the text begins with a line
        // break. An item without a fillable label gives an empty line.
        text += "\r\n";
        if (sump >= 0 && tskojarzone) text += tskojarzone->wypelnij_linie(cb_Template->Text(), "txt", sump, 0, 0, 0);
    }
    services().set_clipboard_text(text);
}

// Delete and Ctrl+C are the list's popup shortcuts: they act while the list
// has the focus and leave a filter box's editing alone.
void TtSumps::FormKeyDown(TObject*, Word& key, TShiftState) {
    if (key == VK_RETURN) {
        lb_sumps->Invalidate();
    } else if (key == VK_ESCAPE) {
        // Zeroing the key keeps Escape from going further once the window closes.
        key = 0;
        Close();
    }
}

void TtSumps::a_AddExecute(TObject*) {
    if (!tObjects) return;
    const std::size_t before = model().project.sumps.size();
    object_context ctx;
    ctx.opener = object_opener::sump_list;
    ctx.mode = 0;
    ctx.kind = "sump";
    if (tObjects->show_for(ctx) != mrOk) return;
    const sump_list& sumps = model().project.sumps;
    // The new sump is recognised by the list having grown and is taken to be the last one.
    if (sumps.size() <= before) return;
    const std::size_t last = sumps.size() - 1;
    // The new sump starts disconnected. It is appended to the list without passing through the
    // filters.
    odlacz_studzienke(static_cast<int>(last));
    lb_sumps->Items().Add(item_text(last, sumps[last]));
    if (lb_sumps->ItemIndex() < 0) lb_sumps->SetItemIndex(lb_sumps->Items().Count() - 1);
    lb_sumpsClick(lb_sumps);
}

void TtSumps::a_EditExecute(TObject*) {
    const sump_list& sumps = model().project.sumps;
    const int sump = selected_sump();
    if (sumps.empty() || sump < 0) return;
    // On the drawing preview page, editing shows the sump in the preview and closes the list
    // instead. An unconnected sump has nothing to show, so it is refused.
    if (Form1 && Form1->PageControl1->ActivePage() == Form1->ts_DrawingPreview) {
        if (!connected(sumps[static_cast<std::size_t>(sump)])) {
            MessageBox(msg("msg_NotAvailableForUnpluggedManhole",
                           "Opcja niedostępna dla niepodłączonych studzienek."_cp),
                       MB_OK);
            return;
        }
        view().preview_sump(sump);
        Close();
        return;
    }
    if (!tObjectProp) return;
    object_context ctx;
    ctx.opener = object_opener::sump_list;
    // Mode 1 opens the property editor on the existing sump, where mode 0 in a_AddExecute adds
    // one.
    ctx.mode = 1;
    ctx.kind = "sump";
    tObjectProp->show_for(ctx, sump);
    lb_sumps->Invalidate();
    lb_sumpsClick(lb_sumps);
}

void TtSumps::a_DeleteExecute(TObject*) {
    const int sump = selected_sump();
    if (sump < 0) return;
    const int at = lb_sumps->ItemIndex();
    // A false result leaves the list and its selection untouched.
    if (!usun_studzienke(model().current_profile, -1, false, sump)) return;
    lb_sumps->SetItemIndex(-1);
    tworz_liste();
    // The selection moves to the item before the deleted one's place, or to the first. Example:
    // deleting item 3 selects item 2.
    if (lb_sumps->Items().Count() > 0) lb_sumps->SetItemIndex(std::max(at - 1, 0));
    lb_sumps->Invalidate();
    lb_sumpsClick(lb_sumps);
}

void TtSumps::a_DuplicateExecute(TObject*) {
    sump_list& sumps = model().project.sumps;
    if (sumps.empty()) return;
    // With nothing selected, the last listed item is duplicated.
    if (lb_sumps->ItemIndex() < 0 && lb_sumps->Items().Count() > 0)
        lb_sumps->SetItemIndex(lb_sumps->Items().Count() - 1);
    const int sump = selected_sump();
    if (sump < 0) return;
    std::size_t copy = 0;
    {
        project_edit edit;
        copy = sumps.add(edit, sumps[static_cast<std::size_t>(sump)]);
    }
    // Like an added sump, the copy starts disconnected and is appended to the list unfiltered.
    odlacz_studzienke(static_cast<int>(copy));
    lb_sumps->Items().Add(item_text(copy, sumps[copy]));
    lb_sumps->Invalidate();
    lb_sumpsClick(lb_sumps);
}

void TtSumps::a_UnconnectFromNodeExecute(TObject*) {
    const int sump = selected_sump();
    if (model().project.sumps.empty() || sump < 0) return;
    odlacz_studzienke(sump);
    lb_sumps->Invalidate();
    lb_sumpsClick(lb_sumps);
}

void TtSumps::a_ConnectToNodeExecute(TObject*) {
    // The connecting dialog works on the project's sumps; both lists are redrawn and re-enabled
    // afterwards.
    if (model().project.sumps.empty() || !tcopy) return;
    object_context ctx;
    ctx.opener = object_opener::sump_list;
    tcopy->show_for(ctx);
    lb_sumps->Invalidate();
    lb_sumpsClick(lb_sumps);
}

void TtSumps::FormClose(TObject*, TCloseAction&) {
    model_state& m = model();
    // Unlike the full recalculation when the window opens, only the current profile is
    // recalculated, and with the node column's position rather than all columns.
    if (m.current_profile < m.profiles.size()) przelicz(m.current_profile, true, m.position_of(column_kind::wez));
}
