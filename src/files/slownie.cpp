/*
 * Turns numbers and money amounts into words, in Polish with złoty and grosz or in English.
 * Digit-indexed tables give the words for units, teens, tens and hundreds. split_digits breaks a
 * number into positions and groups. Polish noun forms are picked by the last digit, and 10 to 19
 * always take the "many" form. whole_and_hundredths, shared by both amount functions, splits the
 * magnitude and rejects amounts too large for words. Each Polish piece ends in a space, so pieces
 * and nouns can be joined directly.
 */
#include "files/slownie.h"

#include <cmath>

#include "platform/sysutils.h"

namespace {

const char* const units_and_teens[20] = {
    "",
    "jeden",
    "dwa",
    "trzy",
    "cztery",
    "pięć"_cp,
    "sześć"_cp,
    "siedem",
    "osiem",
    "dziewięć"_cp,
    "dziesięć"_cp,
    "jedenaście"_cp,
    "dwanaście"_cp,
    "trzynaście"_cp,
    "czternaście"_cp,
    "piętnaście"_cp,
    "szesnaście"_cp,
    "siedemnaście"_cp,
    "osiemnaście"_cp,
    "dziewiętnaście"_cp,
};

const char* const tens_words[10] = {
    "",
    "dziesięć"_cp,
    "dwadzieścia"_cp,
    "trzydzieści"_cp,
    "czterdzieści"_cp,
    "pięćdziesiąt"_cp,
    "sześćdziesiąt"_cp,
    "siedemdziesiąt"_cp,
    "osiemdziesiąt"_cp,
    "dziewięćdziesiąt"_cp,
};

const char* const hundreds_words[10] = {
    "",           "sto",         "dwieście"_cp, "trzysta",  "czterysta",
    "pięćset"_cp, "sześćset"_cp, "siedemset",   "osiemset", "dziewięćset"_cp,
};

// The forms chosen by the last digit of a count.
struct noun_forms {
    const char* thousand;
    const char* million;
    const char* zloty;
    const char* grosz;
};
const noun_forms many = {"tysięcy"_cp, "milionów"_cp, "złotych"_cp, "groszy"};
const noun_forms few = {"tysiące"_cp, "miliony", "złote"_cp, "grosze"};
// Indexed by last digit: 1 has its own singular thousand and million forms but "many" money forms,
// 2 to 4 take "few", and the rest take "many".
const noun_forms by_last_digit[10] = {
    many, {"tysiąc"_cp, "milion", "złotych"_cp, "groszy"}, few, few, few, many, many, many, many, many,
};

// A group of three digits with its noun ("tysiąc", "miliony", ...).
std::string group_in_words(int64_t group, const char* noun_forms::*form) {
    // group_in_words(21, thousand) gives "dwadzieścia jeden tysięcy ", 22 gives "... tysiące ", 12
    // gives "dwanaście tysięcy ", and 0 gives "".
    std::string out = hundreds_in_words(group);
    if (group % 100 >= 10 && group % 100 <= 19) {
        out += many.*form;
        out += ' ';
    } else if (group > 0) {
        // Only a group that is exactly 1 gets the singular; 21, 31 and the like use the "many"
        // form.
        out += (group % 10 != 1 || group == 1) ? by_last_digit[group % 10].*form : many.*form;
        out += ' ';
    }
    return out;
}

// The count's noun alone: 0 gives "", 1 gives one, 12 gives the "many" form, 22 the "few" form,
// and 25 the "many" form.
std::string count_form(int64_t n, const char* noun_forms::*form, const char* one) {
    if (n == 0) return {};
    if (n == 1) return one;
    if (n % 100 >= 10 && n % 100 <= 19) return many.*form;
    return by_last_digit[n % 10].*form;
}

// An amount's whole units and hundredths of its magnitude, the hundredths
// rounded (99.996 is 100 and 0); false for what no words are made of (not
// finite, a billion or more).
bool whole_and_hundredths(double x, int64_t& whole, int64_t& hundredths) {
    if (!std::isfinite(x) || std::fabs(x) >= 2e9) return false;
    const double a = std::fabs(x);
    whole = Trunc(a);
    // For example, 3.5 gives whole 3 and hundredths 50.
    hundredths = Round((a - static_cast<double>(whole)) * 100);
    if (hundredths == 100) {
        hundredths = 0;
        ++whole;
    }
    // Even on false, whole and hundredths are left set.
    return whole < 1000000000;
}

}  // namespace

// For example, 1234567 gives units 7, tens 6, hundreds 5, thousands 234 and millions 1.
digit_groups split_digits(int64_t n) { return {n % 10, (n / 10) % 10, (n / 100) % 10, (n / 1000) % 1000, n / 1000000}; }

std::string hundreds_in_words(int64_t n) {
    // Only the lowest three digits are used, and the result keeps a trailing space; 215 gives
    // "dwieście piętnaście ".
    const digit_groups d = split_digits(n % 1000);
    std::string out;
    if (d.hundreds > 0) out.append(hundreds_words[d.hundreds]).push_back(' ');
    if (d.tens > 1) out.append(tens_words[d.tens]).push_back(' ');
    const int64_t r = 10 * d.tens + d.units;
    // From 20 up, the unit word follows the tens word. From 1 to 19, one table entry covers both
    // digits.
    if (r >= 20 && d.units > 0) out.append(units_and_teens[d.units]).push_back(' ');
    else if (r >= 1 && r <= 19) out.append(units_and_teens[r]).push_back(' ');
    return out;
}

std::string number_in_words(int64_t n) {
    const digit_groups d = split_digits(n);
    // For example, 2005 gives "dwa tysiące pięć ". The trailing space lets zloty_form be appended
    // directly.
    const std::string thousands = group_in_words(d.thousands, &noun_forms::thousand) + hundreds_in_words(n % 1000);
    return group_in_words(d.millions % 1000, &noun_forms::million) + thousands;
}

std::string zloty_form(int64_t n) { return count_form(n, &noun_forms::zloty, "złoty"_cp); }

std::string grosz_form(int64_t n) { return count_form(n, &noun_forms::grosz, "grosz"); }

bool amount_in_words(double x, std::string& out) {
    int64_t zloty = 0, grosze = 0;
    if (!whole_and_hundredths(x, zloty, grosze)) return false;
    // "minus " is written only when the rounded amount is not zero, so -0.001 reads as zero
    // złotych and zero groszy.
    std::string words = x < 0 && (zloty > 0 || grosze > 0) ? "minus " : "";
    words += zloty > 0 ? number_in_words(zloty) + zloty_form(zloty) : "zero złotych"_cp;
    words += ' ';
    words += grosze > 0 ? number_in_words(grosze) + grosz_form(grosze) : "zero groszy";
    out = std::move(words);
    return true;
}

namespace {

// The English words of 1 to 999, British style ("one hundred and five").
std::string below_thousand_in_english(int64_t n) {
    static const char* const ones[] = {"",         "one",     "two",     "three",     "four",     "five",    "six",
                                       "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
                                       "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    static const char* const tens[] = {"",      "",      "twenty",  "thirty", "forty",
                                       "fifty", "sixty", "seventy", "eighty", "ninety"};
    std::string out;
    if (n >= 100) {
        // A remainder below 100 is joined with "and"; 340 gives "three hundred and forty".
        out = std::string(ones[n / 100]) + " hundred";
        n %= 100;
        if (n > 0) out += " and ";
    }
    if (n >= 20) {
        out += tens[n / 10];
        // Compound tens are hyphenated, as in 42 → "forty-two".
        if (n % 10 > 0) out += std::string("-") + ones[n % 10];
    } else if (n > 0) {
        out += ones[n];
    }
    return out;
}

}  // namespace

std::string number_in_english_words(int64_t n) {
    // Negative input also gives "zero".
    if (n <= 0) return "zero";
    std::string out;
    const auto group = [&out](int64_t value, const char* scale) {
        if (value == 0) return;
        if (!out.empty()) out += ' ';
        out += below_thousand_in_english(value) + ' ' + scale;
    };
    group(n / 1000000, "million");
    group(n / 1000 % 1000, "thousand");
    if (const int64_t rest = n % 1000; rest > 0) {
        // A remainder below 100 after a larger scale gets "and": 1005 gives "one thousand and
        // five", while 1200 gives "one thousand two hundred".
        if (!out.empty()) out += rest < 100 ? " and " : " ";
        out += below_thousand_in_english(rest);
    }
    return out;
}

bool amount_in_english_words(double x, std::string& out) {
    int64_t zloty = 0, grosze = 0;
    if (!whole_and_hundredths(x, zloty, grosze)) return false;
    std::string words = x < 0 && (zloty > 0 || grosze > 0) ? "minus " : "";
    // Only exactly 1 takes the singular noun, so 0 gives "zero zlotys" and 21 gives "twenty-one
    // zlotys".
    words += number_in_english_words(zloty) + (zloty == 1 ? " zloty" : " zlotys");
    words += " and " + number_in_english_words(grosze) + (grosze == 1 ? " grosz" : " grosze");
    out = std::move(words);
    return true;
}
