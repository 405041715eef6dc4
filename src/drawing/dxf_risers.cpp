// Risers and the extension rings that lift a cover or a sump neck up to
// the terrain, with the extensions' material lines.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "drawing/drawing_state.h"
#include "drawing/dxf_sections.h"
#include "drawing/sheet_painter.h"
#include "drawing/profile_sheet.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/messages.h"
#include "model/objects.h"
#include "model/pairs.h"
#include "model/records.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/sumps.h"
#include "model/utils.h"
#include "platform/sysutils.h"

namespace {

// The riser's object variables, in the object file's order.
enum riser_variable : int8_t {
    riser_diameter = 0,  // mm
    riser_height = 1,    // m above the pipe top
    riser_height_above_roof = 2,
    riser_roof = 3,
    riser_vent_cowl = 4,
    riser_bottom_2x45 = 5,
    riser_bottom_with_cleanout = 6,
};

bool riser_flag(riser_variable n, uint16_t profile, int node) {
    return Trim(wyciag_var(n, profile, node, false, 1)) == "1";
}

const linia_def& element_at(int index) { return settings().line_defs.at(static_cast<std::size_t>(index)); }

// The ring count of a gap g over rings `ring_height` high (both metres):
// the rings needed to fill it, a gap a hair over a whole number of rings
// (the sums of ordinates in binary) taking no ring more. Kept whole up
// to what the node's ring field holds.
int rings_for(double g, double ring_height) {
    const double n = std::ceil(g / ring_height - 1e-9);
    if (!(n > 0)) return 0;
    return static_cast<int>(std::min(n, static_cast<double>(std::numeric_limits<int16_t>::max())));
}

}  // namespace

void sheet_painter::draw_riser(uint16_t profile, int node, int view) {
    const model_state& m = model();
    const odcinek& p = m.profiles.at(profile);
    const wezel& w = p.nodes.at(static_cast<std::size_t>(node));
    const drawing_state& s = drawing();
    const linia_def& pipe = element_at(element_rura);
    const double d = wyciag_var_number(riser_diameter, profile, node) / 1000;

    if (view == 0) {
        const point3 at = symbol_anchor(0, node);
        circle({at.x, at.y, 0}, d * s.x_factor / 2, pipe.color, pipe.layer);
        return;
    }

    const double fy = s.y_factor;
    const double u = s.units_per_metre;
    const double x = p.sheet_x + w.draw_x;
    const double hf = w.draw_factor;
    const bool last = node == static_cast<int>(p.nodes.size()) - 1;
    // The connected pipe: the one coming in at the last node, the one going
    // out elsewhere; the foot points along it.
    const double pd = fi(profile, last ? node - 1 : node, "s1") / 1000;
    const double yp = ((last ? w.dno.s2 : w.dno.s1) - p.datum) * fy;
    const double dir = last ? -1 : 1;

    const double height = wyciag_var_number(riser_height, profile, node);
    const double above_roof = wyciag_var_number(riser_height_above_roof, profile, node);
    const bool roof = riser_flag(riser_roof, profile, node);
    const bool cowl = riser_flag(riser_vent_cowl, profile, node);
    const bool two_45 = riser_flag(riser_bottom_2x45, profile, node);
    const bool cleanout = riser_flag(riser_bottom_with_cleanout, profile, node);
    const double top = yp + (pd + height) * fy;
    const double dh = d * hf;            // the riser's width on the sheet
    const double foot = 1.5 * dir * dh;  // the foot's reach from the axis

    auto draw = [&](double x1, double y1, double x2, double y2) {
        element_line(element_rura, {x1, y1, 0}, {x2, y2, 0});
    };

    if (cowl) {
        draw(x, top + 0.05 * fy, x - dh, top);
        draw(x, top + 0.05 * fy, x + dh, top);
    }
    if (roof) {
        const double r = yp + (pd + height - above_roof) * fy;
        draw(x - 0.3 * hf, r + 0.2 * fy, x + 0.3 * hf, r - 0.2 * fy);
        if (!Trim(wyciag_var(riser_height_above_roof, profile, node, true, 1)).empty())
            draw_dimension({x + 0.4 * u, r, 0}, true, above_roof, true, true, 15);
    }

    if (topcje->cb_1PipeLine->Checked()) {
        const int k = std::clamp(Form1->rg_PipeOrdinateMode->ItemIndex(), 0, 2);
        auto level = [&](int n) { return yp + n * pd / 2 * fy; };
        draw(x, level(cleanout ? k + 1 : k), x, top);
        if (two_45 || !cleanout) draw(x, level(k), x + foot, level(k));
        if (cleanout) draw(x, level(k + 1), x + foot, level(k));
        return;
    }

    const double pipe_height = pd * fy;
    const double xa = x + 0.5 * dir * dh;  // the wall on the foot's side
    const double xo = x - 0.5 * dir * dh;  // the other wall
    draw(xa, yp + (cleanout ? 2 : 1) * pipe_height, xa, top);
    draw(xo, yp + (cleanout ? 1.5 : 0) * pipe_height, xo, top);
    if (!cleanout) {
        draw(xo, yp, x + foot, yp);
        draw(xa, yp + pipe_height, x + foot, yp + pipe_height);
        if (two_45) {
            const double xs = x - dir * (0.5 * dh + 0.02 * u);
            draw(xs, yp, xs, yp + pipe_height);
        }
    } else if (two_45) {
        draw(x, yp + pipe_height, xo, yp + pipe_height);
        draw(xo, yp, xo, yp + pipe_height);
        draw(x + foot, yp, xo, yp);
        draw(xo, yp + 1.5 * pipe_height, x, yp + pipe_height);
        draw(xa, yp + 2 * pipe_height, x + foot, yp + pipe_height);
    } else {
        draw(x + foot, yp, x + dir * dh, yp);
        draw(xo, yp + 1.5 * pipe_height, x + dir * dh, yp);
        draw(xa, yp + 2 * pipe_height, x + foot, yp + pipe_height);
    }
}

int sheet_painter::shaft_extension(uint16_t length, int node, double xb, double yb, double gap, double width,
                                   double ring_height, int max_count, double wall) {
    const drawing_state& s = drawing();
    odcinek& p = model().profiles.at(s.drawn_profile);
    const wezel& w = p.nodes.at(static_cast<std::size_t>(node));
    const sheet_kind sheet = painted();
    const double fy = s.y_factor;
    const double hf = sheet == sheet_kind::profile ? w.draw_factor : s.x_factor;
    if (width == 0) width = length / 1000.0;
    const double g = gap / fy;
    // An extension round in plan (length 0) is as long as it is wide.
    const double l = (length != 0 ? length : static_cast<double>(Round(width * 1000))) / 1000;

    if (g <= 0.005) {
        // Nothing to lift: the cap line closes the neck.
        element_line(element_obi, {xb, yb, 0}, {xb + l * hf, yb, 0});
        return 0;
    }

    if (ring_height == 0) ring_height = g;
    const int needed = rings_for(g, ring_height);
    int n = needed;
    double h = g;
    if (max_count != 0 && n > max_count) {
        n = std::max(0, max_count);
        h = std::min(n * ring_height, g);
    }

    // Only the profile sheet empties the profile's material lines before
    // it draws, so only its extensions are counted.
    if (sheet == sheet_kind::profile) {
        mat_stat line;
        if (width != 0 && length != 0)
            line.main.name =
                format_language_text(message("msg_MatLongExtender", "Nadbudowa %f x %f m, wys. %f m (%d x %f m)"),
                                     {width, length / 1000.0, g, needed, ring_height});
        else
            line.main.name = format_language_text(message("msg_MatCylLongExtender", "Nadbudowa fi %f m, wys. %f m"),
                                                  {width, ring_height});
        line.main.unit = 90;
        czysc_Mat_adds(line.adds);
        line.adds.type = "s";
        line.adds.node_name = w.wez;
        line.main.quantity = n;
        line.main.quantity2 = n;
        this->sheet().materials.added_materials[s.drawn_profile].push_back(line);
    }

    const bool double_wall = wall > 0.05 || (sheet == sheet_kind::cross_section && wall != 0);
    const double top = yb + h * fy;
    const double foot = double_wall ? yb - wall * fy : yb;
    element_line(element_obi, {xb, foot, 0}, {xb, top, 0});
    element_line(element_obi, {xb + l * hf, foot, 0}, {xb + l * hf, top, 0});
    if (double_wall) {
        element_line(element_obi, {xb - wall * hf, yb, 0}, {xb - wall * hf, top, 0});
        element_line(element_obi, {xb + (l + wall) * hf, yb, 0}, {xb + (l + wall) * hf, top, 0});
    }
    const bool wide_joints = double_wall || sheet == sheet_kind::cross_section;
    const double left = wide_joints ? xb - wall * hf : xb;
    const double right = wide_joints ? xb + (l + wall) * hf : xb + l * hf;
    for (int i = 0; i < n; ++i) {
        const double y = yb + i * ring_height * fy;
        element_line(element_obi, {left, y, 0}, {right, y, 0});
    }
    return n;
}
