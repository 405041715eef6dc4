#include "platform/page_buffer.h"

#include <stdlib.h>
#include <sys/mman.h>

#include <new>
#include <utility>

page_buffer::page_buffer(std::size_t size) : size_(size) {
    void* p = nullptr;
    if (posix_memalign(&p, large_page, size) != 0 || p == nullptr) throw std::bad_alloc();
    data_ = static_cast<char*>(p);
#ifdef MADV_HUGEPAGE
    // Only a hint: where the system has no large pages the buffer works the
    // same with small ones.
    if (size >= large_page) madvise(p, size - size % large_page, MADV_HUGEPAGE);
#endif
}

page_buffer::~page_buffer() { free(data_); }

char* page_buffer::release() noexcept {
    size_ = 0;
    return std::exchange(data_, nullptr);
}

void page_buffer::free_released(void* p) noexcept { free(p); }

page_buffer::page_buffer(page_buffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

page_buffer& page_buffer::operator=(page_buffer&& other) noexcept {
    if (this != &other) {
        free(data_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}
