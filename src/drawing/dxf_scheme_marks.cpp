// The annotations along a profile of the network scheme: casing pipes as
// two lines beside the pipe, cross-section marks, crossings and plot
// boundaries as strokes across it, each with its text, placed on the
// drawn segments (a segment longer than the trim length is drawn shortened,
// with its middle left out).
//
// Every pass reads the scheme points and half-widths the walk has just
// left on the profile's nodes; the segment of node s runs from node s's
// point to node s + 1's.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/drawing_state.h"
#include "drawing/geometry.h"
#include "drawing/sheet_painter.h"
#include "forms/kolizje.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "forms/skojarzone.h"
#include "model/annotations.h"
#include "model/project.h"
#include "model/records.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/terrain.h"
#include "model/utils.h"
#include "platform/graphics.h"
#include "platform/named_bytes.h"
#include "platform/sysutils.h"

namespace {

bool checked(const TCheckBox* box) { return box && box->Checked(); }

const linia_def& element_of(int index) { return settings().line_defs.at(static_cast<std::size_t>(index)); }

point3 scheme_point(const wezel& w) { return {w.drawn->scheme_x, w.drawn->scheme_y, 0}; }

// The scheme's view of one segment: its end points, its length and how it
// is drawn.
struct scheme_segment {
    std::size_t node = 0;  // the node that begins it
    point3 start{};
    point3 end{};
    double length = 0;  // D: metres of chainage
    double f = 0;       // drawing units per metre
    double trim = 0;    // T
    double piece = 0;   // T': each visible piece of a shortened segment
    bool cut = false;   // drawn shortened
    double drawn = 1;   // drawing units per metre of its length along it

    bool shortened() const { return cut; }
    // The point `d` metres from the segment's first node, along the
    // segment (negative: back, past the length: beyond its end node).
    point3 from_start(double d) const { return sheet_painter::point_at_distance(start, end, d * drawn, 0); }
    // The point `d` metres before the segment's end node as drawn.
    point3 before_end(double d) const { return sheet_painter::point_at_distance(start, end, -d * drawn, 1); }
};

// The segment of node `s` of a profile of at least two nodes; `s` past the
// last segment gives the last one.
scheme_segment segment_of(uint16_t profile, std::size_t s) {
    const odcinek& p = model().profiles[profile];
    const std::size_t last = p.nodes.size() - 1;
    if (s >= last) s = last - 1;
    scheme_segment g;
    g.node = s;
    g.start = scheme_point(p.nodes[s]);
    g.end = scheme_point(p.nodes[s + 1]);
    g.length = p.nodes[s].dlug;
    g.f = p.drawing_block;
    g.trim = settings().trim_length;
    g.piece = g.trim / 2 - 0.2;
    g.cut = p.nodes[s].drawn->scheme_shortened;
    // A segment drawn at another length than its own (between two points
    // its profile must meet) keeps its marks in proportion.
    const double along = std::hypot(g.end.x - g.start.x, g.end.y - g.start.y);
    g.drawn = !g.cut && g.length > 0 && along > 0 ? along / g.length : g.f;
    return g;
}

// Where a mark at a chainage stands on the scheme: C1 on the segment and C2
// one metre further along it.
struct mark_place {
    scheme_segment segment;
    point3 c1{};
    point3 c2{};
};

// Where a mark `l` metres from the first node of a shortened segment
// stands on it: within a quarter of the trim length from either node at its
// own distance from that node, between them in proportion, so that marks
// in the part the segment leaves out are drawn too, in their order.
double shortened_distance(const scheme_segment& g, double l) {
    const double kept = g.trim / 4;
    if (l <= kept) return l;
    if (l >= g.length - kept) return l - (g.length - g.trim);
    return kept + (l - kept) * (g.trim - 2 * kept) / (g.length - 2 * kept);
}

// The place of a mark `distance` metres from a node at `chainage`; none
// when the profile has no segment. A mark on a node (distance 0) stands in
// the segment after it; one at or past the last node on the last segment,
// beyond its end.
std::optional<mark_place> place_mark(uint16_t profile, double chainage, double distance) {
    const odcinek& p = model().profiles[profile];
    if (p.nodes.size() < 2) return std::nullopt;
    bottom_ordinate at;
    rzedna_dna(profile, at, chainage + distance + (distance == 0 ? 0.01 : 0));
    mark_place m;
    m.segment = segment_of(profile, static_cast<std::size_t>(at.segment));
    const scheme_segment& g = m.segment;
    double l = chainage + distance - p.nodes[g.node].odl;
    if (g.shortened()) l = shortened_distance(g, l);
    m.c1 = g.from_start(l);
    m.c2 = g.from_start(l + 1.0);
    return m;
}

// The scheme text style with `text` in it.
tekst scheme_style(sheet_painter& w, std::string text) {
    tekst style;
    w.apply_text_style(tekst{}, "t_sch", style);
    style.text = std::move(text);
    return style;
}

// P1 and P2 of a stroke 2 f long through C1 at `angle` degrees to the pipe.
struct stroke {
    point3 p1{};
    point3 p2{};
};

stroke across(const mark_place& m, double angle) {
    return {sheet_painter::rotate_point(m.c1, m.c2, angle >= 0 ? -(180 - angle) : 180 + angle),
            sheet_painter::rotate_point(m.c1, m.c2, angle)};
}

// The row of the crossing-colour table listing the medium (lower-cased);
// 0 when the medium is not listed or its row is past the table's end.
int medium_row(const std::string& medium) {
    const auto& media = settings().crossing_media;
    const auto it = std::find(media.begin(), media.end(), AnsiLowerCase(medium));
    if (it == media.end()) return 0;
    const int row = static_cast<int>(it - media.begin()) + 1;
    return row < topcje->sag_CrossingsFonts->RowCount() ? row : 0;
}

// A casing's text on the scheme along its piece C1-C2 of the segment drawn
// from `start` to `end` (`f` drawing units a metre), on the right as read:
// its capitals' top a spacing beyond the casing's side (`half` its half
// diameter in metres), so that it crosses neither the casing nor the pipe;
// centred on the casing, moved along the segment clear of the node symbols
// (`clear_start`, `clear_end` long from its ends), centred between them
// where it is longer than the room there. Its length is measured in `face`.
void casing_text(sheet_painter& w, std::string_view face, const point3& start, const point3& end, double clear_start,
                 double clear_end, const point3& c1, const point3& c2, double half, double f, const tekst& style) {
    const double drawn = plan_distance(start, end);
    if (!(drawn > 0) || !(f > 0)) {
        w.segment_text(c1, c2, 0, style);
        return;
    }
    const double u = drawing().units_per_metre;
    const double back = text_width_at(face, style.height * 100, style.text) / 2 * style.width_factor / 100 * u;
    auto along = [&](const point3& q) {
        return ((q.x - start.x) * (end.x - start.x) + (q.y - start.y) * (end.y - start.y)) / drawn;
    };
    const double low = clear_start + back;
    const double high = drawn - clear_end - back;
    double middle = (along(c1) + along(c2)) / 2;
    middle = low <= high ? std::clamp(middle, low, high) : (low + high) / 2;
    const point3 m = sheet_painter::point_at_distance(start, end, middle, 0);
    // The reading direction: rightwards, or upwards on a vertical segment.
    const double a = round_to(6, end.x - start.x) != 0 ? std::atan((end.y - start.y) / (end.x - start.x)) : M_PI / 2;
    const double cx = std::cos(a), cy = std::sin(a);
    // The style's spacing, whichever side its offsets were turned to.
    const double spacing = std::min(std::fabs(style.near_offset), std::fabs(style.far_offset));
    const double beside = half * f + (spacing + style.height) * u;
    const point3 at{m.x - back * cx + beside * cy, m.y - back * cy - beside * cx, 0};
    // Where it would cover another text or a line: along the casing within
    // the room between the symbols, then beyond the casing's other side.
    const double other = -(half * f + spacing * u);
    const point3 across{other * cy - beside * cy, -other * cx + beside * cx, 0};
    const double step = 2 * style.height * u;
    std::vector<point3> moves;
    for (const point3 base : {point3{}, across}) {
        moves.push_back(base);
        for (int k = 1; k <= 40; ++k) {
            bool any = false;
            for (const double d : {k * step, -k * step}) {
                if (middle + d < low || middle + d > high) continue;
                moves.push_back({base.x + d * cx, base.y + d * cy, 0});
                any = true;
            }
            if (!any) break;
        }
    }
    w.place_clear({{style, style.text, at, style.height * u, static_cast<int>(Round(a * 180 / M_PI))}}, {}, moves,
                  clear_of_strokes | clear_of_symbols);
}

}  // namespace

void sheet_painter::scheme_cross_section_marks(uint16_t profile) {
    const odcinek& p = model().profiles.at(profile);
    for (const przekroj& entry : p.sections) {
        if (entry.node_id == 0) continue;
        const std::optional<mark_place> m = place_mark(profile, entry.chainage, entry.distance);
        if (!m) continue;
        // One metre on the right of the pipe.
        const point3 q = rotate_point(m->c1, m->c2, -90);
        element_line(element_koment, m->c1, q);
        // Its name clear of the pipes and of the casings' outlines about it.
        if (!entry.name.empty())
            clear_segment_text(m->c1, q, 0, scheme_style(*this, entry.name),
                               clear_of_symbols | clear_of_pipes | clear_of_strokes, m->segment.f);
    }
}

void sheet_painter::scheme_crossings(uint16_t profile) {
    const odcinek& p = model().profiles.at(profile);
    const linia_def& koment = element_of(element_koment);
    const bool by_medium = checked(topcje->cb_CrossingsColorByMediumType);
    for (std::size_t i = 0; i < p.crossings.size(); ++i) {
        const kolizja& k = p.crossings[i];
        if (k.node_id == 0) continue;
        // A crossing shared with another profile is that profile's to draw,
        // unless it is left out of the drawing.
        if (k.twin_profile_id != 0) {
            const uint16_t twin = profil_id2idx(k.twin_profile_id);
            if (twin == not_found16 || model().profiles[twin].rysuj) continue;
        }
        const std::optional<mark_place> m = place_mark(profile, k.chainage, k.distance);
        if (!m) continue;
        const stroke s = across(*m, k.angle);

        int colour = koment.color;
        const int row = by_medium ? medium_row(k.medium) : 0;
        if (row > 0) colour = StrToInt(Trim(topcje->sag_CrossingsFonts->Cells(2, row))) & 0xFF;
        line(s.p1, s.p2, colour, koment.layer);

        std::string description;
        if (checked(Form1->cb_CrossingDescLikeInEditor)) {
            const int mode = tkolizje ? tkolizje->rg_PipeOrdinateMode->ItemIndex() : 0;
            kolizje_uzupelnij_opis(k.description, static_cast<uint16_t>(i), profile, mode, description);
        } else {
            description = tskojarzone->wypelnij_linie(Form1->e_CrossingDescription->Text(), "txt", profile,
                                                      static_cast<int>(i), 0, -1);
        }
        if (!description.empty()) {
            tekst style = scheme_style(*this, std::move(description));
            style.colour = static_cast<uint8_t>(font_colour(k.projected ? 5 : 4));
            if (by_medium) {
                const std::string& designed_too = topcje->sag_CrossingsFonts->Cells(1, row);
                if (designed_too == std::string(1, check_off) || !k.projected)
                    style.colour = static_cast<uint8_t>(colour);
            }
            clear_segment_text(m->c1, s.p2, 0, style, clear_of_symbols, m->segment.f);
        }

        // Crossed out near P1 when it is to be removed.
        if (k.to_remove) {
            const point3 centre = point_at_distance(m->c1, s.p1, 0.85 * m->segment.f, 0);
            element_line(element_koment, rotate_point(centre, s.p1, 60), rotate_point(centre, s.p1, 240));
            element_line(element_koment, rotate_point(centre, s.p1, -60), rotate_point(centre, s.p1, -240));
        }
    }
}

void sheet_painter::scheme_plot_boundaries(uint16_t profile) {
    const odcinek& p = model().profiles.at(profile);
    for (const granica_opis& entry : p.boundaries) {
        if (entry.node_id == 0) continue;
        const std::optional<mark_place> m = place_mark(profile, entry.chainage, entry.distance);
        if (!m) continue;
        const stroke s = across(*m, entry.angle);
        element_line(element_koment, s.p1, s.p2);

        // Which side of the pipe P2 lies on, then each owner on its own
        // side of the stroke, reading upright.
        const point3& n1 = m->segment.start;
        const point3& n2 = m->segment.end;
        bool above;
        if (round_to(6, n1.x - n2.x) != 0) {
            const double y_at = n1.y + (n2.y - n1.y) * (s.p2.x - n1.x) / (n2.x - n1.x);
            above = y_at < s.p2.y;
        } else {
            above = s.p2.x < s.p1.x;
        }
        const auto owner = [&](const std::string& text, bool toward_p1, bool side) {
            if (text.empty()) return;
            clear_segment_text(m->c1, toward_p1 ? s.p1 : s.p2, side ? 1 : 0, scheme_style(*this, text),
                               clear_of_symbols, m->segment.f);
        };
        if (n1.y == n2.y) {
            const bool rightward = n1.x < n2.x;
            owner(entry.left_text, rightward, n1.x > n2.x);
            owner(entry.right_text, rightward, n1.x < n2.x);
        } else {
            owner(entry.left_text, above, n1.y < n2.y);
            owner(entry.right_text, above, n1.y > n2.y);
        }
    }
}

void sheet_painter::scheme_casing_pipes(uint16_t profile) {
    const odcinek& p = model().profiles.at(profile);
    if (p.nodes.size() < 2) return;
    const std::size_t last = p.nodes.size() - 1;
    const double profile_end = p.nodes[last].odl;
    for (std::size_t i = 0; i < p.casings.size(); ++i) {
        const oslonowa& entry = p.casings[i];
        if (entry.node_id == 0) continue;
        const double anchor = entry.chainage + entry.distance;
        const double start = std::min(anchor, anchor + entry.length);
        double remaining = std::fabs(entry.length);
        const double end = start + remaining;
        bottom_ordinate at;
        rzedna_dna(profile, at, start);
        // At or past the last node: on the last segment, beyond its end.
        std::size_t s = std::min(static_cast<std::size_t>(at.segment), last - 1);
        double u = start - p.nodes[s].odl;
        const double half = entry.diameter / 2000;
        bool first = true;

        while (remaining > 0 && s < last) {
            const scheme_segment g = segment_of(profile, s);
            const double d = g.length;
            const double tp = g.piece;
            const double e = u + remaining;
            const bool start_hidden = tp <= u && u <= d - tp;

            point3 c1;
            if (!g.shortened() || u < tp) c1 = g.from_start(u);
            else if (u <= d - tp) c1 = g.before_end(tp);
            else c1 = g.before_end(d - u);

            point3 c2;
            bool drawn = true;
            bool on_end_node = false;
            bool to_the_end = false;
            if (e > d - tp && end > profile_end) {
                // The whole remainder straight on past the end node.
                c2 = point_at_distance(g.start, g.end, (e - d) * g.f, 1);
                to_the_end = true;
            } else if (!g.shortened()) {
                c2 = g.from_start(std::min(e, d));
                on_end_node = e >= d;
            } else if (e < tp) {
                c2 = g.from_start(e);
            } else if (e <= d - tp) {
                c2 = g.from_start(tp);
                if (start_hidden) {
                    // Wholly in the part the segment leaves out: drawn
                    // where the marks of that part stand, in proportion.
                    c1 = g.from_start(shortened_distance(g, u));
                    c2 = g.from_start(shortened_distance(g, e));
                }
            } else {
                c2 = g.before_end(std::max(d - e, 0.0));
                on_end_node = e >= d;
            }

            if (drawn) {
                // Off the node symbols at the nodes.
                if (u == 0) c1 = point_at_distance(c1, c2, p.nodes[s].drawn->half_width * g.f, 0);
                if (on_end_node) c2 = point_at_distance(c1, c2, -p.nodes[s + 1].drawn->half_width * g.f, 1);
                const double side = half * g.f;
                const bool across_break = g.shortened() && u <= d - tp && e > d - tp && remaining > g.trim;
                for (const double turn : {90.0, -90.0}) {
                    const point3 a = rotate_point(c1, point_at_distance(c1, c2, side, 0), turn);
                    const point3 b = rotate_point(c2, point_at_distance(c1, c2, side, 1), turn);
                    if (across_break)
                        segment_line(a, b, g.start, g.end, turn > 0 ? side : -side, element_koment, static_cast<int>(s),
                                     (u < tp), (e > d - tp));
                    else element_line(element_koment, a, b);
                }
                if (first) {
                    std::string description = casing_description(entry, static_cast<int>(i), profile);
                    if (!description.empty()) {
                        tekst style = scheme_style(*this, std::move(description));
                        style.colour = static_cast<uint8_t>(font_colour(6));
                        casing_text(*this, measure_face_, g.start, g.end, p.nodes[s].drawn->half_width * g.f,
                                    p.nodes[s + 1].drawn->half_width * g.f, c1, c2, half, g.f, style);
                    }
                }
            }

            remaining = to_the_end ? 0 : remaining - std::min(d - u, remaining);
            first = false;
            ++s;
            u = 0;
        }
    }
}
