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
