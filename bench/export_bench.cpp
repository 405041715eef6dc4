// The network exports' writers (build, check and write, without the drawing
// command) over the 250 profiles of 500 nodes of the project generator,
// with names unique per profile: once as water mains with a reservoir at
// each profile's start (EPANET) and once as sewers (SWMM), which flow from
// their first node to their last, down their inverts, as a new profile
// flows (the writer asks before it writes a network whose sewers rise in
// their flow direction). The goal is under 300 ms each in a Release build.
#include <benchmark/benchmark.h>

#include <exception>
#include <string>
#include <vector>

#include "bench_program.h"
#include "project_generator.h"

#include "forms/rys1.h"
#include "model/state.h"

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
    if (type == 'd')
        for (odcinek& p : model().profiles) p.pl2r_wart = true;
    const std::string file = program.file("siec.inp");
    std::vector<std::string> problems;
    for (auto _ : state) {
        bool written = false;
        try {
            written = type == 'w' ? Form1->create_epa_water(file, problems) : Form1->create_epa_swmm(file, problems);
        } catch (const std::exception& e) {
            // A question no one answers (the headless program raises), or a
            // failure: the run ends with it, the others go on.
            state.SkipWithError(e.what());
            break;
        }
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
