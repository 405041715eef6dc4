// The table's bulk commands on the 5,000-node profile, the paste of long
// columns and the search over a large project. A headless program with
// every window is built first, since the commands read the live controls.
// Goals in a Release build: the bulk change, the interpolation and the
// column transfer each under 30, 30 and 50 ms; five columns of 5,000 lines
// pasted into an empty profile under 100 ms, and a 5,000-line paste through
// the side panel likewise; the search's showing under 150 ms and one typed
// character under 50 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "bench_program.h"
#include "forms/cols.h"
#include "forms/rys1.h"
#include "forms/search.h"
#include "long_profile.h"
#include "model/columns.h"
#include "model/state.h"
#include "platform/forms.h"
#include "platform/sysutils.h"
#include "project_generator.h"

namespace {

// --- bulk change and interpolation ---

// The main table's selection: one column, every row of the profile.
void select_all_rows(column_kind kind) {
    const int col = model().position_of(kind);
    Form1->sg1->FocusCell(col, 2, true);
    Form1->sg1->SetSelection(TGridRect{col, 2, col, long_profile::kNodes + 1});
}

// "Zmień o" 0.1 on the pipe ordinate of every row, as OK in the new-value
// dialog runs it: the values changed, each recorded for undo into the one
// step of the change, one recalculation of the profile, the table written
// again and the rows recoloured. The dialog is reached by
// its components' names.
void BulkChangePipeOrdinate(benchmark::State& state) {
    HeadlessProgram program("halvoren_table_commands_bench_", true);
    long_profile::make_long_profile();
    select_all_rows(column_kind::dno);
    auto* dialog = dynamic_cast<TForm*>(Application()->FindComponent("tNewValue"));
    auto* how = dynamic_cast<TRadioGroup*>(dialog->FindComponent("rg_NewValue"));
    auto* value = dynamic_cast<TEdit*>(dialog->FindComponent("e_NewValue"));
    auto* compare = dynamic_cast<TEdit*>(dialog->FindComponent("e_CurrentValue"));
    auto* ok = dynamic_cast<TButton*>(dialog->FindComponent("b_OK"));
    how->SetItemIndex(2);
    value->SetText("0.1");
    compare->SetText("");
    const double before = model().profiles[0].nodes.back().dno.s1;
    for (auto _ : state) {
        ok->OnClick(ok);
        benchmark::DoNotOptimize(model().profiles[0].nodes.back().dno);
    }
    if (model().profiles[0].nodes.back().dno.s1 <= before) state.SkipWithError("the last row was not changed");
    state.SetLabel("5000 nodes");
}

// Existing terrain interpolated from the first row to the last
// ("Interpoluj pomiędzy węzłami"), the changed values recorded for undo, the
// profile recalculated and the table written again.
void InterpolateTerrain(benchmark::State& state) {
    HeadlessProgram program("halvoren_table_commands_bench_", true);
    long_profile::make_long_profile();
    select_all_rows(column_kind::ter);
    // A bump in the middle that the interpolation takes away.
    model().profiles[0].nodes[long_profile::kNodes / 2].ter = value_pair(200);
    for (auto _ : state) {
        Form1->mi_InterpolationBetweenNodesClick(Form1->mi_InterpolationBetweenNodes);
        benchmark::DoNotOptimize(model().profiles[0].nodes[1].ter);
    }
    if (model().profiles[0].nodes[long_profile::kNodes / 2].ter.s1 > 150)
        state.SkipWithError("nothing was interpolated");
    state.SetLabel("5000 nodes");
}

BENCHMARK(BulkChangePipeOrdinate)->Unit(benchmark::kMillisecond);
BENCHMARK(InterpolateTerrain)->Unit(benchmark::kMillisecond);
// --- end of bulk change and interpolation ---

// --- column transfer ---
// The existing terrain of every node moved into line 1 with "usuń" (the
// terrain left empty), then back the same way, so that each run moves
// 5,000 entered pairs: two undo entries per node, the recalculation of the
// profile, the table written again and every node recoloured. Goal under
// 50 ms per transfer.
void TerrainIntoLine1Deleted(benchmark::State& state) {
    HeadlessProgram program("halvoren_table_commands_bench_", true);
    long_profile::make_long_profile();
    tcols->cb_OnlyCurrentNode->SetChecked(false);
    tcols->rg_SourceColData->SetItemIndex(1);
    const auto terrain = static_cast<uint8_t>(index_of(column_kind::ter));
    const auto line1 = static_cast<uint8_t>(index_of(column_kind::lin));
    bool back = false;
    for (auto _ : state) {
        if (back) Form1->cols_exchange(line1, terrain);
        else Form1->cols_exchange(terrain, line1);
        back = !back;
        benchmark::DoNotOptimize(model().profiles[0].nodes[10].lin);
    }
    state.SetLabel("5000 nodes");
}
BENCHMARK(TerrainIntoLine1Deleted)->Unit(benchmark::kMillisecond);
// --- end of column transfer ---

// --- paste ---
// Columns of 5,000 lines pasted with the table's paste command into an
// empty profile, one column after the other as a person pastes them from a
// spreadsheet: terrain (the nodes appended), pipe ordinate, chainage,
// diameter (over the automatic diameters: the replace question answered
// Yes) and comment. Each paste checks every line, stores it, records one
// undo step, recalculates the profile and writes the table once. Goal: the
// five together under 100 ms.
constexpr int kPasteLines = 5000;

std::string pasted_column(const std::function<std::string(int)>& line) {
    std::string text;
    for (int i = 0; i < kPasteLines; ++i) text += line(i) + "\r\n";
    return text;
}

// An empty profile shown in the table, chainages entered, nothing to undo.
void empty_profile() {
    model_state& m = model();
    m.profiles.resize(1);
    m.profiles[0].nodes.clear();
    m.profiles[0].stala_odleglosci = 1;
    m.undo_list.clear();
    m.redo_list.clear();
    Form1->tabs_odswiez(0);
}

void paste_into_table(HeadlessProgram& program, column_kind kind, const std::string& text) {
    program.services().clipboard = text;
    program.services().answer(IDYES);  // should the cells hold values already
    Form1->sg1->FocusCell(model().position_of(kind), 2, true);
    Form1->a_CellPaste->Execute();
}

void PasteFiveColumnsIntoAnEmptyProfile(benchmark::State& state) {
    HeadlessProgram program("halvoren_table_commands_bench_", true);
    topcje->cb_AutoCalculatedCellColor->SetChecked(true);
    const std::string terrain = pasted_column([](int i) { return FloatToStr(120.0 - 0.01 * i); });
    const std::string pipe = pasted_column([](int i) { return FloatToStr(118.0 - 0.012 * i); });
    const std::string chainage = pasted_column([](int i) { return FloatToStr(10.0 * i); });
    const std::string diameter = pasted_column([](int i) { return i < kPasteLines / 2 ? "200" : "250"; });
    const std::string comment = pasted_column([](int i) { return "studnia nr " + std::to_string(i + 1); });
    for (auto _ : state) {
        state.PauseTiming();
        empty_profile();
        state.ResumeTiming();
        paste_into_table(program, column_kind::ter, terrain);
        paste_into_table(program, column_kind::dno, pipe);
        paste_into_table(program, column_kind::odl, chainage);
        paste_into_table(program, column_kind::fi, diameter);
        paste_into_table(program, column_kind::kom, comment);
        benchmark::DoNotOptimize(model().profiles[0].nodes.back().zag);
    }
    const auto& nodes = model().profiles[0].nodes;
    if (nodes.size() != static_cast<std::size_t>(kPasteLines) || nodes.back().fi.s1 != 250 ||
        nodes.back().odl != 10.0 * (kPasteLines - 1) || nodes.back().kom != "studnia nr 5000" ||
        model().undo_list.size() != 5)
        state.SkipWithError("the columns were not pasted");
    state.SetLabel("5 x 5000 lines");
}
BENCHMARK(PasteFiveColumnsIntoAnEmptyProfile)->Unit(benchmark::kMillisecond);

// Line 1 of 5,000 nodes pasted through its row of the side panel (Ctrl+V
// there): the nodes appended, each line stored into its node. Goal under
// 100 ms.
void PasteSidePanelRowIntoAnEmptyProfile(benchmark::State& state) {
    HeadlessProgram program("halvoren_table_commands_bench_", true);
    const std::string line1 = pasted_column([](int i) { return FloatToStr(119.0 - 0.01 * i); });
    int row = -1;
    for (int r = 1; r < Form1->sag_Panel->RowCount(); ++r)
        if (model().kind_at(static_cast<uint8_t>(Form1->panel_position(r))) == column_kind::lin) row = r;
    if (row < 0) {
        state.SkipWithError("line 1 is not in the side panel");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        empty_profile();
        Form1->sg1->FocusCell(0, 2, true);
        Form1->sag_Panel->FocusCell(2, row, true);
        program.services().clipboard = line1;
        state.ResumeTiming();
        Form1->panel_paste();
        benchmark::DoNotOptimize(model().profiles[0].nodes.back().lin_used);
    }
    const auto& nodes = model().profiles[0].nodes;
    if (nodes.size() != static_cast<std::size_t>(kPasteLines) ||
        std::fabs(nodes.back().lin.s1 - (119.0 - 0.01 * (kPasteLines - 1))) > 1e-9 || model().undo_list.size() != 1)
        state.SkipWithError("the row was not pasted");
    state.SetLabel("5000 lines");
}
BENCHMARK(PasteSidePanelRowIntoAnEmptyProfile)->Unit(benchmark::kMillisecond);
// --- end of paste ---

// --- search ---
// The search over the project of recalc_bench (250 profiles of 500 nodes):
// its showing (the candidates made, the kept text applied) with an empty
// text (the profiles listed) and with "s" kept (every node listed), and one
// character typed: "s" into the empty edit (every node listed) and "7"
// after "s12" (one node of each profile). Goals: showing under 150 ms, a
// typed character under 50 ms.
constexpr int kSearchProfiles = 250;
constexpr int kSearchNodes = 500;

void BM_SearchShowing(benchmark::State& state) {
    HeadlessProgram program("halvoren-search-bench", true);
    build_project(kSearchProfiles, kSearchNodes);
    tSearch->Tag = 0;
    tSearch->e_Search->SetText(state.range(0) != 0 ? "s" : "");
    for (auto _ : state) {
        program.services().on_modal("TtSearch", [](TForm&) {});
        tSearch->ShowModal();
    }
    state.counters["candidates"] = static_cast<double>(tSearch->candidates().size());
    state.counters["results"] = tSearch->l_Results->Items().Count();
}
BENCHMARK(BM_SearchShowing)->ArgName("kept_s")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SearchTypedCharacter(benchmark::State& state) {
    HeadlessProgram program("halvoren-search-bench", true);
    build_project(kSearchProfiles, kSearchNodes);
    tSearch->Tag = 0;
    const bool narrow = state.range(0) != 0;
    const std::string before = narrow ? "s12" : "";
    const std::string after = narrow ? "s127" : "s";
    tSearch->e_Search->SetText(before);
    program.services().on_modal("TtSearch", [](TForm&) {});
    tSearch->ShowModal();
    for (auto _ : state) {
        tSearch->e_Search->SetText(after);
        state.PauseTiming();
        tSearch->e_Search->SetText(before);
        state.ResumeTiming();
    }
    tSearch->e_Search->SetText(after);
    state.counters["results"] = tSearch->l_Results->Items().Count();
}
BENCHMARK(BM_SearchTypedCharacter)->ArgName("narrow")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// --- end of search ---

}  // namespace
