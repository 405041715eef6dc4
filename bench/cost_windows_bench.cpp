// The cost windows at the size of a large sewer project, in a headless
// program with every window, the estimate of cost_bench (2,000 positions
// with five resources each) open:
//   CatalogueRefillSearch  the catalogue window's refill (RefreshList) of a
//                          catalogue of 50,000 entries sorted by name, with
//                          the search text "rura" (it runs at every
//                          keystroke; one entry in eight listed); goal
//                          under 100 ms;
//   CatalogueRefillAll     the same with no search text (every entry
//                          listed); goal under 300 ms;
//   LoadKnrFile            the estimate window's position library list
//                          loaded from a library file of 5,000 sections,
//                          the file read afresh each time; goal under
//                          150 ms;
//   RefreshKnrList         that list refilled with the search text "kanał"
//                          (one position in eight listed); goal under 30 ms;
//   Kosztorysuj            "Utwórz": an estimate generated from the project
//                          of bill_bench (250 profiles of 500 nodes with
//                          their bill sources) through a cost template of
//                          20 sections (5 elements, 6 bill sections, 9
//                          position sections) whose every key the library
//                          holds; each run is preceded by the drawing
//                          command that the generation runs, timed alone
//                          (drawing_ms), and the generation less it
//                          (less_drawing_ms, printed again at the end) has
//                          the goal under 300 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench_program.h"
#include "bill_sources.h"
#include "cost_samples.h"
// The rates of the calculation table of the tests.
#include "../tests/support/cost_builders.h"

#include "costing/bill.h"
#include "costing/generation.h"
#include "forms/kosztorys.h"
#include "forms/materials.h"
#include "forms/rys1.h"
#include "model/cost_state.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/sysutils.h"

namespace {

constexpr int kProfiles = 250;
constexpr int kNodes = 500;
constexpr int kLibrary = 5000;

// The program and its data, made once for all the benchmarks and ended by
// main before the exit (after it the program's statics are gone).
std::unique_ptr<HeadlessProgram> headless;
std::string library_path;

// Names of catalogue entries and descriptions of library positions: the
// searches find the first of each in one entry of eight.
const char* const resource_names[] = {"Rura PVC-U", "Piasek",      "Żwir",     "Beton B20",
                                      "Kolano PVC", "Koparka 0,6", "Robotnik", "Właz żeliwny"};
const char* const position_texts[] = {"Kanał z rur PVC-U",       "Wykop mechaniczny",      "Podsypka piaskowa",
                                      "Obsypka z zagęszczeniem", "Zasypanie wykopu",       "Studzienka betonowa",
                                      "Próba szczelności",       "Odtworzenie nawierzchni"};

std::vector<koszt_material> catalogue() {
    std::vector<koszt_material> entries;
    entries.reserve(cost_samples::catalogue_size);
    for (int i = 0; i < cost_samples::catalogue_size; ++i) {
        const int id = i + 1;
        const char kind = cost_samples::kinds[i % 3];
        const std::string name =
            utf8_to_cp1250(resource_names[i * 5 % 8]) + " " + IntToStr(100 + i * 37 % 900) + " nr " + IntToStr(id);
        entries.push_back(resource(kind, static_cast<uint32_t>(id), name, kind == 'r' ? 149 : 20,
                                   cost_samples::price_of(id)));
    }
    return entries;
}

// One library section: a description, a catalogue reference and three
// resources of the catalogue (a material's id carries its unit code).
std::string library_section(const std::string& key, const std::string& description, int n) {
    const std::string sep = "\xA4";    // the field separator "¤"
    const int first = 3 * (n % 1000);  // entries first + 1 (labour), + 2 (material), + 3 (equipment)
    std::string text = "[" + key + "]\r\nopis=" + description + "\r\n";
    text += "kat_nazwa=KNR\r\nkat_nr=2-" + IntToStr(n % 40) + "\r\nkat_tab=" + IntToStr(100 + n % 900) + "\r\n";
    text += "kat_jedn=60\r\n";
    text += "1=r" + sep + "0,12" + sep + IntToStr(first + 1) + "\r\n";
    text += "2=m" + sep + "1,01" + sep + IntToStr(first + 2) + "020\r\n";
    text += "3=s" + sep + "0,05" + sep + IntToStr(first + 3) + "\r\n";
    return text;
}

// The cost template: 5 element sections, the 6 bill sections and 9
// position sections whose quantities come from the project's statistics.
std::string cost_template() {
    return "[Roboty ziemne]\r\nel=1\r\n"
           "[Wykop mechaniczny]\r\nq=@_stat_aobjetosc_wykopow\r\n"
           "[Podsypka piaskowa]\r\nq=@_stat_adlugosc*0,12\r\n"
           "[Obsypka piaskowa]\r\nq=@_stat_adlugosc*0,35\r\n"
           "[Zasypanie wykopu]\r\nq=@_stat_aobjetosc_wykopow*0,8\r\ncond=1\r\n"
           "[Rurociągi]\r\nel=1\r\n"
           "[rury]\r\n[izolacje]\r\n"
           "[Próba szczelności]\r\nq=@_stat_adlugosc\r\n"
           "[Uzbrojenie sieci]\r\nel=1\r\n"
           "[armatura]\r\n[urzadzenia]\r\n"
           "[Studnie]\r\nel=1\r\n"
           "[studzienki]\r\n[studzienki przepompowni]\r\n"
           "[Roboty odtworzeniowe]\r\nel=1\r\n"
           "[Odtworzenie nawierzchni]\r\nq=@_stat_adlugosc*1,2\r\n"
           "[Oznakowanie robót]\r\nq=1\r\n"
           "[Inwentaryzacja geodezyjna]\r\nq=@_stat_adlugosc/1000\r\n"
           "[Dokumentacja powykonawcza]\r\nq=@_stat_ailosc_odcinkow\r\n"_cp;
}

// The library: a section for every key the template makes from the
// project, then numbered positions up to 5,000 sections, one in fifty of
// them an alias.
std::string library_text(const std::string& template_path) {
    std::set<std::string> keys;
    const IniFile scheme(template_path);
    for (const generated_element& e : read_cost_template(scheme, model().project.bill))
        for (const generated_position& p : e.positions) keys.insert(p.text);
    std::string text;
    int n = 0;
    for (const std::string& key : keys) text += library_section(key, key, n++);
    for (; n < kLibrary; ++n) {
        const std::string key = "P" + IntToStr(n);
        if (n % 50 == 0) text += "[" + key + "]\r\nalias=P1\r\n";
        else text += library_section(key, utf8_to_cp1250(position_texts[n % 8]) + " " + IntToStr(n), n);
    }
    return text;
}

void prepare() {
    if (headless) return;
    headless = std::make_unique<HeadlessProgram>("halvoren_cost_windows_bench_", true);
    build_bill_project(kProfiles, kNodes);
    Form1->draw_make("out");
    zestawienie_materialow(bill_mode_whole_pipes);
    kosztorysy& c = cost_data();
    seed_cost_rates();
    c.rms_catalogue = catalogue();
    c.template_file = headless->file("calculation_scheme.ini");
    write_file(c.template_file, cost_template());
    library_path = headless->file("knrw.ini");
    write_file(library_path, library_text(c.template_file));
    c.library_file = library_path;
}

// The catalogue window on its catalogue tab, sorted by name, with `search`.
void catalogue_refill(benchmark::State& state, const std::string& search) {
    prepare();
    cost_data().estimates = {cost_samples::big_estimate()};
    cost_data().current_estimate = 0;
    tMaterials->tc_CatCal->SetTabIndex(0);
    tMaterials->cb_SortBy->SetItemIndex(2);
    tMaterials->e_search->SetText(search);
    for (auto _ : state) tMaterials->RefreshList(false);
    const int rows = tMaterials->empty_list ? 0 : tMaterials->sag_mats->RowCount() - 1;
    state.counters["rows"] = rows;
    if (rows == 0) state.SkipWithError("nothing listed");
    cost_data().estimates.clear();
}

void BM_CatalogueRefillSearch(benchmark::State& state) { catalogue_refill(state, "rura"); }
BENCHMARK(BM_CatalogueRefillSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CatalogueRefillAll(benchmark::State& state) { catalogue_refill(state, ""); }
BENCHMARK(BM_CatalogueRefillAll)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadKnrFile(benchmark::State& state) {
    prepare();
    tKosztorys->e_search->SetText("");
    for (auto _ : state) {
        state.PauseTiming();
        ini_cache_forget(library_path);
        state.ResumeTiming();
        tKosztorys->LoadKnrFile(library_path);
    }
    state.counters["positions"] = static_cast<double>(cost_data().position_library.size());
    state.counters["listed"] = tKosztorys->lb_knrs->Items().Count();
    if (cost_data().position_library.size() != kLibrary) state.SkipWithError("wrong count");
}
BENCHMARK(BM_LoadKnrFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RefreshKnrList(benchmark::State& state) {
    prepare();
    if (cost_data().position_library.size() != kLibrary) tKosztorys->LoadKnrFile(library_path);
    tKosztorys->e_search->SetText("kanał"_cp);
    for (auto _ : state) tKosztorys->RefreshKnrList();
    state.counters["listed"] = tKosztorys->lb_knrs->Items().Count();
    if (tKosztorys->lb_knrs->Items().Count() == 0) state.SkipWithError("nothing listed");
    tKosztorys->e_search->SetText("");
}
BENCHMARK(BM_RefreshKnrList)->Unit(benchmark::kMillisecond)->UseRealTime();

// "Utwórz" less the drawing command it runs: each iteration first runs
// the drawing command alone (outside the benchmark's timing, timed here),
// then the generation, so that both see the machine alike.
double generation_less_drawing_ms = 0;

void BM_Kosztorysuj(benchmark::State& state) {
    prepare();
    cost_data().estimates.clear();
    std::size_t positions = 0;
    double drawing = 0, generation = 0;
    using clock = std::chrono::steady_clock;
    for (auto _ : state) {
        state.PauseTiming();
        const clock::time_point draw_start = clock::now();
        Form1->a_DrawMakeExecute(nullptr);
        drawing += std::chrono::duration<double, std::milli>(clock::now() - draw_start).count();
        state.ResumeTiming();
        const clock::time_point start = clock::now();
        Form1->kosztorysuj();
        generation += std::chrono::duration<double, std::milli>(clock::now() - start).count();
        state.PauseTiming();
        kosztorysy& c = cost_data();
        positions = 0;
        if (c.estimates.size() == 1)
            for (const koszt_element& e : c.estimates[0].elements) positions += e.positions.size();
        c.estimates.clear();
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    generation_less_drawing_ms = (generation - drawing) / runs;
    state.counters["drawing_ms"] = drawing / runs;
    state.counters["less_drawing_ms"] = generation_less_drawing_ms;
    state.counters["positions"] = static_cast<double>(positions);
    state.counters["bill_lines"] = static_cast<double>(model().project.bill.size());
    std::size_t missing = 0;
    for (const error_spec& e : model().warnings) missing += e.kind == 'k';
    if (positions == 0) state.SkipWithError("no estimate");
    if (missing != 0) state.SkipWithError("positions missing from the library");
}
BENCHMARK(BM_Kosztorysuj)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (generation_less_drawing_ms != 0)
        std::printf("Kosztorysuj less its drawing command (goal: under 300 ms): %.1f ms\n", generation_less_drawing_ms);
    benchmark::Shutdown();
    headless.reset();
    return 0;
}
