// The network scheme sheet: every included profile as a chain of segments
// turning by the node angles, profiles joined where they share a node name,
// with the node symbols, labels, segment texts and the annotations along
// each profile; the walk leaves each node's scheme point, direction and
// label values for the exports and the document variables.
#include <cmath>
#include <cstdint>
#include <string>

#include "drawing/drawing_state.h"
#include "drawing/dxf_writer.h"
#include "forms/rys1.h"
#include "model/records.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/utils.h"
#include "platform/graphics.h"
#include "platform/sysutils.h"

namespace {

double factor_of(uint16_t profile) { return model().profiles.at(profile).drawing_block; }

}  // namespace

void DXF_Writer::draw_scheme() {
    // Until the walk lands: the title block at the origin.
    out().group(0, "SECTION");
    out().group(2, "ENTITIES");
    if (!Form1->tb_bezmetryki->Down()) write_title_block(point3{});
    out().group(0, "ENDSEC");
}

// ---------------------------------------------------------------------------
// Segment texts and lines

void DXF_Writer::segment_text(const point3& p1, const point3& p2, int side, const tekst& style) {
    const double f = factor_of(drawing().drawn_profile);
    const double u = drawing().units_per_metre;
    const double length = std::hypot(p2.x - p1.x, p2.y - p1.y) / f;
    const point3 middle = point_at_distance(p1, p2, length / 2 * f, 0);
    const double a = round_to(6, p2.x - p1.x) != 0 ? std::atan((p2.y - p1.y) / (p2.x - p1.x)) * 180 / M_PI : 90;
    const double radians = a * M_PI / 180;
    // Half the text's width in the style's font, so that the text stands
    // centred on the segment's middle.
    const double w = text_width_at(measure_face_, style.height * 100, style.text) / 2;
    const double back = w * style.width_factor / 100 * u;
    const point3 start{middle.x - back * std::cos(radians), middle.y - back * std::sin(radians), 0};
    const double offset = side == 1 ? style.near_offset : style.far_offset;
    const double turn = side == 1 ? a + 90 : a - 90;
    const point3 at = rotate_point(start, {start.x + offset * f, start.y, 0}, turn);
    text(style, style.text, at, at, style.height * u, static_cast<int>(Round(a)), 0);
}

void DXF_Writer::segment_line(const point3& a, const point3& b, const point3& s1, const point3& s2, double shift,
                              int element, int node, bool first_half, bool second_half) {
    const uint16_t profile = drawing().drawn_profile;
    const odcinek& p = model().profiles.at(profile);
    const double t = settings().trim_length;
    if (node < 0 || static_cast<std::size_t>(node) >= p.nodes.size() || p.nodes[static_cast<std::size_t>(node)].dlug <= t) {
        element_line(element, a, b);
        return;
    }
    const double f = p.drawing_block;
    const double g = (t / 2 - 0.2) * f;
    point3 m1 = point_at_distance(s1, s2, g, 0);
    point3 m2 = point_at_distance(s1, s2, -g, 1);
    if (shift != 0) {
        const double side = shift > 0 ? 90 : -90;
        const double s = std::fabs(shift);
        m1 = rotate_point(m1, point_at_distance(s1, m1, s, 1), side);
        m2 = rotate_point(m2, point_at_distance(m2, s2, s, 0), side);
    }
    // A break tick through `at`, across the line, from its point `k`.
    const auto tick = [&](const point3& at, const point3& k) {
        element_line(element_koment, rotate_point(at, k, 90), rotate_point(at, k, -90));
    };
    if (first_half) {
        element_line(element, a, m1);
        tick(m1, point_at_distance(m1, a, 0.14 * f, 0));
    }
    if (second_half) {
        element_line(element, m2, b);
        tick(m2, point_at_distance(b, m2, 0.14 * f, 1));
    }
}
