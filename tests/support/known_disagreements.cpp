// The disagreements the agreement check finds today whose mends have not
// landed: each a real fault, listed by its place and its values (the
// project, the quantity as told, both places and what each shows), with
// the issue and item that mend it. The check tells them on the standard
// output and goes on; any other disagreement fails, the same quantity
// showing another value too. The commit that mends one takes it off the
// list.
#include <string>
#include <vector>

#include "platform/cp1250.h"
#include "support/agreement_parts.h"

namespace agreement {

std::string checked_project;

const std::vector<const char*>& decided_kinds() {
    static const std::vector<const char*> list = {kinds::half_rounded, kinds::rounded_twice, kinds::centimetre,
                                                  kinds::rounded_apart};
    return list;
}

std::string kinded(const char* kind, const std::string& quantity) { return std::string(kind) + ": " + quantity; }

const std::vector<known_disagreement>& known_disagreements() {
    // Each entry: {project, quantity as told, place a, what a shows, place
    // b, what b shows, the issue and item that mend it}, e.g.
    // {"seed 3", "trench bottom line under G5-G4 at chainage 7.33",
    //  "table (invert less the bedding and the casing's excess)", "122.049",
    //  "profile sheet", "122.109", "92 item 10"}.
    static const std::vector<known_disagreement> list = {};
    return list;
}

const known_disagreement* known_as(const std::string& quantity, const std::string& place_a, const std::string& text_a,
                                   const std::string& place_b, const std::string& text_b) {
    return known_as(known_disagreements(), quantity, place_a, text_a, place_b, text_b);
}

const known_disagreement* known_as(const std::vector<known_disagreement>& list, const std::string& quantity,
                                   const std::string& place_a, const std::string& text_a, const std::string& place_b,
                                   const std::string& text_b) {
    for (const known_disagreement& k : list) {
        if (checked_project != k.project || quantity != k.quantity) continue;
        if ((place_a == k.place_a && text_a == k.text_a && place_b == k.place_b && text_b == k.text_b) ||
            (place_a == k.place_b && text_a == k.text_b && place_b == k.place_a && text_b == k.text_a))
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

}  // namespace agreement
