/*
 * Looks for devices by listing the interfaces of one class and searching each instance identifier
 * for a pattern formed from the serial number. Presence checks and path lookups share that search
 * and then record their own code over the one it left. Since each call builds a fresh list, a
 * result holds only for the moment of the call.
 */
#include "devicediscovery.h"

#include "deviceinfoset.h"
#include "errortexts.h"
#include "serialpattern.h"

namespace oqtx {

namespace {
const std::u16string kInterfaceClass = u"{5354FA28-6D14-4E35-A1F5-75BB54E6030F}";
constexpr std::size_t kInstanceIdChars = 260;
constexpr unsigned kFirstListedSerial = 1;
constexpr unsigned kLastListedSerial = 100;
} // namespace

// FindInterfaceIndex and FindDeviceInstance: one search, differing only in
// the codes and texts they record.
Code DeviceDiscovery::search(const platform::DeviceInfoSet &set, const std::u16string &pattern, SearchTexts texts,
                             std::size_t &index)
{
    const bool instance = texts == SearchTexts::Instance;
    const unsigned module = instance ? kDeviceConnected : kFindDevicePath;
    const auto fail = [&](unsigned place, const char16_t *instanceText) {
        return recordError(module, place, 2, instance ? instanceText : text::kNotAvailable);
    };
    // The same index addresses an interface and its device information, so both are fetched for
    // each n. The first identifier that contains the pattern wins. Running out of interfaces is
    // the "not found" result, while a missing entry or an identifier of 260 or more characters
    // ends the search instead of being skipped.
    for (std::size_t n = 0;; ++n) {
        if (!set.interfaceAt(n))
            return fail(0, text::kNoInterfaces);
        const platform::DeviceEntry *device = set.deviceInfoAt(n);
        if (!device)
            return fail(1, text::kNoDeviceInfo);
        if (device->instanceId.size() >= kInstanceIdChars)
            return fail(3, text::kNoInstanceId);
        if (device->instanceId.find(pattern) != std::u16string::npos) {
            index = n;
            return 0;
        }
    }
}

Code DeviceDiscovery::numberOfDevices(unsigned *count)
{
    platform::DeviceInfoSet set;
    if (!set.create(kInterfaceClass)) {
        if (count)
            *count = 0;
        return recordError(kNumberOfDevices, 0, 1, text::kNoHardwareInfo);
    }
    unsigned n = 0;
    while (set.interfaceAt(n))
        ++n;
    if (count)
        *count = n;
    return 0;
}

// The code alone tells the result: 0 is present, anything else is absent or not determinable. The
// flag is optional, which present uses by passing null.
Code DeviceDiscovery::isDeviceConnected(int serialNumber, char *connected)
{
    Code code = 0;
    std::u16string pattern;
    platform::DeviceInfoSet set;
    std::size_t index = 0;
    if (!SerialPattern::form(serialNumber, pattern)) {
        code = recordError(kSerialPattern, 0, 1, text::kDataError);
    } else if (!set.create(kInterfaceClass)) {
        code = recordError(kDeviceConnected, 1, 1, text::kNoHardwareInfo);
    } else if (search(set, pattern, SearchTexts::Instance, index) != 0) {
        code = recordError(kDeviceConnected, 0, 1, text::kInterfaceUnknown);
    }
    if (connected)
        *connected = code == 0 ? 1 : 0;
    return code;
}

bool DeviceDiscovery::present(int serialNumber)
{
    return isDeviceConnected(serialNumber, nullptr) == 0;
}

// The capacity must cover every counted device, but only serial numbers 1 to 100 are tried.
// Example: with 42 and 150 attached, a capacity of 2 is required and only 42 is stored. Entries
// beyond those stored are left untouched, so the caller should preset the array.
Code DeviceDiscovery::availableSerialNumbers(int *serialNumbers, unsigned capacity)
{
    unsigned count = 0;
    // The returned code can be ignored: a failed listing sets the count to 0 and is reported below
    // as no devices.
    numberOfDevices(&count);
    if (count == 0)
        return recordError(kSerialNumbers, 1, 1, text::kNoDevices);
    if (count > capacity)
        return recordError(kSerialNumbers, 1, 1, text::kAreaTooSmall);
    if (!serialNumbers)
        return recordError(kSerialNumbers, 1, 1, text::kAreaTooSmall);
    unsigned stored = 0;
    // Every candidate makes its own presence check with a new list, so a full pass builds up to
    // 100 of them. Results come in ascending order.
    for (unsigned serial = kFirstListedSerial; serial <= kLastListedSerial && stored < capacity; ++serial)
        if (present(int(serial)))
            serialNumbers[stored++] = int(serial);
    return 0;
}

// The path is written only on success. The place tells the failed step: a device that is not found
// gives 0x00010104.
Code DeviceDiscovery::findDevicePath(int serialNumber, std::u16string &path)
{
    const auto fail = [](unsigned place) { return recordError(kFindDevicePath, place, 1, text::kNotAvailable); };
    std::u16string pattern;
    if (!SerialPattern::form(serialNumber, pattern)) {
        recordError(kSerialPattern, 0, 1, text::kDataError);
        return fail(1);
    }
    platform::DeviceInfoSet set;
    if (!set.create(kInterfaceClass))
        return fail(3);
    std::size_t index = 0;
    if (search(set, pattern, SearchTexts::Interface, index) != 0)
        return fail(4);
    const platform::DeviceEntry *device = set.interfaceAt(index);
    if (!device)
        return fail(5);
    if (!set.deviceInfoAt(index))
        return fail(6);
    // 259 characters are the longest path accepted, as the terminator takes the last of the 260.
    if (device->devicePath.size() + 1 > kPathChars)
        return fail(9);
    // Copied out because the list that owns the entry ends with this call.
    path = device->devicePath;
    return 0;
}

} // namespace oqtx
