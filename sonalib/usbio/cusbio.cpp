/*
 * Opens USB devices by their number in a device list and passes requests to the handle behind
 * them. CreateDeviceList comes first, then Open; SetConfiguration and GetStringDescriptor return
 * USBIO_ERR_NOT_OPEN until a handle is held. openShared also serves CUsbIoPipe, which gets its
 * handle the same way.
 */
#include "cusbio.h"

#include "usbbackend.h"
#include "usbsharedhandle.h"
#include "usbtrace.h"

#include <cstring>

CUsbIo::CUsbIo() = default;

CUsbIo::~CUsbIo() = default;

void *CUsbIo::CreateDeviceList(const GUID *guid)
{
    if (!guid)
        return nullptr;
    UsbTrace::refresh();
    auto list = std::make_unique<UsbDeviceList>();
    list->backend = UsbBackend::current();
    if (!list->backend->listDevices(guidToString(*guid), list->devices))
        return nullptr;
    // The caller owns the list from here and gives it back through DestroyDeviceList.
    return list.release();
}

void CUsbIo::DestroyDeviceList(void *list)
{
    delete static_cast<UsbDeviceList *>(list);
}

UsbStatus CUsbIo::GetDeviceInstanceDetails(int number, void *list, const GUID *)
{
    const auto *devices = static_cast<UsbDeviceList *>(list);
    // Negative numbers are ruled out before the cast to size_t, which would make them huge.
    if (!devices || number < 0 || size_t(number) >= devices->devices.size())
        return USBIO_ERR_NOT_FOUND;
    return USBIO_SUCCESS;
}

std::shared_ptr<UsbSharedHandle> CUsbIo::openShared(int number, void *list, UsbStatus &status)
{
    auto *devices = static_cast<UsbDeviceList *>(list);
    if (!devices || number < 0 || size_t(number) >= devices->devices.size()) {
        status = USBIO_ERR_NOT_FOUND;
        return nullptr;
    }
    return UsbSharedHandle::acquire(*devices->devices[size_t(number)], status);
}

UsbStatus CUsbIo::Open(int number, void *list, const GUID *)
{
    // Close is virtual, so on a CUsbIoPipe this also unbinds the endpoint. The previous handle is
    // gone even when the new open fails.
    Close();
    UsbStatus status = USBIO_SUCCESS;
    m_handle = openShared(number, list, status);
    return status;
}

void CUsbIo::Close()
{
    m_handle.reset();
}

UsbStatus CUsbIo::SetConfiguration(const USBIO_SET_CONFIGURATION *request)
{
    if (!m_handle)
        return USBIO_ERR_NOT_OPEN;
    if (!request)
        return USBIO_ERR_INVALID_PARAMETER;
    return m_handle->device().selectConfiguration(request->ConfigurationIndex);
}

UsbStatus CUsbIo::GetStringDescriptor(USB_STRING_DESCRIPTOR *buffer, unsigned long &size, unsigned char index,
                                      unsigned short language)
{
    if (!m_handle)
        return USBIO_ERR_NOT_OPEN;
    if (!buffer || size < 2)
        return USBIO_ERR_INVALID_PARAMETER;
    // A string descriptor never exceeds 255 bytes (its length is one byte).
    int capacity = int(qMin<unsigned long>(size, 255));
    const UsbStatus status =
        m_handle->device().stringDescriptor(index, language, reinterpret_cast<quint8 *>(buffer), capacity);
    // A 514-byte buffer is offered as 255; size then reports the bytes filled, or 0 after a
    // failure.
    size = status == USBIO_SUCCESS ? static_cast<unsigned long>(capacity) : 0;
    return status;
}
