/*
 * Keeps the large blocks the arrays give back in one pool guarded by a mutex, so that a later take
 * reuses memory already touched. A take uses the smallest kept block that is large enough, else
 * allocates a new one. A give puts the block at the back, then drops the oldest blocks while more
 * than `most_blocks` are kept or the kept bytes exceed the most the arrays held at once. Under the
 * address sanitizer a block is poisoned while kept.
 */
#include "interchange/grown_array.h"

#include <algorithm>
#include <mutex>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HALVOREN_KEPT_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(HALVOREN_KEPT_ASAN)
#define HALVOREN_KEPT_ASAN 1
#endif
#ifdef HALVOREN_KEPT_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

// A kept block is unaddressable to the address sanitizer, so that a use of
// an array's block after the array let it go is reported as on the heap.
void mark(const page_buffer& block, bool usable) {
#ifdef HALVOREN_KEPT_ASAN
    if (usable) ASAN_UNPOISON_MEMORY_REGION(block.get(), block.size());
    else ASAN_POISON_MEMORY_REGION(block.get(), block.size());
#else
    static_cast<void>(block);
    static_cast<void>(usable);
#endif
}

struct kept {
    // Every kept block is made addressable again before the vector frees it at exit.
    ~kept() {
        for (const page_buffer& block : blocks) mark(block, true);
    }
    std::mutex lock;
    std::vector<page_buffer> blocks;  // in the order they were given back
    std::size_t bytes = 0;            // of the blocks kept
    std::size_t in_use = 0;           // of the blocks the arrays hold
    std::size_t most_in_use = 0;
};

kept& pool() {
    static kept k;
    return k;
}

}  // namespace

namespace kept_blocks {

page_buffer take(std::size_t bytes) {
    kept& k = pool();
    {
        const std::lock_guard<std::mutex> hold(k.lock);
        auto best = k.blocks.end();
        for (auto it = k.blocks.begin(); it != k.blocks.end(); ++it)
            if (it->size() >= bytes && (best == k.blocks.end() || it->size() < best->size())) best = it;
        if (best != k.blocks.end()) {
            page_buffer block = std::move(*best);
            k.blocks.erase(best);
            k.bytes -= block.size();
            k.in_use += block.size();
            k.most_in_use = std::max(k.most_in_use, k.in_use);
            mark(block, true);
            return block;
        }
    }
    // Allocated outside the lock, so other threads are not held up; a throw leaves the counts
    // unchanged.
    page_buffer block(bytes);
    const std::lock_guard<std::mutex> hold(k.lock);
    k.in_use += block.size();
    k.most_in_use = std::max(k.most_in_use, k.in_use);
    return block;
}

void give(page_buffer block) {
    if (!block) return;
    std::vector<page_buffer> gone;  // freed outside the lock
    kept& k = pool();
    const std::lock_guard<std::mutex> hold(k.lock);
    // Clamped at zero, so a block take never counted cannot wrap the count.
    k.in_use -= std::min(k.in_use, block.size());
    mark(block, false);
    k.bytes += block.size();
    k.blocks.push_back(std::move(block));
    // With at most 6 MiB in use at once, 4 MiB kept and 4 MiB given back, 8 > 6, so the older
    // block goes.
    while (!k.blocks.empty() && (k.blocks.size() > most_blocks || k.bytes > k.most_in_use)) {
        k.bytes -= k.blocks.front().size();
        mark(k.blocks.front(), true);
        gone.push_back(std::move(k.blocks.front()));
        k.blocks.erase(k.blocks.begin());
    }
}

std::size_t count() {
    kept& k = pool();
    const std::lock_guard<std::mutex> hold(k.lock);
    return k.blocks.size();
}

std::size_t bytes() {
    kept& k = pool();
    const std::lock_guard<std::mutex> hold(k.lock);
    return k.bytes;
}

void release() {
    // Declared before the guard, so the blocks are freed after the lock is let go.
    std::vector<page_buffer> gone;
    kept& k = pool();
    const std::lock_guard<std::mutex> hold(k.lock);
    for (page_buffer& block : k.blocks) mark(block, true);
    gone = std::move(k.blocks);
    k.blocks.clear();
    k.bytes = 0;
    k.most_in_use = k.in_use;
}

}  // namespace kept_blocks
