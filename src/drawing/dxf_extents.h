// The extents of what a drawing file holds, worked out as its entities are
// written: the box of each entity of the drawing plane, an insert by the
// box of its block's entities, a text by the box its characters take in the
// built-in metrics. The header's $EXTMIN and $EXTMAX take them once the
// drawing is complete.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "drawing/containers.h"
#include "drawing/geometry.h"

// A box in the drawing plane; empty until a point is added.
struct extents_box {
    point3 min{};
    point3 max{};
    bool empty = true;

    // Grows the box to take (x, y); a point that is not finite is left out.
    void add(double x, double y);
    void add(const point3& p) { add(p.x, p.y); }
    void add(const extents_box& box);
};

// The box of an arc of the circle about `centre`, counter-clockwise from
// `start` to `end` degrees.
extents_box arc_extents(const point3& centre, double radius, double start, double end);

// The box a TEXT takes: its characters `height` high (the built-in metrics
// of a proportional face, each character at least as wide as the text is
// high), narrowed by `width_factor`, turned by `rotation`
// degrees about where the justification (`justification`, group 72) puts
// its reference point: the insertion point, or the alignment point for a
// centred or right-aligned text.
extents_box text_extents(std::string_view text, const point3& insertion, const point3& alignment, double height,
                         double width_factor, double rotation, int justification);

// The length along its base line a TEXT of `height` takes: the built-in
// metrics of a proportional face, or a character as wide as the text is
// high where that is wider (the faces other programs draw with take more
// room than ours).
double drawn_text_width(std::string_view text, double height, double width_factor);

// The four corners of the rectangle a TEXT takes, as text_extents
// measures it (counter-clockwise from the start of the base line's
// descender edge, before its turn): the turned box the extents hold.
std::array<point3, 4> text_corners(std::string_view text, const point3& insertion, const point3& alignment,
                                   double height, double width_factor, double rotation, int justification);

// The box of a block's box placed by an insert: its base point at `at`,
// scaled by `scale` and turned by `rotation` degrees.
struct block_box {
    point3 base{};
    extents_box box;
};
extents_box insert_extents(const block_box& block, const point3& at, const point3& scale, double rotation);

// The boxes of the blocks defined in `definitions` (BLOCK ... ENDBLK as
// groups), each by its name; an insert within a block takes the box of a
// block defined before it. A block already known keeps its first box.
using block_boxes = std::unordered_map<std::string, block_box, text_hash, std::equal_to<>>;
void add_block_extents(std::string_view definitions, block_boxes& into);
