#pragma once

#include "usbbackend.h"

#include <QList>
#include <QPair>

#include <memory>

struct libusb_context;

// Devices on the USB bus through libusb-1.0, with a private context. Which
// devices belong to an interface GUID is an allow-list of VID:PID pairs:
// for the sensor interface it comes from SONALIB_USB_IDS=VVVV:PPPP[,...]
// (hexadecimal; empty by default, so nothing is listed). A listed device
// must also have bulk endpoints 0x02 OUT and 0x81 IN on interface 0. Kernel
// drivers are never detached.
class LibusbBackend : public UsbBackend
{
public:
    LibusbBackend();
    ~LibusbBackend() override;

    bool listDevices(const QString &guidText, std::vector<std::shared_ptr<UsbDevice>> &devices) override;

    using IdList = QList<QPair<quint16, quint16>>;
    // Parses "VVVV:PPPP[,VVVV:PPPP...]"; malformed entries are skipped.
    static IdList parseIds(const QString &text);

    struct Context;

private:
    std::shared_ptr<Context> m_context;
};

// A libusb result as a status; a failure logs libusb's name of the error.
UsbStatus libusbStatus(int error, const char *operation);
