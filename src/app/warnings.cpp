// The warnings dialog: the check of the current profile's table, the list
// of warnings, the way from a warning to its place, the estimate's
// shortcuts, and "error.log" written when the dialog closes. Also the main
// window's command that opens it.
#include <algorithm>
#include <string>
#include <vector>

#include "costing/generation.h"
#include "forms/kosztorys.h"
#include "forms/kosztorys_alias.h"
#include "forms/kosztorys_options.h"
#include "forms/kosztorys_poz.h"
#include "forms/rys1.h"
#include "forms/warnings.h"
#include "model/columns.h"
#include "model/cost_state.h"
#include "model/messages.h"
#include "model/profiles.h"
#include "model/state.h"
#include "model/tanks.h"
#include "model/warnings.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/sysutils.h"

namespace {

// The columns whose cells the table check wants filled; the length, the
// slope and the diameter describe the pipe after a node, which the last
// node has not.
bool required(column_kind k) {
    using ck = column_kind;
    return k == ck::ter || k == ck::dno || k == ck::zag || k == ck::dlug || k == ck::spad || k == ck::fi ||
           k == ck::odl;
}

bool pipe_after_node(column_kind k) { return k == column_kind::dlug || k == column_kind::spad || k == column_kind::fi; }

// Makes profile `index` current through its tab, as a click on the tab does.
bool select_profile(int index) {
    if (index < 0 || index >= static_cast<int>(model().profiles.size())) return false;
    Form1->tab_profile->SetTabIndex(index);
    Form1->tab_profileChange(nullptr);
    return true;
}

// Moves the node table's current cell; a cell the table does not have is
// left alone (a row past the end goes to the last row).
void go_to_cell(int col, int row) {
    TStringAlignGrid* grid = Form1->sg1;
    if (col < 0 || col >= grid->ColCount() || row < grid->FixedRows()) return;
    grid->FocusCell(col, std::min(row, grid->RowCount() - 1), true);
}

std::string error_log_path() { return folders().config_folder + "error.log"; }

}  // namespace

// --- the main window's command ----------------------------------------------------

void TForm1::connect_warning_handlers() {
    a_Warnings->OnExecute = [this](TObject* s) { a_WarningsExecute(s); };
    a_UserWarnings->OnExecute = [this](TObject* s) { a_UserWarningsExecute(s); };
}

void TForm1::a_WarningsExecute(TObject*) { tWarnings->ShowModal(); }

// --- the dialog ---------------------------------------------------------------------

void TtWarnings::connect_handlers() {
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    lb_err->OnDrawItem = [this](TWinControl* c, int i, TRect r, TOwnerDrawState st) { lb_errDrawItem(c, i, r, st); };
    lb_err->OnClick = [this](TObject* s) { lb_errClick(s); };
    lb_err->OnDblClick = [this](TObject* s) { lb_errDblClick(s); };
    sb_GoToNode->OnClick = [this](TObject* s) { sb_GoToNodeClick(s); };
    pm_Warnings->OnPopup = [this](TObject* s) { pm_WarningsPopup(s); };
    a_AddPositionToRMS->OnClick = [this](TObject* s) { a_AddPositionToRMSClick(s); };
    mi_UseExistingItem->OnClick = [this](TObject* s) { mi_UseExistingItemClick(s); };
    mi_AddToIgnored->OnClick = [this](TObject* s) { mi_AddToIgnoredClick(s); };
    mi_Copy2Clipboard->OnClick = [this](TObject* s) { mi_Copy2ClipboardClick(s); };
}

bool TtWarnings::err_lok() {
    error_del('d');
    model_state& m = model();
    if (m.current_profile >= m.profiles.size()) return true;
    const TStringAlignGrid* grid = Form1->sg1;
    // The node rows: the table keeps one empty row under its headers for a
    // profile without nodes, which is no node's row.
    const int nodes = static_cast<int>(m.profiles[m.current_profile].nodes.size());
    const int last_row = std::min(nodes + 1, grid->RowCount() - 1);
    if (last_row < 2) return true;
    const std::string label = msg("msg_NoValueError", "brak wartości"_cp);
    const std::string comment = AnsiLowerCase(m.column_titles[static_cast<std::size_t>(index_of(column_kind::kom))]);
    bool none = true;
    for (int row = 2; row <= last_row; ++row) {
        for (int col = 0; col < grid->ColCount() && col < column_kind_count; ++col) {
            const column_kind k = m.kind_at(static_cast<uint8_t>(col));
            if (!required(k) || (row == last_row && pipe_after_node(k))) continue;
            // A tank's run is the tank, not a pipe: it has no slope.
            if (k == column_kind::spad &&
                tank_run(m.profiles[m.current_profile].nodes[static_cast<std::size_t>(row - 2)]))
                continue;
            if (!grid->Cells(col, row).empty()) continue;
            error_spec e;
            e.kind = 'd';
            e.title = label;
            e.message = Format("[%s], %s: %d", {grid->Cells(col, 0), comment, row - 1});
            e.first = static_cast<uint16_t>(col);
            e.second = static_cast<uint16_t>(row);
            e.color = TColor(255);
            error_add(e);
            none = false;
        }
    }
    return none;
}

int TtWarnings::line_warning(int line) const {
    if (line < 0 || line >= lb_err->Items().Count()) return -1;
    const std::string& text = lb_err->Items()[line];
    const std::size_t eq = text.find('=');
    int index = -1;
    if (eq == std::string::npos || !TryStrToInt(text.substr(0, eq), index)) return -1;
    return index >= 0 && index < static_cast<int>(model().warnings.size()) ? index : -1;
}

void TtWarnings::FormShow(TObject*) {
    err_lok();
    const std::vector<error_spec>& warnings = model().warnings;
    lb_err->BeginUpdate();
    lb_err->Clear();
    for (std::size_t i = 0; i < warnings.size(); ++i)
        lb_err->Items().Add(Format("%d=%s | %s", {static_cast<int>(i), warnings[i].title, warnings[i].message}));
    lb_err->EndUpdate();
    if (warnings.empty()) return;
    // The places lie in the node table: its page shows. Looking at the
    // warnings changes nothing of the project.
    Form1->PageControl1->SetActivePage(Form1->ts_Data);
    Form1->PageControl1Change(nullptr);
    Form1->sg1->SetFocus();
    if (lb_err->ItemIndex() < 0) lb_err->SetItemIndex(0);
    lb_err->SetFocus();
    sb_GoToNode->SetEnabled(true);
}

void TtWarnings::FormClose(TObject*, TCloseAction&) {
    const TStringList& items = lb_err->Items();
    if (items.Count() == 0) return;
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(items.Count()));
    for (int i = 0; i < items.Count(); ++i) lines.push_back(items[i]);
    // Written beside the old file and renamed over it: a write that fails
    // leaves the old file whole, says why, and the dialog closes all the same.
    try {
        write_lines(error_log_path(), lines);
    } catch (const EInOutError& e) {
        if (TApplication* app = Application()) app->ShowException(e);
    }
}

void TtWarnings::lb_errDrawItem(TWinControl*, int Index, TRect Rect, TOwnerDrawState State) {
    TCanvas* canvas = lb_err->Canvas();
    if (!canvas || Index < 0 || Index >= lb_err->Items().Count()) return;
    const int w = line_warning(Index);
    if (w < 0) return;
    const error_spec& e = model().warnings[static_cast<std::size_t>(w)];
    canvas->Brush.Style = TBrushStyle::bsSolid;
    canvas->Brush.Color = clWhite;
    canvas->FillRect(Rect);
    canvas->Font.Color = clWindowText;
    const int label_width = canvas->TextWidth(e.title);
    canvas->Brush.Color = e.color;
    const TRect box{Rect.Left + 2, Rect.Top, Rect.Left + label_width + 8, Rect.Bottom - 2};
    canvas->FillRect(box);
    canvas->TextOut(box.Left + 4, Rect.Top + 1, e.title);
    canvas->Brush.Color = clWhite;
    canvas->TextOut(Rect.Left + label_width + 12, Rect.Top + 1, e.message);
    // The selected line keeps its white ground and is framed, as the old
    // list framed the item with the focus.
    if (State & odSelected) {
        canvas->Brush.Color = clHighlight;
        canvas->FrameRect(Rect);
    }
}

void TtWarnings::pokaz_kom(bool double_click) {
    const int w = line_warning(lb_err->ItemIndex());
    if (w < 0) return;
    const error_spec e = model().warnings[static_cast<std::size_t>(w)];
    const int a = e.first, b = e.second;
    switch (e.kind) {
        case 'd': go_to_cell(a, b); break;
        case '2': {
            if (!select_profile(a)) break;
            if (double_click) wstaw(true);
            TStringAlignGrid* grid = Form1->sg1;
            const int ter = model().position_of(column_kind::ter);
            go_to_cell(ter < grid->ColCount() ? ter : grid->Col(), grid->RowCount() - 1);
            break;
        }
        case 'l':
            if (select_profile(a)) go_to_cell(Form1->sg1->Col(), b + 2);
            break;
        case 'r':
        case 'u':
        case 'h':
            if (select_profile(a)) go_to_cell(0, b + 2);
            break;
        case 's': {
            const int object = model().position_of(column_kind::obiekt);
            if (object < Form1->sg1->ColCount() && select_profile(a)) go_to_cell(object, b + 2);
            break;
        }
        case 'b': {
            const int pipe = model().position_of(column_kind::dno);
            if (select_profile(a)) go_to_cell(pipe < Form1->sg1->ColCount() ? pipe : 0, b + 2);
            break;
        }
        case 'k':
            if (tKosztorys->Visible() && a < tKosztorys->tv_koszt->Items().Count())
                tKosztorys->tv_koszt->SetSelected(tKosztorys->tv_koszt->Items().Item(a));
            break;
        case 'z':
            // Labour priced at nothing: the estimate's tab and its first such position.
            if (tKosztorys->Visible() && a < static_cast<int>(cost_data().estimates.size())) {
                tKosztorys->tabs_odswiez(static_cast<uint16_t>(a));
                tKosztorys->utworz_drzewo();
                tKosztorys->tv_koszt->FullExpand();
                if (b < tKosztorys->tv_koszt->Items().Count())
                    tKosztorys->tv_koszt->SetSelected(tKosztorys->tv_koszt->Items().Item(b));
            }
            break;
        default: break;
    }
}

void TtWarnings::lb_errClick(TObject*) { pokaz_kom(false); }

void TtWarnings::lb_errDblClick(TObject*) {
    pokaz_kom(true);
    Close();
}

void TtWarnings::sb_GoToNodeClick(TObject* Sender) { lb_errDblClick(Sender); }

void TtWarnings::pm_WarningsPopup(TObject*) {
    // The library commands serve a position missing from the library.
    const int w = line_warning(lb_err->ItemIndex());
    // (a bill line the template prices nowhere has no key to serve)
    const bool missing_position = w >= 0 && model().warnings[static_cast<std::size_t>(w)].kind == 'k' &&
                                  model().warnings[static_cast<std::size_t>(w)].title != no_template_position_title();
    const bool estimate = tKosztorys->Visible() && missing_position;
    a_AddPositionToRMS->SetVisible(estimate);
    mi_UseExistingItem->SetVisible(estimate);
    mi_AddToIgnored->SetVisible(estimate);
    mi_Copy2Clipboard->SetVisible(true);
    for (int i = 0; i < pm_Warnings->Items()->Count(); ++i)
        if (TMenuItem* item = pm_Warnings->Items()->Items(i); item->IsLine()) item->SetVisible(estimate);
}

namespace {

// The warning at the selected line's position in the list, nullptr when none.
const error_spec* selected_warning(const TtWarnings& dialog) {
    const int line = dialog.lb_err->ItemIndex();
    const auto& warnings = model().warnings;
    if (line < 0 || line >= static_cast<int>(warnings.size())) return nullptr;
    return &warnings[static_cast<std::size_t>(line)];
}

}  // namespace

void TtWarnings::a_AddPositionToRMSClick(TObject*) {
    const error_spec* e = selected_warning(*this);
    if (!e) return;
    // The position editor takes the key handed to it as a new library
    // position, and the tag of its colour box asks for the new-position mode.
    tKosztorysPoz->passed_key = e->subject();
    tKosztorysPoz->pColor->Tag = 1;
    tKosztorysPoz->ShowModal();
}

void TtWarnings::mi_UseExistingItemClick(TObject*) { tKosztorysAlias->ShowModal(); }

void TtWarnings::mi_AddToIgnoredClick(TObject*) {
    const error_spec* e = selected_warning(*this);
    if (!e) return;
    TStringList& lines = tKosztorysOptions->m_IgnoredList->Lines();
    for (int i = 0; i < lines.Count(); ++i)
        if (lines[i] == e->subject()) return;
    lines.Add(e->subject());
}

void TtWarnings::mi_Copy2ClipboardClick(TObject*) {
    std::string text;
    const TStringList& items = lb_err->Items();
    for (int i = 0; i < items.Count(); ++i) text += items[i] + "\r\n";
    services().set_clipboard_text(text);
}
