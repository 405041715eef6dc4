// The runtime helpers: settings, rounding, Format and the conversions of
// numbers to text and back, text helpers, dates.
//
// A real is written by first taking 18 significant decimal digits of its
// exact binary value, then rounding in decimal with halves away from zero, as
// the old runtime did: Format("%.2f", [0.125]) is "0.13", and the double
// nearest 2.675 (2.67499999999999982...) gives "2.67". Text never depends on
// the C library's locale; the separators come from decimal_separator and
// thousand_separator.
#include "platform/sysutils.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/cp1250.h"
#include "platform/number_text.h"

// ---------------------------------------------------------------------------
// Settings.

char decimal_separator = '.';
// Blank by default; init_locale_settings may set it from the locale, and format_fixed skips
// grouping whenever it is '\0'.
char thousand_separator = ' ';
std::string currency_string = "zł"_cp;
// Chooses where format_currency puts currency_string: 0 before the number, 2 before it with a
// blank, 3 after it with a blank, and any other value after it with no blank.
int currency_format = 3;
// The decimals of the "%m" specifier when the pattern gives no precision.
int currency_decimals = 2;
// Picture used by DateToStr; a "/" or ":" in a picture prints as date_separator or time_separator.
std::string short_date_format = "yyyy-mm-dd";
std::string long_time_format = "hh:nn:ss";
char date_separator = '-';
char time_separator = ':';
// Selects the rounding of Round: true takes a half away from zero, false leaves it to
// std::nearbyint in the current rounding mode.
bool euro_rounding = true;

namespace {

// Message of the EMathError thrown for infinities, NaNs, dates out of range and results that do
// not fit int64_t.
const char* const kInvalidOperation = "Invalid floating point operation";

// Languages that write a decimal comma, for a locale the system does not
// have installed (so that the C library cannot tell).
constexpr std::string_view kCommaLanguages[] = {
    "af", "az", "be", "bg", "bs", "ca", "cs", "da", "de", "el", "es", "et", "eu", "fi", "fo",
    "fr", "gl", "hr", "hu", "hy", "id", "is", "it", "ka", "kk", "lt", "lv", "mk", "nb", "nl",
    "nn", "no", "pl", "pt", "ro", "ru", "sk", "sl", "sq", "sr", "sv", "tr", "uk", "uz", "vi",
};
// Countries of those languages that write a decimal point.
constexpr std::string_view kPointLocales[] = {
    "de_CH", "de_LI", "it_CH", "es_MX", "es_US", "es_PR", "es_GT", "es_HN", "es_NI", "es_PA", "es_SV", "es_DO",
};

// The separator the table gives for a locale name such as "pl_PL.UTF-8".
char table_decimal_separator(std::string_view name) {
    // Everything from the first '.' or '@' on is ignored, and a name with neither keeps its whole
    // length because substr with npos takes all. Example: "pl_PL.UTF-8" gives language_country
    // "pl_PL" and language "pl", which the comma list holds, while "de_CH.UTF-8" is found first
    // among the point locales. A name such as "C" matches neither list and gets a point.
    const size_t end = name.find_first_of(".@");
    const std::string_view language_country = name.substr(0, end);
    const std::string_view language = language_country.substr(0, language_country.find('_'));
    // Whole locale names are checked before the language list so that they win over it.
    for (const auto point : kPointLocales)
        if (language_country == point) return '.';
    for (const auto comma : kCommaLanguages)
        if (language == comma) return ',';
    return '.';
}

// True only for a one-character string whose byte is printable ASCII other than the blank; a
// separator of two or more bytes therefore fails and the caller keeps its default.
bool single_ascii(const char* s) {
    return s != nullptr && s[0] != '\0' && s[1] == '\0' && static_cast<unsigned char>(s[0]) > ' ' &&
           static_cast<unsigned char>(s[0]) < 0x7F;
}

// Every byte up to and including the blank counts, so control characters are trimmed too; bytes of
// 0x80 and above never are.
bool is_blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Returns a view into s, not a copy; empty or all-blank input gives an empty view.
std::string_view trimmed(std::string_view s) {
    size_t b = 0;
    size_t e = s.size();
    while (b < e && is_blank(s[b])) ++b;
    while (e > b && is_blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Returns -1 for any character that is not a hexadecimal digit, which parse_integer treats as a
// syntax error.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The lower bound -2^63 is exactly representable and fits; the upper bound is exclusive because
// 2^63 is one past INT64_MAX, so the casts after this test cannot overflow.
bool in_int64_range(double r) { return r >= -9223372036854775808.0 && r < 9223372036854775808.0; }

}  // namespace

// Puts each setting back to the value it is declared with, undoing init_locale_settings and any
// assignments by callers.
void reset_runtime_settings() {
    decimal_separator = '.';
    thousand_separator = ' ';
    currency_string = "zł"_cp;
    currency_format = 3;
    currency_decimals = 2;
    short_date_format = "yyyy-mm-dd";
    long_time_format = "hh:nn:ss";
    date_separator = '-';
    time_separator = ':';
    euro_rounding = true;
}

// The first of LC_ALL, LC_NUMERIC and LANG that is set and non-empty names the locale; with none
// set, the separators become '.' and ' '.
void init_locale_settings() {
    const char* name = nullptr;
    for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(var);
        if (value != nullptr && value[0] != '\0') {
            name = value;
            break;
        }
    }
    char decimal = '.';
    char thousands = ' ';
    if (name != nullptr) {
        const std::string locale_name = name;
        // setlocale changes process-wide state, so the current numeric locale is saved here and
        // put back as soon as localeconv has been read.
        const char* current = std::setlocale(LC_NUMERIC, nullptr);
        const std::string saved = current != nullptr ? current : "C";
        bool known = false;
        // If the locale cannot be set, setlocale returns null and the table decides instead; a
        // locale whose decimal point is not one printable character also falls back to the table.
        if (std::setlocale(LC_NUMERIC, locale_name.c_str()) != nullptr) {
            const std::lconv* conv = std::localeconv();
            if (single_ascii(conv->decimal_point)) {
                known = true;
                decimal = conv->decimal_point[0];
                // The locale's thousands separator is taken only when it is one printable
                // character that differs from the decimal and is not a digit; otherwise the blank
                // stays.
                if (single_ascii(conv->thousands_sep) && conv->thousands_sep[0] != decimal &&
                    !is_digit(conv->thousands_sep[0]))
                    thousands = conv->thousands_sep[0];
            }
            std::setlocale(LC_NUMERIC, saved.c_str());
        }
        if (!known) decimal = table_decimal_separator(locale_name);
    }
    // Any decimal character other than '.' or ',' that the locale reports is replaced by '.'.
    if (decimal != '.' && decimal != ',') decimal = '.';
    // A decimal comma goes with blanks between the thousands.
    if (decimal == ',') thousands = ' ';
    decimal_separator = decimal;
    thousand_separator = thousands;
}

// ---------------------------------------------------------------------------
// Reals to whole numbers.

int64_t Round(double x) {
    // Infinities and NaNs have no whole value and throw before any rounding.
    if (!std::isfinite(x)) throw EMathError(kInvalidOperation);
    double r;
    // Worked case: x = -2.5 gives lower = -3 and fraction 0.5, so the half rule picks lower, -3; x
    // = 2.5 picks lower + 1, 3. Both move away from zero. Values not near a half go to nearbyint.
    if (euro_rounding) {
        const double lower = std::floor(x);
        const double fraction = x - lower;
        // The tolerance is for binary noise only (2.675 * 100 is 1e-14 below
        // 267.5): 1e-9, or 1e-12 of the value once that is more, but never
        // more than 1e-6, so that a value written with up to six decimals is
        // never taken for a half at any size (100000.49995 rounds down).
        const double tolerance = std::min(std::max(1e-9, 1e-12 * std::fabs(x)), 1e-6);
        if (std::fabs(fraction - 0.5) <= tolerance) r = x >= 0 ? lower + 1 : lower;
        else r = std::nearbyint(x);
    } else {
        r = std::nearbyint(x);  // the default mode: nearest, ties to even
    }
    // Checked after rounding: 9.3e18 throws, while any value whose rounded result fits int64_t is
    // returned.
    if (!in_int64_range(r)) throw EMathError(kInvalidOperation);
    return static_cast<int64_t>(r);
}

// Truncates toward zero, so -2.7 gives -2; throws EMathError for non-finite input or a result
// outside int64_t.
int64_t Trunc(double x) {
    if (!std::isfinite(x)) throw EMathError(kInvalidOperation);
    const double r = std::trunc(x);
    if (!in_int64_range(r)) throw EMathError(kInvalidOperation);
    return static_cast<int64_t>(r);
}

// Passes a finite value through unchanged and throws otherwise; DateTimeToUnix uses it to refuse
// NaN and infinite stamps.
double check_finite(double x) {
    if (!std::isfinite(x)) throw EMathError(kInvalidOperation);
    return x;
}

// A zero divisor throws even for 0/0, so no NaN comes from a zero divisor. A quotient that
// overflows to infinity from finite operands, such as 1e308 / 1e-10, throws instead of being
// returned. Infinite operands pass through as IEEE division gives them.
double divide(double a, double b) {
    if (b == 0) throw EMathError("Floating point division by zero");
    const double q = a / b;
    if (std::isinf(q) && std::isfinite(a) && std::isfinite(b)) throw EMathError("Floating point overflow");
    return q;
}

// ---------------------------------------------------------------------------
// Text to numbers.

bool TryStrToFloat(std::string_view s, double& out) {
    // After trimming, the text must be: an optional sign, digits, optionally decimal_separator and
    // more digits, then optionally 'e' or 'E' with an optional sign and at least one digit.
    // Nothing may follow. With decimal_separator ',' the text "1,5e2" reads as 150 and "1.5"
    // fails.
    const std::string_view t = trimmed(s);
    size_t i = 0;
    const size_t n = t.size();
    bool negative = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    std::string integer;
    std::string fraction;
    while (i < n && is_digit(t[i])) integer += t[i++];
    if (i < n && t[i] == decimal_separator) {
        ++i;
        while (i < n && is_digit(t[i])) fraction += t[i++];
    }
    // A lone sign or separator has no digits and fails, while "5." and ".5" (with a '.' separator)
    // are accepted.
    if (integer.empty() && fraction.empty()) return false;
    int64_t exponent = 0;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool exp_negative = false;
        if (i < n && (t[i] == '+' || t[i] == '-')) exp_negative = t[i++] == '-';
        if (i >= n || !is_digit(t[i])) return false;
        while (i < n && is_digit(t[i])) {
            // Once the exponent reaches 1e8, further digits are consumed but not added, so a huge
            // exponent cannot overflow int64_t and still leads to the out-of-range path.
            if (exponent < 100000000) exponent = exponent * 10 + (t[i] - '0');
            ++i;
        }
        if (exp_negative) exponent = -exponent;
    }
    if (i != n) return false;

    // The parts are rebuilt with '.' and 'e' because std::from_chars always reads a '.'; "1,5e2"
    // becomes "1.5e2".
    std::string text = integer.empty() ? "0" : integer;
    if (!fraction.empty()) text += "." + fraction;
    text += "e" + std::to_string(exponent);
    double value = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // from_chars reports out of range for both overflow and underflow, so the magnitude decides.
    // Examples: "1e400" has first = 0, integer size 1, magnitude 401, and fails; "0,0001e-400"
    // (separator ',') has f = 3, magnitude -403, and gives 0.
    if (res.ec == std::errc::result_out_of_range) {
        // Too large fails; too small is zero. The position of the first
        // significant digit tells which.
        const size_t first = integer.find_first_not_of('0');
        int64_t magnitude;
        if (first != std::string::npos) {
            magnitude = static_cast<int64_t>(integer.size() - first) + exponent;
        } else {
            const size_t f = fraction.find_first_not_of('0');
            // A mantissa made only of zeros counts as tiny, so it never fails as too large.
            magnitude = f == std::string::npos ? -1 : -static_cast<int64_t>(f) + exponent;
        }
        if (magnitude > 0) return false;
        value = 0;
    } else if (res.ec != std::errc() || res.ptr != text.data() + text.size()) {
        return false;
    }
    // The sign is applied last, so "-0" yields negative zero.
    if (!std::isfinite(value)) return false;
    out = negative ? -value : value;
    return true;
}

// Throws EConvertError quoting the untrimmed text as passed.
double StrToFloat(std::string_view s) {
    double v = 0;
    if (!TryStrToFloat(s, v)) throw EConvertError("'" + std::string(s) + "' is not a valid floating point value");
    return v;
}

// Returns def for any text TryStrToFloat refuses, including values too large for a double.
double StrToFloatDef(std::string_view s, double def) {
    double v = 0;
    return TryStrToFloat(s, v) ? v : def;
}

namespace {

// Decimal within the signed range of `bits`; hexadecimal ("$", "0x") up to
// the unsigned range, taken as two's complement ("$FFFFFFFF" is -1 for 32
// bits), as the old runtime read hexadecimal numbers.
bool parse_integer(std::string_view s, int bits, int64_t& out) {
    // After trimming and an optional sign, "$" or "0x"/"0X" switch to hexadecimal; a sign or
    // prefix with no digits after it fails, as does any character that is not a digit of the base.
    const std::string_view t = trimmed(s);
    size_t i = 0;
    const size_t n = t.size();
    bool negative = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    bool hex = false;
    if (i < n && t[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < n && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i >= n) return false;
    // Decimal accepts up to 2^(bits-1)-1, one more after "-"; hexadecimal accepts any pattern of
    // `bits` bits. For 32 bits: 2147483647, 2147483648 after "-", and 0xFFFFFFFF.
    const uint64_t signed_max = (uint64_t(1) << (bits - 1)) - 1;
    const uint64_t limit = hex ? (bits == 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1)
                               : (negative ? signed_max + 1 : signed_max);
    const unsigned base = hex ? 16 : 10;
    uint64_t magnitude = 0;
    for (; i < n; ++i) {
        const int d = hex ? hex_value(t[i]) : (is_digit(t[i]) ? t[i] - '0' : -1);
        if (d < 0) return false;
        // Tests magnitude * base + d <= limit without forming the product, so magnitude never
        // wraps, even at the full 64-bit hexadecimal limit.
        if (magnitude > (limit - static_cast<uint64_t>(d)) / base) return false;
        magnitude = magnitude * base + static_cast<uint64_t>(d);
    }
    // The sign is applied modulo 2^64 and the result read at the target width: "-2147483648" gives
    // magnitude 2^31, whose negation cut to 32 bits is INT32_MIN; "$FFFFFFFF" with 32 bits is -1,
    // and so is "-$1".
    const uint64_t bits_value = negative ? 0 - magnitude : magnitude;
    out = bits == 32 ? static_cast<int32_t>(static_cast<uint32_t>(bits_value)) : static_cast<int64_t>(bits_value);
    return true;
}

[[noreturn]] void invalid_integer(std::string_view s) {
    throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
}

}  // namespace

// Reads in 32-bit mode, so v already lies in the int32_t range; out is left untouched on failure.
bool TryStrToInt(std::string_view s, int& out) {
    int64_t v = 0;
    if (!parse_integer(s, 32, v)) return false;
    out = static_cast<int>(v);
    return true;
}

int StrToInt(std::string_view s) {
    int v = 0;
    if (!TryStrToInt(s, v)) invalid_integer(s);
    return v;
}

int StrToIntDef(std::string_view s, int def) {
    int v = 0;
    return TryStrToInt(s, v) ? v : def;
}

// In 64-bit mode "$FFFFFFFFFFFFFFFF" is -1 and "9223372036854775808" fails.
bool TryStrToInt64(std::string_view s, int64_t& out) { return parse_integer(s, 64, out); }

int64_t StrToInt64(std::string_view s) {
    int64_t v = 0;
    if (!TryStrToInt64(s, v)) invalid_integer(s);
    return v;
}

int64_t StrToInt64Def(std::string_view s, int64_t def) {
    int64_t v = 0;
    return TryStrToInt64(s, v) ? v : def;
}

// ---------------------------------------------------------------------------
// Texts.

std::string Trim(std::string_view s) { return std::string(trimmed(s)); }

std::string TrimLeft(std::string_view s) {
    size_t b = 0;
    while (b < s.size() && is_blank(s[b])) ++b;
    return std::string(s.substr(b));
}

std::string TrimRight(std::string_view s) {
    size_t e = s.size();
    while (e > 0 && is_blank(s[e - 1])) --e;
    return std::string(s.substr(0, e));
}

// The index is 1-based and one below 1 counts as 1; substr cuts a count that runs past the end. A
// count of zero or less, or a start past the end, gives an empty string. Examples: Copy("abcdef",
// 0, 3) is "abc", Copy("abcdef", 5, 10) is "ef".
std::string Copy(std::string_view s, int index, int count) {
    if (count <= 0) return {};
    const int64_t start = index < 1 ? 0 : int64_t(index) - 1;
    if (start >= static_cast<int64_t>(s.size())) return {};
    return std::string(s.substr(static_cast<size_t>(start), static_cast<size_t>(count)));
}

int Pos(std::string_view sub, std::string_view s) { return PosEx(sub, s, 1); }

// Returns the 1-based position of the first match at or after offset, or 0; an empty sub, or an
// offset below 1 or past the last character, gives 0. Example: PosEx("b", "abcb", 3) is 4.
int PosEx(std::string_view sub, std::string_view s, int offset) {
    if (sub.empty() || offset < 1 || static_cast<size_t>(offset) > s.size()) return 0;
    const size_t p = s.find(sub, static_cast<size_t>(offset) - 1);
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

// The index is 1-based and erase cuts a count that runs past the end, so Delete(s, 2, 100) keeps
// only the first character; an index out of range or a count of zero or less leaves s unchanged.
void Delete(std::string& s, int index, int count) {
    if (index < 1 || static_cast<size_t>(index) > s.size() || count <= 0) return;
    s.erase(static_cast<size_t>(index) - 1, static_cast<size_t>(count));
}

// The index is clamped to 1..size+1, so 0 or less inserts at the front and anything past the end
// appends.
void Insert(std::string_view sub, std::string& s, int index) {
    const int64_t at = std::clamp<int64_t>(index, 1, static_cast<int64_t>(s.size()) + 1) - 1;
    s.insert(static_cast<size_t>(at), sub);
}

namespace {

// Plain ASCII mapping; bytes above 0x7F stay as they are, unlike with AnsiUpperChar and
// AnsiLowerChar.
char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Upper and lower case of every Windows-1250 byte.
struct CaseTables {
    unsigned char upper[256];
    unsigned char lower[256];

    // Starts from the identity so that a byte with no case partner maps to itself; each pair sets
    // both directions.
    CaseTables() {
        for (int i = 0; i < 256; ++i) upper[i] = lower[i] = static_cast<unsigned char>(i);
        auto pair = [this](int small, int capital) {
            upper[small] = static_cast<unsigned char>(capital);
            lower[capital] = static_cast<unsigned char>(small);
        };
        for (int c = 'a'; c <= 'z'; ++c) pair(c, c - 'a' + 'A');
        // s caron, s acute, t caron, z caron, z acute, l stroke, a ogonek,
        // s cedilla, l caron, z dot.
        const int pairs[][2] = {{0x9A, 0x8A}, {0x9C, 0x8C}, {0x9D, 0x8D}, {0x9E, 0x8E}, {0x9F, 0x8F},
                                {0xB3, 0xA3}, {0xB9, 0xA5}, {0xBA, 0xAA}, {0xBE, 0xBC}, {0xBF, 0xAF}};
        for (const auto& p : pairs) pair(p[0], p[1]);
        // 0xE0..0xFE against 0xC0..0xDE, apart from the division sign 0xF7
        // (0xD7 opposite it is the multiplication sign).
        for (int c = 0xE0; c <= 0xFE; ++c)
            if (c != 0xF7) pair(c, c - 0x20);
    }
};

// Built once, on first use; C++ initialises a function-local static only once, even with
// concurrent callers.
const CaseTables& case_tables() {
    static const CaseTables tables;
    return tables;
}

template <typename F>
std::string map_chars(std::string_view s, F f) {
    std::string out(s);
    for (char& c : out) c = f(c);
    return out;
}

// Returns the difference of the first pair of differing mapped bytes taken as unsigned, so only
// its sign carries meaning; when one string is a prefix of the other, the shorter is less.
int compare_mapped(std::string_view a, std::string_view b, char (*f)(char)) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int ca = static_cast<unsigned char>(f(a[i]));
        const int cb = static_cast<unsigned char>(f(b[i]));
        if (ca != cb) return ca - cb;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// The letters in the order of the collation, each as {small, capital}
// (0: the letter has no capital).
constexpr unsigned char kLetters[][2] = {
    {'a', 'A'}, {0xB9, 0xA5}, {0xE1, 0xC1}, {0xE2, 0xC2}, {0xE3, 0xC3}, {0xE4, 0xC4},  // a ą á â ă ä
    {'b', 'B'}, {'c', 'C'},   {0xE6, 0xC6}, {0xE7, 0xC7}, {0xE8, 0xC8},                // c ć ç č
    {'d', 'D'}, {0xEF, 0xCF}, {0xF0, 0xD0},                                            // d ď đ
    {'e', 'E'}, {0xEA, 0xCA}, {0xE9, 0xC9}, {0xEB, 0xCB}, {0xEC, 0xCC},                // e ę é ë ě
    {'f', 'F'}, {'g', 'G'},   {'h', 'H'},   {'i', 'I'},   {0xED, 0xCD}, {0xEE, 0xCE},  // i í î
    {'j', 'J'}, {'k', 'K'},   {'l', 'L'},   {0xB3, 0xA3}, {0xBE, 0xBC}, {0xE5, 0xC5},  // l ł ľ ĺ
    {'m', 'M'}, {'n', 'N'},   {0xF1, 0xD1}, {0xF2, 0xD2},                              // n ń ň
    {'o', 'O'}, {0xF3, 0xD3}, {0xF4, 0xD4}, {0xF5, 0xD5}, {0xF6, 0xD6},                // o ó ô ő ö
    {'p', 'P'}, {'q', 'Q'},   {'r', 'R'},   {0xE0, 0xC0}, {0xF8, 0xD8},                // r ŕ ř
    {'s', 'S'}, {0x9C, 0x8C}, {0x9A, 0x8A}, {0xBA, 0xAA}, {0xDF, 0},                   // s ś š ş ß
    {'t', 'T'}, {0x9D, 0x8D}, {0xFE, 0xDE},                                            // t ť ţ
    {'u', 'U'}, {0xF9, 0xD9}, {0xFA, 0xDA}, {0xFB, 0xDB}, {0xFC, 0xDC},                // u ů ú ű ü
    {'v', 'V'}, {'w', 'W'},   {'x', 'X'},   {'y', 'Y'},   {0xFD, 0xDD},                // y ý
    {'z', 'Z'}, {0x9F, 0x8F}, {0xBF, 0xAF}, {0x9E, 0x8E},                              // z ź ż ž
};

// The rank of every byte in the collation (a small letter and its capital
// share one) and whether it is a capital.
struct Collation {
    // Ranks rise in the order the constructor assigns them; with at most 256 distinct ranks,
    // uint16_t holds them all.
    uint16_t rank[256]{};
    bool capital[256]{};

    // Three passes fix the order: first every byte that is neither a listed letter nor a digit, in
    // byte order; then '0' to '9'; then the letters in kLetters order, a small letter and its
    // capital sharing each rank. So any punctuation sorts before any digit, and any digit before
    // 'a'.
    constexpr Collation() {
        bool letter[256]{};
        for (const auto& l : kLetters) {
            letter[l[0]] = true;
            if (l[1] != 0) letter[l[1]] = true;
        }
        uint16_t next = 0;
        for (int b = 0; b < 256; ++b)
            if (!letter[b] && !(b >= '0' && b <= '9')) rank[b] = next++;
        for (int b = '0'; b <= '9'; ++b) rank[b] = next++;
        for (const auto& l : kLetters) {
            rank[l[0]] = next;
            if (l[1] != 0) {
                rank[l[1]] = next;
                capital[l[1]] = true;
            }
            ++next;
        }
    }
};

// Computed at compile time, so collate needs no initialisation at run time.
constexpr Collation kCollation;

// Ranks are compared over the common length first, then the shorter string sorts first; case
// breaks a tie only after that, and only when with_case is set. Example: "a" and "A" tie on rank
// and length, and the capital sorts after, so AnsiCompareStr gives -1 while AnsiCompareText gives
// 0. A letter listed with 0 as its capital is never a capital.
int collate(std::string_view a, std::string_view b, bool with_case) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto ra = kCollation.rank[static_cast<unsigned char>(a[i])];
        const auto rb = kCollation.rank[static_cast<unsigned char>(b[i])];
        if (ra != rb) return ra < rb ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    if (with_case) {
        for (size_t i = 0; i < n; ++i) {
            const bool ca = kCollation.capital[static_cast<unsigned char>(a[i])];
            const bool cb = kCollation.capital[static_cast<unsigned char>(b[i])];
            if (ca != cb) return ca ? 1 : -1;
        }
    }
    return 0;
}

}  // namespace

// Changes the case of ASCII letters only; the Ansi forms below map through the case tables.
std::string UpperCase(std::string_view s) { return map_chars(s, ascii_upper); }
std::string LowerCase(std::string_view s) { return map_chars(s, ascii_lower); }

char AnsiUpperChar(char c) { return static_cast<char>(case_tables().upper[static_cast<unsigned char>(c)]); }
char AnsiLowerChar(char c) { return static_cast<char>(case_tables().lower[static_cast<unsigned char>(c)]); }

std::string AnsiUpperCase(std::string_view s) { return map_chars(s, AnsiUpperChar); }
std::string AnsiLowerCase(std::string_view s) { return map_chars(s, AnsiLowerChar); }

// Ignores case for ASCII letters only and orders by byte value, not by the collation.
int CompareText(std::string_view a, std::string_view b) { return compare_mapped(a, b, ascii_upper); }
// The length test ends early on different lengths; CompareText alone would also report them as
// unequal.
bool SameText(std::string_view a, std::string_view b) { return a.size() == b.size() && CompareText(a, b) == 0; }
// Ignores case because small and capital letters share a rank; the order is that of the collation,
// not of byte values.
int AnsiCompareText(std::string_view a, std::string_view b) { return collate(a, b, false); }
bool AnsiSameText(std::string_view a, std::string_view b) { return a.size() == b.size() && AnsiCompareText(a, b) == 0; }
int AnsiCompareStr(std::string_view a, std::string_view b) { return collate(a, b, true); }

// Scans left to right; matches never overlap and the inserted text is not scanned again. With
// rfReplaceAll, "aaa" with "aa" replaced by "b" gives "ba"; without it, only the first match is
// replaced and the rest is copied. An empty old_pattern returns s unchanged. With rfIgnoreCase,
// bytes compare through AnsiUpperChar.
std::string StringReplace(std::string_view s, std::string_view old_pattern, std::string_view new_pattern,
                          unsigned flags) {
    if (old_pattern.empty()) return std::string(s);
    const bool ignore_case = (flags & rfIgnoreCase) != 0;
    auto matches_at = [&](size_t i) {
        if (i + old_pattern.size() > s.size()) return false;
        for (size_t k = 0; k < old_pattern.size(); ++k) {
            const char a = s[i + k];
            const char b = old_pattern[k];
            if (ignore_case ? AnsiUpperChar(a) != AnsiUpperChar(b) : a != b) return false;
        }
        return true;
    };
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
        if (matches_at(i)) {
            out += new_pattern;
            i += old_pattern.size();
            if ((flags & rfReplaceAll) == 0) {
                out += s.substr(i);
                return out;
            }
        } else {
            out += s[i++];
        }
    }
    return out;
}

// Wraps s in single quotes and doubles each quote inside: it's becomes 'it''s'.
std::string QuotedStr(std::string_view s) {
    std::string out = "'";
    for (const char c : s) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

// A count of zero or less gives an empty string.
std::string StringOfChar(char c, int count) {
    return count > 0 ? std::string(static_cast<size_t>(count), c) : std::string();
}

// ---------------------------------------------------------------------------
// Dates and times.

namespace {

// The number of days from day 0 of TDateTime, 1899-12-30, to the stated date.
constexpr double kUnixDateDelta = 25569.0;  // 1970-01-01
constexpr int64_t kMsPerDay = 86400000;
// Dates beyond this many days from 1899-12-30 (about 27,000 years) are refused.
constexpr double kMaxDays = 1e7;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
int64_t days_from_civil(int64_t y, int m, int d) {
    // Years are counted from March so that February and its leap day close a year: January and
    // February belong to the year before. Flooring to 400-year eras keeps yoe within 0..399, also
    // for negative years.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the March-based year: m = 3 with d = 1 gives 0, and m = 1 with d = 1 gives 306.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Inverse of days_from_civil: civil_from_days(0) gives 1970-01-01. Months 1 and 2 move the year on
// by one at the end.
void civil_from_days(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

bool is_leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Expects m in 1..12; EncodeDate tests the month before calling it, relying on || evaluating left
// to right.
int days_in_month(int y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && is_leap(y) ? 29 : kDays[m - 1];
}

// The day (from 1899-12-30) and the milliseconds into it. As in the old
// runtime the whole part is the day and the fraction, without its sign, the
// time: -1.25 is 1899-12-29 06:00.
struct Stamp {
    int64_t day;
    int64_t ms;
};

// Refuses non-finite values and those beyond kMaxDays. The fraction is rounded to the nearest
// millisecond, and when that makes a full day the day advances: 0.9999999999 gives 86400000 ms, so
// ms becomes 0 and the day 1.
Stamp to_stamp(TDateTime t) {
    if (!std::isfinite(t) || std::fabs(t) > kMaxDays) throw EMathError(kInvalidOperation);
    const double whole = std::trunc(t);
    Stamp s{static_cast<int64_t>(whole), std::llround(std::fabs(t - whole) * double(kMsPerDay))};
    if (s.ms >= kMsPerDay) {
        s.ms -= kMsPerDay;
        ++s.day;
    }
    return s;
}

// Guards clock_source; Now and set_clock_source both take it.
std::mutex clock_mutex;
// Empty unless set, in which case Now reads the system clock.
std::function<TDateTime()> clock_source;

// Local wall-clock time to the millisecond, built through EncodeDate and EncodeTime.
TDateTime system_now() {
    const auto now = std::chrono::system_clock::now();
    const auto ms = std::chrono::floor<std::chrono::milliseconds>(now);
    const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(now));
    std::tm local{};
    localtime_r(&seconds, &local);
    // The remainder is negative for times before 1970 and is moved into 0..999 below.
    const int millis = static_cast<int>(ms.time_since_epoch().count() % 1000);
    // A leap second (tm_sec 60) is clamped to 59 so that EncodeTime accepts it.
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), millis < 0 ? millis + 1000 : millis);
}

// Pads with one zero only: 7 gives "07", 123 stays "123".
std::string two_digits(int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

std::string padded(int v, size_t width) {
    std::string s = std::to_string(v);
    if (s.size() < width) s.insert(0, width - s.size(), '0');
    return s;
}

}  // namespace

// The source is copied under the lock and called after the lock is released, so a source that
// itself calls Now or set_clock_source does not deadlock.
TDateTime Now() {
    std::function<TDateTime()> source;
    {
        std::lock_guard<std::mutex> lock(clock_mutex);
        source = clock_source;
    }
    return source ? source() : system_now();
}

// Truncation drops the time part, matching the Stamp rule that the whole part is the day, also for
// negative stamps.
TDateTime Date() { return std::trunc(Now()); }

// An empty function brings back the system clock.
void set_clock_source(std::function<TDateTime()> source) {
    std::lock_guard<std::mutex> lock(clock_mutex);
    clock_source = std::move(source);
}

// Example: EncodeDate(1970, 1, 1) is 0 + 25569 = 25569. Years outside 1..9999 and days that the
// month lacks, such as 29 February of a non-leap year, throw EConvertError.
TDateTime EncodeDate(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > days_in_month(year, month))
        throw EConvertError("Invalid argument to date encode");
    return static_cast<double>(days_from_civil(year, month, day)) + kUnixDateDelta;
}

// Returns only a fraction of a day: EncodeTime(6, 0, 0, 0) is 21600000 / 86400000 = 0.25; add it
// to an EncodeDate result for a full stamp.
TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        throw EConvertError("Invalid argument to time encode");
    const int64_t ms = ((int64_t(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
    return static_cast<double>(ms) / double(kMsPerDay);
}

void DecodeDate(TDateTime t, int& year, int& month, int& day) {
    // The day count from 1899-12-30 is moved to days since 1970, as civil_from_days expects.
    civil_from_days(to_stamp(t).day - static_cast<int64_t>(kUnixDateDelta), year, month, day);
}

void DecodeTime(TDateTime t, int& hour, int& minute, int& second, int& millisecond) {
    const int64_t ms = to_stamp(t).ms;
    // After to_stamp, ms lies in 0..86399999, so hour stays within 0..23.
    hour = static_cast<int>(ms / 3600000);
    minute = static_cast<int>(ms / 60000 % 60);
    second = static_cast<int>(ms / 1000 % 60);
    millisecond = static_cast<int>(ms % 1000);
}

// Tokens y, m, d, h, n, s and z are read as runs of one letter, in either case. Text in single or
// double quotes is copied without the quotes, an unclosed quote running to the end; "/" and ":"
// print the separators; every other character is copied as it is.
std::string FormatDateTime(std::string_view picture, TDateTime t) {
    int year, month, day, hour, minute, second, ms;
    DecodeDate(t, year, month, day);
    DecodeTime(t, hour, minute, second, ms);
    std::string out;
    // Only tokens set it; literals, separators and quoted text leave it, so in "hh:mm" and in "h'
    // 'm" the m is still minutes.
    char last = '\0';  // the previous date or time token, for "m" after "h"
    size_t i = 0;
    const size_t n = picture.size();
    while (i < n) {
        const char c = picture[i];
        if (c == '"' || c == '\'') {
            const size_t close = picture.find(c, i + 1);
            const size_t end = close == std::string_view::npos ? n : close;
            out.append(picture.substr(i + 1, end - i - 1));
            i = close == std::string_view::npos ? n : close + 1;
            continue;
        }
        if (c == '/') {
            out += date_separator;
            ++i;
            continue;
        }
        if (c == ':') {
            out += time_separator;
            ++i;
            continue;
        }
        const char token = ascii_lower(c);
        size_t run = 1;
        while (i + run < n && ascii_lower(picture[i + run]) == token) ++run;
        switch (token) {
            // One or two y's give the last two digits of the year, more give it padded to four:
            // year 987 prints 87 with "yy" and 0987 with "yyy".
            case 'y': out += run <= 2 ? two_digits(year % 100) : padded(year, 4); break;
            case 'm':
                // Only two letters of a longer run are consumed; the rest starts a new token.
                run = std::min<size_t>(run, 2);
                if (last == 'h') out += run == 2 ? two_digits(minute) : std::to_string(minute);
                else out += run == 2 ? two_digits(month) : std::to_string(month);
                break;
            case 'd':
                run = std::min<size_t>(run, 2);
                out += run == 2 ? two_digits(day) : std::to_string(day);
                break;
            case 'h':
                run = std::min<size_t>(run, 2);
                out += run == 2 ? two_digits(hour) : std::to_string(hour);
                break;
            case 'n':
                run = std::min<size_t>(run, 2);
                out += run == 2 ? two_digits(minute) : std::to_string(minute);
                break;
            case 's':
                run = std::min<size_t>(run, 2);
                out += run == 2 ? two_digits(second) : std::to_string(second);
                break;
            case 'z':
                // Three or more z's consume three letters and give milliseconds padded to three
                // digits; "z" and "zz" consume one letter at a time, so "zz" prints the unpadded
                // value twice.
                run = run >= 3 ? 3 : 1;
                out += run == 3 ? padded(ms, 3) : std::to_string(ms);
                break;
            default:
                // A letter that is no token is copied with its own case, one character at a time.
                out += c;
                ++i;
                continue;
        }
        last = token;
        i += run;
    }
    return out;
}

std::string DateToStr(TDateTime t) { return FormatDateTime(short_date_format, t); }
std::string TimeToStr(TDateTime t) { return FormatDateTime(long_time_format, t); }
// Joins the two pictures with one blank.
std::string DateTimeToStr(TDateTime t) { return DateToStr(t) + " " + TimeToStr(t); }

// Seconds become a fraction of a day on top of 1970-01-01: 0 gives 25569 and 86400 gives 25570.
TDateTime UnixToDateTime(int64_t seconds) { return static_cast<double>(seconds) / 86400.0 + kUnixDateDelta; }

// Rounds to the nearest second; throws EMathError for a non-finite stamp or one whose seconds do
// not fit int64_t.
int64_t DateTimeToUnix(TDateTime t) {
    const double seconds = std::round((check_finite(t) - kUnixDateDelta) * 86400.0);
    if (!in_int64_range(seconds)) throw EMathError(kInvalidOperation);
    return static_cast<int64_t>(seconds);
}

// ---------------------------------------------------------------------------
// Numbers to text.

namespace {

// Significant digits carried before the decimal rounding.
constexpr int kMaxDigits = 18;
// Widths and precisions above this are refused by Format.
constexpr int kMaxFieldSize = 1000000;

// A finite real as decimal digits: |value| = 0.d1 d2 d3 ... * 10^exponent.
struct Decimal {
    // Example: 123.45 is digits "12345" with exponent 3, 0.00123 is digits "123" with exponent -2,
    // and zero has empty digits with exponent 0.
    bool negative = false;
    std::string digits;  // no leading or trailing zeros; empty for zero
    int exponent = 0;

    bool is_zero() const { return digits.empty(); }
    // The digit at 0-based position i, zero past the end.
    char digit(int i) const {
        // Reading past the stored digits gives '0', so formatters may ask for more: 1200 is digits
        // "12" with exponent 4, and its integer digits read "1200".
        return i >= 0 && i < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(i)] : '0';
    }
};

// Keeps digits free of trailing zeros; a value reduced to no digits becomes the one form of zero,
// with exponent 0 and no sign.
void strip_trailing_zeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) {
        d.exponent = 0;
        d.negative = false;  // a value that became zero prints without a sign
    }
}

// Takes 18 significant digits of |v| from std::to_chars in scientific form, 17 after the point,
// and rebuilds them as 0.ddd form. Example: 0.125 reads "1.25000000000000000e-01", giving digits
// "125" and exponent 0. Zero, including -0.0, has no sign.
Decimal decompose(double v) {
    if (!std::isfinite(v)) throw EMathError(kInvalidOperation);
    Decimal d;
    d.negative = std::signbit(v);
    if (v == 0) {
        d.negative = false;
        return d;
    }
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, kMaxDigits - 1);
    // "d.ddddddddddddddddde+XX"
    const std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
    const size_t e = s.find('e');
    d.digits += s[0];
    if (e > 2) d.digits.append(s.substr(2, e - 2));
    size_t p = e + 1;
    const bool exp_negative = s[p] == '-';
    if (s[p] == '-' || s[p] == '+') ++p;
    int e10 = 0;
    std::from_chars(s.data() + p, s.data() + s.size(), e10);
    // d.ddd times 10^e10 equals 0.dddd times 10^(e10+1), hence the added one.
    d.exponent = (exp_negative ? -e10 : e10) + 1;
    strip_trailing_zeros(d);
    return d;
}

// Keeps `keep` significant digits, rounding the rest half away from zero.
// keep may be zero or negative (the value rounds to zero or to one unit of
// the digit above the first).
void round_digits(Decimal& d, int keep) {
    // Nothing to do when the value is zero or no digit lies beyond keep; a negative keep puts the
    // rounding place above the first digit, so the value becomes zero.
    if (d.is_zero() || keep >= static_cast<int>(d.digits.size())) return;
    if (keep < 0) {
        d.digits.clear();
        strip_trailing_zeros(d);
        return;
    }
    // Only the first dropped digit decides, which rounds halves away from zero since the digits
    // are exact: "125" with keep 2 sees '5' and gives "13", so 0.125 becomes 0.13.
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') {
            d.digits[static_cast<size_t>(i)] = '0';
            --i;
        }
        // A carry past the first digit: "995" with keep 2 becomes "00", then "100" with the
        // exponent one higher, stripped to "1"; with keep 0 a first digit of 5 or more gives "1"
        // one place up.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        } else {
            ++d.digits[static_cast<size_t>(i)];
        }
    }
    strip_trailing_zeros(d);
}

// The exponent of d.ddd form: "E" then the sign (always, or only when
// negative) and at least min_digits digits.
std::string exponent_text(int e10, int min_digits, bool always_sign) {
    // Example: exponent_text(-5, 3, true) is "E-005" and exponent_text(2, 0, false) is "E2".
    std::string out = "E";
    if (e10 < 0) out += '-';
    else if (always_sign) out += '+';
    std::string digits = std::to_string(e10 < 0 ? -e10 : e10);
    if (static_cast<int>(digits.size()) < min_digits)
        digits.insert(0, static_cast<size_t>(min_digits) - digits.size(), '0');
    return out + digits;
}

std::string sign_of(const Decimal& d) { return d.negative ? "-" : ""; }

// Scientific form of the general format: trailing zeros gone, no "+".
std::string general_scientific(const Decimal& d, int exp_digits) {
    // Needs a non-zero d, since digits[0] must exist; format_general returns "0" before calling
    // it.
    std::string out = sign_of(d);
    out += d.digits[0];
    if (d.digits.size() > 1) {
        out += decimal_separator;
        out.append(d.digits, 1, std::string::npos);
    }
    return out + exponent_text(d.exponent - 1, exp_digits, false);
}

std::string format_general(Decimal d, int precision, int exp_digits) {
    // Rounding comes first, so the choice of notation sees the rounded exponent: 999999999999999.9
    // at 15 digits carries to digits "1" with exponent 16 and prints 1E15.
    round_digits(d, precision);
    if (d.is_zero()) return "0";
    // Fixed notation from 0.0001 up to `precision` integer digits, as the old
    // runtime wrote it: 1E-5, 0.0001, 999999999999999, 1E15.
    if (d.exponent > precision || d.exponent < -3) return general_scientific(d, exp_digits);
    std::string out = sign_of(d);
    const int n = static_cast<int>(d.digits.size());
    // The exponent lies in -3..0 here: 0.0001 is digits "1" with exponent -3, so three zeros
    // follow "0.".
    if (d.exponent <= 0) {
        out += '0';
        out += decimal_separator;
        out.append(static_cast<size_t>(-d.exponent), '0');
        out += d.digits;
        return out;
    }
    for (int i = 0; i < d.exponent; ++i) out += d.digit(i);
    if (n > d.exponent) {
        out += decimal_separator;
        out.append(d.digits, static_cast<size_t>(d.exponent), std::string::npos);
    }
    return out;
}

// Always shows `precision` digits, padded with zeros, and a signed exponent: 1234.5 at precision 4
// with 3 exponent digits rounds to "1235" and prints 1.235E+003. Zero prints with exponent 0.
std::string format_exponent(Decimal d, int precision, int exp_digits) {
    round_digits(d, precision);
    const int e10 = d.is_zero() ? 0 : d.exponent - 1;
    std::string out = sign_of(d);
    out += d.digit(0);
    if (precision > 1) {
        out += decimal_separator;
        for (int i = 1; i < precision; ++i) out += d.digit(i);
    }
    return out + exponent_text(e10, exp_digits, true);
}

// Fixed notation; with thousands, the integer digits are grouped by
// thousand_separator. A value with more integer digits than `precision`
// falls back to the general format.
std::string format_fixed(Decimal d, int precision, int decimals, bool thousands) {
    // Rounds at the last decimal asked for, unless that exceeds `precision` significant digits.
    // Examples: 1234.5678 with 2 decimals has exponent 4, keeps 6 digits "123457" and prints
    // 1234.57; 0.005 keeps 0 digits and rounds up to 0.01, while 0.004 becomes zero and prints
    // 0.00 with no sign.
    round_digits(d, std::min(precision, d.exponent + decimals));
    if (d.exponent > precision) return format_general(d, precision, 0);
    std::string integer;
    if (d.exponent <= 0) {
        integer = "0";
    } else {
        for (int i = 0; i < d.exponent; ++i) {
            // A separator goes before each digit that begins a group of three counted from the
            // right: with exponent 7 that is before positions 1 and 4, so 1234567 becomes "1 234
            // 567".
            if (thousands && thousand_separator != '\0' && i > 0 && (d.exponent - i) % 3 == 0)
                integer += thousand_separator;
            integer += d.digit(i);
        }
    }
    std::string out = sign_of(d) + integer;
    if (decimals > 0) {
        out += decimal_separator;
        for (int i = 0; i < decimals; ++i) out += d.digit(d.exponent + i);
    }
    return out;
}

// The sign is removed before format_fixed and put in front of the whole text, before any
// currency_string that comes first.
std::string format_currency(Decimal d, int precision, int decimals) {
    const bool negative = d.negative;
    d.negative = false;
    const std::string number = format_fixed(d, precision, decimals, true);
    std::string out;
    switch (currency_format) {
        case 0: out = currency_string + number; break;
        case 2: out = currency_string + " " + number; break;
        case 3: out = number + " " + currency_string; break;
        default: out = number + currency_string; break;
    }
    // A negative amount that rounded to zero is shown without the sign.
    const bool shown_zero = number.find_first_of("123456789") == std::string::npos;
    return negative && !shown_zero ? "-" + out : out;
}

// The value with `decimals` decimals (0 to 18) as the one rounding of
// printed numbers makes it (printed_units): its digits exact, nothing left
// to round. False when the value is beyond the digits a double holds.
bool printed_decimal(double v, int decimals, Decimal& d) {
    int64_t units = 0;
    // When this returns false, d is left as it was. Example of success: units 1250 with 2 decimals
    // gives digits "1250" and exponent 2, stripped to "125": 12.5.
    if (decimals < 0 || decimals > kMaxDigits || !printed_units(v, decimals, units)) return false;
    d = Decimal{};
    if (units == 0) return true;
    d.negative = units < 0;
    d.digits = std::to_string(units < 0 ? -units : units);
    d.exponent = static_cast<int>(d.digits.size()) - decimals;
    strip_trailing_zeros(d);
    return true;
}

std::string float_to_text(double v, TFloatFormat format, int precision, int digits) {
    Decimal d = decompose(v);
    // Precision is clamped to 1..18, so callers may pass any value.
    precision = std::clamp(precision, 1, kMaxDigits);
    // A fixed count of decimals is rounded once, by the one rounding of
    // printed numbers (where the precision leaves every decimal asked for).
    const bool fixed_form = format == TFloatFormat::ffFixed || format == TFloatFormat::ffNumber ||
                            format == TFloatFormat::ffCurrency;
    // Used only when every decimal asked for fits within `precision` significant digits;
    // otherwise, or when printed_decimal fails, d keeps the 18-digit decomposition, which the
    // formatters round.
    if (fixed_form && d.exponent + std::clamp(digits, 0, kMaxDigits) <= precision)
        printed_decimal(v, std::clamp(digits, 0, kMaxDigits), d);
    switch (format) {
        // The general and exponent forms read digits as the least exponent width, clamped to 0..4;
        // the fixed forms read it as decimals, clamped to 0..18.
        case TFloatFormat::ffGeneral: return format_general(d, precision, std::clamp(digits, 0, 4));
        case TFloatFormat::ffExponent: return format_exponent(d, precision, std::clamp(digits, 0, 4));
        case TFloatFormat::ffFixed: return format_fixed(d, precision, std::clamp(digits, 0, kMaxDigits), false);
        case TFloatFormat::ffNumber: return format_fixed(d, precision, std::clamp(digits, 0, kMaxDigits), true);
        case TFloatFormat::ffCurrency: return format_currency(d, precision, std::clamp(digits, 0, kMaxDigits));
    }
    // Reached only for a format value outside those listed.
    return format_general(d, precision, 0);
}

// Negative numbers as unsigned: 32-bit two's complement when the value fits
// a 32-bit integer, 64-bit otherwise (so -1 is FFFFFFFF, as the old runtime
// showed an Integer).
uint64_t as_unsigned(int64_t v) {
    // Example: -1 fits 32 bits and becomes 0xFFFFFFFF, while -2^40 keeps all 64 bits.
    if (v >= 0) return static_cast<uint64_t>(v);
    if (v >= INT32_MIN) return static_cast<uint32_t>(static_cast<int32_t>(v));
    return static_cast<uint64_t>(v);
}

// The do-while makes zero print as "0" rather than nothing.
std::string hex_digits(uint64_t u) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    do {
        out.insert(out.begin(), kHex[u & 0xF]);
        u >>= 4;
    } while (u != 0);
    return out;
}

// Pads on the left to `size`; a size at or below the length, including -1 for no precision, does
// nothing.
void pad_left(std::string& s, int size, char c) {
    if (static_cast<int>(s.size()) < size) s.insert(0, static_cast<size_t>(size) - s.size(), c);
}

// --- Format -------------------------------------------------------------

class Formatter {
public:
    // Holds views of pattern and args, so both must outlive run; pos_ walks the pattern and arg_
    // names the next argument to consume.
    Formatter(std::string_view pattern, std::span<const FormatArg> args) : pattern_(pattern), args_(args) {}

    // Literal characters are copied, "%%" gives one '%', and each other '%' starts a specifier
    // that appends its text to out_.
    std::string run() {
        while (pos_ < pattern_.size()) {
            const char c = pattern_[pos_++];
            if (c != '%') {
                out_ += c;
                continue;
            }
            if (peek() == '%') {
                ++pos_;
                out_ += '%';
                continue;
            }
            specifier();
        }
        return out_;
    }

private:
    // Every syntax error, missing argument or argument of the wrong kind ends here, with one
    // message quoting the whole pattern.
    [[noreturn]] void fail() const {
        throw EConvertError("Format '" + std::string(pattern_) + "' invalid or incompatible with argument");
    }

    // The next pattern character, or '\0' at the end.
    char peek() const { return pos_ < pattern_.size() ? pattern_[pos_] : '\0'; }

    // Consumes one argument; running out of arguments throws.
    const FormatArg::Value& next_arg() {
        if (arg_ >= args_.size()) fail();
        return args_[arg_++].value();
    }

    // A decimal number or "*" (the next argument, which must be whole).
    bool read_number(int64_t& value) {
        // "*" consumes an argument ahead of the one the specifier formats, so "%*d" with 5 and 42
        // pads 42 to width 5.
        if (peek() == '*') {
            ++pos_;
            const auto& a = next_arg();
            if (!std::holds_alternative<int64_t>(a)) fail();
            value = std::get<int64_t>(a);
            return true;
        }
        if (peek() < '0' || peek() > '9') return false;
        value = 0;
        while (peek() >= '0' && peek() <= '9') {
            value = value * 10 + (peek() - '0');
            // Checked after each digit, so a long run of digits cannot overflow value.
            if (value > kMaxFieldSize) fail();
            ++pos_;
        }
        return true;
    }

    // Grammar: an optional "index:", an optional "-", an optional width, an optional "." with a
    // precision, then the type; index, width and precision may each be "*". An index moves arg_,
    // so this and later specifiers go on from that argument: "%1:s %0:s" with "a" and "b" gives "b
    // a".
    void specifier() {
        int64_t number = 0;
        bool have = read_number(number);
        if (have && peek() == ':') {
            ++pos_;
            if (number < 0) fail();
            arg_ = static_cast<size_t>(number);
            have = false;
        }
        bool left = false;
        if (!have) {
            if (peek() == '-') {
                ++pos_;
                left = true;
            }
            have = read_number(number);
        }
        int width = -1;
        if (have) {
            // Checked before the sign is dropped: INT64_MIN has no opposite.
            if (number > kMaxFieldSize || number < -kMaxFieldSize) fail();
            // Example: "%*d" with -5 and 42 gives "42   ".
            if (number < 0) {  // from "*": a negative width justifies left
                left = true;
                number = -number;
            }
            width = static_cast<int>(number);
        }
        int precision = -1;
        if (peek() == '.') {
            ++pos_;
            int64_t p = 0;
            // A bare "." means precision 0.
            if (!read_number(p)) p = 0;
            if (p > kMaxFieldSize) fail();
            precision = p < 0 ? -1 : static_cast<int>(p);  // a negative "*" precision is none
        }
        if (pos_ >= pattern_.size()) fail();
        char type = pattern_[pos_++];
        // Type letters are read in either case: "%D" acts as "%d".
        if (type >= 'A' && type <= 'Z') type = static_cast<char>(type - 'A' + 'a');
        std::string text = convert(type, precision);
        // Blanks are added only when the text is shorter than the width; longer text is never cut.
        if (width > static_cast<int>(text.size())) {
            const std::string blanks(static_cast<size_t>(width) - text.size(), ' ');
            text = left ? text + blanks : blanks + text;
        }
        out_ += text;
    }

    // Only whole arguments are accepted; a real passed to "%d", "%u" or "%x" throws rather than
    // being truncated.
    int64_t whole_arg() {
        const auto& a = next_arg();
        if (!std::holds_alternative<int64_t>(a)) fail();
        return std::get<int64_t>(a);
    }

    // Whole arguments are also accepted by the real specifiers and converted to double.
    double real_arg() {
        const auto& a = next_arg();
        if (std::holds_alternative<double>(a)) return std::get<double>(a);
        if (std::holds_alternative<int64_t>(a)) return static_cast<double>(std::get<int64_t>(a));
        fail();
    }

    std::string convert(char type, int precision) {
        switch (type) {
            case 'd': {
                const int64_t v = whole_arg();
                // The magnitude is formed in uint64_t so INT64_MIN prints without overflow; the
                // precision pads the digits only, so "%.3d" with -7 is "-007".
                std::string s = std::to_string(v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v));
                pad_left(s, precision, '0');
                return v < 0 ? "-" + s : s;
            }
            case 'u': {
                // A negative value prints as two's complement: -1 gives 4294967295.
                std::string s = std::to_string(as_unsigned(whole_arg()));
                pad_left(s, precision, '0');
                return s;
            }
            case 'x': {
                std::string s = hex_digits(as_unsigned(whole_arg()));
                pad_left(s, precision, '0');
                return s;
            }
            case 'e': {
                const double v = real_arg();
                // Defaults to 15 significant digits and a three-digit exponent: Format("%e",
                // [1.0]) is "1.00000000000000E+000".
                return float_to_text(v, TFloatFormat::ffExponent, precision < 0 ? 15 : precision, 3);
            }
            case 'f': {
                const double v = real_arg();
                const int decimals = precision < 0 ? 2 : precision;
                // Most values are written straight (a finite value clear of
                // a half of its last decimal, up to 15 decimals): the same
                // text as the general path gives.
                char text[general_text_room];
                // A null result means the value was not written here, and it goes through
                // float_to_text instead.
                if (const char* end = put_clear_fixed(text, v, decimals, decimal_separator))
                    return std::string(text, static_cast<std::size_t>(end - text));
                return float_to_text(v, TFloatFormat::ffFixed, kMaxDigits, decimals);
            }
            case 'g': {
                const double v = real_arg();
                const int digits = precision < 0 ? 15 : precision;
                // A non-finite value falls through to float_to_text, whose decompose throws
                // EMathError.
                if (std::isfinite(v)) {  // written straight, as the general path writes it
                    char text[general_text_room];
                    const char* end = put_general_text(text, v, std::clamp(digits, 1, kMaxDigits), decimal_separator);
                    return std::string(text, static_cast<std::size_t>(end - text));
                }
                return float_to_text(v, TFloatFormat::ffGeneral, digits, 0);
            }
            case 'n': {
                const double v = real_arg();
                // Groups thousands and defaults to 2 decimals.
                return float_to_text(v, TFloatFormat::ffNumber, kMaxDigits, precision < 0 ? 2 : precision);
            }
            case 'm': {
                const double v = real_arg();
                return float_to_text(v, TFloatFormat::ffCurrency, kMaxDigits,
                                     precision < 0 ? currency_decimals : precision);
            }
            case 's': {
                const auto& a = next_arg();
                if (!std::holds_alternative<std::string>(a)) fail();
                const std::string& s = std::get<std::string>(a);
                // A precision shorter than the string cuts it: "%.3s" with "abcdef" gives "abc".
                if (precision >= 0 && static_cast<size_t>(precision) < s.size())
                    return s.substr(0, static_cast<size_t>(precision));
                return s;
            }
            case 'p': {
                const auto& a = next_arg();
                if (!std::holds_alternative<const void*>(a)) fail();
                // Uppercase hexadecimal padded to two digits per byte of a pointer.
                std::string s = hex_digits(reinterpret_cast<uintptr_t>(std::get<const void*>(a)));
                pad_left(s, static_cast<int>(2 * sizeof(void*)), '0');
                return s;
            }
            // Any other type letter throws.
            default: fail();
        }
    }

    std::string_view pattern_;
    std::span<const FormatArg> args_;
    size_t pos_ = 0;
    size_t arg_ = 0;
    std::string out_;
};

}  // namespace

// Each call builds its own Formatter, so no state carries from one call to the next.
std::string Format(std::string_view pattern, std::span<const FormatArg> args) { return Formatter(pattern, args).run(); }

// The initializer list lives until the end of the full expression, so the span over it stays valid
// while run works.
std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args) {
    return Formatter(pattern, std::span<const FormatArg>(args.begin(), args.size())).run();
}

std::string IntToStr(int64_t v) { return std::to_string(v); }

// digits is a least width: IntToHex(-1, 2) is "FFFFFFFF" and IntToHex(255, 4) is "00FF".
std::string IntToHex(int64_t v, int digits) {
    std::string s = hex_digits(as_unsigned(v));
    pad_left(s, digits, '0');
    return s;
}

// General format at 15 significant digits: 0.1 prints "0.1", and 1E15, whose exponent 16 exceeds
// 15, prints in scientific form.
std::string FloatToStr(double v) { return float_to_text(v, TFloatFormat::ffGeneral, 15, 0); }

// Writes v to `decimals` places with std::to_chars, not through the Decimal rounding used
// elsewhere; a negative count counts as zero, a failure of to_chars returns empty text, and the
// '.' is replaced by decimal_separator.
std::string exact_fixed_text(double v, int decimals) {
    std::string text(360 + static_cast<std::size_t>(std::max(decimals, 0)), '\0');
    const auto [end, error] =
        std::to_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed, std::max(decimals, 0));
    if (error != std::errc()) return {};
    text.resize(static_cast<std::size_t>(end - text.data()));
    if (const std::size_t point = text.find('.'); point != std::string::npos) text[point] = decimal_separator;
    return text;
}

// Passes straight to float_to_text, which clamps precision to 1..18 and digits as each format
// needs.
std::string FloatToStrF(double v, TFloatFormat format, int precision, int digits) {
    return float_to_text(v, format, precision, digits);
}
