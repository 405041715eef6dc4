// The statistics pass: per profile in index order the prepared lines, the
// earthwork quantities and the extremes; the included profiles into the
// project's totals, an extreme taken over only when strictly beaten (so a
// tie keeps the earlier profile).
#include "costing/statistics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "costing/volumes.h"
#include "forms/raport.h"
#include "model/names.h"
#include "model/pairs.h"
#include "model/state.h"
#include "model/sumps.h"
#include "model/tanks.h"
#include "model/terrain.h"

namespace {

constexpr double unset_high = 1e10;
constexpr double unset_low = -1e10;

// Takes over a profile's extreme when `better` says it beats the project's.
template <class Better>
void take_extreme(double value, double node, uint16_t profile, double& best, double& best_node, double& best_profile,
                  Better better) {
    if (!better(value, best)) return;
    best = value;
    best_node = node;
    best_profile = profile;
}

// The pipes tested for leaks are those that carry pressure or sewage: the
// water mains, gas mains and district heating (under pressure), the sewers,
// and a network of the kind "other" (a profile's kind until one is chosen),
// which may carry either. A storm drain and a land drain (which lets the
// water in) are not tested.
bool carries_pressure_or_sewage(char network) { return network != 'k' && network != 'm'; }

// Whether the profile has a segment with a slope: a pipe between two
// nodes that is no tank's run. A profile of one node has none.
bool has_slope(const odcinek& p) {
    for (std::size_t i = 0; i + 1 < p.nodes.size(); ++i)
        if (!tank_run(p.nodes[i])) return true;
    return false;
}

void profile_pass(uint16_t index, project_statistics& total) {
    odcinek& p = model().profiles[index];
    profile_statistics& s = p.statistics;
    if (p.nodes.empty()) {
        // A profile without nodes shows zeros, not what it once held.
        s.depth_max = s.depth_min = s.slope_max = s.slope_min = 0;
        s.sections_quantity = s.section_max = 0;
        s.depth_max_node = s.depth_min_node = s.slope_max_node = s.slope_min_node = s.section_max_node = 0;
        p.length = 0;
        p.volume_totals.fill(0);
        p.tank_volumes.fill(0);
        return;
    }
    for (uint8_t kind : {line_terrain, line_1, line_2, line_design_terrain}) przygotuj_linie_terenu(index, kind);
    objetosc(index);
    s.depth_max = max(column_kind::zag, index);
    s.depth_min = min(column_kind::zag, index);
    // Without a slope the profile shows 0 for both and takes no part in
    // the project's steepest and flattest.
    const bool sloped = has_slope(p);
    if (sloped) {
        s.slope_max = max(column_kind::spad, index);
        s.slope_min = min(column_kind::spad, index);
    } else {
        s.slope_max = s.slope_min = 0;
        s.slope_max_node = s.slope_min_node = 0;
    }
    p.length = p.nodes.back().odl - p.nodes.front().odl;
    s.sections_quantity = static_cast<double>(p.nodes.size() - 1);
    s.section_max = std::max(max(column_kind::dlug, index), 0.0);
    if (!p.rysuj) return;
    total.length += p.length;
    total.sections_quantity += s.sections_quantity;
    const auto greater = [](double a, double b) { return a > b; };
    const auto smaller = [](double a, double b) { return a < b; };
    take_extreme(s.depth_max, s.depth_max_node, index, total.depth_max, total.depth_max_node, total.depth_max_profile,
                 greater);
    if (sloped)
        take_extreme(s.slope_max, s.slope_max_node, index, total.slope_max, total.slope_max_node,
                     total.slope_max_profile, greater);
    take_extreme(s.depth_min, s.depth_min_node, index, total.depth_min, total.depth_min_node, total.depth_min_profile,
                 smaller);
    if (sloped)
        take_extreme(s.slope_min, s.slope_min_node, index, total.slope_min, total.slope_min_node,
                     total.slope_min_profile, smaller);
    take_extreme(s.section_max, s.section_max_node, index, total.section_max, total.section_max_node,
                 total.section_max_profile, greater);
    const auto& v = p.volume_totals;
    total.volume_excavation += v[vs_volume_excavation];
    total.volume_trench += v[vs_volume_trench];
    total.volume_pits += v[vs_volume_pits];
    total.volume_plant += v[vs_volume_plant];
    total.volume_sidefill += v[vs_volume_sidefill];
    total.volume_bedding += v[vs_volume_bedding];
    total.volume_embankment += v[vs_volume_embankment];
    total.volume_cut += v[vs_volume_cut];
    total.volume_to_exchange += v[vs_volume_to_exchange];
    total.turf_area += v[vs_turf_area];
    total.walls_area += v[vs_walls_area];
    total.infrastructure_area += v[vs_infrastructure_area];
    total.drainage_beds_length += v[vs_drainage_beds_length];
    total.tanks_volume += p.tank_volumes[0];
    total.tank_excavation_volume += p.tank_volumes[1];
    total.crossings_count = static_cast<uint16_t>(total.crossings_count + p.crossings.size());
    total.volume_backfill +=
        std::max(v[vs_volume_excavation] - v[vs_volume_bedding] - v[vs_volume_sidefill] - v[vs_volume_filled], 0.0);
    if (carries_pressure_or_sewage(p.networktype))
        for (std::size_t k = 0; k + 1 < p.nodes.size(); ++k)
            if (pipe_segment_in_trench(index, k))
                total.leak_test_length += std::fabs(p.nodes[k + 1].odl - p.nodes[k].odl);
}

}  // namespace

void pro_stat() {
    model_state& m = model();
    if (m.profiles.empty()) return;
    project_statistics& total = m.project.statistics;
    // The bill's three counts share the record but belong to the bill.
    const uint16_t joints = total.joints_count, walls = total.wall_passages_count, pumps = total.pumpstations_count;
    total = project_statistics{};
    total.joints_count = joints;
    total.wall_passages_count = walls;
    total.pumpstations_count = pumps;
    total.depth_max = unset_low;
    total.slope_max = unset_low;
    total.depth_min = unset_high;
    total.slope_min = unset_high;
    // The project sumps computed afresh from their nodes, as a drawing
    // computes them, so that each sump's pit counts once in this pass, as
    // deep as the sump, whether or not a drawing came before.
    recompute_project_sumps();
    // The drawn profiles first, in the list's order: a sump counts its pit
    // with the first profile that reaches it, which is then one whose
    // figures the project's take in; a profile left out of the drawing
    // keeps its own figures and counts what no drawn profile did.
    for (const bool drawn : {true, false})
        for (std::size_t i = 0; i < m.profiles.size(); ++i)
            if (m.profiles[i].rysuj == drawn) profile_pass(static_cast<uint16_t>(i), total);
    if (total.depth_min == unset_high) total.depth_min = 0;
    if (total.slope_min == unset_high) total.slope_min = 0;
    if (total.depth_max == unset_low) total.depth_max = 0;
    if (total.slope_max == unset_low) total.slope_max = 0;
    if (!traport) return;
    std::string list;
    tworz_liste_profili(true, list);
    TStringList& items = traport->lb_ProfileList->Items();
    items.SetText(list);
    traport->lb_ProfileList->SetItemIndex(items.Count() - 1);
}
