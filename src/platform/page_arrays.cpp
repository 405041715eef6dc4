#include "platform/page_arrays.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "platform/page_buffer.h"

namespace {

// The rooms of whole large pages let go, kept for the next array of the
// same size: a drawing's lists are made again with the same sizes each
// time its sheet is drawn, and room already in memory is taken without the
// system clearing fresh pages for it. What is kept stays within a budget;
// the room kept longest goes first.
class kept_rooms {
public:
    static constexpr std::size_t budget = std::size_t{512} << 20;

    void* take(std::size_t bytes) {
        const std::lock_guard<std::mutex> lock(busy_);
        for (std::size_t i = rooms_.size(); i-- > 0;)
            if (rooms_[i].bytes == bytes) {
                void* p = rooms_[i].p;
                rooms_.erase(rooms_.begin() + static_cast<std::ptrdiff_t>(i));
                total_ -= bytes;
                return p;
            }
        return nullptr;
    }
    void keep(void* p, std::size_t bytes) noexcept {
        std::vector<room> gone;
        {
            const std::lock_guard<std::mutex> lock(busy_);
            try {
                rooms_.push_back({p, bytes});
            } catch (...) {
                gone.push_back({p, bytes});
            }
            if (gone.empty()) {
                total_ += bytes;
                std::size_t first = 0;
                std::size_t freed = 0;
                while (total_ - freed > budget && first < rooms_.size()) freed += rooms_[first++].bytes;
                for (std::size_t i = 0; i < first; ++i) page_buffer::free_released(rooms_[i].p);
                rooms_.erase(rooms_.begin(), rooms_.begin() + static_cast<std::ptrdiff_t>(first));
                total_ -= freed;
            }
        }
        for (const room& r : gone) page_buffer::free_released(r.p);
    }
    void release() noexcept {
        const std::lock_guard<std::mutex> lock(busy_);
        for (const room& r : rooms_) page_buffer::free_released(r.p);
        rooms_.clear();
        total_ = 0;
    }

private:
    struct room {
        void* p;
        std::size_t bytes;
    };
    std::mutex busy_;
    std::vector<room> rooms_;  // the room let go last at the end
    std::size_t total_ = 0;
};

kept_rooms& kept() {
    // Never destroyed: an array may be let go after the static objects.
    static kept_rooms* const k = new kept_rooms;
    return *k;
}

std::size_t whole_pages(std::size_t bytes) {
    constexpr std::size_t page = page_buffer::large_page;
    return (bytes + page - 1) / page * page;
}

}  // namespace

void* take_array_room(std::size_t bytes) {
    if (bytes < page_buffer::large_page) return ::operator new(bytes);
    const std::size_t whole = whole_pages(bytes);
    if (void* p = kept().take(whole)) return p;
    return page_buffer(whole).release();
}

void give_array_room(void* p, std::size_t bytes, bool keep) noexcept {
    if (bytes < page_buffer::large_page) ::operator delete(p);
    else if (p && keep) kept().keep(p, whole_pages(bytes));
    else if (p) page_buffer::free_released(p);
}

void release_array_rooms() noexcept { kept().release(); }
