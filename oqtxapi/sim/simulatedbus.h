#pragma once

#include "simscenario.h"
#include "simulateddevice.h"
#include "usbbus.h"

#include <memory>
#include <string>
#include <vector>

namespace oqtx::sim {

// The simulated devices of a scenario standing in for the USB bus.
class SimulatedBus : public platform::UsbBus
{
public:
    explicit SimulatedBus(const SimScenario &scenario);

    // A scenario file that cannot be read or parsed gives a bus without
    // devices and a message on stderr.
    static std::shared_ptr<SimulatedBus> fromScenarioFile(const char *path);
    // Null when the text does not parse (the reason goes to error).
    static std::shared_ptr<SimulatedBus> fromScenario(const std::string &text, std::string *error = nullptr);

    std::shared_ptr<SimulatedDevice> device(int serial) const;

    bool listDevices(const std::u16string &interfaceClass, std::vector<platform::DeviceEntry> &devices) override;
    std::unique_ptr<platform::UsbEndpoint> openEndpoint(const std::u16string &devicePath, uint8_t address) override;

private:
    static std::u16string pathOf(std::size_t index);

    std::vector<std::shared_ptr<SimulatedDevice>> m_devices;
    const bool m_listFails;
};

} // namespace oqtx::sim
