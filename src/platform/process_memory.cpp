/*
 * Reads the process's resident and peak sizes from /proc/self/status, gives free memory back to
 * the system, and restarts the peak through /proc/self/clear_refs.
 */
#include "platform/process_memory.h"

#include <malloc.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/let_go.h"
#include "platform/page_arrays.h"

namespace {

// A "Vm...:" line of the process's status, in bytes.
int64_t status_bytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line)) {
        if (line.compare(0, prefix.size(), prefix) != 0) continue;
        std::istringstream values(line.substr(prefix.size()));
        int64_t kib = -1;
        values >> kib;
        // The values are in KiB, and an unreadable number or a missing key gives -1.
        return kib < 0 ? -1 : kib * 1024;
    }
    return -1;
}

}  // namespace

int64_t resident_bytes() { return status_bytes("VmRSS"); }

int64_t peak_resident_bytes() { return status_bytes("VmHWM"); }

void release_free_memory() {
    // Frees still pending on the letting-go thread finish first, so the trims below see them.
    wait_for_let_go();
    release_array_rooms();
    malloc_trim(0);
}

bool reset_peak_resident() {
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
    refs.flush();
    return static_cast<bool>(refs);
}
