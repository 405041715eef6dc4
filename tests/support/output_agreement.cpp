#include "support/output_agreement.h"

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

std::vector<placed_text> texts_of(const std::string& path) {
    const std::vector<std::string> lines = read_lines(path);
    std::vector<placed_text> out;
    std::string type;
    placed_text t{};
    const auto close = [&] {
        if (type == "TEXT") out.push_back(t);
    };
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        const std::string code = Trim(lines[i]);
        const std::string& value = lines[i + 1];
        if (code == "0") {
            close();
            type = value;
            t = {};
        } else if (code == "1") t.text = value;
        else if (code == "10") t.x = StrToFloat(value);
        else if (code == "20") t.y = StrToFloat(value);
    }
    close();
    return out;
}

const placed_text* sheet_table::heading_text(const std::string& prefix) const {
    const placed_text* head = nullptr;
    for (const placed_text& t : texts_)
        if (t.text.rfind(prefix, 0) == 0 && t.x < headings_left_of_) head = &t;
    return head;
}

std::string sheet_table::heading(const std::string& prefix) const {
    const placed_text* head = heading_text(prefix);
    return head ? head->text : std::string();
}

// Half the height of the band's rows: half the nearest distance between two
// headings standing one over the other at the heading column's left edge.
double sheet_table::half_row() const {
    const placed_text* node_row = heading_text("Węzeł"_cp);
    if (!node_row) return 500;
    double nearest = std::numeric_limits<double>::infinity();
    for (const placed_text& t : texts_)
        if (&t != node_row && std::fabs(t.x - node_row->x) < 1e-6 && t.y != node_row->y)
            nearest = std::min(nearest, std::fabs(t.y - node_row->y));
    return std::isfinite(nearest) ? nearest / 2 : 500;
}

std::vector<placed_text> sheet_table::placed_row(const std::string& prefix) const {
    const placed_text* head = heading_text(prefix);
    if (!head) return {};
    const double half = half_row();
    // The headings of the band's rows stand in one column; a text belongs
    // to the row of the heading nearest to it in height.
    std::vector<double> headings;
    for (const placed_text& t : texts_)
        if (std::fabs(t.x - head->x) < 1e-6) headings.push_back(t.y);
    const auto nearest_is_head = [&](double y) {
        for (const double h : headings)
            if (std::fabs(y - h) < std::fabs(y - head->y)) return false;
        return true;
    };
    std::vector<placed_text> out;
    for (const placed_text& t : texts_)
        if (&t != head && t.x > head->x + 2 * half && std::abs(t.y - head->y) < 2 * half && nearest_is_head(t.y))
            out.push_back(t);
    std::stable_sort(out.begin(), out.end(), [](const placed_text& a, const placed_text& b) { return a.x < b.x; });
    return out;
}

std::vector<std::string> sheet_table::row(const std::string& heading) const {
    const placed_text* head = nullptr;
    for (const placed_text& t : texts_)
        if (t.text == heading) head = &t;
    if (!head) {
        ADD_FAILURE() << "no row " << cp1250_to_utf8(heading);
        return {};
    }
    std::vector<placed_text> in_row;
    for (const placed_text& t : texts_)
        if (&t != head && t.x > head->x + 1000 && std::abs(t.y - head->y) < 500) in_row.push_back(t);
    std::stable_sort(in_row.begin(), in_row.end(),
                     [](const placed_text& a, const placed_text& b) { return a.x < b.x; });
    std::vector<std::string> out;
    for (const placed_text& t : in_row) out.push_back(t.text);
    return out;
}

std::vector<const DXF_Entity*> on_layer(const DXF_Object& drawing, const std::string& layer) {
    std::vector<const DXF_Entity*> out;
    for (const auto& l : drawing.layers())
        if (l->name == layer)
            for (const auto& list : l->entity_lists())
                for (const auto& e : list->entities()) out.push_back(e.get());
    return out;
}

double ring_bottom(const std::vector<const DXF_Entity*>& entities, double half_height) {
    double lowest = std::numeric_limits<double>::infinity();
    for (const DXF_Entity* e : entities)
        if (const auto* c = dynamic_cast<const Circle_*>(e); c && std::fabs(c->radius - half_height) < 1e-6)
            lowest = std::min(lowest, c->position().y - c->radius);
    if (std::isfinite(lowest)) return lowest;
    double top = -lowest;
    for (const DXF_Entity* e : entities)
        if (const auto* l = dynamic_cast<const Line_*>(e);
            l && std::fabs(l->end_point().y - l->position().y) < 0.2 * half_height &&
            std::fabs(l->end_point().x - l->position().x) < half_height) {
            lowest = std::min({lowest, l->position().y, l->end_point().y});
            top = std::max({top, l->position().y, l->end_point().y});
        }
    if (std::isfinite(top)) EXPECT_NEAR(top - lowest, 2 * half_height, 1e-6);
    return lowest;
}

namespace {

// A number as a person reads it: either separator as the decimal one (the
// last where both stand, the other then grouping thousands), blanks and a
// leading "+" ignored. False for anything else.
bool read_number(std::string text, double& out) {
    std::string s;
    for (const char c : text)
        if (c != ' ' && c != '\xA0' && c != '+') s += c;
    const std::size_t comma = s.rfind(','), point = s.rfind('.');
    if (comma != std::string::npos && point != std::string::npos) {
        const char grouping = comma > point ? '.' : ',';
        s.erase(std::remove(s.begin(), s.end(), grouping), s.end());
    }
    std::replace(s.begin(), s.end(), ',', '.');
    if (s.empty()) return false;
    std::size_t used = 0;
    try {
        out = std::stod(s, &used);
    } catch (...) {
        return false;
    }
    return used == s.size() && std::isfinite(out);
}

// The decimals a number is shown with.
int decimals_of(const std::string& text) {
    const std::size_t at = text.find_last_of(".,");
    if (at == std::string::npos) return 0;
    int n = 0;
    for (std::size_t i = at + 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++n;
    return n;
}

// Half a unit of the last shown decimal of the coarser of two texts, in the
// unit of the first (`scale` converts the second's unit into the first's).
double half_coarser(const std::string& a, const std::string& b, double scale = 1) {
    const double ha = 0.5 * std::pow(10.0, -decimals_of(a));
    const double hb = 0.5 * std::pow(10.0, -decimals_of(b)) * std::fabs(scale);
    return std::max(ha, hb) + 1e-9;
}

std::string u8(const std::string& s) { return cp1250_to_utf8(s); }

// A number with a point and `decimals` decimals; without its trailing zeros.
std::string fixed(int decimals, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}
std::string trimmed(double v) {
    std::string s = fixed(3, v);
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

// A shown value: the text where it stands and the number it reads as, in
// the unit compared.
struct shown {
    double value = 0;
    std::string text;
};

// The outputs compared in the current check, by name.
std::map<std::string, int>* compared = nullptr;

void count_compared(const std::string& place_a, const std::string& place_b) {
    if (!compared) return;
    for (const char* output : {"table", "side panel", "treatment panel", "profile sheet", "scheme", "section",
                               "sump sheet", "bill", "statistics", "estimate", "SWMM", "EPANET"})
        if (place_a.find(output) != std::string::npos || place_b.find(output) != std::string::npos)
            ++(*compared)[output];
}

// One comparison of a quantity two places show.
void agree(const std::string& quantity, const std::string& place_a, const shown& a, const std::string& place_b,
           const shown& b, double tolerance) {
    count_compared(place_a, place_b);
    if (std::fabs(a.value - b.value) <= tolerance) return;
    ADD_FAILURE() << u8(quantity) << ": " << u8(place_a) << " " << u8(a.text) << " vs " << u8(place_b) << " "
                  << u8(b.text);
}

std::vector<std::string> split(const std::string& s, char by) {
    std::vector<std::string> out;
    std::string piece;
    std::istringstream in(s);
    while (std::getline(in, piece, by)) out.push_back(piece);
    if (!s.empty() && s.back() == by) out.push_back("");
    return out;
}

// The numbers of a shown pair "a/b" (one number where the two sides agree).
std::vector<double> pair_numbers(const std::string& text) {
    std::vector<double> out;
    for (const std::string& part : split(text, '/')) {
        double v = 0;
        if (read_number(part, v)) out.push_back(v);
    }
    return out;
}

bool same_numbers(const std::vector<double>& a, const std::vector<double>& b, double tolerance) {
    std::vector<double> x = a, y = b;
    std::sort(x.begin(), x.end());
    std::sort(y.begin(), y.end());
    x.erase(std::unique(x.begin(), x.end()), x.end());
    y.erase(std::unique(y.begin(), y.end()), y.end());
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (std::fabs(x[i] - y[i]) > tolerance) return false;
    return true;
}

// ---------------------------------------------------------------------------
// The node table as it shows each profile.

struct table_segment {
    std::string from, to;  // in the flow's direction
    int node = 0;          // the table's row of the segment (its first node in the table's order)
    std::string length, slope, diameter, material;
};

struct table_profile {
    std::string name;
    char network = 0;
    bool forward = true;
    bool drawn = false;
    std::vector<std::string> nodes;  // names
    std::vector<std::string> terrain, invert, chainage;
    std::vector<table_segment> segments;
    // The model's flows as the side panel shows them: own and summed, m3/h.
    std::vector<double> flow, summed_flow;
};

std::string table_cell(column_kind k, int node) {
    const int position = model().position_of(k);
    return Trim(Form1->table_text(position, node + 2));
}

// A cell of a profile's row, the profile shown.
std::string table_cell_of(uint16_t p, column_kind k, int node) {
    user::choose_tab(Form1->tab_profile, p);
    return table_cell(k, node);
}

table_profile read_table(uint16_t p) {
    user::choose_tab(Form1->tab_profile, p);
    const odcinek& o = model().profiles[p];
    table_profile t;
    t.name = o.nazwa;
    t.network = o.networktype;
    t.forward = o.pl2r_wart;
    t.drawn = o.rysuj;
    for (std::size_t i = 0; i < o.nodes.size(); ++i) {
        const int n = static_cast<int>(i);
        t.nodes.push_back(table_cell(column_kind::wez, n));
        t.terrain.push_back(table_cell(column_kind::ter, n));
        t.invert.push_back(table_cell(column_kind::dno, n));
        t.chainage.push_back(table_cell(column_kind::odl, n));
    }
    for (std::size_t i = 0; i + 1 < o.nodes.size(); ++i) {
        const int n = static_cast<int>(i);
        table_segment s;
        s.node = n;
        s.from = t.forward ? t.nodes[i] : t.nodes[i + 1];
        s.to = t.forward ? t.nodes[i + 1] : t.nodes[i];
        s.length = table_cell(column_kind::dlug, n);
        s.slope = table_cell(column_kind::spad, n);
        s.diameter = table_cell(column_kind::fi, n);
        s.material = table_cell(column_kind::mat, n);
        t.segments.push_back(s);
    }
    return t;
}

std::string segment_name(const table_segment& s) { return s.from + "->" + s.to; }

// ---------------------------------------------------------------------------
// The drawing files.

std::string drawn_file() {
    return Form1->drawing_path.empty() ? folders().config_folder + "rysunek.dxf" : Form1->drawing_path;
}

// Draws the sheet of the pressed button with only profile `p` drawn (all
// when p is -1).
std::string draw_sheet(TToolButton* sheet, int p) {
    std::vector<odcinek>& profiles = model().profiles;
    for (std::size_t q = 0; q < profiles.size(); ++q) profiles[q].rysuj = p < 0 || static_cast<int>(q) == p;
    sheet->SetDown(true);
    Form1->draw_make("in");
    return drawn_file();
}

// The x of a chainage on the drawn profile's sheet.
double sheet_x(uint16_t p, double chainage) { return model().profiles[p].sheet_x + godl_bs(p, chainage); }

// The texts of a row near x (within `reach` either side).
std::vector<placed_text> near(const std::vector<placed_text>& row, double x, double reach) {
    std::vector<placed_text> out;
    for (const placed_text& t : row)
        if (std::fabs(t.x - x) < reach) out.push_back(t);
    return out;
}

// The slope's unit in a heading or text: per cent, or per mille (0x89).
double per_cent_factor(const std::string& text) { return text.find('\x89') != std::string::npos ? 0.1 : 1.0; }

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
                ADD_FAILURE() << "node name at chainage " << u8(t.chainage[i]) << ": table " << u8(node) << " vs "
                              << where << " " << (names.empty() ? std::string("(none)") : u8(names.front().text));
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
                    ADD_FAILURE() << u8(quantity) << " " << u8(node) << ": table " << u8(table_text) << " vs " << where
                                  << " " << (seen.empty() ? std::string("(none)") : u8(seen));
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
                ADD_FAILURE() << "length " << u8(run_names) << ": table " << fixed(2, run) << " vs " << where << " "
                              << u8(labels[0].text) << " and " << labels.size() - 1 << " more";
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
                ADD_FAILURE() << "length " << u8(name) << ": table " << u8(s.length) << " vs " << where << " "
                              << (at.empty() ? std::string("(none)") : u8(at[0].text));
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
                ADD_FAILURE() << "slope " << u8(name) << ": table " << u8(s.slope) << " % vs " << where << " "
                              << (slopes.empty() ? std::string("(none)") : u8(slopes[0].text));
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
                ADD_FAILURE() << "diameter " << u8(name) << ": table " << u8(s.diameter) << " vs " << where << " "
                              << u8(text);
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
            ADD_FAILURE() << "diameter " << u8(name) << ": table " << u8(s.diameter) << " vs " << where << " "
                          << u8(words["d"]);
    }
}

// ---------------------------------------------------------------------------
// The section and sump sheets.

const std::string& layer_of(int element) { return settings().line_defs.at(static_cast<std::size_t>(element)).layer; }

// A pipe's text on a section or sump sheet ("@m @d @r"): its diameter word
// and its ordinate, the last two words.
struct pipe_text {
    std::string diameter, ordinate, text;
};

std::vector<pipe_text> pipe_texts(const std::vector<placed_text>& texts) {
    std::vector<pipe_text> out;
    for (const placed_text& x : texts) {
        const std::vector<std::string> words = split(Trim(x.text), ' ');
        if (words.size() < 2) continue;
        const std::string& d = words[words.size() - 2];
        const std::string& r = words.back();
        double v = 0;
        if (decimals_of(r) != 2 || !read_number(r, v) || pair_numbers(d).empty()) continue;
        bool plain = true;
        for (const char c : d) plain = plain && ((c >= '0' && c <= '9') || c == '/' || c == '.' || c == ',');
        if (plain) out.push_back({d, r, x.text});
    }
    return out;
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
                    ADD_FAILURE() << "diameter " << u8(segment_name(s)) << ": table " << u8(s.diameter) << " vs "
                                  << u8(where) << " " << u8(pipes[0].text);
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
                ADD_FAILURE() << "invert " << u8(node) << ": table " << levels.front() << " (and the node's other "
                              << "levels) vs " << u8(where) << " " << u8(pipe.text);
            const std::vector<double> d = pair_numbers(pipe.diameter);
            if (!diameters.empty() && std::none_of(diameters.begin(), diameters.end(), [&](const std::string& t) {
                    return same_numbers(pair_numbers(t), d, 0.5);
                }))
                ADD_FAILURE() << "diameter " << u8(node) << ": table " << u8(diameters.front()) << " vs " << u8(where)
                              << " " << u8(pipe.text);
        }
        for (const std::string& d : diameters) {
            const std::vector<double> want = pair_numbers(d);
            if (want.size() < 2) continue;
            if (std::none_of(pipes.begin(), pipes.end(),
                             [&](const pipe_text& x) { return same_numbers(pair_numbers(x.diameter), want, 0.5); }))
                ADD_FAILURE() << "diameter pair " << u8(node) << ": table " << u8(d) << " vs " << u8(where) << " "
                              << (pipes.empty() ? std::string("(no pipe)") : u8(pipes.front().text));
        }
    }
    Form1->tb_PreviewSump->Tag = 0;
}

// ---------------------------------------------------------------------------
// The network files, read as text.

struct inp_file {
    std::map<std::string, std::vector<std::vector<std::string>>> sections;  // rows of words
    // The comment before or after a link's row, by the link's name.
    std::map<std::string, std::string> notes;
};

inp_file read_inp(const std::string& path) {
    inp_file f;
    std::string section, pending_note;
    for (std::string line : read_lines(path)) {
        line = Trim(line);
        if (line.empty()) continue;
        if (line[0] == '[') {
            section = line;
            continue;
        }
        if (line[0] == ';') {
            if (line.size() > 1 && line[1] != '-' && !std::isalpha(static_cast<unsigned char>(line[1])))
                pending_note.clear();
            else pending_note = line.substr(1);
            continue;
        }
        std::string note;
        const std::size_t semi = line.find(';');
        if (semi != std::string::npos) {
            note = line.substr(semi + 1);
            line = Trim(line.substr(0, semi));
        }
        std::vector<std::string> words;
        for (const std::string& w : split(line, '\t'))
            if (!w.empty()) words.push_back(w);
        if (words.empty()) continue;
        if (note.empty() && section == "[CONDUITS]") note = pending_note;
        if (!note.empty()) f.notes[words[0]] = note;
        pending_note.clear();
        f.sections[section].push_back(words);
    }
    return f;
}

// The table's segment joining two named nodes, and its profile.
const table_segment* find_segment(const std::vector<table_profile>& tables, const std::string& a, const std::string& b,
                                  const table_profile** profile = nullptr) {
    for (const table_profile& t : tables)
        for (const table_segment& s : t.segments)
            if ((s.from == a && s.to == b) || (s.from == b && s.to == a)) {
                if (profile) *profile = &t;
                return &s;
            }
    return nullptr;
}

// A diameter of a network file (mm) is the bore of the table's pipe: of a
// pipe in a pipe the carrier, the smaller; a plastic pipe's bore is its
// outer diameter less two walls (a wall is at most an eighth of it).
void compare_bore(const std::string& link, const table_segment& s, const std::string& where, const std::string& text,
                  double bore, const std::map<std::string, std::string>& notes) {
    const std::vector<double> d = pair_numbers(s.diameter);
    if (d.empty()) return;
    const double carrier = *std::min_element(d.begin(), d.end());
    if (bore > carrier + 0.5 || bore < 0.75 * carrier - 0.5)
        ADD_FAILURE() << "diameter " << u8(link) << ": table " << u8(s.diameter) << " vs " << where << " " << text;
    if (d.size() > 1) {
        const auto it = notes.find(link);
        const std::string note = it == notes.end() ? std::string() : it->second;
        bool named = true;
        for (const double v : d) named = named && note.find(fixed(0, v)) != std::string::npos;
        if (!named)
            ADD_FAILURE() << "diameter pair " << u8(link) << ": table " << u8(s.diameter) << " vs " << where << " "
                          << text << (note.empty() ? std::string(" (no pipe named)") : " ;" + u8(note));
    }
}

void compare_swmm(const std::string& path, const std::vector<table_profile>& tables) {
    const inp_file f = read_inp(path);
    const std::string where = "SWMM";
    // The own flows (m3/s) by node, and the links by their upstream node.
    std::map<std::string, double> own;
    std::map<std::string, std::string> own_text;
    for (const auto& row : f.sections.count("[DWF]") ? f.sections.at("[DWF]") : std::vector<std::vector<std::string>>{})
        if (row.size() >= 3 && read_number(row[2], own[row[0]])) own_text[row[0]] = row[2];
    std::multimap<std::string, std::string> into;  // node -> nodes flowing into it
    for (const char* links : {"[CONDUITS]", "[PUMPS]", "[ORIFICES]", "[WEIRS]"})
        if (f.sections.count(links))
            for (const auto& row : f.sections.at(links))
                if (row.size() >= 3) into.emplace(row[2], row[1]);
    const auto upstream_sum = [&](const std::string& node) {
        std::set<std::string> seen;
        std::vector<std::string> stack{node};
        double sum = 0;
        while (!stack.empty()) {
            const std::string n = stack.back();
            stack.pop_back();
            if (!seen.insert(n).second) continue;
            if (own.count(n)) sum += own.at(n);
            const auto range = into.equal_range(n);
            for (auto it = range.first; it != range.second; ++it) stack.push_back(it->second);
        }
        return std::make_pair(sum, seen.size());
    };
    // The junctions' elevations.
    std::map<std::string, std::string> elevation;
    for (const char* nodes : {"[JUNCTIONS]", "[OUTFALLS]", "[STORAGE]"})
        if (f.sections.count(nodes))
            for (const auto& row : f.sections.at(nodes))
                if (row.size() >= 2) elevation[row[0]] = row[1];
    std::map<std::string, std::string> geom;
    if (f.sections.count("[XSECTIONS]"))
        for (const auto& row : f.sections.at("[XSECTIONS]"))
            if (row.size() >= 3) geom[row[0]] = row[2];
    if (!f.sections.count("[CONDUITS]")) return;
    for (const auto& row : f.sections.at("[CONDUITS]")) {
        if (row.size() < 8) continue;
        const std::string& link = row[0];
        const table_profile* t = nullptr;
        const table_segment* s = find_segment(tables, row[1], row[2], &t);
        if (!s) {
            ADD_FAILURE() << "conduit " << u8(link) << ": in " << where << ", no segment of the table joins "
                          << u8(row[1]) << " and " << u8(row[2]);
            continue;
        }
        double a = 0, b = 0;
        if (read_number(s->length, a) && read_number(row[3], b))
            agree("length " + link, "table", {a, s->length}, where, {b, row[3]}, half_coarser(s->length, row[3]));
        if (geom.count(link) && read_number(geom.at(link), b))
            compare_bore(link, *s, where, geom.at(link), b * 1000, f.notes);
        // The invert at the upstream end: the junction's elevation and the
        // conduit's offset, where the pipe is one pipe.
        const std::size_t i = static_cast<std::size_t>(s->node);
        const bool from_first = t->nodes[i] == row[1];
        const std::vector<double> at_from = pair_numbers(t->invert[from_first ? i : i + 1]);
        double elev = 0, offset = 0;
        if (pair_numbers(s->diameter).size() == 1 && !at_from.empty() && elevation.count(row[1]) &&
            read_number(elevation.at(row[1]), elev) && read_number(row[5], offset)) {
            const double table_invert = from_first ? at_from.back() : at_from.front();
            agree("invert " + row[1] + " of " + link, "table", {table_invert, t->invert[from_first ? i : i + 1]}, where,
                  {elev + offset, elevation.at(row[1]) + " + " + row[5]}, 0.0101);
        }
        // The flow in it: the panel's sum at its upstream node, and the own
        // flows of the nodes above it in the same file.
        double q0 = 0;
        if (!read_number(row[7], q0)) continue;
        const std::size_t from_index = from_first ? i : i + 1;
        const double panel = t->summed_flow[from_index];
        agree("flow in " + link, "side panel", {panel / 3600, fixed(3, panel) + " m3/h"}, where + " Q0",
              {q0, row[7] + " m3/s"}, 0.5e-6 + 1e-9);
        const auto [sum, count] = upstream_sum(row[1]);
        agree("flow in " + link, where + " Q0", {q0, row[7] + " m3/s"}, where + " inflows above it",
              {sum, fixed(6, sum) + " m3/s"}, 0.5e-6 * static_cast<double>(count + 1));
    }
    // Each own flow as the panel shows it.
    for (const table_profile& t : tables)
        for (std::size_t i = 0; i < t.nodes.size(); ++i)
            if (own.count(t.nodes[i]) && t.flow[i] != 0) {
                // A node of two profiles has its flows summed into one inflow.
                double total = 0;
                for (const table_profile& u : tables)
                    for (std::size_t j = 0; j < u.nodes.size(); ++j)
                        if (u.nodes[j] == t.nodes[i] && u.network == t.network && u.drawn) total += u.flow[j];
                agree("own flow " + t.nodes[i], "table", {total / 3600, fixed(3, total) + " m3/h"}, where,
                      {own.at(t.nodes[i]), own_text.at(t.nodes[i]) + " m3/s"}, 0.5e-6 + 1e-9);
            }
}

void compare_epanet(const std::string& path, const std::vector<table_profile>& tables) {
    const inp_file f = read_inp(path);
    const std::string where = "EPANET";
    if (f.sections.count("[PIPES]"))
        for (const auto& row : f.sections.at("[PIPES]")) {
            if (row.size() < 5) continue;
            const table_segment* s = find_segment(tables, row[1], row[2]);
            if (!s) {
                ADD_FAILURE() << "pipe " << u8(row[0]) << ": in " << where << ", no segment of the table joins "
                              << u8(row[1]) << " and " << u8(row[2]);
                continue;
            }
            double a = 0, b = 0;
            if (read_number(s->length, a) && read_number(row[3], b))
                agree("length " + row[0], "table", {a, s->length}, where, {b, row[3]}, half_coarser(s->length, row[3]));
            if (read_number(row[4], b)) compare_bore(row[0], *s, where, row[4], b, f.notes);
        }
    // A junction's elevation is its terrain, its demand the water taken there.
    if (f.sections.count("[JUNCTIONS]"))
        for (const auto& row : f.sections.at("[JUNCTIONS]")) {
            if (row.size() < 3) continue;
            double demand = 0, elev = 0;
            bool compared = false;
            for (const table_profile& t : tables) {
                if (compared || !t.drawn) continue;
                for (std::size_t i = 0; i < t.nodes.size() && !compared; ++i) {
                    if (t.nodes[i] != row[0]) continue;
                    compared = true;
                    double taken = 0;
                    for (const table_profile& u : tables)
                        for (std::size_t j = 0; j < u.nodes.size(); ++j)
                            if (u.nodes[j] == row[0] && u.network == t.network && u.drawn) taken += u.flow[j];
                    if (read_number(row[2], demand))
                        agree("water taken at " + row[0], "table", {taken, fixed(3, taken) + " m3/h"}, where,
                              {demand, row[2] + " m3/h"}, half_coarser("0.000", row[2]));
                    const std::vector<double> ter = pair_numbers(t.terrain[i]);
                    if (!ter.empty() && read_number(row[1], elev))
                        agree("terrain " + row[0], "table", {ter.front(), t.terrain[i]}, where, {elev, row[1]},
                              half_coarser(t.terrain[i], row[1]));
                }
            }
        }
}

// ---------------------------------------------------------------------------
// The drainage field: one drain length, one width and one count in the
// table, the treatment panel, the statistics and the bill.

// The bill's line of the closing sumps of a drainage field.
constexpr int32_t closing_sump_id = 9009202;

// The panel's "n x L m" over the drainage sketch.
bool panel_drains(int& count, int& length) {
    const std::string caption = Form1->l_DrainageDimensions->Caption();
    return std::sscanf(caption.c_str(), "%dx%d", &count, &length) == 2;
}

void compare_drainage(const std::vector<table_profile>& tables) {
    model_state& m = model();
    const settings_state& st = settings();
    int count = 0, length = 0;
    const bool panel = panel_drains(count, length);
    // The panel's "Rzeczywista długość całkowita [mb]: 144,0".
    std::string total_text;
    const std::string label = Form1->l_DrainageRealLength->Caption();
    if (label.rfind(':') != std::string::npos) total_text = Trim(label.substr(label.rfind(':') + 1));
    std::map<std::string, double> billed;
    for (const odcinek& o : m.profiles)
        for (const mat_stat& line : o.bill) billed[line.main.name] += line.main.quantity;
    const double beds_length = m.project.statistics.drainage_beds_length;
    bool any = false;
    for (std::size_t p = 0; p < m.profiles.size(); ++p)
        for (const table_segment& s : tables[p].segments) {
            if (!czy_jest_drenaz(static_cast<uint16_t>(p), s.node)) continue;
            any = true;
            const std::string name = segment_name(s);
            double l = 0;
            if (panel && read_number(s.length, l))
                agree("drain length " + name, "table", {l, s.length}, "treatment panel",
                      {static_cast<double>(length), Form1->l_DrainageDimensions->Caption()},
                      half_coarser(s.length, "0"));
            double total = 0;
            if (read_number(total_text, total))
                agree("length of the drainage field", "treatment panel", {total, total_text}, "statistics",
                      {beds_length, fixed(2, beds_length) + " m"}, half_coarser(total_text, "0.00"));
            // Every drain is in the bill's pipe of the drain's material and
            // diameter, beside the other segments of that pipe.
            const std::vector<double> d = pair_numbers(s.diameter);
            if (!d.empty()) {
                const std::string pipe = "Rura " + s.material + " " + trimmed(d.front());
                double others = 0;
                for (const table_profile& t : tables)
                    for (const table_segment& g : t.segments) {
                        double gl = 0;
                        if (&g != &s && g.material == s.material && g.diameter == s.diameter &&
                            read_number(g.length, gl))
                            others += gl;
                    }
                const double drains = billed.count(pipe) ? billed.at(pipe) - others : 0;
                agree("drain pipe " + pipe, "statistics", {beds_length, fixed(2, beds_length) + " m"}, "bill",
                      {drains, fixed(2, drains) + " m (besides the other segments' " + fixed(2, others) + ")"},
                      0.005 * 2);
            }
            // The gravel and the sand under and over the drains fill the
            // drain trench the excavation takes, as wide as the table shows.
            const std::string width_text = table_cell_of(static_cast<uint16_t>(p), column_kind::szer, s.node);
            const std::vector<double> widths = pair_numbers(width_text);
            if (widths.empty()) continue;
            const double w = widths.back();
            const std::pair<std::string, double> layers[] = {{msg("msg_Gravel", "żwir gran. 20-40 mm"_cp),
                                                              st.gravel_layer_height},
                                                             {msg("msg_Sand", "piasek"), st.sand_layer_height}};
            for (const auto& [material, height] : layers) {
                const double want = beds_length * height * w;
                const double got = billed.count(material) ? billed.at(material) : 0;
                agree(material + " of the drains", "statistics x table width",
                      {want, fixed(2, beds_length) + " m x " + fixed(2, height) + " m x " + width_text + " m"}, "bill",
                      {got, fixed(3, got) + " m3"}, 0.0005 + beds_length * height * 0.005);
            }
        }
    if (!any) ADD_FAILURE() << "no drainage field in the project";
    // The closing sumps of the field: the bill's lines of them and the
    // estimate's positions made from those lines, where the estimate
    // prices them.
    std::map<std::string, double> closing;
    for (const odcinek& o : m.profiles)
        for (const mat_stat& line : o.bill)
            if (line.main.id == closing_sump_id) closing[line.main.name] += line.main.quantity;
    if (closing.empty()) ADD_FAILURE() << "no closing sump of the drainage field in the bill";
    if (cost_data().estimates.empty()) return;
    std::map<std::string, double> positions;
    for (const koszt_element& e : cost_data().estimates.front().elements)
        for (const koszt_pozycja& p : e.positions)
            if (closing.count(p.key)) positions[p.key] += p.ilosc;
    for (const auto& [name, count] : positions)
        agree("count of " + name, "bill", {closing.at(name), fixed(0, closing.at(name))}, "estimate",
              {count, fixed(2, count)}, 0.005);
}

// ---------------------------------------------------------------------------
// The bill, the statistics and the estimate.

// A bill line's pipe diameter word: "Rura PVC-U 200" 200, "Rura beton
// 400/600" 400/600, "Rura PE, SDR17, 160x9.5 mm" 160. Empty for a line that
// counts pieces of a given length.
std::string bill_diameter(const std::string& name) {
    if (name.rfind("Rura ", 0) != 0 || name.find("l=") != std::string::npos) return {};
    std::string last = name.substr(name.rfind(' ') + 1);
    if (last == "mm") {
        const std::string before = Trim(name.substr(0, name.size() - 3));
        last = before.substr(before.rfind(' ') + 1);
        last = last.substr(0, last.find('x'));
    }
    return pair_numbers(last).empty() ? std::string() : last;
}

// A bill line that counts bars of a pipe series: "Rura PVC, Wavin,
// 200x5.9 mm, l=3 m" gives its diameter word and the bar's length (m).
bool bill_bars(const std::string& name, std::string& diameter, double& bar) {
    const std::size_t l = name.rfind(" mm, l=");
    if (name.rfind("Rura ", 0) != 0 || l == std::string::npos) return false;
    const std::string before = name.substr(0, l);
    std::string word = before.substr(before.rfind(' ') + 1);
    word = word.substr(0, word.find('x'));
    std::string length = name.substr(l + 7);
    if (length.size() > 2 && length.substr(length.size() - 2) == " m") length.resize(length.size() - 2);
    if (pair_numbers(word).empty() || !read_number(length, bar)) return false;
    diameter = word;
    return true;
}

void compare_bill_and_statistics(const std::vector<table_profile>& tables) {
    model_state& m = model();
    // The statistics as the drawing of every profile leaves them for their
    // window, then the bill as its window makes it.
    draw_sheet(Form1->tb_PreviewProfile, -1);
    zestawienie_materialow(0);
    double table_length = 0;
    for (std::size_t p = 0; p < m.profiles.size(); ++p) {
        const table_profile& t = tables[p];
        const odcinek& o = m.profiles[p];
        // The pipes' lengths by diameter: the table's and the bill's. A
        // drainage field's drains and vent are the drainage check's.
        std::map<std::string, std::pair<double, int>> by_table, by_bill;
        bool drains = false;
        for (const table_segment& s : t.segments) drains = drains || czy_jest_drenaz(static_cast<uint16_t>(p), s.node);
        for (const table_segment& s : t.segments) {
            double l = 0;
            const std::vector<double> d = pair_numbers(s.diameter);
            // A segment whose diameter is not given shows 0, and the bill
            // has its pipe of diameter 0.
            if (!read_number(s.length, l) || d.empty() || d.front() < 0) continue;
            std::string key;
            for (const double v : d) key += (key.empty() ? "" : "/") + trimmed(v);
            // The step of a cascade outside a sump is laid of the pipe
            // leaving it: the bill counts its height with the segment.
            const wezel& w = o.nodes.at(static_cast<std::size_t>(s.node));
            const double step = jest_kaskada(static_cast<uint16_t>(p), s.node) && !jest_obiekt2(w.obiekt, "studzienki")
                                    ? std::fabs(w.dno.s1 - w.dno.s2)
                                    : 0;
            by_table[key].first += l + step;
            ++by_table[key].second;
            table_length += l;
        }
        // Pipes of a series cut into bars are bought whole: the bars'
        // length covers the pipe and exceeds it by less than a bar a
        // segment.
        std::map<std::string, double> longest_bar;
        for (const mat_stat& line : o.bill) {
            std::string d = bill_diameter(line.main.name);
            double bar = 0;
            const bool bars = d.empty() && bill_bars(line.main.name, d, bar);
            if (d.empty()) continue;
            std::string key;
            for (const double v : pair_numbers(d)) key += (key.empty() ? "" : "/") + trimmed(v);
            by_bill[key].first += bars ? line.main.quantity * bar : line.main.quantity;
            if (bars) longest_bar[key] = std::max(longest_bar[key], bar);
        }
        const std::string where = "bill of " + o.nazwa;
        if (drains) by_table.clear(), by_bill.clear();
        for (const auto& [key, l] : by_table) {
            const auto it = by_bill.find(key);
            if (it == by_bill.end()) {
                ADD_FAILURE() << "pipe DN " << u8(key) << " of " << u8(o.nazwa) << ": table " << fixed(2, l.first)
                              << " m vs " << u8(where) << " (none)";
                continue;
            }
            const std::string quantity = "length of pipe DN " + key + " in " + o.nazwa;
            if (longest_bar.count(key)) {
                count_compared("table", where);
                const double bought = it->second.first, waste = bought - l.first;
                if (waste < -0.005 * l.second - 1e-9 || waste >= longest_bar.at(key) * l.second)
                    ADD_FAILURE() << u8(quantity) << ": table " << fixed(2, l.first) << " m vs " << u8(where) << " "
                                  << fixed(2, bought) << " m in bars of at most " << trimmed(longest_bar.at(key))
                                  << " m";
                continue;
            }
            agree(quantity, "table", {l.first, fixed(2, l.first) + " m"}, where,
                  {it->second.first, fixed(2, it->second.first) + " m"}, 0.005 * l.second + 1e-9);
        }
        for (const auto& [key, l] : by_bill)
            if (!by_table.count(key))
                ADD_FAILURE() << "pipe DN " << u8(key) << " of " << u8(o.nazwa) << ": table (none) vs " << u8(where)
                              << " " << fixed(2, l.first) << " m";
        // The excavation: the bill's lines and the statistics.
        const std::map<std::string, int> volumes = {
            {msg("msg_TrenchExcavation", "Wykop liniowy"), vs_volume_trench},
            {msg("msg_PitsExcavation", "Wykopy pod studzienki"), vs_volume_pits},
            {msg("msg_PlantExcavation", "Wykopy pod obiekty oczyszczalni"), vs_volume_plant}};
        for (const auto& [name, row] : volumes) {
            double billed = 0;
            for (const mat_stat& line : o.bill)
                if (line.main.name == name) billed += line.main.quantity;
            const double stat = o.volume_totals[static_cast<std::size_t>(row)];
            agree(name + " of " + o.nazwa, "statistics", {stat, fixed(3, stat) + " m3"}, "bill",
                  {billed, fixed(3, billed) + " m3"}, 0.0005);
        }
    }
    const project_statistics& s = m.project.statistics;
    agree("length of the project", "table", {table_length, fixed(2, table_length) + " m"}, "statistics",
          {s.length, fixed(2, s.length) + " m"}, 0.005 * static_cast<double>(tables.size() + 1) + 1e-9);
    double trench = 0, pits = 0, plant = 0, excavation = 0;
    for (const odcinek& o : m.profiles) {
        trench += o.volume_totals[vs_volume_trench];
        pits += o.volume_totals[vs_volume_pits];
        plant += o.volume_totals[vs_volume_plant];
        excavation += o.volume_totals[vs_volume_excavation];
    }
    agree("excavation", "statistics (trench + pits + plant)",
          {trench + pits + plant, fixed(3, trench + pits + plant) + " m3"}, "statistics (all)",
          {s.volume_excavation, fixed(3, s.volume_excavation) + " m3"}, 0.0005);
    agree("excavation", "statistics of the profiles", {excavation, fixed(3, excavation) + " m3"},
          "statistics of the project", {s.volume_excavation, fixed(3, s.volume_excavation) + " m3"}, 0.0005);
}

// An RTF document's text: its control words and groups left out, its
// escaped bytes put back.
std::string rtf_text(const std::string& rtf) {
    std::string out;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{' || c == '}' || c == '\r' || c == '\n') continue;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i + 1 >= rtf.size()) break;
        const char next = rtf[i + 1];
        if (next == '\'' && i + 3 < rtf.size()) {
            out += static_cast<char>(std::stoi(rtf.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else if (next == '\\' || next == '{' || next == '}') {
            out += next;
            ++i;
        } else {
            std::size_t j = i + 1;
            while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
            const std::string word = rtf.substr(i + 1, j - i - 1);
            while (j < rtf.size() && (rtf[j] == '-' || std::isdigit(static_cast<unsigned char>(rtf[j])))) ++j;
            if (j < rtf.size() && rtf[j] == ' ') ++j;
            if (word == "par" || word == "line" || word == "cell" || word == "row") out += '\n';
            if (word == "tab") out += '\t';
            i = j - 1;
        }
    }
    return out;
}

// The number after `label` in the text, from `from`; npos when none.
std::size_t number_after(const std::string& text, const std::string& label, std::size_t from, std::string& number) {
    const std::size_t at = text.find(label, from);
    if (at == std::string::npos) return at;
    std::size_t i = at + label.size();
    std::size_t j = i;
    while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == ',' || text[j] == '.' ||
                               text[j] == ' ' || text[j] == '\xA0' || text[j] == '-'))
        ++j;
    number = Trim(text.substr(i, j - i));
    while (!number.empty() && (number.back() == ',' || number.back() == '.')) number.pop_back();
    return j;
}

void compare_estimate(const agreement_options& options) {
    kosztorysy& c = cost_data();
    if (c.estimates.empty()) {
        if (!options.estimate) return;
        tKosztorys->FormShow(tKosztorys);
        Form1->kosztorysuj();
    }
    if (c.estimates.empty()) {
        ADD_FAILURE() << "no estimate made";
        return;
    }
    const model_state& m = model();
    // Each position's quantity as the bill and the statistics give it.
    std::map<std::string, double> billed;
    for (const odcinek& o : m.profiles)
        for (const mat_stat& line : o.bill) billed[line.main.name] += line.main.quantity;
    const kosztorys& k = c.estimates.front();
    std::map<std::string, double> positions;
    for (const koszt_element& e : k.elements)
        for (const koszt_pozycja& p : e.positions) positions[p.key] += p.ilosc;
    for (const auto& [key, quantity] : positions) {
        if (key == "Wykop mechaniczny") {
            const double stat = m.project.statistics.volume_excavation;
            agree("excavation", "statistics", {stat, fixed(3, stat) + " m3"}, "estimate",
                  {quantity, fixed(2, quantity) + " m3"}, 0.005 + 1e-9);
        }
        const auto it = billed.find(key);
        if (it != billed.end() && bill_diameter(key).size())
            agree("quantity of " + key, "bill", {it->second, fixed(2, it->second)}, "estimate",
                  {quantity, fixed(2, quantity)}, 0.005 + 1e-9);
    }
    // The printed estimate: every value is its printed quantity times its
    // printed unit price; the total is the values' sum.
    tskojarzone->wypelnij_wzorzec(folders().config_folder + "templates/kosztorys.wzr", false);
    const std::string rtf = folders().config_folder + "kosztorys.rtf";
    if (!FileExists(rtf)) {
        ADD_FAILURE() << "no printed estimate";
        return;
    }
    const std::string text = rtf_text(read_file(rtf));
    std::size_t at = 0;
    double sum = 0;
    int count = 0;
    for (;;) {
        std::string q, price, value;
        at = number_after(text, "ilość: "_cp, at, q);
        if (at == std::string::npos) break;
        const std::size_t p = number_after(text, "cena jedn.: ", at, price);
        const std::size_t v = p == std::string::npos ? p : number_after(text, "netto: ", p, value);
        if (v == std::string::npos) break;
        at = v;
        double a = 0, b = 0, w = 0;
        if (!read_number(q, a) || !read_number(price, b) || !read_number(value, w)) {
            ADD_FAILURE() << "printed estimate: a position not read: " << q << " x " << price << " = " << value;
            continue;
        }
        // In hundredths, halves away from zero.
        const long long hundredths = std::llround(a * 100) * std::llround(b * 100);
        const double product = static_cast<double>((hundredths >= 0 ? hundredths + 50 : hundredths - 50) / 100) / 100;
        agree("value of position " + std::to_string(count + 1), "printed quantity x unit price",
              {product, q + " x " + price + " = " + fixed(2, product)}, "printed estimate", {w, value}, 0.005 + 1e-9);
        sum += w;
        ++count;
    }
    if (count == 0) {
        ADD_FAILURE() << "printed estimate: no position read";
        return;
    }
    std::string total;
    bool one_element = std::all_of(k.elements.begin(), k.elements.end(),
                                   [](const koszt_element& e) { return e.ilosc == 1 || e.ilosc == 0; });
    if (c.estimates.size() == 1 && one_element &&
        number_after(text, "Ogółem netto: "_cp, 0, total) != std::string::npos) {
        double t = 0;
        if (read_number(total, t))
            agree("net total", "sum of the printed values", {sum, fixed(2, sum)}, "printed estimate",
                  {t * k.sign, total}, 0.005 * count);
    }
}

}  // namespace

std::map<std::string, int> expect_outputs_agree(const std::string& project, const std::string& folder,
                                                const agreement_options& options) {
    SCOPED_TRACE("outputs of " + project);
    std::map<std::string, int> counts;
    model_state& m = model();
    if (m.profiles.empty()) return counts;
    compared = &counts;
    auto& ui = dynamic_cast<HeadlessServices&>(services());
    // The warnings a drawing or the estimate shows on the way are closed.
    const bool declining = ui.decline_unscripted;
    ui.decline_unscripted = true;
    std::vector<bool> drawn;
    for (const odcinek& o : m.profiles) drawn.push_back(o.rysuj);
    const uint16_t shown_profile = m.current_profile;

    // The flows as the side panel shows them now, before anything that
    // could sum them again.
    std::vector<std::vector<double>> flow(m.profiles.size()), summed(m.profiles.size());
    for (std::size_t p = 0; p < m.profiles.size(); ++p)
        for (const wezel& w : m.profiles[p].nodes) {
            flow[p].push_back(w.flow);
            summed[p].push_back(w.sflow);
        }

    // The network files through the export command, as a user makes them.
    bool sewers = false, water = false;
    for (const odcinek& o : m.profiles) {
        sewers = sewers || (o.rysuj && o.networktype == 'k' && o.nodes.size() > 1);
        water = water || (o.rysuj && o.networktype == 'w' && o.nodes.size() > 1);
    }
    ForceDirectories(folder);
    const std::string swmm = path_join(folder, "agreement_swmm.inp");
    const std::string epanet = path_join(folder, "agreement_epanet.inp");
    DeleteFile(swmm);
    DeleteFile(epanet);
    if (sewers) {
        ui.choose_file(swmm, 2);
        user::choose_menu(Form1->mi_Export);
    }
    if (water) {
        std::vector<std::string> problems;
        Form1->create_epa_water(epanet, problems);
    }

    std::vector<table_profile> tables;
    for (std::size_t p = 0; p < m.profiles.size(); ++p) {
        tables.push_back(read_table(static_cast<uint16_t>(p)));
        tables.back().drawn = drawn[p];
        tables.back().flow = flow[p];
        tables.back().summed_flow = summed[p];
    }
    if (FileExists(swmm)) {
        SCOPED_TRACE("SWMM");
        compare_swmm(swmm, tables);
    }
    if (FileExists(epanet)) {
        SCOPED_TRACE("EPANET");
        compare_epanet(epanet, tables);
    }
    for (std::size_t p = 0; p < m.profiles.size(); ++p) {
        if (m.profiles[p].nodes.size() < 2) continue;
        SCOPED_TRACE("profile " + u8(m.profiles[p].nazwa));
        compare_profile_sheet(static_cast<uint16_t>(p), tables[p]);
        compare_scheme(static_cast<uint16_t>(p), tables[p]);
        compare_sections(static_cast<uint16_t>(p), tables[p]);
    }
    compare_sump_sheets(tables);
    compare_bill_and_statistics(tables);
    compare_estimate(options);
    if (options.drainage) {
        SCOPED_TRACE("drainage field");
        compare_drainage(tables);
    }

    for (std::size_t p = 0; p < m.profiles.size(); ++p) m.profiles[p].rysuj = drawn[p];
    Form1->tb_PreviewProfile->SetDown(true);
    user::choose_tab(Form1->tab_profile, shown_profile);
    ui.decline_unscripted = declining;
    compared = nullptr;
    return counts;
}
