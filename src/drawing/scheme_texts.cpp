// The texts of the network scheme placed clear of each other: every text,
// line and symbol the scheme draws is kept (scheme_sheet_state::drawn),
// and the texts that may move (the node labels, the segment descriptions,
// the annotations' texts) take the first of their places at which they
// cover no text drawn before them, nor the lines and symbols they keep
// clear of.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "drawing/drawing_state.h"
#include "drawing/dxf_extents.h"
#include "drawing/sheet_painter.h"
#include "model/records.h"
#include "model/tanks.h"
#include "platform/sysutils.h"

namespace {

// The room kept around a text, in its heights.
constexpr double text_margin = 0.15;
// At most this many steps each way along a line.
constexpr int most_steps = 40;

point3 plus(const point3& a, const point3& b) { return {a.x + b.x, a.y + b.y, 0}; }
point3 times(const point3& a, double k) { return {a.x * k, a.y * k, 0}; }

point3 unit(const point3& v, const point3& otherwise) {
    const double l = std::hypot(v.x, v.y);
    return l > 0 ? point3{v.x / l, v.y / l, 0} : otherwise;
}

bool same_bits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// Whether two styles agree in everything but their texts (their numbers
// bit for bit, so that a style kept once places every text as its own).
bool same_style(const tekst& a, const tekst& b) {
    return a.keep_side == b.keep_side && a.second_flag == b.second_flag && a.first_line == b.first_line &&
           a.moved == b.moved && same_bits(a.near_offset, b.near_offset) && same_bits(a.far_offset, b.far_offset) &&
           same_bits(a.height, b.height) && a.colour == b.colour && same_bits(a.width_factor, b.width_factor) &&
           same_bits(a.position, b.position) && same_bits(a.y, b.y) &&
           same_bits(a.arranged_position, b.arranged_position) && a.layer == b.layer && a.type == b.type;
}

// How many of the latest styles a new text's style is looked for among.
constexpr std::size_t styles_looked_at = 8;

}  // namespace

void sheet_painter::note_text(const tekst& style, std::string_view shown, const point3& insertion,
                              const point3& alignment, double height, int rotation, int justification) {
    const auto corners = text_corners(shown, insertion, alignment, height, style.width_factor, rotation, justification);
    for (const point3& c : corners) {
        scheme_->lowest_text = std::min(scheme_->lowest_text, c.y);
        scheme_->rightmost_text = std::max(scheme_->rightmost_text, c.x);
    }
    scheme_->drawn.add_rectangle(corners, clear_of_texts);
}

void sheet_painter::note_line(const point3& a, const point3& b, unsigned kind) { scheme_->drawn.add_line(a, b, kind); }

void sheet_painter::note_disc(const point3& centre, double radius) {
    scheme_->drawn.add_disc(centre, radius, clear_of_symbols);
}

void sheet_painter::place_clear(const std::vector<scheme_text_line>& lines,
                                const std::vector<std::pair<point3, point3>>& rules, const std::vector<point3>& moves,
                                unsigned avoid) {
    if (lines.empty()) return;
    // Painting another sheet, nothing is kept to keep clear of.
    static const clearance_map nothing;
    const clearance_map& drawn = scheme_ ? scheme_->drawn : nothing;
    // The rectangles of the group's lines moved by `m`, each grown by its
    // margin.
    const auto covered = [&](const point3& m, unsigned mask) {
        int count = 0;
        for (const scheme_text_line& l : lines) {
            if (l.text.empty()) continue;
            const point3 at = plus(l.at, m);
            const auto corners = text_corners(l.text, at, at, l.height, l.style.width_factor, l.rotation, 0);
            count += drawn.hits(grown(corners, text_margin * l.height), mask);
        }
        return count;
    };
    point3 chosen{};
    int fewest = -1;
    for (const point3& m : moves) {
        if (covered(m, avoid | clear_of_texts) == 0) {
            chosen = m;
            fewest = 0;
            break;
        }
        const int texts = covered(m, clear_of_texts);
        if (fewest < 0 || texts < fewest) {
            fewest = texts;
            chosen = m;
        }
    }
    for (const scheme_text_line& l : lines) {
        const point3 at = plus(l.at, chosen);
        text(l.style, l.text, at, at, l.height, l.rotation, 0);
    }
    for (const auto& [a, b] : rules) element_line(element_koment, plus(a, chosen), plus(b, chosen));
}

void sheet_painter::clear_segment_text(const point3& p1, const point3& p2, int side, const tekst& style, unsigned avoid,
                                       double slide) {
    if (style.text.empty()) return;
    const double u = drawing().units_per_metre;
    point3 at;
    const int rotation = segment_text_place(p1, p2, side, style, at);
    point3 other;
    segment_text_place(p1, p2, side == 1 ? 0 : 1, style, other);
    const double a = rotation * M_PI / 180;
    const point3 along{std::cos(a), std::sin(a), 0};
    // Away from the line on the text's own side.
    const point3 away = unit({at.x - other.x, at.y - other.y, 0}, {-along.y, along.x, 0});
    const double h = style.height * u;
    const double step = std::max(2 * h, slide / most_steps);
    const int steps = step > 0 && slide > 0 ? static_cast<int>(std::min<double>(most_steps, slide / step)) : 0;
    std::vector<point3> moves;
    const point3 to_other{other.x - at.x, other.y - at.y, 0};
    for (int out = 0; out < 3; ++out)
        for (const bool own_side : {true, false}) {
            const point3 base = own_side ? times(away, 1.5 * h * out) : plus(to_other, times(away, -1.5 * h * out));
            moves.push_back(base);
            for (int k = 1; k <= steps; ++k) {
                moves.push_back(plus(base, times(along, k * step)));
                moves.push_back(plus(base, times(along, -k * step)));
            }
        }
    place_clear({{style, style.text, at, style.height * u, rotation}}, {}, moves, avoid);
}

void sheet_painter::wait_segment_text(const point3& p1, const point3& p2, int side, const tekst& style, double slide) {
    if (style.text.empty()) return;
    if (scheme_) scheme_->waiting.add(p1, p2, side, style, slide);
    else segment_text(p1, p2, side, style);
}

double sheet_painter::room_along(const point3& a, const point3& b, const tekst& style) const {
    const double h = style.height * drawing().units_per_metre;
    const auto box = text_corners(style.text, {}, {}, h, style.width_factor, 0, 0);
    return std::max(0.0, (plan_distance(a, b) - plan_distance(box[0], box[1])) / 2);
}

void sheet_painter::place_waiting_segment_texts() {
    scheme().waiting.take_each([this](const point3& from, const point3& to, int side, const tekst& style,
                                      double slide) {
        clear_segment_text(from, to, side, style, clear_of_strokes | clear_of_symbols, slide);
    });
}

void waiting_segment_texts::add(const point3& from, const point3& to, int side, const tekst& style, double slide) {
    std::size_t kept = styles_.size();
    for (std::size_t i = styles_.size(); i > 0 && styles_.size() - i < styles_looked_at; --i)
        if (same_style(styles_[i - 1], style)) {
            kept = i - 1;
            break;
        }
    if (kept == styles_.size()) {
        styles_.push_back(style);
        styles_.back().text.clear();
    }
    const record r{from, to, slide, static_cast<uint32_t>(kept), static_cast<uint32_t>(style.text.size()), side};
    const std::size_t bytes = aligned(sizeof r + style.text.size());
    if (blocks_.empty() || blocks_.back().used + bytes > capacity_) {
        capacity_ = std::max(block_bytes, bytes);
        blocks_.push_back({std::make_unique_for_overwrite<std::byte[]>(capacity_), 0});
    }
    block& b = blocks_.back();
    std::memcpy(b.bytes.get() + b.used, &r, sizeof r);
    std::memcpy(b.bytes.get() + b.used + sizeof r, style.text.data(), style.text.size());
    b.used += bytes;
    ++count_;
}

std::string entered_description_pattern(const std::string& pattern, const wezel& w, const wezel* next, double empty) {
    const auto unset = [empty](double v) { return v == 0 || v == empty; };
    // A tank's run is the tank, not a pipe: it has no slope to describe.
    const bool no_slope = tank_run(w) || (w.spad == 0 && unset(w.dno.s2) && (!next || unset(next->dno.s1)));
    struct missing {
        const char* code;
        bool missing;
        const char* unit;  // the word after the code that goes with it
    };
    const missing codes[] = {{"@_td_srednica", w.fi.s1 == 0 && w.fi.s2 == 0, "mm"},
                             {"@_td_material", w.mat.empty(), ""},
                             {"@_td_spadek", no_slope, ""}};
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= pattern.size()) {
        const std::size_t blank = std::min(pattern.find(' ', start), pattern.size());
        words.push_back(pattern.substr(start, blank - start));
        start = blank + 1;
    }
    bool dropped = false;
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string lower = AnsiLowerCase(words[i]);
        const missing* gone = nullptr;
        for (const missing& c : codes)
            if (c.missing && lower.find(c.code) != std::string::npos) gone = &c;
        if (!gone) {
            kept.push_back(words[i]);
            continue;
        }
        dropped = true;
        if (*gone->unit && i + 1 < words.size() && words[i + 1] == gone->unit) ++i;
    }
    if (!dropped) return pattern;
    std::string out;
    for (const std::string& k : kept) {
        if (k.empty()) continue;
        if (!out.empty()) out += ' ';
        out += k;
    }
    return out;
}
