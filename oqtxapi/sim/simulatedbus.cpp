/*
 * Serves the bus interface from a fixed list of simulated devices built from a scenario.
 * listDevices() gives each plugged device a path made from its index, openEndpoint() finds the
 * device again by that path, and the endpoint it returns forwards its transfers to the device. The
 * list is filled in the constructor and not changed afterwards, so a path keeps naming the same
 * device.
 */
#include "simulatedbus.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace oqtx::sim {

namespace {
class SimulatedEndpoint : public platform::UsbEndpoint
{
public:
    SimulatedEndpoint(std::shared_ptr<SimulatedDevice> device, uint8_t address)
        : m_device(std::move(device))
        , m_address(address)
    {
    }

    platform::TransferStatus transfer(uint8_t *data, std::size_t length, unsigned timeoutMs, std::size_t &count,
                                      const platform::AbortCheck &abort) override
    {
        return m_device->transfer(m_address, data, length, timeoutMs, count, abort);
    }

private:
    // Shared ownership keeps the device alive while an endpoint is open, even when the bus has
    // been released.
    std::shared_ptr<SimulatedDevice> m_device;
    uint8_t m_address;
};
} // namespace

SimulatedBus::SimulatedBus(const SimScenario &scenario)
    : m_listFails(scenario.listFails)
{
    for (const SimDeviceSetup &setup : scenario.devices)
        m_devices.push_back(std::make_shared<SimulatedDevice>(setup));
}

std::shared_ptr<SimulatedBus> SimulatedBus::fromScenarioFile(const char *path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    // Stays as the message when the file does not open; a failed parse overwrites it with the
    // reason. A file that opens but is empty parses well and gives a bus without devices.
    std::string error = "cannot be read";
    auto bus = file ? fromScenario(text.str(), &error) : nullptr;
    if (bus)
        return bus;
    std::fprintf(stderr, "oQT-zADU: simulation scenario %s: %s\n", path, error.c_str());
    return std::make_shared<SimulatedBus>(SimScenario());
}

std::shared_ptr<SimulatedBus> SimulatedBus::fromScenario(const std::string &text, std::string *error)
{
    SimScenario scenario;
    std::string reason;
    if (!SimScenario::parse(text, scenario, reason)) {
        if (error)
            *error = reason;
        return nullptr;
    }
    return std::make_shared<SimulatedBus>(scenario);
}

std::shared_ptr<SimulatedDevice> SimulatedBus::device(int serial) const
{
    for (const auto &device : m_devices)
        if (device->serial() == serial)
            return device;
    return nullptr;
}

// Built from the index, not the serial number, so devices with equal serials still have different
// paths: index 2 gives sim-2.
std::u16string SimulatedBus::pathOf(std::size_t index)
{
    std::u16string path = u"sim-";
    for (char c : std::to_string(index))
        path.push_back(char16_t(c));
    return path;
}

// Ignores the interface class and appends to devices without clearing it.
bool SimulatedBus::listDevices(const std::u16string &, std::vector<platform::DeviceEntry> &devices)
{
    if (m_listFails)
        return false;
    for (std::size_t i = 0; i < m_devices.size(); ++i)
        if (m_devices[i]->plugged())
            devices.push_back({m_devices[i]->instanceId(), pathOf(i)});
    return true;
}

std::unique_ptr<platform::UsbEndpoint> SimulatedBus::openEndpoint(const std::u16string &devicePath, uint8_t address)
{
    // The path is compared first because acceptOpen() may use up a pipe fault of the device it is
    // asked about.
    for (std::size_t i = 0; i < m_devices.size(); ++i)
        if (pathOf(i) == devicePath && m_devices[i]->acceptOpen(address))
            return std::make_unique<SimulatedEndpoint>(m_devices[i], address);
    return nullptr;
}

} // namespace oqtx::sim
