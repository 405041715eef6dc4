// The chains of a layer read as plainly as the import's rules say, to
// compare the walking reader of the import with: every group of the text in
// one list first, then each entity read by looking ahead to the next group
// of code 0. Values are read with the program's own conversion; no range is
// checked. A polyline vertex's bulge (code 42) is the arc to the next
// point; a chain's last point has none.
#pragma once

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/dxf_lines.h"
#include "interchange/dxf_import_reader.h"
#include "model/utils.h"
#include "platform/exceptions.h"
#include "platform/sysutils.h"

namespace dxf_read_plain {

struct group {
    int code;
    std::string value;  // a copy: a line mended of a lone CR lives only as long as its reader
    int64_t line;
};

inline bool keyword(std::string_view value, std::string_view lower) { return AnsiLowerCase(value) == lower; }

inline bool coordinate(std::string_view value, int precision, double& out) {
    double v = 0;
    if (!TryStrToFloat(fix_decimal_separator(value), v) || !std::isfinite(v)) return false;
    try {
        out = round_to(static_cast<int8_t>(precision), v);
    } catch (const EMathError&) {
        return false;
    }
    return std::isfinite(out);
}

inline void close_chain(dxf_chain& chain) {
    if (chain.size() >= 2 && (chain.front().x != chain.back().x || chain.front().y != chain.back().y)) {
        chain.push_back(chain.front());
        chain.back().bulge = 0;
    }
}

// A polyline's chain ends: closed when asked, its last point with no arc.
inline void end_chain(dxf_chain& chain, bool closed) {
    if (chain.empty()) return;
    if (closed) close_chain(chain);
    chain.back().bulge = 0;
}

// The groups of a text that `dxf_import_drawing` read without a problem.
inline std::vector<group> groups_of(std::string_view text) {
    std::vector<group> groups;
    dxf_lines lines(text.data(), text.data() + text.size());
    int code = 0;
    std::string_view value;
    while (lines.next_group(code, value) == dxf_lines::group_result::read)
        groups.push_back({code, std::string(value), lines.line_number()});
    return groups;
}

inline dxf_import_problem chains(const dxf_import_drawing& d, std::string_view text, std::string_view layer,
                                 int precision, dxf_point_lists& chains) {
    chains.clear();
    const std::vector<group> g = groups_of(text);
    const std::size_t n = g.size();
    // The entities begin at the first group 2 "ENTITIES" that is no layer's
    // name (the first group 2 of a LAYER record is its name).
    std::size_t u = 0;
    bool layer_open = false;
    for (; u < n; ++u) {
        if (g[u].code == 0) layer_open = keyword(g[u].value, "layer");
        if (g[u].code != 2) continue;
        if (layer_open) {
            layer_open = false;
            continue;
        }
        if (keyword(g[u].value, "entities")) break;
    }
    if (u == n) u = 0;
    std::string buffer;
    dxf_import_problem bad;
    const auto read = [&](const group& v, double& out) {
        if (coordinate(v.value, precision, out)) return true;
        bad = {dxf_import_problem::kind::bad_number, v.line, std::string(v.value)};
        return false;
    };
    const auto read_bulge = [&](const group& v, double& out) {
        if (coordinate(v.value, -1, out)) return true;
        bad = {dxf_import_problem::kind::bad_number, v.line, std::string(v.value)};
        return false;
    };
    const auto on_layer = [&](const group& v) { return v.code == 8 && d.layer_text(v.value, buffer) == layer; };
    const auto closed_flag = [](const group& v) {
        int32_t flags = 0;
        return v.code == 70 && dxf_values::whole_number(v.value, flags) && (flags & 1) != 0;
    };
    bool new_chain = true, polyline_match = false, polyline_closed = false;
    std::size_t polyline_chains = 0;
    for (; u < n; ++u) {
        if (g[u].code != 0) continue;
        const std::string_view k = g[u].value;
        std::size_t j = u + 1;
        if (keyword(k, "line")) {
            new_chain = true;
            dxf_import_point a, b;
            bool match = false;
            for (; j < n && g[j].code != 0; ++j) {
                if (!match) {
                    match = g[j].code == 8 && AnsiLowerCase(d.layer_text(g[j].value, buffer)) == AnsiLowerCase(layer);
                    continue;
                }
                const int c = g[j].code;
                double* target = c == 10   ? &a.x
                                 : c == 20 ? &a.y
                                 : c == 30 ? &a.z
                                 : c == 11 ? &b.x
                                 : c == 21 ? &b.y
                                 : c == 31 ? &b.z
                                           : nullptr;
                if (target && !read(g[j], *target)) return chains.clear(), bad;
            }
            if (match) chains.push_back({a, b});
        } else if (keyword(k, "seqend")) {
            if (chains.size() > polyline_chains) end_chain(chains.back(), polyline_match && polyline_closed);
            new_chain = true;
            polyline_match = false;
        } else if (keyword(k, "polyline")) {
            polyline_match = polyline_closed = false;
            polyline_chains = chains.size();
            for (; j < n && g[j].code != 0; ++j) {
                if (g[j].code == 8) polyline_match = on_layer(g[j]);
                if (g[j].code == 70) polyline_closed = closed_flag(g[j]);
            }
        } else if (keyword(k, "vertex")) {
            dxf_import_point p;
            bool match = false;
            for (; j < n && g[j].code != 0; ++j) {
                if (!match) {
                    match = polyline_match || on_layer(g[j]);
                    continue;
                }
                const int c = g[j].code;
                if (c == 42 && !read_bulge(g[j], p.bulge)) return chains.clear(), bad;
                double* target = c == 10 ? &p.x : c == 20 ? &p.y : c == 30 ? &p.z : nullptr;
                if (target && !read(g[j], *target)) return chains.clear(), bad;
            }
            if (match) {
                if (new_chain) chains.emplace_back();
                new_chain = false;
                chains.back().push_back(p);
            }
        } else if (keyword(k, "lwpolyline")) {
            new_chain = true;
            bool match = false, closed = false;
            for (; j < n && g[j].code != 0; ++j) {
                if (g[j].code == 70) closed = closed_flag(g[j]);
                if (!match) {
                    if (on_layer(g[j])) {
                        match = true;
                        chains.emplace_back();
                    }
                    continue;
                }
                if (g[j].code == 42) {
                    double bulge = 0;
                    if (!read_bulge(g[j], bulge)) return chains.clear(), bad;
                    if (!chains.back().empty()) chains.back().back().bulge = bulge;
                    continue;
                }
                if (g[j].code != 10) continue;
                dxf_import_point p;
                if (!read(g[j], p.x)) return chains.clear(), bad;
                if (j + 1 >= n || g[j + 1].code == 0) {
                    bad = {dxf_import_problem::kind::bad_number, g[j].line, std::string(g[j].value)};
                    return chains.clear(), bad;
                }
                ++j;
                if (!read(g[j], p.y)) return chains.clear(), bad;
                if (chains.back().empty() || chains.back().back().x != p.x || chains.back().back().y != p.y)
                    chains.back().push_back(p);
            }
            if (match) end_chain(chains.back(), closed);
        }
        u = j - 1;
    }
    return {};
}

}  // namespace dxf_read_plain
