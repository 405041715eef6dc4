// The node table's keys, the node commands (insert, append, delete, cut,
// copy, paste), the node buffer and the cell clipboard, and the binding of
// the table's and the side panel's events.
#include <algorithm>
#include <vector>

#include "app/node_table.h"
#include "forms/kopiuj.h"
#include "forms/rys1.h"
#include "model/flows.h"
#include "model/messages.h"
#include "model/objects.h"
#include "model/profiles.h"
#include "model/project.h"
#include "model/recalculation.h"
#include "model/project_edit.h"
#include "model/state.h"
#include "model/sumps.h"
#include "model/tanks.h"
#include "model/utils.h"
#include "platform/services.h"
#include "platform/sysutils.h"

namespace {

// Only Shift, Alt and Ctrl are kept from a key's shift state, so the equality tests in sg1KeyDown
// are not upset by any other bit the state may carry.
constexpr TShiftState modifier_keys = ssShift | ssAlt | ssCtrl;

// This is false when current_profile lies past the profile list as well as when the profile has no
// node, so callers may index the current profile's nodes once it is true.
bool profile_has_nodes() {
    const model_state& m = model();
    return m.current_profile < m.profiles.size() && !m.profiles[m.current_profile].nodes.empty();
}

// The profile is found through at(), so an index past the list throws std::out_of_range instead of
// reading past the end. Callers that must not throw test profile_has_nodes first.
node_list& current_nodes() { return model().profiles.at(model().current_profile).nodes; }

}  // namespace

// Every event is bound through a lambda that forwards to the member handler. The form's events
// therefore take effect only once this has run.
void TForm1::connect_table_handlers() {
    sg1->OnBeforeEdit = [this](TObject* s, int c, int r) { sg1BeforeEdit(s, c, r); };
    sg1->OnCancelEdit = [this](TObject* s, int c, int r) { sg1CancelEdit(s, c, r); };
    sg1->OnAfterEdit = [this](TObject* s, int c, int r) { sg1AfterEdit(s, c, r); };
    sg1->OnKeyPress = [this](TObject* s, char& k) { sg1KeyPress(s, k); };
    sg1->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { sg1KeyDown(s, k, sh); };
    sg1->OnClick = [this](TObject* s) { sg1Click(s); };
    sg1->OnDblClick = [this](TObject* s) { sg1DblClick(s); };
    sg1->OnSelectCell = [this](TObject* s, int c, int r, bool& ok) { sg1SelectCell(s, c, r, ok); };
    sg1->OnColumnMoved = [this](TObject* s, int from, int to) { sg1ColumnMoved(s, from, to); };
    sg1->OnColWidthsChanged = [this](TObject* s) { sg1ColWidthsChanged(s); };
    sg1->OnFixedColClick = [this](TObject* s, int c) { sg1FixedColClick(s, c); };
    // The grid's clipboard keys pass the commit like every other change.
    sg1->OnClipboardRequest = [this](TObject*, TGridClipboardRequest r) {
        switch (r) {
            case TGridClipboardRequest::Copy: a_CellCopy->Execute(); break;
            case TGridClipboardRequest::Cut: a_CellCut->Execute(); break;
            case TGridClipboardRequest::Paste: a_CellPaste->Execute(); break;
        }
    };
    // The panel borrows the table's cancel, key-press and click handlers. It passes itself as the
    // sender, and sg1Click uses that sender to work on the panel grid.
    sag_Panel->OnBeforeEdit = [this](TObject* s, int c, int r) { sag_PanelBeforeEdit(s, c, r); };
    sag_Panel->OnCancelEdit = [this](TObject* s, int c, int r) { sg1CancelEdit(s, c, r); };
    sag_Panel->OnAfterEdit = [this](TObject* s, int c, int r) { sag_PanelAfterEdit(s, c, r); };
    sag_Panel->OnKeyPress = [this](TObject* s, char& k) { sg1KeyPress(s, k); };
    sag_Panel->OnClick = [this](TObject* s) { sg1Click(s); };
    // Ctrl+Insert copies the panel's cells, Shift+Insert pastes into its
    // row; the panel has no cut.
    sag_Panel->OnClipboardRequest = [this](TObject*, TGridClipboardRequest r) {
        // An empty panel row stands for no column, so every request is ignored. A Cut request is
        // ignored too.
        if (!panel_has_columns()) return;
        if (r == TGridClipboardRequest::Copy) cell_copy(sag_Panel);
        else if (r == TGridClipboardRequest::Paste) panel_paste();
    };

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    a_Exit->OnExecute = [this](TObject* s) { a_ExitExecute(s); };
    a_Undo->OnExecute = [this](TObject* s) { a_UndoExecute(s); };
    a_Redo->OnExecute = [this](TObject* s) { a_RedoExecute(s); };
    mi_Node->OnClick = [this](TObject* s) { a_NodeExecute(s); };
    a_NodeInsert->OnExecute = [this](TObject* s) { Wstaw1Click(s); };
    a_NodeAdd->OnExecute = [this](TObject* s) { a_NodeAddExecute(s); };
    a_NodeDelete->OnExecute = [this](TObject* s) { a_NodeDeleteExecute(s); };
    a_NodeCut->OnExecute = [this](TObject* s) { a_NodeCutExecute(s); };
    a_NodeCopy->OnExecute = [this](TObject* s) { a_NodeCopyExecute(s); };
    a_NodePaste->OnExecute = [this](TObject* s) { a_NodePasteExecute(s); };
    a_CellCut->OnExecute = [this](TObject* s) { a_CellCutExecute(s); };
    a_CellCopy->OnExecute = [this](TObject* s) { a_CellCopyExecute(s); };
    a_CellPaste->OnExecute = [this](TObject* s) { a_CellPasteExecute(s); };
    sb_CopyToClipboard->OnClick = [this](TObject* s) { sb_CopyToClipboardClick(s); };
    // The offer's answers; the typing goes on in the table.
    b_NodeCopy->OnClick = [this](TObject*) {
        take_node_copy(false);
        if (sg1->CanFocus()) sg1->SetFocus();
    };
    b_NodeCopyWithPipe->OnClick = [this](TObject*) {
        take_node_copy(true);
        if (sg1->CanFocus()) sg1->SetFocus();
    };
    b_NodeCopyNo->OnClick = [this](TObject*) {
        withdraw_node_copy();
        if (sg1->CanFocus()) sg1->SetFocus();
    };
    a_AdjustColWidths->OnExecute = [this](TObject* s) { a_AdjustColWidthsExecuate(s); };

    // The keys the window definition does not carry.
    a_NodeCopy->SetShortCut(ShortCut('C', ssCtrl | ssShift));
    a_NodePaste->SetShortCut(ShortCut('V', ssCtrl | ssShift));
    a_Calculation->SetShortCut(ShortCut('K', ssAlt));
    a_Exit->SetShortCut(ShortCut(VK_F4, ssAlt));
    // The items found by these names get Ctrl+2 to Ctrl+9 in this order; for example, the third
    // name, "mi_Pipe", gets Ctrl+4. A name that is not found still uses up its digit, so every
    // later item keeps its own digit.
    const char* object_items[] = {"mi_Building", "mi_Sump",      "mi_Pipe",          "mi_TrenchSlope",
                                  "mi_GasBox",   "mi_GateValve", "mi_GroundHydrant", "mi_UndergroundHydrant"};
    Word digit = '2';
    for (const char* name : object_items) {
        if (auto* mi = dynamic_cast<TMenuItem*>(FindComponent(name))) mi->SetShortCut(ShortCut(digit, ssCtrl));
        ++digit;
    }
    // Undo and redo start disabled, before any change has been made.
    a_Undo->SetEnabled(false);
    a_Redo->SetEnabled(false);
}

// --- keys ------------------------------------------------------------------------

void TForm1::sg1KeyDown(TObject*, Word& key, TShiftState shift) {
    // Each key test below is an exact comparison of the masked modifiers. Shift+Down therefore
    // does not also match Shift+Alt+Down.
    model_state& m = model();
    const TShiftState mods = shift & modifier_keys;
    const int row = sg1->Row();
    const int last_row = sg1->RowCount() - 1;
    const int col = sg1->Col();
    // A column past the model's kinds is treated as the ter kind.
    const column_kind kind = col < column_kind_count ? m.kind_at(static_cast<uint8_t>(col)) : column_kind::ter;
    const uint16_t profile = m.current_profile;

    // Table rows are node indexes plus 2, so row 5 is node 3. The copy ends when either row lies
    // outside the node list. A whole copy keeps the target's id and clears its name; a single cell
    // copies only the current column's value.
    auto copy_to = [&](int target_row, bool whole) {
        if (sg1->editing()) sg1->end_edit(false);
        auto& nodes = current_nodes();
        const int from = row - 2;
        const int to = target_row - 2;
        if (from < 0 || to < 0 || from >= static_cast<int>(nodes.size()) || to >= static_cast<int>(nodes.size()))
            return;
        project_edit edit;
        wezel& target = nodes[static_cast<std::size_t>(to)];
        if (whole) {
            const uint16_t id = target.id;
            target = nodes[static_cast<std::size_t>(from)];
            target.id = id;
            target.wez.clear();
        } else {
            copy_column_value(kind, nodes[static_cast<std::size_t>(from)], target);
        }
        // The node copied to gets an object of its own, not a name alone.
        if (whole || kind == column_kind::obiekt) copy_node_object(profile, from, to);
        przelicz(profile, true, whole ? all_columns : static_cast<uint8_t>(col));
        koloruj_komorki(to, to);
    };

    // These four copies do not consume the key. Up stops at row 2, the first node, and Down stops
    // at the last row.
    if (key == VK_DOWN && mods == ssShift && row < last_row) copy_to(row + 1, false);
    if (key == VK_UP && mods == ssShift && row > 2) copy_to(row - 1, false);
    if (key == VK_DOWN && mods == (ssShift | ssAlt) && row < last_row) copy_to(row + 1, true);
    if (key == VK_UP && mods == (ssShift | ssAlt) && row > 2) copy_to(row - 1, true);
    if (key == 'C' && mods == ssCtrl) {
        a_CellCopy->Execute();
        key = 0;
        return;
    }
    // This paste runs only outside the cell editor, so Ctrl+V inside the editor is left to the
    // editor.
    if (key == 'V' && mods == ssCtrl && !sg1->editing()) {
        a_CellPaste->Execute();
        key = 0;
        return;
    }
    if (key == 'C' && mods == (ssCtrl | ssShift)) {
        a_NodeCopy->Execute();
        key = 0;
        return;
    }
    // This goes straight to wklej_wezel, without the buffer test and the chooser that
    // a_NodePasteExecute applies.
    if (key == 'V' && mods == (ssCtrl | ssShift)) {
        wklej_wezel();
        key = 0;
        return;
    }
    const bool list_kind = kind == column_kind::mat || kind == column_kind::obiekt || kind == column_kind::kom ||
                           kind == column_kind::pipe || kind == column_kind::fi;
    // The fi kind is a list kind for the keys here, but not for the click in sg1Click.
    if (list_kind && sg1->editing() && steer_value_list(kind == column_kind::obiekt, key)) return;
    // Down on the last row with no modifier appends a node, as Enter does in the last row's last
    // column. This is the same call the append command uses.
    if (key == VK_DOWN && mods == 0 && row == last_row) ::wstaw(true);
    if (key == VK_RETURN && row == last_row && col == sg1->ColCount() - 1) ::wstaw(true);
    // The selection's rows become node indexes, and usun_wezel clamps them and asks before
    // deleting.
    if (key == VK_DELETE && mods == 0 && !sg1->editing()) {
        const TGridRect s = sg1->Selection();
        usun_wezel(profile, s.Top - 2, false, s.Bottom - 2);
        key = 0;
        return;
    }
}

// The same handler serves the panel: its row is turned into a column position, while the table
// uses its column. A key-up with key 0 is sent to open the value list.
void TForm1::sg1Click(TObject* Sender) {
    // A click while a cell of a list column is being edited offers the
    // value list, as a released key does.
    model_state& m = model();
    TStringAlignGrid* grid = Sender == sag_Panel ? sag_Panel : sg1;
    // A click on a cell of the table, the current one too, puts the object
    // button where that cell stands now (the columns may have moved since
    // it was chosen, as when the side panel was shown or hidden).
    if (grid == sg1) follow_node_object(sg1->Col(), sg1->Row());
    const int position = grid == sag_Panel ? panel_position(sag_Panel->Row()) : sg1->Col();
    if (grid->editing() && position >= 0 && position < column_kind_count) {
        const column_kind kind = m.kind_at(static_cast<uint8_t>(position));
        if (kind == column_kind::mat || kind == column_kind::obiekt || kind == column_kind::kom ||
            kind == column_kind::pipe) {
            Word key = 0;
            sg1KeyUp(grid, key, 0);
        }
    }
}

// --- node commands ----------------------------------------------------------------

void TForm1::a_NodeExecute(TObject*) { a_NodeDelete->SetEnabled(profile_has_nodes()); }

// Insert passes false and append passes true to the same ::wstaw.
void TForm1::Wstaw1Click(TObject*) { ::wstaw(false); }

void TForm1::a_NodeAddExecute(TObject*) { ::wstaw(true); }

// Selection rows above 2 count as the first node. For example, Top 0 and Bottom 1 become nodes 0
// to 0.
void TForm1::a_NodeDeleteExecute(TObject*) {
    const TGridRect s = sg1->Selection();
    usun_wezel(model().current_profile, std::max(s.Top, 2) - 2, false, std::max(s.Bottom, 2) - 2);
}

// The copy takes only the node at the current row, but the delete takes the whole selection. If
// the user answers No to the delete question, the node still stays in the buffer.
void TForm1::a_NodeCutExecute(TObject* Sender) {
    a_NodeCopyExecute(Sender);
    a_NodeDeleteExecute(Sender);
}

void TForm1::a_NodeCopyExecute(TObject*) {
    if (profile_has_nodes()) copy_to_node_buffer(model().current_profile, sg1->Row() - 2);
}

// A buffer whose id is 0 counts as empty. In that case, or with Ctrl held alone, the chooser
// opens; with no tcopy form, nothing happens.
void TForm1::a_NodePasteExecute(TObject*) {
    // Ctrl with the menu or a tool button opens the chooser; the command's
    // own key holds Shift too and pastes the buffer.
    Services& s = services();
    const bool ctrl_alone = s.key_held(VK_CONTROL) && !s.key_held(VK_SHIFT);
    if (model().node_buffer.id != 0 && !ctrl_alone) {
        wklej_wezel();
    } else if (tcopy) {
        object_context ctx;
        ctx.opener = object_opener::main_node;
        tcopy->show_for(ctx);
    }
}

void TForm1::wklej_wezel() {
    model_state& m = model();
    project_edit edit;
    // The table's before-edit handler runs on the current cell first, as it would for a typed
    // change.
    sg1BeforeEdit(sg1, sg1->Col(), sg1->Row());
    auto& nodes = current_nodes();
    // The node under the current row is chosen, and a row above the first node is clamped to node
    // 0.
    const int node = std::clamp(sg1->Row() - 2, 0, static_cast<int>(nodes.size()) - 1);
    wezel& w = nodes[static_cast<std::size_t>(node)];
    // The buffer takes the target's id before it is assigned, so the node keeps its own id. For
    // example, a target with id 7 and a buffer with id 3 leaves the node, and the buffer, with id
    // 7.
    m.node_buffer.id = w.id;
    w = m.node_buffer;
    odcinek_2_panel(node);
    przelicz(m.current_profile, true, all_columns);
}

namespace {

// Deletes the nodes from `first` to `last` of a profile with what hangs on
// them: the annotations let go of them, their project sumps and tank
// records go. The profile is not recalculated.
void remove_nodes(uint16_t profile, int first, int last) {
    model_state& m = model();
    odcinek& p = m.profiles[profile];
    // The sump and tank removals are called with k while the nodes are still in the list, so k
    // still names the node being removed.
    for (int k = first; k <= last; ++k) {
        const wezel& w = p.nodes[static_cast<std::size_t>(k)];
        const uint16_t id = w.id;
        for (kolizja& c : p.crossings)
            if (c.node_id == id) c.node_id = 0;
        for (oslonowa& c : p.casings)
            if (c.node_id == id) c.node_id = 0;
        for (przekroj& c : p.sections)
            if (c.node_id == id) c.node_id = 0;
        const std::string key = LowerCase(w.obiekt);
        if (!m.project.sumps.empty() && key == "sump") usun_studzienke(profile, k, false, -1);
        if (!p.tanks.empty() && jest_obiekt2(key, "osadnikopodobne")) usun_osadnik(profile, k, -1);
    }
    // Whether the tail of the profile is being removed must be known before the erase shrinks the
    // list.
    const bool tail = static_cast<std::size_t>(last) + 1 == p.nodes.size();
    p.nodes.erase(p.nodes.begin() + first, p.nodes.begin() + last + 1);
    // The arc that led to the first node removed leads nowhere now; with
    // the last nodes gone, nor does the section.
    if (first > 0) p.nodes[static_cast<std::size_t>(first - 1)].bulge = 0;
    if (tail) last_node_ends_profile(profile);
}

// After nodes of a profile went: the current profile is recalculated and
// shown again.
void nodes_removed(TForm1& form, uint16_t profile) {
    model_state& m = model();
    // A node removed takes its flow, or a connection, out of the sums.
    przelicz_przeplywy();
    if (profile != m.current_profile) return;
    przelicz(profile, true, all_columns);
    form.odcinek_2_panel(form.sg1->Row() - 2);
    // Every node of the profile is recoloured, since the indexes after the removed range have
    // moved.
    form.koloruj_komorki(0, static_cast<int>(m.profiles[profile].nodes.size()) - 1);
    view().redraw_preview();
}

}  // namespace

void TForm1::usun_wezel(uint16_t profile, int first, bool silent, int last) {
    model_state& m = model();
    // Nothing is deleted while the table's editor is open, or for a profile past the list.
    if (sg1->editing() || profile >= m.profiles.size()) return;
    odcinek& p = m.profiles[profile];
    const int count = static_cast<int>(p.nodes.size());
    if (count == 0) return;
    // For example, with 10 nodes, a first of -1 becomes 0, and a last of 3 with a first of 5
    // becomes 5, so one node goes.
    first = std::clamp(first, 0, count - 1);
    last = std::clamp(last, first, count - 1);
    // A silent call skips the question. Otherwise a No answer leaves every node in place.
    if (!silent) {
        const cell_display d = display_of(grid_side::table);
        std::string ter_first, ter_last;
        node_text(ter_first, profile, first, column_kind::ter, grid_side::table, d);
        node_text(ter_last, profile, last, column_kind::ter, grid_side::table, d);
        const std::string& name_first = p.nodes[static_cast<std::size_t>(first)].wez;
        const std::string& name_last = p.nodes[static_cast<std::size_t>(last)].wez;
        std::string q;
        if (first == last) {
            // The first argument is a carriage return, which puts a line break into the question.
            q = format_language_text(msg("msg_NodeDeleteQuestion", "Czy usunąć węzeł: %s\"%s ... %s\"?"_cp),
                                     {"\r", ter_first, name_first});
        } else {
            std::string shown_first = name_first;
            // Only the first name loses its first '*' in the question; the last name is shown as
            // it is.
            if (const std::size_t star = shown_first.find('*'); star != std::string::npos) shown_first.erase(star, 1);
            q = format_language_text(msg("msg_NodesDeleteQuestion",
                                         "Czy usunąć węzły: %s od \"%s ... %s\" do \"%s ... %s\"?"_cp),
                                     {"\r", ter_first, shown_first, ter_last, name_last});
        }
        if (MessageBox(q, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    }
    // The removal and the display that follows happen while this edit object is held.
    project_edit edit;
    remove_nodes(profile, first, last);
    nodes_removed(*this, profile);
}

// Nothing runs while the table's editor is open.
void TForm1::kasowanie_pustych() {
    model_state& m = model();
    if (sg1->editing()) return;
    project_edit edit;
    for (std::size_t pi = 0; pi < m.profiles.size(); ++pi) {
        const auto profile = static_cast<uint16_t>(pi);
        auto& nodes = m.profiles[pi].nodes;
        // A profile's last node is never tested, and a profile of one node is skipped.
        if (nodes.size() <= 1) continue;
        // From the node before the last to the first, each run of empty
        // nodes goes at once; the profile is recalculated once, however
        // many there were.
        auto empty = [&nodes](int i) {
            const wezel& w = nodes[static_cast<std::size_t>(i)];
            return w.ter_used.s1 == 0 && w.ter_used.s2 == 0 && w.dlug == 0 && w.wsplx == 0 && w.wsply == 0;
        };
        bool removed = false;
        // Walking downward means an erase never moves a node still to be tested. For example, with
        // 6 nodes and nodes 1, 2 and 4 empty, nodes 4..4 go first, then nodes 1..2.
        for (int i = static_cast<int>(nodes.size()) - 2; i >= 0; --i) {
            if (!empty(i)) continue;
            const int last = i;
            while (i > 0 && empty(i - 1)) --i;
            remove_nodes(profile, i, last);
            removed = true;
        }
        if (removed) nodes_removed(*this, profile);
    }
}

// --- cell clipboard ----------------------------------------------------------------

void TForm1::cell_copy(TStringAlignGrid* grid) {
    model_state& m = model();
    Services& s = services();
    // The clipboard is emptied first, so a failure in building the text leaves it empty rather
    // than holding stale text.
    s.set_clipboard_text("");
    const TGridRect sel = grid->Selection();
    std::string text = selection_block_text(*grid);
    // Only a single cell of the table's object column, copied outside the editor, is replaced by a
    // reference. The node is taken from the current row, not from the selection.
    if (grid == sg1 && sel.Left < column_kind_count &&
        m.kind_at(static_cast<uint8_t>(sel.Left)) == column_kind::obiekt && profile_has_nodes() &&
        text.find('\t') == std::string::npos && text.find("\r\n") == std::string::npos && !sg1->editing()) {
        const uint16_t profile = m.current_profile;
        const int node = std::clamp(sg1->Row() - 2, 0, static_cast<int>(current_nodes().size()) - 1);
        const wezel& w = current_nodes()[static_cast<std::size_t>(node)];
        const std::string key = LowerCase(w.obiekt);
        const int index = znajdz_obiekt(profile, node);
        // The tests run in order and a later match overwrites an earlier one. A sump gives, for
        // example, "sump|1|3" for profile 1 and object 3. A vars object carries the node index
        // instead of an object index.
        if (key == "sump" && index >= 0)
            text = Format("%s|%d|%d", {std::string("sump"), static_cast<int>(profile), index});
        if (jest_obiekt2(key, "osadnikopodobne") && index >= 0)
            text = Format("%s|%d|%d", {w.obiekt, static_cast<int>(profile), index});
        if (jest_obiekt2(key, "vars")) text = Format("%s|%d|%d", {w.obiekt, static_cast<int>(profile), node});
    }
    s.set_clipboard_text(text);
}

void TForm1::a_CellCopyExecute(TObject*) { cell_copy(sg1); }

void TForm1::a_CellCutExecute(TObject*) {
    if (!profile_has_nodes()) return;
    // Every cell emptied is one undo step.
    project_edit edit;
    // The commits are the command's own: an edit cancelled before with Esc
    // does not hold them back.
    edit_cancelled = false;
    // Each emptied cell goes through the after-edit handler, so the model takes the empty value as
    // if it had been typed.
    a_CellCopy->Execute();
    const TGridRect sel = sg1->Selection();
    for (int r = sel.Top; r <= sel.Bottom; ++r)
        for (int c = sel.Left; c <= sel.Right; ++c) {
            // Rows past the table end are skipped: every further row fails the same test.
            if (r >= sg1->RowCount()) break;
            sg1->SetCell(c, r, "");
            sg1AfterEdit(sg1, c, r);
        }
}

void TForm1::a_CellPasteExecute(TObject*) {
    // The column is clamped to 0..255 to fit the uint8_t, and row 2 maps to node 0. An empty
    // clipboard pastes an empty text.
    paste_lines(static_cast<uint8_t>(std::clamp(sg1->Col(), 0, 255)), sg1->Row() - 2,
                services().clipboard_text().value_or(""), false);
}

void TForm1::sb_CopyToClipboardClick(TObject*) {
    // The whole table is written with tabs between the cells.
    const TMemoryStream table = sg1->write_text('\t', TGridRect{0, 0, -1, -1});
    services().set_clipboard_text(table.bytes());
}
