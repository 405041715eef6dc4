// The soakaway of a household treatment plant as the table and the
// treatment page hold it together: the run from the distribution box to the
// closing box is a drainage field of parallel drains (their number, spacing,
// beds and the box's drain on the page, their one length in the table), or,
// where the page has its filter, a vertical sand filter.
#pragma once

#include <cstdint>

// The node (of the segment after `node`) at which the distribution box of a
// drainage run stands: `node` itself, or, where the water runs against the
// table (a reversed profile), the node after it; -1 when the segment is no
// drainage run.
int drainage_box_node(uint16_t profile, int node);
// Whether the plant's soakaway is the sand filter: the page shows its
// "filtr" page (kept with the project).
bool plant_has_filter();
// Whether the run after the node is a sand filter's: it ends in a
// collecting sump, or it is the plant's run (from the distribution box to
// the closing box) and the page has its filter.
bool sand_filter_run(uint16_t profile, int node);
// Whether the run after the node is a drainage field's: the plant's run,
// not a sand filter's.
bool drainage_field_run(uint16_t profile, int node);

// The drainage field's drain segment the page shows: the first
// drainage-field run of the profiles, the drawn ones first; profile -1
// when the project has none.
struct field_drain {
    int profile = -1;
    int node = -1;
};
field_drain first_field_drain();
// The width of the drain trench of the drainage run after the node: the
// drain section's trench width, held by the node that begins the section
// in the table (the distribution box's, or in a reversed profile the
// closing box's), at least 0.50 m.
double field_trench_width(uint16_t profile, int node);
// The length of one drain: the table's drain segment. Every quantity of the
// field takes it; the page shows it.
double drain_length(uint16_t profile, int node);
// The length of one drain the page shows: the first drainage-field run's,
// the page's bar where the project has none.
double field_drain_length();
// The drain, counted from 1, at which the distribution box stands: the
// page's marked row among the first `drains`, else the second drain (the
// first of a field of one drain).
int distribution_box_drain(int drains);

// The page's drain length follows the table's drain segment: the bar is
// set to it (rounded, within the bar's range) where it differs. Called as
// a command closes and a project is read, so that an edit of the segment
// by any road moves the page within the same step.
void page_follows_field_drain();
// Whether the page's bar is being set from the table: its change then
// writes nothing back into the segments.
bool page_following_field_drain();

// The gravel, sand and geotextile of the drains: the drains' metres of
// every drawn field times the width of their trench (m2 of trench floor);
// the layers' volumes are this times their heights.
double drain_layers_area();
