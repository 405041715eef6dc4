// The cross-section and sump sheet drawn from the section's lists:
// bottom-up the chain of layer dimensions, the trench walls, the layer
// lines and their labels, the terrain lines with level marks and the
// embankment slopes, then the pipes with their texts, the width dimension
// and the title block.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "drawing/drawing_state.h"
#include "drawing/sheet_painter.h"
#include "files/title_block.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/columns.h"
#include "model/messages.h"
#include "model/names.h"
#include "model/pipe_series.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/sumps.h"
#include "model/terrain.h"
#include "model/utils.h"
#include "platform/comctrls.h"
#include "platform/cp1250.h"
#include "platform/grids.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"

namespace {

// Pixels of the title-block area per metre of the 1:100 layout.
constexpr double pixels_per_metre = 25;

// The unit the node table shows for the existing terrain ("m n.p.m." with
// the built-in columns), written after the level of a terrain line.
std::string level_unit() {
    const model_state& m = model();
    return m.column_units[static_cast<std::size_t>(index_of(m.kind_at(m.position_of(column_kind::ter))))];
}

const mat_studzienka* project_sump(int index) {
    const auto& sumps = model().project.sumps;
    if (index < 0 || static_cast<std::size_t>(index) >= sumps.size()) return nullptr;
    return &sumps[static_cast<std::size_t>(index)];
}

// The section's widths, metres: `w` the trench's at its bottom (or the
// chamber's outer width), `narrow` and `wide` the smaller and the larger
// trench width, `sense` the side the walls widen to with depth.
struct section_widths {
    double w = 0;
    double narrow = 0;
    double wide = 0;
    double sense = 1;
};

section_widths widths_of(const section_values& v, const wezel& n, const wezel& n0, const mat_studzienka* sump) {
    section_widths r;
    if (v.chamber) {
        if (n.obiekt == "sump" && sump) r.w = sump->diameter / 1000.0 + 2 * sump->thickness / 10000.0;
        else r.w = wyc_kol(n.kom, n.obiekt, "s1");
        r.narrow = r.wide = r.w;
    } else {
        r.w = n0.szer.s2;
        r.narrow = std::min(n0.szer.s1, n0.szer.s2);
        r.wide = std::max(n0.szer.s1, n0.szer.s2);
    }
    r.sense = n0.szer.s1 < n0.szer.s2 ? -1 : 1;
    return r;
}

// The bore of a node's pipe of a diameter (millimetres), as the network
// files take it: the bore of the node's own pipe (its project series, else
// the series the program ships for its material); the diameter itself for
// another pipe of the section or a pipe in a pipe, whose carrier shows its
// outside only.
double pipe_bore_shown(const wezel& n, char networktype, double diameter) {
    if (diameter != n.fi.s1 || n.fi.s1 != n.fi.s2) return diameter;
    return pipe_bore_of(n, networktype).bore;
}

}  // namespace

void sheet_painter::finish_cross_section() {
    const drawing_state& ds = drawing();
    const double u = ds.units_per_metre;
    const double fy = ds.y_factor;
    const model_state& m = model();
    const bool mark_mode = Form1->tb_PreviewCrossSection->Down();
    section_values& v = section();

    const odcinek* profile = m.current_profile < m.profiles.size() ? &m.profiles[m.current_profile] : nullptr;
    const auto node_count = profile ? static_cast<int>(profile->nodes.size()) : 0;
    const bool drawn = v.built && v.node >= 0 && v.node < node_count && v.start_node >= 0 && v.start_node < node_count;

    double xt = -4 * u;
    double yb = v.after_tank && mark_mode ? v.y0 : 0;
    if (drawn) {
        const wezel& n = profile->nodes[static_cast<std::size_t>(v.node)];
        const wezel& n0 = profile->nodes[static_cast<std::size_t>(v.start_node)];
        // The trench is its section's: at the last node, which begins none,
        // the one of the section arriving there, as its pipe is.
        const wezel& dug = v.start_node + 1 == node_count && v.start_node > 0
                               ? profile->nodes[static_cast<std::size_t>(v.start_node) - 1]
                               : n0;
        const mat_studzienka* sump = project_sump(v.sump);
        const double f = ds.drawn_profile < m.profiles.size() ? m.profiles[ds.drawn_profile].drawing_block : 0;
        // The trench the quantities count: the table's width (the automatic
        // width of a segment with a casing is the casing's), dug down for the
        // casing where one lies about the pipe.
        const section_widths sw = widths_of(v, n, dug, sump);
        const double w = sw.w;
        const double wmax = sw.wide;
        const double sigma = sw.sense;
        const double xc = v.xc;
        const double wall = sump ? sump->thickness / 10000.0 : 0;
        const settings_state& s = settings();
        const double a = s.embankment_width_addition;
        // The left edge of the widest trench: the labels' leaders start
        // 6 m of the layout further left.
        const double left = xc - 0.5 * wmax * f;
        const double z = v.terrain;
        const double yd = v.design_terrain;
        const bool embankment_possible = mark_mode && v.distance != 0 && s.embankment_slope_on && z != no_ordinate &&
                                         yd != no_ordinate && z < yd;

        // A label left of the section, `lift` text heights above its
        // leader at y; the style is taken for each label, so the level
        // marks after it measure in its font.
        // The labels stand on the layer of their leaders, with the section.
        const std::string& section_layer = s.line_defs.at(element_koment).layer;
        // The y of the foot of every label written, that a later one keeps
        // clear of.
        std::vector<double> label_feet;
        auto write_label = [&](const std::string& shown, double y, double lift) {
            tekst style;
            style.text = shown;
            apply_text_style(style, "t_opi", style);
            style.layer = section_layer;
            const double hl = style.height;
            const point3 at{left - 6 * u + (style.near_offset + 1.2 * hl) * u, y + lift * hl * u, 0};
            text(style, shown, at, at, hl * u, 0, 0);
            label_feet.push_back(at.y);
        };

        // A ring of a diameter (millimetres) about a centre at the
        // section's two factors: a circle where they agree, else an
        // ellipse of chords.
        auto ring = [&](const point3& c, double diameter, int colour, std::string_view layer) {
            const double rx = f * diameter / 2000;
            const double ry = fy * diameter / 2000;
            if (std::fabs(rx - ry) <= 1e-9 * std::max(rx, ry)) {
                circle(c, rx, colour, layer);
                return;
            }
            constexpr int chords = 48;
            for (int k = 0; k < chords; ++k) {
                const double a0 = 2 * M_PI * k / chords;
                const double a1 = 2 * M_PI * (k + 1) / chords;
                line({c.x + rx * std::cos(a0), c.y + ry * std::sin(a0), 0},
                     {c.x + rx * std::cos(a1), c.y + ry * std::sin(a1), 0}, colour, layer);
            }
        };
        // A pipe or casing that does not fit its trench is drawn as it is
        // and reported.
        auto misfit = [&](const std::string& what) {
            error_spec warning;
            warning.kind = 'h';
            warning.title = msg("msg_SectionMisfit", "przekrój niewykonalny"_cp);
            warning.message = Format(msg("msg_SectionMisfitDesc", "Profil: %s, odległość %.2f m: %s"_cp),
                                     {profile->nazwa, v.chainage, what});
            warning.first = m.current_profile;
            warning.second = static_cast<uint16_t>(v.node);
            warning.color = clYellow;
            out_.warning(warning);
        };

        std::vector<dim>& layers = v.layers;
        const double b0 = layers.empty() ? 0 : layers.front().bottom;
        // The heights of the layers' labels: a pipe's text does not take one.
        std::vector<double> label_heights;
        double h = 0;
        double y = v.y0;
        for (std::size_t i = 0; i < layers.size(); ++i) {
            const double t = layers[i].thickness;
            const double b = layers[i].bottom;
            const int k = layers[i].element;
            // The dimension chain stands right of the trench, or of the
            // chamber's outer wall; the title block right of it.
            const double xl = (v.sump == -1 ? xc + 0.5 * wmax * f : xc + 0.5 * (wall + w) * f) + 1.5 * u;
            xt = xl + 0.4 * u;

            // The walls widen from the second width at the base line to
            // the first at the trench's depth.
            double off = 0;
            double off_next = 0;
            if (v.depth != 0) {
                off = (sw.wide - sw.narrow) / 2 * h / v.depth;
                off_next = (sw.wide - sw.narrow) / 2 * (h + t) / v.depth;
            }
            layers[i].offset = off;
            if (i + 1 < layers.size()) layers[i + 1].offset = off_next;
            const double half = 0.5 * w + sigma * off;

            if (t != 0) {
                if (t > 0) draw_dimension({xl, y, 0}, i == 0, t, true, true, 100);
                const double y_top = y + t * fy;
                // A node without a trench width has no walls: two walls on
                // the axis would read as a trench a line wide.
                if (!v.chamber && sw.wide > 0) {
                    const double half_top = 0.5 * w + sigma * off_next;
                    element_line(k, {xc - half * f, y, 0}, {xc - half_top * f, y_top, 0});
                    element_line(k, {xc + half * f, y, 0}, {xc + half_top * f, y_top, 0});
                }
            }

            const bool embankment = layers[i].labelled && layers[i].ground && embankment_possible && b == yd;
            if (layers[i].labelled) {
                // A line without thickness stands at its own ordinate.
                if (t == 0) y = (b - b0) * fy + v.y0;
                double x1 = xc + half * f;
                double x2 = xc - half * f;
                if (layers[i].ground) {
                    if (embankment) {
                        const double outer = 0.5 * wmax + sigma * off;
                        x1 = xc + outer * f + a * f;
                        x2 = xc - outer * f - a * f;
                    } else {
                        x1 += 0.5 * u;
                        x2 -= 0.5 * u;
                    }
                    comment_label(Format("%f %s", {b, level_unit()}), true, xc, y, true, false);
                }
                if (x1 != x2) element_line(k, {x1, y, 0}, {x2, y, 0});
                if (embankment) {
                    const double run = std::fabs(z - yd) * s.embankment_slope * f;
                    const double y_foot = y - 0.02 * fy + (z - yd) * fy;
                    const double xa = left - a * f;
                    element_line(element_terp, {xa, y, 0}, {xa - run, y_foot, 0});
                    if (!v.drain) {
                        const double xb = xc + 0.5 * std::max(dug.szer.s1, w) * f + a * f;
                        element_line(element_terp, {xb, y, 0}, {xb + run, y_foot, 0});
                    }
                }
            }

            if (!layers[i].label.empty() && t >= 0) {
                const double py = y + 0.5 * t * fy;
                const double end = t > 0 ? left + 0.7 * u : left - 0.7 * u;
                element_line(element_koment, {left - 6 * u, py, 0}, {end, py, 0});
                write_label(layers[i].label, py, 0.5);
                label_heights.push_back(py);
            }

            y += t * fy;
            h += t;
        }

        // Each pipe's circle, with its text on a leader from the left.
        const std::string pattern = topcje->e_PipeDescription->Text();
        const double xr = xc - 0.1 * u;
        // Several pipes in the section (a filter bed): each shows the
        // ordinate it is drawn at.
        const auto free_pipes = std::count_if(v.pipes.begin(), v.pipes.end(),
                                              [](const dim& d) { return d.label.empty() || d.label[0] != 's'; });
        // The texts read the pipe at the section from the node its segment
        // starts at: the section's own distance is from the node it is
        // pinned to, which lies after the section when that distance is
        // negative (a mark before its node, as a reversal leaves it).
        const double from_start = mark_mode && profile && v.start_node >= 0 &&
                                          static_cast<std::size_t>(v.start_node) < profile->nodes.size()
                                      ? v.chainage - profile->nodes[static_cast<std::size_t>(v.start_node)].odl
                                      : 0;
        for (std::size_t j = 0; j < v.pipes.size(); ++j) {
            const dim& pipe = v.pipes[j];
            const double yj = pipe.thickness;
            const double dj = pipe.offset;
            if (!pattern.empty()) {
                element_line(element_koment, {left - 6 * u, yj, 0}, {xr, yj, 0});
                const bool node_ordinate = !pipe.label.empty() && pipe.label[0] == 's';
                const bool incoming = pipe.label.size() > 1 && pipe.label[1] == 'l';
                // A chamber's pipe names its node, and whether it is the
                // segment before the node in the table; one without them is
                // the section's own node's, an inlet before it.
                const bool named = pipe.node >= 0;
                const auto q = static_cast<uint16_t>(named ? pipe.profile : m.current_profile);
                const int at = named ? pipe.node : v.start_node;
                const bool before = named ? pipe.before != 0 : incoming;
                std::string shown;
                std::optional<double> own;
                if (!node_ordinate && free_pipes > 1) own = b0 + (yj - v.y0) / fy;
                if (node_ordinate)  // its own node's text, of the segment it is
                    uzupelnij_opis(pattern, at, q, 0, true, before, shown, own);
                else uzupelnij_opis(pattern, v.start_node, m.current_profile, from_start, false, false, shown, own);
                // A part the node lacks (no material) leaves no blank at the start.
                shown = Trim(shown);
                // A chamber's pipe says which way it flows and the node at
                // its other end: the one before in the table for the
                // segment before the node, the one after for the other.
                if (node_ordinate) {
                    const int other = before ? at - 1 : at + 1;
                    if (q < m.profiles.size() && other >= 0 &&
                        static_cast<std::size_t>(other) < m.profiles[q].nodes.size()) {
                        std::string name;
                        tworz_nazwe_wezla_short_new(q, other, name);
                        shown =
                            incoming
                                ? format_language_text(msg("msg_SumpPipeIn", "dopływ z %s: %s"_cp), {name, shown})
                                : format_language_text(msg("msg_SumpPipeOut", "odpływ do %s: %s"_cp), {name, shown});
                    }
                }
                // A pipe at the height of the one before, or of a layer's
                // label, takes its text higher up, clear of the other; one
                // whose text a layer's leader just above would cross (the
                // sidefill's over a thin pair) takes it under its leader.
                tekst label_style;
                apply_text_style(label_style, "t_opi", label_style);
                const double text_height = label_style.height * u;
                double lift = 0.5;
                if ((j > 0 && yj == v.pipes[j - 1].thickness) ||
                    std::find(label_heights.begin(), label_heights.end(), yj) != label_heights.end())
                    lift = 2.5;
                else if (std::any_of(label_heights.begin(), label_heights.end(),
                                     [&](double py) { return py > yj && py - yj < 2 * text_height; }))
                    lift = -1.5;
                // Several pipes at one level (a manhole's inlets and
                // outlets): each text a line further up, clear of those
                // written before it.
                for (int step = 0; step < 16 && std::any_of(label_feet.begin(), label_feet.end(),
                                                            [&](double other) {
                                                                return std::fabs(other - (yj + lift * text_height)) <
                                                                       1.3 * text_height;
                                                            });
                     ++step)
                    lift += 2;
                write_label(shown, yj, lift);
            }
            // The pipe at its outside diameter, with its bore where a pipe
            // series gives the wall.
            const linia_def& pipe_line = s.line_defs.at(element_rura);
            const point3 centre{xc, yj + dj / 2000 * fy, 0};
            const bool chamber_pipe = !pipe.label.empty() && pipe.label[0] == 's';
            ring(centre, dj, pipe_line.color, pipe_line.layer);
            const double bore = pipe_bore_shown(n0, profile->networktype, dj);
            if (bore > 0 && bore < dj) ring(centre, bore, pipe_line.color, pipe_line.layer);
            // The outer pipe of a pipe in a pipe, round the carrier.
            if (pipe.outer > dj) ring(centre, pipe.outer, pipe_line.color, pipe_line.layer);
            const double widest = std::max(dj, pipe.outer);
            if (!chamber_pipe && !v.chamber && sw.narrow > 0 && widest / 1000 > sw.narrow + 1e-9)
                misfit(Format(msg("msg_PipeWiderThanTrench", "rura %.0f mm jest szersza niż wykop %.2f m"_cp),
                              {widest, sw.narrow}));
        }

        // The casing pipe around the pipe, centred on it, named on a leader
        // of its own to its side half-way up its upper half (where no
        // layer's leader stands: the sidefill's is at the casing's axis);
        // a label close above a layer's takes its text higher, clear of it.
        if (v.casing.diameter > 0) {
            const double dc = v.casing.diameter;
            const linia_def& casing = s.line_defs.at(element_oslon);
            const double rx = dc / 2000 * f;
            const double ry = dc / 2000 * fy;
            const double axis = v.casing.y + ry;
            ring({xc, axis, 0}, dc, casing.color, casing.layer);
            const double at = axis + 0.5 * ry;
            element_line(element_koment, {left - 6 * u, at, 0}, {xc - std::sqrt(0.75) * rx, at, 0});
            tekst style;
            apply_text_style(tekst{}, "t_opi", style);
            const double hl = style.height * u;
            // Its text above its leader, or further up or down where another
            // label stands within a line and a third of it.
            double lift = 0.5;
            for (const double tried : {0.5, 2.5, -1.5, 4.5, -3.5}) {
                lift = tried;
                const double foot = at + tried * hl;
                if (std::none_of(label_feet.begin(), label_feet.end(),
                                 [&](double other) { return std::fabs(other - foot) < 1.3 * hl; }))
                    break;
            }
            // It says what the circle is, a casing pipe of its diameter and
            // material, then its own description.
            std::string shown = Format(msg("msg_CasingSectionLabel", "rura osłonowa %s mm"_cp), {FloatToStr(dc)});
            if (!v.casing.material.empty()) shown += " " + v.casing.material;
            if (!v.casing.description.empty()) shown += ": " + v.casing.description;
            write_label(shown, at, lift);
            // A casing wider than the trench (a width typed narrower than
            // the casing needs) does not fit it either.
            if (!v.chamber && sw.narrow > 0 && dc / 1000 > sw.narrow + 1e-9)
                misfit(Format(msg("msg_PipeWiderThanTrench", "rura %.0f mm jest szersza niż wykop %.2f m"_cp),
                              {dc, sw.narrow}));
            if (dc < v.casing.pipe)
                misfit(Format(msg("msg_CasingNarrowerThanPipe",
                                  "rura osłonowa %.0f mm jest węższa niż rura %.0f mm"_cp),
                              {dc, v.casing.pipe}));
        }

        // The heading above the section: what it shows, where, and at what scale.
        {
            tekst style;
            apply_text_style(tekst{}, "t_opi", style);
            style.layer = section_layer;
            const double hl = style.height * u;
            const std::string sx = topcje->sag_DrawingProperties->Cells(2, 1);
            const std::string sy = topcje->sag_DrawingProperties->Cells(2, 2);
            const std::string lines[] = {
                v.title,
                Format(msg("msg_SectionSheetPlace", "profil %s, odległość %.2f m"_cp), {profile->nazwa, v.chainage}),
                sx == sy ? Format(msg("msg_SectionSheetScale", "skala 1:%s"), {sx})
                         : Format(msg("msg_SectionSheetScales", "skala poz. 1:%s, pion. 1:%s"), {sx, sy}),
            };
            double line_y = y + 1.5 * u + 3 * 1.6 * hl;
            for (const std::string& shown : lines) {
                line_y -= 1.6 * hl;
                const point3 at{xc, line_y, 0};
                text(style, shown, label_offset(at, "x", 0, shown, style.width_factor), at, hl, 0, 1);
            }
        }

        // The width at the base line, below the section (a wall lower
        // under a chamber).
        yb = v.y0 - 0.8 * u - (v.sump == -1 ? 0 : wall * fy);
        draw_dimension({xc - 0.5 * w * f, yb, 0}, true, w, true, false, 100);
    }

    // The title block's top left corner; a sump sheet with no manhole
    // chosen says how to choose one, just above the block.
    const double width = (last_busy("max_r") - last_busy("min_l")) / pixels_per_metre * u;
    const point3 corner{xt - width - m.project.sheet_origins[2] * u / 10,
                        yb - 0.5 * u - m.project.sheet_origins[3] * u / 10, 0};
    const int chosen = Form1->tb_PreviewSump->Tag - 100;
    if (!drawn && Form1->tb_PreviewSump->Down() &&
        (chosen < 0 || static_cast<std::size_t>(chosen) >= m.project.sumps.size())) {
        tekst style;
        apply_text_style(tekst{}, "t_opi", style);
        style.layer = settings().line_defs.at(element_koment).layer;
        const std::string hint = msg(
            "msg_SumpSheetEmpty",
            "Nie wybrano studni: wybierz ją na liście Narzędzia > Studzienki (dwuklik) albo poleceniem Węzeł > Przekrój studni."_cp);
        const point3 at{corner.x, corner.y + 0.5 * u, 0};
        text(style, hint, at, at, style.height * u, 0, 0);
    }
    if (node_count > 0 && !Form1->tb_bezmetryki->Down()) write_title_block(corner);
}
