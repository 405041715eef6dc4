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
        // --- The written documents: the statistics window, the bill, the
        // templates' variables, the node table's files and the printed
        // estimate (agreement_quantities.cpp).
        //
        // The statistics window and its bill print through "%f", the
        // templates and the estimate through the rounding of printed
        // numbers: a value on a half prints two ways (370.005: 370.00 and
        // 370.01).
        {"rounding of a half: ", "", "", "82 (item 1: one rounding for every printed number)"},
        // The drain length: the table's drain segment, and the page's
        // drains the bill and the templates take.
        {"drain pipe ", "table", "bill", "82 (item 7: one drain length)"},
        {"drain length", "table", "templates (@_o_drenaz_dlugosc_nitki)", "82 (item 7: one drain length)"},
        // The distribution pipes from the box one drain further on.
        {"distribution pipes ", "treatment panel", "bill", "82 (item 9: the distribution pipes one drain off)"},
        // A tank's run: the table shows no slope, the templates its fall.
        {"slope of a tank's run", "node table", "templates (@_td_", "82 (item 8: a tank's segment has no slope)"},
        // The templates' drain layers of a fixed width; no tank named.
        {"", "bill", "templates (@_o_drenaz_objetosc_", "82 (item 10: the drain layers' template variables)"},
        {"septic tank", "table", "templates (@_o_osadnik)", "82 (item 10: @_o_osadnik empty with a tank)"},
        // The bill counts a closing box for every end sump the page marks.
        {"count of closing boxes", "project's objects", "bill", "82 (item 13: closing boxes counted two ways)"},
        // The library's positions keyed by the bill's names in the language
        // the program shows.
        {"unit price of ", "estimate in ", "estimate in Polish", "82 (item 16: a library key of the language shown)"},
        {"net total", "estimate in ", "estimate in Polish", "82 (item 16: a library key of the language shown)"},
        // The printed estimate silent about what it leaves out or prices
        // at nothing.
        {"bill line the cost template prices nowhere: ", "bill", "printed estimate",
         "82 (item 17: the printed estimate silent)"},
        {"position priced at 0: ", "estimate", "printed estimate", "82 (item 17: the printed estimate silent)"},
        // The bill and the estimate in different units.
        {"unit of ", "bill", "printed estimate", "82 (item 19: bill and estimate in different units)"},
        {"pipe bought in bars: ", "bill", "printed estimate", "82 (item 19: bill and estimate in different units)"},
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
