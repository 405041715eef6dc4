/*
 * Measures text from per-character advance widths in thousandths of the em, scaled by the font's
 * pixel em, its bold style and its width factor. On top of that it wraps text at line breaks and
 * spaces, cuts over-long lines with "...", and lays out DrawText into positioned lines.
 * RecordingCanvas keeps every drawing call as an Op that carries a copy of the pen, brush and font
 * current at that moment. Its DrawText uses the same layout as the measuring functions, and texts
 * and of_kind let callers read back what was drawn.
 */
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>

#include "platform/ascii_text.h"
#include "platform/sysutils.h"
#include "platform/line_breaks.h"

namespace {

// Advance widths of a proportional sans-serif face in thousandths of the em,
// for the printable ASCII characters 32..126.
constexpr short ascii_widths[95] = {
    278, 278, 355, 556, 556, 889, 667,  191, 333, 333, 389, 584, 278, 333, 278, 278,  // ' '../
    556, 556, 556, 556, 556, 556, 556,  556, 556, 556,                                // 0..9
    278, 278, 584, 584, 584, 556, 1015,                                               // :..@
    667, 667, 722, 722, 667, 611, 778,  722, 278, 500, 667, 556, 833,                 // A..M
    722, 778, 667, 778, 722, 667, 611,  722, 667, 944, 667, 667, 611,                 // N..Z
    278, 278, 278, 469, 556, 333,                                                     // [..`
    556, 556, 500, 556, 556, 278, 556,  556, 222, 222, 500, 222, 833,                 // a..m
    556, 556, 556, 556, 333, 500, 278,  556, 500, 722, 500, 500, 500,                 // n..z
    334, 260, 334, 584,                                                               // {..~
};

// Windows-1250 letters measured as the plain letter they are built on.
char base_letter(unsigned char c) {
    static const char* const high =
        "C?,?\"_++?%S<STZZ?''\"\".-_?Ms>stzz"
        " ^^LoA|S\"CS<--RZo+,l'uP.,as>L\"lz"
        "RAAAALCCCEEEEIIDDNNOOOOxRUUUUYTB"
        "raaaalccceeeeiiddnnoooo+ruuuuyt'";
    return c >= 0x80 ? high[c - 0x80] : static_cast<char>(c);
}

// Fixed pitch gives every character the same 600 units. Otherwise a high byte is first replaced by
// its base letter, and the table is looked up: 'A' is index 65-32=33, which gives 667. After that
// mapping a character outside 32..126 counts as zero, except a tab, which has its own width.
int char_units(char ch, bool fixed) {
    if (fixed) return 600;
    auto c = static_cast<unsigned char>(base_letter(static_cast<unsigned char>(ch)));
    if (c < 32 || c > 126) return c == '\t' ? 1112 : 0;
    return ascii_widths[c - 32];
}

// Read for every text measured: the name is compared in place, not lowered
// into a copy.
bool is_fixed(std::string_view name, TFontPitch pitch) {
    // An explicit fixed pitch decides on its own. Otherwise the name decides: it may contain
    // "courier" or "mono", or be exactly "fixedsys" or "terminal".
    if (pitch == TFontPitch::fpFixed) return true;
    return holds_text_as_lower(name, "courier") || holds_text_as_lower(name, "mono") ||
           same_text_as_lower(name, "fixedsys") || same_text_as_lower(name, "terminal");
}

long units_of(std::string_view text, bool fixed) {
    long u = 0;
    for (const char c : text) u += char_units(c, fixed);
    return u;
}

// The em in pixels; a drawing's text is measured from its capitals' height.
int pixel_em(const TFont& font) {
    // A positive capital height takes precedence over Height. Otherwise Height is negative here,
    // so negating it gives the em in pixels, which matches how SetHeight reads a negative height.
    if (font.CapHeight() > 0) return static_cast<int>(std::lround(font.CapHeight() / font_capital_ems));
    return -font.Height();
}

// Drops each single '&' that marks an accelerator, a trailing one included, and turns "&&" into
// one '&': "&File && Edit" becomes "File & Edit".
std::string strip_prefix(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

}  // namespace

namespace {

// The width in pixels of a text of `units` thousandths of the em.
int width_of_units(const TFont& font, long units) {
    // Bold adds a tenth, so 1000 units become 1100. The final division rounds to the nearest
    // pixel: "AB" is 1334 units, and at a 12-pixel em that gives (16008+500)/1000 = 16.
    if (font.Style & fsBold) units = units * 11 / 10;
    if (font.WidthFactor() != 1) units = std::lround(static_cast<double>(units) * font.WidthFactor());
    return static_cast<int>((units * pixel_em(font) + 500) / 1000);
}

}  // namespace

// A negative h is the em in pixels; a positive h is the whole cell height and is divided down to
// the em. At 96 pixels per inch, h=-16 gives 16*72/96 = 12 points.
void TFont::SetHeight(int h) {
    // Points at 96 pixels per inch, rounded to the nearest.
    const double em = h < 0 ? -h : h / font_cell_ems;
    size_ = static_cast<int>(std::lround(em * 72 / default_pixels_per_inch));
}

int text_width(const TFont& font, std::string_view text) {
    return width_of_units(font, units_of(text, is_fixed(font.Name, font.Pitch)));
}

// The line height is the em scaled up to the full cell, the reverse of SetHeight's positive case.
int text_height(const TFont& font) { return static_cast<int>(std::lround(pixel_em(font) * font_cell_ems)); }

double text_height_at(double height) { return height * font_cell_ems; }

// This is a fractional variant for a bare font name with `height` as the em. Only the name can
// make it fixed, no width factor applies, and bold adds the same tenth as width_of_units.
double text_width_at(std::string_view font_name, double height, std::string_view text, bool bold) {
    double u = static_cast<double>(units_of(text, is_fixed(font_name, TFontPitch::fpDefault)));
    if (bold) u *= 1.1;
    return u * height / 1000.0;
}

// Both measure by adding up the units of the characters, so that a long
// text is measured once and not again for every word or character.

std::vector<std::string> wrap_text(std::string_view text, int width,
                                   const std::function<int(std::string_view)>& width_of) {
    // Each paragraph between line breaks is filled greedily with space-separated words. A word
    // wider than `width` stays alone on its line and is not split. Empty text gives one empty
    // line, and a trailing break adds a final empty line, because the loop also runs when start
    // equals the size.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = find_line_break(text, start);
        const std::string_view para =
            text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
        std::string line;
        std::size_t i = 0;
        while (i < para.size()) {
            std::size_t j = para.find(' ', i);
            const std::string_view word = para.substr(i, j == std::string_view::npos ? para.size() - i : j - i);
            if (line.empty()) {
                line = word;
            } else {
                std::string longer = line + ' ';
                longer += word;
                // The whole candidate line is measured, not just the added word, so width_of
                // decides on exactly what would be stored.
                if (width_of(longer) > width) {
                    lines.push_back(std::move(line));
                    line = word;
                } else {
                    line = std::move(longer);
                }
            }
            if (j == std::string_view::npos) break;
            i = j + 1;
        }
        lines.push_back(std::move(line));
        if (end == std::string_view::npos) break;
        // A CR LF pair is skipped as one break; any other break character counts as one. For
        // example, "a\r\nb" gives the two lines "a" and "b".
        start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
    return lines;
}

std::vector<std::string> wrap_text(const TFont& font, std::string_view text, int width) {
    return wrap_text(text, width, [&font](std::string_view line) { return text_width(font, line); });
}

std::string ellipsize(const TFont& font, std::string_view text, int width) {
    const bool fixed = is_fixed(font.Name, font.Pitch);
    long units = units_of(text, fixed);
    // Text that already fits comes back unchanged, without the dots.
    if (width_of_units(font, units) <= width) return std::string(text);
    // The longest beginning of the text that fits with the dots.
    const long dots = units_of("...", fixed);
    std::size_t keep = text.size();
    while (keep > 0 && width_of_units(font, units + dots) > width) units -= char_units(text[--keep], fixed);
    return std::string(text.substr(0, keep)) + "...";
}

std::vector<TextLayoutLine> layout_draw_text(const TFont& font, std::string_view raw, TRect& rc, unsigned flags,
                                             int& height) {
    // With DT_NOPREFIX the '&'s are drawn as they are; otherwise accelerator marks are removed
    // before measuring.
    const std::string text = (flags & DT_NOPREFIX) ? std::string(raw) : strip_prefix(raw);
    std::vector<std::string> lines;
    // A single line has its CR and LF characters removed instead of breaking on them.
    if (flags & DT_SINGLELINE) {
        std::string one;
        for (const char c : text)
            if (c != '\r' && c != '\n') one += c;
        lines.push_back(one);
    } else if (flags & DT_WORDBREAK) {
        lines = wrap_text(font, text, rc.Width());
    } else {
        // Without DT_WORDBREAK the width is never exceeded, so lines break only at the text's own
        // line breaks.
        lines = wrap_text(font, text, 1 << 30);
    }
    // Each wrapped line is shortened on its own, after wrapping.
    if (flags & DT_END_ELLIPSIS)
        for (auto& l : lines) l = ellipsize(font, l, rc.Width());
    const int lh = text_height(font);
    height = lh * static_cast<int>(lines.size());
    // DT_CALCRECT only measures. rc is resized to the widest line and the total height, and no
    // lines are returned.
    if (flags & DT_CALCRECT) {
        int w = 0;
        for (const auto& l : lines) w = std::max(w, text_width(font, l));
        rc.Right = rc.Left + w;
        rc.Bottom = rc.Top + height;
        return {};
    }
    int y = rc.Top;
    // Vertical alignment applies only to a single line; wrapped text always starts at rc.Top. For
    // a rectangle 20 high and a 14-pixel line, DT_VCENTER puts y at Top+3.
    if (flags & DT_SINGLELINE) {
        if (flags & DT_VCENTER) y = rc.Top + (rc.Height() - lh) / 2;
        else if (flags & DT_BOTTOM) y = rc.Bottom - lh;
    }
    std::vector<TextLayoutLine> out;
    for (const auto& l : lines) {
        const int w = text_width(font, l);
        int x = rc.Left;
        if (flags & DT_CENTER) x = rc.Left + (rc.Width() - w) / 2;
        else if (flags & DT_RIGHT) x = rc.Right - w;
        out.push_back({l, x, y});
        y += lh;
    }
    return out;
}

// ---------------------------------------------------------------------------

RecordingCanvas::Op RecordingCanvas::make(std::string kind, std::vector<int> args, std::string text,
                                          unsigned flags) const {
    Op op;
    op.kind = std::move(kind);
    op.args = std::move(args);
    op.text = std::move(text);
    op.pen = Pen;
    op.brush = Brush;
    op.font = Font;
    op.flags = flags;
    op.transparent = TextTransparent;
    return op;
}

std::string RecordingCanvas::Op::describe() const {
    std::string s = kind;
    for (std::size_t i = 0; i < args.size(); ++i) s += (i ? "," : " ") + IntToStr(args[i]);
    if (!text.empty()) s += " \"" + text + "\"";
    return s;
}

// The line starts at the current pen position, and the pen then moves to its end.
void RecordingCanvas::LineTo(int x, int y) {
    ops.push_back(make("line", {pen_pos_.x, pen_pos_.y, x, y}));
    pen_pos_ = {x, y};
}
void RecordingCanvas::Rectangle(int l, int t, int r, int b) { ops.push_back(make("rect", {l, t, r, b})); }
void RecordingCanvas::FillRect(const TRect& rc) { ops.push_back(make("fill", {rc.Left, rc.Top, rc.Right, rc.Bottom})); }
void RecordingCanvas::FrameRect(const TRect& rc) {
    ops.push_back(make("frame", {rc.Left, rc.Top, rc.Right, rc.Bottom}));
}
void RecordingCanvas::Ellipse(int l, int t, int r, int b) { ops.push_back(make("ellipse", {l, t, r, b})); }
void RecordingCanvas::Arc(int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
    ops.push_back(make("arc", {l, t, r, b, x3, y3, x4, y4}));
}
void RecordingCanvas::Polygon(const std::vector<TPoint>& points) {
    std::vector<int> a;
    for (const auto& p : points) {
        a.push_back(p.x);
        a.push_back(p.y);
    }
    ops.push_back(make("polygon", a));
}
void RecordingCanvas::Polyline(const std::vector<TPoint>& points) {
    std::vector<int> a;
    for (const auto& p : points) {
        a.push_back(p.x);
        a.push_back(p.y);
    }
    ops.push_back(make("polyline", a));
    // Unlike Polygon, Polyline leaves the pen at its last point; an empty list leaves the pen
    // where it was.
    if (!points.empty()) pen_pos_ = points.back();
}
void RecordingCanvas::SetPixel(int x, int y, TColor c) {
    auto op = make("pixel", {x, y});
    // A pixel's colour is kept in the recorded pen colour.
    op.pen.Color = c;
    ops.push_back(op);
}
void RecordingCanvas::DrawImage(int x, int y, int width, int height, std::string_view name) {
    ops.push_back(make("image", {x, y, width, height}, std::string(name)));
}
void RecordingCanvas::TextOut(int x, int y, std::string_view text) {
    // The current text alignment is kept in the op's flags.
    ops.push_back(make("text", {x, y}, std::string(text), text_align_));
}
void RecordingCanvas::TextRect(const TRect& rc, int x, int y, std::string_view text) {
    ops.push_back(make("textrect", {rc.Left, rc.Top, rc.Right, rc.Bottom, x, y}, std::string(text)));
}
// Records one "drawtext" op per laid-out line, at the position the layout gives it. With
// DT_CALCRECT no op is recorded, and only rc and the returned height change.
int RecordingCanvas::DrawText(std::string_view text, TRect& rc, unsigned flags) {
    int height = 0;
    const auto lines = layout_draw_text(Font, text, rc, flags, height);
    for (const auto& l : lines) ops.push_back(make("drawtext", {l.x, l.y}, l.text, flags));
    return height;
}
void RecordingCanvas::SetClipRect(const TRect& rc) {
    ops.push_back(make("clip", {rc.Left, rc.Top, rc.Right, rc.Bottom}));
}
void RecordingCanvas::ResetClip() { ops.push_back(make("noclip", {})); }

void RecordingCanvas::StretchDraw(const TRect& d, const TBitmap& bitmap, const TRect& s) {
    // The ten arguments are the destination rectangle, the source rectangle, and the bitmap's
    // width and height.
    ops.push_back(make("stretch", {d.Left, d.Top, d.Right, d.Bottom, s.Left, s.Top, s.Right, s.Bottom, bitmap.Width(),
                                   bitmap.Height()}));
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap& bitmap) {
    // The source is the whole bitmap.
    StretchDraw(dest, bitmap, TRect{0, 0, bitmap.Width(), bitmap.Height()});
}

// Collects the texts of the three text kinds, in the order they were drawn.
std::vector<std::string> RecordingCanvas::texts() const {
    std::vector<std::string> out;
    for (const auto& op : ops)
        if (op.kind == "text" || op.kind == "textrect" || op.kind == "drawtext") out.push_back(op.text);
    return out;
}

// Returns copies of the ops whose kind matches exactly, in recording order.
std::vector<RecordingCanvas::Op> RecordingCanvas::of_kind(std::string_view kind) const {
    std::vector<Op> out;
    for (const auto& op : ops)
        if (op.kind == kind) out.push_back(op);
    return out;
}
