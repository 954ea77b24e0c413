#pragma once

#include "usbbackend.h"

#include <QString>

#include <memory>
#include <set>

// One opened handle per physical device in the process, shared by the device
// object and both pipes, so that they hold one claim of interface 0 between
// them (a second open of the same device would find it "in use").
class UsbSharedHandle
{
public:
    ~UsbSharedHandle();
    UsbSharedHandle(const UsbSharedHandle &) = delete;
    UsbSharedHandle &operator=(const UsbSharedHandle &) = delete;

    // The handle of device, opened on first use.
    static std::shared_ptr<UsbSharedHandle> acquire(UsbDevice &device, UsbStatus &status);

    UsbDeviceHandle &device() { return *m_device; }

    // Claims interface 0 with the first bound endpoint; an endpoint that a
    // pipe already holds cannot be bound a second time.
    UsbStatus bindEndpoint(quint8 endpoint);
    void unbindEndpoint(quint8 endpoint);

private:
    UsbSharedHandle(QString key, std::unique_ptr<UsbDeviceHandle> device);

    QString m_key;
    std::unique_ptr<UsbDeviceHandle> m_device;
    std::set<quint8> m_bound;
};
