// Tanks and treatment-plant elements to scale: side view with covers,
// necks, filter pipes and extensions, and plan view.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "drawing/drawing_state.h"
#include "drawing/dxf_sections.h"
#include "drawing/profile_lines.h"
#include "drawing/profile_sheet.h"
#include "drawing/sheet_painter.h"
#include "files/title_block.h"
#include "forms/opcje.h"
#include "model/objects.h"
#include "model/pairs.h"
#include "model/records.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/tanks.h"
#include "model/terrain.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"

namespace {

const linia_def& obi() { return settings().line_defs.at(element_obi); }

// Drawing units per millimetre along a tank in side view: the sheet's
// horizontal factor on the cross-section sheet, the node's own factor on
// the profile sheet.
double along_factor(const wezel& n, bool cross_section_sheet) {
    return cross_section_sheet ? drawing().x_factor / 1000 : n.draw_factor / 1000;
}

// The tank of a node: the profile's record for a tank-like object (blank
// when the node has none), else the built-in element its text names. A
// round tank is as long as it is wide. (A second cover that older files
// mark as a filter as wide as itself got that diameter when it was read.)
struct tank_data {
    mat_osadnik t;
    bool round = false;
};

tank_data tank_of(uint16_t profile, int node) {
    tank_data d;
    const odcinek& p = model().profiles.at(profile);
    const std::string& object = p.nodes.at(static_cast<std::size_t>(node)).obiekt;
    if (jest_obiekt2(object, "osadnikopodobne")) {
        const int index = znajdz_obiekt(profile, node);
        if (index >= 0 && static_cast<std::size_t>(index) < p.tanks.size())
            d.t = p.tanks[static_cast<std::size_t>(index)];
    } else {
        osadnik_dane2(d.t, LowerCase(object));
    }
    if (d.t.width != 0 && d.t.length == 0) {
        d.round = true;
        d.t.length = d.t.width;
    }
    return d;
}

// The tallest neck of the covers given.
uint16_t tallest(const mat_osadnik& t, int covers) {
    uint16_t h = 0;
    for (int c = 0; c < covers; ++c) h = std::max(h, t.covers[static_cast<std::size_t>(c)].height);
    return h;
}

// An arc angle of the plan: the whole degrees of A plus the corner's angle
// reduced modulo 360 (sign kept), with A's fraction added back.
double plan_angle(double a, int corner) {
    const double whole = std::trunc(a);
    return static_cast<double>((static_cast<int64_t>(whole) + corner) % 360) + (a - whole);
}

}  // namespace

std::optional<point3> tank_outlet(uint16_t profile, int node) {
    const odcinek& p = model().profiles.at(profile);
    const wezel& n = p.nodes.at(static_cast<std::size_t>(node));
    const mat_osadnik T = tank_of(profile, node).t;
    if (T.height_outlet_bottom <= 0 || T.length == 0) return std::nullopt;
    const double fy = drawing().y_factor;
    const double y = (n.dno.s2 - p.datum) * fy;
    return point3{p.sheet_x + n.draw_x + T.length * n.draw_factor / 1000,
                  y - (T.height_inlet_bottom - T.height_outlet_bottom) * fy / 1000, 0};
}

void sheet_painter::vertical_pipe(const point3& p, bool top, double diameter, double top_height, double depth,
                                  double hx, double vy) {
    const double y_top = p.y + top_height * vy;
    const double y_low = p.y - depth * vy;
    const double x_left = p.x - diameter * hx;
    element_line(element_obi, {p.x, y_top, 0}, {p.x, y_low, 0});
    element_line(element_obi, {x_left, y_top, 0}, {x_left, y_low, 0});
    element_line(element_obi, {p.x, y_low, 0}, {x_left, y_low, 0});
    if (top) element_line(element_obi, {p.x, y_top, 0}, {x_left, y_top, 0});
}

void sheet_painter::draw_tank_cover(int cover, const mat_osadnik& tank, const point3& at, int node, double hc,
                                    bool double_outline) {
    if (cover < 1 || cover > 3) return;
    const uint16_t profile = drawing().drawn_profile;
    odcinek& p = model().profiles.at(profile);
    wezel& n = p.nodes.at(static_cast<std::size_t>(node));
    const tank_cover& c = tank.covers[static_cast<std::size_t>(cover - 1)];
    const double hx = along_factor(n, painted() == sheet_kind::cross_section);
    const double vy = drawing().y_factor / 1000;
    const double fy = drawing().y_factor;
    const double datum = p.datum;
    const double t = tank.thickness / 10.0;
    const double t_inner = double_outline ? t : 0;
    const double cw = c.length != 0 ? c.length : c.width;
    const double x0 = at.x;
    const double y0 = at.y;
    const double h = c.height;

    // 1. The neck.
    if (c.height != 0) {
        element_line(element_obi, {x0, y0, 0}, {x0, y0 + h * vy, 0});
        if (double_outline) element_line(element_obi, {x0 + t * hx, y0, 0}, {x0 + t * hx, y0 + h * vy, 0});
        element_line(element_obi, {x0 + cw * hx, y0, 0}, {x0 + cw * hx, y0 + h * vy, 0});
        if (double_outline)
            element_line(element_obi, {x0 + cw * hx - t * hx, y0, 0}, {x0 + cw * hx - t * hx, y0 + h * vy, 0});
        element_line(element_obi, {x0, y0 + h * vy, 0}, {x0 + cw * hx, y0 + h * vy, 0});
    }

    // 2. The filter pipe down from the cover's right edge to the outlet.
    if (c.filter_diameter != 0) {
        const double ob = tank.height_outlet_bottom;
        double top = c.filter_top_to_pipe_bottom_distance;
        if (top == 0) top = static_cast<double>(Round((tank.height - ob) - t_inner));
        const std::size_t here = static_cast<std::size_t>(node);
        const wezel& outlet = p.nodes[here + 1 < p.nodes.size() ? here + 1 : here];
        const point3 pipe{x0 + cw * hx, (outlet.dno.s2 - datum) * fy, 0};
        vertical_pipe(pipe, top != 0, c.filter_diameter, top, (ob - t_inner) * 0.5, hx, vy);
    }

    // 3. The gap up to the design terrain over the cover. Without a design
    // terrain at all there is nothing to reach.
    double z1 = rzedna_terenu_proj(profile, n.odl + c.distance_from_left / 1000.0);
    if (z1 == no_ordinate) z1 = rzedna_terenu_proj(profile, n.odl);
    double z2 = rzedna_terenu_proj(profile, n.odl + (c.distance_from_left + cw) / 1000.0);
    if (z2 == no_ordinate) z2 = z1;
    const double zt = std::max(z1, z2);
    const double gap =
        zt == no_ordinate ? 0 : (zt - n.dno.s2 - (tank.height - tank.height_inlet_bottom - hc) / 1000) * fy - h * vy;

    // 4. The extension rings on the neck; only the profile sheet counts them.
    const int rings = shaft_extension(c.length, node, x0, y0 + h * vy, gap, c.width / 1000.0,
                                      c.extension_height / 1000.0, c.max_extension_count, tank.thickness / 10000.0);
    if (painted() == sheet_kind::profile) sheet().materials.node_rings[{drawing().drawn_profile, node}] += rings;

    // 5. The cap line (a count of 255, read as -1, asks for none).
    if (gap > 0 && c.max_extension_count != -1) {
        const double rise = c.extension_height == 0 ? gap : std::min(gap, rings * c.extension_height * vy);
        element_line(element_obi, {x0, y0 + h * vy + rise, 0}, {x0 + cw * hx, y0 + h * vy + rise, 0});
    }
}

void sheet_painter::draw_tank(int view, int node, double x, double y, double a) {
    const uint16_t profile = drawing().drawn_profile;
    if (profile >= model().profiles.size()) return;
    odcinek& p = model().profiles[profile];
    if (node < 0 || static_cast<std::size_t>(node) >= p.nodes.size()) return;
    wezel& n = p.nodes[static_cast<std::size_t>(node)];
    const tank_data data = tank_of(profile, node);
    mat_osadnik T = data.t;
    const linia_def& def = obi();
    const double u = drawing().units_per_metre;
    const double vy = drawing().y_factor / 1000;

    const double L = T.length;
    const double W = T.width;
    const double rb = T.r_bottom;
    const double t = T.thickness / 10.0;

    if (view == 0) {
        // The plan, turned by A about (X, Y).
        const double hx = drawing().x_factor / 1000;
        const point3 centre{x, y, 0};
        const double x0 = x;
        auto turned = [&](double px, double py) { return rotate_point(centre, {px, py, 0}, a); };
        auto plan_line = [&](double x1, double y1, double x2, double y2) {
            element_line(element_obi, turned(x1, y1), turned(x2, y2));
        };
        auto plan_box = [&](double x1, double x2, double y1, double y2) {
            plan_line(x1, y1, x2, y1);
            plan_line(x2, y1, x2, y2);
            plan_line(x2, y2, x1, y2);
            plan_line(x1, y2, x1, y1);
        };
        const double half = W / 2 * vy;
        if (data.round) {
            circle(turned(x0 + W / 2 * hx, y), W / 2 * vy, def.color, def.layer);
        } else {
            for (const uint16_t d : {T.partition1_left, T.partition2_left})
                if (d != 0) plan_line(x0 + d * hx, y - half, x0 + d * hx, y + half);
            plan_line(x0, y - half + rb * hx, x0, y + half - rb * hx);
            plan_line(x0 + rb * hx, y + half, x0 + (L - rb) * hx, y + half);
            plan_line(x0 + rb * hx, y - half, x0 + (L - rb) * hx, y - half);
            plan_line(x0 + L * hx, y - half + rb * hx, x0 + L * hx, y + half - rb * hx);
            const double r = rb * hx;
            arc(turned(x0 + rb * hx, y + half - rb * hx), r, plan_angle(a, 90), plan_angle(a, 180), def.color,
                def.layer);
            arc(turned(x0 + rb * hx, y - half + rb * hx), r, plan_angle(a, 180), plan_angle(a, 270), def.color,
                def.layer);
            arc(turned(x0 + (L - rb) * hx, y + half - rb * hx), r, plan_angle(a, 0), plan_angle(a, 90), def.color,
                def.layer);
            arc(turned(x0 + (L - rb) * hx, y - half + rb * hx), r, plan_angle(a, 270), plan_angle(a, 360), def.color,
                def.layer);
        }
        for (const tank_cover& c : T.covers) {
            if (c.width == 0) continue;
            if (c.length == 0)
                circle(turned(x0 + (c.distance_from_left + c.width / 2.0) * hx, y), c.width / 2.0 * vy, def.color,
                       def.layer);
            else
                plan_box(x0 + c.distance_from_left * hx, x0 + (c.distance_from_left + c.length) * hx,
                         y - c.width / 2.0 * vy, y + c.width / 2.0 * vy);
        }
        const double bw = T.basement_width;
        const double bl = T.basement_length;
        if (T.basement_length == 0 && T.basement_width != T.width)
            circle(turned(x0 + W / 2 * hx, y), bw / 2 * vy, def.color, def.layer);
        else plan_box(x0 + (L - bl) / 2 * hx, x0 + (L + bl) / 2 * hx, y - bw / 2 * vy, y + bw / 2 * vy);
        return;
    }

    // ---- side view ----
    const bool cross = painted() == sheet_kind::cross_section;
    const bool on_profile = painted() == sheet_kind::profile;
    const double hx = along_factor(n, cross);
    // Where the incoming pipe ends at the node on the profile sheet.
    const double incoming_end = on_profile ? sheet().pipe_end_at(node).s1 : 0;
    const double fy = drawing().y_factor;
    const double H = T.height;
    const double ib = T.height_inlet_bottom;
    const double ob = T.height_outlet_bottom;
    const double d = T.inlet_diameter;
    const double rt1 = T.r_top[0];
    const double rt2 = T.r_top[1];
    const double hc = tallest(T, 3);
    const double h12 = tallest(T, 2);
    const bool thick = T.thickness > 500;
    const bool double_outline = cross || thick;
    const bool last = static_cast<std::size_t>(node) + 1 == p.nodes.size();
    const std::string object = LowerCase(n.obiekt);
    const bool step = n.dno.s1 != n.dno.s2 && object != "rewizyjna";
    const bool inlet_in_cover = H - hc < ib;

    double X0;
    double Y;
    if (cross) {
        // Shown across, left of the section's axis, under the title block.
        T.length = T.width;
        X0 = -7 * u - (W / 1000 / 2) * p.drawing_block;
        Y = (static_cast<double>(last_busy("max_b") - last_busy("min_t")) / 25 + 1) * u +
            model().project.sheet_origins[3] * u / 10 + ib * fy / 1000;
    } else {
        X0 = p.sheet_x + x;
        Y = y;
    }
    const double Lx = T.length;  // across on the cross-section sheet
    const double Ybot = Y - ib * vy;
    const double Ytop = Y + (H - ib - hc) * vy;
    const double Yin = Y + d * vy;
    if (on_profile) sheet().materials.node_rings[{profile, node}] = 0;

    auto side = [&](double x1, double y1, double x2, double y2) {
        element_line(element_obi, {x1, y1, 0}, {x2, y2, 0});
    };
    auto corner = [&](double cx, double cy, double r, double from, double to) {
        arc({cx, cy, 0}, r, from, to, def.color, def.layer);
    };

    // 1. Partitions: rising from the bottom, hanging from the top, or whole.
    const std::pair<uint16_t, int16_t> partitions[] = {{T.partition1_left, T.partition1_height},
                                                       {T.partition2_left, T.partition2_height}};
    for (const auto& [left, height] : partitions) {
        if (left == 0) continue;
        const double px = X0 + left * hx;
        if (height > 0) side(px, Ybot + height * vy, px, Ybot);
        else if (height < 0) side(px, Ytop, px, Ytop + height * vy);
        else side(px, Ytop, px, Ybot);
    }

    // 2. The inlet wall, open for the inlet unless the inlet enters a cover.
    if (inlet_in_cover) {
        side(X0, Ytop - rt1 * hx, X0, Ybot + rb * hx);
        if (double_outline) side(X0 + t * hx, Ytop - rt1 * hx - t * vy, X0 + t * hx, Ybot + rb * hx + t * vy);
    } else {
        const double from = cross ? Yin : Y;
        side(X0, from, X0, Ybot + rb * hx);
        if (double_outline) side(X0 + t * hx, from, X0 + t * hx, Ybot + rb * hx + t * vy);
        if (Yin < Ytop - rt1 * hx) {
            side(X0, Yin, X0, Ytop - rt1 * hx);
            if (double_outline) side(X0 + t * hx, Yin, X0 + t * hx, Ytop - rt1 * hx - t * vy);
        }
    }

    // 3. The top corner on the inlet side.
    if (rt1 != 0) {
        corner(X0 + rt1 * hx, Ytop - rt1 * hx, rt1 * hx, 90, 180);
        if (double_outline) corner(X0 + rt1 * hx + t * hx, Ytop - rt1 * hx - t * vy, rt1 * hx, 90, 180);
    }

    // 4. The inlet stub: from the incoming pipe's end at a step, into the
    // first cover or through a thick wall.
    if (!cross && (thick || H - h12 < ib || step)) {
        const double x1 = step ? incoming_end + fi(profile, node, "s1") / 1000 * n.draw_factor : X0;
        const double x2 = inlet_in_cover ? X0 + T.covers[0].distance_from_left * hx : thick ? X0 + t * hx : X0;
        side(x1, Y, x2, Y);
        side(x1, Yin, x2, Yin);
    }

    // 5. The step of the pipe at the node; not across, where the pipe's end
    // on the profile sheet means nothing.
    if (step && !cross) {
        const double D = fi(profile, node, "s1");
        draw_drop(node, false, n.dno.s2, n.dno.s1, D, D, D, incoming_end + D / 2000 * n.draw_factor, 0, 0);
    }

    // 6. The top with its outlet-side corner.
    side(X0 + rt1 * hx, Ytop, X0 + (Lx - rt2) * hx, Ytop);
    if (rt2 != 0) corner(X0 + (Lx - rt2) * hx, Ytop - rt2 * hx, rt2 * hx, 0, 90);
    if (double_outline) {
        side(X0 + (rt1 + t) * hx, Ytop - t * vy, X0 + (Lx - rt2) * hx - t * hx, Ytop - t * vy);
        if (rt2 != 0) corner(X0 + (Lx - rt2) * hx - t * hx, Ytop - rt2 * hx - t * vy, rt2 * hx, 0, 90);
    }

    // 7. Little soil over the body: the ground hatching leaves the tank free.
    const double cover_soil = (n.ter_used.s1 - n.dno.s1) - (H - ib - hc) / 1000;
    if (on_profile && cover_soil <= 0.1) sheet().ground_cuts.push_back({X0, 0, X0 + Lx * hx, 0});

    // 8. The covers; across, only the first one, centred.
    for (std::size_t c = 0; c < T.covers.size(); ++c) {
        tank_cover& cv = T.covers[c];
        if (cv.width == 0) continue;
        if (cross) cv.distance_from_left = static_cast<uint16_t>(std::max<int64_t>(0, Round((W - cv.width) / 2.0)));
        const double left = X0 + cv.distance_from_left * hx;
        draw_tank_cover(static_cast<int>(c) + 1, T, {left, Ytop, 0}, node, hc, double_outline);
        if (on_profile && cover_soil > 0.1) {
            const double widen = double_outline ? t * hx : 0;
            const double cw = cv.length != 0 ? cv.length : cv.width;
            sheet().ground_cuts.push_back({left - widen, 0, left + cw * hx + widen, 0});
        }
        if (cross) break;
    }

    // 9. The outlet stub, rising 2 % toward the second cover or through a
    // thick wall.
    const tank_cover& c2 = T.covers[1];
    const double Yo = Y - (ib - ob) * vy;
    if (!cross && object != "lpg_tank" && (c2.filter_diameter != 0 || thick || (inlet_in_cover && !last))) {
        const double e2 = c2.distance_from_left + c2.width;
        double x2;
        double y2;
        if (c2.filter_diameter != 0 || H - h12 < ib) {
            x2 = X0 + e2 * hx;
            y2 = Yo + 0.02 * (Lx - e2) * vy;
        } else if (thick) {
            x2 = X0 + (Lx - t) * hx;
            y2 = Yo + 0.02 * t * vy;
        } else {
            // Only the third cover lowers the top below the inlet.
            x2 = X0 + e2 * hx;
            y2 = Yo + 10 * vy;
        }
        side(X0 + Lx * hx, Yo, x2, y2);
        side(X0 + Lx * hx, Yo + d * vy, x2, y2 + d * vy);
    }

    // 10. The level of the bottom beside the tank.
    if (topcje && topcje->cb_TankBottomOrdinate->Checked()) {
        comment_label(Format("%f", {n.dno.s2 - ib / 1000}), true, X0 + Lx * hx + 0.1 * u, Ybot, true, false);
        element_line(element_koment, {X0 + Lx * hx, Ybot, 0}, {X0 + Lx * hx + 0.4 * u, Ybot, 0});
    }

    // 11. The outlet wall.
    const double xr = X0 + Lx * hx;
    if (inlet_in_cover) {
        side(xr, Ytop - rt2 * hx, xr, Ybot + rb * hx);
        if (double_outline) side(xr - t * hx, Ytop - rt2 * hx - t * vy, xr - t * hx, Ybot + rb * hx + t * vy);
    } else {
        const double crown = Yo + d * vy;
        if (ob > 0 && crown < Ytop - rt2 * hx) {
            side(xr, Ytop - rt2 * hx, xr, crown);
            if (double_outline) side(xr - t * hx, Ytop - rt2 * hx - t * vy, xr - t * hx, crown);
        }
        const double from = ob > 0 ? (cross ? crown : Yo) : Ytop - rt2 * hx;
        side(xr, from, xr, Ybot + rb * hx);
        if (double_outline) side(xr - t * hx, from, xr - t * hx, Ybot + rb * hx + t * vy);
    }

    // 12. The bottom corner on the outlet side.
    if (rb != 0) {
        corner(X0 + (Lx - rb) * hx, Ybot + rb * hx, rb * hx, 270, 0);
        if (double_outline) corner(X0 + (Lx - rb) * hx - t * hx, Ybot + rb * hx + t * vy, rb * hx, 270, 0);
    }

    // 13. The bottom with its inlet-side corner.
    side(X0 + (Lx - rb) * hx, Ybot, X0 + rb * hx, Ybot);
    if (rb != 0) corner(X0 + rb * hx, Ybot + rb * hx, rb * hx, 180, 270);
    if (double_outline) {
        side(X0 + (Lx - rb - t) * hx, Ybot + t * vy, X0 + (rb + t) * hx, Ybot + t * vy);
        if (rb != 0) corner(X0 + rb * hx + t * hx, Ybot + rb * hx + t * vy, rb * hx, 180, 270);
    }

    // 14. The feet, both base1_height high.
    const double foot = T.base1_height * vy;
    auto draw_foot = [&](double from, double to) {
        side(X0 + from * hx, Ybot, X0 + from * hx, Ybot - foot);
        side(X0 + to * hx, Ybot, X0 + to * hx, Ybot - foot);
        side(X0 + from * hx, Ybot - foot, X0 + to * hx, Ybot - foot);
    };
    if (T.base1_width != 0)
        draw_foot(T.base1_distance_from_left, static_cast<double>(T.base1_distance_from_left) + T.base1_width);
    if (T.base2_width != 0)
        draw_foot(Lx - T.base2_distance_from_right - T.base2_width, Lx - T.base2_distance_from_right);

    // 15. The base slab under the feet.
    if (T.basement_height != 0) {
        const double bw = T.basement_width != 0 ? T.basement_width : W;
        const double bl = T.basement_length != 0 ? T.basement_length : T.basement_width != 0 ? bw : Lx;
        const double x1 = X0 + (Lx - bl) / 2 * hx;
        const double x2 = X0 + (Lx - (Lx - bl) / 2) * hx;
        const double top = Ybot - foot;
        const double low = Ybot - (T.base1_height + T.basement_height) * vy;
        side(x1, top, x1, low);
        side(x2, top, x2, low);
        side(x1, top, x2, top);
        side(x1, low, x2, low);
    }
}
