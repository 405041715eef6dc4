// What the painters of a sheet draw into: lines, circles, arcs, inserts and
// texts, the blocks their inserts name, the warnings they find and how far
// the drawing has come. The drawing file's encoder (DXF_Writer) is one
// sink; a recording sink, which keeps what was drawn, is another, and so is
// a counting sink, which keeps only how much.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "drawing/geometry.h"

struct error_spec;

// One placed text of the painters: the text with its style (height,
// colour, width factor, layer) and, for the texts the profile sheet
// arranges, where it stands and how it is offset.
struct tekst {
    std::string text;
    // Set: the style leaves the offsets on their side (no mirroring).
    uint8_t keep_side = 0;
    // Read by the profile sheet's arrangement: one more leader line for a
    // first-line record that carries it.
    uint8_t second_flag = 0;
    // Set on the first line of a text split at "\P".
    uint8_t first_line = 0;
    // Set by the profile sheet's arrangement.
    uint8_t moved = 0;
    double near_offset = 0;  // metres
    double far_offset = 0;   // metres
    double height = 0;       // metres
    uint8_t colour = 0;
    double width_factor = 0;
    // x of the anchor along the sheet; -1: the text takes no part in the
    // arrangement.
    double position = -1;
    double y = 0;  // the anchor's second coordinate
    double arranged_position = 0;
    std::string layer;
    // The kind of value a text of the table under the profile shows: "g"
    // plot boundary, "k" existing crossing, "l" designed crossing, "o"
    // casing pipe, "t" terrain or auxiliary line, other letters the table's
    // own values.
    char type = 0;
};

class drawing_sink {
public:
    virtual ~drawing_sink() = default;

    // A line of a colour (256: by layer) on a layer (the name as the
    // settings give it).
    virtual void line(const point3& a, const point3& b, int colour, std::string_view layer) = 0;
    // A circle and an arc (degrees, counter-clockwise from `start` to
    // `end`) of a colour on a layer.
    virtual void circle(const point3& centre, double radius, int colour, std::string_view layer) = 0;
    virtual void arc(const point3& centre, double radius, double start, double end, int colour,
                     std::string_view layer) = 0;
    // An insert of a block at `at`, scaled and turned (degrees).
    virtual void insert(std::string_view block, const point3& at, const point3& scale, double rotation, int colour,
                        std::string_view layer) = 0;
    // A TEXT in a style record's colour, width factor and layer; the
    // alignment point counts for a justification other than 0.
    virtual void text(const tekst& style, std::string_view text, const point3& insertion, const point3& alignment,
                      double height, int rotation, int justification) = 0;
    // A block the drawn inserts name that the drawing defines itself (a
    // pipe bend): its definition as code and value lines. The first
    // definition of a name counts; later ones of the same name are dropped.
    virtual void block(const std::string& name, const std::string& definition) = 0;
    // A warning the painters found (a sump node without its sump).
    virtual void warning(const error_spec& warning) = 0;
    // How far the drawing has come, 0 to 100.
    virtual void progress(int position) = 0;
};
