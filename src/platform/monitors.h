// Where a window stands among the monitors: the monitor of a place, and a
// place kept on it.
#pragma once

#include <vector>

#include "platform/services.h"
#include "platform/types.h"

// The monitor that holds the rectangle's middle, else the first one (a
// default monitor when there is none).
MonitorInfo monitor_of(TRect place, const std::vector<MonitorInfo>& monitors);
// A window's place (its frame's left and top edges and its size) moved onto
// the monitor that holds its middle: as far as it fits, the whole window
// lies on that monitor, and its left and top edges always do, so that its
// title bar can be reached.
TRect keep_on_monitor(TRect place, const std::vector<MonitorInfo>& monitors);
