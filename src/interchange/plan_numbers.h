// Exact plan positions numbered 0, 1, 2... in the order they are first met,
// for finding points that lie exactly on one another: -0 and 0 are one
// position, as they compare equal. NaN, which equals nothing, must not be
// numbered. Each position is numbered through a key of the caller's (an
// index into what holds the points), and `position_of(key)` gives the
// position back (x and y); the numbers stand in an open-addressing table of
// 32-bit entries, kept at most half full, and each number's key in one
// array: no allocation for each position, nor a copy of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "interchange/grown_array.h"

template <class PositionOf>
class plan_numbers {
public:
    static constexpr uint32_t none = static_cast<uint32_t>(-1);

    // Room for `expected` positions before the table grows.
    plan_numbers(PositionOf position_of, std::size_t expected) : position_of_(std::move(position_of)) {
        keys_.reserve(expected);
        make_table(2 * expected);
    }

    // The number of the position of `key` (x, y), a new one when the
    // position was not met before.
    uint32_t number(uint32_t key, double x, double y) {
        x += 0.0;
        y += 0.0;
        std::size_t i = slot(x, y);
        for (;; i = (i + 1) & mask_) {
            const uint32_t n = slots_[i];
            if (n == none) break;
            if (at(n, x, y)) return n;
        }
        const auto n = static_cast<uint32_t>(keys_.size());
        keys_.push_back(key);
        if (2 * keys_.size() > slots_.size()) {
            make_table(2 * slots_.size());
            for (uint32_t m = 0; m < keys_.size(); ++m) put(m);
        } else {
            slots_[i] = n;
        }
        return n;
    }

    // The position's number, or `none` when it was never numbered.
    uint32_t find(double x, double y) const {
        x += 0.0;
        y += 0.0;
        for (std::size_t i = slot(x, y);; i = (i + 1) & mask_) {
            const uint32_t n = slots_[i];
            if (n == none || at(n, x, y)) return n;
        }
    }

    // The table's entry where the search for the position begins is loaded
    // into the cache ahead of its look-up.
    void prefetch(double x, double y) const { __builtin_prefetch(&slots_[slot(x + 0.0, y + 0.0)]); }

    // How many positions were numbered.
    uint32_t count() const { return static_cast<uint32_t>(keys_.size()); }

private:
    PositionOf position_of_;
    unsigned shift_ = 0;
    std::size_t mask_ = 0;
    grown_array<uint32_t> slots_;
    grown_array<uint32_t> keys_;

    bool at(uint32_t n, double x, double y) const {
        const auto [px, py] = position_of_(keys_[n]);
        return px == x && py == y;
    }
    // A table of at least `least` entries, all empty.
    void make_table(std::size_t least) {
        unsigned bits = 4;
        while ((std::size_t{1} << bits) < least) ++bits;
        shift_ = 64 - bits;
        mask_ = (std::size_t{1} << bits) - 1;
        slots_.assign(mask_ + 1, none);
    }
    // Where the search for the position begins: the high bits of a mix of
    // both coordinates' bits (round coordinates differ in their high bits
    // only, which the multiplications spread).
    std::size_t slot(double x, double y) const {
        uint64_t a = 0, b = 0;
        std::memcpy(&a, &x, sizeof a);
        std::memcpy(&b, &y, sizeof b);
        uint64_t h = a * 0x9E3779B97F4A7C15ULL ^ (b + 0x632BE59BD9B4E019ULL) * 0xC2B2AE3D27D4EB4FULL;
        h ^= h >> 31;
        h *= 0xBF58476D1CE4E5B9ULL;
        return static_cast<std::size_t>(h >> shift_);
    }
    void put(uint32_t n) {
        const auto [x, y] = position_of_(keys_[n]);
        std::size_t i = slot(x + 0.0, y + 0.0);
        while (slots_[i] != none) i = (i + 1) & mask_;
        slots_[i] = n;
    }
};
