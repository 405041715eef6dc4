// The agreement check of the network scheme and of the treatment plant on
// it: the segments' descriptions and the nodes' labels as the user's
// templates write them, the nodes' places against their typed coordinates,
// and the drainage field's drains.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <functional>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "drawing/containers.h"
#include "drawing/drawing_state.h"
#include "drawing/entities.h"
#include "drawing/profile_sheet.h"
#include "drawing/scheme_sheet.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/columns.h"
#include "model/drainage.h"
#include "model/messages.h"
#include "model/objects.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/sumps.h"
#include "model/tanks.h"
#include "model/utils.h"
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
                    out.push_back({t->position(), t->height(), t->rotation(), t->text.str()});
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
        {"td_pipe_level", "td_rzedna_rury"},
        {"ts_bottom_ordinate", "ts_rzedna_dna"},
        {"ts_name", "ts_nazwa"},
        {"td_summary_flow_as_node", "td_przeplyw_caly_jako_wezel"},
        {"td_flow_from_section_as_node", "td_przeplyw_z_odc_jako_wezel"},
        {"to_diameter", "to_srednica"},
        {"to_length", "to_dlugosc"},
        {"to_type", "to_typ"},
        {"tk_diameter", "tk_srednica"},
        {"tk_distance_from_begin", "tk_odleglosc_od_pocz"},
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
                                          "td_rzedna_rury",
                                          "ts_rzedna_dna",
                                          "td_przeplyw_caly_jako_wezel",
                                          "td_przeplyw_z_odc_jako_wezel",
                                          "to_srednica",
                                          "to_dlugosc",
                                          "tk_srednica",
                                          "tk_odleglosc_od_pocz"};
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
    {"td_rzedna_rury", "invert", column_kind::dno},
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

// A text with each "@_" turned into "\x7f_", so that a template reads it
// as words, not as a code (a mark Trim keeps).
std::string literal_codes(std::string text) {
    for (std::size_t at = text.find("@_"); at != std::string::npos; at = text.find("@_", at + 2)) text[at] = '\x7f';
    return text;
}

// An annotation's own description, as its editor fills it (each one-letter
// code once, the first place it stands), turned into a template the check
// reads: the codes it compares by their names, any other code ("@h", a
// family's "@pd") read over as a value of its own.
std::string editor_pattern(std::string text, std::initializer_list<std::pair<const char*, const char*>> named) {
    // A template's code typed into an editor's description is no code of
    // the editor's: its words stand on the sheet as typed.
    text = literal_codes(text);
    for (const auto& [code, name] : named)
        if (const std::size_t at = text.find(code); at != std::string::npos)
            text.replace(at, std::string(code).size(), std::string("@_") + name);
    std::string out;
    int other = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '@' && i + 1 < text.size() && std::isalpha(static_cast<unsigned char>(text[i + 1]))) {
            std::size_t end = i + 2;
            if (end < text.size() && (text[end] == 'd' || text[end] == 'o')) ++end;
            out += "@_other" + std::to_string(++other);
            i = end - 1;
            continue;
        }
        out += text[i];
    }
    return out;
}

// Whether a description's value of a numeric code shows `value` as the
// description prints it: at `decimals` (the templates' "%f", two), or, for
// an editor's code (-1, written whole by FloatToStr), the value itself;
// true where the template has no such code.
bool shows(const std::map<std::string, std::string>& values, const char* code, double value, int decimals) {
    const auto it = values.find(code);
    if (it == values.end()) return true;
    double v = 0;
    if (decimals < 0) return read_number(it->second, v) && v == value;
    std::string expected;
    return prints(it->second, decimals, value, expected);
}

// The decimals the main window's templates print a code with ("@_td_..."
// as the table's column, the casings' and crossings' numbers as "%f").
int template_decimals(column_kind k) { return model().column_kind_decimals[static_cast<std::size_t>(index_of(k))]; }

bool shows(const std::map<std::string, std::string>& values, const char* code, const std::string& text) {
    const auto it = values.find(code);
    return it == values.end() || Trim(it->second) == Trim(text);
}

// The casing pipes and the crossings of a profile on its scheme: each
// described once, by its own description (the editor's codes) or by the
// main window's template, showing the values its editor holds. A casing
// of no length is not drawn; a description of the user's own words only
// is not read.
void compare_scheme_annotations(uint16_t p, const std::vector<drawn_text>& texts,
                                const std::set<const drawn_text*>& taken_by_segments, const std::string& where) {
    const odcinek& o = model().profiles[p];
    std::set<const drawn_text*> claimed = taken_by_segments;
    const auto find = [&](const std::string& pattern,
                          const std::function<bool(const std::map<std::string, std::string>&)>& fits_entry,
                          std::string& seen) {
        for (const drawn_text& x : texts) {
            std::map<std::string, std::string> values;
            if (claimed.count(&x)) continue;
            // A description of words only stands as it is.
            const std::string text = literal_codes(Trim(x.text));
            if (pattern.find("@_") == std::string::npos ? text != pattern : !read_template(pattern, text, values))
                continue;
            if (fits_entry(values)) {
                claimed.insert(&x);
                return true;
            }
            if (seen.empty()) seen = x.text;
        }
        return false;
    };
    if (!Form1->tb_HideProtectingPipes->Down())
        for (const oslonowa& c : o.casings) {
            if (c.node_id == 0 || c.length == 0) continue;
            std::string pattern = Form1->cb_ProtectingPipeDescLikeInEditor->Checked()
                                      ? editor_pattern(c.description, {{"@d", "to_srednica"},
                                                                       {"@l", "to_dlugosc"},
                                                                       {"@m", "to_material"},
                                                                       {"@t", "to_typ"}})
                                      : Form1->e_ProtectingPipeDescription->Text();
            // The casing's kind and material put in, so that a casing of no
            // kind reads as the words round its numbers.
            for (const auto& [code, value] : {std::pair{"@_to_typ", c.kind}, std::pair{"@_to_material", c.material}})
                if (const std::size_t at = pattern.find(code); at != std::string::npos)
                    pattern.replace(at, std::string(code).size(), value);
            pattern = Trim(pattern);
            if (pattern.empty()) continue;
            const double length = std::fabs(c.length);
            // The editor's codes write a number whole, the templates' the
            // length with two decimals and the diameter whole.
            const int decimals = Form1->cb_ProtectingPipeDescLikeInEditor->Checked() ? -1 : 2;
            std::string seen;
            count_compared("casing editor", where);
            if (!find(
                    pattern,
                    [&](const std::map<std::string, std::string>& v) {
                        return shows(v, "to_srednica", c.diameter, -1) && shows(v, "to_dlugosc", length, decimals) &&
                               shows(v, "to_typ", c.kind) && shows(v, "to_material", c.material);
                    },
                    seen))
                disagree("casing at chainage " + fixed(2, c.chainage + c.distance), "casing editor",
                         c.kind + " " + trimmed(c.diameter) + " mm, " + trimmed(length) + " m", where,
                         seen.empty() ? std::string("(no description)") : seen);
        }
    if (!Form1->tb_HideCrossing->Down())
        for (const kolizja& k : o.crossings) {
            if (k.node_id == 0) continue;
            std::string pattern =
                Form1->cb_CrossingDescLikeInEditor->Checked()
                    ? editor_pattern(k.description,
                                     {{"@m", "tk_medium"}, {"@l", "tk_odleglosc_od_pocz"}, {"@d", "tk_srednica"}})
                    : Form1->e_CrossingDescription->Text();
            pattern = Trim(pattern);
            if (pattern.empty() || pattern.find('|') != std::string::npos) continue;
            std::string seen;
            count_compared("crossing editor", where);
            if (!find(
                    pattern,
                    [&](const std::map<std::string, std::string>& v) {
                        // The editor and the templates write the diameter
                        // whole and the chainage with two decimals.
                        return shows(v, "tk_medium", k.medium) && shows(v, "tk_srednica", k.diameter, -1) &&
                               shows(v, "tk_odleglosc_od_pocz", k.chainage + k.distance, 2);
                    },
                    seen))
                disagree("crossing at chainage " + fixed(2, k.chainage + k.distance), "crossing editor",
                         k.medium + " " + trimmed(k.diameter), where,
                         seen.empty() ? std::string("(no description)") : seen);
        }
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
bool own_layer(int element);

namespace {

// The words of a node's object for which the scheme draws a fitting's
// symbol at the node on the symbols' layer (a valve, a gate valve or
// tapping, a hydrant, a standpipe, an air valve, a drain, a water tank). A
// tee or an elbow is no symbol on a plan: the pipes meet or turn there; a
// cabinet, a transition and a riser are drawn on the layers of the pipes
// and the objects.
bool draws_fitting_symbol(const std::string& object) {
    const std::string lower = LowerCase(object);
    for (const char* word : {"zasuwa", "nawiertka", "zawor", "hydrant", "zdroj", "odpowietrznik", "spust", "zbiornikw"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

// The points an entity of a symbol is drawn through.
std::vector<point3> entity_points(const DXF_Entity* e) {
    if (const auto* l = dynamic_cast<const Line_*>(e)) return {l->position(), l->end_point()};
    if (const auto* q = dynamic_cast<const Point_*>(e)) return {q->position()};
    return {};
}

}  // namespace

// The fittings of a profile on its scheme, both ways: every node whose
// object the scheme draws a symbol for has one at its place (an entity of
// the symbols' layer within a few symbol sizes of its point), and every
// entity of that layer stands at a node that holds an object. Read where
// the symbols have a layer of their own.
void compare_fittings_on_scheme(uint16_t p, const DXF_Object& scheme) {
    if (!own_layer(element_obi_symb) || !element_drawn(element_obi_symb, p)) return;
    const odcinek& o = model().profiles[p];
    const std::vector<const DXF_Entity*> symbols = on_layer(scheme, layer_of(element_obi_symb));
    const double reach = 4 * settings().symbol_size_factor * drawing().units_per_metre;
    const auto near_point = [&](const DXF_Entity* e, const point3& at) {
        for (const point3& q : entity_points(e))
            if (std::hypot(q.x - at.x, q.y - at.y) <= reach) return true;
        return false;
    };
    const std::string where = "scheme";
    // Whether a symbol stands at each node, whatever its object, for the
    // count of each kind of object (compare_object_kinds).
    std::vector<bool>& at_node = scheme_fittings[p];
    at_node.clear();
    for (const wezel& w : o.nodes) {
        const point3 here = scheme_point(w);
        at_node.push_back(std::any_of(symbols.begin(), symbols.end(),
                                      [&](const DXF_Entity* e) { return near_point(e, here); }));
    }
    for (const wezel& w : o.nodes) {
        if (!draws_fitting_symbol(w.obiekt)) continue;
        const point3 at = scheme_point(w);
        count_compared("table", where);
        if (std::none_of(symbols.begin(), symbols.end(), [&](const DXF_Entity* e) { return near_point(e, at); }))
            disagree("fitting at node " + w.wez, "table", w.obiekt, where,
                     "(no symbol within " + fixed(2, reach / drawing().units_per_metre) + " m of the layout)");
    }
    // A water-meter set (and a building entry) draws its valves and meter
    // on the service pipe 1.5 m on from its node, less its offset (the
    // object's second variable of side 2), where a building is its wall.
    const auto near_set = [&](const DXF_Entity* e, const wezel& w) {
        const std::string lower = LowerCase(w.obiekt);
        if (lower != "zestaw wodomierzowy" && lower != "wejscie do budynku") return false;
        const std::string var = w.var2.str();
        const std::vector<std::string> v = split(var, '|');
        double h = 0;
        if (v.size() > 1) read_number(v[1], h);
        const double far = reach + (1.5 + std::fabs(h)) * drawing().units_per_metre;
        for (const point3& q : entity_points(e))
            if (std::hypot(q.x - scheme_point(w).x, q.y - scheme_point(w).y) <= far) return true;
        return false;
    };
    for (const DXF_Entity* e : symbols) {
        const bool at_object = std::any_of(o.nodes.begin(), o.nodes.end(), [&](const wezel& w) {
            return !w.obiekt.empty() && (near_point(e, scheme_point(w)) || near_set(e, w));
        });
        if (at_object) continue;
        const std::vector<point3> points = entity_points(e);
        const point3 at = points.empty() ? point3{} : points.front();
        count_compared("table", where);
        disagree("symbol at X " + fixed(0, at.x) + ", Y " + fixed(0, at.y), "table", "(no object there)", where,
                 "a symbol drawn");
        break;
    }
}

namespace {

// A line's ends.
struct segment_line {
    point3 a, b;
};

std::vector<segment_line> lines_on(const DXF_Object& drawing, int element) {
    std::vector<segment_line> out;
    for (const DXF_Entity* e : on_layer(drawing, layer_of(element)))
        if (const auto* l = dynamic_cast<const Line_*>(e)) out.push_back({l->position(), l->end_point()});
    return out;
}

// Every casing of the profile on its scheme: on each segment it covers, a
// line of the comments' layer along each side of the route, half its
// diameter off the route's axis, over the stretch it covers (from its start
// to its end, less a node symbol's half width where it reaches a node).
// Read on segments the scheme draws at their length.
void compare_casings_on_scheme(uint16_t p, const DXF_Object& drawing) {
    const odcinek& o = model().profiles[p];
    if (Form1->tb_HideProtectingPipes->Down() || o.nodes.size() < 2) return;
    const std::vector<segment_line> lines = lines_on(drawing, element_koment);
    const double f = o.drawing_block;
    const std::string where = "scheme";
    for (const oslonowa& c : o.casings) {
        if (c.node_id == 0 || c.length == 0) continue;
        const double start = c.chainage + c.distance;
        const double lo = std::min(start, start + c.length), hi = std::max(start, start + c.length);
        const std::string name = "casing " + fixed(0, c.diameter) + " from chainage " + fixed(2, lo);
        for (std::size_t i = 0; i + 1 < o.nodes.size(); ++i) {
            const wezel& w = o.nodes[i];
            const wezel& next = o.nodes[i + 1];
            const double from = std::max(lo, w.odl), to = std::min(hi, next.odl);
            if (to - from < 0.01 || w.dlug == 0 || next.odl <= w.odl) continue;
            const point3 a = scheme_point(w), b = scheme_point(next);
            const double run = std::hypot(b.x - a.x, b.y - a.y);
            if (run == 0) continue;
            const double ux = (b.x - a.x) / run, uy = (b.y - a.y) / run;
            const double scale = 1e-3 * (std::fabs(a.x) + std::fabs(a.y)) + std::max(1.0, run);
            // The stretch along the route, in drawing units from the node,
            // in proportion to the segment's length as drawn (between
            // typed coordinates a chord a fraction of a millimetre off the
            // table's length moves a casing 20 m along by as much); on a
            // segment drawn shortened or at another length than the
            // table's, anywhere along it.
            const bool to_length = !w.drawn->scheme_shortened && std::fabs(run - w.dlug * f) <= 0.001 * f;
            const double per_metre = to_length ? run / w.dlug : f;
            const double along_from =
                to_length ? (from - w.odl) * per_metre + (from == w.odl ? w.drawn->half_width * f : 0) : 0;
            const double along_to =
                to_length ? (to - w.odl) * per_metre - (to == next.odl ? next.drawn->half_width * f : 0) : run;
            if (along_to - along_from < 1e-6 * scale) continue;
            for (const int side : {1, -1}) {
                // The parts of the comments' lines along the route on this
                // side, half the casing's diameter off it.
                std::vector<std::pair<double, double>> parts;
                for (const segment_line& l : lines) {
                    const double ta = (l.a.x - a.x) * ux + (l.a.y - a.y) * uy;
                    const double tb = (l.b.x - a.x) * ux + (l.b.y - a.y) * uy;
                    const double na = -(l.a.x - a.x) * uy + (l.a.y - a.y) * ux;
                    const double nb = -(l.b.x - a.x) * uy + (l.b.y - a.y) * ux;
                    const double off = side * c.diameter / 2000 * f;
                    if (std::fabs(na - off) > 1e-6 * scale || std::fabs(nb - off) > 1e-6 * scale) continue;
                    parts.push_back({std::min(ta, tb), std::max(ta, tb)});
                }
                std::sort(parts.begin(), parts.end());
                // What of the stretch the parts cover.
                double covered = 0, reach = along_from;
                for (const auto& [x1, x2] : parts) {
                    const double s1 = std::max(x1, reach), s2 = std::min(x2, along_to);
                    if (s2 > s1) covered += s2 - s1, reach = s2;
                }
                count_compared("casing editor", where);
                const double wanted = to_length ? along_to - along_from : 1e-6 * scale;
                if (covered < wanted - 1e-6 * scale || covered == 0)
                    disagree(name + " along " + w.wez + "-" + next.wez + (side > 0 ? " (left)" : " (right)"),
                             "casing editor",
                             (to_length ? fixed(2, (wanted / f)) + " m" : std::string("a stretch")) + " of " +
                                 fixed(0, c.diameter) + " mm",
                             where, covered == 0 ? std::string("(not drawn)") : fixed(2, covered / f) + " m drawn");
            }
        }
    }
}

// The drains of a field drawn on its scheme, wherever they stand: the lines
// of the pipes' layer along the route from the distribution box (its
// point `box`) to the closing box, as long as the route less the box's
// half width `trim` (the drain on the route and those beside it).
int drains_drawn(const DXF_Object& drawing, const point3& box, const point3& closing, double trim) {
    const double run = std::hypot(closing.x - box.x, closing.y - box.y);
    if (run == 0) return 0;
    const double ux = (closing.x - box.x) / run, uy = (closing.y - box.y) / run;
    // The drawing's binary noise: of the coordinates and of the run.
    const double noise = 1e-9 * (std::fabs(box.x) + std::fabs(box.y)) + 1e-6 * std::max(1.0, run);
    int drains = 0;
    for (const segment_line& l : lines_on(drawing, element_rura)) {
        const double dx = l.b.x - l.a.x, dy = l.b.y - l.a.y;
        const double length = std::hypot(dx, dy);
        if (length == 0 || std::fabs(std::fabs(dx * ux + dy * uy) - length) > noise) continue;
        if (std::fabs(length - (run - trim)) <= noise) ++drains;
    }
    return drains;
}

// The sand filter the treatment page chose for the run from the
// distribution box to the closing box: drawn as its outline, W wide and F
// long (the page's bars) at the scheme's factor, lines of any layer meeting
// at right angles; and no drains beside the route.
void compare_filter_on_scheme(const DXF_Object& drawing, const odcinek& o, const point3& box, const point3& closing,
                              double trim, const std::string& name, std::size_t described) {
    const std::string plant = "treatment-plant sheet";
    const double f = o.drawing_block;
    const double width = Form1->tb_SandFilterWidth->Position(), length = Form1->tb_SandFilterLength->Position();
    std::vector<segment_line> lines;
    for (const auto& layer : drawing.layers())
        for (const auto& list : layer->entity_lists())
            for (const auto& e : list->entities())
                if (const auto* l = dynamic_cast<const Line_*>(e.get()))
                    lines.push_back({l->position(), l->end_point()});
    const double noise = 1e-9 * (std::fabs(box.x) + std::fabs(box.y)) + 1e-6 * std::max(1.0, length * f);
    const auto long_as = [&](const segment_line& l, double metres) {
        return std::fabs(std::hypot(l.b.x - l.a.x, l.b.y - l.a.y) - metres * f) <= noise;
    };
    const auto meets = [&](const point3& q, const segment_line& l) {
        return std::hypot(l.a.x - q.x, l.a.y - q.y) <= noise || std::hypot(l.b.x - q.x, l.b.y - q.y) <= noise;
    };
    const auto square = [](const segment_line& l, const segment_line& k) {
        const double a = std::hypot(l.b.x - l.a.x, l.b.y - l.a.y), b = std::hypot(k.b.x - k.a.x, k.b.y - k.a.y);
        return std::fabs((l.b.x - l.a.x) * (k.b.x - k.a.x) + (l.b.y - l.a.y) * (k.b.y - k.a.y)) <= 1e-6 * a * b;
    };
    // A side F long with a side W long square to it at each of its ends.
    bool outline = false;
    for (const segment_line& side : lines) {
        if (outline || !long_as(side, length)) continue;
        int ends = 0;
        for (const point3& end : {side.a, side.b})
            ends += std::any_of(lines.begin(), lines.end(), [&](const segment_line& k) {
                return long_as(k, width) && meets(end, k) && square(side, k);
            });
        outline = ends == 2;
    }
    const int drains = drains_drawn(drawing, box, closing, trim);
    count_compared("treatment panel", plant);
    if (!outline || drains > 1 || described > 1)
        disagree("sand filter of " + name, "treatment panel",
                 "a filter " + trimmed(width) + " x " + trimmed(length) + " m, no drains", plant,
                 std::string(outline ? "its outline"
                                     : "(no outline " + trimmed(width) + " x " + trimmed(length) + " m)") +
                     "; " + std::to_string(drains) + " drains drawn, " + std::to_string(described) + " described");
}

// What the title block of a drawn scheme says of its scale: "1:100" (the
// settings' scale) when it gives it, "" when it says the scheme is not to
// scale, nullopt when no title block is drawn.
std::optional<std::string> scheme_scale_said(const DXF_Object& drawing) {
    const std::string none = msg("msg_NotToScale", "bez skali");
    const std::string scale = "1:" + Trim(topcje->sag_DrawingProperties->Cells(3, 1));
    std::string says_scale;
    bool says_none = false;
    for (const drawn_text& x : drawn_texts(drawing)) {
        says_none = says_none || x.text.find(none) != std::string::npos;
        if (x.text.find(scale) != std::string::npos) says_scale = x.text;
    }
    if (says_none) return std::string();
    if (says_scale.empty()) return std::nullopt;
    return says_scale;
}

// Whether the scheme draws the segment after node i along its arc in plan:
// a segment with a bulge, neither a tank's run nor a drainage field's (the
// tank and the drains stand there), nor shortened (drawn straight with its
// break marks), of a length.
bool drawn_as_arc(uint16_t p, std::size_t i) {
    const odcinek& o = model().profiles[p];
    const wezel& w = o.nodes[i];
    return w.bulge != 0 && w.dlug != 0 && !tank_run(w) && !w.drawn->scheme_shortened &&
           !czy_jest_drenaz(p, static_cast<int>(i));
}

// Angle a measured counter-clockwise from `from`, within [0, 2 pi).
double turn_from(double from, double a) {
    const double full = 2 * std::numbers::pi;
    return std::fmod(std::fmod(a - from, full) + full, full);
}

}  // namespace

// Every segment of the profile that runs along an arc in plan, on a drawn
// scheme: an arc of the pipes' layer whose circle passes through both
// nodes' places and whose ends stand within the nodes' symbols (it leaves
// each symbol at its edge). Its sagitta, the arc's middle off the chord
// between the nodes (right of the chord from the table's first node to the
// next for a bulge turning left), and its radius are those of the
// segment's bulge over that chord: the sagitta is the bulge times half the
// chord, the radius (c² / 4 + s²) / 2s by the intersecting chords. Its
// length along the curve from node to node, over the scheme's factor, is
// the table's length where the title block gives the scheme a scale (read
// as the table's at its decimals, or within 5 mm and 0.1 %: a chord 0.5 %
// shorter than its arc is not). A segment drawn straight where it has an
// arc is told with the table's length and the straight line's.
void compare_scheme_arcs(const DXF_Object& drawing, uint16_t p, const table_profile& t) {
    const odcinek& o = model().profiles[p];
    if (!o.rysuj || o.nodes.size() < 2 || !o.on_scheme || o.length == 0) return;
    const std::string where = "scheme";
    std::vector<const Arc_*> arcs;
    std::vector<segment_line> lines;
    for (const DXF_Entity* e : on_layer(drawing, layer_of(element_rura))) {
        if (const auto* a = dynamic_cast<const Arc_*>(e)) arcs.push_back(a);
        else if (const auto* l = dynamic_cast<const Line_*>(e)) lines.push_back({l->position(), l->end_point()});
    }
    const std::optional<std::string> scale = scheme_scale_said(drawing);
    const double f = o.drawing_block;
    const int length_decimals = model().column_decimals[static_cast<std::size_t>(index_of(column_kind::dlug))];
    for (std::size_t i = 0; i + 1 < o.nodes.size(); ++i) {
        if (!drawn_as_arc(p, i)) continue;
        const wezel& w = o.nodes[i];
        const wezel& next = o.nodes[i + 1];
        const point3 a = scheme_point(w), b = scheme_point(next);
        const double chord = std::hypot(b.x - a.x, b.y - a.y);
        const double reach_a = w.drawn->half_width * f, reach_b = next.drawn->half_width * f;
        const double noise = 1e-9 * (std::fabs(a.x) + std::fabs(a.y)) + 1e-6 * std::max(1.0, chord);
        if (chord <= reach_a + reach_b + noise) continue;  // the symbols meet: nothing between them
        const table_segment& s = t.segments[i];
        const std::string name = segment_name(s) + " of " + o.nazwa;
        // The arc the segment has: its sagitta, signed (right of the chord
        // from node i to i + 1 where the bulge turns left), and radius.
        const double sagitta = w.bulge * chord / 2;
        const double radius = (chord * chord / 4 + sagitta * sagitta) / (2 * std::fabs(sagitta));
        const std::string table_arc = s.length + " m along an arc of radius " + fixed(2, radius / f) + " m, sagitta " +
                                      fixed(3, std::fabs(sagitta) / f) + " m";
        count_compared("table", where);
        const Arc_* drawn = nullptr;
        bool from_a = true;
        for (const Arc_* arc : arcs) {
            const point3 c = arc->position();
            const point3 e1{c.x + arc->radius * std::cos(arc->start_angle),
                            c.y + arc->radius * std::sin(arc->start_angle), 0};
            const point3 e2{c.x + arc->radius * std::cos(arc->end_angle), c.y + arc->radius * std::sin(arc->end_angle),
                            0};
            const auto within = [&](const point3& q, const point3& node, double reach) {
                return std::hypot(q.x - node.x, q.y - node.y) <= reach + noise;
            };
            const auto on_circle = [&](const point3& q) {
                return std::fabs(std::hypot(q.x - c.x, q.y - c.y) - arc->radius) <= noise;
            };
            if (!on_circle(a) || !on_circle(b)) continue;
            if (within(e1, a, reach_a) && within(e2, b, reach_b)) drawn = arc, from_a = true;
            else if (within(e1, b, reach_b) && within(e2, a, reach_a)) drawn = arc, from_a = false;
            if (drawn) break;
        }
        if (!drawn) {
            // Drawn straight: a line of the pipes' layer on the chord.
            const bool straight = std::any_of(lines.begin(), lines.end(), [&](const segment_line& l) {
                return std::hypot(l.b.x - l.a.x, l.b.y - l.a.y) > noise && distance_to_segment(l.a, a, b) <= noise &&
                       distance_to_segment(l.b, a, b) <= noise;
            });
            disagree("arc " + name, "table", table_arc, where,
                     straight ? "a straight line, " + fixed(3, chord / f) + " m between its nodes"
                              : std::string("(not drawn)"));
            continue;
        }
        // The drawn curve from node to node, counter-clockwise as the
        // drawing keeps it, and its middle.
        const point3 c = drawn->position();
        const double at_a = std::atan2(a.y - c.y, a.x - c.x), at_b = std::atan2(b.y - c.y, b.x - c.x);
        const double first = from_a ? at_a : at_b;
        const double sweep = from_a ? turn_from(at_a, at_b) : turn_from(at_b, at_a);
        const point3 middle{c.x + drawn->radius * std::cos(first + sweep / 2),
                            c.y + drawn->radius * std::sin(first + sweep / 2), 0};
        const double drawn_sagitta = -((b.x - a.x) * (middle.y - a.y) - (b.y - a.y) * (middle.x - a.x)) / chord;
        const double along = drawn->radius * sweep / f;
        const std::string drawn_arc = fixed(3, along) + " m along an arc of radius " + fixed(2, drawn->radius / f) +
                                      " m, sagitta " + fixed(3, std::fabs(drawn_sagitta) / f) + " m";
        if (std::fabs(drawn_sagitta - sagitta) > noise + 1e-6 * std::fabs(sagitta) ||
            std::fabs(drawn->radius - radius) > noise + 1e-6 * radius)
            disagree("arc " + name, "table", table_arc + (sagitta > 0 ? ", bulging right" : ", bulging left"), where,
                     drawn_arc + (drawn_sagitta > 0 ? ", bulging right" : ", bulging left"));
        if (!scale || scale->empty()) continue;  // no scale said: drawn at any length
        count_compared("table", where);
        if (printed(length_decimals, along) != plain_number(s.length) &&
            std::fabs(along - w.dlug) > 0.005 + 0.001 * w.dlug)
            disagree("length along the arc " + name, "table", s.length + " m",
                     where + " (its title block: " + *scale + ")", fixed(3, along) + " m");
    }
}

namespace {

// The scheme of one profile, drawn with the templates the main window
// holds. With `check_templates` the check's own templates are in place
// and only the descriptions are read.
void compare_scheme_drawn(uint16_t p, const table_profile& t, bool check_templates) {
    const std::string file = draw_sheet(Form1->tb_PreviewScheme, p);
    const auto drawing = DXF_Object::create_from_file(file);
    const std::vector<drawn_text> texts = drawn_texts(*drawing);
    const odcinek& o = model().profiles[p];
    const source_profile src = read_sources(p);
    const std::string where = check_templates ? "scheme (the check's templates)" : "scheme";
    const std::string pattern = Form1->cb_SectionDescription->Text();
    show_profile(p);

    // The segments the scheme describes (not one of no length, nor a
    // tank's run, which is the tank named by its own text: a pipe's
    // description there would be told as a second one of the segment
    // beside it); the drains of a drainage field take their descriptions,
    // compared with the treatment plant's.
    std::vector<std::size_t> described;
    for (std::size_t i = 0; i + 1 < o.nodes.size(); ++i)
        if (src.length[i] != 0 && !tank_run(o.nodes[i])) described.push_back(i);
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
                                int decimals, double value, double factor) {
            std::string expected;
            if (!prints(shown, decimals, value, expected, factor))
                out.push_back({rounding_kind(shown, decimals, value * factor) + quantity, table, shown});
        };
        const auto parts = [](const std::string& text) {
            std::string out;
            for (const std::string& part : split(text, '/')) out += (out.empty() ? "" : "/") + plain_number(Trim(part));
            return out;
        };
        const int slope_decimals = template_decimals(column_kind::spad);
        if (v.count("td_dlugosc"))
            number("length " + name, s.length, v["td_dlugosc"], template_decimals(column_kind::dlug), src.length[i], 1);
        if (v.count("td_spadek"))
            number("slope " + name, s.slope + " %", v["td_spadek"] + " " + v["td_spadek_jednostka"], slope_decimals,
                   src.slope[i], unit_factor_of(v["td_spadek_jednostka"]));
        if (!out.empty() && v.count("td_spadek") && out.back().quantity.find("slope") != std::string::npos) {
            // The slope read without its unit.
            std::string expected;
            if (prints(v["td_spadek"], slope_decimals, src.slope[i], expected,
                       unit_factor_of(v["td_spadek_jednostka"])))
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
    std::set<const drawn_text*> taken;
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
        taken.insert(&x);
    }
    // A sand filter's run is drawn as its pipe through the filter: one
    // description, as any segment's.
    for (const std::size_t i : described) {
        if (drainage_field_run(p, static_cast<int>(i))) continue;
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

    compare_scheme_annotations(p, texts, taken, where);
    if (check_templates) return;
    compare_casings_on_scheme(p, *drawing);
    compare_scheme_arcs(*drawing, p, t);

    // A septic tank, separator or filter bed is drawn along its segment
    // with its name (a tank of the profile's list by its comment): the
    // scheme with a treatment plant on it is the plant's sheet.
    const std::string plant = "treatment-plant sheet";
    for (std::size_t i = 0; i + 1 < o.nodes.size(); ++i) {
        const wezel& w = o.nodes[i];
        const std::string object = LowerCase(w.obiekt);
        const treatment_block_names& blocks = treatment_blocks();
        const bool tank = contains_text(object, blocks.tank) || contains_text(object, blocks.separator) ||
                          contains_text(object, blocks.filter) || jest_obiekt2(w.obiekt, "osadnikopodobne");
        if (!tank) continue;
        const std::string name = jest_obiekt2(w.obiekt, "osadnikopodobne") ? w.kom : w.obiekt;
        count_compared("table", plant);
        if (!name.empty() &&
            std::none_of(texts.begin(), texts.end(), [&](const drawn_text& x) { return x.text == name; }))
            disagree("tank at " + t.nodes[i], "table", name, plant, "(not drawn)");
    }

    compare_fittings_on_scheme(p, *drawing);

    // The drainage field of a treatment plant: a drain for each trench the
    // panel sets, each described as the table's drain segment (but those
    // that begin at a marked first sump, which are not described), and the
    // bar across their ends as long as the trenches span; a sand filter's
    // run, the filter's outline and no drains.
    for (const std::size_t i : described) {
        if (!czy_jest_drenaz(p, static_cast<int>(i))) continue;
        const std::string name = segment_name(t.segments[i]);
        const point3 box = scheme_point(o.nodes[i]), closing = scheme_point(o.nodes[i + 1]);
        const double trim = o.nodes[i].drawn->half_width * o.drawing_block;
        if (sand_filter_run(p, static_cast<int>(i))) {
            compare_filter_on_scheme(*drawing, o, box, closing, trim, name, found.count(i) ? found.at(i).size() : 0);
            continue;
        }
        const int trenches = Form1->tb_DrainageTrenchAmount->Position();
        const int fields = std::max<int>(settings().drainage_beds, 1);
        int first_marked = 0;
        for (int row = 0; row < trenches; ++row)
            first_marked += Form1->sg_FirstSump->cell_colour(0, row) == static_cast<TColor>(0x8000);
        // Every field drawn: its drains, each a line of the pipes' layer
        // along the route, as long as the route from the box on.
        {
            const int drawn = drains_drawn(*drawing, box, closing, trim);
            count_compared("treatment panel", plant);
            if (drawn != fields * trenches)
                disagree("drains of the fields of " + name, "treatment panel",
                         std::to_string(fields) + (fields == 1 ? " field" : " fields") + " of " +
                             std::to_string(trenches) + " drains",
                         plant, std::to_string(drawn) + " drains drawn");
        }
        const std::vector<piece> pieces = pieces_of(own_pattern(i));
        if (std::any_of(pieces.begin(), pieces.end(), [](const piece& x) { return x.code; })) {
            const auto it = found.find(i);
            const std::size_t count = it == found.end() ? 0 : it->second.size();
            count_compared("treatment panel", plant);
            // Where the trench on the route begins at a marked first sump,
            // the route's segment is described once beside the drains; every
            // field the page counts is drawn, the first's marked trench alone
            // undescribed.
            if (count != static_cast<std::size_t>(fields * trenches - first_marked + (first_marked > 0 ? 1 : 0)))
                disagree("drains of " + name, "treatment panel",
                         std::to_string(fields) + " x " + std::to_string(trenches) + " trenches, " +
                             std::to_string(first_marked) + " from a marked first sump",
                         plant, std::to_string(count) + " drains described");
            for (std::size_t k = 0; k < count; ++k)
                for (const difference& d : differences(i, it->second[k])) {
                    count_compared("table", plant);
                    disagree("drain: " + d.quantity, "table", d.table, plant, d.shown);
                }
        }
        // The field's boxes, the distribution box where the drains begin and
        // the closing box where they end: each a circle of the pipes' layer
        // about its node's point, and no circle of that layer over the field
        // (from the distribution box's point to the closing box's, as wide
        // as the drains lie either side of the route) but at a node. (The
        // tanks' covers are circles of that layer too, elsewhere.)
        {
            const point3 from = scheme_point(o.nodes[i]), to = scheme_point(o.nodes[i + 1]);
            const double run = std::hypot(to.x - from.x, to.y - from.y);
            double spacing = 0;
            read_number(Form1->e_DistanceBetweenPipes->Text(), spacing);
            const double across = Form1->tb_DrainageTrenchAmount->Position() * spacing * o.drawing_block;
            const auto over_field = [&](const point3& c) {
                if (run == 0) return false;
                const double ux = (to.x - from.x) / run, uy = (to.y - from.y) / run;
                const double along = (c.x - from.x) * ux + (c.y - from.y) * uy;
                const double aside = -(c.x - from.x) * uy + (c.y - from.y) * ux;
                const double slack = 1e-6 * std::max(1.0, run);
                return along >= -slack && along <= run + slack && std::fabs(aside) <= across + slack;
            };
            std::vector<const Circle_*> circles;
            for (const DXF_Entity* e : on_layer(*drawing, layer_of(element_rura)))
                if (const auto* c = dynamic_cast<const Circle_*>(e)) circles.push_back(c);
            const auto circled = [&](const point3& at) {
                return std::any_of(circles.begin(), circles.end(), [&](const Circle_* c) {
                    return c->radius > 0 && std::hypot(c->position().x - at.x, c->position().y - at.y) <=
                                                1e-9 * std::max(1.0, std::fabs(at.x) + std::fabs(at.y));
                });
            };
            for (const std::size_t box : {i, i + 1}) {
                count_compared("table", plant);
                if (!circled(scheme_point(o.nodes[box])))
                    disagree(std::string(box == i ? "distribution" : "closing") + " box at " + t.nodes[box], "table",
                             o.nodes[box].obiekt + " at the node", plant, "(no circle at the node)");
            }
            for (const Circle_* c : circles) {
                if (c->radius <= 0 || !over_field(c->position()) ||
                    std::any_of(o.nodes.begin(), o.nodes.end(), [&](const wezel& w) {
                        return std::hypot(c->position().x - scheme_point(w).x, c->position().y - scheme_point(w).y) <=
                               1e-9 * std::max(1.0, std::fabs(c->position().x) + std::fabs(c->position().y));
                    }))
                    continue;
                count_compared("table", plant);
                disagree("box of the drains of " + name, "table", "(no node there)", plant,
                         "a circle at X " + fixed(2, c->position().x) + ", Y " + fixed(2, c->position().y));
            }
        }
        if (!Form1->cb_IsEndBar->Checked() || !Form1->cb_DrainageEndBar->Checked()) continue;
        double spacing = 0;
        if (!read_number(Form1->e_DistanceBetweenPipes->Text(), spacing)) continue;
        // "PVC 110, L=3 m": the number after "L=" of a text that ends " m".
        const double span = (trenches - 1) * spacing;
        std::string bar;
        for (const drawn_text& x : texts) {
            const std::size_t l = x.text.rfind(", L=");
            if (l == std::string::npos || x.text.size() < l + 6 || x.text.compare(x.text.size() - 2, 2, " m") != 0)
                continue;
            bar = x.text.substr(l + 4, x.text.size() - l - 6);
        }
        double shown = 0;
        count_compared("treatment panel", plant);
        if (!read_number(bar, shown))
            disagree("end bar of the drains of " + name, "treatment panel", trimmed(span) + " m", plant, "(none)");
        else
            agree("end bar of the drains of " + name, "treatment panel",
                  {span, std::to_string(trenches) + " trenches " + Form1->e_DistanceBetweenPipes->Text() + " m apart"},
                  plant, {shown, bar + " m"}, 1e-9 * std::max(1.0, span));
    }
}

}  // namespace

// The scheme of a profile as the user's templates describe it; then again
// through templates of the check's own that name what no shipped template
// does: a segment's invert, terrain, trench width and flow, a casing's
// diameter and length (each compared as the table and the casing editor
// show it). The user's templates are put back.
void compare_scheme(uint16_t p, const table_profile& t) {
    compare_scheme_drawn(p, t, false);
    TForm1& f = *Form1;
    const std::string segments = f.cb_SectionDescription->Text(), casings = f.e_ProtectingPipeDescription->Text();
    const bool like_editor = f.cb_ProtectingPipeDescLikeInEditor->Checked();
    f.cb_SectionDescription->SetText(
        "@_td_srednica L=@_td_dlugosc T=@_td_rzedna_terenu R=@_td_rzedna_rury B=@_td_szerokosc "
        "Q=@_td_przeplyw_caly_jako_wezel");
    f.e_ProtectingPipeDescription->SetText("@_to_srednica L=@_to_dlugosc");
    f.cb_ProtectingPipeDescLikeInEditor->SetChecked(false);
    compare_scheme_drawn(p, t, true);
    f.cb_SectionDescription->SetText(segments);
    f.e_ProtectingPipeDescription->SetText(casings);
    f.cb_ProtectingPipeDescLikeInEditor->SetChecked(like_editor);
}

namespace {

// A label of a node on the scheme: its lines, written one over another at
// one x, the first on top.
struct node_label {
    point3 at;
    std::vector<std::string> lines;
};

std::vector<node_label> node_labels(const std::vector<drawn_text>& texts) {
    std::vector<node_label> out;
    std::vector<const drawn_text*> level;
    for (const drawn_text& x : texts)
        if (x.rotation == 0) level.push_back(&x);
    std::vector<bool> taken(level.size(), false);
    for (std::size_t i = 0; i < level.size(); ++i) {
        if (taken[i]) continue;
        std::vector<const drawn_text*> group;
        for (std::size_t j = i; j < level.size(); ++j)
            if (!taken[j] &&
                std::fabs(level[j]->at.x - level[i]->at.x) <= 1e-9 * std::max(1.0, std::fabs(level[i]->at.x)) &&
                std::fabs(level[j]->at.y - level[i]->at.y) < 10 * level[i]->height) {
                taken[j] = true;
                group.push_back(level[j]);
            }
        std::sort(group.begin(), group.end(),
                  [](const drawn_text* a, const drawn_text* b) { return a->at.y > b->at.y; });
        node_label l;
        l.at = group.front()->at;
        for (const drawn_text* x : group) l.lines.push_back(x->text);
        out.push_back(l);
    }
    return out;
}

// Reads a label's lines by a template's lines, in order; a template's line
// may be missing (a value the node lacks gives no line). Where a line could
// be read by more than one of the template's lines (a sump without a name
// leaves out its name's line, and the bottom's line under it could be read
// as the name), the reading that gives the most numeric codes a number is
// taken. False when a label's line is none of the template's.
bool read_label(const std::vector<std::string>& lines, const std::string& pattern,
                std::map<std::string, std::string>& values) {
    std::vector<std::string> template_lines;
    std::string rest = pattern;
    for (std::size_t at = rest.find("\\P");; at = rest.find("\\P")) {
        template_lines.push_back(rest.substr(0, at));
        if (at == std::string::npos) break;
        rest = rest.substr(at + 2);
    }
    // The best reading of lines[i..] by template_lines[k..]: its score (-1:
    // none) and its values.
    struct reading {
        int score = -1;
        std::map<std::string, std::string> values;
    };
    const std::function<reading(std::size_t, std::size_t)> best = [&](std::size_t i, std::size_t k) {
        reading out;
        if (i == lines.size()) {
            out.score = 0;
            return out;
        }
        for (std::size_t t = k; t < template_lines.size(); ++t) {
            std::map<std::string, std::string> own;
            if (!read_template(template_lines[t], lines[i], own)) continue;
            reading after = best(i + 1, t + 1);
            if (after.score < 0) continue;
            int score = after.score;
            for (const auto& [code, value] : own) score += numeric_code(code) && fits(code, value) ? 1 : 0;
            if (score <= out.score) continue;
            after.values.insert(own.begin(), own.end());
            out = {score, std::move(after.values)};
        }
        return out;
    };
    const reading r = best(0, 0);
    if (r.score < 0) return false;
    values = r.values;
    return values.count("td_wezel") != 0;
}

}  // namespace

namespace {

// The scheme's scale: a segment the scheme draws at another length than
// the table's (its ends at typed coordinates a chord apart that is not its
// length, laid between two points its profile must meet, or shortened), or
// the title block says the scheme is not to scale. Read where the title
// block is drawn (it gives the scheme's scale or says it has none). A
// segment drawn along its arc is compared along it (compare_scheme_arcs).
void compare_scheme_scale(const DXF_Object& drawing, const std::vector<table_profile>& tables) {
    const model_state& m = model();
    std::vector<std::string> off;
    for (std::size_t p = 0; p < m.profiles.size(); ++p) {
        const odcinek& o = m.profiles[p];
        if (!tables[p].drawn || o.nodes.size() < 2 || !o.on_scheme || o.length == 0) continue;
        const double f = o.drawing_block;
        for (std::size_t i = 0; i + 1 < o.nodes.size(); ++i) {
            const wezel& w = o.nodes[i];
            const wezel& next = o.nodes[i + 1];
            if (w.dlug == 0 || tank_run(w) || drawn_as_arc(static_cast<uint16_t>(p), i)) continue;
            const point3 a = scheme_point(w), b = scheme_point(next);
            const double chord = std::hypot(b.x - a.x, b.y - a.y) / f;
            // Drawn at its length where the drawn length reads as the
            // table's, to the decimals the table shows lengths with, or
            // lies within 1 % of it: typed coordinates and a typed length
            // a centimetre apart (each rounded as typed) are one length on
            // the drawing (9 mm over 22 m is 0.09 mm at 1:100).
            const std::string& length = tables[p].segments[i].length;
            if (printed(m.column_decimals[static_cast<std::size_t>(index_of(column_kind::dlug))], chord) ==
                    plain_number(length) ||
                std::fabs(chord - w.dlug) <= 0.01 * w.dlug)
                continue;
            off.push_back(o.nazwa + " " + segment_name(tables[p].segments[i]) + " drawn " + fixed(3, chord) + " m, " +
                          length + " m in the table");
        }
    }
    if (off.empty()) return;
    const std::optional<std::string> says = scheme_scale_said(drawing);
    if (!says) return;  // no title block drawn
    count_compared("table", "scheme");
    if (!says->empty())
        disagree("scale of the scheme",
                 "table (" + off.front() +
                     (off.size() > 1 ? " and " + std::to_string(off.size() - 1) + " more" : std::string()) + ")",
                 msg("msg_NotToScale", "bez skali"), "scheme (its title block)", *says);
}

}  // namespace

// The whole scheme as the project draws it (its included profiles
// together): the nodes that have typed coordinates stand where those put
// them, and the nodes' labels, by the user's templates, show the node's
// levels and its manhole as the table and the sump list do.
void compare_whole_scheme(const std::vector<table_profile>& tables) {
    model_state& m = model();
    for (std::size_t p = 0; p < m.profiles.size(); ++p) m.profiles[p].rysuj = tables[p].drawn;
    Form1->tb_PreviewScheme->SetDown(true);
    Form1->draw_make("in");
    const auto drawing = DXF_Object::create_from_file(drawn_file());
    const std::string where = "scheme";

    // The places: where a node has coordinates, the scheme draws it at
    // them, at the scheme's factor (drawing units per metre), from the
    // drawing's origin. A node drawn as its object's symbol (a manhole, a
    // fitting) has no circle of its own at its place; its place is compared
    // where it has one: a circle of the pipes' or the notes' layer whose
    // centre is the point the program keeps for the node.
    std::vector<const Circle_*> circles;
    for (const auto& layer : drawing->layers())
        for (const auto& list : layer->entity_lists())
            for (const auto& e : list->entities())
                if (const auto* c = dynamic_cast<const Circle_*>(e.get())) circles.push_back(c);
    // Nodes that profiles of one network share by name, each with where
    // its occurrences stand: one point (unless the occurrences are typed
    // at different coordinates: each then stands at its own).
    struct occurrence {
        std::string profile;
        point3 at;
        bool typed;
        double x, y;
    };
    std::map<std::string, std::vector<occurrence>> shared;
    for (std::size_t p = 0; p < m.profiles.size(); ++p) {
        const odcinek& o = m.profiles[p];
        if (!tables[p].drawn || o.nodes.size() < 2 || !o.on_scheme || o.length == 0) continue;
        for (const wezel& w : o.nodes) {
            if (!w.wez.empty())
                shared[std::string(1, o.networktype) + w.wez].push_back(
                    {o.nazwa, scheme_point(w), w.wsplx != 0 || w.wsply != 0, w.wsplx, w.wsply});
            if (w.wsplx == 0 && w.wsply == 0) continue;
            const point3 at = scheme_point(w);
            const Circle_* drawn = nullptr;
            for (const Circle_* c : circles)
                if (std::hypot(c->position().x - at.x, c->position().y - at.y) <=
                    1e-9 * std::max(1.0, std::hypot(at.x, at.y)))
                    drawn = c;
            if (!drawn) continue;
            const double f = o.drawing_block;
            const std::string name = w.wez.empty() ? "(unnamed)" : w.wez;
            count_compared("table", where);
            // Coordinates are typed to the millimetre: the drawn centre
            // stands within a millimetre (times f) of x f, y f.
            if (std::hypot(drawn->position().x - w.wsplx * f, drawn->position().y - w.wsply * f) > 0.001 * f)
                disagree("place of node " + name, "table coordinates",
                         "X " + trimmed(w.wsplx) + ", Y " + trimmed(w.wsply), where,
                         "X " + trimmed(drawn->position().x / f) + ", Y " + trimmed(drawn->position().y / f) +
                             " (profile " + o.nazwa + ")");
        }
    }
    for (const auto& [key, places] : shared) {
        const occurrence* typed = nullptr;
        bool apart = false;
        for (const occurrence& o : places)
            if (o.typed) {
                apart = apart || (typed && (typed->x != o.x || typed->y != o.y));
                if (!typed) typed = &o;
            }
        if (apart) continue;
        for (std::size_t k = 1; k < places.size(); ++k) {
            count_compared("table", where);
            const point3& a = places.front().at;
            const point3& b = places[k].at;
            // Both are the same sums of the same numbers.
            if (std::hypot(a.x - b.x, a.y - b.y) > 1e-9 * std::max(1.0, std::hypot(a.x, a.y)))
                disagree("place of node " + key.substr(1), "table",
                         "one node of profiles " + places.front().profile + " and " + places[k].profile, where,
                         "X " + trimmed(a.x) + ", Y " + trimmed(a.y) + " and X " + trimmed(b.x) + ", Y " +
                             trimmed(b.y));
        }
    }

    // The labels: a manhole's by the sump's template, any other node's by
    // the node's.
    const std::vector<node_label> labels = node_labels(drawn_texts(*drawing));
    const std::string node_pattern = Form1->cb_NodeDescription->Text();
    const std::string sump_pattern = Form1->cb_NodeWithSumpDescription->Text();
    const bool sump_named = sump_pattern.find("@_ts_") != std::string::npos;
    std::map<std::string, int> manholes_drawn;
    for (const node_label& l : labels) {
        std::map<std::string, std::string> v;
        const bool sump = sump_named && read_label(l.lines, sump_pattern, v) &&
                          std::any_of(v.begin(), v.end(), [](const auto& e) { return e.first.rfind("ts_", 0) == 0; });
        if (!sump && !read_label(l.lines, node_pattern, v)) continue;
        const std::string name = v["td_wezel"];
        // A text of the title block or another the templates fit is no
        // node's label: the name is a node's.
        bool a_node = false;
        for (std::size_t p = 0; p < m.profiles.size() && !a_node; ++p)
            for (const wezel& w : m.profiles[p].nodes) a_node = a_node || (tables[p].drawn && w.wez == name);
        if (!a_node) continue;
        if (sump) ++manholes_drawn[name];
        // The node's levels and its manhole over all its occurrences.
        std::vector<double> inverts;
        std::string invert_text, terrain_text, depth_text;
        const mat_studzienka* manhole = nullptr;
        for (std::size_t p = 0; p < m.profiles.size(); ++p) {
            if (!tables[p].drawn) continue;
            for (std::size_t i = 0; i < m.profiles[p].nodes.size(); ++i) {
                const wezel& w = m.profiles[p].nodes[i];
                if (w.wez != name) continue;
                inverts.push_back(w.dno.s1);
                inverts.push_back(w.dno.s2);
                invert_text += (invert_text.empty() ? "" : " ") + tables[p].invert[i];
                if (terrain_text.empty()) {
                    terrain_text = table_cell_of(static_cast<uint16_t>(p), column_kind::ter, static_cast<int>(i));
                    depth_text = table_cell_of(static_cast<uint16_t>(p), column_kind::zag, static_cast<int>(i));
                }
                const int index = znajdz_obiekt(static_cast<uint16_t>(p), static_cast<int>(i));
                if (w.obiekt == "sump" && index >= 0 && static_cast<std::size_t>(index) < m.project.sumps.size())
                    manhole = &m.project.sumps[static_cast<std::size_t>(index)];
            }
        }
        if (inverts.empty()) continue;
        // A label's levels are written with the decimals of the table's
        // column of pipe levels.
        const int level_decimals = m.column_decimals[static_cast<std::size_t>(index_of(column_kind::dno))];
        if (v.count("td_rzedne_dna"))
            for (const std::string& level : split(v["td_rzedne_dna"], '_')) {
                count_compared("table", where);
                std::string expected, kind;
                bool found = false;
                for (const double i : inverts) {
                    found = found || prints(level, level_decimals, i, expected);
                    if (kind.empty()) kind = rounding_kind(level, level_decimals, i);
                }
                if (!found) disagree(kind + "invert " + name, "table", invert_text, where, level);
            }
        const auto parts = [](const std::string& text) {
            std::string out;
            for (const std::string& part : split(text, '/')) out += (out.empty() ? "" : "/") + plain_number(Trim(part));
            return out;
        };
        for (const auto& [code, quantity, cell] : {std::tuple{"td_rzedna_terenu", "terrain ", terrain_text},
                                                   std::tuple{"td_zaglebienie", "depth ", depth_text}})
            if (v.count(code)) {
                count_compared("table", where);
                if (parts(v[code]) != parts(cell)) disagree(quantity + name, "table", cell, where, v[code]);
            }
        if (manhole && v.count("ts_rzedna_dna"))
            printed_agree("bottom of the manhole " + name, "sump list", "", where, v["ts_rzedna_dna"], 2,
                          manhole->bottom / 1000.0);
        if (manhole && v.count("ts_nazwa") && v["ts_nazwa"] != manhole->main.name) {
            count_compared("sump list", where);
            disagree("manhole at " + name, "sump list", manhole->main.name, where, v["ts_nazwa"]);
        }
    }
    // Every segment along an arc, then the scale of the rest.
    for (std::size_t p = 0; p < m.profiles.size(); ++p)
        if (tables[p].drawn) compare_scheme_arcs(*drawing, static_cast<uint16_t>(p), tables[p]);
    compare_scheme_scale(*drawing, tables);
    // Every casing of every profile on the scheme of them all.
    for (std::size_t p = 0; p < m.profiles.size(); ++p)
        if (tables[p].drawn && m.profiles[p].on_scheme && m.profiles[p].length != 0)
            compare_casings_on_scheme(static_cast<uint16_t>(p), *drawing);

    // Every node with a manhole of the sump list is labelled as one, once (a
    // node marked as a manhole that the list has no sump for has nothing to
    // show of one).
    if (sump_named) {
        std::map<std::string, int> manholes;
        for (std::size_t p = 0; p < m.profiles.size(); ++p)
            if (tables[p].drawn && m.profiles[p].nodes.size() > 1)
                for (std::size_t i = 0; i < m.profiles[p].nodes.size(); ++i) {
                    const wezel& w = m.profiles[p].nodes[i];
                    if (w.obiekt == "sump" && !w.wez.empty() &&
                        znajdz_obiekt(static_cast<uint16_t>(p), static_cast<int>(i)) >= 0)
                        manholes[w.wez] = 1;
                }
        for (const auto& [name, count] : manholes) {
            count_compared("table", where);
            const int drawn = manholes_drawn.count(name) ? manholes_drawn.at(name) : 0;
            // The profiles that hold it, for the telling: a node they share
            // is one node, labelled once.
            int holding = 0;
            for (std::size_t p = 0; p < m.profiles.size(); ++p)
                if (tables[p].drawn && m.profiles[p].nodes.size() > 1 &&
                    std::any_of(m.profiles[p].nodes.begin(), m.profiles[p].nodes.end(),
                                [&](const wezel& w) { return w.wez == name; }))
                    ++holding;
            if (drawn != 1)
                disagree("manhole " + name, "table",
                         "a manhole at the node (in " + std::to_string(holding) + " profiles)", where,
                         std::to_string(drawn) + " labels of a manhole");
        }
        for (const auto& [name, count] : manholes_drawn)
            if (!manholes.count(name)) {
                count_compared("table", where);
                disagree("manhole " + name, "table", "(no manhole)", where, "a label of a manhole");
            }
    }
}

}  // namespace agreement
