// Memory for the large arrays a reader builds all at once (a project's node
// arrays while it is opened, its prepared terrain lines while it is first
// recalculated, the records an import assembles).
//
// While a `bulk_scope` lives on a thread, every `bulk_allocator` allocation
// made on that thread is cut from a process-wide arena of large blocks, each
// a `page_buffer` offered to the system's 2 MiB pages, by moving a pointer:
// filling such arrays the first time then costs a page fault per 2 MiB
// instead of one per 4 KiB. Every other allocation (outside a scope or on
// another thread: editing, undo copies, growth after the reading) comes
// from the ordinary heap. Freeing an array inside the arena only counts its
// block down; a block whose arrays are all freed is cut from again from its
// start (the block being cut from), kept for the next reading (while the
// kept blocks stay within the most the arena held in use at a time, so that
// opening again and again keeps the same memory) or given back. An array outlives its scope freely; arrays of the arena and of
// the heap move and copy into each other as plain vectors do (the allocator
// has no state: the address tells where an array lives).
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <vector>

// Nestable; the arena serves this thread's bulk allocations while at least
// one scope lives on it. A scope told how many bytes its arrays will take
// about (a large page or more) has the arena make room for them at once,
// in blocks of that size, and give back the room not cut into as it ends;
// told to fault that room in now, it has it faulted in on several threads
// at once before the arrays are filled (page_buffer.h: fault_in). (Faulting
// the room in on a thread of its own while the reading goes on measured
// slower here: the two threads touched the same fresh pages in turn.)
class bulk_scope {
public:
    explicit bulk_scope(std::size_t expected = 0, bool fault_in_now = false);
    ~bulk_scope();
    bulk_scope(const bulk_scope&) = delete;
    bulk_scope& operator=(const bulk_scope&) = delete;

    // True while a scope lives on this thread.
    static bool active();

private:
    bool prepared_ = false;
};

// The arena: blocks of large pages cut by moving a pointer. The process
// has one, behind `bulk_memory`; a test makes its own.
class bulk_arena {
public:
    // The usual block; a larger array gets a block of its own size, in
    // whole large pages.
    static constexpr std::size_t default_block = std::size_t{32} << 20;

    struct usage {
        std::size_t blocks = 0;    // blocks with arrays in them or being cut from
        std::size_t reserved = 0;  // bytes of those blocks, the prepared and the kept ones
        std::size_t arrays = 0;    // arrays alive in the arena
    };

    explicit bulk_arena(std::size_t block = default_block);
    ~bulk_arena();
    bulk_arena(const bulk_arena&) = delete;
    bulk_arena& operator=(const bulk_arena&) = delete;

    // `bytes` (at least one) from the block being cut from, or from a new
    // one when it lacks the room; throws std::bad_alloc when the system has
    // no memory.
    void* cut(std::size_t bytes);
    // Counts the array at `p` of `bytes` out of its block; false (and
    // nothing done) when `p` is not in the arena.
    bool give_back(void* p, std::size_t bytes) noexcept;
    bool holds(const void* p) const;
    usage current_usage() const;
    // True while the arena has no block with arrays or being cut from;
    // read without the lock.
    bool idle() const noexcept;

    // Makes room for `bytes` more (the room left in the block being cut
    // from, then blocks made now and cut from in turn); `finish` gives back
    // (or keeps) the room made and not cut into. The room's pages are
    // faulted in by the reading as it fills them, or, with `fault_in_now`,
    // those of the blocks made here before `prepare` returns.
    void prepare(std::size_t bytes, bool fault_in_now = false);
    void finish();

private:
    struct state;
    state* s_;
};

namespace bulk_memory {

// `bytes` (at least one) from the process's arena inside a scope, else from
// the heap.
void* allocate(std::size_t bytes);
// Memory `allocate` gave for `bytes`, from wherever it came.
void deallocate(void* p, std::size_t bytes) noexcept;

// The process's arena.
bulk_arena& arena();

}  // namespace bulk_memory

template <class T>
struct bulk_allocator {
    using value_type = T;
    using is_always_equal = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

    bulk_allocator() noexcept = default;
    template <class U>
    bulk_allocator(const bulk_allocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(bulk_memory::allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { bulk_memory::deallocate(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const bulk_allocator<U>&) const noexcept {
        return true;
    }
};

template <class T>
using bulk_vector = std::vector<T, bulk_allocator<T>>;
