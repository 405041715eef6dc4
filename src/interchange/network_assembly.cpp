#include "interchange/network_assembly.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "forms/opcje.h"
#include "interchange/grown_array.h"
#include "interchange/plan_numbers.h"
#include "model/columns.h"
#include "model/names.h"
#include "model/profiles.h"
#include "model/recalculation.h"
#include "model/state.h"
#include "platform/sysutils.h"

namespace {

std::vector<odcinek>& profiles() { return model().profiles; }
bool is_new(const odcinek& p) { return p.crossing_source == 0; }
uint16_t index16(std::size_t i) { return static_cast<uint16_t>(i); }
constexpr std::size_t fetch_ahead = node_fetch_ahead;

}  // namespace

// The nodes of each plan point are looked up in an index, in profile and
// node order, as a loop over all pairs of nodes would meet them: the nodes
// taking part numbered by their point, then listed point by point. Their
// positions are copied out of the large node records in one pass, so that
// the look-ups read a small array instead of the records, and each node's
// number is kept for the naming pass.
void name_shared_points(char network_letter, bool name_existing_profiles, const std::string& name_prefix) {
    auto& ps = profiles();
    if (ps.size() <= 1) return;
    const std::string prefix = name_prefix.empty() ? std::string(1, network_letter) : name_prefix;
    const std::string first = inkrem(prefix);
    int number = first.size() > prefix.size() ? StrToIntDef(first.substr(prefix.size()), 1) : 1;
    const auto takes_part = [&](const odcinek& p) { return name_existing_profiles || is_new(p); };
    const auto indexed = [&](const odcinek& p) { return p.nodes.size() >= 2 && takes_part(p); };
    const auto unplaced = [](const wezel& w) { return std::isnan(w.wsplx) || std::isnan(w.wsply); };

    struct place {
        uint32_t profile, node;
    };
    struct position {
        double x, y;
    };
    std::size_t nodes = 0;
    for (const odcinek& p : ps)
        if (indexed(p)) nodes += p.nodes.size();
    // The indexed profiles' nodes that have a position, in order.
    grown_array<place> places;
    grown_array<position> at_place;
    places.reserve(nodes);
    at_place.reserve(nodes);
    for (std::size_t u = 0; u < ps.size(); ++u) {
        if (!indexed(ps[u])) continue;
        const auto& own = ps[u].nodes;
        for (std::size_t p = 0; p < own.size(); ++p) {
            if (p + fetch_ahead < own.size()) __builtin_prefetch(&own[p + fetch_ahead].wsplx);
            if (unplaced(own[p])) continue;
            places.push_back({static_cast<uint32_t>(u), static_cast<uint32_t>(p)});
            at_place.push_back({own[p].wsplx, own[p].wsply});
        }
    }
    const auto position_of = [&](uint32_t key) { return std::pair{at_place[key].x, at_place[key].y}; };
    plan_numbers points(position_of, places.size());
    grown_array<uint32_t> point_of;
    point_of.reserve(places.size());
    // The table's entries a few places ahead are fetched while these are
    // numbered: the look-ups go all over the table.
    constexpr std::size_t ahead = 8;
    for (std::size_t e = 0; e < places.size(); ++e) {
        if (e + ahead < places.size()) points.prefetch(at_place[e + ahead].x, at_place[e + ahead].y);
        point_of.push_back(points.number(static_cast<uint32_t>(e), at_place[e].x, at_place[e].y));
    }
    // Each point's places, in the order met: at[begin[n], begin[n + 1]).
    grown_array<uint32_t> begin, at;
    begin.assign(points.count() + 1, 0);
    at.assign(places.size(), 0);
    for (std::size_t e = 0; e < places.size(); ++e) ++begin[point_of[e] + 1];
    for (uint32_t n = 0; n < points.count(); ++n) begin[n + 1] += begin[n];
    {
        grown_array<uint32_t> filled = begin;
        for (std::size_t e = 0; e < places.size(); ++e) at[filled[point_of[e]]++] = static_cast<uint32_t>(e);
    }

    // Node l of profile k meets the other places of point n.
    const auto name_meetings = [&](std::size_t k, std::size_t l, uint32_t n) {
        for (uint32_t e = begin[n]; e < begin[n + 1]; ++e) {
            const auto [u, p] = places[at[e]];
            if (u == k) continue;
            wezel& own = ps[k].nodes[l];
            if (own.wez.empty()) {
                own.wez = prefix + std::to_string(number++);
            }
            ps[u].nodes[p].wez = own.wez;
        }
    };
    std::size_t next = 0;  // the first place of the next indexed profile
    for (std::size_t k = 0; k < ps.size(); ++k) {
        if (!takes_part(ps[k])) continue;
        if (indexed(ps[k])) {
            for (; next < places.size() && places[next].profile == k; ++next)
                name_meetings(k, places[next].node, point_of[next]);
            continue;
        }
        for (std::size_t l = 0; l < ps[k].nodes.size(); ++l) {
            const wezel& w = ps[k].nodes[l];
            const uint32_t n = unplaced(w) ? points.none : points.find(w.wsplx, w.wsply);
            if (n != points.none) name_meetings(k, l, n);
        }
    }
}

namespace {

// The routes the import made by node count, largest first, after the
// profiles the project had, which keep their order (and their tabs'
// places); equal counts keep their order. Each profile is moved once,
// straight to its place.
void order_by_node_count() {
    auto& ps = profiles();
    std::vector<std::size_t> order(ps.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (is_new(ps[a]) != is_new(ps[b])) return !is_new(ps[a]);
        return is_new(ps[a]) && ps[a].nodes.size() > ps[b].nodes.size();
    });
    // The profiles' first places, in the order they stand now.
    std::vector<std::size_t> now(order.size());
    std::iota(now.begin(), now.end(), std::size_t{0});
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto at = static_cast<std::size_t>(
            std::find(now.begin() + static_cast<std::ptrdiff_t>(i), now.end(), order[i]) - now.begin());
        if (at == i) continue;
        profil_przenies(index16(at), index16(i));
        now.erase(now.begin() + static_cast<std::ptrdiff_t>(at));
        now.insert(now.begin() + static_cast<std::ptrdiff_t>(i), order[i]);
    }
}

}  // namespace

void network_assembly(char network_letter, bool name_existing_profiles, const std::string& name_prefix) {
    model_state& m = model();
    auto& ps = m.profiles;
    // Each route stays the one profile the drawing has, in the direction it
    // was drawn: the profiles meet at the names their shared points get,
    // and none is split, turned or joined to another (joining routes that
    // continue one another is the user's choice).
    name_shared_points(network_letter, name_existing_profiles, name_prefix);
    order_by_node_count();

    // Profiles without nodes go.
    for (std::size_t i = ps.size(); i-- > 0 && ps.size() > 1;)
        if (is_new(ps[i]) && ps[i].nodes.empty()) profile_delete(index16(i), true, false);

    // Lengths and angles from the coordinates where the settings take them,
    // else the chainages from the drawing's lengths (a profile whose
    // chainages are entered is given them), so that the lengths outlive any
    // later calculation. The pipe ordinates the drawing gave the ends, as
    // they stood before the calculation (which fills an empty one), tell
    // which way a sewer runs.
    const auto plan_x = static_cast<uint8_t>(m.position_of(column_kind::wsplx));
    const auto length = static_cast<uint8_t>(m.position_of(column_kind::dlug));
    const auto chainage = static_cast<uint8_t>(m.position_of(column_kind::odl));
    const bool from_coordinates = topcje->CalcLengthAngleFromCoords->Checked();
    const double empty = m.empty_value;
    std::unordered_map<uint16_t, bool> falls;  // by profile id: whether the pipe falls from the first node
    for (std::size_t i = 0; i < ps.size(); ++i) {
        if (!is_new(ps[i]) || ps[i].nodes.empty()) continue;
        const double first = ps[i].nodes.front().dno.s2, last = ps[i].nodes.back().dno.s1;
        if (first != empty && last != empty && first != last) falls[ps[i].idp] = first > last;
        if (recalculation_modes(index16(i)).distance == 0) {
            przelicz(index16(i), false, from_coordinates ? plan_x : length);
        } else {
            auto& nodes = ps[i].nodes;
            for (std::size_t k = 1; k < nodes.size(); ++k) nodes[k].odl = nodes[k - 1].odl + nodes[k - 1].dlug;
            przelicz(index16(i), false, chainage);
        }
        ps[i].networktype = network_letter;
    }

    // A branch comes right before the profile it starts from.
    for (std::size_t k = 0; k + 1 < ps.size(); ++k) {
        if (!is_new(ps[k]) || ps[k].nodes.empty() || ps[k].nodes.front().wez.empty()) continue;
        const std::string name = ps[k].nodes.front().wez;
        for (std::size_t l = k + 1; l < ps.size(); ++l) {
            const odcinek& p = ps[l];
            if (!is_new(p) || p.nodes.size() <= 2) continue;
            bool starts_here = false;
            for (std::size_t j = 1; j + 1 < p.nodes.size() && !starts_here; ++j) starts_here = p.nodes[j].wez == name;
            if (!starts_here) continue;
            profil_przenies(index16(l), index16(k));
            break;
        }
    }

    for (odcinek& p : ps)
        if (is_new(p) && !p.nodes.empty()) p.nazwa.clear();
    const std::string prefix = new_profile_prefix();
    uint16_t number = new_profil_number(prefix);
    for (odcinek& p : ps)
        if (is_new(p) && !p.nodes.empty()) p.nazwa = prefix + std::to_string(number++);

    // A sewer or storm drain flows down its pipe ordinates where the
    // drawing gave both ends, else the way it was drawn.
    for (odcinek& p : ps) {
        if (!is_new(p) || p.nodes.empty()) continue;
        const auto known = falls.find(p.idp);
        if (p.networktype == 'k' || p.networktype == 'd') p.pl2r_wart = known != falls.end() ? known->second : true;
        p.crossing_source = 1;
        uint16_t id = 1;
        for (wezel& w : p.nodes) w.id = id++;
    }
    view().tabs_odswiez(0);
}
