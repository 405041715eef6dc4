// The one general-form encoder of the project file and the drawing file,
// against the text format's "%.<precision>g" over values that test each
// of its paths: the shortest text, the 18 digits rounded half away from
// zero, ties and near ties, subnormal values and the plain and exponent forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/exceptions.h"
#include "platform/number_text.h"
#include "platform/sysutils.h"
#include "sysutils_settings_guard.h"

namespace {

std::string encoded(double v, int precision, char separator) {
    char text[general_text_room + 8];
    std::fill(std::begin(text), std::end(text), '#');
    char* end = put_general_text(text, v, precision, separator);
    EXPECT_LE(static_cast<std::size_t>(end - text), general_text_room) << v;
    return std::string(text, end);
}

std::vector<double> sample_values() {
    std::vector<double> values = {1.0, -1.0, 0.1, 0.3, 1e-4, 9.99999e-5, 1e15, 1e16, 123456789012345678.0, 2.5, -2.5,
                                  // Ties that are exact in binary: half away from zero, not to even.
                                  12345678.125, 0.125, 3.0517578125e-5, 1.0000000005, 99999999995.0, 0.5,
                                  // Subnormal and extreme values.
                                  5e-324, -4.9406564584124654e-324, 2.2250738585072009e-308,
                                  std::numeric_limits<double>::min(), std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::lowest(), 0.30000000000000004, 1.0 / 3};
    std::mt19937_64 rng(20261211);
    // Any finite bit pattern.
    while (values.size() < 6000) {
        const double v = std::bit_cast<double>(rng());
        if (std::isfinite(v)) values.push_back(v);
    }
    // Drawing coordinates: sums and products of a few decimals.
    std::uniform_int_distribution<int> whole(-200000, 200000);
    for (int i = 0; i < 4000; ++i) values.push_back(whole(rng) * 0.01 * 1.3 + whole(rng) * 0.001);
    // Decimal near ties: a digit 5 right after 1 to 17 digits, read as the
    // nearest double, which lies a little above or below the tie.
    std::uniform_int_distribution<int> digit(0, 9);
    for (int i = 0; i < 4000; ++i) {
        const int digits = 1 + i % 17;
        std::string text = std::to_string(1 + digit(rng));
        for (int k = 1; k < digits; ++k) text += static_cast<char>('0' + digit(rng));
        text += "5e";
        text += std::to_string(i % 40 - 20);
        values.push_back(std::strtod(text.c_str(), nullptr));
    }
    // Values a little more or less than 0.001 of the 15th digit from its
    // half, where the scaled value stops deciding and the 18 digits take
    // over.
    const char* const near_half[] = {"4989", "4990", "4991", "49995", "50005", "5009", "5010", "5011"};
    for (int i = 0; i < 4000; ++i) {
        std::string text = std::to_string(1 + digit(rng));
        for (int k = 1; k < 15; ++k) text += static_cast<char>('0' + digit(rng));
        text += near_half[i % 8];
        text += "e";
        text += std::to_string(i % 24 - 22);
        values.push_back(std::strtod(text.c_str(), nullptr));
    }
    return values;
}

TEST(NumberText, TheGeneralFormIsTheTextFormatsForEveryPrecision) {
    const std::vector<double> values = sample_values();
    for (const char separator : {'.', ','}) {
        SysutilsSettingsGuard guard(separator, true);
        for (const int precision : {1, 2, 6, 10, 15, 17, 18}) {
            const std::string pattern = "%." + std::to_string(precision) + "g";
            for (const double v : values)
                ASSERT_EQ(encoded(v, precision, separator), Format(pattern, {v}))
                    << std::hexfloat << v << " " << pattern << " " << separator;
        }
    }
}

// The general form straight from its rule, in plain steps: the 18
// correctly rounded significant digits, rounded half away from zero to
// `precision` digits, trailing zeros dropped, plain from 0.0001 up to
// `precision` integer digits, else with an exponent. Writes at `out` and
// returns the end.
char* general_by_rule(char* out, double v, int precision, char separator) {
    if (v == 0) {
        *out++ = '0';
        return out;
    }
    if (v < 0) *out++ = '-';
    char text[40];
    const auto r = std::to_chars(text, text + sizeof text, std::fabs(v), std::chars_format::scientific, 17);
    // "d.ddddddddddddddddde+XX": 18 digits and the exponent.
    char digits[20];
    digits[0] = '0';  // room for a carry into a new first digit
    digits[1] = text[0];
    std::memcpy(digits + 2, text + 2, 17);
    int exponent = 0;
    std::from_chars(text + 20 + (text[20] == '+' ? 1 : 0), r.ptr, exponent);
    char* first = digits + 1;
    if (precision < 18 && first[precision] >= '5') {
        int i = precision - 1;
        while (first[i] == '9') first[i--] = '0';
        ++first[i];
        if (i < 0) {
            --first;
            ++exponent;
        }
    }
    int count = precision;
    while (count > 1 && first[count - 1] == '0') --count;
    if (exponent < -4 || exponent >= precision) {
        *out++ = first[0];
        if (count > 1) {
            *out++ = separator;
            for (int i = 1; i < count; ++i) *out++ = first[i];
        }
        *out++ = 'E';
        return std::to_chars(out, out + 8, exponent).ptr;
    }
    if (exponent < 0) {
        *out++ = '0';
        *out++ = separator;
        for (int i = exponent + 1; i < 0; ++i) *out++ = '0';
        for (int i = 0; i < count; ++i) *out++ = first[i];
        return out;
    }
    for (int i = 0; i <= exponent; ++i) *out++ = i < count ? first[i] : '0';
    if (count > exponent + 1) {
        *out++ = separator;
        for (int i = exponent + 1; i < count; ++i) *out++ = first[i];
    }
    return out;
}

// Values of every kind the encoder tells apart, `count` of them from `seed`.
std::vector<double> random_values(std::size_t count, uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::vector<double> values;
    values.reserve(count);
    const auto pick = [&](uint64_t n) { return static_cast<int>(rng() % n); };
    const auto push = [&](double v) {
        if (std::isfinite(v) && values.size() < count) values.push_back(rng() & 1 ? -v : v);
    };
    while (values.size() < count) {
        switch (pick(8)) {
            case 0:  // any finite bit pattern
                push(std::bit_cast<double>(rng()));
                break;
            case 1:  // subnormal values
                push(std::bit_cast<double>(rng() >> 12 >> pick(52)));
                break;
            case 2:  // any binary digits from 10^-6 to 10^20
                push(std::ldexp(static_cast<double>(rng() >> 11), pick(88) - 73));
                break;
            case 3:  // integers of any length and whole multiples of powers of ten
                push(static_cast<double>(rng() >> pick(64)));
                push(static_cast<double>(rng() % 100000) * std::pow(10.0, pick(20)));
                break;
            case 4: {  // powers of ten and their neighbours
                double v = std::pow(10.0, pick(60) - 30);
                for (int step = pick(4); step > 0; --step) v = std::nextafter(v, rng() & 1 ? 0.0 : 1e300);
                push(v);
                break;
            }
            case 5: {  // around 0.0001, the end of the plain form below
                double v = 1e-4 * (1 + (static_cast<double>(pick(2001)) - 1000) * 1e-6);
                if (rng() & 1) v = 1e-4;
                for (int step = pick(4); step > 0; --step) v = std::nextafter(v, rng() & 1 ? 0.0 : 1.0);
                push(v);
                break;
            }
            case 6: {  // ties of a digit and near ties, within a little of 0.001 of it
                const int digits = 1 + pick(18);
                const double whole =
                    std::floor(std::ldexp(static_cast<double>(rng() >> 11), -53) * std::pow(10.0, digits));
                const double past[] = {0.5, 0.5, 0.4989, 0.499, 0.4991, 0.5009, 0.501, 0.5011, 0.49995, 0.50005};
                double v = (whole + past[pick(10)]) * std::pow(10.0, pick(30) - 15 - digits);
                for (int step = pick(3); step > 0; --step) v = std::nextafter(v, rng() & 1 ? 0.0 : 1e300);
                push(v);
                break;
            }
            default:  // drawing coordinates: a few decimals, sums and products of them
                push(static_cast<double>(pick(200000000)) * 0.001 * (1 + pick(3) * 0.1) + pick(1000) * 0.0001);
                break;
        }
    }
    return values;
}

TEST(NumberText, TheGeneralFormFollowsItsRuleOverMillionsOfValues) {
    const std::vector<double> values = random_values(2000000, 20261212);
    int failures = 0;
    std::size_t index = 0;
    for (const double v : values) {
        // The drawing file's form for every value; each precision and
        // separator for one value in 36.
        const int precision = 1 + static_cast<int>(index % 18);
        const char separator = index / 18 % 2 ? ',' : '.';
        ++index;
        for (const auto& [p, sep] : {std::pair{15, '.'}, std::pair{precision, separator}}) {
            char text[general_text_room + 8];
            char* end = put_general_text(text, v, p, sep);
            char expected[general_text_room + 8];
            char* expected_end = general_by_rule(expected, v, p, sep);
            if (end - text == expected_end - expected &&
                std::memcmp(text, expected, static_cast<std::size_t>(end - text)) == 0)
                continue;
            ADD_FAILURE() << std::hexfloat << v << " precision " << p << " " << sep << ": " << std::string(text, end)
                          << " against " << std::string(expected, expected_end);
            if (++failures == 20) return;
        }
    }
}

TEST(NumberText, ZeroIntegersAndTheTwoForms) {
    struct number_case {
        double v;
        int precision;
        const char* text;
    };
    const std::vector<number_case> cases = {
        {0.0, 15, "0"},
        {-0.0, 15, "0"},
        {65535.0, 15, "65535"},
        {-1e14, 15, "-100000000000000"},
        {1e15, 15, "1E15"},
        {0.0001, 15, "0.0001"},
        {0.00001234, 15, "1.234E-5"},
        {12345678.125, 10, "12345678.13"},
        {-2.5, 1, "-3"},
        {0.15, 1, "0.1"},
        {9.9999999999, 10, "10"},
        {99999999995.0, 10, "1E11"},
        {1.5e300, 15, "1.5E300"},
        {5e-324, 15, "4.94065645841247E-324"},
    };
    for (const number_case& c : cases) EXPECT_EQ(encoded(c.v, c.precision, '.'), c.text) << c.v;
}

// The fixed form with `decimals` decimals; "null" when put_clear_fixed
// leaves the value to the general path.
std::string fixed(double v, int decimals, char separator) {
    char text[general_text_room + 8];
    std::fill(std::begin(text), std::end(text), '#');
    char* end = put_clear_fixed(text, v, decimals, separator);
    if (!end) {
        EXPECT_EQ(text[0], '#') << v;  // nothing written
        return "null";
    }
    EXPECT_LE(static_cast<std::size_t>(end - text), general_text_room) << v;
    return std::string(text, end);
}

TEST(NumberText, TheClearFixedFormIsTheTextFormatsWheneverItIsWritten) {
    const std::vector<double> values = sample_values();
    for (const char separator : {'.', ','}) {
        SysutilsSettingsGuard guard(separator, true);
        for (const int decimals : {0, 1, 2, 3, 6, 9, 15}) {
            const std::string pattern = "%." + std::to_string(decimals) + "f";
            std::size_t written = 0;
            for (const double v : values) {
                const std::string text = fixed(v, decimals, separator);
                if (text == "null") continue;
                ++written;
                ASSERT_EQ(text, Format(pattern, {v})) << std::hexfloat << v << " " << pattern << " " << separator;
            }
            // The drawing coordinates among them are written straight.
            if (decimals <= 9) {
                EXPECT_GT(written, 3000u) << pattern;
            }
        }
    }
}

TEST(NumberText, TheClearFixedFormLeavesTiesAndLargeValuesToTheGeneralPath) {
    struct fixed_case {
        double v;
        int decimals;
        const char* text;
    };
    const std::vector<fixed_case> cases = {
        {1234.5678, 2, "1234.57"},
        {-1234.5678, 2, "-1234.57"},
        {0.0, 3, "0.000"},
        {-0.0, 3, "0.000"},
        {-0.0004, 3, "0.000"},
        {-0.0006, 3, "-0.001"},
        {0.006, 2, "0.01"},
        {9.9996, 3, "10.000"},
        {150.0, 0, "150"},
        {-0.4, 0, "0"},
        {123456789.25, 1, "null"},
        {0.125, 2, "null"},
        {2.675, 2, "null"},
        {1e15, 0, "null"},
        {99999999999999.9, 1, "99999999999999.9"},
        {1.0, 16, "null"},
        {1.0, -1, "null"},
        {std::numeric_limits<double>::infinity(), 2, "null"},
    };
    for (const fixed_case& c : cases) EXPECT_EQ(fixed(c.v, c.decimals, '.'), c.text) << c.v << " " << c.decimals;
}

// The value the general text reads back as, told without the text, is the
// one a correctly rounded conversion of the text gives, bit for bit.
TEST(NumberText, TheGeneralTextsValueIsWhatItsTextReadsBack) {
    auto read_back = [](double v, int precision) {
        char text[general_text_room + 8];
        char* end = put_general_text(text, v, precision, '.');
        double read = std::numeric_limits<double>::quiet_NaN();
        std::from_chars(text, end, read);
        return read;
    };
    std::vector<double> values = random_values(300000, 20261214);
    const std::vector<double> samples = sample_values();
    values.insert(values.end(), samples.begin(), samples.end());
    int failures = 0;
    for (const double v : values)
        for (const int precision : {15, 6, 1}) {
            double told = 0;
            if (!general_text_value(v, precision, told)) continue;
            const double read = read_back(v, precision);
            if (std::bit_cast<uint64_t>(told) == std::bit_cast<uint64_t>(read)) continue;
            ADD_FAILURE() << std::hexfloat << v << " precision " << precision << ": " << told << " against " << read;
            if (++failures == 20) return;
        }

    struct value_case {
        double v;
        bool told;
        double read;
    };
    const std::vector<value_case> cases = {
        // 0.1 + 0.2 is 0.3000000000000000444...: 15 digits give "0.3".
        {0.1 + 0.2, true, 0.3},
        // 1234.5678901234567 to 15 digits: 1234.56789012345|67 rounds up to
        // "1234.56789012346".
        {1234.5678901234567, true, 1234.56789012346},
        // -2.5 x 10^-4 is "-0.00025", the last plain value's decade.
        {-0.00025, true, -0.00025},
        // An integer below 10^15 is its own digits.
        {-123456789012345.0, true, -123456789012345.0},
        // "0" for a negative zero reads as a positive zero.
        {-0.0, true, 0.0},
        // 10^15 and 1.234 x 10^-5 are written with an exponent ("1E15",
        // "1.234E-5"); 12345678901234.25 (exact in binary) has 14 integer
        // digits, so its 15th is the 2 and the 5 after it is a tie, which
        // the 18 digits decide.
        {1e15, false, 0},
        {0.00001234, false, 0},
        {12345678901234.25, false, 0},
    };
    for (const value_case& c : cases) {
        double told = 0;
        ASSERT_EQ(general_text_value(c.v, 15, told), c.told) << std::hexfloat << c.v;
        if (c.told) {
            EXPECT_EQ(std::bit_cast<uint64_t>(told), std::bit_cast<uint64_t>(c.read)) << std::hexfloat << c.v;
        }
    }
}

// The drawing file's texts of a pattern: the pattern's text with a point,
// whatever the system's separator, for every value.
TEST(NumberText, PointTextsAreThePatternsWithAPoint) {
    const std::vector<double> values = sample_values();
    for (const char separator : {'.', ','}) {
        SysutilsSettingsGuard guard(separator, true);
        auto pointed = [](std::string text) {
            std::replace(text.begin(), text.end(), ',', '.');
            return text;
        };
        for (const double v : values) {
            ASSERT_EQ(point_general_text(v), pointed(Format("%g", {v}))) << std::hexfloat << v << " " << separator;
            for (const int decimals : {0, 2, 5})
                ASSERT_EQ(point_fixed_text(v, decimals), pointed(Format("%." + std::to_string(decimals) + "f", {v})))
                    << std::hexfloat << v << " " << decimals << " " << separator;
        }
        // By hand: 1234.5678 to 5 decimals pads "1234.56780"; 2.5 to none
        // rounds half away from zero to "3"; 0.125 (exact, a tie) to 2
        // decimals "0.13"; 1.5 x 10^20 in the general form "1.5E20".
        EXPECT_EQ(point_fixed_text(1234.5678, 5), "1234.56780");
        EXPECT_EQ(point_fixed_text(2.5, 0), "3");
        EXPECT_EQ(point_fixed_text(0.125, 2), "0.13");
        EXPECT_EQ(point_general_text(1.5e20), "1.5E20");
        EXPECT_EQ(point_general_text(-0.25), "-0.25");
    }
}

// The pattern's texts the drawing's table writes with the system's decimal
// separator: the format's own text for every value, most written straight.
TEST(NumberText, FixedPatternTextsAreTheFormatsWithTheSystemSeparator) {
    const std::vector<double> values = sample_values();
    for (const char separator : {'.', ','}) {
        SysutilsSettingsGuard guard(separator, true);
        for (const double v : values) {
            ASSERT_EQ(general_pattern_text(v), Format("%g", {v})) << std::hexfloat << v << " " << separator;
            for (const int decimals : {0, 1, 2, 4, 5})
                ASSERT_EQ(fixed_pattern_text(v, decimals), Format("%." + std::to_string(decimals) + "f", {v}))
                    << std::hexfloat << v << " " << decimals << " " << separator;
        }
    }
    SysutilsSettingsGuard guard(',', true);
    // By hand: a sump of 1200 mm is 1.2 m, "1,2" with a comma.
    EXPECT_EQ(general_pattern_text(1200 / 1000.0), "1,2");
    struct Case {
        double v;
        int decimals;
        const char* text;
    };
    // By hand: ties exact in binary go away from zero (2.5 -> 3, -2.5 ->
    // -3, 0.25 -> 0.3); a value that rounds to zero, and -0, have no sign;
    // 12.345 is 12.34500000000000064 in binary, past the tie: 12.35; 160
    // and 1 / 0.004 = 250 are whole; 100 / 0.7 = 142.857... -> 142.9.
    for (const Case& c :
         {Case{2.5, 0, "3"}, Case{-2.5, 0, "-3"}, Case{0.25, 1, "0,3"}, Case{-0.04, 1, "0,0"}, Case{-0.0, 0, "0"},
          Case{12.345, 2, "12,35"}, Case{160, 0, "160"}, Case{1 / 0.004, 0, "250"}, Case{100 / 0.7, 1, "142,9"}})
        EXPECT_EQ(fixed_pattern_text(c.v, c.decimals), c.text) << c.v << " " << c.decimals;
}

// The text format writes its "%g" and "%f" numbers straight where it can:
// every text is still the one the general path (FloatToStrF) writes, for
// every value of the sample, with either separator, and a value that is no
// number still raises.
TEST(NumberText, TheFormatsNumbersAreTheGeneralPathsTexts) {
    const std::vector<double> values = sample_values();
    for (const char separator : {'.', ','}) {
        SysutilsSettingsGuard guard(separator, true);
        for (const double v : values) {
            ASSERT_EQ(Format("%g", {v}), FloatToStrF(v, TFloatFormat::ffGeneral, 15, 0)) << std::hexfloat << v;
            ASSERT_EQ(Format("%f", {v}), FloatToStrF(v, TFloatFormat::ffFixed, 18, 2)) << std::hexfloat << v;
            for (const int precision : {0, 1, 4, 17, 18, 25})
                ASSERT_EQ(Format("%." + std::to_string(precision) + "g", {v}),
                          FloatToStrF(v, TFloatFormat::ffGeneral, precision, 0))
                    << std::hexfloat << v << " " << precision;
            for (const int decimals : {0, 1, 3, 4, 15, 16, 18})
                ASSERT_EQ(Format("%." + std::to_string(decimals) + "f", {v}),
                          FloatToStrF(v, TFloatFormat::ffFixed, 18, decimals))
                    << std::hexfloat << v << " " << decimals;
        }
    }
    SysutilsSettingsGuard guard('.', true);
    struct Case {
        const char* pattern;
        double v;
        const char* text;
    };
    // By hand: 15 integer digits stay plain, 16 take an exponent; 0.0001 is
    // plain and 0.00001 is not; 2.675 is 2.67499999999999982 in binary,
    // binary noise beside the half, which counts as the half and goes away
    // from zero; 0.125 is an exact tie and goes away from zero; -0.4
    // rounds to zero with no sign, as -0 does; "%f" has two decimals; the
    // width pads 3.14 with four blanks to 8 characters.
    for (const Case& c :
         {Case{"%g", 123456789012345.0, "123456789012345"}, Case{"%g", 1e15, "1E15"}, Case{"%g", 0.0001, "0.0001"},
          Case{"%g", 0.00001, "1E-5"}, Case{"%g", -0.0, "0"}, Case{"%.3g", 2.5e-7, "2.5E-7"},
          Case{"%.2f", 2.675, "2.68"}, Case{"%.2f", 0.125, "0.13"}, Case{"%.0f", -0.4, "0"}, Case{"%.1f", -0.0, "0.0"},
          Case{"%f", 1234.5, "1234.50"}, Case{"%8.2f", 3.14159, "    3.14"}})
        EXPECT_EQ(Format(c.pattern, {c.v}), c.text) << c.pattern << " " << c.v;
    for (const double v : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW(Format("%g", {v}), EMathError);
        EXPECT_THROW(Format("%.2f", {v}), EMathError);
    }
}

}  // namespace
