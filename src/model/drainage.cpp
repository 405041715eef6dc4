/*
 * Sorts each segment of the profile table that follows a node into a sand-filter run or a
 * drainage-field run, and finds the first field run, looking at drawn profiles before undrawn
 * ones. Drain length and trench width are read from that run's node in the table.
 * page_follows_field_drain copies the length onto the page's trench-length bar. While it sets the
 * bar it raises a file-wide flag, which page_following_field_drain reports, so the bar's change
 * handler can tell a change from the table apart from one the user made. drain_layers_area adds up
 * length times width over the field runs of the drawn profiles only.
 */
#include "model/drainage.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "forms/rys1.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/settings_state.h"
#include "model/state.h"
#include "platform/comctrls.h"
#include "platform/sysutils.h"
#include "widgets/aligrid.h"

namespace {

// Raised only while page_follows_field_drain is setting the bar, and lowered again even when
// setting it throws.
bool following = false;

// The colour of a marked row of the page's sump grids.
constexpr TColor marked_row = clGreen;

// False for a negative node and for the last node, which begins no segment. Otherwise true when
// the node after the segment names the collecting block, or, where pl2r_wart is false, when the
// node itself names it and the segment is a drainage segment.
bool ends_in_collecting_sump(uint16_t profile, int node) {
    // Static, so the block name is looked up once, on the first call, and kept for the rest of the
    // run.
    static const std::string gathers = treatment_block_name("zbier");
    const odcinek& p = model().profiles.at(profile);
    const auto& nodes = p.nodes;
    if (node < 0 || node + 1 >= static_cast<int>(nodes.size()) || gathers.empty()) return false;
    const auto gathers_at = [&](std::size_t k) {
        return LowerCase(nodes[k].obiekt).find(gathers) != std::string::npos;
    };
    const auto n = static_cast<std::size_t>(node);
    // The water reaches the collecting sump at the segment's downstream end:
    // its first node where the flow runs against the table.
    return gathers_at(n + 1) || (!p.pl2r_wart && gathers_at(n) && czy_jest_drenaz(profile, node));
}

}  // namespace

bool plant_has_filter() {
    return Form1 && Form1->PageControl2 && Form1->PageControl2->ActivePage() == Form1->ts_SandFilter;
}

bool sand_filter_run(uint16_t profile, int node) {
    // With no form, or with another page active, only a segment that ends in a collecting sump
    // counts as a sand-filter run.
    return ends_in_collecting_sump(profile, node) || (plant_has_filter() && czy_jest_drenaz(profile, node));
}

bool drainage_field_run(uint16_t profile, int node) {
    return czy_jest_drenaz(profile, node) && !sand_filter_run(profile, node);
}

field_drain first_field_drain() {
    const model_state& m = model();
    // Two passes: drawn profiles first, then undrawn ones, each pass in profile and node order.
    // Suppose profile 0 is undrawn and has a run at node 3, and drawn profile 2 has a run at node
    // 1: the result is {2, 1}.
    for (const bool drawn : {true, false})
        for (std::size_t p = 0; p < m.profiles.size(); ++p) {
            if (m.profiles[p].rysuj != drawn) continue;
            for (std::size_t n = 0; n + 1 < m.profiles[p].nodes.size(); ++n)
                if (drainage_field_run(static_cast<uint16_t>(p), static_cast<int>(n)))
                    return {static_cast<int>(p), static_cast<int>(n)};
        }
    // {-1, -1}: callers test profile < 0 to see that there is no field run.
    return {};
}

double field_trench_width(uint16_t profile, int node) {
    // The drain section's own trench, whichever way the table runs: its
    // width stands at the node that begins it in the table (the box's where
    // the box comes first, the closing box's in a reversed profile, whose
    // box, the last node, begins no section).
    return drain_trench_width(model().profiles.at(profile).nodes.at(static_cast<std::size_t>(node)));
}

double drain_length(uint16_t profile, int node) {
    // at() throws std::out_of_range for a profile or node outside the table.
    return model().profiles.at(profile).nodes.at(static_cast<std::size_t>(node)).dlug;
}

double field_drain_length() {
    const field_drain d = first_field_drain();
    if (d.profile >= 0) return drain_length(static_cast<uint16_t>(d.profile), d.node);
    // With no field run in the project, the bar's own position is used, or 0 when there is no
    // form.
    return Form1 && Form1->tb_DrainageTrenchLength ? Form1->tb_DrainageTrenchLength->Position() : 0;
}

// Each row among the first min(drains, RowCount) rows that is coloured marked_row sets box, so the
// last marked row wins. With drains 4 and rows 0 and 2 marked, the result is 3. With no marked
// row, drains of 0 or 1 give 1, and drains of 2 or more give 2.
int distribution_box_drain(int drains) {
    int box = 0;
    if (Form1 && Form1->sg_FirstSump) {
        const TStringAlignGrid& grid = *Form1->sg_FirstSump;
        for (int row = 0; row < std::min(drains, grid.RowCount()); ++row)
            if (grid.cell_colour(0, row) == marked_row) box = row + 1;
    }
    return box > 0 ? box : std::min(2, std::max(drains, 1));
}

void page_follows_field_drain() {
    if (!Form1 || !Form1->tb_DrainageTrenchLength) return;
    const field_drain d = first_field_drain();
    if (d.profile < 0) return;
    TTrackBar& bar = *Form1->tb_DrainageTrenchLength;
    const double length = drain_length(static_cast<uint16_t>(d.profile), d.node);
    // Rounded half up, then clamped to the bar's range: 12.5 gives 13, and 42 on a bar running to
    // 30 gives 30.
    const int shown = std::clamp(static_cast<int>(std::floor(length + 0.5)), bar.Min(), bar.Max());
    // When the bar already shows the value, it is not set, so no change event fires.
    if (bar.Position() == shown) return;
    // The bar's change handler runs inside SetPosition and sees the flag raised. The catch lowers
    // the flag before rethrowing, so an exception cannot leave it stuck at true.
    following = true;
    try {
        bar.SetPosition(shown);
    } catch (...) {
        following = false;
        throw;
    }
    following = false;
}

bool page_following_field_drain() { return following; }

double drain_layers_area() {
    double area = 0;
    const auto& profiles = model().profiles;
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        // Undrawn profiles add nothing here, although first_field_drain falls back to them.
        if (!profiles[i].rysuj) continue;
        const auto& nodes = profiles[i].nodes;
        for (std::size_t n = 0; n + 1 < nodes.size(); ++n)
            if (drainage_field_run(static_cast<uint16_t>(i), static_cast<int>(n)))
                area += nodes[n].volumes[vs_drainage_beds_length] *
                        field_trench_width(static_cast<uint16_t>(i), static_cast<int>(n));
    }
    return area;
}
