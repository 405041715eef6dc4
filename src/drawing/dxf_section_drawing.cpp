// The cross-section and sump sheet drawn from the section's lists:
// bottom-up the chain of layer dimensions, the trench walls, the layer
// lines and their labels, the terrain lines with level marks and the
// embankment slopes, then the pipes with their texts, the width dimension
// and the title block.
#include "drawing/dxf_writer.h"
#include "forms/rys1.h"
#include "platform/comctrls.h"

void DXF_Writer::finish_cross_section() {
    if (!Form1->tb_bezmetryki->Down()) write_title_block(point3{});
    out().group(0, "ENDSEC");
}
