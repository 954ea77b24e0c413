#pragma once

#include "errorcode.h"

#include <cstddef>
#include <string>

namespace oqtx {

namespace platform {
class DeviceInfoSet;
}

// Finds the present oQT-x devices by the serial pattern in their instance
// identifiers. Nothing is kept between calls: each builds its own list.
class DeviceDiscovery
{
public:
    static constexpr std::size_t kPathChars = 260;

    static Code numberOfDevices(unsigned *count);
    static Code isDeviceConnected(int serialNumber, char *connected);
    static Code availableSerialNumbers(int *serialNumbers, unsigned capacity);
    // The device path (fits into 260 wide characters with its terminator).
    static Code findDevicePath(int serialNumber, std::u16string &path);
    // The presence check that device commands make first.
    static bool present(int serialNumber);

private:
    enum class SearchTexts { Interface, Instance };
    static Code search(const platform::DeviceInfoSet &set, const std::u16string &pattern, SearchTexts texts,
                       std::size_t &index);
};

} // namespace oqtx
