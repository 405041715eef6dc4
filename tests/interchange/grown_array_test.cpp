// The large blocks of the imports' arrays kept between readings: taken
// again by the next arrays, the smallest that fits first, and bounded in
// count and in bytes.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "interchange/grown_array.h"

namespace {

constexpr std::size_t MiB = std::size_t{1} << 20;

class KeptBlocks : public ::testing::Test {
protected:
    KeptBlocks() { kept_blocks::release(); }
    ~KeptBlocks() override { kept_blocks::release(); }

    // An array of `bytes` / 8 values, room made at once.
    static grown_array<uint64_t> array_of(std::size_t bytes) {
        grown_array<uint64_t> a;
        a.reserve(bytes / sizeof(uint64_t));
        return a;
    }
};

TEST_F(KeptBlocks, AnArrayFilledAgainTakesTheBlockTheLastOneLetGo) {
    const uint64_t* first = nullptr;
    {
        grown_array<uint64_t> a = array_of(3 * MiB);
        for (uint64_t i = 0; i < 3 * MiB / 8; ++i) a.push_back(i);
        first = a.data();
    }
    // 3 MiB = 3,145,728 bytes kept in one block.
    EXPECT_EQ(kept_blocks::count(), 1u);
    EXPECT_EQ(kept_blocks::bytes(), 3 * MiB);

    // A smaller array of 2.5 MiB (2,621,440 bytes, over the 2 MiB from
    // which arrays take blocks) takes it whole: all 3 MiB / 8 = 393,216
    // values fit without the block moving.
    grown_array<uint64_t> b = array_of(5 * MiB / 2);
    EXPECT_EQ(b.data(), first);
    EXPECT_EQ(kept_blocks::count(), 0u);
    for (uint64_t i = 0; i < 3 * MiB / 8; ++i) b.push_back(2 * i);
    EXPECT_EQ(b.data(), first);
    EXPECT_EQ(b[393215], 786430u);  // 2 x (393,216 - 1)

    // An array under 2 MiB comes from the heap and keeps nothing.
    { grown_array<uint64_t> small = array_of(MiB); }
    EXPECT_EQ(kept_blocks::count(), 0u);
}

TEST_F(KeptBlocks, TheSmallestKeptBlockThatFitsIsTakenFirst) {
    const uint64_t* at4 = nullptr;
    const uint64_t* at8 = nullptr;
    {
        grown_array<uint64_t> a = array_of(8 * MiB), b = array_of(4 * MiB), c = array_of(6 * MiB);
        at8 = a.data();
        at4 = b.data();
    }
    // Kept: 8 + 4 + 6 = 18 MiB, what the three held at once.
    EXPECT_EQ(kept_blocks::bytes(), 18 * MiB);
    // 3 MiB fits all three: the 4 MiB block; 7 MiB fits only the 8 MiB one.
    grown_array<uint64_t> small = array_of(3 * MiB), large = array_of(7 * MiB);
    EXPECT_EQ(small.data(), at4);
    EXPECT_EQ(large.data(), at8);
    EXPECT_EQ(kept_blocks::count(), 1u);
    EXPECT_EQ(kept_blocks::bytes(), 6 * MiB);
}

TEST_F(KeptBlocks, KeptAreAtMostSixteenBlocksAndNoMoreBytesThanWereHeldAtOnce) {
    {
        std::vector<grown_array<uint64_t>> arrays;
        for (int i = 0; i < 20; ++i) arrays.push_back(array_of(3 * MiB));
    }
    // 20 blocks let go, the 16 given back last kept: 16 x 3 = 48 MiB.
    EXPECT_EQ(kept_blocks::count(), kept_blocks::most_blocks);
    EXPECT_EQ(kept_blocks::bytes(), 48 * MiB);

    kept_blocks::release();
    EXPECT_EQ(kept_blocks::count(), 0u);
    { grown_array<uint64_t> a = array_of(3 * MiB); }
    // One array of 3 MiB, then one of 4 MiB that the kept one cannot hold:
    // kept would be 3 + 4 = 7 MiB, more than the 4 MiB held at once at the
    // most, so the 3 MiB block kept longer goes back.
    { grown_array<uint64_t> b = array_of(4 * MiB); }
    EXPECT_EQ(kept_blocks::count(), 1u);
    EXPECT_EQ(kept_blocks::bytes(), 4 * MiB);
}

}  // namespace
