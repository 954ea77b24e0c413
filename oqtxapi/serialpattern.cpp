/*
 * Formats a serial number into the identifier text and refuses results over 16 characters: 12
 * gives KVT-OQT1-0012-09, while 10000 would need 17.
 */
#include "serialpattern.h"

#include <cstdio>

namespace oqtx {

namespace {
constexpr int kBufferChars = 17;
}

bool SerialPattern::form(int serialNumber, std::u16string &pattern)
{
    char text[32];
    const int length = std::snprintf(text, sizeof text, "KVT-OQT1-%04d-09", serialNumber);
    if (length < 0 || length >= kBufferChars)
        return false;
    pattern.assign(text, text + length);
    return true;
}

} // namespace oqtx
