// Sumps on the drawing: project manholes and the inspection and
// water-meter chambers a node's text describes, in elevation with their
// fittings, bottom ordinate, inlet marks and inlet plan, or as circles on
// the scheme.
#include "drawing/dxf_writer.h"

int DXF_Writer::draw_sump(uint16_t /*profile*/, int /*node*/, int /*mode*/) { return -1; }
