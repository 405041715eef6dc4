// Crossings: the row of one crossing and what it stores, the check of a
// profile's crossings and the clearances the drawing reads.
#include "model/crossings.h"

#include <algorithm>
#include <cmath>

#include "forms/kolizje.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/annotations.h"
#include "model/flows.h"
#include "model/messages.h"
#include "model/pairs.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/terrain.h"
#include "model/utils.h"
#include "model/warnings.h"
#include "platform/named_bytes.h"
#include "platform/sysutils.h"

namespace {

// The data list of crossing descriptions.
constexpr int crossing_descriptions = 3;

std::string shown(double x) { return fixed_text(model().display_decimals, x); }

// The number a cell's text holds (0 for none): what a value read back from
// the row carries.
double read_back(const std::string& text) {
    double v = 0;
    TryStrToFloat(fix_decimal_separator(text), v);
    return v;
}

std::string glyph(bool on) { return std::string(1, on ? check_on : check_off); }

// The profile of an id; -1 when none has it.
int profile_of_id(uint16_t id) {
    const auto& profiles = model().profiles;
    for (std::size_t i = 0; i < profiles.size(); ++i)
        if (profiles[i].idp == id) return static_cast<int>(i);
    return -1;
}

// The main window's name of a network type; an unknown letter gives the
// list's last entry ("inny").
std::string network_name(char letter) {
    if (!Form1) return {};
    const TStringList& items = Form1->cb_NetworkType->Items();
    if (items.Count() == 0) return {};
    const int index = std::min<int>(getflowindex(letter), items.Count() - 1);
    return items[index];
}

bool option(const TCheckBox* box, bool def) { return box ? box->Checked() : def; }

// The twin's pipe at the link point: medium, ordinate and diameters of a
// linked crossing. Nothing changes when the twin's node is gone, nor where
// the twin has no pipe at the link point (a twin of one node, a link point
// beyond its ends): the crossing keeps the pipe it last took until the
// twin has one there again.
void take_twin(kolizja& k, const odcinek& twin, uint16_t twin_index) {
    const int node = node_ids(twin).find(k.twin_node_id);
    if (node < 0) return;
    bottom_ordinate b;
    rzedna_dna(twin_index, b, twin.nodes[static_cast<std::size_t>(node)].odl + k.twin_distance);
    if (b.ordinate == no_ordinate) return;
    k.medium = network_name(twin.networktype);
    k.ordinate = b.ordinate;
    const int segment = static_cast<int>(b.segment);
    k.diameter = fi(twin_index, segment, "s1");
    const double second = fi(twin_index, segment, "s2");
    k.diameter2 = second != k.diameter ? second : 0;
}

// The clearance cell, its check and the clearance it stores: the signed gap
// between the outsides (past the casings) as the row shows it (with the
// display rounding), the crossing flagged when that gap is under the
// clearance it must keep or none is left at all; the hint says whether it
// meets the pipe itself or only a casing.
void clearance_of(uint16_t profile, crossing_view& v) {
    kolizja& k = v.stored;
    const crossing_gap g = gap_of(profile, k);
    k.pipe_ordinate = g.pipe_ordinate;
    if (!g.known) {
        v.cells[kc_clearance] = msg("msg_Error", "błąd"_cp);
        return;
    }
    const double required = required_clearance(k);
    // As shown; a gap that rounds to none is 0, never "-0".
    const double gap = read_back(shown(g.gap)) + 0.0;
    k.clearance = gap;
    k.below = g.below;
    v.required = required;
    v.deciding_gap = gap;
    v.cells[kc_clearance] = signed_gap_text(gap);
    v.cells[kc_pipe_ordinate] = shown(g.pipe_ordinate);
    if (gap <= 0) {
        v.conflict = true;
        const bool casing_only = g.cased && read_back(shown(g.core_gap)) > 0;
        v.clearance_hint =
            casing_only
                ? format_language_text(msg("msg_CrossingWithProtectingTube", "Kolizja z rurą osłonową: %.3f m"_cp),
                                       {std::fabs(g.gap)})
                : format_language_text(msg("msg_CrossingWithPipe", "Kolizja z rurą: %.3f m"_cp),
                                       {std::fabs(g.cased ? g.core_gap : g.gap)});
    } else if (gap < required) {
        v.conflict = true;
        v.clearance_hint =
            format_language_text(msg("msg_CrossingUnderClearance", "Odstęp %s m mniejszy niż wymagany %s m"_cp),
                                 {shown(gap), shown(required)});
    }
}

error_spec conflict_warning(uint16_t profile, const crossing_view& v) {
    const model_state& m = model();
    const kolizja& k = v.stored;
    error_spec e;
    e.kind = 'l';
    e.title = msg("msg_PipesJamError", "kolizja");
    // Where it lies, as the editor gives it (its node and the distance
    // from it) and as the profile does (the chainage).
    const odcinek& p = m.profiles[profile];
    const std::string from_node = (k.distance < 0 ? "- " : "+ ") + shown(std::fabs(k.distance));
    e.message = format_language_text(
        msg("msg_CrossingGapWarning", "[%s] %s %s m (kilometraż %s m), (%s): odstęp %s m, wymagany %s m"_cp),
        {p.nazwa, node_label_of_id(p, k.node_id), from_node, shown(k.chainage + k.distance), k.medium,
         shown(v.deciding_gap), shown(v.required)});
    // A crossing of no medium leaves out its parentheses and the comma
    // before them: nothing empty is printed.
    if (k.medium.empty()) {
        const std::size_t at = e.message.find("()");
        if (at != std::string::npos) {
            std::size_t from = at;
            while (from > 0 && e.message[from - 1] == ' ') --from;
            if (from > 0 && e.message[from - 1] == ',') --from;
            e.message.erase(from, at + 2 - from);
        }
    }
    e.first = profile;
    e.second = static_cast<uint16_t>(std::max(v.node, 0));
    e.color = clYellow;
    return e;
}

}  // namespace

std::string signed_gap_text(double gap) { return gap > 0 ? "+" + shown(gap) : shown(gap); }

int crossing_ordinate_mode() { return tkolizje ? std::max(0, tkolizje->rg_PipeOrdinateMode->ItemIndex()) : 0; }

double crossing_terrain(const kolizja& k, uint16_t profile) {
    const int refer = topcje ? topcje->rg_CrossingEditorCalculateDepthToProjGroundLevel->ItemIndex() : 2;
    return known_terrain(profile, k.chainage + k.distance, refer == 0 || (refer == 1 && k.projected));
}

bool awaits_terrain(const kolizja& k) { return k.awaiting_terrain; }

void prepare_crossing_terrain(uint16_t profile) {
    przygotuj_linie_terenu(profile, line_terrain);
    przygotuj_linie_terenu(profile, line_design_terrain);
}

double default_crossing_clearance() { return settings().crossing_clearance; }

double required_clearance(const kolizja& k) {
    return k.own_clearance >= 0 ? k.own_clearance : default_crossing_clearance();
}

double crossing_casing_wall(const kolizja& k) {
    return k.diameter2 > k.diameter ? (k.diameter2 - k.diameter) / 2000 : 0;
}

crossing_gap gap_of(uint16_t profile, const kolizja& k) {
    crossing_gap g;
    bottom_ordinate b;
    const double at = k.chainage + k.distance;
    rzedna_dna(profile, b, at);
    g.pipe_ordinate = b.ordinate;
    if (b.ordinate == no_ordinate || awaits_terrain(k)) return g;
    g.known = true;
    const int segment = static_cast<int>(b.segment);
    // The pipe the level refers to, and its outside there: the widest of a
    // casing pipe about it and the outer pipe of a pipe in a pipe.
    const double d = fi(profile, segment, "s1");
    const double outside =
        std::max({d, fi(profile, segment, "s2"), casing_diameter_at(model().profiles.at(profile), at)});
    const double pipe_casing = (outside - d) / 2000;
    const double casing = crossing_casing_wall(k);
    // The crossing's bottom is its ordinate; a duct's level is taken where
    // the pipe's slope brings it nearest across half the duct's width. Its
    // top stands its height over the bottom (a round pipe's: its diameter).
    double bottom = k.ordinate;
    if (k.height > 0) bottom += (k.diameter / 2000 + casing) * b.slope / 100;
    const double top = bottom + (k.height > 0 ? k.height : k.diameter) / 1000;
    g.below = bottom < b.ordinate;
    g.core_gap = g.below ? b.ordinate - top : bottom - (b.ordinate + d / 1000);
    g.cased = pipe_casing > 0 || casing > 0;
    g.gap = g.core_gap - pipe_casing - casing;
    return g;
}

namespace {

crossing_view derive(uint16_t profile, const kolizja& crossing, int mode, const node_ids& ids) {
    crossing_view v;
    v.stored = crossing;
    kolizja& k = v.stored;
    const odcinek& p = model().profiles.at(profile);
    v.italic = k.automatic;
    if (k.description.empty() && option(topcje ? topcje->cb_CrossingEditorAutoDescription : nullptr, true))
        k.description = first_item(settings().data_lists[crossing_descriptions]);
    v.cells[kc_description] = k.description;
    if (k.node_id == 0) {
        v.cells[kc_node] = std::string();
        // What it holds shows again after the project is opened.
        if (!k.medium.empty()) v.cells[kc_medium] = k.medium;
        return v;
    }
    const int node = ids.find(k.node_id);
    if (node < 0) return v;
    v.node = node;
    k.node_label = node_label(p, node);
    v.cells[kc_node] = k.node_label;

    if (k.twin_profile_id != 0 && k.twin_profile_id != p.idp) {
        v.linked = true;
        const int twin = profile_of_id(k.twin_profile_id);
        if (twin < 0) v.twin_missing = true;
        else take_twin(k, model().profiles[static_cast<std::size_t>(twin)], static_cast<uint16_t>(twin));
    }
    // The chainage first: the terrain below is read where the node now is.
    k.chainage = p.nodes[static_cast<std::size_t>(node)].odl;

    const double axis = mode * k.diameter / 2000;
    // Looked up only when a cell needs it: a look-up reads the language file.
    auto error = [] { return msg("msg_Error", "błąd"_cp); };
    if (k.constant_depth) {
        const double t = crossing_terrain(k, profile);
        if (t != no_ordinate) {
            const std::string text = shown(t - k.depth + axis);
            v.cells[kc_ordinate] = text;
            k.ordinate = read_back(text) - axis;
            k.awaiting_terrain = false;
        } else {
            v.cells[kc_ordinate] = error();
        }
    } else {
        v.cells[kc_ordinate] = shown(k.ordinate + axis);
    }
    v.cells[kc_medium] = k.medium;
    v.cells[kc_height] = shown(k.height);
    v.cells[kc_angle] = shown(k.angle);
    v.cells[kc_own_clearance] = k.own_clearance >= 0 ? shown(k.own_clearance) : std::string();
    v.cells[kc_diameter] = k.diameter2 != 0 ? shown(k.diameter) + "/" + shown(k.diameter2) : shown(k.diameter);
    v.cells[kc_distance] = shown(k.distance);
    v.cells[kc_projected] = glyph(k.projected);
    v.cells[kc_to_remove] = glyph(k.to_remove);

    clearance_of(profile, v);

    if (k.constant_depth) {
        v.cells[kc_depth] = shown(k.depth - axis);
    } else {
        const double t = crossing_terrain(k, profile);
        if (t != no_ordinate) {
            const std::string text = shown(t - k.ordinate - axis);
            v.cells[kc_depth] = text;
            k.depth = read_back(text) + axis;
        } else {
            v.cells[kc_depth] = error();
        }
    }
    return v;
}

}  // namespace

crossing_view derive_crossing(uint16_t profile, const kolizja& k, int mode) {
    return derive(profile, k, mode, node_ids(model().profiles.at(profile)));
}

void derive_crossings(uint16_t profile, int mode, std::vector<crossing_view>* views) {
    model_state& m = model();
    if (profile >= m.profiles.size()) return;
    auto& crossings = m.profiles[profile].crossings;
    if (views) views->assign(crossings.size(), crossing_view{});
    std::vector<error_spec> conflicts;
    const node_ids ids(m.profiles[profile]);
    for (std::size_t i = 0; i < crossings.size(); ++i) {
        if (crossings[i].node_id == 0) continue;
        crossing_view v = derive(profile, crossings[i], mode, ids);
        const uint16_t row_map = crossings[i].row_map;
        crossings[i] = v.stored;
        crossings[i].row_map = row_map;
        if (v.conflict && !v.stored.to_remove) conflicts.push_back(conflict_warning(profile, v));
        if (views) (*views)[i] = std::move(v);
    }
    error_del('l', profile);
    for (const error_spec& e : conflicts) error_add(e);
}

void refresh_crossings(uint16_t profile, int mode, std::vector<crossing_view>* views) {
    model_state& m = model();
    if (profile >= m.profiles.size()) return;
    odswiez_adnotacje(annotation_kind::crossing, profile, true);
    if (!m.profiles[profile].crossings.empty()) prepare_crossing_terrain(profile);
    const bool keep_depth = option(topcje ? topcje->cb_CrossingDepthLikeConst : nullptr, true);
    for (kolizja& k : m.profiles[profile].crossings)
        k.constant_depth = ((k.ordinate == 0 || k.depth != 0) && keep_depth) || awaits_terrain(k);
    derive_crossings(profile, mode, views);
}

void przelicz_kolizje(uint16_t profile) {
    model_state& m = model();
    if (profile >= m.profiles.size()) return;
    odcinek& p = m.profiles[profile];
    const node_ids ids(p);
    for (kolizja& k : p.crossings) {
        if (k.node_id == 0 || ids.find(k.node_id) < 0) continue;
        if (awaits_terrain(k)) {
            k.pipe_ordinate = k.clearance = no_ordinate;
            continue;
        }
        const crossing_gap g = gap_of(profile, k);
        k.pipe_ordinate = g.pipe_ordinate;
        k.clearance = g.known ? g.gap : no_ordinate;
        k.below = g.known && g.below;
    }
}

void usun_polaczenie_kolizji(uint16_t profile, int index) {
    auto& profiles = model().profiles;
    if (profile >= profiles.size()) return;
    auto& crossings = profiles[profile].crossings;
    if (index < 0 || static_cast<std::size_t>(index) >= crossings.size()) return;
    kolizja& k = crossings[static_cast<std::size_t>(index)];
    k.twin_profile_id = 0;
    k.twin_node_id = 0;
    k.twin_distance = 0;
}

void crossing_warnings(uint16_t profile, int mode) {
    model_state& m = model();
    if (profile >= m.profiles.size()) return;
    const auto& crossings = m.profiles[profile].crossings;
    std::vector<error_spec> conflicts;
    const node_ids ids(m.profiles[profile]);
    for (const kolizja& k : crossings) {
        if (k.node_id == 0) continue;
        const crossing_view v = derive(profile, k, mode, ids);
        if (v.conflict && !v.stored.to_remove) conflicts.push_back(conflict_warning(profile, v));
    }
    error_del('l', profile);
    for (const error_spec& e : conflicts) error_add(e);
}

void anchor_annotations(uint16_t profile) {
    if (profile >= model().profiles.size()) return;
    for (annotation_kind kind : {annotation_kind::casing, annotation_kind::terrain_description,
                                 annotation_kind::section, annotation_kind::boundary, annotation_kind::ordinate})
        odswiez_adnotacje(kind, profile, true);
    refresh_crossings(profile, crossing_ordinate_mode());
}
