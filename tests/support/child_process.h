// Work that once ran without end, run in a child process under limits it
// reaches only when it runs away: a time far beyond what the work needs on
// any machine, and a ceiling on the memory it may add. The test then fails
// instead of hanging or filling the machine's memory.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace child_process {

// The process's data size (kB) as the kernel counts it for RLIMIT_DATA.
inline std::size_t data_kilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmData:", 0) == 0) {
            std::istringstream in(line.substr(7));
            std::size_t kb = 0;
            in >> kb;
            return kb;
        }
    return 0;
}

// True when `work` returns in a child process within `seconds`, adding no
// more than `megabytes` of memory; false when it raises, dies, is stopped
// at the time limit or runs out of the memory allowed.
inline bool ends_in_child(const std::function<void()>& work, unsigned seconds, std::size_t megabytes) {
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        ::alarm(seconds);  // its signal ends the child
        const std::size_t kb = data_kilobytes();
        if (kb > 0) {
            rlimit limit{};
            limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>((kb << 10) + (megabytes << 20));
            ::setrlimit(RLIMIT_DATA, &limit);
        }
        int code = 0;
        try {
            work();
        } catch (...) {
            code = 2;
        }
        std::_Exit(code);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace child_process
