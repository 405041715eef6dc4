// Records handed from one thread to another in blocks: the thread that
// makes them writes each record's values into the block being filled (its
// own bytes, nothing shared), and hands each full block to a thread of the
// pipe's own, which reads the records back in the order written and hands
// the emptied block back to be filled again. A few full blocks wait at
// most; then the writing thread waits. A failure of the reading thread
// comes out of the writing thread's next hand-over, or of finish(), and the
// records after it are not read.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

class record_block {
public:
    // The bytes of a block; a record larger than that has a block of its own.
    static constexpr std::size_t standard_size = std::size_t{1} << 18;

    record_block() = default;
    explicit record_block(std::size_t size);
    std::size_t room() const { return size_ - used_; }
    bool empty() const { return used_ == 0; }
    std::size_t size() const { return size_; }
    void clear() { used_ = read_ = 0; }

    template <class T>
    void put(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        std::memcpy(data_.get() + used_, &v, sizeof v);
        used_ += sizeof v;
    }
    // Its length (32 bits), then its bytes.
    void put_text(std::string_view text) {
        put(static_cast<uint32_t>(text.size()));
        std::memcpy(data_.get() + used_, text.data(), text.size());
        used_ += text.size();
    }
    // The room a text of `n` bytes takes.
    static constexpr std::size_t text_room(std::size_t n) { return sizeof(uint32_t) + n; }

    bool read_all() const { return read_ == used_; }
    template <class T>
    T get() {
        T v;
        std::memcpy(&v, data_.get() + read_, sizeof v);
        read_ += sizeof v;
        return v;
    }
    // A view into the block, valid until the block is read to its end.
    std::string_view get_text() {
        const auto n = get<uint32_t>();
        const std::string_view text(data_.get() + read_, n);
        read_ += n;
        return text;
    }

private:
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t used_ = 0;
    std::size_t read_ = 0;
};

class record_pipe {
public:
    // `read` reads every record of a block, on the pipe's thread.
    explicit record_pipe(std::function<void(record_block&)> read);
    // Drops what waits; the thread ends.
    ~record_pipe();
    record_pipe(const record_pipe&) = delete;
    record_pipe& operator=(const record_pipe&) = delete;

    // The block being filled, with room for a record of `bytes`.
    record_block& room(std::size_t bytes) {
        if (filling_.room() < bytes) hand_over(bytes);
        return filling_;
    }
    // Hands the last block over and waits until every record is read; the
    // reading thread's failure comes out here. Nothing is written after it.
    void finish();

private:
    // A few full blocks wait at most.
    static constexpr std::size_t most_waiting = 8;

    void hand_over(std::size_t bytes);
    void stop() noexcept;
    void run();

    std::function<void(record_block&)> read_;
    record_block filling_;
    std::mutex mutex_;
    std::condition_variable wake_;  // a block waits, or the end
    std::condition_variable room_;  // a block was taken
    std::deque<record_block> waiting_;
    std::vector<record_block> spare_;
    bool done_ = false;
    bool dropping_ = false;
    bool failed_ = false;       // set by the reading thread under the lock
    std::exception_ptr error_;  // its first failure
    std::thread thread_;        // last: starts when the rest is ready
};
