// The network scheme sheet: every included profile as a chain of segments
// turning by the node angles, profiles joined where they share a node name,
// with the node symbols, labels, segment texts and the annotations along
// each profile; the walk leaves each node's scheme point, direction and
// label values for the exports and the document variables.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "drawing/drawing_state.h"
#include "drawing/sheet_painter.h"
#include "drawing/profile_sheet.h"
#include "files/title_block.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "forms/skojarzone.h"
#include "model/columns.h"
#include "model/drawing_palette.h"
#include "model/drainage.h"
#include "model/objects.h"
#include "model/pairs.h"
#include "model/plan_arcs.h"
#include "model/recalculation.h"
#include "model/records.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/sumps.h"
#include "model/tanks.h"
#include "model/utils.h"
#include "platform/comctrls.h"
#include "platform/graphics.h"
#include "platform/named_bytes.h"
#include "platform/number_text.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"
#include "widgets/comctrls95.h"

namespace {

double factor_of(uint16_t profile) { return model().profiles.at(profile).drawing_block; }

// The chord of an arc `length` long with the bulge given: the arc's
// length is c (1 + b²) atan|b| / |b| over a chord c.
double chord_of_arc(double length, double bulge) {
    const double b = std::fabs(bulge);
    return b == 0 ? length : length * b / ((1 + b * b) * std::atan(b));
}

// The angle (radians) from an end of the arc to its point `reach` away
// from that end in a straight line: where the pipe leaves a node's
// symbol of that half-width.
double trim_angle(const plan_arc& arc, double reach) {
    return 2 * std::asin(std::clamp(reach / (2 * arc.radius), 0.0, 1.0));
}

// The points of the arc furthest right and lowest, where it reaches past
// its ends: for the sheet's extents.
std::vector<point3> arc_extremes(const plan_arc& arc) {
    std::vector<point3> out;
    const plan_point mid = arc_point(arc, arc.sweep / 2);
    out.push_back({mid.x, mid.y, 0});
    for (const double direction : {0.0, -M_PI / 2}) {
        // The turn from the start to that direction, within the sweep.
        double t = direction - arc.start;
        const double full = 2 * M_PI;
        if (arc.sweep >= 0) t = std::fmod(std::fmod(t, full) + full, full);
        else t = -std::fmod(std::fmod(-t, full) + full, full);
        if (std::fabs(t) <= std::fabs(arc.sweep)) {
            const plan_point at = arc_point(arc, t);
            out.push_back({at.x, at.y, 0});
        }
    }
    return out;
}

// A septic tank, separator or filter bed: the node whose segment the
// scheme draws as the tank itself; `object` is its object lower-cased.
bool tank_like(const wezel& w, const std::string& object) {
    const treatment_block_names& blocks = treatment_blocks();
    return contains_text(object, blocks.tank) || contains_text(object, blocks.separator) ||
           contains_text(object, blocks.filter) || jest_obiekt2(w.obiekt, "osadnikopodobne");
}

// The pipe element's colour for everything drawn for one node: the
// settings' colour comes back when the node is done, whatever happens.
class pipe_colour_scope {
public:
    explicit pipe_colour_scope(int colour) : saved_(entry().color) { entry().color = static_cast<uint16_t>(colour); }
    ~pipe_colour_scope() { entry().color = saved_; }
    pipe_colour_scope(const pipe_colour_scope&) = delete;
    pipe_colour_scope& operator=(const pipe_colour_scope&) = delete;

private:
    static linia_def& entry() { return settings().line_defs.at(static_cast<std::size_t>(element_rura)); }
    uint16_t saved_;
};

// The placed profiles' node names, folded to one case, each with the
// profiles that walked a node of that name and the position of its first
// such entry, the longest name list first (array order on equal lengths);
// so a joint is looked for among the profiles that can give one, and the
// first that passes is the one to take. A joint is only looked for by the
// name of a profile's first or last node, so only those names are kept.
class joint_index {
public:
    struct place {
        uint16_t profile;
        int position;
        int entries;  // the number of entries of the profile's name list
    };

    // The names the search can ask for: those of the profiles' end nodes
    // (node names do not change while the scheme is drawn).
    explicit joint_index(const std::vector<odcinek>& profiles) {
        for (const odcinek& p : profiles) {
            if (p.nodes.empty()) continue;
            if (!p.nodes.front().wez.empty()) by_name_.try_emplace(AnsiLowerCase(p.nodes.front().wez));
            if (!p.nodes.back().wez.empty()) by_name_.try_emplace(AnsiLowerCase(p.nodes.back().wez));
        }
    }

    // The names of a profile just placed (its scheme name list).
    void add(uint16_t profile, const std::string& names) {
        int count = 0;
        for (const char c : names)
            if (c == item_separator) ++count;
        int position = 0;
        std::size_t start = 0;
        for (std::size_t at = names.find(item_separator); at != std::string::npos;
             start = at + 1, at = names.find(item_separator, start), ++position) {
            if (at == start) continue;
            const auto it = by_name_.find(AnsiLowerCase(std::string_view(names).substr(start, at - start)));
            if (it == by_name_.end()) continue;  // a name no joint asks for
            std::vector<place>& places = it->second;
            const place entry{profile, position, count};
            const auto before = std::upper_bound(places.begin(), places.end(), entry, first_in_turn);
            // A name met again on the same profile: its first entry stays.
            if (before != places.begin() && std::prev(before)->profile == profile) continue;
            places.insert(before, entry);
        }
    }

    // The profiles whose names hold `name` in any letter case, in the
    // order a joint prefers them.
    const std::vector<place>* find(const std::string& name) const {
        const auto it = by_name_.find(AnsiLowerCase(name));
        return it == by_name_.end() || it->second.empty() ? nullptr : &it->second;
    }

private:
    static bool first_in_turn(const place& a, const place& b) {
        return a.entries != b.entries ? a.entries > b.entries : a.profile < b.profile;
    }
    std::unordered_map<std::string, std::vector<place>> by_name_;
};

// Where the next profile joins the figure drawn so far.
struct joint {
    bool attached = false;
    bool forward = true;
    uint16_t profile = 0;  // J
    int node = 0;          // t
    double turn = 0;       // degrees added to the joint's direction
};

// Whether a node of the profile has plan coordinates: the scheme places
// it there, not by a turn.
bool has_plan_coordinates(const odcinek& p) { return std::any_of(p.nodes.begin(), p.nodes.end(), has_plan_point); }

// A profile joined at a node that its placed profile runs on from (any but
// the last it walked) would start along that profile, its nodes on the
// other's. One with neither plan coordinates nor a start angle of its own
// turns off it: the first such at a node to the left, the next to the
// right, then half-way between, so branches keep apart too. `turned`
// counts the turns taken at each node.
double turn_off(const joint& at, const odcinek& joining, std::map<std::pair<uint16_t, int>, int>& turned) {
    if (!at.attached || joining.startAngle != 0 || has_plan_coordinates(joining)) return 0;
    const odcinek& placed = model().profiles[at.profile];
    const int last_walked = placed.scheme_mark < 0 ? 0 : static_cast<int>(placed.nodes.size()) - 1;
    if (at.node == last_walked) return 0;
    static constexpr double turns[] = {90, -90, 45, -45, 135, -135};
    int& k = turned[{at.profile, at.node}];
    return turns[k++ % 6];
}

// The joint search: an unplaced profile whose first or last node bears
// the name of a node of a placed profile of the same network; the longest
// name list wins, the first found (unplaced profile, its first node before
// its last, placed profile in array order) on a tie. `candidate` becomes
// the profile joined.
joint find_joint(const joint_index& index, uint16_t& candidate) {
    const model_state& m = model();
    joint found;
    int best = 0;
    for (std::size_t gi = 0; gi < m.profiles.size(); ++gi) {
        const odcinek& g = m.profiles[gi];
        if (g.on_scheme || g.nodes.empty()) continue;
        const std::size_t last = g.nodes.size() - 1;
        for (std::size_t i = 0;; i = last) {
            const std::string& name = g.nodes[i].wez;
            const std::vector<joint_index::place>* places = name.empty() ? nullptr : index.find(name);
            for (std::size_t k = 0; places && k < places->size(); ++k) {
                const joint_index::place& at = (*places)[k];
                if (at.entries <= best) break;
                if (at.profile == gi) continue;
                const odcinek& r = m.profiles[at.profile];
                if (!r.on_scheme || r.scheme_text.empty() || !r.rysuj || r.networktype != g.networktype) continue;
                // The name must stand in the list as written, ahead of the
                // look-up in any letter case.
                if (r.scheme_text.find(name + item_separator) == std::string::npos) continue;
                const int last_node = static_cast<int>(r.nodes.size()) - 1;
                found.node = r.scheme_mark < 0 ? std::abs(at.position - last_node) : at.position;
                found.profile = at.profile;
                found.attached = true;
                found.forward = i == 0;
                best = at.entries;
                candidate = static_cast<uint16_t>(gi);
                break;
            }
            if (i == last) break;
        }
    }
    return found;
}

// The first profile: the main one when it is drawn, else the drawn one of
// length with the most nodes (two at least, the first on a tie), else 0.
uint16_t first_profile() {
    const model_state& m = model();
    const int main = m.project.main_profile;
    if (main >= 0 && static_cast<std::size_t>(main) < m.profiles.size() &&
        m.profiles[static_cast<std::size_t>(main)].rysuj)
        return static_cast<uint16_t>(main);
    std::size_t most = 1;
    uint16_t first = 0;
    for (std::size_t i = 0; i < m.profiles.size(); ++i) {
        const odcinek& p = m.profiles[i];
        if (!p.rysuj || p.length == 0 || p.nodes.size() <= most) continue;
        most = p.nodes.size();
        first = static_cast<uint16_t>(i);
    }
    return first;
}

// A pipe ordinate as the node labels write it: Format's "%.kf" with the
// decimals of the invert column, written straight when the value is clear.
std::string ordinate_text(double value) {
    return fixed_pattern_text(value, model().column_decimals[static_cast<std::size_t>(column_kind::dno)]);
}

// Whether the object text names a sump in any case of its letters.
bool contains_sump(std::string_view object) {
    constexpr std::string_view word = "sump";
    for (std::size_t at = 0; at + word.size() <= object.size(); ++at) {
        std::size_t i = 0;
        for (; i < word.size(); ++i) {
            const char c = object[at + i];
            if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != word[i]) break;
        }
        if (i == word.size()) return true;
    }
    return false;
}

// The ordinates "a_b" of a node label as one text.
void put_ordinates(std::string& out, double a, double b) {
    const int k = model().column_decimals[static_cast<std::size_t>(column_kind::dno)];
    char text[2 * general_text_room + 1];
    char* end = put_clear_fixed(text, a, k, decimal_separator);
    char* second = end ? put_clear_fixed(end + 1, b, k, decimal_separator) : nullptr;
    if (!second) {
        out = ordinate_text(a) + "_" + ordinate_text(b);
        return;
    }
    *end = '_';
    out.assign(text, second);
}

// Where a node name of a network was first placed on the scheme in this
// pass: a node of that name met again (the joint of a profile, or a node
// that profiles share) is the same point.
struct named_place {
    point3 at{};
    uint16_t profile = 0;
    int node = 0;
};
using named_places = std::unordered_map<std::string, named_place>;
// The plan coordinates typed for a node name of a network (the first drawn
// occurrence that has them), in metres: an occurrence without its own
// stands there too.
using typed_places = std::unordered_map<std::string, std::pair<double, double>>;

std::string place_key(const odcinek& p, const wezel& w) { return std::string(1, p.networktype) + w.wez; }

// The label values of a walked node: its own, or, at a node whose name was
// placed before (the joint with a placed profile, or a node that profiles
// share), added to that node's. A manhole met where a node bearing its name
// alone was placed first (a branch ending at it, typed without it) takes
// the label over, with what that node gathered, so that the node is
// labelled once, as the manhole.
void store_node_values(uint16_t profile, int n, named_place* first) {
    model_state& m = model();
    odcinek& c = m.profiles[profile];
    wezel& w = c.nodes[static_cast<std::size_t>(n)];
    const bool sump = w.obiekt == "sump";
    double v = wyciag2(w.dno, "min");
    if (w.obiekt == "rewizyjna") {
        const double s1 = wyc_kol(w.kom, w.obiekt, "s1");
        const double s2 = wyc_kol(w.kom, w.obiekt, "s2");
        if (s1 != s2) v = std::min(v, s2);
    }
    const double terrain = std::max(w.ter_used.s1, w.ter_used.s2);
    if (first && !(first->profile == profile && first->node == n)) {
        wezel& j = m.profiles[first->profile].nodes.at(static_cast<std::size_t>(first->node));
        if (sump && j.obiekt.empty()) {
            w.drawn->scheme_block[scheme_max_terrain] = std::max(j.drawn->scheme_block[scheme_max_terrain], terrain);
            w.drawn->scheme_label = j.drawn->scheme_label + "_" + ordinate_text(n == 0 ? w.dno.s2 : w.dno.s1);
            w.drawn->scheme_block[scheme_labelled] = 1.0;
            j.drawn->scheme_block[scheme_labelled] = 0.0;
            first->profile = profile;
            first->node = n;
            return;
        }
        j.drawn->scheme_block[scheme_max_terrain] = std::max(j.drawn->scheme_block[scheme_max_terrain], terrain);
        if (j.obiekt != "sump")
            j.drawn->scheme_block[scheme_min_invert] = std::min(j.drawn->scheme_block[scheme_min_invert], v);
        j.drawn->scheme_label += "_" + ordinate_text(n == 0 ? w.dno.s2 : w.dno.s1);
        w.drawn->scheme_block[scheme_labelled] = 0.0;
        return;
    }
    w.drawn->scheme_block[scheme_max_terrain] = terrain;
    if (!sump) w.drawn->scheme_block[scheme_min_invert] = v;
    w.drawn->scheme_block[scheme_labelled] = 1.0;
    const bool end = n == 0 || static_cast<std::size_t>(n) + 1 == c.nodes.size();
    if (end && w.dno.s1 == w.dno.s2) w.drawn->scheme_label = ordinate_text(w.dno.s1);
    else put_ordinates(w.drawn->scheme_label, w.dno.s1, w.dno.s2);
}

// The colour of the pipe drawn for a node: its pipe series' colour when
// the settings ask for it and the node's series and size are known, else
// the pass colour.
int node_colour(const wezel& w, int pass_colour) {
    if (topcje->rg_PipeLineColor->ItemIndex() != 1 || w.series_index < 0 || w.size_index < 0) return pass_colour;
    const auto& series = model().project.pipe_series;
    if (static_cast<std::size_t>(w.series_index) >= series.size()) return pass_colour;
    const mat_rura_typosz& s = series[static_cast<std::size_t>(w.series_index)];
    if (static_cast<std::size_t>(w.size_index) >= s.diameter.size()) return pass_colour;
    return s.adds.cad_color;
}

}  // namespace

// ---------------------------------------------------------------------------
// The pass

namespace {

// One profile placed and walked: the state of the walk.
//
// A node is drawn where its plan coordinates put it; a node without them
// whose name a node of the same network placed before stands at that
// node's point (a joint, or a node that profiles share); nodes between two
// such points stand on the straight line between them, apart in proportion
// to their lengths; nodes before the first such point (on a profile that
// joins nothing) are walked back from it, and nodes after the last are
// walked on from it by their lengths and angles, each segment at most the
// trim length long when the settings shorten segments.
class scheme_walk {
public:
    scheme_walk(sheet_painter& w, uint16_t profile, const joint& at, int pass_colour, bool first_profile,
                named_places& places, const typed_places& typed)
        : w_(w),
          profile_(profile),
          at_(at),
          colour_(pass_colour),
          first_(first_profile),
          places_(places),
          typed_names_(typed) {}

    void run() {
        model_state& m = model();
        odcinek& c = m.profiles[profile_];
        const double u = drawing().units_per_metre;
        const double f = c.drawing_block;
        c.scheme_factor = f;
        c.scheme_text.clear();
        const int step = at_.forward ? 1 : -1;
        c.scheme_mark = static_cast<int16_t>(step);
        // The start point and direction of a walk.
        if (at_.attached) {
            const wezel& j = m.profiles[at_.profile].nodes.at(static_cast<std::size_t>(at_.node));
            p_ = {j.drawn->scheme_x, j.drawn->scheme_y, 0};
            d_ = j.drawn->scheme_direction + c.startAngle + at_.turn;
        } else {
            const double gap = first_ ? 0 : drawing().profile_gap * u / 10 + w_.scheme().extents.max_x;
            p_ = {gap + c.startX * u / 10, c.startY * u / 10, 0};
            d_ = c.startAngle;
        }
        if (c.nodes.empty()) return;
        const int last = static_cast<int>(c.nodes.size()) - 1;
        fix_points(f);
        // Which segments are drainage runs, asked once each: the question
        // looks the sumps up.
        drainage_.assign(c.nodes.size(), false);
        box_after_.assign(c.nodes.size(), false);
        for (std::size_t n = 0; n + 1 < c.nodes.size(); ++n) {
            const int box = drainage_box_node(profile_, static_cast<int>(n));
            drainage_[n] = box >= 0;
            box_after_[n] = box == static_cast<int>(n) + 1;
        }
        for (int k = 0; k <= last; ++k) node(k, step, last);
    }

private:
    int node_at(int k) const {
        const int last = static_cast<int>(model().profiles[profile_].nodes.size()) - 1;
        return at_.forward ? k : last - k;
    }
    // The length of the segment from the k-th node walked to the next.
    double length_after(int k) const {
        const auto& nodes = model().profiles[profile_].nodes;
        return nodes[static_cast<std::size_t>(std::min(node_at(k), node_at(k + 1)))].dlug;
    }
    static bool same_point(const point3& a, const point3& b) { return a.x == b.x && a.y == b.y; }
    static double bearing(const point3& a, const point3& b) { return std::atan2(b.y - a.y, b.x - a.x) * 180 / M_PI; }

    // The points the profile must meet, by walking order: the typed
    // coordinates, the places of names placed before, the joint, and
    // those on the straight lines between them.
    void fix_points(double f) {
        const odcinek& c = model().profiles[profile_];
        const int count = static_cast<int>(c.nodes.size());
        fixed_.assign(static_cast<std::size_t>(count), std::nullopt);
        for (int k = 0; k < count; ++k) {
            const wezel& w = c.nodes[static_cast<std::size_t>(node_at(k))];
            if (has_plan_point(w)) {
                fixed_[static_cast<std::size_t>(k)] = point3{w.wsplx * f, w.wsply * f, 0};
            } else if (!w.wez.empty()) {
                const std::string key = place_key(c, w);
                const auto typed = typed_names_.find(key);
                const auto found = places_.find(key);
                if (typed != typed_names_.end())
                    fixed_[static_cast<std::size_t>(k)] = point3{typed->second.first * f, typed->second.second * f, 0};
                else if (found != places_.end()) fixed_[static_cast<std::size_t>(k)] = found->second.at;
            }
        }
        if (!fixed_[0] && at_.attached) fixed_[0] = p_;
        int first = 0;
        while (first < count && !fixed_[static_cast<std::size_t>(first)]) ++first;
        if (first == count) return;  // walked from the start point
        // Before the first point: straight back from it, against the
        // direction it leaves in.
        if (first > 0) {
            int next = first + 1;
            while (next < count && !fixed_[static_cast<std::size_t>(next)]) ++next;
            const point3 at = *fixed_[static_cast<std::size_t>(first)];
            const double d = next < count && !same_point(*fixed_[static_cast<std::size_t>(next)], at)
                                 ? bearing(at, *fixed_[static_cast<std::size_t>(next)]) * M_PI / 180
                                 : c.startAngle * M_PI / 180;
            double back = 0;
            for (int k = first - 1; k >= 0; --k) {
                back += length_after(k);
                fixed_[static_cast<std::size_t>(k)] =
                    point3{at.x - back * f * std::cos(d), at.y - back * f * std::sin(d), 0};
            }
        }
        // Between two points: on the line, apart by the lengths.
        for (int a = first;;) {
            int b = a + 1;
            while (b < count && !fixed_[static_cast<std::size_t>(b)]) ++b;
            if (b >= count) break;
            if (b > a + 1) {
                double total = 0;
                for (int k = a; k < b; ++k) total += length_after(k);
                const point3 pa = *fixed_[static_cast<std::size_t>(a)];
                const point3 pb = *fixed_[static_cast<std::size_t>(b)];
                double run = 0;
                for (int k = a + 1; k < b; ++k) {
                    run += length_after(k - 1);
                    const double t = total > 0 ? run / total : static_cast<double>(k - a) / (b - a);
                    fixed_[static_cast<std::size_t>(k)] = point3{pa.x + (pb.x - pa.x) * t, pa.y + (pb.y - pa.y) * t, 0};
                }
            }
            a = b;
        }
    }

    void node(int k, int step, int last) {
        model_state& m = model();
        odcinek& c = m.profiles[profile_];
        const int n = node_at(k);
        wezel& w = c.nodes[static_cast<std::size_t>(n)];
        const pipe_colour_scope colour(node_colour(w, colour_));
        const double f = c.drawing_block;
        const double u = drawing().units_per_metre;
        const double t = settings().trim_length;

        const double p = w_.symbol_half_width(profile_, n, 0, 0);
        const point3 N = fixed_[static_cast<std::size_t>(k)] ? *fixed_[static_cast<std::size_t>(k)] : p_;
        const int m_node = n + step;
        const bool has_next = m_node >= 0 && m_node <= last;
        const std::optional<point3> to = has_next ? fixed_[static_cast<std::size_t>(k + 1)] : std::nullopt;
        // The arc the segment follows in plan, as walked (0: straight).
        bulge_ = has_next ? c.nodes[static_cast<std::size_t>(std::min(n, m_node))].bulge * step : 0;
        bool shortened = false;
        point3 next;
        if (to) {
            // To a point the profile must meet: straight there, or along
            // the arc over that chord.
            if (!same_point(*to, N)) d_ = bearing(N, *to);
            next = *to;
            // A segment between points the table does not give (a shared
            // name's, or the line between), or between typed coordinates
            // whose distance is not the segment's length, is drawn at
            // another length: the sheet then has no scale.
            const double drawn = arc_length(std::hypot(next.x - N.x, next.y - N.y) / f, bulge_);
            const double length = length_after(k);
            if (std::fabs(drawn - length) > 0.005 + 0.005 * length) m.scheme_off_scale = true;
        } else {
            if (w.kat != 0) d_ -= w.kat;
            const double rad = d_ * M_PI / 180;
            double r = t;
            if (step > 0) r = w.dlug;
            else if (n > 0) r = c.nodes[static_cast<std::size_t>(n - 1)].dlug;
            // Shortened only where the settings give a trim length.
            if (t > 0 && r > t) {
                shortened = has_next;
                r = t;
            }
            // An arc as long as its segment: its chord is laid off.
            if (bulge_ != 0 && !shortened) r = chord_of_arc(r, bulge_);
            const bool flat = static_cast<long long>(Round(d_)) % 180 == 0;
            next = {round_to(8, N.x + std::cos(rad) * r * f), flat ? N.y : N.y + std::sin(rad) * r * f, 0};
        }
        const double rad = d_ * M_PI / 180;
        const point3 A{N.x + p * f * std::cos(rad), N.y + p * f * std::sin(rad), 0};
        w.drawn->scheme_x = N.x;
        w.drawn->scheme_y = N.y;
        w.drawn->scheme_direction = d_;
        w.drawn->half_width = p;
        c.scheme_text += w.wez + item_separator;
        const auto placed = w.wez.empty() ? places_.end() : places_.find(place_key(c, w));
        store_node_values(profile_, n, placed == places_.end() ? nullptr : &placed->second);
        if (!w.wez.empty() && placed == places_.end()) places_.emplace(place_key(c, w), named_place{N, profile_, n});
        if (has_next) {
            c.nodes[static_cast<std::size_t>(std::min(n, m_node))].drawn->scheme_shortened = shortened;
            if (shortened) m.scheme_off_scale = true;
        }
        p_ = next;

        double q = 0;
        point3 B = next;
        if (has_next) {
            q = w_.symbol_half_width(profile_, m_node, 0, 1);
            B = {next.x - q * f * std::cos(rad), next.y - q * f * std::sin(rad), 0};
        }
        w_.scheme().extents.include(N);
        w_.scheme().extents.include(next);
        plan_arc arc;
        if (has_next && !shortened && arc_of({N.x, N.y}, {next.x, next.y}, bulge_, arc))
            for (const point3& far : arc_extremes(arc)) w_.scheme().extents.include(far);

        const std::string object = LowerCase(w.obiekt);
        segment(n, m_node, has_next, last, N, next, A, B, p, q, u, object);
        objects(n, N, next, p, f, object);
    }

    // The segment from the node to the next point.
    void segment(int n, int m_node, bool has_next, int last, const point3& N, const point3& next, const point3& A,
                 const point3& B, double p, double q, double u, const std::string& object) {
        odcinek& c = model().profiles[profile_];
        const bool forward = at_.forward;
        const int item = std::min(n, m_node);
        const bool first_segment = forward ? n == 0 : n == last;

        // The tank's own segment: the tank and its name along it.
        int tank = -1;
        if (forward && tank_like(c.nodes[static_cast<std::size_t>(n)], object)) {
            tank = n;
            w_.draw_tank(0, n, N.x, N.y, d_);
        } else if (!forward && has_next &&
                   tank_like(c.nodes[static_cast<std::size_t>(n - 1)],
                             LowerCase(c.nodes[static_cast<std::size_t>(n - 1)].obiekt))) {
            tank = n - 1;
            w_.draw_tank(0, n - 1, next.x, next.y, d_ + 180);
        }
        if (tank >= 0) {
            const wezel& k = c.nodes[static_cast<std::size_t>(tank)];
            text_along(N, next, 1, jest_obiekt2(k.obiekt, "osadnikopodobne") ? k.kom : k.obiekt, A, B);
            if (has_next) text_along(N, next, 0, description_of(item), A, B);
            return;
        }
        // The box that closes a drainage run: drawn where it stands, also as
        // the profile's last node or as a project sump, which the walk
        // otherwise draws nothing for after a drainage run.
        const wezel& w = c.nodes[static_cast<std::size_t>(n)];
        const bool closes_field = n > 0 && drainage_[static_cast<std::size_t>(n - 1)] &&
                                  !box_after_[static_cast<std::size_t>(n - 1)];
        if (closes_field && (!has_next || object == "sump")) element_circle(element_rura, N, p * c.drawing_block);
        if (!has_next) return;
        // A field whose distribution box follows in the table (a reversed
        // profile) closes at this node.
        const bool field_back = forward && drainage_[static_cast<std::size_t>(n)] &&
                                box_after_[static_cast<std::size_t>(n)];
        if (field_back) element_circle(element_rura, N, p * c.drawing_block);

        // A drainage run is a drainage field's drains, or a sand filter's
        // run: its pipe through the filter's plan.
        const bool drainage = drainage_[static_cast<std::size_t>(n)];
        const bool filter = drainage && sand_filter_run(profile_, n);
        if (!drainage && !jest_obiekt2(w.obiekt, "vars") && object != "sump" && object != "rewizyjna" &&
            object != "wodomierzowa")
            element_circle(element_rura, N, p * c.drawing_block);

        bool described = false;
        // Where the segment's texts stand: along it, or along the middle of
        // its arc.
        point3 text_from = N, text_to = next, text_a = A, text_b = B;
        scheme_walk_point at;
        at.node = N;
        at.next = next;
        at.direction = d_;
        at.half_width = p;
        at.next_half_width = q;
        at.forward = forward;
        at.has_next = true;
        if (filter) w_.draw_sand_filter(profile_, at);
        if (drainage && !filter) {
            // The field is laid from its distribution box, which stands at
            // the segment's far end where the profile was reversed.
            scheme_walk_point field = at;
            if (field_back) {
                std::swap(field.node, field.next);
                std::swap(field.half_width, field.next_half_width);
                field.direction = d_ + 180;
            }
            described = w_.draw_drainage_field(profile_, n, field);
        } else {
            // A segment along an arc in plan is drawn along it, from where it
            // leaves the node's symbol to where it enters the next one's;
            // its flow arrow follows the arc's direction there and its texts
            // stand along its middle.
            point3 arrow_from = A, along = B;
            plan_arc arc;
            if (!c.nodes[static_cast<std::size_t>(item)].drawn->scheme_shortened &&
                arc_of({N.x, N.y}, {next.x, next.y}, bulge_, arc)) {
                const double turn = arc.sweep < 0 ? -1 : 1;
                const double from = turn * trim_angle(arc, p * c.drawing_block);
                const double to = arc.sweep - turn * trim_angle(arc, q * c.drawing_block);
                if (turn * (to - from) > 0) {
                    const double a0 = (arc.start + std::min(from, to)) * 180 / M_PI;
                    const double a1 = (arc.start + std::max(from, to)) * 180 / M_PI;
                    w_.element_arc(element_rura, {arc.centre.x, arc.centre.y, 0}, arc.radius, a0, a1);
                }
                const plan_point start = arc_point(arc, from);
                const plan_point way = arc_tangent(arc, from);
                arrow_from = {start.x, start.y, 0};
                along = {start.x + way.x * u, start.y + way.y * u, 0};
                const plan_point middle = arc_point(arc, arc.sweep / 2);
                const double dx = middle.x - (N.x + next.x) / 2, dy = middle.y - (N.y + next.y) / 2;
                text_from = {N.x + dx, N.y + dy, 0};
                text_to = {next.x + dx, next.y + dy, 0};
                text_a = {A.x + dx, A.y + dy, 0};
                text_b = {B.x + dx, B.y + dy, 0};
            } else {
                w_.segment_line(A, B, N, next, 0, element_rura, item, true, true);
            }
            if (topcje->cb_MarkFlowDirect->Checked() &&
                (topcje->cb_MarkFlowDirectOnEverySectionOnScheme->Checked() || first_segment)) {
                const point3 e = sheet_painter::point_at_distance(arrow_from, along, 0.5 * u, 0);
                const point3 a1 = sheet_painter::point_at_distance(arrow_from, e, 0.1 * u, 0);
                const point3 p1 =
                    sheet_painter::rotate_point(a1, sheet_painter::point_at_distance(a1, e, 0.1 * u, 0), 90);
                const point3 a2 = sheet_painter::point_at_distance(a1, e, 0.3 * u, 0);
                const point3 p2 =
                    sheet_painter::rotate_point(a2, sheet_painter::point_at_distance(a2, e, 0.1 * u, 0), 90);
                const bool flag = forward ? c.pl2r_wart : !c.pl2r_wart;
                w_.arrow(flag, element_koment, p1.x, p1.y, p2.x, p2.y);
            }
        }
        // The profile's name gives the segment's side to its description
        // and stands on the other, so that the two do not cover each other.
        // A drainage run whose trench on the route carries the description
        // already gets it once only.
        const std::string said = described ? std::string() : description_of(item);
        if (topcje->cb_ProfilesNamesOnScheme->Checked() && first_segment)
            text_along(text_from, text_to, said.empty() ? 0 : 1, c.nazwa, text_a, text_b);
        text_along(text_from, text_to, 0, said, text_a, text_b);
        // A shortened segment says its length where its description does
        // not: its break marks show that it is not drawn at it.
        const wezel& start = c.nodes[static_cast<std::size_t>(item)];
        const std::string& pattern = Form1->cb_SectionDescription->Text();
        if (start.drawn->scheme_shortened && !tank_run(start) && pattern.find("@_td_dlugosc") == std::string::npos &&
            pattern.find("@_td_length") == std::string::npos)
            text_along(N, next, topcje->cb_ProfilesNamesOnScheme->Checked() && first_segment ? 0 : 1,
                       "L=" +
                           fixed_pattern_text(start.dlug,
                                              model().column_decimals[static_cast<std::size_t>(column_kind::dlug)]) +
                           " m",
                       A, B);
    }

    // The segment's description from the main window's template; a tank's
    // run is the tank, named by its own text: no pipe runs through it to
    // describe.
    std::string description_of(int item) {
        const odcinek& c = model().profiles[profile_];
        const auto i = static_cast<std::size_t>(item);
        if (i >= c.nodes.size() || tank_run(c.nodes[i])) return {};
        const std::string pattern = entered_description_pattern(Form1->cb_SectionDescription->Text(), c.nodes[i],
                                                                i + 1 < c.nodes.size() ? &c.nodes[i + 1] : nullptr,
                                                                model().empty_value);
        return tskojarzone->wypelnij_linie(pattern, "htm", profile_, item, 0, 0);
    }

    // A text along the segment from `from` to `to`, placed once every
    // annotation and node label stands: it may move along the pipe drawn
    // from `a` to `b` as far as the text stays on it.
    void text_along(const point3& from, const point3& to, int side, const std::string& text, const point3& a,
                    const point3& b) {
        if (text.empty()) return;
        tekst style;
        w_.apply_text_style(tekst{}, "t_sch", style);
        style.text = text;
        w_.wait_segment_text(from, to, side, style, w_.room_along(a, b, style));
    }

    void element_circle(int element, const point3& at, double radius) {
        const linia_def& e = settings().line_defs.at(static_cast<std::size_t>(element));
        w_.circle(at, radius, e.color, e.layer);
    }

    // The node's objects after its segment.
    void objects(int n, const point3& N, const point3& next, double p, double f, const std::string& object) {
        model_state& m = model();
        const odcinek& c = m.profiles[profile_];
        const wezel& w = c.nodes[static_cast<std::size_t>(n)];
        const bool forward = at_.forward;
        if (contains_text(object, "budynek")) {
            point3 tank = next;
            if (!forward && static_cast<std::size_t>(n) + 1 < c.nodes.size()) {
                const wezel& k = c.nodes[static_cast<std::size_t>(n) + 1];
                tank = {k.drawn->scheme_x, k.drawn->scheme_y, 0};
            }
            w_.draw_high_vent(profile_, n, N, tank);
        }
        if (jest_obiekt2(w.obiekt, "budynkopodobne")) w_.draw_building(profile_, n, 0, forward ? 1 : 0);
        if (contains_text(object, "szafka")) w_.draw_cabinet(profile_, n, 0, N.x, N.y, 0, 0, 0);
        if (contains_text(object, "przejscie")) w_.draw_transition(profile_, n, 0);
        if (contains_text(object, "zasuwa") || contains_text(object, "nawiertka"))
            w_.draw_gate_valve(0, n, N.x, N.y, d_);
        if (contains_text(object, "zawor")) w_.draw_valve(0, 0, n, N.x, N.y, d_);
        if (contains_text(object, "grupa")) w_.draw_fitting_group(profile_, n, N.x, N.y, 0);
        if (contains_text(object, "hydrant")) w_.draw_hydrant(0, n);
        if (contains_text(object, "zdroj")) w_.draw_standpipe(0, n);
        if (contains_text(object, "odpowietrznik")) w_.draw_air_valve(0, n);
        if (contains_text(object, "spust")) w_.draw_drain(0, n);
        if (contains_text(object, "pion")) w_.draw_riser(profile_, n, 0);
        if (contains_text(object, "zbiornikw")) w_.draw_water_tank(profile_, n, 0);
        if (contains_text(object, "wodomierzowa") || contains_text(object, "rewizyjna")) {
            w_.draw_sump(profile_, n, 0);
        } else if (contains_text(object, "sump") && !(n > 0 && drainage_[static_cast<std::size_t>(n - 1)]) &&
                   !drainage_[static_cast<std::size_t>(n)]) {
            w_.draw_sump(profile_, n, 0);
        }
        if (p == 0 && !jest_obiekt2(w.obiekt, "armatura") && object != "pion")
            element_circle(element_koment, N, 0.02 * f);
    }

    sheet_painter& w_;
    uint16_t profile_;
    joint at_;
    int colour_;
    bool first_;
    named_places& places_;
    const typed_places& typed_names_;
    point3 p_{};
    double d_ = 0;
    double bulge_ = 0;  // the arc of the segment being walked, in walking order
    std::vector<bool> drainage_;
    // Whether the drainage run after a node has its distribution box at the
    // node after it.
    std::vector<bool> box_after_;               // by node: the segment after it is a drainage run
    std::vector<std::optional<point3>> fixed_;  // by walking order: the point the node must stand at
};

}  // namespace

void sheet_painter::place_scheme_profiles() {
    model_state& m = model();
    const int c0 = settings().line_defs.at(static_cast<std::size_t>(element_rura)).color;

    // Every profile's name list starts empty, so no joint is offered at a
    // point an earlier drawing left.
    std::size_t placed = 0;
    for (odcinek& p : m.profiles) {
        p.on_scheme = p.length == 0 || !p.rysuj;
        p.scheme_text.clear();
        if (p.on_scheme) ++placed;
    }

    m.scheme_off_scale = false;
    named_places places;
    typed_places typed;
    for (const odcinek& p : m.profiles)
        if (!p.on_scheme)
            for (const wezel& w : p.nodes)
                if (!w.wez.empty() && has_plan_point(w)) typed.try_emplace(place_key(p, w), w.wsplx, w.wsply);
    const uint16_t first = first_profile();
    joint_index names(m.profiles);
    std::map<std::pair<uint16_t, int>, int> turned;
    uint16_t c = first;
    bool pick_next = false;
    while (placed < m.profiles.size()) {
        joint at;
        if (pick_next) {
            for (std::size_t i = 0; i < m.profiles.size(); ++i)
                if (!m.profiles[i].on_scheme) {
                    c = static_cast<uint16_t>(i);
                    break;
                }
            pick_next = false;
        } else if (m.profiles[c].on_scheme) {
            at = find_joint(names, c);
        }
        odcinek& p = m.profiles[c];
        if (!p.rysuj || p.length == 0 || p.on_scheme) {
            pick_next = true;
            continue;
        }
        drawing().drawn_profile = c;
        at.turn = turn_off(at, p, turned);
        const int colour = topcje->rg_PipeLineColor->ItemIndex() == 2 ? network_colour(p.networktype) : c0;
        scheme_walk(*this, c, at, colour, c == first, places, typed).run();
        p.on_scheme = true;
        ++placed;
        names.add(c, p.scheme_text);
        if (!Form1->tb_HideProtectingPipes->Down()) scheme_casing_pipes(c);
        if (!Form1->tb_HideCrossSections->Down()) scheme_cross_section_marks(c);
        if (!Form1->tb_HideCrossing->Down()) scheme_crossings(c);
        if (!Form1->tb_HideBoundaryDesc->Down()) scheme_plot_boundaries(c);
    }
}

void sheet_painter::draw_scheme() {
    model_state& m = model();
    const double u = drawing().units_per_metre;
    out_.progress(70);
    // What the texts keep clear of, in cells about as long as a text: the
    // node labels and the section marks' names keep clear of the pipes too.
    scheme().drawn = clearance_map(3 * u, clear_of_texts | clear_of_pipes | clear_of_strokes | clear_of_symbols);
    scheme().waiting.clear();
    scheme().lowest_text = std::numeric_limits<double>::infinity();
    scheme().rightmost_text = -std::numeric_limits<double>::infinity();
    place_scheme_profiles();

    // The node labels: each labelled node's pipe ordinates beside it.
    for (std::size_t index = 0; index < m.profiles.size(); ++index) {
        const odcinek& p = m.profiles[index];
        if (!p.rysuj || p.length == 0 || !p.on_scheme) continue;
        const auto profile = static_cast<uint16_t>(index);
        drawing().drawn_profile = profile;
        for (std::size_t n = 0; n < p.nodes.size(); ++n) {
            const wezel& w = p.nodes[n];
            if (w.drawn->scheme_block[scheme_labelled] == 0) continue;
            const bool sump = contains_sump(w.obiekt);
            const std::string pattern = sump ? Form1->cb_NodeWithSumpDescription->Text()
                                             : Form1->cb_NodeDescription->Text();
            const std::string label =
                tskojarzone->wypelnij_linie(pattern, "htm", profile, static_cast<int>(n), 0, sump ? 11111 : 0);
            tekst style;
            apply_text_style(tekst{}, "t_sch", style);
            const double h = style.height;
            const double ob = style.far_offset;
            const point3 b{w.drawn->scheme_x, w.drawn->scheme_y, 0};
            // The label's lines take places (ob - h) apart from the label's
            // point, upwards or, with the offsets on the other side,
            // downwards; the first line takes the top place either way. A
            // short rule stands 0.5 ob from every place but the last, between
            // two lines. An empty line (a sump's value the node lacks) takes
            // no place.
            std::vector<std::string> lines;
            for (std::string& line : split_paragraphs(label))
                if (!line.empty()) lines.push_back(std::move(line));
            if (lines.empty()) continue;
            const double step = ob - h;
            const point3 at = rotate_point(b, {b.x + ob * u, b.y + 3 * h * u, 0},
                                           w.drawn->scheme_direction - std::fabs(w.kat) / 2 + 180);
            std::vector<scheme_text_line> shown;
            std::vector<std::pair<point3, point3>> rules;
            for (std::size_t r = 0; r < lines.size(); ++r) {
                const std::size_t place = step > 0 ? lines.size() - 1 - r : r;
                point3 line_at = at;
                line_at.y += step * static_cast<double>(place) * u;
                shown.push_back({style, lines[r], line_at, h * u, 0});
                if (place + 1 < lines.size())
                    rules.emplace_back(point3{line_at.x, line_at.y + 0.5 * ob * u, 0},
                                       point3{line_at.x + 0.7 * u, line_at.y + 0.5 * ob * u, 0});
            }
            // Where the label would cover another text, the node's symbol,
            // a mark or a pipe (those leaving the node obliquely as well):
            // further out from the node, then turned about it.
            const point3 out{at.x - b.x, at.y - b.y, 0};
            const double reach = std::hypot(out.x, out.y);
            const point3 way = reach > 0 ? point3{out.x / reach, out.y / reach, 0} : point3{0, -1, 0};
            std::vector<point3> moves;
            for (const double turn : {0.0, -45.0, 45.0, -90.0, 90.0, -135.0, 135.0, 180.0}) {
                const point3 turned = rotate_point({0, 0, 0}, out, turn);
                const point3 dir = rotate_point({0, 0, 0}, way, turn);
                for (int k = 0; k <= 12; ++k) {
                    const double push = 0.5 * h * u * k;
                    moves.push_back({turned.x - out.x + dir.x * push, turned.y - out.y + dir.y * push, 0});
                }
            }
            place_clear(shown, rules, moves, clear_of_symbols | clear_of_strokes | clear_of_pipes);
        }
    }

    // The texts along the segments, each clear of what stands now.
    place_waiting_segment_texts();

    // The title block below and left of the figure, its right edge as far
    // right as the figure, or a unit past a text beyond it (the label of a
    // node at the figure's right end), as it stands a unit under the
    // lowest text.
    if (m.current_profile < m.profiles.size() && !m.profiles[m.current_profile].nodes.empty()) {
        const odcinek& p = m.profiles[m.current_profile];
        const double width = last_busy("max_r") - last_busy("min_l");
        const scheme_extents& extents = scheme().extents;
        const double bottom = std::min(extents.min_y, scheme().lowest_text);
        const double texts_right = scheme().rightmost_text + u;
        const double right = texts_right > extents.max_x ? texts_right : extents.max_x;
        const point3 corner{right - width / 25 * u - p.startX * u / 10, bottom - u - p.startY * u / 10, 0};
        if (!Form1->tb_bezmetryki->Down()) write_title_block(corner);
    }
}

// ---------------------------------------------------------------------------
// Segment texts and lines

int sheet_painter::segment_text_place(const point3& p1, const point3& p2, int side, const tekst& style,
                                      point3& at) const {
    const double f = factor_of(drawing().drawn_profile);
    const double u = drawing().units_per_metre;
    const double length = std::hypot(p2.x - p1.x, p2.y - p1.y) / f;
    const point3 middle = point_at_distance(p1, p2, length / 2 * f, 0);
    const double a = round_to(6, p2.x - p1.x) != 0 ? std::atan((p2.y - p1.y) / (p2.x - p1.x)) * 180 / M_PI : 90;
    const double radians = a * M_PI / 180;
    // Half the text's width in the style's font, so that the text stands
    // centred on the segment's middle.
    const double w = text_width_at(measure_face_, style.height * 100, style.text) / 2;
    const double back = w * style.width_factor / 100 * u;
    const point3 start{middle.x - back * std::cos(radians), middle.y - back * std::sin(radians), 0};
    const double offset = side == 1 ? style.near_offset : style.far_offset;
    const double turn = side == 1 ? a + 90 : a - 90;
    at = rotate_point(start, {start.x + offset * f, start.y, 0}, turn);
    return static_cast<int>(Round(a));
}

void sheet_painter::segment_text(const point3& p1, const point3& p2, int side, const tekst& style) {
    point3 at;
    const int rotation = segment_text_place(p1, p2, side, style, at);
    text(style, style.text, at, at, style.height * drawing().units_per_metre, rotation, 0);
}

void sheet_painter::segment_line(const point3& a, const point3& b, const point3& s1, const point3& s2, double shift,
                                 int element, int node, bool first_half, bool second_half) {
    const uint16_t profile = drawing().drawn_profile;
    const odcinek& p = model().profiles.at(profile);
    const double t = settings().trim_length;
    if (node < 0 || static_cast<std::size_t>(node) >= p.nodes.size() ||
        !p.nodes[static_cast<std::size_t>(node)].drawn->scheme_shortened) {
        element_line(element, a, b);
        return;
    }
    const double f = p.drawing_block;
    const double g = (t / 2 - 0.2) * f;
    point3 m1 = point_at_distance(s1, s2, g, 0);
    point3 m2 = point_at_distance(s1, s2, -g, 1);
    if (shift != 0) {
        const double side = shift > 0 ? 90 : -90;
        const double s = std::fabs(shift);
        m1 = rotate_point(m1, point_at_distance(s1, m1, s, 1), side);
        m2 = rotate_point(m2, point_at_distance(m2, s2, s, 0), side);
    }
    // A break tick through `at`, across the line, from its point `k`.
    const auto tick = [&](const point3& at, const point3& k) {
        element_line(element_koment, rotate_point(at, k, 90), rotate_point(at, k, -90));
    };
    if (first_half) {
        element_line(element, a, m1);
        tick(m1, point_at_distance(m1, a, 0.14 * f, 0));
    }
    if (second_half) {
        element_line(element, m2, b);
        tick(m2, point_at_distance(b, m2, 0.14 * f, 1));
    }
}
