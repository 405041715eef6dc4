#include "platform/number_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/sysutils.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if !defined(__SSE2__)
// The eight digits of v < 10^8 with leading zeros as one word of
// characters, the first digit in its lowest byte: the digits are split off
// in every lane of the word at once (a quotient by 100 or 10 as a product
// and a shift, exact in the lanes' ranges).
inline uint64_t eight_digits(uint32_t v) {
    static_assert(std::endian::native == std::endian::little);
    const uint64_t halves = (v / 10000) | (static_cast<uint64_t>(v % 10000) << 32);
    const uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007F;
    const uint64_t pairs = hundreds | ((halves - 100 * hundreds) << 16);
    const uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000F;
    const uint64_t digits = tens | ((pairs - 10 * tens) << 8);
    return digits + 0x3030303030303030;
}
#endif

__extension__ typedef unsigned __int128 uint128;

// n < 10^16 as 16 digits with leading zeros, held in one vector (or a
// 128-bit word), the first digit in its lowest byte.
struct digit_word {
#if defined(__SSE2__)
    __m128i text;

    explicit digit_word(uint64_t n) {
        // The digits split off in the lanes of one vector: the two halves
        // of eight digits, split into four digits by a product and a shift,
        // those into two and into one in 16-bit lanes (x / 100 as x * 5243
        // >> 19 below 43699, x / 10 as x * 6554 >> 16 below 100).
        const __m128i halves =
            _mm_set_epi64x(static_cast<long long>(n % 100000000), static_cast<long long>(n / 100000000));
        const __m128i high4 = _mm_srli_epi64(_mm_mul_epu32(halves, _mm_set1_epi64x(0xD1B71759)), 45);
        const __m128i low4 = _mm_sub_epi32(halves, _mm_mul_epu32(high4, _mm_set1_epi64x(10000)));
        const __m128i fours = _mm_or_si128(high4, _mm_slli_epi64(low4, 32));
        const __m128i high2 = _mm_srli_epi16(_mm_mulhi_epu16(fours, _mm_set1_epi16(5243)), 3);
        const __m128i low2 = _mm_sub_epi16(fours, _mm_mullo_epi16(high2, _mm_set1_epi16(100)));
        const __m128i twos = _mm_or_si128(high2, _mm_slli_epi32(low2, 16));
        const __m128i high1 = _mm_mulhi_epu16(twos, _mm_set1_epi16(6554));
        const __m128i low1 = _mm_sub_epi16(twos, _mm_mullo_epi16(high1, _mm_set1_epi16(10)));
        text = _mm_add_epi8(_mm_or_si128(high1, _mm_slli_epi16(low1, 8)), _mm_set1_epi8('0'));
    }

    // Bit i set: digit i is '0'.
    unsigned zero_digits() const {
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(text, _mm_set1_epi8('0'))));
    }

    // All 16 digits at `at`.
    void put(char* at) const { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), text); }

    // The first `before` (1 to 15) digits, `separator` and the next 15 -
    // `before` digits at `at`: 16 characters.
    void put_split(char* at, int before, char separator) const {
        const __m128i place = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        const __m128i split = _mm_set1_epi8(static_cast<char>(before));
        const __m128i integer = _mm_cmpgt_epi8(split, place);
        const __m128i at_separator = _mm_cmpeq_epi8(split, place);
        const __m128i digits =
            _mm_or_si128(_mm_and_si128(integer, text), _mm_andnot_si128(integer, _mm_slli_si128(text, 1)));
        const __m128i all =
            _mm_or_si128(_mm_andnot_si128(at_separator, digits), _mm_and_si128(at_separator, _mm_set1_epi8(separator)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), all);
    }
#else
    uint128 text;

    explicit digit_word(uint64_t n)
        : text(eight_digits(static_cast<uint32_t>(n / 100000000)) |
               (static_cast<uint128>(eight_digits(static_cast<uint32_t>(n % 100000000))) << 64)) {}

    unsigned zero_digits() const {
        unsigned zeros = 0;
        for (int i = 0; i < 16; ++i)
            if (static_cast<char>(text >> (8 * i)) == '0') zeros |= 1u << i;
        return zeros;
    }

    void put(char* at) const { std::memcpy(at, &text, 16); }

    void put_split(char* at, int before, char separator) const {
        const int bits = 8 * before;
        const uint128 start = (static_cast<uint128>(1) << bits) - 1;
        const uint128 split = (text & start) | (static_cast<uint128>(static_cast<unsigned char>(separator)) << bits) |
                              ((text & ~start) << 8);
        std::memcpy(at, &split, 16);
    }
#endif

    // The count of '0's ending the 16 digits (some digit is not '0').
    int trailing_zeros() const { return std::countl_one(static_cast<uint16_t>(zero_digits())); }

    // The count of '0's starting the 16 digits (some digit is not '0').
    int leading_zeros() const { return std::countr_one(zero_digits()); }
};

constexpr uint64_t integer_powers_of_ten[] = {1,
                                              10,
                                              100,
                                              1000,
                                              10000,
                                              100000,
                                              1000000,
                                              10000000,
                                              100000000,
                                              1000000000,
                                              10000000000,
                                              100000000000,
                                              1000000000000,
                                              10000000000000,
                                              100000000000000,
                                              1000000000000000,
                                              10000000000000000,
                                              100000000000000000,
                                              1000000000000000000,
                                              10000000000000000000u};

// The count of decimal digits of n > 0.
int decimal_digits(uint64_t n) {
    // log10(2) ~ 1233 / 2^12 gives the count or one less.
    const int guess = ((64 - std::countl_zero(n)) * 1233) >> 12;
    return guess + (n >= integer_powers_of_ten[guess] ? 1 : 0);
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

// The integer |v| < 10^18, with its sign. Uses at most 20 characters of
// room at `out`.
char* put_integer(char* out, int64_t v) {
    const uint64_t n = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    if (n == 0 || n >= 10000000000000000) return std::to_chars(out, out + 20, v).ptr;
    if (v < 0) *out++ = '-';
    // The digits at the start of the 16 (no leading zeros to skip).
    const int count = decimal_digits(n);
    digit_word(n * integer_powers_of_ten[16 - count]).put(out);
    return out + count;
}

// The bits of the doubles nearest 10^-5 to 10^16: for positive doubles the
// order of their bits is the order of their values.
constexpr uint64_t decade_bits[] = {
    std::bit_cast<uint64_t>(1e-5), std::bit_cast<uint64_t>(1e-4), std::bit_cast<uint64_t>(1e-3),
    std::bit_cast<uint64_t>(1e-2), std::bit_cast<uint64_t>(1e-1), std::bit_cast<uint64_t>(1e0),
    std::bit_cast<uint64_t>(1e1),  std::bit_cast<uint64_t>(1e2),  std::bit_cast<uint64_t>(1e3),
    std::bit_cast<uint64_t>(1e4),  std::bit_cast<uint64_t>(1e5),  std::bit_cast<uint64_t>(1e6),
    std::bit_cast<uint64_t>(1e7),  std::bit_cast<uint64_t>(1e8),  std::bit_cast<uint64_t>(1e9),
    std::bit_cast<uint64_t>(1e10), std::bit_cast<uint64_t>(1e11), std::bit_cast<uint64_t>(1e12),
    std::bit_cast<uint64_t>(1e13), std::bit_cast<uint64_t>(1e14), std::bit_cast<uint64_t>(1e15),
    std::bit_cast<uint64_t>(1e16)};

// The nearest `precision`-digit (at most 15) decimal of a magnitude from
// 0.0001 up to `precision` integer digits, when it is clear: the value
// scaled exactly (a 128-bit product of its binary digits and a power of
// ten) to `precision` integer digits lies far from a half of its last unit.
// That decimal is then what rounding the value's 18 correctly rounded
// digits gives: they lie within 0.0005 of the precision's last unit from
// the value. Sets `whole` (`precision` digits, the first not 0) and
// `exponent`, the decimal being 0.whole x 10^exponent; false when the value
// is not so plain and clear.
[[gnu::always_inline]] inline bool clear_plain_digits(double magnitude, int precision, uint64_t& whole, int& exponent) {
    if (magnitude < 1e-4 || magnitude >= powers_of_ten[precision]) return false;
    // magnitude = mantissa x 2^(e2 - 52), a normal value.
    const auto bits = std::bit_cast<uint64_t>(magnitude);
    const int e2 = static_cast<int>(bits >> 52) - 1023;
    const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
    // The decimal exponent: 10^e10 <= magnitude < 10^(e10 + 1), guessed from
    // the binary one (log10(2) ~ 78913 / 2^18, e10 or one less) and the
    // nearest double to the next power of ten, and made sure of on the
    // exact scaled value below.
    int e10 = (e2 * 78913) >> 18;
    e10 += bits >= decade_bits[e10 + 6] ? 1 : 0;
    // scaled = magnitude x 10^(precision - 1 - e10) in whole units and the
    // fraction past them (its first 64 bits), from 10^(precision - 1) to
    // 10^precision.
    const int shift = 52 - e2;  // 3 to 66
    const uint64_t low = integer_powers_of_ten[precision - 1];
    const uint64_t high = integer_powers_of_ten[precision];
    whole = 0;
    uint64_t fraction = 0;
    for (int attempt = 0;; ++attempt) {
        const int k = precision - 1 - e10;
        if (k < 0 || k > 19 || attempt > 2) return false;
        const uint128 scaled = static_cast<uint128>(mantissa) * integer_powers_of_ten[k];
        if (shift < 64) {
            // The usual case, in two words.
            const auto high_word = static_cast<uint64_t>(scaled >> 64);
            const auto low_word = static_cast<uint64_t>(scaled);
            whole = (high_word << (64 - shift)) | (low_word >> shift);
            fraction = low_word << (64 - shift);
        } else {
            whole = static_cast<uint64_t>(scaled >> shift);
            fraction = static_cast<uint64_t>((scaled << (128 - shift)) >> 64);
        }
        if (whole < low) {
            --e10;
        } else if (whole >= high) {
            ++e10;
        } else {
            break;
        }
    }
    if (e10 + 1 > precision || e10 + 1 < -3) return false;
    // Near a tie (within 2^-10 of the last unit) the 18 digits decide.
    constexpr uint64_t half = uint64_t{1} << 63;
    constexpr uint64_t near = uint64_t{1} << 54;
    if (fraction - (half - near) < 2 * near) return false;
    whole += fraction >> 63;
    if (whole >= high) return false;  // rounded up into the next decade
    exponent = e10 + 1;
    return true;
}

// The plain form of a magnitude whose nearest `precision`-digit decimal is
// clear (clear_plain_digits); nullptr when it is not, for the general path
// to write.
char* put_clear_plain(char* out, double magnitude, bool negative, int precision, char separator) {
    uint64_t whole = 0;
    int exponent = 0;
    if (!clear_plain_digits(magnitude, precision, whole, exponent)) return nullptr;
    // The digits at the start of the 16, written with fixed-size moves
    // straight from the word: the room at `out` takes them (at most 22
    // characters used, counting the moves' spill).
    const digit_word digits(whole * integer_powers_of_ten[16 - precision]);
    const int count = 16 - digits.trailing_zeros();
    out[0] = '-';
    out += negative ? 1 : 0;
    if (exponent <= 0) {
        // "0,00ddd"
        out[0] = '0';
        out[1] = separator;
        std::memcpy(out + 2, "0000", 4);
        out += 2 - exponent;
        digits.put(out);
        return out + count;
    }
    // "ddd,dd" or "ddd00"
    digits.put_split(out, exponent, separator);
    return out + (count > exponent ? count + 1 : exponent);
}

}  // namespace

char* put_clear_fixed(char* out, double v, int decimals, char separator) {
    if (decimals < 0 || decimals > 15 || !std::isfinite(v)) return nullptr;
    const double magnitude = std::fabs(v);
    if (magnitude >= 1e15) return nullptr;
    // The value scaled exactly (a 128-bit product of its binary digits and
    // 10^decimals) to whole units of the last decimal and the fraction past
    // them (its first 64 bits); below 2^-75 the units are none and the
    // fraction next to nothing.
    const auto bits = std::bit_cast<uint64_t>(magnitude);
    const int biased = static_cast<int>(bits >> 52);
    const uint64_t mantissa = biased == 0 ? bits : (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
    const int shift = 1075 - std::max(biased, 1);  // magnitude = mantissa x 2^-shift, shift >= 3
    uint64_t units = 0;
    uint64_t fraction = 0;
    if (shift < 128) {
        const uint128 scaled = static_cast<uint128>(mantissa) * integer_powers_of_ten[decimals];
        if ((scaled >> shift) >= 1000000000000000) return nullptr;
        units = static_cast<uint64_t>(scaled >> shift);
        fraction = static_cast<uint64_t>((scaled << (128 - shift)) >> 64);
    }
    // Near a half the 18 digits decide: they lie within 0.001 of the last
    // decimal's unit from the value.
    constexpr uint64_t half = uint64_t{1} << 63;
    constexpr uint64_t near = 18446744073709552;  // 0.001 x 2^64
    if (fraction - (half - near) < 2 * near) return nullptr;
    units += fraction >> 63;
    if (units >= 1000000000000000) return nullptr;
    if (v < 0 && units != 0) *out++ = '-';
    if (decimals == 15) {
        // "0," and the units as 15 decimals.
        out[0] = '0';
        out[1] = separator;
        digit_word(units * 10).put(out + 2);
        return out + 17;
    }
    // The integer digits without leading zeros (one zero at least) and the
    // decimals, at the start of the 16.
    const int shown = std::max(units == 0 ? 0 : decimal_digits(units), decimals + 1);
    const digit_word digits(units * integer_powers_of_ten[16 - shown]);
    if (decimals == 0) {
        digits.put(out);
        return out + shown;
    }
    digits.put_split(out, shown - decimals, separator);
    return out + shown + 1;
}

bool printed_units(double x, int decimals, int64_t& units) {
    check_finite(x);
    const int n = decimals < 0 ? 0 : decimals > 18 ? 18 : decimals;
    const double magnitude = std::fabs(x);
    if (!(magnitude * powers_of_ten[n] < 1e15)) return false;
    // The value scaled exactly (a 128-bit product of its binary digits and
    // 10^n) to whole units of the last decimal and the fraction past them;
    // below 2^-75 the units are none and the fraction next to nothing.
    const auto bits = std::bit_cast<uint64_t>(magnitude);
    const int biased = static_cast<int>(bits >> 52);
    const uint64_t mantissa = biased == 0 ? bits : (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
    const int shift = 1075 - std::max(biased, 1);  // magnitude = mantissa x 2^-shift, shift >= 3 below 10^15
    uint64_t whole = 0;
    double fraction = 0;
    int beside_half = -1;  // the fraction exactly: below a half (-1), a half (0) or above (1)
    if (shift < 128) {
        const uint128 scaled = static_cast<uint128>(mantissa) * integer_powers_of_ten[n];
        whole = static_cast<uint64_t>(scaled >> shift);
        const uint128 past = scaled & ((uint128{1} << shift) - 1);
        const uint128 half = uint128{1} << (shift - 1);
        beside_half = past < half ? -1 : past == half ? 0 : 1;
        fraction = static_cast<double>(static_cast<uint64_t>((scaled << (128 - shift)) >> 64)) * 0x1p-64;
    }
    // A fraction within binary noise of a half is the half: 1e-9 of the
    // unit, or 1e-12 of the value in units once that is more, never more
    // than 1e-6 (as Round takes it), so that a value written with up to six
    // decimals more is never taken for a half.
    const double noise = std::min(std::max(1e-9, 1e-12 * static_cast<double>(whole)), 1e-6);
    if (euro_rounding ? std::fabs(fraction - 0.5) <= noise || beside_half > 0 : beside_half > 0)
        ++whole;                                                      // the half away from zero, or past the half
    else if (!euro_rounding && beside_half == 0) whole += whole % 2;  // an exact half to the even unit
    if (whole >= integer_powers_of_ten[15]) return false;
    units = x < 0 ? -static_cast<int64_t>(whole) : static_cast<int64_t>(whole);
    return true;
}

void fixed_text(std::string& out, int decimals, double x, char separator) {
    const int n = decimals < 0 ? 0 : decimals > 18 ? 18 : decimals;
    int64_t units = 0;
    if (!printed_units(x, n, units)) {
        out = FloatToStr(x);
        if (separator != decimal_separator)
            for (char& c : out)
                if (c == decimal_separator) c = separator;
        return;
    }
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, units < 0 ? -units : units);
    const std::string_view whole(digits, static_cast<std::size_t>(r.ptr - digits));
    out.clear();
    if (units < 0) out += '-';
    const auto count = static_cast<std::size_t>(n);
    if (whole.size() <= count) {
        out += '0';
        if (n > 0) {
            out += separator;
            out.append(count - whole.size(), '0');
            out += whole;
        }
        return;
    }
    out.append(whole.substr(0, whole.size() - count));
    if (n > 0) {
        out += separator;
        out.append(whole.substr(whole.size() - count));
    }
}

void fixed_text(std::string& out, int decimals, double x) { fixed_text(out, decimals, x, decimal_separator); }

std::string fixed_text(int decimals, double x) {
    std::string s;
    fixed_text(s, decimals, x, decimal_separator);
    return s;
}

namespace {
char* put_rounded_digits(char* out, double v, int precision, char separator);
}  // namespace

char* put_general_text(char* out, double v, int precision, char separator) {
    if (precision < 1) precision = 1;
    if (precision > 18) precision = 18;
    if (v == 0) {
        *out++ = '0';
        return out;
    }
    const double magnitude = std::fabs(v);
    if (magnitude < powers_of_ten[precision]) {
        // Below 10^18 the conversion to an integer is exact when v is one.
        const auto integer = static_cast<int64_t>(v);
        if (static_cast<double>(integer) == v) return put_integer(out, integer);
    }
    if (precision <= 15)
        if (char* end = put_clear_plain(out, magnitude, v < 0, precision, separator)) return end;
    return put_rounded_digits(out, v, precision, separator);
}

bool general_text_value(double v, int precision, double& read) {
    if (precision < 1 || precision > 15) return false;
    if (v == 0) {
        read = 0;  // "0": a negative zero reads as a positive one
        return true;
    }
    const double magnitude = std::fabs(v);
    if (magnitude < powers_of_ten[precision] && static_cast<double>(static_cast<int64_t>(v)) == v) {
        read = v;  // the integer's digits
        return true;
    }
    uint64_t whole = 0;
    int exponent = 0;
    if (!clear_plain_digits(magnitude, precision, whole, exponent)) return false;
    // The text's digits make `whole` over 10^(precision - exponent), both
    // exact doubles (whole < 10^15 < 2^53, the power at most 10^18): their
    // quotient is the correctly rounded value of the text.
    const double quotient = static_cast<double>(whole) / powers_of_ten[precision - exponent];
    read = v < 0 ? -quotient : quotient;
    return true;
}

namespace {

// The general form from the shortest text or the 18 digits: the values that
// are no integer and not plain and clear.
[[gnu::noinline]] char* put_rounded_digits(char* out, double v, int precision, char separator) {
    const double magnitude = std::fabs(v);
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

// A pattern's text with a point for the decimal separator.
std::string with_point(std::string text) {
    for (char& c : text)
        if (c == decimal_separator || c == ',') c = '.';
    return text;
}

}  // namespace

std::string fixed_pattern_text(double v, int decimals) {
    char text[general_text_room];
    if (const char* end = put_clear_fixed(text, v, decimals, decimal_separator))
        return std::string(text, static_cast<std::size_t>(end - text));
    return Format("%." + std::to_string(decimals) + "f", {v});
}

std::string general_pattern_text(double v) {
    if (!std::isfinite(v)) return Format("%g", {v});
    char text[general_text_room];
    const char* end = put_general_text(text, v, 15, decimal_separator);
    return std::string(text, static_cast<std::size_t>(end - text));
}

std::string point_fixed_text(double v, int decimals) {
    char text[general_text_room];
    if (const char* end = put_clear_fixed(text, v, decimals, '.'))
        return std::string(text, static_cast<std::size_t>(end - text));
    return with_point(Format("%." + std::to_string(decimals) + "f", {v}));
}

std::string point_general_text(double v) {
    if (!std::isfinite(v)) return with_point(Format("%g", {v}));
    char text[general_text_room];
    const char* end = put_general_text(text, v, 15, '.');
    return std::string(text, static_cast<std::size_t>(end - text));
}
