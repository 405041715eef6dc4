#include "platform/page_arrays.h"

#include <stdlib.h>
#include <sys/mman.h>

#include <new>

#include "platform/page_buffer.h"

void* take_array_room(std::size_t bytes) {
    constexpr std::size_t page = page_buffer::large_page;
    if (bytes < page) return ::operator new(bytes);
    const std::size_t whole = (bytes + page - 1) / page * page;
    void* p = nullptr;
    if (posix_memalign(&p, page, whole) != 0 || p == nullptr) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    // Only a hint: where the system has no large pages the room works the
    // same with small ones.
    madvise(p, whole, MADV_HUGEPAGE);
#endif
    return p;
}

void give_array_room(void* p, std::size_t bytes) noexcept {
    if (bytes < page_buffer::large_page) ::operator delete(p);
    else free(p);
}
