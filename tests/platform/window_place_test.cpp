// Where a window opens: centred over its owner, and moved onto a screen
// with its title bar on it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/window_place.h"

namespace {

TEST(WindowPlace, AWindowIsCentredOverItsOwner) {
    // Owner 100..900 x 50..650: its middle (500, 350); a 400 x 300 window
    // starts 200 and 150 before it.
    EXPECT_EQ(centred_over({100, 50, 900, 650}, 400, 300), (TRect{300, 200, 700, 500}));
    // A window larger than its owner reaches past it on both sides alike.
    EXPECT_EQ(centred_over({0, 0, 200, 100}, 400, 300), (TRect{-100, -100, 300, 200}));
}

TEST(WindowPlace, AWindowIsKeptOnTheScreenThatHoldsMostOfIt) {
    // The free areas of two screens: a panel of 30 pixels on the first's
    // top, the second to its left and lower.
    const std::vector<TRect> screens = {{0, 30, 1920, 1080}, {-1280, 200, 0, 1224}};
    struct Case {
        const char* what;
        TRect window, want;
    };
    const Case cases[] = {
        {"wholly on the first screen: stays", {100, 100, 900, 700}, {100, 100, 900, 700}},
        {"wholly on the second screen: stays", {-1000, 300, -200, 900}, {-1000, 300, -200, 900}},
        // The title bar under the panel: down by 30 - 0.
        {"above the free area", {100, 0, 900, 600}, {100, 30, 900, 630}},
        {"far above", {100, -300, 900, 300}, {100, 30, 900, 630}},
        // Past the right and the bottom edge: back by 2000 - 1920 and 1200 - 1080.
        {"past the right and bottom edges", {1200, 600, 2000, 1200}, {1120, 480, 1920, 1080}},
        // Mostly on the second screen (500 x 600 there, 300 x 600 on the
        // first): onto the second, its right edge at 0.
        {"across both, mostly the second", {-500, 300, 300, 900}, {-800, 300, 0, 900}},
        // Larger than the first screen: its top-left corner at the screen's.
        {"larger than the screen", {-10, -40, 2000, 1200}, {0, 30, 2010, 1270}},
        // On no screen: onto the nearest, the first (the second is further
        // below-left).
        {"off every screen", {3000, 100, 3400, 400}, {1520, 100, 1920, 400}},
    };
    for (const Case& c : cases) EXPECT_EQ(kept_on_screen(c.window, screens), c.want) << c.what;
    EXPECT_EQ(kept_on_screen({5, 5, 10, 10}, {}), (TRect{5, 5, 10, 10})) << "no screen";
}

}  // namespace
