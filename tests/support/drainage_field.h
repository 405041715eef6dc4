// A household treatment plant's drainage field as the only profile: a
// distribution box RR1 and a closing box RZ1 18 m apart, the drain DN 110
// at 0.5 % down (98.88 to 98.79 under a terrain of 100.00), a trench 0.50 m
// wide; the page set to 4 drains of 18 m in 2 beds (the end bar not laid as
// a drain), so that the field holds 4 x 18 x 2 = 144 m of drains. The
// caller chooses what the recalculation keeps (at least the trench width).
#pragma once

#include <string>
#include <vector>

#include "files/settings.h"
#include "forms/rys1.h"
#include "model/messages.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/comctrls.h"
#include "platform/cp1250.h"
#include "platform/stdctrls.h"
#include "support/model_builders.h"

// The treatment page's drainage field: 4 drains of 18 m in 2 beds, the end
// bar not laid as a drain, no vent; sand 0.40 m and gravel 0.30 m high, the
// drains 1.50 m apart.
inline void drainage_field_page() {
    TForm1& f = *Form1;
    f.tb_DrainageTrenchAmount->SetPosition(4);
    f.tb_DrainageTrenchLength->SetPosition(18);
    f.se_DrainageBedsAmount->SetValue(2);
    f.cb_IsEndBar->SetChecked(true);
    f.cb_DrainageEndBar->SetChecked(false);
    f.e_VentLength->SetText("0");
    f.e_SandLayerHeight->SetText("0.40");
    f.e_GravelLayerHeight->SetText("0.30");
    f.e_DistanceBetweenPipes->SetText("1.50");
    contr2var();
}

inline odcinek& drainage_field_project(double trench_width = 0.5) {
    model().profiles.clear();
    const uint16_t p = add_profile("D", 1, {0, 18});
    odcinek& d = model().profiles[p];
    d.stala = 3;
    d.rysuj = true;
    d.networktype = 'k';
    const double inverts[] = {98.88, 98.79};  // 18 x 0.005 = 0.09
    for (std::size_t i = 0; i < 2; ++i) {
        wezel& w = d.nodes[i];
        w.wez = i == 0 ? "RR1" : "RZ1";
        w.obiekt = i == 0 ? "sl-rr" : "sl-rbou";
        w.ter = w.ter_used = value_pair(100);
        w.dno = value_pair(inverts[i]);
        w.zag = w.depth_below_terrain = value_pair(100 - inverts[i]);
        w.fi = value_pair(110);
        w.szer = value_pair(trench_width);
        w.mat = "Drenaż PCV"_cp;
        w.dlug = i == 0 ? 18 : 0;
    }
    d.nodes[0].spad = 0.5;
    drainage_field_page();
    return d;
}

// The quantity of the bill's line with the name of the language key, -1
// when the bill has no such line.
inline double bill_quantity(const std::vector<mat_stat>& bill, const char* key, const std::string& fallback) {
    const std::string name = msg(key, fallback);
    for (const mat_stat& l : bill)
        if (l.main.name == name) return l.main.quantity;
    return -1;
}
