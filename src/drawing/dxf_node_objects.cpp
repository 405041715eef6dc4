// Which routine draws the objects of a profile-sheet node, and where: the
// tanks, buildings, sumps and treatment boxes of the element "obi", the
// branch pipes and the fittings of the element "obi_symb".
#include <algorithm>
#include <string>
#include <vector>

#include "drawing/drawing_state.h"
#include "drawing/dxf_sections.h"
#include "drawing/sheet_painter.h"
#include "drawing/profile_sheet.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/objects.h"
#include "model/pairs.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/sumps.h"
#include "model/utils.h"
#include "platform/cp1250.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"

namespace {

bool has(const std::string& lowered, const std::string& word) { return lowered.find(word) != std::string::npos; }

bool variable_given(int8_t n, uint16_t profile, int node) {
    return !Trim(wyciag_var(n, profile, node, true, 1)).empty();
}

// The single-line term s x m of the pipe's bottom line.
int single_line_term() {
    const bool single = topcje && topcje->cb_1PipeLine->Checked();
    const int mode = Form1 ? std::max(Form1->rg_PipeOrdinateMode->ItemIndex(), 0) : 0;
    return single ? mode : 0;
}

bool single_pipe_line() { return topcje && topcje->cb_1PipeLine->Checked(); }

// What a node's step reads of the sheet and the node.
struct node_frame {
    uint16_t profile;
    int node;
    const odcinek& p;
    const wezel& w;
    std::string object;  // lower-cased, A to Z only
    double u, fy, fx, fxn, datum, xn;
    double d_prev, d_node;   // D(n - 1), D(n)
    double lowest, highest;  // pipe ordinates

    node_frame(uint16_t profile_, int node_)
        : profile(profile_),
          node(node_),
          p(model().profiles.at(profile_)),
          w(p.nodes.at(static_cast<std::size_t>(node_))),
          object(LowerCase(w.obiekt)),
          u(drawing().units_per_metre),
          fy(drawing().y_factor),
          fx(p.drawing_block),
          fxn(w.draw_factor),
          datum(p.datum),
          xn(p.sheet_x + w.draw_x),
          d_prev(fi(profile_, node_ - 1, "s1")),
          d_node(fi(profile_, node_, "s1")),
          lowest(std::min(w.dno.s1, w.dno.s2)),
          highest(std::max(w.dno.s1, w.dno.s2)) {}

    double max_d() const { return std::max(d_node, d_prev); }
};

bool tank_like(const node_frame& f) {
    const treatment_block_names& blocks = treatment_blocks();
    return has(f.object, blocks.tank) || has(f.object, blocks.separator) || has(f.object, blocks.filter) ||
           jest_obiekt2(f.w.obiekt, "osadnikopodobne");
}

// The treatment plant's boxes: each kind's symbol block, inserted at the
// node on an invert, and the shafts whose extension rings stand on its top
// and reach the design terrain (the blocks' geometry is in dxf_symbols.cpp).
struct box_shaft {
    double left;            // the shaft's left wall, metres of the profile right of the node
    bool on_outgoing;       // its foot on the outgoing invert (s2), else on the incoming one (s1)
    bool to_lower_terrain;  // it reaches the lower design terrain from the higher invert (the
                            // inlet chamber), else the higher design terrain from the lower invert
};

struct box_kind {
    std::string treatment_block_names::*object;  // the word of the node's object
    const char* block;
    bool base_on_outgoing;  // the block's base point on the outgoing invert, else the incoming one
    double base_below;      // metres below that invert
    std::vector<box_shaft> shafts;
    bool sampling_tube;  // with the piezometer option, the sampling tube beside it
};

// The distribution, closing and collecting boxes, in the order a node's
// object is tested for them.
const std::vector<box_kind>& box_kinds() {
    static const std::vector<box_kind> kinds = {
        {&treatment_block_names::distribution, "SLRR", true, 0, {{-0.16, true, false}}, false},
        {&treatment_block_names::closing, "SLRBOU", false, 0, {{-0.16, false, false}}, true},
        {&treatment_block_names::collecting,
         "SLRCOLV",
         false,
         1.1,
         {{-0.166119, true, false}, {-0.528386, false, true}},
         false},
    };
    return kinds;
}

constexpr double box_top = 0.405;       // the boxes' top above their invert, m
constexpr double shaft_width = 0.32;    // m
constexpr double ring_height = 0.25;    // m
constexpr double tube_left = 0.222522;  // the sampling tube's left wall right of the node, m

void draw_obi_objects(sheet_painter& out, uint16_t profile, int node) {
    const node_frame f(profile, node);
    const wezel& w = model().profiles[profile].nodes[static_cast<std::size_t>(node)];
    // The ring counts are kept for the bill of materials from the profile
    // sheet alone.
    const bool keep = out.painted() == sheet_kind::profile;
    const double highest_terrain = std::max(w.terp_used.s1, w.terp_used.s2);
    const double lowest_terrain = std::min(w.terp_used.s1, w.terp_used.s2);
    const point3 box_scale{f.fx / 100, f.fy / 100, 1};

    if (jest_obiekt2(w.obiekt, "budynkopodobne")) out.draw_building(profile, node, 1, 1);
    if (has(f.object, "rewizyjna") || has(f.object, "wodomierzowa") || has(f.object, "sump"))
        out.draw_sump(profile, node, 1);
    for (const box_kind& kind : box_kinds()) {
        if (!has(f.object, treatment_blocks().*kind.object)) continue;
        const double base = (kind.base_on_outgoing ? w.dno.s2 : w.dno.s1) - f.datum - kind.base_below;
        out.insert(kind.block, {f.xn, base * f.fy, 0}, box_scale, 0, 0, "0");
        int rings = 0;
        for (const box_shaft& shaft : kind.shafts) {
            const double foot = shaft.on_outgoing ? w.dno.s2 : w.dno.s1;
            const double gap = shaft.to_lower_terrain ? lowest_terrain - f.highest : highest_terrain - f.lowest;
            rings += out.shaft_extension(0, node, f.xn + shaft.left * f.fx, (foot - f.datum + box_top) * f.fy,
                                         (gap - box_top) * f.fy, shaft_width, ring_height, 0, 0);
        }
        if (keep) out.sheet().materials.node_rings[{profile, node}] = rings;
        if (kind.sampling_tube && Form1 && Form1->cb_DrainagePiezometer->Checked()) {
            // The sampling tube beside the box, up to the node's depth.
            out.insert("PIEZO", {f.xn, (w.dno.s1 - f.datum) * f.fy, 0}, {f.fxn / 100, f.fy / 100, 1}, 0, 0, "0");
            out.shaft_extension(0, node, f.xn + tube_left * f.fxn, (w.dno.s2 - f.datum + box_top) * f.fy,
                                (std::max(w.zag.s1, w.zag.s2) - box_top) * f.fy, 0.2, 2, 0, 0);
        }
    }
}

void draw_branch_pipe(sheet_painter& out, uint16_t profile, int node) {
    const node_frame f(profile, node);
    const wezel& w = f.w;
    const auto count = static_cast<int>(f.p.nodes.size());
    const bool tapping = has(f.object, "nawiertka");

    // 1. The branch axis: with variable 3 given, the axis the object kind
    // puts it at, whatever variable 1 holds.
    const bool third_given = variable_given(3, profile, node);
    const double a = third_given ? wyciag_var_number(-1, profile, node) : wyciag_var_number(1, profile, node);
    const double r = wyciag_var_number(0, profile, node) / 2000;
    const double yb = (a - f.datum) * f.fy;

    // 2. Its ordinate, when it is not the pipe's axis on either side.
    const std::string axis = Format("%.4f", {a});
    if (axis != Format("%.4f", {f.d_prev / 2000 + w.dno.s1}) && axis != Format("%.4f", {f.d_node / 2000 + w.dno.s2}))
        out.comment_label(Format("%f", {a}), true, f.xn - 0.25 * f.u, yb, false, false);

    // 3. The branch's section.
    const linia_def& symbols = settings().line_defs.at(element_obi);
    out.insert(crossing_block_name(), {f.xn, yb, 0}, {f.fxn * r, f.fy * r, 1}, 0, symbols.color, symbols.layer);

    // 4. The tapping's gate valve beside it.
    if (tapping) {
        const double z = wyciag_var(2, profile, node, false, 1) == "1" ? -1 : 1;
        const double s = out.symbol_size(1, f.max_d() / 1000 * f.fy);
        out.draw_gate_valve(1, node, f.xn - (0.5 * s + r * f.fx) * z, (f.lowest + f.max_d() / 2000 - f.datum) * f.fy,
                            0);
    }

    // 5. The stubs from the branch to the pipe.
    if (!variable_given(1, profile, node) && !third_given) return;
    const int colour = out.node_pipe_colour(profile, node);
    const std::string& layer = settings().line_defs.at(element_rura).layer;
    const double s1 = w.dno.s1;
    const double d = f.d_node;
    if (single_pipe_line()) {
        out.line({f.xn, yb + r * f.fy, 0}, {f.xn, (s1 + d * single_line_term() / 2000 - f.datum) * f.fy, 0}, colour,
                 layer);
        return;
    }
    const double z = node == 0 ? -1 : 1;
    const double sigma = s1 + f.max_d() / 2000 > a ? 1 : -1;
    const double k = d / 2000 * f.fxn;
    const double from = (sigma * r + a - f.datum) * f.fy;
    out.line({f.xn + sigma * z * k, from, 0}, {f.xn + sigma * z * k, (s1 + d / 1000 - f.datum) * f.fy, 0}, colour,
             layer);
    out.line({f.xn - sigma * z * k, from, 0}, {f.xn - sigma * z * k, (s1 - f.datum) * f.fy, 0}, colour, layer);
    const double y = (s1 + d / 2000 * (sigma + 1) - f.datum) * f.fy;
    out.line({tapping ? f.xn - z * r * f.fxn : f.xn - z * k, y, 0}, {f.xn + z * k, y, 0}, colour, layer);
    if (tapping && (node == 0 || node == count - 1) && d / 2000 < r) {
        const double y2 = (s1 - d / 2000 * (sigma - 1) - f.datum) * f.fy;
        out.line({f.xn - z * k, y2, 0}, {f.xn - z * r * f.fxn, y2, 0}, colour, layer);
    }
}

void draw_node_fittings(sheet_painter& out, uint16_t profile, int node) {
    const node_frame f(profile, node);
    const std::string& o = f.object;
    const double yv = (f.lowest + f.max_d() / 2000 - f.datum) * f.fy;
    if (has(o, "zawor")) out.draw_valve(0, 1, node, f.xn, yv, 0);
    if (has(o, "zasuwa")) out.draw_gate_valve(1, node, f.xn, yv, 0);
    if (has(o, "hydrant")) out.draw_hydrant(1, node);
    if (has(o, "grupa")) out.draw_fitting_group(profile, node, f.xn, yv, 1);
    if (has(o, "zdroj")) out.draw_standpipe(1, node);
    if (has(o, "odpowietrznik")) out.draw_air_valve(1, node);
    if (has(o, "spust")) out.draw_drain(1, node);
    if (has(o, "szafka"))
        out.draw_cabinet(profile, node, 1, f.xn, (f.lowest - f.datum) * f.fy,
                         std::max(f.w.ter_used.s1, f.w.ter_used.s2) - f.datum, f.d_prev, f.d_node);
    if (has(o, "przejscie")) out.draw_transition(profile, node, 1);
    if (o == "pion") out.draw_riser(profile, node, 1);
    if (has(o, "zbiornikw")) out.draw_water_tank(profile, node, 1);
    if (has(o, "kolizja")) {
        const double size = wyc_kol(f.w.kom, "kolizja", "s1");
        if (size != 0)
            out.crossing(0, drawing().drawn_profile, f.xn, (size - f.datum) * f.fy, size,
                         wyc_kol(f.w.kom, "kolizja", "s2"), true);
    }
}

}  // namespace

void sheet_painter::draw_node_objects(uint16_t profile, int node) {
    if (profile >= model().profiles.size()) return;
    if (node < 0 || static_cast<std::size_t>(node) >= model().profiles[profile].nodes.size()) return;
    const node_frame f(profile, node);
    const bool objects = element_drawn(element_obi, profile);

    // 1. A treatment-plant tank stands alone: nothing else of the node.
    if (tank_like(f)) {
        if (objects) draw_tank(1, node, f.w.draw_x, (f.w.dno.s2 - f.datum) * f.fy);
        return;
    }

    // 2. The objects of the element "obi".
    if (objects) draw_obi_objects(*this, profile, node);

    if (!element_drawn(element_obi_symb, profile)) return;
    // 3. A branch pipe with its crossing symbol and stubs.
    if (has(f.object, "rurociąg"_cp) || has(f.object, "trójnik"_cp) || has(f.object, "nawiertka"))
        draw_branch_pipe(*this, profile, node);
    // 4. The fittings, each test on its own.
    draw_node_fittings(*this, profile, node);
}
