/*
 * Turns each drawing call into a record in a record_pipe and passes warnings and progress straight
 * to the target sink. The pipe hands each filled block to hand_on, which reads the records back in
 * order and replays them on `target_`. Each record is a sink_record tag followed by its values and
 * then its texts. check_passed runs `feedback_->check()` once for each step the shared `passed_`
 * counter has moved on. finish must come last so that every record written reaches the target.
 */
#include "drawing/sink_thread.h"

#include <cstdint>

#include "platform/job_feedback.h"
#include "platform/record_pipe.h"

namespace {

// The tag written first in each record; for each kind, the order of values written after the tag
// must match the order its case in hand_on reads them.
enum class sink_record : uint8_t { line, circle, arc, insert, text, block };

// The most the values of one record take, without its texts.
constexpr std::size_t values_room = 128;

}  // namespace

// The pipe's callback captures `this`, so the pipe must not outlive this sink. With `feedback` or
// `passed` null, no checks are made.
sink_on_thread::sink_on_thread(drawing_sink& target, job_feedback* feedback, const std::atomic<std::size_t>* passed)
    : target_(target),
      feedback_(feedback),
      passed_(passed),
      pipe_(std::make_unique<record_pipe>([this](record_block& block) { hand_on(block); })) {}

sink_on_thread::~sink_on_thread() = default;

// Catches up on every step counted since the last call. For example, with `checked_` at 3 and the
// counter at 5, check runs twice, and it may raise job_cancelled from there.
void sink_on_thread::check_passed() {
    if (!feedback_ || !passed_) return;
    const std::size_t passed = passed_->load(std::memory_order_relaxed);
    while (checked_ < passed) {
        ++checked_;
        feedback_->check();
    }
}

// Each record asks for room for its fixed values plus the encoded size of each of its texts, so
// long layer names or block definitions still fit.
record_block& sink_on_thread::room(std::size_t bytes, std::string_view first, std::string_view second) {
    check_passed();
    return pipe_->room(bytes + record_block::text_room(first.size()) + record_block::text_room(second.size()));
}

// The pipe is finished first so that the remaining blocks are handed on. Steps counted while that
// happens are then checked too.
void sink_on_thread::finish() {
    pipe_->finish();
    check_passed();
}

void sink_on_thread::line(const point3& a, const point3& b, int colour, std::string_view layer) {
    record_block& r = room(values_room, layer);
    r.put(sink_record::line);
    r.put(a);
    r.put(b);
    r.put(colour);
    r.put_text(layer);
}

void sink_on_thread::circle(const point3& centre, double radius, int colour, std::string_view layer) {
    record_block& r = room(values_room, layer);
    r.put(sink_record::circle);
    r.put(centre);
    r.put(radius);
    r.put(colour);
    r.put_text(layer);
}

void sink_on_thread::arc(const point3& centre, double radius, double start, double end, int colour,
                         std::string_view layer) {
    record_block& r = room(values_room, layer);
    r.put(sink_record::arc);
    r.put(centre);
    r.put(radius);
    r.put(start);
    r.put(end);
    r.put(colour);
    r.put_text(layer);
}

void sink_on_thread::insert(std::string_view block, const point3& at, const point3& scale, double rotation, int colour,
                            std::string_view layer) {
    record_block& r = room(values_room, block, layer);
    r.put(sink_record::insert);
    r.put(at);
    r.put(scale);
    r.put(rotation);
    r.put(colour);
    r.put_text(block);
    r.put_text(layer);
}

void sink_on_thread::text(const tekst& style, std::string_view text, const point3& insertion, const point3& alignment,
                          double height, int rotation, int justification) {
    record_block& r = room(values_room, text, style.layer);
    r.put(sink_record::text);
    r.put(insertion);
    r.put(alignment);
    r.put(height);
    r.put(rotation);
    r.put(justification);
    r.put(style.colour);
    r.put(style.width_factor);
    r.put_text(text);
    r.put_text(style.layer);
}

void sink_on_thread::block(const std::string& name, const std::string& definition) {
    record_block& r = room(values_room, name, definition);
    r.put(sink_record::block);
    r.put_text(name);
    r.put_text(definition);
}

// Warnings and progress skip the pipe, so they can reach the target before records still waiting
// in it.
void sink_on_thread::warning(const error_spec& warning) { target_.warning(warning); }

void sink_on_thread::progress(int position) { target_.progress(position); }

// Reads records until the block is used up. Each case reads its values in the order the matching
// writer put them.
void sink_on_thread::hand_on(record_block& block) {
    while (!block.read_all()) {
        switch (block.get<sink_record>()) {
            case sink_record::line: {
                const auto a = block.get<point3>();
                const auto b = block.get<point3>();
                const int colour = block.get<int>();
                target_.line(a, b, colour, block.get_text());
                break;
            }
            case sink_record::circle: {
                const auto centre = block.get<point3>();
                const auto radius = block.get<double>();
                const int colour = block.get<int>();
                target_.circle(centre, radius, colour, block.get_text());
                break;
            }
            case sink_record::arc: {
                const auto centre = block.get<point3>();
                const auto radius = block.get<double>();
                const auto start = block.get<double>();
                const auto end = block.get<double>();
                const int colour = block.get<int>();
                target_.arc(centre, radius, start, end, colour, block.get_text());
                break;
            }
            case sink_record::insert: {
                const auto at = block.get<point3>();
                const auto scale = block.get<point3>();
                const auto rotation = block.get<double>();
                const int colour = block.get<int>();
                // The name is read into a local first because the order in which function
                // arguments are evaluated is unspecified. Two get_text calls in one argument list
                // could swap the block name and the layer.
                const std::string_view name = block.get_text();
                target_.insert(name, at, scale, rotation, colour, block.get_text());
                break;
            }
            case sink_record::text: {
                const auto insertion = block.get<point3>();
                const auto alignment = block.get<point3>();
                const auto height = block.get<double>();
                const int rotation = block.get<int>();
                const int justification = block.get<int>();
                // Only the colour, width factor and layer travel in the record. Any other field of
                // `style_` reaches the target as `style_` already holds it.
                style_.colour = block.get<decltype(style_.colour)>();
                style_.width_factor = block.get<double>();
                const std::string_view shown = block.get_text();
                style_.layer = block.get_text();
                target_.text(style_, shown, insertion, alignment, height, rotation, justification);
                break;
            }
            case sink_record::block: {
                // The texts are copied into members because block takes std::string references.
                // They are read name first, as the writer put them.
                name_ = block.get_text();
                definition_ = block.get_text();
                target_.block(name_, definition_);
                break;
            }
        }
    }
}
