/*
 * Hands out one shared bus: an installed one wins over the one chosen on first use, which stays in
 * place behind it. Callers get their own shared_ptr, so a replaced bus lives on until they let go
 * of it.
 */
#include "usbbus.h"

#include "libusbbus.h"
#include "simulatedbus.h"

#include <cstdlib>
#include <mutex>

namespace oqtx::platform {

namespace {
// Not static objects: a thread let go at unload may still use the bus
// while the process ends.
std::mutex g_busMutex;
std::shared_ptr<UsbBus> *g_installed = nullptr;
std::shared_ptr<UsbBus> *g_chosen = nullptr;

std::shared_ptr<UsbBus> chooseBus()
{
    const char *scenario = std::getenv("OQTX_SIM");
    // An empty OQTX_SIM counts as unset.
    if (scenario && *scenario)
        return sim::SimulatedBus::fromScenarioFile(scenario);
    return std::make_shared<LibusbBus>();
}
} // namespace

std::shared_ptr<UsbBus> currentBus()
{
    std::lock_guard<std::mutex> lock(g_busMutex);
    if (g_installed)
        return *g_installed;
    if (!g_chosen)
        g_chosen = new std::shared_ptr<UsbBus>(chooseBus());
    return *g_chosen;
}

void installBus(std::shared_ptr<UsbBus> bus)
{
    std::lock_guard<std::mutex> lock(g_busMutex);
    delete g_installed;
    g_installed = bus ? new std::shared_ptr<UsbBus>(std::move(bus)) : nullptr;
}

void releaseBus()
{
    // Must run before the lock below is taken, since installBus() locks the same non-recursive
    // mutex.
    installBus(nullptr);
    std::lock_guard<std::mutex> lock(g_busMutex);
    delete g_chosen;
    g_chosen = nullptr;
}

} // namespace oqtx::platform
