// The object library: the scan and grouping of 5,000 object files in 50
// folders (goal under 0.5 s), as the library browser runs them at each
// showing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "editors/object_library.h"
#include "platform/files.h"
#include "platform/ini.h"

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

}  // namespace
