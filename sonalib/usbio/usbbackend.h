#pragma once

#include "usbiotypes.h"

#include <QString>

#include <memory>
#include <vector>

// The seam below CUsbIo: a backend lists devices and opens them; everything
// above (device objects, pipes, transport) is the same for real hardware
// (libusb) and for the simulated sensor device.

// An opened device. Transfers are whole bulk transfers on one endpoint.
class UsbDeviceHandle
{
public:
    virtual ~UsbDeviceHandle() = default;
    virtual UsbStatus claimInterface() = 0; // interface 0
    virtual void releaseInterface() = 0;
    virtual UsbStatus selectConfiguration(int index) = 0;
    // Reads string descriptor index into buffer; size in: capacity, out: bytes.
    virtual UsbStatus stringDescriptor(quint8 index, quint16 language, quint8 *buffer, int &size) = 0;
    // length in: bytes to write or capacity to read, out: bytes moved.
    // timeoutMs is never USBIO_INFINITE here unless no time-out is wanted.
    virtual UsbStatus bulkTransfer(quint8 endpoint, quint8 *data, int &length, unsigned long timeoutMs) = 0;
    virtual UsbStatus clearHalt(quint8 endpoint) = 0;
};

// One present device as a list saw it.
class UsbDevice
{
public:
    virtual ~UsbDevice() = default;
    // Identity of the physical device, the same in every list.
    virtual QString key() const = 0;
    virtual std::unique_ptr<UsbDeviceHandle> open(UsbStatus &status) = 0;
};

class UsbBackend
{
public:
    virtual ~UsbBackend() = default;
    // The present devices that the interface GUID selects, in a stable
    // order; false when no list can be built at all.
    virtual bool listDevices(const QString &guidText, std::vector<std::shared_ptr<UsbDevice>> &devices) = 0;

    // The backend for new device lists: the simulated device when
    // SONALIB_USB_SIM names a scenario file, else libusb. A changed variable
    // takes effect at the next list.
    static std::shared_ptr<UsbBackend> current();
};

// What CUsbIo::CreateDeviceList hands out as its opaque list handle.
struct UsbDeviceList
{
    std::shared_ptr<UsbBackend> backend;
    std::vector<std::shared_ptr<UsbDevice>> devices;
};
