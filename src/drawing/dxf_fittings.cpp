// The fitting symbols of node objects (valves, gate valves, water meters,
// hydrants, standpipes, drains, air valves, water tanks, transitions,
// cabinets, ditches), the pipe step at a node and the rows of fittings.
#include "drawing/dxf_writer.h"

point3 DXF_Writer::symbol_anchor(int /*mode*/, int /*node*/) const { return {}; }

void DXF_Writer::draw_valve(int /*diameter_line*/, int /*mode*/, int /*node*/, double /*x*/, double /*y*/,
                            double /*a*/) {}

void DXF_Writer::draw_gate_valve(int /*mode*/, int /*node*/, double /*x*/, double /*y*/, double /*a*/) {}

void DXF_Writer::draw_water_meter(int /*mode*/, int /*node*/, double /*x*/, double /*y*/, double /*a*/) {}

void DXF_Writer::draw_hydrant(int /*mode*/, int /*node*/) {}

void DXF_Writer::draw_standpipe(int /*mode*/, int /*node*/) {}

void DXF_Writer::draw_drain(int /*mode*/, int /*node*/) {}

void DXF_Writer::draw_air_valve(int /*mode*/, int /*node*/) {}

void DXF_Writer::draw_water_tank(uint16_t /*profile*/, int /*node*/, int /*mode*/) {}

void DXF_Writer::draw_transition(uint16_t /*profile*/, int /*node*/, int /*mode*/) {}

void DXF_Writer::draw_cabinet(uint16_t /*profile*/, int /*node*/, int /*mode*/, double /*x*/, double /*y*/,
                              double /*h*/, double /*incoming*/, double /*outgoing*/) {}

void DXF_Writer::draw_ditch(int /*node*/) {}

uint16_t DXF_Writer::draw_drop(int /*node*/, bool /*flag*/, double /*a*/, double /*b*/, double /*c*/,
                               double /*unused*/, double /*d*/, double /*x*/, int /*f*/, int /*g*/) {
    return 0;
}

void DXF_Writer::draw_fitting_group(uint16_t /*profile*/, int /*node*/, double /*x*/, double /*y*/, int /*mode*/) {}

void DXF_Writer::draw_fittings_row(int /*node*/, std::string_view /*list*/, double /*x0*/, double /*y*/,
                                   double /*s*/, double /*angle*/, int /*mode*/) {}
