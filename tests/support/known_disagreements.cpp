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
        // The sheets and the network files.
        // A number at a half of its last printed decimal is rounded one way
        // in the table and another on a sheet (-1.125 % is -1.13 in the
        // table, -1.12 on the profile sheet).
        {"half rounded: ", "table", "", "82"},
        // A section through a casing digs a trench for the casing (wider,
        // deeper) that the table and the quantities do not hold.
        {"trench through a casing width", "table", "section", "82"},
        {"trench through a casing bottom", "table", "section", "82"},
        // A width sized at one depth stays when the depth changes: the same
        // pipe at the same depth has two widths.
        {"trench width of one pipe", "table", "table", "82"},
        // The scheme walks each profile by its lengths and angles from its
        // first node and leaves the typed coordinates of the others; the
        // network files carry the scheme's places.
        {"place of node", "table coordinates", "scheme", "83"},
        {"place of node", "table coordinates", "SWMM", "83"},
        {"place of node", "table coordinates", "EPANET", "83"},
        // On a profile drawn against its flow, each conduit carries the
        // flow of the pipe below it.
        {"flow in a conduit drawn against its flow", "", "SWMM", "83"},
        // A plastic pipe without a pipe series of the project goes out at
        // its outer diameter, not the bore its material's shipped series
        // gives.
        {"bore ", "shipped series", "SWMM", "83"},
        {"bore ", "shipped series", "EPANET", "83"},
        // The network files write levels and lengths to the centimetre.
        {"rounded to the centimetre", "table", "SWMM", "82"},
        {"rounded to the centimetre", "table", "EPANET", "82"},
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
