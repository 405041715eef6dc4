// The linked-crossing search over a street grid: 125 water mains from west
// to east and 125 sewers from south to north, 200 nodes each, every water
// main crossing every sewer once (15,625 crossings, 31,250 entries). Goal:
// the search pass with the entries appended under 200 ms; the whole command
// (the crossing lists of the 250 profiles refreshed after it) is reported
// too.
//
// The import of a route layer from a drawing: 100,000 LINEs on the layer,
// drawn as 100 chains of 1,000 segments (each chain's LINEs written from its
// end back to its start, so that every join goes through the look-up by
// last point), read, joined and assembled into a network of 100 profiles of
// 1,001 nodes. Goal: reading, joining and the assembly under 1 s. The
// profiles are made from the chains as the import makes them (plan x and y
// per node) before the assembly; each step is reported as well, in
// processor time.
#include <benchmark/benchmark.h>

#include <ctime>
#include <stdexcept>
#include <string>

#include "bench_program.h"
#include "forms/rys1.h"
#include "interchange/auto_crossings.h"
#include "interchange/dxf_import_reader.h"
#include "interchange/network_assembly.h"
#include "model/project.h"
#include "model/state.h"
#include "platform/sysutils.h"

namespace {

constexpr int kChains = 100;
constexpr int kSegments = 1000;

std::string route_layer() {
    std::string out =
        "  0\r\nSECTION\r\n  2\r\nTABLES\r\n  0\r\nLAYER\r\n  2\r\ntrasa\r\n 70\r\n0\r\n  0\r\nLAYER\r\n  2\r\n"
        "inne\r\n 70\r\n0\r\n  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    out.reserve(static_cast<std::size_t>(kChains) * kSegments * 110);
    for (int c = 0; c < kChains; ++c)
        for (int s = kSegments; s-- > 0;) {
            const std::string y = std::to_string(c * 10.0 + (s % 2) * 0.5);
            const std::string y2 = std::to_string(c * 10.0 + ((s + 1) % 2) * 0.5);
            out += "  0\r\nLINE\r\n  8\r\ntrasa\r\n 10\r\n" + std::to_string(s * 2.5) + "\r\n 20\r\n" + y +
                   "\r\n 30\r\n0.0\r\n 11\r\n" + std::to_string((s + 1) * 2.5) + "\r\n 21\r\n" + y2 +
                   "\r\n 31\r\n0.0\r\n";
        }
    out += "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    return out;
}

// Processor time of the process: the machine may be shared.
double seconds_since(std::clock_t t) { return static_cast<double>(std::clock() - t) / CLOCKS_PER_SEC; }

void BM_RouteLayerImport(benchmark::State& state) {
    const HeadlessProgram program("halvoren_import_bench_");
    const std::string text = route_layer();
    double read = 0, join = 0, assemble = 0;
    for (auto _ : state) {
        state.PauseTiming();
        model().profiles.assign(1, odcinek{});
        state.ResumeTiming();
        auto t = std::clock();
        const dxf_import_drawing drawing{std::string(text)};
        dxf_point_lists chains;
        if (drawing.problem() || drawing.chains("trasa", -1, chains)) throw std::runtime_error("not read");
        read += seconds_since(t);
        t = std::clock();
        join_chains(chains);
        join += seconds_since(t);
        t = std::clock();
        auto& ps = model().profiles;
        ps.clear();
        for (const dxf_chain& chain : chains) {
            if (chain.empty()) continue;
            odcinek p;
            p.idp = static_cast<uint16_t>(ps.size() + 1);
            for (const dxf_import_point& point : chain) {
                wezel w;
                czysty_wezel(w);
                w.wsplx = point.x;
                w.wsply = point.y;
                p.nodes.push_back(w);
            }
            ps.push_back(std::move(p));
        }
        network_assembly('w', false);
        assemble += seconds_since(t);
        if (ps.size() != kChains || ps.front().nodes.size() != kSegments + 1) throw std::runtime_error("wrong network");
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["read_ms"] = read / n * 1000;
    state.counters["join_ms"] = join / n * 1000;
    state.counters["assembly_ms"] = assemble / n * 1000;
    state.counters["lines"] = kChains * kSegments;
}
BENCHMARK(BM_RouteLayerImport)->Unit(benchmark::kMillisecond);

constexpr int kStreets = 125;
constexpr int kStreetNodes = 200;
constexpr double kBlock = 40.0;  // metres between two streets

// The grid's profiles, no crossings yet: the water mains along y, the sewers
// along x, each street's nodes spaced so that no crossing falls on a node.
void street_grid() {
    auto& ps = model().profiles;
    ps.clear();
    const double length = kStreets * kBlock;
    for (int k = 0; k < 2 * kStreets; ++k) {
        odcinek p;
        p.idp = static_cast<uint16_t>(k + 1);
        p.nazwa = "ulica" + std::to_string(k + 1);
        const bool water = k < kStreets;
        p.networktype = water ? 'w' : 'k';
        p.crossing_source = 1;
        const double across = (k % kStreets) * kBlock + kBlock / 2;
        for (int n = 0; n < kStreetNodes; ++n) {
            wezel w;
            czysty_wezel(w);
            w.id = static_cast<uint16_t>(n + 1);
            const double along = n * (length / (kStreetNodes - 1));
            w.odl = along;
            w.wsplx = water ? along : across;
            w.wsply = water ? across : along;
            w.fi = value_pair(water ? 110 : 200);
            p.nodes.push_back(w);
        }
        ps.push_back(std::move(p));
    }
    model().current_profile = 0;
}

void check_crossings(int count) {
    if (count != kStreets * kStreets) throw std::runtime_error("wrong crossing count " + std::to_string(count));
    std::size_t entries = 0;
    for (const odcinek& p : model().profiles) entries += p.crossings.size();
    if (entries != 2u * kStreets * kStreets) throw std::runtime_error("wrong entry count");
}

void BM_LinkedCrossingSearch(benchmark::State& state) {
    const HeadlessProgram program("halvoren_import_bench_");
    double search = 0;
    for (auto _ : state) {
        state.PauseTiming();
        street_grid();
        state.ResumeTiming();
        const auto t = std::clock();
        const int count = add_crossings(nullptr);
        search += seconds_since(t);
        state.PauseTiming();
        check_crossings(count);
        state.ResumeTiming();
    }
    state.counters["search_ms"] = search / static_cast<double>(state.iterations()) * 1000;
    state.counters["crossings"] = kStreets * kStreets;
}
BENCHMARK(BM_LinkedCrossingSearch)->Unit(benchmark::kMillisecond);

// The whole command of the menu: the search, then every profile's crossing
// list refreshed (which checks each crossing against the pipe) and the note.
void BM_LinkedCrossingCommand(benchmark::State& state) {
    const HeadlessProgram program("halvoren_import_bench_");
    for (auto _ : state) {
        state.PauseTiming();
        street_grid();
        state.ResumeTiming();
        Form1->mi_SearchAndAddCrossingsClick(nullptr);
        state.PauseTiming();
        std::size_t entries = 0;
        for (const odcinek& p : model().profiles) entries += p.crossings.size();
        if (entries != 2u * kStreets * kStreets) throw std::runtime_error("wrong entry count");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LinkedCrossingCommand)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
