#include "drawing/dxf_lines.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <iterator>

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view s) {
    std::size_t i = 0;
    std::size_t n = s.size();
    while (i < n && is_blank(s[i])) ++i;
    while (n > i && is_blank(s[n - 1])) --n;
    return s.substr(i, n - i);
}

// A plain decimal ("123.456": digits and at most one point, no exponent)
// whose digits make a whole number below 2^53 with at most 22 of them after
// the point: that number and the power of ten are exact doubles, so their
// quotient is the correctly rounded value, as a full conversion gives it.
// False for any other text, which the full conversion then reads.
bool exact_decimal(std::string_view s, double& out) {
    static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr uint64_t exact_limit = uint64_t{1} << 53;
    uint64_t m = 0;
    std::size_t point = s.size();
    bool digit = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            m = m * 10 + static_cast<uint64_t>(c - '0');
            if (m >= exact_limit) return false;
            digit = true;
        } else if (c == '.' && point == s.size()) {
            point = i;
        } else {
            return false;
        }
    }
    const std::size_t after = point == s.size() ? 0 : s.size() - point - 1;
    if (!digit || after >= std::size(powers)) return false;
    out = static_cast<double>(m) / powers[after];
    return true;
}

}  // namespace

namespace dxf_values {

bool whole_number(std::string_view s, int32_t& out) {
    s = trimmed(s);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    int64_t v = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        if (v > static_cast<int64_t>(INT32_MAX) + 1) return false;
    }
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int32_t>(v);
    return true;
}

bool real_number(std::string_view s, double& out) {
    s = trimmed(s);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || !((s[0] >= '0' && s[0] <= '9') || s[0] == '.')) return false;
    if (exact_decimal(s, out)) {
        if (negative) out = -out;
        return true;
    }
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    out = negative ? -v : v;
    return true;
}

}  // namespace dxf_values

bool dxf_lines::any_group_code(std::string_view s, int32_t& out) {
    return dxf_values::whole_number(s, out) && out >= 0;
}

void dxf_lines::start(const char* begin, const char* end) {
    begin_ = begin;
    end_ = end;
    pos_ = begin;
    line_count_ = 0;
    line_ = {};
    mended_lines_.clear();
}

bool dxf_lines::read_line_slowly() {
    const char* start = pos_;
    const char* p = start;
    int crs = 0;
    while (p < end_ && *p != '\n') crs += *p++ == '\r';
    if (p == end_) {
        // A line that no line end closes is not read.
        pos_ = end_;
        return false;
    }
    pos_ = p + 1;
    ++line_count_;
    const char* stop = p;
    if (stop > start && stop[-1] == '\r') {
        --stop;
        --crs;
    }
    if (crs == 0) {
        const auto length = static_cast<std::size_t>(stop - start);
        line_ = std::string_view(start, length < max_line_length ? length : max_line_length);
        return true;
    }
    // A lone CR is dropped and the line goes on.
    std::string mended;
    for (const char* q = start; q < stop && mended.size() < max_line_length; ++q)
        if (*q != '\r') mended += *q;
    mended_lines_.push_back(std::move(mended));
    line_ = mended_lines_.back();
    return true;
}
