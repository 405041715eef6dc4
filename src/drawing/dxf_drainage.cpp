// The treatment plant on the network scheme: the drainage field of
// parallel trenches drawn for a drainage run, and the high ventilation
// pipe beside a building followed by a septic tank.
#include <cstdint>

#include "drawing/dxf_writer.h"

void DXF_Writer::draw_drainage_field(uint16_t, int, const scheme_walk_point&) {}
void DXF_Writer::draw_high_vent(uint16_t, int, const point3&, const point3&) {}
