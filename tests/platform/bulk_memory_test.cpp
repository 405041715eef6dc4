// The bulk arena's rules: where an array lives, how a block is cut again,
// and that opening again and again keeps the same memory.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <numeric>
#include <thread>
#include <utility>
#include <vector>

#include "platform/bulk_memory.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define BULK_TEST_ASAN 1
#endif
#endif

namespace {

using ints = bulk_vector<int>;

ints counted(std::size_t n) {
    ints v(n);
    std::iota(v.begin(), v.end(), 0);
    return v;
}

// 0 + 1 + ... + (n - 1)
long long sum(const ints& v) { return std::accumulate(v.begin(), v.end(), 0LL); }

bool in_arena(const ints& v) { return bulk_memory::arena().holds(v.data()); }

TEST(BulkMemory, AnArrayLivesInTheArenaOnlyWhenMadeInsideAScopeOnItsThread) {
    struct row {
        const char* what;
        std::function<ints()> make;
        bool arena;
    };
    const std::vector<row> rows = {
        {"made outside a scope", [] { return counted(1000); }, false},
        {"made inside a scope, outliving it",
         [] {
             const bulk_scope scope;
             return counted(1000);
         },
         true},
        {"made inside a scope told the size of what it makes",
         [] {
             const bulk_scope scope(1000 * sizeof(int));
             return counted(1000);
         },
         true},
        {"made in an outer scope after the inner one ended",
         [] {
             const bulk_scope outer;
             { const bulk_scope inner; }
             return counted(1000);
         },
         true},
        {"made inside a scope held by another thread",
         [] {
             const bulk_scope scope;
             ints v;
             std::thread([&v] { v = counted(1000); }).join();
             return v;
         },
         false},
        {"copied after the scope from an array made in it",
         [] {
             ints made;
             {
                 const bulk_scope scope;
                 made = counted(1000);
             }
             EXPECT_TRUE(in_arena(made));
             return ints(made);
         },
         false},
        {"copied inside a scope from a heap array",
         [] {
             const ints heap = counted(1000);
             const bulk_scope scope;
             ints copy;
             copy = heap;
             return copy;
         },
         true},
        {"grown after the scope past what it was made with",
         [] {
             ints v;
             {
                 const bulk_scope scope;
                 v = counted(999);
             }
             v.push_back(999);
             return v;
         },
         false},
        {"a heap array given an arena array by moving",
         [] {
             ints heap = counted(10);
             ints made;
             {
                 const bulk_scope scope;
                 made = counted(1000);
             }
             const int* cut = made.data();
             heap = std::move(made);
             EXPECT_EQ(heap.data(), cut);  // moved, not copied
             return heap;
         },
         true},
        {"an arena array given a heap array by moving",
         [] {
             ints made;
             {
                 const bulk_scope scope;
                 made = counted(10);
             }
             ints heap = counted(1000);
             made = std::move(heap);
             return made;
         },
         false},
    };
    const std::size_t before = bulk_memory::arena().current_usage().arrays;
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const ints v = r.make();
        EXPECT_FALSE(bulk_scope::active());
        EXPECT_EQ(in_arena(v), r.arena);
        ASSERT_EQ(v.size(), 1000u);
        EXPECT_EQ(sum(v), 499500);  // 999 * 1000 / 2
    }
    // Every array of the rows is freed: none is left counted in the arena.
    EXPECT_EQ(bulk_memory::arena().current_usage().arrays, before);

    // A scope in which nothing is made leaves the arena as it was.
    const bulk_arena::usage quiet = bulk_memory::arena().current_usage();
    { const bulk_scope scope; }
    const bulk_arena::usage after = bulk_memory::arena().current_usage();
    EXPECT_EQ(after.blocks, quiet.blocks);
    EXPECT_EQ(after.reserved, quiet.reserved);
    EXPECT_EQ(after.arrays, quiet.arrays);
}

constexpr std::size_t MiB = std::size_t{1} << 20;

TEST(BulkMemory, AnEmptiedBlockIsCutAgainOrKeptAndOneLiveArrayKeepsItsBlock) {
    bulk_arena arena(2 * MiB);
    EXPECT_TRUE(arena.idle());
    EXPECT_EQ(arena.current_usage().reserved, 0u);

    // 1000 bytes take 1024, the next multiple of 64.
    char* a = static_cast<char*>(arena.cut(1000));
    char* b = static_cast<char*>(arena.cut(1000));
    EXPECT_EQ(b, a + 1024);
    EXPECT_TRUE(arena.holds(a + 1023));
    int outside = 0;
    EXPECT_FALSE(arena.holds(&outside));
    EXPECT_FALSE(arena.give_back(&outside, sizeof outside));
#ifdef BULK_TEST_ASAN
    EXPECT_FALSE(__asan_address_is_poisoned(a + 999));
    EXPECT_TRUE(__asan_address_is_poisoned(b + 1024));  // not cut yet
#endif

    // Both freed: the block being cut from starts again at its beginning.
    EXPECT_TRUE(arena.give_back(a, 1000));
#ifdef BULK_TEST_ASAN
    EXPECT_TRUE(__asan_address_is_poisoned(a));
#endif
    EXPECT_TRUE(arena.give_back(b, 1000));
    char* c = static_cast<char*>(arena.cut(100));
    EXPECT_EQ(c, a);

    // 3 MiB does not fit the block: a block of its own, 4 MiB (two large
    // pages); the first stays while c lives in it.
    char* big = static_cast<char*>(arena.cut(3 * MiB));
    bulk_arena::usage u = arena.current_usage();
    EXPECT_EQ(u.blocks, 2u);
    EXPECT_EQ(u.arrays, 2u);
    EXPECT_EQ(u.reserved, 6 * MiB);  // 2 + 4
    big[3 * MiB - 1] = 1;

    // c freed: its block empties and is kept for the next reading.
    EXPECT_TRUE(arena.give_back(c, 100));
    u = arena.current_usage();
    EXPECT_EQ(u.blocks, 1u);
    EXPECT_EQ(u.arrays, 1u);
    EXPECT_EQ(u.reserved, 6 * MiB);
    EXPECT_FALSE(arena.holds(c));

    // What no longer fits the 4 MiB block takes the kept one.
    char* d = static_cast<char*>(arena.cut(1 * MiB + 1));
    EXPECT_EQ(d, a);
    EXPECT_EQ(arena.current_usage().reserved, 6 * MiB);
    EXPECT_TRUE(arena.give_back(big, 3 * MiB));
    EXPECT_TRUE(arena.give_back(d, 1 * MiB + 1));
    u = arena.current_usage();
    EXPECT_EQ(u.blocks, 1u);  // the one being cut from
    EXPECT_EQ(u.arrays, 0u);
    EXPECT_EQ(u.reserved, 6 * MiB);
}

TEST(BulkMemory, RoomPreparedForAReadingIsCutInTurnAndWhatIsLeftIsKeptOrGoesBack) {
    bulk_arena arena(2 * MiB);
    // 5 MiB and a 32nd for the arrays' ends, 5.16 MiB, in blocks of 2 MiB:
    // three, 6 MiB, none cut from yet.
    arena.prepare(5 * MiB);
    bulk_arena::usage u = arena.current_usage();
    EXPECT_EQ(u.blocks, 0u);
    EXPECT_EQ(u.reserved, 6 * MiB);

    // A 1.5 MiB array leaves too little room for the next: each takes the
    // next prepared block (4 MiB in use at most). b's block empties: it is
    // kept; so is the third block, unused at the end (2 + 2 kept, within
    // the 4 MiB once in use).
    constexpr std::size_t part = 3 * MiB / 2;
    char* b = static_cast<char*>(arena.cut(part));
    char* c = static_cast<char*>(arena.cut(part));
    EXPECT_TRUE(arena.give_back(b, part));
    c[part - 1] = 1;
    EXPECT_EQ(arena.current_usage().reserved, 6 * MiB);
    arena.finish();
    u = arena.current_usage();
    EXPECT_EQ(u.blocks, 1u);
    EXPECT_EQ(u.arrays, 1u);
    EXPECT_EQ(u.reserved, 6 * MiB);

    // c's block has 0.5 MiB left: 4.66 MiB more, three blocks, the two
    // kept ones and a new one: 2 + 3 x 2 = 8 MiB.
    arena.prepare(5 * MiB);
    EXPECT_EQ(arena.current_usage().reserved, 8 * MiB);
    char* d = static_cast<char*>(arena.cut(100));
    EXPECT_EQ(d, c + part);  // the block being cut from had room
    // Hardly used: two of the three are kept (4 MiB), the third goes back.
    arena.finish();
    u = arena.current_usage();
    EXPECT_EQ(u.blocks, 1u);
    EXPECT_EQ(u.arrays, 2u);
    EXPECT_EQ(u.reserved, 6 * MiB);
    EXPECT_TRUE(arena.give_back(c, part));
    EXPECT_TRUE(arena.give_back(d, 100));
}

TEST(BulkMemory, OpeningAgainAndAgainKeepsTheSameMemory) {
    // Each opening cuts 40 arrays of 100 KiB while the previous opening's
    // arrays live, then frees those. A 2 MiB block holds 20 of them
    // (2,097,152 / 102,400 = 20.48), so an opening fills two blocks, and
    // four are in use while the next opening reads. From the second opening
    // on, the previous opening's two blocks empty and are kept (4 MiB
    // within the 8 MiB once in use), and the next opening takes them: two
    // blocks with arrays and two kept, 8 MiB, however often.
    bulk_arena arena(2 * MiB);
    constexpr std::size_t size = 100 * 1024;
    std::vector<void*> previous;
    for (int open = 0; open < 50; ++open) {
        std::vector<void*> current;
        for (int i = 0; i < 40; ++i) {
            current.push_back(arena.cut(size));
            static_cast<char*>(current.back())[size - 1] = static_cast<char>(i);
        }
        for (void* p : previous) ASSERT_TRUE(arena.give_back(p, size));
        previous = std::move(current);
        const bulk_arena::usage u = arena.current_usage();
        SCOPED_TRACE(open);
        EXPECT_EQ(u.arrays, 40u);
        EXPECT_EQ(u.blocks, 2u);
        EXPECT_EQ(u.reserved, open == 0 ? 4 * MiB : 8 * MiB);
    }
    for (void* p : previous) ASSERT_TRUE(arena.give_back(p, size));
    const bulk_arena::usage u = arena.current_usage();
    EXPECT_EQ(u.arrays, 0u);
    EXPECT_EQ(u.blocks, 1u);
    EXPECT_EQ(u.reserved, 8 * MiB);  // the one being cut from and three kept
}

}  // namespace
