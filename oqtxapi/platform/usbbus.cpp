#include "usbbus.h"

#include "libusbbus.h"
#include "simulatedbus.h"

#include <cstdlib>
#include <mutex>

namespace oqtx::platform {

namespace {
std::mutex g_busMutex;
std::shared_ptr<UsbBus> g_installed;

std::shared_ptr<UsbBus> chosenBus()
{
    // Never destroyed: a thread let go at unload may still use its endpoints.
    static const auto *bus = new std::shared_ptr<UsbBus>([]() -> std::shared_ptr<UsbBus> {
        const char *scenario = std::getenv("OQTX_SIM");
        if (scenario && *scenario)
            return sim::SimulatedBus::fromScenarioFile(scenario);
        return std::make_shared<LibusbBus>();
    }());
    return *bus;
}
} // namespace

std::shared_ptr<UsbBus> currentBus()
{
    {
        std::lock_guard<std::mutex> lock(g_busMutex);
        if (g_installed)
            return g_installed;
    }
    return chosenBus();
}

void installBus(std::shared_ptr<UsbBus> bus)
{
    std::lock_guard<std::mutex> lock(g_busMutex);
    g_installed = std::move(bus);
}

} // namespace oqtx::platform
