// Sinks that write no file: a counting sink keeps how many entities of each
// kind were drawn, the blocks the drawing defines (in the order first
// given, each name once) and the warnings; a recording sink keeps every
// entity as well, for the tests and for anyone who wants to look at what a
// sheet draws without reading a file back. Like the drawing file's encoder
// they end a drawing past the drawing budget and stop one asked to stop.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "drawing/drawing_sink.h"
#include "model/records.h"

class job_feedback;

// The kinds of entity a sink receives.
enum class drawn_kind { line, circle, arc, insert, text };

// A block the drawing defines, as the sink received it.
struct drawn_block {
    std::string name;
    std::string definition;
};

class counting_sink : public drawing_sink {
public:
    // No entity of the drawing file takes fewer bytes (its kind, layer and
    // one point are at least five groups of eight): the entities a sink
    // takes before it ends a drawing are the drawing budget over this, so
    // that a sheet the file could hold is never ended here.
    static constexpr std::size_t least_entity_bytes = 32;
    // The entities between two checks: about what a chunk of the file holds.
    static constexpr std::size_t entities_per_check = 16384;

    // The budget of a sink is read from drawing_budget() when it is made.
    counting_sink();

    // At every entities_per_check entities the sink raises
    // drawing_too_large once the entities have passed the budget, and
    // checks `feedback` (nullptr: none), which raises job_cancelled when
    // the job was asked to stop. `feedback` must outlive the drawing.
    void watch(job_feedback* feedback) { feedback_ = feedback; }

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
    void progress(int) override {}

    // The entities of a kind drawn so far, and of every kind.
    std::size_t count(drawn_kind kind) const { return counts_[static_cast<std::size_t>(kind)]; }
    std::size_t total() const;
    // The blocks, each name once, in the order first defined.
    const std::vector<drawn_block>& blocks() const { return blocks_; }
    // Their definitions alone, in that order.
    std::vector<std::string> block_definitions() const;
    const std::vector<error_spec>& warnings() const { return warnings_; }

protected:
    void counted(drawn_kind kind) {
        ++counts_[static_cast<std::size_t>(kind)];
        if (++since_check_ == entities_per_check) check();
    }

private:
    // The budget, then a request to stop.
    void check();

    std::size_t counts_[5] = {};
    std::size_t since_check_ = 0;
    std::size_t budget_bytes_;
    job_feedback* feedback_ = nullptr;
    std::vector<drawn_block> blocks_;
    std::unordered_set<std::string> block_names_;
    std::vector<error_spec> warnings_;
};

// One entity as a recording sink kept it: the points, sizes and angles its
// kind has (the others stay 0), its colour and layer; a text's words and
// its style record; an insert's block.
struct drawn_entity {
    drawn_kind kind = drawn_kind::line;
    point3 a{};         // line: start; circle, arc: centre; insert: insertion point; text: insertion
    point3 b{};         // line: end; insert: scale; text: alignment point
    double radius = 0;  // circle, arc; text: height
    double start = 0;   // arc: start angle; insert, text: rotation
    double end = 0;     // arc: end angle
    int justification = 0;
    int colour = 0;
    std::string layer;
    std::string text;  // text: the words; insert: the block
    tekst style;       // text: the style record
};

class recording_sink : public counting_sink {
public:
    void line(const point3& a, const point3& b, int colour, std::string_view layer) override;
    void circle(const point3& centre, double radius, int colour, std::string_view layer) override;
    void arc(const point3& centre, double radius, double start, double end, int colour,
             std::string_view layer) override;
    void insert(std::string_view block, const point3& at, const point3& scale, double rotation, int colour,
                std::string_view layer) override;
    void text(const tekst& style, std::string_view text, const point3& insertion, const point3& alignment,
              double height, int rotation, int justification) override;

    // Every entity drawn, in order.
    const std::vector<drawn_entity>& entities() const { return entities_; }
    // Those of a kind (and, when given, on a layer).
    std::vector<drawn_entity> of(drawn_kind kind, std::string_view layer = {}) const;

private:
    std::vector<drawn_entity> entities_;
};
