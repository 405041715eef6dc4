#include "model/sumps.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <iterator>

#include "forms/opcje.h"
#include "model/messages.h"
#include "model/objects.h"
#include "model/pairs.h"
#include "model/project_edit.h"
#include "model/recalculation.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/utils.h"
#include "platform/forms.h"
#include "platform/number_text.h"
#include "platform/text_hash.h"
#include "platform/sysutils.h"

std::string link_text(uint16_t profile, int node) {
    const odcinek& p = model().profiles.at(profile);
    // "<profile id>|<node id>", made in one buffer.
    char text[32];
    char* end = std::to_chars(text, text + 16, p.idp).ptr;
    *end++ = '|';
    end = std::to_chars(end, text + sizeof text, p.nodes.at(static_cast<std::size_t>(node)).id).ptr;
    return std::string(text, end);
}

std::vector<std::string> split_links(std::string_view list) {
    std::vector<std::string> links;
    any_link(list, [&](std::string_view link) {
        links.emplace_back(link);
        return false;
    });
    return links;
}

// Scans the list in place: asked for every sump at every sump node, it
// must not build the list of links each time.
bool has_link(std::string_view list, std::string_view link) {
    return any_link(list, [link](std::string_view item) { return item == link; });
}

std::string join_links(const std::vector<std::string>& links) {
    std::string list;
    for (const std::string& l : links) {
        list += l;
        list += link_end;
    }
    return list;
}

namespace {

bool valid_node(int profile, int node) {
    const auto& profiles = model().profiles;
    return profile >= 0 && static_cast<std::size_t>(profile) < profiles.size() && node >= 0 &&
           static_cast<std::size_t>(node) < profiles[static_cast<std::size_t>(profile)].nodes.size();
}

bool valid_sump(int sump) { return model().project.sumps.valid(sump); }

constexpr std::size_t fetch_ahead = node_fetch_ahead;

double higher(const value_pair& p) { return std::max(p.s1, p.s2); }
double lower(const value_pair& p) { return std::min(p.s1, p.s2); }

// An ordinate in whole millimetres as its "%.0f" text gives it. Well inside
// the range and clear of a half, that is the nearest whole number (the
// text's decimal digits are far closer to the value than the margin); a
// value at or near a half, or out of range, goes through the text.
int32_t whole_mm(double metres) {
    const double mm = metres * 1000;
    if (std::fabs(mm) < 1e9) {
        const double below = std::floor(mm);
        const double fraction = mm - below;
        if (std::fabs(fraction - 0.5) > 1e-6) return static_cast<int32_t>(fraction < 0.5 ? below : below + 1);
    }
    return StrToInt(Format("%.0f", {mm}));
}

void add_item(std::string& list, const std::string& item) {
    list += item;
    list += link_end;
}

// Whether an item of the list begins with the text (an ordinate written with
// two decimals against the items written with four), scanned in place.
bool has_item_starting(std::string_view list, std::string_view text) {
    return any_link(list, [text](std::string_view item) { return item.starts_with(text); });
}

bool mark_inlets_of_excluded_profiles() { return topcje && topcje->cb_MarkInletsFromDeactivatedProfiles->Checked(); }

// Whether a profile's nodes are inlets of the sumps.
bool takes_part(const odcinek& p, bool excluded_too) { return !p.nodes.empty() && (p.rysuj || excluded_too); }

// The inlets of a sump whose node has a name: every same-named node of every
// profile that takes part (through the index when there is one).

void gather_named(mat_studzienka& s, uint16_t profile, int node, sump_node_index* index) {
    model_state& m = model();
    const wezel& here = m.profiles[profile].nodes[static_cast<std::size_t>(node)];
    bool any = false;
    int32_t lowest = 0;
    auto inlet = [&](std::size_t q, std::size_t j) {
        const odcinek& p = m.profiles[q];
        const auto qi = static_cast<uint16_t>(q);
        const wezel& v = p.nodes[j];
        const int ji = static_cast<int>(j);
        const int32_t low = std::min(whole_mm(v.dno.s1), whole_mm(v.dno.s2));
        lowest = any ? std::min(lowest, low) : low;
        any = true;
        s.bottom = lowest - s.height_bottom2inlet;

        add_item(s.inlet_ordinates, fixed_pattern_text(v.dno.s2, 4));
        add_item(s.inlet_diameters, fixed_pattern_text(fi(qi, ji, "s1"), 2));
        const bool located_start = j == 0 && (v.wsplx != 0 || v.wsply != 0);
        const double angle = ji == node && !located_start ? 180 - v.kat : 180 - here.kat - v.kat;
        add_item(s.inlet_angles, fixed_pattern_text(angle, 0));

        bool second = false;
        if (v.dno.s1 != v.dno.s2 && !has_item_starting(s.inlet_ordinates, fixed_pattern_text(v.dno.s1, 2))) {
            add_item(s.inlet_ordinates, fixed_pattern_text(v.dno.s1, 4));
            add_item(s.inlet_diameters, fixed_pattern_text(fi(qi, ji - 1, "s1"), 2));
            second = true;
        }
        const std::string link = link_text(qi, ji);
        if (!has_link(s.inlet_nodes, link)) {
            add_item(s.inlet_nodes, link);
            if (second) add_item(s.inlet_nodes, link);
        }
    };
    // Where no profile that takes part has the name (the sump of profiles
    // left out of the drawing alone), those that have it give it.
    const auto every_profile = [&](bool excluded_too) {
        for (std::size_t q = 0; q < m.profiles.size(); ++q) {
            const odcinek& p = m.profiles[q];
            if (!takes_part(p, excluded_too)) continue;
            for (std::size_t j = 0; j < p.nodes.size(); ++j)
                if (p.nodes[j].wez == here.wez) inlet(q, j);
        }
    };
    if (index) {
        for (const sump_node_index::entry& e : index->nodes_named(here.wez)) inlet(e.profile, e.node);
    } else {
        every_profile(mark_inlets_of_excluded_profiles());
    }
    if (!any) every_profile(true);
}

// The inlet of a sump whose node has no name: the node itself.
void gather_unnamed(mat_studzienka& s, uint16_t profile, int node) {
    const wezel& w = model().profiles[profile].nodes[static_cast<std::size_t>(node)];
    s.bottom = static_cast<int32_t>(Round(lower(w.dno) * 1000)) - s.height_bottom2inlet;
    add_item(s.inlet_ordinates, fixed_pattern_text(w.dno.s2, 2));
    add_item(s.inlet_diameters, fixed_pattern_text(fi(profile, node, "s1"), 2));
    add_item(s.inlet_angles, fixed_pattern_text(180 - w.kat, 0));
    if (w.dno.s1 != w.dno.s2 && !has_item_starting(s.inlet_ordinates, fixed_pattern_text(w.dno.s1, 2))) {
        add_item(s.inlet_ordinates, fixed_pattern_text(w.dno.s1, 2));
        add_item(s.inlet_diameters, fixed_pattern_text(fi(profile, node - 1, "s1"), 2));
    }
    const std::string link = link_text(profile, node);
    if (!has_link(s.inlet_nodes, link)) add_item(s.inlet_nodes, link);
}

// The drop pipe of a sump node that a segment flows into; a node with no
// drop of its own keeps the one the sump had.
void drop_pipe(mat_studzienka& s, uint16_t profile, int node) {
    const wezel& w = model().profiles[profile].nodes[static_cast<std::size_t>(node)];
    if (w.obiekt != "sump") return;
    if (const int16_t size = sump_drop_size(s, profile, node); size != 0) s.drop_size = size;
    if (s.drop_diameter != 0 && s.drop_size != 0)
        s.drop_size = static_cast<int16_t>(s.drop_size < 0 ? -s.drop_diameter : s.drop_diameter);
}

// The index's entries go in by place, so ordering them by the hash alone, keeping
// that order among equal hashes, orders them as whole numbers: a stable
// radix sort on the hash's four bytes, lowest first.
void sort_by_hash(std::vector<uint64_t>& by_hash) {
    constexpr int bytes = 4;
    std::array<std::array<std::size_t, 257>, bytes> starts{};
    for (const uint64_t key : by_hash)
        for (int b = 0; b < bytes; ++b) ++starts[b][((key >> (32 + 8 * b)) & 0xFF) + 1];
    std::vector<uint64_t> moved(by_hash.size());
    for (int b = 0; b < bytes; ++b) {
        auto& start = starts[b];
        for (std::size_t d = 1; d < start.size(); ++d) start[d] += start[d - 1];
        for (const uint64_t key : by_hash) moved[start[(key >> (32 + 8 * b)) & 0xFF]++] = key;
        by_hash.swap(moved);
    }
}

}  // namespace

bool sump_kind_takes_drop(char kind) { return kind != 'p'; }

std::vector<int16_t> sump_drop_sizes(const mat_studzienka& s, uint16_t profile, int node) {
    std::vector<int16_t> sizes;
    if (s.bottom == bottom_not_computed) return sizes;
    const model_state& m = model();
    const odcinek& p = m.profiles.at(profile);
    const auto& nodes = p.nodes;
    const auto at = static_cast<std::size_t>(node);
    const wezel& w = nodes.at(at);
    const int threshold = sump_kind_takes_drop(s.kind) ? settings().drop_from : 0;
    if (!s.drop && threshold <= 0) return sizes;
    // Whether a pipe entering at `level` drops: higher over the bottom than
    // the threshold, or above it at all in a sump whose drop is ticked.
    const auto drops = [&](double level) {
        const double over = level * 1000 - s.bottom;
        return s.drop ? over > 0 : over > threshold;
    };
    const auto sized = [&](double pipe, bool before) {
        const int16_t d = static_cast<int16_t>(s.drop_diameter != 0 ? s.drop_diameter : Round(pipe));
        return static_cast<int16_t>(before ? -d : d);
    };
    // Each pipe that enters the sump at its lower end, falling towards the
    // node (a level one: the profile flows into the node).
    if (at > 0) {
        const double slope = m.slope_sign * nodes[at - 1].spad;
        if ((slope > 0 || (slope == 0 && p.pl2r_wart)) && drops(w.dno.s1))
            sizes.push_back(sized(nodes[at - 1].fi.s1, true));
    }
    if (at + 1 < nodes.size()) {
        const double slope = m.slope_sign * w.spad;
        if ((slope < 0 || (slope == 0 && !p.pl2r_wart)) && drops(w.dno.s2)) sizes.push_back(sized(w.fi.s1, false));
    }
    return sizes;
}

int16_t sump_drop_size(const mat_studzienka& s, uint16_t profile, int node) {
    const std::vector<int16_t> sizes = sump_drop_sizes(s, profile, node);
    return sizes.empty() ? 0 : sizes.front();
}

std::vector<std::pair<uint16_t, int>> sump_inlet_nodes(const mat_studzienka& s) {
    const model_state& m = model();
    std::vector<std::pair<uint16_t, int>> found;
    for (const std::string& link : split_links(s.inlet_nodes)) {
        const std::size_t bar = link.find('|');
        int profile_id = 0, node_id = 0;
        if (bar == std::string::npos || !TryStrToInt(link.substr(0, bar), profile_id) ||
            !TryStrToInt(link.substr(bar + 1), node_id))
            continue;
        for (std::size_t q = 0; q < m.profiles.size(); ++q) {
            if (m.profiles[q].idp != profile_id) continue;
            const auto& nodes = m.profiles[q].nodes;
            for (std::size_t j = 0; j < nodes.size(); ++j) {
                const std::pair<uint16_t, int> at{static_cast<uint16_t>(q), static_cast<int>(j)};
                if (nodes[j].id == node_id && std::find(found.begin(), found.end(), at) == found.end())
                    found.push_back(at);
            }
        }
    }
    return found;
}

int sump_by_name_alone(uint16_t profile, int node) {
    model_state& m = model();
    const wezel& w = m.profiles.at(profile).nodes.at(static_cast<std::size_t>(node));
    if (!w.obiekt.empty() || w.wez.empty()) return -1;
    // A node bearing a sump finds it by its name first: the sump of that
    // name is theirs wherever one of them bears it.
    const int named = m.project.sumps.by_name(w.wez);
    if (named < 0) return -1;
    for (std::size_t q = 0; q < m.profiles.size(); ++q) {
        const auto& nodes = m.profiles[q].nodes;
        for (std::size_t k = 0; k < nodes.size(); ++k)
            if (nodes[k].wez == w.wez && nodes[k].obiekt == "sump" &&
                znajdz_obiekt(static_cast<uint16_t>(q), static_cast<int>(k)) == named)
                return named;
    }
    return -1;
}

std::vector<double> sump_inflow_ordinates(const mat_studzienka& s) {
    const model_state& m = model();
    std::vector<double> found;
    for (const auto& [q, j] : sump_inlet_nodes(s)) {
        const odcinek& p = m.profiles[q];
        const auto at = static_cast<std::size_t>(j);
        const wezel& w = p.nodes[at];
        // The segment before the node flows in when it falls towards the
        // node, the one after when it rises away from it.
        if (at > 0) {
            const double before = m.slope_sign * p.nodes[at - 1].spad;
            if (before > 0 || (before == 0 && p.pl2r_wart)) found.push_back(w.dno.s1);
        }
        if (at + 1 < p.nodes.size()) {
            const double after = m.slope_sign * w.spad;
            if (after < 0 || (after == 0 && !p.pl2r_wart)) found.push_back(w.dno.s2);
        }
    }
    return found;
}

std::span<const sump_node_index::entry> sump_node_index::nodes_named(std::string_view name) {
    const auto hash = [](std::string_view text) { return quick_text_hash(text) & 0xFFFFFFFF00000000u; };
    constexpr int bucket_shift = 48;
    const model_state& m = model();
    if (!built_) {
        built_ = true;
        const bool excluded_too = mark_inlets_of_excluded_profiles();
        std::size_t place = 0;
        for (std::size_t q = 0; q < m.profiles.size(); ++q) {
            const odcinek& p = m.profiles[q];
            if (!takes_part(p, excluded_too)) continue;
            first_place_.emplace_back(static_cast<uint32_t>(place), q);
            place += p.nodes.size();
        }
        // Room for every node, named or not: one walk over the nodes.
        by_hash_.reserve(place);
        for (const auto& [first, q] : first_place_) {
            const auto& nodes = m.profiles[q].nodes;
            for (std::size_t k = 0; k < nodes.size(); ++k) {
                if (k + fetch_ahead < nodes.size()) __builtin_prefetch(&nodes[k + fetch_ahead].wez);
                if (!nodes[k].wez.empty()) by_hash_.push_back(hash(nodes[k].wez) | (first + k));
            }
        }
        sort_by_hash(by_hash_);
        bucket_starts_.assign((std::size_t{1} << (64 - bucket_shift)) + 1, 0);
        for (const uint64_t key : by_hash_) ++bucket_starts_[(key >> bucket_shift) + 1];
        for (std::size_t b = 1; b < bucket_starts_.size(); ++b) bucket_starts_[b] += bucket_starts_[b - 1];
    }
    const uint64_t h = hash(name);
    found_.clear();
    const auto first = by_hash_.begin() + bucket_starts_[h >> bucket_shift];
    const auto last = by_hash_.begin() + bucket_starts_[(h >> bucket_shift) + 1];
    for (auto it = std::lower_bound(first, last, h); it != last && (*it & 0xFFFFFFFF00000000u) == h; ++it) {
        const auto place = static_cast<uint32_t>(*it);
        const auto& [first, q] = *std::prev(std::upper_bound(
            first_place_.begin(), first_place_.end(), place,
            [](uint32_t at, const std::pair<uint32_t, std::size_t>& profile) { return at < profile.first; }));
        const std::size_t k = place - first;
        const std::string& node_name = m.profiles[q].nodes[k].wez;
        if (node_name == name) found_.push_back({node_name, q, k});
    }
    return found_;
}

int odswiez_studzienke(int profile, int node, int sump, bool reset) {
    return odswiez_studzienke(profile, node, sump, reset, nullptr);
}

namespace {

// The node a sump is computed at: the given one when the sump's links name
// it, else the first node of a drawn profile they name; false for none.
bool served_node(const std::string& links, int& profile, int& node) {
    const model_state& m = model();
    if (valid_node(profile, node) && has_link(links, link_text(static_cast<uint16_t>(profile), node))) return true;
    for (std::size_t q = 0; q < m.profiles.size(); ++q) {
        if (!m.profiles[q].rysuj) continue;
        const auto& nodes = m.profiles[q].nodes;
        for (std::size_t j = 0; j < nodes.size(); ++j)
            if (has_link(links, link_text(static_cast<uint16_t>(q), static_cast<int>(j)))) {
                profile = static_cast<int>(q);
                node = static_cast<int>(j);
                return true;
            }
    }
    return false;
}

void clear_results(mat_studzienka& s) {
    s.bottom = bottom_not_computed;
    s.inlet_nodes.clear();
    s.inlet_ordinates.clear();
    s.inlet_diameters.clear();
    s.total_height = 0;
    s.volume_pending = true;
    s.drawing_pending = true;
}

// What the sump record makes of the pipes at the node: its bottom, inlet
// lists, drop pipe, total height and fittings count (the inlet lists and
// the bottom gathered again only when the bottom is not computed yet).
void compute_results(mat_studzienka& s, uint16_t p, int node, sump_node_index* index) {
    const wezel& w = model().profiles[p].nodes[static_cast<std::size_t>(node)];
    if (s.bottom == bottom_not_computed) {
        s.inlet_ordinates.clear();
        s.inlet_diameters.clear();
        s.inlet_nodes = std::string(1, link_end);
        s.inlet_angles = std::string("0") + link_end;
        s.drop_size = 0;
        s.total_height = 0;
        if (!w.wez.empty()) gather_named(s, p, node, index);
        else gather_unnamed(s, p, node);
    }

    if (s.height_ordinate != 0) s.bottom = s.height_ordinate;
    if (s.height_all != 0 && s.anchor2ground)
        s.bottom = static_cast<int32_t>(Round(higher(w.terp_used) * 1000 - s.height_all));

    drop_pipe(s, p, node);

    double total =
        std::max(higher(w.terp_used) * 1000 - s.bottom + s.height_above_terrain, static_cast<double>(s.height_all));
    int64_t height = Round(total);
    if (s.height_all != 0 && s.max_extension_count != 0) {
        if (s.max_extension_count < 0) height = s.height_all;
        else height = std::min<int64_t>(height, s.height_all + int64_t(s.max_extension_count) * s.extension_height);
    }
    s.total_height = static_cast<uint16_t>(std::clamp<int64_t>(height, 0, 65535));
    s.fittings_count = count_fittings(s.fittings);
}

}  // namespace

int odswiez_studzienke(int profile, int node, int sump, bool reset, sump_node_index* index) {
    model_state& m = model();
    sump_list& sumps = m.project.sumps;
    if (sump < 0) {
        sump = valid_node(profile, node) ? znajdz_obiekt(static_cast<uint16_t>(profile), node) : -1;
    } else if (!valid_sump(sump)) {
        sump = -1;
    } else {
        served_node(sumps[static_cast<std::size_t>(sump)].connections, profile, node);
    }
    if (sump < 0) return -1;
    if (reset) zeruj_studzienke(sump);
    if (!valid_node(profile, node)) return sump;

    const auto p = static_cast<uint16_t>(profile);
    wezel& w = m.profiles[p].nodes[static_cast<std::size_t>(node)];
    sumps.update_results(static_cast<std::size_t>(sump), [&](mat_studzienka& s) {
        compute_results(s, p, node, index);
        double& level = w.drawn->scheme_block[scheme_min_invert];
        const double bottom_m = s.bottom / 1000.0;
        level = level != 0 ? std::min(level, bottom_m) : bottom_m;
    });
    return sump;
}

bool sump_results_at(mat_studzienka& s, int profile, int node) {
    if (!served_node(s.connections, profile, node) && !valid_node(profile, node)) return false;
    clear_results(s);
    compute_results(s, static_cast<uint16_t>(profile), node, nullptr);
    return true;
}

void recompute_project_sumps() {
    model_state& m = model();
    zeruj_studzienki();
    sump_node_index inlets;
    for (std::size_t i = 0; i < m.profiles.size(); ++i) {
        const auto& nodes = m.profiles[i].nodes;
        if (nodes.size() < 2) continue;
        for (std::size_t j = 0; j < nodes.size(); ++j) {
            if (j + node_fetch_ahead < nodes.size()) __builtin_prefetch(&nodes[j + node_fetch_ahead].obiekt);
            if (nodes[j].obiekt == "sump")
                odswiez_studzienke(static_cast<int>(i), static_cast<int>(j), -1, false, &inlets);
        }
    }
}

std::vector<sump_above_pipe> sumps_above_pipes() {
    const model_state& m = model();
    std::vector<sump_above_pipe> found;
    const sump_list& sumps = m.project.sumps;
    for (std::size_t i = 0; i < sumps.size(); ++i) {
        const mat_studzienka& s = sumps[i];
        if (s.bottom == bottom_not_computed) continue;
        for (const auto& [q, j] : sump_inlet_nodes(s)) {
            if (std::any_of(found.begin(), found.end(),
                            [&](const sump_above_pipe& f) { return f.profile == q && f.node == j; }))
                continue;
            const auto& nodes = m.profiles[q].nodes;
            const wezel& w = nodes[static_cast<std::size_t>(j)];
            // The pipes that enter and leave the node.
            const bool in = j > 0;
            const bool out = static_cast<std::size_t>(j) + 1 < nodes.size();
            if (!in && !out) continue;
            const double lowest = in && out ? lower(w.dno) : (in ? w.dno.s1 : w.dno.s2);
            if (s.bottom > whole_mm(lowest)) found.push_back({q, j, s.bottom / 1000.0, lowest});
        }
    }
    return found;
}

void zeruj_studzienke(int sump) {
    if (!valid_sump(sump)) return;
    model().project.sumps.update_results(static_cast<std::size_t>(sump), clear_results);
}

void zeruj_studzienki() {
    for (std::size_t i = 0; i < model().project.sumps.size(); ++i) zeruj_studzienke(static_cast<int>(i));
}

void odlacz_studzienke(int sump) {
    if (!valid_sump(sump)) return;
    project_edit edit;
    mat_studzienka& s = model().project.sumps.change(edit, static_cast<std::size_t>(sump));
    s.adds.node_name.clear();
    s.connections.clear();
    zeruj_studzienke(sump);
}

bool usun_studzienke(int profile, int node, bool force, int sump) {
    sump_list& sumps = model().project.sumps;
    if (sump < 0) sump = valid_node(profile, node) ? znajdz_obiekt(static_cast<uint16_t>(profile), node) : -1;
    if (!valid_sump(sump)) return false;
    const auto i = static_cast<std::size_t>(sump);

    const bool list_open = view().sump_list_open();
    const int32_t former_bottom = sumps[i].bottom;
    auto set_bottom = [&](int32_t bottom) {
        sumps.update_results(i, [bottom](mat_studzienka& s) { s.bottom = bottom; });
    };
    if (!list_open) set_bottom(bottom_not_computed);
    odswiez_studzienke(profile, node, sump, false);
    if (list_open) set_bottom(former_bottom);

    const std::size_t inlets = split_links(sumps[i].inlet_nodes).size();
    if (!force && inlets > 0) {
        const std::string text =
            format_language_text(msg("msg_SumpDeleteQuestion",
                                     "Na pewno usunąć studzienkę? %sLiczba profili, w których ona występuje: %d"_cp),
                                 {"\r\n", static_cast<int>(inlets)});
        if (MessageBox(text, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
    }
    project_edit edit;
    sumps.erase(edit, i);
    return true;
}

double wys_studz(uint16_t profile, int node) {
    const wezel& w = model().profiles.at(profile).nodes.at(static_cast<std::size_t>(node));
    const double w1 = wyc_kol(w.kom, w.obiekt, "s1");
    const double w2 = wyc_kol(w.kom, w.obiekt, "s2");
    const double low = lower(w.dno);
    const double base = w1 != w2 ? w2 : low;
    return std::max(higher(w.terp_used) - std::min(base, low), 0.0);
}

void przepad(uint16_t profile, int node, int32_t bottom, std::array<double, 3>& out) {
    out = {0, 0, 0};
    const model_state& m = model();
    const auto& nodes = m.profiles.at(profile).nodes;
    const wezel& w = nodes.at(static_cast<std::size_t>(node));
    if (w.obiekt != "sump") return;
    const double b = bottom / 1000.0;
    if (node > 0 && b < w.dno.s1 && m.slope_sign * nodes[static_cast<std::size_t>(node - 1)].spad > 0) {
        out[0] = fi(profile, node - 1, "s1");
        out[1] = w.dno.s1 - b;
    } else {
        out[0] = fi(profile, node, "s1");
        out[1] = w.dno.s2 - b;
    }
}

bool jest_kaskada(uint16_t profile, int node) {
    const wezel& w = model().profiles.at(profile).nodes.at(static_cast<std::size_t>(node));
    const double before = fi(profile, node - 1, "s1");
    const double after = fi(profile, node, "s1");
    // The same ordinates and the same finite diameter give the same values
    // at any reference (a whole number 0 to 2).
    if (w.dno.s1 == w.dno.s2 && before == after && std::isfinite(before)) return false;
    const double level = recalculation_modes(profile).reference;
    const double in = w.dno.s1 + before * level / 2000;
    const double out = w.dno.s2 + after * level / 2000;
    if (in == out) return false;  // equal values read alike: no need to write them
    return format_fixed(4, in) != format_fixed(4, out);
}

void czysc_Mat_adds(mat_adds& adds) {
    adds.description.clear();
    adds.producer.clear();
    adds.type.clear();
    adds.index.clear();
    adds.node_name.clear();
    adds.material.clear();
    adds.date.clear();
    adds.node_id = 0;
    adds.color = 0xFFFFFF;
    adds.cad_color = 1;
}

double wyc_kol(const std::string& text, const std::string& kind, const std::string& side) {
    double result = 0;
    const std::size_t at = text.find('@');
    if (at != std::string::npos && (side == "s1" || side == "s2")) {
        std::string size;
        for (std::size_t i = at + 1; i < text.size(); ++i) {
            const char c = text[i];
            if (c != ',' && c != '-' && c != '.' && c != '/' && !std::isdigit(static_cast<unsigned char>(c))) break;
            size += c;
        }
        const std::string number = fix_decimal_separator(size);
        if (size.find('/') == std::string::npos) {
            double v = 0;
            if (side == "s1" && !size.empty() && TryStrToFloat(number, v)) result = v;
        } else if (size.size() >= 2) {
            result = wyciag(number, side);
        }
    }
    if (side == "s1" && result == 0) {
        if (kind == "rewizyjna" || kind == "wodomierzowa") return 0.2;
        if (kind == "rów"_cp) return 0.5;
        if (kind == "hydrant nadz." || kind == "hydrant podz.") return 80.0;
        if (kind == "rynna") return 0.1;
        // A treatment plant's box typed by its code: the shipped
        // distribution chamber's size, DN 425.
        const std::string lowered = LowerCase(kind);
        for (const char* code : {"sl-rr", "sl-rbou", "sl-rcolv", "sl-rap"})
            if (lowered.find(code) != std::string::npos) return 0.425;
    }
    if (side == "s2" && result == 0 && (kind == "rewizyjna" || kind == "wodomierzowa")) return 2000.0;
    return result;
}

uint8_t count_fittings(const std::string& text) {
    int n = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) ++n;
        start = end + 1;
    }
    return static_cast<uint8_t>(std::min(n, 255));
}

bool pump_station(const odcinek& profile, const wezel& w, char kind) {
    if (kind == 'p') return true;
    if (kind == 'w' || SameText(w.obiekt, "wodomierzowa")) return false;
    // Side s1 is where the table's previous segment reaches the node, s2
    // where its next one leaves; a profile drawn against its flow enters
    // the node on s2 and leaves it on s1.
    const double in = profile.pl2r_wart ? w.dno.s1 : w.dno.s2;
    const double out = profile.pl2r_wart ? w.dno.s2 : w.dno.s1;
    return out > in;
}
