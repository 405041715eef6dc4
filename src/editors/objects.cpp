// The object library browser: the scan of the library, the kinds list, the
// object list described by its pattern and searched, hidden entries, the
// preview in the object editor and the choice, which loads the object into
// the editor's working copies and, for most kinds, puts it into the project.
#include <algorithm>

#include "editors/object_files.h"
#include "editors/object_library.h"
#include "forms/ed_obiekt.h"
#include "forms/objects.h"
#include "forms/opcje.h"
#include "forms/skojarzone.h"
#include "model/messages.h"
#include "model/objects.h"
#include "model/profiles.h"
#include "model/project.h"
#include "model/settings_state.h"
#include "model/project_edit.h"
#include "model/state.h"
#include "model/sumps.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/named_bytes.h"
#include "platform/paths.h"
#include "platform/sysutils.h"

namespace {

// The settings dialog's page of value lists and its list of object descriptions.
constexpr int value_lists_node = 12;
// Both numbers go to open_at to open the settings at that page and list; the second also indexes
// settings().data_lists for the patterns.
constexpr int object_description_list = 12;

// Used for unselected text and for the selected background in both owner-drawn lists.
const TColor navy = TColor(0x800000);

// Whether a node's comment is one the program writes for an object: empty,
// or the name or description of an object of the library, of the project's
// sumps or of a tank of its profiles. An object put on the node from the
// library writes its description there only over such a comment; one the
// user typed stays.
bool comment_of_an_object(const std::string& comment, const std::vector<library_entry>& library) {
    // Checked in order: empty, then every library entry, the project's sumps and the tanks of
    // every profile; a match of the name, or of a non-empty description, counts.
    if (comment.empty()) return true;
    const auto names = [&comment](const mat_main& main, const mat_adds& adds) {
        return comment == main.name || (!adds.description.empty() && comment == adds.description);
    };
    for (const library_entry& e : library)
        if (names(e.main, e.adds)) return true;
    const model_state& m = model();
    for (const mat_studzienka& s : m.project.sumps.items())
        if (names(s.main, s.adds)) return true;
    for (const odcinek& p : m.profiles)
        for (const mat_osadnik& t : p.tanks)
            if (names(t.main, t.adds)) return true;
    return false;
}

// The node of the main table's current row, a blank one appended first
// when the current profile has none.
wezel* current_node_made() {
    model_state& m = model();
    if (m.current_profile >= m.profiles.size()) return nullptr;
    // The emptiness is checked again after wstaw in case the call added nothing.
    if (m.profiles[m.current_profile].nodes.empty()) wstaw(true);
    auto& nodes = m.profiles[m.current_profile].nodes;
    if (nodes.empty()) return nullptr;
    // The table row is clamped into the node range: with 3 nodes a row of 7 gives node 2 and a row
    // of -1 gives node 0.
    const int node = std::clamp(view().current_node(), 0, static_cast<int>(nodes.size()) - 1);
    return &nodes[static_cast<std::size_t>(node)];
}

// The working copies as a preview left them (its variables taken by the
// editor's OK).
previewed_object preview_taken() {
    const projekt& p = model().project;
    previewed_object o;
    o.main = p.main_copy;
    o.adds = p.adds_copy;
    o.sump = p.sump_copy;
    o.tank = p.tank_copy;
    o.series = p.series_copy;
    // The editor keeps the variable values as a list; they are joined into the node's "v|v|" form.
    o.variables = join_object_variables(tObjectProp->variable_values);
    return o;
}

// What a preview of an object of the kind changed, put over the working
// copies just read from its file: the node they are bound to and the
// sump's links stay.
void put_previewed(const previewed_object& o, const std::string& kind, std::string& variables) {
    projekt& p = model().project;
    // Only the name comes from the preview's head; the other head fields keep the values just read
    // from the file.
    p.main_copy.name = o.main.name;
    mat_adds adds = o.adds;
    // node_name and node_id are kept from the working copy, whatever the preview held.
    adds.node_name = p.adds_copy.node_name;
    adds.node_id = p.adds_copy.node_id;
    p.adds_copy = adds;
    // Each kind record carries its own head; the preview's record is copied and given the working
    // head so both agree.
    const auto with_head = [&p](auto record) {
        record.main = p.main_copy;
        record.adds = p.adds_copy;
        return record;
    };
    // Tank-like kinds are tested first; "sump" is compared in any case, "pipe" exactly, and any
    // other kind changes only `variables`, and only when it has variables.
    if (jest_obiekt2(kind, "osadnikopodobne")) {
        p.tank_copy = with_head(o.tank);
    } else if (LowerCase(kind) == "sump") {
        mat_studzienka sump = with_head(o.sump);
        // The new sump takes the project part of the sump already in the working copy, so its node
        // links survive the preview.
        keep_sump_project_part(sump, p.sump_copy);
        p.sump_copy = std::move(sump);
    } else if (kind == "pipe") {
        p.series_copy = with_head(o.series);
    } else if (!object_variables(LowerCase(kind)).empty()) {
        variables = o.variables;
    }
}

}  // namespace

void TtObjects::connect_handlers() {
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    b_OK->OnClick = [this](TObject* s) { b_OKClick(s); };
    lb_Kinds->OnClick = [this](TObject* s) { lb_KindsClick(s); };
    lb_Kinds->OnDrawItem = [this](TWinControl* c, int i, TRect r, TOwnerDrawState st) {
        lb_KindsDrawItem(c, i, r, st);
    };
    lb_Objects->OnClick = [this](TObject* s) { lb_ObjectsClick(s); };
    cb_InListShowDesc->OnClick = [this](TObject* s) { lb_ObjectsClick(s); };
    lb_Objects->OnDblClick = [this](TObject* s) { lb_ObjectsDblClick(s); };
    lb_Objects->OnDrawItem = [this](TWinControl* c, int i, TRect r, TOwnerDrawState st) {
        lb_ObjectsDrawItem(c, i, r, st);
    };
    lb_Objects->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { lb_ObjectsKeyDown(s, k, sh); };
    e_Search->OnChange = [this](TObject* s) { e_SearchChange(s); };
    e_Search->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { e_SearchKeyDown(s, k, sh); };
    tb_Preview->OnClick = [this](TObject* s) { tb_PreviewClick(s); };
    tb_HideShowItem->OnClick = [this](TObject* s) { tb_HideShowItemClick(s); };
    tb_ShowAllItems->OnClick = [this](TObject* s) { tb_ShowAllItemsClick(s); };
    cb_Description->OnChange = [this](TObject* s) { cb_DescriptionChange(s); };
}

int TtObjects::show_for(const object_context& ctx, const std::string& search) {
    context = ctx;
    // Tag carries the mode: 1 turns a double-click into a preview and makes OK close without
    // loading anything.
    Tag = ctx.mode;
    // The hint of l_Found holds the kind asked for; FindFiles and FormShow read it back as the
    // kinds filter, while its caption shows the counts.
    l_Found->SetHint(ctx.kind);
    if (!search.empty()) e_Search->SetText(search);
    const int result = ShowModal();
    // Cleared after the modal loop so handlers that run later see no caller.
    context = {};
    return result;
}

void TtObjects::FindFiles(const std::string& folder, const std::string&, bool fill_kinds, bool recurse) {
    // The scan is always recursive and the pattern argument is not used; without `recurse`,
    // entries whose folder is not `folder` itself are dropped afterwards.
    if (!library) library = std::make_shared<std::vector<library_entry>>();
    std::vector<library_entry> found = scan_object_library(folder);
    if (!recurse) {
        const std::string own = IncludeTrailingPathDelimiter(folder);
        std::erase_if(found, [&own](const library_entry& e) { return ExtractFilePath(e.path) != own; });
    }
    if (fill_kinds)
        for (const std::string& kind : library_kinds(found, l_Found->Hint()))
            if (lb_Kinds->Items().IndexOf(kind) < 0) lb_Kinds->Items().Add(kind);
    // Entries are appended, so the indices already written into list lines stay valid.
    library->insert(library->end(), found.begin(), found.end());
}

int TtObjects::line_entry(int line) const {
    // Each list line is "index=description", the index counting into library: "14=Pump" gives 14
    // when library holds at least 15 entries; a missing '=', a non-number or an index out of range
    // gives -1.
    if (line < 0 || line >= lb_Objects->Items().Count() || !library) return -1;
    const std::string& text = lb_Objects->Items()[line];
    int entry = -1;
    const std::size_t eq = text.find('=');
    if (eq == std::string::npos || !TryStrToInt(text.substr(0, eq), entry)) return -1;
    return entry >= 0 && static_cast<std::size_t>(entry) < library->size() ? entry : -1;
}

int TtObjects::chosen_entry() const { return line_entry(lb_Objects->ItemIndex()); }

void TtObjects::FormShow(TObject*) {
    // The description patterns of the settings, then the way to change them.
    const int chosen = cb_Description->ItemIndex();
    const std::string text = cb_Description->Text();
    cb_Description->Items().Clear();
    for (const std::string& item : split_items(settings().data_lists[object_description_list]))
        if (!item.empty()) cb_Description->Items().Add(item);
    cb_Description->Items().Add(lang_text("MostUsedValues", "muv_CustomizeList", "            dostosuj listę..."_cp));
    // The way to the settings is no pattern: with no pattern of its own the
    // combo stays empty (the list then uses the plain one).
    if (text.empty()) cb_Description->SetItemIndex(cb_Description->Items().Count() > 1 ? 0 : -1);
    else if (chosen >= 0 && chosen < cb_Description->Items().Count() - 1) cb_Description->SetItemIndex(chosen);
    else cb_Description->SetText(text);

    // The object editor also shows previews; while it is already visible no preview can be opened
    // from here.
    tb_Preview->SetEnabled(!(tObjectProp && tObjectProp->Visible()));
    lb_Kinds->Clear();
    lb_Objects->Clear();
    // A fresh library on each show restarts the indices that list lines refer to.
    library = std::make_shared<std::vector<library_entry>>();
    FindFiles(folders().config_folder + "objects", "*.hlo", true, true);
    sb_Status->Panels(0)->SetText("");
    // FindFiles filtered the kinds by the same hint, so with a tank-like hint the list may hold
    // only similar kinds and no exact match.
    const int filter = lb_Kinds->Items().IndexOf(l_Found->Hint());
    if (filter < 0 && !l_Found->Hint().empty() && lb_Kinds->Items().Count() > 0) {
        // The library has nothing of the kind asked for, only objects like
        // it: none is offered as if it were one; the groups wait for a
        // choice, and the status says why.
        lb_Kinds->SetItemIndex(-1);
        odswiez_obiekty();
        sb_Status->Panels(0)->SetText(
            format_language_text(msg("msg_LibraryHasNoKind",
                                     "Biblioteka nie ma obiektu \"%s\": wybierz grupę podobnych obiektów po lewej."_cp),
                                 {obiekt2nazwa(l_Found->Hint(), true)}));
    } else if (lb_Kinds->Items().Count() > 0) {
        // With no kind asked for, the first kind is chosen; the click fills the list and selects
        // its first object.
        lb_Kinds->SetItemIndex(filter >= 0 ? filter : 0);
        lb_KindsClick(lb_Kinds);
    } else {
        odswiez_obiekty();
    }
}

void TtObjects::odswiez_obiekty() {
    std::string pattern = cb_Description->Text();
    if (pattern.empty()) pattern = "@_obj_name [@_obj_producer]";
    hidden_count = 0;
    // The line position is remembered, not the entry, and is reselected after the refill when the
    // new list is long enough.
    const int remembered = lb_Objects->ItemIndex();
    lb_Objects->Items().BeginUpdate();
    lb_Objects->Clear();
    const int kind_line = lb_Kinds->ItemIndex();
    if (library && !library->empty() && kind_line >= 0 && kind_line < lb_Kinds->Items().Count()) {
        const std::string kind = lb_Kinds->Items()[kind_line];
        const std::string search = AnsiLowerCase(e_Search->Text());
        for (std::size_t n = 0; n < library->size(); ++n) {
            const library_entry& e = (*library)[n];
            if (e.adds.type.empty() || !library_entry_listed(e, kind)) continue;
            const std::string description =
                tskojarzone ? tskojarzone->wypelnij_linie(pattern, "txt", static_cast<int>(n), 0, 0, 0) : e.main.name;
            // The search is a case-insensitive substring test on the described line, so it matches
            // what the user sees.
            if (!search.empty() && AnsiLowerCase(description).find(search) == std::string::npos) continue;
            // Hidden entries are counted only after passing the kind and search filters, so the
            // count matches the current search.
            if (e.adds.hide && !tb_ShowAllItems->Down()) {
                ++hidden_count;
                continue;
            }
            lb_Objects->Items().Add(IntToStr(static_cast<int64_t>(n)) + "=" + description);
        }
    }
    lb_Objects->Items().EndUpdate();
    if (remembered >= 0 && remembered < lb_Objects->Items().Count()) {
        lb_Objects->SetItemIndex(remembered);
        lb_ObjectsClick(lb_Objects);
    }
    l_Found->SetCaption(format_language_text(msg("msg_ObjectSearchResults", "Znaleziono: %d oraz ukrytych: %d"),
                                             {lb_Objects->Items().Count(), hidden_count}));
}

void TtObjects::lb_ObjectsClick(TObject*) {
    const int entry = chosen_entry();
    if (entry < 0) return;
    selected_entry = entry;
    sb_Status->Panels(0)->SetText(ExtractFileName((*library)[static_cast<std::size_t>(entry)].path));
}

void TtObjects::lb_KindsClick(TObject*) {
    // Clearing the selection first keeps odswiez_obiekty from restoring the previous kind's line
    // position into the new list.
    lb_Objects->SetItemIndex(-1);
    odswiez_obiekty();
    if (lb_Objects->Items().Count() > 0) {
        lb_Objects->SetItemIndex(0);
        lb_ObjectsClick(lb_Objects);
    }
}

void TtObjects::e_SearchChange(TObject*) { odswiez_obiekty(); }

void TtObjects::tb_ShowAllItemsClick(TObject*) { odswiez_obiekty(); }

void TtObjects::cb_DescriptionChange(TObject*) {
    const int count = cb_Description->Items().Count();
    // The last item is the way to the settings, not a pattern: choosing it reselects the first
    // pattern and opens the settings at the description list, without a refresh.
    if (count > 1 && cb_Description->ItemIndex() == count - 1) {
        cb_Description->SetItemIndex(0);
        if (topcje) topcje->open_at(value_lists_node, object_description_list);
        return;
    }
    odswiez_obiekty();
}

void TtObjects::tb_HideShowItemClick(TObject*) {
    const int entry = chosen_entry();
    if (entry < 0) return;
    library_entry& e = (*library)[static_cast<std::size_t>(entry)];
    try {
        IniFile ini(e.path);
        // The flag is read from the file rather than the entry and flipped there; the file's other
        // keys stay.
        const bool hidden = ini.ReadInteger(object_section, "hide", 0) != 0;
        ini.WriteString(object_section, "hide", hidden ? "0" : "1");
        try {
            ini.UpdateFile();
        } catch (...) {
            // A failed write drops the pending change and rethrows, so the entry's flag stays as
            // it was and the message is shown.
            ini.DiscardChanges();
            throw;
        }
        e.adds.hide = !hidden;
    } catch (const Exception& x) {
        MessageBox(x.Message(), MB_OK | MB_ICONERROR);
        return;
    }
    odswiez_obiekty();
}

void TtObjects::czysc_Mat_osad_temp() { model().project.tank_copy = mat_osadnik{}; }

void TtObjects::czysc_Mat_stud_temp() {
    model().project.sump_copy = mat_studzienka{};
    model().project.sump_copy.kind = '0';
}

void TtObjects::b_OKClick(TObject*) {
    project_edit edit;
    const int kind_line = lb_Kinds->ItemIndex();
    // In mode 1 the kind stays empty, so nothing is read or put anywhere and the dialog just
    // closes with OK.
    const std::string kind = Tag == 1 || kind_line < 0 || kind_line >= lb_Kinds->Items().Count()
                                 ? std::string()
                                 : lb_Kinds->Items()[kind_line];
    const int entry = chosen_entry();
    projekt& p = model().project;
    if (!kind.empty() && entry >= 0) {
        const library_entry& e = (*library)[static_cast<std::size_t>(entry)];
        // What a preview of the entry changed goes over its file's values.
        const previewed_object* changed = nullptr;
        if (previewed)
            if (const auto found = previewed->find(entry); found != previewed->end()) changed = &found->second;
        std::string no_variables;
        const bool editor_showing = tObjectProp->Visible();
        // A choice for the project needs a node to go to.
        wezel* node = editor_showing || context.from(object_opener::sump_list) || kind == "pipe" ? nullptr
                                                                                                 : current_node_made();
        if (kind == "pipe") {
            tObjectProp->czytaj_dane_typosz(e.path, p.series_copy);
            // put_previewed gets the entry's own type, not the group name, so it picks that kind's
            // record or variables.
            if (changed) put_previewed(*changed, e.adds.type, no_variables);
        } else if (jest_obiekt2(kind, "osadnikopodobne")) {
            czysc_Mat_osad_temp();
            tObjectProp->czytaj_dane_osadnik(e.path, p.tank_copy);
            if (changed) put_previewed(*changed, e.adds.type, no_variables);
            // The insertion writes the tank's name into an empty comment: one
            // an object wrote there gives way, one the user typed stays.
            if (node && context.opener == object_opener::insertion && comment_of_an_object(node->kom, *library))
                node->kom.clear();
        } else if (kind == "sump") {
            czysc_Mat_stud_temp();
            tObjectProp->czytaj_dane_studzienka(e.path, p.sump_copy);
            if (changed) put_previewed(*changed, e.adds.type, no_variables);
            // At the node and its namesakes, which the sump serves too.
            if (node) {
                model_state& m = model();
                // The node's index is its offset in the profile's nodes: a pointer to data()+4
                // gives 4, the form object_places takes.
                const auto index = static_cast<int>(node - m.profiles[m.current_profile].nodes.data());
                for (const node_place& at : object_places(m.current_profile, index)) {
                    wezel& w =
                        m.profiles[static_cast<std::size_t>(at.profile)].nodes[static_cast<std::size_t>(at.node)];
                    // Each place whose comment is empty or was written by an object takes the new
                    // sump's description.
                    if (comment_of_an_object(w.kom, *library)) w.kom = p.adds_copy.description;
                }
            }
        } else if (kind == "inne" || kind == "armatura") {
            // These kinds go to a node even when the sump list opened the browser, as long as the
            // editor is not showing.
            if (!node && !editor_showing) node = current_node_made();
            std::string vars;
            tObjectProp->czytaj_dane_vars(e.path, vars);
            if (changed) put_previewed(*changed, e.adds.type, vars);
            if (node) {
                // The node takes the entry's own type, not the group name, along with the
                // variables in node form.
                node->obiekt = e.adds.type;
                node->var = vars;
                if (comment_of_an_object(node->kom, *library)) node->kom = p.adds_copy.description;
            }
        }
        // Unless the editor is showing or the type belongs to the "vars" group, the editor's OK
        // runs under a browser-choice context to put the working copies into the project; its
        // context is cleared afterwards.
        if (!editor_showing && !jest_obiekt2(e.adds.type, "vars")) {
            object_context choice;
            choice.opener = object_opener::browser_choice;
            choice.mode = 0;
            choice.kind = e.adds.type;
            choice.outer = context.opener;
            tObjectProp->context = choice;
            tObjectProp->Tag = 0;
            tObjectProp->l_ObjectKind->SetHint(e.adds.type);
            tObjectProp->b_OKClick(this);
            tObjectProp->context = {};
        }
    }
    SetModalResult(mrOk);
}

void TtObjects::tb_PreviewClick(TObject*) {
    const int entry = chosen_entry();
    if (entry < 0 || !tb_Preview->Enabled()) return;
    const library_entry e = (*library)[static_cast<std::size_t>(entry)];
    object_context preview;
    preview.opener = object_opener::browser_preview;
    preview.mode = 0;
    preview.kind = e.adds.type;
    preview.outer = context.opener;
    if (!previewed) previewed = std::make_shared<std::map<int, previewed_object>>();
    tObjectProp->on_library_saved = [this, entry] {
        // The file holds what the preview shows now.
        if (previewed) previewed->erase(entry);
        // The bounds check covers a library that was emptied or replaced after the preview opened.
        if (!library || static_cast<std::size_t>(entry) >= library->size()) return;
        library_entry& saved = (*library)[static_cast<std::size_t>(entry)];
        // The entry's head takes the saved working copies, so the list redraws with the new name,
        // colour and hide flag.
        saved.main = model().project.main_copy;
        saved.adds = model().project.adds_copy;
        odswiez_obiekty();
    };
    // Looked at again, the entry shows what an earlier preview changed.
    const std::string kind = e.adds.type;
    tObjectProp->after_library_read = [this, entry, kind](std::string& variables) {
        if (!previewed) return;
        if (const auto found = previewed->find(entry); found != previewed->end())
            put_previewed(found->second, kind, variables);
    };
    // While an object is chosen, what the user changed and confirmed is what
    // the entry brings when chosen.
    if (tObjectProp->show_for(preview, -1, e.path) == mrOk && Tag == 0 && previewed)
        (*previewed)[entry] = preview_taken();
}

void TtObjects::lb_ObjectsDblClick(TObject*) {
    // Mode 1 only browses, so a double-click previews instead of choosing.
    if (Tag == 1) tb_PreviewClick(tb_Preview);
    else b_OKClick(b_OK);
}

void TtObjects::lb_ObjectsKeyDown(TObject*, Word& key, TShiftState) {
    if (key == VK_F3 && tb_Preview->Enabled()) {
        tb_PreviewClick(tb_Preview);
        // Zeroing the key consumes it, so the list does not act on F3 as well.
        key = 0;
    }
}

void TtObjects::e_SearchKeyDown(TObject*, Word& key, TShiftState shift) {
    const int count = lb_Objects->Items().Count();
    if (count == 0) return;
    // Only Shift, Alt and Ctrl are compared, so Ctrl+Up needs Ctrl alone.
    const TShiftState mods = shift & (ssShift | ssAlt | ssCtrl);
    const int at = lb_Objects->ItemIndex();
    int to = -1;
    if (key == VK_HOME || (mods == ssCtrl && (key == VK_UP || key == VK_RIGHT))) to = 0;
    else if (key == VK_END || (mods == ssCtrl && (key == VK_DOWN || key == VK_LEFT))) to = count - 1;
    else if (key == VK_UP || key == VK_RIGHT) to = at <= 0 ? count - 1 : at - 1;
    else if (key == VK_DOWN || key == VK_LEFT) to = at < 0 || at >= count - 1 ? 0 : at + 1;
    if (to < 0) return;
    lb_Objects->SetItemIndex(to);
    // Home and End move the selection without the click, so selected_entry and the status stay as
    // they were.
    if (key != VK_HOME && key != VK_END) lb_ObjectsClick(lb_Objects);
}

void TtObjects::lb_KindsDrawItem(TWinControl*, int index, TRect rect, TOwnerDrawState state) {
    TCanvas* canvas = lb_Kinds->Canvas();
    if (!canvas || index < 0 || index >= lb_Kinds->Items().Count()) return;
    const bool selected = state & odSelected;
    canvas->Brush.Style = TBrushStyle::bsSolid;
    canvas->Brush.Color = selected ? navy : clWhite;
    canvas->FillRect(rect);
    canvas->Font.Color = selected ? clWhite : navy;
    // Lines store the kind string; its display name is drawn in its place.
    canvas->TextOut(rect.Left + 3, rect.Top + 1, obiekt2nazwa(lb_Kinds->Items()[index], true));
}

void TtObjects::lb_ObjectsDrawItem(TWinControl*, int index, TRect rect, TOwnerDrawState state) {
    TCanvas* canvas = lb_Objects->Canvas();
    const int entry = line_entry(index);
    if (!canvas || entry < 0) return;
    const library_entry& e = (*library)[static_cast<std::size_t>(entry)];
    const bool selected = state & odSelected;
    canvas->Brush.Style = TBrushStyle::bsSolid;
    canvas->Brush.Color = selected ? navy : clWhite;
    canvas->FillRect(rect);
    canvas->Brush.Color = e.adds.color;
    canvas->Pen.Color = clBlack;
    // A 12-pixel box filled with the entry's colour sits before the text, which starts 20 pixels
    // in.
    canvas->Rectangle(rect.Left + 3, rect.Top + 2, rect.Left + 15, rect.Bottom - 1);
    canvas->Brush.Color = selected ? navy : clWhite;
    // Unselected hidden entries, listed only while show-all is down, are drawn in red.
    canvas->Font.Color = selected ? clWhite : e.adds.hide ? clRed : navy;
    const std::string& line = lb_Objects->Items()[index];
    // Only the text after the first '=' is drawn, which keeps the entry index out of sight.
    canvas->TextOut(rect.Left + 20, rect.Top + 1, line.substr(line.find('=') + 1));
}

void TtObjects::FormClose(TObject*, TCloseAction&) {
    // The library is emptied, stored preview changes are dropped, the search is cleared and the
    // mode is reset, so the next show starts afresh.
    if (library) library->clear();
    previewed.reset();
    e_Search->SetText("");
    Tag = 0;
}
