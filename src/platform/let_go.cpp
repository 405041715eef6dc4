#include "platform/let_go.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// One thread, started with the first thing handed over, destroys the things
// in the order they came. It ends as the program ends, once it has
// destroyed what it still holds.
class let_go_thread {
public:
    let_go_thread() = default;
    let_go_thread(const let_go_thread&) = delete;
    let_go_thread& operator=(const let_go_thread&) = delete;
    ~let_go_thread() {
        {
            const std::lock_guard<std::mutex> hold(busy_);
            stopping_ = true;
        }
        work_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    void hand_over(std::unique_ptr<let_go_item> item) {
        {
            const std::lock_guard<std::mutex> hold(busy_);
            if (start_locked()) {
                waiting_.push_back(std::move(item));
                ++handed_;
            }
        }
        // Without the thread, the item is destroyed here (after the lock).
        if (!item) work_.notify_one();
    }

    void wait() {
        std::unique_lock<std::mutex> hold(busy_);
        const unsigned long long until = handed_;
        done_.wait(hold, [this, until] { return destroyed_ >= until; });
    }

private:
    std::mutex busy_;
    std::condition_variable work_;
    std::condition_variable done_;
    std::deque<std::unique_ptr<let_go_item>> waiting_;
    unsigned long long handed_ = 0;
    unsigned long long destroyed_ = 0;
    bool stopping_ = false;
    bool failed_ = false;  // the thread could not be started
    std::thread thread_;

    // Whether the thread runs (started now when it did not).
    bool start_locked() {
        if (thread_.joinable()) return true;
        if (failed_) return false;
        try {
            thread_ = std::thread([this] { run(); });
        } catch (...) {
            failed_ = true;
            return false;
        }
        return true;
    }

    void run() {
        std::unique_lock<std::mutex> hold(busy_);
        for (;;) {
            work_.wait(hold, [this] { return stopping_ || !waiting_.empty(); });
            if (waiting_.empty()) return;
            std::unique_ptr<let_go_item> item = std::move(waiting_.front());
            waiting_.pop_front();
            hold.unlock();
            item.reset();
            hold.lock();
            ++destroyed_;
            done_.notify_all();
        }
    }
};

let_go_thread& letting_go() {
    static let_go_thread t;
    return t;
}

}  // namespace

void hand_over_to_let_go(std::unique_ptr<let_go_item> item) {
    if (item) letting_go().hand_over(std::move(item));
}

void wait_for_let_go() { letting_go().wait(); }
