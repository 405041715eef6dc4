// Buildings and the building-side end objects of a house connection:
// footing, slabs, walls and roof, gutters, gas cabinets, water-meter sets
// and building entries.
#include "drawing/dxf_writer.h"

void DXF_Writer::draw_building(uint16_t /*profile*/, int /*node*/, int /*view*/, int /*second_flag*/) {}
