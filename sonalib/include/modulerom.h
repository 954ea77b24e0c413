#pragma once

#include "sonalib_global.h"

// Module ROM banks over a slot's pipes, in pages of 256 bytes, at most four
// pages (1024 bytes) per transfer. pageSet 0 selects the ordinary pages
// (characters "1".."4"), 1 the user pages ("5".."8").
// Results: 0 success, 1 a write to the device failed, 2 a read failed,
// 3 (writing only) a page's commit was not acknowledged. A failure does not
// end the transfer; the last failure's code is the result.

// Copies the first len bytes of the pages read to dst (at most 1024).
SONALIB_EXPORT int readrom1(int slot, int bank, unsigned char *dst, int len, int pageSet);
// Writes the pages that len bytes of data cover; bytes of the last page
// beyond len are sent as 0 (data is never read past len).
SONALIB_EXPORT int writerom1(int slot, int bank, unsigned char *data, int len, int pageSet);
