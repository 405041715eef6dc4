// Things let go on the letting-go thread: destroyed there, in the order they
// were handed over, while the caller goes on; waiting (and the memory's
// release before it is measured) returns once they are gone.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/let_go.h"
#include "platform/process_memory.h"

namespace {

// What the destructors saw: which thing went, and on which thread.
struct destroyed_log {
    std::mutex busy;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
};

class noted {
public:
    noted(destroyed_log& log, int id, std::shared_future<void> go = {}) : log_(&log), id_(id), go_(std::move(go)) {}
    noted(noted&& other) noexcept : log_(other.log_), id_(other.id_), go_(std::move(other.go_)) {
        other.log_ = nullptr;
    }
    noted& operator=(noted&&) = delete;
    ~noted() {
        if (!log_) return;
        // Held until the caller says so; a caller that waited for it here
        // would never say so, and the wait gives up after a minute.
        if (go_.valid()) held = go_.wait_for(std::chrono::minutes(1)) == std::future_status::ready;
        const std::lock_guard<std::mutex> hold(log_->busy);
        log_->order.push_back(id_);
        log_->threads.push_back(std::this_thread::get_id());
    }
    static inline bool held = false;

private:
    destroyed_log* log_;
    int id_;
    std::shared_future<void> go_;
};

TEST(LetGo, ThingsGoOnAnotherThreadInTheirOrderWhileTheCallerGoesOn) {
    destroyed_log log;
    std::promise<void> go;
    noted::held = false;
    let_go_later(noted(log, 1, go.get_future().share()));
    std::vector<noted> many;
    many.emplace_back(log, 2);
    many.emplace_back(log, 3);
    let_go_later(std::move(many));
    let_go_later(noted(log, 4));
    {
        // The first is still held: nothing went yet, the caller is here.
        const std::lock_guard<std::mutex> hold(log.busy);
        EXPECT_TRUE(log.order.empty());
    }
    go.set_value();
    wait_for_let_go();
    EXPECT_TRUE(noted::held);
    // 1 alone, then the vector's 2 and 3 in its order, then 4.
    EXPECT_EQ(log.order, (std::vector<int>{1, 2, 3, 4}));
    ASSERT_EQ(log.threads.size(), 4u);
    for (const std::thread::id id : log.threads) {
        EXPECT_NE(id, std::this_thread::get_id());
        EXPECT_EQ(id, log.threads.front());
    }
}

TEST(LetGo, TheMemorysReleaseWaitsForWhatIsLetGo) {
    destroyed_log log;
    std::promise<void> go;
    let_go_later(noted(log, 7, go.get_future().share()));
    // Let go by another thread's word, while this one releases the memory.
    std::thread word([&go] { go.set_value(); });
    release_free_memory();
    {
        const std::lock_guard<std::mutex> hold(log.busy);
        EXPECT_EQ(log.order, (std::vector<int>{7}));
    }
    word.join();
}

}  // namespace
