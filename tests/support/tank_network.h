// A storm drain with a rainwater tank the library has no element for, put
// in at a node by the insert menu and confirmed with nothing chosen (the
// tank and its outlet at one place, the tank's own segment 0 m long), and a
// sewer with the library's septic tank (a tank with sizes), for the SWMM
// export's tests and the engine's run of the files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editors/object_library.h"
#include "forms/objects.h"
#include "forms/rys1.h"
#include "model/project.h"
#include "model/records.h"
#include "model/state.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/menus.h"
#include "platform/sysutils.h"

namespace tank_network {

// A profile as the tests type it, drawn: its name, network type, the value
// it keeps and its flow direction.
inline odcinek typed_profile(const char* name, char network, uint8_t kept, bool forward) {
    odcinek p;
    p.nazwa = name;
    p.idp = 1;
    p.rysuj = true;
    p.stala = kept;
    p.networktype = network;
    p.pl2r_wart = forward;
    return p;
}

// Row `row` of a profile as typed: its name, its ground (the design ground
// the same), its pipe's levels, diameter and flow, and its length to the
// next row, laid on from `chainage`, which moves on by it.
inline wezel typed_node(std::size_t row, const char* name, double ground, value_pair invert, double diameter,
                        double flow, double length_on, double& chainage) {
    wezel w;
    w.id = static_cast<uint16_t>(row + 1);
    czysty_wezel(w);
    w.wez = name;
    w.ter = w.ter_used = w.terp = w.terp_used = value_pair(ground);
    w.dno = invert;
    w.dlug = length_on;
    w.odl = chainage;
    chainage += length_on;
    w.fi = value_pair(diameter);
    w.flow = flow;
    return w;
}

// The profile the project's only one, shown with row `row` of its table
// current.
inline void show_alone(const odcinek& p, std::size_t row) {
    model().profiles.clear();
    model().profiles.push_back(p);
    model().current_profile = 0;
    Form1->tabs_odswiez(0);
    Form1->sg1->SetRow(static_cast<int>(row) + 2);
}

// The drain in its flow's order, every value kept as typed: S1 (ground
// 102.00, invert 100.20, 3.6 m3/h) 30 m to S2 (ground 101.80, the pipe from
// S1 arriving at 99.90, the one to S3 leaving at 99.70, 1.8 m3/h) 20 m to
// S3 (101.60, 99.50, 1.8 m3/h) 25 m to the outlet W (101.40, 99.25), DN 200
// PVC; each pipe falls 1 %. `forward`: the table lists the nodes in the
// flow's order; else from W up, the profile flowing from its last node.
// Then the rainwater tank at S2 from the insert menu, the library confirmed
// as it opens with nothing chosen.
inline void storm_drain_with_a_tank(HeadlessServices& ui, bool forward) {
    struct typed {
        const char* name;
        double ground, arriving, leaving, length_on, flow;
    };
    const std::vector<typed> in_flow = {{"S1", 102.0, 100.2, 100.2, 30, 3.6},
                                        {"S2", 101.8, 99.9, 99.7, 20, 1.8},
                                        {"S3", 101.6, 99.5, 99.5, 25, 1.8},
                                        {"W", 101.4, 99.25, 99.25, 0, 0}};
    odcinek p = typed_profile("K", 'k', 3, forward);
    const std::size_t n = in_flow.size();
    double chainage = 0;
    std::size_t s2 = 0;
    for (std::size_t row = 0; row < n; ++row) {
        const typed& t = in_flow[forward ? row : n - 1 - row];
        // The first level of a pair is the side of the row before; a row's
        // length is that of the segment to the next row.
        wezel w = typed_node(row, t.name, t.ground,
                             forward ? value_pair(t.arriving, t.leaving) : value_pair(t.leaving, t.arriving), 200,
                             t.flow, row + 1 < n ? (forward ? t.length_on : in_flow[n - 2 - row].length_on) : 0,
                             chainage);
        w.mat = "PVC";
        if (w.wez == "S2") s2 = row;
        p.nodes.push_back(w);
    }
    show_alone(p, s2);
    ui.on_modal("TtObjects", [](TForm&) { user::click(tObjects->b_OK); });
    user::choose_menu(static_cast<TMenuItem*>(Form1->FindComponent("mi_RainwaterTank")));
}

// A sewer of PVC 160 with its pipe levels typed: P1 (ground 150.80, invert
// 150.10, 3.6 m3/h) 6.00 m to P2 (150.75, 150.04) 4.00 m to P3 (150.70,
// 149.90) 12.00 m to the outlet P4 (150.40, 149.78). Then the library's
// septic tank EPURBLOC 2000 l at P2 from the insert menu (1.80 x 1.10 m,
// 1.65 m high, its inlet 1.20 and its outlet 1.15 m over its bottom): the
// tank takes P2's place and name, its outlet (P2's old node, now unnamed)
// follows 1.80 m on, 0.05 m under the tank's inlet.
inline void sewer_with_a_septic_tank(HeadlessServices& ui) {
    struct typed {
        const char* name;
        double ground, invert, length_on, flow;
    };
    const std::vector<typed> nodes = {{"P1", 150.80, 150.10, 6, 3.6},
                                      {"P2", 150.75, 150.04, 4, 0},
                                      {"P3", 150.70, 149.90, 12, 0},
                                      {"P4", 150.40, 149.78, 0, 0}};
    odcinek p = typed_profile("Plant", 'd', 0, true);
    double chainage = 0;
    for (std::size_t row = 0; row < nodes.size(); ++row) {
        const typed& t = nodes[row];
        wezel w = typed_node(row, t.name, t.ground, value_pair(t.invert), 160, t.flow, t.length_on, chainage);
        w.zag = value_pair(t.ground - t.invert);
        w.mat = "PVC";
        p.nodes.push_back(w);
    }
    show_alone(p, 1);
    ui.on_modal("TtObjects", [](TForm&) {
        for (int i = 0; i < tObjects->lb_Objects->Items().Count(); ++i) {
            const std::string& line = tObjects->lb_Objects->Items()[i];
            const auto entry = static_cast<std::size_t>(StrToInt(line.substr(0, line.find('='))));
            if ((*tObjects->library)[entry].main.name == "Osadnik gnilny EPURBLOC 2000 l") {
                user::choose(tObjects->lb_Objects, i);
                break;
            }
        }
        user::click(tObjects->b_OK);
    });
    user::choose_menu(static_cast<TMenuItem*>(Form1->FindComponent("mi_SepticTank")));
}

// A water main of DN 110 (no material: its typed diameter goes to the
// file) in its flow's order: the reservoir W1 (ground 120.00) 50 m to W2
// (110.00, 1.8 m3/h taken) 40 m to W3 (105.00, 3.6 m3/h). Then a rainwater
// tank at W2 from the insert menu, the library confirmed as it opens with
// nothing chosen: the tank takes W2's place and name, its outlet (W2's old
// node, now unnamed, with W2's flow and its 40 m) stands at the same place.
inline void water_main_with_a_tank(HeadlessServices& ui) {
    struct typed {
        const char* name;
        double ground, length_on, flow;
        const char* object;
    };
    const std::vector<typed> nodes = {{"W1", 120.0, 50, 0, "zbiornikw"},
                                      {"W2", 110.0, 40, 1.8, ""},
                                      {"W3", 105.0, 0, 3.6, ""}};
    odcinek p = typed_profile("W", 'w', 3, true);
    double chainage = 0;
    for (std::size_t row = 0; row < nodes.size(); ++row) {
        const typed& t = nodes[row];
        wezel w = typed_node(row, t.name, t.ground, value_pair(t.ground - 1.5), 110, t.flow, t.length_on, chainage);
        w.obiekt = t.object;
        w.zag = value_pair(1.5);
        p.nodes.push_back(w);
    }
    show_alone(p, 1);
    ui.on_modal("TtObjects", [](TForm&) { user::click(tObjects->b_OK); });
    user::choose_menu(static_cast<TMenuItem*>(Form1->FindComponent("mi_RainwaterTank")));
}

}  // namespace tank_network
