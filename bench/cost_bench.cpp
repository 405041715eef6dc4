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

constexpr int kCatalogue = 50000;
constexpr int kElements = 20;
constexpr int kPositions = 100;  // per element

HeadlessProgram& program() {
    static HeadlessProgram p("halvoren-cost-bench-");
    return p;
}

const char kinds[] = {'r', 'm', 's'};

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

kosztorys big_estimate() {
    kosztorys k;
    k.title.inwestor = "Gmina Złotów"_cp;
    k.title.inwestycja = "Kanalizacja sanitarna"_cp;
    for (int e = 0; e < kElements; ++e) {
        koszt_element el;
        el.opis = "Element " + IntToStr(e + 1);
        el.ilosc = 1;
        for (int p = 0; p < kPositions; ++p) {
            const int n = e * kPositions + p;
            koszt_pozycja pos;
            pos.opis = "Wykop rowów pod kanał, pozycja "_cp + IntToStr(n + 1);
            pos.kat_nazwa = "KNR";
            pos.kat_nr = "2-01";
            pos.kat_tab = static_cast<uint16_t>(100 + p);
            pos.kat_jedn = 60;
            pos.ilosc = 12.5 + n % 7;
            pos.pomR = n % 3 == 0 ? 1250 : 0;
            for (int r = 0; r < 5; ++r) {
                koszt_material m;
                const int id = (n * 5 + r) % kCatalogue + 1;
                m.kind = kinds[(id - 1) % 3];
                m.id = static_cast<uint32_t>(id);
                m.unit = m.kind == 'r' ? 149 : 20;
                m.name = "Zasób katalogowy "_cp + IntToStr(id);
                m.norm = 0.125 + r * 0.337;
                m.price = static_cast<uint32_t>(1000 + (id - 1) % 977 * 13);
                m.price_min = m.price;
                pos.resources.push_back(m);
            }
            el.positions.push_back(pos);
        }
        k.elements.push_back(el);
    }
    return k;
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
    cost_data().estimates = {big_estimate()};
    koszt_przelicz();
    const std::string path = program().file("duzy.kst");
    for (auto _ : state) tKosztorys->Koszt_zapisz(0, path);
    state.counters["bytes"] = static_cast<double>(file_byte_size(path));
}
BENCHMARK(BM_SaveEstimate)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenEstimate(benchmark::State& state) {
    program();
    seed_cost_rates();
    cost_data().estimates = {big_estimate()};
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
    cost_data().estimates = {big_estimate()};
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
    cost_data().estimates = {big_estimate()};
    koszt_przelicz();
    for (auto _ : state) koszt_zestawienie_rms();
    state.counters["lines"] =
        static_cast<double>(cost_data().summary_r.size() + cost_data().summary_m.size() + cost_data().summary_s.size());
}
BENCHMARK(BM_SummaryRebuild)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
