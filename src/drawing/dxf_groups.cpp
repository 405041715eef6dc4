#include "drawing/dxf_groups.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include "drawing/dxf_sections.h"
#include "platform/files.h"
#include "platform/job_feedback.h"
#include "platform/line_breaks.h"
#include "platform/number_text.h"

namespace {

// The code lines of the codes the drawing file uses, "0\r\n" to "1071\r\n",
// ready to copy.
struct code_text {
    char text[8];
    uint8_t size;
};
constexpr int ready_codes = 1072;

constexpr std::array<code_text, ready_codes> make_code_texts() {
    std::array<code_text, ready_codes> texts{};
    for (int code = 0; code < ready_codes; ++code) {
        char digits[4] = {};
        int n = 0;
        int v = code;
        do {
            digits[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v > 0);
        code_text& t = texts[static_cast<std::size_t>(code)];
        for (int i = 0; i < n; ++i) t.text[i] = digits[n - 1 - i];
        t.text[n] = '\r';
        t.text[n + 1] = '\n';
        t.size = static_cast<uint8_t>(n + 2);
    }
    return texts;
}
constexpr std::array<code_text, ready_codes> code_texts = make_code_texts();

// Longest code line: a sign, ten digits, CR LF.
constexpr std::size_t code_room = 13;

char* put_code(char* at, int code) {
    if (code >= 0 && code < ready_codes) {
        const code_text& t = code_texts[static_cast<std::size_t>(code)];
        std::memcpy(at, t.text, 8);  // the room asked always covers 8
        return at + t.size;
    }
    at = std::to_chars(at, at + 11, code).ptr;
    *at++ = '\r';
    *at++ = '\n';
    return at;
}

// The entity and table-entry types that carry a handle.
bool takes_handle(std::string_view type) {
    switch (type.size()) {
        case 3: return type == "ARC";
        case 4: return type == "LINE" || type == "TEXT";
        case 5: return type == "BLOCK" || type == "SOLID" || type == "STYLE";
        case 6: return type == "ENDBLK" || type == "CIRCLE" || type == "INSERT" || type == "VERTEX" || type == "SEQEND";
        case 7: return type == "ELLIPSE";
        case 8: return type == "POLYLINE";
        default: return false;
    }
}

// "5", the handle in upper-case hexadecimal, each line ended.
std::string_view handle_group(char (&buffer)[24], int handle) {
    buffer[0] = '5';
    buffer[1] = '\r';
    buffer[2] = '\n';
    char* end = std::to_chars(buffer + 3, buffer + 20, handle, 16).ptr;
    for (char* c = buffer + 3; c < end; ++c)
        if (*c >= 'a' && *c <= 'f') *c = static_cast<char>(*c - 'a' + 'A');
    *end++ = '\r';
    *end++ = '\n';
    return {buffer, static_cast<std::size_t>(end - buffer)};
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The next line of `text` from `at` without its line end, which goes to
// `ending`; `at` moves past both.
std::string_view next_line(std::string_view text, std::size_t& at, std::string_view& ending) {
    const std::size_t start = at;
    const std::size_t end = find_line_break(text, start);
    if (end == std::string_view::npos) {
        at = text.size();
        ending = {};
        return text.substr(start);
    }
    std::size_t after = end + 1;
    if (text[end] == '\r' && after < text.size() && text[after] == '\n') ++after;
    at = after;
    ending = text.substr(end, after - end);
    return text.substr(start, end - start);
}

// The chunks of the standard size that writers gave back, handed out again
// to the next writer, so that a drawing made again finds its memory ready
// (touched, its pages mapped) instead of asking the system for it anew.
// Process-wide and never destroyed, so that a writer destroyed late still
// finds it.
class spare_chunks {
public:
    static spare_chunks& pool() {
        static spare_chunks* const chunks = new spare_chunks;
        return *chunks;
    }
    page_buffer take() {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (chunks_.empty()) return {};
        page_buffer c = std::move(chunks_.back());
        chunks_.pop_back();
        return c;
    }
    // Keeps at most `most_kept` chunks: the memory of an ordinary drawing
    // stays ready, a very large drawing's rest goes back to the system.
    void give(page_buffer c) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (chunks_.size() < most_kept) chunks_.push_back(std::move(c));
    }
    // The largest list of handle offsets given back, emptied.
    std::vector<std::size_t> take_offsets() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(offsets_, {});
    }
    void give_offsets(std::vector<std::size_t> offsets) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (offsets.capacity() <= offsets_.capacity()) return;
        offsets.clear();
        offsets_ = std::move(offsets);
    }

private:
    static constexpr std::size_t most_kept = 32;
    std::mutex mutex_;
    std::vector<page_buffer> chunks_;
    std::vector<std::size_t> offsets_;
};

}  // namespace

// The thread that writes the full chunks into the file while the next ones
// fill: each piece of bytes with the offsets of its handles, in file order.
// A piece that brings its chunk along lets it go once written (back to the
// spare chunks), and while a few chunks wait, the writer waits too: the
// memory of a drawing does not grow with its file.
class dxf_group_output::chunk_streamer {
public:
    chunk_streamer(OutputFile& file, int* handle) : file_(file), handle_(handle), thread_([this] { run(); }) {}
    ~chunk_streamer() { wait(); }
    chunk_streamer(const chunk_streamer&) = delete;
    chunk_streamer& operator=(const chunk_streamer&) = delete;

    // The bytes [from, to) at `data` (file offset `from`); `handles` the
    // offsets in (from, to] a handle goes in at; `owned`, when given, the
    // chunk that holds them, let go once they are written.
    void add(const char* data, std::size_t from, std::size_t to, std::vector<std::size_t> handles,
             page_buffer owned = {}) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            room_.wait(lock, [this] { return pieces_.size() < most_waiting; });
            pieces_.push_back(piece{data, from, to, std::move(handles), std::move(owned)});
        }
        wake_.notify_one();
    }
    // Waits until every piece is written; then the thread ends.
    void wait() noexcept {
        if (!thread_.joinable()) return;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    std::exception_ptr error() const { return error_; }

private:
    // Chunks that may wait for the thread before the writer waits.
    static constexpr std::size_t most_waiting = 8;

    struct piece {
        const char* data;
        std::size_t from;
        std::size_t to;
        std::vector<std::size_t> handles;
        page_buffer owned;
    };

    void run() {
        while (true) {
            piece p;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return done_ || !pieces_.empty(); });
                if (pieces_.empty()) return;
                p = std::move(pieces_.front());
                pieces_.pop_front();
            }
            room_.notify_one();
            if (!error_) {
                try {
                    write(p);
                    // Flushed while no chunk waits.
                    if (idle()) file_.flush_to_disk();
                } catch (...) {
                    error_ = std::current_exception();
                }
            }
            if (p.owned && p.owned.size() == chunk_size) spare_chunks::pool().give(std::move(p.owned));
        }
    }

    bool idle() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return pieces_.empty() && !done_;
    }

    void write(const piece& p) {
        char hex[24];
        std::size_t at = p.from;
        if (handle_)
            for (const std::size_t h : p.handles) {
                if (h > at) file_.write(std::string_view(p.data + (at - p.from), h - at));
                at = h;
                file_.write(handle_group(hex, ++*handle_));
            }
        if (p.to > at) file_.write(std::string_view(p.data + (at - p.from), p.to - at));
    }

    OutputFile& file_;
    int* const handle_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable room_;  // a piece was taken: the writer may add one
    std::deque<piece> pieces_;
    bool done_ = false;
    std::exception_ptr error_;  // the first failure; nothing is written after it
    std::thread thread_;        // last: starts when the rest is ready
};

namespace {

constexpr std::size_t default_drawing_budget = std::size_t{2} << 30;
std::atomic<std::size_t> budget_set{0};

}  // namespace

std::size_t drawing_budget() {
    const std::size_t set = budget_set.load();
    return set == 0 ? default_drawing_budget : set;
}

void set_drawing_budget(std::size_t bytes) { budget_set.store(bytes); }

drawing_too_large::drawing_too_large(std::size_t limit)
    : Exception("The drawing passed its budget of " + std::to_string(limit) + " bytes"), budget(limit) {}

dxf_group_output::dxf_group_output() : handle_at_(spare_chunks::pool().take_offsets()), budget_(drawing_budget()) {}

dxf_group_output::~dxf_group_output() {
    stop_streaming();
    give_back(0);
    spare_chunks::pool().give_offsets(std::move(handle_at_));
}

void dxf_group_output::give_back(std::size_t keep) {
    for (std::size_t i = keep; i < chunks_.size(); ++i)
        if (chunks_[i].capacity == chunk_size) spare_chunks::pool().give(std::move(chunks_[i].data));
    chunks_.resize(std::min(keep, chunks_.size()));
}

void dxf_group_output::close_chunk() {
    if (chunks_.empty()) return;
    const std::size_t used = static_cast<std::size_t>(cur_ - start_);
    chunks_.back().used = used;
    closed_ += used;
}

void dxf_group_output::next_chunk(std::size_t n) {
    // A chunk boundary: the budget, then a request to stop. The chunks are
    // as they were, so the streaming (if any) ends cleanly.
    if (size() >= budget_) throw drawing_too_large(budget_);
    if (passed_) passed_->fetch_add(1, std::memory_order_relaxed);
    else if (feedback_) feedback_->check();
    close_chunk();
    if (streamer_ && !chunks_.empty()) {
        // The full chunk goes to the file, and with it its memory.
        chunk full = std::move(chunks_.back());
        chunks_.pop_back();
        const char* const data = full.data.get();
        hand_over(data, closed_ - full.used, closed_, std::move(full.data));
        released_ = closed_;
    }
    const std::size_t size = std::max(n, chunk_size);
    chunk c;
    if (size == chunk_size) c.data = spare_chunks::pool().take();
    if (!c.data) c.data = page_buffer(size);
    c.capacity = size;
    start_ = cur_ = c.data.get();
    end_ = start_ + size;
    chunks_.push_back(std::move(c));
}

void dxf_group_output::put(std::string_view bytes) {
    while (!bytes.empty()) {
        if (cur_ == end_) next_chunk(1);
        const std::size_t n = std::min(bytes.size(), static_cast<std::size_t>(end_ - cur_));
        std::memcpy(cur_, bytes.data(), n);
        cur_ += n;
        bytes.remove_prefix(n);
    }
}

// The value, each line break a blank, then CR LF.
void dxf_group_output::value_line(std::string_view value) {
    while (true) {
        const std::size_t n = std::min(value.size(), chunk_size);
        char* at = room(n + 2);
        for (std::size_t i = 0; i < n; ++i) {
            const char c = value[i];
            at[i] = c == '\r' || c == '\n' ? ' ' : c;
        }
        cur_ = at + n;
        value.remove_prefix(n);
        if (value.empty()) break;
    }
    cur_[0] = '\r';
    cur_[1] = '\n';
    cur_ += 2;
}

void dxf_group_output::after_group(int code, std::string_view value) {
    if (code == 0 && takes_handle(value)) handle_at_.push_back(size());
}

std::string_view dxf_group_output::layer_spelling(std::string_view name) {
    if (last_known_ && name == last_layer_) return last_spelling_;
    last_spelling_ = layers_->spelling(name);
    last_layer_.assign(name);
    last_known_ = true;
    return last_spelling_;
}

void dxf_group_output::group(int code, std::string_view value) {
    if (code == 8 && layers_) value = layer_spelling(value);
    if (value.size() <= 256) {
        // One room check for the whole group.
        char* at = put_code(room(code_room + value.size() + 2), code);
        for (const char c : value) *at++ = c == '\r' || c == '\n' ? ' ' : c;
        at[0] = '\r';
        at[1] = '\n';
        cur_ = at + 2;
    } else {
        cur_ = put_code(room(code_room), code);
        value_line(value);
    }
    after_group(code, value);
}

void dxf_group_output::spelt_layer(std::string_view spelling) {
    const layer_spellings* layers = std::exchange(layers_, nullptr);
    group(8, spelling);
    layers_ = layers;
}

void dxf_group_output::group(int code, int value) {
    char* at = put_code(room(code_room + 16), code);
    at = std::to_chars(at, at + 12, value).ptr;
    at[0] = '\r';
    at[1] = '\n';
    cur_ = at + 2;
}

char* dxf_group_output::put_real(char* at, double value) {
    if (value == 0) return put_general_text(at, value, 15, '.');
    constexpr uint64_t empty_bits = 0x7FF8000000000001u;  // a NaN, never written here
    if (!real_texts_) {
        real_texts_ = std::make_unique_for_overwrite<std::array<real_text, std::size_t{1} << real_slot_bits>>();
        for (real_text& slot : *real_texts_) slot.bits = empty_bits;
    }
    const auto bits = std::bit_cast<uint64_t>(value);
    real_text& slot = (*real_texts_)[(bits * 0x9E3779B97F4A7C15u) >> (64 - real_slot_bits)];
    static_assert(sizeof slot.text + 1 <= general_text_room);
    if (slot.bits == bits) {
        // The whole slot's text at once: what lies past its length is room.
        std::memcpy(at, slot.text, sizeof slot.text);
        return at + slot.length;
    }
    char* end = put_general_text(at, value, 15, '.');
    const auto length = static_cast<std::size_t>(end - at);
    if (length <= sizeof slot.text) {
        slot.bits = bits;
        std::memcpy(slot.text, at, length);
        slot.length = static_cast<uint8_t>(length);
    }
    return end;
}

void dxf_group_output::group(int code, double value) {
    if (!std::isfinite(value)) {
        group(code, std::string_view(dxf_real_text(value)));
        return;
    }
    // The general form straight into the chunk, with "." as the file has it.
    char* at = put_code(room(code_room + general_text_room + 2), code);
    at = put_real(at, value);
    at[0] = '\r';
    at[1] = '\n';
    cur_ = at + 2;
}

void dxf_group_output::point(int code, const point3& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
        group(code, p.x);
        group(code + 10, p.y);
        group(code + 20, p.z);
        return;
    }
    // The three groups with one room check.
    constexpr std::size_t group_room = code_room + general_text_room + 2;
    char* at = room(3 * group_room);
    for (const auto& [offset, value] : {std::pair{0, p.x}, std::pair{10, p.y}, std::pair{20, p.z}}) {
        at = put_code(at, code + offset);
        at = put_real(at, value);
        at[0] = '\r';
        at[1] = '\n';
        at += 2;
    }
    cur_ = at;
}

void dxf_group_output::lines(std::string_view text) {
    // Group by group, so that the layers and handles come out as group()
    // gives them.
    std::size_t at = 0;
    std::string_view ending;
    while (at < text.size()) {
        const std::string_view code_line = next_line(text, at, ending);
        put(code_line);
        put(ending);
        if (at >= text.size()) break;
        std::string_view value_ending;
        std::string_view value = next_line(text, at, value_ending);
        const std::string_view code = trimmed(code_line);
        if (code == "8" && layers_) value = layer_spelling(value);
        put(value);
        put(value_ending);
        if (code == "0") after_group(0, value);
    }
}

void dxf_group_output::spell_layers(const layer_spellings* layers) {
    layers_ = layers;
    last_known_ = false;
}

void dxf_group_output::hand_over(const char* data, std::size_t offset, std::size_t to, page_buffer owned) {
    if (to <= streamed_) return;
    std::size_t i = handles_handed_;
    while (i < handle_at_.size() && handle_at_[i] <= to) ++i;
    std::vector<std::size_t> handles(handle_at_.begin() + static_cast<std::ptrdiff_t>(handles_handed_),
                                     handle_at_.begin() + static_cast<std::ptrdiff_t>(i));
    // The offsets handed over are not kept: only those still to come.
    handle_at_.erase(handle_at_.begin(), handle_at_.begin() + static_cast<std::ptrdiff_t>(i));
    handles_handed_ = 0;
    streamer_->add(data + (streamed_ - offset), streamed_, to, std::move(handles), std::move(owned));
    streamed_ = to;
}

void dxf_group_output::start_streaming(OutputFile& file, int* handle) {
    stop_streaming();
    streamed_ = 0;
    handles_handed_ = 0;
    streamer_ = std::make_unique<chunk_streamer>(file, handle);
    // The chunks already full, each let go once written; the others as
    // each fills.
    std::size_t offset = released_;
    while (chunks_.size() > 1) {
        chunk full = std::move(chunks_.front());
        chunks_.erase(chunks_.begin());
        const char* const data = full.data.get();
        hand_over(data, offset, offset + full.used, std::move(full.data));
        offset += full.used;
        released_ = offset;
    }
}

void dxf_group_output::finish_streaming() {
    if (!streamer_) return;
    if (!chunks_.empty()) hand_over(start_, closed_, size());
    streamer_->wait();
    const std::exception_ptr error = streamer_->error();
    streamer_.reset();
    if (error) std::rethrow_exception(error);
}

void dxf_group_output::stop_streaming() noexcept {
    if (!streamer_) return;
    streamer_->wait();
    streamer_.reset();
}

template <class Sink>
void dxf_group_output::stream(Sink&& sink, int* handle, std::size_t from, std::size_t to) const {
    to = std::min(to, size());
    if (from >= to) return;
    if (from < released_) throw std::logic_error("the groups streamed into the file are no longer kept");
    auto next = handle ? std::lower_bound(handle_at_.begin(), handle_at_.end(), from) : handle_at_.end();
    // A handle at `from` belongs to the group before it.
    while (next != handle_at_.end() && *next == from && from > 0) ++next;
    std::size_t offset = released_;  // of the chunk
    char hex[24];
    for (std::size_t i = 0; i < chunks_.size() && offset < to; ++i) {
        const chunk& c = chunks_[i];
        const std::size_t used = i + 1 == chunks_.size() ? static_cast<std::size_t>(cur_ - start_) : c.used;
        const std::size_t chunk_end = offset + used;
        std::size_t at = std::max(from, offset);
        const std::size_t stop = std::min(to, chunk_end);
        while (at < stop) {
            std::size_t piece_end = stop;
            if (next != handle_at_.end() && *next <= stop) piece_end = *next;
            if (piece_end > at) sink(std::string_view(c.data.get() + (at - offset), piece_end - at));
            at = piece_end;
            if (next != handle_at_.end() && *next == at && at <= stop) {
                // A group that ends a chunk gets its handle here, not at the
                // next chunk's start.
                sink(handle_group(hex, ++*handle));
                ++next;
                if (at == stop) break;
            }
        }
        offset = chunk_end;
    }
}

const std::string& dxf_group_output::bytes() const {
    if (released_ > 0) throw std::logic_error("the groups streamed into the file are no longer kept");
    text_.clear();
    text_.reserve(size());
    for (std::size_t i = 0; i < chunks_.size(); ++i) {
        const std::size_t used = i + 1 == chunks_.size() ? static_cast<std::size_t>(cur_ - start_) : chunks_[i].used;
        text_.append(chunks_[i].data.get(), used);
    }
    return text_;
}

std::string dxf_group_output::take() {
    std::string text = bytes();
    clear();
    text_.clear();
    return text;
}

void dxf_group_output::clear() {
    stop_streaming();
    give_back(1);
    if (!chunks_.empty()) {
        chunk& first = chunks_.front();
        start_ = cur_ = first.data.get();
        end_ = start_ + first.capacity;
        first.used = 0;
    }
    closed_ = 0;
    released_ = 0;
    handle_at_.clear();
}

std::string dxf_group_output::text_with_handles() const {
    std::string text;
    text.reserve(size() + handle_at_.size() * 10);
    int handle = 100;
    stream([&text](std::string_view piece) { text.append(piece); }, &handle, 0, SIZE_MAX);
    return text;
}

void dxf_group_output::write_to(OutputFile& file, int* handle, std::size_t from, std::size_t to) const {
    stream([&file](std::string_view piece) { file.write(piece); }, handle, from, to);
}
