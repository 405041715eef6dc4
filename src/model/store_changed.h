// Stores a value only where it changes. A pass over a large project's nodes
// mostly writes back what a field already holds; a line of memory that is
// only read stays clean, and the pass then need not write it back to
// memory, which on a busy machine costs as much as reading it.
#pragma once

#include <cstring>
#include <type_traits>

// Whether two values hold the same bits (-0 and +0 differ, a NaN is its own).
template <class T>
inline bool same_bits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// `to` becomes `value` unless it holds the same bits already.
template <class T>
inline void store_changed(T& to, const T& value) {
    if (!same_bits(to, value)) to = value;
}
