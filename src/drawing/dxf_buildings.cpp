// Buildings and the building-side end objects of a house connection:
// footing, slabs, walls and roof, gutters, gas cabinets, water-meter sets
// and building entries.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "drawing/drawing_state.h"
#include "drawing/dxf_sections.h"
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

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

bool has(const std::string& lowered, std::string_view word) { return lowered.find(word) != std::string::npos; }

// A yes/no variable: on when its text is "1"; it must still be a number.
bool flag_of(int8_t n, uint16_t profile, int node) {
    // The parsed number is dropped; the call stands for the rule above that the text must still be
    // a number, and only the trimmed text "1" turns the flag on, so "1.0" or "2" read as off.
    wyciag_var_number(n, profile, node, false, 1);
    return Trim(wyciag_var(n, profile, node, false, 1)) == "1";
}

// The building's variables (side 1), in metres and degrees.
struct building_variables {
    double footing_depth;  // 0: computed
    std::string levels;    // floor-slab ordinates, ";"-separated, "0" none
    double floor_length;   // signed: its sign picks the side
    double floor_thickness;
    double wall_height;  // knee wall above the top level
    bool roof;
    double roof_slope;
    bool depth_from_zero_floor;
    double wall_thickness;
    double footing_width;
    double footing_height;
    double pipe_wall_angle;

    // Reads variables 0 to 11 of side 1 for the node in field order; 1 is kept as trimmed text,
    // and 5 and 7 go through flag_of.
    building_variables(uint16_t profile, int node)
        : footing_depth(wyciag_var_number(0, profile, node, false, 1)),
          levels(Trim(wyciag_var(1, profile, node, false, 1))),
          floor_length(wyciag_var_number(2, profile, node, false, 1)),
          floor_thickness(wyciag_var_number(3, profile, node, false, 1)),
          wall_height(wyciag_var_number(4, profile, node, false, 1)),
          roof(flag_of(5, profile, node)),
          roof_slope(wyciag_var_number(6, profile, node, false, 1)),
          depth_from_zero_floor(flag_of(7, profile, node)),
          wall_thickness(wyciag_var_number(8, profile, node, false, 1)),
          footing_width(wyciag_var_number(9, profile, node, false, 1)),
          footing_height(wyciag_var_number(10, profile, node, false, 1)),
          pipe_wall_angle(wyciag_var_number(11, profile, node, false, 1)) {}
};

struct floor_level {
    double value;
    bool labelled;  // an entry with an "x" is drawn without its label
    bool zero;      // written with a leading "0" and a digit: the zero floor
};

// The floor levels of the text, each rounded as "%f" shows it, sorted by
// value with an unlabelled level before a labelled one of the same value.
// "0" stands for one unlabelled level at the terrain. An empty entry (a
// closing ";") is skipped; an entry that is not a number raises
// EConvertError.
std::vector<floor_level> floor_levels(const std::string& given, double terrain) {
    // A levels text of exactly "0" becomes one "x" entry of the terrain's ordinate as "%f" prints
    // it, so it parses like any other text into a single unlabelled level.
    const std::string text = given == "0" ? "x" + Format("%f", {terrain}) : given;
    std::vector<floor_level> levels;
    std::size_t start = 0;
    // Using <= lets a last entry with no closing ";" be read: for "1;2" the entries are "1" and
    // "2"; for "1;" the second pass finds an empty entry and stops.
    while (start <= text.size()) {
        // When no ";" is left, find gives npos and the min folds it to the text's end.
        const std::size_t end = std::min(text.find(';', start), text.size());
        std::string entry = Trim(text.substr(start, end - start));
        start = end + 1;
        if (entry.empty()) continue;
        // An "x" or "X" anywhere marks the level unlabelled; every such letter is then removed, so
        // " x 3.2 " reads as 3.2 without a label.
        const bool labelled = entry.find_first_of("xX") == std::string::npos;
        std::erase_if(entry, [](char c) { return c == 'x' || c == 'X'; });
        entry = Trim(entry);
        // Tested after the x's are gone: "03.5" or "00" mark the zero floor, while "0.5" and "0"
        // do not.
        const bool zero = entry.size() >= 2 && entry[0] == '0' && std::isdigit(static_cast<unsigned char>(entry[1]));
        // Rounding through the "%f" text makes levels that print alike compare equal in the sort
        // below.
        const double value = StrToFloat(Format("%f", {StrToFloat(fix_decimal_separator(entry))}));
        levels.push_back({value, labelled, zero});
    }
    // With only empty entries, such as ";;", the terrain stands as one unlabelled level, so the
    // caller's front() never reads an empty vector.
    if (levels.empty()) levels.push_back({StrToFloat(Format("%f", {terrain})), false, false});
    // The stable sort keeps equal entries in their given order; "2;x2" sorts as the unlabelled 2
    // and then the labelled 2.
    std::stable_sort(levels.begin(), levels.end(), [](const floor_level& a, const floor_level& b) {
        return a.value != b.value ? a.value < b.value : (!a.labelled && b.labelled);
    });
    return levels;
}

// The drawn profile switched to another one for the length of a call, so
// that the fitting symbols, which draw nodes of the drawn profile, draw
// this profile's node; restored on every path.
class drawn_profile_guard {
public:
    // The destructor puts the saved profile back, also when floor_levels raises EConvertError out
    // of draw_building.
    explicit drawn_profile_guard(uint16_t profile) : saved_(drawing().drawn_profile) {
        drawing().drawn_profile = profile;
    }
    ~drawn_profile_guard() { drawing().drawn_profile = saved_; }
    drawn_profile_guard(const drawn_profile_guard&) = delete;
    drawn_profile_guard& operator=(const drawn_profile_guard&) = delete;

private:
    uint16_t saved_;
};

}  // namespace

// With view 1 it draws the building in section (footing, slabs, walls and roof), with view 0 the
// wall line in plan; the lowered object text then adds the service pipe and meter set, the gutter
// or the cabinet in the same view.
void sheet_painter::draw_building(uint16_t profile, int node, int view, int second_flag) {
    // Held for the whole call, so that draw_valve, draw_water_meter and draw_cabinet, which draw
    // nodes of the drawn profile, draw this profile's node.
    const drawn_profile_guard drawn(profile);
    // at() throws on a profile or node index out of range before anything is drawn.
    const odcinek& p = model().profiles.at(profile);
    const auto at = static_cast<std::size_t>(node);
    const wezel& w = p.nodes.at(at);
    const bool first = node == 0;
    const bool last = at + 1 == p.nodes.size();
    // Lowered once, so the has() tests on lowercase words match whatever the case of the object
    // text.
    const std::string object = LowerCase(w.obiekt);
    const double u = drawing().units_per_metre;
    const double vf = drawing().y_factor;
    const double datum = p.datum;
    const building_variables v(profile, node);
    const double wt = v.wall_thickness;
    const double bt = v.footing_width;
    const double bh = v.footing_height;
    const double ft = v.floor_thickness;
    const double wh = v.wall_height;
    const double fl = v.floor_length;
    const double slope = std::tan(radians(v.roof_slope));

    const double x0 = p.sheet_x + w.draw_x;
    // The first node has no left neighbour, so its own factor serves for both sides.
    const double hf_left = first ? w.draw_factor : p.nodes[at - 1].draw_factor;
    const double hf_right = w.draw_factor;
    // The building right of the node with the pipe from the left (dir -1),
    // or left of it with the pipe from the right (dir +1).
    const bool building_right = fl > 0 || (last && fl == -1.5);
    // Example: fl = -3 on a middle node gives building_right false and dir +1; fl = -1.5 counts as
    // right only on the last node.
    const double dir = building_right ? -1 : 1;
    const double hp = building_right ? hf_left : hf_right;  // factor on the pipe side
    const double hb = building_right ? hf_right : hf_left;  // factor on the building side
    // Taken from the node before when the building is right, so from the pipe's side, scaled by
    // 1/1000 and the vertical factor; d_pipe undoes that factor.
    const double pd = fi(profile, building_right ? node - 1 : node, "s1") / 1000 * vf;
    const double d_pipe = pd / vf;
    const bool design_terrain = topcje->cb_CalculateDepthToProjGroundLevel->Checked();
    // The option picks the design terrain or the used terrain for every height below.
    const value_pair& terrain = design_terrain ? w.terp_used : w.ter_used;
    const double terrain_side = building_right ? terrain.s2 : terrain.s1;
    const double y_terrain = (terrain_side - datum) * vf;
    const double z0 = (building_right ? w.dno.s2 : w.dno.s1) - datum;
    const bool service = has(object, "zestaw wodomierzowy") || has(object, "wejscie do budynku");
    // s is 1 only for the two service objects and moves the footing label a further 0.2·u.
    const double s = service ? 1 : 0;
    const bool single_line = topcje->cb_1PipeLine->Checked();
    // In single-line mode the radio index multiplies half the pipe width: index 1 puts the line at
    // pd/2 above y1; with two lines k is 0.
    const double k = single_line ? Form1->rg_PipeOrdinateMode->ItemIndex() : 0;
    // m switches the casing's centring from the two outlines to the single line.
    const double m = single_line ? 1 : 0;

    // The floor levels and the footing.
    const bool levels_given = v.levels != "0";
    // y_terrain / vf + datum is the terrain ordinate again, so a "0" levels text places its level
    // at the terrain.
    const std::vector<floor_level> levels = floor_levels(v.levels, y_terrain / vf + datum);
    const double l0 = levels.front().value;
    // Slabs are drawn when levels were given, or for any floor length other than -1.5.
    const bool slabs = levels_given || fl != -1.5;
    double f = v.footing_depth;
    // A given depth counts from the terrain; measured from the zero floor, it is reduced by that
    // floor's height above the terrain: f = 2, zero floor 101.0, terrain 100.5 gives 1.5.
    if (f != 0) {
        if (v.depth_from_zero_floor)
            for (const floor_level& l : levels)
                if (l.zero) {
                    f -= l.value - datum - y_terrain / vf;
                    break;
                }
    } else {
        // A computed depth is 0.6 below w.dno.s1 on side 1.
        f = (terrain.s1 - w.dno.s1) + 0.6;
        // If the footing's top would stand above the lowest slab's underside, the bottom goes 2·bh
        // below the lowest level: l0 = 99.0, bh = 0.3 puts it at 98.4 and its top at 98.7.
        if (y_terrain - (f - bh) * vf > (l0 - ft - datum) * vf) f = y_terrain / vf - (l0 - datum) + 2 * bh;
    }
    const double y_footing = y_terrain - f * vf;
    const double y_wall = y_footing + bh * vf;
    // A high start, so that the first slab drawn sets it.
    double lowest = 100000;
    // The levels ascend, so this ends as the highest slab drawn, or l0 if none is drawn.
    double l_last = l0;

    if (view == 1) {
        // Only a profile sheet records the footing's bottom for this node.
        if (painted() == sheet_kind::profile) sheet().building_line_tops[node] = y_footing;
        auto obi = [&](double xa, double ya, double xb, double yb) {
            element_line(element_obi, {xa, ya, 0}, {xb, yb, 0});
        };
        // 1. The footing's bottom.
        obi(x0 - bt / 2 * hf_left, y_footing, x0 + bt / 2 * hf_right, y_footing);
        // 2. Its ordinate, when the depth was given.
        if (v.footing_depth != 0) {
            // The leader runs from 0.05·u to 1.4·u beyond the footing's edge on the pipe side; the
            // label shows the terrain ordinate less the depth.
            element_line(element_koment, {x0 - dir * (bt / 2 * hp + 0.05 * u), y_footing, 0},
                         {x0 - dir * (bt / 2 * hp + 1.4 * u), y_footing, 0});
            comment_label(Format("%f", {y_terrain / vf + datum - f}), true,
                          x0 - dir * (bt / 2 * hp + 0.7 * u) - dir * 0.2 * s * u - 0.5 * u, y_footing, true, false);
        }
        // 3. The slabs, each labelled with its level unless marked "x".
        if (slabs) {
            const double xs = x0 - dir * wt / 2 * hb;
            for (const floor_level& l : levels) {
                // With the levels ascending, the first slab sets lowest and later ones, being no
                // lower, leave it.
                if (l.value < lowest && lowest > w.dno.s1) lowest = l.value;
                const double y = (l.value - datum) * vf;
                // Each slab starts at the wall's axis and runs |fl| along the building side,
                // scaled by that side's factor.
                obi(xs, y, xs - dir * std::fabs(fl) * hb, y);
                // The underside line is drawn only for a positive floor thickness.
                if (ft > 0) {
                    const double yu = (l.value - ft - datum) * vf;
                    obi(xs, yu, xs - dir * std::fabs(fl) * hb, yu);
                }
                // The zero floor's label reads "0=" and its level.
                if (l.labelled)
                    comment_label(Format(l.zero ? "0=%f" : "%f", {l.value}), true,
                                  xs - (0.5 + 0.7 * dir + 0.2 * s * dir) * u, y, true, false);
                l_last = l.value;
            }
        }
        // The walls rise from the top level drawn, but from no less than 1 above the terrain.
        const double y_roof_base = std::max((l_last - datum) * vf, y_terrain + vf);
        // With a roof the walls differ by slope·wt/2 to meet the roof line: 30° and wt 0.4 give
        // about 0.115.
        const double rise = v.roof ? slope * wt / 2 : 0;
        // 4. The footing's sides and tops.
        obi(x0 - bt / 2 * hf_left, y_footing, x0 - bt / 2 * hf_left, y_wall);
        obi(x0 + bt / 2 * hf_right, y_footing, x0 + bt / 2 * hf_right, y_wall);
        obi(x0 - bt / 2 * hf_left, y_wall, x0 - wt / 2 * hf_left, y_wall);
        obi(x0 + bt / 2 * hf_right, y_wall, x0 + wt / 2 * hf_right, y_wall);
        // 5. The walls.
        obi(x0 - wt / 2 * hf_left, y_wall, x0 - wt / 2 * hf_left, y_roof_base + (wh + dir * rise) * vf);
        // The wall on the pipe side ends rise below wh, the other one rise above it.
        obi(x0 + wt / 2 * hf_right, y_wall, x0 + wt / 2 * hf_right, y_roof_base + (wh - dir * rise) * vf);
        // 6. The roof: one slope from the eave over the wall to the far end.
        if (v.roof) {
            // The eave overhangs 0.4 beyond the wall's face on the pipe side and drops by the
            // slope over that width.
            const point3 eave{x0 + dir * (wt / 2 + 0.4) * hp, y_roof_base + (wh - slope * (wt / 2 + 0.4)) * vf, 0};
            const double y_far = y_roof_base + (wh + slope * (std::fabs(fl) + wt / 2)) * vf;
            // With unequal factors the roof bends over the node, because each side is scaled by
            // its own factor.
            if (hf_left == hf_right) {
                obi(eave.x, eave.y, x0 - dir * (std::fabs(fl) + wt / 2) * hp, y_far);
            } else {
                const double y_ridge = y_roof_base + wh * vf;
                obi(eave.x, eave.y, x0, y_ridge);
                obi(x0 - dir * (std::fabs(fl) + wt / 2) * hb, y_far, x0, y_ridge);
            }
        }
    }

    // In plan: the node's point and the run's direction on the scheme.
    const point3 anchor = symbol_anchor(0, node);
    // The anchor's z carries the run's direction in degrees, not a height.
    const point3 pp{anchor.x, anchor.y, 0};
    const double direction = anchor.z;
    const double hf = drawing().x_factor;
    // A point at this distance along +x from the node's point, turned about it by the given
    // degrees.
    auto towards = [&](double distance, double degrees) {
        return rotate_point(pp, {pp.x + distance, pp.y, 0}, degrees);
    };
    if (view == 0)
        element_line(element_obi, towards(0.7 * hf, direction + v.pipe_wall_angle - 180),
                     towards(0.7 * hf, direction + v.pipe_wall_angle));

    // The water-meter set and the building entry: the service pipe through
    // the wall, rising inside, with the meter's fittings and the casing.
    if (service) {
        // The larger of this node's and the next node's values sizes the fittings.
        const double g = std::max(fi(profile, node, "s1"), fi(profile, node + 1, "s1"));
        const double a = symbol_size(view, g / 1000 * vf);
        const double angle = view == 1 ? 0 : direction;
        // Without slabs lowest takes l0; a level of 0 falls back to the terrain ordinate.
        if (!slabs) lowest = l_last;
        if (lowest == 0) lowest = y_terrain / vf + datum;
        const double casing = wyciag_var_number(0, profile, node, false, 2) / 1000;
        const double h = wyciag_var_number(1, profile, node, false, 2);
        const bool meter_set = has(object, "zestaw wodomierzowy");
        if (view == 1) {
            // The meter and the horizontal run stand 0.8 above the lowest level.
            const double ym = (lowest - datum + 0.8) * vf;
            // The riser stands 0.7 in from the wall's face on the building side, moved by h scaled
            // by the pipe side's factor.
            const double xs = x0 - dir * (wt / 2 + 0.7) * hb + h * hp;
            const double xf = xs - dir * 1.5 * a;
            const double xe = xs + dir * 0.4 * hb;
            const double y1 = ym + k * pd / 2;
            if (meter_set) {
                const double yv = ym + pd / 2;
                // Placed a apart towards the pipe side: a valve of kind 1, a valve of kind 0, the
                // meter, then a kind-0 valve on the riser's side.
                draw_valve(1, view, node, xf - 2 * dir * a, yv, angle);
                draw_valve(0, view, node, xf - a, yv, angle);
                draw_water_meter(view, node, xf, yv, angle);
                draw_valve(0, view, node, xf + a, yv, angle);
            }
            auto rura = [&](double xa, double ya, double xb, double yb) {
                element_line(element_rura, {xa, ya, 0}, {xb, yb, 0});
            };
            // For a building entry with h on the building side, the horizontal run starts 0.2
            // inside the wall's face, not at the riser.
            const double xa = has(object, "wejscie do budynku") && dir * h > 0 ? x0 - dir * (wt / 2 + 0.2) * hb : xs;
            const double x_top = xe + dir * d_pipe * hb;  // the riser's far outline
            rura(xa, y1, xe, y1);
            // The second outline of the pipe, pd above, is drawn only in two-line mode.
            if (!single_line) rura(xa, y1 + pd, x_top, y1 + pd);
            if (!single_line) rura(x_top, y1 + pd, x_top, z0 * vf + pd);
            rura(xe, y1, xe, z0 * vf + k * pd / 2);
            const double yh = z0 * vf + k * pd / 2;
            // The run joins the node to the riser only on an end node whose point lies beyond the
            // riser.
            if ((first && x0 > xe) || (last && x0 < xe)) rura(x0, yh, xe, yh);
            if (!single_line && ((first && x0 > x_top) || (last && x0 < x_top))) rura(x0, yh + pd, x_top, yh + pd);
            // The casing, centred on the riser or on the single line.
            if (casing > 0) {
                // Two outlines: casing 0.2 around a pipe of 0.1 leaves 0.05 on each side; a single
                // line stands at the casing's middle.
                const double xi = xe - dir * ((casing - d_pipe) * (1 - m) / 2 + m * casing / 2) * hb;
                const double xo = xi + dir * casing * hb;
                const double y_low = z0 * vf + pd / 2 - casing / 2 * vf;
                const double y_high = z0 * vf + pd / 2 + casing / 2 * vf;
                auto oslon = [&](double xa_, double ya, double xb, double yb) {
                    element_line(element_oslon, {xa_, ya, 0}, {xb, yb, 0});
                };
                // With given levels the casing rises to the lowest slab, else only to the meter's
                // run.
                if (levels_given) {
                    const double top = (lowest - datum) * vf;
                    oslon(xo, y_high, xo, top);
                    oslon(xi, y_low, xi, top);
                } else {
                    oslon(xo, y_high, xo, ym + pd / 2 + casing / 2 * vf);
                    oslon(xi, y_low, xi, ym + pd / 2 - casing / 2 * vf);
                }
                // On an end node the casing's bottom lines reach only to the wall face xw, and
                // only where they pass it.
                if (first || last) {
                    const double xw = first ? x0 + wt / 2 * hf_right : x0 - wt / 2 * hf_left;
                    auto beyond = [&](double x) { return first ? xw > x : xw < x; };
                    const bool inner = beyond(xi);
                    if (inner) oslon(xw, y_low, xi, y_low);
                    if (beyond(xo)) oslon(inner ? xw : xi, y_high, xo, y_high);
                }
            }
        } else {
            // In plan the pipe turns back by 180° when dir is +1; it is drawn only while |h|
            // leaves room for 1.5·a of the meter set.
            const double theta = direction + (dir == 1 ? 180 : 0);
            const double reach = (1.5 - dir * h) * hf;
            if (std::fabs(h) < 1.5 - 1.5 * a / hf) element_line(element_rura, pp, towards(reach - 1.5 * a, theta));
            if (meter_set) {
                const point3 mid = towards(reach, theta);
                auto placed = [&](double dx) { return rotate_point(mid, {mid.x + dx, mid.y, 0}, direction); };
                const point3 v1 = placed(-2 * dir * a);
                const point3 v2 = placed(-a);
                const point3 v3 = placed(a);
                draw_valve(1, view, node, v1.x, v1.y, angle);
                draw_valve(0, view, node, v2.x, v2.y, angle);
                draw_water_meter(view, node, mid.x, mid.y, angle);
                draw_valve(0, view, node, v3.x, v3.y, angle);
            }
        }
    }

    // The gutter: its downpipe from the eave down into the connection.
    if (has(object, "rynna")) {
        const linia_def& pipe = settings().line_defs.at(static_cast<std::size_t>(element_rura));
        const double d = wyciag_var_number(0, profile, node, false, 2) / 1000;
        const double hw = symbol_half_width(profile, node, 1, 1);
        if (view == 1) {
            const double h_profile = p.drawing_block;
            const double y_pipe = y_terrain - w.zag.s2 * vf;
            const double y_roof_base = std::max((l_last - datum) * vf, y_terrain + vf);
            const double xg = x0 + dir * (wt / 2 + 0.05) * hp;
            const double y_gutter = v.roof ? y_roof_base + wh * vf - (0.4 + slope * (wt / 2 + 0.4)) * vf
                                           : y_roof_base + wh * vf;
            auto rura = [&](double xa, double ya, double xb, double yb) {
                element_line(element_rura, {xa, ya, 0}, {xb, yb, 0});
            };
            // Quarter arcs towards the building: dir -1 gives 270° to 360°, dir +1 gives 180° to
            // 270°.
            const double start = 225 - 45 * dir;
            const double end = 315 - 45 * dir;
            rura(xg, y_pipe + (0.1 + d) * hp, xg, y_gutter);
            double y_inner_top = y_roof_base + wh * vf;
            if (v.roof) {
                // The lip shortens as the slope grows: 45° gives 0.4 × (0.745 − 0.03) = 0.286.
                const double q = 0.4 * (0.745 - v.roof_slope / 45 * 0.03);
                rura(xg, y_gutter, xg + dir * q * hp, y_gutter + q * vf);
                const point3 b{xg + dir * d * hp, y_gutter - std::tan(radians(v.roof_slope / 2)) * d * h_profile, 0};
                const point3 c{b.x + dir * 0.28 * hp, b.y + 0.28 * vf, 0};
                rura(b.x, b.y, c.x, c.y);
                arc({c.x - 0.05 * d * hp, c.y + d * hp, 0}, d * h_profile, 180, 360, pipe.color, pipe.layer);
                y_inner_top = b.y;
            }
            arc({x0 + dir * hw * hp, y_pipe + (0.1 + d) * hp, 0}, (0.1 + d) * hp, start, end, pipe.color, pipe.layer);
            rura(xg + dir * d * hp, y_pipe + pd + 0.1 * hp, xg + dir * d * hp, y_inner_top);
            arc({x0 + dir * hw * hp, y_pipe + pd + 0.1 * hp, 0}, 0.1 * hp, start, end, pipe.color, pipe.layer);
        } else {
            // second_flag picks the sign of the turn that places the downpipe's circle.
            const double turn = second_flag != 0 ? direction : -direction;
            const point3 centre = rotate_point(pp, {pp.x + dir * (hw - d) * hf, pp.y, 0}, turn);
            circle(centre, d * vf, pipe.color, pipe.layer);
        }
    }

    // The gas cabinet on the wall.
    if (has(object, "szafkb")) {
        // The cabinet stands 0.125 beyond the wall's face on the pipe side; the diameter goes over
        // signed by dir for its two sides.
        const double diameter = fi(profile, node, "s1");
        draw_cabinet(profile, node, view, x0 + dir * (wt / 2 + 0.125) * hp, (w.dno.s1 - datum) * vf,
                     w.ter_used.s1 - datum, -dir * diameter, dir * diameter);
    }
}
