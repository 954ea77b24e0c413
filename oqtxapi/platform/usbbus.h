#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace oqtx::platform {

// One present device exposing the wanted interface class.
struct DeviceEntry
{
    std::u16string instanceId; // holds the device's USB serial number string
    std::u16string devicePath; // names the device for opening its endpoints
};

enum class TransferStatus { Done, EndOfFile, TimedOut, Failed };

// Asked during a transfer; true ends the wait early.
using AbortCheck = std::function<bool()>;

// One opened bulk endpoint of a device.
class UsbEndpoint
{
public:
    virtual ~UsbEndpoint() = default;
    // Moves up to length bytes (in or out by the endpoint's direction) within
    // timeoutMs; count receives the bytes moved. A timeout of 0 polls.
    virtual TransferStatus transfer(uint8_t *data, std::size_t length, unsigned timeoutMs,
                                    std::size_t &count, const AbortCheck &abort) = 0;
};

// The devices of one interface class and access to their endpoints: the real
// USB bus or a simulated one.
class UsbBus
{
public:
    virtual ~UsbBus() = default;
    // False when the list cannot be made.
    virtual bool listDevices(const std::u16string &interfaceClass, std::vector<DeviceEntry> &devices) = 0;
    // Null when the endpoint (address with bit 7 set for IN) does not open.
    virtual std::unique_ptr<UsbEndpoint> openEndpoint(const std::u16string &devicePath, uint8_t address) = 0;
};

// The bus in use: the simulated device when OQTX_SIM names a scenario file,
// else the real bus over libusb. Made on first use.
std::shared_ptr<UsbBus> currentBus();
// Replaces the bus in use (null returns to the choice above).
void installBus(std::shared_ptr<UsbBus> bus);
// Drops the bus at unload, once no thread is left to use it.
void releaseBus();

} // namespace oqtx::platform
