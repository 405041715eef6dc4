// The table's bulk commands on the 5,000-node profile and the search over a
// large project. A headless program with every window is built first, since
// the commands read the live controls. Goals in a Release build: the bulk
// change, the interpolation and the column transfer each under 30, 30 and
// 50 ms; the search's showing under 150 ms and one typed character under
// 50 ms.
#include <benchmark/benchmark.h>

#include "bench_program.h"
#include "long_profile.h"

#include <cstdint>

#include "forms/cols.h"
#include "forms/rys1.h"
#include "model/columns.h"
#include "model/state.h"

namespace {

// --- bulk change and interpolation ---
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
// --- end of search ---

}  // namespace
