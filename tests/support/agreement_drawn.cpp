// The agreement check of what the sheets draw and the editors show beside
// the numbers they print: the profile sheet's lines read from the drawing's
// geometry (the trench's bottom, the sidefill's top, the drains' layers),
// and the cross-section editor's values, each against the table's levels
// as the quantities dig them and against the section sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "drawing/containers.h"
#include "drawing/drawing_state.h"
#include "drawing/entities.h"
#include "drawing/profile_sheet.h"
#include "editors/annotation_frame.h"
#include "forms/opcje.h"
#include "forms/przekroje.h"
#include "forms/rys1.h"
#include "model/annotations.h"
#include "model/drainage.h"
#include "model/objects.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/tanks.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/sysutils.h"
#include "support/agreement_parts.h"

namespace agreement {

double casing_at(const odcinek& o, double at) {
    double widest = 0;
    for (const oslonowa& c : o.casings) {
        const double from = c.chainage + c.distance;
        if (c.node_id != 0 && at >= std::min(from, from + c.length) && at <= std::max(from, from + c.length))
            widest = std::max(widest, c.diameter);
    }
    return widest;
}

dug_bottom trench_bottom_at(uint16_t p, std::size_t i, double at, double invert) {
    const odcinek& o = model().profiles[p];
    const wezel& w = o.nodes[i];
    const settings_state& s = settings();
    const double inner = std::min(w.fi.s1, w.fi.s2), outer = std::max(w.fi.s1, w.fi.s2);
    dug_bottom out;
    if (tank_run(w) || jest_obiekt2(w.obiekt, "osadnikopodobne")) return out;
    out.known = true;
    if (sand_filter_run(p, static_cast<int>(i))) {
        // The filter: W x F x (the mean depth + 1.00 m).
        out.level = invert - 1.0;
        out.rule = "the sand filter's invert less 1.00 m";
    } else if (drainage_field_run(p, static_cast<int>(i))) {
        // A drain's trench: as deep as the mean depth and the layers under
        // the drain, sand + gravel - its diameter (Ld = ly - d).
        out.level = invert - (s.sand_layer_height + s.gravel_layer_height - inner / 1000);
        out.rule = "the drain's invert less the sand and the gravel under it, less the drain";
    } else {
        const double casing = casing_at(o, at);
        const double laid = std::max(outer, casing);
        out.level = invert - s.bedding_height - (laid - inner) / 2000;
        out.rule = casing > outer  ? "invert less the bedding and the casing's excess"
                   : outer > inner ? "invert less the bedding and the outer pipe's excess"
                                   : "invert less the bedding";
    }
    return out;
}

namespace {

// The levels (m) of an element's lines under the sheet's x, lowest first.
std::vector<double> levels_under(const DXF_Object& sheet, int element, double x, double datum) {
    std::vector<double> out;
    const double fy = drawing().y_factor;
    for (const DXF_Entity* e : on_layer(sheet, layer_of(element)))
        if (const auto* l = dynamic_cast<const Line_*>(e)) {
            const point3 a = l->position(), b = l->end_point();
            if (std::min(a.x, b.x) > x || std::max(a.x, b.x) < x || a.x == b.x) continue;
            out.push_back((a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)) / fy + datum);
        }
    std::sort(out.begin(), out.end());
    return out;
}

// Whether an element's lines stand on a layer no element but it and
// `other` draws on.
bool own_layer_but(int element, int other) {
    const std::string& layer = layer_of(element);
    if (layer.empty() || layer == "0") return false;
    const auto& defs = settings().line_defs;
    for (std::size_t e = 0; e < defs.size(); ++e)
        if (static_cast<int>(e) != element && static_cast<int>(e) != other && defs[e].layer == layer) return false;
    return true;
}

// The levels of a list below (or above) a level.
std::vector<double> below(const std::vector<double>& levels, double level) {
    std::vector<double> out;
    for (const double v : levels)
        if (v < level - 1e-9) out.push_back(v);
    return out;
}
std::vector<double> above(const std::vector<double>& levels, double level) {
    std::vector<double> out;
    for (const double v : levels)
        if (v > level + 1e-9) out.push_back(v);
    return out;
}

std::string levels_text(const std::vector<double>& levels) {
    std::string out;
    for (const double v : levels) out += (out.empty() ? "" : " ") + fixed(3, v);
    return out.empty() ? std::string("(no line)") : out;
}

}  // namespace

// The profile sheet's lines under each stretch of a segment (between its
// nodes and the ends of the casings on it), read at the stretch's middle
// from the drawing: the trench's bottom where the sheet draws it (a bedding
// set, its own layer), at the bottom the quantities dig; the sidefill's top
// over the outer pipe's or the casing's crown; under a drain of a drainage
// field its layers, the gravel from the drain's crown down and the sand
// under it, where the page marks them; under a sand filter no drains'
// layers. The sheet draws a segment's lines from the node symbols' edges
// at the nodes' levels: near a symbol they stand off the levels by the
// drawn pipe's slope times the symbol's half width, which bounds the
// comparison.
void compare_profile_lines(uint16_t p, const DXF_Object& sheet) {
    const odcinek& o = model().profiles[p];
    const settings_state& s = settings();
    const std::string where = "profile sheet";
    // The trench's bottom and the sidefill's top share a layer in the
    // shipped settings: the lines under the pipe's invert are the trench's,
    // those over it the sidefill's.
    const bool readable = own_layer_but(element_dno_wyk, element_obsyp);
    const bool trench_line = (s.bedding_height != 0 || !element_drawn(element_rura, p)) &&
                             element_drawn(element_dno_wyk, p) && readable;
    const bool sidefill_line = s.sidefill_height != 0 && element_drawn(element_obsyp, p) && readable;
    const bool layers = Form1->cb_MarkDrainageLayersOnDrawing->Checked() && element_drawn(element_dno_wyk, p) &&
                        readable;
    if (!element_drawn(element_rura, p)) return;
    for (std::size_t i = 0; i + 1 < o.nodes.size(); ++i) {
        const wezel& w = o.nodes[i];
        const wezel& next = o.nodes[i + 1];
        if (w.dlug == 0 || next.odl <= w.odl || tank_run(w) || jest_obiekt2(w.obiekt, "osadnikopodobne") ||
            w.rad != 0 || LowerCase(w.mat) == "tunel")
            continue;
        const bool filter = sand_filter_run(p, static_cast<int>(i));
        const bool drain = !filter && drainage_field_run(p, static_cast<int>(i));
        std::vector<double> cuts{w.odl, next.odl};
        for (const oslonowa& c : o.casings) {
            if (c.node_id == 0) continue;
            const double from = c.chainage + c.distance;
            for (const double end : {from, from + c.length})
                if (end > w.odl && end < next.odl) cuts.push_back(end);
        }
        std::sort(cuts.begin(), cuts.end());
        const double inner = std::min(w.fi.s1, w.fi.s2), outer = std::max(w.fi.s1, w.fi.s2);
        for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
            if (cuts[k + 1] - cuts[k] < 0.02) continue;
            const double at = (cuts[k] + cuts[k + 1]) / 2;
            const double x = sheet_x(p, at);
            double pipe_from = x, pipe_to = x, pipe_fall = 0;
            if (!std::isfinite(lowest_line_under(sheet, element_rura, x, pipe_from, pipe_to, pipe_fall))) continue;
            double invert = 0;
            if (!level_at(o, at, &wezel::dno, invert)) continue;
            // How far the drawn lines stand off the levels here.
            double departure = 0;
            {
                const double a = chainage_at_x(p, pipe_from), b = chainage_at_x(p, pipe_to);
                const double half_width = std::max(std::max(0.0, a - w.odl), std::max(0.0, next.odl - b));
                if (b > a) departure = half_width * pipe_fall / (b - a);
            }
            const double tolerance = departure + 1e-6;
            const std::string segment = w.wez + "-" + next.wez;
            const std::string chainage = fixed(2, at);
            const std::vector<double> trench_levels = below(levels_under(sheet, element_dno_wyk, x, o.datum), invert);
            if (filter) {
                // The drains' layers drawn under the filter: the gravel from
                // the crown down, the sand under it.
                const double gravel = invert + inner / 1000 - s.gravel_layer_height;
                const double sand = gravel - s.sand_layer_height;
                count_compared("treatment panel", where);
                for (const double level : trench_levels)
                    if (std::fabs(level - gravel) <= tolerance || std::fabs(level - sand) <= tolerance) {
                        disagree("layers under the sand filter " + segment + " at chainage " + chainage,
                                 "treatment panel", "the sand filter (no drains)", where,
                                 "the drains' gravel and sand at " + levels_text(trench_levels));
                        break;
                    }
                continue;
            }
            if (drain) {
                if (!layers) continue;
                const double gravel = invert + inner / 1000 - s.gravel_layer_height;
                const double sand = gravel - s.sand_layer_height;
                for (const auto& [name, level] : {std::pair{"gravel", gravel}, std::pair{"sand", sand}}) {
                    count_compared("treatment panel", where);
                    if (std::none_of(trench_levels.begin(), trench_levels.end(),
                                     [&](double v) { return std::fabs(v - level) <= tolerance; }))
                        disagree(std::string("bottom of the drain's ") + name + " under " + segment + " at chainage " +
                                     chainage,
                                 "treatment panel (the drain's crown less its layers)", fixed(3, level), where,
                                 levels_text(trench_levels));
                }
                continue;
            }
            const dug_bottom dug = trench_bottom_at(p, i, at, invert);
            if (trench_line && dug.known) {
                count_compared("table", where);
                const double drawn = trench_levels.empty() ? std::numeric_limits<double>::infinity()
                                                           : trench_levels.front();
                if (!(std::fabs(drawn - dug.level) <= tolerance))
                    disagree("trench bottom line under " + segment + " at chainage " + chainage,
                             "table (" + dug.rule + ")", fixed(3, dug.level), where, levels_text(trench_levels));
            }
            if (sidefill_line) {
                // The sidefill fills the trench to its height over the
                // crown of what lies lowest in it: the outer pipe, or a
                // casing (centred on the carrier).
                const double laid = std::max(outer, casing_at(o, at));
                const double top = invert + (inner + laid) / 2000 + s.sidefill_height;
                const std::vector<double> tops = above(levels_under(sheet, element_obsyp, x, o.datum), invert);
                count_compared("table", where);
                if (std::none_of(tops.begin(), tops.end(), [&](double v) { return std::fabs(v - top) <= tolerance; }))
                    disagree("sidefill top line over " + segment + " at chainage " + chainage,
                             laid > inner ? "table (the crown of the outer pipe or the casing and the sidefill)"
                                          : "table (the pipe's crown and the sidefill)",
                             fixed(3, top), where, levels_text(tops));
            }
        }
    }
}

// The cross-section editor (Narzędzia > Edytor przekrojów), opened as a
// user opens it, the whole profile in its filter: each mark's row shows the
// terrain there (with the editor's decimals), the pipe's bottom and the
// trench's bottom (two decimals): against the table's levels, the terrain
// line and the trench as the quantities dig it, and against what the
// mark's section sheet drew.
void compare_section_editor(uint16_t p, const table_profile&) {
    const model_state& m = model();
    const odcinek& o = m.profiles[p];
    if (o.sections.empty() || o.nodes.size() < 2) return;
    TForm1& f = *Form1;
    auto& ui = dynamic_cast<HeadlessServices&>(services());
    user::choose_page(f.PageControl1, f.ts_Data->PageIndex());
    user::choose_tab(f.tab_profile, p);
    struct editor_row {
        std::string name, terrain, bottom, trench;
    };
    std::map<int, editor_row> rows;
    bool shown = false;
    ui.on_modal("Ttprzekroje", [&](TForm&) {
        shown = true;
        Ttprzekroje& e = *tprzekroje;
        user::choose(e.cb_wez_1, 0);
        user::choose(e.cb_wez_2, e.cb_wez_2->Items().Count() - 1);
        annotation_frame<przekroj>& frame = frame_of<przekroj>(e);
        for (int r = 2; r < e.sag->RowCount(); ++r) {
            const int entry = frame.entry_of_row(r);
            if (entry >= 0)
                rows[entry] = {Trim(e.sag->Cells(0, r)), Trim(e.sag->Cells(3, r)), Trim(e.sag->Cells(4, r)),
                               Trim(e.sag->Cells(5, r))};
        }
    });
    f.a_CrossSections->Execute();
    if (!shown) {
        ADD_FAILURE() << "the cross-section editor did not open for " << u8(o.nazwa);
        return;
    }
    const std::string where = "cross-section editor";
    const int terrain_decimals = m.display_decimals;
    for (std::size_t k = 0; k < o.sections.size(); ++k) {
        const przekroj& mark = o.sections[k];
        if (mark.node_id == 0) continue;
        const double at = mark.chainage + mark.distance;
        const std::string of = " at section " + mark.name;
        count_compared("project's sections", where);
        const auto row = rows.find(static_cast<int>(k));
        if (row == rows.end()) {
            disagree("section" + of, "project's sections", mark.name + " at " + fixed(2, at), where, "(no row)");
            continue;
        }
        const editor_row& r = row->second;
        // The pipe at the mark: on a node, the pipe leaving it (at the last
        // node the one arriving).
        double invert = 0;
        std::size_t segment = 0;
        bool on_pipe = level_at(o, at, &wezel::dno, invert, &segment);
        for (std::size_t i = 0; mark.distance == 0 && i + 1 < o.nodes.size(); ++i)
            if (o.nodes[i].id == mark.node_id && o.nodes[i + 1].odl > o.nodes[i].odl) {
                on_pipe = true;
                segment = i;
                invert = o.nodes[i].dno.s2;
            }
        // The terrain: on a node its own levels, else the terrain line.
        std::vector<double> terrain;
        std::string line = "table";
        if (mark.distance == 0) {
            for (std::size_t i = 0; i < o.nodes.size(); ++i)
                if (o.nodes[i].id == mark.node_id) terrain = {o.nodes[i].ter_used.s1, o.nodes[i].ter_used.s2};
        } else {
            std::string between;
            terrain = terrain_line_at(o, at, between);
            if (!between.empty()) line = "table (" + between + ")";
        }
        if (!terrain.empty()) {
            count_compared("table", where);
            std::string expected;
            if (std::none_of(terrain.begin(), terrain.end(),
                             [&](double v) { return prints(r.terrain, terrain_decimals, v, expected); }))
                disagree(rounding_kind(r.terrain, terrain_decimals, terrain.front()) + "terrain" + of, line,
                         printed(terrain_decimals, terrain.front()), where,
                         r.terrain.empty() ? std::string("(none)") : r.terrain);
        }
        if (!on_pipe) continue;
        // At the profile's last node (or past it) the editor reads no pipe:
        // the segments it reads end before the last node, and its cells
        // stay blank, while the section sheet draws the pipe arriving.
        if (at >= o.nodes.back().odl) {
            count_compared("table", where);
            if (!r.bottom.empty() || !r.trench.empty())
                disagree("pipe bottom" + of, "table (the profile's last node)", "(none)", where,
                         r.bottom + " / " + r.trench);
            continue;
        }
        printed_agree("pipe bottom" + of, "table", printed(2, invert), where,
                      r.bottom.empty() ? std::string("(none)") : r.bottom, 2, invert);
        const dug_bottom dug = trench_bottom_at(p, segment, at, invert);
        if (dug.known)
            printed_agree("trench bottom" + of, "table (" + dug.rule + ")", printed(2, dug.level), where,
                          r.trench.empty() ? std::string("(none)") : r.trench, 2, dug.level);
        // What the mark's section sheet drew.
        const auto drawn = section_readings.find(u8(o.nazwa) + "/" + mark.name);
        if (drawn == section_readings.end()) continue;
        const section_reading& sheet = drawn->second;
        const std::string section = "section " + mark.name;
        if (!sheet.invert.empty()) {
            count_compared(where, section);
            if (plain_number(r.bottom) != plain_number(sheet.invert))
                disagree("pipe bottom" + of, where, r.bottom, section, sheet.invert);
        }
        if (!sheet.terrain.empty() && terrain_decimals == 2) {
            count_compared(where, section);
            if (std::none_of(sheet.terrain.begin(), sheet.terrain.end(),
                             [&](const std::string& x) { return plain_number(x) == plain_number(r.terrain); })) {
                std::string marks;
                for (const std::string& x : sheet.terrain) marks += (marks.empty() ? "" : " ") + x;
                disagree("terrain" + of, where, r.terrain, section, marks);
            }
        }
        if (sheet.bottom_drawn && dug.known) {
            count_compared(where, section);
            if (plain_number(r.trench) != printed(2, sheet.bottom))
                disagree("trench bottom" + of, where, r.trench.empty() ? std::string("(none)") : r.trench,
                         section + " (where its walls end)", fixed(3, sheet.bottom));
        }
    }
}

}  // namespace agreement
