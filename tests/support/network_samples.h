// Small networks of water mains and sewers, built in memory with the values
// the calculation would leave (terrain, pipe ordinates, lengths, flows),
// for the exports' golden files and the engines' checks; and a larger one
// of each kind with Polish names.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "model/project.h"
#include "model/records.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "support/sump_edits.h"

namespace network_samples {

struct node_values {
    std::string name;
    uint16_t id = 0;
    double terrain = 0;
    value_pair invert;
    double length = 0;
    double diameter = 0;
    double flow = 0;
    double summed_flow = 0;
    std::string object;
};

inline uint16_t add_network_profile(const std::string& name, uint16_t idp, char type, bool forward,
                                    const std::vector<node_values>& nodes, bool drawn = true) {
    odcinek r;
    r.nazwa = name;
    r.idp = idp;
    r.networktype = type;
    r.pl2r_wart = forward;
    r.rysuj = drawn;
    double x = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const node_values& v = nodes[i];
        wezel w;
        w.id = v.id ? v.id : static_cast<uint16_t>(i + 1);
        czysty_wezel(w);
        w.wez = v.name;
        w.ter = w.ter_used = value_pair(v.terrain);
        w.dno = v.invert;
        w.dlug = v.length;
        w.fi = value_pair(v.diameter);
        w.flow = v.flow;
        w.sflow = v.summed_flow;
        w.obiekt = v.object;
        w.odl = x;
        w.drawn->scheme_x = 100 + 10.0 * idp + x / 10;
        w.drawn->scheme_y = 200 - 5.0 * idp;
        x += v.length;
        r.nodes.push_back(w);
    }
    model().profiles.push_back(std::move(r));
    return static_cast<uint16_t>(model().profiles.size() - 1);
}

inline wezel& node(uint16_t p, std::size_t k) { return model().profiles[p].nodes[k]; }

// Water mains: a reservoir and a pump station on the main, a branch sharing
// the named node "W1" and walked from its last node, an unnamed node (3.12)
// and nodes named "12" and "2".
inline void water(bool with_pump = true) {
    model().profiles.clear();
    model().current_profile = 0;
    const uint16_t main = add_network_profile("Magistrala", 1, 'w', true,
                                              {{"ZB", 0, 100.25, {}, 50, 160, 0, 0, "zbiornikW"},
                                               {"P1", 0, 99.5, {}, 40, 160, 0, 0, ""},
                                               {"12", 0, 98.75, {}, 30, 110, 2, 0, ""},
                                               {"W1", 0, 97.4, {}, 0, 110, 1.5, 0, ""}});
    node(main, 3).flow_in = 2.3;
    if (with_pump) node(main, 1).marks[wezel::pump_station_mark] = 1;
    add_network_profile("Odgałęzienie"_cp, 3, 'w', false,
                        {{"", 12, 95.1, {}, 35.5, 90, 0.8, 0, ""},
                         {"2", 0, 96.2, {}, 28.25, 90, 0.5, 0, ""},
                         {"W1", 0, 97.4, {}, 0, 110, 1.0, 0, ""}});
}

// Sewers: a project sump with a drop (S2), a node whose outgoing pipe lies
// 0.30 m above its incoming one (S3), a pump station (PS: a project sump of
// 1.2 m, its bottom at its pipe's) lifting into a rising main to the outlet,
// a storm-drain branch walked from its last node joining at "S3" with an
// unnamed node (2.7), each node's own flow and the summed flows (summed in
// the flow's direction: from B1 on the branch).
inline void sewer() {
    model().profiles.clear();
    model().current_profile = 0;
    clear_sumps();
    mat_studzienka sump;
    sump.bottom = 104200;
    add_sump(sump);
    mat_studzienka station;
    station.adds.node_name = "PS";
    station.diameter = 1200;
    station.kind = 'p';
    station.bottom = 103900;
    add_sump(station);
    const uint16_t main = add_network_profile("Kanał"_cp, 1, 'd', true,
                                              {{"S1", 0, 107.0, value_pair(105.0), 40, 200, 12, 12, ""},
                                               {"S2", 0, 106.8, value_pair(104.6, 104.5), 35, 200, 6, 18, "sump"},
                                               {"S3", 0, 106.5, value_pair(104.1, 104.4), 30, 250, 4, 37, ""},
                                               {"PS", 0, 106.0, value_pair(103.9), 20, 110, 0, 37, "sump"},
                                               {"S5", 0, 107.5, value_pair(105.5), 50, 250, 0, 37, ""},
                                               {"WYL", 0, 106.0, value_pair(105.0), 0, 250, 0, 0, ""}});
    node(main, 1).object_index = 0;
    node(main, 3).object_index = 1;
    node(main, 3).marks[wezel::pump_station_mark] = 1;
    add_network_profile("Boczny", 2, 'k', false,
                        {{"S3", 0, 106.5, value_pair(104.45), 20, 160, 0, 15, ""},
                         {"", 7, 106.9, value_pair(104.7), 25, 160, 6, 15, ""},
                         {"B1", 0, 107.2, value_pair(104.95), 0, 160, 9, 9, ""}});
}

// A pumped sewer: S1 ... S6, DN 200 falling 0.20 m in every 40 m, into the
// pump station P (a project sump of kind "p", 1.2 m across, its bottom
// 96.50 under the inlet at 97.30, the ground 101.00 over it), and from P a
// rising main of PE 110 uphill, P -> R1 -> R2 -> D (the outlet, 103.50, 6.20
// m above the sewer's last invert); 3 l/s (10.8 m3/h) enter at S1.
inline void pumped() {
    model().profiles.clear();
    model().current_profile = 0;
    clear_sumps();
    mat_studzienka wet_well;
    wet_well.adds.node_name = "P";
    wet_well.diameter = 1200;
    wet_well.kind = 'p';
    wet_well.bottom = 96500;
    add_sump(wet_well);
    std::vector<node_values> nodes;
    for (int i = 0; i < 6; ++i)
        nodes.push_back({"S" + std::to_string(i + 1), 0, 101.0, value_pair(98.5 - 0.2 * i), 40, 200, i == 0 ? 10.8 : 0,
                         10.8, ""});
    nodes.push_back({"P", 0, 101.0, value_pair(97.3, 99.4), 60, 110, 0, 10.8, "sump"});
    nodes.push_back({"R1", 0, 102.0, value_pair(100.4), 80, 110, 0, 10.8, ""});
    nodes.push_back({"R2", 0, 103.5, value_pair(101.9), 70, 110, 0, 10.8, ""});
    nodes.push_back({"D", 0, 105.0, value_pair(103.5), 0, 110, 0, 10.8, ""});
    const uint16_t p = add_network_profile("Kanał tłoczny"_cp, 1, 'd', true, nodes);
    node(p, 6).object_index = 0;
    node(p, 6).marks[wezel::pump_station_mark] = 1;
}

// A rising main over a crest: S1 ... S3, DN 200 falling 0.20 m in every 40
// m, into the pump station P (a project sump of kind "p", 1.2 m across, its
// bottom 147.30 under the inlet at 147.90), and from P a rising main of PE
// 110 up to the air valve R2 (151.90), down to the low point R3 (150.40), up
// again over R4 (151.40) to the discharge manhole D (152.60, a project sump
// 1.0 m across, its bottom at its pipes'), from which a DN 200 falls 0.30 m
// to the outlet O; 3 l/s (10.8 m3/h) enter at S1. With `chamber` R3 is an
// inspection chamber on the way (1.0 m across, by its comment).
inline void pumped_over_a_crest(bool chamber = false) {
    model().profiles.clear();
    model().current_profile = 0;
    clear_sumps();
    mat_studzienka wet_well;
    wet_well.adds.node_name = "P";
    wet_well.diameter = 1200;
    wet_well.kind = 'p';
    wet_well.bottom = 147300;
    add_sump(wet_well);
    mat_studzienka discharge;
    discharge.adds.node_name = "D";
    discharge.diameter = 1000;
    discharge.kind = 's';
    discharge.bottom = 152600;
    add_sump(discharge);
    std::vector<node_values> nodes;
    for (int i = 0; i < 3; ++i)
        nodes.push_back({"S" + std::to_string(i + 1), 0, 151.0, value_pair(148.5 - 0.2 * i), 40, 200, i == 0 ? 10.8 : 0,
                         10.8, ""});
    nodes.push_back({"P", 0, 151.0, value_pair(147.9, 149.4), 60, 110, 0, 10.8, "sump"});
    nodes.push_back({"R1", 0, 152.5, value_pair(150.9), 80, 110, 0, 10.8, ""});
    nodes.push_back({"R2", 0, 153.5, value_pair(151.9), 70, 110, 0, 10.8, "odpowietrznik"});
    nodes.push_back({"R3", 0, 152.0, value_pair(150.4), 60, 110, 0, 10.8, chamber ? "rewizyjna" : ""});
    nodes.push_back({"R4", 0, 153.0, value_pair(151.4), 50, 110, 0, 10.8, ""});
    nodes.push_back({"D", 0, 154.0, value_pair(152.6), 40, 200, 0, 10.8, "sump"});
    nodes.push_back({"O", 0, 153.5, value_pair(152.3), 0, 200, 0, 0, ""});
    const uint16_t p = add_network_profile("Kanał tłoczny"_cp, 1, 'd', true, nodes);
    node(p, 3).object_index = 0;
    node(p, 3).marks[wezel::pump_station_mark] = 1;
    if (chamber) node(p, 6).kom = "@1.0";
    node(p, 8).object_index = 1;
}

// A storm drain whose first pipe is too small for the inflow at its head:
// 540 m3/h (0.150 m3/s) at D1 into DN 400 falling 0.10 m over 50 m, which
// full carries about 0.093 m3/s (Manning, n 0.013: 1/0.013 x 0.1257 m2 x
// 0.1^(2/3) x 0.002^(1/2)); the water rises in D1 above the pipe's crown
// (103.60) but stays in the manhole under its ground (105.20, the invert
// 103.20: 2.00 m deep). A DN 600 takes it on from D2 to the outlet.
inline void surcharged() {
    model().profiles.clear();
    model().current_profile = 0;
    clear_sumps();
    add_network_profile("Kolektor D", 1, 'k', true,
                        {{"D1", 0, 105.20, value_pair(103.20), 50, 400, 540, 540, ""},
                         {"D2", 0, 105.00, value_pair(103.10), 20, 600, 0, 540, ""},
                         {"WYL", 0, 104.50, value_pair(103.00), 0, 600, 0, 0, ""}});
}

// A larger network of either kind: a trunk of 80 nodes and four branches of
// 40 joining it at named nodes, Polish names; water mains get a reservoir
// at the trunk's start, sewers flow to the trunk's end.
inline void large(char type) {
    model().profiles.clear();
    model().current_profile = 0;
    clear_sumps();
    const bool water = type == 'w';
    const int trunk_nodes = 80;
    const int branch_nodes = 40;
    const double own_flow = 0.5;
    std::vector<node_values> trunk;
    for (int i = 0; i < trunk_nodes; ++i) {
        node_values v;
        v.name = "Kolektor_Ł"_cp + std::to_string(i + 1);
        v.terrain = 150 - 0.1 * i;
        v.invert = value_pair(water ? 0 : 148 - 0.06 * i);
        v.length = i + 1 < trunk_nodes ? 30 : 0;
        v.diameter = i < trunk_nodes / 2 ? (water ? 225 : 400) : (water ? 160 : 315);
        v.flow = i == 0 && water ? 0 : own_flow;
        if (i == 0 && water) v.object = "zbiornikw";
        trunk.push_back(v);
    }
    // Summed flows of the sewer trunk: its own flows and the branches' at
    // their joins (every tenth trunk node from the 10th).
    const double branch_total = own_flow * (branch_nodes - 1);
    double sum = 0;
    for (int i = 0; i < trunk_nodes; ++i) {
        sum += trunk[static_cast<std::size_t>(i)].flow;
        if (i > 0 && i % 20 == 10) sum += branch_total;
        trunk[static_cast<std::size_t>(i)].summed_flow = i + 1 < trunk_nodes ? sum : 0;
    }
    add_network_profile("Główny"_cp, 1, type, true, trunk);
    for (int b = 0; b < 4; ++b) {
        const int join = 10 + 20 * b;  // trunk index
        std::vector<node_values> branch;
        double s = 0;
        for (int i = 0; i < branch_nodes; ++i) {
            node_values v;
            const bool last = i + 1 == branch_nodes;
            v.name = last ? trunk[static_cast<std::size_t>(join)].name
                          : "Gałąź"_cp + std::to_string(b + 1) + "_ś"_cp + std::to_string(i + 1);
            v.terrain = last ? trunk[static_cast<std::size_t>(join)].terrain : 152 - 0.05 * i;
            v.invert =
                value_pair(water ? 0 : (last ? trunk[static_cast<std::size_t>(join)].invert.s1 + 0.3 : 150 - 0.05 * i));
            v.length = last ? 0 : 25;
            v.diameter = water ? 110 : 200;
            v.flow = last ? 0 : own_flow;
            s += v.flow;
            v.summed_flow = last ? 0 : s;
            branch.push_back(v);
        }
        add_network_profile("Boczna ż"_cp + std::to_string(b + 1), static_cast<uint16_t>(2 + b), type, true, branch);
    }
}

}  // namespace network_samples
