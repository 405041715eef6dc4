// What several sheets share besides the primitives: the title block laid
// out from the main window's boxes, the dimension line, and the
// placeholders of a description template.
#include <cmath>
#include <optional>

#include "drawing/drawing_state.h"
#include "drawing/sheet_painter.h"
#include "files/title_block.h"
#include "forms/rys1.h"
#include "forms/skojarzone.h"
#include "model/messages.h"
#include "model/pairs.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/terrain.h"
#include "model/utils.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"

namespace {

// Pixels of the title-block area per metre of the 1:100 layout.
constexpr double pixels_per_metre = 25;

std::string expand(const std::string& line) {
    std::string shown = tskojarzone->wypelnij_linie(line, "htm", drawing().drawn_profile, 0, 0, 0);
    // A scheme that does not keep its scale states none: "1:" before the
    // words that say so goes.
    if (model().scheme_off_scale && Form1->tb_PreviewScheme->Down()) {
        const std::string none = msg("msg_NotToScale", "bez skali");
        shown = replace_all("1:" + none, none, shown);
    }
    return shown;
}

// Gives -1, 0 or 1, so the leader in draw_dimension bends below the middle for an upward dimension
// and above it for a downward one.
double sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// Only the first occurrence is replaced, so a second copy of the placeholder stays as typed; text
// without it is left unchanged.
void replace_first(std::string& text, std::string_view placeholder, const std::string& value) {
    const std::size_t at = text.find(placeholder);
    if (at != std::string::npos) text.replace(at, placeholder.size(), value);
}

}  // namespace

// An element index outside the definitions, a disabled definition, or a profile index out of range
// gives false. A media of "a" accepts every profile; otherwise the profile's network type followed
// by a comma must appear in the media text, e.g. type 'k' is drawn when the text holds "k,".
bool element_drawn(int element, uint16_t profile) {
    const auto& defs = settings().line_defs;
    if (element < 0 || static_cast<std::size_t>(element) >= defs.size()) return false;
    const linia_def& e = defs[static_cast<std::size_t>(element)];
    if (!e.draw) return false;
    if (e.media == "a") return true;
    const auto& profiles = model().profiles;
    if (profile >= profiles.size()) return false;
    return e.media.find(std::string{profiles[profile].networktype, ','}) != std::string::npos;
}

void sheet_painter::write_title_block(const point3& corner) {
    const double u = drawing().units_per_metre;
    // The topmost and leftmost box positions are subtracted from every box below, so the block's
    // top-left box lands at corner.
    const int last = last_busy("last");
    const int min_top = last_busy("min_t");
    const int min_left = last_busy("min_l");
    // Without the drawing elements (settings never read) the frame takes a
    // plain element's colour and layer.
    static const linia_def plain;
    const auto& defs = settings().line_defs;
    const linia_def& frame = element_metryka < defs.size() ? defs[element_metryka] : plain;
    // Frames are drawn only when the element is drawn for this profile, but the texts are written
    // either way.
    const bool framed = element_drawn(element_metryka, drawing().drawn_profile);
    tekst style;
    apply_text_style(style, "t_opi", style);
    const double text_height = style.height;
    for (int n = 0; n <= last; ++n) {
        const TControl* box = title_box(n);
        if (!box) continue;
        // Pixels become metres at 25 per metre, then drawing units via u; e.g. a box 50 px below
        // the topmost sits 2 m down, subtracted because y grows upward.
        const double t = (box->Top() - min_top) / pixels_per_metre;
        const double l = (box->Left() - min_left) / pixels_per_metre;
        const double w = box->Width() / pixels_per_metre;
        const double h = box->Height() / pixels_per_metre;
        if (framed)
            rectangle({.origin = {corner.x + l * u, corner.y - t * u, 0},
                       .colour = frame.color,
                       .width = w * u,
                       .height = h * u,
                       .layer = frame.layer});
        const double x = corner.x + (l + style.near_offset) * u;
        if (const auto* memo = dynamic_cast<const TMemo*>(box)) {
            const TStringList& lines = memo->Lines();
            const int count = lines.Count();
            // The lines share the box height; with one line or none the pitch is the whole height.
            const double pitch = count > 1 ? h / count : h;
            for (int k = 0; k < count; ++k) {
                // Tabs become ten spaces before the placeholders are filled.
                const std::string shown = expand(replace_all("\t", std::string(10, ' '), lines[k]));
                // Line k's baseline is (k+1)(pitch+text_height)/2 below the box top; e.g. h 2, two
                // lines, text 0.25: pitch 1, lines at 0.625 and 1.25.
                const point3 at{x, corner.y - (t + (k + 1) * (pitch + text_height) / 2) * u, 0};
                text(style, shown, at, at, text_height * u, 0, 0);
            }
        } else {
            const std::string shown = expand(box->Text());
            // A single-text box puts its baseline half a text height below the box's middle.
            const point3 at{x, corner.y - (t + h / 2 + text_height / 2) * u, 0};
            text(style, shown, at, at, text_height * u, 0, 0);
        }
    }
}

// A vertical dimension scales length by y_factor, a horizontal one by the drawn profile's
// drawing_block; tick is in thousandths of a metre, times u. Zero length draws nothing.
void sheet_painter::draw_dimension(const point3& start, bool start_tick, double length, bool end_tick, bool vertical,
                                   int tick, std::string_view label_text) {
    if (length == 0) return;
    const drawing_state& s = drawing();
    const double u = s.units_per_metre;
    const double d = tick / 1000.0;
    // Without a given label the absolute length is written, so a downward dimension reads
    // positive.
    const std::string label = label_text.empty() ? Format("%f", {std::fabs(length)}) : std::string(label_text);
    tekst style;
    style.text = label;
    apply_text_style(style, "t_pro", style);
    const double offset = style.near_offset;
    if (vertical) {
        const point3 end{start.x, start.y + length * s.y_factor, 0};
        auto ticks = [&](const point3& p) {
            element_line(element_koment, {p.x - d * u, p.y, 0}, {p.x + d * u, p.y, 0});
            // Each tick is a crossbar plus a slanted stroke through the end point.
            element_line(element_koment, {p.x - d * u, p.y + 0.5 * d * u, 0}, {p.x + d * u, p.y - 0.5 * d * u, 0});
        };
        if (start_tick) ticks(start);
        if (end_tick) ticks(end);
        const double middle = (start.y + end.y) / 2;
        point3 anchor{start.x + offset * u, middle, 0};
        // The leader is used when the length times y_factor times unit_factor over 1000 is under
        // 0.5.
        if (std::fabs(length) * s.y_factor * s.unit_factor / 1000 < 0.5) {
            // Too short to hold its text: a leader out to the left.
            const point3 bend{start.x - 0.2 * u, middle - sign(length) * 0.1 * u, 0};
            const point3 leader_end{bend.x, bend.y - sign(length) * 0.5 * u, 0};
            element_line(element_koment, {start.x, middle, 0}, bend);
            element_line(element_koment, bend, leader_end);
            anchor = {bend.x + offset * u, bend.y - sign(length) * 0.25 * u, 0};
        }
        text(style, label, label_offset(anchor, "y", 0, label, style.width_factor), anchor, style.height * u, 90, 1);
        element_line(element_koment, start, end);
        return;
    }
    const auto& profiles = model().profiles;
    // With the drawn profile out of range the factor is 0, and the dimension collapses onto its
    // start.
    const double f = s.drawn_profile < profiles.size() ? profiles[s.drawn_profile].drawing_block : 0;
    const point3 end{start.x + length * f, start.y, 0};
    auto ticks = [&](const point3& p) {
        element_line(element_koment, {p.x, p.y - d * u, 0}, {p.x, p.y + d * u, 0});
        element_line(element_koment, {p.x - 0.5 * d * u, p.y - d * u, 0}, {p.x + 0.5 * d * u, p.y + d * u, 0});
    };
    if (start_tick) ticks(start);
    if (end_tick) ticks(end);
    // The label is centred along the line, near_offset below it.
    const point3 anchor{start.x + length / 2 * f, start.y - offset * u, 0};
    text(style, label, label_offset(anchor, "x", 0, label, style.width_factor), anchor, style.height * u, 0, 1);
    element_line(element_koment, start, end);
}

void uzupelnij_opis(const std::string& pattern, int node, uint16_t profile, double x, bool node_ordinate, bool before,
                    std::string& out, std::optional<double> ordinate) {
    // at() throws std::out_of_range for an unknown profile or node, before out is touched.
    const auto& nodes = model().profiles.at(profile).nodes;
    const wezel& w = nodes.at(static_cast<std::size_t>(node));
    // The segment before the node is the node before's: its material and
    // diameters.
    const wezel& segment = before && node > 0 ? nodes[static_cast<std::size_t>(node) - 1] : w;
    std::string text = pattern;
    replace_first(text, "@m", segment.mat);
    // Before the node the diameters come from the previous segment's entry, after it from the
    // node's own.
    const double first = before ? fi(profile, node - 1, "s1") : w.fi.s1;
    const double second = before ? fi(profile, node - 1, "s2") : w.fi.s2;
    // Two different diameters are a pipe in a pipe: with 160 and 110 and no "@o", "@d" becomes
    // "160/110"; with "@o" present, "@d" takes 160 and "@o" 110.
    const bool pipe_in_pipe = second != first;
    if (pipe_in_pipe && text.find("@o") == std::string::npos)
        replace_first(text, "@d", FloatToStr(first) + "/" + FloatToStr(second));
    else replace_first(text, "@d", FloatToStr(first));
    if (pipe_in_pipe) replace_first(text, "@o", FloatToStr(second));
    // The incoming invert before the node, the outgoing one after. Away from the node (x non-zero,
    // node_ordinate false) the profile's invert at w.odl + x is used, and a given ordinate
    // overrides both.
    double pipe = before ? w.dno.s1 : w.dno.s2;
    if (!node_ordinate && x != 0) {
        bottom_ordinate at;
        rzedna_dna(profile, at, w.odl + x);
        pipe = at.ordinate;
    }
    if (ordinate) pipe = *ordinate;
    const double terrain = rzedna_terenu(profile, w.odl + x);
    // "@r" and "@z" stay as typed when the invert, or for "@z" the terrain, is unknown. "@z" is
    // the depth: terrain 102.40 over invert 100.90 gives 1.50.
    if (pipe != no_ordinate) replace_first(text, "@r", Format("%f", {pipe}));
    if (pipe != no_ordinate && terrain != no_ordinate) replace_first(text, "@z", Format("%f", {terrain - pipe}));
    out = std::move(text);
}
