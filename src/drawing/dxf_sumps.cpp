// Sumps on the drawing: project manholes and the inspection and
// water-meter chambers a node's text describes, in elevation with their
// fittings, bottom ordinate, inlet marks and inlet plan, or as circles on
// the scheme.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "drawing/drawing_state.h"
#include "drawing/dxf_extents.h"
#include "drawing/dxf_sections.h"
#include "drawing/profile_lines.h"
#include "drawing/profile_sheet.h"
#include "drawing/sheet_painter.h"
#include "files/title_block.h"
#include "forms/opcje.h"
#include "model/objects.h"
#include "model/pairs.h"
#include "model/records.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "model/sumps.h"
#include "model/utils.h"
#include "model/warnings.h"
#include "platform/cp1250.h"
#include "platform/graphics.h"
#include "platform/named_bytes.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"

namespace {

// A missing check box counts as unchecked, so an options form without that control turns the
// matching feature off.
bool checked(const TCheckBox* box) { return box && box->Checked(); }

// For example, 90 gives pi/2 and 22.5 gives pi/8.
double degrees_to_radians(double a) { return a * std::numbers::pi / 180; }

// A sump record with every field 0 or empty.
mat_studzienka cleared_sump() {
    // Only these three fields are set here. A zero diameter makes draw_sump return before anything
    // is drawn, so a cleared record draws nothing.
    mat_studzienka r;
    r.diameter = 0;
    r.bottom = 0;
    r.kind = 0;
    return r;
}

// The items of a list whose items each end with 0x1E (a last item without
// its 0x1E counts too).
std::vector<std::string> list_items(std::string_view list) {
    // Only one empty last item is dropped. Empty items elsewhere, such as a leading one, stay; the
    // inlet marks remove a leading one themselves.
    std::vector<std::string> items = split_items(list, list_separator);
    if (!items.empty() && items.back().empty()) items.pop_back();
    return items;
}

// A number of a stored list or of the extra inlet; a text that is none
// raises the conversion error.
double number_of(const std::string& text) { return StrToFloat(fix_decimal_separator(Trim(text))); }

// Where the sump stands: the x of its left inner wall, the y of its
// bottom, fx the horizontal factor at the node.
struct sump_place {
    // An index into model().profiles, used with at().
    uint16_t profile = 0;
    int node = 0;
    // The place is in drawing units, already scaled by the factors, so draw_body only adds sizes
    // times fx or fy to it.
    double wall_x = 0;
    double bottom_y = 0;
    double fx = 0;
    // True on the cross-section sheet, which makes draw_body draw double walls whatever the wall
    // thickness.
    bool section = false;
};

// The additional inlet's ordinate, diameter and angle texts.
struct extra_inlet {
    // False when the sump's extra_inlet text is empty; the three texts then stay empty and callers
    // add nothing for it.
    bool present = false;
    std::string ordinate;
    std::string diameter;
    std::string angle;
};

// Splits "ordinate/diameter/angle" and fills any missing or empty part with a default. For
// example, "/200" with a bottom of 11500 gives the bottom in metres (11.5), diameter "200" and
// angle "90".
extra_inlet read_extra_inlet(const mat_studzienka& s) {
    extra_inlet e;
    if (s.extra_inlet.empty()) return e;
    e.present = true;
    const std::vector<std::string> parts = split_items(s.extra_inlet, '/');
    e.ordinate = !parts.empty() && !parts[0].empty() ? parts[0] : FloatToStr(s.bottom / 1000.0);
    e.diameter = parts.size() > 1 && !parts[1].empty() ? parts[1] : std::string("160");
    e.angle = parts.size() > 2 && !parts[2].empty() ? parts[2] : std::string("90");
    return e;
}

// The elevation of the sump in the working record: rings, cover, cone and
// shaft with the filter tube, walls and bottom, every line on "obi". The
// ring count drawn.
int draw_body(sheet_painter& w, const mat_studzienka& s, const sump_place& at) {
    // Both lookups use at(), so the profile and node must exist.
    const odcinek& p = model().profiles.at(at.profile);
    const wezel& n = p.nodes.at(static_cast<std::size_t>(at.node));
    const double fy = drawing().y_factor;
    const double datum = p.datum;
    const double wall_x = at.wall_x;
    const double bottom_y = at.bottom_y;
    const double fx = at.fx;

    // The size fields are millimetres turned into metres here. The two thickness fields are
    // divided by 10000 because they are stored ten times finer; draw_sump fills them with the same
    // factor.
    const double diameter = s.diameter / 1000.0;
    const double opening = s.cover_diameter / 1000.0;
    const double opening_offset = s.cover_distance_from_border / 1000.0;
    const double cover_height = s.cover_height / 1000.0;
    const double cone_height = s.cone_height / 1000.0;
    const double ring_height = s.extension_height / 1000.0;
    const int most_rings = s.max_extension_count;
    const double wall = s.thickness / 10000.0;
    const double slab_thickness = s.bottom_thickness / 10000.0;
    const double body_height = s.height_all / 1000.0;
    const double needed_height = s.total_height / 1000.0;
    const double above_terrain = s.height_above_terrain / 1000.0;
    const double bottom = s.bottom / 1000.0;
    const double filter = s.filter_diameter / 1000.0;
    // The higher of the node's two used terrain ordinates, so the rings reach the upper side.
    const double terrain = std::max(n.terp_used.s1, n.terp_used.s2);

    // Every line of the body is drawn as element_obi, so it takes that element's line definition.
    auto ln = [&w](double x1, double y1, double x2, double y2) {
        w.element_line(element_obi, {x1, y1, 0}, {x2, y2, 0});
    };

    // 1. The rings up to the design terrain.
    double rings_mm =
        std::max(0.0, static_cast<double>(Round(1000 * terrain + s.height_above_terrain - s.bottom - s.height_all)));
    int rings = 0;
    // Rings are drawn only with a body height, a non-negative ring limit and a gap to fill.
    // Otherwise rings_mm is zeroed, so the cone and shaft below are not lowered for rings.
    if (s.height_all != 0 && most_rings >= 0 && rings_mm != 0)
        rings = w.shaft_extension(0, at.node, wall_x + opening_offset * fx, bottom_y + body_height * fy,
                                  (terrain + above_terrain - bottom - body_height) * fy, opening, ring_height,
                                  most_rings, wall);
    else rings_mm = 0;

    // 2. Double walls; 3. a flat top.
    const bool thick = at.section || s.thickness >= 500;
    // A flat top needs double walls, no cover or cone height, and an opening narrower than the
    // sump. Its top is then lowered by one wall thickness, and the inner shaft lines lie flush
    // with the outer ones (inner_step 0).
    const bool flat = thick && s.cover_height == 0 && s.cone_height == 0 && s.cover_diameter != s.diameter;
    const double top_drop = flat ? -wall : 0;
    const double inner_step = flat ? 0 : 1;
    const double outer_wall = thick ? wall : 0;

    // 4. The cover, left free of the ground hatching.
    const double cover_y = bottom_y + std::max(needed_height, body_height) * fy;
    // On thick sumps the outer cover line widens by a wall on both sides. A second line lies 0.01
    // m, scaled by fy, below it.
    ln(wall_x + (opening_offset - outer_wall) * fx, cover_y, wall_x + (opening_offset + opening + outer_wall) * fx,
       cover_y);
    ln(wall_x + opening_offset * fx, cover_y - 0.01 * fy, wall_x + (opening_offset + opening) * fx,
       cover_y - 0.01 * fy);
    // Only the x span is recorded, with zero y, so the profile's ground hatching skips the cover's
    // width.
    if (w.painted() == sheet_kind::profile)
        w.sheet().ground_cuts.push_back({wall_x + (opening_offset - outer_wall) * fx, 0,
                                         wall_x + (opening_offset + opening + outer_wall) * fx, 0});

    // 5. Cone and shaft.
    double left_slant = 0;
    double right_slant = 0;
    // A plain cylinder (no cover or cone height, and an opening as wide as the sump) skips the
    // cone and shaft.
    if (s.cover_height != 0 || s.cone_height != 0 || s.cover_diameter != s.diameter) {
        const double rings_height = rings_mm / 1000;
        // For example, needed height 2.0, cover 0.3, rings 0.5 and cone 0.6 put the shaft foot 1.2
        // m and the cone foot 0.6 m above the bottom, before top_drop.
        const double shaft_foot_y = bottom_y + (needed_height + top_drop - cover_height - rings_height) * fy;
        const double cone_foot_y =
            bottom_y + (needed_height + top_drop - cover_height - cone_height - rings_height) * fy;
        if (s.cone_height != 0) {
            const double right = diameter - opening - opening_offset;
            // The angle is 90 when the opening touches the left wall. Otherwise it is the slope of
            // the cone as drawn, so it uses the scaled widths and heights.
            const double left_angle =
                s.cover_distance_from_border == 0
                    ? 90
                    : std::atan(cone_height * fy / (opening_offset * fx)) * 180 / std::numbers::pi;
            // The same test for the right side, in whole millimetres: diameter minus opening minus
            // its offset.
            const double right_angle = static_cast<int>(s.diameter) - s.cover_diameter - s.cover_distance_from_border ==
                                               0
                                           ? 90
                                           : std::atan(cone_height * fy / (right * fx)) * 180 / std::numbers::pi;
            // The outer line of a double wall is raised by wall*tan((90-angle)/2). An angle of 90
            // gives no raise; 45 gives about 0.414 of a wall.
            left_slant = wall * std::tan(degrees_to_radians((90 - left_angle) / 2));
            right_slant = wall * std::tan(degrees_to_radians((90 - right_angle) / 2));
        } else {
            // Without a cone, the outer lines are raised by a full wall thickness.
            left_slant = right_slant = wall;
        }
        // The left slope runs from the wall at the cone foot to the opening's left edge at the
        // shaft foot. With a zero cone height it is horizontal.
        ln(wall_x, cone_foot_y, wall_x + opening_offset * fx, shaft_foot_y);
        if (thick)
            ln(wall_x - wall * fx, cone_foot_y + left_slant * fy, wall_x + (opening_offset - inner_step * wall) * fx,
               shaft_foot_y + left_slant * fy);
        ln(wall_x + (opening_offset + opening) * fx, shaft_foot_y, wall_x + diameter * fx, cone_foot_y);
        if (thick)
            ln(wall_x + (opening_offset + opening + wall) * fx, shaft_foot_y + right_slant * fy,
               wall_x + (diameter + wall) * fx, cone_foot_y + right_slant * fy);

        // 8. The filter tube and the outlet stub.
        if (s.filter_diameter != 0) {
            // pl2r_wart picks the side of the node the outlet invert comes from: s2 when it is
            // set, s1 otherwise.
            const bool left_to_right = p.pl2r_wart;
            const double outlet_invert = left_to_right ? n.dno.s2 : n.dno.s1;
            double top = 0;
            // The tube's top is computed only when no distance to the pipe bottom is stored.
            // Otherwise top stays 0, and vertical_pipe is told there is no top.
            if (s.filter_top_to_pipe_bottom_distance == 0) {
                // With a body, the top is the body's top above the outlet invert; without one, the
                // terrain above it. A double wall takes one wall thickness off.
                top = body_height != 0 ? (bottom + body_height) - outlet_invert : terrain - outlet_invert;
                if (thick) top -= wall;
            }
            const double x = left_to_right ? wall_x + (opening_offset + opening) * fx
                                           : wall_x + (opening_offset + filter) * fx;
            const double outlet_y = (n.dno.s2 - datum) * fy;
            // Lengths go to vertical_pipe in millimetres and the factors per millimetre, hence the
            // *1000 and /1000.
            w.vertical_pipe({x, outlet_y, 0}, top != 0, s.filter_diameter, top * 1000, (n.dno.s2 - bottom) / 2 * 1000,
                            fx / 1000, fy / 1000);
            // The outlet stub lies on the outlet side, between the opening's edge and the wall. It
            // is two horizontal lines: one at the invert, one offset by the pipe size in metres.
            if (left_to_right) {
                const double y2 = (n.dno.s2 - datum) * fy;
                ln(wall_x + (opening_offset + opening) * fx, y2, wall_x + diameter * fx, y2);
                const double y3 = y2 + n.fi.s1 / 1000 * fy;
                ln(wall_x + (opening_offset + opening) * fx, y3, wall_x + diameter * fx, y3);
            } else {
                const double y1 = (n.dno.s1 - datum) * fy;
                ln(wall_x + opening_offset * fx, y1, wall_x, y1);
                const double y3 = y1 + fi(at.profile, at.node - 1, "s1") / 1000 * fy;
                ln(wall_x + opening_offset * fx, y3, wall_x, y3);
            }
        }

        // The shaft lines run from the shaft foot up to the top, which is lowered by top_drop on a
        // flat top. The inner lines of thick sumps start raised by the slant, so they meet the
        // cone's outer lines.
        const double shaft_top = bottom_y + (needed_height + top_drop) * fy;
        ln(wall_x + opening_offset * fx, shaft_top, wall_x + opening_offset * fx, shaft_foot_y);
        if (thick)
            ln(wall_x + (opening_offset - inner_step * wall) * fx, shaft_top,
               wall_x + (opening_offset - inner_step * wall) * fx, shaft_foot_y + left_slant * fy);
        ln(wall_x + (opening_offset + opening) * fx, shaft_foot_y, wall_x + (opening_offset + opening) * fx, shaft_top);
        if (thick)
            ln(wall_x + (opening_offset + opening + inner_step * wall) * fx, shaft_foot_y + right_slant * fy,
               wall_x + (opening_offset + opening + inner_step * wall) * fx, shaft_top);
    }

    // 6. The walls.
    const double wall_height = s.height_all != 0 && most_rings >= 0 ? body_height : needed_height;
    const double wall_top_y = bottom_y + (wall_height + top_drop - cover_height - cone_height) * fy;
    double left_foot = bottom_y;
    const double right_foot = bottom_y;
    // On the last node, a 110 mm sump of kind 'n' starts its left wall above the bottom, by the
    // value fi gives for the previous node's s2.
    if (at.node == static_cast<int>(p.nodes.size()) - 1 && s.diameter == 110 && s.kind == 'n')
        left_foot = bottom_y + fi(at.profile, at.node - 1, "s2") / 1000 * fy;
    // Thin walls reach down past the bottom by the slab thickness. Thick walls reach the slab's
    // underside through their outer line instead, or stop at the bottom when there is no bottom.
    const double lower = slab_thickness != 0 && !thick ? slab_thickness * fy : 0;
    const double slab = s.without_bottom ? 0 : slab_thickness * fy;
    ln(wall_x, left_foot - lower, wall_x, wall_top_y);
    if (thick) {
        ln(wall_x - wall * fx, left_foot - slab, wall_x - wall * fx, wall_top_y + left_slant * fy);
        // Without a bottom, a short ledge closes the gap between the two wall lines at the foot.
        if (s.without_bottom) ln(wall_x - wall * fx, left_foot, wall_x, left_foot);
    }
    ln(wall_x + diameter * fx, wall_top_y, wall_x + diameter * fx, right_foot - lower);
    if (thick) {
        ln(wall_x + (diameter + wall) * fx, wall_top_y + right_slant * fy, wall_x + (diameter + wall) * fx,
           right_foot - slab);
        if (s.without_bottom) ln(wall_x + (diameter + wall) * fx, right_foot, wall_x + diameter * fx, right_foot);
    }

    // 7. The bottom and the slab's underside.
    if (!s.without_bottom) {
        // The slab's underside is drawn for double walls or any slab thickness, widened by the
        // outer wall on each side.
        ln(wall_x, bottom_y, wall_x + diameter * fx, bottom_y);
        if (thick || slab_thickness != 0)
            ln(wall_x - outer_wall * fx, bottom_y - slab_thickness * fy, wall_x + (diameter + outer_wall) * fx,
               bottom_y - slab_thickness * fy);
    }
    // The count comes from shaft_extension, or is 0 when the rings were skipped.
    return rings;
}

}  // namespace

// Fills working_sump from the project sump or from the node's chamber text, draws the row of
// fittings, then either a circle on the scheme (mode 0) or the elevation with drops, ring counts,
// bottom label, inlet plan and inlet marks. It returns the project sump's index, or -1 for nodes
// without a sump object.
int sheet_painter::draw_sump(uint16_t profile, int node, int mode) {
    model_state& m = model();
    odcinek& p = m.profiles.at(profile);
    wezel& n = p.nodes.at(static_cast<std::size_t>(node));
    const bool section = painted() == sheet_kind::cross_section;
    const bool profile_sheet = painted() == sheet_kind::profile;
    // All later steps read and change this member copy, not the project's record, so the defaults
    // set below stay in working_sump after the call.
    mat_studzienka& s = working_sump;
    const double u_m = drawing().units_per_metre;
    const double fy = drawing().y_factor;
    const double datum = p.datum;
    const auto& defs = settings().line_defs;

    // 1., 2. The record: a project sump, or a chamber from the node's text.
    s.diameter = 0;
    int k = -1;
    if (n.obiekt == "sump") {
        k = znajdz_obiekt(profile, node);
        // A node marked as a sump with no valid index draws nothing. It raises a warning naming
        // the profile and node and returns that index.
        if (k < 0 || static_cast<std::size_t>(k) >= m.project.sumps.size()) {
            // Nothing of the sump drawn before may serve this node.
            s = cleared_sump();
            error_spec warning;
            warning.kind = 's';
            warning.title = "brak przypisanej studzienki";
            warning.message = Format("Profil: %s, węzeł: %s"_cp, {p.nazwa, n.wez});
            warning.first = profile;
            warning.second = static_cast<uint16_t>(node);
            warning.color = 65535;
            out_.warning(warning);
            return k;
        }
        s = m.project.sumps[static_cast<std::size_t>(k)];
    } else if (n.obiekt == "rewizyjna" || n.obiekt == "wodomierzowa") {
        s = cleared_sump();
        // The chamber's size is read from the node's text in metres and converted to millimetres,
        // clamped to the field's range; zero falls back to 200 mm.
        const double size = wyc_kol(n.kom, n.obiekt, "s1") * 1000;
        s.diameter = static_cast<uint16_t>(std::clamp(StrToInt(format_fixed(0, size)), 0, 65535));
        if (s.diameter == 0) s.diameter = 200;
        const double lower = std::min(n.dno.s1, n.dno.s2);
        const double given = wyc_kol(n.kom, n.obiekt, "s2");
        // A second value of exactly 2000 takes the lower of the two inverts instead. For example,
        // inverts 101.20 and 101.05 give 101050.
        s.height_ordinate = static_cast<int32_t>(Round(1000 * (given == 2000 ? lower : given)));
        s.bottom = s.height_ordinate;
        const double terrain = std::max(n.terp_used.s1, n.terp_used.s2);
        // The height from the terrain down to the lower of the bottom and the inverts, clamped to
        // 0..65535 mm. For example, terrain 102.5 over 101.05 gives 1450.
        s.total_height = static_cast<uint16_t>(
            std::min<int64_t>(65535, Round(1000 * std::max(0.0, terrain - std::min(s.bottom / 1000.0, lower)))));
        // A lone separator gives one empty item; the inlet marks drop it, so the stored inlet
        // lists add nothing.
        s.inlet_nodes = std::string(1, list_separator);
        const bool meter = n.obiekt == "wodomierzowa";
        s.fittings_count = meter ? 3 : 0;
        s.kind = meter ? 'w' : 's';
        // The setting in metres is stored ten times finer than millimetres, matching the /10000 in
        // draw_body.
        s.thickness = static_cast<uint16_t>(Round(settings().sump_wall_thickness * 1000 * 10));
        s.bottom_thickness = s.thickness;
        // Chambers keep k at -1, so they are drawn on the scheme without the once-per-sump check.
        s.drawing_pending = true;
    } else {
        return -1;
    }

    // 3. The additional inlet; 4. the water-meter chamber's own fittings.
    const extra_inlet extra = read_extra_inlet(s);
    // A water-meter chamber without its own fittings gets the default three-item row.
    if (s.kind == 'w' && s.fittings.empty()) {
        s.fittings = "z;wod;z;";
        s.fittings_count = 3;
    }
    // A project sump with a zero diameter stops here, after its warning-free lookup.
    if (s.diameter == 0) return k;

    // 5.
    if (s.cover_diameter == 0) s.cover_diameter = s.diameter;
    const double fx_profile = p.drawing_block;
    const double diameter = s.diameter / 1000.0;
    const double bottom = s.bottom / 1000.0;
    double wall_x = 0;
    double bottom_y = 0;
    if (section) {
        // The section sheet centres the sump at -7 units and centres its opening: diameter 1000
        // and cover 600 give a distance of 200 mm from the border.
        wall_x = -7 * u_m - diameter / 2 * fx_profile;
        bottom_y = ((last_busy("max_b") - last_busy("min_t")) / 25.0 + 3 + m.project.sheet_origins[3] / 10) * u_m;
        s.cover_distance_from_border =
            static_cast<uint16_t>(std::max<int64_t>(0, Round((s.diameter - s.cover_diameter) / 2.0)));
    }
    // The section sheet draws the sump at the sheet's own factor.
    const double fx = section ? fx_profile : n.draw_factor;
    const double dn = fi(profile, node, "s1");
    // The symbol size follows the larger of this node's value and the previous node's.
    const double dm = node > 0 ? std::max(dn, fi(profile, node - 1, "s1")) : dn;
    const double size = symbol_size(mode, dm / 1000 * fy);
    // On the scheme, the symbol anchor gives the position, and its z the rotation angle.
    const point3 anchor = mode == 0 ? symbol_anchor(0, node) : point3{};
    const double angle = mode == 0 ? anchor.z : 0;
    const double xn = p.sheet_x + n.draw_x;

    // The fittings row is centred on its x, starting half of count times size to the left. For
    // example, 3 fittings of size 0.4 start 0.6 left.
    if (!s.fittings.empty() && !section) {
        const double c = s.fittings_count;
        double x0 = 0;
        double y = 0;
        if (mode == 0) {
            x0 = anchor.x - c * size / 2;
            y = anchor.y;
        } else {
            x0 = xn - c * size / 2;
            const double lift = s.fittings_lift / 1000.0;
            // On a sheet, the row stands at the invert plus half the pipe plus the lift.
            y = (n.dno.s1 - datum + dn / 2000 + lift) * fy;
            // A lift adds two drops from the invert up to the raised row, one before it and one
            // after it.
            if (s.fittings_lift != 0) {
                const double before = fi(profile, node - 1, "s1");
                draw_drop(node, false, n.dno.s1, n.dno.s1 + lift, before, 0, before, x0 - before / 2000 * fx, 0, 0);
                draw_drop(node, false, n.dno.s1, n.dno.s1 + lift, dn, 0, dn, x0 + c * size + dn / 2000 * fx, 0, 1);
            }
        }
        // The row is drawn only when the symbol element is shown for this profile.
        if (element_drawn(element_obi_symb, profile)) draw_fittings_row(node, s.fittings, x0, y, size, angle, mode);
    }

    if (mode == 0) {
        // 5.7 On the scheme, each sump once.
        if (s.drawing_pending && (k < 0 || scheme().drawn_sumps.insert(k).second)) {
            const linia_def& obi = defs.at(element_obi);
            const point3 centre{anchor.x, anchor.y, 0};
            circle(centre, diameter / 2 * fx_profile, obi.color, obi.layer);
            // For an opening offset l, its centre lies diameter/2 - l - d/2 left of the sump's
            // centre, rotated with the symbol. Diameter 1.0, opening 0.6 and l 0.2 give 0, so the
            // circles are concentric.
            if (s.cover_diameter != s.diameter) {
                const double d = s.cover_diameter / 1000.0;
                const double l = s.cover_distance_from_border / 1000.0;
                const point3 moved{anchor.x - (diameter / 2 - l - d / 2) * fx_profile, anchor.y, 0};
                circle(rotate_point(centre, moved, anchor.z), d / 2 * fx_profile, obi.color, obi.layer);
            }
        }
        return k;
    }

    if (!section) {
        // On the profile, the sump is centred on the node, with its bottom above the profile's
        // datum.
        wall_x = xn - diameter / 2 * fx;
        bottom_y = (bottom - datum) * fy;
    }
    const int rings = draw_body(*this, s, {profile, node, wall_x, bottom_y, fx, section});
    // The sump sheet shows the drop pipe outside the wall as the profile
    // does, and those of the sump's other inlets (the other profiles' pipes
    // that drop into it) on the side the node's own leaves free.
    if (section) {
        // The datum is set so that (bottom - datum) * fy equals bottom_y, which makes the drops
        // meet the drawn bottom.
        sump_drop_place place{.x = wall_x + diameter / 2 * fx,
                              .half_width = (diameter / 2 + s.thickness / 10000.0) * fx,
                              .datum = bottom - bottom_y / fy,
                              .fx = fx,
                              .joined = true};
        const int16_t own = sump_drop_size(s, profile, node);
        draw_sump_drop(*this, profile, node, node_pipe_colour(profile, node), place);
        // The other inlets go on the side opposite the node's own drop: side 1 when its size is
        // negative, -1 otherwise.
        place.side = own < 0 ? 1 : -1;
        // Only project sumps have inlet node lists. The node itself is skipped, since its drop was
        // just drawn.
        if (k >= 0)
            for (const auto& [q, j] : sump_inlet_nodes(s))
                if (q != profile || j != node) draw_sump_drop(*this, q, j, node_pipe_colour(q, j), place);
    }
    if (profile_sheet) {
        // On the profile sheet the ring count is recorded per project sump and per profile and
        // node, for the material lists.
        s.extension_count = static_cast<uint16_t>(rings);
        sheet_materials& counted = sheet().materials;
        if (k >= 0) counted.sump_extensions[k] = rings;
        counted.node_rings[{profile, node}] = rings;
    }

    const double wall = s.thickness / 10000.0;
    const double lower = std::min(n.dno.s1, n.dno.s2);

    // 6. The bottom ordinate when it is not the pipe's.
    if (checked(topcje->cb_ChamberBottomOrdinate) && Format("%.0f", {lower * 1000}) != IntToStr(s.bottom)) {
        comment_label(Format("%.2f", {bottom}), true, wall_x + diameter * fx + 0.1 * u_m, bottom_y, true, false);
        const double x = wall_x + (diameter + wall) * fx;
        element_line(element_koment, {x, bottom_y, 0}, {x + 0.4 * u_m, bottom_y, 0});
    }

    // 7. The plan of the inlets.
    if (checked(topcje->cb_ManholeInletsSchemeNextToManhole)) {
        // On a sheet, a circle of 0.2 units stands 0.4 above the sump's top. On the section it has
        // radius 1, its rays are turned 90 degrees, and it stands four radii left of the wall and
        // two radii below the lowest ground.
        double r = 0.2 * u_m;
        double offset = 0;
        point3 c{wall_x + diameter / 2 * fx, bottom_y + s.total_height / 1000.0 * fy + 0.4 * u_m, 0};
        if (section) {
            r = 1 * u_m;
            offset = 90;
            const double ground = std::min({n.terp_used.s1, n.terp_used.s2, n.ter_used.s1, n.ter_used.s2});
            c = {wall_x - 4 * r, (ground - bottom) * fy + bottom_y - 2 * r, 0};
        }
        const linia_def& obi = defs.at(element_obi);
        const linia_def& koment = defs.at(element_koment);
        circle(c, r, obi.color, obi.layer);
        std::vector<std::string> directions = list_items(s.inlet_angles);
        // The extra inlet's angle enters turned: 180 - 90 gives 90, and 180 - 45 gives 135.
        if (extra.present) directions.push_back(FloatToStr(180 - number_of(extra.angle)));
        // Equal angle texts are counted once, in order of first appearance. They are compared as
        // text, so "90" and "90.0" stay apart.
        std::vector<std::pair<std::string, int>> distinct;
        for (const std::string& a : directions) {
            auto it = std::find_if(distinct.begin(), distinct.end(), [&a](const auto& e) { return e.first == a; });
            if (it == distinct.end()) distinct.emplace_back(a, 1);
            else ++it->second;
        }
        tekst style;
        apply_text_style(tekst{}, "t_kol", style);
        // The labels written so far (left, bottom, right, top): a label that
        // would cover one moves out along its ray until it is clear.
        const double th = style.height * u_m;
        // Label boxes must stay apart by 15 percent of the text height.
        const double room = 0.15 * th;
        std::vector<std::array<double, 4>> placed;
        const auto covers = [&placed, room](const std::array<double, 4>& b) {
            return std::any_of(placed.begin(), placed.end(), [&](const std::array<double, 4>& o) {
                return b[0] < o[2] + room && o[0] < b[2] + room && b[1] < o[3] + room && o[1] < b[3] + room;
            });
        };
        for (const auto& [direction, count] : distinct) {
            const int a = static_cast<int>(Round(number_of(direction)));
            // Each ray runs from the centre to 0.05 units beyond the circle.
            const point3 pt = rotate_point(c, {c.x + r + 0.05 * u_m, c.y, 0}, a + 180 + offset);
            line(c, pt, koment.color, obi.layer);
            const int a1 = a % 360;
            std::string label;
            // The label is |180 - a|, and 0 or 180 gives none. A count adds "x": 135 gives "45",
            // 90 twice gives "90x2", 180 twice gives "x2".
            if (a1 != 0 && a1 != 180) label = IntToStr(std::abs(180 - a1));
            if (count > 1) label += "x" + IntToStr(count);
            if (label.empty()) continue;
            point3 at = pt;
            const double rad = degrees_to_radians(a1);
            // Labels are nudged down on one side of the plan, and left by about a text height on
            // rays pointing away from it.
            if (180 - a1 - offset > 0) at.y -= std::fabs(std::sin(rad)) * 0.15 * fy;
            if (std::fabs(180 - a1 - offset) > 90) {
                const double h = text_height_at(style.height * 100);
                at.x -= (h * 1.5 / 100 + std::fabs(std::cos(rad)) * 0.13) * u_m;
            }
            // The label's box as the drawing's extents count it (a plotter's
            // font may draw wider than this one measures).
            const auto box = [&](const point3& q) {
                const auto k = text_corners(label, q, q, th, style.width_factor, 0, 0);
                std::array<double, 4> b{k[0].x, k[0].y, k[0].x, k[0].y};
                for (const point3& corner : k)
                    b = {std::min(b[0], corner.x), std::min(b[1], corner.y), std::max(b[2], corner.x),
                         std::max(b[3], corner.y)};
                return b;
            };
            // Where it would cover a label before it: the nearest place clear
            // of them, sideways, or further out along its ray.
            const double ray = std::hypot(pt.x - c.x, pt.y - c.y);
            // A zero-length ray falls back to moving straight down.
            const point3 out = ray > 0 ? point3{(pt.x - c.x) / ray, (pt.y - c.y) / ray, 0} : point3{0, -1, 0};
            if (covers(box(at))) {
                const point3 ways[] = {{-1, 0, 0}, {1, 0, 0}, out};
                bool clear = false;
                // Each step tries left, right, then outward, moving a quarter text height further
                // each time for up to 40 steps. If no place is clear, the label keeps its first
                // place.
                for (int step = 1; step <= 40 && !clear; ++step)
                    for (const point3& way : ways) {
                        const point3 moved{at.x + way.x * step * 0.25 * th, at.y + way.y * step * 0.25 * th, 0};
                        if (covers(box(moved))) continue;
                        at = moved;
                        clear = true;
                        break;
                    }
            }
            placed.push_back(box(at));
            text(style, label, at, at, style.height * u_m, 0, 0);
        }
    }

    // 8. The marks of the inlets.
    if (checked(topcje->cb_MarkInlets)) {
        std::vector<std::string> ordinates;
        std::vector<std::string> diameters;
        std::vector<std::string> links;
        // The stored inlet lists are read only when there are at least two profiles.
        if (!s.inlet_nodes.empty() && m.profiles.size() >= 2) {
            ordinates = list_items(s.inlet_ordinates);
            diameters = list_items(s.inlet_diameters);
            links = list_items(s.inlet_nodes);
            if (!links.empty() && links.front().empty()) links.erase(links.begin());
        }
        if (extra.present) {
            ordinates.push_back(extra.ordinate);
            diameters.push_back(extra.diameter);
            // The extra inlet's link "0|0" gives it id 0.
            links.emplace_back("0|0");
        }
        // Marks are drawn only when the three lists have equal lengths; otherwise none are drawn.
        if (ordinates.size() == diameters.size() && ordinates.size() == links.size()) {
            const linia_def& symb = defs.at(element_obi_symb);
            tekst style;
            if (!ordinates.empty()) apply_text_style(tekst{}, "t_kol", style);
            const std::string s1 = format_fixed(4, n.dno.s1);
            const std::string s2 = format_fixed(4, n.dno.s2);
            const std::string bottom_text = format_fixed(2, bottom);
            // The heights of the inlets above the bottom, lowest first.
            struct mark {
                double y;
                std::string text;
                double x;           // its text's point
                double clear_from;  // where its text may start: above its inlet's circle
            };
            std::vector<mark> marks;
            // The leaders end inside the wall; the texts, reading upwards
            // from their leaders, stand their height left of `x`.
            const double end = std::min(wall_x + 0.3 * u_m, wall_x + diameter * fx);
            const double x = std::max(end - 0.05 * u_m, wall_x + style.height * u_m);
            const double gap = 0.25 * style.height * u_m;
            for (std::size_t q = 0; q < ordinates.size(); ++q) {
                const double o = number_of(ordinates[q]);
                const double e = number_of(diameters[q]);
                const std::size_t bar = links[q].find('|');
                // The id is the number before '|', or 0 without one.
                const int id = bar == std::string::npos ? 0 : static_cast<int>(number_of(links[q].substr(0, bar)));
                // On the sump sheet the other profiles' pipes stand in the
                // section's pipe list with their texts; the additional
                // inlet (id 0) has none there.
                const bool circled = id != p.idp && !(section && id != 0);
                const double centre_x = wall_x + diameter / 2 * fx;
                if (circled)
                    insert(crossing_block_name(), {centre_x, bottom_y + (o - bottom) * fy + e / 2000 * fy, 0},
                           {e / 2000 * fx, e / 2000 * fy, 1}, 0, symb.color, symb.layer);
                // A text beside the circle of its inlet (its letters a height
                // left of its point, a comma's tail a gap right of it) stands
                // left of the circle where the chamber leaves the room, else
                // it starts above the circle.
                double tx = x;
                double clear_from = -std::numeric_limits<double>::infinity();
                const double rx = e / 2000 * fx;
                // When the text's span, a height left to a gap right of x, meets the circle, the
                // text moves left of the circle if it still fits inside the wall, otherwise above
                // the circle.
                if (circled && x - style.height * u_m - gap < centre_x + rx && centre_x - rx < x + gap) {
                    const double left = centre_x - rx - 2 * gap;
                    if (left >= wall_x + style.height * u_m) tx = left;
                    else clear_from = bottom_y + (o - bottom) * fy + e / 1000 * fy + gap;
                }
                // The ordinates compared as numbers: an inlet at a pipe end
                // of the node or at the bottom, to the hundredth, has no mark.
                if (format_fixed(4, o) != s1 && format_fixed(4, o) != s2 && format_fixed(2, o) != bottom_text)
                    marks.push_back({bottom_y + (o - bottom) * fy, Format("+%f", {o - bottom}), tx, clear_from});
            }
            // stable_sort keeps the list order among marks at equal heights.
            std::stable_sort(marks.begin(), marks.end(), [](const mark& a, const mark& c) { return a.y < c.y; });
            // The texts stand one above the other where they would overlap.
            double free_from = -std::numeric_limits<double>::infinity();
            for (const mark& k : marks) {
                element_line(element_koment, {wall_x + 0.05 * u_m, k.y, 0}, {end, k.y, 0});
                // A text starts at the highest of its leader, the end of the previous text, and
                // the point above its circle.
                const point3 at{k.x, std::max({k.y, free_from, k.clear_from}), 0};
                text(style, k.text, at, at, style.height * u_m, 90, 0);
                // The texts are turned 90 degrees, so their width runs upward; the next one may
                // start a gap above this one's end.
                free_from = at.y + measured_width(k.text, style.width_factor) * u_m + gap;
            }
        }
    }
    // The project sump's index, or -1 for a chamber.
    return k;
}
