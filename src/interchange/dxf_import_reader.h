// The reading of a drawing's text for the import of routes, crossings and
// plot boundaries: its layers, where its ENTITIES begin, the point chains
// of one layer and the joining of chains that continue one another. No
// window: what cannot be read comes back as a value.
//
// The groups come from the drawing reader's `dxf_lines`: a code line read
// as a whole number whatever its width, then its value line. Keywords are
// compared without case; a layer is compared without case for LINE and
// exactly for POLYLINE, VERTEX and LWPOLYLINE. Layer names are turned into
// Windows-1250: UTF-8 in files of AC1021 and later, "\U+XXXX" escapes in
// older ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/dxf_lines.h"

struct dxf_import_point {
    double x = 0;
    double y = 0;
    double z = 0;
    bool operator==(const dxf_import_point&) const = default;
};
using dxf_chain = std::vector<dxf_import_point>;
using dxf_point_lists = std::vector<dxf_chain>;

// What could not be read: a damaged file (a code line that is no number,
// or no layer at all), or a coordinate that is no number.
struct dxf_import_problem {
    enum class kind { none, damaged, bad_number };
    kind what = kind::none;
    int64_t line = -1;  // the line of the file; -1 when the file as a whole is at fault
    std::string text;   // the line's text, for a bad number
    explicit operator bool() const { return what != kind::none; }
    bool operator==(const dxf_import_problem&) const = default;
};

class dxf_import_drawing {
public:
    // Reads the groups, the layers and the ENTITIES start of the bytes;
    // problem() says whether the file could be read.
    explicit dxf_import_drawing(std::string bytes);
    dxf_import_drawing(const dxf_import_drawing&) = delete;
    dxf_import_drawing& operator=(const dxf_import_drawing&) = delete;

    const dxf_import_problem& problem() const { return problem_; }
    // The layer names of the LAYER table, in file order, in Windows-1250.
    const std::vector<std::string>& layers() const { return layers_; }
    bool utf8() const { return utf8_; }

    // The chains of the layer, every value rounded to `precision` decimals
    // (-1: none). A value that is no number stops the reading: the answer
    // is that problem and `chains` is left empty.
    dxf_import_problem chains(std::string_view layer, int precision, dxf_point_lists& chains) const;

private:
    struct group {
        int code;
        std::string_view value;
        int64_t line;  // the value's line
    };
    std::string bytes_;
    dxf_lines lines_;
    std::vector<group> groups_;
    std::size_t entities_start_ = 0;
    std::vector<std::string> layers_;
    bool utf8_ = false;
    dxf_import_problem problem_;

    // A layer value as the user knows it; `buffer` holds it when it had to
    // be converted.
    std::string_view layer_text(std::string_view raw, std::string& buffer) const;
};

// Joins the chains from the last to the first: a chain whose first point
// has the x and y of the last point of another, non-empty chain (the first
// in index order) is appended to it without that first point and left
// empty. Chains are never reversed nor joined to themselves. Returns the
// number of joins.
std::size_t join_chains(dxf_point_lists& chains);

// The message for a problem of the file `file_name`.
std::string dxf_import_message(const dxf_import_problem& problem, std::string_view file_name);
