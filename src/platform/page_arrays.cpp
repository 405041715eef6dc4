#include "platform/page_arrays.h"

#include <new>

#include "platform/page_buffer.h"

void* take_array_room(std::size_t bytes) {
    constexpr std::size_t page = page_buffer::large_page;
    if (bytes < page) return ::operator new(bytes);
    return page_buffer((bytes + page - 1) / page * page).release();
}

void give_array_room(void* p, std::size_t bytes) noexcept {
    if (bytes < page_buffer::large_page) ::operator delete(p);
    else page_buffer::free_released(p);
}
