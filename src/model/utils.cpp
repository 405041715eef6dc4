#include "model/utils.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "platform/ini.h"
#include "platform/number_text.h"
#include "platform/sysutils.h"

// ---------------------------------------------------------------------------
// Ini values.

void ini_string(std::string_view path, std::string_view section, std::string_view key, std::string_view value,
                char mode, std::string& out) {
    if (mode == 'r') out = ini_read(path, section, key, value);
    else if (mode == 'w') ini_write(path, section, key, value);
}

std::string ini_string(std::string_view path, std::string_view section, std::string_view key, std::string_view def) {
    return ini_read(path, section, key, def);
}

// ---------------------------------------------------------------------------
// Texts.

std::string replace_all(std::string_view pattern, std::string_view replacement, std::string_view text) {
    if (text.empty() || pattern.empty()) return std::string(text);
    if (replacement.size() >= pattern.size()) return string_replace_all(pattern, replacement, text);
    // Replacing the first occurrence and searching again from the start, in
    // one walk: the text is copied character by character and the copy never
    // holds the pattern, so the first occurrence is always the one ending at
    // the copy's last character. Its replacement is walked again (it may make
    // the pattern with what stands before it); each replacement shortens the
    // text, so the walk ends.
    std::string out;
    out.reserve(text.size());
    std::string again;  // characters to walk before the rest of the text
    std::size_t next = 0;
    std::string_view rest = text;
    while (next < again.size() || !rest.empty()) {
        if (next < again.size()) {
            out.push_back(again[next++]);
        } else {
            out.push_back(rest.front());
            rest.remove_prefix(1);
        }
        if (out.size() >= pattern.size() && std::string_view(out).substr(out.size() - pattern.size()) == pattern) {
            out.resize(out.size() - pattern.size());
            again = std::string(replacement) + again.substr(next);
            next = 0;
        }
    }
    return out;
}

std::string string_replace_all(std::string_view pattern, std::string_view replacement, std::string_view text) {
    if (pattern.empty()) return std::string(text);
    std::string out;
    std::size_t i = 0;
    for (;;) {
        const std::size_t p = text.find(pattern, i);
        if (p == std::string_view::npos) break;
        out.append(text.substr(i, p - i));
        out.append(replacement);
        i = p + pattern.size();
    }
    out.append(text.substr(i));
    return out;
}

std::string joined_present(std::initializer_list<std::string_view> parts, std::string_view joint) {
    std::string out;
    for (std::string_view part : parts) {
        const std::string text = Trim(part);
        if (text.empty()) continue;
        if (!out.empty()) out += joint;
        out += text;
    }
    return out;
}

std::string delete_substring(std::string_view text, std::string_view part, int count) {
    std::string s(text);
    if (part.empty()) return s;
    for (int done = 0; count == 0 || done < count; ++done) {
        const std::size_t p = s.find(part);
        if (p == std::string::npos) break;
        s.erase(p, part.size());
    }
    return s;
}

// ---------------------------------------------------------------------------
// Numbers.

std::string fix_decimal_separator(std::string_view text) {
    std::string s(text);
    for (char& c : s) {
        if (decimal_separator == '.') {
            if (c == ',') c = '.';
        } else if (c == '.') {
            c = decimal_separator;
        }
    }
    return s;
}

double round_to(int8_t n, double x) {
    if (n < 0) return x;
    double scale = 1;
    for (int i = 0; i < n; ++i) scale *= 10;
    return static_cast<double>(Round(x * scale)) / scale;
}

void format_fixed(int code, std::string& out, double x) {
    check_finite(x);
    if (code < 0 && code > -5) throw EConvertError(Format("Invalid fixed-point code %d", {code}));
    const int n = code >= 0 ? code : -code - 5;
    int64_t whole = 0;
    if (code <= -5) {
        // Steps of 5 units of the m-th decimal: 2 * 10^(m-1) * x made a
        // whole number of steps by the printed numbers' rounding, scaled
        // back.
        const double steps = 2 * std::pow(10.0, n - 1);
        if (printed_units(steps * x, 0, whole)) x = static_cast<double>(whole) / steps;
    }
    if (n <= 18 && printed_units(x, n, whole)) {
        fixed_text(out, n, x);
        return;
    }
    // Past the digits the one rounding scales (a stored precision reaches
    // 255, a value may be 1e300): the fixed form from the double's exact
    // value, every decimal asked for.
    out = exact_fixed_text(x, n);
}

std::string format_fixed(int code, double x) {
    std::string s;
    format_fixed(code, s, x);
    return s;
}

bool contains_text(std::string_view text, std::string_view word) {
    return !word.empty() && text.find(word) != std::string_view::npos;
}
