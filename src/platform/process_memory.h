// The memory the running process holds: its resident size now and the
// highest it reached, as the system counts them, for the benchmarks that
// report what a command costs in memory.
#pragma once

#include <cstdint>

// The process's resident size in bytes; -1 when the system does not say.
int64_t resident_bytes();
// The highest resident size since the start or since the last
// reset_peak_resident(); -1 when the system does not say.
int64_t peak_resident_bytes();
// Gives the memory the allocator holds free back to the system, so that
// the resident size counts what is in use (what is being let go on the
// letting-go thread let go first, and the room kept for large arrays too).
void release_free_memory();
// Starts the peak afresh from the present size; false when the system
// cannot (the peak then keeps counting from the start).
bool reset_peak_resident();
