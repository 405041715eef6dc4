/*
 * Places windows among monitors: monitor_of picks the monitor holding a rectangle's centre, else
 * the first one, and keep_on_monitor moves a rectangle onto that monitor without resizing it.
 */
#include "platform/monitors.h"

#include <algorithm>

MonitorInfo monitor_of(TRect place, const std::vector<MonitorInfo>& monitors) {
    const int x = place.Left + place.Width() / 2;
    const int y = place.Top + place.Height() / 2;
    for (const MonitorInfo& m : monitors)
        if (x >= m.Left && x < m.Left + m.Width && y >= m.Top && y < m.Top + m.Height) return m;
    return monitors.empty() ? MonitorInfo{} : monitors.front();
}

TRect keep_on_monitor(TRect place, const std::vector<MonitorInfo>& monitors) {
    if (monitors.empty()) return place;
    const MonitorInfo on = monitor_of(place, monitors);
    const int width = place.Width(), height = place.Height();
    int left = std::min(place.Left, on.Left + on.Width - width);
    int top = std::min(place.Top, on.Top + on.Height - height);
    // The max comes after the min, so a window wider than its monitor starts at the monitor's left
    // edge: width 2000 on a monitor 1920 wide at Left 0 gives min(…, -80) = -80, then max(-80, 0)
    // = 0.
    left = std::max(left, on.Left);
    top = std::max(top, on.Top);
    return TRect{left, top, left + width, top + height};
}
