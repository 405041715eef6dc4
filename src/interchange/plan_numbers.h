// Exact plan positions numbered 0, 1, 2... in the order they are first met,
// for finding points that lie exactly on one another: -0 and 0 are one
// position, as they compare equal. NaN, which equals nothing, must not be
// numbered. Each position is numbered through a key of the caller's (an
// index into what holds the points), and `position_of(key)` gives the
// position back (x and y); the numbers stand in an open-addressing table,
// kept at most half full, each entry with 32 bits of its position's hash
// beside the number, so that a search passing other positions' entries
// looks at those positions only when the bits agree; each number's key
// stands in one array: no allocation for each position, nor a copy of it.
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
        const uint64_t h = hash(x, y);
        std::size_t i = slot(h);
        for (;; i = (i + 1) & mask_) {
            const uint64_t e = slots_[i];
            if (e == empty) break;
            if (same_tag(e, h) && at(number_of(e), x, y)) return number_of(e);
        }
        const auto n = static_cast<uint32_t>(keys_.size());
        keys_.push_back(key);
        if (2 * keys_.size() > slots_.size()) {
            make_table(2 * slots_.size());
            for (uint32_t m = 0; m < keys_.size(); ++m) put(m);
        } else {
            slots_[i] = entry(h, n);
        }
        return n;
    }

    // The position's number, or `none` when it was never numbered.
    uint32_t find(double x, double y) const {
        x += 0.0;
        y += 0.0;
        const uint64_t h = hash(x, y);
        for (std::size_t i = slot(h);; i = (i + 1) & mask_) {
            const uint64_t e = slots_[i];
            if (e == empty) return none;
            if (same_tag(e, h) && at(number_of(e), x, y)) return number_of(e);
        }
    }

    // The table's entry where the search for the position begins is loaded
    // into the cache ahead of its look-up.
    void prefetch(double x, double y) const { __builtin_prefetch(&slots_[slot(hash(x + 0.0, y + 0.0))]); }

    // How many positions were numbered.
    uint32_t count() const { return static_cast<uint32_t>(keys_.size()); }

private:
    PositionOf position_of_;
    unsigned shift_ = 0;
    std::size_t mask_ = 0;
    // An entry: the low 32 bits of the position's hash above its number.
    static constexpr uint64_t empty = ~uint64_t{0};
    grown_array<uint64_t> slots_;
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
        slots_.assign(mask_ + 1, empty);
    }
    static uint64_t entry(uint64_t h, uint32_t n) { return h << 32 | n; }
    static uint32_t number_of(uint64_t e) { return static_cast<uint32_t>(e); }
    static bool same_tag(uint64_t e, uint64_t h) { return (e >> 32) == (h & 0xFFFFFFFFu); }
    // A mix of both coordinates' bits (round coordinates differ in their
    // high bits only, which the multiplications spread).
    static uint64_t hash(double x, double y) {
        uint64_t a = 0, b = 0;
        std::memcpy(&a, &x, sizeof a);
        std::memcpy(&b, &y, sizeof b);
        uint64_t h = a * 0x9E3779B97F4A7C15ULL ^ (b + 0x632BE59BD9B4E019ULL) * 0xC2B2AE3D27D4EB4FULL;
        h ^= h >> 31;
        h *= 0xBF58476D1CE4E5B9ULL;
        return h;
    }
    // Where the search for the position begins: the hash's high bits.
    std::size_t slot(uint64_t h) const { return static_cast<std::size_t>(h >> shift_); }
    void put(uint32_t n) {
        const auto [x, y] = position_of_(keys_[n]);
        const uint64_t h = hash(x + 0.0, y + 0.0);
        std::size_t i = slot(h);
        while (slots_[i] != empty) i = (i + 1) & mask_;
        slots_[i] = entry(h, n);
    }
};
