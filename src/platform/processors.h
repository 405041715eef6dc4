// How many processors the process may run on: those of its affinity (a
// process started on two of a machine's processors counts two), at least
// one.
#pragma once

#include <cstddef>

std::size_t usable_processors();
