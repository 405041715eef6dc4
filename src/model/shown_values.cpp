#include "model/shown_values.h"

#include <algorithm>

#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/settings_state.h"

namespace {

int item(const TRadioGroup* g) { return g ? g->ItemIndex() : 0; }

}  // namespace

cell_display display_of(grid_side side) {
    cell_display d;
    const int reference = Form1 ? std::max(item(Form1->rg_PipeOrdinateMode), 0) : 0;
    d.pipe_reference = reference;
    d.depth_reference = reference;
    if (topcje) {
        if (side == grid_side::table && topcje->cb_AlwaysShowBottomPipe->Checked()) d.pipe_reference = 0;
        if (topcje->cb_DepthAlways2BottomPipe->Checked()) d.depth_reference = 0;
        d.slope_mode = std::max(topcje->cb_GradientMode->ItemIndex(), 0);
    }
    d.flow_factor = settings().flow_unit_factor;
    return d;
}

namespace {

double slope_shown(double stored, int mode) {
    if (mode == 1) return stored * 10;
    if (mode == 2) return stored == 0 ? 0 : 100 / stored;
    return stored;
}

double slope_stored(double shown, int mode) {
    if (mode == 1) return shown / 10;
    if (mode == 2) return shown == 0 ? 0 : 100 / shown;
    return shown;
}

}  // namespace

value_pair shown_value(column_kind k, const value_pair& v, double d1, double d2, const cell_display& d) {
    switch (k) {
        case column_kind::dno: return {v.s1 + d.pipe_reference * d1 / 2000, v.s2 + d.pipe_reference * d2 / 2000};
        case column_kind::zag: return {v.s1 - d.depth_reference * d1 / 2000, v.s2 - d.depth_reference * d2 / 2000};
        case column_kind::spad: return {slope_shown(v.s1, d.slope_mode), slope_shown(v.s2, d.slope_mode)};
        case column_kind::flow:
        case column_kind::sflow: return {v.s1 * d.flow_factor, v.s2 * d.flow_factor};
        default: return v;
    }
}

value_pair stored_value(column_kind k, const value_pair& v, double d1, double d2, const cell_display& d) {
    switch (k) {
        case column_kind::dno: return {v.s1 - d.pipe_reference * d1 / 2000, v.s2 - d.pipe_reference * d2 / 2000};
        case column_kind::zag: return {v.s1 + d.depth_reference * d1 / 2000, v.s2 + d.depth_reference * d2 / 2000};
        case column_kind::spad: return {slope_stored(v.s1, d.slope_mode), slope_stored(v.s2, d.slope_mode)};
        case column_kind::flow:
        case column_kind::sflow:
            if (d.flow_factor == 0) return v;
            return {v.s1 / d.flow_factor, v.s2 / d.flow_factor};
        default: return v;
    }
}
