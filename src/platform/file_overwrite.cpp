/*
 * Writes bytes over part of an existing file with positioned writes, after every background copy
 * has finished, then flushes the data.
 */
#include "platform/file_overwrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

bool overwrite_file_bytes(std::string_view path, std::uint64_t at, std::string_view bytes) {
    // A copy being made behind may read the file.
    wait_for_copies_behind();
    const int fd = ::open(to_os_path(path).c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    // The range must lie inside the file, so it never grows: with 100 bytes, 4 bytes at 96 fit,
    // while 5 fail before anything is written.
    bool ok = ::fstat(fd, &info) == 0 && at + bytes.size() <= static_cast<std::uint64_t>(info.st_size);
    auto pos = static_cast<off_t>(at);
    while (ok && !bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), pos);
        if (n < 0) {
            // An interrupted write is retried; any other failure ends the loop.
            ok = errno == EINTR;
            continue;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        pos += n;
    }
    if (ok) {
        while (::fdatasync(fd) != 0) {
            if (errno == EINTR) continue;
            ok = errno == EINVAL;  // a file system that keeps nothing to flush
            break;
        }
    }
    ::close(fd);
    return ok;
}
