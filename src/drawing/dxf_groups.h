// The groups of a drawing file as they are written: a code line and a value
// line, each ended by CR LF. They go into chunks of a fixed size kept in
// memory (a full chunk is never moved or copied) and stream into the file,
// at the end or, once asked, as each chunk fills (each chunk then let go
// once it is in the file); the handles are put in on the way, numbered in
// file order. The chunks a finished writer leaves serve the next one.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/geometry.h"
#include "platform/exceptions.h"
#include "platform/page_buffer.h"

class OutputFile;
class job_feedback;
class layer_spellings;

// The most bytes one drawing may write: 2 GiB, far beyond any real
// project's sheet (the largest benchmark sheet has 430 MB); a drawing that
// writes more is stopped (drawing_too_large). A test may set a smaller
// budget; 0 puts the default back. Read by each group sink when it is made.
std::size_t drawing_budget();
void set_drawing_budget(std::size_t bytes);

// A drawing stopped by the sink at its budget.
class drawing_too_large : public Exception {
public:
    explicit drawing_too_large(std::size_t budget);
    std::size_t budget;
};

class dxf_group_output {
public:
    // Bytes per chunk: one chunk goes to the file in one write.
    static constexpr std::size_t chunk_size = std::size_t{1} << 21;

    dxf_group_output();
    ~dxf_group_output();
    dxf_group_output(const dxf_group_output&) = delete;
    dxf_group_output& operator=(const dxf_group_output&) = delete;

    // The code without padding, then the value (a line break in it becomes a blank).
    void group(int code, std::string_view value);
    // A whole number in decimal.
    void group(int code, int value);
    // A real in the drawing file's form (dxf_real_text).
    void group(int code, double value);
    // Text already in the form of groups (a symbol block), whole lines as
    // they stand; its layer groups and entity types are seen as those of
    // group() are.
    void lines(std::string_view text);
    // The three groups code, code + 10 and code + 20 with x, y and z.
    void point(int code, const point3& p);

    // From now on each layer group (code 8) carries the spelling `layers`
    // gives its name (nullptr: as it stands). `layers` must outlive the
    // groups written.
    void spell_layers(const layer_spellings* layers);
    // A layer group (code 8) of a name already in the spelling `layers` gives it.
    void spelt_layer(std::string_view spelling);

    // At each chunk boundary (every 2 MB written) the sink raises
    // drawing_too_large once its groups have passed the drawing budget, and
    // checks `feedback` (nullptr: none), which raises job_cancelled when
    // the job was asked to stop. `feedback` must outlive the groups written.
    void watch(job_feedback* feedback) { feedback_ = feedback; }
    job_feedback* watched() const { return feedback_; }
    // From now on each chunk boundary is counted in `passed` (nullptr: no
    // more) in place of checking the feedback there: for groups written on a
    // thread other than the one that must look at the feedback (which
    // checks once for each boundary counted).
    void count_chunks(std::atomic<std::size_t>* passed) { passed_ = passed; }

    // The bytes written so far (without handles).
    std::size_t size() const { return closed_ + static_cast<std::size_t>(cur_ - start_); }
    // The groups as written (without handles); those streamed into a file
    // are no longer kept (std::logic_error).
    const std::string& bytes() const;
    std::string take();
    void clear();
    // Each code-0 group of an entity or table-entry type that carries a
    // handle is noted as it is written; the handles themselves go in when
    // the groups are written out, numbered in the order they are written.

    // The groups with a handle group ("5", upper-case hexadecimal, the
    // first 0x65) after each noted group.
    std::string text_with_handles() const;
    // Streams the bytes [from, to) into `file`; with `handle`, each noted
    // group is followed by the handle after *handle, which it advances.
    void write_to(OutputFile& file, int* handle, std::size_t from = 0, std::size_t to = SIZE_MAX) const;

    // From now on each chunk, once full, streams into `file` on a thread of
    // its own while the next one fills (the bytes written so far first), as
    // write_to(file, handle) would write them, and is let go once written
    // (while a few full chunks wait for the thread, the writer waits too);
    // the groups are then only appended (no clear() or take(), and neither
    // bytes() nor write_to() reach what was streamed). `file` and `handle`
    // must outlive the streaming.
    void start_streaming(OutputFile& file, int* handle);
    bool streaming() const { return streamer_ != nullptr; }
    // The rest into the file, and waits until all is written there; an
    // exception of the streaming thread comes out here.
    void finish_streaming();
    // Waits for the chunks handed over and writes no more.
    void stop_streaming() noexcept;

private:
    struct chunk {
        page_buffer data;
        std::size_t used = 0;
        std::size_t capacity = 0;
    };
    // Room for at least `n` more bytes in the current chunk.
    char* room(std::size_t n) {
        if (static_cast<std::size_t>(end_ - cur_) < n) next_chunk(n);
        return cur_;
    }
    void next_chunk(std::size_t n);
    // Hands the standard-size chunks from index `keep` on to the next
    // writer and drops the others from there on.
    void give_back(std::size_t keep);
    void close_chunk();
    void put(std::string_view bytes);
    void value_line(std::string_view value);
    void after_group(int code, std::string_view value);
    std::string_view layer_spelling(std::string_view name);
    // The finite `value` in the file's form at `at` (as put_general_text
    // writes it, with the same room); returns the end.
    char* put_real(char* at, double value);
    template <class Sink>
    void stream(Sink&& sink, int* handle, std::size_t from, std::size_t to) const;

    class chunk_streamer;
    // Hands the bytes [streamed_, to) of the chunk at `data` (its first
    // byte at offset `offset`) to the streaming thread with their handles;
    // `owned`, when given, is that chunk, let go once written.
    void hand_over(const char* data, std::size_t offset, std::size_t to, page_buffer owned = {});

    std::vector<chunk> chunks_;
    char* start_ = nullptr;  // the current chunk
    char* cur_ = nullptr;
    char* end_ = nullptr;
    std::size_t closed_ = 0;              // bytes in the chunks before the current one
    std::size_t released_ = 0;            // bytes streamed into the file and let go
    std::vector<std::size_t> handle_at_;  // offsets the handles go in at
    const layer_spellings* layers_ = nullptr;
    job_feedback* feedback_ = nullptr;
    std::atomic<std::size_t>* passed_ = nullptr;
    std::size_t budget_;
    std::string last_layer_;
    std::string_view last_spelling_;
    // The texts of the reals written so far by their bits, one for each
    // slot (a sheet writes the same values again and again: a row's
    // heights, a node's chainage in every row); made at the first real.
    struct real_text {
        uint64_t bits;
        char text[23];
        uint8_t length;
    };
    static constexpr int real_slot_bits = 12;
    std::unique_ptr<std::array<real_text, std::size_t{1} << real_slot_bits>> real_texts_;
    bool last_known_ = false;
    mutable std::string text_;  // what bytes() gives
    std::unique_ptr<chunk_streamer> streamer_;
    std::size_t streamed_ = 0;        // bytes handed to the streaming thread
    std::size_t handles_handed_ = 0;  // entries of handle_at_ handed with them (none kept once handed)
};
