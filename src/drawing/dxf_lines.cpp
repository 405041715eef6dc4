#include "drawing/dxf_lines.h"

#include <charconv>
#include <climits>

namespace {

constexpr std::size_t max_line_length = 255;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view s) {
    std::size_t i = 0;
    std::size_t n = s.size();
    while (i < n && is_blank(s[i])) ++i;
    while (n > i && is_blank(s[n - 1])) --n;
    return s.substr(i, n - i);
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
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    out = negative ? -v : v;
    return true;
}

}  // namespace dxf_values

namespace {

// A group code: a whole number of 0 or more. Codes of up to three digits,
// right-aligned or not, are taken at once.
inline bool group_code(std::string_view s, int32_t& out) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    const std::size_t digits = s.size() - i;
    if (digits >= 1 && digits <= 3) {
        int32_t v = 0;
        for (; i < s.size(); ++i) {
            const char c = s[i];
            if (c < '0' || c > '9') break;
            v = v * 10 + (c - '0');
        }
        if (i == s.size()) {
            out = v;
            return true;
        }
    }
    return dxf_values::whole_number(s, out) && out >= 0;
}

}  // namespace

void dxf_lines::start(const char* begin, const char* end) {
    begin_ = begin;
    end_ = end;
    pos_ = begin;
    line_count_ = 0;
    line_ = {};
    mended_lines_.clear();
}

bool dxf_lines::read_line() {
    if (pos_ >= end_) return false;
    const char* start = pos_;
    // Lines are short as a rule: the line end and any CR are found in one
    // walk over the line.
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
        const std::size_t length = static_cast<std::size_t>(stop - start);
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

dxf_lines::group_result dxf_lines::next_group(int& code, std::string_view& value) {
    do {
        if (!read_line()) return group_result::end;
    } while (line_.empty());
    int32_t c = 0;
    if (!group_code(line_, c)) return group_result::bad_code;
    if (!read_line()) return group_result::unexpected_end;
    code = c;
    value = line_;
    return group_result::read;
}
