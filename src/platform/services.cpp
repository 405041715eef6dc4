/*
 * Keeps the one installed Services object in a process slot, reached through services(),
 * installed_services() and set_services(). Text widths fall back to the built-in metrics when
 * nothing is installed, and the system language comes from the environment.
 */
#include "platform/services.h"

#include <cstdlib>
#include <string>

#include "platform/process_slot.h"
#include "platform/shown_text.h"

void missing_process_object(const char* what) { throw ScriptError(std::string("no ") + what + " installed"); }

namespace {
process_slot<Services> g_services("services");
}

Services& services() { return *g_services; }

Services* installed_services() { return g_services.get(); }

void set_services(Services* s) { g_services.set(s); }

int shown_text_width(const TFont& font, std::string_view text) {
    Services* s = installed_services();
    // With no services installed, as in a destructor or before setup, the width comes from the
    // built-in metrics instead of raising.
    return s ? s->screen_text_width(font, text) : text_width(font, text);
}

std::string Services::system_language() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset, so the search goes on to the next name.
        if (value && *value) return value;
    }
    return {};
}
