// Expansion of the annotation editors' description codes.
#include "model/annotations.h"

#include <string_view>

#include <algorithm>

#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/crossings.h"
#include "model/pairs.h"
#include "model/state.h"
#include "model/terrain.h"
#include "platform/sysutils.h"

namespace {

// The stretch a casing pipe covers; false for one bound to no node.
bool casing_stretch(const oslonowa& c, double& from, double& to) {
    // A casing bound to no node (id 0) has no stretch. The length may be negative, so min and max
    // order the ends. For example, chainage 10, distance 2 and length -5 give 7 to 12.
    if (c.node_id == 0) return false;
    const double start = c.chainage + c.distance;
    from = std::min(start, start + c.length);
    to = std::max(start, start + c.length);
    return true;
}

void replace_first(std::string& text, std::string_view code, const std::string& value) {
    const std::size_t at = text.find(code);
    if (at != std::string::npos) text.replace(at, code.size(), value);
}

}  // namespace

// Returns the widest diameter among the casings whose stretch holds the chainage, ends included,
// or 0 when none does.
double casing_diameter_at(const odcinek& p, double chainage) {
    double widest = 0;
    for (const oslonowa& c : p.casings) {
        double from = 0, to = 0;
        if (casing_stretch(c, from, to) && chainage >= from && chainage <= to) widest = std::max(widest, c.diameter);
    }
    return widest;
}

// Looks at the stretch between nodes k and k+1 in either chainage order, and returns 0 when k is
// the last node or beyond. The overlap test is strict, so a casing that only touches a node's
// chainage does not count for the segment.
double casing_diameter_in_segment(const odcinek& p, std::size_t k) {
    if (k + 1 >= p.nodes.size()) return 0;
    const double start = std::min(p.nodes[k].odl, p.nodes[k + 1].odl);
    const double end = std::max(p.nodes[k].odl, p.nodes[k + 1].odl);
    double widest = 0;
    for (const oslonowa& c : p.casings) {
        double from = 0, to = 0;
        if (casing_stretch(c, from, to) && from < end && to > start) widest = std::max(widest, c.diameter);
    }
    return widest;
}

// Side 1 counts a casing whose stretch ends at or runs past the chainage from before it; any other
// side counts one that starts at or runs on after it. So a casing spanning 7 to 12 is seen at 12
// only from side 1, and at 7 only from the other side.
double casing_diameter_beside(const odcinek& p, double chainage, int side) {
    double widest = 0;
    for (const oslonowa& c : p.casings) {
        double from = 0, to = 0;
        if (!casing_stretch(c, from, to)) continue;
        const bool covers = side == 1 ? from < chainage && chainage <= to : from <= chainage && chainage < to;
        if (covers) widest = std::max(widest, c.diameter);
    }
    return widest;
}

// Takes half the difference between the widest of the two diameters and the casing and the
// narrower pipe, divided by 1000. For example, s1 200, s2 300 and casing 400 give (400 - 200) /
// 2000 = 0.1.
double outside_below_invert(const value_pair& diameters, double casing) {
    const double carrier = std::min(diameters.s1, diameters.s2);
    const double outside = std::max({diameters.s1, diameters.s2, casing});
    return (outside - carrier) / 2000;
}

// Gathers the casing ends lying strictly between the bounds. Sorting first lets unique drop the
// ends that two casings share.
std::vector<double> casing_ends_within(const odcinek& p, double from, double to) {
    std::vector<double> ends;
    for (const oslonowa& c : p.casings) {
        double a = 0, b = 0;
        if (!casing_stretch(c, a, b)) continue;
        for (const double x : {a, b})
            if (x > from && x < to) ends.push_back(x);
    }
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    return ends;
}

namespace {

// The entry of a profile's annotation list; nullptr when either is missing.
template <class T>
const T* entry_of(std::vector<T> odcinek::*list, uint16_t entry, uint16_t profile) {
    const auto& profiles = model().profiles;
    if (profile >= profiles.size()) return nullptr;
    const auto& entries = profiles[profile].*list;
    return entry < entries.size() ? &entries[entry] : nullptr;
}

std::string two_decimals(double x) { return Format("%f", {x}); }

// One family of codes sharing a prefix ("@p", "@r", "@z"): while the prefix
// is left in the text, the first occurrence followed by one of the two
// letters has the first occurrence of each two-letter code replaced (in
// this order), any other the prefix itself.
void replace_family(std::string& text, std::string_view prefix, char first, const std::string& first_value, char second,
                    const std::string& second_value, const std::string& plain_value) {
    const std::string first_code = std::string(prefix) + first;
    const std::string second_code = std::string(prefix) + second;
    // The search restarts from the text's start on each pass. Each pass removes the prefix at
    // `at`, because no earlier prefix is left, so the first occurrence of the code found there is
    // that one. For example, "@p @po" first turns its lone "@p" into the plain value, then
    // replaces "@po".
    for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix)) {
        const std::size_t next = at + prefix.size();
        if (next < text.size() && (text[next] == first || text[next] == second)) {
            replace_first(text, first_code, first_value);
            replace_first(text, second_code, second_value);
        } else {
            text.replace(at, prefix.size(), plain_value);
        }
    }
}

// The empty entries of a list go, from the last to the first.
template <class T>
void purge(std::vector<T>& list) {
    std::erase_if(list, [](const T& e) { return pusty_wpis(e); });
}

// Every entry anchored to a node takes the node's chainage; `detach`: an
// entry whose node is gone loses its id.
template <class T, class F>
void anchor(std::vector<T>& list, const odcinek& p, bool detach, F&& found) {
    if (list.empty()) return;
    // The id table is built once per list, and find gives a negative index for an id the profile
    // lacks.
    const node_ids ids(p);
    for (T& e : list) {
        if (e.node_id == 0) continue;
        const int node = ids.find(e.node_id);
        if (node < 0) {
            if (detach) e.node_id = 0;
            continue;
        }
        e.chainage = p.nodes[static_cast<std::size_t>(node)].odl;
        found(e, node);
    }
}

template <class T>
void refresh_list(std::vector<T>& list, const odcinek& p, bool purge_empty, bool detach) {
    // Empty entries are removed before anchoring, so none of them is matched to a node.
    if (purge_empty) purge(list);
    anchor(list, p, detach, [](T&, int) {});
}

}  // namespace

// Builds a table indexed by id, sized to the highest id plus one and filled with -1. Filling it
// from the last node to the first means that where two nodes share an id, the earlier node's index
// wins.
node_ids::node_ids(const odcinek& p) {
    uint16_t highest = 0;
    for (const wezel& w : p.nodes) highest = std::max(highest, w.id);
    index_.assign(static_cast<std::size_t>(highest) + 1, -1);
    for (std::size_t i = p.nodes.size(); i-- > 0;) index_[p.nodes[i].id] = static_cast<int32_t>(i);
}

// An index out of range gives an empty label. A name that is empty or just "*" gives "nr" and the
// 1-based index. Otherwise only the first '*' is dropped, so "S*12" becomes "S12".
std::string node_label(const odcinek& p, int node) {
    if (node < 0 || static_cast<std::size_t>(node) >= p.nodes.size()) return {};
    std::string name = p.nodes[static_cast<std::size_t>(node)].wez;
    if (name.empty() || name == "*") return "nr " + IntToStr(node + 1);
    if (const std::size_t star = name.find('*'); star != std::string::npos) name.erase(star, 1);
    return name;
}

std::string node_label_of_id(const odcinek& p, uint16_t id) {
    return id == 0 ? std::string() : node_label(p, node_ids(p).find(id));
}

// Each overload resets the entry to its default-constructed value. The ones that follow then set
// one field to a value its type's defaults do not give.
void czysty_wpis(oslonowa& e) { e = oslonowa{}; }
void czysty_wpis(teren_opis& e) { e = teren_opis{}; }
void czysty_wpis(przekroj& e) {
    e = przekroj{};
    e.ground_water = -111.0;
}
void czysty_wpis(granica_opis& e) {
    e = granica_opis{};
    e.angle = 90.0;
}
void czysty_wpis(rzedne_npm& e) {
    e = rzedne_npm{};
    e.line_code = 111;
}
void czysty_wpis(kolizja& e) {
    e = kolizja{};
    e.angle = 90.0;
}

// Emptiness here ignores the node id and the chainage, so an entry that is only anchored still
// counts as empty.
bool pusty_wpis(const oslonowa& e) {
    return e.diameter == 0 && e.length == 0 && e.distance == 0 && e.material.empty() && e.description.empty() &&
           e.kind.empty();
}
bool pusty_wpis(const teren_opis& e) {
    return e.length == 0 && e.distance == 0 && e.description.empty() && e.abbreviation.empty() && e.hatching.empty();
}
bool pusty_wpis(const przekroj& e) { return e.name.empty() && e.distance == 0; }
bool pusty_wpis(const granica_opis& e) { return e.left_text.empty() && e.right_text.empty() && e.distance == 0; }
// An ordinate value equal to the model's empty marker counts as no value, so both sides must hold
// that marker.
bool pusty_wpis(const rzedne_npm& e) {
    const double empty = model().empty_value;
    return e.ordinate.s1 == empty && e.ordinate.s2 == empty && e.description.empty() && e.distance == 0;
}
namespace {

// A crossing that holds no value of its own (its place and link aside).
bool without_values(const kolizja& e) {
    return e.medium.empty() && e.description.empty() && e.diameter == 0 && e.diameter2 == 0 && e.height == 0 &&
           e.ordinate == 0 && e.distance == 0 && !e.awaiting_terrain;
}

}  // namespace

// A crossing counts as empty only when it holds no values, no node and no twin link.
bool pusty_wpis(const kolizja& e) { return without_values(e) && e.node_id == 0 && e.twin_profile_id == 0; }

// A profile index out of range does nothing. Casings, terrain descriptions, boundaries and
// ordinates lose a vanished node's id, while sections and crossings keep it.
void odswiez_adnotacje(annotation_kind kind, uint16_t profile, bool purge_empty) {
    auto& profiles = model().profiles;
    if (profile >= profiles.size()) return;
    odcinek& p = profiles[profile];
    switch (kind) {
        case annotation_kind::casing: refresh_list(p.casings, p, purge_empty, true); break;
        case annotation_kind::terrain_description: refresh_list(p.terrain_descriptions, p, purge_empty, true); break;
        case annotation_kind::section: refresh_list(p.sections, p, purge_empty, false); break;
        case annotation_kind::boundary: refresh_list(p.boundaries, p, purge_empty, true); break;
        case annotation_kind::crossing:
            // A crossing given only its node stays while the node does (the
            // link the node chooser makes gives it its values); a linked one
            // takes its values from its twin.
            if (purge_empty) {
                // Only unlinked crossings without values whose node is 0 or gone are removed. The
                // general purge would also drop a valueless crossing that still has a live node.
                const node_ids ids(p);
                std::erase_if(p.crossings, [&ids](const kolizja& e) {
                    return without_values(e) && e.twin_profile_id == 0 && (e.node_id == 0 || ids.find(e.node_id) < 0);
                });
            }
            // Passing false, false means no second purge and no detaching, so a crossing keeps its
            // node id even after the node is gone.
            refresh_list(p.crossings, p, false, false);
            break;
        case annotation_kind::ordinate:
            if (purge_empty) purge(p.ordinates);
            // Ordinate entries also record the node's index in the profile, besides its chainage.
            anchor(p.ordinates, p, true, [](rzedne_npm& e, int node) { e.node_index = static_cast<uint16_t>(node); });
            break;
    }
}

// Each code is replaced only at its first occurrence. A missing profile or entry leaves the
// pattern unchanged, and "@l" writes the length without its sign.
void oslonowe_uzupelnij_opis(const std::string& pattern, uint16_t entry, uint16_t profile, std::string& out) {
    std::string text = pattern;
    if (const oslonowa* o = entry_of(&odcinek::casings, entry, profile)) {
        replace_first(text, "@d", FloatToStr(o->diameter));
        replace_first(text, "@l", FloatToStr(o->length < 0 ? -o->length : o->length));
        replace_first(text, "@m", o->material);
        replace_first(text, "@t", o->kind);
    }
    out = std::move(text);
}

void teren_uzupelnij_opis(const std::string& pattern, uint16_t entry, uint16_t profile, std::string& out) {
    std::string text = pattern;
    if (const teren_opis* t = entry_of(&odcinek::terrain_descriptions, entry, profile)) {
        replace_first(text, "@l", FloatToStr(t->length));
        replace_first(text, "@s", t->abbreviation);
    }
    out = std::move(text);
}

void rzedne_uzupelnij_opis(const std::string& pattern, uint16_t entry, uint16_t profile, std::string& out) {
    std::string text = pattern;
    if (const rzedne_npm* r = entry_of(&odcinek::ordinates, entry, profile))
        replace_first(text, "@r", zlacz(2, r->ordinate.s1, r->ordinate.s1));
    out = std::move(text);
}

void kolizje_uzupelnij_opis(const std::string& pattern, uint16_t entry, uint16_t profile, int ordinate_mode,
                            std::string& out) {
    std::string text = pattern;
    const kolizja* k = entry_of(&odcinek::crossings, entry, profile);
    if (!k) {
        out = std::move(text);
        return;
    }
    // The crossing lies at its anchor chainage plus its own distance, and this place is used both
    // for the pipe lookup and for "@l".
    const double chainage = k->chainage + k->distance;
    replace_first(text, "@m", k->medium);

    // The profile's pipe at the crossing: its bottom, axis and the level of
    // the main window's mode.
    bottom_ordinate pipe;
    // The pipe bottom is looked up only when the text holds "@p", and the family is expanded only
    // when a bottom was found.
    if (text.find("@p") != std::string::npos) rzedna_dna(profile, pipe, chainage);
    if (pipe.ordinate != no_ordinate) {
        const double d = fi(profile, static_cast<int>(pipe.segment), "s1");
        // The level comes from the main window's mode, and is 0 when that window is absent, when
        // nothing is selected, or when the option to always show the pipe bottom is ticked. For
        // example, with diameter 300, level 2 and bottom 100, a plain "@p" gives 100 + 300·2/2000
        // = 100.3.
        int level = Form1 ? Form1->rg_PipeOrdinateMode->ItemIndex() : 0;
        if (level < 0 || (topcje && topcje->cb_AlwaysShowBottomPipe->Checked())) level = 0;
        replace_family(text, "@p", 'd', two_decimals(pipe.ordinate), 'o', two_decimals(pipe.ordinate + d / 2000),
                       two_decimals(pipe.ordinate + d * level / 2000));
    }

    replace_first(text, "@l", two_decimals(chainage));
    replace_first(text, "@k", FloatToStr(k->angle));
    replace_first(text, "@d", FloatToStr(k->diameter));
    replace_first(text, "@o", FloatToStr(k->diameter2));
    replace_first(text, "@w", FloatToStr(k->height));
    // The crossing's own family: "@rd" is its ordinate, "@ro" adds half its diameter over 1000,
    // and a plain "@r" follows `ordinate_mode`.
    if (text.find("@r") != std::string::npos)
        replace_family(text, "@r", 'd', two_decimals(k->ordinate), 'o', two_decimals(k->ordinate + k->diameter / 2000),
                       two_decimals(k->ordinate + ordinate_mode * k->diameter / 2000));

    // Terrain is computed only when "@t" or "@z" appears. Without a terrain value, "@t" and the
    // "@z" family stay in the text, while "@h" is always replaced.
    const bool needs_terrain = text.find("@t") != std::string::npos || text.find("@z") != std::string::npos;
    const double terrain = needs_terrain ? crossing_terrain(*k, profile) : no_ordinate;
    if (terrain != no_ordinate) replace_first(text, "@t", two_decimals(terrain));
    replace_first(text, "@h", two_decimals(k->clearance));
    if (terrain != no_ordinate) {
        // Depth is measured from the terrain down to the crossing's ordinate. For example, terrain
        // 105, ordinate 103, diameter 400 and mode 1 give "@zd" 2.00 and both "@zo" and a plain
        // "@z" 1.80.
        const double depth = terrain - k->ordinate;
        replace_family(text, "@z", 'd', two_decimals(depth), 'o', two_decimals(depth - k->diameter / 2000),
                       two_decimals(depth - ordinate_mode * k->diameter / 2000));
    }
    out = std::move(text);
}
