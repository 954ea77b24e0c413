#pragma once

#include "sonalib_global.h"

// Default positions (metres) and directions of the three field sensors
// inside a module, one row per axis: pos x, y, z, dir x, y, z.
SONALIB_EXPORT extern const float defaultPosDir[3][6];
