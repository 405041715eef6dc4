// The count of every kind of object through every output, both ways: the
// objects the node table shows (by the names the insert-object menu gives
// them in the language in use, or the treatment plant's codes as typed),
// the bill's pieces of each kind's lines, the fittings the profile sheet
// draws at the nodes, the symbols the scheme draws there, the estimate's
// positions (or the printed estimate's list of what it left out) and the
// reservoirs of the EPANET file. A kind the table shows more or fewer of
// than an output disagrees, and so does a bill line of pieces that counts
// none. docs/testing.md keeps the table of kinds and outputs.
#include "support/agreement_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "forms/rys1.h"
#include "model/cost_state.h"
#include "model/messages.h"
#include "model/objects.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/ini.h"
#include "platform/menus.h"
#include "platform/sysutils.h"

namespace agreement {

std::map<uint16_t, std::vector<std::set<std::string>>> profile_sheet_fittings;
std::map<uint16_t, std::set<std::string>> profile_sheet_fittings_read;
std::map<uint16_t, std::vector<bool>> scheme_fittings;
std::set<std::string> epanet_reservoirs;
bool epanet_read = false;

namespace {

// A line of the bill: the language's key of its pattern and the program's
// own (Polish) pattern, which the estimate's positions are keyed by.
struct line_pattern {
    line_pattern(const char* k, const char* o, const char* t = "") : key(k), own(o), tail(t) {}
    const char* key;
    const char* own;
    // What the bill puts after the language's text (a tee's diameters).
    const char* tail;
    std::string in_language() const { return msg(key, own) + tail; }
    std::string polish() const { return std::string(own) + tail; }
};

// One kind of object and what each output shows of it.
struct object_kind {
    object_kind(const char* n, std::vector<const char*> i, std::vector<const char*> c, std::vector<line_pattern> l,
                std::vector<const char*> sh = {}, bool sc = false)
        : name(n), items(std::move(i)), codes(std::move(c)), lines(std::move(l)), sheet(sh), scheme(sc) {}
    const char* name;                 // as told: "gate valve"
    std::vector<const char*> items;   // the menu items whose captions the table shows for it
    std::vector<const char*> codes;   // the codes the table shows as typed
    std::vector<line_pattern> lines;  // the bill's lines of its pieces
    // The fittings the profile sheet draws at its node (by the names
    // compare_fittings_on_profile gives them).
    std::vector<const char*> sheet;
    bool scheme;  // the scheme draws a symbol at its node
};

// The kinds, as the user guide's tables of the bill and the sheets give
// them. A manhole or a box is the sump list's (its kind in the object
// editor), so the table shows every one alike. A tank or device is billed
// under its own name (the library object's, shown in the node's comment;
// a typed code's, the code), so its lines are found by name, not by a
// pattern. A stack is billed in metres with the parts it takes (compared
// by the node its line names, in agreement_quantities.cpp), a building, a
// ditch and a reservoir are on no line.
const std::vector<object_kind>& object_kinds() {
    static const std::vector<object_kind> kinds = {
        {"manhole or box",
         {"mi_Sump"},
         {"sl-rr", "sl-rbou", "sl-rcolv", "sl-rap", "rewizyjna", "wodomierzowa"},
         {{"msg_MatManhole", "Studzienka śred. %g m, wys. %f m"_cp},
          {"msg_MatWMManhole", "Studzienka wodomierzowa śred. %g m, wys. %f m"_cp},
          {"msg_MatBeginDrainSump", "Studzienka rozdzielcza śred. %g m"_cp},
          {"msg_MatEndDrainSump", "Studzienka zamykająca śred. %g m"_cp},
          {"msg_MatEndSandFilterSump", "Studzienka zbierająca śred. %g m"_cp},
          {"msg_MatAerationSump", "Studzienka napowietrzająca śred. %g m"_cp}}},
        {"tank or device",
         {"mi_SepticTank", "mi_SewageTreatmentPlant", "mi_GreaseSeparator", "mi_OilSeparator", "mi_lpgTank",
          "mi_RainwaterTank"},
         {"epurbloc", "epurbloc 3000", "sl-sg", "sl-fe"},
         {}},
        {"gate valve", {"mi_GateValve"}, {}, {{"msg_MatDamper", "Zasuwa %g mm"}}, {"gate valve"}, true},
        {"pillar hydrant",
         {"mi_GroundHydrant"},
         {},
         {{"msg_MatGroundHydrant", "Hydrant nadziemny %s mm %s"}},
         {"hydrant above ground"},
         true},
        {"underground hydrant",
         {"mi_UndergroundHydrant"},
         {},
         {{"msg_MatUndergroundHydrant", "Hydrant podziemny %s mm %s"}},
         {"underground hydrant"},
         true},
        {"tee", {"mi_PipeTee"}, {}, {{"msg_MatPipeTee", "Trójnik"_cp, "%s"}}, {"tee"}, false},
        {"tapping saddle with a valve",
         {"mi_ClampSaddle"},
         {},
         {{"msg_MatClampSaddle", "Nawiertka z zasuwą %g mm / %g mm"_cp}},
         {"tee"},
         true},
        {"tapping saddle", {"mi_Pipe"}, {}, {{"msg_MatBranch", "Nawiertka %g mm / %g mm"}}, {"tee"}},
        {"elbow",
         {"mi_Elbow"},
         {},
         {{"msg_MatElbow", "Kolano %g mm, %g°"_cp}, {"msg_MatElbowWithoutAngle", "Kolano %g mm"}}},
        {"valve", {"mi_Valve"}, {}, {{"msg_MatValve", "Zawór %g mm"_cp}}, {}, true},
        {"transition",
         {"mi_Transition"},
         {},
         {{"msg_Transition", "Przejście %s %g mm"_cp},
          {"msg_Reducer", "Redukcja %s %g/%g mm"},
          {"msg_TransitionVariousDiameters", "Przejście %s %g/%g mm"_cp}}},
        {"street water pump",
         {"mi_StreetWaterPump"},
         {},
         {{"msg_MatStreetWaterPump", "Zdrój uliczny"_cp}},
         {"standpipe"},
         true},
        {"air valve", {"mi_Deaerator"}, {}, {{"msg_MatDeaerator", "Odpowietrznik dn %g mm"}}, {"air valve"}, true},
        {"drain valve", {"mi_DrainValve"}, {}, {{"msg_MatDrainValve", "Zawór spustowy dn %g mm"_cp}}, {"drain"}, true},
        {"gas cabinet", {"mi_GasBox", "mi_GasBoxOnTheWall"}, {}, {{"msg_MatGasBox", "Szafka gazowa"}}, {"cabinet"}},
        {"water meter set or building entrance",
         {"mi_WaterMeterSet", "mi_BuildingEntrance"},
         {},
         {{"msg_MatWaterMeterSet", "Zestaw wodomierzowy %g mm"}}},
        {"gutter", {"mi_Gutter"}, {}, {{"msg_MatGutter", "Rynna dn %s mm"}}},
        {"water reservoir", {"mi_Reservoir"}, {}, {}, {"water tank"}, true},
        {"stack", {"mi_Stack"}, {}, {}},
        {"building", {"mi_Building"}, {}, {}},
        {"ditch", {"mi_TrenchSlope"}, {}, {}},
    };
    return kinds;
}

// A pattern of the bill as a regular expression: its conversions any
// number (%g, %f, %d) or any text (%s), the rest as it stands.
std::regex pattern_regex(const std::string& pattern) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // A blank and a text at the end may be left out, blank and all.
        if (c == ' ' && pattern.compare(i, std::string::npos, " %s") == 0) {
            out += "( .*)?";
            break;
        }
        if (c == '%' && i + 1 < pattern.size()) {
            std::size_t j = i + 1;
            while (j < pattern.size() && std::string("0123456789.-+").find(pattern[j]) != std::string::npos) ++j;
            if (j < pattern.size()) {
                out += pattern[j] == 's' ? "(.*)" : "(-?[0-9]+([.,][0-9]+)?)";
                i = j;
                continue;
            }
        }
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) out += '\\';
        out += c;
    }
    return std::regex(out);
}

// Whether a line's name is the pattern's (blanks at either end left out),
// each pattern made into its expression once.
bool matches(const std::string& text, const std::string& pattern) {
    static std::map<std::string, std::regex> made;
    const std::string trimmed_pattern = Trim(pattern);
    auto found = made.find(trimmed_pattern);
    if (found == made.end()) found = made.emplace(trimmed_pattern, pattern_regex(trimmed_pattern)).first;
    return std::regex_match(Trim(text), found->second);
}

// The kind of a bill line, by its name in the language in use; nullptr
// for a line of no kind's pattern.
const object_kind* kind_of_line(const std::string& name) {
    for (const object_kind& k : object_kinds())
        for (const line_pattern& l : k.lines)
            if (matches(name, l.in_language())) return &k;
    return nullptr;
}

// The kind of a position of the estimate, by its key (the program's own
// names): a manhole's "studzienka fi 1000" too.
const object_kind* kind_of_position(const std::string& key) {
    const std::string lowered = LowerCase(key);
    if (lowered.rfind("studzienka fi ", 0) == 0 || lowered.rfind("studzienka wodomierzowa fi ", 0) == 0)
        return &object_kinds().front();
    for (const object_kind& k : object_kinds())
        for (const line_pattern& l : k.lines)
            if (matches(key, l.polish()) || matches(key, l.polish().substr(0, l.polish().find(',')))) return &k;
    return nullptr;
}

// The kind the table's object cell shows: the caption of a kind's menu
// item as the window's menu shows it (lower case, as the cell does), or
// one of its codes; nullptr for an empty cell or another object. The
// captions are read as each check begins (the language may change).
std::map<std::string, const object_kind*> shown_kinds;

void read_menu_captions() {
    shown_kinds.clear();
    for (const object_kind& k : object_kinds()) {
        for (const char* item : k.items) {
            const auto* mi = dynamic_cast<TMenuItem*>(Form1->FindComponent(item));
            std::string caption = mi ? mi->Caption() : std::string();
            std::erase(caption, '&');
            if (!caption.empty()) shown_kinds.emplace(LowerCase(caption), &k);
        }
        for (const char* code : k.codes) shown_kinds.emplace(code, &k);
    }
    // The polishing filter, a tank the menu has no item of.
    shown_kinds.emplace(LowerCase(msg("msg_PolishingFilter", "Filtr doczyszczający"_cp)), &object_kinds()[1]);
}

const object_kind* kind_shown(const std::string& shown) {
    const auto found = shown_kinds.find(LowerCase(Trim(shown)));
    return found == shown_kinds.end() ? nullptr : found->second;
}

// A table node of a kind: its profile, its row, its name as the table
// shows it.
struct kind_node {
    uint16_t profile = 0;
    int node = 0;
    std::string name, shown, comment;
};

// What the table showed of each kind at the last check, for the estimate's
// comparison after it.
std::map<std::string, int> last_table_counts;
// The pieces of a kind the bill adds of other nodes (plain nodes'
// transitions, stacks' elbows and tees, fittings groups' valves).
std::map<std::string, int> last_added;
std::map<std::string, std::string> last_table_nodes;
bool kinds_read = false;

std::string count_text(int count, const std::string& nodes) {
    return std::to_string(count) + (nodes.empty() ? std::string() : " (" + nodes + ")");
}

std::string plural(const object_kind& k) {
    const std::string n = k.name;
    if (n == "manhole or box") return "manholes and boxes";
    if (n == "tank or device") return "tanks and devices";
    if (n.back() == 'h') return n + "es";
    return n + "s";
}

}  // namespace

void compare_object_kinds(const std::vector<table_profile>& tables, const statistics_window& window) {
    const model_state& m = model();
    read_menu_captions();
    kinds_read = false;
    last_table_counts.clear();
    last_added.clear();
    last_table_nodes.clear();
    // The table's objects of the drawn profiles, each node name once in the
    // project (profiles that share a node share its object).
    std::map<std::string, std::vector<kind_node>> shown_by_kind;  // each name once
    std::map<std::string, std::vector<kind_node>> per_profile;    // "<kind>\x01<profile>", each node
    std::set<std::string> seen;
    // The named tees, each occurrence with whether it stands at an end of
    // its profile, in the order of the profiles.
    struct tee_at {
        kind_node node;
        bool end, billed;
    };
    std::map<std::string, std::vector<tee_at>> tees;
    std::vector<std::string> tee_names;
    for (std::size_t p = 0; p < m.profiles.size() && p < tables.size(); ++p) {
        const odcinek& o = m.profiles[p];
        // The bill counts every drawn profile, one of a single node too.
        if (!tables[p].drawn || o.nodes.empty()) continue;
        for (std::size_t j = 0; j < o.nodes.size(); ++j) {
            const std::string& shown = tables[p].objects[j];
            const object_kind* k = kind_shown(shown);
            if (!k) continue;
            // A node the table shows as a manhole whose manhole the project
            // does not hold (its object editor finds none) is no manhole of
            // the project: the bill has nothing to size.
            if (std::string(k->name) == "manhole or box" && LowerCase(o.nodes[j].obiekt) == "sump" &&
                znajdz_obiekt(static_cast<uint16_t>(p), static_cast<int>(j)) < 0)
                continue;
            const std::string& name = tables[p].nodes[j];
            const kind_node n{static_cast<uint16_t>(p), static_cast<int>(j), name, shown, tables[p].comments[j]};
            per_profile[std::string(k->name) + "\x01" + std::to_string(p)].push_back(n);
            if (std::string(k->name) == "tee" && !name.empty()) {
                if (!tees.count(name)) tee_names.push_back(name);
                tees[name].push_back({n, j == 0 || j + 1 == o.nodes.size(), false});
                continue;
            }
            const std::string key = name.empty() ? std::to_string(p) + ":" + std::to_string(j) : name;
            if (seen.insert(std::string(k->name) + "\x01" + key).second) shown_by_kind[k->name].push_back(n);
        }
    }
    // Tees of one name, by the guide's rule of the bill: a tee not yet
    // billed is one piece and takes in the first tee at the first or the
    // last node of another profile not billed yet. A main's node where one
    // branch ends is one tee; where two end, two (one for each branch).
    for (const std::string& name : tee_names) {
        std::vector<tee_at>& at = tees[name];
        for (tee_at& t : at) {
            if (t.billed) continue;
            t.billed = true;
            shown_by_kind["tee"].push_back(t.node);
            for (tee_at& other : at)
                if (!other.billed && other.end && other.node.profile != t.node.profile) {
                    other.billed = true;
                    break;
                }
        }
    }
    // The nodes of a kind as told: each name and the object as the table
    // shows it.
    const auto names_of = [](const std::vector<kind_node>& nodes) {
        std::string out;
        for (const kind_node& n : nodes)
            out += (out.empty() ? "" : ", ") + (n.name.empty() ? std::string("(unnamed)") : n.name) + " \"" + n.shown +
                   "\"";
        return out;
    };
    for (const auto& [kind, nodes] : shown_by_kind) {
        last_table_counts[kind] = static_cast<int>(nodes.size());
        last_table_nodes[kind] = names_of(nodes);
    }

    // The bill's pieces of each kind, and no line of pieces that counts none.
    if (window.project.read) {
        std::map<std::string, double> pieces;
        std::map<std::string, std::string> lines;
        for (const bill_text_line& l : window.project.bill) {
            const object_kind* k = kind_of_line(l.name);
            if (!k) continue;
            double q = 0;
            read_number(l.quantity, q);
            pieces[k->name] += q;
            lines[k->name] += (lines[k->name].empty() ? "" : " + ") + l.quantity + " " + l.unit;
            count_compared("bill", "bill");
            if (!(q > 0))
                disagree("pieces of the bill line " + l.name, "table", "(a " + std::string(k->name) + ")", "bill",
                         l.quantity + " " + l.unit);
        }
        // The plain nodes where the pipe's material or diameter changes take
        // a transition or a reducer of their own; a stack at an end of its
        // profile an elbow, one between two segments a tee.
        std::map<std::string, int> added;
        for (std::size_t p = 0; p < m.profiles.size() && p < tables.size(); ++p) {
            const odcinek& o = m.profiles[p];
            if (!tables[p].drawn || o.nodes.size() < 2) continue;
            for (std::size_t j = 1; j < o.nodes.size(); ++j) {
                const wezel& w = o.nodes[j];
                const wezel& before = o.nodes[j - 1];
                if (!Trim(tables[p].objects[j]).empty()) continue;
                if (w.mat != before.mat || std::min(w.fi.s1, w.fi.s2) != std::min(before.fi.s1, before.fi.s2))
                    ++added["transition"];
            }
            for (const kind_node& n : per_profile[std::string("stack\x01") + std::to_string(p)])
                ++added[n.node == 0 || n.node + 1 == static_cast<int>(o.nodes.size()) ? "elbow" : "tee"];
            // A fittings group: a line for each code of its list (its first
            // variable), "zas" a gate valve, "z" a valve.
            for (const wezel& w : o.nodes) {
                if (LowerCase(w.obiekt) != "grupa") continue;
                const std::string list = w.var.str().substr(0, w.var.str().find('|'));
                for (const std::string& code : split(list, ';')) {
                    if (code == "zas") ++added["gate valve"];
                    if (code == "z") ++added["valve"];
                }
            }
        }
        last_added = added;
        for (const object_kind& k : object_kinds()) {
            if (k.lines.empty()) continue;
            const int table = last_table_counts.count(k.name) ? last_table_counts.at(k.name) : 0;
            const int expected = table + (added.count(k.name) ? added.at(k.name) : 0);
            const double billed = pieces.count(k.name) ? pieces.at(k.name) : 0;
            std::string told = count_text(table, last_table_nodes[k.name]);
            if (added.count(k.name))
                told += " + " + std::to_string(added.at(k.name)) + " of plain nodes, stacks and fittings groups";
            agree("count of " + plural(k), "table's objects", {static_cast<double>(expected), told}, "bill",
                  {billed, lines[k.name].empty() ? std::string("(no line)") : lines[k.name]}, 1e-9);
        }
        // A tank or device on the line of its name: the library object's
        // name its record keeps (the one its node's comment showed when it
        // was put there), else the object as the table shows it (a code);
        // one piece a node. Both ways: each line of the bill's devices is a
        // tank the table shows.
        std::map<std::string, std::vector<std::string>> tanks;  // by the line's name: the nodes
        for (const kind_node& n : shown_by_kind["tank or device"]) {
            const odcinek& o = m.profiles[n.profile];
            const int record = znajdz_obiekt(n.profile, n.node);
            std::string line = record >= 0 && static_cast<std::size_t>(record) < o.tanks.size()
                                   ? o.tanks[static_cast<std::size_t>(record)].main.name
                                   : Trim(n.shown);
            // A record without a name is billed under its kind's name.
            if (Trim(line).empty()) line = object_kind_title(o.nodes[static_cast<std::size_t>(n.node)].obiekt);
            tanks[LowerCase(Trim(line))].push_back(n.name + " \"" + n.shown + "\"");
        }
        std::set<std::string> devices;
        for (const mat_stat& l : m.project.bill)
            if (l.adds.type == "u") devices.insert(l.main.name);
        // A tank without sizes is billed under its kind's name, which the
        // table shows in lower case: lines are found by the name in any case.
        for (const std::string& name : devices) tanks[LowerCase(Trim(name))];
        for (const auto& [name, nodes] : tanks) {
            double billed = 0;
            std::string shown = "(no line)";
            for (const bill_text_line& l : window.project.bill)
                if (LowerCase(Trim(l.name)) == name) {
                    double q = 0;
                    read_number(l.quantity, q);
                    billed += q;
                    shown = l.quantity + " " + l.unit;
                }
            std::string at;
            for (const std::string& n : nodes) at += (at.empty() ? "" : ", ") + n;
            agree("count of tanks and devices " + name, "table's objects",
                  {static_cast<double>(nodes.size()), count_text(static_cast<int>(nodes.size()), at)}, "bill",
                  {billed, shown}, 1e-9);
        }
    }

    // The profile sheet's fittings, profile by profile, both ways: each
    // fitting the sheet reads drawn at as many nodes as the table shows
    // objects of the kinds that draw it, at those nodes; and each object
    // the scheme draws a symbol for has one at its node.
    for (std::size_t p = 0; p < m.profiles.size() && p < tables.size(); ++p) {
        const odcinek& o = m.profiles[p];
        if (!tables[p].drawn || o.nodes.size() < 2) continue;
        const auto u = static_cast<uint16_t>(p);
        const auto sheet = profile_sheet_fittings.find(u);
        if (sheet != profile_sheet_fittings.end() && sheet->second.size() == o.nodes.size())
            for (const std::string& symbol : profile_sheet_fittings_read[u]) {
                std::string expected_at, drawn_at;
                int expected = 0, drawn = 0;
                for (std::size_t j = 0; j < o.nodes.size(); ++j) {
                    const std::string& shown = tables[p].objects[j];
                    const object_kind* k = kind_shown(shown);
                    const std::string& name = tables[p].nodes[j];
                    if (k &&
                        std::any_of(k->sheet.begin(), k->sheet.end(), [&](const char* s) { return symbol == s; })) {
                        ++expected;
                        expected_at += (expected_at.empty() ? "" : ", ") + name + " \"" + shown + "\"";
                    }
                    if (sheet->second[j].count(symbol)) {
                        ++drawn;
                        drawn_at += (drawn_at.empty() ? "" : ", ") + name;
                    }
                }
                if (expected == 0 && drawn == 0) continue;
                agree("count of " + symbol + " symbols on the profile sheet of " + o.nazwa, "table's objects",
                      {static_cast<double>(expected), count_text(expected, expected_at)}, "profile sheet",
                      {static_cast<double>(drawn), count_text(drawn, drawn_at)}, 1e-9);
            }
        const auto scheme = scheme_fittings.find(u);
        if (scheme != scheme_fittings.end() && scheme->second.size() == o.nodes.size())
            for (const object_kind& k : object_kinds()) {
                if (!k.scheme) continue;
                const std::vector<kind_node>& nodes = per_profile[std::string(k.name) + "\x01" + std::to_string(p)];
                int drawn = 0;
                std::string missing;
                for (const kind_node& n : nodes) {
                    if (scheme->second[static_cast<std::size_t>(n.node)]) ++drawn;
                    else missing += (missing.empty() ? "" : " ") + n.name;
                }
                if (nodes.empty()) continue;
                agree("count of " + plural(k) + " on the scheme of " + o.nazwa, "table's objects",
                      {static_cast<double>(nodes.size()), count_text(static_cast<int>(nodes.size()), names_of(nodes))},
                      "scheme",
                      {static_cast<double>(drawn), count_text(drawn, missing.empty() ? "" : "none at " + missing)},
                      1e-9);
            }
    }

    // The EPANET file's reservoirs: each water reservoir of the water
    // supply's profiles, and no other.
    if (epanet_read) {
        std::set<std::string> table;
        for (const kind_node& n : shown_by_kind["water reservoir"])
            if (m.profiles[n.profile].networktype == 'w') table.insert(n.name);
        std::string a, b;
        for (const std::string& n : table) a += (a.empty() ? "" : " ") + n;
        for (const std::string& n : epanet_reservoirs) b += (b.empty() ? "" : " ") + n;
        count_compared("table's objects", "EPANET");
        if (table != epanet_reservoirs)
            disagree("water reservoirs", "table's objects", count_text(static_cast<int>(table.size()), a), "EPANET",
                     count_text(static_cast<int>(epanet_reservoirs.size()), b));
    }
    kinds_read = true;
}

void compare_object_kinds_with_estimate(const kosztorys& k, int number, const printed_estimate& doc) {
    if (!kinds_read) return;
    const std::string est = "estimate " + std::to_string(number);
    std::map<std::string, double> positions;
    std::map<std::string, std::string> texts;
    for (const koszt_element& e : k.elements)
        for (const koszt_pozycja& p : e.positions)
            if (const object_kind* kind = kind_of_position(p.key)) {
                positions[kind->name] += p.ilosc;
                texts[kind->name] += (texts[kind->name].empty() ? "" : " + ") + fixed(2, p.ilosc) + " " + p.key;
            }
    // What the printed estimate says it left out counts as left out.
    std::map<std::string, double> left_out;
    for (const left_out_line& l : k.left_out)
        if (const object_kind* kind = kind_of_line(l.name))
            if (doc.outside_positions.find(l.name) != std::string::npos) {
                left_out[kind->name] += l.quantity;
                texts[kind->name] += (texts[kind->name].empty() ? "" : " + ") + fixed(2, l.quantity) + " left out";
            }
    for (const object_kind& kind : object_kinds()) {
        if (kind.lines.empty()) continue;
        const int table = last_table_counts.count(kind.name) ? last_table_counts.at(kind.name) : 0;
        const int added = last_added.count(kind.name) ? last_added.at(kind.name) : 0;
        const double shown = positions[kind.name] + left_out[kind.name];
        std::string told = count_text(table, last_table_nodes[kind.name]);
        if (added > 0) told += " + " + std::to_string(added) + " of plain nodes, stacks and fittings groups";
        agree("count of " + plural(kind) + " in " + est, "table's objects", {static_cast<double>(table + added), told},
              "estimate", {shown, texts[kind.name].empty() ? std::string("(no position)") : texts[kind.name]}, 1e-9);
    }
}

}  // namespace agreement

namespace agreement {

void compare_profile_ends(const std::vector<table_profile>& tables) {
    const model_state& m = model();
    for (std::size_t p = 0; p < m.profiles.size() && p < tables.size(); ++p) {
        const odcinek& o = m.profiles[p];
        if (o.nodes.size() < 2) continue;
        const int last = static_cast<int>(o.nodes.size()) - 1;
        // A length typed in the last row is the segment to the node added
        // next, which the table shows; a slope it has none of.
        for (const column_kind k : {column_kind::spad}) {
            const std::string shown = Trim(table_cell_of(static_cast<uint16_t>(p), k, last));
            double v = 0;
            count_compared("profile's segments", "table");
            if (!shown.empty() && !(read_number(shown, v) && v == 0))
                disagree(std::string("slope at the last node ") + tables[p].nodes[static_cast<std::size_t>(last)] +
                             " of " + o.nazwa,
                         "profile's segments", "(none: no segment begins there)", "table", shown);
        }
    }
}

}  // namespace agreement
