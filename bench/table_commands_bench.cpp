// The table's bulk commands on the 5,000-node profile and the search over a
// large project. A headless program with every window is built first, since
// the commands read the live controls. Goals in a Release build: the bulk
// change, the interpolation and the column transfer each under 30, 30 and
// 50 ms; the search's showing under 150 ms and one typed character under
// 50 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench_program.h"
#include "forms/cols.h"
#include "forms/rys1.h"
#include "forms/search.h"
#include "long_profile.h"
#include "model/columns.h"
#include "model/state.h"
#include "platform/forms.h"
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
    if (model().profiles[0].nodes[long_profile::kNodes / 2].ter.s1 > 150) state.SkipWithError("nothing was interpolated");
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
        if (back)
            Form1->cols_exchange(line1, terrain);
        else
            Form1->cols_exchange(terrain, line1);
        back = !back;
        benchmark::DoNotOptimize(model().profiles[0].nodes[10].lin);
    }
    state.SetLabel("5000 nodes");
}
BENCHMARK(TerrainIntoLine1Deleted)->Unit(benchmark::kMillisecond);
// --- end of column transfer ---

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
