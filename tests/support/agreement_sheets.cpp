// The agreement check of the sheets: the profile sheet, the scheme, the
// sections and the sump sheets against the node table.
#include "support/agreement_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "costing/bill.h"
#include "drawing/containers.h"
#include "drawing/drawing_state.h"
#include "drawing/entities.h"
#include "drawing/profile_sheet.h"
#include "forms/kosztorys.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "forms/skojarzone.h"
#include "model/columns.h"
#include "model/cost_state.h"
#include "model/messages.h"
#include "model/objects.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/sumps.h"
#include "model/terrain.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/sysutils.h"

namespace agreement {

// The rows of a profile sheet's band the check reads.
struct profile_sheet_reading {
    std::vector<placed_text> invert, terrain, length, material, names;
    double slope_factor = 1;  // the slope row's unit into per cent
};

void compare_profile_sheet(uint16_t p, const table_profile& t) {
    sheet_table sheet(draw_sheet(Form1->tb_PreviewProfile, p));
    const odcinek& o = model().profiles[p];
    // The band's headings stand left of the profile; a node's comment
    // ("Węzeł przy drodze") over it is none.
    double start = std::numeric_limits<double>::infinity();
    for (const wezel& w : o.nodes) start = std::min(start, sheet_x(p, w.odl));
    sheet.headings_left_of(start);
    profile_sheet_reading r;
    r.invert = sheet.placed_row("Rzędna dna"_cp);
    r.terrain = sheet.placed_row("Rzędna terenu istn"_cp);
    r.length = sheet.placed_row("Długość"_cp);
    r.material = sheet.placed_row("Materiał"_cp);
    r.names = sheet.placed_row("Węzeł"_cp);
    r.slope_factor = per_cent_factor(sheet.heading("Materiał"_cp));
    const std::size_t n = o.nodes.size();
    std::vector<double> xs(n);
    for (std::size_t i = 0; i < n; ++i) xs[i] = sheet_x(p, o.nodes[i].odl);
    const auto reach = [&](std::size_t i) {
        double gap = std::numeric_limits<double>::infinity();
        if (i > 0) gap = std::min(gap, xs[i] - xs[i - 1]);
        if (i + 1 < n) gap = std::min(gap, xs[i + 1] - xs[i]);
        return std::isfinite(gap) ? 0.45 * gap : 1e9;
    };
    const std::string where = "profile sheet";
    for (std::size_t i = 0; i < n; ++i) {
        const std::string node = t.nodes[i];
        if (!r.names.empty()) {
            count_compared("table", where);
            const auto names = near(r.names, xs[i], reach(i));
            const bool found =
                std::any_of(names.begin(), names.end(), [&](const placed_text& x) { return x.text == node; });
            if (!found)
                disagree("node name at chainage " + t.chainage[i], "table", node, where,
                         names.empty() ? std::string("(none)") : names.front().text);
        }
        // Every level the table shows at the node stands in the sheet's
        // row at the node.
        const auto levels = [&](const std::string& quantity, const std::string& table_text,
                                const std::vector<placed_text>& row) {
            if (row.empty() || table_text.empty()) return;
            const auto at = near(row, xs[i], reach(i));
            for (const double v : pair_numbers(table_text)) {
                count_compared("table", where);
                bool found = false;
                std::string seen;
                for (const placed_text& x : at) {
                    double s = 0;
                    if (!read_number(x.text, s)) continue;
                    seen += (seen.empty() ? "" : " ") + x.text;
                    found = found || std::fabs(s - v) <= half_coarser(table_text, x.text);
                }
                if (!found)
                    disagree(quantity + " " + node, "table", table_text, where,
                             seen.empty() ? std::string("(none)") : seen);
            }
        };
        // The pipe ordinates of a gravity sewer (a pressure pipe's sheet
        // may show its axis).
        if (t.network == 'k') levels("invert", t.invert[i], r.invert);
        levels("terrain", t.terrain[i], r.terrain);
    }
    // A row of lengths and slopes labels a run of segments of one length
    // and slope once, at its start, with the run's whole length; the slope
    // stands at the run's end.
    if (sheet.heading("Długość"_cp).find('/') != std::string::npos) {
        std::vector<placed_text> labels;
        double run = 0, label = 0;
        std::string run_names;
        const auto close_run = [&] {
            if (labels.empty()) return;
            count_compared("table", where);
            if (labels.size() != 1 || !read_number(labels[0].text, label))
                disagree("length " + run_names, "table", fixed(2, run), where,
                         labels[0].text + " and " + std::to_string(labels.size() - 1) + " more");
            else
                agree("length " + run_names, "table", {run, fixed(2, run)}, where, {label, labels[0].text},
                      half_coarser(fixed(2, run), labels[0].text));
        };
        for (const table_segment& s : t.segments) {
            const std::size_t i = static_cast<std::size_t>(s.node);
            double v = 0;
            if (!read_number(s.length, v) || v == 0) continue;
            std::vector<placed_text> starts;
            for (const placed_text& x : r.length)
                if (x.x > xs[i] && x.x < xs[i + 1] && x.x - xs[i] < xs[i + 1] - x.x) starts.push_back(x);
            if (!starts.empty() || labels.empty()) {
                close_run();
                labels = starts, run = 0, run_names.clear();
            }
            run += v;
            run_names += (run_names.empty() ? "" : " ") + segment_name(s);
        }
        close_run();
        r.length.clear();
    }
    for (const table_segment& s : t.segments) {
        const std::size_t i = static_cast<std::size_t>(s.node);
        const double lo = xs[i], hi = xs[i + 1];
        const auto inside = [&](const std::vector<placed_text>& row) {
            std::vector<placed_text> out;
            for (const placed_text& x : row)
                if (x.x > lo && x.x < hi) out.push_back(x);
            return out;
        };
        const std::string name = segment_name(s);
        double v = 0;
        if (!r.length.empty() && read_number(s.length, v)) {
            const auto at = inside(r.length);
            double l = 0;
            if (at.size() != 1 || !read_number(at[0].text, l))
                disagree("length " + name, "table", s.length, where, at.empty() ? std::string("(none)") : at[0].text);
            else
                agree("length " + name, "table", {v, s.length}, where, {l, at[0].text},
                      half_coarser(s.length, at[0].text));
        }
        if (r.material.empty()) continue;
        std::vector<placed_text> slopes, materials;
        for (const placed_text& x : inside(r.material)) {
            double d = 0;
            (read_number(x.text, d) ? slopes : materials).push_back(x);
        }
        if (read_number(s.slope, v)) {
            double d = 0;
            if (slopes.size() != 1 || !read_number(slopes[0].text, d))
                disagree("slope " + name, "table", s.slope + " %", where,
                         slopes.empty() ? std::string("(none)") : slopes[0].text);
            else
                agree("slope " + name, "table", {v, s.slope + " %"}, where, {d * r.slope_factor, slopes[0].text},
                      half_coarser(s.slope, slopes[0].text, r.slope_factor));
        }
        const std::vector<double> table_d = pair_numbers(s.diameter);
        if (!table_d.empty() && materials.size() == 1) {
            // The diameter after the material: the last word.
            const std::string text = materials[0].text;
            const std::string last = text.substr(text.rfind(' ') + 1);
            if (!same_numbers(table_d, pair_numbers(last), 0.5))
                disagree("diameter " + name, "table", s.diameter, where, text);
        }
    }
}

// The scheme, one profile at a time, its segments described by a template
// that names the segment's first node in the table's order.
void compare_scheme(uint16_t p, const table_profile& t) {
    const std::string pattern = "@_td_wezel L=@_td_dlugosc i=@_td_spadek@_td_spadek_jednostka d=@_td_srednica";
    const std::string kept = Form1->cb_SectionDescription->Text();
    Form1->cb_SectionDescription->SetText(pattern);
    const std::vector<placed_text> texts = texts_of(draw_sheet(Form1->tb_PreviewScheme, p));
    Form1->cb_SectionDescription->SetText(kept);
    // The descriptions by their first node.
    std::multimap<std::string, std::string> described;
    for (const placed_text& x : texts) {
        const std::size_t l = x.text.find(" L=");
        if (l == std::string::npos) continue;
        described.emplace(x.text.substr(0, l), x.text.substr(l + 1));
    }
    if (described.empty()) {
        if (!t.segments.empty()) ADD_FAILURE() << "scheme of " << u8(t.name) << ": no segment described";
        return;
    }
    const std::string where = "scheme";
    for (const table_segment& s : t.segments) {
        const std::string first = t.nodes[static_cast<std::size_t>(s.node)];
        const auto range = described.equal_range(first);
        const std::string name = segment_name(s);
        if (range.first == range.second) {
            ADD_FAILURE() << "segment " << u8(name) << ": in the table, not described on the scheme";
            continue;
        }
        if (std::distance(range.first, range.second) > 1) continue;  // a name the profile repeats
        std::map<std::string, std::string> words;
        for (const std::string& w : split(range.first->second, ' '))
            if (w.size() > 2 && w[1] == '=') words[w.substr(0, 1)] = w.substr(2);
        double a = 0, b = 0;
        if (read_number(s.length, a) && read_number(words["L"], b))
            agree("length " + name, "table", {a, s.length}, where, {b, words["L"]}, half_coarser(s.length, words["L"]));
        std::string slope = words["i"];
        const double factor = per_cent_factor(slope);
        while (!slope.empty() && !(slope.back() >= '0' && slope.back() <= '9')) slope.pop_back();
        if (read_number(s.slope, a) && read_number(slope, b))
            agree("slope " + name, "table", {a, s.slope + " %"}, where, {b * factor, words["i"]},
                  half_coarser(s.slope, slope, factor));
        const std::vector<double> table_d = pair_numbers(s.diameter);
        if (!table_d.empty() && !words["d"].empty() && !same_numbers(table_d, pair_numbers(words["d"]), 0.5))
            disagree("diameter " + name, "table", s.diameter, where, words["d"]);
    }
}

// The invert of a profile at a chainage from the table's shown values: the
// segment's two ends' inverts joined by a straight line.
bool table_invert_at(uint16_t p, const table_profile& t, double chainage, shown& out) {
    const odcinek& o = model().profiles[p];
    for (std::size_t i = 0; i + 1 < o.nodes.size(); ++i) {
        const double a = o.nodes[i].odl, b = o.nodes[i + 1].odl;
        if (chainage < a - 1e-9 || chainage > b + 1e-9 || b <= a) continue;
        const std::vector<double> left = pair_numbers(t.invert[i]), right = pair_numbers(t.invert[i + 1]);
        if (left.empty() || right.empty()) return false;
        const double from = left.back(), to = right.front();
        out.value = from + (to - from) * (chainage - a) / (b - a);
        out.text = fixed(2, out.value);
        return true;
    }
    return false;
}

void compare_sections(uint16_t p, const table_profile& t) {
    const odcinek& o = model().profiles[p];
    if (o.sections.empty()) return;
    user::choose_tab(Form1->tab_profile, p);
    for (std::size_t k = 0; k < o.sections.size(); ++k) {
        const przekroj mark = o.sections[k];
        const double at = mark.chainage + mark.distance;
        TComboBox& box = *Form1->cb_CrossSections;
        box.Items().Clear();
        for (const przekroj& s : o.sections) box.Items().Add(s.name);
        box.SetItemIndex(static_cast<int>(k));
        const std::string file = draw_sheet(Form1->tb_PreviewCrossSection, p);
        const std::string where = "section " + mark.name;
        // The pipe's invert and diameter at the mark.
        shown invert;
        const std::vector<pipe_text> pipes = pipe_texts(texts_of(file));
        if (table_invert_at(p, t, at, invert) && pipes.size() == 1) {
            double v = 0;
            read_number(pipes[0].ordinate, v);
            // Each end rounded to the centimetre in the table.
            agree("invert at chainage " + fixed(2, at), "table", invert, where, {v, pipes[0].ordinate}, 0.0101);
            for (const table_segment& s : t.segments) {
                const std::size_t i = static_cast<std::size_t>(s.node);
                if (at < o.nodes[i].odl - 1e-9 || at > o.nodes[i + 1].odl + 1e-9) continue;
                if (!same_numbers(pair_numbers(s.diameter), pair_numbers(pipes[0].diameter), 0.5))
                    disagree("diameter " + segment_name(s), "table", s.diameter, where, pipes[0].text);
                break;
            }
        }
        // A casing about the pipe at the mark: its bottom on the profile and
        // on the section.
        for (const oslonowa& c : o.casings) {
            const double start = c.chainage + c.distance;
            const double lo = std::min(start, start + c.length), hi = std::max(start, start + c.length);
            if (at <= lo || at >= hi) continue;
            // The profile's casing: its lower line under the mark.
            const auto profile = DXF_Object::create_from_file(draw_sheet(Form1->tb_PreviewProfile, p));
            const double profile_fy = drawing().y_factor;
            const double x = sheet_x(p, at);
            double lower = std::numeric_limits<double>::infinity();
            for (const DXF_Entity* e : on_layer(*profile, layer_of(element_oslon)))
                if (const auto* l = dynamic_cast<const Line_*>(e)) {
                    const point3 a = l->position(), b = l->end_point();
                    if (std::min(a.x, b.x) > x || std::max(a.x, b.x) < x || a.x == b.x) continue;
                    lower = std::min(lower, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x));
                }
            // The section's: its ring's bottom under the pipe's.
            const auto section = DXF_Object::create_from_file(draw_sheet(Form1->tb_PreviewCrossSection, p));
            const double fy = drawing().y_factor;
            // The pipe's diameter at the mark, from the table.
            double d = 0;
            for (const table_segment& s : t.segments) {
                const std::size_t i = static_cast<std::size_t>(s.node);
                if (at >= o.nodes[i].odl && at <= o.nodes[i + 1].odl) {
                    const std::vector<double> ds = pair_numbers(s.diameter);
                    if (!ds.empty()) d = *std::min_element(ds.begin(), ds.end());
                }
            }
            const double pipe = ring_bottom(on_layer(*section, layer_of(element_rura)), d / 2000 * fy);
            const double casing = ring_bottom(on_layer(*section, layer_of(element_oslon)), c.diameter / 2000 * fy);
            if (!std::isfinite(pipe) || !std::isfinite(casing) || !std::isfinite(lower) || invert.text.empty()) {
                ADD_FAILURE() << "casing at chainage " << at << ": not found on the profile or on " << u8(where);
                continue;
            }
            const double on_profile = lower / profile_fy + model().profiles[p].datum;
            const double on_section = invert.value + (casing - pipe) / fy;
            agree("casing bottom at chainage " + fixed(2, at), "profile sheet", {on_profile, fixed(3, on_profile)},
                  where, {on_section, fixed(3, on_section)}, 0.0015);
        }
    }
}

void compare_sump_sheets(const std::vector<table_profile>& tables) {
    const model_state& m = model();
    for (std::size_t s = 0; s < m.project.sumps.size(); ++s) {
        const std::string node = m.project.sumps[s].adds.node_name;
        // A sump of the list that no node's "sump" object uses is drawn on
        // no sheet: its sheet shows no sump (a chamber "rewizyjna" of the
        // same name has its sizes from its comment).
        bool used = false;
        for (std::size_t p = 0; p < m.profiles.size() && !used; ++p)
            for (std::size_t j = 0; j < m.profiles[p].nodes.size() && !used; ++j)
                used = m.profiles[p].nodes[j].obiekt == "sump" &&
                       znajdz_obiekt(static_cast<uint16_t>(p), static_cast<int>(j)) == static_cast<int>(s);
        if (!used) continue;
        Form1->tb_PreviewSump->Tag = static_cast<int>(100 + s);
        const std::vector<placed_text> sump_texts = texts_of(draw_sheet(Form1->tb_PreviewSump, -1));
        const std::vector<pipe_text> pipes = pipe_texts(sump_texts);
        // What the table shows at the node: its levels, and the diameters of
        // the segments on either side.
        std::vector<double> levels;
        std::vector<std::string> diameters;
        for (const table_profile& t : tables)
            for (std::size_t i = 0; i < t.nodes.size(); ++i) {
                if (t.nodes[i] != node) continue;
                for (const double v : pair_numbers(t.invert[i])) levels.push_back(v);
                for (const table_segment& g : t.segments)
                    if (static_cast<std::size_t>(g.node) + 1 == i || static_cast<std::size_t>(g.node) == i)
                        diameters.push_back(g.diameter);
            }
        const std::string where = "sump sheet " + node;
        for (const pipe_text& pipe : pipes) {
            count_compared("table", where);
            double v = 0;
            read_number(pipe.ordinate, v);
            if (!levels.empty() &&
                std::none_of(levels.begin(), levels.end(), [&](double l) { return std::fabs(l - v) <= 0.0051; }))
                disagree("invert " + node, "table", fixed(2, levels.front()) + " (and the node's other levels)", where,
                         pipe.text);
            const std::vector<double> d = pair_numbers(pipe.diameter);
            if (!diameters.empty() && std::none_of(diameters.begin(), diameters.end(), [&](const std::string& t) {
                    return same_numbers(pair_numbers(t), d, 0.5);
                }))
                disagree("diameter " + node, "table", diameters.front(), where, pipe.text);
        }
        for (const std::string& d : diameters) {
            const std::vector<double> want = pair_numbers(d);
            if (want.size() < 2) continue;
            if (std::none_of(pipes.begin(), pipes.end(),
                             [&](const pipe_text& x) { return same_numbers(pair_numbers(x.diameter), want, 0.5); }))
                disagree("diameter pair " + node, "table", d, where,
                         pipes.empty() ? std::string("(no pipe)") : pipes.front().text);
        }
    }
    Form1->tb_PreviewSump->Tag = 0;
}

}  // namespace agreement
