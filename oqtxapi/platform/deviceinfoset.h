#pragma once

#include "usbbus.h"

#include <cstddef>
#include <string>
#include <vector>

namespace oqtx::platform {

// A snapshot of the present devices of one interface class, made for one
// call and dropped after it: interfaces and device information elements with
// the same index belong to the same device.
class DeviceInfoSet
{
public:
    // False when the list cannot be made.
    bool create(const std::u16string &interfaceClass);
    // Null when there is no n-th interface (the end of the enumeration).
    const DeviceEntry *interfaceAt(std::size_t n) const;
    const DeviceEntry *deviceInfoAt(std::size_t n) const;

private:
    std::vector<DeviceEntry> m_devices;
};

} // namespace oqtx::platform
