// A storm drain with a rainwater tank the library has no element for, put
// in at a node by the insert menu and confirmed with nothing chosen (the
// tank and its outlet at one place, the tank's own segment 0 m long), for
// the SWMM export's tests and the engine's run of the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "forms/objects.h"
#include "forms/rys1.h"
#include "model/project.h"
#include "model/records.h"
#include "model/state.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/menus.h"

namespace tank_network {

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
    model().profiles.clear();
    odcinek p;
    p.nazwa = "K";
    p.idp = 1;
    p.rysuj = true;
    p.stala = 3;
    p.networktype = 'k';
    p.pl2r_wart = forward;
    const std::size_t n = in_flow.size();
    double chainage = 0;
    for (std::size_t row = 0; row < n; ++row) {
        const typed& t = in_flow[forward ? row : n - 1 - row];
        wezel w;
        w.id = static_cast<uint16_t>(row + 1);
        czysty_wezel(w);
        w.wez = t.name;
        w.ter = w.ter_used = w.terp = w.terp_used = value_pair(t.ground);
        // The first level of a pair is the side of the row before.
        w.dno = forward ? value_pair(t.arriving, t.leaving) : value_pair(t.leaving, t.arriving);
        // A row's length is that of the segment to the next row.
        w.dlug = row + 1 < n ? (forward ? t.length_on : in_flow[n - 2 - row].length_on) : 0;
        w.odl = chainage;
        chainage += w.dlug;
        w.fi = value_pair(200);
        w.mat = "PVC";
        w.flow = t.flow;
        p.nodes.push_back(w);
    }
    model().profiles.push_back(p);
    model().current_profile = 0;
    Form1->tabs_odswiez(0);
    for (std::size_t row = 0; row < n; ++row)
        if (model().profiles[0].nodes[row].wez == "S2") Form1->sg1->SetRow(static_cast<int>(row) + 2);
    ui.on_modal("TtObjects", [](TForm&) { user::click(tObjects->b_OK); });
    user::choose_menu(static_cast<TMenuItem*>(Form1->FindComponent("mi_RainwaterTank")));
}

}  // namespace tank_network
