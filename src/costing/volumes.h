// Earthwork quantities of a profile: the pipe trench between the nodes, the
// tank-like objects of a treatment plant, its drainage field and sand
// filter, and the manholes (chambers and the project's sumps). Every
// quantity is accumulated per node (`wezel.volumes`) and then summed into
// the profile (`odcinek.volume_totals`, `odcinek.tank_volumes`).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Recomputes the quantities of the profile's nodes and its totals. The
// project's sumps must have been reset since the last pass (a sump shared
// by several profiles is counted in full by the first profile computed).
// A profile without nodes gets zero totals.
void objetosc(uint16_t profile);

// The angle in degrees whose cosine is c / r, the ratio kept within -1..1.
// With r a manhole pit's radius and c half the width of a trench along a
// line through the pit's centre, it is the arc of the circle, on one side
// of the trench, between the trench's wall and the perpendicular through
// the centre: a trench that ends at the centre leaves this arc on each
// side of it outside the trench, one that passes through twice it.
double arc_beside_trench(double r, double c);

// The arc in degrees of a manhole pit's circle of radius r that lies
// outside the trenches reaching its centre, each from the centre outwards
// and as wide as given: every trench's opening takes twice the angle whose
// sine is its half width over r (half the circle for a trench as wide as
// the pit or wider). The pit's wall and the share of the ring round the
// body that the pit holds both stand on this arc.
double pit_arc_outside(double r, const std::vector<double>& widths);

// Whether the segment after node k of the profile is a pipe laid in the
// trench (not a drain of the drainage field, not the inside of a tank).
bool pipe_segment_in_trench(uint16_t profile, std::size_t k);
