/*
 * Keeps the fixed table of drawing colours and a mutable copy of it that rendering reads. It maps
 * a colour number to a screen colour, a network letter to a colour number, and a screen colour
 * back to the nearest colour number. drawing_palette_colour reads the mutable copy.
 * tcolor2cadcolor reads only the fixed table, so a change to the copy, such as an entry set for a
 * black preview, never alters which number a screen colour matches. reset_drawing_palette copies
 * the fixed values back over the copy.
 */
#include "model/drawing_palette.h"

#include <cstdlib>

#include "model/flows.h"

namespace {

// Red goes in the low byte, green in the next and blue in the third: rgb(255, 127, 0) is 0x007FFF.
constexpr TColor rgb(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }

}  // namespace

// The number after each row is the colour number of the row's first entry; entry n - 1 holds
// colour number n. Some colours appear more than once: numbers 1 and 10 are both rgb(255, 0, 0).
constexpr std::array<TColor, drawing_palette_size> drawing_palette_fixed = {
    rgb(255, 0, 0),     rgb(255, 255, 0),   rgb(0, 255, 0),     rgb(0, 255, 255),   rgb(0, 0, 255),      // 1
    rgb(255, 0, 255),   rgb(1, 1, 1),       rgb(127, 127, 127), rgb(191, 191, 191), rgb(255, 0, 0),      // 6
    rgb(255, 127, 127), rgb(207, 0, 0),     rgb(207, 96, 96),   rgb(144, 0, 0),     rgb(144, 79, 79),    // 11
    rgb(127, 0, 0),     rgb(127, 63, 63),   rgb(79, 0, 0),      rgb(79, 32, 32),    rgb(255, 63, 0),     // 16
    rgb(255, 159, 127), rgb(207, 47, 0),    rgb(207, 127, 96),  rgb(144, 32, 0),    rgb(144, 95, 79),    // 21
    rgb(127, 31, 0),    rgb(127, 79, 63),   rgb(79, 15, 0),     rgb(79, 47, 32),    rgb(255, 127, 0),    // 26
    rgb(255, 191, 127), rgb(207, 96, 0),    rgb(207, 144, 96),  rgb(144, 79, 0),    rgb(144, 111, 79),   // 31
    rgb(127, 63, 0),    rgb(127, 95, 63),   rgb(79, 32, 0),     rgb(79, 48, 32),    rgb(255, 191, 0),    // 36
    rgb(255, 223, 127), rgb(207, 144, 0),   rgb(207, 175, 96),  rgb(144, 111, 0),   rgb(144, 128, 79),   // 41
    rgb(127, 95, 0),    rgb(127, 111, 63),  rgb(79, 48, 0),     rgb(79, 63, 32),    rgb(255, 255, 0),    // 46
    rgb(255, 255, 127), rgb(207, 207, 0),   rgb(207, 207, 96),  rgb(144, 144, 0),   rgb(144, 144, 79),   // 51
    rgb(127, 127, 0),   rgb(127, 127, 63),  rgb(79, 79, 0),     rgb(79, 79, 32),    rgb(191, 255, 0),    // 56
    rgb(223, 255, 127), rgb(144, 207, 0),   rgb(175, 207, 96),  rgb(111, 144, 0),   rgb(128, 144, 79),   // 61
    rgb(95, 127, 0),    rgb(111, 127, 63),  rgb(48, 79, 0),     rgb(63, 79, 32),    rgb(127, 255, 0),    // 66
    rgb(191, 255, 127), rgb(96, 207, 0),    rgb(144, 207, 96),  rgb(79, 144, 0),    rgb(111, 144, 79),   // 71
    rgb(63, 127, 0),    rgb(95, 127, 63),   rgb(32, 79, 0),     rgb(48, 79, 32),    rgb(63, 255, 0),     // 76
    rgb(159, 255, 127), rgb(47, 207, 0),    rgb(127, 207, 96),  rgb(32, 144, 0),    rgb(96, 144, 79),    // 81
    rgb(31, 127, 0),    rgb(79, 127, 63),   rgb(15, 79, 0),     rgb(47, 79, 32),    rgb(0, 255, 0),      // 86
    rgb(127, 255, 127), rgb(0, 207, 0),     rgb(96, 207, 96),   rgb(0, 144, 0),     rgb(79, 144, 79),    // 91
    rgb(0, 127, 0),     rgb(63, 127, 63),   rgb(0, 79, 0),      rgb(32, 79, 32),    rgb(0, 255, 63),     // 96
    rgb(127, 255, 159), rgb(0, 207, 47),    rgb(96, 207, 127),  rgb(0, 144, 32),    rgb(79, 144, 95),    // 101
    rgb(0, 127, 31),    rgb(63, 127, 79),   rgb(0, 79, 15),     rgb(32, 79, 47),    rgb(0, 255, 127),    // 106
    rgb(127, 255, 191), rgb(0, 207, 96),    rgb(96, 207, 144),  rgb(0, 144, 79),    rgb(79, 144, 111),   // 111
    rgb(0, 127, 63),    rgb(63, 127, 95),   rgb(0, 79, 32),     rgb(32, 79, 48),    rgb(0, 255, 191),    // 116
    rgb(127, 255, 223), rgb(0, 207, 144),   rgb(96, 207, 175),  rgb(0, 144, 111),   rgb(79, 144, 128),   // 121
    rgb(0, 127, 95),    rgb(63, 127, 111),  rgb(0, 79, 48),     rgb(32, 79, 63),    rgb(0, 255, 255),    // 126
    rgb(127, 255, 255), rgb(0, 207, 207),   rgb(96, 207, 207),  rgb(0, 144, 144),   rgb(79, 144, 144),   // 131
    rgb(0, 127, 127),   rgb(63, 127, 127),  rgb(0, 79, 79),     rgb(32, 79, 79),    rgb(0, 191, 255),    // 136
    rgb(127, 223, 255), rgb(0, 144, 207),   rgb(96, 175, 207),  rgb(0, 111, 144),   rgb(79, 128, 144),   // 141
    rgb(0, 95, 127),    rgb(63, 111, 127),  rgb(0, 48, 79),     rgb(32, 63, 79),    rgb(0, 127, 255),    // 146
    rgb(127, 191, 255), rgb(0, 86, 207),    rgb(96, 144, 207),  rgb(0, 79, 144),    rgb(79, 111, 144),   // 151
    rgb(0, 63, 127),    rgb(63, 95, 127),   rgb(0, 32, 79),     rgb(32, 48, 79),    rgb(0, 63, 255),     // 156
    rgb(127, 159, 255), rgb(0, 47, 207),    rgb(96, 127, 207),  rgb(0, 32, 144),    rgb(79, 95, 144),    // 161
    rgb(0, 31, 127),    rgb(63, 79, 127),   rgb(0, 15, 79),     rgb(32, 47, 79),    rgb(0, 0, 255),      // 166
    rgb(127, 127, 255), rgb(0, 0, 207),     rgb(96, 96, 207),   rgb(0, 0, 144),     rgb(79, 79, 144),    // 171
    rgb(0, 0, 127),     rgb(63, 63, 127),   rgb(0, 0, 79),      rgb(32, 32, 79),    rgb(63, 0, 255),     // 176
    rgb(159, 127, 255), rgb(47, 0, 207),    rgb(127, 96, 207),  rgb(32, 0, 144),    rgb(95, 79, 144),    // 181
    rgb(31, 0, 127),    rgb(79, 63, 127),   rgb(15, 0, 79),     rgb(47, 32, 79),    rgb(127, 0, 255),    // 186
    rgb(191, 127, 255), rgb(96, 0, 207),    rgb(144, 96, 207),  rgb(79, 0, 144),    rgb(111, 79, 144),   // 191
    rgb(63, 0, 127),    rgb(95, 63, 127),   rgb(32, 0, 79),     rgb(48, 32, 79),    rgb(191, 0, 255),    // 196
    rgb(223, 127, 255), rgb(144, 0, 207),   rgb(175, 96, 207),  rgb(111, 0, 144),   rgb(128, 79, 144),   // 201
    rgb(95, 0, 127),    rgb(111, 63, 127),  rgb(48, 0, 79),     rgb(63, 32, 79),    rgb(255, 0, 255),    // 206
    rgb(255, 127, 255), rgb(207, 0, 207),   rgb(207, 96, 207),  rgb(144, 0, 144),   rgb(144, 79, 144),   // 211
    rgb(127, 0, 127),   rgb(127, 63, 127),  rgb(79, 0, 79),     rgb(79, 32, 79),    rgb(255, 0, 191),    // 216
    rgb(255, 127, 255), rgb(207, 0, 144),   rgb(207, 96, 175),  rgb(144, 0, 111),   rgb(144, 79, 128),   // 221
    rgb(127, 0, 95),    rgb(127, 63, 111),  rgb(79, 0, 48),     rgb(79, 32, 63),    rgb(255, 0, 127),    // 226
    rgb(255, 127, 191), rgb(207, 0, 96),    rgb(207, 96, 144),  rgb(144, 0, 79),    rgb(144, 79, 111),   // 231
    rgb(127, 0, 63),    rgb(127, 63, 95),   rgb(79, 0, 32),     rgb(79, 32, 48),    rgb(255, 0, 63),     // 236
    rgb(255, 127, 159), rgb(207, 0, 47),    rgb(207, 96, 127),  rgb(144, 0, 32),    rgb(144, 79, 95),    // 241
    rgb(127, 0, 31),    rgb(127, 63, 79),   rgb(79, 0, 15),     rgb(79, 32, 47),    rgb(47, 47, 47),     // 246
    rgb(80, 80, 80),    rgb(128, 128, 128), rgb(175, 175, 175), rgb(208, 208, 208), rgb(255, 255, 255),  // 251
    rgb(144, 144, 144),                                                                                  // 256
};

// Starts as a copy of the fixed table, so before any write every look-up gives the same values as
// drawing_palette_fixed.
std::array<TColor, drawing_palette_size> drawing_palette = drawing_palette_fixed;

void reset_drawing_palette() { drawing_palette = drawing_palette_fixed; }

// Valid numbers run from 1 to 256 and read the mutable copy. n = 5 gives entry 4, rgb(0, 0, 255)
// unless it has been overwritten. n = 0 or n = 257 gives the fallback.
TColor drawing_palette_colour(int n, TColor fallback) {
    if (n < 1 || n > drawing_palette_size) return fallback;
    return drawing_palette[static_cast<size_t>(n - 1)];
}

// getflowindex gives the letter's position in network_letters, or 7 for a letter that is not there
// and for '\0'. Index 7 lies past the seven entries of network_colours, so such letters get 144.
// The second network letter gives index 1 and so colour 34.
int network_colour(char letter) {
    const uint8_t index = getflowindex(letter);
    return index < network_colours.size() ? network_colours[index] : 144;
}

uint8_t tcolor2cadcolor(TColor colour) {
    // The colour goes through ColorToRGB before it is unpacked, and is then split into bytes in
    // the same layout that rgb packs.
    const TColor screen = ColorToRGB(colour);
    const int r = static_cast<int>(screen & 0xFF);
    const int g = static_cast<int>((screen >> 8) & 0xFF);
    const int b = static_cast<int>((screen >> 16) & 0xFF);
    int best = 1;
    int best_distance = -1;
    // Only numbers 1 to 255 are tried, so 256 is never returned. The distance is the sum of
    // absolute channel differences. For (250, 5, 5) against number 1's (255, 0, 0), that is 5 + 5
    // + 5 = 15.
    for (int k = 1; k <= 255; ++k) {
        const TColor c = drawing_palette_fixed[static_cast<std::size_t>(k - 1)];
        const int distance = std::abs(r - static_cast<int>(c & 0xFF)) +
                             std::abs(g - static_cast<int>((c >> 8) & 0xFF)) +
                             std::abs(b - static_cast<int>((c >> 16) & 0xFF));
        // The strict < keeps the first number found on a tie. Pure red matches both 1 and 10 at
        // distance 0, so the result is 1. best_distance is negative only before the first
        // candidate has been taken.
        if (best_distance < 0 || distance < best_distance) {
            best = k;
            best_distance = distance;
        }
    }
    // best stays within 1 to 255, so the narrowing to uint8_t loses nothing.
    return static_cast<uint8_t>(best);
}
