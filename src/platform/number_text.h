// Numbers written as text: the one rounding of every number printed with a
// fixed count of decimals, and the general form of a real written straight
// into a character buffer, the one encoder behind the project file's and the
// drawing file's numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The one rounding of every number printed for a person with a fixed count
// of decimals: x times 10^decimals (0 to 18), taken exactly, made a whole
// number of units of the last decimal by the rounding the settings choose,
// as Round makes a real whole ("euro_rounding" on, the default: halves away
// from zero, a value within 1e-9 of the unit of a half, or 1e-12 of the
// value in units once that is more, never more than 1e-6, counting as the
// half, so 1.125 prints 1.13, -1.125 -1.13 and 119.725, which a double
// holds as 119.72499999999999, 119.73; off: the nearest, exact halves to
// the even unit). A value is rounded once, straight to the decimals shown
// (31.43496 is 31.43, never 31.4350 and then 31.44). False, `units`
// untouched, when the units reach 10^15, beyond the digits a double holds.
// Raises EMathError for NaN and infinity.
bool printed_units(double x, int decimals, int64_t& units);

// A value shown to a person with `decimals` decimals (0 to 18) and the
// system's separator, rounded by printed_units. A value whose fixed text
// would carry more than 15 significant digits, which a double does not
// hold, is shown in the general form with at most 15 ("1E20"). The node
// table, the side panel, the sheets, the documents and every "%f" of Format
// show their numbers through it. Raises EMathError for NaN and infinity.
void fixed_text(std::string& out, int decimals, double x, char separator);
void fixed_text(std::string& out, int decimals, double x);
std::string fixed_text(int decimals, double x);

// Room enough for any text put_general_text writes.
inline constexpr std::size_t general_text_room = 32;

// Writes the finite `v` in the general form with at most `precision` (1 to
// 18) significant digits at `out` and returns the end: the value rounded
// half away from zero from its 18 correctly rounded significant digits,
// trailing zeros dropped, plain from 0.0001 up to `precision` integer
// digits ("-12.5", "0.00015", "1500"), else with an exponent ("1.5E-5",
// "2E20"); `separator` between the integer and the fraction. Uses at most
// general_text_room characters of room at `out`, some of them past the end
// it returns (the text is copied in fixed-size moves); nothing else is
// appended (no terminating 0).
char* put_general_text(char* out, double v, int precision, char separator);

// The value the text put_general_text writes for the finite `v` with
// `precision` (1 to 15) digits reads back as, by a correctly rounded
// conversion, found without the text: true for zero (read as +0), the
// integers below 10^precision and the plain values whose decimal is clear
// (the fast road of put_general_text); false for the others, whose text
// must be written and read.
bool general_text_value(double v, int precision, double& read);

// Writes the finite `v` with exactly `decimals` (0 to 15) decimals at `out`
// and returns the end, when the text is clear from the value alone: |v|
// times 10^decimals below 10^15 and not within 0.001 of a half of the last
// decimal's unit. The text is then the nearest, what printed_units gives
// ("-12.50", "0.000" with no sign for a value that rounds to zero),
// `separator` before the decimals. Returns nullptr, writing nothing, when the value is not so
// clear, for the general path to write. Uses at most general_text_room
// characters of room at `out`, some of them past the end it returns.
char* put_clear_fixed(char* out, double v, int decimals, char separator);

// x * y as the rounded product and its exact error, product + error being
// x * y exactly (Dekker's product with Veltkamp's split), for factors far
// from overflow and underflow.
inline void exact_product(double x, double y, double& product, double& error) {
    constexpr double split = 134217729.0;  // 2^27 + 1
    const double xs = split * x;
    const double xh = xs - (xs - x);
    const double xl = x - xh;
    const double ys = split * y;
    const double yh = ys - (ys - y);
    const double yl = y - yh;
    product = x * y;
    error = ((xh * yh - product) + xh * yl + xl * yh) + xl * yl;
}

// A non-negative product + error (as exact_product gives it) split into its
// whole units and the fraction past them, 0 <= fraction < 1; `whole` comes
// in as the floor of the product.
inline void split_units(double product, double error, double& whole, double& fraction) {
    fraction = (product - whole) + error;
    if (fraction < 0) {
        whole -= 1;
        fraction += 1;
    } else if (fraction >= 1) {
        whole += 1;
        fraction -= 1;
    }
}

// Format("%.<decimals>f", {v}) (decimals 0 to 15) with the system's decimal
// separator; most values are written straight, without a pattern.
std::string fixed_pattern_text(double v, int decimals);

// Format("%g", {v}) with the system's decimal separator, written straight.
std::string general_pattern_text(double v);

// Format("%.<decimals>f", {v}) (decimals 0 to 15) and Format("%g", {v})
// with a point for the decimal separator whatever the system's, as drawing
// files hold numbers; most values are written straight, without a pattern.
std::string point_fixed_text(double v, int decimals);
std::string point_general_text(double v);
