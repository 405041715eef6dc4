// The network exports' writers (build, check and write, without the drawing
// command) over the 250 profiles of 500 nodes of the project generator,
// with names unique per profile: once as water mains with a reservoir at
// each profile's start (EPANET) and once as sewers (SWMM). The goal is
// under 300 ms each in a Release build.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_program.h"
#include "project_generator.h"

#include "forms/rys1.h"

namespace {

constexpr int kProfiles = 250;
constexpr int kNodes = 500;

void run_writer(benchmark::State& state, char type) {
    HeadlessProgram program("halvoren_export_bench_");
    project_options options;
    options.network_type = type;
    options.names_unique_per_profile = true;
    options.reservoir_first = type == 'w';
    build_project(kProfiles, kNodes, options);
    const std::string file = program.file("siec.inp");
    std::vector<std::string> problems;
    for (auto _ : state) {
        const bool written = type == 'w' ? Form1->create_epa_water(file, problems)
                                         : Form1->create_epa_swmm(file, problems);
        if (!written) state.SkipWithError(problems.empty() ? "nothing written" : problems.front().c_str());
        benchmark::DoNotOptimize(written);
    }
    state.SetLabel("250 profiles x 500 nodes");
}

void EpanetWriter(benchmark::State& state) { run_writer(state, 'w'); }
void SwmmWriter(benchmark::State& state) { run_writer(state, 'd'); }

}  // namespace

BENCHMARK(EpanetWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(SwmmWriter)->Unit(benchmark::kMillisecond);
