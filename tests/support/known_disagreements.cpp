// The disagreements the agreement check finds today whose mends have not
// landed: each a real fault, named by the kind of difference the check
// decides it is (kinds:: in agreement_parts.h), its quantity and its two
// places, with the issue that mends it. The check tells them on the
// standard output and goes on; a disagreement not listed fails, and so
// does one of a listed quantity between listed places that is of another
// kind. The commit that mends one takes it off the list.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/objects.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/sysutils.h"
#include "support/agreement_parts.h"

namespace agreement {

const std::vector<const char*>& decided_kinds() {
    static const std::vector<const char*> list = {
        kinds::half_rounded,   kinds::rounded_twice, kinds::centimetre,  kinds::unpriced_in_language,
        kinds::priced_nowhere, kinds::priced_at_0,   kinds::count_word,  kinds::bought_in_bars,
        kinds::dug_for_casing, kinds::two_widths,    kinds::titled_unit, kinds::rounded_apart,
    };
    return list;
}

std::string kinded(const char* kind, const std::string& quantity) { return std::string(kind) + ": " + quantity; }

const std::vector<known_disagreement>& known_disagreements() {
    static const std::vector<known_disagreement> list = {

        // --- The network files to the millimetre (82 item 2).

    };
    return list;
}

// ---------------------------------------------------------------------------
// Found by the generated projects' objects inserted from the menu, their
// split and reversed profiles and the count of every kind of object, each
// by its quantity, its two places and what each shows; kept apart from the
// list above, whose entries name kinds of difference. A value "" is any, one
// that starts with "=" what reads as that number, else a part of the text.
// A place of a listed fault that depends on the project (a node's name)
// is found by a rule of the project as it stands (which nodes it names).

namespace {

bool value_holds(const std::string& text, const char* value) {
    if (!*value) return true;
    if (*value == '=') {
        double v = 0;
        return read_number(text.substr(0, text.find(' ')), v) && v == std::strtod(value + 1, nullptr);
    }
    return text.find(value) != std::string::npos;
}

// The words of a told quantity or value: node names stand as words
// ("invert S2", "length S2->S2", "2 (G2 \"nawiertka\")").
std::set<std::string> words_of(const std::string& text) {
    std::set<std::string> out;
    std::string word;
    for (const char c : text + " ") {
        if (c == ' ' || c == ':' || c == '(' || c == ')' || c == ',' || c == '"' || c == '>' ||
            (c == '-' && !word.empty())) {
            if (!word.empty()) out.insert(word);
            word.clear();
        } else word += c;
    }
    return out;
}

bool names_one_of(const std::set<std::string>& names, const std::string& quantity, const std::string& a,
                  const std::string& b) {
    for (const std::string* t : {&quantity, &a, &b})
        for (const std::string& w : words_of(*t))
            if (names.count(w)) return true;
    return false;
}

// A fitting at a node that two profiles hold (a profile split at it), each
// profile's node with its object: the bill counts it once for each.
bool about_a_fitting_two_profiles_hold(const std::string& quantity, const std::string& a, const std::string&) {
    std::map<std::string, int> holders;
    for (const odcinek& o : model().profiles)
        if (o.rysuj)
            for (const wezel& w : o.nodes)
                if (!w.wez.empty() && !w.obiekt.empty() && w.obiekt != "sump" && w.obiekt != "trójnik"_cp)
                    ++holders[w.wez];
    std::set<std::string> names;
    for (const auto& [name, count] : holders)
        if (count > 1) names.insert(name);
    return !names.empty() && quantity.rfind("count of ", 0) == 0 && names_one_of(names, "", a, "");
}

// A cross-section pinned at a negative distance from its node (a profile
// reversed by the program turns the distances): the disagreements at the
// chainage it stands at.
bool about_a_section_behind_its_node(const std::string& quantity, const std::string&, const std::string&) {
    const std::string prefix = "invert at chainage ";
    if (quantity.rfind(prefix, 0) != 0) return false;
    double at = 0;
    if (!read_number(quantity.substr(prefix.size(), quantity.find(':') - prefix.size()), at)) return false;
    for (const odcinek& o : model().profiles)
        for (const przekroj& s : o.sections)
            if (s.distance < 0 && std::fabs(s.chainage + s.distance - at) < 0.006) return true;
    return false;
}

// A node where the program split a profile: it ends the first part and
// begins the second, each with the node's own flow, and the table's sum
// takes it twice.
bool about_a_split_node(const std::string& quantity, const std::string&, const std::string&) {
    const std::string prefix = "water taken at ";
    if (quantity.rfind(prefix, 0) != 0) return false;
    const std::string name = quantity.substr(prefix.size());
    int ends = 0, begins = 0;
    for (const odcinek& o : model().profiles) {
        if (o.nodes.size() < 2) continue;
        if (o.nodes.back().wez == name && o.nodes.back().flow != 0) ++ends;
        if (o.nodes.front().wez == name && o.nodes.front().flow != 0) ++begins;
    }
    return ends > 0 && begins > 0;
}

struct known_by_value {
    const char* quantity;  // its start
    const char* place_a;   // a part of a place's name
    const char* value_a;   // what that place shows (see value_holds)
    const char* place_b;
    const char* value_b;
    // The project's rule of the places it names; nullptr none.
    bool (*about)(const std::string& quantity, const std::string& a, const std::string& b);
    const char* issue;
};

const std::vector<known_by_value>& known_by_values() {
    static const std::vector<known_by_value> list = {
        // A profile split at a node with a fitting: both profiles hold it,
        // the bill and the estimate count it once for each (a node shared
        // by two profiles counts once).
        {"count of ", "table's objects", "", "", " + ", about_a_fitting_two_profiles_hold,
         "92 (a fitting of a node two profiles share, billed once for each)"},
        // A cross-section at a negative distance from its node (after a
        // reversal): the section sheet cuts the pipe that distance after the
        // node before, where the table's level is that distance before the
        // node.
        {"invert at chainage ", "table", "", "section", "", about_a_section_behind_its_node,
         "92 (a cross-section at a negative distance cut from the node before)"},
        // A profile split at a node where water is taken: both parts keep
        // the node's own flow, which the table's sum takes twice.
        {"water taken at ", "table", "", "EPANET", "", about_a_split_node,
         "92 (a profile split at a node keeps its own flow in both parts)"},
    };
    return list;
}

}  // namespace

const char* known_with_values(const std::string& quantity, const std::string& place_a, const std::string& text_a,
                              const std::string& place_b, const std::string& text_b) {
    for (const known_by_value& k : known_by_values()) {
        if (quantity.rfind(k.quantity, 0) != 0) continue;
        const auto holds = [&](const std::string& place, const std::string& text, const char* part, const char* value) {
            return place.find(part) != std::string::npos && value_holds(text, value);
        };
        const bool forward = holds(place_a, text_a, k.place_a, k.value_a) &&
                             holds(place_b, text_b, k.place_b, k.value_b);
        const bool backward = holds(place_b, text_b, k.place_a, k.value_a) &&
                              holds(place_a, text_a, k.place_b, k.value_b);
        if (!forward && !backward) continue;
        if (k.about && !k.about(quantity, forward ? text_a : text_b, forward ? text_b : text_a)) continue;
        return k.issue;
    }
    return nullptr;
}

const known_disagreement* known_as(const std::string& quantity, const std::string& place_a,
                                   const std::string& place_b) {
    for (const known_disagreement& k : known_disagreements()) {
        if (quantity.rfind(kinded(k.kind, k.quantity), 0) != 0) continue;
        const auto holds = [](const std::string& place, const char* part) {
            return place.find(part) != std::string::npos;
        };
        if ((holds(place_a, k.place_a) && holds(place_b, k.place_b)) ||
            (holds(place_a, k.place_b) && holds(place_b, k.place_a)))
            return &k;
    }
    return nullptr;
}

// The known disagreements told, for the tests that make sure a known fault
// is still seen.
namespace {
std::vector<told_disagreement>& told_list() {
    static std::vector<told_disagreement> list;
    return list;
}
}  // namespace

const std::vector<told_disagreement>& known_told() { return told_list(); }
void known_told_clear() { told_list().clear(); }
void note_known_told(const known_disagreement& k, const std::string& message) {
    told_list().push_back({k.issue, message});
}
void note_known_told(const char* issue, const std::string& message) { told_list().push_back({issue, message}); }

}  // namespace agreement
