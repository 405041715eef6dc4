// The symbol blocks the sheets insert: crossings, the treatment plant's
// distribution, closing and collecting boxes and the sampling tube. Each
// is a block on layer "0" whose lines, arcs and circles take the colour of
// the insert (by block).
#include <memory>
#include <string>
#include <string_view>

#include "drawing/dxf_groups.h"
#include "drawing/dxf_sections.h"
#include "drawing/entities.h"
#include "model/messages.h"

namespace {

constexpr int by_block = 0;
const point3 no_ocs{0, 0, 1};

void line(Block_& b, double x1, double y1, double x2, double y2) {
    b.add(std::make_unique<Line_>(point3{x1, y1, 0}, point3{x2, y2, 0}, by_block));
}

// The four sides of a box from (x1, y1) to (x2, y2).
void box(Block_& b, double x1, double y1, double x2, double y2) {
    line(b, x1, y1, x2, y1);
    line(b, x2, y1, x2, y2);
    line(b, x2, y2, x1, y2);
    line(b, x1, y2, x1, y1);
}

// The body of a treatment box in centimetres: 32 cm wide centred on the
// base point (the invert), from just under the invert, where the node's
// line stops, up to 40.5 cm, where the extension rings stand.
constexpr double box_top = 40.5;
constexpr double box_foot = -1.9633;

void treatment_box(Block_& b) { box(b, -16, box_foot, 16, box_top); }

std::unique_ptr<Block_> make_block(std::string_view kind) {
    if (kind == "slrr") {
        auto b = std::make_unique<Block_>("SLRR", point3{});
        treatment_box(*b);
        // The outlets of the distribution box.
        line(*b, -16, 0, -8, 0);
        line(*b, 8, 0, 16, 0);
        return b;
    }
    if (kind == "slrbou") {
        auto b = std::make_unique<Block_>("SLRBOU", point3{});
        treatment_box(*b);
        // The closing wall.
        line(*b, -16, 20, 16, box_foot);
        return b;
    }
    if (kind == "slrcolv") {
        // Two chambers 32 cm wide, their left walls 52.8386 and 16.6119 cm
        // left of the base point, which lies 110 cm below the incoming
        // invert; both end 151.5 cm above it, under their rings.
        constexpr double foot = -1.3157;
        constexpr double top = 151.5;
        auto b = std::make_unique<Block_>("SLRCOLV", point3{});
        box(*b, -52.8386, foot, -20.8386, top);
        box(*b, -16.6119, foot, 15.3881, top);
        line(*b, -20.8386, 110, -16.6119, 110);
        line(*b, -20.8386, 20, -16.6119, 20);
        return b;
    }
    if (kind == "piezo") {
        // A tube 20 cm wide, its left wall 22.2522 cm right of the base
        // point, up to where its extension starts.
        auto b = std::make_unique<Block_>("PIEZO", point3{});
        box(*b, 22.2522, -60, 42.2522, box_top);
        return b;
    }
    // The crossing: a circle of radius 1 about the base point, crossed.
    auto b = std::make_unique<Block_>(crossing_block_name(), point3{});
    b->add(std::make_unique<Circle_>(no_ocs, point3{}, 1, by_block));
    const double d = 0.70710678118654752;
    line(*b, -d, -d, d, d);
    line(*b, -d, d, d, -d);
    return b;
}

}  // namespace

std::string crossing_block_name() { return msg("msg_CrossingBlockName", "KOLIZJA"); }

std::string obiekty(std::string_view kind) {
    dxf_group_output out;
    make_block(kind)->write_dxf(out, "0");
    std::string text = out.take();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}
