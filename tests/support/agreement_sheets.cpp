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
#include <numbers>
#include <set>
#include <sstream>
#include <tuple>

#include "costing/bill.h"
#include "drawing/containers.h"
#include "drawing/drawing_state.h"
#include "drawing/entities.h"
#include "drawing/profile_sheet.h"
#include "forms/kosztorys.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "forms/skojarzone.h"
#include "model/annotations.h"
#include "model/columns.h"
#include "model/cost_state.h"
#include "model/messages.h"
#include "model/objects.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/sumps.h"
#include "model/tanks.h"
#include "model/terrain.h"
#include "model/utils.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/named_bytes.h"
#include "platform/paths.h"
#include "platform/sysutils.h"

namespace agreement {

std::map<uint16_t, band_volume_texts> band_volumes;
std::map<std::string, section_reading> section_readings;

// The rows of a profile sheet's band the check reads.
struct profile_sheet_reading {
    std::vector<placed_text> invert, terrain, depth, chainage, length, material, names;
    int slope_unit = 0;      // the drawing's: 0 per cent, 1 per mille, 2 as 1:n
    int slope_decimals = 2;  // the slope row's (-1: half steps, not read)
    std::string slope_prefix;
};

// The texts of a row near a node that show a value the table shows: each
// side of the pair printed with the row's decimals (the settings'), exactly
// (a second side where it prints otherwise than the first).
void levels_at(const std::string& quantity, const std::string& where, const std::string& table_text,
               const value_pair& value, int decimals, const std::vector<placed_text>& at) {
    if (table_text.empty() || decimals < 0) return;
    std::vector<double> sides{value.s1};
    if (printed(decimals, value.s2) != printed(decimals, value.s1)) sides.push_back(value.s2);
    for (const double v : sides) {
        count_compared("table", where);
        std::string seen, expected, kind;
        bool found = false;
        for (const placed_text& x : at) {
            double s = 0;
            if (!read_number(x.text, s)) continue;
            seen += (seen.empty() ? "" : " ") + x.text;
            found = found || prints(x.text, decimals, v, expected);
            if (kind.empty()) kind = rounding_kind(x.text, decimals, v);
        }
        if (!found) disagree(kind + quantity, "table", table_text, where, seen.empty() ? std::string("(none)") : seen);
    }
}

// A diameter as the table writes it: "300", "400/600"; of a sheet's word
// the wall of a series left out ("160x9,5" is 160).
std::string diameter_word(const std::string& text) {
    std::string out;
    for (const std::string& part : split(text, '/')) {
        const std::string d = part.substr(0, part.find('x'));
        out += (out.empty() ? "" : "/") + plain_number(Trim(d));
    }
    return out;
}

// The chainage a sheet's x stands for, on the drawn profile.
double chainage_at_x(uint16_t p, double x) {
    const odcinek& o = model().profiles[p];
    double lo = o.nodes.front().odl - 1000, hi = o.nodes.back().odl + 1000;
    for (int k = 0; k < 200; ++k) {
        const double mid = (lo + hi) / 2;
        (sheet_x(p, mid) < x ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

// Whether an insert is of the crossing symbol's block, named as the language
// file in use names it ("KOLIZJA" in Polish, "CROSSING" in English).
bool crossing_block(const Insert_& i) {
    return i.block_name == lang_text("messages", "msg_CrossingBlockName", "KOLIZJA");
}

// The crossings of the profile on its sheet, both ways: each crossing the
// sheet draws (its pipe as the crossing block, or its duct) stands at its
// chainage with its bottom at its ordinate and its diameter, and each
// crossing block drawn is a crossing of the profile or a node's.
void compare_crossings_on_profile(uint16_t p, const DXF_Object& sheet) {
    const odcinek& o = model().profiles[p];
    if (Form1->tb_HideCrossing->Down()) return;
    const double fy = drawing().y_factor, hf = o.drawing_block;
    std::vector<const Insert_*> blocks;
    for (const DXF_Entity* e : on_layer(sheet, layer_of(element_obi_symb)))
        if (const auto* i = dynamic_cast<const Insert_*>(e); i && crossing_block(*i)) blocks.push_back(i);
    std::vector<bool> claimed(blocks.size(), false);
    const std::string where = "profile sheet";
    for (const kolizja& k : o.crossings) {
        if (k.node_id == 0 || k.pipe_ordinate == 11111.0 || k.height != 0) continue;
        const double at = k.chainage + k.distance;
        const double x = sheet_x(p, at);
        const std::string name = "crossing " + k.medium + " at chainage " + fixed(2, at);
        count_compared("crossing editor", where);
        bool found = false;
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            const point3 c = blocks[b]->position();
            if (std::fabs(c.x - x) > 1e-6 * std::max(1.0, std::fabs(x))) continue;
            const double diameter = 2 * blocks[b]->scale.x / hf * 1000;
            const double bottom = (c.y - blocks[b]->scale.y) / fy + o.datum;
            // The second size about the same centre is the crossing's too.
            const bool sized = k.diameter != 0 && k.diameter != k.ordinate;
            if (sized && std::fabs(diameter - k.diameter) > 1e-6 && std::fabs(diameter - k.diameter2) > 1e-6) continue;
            claimed[b] = true;
            if (found || !sized || std::fabs(diameter - k.diameter) > 1e-6) continue;
            found = true;
            // Drawn to scale: the block's place and size are the record's
            // numbers times the sheet's factors, equal to a millimetre's
            // millionth.
            agree("bottom of the " + name, "crossing editor", {k.ordinate, fixed(3, k.ordinate)}, where,
                  {bottom, fixed(3, bottom)}, 1e-6);
        }
        if (!found)
            disagree(name, "crossing editor", fixed(0, k.diameter) + " mm at " + fixed(3, k.ordinate), where,
                     "(not drawn)");
    }
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        if (claimed[b]) continue;
        // A node whose object is a crossing draws its own.
        const double c = chainage_at_x(p, blocks[b]->position().x);
        // A node's object (a crossing, a fitting) draws its own.
        const bool node_object = std::any_of(o.nodes.begin(), o.nodes.end(), [&](const wezel& w) {
            return std::fabs(w.odl - c) < 1e-3 && !w.obiekt.empty();
        });
        if (!node_object)
            disagree("crossing at chainage " + fixed(2, c), "crossing editor", "(none)", where, "a crossing drawn");
    }
}

// Whether an element's lines stand on a layer of their own (not "0", no
// other element's): only then are the lines of a layer the element's.
bool own_layer(int element) {
    const std::string& layer = layer_of(element);
    if (layer.empty() || layer == "0") return false;
    const auto& defs = settings().line_defs;
    for (std::size_t e = 0; e < defs.size(); ++e)
        if (static_cast<int>(e) != element && defs[e].layer == layer) return false;
    return true;
}

// The level of a line of an element under the sheet's x: the lowest line
// of the element's layer there, its ends' x and its fall (m); infinite when
// none.
double lowest_line_under(const DXF_Object& sheet, int element, double x, double& left, double& right, double& fall) {
    double lowest = std::numeric_limits<double>::infinity();
    for (const DXF_Entity* e : on_layer(sheet, layer_of(element)))
        if (const auto* l = dynamic_cast<const Line_*>(e)) {
            const point3 a = l->position(), b = l->end_point();
            if (std::min(a.x, b.x) > x || std::max(a.x, b.x) < x || a.x == b.x) continue;
            const double y = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
            if (y >= lowest) continue;
            lowest = y;
            left = std::min(a.x, b.x), right = std::max(a.x, b.x);
            fall = std::fabs(b.y - a.y) / drawing().y_factor;
        }
    return lowest;
}

// A casing's bottom as the profile sheet draws it at a chainage of segment
// `segment`: its lower line there against the pipe the table gives, centred
// in the casing.
void casing_bottom_on_profile(uint16_t p, const DXF_Object& sheet, const oslonowa& c, double at, std::size_t segment,
                              const std::string& quantity) {
    const odcinek& o = model().profiles[p];
    const double fy = drawing().y_factor;
    const double x = sheet_x(p, at);
    double invert = 0;
    if (!level_at(o, at, &wezel::dno, invert)) return;
    const std::vector<double> ds = {o.nodes[segment].fi.s1, o.nodes[segment].fi.s2};
    const double d = *std::min_element(ds.begin(), ds.end());
    const double centred = invert + d / 2000 - c.diameter / 2000;
    double from_x = x, to_x = x, fall = 0;
    const double lower = lowest_line_under(sheet, element_oslon, x, from_x, to_x, fall);
    count_compared("table", "profile sheet");
    if (!std::isfinite(lower)) {
        disagree(quantity, "casing editor", fixed(0, c.diameter) + " mm", "profile sheet", "(not drawn)");
        return;
    }
    const double on_profile = lower / fy + o.datum;
    // The profile sheet draws its pipe between the node symbols' edges,
    // each end at its node's level, and the casing on that pipe: near a
    // symbol both stand above the pipe's levels by up to the drawn pipe's
    // slope times the symbol's half width (the distance from the node to
    // where the drawn pipe starts).
    double pipe_from = x, pipe_to = x, pipe_fall = 0;
    double departure = 0;
    if (std::isfinite(lowest_line_under(sheet, element_rura, x, pipe_from, pipe_to, pipe_fall))) {
        const double a = chainage_at_x(p, pipe_from), b = chainage_at_x(p, pipe_to);
        const double half_width =
            std::max(std::max(0.0, a - o.nodes[segment].odl), std::max(0.0, o.nodes[segment + 1].odl - b));
        if (b > a) departure = half_width * pipe_fall / (b - a);
    }
    agree(quantity, "table (the pipe centred in the casing)", {centred, fixed(3, centred)}, "profile sheet",
          {on_profile, fixed(3, on_profile)}, departure + 1e-6);
}

// The casing pipes of the profile on its sheet, both ways: each casing is
// drawn as its two lines over the length it has, as far apart as its
// diameter, and each casing line drawn belongs to a casing of the profile.
void compare_casings_on_profile(uint16_t p, const DXF_Object& sheet) {
    const odcinek& o = model().profiles[p];
    // On a layer the casings share with other lines, the lines cannot
    // tell a casing; the section's casing is compared either way.
    if (o.nodes.size() < 2 || !element_drawn(element_oslon, p) || Form1->tb_HideProtectingPipes->Down() ||
        !own_layer(element_oslon))
        return;
    const double fy = drawing().y_factor;
    std::vector<const Line_*> lines;
    for (const DXF_Entity* e : on_layer(sheet, layer_of(element_oslon)))
        if (const auto* l = dynamic_cast<const Line_*>(e); l && l->position().x != l->end_point().x) lines.push_back(l);
    std::vector<bool> claimed(lines.size(), false);
    const std::string where = "profile sheet";
    const double profile_end = o.nodes.back().odl;
    for (const oslonowa& c : o.casings) {
        if (c.node_id == 0) continue;
        const double start = c.chainage + c.distance;
        const double lo = std::min(start, start + c.length), hi = std::max(start, start + c.length);
        const std::string name = "casing " + fixed(0, c.diameter) + " at chainage " + fixed(2, lo);
        // Drawn from the lower chainage (from just inside the segment where
        // it starts at its node) over the profile, not past its last node.
        const double from = c.distance == 0 ? lo + 0.01 : lo, to = std::min(hi, profile_end);
        // (Lines as far as that nudge past its end are read as its own, and
        // its end compared.)
        const double x1 = sheet_x(p, from), x2 = sheet_x(p, std::min(to + (from - lo), profile_end));
        double drawn_from = std::numeric_limits<double>::infinity(), drawn_to = -drawn_from;
        std::vector<double> gaps;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const double a = std::min(lines[i]->position().x, lines[i]->end_point().x);
            const double b = std::max(lines[i]->position().x, lines[i]->end_point().x);
            if (a < x1 - 1e-6 || b > x2 + 1e-6) continue;
            claimed[i] = true;
            drawn_from = std::min(drawn_from, a);
            drawn_to = std::max(drawn_to, b);
            // Its partner: the line over the same stretch.
            for (std::size_t j = 0; j < lines.size(); ++j)
                if (j != i && std::fabs(lines[j]->position().x - lines[i]->position().x) < 1e-6 &&
                    std::fabs(lines[j]->end_point().x - lines[i]->end_point().x) < 1e-6 &&
                    lines[j]->position().y > lines[i]->position().y)
                    gaps.push_back((lines[j]->position().y - lines[i]->position().y) / fy * 1000);
        }
        count_compared("casing editor", where);
        if (!std::isfinite(drawn_from)) {
            disagree(name, "casing editor", fixed(2, std::fabs(c.length)) + " m", where, "(not drawn)");
            continue;
        }
        // Its drawn ends at its chainages (the sheet's x back to a chainage
        // by halving, to a micrometre): its length between them.
        for (const auto& [end, drawn_x, which] :
             {std::tuple{from, drawn_from, "start"}, std::tuple{to, drawn_to, "end"}}) {
            const double drawn_at = chainage_at_x(p, drawn_x);
            agree(std::string(which) + " of the " + name, "casing editor", {end, fixed(2, end)}, where,
                  {drawn_at, fixed(3, drawn_at)}, 1e-5);
        }
        for (const double g : gaps)
            agree("diameter of the " + name, "casing editor", {c.diameter, fixed(0, c.diameter)}, where,
                  {g, fixed(3, g)}, 1e-6);
        // Its level: the bottom halfway along it (a section mark compares
        // it where the mark cuts it too).
        const double middle = (from + to) / 2;
        double level = 0;
        std::size_t segment = 0;
        if (level_at(o, middle, &wezel::dno, level, &segment))
            casing_bottom_on_profile(p, sheet, c, middle, segment, "bottom of the " + name + " halfway along it");
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!claimed[i]) {
            const double c = chainage_at_x(p, std::min(lines[i]->position().x, lines[i]->end_point().x));
            disagree("casing at chainage " + fixed(2, c), "casing editor", "(none)", where, "a casing line drawn");
        }
}

// The fittings of the profile on its sheet, kind and place, both ways.
// Each fitting of a node's object is read from the lines and circles of the
// symbols' layer by its shape where the user guide's legend puts it: a gate
// valve as a bow tie (two diagonals crossing) on the pipe at the node with
// its street box's lid at the design terrain; a hydrant as a circle on the
// pipe with its box's lid at the design terrain, an underground one with a
// diagonal through the circle, one above ground with the lid 0.80 m higher;
// a standpipe as a circle 0.80 m over the design terrain; an air valve as
// an arrow up from the pipe, a drain as an arrow down under it; a water
// tank as its box 1.50 m high standing on the terrain; a tee as the branch's
// ring (the crossing block) on the objects' layer; a cabinet as its box of
// the objects' layer 0.50 to 1.00 m over the terrain, at the node or, on a
// building's wall, within two metres of it. Every kind the node's
// object names is drawn at its node and no other; an elbow draws nothing.
// Every line or circle of the symbols' layer belongs to a node with an
// object (nearest along the sheet).
void compare_fittings_on_profile(uint16_t p, const DXF_Object& sheet) {
    if (!element_drawn(element_obi_symb, p) || !own_layer(element_obi_symb)) return;
    const odcinek& o = model().profiles[p];
    const double fy = drawing().y_factor, u = drawing().units_per_metre;
    const std::string where = "profile sheet";
    const auto close = [](double a, double b) { return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(a)); };
    std::vector<const Line_*> lines, object_lines;
    std::vector<const Circle_*> circles;
    for (const DXF_Entity* e : on_layer(sheet, layer_of(element_obi_symb))) {
        if (const auto* l = dynamic_cast<const Line_*>(e)) lines.push_back(l);
        if (const auto* c = dynamic_cast<const Circle_*>(e)) circles.push_back(c);
    }
    const bool objects_own = element_drawn(element_obi, p) && own_layer(element_obi);
    std::vector<const Insert_*> rings;
    if (objects_own)
        for (const DXF_Entity* e : on_layer(sheet, layer_of(element_obi))) {
            if (const auto* l = dynamic_cast<const Line_*>(e)) object_lines.push_back(l);
            if (const auto* b = dynamic_cast<const Insert_*>(e); b && crossing_block(*b)) rings.push_back(b);
        }
    // The kinds a node's object names, by the words of the objects.
    struct named_kind {
        std::string word;
        const char* kind;
    };
    static const named_kind names[] = {{"zasuwa", "gate valve"},
                                       {"hydrant nadz.", "hydrant above ground"},
                                       {"hydrant podz.", "underground hydrant"},
                                       {"zdroj", "standpipe"},
                                       {"odpowietrznik", "air valve"},
                                       {"spust", "drain"},
                                       {"zbiornikw", "water tank"},
                                       {"trójnik"_cp, "tee"},
                                       {"szafk", "cabinet"}};
    const auto diagonal = [&](const Line_* l) {
        const point3 a = l->position(), b = l->end_point();
        return !close(a.x, b.x) && !close(a.y, b.y);
    };
    const auto vertical_at = [&](const Line_* l, double x) {
        return close(l->position().x, x) && close(l->end_point().x, x) && !close(l->position().y, l->end_point().y);
    };
    // A level line of `from` centred on x at y.
    const auto lid_at = [&](const std::vector<const Line_*>& from, double x, double y) {
        return std::any_of(from.begin(), from.end(), [&](const Line_* l) {
            const point3 a = l->position(), b = l->end_point();
            return close(a.y, y) && close(b.y, y) && !close(a.x, b.x) && close((a.x + b.x) / 2, x);
        });
    };
    // The arrow along the vertical line at x whose head (its end `up` or
    // down) has two strokes ending in it; the level of its tail and head.
    const auto arrow_at = [&](double x, bool up, double& tail, double& head) {
        for (const Line_* l : lines) {
            if (!vertical_at(l, x)) continue;
            const point3 a = l->position(), b = l->end_point();
            const point3 h = (a.y > b.y) == up ? a : b, t = (a.y > b.y) == up ? b : a;
            int strokes = 0;
            for (const Line_* k : lines)
                if (k != l && diagonal(k) &&
                    ((close(k->position().x, h.x) && close(k->position().y, h.y)) ||
                     (close(k->end_point().x, h.x) && close(k->end_point().y, h.y))))
                    ++strokes;
            if (strokes >= 2) {
                tail = t.y;
                head = h.y;
                return true;
            }
        }
        return false;
    };
    const double s0 = settings().symbol_size_factor * u;
    std::vector<double> xs;
    for (const wezel& w : o.nodes) xs.push_back(sheet_x(p, w.odl));
    // The kinds drawn at each node, whatever its object, for the count of
    // each kind of object (compare_object_kinds), and the kinds read here.
    std::vector<std::set<std::string>>& drawn_here = profile_sheet_fittings[p];
    drawn_here.assign(o.nodes.size(), {});
    std::set<std::string>& read_here = profile_sheet_fittings_read[p];
    read_here = {"gate valve", "hydrant above ground", "underground hydrant", "standpipe", "air valve", "drain",
                 "water tank"};
    if (objects_own) read_here.insert({"tee", "cabinet"});
    for (std::size_t i = 0; i < o.nodes.size(); ++i) {
        const wezel& w = o.nodes[i];
        std::set<std::string> expected;
        const std::string lowered = LowerCase(w.obiekt);
        for (const named_kind& k : names)
            if (lowered.find(k.word) != std::string::npos) expected.insert(k.kind);
        const double x = xs[i];
        // The pipe at the node: from the lower invert to the top of the
        // larger pipe over the higher; the symbols' size the larger of the
        // setting's and 1.12 times the larger pipe's drawn diameter.
        const double larger = std::max(w.fi.s1, i > 0 ? o.nodes[i - 1].fi.s1 : w.fi.s1) / 1000;
        const double pipe_low = (std::min(w.dno.s1, w.dno.s2) - o.datum) * fy;
        const double pipe_high = (std::max(w.dno.s1, w.dno.s2) + larger - o.datum) * fy;
        const double size = std::max(s0, 1.12 * larger * fy);
        const auto on_pipe = [&](double y) { return y >= pipe_low - 1e-6 && y <= pipe_high + 2 * size; };
        const double design = (std::max(w.terp_used.s1, w.terp_used.s2) - o.datum) * fy;
        const double existing = (w.ter_used.s1 - o.datum) * fy;
        std::set<std::string> drawn;
        // A bow tie: two diagonals crossing in their middles on the pipe.
        for (std::size_t a = 0; a < lines.size(); ++a)
            for (std::size_t b = a + 1; b < lines.size(); ++b) {
                const Line_* l = lines[a];
                const Line_* k = lines[b];
                if (!diagonal(l) || !diagonal(k)) continue;
                const double lx = (l->position().x + l->end_point().x) / 2,
                             ly = (l->position().y + l->end_point().y) / 2;
                const double kx = (k->position().x + k->end_point().x) / 2,
                             ky = (k->position().y + k->end_point().y) / 2;
                const double ls = (l->end_point().y - l->position().y) / (l->end_point().x - l->position().x);
                const double ks = (k->end_point().y - k->position().y) / (k->end_point().x - k->position().x);
                if (close(lx, x) && close(kx, x) && close(ly, ky) && ls * ks < 0 && on_pipe(ly) &&
                    lid_at(lines, x, design))
                    drawn.insert("gate valve");
            }
        for (const Circle_* c : circles) {
            const point3 at = c->position();
            if (!close(at.x, x)) continue;
            if (close(at.y, design + 0.8 * fy)) drawn.insert("standpipe");
            if (!on_pipe(at.y)) continue;
            const bool crossed = std::any_of(lines.begin(), lines.end(), [&](const Line_* l) {
                return diagonal(l) && close((l->position().x + l->end_point().x) / 2, at.x) &&
                       close((l->position().y + l->end_point().y) / 2, at.y);
            });
            if (crossed && lid_at(lines, x, design)) drawn.insert("underground hydrant");
            if (!crossed && lid_at(lines, x, design + 0.8 * fy)) drawn.insert("hydrant above ground");
        }
        double tail = 0, head = 0;
        if (arrow_at(x, true, tail, head) && on_pipe(tail)) drawn.insert("air valve");
        if (arrow_at(x, false, tail, head) && head < pipe_high) drawn.insert("drain");
        if (lid_at(lines, x, existing + 1.5 * fy) && lid_at(lines, x, existing)) drawn.insert("water tank");
        if (std::any_of(rings.begin(), rings.end(), [&](const Insert_* b) { return close(b->position().x, x); }))
            drawn.insert("tee");
        // A cabinet's box: its top and bottom centred one above the other,
        // on the node (a cabinet standing free, at the higher terrain) or
        // beside it (one on a building's wall, at the terrain before it,
        // the wall between).
        for (const double ground : {std::max(w.ter_used.s1, w.ter_used.s2), w.ter_used.s1})
            for (const Line_* l : object_lines) {
                const point3 a = l->position(), b = l->end_point();
                const double centre = (a.x + b.x) / 2;
                if (!close(a.y, b.y) || close(a.x, b.x) || !close(a.y, (ground + 1.0 - o.datum) * fy)) continue;
                if (std::fabs(centre - x) > 2 * std::max(w.draw_factor, o.drawing_block)) continue;
                if (lid_at(object_lines, centre, (ground + 0.5 - o.datum) * fy)) drawn.insert("cabinet");
            }
        drawn_here[i] = drawn;
        if (w.obiekt.empty() || w.obiekt == "sump" || w.obiekt == "kolano") continue;
        // Other objects are compared as their own kind.
        if (expected.empty()) continue;
        std::string drawn_kinds;
        for (const std::string& k : drawn) drawn_kinds += (drawn_kinds.empty() ? "" : ", ") + k;
        for (const std::string& k : expected) {
            // A tee and a cabinet are read on the objects' layer.
            if ((k == "tee" || k == "cabinet") && !objects_own) continue;
            count_compared("table", where);
            if (!drawn.count(k))
                disagree("fitting at node " + w.wez, "table", w.obiekt + " (" + k + ")", where,
                         drawn_kinds.empty() ? std::string("(none)") : drawn_kinds);
        }
        for (const std::string& k : drawn)
            if (!expected.count(k)) {
                count_compared("table", where);
                disagree("fitting at node " + w.wez, "table", w.obiekt, where, k + " drawn too");
            }
    }
    // Every line and circle of the layer at a node with an object.
    const auto nearest_has_object = [&](double x) {
        std::size_t best = 0;
        for (std::size_t i = 1; i < xs.size(); ++i)
            if (std::fabs(xs[i] - x) < std::fabs(xs[best] - x)) best = i;
        return !xs.empty() && !o.nodes[best].obiekt.empty();
    };
    std::vector<double> places;
    for (const Line_* l : lines) places.push_back((l->position().x + l->end_point().x) / 2);
    for (const Circle_* c : circles) places.push_back(c->position().x);
    // (A crossing drawn as a duct is a box of the layer at its chainage.)
    const auto at_crossing = [&](double x) {
        return std::any_of(o.crossings.begin(), o.crossings.end(), [&](const kolizja& k) {
            const double half = std::max(k.diameter, 40.0) / 2000 * o.drawing_block + s0;
            return std::fabs(sheet_x(p, k.chainage + k.distance) - x) <= half;
        });
    };
    for (const double x : places) {
        if (nearest_has_object(x) || at_crossing(x)) continue;
        count_compared("table", where);
        disagree("symbol at chainage " + fixed(2, chainage_at_x(p, x)), "table", "(no object there)", where,
                 "a symbol drawn");
        break;
    }
}

// The objects of the profile's nodes as its sheet draws them: each
// manhole of the sump list as its chamber, its walls as far apart as the
// list's diameter and its bottom at the list's bottom, and so each chamber
// its node's comment sizes; the bottom of either written beside it where
// it lies below the node's pipes; each box of a
// drainage field as its block at its node, and no block at a node without
// the box; each tank's bottom level written beside it, the inlet's invert
// less the tank's inlet height.
void compare_node_objects_on_profile(uint16_t p, const DXF_Object& sheet, const std::vector<placed_text>& texts,
                                     const table_profile& t) {
    const model_state& m = model();
    const odcinek& o = m.profiles[p];
    const double fy = drawing().y_factor, u = drawing().units_per_metre;
    const std::string where = "profile sheet";
    const std::size_t n = o.nodes.size();
    const bool objects = element_drawn(element_obi, p) && own_layer(element_obi);
    std::vector<const Line_*> lines;
    if (objects)
        for (const DXF_Entity* e : on_layer(sheet, layer_of(element_obi)))
            if (const auto* l = dynamic_cast<const Line_*>(e)) lines.push_back(l);
    const auto close = [](double a, double b) { return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(a)); };
    // A level label: the text that prints the value within a few metres of
    // the layout right of x, about y.
    const auto labelled = [&](double x_from, double x_to, double y, double value, std::string& seen) {
        const std::string expected = printed(2, value);
        for (const placed_text& x : texts) {
            if (x.x < x_from || x.x > x_to || std::fabs(x.y - y) > 1.5 * u) continue;
            double v = 0;
            if (!read_number(x.text, v)) continue;
            if (plain_number(x.text) == expected) return true;
            seen += (seen.empty() ? "" : " ") + x.text;
        }
        return false;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const wezel& w = o.nodes[i];
        const double xn = sheet_x(p, w.odl);
        const std::string node = t.nodes[i];
        // A manhole of the sump list, or an inspection or water-meter
        // chamber its node's comment sizes ("@0.60/102.50": its inner
        // diameter and its bottom; 0.20 m and the lower pipe level where it
        // gives none).
        const bool comment_chamber = w.obiekt == "rewizyjna" || w.obiekt == "wodomierzowa";
        if ((w.obiekt == "sump" || comment_chamber) && objects) {
            double diameter = 0, bottom = 0;
            bool without_bottom = false;
            std::string source, sump;
            const double lower = std::min(w.dno.s1, w.dno.s2);
            if (comment_chamber) {
                diameter = wyc_kol(w.kom, w.obiekt, "s1");
                const double given = wyc_kol(w.kom, w.obiekt, "s2");
                bottom = given == 2000 ? lower : given;
                source = "node's comment";
                sump = w.obiekt + " \"" + w.kom + "\", bottom " + printed(2, bottom);
            } else {
                const int k = znajdz_obiekt(p, static_cast<int>(i));
                if (k < 0 || static_cast<std::size_t>(k) >= m.project.sumps.size()) continue;
                const mat_studzienka& s = m.project.sumps[static_cast<std::size_t>(k)];
                if (s.bottom == bottom_not_computed || s.diameter == 0) continue;
                diameter = s.diameter / 1000.0;
                bottom = s.bottom / 1000.0;
                without_bottom = s.without_bottom;
                source = "sump list";
                sump = "DN " + std::to_string(s.diameter) + ", bottom " + printed(2, bottom);
            }
            const double left = xn - diameter / 2 * w.draw_factor, right = xn + diameter / 2 * w.draw_factor;
            bool walls[2] = {false, false}, floor = without_bottom;
            const double bottom_y = (bottom - o.datum) * fy;
            for (const Line_* l : lines) {
                const point3 a = l->position(), b = l->end_point();
                if (close(a.x, b.x)) {
                    walls[0] = walls[0] || close(a.x, left);
                    walls[1] = walls[1] || close(a.x, right);
                } else if (close(a.y, b.y) && close(a.y, bottom_y) && close(std::min(a.x, b.x), left) &&
                           close(std::max(a.x, b.x), right)) {
                    floor = true;
                }
            }
            const std::string what = comment_chamber ? "chamber" : "manhole";
            count_compared(source, where);
            if (!walls[0] || !walls[1])
                disagree(what + " at " + node, source, sump, where,
                         std::string("(no walls ") + printed(2, diameter) + " m apart at the node)");
            else if (!floor)
                disagree("bottom of the " + what + " at " + node, source, sump, where, "(no bottom at that level)");
            // A bottom that lies below the node's pipes (to the millimetre)
            // is written beside the chamber, right of its wall, at its level,
            // where the settings ask for it.
            if (topcje->cb_ChamberBottomOrdinate->Checked() &&
                std::llround(bottom * 1000) != std::llround(lower * 1000)) {
                std::string seen;
                count_compared(source, where);
                if (!labelled(right, right + 4 * u, bottom_y, bottom, seen))
                    disagree("bottom level of the " + what + " at " + node, source, sump, where,
                             seen.empty() ? std::string("(none)") : seen);
            }
        }
        // A tank of the objects (or of the plant's built-in ones).
        const std::string lowered = LowerCase(w.obiekt);
        const bool library_tank = jest_obiekt2(w.obiekt, "osadnikopodobne");
        if ((library_tank || lowered.find("epurbloc") != std::string::npos) && i + 1 < n) {
            mat_osadnik tank;
            if (library_tank) {
                const int k = znajdz_obiekt(p, static_cast<int>(i));
                if (k < 0 || static_cast<std::size_t>(k) >= o.tanks.size()) continue;
                tank = o.tanks[static_cast<std::size_t>(k)];
            } else {
                osadnik_dane2(tank, lowered);
            }
            // Its outline in side view: the inlet wall at the node, the
            // outlet wall as far on as the tank is long (a round tank as
            // long as it is wide), the bottom the inlet's height under the
            // inlet's invert between the corners' arcs, the top the body's
            // height over the bottom less the tallest neck of its covers.
            if (objects) {
                const double length = tank.length != 0 ? tank.length : tank.width;
                const double hx = w.draw_factor / 1000;  // drawing units a millimetre along
                const double bottom = w.dno.s2 - tank.height_inlet_bottom / 1000.0;
                uint16_t neck = 0;
                for (const tank_cover& c : tank.covers) neck = std::max(neck, c.height);
                const double top = bottom + (tank.height - neck) / 1000.0;
                const double outlet_x = xn + length * hx;
                const auto level_line = [&](double level, double from, double to) {
                    const double y = (level - o.datum) * fy;
                    return std::any_of(lines.begin(), lines.end(), [&](const Line_* l) {
                        const point3 a = l->position(), b = l->end_point();
                        return close(a.y, y) && close(b.y, y) && close(std::min(a.x, b.x), from) &&
                               close(std::max(a.x, b.x), to);
                    });
                };
                const auto wall_at = [&](double x) {
                    return std::any_of(lines.begin(), lines.end(), [&](const Line_* l) {
                        return close(l->position().x, x) && close(l->end_point().x, x) &&
                               !close(l->position().y, l->end_point().y);
                    });
                };
                const std::string sizes = fixed(0, length) + " mm long, " + std::to_string(tank.height) +
                                          " mm high, its inlet " + std::to_string(tank.height_inlet_bottom) +
                                          " mm over its bottom " + printed(2, bottom);
                const std::string source = "tank object";
                std::string missing;
                if (!wall_at(xn)) missing += " (no inlet wall at the node)";
                if (!wall_at(outlet_x)) missing += " (no outlet wall " + printed(2, length / 1000) + " m on)";
                if (!level_line(bottom, xn + tank.r_bottom * hx, outlet_x - tank.r_bottom * hx))
                    missing += " (no bottom at " + printed(2, bottom) + ")";
                if (!level_line(top, xn + tank.r_top[0] * hx, outlet_x - tank.r_top[1] * hx))
                    missing += " (no top at " + printed(2, top) + ")";
                count_compared(source, where);
                if (!missing.empty()) disagree("outline of the tank at " + node, source, sizes, where, Trim(missing));
            }
            if (objects && topcje->cb_TankBottomOrdinate->Checked()) {
                const double bottom = w.dno.s2 - tank.height_inlet_bottom / 1000.0;
                std::string seen;
                count_compared("table", where);
                if (!labelled(xn, sheet_x(p, o.nodes[i + 1].odl) + 3 * u, (bottom - o.datum) * fy, bottom, seen))
                    disagree("bottom level of the tank at " + node,
                             "table (the inlet's invert less the tank's inlet height)", printed(2, bottom), where,
                             seen.empty() ? std::string("(none)") : seen);
            }
        }
        // The boxes of a drainage field, each its block at its node.
        for (const auto& [code, block] :
             {std::pair{"sl-rr", "SLRR"}, std::pair{"sl-rbou", "SLRBOU"}, std::pair{"sl-rcolv", "SLRCOLV"}}) {
            if (!element_drawn(element_obi, p)) break;
            int drawn = 0;
            for (const auto& l : sheet.layers())
                for (const auto& list : l->entity_lists())
                    for (const auto& e : list->entities())
                        if (const auto* b = dynamic_cast<const Insert_*>(e.get());
                            b && b->block_name == block && close(b->position().x, xn))
                            ++drawn;
            const int expected = lowered.find(code) != std::string::npos ? 1 : 0;
            count_compared("objects", where);
            if (drawn != expected)
                disagree("box at " + node, "objects", expected ? w.obiekt : std::string("(no box)"), where,
                         std::to_string(drawn) + " blocks " + block);
        }
    }
}

// A row of the profile sheet's band by its key: its heading as the sheet
// writes it, from the title the settings in use give the row (in the
// project's language), the reference word the sheet puts for "@r" (or the
// unit of flows for "@flow_unit") left open: the text before it and after
// it. Empty for a key the settings
// have no row of.
struct band_heading {
    std::string prefix, suffix;
};

band_heading band_heading_of(const std::string& key) {
    for (const dane_pod_profil& row : settings().profile_table_rows) {
        if (row.key != key) continue;
        // The flow unit's code, like the reference word, left open.
        for (const std::string code : {"@r", "@flow_unit"})
            if (const std::size_t at = row.title.find(code); at != std::string::npos)
                return {row.title.substr(0, at), row.title.substr(at + code.size())};
        // A slope row's unit in brackets, left open: the check reads which
        // one it names.
        if (key == "mat_spad" || key == "fi_spad" || key == "dlug_spad")
            if (const std::size_t at = row.title.rfind('['); at != std::string::npos && row.title.back() == ']')
                return {row.title.substr(0, at + 1), "]"};
        return {row.title, {}};
    }
    return {};
}

// The settings' row of the band of a key (its decimals, whether it stands
// at the nodes); nullptr where the settings have none.
const dane_pod_profil* band_row_of(const std::string& key) {
    for (const dane_pod_profil& row : settings().profile_table_rows)
        if (row.key == key) return &row;
    return nullptr;
}

// The decimals the settings give a row of the band; -1 for a row of half
// steps (or none), which is not read.
int decimals_of_row(const std::string& key) {
    const dane_pod_profil* row = band_row_of(key);
    return row && row->precision < 6 ? std::max<int>(row->precision, 0) : -1;
}

// The texts of a band row that stand at a node: each side's value printed
// with the row's decimals is among them (a second side only where it
// prints otherwise than the first).
void row_values_at(const std::string& quantity, const std::string& place_a, const std::string& text_a,
                   const value_pair& value, int decimals, const std::vector<placed_text>& at,
                   const std::string& where) {
    std::vector<double> sides{value.s1};
    if (printed(decimals, value.s2) != printed(decimals, value.s1)) sides.push_back(value.s2);
    for (const double v : sides) {
        count_compared(place_a, where);
        const std::string expected = printed(decimals, v);
        std::string seen, kind;
        bool found = false;
        for (const placed_text& x : at) {
            double n = 0;
            if (!read_number(x.text, n)) continue;
            seen += (seen.empty() ? "" : " ") + x.text;
            found = found || plain_number(x.text) == expected;
            if (kind.empty()) kind = rounding_kind(x.text, decimals, v);
        }
        if (!found)
            disagree(kind + quantity, place_a, text_a.empty() ? expected : text_a, where,
                     seen.empty() ? std::string("(none)") : seen);
    }
}

// The texts of a band row that name a value followed by a unit sign ("12.5°"):
// the number before the sign.
std::vector<placed_text> numbers_before(const std::vector<placed_text>& row, char sign) {
    std::vector<placed_text> out;
    for (placed_text x : row) {
        const std::size_t at = x.text.find(sign);
        if (at == std::string::npos) continue;
        x.text = x.text.substr(0, at);
        out.push_back(x);
    }
    return out;
}

// The slope as the sheet's settings write it: per cent or per mille with
// the row's decimals, or as 1:n (the run in metres for a metre of fall)
// with one decimal; a level pipe in per cent.
std::string sheet_slope_text(double per_cent, int unit, int decimals) {
    if (unit == 2 && per_cent != 0) return printed(1, 100 / per_cent);
    return printed(decimals, unit == 1 ? per_cent * 10 : per_cent);
}

void compare_profile_sheet(uint16_t p, const table_profile& t) {
    const source_profile src = read_sources(p);
    // The depths as the table shows them.
    std::vector<std::string> depth_text;
    show_profile(p);
    for (std::size_t i = 0; i < t.nodes.size(); ++i)
        depth_text.push_back(table_cell(column_kind::zag, static_cast<int>(i)));
    const std::string file = draw_sheet(Form1->tb_PreviewProfile, p);
    sheet_table sheet(file);
    const odcinek& o = model().profiles[p];
    // The band's headings stand left of the profile; a node's comment
    // ("Węzeł przy drodze") over it is none.
    double start = std::numeric_limits<double>::infinity();
    for (const wezel& w : o.nodes) start = std::min(start, sheet_x(p, w.odl));
    sheet.headings_left_of(start);
    const band_heading names_heading = band_heading_of("wez");
    if (!names_heading.prefix.empty()) sheet.node_heading(names_heading.prefix);
    const auto row_of = [&](const char* key) {
        const band_heading h = band_heading_of(key);
        return h.prefix.empty() ? std::vector<placed_text>{} : sheet.placed_row(h.prefix, h.suffix);
    };
    const auto heading_of = [&](const char* key) {
        const band_heading h = band_heading_of(key);
        return h.prefix.empty() ? std::string() : sheet.heading(h.prefix, h.suffix);
    };
    profile_sheet_reading r;
    const std::string where_sheet = "profile sheet";
    r.invert = row_of("dno");
    r.terrain = row_of("teren");
    r.depth = row_of("zaglebienie");
    r.chainage = row_of("odleglosc");
    // The lengths row, or the row of runs of one length and slope.
    const bool runs = heading_of("dlugosc").empty() && !heading_of("dlug_spad").empty();
    r.length = row_of(runs ? "dlug_spad" : "dlugosc");
    r.material = row_of("mat_spad");
    std::string slope_heading = heading_of("mat_spad");
    if (r.material.empty()) {
        r.material = row_of("fi_spad");
        slope_heading = heading_of("fi_spad");
    }
    r.names = row_of("wez");
    // The unit of the slopes is the drawing's setting; the row's title
    // names one of its own, which must be that one.
    r.slope_unit = std::max(topcje->cb_GradientModeDrawing->ItemIndex(), 0);
    r.slope_prefix = topcje->e_GradientPrefix->Text();
    if (const dane_pod_profil* row = band_row_of(r.material.empty() ? "fi_spad" : "mat_spad"))
        r.slope_decimals = row->precision < 6 ? std::max<int>(row->precision, 0) : -1;
    if (!r.material.empty()) {
        const bool per_cent = slope_heading.find('%') != std::string::npos;
        const bool per_mille = slope_heading.find('\x89') != std::string::npos;
        const char* const units[] = {"%", "\x89", "1:n"};
        if ((per_cent || per_mille) && (per_cent ? 0 : 1) != r.slope_unit) {
            count_compared("drawing settings", where_sheet);
            disagree("unit of the slopes", "drawing settings (slopes in)", units[r.slope_unit],
                     where_sheet + " (the row's title)", slope_heading);
        }
    }
    const std::size_t n = o.nodes.size();
    std::vector<double> xs(n);
    for (std::size_t i = 0; i < n; ++i) xs[i] = sheet_x(p, o.nodes[i].odl);
    // How far a node's texts may stand from it: under half the way to the
    // nearest place of another node (nodes at one place, a tank without
    // sizes and its outlet, share their texts).
    const auto reach = [&](std::size_t i) {
        double gap = std::numeric_limits<double>::infinity();
        for (std::size_t k = 0; k < n; ++k)
            if (std::fabs(xs[k] - xs[i]) > 1e-9) gap = std::min(gap, std::fabs(xs[k] - xs[i]));
        return std::isfinite(gap) ? 0.45 * gap : 1e9;
    };
    const std::string where = "profile sheet";
    for (std::size_t i = 0; i < n; ++i) {
        const std::string node = t.nodes[i];
        // A node without a name (a tank's outlet) has none to show.
        if (!r.names.empty() && !node.empty()) {
            count_compared("table", where);
            const auto names = near(r.names, xs[i], reach(i));
            const bool found =
                std::any_of(names.begin(), names.end(), [&](const placed_text& x) { return x.text == node; });
            if (!found)
                disagree("node name at chainage " + t.chainage[i], "table", node, where,
                         names.empty() ? std::string("(none)") : names.front().text);
        }
        // A node of no length before another at its place (a tank without
        // sizes before its outlet) is named there; the texts of the place
        // are the last node's.
        if (o.nodes[i].dlug == 0 && i + 1 < n && std::fabs(xs[i + 1] - xs[i]) < 1e-9) continue;
        // Every level the table shows at the node stands in the sheet's
        // row at the node, printed as the table prints it. The pipe
        // ordinates of a gravity sewer (a pressure pipe's sheet may show
        // its axis).
        const auto row = [&](const std::vector<placed_text>& texts) { return near(texts, xs[i], reach(i)); };
        if (!r.invert.empty())
            levels_at("invert " + node, where, t.invert[i], src.invert[i], decimals_of_row("dno"), row(r.invert));
        if (!r.terrain.empty())
            levels_at("terrain " + node, where, t.terrain[i], src.terrain[i], decimals_of_row("teren"), row(r.terrain));
        if (!r.depth.empty())
            levels_at("depth " + node, where, depth_text[i], src.depth[i], decimals_of_row("zaglebienie"),
                      row(r.depth));
        if (!r.chainage.empty())
            levels_at("chainage " + node, where, t.chainage[i], value_pair(src.chainage[i]),
                      decimals_of_row("odleglosc"), row(r.chainage));
    }
    // A row of lengths and slopes labels a run of segments of one length
    // and slope once, at its start, with the run's whole length; the slope
    // stands at the run's end.
    if (runs) {
        std::vector<placed_text> labels;
        double run = 0;
        std::string run_names;
        const auto close_run = [&] {
            if (labels.empty()) return;
            count_compared("table", where);
            if (labels.size() != 1)
                disagree("length " + run_names, "table", printed(2, run), where,
                         labels[0].text + " and " + std::to_string(labels.size() - 1) + " more");
            else
                printed_agree("length " + run_names, "table", "", where, labels[0].text, decimals_of_row("dlug_spad"),
                              run);
        };
        for (const table_segment& s : t.segments) {
            const std::size_t i = static_cast<std::size_t>(s.node);
            if (src.length[i] == 0) continue;
            std::vector<placed_text> starts;
            for (const placed_text& x : r.length)
                if (x.x > xs[i] && x.x < xs[i + 1] && x.x - xs[i] < xs[i + 1] - x.x) starts.push_back(x);
            if (!starts.empty() || labels.empty()) {
                close_run();
                labels = starts, run = 0, run_names.clear();
            }
            run += src.length[i];
            run_names += (run_names.empty() ? "" : " ") + segment_name(s);
        }
        close_run();
        r.length.clear();
    }
    for (const table_segment& s : t.segments) {
        const std::size_t i = static_cast<std::size_t>(s.node);
        const double lo = xs[i], hi = xs[i + 1];
        // A segment of no length (a tank without sizes to its outlet) has
        // no room of its own on the sheet.
        if (src.length[i] == 0 && !(hi > lo + 1e-9)) continue;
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
            if (at.size() != 1 || !read_number(at[0].text, v))
                disagree("length " + name, "table", s.length, where, at.empty() ? std::string("(none)") : at[0].text);
            else
                printed_agree("length " + name, "table", s.length, where, at[0].text, decimals_of_row("dlugosc"),
                              src.length[i]);
        }
        if (r.material.empty()) continue;
        // The segment's material or diameter stands at its start, its
        // slope at its end; a segment with neither material nor diameter
        // shows only its slope.
        std::vector<placed_text> slopes, materials, both = inside(r.material);
        std::stable_sort(both.begin(), both.end(),
                         [](const placed_text& a, const placed_text& b) { return a.x < b.x; });
        const bool labelled = (!s.diameter.empty() && s.diameter != "0") || !s.material.empty();
        for (std::size_t k = 0; k < both.size(); ++k) (labelled && k == 0 ? materials : slopes).push_back(both[k]);
        // A bent pipe's slope is not shown: the row writes "--". The
        // slope stands in the unit the drawing's settings choose, after
        // their prefix and a blank.
        if (read_number(s.slope, v) && o.nodes[i].rad == 0 && r.slope_decimals >= 0) {
            if (slopes.size() != 1) {
                disagree("slope " + name, "table", s.slope + " %", where,
                         slopes.empty() ? std::string("(none)") : slopes[0].text);
            } else {
                count_compared("table", where);
                const std::string expected = sheet_slope_text(src.slope[i], r.slope_unit, r.slope_decimals);
                std::string number = slopes[0].text;
                if (!r.slope_prefix.empty() && number.rfind(r.slope_prefix + " ", 0) == 0)
                    number = number.substr(r.slope_prefix.size() + 1);
                else if (!r.slope_prefix.empty()) number.clear();
                if (plain_number(number) != expected) {
                    const double shown = r.slope_unit == 2 && src.slope[i] != 0 ? 100 / src.slope[i]
                                         : r.slope_unit == 1                    ? src.slope[i] * 10
                                                                                : src.slope[i];
                    disagree(rounding_kind(number, r.slope_unit == 2 ? 1 : r.slope_decimals, shown) + "slope " + name,
                             "table",
                             s.slope + " % (" + (r.slope_prefix.empty() ? "" : r.slope_prefix + " ") + expected +
                                 " on the sheet)",
                             where, slopes[0].text);
                }
            }
        }
        if (!s.diameter.empty() && materials.size() == 1) {
            // The diameter after the material: the last word.
            count_compared("table", where);
            const std::string text = materials[0].text;
            if (diameter_word(text.substr(text.rfind(' ') + 1)) != diameter_word(s.diameter))
                disagree("diameter " + name, "table", s.diameter, where, text);
        }
    }
    // The rows of flows a segment carries, shown between its nodes: the
    // summed flow and the own flow of its upstream node, in the band's unit
    // of flows. The sheet drawn alone sums the flows of the profiles drawn
    // (the branches of a main drawn without them are not summed in), so the
    // summed flow is the one the drawing leaves in the side panel.
    for (const auto& [key, summed] : {std::pair{"przeplyw", true}, std::pair{"przeplyw_odc", false}}) {
        const std::vector<placed_text> row = row_of(key);
        if (row.empty()) continue;
        for (const table_segment& s : t.segments) {
            const std::size_t i = static_cast<std::size_t>(s.node);
            const std::size_t upstream = o.pl2r_wart ? i : i + 1;
            if (upstream >= o.nodes.size()) continue;
            if (o.nodes[i].dlug == 0 && !(xs[i + 1] > xs[i] + 1e-9)) continue;
            const double flow = summed ? o.nodes[upstream].sflow : t.flow[upstream];
            std::vector<placed_text> at;
            for (const placed_text& x : row)
                if (x.x > xs[i] && x.x < xs[i + 1]) at.push_back(x);
            const std::string quantity = std::string(summed ? "flow in " : "own flow of ") + segment_name(s);
            if (at.size() != 1)
                disagree(quantity, "side panel", fixed(3, flow) + " m3/h", where,
                         at.empty() ? std::string("(none)") : std::to_string(at.size()) + " texts");
            else
                printed_agree(quantity, "side panel", fixed(3, flow) + " m3/h", where, at[0].text, decimals_of_row(key),
                              flow * settings().flow_unit_factor);
        }
    }
    // The texts of a row at the nodes that stand nearer node i than any
    // other node.
    const auto at_node = [&](const std::vector<placed_text>& texts, std::size_t i) {
        std::vector<placed_text> out;
        for (const placed_text& x : texts) {
            const double away = std::fabs(x.x - xs[i]);
            if (std::all_of(xs.begin(), xs.end(), [&](double other) { return away <= std::fabs(x.x - other); }))
                out.push_back(x);
        }
        return out;
    };
    // The rows of levels the settings may add, at the nodes, each side with
    // the pipe of its segment (the first and the last node with the one
    // they have): the trench's bottom, dug as the quantities dig it (the
    // invert less the bedding, and under a pipe in a pipe or a casing pipe
    // about the pipe on that side of the node less the outside's excess
    // below the carrier's invert); the sidefill's top, over the outside's
    // top as the quantities fill it; the design terrain.
    const settings_state& st = settings();
    const auto pipe_of = [&](std::size_t i, int side) {
        const std::size_t segment = side == 1 ? (i == 0 ? 0 : i - 1) : std::min(i, n - 2);
        const value_pair& d = o.nodes[segment].fi;
        // The widest casing over the stretch beside the node on that side.
        const int beside = i == 0 ? 2 : i + 1 == n ? 1 : side;
        const double x = o.nodes[i].odl;
        double casing = 0;
        for (const oslonowa& c : o.casings) {
            if (c.node_id == 0) continue;
            const double a = std::min(c.chainage + c.distance, c.chainage + c.distance + c.length);
            const double b = std::max(c.chainage + c.distance, c.chainage + c.distance + c.length);
            if (beside == 1 ? a < x && x <= b : a <= x && x < b) casing = std::max(casing, c.diameter);
        }
        return std::pair{std::min(d.s1, d.s2), std::max({d.s1, d.s2, casing})};
    };
    const auto invert_of = [&](std::size_t i, int side) { return side == 1 ? o.nodes[i].dno.s1 : o.nodes[i].dno.s2; };
    const auto row_at_nodes = [&](const char* key, const std::string& quantity, const std::string& place,
                                  const auto& value) {
        const dane_pod_profil* row = band_row_of(key);
        if (!row || heading_of(key).empty() || !row->at_nodes || row->precision >= 6) return;
        const std::vector<placed_text> texts = row_of(key);
        for (std::size_t i = 0; i < n; ++i) {
            if (o.nodes[i].dlug == 0 && i + 1 < n) continue;
            row_values_at(quantity + " " + t.nodes[i], place, "", value_pair(value(i, 1), value(i, 2)), row->precision,
                          at_node(texts, i), where);
        }
    };
    row_at_nodes("dno_wykopu", "trench bottom at",
                 "table (invert less the bedding and an outer pipe's or a casing's excess)",
                 [&](std::size_t i, int side) {
                     const auto [inner, outer] = pipe_of(i, side);
                     return invert_of(i, side) - (outer - inner) / 2000 - st.bedding_height;
                 });
    row_at_nodes("wierzch_obsypki", "sidefill top at", "table (the pipe's top and the sidefill)",
                 [&](std::size_t i, int side) {
                     const auto [inner, outer] = pipe_of(i, side);
                     return invert_of(i, side) - (outer - inner) / 2000 + outer / 1000 + st.sidefill_height;
                 });
    row_at_nodes("teren_proj", "design terrain at", "table", [&](std::size_t i, int side) {
        return side == 1 ? o.nodes[i].terp_used.s1 : o.nodes[i].terp_used.s2;
    });
    // The angles: each node's deflection that is not 0, without its sign,
    // centred on the node with the degree sign; none elsewhere.
    if (const dane_pod_profil* row = band_row_of("kat"); row && !heading_of("kat").empty() && row->precision < 6) {
        const std::vector<placed_text> texts = numbers_before(row_of("kat"), degree_sign);
        for (std::size_t i = 0; i < n; ++i) {
            const double a = o.nodes[i].kat;
            if (a == 0) continue;
            row_values_at("angle at " + t.nodes[i], "table", "", value_pair(std::fabs(a)), row->precision,
                          at_node(texts, i), where);
            // Where the plan coordinates of the node and its neighbours are
            // typed, the angle is the turn of the route there: the
            // difference of the two segments' bearings, within a half turn.
            if (i == 0 || i + 1 == n) continue;
            const wezel &before = o.nodes[i - 1], &at = o.nodes[i], &after = o.nodes[i + 1];
            const auto typed = [](const wezel& w) { return w.wsplx != 0 || w.wsply != 0; };
            if (!typed(before) || !typed(at) || !typed(after)) continue;
            const double in = std::atan2(at.wsply - before.wsply, at.wsplx - before.wsplx);
            const double out = std::atan2(after.wsply - at.wsply, after.wsplx - at.wsplx);
            double turn = (out - in) * 180 / std::numbers::pi;
            while (turn > 180) turn -= 360;
            while (turn < -180) turn += 360;
            row_values_at("angle at " + t.nodes[i], "table coordinates", "", value_pair(std::fabs(turn)),
                          row->precision, at_node(texts, i), where);
        }
        for (const placed_text& x : texts) {
            std::size_t nearest = 0;
            for (std::size_t i = 1; i < n; ++i)
                if (std::fabs(xs[i] - x.x) < std::fabs(xs[nearest] - x.x)) nearest = i;
            count_compared("table", where);
            if (o.nodes[nearest].kat == 0)
                disagree("angle at " + t.nodes[nearest], "table", "0 (no angle)", where, x.text + degree_sign);
        }
    }
    // The volumes of each node: the soil to replace at the node, the
    // excavation of its segment between it and the next (the row where the
    // settings put it), as the quantities count them; the texts kept for
    // their sum against the statistics.
    // A manhole is shared with another profile that has a node of its name,
    // whether that node bears the manhole or its name alone (a branch typed
    // to end at it): one sump serves every node of its name.
    band_volume_texts& volumes = band_volumes[p];
    volumes.alone_to_exchange = o.volume_totals[vs_volume_to_exchange];
    volumes.alone_excavation = o.volume_totals[vs_volume_excavation];
    for (const wezel& w : o.nodes)
        for (std::size_t q = 0; q < model().profiles.size() && w.obiekt == "sump" && !w.wez.empty(); ++q)
            if (q != p)
                for (const wezel& other : model().profiles[q].nodes)
                    if (other.wez == w.wez) volumes.shares_a_manhole = true;
    for (const auto& [key, slot, quantity, to_exchange] :
         {std::tuple{"objetosc", vs_volume_to_exchange, "soil to replace at ", true},
          std::tuple{"obj_wykopu", vs_volume_excavation, "excavation at ", false}}) {
        const dane_pod_profil* row = band_row_of(key);
        if (!row || heading_of(key).empty() || row->precision >= 6) continue;
        const std::vector<placed_text> texts = row_of(key);
        (to_exchange ? volumes.to_exchange_shown : volumes.excavation_shown) = true;
        for (const placed_text& x : texts) {
            double v = 0;
            if (read_number(x.text, v)) (to_exchange ? volumes.to_exchange : volumes.excavation).push_back(x.text);
        }
        for (std::size_t i = 0; i < n; ++i) {
            const bool last = i + 1 == n;
            if (o.nodes[i].dlug == 0 && !last) continue;
            const double v = o.nodes[i].volumes[static_cast<std::size_t>(slot)];
            const std::string what = quantity + t.nodes[i];
            if (row->at_nodes) {
                row_values_at(what, "statistics (the node's volumes)", "", value_pair(v), row->precision,
                              at_node(texts, i), where);
            } else if (!last && !row->join) {
                std::vector<placed_text> at;
                for (const placed_text& x : texts)
                    if (x.x > xs[i] && x.x < xs[i + 1]) at.push_back(x);
                row_values_at(what, "statistics (the node's volumes)", "", value_pair(v), row->precision, at, where);
            }
        }
    }
    // The casings' ends in the band, written at their chainages unless a
    // node stands there: the chainage in the row of chainages, and the
    // pipe's level there (at the table's reference) in the row of pipe
    // levels, as the drawing's settings ask.
    const dane_pod_profil* chainage_row = band_row_of("odleglosc");
    const dane_pod_profil* invert_row = band_row_of("dno");
    const double reference = topcje->cb_AlwaysShowBottomPipe->Checked() ? 0 : o.rzedna;
    for (const oslonowa& c : o.casings) {
        if (c.node_id == 0) continue;
        const double start = c.chainage + c.distance;
        const double lo = std::min(start, start + c.length), hi = std::max(start, start + c.length);
        const std::string name = "casing " + fixed(0, c.diameter) + " from chainage " + fixed(2, lo);
        for (const auto& [end, which, chainage_on, level_on] :
             {std::tuple{lo, "start", topcje->cb_ProtTubesDistance->Checked(), topcje->cb_ProtTubesOrdinate->Checked()},
              std::tuple{hi, "end", topcje->cb_ProtTubesEndDistance->Checked(),
                         topcje->cb_ProtTubesEndOrdinate->Checked()}}) {
            if (end < o.nodes.front().odl || end > o.nodes.back().odl ||
                std::any_of(o.nodes.begin(), o.nodes.end(), [&](const wezel& w) { return w.odl == end; }))
                continue;
            // Its text stands beside its tick, within a text's room of it.
            const double x = sheet_x(p, end);
            const double room = 0.5 * drawing().units_per_metre;
            if (chainage_on && chainage_row && chainage_row->shown && chainage_row->precision < 6 &&
                !r.chainage.empty())
                row_values_at("chainage of the " + std::string(which) + " of the " + name, "casing editor", "",
                              value_pair(end), chainage_row->precision, near(r.chainage, x, room), where);
            double level = 0;
            std::size_t segment = 0;
            if (level_on && invert_row && invert_row->shown && invert_row->precision < 6 && !r.invert.empty() &&
                level_at(o, end, &wezel::dno, level, &segment)) {
                const double d = std::min(o.nodes[segment].fi.s1, o.nodes[segment].fi.s2);
                row_values_at("pipe level at the " + std::string(which) + " of the " + name, "table (the pipe there)",
                              "", value_pair(level + reference * d / 2000), invert_row->precision,
                              near(r.invert, x, room), where);
            }
        }
    }
    const auto drawn = DXF_Object::create_from_file(file);
    compare_node_objects_on_profile(p, *drawn, texts_of(file), t);
    compare_fittings_on_profile(p, *drawn);
    compare_crossings_on_profile(p, *drawn);
    compare_casings_on_profile(p, *drawn);
    compare_profile_lines(p, *drawn);
}

// A level of a profile at a chainage from its nodes' values: the
// segment's two ends joined by a straight line (the leaving side of the
// segment's first node, the arriving side of its second).
bool level_at(const odcinek& o, double chainage, value_pair wezel::*level, double& out, std::size_t* segment) {
    for (std::size_t i = 0; i + 1 < o.nodes.size(); ++i) {
        const double a = o.nodes[i].odl, b = o.nodes[i + 1].odl;
        if (chainage < a - 1e-9 || chainage > b + 1e-9 || b <= a) continue;
        const double from = (o.nodes[i].*level).s2, to = (o.nodes[i + 1].*level).s1;
        out = from + (to - from) * (chainage - a) / (b - a);
        if (segment) *segment = i;
        return true;
    }
    return false;
}

// The table's terrain line at a chainage: straight between its points, the
// nodes (their terrain in use, the arriving and the leaving side) and the
// profile's additional terrain ordinates (each its distance from its node;
// one left empty lies on the line between its neighbours and is left out),
// from the leaving side of the point before to the arriving side of the
// point after; at a point itself either of its sides. `line` names the two
// points. Empty outside the line.
std::vector<double> terrain_line_at(const odcinek& o, double at, std::string& line) {
    struct point {
        double at, arriving, leaving;
        std::string name;
    };
    std::vector<point> points;
    const double empty = model().empty_value;
    for (const wezel& w : o.nodes) points.push_back({w.odl, w.ter_used.s1, w.ter_used.s2, "node " + w.wez});
    for (const rzedne_npm& r : o.ordinates) {
        if (r.line_code != 0 || r.distance == 0 || r.ordinate.s1 == empty || r.ordinate.s2 == empty) continue;
        for (const wezel& w : o.nodes)
            if (w.id == r.node_id) {
                points.push_back({w.odl + r.distance, r.ordinate.s1, r.ordinate.s2,
                                  "ordinate " + fixed(2, r.distance) + " m after " + w.wez});
                break;
            }
    }
    std::stable_sort(points.begin(), points.end(), [](const point& a, const point& b) { return a.at < b.at; });
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        const point& a = points[k];
        const point& b = points[k + 1];
        if (at < a.at || at > b.at) continue;
        line = a.name + " " + fixed(3, a.leaving) + " at " + fixed(2, a.at) + " to " + b.name + " " +
               fixed(3, b.arriving) + " at " + fixed(2, b.at);
        if (at == a.at) return {a.arriving, a.leaving};
        if (at == b.at || b.at == a.at) return {b.arriving, b.leaving};
        return {a.leaving + (b.arriving - a.leaving) * (at - a.at) / (b.at - a.at)};
    }
    return {};
}

// The level marks of the terrain lines on a section or sump sheet: "105,10
// m n.p.m.", the number before the table's unit of the terrain.
std::vector<std::string> terrain_marks(const std::vector<placed_text>& texts) {
    const model_state& m = model();
    const std::string unit =
        m.column_units[static_cast<std::size_t>(index_of(m.kind_at(m.position_of(column_kind::ter))))];
    std::vector<std::string> out;
    for (const placed_text& x : texts) {
        const std::string t = Trim(x.text);
        if (unit.empty() || t.size() <= unit.size() || t.compare(t.size() - unit.size(), unit.size(), unit) != 0)
            continue;
        const std::string number = Trim(t.substr(0, t.size() - unit.size()));
        double v = 0;
        if (read_number(number, v)) out.push_back(number);
    }
    return out;
}

// A value a sheet shows among several texts: one of them prints it.
void shown_among(const std::string& quantity, const std::string& place_a, const std::string& text_a,
                 const std::string& where, const std::vector<std::string>& texts, double value) {
    count_compared(place_a, where);
    std::string expected, seen, kind;
    for (const std::string& x : texts) {
        if (prints(x, 2, value, expected)) return;
        if (kind.empty()) kind = rounding_kind(x, 2, value);
        seen += (seen.empty() ? "" : " ") + x;
    }
    disagree(kind + quantity, place_a, text_a, where, seen.empty() ? std::string("(none)") : seen);
}

// The lowest end of the trench's walls on a section: the lines of the
// trench's layers that stand more than they lie, within `reach` of the
// axis, above the width dimension's ticks (`above`).
double wall_bottom(const DXF_Object& section, double axis, double reach, double above) {
    double lowest = std::numeric_limits<double>::infinity();
    for (const int element : {element_dno_wyk, element_rura, element_ter})
        for (const DXF_Entity* e : on_layer(section, layer_of(element)))
            if (const auto* l = dynamic_cast<const Line_*>(e)) {
                const point3 a = l->position(), b = l->end_point();
                if (std::fabs(a.y - b.y) < 1e-9 || std::fabs(a.x - axis) > reach || std::fabs(b.x - axis) > reach)
                    continue;
                // A chord of a ring is short; a wall stands taller than wide.
                if (std::fabs(a.y - b.y) < std::fabs(a.x - b.x) || std::min(a.y, b.y) <= above) continue;
                lowest = std::min({lowest, a.y, b.y});
            }
    return lowest;
}

// The width dimension under a section: the level line of the comment
// layer centred on the axis, lowest of them, and the number written at its
// middle. False when there is none.
bool width_dimension(const DXF_Object& section, const std::vector<placed_text>& texts, double axis, double fx,
                     double& length, std::string& text, double& at) {
    const Line_* lowest = nullptr;
    std::string lowest_text;
    const double u = drawing().units_per_metre;
    for (const DXF_Entity* e : on_layer(section, layer_of(element_koment)))
        if (const auto* l = dynamic_cast<const Line_*>(e)) {
            const point3 a = l->position(), b = l->end_point();
            if (std::fabs(a.y - b.y) > 1e-9 || std::fabs((a.x + b.x) / 2 - axis) > 1e-6 || a.x == b.x) continue;
            // Its number stands under its middle, within a metre of the
            // layout, and reads as its length (or as its length rounded
            // another way, which the comparison of the width tells).
            std::string number, expected;
            for (const placed_text& x : texts) {
                const double length = std::fabs(b.x - a.x) / fx;
                if (std::fabs(x.y - a.y) < u && std::fabs(x.x - axis) < 2 * u &&
                    (prints(x.text, 2, length, expected) || !rounding_kind(x.text, 2, length).empty()))
                    number = x.text;
            }
            if (number.empty()) continue;
            if (!lowest || a.y < lowest->position().y) lowest = l, lowest_text = number;
        }
    if (!lowest) return false;
    length = std::fabs(lowest->end_point().x - lowest->position().x);
    text = lowest_text;
    at = lowest->position().y;
    return true;
}

// The lines of a drawing file as it writes them: layer and both ends, read
// from its text (a sheet the check reads only for lines is not parsed
// whole).
struct drawn_line {
    std::string layer;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

std::vector<drawn_line> lines_of(const std::string& path) {
    const std::vector<std::string> lines = read_lines(path);
    std::vector<drawn_line> out;
    std::string type;
    drawn_line l;
    const auto close = [&] {
        if (type == "LINE") out.push_back(l);
    };
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        const std::string code = Trim(lines[i]);
        const std::string& value = lines[i + 1];
        if (code == "0") {
            close();
            type = Trim(value);
            l = {};
        } else if (type != "LINE") {
            continue;
        } else if (code == "8") l.layer = Trim(value);
        else if (code == "10") l.x1 = StrToFloat(value);
        else if (code == "20") l.y1 = StrToFloat(value);
        else if (code == "11") l.x2 = StrToFloat(value);
        else if (code == "21") l.y2 = StrToFloat(value);
    }
    close();
    return out;
}

// A chamber in section (a sump sheet, or a section within a chamber's
// walls), drawn in the file `path` to the horizontal factor `fx`: the width
// dimension under it (the lowest level line of the comments' layer with its
// length written under its middle) prints its outer width, the inner
// diameter and a wall either side (a manhole of the sump list), or its
// inner diameter alone (`inner_dimension`: a chamber a node's comment
// sizes, whose dimension spans its inner walls), and its inner walls
// (vertical lines of the objects' layer) stand that diameter apart about
// the dimension's middle.
void compare_chamber_width(const std::string& path, const std::vector<placed_text>& texts, double fx, double diameter,
                           double wall, const std::string& name, const std::string& source, const std::string& where,
                           bool inner_dimension) {
    const double outer = diameter / 1000 + (inner_dimension ? 0 : 2 * wall);
    const std::string size = fixed(0, diameter) + " mm, walls " + fixed(3, wall) + " m";
    const std::vector<drawn_line> lines = lines_of(path);
    const double u = drawing().units_per_metre;
    const drawn_line* dimension = nullptr;
    std::string number;
    for (const drawn_line& l : lines) {
        if (l.layer != layer_of(element_koment) || std::fabs(l.y1 - l.y2) > 1e-9 || l.x1 == l.x2) continue;
        const double middle = (l.x1 + l.x2) / 2, length = std::fabs(l.x2 - l.x1) / fx;
        std::string shown, expected;
        for (const placed_text& x : texts)
            if (std::fabs(x.y - l.y1) < u && std::fabs(x.x - middle) < 2 * u &&
                (prints(x.text, 2, length, expected) || !rounding_kind(x.text, 2, length).empty()))
                shown = x.text;
        if (!shown.empty() && (!dimension || l.y1 < dimension->y1)) dimension = &l, number = shown;
    }
    count_compared(source, where);
    if (!dimension) {
        disagree("width of " + name, source, size, where, "(no dimension of the width)");
        return;
    }
    std::string expected;
    if (!prints(number, 2, outer, expected))
        disagree(rounding_kind(number, 2, outer) + "width of " + name,
                 source + (inner_dimension ? " (its inner diameter)" : " (diameter and two walls)"), size, where,
                 number);
    // The inner walls: a vertical line at each, within the drawing's noise.
    const double middle = (dimension->x1 + dimension->x2) / 2;
    const double scale = std::max(1.0, std::fabs(middle) + diameter / 2000 * fx);
    std::set<int> sides;
    std::string walls;
    for (const drawn_line& l : lines) {
        if (l.layer != layer_of(element_obi) || std::fabs(l.x1 - l.x2) > 1e-9 || l.y1 == l.y2) continue;
        for (const int side : {-1, 1})
            if (std::fabs(l.x1 - (middle + side * diameter / 2000 * fx)) < 1e-6 * scale) sides.insert(side);
        const std::string at = fixed(3, (l.x1 - middle) / fx);
        if (walls.find(" " + at + " ") == std::string::npos) walls += " " + at + " ";
    }
    count_compared(source, where);
    if (sides.size() != 2)
        disagree("inner diameter of " + name, source, fixed(0, diameter) + " mm", where,
                 "walls at" + (walls.empty() ? std::string(" (none)") : walls) + "m from its middle");
}

void compare_sections(uint16_t p, const table_profile& t) {
    const odcinek& o = model().profiles[p];
    if (o.sections.empty()) return;
    show_profile(p);
    std::vector<std::string> width_text;
    for (std::size_t i = 0; i < t.nodes.size(); ++i)
        width_text.push_back(table_cell(column_kind::szer, static_cast<int>(i)));
    for (std::size_t k = 0; k < o.sections.size(); ++k) {
        const przekroj mark = o.sections[k];
        const double at = mark.chainage + mark.distance;
        TComboBox& box = *Form1->cb_CrossSections;
        box.Items().Clear();
        for (const przekroj& s : o.sections) box.Items().Add(s.name);
        box.SetItemIndex(static_cast<int>(k));
        const std::string file = draw_sheet(Form1->tb_PreviewCrossSection, p);
        const std::vector<placed_text> texts = texts_of(file);
        const auto section = DXF_Object::create_from_file(file);
        const double fy = drawing().y_factor, fx = o.drawing_block;
        const std::string where = "section " + mark.name;
        const std::string chainage = fixed(2, at);
        // The pipe's invert and diameter at the mark, printed as the table
        // prints levels.
        double invert = 0;
        std::size_t segment = 0;
        bool on_pipe = level_at(o, at, &wezel::dno, invert, &segment);
        // A mark on a node (not the last) cuts the pipe leaving it in the
        // table's order, at the node's leaving level.
        for (std::size_t i = 0; mark.distance == 0 && i + 1 < o.nodes.size(); ++i)
            if (o.nodes[i].id == mark.node_id && o.nodes[i + 1].odl > o.nodes[i].odl) {
                on_pipe = true;
                segment = i;
                invert = o.nodes[i].dno.s2;
            }
        const std::vector<pipe_text> pipes = pipe_texts(texts);
        const bool drain = on_pipe && czy_jest_drenaz(p, static_cast<int>(segment));
        // A section within a manhole's or chamber's walls draws the chamber,
        // one through a tank the tank: no trench of the segment.
        bool chamber = false;
        std::vector<int> manholes;  // the project sumps whose walls the mark lies within
        for (std::size_t j = segment; on_pipe && j <= segment + 1 && j < o.nodes.size(); ++j) {
            const wezel& w = o.nodes[j];
            const double away = std::fabs(at - w.odl);
            const int index = znajdz_obiekt(p, static_cast<int>(j));
            if (w.obiekt == "sump" && index >= 0 && static_cast<std::size_t>(index) < model().project.sumps.size() &&
                away < model().project.sumps[static_cast<std::size_t>(index)].diameter / 2000.0) {
                chamber = true;
                manholes.push_back(index);
            }
            if (w.obiekt == "rewizyjna" || w.obiekt == "wodomierzowa")
                chamber = chamber || wyc_kol(w.kom, w.obiekt, "s1") / 2 >= away;
            chamber = chamber || jest_obiekt2(w.obiekt, "osadnikopodobne");
        }
        section_reading& kept = section_readings[u8(o.nazwa) + "/" + mark.name];
        kept.terrain = terrain_marks(texts);
        if (on_pipe && pipes.size() == 1) {
            kept.invert = pipes[0].ordinate;
            printed_agree("invert at chainage " + chainage, "table", printed(2, invert), where, pipes[0].ordinate, 2,
                          invert);
            count_compared("table", where);
            const table_segment& s = t.segments[segment];
            if (diameter_word(pipes[0].diameter) != diameter_word(s.diameter))
                disagree("diameter " + segment_name(s), "table", s.diameter, where, pipes[0].text);
        }
        // The terrain at the mark: on a node, the node's own levels, each
        // side; between nodes, the table's terrain line through the nodes and
        // the profile's additional terrain ordinates. (A section through a
        // tank draws the tank alone; one beyond the pipe draws nothing.)
        const std::vector<std::string> marks = terrain_marks(texts);
        const bool tank = on_pipe && jest_obiekt2(o.nodes[segment].obiekt, "osadnikopodobne");
        if (on_pipe && !tank && mark.distance == 0) {
            for (std::size_t i = 0; i < o.nodes.size(); ++i) {
                if (o.nodes[i].id != mark.node_id) continue;
                const value_pair& v = o.nodes[i].ter_used;
                for (const double side : {v.s1, v.s2})
                    if (side != model().empty_value)
                        shown_among("terrain at node " + t.nodes[i], "table", t.terrain[i], where, marks, side);
                break;
            }
        } else if (on_pipe && !tank) {
            std::string line;
            const std::vector<double> values = terrain_line_at(o, at, line);
            if (!values.empty()) {
                count_compared("table", where);
                std::string expected, seen, kind;
                bool found = false;
                for (const std::string& x : marks) {
                    seen += (seen.empty() ? "" : " ") + x;
                    for (const double v : values) {
                        found = found || prints(x, 2, v, expected);
                        if (kind.empty()) kind = rounding_kind(x, 2, v);
                    }
                }
                if (!found)
                    disagree(kind + "terrain at chainage " + chainage, "table (" + line + ")",
                             printed(2, values.front()), where, seen.empty() ? std::string("(none)") : seen);
            }
        }
        // A section within one manhole's walls draws the manhole.
        if (chamber && manholes.size() == 1 && !tank) {
            const mat_studzienka& sump = model().project.sumps[static_cast<std::size_t>(manholes.front())];
            compare_chamber_width(file, texts, fx, sump.diameter, sump.thickness / 10000.0,
                                  "the manhole at " + sump.adds.node_name, "sump list", where, false);
        }
        // One through a chamber its node's comment sizes (no manhole
        // nearer): its width dimension spans its inner walls.
        if (chamber && manholes.empty() && !tank)
            for (std::size_t j = segment; j <= segment + 1 && j < o.nodes.size(); ++j) {
                const wezel& w = o.nodes[j];
                if (w.obiekt != "rewizyjna" && w.obiekt != "wodomierzowa") continue;
                const double size = wyc_kol(w.kom, w.obiekt, "s1");
                if (size / 2 < std::fabs(at - w.odl)) continue;
                double wall = 0;
                read_number(topcje->e_SumpWallThickness->Text(), wall);
                compare_chamber_width(file, texts, fx, size * 1000, wall, "the chamber at " + t.nodes[j],
                                      "node's comment (" + w.kom + ")", where, true);
                break;
            }
        if (!on_pipe || drain || chamber) continue;
        // The pipe's ring on the section: its axis is the section's.
        const std::vector<double> ds = pair_numbers(t.segments[segment].diameter);
        const double d = ds.empty() ? 0 : *std::min_element(ds.begin(), ds.end());
        double axis = std::numeric_limits<double>::quiet_NaN();
        std::string rings;
        for (const DXF_Entity* e : on_layer(*section, layer_of(element_rura)))
            if (const auto* c = dynamic_cast<const Circle_*>(e)) {
                if (std::fabs(c->radius - d / 2000 * fx) < 1e-6) axis = c->position().x;
                rings += (rings.empty() ? "" : ", ") + trimmed(2 * c->radius / fx * 1000);
            }
        // The pipe's ring is the segment's pipe (where the sheet draws circles).
        count_compared("table", where);
        if (std::isnan(axis) && !rings.empty())
            disagree("pipe at chainage " + chainage, "table", t.segments[segment].diameter, where,
                     "rings of " + rings + " mm");
        // Inside it the ring of its bore, the one the network files give
        // the pipe, where that is less than its outside (a single pipe).
        const wezel& left = o.nodes[segment];
        std::string bore_source;
        const double bore = network_bore(left, o.networktype, bore_source);
        if (!rings.empty() && ds.size() == 1 && left.fi.s1 == left.fi.s2 && left.fi.s1 == d && bore < d) {
            count_compared(bore_source, where);
            bool drawn_bore = false;
            for (const DXF_Entity* e : on_layer(*section, layer_of(element_rura)))
                if (const auto* c = dynamic_cast<const Circle_*>(e))
                    drawn_bore = drawn_bore || std::fabs(2 * c->radius / fx * 1000 - bore) < 0.005;
            if (!drawn_bore)
                disagree("bore at chainage " + chainage, bore_source, trimmed(bore) + " mm", where,
                         "rings of " + rings + " mm");
        }
        if (std::isnan(axis))
            for (const DXF_Entity* e : on_layer(*section, layer_of(element_rura)))
                if (const auto* l = dynamic_cast<const Line_*>(e); l && std::isnan(axis))
                    axis = (l->position().x + l->end_point().x) / 2;  // a chord of an ellipse
        const double pipe = ring_bottom(on_layer(*section, layer_of(element_rura)), d / 2000 * fy);
        // The trench the section digs: its width at the bottom, as the
        // dimension under it prints it, and its bottom, where its walls
        // end, against the trench the table gives the segment and the
        // quantities count (the invert less the bedding, and where the
        // mark stands in a casing, less the casing's excess below the
        // pipe: the quantities dig for the casing there too).
        // The widest casing at the mark.
        double casing_diameter = 0;
        for (const oslonowa& c : o.casings) {
            const double from = c.chainage + c.distance;
            if (c.node_id != 0 && at >= std::min(from, from + c.length) && at <= std::max(from, from + c.length))
                casing_diameter = std::max(casing_diameter, c.diameter);
        }
        const double outer = ds.empty() ? 0 : *std::max_element(ds.begin(), ds.end());
        const std::string trench = "trench";
        // The width the section shows is the one of the segment the mark
        // lies in, the table's at the node that begins it; at the last
        // node, where no segment starts, the one of the segment arriving
        // there, whose pipe the section cuts ("a cross-section at the last
        // node takes the pipe arriving there and the trench of its
        // section").
        const std::size_t width_node = segment;
        const value_pair width = read_sources(p).width[width_node];
        double drawn_width = 0, dimension_y = 0;
        std::string drawn_text;
        if (width.s2 > 0 && std::isfinite(axis)) {
            count_compared("table", where);
            if (!width_dimension(*section, texts, axis, fx, drawn_width, drawn_text, dimension_y)) {
                disagree(trench + " width at chainage " + chainage, "table", width_text[width_node], where,
                         "(no dimension of the width)");
            } else {
                // The dimension is drawn to scale and its number is its
                // length; the number is the width of the trench the table
                // gives the segment.
                const std::string quantity = trench + " width at chainage " + chainage;
                std::string expected;
                count_compared("table", where);
                if (!prints(drawn_text, 2, width.s2, expected)) {
                    disagree(rounding_kind(drawn_text, 2, width.s2) + quantity, "table", width_text[width_node], where,
                             drawn_text);
                }
                const double bottom_y = wall_bottom(*section, axis, 5 * std::max(width.s1, width.s2) * fx,
                                                    dimension_y + 0.2 * drawing().units_per_metre);
                if (std::isfinite(pipe) && std::isfinite(bottom_y)) {
                    const double on_section = invert - (pipe - bottom_y) / fy;
                    kept.bottom_drawn = true;
                    kept.bottom = on_section;
                    // The quantities dig to the invert less the bedding; a pipe
                    // in a pipe's outer pipe lies as far below the carrier's
                    // invert as their radii differ, and the trench with it.
                    const double bedded = invert - settings().bedding_height;
                    const double dug = bedded - (std::max(outer, casing_diameter) - d) / 2000;
                    const std::string bottom = trench + " bottom at chainage " + chainage;
                    count_compared("table", where);
                    if (std::fabs(on_section - dug) > 1e-6) {
                        disagree(bottom,
                                 std::max(outer, casing_diameter) > d
                                     ? "table (invert less the bedding and the outer pipe's excess)"
                                     : "table (invert less the bedding)",
                                 fixed(3, dug), where, fixed(3, on_section));
                    }
                }
            }
        }
        // A casing about the pipe at the mark (from its start to its end):
        // its ring on the section, its bottom as the profile sheet draws it
        // where its lines stand on a layer of their own, else as the pipe
        // lies in it, centred (the two share their axis).
        for (const oslonowa& c : o.casings) {
            const double start = c.chainage + c.distance;
            const double lo = std::min(start, start + c.length), hi = std::max(start, start + c.length);
            if (c.node_id == 0 || at < lo || at > hi) continue;
            const double casing = ring_bottom(on_layer(*section, layer_of(element_oslon)), c.diameter / 2000 * fy);
            count_compared("casing editor", where);
            if (!std::isfinite(casing)) {
                disagree("casing at chainage " + chainage, "casing editor", fixed(0, c.diameter) + " mm", where,
                         "(no casing of that diameter)");
                continue;
            }
            if (!std::isfinite(pipe)) {
                ADD_FAILURE() << "casing at chainage " << at << ": no pipe on " << u8(where);
                continue;
            }
            const double on_section = invert + (casing - pipe) / fy;
            // The section draws the pipe centred in the casing, from the
            // table's levels: equal beyond the drawing's binary noise.
            const double centred = invert + d / 2000 - c.diameter / 2000;
            agree("casing bottom at chainage " + chainage, "table (the pipe centred in the casing)",
                  {centred, fixed(3, centred)}, where, {on_section, fixed(3, on_section)}, 1e-6);
            // On the profile sheet, where the casing's lines stand on a layer
            // of their own: its lower line under the mark.
            if (!own_layer(element_oslon)) continue;
            const auto profile = DXF_Object::create_from_file(draw_sheet(Form1->tb_PreviewProfile, p));
            casing_bottom_on_profile(p, *profile, c, at, segment, "casing bottom at chainage " + chainage);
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
        const std::string sump_file = draw_sheet(Form1->tb_PreviewSump, -1);
        const std::vector<placed_text> sump_texts = texts_of(sump_file);
        const std::vector<pipe_text> pipes = pipe_texts(sump_texts);
        const std::string where = "sump sheet " + node;
        // Each manhole a node uses has its sheet, with its pipes on it.
        count_compared("table", where);
        if (pipes.empty()) disagree("manhole " + node, "table", "a manhole at the node", where, "(no pipe)");
        // What the table shows at the node: its levels, its terrain and the
        // diameters of the segments on either side, in every profile that
        // has it.
        std::vector<double> levels, terrain;
        std::vector<std::string> diameters;
        std::string level_text, terrain_text;
        for (std::size_t p = 0; p < tables.size(); ++p) {
            const table_profile& t = tables[p];
            for (std::size_t i = 0; i < t.nodes.size(); ++i) {
                if (t.nodes[i] != node) continue;
                const wezel& w = m.profiles[p].nodes[i];
                for (const double v : {w.dno.s1, w.dno.s2}) levels.push_back(v);
                for (const double v : {w.ter_used.s1, w.ter_used.s2}) terrain.push_back(v);
                level_text += (level_text.empty() ? "" : " ") + t.invert[i];
                terrain_text += (terrain_text.empty() ? "" : " ") + t.terrain[i];
                for (const table_segment& g : t.segments)
                    if (static_cast<std::size_t>(g.node) + 1 == i || static_cast<std::size_t>(g.node) == i)
                        diameters.push_back(g.diameter);
            }
        }
        for (const pipe_text& pipe : pipes) {
            count_compared("table", where);
            std::string expected, kind;
            bool found = levels.empty();
            for (const double l : levels) {
                found = found || prints(pipe.ordinate, 2, l, expected);
                if (kind.empty()) kind = rounding_kind(pipe.ordinate, 2, l);
            }
            if (!found) disagree(kind + "invert " + node, "table", level_text, where, pipe.text);
            const std::string d = diameter_word(pipe.diameter);
            if (!diameters.empty() && std::none_of(diameters.begin(), diameters.end(),
                                                   [&](const std::string& x) { return diameter_word(x) == d; }))
                disagree("diameter " + node, "table", diameters.front(), where, pipe.text);
        }
        for (const std::string& d : diameters) {
            if (d.find('/') == std::string::npos) continue;
            if (std::none_of(pipes.begin(), pipes.end(),
                             [&](const pipe_text& x) { return diameter_word(x.diameter) == diameter_word(d); }))
                disagree("diameter pair " + node, "table", d, where,
                         pipes.empty() ? std::string("(no pipe)") : pipes.front().text);
        }
        // Every segment of the table at the manhole is a pipe of its sheet,
        // named by the flow: "dopływ z <from>" for one that flows into it,
        // "odpływ do <to>" for one that flows out, with the segment's
        // material where the pipe's text names one; two at the same level
        // and diameter are still two pipes.
        const bool materials = topcje->e_PipeDescription->Text().find("@m") != std::string::npos;
        for (const table_profile& t : tables)
            for (const table_segment& g : t.segments) {
                if (node.empty() || (g.from != node && g.to != node)) continue;
                const bool inlet = g.to == node;
                const std::string pattern = inlet ? msg("msg_SumpPipeIn", "dopływ z %s: %s"_cp)
                                                  : msg("msg_SumpPipeOut", "odpływ do %s: %s"_cp);
                // A node without a name is named by its chainage: the
                // direction alone is compared.
                const std::string other = inlet ? g.from : g.to;
                const std::string start = pattern.substr(0, pattern.find('%')) + (other.empty() ? "" : other + ": ");
                count_compared("table", where);
                const auto named = std::find_if(sump_texts.begin(), sump_texts.end(), [&](const placed_text& x) {
                    return x.text.rfind(start, 0) == 0 &&
                           (!materials || g.material.empty() || x.text.find(g.material) != std::string::npos);
                });
                if (named == sump_texts.end())
                    disagree("pipe " + segment_name(g) + " at manhole " + node, "table",
                             segment_name(g) + " " + g.material + " " + g.diameter, where,
                             "(no \"" + start + g.material + "\")");
            }
        // Each pipe named as an inlet from a node or an outlet to one: the
        // flow runs from that node into the manhole, or out to it, whichever
        // way the table is ordered.
        for (const placed_text& x : sump_texts)
            for (const auto& [pattern, inlet] : {std::pair{msg("msg_SumpPipeIn", "dopływ z %s: %s"_cp), true},
                                                 std::pair{msg("msg_SumpPipeOut", "odpływ do %s: %s"_cp), false}}) {
                const std::string start = pattern.substr(0, pattern.find('%'));
                const std::size_t end = x.text.find(": ", start.size());
                if (start.empty() || x.text.rfind(start, 0) != 0 || end == std::string::npos) continue;
                const std::string other = x.text.substr(start.size(), end - start.size());
                const table_profile* profile = nullptr;
                const table_segment* g = find_segment(tables, other, node, &profile);
                if (!g) continue;
                count_compared("table", where);
                const std::string from = inlet ? other : node, to = inlet ? node : other;
                if (g->from == from && g->to == to) continue;
                const std::string quantity = "flow between " + node + " and " + other;
                disagree(quantity, "table", segment_name(*g), where, x.text);
            }
        // The chamber drawn as wide as the sump list gives it, at the sheet's
        // factor: the profile's whose node the sheet is drawn from.
        {
            const mat_studzienka& sump = m.project.sumps[s];
            compare_chamber_width(sump_file, sump_texts, m.profiles[drawing().drawn_profile].drawing_block,
                                  sump.diameter, sump.thickness / 10000.0, "the manhole at " + node, "sump list", where,
                                  false);
        }
        // The terrain line at the manhole and its level mark.
        const std::vector<std::string> marks = terrain_marks(sump_texts);
        if (!marks.empty())
            for (const double v : terrain)
                if (v != m.empty_value) shown_among("terrain " + node, "table", terrain_text, where, marks, v);
    }
    Form1->tb_PreviewSump->Tag = 0;
}

// One pipe, one trench: where the settings size the trenches by the pipe
// and the depth (the automatic width), the segments of the same pipe
// (material, diameters, pipe series, casing) whose deeper ends fall in the
// same band of EN 1610's least widths (to 1.00 m, 1.75 m, 4.00 m and
// deeper) have the same automatic width in the table, in every profile. (Where the
// widths are typed, read as given from a file or copied from the node
// before, each is the user's.)
void compare_trench_widths(const std::vector<table_profile>& tables) {
    if (!topcje->cb_TrenchWidth->Checked() || topcje->rg_AutoTrenchWidth->ItemIndex() != 2) return;
    const model_state& m = model();
    struct first_seen {
        std::string place, text;
    };
    std::map<std::string, first_seen> seen;
    for (std::size_t p = 0; p < m.profiles.size(); ++p) {
        const odcinek& o = m.profiles[p];
        if (o.nodes.size() < 2) continue;
        show_profile(static_cast<uint16_t>(p));
        for (std::size_t i = 0; i + 1 < o.nodes.size(); ++i) {
            const wezel& w = o.nodes[i];
            if (w.dlug == 0 || (w.szer.s1 == 0 && w.szer.s2 == 0) || !w.szer_filled ||
                czy_jest_drenaz(static_cast<uint16_t>(p), static_cast<int>(i)) ||
                jest_obiekt2(w.obiekt, "osadnikopodobne"))
                continue;
            // A segment with a casing pipe over a stretch of it is dug for the
            // casing: another pipe, as deep as the casing's bottom.
            const double casing = casing_diameter_in_segment(o, i);
            const double laid = std::max({w.fi.s1, w.fi.s2, casing});
            // The section is dug as deep as its deeper end: the node's
            // outflow or the next node's inflow.
            const double depth = std::max(w.zag.s2, o.nodes[i + 1].zag.s1) +
                                 (casing > 0 ? (laid - std::min(w.fi.s1, w.fi.s2)) / 2000 : 0);
            const char* band = depth < 1.0 - 5e-4     ? "less than 1.00 m"
                               : depth <= 1.75 + 5e-4 ? "1.00 to 1.75 m"
                               : depth <= 4.0 + 5e-4  ? "1.75 to 4.00 m"
                                                      : "more than 4.00 m";
            const std::string pipe = Trim(w.mat) + " " + tables[p].segments[i].diameter +
                                     (w.series_index >= 0 ? " of series " + std::to_string(w.series_index) : "") +
                                     (casing > 0 ? " in a casing of " + fixed(0, casing) + " mm" : "");
            const std::string quantity = "trench width of one pipe: " + pipe + " deep " + band;
            const std::string text = table_cell(column_kind::szer, static_cast<int>(i));
            const std::string place = "table " + o.nazwa + " " + tables[p].nodes[i];
            const auto it = seen.find(quantity);
            if (it == seen.end()) {
                seen[quantity] = {place, text};
                continue;
            }
            count_compared(it->second.place, place);
            if (text != it->second.text) disagree(quantity, it->second.place, it->second.text, place, text);
        }
    }
}

}  // namespace agreement
