// Earthwork quantities of one profile: a segment pass over the working line
// of existing and design terrain (the pipe trench, with the cut and fill of
// the ground line), then a node pass for tanks, the drainage field, the sand
// filter and manholes, then the profile's totals.
#include "costing/volumes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "forms/rys1.h"
#include "model/drainage.h"
#include "model/annotations.h"
#include "model/objects.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/sumps.h"
#include "model/tanks.h"
#include "model/terrain.h"
#include "model/utils.h"
#include "platform/comctrls.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"

namespace {

constexpr double pi = std::numbers::pi;

double sine_deg(double degrees) { return std::sin(degrees * pi / 180); }

// The ground-line terms of one node: the cut and fill areas of its stretch
// and their mean fill height.
struct ground_terms {
    double cut = 0;
    double fill = 0;
    double h = 0;
};

// The settings and the treatment-plant panel, read once per call.
struct inputs {
    double hs = 0, hb = 0, m = 1, a = 0, tw = 0, g = 0, ly = 0, dp = 0;
    int strands = 0;        // A
    int filter_width = 0;   // SW
    int filter_length = 0;  // SL
    double end_bar = 0;     // E
    double vent = 0;        // V
    int beds = 1;
    double empty = 0;
};

inputs read_inputs() {
    const settings_state& s = settings();
    inputs in;
    in.hs = s.sidefill_height;
    in.hb = s.bedding_height;
    in.m = s.embankment_slope;
    in.a = s.embankment_width_addition;
    in.tw = s.sump_wall_thickness;
    in.g = s.sump_hollow;
    in.ly = s.sand_layer_height + s.gravel_layer_height;
    in.dp = s.distance_between_pipes;
    in.beds = s.drainage_beds;
    in.empty = model().empty_value;
    if (Form1) {
        in.strands = Form1->tb_DrainageTrenchAmount->Position();
        in.filter_width = Form1->tb_SandFilterWidth->Position();
        in.filter_length = Form1->tb_SandFilterLength->Position();
        // The end bar counts as a drain where the bed has one, as the page
        // counts it in the total it shows.
        in.end_bar = Form1->cb_IsEndBar->Checked() && Form1->cb_DrainageEndBar->Checked() ? 1 : 0;
        if (Form1->e_VentLength->Text().empty()) Form1->e_VentLength->SetText("0");
        // The volumes have no error path: a vent length that is no number counts 0.
        double v = 0;
        in.vent = TryStrToFloat(fix_decimal_separator(Form1->e_VentLength->Text()), v) ? v : 0;
    }
    return in;
}

double max_of(const value_pair& p) { return std::max(p.s1, p.s2); }
double min_of(const value_pair& p) { return std::min(p.s1, p.s2); }

// Step 3: the additional-ordinate points get their missing terrain, design
// terrain and depths from the prepared lines.
void complete_points(uint16_t profile, line_points& line, double empty) {
    for (teren& t : line) {
        if (t.is_node != 0) continue;
        if (t.entered.s1 == empty && t.entered.s2 == empty) t.entered = value_pair(rzedna_terenu(profile, t.chainage));
        if (t.used.s1 == empty && t.used.s2 == empty) t.used = value_pair(rzedna_terenu_proj(profile, t.chainage));
        bottom_ordinate b;
        rzedna_dna(profile, b, t.chainage);
        if (b.ordinate != no_ordinate) t.gap = value_pair(t.entered.s1 - b.ordinate, t.entered.s2 - b.ordinate);
    }
}

// The cut (positive), fill and mean fill height of a segment of length L
// between the outgoing side of point a and the incoming side of point b.
ground_terms segment_ground(const teren& a, const teren& b, double L, double empty) {
    ground_terms g;
    const double p0 = a.used.s2, t0 = a.entered.s2, p1 = b.used.s1, t1 = b.entered.s1;
    if (p0 == empty || p1 == empty || (p0 == t0 && p1 == t1)) return g;
    if ((t0 <= p0 && t1 <= p1) || (p0 <= t0 && p1 <= t1)) {
        g.h = (p0 + p1) / 2 - (t0 + t1) / 2;
        if (g.h >= 0) g.fill = L * g.h;
        else g.cut = L * std::fabs(g.h);
        return g;
    }
    const double d0 = std::fabs(p0 - t0), d1 = std::fabs(p1 - t1);
    const double xc = L * d0 / (d0 + d1);
    if (p0 - t0 >= 0) {
        g.fill = d0 * xc / 2;
        g.cut = d1 * (L - xc) / 2;
        g.h = (p0 - t0) / 2;
    } else {
        g.cut = d0 * xc / 2;
        g.fill = d1 * (L - xc) / 2;
        g.h = (p1 - t1) / 2;
    }
    return g;
}

// Whether the trench terms of the segment pass go to the node: not for a
// drain segment of a drainage field, nor for a sand filter's segment (one
// ending at a collecting sump too), which dig their own pits.
bool trench_counted(uint16_t profile, int k, const wezel& w) {
    static const std::string tank = treatment_block_name("osadn");
    static const std::string bed = treatment_block_name("zloze");
    static const std::string separator = treatment_block_name("separ");
    if (czy_jest_drenaz(profile, k) || sand_filter_run(profile, k)) return false;
    const std::string lower = LowerCase(w.obiekt);
    for (const std::string* code : {&tank, &bed, &separator})
        if (!code->empty() && lower.find(*code) != std::string::npos) return false;
    return !jest_obiekt2(w.obiekt, "osadnikopodobne");
}

// Step 4: the segments of the working line; the ground terms of each node's
// stretch go into `ground`.
void segment_pass(uint16_t profile, const line_points& line, const inputs& in, std::vector<ground_terms>& ground) {
    odcinek& p = model().profiles[profile];
    std::vector<double> weighted_h(p.nodes.size(), 0), lengths(p.nodes.size(), 0);
    std::size_t K = 0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const teren& a = line[i];
        const teren& b = line[i + 1];
        if (a.is_node != 0) K = static_cast<std::size_t>(a.index);
        wezel& n = p.nodes[K];
        const double L = b.chainage - a.chainage;
        // A pipe in a pipe (two diameters at the node, as the bill names
        // it): the outer pipe takes the trench's room, its bottom as far
        // below the carrier's invert as their radii differ.
        const double d = max_of(n.fi) / 1000;
        const double Hd = (a.gap.s2 + b.gap.s1) / 2 + (max_of(n.fi) - min_of(n.fi)) / 2000;
        const double H = Hd + in.hb;
        const double Wm = trench_mean_width(n);
        const double half_slope = (n.szer.s1 - n.szer.s2) / 2;
        const double r = H == 0 ? 0 : half_slope / H;
        auto& v = n.volumes;
        v[vs_width_bedding_top] = in.hb * r + n.szer.s2;
        v[vs_width_sidefill_top] = (in.hb + in.hs + d) * r + n.szer.s2;
        const ground_terms gt = segment_ground(a, b, L, in.empty);
        ground[K].cut += gt.cut;
        ground[K].fill += gt.fill;
        weighted_h[K] += gt.h * L;
        lengths[K] += L;
        if (!trench_counted(profile, static_cast<int>(K), n)) continue;
        v[vs_volume_cut] += gt.cut * Wm;
        v[vs_volume_embankment] += (Wm + 2 * in.a + 1.0 * gt.h * in.m) * gt.fill;
        v[vs_turf_area] += L * n.szer.s1;
        // Where a casing pipe lies about the pipe the trench is dug for the
        // casing: it takes the pipe's room, its bottom as far below the
        // carrier's invert as their radii differ. The segment goes in
        // stretches between the casings' ends, the depth along it straight.
        std::vector<double> at = casing_ends_within(p, a.chainage, b.chainage);
        at.insert(at.begin(), a.chainage);
        at.push_back(b.chainage);
        const auto depth_at = [&](double x) {
            if (x == a.chainage) return a.gap.s2;
            if (x == b.chainage) return b.gap.s1;
            return a.gap.s2 + (b.gap.s1 - a.gap.s2) * (x - a.chainage) / L;
        };
        for (std::size_t s = 0; s + 1 < at.size(); ++s) {
            const double Ls = at[s + 1] - at[s];
            const double casing = casing_diameter_at(p, (at[s] + at[s + 1]) / 2);
            const double laid = std::max(max_of(n.fi), casing);
            const double ds = laid / 1000;
            const double Hds = (depth_at(at[s]) + depth_at(at[s + 1])) / 2 + (laid - min_of(n.fi)) / 2000;
            const double Hs = Hds + in.hb;
            const double rs = Hs == 0 ? 0 : half_slope / Hs;
            const double bedding_top = in.hb * rs + n.szer.s2;
            const double sidefill_top = (in.hb + in.hs + ds) * rs + n.szer.s2;
            const double zone = std::min(in.hs, Hds - ds) + ds;
            const double trench = std::max(Ls * Hs * Wm, 0.0);
            v[vs_volume_excavation] += trench;
            v[vs_volume_trench] += trench;
            v[vs_volume_sidefill] += Ls * (zone * sidefill_top - pi * (ds / 2) * (ds / 2));
            v[vs_volume_bedding] += Ls * in.hb * bedding_top;
            v[vs_volume_filled] += Ls * pi * (ds / 2) * (ds / 2);
            v[vs_infrastructure_area] += Ls * ds;
            if (Wm > 0) v[vs_walls_area] += 2 * std::max(Ls * std::sqrt(Hs * Hs + half_slope * half_slope), 0.0);
            v[vs_volume_to_exchange] += Ls * (zone * sidefill_top + in.hb * bedding_top);
        }
    }
    for (std::size_t k = 0; k < ground.size(); ++k)
        if (lengths[k] != 0) ground[k].h = weighted_h[k] / lengths[k];
    // The last node takes the ground of the stretch before it.
    if (ground.size() > 1) ground.back() = ground[ground.size() - 2];
}

// Step 6: a tank-like object at node n gives its quantities to node t.
void tank_terms(uint16_t profile, std::size_t n, std::size_t nx, int t, const ground_terms& gn, const inputs& in) {
    odcinek& p = model().profiles[profile];
    const wezel& w = p.nodes[n];
    if (t < 0) return;
    mat_osadnik record;
    if (jest_obiekt2(w.obiekt, "osadnikopodobne")) {
        const int i = znajdz_obiekt(profile, static_cast<int>(n));
        if (i < 0 || static_cast<std::size_t>(i) >= p.tanks.size()) return;
        record = p.tanks[static_cast<std::size_t>(i)];
    } else if (!osadnik_dane2(record, LowerCase(w.obiekt))) {
        return;
    }
    const double Hdep =
        (w.ter_used.s2 + p.nodes[nx].ter_used.s1) / 2 - tank_inlet_level(p, n) + record.height_inlet_bottom / 1000.0;
    const double width = record.width / 1000.0, height = record.height / 1000.0, length = record.length / 1000.0;
    const double volume = record.volume / 1000.0;
    auto& v = p.nodes[static_cast<std::size_t>(t)].volumes;
    const double before = v[vs_volume_excavation];
    if (record.length == 0) {
        const double Dx = width + 2 * in.g;
        const double plan = pi / 4 * Dx * Dx;
        v[vs_volume_excavation] += plan * (Hdep + in.hb);
        v[vs_volume_sidefill] += pi * in.g * (height + in.hs) * (width + in.g);
        v[vs_volume_bedding] += plan * in.hb;
        v[vs_volume_filled] += pi / 4 * width * width * height;
        v[vs_volume_cut] += Dx * gn.cut * 0.85;
        v[vs_volume_embankment] += (Dx + 2 * in.a + 1.0 * gn.h * in.m) * gn.fill * 0.85;
        v[vs_turf_area] += plan;
        v[vs_infrastructure_area] += plan;
        v[vs_walls_area] += pi * Dx * (Hdep + in.hb);
    } else {
        const double Lx = length + 2 * in.g, Wx = width + 2 * in.g;
        v[vs_volume_excavation] += (Hdep + in.hb) * Wx * Lx;
        // The sand fills the pit up to hs over the tank round its body,
        // the room its outside sizes take, not what it holds.
        const double body = length * width * height;
        v[vs_volume_sidefill] += (height + in.hs) * Wx * Lx - body;
        v[vs_volume_bedding] += Wx * in.hb * Lx;
        v[vs_volume_filled] += body;
        v[vs_volume_cut] += Wx * gn.cut;
        v[vs_volume_embankment] += (Wx + 2 * in.a + 1.0 * gn.h * in.m) * gn.fill;
        v[vs_turf_area] += Wx * Lx;
        v[vs_infrastructure_area] += length * width;
        v[vs_walls_area] += 2 * Hdep * Lx + 2 * Hdep * Wx;
    }
    // The tank's whole pit is soil to replace, and only the pit: a tank at
    // the last node gives its terms to the node before, whose trench has
    // its own zone to replace already.
    const double pit = v[vs_volume_excavation] - before;
    p.tank_volumes[0] += volume;
    p.tank_volumes[1] += pit;
    v[vs_volume_plant] += pit;
    v[vs_volume_to_exchange] += pit;
}

// Step 7: the drainage field after node n. Every bed is a field of its
// own: the beds multiply each quantity but the ventilation's trench; each
// drain trench is as long as the drain (the table's drain segment, Lt) and
// as wide as the drain trench, for the excavation, the areas and the layers
// alike.
void drainage_terms(uint16_t profile, std::size_t n, const ground_terms& gn, const inputs& in) {
    odcinek& p = model().profiles[profile];
    wezel& w = p.nodes[n];
    const wezel& next = p.nodes[n + 1];
    const double Lt = drain_length(profile, static_cast<int>(n));
    const double A = in.strands, E = in.end_bar, dp = in.dp, a = in.a;
    const double beds = in.beds;
    const double Wd = field_trench_width(profile, static_cast<int>(n));
    const double Ld = in.ly - w.fi.s2 / 1000;
    const double Hm = (w.depth_below_terrain.s2 + next.depth_below_terrain.s1) / 2;
    // The distribution pipes lie at the box's depth, the end bar at the
    // closing box's, whichever end of the segment each stands at.
    const bool box_first = drainage_box_node(profile, static_cast<int>(n)) != static_cast<int>(n) + 1;
    const double box_depth = box_first ? w.depth_below_terrain.s2 : next.depth_below_terrain.s1;
    const double end_depth = box_first ? next.depth_below_terrain.s1 : w.depth_below_terrain.s2;
    auto& v = w.volumes;
    const double bed = std::max(Wd * A * Lt * (Ld + Hm), 0.0) + std::max((A - 1) * 0.5 * dp * box_depth, 0.0) +
                       std::max(Wd * (A - 1) * dp * (Ld * E + end_depth), 0.0);
    const double field = bed * beds + in.vent * 0.25;
    v[vs_volume_excavation] += field;
    v[vs_volume_plant] += field;
    const double field_width = (A - 1) * dp + 0.5;
    v[vs_volume_cut] += field_width * gn.cut * beds;
    v[vs_volume_embankment] += (2 * a * gn.h + gn.fill) * (field_width + 2 * a + 1.0 * gn.h * in.m) * beds;
    const double plan = Wd * ((A - 1) * dp * 2 + A * Lt) * beds;
    v[vs_turf_area] += plan;
    v[vs_infrastructure_area] += plan;
    v[vs_walls_area] +=
        (2 * A * Lt * (Ld + Hm) + 2 * Hm * (A - 1) * dp + 2 * E * (A - 1) * dp * Ld) * beds + 2 * 0.5 * in.vent;
    v[vs_drainage_beds_length] = (E * (A - 1) * dp + A * Lt) * beds;
    // The drains' gravel and sand fill the drain trench, as wide as the
    // excavation and the bill take it.
    v[vs_volume_filled] += Wd * v[vs_drainage_beds_length] * in.ly;
    v[vs_volume_to_exchange] += Wd * v[vs_drainage_beds_length] * in.ly;
}

// Step 8: the sand filter of the run after node n: W x F, dug to the mean
// depth of the run and 1.0 m under it.
void sand_filter_terms(odcinek& p, std::size_t n, const ground_terms& gn, const inputs& in) {
    wezel& w = p.nodes[n];
    const double Hm = (w.depth_below_terrain.s2 + p.nodes[n + 1].depth_below_terrain.s1) / 2;
    const double SW = in.filter_width, SL = in.filter_length, a = in.a;
    auto& v = w.volumes;
    v[vs_volume_excavation] += (Hm + 1.0) * SW * SL;
    v[vs_volume_plant] += (Hm + 1.0) * SW * SL;
    v[vs_volume_cut] += SW * gn.cut;
    v[vs_volume_embankment] += (2 * a * gn.h + gn.fill) * (2 * a + (SW + 0.5) + 1.0 * gn.h * in.m);
    v[vs_turf_area] += SW * SL;
    v[vs_infrastructure_area] += SW * SL;
    v[vs_walls_area] += (Hm + 1.0) * 2 * (SW + SL);
}

// A trench that reaches a manhole's centre: the segment (its profile and
// the node it starts at), the width pair it is dug with (W1 at the top, W2
// at the bottom), its mean width, never below 0, and the diameter (mm) of
// the pipe laid in it, the outer one of a pipe in a pipe.
struct trench_at_manhole {
    uint16_t profile = 0;
    std::size_t segment = 0;
    value_pair widths;
    double width = 0;
    double pipe = 0;
};

// The trenches that reach the centre of the manhole at node n of the
// profile: every segment that starts or ends at that node, and, for the
// project sump `sump` (-1: none, or one counted already), at every other
// node it serves in a profile included in the drawing; a profile left out
// of the drawing brings no trench but its own. Each segment once.
std::vector<trench_at_manhole> trenches_reaching(uint16_t profile, std::size_t n, int sump) {
    const model_state& m = model();
    std::vector<std::pair<uint16_t, int>> nodes{{profile, static_cast<int>(n)}};
    if (m.project.sumps.valid(sump))
        for (const auto& at : sump_inlet_nodes(m.project.sumps[static_cast<std::size_t>(sump)]))
            if (m.profiles[at.first].rysuj && std::find(nodes.begin(), nodes.end(), at) == nodes.end())
                nodes.push_back(at);
    std::vector<trench_at_manhole> found;
    const auto add = [&](uint16_t q, std::size_t k) {
        for (const trench_at_manhole& t : found)
            if (t.profile == q && t.segment == k) return;
        const wezel& w = m.profiles[q].nodes[k];
        found.push_back({q, k, w.szer, std::max(trench_mean_width(w), 0.0), max_of(w.fi)});
    };
    for (const auto& [q, j] : nodes) {
        const auto at = static_cast<std::size_t>(j);
        if (at > 0) add(q, at - 1);
        if (at + 1 < m.profiles[q].nodes.size()) add(q, at);
    }
    return found;
}

// Step 9: a chamber or a project sump at node n; its quantities go to node
// t (the node before for the last node). `pos` is 1 at an end, 2 between.
void manhole_terms(uint16_t profile, std::size_t n, int t, int pos, const ground_terms& gn, const inputs& in) {
    // A single node has no node to receive the terms (and counts no sump).
    if (t < 0) return;
    odcinek& p = model().profiles[profile];
    const wezel& w = p.nodes[n];
    const std::string lower = LowerCase(w.obiekt);
    double Dx = 0, B = 0, Hs = 0;
    double outer = 0;  // the body's outside diameter
    int counted = -1;  // the project sump whose pit this node counts
    if (lower.find("rewizyjna") != std::string::npos || lower.find("wodomierzowa") != std::string::npos) {
        Dx = wyc_kol(w.kom, w.obiekt, "s1") + 2 * in.g + 2 * in.tw;
        outer = Dx - 2 * in.g;
        const double v = wyc_kol(w.kom, w.obiekt, "s2");
        const double lowest = min_of(w.dno);
        B = v == 2000 || w.kom.find('@') == std::string::npos ? lowest : v;
        B = std::min(B, lowest);
        // Up to the higher design ground (the existing one where none is
        // given), as a sump's and as the chamber's bill line: a body that
        // rises above the existing ground takes its wall above it.
        const bool design = (w.terp_used.s1 != in.empty || w.terp_used.s2 != in.empty) &&
                            (w.terp_used.s1 != 0 || w.terp_used.s2 != 0);
        Hs = std::max(max_of(design ? w.terp_used : w.ter_used) - B, 0.0);
    } else if (lower.find("sump") != std::string::npos) {
        const int i = znajdz_obiekt(profile, static_cast<int>(n));
        sump_list& sumps = model().project.sumps;
        if (!sumps.valid(i)) return;
        const mat_studzienka& s = sumps[static_cast<std::size_t>(i)];
        B = s.bottom / 1000.0;
        outer = 2 * s.thickness / 10000.0 + s.diameter / 1000.0;
        if (s.volume_pending) {
            Dx = 2 * (s.thickness / 10000.0 + in.g) + s.diameter / 1000.0;
            Hs = s.total_height / 1000.0;
            counted = i;
            sumps.update_results(static_cast<std::size_t>(i), [](mat_studzienka& r) { r.volume_pending = false; });
        }
        // A sump an earlier profile counted since the reset adds nothing more.
    } else {
        return;
    }
    const double r = Dx / 2;
    // The trenches that reach the pit's centre, of this profile and of the
    // others that meet in the sump, each as wide as its trench counts it.
    const std::vector<trench_at_manhole> reaching = trenches_reaching(profile, n, counted);
    double narrowest = 0, narrowest_top = 0;
    for (const trench_at_manhole& k : reaching) {
        if (&k == &reaching.front() || k.width < narrowest) {
            narrowest = k.width;
            narrowest_top = k.widths.s1;
        }
    }
    const double Tmax = max_of(w.ter_used);
    auto& v = p.nodes[static_cast<std::size_t>(t)].volumes;
    // The body takes room in the excavation, as far as it stands below the
    // ground, once, where its pit is counted; there the stretch of every
    // pipe that reaches into it, which its trench counted already, is taken
    // off again: of this profile and of every other one that ends or
    // passes there (a branch ending at a shared sump, whether its node
    // bears the sump or only its name), whichever profile counts the sump.
    if (Dx > 0) {
        v[vs_volume_filled] += pi / 4 * outer * outer * std::max(std::min(Hs, Tmax - B), 0.0);
        for (const trench_at_manhole& k : reaching) {
            const auto& nodes = model().profiles[k.profile].nodes;
            if (!trench_counted(k.profile, static_cast<int>(k.segment), nodes[k.segment])) continue;
            const double d = k.pipe / 1000;
            const double reach = std::min(outer / 2, std::fabs(nodes[k.segment + 1].odl - nodes[k.segment].odl));
            v[vs_volume_filled] -= pi * (d / 2) * (d / 2) * reach;
        }
    }
    if (narrowest < Dx) {
        // Each trench's share of the circle, from the centre one way: the
        // sectors between its walls' meetings with the circle (the arc theta
        // = acos(half width / r) beside each wall lies outside it) and the
        // triangles from the centre to those meetings, r sin theta by half
        // the width. The arc outside every trench gives the share of the
        // ring of room round the body that the pit holds, and the pit's own
        // wall. Within its share each trench has counted the soil to
        // replace of its own pipe: the pipe, hs over its crown and hb under
        // its invert, across the share.
        double S = 0, replaced = 0;
        std::vector<double> widths;
        for (const trench_at_manhole& k : reaching) {
            const double width = k.width;
            const double beside = arc_beside_trench(r, width / 2);
            const double share = (pi * r * r * (1 - 4 * beside / 360) + sine_deg(beside) * r * width) / 2;
            S += share;
            replaced += (k.pipe / 1000 + in.hs + in.hb) * share;
            widths.push_back(width);
        }
        const double arc_outside = pit_arc_outside(r, widths);
        const double Aa = std::max(pi * r * r - S, 0.0);
        const double inner = Dx - 2 * in.g;
        const double pit = std::max((Hs + in.hb) * Aa, 0.0);
        v[vs_volume_excavation] += pit;
        v[vs_volume_pits] += pit;
        v[vs_volume_bedding] += Aa * in.hb;
        v[vs_volume_sidefill] += std::max((Dx * Dx - inner * inner) * pi / 4 * Hs * arc_outside / 360, 0.0);
        if (w.terp_used.s2 - w.ter_used.s2 < 0) v[vs_volume_cut] += gn.cut * Dx * 0.85;
        else v[vs_volume_embankment] += (2 * in.a + Dx + 1.0 * gn.h * in.m) * gn.fill * 0.85;
        if (Dx > narrowest_top) v[vs_turf_area] += Aa;
        const double q = pi / 4 * inner * inner;
        const auto ut = static_cast<std::size_t>(t);
        if (pos == 1) {
            v[vs_infrastructure_area] += q;
        } else {
            v[vs_infrastructure_area] += q / 2;
            p.nodes[ut - 1].volumes[vs_infrastructure_area] += q / 2;
        }
        // Every pipe that reaches the centre lies inside the body from the
        // centre to the wall, its width by half the body's, which its
        // trench's plan area counted already: a pipe of this profile is
        // taken off at the node its segment starts at, one of another
        // profile that meets in the sump at the node that counts the pit.
        for (const trench_at_manhole& k : reaching) {
            const std::size_t at = k.profile == profile ? k.segment : ut;
            p.nodes[at].volumes[vs_infrastructure_area] -= k.pipe / 1000 * inner / 2;
        }
        // The pit's wall: the circle's arc outside the trenches, from the
        // bottom up to the ground.
        v[vs_walls_area] += std::max(arc_outside / 360 * pi * Dx * (Tmax - B), 0.0);
        v[vs_volume_to_exchange] += pi * r * r * (Hs + in.hb) - replaced;
    }
    if (Tmax - B < Hs) v[vs_walls_area] += std::max((Hs - (Tmax - B)) * 2 * pi * r, 0.0);
}

}  // namespace

bool pipe_segment_in_trench(uint16_t profile, std::size_t k) {
    const odcinek& p = model().profiles.at(profile);
    return k + 1 < p.nodes.size() && trench_counted(profile, static_cast<int>(k), p.nodes[k]);
}

double arc_beside_trench(double r, double c) { return std::acos(std::clamp(c / r, -1.0, 1.0)) * 180 / pi; }

double pit_arc_outside(double r, const std::vector<double>& widths) {
    double arc = 360;
    for (double width : widths) arc -= 180 - 2 * arc_beside_trench(r, width / 2);
    return arc;
}

void objetosc(uint16_t profile) {
    odcinek& p = model().profiles.at(profile);
    p.volume_totals.fill(0);
    p.tank_volumes.fill(0);
    for (wezel& w : p.nodes) w.volumes.fill(0);
    if (p.nodes.empty()) return;
    const inputs in = read_inputs();
    przygotuj_linie_terenu(profile, line_volumes);
    line_points line = model().terrain_work;
    std::vector<ground_terms> ground(p.nodes.size());
    if (line.size() > 1) {
        complete_points(profile, line, in.empty);
        segment_pass(profile, line, in, ground);
    }
    const std::size_t last = p.nodes.size() - 1;
    for (std::size_t n = 0; n <= last; ++n) {
        const int pos = n == 0 || n == last ? 1 : 2;
        const std::size_t nx = n == last ? n : n + 1;
        const int t = n == last ? static_cast<int>(n) - 1 : static_cast<int>(n);
        const std::string lower = LowerCase(p.nodes[n].obiekt);
        if (has_treatment_code(lower) || jest_obiekt2(p.nodes[n].obiekt, "osadnikopodobne"))
            tank_terms(profile, n, nx, t, ground[n], in);
        if (n != last && drainage_field_run(profile, static_cast<int>(n))) drainage_terms(profile, n, ground[n], in);
        if (n != last && sand_filter_run(profile, static_cast<int>(n))) sand_filter_terms(p, n, ground[n], in);
        manhole_terms(profile, n, t, pos, ground[n], in);
    }
    for (const wezel& w : p.nodes) {
        const auto& v = w.volumes;
        for (int slot : {vs_volume_excavation, vs_volume_trench, vs_volume_pits, vs_volume_plant, vs_volume_bedding,
                         vs_turf_area, vs_infrastructure_area, vs_walls_area, vs_drainage_beds_length, vs_volume_cut,
                         vs_volume_embankment, vs_volume_to_exchange, vs_volume_filled})
            p.volume_totals[static_cast<std::size_t>(slot)] += v[static_cast<std::size_t>(slot)];
        p.volume_totals[vs_volume_sidefill] += std::max(v[vs_volume_sidefill], 0.0);
    }
}
