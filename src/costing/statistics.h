// The statistics of each profile (extreme depths and slopes, length, number
// and longest of its segments, earthwork quantities) and the totals and
// extremes of the profiles included in the drawing.
#pragma once

// Gathers every profile's statistics and the project's, after the drawing
// has recalculated the project and reset its sumps, and fills the profile
// list of the statistics dialog. Nothing happens without profiles.
void pro_stat();
