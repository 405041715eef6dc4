// A sink that hands what the painters draw to another sink on a thread of
// its own, so that the drawing file's encoder (and the model it keeps)
// works while the painters go on. The entities and the blocks go over in
// the order drawn; a text with the colour, width factor and layer of its
// style, all a sink takes of it. The warnings and the progress go to the
// other sink at once, on the painters' thread.
//
// A request to stop is looked for on the painters' thread: once for each
// chunk boundary the other sink's groups have passed (dxf_group_output's
// count_chunks), as the encoder itself would have looked. A failure of the
// other sink (its budget passed, a full disc) comes out of a later entity
// or of finish(), with what the painters drew after it dropped.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "drawing/drawing_sink.h"

class job_feedback;
class record_block;
class record_pipe;

class sink_on_thread final : public drawing_sink {
public:
    // `target` and `feedback` (nullptr: none) must outlive the sink;
    // `passed` counts the chunk boundaries the target's groups passed.
    sink_on_thread(drawing_sink& target, job_feedback* feedback, const std::atomic<std::size_t>* passed);
    // Drops what waits.
    ~sink_on_thread() override;
    sink_on_thread(const sink_on_thread&) = delete;
    sink_on_thread& operator=(const sink_on_thread&) = delete;

    // Waits until the target has taken everything drawn, and looks for a
    // request to stop at the boundaries it passed meanwhile; the target's
    // failure comes out here.
    void finish();

    void line(const point3& a, const point3& b, int colour, std::string_view layer) override;
    void circle(const point3& centre, double radius, int colour, std::string_view layer) override;
    void arc(const point3& centre, double radius, double start, double end, int colour,
             std::string_view layer) override;
    void insert(std::string_view block, const point3& at, const point3& scale, double rotation, int colour,
                std::string_view layer) override;
    void text(const tekst& style, std::string_view text, const point3& insertion, const point3& alignment,
              double height, int rotation, int justification) override;
    void block(const std::string& name, const std::string& definition) override;
    void warning(const error_spec& warning) override;
    void progress(int position) override;

private:
    // The block to write a record of `bytes` (its kind and values) plus
    // the texts given into, after the checks due.
    record_block& room(std::size_t bytes, std::string_view first = {}, std::string_view second = {});
    void check_passed();
    // On the pipe's thread: each record to the target.
    void hand_on(record_block& block);

    drawing_sink& target_;
    job_feedback* const feedback_;
    const std::atomic<std::size_t>* const passed_;
    std::size_t checked_ = 0;
    tekst style_;  // the style handed on (the pipe's thread's)
    std::string name_;
    std::string definition_;
    // Last: its thread stops before the rest goes.
    std::unique_ptr<record_pipe> pipe_;
};
