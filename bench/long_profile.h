// The long profile the table benchmarks work on: one profile of 5,000
// nodes shown in the main window's table. Needs a headless program with
// every window (bench_program.h).
#pragma once

#include <string>
#include <utility>

#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/project.h"
#include "model/state.h"

namespace long_profile {

inline constexpr int kNodes = 5000;

// One profile of 5,000 nodes 10 m apart: terrain entered at every node,
// pipe ordinates entered, slopes derived; named nodes, diameters and
// materials, shown in the table with the computed cells coloured.
inline void make_long_profile() {
    model_state& m = model();
    m.profiles.clear();
    odcinek p;
    p.nazwa = "bench";
    p.idp = 1;
    p.rysuj = true;
    p.stala = 0;
    p.stala_odleglosci = 1;
    for (int i = 0; i < kNodes; ++i) {
        wezel w;
        w.id = static_cast<uint16_t>(i + 1);
        czysty_wezel(w);
        w.odl = 10.0 * i;
        w.ter = value_pair(120.0 - 0.01 * i);
        w.dno = value_pair(118.0 - 0.012 * i);
        w.fi = value_pair(i < kNodes / 2 ? 200 : 250);
        w.mat = "PVC";
        w.wez = "S" + std::to_string(i + 1);
        p.nodes.push_back(std::move(w));
    }
    m.profiles.push_back(std::move(p));
    topcje->cb_AutoCalculatedCellColor->SetChecked(true);
    Form1->tabs_odswiez(0);
}

}  // namespace long_profile
