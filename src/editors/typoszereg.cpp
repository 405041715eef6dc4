// The pipe-series window's handlers: the list of the project's series, the
// series added from the library and edited in the object editor, deleted,
// and the profiles' default series.
#include <algorithm>

#include "forms/ed_obiekt.h"
#include "forms/objects.h"
#include "forms/rys1.h"
#include "forms/typoszereg.h"
#include "model/flows.h"
#include "model/messages.h"
#include "model/pipe_series.h"
#include "model/recalculation.h"
#include "model/project_edit.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/sysutils.h"
#include "widgets/aligrid.h"

namespace {

// Passed to odswiez_idx_w_odc in place of a profile index, and as its second argument, wherever
// these handlers refresh more than the current profile's single case.
constexpr uint16_t every = 0xFFFF;
// Checked only in a_AddExecute; the refusal message there spells out the number itself, so both
// change together.
constexpr std::size_t series_limit = 100;

// Null whenever the stored index is past the end, e.g. with no profiles at all. Each caller checks
// for null before use.
odcinek* current_profile() {
    model_state& m = model();
    return m.current_profile < m.profiles.size() ? &m.profiles[m.current_profile] : nullptr;
}

// The current profile recalculated and, when it has nodes, its cells
// coloured by their series.
void recalculate_current() {
    model_state& m = model();
    const odcinek* p = current_profile();
    if (!p) return;
    przelicz(m.current_profile, false, 255);
    // koloruj_komorki takes the first and last node index: three nodes give 0 and 2. The emptiness
    // check keeps a last index of -1 from being passed.
    if (!p->nodes.empty()) view().koloruj_komorki(0, static_cast<int>(p->nodes.size()) - 1);
}

}  // namespace

void TtPipeSystem::odswiez() {
    const int selected = std::max(lb_System->ItemIndex(), 0);
    TStringList& lines = lb_System->Items();
    lines.Clear();
    // Each line reads "id=name". Drawing ignores this text and reads pipe_series by the same
    // index, so the lines must match the series in count and order. usun quotes a line in its
    // question.
    for (const mat_rura_typosz& s : model().project.pipe_series) lines.Add(Format("%d=%s", {s.main.id, s.main.name}));
    if (selected < lines.Count()) lb_System->SetItemIndex(selected);
    lb_System->Invalidate();
}

// Draws one row: the background, a 14-pixel swatch in the series' colour, then "name [producer]"
// from its left edge plus 20. A row whose index has no series in the project stays undrawn.
void TtPipeSystem::lb_SystemDrawItem(TWinControl*, int index, TRect rect, TOwnerDrawState state) {
    TCanvas* canvas = lb_System->Canvas();
    const auto& series = model().project.pipe_series;
    if (!canvas || index < 0 || static_cast<std::size_t>(index) >= series.size()) return;
    const mat_rura_typosz& s = series[static_cast<std::size_t>(index)];
    const bool selected = state & odSelected;
    canvas->Brush.Style = TBrushStyle::bsSolid;
    canvas->Brush.Color = selected ? clHighlight : clWindow;
    canvas->FillRect(rect);
    canvas->Brush.Color = s.adds.color;
    canvas->FillRect(TRect{rect.Left + 2, rect.Top + 2, rect.Left + 16, rect.Bottom - 1});
    canvas->Brush.Color = selected ? clHighlight : clWindow;
    canvas->Font.Color = selected ? clHighlightText : clWindowText;
    const odcinek* p = current_profile();
    // A profile with no default stores a negative id, so a negative series id never turns a row
    // bold.
    const bool profile_default = p && p->main_typosz_id >= 0 && p->main_typosz_id == s.main.id;
    canvas->Font.Style = profile_default ? TFontStyles{fsBold} : 0u;
    canvas->TextOut(rect.Left + 20, rect.Top + 1, Format("%s [%s]", {s.main.name, s.adds.producer}));
}

// Gives the list the main grid's font size and row height. "Default for all" needs at least two
// profiles. "Same type" needs another profile with the current profile's network type; with no
// current profile, same_type is 0 and it stays disabled.
void TtPipeSystem::FormShow(TObject*) {
    model_state& m = model();
    if (Form1) {
        TFont font = lb_System->Font();
        font.SetSize(Form1->sg1->Font().Size());
        lb_System->SetFont(font);
        lb_System->ItemHeight = Form1->sg1->DefaultRowHeight();
    }
    const odcinek* p = current_profile();
    const auto same_type = p ? std::count_if(m.profiles.begin(), m.profiles.end(),
                                             [p](const odcinek& o) { return o.networktype == p->networktype; })
                             : 0;
    a_SetAsDefaultForAll->SetEnabled(m.profiles.size() > 1);
    a_SetAsDefaultForAllTheSameType->SetEnabled(same_type > 1);
    odswiez();
}

void TtPipeSystem::FormClose(TObject*, TCloseAction&) {
    model_state& m = model();
    // Only once the project has no series left: every node of every profile loses its series, and
    // the current profile's cells in the fi column get their font reset.
    if (m.project.pipe_series.empty()) {
        for (odcinek& p : m.profiles)
            for (wezel& w : p.nodes) w.tidx = -1;
        const odcinek* p = current_profile();
        const int column = m.position_of(column_kind::fi);
        // Node i sits in grid row i + 2, so three nodes reset rows 2 to 4. The column is skipped
        // when it lies past the grid's columns.
        if (p && Form1 && column < Form1->sg1->ColCount())
            for (std::size_t i = 0; i < p->nodes.size(); ++i)
                Form1->sg1->reset_cell_font(column, static_cast<int>(i) + 2);
    }
    // Runs on each close, whether or not series remain.
    odswiez_idx_w_odc(every, every);
}

void TtPipeSystem::a_AddExecute(TObject*) {
    project_edit edit;
    model_state& m = model();
    projekt& project = m.project;
    // At 100 series the library is not opened at all.
    if (project.pipe_series.size() >= series_limit) {
        MessageBox("Projekt może zawierać maks. 100 typoszeregów"_cp, MB_OK);
        return;
    }
    // The library opens on every series it holds: a search the series'
    // texts do not hold would show none.
    tObjects->e_Search->SetText("");
    object_context ctx;
    ctx.opener = object_opener::pipe_series;
    ctx.mode = 0;
    ctx.kind = "pipe";
    // An addition is detected only by the count growing: an OK with the same count just refreshes
    // the list.
    const std::size_t before = project.pipe_series.size();
    if (tObjects->show_for(ctx) != mrOk || project.pipe_series.size() == before) {
        odswiez();
        return;
    }
    // Each series added becomes the current profile's default, as the line
    // under the list says: its nodes' pipes take the series.
    odswiez();
    // Assumes the library appends, so the new series is the last line. When several are added in
    // one visit, only the last becomes the default.
    lb_System->SetItemIndex(static_cast<int>(project.pipe_series.size()) - 1);
    if (odcinek* p = current_profile()) p->main_typosz_id = project.pipe_series.back().main.id;
    // Refreshes the nodes of the current profile alone, then recalculates it.
    odswiez_idx_w_odc(m.current_profile, every);
    recalculate_current();
    lb_System->Invalidate();
}

void TtPipeSystem::usun(int index) {
    project_edit edit;
    model_state& m = model();
    auto& series = m.project.pipe_series;
    // The index must exist both in the project and among the list's lines, since the question
    // quotes that line.
    if (index < 0 || static_cast<std::size_t>(index) >= series.size() || index >= lb_System->Items().Count()) return;
    const std::string question =
        Format(msg("msg_PipieSystemDeleteQuestion", "Na pewno usunąć typoszereg z projektu?"_cp),
               {lb_System->Items()[index]});
    if (MessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // The id is taken before the erase, because nodes refer to a series by id (tidx) and not by
    // position.
    const int32_t id = series[static_cast<std::size_t>(index)].main.id;
    series.erase(series.begin() + index);
    lb_System->Items().Delete(index);
    if (lb_System->Items().Count() > 0) lb_System->SetItemIndex(std::max(index - 1, 0));
    for (odcinek& p : m.profiles)
        for (wezel& w : p.nodes)
            if (w.tidx == id) w.tidx = -1;
    if (const odcinek* p = current_profile()) {
        odswiez_idx_w_odc(m.current_profile, every);
        if (!p->nodes.empty()) view().koloruj_komorki(0, static_cast<int>(p->nodes.size()) - 1);
    }
    lb_System->Invalidate();
}

void TtPipeSystem::a_DeleteExecute(TObject*) { usun(lb_System->ItemIndex()); }

// Opens the object editor on the selected series. The series then gets back the id it had before,
// which nodes and profiles refer to. The index is checked again after the editor closes, in case
// the series count changed.
void TtPipeSystem::a_EditExecute(TObject*) {
    auto& series = model().project.pipe_series;
    const int index = lb_System->ItemIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= series.size()) return;
    const int32_t id = series[static_cast<std::size_t>(index)].main.id;
    object_context ctx;
    ctx.opener = object_opener::pipe_series;
    ctx.mode = 1;
    ctx.kind = "pipe";
    if (tObjectProp->show_for(ctx, index) != mrOk) return;
    if (static_cast<std::size_t>(index) < series.size()) series[static_cast<std::size_t>(index)].main.id = id;
    // What "Ustaw jako domyślny" does while the editor shows: the list and
    // the nodes' series brought up to date.
    odswiez();
    odswiez_idx_w_odc(every, every);
    recalculate_current();
}

// Toggles the selected series as the current profile's default: with default 5, selecting id 5
// gives -1; with -1 or 7 it gives 5. Nothing is toggled while the object editor shows, but the
// nodes are still refreshed and the profile recalculated.
void TtPipeSystem::a_SetAsDefaultExecute(TObject*) {
    project_edit edit;
    model_state& m = model();
    odswiez();
    odcinek* p = current_profile();
    if (!p) return;
    const int line = lb_System->ItemIndex();
    if (!tObjectProp->Visible() && line >= 0 && static_cast<std::size_t>(line) < m.project.pipe_series.size()) {
        const int32_t id = m.project.pipe_series[static_cast<std::size_t>(line)].main.id;
        // A second press on the profile's default clears it.
        p->main_typosz_id = p->main_typosz_id < 0 || p->main_typosz_id != id ? id : -1;
    }
    odswiez_idx_w_odc(m.current_profile, every);
    recalculate_current();
    lb_System->Invalidate();
}

// Gives the selected series to every profile (all) or to those sharing the current profile's
// network type letter. For the "same type" case, the question names the type from the combo box as
// "\"type\" ", with its trailing space, right before "w projekcie". The question is asked even
// when nothing can be assigned: no line selected, no current profile, or the editor open.
void TtPipeSystem::SetAsDefault(bool all) {
    project_edit edit;
    model_state& m = model();
    odcinek* current = current_profile();
    std::string type;
    if (!all && Form1) {
        const int item = Form1->cb_NetworkType->ItemIndex();
        if (item >= 0 && item < Form1->cb_NetworkType->Items().Count())
            type = "\"" + Form1->cb_NetworkType->Items()[item] + "\" ";
    }
    const std::string question = Format(msg("msg_SetPipeSystemForAll",
                                            "Czy przypisać wybrany typoszereg do wszystkich profili %sw projekcie?"_cp),
                                        {type});
    if (MessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    const int line = lb_System->ItemIndex();
    if (current && !tObjectProp->Visible() && line >= 0 &&
        static_cast<std::size_t>(line) < m.project.pipe_series.size()) {
        const int32_t id = m.project.pipe_series[static_cast<std::size_t>(line)].main.id;
        const char letter = current->networktype;
        for (odcinek& p : m.profiles)
            if (all || p.networktype == letter) p.main_typosz_id = id;
    }
    // Every profile may have changed, so all nodes are refreshed, though only the current profile
    // is recalculated.
    odswiez_idx_w_odc(every, every);
    recalculate_current();
    odswiez();
}

void TtPipeSystem::a_SetAsDefaultForAllExecute(TObject*) { SetAsDefault(true); }

void TtPipeSystem::a_SetAsDefaultForAllTheSameTypeExecute(TObject*) { SetAsDefault(false); }

void TtPipeSystem::lb_SystemKeyDown(TObject*, Word& key, TShiftState shift) {
    // Shortcuts work only with no Ctrl, Alt or Shift held.
    if (shift & (ssCtrl | ssAlt | ssShift)) return;
    switch (key) {
        case VK_ESCAPE: SetModalResult(mrCancel); break;
        case VK_RETURN: a_Edit->Execute(); break;
        case VK_DELETE: a_Delete->Execute(); break;
        case VK_INSERT: a_Add->Execute(); break;
        default: return;
    }
    // Only the four handled keys are consumed; the default case returns so any other key reaches
    // the list.
    key = 0;
}

void TtPipeSystem::connect_handlers() {
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    lb_System->OnDrawItem = [this](TWinControl* c, int i, TRect r, TOwnerDrawState st) {
        lb_SystemDrawItem(c, i, r, st);
    };
    lb_System->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { lb_SystemKeyDown(s, k, sh); };
    // A double-click edits, the same as Enter.
    lb_System->OnDblClick = [this](TObject*) { a_Edit->Execute(); };
    a_Add->OnExecute = [this](TObject* s) { a_AddExecute(s); };
    a_Edit->OnExecute = [this](TObject* s) { a_EditExecute(s); };
    a_Delete->OnExecute = [this](TObject* s) { a_DeleteExecute(s); };
    a_SetAsDefault->OnExecute = [this](TObject* s) { a_SetAsDefaultExecute(s); };
    a_SetAsDefaultForAll->OnExecute = [this](TObject* s) { a_SetAsDefaultForAllExecute(s); };
    a_SetAsDefaultForAllTheSameType->OnExecute = [this](TObject* s) { a_SetAsDefaultForAllTheSameTypeExecute(s); };
}
