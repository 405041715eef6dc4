// The table's bulk commands on the 5,000-node profile and the search over a
// large project. A headless program with every window is built first, since
// the commands read the live controls. Goals in a Release build: the bulk
// change, the interpolation and the column transfer each under 30, 30 and
// 50 ms; the search's showing under 150 ms and one typed character under
// 50 ms.
#include <benchmark/benchmark.h>

#include "bench_program.h"
#include "long_profile.h"

namespace {

// --- bulk change and interpolation ---

// The main table's selection: one column, every row of the profile.
void select_all_rows(column_kind kind) {
    const int col = model().position_of(kind);
    Form1->sg1->FocusCell(col, 2, true);
    Form1->sg1->SetSelection(TGridRect{col, 2, col, long_profile::kNodes + 1});
}

// "Zmień o" 0.1 on the pipe ordinate of every row, as OK in the new-value
// dialog runs it: the values changed, one recalculation of the profile, the
// table written again and the rows recoloured. The dialog is reached by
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
// ("Interpoluj pomiędzy węzłami"), the table written again.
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
// --- end of column transfer ---

// --- search ---
// --- end of search ---

}  // namespace
