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
        // A level typed to the millimetre with a 5 there is rounded up in the
        // table and down on the sump sheet: 125.175 is 125.18 in the table
        // and 125.17 on the sheet (seed 2; seeds 8, 9 and more).
        {"invert ", "table", "sump sheet", "82"},
        // The profile sheet's slope is not the table's rounded as the table
        // rounds it: 1.90 m over 16 m (11.875 %) is -11.88 in the table
        // and -11.87 on the sheet (seed 45); 0.26 m over 42.9728 m (0.6050
        // %) is -0.61 in the table and -0.60 on the sheet, as if divided by
        // the rounded chainages' difference, 73.98 - 31.00 = 42.98 (seed 10).
        {"slope ", "table", "profile sheet", "82"},
        // The SWMM conduit of a profile drawn against its flow carries the
        // summed flow of a node downstream of it, not of the node it leaves:
        // from Ł1 (11.05 m3/h) to Ł2 (0.83 m3/h) it carries 11.88 m3/h, 0.0033
        // m3/s, where 11.05 m3/h (0.003069 m3/s) flows (seed 38; 43, 85).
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
