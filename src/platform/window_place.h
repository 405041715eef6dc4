// Where a window opens: over the window it is opened from, and on a screen.
// Rectangles are windows' outer frames (the title bar included), in the
// desktop's pixels; the screens are their free areas (without the desktop's
// panels). The front end places every window by these; a window whose
// place is stored (remembered between runs) is put back through
// kept_on_screen too.
#pragma once

#include <vector>

#include "platform/types.h"

// A window of the size centred over its owner's frame.
TRect centred_over(const TRect& owner, int width, int height);

// The window moved onto a screen, its size kept: onto the screen that holds
// the largest part of it (the nearest one when none holds any part), so that
// it lies wholly on that screen, or, when it is larger than the screen, with
// its top-left corner (where its title bar begins) on the screen's top-left
// corner. A window that lies wholly on a screen stays where it is; with no
// screen it stays too.
TRect kept_on_screen(const TRect& window, const std::vector<TRect>& screens);

// The screen kept_on_screen moves the window onto (null when there is none).
const TRect* screen_of(const TRect& window, const std::vector<TRect>& screens);
