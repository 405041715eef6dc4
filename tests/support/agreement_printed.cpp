// The agreement check's printed numbers: a number an output prints is the
// value it is printed from rounded as the settings say (formed here, apart
// from the program's own rounding of printed numbers), compared as text;
// and the values the node table is printed from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "model/columns.h"
#include "model/pairs.h"
#include "model/shown_values.h"
#include "model/state.h"
#include "model/utils.h"
#include "platform/sysutils.h"
#include "support/agreement_parts.h"

namespace agreement {

std::string plain_number(const std::string& text) {
    double v = 0;
    if (!read_number(text, v)) return text;
    std::string s;
    for (const char c : text)
        if (c != ' ' && c != '\xA0' && c != '+') s += c;
    // The last separator is the decimal one; any other groups thousands.
    const std::size_t last = s.find_last_of(".,");
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '.' || s[i] == ',') {
            if (i == last && decimals_of(s) > 0) out += '.';
            continue;
        }
        out += s[i];
    }
    if (out.size() > 1 && out[0] == '-' && out.find_first_not_of("0.", 1) == std::string::npos) out.erase(0, 1);
    return out;
}

// The text the value must print as, formed here apart from the program's
// rounding: the value scaled in extended precision to units of its last
// decimal; with the settings' rounding on (its default) a fraction within
// binary noise of a half (1e-9 of the unit, or 1e-12 of the scaled value
// once that is more, never more than 1e-6) is the half and goes away from
// zero; with it off a half goes to the even unit; any other fraction to the
// nearest unit.
std::string printed(int decimals, double v) {
    long double scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    const long double scaled = static_cast<long double>(v) * scale;
    const long double magnitude = std::fabs(scaled);
    if (!(magnitude < 1e15L)) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", v);
        return plain_number(buf);
    }
    const long double whole = std::floor(magnitude);
    const long double past = magnitude - whole;
    const long double noise = std::min(std::max(1e-9L, 1e-12L * magnitude), 1e-6L);
    long long units = static_cast<long long>(whole);
    if (euro_rounding && std::fabs(past - 0.5L) <= noise) {
        ++units;
    } else if (!euro_rounding && past == 0.5L) {
        if (units % 2 == 1) ++units;
    } else if (past > 0.5L) {
        ++units;
    }
    std::string digits = std::to_string(units);
    if (static_cast<int>(digits.size()) <= decimals)
        digits.insert(0, static_cast<std::size_t>(decimals + 1) - digits.size(), '0');
    std::string text = units != 0 && scaled < 0 ? "-" : "";
    text += digits.substr(0, digits.size() - static_cast<std::size_t>(decimals));
    if (decimals > 0) text += "." + digits.substr(digits.size() - static_cast<std::size_t>(decimals));
    return plain_number(text);
}

bool prints(const std::string& text, int decimals, double value, std::string& expected, double factor) {
    expected = printed(decimals, value * factor);
    return plain_number(text) == expected;
}

// Whether the text is the value rounded the other way at a half of its
// last shown decimal (the value within binary noise of the half).
bool rounded_other_way(const std::string& text, double value) {
    const int decimals = decimals_of(text);
    const double scaled = value * std::pow(10.0, decimals);
    const double lower = std::floor(scaled);
    if (std::fabs(scaled - lower - 0.5) > std::max(1e-9, 1e-12 * std::fabs(scaled))) return false;
    const std::string shown = plain_number(text);
    if (shown == printed(decimals, value)) return false;
    return shown == printed(decimals, lower / std::pow(10.0, decimals)) ||
           shown == printed(decimals, (lower + 1) / std::pow(10.0, decimals));
}

// Whether a shown number is the value rounded twice: first to two more
// decimals, which lands on a half of its last shown decimal, and that half
// then rounded toward plus infinity (31.43496 to 31.4350, then 31.44;
// -0.605034 to -0.6050, then -0.60), where the value itself is no half.
bool rounded_twice(const std::string& text, double value) {
    const int decimals = decimals_of(text);
    if (decimals > 12 || rounded_other_way(text, value)) return false;
    const double wide = value * std::pow(10.0, decimals + 2);
    if (!(std::fabs(wide) < 1e15)) return false;
    const auto hundredths = static_cast<long long>(std::llround(wide));
    if (std::abs(hundredths % 100) != 50) return false;
    // floor((hundredths + 50) / 100), the half taken up.
    const long long shifted = hundredths + 50;
    const long long up = shifted >= 0 ? shifted / 100 : -((-shifted + 99) / 100);
    const std::string shown = plain_number(text);
    return shown != printed(decimals, value) &&
           shown == printed(decimals, static_cast<double>(up) / std::pow(10.0, decimals));
}

std::string rounding_kind(const std::string& text, int decimals, double value) {
    // A text of other decimals than the settings give is no rounding of
    // the value: a decimal dropped or added.
    if (decimals_of(plain_number(text)) != decimals) return {};
    if (rounded_other_way(text, value)) return "half rounded: ";
    if (rounded_twice(text, value)) return "rounded twice: ";
    return {};
}

void printed_agree(const std::string& quantity, const std::string& place_a, const std::string& text_a,
                   const std::string& place_b, const std::string& text_b, int decimals, double value, double factor) {
    if (decimals < 0) return;  // a row of half steps, not read
    count_compared(place_a, place_b);
    std::string expected;
    if (prints(text_b, decimals, value, expected, factor)) return;
    const std::string a = text_a.empty() ? expected : text_a;
    disagree(rounding_kind(text_b, decimals, value * factor) + quantity, place_a, a, place_b, text_b);
}

source_profile read_sources(uint16_t p) {
    const model_state& m = model();
    const odcinek& o = m.profiles.at(p);
    const cell_display shown = display_of(grid_side::table, p);
    source_profile s;
    const double empty = m.empty_value;
    for (std::size_t i = 0; i < o.nodes.size(); ++i) {
        const wezel& w = o.nodes[i];
        const int n = static_cast<int>(i);
        const double d1 = fi(p, n, "s1"), d2 = fi(p, n, "s2");
        s.terrain.push_back(w.ter.s1 != empty || w.ter.s2 != empty ? w.ter : w.ter_used);
        s.invert.push_back(shown_value(column_kind::dno, w.dno, d1, d2, shown));
        s.depth.push_back(shown_value(column_kind::zag, w.zag, d1, d2, shown));
        s.width.push_back(w.szer);
        s.chainage.push_back(w.odl);
        if (i + 1 < o.nodes.size()) {
            s.length.push_back(w.dlug);
            s.slope.push_back(shown_slope(w.spad, shown.flow_sign, 0));
        }
    }
    return s;
}

}  // namespace agreement
