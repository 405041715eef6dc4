// Risers and the extension rings that lift a cover or a sump neck up to
// the terrain, with the extensions' material lines.
#include "drawing/dxf_writer.h"

void DXF_Writer::draw_riser(uint16_t /*profile*/, int /*node*/, int /*view*/) {}

int DXF_Writer::shaft_extension(uint16_t /*length*/, int /*node*/, double /*xb*/, double /*yb*/, double /*gap*/,
                                double /*width*/, double /*ring_height*/, int /*max_count*/, double /*wall*/) {
    return 0;
}
