#include "interchange/auto_crossings.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "drawing/sheet_runs.h"
#include "forms/granica_dzialki.h"
#include "forms/kolizje.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/crossings.h"
#include "model/plan_arcs.h"
#include "model/messages.h"
#include "model/profiles.h"
#include "model/project_edit.h"
#include "model/recalculation.h"
#include "model/state.h"
#include "model/utils.h"
#include "platform/named_bytes.h"
#include "platform/sysutils.h"
#include "widgets/aligrid.h"

// --- the intersection -------------------------------------------------------------

namespace {

// The value rounded to 1e-8 by the process-wide conversion; a value too
// large for it stays as it is.
double to_1e8(double v) {
    const double scaled = v * 1e8;
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18) return v;
    return static_cast<double>(Round(scaled)) / 1e8;
}

bool within(double v, double a, double b) { return std::min(a, b) <= v && v <= std::max(a, b); }

}  // namespace

void punkt_przec_dwoch_odc(segment_crossing& result, double ax1, double ay1, double ax2, double ay2, double bx1,
                           double by1, double bx2, double by2) {
    result = {lines_do_not_meet, lines_do_not_meet, 0.0};
    const bool a_vertical = to_1e8(ax1) == to_1e8(ax2);
    const bool b_vertical = to_1e8(bx1) == to_1e8(bx2);
    const bool a_horizontal = to_1e8(ay1) == to_1e8(ay2);
    const bool b_horizontal = to_1e8(by1) == to_1e8(by2);
    double a1 = 0, b1 = 0, a2 = 0, b2 = 0;
    if (!a_vertical) {
        a1 = (ay2 - ay1) / (ax2 - ax1);
        b1 = (ay1 * ax2 - ay2 * ax1) / (ax2 - ax1);
    }
    if (!b_vertical) {
        a2 = (by2 - by1) / (bx2 - bx1);
        b2 = (by1 * bx2 - by2 * bx1) / (bx2 - bx1);
    }
    double x = lines_do_not_meet, y = lines_do_not_meet;
    if (a_vertical && !b_vertical) {
        x = ax1;
        y = a2 * x + b2;
    } else if (b_vertical && !a_vertical) {
        x = bx1;
        y = a1 * x + b1;
    } else if (!a_vertical && !b_vertical && a1 != a2) {
        x = (b2 - b1) / (a1 - a2);
        y = a1 * x + b1;
    }
    if (x == lines_do_not_meet || y == lines_do_not_meet) return;
    if (a_horizontal) y = ay1;
    if (b_horizontal) y = by1;
    if (a_vertical) x = ax1;
    if (b_vertical) x = bx1;
    result.x = x;
    result.y = y;
    result.found = within(x, ax1, ax2) && within(x, bx1, bx2) && within(y, ay1, ay2) && within(y, by1, by2) ? 1.0 : 0.0;
}

// --- the grid of segment boxes ----------------------------------------------------

namespace {

// A segment whose box covers more cells than this is kept apart.
constexpr std::size_t most_cells_of_one_segment = 64;

}  // namespace

namespace {

constexpr double two_pi = 2 * 3.14159265358979323846;

// The bulge of the segment s of route r; 0 without arcs.
double bulge_at(const route_arcs* arcs, std::size_t r, std::size_t s) {
    if (!arcs || r >= arcs->size() || s >= (*arcs)[r].size()) return 0;
    return (*arcs)[r][s];
}

// The angle from the arc's start to the point's direction from its centre;
// false when that lies outside the arc's sweep (a hair beyond either end
// counts, so that an end shared with another segment is met on both).
bool angle_on_arc(const plan_arc& arc, const plan_point& p, double& at) {
    constexpr double hair = 1e-9;
    double d = std::atan2(p.y - arc.centre.y, p.x - arc.centre.x) - arc.start;
    if (arc.sweep >= 0) {
        d = std::fmod(d, two_pi);
        if (d < 0) d += two_pi;
        if (d > two_pi - hair) d -= two_pi;
        if (d < -hair || d > arc.sweep + hair) return false;
    } else {
        d = std::fmod(d, two_pi);
        if (d > 0) d -= two_pi;
        if (d < -two_pi + hair) d += two_pi;
        if (d > hair || d < arc.sweep - hair) return false;
    }
    at = d;
    return true;
}

double straight_distance(const plan_point& a, const plan_point& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

// One segment: straight from a to b, or along its arc.
struct plan_segment {
    plan_point a, b;
    bool curved = false;
    plan_arc arc;
    plan_segment(const plan_point& from, const plan_point& to, double bulge) : a(from), b(to) {
        curved = arc_of(from, to, bulge, arc);
    }
    // How far along the segment the point on it lies, and a point one
    // metre back on the direction it runs there.
    void place(const plan_point& p, double at_angle, double& along, plan_point& back) const {
        if (!curved) {
            along = straight_distance(a, p);
            back = a;
            return;
        }
        along = arc.radius * std::fabs(at_angle);
        const plan_point t = arc_tangent(arc, at_angle);
        back = {p.x - t.x, p.y - t.y};
    }
};

// The points where the line through a and b meets the circle, with each
// one's share t of a to b.
std::vector<std::pair<double, plan_point>> line_and_circle(const plan_point& a, const plan_point& b,
                                                           const plan_arc& c) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double fx = a.x - c.centre.x, fy = a.y - c.centre.y;
    const double qa = dx * dx + dy * dy, qb = 2 * (fx * dx + fy * dy), qc = fx * fx + fy * fy - c.radius * c.radius;
    std::vector<std::pair<double, plan_point>> out;
    if (!(qa > 0)) return out;
    const double disc = qb * qb - 4 * qa * qc;
    if (disc < 0) return out;
    const double root = std::sqrt(disc);
    for (const double t : {(-qb - root) / (2 * qa), (-qb + root) / (2 * qa)}) {
        if (!out.empty() && t == out.front().first) break;
        out.push_back({t, plan_point{a.x + t * dx, a.y + t * dy}});
    }
    return out;
}

// The points where two circles meet.
std::vector<plan_point> circles_meet(const plan_arc& p, const plan_arc& q) {
    const double dx = q.centre.x - p.centre.x, dy = q.centre.y - p.centre.y;
    const double d = std::hypot(dx, dy);
    std::vector<plan_point> out;
    if (!(d > 0) || d > p.radius + q.radius || d < std::fabs(p.radius - q.radius)) return out;
    const double a = (p.radius * p.radius - q.radius * q.radius + d * d) / (2 * d);
    const double h = std::sqrt(std::max(p.radius * p.radius - a * a, 0.0));
    const plan_point m{p.centre.x + a * dx / d, p.centre.y + a * dy / d};
    out.push_back({m.x - h * dy / d, m.y + h * dx / d});
    if (h > 0) out.push_back({m.x + h * dy / d, m.y - h * dx / d});
    return out;
}

}  // namespace

std::vector<segment_meeting> segments_meet(const plan_point& a1, const plan_point& a2, double a_bulge,
                                           const plan_point& b1, const plan_point& b2, double b_bulge) {
    std::vector<segment_meeting> out;
    const plan_segment own(a1, a2, a_bulge), other(b1, b2, b_bulge);
    if (!own.curved && !other.curved) {
        segment_crossing x;
        punkt_przec_dwoch_odc(x, a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y);
        if (x.found != 1.0) return out;
        segment_meeting m;
        m.at = {x.x, x.y};
        m.along_own = straight_distance(a1, m.at);
        m.along_other = straight_distance(b1, m.at);
        m.own_back = a1;
        m.other_back = b1;
        out.push_back(m);
        return out;
    }
    constexpr double hair = 1e-9;
    // Candidate points with their angles on the curved segments.
    const auto take = [&](const plan_point& p, double own_angle, double other_angle) {
        segment_meeting m;
        m.at = p;
        own.place(p, own_angle, m.along_own, m.own_back);
        other.place(p, other_angle, m.along_other, m.other_back);
        out.push_back(m);
    };
    if (own.curved && other.curved) {
        for (const plan_point& p : circles_meet(own.arc, other.arc)) {
            double ao = 0, bo = 0;
            if (angle_on_arc(own.arc, p, ao) && angle_on_arc(other.arc, p, bo)) take(p, ao, bo);
        }
    } else {
        const plan_segment& line = own.curved ? other : own;
        const plan_segment& curve = own.curved ? own : other;
        for (const auto& [t, p] : line_and_circle(line.a, line.b, curve.arc)) {
            double angle = 0;
            if (t < -hair || t > 1 + hair || !angle_on_arc(curve.arc, p, angle)) continue;
            take(p, own.curved ? angle : 0, own.curved ? 0 : angle);
        }
    }
    // In the order the own segment runs.
    std::sort(out.begin(), out.end(),
              [](const segment_meeting& x, const segment_meeting& y) { return x.along_own < y.along_own; });
    return out;
}

segment_boxes::segment_boxes(const route_plan& routes, const route_arcs* arcs) : routes_(routes) {
    first_of_route_.reserve(routes.size() + 1);
    double x1 = std::numeric_limits<double>::infinity(), y1 = x1, x2 = -x1, y2 = -x1;
    double lengths = 0;
    for (std::size_t r = 0; r < routes.size(); ++r) {
        first_of_route_.push_back(segments_.size());
        const auto& pts = routes[r];
        for (std::size_t s = 0; s + 1 < pts.size(); ++s) {
            const plan_point a = pts[s], b = pts[s + 1];
            box bx{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
            // An arc reaches off its chord by its sagitta, |b| c / 2, within
            // a half circle; a larger one stays within its circle's box.
            plan_arc arc;
            const double bulge = bulge_at(arcs, r, s);
            if (arc_of(a, b, bulge, arc)) {
                const double off = std::fabs(bulge) <= 1 ? std::fabs(bulge) * std::hypot(b.x - a.x, b.y - a.y) / 2
                                                         : 2 * arc.radius;
                bx = {bx.x1 - off, bx.y1 - off, bx.x2 + off, bx.y2 + off};
            }
            segments_.push_back({static_cast<uint32_t>(r), static_cast<uint32_t>(s), bx});
            if (!std::isfinite(bx.x1) || !std::isfinite(bx.y1) || !std::isfinite(bx.x2) || !std::isfinite(bx.y2))
                continue;
            x1 = std::min(x1, bx.x1);
            y1 = std::min(y1, bx.y1);
            x2 = std::max(x2, bx.x2);
            y2 = std::max(y2, bx.y2);
            lengths += (bx.x2 - bx.x1) + (bx.y2 - bx.y1);
        }
    }
    first_of_route_.push_back(segments_.size());
    seen_.assign(segments_.size(), 0);
    if (segments_.empty()) return;
    const bool any_finite = x1 <= x2 && y1 <= y2;
    // Cells about as large as a segment's box, at most about four per segment.
    // An extent too large for a double (points near 1e308 apart) gives one
    // cell, which every search meets.
    const double width = any_finite ? x2 - x1 : 0, height = any_finite ? y2 - y1 : 0;
    const double n = static_cast<double>(segments_.size());
    double cell = lengths / (2 * n);
    const double smallest = std::sqrt(std::max(width * height, 0.0) / (4 * n));
    cell = std::max(cell, smallest);
    if (!(cell > 0) || !std::isfinite(cell)) cell = std::max({width, height, 1.0});
    if (!std::isfinite(cell) || !std::isfinite(width / cell) || !std::isfinite(height / cell)) cell = 0;
    cell_ = cell;
    x0_ = any_finite ? x1 : 0;
    y0_ = any_finite ? y1 : 0;
    const auto count = [&](double extent) {
        if (cell_ == 0) return std::size_t{1};
        const double c = std::floor(extent / cell_) + 1;
        return static_cast<std::size_t>(std::clamp(c, 1.0, 4096.0));
    };
    columns_ = count(width);
    rows_ = count(height);
    cells_.resize(columns_ * rows_);
    for (uint32_t i = 0; i < segments_.size(); ++i) {
        const box& b = segments_[i].b;
        if (!std::isfinite(b.x1) || !std::isfinite(b.y1) || !std::isfinite(b.x2) || !std::isfinite(b.y2)) {
            apart_.push_back(i);
            continue;
        }
        const std::size_t c1 = column_of(b.x1), c2 = column_of(b.x2), r1 = row_of(b.y1), r2 = row_of(b.y2);
        if ((c2 - c1 + 1) * (r2 - r1 + 1) > most_cells_of_one_segment) {
            apart_.push_back(i);
            continue;
        }
        for (std::size_t r = r1; r <= r2; ++r)
            for (std::size_t c = c1; c <= c2; ++c) cells_[r * columns_ + c].push_back(i);
    }
}

// Monotonic in x, so two boxes that meet share a cell.
std::size_t segment_boxes::column_of(double x) const {
    if (cell_ == 0) return 0;
    const double c = std::floor((x - x0_) / cell_);
    return static_cast<std::size_t>(std::clamp(c, 0.0, static_cast<double>(columns_ - 1)));
}

std::size_t segment_boxes::row_of(double y) const {
    if (cell_ == 0) return 0;
    const double r = std::floor((y - y0_) / cell_);
    return static_cast<std::size_t>(std::clamp(r, 0.0, static_cast<double>(rows_ - 1)));
}

void segment_boxes::candidates(std::size_t r, std::vector<std::vector<std::pair<uint32_t, uint32_t>>>& by_route) const {
    by_route.resize(routes_.size());
    for (auto& list : by_route) list.clear();
    if (r >= routes_.size()) return;
    const auto meet = [](const box& a, const box& b) {
        return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
    };
    const auto offer = [&](const segment& own, uint32_t other) {
        if (seen_[other] == stamp_) return;
        seen_[other] = stamp_;
        const segment& o = segments_[other];
        if (o.route == r) return;
        // A box with a point that is no number meets nothing by comparison;
        // such a pair is offered all the same, as a plain loop would test it.
        const bool finite = std::isfinite(own.b.x1 + own.b.x2 + own.b.y1 + own.b.y2) &&
                            std::isfinite(o.b.x1 + o.b.x2 + o.b.y1 + o.b.y2);
        if (finite && !meet(own.b, o.b)) return;
        by_route[o.route].emplace_back(own.index, o.index);
    };
    for (std::size_t i = first_of_route_[r]; i < first_of_route_[r + 1]; ++i) {
        const segment& own = segments_[i];
        if (++stamp_ == 0) {
            std::fill(seen_.begin(), seen_.end(), 0);
            stamp_ = 1;
        }
        const box& b = own.b;
        const bool finite = std::isfinite(b.x1) && std::isfinite(b.y1) && std::isfinite(b.x2) && std::isfinite(b.y2);
        if (finite && !cells_.empty()) {
            const std::size_t c1 = column_of(b.x1), c2 = column_of(b.x2), r1 = row_of(b.y1), r2 = row_of(b.y2);
            if ((c2 - c1 + 1) * (r2 - r1 + 1) <= most_cells_of_one_segment) {
                for (std::size_t row = r1; row <= r2; ++row)
                    for (std::size_t c = c1; c <= c2; ++c)
                        for (uint32_t other : cells_[row * columns_ + c]) offer(own, other);
            } else {
                for (uint32_t other = 0; other < segments_.size(); ++other) offer(own, other);
            }
        } else {
            for (uint32_t other = 0; other < segments_.size(); ++other) offer(own, other);
        }
        for (uint32_t other : apart_) offer(own, other);
    }
    for (auto& list : by_route) std::sort(list.begin(), list.end());
}

// --- the adders --------------------------------------------------------------------

bool imported_crossing_values_from(const std::string& medium_text, const std::string& depth_text,
                                   imported_crossing_values& out) {
    out = {};
    const std::size_t bar = medium_text.find('|');
    out.medium = medium_text.substr(0, bar);
    if (bar != std::string::npos) {
        double depth = 0;
        if (TryStrToFloat(Trim(fix_decimal_separator(medium_text.substr(bar + 1))), depth) && std::isfinite(depth)) {
            out.depth = depth;
            out.constant_depth = true;
        }
    }
    if (depth_text.empty()) return true;
    double depth = 0;
    if (!TryStrToFloat(fix_decimal_separator(depth_text), depth) || !std::isfinite(depth)) return false;
    if (depth != 0) {
        out.depth = depth;
        out.constant_depth = true;
    }
    return true;
}

namespace {

// The points of one run: plan coordinates, or scheme positions (drawing
// units, turned into metres on the ground by `scale`).
// In the plan a segment drawn as an arc is measured along its arc.
struct run_points {
    route_plan routes;
    route_arcs arcs;
    bool plan = true;
    double scale = 1;
    int decimals = 2;
    double metres(double d) const {
        const double m = plan ? d : scale * d / 100000;
        if (decimals < 0) return m;
        const double unit = std::pow(10.0, decimals);
        return static_cast<double>(Round(m * unit)) / unit;
    }
};

// A note in the main window's status bar.
void note(const std::string& text) { view().show_hint(text); }

bool plan_coordinates_given() {
    const auto& ps = model().profiles;
    if (ps.size() <= 1) return false;
    for (const odcinek& p : ps) {
        if (p.nodes.size() < 2) continue;
        for (const wezel& w : p.nodes)
            if (w.wsplx != 0 && w.wsply != 0) return true;
    }
    return false;
}

double scheme_scale() {
    double unit = 1;
    double scale = 100;
    if (topcje) {
        unit = std::pow(10.0, std::clamp(topcje->cb_jedn->ItemIndex(), 0, 6));
        double s = 0;
        if (TryStrToFloat(fix_decimal_separator(topcje->sag_DrawingProperties->Cells(3, 1)), s)) scale = s;
    }
    return unit * scale;
}

run_points points_of_run() {
    run_points run;
    run.plan = plan_coordinates_given();
    if (!run.plan) {
        // The scheme lays its nodes out without a file; the preview keeps
        // the sheet it shows.
        const TCursor saved = Screen::Cursor();
        Screen::SetCursor(TCursor::crHourGlass);
        try {
            place_scheme(model());
        } catch (...) {
            Screen::SetCursor(saved);
            throw;
        }
        Screen::SetCursor(saved);
        run.scale = scheme_scale();
    }
    for (const odcinek& p : model().profiles) {
        std::vector<plan_point>& pts = run.routes.emplace_back();
        pts.reserve(p.nodes.size());
        for (const wezel& w : p.nodes)
            pts.push_back(run.plan ? plan_point{w.wsplx, w.wsply} : plan_point{w.drawn->scheme_x, w.drawn->scheme_y});
        // The scheme draws every segment straight.
        std::vector<double>& arcs = run.arcs.emplace_back();
        if (run.plan && std::any_of(p.nodes.begin(), p.nodes.end(), [](const wezel& w) { return w.bulge != 0; }))
            for (const wezel& w : p.nodes) arcs.push_back(w.bulge);
    }
    return run;
}

std::string id_mark(uint16_t id) { return std::to_string(id) + item_separator; }

bool paired_with(const odcinek& p, uint16_t id) {
    return p.paired_ids.find(std::string(1, item_separator) + id_mark(id)) != std::string::npos;
}

// Runs `found` for each intersection of the profiles that receive entries
// (`crossing_source` 1) with their partners, in the order of a loop over
// r, p, then the segments s of r and o of p (and along s where an arc
// meets a segment twice); `partner` says which profiles p a profile r
// meets. The pairs met are written into `paired_ids`.
template <class Partner, class Found>
void each_intersection(const run_points& run, Partner partner, Found found) {
    auto& ps = model().profiles;
    if (ps.size() <= 1) return;
    const segment_boxes boxes(run.routes, &run.arcs);
    std::vector<std::vector<std::pair<uint32_t, uint32_t>>> candidates;
    for (std::size_t r = 0; r < ps.size(); ++r) {
        if (ps[r].crossing_source == 0) continue;
        ps[r].paired_ids = std::string(1, item_separator);
        bool searched = false;
        for (std::size_t p = 0; p < ps.size(); ++p) {
            if (p == r || !partner(ps[r], ps[p]) || paired_with(ps[p], ps[r].idp)) continue;
            ps[r].paired_ids += id_mark(ps[p].idp);
            if (!searched) {
                boxes.candidates(r, candidates);
                searched = true;
            }
            const auto& a = run.routes[r];
            const auto& b = run.routes[p];
            for (const auto& [s, o] : candidates[p])
                for (const segment_meeting& m : segments_meet(a[s], a[s + 1], bulge_at(&run.arcs, r, s), b[o], b[o + 1],
                                                              bulge_at(&run.arcs, p, o)))
                    found(r, p, s, o, m);
        }
    }
}

// The text nearest the line through the points, within `within` metres of
// its straight segments; nullptr for none.
const dxf_import_text* text_on_line(const std::vector<plan_point>& line, const std::vector<dxf_import_text>& texts,
                                    double within) {
    const dxf_import_text* nearest = nullptr;
    double best = within;
    for (const dxf_import_text& t : texts) {
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            const plan_point& a = line[i];
            const plan_point& b = line[i + 1];
            const double dx = b.x - a.x, dy = b.y - a.y;
            const double length2 = dx * dx + dy * dy;
            // The foot of the perpendicular, held to the segment.
            const double f = length2 > 0 ? std::clamp(((t.x - a.x) * dx + (t.y - a.y) * dy) / length2, 0.0, 1.0) : 0;
            const double d = std::hypot(t.x - (a.x + f * dx), t.y - (a.y + f * dy));
            if (d <= best) {
                best = d;
                nearest = &t;
            }
        }
    }
    return nearest;
}

// The angle at the point between the directions back to the own segment's
// start and back along the other's.
double angle_at(const segment_meeting& m) { return kat_skalarny(m.own_back, m.at, m.other_back, -1); }

// Two places along a profile that are one: the same node and distances
// within half a centimetre, which a survey does not tell apart.
bool same_place(uint16_t node_a, double distance_a, uint16_t node_b, double distance_b) {
    return node_a == node_b && std::fabs(distance_a - distance_b) <= 0.005;
}

// The entries each profile held before a run: an entry the run finds again
// among them is one it does not add a second time.
template <class Entry>
std::vector<std::size_t> entries_before(std::vector<Entry> odcinek::*list) {
    std::vector<std::size_t> out;
    for (const odcinek& p : model().profiles) out.push_back((p.*list).size());
    return out;
}

}  // namespace

int add_crossings(const imported_crossing_values* imported, int* skipped) {
    model_state& m = model();
    if (skipped) *skipped = 0;
    if (m.profiles.size() <= 1) return 0;
    project_edit edit;
    const std::vector<std::size_t> before = entries_before(&odcinek::crossings);
    // A crossing of the same utility already at the place: of the same
    // medium where a drawing gives them, with the same other profile where
    // two profiles cross.
    const auto already_there = [&](std::size_t r, const kolizja& k) {
        const auto& list = m.profiles[r].crossings;
        for (std::size_t i = 0; i < before[r] && i < list.size(); ++i) {
            const kolizja& e = list[i];
            if (!same_place(e.node_id, e.distance, k.node_id, k.distance)) continue;
            if (imported ? e.medium == k.medium && e.twin_profile_id == 0 : e.twin_profile_id == k.twin_profile_id)
                return true;
        }
        return false;
    };
    run_points run = points_of_run();
    if (imported) run.decimals = imported->decimals;
    if (imported)
        for (std::size_t r = 0; r < m.profiles.size(); ++r)
            if (m.profiles[r].crossing_source != 0) prepare_crossing_terrain(static_cast<uint16_t>(r));
    int count = 0;
    const auto partner = [imported](const odcinek& r, const odcinek& p) {
        return p.networktype != r.networktype && (!imported || p.crossing_source == 0);
    };
    each_intersection(run, partner,
                      [&](std::size_t r, std::size_t p, uint32_t s, uint32_t o, const segment_meeting& at) {
                          auto& ps = m.profiles;
                          const wezel& rs = ps[r].nodes[s];
                          const wezel& po = ps[p].nodes[o];
                          kolizja k;
                          k.node_id = rs.id;
                          k.chainage = rs.odl;
                          k.distance = run.metres(at.along_own);
                          k.diameter = imported && imported->diameter > 0 ? imported->diameter : po.fi.s1;
                          k.angle = angle_at(at);
                          k.projected = !imported || imported->projected;
                          k.automatic = true;
                          if (imported) k.medium = imported->medium;
                          else k.twin_profile_id = ps[p].idp;
                          if (already_there(r, k)) {
                              if (skipped) ++*skipped;
                              return;
                          }
                          if (imported) {
                              if (run.plan && imported->text_distance > 0)
                                  if (const dxf_import_text* t =
                                          text_on_line(run.routes[p], imported->texts, imported->text_distance)) {
                                      k.description = t->text;
                                      ++imported->described;
                                  }
                              k.depth = imported->depth;
                              k.constant_depth = imported->constant_depth;
                              // The depth is kept as an ordinate too, so that it stays when
                              // the list's refresh sets the constant depth from the settings;
                              // where the terrain is not known yet, it stays a depth alone.
                              if (k.constant_depth && k.depth != 0) {
                                  const double terrain = crossing_terrain(k, static_cast<uint16_t>(r));
                                  if (terrain != no_ordinate) k.ordinate = terrain - k.depth;
                                  else k.awaiting_terrain = true;
                              }
                          } else {
                              k.twin_node_id = po.id;
                              k.twin_distance = run.metres(at.along_other);
                          }
                          ps[r].crossings.push_back(k);
                          if (!imported) {
                              kolizja t;
                              t.node_id = po.id;
                              t.chainage = po.odl;
                              t.distance = run.metres(at.along_other);
                              t.twin_profile_id = ps[r].idp;
                              t.twin_node_id = rs.id;
                              t.twin_distance = run.metres(at.along_own);
                              t.diameter = rs.fi.s1;
                              t.angle = k.angle;
                              t.projected = true;
                              t.automatic = true;
                              ps[p].crossings.push_back(t);
                          }
                          edit.changed();
                          ++count;
                      });
    return count;
}

namespace {

// The count of a run's note, and what it passed over as already there.
std::string added_note(const char* key, const char* text, int count, const char* skipped_key, const char* skipped_text,
                       int skipped) {
    std::string out = Format(msg(key, text), {count});
    if (skipped > 0) out += "\r\n" + Format(msg(skipped_key, skipped_text), {skipped});
    return out;
}

}  // namespace

int auto_dodaj_kolizje(const imported_crossing_values* imported) {
    model_state& m = model();
    int skipped = 0;
    const int count = add_crossings(imported, &skipped);
    if (count > 0 && tkolizje) {
        const uint16_t current = m.current_profile;
        for (std::size_t i = 0; i < m.profiles.size(); ++i) {
            if (m.profiles[i].crossings.empty()) continue;
            m.current_profile = static_cast<uint16_t>(i);
            tkolizje->przygotuj_wezly();
            tkolizje->odswiez_kolizje(static_cast<uint16_t>(i));
        }
        m.current_profile = current;
    }
    note(added_note("msg_AutoCrossingsAdded", "Ilość kolizji dodanych we wszystkich profilach: %d"_cp, count,
                    "msg_AutoCrossingsAlreadyThere",
                    "Kolizji, które już były w tych miejscach profili, nie dodano drugi raz: %d."_cp, skipped));
    return count;
}

namespace {

int add_boundaries(int& skipped) {
    model_state& m = model();
    skipped = 0;
    if (m.profiles.size() <= 1) return 0;
    project_edit edit;
    const std::vector<std::size_t> before = entries_before(&odcinek::boundaries);
    const run_points run = points_of_run();
    int count = 0;
    const auto partner = [](const odcinek&, const odcinek& p) { return p.crossing_source == 0; };
    each_intersection(run, partner, [&](std::size_t r, std::size_t, uint32_t s, uint32_t, const segment_meeting& at) {
        const wezel& rs = m.profiles[r].nodes[s];
        granica_opis g;
        g.node_id = rs.id;
        g.chainage = rs.odl;
        g.distance = run.metres(at.along_own);
        const auto& list = m.profiles[r].boundaries;
        for (std::size_t i = 0; i < before[r] && i < list.size(); ++i)
            if (same_place(list[i].node_id, list[i].distance, g.node_id, g.distance)) {
                ++skipped;
                return;
            }
        g.angle = angle_at(at);
        g.automatic = true;
        m.profiles[r].boundaries.push_back(g);
        edit.changed();
        ++count;
    });
    return count;
}

}  // namespace

int auto_dodaj_granice() {
    int skipped = 0;
    const int count = add_boundaries(skipped);
    note(added_note("msg_AutoBoundariesAdded", "Ilość granic działek dodanych we wszystkich profilach: %d"_cp, count,
                    "msg_AutoBoundariesAlreadyThere",
                    "Granic działek, które już były w tych miejscach profili, nie dodano drugi raz: %d."_cp, skipped));
    return count;
}

// --- the commands ------------------------------------------------------------------

void TForm1::mi_SearchAndAddCrossingsClick(TObject*) { auto_dodaj_kolizje(nullptr); }

namespace {

// Removes the automatic entries of the kind from the profiles first..last
// after the question; the status bar then gives the count.
template <class Entry>
void remove_automatic(std::vector<Entry> odcinek::*list, annotation_kind kind, bool whole_project,
                      const char* question_key, const char* question, const char* note_key, const char* note_text) {
    model_state& m = model();
    if (m.profiles.empty()) return;
    if (MessageBox(msg(question_key, question), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    project_edit edit;
    const std::size_t first = whole_project ? 0 : m.current_profile;
    const std::size_t last = whole_project ? m.profiles.size() - 1 : m.current_profile;
    int count = 0;
    for (std::size_t i = first; i <= last && i < m.profiles.size(); ++i) {
        const auto& entries = m.profiles[i].*list;
        for (std::size_t e = entries.size(); e-- > 0;) {
            if (!(m.profiles[i].*list)[e].automatic) continue;
            usun_adnotacje(kind, static_cast<uint16_t>(i), static_cast<int>(e));
            ++count;
        }
    }
    if (count == 0) return;
    edit.changed();
    note(Format(msg(note_key, note_text), {count}));
}

}  // namespace

void TForm1::mi_RemoveAutoCrossingsFromCurrentProfileClick(TObject*) {
    remove_automatic(&odcinek::crossings, annotation_kind::crossing, false,
                     "msg_AutoCrossingsDeleteFromProfileQuestion",
                     "Czy na pewno usunąć wszystkie automatycznie dodane kolizje z bieżącego profilu?"_cp,
                     "msg_AutoCrossingsRemovedFromProfile", "Ilość kolizji usuniętych z bieżącego profilu: %d"_cp);
}

void TForm1::mi_RemoveAutoCrossingsFromProjectClick(TObject*) {
    remove_automatic(&odcinek::crossings, annotation_kind::crossing, true, "msg_AutoCrossingsDeleteQuestion",
                     "Czy na pewno usunąć wszystkie automatycznie dodane kolizje?"_cp, "msg_AutoCrossingsRemoved",
                     "Ilość kolizji usuniętych we wszystkich profilach: %d"_cp);
}

void TForm1::mi_RemoveAutoBoundariesFromCurrentProfileClick(TObject*) {
    remove_automatic(&odcinek::boundaries, annotation_kind::boundary, false,
                     "msg_AutoBoundariesDeleteFromCurrentProfileQuestion",
                     "Czy na pewno usunąć z bieżącego profilu automatycznie dodane granice działek?"_cp,
                     "msg_AutoBoundariesRemovedFromProfile",
                     "Ilość granic działek usuniętych w bieżącym profilu: %d"_cp);
}

void TForm1::mi_RemoveAutoBoundariesFromProjectClick(TObject*) {
    remove_automatic(&odcinek::boundaries, annotation_kind::boundary, true, "msg_AutoBoundariesDeleteQuestion",
                     "Czy na pewno usunąć wszystkie automatycznie dodane granice działek?"_cp,
                     "msg_AutoBoundariesRemoved", "Ilość granic działek usuniętych we wszystkich profilach: %d"_cp);
}
