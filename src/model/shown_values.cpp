/*
 * Builds a grid's display conventions from the profile panel, the options dialog and the settings,
 * then converts node values between their stored and shown forms. display_of reads Form1's
 * pipe-ordinate mode and topcje's checkboxes only when those forms exist, and otherwise leaves 0.
 * shown_value and stored_value apply the same offsets and factors in opposite directions, so a
 * typed value goes back to the stored value it was shown from.
 */
#include "model/shown_values.h"

#include <algorithm>

#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/tanks.h"

namespace {

// A missing radio group counts as its first item.
int item(const TRadioGroup* g) { return g ? g->ItemIndex() : 0; }

}  // namespace

cell_display display_of(grid_side side) { return display_of(side, model().current_profile); }

cell_display display_of(grid_side side, uint16_t profile) {
    cell_display d;
    const auto& profiles = model().profiles;
    if (profile < profiles.size()) d.flow_sign = flow_sign(profiles[profile]);
    // A negative ItemIndex, meaning no item is chosen, is clamped to 0, the bottom of the pipe.
    const int reference = Form1 ? std::max(item(Form1->rg_PipeOrdinateMode), 0) : 0;
    d.pipe_reference = reference;
    d.depth_reference = reference;
    if (topcje) {
        // Only the table side can be forced to the bottom; the panel keeps the chosen reference.
        if (side == grid_side::table && topcje->cb_AlwaysShowBottomPipe->Checked()) d.pipe_reference = 0;
        if (topcje->cb_DepthAlways2BottomPipe->Checked()) d.depth_reference = 0;
        d.slope_mode = std::max(topcje->cb_GradientMode->ItemIndex(), 0);
    }
    d.flow_factor = settings().flow_unit_factor;
    return d;
}

int flow_sign(const odcinek& p) { return p.pl2r_wart ? 1 : -1; }

bool slope_shown(const odcinek& p, std::size_t node) {
    if (node >= p.nodes.size()) return false;
    const wezel& w = p.nodes[node];
    if (tank_run(w)) return false;
    if (w.dlug != 0) return true;
    return node + 1 < p.nodes.size() && p.nodes[node + 1].odl != w.odl;
}

double shown_slope(double stored, int flow_sign, int mode) {
    const double s = stored * flow_sign;
    if (mode == 1) return s * 10;
    // For the reciprocal, a stored 0.5 % with flow_sign 1 shows as 200; a zero slope shows as 0
    // instead of being divided.
    if (mode == 2) return s == 0 ? 0 : 100 / s;
    return s;
}

double stored_slope(double shown, int flow_sign, int mode) {
    double s = shown;
    if (mode == 1) s = shown / 10;
    else if (mode == 2) s = shown == 0 ? 0 : 100 / shown;
    return s * flow_sign;
}

value_pair shown_value(column_kind k, const value_pair& v, double d1, double d2, const cell_display& d) {
    switch (k) {
        // The offset is reference × diameter / 2000 m: the axis (1) of a 400 mm pipe adds 0.2 m to
        // the bottom ordinate.
        case column_kind::dno: return {v.s1 + d.pipe_reference * d1 / 2000, v.s2 + d.pipe_reference * d2 / 2000};
        case column_kind::zag: return {v.s1 - d.depth_reference * d1 / 2000, v.s2 - d.depth_reference * d2 / 2000};
        case column_kind::spad:
            return {shown_slope(v.s1, d.flow_sign, d.slope_mode), shown_slope(v.s2, d.flow_sign, d.slope_mode)};
        case column_kind::flow:
        case column_kind::sflow: return {v.s1 * d.flow_factor, v.s2 * d.flow_factor};
        default: return v;
    }
}

value_pair stored_value(column_kind k, const value_pair& v, double d1, double d2, const cell_display& d) {
    switch (k) {
        case column_kind::dno: return {v.s1 - d.pipe_reference * d1 / 2000, v.s2 - d.pipe_reference * d2 / 2000};
        case column_kind::zag: return {v.s1 + d.depth_reference * d1 / 2000, v.s2 + d.depth_reference * d2 / 2000};
        case column_kind::spad:
            return {stored_slope(v.s1, d.flow_sign, d.slope_mode), stored_slope(v.s2, d.flow_sign, d.slope_mode)};
        case column_kind::flow:
        case column_kind::sflow:
            // A zero factor would divide by zero, so the value is kept.
            if (d.flow_factor == 0) return v;
            return {v.s1 / d.flow_factor, v.s2 / d.flow_factor};
        default: return v;
    }
}
