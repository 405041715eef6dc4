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
        kinds::half_rounded,         kinds::rounded_twice,       kinds::centimetre,
        kinds::page_drain_length,    kinds::box_a_drain_further, kinds::tank_run,
        kinds::fixed_drain_width,    kinds::empty_variable,      kinds::marked_end_sumps,
        kinds::unpriced_in_language, kinds::priced_nowhere,      kinds::priced_at_0,
        kinds::count_word,           kinds::bought_in_bars,      kinds::dug_for_casing,
        kinds::two_widths,           kinds::walked_length,       kinds::scheme_place,
        kinds::flow_below,           kinds::outer_diameter,      kinds::table_order,
    };
    return list;
}

std::string kinded(const char* kind, const std::string& quantity) { return std::string(kind) + ": " + quantity; }

const std::vector<known_disagreement>& known_disagreements() {
    static const std::vector<known_disagreement> list = {
        // --- One rounding for every printed number (82 item 1).
        // A number at a half of its last printed decimal is rounded one way
        // in the table and another on a sheet: -1.125 % is -1.13 in the
        // table, -1.12 on the profile sheet; 125.175 is 125.18 in the table
        // and 125.17 on the sump sheet.
        {kinds::half_rounded, "", "table", "sheet", "82 (item 1: one rounding for every printed number)"},
        {kinds::half_rounded, "", "table", "scheme", "82 (item 1: one rounding for every printed number)"},
        {kinds::half_rounded, "", "table", "section", "82 (item 1: one rounding for every printed number)"},
        // The statistics window prints through "%f": 2.525 (a depth of
        // 112.455 - 109.930) is 2.53 in the table and the templates, 2.52
        // in the window.
        {kinds::half_rounded, "", "statistics", "", "82 (item 1: one rounding for every printed number)"},
        {kinds::half_rounded, "", "bill", "templates", "82 (item 1: one rounding for every printed number)"},
        // The profile sheet rounds a number first to two more decimals, then
        // that half toward plus infinity: a length of 31.43496 m is 31.4350,
        // then 31.44, where the table has 31.43; a slope of -0.605034 % is
        // -0.6050, then -0.60, where the table has -0.61.
        {kinds::rounded_twice, "", "table", "profile sheet", "82 (item 1: one rounding for every printed number)"},

        // --- The network files (82 item 2; 83 items 2, 3, 8).
        // Levels and lengths written to the centimetre.
        {kinds::centimetre, "", "table", "SWMM", "82 (item 2: levels and lengths to the millimetre)"},
        {kinds::centimetre, "", "table", "EPANET", "82 (item 2: levels and lengths to the millimetre)"},
        // A plastic pipe goes out at its typed outer diameter, not the bore
        // its material's shipped series gives.
        {kinds::outer_diameter, "bore ", "shipped series", "SWMM", "83 (item 2: plastic pipes at their bore)"},
        {kinds::outer_diameter, "bore ", "shipped series", "EPANET", "83 (item 2: plastic pipes at their bore)"},
        // On a profile drawn against its flow each conduit carries the
        // summed flow of the node below it.
        {kinds::flow_below, "flow in ", "SWMM Q0", "", "83 (item 3: conduits drawn against their flow)"},
        // The scheme steps each node by its segment's length from the one
        // before (at most 20 m) and leaves the typed coordinates; the
        // network files carry the scheme's places.
        {kinds::walked_length, "place of node ", "table coordinates", "scheme",
         "83 (item 8: the scheme at the typed coordinates)"},
        // Each profile walks from its own start, so a node that profiles
        // share is drawn (and labelled) once for each of them.
        {kinds::drawn_per_profile, "manhole ", "table", "scheme", "83 (item 9: a shared node drawn twice)"},
        {kinds::scheme_place, "place of node ", "table coordinates", "SWMM",
         "83 (item 8: the scheme at the typed coordinates)"},
        {kinds::scheme_place, "place of node ", "table coordinates", "EPANET",
         "83 (item 8: the scheme at the typed coordinates)"},

        // --- Sheets a contractor orders from (84 item 18).
        // A manhole sheet names its pipes' nodes by the table's order: on a
        // profile drawn against its flow the inlet is said to come from the
        // node downstream.
        {kinds::table_order, "flow between ", "table", "sump sheet", "84 (item 18: every pipe at a manhole)"},

        // --- One rule for each quantity (82 items 7 to 10, 13).
        // The bill's drains and the templates' drain length are the drainage
        // page's, not the table's drain segment's.
        {kinds::page_drain_length, "drain pipe ", "table", "bill", "82 (item 7: one drain length)"},
        {kinds::page_drain_length, "drain length", "table", "templates (@_o_drenaz_dlugosc_nitki)",
         "82 (item 7: one drain length)"},
        // The distribution pipes from the box one drain further on; a field
        // of one drain has its box at a second drain it lacks, the drain
        // drawn beside the route and the route described besides.
        {kinds::box_a_drain_further, "distribution pipes ", "treatment panel", "bill",
         "82 (item 9: the distribution pipes one drain off)"},
        {kinds::box_a_drain_further, "drains of ", "treatment panel", "treatment-plant sheet",
         "82 (item 9: the distribution pipes one drain off)"},
        // A tank's run: the table shows no slope, the templates its fall.
        {kinds::tank_run, "", "node table", "templates (@_td_", "82 (item 8: a tank's segment has no slope)"},
        // The templates' drain layers of a fixed 0.5 m width; no tank named.
        {kinds::fixed_drain_width, "", "bill", "templates (@_o_drenaz_objetosc_",
         "82 (item 10: the drain layers' template variables)"},
        {kinds::empty_variable, "septic tank", "table", "templates (@_o_osadnik)",
         "82 (item 10: @_o_osadnik empty with a tank)"},
        // The bill counts a closing box for every end sump the page marks.
        {kinds::marked_end_sumps, "count of closing boxes", "project's objects", "bill",
         "82 (item 13: closing boxes counted two ways)"},

        // --- An estimate that leaves nothing out (82 items 16, 17, 19).
        // The library's positions keyed by the bill's names in the language
        // the program shows: an English estimate prices the manholes at 0.
        {kinds::unpriced_in_language, "unit price of ", "estimate in ", "estimate in Polish",
         "82 (item 16: a library key of the language shown)"},
        {kinds::unpriced_in_language, "net total", "estimate in ", "estimate in Polish",
         "82 (item 16: a library key of the language shown)"},
        // The printed estimate silent about what it leaves out or prices
        // at nothing.
        {kinds::priced_nowhere, "", "bill", "printed estimate", "82 (item 17: the printed estimate silent)"},
        {kinds::priced_at_0, "", "estimate", "printed estimate", "82 (item 17: the printed estimate silent)"},
        // The bill and the estimate in different units.
        {kinds::count_word, "unit of ", "bill", "printed estimate",
         "82 (item 19: bill and estimate in different units)"},
        {kinds::bought_in_bars, "quantity of ", "bill", "printed estimate",
         "82 (item 19: bill and estimate in different units)"},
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
