/*
 * Keeps one global count of nested scopes and tells the observer, if one is set, whether each
 * scope opening or closing is the outermost one or an inner one.
 */
#include "platform/command_scope.h"

namespace {
command_observer* g_observer = nullptr;
int g_depth = 0;
}  // namespace

void set_command_observer(command_observer* observer) { g_observer = observer; }

command_scope::command_scope() {
    const bool outermost = g_depth++ == 0;
    if (!g_observer) return;
    try {
        if (outermost) g_observer->command_began();
        else g_observer->inner_command_began();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the depth taken above is given
        // back here.
        --g_depth;
        throw;
    }
}

command_scope::~command_scope() {
    if (!g_observer) {
        --g_depth;
    } else if (--g_depth == 0) {
        g_observer->command_ended();
    } else {
        g_observer->inner_command_ended();
    }
}

bool in_command() { return g_depth > 0; }

int command_depth() { return g_depth; }
