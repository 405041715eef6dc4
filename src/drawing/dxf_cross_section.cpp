// The trench cross-section and sump sheet: the section at a cross-section
// mark of the current profile, or through a project sump, described as a
// layer list and a pipe list (drawn by finish_cross_section).
#include "drawing/dxf_writer.h"
#include "forms/rys1.h"
#include "platform/comctrls.h"

void DXF_Writer::draw_cross_section() {
    section = section_values{};
    build_cross_section();
    finish_cross_section();
    section = section_values{};
}

void DXF_Writer::build_cross_section() {
    out().group(0, "SECTION");
    out().group(2, "ENTITIES");
}
