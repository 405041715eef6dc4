#include "support/project_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <numbers>
#include <sstream>
#include <utility>

#include <gtest/gtest.h>

#include "editors/object_files.h"
#include "files/project_writer.h"
#include "files/settings.h"
#include "forms/ed_obiekt.h"
#include "forms/objects.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "halvoren_build_paths.h"
#include "model/columns.h"
#include "model/crossings.h"
#include "model/flows.h"
#include "model/pipe_series.h"
#include "model/project.h"
#include "model/project_edit.h"
#include "model/recalculation.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/sumps.h"
#include "model/tanks.h"
#include "platform/cp1250.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/stdctrls.h"
#include "platform/comctrls.h"
#include "platform/sysutils.h"
#include "support/library_play.h"
#include "support/xorshift.h"

namespace project_generator {

namespace {

// ---------------------------------------------------------------------------
// Drawing numbers from the seed.

class dice {
public:
    // A seed of 0 would keep xorshift at 0: every seed is mixed first.
    explicit dice(uint64_t seed) : g_{seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull} {
        for (int i = 0; i < 4; ++i) g_();
    }
    // A whole number from `low` to `high`, both included.
    int between(int low, int high) { return low + static_cast<int>(g_() % static_cast<uint64_t>(high - low + 1)); }
    // A real from `low` to `high` with `decimals` decimals.
    double real(double low, double high, int decimals) {
        const double unit = std::pow(10.0, decimals);
        const auto steps = static_cast<int64_t>(std::llround((high - low) * unit));
        return std::round(low * unit + static_cast<double>(g_() % static_cast<uint64_t>(steps + 1))) / unit;
    }
    bool chance(double p) { return static_cast<double>(g_() % 1000000) < p * 1000000; }
    template <class T>
    const T& pick(const std::vector<T>& from) {
        return from[static_cast<std::size_t>(between(0, static_cast<int>(from.size()) - 1))];
    }

private:
    xorshift64 g_;
};

double round_to(double v, int decimals) {
    const double unit = std::pow(10.0, decimals);
    return std::round(v * unit) / unit;
}

bool gravity(char network) { return network != 'w' && network != 'g' && network != 'c'; }

// ---------------------------------------------------------------------------
// What the program ships: the pipe series and the manholes of the library.

struct shipped_series {
    std::string file;  // under "objects/rury/"
    std::string material;
    std::vector<double> diameters;
    std::vector<double> walls;  // mm
    bool inner = false;         // its diameters are the bore's (concrete, ductile iron)
};

const std::vector<shipped_series>& series_list() {
    static const std::vector<shipped_series> list = [] {
        std::vector<shipped_series> out;
        for (const char* file : {"pvc_u_sn8.hlo", "beton_kanalizacyjne.hlo", "pe100_sdr11.hlo", "pe100_sdr17.hlo",
                                 "zeliwo_sferoidalne.hlo"}) {
            const mat_rura_typosz s = read_object_series(std::string(HALVOREN_RESOURCE_DIR) + "/objects/rury/" + file);
            shipped_series entry{file, s.adds.material, {}, {}, false};
            for (const std::string& d : s.diameter) entry.diameters.push_back(StrToFloat(d));
            for (std::string t : s.thickness) {
                std::replace(t.begin(), t.end(), ',', '.');
                entry.walls.push_back(std::strtod(t.c_str(), nullptr));
            }
            entry.inner = std::string(file) == "beton_kanalizacyjne.hlo" ||
                          std::string(file) == "zeliwo_sferoidalne.hlo";
            out.push_back(entry);
        }
        return out;
    }();
    return list;
}

const shipped_series& series_named(const std::string& file) {
    for (const shipped_series& s : series_list())
        if (s.file == file) return s;
    return series_list().front();
}

// The outside diameter of a node's pipe: a series that gives the bore
// adds its wall on both sides.
double outside(const gen_node& n) {
    for (const shipped_series& s : series_list())
        if (s.inner && s.material == n.material)
            for (std::size_t i = 0; i < s.diameters.size() && i < s.walls.size(); ++i)
                if (s.diameters[i] == n.diameter) return n.diameter + 2 * s.walls[i];
    return n.diameter;
}

// The shipped manhole a pipe of the diameter fits in (the body wide enough
// for the pipe and its wall), by its object file under "objects/".
std::string manhole_for(double diameter, dice& d) {
    std::vector<std::string> fit;
    if (diameter <= 200) fit.push_back("studzienki/pp_dn315.hlo");
    if (diameter <= 250) fit.push_back("studzienki/pp_dn425.hlo");
    if (diameter <= 315) fit.push_back("studzienki/pp_dn600.hlo");
    if (diameter <= 500) fit.push_back("studzienki/betonowa_dn1000.hlo");
    if (diameter <= 600) fit.push_back("studzienki/betonowa_dn1200.hlo");
    return fit.empty() ? std::string() : d.pick(fit);
}

// ---------------------------------------------------------------------------
// One profile planned in the flow's order, then laid into the table's.

// A node in the flow's order: the invert the pipe comes in at and the one
// it leaves at, the terrain.
struct planned_node {
    double in = 0, out = 0, terrain = 0;
};

struct name_counter {
    std::map<std::string, int> next;
    std::string operator()(const std::string& prefix) { return prefix + std::to_string(++next[prefix]); }
};

// The things of a project being made, shared by its profiles.
struct making {
    dice& d;
    gen_project& g;
    name_counter names;
    int sections = 0;
    // Plan coordinates of a national grid (millions of metres) or of a
    // local one.
    bool big_coordinates = false;
    // The dice of what a later round added inside a profile (a side sewer
    // entering high, a rising main over a high point), so that the draws of
    // `d` stay as they were.
    dice* shape = nullptr;
};

// The node prefix of a network type's nodes, now and then one with a
// Polish letter.
std::string node_prefix(char network, dice& d) {
    switch (network) {
        case 'w': return d.chance(0.2) ? "Ż"_cp : "W";
        case 'k': return d.chance(0.2) ? "Ł"_cp : "D";
        case 'd': return d.chance(0.2) ? "Ś"_cp : "S";
        case 'g': return "G";
        case 'c': return "C";
        case 'm': return "M";
        default: return "X";
    }
}

std::string profile_title(char network, bool branch, int number) {
    std::string base;
    switch (network) {
        case 'w': base = branch ? "Odgałęzienie wodociągu"_cp : "Wodociąg"_cp; break;
        case 'k': base = branch ? "Przykanalik deszczowy" : "Kanał deszczowy"_cp; break;
        case 'd': base = branch ? "Przyłącze kanalizacyjne"_cp : "Kanał sanitarny"_cp; break;
        case 'g': base = branch ? "Przyłącze gazowe"_cp : "Gazociąg"_cp; break;
        case 'c': base = branch ? "Odgałęzienie ciepłociągu"_cp : "Ciepłociąg"_cp; break;
        case 'm': base = branch ? "Dren boczny" : "Rurociąg drenarski"_cp; break;
        default: base = branch ? "Odgałęzienie"_cp : "Rurociąg"_cp; break;
    }
    return base + " " + std::to_string(number);
}

// The segment lengths in the table's order and the chainages and plan
// points of the nodes. A first plan point given (a branch's junction) is
// where the table's node `anchor` stands.
struct layout {
    std::vector<double> chainage;
    std::vector<double> x, y;
};

layout lay_out(int nodes, bool coordinates, bool big, uint8_t distance_mode, dice& d, int anchor = -1, double ax = 0,
               double ay = 0) {
    layout l;
    std::vector<double> lengths;
    if (coordinates) {
        // From the anchor (or a start) outwards both ways in the table's
        // order, turning by up to 60 degrees at each node.
        const int from = anchor >= 0 ? anchor : 0;
        std::vector<double> xs(static_cast<std::size_t>(nodes)), ys(static_cast<std::size_t>(nodes));
        xs[static_cast<std::size_t>(from)] = anchor >= 0 ? ax : (big ? d.real(5500000, 5600000, 2) : d.real(0, 900, 2));
        ys[static_cast<std::size_t>(from)] = anchor >= 0 ? ay : (big ? d.real(7400000, 7500000, 2) : d.real(0, 900, 2));
        double heading = d.real(-180, 180, 1);
        for (int step : {1, -1}) {
            double h = step == 1 ? heading : heading + 180;
            for (int i = from + step; i >= 0 && i < nodes; i += step) {
                h += d.real(-60, 60, 1);
                const double length = d.real(5, 60, 2);
                const auto prev = static_cast<std::size_t>(i - step);
                xs[static_cast<std::size_t>(i)] = round_to(xs[prev] + length * std::cos(h * std::numbers::pi / 180), 2);
                ys[static_cast<std::size_t>(i)] = round_to(ys[prev] + length * std::sin(h * std::numbers::pi / 180), 2);
            }
        }
        l.x = xs;
        l.y = ys;
        for (int i = 0; i + 1 < nodes; ++i)
            lengths.push_back(std::hypot(xs[static_cast<std::size_t>(i + 1)] - xs[static_cast<std::size_t>(i)],
                                         ys[static_cast<std::size_t>(i + 1)] - ys[static_cast<std::size_t>(i)]));
    } else {
        l.x.assign(static_cast<std::size_t>(nodes), 0);
        l.y.assign(static_cast<std::size_t>(nodes), 0);
        for (int i = 0; i + 1 < nodes; ++i) lengths.push_back(d.real(5, 60, 2));
    }
    double c = d.chance(0.2) ? d.real(0, 120, 2) : 0;
    l.chainage.push_back(c);
    for (const double length : lengths) {
        c += length;
        // Typed chainages are typed to the centimetre.
        l.chainage.push_back(distance_mode == 1 ? round_to(c, 2) : c);
    }
    return l;
}

// The slope (per cent, in the flow's direction) of a gravity segment.
double gravity_slope(dice& d, std::set<std::string>& kinds) {
    const int r = d.between(0, 99);
    if (r < 15) {
        kinds.insert("slope flat");
        return d.real(0.1, 0.5, 2);
    }
    if (r < 65) return d.real(0.5, 3, 2);
    if (r < 85) {
        kinds.insert("slope steep");
        return d.real(3, 15, 2);
    }
    kinds.insert("slope uphill");
    return -d.real(0.1, 3, 2);
}

// A pressure pipe's slope, following the terrain.
double pressure_slope(dice& d, std::set<std::string>& kinds) {
    const double s = d.chance(0.2) ? d.real(3, 15, 2) : d.real(0.1, 3, 2);
    if (s >= 3) kinds.insert("slope steep");
    if (s < 0.5) kinds.insert("slope flat");
    if (d.chance(0.5)) {
        kinds.insert("slope uphill");
        return -s;
    }
    return s;
}

// Where a branch joins: node `node` (the table's index) of the profile
// `main`, which is the branch's last node in its flow.
struct junction_of {
    int main = -1;  // the profile's index
    int node = -1;  // the main's node (table order)
};

// The lengths of the table's segments.
std::vector<double> segment_lengths(const layout& l) {
    std::vector<double> out;
    for (std::size_t i = 0; i + 1 < l.chainage.size(); ++i) out.push_back(l.chainage[i + 1] - l.chainage[i]);
    return out;
}

// Levels typed as the profile keeps them: to the millimetre where the pipe
// ordinates are typed, as the terrain less a depth typed to the centimetre
// where the depths are; the slope-kept profile's levels follow from its
// first node and its slopes (typed to the hundredth of a per cent).
void round_levels(gen_profile& p) {
    for (gen_node& n : p.nodes) {
        n.terrain = round_to(n.terrain, 2);
        if (p.kept == 1) {
            n.invert = value_pair(n.terrain - round_to(n.terrain - n.invert.s1, 2),
                                  n.terrain - round_to(n.terrain - n.invert.s2, 2));
        } else if (p.kept != 2) {
            n.invert = value_pair(round_to(n.invert.s1, 3), round_to(n.invert.s2, 3));
        }
    }
    if (p.kept != 2 || p.nodes.empty()) return;
    // The slopes in the table's order, typed; the levels as the program
    // computes them from the first node's: each next one lies the slope
    // times the length lower, a drop at a node kept below it.
    std::vector<double> slopes, drops;
    for (std::size_t i = 0; i + 1 < p.nodes.size(); ++i) {
        const double length = p.nodes[i + 1].chainage - p.nodes[i].chainage;
        slopes.push_back(round_to(100 * (p.nodes[i].invert.s2 - p.nodes[i + 1].invert.s1) / length, 2));
    }
    for (const gen_node& n : p.nodes) drops.push_back(round_to(n.invert.s2 - n.invert.s1, 3));
    p.nodes[0].invert = value_pair(round_to(p.nodes[0].invert.s1, 3), round_to(p.nodes[0].invert.s1, 3) + drops[0]);
    for (std::size_t i = 1; i < p.nodes.size(); ++i) {
        const double length = p.nodes[i].chainage - p.nodes[i - 1].chainage;
        const double in = p.nodes[i - 1].invert.s2 - 0.01 * length * slopes[i - 1];
        p.nodes[i].invert = value_pair(in, in + drops[i]);
    }
}

// A gravity or pressure profile of `count` nodes: levels, pipes, objects,
// flows. A branch's last node in its flow is the junction's node of the
// main, whose levels and terrain it takes.
gen_profile make_profile(making& mk, char network, bool branch, int count, const junction_of& j) {
    dice& d = mk.d;
    gen_project& g = mk.g;
    std::set<std::string>& kinds = g.kinds;
    gen_profile p;
    p.network = network;
    p.name = profile_title(network, branch, static_cast<int>(g.profiles.size()) + 1);
    p.forward = d.chance(0.55);
    p.kept = static_cast<uint8_t>(d.between(0, 3));
    p.distance = static_cast<uint8_t>(d.between(0, 1));
    const bool pressure = !gravity(network);

    // The pipe series: sewers of PVC-U or concrete, pressure pipes of PE or
    // ductile iron.
    const std::vector<std::string> series_files =
        pressure ? std::vector<std::string>{"pe100_sdr11.hlo", "pe100_sdr17.hlo", "zeliwo_sferoidalne.hlo"}
                 : std::vector<std::string>{"pvc_u_sn8.hlo", "pvc_u_sn8.hlo", "beton_kanalizacyjne.hlo"};
    p.series = d.pick(series_files);
    p.series_in_project = d.chance(0.4);
    const shipped_series& series = series_named(p.series);

    // The junction: where the branch ends in its flow, in the table's order.
    const gen_node* joint = nullptr;
    if (j.main >= 0) joint = &g.profiles[static_cast<std::size_t>(j.main)].nodes[static_cast<std::size_t>(j.node)];
    const int last_in_flow = p.forward ? count - 1 : 0;

    const layout l = lay_out(count, g.coordinates, mk.big_coordinates, p.distance, d, joint ? last_in_flow : -1,
                             joint ? joint->x : 0, joint ? joint->y : 0);
    const std::vector<double> table_lengths = segment_lengths(l);
    // In the flow's order: node k of the flow is node order[k] of the table.
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) order[static_cast<std::size_t>(k)] = p.forward ? k : count - 1 - k;
    const auto flow_length = [&](int k) {  // the segment from flow node k to k + 1
        const int a = order[static_cast<std::size_t>(k)], b = order[static_cast<std::size_t>(k + 1)];
        return table_lengths[static_cast<std::size_t>(std::min(a, b))];
    };

    // The pipes in the flow's order, their size growing now and then.
    int size = 0;
    {
        const int rows = static_cast<int>(series.diameters.size());
        int low = 0, high = rows - 1;
        // Sizes a manhole of the library takes in sewers; house connections
        // and branches smaller.
        while (high > 0 && !pressure && series.diameters[static_cast<std::size_t>(high)] > 500) --high;
        if (pressure) high = std::min(high, low + 10);
        if (joint) high = std::max(low, std::min(high, low + 3));
        size = d.between(low, std::max(low, high - 1));
    }
    std::vector<double> diameters;
    for (int k = 0; k + 1 < count; ++k) {
        if (k > 0 && d.chance(0.25) && size + 1 < static_cast<int>(series.diameters.size()) &&
            (pressure || series.diameters[static_cast<std::size_t>(size + 1)] <= 500))
            ++size;
        diameters.push_back(series.diameters[static_cast<std::size_t>(size)]);
    }

    // A pump station on a sewer: the node's pipe leaves it up a rising main
    // of PE to a manhole, from which the sewer falls again.
    int pump = -1;
    if (!pressure && (network == 'd' || network == 'k') && !branch && count >= 4 && d.chance(0.5)) {
        pump = d.between(1, count - 3);
        kinds.insert("pump station");
    }

    // Levels in the flow's order, relative to the first node.
    std::vector<planned_node> plan(static_cast<std::size_t>(count));
    std::vector<double> depth(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        auto& n = plan[static_cast<std::size_t>(k)];
        if (k > 0) {
            const double length = flow_length(k - 1);
            const bool rising_main = pump >= 0 && k - 1 == pump;
            const double slope = pressure || rising_main ? pressure_slope(d, kinds) : gravity_slope(d, kinds);
            n.in = plan[static_cast<std::size_t>(k - 1)].out - slope * length / 100;
            n.out = n.in;
        }
        depth[static_cast<std::size_t>(k)] = pressure ? d.real(1.2, 1.8, 2) : d.real(1.0, 3.0, 2);
        if (k == pump) {
            // The wet well deep under the inflow, the rising main 1.50 m
            // under the terrain.
            n.terrain = n.in + d.real(3.0, 4.5, 2);
            n.out = n.terrain - 1.5;
            continue;
        }
        if (pump >= 0 && k == pump + 1) {
            // The manhole the rising main discharges into: the sewer leaves
            // it lower.
            n.out = n.in - d.real(0.1, 0.3, 2);
            n.terrain = n.in + 1.5;
            kinds.insert("drop");
            continue;
        }
        if (!pressure && k > 0 && k + 1 < count) {
            if (d.chance(0.12)) {
                n.out = n.in - d.real(0.6, 2.0, 2);
                kinds.insert("cascade");
            } else if (d.chance(0.2)) {
                n.out = n.in - d.real(0.05, 0.4, 2);
                kinds.insert("drop");
            }
        }
        n.terrain = std::max(n.in, n.out) + depth[static_cast<std::size_t>(k)];
    }
    // Now and then the rising main goes on past its first high point: the
    // pump P, a high point H, a low point L and the discharge manhole D
    // above H, from which the sewer falls again (the flow's nodes pump to
    // pump + 3; the sewer after D moved with it).
    bool long_main = false;
    if (pump >= 0 && pump + 3 <= count - 1 && mk.shape && mk.shape->chance(0.5)) {
        long_main = true;
        dice& s = *mk.shape;
        const double old_out = plan[static_cast<std::size_t>(pump + 3)].out;
        planned_node& h = plan[static_cast<std::size_t>(pump + 1)];
        planned_node& low = plan[static_cast<std::size_t>(pump + 2)];
        planned_node& top = plan[static_cast<std::size_t>(pump + 3)];
        const double out = plan[static_cast<std::size_t>(pump)].out;
        h.in = h.out = out + s.real(0.8, 2.0, 2);
        h.terrain = h.in + 1.5;
        low.in = low.out = h.in - s.real(0.2, 0.6, 2);
        low.terrain = low.in + 1.5;
        top.in = h.in + s.real(0.3, 1.0, 2);
        top.out = top.in - s.real(0.1, 0.3, 2);
        top.terrain = top.in + 1.5;
        for (int k = pump + 4; k < count; ++k) {
            planned_node& n = plan[static_cast<std::size_t>(k)];
            n.in += top.out - old_out;
            n.out += top.out - old_out;
            n.terrain += top.out - old_out;
        }
        kinds.insert("rising main with its outlet above its first high point");
    }
    // Where the levels stand: a main's outlet somewhere between 95 and 130
    // m; a branch joining above the main's lowest pipe at the junction (a
    // gravity one), or under the junction's terrain by its own depth.
    double shift = 0;
    planned_node& end = plan.back();
    if (joint) {
        const double lowest = std::min(joint->invert.s1, joint->invert.s2);
        const double room = joint->terrain - lowest;
        if (pressure) {
            shift = joint->terrain - depth.back() - end.in;
        } else {
            double offset = room > 1.1 ? d.real(0, std::min(0.5, room - 1.0), 2) : 0;
            // Now and then a side sewer entering well above the manhole's
            // bottom: its drop pipe (the bill's "Przepad").
            if (mk.shape && mk.shape->chance(0.4) && room - offset > 1.8) {
                offset += mk.shape->real(0.6, std::min(1.4, room - offset - 1.2), 2);
                kinds.insert("side sewer entering above the manhole's bottom");
            }
            shift = lowest + offset - end.in;
        }
    } else {
        shift = d.real(95, 130, 2) - end.in;
    }
    for (planned_node& n : plan) {
        n.in += shift;
        n.out += shift;
        n.terrain += shift;
    }
    if (joint) end.terrain = joint->terrain;

    // The nodes in the table's order.
    const std::string prefix = node_prefix(network, d);
    p.nodes.resize(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const int t = order[static_cast<std::size_t>(k)];
        gen_node& n = p.nodes[static_cast<std::size_t>(t)];
        const planned_node& f = plan[static_cast<std::size_t>(k)];
        n.chainage = l.chainage[static_cast<std::size_t>(t)];
        n.x = l.x[static_cast<std::size_t>(t)];
        n.y = l.y[static_cast<std::size_t>(t)];
        n.terrain = f.terrain;
        // s1 is the side towards the node before in the table: where the
        // flow comes in in a profile flowing with the table.
        n.invert = p.forward ? value_pair(f.in, f.out) : value_pair(f.out, f.in);
        n.name = joint && k == count - 1 ? joint->name : mk.names(prefix);
        // The pipe leaving the node in the table's order (the last node: the
        // one that ends there).
        const int segment = std::min(t, count - 2);
        const int flow_segment = p.forward ? segment : count - 2 - segment;
        n.diameter = diameters[static_cast<std::size_t>(flow_segment)];
        n.material = series.material;
        if (pump >= 0 && flow_segment == pump) {
            // The rising main: PE, a size for the pump's flow.
            const shipped_series& pe = series_named("pe100_sdr11.hlo");
            n.diameter = pe.diameters[static_cast<std::size_t>(d.between(3, 6))];
            n.material = pe.material;
        }
    }
    // The rising main past its high point: the pump's pipe on to D.
    if (long_main) {
        const int t_pump = order[static_cast<std::size_t>(pump)];
        const gen_node& pumped = p.nodes[static_cast<std::size_t>(std::min(t_pump, count - 2))];
        const gen_node& leaving = p.forward ? pumped : p.nodes[static_cast<std::size_t>(t_pump - 1)];
        for (int k = 0; k < count; ++k) {
            gen_node& n = p.nodes[static_cast<std::size_t>(k)];
            const int segment = std::min(k, count - 2);
            const int flow_segment = p.forward ? segment : count - 2 - segment;
            if (flow_segment == pump + 1 || flow_segment == pump + 2) {
                n.diameter = leaving.diameter;
                n.material = leaving.material;
            }
        }
        for (const int k : {pump + 1, pump + 2})
            p.nodes[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])].rising = true;
    }
    kinds.insert(p.forward ? "flowing with the table" : "flowing against the table");
    // The widest pipe at a node of the table: its own and the one before.
    const auto widest_at = [&](int t) {
        double widest = 0;
        for (const int i : {t - 1, t})
            if (i >= 0 && i + 1 < count) {
                const gen_node& e = p.nodes[static_cast<std::size_t>(i)];
                widest = std::max({widest, e.diameter, e.carrier});
            }
        return widest;
    };

    // Objects: manholes on sewers (a pump station's its own kind), the
    // shipped library's; fittings, hydrants, boxes on pressure pipes; a
    // building, a gutter or a reservoir where a network starts.
    for (int k = 0; k < count; ++k) {
        gen_node& n = p.nodes[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])];
        const bool first = k == 0, last = k == count - 1;
        if (joint && last) {
            // The main's manhole, or the tee where the branch leaves the
            // main: a fitting of the main's node is the main's alone.
            if (joint->has_sump || joint->object == "trójnik"_cp) n.object = joint->object;
            n.has_sump = joint->has_sump;
            n.sump = joint->sump;
            continue;
        }
        if (!pressure) {
            if (first && network == 'd' && d.chance(0.3)) {
                n.object = "budynek";
                kinds.insert("building");
                continue;
            }
            if (first && network == 'k' && d.chance(0.3)) {
                n.object = "rynna";
                kinds.insert("gutter");
                continue;
            }
            const std::string file = manhole_for(widest_at(order[static_cast<std::size_t>(k)]), d);
            if (!file.empty() && (k == pump || d.chance(0.7))) {
                n.object = "sump";
                n.has_sump = true;
                n.sump.file = file;
                n.sump.kind = k == pump ? 'p' : 's';
                kinds.insert("manhole");
            }
            continue;
        }
        if (network == 'w') {
            // A water main starts at its reservoir, as EPANET needs a
            // source (the dice thrown as before, so that the rest of the
            // project stays as it was).
            const bool source = first && !branch;
            if (!(source && d.chance(0.5)) && d.chance(0.5)) {
                static const std::vector<std::string> fittings = {"zasuwa",     "hydrant nadz.", "hydrant podz.",
                                                                  "trójnik"_cp, "zdroj",         "odpowietrznik",
                                                                  "spust"};
                n.object = d.pick(fittings);
                if (!source) kinds.insert(n.object.rfind("hydrant", 0) == 0 ? "hydrant" : "fitting");
            }
            if (source) {
                n.object = "zbiornikw";
                kinds.insert("reservoir");
            }
        } else if (network == 'g') {
            if (last && d.chance(0.6)) {
                n.object = d.chance(0.5) ? "szafka" : "szafkb";
                kinds.insert("box");
            } else if (d.chance(0.3)) {
                n.object = "zasuwa";
                kinds.insert("fitting");
            }
        } else if (d.chance(0.4)) {
            static const std::vector<std::string> fittings = {"kolano", "odpowietrznik", "spust", "zasuwa"};
            n.object = d.pick(fittings);
            kinds.insert("fitting");
        }
    }

    // The high and low points of a long rising main are no manholes (an air
    // valve at the high point); its discharge manhole is one.
    if (long_main) {
        for (const int k : {pump + 1, pump + 2}) {
            gen_node& n = p.nodes[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])];
            n.has_sump = false;
            n.object = k == pump + 1 ? "odpowietrznik" : "";
        }
        gen_node& top = p.nodes[static_cast<std::size_t>(order[static_cast<std::size_t>(pump + 3)])];
        if (!top.has_sump) {
            const std::string file = manhole_for(widest_at(order[static_cast<std::size_t>(pump + 3)]), *mk.shape);
            if (!file.empty()) {
                top.object = "sump";
                top.has_sump = true;
                top.sump = gen_sump{};
                top.sump.file = file;
            }
        }
    }

    // A pipe in a pipe: one segment's pipe laid inside a larger one, the
    // manholes at its ends as wide as the larger one needs.
    if (d.chance(0.12) && pump < 0) {
        const int i = d.between(0, count - 2);
        gen_node& n = p.nodes[static_cast<std::size_t>(i)];
        const int j = joint && order.back() == i ? -1 : i;
        if (j >= 0) {
            for (const double size : {200.0, 250.0, 315.0, 400.0, 500.0, 600.0})
                if (size >= outside(n) + 90) {
                    n.carrier = size;
                    break;
                }
            if (n.carrier > 0) {
                for (const int k : {i, i + 1}) {
                    gen_node& e = p.nodes[static_cast<std::size_t>(k)];
                    if (!e.has_sump || (joint && order.back() == k)) continue;
                    e.sump.file = manhole_for(widest_at(k), d);
                    if (e.sump.file.empty()) {
                        e.has_sump = false;
                        e.object.clear();
                    }
                }
                kinds.insert("pipe in a pipe");
            }
        }
    }

    // Flows typed at some nodes (not at a junction, whose flow is the
    // main's node's).
    for (int k = 0; k < count; ++k) {
        if (joint && k == count - 1) continue;
        if (d.chance(0.4)) {
            p.nodes[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])].flow = d.real(0.1, 20, 2);
            kinds.insert("flow");
        }
    }
    // A trench width typed for the whole profile.
    if (d.chance(0.2)) {
        const double width = round_to(diameters.back() / 1000 + d.real(0.6, 1.0, 1), 1);
        for (gen_node& n : p.nodes) n.trench = width;
        kinds.insert("trench width typed");
    }
    round_levels(p);
    return p;
}

// The annotations of a profile: a casing, a crossing, a cross-section.
void annotate(making& mk, gen_profile& p) {
    dice& d = mk.d;
    std::set<std::string>& kinds = mk.g.kinds;
    const auto segment = [&](double least) {
        std::vector<int> long_enough;
        for (std::size_t i = 0; i + 1 < p.nodes.size(); ++i)
            if (p.nodes[i + 1].chainage - p.nodes[i].chainage >= least) long_enough.push_back(static_cast<int>(i));
        return long_enough.empty() ? -1 : d.pick(long_enough);
    };
    const auto length_of = [&](int i) {
        return p.nodes[static_cast<std::size_t>(i + 1)].chainage - p.nodes[static_cast<std::size_t>(i)].chainage;
    };
    // The pipe's bottom at a distance after node i.
    const auto invert_at = [&](int i, double distance) {
        const gen_node& a = p.nodes[static_cast<std::size_t>(i)];
        const gen_node& b = p.nodes[static_cast<std::size_t>(i + 1)];
        return a.invert.s2 + (b.invert.s1 - a.invert.s2) * distance / length_of(i);
    };
    const auto terrain_at = [&](int i, double distance) {
        const gen_node& a = p.nodes[static_cast<std::size_t>(i)];
        const gen_node& b = p.nodes[static_cast<std::size_t>(i + 1)];
        return a.terrain + (b.terrain - a.terrain) * distance / length_of(i);
    };
    if (d.chance(0.35)) {
        const int i = segment(4);
        if (i >= 0) {
            gen_casing c;
            c.node = i;
            c.distance = d.real(0.5, length_of(i) / 2, 2);
            c.length = d.real(1, std::min(12.0, length_of(i) - c.distance - 0.5), 2);
            const gen_node& n = p.nodes[static_cast<std::size_t>(i)];
            const double pipe = std::max(outside(n), n.carrier);
            for (const double size : {160.0, 200.0, 250.0, 315.0, 400.0, 500.0, 600.0, 800.0, 1000.0, 1200.0})
                if (size >= pipe + 100) {
                    c.diameter = size;
                    break;
                }
            if (c.diameter == 0) c.diameter = pipe + 400;
            c.material = d.chance(0.6) ? "stal" : "PE";
            p.casings.push_back(c);
            kinds.insert("casing");
        }
    }
    if (d.chance(0.4)) {
        const int i = segment(2);
        if (i >= 0) {
            static const std::vector<std::string> media = {"kabel energetyczny", "gazociąg"_cp, "wodociąg"_cp,
                                                           "kanalizacja deszczowa", "kabel telekomunikacyjny"};
            gen_crossing c;
            c.node = i;
            c.distance = d.real(0.5, length_of(i) - 0.5, 2);
            c.medium = d.pick(media);
            c.diameter = d.real(50, 300, 0);
            const double bottom = invert_at(i, c.distance);
            const double top = bottom + outside(p.nodes[static_cast<std::size_t>(i)]) / 1000;
            const double ground = terrain_at(i, c.distance);
            // Above the pipe where there is room under the terrain, else under it.
            if (ground - top > 0.8 + c.diameter / 1000)
                c.ordinate = round_to(top + d.real(0.2, ground - top - 0.5 - c.diameter / 1000, 2), 2);
            else c.ordinate = round_to(bottom - d.real(0.3, 1.0, 2) - c.diameter / 1000, 2);
            p.crossings.push_back(c);
            kinds.insert("crossing");
        }
    }
    if (d.chance(0.3)) {
        const int i = segment(2);
        if (i >= 0) {
            gen_section s;
            s.node = i;
            s.distance = d.real(0.5, length_of(i) - 0.5, 2);
            ++mk.sections;
            s.name = d.chance(0.5) ? std::to_string(mk.sections) + "-" + std::to_string(mk.sections)
                                   : "Przekrój "_cp + std::string(1, static_cast<char>('A' + mk.sections - 1)) + "-" +
                                         std::string(1, static_cast<char>('A' + mk.sections - 1));
            p.sections.push_back(s);
            kinds.insert("cross-section");
        }
    }
}

// The household treatment plant: the house's sewer into a septic tank
// (the built-in two-chamber tank, or a tank of the shipped library), a
// distribution box and the drainage field's drain to a closing box; the
// treatment page sized for it.
gen_profile make_plant(making& mk) {
    dice& d = mk.d;
    gen_project& g = mk.g;
    gen_profile p;
    p.network = 'd';
    p.name = "Oczyszczalnia przydomowa";
    p.forward = true;
    p.kept = static_cast<uint8_t>(d.chance(0.5) ? 3 : 0);
    p.distance = 1;
    p.series = "pvc_u_sn8.hlo";
    g.field.drains = d.between(1, 6);
    g.field.length = d.between(6, 30);
    g.field.beds = d.between(1, 4);
    g.field.end_bar = d.chance(0.5);
    g.field.sand = d.real(0.3, 0.5, 2);
    g.field.gravel = d.real(0.2, 0.4, 2);
    g.field.spacing = d.real(1.2, 2.0, 1);
    // The tank: its length is its run, its outlet below its inlet its fall.
    const bool library_tank = d.chance(0.5);
    mat_osadnik tank;
    std::string tank_file;
    if (library_tank) {
        tank_file = d.chance(0.5) ? "oczyszczalnie/epurbloc.hlo" : "oczyszczalnie/epurbloc_3000.hlo";
        tank = read_object_tank(std::string(HALVOREN_RESOURCE_DIR) + "/objects/" + tank_file);
        g.kinds.insert("tank from the library");
    } else {
        osadnik_dane2(tank, "epurbloc");
        g.kinds.insert("built-in tank");
    }
    const double run = tank.length / 1000.0;
    const double fall = (tank.height_inlet_bottom - tank.height_outlet_bottom) / 1000.0;
    const double terrain = d.real(95, 130, 2);
    const double house = d.real(3, 15, 2);
    const double start = terrain - d.real(0.7, 1.0, 2);
    const double tank_in = start - d.real(1, 2, 2) / 100 * house;
    const double box = tank_in - fall;
    // The distribution box: the treatment block's code, or a box of the
    // library put on the node as a sump of its kind "distributing", which
    // gives its drain the slope of 1 %.
    const bool library_box = d.chance(0.5);
    const double drain_slope = library_box ? 1.0 : d.real(0.3, 1.0, 2);
    const double closing = box - drain_slope / 100 * g.field.length;
    struct row {
        std::string name, object;
        double chainage, invert, diameter;
        std::string material;
    };
    const row rows[] = {
        {mk.names("B"), "budynek", 0, start, 160, "PVC-U"},
        {mk.names("OS"), library_tank ? "osadnik" : "epurbloc", house, tank_in, 110, "PVC-U"},
        {mk.names("RR"), library_box ? "sump" : "sl-rr", round_to(house + run, 2), box, 110, "Drenaż PCV"_cp},
        {mk.names("RZ"), "sl-rbou", round_to(house + run, 2) + g.field.length, closing, 110, "Drenaż PCV"_cp},
    };
    const double width = d.real(0.5, 0.6, 1);
    for (const row& r : rows) {
        gen_node n;
        n.name = r.name;
        n.object = r.object;
        n.chainage = r.chainage;
        n.terrain = terrain;
        n.invert = value_pair(r.invert);
        n.diameter = r.diameter;
        n.material = r.material;
        n.trench = width;
        if (r.object == "osadnik") {
            n.tank_file = tank_file;
            // The tank inserted from the menu takes a segment of its own
            // where the lengths and the pipe ordinates are typed (see
            // add_objects), drawn at 1:100.
            p.distance = 0;
            p.kept = 0;
            p.own_scale = 100;
        }
        if (r.object == "sump") {
            n.has_sump = true;
            n.sump.file = "oczyszczalnie/studzienka_rozdzielcza.hlo";
            n.sump.kind = 'r';
            g.kinds.insert("distribution box from the library");
        }
        p.nodes.push_back(n);
    }
    if (g.coordinates) {
        // The plan points drawn as before, and kept off the plant whose tank
        // comes from the library (see add_objects).
        const double x = mk.big_coordinates ? d.real(5500000, 5600000, 2) : d.real(0, 900, 2);
        const double y = mk.big_coordinates ? d.real(7400000, 7500000, 2) : d.real(0, 900, 2);
        for (gen_node& n : p.nodes) {
            if (library_tank) continue;
            n.x = round_to(x + n.chainage, 2);
            n.y = y;
        }
        // The runs from the plan points, as long as the chainages say (the
        // lengths typed where a tank comes from the library).
        if (!library_tank) p.distance = 1;
    }
    p.nodes[0].flow = d.real(0.5, 2, 2);
    round_levels(p);
    g.kinds.insert("treatment plant");
    g.kinds.insert("drainage field");
    g.kinds.insert("tank");
    return p;
}

// A crossing linking two profiles: one of profile `a` at a place of
// profile `b`.
void link_crossing(making& mk) {
    gen_project& g = mk.g;
    dice& d = mk.d;
    if (g.profiles.size() < 2) return;
    const int a = d.between(0, static_cast<int>(g.profiles.size()) - 1);
    int b = d.between(0, static_cast<int>(g.profiles.size()) - 2);
    if (b >= a) ++b;
    gen_profile& pa = g.profiles[static_cast<std::size_t>(a)];
    const gen_profile& pb = g.profiles[static_cast<std::size_t>(b)];
    gen_crossing c;
    c.node = d.between(0, static_cast<int>(pa.nodes.size()) - 2);
    const double la =
        pa.nodes[static_cast<std::size_t>(c.node + 1)].chainage - pa.nodes[static_cast<std::size_t>(c.node)].chainage;
    c.distance = d.real(0.1, std::max(0.2, la - 0.1), 2);
    c.twin_profile = b;
    c.twin_node = d.between(0, static_cast<int>(pb.nodes.size()) - 2);
    const double lb = pb.nodes[static_cast<std::size_t>(c.twin_node + 1)].chainage -
                      pb.nodes[static_cast<std::size_t>(c.twin_node)].chainage;
    c.twin_distance = d.real(0.1, std::max(0.2, lb - 0.1), 2);
    pa.crossings.push_back(c);
    g.kinds.insert("linked crossing");
}

// What a later round of the generator adds, each thrown with dice of its
// own (`more`), so that everything the seed made before stays as it was: a
// cross-section marked on a node itself, an additional ordinate of the
// existing terrain between two nodes (above the line through them, so
// that no crossing or casing comes out of the ground), and a manhole whose
// bottom lies below its pipes (the height from its bottom to its lowest
// inlet typed in the object editor), each name's manhole once.
void annotate_more(making& mk, dice& more) {
    gen_project& g = mk.g;
    std::set<std::string> decided;
    for (gen_profile& p : g.profiles) {
        const std::size_t n = p.nodes.size();
        if (n < 2 || p.name == "Oczyszczalnia przydomowa") continue;
        if (more.chance(0.3)) {
            gen_section s;
            s.node = more.between(0, static_cast<int>(n) - 2);
            s.distance = 0;
            ++mk.sections;
            s.name = std::to_string(mk.sections) + "-" + std::to_string(mk.sections);
            p.sections.push_back(s);
            g.kinds.insert("cross-section on a node");
        }
        if (more.chance(0.3)) {
            const int i = more.between(0, static_cast<int>(n) - 2);
            const gen_node& a = p.nodes[static_cast<std::size_t>(i)];
            const gen_node& b = p.nodes[static_cast<std::size_t>(i + 1)];
            const double length = b.chainage - a.chainage;
            if (length >= 2) {
                gen_ordinate o;
                o.node = i;
                o.distance = more.real(0.5, length - 0.5, 2);
                const double along = a.terrain + (b.terrain - a.terrain) * o.distance / length;
                o.terrain = round_to(along + more.real(0.1, 0.8, 2), 2);
                p.ordinates.push_back(o);
                g.kinds.insert("additional terrain ordinate");
            }
        }
        for (gen_node& node : p.nodes) {
            if (!node.has_sump || node.sump.kind != 's' || !decided.insert(node.name).second) continue;
            if (!more.chance(0.3)) continue;
            const int trap = 10 * more.between(20, 50);
            for (gen_profile& q : g.profiles)
                for (gen_node& m : q.nodes)
                    if (m.name == node.name && m.has_sump) m.sump.trap = trap;
            g.kinds.insert("manhole bottom below its pipes");
        }
    }
}

// ---------------------------------------------------------------------------
// The objects of the insert-object menu.

// Whether the key is a tank's, which takes a segment of its own.
bool tank_key(const std::string& object) {
    static const std::set<std::string> keys = {"osadnik", "oczyszczalnia", "separatort", "separatoro",
                                               "deszcz",  "lpg_tank",      "filtr"};
    return keys.count(object) != 0;
}

// Which node of each name takes its manhole from the menu: the first of
// the name with a manhole, in the profiles' order; the others of the name
// are given it by the program with it. Every other object of the menu is
// put on its own node by its item.
void assign_items(gen_project& g) {
    std::set<std::string> given;
    for (gen_profile& p : g.profiles)
        for (gen_node& n : p.nodes) {
            n.item.clear();
            if (n.has_sump) {
                if (given.insert(n.name).second) n.item = "mi_Sump";
                continue;
            }
            n.item = menu_item_of(n.object);
        }
}

// Where a card of the objects' deck may go, in the flow's order.
enum class place { inner, first, last, source, outfall, any };

struct card {
    card(std::string key, place at = place::any, std::string kind = {}, std::string path = {})
        : object(std::move(key)), where(at), library_kind(std::move(kind)), file(std::move(path)) {}
    std::string object;  // the key its menu item puts
    place where = place::any;
    std::string library_kind;  // the library browser's kind chosen ("" the one offered)
    std::string file;          // the object file taken ("" OK with nothing chosen)
};

// The items a network's nodes take, beside what the first round put there:
// fittings on pressure pipes, a building, a gutter, a stack, a ditch or a
// cabinet at an end, and the tanks and devices of the menu on the sewers
// (the library's separator and filter bed taken from the browser, the
// others, which the library has none of, confirmed with nothing chosen).
std::vector<card> deck_of(char network) {
    switch (network) {
        case 'w':
            return {{"zasuwa"},
                    {"hydrant nadz."},
                    {"hydrant podz."},
                    {"trójnik"_cp},
                    {"nawiertka"},
                    {"rurociąg"_cp},
                    {"kolano"},
                    {"zawor"},
                    {"przejscie"},
                    {"zdroj"},
                    {"odpowietrznik"},
                    {"spust"},
                    {"zestaw wodomierzowy", place::last},
                    {"budynek", place::last},
                    {"zbiornikw", place::source}};
        case 'g':
            return {{"zasuwa"},
                    {"kolano"},
                    {"przejscie"},
                    {"zawor"},
                    {"nawiertka"},
                    {"rurociąg"_cp},
                    {"trójnik"_cp},
                    {"szafka", place::last},
                    {"szafkb", place::last},
                    {"lpg_tank", place::inner}};
        case 'c':
            return {{"zasuwa"},        {"zawor"}, {"kolano"},     {"przejscie"},
                    {"odpowietrznik"}, {"spust"}, {"trójnik"_cp}, {"budynek", place::last}};
        case 'k':
            return {{"rynna", place::first},
                    {"rów"_cp, place::outfall},
                    {"separatoro", place::inner},
                    {"deszcz", place::inner},
                    {"osadnik", place::inner, "osadnik", "oczyszczalnie/sl_sg.hlo"}};
        case 'd':
            return {{"budynek", place::first},
                    {"pion", place::first},
                    {"separatort", place::inner},
                    {"oczyszczalnia", place::inner},
                    {"osadnik", place::inner, "filtr", "oczyszczalnie/sl_fe.hlo"},
                    {"osadnik", place::inner, "osadnik", "oczyszczalnie/sl_sg.hlo"}};
        case 'm': return {{"rów"_cp, place::outfall}, {"kolano"}};
        default: return {{"zasuwa"}, {"zawor"}, {"kolano"}, {"przejscie"}, {"trójnik"_cp}, {"pion", place::first}};
    }
}

// Each profile's nodes left without an object take, now and then, the next
// card of its network's deck that fits their place (the deck shuffled by
// the seed, so that one project holds many kinds); a node of a name that
// profiles share and a rising main's high and low points take none.
void add_objects(making& mk, dice& od) {
    gen_project& g = mk.g;
    std::map<std::string, int> names;
    for (const gen_profile& p : g.profiles)
        for (const gen_node& n : p.nodes) ++names[n.name];
    std::set<std::string> earlier;  // the node names of the profiles before
    for (gen_profile& p : g.profiles) {
        if (p.name == "Oczyszczalnia przydomowa" || p.nodes.size() < 2) continue;
        // A branch ends at a node of its main; a source stands where a main
        // begins.
        const bool branch = earlier.count(p.forward ? p.nodes.back().name : p.nodes.front().name) != 0;
        for (const gen_node& n : p.nodes) earlier.insert(n.name);
        std::vector<card> deck = deck_of(p.network);
        for (std::size_t i = deck.size(); i > 1; --i)
            std::swap(deck[i - 1], deck[static_cast<std::size_t>(od.between(0, static_cast<int>(i) - 1))]);
        const int count = static_cast<int>(p.nodes.size());
        for (int t = 0; t < count; ++t) {
            gen_node& n = p.nodes[static_cast<std::size_t>(t)];
            // A manhole of a sewer's inner node gives way now and then to a
            // tank of the deck.
            const bool first = p.forward ? t == 0 : t == count - 1;
            const bool last = p.forward ? t == count - 1 : t == 0;
            // A tank takes the segment after its node in the table, where
            // the lengths and the pipe ordinates or the slopes are typed and
            // no plan coordinates (its node, inserted, has none: the profile
            // sheet then writes its outlet's angle at it):
            // today's program puts a tank inserted where the chainages are
            // typed at chainage 0, and gives it a depth of 0 where the
            // depths are (where all values are, the depth 0 with its
            // invert under the terrain), where the user guide's node keeps
            // its values and the nodes after it move on by its length.
            const bool inner = !first && !last && t + 1 < count && p.distance == 0 && (p.kept == 0 || p.kept == 2) &&
                               !g.coordinates;
            const bool own_manhole = n.has_sump && n.sump.kind == 's' && n.sump.trap == 0;
            if (own_manhole && inner && names[n.name] == 1 && !n.rising && od.chance(0.3)) {
                n.object.clear();
                n.has_sump = false;
            }
            if (!n.object.empty() || n.has_sump || n.rising || names[n.name] > 1 || !od.chance(0.85)) continue;
            // The cards of the node's own place (an end's, a tank's between
            // two segments) before those of any place.
            std::size_t chosen = deck.size();
            for (std::size_t c = 0; c < deck.size(); ++c) {
                const place at = deck[c].where;
                const bool own = (at == place::first && first) || (at == place::last && last) ||
                                 (at == place::inner && inner) || (at == place::source && first && !branch) ||
                                 // A ditch the sewer falls into, where the pipe
                                 // ordinates or the slopes are typed: where the
                                 // depths are, today's program lowers the node
                                 // by its depth and half a metre at every
                                 // recalculation.
                                 (at == place::outfall && last && p.kept != 1);
                if (own) {
                    chosen = c;
                    break;
                }
                if (at == place::any && chosen == deck.size()) chosen = c;
            }
            if (chosen == deck.size()) continue;
            // A tank of a metre or so leaves no room for the flows' texts of
            // its run on the profile sheet: none where the sheet shows them.
            const bool short_tank = deck[chosen].file == "oczyszczalnie/sl_sg.hlo" ||
                                    deck[chosen].file == "oczyszczalnie/sl_fe.hlo";
            if (short_tank && g.flow_rows) continue;
            const card k = deck[chosen];
            n.object = k.object;
            n.library_kind = k.library_kind;
            n.tank_file = k.file;
            // A tank's run of a metre or two drawn at 1:100, that its node's
            // texts and its outlet's stand apart on the profile sheet.
            if (tank_key(k.object)) p.own_scale = 100;
            // A tank the library has none of: the browser says so, and the
            // user confirms with nothing chosen now and then, else takes a
            // septic tank from the group it offers.
            if (tank_key(k.object) && k.file.empty() && !od.chance(0.3)) {
                n.library_kind = "osadnik";
                n.tank_file = od.chance(0.5) ? "oczyszczalnie/epurbloc_3000.hlo" : "oczyszczalnie/epurbloc.hlo";
            }
            // Drawn from the deck: the next node takes another.
            deck.erase(deck.begin() + static_cast<std::ptrdiff_t>(chosen));
            deck.push_back(k);
        }
    }
}

// What a later round adds to the shapes and the treatment plant, with dice
// of its own: a level step at a node of a pressure pipe (two depths typed),
// a crossing inside a casing, arcs of the plan, chainages typed longer than
// the plan's chords, terrain descriptions, a manhole's drop ticked, an
// object inserted and taken off again, a profile split or reversed by the
// program, and the treatment page's sand filter.
void add_features(making& mk, dice& fd) {
    gen_project& g = mk.g;
    std::map<std::string, int> names;
    for (const gen_profile& p : g.profiles)
        for (const gen_node& n : p.nodes) ++names[n.name];
    const auto shared = [&](const gen_profile& p) {
        return std::any_of(p.nodes.begin(), p.nodes.end(), [&](const gen_node& n) { return names[n.name] > 1; });
    };
    bool split_done = false, reversed_done = false, removed_done = false;
    for (std::size_t pi = 0; pi < g.profiles.size(); ++pi) {
        gen_profile& p = g.profiles[pi];
        const int count = static_cast<int>(p.nodes.size());
        const bool plant = p.name == "Oczyszczalnia przydomowa";
        if (plant || count < 2) continue;
        const auto length_of = [&](int i) {
            return p.nodes[static_cast<std::size_t>(i + 1)].chainage - p.nodes[static_cast<std::size_t>(i)].chainage;
        };
        // A step in a pressure pipe's level at an inner node: its second
        // depth 1 to 5 cm deeper than its first.
        if (!gravity(p.network) && p.kept != 2 && count >= 3 && fd.chance(0.4)) {
            const int i = fd.between(1, count - 2);
            gen_node& n = p.nodes[static_cast<std::size_t>(i)];
            if (names[n.name] == 1 && n.invert.s1 == n.invert.s2) {
                n.invert.s2 = n.invert.s1 - fd.real(0.01, 0.05, 2);
                g.kinds.insert("level step at a node");
            }
        }
        // A crossing inside a casing: a duct over the pipe within the
        // casing's span.
        for (const gen_casing& c : std::vector<gen_casing>(p.casings)) {
            if (!fd.chance(0.5)) continue;
            const gen_node& a = p.nodes[static_cast<std::size_t>(c.node)];
            const gen_node& b = p.nodes[static_cast<std::size_t>(c.node + 1)];
            gen_crossing k;
            k.node = c.node;
            k.distance = round_to(c.distance + c.length / 2, 2);
            const double share = k.distance / length_of(c.node);
            const double bottom = a.invert.s2 + (b.invert.s1 - a.invert.s2) * share;
            const double ground = a.terrain + (b.terrain - a.terrain) * share;
            k.medium = "kabel energetyczny";
            k.diameter = fd.real(50, 110, 0);
            const double over = bottom + std::max(outside(a), a.carrier) / 1000 + fd.real(0.05, 0.4, 2);
            if (ground - over - k.diameter / 1000 < 0.3) continue;
            k.ordinate = round_to(over, 2);
            p.crossings.push_back(k);
            g.kinds.insert("crossing inside a casing");
        }
        // Arcs of the plan where the lengths come from the coordinates: the
        // chainages after an arc move on by its excess over the chord.
        if (g.coordinates && p.distance == 0 && p.kept != 2 && fd.chance(0.45)) {
            const int i = fd.between(0, count - 2);
            const double bulge = (fd.chance(0.5) ? 1 : -1) * fd.real(0.05, 0.35, 2);
            const double chord = length_of(i);
            // The arc of a chord c with the bulge b: its radius c (1 + b²) / 4b,
            // its angle 4 atan b, its length the two multiplied.
            const double b = std::fabs(bulge);
            const double length = chord * (1 + b * b) / (4 * b) * 4 * std::atan(b);
            p.nodes[static_cast<std::size_t>(i)].bulge = bulge;
            for (int j = i + 1; j < count; ++j) p.nodes[static_cast<std::size_t>(j)].chainage += length - chord;
            g.kinds.insert("arc segment");
        }
        // Chainages typed with the coordinates, each segment as long as the
        // route runs on the site, longer than the chord between its points.
        if (g.coordinates && p.distance == 1 && p.kept != 2 && fd.chance(0.6)) {
            double moved = 0;
            for (int i = 0; i + 1 < count; ++i) {
                gen_node& b = p.nodes[static_cast<std::size_t>(i + 1)];
                const double chord = b.chainage - p.nodes[static_cast<std::size_t>(i)].chainage;
                if (fd.chance(0.6)) moved += round_to(chord * fd.real(0.02, 0.12, 3), 2);
                b.chainage = round_to(b.chainage + moved, 2);
            }
            if (moved > 0) {
                g.kinds.insert("length typed other than the chord");
                if (p.network == 'w') g.kinds.insert("water main with lengths other than its chords");
            }
        }
        // A terrain description over a stretch of the profile.
        if (fd.chance(0.35)) {
            static const std::vector<std::pair<std::string, std::string>> kinds_of_ground = {
                {"dr", "droga asfaltowa"}, {"tr", "trawnik"}, {"ch", "chodnik z kostki"}, {"pl", "pole uprawne"}};
            const auto& [abbreviation, description] = fd.pick(kinds_of_ground);
            gen_terrain t;
            t.node = fd.between(0, count - 2);
            t.distance = fd.real(0, length_of(t.node) / 2, 2);
            t.length = fd.real(2,
                               std::max(2.0, p.nodes.back().chainage -
                                                 p.nodes[static_cast<std::size_t>(t.node)].chainage - t.distance),
                               2);
            t.abbreviation = abbreviation;
            t.description = description;
            t.hatched = fd.chance(0.5);
            p.terrain.push_back(t);
            g.kinds.insert("terrain description");
        }
        // The object of a node inserted, then taken off by "(bez obiektu)";
        // never a water main's reservoir, its network's only source, without
        // which the EPANET export rightly refuses the network.
        if (!removed_done && fd.chance(0.2)) {
            for (gen_node& n : p.nodes)
                if (!n.object.empty() && !n.has_sump && n.tank_file.empty() && !tank_key(n.object) &&
                    n.object != "zbiornikw" && names[n.name] == 1) {
                    n.removed = true;
                    removed_done = true;
                    break;
                }
        }
        // A profile split at an inner node, or reversed, by the program's
        // commands: one that shares no node, pumps nothing and holds no
        // object that takes nodes of its own.
        const bool plain = !shared(p) && std::none_of(p.nodes.begin(), p.nodes.end(), [](const gen_node& n) {
            return n.rising || (n.has_sump && n.sump.kind == 'p') || tank_key(n.object);
        });
        if (plain && !split_done && count >= 4 && fd.chance(0.3)) {
            p.split = fd.between(1, count - 2);
            split_done = true;
        } else if (plain && !reversed_done && fd.chance(0.25)) {
            p.reversed = true;
            reversed_done = true;
        }
    }
    // A drop ticked in the object editor at a manhole of a sewer: where a
    // side sewer enters above its bottom, where the sewer falls in a
    // cascade, or at any manhole.
    if (fd.chance(0.4)) {
        std::vector<gen_node*> manholes;
        for (gen_profile& p : g.profiles)
            if (gravity(p.network) && p.name != "Oczyszczalnia przydomowa")
                for (gen_node& n : p.nodes)
                    if (n.has_sump && n.sump.kind == 's' && !n.item.empty()) manholes.push_back(&n);
        if (!manholes.empty()) {
            gen_node& n = *fd.pick(manholes);
            n.sump.drop = true;
            if (fd.chance(0.5)) n.sump.drop_diameter = 200;
            g.kinds.insert("drop ticked");
        }
    }
    // The treatment page's sand filter in place of the drainage field.
    if (g.treatment_plant && fd.chance(0.35)) {
        g.filter = true;
        g.filter_width = fd.between(2, 6);
        g.filter_length = g.field.length;
    }
}

// The water main's end at a building: its last node in the flow, where the
// deck put the building (or nothing), now and then takes the building
// entrance from the menu instead (dice of their own, so that the rest of
// the project stays as it was).
void add_entrances(making& mk, dice& ed) {
    gen_project& g = mk.g;
    std::map<std::string, int> names;
    for (const gen_profile& p : g.profiles)
        for (const gen_node& n : p.nodes) ++names[n.name];
    for (gen_profile& p : g.profiles) {
        if (p.network != 'w' || p.nodes.size() < 2) continue;
        gen_node& n = p.forward ? p.nodes.back() : p.nodes.front();
        if (names[n.name] != 1 || n.has_sump || n.rising || n.removed) continue;
        if (!n.object.empty() && n.object != "budynek") continue;
        if (!ed.chance(0.75)) continue;
        n.object = "wejscie do budynku";
    }
}

// A branch ending at its main's manhole, now and then as users type one:
// its last node in the flow bears the manhole's name and no sump of its own
// (dice of their own, so that the rest of the project stays as it was).
void add_name_only_ends(making& mk, dice& nd) {
    gen_project& g = mk.g;
    std::set<std::string> manholes;  // the names of the manholes of the profiles before
    for (gen_profile& p : g.profiles) {
        if (p.nodes.size() >= 2 && p.name != "Oczyszczalnia przydomowa") {
            gen_node& end = p.forward ? p.nodes.back() : p.nodes.front();
            if (end.has_sump && manholes.count(end.name) && nd.chance(0.5)) end.name_only = true;
        }
        for (const gen_node& n : p.nodes)
            if (n.has_sump) manholes.insert(n.name);
    }
}

}  // namespace

gen_project generate(uint64_t seed) {
    dice d(seed);
    gen_project g;
    g.seed = seed;
    g.english = d.chance(0.5);
    g.coordinates = d.chance(0.5);
    // Every other seed, without a throw of the dice, so that the projects
    // of the seeds stay as they were.
    g.flow_rows = seed % 2 == 0;
    g.band_rows = seed % 3 == 0;
    g.slope_unit = seed % 4 == 1 ? 1 : (seed % 4 == 3 ? 2 : 0);
    making mk{d, g, {}, 0, d.chance(0.5)};
    dice shape(seed ^ 0xBB67AE8584CAA73Bull);
    mk.shape = &shape;
    static const std::vector<char> networks = {'w', 'k', 'd', 'g', 'c', 'm', 'i'};
    // Seeds run through the network types in turn, then at random.
    const int network_count = d.between(1, 2);
    for (int n = 0; n < network_count; ++n) {
        const char network = n == 0 ? networks[seed % networks.size()] : d.pick(networks);
        const std::size_t main = g.profiles.size();
        g.profiles.push_back(make_profile(mk, network, false, d.between(3, 6), {}));
        annotate(mk, g.profiles.back());
        const int branches = d.between(0, 2);
        int first_joint = -1;
        for (int b = 0; b < branches; ++b) {
            const gen_profile& m = g.profiles[main];
            // Any node of the main but its first in the flow.
            std::vector<int> joints;
            for (int i = 0; i < static_cast<int>(m.nodes.size()); ++i)
                if ((m.forward ? i > 0 : i + 1 < static_cast<int>(m.nodes.size())) &&
                    !m.nodes[static_cast<std::size_t>(i)].rising)
                    joints.push_back(i);
            if (joints.empty()) break;
            // A sewer's branch joins above its main's outlet, which SWMM
            // takes as the outfall of one conduit (the dice thrown as
            // before).
            const int count = d.between(2, 4);
            int joint = d.pick(joints);
            const int outlet = m.forward ? static_cast<int>(m.nodes.size()) - 1 : 0;
            if ((network == 'k' || network == 'd') && joint == outlet && joints.size() > 1)
                joint = m.forward ? outlet - 1 : outlet + 1;
            // Now and then the second branch joins where the first did: a
            // manhole of three profiles.
            if (b == 1 && first_joint >= 0 && shape.chance(0.4)) joint = first_joint;
            if (b == 0) first_joint = joint;
            g.profiles.push_back(make_profile(mk, network, true, count, {static_cast<int>(main), joint}));
            annotate(mk, g.profiles.back());
            g.kinds.insert("branch");
        }
    }
    if (d.chance(0.3)) {
        g.treatment_plant = true;
        g.profiles.push_back(make_plant(mk));
    }
    if (d.chance(0.3)) link_crossing(mk);
    dice more(seed ^ 0x6A09E667F3BCC909ull);
    annotate_more(mk, more);
    dice objects(seed ^ 0x3C6EF372FE94F82Bull);
    add_objects(mk, objects);
    assign_items(g);
    dice features(seed ^ 0xA54FF53A5F1D36F1ull);
    add_features(mk, features);
    dice entrances(seed ^ 0x510E527FADE682D1ull);
    add_entrances(mk, entrances);
    dice ends(seed ^ 0x1F83D9ABFB41BD6Bull);
    add_name_only_ends(mk, ends);
    assign_items(g);
    const std::set<std::string> held = kinds_of(g);
    g.kinds.insert(held.begin(), held.end());
    return g;
}

std::set<std::string> kinds_of(const gen_project& g) {
    std::set<std::string> k;
    k.insert(g.english ? "language english" : "language polski");
    k.insert(g.coordinates ? "coordinates typed" : "coordinates not typed");
    if (g.flow_rows) k.insert("flow rows on the profile sheet");
    if (g.band_rows) k.insert("rows of levels, angles and volumes on the profile sheet");
    static const char* const units[] = {"slopes in per cent on the profile sheet",
                                        "slopes in per mille on the profile sheet",
                                        "slopes as 1:n on the profile sheet"};
    k.insert(units[g.slope_unit]);
    std::map<std::string, int> names;
    for (const gen_profile& p : g.profiles) {
        k.insert(std::string("network ") + p.network);
        static const char* const kept[] = {"pipe ordinates typed", "depths typed", "slopes typed", "all values typed"};
        k.insert(kept[p.kept]);
        k.insert(p.distance == 0 ? "lengths typed" : "chainages typed");
        k.insert("series " + p.series);
        if (p.series_in_project) k.insert("series in the project");
        for (const gen_node& n : p.nodes) ++names[n.name];
        for (const gen_crossing& c : p.crossings)
            if (c.twin_profile >= 0) k.insert("linked crossing");
        for (const gen_section& s : p.sections)
            if (s.distance == 0) k.insert("cross-section on a node");
        if (!p.ordinates.empty()) k.insert("additional terrain ordinate");
        for (const gen_node& n : p.nodes)
            if (n.has_sump && n.sump.trap > 0) k.insert("manhole bottom below its pipes");
    }
    for (const auto& [name, count] : names)
        if (count > 1) k.insert("shared node");
    // A manhole two or three profiles reach, with pipes of different
    // diameters in and out.
    std::map<std::string, std::set<double>> diameters;
    std::map<std::string, int> manhole_profiles;
    for (const gen_profile& p : g.profiles)
        for (std::size_t i = 0; i < p.nodes.size(); ++i) {
            const gen_node& n = p.nodes[i];
            if (!n.has_sump) continue;
            ++manhole_profiles[n.name];
            diameters[n.name].insert(n.diameter);
            if (i > 0) diameters[n.name].insert(p.nodes[i - 1].diameter);
        }
    for (const auto& [name, count] : manhole_profiles) {
        if (diameters[name].size() < 2) continue;
        if (count == 2) k.insert("manhole of two profiles, diameters differing");
        if (count >= 3) k.insert("manhole of three profiles, diameters differing");
    }
    const std::string language = g.english ? " in English" : " in Polish";
    for (const gen_profile& p : g.profiles) {
        for (const gen_node& n : p.nodes) {
            if (!n.item.empty()) {
                k.insert("insert " + n.item + language);
                if (n.removed) k.insert("insert mi_blank" + language);
            }
            if (n.has_sump && !n.item.empty()) k.insert("library " + n.sump.file);
            if (!n.tank_file.empty() && !n.item.empty()) k.insert("library " + n.tank_file);
            if (n.has_sump && n.sump.drop) k.insert("drop ticked");
            if (n.name_only && n.has_sump && n.item.empty())
                k.insert("branch ending at a manhole by its name alone" + language);
            if (n.bulge != 0) k.insert("arc segment");
            if (n.object == "zbiornikw" && !n.item.empty() && p.nodes.front().chainage > 0)
                k.insert("reservoir on a water main that does not start at chainage 0");
            if (!n.item.empty() && tank_key(n.object) && n.tank_file.empty())
                k.insert("tank the library has none of, confirmed with nothing chosen" + language);
        }
        if (!p.terrain.empty()) k.insert("terrain description");
        if (p.split >= 0) k.insert("profile split by the program");
        if (p.reversed) k.insert("profile reversed by the program");
        for (const gen_node& n : p.nodes)
            if (n.has_sump && n.sump.kind == 'p') k.insert("pump station");
    }
    if (g.treatment_plant) {
        if (g.filter) k.insert("treatment plant with a sand filter");
        else k.insert(g.field.beds == 1 ? "treatment plant with one field" : "treatment plant with two fields or more");
    }
    if (has_drainage_field(g)) k.insert("drainage field");
    return k;
}

bool has_drainage_field(const gen_project& g) {
    if (g.filter) return false;
    for (const gen_profile& p : g.profiles)
        for (std::size_t i = 0; i + 1 < p.nodes.size(); ++i)
            if ((p.nodes[i].object == "sl-rr" || (p.nodes[i].has_sump && p.nodes[i].sump.kind == 'r')) &&
                (p.nodes[i + 1].object == "sl-rbou" || p.nodes[i + 1].object == "sl-rcolv"))
                return true;
    return false;
}

std::string menu_item_of(const std::string& object) {
    static const std::map<std::string, std::string> items = {
        {"sump", "mi_Sump"},
        {"osadnik", "mi_SepticTank"},
        {"oczyszczalnia", "mi_SewageTreatmentPlant"},
        {"separatort", "mi_GreaseSeparator"},
        {"separatoro", "mi_OilSeparator"},
        {"lpg_tank", "mi_lpgTank"},
        {"deszcz", "mi_RainwaterTank"},
        {"zasuwa", "mi_GateValve"},
        {"hydrant nadz.", "mi_GroundHydrant"},
        {"hydrant podz.", "mi_UndergroundHydrant"},
        {"trójnik"_cp, "mi_PipeTee"},
        {"nawiertka", "mi_ClampSaddle"},
        {"rurociąg"_cp, "mi_Pipe"},
        {"kolano", "mi_Elbow"},
        {"zawor", "mi_Valve"},
        {"przejscie", "mi_Transition"},
        {"zdroj", "mi_StreetWaterPump"},
        {"odpowietrznik", "mi_Deaerator"},
        {"spust", "mi_DrainValve"},
        {"budynek", "mi_Building"},
        {"rów"_cp, "mi_TrenchSlope"},
        {"szafka", "mi_GasBox"},
        {"szafkb", "mi_GasBoxOnTheWall"},
        {"zestaw wodomierzowy", "mi_WaterMeterSet"},
        {"wejscie do budynku", "mi_BuildingEntrance"},
        {"rynna", "mi_Gutter"},
        {"zbiornikw", "mi_Reservoir"},
        {"pion", "mi_Stack"},
    };
    const auto found = items.find(object);
    return found == items.end() ? std::string() : found->second;
}

const std::vector<std::pair<std::string, std::string>>& not_generated() {
    static const std::vector<std::pair<std::string, std::string>> list = {
        {"mi_Tank", "never shown in the menu: the object pick list's group entry of the tanks"},
        {"mi_Fittings", "a submenu: its items are made one by one"},
        {"mi_Other", "a submenu: its items are made one by one"},
        {"mi_Fittings2", "never shown in the menu: the object pick list's group entry (the second \"Armatura\")"},
        {"mi_Other2", "never shown in the menu: the object pick list's group entry (the second \"Inne\")"},
    };
    return list;
}

void choose_language(const gen_project& g) {
    const std::string language = g.english ? "english" : "polski";
    if (settings().language == language) return;
    auto& ui = dynamic_cast<HeadlessServices&>(services());
    ui.on_modal("Ttopcje", [&language](TForm&) {
        Ttopcje& o = *topcje;
        for (TControl* c = o.cb_Language; c; c = c->Parent())
            if (auto* page = dynamic_cast<TTabSheet*>(c)) user::choose_page(o.PageControl1, page->PageIndex());
        user::choose(o.cb_Language, o.cb_Language->Items().IndexOf(language));
        user::click(o.b_OK);
    });
    user::click(Form1->SpeedButton8);
}

namespace {

HeadlessServices& ui_script() { return dynamic_cast<HeadlessServices&>(services()); }

// The main window's table showing profile `p` with node `node` current.
void go_to_node(uint16_t p, int node) {
    if (Form1->tab_profile->TabIndex() != p) user::choose_tab(Form1->tab_profile, p);
    Form1->sg1->FocusCell(model().position_of(column_kind::obiekt), node + 2, true);
    user::focus(Form1->sg1);
}

TMenuItem* menu_item(const std::string& name) { return dynamic_cast<TMenuItem*>(Form1->FindComponent(name)); }

// The library browser's answer: the kind chosen on its left (where one is
// given), then the object file's entry taken by a double click; with no
// file, OK with nothing chosen.
void browser_takes(const std::string& kind, const std::string& file) {
    const std::string name = file.empty() ? std::string()
                                          : read_object_common(folders().config_folder + "objects/" + file).main.name;
    ui_script().on_modal("TtObjects", [kind, name, file](TForm&) {
        if (!kind.empty()) {
            const int line = tObjects->lb_Kinds->Items().IndexOf(kind);
            if (line < 0) ADD_FAILURE() << "the library browser offers no kind " << kind;
            else user::choose(tObjects->lb_Kinds, line);
        }
        if (name.empty()) {
            user::click(tObjects->b_OK);
            return;
        }
        if (!take_library_entry(name)) ADD_FAILURE() << "the library browser lists no " << file;
    });
}

// The row of the object editor's sump rows at `offset` after the common
// rows (type, name, description, producer, index, material, date, colour),
// counted from 1: its captions are the language's, its order fixed.
int sump_row(std::size_t offset, char letter) {
    std::size_t first = 0;
    for (std::size_t r = 0; r < tObjectProp->rows.size(); ++r)
        if (tObjectProp->rows[r].letter == 'k') first = r + 1;
    const std::size_t at = first + offset;
    if (first == 0 || at >= tObjectProp->rows.size() || tObjectProp->rows[at].letter != letter) {
        ADD_FAILURE() << "the object editor has no sump row " << offset << " of the letter " << letter;
        return 1;
    }
    return static_cast<int>(at) + 1;
}

// A value typed over an editor row's value, Enter pressed.
void type_into_row(int row, const std::string& text) {
    TStringAlignGrid* g = tObjectProp->sag_ObjectProps;
    g->FocusCell(1, row, true);
    user::focus(g);
    user::key(VK_F2);
    for (int i = 0; i < 16; ++i) user::key(VK_BACK, 0, '\b');
    if (tObjectProp->lb_listy->Visible()) user::key(VK_ESCAPE);
    user::type(g, text);
    user::key(VK_RETURN, 0, '\r');
}

// The manhole's kind, trap and drop typed in the object editor (F3) on its
// node, as the user sizes a manhole taken from the library.
void edit_manhole(uint16_t p, int node, const gen_sump& sump) {
    go_to_node(p, node);
    ui_script().on_modal("TtObjectProp", [&sump](TForm&) {
        TStringAlignGrid* g = tObjectProp->sag_ObjectProps;
        if (sump.kind != 's' && sump.kind != 'r') {
            // The kind from the row's pick list: standard, distributing,
            // closing, collecting, aerating, water meter, pump station.
            static const std::string order = "srznawp";
            g->FocusCell(1, sump_row(13, 'c'), true);
            user::focus(g);
            user::key(VK_F2);
            if (!tObjectProp->lb_listy->Visible()) ADD_FAILURE() << "no pick list of the manhole's kinds";
            const int at = tObjectProp->lb_listy->ItemIndex();
            const int to = static_cast<int>(order.find(sump.kind));
            for (int i = at; i < to; ++i) user::key(VK_DOWN);
            for (int i = at; i > to; --i) user::key(VK_UP);
            user::key(VK_RETURN, 0, '\r');
        }
        if (sump.trap > 0) type_into_row(sump_row(1, 'f'), Format("%.2f", {sump.trap / 1000.0}));
        if (sump.drop) {
            g->FocusCell(1, sump_row(16, 'b'), true);
            user::focus(g);
            user::key(VK_SPACE, 0, ' ');
        }
        if (sump.drop_diameter > 0) type_into_row(sump_row(18, 'f'), Format("%.2f", {sump.drop_diameter / 1000.0}));
        user::click(tObjectProp->b_OK);
    });
    user::key(VK_F3);
}

// Each object of the menu put on its node by its item, as the user clicks
// it on the node's row: a manhole from the library (a new one where the
// program asks), a tank from the library or confirmed with nothing chosen,
// a fitting at once. A profile's nodes from its last, so that a tank's
// added nodes leave the nodes before it where they were.
void insert_objects(const gen_project& g) {
    for (std::size_t pi = 0; pi < g.profiles.size(); ++pi) {
        const gen_profile& gp = g.profiles[pi];
        const auto p = static_cast<uint16_t>(pi);
        for (int i = static_cast<int>(gp.nodes.size()) - 1; i >= 0; --i) {
            const gen_node& n = gp.nodes[static_cast<std::size_t>(i)];
            if (n.item.empty()) continue;
            go_to_node(p, i);
            if (n.item == "mi_Sump") {
                if (model().profiles.size() > 1) ui_script().answer(IDYES);
                browser_takes("", n.sump.file);
            } else if (tank_key(n.object)) {
                browser_takes(n.library_kind, n.tank_file);
            }
            TMenuItem* item = menu_item(n.item);
            if (!item) {
                ADD_FAILURE() << "the main window has no menu item " << n.item;
                continue;
            }
            user::choose_menu(item);
            if (n.item == "mi_Sump" && ((n.sump.kind != 's' && n.sump.kind != 'r') || n.sump.trap > 0 || n.sump.drop))
                edit_manhole(p, i, n.sump);
            if (n.removed) {
                go_to_node(p, i);
                user::choose_menu(menu_item("mi_blank"));
            }
        }
    }
    // A branch's end named like its main's manhole keeps the name alone:
    // the object the manhole's insertion gave it is taken off by "(bez
    // obiektu)" (found by its name: a tank before it added nodes).
    for (std::size_t pi = 0; pi < g.profiles.size(); ++pi)
        for (const gen_node& n : g.profiles[pi].nodes) {
            if (!n.name_only || !n.has_sump || !n.item.empty()) continue;
            const auto& nodes = model().profiles[pi].nodes;
            for (std::size_t k = 0; k < nodes.size(); ++k)
                if (nodes[k].wez == n.name && !nodes[k].obiekt.empty()) {
                    go_to_node(static_cast<uint16_t>(pi), static_cast<int>(k));
                    user::choose_menu(menu_item("mi_blank"));
                    break;
                }
        }
}

// The profiles split at a node and reversed by the program's commands, the
// last profile first (a split adds its second part).
void reshape_profiles(const gen_project& g) {
    for (std::size_t pi = g.profiles.size(); pi-- > 0;) {
        const gen_profile& gp = g.profiles[pi];
        const auto p = static_cast<uint16_t>(pi);
        if (gp.split >= 0) {
            const auto& nodes = model().profiles[p].nodes;
            const std::string& name = gp.nodes[static_cast<std::size_t>(gp.split)].name;
            int at = -1;
            for (std::size_t k = 0; k < nodes.size(); ++k)
                if (nodes[k].wez == name) at = static_cast<int>(k);
            if (at < 0) continue;
            go_to_node(p, at);
            Form1->a_ProfileSplit->Execute();
        }
        if (gp.reversed) {
            go_to_node(p, 0);
            Form1->a_ProfileChangeOrder->Execute();
        }
    }
}

}  // namespace

void save(const gen_project& given, const std::string& path) {
    // Which node takes each manhole from the menu, afresh: a smaller
    // project may have lost the node that took it.
    gen_project g = given;
    assign_items(g);
    model_state& m = model();
    const std::string library = folders().config_folder + "objects/";
    {
        // Made as a project read afresh: no step, nothing to save; the file
        // written and opened below is what the check looks at.
        project_edit fresh(project_edit::kind::load);
        // The treatment page sized for the field, as the designer sets it.
        if (g.treatment_plant) {
            TForm1& f = *Form1;
            f.tb_DrainageTrenchAmount->SetPosition(g.field.drains);
            f.tb_DrainageTrenchLength->SetPosition(g.field.length);
            f.se_DrainageBedsAmount->SetValue(g.field.beds);
            f.cb_IsEndBar->SetChecked(true);
            f.cb_DrainageEndBar->SetChecked(g.field.end_bar);
            f.e_VentLength->SetText("0");
            f.e_SandLayerHeight->SetText(Format("%.2f", {g.field.sand}));
            f.e_GravelLayerHeight->SetText(Format("%.2f", {g.field.gravel}));
            f.e_DistanceBetweenPipes->SetText(Format("%.2f", {g.field.spacing}));
            // The sand filter's page shown where the plant has the filter
            // (the project keeps the page), sized on it.
            f.PageControl2->SetActivePage(g.filter ? f.ts_SandFilter : f.ts_Drainage);
            if (g.filter) {
                f.tb_SandFilterWidth->SetPosition(g.filter_width);
                f.tb_SandFilterLength->SetPosition(g.filter_length);
            }
            contr2var();
        }
        // The band's rows of flows and its rows of levels, angles and
        // volumes, shown or not as the project says (a row shown stays in
        // the settings of the program until a project says).
        for (dane_pod_profil& row : settings().profile_table_rows) {
            if (row.key == "przeplyw" || row.key == "przeplyw_odc") row.shown = g.flow_rows;
            else if (row.key == "dno_wykopu" || row.key == "wierzch_obsypki" || row.key == "teren_proj" ||
                     row.key == "kat" || row.key == "objetosc" || row.key == "obj_wykopu")
                row.shown = g.band_rows;
        }
        // The bedding and the sidefill as the cross-section page sets them.
        topcje->e_podsypka->SetText(g.band_rows ? "0.10" : "0");
        topcje->e_obsypka->SetText(g.band_rows ? "0.30" : "0");
        settings().bedding_height = g.band_rows ? 0.1 : 0;
        settings().sidefill_height = g.band_rows ? 0.3 : 0;
        m.profiles.clear();
        m.project.pipe_series.clear();
        m.project.sumps.assign(fresh, {});
        // The pipe series a user added from the library, in the order of
        // the profiles that use them.
        std::map<std::string, int32_t> series_ids;
        for (const gen_profile& p : g.profiles) {
            if (!p.series_in_project || series_ids.count(p.series)) continue;
            mat_rura_typosz s = read_object_series(library + "rury/" + p.series);
            s.main.id = static_cast<int32_t>(m.project.pipe_series.size());
            series_ids[p.series] = s.main.id;
            m.project.pipe_series.push_back(s);
        }
        m.project.next_typosz_id = static_cast<int32_t>(m.project.pipe_series.size());
        const double sign = m.slope_sign;
        for (std::size_t pi = 0; pi < g.profiles.size(); ++pi) {
            const gen_profile& gp = g.profiles[pi];
            odcinek p;
            p.nazwa = gp.name;
            p.idp = static_cast<uint16_t>(pi + 1);
            p.networktype = gp.network;
            p.rysuj = true;
            p.pl2r_wart = gp.forward;
            p.stala = gp.kept;
            p.stala_odleglosci = gp.distance;
            if (gp.own_scale > 0) {
                p.pskala = true;
                p.pskalax = gp.own_scale;
            }
            if (gp.series_in_project) p.main_typosz_id = series_ids.at(gp.series);
            const std::size_t n = gp.nodes.size();
            for (std::size_t i = 0; i < n; ++i) {
                const gen_node& s = gp.nodes[i];
                wezel w;
                w.id = static_cast<uint16_t>(i + 1);
                czysty_wezel(w);
                w.wez = s.name;
                w.odl = s.chainage;
                w.dlug = i + 1 < n ? gp.nodes[i + 1].chainage - s.chainage : 0;
                if (g.coordinates) {
                    w.wsplx = s.x;
                    w.wsply = s.y;
                }
                w.ter = w.ter_used = value_pair(s.terrain);
                w.dno = s.invert;
                w.zag = w.depth_below_terrain = value_pair(s.terrain - s.invert.s1, s.terrain - s.invert.s2);
                if (i + 1 < n) w.spad = sign * 100 * (s.invert.s2 - gp.nodes[i + 1].invert.s1) / w.dlug;
                w.fi = value_pair(s.diameter, s.carrier > 0 ? s.carrier : s.diameter);
                w.mat = s.material;
                // What the menu puts there comes by its item below; a
                // treatment plant's code is typed into the cell.
                if (s.item.empty() && !s.has_sump) w.obiekt = s.object;
                w.bulge = static_cast<float>(s.bulge);
                w.flow = s.flow;
                if (s.trench > 0) w.szer = value_pair(s.trench);
                p.nodes.push_back(w);
            }
            for (const gen_casing& c : gp.casings) {
                oslonowa o;
                o.node_id = p.nodes[static_cast<std::size_t>(c.node)].id;
                o.chainage = p.nodes[static_cast<std::size_t>(c.node)].odl;
                o.distance = c.distance;
                o.length = c.length;
                o.diameter = c.diameter;
                o.material = c.material;
                o.description = "@t DN @d";
                p.casings.push_back(o);
            }
            for (const gen_section& s : gp.sections) {
                przekroj mark;
                mark.name = s.name;
                mark.node_id = p.nodes[static_cast<std::size_t>(s.node)].id;
                mark.chainage = p.nodes[static_cast<std::size_t>(s.node)].odl;
                mark.distance = s.distance;
                p.sections.push_back(mark);
            }
            for (const gen_ordinate& r : gp.ordinates) {
                rzedne_npm entry;
                entry.ordinate = value_pair(r.terrain);
                entry.node_id = p.nodes[static_cast<std::size_t>(r.node)].id;
                entry.chainage = p.nodes[static_cast<std::size_t>(r.node)].odl;
                entry.distance = r.distance;
                p.ordinates.push_back(entry);
            }
            for (const gen_terrain& t : gp.terrain) {
                teren_opis entry;
                entry.abbreviation = t.abbreviation;
                entry.description = t.description;
                entry.hatching = t.hatched ? "grunt" : "brak";
                entry.node_id = p.nodes[static_cast<std::size_t>(t.node)].id;
                entry.chainage = p.nodes[static_cast<std::size_t>(t.node)].odl;
                entry.distance = t.distance;
                entry.length = t.length;
                p.terrain_descriptions.push_back(entry);
            }
            m.profiles.push_back(std::move(p));
        }
        // The crossings once every profile stands: a linked one points at
        // its twin's place, and the link adds the crossing there too.
        for (std::size_t pi = 0; pi < g.profiles.size(); ++pi)
            for (const gen_crossing& c : g.profiles[pi].crossings) {
                odcinek& p = m.profiles[pi];
                kolizja k;
                k.node_id = p.nodes[static_cast<std::size_t>(c.node)].id;
                k.chainage = p.nodes[static_cast<std::size_t>(c.node)].odl;
                k.distance = c.distance;
                if (c.twin_profile < 0) {
                    k.medium = c.medium;
                    k.description = "@m";
                    k.ordinate = c.ordinate;
                    k.diameter = c.diameter;
                    p.crossings.push_back(k);
                    continue;
                }
                odcinek& twin = m.profiles[static_cast<std::size_t>(c.twin_profile)];
                k.angle = 0;
                k.twin_profile_id = twin.idp;
                k.twin_node_id = twin.nodes[static_cast<std::size_t>(c.twin_node)].id;
                k.twin_distance = c.twin_distance;
                p.crossings.push_back(k);
                kolizja back{};
                back.medium = " ";
                back.angle = 0;
                back.node_id = k.twin_node_id;
                back.chainage = twin.nodes[static_cast<std::size_t>(c.twin_node)].odl;
                back.distance = c.twin_distance;
                back.twin_profile_id = p.idp;
                back.twin_node_id = k.node_id;
                back.twin_distance = c.distance;
                twin.crossings.push_back(back);
            }
        // The first profile shown, its modes in the side panel, as the
        // calculation of the profile shown takes them.
        m.current_profile = 0;
        Form1->przypisz_wartosci_z_odcinka_do_kontrolek();
        odswiez_idx_w_odc(65535, 65535);
        for (uint16_t p = 0; p < m.profiles.size(); ++p) przelicz(p, false, all_columns);
        // What the crossing editor leaves once the crossings are typed.
        for (uint16_t p = 0; p < m.profiles.size(); ++p)
            if (!m.profiles[p].crossings.empty()) refresh_crossings(p, crossing_ordinate_mode());
        przelicz_przeplywy();
        // The objects put on the nodes from the menu, then the profiles
        // split and reversed, as the user does once the table is typed.
        Form1->tabs_odswiez(0);
        insert_objects(g);
        reshape_profiles(g);
        for (uint16_t p = 0; p < m.profiles.size(); ++p) przelicz(p, false, all_columns);
        przelicz_przeplywy();
        m.current_profile = 0;
        Form1->przypisz_wartosci_z_odcinka_do_kontrolek();
    }
    write_project_file(path);
}

void open(const gen_project& g, const std::string& path) {
    auto& ui = dynamic_cast<HeadlessServices&>(services());
    ui.choose_file(path);
    user::click(Form1->PJSB_otworz);
    // The program's drawing options the project asks for: the slopes' unit
    // on the sheet and the pipe's levels at the casings' ends.
    topcje->cb_GradientModeDrawing->SetItemIndex(g.slope_unit);
    topcje->cb_ProtTubesOrdinate->SetChecked(g.band_rows);
    topcje->cb_ProtTubesEndOrdinate->SetChecked(g.band_rows);
    // The page of the treatment plant shown, as the designer sizing the
    // field has it.
    if ((has_drainage_field(g) || g.filter) && !Form1->a_SewageTreatmentPlant->Checked())
        Form1->a_SewageTreatmentPlant->Execute();
}

void make(const gen_project& g, const std::string& path) {
    save(g, path);
    open(g, path);
}

namespace {

// The project without node `k` of profile `p`: what was anchored to it
// goes, what was anchored after it moves up.
gen_project without_node(const gen_project& g, std::size_t p, int k) {
    gen_project out = g;
    gen_profile& pr = out.profiles[p];
    pr.nodes.erase(pr.nodes.begin() + k);
    // A node that now ends the table has no pipe on its open side, as a
    // user types an end: the last node the pipe that ends there, its level
    // there on both sides; the first node its pipe's level on both sides.
    if (k == static_cast<int>(pr.nodes.size()) && pr.nodes.size() >= 2) {
        gen_node& end = pr.nodes.back();
        const gen_node& before = pr.nodes[pr.nodes.size() - 2];
        end.diameter = before.diameter;
        end.carrier = before.carrier;
        end.material = before.material;
        end.invert.s2 = end.invert.s1;
    }
    if (k == 0 && !pr.nodes.empty()) pr.nodes.front().invert.s1 = pr.nodes.front().invert.s2;
    const auto keep = [&](int& node) {
        if (node == k || (node == k - 1 && k == static_cast<int>(pr.nodes.size()))) return false;
        if (node > k) --node;
        return node + 1 < static_cast<int>(pr.nodes.size());
    };
    std::erase_if(pr.casings, [&](gen_casing& c) { return !keep(c.node); });
    std::erase_if(pr.sections, [&](gen_section& s) { return !keep(s.node); });
    std::erase_if(pr.ordinates, [&](gen_ordinate& o) { return !keep(o.node); });
    std::erase_if(pr.terrain, [&](gen_terrain& t) { return !keep(t.node); });
    if (pr.split == k) pr.split = -1;
    else if (pr.split > k) --pr.split;
    if (pr.split <= 0 || pr.split + 1 >= static_cast<int>(pr.nodes.size())) pr.split = -1;
    std::erase_if(pr.crossings, [&](gen_crossing& c) { return !keep(c.node); });
    for (std::size_t q = 0; q < out.profiles.size(); ++q)
        std::erase_if(out.profiles[q].crossings, [&](gen_crossing& c) {
            if (c.twin_profile != static_cast<int>(p)) return false;
            return !keep(c.twin_node);
        });
    return out;
}

gen_project without_profile(const gen_project& g, std::size_t p) {
    gen_project out = g;
    out.profiles.erase(out.profiles.begin() + static_cast<std::ptrdiff_t>(p));
    for (gen_profile& q : out.profiles)
        std::erase_if(q.crossings, [&](gen_crossing& c) {
            if (c.twin_profile == static_cast<int>(p)) return true;
            if (c.twin_profile > static_cast<int>(p)) --c.twin_profile;
            return false;
        });
    return out;
}

}  // namespace

std::vector<gen_project> one_smaller(const gen_project& g) {
    std::vector<gen_project> out;
    if (g.profiles.size() > 1)
        for (std::size_t p = 0; p < g.profiles.size(); ++p) out.push_back(without_profile(g, p));
    for (std::size_t p = 0; p < g.profiles.size(); ++p) {
        const gen_profile& pr = g.profiles[p];
        for (std::size_t i = 0; i < pr.casings.size(); ++i) {
            gen_project s = g;
            s.profiles[p].casings.erase(s.profiles[p].casings.begin() + static_cast<std::ptrdiff_t>(i));
            out.push_back(s);
        }
        for (std::size_t i = 0; i < pr.crossings.size(); ++i) {
            gen_project s = g;
            s.profiles[p].crossings.erase(s.profiles[p].crossings.begin() + static_cast<std::ptrdiff_t>(i));
            out.push_back(s);
        }
        for (std::size_t i = 0; i < pr.sections.size(); ++i) {
            gen_project s = g;
            s.profiles[p].sections.erase(s.profiles[p].sections.begin() + static_cast<std::ptrdiff_t>(i));
            out.push_back(s);
        }
        for (std::size_t i = 0; i < pr.ordinates.size(); ++i) {
            gen_project s = g;
            s.profiles[p].ordinates.erase(s.profiles[p].ordinates.begin() + static_cast<std::ptrdiff_t>(i));
            out.push_back(s);
        }
        for (std::size_t i = 0; i < pr.terrain.size(); ++i) {
            gen_project s = g;
            s.profiles[p].terrain.erase(s.profiles[p].terrain.begin() + static_cast<std::ptrdiff_t>(i));
            out.push_back(s);
        }
        if (pr.split >= 0 || pr.reversed) {
            gen_project s = g;
            s.profiles[p].split = -1;
            s.profiles[p].reversed = false;
            out.push_back(s);
        }
    }
    for (std::size_t p = 0; p < g.profiles.size(); ++p)
        for (std::size_t i = 0; i < g.profiles[p].nodes.size(); ++i) {
            const gen_node& n = g.profiles[p].nodes[i];
            if (!n.object.empty() && n.object != "osadnik" && n.object != "epurbloc") {
                gen_project s = g;
                gen_node& t = s.profiles[p].nodes[i];
                t.object.clear();
                t.item.clear();
                t.has_sump = false;
                t.tank_file.clear();
                t.removed = false;
                out.push_back(s);
            }
            if (n.flow != 0) {
                gen_project s = g;
                s.profiles[p].nodes[i].flow = 0;
                out.push_back(s);
            }
        }
    for (std::size_t p = 0; p < g.profiles.size(); ++p)
        if (g.profiles[p].nodes.size() > 2)
            for (std::size_t i = 0; i < g.profiles[p].nodes.size(); ++i)
                out.push_back(without_node(g, p, static_cast<int>(i)));
    return out;
}

gen_project shrink(const gen_project& g, const std::function<bool(const gen_project&)>& keeps, int tries) {
    gen_project smallest = g;
    bool smaller = true;
    while (smaller && tries > 0) {
        smaller = false;
        for (const gen_project& candidate : one_smaller(smallest)) {
            if (tries-- <= 0) break;
            if (keeps(candidate)) {
                smallest = candidate;
                smaller = true;
                break;
            }
        }
    }
    return smallest;
}

std::string describe(const gen_project& g) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(3);
    static const char* const units[] = {"per cent", "per mille", "1:n"};
    s << "seed " << g.seed << ", " << (g.english ? "English" : "Polish") << (g.coordinates ? ", coordinates typed" : "")
      << (g.flow_rows ? ", rows of flows" : "") << (g.band_rows ? ", rows of levels, angles and volumes" : "")
      << ", slopes on the sheet in " << units[g.slope_unit] << "\n";
    static const char* const kept[] = {"pipe ordinates", "depths", "slopes", "all values"};
    for (std::size_t p = 0; p < g.profiles.size(); ++p) {
        const gen_profile& pr = g.profiles[p];
        s << "profile " << p << " \"" << cp1250_to_utf8(pr.name) << "\" network " << pr.network << ", flowing "
          << (pr.forward ? "-->" : "<--") << ", " << kept[pr.kept] << " kept, "
          << (pr.distance ? "chainages" : "lengths") << " typed, series " << pr.series
          << (pr.series_in_project ? " (in the project)" : "") << "\n";
        for (const gen_node& n : pr.nodes) {
            s << "  " << cp1250_to_utf8(n.name) << " at " << n.chainage << ": terrain " << n.terrain << ", invert "
              << n.invert.s1;
            if (n.invert.s2 != n.invert.s1) s << "/" << n.invert.s2;
            s << ", " << cp1250_to_utf8(n.material) << " " << n.diameter;
            if (n.carrier > 0) s << " in " << n.carrier;
            if (!n.object.empty()) s << ", object " << cp1250_to_utf8(n.object);
            if (!n.item.empty()) s << " by " << n.item;
            if (!n.tank_file.empty()) s << " (" << n.tank_file << ")";
            if (n.removed) s << ", then (no object)";
            if (n.name_only) s << ", its manhole's name alone";
            if (n.bulge != 0) s << ", an arc of bulge " << n.bulge << " to the next";
            if (n.has_sump)
                s << " (" << n.sump.file << ", kind " << n.sump.kind
                  << (n.sump.trap ? ", bottom " + std::to_string(n.sump.trap) + " mm below its lowest inlet" : "")
                  << (n.sump.drop ? ", drop ticked" : "")
                  << (n.sump.drop_diameter ? ", drop DN " + std::to_string(n.sump.drop_diameter) : "") << ")";
            if (n.flow != 0) s << ", flow " << n.flow;
            if (g.coordinates) s << ", x " << n.x << " y " << n.y;
            s << "\n";
        }
        for (const gen_casing& c : pr.casings)
            s << "  casing after node " << c.node << " at " << c.distance << ", " << c.length << " m of DN "
              << c.diameter << "\n";
        for (const gen_crossing& c : pr.crossings) {
            s << "  crossing after node " << c.node << " at " << c.distance;
            if (c.twin_profile >= 0)
                s << " linked to profile " << c.twin_profile << " after node " << c.twin_node << " at "
                  << c.twin_distance;
            else s << ": " << cp1250_to_utf8(c.medium) << " DN " << c.diameter << " at " << c.ordinate;
            s << "\n";
        }
        for (const gen_section& c : pr.sections)
            s << "  section " << cp1250_to_utf8(c.name) << " after node " << c.node << " at " << c.distance << "\n";
        for (const gen_ordinate& r : pr.ordinates)
            s << "  terrain ordinate after node " << r.node << " at " << r.distance << ": " << r.terrain << "\n";
        for (const gen_terrain& t : pr.terrain)
            s << "  terrain description \"" << cp1250_to_utf8(t.description) << "\" after node " << t.node << " at "
              << t.distance << " over " << t.length << " m\n";
        if (pr.split >= 0) s << "  split at node " << pr.split << " by the program\n";
        if (pr.reversed) s << "  reversed by the program\n";
    }
    if (g.treatment_plant)
        s << "treatment page: " << g.field.drains << " drains of " << g.field.length << " m in " << g.field.beds
          << " beds"
          << (g.filter ? ", the sand filter of " + std::to_string(g.filter_width) + " x " +
                             std::to_string(g.filter_length) + " m shown"
                       : std::string())
          << "\n";
    return s.str();
}

}  // namespace project_generator
