// Solid one-pixel lines and polylines set straight into a picture's pixels,
// pixel for pixel as the raster painter walks them without antialiasing:
// the painter's set-up for each line (its pen, its stroker, the points
// mapped through its transform) costs more than the few pixels a drawing's
// line has. The canvas's tests hold the walks to the painter's own drawing:
// a Qt that walks otherwise fails them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gui {

// A picture of 32-bit pixels and what a walk may change in it.
struct pixel_walk_target {
    uint32_t* bits = nullptr;   // the first line's first pixel
    std::ptrdiff_t stride = 0;  // pixels from a line to the next
    int width = 0;              // the picture's size: the painter cuts each line a
    int height = 0;             // pixel outside it before walking it
    // The pixels that may change, edges included (the painter's clip).
    int left = 0, top = 0, right = -1, bottom = -1;
    uint32_t colour = 0;  // the pen's, opaque
};

// One line between two pixel centres, walked as the painter walks a line
// drawn by itself (a point where the ends meet).
void walk_line(const pixel_walk_target& t, int x1, int y1, int x2, int y2);

// A polyline through `count` points, walked as the painter walks it: one
// run, each segment's first pixel against the last of the one before.
void walk_polyline(const pixel_walk_target& t, const int* xy, std::size_t count);

// The outline of a polygon (a polyline closed back to its first point)
// without its inside, as the painter walks it.
void walk_polygon(const pixel_walk_target& t, const int* xy, std::size_t count);

}  // namespace gui
