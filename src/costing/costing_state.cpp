/*
 * A process-wide slot holds the costing_state; set_costing() stores the pointer that costing()
 * dereferences.
 */
#include "costing/costing_state.h"

#include "platform/process_slot.h"

namespace {
process_slot<costing_state> g_costing("estimate windows' state");
}

costing_state& costing() { return *g_costing; }

void set_costing(costing_state* s) { g_costing.set(s); }
