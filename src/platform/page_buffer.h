// A large buffer taken from the system in whole pages and aligned to the
// large page size, with the system asked to back it with large pages where
// it offers them: filling a buffer the first time then costs one page fault
// per 2 MiB instead of one per 4 KiB. Move-only; the memory goes back when
// the buffer is destroyed.
#pragma once

#include <cstddef>

class page_buffer {
public:
    // The alignment (and the size that is worth asking large pages for).
    static constexpr std::size_t large_page = std::size_t{1} << 21;

    page_buffer() = default;
    // `size` bytes, uninitialised; throws std::bad_alloc when the system
    // has no memory.
    explicit page_buffer(std::size_t size);
    ~page_buffer();
    page_buffer(page_buffer&& other) noexcept;
    page_buffer& operator=(page_buffer&& other) noexcept;
    page_buffer(const page_buffer&) = delete;
    page_buffer& operator=(const page_buffer&) = delete;

    char* get() const { return data_; }
    // Hands the memory over to the caller, who gives it back through
    // `free_released`; the buffer is left empty.
    char* release() noexcept;
    static void free_released(void* p) noexcept;
    std::size_t size() const { return size_; }
    explicit operator bool() const { return data_ != nullptr; }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
};

// Faults the pages of [p, p + size) in for writing now, on up to four
// threads at once (the calling one among them; fewer on a machine with
// fewer processors or for a small range), so that the writes that fill the
// memory later find it ready. Clearing fresh pages is most of the cost of
// filling them the first time, and several threads clear them in a part of
// the time one takes. Only a help: nothing where the system cannot.
void fault_in(void* p, std::size_t size);
