// The disagreements the agreement check finds today whose mends have not
// landed: each a real fault, named by the kind of difference the check
// decides it is (kinds:: in agreement_parts.h), its quantity and its two
// places, with the issue that mends it. The check tells them on the
// standard output and goes on; a disagreement not listed fails, and so
// does one of a listed quantity between listed places that is of another
// kind. The commit that mends one takes it off the list.
#include <string>
#include <vector>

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

}  // namespace agreement
