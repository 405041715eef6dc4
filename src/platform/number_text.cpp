#include "platform/number_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr double powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                    1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

// The significant digits of a text "d.ddde-XX" of to_chars' scientific form
// into `digits`; returns their count and sets `exponent` so that the value
// is 0.d1d2... x 10^exponent.
int split_scientific(const char* text, const char* end, char* digits, int& exponent) {
    int count = 0;
    digits[count++] = text[0];
    const char* p = text + 1;
    if (p < end && *p == '.')
        for (++p; p < end && *p != 'e'; ++p) digits[count++] = *p;
    int e10 = 0;
    if (p < end && *p == 'e') {
        ++p;
        const bool negative = *p == '-';
        if (*p == '-' || *p == '+') ++p;
        for (; p < end; ++p) e10 = 10 * e10 + (*p - '0');
        if (negative) e10 = -e10;
    }
    exponent = e10 + 1;
    return count;
}

// "00" to "99".
constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void put_4_digits(char* at, uint32_t v) {
    std::memcpy(at, digit_pairs + 2 * (v / 100), 2);
    std::memcpy(at + 2, digit_pairs + 2 * (v % 100), 2);
}

void put_8_digits(char* at, uint32_t v) {
    put_4_digits(at, v / 10000);
    put_4_digits(at + 4, v % 10000);
}

// n < 10^16 as 16 digits with leading zeros.
void put_16_digits(char* at, uint64_t n) {
    put_8_digits(at, static_cast<uint32_t>(n / 100000000));
    put_8_digits(at + 8, static_cast<uint32_t>(n % 100000000));
}

// `count` significant digits of a value 0.d1d2... x 10^exponent written
// without an exponent: "0,00ddd", "ddd,dd" or "ddd00".
char* put_plain_digits(char* out, const char* digits, int count, int exponent, char separator) {
    if (exponent <= 0) {
        *out++ = '0';
        *out++ = separator;
        for (int i = 0; i < -exponent; ++i) *out++ = '0';
        std::memcpy(out, digits, static_cast<std::size_t>(count));
        return out + count;
    }
    for (int i = 0; i < exponent; ++i) *out++ = i < count ? digits[i] : '0';
    if (count > exponent) {
        *out++ = separator;
        std::memcpy(out, digits + exponent, static_cast<std::size_t>(count - exponent));
        out += count - exponent;
    }
    return out;
}

// The plain form of a magnitude from 0.0001 up to `precision` (at most 15)
// integer digits, when its nearest `precision`-digit decimal is clear: the
// value scaled exactly (as a sum of two doubles) to `precision` integer
// digits lies far from a half of its last unit. That decimal is then what
// rounding the value's 18 correctly rounded digits gives, and it holds the
// shortest text's digits when that one is short enough (the value lies
// within half a unit of its last binary place of it, below 0.12 of the
// precision's last digit up to 15 digits). Returns nullptr when the value is not so
// plain and clear, for the general path to write.
char* put_clear_plain(char* out, double magnitude, bool negative, int precision, char separator) {
    if (magnitude < 1e-4 || magnitude >= powers_of_ten[precision]) return nullptr;
    // The decimal exponent: 10^e10 <= magnitude < 10^(e10 + 1), guessed from
    // the binary one (log10(2) ~ 78913 / 2^18) and set right on the exact
    // scaled value below.
    const int e2 = static_cast<int>((std::bit_cast<uint64_t>(magnitude) >> 52) & 0x7FF) - 1023;
    int e10 = (e2 * 78913) >> 18;  // e10 or one less
    if (e10 >= -1 && e10 < 18 && magnitude >= powers_of_ten[e10 + 1]) ++e10;
    double scaled = 0;
    double error = 0;
    const double low = powers_of_ten[precision - 1];
    const double high = powers_of_ten[precision];
    for (int attempt = 0;; ++attempt) {
        const int k = precision - 1 - e10;
        if (k < 0 || k > 18 || attempt > 2) return nullptr;
        exact_product(magnitude, powers_of_ten[k], scaled, error);
        if (scaled < low || (scaled == low && error < 0)) {
            --e10;
        } else if (scaled > high || (scaled == high && error >= 0)) {
            ++e10;
        } else {
            break;
        }
    }
    if (e10 + 1 > precision || e10 + 1 < -3) return nullptr;
    // scaled + error, split into its whole part and fraction, both exact.
    double whole = static_cast<double>(static_cast<int64_t>(scaled));  // scaled >= 1: its floor
    double fraction = 0;
    split_units(scaled, error, whole, fraction);
    // Near a tie the 18 digits decide: they lie within 0.0005 of the
    // precision's last unit from the value.
    if (std::fabs(fraction - 0.5) < 0.001) return nullptr;
    if (fraction > 0.5) whole += 1;
    if (whole >= high) return nullptr;  // rounded up into the next decade
    char all[16];
    put_16_digits(all, static_cast<uint64_t>(whole));
    const char* digits = all + 16 - precision;
    int count = precision;
    while (count > 0 && digits[count - 1] == '0') --count;
    const int exponent = e10 + 1;
    if (negative) *out++ = '-';
    return put_plain_digits(out, digits, count, exponent, separator);
}

}  // namespace

char* put_clear_fixed(char* out, double v, int decimals, char separator) {
    if (decimals < 0 || decimals > 15 || !std::isfinite(v)) return nullptr;
    const double magnitude = std::fabs(v);
    if (magnitude >= 1e15) return nullptr;
    // The value scaled exactly (as a sum of two doubles) to whole units of
    // the last decimal.
    double scaled = 0;
    double error = 0;
    exact_product(magnitude, powers_of_ten[decimals], scaled, error);
    if (scaled >= 1e15) return nullptr;
    double whole = std::floor(scaled);
    double fraction = 0;
    split_units(scaled, error, whole, fraction);
    // Near a half the 18 digits decide: they lie within 0.001 of the last
    // decimal's unit from the value.
    if (std::fabs(fraction - 0.5) < 0.001) return nullptr;
    if (fraction > 0.5) whole += 1;
    const auto units = static_cast<uint64_t>(whole);
    if (units >= 1000000000000000) return nullptr;
    char all[16];
    put_16_digits(all, units);
    if (v < 0 && units != 0) *out++ = '-';
    // The integer digits without leading zeros (one zero at least).
    const int integer_digits = 16 - decimals;
    int first = 0;
    while (first < integer_digits - 1 && all[first] == '0') ++first;
    const auto integer = static_cast<std::size_t>(integer_digits - first);
    std::memcpy(out, all + first, integer);
    out += integer;
    if (decimals > 0) {
        *out++ = separator;
        std::memcpy(out, all + integer_digits, static_cast<std::size_t>(decimals));
        out += decimals;
    }
    return out;
}

char* put_general_text(char* out, double v, int precision, char separator) {
    if (precision < 1) precision = 1;
    if (precision > 18) precision = 18;
    if (v == 0) {
        *out++ = '0';
        return out;
    }
    const double magnitude = std::fabs(v);
    if (magnitude < powers_of_ten[precision] && v == std::trunc(v))
        return std::to_chars(out, out + general_text_room, static_cast<int64_t>(v)).ptr;
    if (precision <= 15)
        if (char* end = put_clear_plain(out, magnitude, v < 0, precision, separator)) return end;

    char digits[24];
    int exponent = 0;
    int count = 19;
    if (precision <= 15 && magnitude >= std::numeric_limits<double>::min()) {
        // The shortest text that reads back as the value. When it has no
        // more digits than asked, it is also what rounding the value's 18
        // digits would give: the value lies within half a unit of its last
        // binary place of it, far less than half a unit of the precision's
        // last digit up to 15 digits (not so for the subnormal values,
        // whose binary places are fewer).
        char text[40];
        const auto r = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific);
        count = split_scientific(text, r.ptr, digits, exponent);
        while (count > 0 && digits[count - 1] == '0') --count;
    }
    if (count > precision) {
        // 18 digits correctly rounded, then rounded half away from zero.
        char text[40];
        const auto r = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 17);
        count = split_scientific(text, r.ptr, digits, exponent);
        while (count > 0 && digits[count - 1] == '0') --count;
        if (count > precision) {
            const bool up = digits[precision] >= '5';
            count = precision;
            if (up) {
                int i = count - 1;
                while (i >= 0 && digits[i] == '9') digits[i--] = '0';
                if (i < 0) {
                    for (int k = count; k > 0; --k) digits[k] = digits[k - 1];
                    digits[0] = '1';
                    ++count;
                    ++exponent;
                } else {
                    ++digits[i];
                }
            }
            while (count > 0 && digits[count - 1] == '0') --count;
        }
    }
    if (v < 0) *out++ = '-';
    if (exponent > precision || exponent < -3) {
        *out++ = digits[0];
        if (count > 1) {
            *out++ = separator;
            std::memcpy(out, digits + 1, static_cast<std::size_t>(count - 1));
            out += count - 1;
        }
        const int shown = exponent - 1;
        *out++ = 'E';
        if (shown < 0) *out++ = '-';
        return std::to_chars(out, out + 8, shown < 0 ? -shown : shown).ptr;
    }
    return put_plain_digits(out, digits, count, exponent, separator);
}
