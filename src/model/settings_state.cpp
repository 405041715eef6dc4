/*
 * Gives access to the settings_state held in the process slot named "settings", which set_settings
 * replaces and settings() dereferences, and derives from it the entries of a data list and the
 * flow-unit factor.
 */
#include "model/settings_state.h"

#include <algorithm>
#include <cmath>

#include "platform/named_bytes.h"
#include "platform/process_slot.h"

namespace {
process_slot<settings_state> g_settings("settings");
}

settings_state& settings() { return *g_settings; }

void set_settings(settings_state* s) { g_settings.set(s); }

std::vector<std::string> data_list_items(int list) {
    if (list < 0 || list >= data_list_count) return {};
    std::vector<std::string> items = split_items(settings().data_lists[static_cast<std::size_t>(list)]);
    if (!items.empty() && items.back().empty()) items.pop_back();
    return items;
}

double flow_factor(int volume_index, int time_index) {
    static constexpr double hours[] = {1.0 / 24, 1, 60, 3600};
    // For example, volume 1 (dm3) over time 3 (second) gives 1000 / 3600 ≈ 0.278 dm3/s for each
    // m3/h.
    return std::pow(1000.0, std::clamp(volume_index, 0, 3)) / hours[std::clamp(time_index, 0, 3)];
}
