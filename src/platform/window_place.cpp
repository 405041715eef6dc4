#include "platform/window_place.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

int64_t overlap(const TRect& a, const TRect& b) {
    const int64_t w = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
    const int64_t h = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
    return w > 0 && h > 0 ? w * h : 0;
}

// The squared distance between the two rectangles' nearest points.
int64_t distance(const TRect& a, const TRect& b) {
    const int64_t dx = std::max<int64_t>({0, int64_t{b.Left} - a.Right, int64_t{a.Left} - b.Right});
    const int64_t dy = std::max<int64_t>({0, int64_t{b.Top} - a.Bottom, int64_t{a.Top} - b.Bottom});
    return dx * dx + dy * dy;
}

// The start of a span of `length` moved into [from, to): its end first, so
// that a span longer than the room keeps its start at `from`.
int kept_in(int start, int length, int from, int to) { return std::max(from, std::min(start, to - length)); }

}  // namespace

TRect centred_over(const TRect& owner, int width, int height) {
    const int left = owner.Left + (owner.Width() - width) / 2;
    const int top = owner.Top + (owner.Height() - height) / 2;
    return {left, top, left + width, top + height};
}

const TRect* screen_of(const TRect& window, const std::vector<TRect>& screens) {
    const TRect* best = nullptr;
    int64_t most = 0;
    for (const TRect& s : screens) {
        if (s.Width() <= 0 || s.Height() <= 0) continue;
        const int64_t part = overlap(window, s);
        if (part > most) {
            most = part;
            best = &s;
        }
    }
    if (best) return best;
    int64_t nearest = std::numeric_limits<int64_t>::max();
    for (const TRect& s : screens) {
        if (s.Width() <= 0 || s.Height() <= 0) continue;
        const int64_t d = distance(window, s);
        if (d < nearest) {
            nearest = d;
            best = &s;
        }
    }
    return best;
}

TRect kept_on_screen(const TRect& window, const std::vector<TRect>& screens) {
    const TRect* best = screen_of(window, screens);
    if (!best) return window;
    // A window wholly on a screen stays where it is.
    for (const TRect& s : screens)
        if (s.Width() > 0 && s.Height() > 0 && window.Width() > 0 && window.Height() > 0 &&
            overlap(window, s) == int64_t{window.Width()} * window.Height())
            return window;
    const int left = kept_in(window.Left, window.Width(), best->Left, best->Right);
    const int top = kept_in(window.Top, window.Height(), best->Top, best->Bottom);
    return {left, top, left + window.Width(), top + window.Height()};
}
