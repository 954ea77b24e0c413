#pragma once

#include <string>

namespace oqtx {

// The text by which a device's instance identifier names its serial number:
// "KVT-OQT1-%04d-09", fitting into 17 wide characters with the terminator.
class SerialPattern
{
public:
    // False for serial numbers outside -999..9999, whose pattern does not fit.
    static bool form(int serialNumber, std::u16string &pattern);
};

} // namespace oqtx
