#pragma once

#include <cmath>

// BTotal: the magnitude of a sensor's three field components, in the
// precision of the caller (the worker's samples in extended precision, so
// that their float is the nearest); a missing component is passed as 0.
template <class Real>
Real fieldMagnitude(Real bx, Real by, Real bz)
{
    return std::sqrt(bx * bx + by * by + bz * bz);
}
