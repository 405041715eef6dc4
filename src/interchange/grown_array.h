// An array of trivially copyable values that the imports fill in bulk.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/page_buffer.h"

// The large blocks of the imports' arrays, kept when an array lets its
// block go, for the arrays of the next reading: a drawing read again (or
// one of its size) fills memory already touched instead of memory the
// system must clear. Kept are at most `most_blocks` blocks, and never more
// bytes than the arrays held at once at the most; a block given back beyond
// that goes back to the system, the one kept longest first.
namespace kept_blocks {
inline constexpr std::size_t most_blocks = 16;
// A block of at least `bytes`: the smallest kept one that is large enough,
// else a new one (std::bad_alloc when the system has no memory).
page_buffer take(std::size_t bytes);
// The block kept for a later take, or given back to the system.
void give(page_buffer block);
// How many blocks and bytes are kept.
std::size_t count();
std::size_t bytes();
// Every kept block given back to the system; the most the arrays held at
// once is counted afresh from what they hold now.
void release();
}  // namespace kept_blocks

// A growing array of trivially copyable values in one block: a small one
// from the C heap, a large one in a `page_buffer` from `kept_blocks`, whose
// large pages the system fills a fault for each 2 MiB (the values are
// copied when it grows); the block goes back to `kept_blocks`.
template <class T>
class grown_array {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    grown_array() = default;
    grown_array(const grown_array& o) { *this = o; }
    grown_array& operator=(const grown_array& o) {
        if (this == &o) return *this;
        size_ = 0;
        reserve(o.size_);
        if (o.size_) std::memcpy(data_, o.data_, o.size_ * sizeof(T));
        size_ = o.size_;
        return *this;
    }
    grown_array(grown_array&& o) noexcept { swap(o); }
    grown_array& operator=(grown_array&& o) noexcept {
        grown_array gone(std::move(o));
        swap(gone);
        return *this;
    }
    ~grown_array() {
        if (large_) kept_blocks::give(std::move(large_));
        else std::free(data_);
    }

    std::size_t size() const { return size_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T& back() { return data_[size_ - 1]; }
    const T& back() const { return data_[size_ - 1]; }
    // By value: `v` may be one of the array's own values.
    void push_back(T v) {
        if (size_ == capacity_) reserve(capacity_ < 16 ? 16 : 2 * capacity_);
        data_[size_++] = v;
    }
    void reserve(std::size_t n) {
        if (n <= capacity_) return;
        if (n * sizeof(T) < page_buffer::large_page) {
            void* grown = std::realloc(data_, n * sizeof(T));
            if (!grown) throw std::bad_alloc();
            data_ = static_cast<T*>(grown);
        } else {
            page_buffer grown = kept_blocks::take(n * sizeof(T));
            if (size_) std::memcpy(grown.get(), data_, size_ * sizeof(T));
            if (large_) kept_blocks::give(std::move(large_));
            else std::free(data_);
            large_ = std::move(grown);
            data_ = reinterpret_cast<T*>(large_.get());
            n = large_.size() / sizeof(T);
        }
        capacity_ = n;
    }
    // n copies of v, in place of what it held.
    void assign(std::size_t n, T v) {
        size_ = 0;
        reserve(n);
        for (std::size_t i = 0; i < n; ++i) data_[i] = v;
        size_ = n;
    }
    bool empty() const { return size_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    void swap(grown_array& o) noexcept {
        std::swap(data_, o.data_);
        std::swap(size_, o.size_);
        std::swap(capacity_, o.capacity_);
        std::swap(large_, o.large_);
    }

private:
    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    page_buffer large_;  // holds data_ once it is large
};
