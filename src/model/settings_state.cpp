#include "model/settings_state.h"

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
