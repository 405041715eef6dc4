// Tanks and treatment-plant elements to scale: side view with covers,
// necks, filter pipes and extensions, and plan view.
#include "drawing/dxf_writer.h"

void DXF_Writer::draw_tank(int /*view*/, int /*node*/, double /*x*/, double /*y*/, double /*a*/) {}

void DXF_Writer::draw_tank_cover(int /*cover*/, const mat_osadnik& /*tank*/, const point3& /*at*/, int /*node*/,
                                 double /*hc*/, bool /*double_outline*/) {}

void DXF_Writer::vertical_pipe(const point3& /*p*/, bool /*top*/, double /*diameter*/, double /*top_height*/,
                               double /*depth*/, double /*hx*/, double /*vy*/) {}
