/*
 * Counts the processors in the process's affinity mask on Linux, otherwise the hardware's count,
 * and never returns less than one.
 */
#include "platform/processors.h"

#include <sched.h>

#include <algorithm>
#include <thread>

std::size_t usable_processors() {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return static_cast<std::size_t>(std::max(CPU_COUNT(&set), 1));
#endif
    return std::max<std::size_t>(std::thread::hardware_concurrency(), 1);
}
