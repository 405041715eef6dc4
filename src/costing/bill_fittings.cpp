// The fittings lines of a profile's bill: gas boxes, gutters, water-meter
// sets, tapping saddles, elbows, tees (one line for a tee that two profiles
// share), transitions and reducers, valves, hydrants, the codes of a
// fittings group and the parts of a riser.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "costing/bill.h"
#include "model/messages.h"
#include "model/objects.h"
#include "model/pairs.h"
#include "model/state.h"
#include "model/terrain.h"
#include "platform/cp1250.h"
#include "platform/sysutils.h"

namespace {

// wyciag2(w.fi, "min"), without the side's text.
double min_diameter(const wezel& w) { return std::min(w.fi.s1, w.fi.s2); }

}  // namespace

fittings_texts::fittings_texts()
    : gas_box(msg("msg_MatGasBox", "Szafka gazowa")),
      gutter(msg("msg_MatGutter", "Rynna dn %s mm")),
      water_meter(msg("msg_MatWaterMeter", "Wodomierz %g mm")),
      damper(msg("msg_MatDamper", "Zasuwa %g mm")),
      valve(msg("msg_MatValve", "Zawór %g mm"_cp)),
      non_return_valve(msg("msg_MatNonReturnValve", "Zawór zwrotny %g mm"_cp)),
      meter_set(msg("msg_MatWaterMeterSet", "Zestaw wodomierzowy %g mm")),
      branch(msg("msg_MatBranch", "Nawiertka %g mm / %g mm")),
      clamp_saddle(msg("msg_MatClampSaddle", "Nawiertka z zasuwą %g mm / %g mm"_cp)),
      elbow(msg("msg_MatElbow", "Kolano %g mm, %g°"_cp)),
      elbow_plain(msg("msg_MatElbowWithoutAngle", "Kolano %g mm")),
      vent_cowl(msg("msg_VentCowl", "Wywiewka %g mm")),
      roof(msg("msg_Roof", "Przejście dachowe dla pionu %g mm"_cp)),
      tee(msg("msg_MatPipeTee", "Trójnik"_cp)),
      stack(msg("msg_Stack", "Pion %g mm")),
      transition(msg("msg_Transition", "Przejście %s %g mm"_cp)),
      reducer(msg("msg_Reducer", "Redukcja %s %g/%g mm")),
      transition_diameters(msg("msg_TransitionVariousDiameters", "Przejście %s %g/%g mm"_cp)),
      street_pump(msg("msg_MatStreetWaterPump", "Zdrój uliczny"_cp)),
      deaerator(msg("msg_MatDeaerator", "Odpowietrznik dn %g mm")),
      drain_valve(msg("msg_MatDrainValve", "Zawór spustowy dn %g mm"_cp)),
      branch_hydrant(msg("msg_MatBranchHydrant", "na odgałęzieniu"_cp)),
      ground_hydrant(msg("msg_MatGroundHydrant", "Hydrant nadziemny %s mm %s")),
      underground_hydrant(msg("msg_MatUndergroundHydrant", "Hydrant podziemny %s mm %s")) {}

const std::vector<tee_ends::end>& tee_ends::named(const std::string& name, lowered_memo& lowered) {
    if (!gathered_) {
        gathered_ = true;
        const model_state& m = model();
        for (std::size_t q = 0; q < m.profiles.size(); ++q) {
            const auto& nodes = m.profiles[q].nodes;
            if (nodes.empty()) continue;
            for (const std::size_t n : {std::size_t{0}, nodes.size() - 1}) {
                const wezel& o = nodes[n];
                if (!o.wez.empty() && lowered.of(o.obiekt) == "trójnik"_cp)
                    by_name_[o.wez].push_back(end{static_cast<uint16_t>(q), n});
            }
        }
    }
    static const std::vector<end> none;
    const auto found = by_name_.find(name);
    return found == by_name_.end() ? none : found->second;
}

namespace {

// The objects whose node's line is one piece of one fitting. A transition
// is one too: at a node that ends one profile and begins another (a
// profile split at it) each sees it from its own side, the first as the
// change from its pipe before, the second with no pipe before it.
bool one_piece(const std::string& object) {
    static const std::string_view kinds[] = {"zasuwa",
                                             "przejscie",
                                             "hydrant nadz.",
                                             "hydrant podz.",
                                             "odpowietrznik",
                                             "spust",
                                             "zawor",
                                             "zdroj",
                                             "szafka",
                                             "szafkb",
                                             "rynna",
                                             "zestaw wodomierzowy",
                                             "wejscie do budynku",
                                             "kolano",
                                             "nawiertka",
                                             "rurociąg"_cp};
    return std::find(std::begin(kinds), std::end(kinds), object) != std::end(kinds);
}

// The angle an elbow turns by. A node that ends or begins its profile
// has no turn of its own there; where another profile of the same network
// type goes on from a node of that name with the elbow (a main split at
// the elbow), the turn is that one's, so the one piece bills with its angle
// whichever part it is counted in.
double elbow_angle(uint16_t profile, std::size_t j, lowered_memo& lowered) {
    const model_state& m = model();
    const odcinek& p = m.profiles[profile];
    const wezel& w = p.nodes[j];
    if (w.kat != 0 || w.wez.empty() || (j != 0 && j + 1 != p.nodes.size())) return w.kat;
    for (std::size_t q = 0; q < m.profiles.size(); ++q) {
        const odcinek& o = m.profiles[q];
        if (q == profile || o.networktype != p.networktype) continue;
        for (const wezel& other : o.nodes)
            if (other.kat != 0 && other.wez == w.wez && lowered.of(other.obiekt) == "kolano") return other.kat;
    }
    return 0;
}

}  // namespace

void fittings_lines(uint16_t profile, const fittings_texts& t, lowered_memo& lowered, tee_ends& tees,
                    std::vector<fitting_piece>& pieces) {
    model_state& m = model();
    odcinek& p = m.profiles.at(profile);
    const std::size_t count = p.nodes.size();
    std::string node_names;
    for (std::size_t j = 0; j < count; ++j) {
        wezel& w = p.nodes[j];
        const int node = static_cast<int>(j);
        const lowered_memo::facts& about = lowered.at(j);
        const std::string& object = about.lower;
        if (!object.empty() && !about.fitting_or_other) continue;
        const auto add = [&](const std::string& text, int unit, double quantity) {
            node_names = ' ';
            node_names += w.wez;
            return czy_juz_jest_w_zestawieniu_materialow(profile, text, unit, "a", quantity, 0, node_names, 0);
        };
        const auto var = [&](int8_t n, bool no_default = false, int side = 1) {
            return wyciag_var(n, profile, node, no_default, side);
        };
        const double dmin = min_diameter(w);
        std::string text;
        if (object.empty() || object == "przejscie") {
            const wezel* before = j > 0 ? &p.nodes[j - 1] : nullptr;
            const bool same_material = !before || w.mat == before->mat;
            const bool same_diameter = !before || min_diameter(*before) == dmin;
            if (same_material && same_diameter && object.empty()) continue;  // a plain node: no line
            // The joint is named in the direction of flow, from the pipe the
            // water comes in by to the one it leaves by: the section before
            // the node and its own where the flow runs down the table, the
            // other way round where it runs up it. So the same piece reads
            // the same whichever end the table begins at.
            const wezel& from = before && !p.pl2r_wart ? w : before ? *before : w;
            const wezel& to = before && !p.pl2r_wart ? *before : w;
            const double d1 = min_diameter(from), d2 = min_diameter(to);
            const std::string material = same_material ? w.mat : from.mat + "/" + to.mat;
            if (same_material && same_diameter) {
                text = Format(t.transition, {material, dmin});
            } else if (same_material) {
                text = Format(t.reducer, {material, d1, d2});
            } else if (same_diameter) {
                text = Format(t.transition, {material, d1});
            } else {
                text = Format(t.transition_diameters, {material, d1, d2});
            }
        } else if (object == "szafka" || object == "szafkb") {
            text = t.gas_box;
        } else if (object == "rynna") {
            text = Format(t.gutter, {var(0, false, 2)});
        } else if (object == "grupa") {
            std::vector<std::string> codes;
            const std::string list = var(0, true);
            std::size_t start = 0;
            while (start <= list.size()) {
                std::size_t end = list.find(';', start);
                if (end == std::string::npos) end = list.size();
                codes.push_back(list.substr(start, end - start));
                start = end + 1;
            }
            for (std::size_t k = 0; k < codes.size(); ++k) {
                std::string line;
                if (codes[k] == "wod") line = Format(t.water_meter, {dmin});
                else if (codes[k] == "zas") line = Format(t.damper, {dmin});
                else if (codes[k] == "z") line = Format(t.valve, {dmin});
                else if (codes[k] == "zz") line = Format(t.non_return_valve, {dmin});
                if (k + 1 == codes.size()) text = line;
                else if (!line.empty()) add(line, 20, 1);
            }
        } else if (object == "zestaw wodomierzowy" || object == "wejscie do budynku") {
            const double d = j + 1 == count && j > 0 ? min_diameter(p.nodes[j - 1]) : dmin;
            text = Format(t.meter_set, {d});
        } else if (object == "rurociąg"_cp || object == "nawiertka") {
            const double d1 = fi(profile, node, "s1");
            const double branch = std::max(d1, object_variable(0, profile, node));
            text = object == "nawiertka" ? Format(t.clamp_saddle, {branch, d1}) : Format(t.branch, {branch, d1});
        } else if (object == "kolano") {
            const double angle = elbow_angle(profile, j, lowered);
            text = angle != 0 ? Format(t.elbow, {dmin, std::fabs(angle)}) : Format(t.elbow_plain, {dmin});
        } else if (object == "pion") {
            const double d = object_variable(0, profile, node);
            if (var(4) == "1") add(Format(t.vent_cowl, {d}), 90, 1);
            if (var(3) == "1") add(Format(t.roof, {d}), 90, 1);
            const bool through = var(6) == "1" || (j != 0 && j + 1 != count);
            const std::string& tee = t.tee;
            const std::string& elbow = t.elbow;
            if (var(5) != "1") {
                if (through) add(tee + Format(" %g mm", {d}), 90, 1);
                else add(Format(elbow, {d, 90.0}), 90, 1);
            } else if (through) {
                add(Format(elbow, {d, 45.0}), 90, 1);
                add(tee + Format(" %g mm, %g°"_cp, {d, 45.0}), 90, 1);
            } else {
                add(Format(elbow, {d, 45.0}), 90, 2);
            }
            add(Format(t.stack, {d}), 40, object_variable(1, profile, node));
        } else if (object == "trójnik"_cp) {
            if (w.marks[wezel::tee_counted] == 0) {
                const double d1 = fi(profile, node, "s1");
                const std::string branch = var(0, true);
                text = t.tee;
                text += branch.empty() ? Format(" %g mm", {d1}) : Format(" %s mm / %g mm", {branch, d1});
                w.marks[wezel::tee_counted] = 1;
                if (!w.wez.empty()) {
                    // The first end of another profile, its tee not yet counted.
                    for (const tee_ends::end& e : tees.named(w.wez, lowered)) {
                        if (e.profile == profile) continue;
                        wezel& o = m.profiles[e.profile].nodes[e.node];
                        if (o.marks[wezel::tee_counted] != 0) continue;
                        const int at = e.node == 0 ? 0 : static_cast<int>(e.node) - 1;
                        text += Format(" / %g mm", {fi(e.profile, at, "s1")});
                        o.marks[wezel::tee_counted] = 1;
                        break;
                    }
                }
            }
        } else if (object == "zasuwa") {
            text = Format(t.damper, {dmin});
        } else if (object == "zdroj") {
            text = t.street_pump;
        } else if (object == "odpowietrznik") {
            text = Format(t.deaerator, {dmin});
        } else if (object == "spust") {
            text = Format(t.drain_valve, {dmin});
        } else if (object == "zawor") {
            text = Format(t.valve, {dmin});
        } else if (object == "hydrant nadz." || object == "hydrant podz.") {
            const std::string branch = var(1) == "1" ? t.branch_hydrant : std::string();
            text = object == "hydrant nadz." ? Format(t.ground_hydrant, {var(0), branch})
                                             : Format(t.underground_hydrant, {var(0), branch});
            // Not on a branch the text ends at the size, without the blank
            // that stood before the branch's words.
            while (branch.empty() && !text.empty() && text.back() == ' ') text.pop_back();
        }
        if (text.empty()) continue;
        const uint16_t line = add(text, 90, 1);
        if (one_piece(object) && !w.wez.empty()) pieces.push_back(fitting_piece{profile, line, w.wez, object});
    }
}
