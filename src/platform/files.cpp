#include "platform/files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <random>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/cp1250.h"
#include "platform/exceptions.h"

namespace fs = std::filesystem;

namespace {

bool is_sep(char c) { return c == '/' || c == '\\'; }

// Position of the last folder separator, npos when none.
std::size_t last_sep(std::string_view path) {
    for (std::size_t i = path.size(); i > 0; --i)
        if (is_sep(path[i - 1])) return i - 1;
    return std::string_view::npos;
}

// Position of the extension's dot in the last component, npos when none.
std::size_t ext_dot(std::string_view path) {
    const std::size_t sep = last_sep(path);
    const std::size_t from = sep == std::string_view::npos ? 0 : sep + 1;
    const std::size_t dot = path.rfind('.');
    return (dot == std::string_view::npos || dot < from) ? std::string_view::npos : dot;
}

// The system's text for an errno value, in Windows-1250. strerror_r comes in
// two flavours (GNU returns the text, POSIX fills the buffer).
[[maybe_unused]] const char* pick_error_text(int result, const char* buffer) {
    return result == 0 ? buffer : "Unknown error";
}
[[maybe_unused]] const char* pick_error_text(const char* result, const char*) { return result; }

std::string sys_error(int e) {
    char buffer[256] = {};
    return utf8_to_cp1250(pick_error_text(strerror_r(e, buffer, sizeof buffer), buffer));
}

[[noreturn]] void raise_io(const char* what, std::string_view path, int e) {
    throw EInOutError(std::string(what) + " \"" + std::string(path) + "\". " + sys_error(e), e);
}

// Writes everything; 0 or the errno of the failure.
int write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

// The file a write to `target` replaces: a symbolic link is followed so that
// the link stays and the file it names is replaced.
fs::path resolve_target(fs::path target) {
    std::error_code ec;
    if (fs::is_symlink(target, ec)) {
        const fs::path real = fs::canonical(target, ec);
        if (!ec) return real;
    }
    return target;
}

constexpr std::string_view temp_suffix = ".halvoren-tmp";
constexpr std::size_t temp_random_length = 6;

std::string random_suffix() {
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 rng([] {
        std::seed_seq seq{static_cast<std::uint64_t>(std::random_device{}()), static_cast<std::uint64_t>(::getpid()),
                          static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
        return std::mt19937_64(seq);
    }());
    std::string s(temp_random_length, ' ');
    for (char& c : s) c = letters[rng() % (sizeof letters - 1)];
    return s;
}

// Whether finished writes are flushed to the disk (switched off by the fuzz
// targets, whose scratch files need not outlive a crash of the machine).
bool g_flush_writes = true;

// Whether temporary files are first made without a name (switched off by
// tests that try the other way).
bool g_unnamed_temps = true;

// How long an unlocked temporary file is kept on a file system that cannot
// make files without a name: between its creation and its lock a write
// holds it unlocked for a moment.
constexpr std::int64_t grace_ns = std::int64_t{2} * 1000000000;

std::int64_t mtime_of(const struct stat& st) {
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

write_step_hook& step_hook() {
    static write_step_hook hook;
    return hook;
}

void write_step(std::string_view step, const fs::path& path) {
    if (const write_step_hook& hook = step_hook()) hook(step, from_os_path(path));
}

// ".<name>.XXXXXX.halvoren-tmp"
bool temp_file_of(std::string_view entry, std::string_view name) {
    return entry.size() == 1 + name.size() + 1 + temp_random_length + temp_suffix.size() && entry[0] == '.' &&
           entry.substr(1, name.size()) == name && entry[1 + name.size()] == '.' &&
           entry.substr(entry.size() - temp_suffix.size()) == temp_suffix;
}

bool temp_file_of_any(std::string_view entry) {
    const std::size_t least = 1 + 1 + 1 + temp_random_length + temp_suffix.size();
    return entry.size() >= least && entry[0] == '.' && entry.substr(entry.size() - temp_suffix.size()) == temp_suffix &&
           entry[entry.size() - temp_suffix.size() - temp_random_length - 1] == '.';
}

// Whether an open file description holds a write lock on the file (ours
// included: a lock of this process through another description counts).
bool locked_by_other(const fs::path& path) {
#ifdef F_OFD_GETLK
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const bool locked = ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return locked;
#else
    (void)path;
    return false;
#endif
}

// A write holds its temporary file locked, so that no other run of the
// program takes it for stale.
void lock_for_writing(int fd) {
#ifdef F_OFD_SETLK
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    (void)::fcntl(fd, F_OFD_SETLK, &lock);
#else
    (void)fd;
#endif
}

// Removes the stale temporary files of the folder: those of one target's
// name, or all when `name` is null. A temporary file is stale when no write
// holds its lock and it was changed before `kept_from` (nanoseconds on the
// file system's own clock; the largest value when every unlocked one is
// stale).
int remove_stale_temps(const fs::path& folder, const std::string* name, std::int64_t kept_from) {
    int removed = 0;
    const fs::path dir = folder.empty() ? fs::path(".") : folder;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (name ? !temp_file_of(entry, *name) : !temp_file_of_any(entry)) continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (mtime_of(st) >= kept_from || locked_by_other(it->path())) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

// An open file in the folder without a name, or -1 where the file system
// (or a test) cannot make one.
int open_unnamed(const fs::path& folder) {
#ifdef O_TMPFILE
    if (!g_unnamed_temps) return -1;
    const fs::path dir = folder.empty() ? fs::path(".") : folder;
    return ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
    (void)folder;
    return -1;
#endif
}

// Gives an unnamed file its name; false with errno set when it cannot.
bool link_unnamed(int fd, const fs::path& path) {
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Where a write makes its files unnamed and locks them before they get a
// name, every unlocked temporary file is stale; elsewhere only one older
// than the grace on the file system's clock, read from a file just made.
std::int64_t stale_before(const fs::path& folder, int own_fd, bool unnamed) {
    if (unnamed) return std::numeric_limits<std::int64_t>::max();
    struct stat st {};
    if (own_fd >= 0 && ::fstat(own_fd, &st) == 0) return mtime_of(st) - grace_ns;
    // No file of ours to read the clock from: a probe made and let go.
    const int probe = open_unnamed(folder);
    if (probe >= 0) {
        ::close(probe);
        return std::numeric_limits<std::int64_t>::max();
    }
    const fs::path dir = folder.empty() ? fs::path(".") : folder;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path path = dir / (".halvoren-clock." + random_suffix());
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            break;
        }
        const bool read = ::fstat(fd, &st) == 0;
        ::close(fd);
        ::unlink(path.c_str());
        if (read) return mtime_of(st) - grace_ns;
        break;
    }
    return std::numeric_limits<std::int64_t>::min();  // no clock: nothing counts as stale
}

// Flushes a file's data to the disk; 0 or the errno of the failure. A file
// system that cannot flush (EINVAL) has nothing to flush.
int sync_file(int fd, const fs::path& path) {
    if (!g_flush_writes) return 0;
    while (::fsync(fd) != 0) {
        if (errno == EINTR) continue;
        if (errno == EINVAL) break;
        return errno;
    }
    write_step("sync file", path);
    return 0;
}

// After a rename: the folder's entry to the disk too. A failure here leaves
// the new file in place; it is not reported.
void sync_folder(const fs::path& folder) {
    if (!g_flush_writes) return;
    const fs::path dir = folder.empty() ? fs::path(".") : folder;
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    while (::fsync(fd) != 0 && errno == EINTR) {
    }
    ::close(fd);
    write_step("sync folder", dir);
}

// The regular file at `path` open for reading when it is large, else -1.
int open_when_large(const fs::path& path) {
    constexpr off_t large = off_t{32} << 20;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= large) return fd;
    ::close(fd);
    return -1;
}

// Renames the finished temporary file over the target and flushes the
// folder; 0 or the errno of the failure. A large file replaced is let go
// of on a thread of its own: the system frees its pages and blocks when
// its last user closes it, and the rename need not wait for that.
int replace_target(const fs::path& temp, const fs::path& target) {
    const int replaced = open_when_large(target);
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        if (replaced >= 0) ::close(replaced);
        return err;
    }
    if (replaced >= 0) {
        try {
            std::thread([replaced] { ::close(replaced); }).detach();
        } catch (const std::system_error&) {
            ::close(replaced);
        }
    }
    write_step("rename", target);
    sync_folder(target.parent_path());
    return 0;
}

// A new temporary file beside `target` (see files.h for its name), open for
// writing and locked. It takes the permissions of the file it will replace,
// or the usual ones (0666 less the umask) for a new file. The stale
// temporary files of earlier writes of the same target go first.
struct TempFile {
    int fd = -1;
    fs::path path;       // its name (to be) beside the target
    std::string target;  // the target's name, of which the names are made
    // False while it has no name: made without one, it is named only once
    // its content is written and flushed (name_temp), so that a write
    // killed before leaves nothing beside the target.
    bool named = true;
};

fs::path temp_name(const fs::path& folder, const std::string& target) {
    return folder / ("." + target + "." + random_suffix() + std::string(temp_suffix));
}

// Whether a file made without a name can be named through /proc.
bool can_name_unnamed() {
    static const bool can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

// Gives a temporary file made without a name its name, just before it
// replaces the target; 0 or the errno of the failure.
int name_temp(TempFile& t) {
    if (t.named) return 0;
    for (int attempt = 0; attempt <= 100; ++attempt) {
        if (link_unnamed(t.fd, t.path)) {
            t.named = true;
            write_step("name", t.path);
            return 0;
        }
        if (errno != EEXIST) return errno;
        t.path = temp_name(t.path.parent_path(), t.target);
    }
    return EEXIST;
}

// A temporary file that replaced nothing goes (one without a name goes
// with its descriptor).
void discard_temp(const TempFile& t) {
    if (t.named) ::unlink(t.path.c_str());
}

TempFile create_temp_beside(const fs::path& target, std::string_view shown_path) {
    const fs::path folder = target.parent_path();
    const std::string name = target.filename().string();
    struct stat old {};
    const bool replaces = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    auto made = [&](TempFile t, bool unnamed) {
        remove_stale_temps(folder, &name, stale_before(folder, t.fd, unnamed));
        return t;
    };
    // Made without a name and locked, named when its content is in place:
    // no other run of the program can meet it unlocked while this write
    // runs, and a write killed before its end leaves nothing.
    if (can_name_unnamed())
        if (const int fd = open_unnamed(folder); fd >= 0) {
            lock_for_writing(fd);
            if (replaces) (void)::fchmod(fd, old.st_mode & 07777);
            TempFile t;
            t.fd = fd;
            t.target = name;
            t.path = temp_name(folder, name);
            t.named = false;
            return made(std::move(t), true);
        }
    for (int attempt = 0;; ++attempt) {
        TempFile t;
        t.target = name;
        t.path = temp_name(folder, name);
        t.fd = ::open(t.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (t.fd >= 0) {
            lock_for_writing(t.fd);
            if (replaces) (void)::fchmod(t.fd, old.st_mode & 07777);
            return made(std::move(t), false);
        }
        const int e = errno;
        if (e != EEXIST || attempt > 100) raise_io("Cannot create file", shown_path, e);
    }
}

std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    const std::size_t n = text.size();
    while (start < n) {
        std::size_t end = start;
        while (end < n && text[end] != '\r' && text[end] != '\n') ++end;
        lines.emplace_back(text.substr(start, end - start));
        start = (end + 1 < n && text[end] == '\r' && text[end + 1] == '\n') ? end + 2 : end + 1;
    }
    return lines;
}

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// * any run of characters, ? one character; ASCII case is ignored.
bool wildcard_match(std::string_view pattern, std::string_view name) {
    std::size_t p = 0, s = 0;
    std::size_t star = std::string_view::npos, mark = 0;
    while (s < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = s;
        } else if (p < pattern.size() && (pattern[p] == '?' || ascii_lower(pattern[p]) == ascii_lower(name[s]))) {
            ++p;
            ++s;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            s = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

void walk_folder(const fs::path& folder, const std::string& prefix, std::string_view pattern, bool recursive,
                 ListKind kind, std::vector<std::string>& out) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        std::error_code ec2;
        const bool is_dir = entry.is_directory(ec2);
        const bool is_file = !is_dir && entry.is_regular_file(ec2);
        const std::string name = from_os_path(entry.path().filename());
        if (wildcard_match(pattern, name)) {
            if ((is_file && kind != ListKind::Folders) || (is_dir && kind != ListKind::Files))
                out.push_back(prefix + name);
        }
        // Linked folders are listed but not entered (no loops).
        if (recursive && is_dir && !entry.is_symlink(ec2))
            walk_folder(entry.path(), prefix + name + "/", pattern, recursive, kind, out);
    }
}

}  // namespace

namespace {

bool set_date_time(std::string_view path, TDateTime t);

// Copies the open regular file `in` (its `st`) to `to`, written beside the
// target and renamed over it like every other file that replaces one; the
// copy keeps the source's modification time. Closes `in`.
bool copy_open_file(int in, const struct stat& st, std::string_view to) {
    const fs::path target = resolve_target(to_os_path(to));
    TempFile temp;
    try {
        temp = create_temp_beside(target, to);
    } catch (const EInOutError&) {
        ::close(in);
        return false;
    }
    if (!fs::exists(target)) (void)::fchmod(temp.fd, st.st_mode & 07777);
    // A buffer as large as the file (one more byte sees its end), at most 1 MB.
    std::vector<char> buffer(static_cast<std::size_t>(std::clamp<off_t>(st.st_size + 1, 1, 1 << 20)));
    int err = 0;
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        if (n == 0) break;
        err = write_all(temp.fd, buffer.data(), static_cast<std::size_t>(n));
        if (err != 0) break;
    }
    ::close(in);
    if (err == 0) err = sync_file(temp.fd, temp.path);
    if (err == 0) err = name_temp(temp);
    if (::close(temp.fd) != 0 && err == 0) err = errno;
    if (err == 0) {
        const struct timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
        (void)::utimensat(AT_FDCWD, temp.path.c_str(), times, 0);
        if (replace_target(temp.path, target) == 0) return true;
    }
    discard_temp(temp);
    return false;
}

// The regular file `from` open for reading, with its status; -1 when it
// cannot be opened or is no regular file.
int open_regular(std::string_view from, struct stat& st) {
    const int in = ::open(to_os_path(from).c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return -1;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return -1;
    }
    return in;
}

// The copies made behind the caller's back (copy_file_behind): one thread,
// started with the first, makes them in the order they came. A file a copy
// is made to is known by its absolute path with its links resolved.
class copies_behind {
public:
    copies_behind() {
        // What the copies use is made first, so that it is still there when
        // this ends with the program and finishes the copies left.
        step_hook();
    }
    copies_behind(const copies_behind&) = delete;
    copies_behind& operator=(const copies_behind&) = delete;
    ~copies_behind() {
        {
            const std::lock_guard<std::mutex> hold(busy_);
            stopping_ = true;
        }
        work_.notify_all();
        if (thread_.joinable()) thread_.join();
        // Without a thread (none could be started) nothing is left waiting.
    }

    static std::string key_of(std::string_view path) {
        std::error_code ec;
        fs::path p = fs::absolute(resolve_target(to_os_path(path)), ec);
        if (ec) p = to_os_path(path);
        fs::path canonical = fs::weakly_canonical(p, ec);
        return (ec ? p : canonical).lexically_normal().string();
    }

    // False when no thread can be started: the caller copies itself.
    bool begin(int in, const struct stat& st, std::string to, TDateTime stamp) {
        std::string key = key_of(to);
        job j{in, st, std::move(to), stamp, std::move(key), 0};
        {
            const std::lock_guard<std::mutex> hold(busy_);
            if (!start_locked()) return false;
            j.serial = ++begun_;
            waiting_.push_back(std::move(j));
            count_.fetch_add(1, std::memory_order_release);
        }
        work_.notify_one();
        return true;
    }

    // Returns once no copy begun so far is made to `path` (every copy when
    // `path` is empty), or to a file inside it when it is a folder.
    void wait_for(std::string_view path) {
        if (count_.load(std::memory_order_acquire) == 0) return;
        const std::string key = path.empty() ? std::string() : key_of(path);
        std::unique_lock<std::mutex> hold(busy_);
        auto meets = [&key](const std::string& target) {
            return key.empty() || target == key ||
                   (target.size() > key.size() && target.compare(0, key.size(), key) == 0 && target[key.size()] == '/');
        };
        unsigned long long last = 0;
        for (const job& j : waiting_)
            if (meets(j.key)) last = j.serial;
        if (running_ != 0 && meets(running_key_)) last = std::max(last, running_);
        if (last == 0) return;
        done_.wait(hold, [&] { return finished_ >= last; });
    }

private:
    struct job {
        int in;
        struct stat st;
        std::string to;
        TDateTime stamp;
        std::string key;
        unsigned long long serial;
    };

    std::mutex busy_;
    std::condition_variable work_;
    std::condition_variable done_;
    std::deque<job> waiting_;
    std::atomic<std::size_t> count_{0};  // begun and not finished
    unsigned long long begun_ = 0;
    unsigned long long finished_ = 0;
    unsigned long long running_ = 0;  // the serial of the copy being made
    std::string running_key_;
    bool stopping_ = false;
    bool failed_ = false;
    std::thread thread_;

    bool start_locked() {
        if (thread_.joinable()) return true;
        if (failed_) return false;
        try {
            thread_ = std::thread([this] { run(); });
        } catch (...) {
            failed_ = true;
            return false;
        }
        return true;
    }

    void run() {
        std::unique_lock<std::mutex> hold(busy_);
        for (;;) {
            work_.wait(hold, [this] { return stopping_ || !waiting_.empty(); });
            if (waiting_.empty()) return;
            job j = std::move(waiting_.front());
            waiting_.pop_front();
            running_ = j.serial;
            running_key_ = j.key;
            hold.unlock();
            if (copy_open_file(j.in, j.st, j.to)) set_date_time(j.to, j.stamp);
            hold.lock();
            finished_ = j.serial;
            running_ = 0;
            running_key_.clear();
            count_.fetch_sub(1, std::memory_order_release);
            done_.notify_all();
        }
    }
};

copies_behind& behind() {
    static copies_behind c;
    return c;
}

// A look at, a read or a write of `path` waits for a copy being made to it.
void settle(std::string_view path) {
    if (!path.empty()) behind().wait_for(path);
}

}  // namespace

// ---------------------------------------------------------------------------

fs::path to_os_path(std::string_view path) {
    std::string s = cp1250_to_utf8(path);
    std::replace(s.begin(), s.end(), '\\', '/');
    return fs::path(std::move(s));
}

std::string from_os_path(const fs::path& path) { return utf8_to_cp1250(path.string()); }

std::string ExtractFileName(std::string_view path) {
    const std::size_t sep = last_sep(path);
    return std::string(sep == std::string_view::npos ? path : path.substr(sep + 1));
}

std::string ExtractFilePath(std::string_view path) {
    const std::size_t sep = last_sep(path);
    return sep == std::string_view::npos ? std::string() : std::string(path.substr(0, sep + 1));
}

std::string ExtractFileDir(std::string_view path) {
    const std::size_t sep = last_sep(path);
    if (sep == std::string_view::npos) return std::string();
    // The root ("/") and a doubled separator keep their last separator.
    if (sep == 0 || is_sep(path[sep - 1])) return std::string(path.substr(0, sep + 1));
    return std::string(path.substr(0, sep));
}

std::string ExtractFileExt(std::string_view path) {
    const std::size_t dot = ext_dot(path);
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot));
}

std::string ChangeFileExt(std::string_view path, std::string_view ext) {
    const std::size_t dot = ext_dot(path);
    std::string out(dot == std::string_view::npos ? path : path.substr(0, dot));
    out += ext;
    return out;
}

std::string IncludeTrailingPathDelimiter(std::string_view path) {
    std::string out(path);
    if (out.empty() || !is_sep(out.back())) out += PathDelim;
    return out;
}

std::string ExcludeTrailingPathDelimiter(std::string_view path) {
    std::string out(path);
    if (out.size() > 1 && is_sep(out.back())) out.pop_back();  // the root stays "/"
    return out;
}

std::string ExpandFileName(std::string_view path) {
    if (path.empty()) return std::string();
    const fs::path os = to_os_path(path);
    std::error_code ec;
    fs::path abs = fs::absolute(os, ec);
    if (ec) abs = os;
    std::string out = from_os_path(abs.lexically_normal());
    // "a/b/.." normalises to "a/"; keep a final separator only when asked for.
    if (out.size() > 1 && out.back() == '/' && !is_sep(path.back())) out.pop_back();
    return out;
}

std::string path_join(std::string_view folder, std::string_view name) {
    while (!name.empty() && is_sep(name.front())) name.remove_prefix(1);
    if (folder.empty()) return std::string(name);
    std::string out(folder);
    if (!is_sep(out.back())) out += PathDelim;
    out += name;
    return out;
}

bool FileExists(std::string_view path) {
    settle(path);
    struct stat st {};
    return !path.empty() && ::stat(to_os_path(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(std::string_view path) {
    struct stat st {};
    return !path.empty() && ::stat(to_os_path(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ForceDirectories(std::string_view path) {
    const std::string folder = ExcludeTrailingPathDelimiter(path);
    if (folder.empty()) return false;
    std::error_code ec;
    fs::create_directories(to_os_path(folder), ec);
    return DirectoryExists(folder);
}

int64_t file_byte_size(std::string_view path) {
    settle(path);
    struct stat st {};
    if (path.empty() || ::stat(to_os_path(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

// File dates are local times: the seconds since 1970 are shifted by the zone
// offset in force at that moment, then counted as days from 1899-12-30.
TDateTime FileDateTime(std::string_view path) {
    settle(path);
    struct stat st {};
    if (path.empty() || ::stat(to_os_path(path).c_str(), &st) != 0) return 0;
    const time_t t = st.st_mtim.tv_sec;
    struct tm local {};
    if (localtime_r(&t, &local) == nullptr) return 0;
    return UnixToDateTime(static_cast<int64_t>(t) + local.tm_gmtoff) +
           static_cast<double>(st.st_mtim.tv_nsec) / 86400e9;
}

namespace {

bool set_date_time(std::string_view path, TDateTime t) {
    if (path.empty() || !std::isfinite(t)) return false;
    int64_t local_seconds = 0;
    try {
        local_seconds = DateTimeToUnix(t);
    } catch (const Exception&) {
        return false;  // outside the range of file dates
    }
    int64_t nanoseconds = std::llround((t - UnixToDateTime(local_seconds)) * 86400e9);
    while (nanoseconds < 0) {
        nanoseconds += 1000000000;
        --local_seconds;
    }
    while (nanoseconds >= 1000000000) {
        nanoseconds -= 1000000000;
        ++local_seconds;
    }
    // The local calendar time back to seconds since 1970 (mktime applies
    // the zone and daylight saving in force then).
    const time_t as_utc = static_cast<time_t>(local_seconds);
    struct tm fields {};
    if (gmtime_r(&as_utc, &fields) == nullptr) return false;
    fields.tm_isdst = -1;
    const time_t real = mktime(&fields);
    const struct timespec times[2] = {{0, UTIME_OMIT}, {real, static_cast<long>(nanoseconds)}};
    return ::utimensat(AT_FDCWD, to_os_path(path).c_str(), times, 0) == 0;
}

}  // namespace

bool SetFileDateTime(std::string_view path, TDateTime t) {
    settle(path);
    return set_date_time(path, t);
}

bool DeleteFile(std::string_view path) {
    settle(path);
    return !path.empty() && ::unlink(to_os_path(path).c_str()) == 0;
}

bool RenameFile(std::string_view from, std::string_view to) {
    if (from.empty() || to.empty()) return false;
    settle(from);
    settle(to);
    if (::rename(to_os_path(from).c_str(), to_os_path(to).c_str()) == 0) return true;
    // Another file system: copy and remove.
    if (errno == EXDEV && FileExists(from)) return CopyFile(from, to, false) && DeleteFile(from);
    return false;
}

bool CopyFile(std::string_view from, std::string_view to, bool fail_if_exists) {
    if (from.empty() || to.empty()) return false;
    settle(from);
    settle(to);
    if (fail_if_exists) {
        struct stat st {};
        if (::lstat(to_os_path(to).c_str(), &st) == 0) return false;
    }
    struct stat st {};
    const int in = open_regular(from, st);
    if (in < 0) return false;
    return copy_open_file(in, st, to);
}

bool copy_file_behind(std::string_view from, std::string_view to, TDateTime stamp) {
    if (from.empty() || to.empty()) return false;
    settle(from);
    struct stat st {};
    const int in = open_regular(from, st);
    if (in < 0) return false;
    if (behind().begin(in, st, std::string(to), stamp)) return true;
    // No thread: the copy is made here.
    if (copy_open_file(in, st, to)) set_date_time(to, stamp);
    return true;
}

void wait_for_copies_behind() { behind().wait_for(std::string_view()); }

bool RemoveDir(std::string_view path) {
    settle(path);
    return !path.empty() && ::rmdir(to_os_path(path).c_str()) == 0;
}

std::vector<std::string> list_folder(std::string_view folder, std::string_view pattern, bool recursive, ListKind kind) {
    settle(folder.empty() ? std::string_view(".") : folder);
    // "*.*" meant every name on the system the program comes from.
    if (pattern.empty() || pattern == "*.*") pattern = "*";
    std::vector<std::string> out;
    walk_folder(to_os_path(folder.empty() ? std::string_view(".") : folder), std::string(), pattern, recursive, kind,
                out);
    std::sort(out.begin(), out.end());
    return out;
}

namespace {

// Opens a file for reading and gives the buffer to begin with: one byte
// more than a regular file's size, so that the end is seen without growing.
int open_for_reading(std::string_view path, std::size_t& capacity) {
    const fs::path os = to_os_path(path);
    const int fd = ::open(os.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) raise_io("Cannot open file", path, errno);
    struct stat st {};
    capacity = 64 * 1024;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) capacity = static_cast<std::size_t>(st.st_size) + 1;
    return fd;
}

// Reads the open file to its end and closes it. `grow(n)` makes the buffer
// n bytes long, keeping what it holds, and returns its start. The bytes read.
template <class Grow>
std::size_t read_to_end(int fd, std::string_view path, std::size_t capacity, Grow grow) {
    char* data = grow(capacity);
    std::size_t length = 0;
    for (;;) {
        if (length == capacity) data = grow(capacity *= 2);
        const ssize_t n = ::read(fd, data + length, capacity - length);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int e = errno;
            ::close(fd);
            raise_io("Cannot read file", path, e);
        }
        if (n == 0) break;
        length += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return length;
}

// Memory of a file_bytes: from the heap for a small file, whole large pages
// for a large one. The large buffer last given back is kept for the next
// large file, so that reading a file again (an open after an open) touches
// no fresh memory.
struct kept_buffer {
    std::mutex lock;
    page_buffer buffer;
};

kept_buffer& kept() {
    static kept_buffer k;
    return k;
}

page_buffer take_large(std::size_t length) {
    constexpr std::size_t page = page_buffer::large_page;
    const std::size_t whole = (length + page - 1) / page * page;
    {
        kept_buffer& k = kept();
        const std::lock_guard<std::mutex> hold(k.lock);
        if (k.buffer && k.buffer.size() >= whole) return std::move(k.buffer);
    }
    // Fresh pages are cleared on several threads before the file is read
    // into them.
    page_buffer fresh(whole);
    fault_in(fresh.get(), length);
    return fresh;
}

void give_large(page_buffer buffer) {
    kept_buffer& k = kept();
    const std::lock_guard<std::mutex> hold(k.lock);
    k.buffer = std::move(buffer);
}

}  // namespace

std::string read_file(std::string_view path) {
    settle(path);
    std::size_t capacity = 0;
    const int fd = open_for_reading(path, capacity);
    std::string out;
    out.resize(read_to_end(fd, path, capacity, [&out](std::size_t n) {
        out.resize(n);
        return out.data();
    }));
    return out;
}

file_bytes::file_bytes(std::string_view path) {
    settle(path);
    std::size_t capacity = 0;
    const int fd = open_for_reading(path, capacity);
    std::size_t held = 0;  // the buffer's length, full when it grows
    try {
        size_ = read_to_end(fd, path, capacity, [this, &held](std::size_t n) {
            page_buffer large = n >= page_buffer::large_page ? take_large(n) : page_buffer();
            char* grown = large ? large.get() : static_cast<char*>(std::malloc(std::max<std::size_t>(n, 1)));
            if (!grown) throw std::bad_alloc();
            if (data_) std::memcpy(grown, data_, held);
            release();
            data_ = grown;
            large_ = std::move(large);
            held = n;
            return grown;
        });
    } catch (...) {
        release();
        throw;
    }
}

file_bytes::file_bytes(file_bytes&& o) noexcept
    : data_(std::exchange(o.data_, nullptr)), size_(std::exchange(o.size_, 0)), large_(std::move(o.large_)) {}

file_bytes::~file_bytes() { release(); }

void file_bytes::release() {
    if (large_) give_large(std::move(large_));
    else std::free(data_);
    data_ = nullptr;
}

std::vector<std::string> read_lines(std::string_view path) { return split_lines(read_file(path)); }

std::vector<std::string> lines_of_text(std::string_view text) { return split_lines(text); }

mapped_file::mapped_file(std::string_view path) {
    settle(path);
    const fs::path os = to_os_path(path);
    const int fd = ::open(os.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) raise_io("Cannot open file", path, errno);
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        void* p = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (p != MAP_FAILED) {
            ::madvise(p, static_cast<std::size_t>(st.st_size), MADV_SEQUENTIAL);
            data_ = static_cast<const char*>(p);
            size_ = static_cast<std::size_t>(st.st_size);
            mapped_ = true;
        }
    }
    ::close(fd);
    if (!mapped_) {
        copy_ = read_file(path);
        data_ = copy_.data();
        size_ = copy_.size();
    }
}

void mapped_file::release(std::size_t begin, std::size_t end) const {
    if (!mapped_) return;
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    begin = (begin + page - 1) / page * page;
    end = std::min(end, size_) / page * page;
    if (begin < end) ::madvise(const_cast<char*>(data_) + begin, end - begin, MADV_DONTNEED);
}

mapped_file::~mapped_file() {
    if (mapped_) ::munmap(const_cast<char*>(data_), size_);
}

void write_file(std::string_view path, std::string_view bytes) {
    settle(path);
    const fs::path target = resolve_target(to_os_path(path));
    TempFile temp = create_temp_beside(target, path);
    int err = write_all(temp.fd, bytes.data(), bytes.size());
    if (err == 0) err = sync_file(temp.fd, temp.path);
    if (err == 0) err = name_temp(temp);
    if (::close(temp.fd) != 0 && err == 0) err = errno;
    if (err == 0) err = replace_target(temp.path, target);
    if (err != 0) {
        discard_temp(temp);
        raise_io("Cannot write file", path, err);
    }
}

bool can_write_file(std::string_view path) {
    try {
        const TempFile trial = create_temp_beside(resolve_target(to_os_path(path)), path);
        ::close(trial.fd);
        discard_temp(trial);
        return true;
    } catch (const EInOutError&) {
        return false;
    }
}

void write_lines(std::string_view path, const std::vector<std::string>& lines) {
    std::size_t size = 0;
    for (const std::string& line : lines) size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    write_file(path, text);
}

// ---------------------------------------------------------------------------

struct OutputFile::Impl {
    static constexpr std::size_t buffer_size = 1 << 20;
    std::string shown_path;
    fs::path target;
    TempFile temp;
    std::string buffer;
    int error = 0;  // the first write failure, reported by commit()
    bool committed = false;
    off_t written = 0;  // bytes in the file
    // The last large piece put on its way to the disk: [on_way, written).
    off_t on_way = 0;
    off_t before = -1;  // where the piece before it began; -1: none
    off_t flushed = 0;  // bytes flushed to the disk so far

    void flush() {
        if (error == 0 && !buffer.empty()) put(buffer.data(), buffer.size());
        buffer.clear();
    }
    void put(const char* data, std::size_t size) {
        error = write_all(temp.fd, data, size);
        if (error == 0) written += static_cast<off_t>(size);
    }
    // The system starts putting the pieces written since the last large
    // one on the disk now, and the writer waits for the large piece
    // before: the flush before the rename then has little left to wait
    // for, and a large file's written pages do not pile up in memory.
    void send_to_disk() {
        if (error != 0 || written == on_way) return;
        ::sync_file_range(temp.fd, on_way, written - on_way, SYNC_FILE_RANGE_WRITE);
        if (before >= 0)
            ::sync_file_range(temp.fd, before, on_way - before,
                              SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
        before = on_way;
        on_way = written;
    }
};

OutputFile::OutputFile(std::string_view path) {
    settle(path);
    auto impl = std::make_unique<Impl>();
    impl->shown_path = std::string(path);
    impl->target = resolve_target(to_os_path(path));
    impl->temp = create_temp_beside(impl->target, path);
    impl->buffer.reserve(Impl::buffer_size);
    impl_ = impl.release();
}

OutputFile::~OutputFile() {
    if (!impl_->committed) {
        if (impl_->temp.fd >= 0) ::close(impl_->temp.fd);
        discard_temp(impl_->temp);
    }
    delete impl_;
}

void OutputFile::write(std::string_view bytes) {
    if (impl_->committed || impl_->error != 0) return;
    // A large piece goes to the file as it stands, without a copy into the
    // buffer; small ones gather in the buffer.
    const bool large = bytes.size() >= Impl::buffer_size / 16;
    if (large || impl_->buffer.size() + bytes.size() > Impl::buffer_size) {
        impl_->flush();
        if (large) {
            if (impl_->error == 0) impl_->put(bytes.data(), bytes.size());
            impl_->send_to_disk();
            return;
        }
    }
    impl_->buffer.append(bytes);
}

void OutputFile::flush_to_disk() {
    // A disk that keeps what it is sent in a cache of its own empties it at
    // a flush, in the time that takes.
    constexpr off_t flush_step = off_t{32} << 20;
    Impl& f = *impl_;
    if (f.committed || f.error != 0 || f.written - f.flushed < flush_step) return;
    const off_t upto = f.written;
    while (::fdatasync(f.temp.fd) != 0) {
        if (errno == EINTR) continue;
        if (errno != EINVAL) f.error = errno;
        break;
    }
    f.flushed = upto;
}

void OutputFile::write_line(std::string_view line) {
    write(line);
    write("\r\n");
}

void OutputFile::commit() {
    if (impl_->committed) return;
    impl_->flush();
    int err = impl_->error;
    if (err == 0) err = sync_file(impl_->temp.fd, impl_->temp.path);
    if (err == 0) err = name_temp(impl_->temp);
    if (::close(impl_->temp.fd) != 0 && err == 0) err = errno;
    impl_->temp.fd = -1;
    if (err == 0) err = replace_target(impl_->temp.path, impl_->target);
    if (err != 0) {
        discard_temp(impl_->temp);
        impl_->committed = true;  // nothing left to clean up
        raise_io("Cannot write file", impl_->shown_path, err);
    }
    impl_->committed = true;
}

// ---------------------------------------------------------------------------

bool is_temp_file_name(std::string_view name) { return temp_file_of_any(name); }

std::string temp_file_target(std::string_view name) {
    if (!temp_file_of_any(name)) return {};
    return std::string(name.substr(1, name.size() - 1 - 1 - temp_random_length - temp_suffix.size()));
}

std::size_t longest_written_name() { return 255 - (1 + 1 + temp_random_length + temp_suffix.size()); }

int remove_stale_temp_files(std::string_view folder, bool subfolders) {
    if (folder.empty()) return 0;
    const fs::path dir = to_os_path(folder);
    int removed = remove_stale_temps(dir, nullptr, stale_before(dir, -1, false));
    if (!subfolders) return removed;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, fs::directory_options::none, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code type_ec;
        if (it->is_symlink(type_ec)) {
            it.disable_recursion_pending();  // a linked folder is not entered (no loops)
            continue;
        }
        if (it->is_directory(type_ec))
            removed += remove_stale_temps(it->path(), nullptr, stale_before(it->path(), -1, false));
    }
    return removed;
}

int remove_stale_temp_files_of(std::string_view target) {
    if (target.empty()) return 0;
    const fs::path path = resolve_target(to_os_path(target));
    const fs::path folder = path.parent_path();
    const std::string name = path.filename().string();
    return remove_stale_temps(folder, &name, stale_before(folder, -1, false));
}

std::string system_error_text(int error_code) { return sys_error(error_code); }

void make_unnamed_temp_files(bool on) {
    wait_for_copies_behind();
    g_unnamed_temps = on;
}

void flush_writes_to_disk(bool on) {
    wait_for_copies_behind();
    g_flush_writes = on;
}

void set_write_step_hook(write_step_hook hook) {
    wait_for_copies_behind();
    step_hook() = std::move(hook);
}

std::string temp_folder() {
    const char* env = std::getenv("TMPDIR");
    if (env == nullptr || *env == '\0') return "/tmp";
    return ExcludeTrailingPathDelimiter(utf8_to_cp1250(env));
}

std::string make_temp_file(std::string_view folder, std::string_view prefix) {
    const std::string dir = folder.empty() ? temp_folder() : std::string(folder);
    std::string pattern = (to_os_path(dir) / (cp1250_to_utf8(prefix) + "XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) raise_io("Cannot create file", path_join(dir, std::string(prefix) + "XXXXXX"), errno);
    ::close(fd);
    return path_join(dir, from_os_path(fs::path(pattern).filename()));
}

namespace {

constexpr std::string_view run_folder_prefix = "halvoren-run-";

// The run's folder and its held lock; the folder goes when the program ends.
struct run_folder {
    std::string path;
    int lock = -1;
    pid_t owner = ::getpid();  // a forked child that ends leaves it to its parent
    ~run_folder() {
        if (path.empty() || ::getpid() != owner) return;
        std::error_code ec;
        fs::remove_all(to_os_path(path), ec);
        if (lock >= 0) ::close(lock);
    }
};

run_folder make_run_folder() {
    remove_stale_scratch_folders();
    run_folder f;
    f.path = make_temp_folder(run_folder_prefix);
    const fs::path dir = to_os_path(f.path);
    const fs::path lock_path = dir / ".lock";
    int fd = open_unnamed(dir);
    if (fd >= 0) {
        lock_for_writing(fd);
        if (!link_unnamed(fd, lock_path)) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0) {
        fd = ::open(lock_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) lock_for_writing(fd);
    }
    f.lock = fd;
    return f;
}

}  // namespace

std::string scratch_folder() {
    // A folder removed from under the running program (a cleaner of the
    // temporary folder, a user) is made again, so saves keep working.
    static std::mutex guard;
    static run_folder folder;
    const std::lock_guard<std::mutex> hold(guard);
    struct stat st {};
    if (folder.path.empty() || ::stat(to_os_path(folder.path).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        run_folder fresh = make_run_folder();
        if (folder.lock >= 0) ::close(folder.lock);
        folder.path = std::move(fresh.path);
        folder.lock = std::exchange(fresh.lock, -1);
        fresh.path.clear();
    }
    return folder.path;
}

int remove_stale_scratch_folders() {
    const fs::path dir = to_os_path(temp_folder());
    std::vector<fs::path> stale;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    const std::int64_t hour_ago =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count() -
        std::int64_t{3600} * 1000000000;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != run_folder_prefix.size() + 6 ||
            name.compare(0, run_folder_prefix.size(), run_folder_prefix) != 0)
            continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        const fs::path lock = it->path() / ".lock";
        struct stat lst {};
        const bool has_lock = ::lstat(lock.c_str(), &lst) == 0;
        if (has_lock ? locked_by_other(lock) : mtime_of(st) >= hour_ago) continue;
        stale.push_back(it->path());
    }
    int removed = 0;
    for (const fs::path& p : stale) {
        std::error_code rec;
        if (fs::remove_all(p, rec) > 0 && !rec) ++removed;
    }
    return removed;
}

std::string make_temp_folder(std::string_view prefix) {
    std::string pattern = (to_os_path(temp_folder()) / (cp1250_to_utf8(prefix) + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        raise_io("Cannot create folder", path_join(temp_folder(), std::string(prefix)), errno);
    return from_os_path(pattern);
}

bool delete_folder_tree(std::string_view path) {
    settle(path);
    std::error_code ec;
    fs::remove_all(to_os_path(path), ec);
    return !ec;
}

bool copy_missing_files(std::string_view from, std::string_view to) {
    if (!DirectoryExists(from) || !ForceDirectories(to)) return false;
    bool ok = true;
    for (const std::string& name : list_folder(from, "*", true, ListKind::Both)) {
        if (name.starts_with('.') || name.find("/.") != std::string::npos) continue;
        const std::string source = path_join(from, name), target = path_join(to, name);
        if (DirectoryExists(source)) ok = ForceDirectories(target) && ok;
        else if (!FileExists(target)) ok = CopyFile(source, target, true) && ok;
    }
    return ok;
}

bool file_locked_by_other(std::string_view path) {
    // Closing the description the check opens would drop a traditional
    // (per-process) lock that this process held on the file; open file
    // description locks stay.
    return !path.empty() && locked_by_other(to_os_path(path));
}

held_file_lock::~held_file_lock() { let_go(); }

held_file_lock::held_file_lock(held_file_lock&& o) noexcept
    : fd_(std::exchange(o.fd_, -1)), path_(std::move(o.path_)) {}

held_file_lock& held_file_lock::operator=(held_file_lock&& o) noexcept {
    if (this != &o) {
        let_go();
        fd_ = std::exchange(o.fd_, -1);
        path_ = std::move(o.path_);
    }
    return *this;
}

void held_file_lock::let_go() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void held_file_lock::remove() {
    if (fd_ < 0) return;
    ::unlink(to_os_path(path_).c_str());
    let_go();
}

namespace {

// Takes the write lock of the open file; false when another holds it.
bool lock_now(int fd) {
#ifdef F_OFD_SETLK
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
#else
    (void)fd;
    return true;
#endif
}

// Whether the open file is still the one named `path` (not deleted or
// replaced since it was opened).
bool still_named(int fd, const fs::path& path) {
    struct stat open_st {
    }, named_st{};
    return ::fstat(fd, &open_st) == 0 && ::stat(path.c_str(), &named_st) == 0 && open_st.st_dev == named_st.st_dev &&
           open_st.st_ino == named_st.st_ino;
}

}  // namespace

held_file_lock take_file_lock(std::string_view path) {
    const fs::path os = to_os_path(path);
    const int fd = ::open(os.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return {};
    // A holder that deletes the file as it lets go leaves a description of
    // a file without a name: its lock is no one's.
    if (!lock_now(fd) || !still_named(fd, os)) {
        ::close(fd);
        return {};
    }
    return held_file_lock(fd, std::string(path));
}

held_file_lock make_file_lock(std::string_view path) {
    const fs::path os = to_os_path(path);
    int fd = open_unnamed(os.parent_path());
    if (fd >= 0) {
        if (lock_now(fd) && link_unnamed(fd, os)) return held_file_lock(fd, std::string(path));
        const int e = errno;
        ::close(fd);
        if (e == EEXIST) return {};
    }
    fd = ::open(os.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return {};
    if (!lock_now(fd)) {
        ::close(fd);
        return {};
    }
    return held_file_lock(fd, std::string(path));
}

int current_process_id() { return static_cast<int>(::getpid()); }
