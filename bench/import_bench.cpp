// The linked-crossing search over a street grid: 125 water mains from west
// to east and 125 sewers from south to north, 200 nodes each, every water
// main crossing every sewer once (15,625 crossings, 31,250 entries). Goal:
// the search pass with the entries appended under 200 ms; the whole command
// (the crossing lists of the 250 profiles refreshed after it) is reported
// too.
//
// The import of a route layer from a drawing: 10,000 to 200,000 LINEs on
// the layer, drawn as chains of 1,000 segments (each chain's LINEs written
// from its end back to its start, so that every join goes through the
// look-up by last point), read, joined and assembled into a network of one
// profile of 1,001 nodes per chain. Goal: reading, joining and the assembly
// of 100,000 LINEs under 1 s, and a time per LINE that does not grow with
// the count. The profiles are made from the chains as the import makes them
// (plan x and y per node) before the assembly; each step is reported as
// well, in processor time. The timed imports of a size follow an untimed
// one of that size, so that every size is timed on memory the process has
// touched. The same layer with branches (every odd chain leaving the middle
// of the one before it) is timed too, and the first import of a process,
// alone (`BM_FirstRouteImport`, one import per process).
//
// The reading of a large drawing: a route layer of about 200 MB written
// into a temporary folder, read for the import (the file mapped, walked
// for its layers, then for the layer's chains, and the chains joined) and,
// in the same run, read by the drawing reader. Goal: the import's reading
// within twice the drawing reader's time, with its peak memory (the
// process's resident high-water mark over what it held before its first
// read, what it keeps between reads included) under 1.5 times the file.
// The first read of a process is timed alone as well
// (`BM_FirstLargeDrawingRead`, one read per process).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench_program.h"
#include "drawing/containers.h"
#include "forms/rys1.h"
#include "interchange/auto_crossings.h"
#include "interchange/dxf_import.h"
#include "interchange/dxf_import_reader.h"
#include "interchange/network_assembly.h"
#include "model/project.h"
#include "model/state.h"
#include "platform/bulk_memory.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process_memory.h"
#include "platform/sysutils.h"

namespace {

constexpr int kSegments = 1000;

const char* const route_header =
    "  0\r\nSECTION\r\n  2\r\nTABLES\r\n  0\r\nLAYER\r\n  2\r\ntrasa\r\n 70\r\n0\r\n  0\r\nLAYER\r\n  2\r\n"
    "inne\r\n 70\r\n0\r\n  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
const char* const route_end = "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

// The LINEs of chain c, from its end back to its start; with `branch` its
// first point lies on the middle node of chain c - 1 (a branch leaving it).
void chain_lines(int c, bool branch, std::string& out) {
    for (int s = kSegments; s-- > 0;) {
        const std::string y = std::to_string(c * 10.0 + (s % 2) * 0.5);
        const std::string y2 = std::to_string(c * 10.0 + ((s + 1) % 2) * 0.5);
        const bool junction = branch && s == 0;
        const std::string x = std::to_string(junction ? kSegments / 2 * 2.5 : s * 2.5);
        out += "  0\r\nLINE\r\n  8\r\ntrasa\r\n 10\r\n" + x + "\r\n 20\r\n" +
               (junction ? std::to_string((c - 1) * 10.0) : y) + "\r\n 30\r\n0.0\r\n 11\r\n" +
               std::to_string((s + 1) * 2.5) + "\r\n 21\r\n" + y2 + "\r\n 31\r\n0.0\r\n";
    }
}

// With `branches`, every odd chain branches off the chain before it.
std::string route_layer(int chains, bool branches = false) {
    std::string out = route_header;
    out.reserve(static_cast<std::size_t>(chains) * kSegments * 110);
    for (int c = 0; c < chains; ++c) chain_lines(c, branches && c % 2 == 1, out);
    out += route_end;
    return out;
}

// Processor time of the process: the machine may be shared.
double seconds_since(std::clock_t t) { return static_cast<double>(std::clock() - t) / CLOCKS_PER_SEC; }

// The processor time of each step of one import, added up.
struct import_steps {
    double read = 0, join = 0, assemble = 0;
    double total() const { return read + join + assemble; }
};

// The import of the route layer of `count` chains: read, joined and
// assembled into the project's profiles.
void import_route(const std::string& text, import_steps& steps) {
    auto t = std::clock();
    const dxf_import_drawing drawing{std::string(text)};
    dxf_chains chains;
    if (drawing.problem() || drawing.chains("trasa", -1, chains)) throw std::runtime_error("not read");
    steps.read += seconds_since(t);
    t = std::clock();
    join_chains(chains);
    steps.join += seconds_since(t);
    t = std::clock();
    auto& ps = model().profiles;
    ps.clear();
    // As the import command does: the nodes and prepared lines all at once.
    const bulk_scope bulk(chain_profiles_bytes(chains));
    for (std::size_t c = 0; c < chains.size(); ++c) {
        const std::size_t points = chains.point_count(c);
        if (points == 0) continue;
        odcinek p;
        p.idp = static_cast<uint16_t>(ps.size() + 1);
        p.nodes.reserve(points);
        chains.each_point(c, [&](const dxf_import_point& point) {
            wezel w;
            czysty_wezel(w);
            w.wsplx = point.x;
            w.wsply = point.y;
            p.nodes.push_back(std::move(w));
        });
        ps.push_back(std::move(p));
    }
    network_assembly('w', false);
    steps.assemble += seconds_since(t);
}

// Each run of a size first imports it once untimed, so that the timed
// imports of every size find the memory an import of that size takes
// already touched by the process: the time per LINE then compares like
// with like at every size, however many imports a size's run takes.
// `check` is given the profiles each import made.
template <class Check>
void route_import(benchmark::State& state, bool branches, Check check) {
    const HeadlessProgram program("halvoren_import_bench_");
    const int lines = static_cast<int>(state.range(0));
    const std::string text = route_layer(lines / kSegments, branches);
    import_steps steps;
    model().profiles.assign(1, odcinek{});
    import_route(text, steps);
    check(model().profiles);
    steps = {};
    for (auto _ : state) {
        state.PauseTiming();
        model().profiles.assign(1, odcinek{});
        state.ResumeTiming();
        import_route(text, steps);
        state.PauseTiming();
        check(model().profiles);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["profiles"] = static_cast<double>(model().profiles.size());
    state.counters["read_ms"] = steps.read / n * 1000;
    state.counters["join_ms"] = steps.join / n * 1000;
    state.counters["assembly_ms"] = steps.assemble / n * 1000;
    state.counters["us_per_line"] = steps.total() / n / lines * 1e6;
}

// 10,000 to 200,000 LINEs, two seconds of imports at each size: a run never
// stops at one import that found part of its memory given back to the
// system.
void four_sizes(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->MinTime(2)->Arg(10000)->Arg(40000)->Arg(100000)->Arg(200000);
}

// One profile of 1,001 nodes per chain.
void BM_RouteLayerImport(benchmark::State& state) {
    const auto chains = static_cast<std::size_t>(state.range(0) / kSegments);
    route_import(state, false, [&](const std::vector<odcinek>& ps) {
        if (ps.size() != chains || ps.front().nodes.size() != kSegments + 1) throw std::runtime_error("wrong network");
    });
}
BENCHMARK(BM_RouteLayerImport)->Apply(four_sizes);

// The same layer with every odd chain branching off the middle of the
// chain before it: the chain before is split there and one of its halves
// joined to the branch, so that each pair of chains gives two profiles of
// 1,501 and 501 nodes (1,001 + 1,001 nodes, the junction in both).
void BM_RouteNetworkImport(benchmark::State& state) {
    const auto pairs = static_cast<std::size_t>(state.range(0) / kSegments / 2);
    route_import(state, true, [&](const std::vector<odcinek>& ps) {
        std::size_t nodes = 0;
        for (const odcinek& p : ps) nodes += p.nodes.size();
        if (ps.size() != 2 * pairs || nodes != pairs * (2 * kSegments + 2)) throw std::runtime_error("wrong network");
    });
}
BENCHMARK(BM_RouteNetworkImport)->Apply(four_sizes);

// The import a person meets: the first of the process, on memory the
// process has not touched yet. Run one layer (0 the chains, 1 the branching
// chains) and size alone in a process of its own, as
// `--benchmark_filter='FirstRouteImport/0/100000/'`; `us_per_line` is its
// processor time per LINE, `real_ms` its real time.
void BM_FirstRouteImport(benchmark::State& state) {
    const HeadlessProgram program("halvoren_import_bench_");
    const int lines = static_cast<int>(state.range(1));
    const std::string text = route_layer(lines / kSegments, state.range(0) != 0);
    import_steps steps;
    double real = 0;
    for (auto _ : state) {
        const auto wall = std::chrono::steady_clock::now();
        import_route(text, steps);
        real += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    }
    state.counters["processor_ms"] = steps.total() * 1000;
    state.counters["real_ms"] = real * 1000;
    state.counters["us_per_line"] = steps.total() / lines * 1e6;
}
BENCHMARK(BM_FirstRouteImport)
    ->ArgsProduct({{0, 1}, {10000, 40000, 100000, 200000}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// --- a large drawing ---------------------------------------------------------------

constexpr int kLargeChains = 1800;  // 1,800,000 LINEs, about 200 MB

// The route drawing written into a temporary folder, removed at the end.
class LargeRouteFile {
public:
    LargeRouteFile() : folder_(make_temp_folder("halvoren_import_bench_")), path_(path_join(folder_, "trasy.dxf")) {
        write_file(path_, route_layer(kLargeChains));
        size_ = static_cast<std::size_t>(std::max<int64_t>(file_byte_size(path_), 0));
    }
    ~LargeRouteFile() { delete_folder_tree(folder_); }
    LargeRouteFile(const LargeRouteFile&) = delete;
    LargeRouteFile& operator=(const LargeRouteFile&) = delete;
    const std::string& path() const { return path_; }
    std::size_t size() const { return size_; }

private:
    std::string folder_, path_;
    std::size_t size_ = 0;
};

const LargeRouteFile& large_file() {
    static const LargeRouteFile file;
    return file;
}

// The resident memory the process reached above what it held when the
// measure started (the high-water mark is started afresh then).
class resident_peak {
public:
    resident_peak() {
        release_free_memory();
        reset_peak_resident();
        before_ = resident_bytes();
    }
    double mb() const { return static_cast<double>(peak_resident_bytes() - before_) / (1024.0 * 1024.0); }

private:
    int64_t before_ = 0;
};

// The large drawing read for the import: the file mapped, its layers, the
// route layer's chains and their joins.
auto import_read(const std::string& path) {
    auto drawing = dxf_import_drawing::from_file(path);
    dxf_chains chains;
    if (drawing->problem() || drawing->chains("trasa", -1, chains)) throw std::runtime_error("not read");
    if (join_chains(chains) != static_cast<std::size_t>(kLargeChains) * (kSegments - 1))
        throw std::runtime_error("wrong joins");
    return std::make_pair(std::move(drawing), std::move(chains));
}

auto drawing_read(const std::string& path) { return DXF_Object::create_from_file(path); }

// The large drawing read by `read` (the path given, what it read returned
// and held until the memory is measured) in every iteration, with the
// file's size and the peak memory: the most the process held above what it
// held before the reader's first read in the process (over all the
// repetitions), so that what a reader keeps between reads counts as well.
template <class Read>
void read_large_drawing(benchmark::State& state, Read read) {
    const HeadlessProgram program("halvoren_import_bench_");
    const LargeRouteFile& file = large_file();
    static const resident_peak measure;
    double peak = 0;
    for (auto _ : state) {
        {
            const auto held = read(file.path());
            benchmark::DoNotOptimize(&held);
            state.PauseTiming();
            peak = std::max(peak, measure.mb());
        }
        state.ResumeTiming();
    }
    const double mb = static_cast<double>(file.size()) / (1024.0 * 1024.0);
    state.counters["file_MB"] = mb;
    state.counters["peak_MB"] = peak;
    state.counters["peak_per_file"] = peak / mb;
}

void BM_ImportReadLargeDrawing(benchmark::State& state) { read_large_drawing(state, import_read); }
BENCHMARK(BM_ImportReadLargeDrawing)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_DrawingReadLargeDrawing(benchmark::State& state) { read_large_drawing(state, drawing_read); }
BENCHMARK(BM_DrawingReadLargeDrawing)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The first read of a process, on memory it has not touched yet: the
// import's (0) or the drawing reader's (1), each alone in a process of its
// own, as `--benchmark_filter='FirstLargeDrawingRead/0'`.
void BM_FirstLargeDrawingRead(benchmark::State& state) {
    if (state.range(0) == 0) read_large_drawing(state, import_read);
    else read_large_drawing(state, drawing_read);
}
BENCHMARK(BM_FirstLargeDrawingRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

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
