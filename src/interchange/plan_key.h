// An exact plan position as a key of a hash map, for finding points that lie
// exactly on one another: -0 and 0 are one position, as they compare equal.
// NaN, which equals nothing, must not be used as a key.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>

struct plan_key {
    double x, y;
    plan_key(double x_, double y_) : x(x_ + 0.0), y(y_ + 0.0) {}
    bool operator==(const plan_key& o) const { return x == o.x && y == o.y; }
};

struct plan_key_hash {
    std::size_t operator()(const plan_key& k) const {
        uint64_t a = 0, b = 0;
        std::memcpy(&a, &k.x, sizeof a);
        std::memcpy(&b, &k.y, sizeof b);
        return std::hash<uint64_t>{}(a * 0x9E3779B97F4A7C15ULL ^ b);
    }
};
