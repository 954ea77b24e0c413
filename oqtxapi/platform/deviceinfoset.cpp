/*
 * Fills a list from the current bus and hands out pointers into it, which the next create() makes
 * invalid.
 */
#include "deviceinfoset.h"

namespace oqtx::platform {

bool DeviceInfoSet::create(const std::u16string &interfaceClass)
{
    m_devices.clear();
    return currentBus()->listDevices(interfaceClass, m_devices);
}

const DeviceEntry *DeviceInfoSet::interfaceAt(std::size_t n) const
{
    return n < m_devices.size() ? &m_devices[n] : nullptr;
}

const DeviceEntry *DeviceInfoSet::deviceInfoAt(std::size_t n) const
{
    return interfaceAt(n);
}

} // namespace oqtx::platform
