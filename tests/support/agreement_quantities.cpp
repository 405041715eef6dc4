// The agreement check of the quantities: the statistics window and the bill
// as the user copies them, the document templates' variables, the node
// table's HTML and CSV files, the drainage field, and the estimate as it
// is printed. Every number is compared as the documents print it: a
// printed number equals the source value put through the program's rounding
// of printed numbers, and two documents that print one value print the same
// digits; a tolerance stands only where a document prints a sum of values
// another prints rounded, with its bound worked out beside it.
#include "support/agreement_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cctype>
#include <cmath>
#include <limits>
#include <cstring>
#include <map>
#include <numbers>
#include <regex>
#include <set>

#include "costing/bill.h"
#include "files/language.h"
#include "forms/kosztorys.h"
#include "forms/opcje.h"
#include "forms/raport.h"
#include "forms/rys1.h"
#include "forms/skojarzone.h"
#include "model/columns.h"
#include "model/cost_state.h"
#include "model/drainage.h"
#include "model/messages.h"
#include "model/objects.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/sumps.h"
#include "model/tanks.h"
#include "model/warnings.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/ini.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "platform/sysutils.h"

namespace agreement {

namespace {

// Half a unit of the second decimal, the place every quantity document
// prints to, and a margin for the binary noise of a sum.
constexpr double half_cent = 0.005;
constexpr double noise = 1e-9;

// Two documents that print one value print the same digits.
void same_text(const std::string& quantity, const std::string& place_a, const std::string& a,
               const std::string& place_b, const std::string& b) {
    count_compared(place_a, place_b);
    if (with_point(Trim(a)) != with_point(Trim(b))) disagree(quantity, place_a, a, place_b, b);
}

// The same, for a value whose source is known: two texts a unit of their
// last decimal apart, of a source that lies on a half of that unit (as the
// rounding of printed numbers takes it: within 1e-6 of the unit), are two
// roundings of one value, told as such.
void same_text(const std::string& quantity, const std::string& place_a, const std::string& a,
               const std::string& place_b, const std::string& b, double source) {
    const std::string x = with_point(Trim(a)), y = with_point(Trim(b));
    if (x == y) {
        count_compared(place_a, place_b);
        return;
    }
    double u = 0, v = 0;
    const int decimals = decimals_of(x);
    if (read_number(x, u) && read_number(y, v) && decimals == decimals_of(y) && std::isfinite(source)) {
        const double unit = std::pow(10.0, -decimals);
        const double scaled = std::fabs(source) / unit;
        const bool half = std::fabs(scaled - std::floor(scaled) - 0.5) <= 1e-6;
        if (half && std::fabs(std::fabs(u - v) - unit) < unit / 10) {
            same_text(kinded(kinds::half_rounded, quantity + " (" + trimmed(source) + ")"), place_a, a, place_b, b);
            return;
        }
    }
    same_text(quantity, place_a, a, place_b, b);
}

double number_of(const std::string& text) {
    double v = 0;
    return read_number(text, v) ? v : std::numeric_limits<double>::quiet_NaN();
}

// A printed sum against the texts of its parts, each printed rounded to
// the second decimal: the parts' rounding errors (half a cent each) and the
// sum's own add up to the bound.
void sum_agrees(const std::string& quantity, const std::string& place_a, const std::vector<std::string>& parts,
                const std::string& place_b, const std::string& sum_text) {
    double sum = 0;
    std::string shown;
    for (const std::string& p : parts) {
        sum += number_of(p);
        shown += (shown.empty() ? "" : " + ") + p;
    }
    const double bound = half_cent * static_cast<double>(parts.size() + 1) + noise;
    agree(quantity, place_a, {sum, shown + " = " + fixed(2, sum)}, place_b, {number_of(sum_text), sum_text}, bound);
}

const model_state& mdl() { return model(); }

// The statistics window's rows, named as a person reads them.
const char* const row_names[stat_row_count] = {"excavation",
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

// The values behind each row of the statistics window, as the project
// holds them: of one profile, or of every profile included.
std::array<double, stat_row_count> statistics_source(int profile) {
    const model_state& m = mdl();
    if (profile < 0) {
        const project_statistics& s = m.project.statistics;
        return {s.volume_excavation,  s.volume_trench,      s.volume_pits,       s.volume_plant,
                s.volume_sidefill,    s.volume_bedding,     s.volume_embankment, s.depth_max,
                s.depth_min,          s.slope_max,          s.slope_min,         s.length,
                s.sections_quantity,  s.section_max,        s.turf_area,         s.walls_area,
                s.volume_to_exchange, s.infrastructure_area};
    }
    const odcinek& p = m.profiles[static_cast<std::size_t>(profile)];
    const auto& v = p.volume_totals;
    const profile_statistics& s = p.statistics;
    return {v[vs_volume_excavation],
            v[vs_volume_trench],
            v[vs_volume_pits],
            v[vs_volume_plant],
            v[vs_volume_sidefill],
            v[vs_volume_bedding],
            v[vs_volume_embankment],
            s.depth_max,
            s.depth_min,
            s.slope_max,
            s.slope_min,
            p.length,
            s.sections_quantity,
            s.section_max,
            v[vs_turf_area],
            v[vs_walls_area],
            v[vs_volume_to_exchange],
            v[vs_infrastructure_area]};
}

// A slope in the unit the settings show slopes in: per cent, per mille,
// or 1:n.
double in_slope_unit(double per_cent) {
    switch (topcje->cb_GradientMode->ItemIndex()) {
        case 1: return per_cent * 10;
        case 2: return per_cent == 0 ? 0 : 100 / per_cent;
        default: return per_cent;
    }
}

std::string entry_name(int profile) {
    return profile < 0 ? std::string("the project") : mdl().profiles[static_cast<std::size_t>(profile)].nazwa;
}

const statistics_copy& entry_of(const statistics_window& w, int profile) {
    return profile < 0 ? w.project : w.profiles[static_cast<std::size_t>(profile)];
}

std::string row_text(const statistics_copy& c, int row) {
    return static_cast<std::size_t>(row) < c.values.size() ? Trim(c.values[static_cast<std::size_t>(row)]) : "";
}

// The part of a language pattern before its first conversion: the fixed
// start of every bill line made from it.
std::string pattern_start(const std::string& pattern) { return pattern.substr(0, pattern.find('%')); }

bool starts_with(const std::string& s, const std::string& prefix) { return !prefix.empty() && s.rfind(prefix, 0) == 0; }

// The bill's texts of the earth and aggregate lines, in the language in use.
struct bill_names {
    std::string trench = msg("msg_TrenchExcavation", "Wykop liniowy");
    std::string pits = msg("msg_PitsExcavation", "Wykopy pod studzienki");
    std::string plant = msg("msg_PlantExcavation", "Wykopy pod obiekty oczyszczalni");
    std::string sand2 = msg("msg_Sand2", "Piasek - podsypka i obsypka");
    std::string sand = msg("msg_Sand", "piasek");
    std::string gravel = msg("msg_Gravel", "żwir gran. 20-40 mm"_cp);
    std::string geotextile = msg("msg_Geotextile", "geowłóknina"_cp);
    std::string soil = msg("msg_Soil", "Ziemia");
    std::string manhole = pattern_start(msg("msg_MatManhole", "Studzienka śred. %g m, wys. %f m"_cp));
    std::string meter_manhole =
        pattern_start(msg("msg_MatWMManhole", "Studzienka wodomierzowa śred. %g m, wys. %f m"_cp));
    std::string begin_box = pattern_start(msg("msg_MatBeginDrainSump", "Studzienka rozdzielcza śred. %g m"_cp));
    std::string end_box = pattern_start(msg("msg_MatEndDrainSump", "Studzienka zamykająca śred. %g m"_cp));
    std::string filter_box = pattern_start(msg("msg_MatEndSandFilterSump", "Studzienka zbierająca śred. %g m"_cp));
    std::string aeration_box = pattern_start(msg("msg_MatAerationSump", "Studzienka napowietrzająca śred. %g m"_cp));
    std::string casing = pattern_start(msg("msg_MatCasingPipe", "rura osłonowa %s"_cp));
};

const bill_text_line* line_named(const std::vector<bill_text_line>& bill, const std::string& name) {
    for (const bill_text_line& l : bill)
        if (l.name == name) return &l;
    return nullptr;
}

// The number of metres a line names right after its pattern's start: the
// diameter of "Studzienka śred. 1.2 m, wys. 2.00 m"; -1 when none.
double line_metres_after(const std::string& name, const std::string& prefix) {
    double v = 0;
    std::string rest = name.substr(prefix.size());
    rest = rest.substr(0, rest.find(' '));
    if (!rest.empty() && rest.back() == ',') rest.pop_back();
    return read_number(rest, v) ? v : -1;
}

// What the last statistics window and templates showed, for the estimate's
// comparisons after them.
statistics_window last_window;
template_values last_templates;
bool documents_read = false;

// ---------------------------------------------------------------------------
// The statistics window: each value the source through the rounding of
// printed numbers; the lengths, counts and extremes as the table shows
// them.

void compare_statistics_rounding(const statistics_window& w) {
    const int profiles = static_cast<int>(mdl().profiles.size());
    for (int p = -1; p < profiles; ++p) {
        const statistics_copy& c = entry_of(w, p);
        if (!c.read) continue;
        const std::array<double, stat_row_count> source = statistics_source(p);
        for (int row = 0; row < stat_row_count; ++row) {
            double v = source[static_cast<std::size_t>(row)];
            if (row == sr_slope_max || row == sr_slope_min) v = in_slope_unit(v);
            const int decimals = row == sr_sections ? 0 : 2;
            same_text(std::string(row_names[row]) + " of " + entry_name(p), "statistics", row_text(c, row),
                      "its source through the printed rounding", printed(decimals, v), v);
        }
    }
}

// The table's depths of a profile's nodes, each half of a pair.
std::vector<double> table_depths(uint16_t p) {
    std::vector<double> out;
    for (std::size_t i = 0; i < mdl().profiles[p].nodes.size(); ++i)
        for (const double v : pair_numbers(table_cell_of(p, column_kind::zag, static_cast<int>(i)))) out.push_back(v);
    return out;
}

// A slope as the table shows it (its sign left off) with its size in per
// cent, to find the steepest and the flattest however the unit runs (the
// ratio 1:n runs against the slope).
struct shown_slope_text {
    std::string text;
    double per_cent = 0;
};

std::vector<shown_slope_text> table_slopes(uint16_t p) {
    std::vector<shown_slope_text> out;
    const odcinek& o = mdl().profiles[p];
    const int mode = topcje->cb_GradientMode->ItemIndex();
    for (std::size_t i = 0; i + 1 < o.nodes.size(); ++i) {
        // A tank's run is no pipe: the statistics take no slope of it.
        if (tank_run(o.nodes[i])) continue;
        std::string text = table_cell_of(p, column_kind::spad, static_cast<int>(i));
        if (!text.empty() && text[0] == '-') text.erase(0, 1);
        const double v = number_of(text);
        if (std::isnan(v)) continue;
        out.push_back({text, mode == 1 ? v / 10 : mode == 2 ? (v == 0 ? 0 : 100 / v) : v});
    }
    return out;
}

void compare_statistics_with_table(const std::vector<table_profile>& tables, const statistics_window& w) {
    const model_state& m = mdl();
    std::vector<double> all_depths, all_lengths;
    std::vector<shown_slope_text> all_slopes;
    int segments = 0;
    std::vector<std::string> lengths;
    bool any = false;
    // The greatest of values rounded alike is the rounded greatest: the
    // texts compare exactly.
    const auto extreme_number = [](const std::vector<double>& values, bool greatest) {
        return greatest ? *std::max_element(values.begin(), values.end())
                        : *std::min_element(values.begin(), values.end());
    };
    const auto extreme_slope = [](const std::vector<shown_slope_text>& values, bool greatest) {
        const auto by_size = [](const shown_slope_text& a, const shown_slope_text& b) {
            return a.per_cent < b.per_cent;
        };
        return greatest ? std::max_element(values.begin(), values.end(), by_size)->text
                        : std::min_element(values.begin(), values.end(), by_size)->text;
    };
    // Each extreme against the statistics' own value of it, so that a value
    // on a half that the two print two ways is told as such.
    const auto extremes = [&](const std::string& of, const statistics_copy& c, int profile,
                              const std::vector<double>& depths, const std::vector<double>& l,
                              const std::vector<shown_slope_text>& slopes) {
        const std::array<double, stat_row_count> source = statistics_source(profile);
        const auto at = [&](int row) { return source[static_cast<std::size_t>(row)]; };
        if (!l.empty())
            same_text("longest segment" + of, "table", fixed(2, extreme_number(l, true)), "statistics",
                      row_text(c, sr_section_max), at(sr_section_max));
        if (!depths.empty()) {
            same_text("greatest depth" + of, "table", fixed(2, extreme_number(depths, true)), "statistics",
                      row_text(c, sr_depth_max), at(sr_depth_max));
            same_text("smallest depth" + of, "table", fixed(2, extreme_number(depths, false)), "statistics",
                      row_text(c, sr_depth_min), at(sr_depth_min));
        }
        // The statistics give the slope's size, the table its sign too.
        if (!slopes.empty()) {
            same_text("greatest slope" + of, "table", extreme_slope(slopes, true), "statistics",
                      row_text(c, sr_slope_max), std::fabs(in_slope_unit(at(sr_slope_max))));
            same_text("smallest slope" + of, "table", extreme_slope(slopes, false), "statistics",
                      row_text(c, sr_slope_min), std::fabs(in_slope_unit(at(sr_slope_min))));
        }
    };
    for (std::size_t p = 0; p < m.profiles.size(); ++p) {
        const table_profile& t = tables[p];
        const statistics_copy& c = w.profiles[p];
        if (!c.read || t.nodes.empty()) continue;
        const std::string of = " of " + t.name;
        const auto u = static_cast<uint16_t>(p);
        const std::vector<double> depths = table_depths(u);
        std::vector<double> l;
        for (const table_segment& s : t.segments) l.push_back(number_of(s.length));
        const std::vector<shown_slope_text> slopes = table_slopes(u);
        if (t.nodes.size() >= 2) {
            // The length from the first chainage to the last: two rounded
            // chainages, so within a cent and a half of the printed length.
            const double first = number_of(t.chainage.front()), last = number_of(t.chainage.back());
            agree("length" + of, "table (chainages " + t.chainage.front() + " to " + t.chainage.back() + ")",
                  {last - first, fixed(2, last - first)}, "statistics",
                  {number_of(row_text(c, sr_length)), row_text(c, sr_length)}, 3 * half_cent + noise);
            same_text("count of segments" + of, "table", std::to_string(t.segments.size()), "statistics",
                      row_text(c, sr_sections));
        }
        extremes(of, c, static_cast<int>(p), depths, l, slopes);
        if (!t.drawn) continue;
        any = true;
        segments += static_cast<int>(t.segments.size());
        lengths.push_back(row_text(c, sr_length));
        all_depths.insert(all_depths.end(), depths.begin(), depths.end());
        all_lengths.insert(all_lengths.end(), l.begin(), l.end());
        all_slopes.insert(all_slopes.end(), slopes.begin(), slopes.end());
    }
    if (!any || !w.project.read) return;
    // The project's statistics are those of the profiles it draws.
    sum_agrees("length of the project", "statistics of the drawn profiles", lengths, "statistics",
               row_text(w.project, sr_length));
    same_text("count of segments of the project", "table", std::to_string(segments), "statistics",
              row_text(w.project, sr_sections));
    extremes(" of the project", w.project, -1, all_depths, all_lengths, all_slopes);
}

// ---------------------------------------------------------------------------
// The bill against the table, the statistics and the project's objects.

// The drainage page as it shows the field: its drains, their length, beds,
// spacing, whether the end bar is laid as a drain and the drain of the
// distribution box, counted from 1.
struct drainage_page {
    int drains = 0, length = 0, beds = 1, box = 0;
    double spacing = 0, vent = 0;
    bool end_bar = false, end_bar_drain = false;
};

drainage_page page_of_field() {
    const TForm1& f = *Form1;
    drainage_page d;
    std::sscanf(f.l_DrainageDimensions->Caption().c_str(), "%dx%d", &d.drains, &d.length);
    d.beds = f.se_DrainageBedsAmount->Value();
    d.spacing = settings().distance_between_pipes;
    d.end_bar = f.cb_IsEndBar->Checked();
    d.end_bar_drain = d.end_bar && f.cb_DrainageEndBar->Checked();
    d.vent = number_of(f.e_VentLength->Text());
    if (std::isnan(d.vent)) d.vent = 0;
    for (int row = 0; row < std::min(d.drains, f.sg_FirstSump->RowCount()); ++row)
        if (f.sg_FirstSump->cell_colour(0, row) == clGreen) d.box = row + 1;
    // Where no box is marked, it stands at the second drain (the first of
    // a field of one).
    if (d.box == 0) d.box = std::min(2, d.drains);
    return d;
}

// The pipes of a profile's table by diameter: metres and segments; the
// drains of a drainage field apart.
struct pipe_lengths {
    double metres = 0;
    int segments = 0;
};

std::string diameter_key(const std::vector<double>& d) {
    std::string key;
    for (const double v : d) key += (key.empty() ? "" : "/") + trimmed(v);
    return key;
}

// A bill line's name with the language's word for a pipe put as "Rura ",
// so that it reads as bill_diameter and bill_bars read a line.
std::string as_polish_pipe(const std::string& name) {
    const std::string pipe = pattern_start(msg("msg_MatPipe", "Rura %s %g"));
    return starts_with(name, pipe) ? "Rura " + name.substr(pipe.size()) : name;
}

// A bill line's name as the program's own language (Polish) names it:
// the key of its position in the position library. The name is read back
// through the bill's patterns of the language shown, most literal text
// first, and the parts they hold put into the Polish patterns; a name no
// pattern reads stays.
std::string own_name(const std::string& name) {
    const std::string polish = language_file_of("polski");
    if (language_file.empty() || language_file == polish) return name;
    struct pattern_pair {
        std::regex shown;
        std::string own;
        std::size_t literal = 0;
    };
    static std::string read_for;
    static std::vector<pattern_pair> pairs;
    if (read_for != language_file) {
        read_for = language_file;
        pairs.clear();
        const IniFile shown(language_file), own(polish);
        static const std::regex placeholder("%[-.0-9]*[sdgf]");
        for (const char* key : {"msg_MatConcentricPipe",
                                "msg_MatPipeSystemBars",
                                "msg_MatPipeSystem",
                                "msg_MatPipe",
                                "msg_MatWMManhole",
                                "msg_MatManhole",
                                "msg_MatBeginDrainSump",
                                "msg_MatEndDrainSump",
                                "msg_MatEndSandFilterSump",
                                "msg_MatAerationSump",
                                "msg_Sand",
                                "msg_Gravel",
                                "msg_Soil",
                                "msg_Sand2",
                                "msg_TrenchExcavation",
                                "msg_PitsExcavation",
                                "msg_PlantExcavation",
                                "msg_MatCasingPipe",
                                "msg_MatGasBox",
                                "msg_MatGutter",
                                "msg_MatWaterMeter",
                                "msg_MatDamper",
                                "msg_MatValve",
                                "msg_MatNonReturnValve",
                                "msg_MatWaterMeterSet",
                                "msg_MatBranch",
                                "msg_MatClampSaddle",
                                "msg_MatElbow",
                                "msg_MatElbowWithoutAngle",
                                "msg_VentCowl",
                                "msg_Roof",
                                "msg_MatPipeTee",
                                "msg_Stack",
                                "msg_Transition",
                                "msg_Reducer",
                                "msg_TransitionVariousDiameters",
                                "msg_MatStreetWaterPump",
                                "msg_MatDeaerator",
                                "msg_MatDrainValve",
                                "msg_MatGroundHydrant",
                                "msg_MatUndergroundHydrant"}) {
            const std::string a = shown.ReadString("messages", key, ""), b = own.ReadString("messages", key, "");
            if (a.empty() || b.empty() || a == b) continue;
            std::string expression;
            std::size_t literal = 0, from = 0;
            for (std::sregex_iterator it(a.begin(), a.end(), placeholder), end; it != end; ++it) {
                const std::string text = a.substr(from, static_cast<std::size_t>(it->position()) - from);
                for (const char ch : text) {
                    if (std::strchr(".^$|()[]{}*+?\\", ch)) expression += '\\';
                    expression += ch;
                }
                literal += text.size();
                expression += "(.*?)";
                from = static_cast<std::size_t>(it->position() + it->length());
            }
            for (const char ch : a.substr(from)) {
                if (std::strchr(".^$|()[]{}*+?\\", ch)) expression += '\\';
                expression += ch;
            }
            literal += a.size() - from;
            pairs.push_back({std::regex(expression), b, literal});
        }
        std::stable_sort(pairs.begin(), pairs.end(),
                         [](const pattern_pair& x, const pattern_pair& y) { return x.literal > y.literal; });
    }
    static const std::regex placeholder("%[-.0-9]*[sdgf]");
    // A line whose last words are left out (a hydrant not on a branch)
    // ends without the blank that stood before them.
    const std::string padded = name + " ";
    for (const pattern_pair& p : pairs) {
        std::smatch parts;
        if (!std::regex_match(name, parts, p.shown) && !std::regex_match(padded, parts, p.shown)) continue;
        std::string out;
        std::size_t from = 0, part = 1;
        for (std::sregex_iterator it(p.own.begin(), p.own.end(), placeholder), end; it != end; ++it) {
            out += p.own.substr(from, static_cast<std::size_t>(it->position()) - from);
            if (part < parts.size()) out += parts[part++].str();
            from = static_cast<std::size_t>(it->position() + it->length());
        }
        out += p.own.substr(from);
        while (!out.empty() && out.back() == ' ') out.pop_back();
        return out;
    }
    return name;
}

// The unit codes a unit's text stands for, in the files' words or in any
// language the program has.
std::set<std::string> unit_codes(const std::string& text) {
    static const std::map<std::string, std::set<std::string>> codes = [] {
        std::map<std::string, std::set<std::string>> out;
        for (const koszt_unit& u : koszt_units()) out[u.text].insert(std::to_string(u.code));
        for (const char* language : {"polski", "english"}) {
            const IniFile units(language_file_of(language));
            for (const koszt_unit& u : koszt_units()) {
                const std::string shown = Trim(units.ReadString("Units", std::to_string(u.code), ""));
                if (!shown.empty()) out[shown].insert(std::to_string(u.code));
            }
        }
        return out;
    }();
    const auto it = codes.find(Trim(text));
    return it == codes.end() ? std::set<std::string>{} : it->second;
}

// The bill's name of a plain pipe of a material and diameter.
std::string pipe_line_name(const std::string& material, double diameter) {
    return Format(msg("msg_MatPipe", "Rura %s %g"), {material, diameter});
}

void compare_bill_with_table(const std::vector<table_profile>& tables, const statistics_window& w) {
    const model_state& m = mdl();
    for (std::size_t p = 0; p < m.profiles.size(); ++p) {
        const table_profile& t = tables[p];
        const odcinek& o = m.profiles[p];
        const statistics_copy& c = w.profiles[p];
        if (!c.read || t.nodes.size() < 2) continue;
        const auto u = static_cast<uint16_t>(p);
        const std::string where = "bill of " + o.nazwa;
        // The drainage field's drains, and the distribution pipes its page
        // lays (PVC 110): their bill lines apart, by name.
        const table_segment* drain = nullptr;
        for (const table_segment& s : t.segments)
            if (drainage_field_run(u, s.node)) drain = &s;
        // Each field line: the table's metres and the words that say how
        // they are formed.
        struct field_line {
            double metres = 0;
            std::string words;
        };
        std::map<std::string, field_line> field_lines;  // by the line's name
        std::set<std::string> not_compared;             // the distribution pipes of a page without drains
        if (drain) {
            const drainage_page page = page_of_field();
            const double l = number_of(drain->length);
            const std::vector<double> dd = pair_numbers(drain->diameter);
            const std::string& material = o.nodes[static_cast<std::size_t>(drain->node)].mat;
            const std::string drain_line = pipe_line_name(material, dd.empty() ? 0 : dd.front());
            const auto drain_metres = [&](double length) {
                return (page.drains * length + (page.end_bar_drain ? (page.drains - 1) * page.spacing : 0)) * page.beds;
            };
            field_line& drains = field_lines[drain_line];
            drains.metres += drain_metres(l);
            drains.words = std::to_string(page.drains) + " drains x " + drain->length + " m" +
                           (page.end_bar_drain ? " + the end bar" : "") + " x " + std::to_string(page.beds) + " beds";
            // The distribution pipes run from the marked box to every other
            // drain, one spacing for each drain passed, in every bed; the end
            // bar not laid as a drain joins the drains' ends; the vent is
            // one.
            if (page.box > 0) {
                const auto distribution = [&](int box) {
                    double per_bed = 0;
                    for (int i = 1; i <= page.drains; ++i) per_bed += std::abs(i - box) * page.spacing;
                    if (page.end_bar && !page.end_bar_drain) per_bed += (page.drains - 1) * page.spacing;
                    return page.vent + per_bed * page.beds;
                };
                field_line& pipes = field_lines[pipe_line_name("PVC", 110)];
                pipes.metres += distribution(page.box);
                pipes.words += std::string(pipes.words.empty() ? "" : " + ") + "distribution from the box at drain " +
                               std::to_string(page.box) + " of " + std::to_string(page.drains) + ", " +
                               trimmed(page.spacing) + " m apart, " + std::to_string(page.beds) + " beds, vent " +
                               trimmed(page.vent) + " m";
            } else {
                not_compared.insert(pipe_line_name("PVC", 110));
            }
        }
        // The pipes by diameter, the table's against the bill's.
        std::map<std::string, pipe_lengths> by_table, by_bill;
        std::map<std::string, double> longest_bar;
        for (const table_segment& s : t.segments) {
            double l = 0;
            const std::vector<double> d = pair_numbers(s.diameter);
            // A segment whose diameter is not given shows 0, and the bill
            // has its pipe of diameter 0.
            if (&s == drain || !read_number(s.length, l) || d.empty() || d.front() < 0) continue;
            // A tank's or a device's run is no pipe.
            const wezel& wz = o.nodes.at(static_cast<std::size_t>(s.node));
            if (tank_run(wz)) continue;
            // A pipe is its segment's length, whatever step its level
            // takes at the node.
            const std::string line = d.size() == 1 || d[0] == d[1] ? pipe_line_name(wz.mat, d.front()) : "";
            if (field_lines.count(line)) {
                // Beside the field's pipes in one line: taken off the line.
                field_lines[line].metres += l;
                field_lines[line].words += " + " + s.length + " m of " + segment_name(s);
                continue;
            }
            pipe_lengths& e = by_table[diameter_key(d)];
            e.metres += l;
            ++e.segments;
        }
        for (const bill_text_line& line : c.bill) {
            if (field_lines.count(line.name) || not_compared.count(line.name)) continue;
            const std::string name = as_polish_pipe(line.name);
            std::string d = bill_diameter(name);
            double bar = 0;
            const bool bars = d.empty() && bill_bars(name, d, bar);
            if (d.empty()) continue;
            const std::string key = diameter_key(pair_numbers(d));
            by_bill[key].metres += bars ? number_of(line.quantity) * bar : number_of(line.quantity);
            if (bars) longest_bar[key] = std::max(longest_bar[key], bar);
        }
        for (const auto& [name, want] : field_lines) {
            const bill_text_line* line = line_named(c.bill, name);
            const std::vector<double> dd = pair_numbers(drain->diameter);
            const bool distribution =
                name == pipe_line_name("PVC", 110) &&
                name != pipe_line_name(o.nodes[static_cast<std::size_t>(drain->node)].mat, dd.empty() ? 0 : dd.front());
            const std::string quantity =
                (distribution ? "distribution pipes " : "drain pipe ") + name + " in " + o.nazwa;
            const std::string place = distribution ? "treatment panel" : "table";
            const double billed = line ? number_of(line->quantity) : 0;
            const double bound = half_cent * static_cast<double>(t.segments.size() + 1) + noise;
            count_compared(place, where);
            if (std::fabs(billed - want.metres) <= bound) continue;
            disagree(quantity, place, fixed(2, want.metres) + " m: " + want.words, where,
                     line ? line->quantity : "(no line)");
        }
        for (const auto& [key, l] : by_table) {
            const auto it = by_bill.find(key);
            const std::string quantity = "length of pipe DN " + key + " in " + o.nazwa;
            if (it == by_bill.end()) {
                disagree(quantity, "table", fixed(2, l.metres) + " m", where, "(none)");
                continue;
            }
            if (longest_bar.count(key)) {
                // Pipes of a series cut into bars are bought whole: the
                // bars cover the pipe and exceed it by less than a bar a
                // segment.
                count_compared("table", where);
                const double bought = it->second.metres, waste = bought - l.metres;
                if (waste < -half_cent * l.segments - noise || waste >= longest_bar.at(key) * l.segments)
                    disagree(quantity, "table", fixed(2, l.metres) + " m", where,
                             fixed(2, bought) + " m in bars of at most " + trimmed(longest_bar.at(key)) + " m");
                continue;
            }
            // Each segment's length rounded in the table, the bill's sum
            // rounded once.
            agree(quantity, "table", {l.metres, fixed(2, l.metres) + " m"}, where,
                  {it->second.metres, fixed(2, it->second.metres) + " m"}, half_cent * (l.segments + 1) + noise);
        }
        for (const auto& [key, l] : by_bill)
            if (!by_table.count(key))
                disagree("length of pipe DN " + key + " in " + o.nazwa, "table", "(none)", where,
                         fixed(2, l.metres) + " m");
    }
}

// A line of bars of a pipe series shows the metres they hold: its count
// times the bar's length in its name, printed once rounded. Every bill of
// the window: each profile's, the project's and each network type's.
void compare_bars_with_their_metres(const statistics_window& w) {
    const auto bill_of = [](const std::string& of, const std::vector<bill_text_line>& bill) {
        for (const bill_text_line& line : bill) {
            std::string d;
            double bar = 0;
            if (!bill_bars(as_polish_pipe(line.name), d, bar)) continue;
            const double count = number_of(line.quantity), metres = count * bar;
            const std::string quantity = "metres of " + line.name + " in " + of;
            const std::string words = line.quantity + " x " + trimmed(bar) + " m = " + fixed(2, metres);
            if (line.bought.empty()) {
                count_compared("bill (count x length)", "bill (metres)");
                disagree(quantity, "bill (count x length)", words, "bill (metres)", "(not shown)");
                continue;
            }
            agree(quantity, "bill (count x length)", {metres, words}, "bill (metres)",
                  {number_of(line.bought), line.bought}, half_cent + noise);
        }
    };
    for (std::size_t p = 0; p < w.profiles.size() && p < mdl().profiles.size(); ++p)
        if (w.profiles[p].read) bill_of("bill of " + mdl().profiles[p].nazwa, w.profiles[p].bill);
    if (w.project.read) bill_of("bill of the project", w.project.bill);
    for (const auto& [network, bill] : w.networks) bill_of("bill of " + network, bill);
}

void compare_bill_with_statistics(const statistics_window& w) {
    const bill_names names;
    const int profiles = static_cast<int>(mdl().profiles.size());
    for (int p = -1; p < profiles; ++p) {
        const statistics_copy& c = entry_of(w, p);
        if (!c.read) continue;
        const std::string of = " of " + entry_name(p);
        for (const auto& [name, row] :
             {std::pair{names.trench, sr_trench}, std::pair{names.pits, sr_pits}, std::pair{names.plant, sr_plant}}) {
            const bill_text_line* line = line_named(c.bill, name);
            const std::string stat = row_text(c, row);
            // The bill leaves out an excavation the project has none of.
            if (!line && number_of(stat) == 0) continue;
            same_text(name + of, "statistics", stat, "bill", line ? line->quantity : "(no line)",
                      statistics_source(p)[static_cast<std::size_t>(row)]);
        }
        // The bedding and the sidefill in one line: three roundings.
        const bill_text_line* sand = line_named(c.bill, names.sand2);
        if (sand)
            sum_agrees(names.sand2 + of, "statistics (sidefill + bedding)",
                       {row_text(c, sr_sidefill), row_text(c, sr_bedding)}, "bill", sand->quantity);
        // The soil brought in: the embankment not made from the soil dug out.
        if (const bill_text_line* soil = line_named(c.bill, names.soil); soil && p < 0) {
            const double embankment = number_of(row_text(c, sr_embankment)),
                         exchanged = number_of(row_text(c, sr_to_exchange));
            agree(names.soil + of, "statistics (embankment - soil to replace)",
                  {embankment - exchanged, row_text(c, sr_embankment) + " - " + row_text(c, sr_to_exchange)}, "bill",
                  {number_of(soil->quantity), soil->quantity}, 3 * half_cent + noise);
        }
    }
    // The project's bill, and each network type's, hold the lines of the
    // profiles it draws: its pipes and its earth their sums (a manhole or a
    // fitting two profiles share is counted once: those are the counts').
    if (!w.project.read || mdl().profiles.size() < 2) return;
    const std::string pipe = pattern_start(msg("msg_MatPipe", "Rura %s %g"));
    const auto summed = [&](const std::string& of, const std::vector<bill_text_line>& bill, char network) {
        std::set<std::string> lines;
        for (std::size_t p = 0; p < w.profiles.size(); ++p)
            if (mdl().profiles[p].rysuj && (network == 0 || mdl().profiles[p].networktype == network))
                for (const bill_text_line& l : w.profiles[p].bill) lines.insert(l.name);
        for (const bill_text_line& l : bill) lines.insert(l.name);
        for (const std::string& name : lines) {
            if (!starts_with(name, pipe) && name != names.trench && name != names.pits && name != names.plant &&
                name != names.sand2)
                continue;
            std::vector<std::string> parts;
            for (std::size_t p = 0; p < w.profiles.size(); ++p)
                if (mdl().profiles[p].rysuj && (network == 0 || mdl().profiles[p].networktype == network))
                    if (const bill_text_line* l = line_named(w.profiles[p].bill, name)) parts.push_back(l->quantity);
            const bill_text_line* total = line_named(bill, name);
            sum_agrees(name + " of " + of, "bills of the drawn profiles", parts, "bill",
                       total ? total->quantity : "(no line)");
        }
    };
    summed("the project", w.project.bill, 0);
    // The filter's network types stand in the order of the project's
    // network bills.
    const std::string letters = network_letters;
    for (std::size_t k = 0; k < w.networks.size() && k < letters.size(); ++k)
        summed("the network type " + w.networks[k].first, w.networks[k].second, letters[k]);
}

// The objects of the project's drawn profiles, each node name once: the
// manholes, the treatment plant's boxes, tanks and devices, fittings.
struct project_objects {
    std::map<std::string, int> manholes, meter_manholes;  // by diameter in metres' text
    std::map<std::string, int> boxes;                     // by the bill's pattern start
    std::map<std::string, int> tanks;                     // by the bill's line name
    std::vector<std::pair<int, int>> counted;             // (profile, node) of each object the bill names
};

project_objects objects_of_project(const bill_names& names) {
    const model_state& m = mdl();
    project_objects out;
    std::set<std::string> seen;
    for (std::size_t p = 0; p < m.profiles.size(); ++p) {
        const odcinek& o = m.profiles[p];
        if (!o.rysuj || o.nodes.size() < 2) continue;
        for (std::size_t j = 0; j < o.nodes.size(); ++j) {
            const wezel& w = o.nodes[j];
            if (w.obiekt.empty()) continue;
            const std::string lower = LowerCase(w.obiekt);
            const std::string key = w.wez.empty() ? std::to_string(p) + ":" + std::to_string(j) : w.wez;
            const int node = static_cast<int>(j);
            const auto once = [&](const std::string& kind) { return seen.insert(kind + "\x01" + key).second; };
            if (lower.find("sl-rr") != std::string::npos) {
                if (once("box")) ++out.boxes[names.begin_box];
                out.counted.emplace_back(static_cast<int>(p), node);
            } else if (lower.find("sl-rbou") != std::string::npos) {
                if (once("box")) ++out.boxes[names.end_box];
                out.counted.emplace_back(static_cast<int>(p), node);
            } else if (lower.find("sl-rcolv") != std::string::npos) {
                if (once("box")) ++out.boxes[names.filter_box];
                out.counted.emplace_back(static_cast<int>(p), node);
            } else if (lower.find("sl-rap") != std::string::npos) {
                if (once("box")) ++out.boxes[names.aeration_box];
                out.counted.emplace_back(static_cast<int>(p), node);
            } else if (jest_obiekt2(w.obiekt, "osadnikopodobne")) {
                // A tank without a record, or whose record has no name, on a
                // line of its kind's name.
                const int t = znajdz_obiekt(static_cast<uint16_t>(p), node);
                const bool record = t >= 0 && static_cast<std::size_t>(t) < o.tanks.size();
                if (record && o.tanks[static_cast<std::size_t>(t)].adds.hide) continue;
                const std::string name = record ? o.tanks[static_cast<std::size_t>(t)].main.name : "";
                if (once("tank")) ++out.tanks[Trim(name).empty() ? object_kind_title(w.obiekt) : name];
                out.counted.emplace_back(static_cast<int>(p), node);
            } else if (lower == "sump") {
                const int s = znajdz_obiekt(static_cast<uint16_t>(p), node);
                if (s < 0 || static_cast<std::size_t>(s) >= m.project.sumps.size()) continue;
                const mat_studzienka& sump = m.project.sumps[static_cast<std::size_t>(s)];
                const std::string d = trimmed(sump.diameter / 1000.0);
                if (sump.kind == 'r' || sump.kind == 'z' || sump.kind == 'n' || sump.kind == 'a') {
                    const std::string& pattern = sump.kind == 'r'   ? names.begin_box
                                                 : sump.kind == 'z' ? names.end_box
                                                 : sump.kind == 'n' ? names.filter_box
                                                                    : names.aeration_box;
                    if (once("box")) ++out.boxes[pattern];
                } else if (sump.kind == 'w') {
                    if (once("manhole")) ++out.meter_manholes[d];
                } else if (once("manhole")) {
                    ++out.manholes[d];
                }
                out.counted.emplace_back(static_cast<int>(p), node);
            } else if (jest_obiekt2(w.obiekt, "studzienki")) {
                const std::string d = trimmed(std::floor(wyc_kol(w.kom, w.obiekt, "s1") * 1000 + 0.5) / 1000);
                if (once("manhole")) ++(lower == "wodomierzowa" ? out.meter_manholes : out.manholes)[d];
                out.counted.emplace_back(static_cast<int>(p), node);
            } else if (jest_obiekt2(lower, "armatura")) {
                out.counted.emplace_back(static_cast<int>(p), node);
            }
        }
    }
    return out;
}

void compare_object_counts(const statistics_window& w, const template_values& templates) {
    if (!w.project.read) return;
    const bill_names names;
    const project_objects objects = objects_of_project(names);
    // The bill's counts, by its lines' names.
    std::map<std::string, double> manholes, meter_manholes, boxes, tanks;
    for (const bill_text_line& l : w.project.bill) {
        const double q = number_of(l.quantity);
        if (starts_with(l.name, names.meter_manhole))
            meter_manholes[trimmed(line_metres_after(l.name, names.meter_manhole))] += q;
        else if (starts_with(l.name, names.manhole)) manholes[trimmed(line_metres_after(l.name, names.manhole))] += q;
        for (const std::string* box : {&names.begin_box, &names.end_box, &names.filter_box, &names.aeration_box})
            if (starts_with(l.name, *box)) boxes[*box] += q;
    }
    for (const auto& [name, count] : objects.tanks) {
        const bill_text_line* l = line_named(w.project.bill, name);
        tanks[name] = l ? number_of(l->quantity) : 0;
    }
    const auto counts = [](const std::string& what, const std::map<std::string, int>& project,
                           const std::map<std::string, double>& bill) {
        std::set<std::string> keys;
        for (const auto& [k, v] : project) keys.insert(k);
        for (const auto& [k, v] : bill) keys.insert(k);
        for (const std::string& k : keys) {
            const int a = project.count(k) ? project.at(k) : 0;
            const double b = bill.count(k) ? bill.at(k) : 0;
            agree("count of " + what + (k.empty() ? "" : " " + k), "project's objects",
                  {static_cast<double>(a), std::to_string(a)}, "bill", {b, fixed(2, b)}, noise);
        }
    };
    counts("manholes of diameter [m]", objects.manholes, manholes);
    counts("water-meter manholes of diameter [m]", objects.meter_manholes, meter_manholes);
    for (const auto& [pattern, what] :
         {std::pair{names.begin_box, "distribution boxes"}, std::pair{names.filter_box, "collecting boxes"},
          std::pair{names.aeration_box, "aeration boxes"}}) {
        std::map<std::string, int> a;
        std::map<std::string, double> b;
        if (objects.boxes.count(pattern)) a[""] = objects.boxes.at(pattern);
        if (boxes.count(pattern)) b[""] = boxes.at(pattern);
        counts(what, a, b);
    }
    // The closing boxes: one at each closing node, which gives it its
    // level, name and chainage.
    {
        const int project = objects.boxes.count(names.end_box) ? objects.boxes.at(names.end_box) : 0;
        const double bill = boxes.count(names.end_box) ? boxes.at(names.end_box) : 0;
        count_compared("project's objects", "bill");
        if (bill != project)
            disagree("count of closing boxes", "project's objects", std::to_string(project), "bill", fixed(2, bill));
    }
    counts("tanks and devices", objects.tanks, tanks);
    // Every object of the project is in a line of its profile's bill that
    // names its node (as the templates give the line's nodes); an object at
    // a node that profiles share (a tee where a branch joins) is counted
    // once, in the bill of one of them.
    for (const auto& [p, node] : objects.counted) {
        const wezel& wz = mdl().profiles[static_cast<std::size_t>(p)].nodes[static_cast<std::size_t>(node)];
        if (wz.wez.empty() || static_cast<std::size_t>(p) >= templates.profile_bills.size()) continue;
        bool named = false;
        for (std::size_t q = 0; q < templates.profile_bills.size(); ++q) {
            const odcinek& other = mdl().profiles[q];
            const bool shares = static_cast<int>(q) == p ||
                                (other.rysuj && std::any_of(other.nodes.begin(), other.nodes.end(),
                                                            [&](const wezel& x) { return x.wez == wz.wez; }));
            if (!shares) continue;
            for (const bill_text_line& l : templates.profile_bills[q])
                for (const std::string& n : split(l.nodes, ' ')) named = named || n == wz.wez;
        }
        count_compared("table", "templates");
        if (!named)
            disagree("object of node " + wz.wez + " (" + wz.obiekt + ") in " +
                         mdl().profiles[static_cast<std::size_t>(p)].nazwa,
                     "table", wz.obiekt, "templates (the bill's nodes)", "(no line names the node)");
    }
    // The casing pipes: every casing's length in the bill's casing line of
    // its diameter (the line's last word: kind, material, diameter).
    for (std::size_t p = 0; p < mdl().profiles.size(); ++p) {
        const odcinek& o = mdl().profiles[p];
        if (!w.profiles[p].read || o.casings.empty()) continue;
        struct metres {
            double project = 0, bill = 0;
            int lines = 0;
            std::string shown;
        };
        std::map<std::string, metres> by_diameter;
        for (const oslonowa& c : o.casings) {
            metres& e = by_diameter[trimmed(c.diameter)];
            e.project += std::fabs(c.length);
            e.shown += (e.shown.empty() ? "" : " + ") + trimmed(std::fabs(c.length));
        }
        for (const bill_text_line& l : w.profiles[p].bill) {
            if (!starts_with(l.name, names.casing)) continue;
            const std::string name = Trim(l.name);
            double d = 0;
            const std::string last = name.substr(name.rfind(' ') + 1);
            metres& e = by_diameter[read_number(last, d) ? trimmed(d) : last];
            e.bill += number_of(l.quantity);
            ++e.lines;
        }
        for (const auto& [diameter, e] : by_diameter)
            agree("length of the casing pipes of diameter " + diameter + " of " + o.nazwa, "project's casings",
                  {e.project, e.shown.empty() ? std::string("(none)") : e.shown}, "bill", {e.bill, fixed(2, e.bill)},
                  half_cent * (e.lines + 1) + noise);
    }
}

// ---------------------------------------------------------------------------
// The templates' variables.

const std::map<std::string, int>& statistics_variables(bool project) {
    static const std::map<std::string, int> of_project = {{"stat_aobjetosc_wykopow", sr_excavation},
                                                          {"stat_aobjetosc_obsypki", sr_sidefill},
                                                          {"stat_aobjetosc_podsypki", sr_bedding},
                                                          {"stat_aobjetosc_nasypow", sr_embankment},
                                                          {"stat_aobjetosc_wymiany", sr_to_exchange},
                                                          {"stat_apowierzchnia_darni", sr_turf},
                                                          {"stat_apowierzchnia_scian", sr_walls},
                                                          {"stat_apowierzchnia_uzbrojenia", sr_infrastructure},
                                                          {"stat_azaglebienie_maks", sr_depth_max},
                                                          {"stat_azaglebienie_min", sr_depth_min},
                                                          {"stat_aspadek_maks", sr_slope_max},
                                                          {"stat_aspadek_min", sr_slope_min},
                                                          {"stat_adlugosc", sr_length},
                                                          {"stat_ailosc_odcinkow", sr_sections},
                                                          {"stat_aodcinek_maks", sr_section_max}};
    static const std::map<std::string, int> of_profile = {{"stat_objetosc_wykopow", sr_excavation},
                                                          {"stat_objetosc_obsypki", sr_sidefill},
                                                          {"stat_objetosc_podsypki", sr_bedding},
                                                          {"stat_objetosc_nasypow", sr_embankment},
                                                          {"stat_objetosc_wymiany", sr_to_exchange},
                                                          {"stat_powierzchnia_darni", sr_turf},
                                                          {"stat_powierzchnia_scian", sr_walls},
                                                          {"stat_powierzchnia_uzbrojenia", sr_infrastructure},
                                                          {"stat_zaglebienie_maks", sr_depth_max},
                                                          {"stat_zaglebienie_min", sr_depth_min},
                                                          {"stat_spadek_maks", sr_slope_max},
                                                          {"stat_spadek_min", sr_slope_min},
                                                          {"stat_dlugosc", sr_length},
                                                          {"stat_ilosc_odcinkow", sr_sections},
                                                          {"stat_odcinek_maks", sr_section_max}};
    return project ? of_project : of_profile;
}

std::string value_of(const std::map<std::string, std::string>& values, const std::string& name) {
    const auto it = values.find(name);
    return it == values.end() ? std::string("(none)") : it->second;
}

void compare_bills(const std::string& of, const std::string& place_a, const std::vector<bill_text_line>& a,
                   const std::string& place_b, const std::vector<bill_text_line>& b,
                   const std::vector<mat_stat>& source) {
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const bill_text_line none{"(no line)", "", "", "", ""};
        const bill_text_line& x = i < a.size() ? a[i] : none;
        const bill_text_line& y = i < b.size() ? b[i] : none;
        const std::string line = "bill line " + std::to_string(i + 1) + " of " + of;
        same_text(line, place_a, x.name, place_b, y.name);
        if (x.name != y.name) continue;
        same_text("quantity of " + x.name + " in " + of, place_a, x.quantity, place_b, y.quantity,
                  i < source.size() && source[i].main.name == x.name ? source[i].main.quantity
                                                                     : std::numeric_limits<double>::quiet_NaN());
        same_text("unit of " + x.name + " in " + of, place_a, x.unit, place_b, y.unit);
        if (!x.bought.empty() || !y.bought.empty())
            same_text("metres of " + x.name + " in " + of, place_a, x.bought.empty() ? "(none)" : x.bought, place_b,
                      y.bought.empty() ? "(none)" : y.bought);
    }
}

}  // namespace

void compare_template_values(const std::vector<table_profile>& tables, const template_values& t,
                             const statistics_window& w) {
    const model_state& m = mdl();
    // The statistics, of the project and of each profile, as the window
    // shows them; the slopes in the unit the window converts them to.
    const auto stats = [&](const std::map<std::string, std::string>& values, const statistics_copy& c, int profile,
                           const std::string& of) {
        if (!c.read) return;
        const std::array<double, stat_row_count> source = statistics_source(profile);
        for (const auto& [name, row] : statistics_variables(profile < 0)) {
            std::string value = value_of(values, name);
            double v = source[static_cast<std::size_t>(row)];
            // The templates give the slope in per cent, the window in the
            // unit the settings choose.
            if ((row == sr_slope_max || row == sr_slope_min) && topcje->cb_GradientMode->ItemIndex() != 0) {
                value = printed(2, in_slope_unit(number_of(value)));
                v = in_slope_unit(v);
            }
            same_text(std::string(row_names[row]) + " of " + of, "statistics", row_text(c, row),
                      "templates (@_" + name + ")", value, v);
        }
    };
    // A project of one profile shows the profile's statistics as the
    // project's.
    if (m.profiles.size() > 1) stats(t.project, w.project, -1, "the project");
    for (std::size_t p = 0; p < m.profiles.size() && p < t.profiles.size(); ++p) {
        if (m.profiles[p].nodes.empty()) continue;
        stats(t.profiles[p], w.profiles[p], static_cast<int>(p), m.profiles[p].nazwa);
        if (p < t.profile_lengths.size())
            same_text("length of " + m.profiles[p].nazwa, "statistics", row_text(w.profiles[p], sr_length),
                      "templates (@_dlugosc_profilu)", t.profile_lengths[p]);
        // The profile's bill line by line.
        if (w.profiles[p].read && p < t.profile_bills.size()) {
            compare_bills(m.profiles[p].nazwa, "bill", w.profiles[p].bill, "templates (@_tm_...)", t.profile_bills[p],
                          m.profiles[p].bill);
        }
        // The casing pipes and the crossings of the profile.
        if (p < t.casings.size()) {
            const std::vector<oslonowa>& casings = m.profiles[p].casings;
            same_text("count of casing pipes in " + m.profiles[p].nazwa, "project's casings",
                      std::to_string(casings.size()), "templates (@_to_...)", std::to_string(t.casings[p].size()));
            // Each casing's line, in the editor's order: its diameter,
            // length, material and kind as the casing editor holds them.
            for (std::size_t c = 0; c < casings.size() && c < t.casings[p].size(); ++c) {
                const oslonowa& e = casings[c];
                const std::vector<std::string>& f = t.casings[p][c];
                const std::string of = " of casing " + std::to_string(c + 1) + " in " + m.profiles[p].nazwa;
                // The diameter as the editor shows it: the number itself,
                // whole where it is whole.
                count_compared("casing editor", "templates (@_to_srednica)");
                if (double shown = 0; !read_number(f[0], shown) || shown != e.diameter)
                    disagree("diameter" + of, "casing editor", trimmed(e.diameter), "templates (@_to_srednica)", f[0]);
                printed_agree("length" + of, "casing editor", trimmed(std::fabs(e.length)), "templates (@_to_dlugosc)",
                              f[1], 2, std::fabs(e.length));
                same_text("material" + of, "casing editor", e.material, "templates (@_to_material)", f[2]);
                same_text("kind" + of, "casing editor", e.kind, "templates (@_to_typ)", f[3]);
            }
        }
        if (p < t.crossings.size())
            same_text("count of crossings in " + m.profiles[p].nazwa, "project's crossings",
                      std::to_string(m.profiles[p].crossings.size()), "templates (@_tk_...)",
                      std::to_string(t.crossings[p]));
    }
    if (w.project.read)
        compare_bills("the project", "bill", w.project.bill, "templates (@_tm_a...)", t.bill,
                      m.profiles.size() == 1 ? m.profiles[0].bill : m.project.bill);
    // The crossings of the drawn profiles.
    std::size_t crossings = 0;
    for (const odcinek& o : m.profiles)
        if (o.rysuj) crossings += o.crossings.size();
    same_text("count of crossings of the project", "project's crossings", std::to_string(crossings),
              "templates (@_stat_ailosc_kolizji)", value_of(t.project, "stat_ailosc_kolizji"));
    // The nodes: every node a line, each value as the table shows it.
    for (std::size_t p = 0; p < m.profiles.size() && p < t.nodes.size(); ++p) {
        const table_profile& tab = tables[p];
        const std::vector<std::vector<std::string>>& rows = t.nodes[p];
        same_text("count of nodes of " + tab.name, "table", std::to_string(tab.nodes.size()), "templates (@_td_...)",
                  std::to_string(rows.size()));
    }
    // The drainage field: its drains, their length, the layers' volumes and
    // the tank the page's documents name.
    const bill_names names;
    bool field = false;
    const table_segment* drain = nullptr;
    for (std::size_t p = 0; p < m.profiles.size(); ++p)
        for (const table_segment& s : tables[p].segments)
            if (drainage_field_run(static_cast<uint16_t>(p), s.node)) {
                field = true;
                if (!drain) drain = &s;
            }
    if (field) {
        const drainage_page page = page_of_field();
        same_text("count of drains", "treatment panel", std::to_string(page.drains),
                  "templates (@_o_drenaz_ilosc_nitek)", value_of(t.project, "o_drenaz_ilosc_nitek"));
        // The field's whole drain length, as the panel's real length totals
        // it ("Rzeczywista długość całkowita [mb]: 144,0").
        const std::string label = Form1->l_DrainageRealLength->Caption();
        if (label.rfind(':') != std::string::npos) {
            const std::string total = Trim(label.substr(label.rfind(':') + 1));
            double v = 0;
            if (read_number(total, v))
                printed_agree("length of the drainage field", "treatment panel", total,
                              "templates (@_o_drenaz_dlugosc)", value_of(t.project, "o_drenaz_dlugosc"), 2, v);
        }
        // The length of a drain: the table's drain segment.
        const std::string length = printed(2, number_of(value_of(t.project, "o_drenaz_dlugosc_nitki")));
        count_compared("table", "templates");
        if (with_point(drain->length) != length)
            disagree("drain length", "table", drain->length, "templates (@_o_drenaz_dlugosc_nitki)", length);
        // The gravel and the sand of the drains, in their trenches' width,
        // and the geotextile over them, as the bill has them.
        if (w.project.read)
            for (const auto& [line, variable] :
                 {std::pair{names.gravel, "o_drenaz_objetosc_zwiru"}, std::pair{names.sand, "o_drenaz_objetosc_piasku"},
                  std::pair{names.geotextile, "o_geowloknina_dlugosc"}}) {
                const bill_text_line* l = line_named(w.project.bill, line);
                const std::string billed = l ? with_point(Trim(l->quantity)) : "(no line)";
                const std::string filled = with_point(Trim(value_of(t.project, variable)));
                // Both print the bill's quantity: where it lies on a half of
                // the last decimal, two roundings of it are told as such.
                double source = std::numeric_limits<double>::quiet_NaN();
                for (const mat_stat& bl : m.project.bill)
                    if (bl.main.name == line) source = bl.main.quantity;
                same_text(line + " of the drains", "bill", billed, std::string("templates (@_") + variable + ")",
                          filled, source);
            }
    }
    if (field) {
        // The number of fields: the panel's own, and the one the panel's
        // real length is made of: every field lays its drains (the drain
        // segment's length each) and, where the end bar is a drain, the
        // bar across them.
        const drainage_page page = page_of_field();
        const std::string fields = value_of(t.project, "o_drenaz_ilosc_poletek");
        same_text("count of drainage fields", "treatment panel", std::to_string(page.beds),
                  "templates (@_o_drenaz_ilosc_poletek)", fields);
        const std::string label = Form1->l_DrainageRealLength->Caption();
        double count = 0, one_drain = 0;
        for (std::size_t p = 0; p < m.profiles.size() && one_drain == 0; ++p)
            for (const table_segment& s : tables[p].segments)
                if (drainage_field_run(static_cast<uint16_t>(p), s.node) && one_drain == 0)
                    one_drain = read_sources(static_cast<uint16_t>(p)).length[static_cast<std::size_t>(s.node)];
        if (label.rfind(':') != std::string::npos && read_number(fields, count)) {
            const std::string total = Trim(label.substr(label.rfind(':') + 1));
            const double bar = page.end_bar_drain ? (page.drains - 1) * page.spacing : 0;
            const double one_field = page.drains * one_drain + bar;
            printed_agree("length of the drainage field",
                          "templates (@_o_drenaz_ilosc_poletek) x one field's drains and end bar",
                          fields + " x (" + std::to_string(page.drains) + " x " + fixed(2, one_drain) + " m + " +
                              fixed(2, bar) + " m)",
                          "treatment panel", total, 1, count * one_field);
        }
    }
    // The tanks, septic tanks and treatment elements of the included
    // profiles, each as its object gives it (a tank of the profile's list,
    // or an element the object text names): their capacities (litres), and
    // the pit each is dug in, as the user guide gives it: the tank's plan
    // (length x width, or a circle of its width where it has no length)
    // grown by the working space g on every side, from the mean terrain of
    // the tank's run down to the tank's bottom (its inlet's invert less the
    // inlet's height over the bottom) and the bedding hb under it.
    double litres = 0, pits = 0;
    std::string capacities;
    bool tank = false, any_tank = false;
    const double g = settings().sump_hollow, hb = settings().bedding_height;
    for (std::size_t p = 0; p < m.profiles.size(); ++p) {
        const odcinek& o = m.profiles[p];
        for (std::size_t j = 0; j < o.nodes.size(); ++j) {
            const wezel& wz = o.nodes[j];
            const bool like = jest_obiekt2(wz.obiekt, "osadnikopodobne");
            tank = tank || like;
            if (!o.rysuj || o.nodes.size() < 2 || !tank_run(wz)) continue;
            mat_osadnik record;
            if (like) {
                const int i = znajdz_obiekt(static_cast<uint16_t>(p), static_cast<int>(j));
                if (i < 0 || static_cast<std::size_t>(i) >= o.tanks.size()) continue;
                record = o.tanks[static_cast<std::size_t>(i)];
            } else if (!osadnik_dane2(record, LowerCase(wz.obiekt))) {
                continue;
            }
            any_tank = true;
            litres += record.volume;
            capacities += (capacities.empty() ? "" : " + ") + std::to_string(record.volume) + " l";
            const wezel& next = o.nodes[std::min(j + 1, o.nodes.size() - 1)];
            const double terrain = (wz.ter_used.s2 + next.ter_used.s1) / 2;
            // The water enters at the run's higher end: the tank node's
            // outflow, or the next node's inflow after a reversal.
            const double inlet = std::max(wz.dno.s2, next.dno.s1);
            const double bottom = inlet - record.height_inlet_bottom / 1000.0;
            const double across = record.width / 1000.0 + 2 * g;
            const double plan = record.length == 0 ? std::numbers::pi * across * across / 4
                                                   : (record.length / 1000.0 + 2 * g) * across;
            pits += plan * (terrain - bottom + hb);
        }
    }
    if (any_tank) {
        printed_agree("volume of the tanks", "tank objects", capacities, "templates (@_o_objetosc_osadnikow)",
                      value_of(t.project, "o_objetosc_osadnikow"), 2, litres / 1000);
        printed_agree("excavation for the tanks", "tank objects (their pits)", fixed(3, pits) + " m3",
                      "templates (@_stat_aobjetosc_wykopu_pod_osadniki)",
                      value_of(t.project, "stat_aobjetosc_wykopu_pod_osadniki"), 2, pits);
    }
    if (tank) {
        count_compared("table", "templates");
        if (Trim(value_of(t.project, "o_osadnik")).empty())
            disagree("septic tank", "table", "(a tank's node)", "templates (@_o_osadnik)", "(empty)");
    }
    // The pump stations: every manhole of the included profiles (a sump of
    // the project's list, or a chamber its object names) whose kind is a
    // pump station, or that lifts the sewage: the pipe leaving it in the
    // flow's direction starts higher than the pipe coming in. A node's name
    // counts once, whichever profiles share it.
    std::set<std::string> stations;
    int unnamed = 0;
    for (std::size_t p = 0; p < m.profiles.size(); ++p) {
        const odcinek& o = m.profiles[p];
        if (!o.rysuj || o.nodes.empty()) continue;
        for (std::size_t j = 0; j < o.nodes.size(); ++j) {
            const wezel& wz = o.nodes[j];
            char kind = 0;
            if (wz.obiekt == "sump") {
                const int s = znajdz_obiekt(static_cast<uint16_t>(p), static_cast<int>(j));
                if (s >= 0 && static_cast<std::size_t>(s) < m.project.sumps.size())
                    kind = static_cast<char>(m.project.sumps[static_cast<std::size_t>(s)].kind);
            } else if (jest_obiekt2(wz.obiekt, "studzienki")) {
                kind = LowerCase(wz.obiekt) == "wodomierzowa" ? 'w' : 's';
            }
            if (kind == 0) continue;
            const double in = o.pl2r_wart ? wz.dno.s1 : wz.dno.s2, out = o.pl2r_wart ? wz.dno.s2 : wz.dno.s1;
            if (kind != 'p' && (kind == 'w' || !(out > in))) continue;
            if (wz.wez.empty()) ++unnamed;
            else stations.insert(wz.wez);
        }
    }
    std::string names_of_stations;
    for (const std::string& s : stations) names_of_stations += (names_of_stations.empty() ? "" : " ") + s;
    const std::string counted = std::to_string(stations.size() + static_cast<std::size_t>(unnamed));
    const std::string templates = value_of(t.project, "stat_ailosc_pompowni");
    same_text("count of pump stations", "project's manholes (" + names_of_stations + ")", counted,
              "templates (@_stat_ailosc_pompowni)", templates);
}

// ---------------------------------------------------------------------------
// The node table's files: every cell as the table shows it, every node a
// row and every row a node, each value as the templates give it.

namespace {

// Puts a kind the side panel shows into the table, as the panel's popup
// item "Przenieś kolumnę do tabeli" does, so that the files show it.
void into_table(column_kind k) {
    TForm1& f = *Form1;
    const int position = mdl().position_of(k);
    if (position < f.sg1->ColCount()) return;
    const int row = position - column_kind_count + f.sag_Panel->RowCount();
    if (row < 1 || row >= f.sag_Panel->RowCount()) return;
    f.sag_Panel->FocusCell(2, row, true);
    f.pm_dane->PopupComponent = f.sag_Panel;
    f.pm_danePopup(f.pm_dane);
    user::choose_menu(f.mi_col2data);
}

// The template's field of a table column's kind; -1 for a kind the
// template does not give.
int template_field(column_kind k) {
    switch (k) {
        case column_kind::wez: return tn_node;
        case column_kind::odl: return tn_chainage;
        case column_kind::ter: return tn_terrain;
        case column_kind::dno: return tn_invert;
        case column_kind::zag: return tn_depth;
        case column_kind::dlug: return tn_length;
        case column_kind::spad: return tn_slope;
        case column_kind::fi: return tn_diameter;
        case column_kind::szer: return tn_width;
        case column_kind::flow: return tn_flow;
        case column_kind::sflow: return tn_summed_flow;
        case column_kind::mat: return tn_material;
        case column_kind::obiekt: return tn_object;
        default: return -1;
    }
}

std::string cell_at(const text_table& t, std::size_t r, std::size_t c) {
    return r < t.size() && c < t[r].size() ? t[r][c] : std::string("(no cell)");
}

}  // namespace

void compare_node_table_exports(const template_values& templates) {
    model_state& m = model();
    TForm1& f = *Form1;
    HeadlessServices& ui = dynamic_cast<HeadlessServices&>(services());
    const auto order = m.column_order;
    const int page = f.PageControl1->ActivePageIndex();
    user::choose_page(f.PageControl1, f.ts_Data->PageIndex());
    // The width and the flows stand in the side panel unless the user
    // moved them: moved into the table as a user does before exporting it.
    for (const column_kind k : {column_kind::szer, column_kind::flow, column_kind::sflow}) into_table(k);
    const std::string html = folders().config_folder + "agreement_table.htm";
    const std::string csv = folders().config_folder + "agreement_table.csv";
    const std::string tab = folders().config_folder + "agreement_table.txt";
    for (std::size_t p = 0; p < m.profiles.size(); ++p) {
        const odcinek& o = m.profiles[p];
        if (o.nodes.empty()) continue;
        show_profile(static_cast<int>(p));
        DeleteFile(html);
        DeleteFile(csv);
        DeleteFile(tab);
        ui.choose_file(html, 3);
        user::choose_menu(f.mi_Export);
        ui.choose_file(csv, 4);
        user::choose_menu(f.mi_Export);
        ui.choose_file(tab, 5);
        user::choose_menu(f.mi_Export);
        if (!FileExists(html) || !FileExists(csv) || !FileExists(tab)) {
            ADD_FAILURE() << "the export wrote no node table of " << u8(o.nazwa);
            continue;
        }
        // The CSV's fields are parted by a semicolon where the numbers have
        // a decimal comma, else by a comma.
        const std::vector<std::pair<std::string, text_table>> files = {
            {"HTML node table", read_html_table(html)},
            {"CSV node table", read_csv_table(csv, decimal_separator == ',' ? ';' : ',')},
            {"CSV node table (TAB-separated text)", read_tab_table(tab)}};
        const int rows = f.sg1->RowCount(), cols = f.sg1->ColCount();
        const std::size_t n = o.nodes.size();
        const std::vector<std::vector<std::string>>& template_rows =
            p < templates.nodes.size() ? templates.nodes[p] : std::vector<std::vector<std::string>>{};
        for (const auto& [place, table] : files) {
            // Every node a row, every row a node: the title and unit rows,
            // then the nodes in order.
            same_text("rows of the node table of " + o.nazwa, "project's nodes", std::to_string(n + 2), place,
                      std::to_string(table.size()));
            for (std::size_t i = 0; i < n; ++i) {
                const int c = m.position_of(column_kind::wez);
                same_text("node " + std::to_string(i + 1) + " of " + o.nazwa, "project's nodes", o.nodes[i].wez, place,
                          utf8_to_cp1250(cell_at(table, i + 2, static_cast<std::size_t>(c))));
            }
            // Every cell as the table shows it.
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols && c < column_kind_count; ++c) {
                    const column_kind k = m.kind_at(static_cast<uint8_t>(c));
                    const std::string shown = Trim(f.sg1->Cells(c, r));
                    const std::string written =
                        utf8_to_cp1250(cell_at(table, static_cast<std::size_t>(r), static_cast<std::size_t>(c)));
                    const std::string what = m.column_titles[static_cast<std::size_t>(index_of(k))] +
                                             (r < 2 ? std::string(" (heading)")
                                                    : " of node " + (static_cast<std::size_t>(r - 2) < n
                                                                         ? o.nodes[static_cast<std::size_t>(r - 2)].wez
                                                                         : std::to_string(r - 1)));
                    count_compared("table", place);
                    if (Trim(written) != shown) disagree(what + " in " + o.nazwa, "table", shown, place, written);
                }
            // Each value as the templates give it.
            for (std::size_t i = 0; i < n && i < template_rows.size(); ++i)
                for (int c = 0; c < cols && c < column_kind_count; ++c) {
                    const column_kind k = m.kind_at(static_cast<uint8_t>(c));
                    const int t = template_field(k);
                    if (t < 0) continue;
                    // A segment's values stand at its first node (the last
                    // node's row of the templates: the node-table documents,
                    // agreement_node_tables.cpp).
                    const bool segment = k == column_kind::dlug || k == column_kind::spad;
                    if (segment && i + 1 >= n) continue;
                    const std::string written = utf8_to_cp1250(cell_at(table, i + 2, static_cast<std::size_t>(c)));
                    const std::string filled =
                        static_cast<std::size_t>(t) < template_rows[i].size() ? template_rows[i][t] : "(none)";
                    // The table shows no slope of a tank's run, nor do the
                    // templates.
                    const std::string what = m.column_titles[static_cast<std::size_t>(index_of(k))] + " at node " +
                                             o.nodes[i].wez + " in " + o.nazwa;
                    same_text(what, place, written, "templates (@_td_...)",
                              k == column_kind::obiekt ? Trim(filled) : filled);
                }
        }
        DeleteFile(html);
        DeleteFile(csv);
        DeleteFile(tab);
    }
    m.column_order = order;
    f.przypisz_kolumny(false);
    show_profile(m.current_profile);
    user::choose_page(f.PageControl1, page);
}

// ---------------------------------------------------------------------------
// The statistics window, the bill and the templates, read as the user
// gets them.

void compare_band_volumes(const statistics_window& window) {
    const model_state& m = mdl();
    for (const auto& [p, v] : band_volumes) {
        if (p >= window.profiles.size() || !window.profiles[p].read) continue;
        const statistics_copy& c = window.profiles[p];
        const std::string of = " of " + m.profiles[p].nazwa;
        const char* const statistics = v.shares_a_manhole ? "the profile's figures drawn alone" : "statistics";
        if (v.to_exchange_shown)
            sum_agrees(std::string(row_names[sr_to_exchange]) + of, "profile sheet (the nodes' volumes)", v.to_exchange,
                       statistics, v.shares_a_manhole ? fixed(2, v.alone_to_exchange) : row_text(c, sr_to_exchange));
        if (v.excavation_shown)
            sum_agrees(std::string(row_names[sr_excavation]) + of, "profile sheet (the segments' excavation)",
                       v.excavation, statistics,
                       v.shares_a_manhole ? fixed(2, v.alone_excavation) : row_text(c, sr_excavation));
    }
}

void compare_bill_and_statistics(const std::vector<table_profile>& tables) {
    model_state& m = model();
    documents_read = false;
    // The statistics and the project's bill count the profiles the user
    // draws; the statistics window draws the profile sheet first.
    for (std::size_t p = 0; p < m.profiles.size(); ++p) m.profiles[p].rysuj = tables[p].drawn;
    Form1->tb_PreviewProfile->SetDown(true);
    const statistics_window window = read_statistics_window();
    if (!window.opened) return;
    compare_statistics_rounding(window);
    compare_statistics_with_table(tables, window);
    compare_band_volumes(window);
    compare_bill_with_table(tables, window);
    compare_bars_with_their_metres(window);
    compare_bill_with_statistics(window);
    const template_values templates = read_template_values();
    compare_object_counts(window, templates);
    compare_object_kinds(tables, window);
    compare_template_values(tables, templates, window);
    compare_node_table_exports(templates);
    last_window = window;
    last_templates = templates;
    documents_read = true;
}

// ---------------------------------------------------------------------------
// The drainage field: one drain length, one width and one count in the
// table, the treatment panel, the statistics and the bill.

namespace {

// The bill's line of the closing sumps of a drainage field.
constexpr int32_t closing_sump_id = 9009202;

// The panel's "n x L m" over the drainage sketch.
bool panel_drains(int& count, int& length) {
    const std::string caption = Form1->l_DrainageDimensions->Caption();
    return std::sscanf(caption.c_str(), "%dx%d", &count, &length) == 2;
}

}  // namespace

void compare_drainage(const std::vector<table_profile>& tables) {
    model_state& m = model();
    const settings_state& st = settings();
    int count = 0, length = 0;
    const bool panel = panel_drains(count, length);
    // The panel's "Rzeczywista długość całkowita [mb]: 144,0".
    std::string total_text;
    const std::string label = Form1->l_DrainageRealLength->Caption();
    if (label.rfind(':') != std::string::npos) total_text = Trim(label.substr(label.rfind(':') + 1));
    std::map<std::string, double> billed;
    for (const odcinek& o : m.profiles)
        for (const mat_stat& line : o.bill) billed[line.main.name] += line.main.quantity;
    const double beds_length = m.project.statistics.drainage_beds_length;
    bool any = false;
    for (std::size_t p = 0; p < m.profiles.size(); ++p)
        for (const table_segment& s : tables[p].segments) {
            if (!czy_jest_drenaz(static_cast<uint16_t>(p), s.node)) continue;
            any = true;
            const std::string name = segment_name(s);
            double l = 0;
            if (panel && read_number(s.length, l))
                agree("drain length " + name, "table", {l, s.length}, "treatment panel",
                      {static_cast<double>(length), Form1->l_DrainageDimensions->Caption()},
                      half_coarser(s.length, "0"));
            double total = 0;
            if (read_number(total_text, total))
                agree("length of the drainage field", "treatment panel", {total, total_text}, "statistics",
                      {beds_length, fixed(2, beds_length) + " m"}, half_coarser(total_text, "0.00"));
            // Every drain is in the bill's pipe of the drain's material and
            // diameter, beside the other segments of that pipe.
            const std::vector<double> d = pair_numbers(s.diameter);
            if (!d.empty()) {
                const std::string pipe = pipe_line_name(s.material, d.front());
                double others = 0;
                for (const table_profile& t : tables)
                    for (const table_segment& g : t.segments) {
                        double gl = 0;
                        if (&g != &s && g.material == s.material && g.diameter == s.diameter &&
                            read_number(g.length, gl))
                            others += gl;
                    }
                const double drains = billed.count(pipe) ? billed.at(pipe) - others : 0;
                agree("drain pipe " + pipe, "statistics", {beds_length, fixed(2, beds_length) + " m"}, "bill",
                      {drains, fixed(2, drains) + " m (besides the other segments' " + fixed(2, others) + ")"},
                      0.005 * 2);
            }
            // The gravel and the sand under and over the drains fill the
            // drain trench the excavation takes, as wide as the table shows
            // for the drain section: at the node that begins it in the
            // table, the distribution box, or the closing box after a
            // reversal.
            const std::string width_text = table_cell_of(static_cast<uint16_t>(p), column_kind::szer, s.node);
            const std::vector<double> widths = pair_numbers(width_text);
            if (widths.empty()) continue;
            const double w = widths.back();
            const std::pair<std::string, double> layers[] = {{msg("msg_Gravel", "żwir gran. 20-40 mm"_cp),
                                                              st.gravel_layer_height},
                                                             {msg("msg_Sand", "piasek"), st.sand_layer_height}};
            for (const auto& [material, height] : layers) {
                const double want = beds_length * height * w;
                const double got = billed.count(material) ? billed.at(material) : 0;
                agree(material + " of the drains", "statistics x table width",
                      {want, fixed(2, beds_length) + " m x " + fixed(2, height) + " m x " + width_text + " m"}, "bill",
                      {got, fixed(3, got) + " m3"}, 0.0005 + beds_length * height * 0.005);
            }
            // The geotextile over the gravel covers the drain trench's floor.
            const std::string geotextile = msg("msg_Geotextile", "geowłóknina"_cp);
            const double covered = billed.count(geotextile) ? billed.at(geotextile) : 0;
            agree(geotextile + " of the drains", "statistics x table width",
                  {beds_length * w, fixed(2, beds_length) + " m x " + width_text + " m"}, "bill",
                  {covered, fixed(3, covered) + " m2"}, 0.0005 + beds_length * 0.005);
        }
    if (!any) ADD_FAILURE() << "no drainage field in the project";
    // The closing sumps of the field: the bill's lines of them and the
    // estimate's positions made from those lines, where the estimate
    // prices them.
    std::map<std::string, double> closing;
    for (const odcinek& o : m.profiles)
        for (const mat_stat& line : o.bill)
            if (line.main.id == closing_sump_id) closing[line.main.name] += line.main.quantity;
    if (closing.empty()) ADD_FAILURE() << "no closing sump of the drainage field in the bill";
    if (cost_data().estimates.empty()) return;
    std::map<std::string, double> positions;
    for (const koszt_element& e : cost_data().estimates.front().elements)
        for (const koszt_pozycja& p : e.positions)
            if (closing.count(p.key)) positions[p.key] += p.ilosc;
    for (const auto& [name, count] : positions)
        agree("count of " + name, "bill", {closing.at(name), fixed(0, closing.at(name))}, "estimate",
              {count, fixed(2, count)}, 0.005);
}

// ---------------------------------------------------------------------------
// The estimate as it is printed: its money, and both ways against the bill
// and the templates' variables; made in another language than Polish, its
// prices against the same estimate made in Polish.

namespace {

std::string printed_template() { return folders().config_folder + "templates/kosztorys.wzr"; }

printed_estimate print_estimates() {
    const std::string rtf = folders().config_folder + "kosztorys.rtf";
    DeleteFile(rtf);
    tskojarzone->wypelnij_wzorzec(printed_template(), false);
    printed_estimate out = read_printed_estimate(rtf);
    if (!out.read) ADD_FAILURE() << "no printed estimate";
    return out;
}

// A text with each run of blanks and line ends one space, trimmed.
std::string one_spaced(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        if (blank) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// "Drukuj" of the estimate window lays the document of the print template
// (the language's) onto the printer's pages: their text, the pages'
// numbers apart, is the document's, a line wrapped onto several lines
// being one line again.
void compare_printed_pages() {
    auto* ui = dynamic_cast<HeadlessServices*>(&services());
    auto* printer = dynamic_cast<RecordingPrinter*>(&services().printer());
    const std::string name = lang_text("topcje", "estimate_print_template", "kosztorys.wzr");
    const std::string path = folders().config_folder + "templates/" + name;
    if (!ui || !printer || !FileExists(path)) return;
    head_info info;
    tskojarzone->info_plik(path, info);
    const std::string made = folders().config_folder + info.file_name + "." + info.doc_type;
    DeleteFile(made);
    tskojarzone->wypelnij_wzorzec(path, false);
    if (!FileExists(made)) {
        ADD_FAILURE() << "no document of " << name;
        return;
    }
    // The rich text's words from where its font table ends.
    std::string bytes = read_file(made);
    if (info.doc_type == "rtf") {
        const std::size_t body = bytes.find("\\viewkind4");
        bytes = rtf_text(body == std::string::npos ? bytes : bytes.substr(body));
    }
    const std::string document = one_spaced(bytes);
    printer->documents.clear();
    ui->confirm_printer_setup(true);
    tKosztorys->a_CalcPrintAll->Execute();
    if (printer->documents.size() != 1) {
        ADD_FAILURE() << "\"Drukuj\" printed " << printer->documents.size() << " documents";
        return;
    }
    std::string pages;
    const std::regex page_number("[0-9]+ / [0-9]+");
    for (const auto& page : printer->documents[0].pages) {
        std::map<int, std::string> lines;
        for (const RecordingCanvas::Op& op : page->of_kind("text")) lines[op.args.at(1)] += op.text;
        if (!lines.empty() && std::regex_match(lines.rbegin()->second, page_number))
            lines.erase(std::prev(lines.end()));
        for (const auto& [y, line] : lines) pages += line + "\n";
    }
    pages = one_spaced(pages);
    count_compared("document " + name, "printed pages");
    if (pages == document) return;
    std::size_t at = 0;
    while (at < pages.size() && at < document.size() && pages[at] == document[at]) ++at;
    const std::size_t from = at > 40 ? at - 40 : 0;
    disagree("text of the printed estimate at character " + std::to_string(at), "document " + name,
             document.substr(from, 100), "printed pages", pages.substr(from, 100));
}

const printed_estimate_part* part_numbered(const printed_estimate& doc, int number) {
    for (const printed_estimate_part& p : doc.estimates)
        if (p.number == number) return &p;
    return nullptr;
}

// The value of a position: its printed quantity times its printed unit
// price, in hundredths, halves away from zero.
double printed_product(double quantity, double price) {
    const long long hundredths = std::llround(quantity * 100) * std::llround(price * 100);
    return static_cast<double>((hundredths >= 0 ? hundredths + 50 : hundredths - 50) / 100) / 100;
}

void compare_printed_money(const printed_estimate& doc) {
    const kosztorysy& c = cost_data();
    double overall = 0;
    int parts = 0;
    for (const printed_estimate_part& part : doc.estimates) {
        const std::string est = "estimate " + std::to_string(part.number);
        std::map<int, std::pair<double, int>> by_element;
        for (const printed_position& p : part.positions) {
            const double q = number_of(p.quantity), price = number_of(p.price), value = number_of(p.value);
            const std::string name =
                "value of position " + std::to_string(p.element) + "." + std::to_string(p.position) + " of " + est;
            if (std::isnan(q) || std::isnan(price) || std::isnan(value)) {
                ADD_FAILURE() << "printed estimate: a position not read: " << u8(p.quantity) << " x " << u8(p.price)
                              << " = " << u8(p.value);
                continue;
            }
            const double product = printed_product(q, price);
            agree(name, "printed quantity x unit price",
                  {product, p.quantity + " x " + p.price + " = " + fixed(2, product)}, "printed estimate",
                  {value, p.value}, half_cent + noise);
            by_element[p.element].first += value;
            ++by_element[p.element].second;
        }
        double net = 0;
        int elements = 0;
        for (const auto& [e, total] : part.element_totals) {
            const auto& [sum, count] = by_element[e];
            agree("net of element " + std::to_string(e) + " of " + est, "sum of the printed values",
                  {sum, fixed(2, sum)}, "printed estimate", {number_of(total), total}, half_cent * (count + 1) + noise);
            net += number_of(total);
            ++elements;
        }
        const std::size_t index = static_cast<std::size_t>(part.number - 1);
        const kosztorys* k = index < c.estimates.size() ? &c.estimates[index] : nullptr;
        // An element counted more than once multiplies its net: the sum
        // stands only for elements counted once.
        const bool once = k && std::all_of(k->elements.begin(), k->elements.end(),
                                           [](const koszt_element& e) { return e.ilosc == 1 || e.ilosc == 0; });
        if (once && !part.net.empty())
            agree("net total of " + est, "sum of the printed elements' nets", {net, fixed(2, net)}, "printed estimate",
                  {number_of(part.net), part.net}, half_cent * (elements + 1) + noise);
        const bool one_rate = k && std::all_of(k->elements.begin(), k->elements.end(),
                                               [k](const koszt_element& e) { return e.params.vat == k->params.vat; });
        if (one_rate && !part.vat.empty() && !part.vat_rate.empty()) {
            const double n = number_of(part.net), rate = number_of(part.vat_rate), vat = number_of(part.vat);
            // The net printed rounded (half a cent, times the rate) and the
            // VAT rounded once more.
            agree("VAT of " + est, "printed net x " + part.vat_rate + " %", {n * rate / 100, fixed(2, n * rate / 100)},
                  "printed estimate", {vat, part.vat}, half_cent + half_cent * rate / 100 + noise);
            agree("gross total of " + est, "printed net + VAT", {n + vat, fixed(2, n + vat)}, "printed estimate",
                  {number_of(part.gross), part.gross}, 3 * half_cent + noise);
        }
        overall += number_of(part.net);
        ++parts;
    }
    if (!doc.net.empty() && parts > 0 && !c.print_OnlyActiveTab)
        agree("net total of every estimate", "sum of the printed estimates' nets", {overall, fixed(2, overall)},
              "printed estimate", {number_of(doc.net), doc.net}, half_cent * (parts + 1) + noise);
}

// A section of the cost template.
struct cost_section {
    std::string name, formula;
    bool element = false, bill = false;
};

std::vector<cost_section> cost_template_sections(const std::string& path) {
    std::vector<cost_section> out;
    if (!FileExists(path)) return out;
    const IniFile ini(path);
    static const std::set<std::string> bill_sections = {"rury",        "pipes",      "izolacje",
                                                        "insulations", "armatura",   "fittings",
                                                        "urzadzenia",  "devices",    "studzienki przepompowni",
                                                        "pump sumps",  "studzienki", "sumps"};
    for (const std::string& section : ini.ReadSections()) {
        cost_section s;
        s.name = section;
        s.element = Trim(ini.ReadString(section, "el", "")) == "1";
        s.bill = bill_sections.count(section) != 0;
        s.formula = ini.ReadString(section, "q", "");
        out.push_back(s);
    }
    return out;
}

// Whether a formula names the variable, the name not the start of a
// longer one.
bool names_variable(const std::string& formula, const std::string& variable) {
    const std::string v = "@_" + variable;
    for (std::size_t at = formula.find(v); at != std::string::npos; at = formula.find(v, at + 1)) {
        const std::size_t end = at + v.size();
        if (end == formula.size() || !(std::isalnum(static_cast<unsigned char>(formula[end])) || formula[end] == '_'))
            return true;
    }
    return false;
}

// The variables whose quantities price a bill line of earth or aggregate;
// none for any other line.
std::vector<std::string> variables_of_line(const std::string& name, const bill_names& names) {
    if (name == names.trench || name == names.pits || name == names.plant)
        return {"stat_aobjetosc_wykopow", "stat_avolume_excavation"};
    if (name == names.sand2)
        return {"stat_aobjetosc_podsypki", "stat_avolume_bedding", "stat_aobjetosc_obsypki", "stat_avolume_sidefill"};
    if (name == names.sand) return {"o_drenaz_objetosc_piasku", "o_sand_volume"};
    if (name == names.gravel) return {"o_drenaz_objetosc_zwiru", "o_gravel_volume"};
    if (name == names.geotextile) return {"o_geowloknina_dlugosc", "o_geotextile_length"};
    if (name == names.soil)
        return {"stat_aobjetosc_nasypow", "stat_avolume_embankment", "stat_aobjetosc_wymiany",
                "stat_avolume_to_exchange"};
    return {};
}

// A position of an estimate with its printed texts.
struct position_ref {
    std::size_t element = 0, index = 0;
    const koszt_pozycja* position = nullptr;
    const printed_position* shown = nullptr;
    bool used = false;
};

std::vector<position_ref> positions_of(const kosztorys& k, const printed_estimate_part* part) {
    std::vector<position_ref> out;
    for (std::size_t e = 0; e < k.elements.size(); ++e)
        for (std::size_t j = 0; j < k.elements[e].positions.size(); ++j) {
            position_ref r{e, j, &k.elements[e].positions[j]};
            if (part)
                for (const printed_position& p : part->positions)
                    if (p.element == static_cast<int>(e + 1) && p.position == static_cast<int>(j + 1)) r.shown = &p;
            out.push_back(r);
        }
    return out;
}

void compare_bill_with_estimate(const kosztorys& k, int number, const printed_estimate& doc) {
    const printed_estimate_part* part = part_numbered(doc, number);
    const std::string est = "estimate " + std::to_string(number);
    if (!part) {
        disagree("the printed " + est, "estimate", "(made)", "printed estimate", "(not printed)");
        return;
    }
    const bill_names names;
    const std::vector<cost_section> sections = cost_template_sections(cost_data().template_file);
    std::set<std::string> formula_positions;
    for (const cost_section& s : sections)
        if (!s.element && !s.bill) formula_positions.insert(s.name);
    std::vector<position_ref> positions = positions_of(k, part);
    // Every position printed, every printed position one of the estimate.
    for (const position_ref& r : positions)
        if (!r.shown)
            disagree("position " + std::to_string(r.element + 1) + "." + std::to_string(r.index + 1) + " of " + est +
                         " (" + r.position->key + ")",
                     "estimate", fixed(2, r.position->ilosc), "printed estimate", "(not printed)");
    if (part->positions.size() > positions.size())
        disagree("count of positions of " + est, "estimate", std::to_string(positions.size()), "printed estimate",
                 std::to_string(part->positions.size()));
    // What the document says it leaves out stands outside its positions.
    const auto named = [&doc](const std::string& text) {
        return !text.empty() && doc.outside_positions.find(text) != std::string::npos;
    };
    // The kind letter of each bill line, by its name, and the kinds the
    // cost template's sections price: a line of a kind the template prices
    // that is no position is left out; a line of a kind it does not price
    // the printed estimate has to name.
    // The project's bill, which the estimate reads, merges the lines of one
    // name into the first's kind; a name it lacks takes its profiles'.
    std::map<std::string, std::set<char>> kinds;
    for (const mat_stat& l : mdl().project.bill)
        if (!l.adds.type.empty() && !kinds.count(l.main.name)) kinds[l.main.name].insert(l.adds.type[0]);
    const std::map<std::string, std::set<char>> of_project = kinds;
    for (const odcinek& o : mdl().profiles)
        for (const mat_stat& l : o.bill)
            if (!l.adds.type.empty() && !of_project.count(l.main.name)) kinds[l.main.name].insert(l.adds.type[0]);
    std::string priced_kinds;
    for (const cost_section& s : sections) {
        static const std::map<std::string, const char*> section_kinds = {
            {"rury", "r"},        {"pipes", "r"},        {"izolacje", "i"},
            {"insulations", "i"}, {"armatura", "a"},     {"fittings", "a"},
            {"urzadzenia", "u"},  {"devices", "u"},      {"studzienki przepompowni", "p"},
            {"pump sumps", "p"},  {"studzienki", "swd"}, {"sumps", "swd"}};
        if (const auto it = section_kinds.find(s.name); it != section_kinds.end()) priced_kinds += it->second;
    }
    // Whether a line's kind is one the template's sections price; a line of
    // no known kind as `unknown` says.
    const auto priced_kind = [&](const std::string& name, bool unknown) {
        const auto it = kinds.find(name);
        if (it == kinds.end()) return unknown;
        return std::any_of(it->second.begin(), it->second.end(),
                           [&](char k) { return priced_kinds.find(k) != std::string::npos; });
    };
    const auto left_out = [&](const std::string& name, const std::string& shown, bool priced) {
        count_compared("bill", "printed estimate");
        const std::string line = name.empty() ? std::string("(a line without a name)") : name;
        if (priced)
            disagree("bill line left out of the estimate: " + line + " in " + est, "bill", shown, "printed estimate",
                     "(no position)");
        else if (!named(name.empty() ? msg("msg_CalcUnpricedNoName", "(wiersz bez nazwy)") : name))
            disagree("bill line the cost template prices nowhere: " + line + " in " + est, "bill", shown,
                     "printed estimate", "(not named)");
    };
    // The pipes of a material and diameter that the bill gives whole and in
    // bars of a pipe series: the estimate takes them whole, in one position,
    // its metres those the bill shows for the bars.
    struct whole_pipe {
        double plain = 0, bars = 0, longest = 0;
        int plain_lines = 0, bar_lines = 0, bar_count = 0;
        std::string words;
    };
    std::map<std::string, whole_pipe> in_bars;  // by the whole pipe's name
    const std::vector<bill_text_line>& bill = last_window.project.bill;
    const std::string pipe_start = pattern_start(msg("msg_MatPipe", "Rura %s %g"));
    for (const bill_text_line& line : bill) {
        std::string d;
        double bar = 0;
        const double q = number_of(line.quantity);
        if (!(q > 0) || !bill_bars(as_polish_pipe(line.name), d, bar)) continue;
        const std::string material = line.name.substr(pipe_start.size(), line.name.find(',') - pipe_start.size());
        whole_pipe& pipe = in_bars[pipe_line_name(material, number_of(d))];
        // A line that shows no metres (told by the bars' own check) counts
        // its bars' length.
        pipe.bars += line.bought.empty() ? q * bar : number_of(line.bought);
        ++pipe.bar_lines;
        pipe.bar_count += static_cast<int>(std::lround(q));
        pipe.longest = std::max(pipe.longest, bar);
        pipe.words += (pipe.words.empty() ? "" : " + ") + line.quantity + " " + line.unit + " x " + trimmed(bar) +
                      " m" + (line.bought.empty() ? "" : " (" + line.bought + " m)");
    }
    // Every line of the bill is a position, or the printed estimate says
    // that it is missing.
    // A line of quantity 0 too: the estimate has its position, or the
    // printed estimate names it.
    for (const bill_text_line& line : bill) {
        const double q = number_of(line.quantity);
        const std::vector<std::string> variables = variables_of_line(line.name, names);
        bool found = false;
        if (!variables.empty()) {
            // Priced through the formulas that name its quantity's variables.
            for (const cost_section& s : sections)
                if (!s.element && !s.bill)
                    for (const std::string& v : variables) found = found || names_variable(s.formula, v);
        } else {
            std::string key = line.name, d;
            double bar = 0;
            if (bill_bars(as_polish_pipe(line.name), d, bar)) continue;
            if (const auto it = in_bars.find(line.name); it != in_bars.end()) {
                // The same pipe whole beside its bars: one position.
                it->second.plain += q;
                ++it->second.plain_lines;
                it->second.words = line.quantity + " " + line.unit + " + " + it->second.words;
                continue;
            }
            // A line of a kind no section of the template prices makes no
            // position, whatever its name.
            if (!priced_kind(line.name, true)) {
                left_out(line.name, line.quantity + " " + line.unit, false);
                continue;
            }
            // The library's keys are the program's own (Polish) names, in
            // whatever language the program shows.
            key = own_name(line.name);
            if (starts_with(line.name, names.meter_manhole))
                key = Format("studzienka wodomierzowa fi %d",
                             {static_cast<int>(std::lround(line_metres_after(line.name, names.meter_manhole) * 1000))});
            else if (starts_with(line.name, names.manhole))
                key = Format("studzienka fi %d",
                             {static_cast<int>(std::lround(line_metres_after(line.name, names.manhole) * 1000))});
            // A line that adds a size after a comma (a drop pipe's height) is
            // priced by its name before the comma.
            const std::string before_comma = key.substr(0, key.find(','));
            // The position of the key and the line's quantity; else the
            // first of the key, whose quantity then disagrees.
            position_ref* match = nullptr;
            for (position_ref& r : positions) {
                if (r.used || (r.position->key != key && r.position->key != before_comma)) continue;
                if (std::fabs(r.position->ilosc - q) <= half_cent + noise) {
                    match = &r;
                    break;
                }
                if (!match) match = &r;
            }
            if (position_ref* r = match) {
                r->used = found = true;
                if (r->shown) {
                    same_text("quantity of " + line.name + " in " + est, "bill", line.quantity, "printed estimate",
                              r->shown->quantity);
                    const std::string quantity = "unit of " + line.name + " in " + est;
                    // The bill's window shows the unit in the language
                    // shown, the printed estimate in the files' words: one
                    // unit, if its code is one.
                    const bool one_unit = unit_codes(line.unit) == unit_codes(r->shown->unit) &&
                                          !unit_codes(line.unit).empty();
                    if (!one_unit) same_text(quantity, "bill", line.unit, "printed estimate", r->shown->unit);
                }
            }
        }
        // A casing pipe the estimate took for a manhole of no size.
        if (!found && starts_with(line.name, names.casing)) {
            const std::string manhole = Format("studzienka fi %d", {0});
            for (position_ref& r : positions)
                if (!r.used && r.position->key == manhole && std::fabs(r.position->ilosc - q) <= half_cent + noise) {
                    r.used = found = true;
                    count_compared("bill", "printed estimate");
                    disagree("casing pipe priced as a manhole: " + line.name + " in " + est, "bill",
                             line.quantity + " " + line.unit, "printed estimate",
                             manhole + ", " + (r.shown ? r.shown->quantity + " " + r.shown->unit : ""));
                    break;
                }
        }
        if (!found)
            left_out(line.name, line.quantity + " " + line.unit, priced_kind(line.name, false) && variables.empty());
    }
    // A pipe bought in bars: one position of the whole pipe, whose metres
    // are those of the pipe whole beside the bars and of the pipe the bars
    // are cut for. The known fault takes the bars' pipe whole: less than the
    // bars buy, by less than a bar for each bar.
    for (const auto& [key, pipe] : in_bars) {
        bool found = false;
        for (position_ref& r : positions) {
            if (r.used || r.position->key != own_name(key)) continue;
            r.used = found = true;
            if (!r.shown) break;
            const double printed_metres = number_of(r.shown->quantity);
            const double bought = pipe.plain + pipe.bars;
            const double bound = half_cent * (pipe.plain_lines + pipe.bar_lines + 1) + noise;
            const std::string quantity = "quantity of " + key + " in " + est;
            count_compared("bill", "printed estimate");
            if (std::fabs(printed_metres - bought) <= bound) break;
            disagree(quantity, "bill", pipe.words + " = " + fixed(2, bought) + " m", "printed estimate",
                     r.shown->quantity + " " + r.shown->unit);
            break;
        }
        if (!found) left_out(key, pipe.words, priced_kinds.find('r') != std::string::npos);
    }
    // Every position the bill makes has its line of the bill.
    for (const position_ref& r : positions)
        if (!r.used && !formula_positions.count(r.position->key))
            disagree("position without a bill line: " + r.position->key + " in " + est, "printed estimate",
                     r.shown ? r.shown->quantity : fixed(2, r.position->ilosc), "bill", "(no line)");
    // A position priced at nothing: the printed estimate says so.
    for (const position_ref& r : positions)
        if (r.shown && number_of(r.shown->quantity) != 0 && number_of(r.shown->price) == 0 && !named(r.position->key) &&
            !named(r.position->opis)) {
            count_compared("estimate", "printed estimate");
            disagree("position priced at 0: " + r.position->key + " in " + est, "estimate", r.position->key,
                     "printed estimate", r.shown->quantity + " x " + r.shown->price + " (not named as unpriced)");
        }
    // The positions a formula of one variable prices: the variable's value
    // as the templates give it, and the statistics window's row.
    for (const cost_section& s : sections) {
        if (s.element || s.bill) continue;
        const std::string formula = Trim(s.formula);
        if (formula.size() < 3 || formula.rfind("@_", 0) != 0) continue;
        const std::string variable = formula.substr(2);
        if (!std::all_of(variable.begin(), variable.end(),
                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }))
            continue;
        for (const position_ref& r : positions) {
            if (r.position->key != s.name || !r.shown) continue;
            same_text("quantity of " + s.name + " in " + est, "templates (@_" + variable + ")",
                      value_of(last_templates.project, variable), "printed estimate", r.shown->quantity);
            const auto& rows = statistics_variables(true);
            if (const auto row = rows.find(variable); row != rows.end())
                same_text("quantity of " + s.name + " in " + est, "statistics",
                          row_text(last_window.project, row->second), "printed estimate", r.shown->quantity,
                          statistics_source(-1)[static_cast<std::size_t>(row->second)]);
        }
    }
}

// Takes an estimate the check made out again.
void close_estimate(std::size_t index) {
    kosztorysy& c = cost_data();
    if (index >= c.estimates.size() || c.estimates.size() < 2) return;
    c.estimates.erase(c.estimates.begin() + static_cast<std::ptrdiff_t>(index));
    c.current_estimate = static_cast<uint16_t>(std::min<std::size_t>(c.current_estimate, c.estimates.size() - 1));
    tKosztorys->przelicz();
    tKosztorys->utworz_drzewo();
    tKosztorys->tabs_odswiez(c.current_estimate);
}

// Makes an estimate from the cost template, as the estimate window's
// command does; its index, or -1 when none was made.
int make_estimate() {
    kosztorysy& c = cost_data();
    const std::size_t before = c.estimates.size();
    tKosztorys->FormShow(tKosztorys);
    Form1->kosztorysuj();
    return c.estimates.size() > before ? static_cast<int>(c.estimates.size() - 1) : -1;
}

// The same estimate made with the program in Polish: its prices position
// by position (the bill's lines make the positions in the same order in
// every language), and its total.
void compare_with_polish(int made, const std::string& language) {
    kosztorysy& c = cost_data();
    const std::string kept = language_file;
    language_file = language_file_of("polski");
    const int polish = make_estimate();
    language_file = kept;
    if (polish < 0) {
        ADD_FAILURE() << "no estimate made in Polish";
        return;
    }
    const printed_estimate doc = print_estimates();
    const printed_estimate_part* ours = part_numbered(doc, made + 1);
    const printed_estimate_part* theirs = part_numbered(doc, polish + 1);
    const std::string here = "estimate in " + language, there = "estimate in Polish";
    if (ours && theirs) {
        const kosztorys& a = c.estimates[static_cast<std::size_t>(made)];
        const kosztorys& b = c.estimates[static_cast<std::size_t>(polish)];
        const std::vector<position_ref> pa = positions_of(a, ours), pb = positions_of(b, theirs);
        same_text("count of positions", here, std::to_string(pa.size()), there, std::to_string(pb.size()));
        // The positions priced at 0 here that Polish prices: the known
        // fault, and what the net total is short by for it.
        double short_by = 0;
        int unpriced = 0;
        for (std::size_t i = 0; i < pa.size() && i < pb.size(); ++i) {
            if (!pa[i].shown || !pb[i].shown) continue;
            const std::string quantity = "unit price of " + pa[i].position->key;
            const bool zero_here = number_of(pa[i].shown->price) == 0 && number_of(pb[i].shown->price) != 0;
            if (zero_here) {
                short_by += number_of(pb[i].shown->value) - number_of(pa[i].shown->value);
                ++unpriced;
            }
            same_text(quantity, here, pa[i].shown->price, there + " (" + pb[i].position->key + ")", pb[i].shown->price);
        }
        const double shortfall = number_of(theirs->net) - number_of(ours->net);
        const bool short_by_unpriced = unpriced > 0 &&
                                       std::fabs(shortfall - short_by) <= half_cent * (2 * unpriced + 2) + noise;
        same_text(short_by_unpriced ? "net total (short by the positions priced 0)" : "net total", here, ours->net,
                  there, theirs->net);
    }
    close_estimate(static_cast<std::size_t>(polish));
}

}  // namespace

void compare_estimate(const agreement_options& options) {
    kosztorysy& c = cost_data();
    model_state& m = model();
    const std::vector<error_spec> warnings = m.warnings;
    int made = -1;  // the estimate the check compares with the bill
    bool keep = false;
    if (c.estimates.empty()) {
        if (!options.estimate) return;
        made = make_estimate();
        keep = true;
        if (made < 0) {
            ADD_FAILURE() << "no estimate made";
            return;
        }
    }
    // The money of every estimate as printed, and the printer's pages.
    compare_printed_money(print_estimates());
    compare_printed_pages();
    if (!options.estimate || !documents_read) return;
    // The bill's estimate: the one just made, or one made now and taken
    // out again, so that what the user changed in theirs does not count.
    if (made < 0) made = make_estimate();
    if (made < 0) {
        ADD_FAILURE() << "no estimate made from the cost template";
        return;
    }
    // The bill as the estimate took it.
    const printed_estimate doc = print_estimates();
    compare_bill_with_estimate(c.estimates[static_cast<std::size_t>(made)], made + 1, doc);
    compare_object_kinds_with_estimate(c.estimates[static_cast<std::size_t>(made)], made + 1, doc);
    const std::string polish = language_file_of("polski");
    if (!language_file.empty() && language_file != polish)
        compare_with_polish(made, ChangeFileExt(ExtractFileName(language_file), ""));
    if (!keep) close_estimate(static_cast<std::size_t>(made));
    // The bill and the warnings as they were before the estimates made here.
    zestawienie_materialow(0);
    m.warnings = warnings;
}

}  // namespace agreement
