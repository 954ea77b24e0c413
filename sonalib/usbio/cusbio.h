#pragma once

#include "usbiotypes.h"

#include <memory>

class UsbSharedHandle;

// A device object of the USB I/O layer: builds device lists for an interface
// GUID, opens one device of a list and answers its descriptors. Statuses are
// USBIO_SUCCESS or a failure value (usbiotypes.h).
class CUsbIo
{
public:
    CUsbIo();
    virtual ~CUsbIo();
    CUsbIo(const CUsbIo &) = delete;
    CUsbIo &operator=(const CUsbIo &) = delete;

    // An opaque handle of the present devices, null when no list can be built.
    static void *CreateDeviceList(const GUID *guid);
    static void DestroyDeviceList(void *list); // null accepted

    // Success for device numbers 0 .. k-1 of a list of k devices.
    UsbStatus GetDeviceInstanceDetails(int number, void *list, const GUID *guid);
    UsbStatus Open(int number, void *list, const GUID *guid);
    virtual void Close();
    UsbStatus SetConfiguration(const USBIO_SET_CONFIGURATION *request);
    // size in: the buffer's size in bytes, out: bytes filled.
    UsbStatus GetStringDescriptor(USB_STRING_DESCRIPTOR *buffer, unsigned long &size, unsigned char index,
                                  unsigned short language);

protected:
    // The shared handle of device number of list, opened on first use.
    static std::shared_ptr<UsbSharedHandle> openShared(int number, void *list, UsbStatus &status);

    std::shared_ptr<UsbSharedHandle> m_handle;
};
