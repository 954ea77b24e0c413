#pragma once

#include "usbbus.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

struct libusb_context;
struct libusb_device;

namespace oqtx::platform {

// The real bus: devices whose VID:PID is on the allow-list of OQTX_USB_IDS
// ("VVVV:PPPP[,...]", hexadecimal; empty by default) stand for the device
// interface class. Instance identifiers are built from the USB serial string,
// device paths from bus number and port path. A private libusb context; one
// shared claim of interface 0 per device however many endpoints are open.
class LibusbBus : public UsbBus
{
public:
    LibusbBus();
    ~LibusbBus() override;

    bool listDevices(const std::u16string &interfaceClass, std::vector<DeviceEntry> &devices) override;
    std::unique_ptr<UsbEndpoint> openEndpoint(const std::u16string &devicePath, uint8_t address) override;

    struct SharedHandle;

private:
    bool allowed(uint16_t vendor, uint16_t product) const;
    std::shared_ptr<SharedHandle> handleFor(const std::u16string &devicePath);

    libusb_context *m_context = nullptr;
    std::vector<std::pair<uint16_t, uint16_t>> m_ids;
    std::mutex m_mutex;
    std::map<std::u16string, std::weak_ptr<SharedHandle>> m_handles;
};

} // namespace oqtx::platform
