// The lines along a profile: terrain, auxiliary and design-terrain lines,
// the pipe of every segment with its outlines, trench bottom, backfill,
// axis and drain layers, the flow arrow, drop pipes into sumps and the
// user-defined lines.
#include "drawing/profile_lines.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>
#include <utility>

#include "drawing/drawing_state.h"
#include "drawing/sheet_painter.h"
#include "drawing/profile_sheet.h"
#include "files/settings_groups.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/annotations.h"
#include "model/messages.h"
#include "model/drainage.h"
#include "model/objects.h"
#include "model/pairs.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/sumps.h"
#include "model/terrain.h"
#include "model/utils.h"
#include "platform/cp1250.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"

namespace {

// A tank or treatment-plant tank: its node draws the tank and nothing else.
bool tank_node(const wezel& w) {
    static const std::string tanks[] = {treatment_block_name("osadn"), treatment_block_name("separ"),
                                        treatment_block_name("zloze")};
    if (w.obiekt.empty()) return false;
    const std::string o = AnsiLowerCase(w.obiekt);
    return std::any_of(std::begin(tanks), std::end(tanks),
                       [&o](const std::string& t) { return contains_text(o, t); }) ||
           jest_obiekt2(w.obiekt, "osadnikopodobne");
}

// The project sump bound to a "sump" node; nullptr for any other node and
// for a "sump" node without one.
const mat_studzienka* project_sump(uint16_t profile, int node) {
    if (LowerCase(model().profiles[profile].nodes[static_cast<std::size_t>(node)].obiekt) != "sump") return nullptr;
    const int s = znajdz_obiekt(profile, node);
    const auto& sumps = model().project.sumps;
    if (s < 0 || static_cast<std::size_t>(s) >= sumps.size()) return nullptr;
    return &sumps[static_cast<std::size_t>(s)];
}

// The single-line term s x m: the pipe's bottom line is drawn at the pipe
// ordinate plus D x s x m / 2000.
int single_line_term() {
    const bool single = topcje && topcje->cb_1PipeLine->Checked();
    const int mode = Form1 ? std::max(Form1->rg_PipeOrdinateMode->ItemIndex(), 0) : 0;
    return single ? mode : 0;
}

bool single_pipe_line() { return topcje && topcje->cb_1PipeLine->Checked(); }

// Objects whose symbol stands on the pipe: the end trim of the incoming
// pipe takes the factor of the node they stand on.
bool trims_with_own_factor(const std::string& lower_object) {
    static const char* const words[] = {"przejscie",  "zawor",       "zasuwa",        "nawiertka",
                                        "trójnik"_cp, "rurociąg"_cp, "hydrant nadz.", "hydrant podz.",
                                        "sump",       "rewizyjna",   "wodomierzowa"};
    for (const char* w : words)
        if (contains_text(lower_object, w)) return true;
    return false;
}

// A value of a user line that stands for nothing: the empty value, or one
// that is not a finite number.
bool missing(double v) { return !std::isfinite(v) || v == model().empty_value; }

}  // namespace

// ---------------------------------------------------------------------------
// Terrain, auxiliary and design-terrain lines

void sheet_painter::draw_profile_lines(uint16_t profile) {
    model_state& m = model();
    if (profile >= m.profiles.size()) return;
    const odcinek& p = m.profiles[profile];
    for (const terrain_like_line& l : terrain_like_lines) {
        if (!element_drawn(l.element, profile)) continue;
        if (l.element == element_ter)
            for (std::size_t n = 0; n < p.nodes.size(); ++n)
                if (contains_text(AnsiLowerCase(p.nodes[n].obiekt), "rów"_cp)) draw_ditch(static_cast<int>(n));
        const line_points& points = p.terrain_lines[static_cast<std::size_t>(l.kind)];
        // A line of one point (a profile of one node) draws nothing, rather
        // than the working line another profile left behind.
        if (points.size() < 2) continue;
        m.terrain_work = points;
        auxiliary_line(l.element);
    }
}

// ---------------------------------------------------------------------------
// The pipe, node by node

int sheet_painter::node_pipe_colour(uint16_t profile, int node) const {
    const model_state& m = model();
    // The sheet's pipe colour; on the other sheets the element's own.
    const int sheet_colour = sheet_ ? sheet_->pipe_colour : settings().line_defs.at(element_rura).color;
    if (!topcje || topcje->rg_PipeLineColor->ItemIndex() != 1 || profile >= m.profiles.size()) return sheet_colour;
    const odcinek& p = m.profiles[profile];
    if (node < 0 || static_cast<std::size_t>(node) >= p.nodes.size()) return sheet_colour;
    const wezel& w = p.nodes[static_cast<std::size_t>(node)];
    if (w.series_index < 0 || w.size_index < 0 ||
        static_cast<std::size_t>(w.series_index) >= m.project.pipe_series.size())
        return sheet_colour;
    return m.project.pipe_series[static_cast<std::size_t>(w.series_index)].adds.cad_color;
}

namespace {

// One segment of the pipe from node i to node i + 1 and what runs with it.
class segment_painter {
public:
    segment_painter(sheet_painter& w, uint16_t profile, int node, int colour)
        : w_(w),
          sheet_(w.sheet()),
          profile_(profile),
          p_(model().profiles[profile]),
          i_(node),
          a_(p_.nodes[static_cast<std::size_t>(node)]),
          b_(p_.nodes[static_cast<std::size_t>(node) + 1]),
          colour_(colour),
          u_(drawing().units_per_metre),
          fy_(drawing().y_factor),
          datum_(p_.datum),
          sm_(single_line_term()) {}

    void draw();
    // The pipe of the run from a tank's outlet at `outlet` to the next node.
    void from_tank(const point3& outlet);
    // The run from the start node is drawn as a bend.
    bool bend() const { return run_bends(a_); }

private:
    double y(double ordinate) const { return (ordinate - datum_) * fy_; }
    // The segment's line through `at_a` at node i and `at_b` at node i + 1
    // (drawing ordinates), at `x`: the pipe is drawn from one node symbol's
    // edge to the other's, on the line between the nodes' levels, where the
    // crossings, the casings and the sections take the pipe between them.
    double on_line(double at_a, double at_b, double x) const {
        const double xa = p_.sheet_x + a_.draw_x, xb = p_.sheet_x + b_.draw_x;
        return xb != xa ? at_a + (at_b - at_a) * (x - xa) / (xb - xa) : at_a;
    }

    // A line of "rura" in the node's pipe colour, or its bend.
    void pipe_line(double xa, double ya, double xb, double yb, bool extreme, bool radius) {
        run(element_rura, xa, ya, xb, yb, extreme, radius);
    }
    void run(int element, double xa, double ya, double xb, double yb, bool extreme, bool radius) {
        const point3 a{xa, ya, 0};
        const point3 b{xb, yb, 0};
        if (bend()) {
            std::string block;
            w_.pipe_bend(profile_, a, b, static_cast<uint16_t>(i_), static_cast<uint8_t>(element), extreme, radius,
                         block);
        } else if (element == element_rura) {
            w_.line(a, b, colour_, settings().line_defs.at(element_rura).layer);
        } else {
            w_.element_line(element, a, b);
        }
    }
    void rura(const point3& a, const point3& b) { w_.line(a, b, colour_, settings().line_defs.at(element_rura).layer); }

    void drain_layers(double xa, double ya, double xb, double yb, double fi1, bool tunnel);
    void dug_line(int element, double xa, double xb, const settings_state& s);
    // A sand filter's body from its top (the pipe's bottom line at the
    // pipe's ends `xa`, `xb`) down to its collecting drain's bottom line.
    void filter_body(double xa, double xb, std::pair<double, double> top, double low_a, double low_b);

    sheet_painter& w_;
    profile_sheet_state& sheet_;
    uint16_t profile_;
    odcinek& p_;
    int i_;
    wezel& a_;
    wezel& b_;
    int colour_;
    double u_;
    double fy_;
    double datum_;
    int sm_;
};

void segment_painter::draw() {
    const double x0 = p_.sheet_x;
    const double fxa = a_.draw_factor;
    const double fxb = b_.draw_factor;
    const double d_a = fi(profile_, i_, "s1");
    const double fi1 = a_.fi.s1;
    const double fi2 = a_.fi.s2;
    const bool tunnel = AnsiLowerCase(a_.mat) == "tunel";
    const std::string object_b = AnsiLowerCase(b_.obiekt);
    const bool last_b = static_cast<std::size_t>(i_) + 2 == p_.nodes.size();
    const bool drain = czy_jest_drenaz(profile_, i_);

    // 1, 2. Ends and levels of the bottom line.
    double xa = x0 + a_.draw_x;
    double xb = xa + a_.dlug * fxa;
    double ya;
    double yb;
    if (!tunnel) {
        ya = y(d_a * sm_ / 2000 + a_.dno.s2);
        yb = y(d_a * sm_ / 2000 + b_.dno.s1);
    } else {
        ya = y(a_.dno.s2 - fi1 / 1000 + 0.11);
        yb = y(b_.dno.s1 - fi1 / 1000 + 0.11);
    }

    // 3. Start trim.
    const double start_trim = w_.symbol_half_width(profile_, i_, 1, 0);
    xa += start_trim * fxa;
    sheet_.pipe_end(i_).s2 = xa;
    if (i_ == 0) sheet_.pipe_end(i_).s1 = x0 + a_.draw_x - start_trim * fxa;

    // 4. Flow arrow over the first segment.
    if (i_ == 0 && topcje && topcje->cb_MarkFlowDirect->Checked()) {
        const double y1 = ya + fi(profile_, 0, "s1") / 1000 * fy_ + 0.1 * u_;
        const double fx = p_.drawing_block;
        const double y2 = fx != 0 ? y1 - (model().slope_sign * a_.spad / 100) * 0.3 * u_ * fy_ / fx : y1;
        w_.arrow(p_.pl2r_wart, element_koment, xa + 0.1 * u_, y1, xa + 0.4 * u_, y2);
    }

    // 5. End trim.
    const double end_trim = w_.symbol_half_width(profile_, i_ + 1, 1, 1);
    const double end_factor = trims_with_own_factor(object_b) ? fxb : fxa;
    xb = x0 + b_.draw_x - end_trim * end_factor;
    sheet_.pipe_end(i_ + 1).s1 = xb;
    if (last_b) sheet_.pipe_end(i_ + 1).s2 = x0 + b_.draw_x + end_trim * fxb;

    // The levels at the trimmed ends, on the line between the nodes' levels.
    {
        const double at_a = ya, at_b = yb;
        ya = on_line(at_a, at_b, xa);
        yb = on_line(at_a, at_b, xb);
    }

    const bool rura_drawn = element_drawn(element_rura, profile_);
    const double r = a_.rad;

    // 6. Bottom line.
    if (rura_drawn) pipe_line(xa, ya, xb, yb, r > 0, r < 0);
    const std::pair<double, double> pipe_bottom{ya, yb};

    // 7. The step of the pipe at a cascade.
    w_.sink().progress(90);
    if (jest_kaskada(profile_, i_) && !jest_obiekt2(a_.obiekt, "studzienki") && a_.obiekt != "szafka")
        w_.draw_drop(i_, true, a_.dno.s2, a_.dno.s1, fi1, 0, fi(profile_, i_ > 0 ? i_ - 1 : i_, "s1"), x0 + a_.draw_x,
                     0, 0);

    // 8. Trench bottom, and 9. the backfill line: a bend along a bent pipe.
    const settings_state& s = settings();
    if ((s.bedding_height != 0 || !rura_drawn) && !drain && element_drawn(element_dno_wyk, profile_))
        dug_line(element_dno_wyk, xa, xb, s);
    if (s.sidefill_height != 0 && !drain && element_drawn(element_obsyp, profile_)) dug_line(element_obsyp, xa, xb, s);

    // 10. Pipe axis.
    if (fi1 >= s.draw_axis_from && element_drawn(element_os_rury, profile_))
        run(element_os_rury, xa, on_line(y(fi1 / 2000 + a_.dno.s2), y(d_a / 2000 + b_.dno.s1), xa), xb,
            on_line(y(fi1 / 2000 + a_.dno.s2), y(d_a / 2000 + b_.dno.s1), xb), false, false);

    // 11. The further lines of the pipe.
    if (!rura_drawn) return;
    const double delta = fi2 - fi1;
    // 11.1 Below the bottom line by half the change of diameter.
    if (delta != 0) {
        ya -= delta / 2000 * fy_;
        yb -= delta / 2000 * fy_;
        pipe_line(xa, ya, xb, yb, r < 0, false);
    }
    const bool single = single_pipe_line();
    // 11.2 The top line and the steps at a change of diameter.
    if (!single) {
        const double top_a = tunnel ? y(a_.dno.s2 + 0.11) : y(fi1 / 1000 + a_.dno.s2);
        const double top_b = tunnel ? y(b_.dno.s1 + 0.11) : y(d_a / 1000 + b_.dno.s1);
        ya = on_line(top_a, top_b, xa);
        yb = on_line(top_a, top_b, xb);
        pipe_line(xa, ya, xb, yb, (r < 0), (r > 0));
        const double fi1_b = b_.fi.s1;
        if (fi1 != fi1_b && !last_b && !jest_kaskada(profile_, i_ + 1) &&
            (b_.obiekt.empty() || object_b == "spust" || object_b == "odpowietrznik")) {
            const double x = x0 + b_.draw_x;
            if (b_.dno.s1 != b_.dno.s2) rura({x, y(b_.dno.s1), 0}, {x, y(b_.dno.s2), 0});
            const double top_out = fi1_b / 1000 + b_.dno.s2;
            const double top_in = fi1 / 1000 + b_.dno.s1;
            if (top_out != top_in) rura({x, y(top_out), 0}, {x, y(top_in), 0});
        }
    }
    // 11.3 Above the top (or single) line by half the change of diameter.
    if (delta != 0) {
        const double g = single ? 1 : 2;
        ya += delta / (1000 * g) * fy_;
        yb += delta / (1000 * g) * fy_;
        pipe_line(xa, ya, xb, yb, r < 0, false);
    }
    // 11.4 The collecting sump ahead; the noted letter holds for this
    // segment only.
    char noted = 0;
    if (const mat_studzienka* own = project_sump(profile_, i_); own && own->kind == 'r' && b_.obiekt == "sump")
        if (const mat_studzienka* next = project_sump(profile_, i_ + 1)) noted = next->kind;
    // A sand filter's run (to a collecting sump, or the plant's run while
    // the treatment page has its filter) is the filter: its collecting drain
    // and its body, not a drain's layers.
    static const std::string collecting_block = treatment_block_name("zbier");
    const bool collecting = contains_text(object_b, collecting_block);
    const bool filter = drain && sand_filter_run(profile_, i_);
    if (collecting || noted == 'n' || filter) {
        const double xe = xb + 0.35 * fxa;
        rura({xa, ya - 1.1 * fy_, 0}, {xe, yb - 1.1 * fy_, 0});
        rura({xa, ya - 1.21 * fy_, 0}, {xe, yb - 1.21 * fy_, 0});
    }
    if (filter) filter_body(xa, xb, pipe_bottom, ya - 1.21 * fy_, yb - 1.21 * fy_);
    // 11.5 Drain layers.
    if (!collecting && !filter && drain && Form1 && Form1->cb_MarkDrainageLayersOnDrawing->Checked())
        drain_layers(xa, ya, xb, yb, fi1, tunnel);
}

// The trench's bottom (element "dno_wyk") or the sidefill's top ("obsyp")
// of the segment drawn from xa to xb, where the quantities dig and fill:
// the bedding under the pipe's outside, the sidefill over its top. The
// outside is the outer pipe of a pipe in a pipe or a casing pipe about the
// pipe, centred on the carrier, whichever is the wider; the line runs along
// the invert as the pipe is drawn between its ends, in pieces between the
// casings' ends, stepping down to a casing and up again at its ends. A bent
// run is a bend lowered by the outer pipe of a pipe in a pipe.
void segment_painter::dug_line(int element, double xa, double xb, const settings_state& s) {
    const bool bottom = element == element_dno_wyk;
    const double carrier = std::min(a_.fi.s1, a_.fi.s2);
    // Off the invert, by the outside below it.
    auto offset = [&](double below) {
        const double outside = carrier / 1000 + 2 * below;
        return bottom ? -(below + s.bedding_height) : outside - below + s.sidefill_height;
    };
    const double ia = on_line(y(a_.dno.s2), y(b_.dno.s1), xa);
    const double ib = on_line(y(a_.dno.s2), y(b_.dno.s1), xb);
    if (bend()) {
        const double off = offset(outside_below_invert(a_.fi, 0)) * fy_;
        run(element, xa, ia + off, xb, ib + off, false, false);
        return;
    }
    const double x_node = p_.sheet_x + a_.draw_x;
    const double f = a_.draw_factor;
    auto x_at = [&](double chainage) { return std::clamp(x_node + (chainage - a_.odl) * f, xa, xb); };
    auto invert_at = [&](double x) { return xb == xa ? ia : ia + (ib - ia) * (x - xa) / (xb - xa); };
    std::vector<double> at = casing_ends_within(p_, a_.odl, b_.odl);
    at.insert(at.begin(), a_.odl);
    at.push_back(b_.odl);
    double last_off = 0;
    double last_x = xa;
    bool any = false;
    for (std::size_t k = 0; k + 1 < at.size(); ++k) {
        const double x0 = k == 0 ? xa : x_at(at[k]);
        const double x1 = k + 2 == at.size() ? xb : x_at(at[k + 1]);
        if (!(x1 > x0)) continue;
        const double casing = casing_diameter_at(p_, (at[k] + at[k + 1]) / 2);
        const double off = offset(outside_below_invert(a_.fi, casing)) * fy_;
        if (any && off != last_off)
            w_.element_line(element, {last_x, invert_at(last_x) + last_off, 0}, {x0, invert_at(x0) + off, 0});
        w_.element_line(element, {x0, invert_at(x0) + off, 0}, {x1, invert_at(x1) + off, 0});
        last_off = off;
        last_x = x1;
        any = true;
    }
}

void segment_painter::filter_body(double xa, double xb, std::pair<double, double> top, double low_a, double low_b) {
    // The filter's length along the section, its middle at the section's
    // middle (the nodes' places, not the pipe's trimmed ends).
    const double middle = p_.sheet_x + a_.draw_x + a_.dlug * a_.draw_factor / 2;
    const double half = Form1->tb_SandFilterLength->Position() / 2.0 * a_.draw_factor;
    const double x1 = middle - half, x2 = middle + half;
    // The lines through the pipe's trimmed ends, taken on to the body's
    // ends.
    const auto at = [&](double ya, double yb, double x) {
        return xb != xa ? ya + (yb - ya) * (x - xa) / (xb - xa) : ya;
    };
    const point3 c[] = {{x1, at(top.first, top.second, x1), 0},
                        {x2, at(top.first, top.second, x2), 0},
                        {x2, at(low_a, low_b, x2), 0},
                        {x1, at(low_a, low_b, x1), 0}};
    for (std::size_t i = 0; i < 4; ++i) w_.element_line(element_obi, c[i], c[(i + 1) % 4]);
}

void segment_painter::from_tank(const point3& outlet) {
    const double end_trim = w_.symbol_half_width(profile_, i_ + 1, 1, 1);
    const double end_factor = trims_with_own_factor(AnsiLowerCase(b_.obiekt)) ? b_.draw_factor : a_.draw_factor;
    const double xb = p_.sheet_x + b_.draw_x - end_trim * end_factor;
    if (!(outlet.x < xb)) return;
    sheet_.pipe_end(i_ + 1).s1 = xb;
    if (static_cast<std::size_t>(i_) + 2 == p_.nodes.size())
        sheet_.pipe_end(i_ + 1).s2 = p_.sheet_x + b_.draw_x + end_trim * b_.draw_factor;
    if (!element_drawn(element_rura, profile_)) return;
    const double d = fi(profile_, i_, "s1");
    rura({outlet.x, outlet.y + d * sm_ / 2000 * fy_, 0}, {xb, y(d * sm_ / 2000 + b_.dno.s1), 0});
    if (!single_pipe_line()) rura({outlet.x, outlet.y + d / 1000 * fy_, 0}, {xb, y(d / 1000 + b_.dno.s1), 0});
}

void segment_painter::drain_layers(double xa, double ya, double xb, double yb, double fi1, bool tunnel) {
    if (!element_drawn(element_dno_wyk, profile_)) return;
    if (tunnel) {
        ya -= fi1 / 1000 * fy_;
        yb -= fi1 / 1000 * fy_;
    }
    tekst style;
    w_.apply_text_style(tekst{}, "t_kom", style);
    const settings_state& s = settings();
    const struct {
        double height;
        const char* key;
        std::string builtin;
    } layers[] = {{s.gravel_layer_height, "l_GravelLayerHeight", "żwir"_cp},
                  {s.sand_layer_height, "l_SandLayerHeight", "piasek"}};
    for (const auto& l : layers) {
        if (l.height == 0) continue;
        ya -= l.height * fy_;
        yb -= l.height * fy_;
        w_.element_line(element_dno_wyk, {xa, ya, 0}, {xb, yb, 0});
        const std::string text = Format("%s h=%f", {lang_text("Form1", l.key, l.builtin), l.height});
        const point3 at{xa + 0.5 * u_, ya, 0};
        w_.text(style, text, at, at, (style.height - 0.05) * u_, 0, 0);
    }
}

}  // namespace

namespace {

// One drop pipe of the sump at the node: `size` as sump_drop_sizes gives it.
void draw_one_sump_drop(sheet_painter& w, uint16_t profile, int node, int colour, const sump_drop_place& place,
                        int16_t size) {
    const wezel& n = model().profiles[profile].nodes[static_cast<std::size_t>(node)];
    const mat_studzienka* sump = &w.working_sump;
    const double bottom = sump->bottom / 1000.0;

    const drawing_state& d = drawing();
    const double u = d.units_per_metre;
    const double fy = d.y_factor;
    const double datum = place.datum;
    const double fx = place.fx;
    const int sm = single_line_term();
    const bool single = single_pipe_line();
    const std::string& layer = settings().line_defs.at(element_rura).layer;
    const double dd = std::abs(size);
    const double e = sump->drop_corr_y;
    const double t = sump->thickness;
    const double xn = place.x;

    // 1. The side of the drop: its pipe's, unless the place gives one.
    const bool incoming = size < 0;
    const double z = place.side != 0 ? place.side : (incoming ? -1 : 1);
    const double pipe = incoming ? n.dno.s1 : n.dno.s2;
    // 2. From the node point to the outer face of the wall.
    const double a = place.half_width;
    const double elbow = (bottom + e / 1000 - datum) * fy;
    const double start = 225 + 45 * z;
    const double end = 315 + 45 * z;
    // 3. The inner line, with two outline lines.
    if (!single) {
        const double x = xn + (dd / 1000 * fx + a) * z;
        const double low = elbow + dd / 1000 * fy + dd / 1000 * fx;
        w.line({x, low, 0}, {x, (pipe - datum) * fy, 0}, colour, layer);
        w.arc({xn + a * z, low, 0}, dd / 1000 * fx, start, end, colour, layer);
    }
    // 4. The outer line; joined to its inlet, it ends on the inlet's
    // lower line (or its axis), as the inner one does.
    const double x_outer = xn + (2 * dd / 1000 * fx + a) * z;
    const double low = elbow + dd * sm / 2000 * fy + 2 * dd / 1000 * fx;
    const double inlet = incoming && node > 0 ? fi(profile, node - 1, "s1") : fi(profile, node, "s1");
    const double joint = place.joined ? (single ? inlet / 2000 : 0) : dd * sm / 2000;
    w.line({x_outer, low, 0}, {x_outer, (joint + pipe - datum) * fy, 0}, colour, layer);
    w.arc({xn + a * z, low, 0}, 2 * dd / 1000 * fx, start, end, colour, layer);
    // The inlet: from half a metre beyond the drop to the wall's outer face,
    // its lower and upper lines (its axis with a single line).
    if (place.joined) {
        const double far = x_outer + 0.5 * u * z;
        const double levels[2] = {single ? inlet / 2000 : 0, inlet / 1000};
        for (int k = 0; k < (single ? 1 : 2); ++k) {
            const double y = (pipe + levels[k] - datum) * fy;
            w.line({far, y, 0}, {xn + a * z, y, 0}, colour, layer);
        }
    }
    // 5. The elbow's ordinate when it is raised.
    if (e != 0) {
        w.comment_label(Format("%.2f", {bottom + e / 1000}), true, xn + a * z - 0.6 * u, elbow, false, false);
        w.element_line(element_koment, {xn + a * z, elbow, 0}, {x_outer - 0.2 * u, elbow, 0});
    }
    // 6. The pipe through a thick wall.
    if (t > 500) {
        const double d_n = fi(profile, node, "s1");
        const double back = xn + a * z - z * t / 10000 * fx;
        const double base = d_n * sm / 2000 + bottom + e / 1000;
        if (!single) {
            const double top = (base + n.fi.s1 / 1000 - datum) * fy;
            w.line({xn + a * z, top, 0}, {back, top, 0}, colour, layer);
        }
        const double low_y = (base - datum) * fy;
        w.line({xn + a * z, low_y, 0}, {back, low_y, 0}, colour, layer);
    }
}

}  // namespace

bool draw_sump_drop(sheet_painter& w, uint16_t profile, int node, int colour, const sump_drop_place& place) {
    const mat_studzienka* sump = &w.working_sump;
    if (sump->diameter == 0) return false;  // no sump at the node
    // The drops this node needs, whatever another node of a shared sump
    // needs: one for each pipe that drops into it.
    const std::vector<int16_t> sizes = sump_drop_sizes(*sump, profile, node);
    for (const int16_t size : sizes) draw_one_sump_drop(w, profile, node, colour, place, size);
    return !sizes.empty();
}

void sheet_painter::draw_pipes_and_objects(uint16_t profile) {
    const auto& defs = settings().line_defs;
    if (defs.size() <= element_dno_wyk || !(defs[element_rura].draw || defs[element_dno_wyk].draw)) return;
    if (profile >= model().profiles.size()) return;
    const std::size_t count = model().profiles[profile].nodes.size();
    for (std::size_t n = 0; n < count; ++n) {
        const int node = static_cast<int>(n);
        const int colour = node_pipe_colour(profile, node);
        draw_node_objects(profile, node);
        if (tank_node(model().profiles[profile].nodes[n])) {
            // The tank stands in the run; from its outlet on the run is a pipe.
            if (n + 1 < count)
                if (const std::optional<point3> outlet = tank_outlet(profile, node))
                    segment_painter(*this, profile, node, colour).from_tank(*outlet);
            continue;
        }
        if (n + 1 < count) segment_painter(*this, profile, node, colour).draw();
        const odcinek& p = model().profiles[profile];
        const wezel& w = p.nodes[n];
        if (w.obiekt != "sump") continue;
        const value_pair ends = sheet().pipe_end_at(node);
        draw_sump_drop(*this, profile, node, colour,
                       {.x = p.sheet_x + w.draw_x,
                        .half_width = (ends.s2 - ends.s1) / 2 + working_sump.thickness / 10000.0 * w.draw_factor,
                        .datum = p.datum,
                        .fx = w.draw_factor});
    }
}

void sheet_painter::draw_bending_segments(uint16_t profile) {
    const auto& defs = settings().line_defs;
    if (defs.size() <= element_dno_wyk || !(defs[element_rura].draw || defs[element_dno_wyk].draw)) return;
    if (profile >= model().profiles.size()) return;
    const std::size_t count = model().profiles[profile].nodes.size();
    for (std::size_t n = 0; n + 1 < count; ++n) {
        const int node = static_cast<int>(n);
        if (tank_node(model().profiles[profile].nodes[n])) continue;
        segment_painter painter(*this, profile, node, node_pipe_colour(profile, node));
        if (painter.bend()) painter.draw();
    }
}

// ---------------------------------------------------------------------------
// User-defined lines

void draw_user_line_segments(sheet_painter& writer, uint16_t profile, const linia_def& entry) {
    const profile_sheet_state& sheet = writer.sheet();
    const odcinek& p = model().profiles.at(profile);
    const double fy = drawing().y_factor;
    const double datum = p.datum;
    const double x0 = p.sheet_x;
    for (std::size_t i = 0; i + 1 < p.nodes.size(); ++i) {
        const wezel& a = p.nodes[i];
        const wezel& b = p.nodes[i + 1];
        if (missing(a.temp.s1) || missing(a.temp.s2) || missing(b.temp.s1) || missing(b.temp.s2)) continue;
        double x1 = x0 + a.draw_x;
        double x2 = x1 + a.dlug * a.draw_factor;
        if (entry.like_pipe) {
            x1 = sheet.pipe_end_at(static_cast<int>(i)).s2;
            x2 = sheet.pipe_end_at(static_cast<int>(i) + 1).s1;
        }
        if (jest_obiekt2(a.obiekt, "budynkopodobne")) x1 = x0 + a.draw_x + 0.25 * a.draw_factor;
        if (jest_obiekt2(b.obiekt, "budynkopodobne")) x2 = x0 + b.draw_x - 0.25 * a.draw_factor;
        writer.line({x1, (a.temp.s2 - datum) * fy, 0}, {x2, (b.temp.s1 - datum) * fy, 0}, entry.color, entry.layer);
        if (a.temp.s1 != a.temp.s2 && jest_obiekt2(a.obiekt, "studzienki")) {
            const double x = x0 + a.draw_x;
            writer.line({x, (a.temp.s1 - datum) * fy, 0}, {x, (a.temp.s2 - datum) * fy, 0}, entry.color, entry.layer);
        }
    }
}

void sheet_painter::draw_user_lines(uint16_t profile) {
    if (profile >= model().profiles.size() || model().profiles[profile].nodes.empty()) return;
    const auto& defs = settings().line_defs;
    for (std::size_t e = builtin_element_count; e < defs.size(); ++e) {
        if (!element_drawn(static_cast<int>(e), profile)) continue;
        // A line whose row is gone has nothing to draw from.
        const uint8_t row = TitleNr("", defs[e].name);
        if (row == 255) continue;
        if (copy2temp("user", profile, row)) continue;
        draw_user_line_segments(*this, profile, defs[e]);
    }
}
