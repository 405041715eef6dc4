// The groups a drawing encoder has written, split into entities at each
// code 0; the painter the sheet routines' tests draw with, into an encoder
// that keeps its groups in memory; and the font table those tests fill in.
#pragma once

#include <deque>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "drawing/dxf_sections.h"
#include "drawing/dxf_writer.h"
#include "drawing/geometry.h"
#include "drawing/sheet_painter.h"
#include "forms/opcje.h"
#include "platform/grids.h"

namespace written {

// What a test painter draws with: the encoder, and the state of each
// sheet (the profile sheet's texts and the encoder's bend blocks under
// their old names too).
struct painter_parts {
    explicit painter_parts(std::string path) : encoder(std::move(path)) {}
    DXF_Writer encoder;
    profile_sheet_state sheet;
    scheme_sheet_state scheme;
    section_values section;
    std::deque<tekst>& drawing_texts = sheet.drawing_texts;
    std::vector<std::string>& bend_blocks = encoder.bend_blocks;
    std::unordered_set<std::string>& bend_block_names = encoder.bend_block_names;
};

// A painter drawing into an encoder that keeps its groups in memory, of
// the sheet the preview's buttons choose when it is made; choose() turns
// it to the sheet they choose later.
class test_painter : public painter_parts, public sheet_painter {
public:
    // The states by their names (the painter's own accessors stand behind).
    using painter_parts::scheme;
    using painter_parts::section;
    using painter_parts::sheet;

    explicit test_painter(std::string path = "x.dxf")
        : painter_parts(std::move(path)), sheet_painter(encoder, painter_parts::sheet) {
        choose();
    }
    void choose() { choose(chosen_sheet()); }
    void choose(sheet_kind kind) {
        switch (kind) {
            case sheet_kind::scheme: paint_instead(painter_parts::scheme); break;
            case sheet_kind::cross_section: paint_instead(painter_parts::section); break;
            default: paint_instead(painter_parts::sheet); break;
        }
    }
    // The groups written so far.
    dxf_group_output& out() { return encoder.out(); }
    const dxf_group_output& out() const { return encoder.out(); }
};

struct group {
    int code;
    std::string value;
};

struct entity {
    std::string type;
    std::vector<group> groups;
    // The first value of a code; empty when none.
    std::string value(int code) const {
        for (const group& g : groups)
            if (g.code == code) return g.value;
        return {};
    }
    double number(int code) const { return std::stod(value(code)); }
    point3 point(int code) const { return {number(code), number(code + 10), 0}; }
    double x(int code = 10) const { return number(code); }
    double y(int code = 10) const { return number(code + 10); }
    std::string layer() const { return value(8); }
};

inline std::vector<entity> entities_of(const dxf_group_output& out) {
    const std::string& bytes = out.bytes();
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    std::vector<entity> result;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        const int code = std::stoi(lines[i]);
        if (code == 0) result.push_back({lines[i + 1], {}});
        if (!result.empty()) result.back().groups.push_back({code, lines[i + 1]});
    }
    return result;
}

inline std::vector<entity> entities_of(const DXF_Writer& w) { return entities_of(w.out()); }
inline std::vector<entity> entities_of(const test_painter& w) { return entities_of(w.out()); }

inline std::vector<entity> of_type(const std::vector<entity>& all, const std::string& type) {
    std::vector<entity> r;
    for (const entity& e : all)
        if (e.type == type) r.push_back(e);
    return r;
}

// Height, colour, spacing, width factor and layer of the eight text styles
// into the settings' font table.
using font_rows = const char* const[8][5];
inline void set_font_table(font_rows& rows) {
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 5; ++c) topcje->sag_Fonts->SetCell(c + 1, r + 1, rows[r][c]);
}

}  // namespace written
