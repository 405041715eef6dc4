// The network scheme's working state while one scheme is drawn: the
// sheet's running extents, the project sumps drawn so far and where the
// walk stands at a node, shared by the walk, the annotations along a
// profile and the treatment plant's drainage field.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "drawing/clearance_map.h"
#include "drawing/drawing_sink.h"
#include "drawing/geometry.h"
#include "model/records.h"

// The extents of what the scheme has placed so far (drawing units). While
// nothing is placed both count as 0.
struct scheme_extents {
    bool any = false;
    double max_x = 0;
    double min_y = 0;

    void include(const point3& p) {
        if (!any) {
            any = true;
            max_x = p.x;
            min_y = p.y;
            return;
        }
        max_x = std::max(max_x, p.x);
        min_y = std::min(min_y, p.y);
    }
};

// The texts along the segments of the walk, waiting until the profiles'
// annotations and the node labels stand: each then moves along its segment
// (at most its `slide`, drawing units, each way), to the other side and
// further out, clear of them and of every text before it.
//
// A large scheme holds one for nearly every segment of the project at
// once, so they are held tight, in the order they came: a text's points,
// side and slide beside its characters in blocks of their own, its style
// (apart from the text) kept once among the few the scheme uses. Taking
// them lets each block go as soon as its texts are placed.
class waiting_segment_texts {
public:
    void add(const point3& from, const point3& to, int side, const tekst& style, double slide);

    // Hands each text in the order added to `place(from, to, side, style,
    // slide)`, `style` carrying the text, and lets each block go once its
    // texts are placed; texts added meanwhile wait for the next call.
    template <class Place>
    void take_each(Place&& place);

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    void clear() { *this = waiting_segment_texts{}; }

private:
    // A text's record in its block; its characters follow it, and the next
    // record starts at the next multiple of 8 bytes.
    struct record {
        point3 from;
        point3 to;
        double slide;
        uint32_t style;
        uint32_t length;
        int32_t side;
    };
    struct block {
        std::unique_ptr<std::byte[]> bytes;
        std::size_t used = 0;
    };
    static constexpr std::size_t block_bytes = 256 * 1024;
    static constexpr std::size_t aligned(std::size_t n) { return (n + 7) / 8 * 8; }

    std::vector<block> blocks_;
    std::size_t capacity_ = 0;   // of the last block
    std::vector<tekst> styles_;  // their texts empty
    std::size_t count_ = 0;
};

template <class Place>
void waiting_segment_texts::take_each(Place&& place) {
    std::vector<block> blocks = std::move(blocks_);
    const std::vector<tekst> styles = std::move(styles_);
    clear();
    tekst style;
    std::size_t shown = SIZE_MAX;  // the style `style` holds
    for (block& b : blocks) {
        for (std::size_t at = 0; at < b.used;) {
            record r;
            std::memcpy(&r, b.bytes.get() + at, sizeof r);
            if (r.style != shown) {
                style = styles[r.style];
                shown = r.style;
            }
            style.text.assign(reinterpret_cast<const char*>(b.bytes.get() + at + sizeof r), r.length);
            place(r.from, r.to, static_cast<int>(r.side), style, r.slide);
            at += aligned(sizeof r + r.length);
        }
        b.bytes.reset();
    }
}

// The scheme's working state, made for one drawing.
struct scheme_sheet_state {
    scheme_extents extents;
    // The project sumps (by index in the list) drawn so far: a sump met at
    // the ends of several profiles is drawn once.
    std::unordered_set<int> drawn_sumps;
    // What the scheme has drawn so far: its texts, lines and symbols, which
    // the texts placed after them keep clear of.
    clearance_map drawn;
    // The lowest point of the texts written so far (the labels under the
    // nodes reach below the figure); the title block stands under it.
    double lowest_text = std::numeric_limits<double>::infinity();
    // The right-most point of those texts (a last node's label stands right
    // of the figure); the title block reaches past it.
    double rightmost_text = -std::numeric_limits<double>::infinity();
    // The segment texts waiting for the annotations and the node labels.
    waiting_segment_texts waiting;
};

// The segment description's pattern for the segment from `w` to `next`
// (null at the last node) without the words whose values were not
// entered: the diameter (and its "mm"), the material, the slope of a
// segment without pipe ordinates at its ends or of a tank's run.
std::string entered_description_pattern(const std::string& pattern, const wezel& w, const wezel* next, double empty);

// Where the walk stands at a node of the profile being placed.
struct scheme_walk_point {
    point3 node{};               // N: the node point
    point3 next{};               // P': the point the step leads to
    double direction = 0;        // d: degrees counter-clockwise from +x
    double half_width = 0;       // p: the node symbol's half-width, metres
    double next_half_width = 0;  // q: the next node's half-width, metres (0 at the end)
    bool forward = true;         // walking from the first node to the last
    bool has_next = false;       // the walk has a node after this one
};
