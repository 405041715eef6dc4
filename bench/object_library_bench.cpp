// The object library: the scan and grouping of 5,000 object files in 50
// folders (goal under 0.5 s), as the library browser runs them at each
// showing; and the project sump list shown over a project of 250 profiles
// of 500 nodes (goal under 100 ms).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_program.h"
#include "editors/object_library.h"
#include "forms/rys1.h"
#include "forms/studzienki.h"
#include "model/project_edit.h"
#include "model/state.h"
#include "model/sumps.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "project_generator.h"

namespace {

constexpr int kFolders = 50;
constexpr int kFilesPerFolder = 100;

// A library of object files of mixed kinds in the temporary folder,
// removed at the end.
class GeneratedLibrary {
public:
    GeneratedLibrary() : path_(make_temp_folder("halvoren_object_library_bench_")) {
        static const char* const kinds[] = {"sump", "pipe", "osadnik", "zasuwa", "hydrant podz.", "budynek", "pion"};
        for (int f = 0; f < kFolders; ++f) {
            const std::string folder = path_join(path_, "grupa" + std::to_string(f));
            ForceDirectories(folder);
            for (int i = 0; i < kFilesPerFolder; ++i) {
                const std::string kind = kinds[(f * kFilesPerFolder + i) % 7];
                std::string text = "[object]\r\ntype=" + kind + "\r\nname=Obiekt " + std::to_string(i) +
                                   "\r\ndescription=Opis obiektu numer " + std::to_string(i) +
                                   "\r\nproducer=Producent\r\nindex=IDX-" + std::to_string(i) + "\r\ncolor=$00" +
                                   std::to_string(100000 + i) + "\r\nmaterial=PVC\r\ndate=2026\r\n";
                if (i % 10 == 0) text += "hide=1\r\n";
                text += "diameter=160\r\nheight_all=2000\r\nthickness=1200\r\n";
                write_file(path_join(folder, "obiekt" + std::to_string(i) + ".hlo"), text);
            }
        }
    }
    ~GeneratedLibrary() { delete_folder_tree(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void BM_ScanAndGroupLibrary(benchmark::State& state) {
    const GeneratedLibrary library;
    std::size_t listed = 0;
    for (auto _ : state) {
        ini_cache_clear();
        const std::vector<library_entry> entries = scan_object_library(library.path());
        const std::vector<std::string> kinds = library_kinds(entries, "");
        listed = 0;
        for (const library_entry& e : entries)
            if (!e.adds.hide && library_entry_listed(e, kinds.front())) ++listed;
        benchmark::DoNotOptimize(listed);
    }
    state.counters["files"] = kFolders * kFilesPerFolder;
    state.counters["listed"] = static_cast<double>(listed);
}
BENCHMARK(BM_ScanAndGroupLibrary)->Unit(benchmark::kMillisecond);

// The project of recalc_bench (250 profiles of 500 nodes, a sump at every
// fifth node, node names unique per profile) with one project sump per sump
// node, bound by its name and its link.
void add_project_sumps() {
    model_state& m = model();
    std::vector<mat_studzienka> sumps;
    for (std::size_t p = 0; p < m.profiles.size(); ++p)
        for (std::size_t i = 0; i < m.profiles[p].nodes.size(); ++i) {
            const wezel& w = m.profiles[p].nodes[i];
            if (w.obiekt != "sump") continue;
            mat_studzienka s;
            s.main.name = "Studnia " + w.wez;
            s.adds.node_name = w.wez;
            s.diameter = i % 2 == 0 ? 1000 : 1200;
            s.connections = link_text(static_cast<uint16_t>(p), static_cast<int>(i)) + link_end;
            sumps.push_back(std::move(s));
        }
    project_edit edit;
    m.project.sumps.assign(edit, std::move(sumps));
}

// "Studzienki" shown and closed as the user opens it: every sump computed
// afresh (the flows once, every profile recalculated with one name index,
// the sumps of its nodes), the list built; goal under 100 ms.
void BM_ShowSumpList(benchmark::State& state) {
    HeadlessProgram program("halvoren_sump_list_bench_", true);
    project_options options;
    options.names_unique_per_profile = true;
    build_project(250, 500, options);
    add_project_sumps();
    Form1->tabs_odswiez(0);
    int listed = 0;
    for (auto _ : state) {
        program.services().on_modal("TtSumps", [&listed](TForm&) { listed = tSumps->lb_sumps->Items().Count(); });
        Form1->a_Sumps->Execute();
    }
    state.counters["sumps"] = static_cast<double>(model().project.sumps.size());
    state.counters["listed"] = listed;
}
BENCHMARK(BM_ShowSumpList)->Unit(benchmark::kMillisecond);

}  // namespace
