// The disagreements the agreement check finds today whose mends have not
// landed: each a real fault, named by its quantity and its two places,
// with the issue that mends it. The check tells them on the standard output
// and goes on; a disagreement not listed fails. The commit that mends one
// takes it off the list.
#include <string>
#include <vector>

#include "support/agreement_parts.h"

namespace agreement {

const std::vector<known_disagreement>& known_disagreements() {
    static const std::vector<known_disagreement> list = {
        // Found by the generated projects (tests/app/generated_outputs_agree_test.cpp).
        // A level typed to the millimetre with a 5 there (116.615) is shown
        // 116.62 in the table and 116.61 on the sump sheet (seeds 6, 14, 18).
        {"invert ", "table", "sump sheet", "82"},
        // The SWMM conduit of a profile drawn against its flow carries the
        // summed flow of a node further down, not of the node it leaves
        // (seeds 6 and 20).
        {"flow in ", "side panel", "SWMM Q0", "83"},
        {"flow in ", "SWMM Q0", "SWMM inflows above it", "83"},
    };
    return list;
}

const known_disagreement* known_as(const std::string& quantity, const std::string& place_a,
                                   const std::string& place_b) {
    for (const known_disagreement& k : known_disagreements()) {
        if (quantity.rfind(k.quantity, 0) != 0) continue;
        const auto holds = [](const std::string& place, const char* part) {
            return place.find(part) != std::string::npos;
        };
        if ((holds(place_a, k.place_a) && holds(place_b, k.place_b)) ||
            (holds(place_a, k.place_b) && holds(place_b, k.place_a)))
            return &k;
    }
    return nullptr;
}

}  // namespace agreement
