// Geotechnical columns: a borehole's layers, ground water and legend
// entries drawn as a narrow column at its chainage.
#include <algorithm>
#include <string>
#include <vector>

#include "drawing/drawing_state.h"
#include "drawing/sheet_painter.h"
#include "forms/opcje.h"
#include "model/state.h"
#include "model/terrain.h"
#include "model/utils.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"

namespace {

// Value of ground_water that means no water was recorded; it is compared exactly.
constexpr double no_ground_water = -111.0;

// A layer's thickness in metres; either decimal separator is taken, and a
// text that is no number counts as 0.
double thickness_of(const std::string& text) {
    double value = 0;
    // If the text does not parse, the thickness is 0, so that layer still gets a tick but adds no
    // depth.
    if (!TryStrToFloat(Trim(fix_decimal_separator(text)), value)) return 0;
    return value;
}

const std::string& item(const std::vector<std::string>& list, std::size_t k) {
    static const std::string none;
    // Past the end of the list, the call returns a shared empty string, so name and abbreviation
    // lists shorter than the thickness list still work.
    return k < list.size() ? list[k] : none;
}

// Each comma ends one part: "a,,b" gives {"a", "", "b"}, and "" gives {""}.
std::vector<std::string> split_at_commas(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(',', from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

std::string legend_entry(const std::string& symbol, const std::string& name) {
    return Format("c2=   %s - %s", {symbol, name});
}

}  // namespace

// For each section of the profile, draws a column at its chainage: the stem, the layer ticks and
// labels, the name, any ground-water mark, and legend lines added to the sheet.
void sheet_painter::draw_geotechnical_columns(uint16_t profile) {
    profile_sheet_state& sheet = this->sheet();
    const odcinek& p = model().profiles.at(profile);
    const double u = drawing().units_per_metre;
    const double fy = drawing().y_factor;
    const double datum = p.datum;
    const bool above_terrain = topcje->cb_GeoCrossAboveTerrainLine->Checked();
    const bool in_middle = topcje->cb_InGeoCrossDescriptionsInMiddle->Checked();

    tekst style;
    style.position = -1;
    apply_text_style(style, "t_kom", style);
    const double h = style.height;
    auto write = [&](const std::string& shown, double x, double y, int rotation) {
        const point3 at{x, y, 0};
        text(style, shown, at, at, h * u, rotation, 0);
    };
    auto tick = [&](double x1, double x2, double y) { element_line(element_koment, {x1, y, 0}, {x2, y, 0}); };

    for (const przekroj& s : p.sections) {
        // Sections with node_id 0 get no column.
        if (s.node_id == 0) continue;
        const double c = s.chainage + s.distance;
        const double terrain = rzedna_terenu(profile, c);
        // A column beyond the terrain line has no ground to stand in.
        if (terrain == no_ordinate) continue;
        const double design = rzedna_terenu_proj(profile, c);
        // The column's top mark is the higher of the terrain and the design ordinate, or the
        // terrain alone when there is no design ordinate.
        const double top = design == no_ordinate ? terrain : std::max(terrain, design);
        const double x = p.sheet_x + godl_bs(profile, c);

        std::vector<double> thickness;
        for (const std::string& t : s.layer_thickness_list) thickness.push_back(thickness_of(t));
        const bool layers = !thickness.empty();
        // Without layers the stem is 1 m deep; with layers 1.2 and 0.8 it is 0.1 + 2.0 = 2.1 m.
        double depth = 1.0;
        if (layers) {
            depth = 0.1;
            for (const double t : thickness) depth += t;
        }
        const bool water = s.ground_water != no_ground_water;
        // Water at 3.0 m deepens that 2.1 m stem to 3.1 m.
        if (water) depth = std::max(depth, s.ground_water + 0.1);

        const double marked = (top - datum) * fy + 0.3 * u;
        double y0 = marked;
        if (!above_terrain) {
            // Below the terrain, the stem's top sits at the terrain ordinate and a short line
            // marks the top position above it.
            y0 = (terrain - datum - depth) * fy;
            element_line(element_koment, {x, marked + 0.5 * fy, 0}, {x, marked + 2.5 * fy, 0});
        }
        element_line(element_koment, {x, y0, 0}, {x, y0 + depth * fy, 0});

        // The layers' labels, right of the stem, measured in the style (the
        // marks of the column before may have measured in another).
        apply_text_style(style, "t_kom", style);
        std::vector<std::string> labels;
        // Running depth, so that for layers 1.2 and 0.8 the labels read 1.2 and 2.0, unless
        // in_middle shows each thickness instead.
        double reached = 0;
        for (std::size_t k = 0; k < thickness.size(); ++k) {
            const std::string& symbol = item(s.layer_abbreviation_list, k);
            const std::string& shown = symbol.empty() ? item(s.layer_name_list, k) : symbol;
            reached += thickness[k];
            labels.push_back(Format("%f %s", {in_middle ? thickness[k] : reached, shown}));
        }

        if (!s.name.empty()) {
            double yt = marked;
            // Water within 0.95 m of the stem's foot lifts the name by 0.6 · depth · u.
            if (water && s.ground_water + 0.95 >= depth) yt += 0.6 * depth * u;
            // Standing up beside the stem, its letters reaching a height left
            // of its point: right of the widest layer label, so that it
            // crosses none of them (half as wide again as this font measures
            // it: a plotter's font may draw wider).
            double xt = x + style.far_offset * u;
            for (const std::string& label : labels)
                xt = std::max(xt, x + (0.17 + 1.5 * measured_width(label, style.width_factor) + 1.25 * h) * u);
            write(s.name, xt, yt, 90);
        }

        if (water) {
            const double g = s.ground_water;
            // The water depth is measured down from the stem's top, y0 + depth · fy; with depth
            // 3.1 and g 3.0 the tick is 0.1 · fy above y0.
            const double yw = (depth - g) * fy + y0;
            tick(x - 0.9 * u, x, yw);
            write(Format("%f", {g}), x - 0.9 * u, yw + 0.05 * u, 0);
            // The text under the tick is the water's ordinate, the terrain minus its depth.
            write(Format("%f", {terrain - g}), x - 0.9 * u, yw - (h + 0.1) * u, 0);
            level_mark({x - 0.1 * u, yw, 0}, true);
        }

        if (!layers) continue;
        double y = y0 + depth * fy;
        tick(x - 0.1 * u, x + 0.15 * u, y);
        comment_label(Format("%f", {terrain}), true, x - 0.15 * u, y, true, false);
        for (std::size_t k = 0; k < thickness.size(); ++k) {
            const double t = thickness[k];
            y -= t * fy;
            tick(x, x + 0.15 * u, y);
            if (in_middle) {
                write(labels[k], x + 0.17 * u, y + t / 2 * fy - 0.6 * h * u, 0);
            } else {
                double yl = y - 0.6 * h * u;
                // For a layer thinner than 1.2 label heights, the label moves down by the
                // shortfall so it clears the label above: with t · fy = 1 and 1.2 · h · u = 1.5 it
                // drops a further 0.5.
                if (t * fy < 1.2 * h * u) yl -= 1.2 * h * u - t * fy;
                write(labels[k], x + 0.17 * u, yl, 0);
            }
        }
        for (std::size_t k = 0; k < thickness.size(); ++k) {
            const std::string& symbol = item(s.layer_abbreviation_list, k);
            const std::string& name = item(s.layer_name_list, k);
            if (symbol.empty()) continue;
            // When either list has no comma, the whole symbol and name make one legend line.
            if (symbol.find(',') == std::string::npos || name.find(',') == std::string::npos) {
                sheet.add_legend_line(legend_entry(symbol, name));
                continue;
            }
            const std::vector<std::string> symbols = split_at_commas(symbol);
            const std::vector<std::string> names = split_at_commas(name);
            // Comma lists of different lengths add no legend lines for that layer.
            if (symbols.size() != names.size()) continue;
            for (std::size_t j = 0; j < symbols.size(); ++j)
                sheet.add_legend_line(legend_entry(Trim(symbols[j]), Trim(names[j])));
        }
    }
}
