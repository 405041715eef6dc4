// The fitting symbols of node objects (valves, gate valves, water meters,
// hydrants, standpipes, drains, air valves, water tanks, transitions,
// cabinets, ditches), the pipe step at a node and the rows of fittings.
//
// Mode 1 draws on the profile sheet (x along the chainage, y up the
// ordinates), mode 0 on the scheme, where a symbol turns with the pipe at
// its node. Sizes follow the symbol size setting and, on the profile sheet
// drawn with two pipe lines, the pipe's diameter.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "drawing/drawing_state.h"
#include "drawing/sheet_painter.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/pairs.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/utils.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"

namespace {

// The index goes through at(), so an index outside line_defs throws std::out_of_range; a negative
// int becomes a huge size_t and throws the same way.
const linia_def& element_of(int index) { return settings().line_defs.at(static_cast<std::size_t>(index)); }

// With no options form (topcje null) this is false, so pipes are then drawn with two lines.
bool single_pipe_line() { return topcje && topcje->cb_1PipeLine->Checked(); }

// The item index of the pipe-ordinate mode: 0 bottom, 1 axis, 2 top.
int ordinate_mode() { return Form1 ? std::max(Form1->rg_PipeOrdinateMode->ItemIndex(), 0) : 0; }

// Lower-cases the letters A to Z only.
std::string ascii_lower(std::string text) {
    // Only the bytes of A to Z change; any other byte, an accented letter included, passes
    // unchanged, so the markers sought in w.obiekt ("nadz.", "podz.") must be written in
    // lower-case ASCII.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// at() throws std::out_of_range for a profile index the model does not hold.
const odcinek& profile_of(uint16_t profile) { return model().profiles.at(profile); }

// A negative node wraps to a huge index, so at() throws rather than reading outside nodes.
const wezel& node_of(const odcinek& p, int node) { return p.nodes.at(static_cast<std::size_t>(node)); }

// fx(n): the node's horizontal factor, the nearest node's beyond the ends.
double node_factor(const odcinek& p, int node) {
    // With no nodes the factor is 0, which collapses every width scaled by it.
    if (p.nodes.empty()) return 0;
    const int last = static_cast<int>(p.nodes.size()) - 1;
    // Clamping gives the end nodes' factors beyond the ends: with 5 nodes, node -1 reads node 0
    // and node 7 reads node 4.
    return p.nodes[static_cast<std::size_t>(std::clamp(node, 0, last))].draw_factor;
}

// fx(n - 1), fx(n) for the first node.
double factor_before(const odcinek& p, int node) { return node_factor(p, node > 0 ? node - 1 : node); }

// D(n) and Dm(n) in millimetres.
double diameter(uint16_t profile, int node) { return fi(profile, node, "s1"); }
// The larger of this node's and the previous node's size, so a symbol at a change of diameter fits
// the wider pipe: 110 and 160 give 160.
double larger_diameter(uint16_t profile, int node) {
    return std::max(fi(profile, node, "s1"), fi(profile, node - 1, "s1"));
}

double highest(const value_pair& v) { return std::max(v.s1, v.s2); }
double lowest(const value_pair& v) { return wyciag2(v, "min"); }

// The items of a fittings list: split at ";", a final empty item dropped.
std::vector<std::string> list_items(const std::string& list) {
    std::vector<std::string> items;
    std::size_t start = 0;
    // `<=` lets a list ending in ";" reach find() once more with start == size; find then fails
    // and nothing is added, so "z;wod;" gives "z", "wod", while "z;;r" keeps its middle empty item
    // and ";" gives one empty item.
    while (start <= list.size()) {
        const std::size_t end = list.find(';', start);
        if (end == std::string::npos) {
            if (start < list.size()) items.push_back(list.substr(start));
            break;
        }
        items.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

}  // namespace

// ---------------------------------------------------------------------------
// The symbol point

point3 sheet_painter::symbol_anchor(int mode, int node) const {
    // The returned z carries no height: on the scheme it holds the pipe direction each caller
    // turns its symbol by, on the profile sheet it is 0.
    const uint16_t profile = drawing().drawn_profile;
    const odcinek& p = profile_of(profile);
    const wezel& w = node_of(p, node);
    // Reads the scheme position through w.drawn, which must be set for the node when the scheme is
    // drawn.
    if (mode == 0) return {w.drawn->scheme_x, w.drawn->scheme_y, w.drawn->scheme_direction};
    const double dm = larger_diameter(profile, node);
    // k lifts the point above the pipe bottom, in metres: with two lines to the axis (dm/2000),
    // with one line by the ordinate mode, so dm 200 gives 0 at bottom, 0.1 at axis, 0.2 at top.
    const double k = single_pipe_line() ? dm / 2000 * ordinate_mode() : dm / 2000;
    // The height counts from the profile's datum and is scaled by y_factor; x is the node's place
    // on the sheet.
    return {p.sheet_x + w.draw_x, (lowest(w.dno) - p.datum + k) * drawing().y_factor, 0};
}

// ---------------------------------------------------------------------------
// Valves, gate valves and water meters

void sheet_painter::draw_valve(int diameter_line, int mode, int node, double x, double y, double a) {
    const linia_def& e = element_of(element_obi_symb);
    // On the profile sheet the valve always stands upright, whatever angle the caller passed.
    if (mode == 1) a = 0;
    const double s = symbol_size(mode, diameter(drawing().drawn_profile, node) / 1000 * drawing().y_factor);
    const point3 c{x, y, 0};
    circle(c, s / 2, e.color, e.layer);
    // The rim point half a size right of the centre, turned a + 90, is the circle's top as seen
    // from the pipe's direction.
    const point3 rim{c.x + 0.5 * s, c.y, 0};
    const point3 rim_up = rotate_point(c, rim, a + 90);
    if (diameter_line == 1) element_line(element_obi_symb, rim_up, rotate_point(c, rim, a - 90));
    // The stem runs on from the rim to 0.75 of the size off the centre; its crossbar, 0.8 of the
    // size long, is turned by a alone, so it lies along the pipe.
    const point3 t = rotate_point(c, {c.x + 0.75 * s, c.y, 0}, a + 90);
    element_line(element_obi_symb, rim_up, t);
    element_line(element_obi_symb, rotate_point(t, {t.x - 0.4 * s, t.y, 0}, a),
                 rotate_point(t, {t.x + 0.4 * s, t.y, 0}, a));
}

void sheet_painter::draw_gate_valve(int mode, int node, double x, double y, double a) {
    const uint16_t profile = drawing().drawn_profile;
    const odcinek& p = profile_of(profile);
    const double fy = drawing().y_factor;
    const double dm = larger_diameter(profile, node) / 1000;
    const double s = symbol_size(mode, dm * fy);
    // On the profile the bow-tie is at least 1.2 times the pipe's drawn diameter, so it spans the
    // pipe: dm 0.3 and fy 10 give at least 3.6.
    const double h = mode == 1 ? std::max(s, 1.2 * dm * fy) : s;
    const point3 c{x, y, 0};
    if (mode == 1) {
        // The street box at the design terrain and the spindle up to it.
        const linia_def& e = element_of(element_obi_symb);
        // The design terrain, as the larger of the node's two terp_used values, above the datum in
        // drawing units.
        const double t = (highest(node_of(p, node).terp_used) - p.datum) * fy;
        rectangle({.origin = {x - s / 2, t, 0}, .colour = e.color, .width = s, .height = 0.6 * s, .layer = e.layer});
        element_line(element_obi_symb, c, {x, t - 0.3 * s, 0});
        element_line(element_obi_symb, {x - 0.3 * s, t - 0.3 * s, 0}, {x + 0.3 * s, t - 0.3 * s, 0});
    }
    auto turned = [&](double px, double py) { return rotate_point(c, {px, py, 0}, a); };
    // Past a pskalax of 1000 (read as unsigned) the symbol is only a tick 0.1 m high through the
    // centre; the street box is still drawn above.
    if (static_cast<uint32_t>(p.pskalax) > 1000) {
        element_line(element_obi_symb, turned(x, y - 0.05 * fy), turned(x, y + 0.05 * fy));
        return;
    }
    const double l = x - s / 2;
    const double r = x + s / 2;
    // Two vertical edges a size apart and two diagonals crossing at the centre: two triangles
    // meeting point to point.
    element_line(element_obi_symb, turned(l, y), turned(l, y + h / 2));
    element_line(element_obi_symb, turned(l, y), turned(l, y - h / 2));
    element_line(element_obi_symb, turned(r, y + h / 2), turned(r, y - h / 2));
    element_line(element_obi_symb, turned(l, y + h / 2), turned(r, y - h / 2));
    element_line(element_obi_symb, turned(l, y - h / 2), turned(r, y + h / 2));
}

void sheet_painter::draw_water_meter(int mode, int node, double x, double y, double /*a*/) {
    const uint16_t profile = drawing().drawn_profile;
    const linia_def& e = element_of(element_obi_symb);
    const double s = symbol_size(mode, diameter(profile, node) / 1000 * drawing().y_factor);
    const point3 c{x, y, 0};
    // On the scheme the arrow turns with the pipe's direction; on the profile it is not turned.
    const double g = mode == 1 ? 0 : symbol_anchor(mode, node).z;
    // The sign of r mirrors the arrow by pl2r_wart: r = 1 puts q to the right of the centre, r =
    // -1 to the left.
    const double r = profile_of(profile).pl2r_wart ? 1 : -1;
    circle(c, s / 2, e.color, e.layer);
    // A diagonal twice the circle's diameter, its head up in the flow
    // direction.
    const point3 q{c.x + r * s, c.y, 0};
    // The two ends are 180 degrees apart on a circle of radius s, a line through the centre: with
    // r = 1 and g = 0 at 60 and -120 degrees, with r = -1 at 120 and 300 degrees.
    const point3 p1 = rotate_point(c, q, r * 60 + g);
    const point3 p2 = rotate_point(c, q, g - r * 120);
    arrow(false, element_obi_symb, p1.x, p1.y, p2.x, p2.y);
}

// ---------------------------------------------------------------------------
// Hydrants, standpipes, drains and air valves

void sheet_painter::draw_hydrant(int mode, int node) {
    const uint16_t profile = drawing().drawn_profile;
    const odcinek& p = profile_of(profile);
    const wezel& w = node_of(p, node);
    const linia_def& e = element_of(element_obi_symb);
    const double fy = drawing().y_factor;
    const point3 an = symbol_anchor(mode, node);
    const point3 at{an.x, an.y, 0};
    const double g = an.z;
    const double s = symbol_size(mode, larger_diameter(profile, node) / 1000 * fy);
    // Variable 1 equal to "1" sets b, which lifts the circle one size off the pipe; any other
    // value keeps it on the pipe.
    const double b = wyciag_var(1, profile, node, false, 1) == "1" ? 1 : 0;
    const std::string o = ascii_lower(w.obiekt);
    // An object whose lowered name holds "nadz." has its street box 0.8 m higher than the terrain.
    const double t = (highest(w.terp_used) - p.datum + (contains_text(o, "nadz.") ? 0.8 : 0)) * fy;
    if (mode == 1) {
        rectangle({.origin = {at.x - s / 2, t, 0}, .colour = e.color, .width = s, .height = 0.6 * s, .layer = e.layer});
        // The spindle starts at the top of the circle, one size higher on a branch, and ends 0.3
        // of the size under the box height.
        element_line(element_obi_symb, {at.x, at.y + s / 2 + b * s, 0}, {at.x, t - 0.3 * s, 0});
        element_line(element_obi_symb, {at.x - 0.3 * s, t - 0.3 * s, 0}, {at.x + 0.3 * s, t - 0.3 * s, 0});
    }
    auto turned = [&](double px, double py) { return rotate_point(at, {px, py, 0}, g); };
    // On a branch the circle stands one size off the pipe on a stub.
    if (b == 1) element_line(element_obi_symb, turned(at.x, at.y), turned(at.x, at.y + s / 2));
    circle(turned(at.x, at.y + b * s), s / 2, e.color, e.layer);
    // With "podz." a diagonal about 1.42 sizes long (1.12 by 0.88) crosses the circle and
    // overhangs its rim.
    if (contains_text(o, "podz."))
        element_line(element_obi_symb, turned(at.x - 0.56 * s, at.y + b * s - 0.44 * s),
                     turned(at.x + 0.56 * s, at.y + b * s + 0.44 * s));
}

void sheet_painter::draw_standpipe(int mode, int node) {
    const uint16_t profile = drawing().drawn_profile;
    const odcinek& p = profile_of(profile);
    const linia_def& e = element_of(element_obi_symb);
    const double fy = drawing().y_factor;
    const point3 an = symbol_anchor(mode, node);
    const point3 at{an.x, an.y, 0};
    const double s = symbol_size(mode, larger_diameter(profile, node) / 1000 * fy);
    // On the profile the head stands 0.8 m above the design terrain; on the scheme one size off
    // the anchor, then turned by the direction.
    const double t = mode == 1 ? (highest(node_of(p, node).terp_used) - p.datum + 0.8) * fy : at.y + s;
    auto pt = [&](double px, double py) {
        const point3 q{px, py, 0};
        return mode == 0 ? rotate_point(at, q, an.z) : q;
    };
    // The stem stops at the circle's lower rim; the three ticks after the circle reach 0.2 of the
    // size beyond its rim, left, right and up.
    element_line(element_obi_symb, pt(at.x, at.y), pt(at.x, t - 0.5 * s));
    circle(pt(at.x, t), s / 2, e.color, e.layer);
    element_line(element_obi_symb, pt(at.x - 0.7 * s, t), pt(at.x - 0.5 * s, t));
    element_line(element_obi_symb, pt(at.x + 0.7 * s, t), pt(at.x + 0.5 * s, t));
    element_line(element_obi_symb, pt(at.x, t + 0.5 * s), pt(at.x, t + 0.7 * s));
}

void sheet_painter::draw_drain(int mode, int node) {
    const uint16_t profile = drawing().drawn_profile;
    const odcinek& p = profile_of(profile);
    // Drain parts measured in units_per_metre keep a fixed metre size whatever the pipe's
    // diameter.
    const double u = drawing().units_per_metre;
    const double fy = drawing().y_factor;
    const point3 an = symbol_anchor(mode, node);
    point3 at{an.x, an.y, 0};
    const double g = an.z;
    const double s = symbol_size(mode, larger_diameter(profile, node) / 1000 * fy);
    // Under the pipe's bottom outline when it is drawn with two lines.
    if (mode == 1 && !single_pipe_line()) at.y = (lowest(node_of(p, node).dno) - p.datum) * fy;
    auto turned = [&](double px, double py) { return rotate_point(at, {px, py, 0}, g); };
    // A V from ±half a size, 0.02 m under the point, down to a notch 0.1 m under it; the arrow
    // then runs from the notch 0.2 m further down.
    const point3 notch = turned(at.x, at.y - 0.1 * u);
    element_line(element_obi_symb, turned(at.x - 0.5 * s, at.y - 0.02 * u), notch);
    element_line(element_obi_symb, turned(at.x + 0.5 * s, at.y - 0.02 * u), notch);
    point3 from{at.x, at.y - 0.1 * u, 0};
    point3 to{at.x, at.y - 0.3 * u, 0};
    // Only the scheme turns the arrow; on the profile the anchor's angle is 0 anyway.
    if (mode == 0) {
        from = turned(from.x, from.y);
        to = turned(to.x, to.y);
    }
    arrow(true, element_obi_symb, from.x, from.y, to.x, to.y);
}

void sheet_painter::draw_air_valve(int mode, int node) {
    const point3 an = symbol_anchor(mode, node);
    // An arrow 0.3 m long, up from the anchor on the profile, along the turned direction on the
    // scheme.
    point3 end{an.x, an.y + 0.3 * drawing().units_per_metre, 0};
    if (mode == 0) end = rotate_point({an.x, an.y, 0}, end, an.z);
    arrow(true, element_obi_symb, an.x, an.y, end.x, end.y);
}

// ---------------------------------------------------------------------------
// Water tanks, transitions and cabinets

void sheet_painter::draw_water_tank(uint16_t profile, int node, int mode) {
    const odcinek& p = profile_of(profile);
    const wezel& w = node_of(p, node);
    const linia_def& symbols = element_of(element_obi_symb);
    // The tank's widths use the profile's drawing_block instead of a node's factor.
    const double fx = p.drawing_block;
    if (mode == 0) {
        // On the scheme only a circle a block wide marks the tank.
        circle({w.drawn->scheme_x, w.drawn->scheme_y, 0}, 0.5 * fx, symbols.color, symbols.layer);
        return;
    }
    const double fy = drawing().y_factor;
    // The riser bends into the outgoing pipe, at the last node into the
    // incoming one.
    const double e = node == static_cast<int>(p.nodes.size()) - 1 ? -1 : 1;
    const double d = w.fi.s1 / 1000;
    // At the node as the sheet draws it, as every symbol of the sheet: its
    // chainage counts from the profile's start, at each segment's scale.
    const double x = p.sheet_x + w.draw_x;
    const double yt = (w.ter_used.s1 - p.datum) * fy;
    // yp is the pipe's bottom: the terrain minus the node's zag.s2 depth.
    const double yp = yt - w.zag.s2 * fy;
    rectangle({.origin = {x - 0.5 * fx, yt + 1.5 * fy, 0},
               .colour = symbols.color,
               .width = 1.0 * fx,
               .height = 1.5 * fy,
               .layer = symbols.layer});
    const double level = yt + 1.05 * fy;
    line({x - 0.5 * fx, level, 0}, {x + 0.5 * fx, level, 0}, element_of(element_koment).color, symbols.layer);
    level_mark({x - 0.1 * fx, level, 0}, true);

    const linia_def& pipe = element_of(element_rura);
    // e = 1 gives an arc from 180 to 270 degrees (left point to bottom), e = -1 from 270 to 360
    // (bottom to right point), always curving away from the riser side.
    const double start = 225 - 45 * e;
    const double end = 315 - 45 * e;
    // Each riser is tangent to its arc: with e = 1, d = 0.2 and fx = 1 the centre is at x + 0.3,
    // the outer riser at x - 0.1, and the radius is 0.3.
    const double centre_x = x + e * (d / 2 + 0.1) * fx;
    // The outer arc's lowest point, its centre minus its radius, falls on the pipe bottom yp.
    const double outer_y = yp + (0.1 + d) * fx;
    element_line(element_rura, {x - e * (d / 2) * fx, outer_y, 0}, {x - e * (d / 2) * fx, yt, 0});
    arc({centre_x, outer_y, 0}, (0.1 + d) * fx, start, end, pipe.color, pipe.layer);
    // This centre is yp + d·fy + 0.1·fx, so the inner arc's lowest point is the pipe's top edge, d
    // above yp on the sheet.
    const double inner_y = yt - (w.zag.s2 - d) * fy + 0.1 * fx;
    element_line(element_rura, {x + e * (d / 2) * fx, inner_y, 0}, {x + e * (d / 2) * fx, yt, 0});
    arc({centre_x, inner_y, 0}, 0.1 * fx, start, end, pipe.color, pipe.layer);
}

namespace {

// The four corners of a rectangle ±hw by ±hh about a point, turned by
// `degrees` about it: top-left, top-right, bottom-right, bottom-left.
std::vector<point3> turned_box(const point3& c, double hw, double hh, double degrees) {
    const point3 corners[4] = {
        {c.x - hw, c.y + hh, 0}, {c.x + hw, c.y + hh, 0}, {c.x + hw, c.y - hh, 0}, {c.x - hw, c.y - hh, 0}};
    std::vector<point3> out;
    // Each corner is passed to rotate_point with the box's centre as the pivot, in the listed
    // order, so joining i to i + 1 traces the outline.
    for (const point3& q : corners) out.push_back(sheet_painter::rotate_point(c, q, degrees));
    return out;
}

}  // namespace

void sheet_painter::draw_transition(uint16_t profile, int node, int mode) {
    const odcinek& p = profile_of(profile);
    const wezel& w = node_of(p, node);
    const double fy = drawing().y_factor;
    const double dm = larger_diameter(profile, node) / 1000;
    // The symbol size turned back into metres so that later values can be scaled by either factor.
    const double sm = symbol_size(mode, diameter(profile, node) / 1000 * fy) / fy;
    const double wd = 0.25 * sm;
    const double v = 0.5 * sm;
    const double c = 1.5 * dm;
    if (mode == 1) {
        // A narrow band across the pipe, 1.5 diameters high about its axis.
        const linia_def& e = element_of(element_obi);
        // The band's width follows this node's factor, its height the vertical one.
        const double fx = node_factor(p, node);
        rectangle({.origin = {p.sheet_x + w.draw_x - (wd / 2) * fx,
                              (lowest(w.dno) - p.datum + 0.5 * dm) * fy + 0.5 * c * fy, 0},
                   .colour = e.color,
                   .width = wd * fx,
                   .height = c * fy,
                   .layer = e.layer});
        return;
    }
    // On the scheme both sides use x_factor, so the box's shape does not change with the vertical
    // scale.
    const double fs = drawing().x_factor;
    const point3 an = symbol_anchor(0, node);
    const std::vector<point3> k = turned_box({an.x, an.y, 0}, (wd / 2) * fs, (v / 2) * fs, an.z);
    // Joining corner i to corner (i + 1) mod 4 closes the outline back to the first corner.
    for (std::size_t i = 0; i < 4; ++i) element_line(element_rura, k[i], k[(i + 1) % 4]);
}

void sheet_painter::draw_cabinet(uint16_t profile, int node, int mode, double x, double /*y*/, double h,
                                 double incoming, double outgoing) {
    const odcinek& p = profile_of(profile);
    const wezel& w = node_of(p, node);
    if (mode == 0) {
        const double fs = drawing().x_factor;
        const point3 an = symbol_anchor(0, node);
        // On the scheme the cabinet is a fixed 0.25 by 0.6 box turned with the pipe.
        const std::vector<point3> k = turned_box({an.x, an.y, 0}, 0.125 * fs, 0.3 * fs, an.z);
        for (std::size_t i = 0; i < 4; ++i) element_line(element_rura, k[i], k[(i + 1) % 4]);
        return;
    }
    const double fy = drawing().y_factor;
    const double fp = factor_before(p, node);
    const double fh = node_factor(p, node);
    // A negative incoming size means no incoming pipe; the box then takes this node's factor
    // instead of the previous node's.
    const double fb = incoming < 0 ? fh : fp;
    // A service pipe of no size takes the other's.
    if (incoming == 0) incoming = outgoing;
    // With both sizes zero both stay zero, and each riser is then drawn with no pipe width.
    if (outgoing == 0) outgoing = incoming;
    const double a = incoming / 1000;
    const double b = outgoing / 1000;
    const double l2 = single_pipe_line() ? 0 : 1;

    const linia_def& box = element_of(element_obi);
    // The cabinet box starts 1.0 m above h and is 0.5 m high, over the risers, which stop at h +
    // 0.5.
    rectangle({.origin = {x - 0.125 * fb, (h + 1.0) * fy, 0},
               .colour = box.color,
               .width = 0.25 * fb,
               .height = 0.5 * fy,
               .layer = box.layer});

    const linia_def& pipe = element_of(element_rura);
    const double ytop = (h + 0.5) * fy;
    auto riser = [&](double side, double d, double f, double bottom, double arc_start, double arc_end) {
        // The bend's radius is scaled by the smaller of the two factors, so an arc stays round on
        // a sheet stretched in one direction.
        const double m = std::min(fy, f);
        // The outer arc's centre is 3 diameters above the pipe bottom, so its lowest point is on
        // the bottom.
        const double low = bottom + 3 * d * m;
        const double inner = bottom + d * fy + 2 * d * m;
        // Each riser's lines are tangent to its arcs: with m = f the outer arc's near point is at
        // 0.05·f, the inner one's at (0.05 + d)·f.
        element_line(element_rura, {x + side * 0.05 * f, low, 0}, {x + side * 0.05 * f, ytop, 0});
        element_line(element_rura, {x + side * 0.04 * f, low, 0}, {x + side * 0.04 * f, ytop, 0});
        if (l2 == 1)
            element_line(element_rura, {x + side * (0.05 * f + d * f), inner, 0},
                         {x + side * (0.05 * f + d * f), ytop, 0});
        element_line(element_rura, {x + side * (0.06 * f + l2 * d * f), inner, 0},
                     {x + side * (0.06 * f + l2 * d * f), ytop, 0});
        const double cx = x + side * (0.05 + 3 * d) * f;
        arc({cx, low, 0}, 3 * d * m, arc_start, arc_end, pipe.color, pipe.layer);
        if (l2 == 1) arc({cx, inner, 0}, 2 * d * m, arc_start, arc_end, pipe.color, pipe.layer);
    };
    // The incoming riser is on the left, bends from 270 to 0 degrees (bottom to right point) and
    // uses the previous node's factor and dno.s1.
    if (a >= 0) riser(-1, a, fp, (w.dno.s1 - p.datum) * fy, 270, 0);
    // The outgoing riser is on the right, bends from 180 to 270 degrees and uses this node's
    // factor and dno.s2.
    if (b >= 0) riser(1, b, fh, (w.dno.s2 - p.datum) * fy, 180, 270);
}

// ---------------------------------------------------------------------------
// Ditches

void sheet_painter::draw_ditch(int node) {
    const uint16_t profile = drawing().drawn_profile;
    const odcinek& p = profile_of(profile);
    const wezel& w = node_of(p, node);
    const double u = drawing().units_per_metre;
    const double fy = drawing().y_factor;
    const double datum = p.datum;
    const int last = static_cast<int>(p.nodes.size()) - 1;
    // e is 1 at the last node, -1 at the first and 0 between; it shifts the level mark on the
    // water surface.
    const double e = node == last ? 1 : (node == 0 ? -1 : 0);
    const double fl = factor_before(p, node);
    const double fr = node_factor(p, node);
    // Variables 0 to 4: the bottom's ordinate, the widths at the top and at the bottom, the
    // bottom's offset (scaled by the left factor) and the water's depth.
    const double bottom = wyciag_var_number(0, profile, node);
    const double wt = wyciag_var_number(1, profile, node);
    const double wb = wyciag_var_number(2, profile, node);
    const double off = wyciag_var_number(3, profile, node) * fl;
    const double water = wyciag_var_number(4, profile, node);

    const double x = p.sheet_x + w.draw_x;
    const double yt = (w.ter_used.s1 - datum) * fy;
    const double yb = (bottom - datum) * fy;
    // The water depth as a share of the ditch depth.
    const double k = yt != yb ? water / ((yt - yb) / fy) : 0;
    // c is how far each bank slopes inwards, half the top width less the bottom width.
    const double c = (wt - wb) / 2;

    comment_label(Format("%f", {bottom}), true, x + off + (wb / 2) * fr, yb, true, false);
    // A depth of 111 means no water level is drawn.
    if (water != 111) {
        const double y = (water + bottom - datum) * fy;
        if (yt - yb >= water * fy) {
            // The water stays in the ditch: its surface across the section.
            level_mark({x + (1 - k) * off + wb * (0.2 * e) * fr, y, 0}, true);
            if (water != 0)
                comment_label(Format("%f", {water + bottom}), true, x + off + (wb / 2) * fr + 0.1, y, true, false);
            // The surface ends move along the banks by k: at k = 0 they are the offset bottom
            // corners, at k = 1 the top corners.
            if (water > 0)
                element_line(element_koment, {x - (wb / 2) * fl + (1 - k) * off - fl * k * c, y, 0},
                             {x + (wb / 2) * fr + (1 - k) * off + fr * k * c, y, 0});
            else element_line(element_koment, {x - (wb / 2) * fl + off, y, 0}, {x + (wb / 2) * fr + off, y, 0});
        } else {
            // Water above the banks is marked by a short 0.4 m line at the node only.
            level_mark({x - 0.1 * u, y, 0}, true);
            if (water != 0) comment_label(Format("%f", {water + bottom}), true, x + 0.1, y, true, false);
            element_line(element_koment, {x - 0.2 * u, y, 0}, {x + 0.2 * u, y, 0});
        }
    }
    // Each bottom corner is the top corner moved in by c and shifted by the offset.
    const point3 left_bottom{x - (wt / 2) * fl + fl * c + off, yb, 0};
    const point3 right_bottom{x + (wt / 2) * fr - fr * c + off, yb, 0};
    element_line(element_ter, {x - (wt / 2) * fl, yt, 0}, left_bottom);
    element_line(element_ter, left_bottom, right_bottom);
    // The right bank starts at the terrain's s2 value, the left at s1, so the banks follow a step
    // in the terrain.
    element_line(element_ter, {x + (wt / 2) * fr, (w.ter_used.s2 - datum) * fy, 0}, right_bottom);
}

// ---------------------------------------------------------------------------
// The pipe step at a node and the rows of fittings

uint16_t sheet_painter::draw_drop(int node, bool /*flag*/, double a, double b, double c, double /*unused*/, double d,
                                  double x, int f, int g) {
    const double delta = b - a;
    // With no step nothing is drawn; every path returns 0.
    if (delta == 0) return 0;
    const uint16_t profile = drawing().drawn_profile;
    const odcinek& p = profile_of(profile);
    const double u = drawing().units_per_metre;
    const double fy = drawing().y_factor;
    const double datum = p.datum;
    const double fx = node_factor(p, node);
    const int m = ordinate_mode();
    // c is the size at a and d the size at b; lower_d is the size of the lower end.
    const double lower_d = b >= a ? c : d;
    const double upper_d = b >= a ? d : c;

    // The ordinate marks, each with its leader; both offsets by c.
    auto mark = [&](int side, double ordinate, double size) {
        // With side 1 and u = 1 the leader runs 0.2 m from 0.01 m right of the pipe's edge; with
        // side -1 it is 0.8 m long and ends 0.01 m left of it.
        const double x1 = x - 0.4 * u + side * 0.41 * u + side * (c / 2000) * fx;
        const double x2 = x1 + 0.5 * u - side * 0.3 * u;
        // The ordinate mode lifts the mark and its label by 0, half or all of the pipe's diameter.
        const double y = (ordinate - datum + m * size / 2000) * fy;
        element_line(element_koment, {x1, y, 0}, {x2, y, 0});
        comment_label(Format("%f", {ordinate + m * size / 2000}), true, x1, y, true, false);
    };
    // A zero side skips that end's mark; g labels b with size d and f labels a with size c.
    if (g != 0) mark(g, b, d);
    if (f != 0) mark(f, a, c);

    const double low = std::min(a, b) - datum;
    const double rise = std::fabs(delta);
    if (single_pipe_line()) {
        element_line(element_rura, {x, (low + m * lower_d / 2000) * fy, 0},
                     {x, (rise + low + m * upper_d / 2000) * fy, 0});
        return 0;
    }
    const double sigma = delta > 0 ? 1 : -1;
    const double half = c / 2000 * fx;
    element_line(element_rura, {x - sigma * half, low * fy, 0}, {x - sigma * half, low * fy + rise * fy, 0});
    element_line(element_rura, {x + sigma * half, (low + lower_d / 1000) * fy, 0},
                 {x + sigma * half, (rise + low + upper_d / 1000) * fy, 0});
    element_line(element_rura, {x + half, low * fy, 0}, {x - half, low * fy, 0});
    const double top = (rise + upper_d / 1000) * fy + low * fy;
    // The top cap is at the upper pipe's top edge; both caps are the width of diameter c.
    element_line(element_rura, {x + half, top, 0}, {x - half, top, 0});
    // The pipe axis is drawn only when that element is on for the profile and c reaches
    // draw_axis_from.
    if (element_drawn(element_os_rury, profile) && c >= settings().draw_axis_from)
        element_line(element_os_rury, {x, (low + lower_d / 2000) * fy, 0}, {x, (rise + low + upper_d / 2000) * fy, 0});
    return 0;
}

void sheet_painter::draw_fitting_group(uint16_t profile, int node, double x, double y, int mode) {
    // Node 0 has no previous node, so only its own size is taken.
    const double d = node > 0 ? larger_diameter(profile, node) : diameter(profile, node);
    const double s = symbol_size(mode, d / 1000 * drawing().y_factor);
    const double r = mode == 1 ? 0 : symbol_anchor(0, node).z;
    const std::string list = wyciag_var(0, profile, node, true, 1);
    const std::size_t k = list_items(list).size();
    // The row is centred on x: 3 items of size 2 start at x - 3, with centres at x - 2, x and x +
    // 2.
    const double x0 = x - static_cast<double>(k) * s / 2;
    // An empty list, or the symbols element turned off for the profile, draws nothing.
    if (k > 0 && element_drawn(element_obi_symb, profile)) draw_fittings_row(node, list, x0, y, s, r, mode);
}

void sheet_painter::draw_fittings_row(int node, std::string_view list, double x0, double y, double s, double angle,
                                      int mode) {
    const uint16_t profile = drawing().drawn_profile;
    // On the scheme the whole row turns about the node's anchor, not about each symbol's own
    // centre.
    const point3 an = symbol_anchor(0, node);
    const point3 pivot{an.x, an.y, 0};
    auto turned = [&](double px) {
        const point3 q{px, y, 0};
        return angle == 0 ? q : rotate_point(pivot, q, angle);
    };
    const std::vector<std::string> items = list_items(std::string(list));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string& code = items[i];
        // Item i's centre is half a size into its slot.
        const double cx = x0 + (static_cast<double>(i) + 0.5) * s;
        const point3 at = turned(cx);
        // A gate valve in a row is always drawn in scheme form, with no street box or spindle,
        // even on the profile.
        if (code == "zas") {
            draw_gate_valve(0, node, at.x, at.y, angle);
        } else if (code == "z" || code == "zz") {
            draw_valve(code == "zz" ? 1 : 0, mode, node, at.x, at.y, angle);
        } else if (code == "wod") {
            draw_water_meter(mode, node, at.x, at.y, angle);
        } else if (code == "r" && mode == 1) {
            // A piece of pipe on the single line or on both outlines.
            const double fy = drawing().y_factor;
            const double dn = diameter(profile, node);
            const double sl = single_pipe_line() ? ordinate_mode() : 0;
            // With two lines yr is the pipe's bottom outline and a second line follows one
            // diameter above; with one line the mode lifts yr back by 0, half or all of the
            // diameter.
            const double yr = at.y - (dn / 2000) * fy + dn * sl / 2000 * fy;
            element_line(element_obi_symb, {at.x + s / 2, yr, 0}, {at.x - s / 2, yr, 0});
            if (!single_pipe_line())
                element_line(element_obi_symb, {at.x + s / 2, yr + (dn / 1000) * fy, 0},
                             {at.x - s / 2, yr + (dn / 1000) * fy, 0});
        } else if (code == "r") {
            // Codes other than "zas", "z", "zz", "wod" and "r" draw nothing; on the scheme "r" is
            // a size-long piece along the pipe.
            element_line(element_obi_symb, turned(cx - s / 2), turned(cx + s / 2));
        }
    }
}
