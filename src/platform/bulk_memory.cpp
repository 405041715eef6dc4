#include "platform/bulk_memory.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/page_buffer.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HALVOREN_BULK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(HALVOREN_BULK_ASAN)
#define HALVOREN_BULK_ASAN 1
#endif
#ifdef HALVOREN_BULK_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Each array starts on a line of its own.
constexpr std::size_t array_alignment = 64;

std::size_t rounded(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

// The arena's memory that no array holds is unaddressable to the address
// sanitizer, so that a use after freeing is reported as it is on the heap.
void mark(void* p, std::size_t n, bool usable) {
#ifdef HALVOREN_BULK_ASAN
    if (usable) ASAN_UNPOISON_MEMORY_REGION(p, n);
    else ASAN_POISON_MEMORY_REGION(p, n);
#else
    static_cast<void>(p);
    static_cast<void>(n);
    static_cast<void>(usable);
#endif
}
void poison(void* p, std::size_t n) { mark(p, n, false); }
void unpoison(void* p, std::size_t n) { mark(p, n, true); }

struct block {
    explicit block(std::size_t size) : memory(size) { poison(memory.get(), memory.size()); }
    ~block() { unpoison(memory.get(), memory.size()); }
    block(const block&) = delete;
    block& operator=(const block&) = delete;

    bool holds(const void* p) const {
        const auto* c = static_cast<const char*>(p);
        return c >= memory.get() && c < memory.get() + memory.size();
    }

    page_buffer memory;
    std::size_t used = 0;  // bytes cut from its start
    std::size_t live = 0;  // arrays cut and not yet freed
};

}  // namespace

struct bulk_arena::state {
    explicit state(std::size_t block) : block_size(block) {}

    const std::size_t block_size;
    mutable std::mutex lock;
    // Blocks with live arrays, and the one being cut from (the last).
    std::vector<std::unique_ptr<block>> blocks;
    // Blocks made by `prepare`, cut from in turn after the last of `blocks`.
    std::vector<std::unique_ptr<block>> ahead;
    // Empty blocks kept for the next reading, at most as many bytes as
    // `blocks` once held at a time.
    std::vector<std::unique_ptr<block>> spares;
    std::size_t spare_bytes = 0;
    std::size_t in_use = 0;  // bytes of `blocks`
    std::size_t peak = 0;    // the most `in_use` has been
    // blocks.size(), read without the lock.
    std::atomic<std::size_t> count{0};

    void add(std::unique_ptr<block> b) {
        in_use += b->memory.size();
        peak = std::max(peak, in_use);
        blocks.push_back(std::move(b));
        count.store(blocks.size(), std::memory_order_relaxed);
    }

    // A block no longer needed: kept while the kept ones stay within the
    // most the arena held in use, else given back (also when the list of
    // kept blocks has no room for it).
    void drop(std::unique_ptr<block> b) noexcept {
        b->used = 0;
        poison(b->memory.get(), b->memory.size());
        if (spare_bytes + b->memory.size() > peak) return;
        try {
            spares.push_back(std::move(b));
            spare_bytes += spares.back()->memory.size();
        } catch (const std::bad_alloc&) {
        }
    }

    // Takes an emptied block out of the list.
    void retire(std::size_t i) noexcept {
        std::unique_ptr<block> b = std::move(blocks[i]);
        blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(i));
        count.store(blocks.size(), std::memory_order_relaxed);
        in_use -= b->memory.size();
        drop(std::move(b));
    }

    // A kept block of at least `need` bytes, or a new one.
    std::unique_ptr<block> kept_or_new(std::size_t need) {
        for (std::size_t i = 0; i < spares.size(); ++i) {
            if (spares[i]->memory.size() < need) continue;
            std::unique_ptr<block> b = std::move(spares[i]);
            spares.erase(spares.begin() + static_cast<std::ptrdiff_t>(i));
            spare_bytes -= b->memory.size();
            return b;
        }
        return std::make_unique<block>(need);
    }

    // A block of at least `need` bytes: the next prepared one, a kept one
    // or a new one.
    std::unique_ptr<block> fresh(std::size_t need) {
        if (!ahead.empty() && ahead.front()->memory.size() >= need) {
            std::unique_ptr<block> next = std::move(ahead.front());
            ahead.erase(ahead.begin());
            return next;
        }
        return kept_or_new(need);
    }
};

bulk_arena::bulk_arena(std::size_t block)
    : s_(new state(rounded(std::max<std::size_t>(block, 1), page_buffer::large_page))) {}

bulk_arena::~bulk_arena() {
    finish();
    delete s_;
}

void* bulk_arena::cut(std::size_t bytes) {
    const std::size_t size = rounded(std::max<std::size_t>(bytes, 1), array_alignment);
    std::lock_guard<std::mutex> hold(s_->lock);
    auto& blocks = s_->blocks;
    block* current = blocks.empty() ? nullptr : blocks.back().get();
    if (!current || current->memory.size() - current->used < size) {
        std::unique_ptr<block> next = s_->fresh(std::max(s_->block_size, rounded(size, page_buffer::large_page)));
        if (current && current->live == 0) s_->retire(blocks.size() - 1);
        s_->add(std::move(next));
        current = blocks.back().get();
    }
    char* p = current->memory.get() + current->used;
    current->used += size;
    ++current->live;
    unpoison(p, size);
    return p;
}

bool bulk_arena::give_back(void* p, std::size_t bytes) noexcept {
    std::lock_guard<std::mutex> hold(s_->lock);
    auto& blocks = s_->blocks;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        block& b = *blocks[i];
        if (!b.holds(p)) continue;
        poison(p, rounded(std::max<std::size_t>(bytes, 1), array_alignment));
        if (--b.live == 0) {
            if (i + 1 == blocks.size()) {
                // The block being cut from starts again.
                b.used = 0;
                poison(b.memory.get(), b.memory.size());
            } else {
                s_->retire(i);
            }
        }
        return true;
    }
    return false;
}

void bulk_arena::prepare(std::size_t bytes, bool fault_in_now) {
    finish();
    // Room for the arrays' ends, which do not fill their blocks wholly; no
    // more than a reading of several times the largest projects takes, so
    // that a count a damaged file declares makes nothing large ahead of it.
    constexpr std::size_t most = std::size_t{256} << 20;
    bytes = std::min(bytes + bytes / 32, most);
    std::lock_guard<std::mutex> hold(s_->lock);
    std::size_t room = 0;
    if (!s_->blocks.empty()) room = s_->blocks.back()->memory.size() - s_->blocks.back()->used;
    // Preparing is only a help: without the memory the reading takes its
    // blocks one by one as it goes.
    try {
        while (room < bytes) {
            const std::size_t size = std::min(s_->block_size, rounded(bytes - room, page_buffer::large_page));
            s_->ahead.push_back(s_->kept_or_new(size));
            room += s_->ahead.back()->memory.size();
        }
    } catch (const std::bad_alloc&) {
    }
    if (fault_in_now)
        for (const std::unique_ptr<block>& b : s_->ahead) fault_in(b->memory.get(), b->memory.size());
}

void bulk_arena::finish() {
    std::lock_guard<std::mutex> hold(s_->lock);
    for (std::unique_ptr<block>& b : s_->ahead) s_->drop(std::move(b));
    s_->ahead.clear();
}

bool bulk_arena::holds(const void* p) const {
    std::lock_guard<std::mutex> hold(s_->lock);
    return std::any_of(s_->blocks.begin(), s_->blocks.end(), [p](const auto& b) { return b->holds(p); });
}

bulk_arena::usage bulk_arena::current_usage() const {
    std::lock_guard<std::mutex> hold(s_->lock);
    usage u;
    u.blocks = s_->blocks.size();
    for (const auto& b : s_->blocks) {
        u.reserved += b->memory.size();
        u.arrays += b->live;
    }
    for (const auto& b : s_->ahead) u.reserved += b->memory.size();
    u.reserved += s_->spare_bytes;
    return u;
}

bool bulk_arena::idle() const noexcept { return s_->count.load(std::memory_order_relaxed) == 0; }

namespace {

thread_local int scopes = 0;

}  // namespace

bulk_scope::bulk_scope(std::size_t expected, bool fault_in_now) : prepared_(expected >= page_buffer::large_page) {
    ++scopes;
    if (prepared_) bulk_memory::arena().prepare(expected, fault_in_now);
}

bulk_scope::~bulk_scope() {
    --scopes;
    if (prepared_) bulk_memory::arena().finish();
}
bool bulk_scope::active() { return scopes > 0; }

namespace bulk_memory {

bulk_arena& arena() {
    // Never destroyed: arrays in static objects may be freed after the
    // program's other statics are gone.
    static bulk_arena* a = new bulk_arena;
    return *a;
}

void* allocate(std::size_t bytes) {
    if (scopes > 0) return arena().cut(bytes);
    return ::operator new(std::max<std::size_t>(bytes, 1));
}

void deallocate(void* p, std::size_t bytes) noexcept {
    if (!p) return;
    bulk_arena& a = arena();
    if (!a.idle() && a.give_back(p, bytes)) return;
    ::operator delete(p);
}

}  // namespace bulk_memory
