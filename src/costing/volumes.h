// Earthwork quantities of a profile: the pipe trench between the nodes, the
// tank-like objects of a treatment plant, its drainage field and sand
// filter, and the manholes (chambers and the project's sumps). Every
// quantity is accumulated per node (`wezel.volumes`) and then summed into
// the profile (`odcinek.volume_totals`, `odcinek.tank_volumes`).
#pragma once

#include <cstddef>
#include <cstdint>

// Recomputes the quantities of the profile's nodes and its totals. The
// project's sumps must have been reset since the last pass (a sump shared
// by several profiles is counted in full by the first profile computed).
// A profile without nodes gets zero totals.
void objetosc(uint16_t profile);

// The angle in degrees whose sine is c / r, the ratio kept within -1..1:
// with r a manhole excavation radius and c half a trench width, the
// half-angle of the arc that the trench cuts out of the circle.
double kat_wycinka_kola(double r, double c);

// Whether the segment after node k of the profile is a pipe laid in the
// trench (not a drain of the drainage field, not the inside of a tank).
bool pipe_segment_in_trench(uint16_t profile, std::size_t k);
