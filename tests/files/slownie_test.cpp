/*
 * Tests the routines that turn an amount into words. amount_in_words spells zlotys and grosze in
 * Polish as CP1250 text and returns false when it cannot spell the amount, leaving its output
 * string as it was; amount_in_english_words does the same in English. The helper routines for
 * hundreds, whole numbers, zloty and grosz forms and digit splitting are checked on their own. All
 * tests share the global settings euro_rounding and decimal_separator, which the fixture sets
 * before each test and resets afterwards.
 */
#include <gtest/gtest.h>

#include "files/slownie.h"
#include "platform/cp1250.h"
#include "platform/sysutils.h"

namespace {

// Pairs an amount with the exact CP1250 words expected, or with nullptr where the call must refuse
// the amount.
struct amount_case {
    double amount;
    const char* words;  // nullptr: the amount cannot be spelled
};

class AmountInWords : public ::testing::Test {
protected:
    AmountInWords() {
        // Halves of a grosz go away from zero unless a test turns this off, as
        // GroszeFollowTheRoundingMode does.
        euro_rounding = true;
        decimal_separator = '.';
    }
    // Restores the global settings so that a change made in one test, such as turning
    // euro_rounding off, does not carry into the next.
    ~AmountInWords() override { reset_runtime_settings(); }
};

TEST_F(AmountInWords, SpellsZlotyAndGroszeWithTheirForms) {
    // The cases pick the word form by count: 1 gives "złoty", 3 and 122 give "złote", and 11, 12,
    // 21 and 1001 give "złotych". The largest amount spelled is 999 999 999.99. 999 999 999.996
    // rounds up to 1e9 and is refused, and -0.001 rounds to zero with no "minus".
    const amount_case cases[] = {
        {0, "zero złotych zero groszy"_cp},
        {1, "jeden złoty zero groszy"_cp},
        {3, "trzy złote zero groszy"_cp},
        {11, "jedenaście złotych zero groszy"_cp},
        {12, "dwanaście złotych zero groszy"_cp},
        {21, "dwadzieścia jeden złotych zero groszy"_cp},
        {112, "sto dwanaście złotych zero groszy"_cp},
        {122, "sto dwadzieścia dwa złote zero groszy"_cp},
        {1000, "jeden tysiąc złotych zero groszy"_cp},
        {1001, "jeden tysiąc jeden złotych zero groszy"_cp},
        {5000, "pięć tysięcy złotych zero groszy"_cp},
        {11000, "jedenaście tysięcy złotych zero groszy"_cp},
        {21000, "dwadzieścia jeden tysięcy złotych zero groszy"_cp},
        {122000, "sto dwadzieścia dwa tysiące złotych zero groszy"_cp},
        {1000000, "jeden milion złotych zero groszy"_cp},
        {2000000, "dwa miliony złotych zero groszy"_cp},
        {15000000, "piętnaście milionów złotych zero groszy"_cp},
        {999999999.99,
         "dziewięćset dziewięćdziesiąt dziewięć milionów dziewięćset dziewięćdziesiąt dziewięć tysięcy "_cp
         "dziewięćset dziewięćdziesiąt dziewięć złotych dziewięćdziesiąt dziewięć groszy"_cp},
        {0.01, "zero złotych jeden grosz"_cp},
        {0.22, "zero złotych dwadzieścia dwa grosze"_cp},
        {0.25, "zero złotych dwadzieścia pięć groszy"_cp},
        {0.15, "zero złotych piętnaście groszy"_cp},
        {1.75, "jeden złoty siedemdziesiąt pięć groszy"_cp},
        {12.30, "dwanaście złotych trzydzieści groszy"_cp},
        {14.5, "czternaście złotych pięćdziesiąt groszy"_cp},
        {19.999, "dwadzieścia złotych zero groszy"_cp},
        {120.50, "sto dwadzieścia złotych pięćdziesiąt groszy"_cp},
        {-120.50, "minus sto dwadzieścia złotych pięćdziesiąt groszy"_cp},
        {-0.001, "zero złotych zero groszy"_cp},
        {1000000000, nullptr},
        {999999999.996, nullptr},
        {-1500000000, nullptr},
    };
    for (const amount_case& c : cases) {
        // Pre-filled so a refused amount can be shown to leave the output untouched.
        std::string out = "unchanged";
        const bool spelled = amount_in_words(c.amount, out);
        if (c.words) {
            EXPECT_TRUE(spelled) << c.amount;
            // The message converts the output to UTF-8 so the Polish letters read correctly in the
            // test log.
            EXPECT_EQ(out, c.words) << c.amount << ": " << cp1250_to_utf8(out);
        } else {
            EXPECT_FALSE(spelled) << c.amount;
            EXPECT_EQ(out, "unchanged") << c.amount;
        }
    }
}

TEST_F(AmountInWords, GroszeFollowTheRoundingMode) {
    // 0.125 zł is 12.5 grosze: halves away from zero with euro rounding,
    // to even without it.
    std::string out;
    ASSERT_TRUE(amount_in_words(0.125, out));
    EXPECT_EQ(out, "zero złotych trzynaście groszy"_cp);
    euro_rounding = false;
    // The same string is reused, so on success the call must replace the earlier text rather than
    // append to it.
    ASSERT_TRUE(amount_in_words(0.125, out));
    EXPECT_EQ(out, "zero złotych dwanaście groszy"_cp);
}

// A non-empty word ends with a blank, so callers can join groups without adding spaces; zero gives
// an empty string.
TEST_F(AmountInWords, WordRoutinesEndEveryWordWithABlank) {
    EXPECT_EQ(hundreds_in_words(0), "");
    // Only the last three digits count: 1215 is spelled as 215.
    EXPECT_EQ(hundreds_in_words(1215), "dwieście piętnaście "_cp);
    EXPECT_EQ(number_in_words(1001), "jeden tysiąc jeden "_cp);
    // 1 234 567 001 loses its billions and is spelled as 234 567 001.
    EXPECT_EQ(number_in_words(1'234'567'001),
              "dwieście trzydzieści cztery miliony pięćset sześćdziesiąt "_cp
              "siedem tysięcy jeden "_cp);
    EXPECT_EQ(zloty_form(0), "");
    EXPECT_EQ(zloty_form(111), "złotych"_cp);
    EXPECT_EQ(zloty_form(22), "złote"_cp);
    EXPECT_EQ(grosz_form(1), "grosz");
    EXPECT_EQ(grosz_form(14), "groszy");
    EXPECT_EQ(grosz_form(24), "grosze");
    // The units, tens and hundreds come back as single digits, while the thousands and millions
    // come back as three-digit groups: 987 654 321 gives 1, 2, 3, 654 and 987.
    const digit_groups d = split_digits(987654321);
    EXPECT_EQ(d.units, 1);
    EXPECT_EQ(d.tens, 2);
    EXPECT_EQ(d.hundreds, 3);
    EXPECT_EQ(d.thousands, 654);
    EXPECT_EQ(d.millions, 987);
}

// The English words of an amount, as a document in English writes it:
// the zlotys in British words ("and" before the last two digits of a
// hundred), then "and" and the grosze; one zloty and one grosz singular.
TEST_F(AmountInWords, InEnglishTheAmountIsSpelledInBritishWords) {
    const struct {
        double amount;
        const char* words;  // nullptr: refused
    } cases[] = {
        {0, "zero zlotys and zero grosze"},
        {1.01, "one zloty and one grosz"},
        {0.05, "zero zlotys and five grosze"},
        {21.5, "twenty-one zlotys and fifty grosze"},
        {115, "one hundred and fifteen zlotys and zero grosze"},
        // 1 234.56: one thousand, then 234 = two hundred and thirty-four.
        {1234.56, "one thousand two hundred and thirty-four zlotys and fifty-six grosze"},
        // 2 000 005: the last group under a hundred follows "and".
        {2000005, "two million and five zlotys and zero grosze"},
        {-3.99, "minus three zlotys and ninety-nine grosze"},
        // 0.999 is 1.00 once the grosze are rounded.
        {0.999, "one zloty and zero grosze"},
        {999999999.99,
         "nine hundred and ninety-nine million nine hundred and ninety-nine thousand nine hundred and ninety-nine "
         "zlotys and ninety-nine grosze"},
        {1e9, nullptr},
    };
    for (const auto& c : cases) {
        std::string out = "untouched";
        const bool spelled = amount_in_english_words(c.amount, out);
        // The return value must be true exactly where words are expected, and the output must keep
        // "untouched" on a refusal.
        EXPECT_EQ(spelled, c.words != nullptr) << c.amount;
        EXPECT_EQ(out, c.words ? c.words : "untouched") << c.amount;
    }
}

}  // namespace
