/*
 * Checks the formatting and conversion routines of platform/sysutils.h. These are Format with its
 * specifiers, widths, precisions, stars and argument indexes; FloatToStr, FloatToStrF, IntToStr
 * and IntToHex; StrToFloat, StrToInt and their Try and Def forms; and Round, Trunc, check_finite
 * and divide. The decimal separator, thousand separator, currency text and placement, and the
 * rounding mode flag are globals. So each test scopes them with a SysutilsSettingsGuard and
 * assigns the rest itself. Failures are checked by exception type, EConvertError for bad text or
 * patterns and EMathError for non-finite or out-of-range reals, and by message where the wording
 * matters.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/cp1250.h"
#include "platform/sysutils.h"
#include "platform/sysutils_settings_guard.h"

namespace {

// Non-finite inputs for checking that formatting and rounding raise EMathError.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// One Format case: pattern, arguments, the decimal separator for the guard, and the expected text.
struct FormatCase {
    const char* pattern;
    std::vector<FormatArg> args;
    char separator;
    std::string expected;
};

// Every case gets a fresh guard plus the same thousand separator, currency text, placement 3
// (amount, blank, symbol) and two currency decimals. Results therefore depend only on the case,
// not on the order of cases.
void run_format_cases(const std::vector<FormatCase>& cases) {
    for (const auto& c : cases) {
        SysutilsSettingsGuard guard(c.separator);
        thousand_separator = ' ';
        currency_string = "zł"_cp;
        currency_format = 3;
        currency_decimals = 2;
        EXPECT_EQ(Format(c.pattern, c.args), c.expected) << "pattern " << c.pattern << " separator " << c.separator;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Format

TEST(SysutilsFormat, WholeNumbers) {
    // Precision on whole numbers is a minimum digit count with the sign outside it, so "%.3d" of
    // -5 gives "-005" and "%6.3d" pads that to six; width never truncates. "%u" and "%x" read an
    // int as 32 bits and an int64_t as 64: -1 gives FFFFFFFF, and -5000000000 is 2^64 - 5000000000
    // = 18446744068709551616.
    run_format_cases({
        {"%d", {42}, '.', "42"},
        {"%d", {-5}, '.', "-5"},
        {"%.3d", {-5}, '.', "-005"},
        {"%.3d", {5}, '.', "005"},
        {"%.3d", {12345}, '.', "12345"},
        {"%5d|", {42}, '.', "   42|"},
        {"%-5d|", {42}, '.', "42   |"},
        {"%6.3d", {-7}, '.', "  -007"},
        {"%2d", {12345}, '.', "12345"},
        {"%d", {std::numeric_limits<int64_t>::min()}, '.', "-9223372036854775808"},
        {"%d", {static_cast<short>(-3)}, '.', "-3"},
        {"%D", {9}, '.', "9"},
        {"%u", {42u}, '.', "42"},
        {"%u", {-1}, '.', "4294967295"},
        {"%u", {int64_t(-5000000000)}, '.', "18446744068709551616"},
        {"%.4u", {7}, '.', "0007"},
        {"%x", {255}, '.', "FF"},
        {"%.4x", {255}, '.', "00FF"},
        {"%x", {-1}, '.', "FFFFFFFF"},
        {"%x", {-(int64_t(1) << 40)}, '.', "FFFFFF0000000000"},
        {"%6x|%-6X|", {0xABC, 0xABC}, '.', "   ABC|ABC   |"},
    });
}

TEST(SysutilsFormat, TextsPointersAndPercent) {
    // A fixed address prints as 16 upper-case hex digits, zero-padded.
    const void* p = reinterpret_cast<const void*>(uintptr_t(0x12AB));
    // For %s, precision cuts the text first and width then pads it; unused arguments are ignored
    // and "%%" yields one percent sign.
    run_format_cases({
        {"%s", {"abc"}, '.', "abc"},
        {"%.2s", {"abc"}, '.', "ab"},
        {"%.5s", {"abc"}, '.', "abc"},
        {"%5s|", {"abc"}, '.', "  abc|"},
        {"%-5s|", {"abc"}, '.', "abc  |"},
        {"%5.1s|", {"abc"}, '.', "    a|"},
        {"[%s]", {std::string()}, '.', "[]"},
        {"%s", {'c'}, '.', "c"},
        {"%s", {std::string("\xb9\xea")}, '.', "\xb9\xea"},
        {"%p", {p}, '.', "00000000000012AB"},
        {"100%%", {}, '.', "100%"},
        {"%%d %d", {1}, '.', "%d 1"},
        {"no specifiers", {1, 2}, '.', "no specifiers"},
    });
    EXPECT_EQ(Format("%d%%", {5}), "5%");
    EXPECT_EQ(Format("plain", {}), "plain");
}

TEST(SysutilsFormat, Reals) {
    // %f, %n and %m default to two decimals here, and halves round away from zero. Fixed forms
    // switch to the general form past 18 integer digits. %e uses 15 significant digits by default
    // and at least three signed exponent digits. %g switches to exponent form below 1e-4 and from
    // 1e15, and "%.3g" once the integer part exceeds three digits, as 31415.9 shows.
    run_format_cases({
        {"%f", {3.14159}, '.', "3.14"},
        {"%f", {3.14159}, ',', "3,14"},
        {"%.3f", {2.0}, '.', "2.000"},
        {"%.0f", {0.5}, '.', "1"},
        {"%.0f", {-0.5}, '.', "-1"},
        {"%.0f", {2.5}, '.', "3"},
        {"%.2f", {0.125}, '.', "0.13"},  // exact half: away from zero
        {"%.2f", {2.675}, '.', "2.68"},  // the double lies 1.8e-16 below the half: noise, the half
        {"%.1f", {-2.25}, '.', "-2.3"},
        {"%.2f", {-0.001}, '.', "0.00"},  // no negative zero
        {"%.2f", {0.006}, '.', "0.01"},
        {"%.2f", {9.999}, '.', "10.00"},
        {"%f", {7}, '.', "7.00"},  // whole numbers are accepted
        {"%8.2f|", {3.14159}, '.', "    3.14|"},
        {"%-8.2f|", {-3.14159}, ',', "-3,14   |"},
        {"%.2f", {1e20}, '.', "1E20"},  // more integer digits than 18
        {"%e", {1234.5}, '.', "1.23450000000000E+003"},
        {"%e", {1234.5}, ',', "1,23450000000000E+003"},
        {"%.3e", {0.000123456}, '.', "1.23E-004"},
        {"%.1e", {5.0}, '.', "5E+000"},
        {"%.2e", {-9.99}, '.', "-1.0E+001"},
        {"%e", {0.0}, '.', "0.00000000000000E+000"},
        {"%.4e", {1e-300}, '.', "1.000E-300"},
        {"%e", {3}, '.', "3.00000000000000E+000"},
        {"%g", {0.1}, '.', "0.1"},
        {"%g", {2.5}, ',', "2,5"},
        {"%g", {100.0}, '.', "100"},
        {"%g", {1e-6}, '.', "1E-6"},
        {"%g", {1e-5}, '.', "1E-5"},
        {"%g", {1.5e-5}, ',', "1,5E-5"},
        {"%g", {1e-4}, '.', "0.0001"},
        {"%g", {-1.25e-4}, ',', "-0,000125"},
        {"%g", {1e15}, '.', "1E15"},
        {"%g", {999999999999999.0}, '.', "999999999999999"},
        {"%g", {1.5e20}, '.', "1.5E20"},
        {"%g", {-0.0}, '.', "0"},
        {"%.3g", {3.14159}, '.', "3.14"},
        {"%.3g", {31415.9}, '.', "3.14E4"},
        {"%g", {3}, '.', "3"},
        {"%6g|", {1.5}, '.', "   1.5|"},
        {"%n", {1234567.891}, '.', "1 234 567.89"},
        {"%n", {1234567.891}, ',', "1 234 567,89"},
        {"%n", {-1234.5}, '.', "-1 234.50"},
        {"%.0n", {999.5}, '.', "1 000"},
        {"%.1n", {123.45}, '.', "123.5"},
        {"%n", {0}, ',', "0,00"},
        {"%m", {1234.56}, ',', "1 234,56 zł"_cp},
        {"%m", {-1234.56}, ',', "-1 234,56 zł"_cp},
        {"%.0m", {5}, ',', "5 zł"_cp},
        {"%m", {-0.001}, ',', "0,00 zł"_cp},
    });
}

TEST(SysutilsFormat, StarsAndIndexes) {
    // A "*" takes width or precision from the next argument, and a negative width left-justifies.
    // "n:" picks argument n, after which unindexed specifiers continue from n + 1: in "%2:d %0:d
    // %d" the last reads argument 1, giving "3 1 2".
    run_format_cases({
        {"%*d|", {5, 42}, '.', "   42|"},
        {"%-*d|", {5, 42}, '.', "42   |"},
        {"%*d|", {-4, 7}, '.', "7   |"},
        {"%.*f", {1, 2.25}, '.', "2.3"},
        {"%*.*f|", {8, 3, 3.14159}, ',', "   3,142|"},
        {"%.*s", {2, "abcdef"}, '.', "ab"},
        {"%1:s %0:s", {"a", "b"}, '.', "b a"},
        {"%1:s %s", {"a", "b", "c"}, '.', "b c"},
        {"%0:s%0:s%0:s", {"x"}, '.', "xxx"},
        {"%2:d %0:d %d", {1, 2, 3}, '.', "3 1 2"},
        {"%1:5d|", {0, 9}, '.', "    9|"},
        {"%1:-5d|", {0, 9}, '.', "9    |"},
    });
}

TEST(SysutilsFormat, MismatchesRaiseConvertError) {
    const void* p = nullptr;
    // Each pattern must raise EConvertError rather than print something partial, covering type
    // mismatches, bad syntax, bad indexes and widths beyond what a "*" argument can give, such as
    // int64 minimum, which has no positive counterpart.
    const std::vector<std::pair<const char*, std::vector<FormatArg>>> cases = {
        {"%d", {}},  // missing argument
        {"%s %s", {"a"}},
        {"%d", {1.5}},  // real for a whole number type
        {"%u", {2.5}},
        {"%x", {1.0}},
        {"%d", {"1"}},  // text for a number type
        {"%f", {"1.5"}},
        {"%g", {std::string("x")}},
        {"%e", {'c'}},
        {"%m", {p}},
        {"%s", {5}},  // number for a text
        {"%s", {2.5}},
        {"%p", {5}},
        {"%*d", {1.5, 3}},  // "*" needs a whole number
        {"%.*f", {"2", 1.5}},
        {"%y", {1}},  // no such type
        {"%5k", {1}},
        {"%", {}},  // ends inside a specifier
        {"abc %5", {1}},
        {"%1:", {1}},
        {"%.2", {1.0}},
        {"%-", {1}},
        {"%3:d", {1, 2}},                                   // index past the arguments
        {"%99999999999d", {1}},                             // absurd width
        {"%*d", {std::numeric_limits<int64_t>::min(), 1}},  // a "*" width with no opposite
        {"%-*d", {std::numeric_limits<int64_t>::min(), 1}},
        {"%*d", {int64_t(-2000000), 1}},
        {"%*d", {std::numeric_limits<int64_t>::max(), 1}},
    };
    for (const auto& [pattern, args] : cases) {
        EXPECT_THROW(Format(pattern, args), EConvertError) << pattern;
    }
    try {
        Format("Value %d", {"x"});
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        // The message quotes the whole pattern, not just the failing specifier.
        EXPECT_STREQ(e.what(), "Format 'Value %d' invalid or incompatible with argument");
    }
}

TEST(SysutilsFormat, NonFiniteRealsRaiseMathError) {
    // Every real specifier, and FloatToStr and FloatToStrF called directly, refuses NaN and both
    // infinities.
    for (const char* pattern : {"%f", "%e", "%g", "%n", "%m"}) {
        for (const double v : {kNaN, kInf, -kInf}) {
            EXPECT_THROW(Format(pattern, {v}), EMathError) << pattern << " " << v;
        }
    }
    EXPECT_THROW(FloatToStr(kNaN), EMathError);
    EXPECT_THROW(FloatToStrF(kInf, TFloatFormat::ffFixed, 15, 2), EMathError);
}

// ---------------------------------------------------------------------------
// Reals to text

TEST(SysutilsFloatToStr, GeneralForm) {
    SysutilsSettingsGuard guard('.');
    // FloatToStr rounds to 15 significant digits before choosing the form, so 0.1 + 0.2 prints as
    // 0.3 and 1.0 / 3.0 ends in a 3. Exponent form is used below 1e-4 and from 1e15 on, with no
    // padding or plus sign in the exponent, as "1E15" and "1.5E-5" show.
    const std::vector<std::pair<double, std::string>> cases = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.0, "1"},
        {-1.5, "-1.5"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {123.456, "123.456"},
        {2.675, "2.675"},
        {0.000123, "0.000123"},
        {1e-4, "0.0001"},
        {-1e-4, "-0.0001"},
        {9.999999999999999e-5, "0.0001"},  // 0.0001 once rounded to 15 digits
        {9.99999999999999e-5, "9.99999999999999E-5"},
        {1e-5, "1E-5"},
        {1.5e-5, "1.5E-5"},
        {-2.5e-5, "-2.5E-5"},
        {1e-6, "1E-6"},
        {-1.25e-7, "-1.25E-7"},
        {1.5e20, "1.5E20"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E15"},
        {123456789012345678.0, "1.23456789012346E17"},
        {9999999999999999.0, "1E16"},
        {1e300, "1E300"},
        {5e-324, "4.94065645841247E-324"},
        {std::numeric_limits<double>::max(), "1.79769313486232E308"},
    };
    for (const auto& [v, expected] : cases) EXPECT_EQ(FloatToStr(v), expected) << v;
}

TEST(SysutilsFloatToStr, UsesDecimalSeparator) {
    // The comma replaces the point in exponent form too, and whole values show no separator at
    // all.
    SysutilsSettingsGuard guard(',');
    EXPECT_EQ(FloatToStr(1.5), "1,5");
    EXPECT_EQ(FloatToStr(-1.5e-7), "-1,5E-7");
    EXPECT_EQ(FloatToStr(12.0), "12");
}

TEST(SysutilsFloatToStr, FloatToStrFFormats) {
    SysutilsSettingsGuard guard('.');
    thousand_separator = ' ';
    currency_string = "zł"_cp;
    currency_format = 3;
    // The third argument caps significant digits; for fixed, number and currency forms the fourth
    // gives the decimals. For ffExponent and ffGeneral it is the minimum exponent digit count
    // instead, so 1234.5 gives "1.235E+03" with two and "1.23E03" in general form.
    EXPECT_EQ(FloatToStrF(1234.5678, TFloatFormat::ffFixed, 15, 2), "1234.57");
    EXPECT_EQ(FloatToStrF(1.23456789, TFloatFormat::ffFixed, 4, 6), "1.235000");  // precision limits digits
    EXPECT_EQ(FloatToStrF(1e20, TFloatFormat::ffFixed, 15, 2), "1E20");
    EXPECT_EQ(FloatToStrF(1234567.891, TFloatFormat::ffNumber, 15, 2), "1 234 567.89");
    EXPECT_EQ(FloatToStrF(123.0, TFloatFormat::ffNumber, 15, 0), "123");
    EXPECT_EQ(FloatToStrF(1234.5, TFloatFormat::ffExponent, 4, 2), "1.235E+03");
    EXPECT_EQ(FloatToStrF(0.5, TFloatFormat::ffExponent, 3, 0), "5.00E-1");
    EXPECT_EQ(FloatToStrF(1234.5, TFloatFormat::ffGeneral, 3, 0), "1.23E3");
    EXPECT_EQ(FloatToStrF(1234.5, TFloatFormat::ffGeneral, 3, 2), "1.23E03");
    EXPECT_EQ(FloatToStrF(1234.5, TFloatFormat::ffGeneral, 5, 0), "1234.5");
    EXPECT_EQ(FloatToStrF(-1234.5, TFloatFormat::ffCurrency, 15, 2), "-1 234.50 zł"_cp);

    currency_string = "$";
    // Placement 0 puts the symbol before, 1 after, 2 before with a blank and 3 after with a blank;
    // in all four the minus sign leads, even ahead of a leading symbol.
    const std::vector<std::pair<int, std::string>> placements = {
        {0, "$1.00"}, {1, "1.00$"}, {2, "$ 1.00"}, {3, "1.00 $"}};
    for (const auto& [placement, expected] : placements) {
        currency_format = placement;
        EXPECT_EQ(FloatToStrF(1.0, TFloatFormat::ffCurrency, 15, 2), expected) << placement;
        EXPECT_EQ(FloatToStrF(-1.0, TFloatFormat::ffCurrency, 15, 2), "-" + expected) << placement;
    }
}

TEST(SysutilsIntToStr, DecimalAndHex) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-123), "-123");
    EXPECT_EQ(IntToStr(std::numeric_limits<int64_t>::max()), "9223372036854775807");
    // IntToHex pads to at least the digit count given. An int is read as 32 bits, so -1 gives
    // eight F digits, while int64 values such as the minimum or 0x100000000LL use as many digits
    // as they need.
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    EXPECT_EQ(IntToHex(0x1234ABCD, 2), "1234ABCD");
    EXPECT_EQ(IntToHex(0, 0), "0");
    EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFF");
    EXPECT_EQ(IntToHex(-1, 10), "00FFFFFFFF");
    EXPECT_EQ(IntToHex(std::numeric_limits<int64_t>::min(), 1), "8000000000000000");
    EXPECT_EQ(IntToHex(0x100000000LL, 1), "100000000");
}

// ---------------------------------------------------------------------------
// Text to numbers

TEST(SysutilsStrToFloat, ValidTexts) {
    // Blanks, tabs and line ends around the number are skipped, and a sign or missing integer or
    // fraction digits are allowed. A value too small for a double becomes zero instead of failing.
    const std::vector<std::tuple<const char*, char, double>> cases = {
        {"1.5", '.', 1.5},
        {"  -2.25e3  ", '.', -2250.0},
        {"+.5", '.', 0.5},
        {"5.", '.', 5.0},
        {"1E-3", '.', 0.001},
        {"\t7\r\n", '.', 7.0},
        {"0", '.', 0.0},
        {"007", '.', 7.0},
        {"1e-400", '.', 0.0},  // underflow is zero
        {"0.1", '.', 0.1},
        {"1,5", ',', 1.5},
        {"-3,25E+2", ',', -325.0},
        {" ,25 ", ',', 0.25},
        {"1.7976931348623157e308", '.', std::numeric_limits<double>::max()},
    };
    for (const auto& [text, separator, expected] : cases) {
        SysutilsSettingsGuard guard(separator);
        // TryStrToFloat must succeed on the same texts and agree with StrToFloat on the value.
        EXPECT_EQ(StrToFloat(text), expected) << text;
        double out = -1;
        EXPECT_TRUE(TryStrToFloat(text, out)) << text;
        EXPECT_EQ(out, expected) << text;
    }
}

TEST(SysutilsStrToFloat, InvalidTextsRaise) {
    // Rejected: the other separator, blanks inside, thousands blanks, hex, inf and nan, a bare
    // sign or separator, an exponent with no digits or with a fraction, and values beyond the
    // double range.
    const std::vector<std::pair<const char*, char>> cases = {
        {"", '.'},      {"   ", '.'},    {"1,5", '.'},   {"abc", '.'},     {"1.5.2", '.'}, {"1e", '.'},
        {"1e+", '.'},   {"--1", '.'},    {"1 5", '.'},   {"inf", '.'},     {"nan", '.'},   {"NAN", '.'},
        {"1e400", '.'}, {"-1e400", '.'}, {".", '.'},     {"+", '.'},       {"0x10", '.'},  {"1.5x", '.'},
        {"e5", '.'},    {"1.5", ','},    {"1,5,0", ','}, {"1 000,5", ','}, {"1e5.5", '.'},
    };
    for (const auto& [text, separator] : cases) {
        SysutilsSettingsGuard guard(separator);
        EXPECT_THROW(StrToFloat(text), EConvertError) << "'" << text << "' with " << separator;
        double out = 0;
        EXPECT_FALSE(TryStrToFloat(text, out)) << text;
        // StrToFloatDef returns the default for every text that StrToFloat rejects.
        EXPECT_EQ(StrToFloatDef(text, -7.5), -7.5) << text;
    }
    SysutilsSettingsGuard guard('.');
    try {
        StrToFloat(" 1,5 ");
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        // The message quotes the text as given, outer blanks included.
        EXPECT_STREQ(e.what(), "' 1,5 ' is not a valid floating point value");
    }
}

TEST(SysutilsStrToInt, ValidAndInvalid) {
    // Both "$" and "0x" start hex, and a sign may precede "$". Hex wraps into the 32-bit range, so
    // "$FFFFFFFF" is -1 and "$80000000" the minimum, while decimal text past the range is refused.
    const std::vector<std::pair<const char*, int>> valid = {
        {"0", 0},
        {"42", 42},
        {" -42 ", -42},
        {"+7", 7},
        {"$FF", 255},
        {"$ff", 255},
        {"0x1f", 31},
        {"0XFF", 255},
        {"-$10", -16},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"$7FFFFFFF", 2147483647},
        {"$FFFFFFFF", -1},
        {"$80000000", -2147483647 - 1},
        {"0010", 10},
    };
    for (const auto& [text, expected] : valid) {
        EXPECT_EQ(StrToInt(text), expected) << text;
        EXPECT_EQ(StrToIntDef(text, 99), expected) << text;
    }
    // Also refused: "0x-1" because the sign must come first, "- 5" with a blank after the sign,
    // exponents, and hex needing more than 32 bits.
    for (const char* text : {"", " ", "2147483648", "-2147483649", "$100000000", "1.0", "12a", "$", "0x", "- 5", "1e3",
                             "--1", "$G", "0x-1", "+", "99999999999999999999999"}) {
        EXPECT_THROW(StrToInt(text), EConvertError) << text;
        int out = 0;
        EXPECT_FALSE(TryStrToInt(text, out)) << text;
        EXPECT_EQ(StrToIntDef(text, 99), 99) << text;
    }
    try {
        StrToInt("12x");
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'12x' is not a valid integer value");
    }
}

TEST(SysutilsStrToInt, Int64Range) {
    // StrToInt64 uses the full 64-bit range, so "$FFFFFFFF" stays positive at 4294967295 and only
    // sixteen F digits wrap to -1.
    EXPECT_EQ(StrToInt64("9223372036854775807"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(StrToInt64(" -9223372036854775808"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(StrToInt64("$FFFFFFFF"), 4294967295LL);
    EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
    EXPECT_EQ(StrToInt64("5000000000"), 5000000000LL);
    EXPECT_EQ(StrToInt64Def("9223372036854775808", -3), -3);
    EXPECT_EQ(StrToInt64Def("-9223372036854775809", -3), -3);
    EXPECT_EQ(StrToInt64Def("$10000000000000000", -3), -3);
    int64_t out = 0;
    EXPECT_FALSE(TryStrToInt64("1.5", out));
    EXPECT_THROW(StrToInt64("x"), EConvertError);
}

// ---------------------------------------------------------------------------
// Rounding

// The rounding rule: with euro_rounding on, halves go away from zero and a
// value counts as the half only within max(1e-9, 1e-12 * |x|) of it (at
// most 1e-6), which absorbs binary noise and nothing else; with it off,
// ties go to even. Nothing rounds toward plus infinity.
TEST(SysutilsRound, EuroRoundingTakesNearHalvesAwayFromZero) {
    SysutilsSettingsGuard guard('.', true);
    // Tracing the tolerance: at 100000.49995 it is 1e-7 and the gap to the half is 5e-5, so the
    // value rounds down. At 2.4999999999 it is 1e-9 and the gap 1e-10, so the value counts as 2.5
    // and goes to 3. At 1e9 + 0.49999 it would be 1e-3 but is capped at 1e-6, so the value rounds
    // down.
    const std::vector<std::pair<double, int64_t>> cases = {
        {2.675 * 100, 268},      // 267.49999999999997
        {100000.49995, 100000},  // 5e-5 below the half is no half
        {-100000.49995, -100000},
        {1024.215 * 100, 102422},  // 102421.49999999999
        {100000.499999, 100000},   // 1e-6 below: more than 1e-12 of the value
        {100000.5, 100001},
        {1e9 + 0.49995, 1000000000},  // the tolerance never passes 1e-6
        {1e9 + 0.49999, 1000000000},
        {1e9 + 0.5, 1000000001},
        {1.10 * 100, 110},
        {1.015 * 100, 102},  // 101.49999999999999
        {0.285 * 100, 29},   // 28.499999999999996
        {0.5, 1},
        {1.5, 2},
        {2.5, 3},
        {-2.5, -3},
        {-0.5, -1},
        {2.4999, 2},
        {2.5000000001, 3},
        {2.4999999999, 3},
        {-2.4999999999, -3},
        {2.4999999, 2},  // 1e-7 below the half is not a half
        {2.6, 3},
        {-2.6, -3},
        {0.0, 0},
        {1e15 + 0.5, 1000000000000001},
        {123456789012.4, 123456789012},
        {4e9, 4000000000},
        {1e9 + 0.3, 1000000000},
        {-1e12 - 0.7, -1000000000001},
        {9007199254740993.0, 9007199254740992},
        {-9223372036854775808.0, std::numeric_limits<int64_t>::min()},
    };
    for (const auto& [x, expected] : cases) EXPECT_EQ(Round(x), expected) << x;
    // Round leaves the floating point environment in round-to-nearest mode after every call.
    EXPECT_EQ(fegetround(), FE_TONEAREST);
}

TEST(SysutilsRound, WithoutEuroRoundingTiesGoToEven) {
    SysutilsSettingsGuard guard('.', false);
    // Ties go to the even neighbour: 0.5 to 0, 2.5 to 2, 3.5 to 4 and -0.5 to 0. Values merely
    // near a half round normally, as 2.4999999999 does to 2.
    const std::vector<std::pair<double, int64_t>> cases = {
        {100000.49995, 100000},
        {100000.5, 100000},
        {100001.5, 100002},
        {1024.215 * 100, 102421},
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-0.5, 0},
        {2.675 * 100, 268},  // exactly 267.5
        {1.015 * 100, 101},
        {0.285 * 100, 28},
        {1.10 * 100, 110},
        {2.5000000001, 3},
        {2.4999999999, 2},
        {1e15 + 0.5, 1000000000000000},
        {123456789012.4, 123456789012},
    };
    for (const auto& [x, expected] : cases) EXPECT_EQ(Round(x), expected) << x;
    EXPECT_EQ(fegetround(), FE_TONEAREST);
}

TEST(SysutilsRound, InvalidValuesRaise) {
    for (const bool euro : {true, false}) {
        SysutilsSettingsGuard guard('.', euro);
        // 2^63 and 1e19 lie above the int64 maximum and -9.3e18 below the minimum, so both Round
        // and Trunc raise, while exactly -2^63 rounds as the euro test shows.
        for (const double x : {kNaN, kInf, -kInf, 1e19, -1e19, 9223372036854775808.0, -9.3e18}) {
            EXPECT_THROW(Round(x), EMathError) << x;
            EXPECT_THROW(Trunc(x), EMathError) << x;
        }
    }
    try {
        Round(kNaN);
        FAIL() << "no exception";
    } catch (const EMathError& e) {
        EXPECT_STREQ(e.what(), "Invalid floating point operation");
    }
}

TEST(SysutilsRound, TruncCheckFiniteAndDivide) {
    EXPECT_EQ(Trunc(2.9), 2);
    EXPECT_EQ(Trunc(-2.9), -2);
    EXPECT_EQ(Trunc(-0.5), 0);
    EXPECT_EQ(check_finite(1.5), 1.5);
    EXPECT_THROW(check_finite(kNaN), EMathError);
    EXPECT_THROW(check_finite(-kInf), EMathError);
    // divide raises EMathError for 0/0 and for a quotient that overflows, and uses a
    // division-by-zero message for a non-zero value divided by zero.
    EXPECT_EQ(divide(6.0, 3.0), 2.0);
    EXPECT_THROW(divide(0.0, 0.0), EMathError);
    EXPECT_THROW(divide(1e308, 1e-308), EMathError);
    try {
        divide(1.0, 0.0);
        FAIL() << "no exception";
    } catch (const EMathError& e) {
        EXPECT_STREQ(e.what(), "Floating point division by zero");
    }
}
