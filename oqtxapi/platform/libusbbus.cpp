/*
 * Finds USB devices through libusb and moves data over their bulk endpoints. listDevices() gives
 * each allowed device a path built from its bus and ports, and openEndpoint() takes that path to
 * find the same device again. Endpoints of one device share a SharedHandle, which the bus
 * remembers only weakly, so the device is closed when its last endpoint goes. Transfers run in
 * short slices, between which an abort request is looked at.
 */
#include "libusbbus.h"

#include <libusb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace oqtx::platform {

namespace {
// A blocking libusb transfer cannot watch an abort request, so long waits are
// made of short slices.
constexpr unsigned kSliceMs = 20;

std::u16string latin1(const std::string &text)
{
    std::u16string out;
    // Read as unsigned char so that bytes above 0x7F are not sign-extended: 0xE9 becomes U+00E9.
    for (unsigned char c : text)
        out.push_back(char16_t(c));
    return out;
}

std::u16string pathOf(libusb_device *device)
{
    uint8_t ports[8];
    // Bus 1 with ports 2 and 4 gives "usb-1-2.4". On an error the depth is negative, the loop does
    // not run and the path ends after the bus number.
    const int depth = libusb_get_port_numbers(device, ports, int(sizeof ports));
    std::string path = "usb-" + std::to_string(libusb_get_bus_number(device)) + "-";
    for (int i = 0; i < depth; ++i)
        path += (i ? "." : "") + std::to_string(ports[i]);
    return latin1(path);
}

std::vector<std::pair<uint16_t, uint16_t>> parseIds(const char *text)
{
    std::vector<std::pair<uint16_t, uint16_t>> ids;
    unsigned vendor = 0;
    unsigned product = 0;
    int used = 0;
    // %n tells how many characters the pair took and is not counted in the result, hence 2.
    // "1234:00AB,5678:9" gives two pairs; the first malformed pair ends the list but keeps those
    // before it. A null text gives an empty list.
    while (text && std::sscanf(text, "%4x:%4x%n", &vendor, &product, &used) == 2) {
        ids.emplace_back(uint16_t(vendor), uint16_t(product));
        text += used;
        if (*text != ',')
            break;
        ++text;
    }
    return ids;
}
} // namespace

// Owns an open device with interface 0 claimed. The destructor releases the interface before
// closing, as the release needs the open handle.
struct LibusbBus::SharedHandle
{
    libusb_device_handle *handle = nullptr;
    ~SharedHandle()
    {
        if (handle) {
            libusb_release_interface(handle, 0);
            libusb_close(handle);
        }
    }
};

namespace {
class LibusbEndpoint : public UsbEndpoint
{
public:
    LibusbEndpoint(std::shared_ptr<LibusbBus::SharedHandle> handle, uint8_t address)
        : m_handle(std::move(handle))
        , m_address(address)
    {
    }

    TransferStatus transfer(uint8_t *data, std::size_t length, unsigned timeoutMs, std::size_t &count,
                            const AbortCheck &abort) override
    {
        count = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            // libusb reads a time-out of 0 as "wait forever": never pass it.
            const unsigned slice = unsigned(std::clamp<long long>(left, 1, kSliceMs));
            int moved = 0;
            const int rc = libusb_bulk_transfer(m_handle->handle, m_address, data, int(length), &moved, slice);
            count = std::size_t(std::max(moved, 0));
            // A time-out that still moved bytes counts as done, so that data which has already
            // arrived is not lost to the caller.
            if (rc == 0 || (rc == LIBUSB_ERROR_TIMEOUT && count > 0))
                return TransferStatus::Done;
            if (rc != LIBUSB_ERROR_TIMEOUT) {
                std::fprintf(stderr, "oQT-zADU: endpoint 0x%02X: %s\n", unsigned(m_address), libusb_error_name(rc));
                return TransferStatus::Failed;
            }
            // left was taken before the slice, so at 20 ms or less the slice has used up the rest.
            // A time-out of 50 ms runs as slices of about 20, 20 and 10; a time-out of 0 still
            // makes one try of 1 ms. An abort is also reported as TimedOut.
            if (left <= kSliceMs || (abort && abort()))
                return TransferStatus::TimedOut;
        }
    }

private:
    std::shared_ptr<LibusbBus::SharedHandle> m_handle;
    uint8_t m_address;
};
} // namespace

LibusbBus::LibusbBus()
    : m_ids(parseIds(std::getenv("OQTX_USB_IDS")))
{
    // A failed start leaves the context null; listing and opening then fail instead of calling
    // libusb.
    if (libusb_init(&m_context) != 0)
        m_context = nullptr;
}

LibusbBus::~LibusbBus()
{
    m_handles.clear();
    if (m_context)
        libusb_exit(m_context);
}

bool LibusbBus::allowed(uint16_t vendor, uint16_t product) const
{
    return std::find(m_ids.begin(), m_ids.end(), std::make_pair(vendor, product)) != m_ids.end();
}

// The interface class is ignored: the allow-list alone decides. With an empty allow-list the call
// succeeds and adds nothing.
bool LibusbBus::listDevices(const std::u16string &, std::vector<DeviceEntry> &devices)
{
    if (!m_context)
        return false;
    libusb_device **list = nullptr;
    const ssize_t n = libusb_get_device_list(m_context, &list);
    if (n < 0)
        return false;
    for (ssize_t i = 0; i < n; ++i) {
        libusb_device_descriptor descriptor;
        if (libusb_get_device_descriptor(list[i], &descriptor) != 0
            || !allowed(descriptor.idVendor, descriptor.idProduct))
            continue;
        char ids[32];
        std::snprintf(ids, sizeof ids, "USB\\VID_%04X&PID_%04X\\", unsigned(descriptor.idVendor),
                      unsigned(descriptor.idProduct));
        std::string serial;
        libusb_device_handle *handle = nullptr;
        // Reading the serial string needs an open device. One that has no serial string or cannot
        // be opened is still listed, with nothing after the last backslash.
        if (descriptor.iSerialNumber && libusb_open(list[i], &handle) == 0) {
            unsigned char text[256] = {};
            const int length = libusb_get_string_descriptor_ascii(handle, descriptor.iSerialNumber, text,
                                                                  int(sizeof text - 1));
            if (length > 0)
                serial.assign(reinterpret_cast<const char *>(text), std::size_t(length));
            libusb_close(handle);
        }
        devices.push_back({latin1(ids + serial), pathOf(list[i])});
    }
    // A stable order: bus, then port path.
    std::sort(devices.begin(), devices.end(),
              [](const DeviceEntry &a, const DeviceEntry &b) { return a.devicePath < b.devicePath; });
    // The 1 also drops the list's reference to each device.
    libusb_free_device_list(list, 1);
    return true;
}

std::shared_ptr<LibusbBus::SharedHandle> LibusbBus::handleFor(const std::u16string &devicePath)
{
    // Held from the lookup to the storing of the new handle, so that two threads opening endpoints
    // of one device cannot both try to claim it.
    std::lock_guard<std::mutex> lock(m_mutex);
    // lock() gives null for a path not seen before and for one whose endpoints are all gone; both
    // cases open the device anew.
    if (auto shared = m_handles[devicePath].lock())
        return shared;
    libusb_device **list = nullptr;
    const ssize_t n = libusb_get_device_list(m_context, &list);
    std::shared_ptr<SharedHandle> shared;
    for (ssize_t i = 0; i < n && !shared; ++i) {
        libusb_device_descriptor descriptor;
        if (libusb_get_device_descriptor(list[i], &descriptor) != 0
            || !allowed(descriptor.idVendor, descriptor.idProduct) || pathOf(list[i]) != devicePath)
            continue;
        auto candidate = std::make_shared<SharedHandle>();
        if (libusb_open(list[i], &candidate->handle) != 0) {
            // Keeps the destructor from closing a handle that was never opened.
            candidate->handle = nullptr;
            break;
        }
        // Must come before the claim, which then takes the interface from a kernel driver that
        // holds it. The result is not needed: the claim below decides.
        libusb_set_auto_detach_kernel_driver(candidate->handle, 1);
        if (libusb_claim_interface(candidate->handle, 0) != 0) {
            libusb_close(candidate->handle);
            // Closed by hand and set to null, because the destructor would also release an
            // interface that was not claimed.
            candidate->handle = nullptr;
            break;
        }
        shared = candidate;
    }
    if (n >= 0)
        libusb_free_device_list(list, 1);
    if (shared)
        m_handles[devicePath] = shared;
    return shared;
}

std::unique_ptr<UsbEndpoint> LibusbBus::openEndpoint(const std::u16string &devicePath, uint8_t address)
{
    if (!m_context)
        return nullptr;
    auto handle = handleFor(devicePath);
    if (!handle)
        return nullptr;
    return std::make_unique<LibusbEndpoint>(std::move(handle), address);
}

} // namespace oqtx::platform
