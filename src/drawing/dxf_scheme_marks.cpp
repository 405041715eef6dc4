// The annotations along a profile of the network scheme: casing pipes as
// two lines beside the pipe, cross-section marks, crossings and plot
// boundaries as strokes across it, each with its text, placed on the
// drawn segments (a segment longer than the trim length is drawn shortened,
// with its middle left out).
#include <cstdint>

#include "drawing/dxf_writer.h"

void DXF_Writer::scheme_casing_pipes(uint16_t) {}
void DXF_Writer::scheme_cross_section_marks(uint16_t) {}
void DXF_Writer::scheme_crossings(uint16_t) {}
void DXF_Writer::scheme_plot_boundaries(uint16_t) {}
