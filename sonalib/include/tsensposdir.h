#pragma once

#include <QtGlobal>

// Positions and directions: count entries of six floats each (position x,
// y, z, direction x, y, z) in the caller's array.
struct TSensPosDir
{
    quint16 count = 0;
    float *posDir = nullptr;
};
