// The second computation against the program's printed figures (see the
// header). The figures are read as the agreement check reads them (the
// statistics window and its bill copied by its button, the templates'
// variables filled by the document generator) and compared through the
// check's own rounding of printed numbers.
#include "support/guide_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>

#include "files/language.h"
#include "files/project_writer.h"
#include "halvoren_build_paths.h"
#include "model/messages.h"
#include "model/records.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/agreement_parts.h"
#include "support/guide_quantities.h"

namespace guide_check {

namespace {

using guide_quantities::figures;

// The label of each statistics row in a failure's words: rows() prints row_names[r] beside
// f.rows[r] and c.values[r], so the order here has to follow guide_quantities' row indices
// (fr_depth_max and the others).
const char* const row_names[guide_quantities::figure_row_count] = {"excavation",
                                                                   "trench excavation",
                                                                   "excavation for manholes",
                                                                   "excavation for plant works",
                                                                   "sidefill",
                                                                   "bedding",
                                                                   "embankment",
                                                                   "greatest depth",
                                                                   "smallest depth",
                                                                   "greatest slope",
                                                                   "smallest slope",
                                                                   "length",
                                                                   "count of segments",
                                                                   "longest segment",
                                                                   "turf",
                                                                   "trench walls",
                                                                   "soil to replace",
                                                                   "infrastructure area"};

// A line's name as a person reads it: a decimal comma between digits read
// as a point, blanks at the ends left off.
std::string canonical(const std::string& name) {
    // Trimmed first, so a comma that ends up at either end after trimming is never rewritten;
    // "Piasek 0,40 m" reads as "Piasek 0.40 m", while in "a, b" the comma stays because its
    // neighbours are not digits.
    std::string s = Trim(name);
    // The loop starts at 1 and stops one short of the end so that s[i - 1] and s[i + 1] always
    // exist; written as i + 1 < size, a name shorter than three characters skips the loop without
    // an unsigned underflow.
    for (std::size_t i = 1; i + 1 < s.size(); ++i)
        if (s[i] == ',' && std::isdigit(static_cast<unsigned char>(s[i - 1])) &&
            std::isdigit(static_cast<unsigned char>(s[i + 1])))
            s[i] = '.';
    return s;
}

// A value with all its digits, for the failure's words.
std::string precise(double v) {
    // With %.12g a whole value loses its fraction (144.0 gives "144") and no trailing zeros are
    // printed; 64 bytes is far more than the longest such text needs.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.12g", v);
    return buffer;
}

// Both sides of every comparison pass through here, so blanks at the ends never count as a
// difference and both texts take the same form from agreement::with_point before they are compared
// as strings.
std::string shown(const std::string& text) { return agreement::with_point(Trim(text)); }

// An empty prefix never matches, so a language key whose message is missing (msg gives "") or
// starts with '%' cannot mark every bill line as ruled; rfind from position 0 only tests the
// start.
bool starts_with(const std::string& s, const std::string& prefix) { return !prefix.empty() && s.rfind(prefix, 0) == 0; }

// The fixed text of a language pattern before its first '%', e.g. "Rura %s" gives "Rura "; with no
// '%' find gives npos and substr keeps the whole message.
std::string pattern_start(const char* key) {
    const std::string p = msg(key, "");
    return p.substr(0, p.find('%'));
}

// Gathers the comparisons for one project: out.compared counts every figure checked, whether it
// agrees or not, and out.found holds one entry per disagreement, each stamped with the project.
struct checker {
    std::string project;
    outcome out;

    void found(const std::string& place, const std::string& figure, const std::string& program,
               const std::string& guide) {
        // The last field, the issue, stays empty here; expect_quantities_by_the_guide fills it
        // when the disagreement matches a known one.
        out.found.push_back({project, place, figure, program, guide, ""});
    }

    void compare(const std::string& place, const std::string& figure, const std::string& program,
                 const std::string& guide) {
        ++out.compared;
        if (shown(program) != shown(guide)) found(place, figure, program, guide);
    }

    // Compares one statistics copy row by row with the guide's figures for the same profile,
    // network or project.
    void rows(const std::string& of, const figures& f, const agreement::statistics_copy& c) {
        for (int r = 0; r < guide_quantities::figure_row_count; ++r) {
            const bool depth = r == guide_quantities::fr_depth_max || r == guide_quantities::fr_depth_min;
            const bool slope = r == guide_quantities::fr_slope_max || r == guide_quantities::fr_slope_min;
            const bool segment = r == guide_quantities::fr_length || r == guide_quantities::fr_sections ||
                                 r == guide_quantities::fr_section_max;
            // Rows whose group the guide's figures leave out (depths, slopes or segments flagged
            // false) are skipped and not counted as compared.
            if ((depth && !f.depths) || (slope && !f.slopes) || (segment && !f.segments)) continue;
            // A copy with fewer values than rows reads as "(no row)", which never equals a printed
            // number, so such a row is always reported.
            const std::string text = static_cast<std::size_t>(r) < c.values.size() ? c.values[r] : "(no row)";
            // The count of segments is printed as a whole number; every other row is printed with
            // two decimals.
            const int decimals = r == guide_quantities::fr_sections ? 0 : 2;
            ++out.compared;
            const std::string guide = agreement::printed(decimals, f.rows[r]);
            // The guide's unrounded value follows in parentheses so a failure shows how close to a
            // rounding edge it was.
            if (shown(text) != guide)
                found("statistics of " + of, row_names[r], text, guide + " (" + precise(f.rows[r]) + ")");
        }
    }

    // The starts of the lines whose figures the guide gives: a line of
    // these the guide does not make is a disagreement; any other is told as
    // one the guide gives no rule for.
    std::vector<std::string> ruled_starts() const {
        std::vector<std::string> out;
        for (const char* key : {"msg_MatPipe",
                                "msg_MatConcentricPipe",
                                "msg_MatManhole",
                                "msg_MatWMManhole",
                                "msg_MatBeginDrainSump",
                                "msg_MatEndDrainSump",
                                "msg_MatEndSandFilterSump",
                                "msg_MatAerationSump",
                                "msg_MatDrop",
                                "msg_MatCasingPipe",
                                "msg_Sand2",
                                "msg_Sand",
                                "msg_Gravel",
                                "msg_Geotextile",
                                "msg_Soil",
                                "msg_TrenchExcavation",
                                "msg_PitsExcavation",
                                "msg_PlantExcavation",
                                "msg_MatDamper",
                                "msg_MatValve",
                                "msg_MatDeaerator",
                                "msg_MatDrainValve",
                                "msg_MatStreetWaterPump",
                                "msg_MatGasBox",
                                "msg_MatElbow",
                                "msg_MatGroundHydrant",
                                "msg_MatUndergroundHydrant",
                                "msg_MatGutter",
                                "msg_MatWaterMeterSet",
                                "msg_MatClampSaddle",
                                "msg_MatBranch",
                                "msg_MatPipeTee",
                                "msg_MatWaterMeter",
                                "msg_MatNonReturnValve",
                                "msg_Stack",
                                "msg_VentCowl",
                                "msg_Roof",
                                "msg_Transition",
                                "msg_TransitionVariousDiameters",
                                "msg_Reducer"})
            out.push_back(pattern_start(key));
        return out;
    }

    void bill(const std::string& of, const figures& f, const std::vector<agreement::bill_text_line>& lines) {
        const std::string place = "bill of " + of;
        std::map<std::string, std::vector<const agreement::bill_text_line*>> by_name;
        // Pointers into `lines`, which outlive the map because both live only for this call; lines
        // sharing a canonical name land in one bucket.
        for (const agreement::bill_text_line& l : lines) by_name[canonical(l.name)].push_back(&l);
        std::set<std::string> matched;
        for (const guide_quantities::bill_line& e : f.bill) {
            const std::string name = canonical(e.name);
            const auto it = by_name.find(name);
            const std::string guide = agreement::printed(2, e.quantity);
            if (it == by_name.end()) {
                // A guide line the program has no line for is skipped when its quantity is under
                // half a hundredth in size; otherwise it is reported as "(no line)".
                if (std::fabs(e.quantity) < 0.005) continue;
                ++out.compared;
                found(place, e.name, "(no line)", guide + " (" + e.words + ")");
                continue;
            }
            // Names taken by a guide line are kept so the second loop looks only at program lines
            // the guide did not make.
            matched.insert(name);
            ++out.compared;
            // Lines of one name ("sumps: each on its own") count together.
            std::string program = it->second.front()->quantity;
            // Several lines of one name are summed and the sum is reprinted at two decimals; a
            // quantity read_number cannot read adds nothing. A single line is compared as the
            // program printed it.
            if (it->second.size() > 1) {
                double sum = 0;
                for (const auto* l : it->second) {
                    double v = 0;
                    if (agreement::read_number(l->quantity, v)) sum += v;
                }
                program = agreement::printed(2, sum);
            }
            if (shown(program) != guide) found(place, e.name, program, guide + " (" + e.words + ")");
        }
        // A line of the program the guide does not make: a disagreement
        // where the guide rules its kind, else told as one it gives no rule
        // for.
        const std::vector<std::string> ruled = ruled_starts();
        // Each program line no guide line matched: its quantities are summed the same way, and a
        // total under half a hundredth in size is ignored.
        for (const auto& [name, ls] : by_name) {
            if (matched.count(name)) continue;
            double q = 0;
            for (const auto* l : ls) {
                double v = 0;
                if (agreement::read_number(l->quantity, v)) q += v;
            }
            if (std::fabs(q) < 0.005) continue;
            bool is_ruled = false;
            // Names are canonical already, so the rule's start is made canonical too before the
            // prefix test.
            for (const std::string& s : ruled) is_ruled = is_ruled || starts_with(name, canonical(s));
            if (is_ruled) {
                ++out.compared;
                found(place, ls.front()->name, ls.front()->quantity, "(no line)");
            } else {
                // The name up to its first digit names the kind; "Rura PVC 160" is told as "a bill
                // line "Rura PVC..."", and a name with no digit is kept whole. Each kind is told
                // once.
                const std::string start = name.substr(0, name.find_first_of("0123456789"));
                const std::string told = "a bill line \"" + Trim(start) + "...\"";
                if (std::find(out.unruled.begin(), out.unruled.end(), told) == out.unruled.end())
                    out.unruled.push_back(told);
            }
        }
    }
};

}  // namespace

outcome quantities_by_the_guide(const std::string& project) {
    checker c;
    c.project = project;
    const model_state& m = model();
    // With no profile there is nothing to compute; the outcome comes back with nothing compared.
    if (m.profiles.empty()) return c.out;
    // The project as it stands, saved to a file of its own through the
    // program's writer (the save changes nothing of the project).
    const std::string file = folders().config_folder + "guide_check.hlv";
    write_project_file(file);
    guide_quantities::options o;
    // The guide uses the program's language file if one is set, else the Polish one, so that
    // message names match the bill.
    o.language_file = language_file.empty() ? language_file_of("polski") : language_file;
    o.user_settings = folders().config_folder + "halvoren.ini";
    o.objects_folder = folders().config_folder + "objects";
    // Without an objects folder in the configuration, the definitions shipped in the source tree
    // are used.
    if (!DirectoryExists(o.objects_folder)) o.objects_folder = std::string(HALVOREN_SOURCE_DIR) + "/resources/objects";
    // The guide rounds with the same two-decimal printing the check compares with.
    o.printed = [](double v) { return agreement::printed(2, v); };
    const guide_quantities::result r = guide_quantities::compute(file, o);
    DeleteFile(file);
    // The guide's own list of figures it has no rule for starts the outcome's list; bill() adds
    // the program's unmatched kinds to it.
    c.out.unruled = r.unruled;

    const agreement::statistics_window w = agreement::read_statistics_window();
    // If the statistics window could not be read, nothing is compared and only the guide's unruled
    // list is returned.
    if (!w.opened) return c.out;
    // Profiles are paired by position up to the shorter list; a profile the window copy did not
    // read is skipped.
    for (std::size_t p = 0; p < r.profiles.size() && p < w.profiles.size(); ++p) {
        if (!w.profiles[p].read) continue;
        const std::string of = r.profile_names[p];
        c.rows(of, r.profiles[p], w.profiles[p]);
        c.bill(of, r.profiles[p], w.profiles[p].bill);
    }
    if (w.project.read) {
        c.rows("the project", r.project, w.project);
        c.bill("the project", r.project, w.project.bill);
    }
    const std::string letters = network_letters;
    // The window's k-th network bill pairs with the k-th letter of network_letters; a bill the
    // guide has no profile for is one disagreement if the absolute values of its lines add up to
    // more than zero.
    for (std::size_t k = 0; k < w.networks.size() && k < letters.size(); ++k) {
        const auto it = r.networks.find(letters[k]);
        if (it == r.networks.end()) {
            double any = 0;
            for (const auto& l : w.networks[k].second) {
                double v = 0;
                if (agreement::read_number(l.quantity, v)) any += std::fabs(v);
            }
            if (any > 0) c.found("bill of " + w.networks[k].first, "(its lines)", "lines", "(no profile)");
            continue;
        }
        c.bill(w.networks[k].first, it->second, w.networks[k].second);
    }
    // The templates' variables.
    const agreement::template_values t = agreement::read_template_values();
    // Every variable the guide computes is looked up among the template's project values; one the
    // template lacks reads "(none)" and is reported.
    for (const auto& [name, value] : r.variables) {
        const auto it = t.project.find(name);
        const std::string program = it == t.project.end() ? "(none)" : it->second;
        // Counts of collisions, pumping stations, drains and beds, and the length of a drain, are
        // compared as whole numbers; the rest are compared with two decimals.
        const int decimals = name == "stat_ailosc_kolizji" || name == "stat_ailosc_pompowni" ||
                                     name == "o_drenaz_ilosc_nitek" || name == "o_drenaz_ilosc_poletek" ||
                                     name == "o_drenaz_dlugosc_nitki"
                                 ? 0
                                 : 2;
        // A variable the template writes as a whole number reads as one.
        std::string guide = agreement::printed(decimals, value);
        // If the template printed a point anyway, e.g. "18.00" for 18, the guide's value is
        // printed with two decimals before the comparison.
        if (decimals == 0 && program.find('.') != std::string::npos) guide = agreement::printed(2, value);
        ++c.out.compared;
        if (shown(program) != guide) c.found("templates", "@_" + name, program, guide + " (" + precise(value) + ")");
    }
    return c.out;
}

outcome expect_quantities_by_the_guide(const std::string& project) {
    return expect_quantities_by_the_guide(project, known_disagreements());
}

outcome expect_quantities_by_the_guide(const std::string& project, const std::vector<disagreement>& known) {
    outcome o = quantities_by_the_guide(project);
    // Two disagreements are the same when project and place match and the figure, the program text
    // and the guide text before " (" agree, so the unrounded value or the words in parentheses may
    // differ.
    const auto same = [](const disagreement& a, const disagreement& b) {
        return a.project == b.project && a.place == b.place && canonical(a.figure) == canonical(b.figure) &&
               shown(a.program) == shown(b.program) &&
               a.guide.substr(0, a.guide.find(" (")) == b.guide.substr(0, b.guide.find(" ("));
    };
    // A known disagreement gets its issue and is only printed; any other fails the test.
    for (disagreement& d : o.found) {
        const auto it = std::find_if(known.begin(), known.end(), [&](const disagreement& k) { return same(k, d); });
        const std::string text =
            d.figure + " in " + d.place + " of " + d.project + ": program " + d.program + " vs guide " + d.guide;
        if (it != known.end()) {
            d.issue = it->issue;
            std::cout << "known disagreement with the guide (" << it->issue << "): " << cp1250_to_utf8(text) << "\n";
        } else {
            ADD_FAILURE() << "the program and the guide disagree: " << cp1250_to_utf8(text);
            // The entry a decided disagreement takes in guide_known.cpp.
            if (std::getenv("HALVOREN_GUIDE_ENTRIES")) {
                // Turns text into a C++ string literal: quotes and backslashes are escaped, and
                // any byte of 0x80 or above marks the literal with _cp.
                const auto literal = [](const std::string& t) {
                    const std::string u = cp1250_to_utf8(t);
                    std::string out = "\"";
                    bool wide = false;
                    for (const char c : u) {
                        if (c == '"' || c == '\\') out += '\\';
                        wide = wide || static_cast<unsigned char>(c) >= 0x80;
                        out += c;
                    }
                    return out + (wide ? "\"_cp" : "\"");
                };
                const std::string guide = d.guide.substr(0, d.guide.find(" ("));
                std::cout << "ENTRY {" << literal(d.project) << ", " << literal(d.place) << ", " << literal(d.figure)
                          << ", " << literal(d.program) << ", " << literal(guide) << ", \"?\"},\n";
            }
        }
    }
    // A known entry for this project that no longer turns up fails, so it must be taken off the
    // list; entries of other projects are ignored.
    for (const disagreement& k : known) {
        if (k.project != project) continue;
        if (std::none_of(o.found.begin(), o.found.end(), [&](const disagreement& d) { return same(k, d); }))
            ADD_FAILURE() << "a known disagreement with the guide (" << k.issue << ") is no longer found: "
                          << cp1250_to_utf8(k.figure + " in " + k.place + " of " + k.project + ": program " +
                                            k.program + " vs guide " + k.guide);
    }
    // Figures the guide gives no rule for are only told, never failed.
    for (const std::string& u : o.unruled) std::cout << "the guide gives no rule: " << cp1250_to_utf8(u) << "\n";
    return o;
}

}  // namespace guide_check
