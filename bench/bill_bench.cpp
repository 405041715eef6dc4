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

#include <iterator>
#include <memory>
#include <string>

#include "bench_program.h"
#include "costing/bill.h"
#include "costing/statistics.h"
#include "drawing/drawing_state.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/sumps.h"
#include "platform/cp1250.h"
#include "project_attachments.h"
#include "project_generator.h"

namespace {

constexpr int kProfiles = 250;
constexpr int kNodes = 500;

// What the bill reads beyond the generator and the attachments.
void add_bill_sources() {
    model_state& m = model();
    for (std::size_t q = 0; q < m.profiles.size(); ++q)
        for (wezel& w : m.profiles[q].nodes) w.wez = "p" + std::to_string(q + 1) + w.wez;
    mat_rura_typosz series;
    series.main.name = "PVC-U SN8";
    series.adds.producer = "Maker";
    series.adds.material = "PVC-U";
    series.adds.type = "k";
    series.thickness = {"5.9", "7.7"};
    series.length = {"6000|3000|1000", "6000|2000"};
    series.indexes = {"K1|K2|K3", "K4|K5"};
    series.diameter = {"200", "250"};
    m.project.pipe_series.push_back(series);
    static const char* const fittings[] = {"zasuwa", "kolano", "hydrant nadz.", "trójnik",
                                           "zawor",  "grupa",  "przejscie",     "odpowietrznik"};
    for (std::size_t q = 0; q < m.profiles.size(); ++q) {
        odcinek& p = m.profiles[q];
        int turn = 0;
        for (std::size_t i = 0; i < p.nodes.size(); ++i) {
            wezel& w = p.nodes[i];
            if (q % 2 == 0) {
                w.series_index = 0;
                w.size_index = 0;
            }
            if (i % 40 == 20) w.mat = "PE";  // a change of material: a transition
            if (!w.obiekt.empty()) continue;
            if (i % 11 == 5) {
                w.obiekt = "wodomierzowa";
                w.kom = "@1.2";
            } else if (i % 9 == 4) {
                w.obiekt = utf8_to_cp1250(fittings[turn++ % std::size(fittings)]);
                if (w.obiekt == "grupa") w.var = "wod;zas|";
            }
        }
        for (int k = 0; k < 20; ++k) {
            mat_stat added;
            added.main.name = "Pierścień " + std::to_string(k % 5);
            added.main.unit = 20;
            added.main.quantity = 1;
            added.adds.node_name = p.nodes[static_cast<std::size_t>(k * 20)].wez;
            p.added_materials.push_back(added);
        }
    }
    // A treatment plant: a distribution sump, a drainage run and its end.
    odcinek& t = m.profiles.back();
    t.nodes[0].obiekt = "sl-rr";
    t.nodes[1].obiekt = "sl-rbou";
}

// The program and its project, made once for all the benchmarks and ended
// by main before the exit (after it the program's statics are gone).
std::unique_ptr<HeadlessProgram> headless;

void prepare() {
    if (headless) return;
    headless = std::make_unique<HeadlessProgram>("halvoren_bill_bench_", true);
    build_project(kProfiles, kNodes);
    add_project_attachments(model(), kNodes);
    add_bill_sources();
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
