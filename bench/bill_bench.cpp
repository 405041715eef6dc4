// The bill of materials and the statistics pass on the project of
// recalc_bench (250 profiles of 500 nodes) with the attachments of
// project_file_bench, to which a step of its own adds what the bill reads:
// water-meter sumps, a pipe series with commercial lengths on half the
// profiles, fittings and changes of material, added materials and a
// treatment-plant profile.
//
//   BillSplit   zestawienie_materialow with the pipes cut into bars, right
//               after a drawing of the profile sheet (the statistics
//               dialog's and the template chooser's road), whose ring
//               counts it takes;
//   BillWhole   the same in the estimate's mode 11111;
//   BillCounted the bill with no drawing before it (the network export's
//               road): the profile sheet counted without a file first;
//   ProStat     the statistics pass (earthwork volumes of every profile).
//
// One drawing pass first; before each timed run the drawing's sump reset
// and refresh run outside the timing, so every sump is counted, and the
// drawing's ring counts are marked as just left. Goal: BillSplit, BillWhole
// and ProStat each under 100 ms in a Release build; BillCounted is reported.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_program.h"
#include "bill_sources.h"
#include "costing/bill.h"
#include "costing/statistics.h"
#include "drawing/drawing_state.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/sumps.h"

namespace {

constexpr int kProfiles = 250;
constexpr int kNodes = 500;

// The program and its project, made once for all the benchmarks and ended
// by main before the exit (after it the program's statics are gone).
std::unique_ptr<HeadlessProgram> headless;

void prepare() {
    if (headless) return;
    headless = std::make_unique<HeadlessProgram>("halvoren_bill_bench_", true);
    build_bill_project(kProfiles, kNodes);
    Form1->draw_make("out");
}

void refresh_sumps() {
    model_state& m = model();
    zeruj_studzienki();
    for (std::size_t i = 0; i < m.profiles.size(); ++i)
        for (std::size_t j = 0; j < m.profiles[i].nodes.size(); ++j)
            if (m.profiles[i].nodes[j].obiekt == "sump")
                odswiez_studzienke(static_cast<int>(i), static_cast<int>(j), -1, false);
}

// The bill in one mode, with the pipes of a series cut where the mode lets:
// right after the drawing, or with no drawing before it.
void run_bill(benchmark::State& state, int mode, bool after_drawing = true) {
    prepare();
    topcje->cb_SplitPipes->SetChecked(true);
    for (auto _ : state) {
        state.PauseTiming();
        refresh_sumps();
        drawing().sheet_materials_left = after_drawing;
        state.ResumeTiming();
        zestawienie_materialow(mode);
    }
    state.counters["lines"] = static_cast<double>(model().project.bill.size());
}

void BM_BillSplit(benchmark::State& state) { run_bill(state, 0); }
BENCHMARK(BM_BillSplit)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BillWhole(benchmark::State& state) { run_bill(state, bill_mode_whole_pipes); }
BENCHMARK(BM_BillWhole)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BillCounted(benchmark::State& state) { run_bill(state, 0, false); }
BENCHMARK(BM_BillCounted)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProStat(benchmark::State& state) {
    prepare();
    for (auto _ : state) {
        state.PauseTiming();
        refresh_sumps();
        state.ResumeTiming();
        pro_stat();
    }
    state.counters["excavation_m3"] = model().project.statistics.volume_excavation;
}
BENCHMARK(BM_ProStat)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    headless.reset();
    return 0;
}
