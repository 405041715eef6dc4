// The annotations of a whole project refreshed as the drawing command
// refreshes them before it draws: on the 250 profiles of 500 nodes of the
// project generator, with one entry of each kind at every tenth node,
// every profile's five anchoring refreshes (casing pipes, terrain
// descriptions, cross-sections, plot boundaries, additional ordinates),
// the check of its crossings and their clearances; the goal is under 50 ms
// in a Release build. And the crossing editor's list refresh, its table
// filled, on the 5,000-node profile of the edit benchmark with 500
// crossings; the goal is under 50 ms.
#include <benchmark/benchmark.h>

#include "bench_program.h"
#include "long_profile.h"
#include "project_attachments.h"
#include "project_generator.h"

#include "forms/kolizje.h"
#include "model/annotations.h"
#include "model/crossings.h"
#include "model/profiles.h"
#include "model/recalculation.h"
#include "model/state.h"

namespace {

constexpr int kProfiles = 250;
constexpr int kNodes = 500;
constexpr int kStep = 10;
constexpr int kCrossings = 500;

void WholeProjectBeforeDrawing(benchmark::State& state) {
    HeadlessProgram program("halvoren_annotations_bench_");
    model_state& m = model();
    build_project(kProfiles, kNodes);
    add_annotations_every(m, kStep);
    for (std::size_t p = 0; p < m.profiles.size(); ++p) przelicz(static_cast<uint16_t>(p), false, all_columns);
    const int mode = crossing_ordinate_mode();
    for (auto _ : state) {
        for (std::size_t i = 0; i < m.profiles.size(); ++i) {
            const auto p = static_cast<uint16_t>(i);
            for (annotation_kind kind :
                 {annotation_kind::casing, annotation_kind::terrain_description, annotation_kind::section,
                  annotation_kind::boundary, annotation_kind::ordinate})
                odswiez_adnotacje(kind, p, true);
            refresh_crossings(p, mode);
            przelicz_kolizje(p);
        }
        benchmark::DoNotOptimize(m.profiles.back().crossings.back().clearance);
    }
    state.SetLabel("250 profiles x 500 nodes, 6 x 50 entries each");
}

void CrossingEditorListRefresh(benchmark::State& state) {
    HeadlessProgram program("halvoren_annotations_bench_", true);
    long_profile::make_long_profile();
    odcinek& p = model().profiles[0];
    for (int k = 0; k < kCrossings; ++k) {
        kolizja c;
        czysty_wpis(c);
        c.node_id = p.nodes[static_cast<std::size_t>(k * (long_profile::kNodes / kCrossings))].id;
        c.distance = 2.5;
        c.medium = k % 2 ? "gaz" : "woda";
        c.ordinate = 125;
        c.diameter = 110;
        p.crossings.push_back(c);
    }
    przelicz(0, false, all_columns);
    tkolizje->przygotuj_wezly();
    for (auto _ : state) {
        tkolizje->odswiez_kolizje(0);
        benchmark::DoNotOptimize(tkolizje->sag->RowCount());
    }
    state.SetLabel("5000 nodes, 500 crossings shown");
}

BENCHMARK(WholeProjectBeforeDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(CrossingEditorListRefresh)->Unit(benchmark::kMillisecond);

}  // namespace
