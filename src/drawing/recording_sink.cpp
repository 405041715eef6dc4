/*
 * Implements the two sinks that write no file. Each drawing call of a counting sink only adds one
 * to its kind's count, and every entities_per_check-th entity runs check(), which compares the
 * total with the budget and then asks the job feedback whether to stop. Blocks are kept in the
 * order first given, and warnings in the order received. The recording sink calls the counting
 * base before it stores anything, then keeps one drawn_entity per call, filling only the fields
 * its kind uses.
 */
#include "drawing/recording_sink.h"

#include <numeric>
#include <utility>

#include "drawing/dxf_groups.h"
#include "platform/job_feedback.h"

counting_sink::counting_sink() : budget_bytes_(drawing_budget()) {}

void counting_sink::check() {
    since_check_ = 0;
    // The limit is an entity count: a budget of 33554432 bytes allows 1048576 entities. Because
    // this runs only at multiples of 16384, the drawing ends at 1064960 entities, the first check
    // past the limit. The budget is tested before the feedback, so a drawing that is both too
    // large and cancelled raises drawing_too_large.
    if (total() > budget_bytes_ / least_entity_bytes) throw drawing_too_large(budget_bytes_);
    if (feedback_) feedback_->check();
}

void counting_sink::line(const point3&, const point3&, int, std::string_view) { counted(drawn_kind::line); }

void counting_sink::circle(const point3&, double, int, std::string_view) { counted(drawn_kind::circle); }

void counting_sink::arc(const point3&, double, double, double, int, std::string_view) { counted(drawn_kind::arc); }

void counting_sink::insert(std::string_view, const point3&, const point3&, double, int, std::string_view) {
    counted(drawn_kind::insert);
}

void counting_sink::text(const tekst&, std::string_view, const point3&, const point3&, double, int, int) {
    counted(drawn_kind::text);
}

void counting_sink::block(const std::string& name, const std::string& definition) {
    // A name given again is ignored, even with a different definition: the first definition is the
    // one kept.
    if (block_names_.insert(name).second) blocks_.push_back({name, definition});
}

void counting_sink::warning(const error_spec& warning) { warnings_.push_back(warning); }

std::size_t counting_sink::total() const {
    return std::accumulate(std::begin(counts_), std::end(counts_), std::size_t{0});
}

std::vector<std::string> counting_sink::block_definitions() const {
    std::vector<std::string> definitions;
    definitions.reserve(blocks_.size());
    for (const drawn_block& b : blocks_) definitions.push_back(b.definition);
    return definitions;
}

namespace {

// An entity of a kind with its colour and layer; the rest filled by the caller.
drawn_entity made(drawn_kind kind, int colour, std::string_view layer) {
    drawn_entity e;
    e.kind = kind;
    e.colour = colour;
    e.layer = layer;
    return e;
}

}  // namespace

void recording_sink::line(const point3& a, const point3& b, int colour, std::string_view layer) {
    // The base call counts the entity and may throw drawing_too_large or job_cancelled; the entity
    // is then never recorded, so entities() never holds more than count reports.
    counting_sink::line(a, b, colour, layer);
    drawn_entity& e = entities_.emplace_back(made(drawn_kind::line, colour, layer));
    e.a = a;
    e.b = b;
}

void recording_sink::circle(const point3& centre, double radius, int colour, std::string_view layer) {
    counting_sink::circle(centre, radius, colour, layer);
    drawn_entity& e = entities_.emplace_back(made(drawn_kind::circle, colour, layer));
    e.a = centre;
    e.radius = radius;
}

void recording_sink::arc(const point3& centre, double radius, double start, double end, int colour,
                         std::string_view layer) {
    counting_sink::arc(centre, radius, start, end, colour, layer);
    drawn_entity& e = entities_.emplace_back(made(drawn_kind::arc, colour, layer));
    e.a = centre;
    e.radius = radius;
    e.start = start;
    e.end = end;
}

void recording_sink::insert(std::string_view block, const point3& at, const point3& scale, double rotation, int colour,
                            std::string_view layer) {
    counting_sink::insert(block, at, scale, rotation, colour, layer);
    drawn_entity& e = entities_.emplace_back(made(drawn_kind::insert, colour, layer));
    e.a = at;
    e.b = scale;
    e.start = rotation;
    e.text = block;
}

void recording_sink::text(const tekst& style, std::string_view text, const point3& insertion, const point3& alignment,
                          double height, int rotation, int justification) {
    counting_sink::text(style, text, insertion, alignment, height, rotation, justification);
    // A text takes its colour and layer from its style record, since the call gives no separate
    // ones.
    drawn_entity& e = entities_.emplace_back(made(drawn_kind::text, style.colour, style.layer));
    e.a = insertion;
    e.b = alignment;
    e.radius = height;
    // The integer rotation is kept in the double `start`, beside an insert's rotation.
    e.start = rotation;
    e.justification = justification;
    e.text = text;
    e.style = style;
}

std::vector<drawn_entity> recording_sink::of(drawn_kind kind, std::string_view layer) const {
    std::vector<drawn_entity> found;
    for (const drawn_entity& e : entities_)
        if (e.kind == kind && (layer.empty() || e.layer == layer)) found.push_back(e);
    return found;
}
