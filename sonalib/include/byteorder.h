#pragma once

#include "sonalib_global.h"

// Big-endian fields of the data block. src points at the field's last byte.
SONALIB_EXPORT void swapuint1(unsigned long *dst, unsigned char *src);
// A big-endian signed value of width 4 or 2 (sign-extended) at src into
// *dst; other widths leave *dst unchanged.
SONALIB_EXPORT void swapanz(int *dst, unsigned char *src, int width);
