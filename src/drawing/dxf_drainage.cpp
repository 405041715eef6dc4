// The treatment plant on the network scheme: the drainage field of
// parallel trenches drawn for a drainage run (every field the page counts),
// the sand filter's plan for a filter's run, and the high ventilation pipe
// beside a building followed by a septic tank.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "drawing/drawing_state.h"
#include "drawing/sheet_painter.h"
#include "forms/rys1.h"
#include "forms/skojarzone.h"
#include "model/drainage.h"
#include "model/messages.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/utils.h"
#include "platform/sysutils.h"
#include "widgets/aligrid.h"

namespace {

// The background a row of the panel's sump grids has when it is marked.
constexpr TColor marked_row = 0x8000;

bool marked(const TStringAlignGrid* grid, int row) {
    return grid && row >= 0 && row < grid->RowCount() && grid->cell_colour(0, row) == marked_row;
}

const linia_def& element(int index) { return settings().line_defs.at(static_cast<std::size_t>(index)); }

// `centre` + (`along`, 0) turned about `centre` by `degrees`.
point3 beside(const point3& centre, double along, double degrees) {
    return sheet_painter::rotate_point(centre, {centre.x + along, centre.y, 0}, degrees);
}

}  // namespace

bool sheet_painter::draw_drainage_field(uint16_t profile, int node, const scheme_walk_point& at) {
    const double f = model().profiles.at(profile).drawing_block;
    const double d = at.direction;
    const double p = at.half_width * f;
    const int t = Form1->tb_DrainageTrenchAmount->Position();
    const double g = StrToFloat(fix_decimal_separator(Trim(Form1->e_DistanceBetweenPipes->Text())));
    const double shift = settings().trim_length / drawing().unit_factor;
    const linia_def& pipe = element(element_rura);
    // Every field the page counts: the second and those after it beside the
    // first, on the left of the route, one spacing left free between two.
    const int fields = std::max(1, static_cast<int>(settings().drainage_beds));

    circle(at.node, p, pipe.color, pipe.layer);

    // The trench on the route: the one of the distribution box, as the
    // bill lays its distribution pipes.
    const int x = distribution_box_drain(t);

    const auto& nodes = model().profiles.at(profile).nodes;
    const auto n = static_cast<std::size_t>(node);
    const std::string description = n < nodes.size()
                                        ? entered_description_pattern(Form1->cb_SectionDescription->Text(), nodes[n],
                                                                      n + 1 < nodes.size() ? &nodes[n + 1] : nullptr,
                                                                      model().empty_value)
                                        : Form1->cb_SectionDescription->Text();
    bool route_labelled = false;
    for (int field = 0; field < fields; ++field) {
        // The field's trenches lie from k = t - x (rightmost) to 1 - x
        // (leftmost), k g f to the right of the route, moved (t + 1) g to
        // the left for each field before it.
        const int beside_first = field * (t + 1);
        for (int i = 0; i < t; ++i) {
            const double k = t - i - x - beside_first;
            const int row = t - 1 - i;
            point3 a = beside(at.node, k * g * f, d - 90);
            a = {a.x + p * std::cos(d * M_PI / 180), a.y + p * std::sin(d * M_PI / 180), 0};
            const point3 b = beside(at.next, k * g * f, d - 90);
            scheme().extents.include(a);
            scheme().extents.include(b);
            // The closing box is the table's closing node, drawn at its own
            // point; no box is drawn at the other drains' ends.
            segment_line(a, b, a, b, shift, element_rura, node, true, true);
            // The drain of the first field that begins at the distribution
            // box is neither described nor branched to: the box is on it.
            if (field == 0 && marked(Form1->sg_FirstSump, row)) continue;
            tekst style;
            style.text = tskojarzone->wypelnij_linie(description, "htm", profile, node, 0, 0);
            apply_text_style(style, "t_sch", style);
            wait_segment_text(a, b, 1, style, room_along(a, b, style));
            route_labelled = route_labelled || k == 0;
            // The branch from the distribution sump to the trench.
            element_line(element_rura, a, point_at_distance(at.node, a, p, 0));
        }

        if (!Form1->cb_IsEndBar->Checked()) continue;
        const point3 e1 = beside(at.next, (t - x - beside_first) * g * f, d - 90);
        const point3 e2 = beside(at.next, (1 - x - beside_first) * g * f, d - 90);
        element_line(element_rura, e1, e2);
        if (!Form1->cb_DrainageEndBar->Checked()) continue;
        tekst style;
        style.text = tskojarzone->wypelnij_linie("@_td_material@_td_diameter, L=" + FloatToStr((t - 1) * g) + " m",
                                                 "txt", profile, node, 0, 0);
        apply_text_style(style, "t_sch", style);
        wait_segment_text(e1, e2, 0, style, room_along(e1, e2, style));
    }
    return route_labelled;
}

void sheet_painter::draw_sand_filter(uint16_t profile, const scheme_walk_point& at) {
    const double f = model().profiles.at(profile).drawing_block;
    const int width = Form1->tb_SandFilterWidth->Position();
    const int length = Form1->tb_SandFilterLength->Position();
    const linia_def& pipe = element(element_rura);
    // The distribution box where the section begins.
    circle(at.node, at.half_width * f, pipe.color, pipe.layer);
    // The filter's plan: W across the route, W / 2 either side, and F along
    // it, its middle at the section's middle.
    const point3 middle{(at.node.x + at.next.x) / 2, (at.node.y + at.next.y) / 2, 0};
    const double d = at.direction;
    const auto corner = [&](double along, double across) {
        const point3 on = beside(middle, along * f, d);
        return beside(on, across * f, d - 90);
    };
    const point3 c[] = {corner(-length / 2.0, -width / 2.0), corner(length / 2.0, -width / 2.0),
                        corner(length / 2.0, width / 2.0), corner(-length / 2.0, width / 2.0)};
    for (std::size_t i = 0; i < 4; ++i) {
        element_line(element_obi, c[i], c[(i + 1) % 4]);
        scheme().extents.include(c[i]);
    }
    // Its name and size along the route, inside it, on the side its
    // description leaves free.
    tekst style;
    style.text = format_language_text(msg("msg_SandFilterOnScheme", "filtr piaskowy %dx%d m"), {width, length});
    apply_text_style(style, "t_sch", style);
    const point3 from = corner(-length / 2.0, 0), to = corner(length / 2.0, 0);
    wait_segment_text(from, to, 1, style, room_along(from, to, style));
}

void sheet_painter::draw_high_vent(uint16_t profile, int node, const point3& at, const point3& tank) {
    const auto& nodes = model().profiles.at(profile).nodes;
    if (node < 0 || node + 1 >= static_cast<int>(nodes.size())) return;
    if (LowerCase(nodes[static_cast<std::size_t>(node)].obiekt).find("budynek") == std::string::npos) return;
    if (Form1->e_VentLength->Text() == "0") return;
    const std::string next = LowerCase(nodes[static_cast<std::size_t>(node) + 1].obiekt);
    if (next.find(treatment_block_name("osadn")) == std::string::npos && next != "osadnik") return;

    const double f = model().profiles[profile].drawing_block;
    // Both ends 0.3 f to the right of the line from the building to the tank.
    point3 v1 = rotate_point(at, point_at_distance(at, tank, 0.3 * f, 0), -90);
    const point3 v2 = rotate_point(tank, point_at_distance(at, tank, -0.3 * f, 1), 90);

    tekst style;
    style.text = "went. wysoka PCV110";
    apply_text_style(style, "t_sch", style);
    wait_segment_text(v1, v2, 0, style, room_along(v1, v2, style));

    // Where the pipe leaves the building: behind the inner wall, or in
    // front of the outer one.
    v1 = Form1->rb_VentWallInside->Checked() ? point_at_distance(v2, v1, 0.1 * f, 1)
                                             : point_at_distance(v1, v2, 0.1 * f, 0);
    const linia_def& comment = element(element_koment);
    circle(v1, 0.02 * f, comment.color, comment.layer);
    segment_line(v1, v2, at, tank, -0.3 * f, element_rura, node, true, true);
}
