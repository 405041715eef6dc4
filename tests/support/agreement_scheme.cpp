// The agreement check of the network scheme and of the treatment plant on
// it: the segments' descriptions and the nodes' labels as the user's
// templates write them, the nodes' places against their typed coordinates,
// and the drainage field's drains.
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
#include "drawing/scheme_sheet.h"
#include "forms/rys1.h"
#include "model/columns.h"
#include "model/objects.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/sumps.h"
#include "platform/input.h"
#include "platform/sysutils.h"
#include "support/agreement_parts.h"

namespace agreement {

namespace {

// A text of a drawn sheet with where it stands and how it is turned.
struct drawn_text {
    point3 at;
    double height = 0;
    int rotation = 0;
    std::string text;
};

std::vector<drawn_text> drawn_texts(const DXF_Object& drawing) {
    std::vector<drawn_text> out;
    for (const auto& layer : drawing.layers())
        for (const auto& list : layer->entity_lists())
            for (const auto& e : list->entities())
                if (const auto* t = dynamic_cast<const Text_*>(e.get()); t && !dynamic_cast<const Attrib_*>(t))
                    out.push_back({t->position(), t->height, t->rotation, t->text.str()});
    return out;
}

// A template of a description: its fixed pieces and the codes ("@_td_..."
// without the "@_") between them.
struct piece {
    bool code = false;
    std::string text;
};

std::vector<piece> pieces_of(const std::string& pattern) {
    std::vector<piece> out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (pattern.compare(i, 2, "@_") == 0) {
            std::size_t j = i + 2;
            while (j < pattern.size() && (std::isalnum(static_cast<unsigned char>(pattern[j])) || pattern[j] == '_'))
                ++j;
            out.push_back({true, pattern.substr(i + 2, j - i - 2)});
            i = j;
            continue;
        }
        const std::size_t next = pattern.find("@_", i);
        const std::string literal = pattern.substr(i, next == std::string::npos ? std::string::npos : next - i);
        out.push_back({false, literal});
        i += literal.size();
    }
    return out;
}

bool number_char(char c) { return (c >= '0' && c <= '9') || c == ',' || c == '.' || c == '-' || c == '/' || c == '_'; }

// A code by its Polish name: the English names the templates also take.
std::string code_name(const std::string& code) {
    static const std::map<std::string, std::string> polish = {
        {"td_length", "td_dlugosc"},
        {"td_slope", "td_spadek"},
        {"td_slope_unit", "td_spadek_jednostka"},
        {"td_diameter", "td_srednica"},
        {"td_node", "td_wezel"},
        {"td_depth", "td_zaglebienie"},
        {"td_width", "td_szerokosc"},
        {"td_chainage", "td_odleglosc"},
        {"td_ground_level", "td_rzedna_terenu"},
        {"td_angle", "td_kat"},
        {"td_bottom_levels", "td_rzedne_dna"},
        {"ts_bottom_ordinate", "ts_rzedna_dna"},
        {"ts_name", "ts_nazwa"},
        {"td_summary_flow_as_node", "td_przeplyw_caly_jako_wezel"},
        {"td_flow_from_section_as_node", "td_przeplyw_z_odc_jako_wezel"},
    };
    const auto it = polish.find(code);
    return it == polish.end() ? code : it->second;
}

// The codes whose values are numbers (or pairs of them, "400/600", or
// levels joined by "_").
bool numeric_code(const std::string& code) {
    static const char* const numbers[] = {"td_srednica",
                                          "td_dlugosc",
                                          "td_spadek",
                                          "td_zaglebienie",
                                          "td_szerokosc",
                                          "td_odleglosc",
                                          "td_rzedna_terenu",
                                          "td_kat",
                                          "td_rzedne_dna",
                                          "ts_rzedna_dna",
                                          "td_przeplyw_caly_jako_wezel",
                                          "td_przeplyw_z_odc_jako_wezel"};
    return std::find_if(std::begin(numbers), std::end(numbers), [&](const char* n) { return code == n; }) !=
           std::end(numbers);
}

// Whether a value can be the code's: a numeric code's is a number.
bool fits(const std::string& code, const std::string& value) {
    if (!numeric_code(code)) return true;
    return !value.empty() && std::all_of(value.begin(), value.end(), number_char);
}

// Reads a text as the template writes it: each code's value. False when
// the text is not the template's.
bool read_template(const std::vector<piece>& pieces, std::size_t k, const std::string& text, std::size_t at,
                   std::map<std::string, std::string>& values) {
    if (k == pieces.size()) return at == text.size();
    const piece& p = pieces[k];
    if (!p.code) {
        if (text.compare(at, p.text.size(), p.text) != 0) return false;
        return read_template(pieces, k + 1, text, at + p.text.size(), values);
    }
    const std::string code = code_name(p.text);
    if (k + 1 == pieces.size()) {
        values[code] = text.substr(at);
        return fits(code, values[code]);
    }
    // Each place the value can end: where the next fixed piece stands, the
    // nearest first; or, before a code side by side with it
    // ("@_td_spadek@_td_spadek_jednostka", "@_td_material@_td_srednica"), a
    // number as long as it reads, anything else as short as it can be. A
    // numeric code's value reads as a number.
    const piece& next = pieces[k + 1];
    std::vector<std::size_t> ends;
    if (!next.code)
        for (std::size_t end = text.find(next.text, at); end != std::string::npos; end = text.find(next.text, end + 1))
            ends.push_back(end);
    else
        for (std::size_t end = at; end <= text.size(); ++end) ends.push_back(end);
    if (next.code && numeric_code(code)) std::reverse(ends.begin(), ends.end());
    for (const std::size_t end : ends) {
        values[code] = text.substr(at, end - at);
        if (fits(code, values[code]) && read_template(pieces, k + 1, text, end, values)) return true;
    }
    return false;
}

bool read_template(const std::string& pattern, const std::string& text, std::map<std::string, std::string>& values) {
    values.clear();
    const std::vector<piece> pieces = pieces_of(pattern);
    const bool any_code = std::any_of(pieces.begin(), pieces.end(), [](const piece& p) { return p.code; });
    return any_code && read_template(pieces, 0, text, 0, values);
}

double distance_to_segment(const point3& p, const point3& a, const point3& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

point3 scheme_point(const wezel& w) { return {w.drawn->scheme_x, w.drawn->scheme_y, 0}; }

// The cells of a node the table shows a template's code as, by the code.
struct code_cell {
    const char* code;
    const char* quantity;
    column_kind kind;
};
constexpr code_cell shown_as_cells[] = {
    {"td_zaglebienie", "depth", column_kind::zag},
    {"td_szerokosc", "trench width", column_kind::szer},
    {"td_odleglosc", "chainage", column_kind::odl},
    {"td_rzedna_terenu", "terrain", column_kind::ter},
    {"td_kat", "angle", column_kind::kat},
    {"td_przeplyw_caly_jako_wezel", "flow", column_kind::sflow},
    {"td_przeplyw_z_odc_jako_wezel", "own flow", column_kind::flow},
};

// The lines of the nodes' label templates ("\P" between lines).
std::vector<std::string> label_lines() {
    std::vector<std::string> out;
    for (const std::string& pattern : {Form1->cb_NodeDescription->Text(), Form1->cb_NodeWithSumpDescription->Text()}) {
        std::string rest = pattern;
        for (std::size_t at = rest.find("\\P");; at = rest.find("\\P")) {
            out.push_back(rest.substr(0, at));
            if (at == std::string::npos) break;
            rest = rest.substr(at + 2);
        }
    }
    return out;
}

// Whether a text is a line of a node's label naming a node of the project.
bool node_label_line(const std::string& text) {
    for (const std::string& line : label_lines()) {
        std::map<std::string, std::string> values;
        if (!read_template(line, text, values) || !values.count("td_wezel")) continue;
        for (const odcinek& o : model().profiles)
            for (const wezel& w : o.nodes)
                if (w.wez == values["td_wezel"]) return true;
    }
    return false;
}

// The slope's unit a template writes after the slope.
double unit_factor_of(const std::string& unit) { return unit.find('\x89') != std::string::npos ? 10 : 1; }

}  // namespace

// The scheme, one profile at a time, its segments described as the user's
// template describes them (the main window's "Opis odcinka"). The default
// template writes the diameter, the length and the slope with its unit;
// a template's code the check does not know (the user's own words, the
// pipe's class, a formula) is read over and compared nowhere. A segment's
// description belongs to the segment it stands nearest to, along or
// beside it.
void compare_scheme(uint16_t p, const table_profile& t) {
    const std::string file = draw_sheet(Form1->tb_PreviewScheme, p);
    const auto drawing = DXF_Object::create_from_file(file);
    const std::vector<drawn_text> texts = drawn_texts(*drawing);
    const odcinek& o = model().profiles[p];
    const source_profile src = read_sources(p);
    const std::string where = "scheme";
    const std::string pattern = Form1->cb_SectionDescription->Text();
    user::choose_tab(Form1->tab_profile, p);

    // The segments the scheme describes (not one of no length); the drains
    // of a drainage field take their descriptions, compared with the
    // treatment plant's.
    std::vector<std::size_t> described;
    for (std::size_t i = 0; i + 1 < o.nodes.size(); ++i)
        if (src.length[i] != 0) described.push_back(i);
    // What a description shows that differs from the table's segment, as
    // the disagreements it would tell: empty when it is the segment's.
    struct difference {
        std::string quantity, table, shown;
    };
    const auto differences = [&](std::size_t i, std::map<std::string, std::string>& v) {
        std::vector<difference> out;
        const table_segment& s = t.segments[i];
        const std::string name = segment_name(s);
        const auto number = [&](const std::string& quantity, const std::string& table, const std::string& shown,
                                double value, double factor) {
            std::string expected;
            if (!prints(shown, value, expected, factor))
                out.push_back({(rounded_other_way(shown, value * factor) ? "half rounded: " : "") + quantity, table,
                               shown});
        };
        const auto parts = [](const std::string& text) {
            std::string out;
            for (const std::string& part : split(text, '/')) out += (out.empty() ? "" : "/") + plain_number(Trim(part));
            return out;
        };
        if (v.count("td_dlugosc")) number("length " + name, s.length, v["td_dlugosc"], src.length[i], 1);
        if (v.count("td_spadek"))
            number("slope " + name, s.slope + " %", v["td_spadek"] + " " + v["td_spadek_jednostka"], src.slope[i],
                   unit_factor_of(v["td_spadek_jednostka"]));
        if (!out.empty() && v.count("td_spadek") && out.back().quantity.find("slope") != std::string::npos) {
            // The slope read without its unit.
            std::string expected;
            if (prints(v["td_spadek"], src.slope[i], expected, unit_factor_of(v["td_spadek_jednostka"])))
                out.pop_back();
        }
        if (v.count("td_srednica") && parts(v["td_srednica"]) != parts(s.diameter))
            out.push_back({"diameter " + name, s.diameter, v["td_srednica"]});
        if (v.count("td_material") && Trim(v["td_material"]) != Trim(s.material))
            out.push_back({"material " + name, s.material, v["td_material"]});
        if (v.count("td_wezel") && v["td_wezel"] != t.nodes[i])
            out.push_back({"first node of " + name, t.nodes[i], v["td_wezel"]});
        for (const code_cell& c : shown_as_cells)
            if (v.count(c.code)) {
                const std::string cell = table_cell(c.kind, static_cast<int>(i));
                if (parts(cell) != parts(v[c.code]))
                    out.push_back({std::string(c.quantity) + " at " + t.nodes[i], cell, v[c.code]});
            }
        return out;
    };
    const auto own_pattern = [&](std::size_t i) {
        return entered_description_pattern(pattern, o.nodes[i], &o.nodes[i + 1], model().empty_value);
    };
    // Each description to the nearest segment whose values it shows; one
    // that shows no segment's values to the nearest segment it may describe,
    // whose values it then gets wrong.
    std::map<std::size_t, std::vector<std::map<std::string, std::string>>> found;
    for (const drawn_text& x : texts) {
        // Not a node's label, nor the high vent's own words beside a
        // building, which a loose template may fit too.
        if (node_label_line(x.text) || x.text.rfind("went. wysoka", 0) == 0) continue;
        std::size_t nearest = o.nodes.size(), nearest_agreeing = o.nodes.size();
        double best = std::numeric_limits<double>::infinity(), best_agreeing = best;
        for (const std::size_t i : described) {
            std::map<std::string, std::string> values;
            if (!read_template(own_pattern(i), x.text, values)) continue;
            const double d = distance_to_segment(x.at, scheme_point(o.nodes[i]), scheme_point(o.nodes[i + 1]));
            if (d < best) best = d, nearest = i;
            if (d < best_agreeing && differences(i, values).empty()) best_agreeing = d, nearest_agreeing = i;
        }
        const std::size_t i = nearest_agreeing < o.nodes.size() ? nearest_agreeing : nearest;
        if (i == o.nodes.size()) continue;
        std::map<std::string, std::string> values;
        read_template(own_pattern(i), x.text, values);
        found[i].push_back(values);
    }
    for (const std::size_t i : described) {
        if (czy_jest_drenaz(p, static_cast<int>(i))) continue;
        const std::string name = segment_name(t.segments[i]);
        const std::vector<piece> pieces = pieces_of(own_pattern(i));
        if (std::none_of(pieces.begin(), pieces.end(), [](const piece& x) { return x.code; }))
            continue;  // a template of the user's own words only, or none
        count_compared("table", where);
        const auto it = found.find(i);
        if (it == found.end() || it->second.size() != 1) {
            disagree("description of " + name, "table", "one segment", where,
                     it == found.end() ? std::string("(none)") : std::to_string(it->second.size()) + " descriptions");
            continue;
        }
        for (const difference& d : differences(i, it->second.front())) {
            count_compared("table", where);
            disagree(d.quantity, "table", d.table, where, d.shown);
        }
        count_compared("table", where);
    }
}

}  // namespace agreement
