// The one list of warnings and errors that every checking pass feeds.
#pragma once

#include "model/records.h"

// Appends a copy of the entry.
void error_add(const error_spec& entry);
// Removes every entry of the kind (case-sensitive), the others keeping their
// order; "a" empties the list.
void error_del(char kind);
// Removes the entries of the kind that lead to the profile (their first
// number), the others keeping their order.
void error_del(char kind, uint16_t profile);
