// A quick hash of a short text (a node's or a sump's name, a link) for the
// indexes that look such names up by the thousand: eight characters at a
// time, each word mixed in by a product; every bit of the result depends
// on every character, the high bits as well as the low ones. A `seed`
// mixes in something more (a number that goes with the text).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

inline uint64_t quick_text_hash(std::string_view key, uint64_t seed = 0) noexcept {
    uint64_t h = 0x9E3779B97F4A7C15u ^ key.size() ^ seed;
    std::size_t at = 0;
    for (; at + 8 <= key.size(); at += 8) {
        uint64_t word = 0;
        std::memcpy(&word, key.data() + at, 8);
        h = (h ^ word) * 0xBF58476D1CE4E5B9u;
        h ^= h >> 31;
    }
    uint64_t rest = 0;
    for (std::size_t k = at; k < key.size(); ++k)
        rest |= static_cast<uint64_t>(static_cast<unsigned char>(key[k])) << (8 * (k - at));
    h = (h ^ rest) * 0x94D049BB133111EBu;
    return h ^ (h >> 29);
}
