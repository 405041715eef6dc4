// Which routine draws the objects of a profile-sheet node, and where.
#include "drawing/dxf_writer.h"

void DXF_Writer::draw_node_objects(uint16_t /*profile*/, int /*node*/) {}
