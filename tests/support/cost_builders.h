// Small builders of cost-estimate records for the tests.
#pragma once

#include <cstdint>
#include <string>

#include "model/cost_state.h"

// A resource of a position, a catalogue entry or a summary line; its
// lowest price is its price.
inline koszt_material resource(char kind, uint32_t id, std::string name, uint8_t unit, uint32_t price,
                               double norm = 0, double quantity = 0) {
    koszt_material r;
    r.kind = kind;
    r.id = id;
    r.name = std::move(name);
    r.unit = unit;
    r.price = price;
    r.price_min = price;
    r.norm = norm;
    r.quantity = quantity;
    return r;
}
