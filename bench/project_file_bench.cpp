// Opening and saving a project of 250 profiles of 500 nodes, every node
// with its texts and numbers, each profile with crossings, casing pipes and
// tank records, and project sumps. The open runs the main window's open
// command (read, settings, title block, refresh); the save writes the
// whole file. A headless program with every window is built first.
//
// The first open of the process is also followed by the first edit of the
// project (one pipe ordinate committed through the node table, outside the
// open's timing): the edit journal takes its image of the whole project
// there, not when the project is read (`first_edit_ms`, real time).
#include <benchmark/benchmark.h>

#include "bench_program.h"
#include "project_attachments.h"

#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "files/project_writer.h"
#include "forms/rys1.h"
#include "model/columns.h"
#include "model/state.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/paths.h"
#include "platform/sysutils.h"

namespace {

constexpr int kProfiles = 250;
constexpr int kNodes = 500;

// The processor time (user and system) and the page faults of the process.
struct process_usage {
    double cpu_ms = 0;
    double faults = 0;
};

process_usage usage_now() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return {ms(u.ru_utime) + ms(u.ru_stime), static_cast<double>(u.ru_minflt + u.ru_majflt)};
}

void build_project() {
    model_state& m = model();
    m.profiles.clear();
    for (int p = 0; p < kProfiles; ++p) {
        odcinek r;
        r.nazwa = "profil " + std::to_string(p + 1);
        r.idp = static_cast<uint16_t>(p + 1);
        r.rysuj = true;
        r.networktype = 'k';
        for (int i = 0; i < kNodes; ++i) {
            const double t = i;
            wezel w;
            w.id = static_cast<uint16_t>(i + 1);
            w.ter = value_pair(150 - 0.05 * t + std::sin(t), 150 - 0.05 * t);
            w.dno = value_pair(148.123 - 0.1 * t);
            w.zag = value_pair(2.25);
            w.dlug = 20.5;
            w.spad = 0.512345;
            w.fi = value_pair(i < kNodes / 2 ? 200 : 315);
            w.odl = 20.5 * t;
            w.mat = "PVC-U SN8";
            w.obiekt = i % 50 == 0 ? "osadnik" : "rewizyjna";
            w.kom = "studnia nr " + std::to_string(i + 1);
            w.wez = "S" + std::to_string(i + 1);
            w.wsplx = 5512345.125 + 20 * t;
            w.wsply = 4623456.5 + 15 * std::sin(t / 7);
            w.szer = value_pair(0.9);
            w.flow = 0.1;
            w.tidx = -1;
            r.nodes.push_back(std::move(w));
        }
        m.profiles.push_back(std::move(r));
    }
    add_project_attachments(m, kNodes);
    m.current_profile = 0;
}

void BM_SaveProject(benchmark::State& state) {
    const HeadlessProgram program("halvoren_file_bench_");
    build_project();
    const std::string path = program.file("bench.hlv");
    for (auto _ : state) write_project_file(path);
    state.counters["bytes"] = static_cast<double>(file_byte_size(path));
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond)->MinTime(3);

// One pipe ordinate of the first profile committed through the node table,
// as the user types it; its time in milliseconds. (The nodes' names repeat
// in every profile, so a terrain would go to 250 profiles.)
double edit_one_cell() {
    const auto start = std::chrono::steady_clock::now();
    const int col = model().position_of(column_kind::dno);
    const int row = 12;  // the eleventh node
    Form1->sg1->FocusCell(col, row, true);
    Form1->sg1BeforeEdit(Form1->sg1, col, row);
    Form1->sg1->SetCell(col, row, "147.50");
    Form1->sg1AfterEdit(Form1->sg1, col, row);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_OpenProject(benchmark::State& state) {
    const HeadlessProgram program("halvoren_file_bench_");
    build_project();
    const std::string path = program.file("bench.hlv");
    write_project_file(path);
    // The first open of the process touches fresh memory for every node, as
    // the first open after starting the program does; later opens reuse the
    // memory the previous project gave back. The time reported is their
    // mean; the first is reported apart, in real time, in the processor
    // time of the process (the system's included: it handles the first
    // touch of each page) and in the page faults it took.
    static double first_open_ms = -1, first_open_cpu_ms = -1, first_open_faults = -1, first_edit_ms = -1;
    for (auto _ : state) {
        const bool first = first_open_ms < 0;
        const auto start = std::chrono::steady_clock::now();
        const process_usage before = first ? usage_now() : process_usage{};
        Form1->otworz(path, false);
        benchmark::DoNotOptimize(model().profiles.back().nodes.back().dno.s1);
        if (first) {
            first_open_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            const process_usage after = usage_now();
            first_open_cpu_ms = after.cpu_ms - before.cpu_ms;
            first_open_faults = after.faults - before.faults;
            state.PauseTiming();
            first_edit_ms = edit_one_cell();
            if (model().undo_list.size() != 1) state.SkipWithError("the edit made no step");
            state.ResumeTiming();
        }
    }
    state.counters["first_open_ms"] = first_open_ms;
    state.counters["first_open_cpu_ms"] = first_open_cpu_ms;
    state.counters["first_open_faults"] = first_open_faults;
    state.counters["first_edit_ms"] = first_edit_ms;
    if (model().profiles.size() != kProfiles) state.SkipWithError("the project did not open");
}
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
