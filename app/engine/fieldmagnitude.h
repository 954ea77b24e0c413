#pragma once

#include <cmath>

// BTotal: the magnitude of a sensor's three field components. In extended
// precision, so that a sample's float holds the nearest value; a missing
// component is passed as 0.
inline long double fieldMagnitude(long double bx, long double by, long double bz)
{
    return std::sqrt(bx * bx + by * by + bz * bz);
}
