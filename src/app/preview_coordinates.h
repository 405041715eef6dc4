// The preview's read-out of the world coordinates under the pointer: " x: "
// and " y: " on two lines, each with three decimals in the decimal
// separator in use.
#pragma once

#include <string>

#include "platform/sysutils.h"

inline std::string preview_coordinates_text(double x, double y) {
    return " x: " + FloatToStrF(x, TFloatFormat::ffFixed, 15, 3) +
           "\r y: " + FloatToStrF(y, TFloatFormat::ffFixed, 15, 3);
}
