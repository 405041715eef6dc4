// The trench cross-section and sump sheet: the section at a cross-section
// mark of the current profile, or through a project sump, described as a
// layer list and a pipe list (drawn by finish_cross_section).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "drawing/drawing_state.h"
#include "drawing/sheet_painter.h"
#include "drawing/profile_sheet.h"
#include "files/title_block.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/messages.h"
#include "model/objects.h"
#include "model/pairs.h"
#include "model/records.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/sumps.h"
#include "model/terrain.h"
#include "model/utils.h"
#include "platform/comctrls.h"
#include "platform/cp1250.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"

namespace {

// A layer label of the language file, "%%" turned into "%".
std::string layer_label(const char* key, std::string_view builtin) { return no_arg_format(msg(key, builtin)); }

dim layer(std::string label, double thickness, double bottom, int element, bool labelled = true) {
    dim d;
    d.label = std::move(label);
    d.thickness = thickness;
    d.bottom = bottom;
    d.element = static_cast<uint8_t>(element);
    d.labelled = labelled ? 1 : 0;
    return d;
}

dim terrain_line(std::string label, double bottom, int element) {
    dim d = layer(std::move(label), 0, bottom, element);
    d.ground = 1;
    return d;
}

dim pipe(std::string label, double y, double diameter) {
    dim d;
    d.label = std::move(label);
    d.thickness = y;
    d.offset = diameter;
    d.element = element_rura;
    return d;
}

// An ordinate of a terrain line, absent outside the line.
std::optional<double> known(double ordinate) {
    if (ordinate == no_ordinate) return std::nullopt;
    return ordinate;
}
// The profile and node a sump's first inlet names ("<profile id>|<node
// id>"); false when the list is empty or names nothing that exists.
bool first_inlet(const mat_studzienka& sump, uint16_t& profile, int& node) {
    std::string list = sump.inlet_nodes;
    std::replace(list.begin(), list.end(), '\x1E', '\n');
    list = Trim(list);
    const std::string line = list.substr(0, list.find_first_of("\r\n"));
    const std::size_t bar = line.find('|');
    if (bar == std::string::npos) return false;
    std::string second = line.substr(bar + 1);
    second = second.substr(0, second.find('|'));
    int profile_id = 0;
    int node_id = 0;
    if (!TryStrToInt(line.substr(0, bar), profile_id) || !TryStrToInt(second, node_id)) return false;
    const auto& profiles = model().profiles;
    for (std::size_t p = 0; p < profiles.size(); ++p) {
        if (profiles[p].idp != profile_id) continue;
        const auto& nodes = profiles[p].nodes;
        for (std::size_t n = 0; n < nodes.size(); ++n) {
            if (nodes[n].id != node_id) continue;
            profile = static_cast<uint16_t>(p);
            node = static_cast<int>(n);
            return true;
        }
        return false;
    }
    return false;
}

}  // namespace

std::string sheet_heading(const std::string& pattern, const std::string& name) {
    const std::size_t at = pattern.find("%s");
    const std::string words = at == std::string::npos ? std::string() : Trim(pattern.substr(0, at));
    const bool named = !words.empty() && name.size() >= words.size() &&
                       AnsiSameText(name.substr(0, words.size()), words) &&
                       (name.size() == words.size() || name[words.size()] == ' ');
    return named ? name : Format(pattern, {name});
}

void sheet_painter::draw_cross_section() {
    build_cross_section();
    finish_cross_section();
}

void sheet_painter::build_cross_section() {
    model_state& m = model();
    drawing_state& ds = drawing();
    const settings_state& set = settings();
    section_values& v = section();
    v.layers.clear();
    v.pipes.clear();
    v.casing = {};
    v.built = false;
    v.after_tank = false;
    ds.drawn_profile = m.current_profile;
    out_.progress(70);

    const double u = ds.units_per_metre;
    const double fy = ds.y_factor;
    v.xc = -7 * u;
    v.xt = -4 * u;
    v.y0 = (last_busy("max_b") - last_busy("min_t")) / 25.0 * u + 3 * u + m.project.sheet_origins[3] * u / 10;

    const bool sump_mode = Form1->tb_PreviewSump->Down();
    if (m.current_profile >= m.profiles.size()) return;
    if (m.profiles[m.current_profile].sections.empty() && !sump_mode) return;

    uint16_t p = m.current_profile;
    int n = -1;
    int s = -1;
    // The distance from the section to the wall of the chosen sump (negative
    // inside it); none when no sump is near.
    std::optional<double> to_wall;
    std::optional<double> z;
    std::optional<double> y;
    std::optional<double> b;

    if (sump_mode) {
        const int tag = Form1->tb_PreviewSump->Tag;
        if (tag < 100 || static_cast<std::size_t>(tag - 100) >= m.project.sumps.size()) return;
        s = tag - 100;
        if (!first_inlet(m.project.sumps[static_cast<std::size_t>(s)], p, n)) return;
        m.current_profile = p;
        ds.drawn_profile = p;
        const wezel& w = m.profiles[p].nodes[static_cast<std::size_t>(n)];
        v.title = sheet_heading(msg("msg_SumpSheetTitle", "Studnia %s"), w.wez);
        v.chainage = w.odl;
        z = wyciag2(w.ter_used, "max");
        y = wyciag2(w.terp_used, "max");
        b = wyciag2(w.dno, "min");
        v.chamber = true;
        v.start_node = n;
        v.distance = 0;
    } else {
        const odcinek& o = m.profiles[p];
        const int k = Form1->cb_CrossSections->ItemIndex();
        if (k < 0 || static_cast<std::size_t>(k) >= o.sections.size() || o.nodes.empty()) return;
        const przekroj& mark = o.sections[static_cast<std::size_t>(k)];
        const double c = mark.chainage + mark.distance;
        v.distance = mark.distance;
        v.title = sheet_heading(msg("msg_SectionSheetTitle", "Przekrój %s"_cp),
                                mark.name.empty() ? Format("%d-%d", {k + 1, k + 1}) : mark.name);
        v.chainage = c;
        z = known(rzedna_terenu(p, c));
        y = known(rzedna_terenu_proj(p, c));
        bottom_ordinate pipe_bottom;
        // At the last node itself the pipe ends at the node's incoming invert.
        rzedna_dna(p, pipe_bottom, c, pipe_reach::to_last_node);
        n = std::clamp(static_cast<int>(std::lround(pipe_bottom.segment)), 0, static_cast<int>(o.nodes.size()) - 1);
        b = known(pipe_bottom.ordinate);
        v.start_node = n;

        // The nearer of the sumps at both ends of the segment; on a tie the
        // one at its start. The mark is inside a sump's wall when its
        // chainage lies less than the sump's radius from the node's, on
        // either side of it (a mark before the first node too).
        const auto& sumps = m.project.sumps;
        if (o.nodes[static_cast<std::size_t>(n)].obiekt == "sump") {
            s = znajdz_obiekt(p, n);
            if (s >= 0 && static_cast<std::size_t>(s) < sumps.size())
                to_wall = std::fabs(c - o.nodes[static_cast<std::size_t>(n)].odl) -
                          sumps[static_cast<std::size_t>(s)].diameter / 2.0 / 1000;
        }
        const std::size_t after = static_cast<std::size_t>(n) + 1;
        if (after < o.nodes.size() && o.nodes[after].obiekt == "sump") {
            const int next = znajdz_obiekt(p, n + 1);
            if (next >= 0 && static_cast<std::size_t>(next) < sumps.size()) {
                const double w = o.nodes[after].odl - c - sumps[static_cast<std::size_t>(next)].diameter / 2.0 / 1000;
                if (!to_wall || *to_wall > w) {
                    n = n + 1;
                    s = next;
                    to_wall = w;
                }
            }
        }
        const bool in_sump = to_wall && *to_wall < 0;

        // An inspection or water-meter chamber at either end of the segment
        // holds the mark when its chainage lies within half the chamber's
        // size (its comment's, else the default) of the node's, before the
        // node or after it, whichever node the mark is pinned to. Where
        // both ends hold it, the nearer node's chamber, on a tie the one at
        // the segment's start; so against a sump whose wall holds it. A mark
        // typed at the chamber's very edge stays in it, whatever the sum of
        // its node's chainage and its distance rounds to.
        constexpr double edge = 1e-9;
        std::optional<int> chamber_node;
        double chamber_off = 0;
        for (const int j : {v.start_node, v.start_node + 1}) {
            if (static_cast<std::size_t>(j) >= o.nodes.size()) continue;
            const wezel& at = o.nodes[static_cast<std::size_t>(j)];
            if (at.obiekt != "rewizyjna" && at.obiekt != "wodomierzowa") continue;
            const double off = std::fabs(c - at.odl);
            if (off > wyc_kol(at.kom, at.obiekt, "s1") / 2 + edge || (chamber_node && off >= chamber_off)) continue;
            chamber_node = j;
            chamber_off = off;
        }
        if (chamber_node && in_sump) {
            const double sump_off = std::fabs(c - o.nodes[static_cast<std::size_t>(n)].odl);
            if (chamber_off > sump_off || (chamber_off == sump_off && *chamber_node > n)) chamber_node.reset();
        }
        if (chamber_node) {
            n = *chamber_node;
            s = -1;
        }
        v.chamber = chamber_node || in_sump;
    }

    odcinek& o = m.profiles[p];
    const wezel& w = o.nodes[static_cast<std::size_t>(n)];
    v.node = n;
    if (!v.chamber) s = -1;
    if (s >= 0 && static_cast<std::size_t>(s) >= m.project.sumps.size()) s = -1;
    v.sump = s;
    v.terrain = z.value_or(no_ordinate);
    v.design_terrain = y.value_or(no_ordinate);
    v.bottom = b.value_or(no_ordinate);

    const double lower_invert = wyciag2(w.dno, "min");
    const mat_studzienka* sump = s >= 0 ? &m.project.sumps[static_cast<std::size_t>(s)] : nullptr;
    double a = lower_invert;
    if (w.obiekt == "sump") {
        if (sump) a = sump->bottom / 1000.0;
    } else {
        const double given = wyc_kol(w.kom, w.obiekt, "s2");
        if (given != 2000.0) a = given;
    }
    v.chamber_bottom = a;

    if (jest_obiekt2(w.obiekt, "osadnikopodobne")) {
        draw_tank(1, n, 0, (w.dno.s2 - o.datum) * fy, 0);
        v.after_tank = !sump_mode;
        return;
    }

    // A pipe entry of a pipe in a pipe (two diameters, the carrier the
    // smaller): the carrier at its invert, the outer pipe round it.
    auto pipe_pair = [](std::string label, double y, double first, double second) {
        if (first <= 0 || second <= 0 || first == second) return pipe(std::move(label), y, first);
        dim d = pipe(std::move(label), y, std::min(first, second));
        d.outer = std::max(first, second);
        return d;
    };

    if (v.chamber) {
        draw_sump(p, n, 1);
        const double base = std::min(a, lower_invert);
        const double h = w.obiekt == "sump" && sump ? sump->total_height / 1000.0
                                                    : std::max(wyciag2(w.ter_used, "max") - base, 0.0);
        v.layers.push_back(layer("", h, base, element_rura));
        // Every pipe at the chamber, in and out, each at its own invert with
        // its own diameter and text: the two of the section's node (the
        // segment before it in the table and the one after, where there
        // is one), then those of the sump's other nodes (a side profile
        // ending in it, another passing through or starting at it). A
        // contractor builds every one, also two at the same level.
        auto add_pipes = [&](uint16_t q, int j) {
            const auto& nodes = m.profiles[q].nodes;
            const wezel& at = nodes[static_cast<std::size_t>(j)];
            const bool forward = m.profiles[q].pl2r_wart;
            auto add = [&](bool before, double invert) {
                const int segment = before ? j - 1 : j;
                // The profile flows from the first node of the table to
                // the last, or the other way: the pipe before the node
                // flows in when it flows forward.
                dim d = pipe_pair(before == forward ? "sl" : "sp", (invert - a) * fy + v.y0, fi(q, segment, "s1"),
                                  fi(q, segment, "s2"));
                d.profile = q;
                d.node = j;
                d.before = before ? 1 : 0;
                v.pipes.push_back(d);
            };
            if (j > 0) add(true, at.dno.s1);
            if (static_cast<std::size_t>(j) + 1 < nodes.size()) add(false, at.dno.s2);
        };
        add_pipes(p, n);
        if (w.obiekt == "sump" && sump)
            for (const auto& [q, j] : sump_inlet_nodes(*sump))
                if (!(q == p && j == n) && m.profiles[q].nodes[static_cast<std::size_t>(j)].wez == w.wez)
                    add_pipes(q, j);
    } else {
        // No pipe at the section (before the first node or past the last):
        // nothing to draw.
        if (!b) return;
        const double bottom = *b;
        // The trench is the segment's the mark lies on: its pipe, depth,
        // drain and filter bed are its first node's, also where the sump
        // at its end is the nearer one.
        const int seg = v.start_node;
        const wezel& laid_on = o.nodes[static_cast<std::size_t>(seg)];
        // A pipe in a pipe (two diameters, as the bill names it): the
        // carrier, the smaller, at the invert, and the outer pipe round it,
        // which takes the trench's room, its bottom as far below the invert
        // as their radii differ.
        const bool pair = laid_on.fi.s1 > 0 && laid_on.fi.s2 > 0 && laid_on.fi.s1 != laid_on.fi.s2;
        const double d1 = pair ? std::min(laid_on.fi.s1, laid_on.fi.s2) : laid_on.fi.s1;
        const double outer = pair ? std::max(laid_on.fi.s1, laid_on.fi.s2) : d1;
        const double o_fill = set.sidefill_height;
        const double sand = set.sand_layer_height;
        const double gravel = set.gravel_layer_height;
        // A casing pipe at the section (the widest, where several reach
        // it): the pipe lies centred in it, as on the profile, and the
        // trench's layers lie around the casing.
        if (!sump_mode)
            for (std::size_t i = 0; i < o.casings.size(); ++i) {
                const oslonowa& c = o.casings[i];
                const double from = c.chainage + c.distance;
                const double to = from + c.length;
                if (c.node_id == 0 || !(c.diameter > v.casing.diameter) || v.chainage < std::min(from, to) ||
                    v.chainage > std::max(from, to))
                    continue;
                v.casing.diameter = c.diameter;
                v.casing.description = casing_description(c, static_cast<int>(i), p);
                v.casing.pipe = outer;
                v.casing.material = c.material;
            }
        const bool cased = v.casing.diameter > 0;
        // What the trench is dug for: the casing, or the pipe itself (the
        // outer one of a pair), whichever is the wider, as the quantities
        // count it.
        const double laid = cased ? std::max(v.casing.diameter, outer) : outer;
        const double laid_bottom = casing_bottom(bottom, d1, laid);
        // The bedding serves the depth and its layer; a text that is no
        // number stops the drawing.
        const double bedding = StrToFloat(fix_decimal_separator(topcje->e_podsypka->Text()));
        v.depth = wyciag2(laid_on.zag, "max") + (bottom - laid_bottom) + bedding;
        double pipe_y = v.y0;
        const bool next_exists = static_cast<std::size_t>(seg) + 1 < o.nodes.size();
        const bool next_collecting =
            next_exists &&
            contains_text(LowerCase(o.nodes[static_cast<std::size_t>(seg) + 1].obiekt), treatment_blocks().collecting);
        const std::string diameter_text = pair ? FloatToStr(laid_on.fi.s1) + "/" + FloatToStr(laid_on.fi.s2)
                                               : FloatToStr(d1);

        // Before a collecting sump the sand stands 0.7 m whatever the setting.
        const double sand_here = next_collecting ? 0.7 : sand;
        if (contains_text(LowerCase(laid_on.obiekt), treatment_blocks().distribution) && next_collecting) {
            // The filter bed lies under the drain's sand.
            const double base = d1 / 1000 + bottom - gravel - sand_here;
            v.layers.push_back(layer(layer_label("msg_Foil", "folia"), 0, base - 0.15, element_rura));
            v.layers.push_back(layer(layer_label("msg_Gravel", "żwir gran. 20-40 mm"_cp), 0.15, base - 0.15,
                                     element_rura));
            v.layers.push_back(layer(layer_label("msg_Geotextile", "geowłóknina"_cp), 0, base, element_rura));
            v.pipes.push_back(pipe(diameter_text, pipe_y, d1));
            pipe_y = v.y0 + 0.15 * fy;
        }
        v.drain = czy_jest_drenaz(p, seg);
        if (v.drain) {
            if (sand_here > 0) {
                v.layers.push_back(layer(layer_label("msg_Sand", "piasek"), sand_here,
                                         d1 / 1000 + bottom - gravel - sand_here, element_dno_wyk));
                pipe_y += sand_here * fy;
            }
            v.layers.push_back(layer(layer_label("msg_Gravel", "żwir gran. 20-40 mm"_cp), gravel,
                                     d1 / 1000 + bottom - gravel, element_rura));
            pipe_y += (gravel - d1 / 1000) * fy;
        } else if (bedding != 0) {
            pipe_y += bedding * fy;
            v.layers.push_back(layer(layer_label("msg_Bedding", "podsypka"), bedding, laid_bottom - bedding,
                                     element_dno_wyk));
        }
        if (cased) v.casing.y = pipe_y;
        pipe_y += (bottom - laid_bottom) * fy;
        if (d1 > 0) v.pipes.push_back(pipe_pair(diameter_text, pipe_y, laid_on.fi.s1, laid_on.fi.s2));
        if (!v.drain && (o_fill != 0 || laid > 0))
            v.layers.push_back(layer(layer_label("msg_Sidefill", "obsypka"), laid / 1000 + o_fill, laid_bottom,
                                     element_rura));
        if (v.drain)
            v.layers.push_back(layer(layer_label("msg_Geotextile", "geowłóknina"_cp), 0, d1 / 1000 + bottom,
                                     element_rura));
        // The subsoil from the top of the sidefill, or in a drain from the
        // geotextile over the gravel, up to the terrain: the chain of the
        // layers sums to the trench's depth.
        if (z) {
            const double fill = v.drain ? 0 : o_fill;
            const double top = v.drain ? d1 / 1000 + bottom : laid / 1000 + laid_bottom;
            v.layers.push_back(layer(layer_label("msg_Subsoil", "grunt rodzimy"), *z - top - fill, top, element_ter));
        }
    }

    // The terrain lines: at the section away from the node, else the
    // node's own values on both sides: of the chamber drawn, or in a trench
    // of the node the mark stands on (not of the manhole at the segment's
    // other end, nearer than none at the mark's own node).
    const bool mark_section = !sump_mode && v.distance != 0;
    const bool at_node = sump_mode || v.distance == 0;
    const wezel& here = v.chamber || !at_node ? w : o.nodes[static_cast<std::size_t>(v.start_node)];
    const double e1 = here.ter_used.s1;
    const double e2 = here.ter_used.s2;
    const double t1 = here.terp_used.s1;
    const double t2 = here.terp_used.s2;
    const double e = m.empty_value;
    const std::string existing = msg("msg_GroundExisting", "teren istniejący"_cp);
    const std::string design = msg("msg_GroundProjected", "teren projektowany");
    if (!mark_section) v.layers.push_back(terrain_line(existing, e1, element_ter));
    else if (z) v.layers.push_back(terrain_line(existing, *z, element_ter));
    if (e1 != e2 && at_node) v.layers.push_back(terrain_line(existing, e2, element_ter));
    const bool design_differs = y && (!z || *y != *z);
    if ((t1 != e && t1 != e1) || (t2 != e && t2 != e2) || (design_differs && *y != e)) {
        if (t1 != e1 || design_differs) {
            if (!mark_section) v.layers.push_back(terrain_line(design, t1, element_terp));
            else if (y) v.layers.push_back(terrain_line(design, *y, element_terp));
        }
        if (t1 != t2 && e2 != t2) v.layers.push_back(terrain_line(design, t2, element_terp));
    }
    v.built = true;
}
