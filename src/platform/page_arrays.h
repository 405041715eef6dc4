// Memory for large arrays that are made afresh again and again (the lists
// of a drawing of millions of entities): an array of at least a large page
// is taken in whole large pages, with the system asked to back it with
// them, so that filling it costs one page fault per 2 MiB instead of one
// per 4 KiB; a smaller one comes from the heap.
#pragma once

#include <cstddef>
#include <memory>

// `bytes` of uninitialised room (see above); throws std::bad_alloc when the
// system has no memory.
void* take_array_room(std::size_t bytes);
// Gives back what take_array_room took for the same `bytes`. Room of whole
// large pages is kept (up to 512 MiB in all, the room kept longest let go
// first) for the next array of the same size, which then finds its pages
// in memory; without `keep`, it goes back to the system at once.
void give_array_room(void* p, std::size_t bytes, bool keep = true) noexcept;
// Lets the room kept for later arrays go.
void release_array_rooms() noexcept;

// An allocator whose large arrays come from take_array_room. With `keep`
// false, an array let go gives its room back at once: for arrays that grow
// by the million (a drawing's lists of entities), whose outgrown room would
// otherwise stay in memory beside them until another array of its size
// came.
template <class T, bool keep = true>
struct large_page_allocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = large_page_allocator<U, keep>;
    };
    large_page_allocator() = default;
    template <class U>
    large_page_allocator(const large_page_allocator<U, keep>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(take_array_room(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { give_array_room(p, n * sizeof(T), keep); }
};
