// The cost estimate's files and calculation at the size of a large sewer
// project, in a headless program with every window:
//   - reading an RMS catalogue of 50,000 entries (replacing the catalogue),
//     and importing a material price list of 50,000 lines into an empty
//     catalogue; goal under 100 ms each;
//   - opening and saving an estimate of 2,000 positions (20 elements of
//     100) with five resources each, priced from that catalogue; goal under
//     100 ms each;
//   - calculating that estimate with its combined table, goal under 10 ms;
//     one rebuild of the resource summaries (what the drawing command adds
//     while an estimate is open), goal under 5 ms.
#include <benchmark/benchmark.h>

#include "bench_program.h"
#include "cost_samples.h"
// The rates of the calculation table of the tests.
#include "../tests/support/cost_builders.h"

#include <cstdint>
#include <string>
#include <vector>

#include "costing/catalogue.h"
#include "costing/estimate_calc.h"
#include "forms/kosztorys.h"
#include "model/cost_state.h"
#include "platform/files.h"
#include "platform/sysutils.h"

namespace {

constexpr int kCatalogue = cost_samples::catalogue_size;

HeadlessProgram& program() {
    static HeadlessProgram p("halvoren-cost-bench-");
    return p;
}

using cost_samples::kinds;

std::string catalogue_text() {
    std::string text = "[rms]\r\n";
    for (int i = 0; i < kCatalogue; ++i)
        text += Format("%s\xA4%d\xA4%d\xA4%d\xA4%s %d\r\n", {std::string(1, kinds[i % 3]), i + 1, i % 3 == 0 ? 149 : 20,
                                                             1000 + i % 977 * 13, "Zasób katalogowy"_cp, i + 1});
    return text;
}

std::string price_list_text() {
    std::string text;
    for (int i = 0; i < kCatalogue; ++i) {
        std::string line = Format("%.7d%.3d%s %d", {i + 1, 20 + i % 3, "Materiał z cennika"_cp, i + 1});
        line.resize(52, ' ');
        const std::string price = Format("%d,%.2d", {10 + i % 500, i % 100});
        text += line + std::string(10 - price.size(), ' ') + price + "\r\n";
    }
    return text;
}

void BM_ReadCatalogue(benchmark::State& state) {
    program();
    const std::string path = program().file("catalog.rms");
    write_file(path, catalogue_text());
    for (auto _ : state) {
        if (!koszt_czytaj_katalog_rms(path, false)) state.SkipWithError("refused");
    }
    if (cost_data().rms_catalogue.size() != kCatalogue) state.SkipWithError("wrong count");
}
BENCHMARK(BM_ReadCatalogue)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImportMaterialPriceList(benchmark::State& state) {
    program();
    const std::string path = program().file("materials.txt");
    write_file(path, price_list_text());
    for (auto _ : state) {
        state.PauseTiming();
        cost_data().rms_catalogue.clear();
        state.ResumeTiming();
        if (!koszt_import_sekocenbud('m', path)) state.SkipWithError("refused");
    }
    if (cost_data().rms_catalogue.size() != kCatalogue) state.SkipWithError("wrong count");
}
BENCHMARK(BM_ImportMaterialPriceList)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveEstimate(benchmark::State& state) {
    program();
    seed_cost_rates();
    cost_data().estimates = {cost_samples::big_estimate()};
    koszt_przelicz();
    const std::string path = program().file("duzy.kst");
    for (auto _ : state) tKosztorys->Koszt_zapisz(0, path);
    state.counters["bytes"] = static_cast<double>(file_byte_size(path));
}
BENCHMARK(BM_SaveEstimate)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenEstimate(benchmark::State& state) {
    program();
    seed_cost_rates();
    cost_data().estimates = {cost_samples::big_estimate()};
    const std::string path = program().file("duzy.kst");
    tKosztorys->Koszt_zapisz(0, path);
    cost_data().estimates.clear();
    for (auto _ : state) {
        if (!tKosztorys->Koszt_otworz(path)) state.SkipWithError("refused");
        state.PauseTiming();
        cost_data().estimates.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenEstimate)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Calculate(benchmark::State& state) {
    program();
    seed_cost_rates();
    cost_data().estimates = {cost_samples::big_estimate()};
    for (auto _ : state) koszt_przelicz();
    state.counters["net"] = static_cast<double>(cost_data().grand_total.netto) / 100;
}
BENCHMARK(BM_Calculate)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SummaryRebuild(benchmark::State& state) {
    program();
    const std::string path = program().file("catalog.rms");
    write_file(path, catalogue_text());
    koszt_czytaj_katalog_rms(path, false);
    seed_cost_rates();
    cost_data().estimates = {cost_samples::big_estimate()};
    koszt_przelicz();
    for (auto _ : state) koszt_zestawienie_rms();
    state.counters["lines"] =
        static_cast<double>(cost_data().summary_r.size() + cost_data().summary_m.size() + cost_data().summary_s.size());
}
BENCHMARK(BM_SummaryRebuild)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
