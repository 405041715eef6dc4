/*
 * Checks the CP1250 conversions. The _cp literal turns source text into single bytes at compile
 * time. Each byte from 1 to 255 comes back unchanged through UTF-8 and UTF-16. Text with no CP1250
 * form gets the given replacement character, and the flag passed by pointer reports the loss.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/cp1250.h"

TEST(Cp1250, LiteralConvertsAtCompileTime) {
    const std::string s = "Zażółć gęślą jaźń ¤ °"_cp;
    EXPECT_EQ(s, "Za\xbf\xf3\xb3\xe6 g\xea\x9c\x6c\xb9 ja\x9f\xf1 \xa4 \xb0");
    // A static_assert on an indexed _cp literal compiles only if the conversion runs at compile
    // time.
    static_assert("ą"_cp[0] == '\xb9');
}

TEST(Cp1250, EveryByteSurvivesUtf8AndUtf16RoundTrips) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    // The flag starts true, so each EXPECT_FALSE shows that the call cleared it rather than
    // leaving it as it was.
    bool lossy = true;
    EXPECT_EQ(utf8_to_cp1250(cp1250_to_utf8(all), '?', &lossy), all);
    EXPECT_FALSE(lossy);
    EXPECT_EQ(utf16_to_cp1250(cp1250_to_utf16(all), '?', &lossy), all);
    EXPECT_FALSE(lossy);
}

TEST(Cp1250, KnownCodePoints) {
    EXPECT_EQ(cp1250_to_unicode(0xA4), U'\u00A4');
    EXPECT_EQ(cp1250_to_unicode(0x8B), U'\u2039');
    EXPECT_EQ(cp1250_to_unicode(0x9B), U'\u203A');
    EXPECT_EQ(cp1250_to_unicode(0x80), U'\u20AC');
    EXPECT_EQ(cp1250_to_utf8("\xa3\xf3\x64\x9f"),
              "\xc5\x81\xc3\xb3"
              "d\xc5\xba");
}

TEST(Cp1250, UnrepresentableCharactersAreReplacedAndReported) {
    // The flag starts false, the opposite of the round-trip test, so EXPECT_TRUE shows that the
    // call set it.
    bool lossy = false;
    EXPECT_EQ(utf8_to_cp1250("a\xe2\x82\xac\xe4\xb8\xad"
                             "b",
                             '?', &lossy),
              "a\x80?b");  // euro sign, CJK
    EXPECT_TRUE(lossy);
    // The character outside the 16-bit range, a surrogate pair in UTF-16, gives a single
    // replacement character, not one per unit.
    EXPECT_EQ(utf16_to_cp1250(u"x\U0001F600y", '?', &lossy), "x?y");
    EXPECT_TRUE(lossy);
    EXPECT_EQ(utf8_to_cp1250("\xff", '?', &lossy), "?");  // malformed UTF-8
}
