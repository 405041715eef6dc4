/*
 * The writer fills filling_, and hand_over queues it on waiting_, where at most most_waiting
 * blocks wait, then takes a spare when one is free. run, on the pipe's thread, reads each queued
 * block, clears it and returns standard-size blocks to spare_. done_, dropping_, failed_ and
 * error_, guarded by mutex_, carry the end or a read failure between the two threads.
 */
#include "platform/record_pipe.h"

#include <algorithm>
#include <utility>

record_block::record_block(std::size_t size) : data_(std::make_unique_for_overwrite<char[]>(size)), size_(size) {}

record_pipe::record_pipe(std::function<void(record_block&)> read)
    : read_(std::move(read)), thread_([this] { run(); }) {}

record_pipe::~record_pipe() { stop(); }

void record_pipe::hand_over(std::size_t bytes) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (failed_) {
        // The records written since are not read.
        dropping_ = true;
        std::rethrow_exception(error_);
    }
    if (!filling_.empty()) {
        // The writer blocks while 8 blocks wait and wakes when run takes one or fails.
        room_.wait(lock, [this] { return waiting_.size() < most_waiting || failed_; });
        if (failed_) {
            dropping_ = true;
            std::rethrow_exception(error_);
        }
        waiting_.push_back(std::move(filling_));
        wake_.notify_one();
    }
    filling_ = {};
    // Only a record that fits a standard block reuses a spare; a larger record gets a block of
    // exactly its size, which run does not keep.
    if (bytes <= record_block::standard_size && !spare_.empty()) {
        filling_ = std::move(spare_.back());
        spare_.pop_back();
    }
    lock.unlock();
    // The new block is allocated outside the lock, so the reading thread is not held up by it.
    if (filling_.size() == 0) filling_ = record_block(std::max(bytes, record_block::standard_size));
}

void record_pipe::finish() {
    if (!filling_.empty()) hand_over(0);
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    // error_ is cleared as it is thrown, so a later call does not throw it again.
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
}

void record_pipe::stop() noexcept {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
        dropping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void record_pipe::run() {
    while (true) {
        record_block block;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return !waiting_.empty() || done_; });
            // On stop, dropping_ ends the loop even while blocks wait; after finish, the loop ends
            // only once waiting_ is empty.
            if (dropping_ || failed_ || waiting_.empty()) return;
            block = std::move(waiting_.front());
            waiting_.pop_front();
        }
        room_.notify_one();
        try {
            read_(block);
        } catch (...) {
            const std::lock_guard<std::mutex> lock(mutex_);
            error_ = std::current_exception();
            failed_ = true;
            room_.notify_one();
            return;
        }
        block.clear();
        if (block.size() != record_block::standard_size) continue;
        const std::lock_guard<std::mutex> lock(mutex_);
        spare_.push_back(std::move(block));
    }
}
