// The boxes of a drawing's entities and blocks for the header's extents.
#include "drawing/dxf_extents.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/dxf_lines.h"
#include "platform/graphics.h"

// Non-finite coordinates are skipped, so a NaN or infinity from a degenerate entity cannot spread
// into the header's extents. The first finite point sets both corners, and z stays 0 throughout.
void extents_box::add(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    if (empty) {
        min = max = {x, y, 0};
        empty = false;
        return;
    }
    min.x = std::min(min.x, x);
    min.y = std::min(min.y, y);
    max.x = std::max(max.x, x);
    max.y = std::max(max.y, y);
}

// An empty box adds nothing. Otherwise its two corners are enough, because an axis-aligned box is
// bounded by them.
void extents_box::add(const extents_box& box) {
    if (box.empty) return;
    add(box.min);
    add(box.max);
}

namespace {

constexpr double radians_per_degree = std::numbers::pi / 180;

// (x, y) turned by `degrees` about the origin.
point3 turned(double x, double y, double degrees) {
    // Positive degrees turn counterclockwise, so (1, 0) turned by 90 gives (0, 1).
    const double a = degrees * radians_per_degree;
    const double c = std::cos(a);
    const double s = std::sin(a);
    return {x * c - y * s, x * s + y * c, 0};
}

// An angle in degrees brought into [0, 360).
double in_turn(double degrees) {
    // std::fmod keeps the sign of its argument, so -30 stays -30 here and then becomes 330, while
    // 720 gives 0.
    const double a = std::fmod(degrees, 360.0);
    return a < 0 ? a + 360 : a;
}

}  // namespace

extents_box arc_extents(const point3& centre, double radius, double start, double end) {
    extents_box box;
    const double from = in_turn(start);
    // The arc runs counterclockwise from start to end, and a sweep of zero or less wraps by 360.
    // So equal angles, like the defaults 0 and 360, mean a full circle, and start 350 with end 10
    // gives from 350 and sweep 20.
    double sweep = in_turn(end) - from;
    if (sweep <= 0) sweep += 360;
    const point3 a = turned(radius, 0, from);
    const point3 b = turned(radius, 0, from + sweep);
    box.add(centre.x + a.x, centre.y + a.y);
    box.add(centre.x + b.x, centre.y + b.y);
    // The quarter points the arc passes.
    for (int k = 0; k < 8; ++k) {
        const double q = 90.0 * k;
        if (q > from && q < from + sweep) {
            const point3 p = turned(radius, 0, q);
            box.add(centre.x + p.x, centre.y + p.y);
        }
    }
    return box;
}

double drawn_text_width(std::string_view text, double height, double width_factor) {
    const double h = std::fabs(height);
    // The measured Arial width is floored at one height per character. So "AB" at height 2 is at
    // least 4 wide before the width factor scales it.
    return std::max(text_width_at("arial", h, text), h * static_cast<double>(text.size())) * std::fabs(width_factor);
}

std::array<point3, 4> text_corners(std::string_view text, const point3& insertion, const point3& alignment,
                                   double height, double width_factor, double rotation, int justification) {
    const double h = std::fabs(height);
    const double width = drawn_text_width(text, h, width_factor);
    // Along the base line from the reference point: left-aligned from it,
    // centred about it or ending at it; from the insertion point for a
    // text fitted or aligned between the two points.
    point3 at = insertion;
    double from = 0;
    // Justifications 1 and 4 are centred on the alignment point, and 2 ends at it. Every other
    // value, 3 and 5 included, starts at the insertion point.
    switch (justification) {
        case 1:
        case 4:
            at = alignment;
            from = -width / 2;
            break;
        case 2:
            at = alignment;
            from = -width;
            break;
        default: break;
    }
    // Descenders below the base line, accents above the capitals.
    std::array<point3, 4> corners{};
    const double xs[4] = {from, from + width, from + width, from};
    const double ys[4] = {-0.35 * h, -0.35 * h, 1.25 * h, 1.25 * h};
    // Each corner is turned about the reference point, so a text rotated by 90 degrees extends its
    // width straight up from that point.
    for (std::size_t i = 0; i < 4; ++i) {
        const point3 p = turned(xs[i], ys[i], rotation);
        corners[i] = {at.x + p.x, at.y + p.y, 0};
    }
    return corners;
}

extents_box text_extents(std::string_view text, const point3& insertion, const point3& alignment, double height,
                         double width_factor, double rotation, int justification) {
    extents_box box;
    // A text fitted or aligned between its two points reaches the second.
    if (justification == 3 || justification == 5) box.add(alignment);
    for (const point3& p : text_corners(text, insertion, alignment, height, width_factor, rotation, justification))
        box.add(p);
    return box;
}

extents_box insert_extents(const block_box& block, const point3& at, const point3& scale, double rotation) {
    extents_box box;
    // A block with no measured entities contributes only the insertion point.
    if (block.box.empty) {
        box.add(at);
        return box;
    }
    for (const double x : {block.box.min.x, block.box.max.x})
        for (const double y : {block.box.min.y, block.box.max.y}) {
            // Corners are taken relative to the block's base point, scaled per axis, then turned.
            // Base (1, 1), corner (3, 1), scale 2 and rotation 90 give (4, 0), turned to (0, 4)
            // from `at`.
            const point3 p = turned((x - block.base.x) * scale.x, (y - block.base.y) * scale.y, rotation);
            box.add(at.x + p.x, at.y + p.y);
        }
    return box;
}

namespace {

// The groups of one entity within a block, gathered until the next code 0.
struct block_entity {
    std::string type;
    point3 points[9]{};  // codes 10 to 18 with 20 to 28
    bool given[9]{};
    std::vector<point3> vertices;  // every 10 and 20 (a light polyline has many)
    double size = 0;               // code 40: a radius, a text's height
    double factor = 1;             // code 41: a text's width factor, an insert's x scale
    double y_scale = 1;            // code 42
    double rotation = 0;           // code 50
    double start = 0;              // codes 50 and 51 of an arc
    double end = 360;
    int justification = 0;  // code 72
    std::string text;       // code 1; an insert's block, code 2
    std::string block;

    void take(int code, std::string_view value) {
        double v = 0;
        // The last digit of a code picks the point and the tens digit the axis. Z values (codes 30
        // to 38) are parsed and dropped. An unreadable value, or a code ending in 9, is ignored.
        if (code >= 10 && code <= 38) {
            if (!dxf_values::real_number(value, v)) return;
            const int k = code % 10;
            if (k > 8) return;
            if (code < 20) {
                points[k].x = v;
                // Only an x marks a point as given, so a y whose x never came leaves that point
                // unused by box().
                given[k] = true;
                // Each code 10 starts a new vertex, and the following code 20 completes it. A code
                // 20 before any code 10 sets no vertex.
                if (k == 0) vertices.push_back({v, 0, 0});
            } else if (code < 30) {
                points[k].y = v;
                if (k == 0 && !vertices.empty()) vertices.back().y = v;
            }
            return;
        }
        switch (code) {
            case 1: text = value; break;
            case 2: block = value; break;
            case 40: dxf_values::real_number(value, size); break;
            case 41: dxf_values::real_number(value, factor); break;
            case 42: dxf_values::real_number(value, y_scale); break;
            // An arc's start angle shares code 50 with a rotation, so both fields take it.
            case 50:
                dxf_values::real_number(value, rotation);
                start = rotation;
                break;
            case 51: dxf_values::real_number(value, end); break;
            case 72: {
                int32_t j = 0;
                if (dxf_values::whole_number(value, j)) justification = j;
                break;
            }
            default: break;
        }
    }

    extents_box box(const block_boxes& known) const {
        extents_box b;
        if (type == "CIRCLE") {
            b.add(points[0].x - size, points[0].y - size);
            b.add(points[0].x + size, points[0].y + size);
        } else if (type == "ARC") {
            b = arc_extents(points[0], size, start, end);
        } else if (type == "TEXT") {
            b = text_extents(text, points[0], given[1] ? points[1] : points[0], size, factor, rotation, justification);
        } else if (type == "INSERT") {
            // A block not yet in `known`, because it is defined later or never, adds nothing of
            // its own. The insertion point is added either way.
            const auto it = known.find(block);
            b = it == known.end() ? extents_box{}
                                  : insert_extents(it->second, points[0], {factor, y_scale, 1}, rotation);
            b.add(points[0]);
        } else if (type != "POLYLINE" && type != "SEQEND") {
            // A polyline's own point is no vertex: its vertices follow it.
            for (const point3& p : vertices) b.add(p);
            // Point 10 already came in as a vertex, so only points 11 to 18 are added here, such
            // as the second end of a LINE.
            for (int k = 1; k < 9; ++k)
                if (given[k]) b.add(points[k]);
        }
        return b;
    }
};

}  // namespace

// Each BLOCK opens a box, and each entity widens it when the next code 0 closes that entity.
// ENDBLK stores the box under the block's name, and groups outside any block are skipped. Inserts
// are measured against the boxes already in `into`, including those stored by earlier calls that
// share the map.
void add_block_extents(std::string_view definitions, block_boxes& into) {
    dxf_lines lines(definitions.data(), definitions.data() + definitions.size());
    std::string name;
    block_box current;
    bool in_block = false;
    bool in_head = false;  // the BLOCK's own groups, before its first entity
    block_entity entity;
    bool in_entity = false;
    auto close_entity = [&] {
        // An entity counts only while a block is open; otherwise it is simply dropped.
        if (in_entity && in_block) current.box.add(entity.box(into));
        in_entity = false;
    };
    int code = 0;
    std::string_view value;
    // The loop ends at the first group that is not read whole, keeping the blocks stored up to
    // then.
    while (lines.next_group(code, value) == dxf_lines::group_result::read) {
        if (code == 0) {
            close_entity();
            if (value == "BLOCK") {
                in_block = in_head = true;
                name.clear();
                current = {};
            } else if (value == "ENDBLK") {
                // A block whose head gave no name is not stored.
                if (in_block && !name.empty()) into.emplace(name, current);
                in_block = in_head = false;
            } else if (in_block) {
                in_head = false;
                // The entity is reset so that no value of the previous one carries over.
                entity = block_entity{};
                entity.type = value;
                in_entity = true;
            }
            continue;
        }
        // The head's name and base point are taken only before the first entity. The base is what
        // insert_extents subtracts from the block's box.
        if (in_head) {
            double v = 0;
            if (code == 2) name = value;
            if (code == 10 && dxf_values::real_number(value, v)) current.base.x = v;
            if (code == 20 && dxf_values::real_number(value, v)) current.base.y = v;
        } else if (in_entity) {
            entity.take(code, value);
        }
    }
    // This closes the last entity when the text ends without a further code 0. A block that never
    // reached ENDBLK is still not stored.
    close_entity();
}
