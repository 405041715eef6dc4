/*
 * Allocates buffers aligned to the large page with posix_memalign and asks the system to back them
 * with large pages; move, release and the destructor pass the memory on, and every path frees it
 * with free. fault_in splits a range into parts of whole large pages and asks the system to
 * populate each part for writing: the calling thread takes the first part and up to three helper
 * threads take the rest.
 */
#include "platform/page_buffer.h"

#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/processors.h"

page_buffer::page_buffer(std::size_t size) : size_(size) {
    void* p = nullptr;
    // posix_memalign reports failure by its return code, and a null pointer on success, which a
    // zero size may give, also counts as failure.
    if (posix_memalign(&p, large_page, size) != 0 || p == nullptr) throw std::bad_alloc();
    data_ = static_cast<char*>(p);
#ifdef MADV_HUGEPAGE
    // Only a hint: where the system has no large pages the buffer works the
    // same with small ones.
    if (size >= large_page) madvise(p, size - size % large_page, MADV_HUGEPAGE);
#endif
}

page_buffer::~page_buffer() { free(data_); }

// Setting size_ to zero and data_ to null leaves an empty buffer, whose destructor then frees a
// null pointer, which does nothing.
char* page_buffer::release() noexcept {
    size_ = 0;
    return std::exchange(data_, nullptr);
}

void page_buffer::free_released(void* p) noexcept { free(p); }

page_buffer::page_buffer(page_buffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

page_buffer& page_buffer::operator=(page_buffer&& other) noexcept {
    if (this != &other) {
        // The buffer's own memory is freed before it takes the other's, so nothing leaks when it
        // already held some.
        free(data_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void fault_in(void* p, std::size_t size) {
#ifdef __linux__
    constexpr int populate_write = 23;  // MADV_POPULATE_WRITE, Linux 5.14
    // Each thread takes at least this much, in whole large pages.
    constexpr std::size_t least_part = 2 * page_buffer::large_page;
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // madvise needs a page-aligned start, so begin is p rounded down to a page: with 4096-byte
    // pages, p at 5000 starts at 4096.
    auto* begin = reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(p) / page * page);
    char* const end = static_cast<char*>(p) + size;
    if (size == 0 || begin >= end) return;
    const std::size_t span = static_cast<std::size_t>(end - begin);
    // There is one thread per 4 MiB of span, but no more than the usable processors or 4, and at
    // least 1: a 10 MiB span on 8 processors gives min(8, 2) = 2 threads.
    const std::size_t threads =
        std::clamp<std::size_t>(std::min<std::size_t>(usable_processors(), span / least_part), 1, 4);
    // part is span/threads rounded up to whole large pages, so the last part may be short or
    // empty: 10 MiB over 2 threads gives 5 MiB, which rounds up to 6 MiB, and the second part
    // covers the remaining 4 MiB.
    const std::size_t part =
        (span / threads + page_buffer::large_page - 1) / page_buffer::large_page * page_buffer::large_page;
    auto populate = [begin, end, part](std::size_t t) {
        // Both ends are clamped to the span, so a part that starts past the end is empty and
        // skipped.
        char* from = begin + std::min(t * part, static_cast<std::size_t>(end - begin));
        char* to = begin + std::min((t + 1) * part, static_cast<std::size_t>(end - begin));
        if (from < to) madvise(from, static_cast<std::size_t>(to - from), populate_write);
    };
    std::vector<std::thread> helpers;
    try {
        for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(populate, t);
    } catch (const std::system_error&) {
        // The parts without a thread are faulted in as they are filled.
    }
    // The caller populates part 0 itself and then joins every helper that started.
    populate(0);
    for (std::thread& t : helpers) t.join();
#else
    static_cast<void>(p);
    static_cast<void>(size);
#endif
}
