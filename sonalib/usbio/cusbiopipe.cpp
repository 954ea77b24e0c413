/*
 * Moves bytes through one endpoint of a shared device handle. Bind has to succeed before any
 * transfer. Reads and writes take the same path through transfer, where the endpoint's address
 * decides the direction.
 */
#include "cusbiopipe.h"

#include "usbsharedhandle.h"
#include "usbtrace.h"

#include <climits>

CUsbIoPipe::CUsbIoPipe() = default;

CUsbIoPipe::~CUsbIoPipe()
{
    Unbind();
}

UsbStatus CUsbIoPipe::Bind(int number, unsigned char endpoint, void *list, const GUID *)
{
    Unbind();
    UsbStatus status = USBIO_SUCCESS;
    std::shared_ptr<UsbSharedHandle> handle = openShared(number, list, status);
    if (!handle)
        return status;
    status = handle->bindEndpoint(endpoint);
    if (status != USBIO_SUCCESS)
        return status;
    // The members change only after the endpoint was granted, so a failed Bind leaves the pipe
    // unbound.
    m_handle = handle;
    m_endpoint = endpoint;
    m_bound = true;
    return USBIO_SUCCESS;
}

UsbStatus CUsbIoPipe::Unbind()
{
    if (!m_bound)
        return USBIO_ERR_NOT_BOUND;
    m_handle->unbindEndpoint(m_endpoint);
    m_bound = false;
    return USBIO_SUCCESS;
}

void CUsbIoPipe::Close()
{
    // Unbind still needs m_handle, which the base Close drops.
    Unbind();
    CUsbIo::Close();
}

UsbStatus CUsbIoPipe::WriteSync(void *bytes, unsigned long &count, unsigned long timeoutMs)
{
    return transfer(bytes, count, timeoutMs);
}

UsbStatus CUsbIoPipe::ReadSync(void *buffer, unsigned long &count, unsigned long timeoutMs)
{
    return transfer(buffer, count, timeoutMs);
}

UsbStatus CUsbIoPipe::transfer(void *data, unsigned long &count, unsigned long timeoutMs)
{
    const unsigned long requested = count;
    UsbStatus status = USBIO_ERR_NOT_BOUND;
    int length = 0;
    // The lower layer takes an int length, so larger counts are rejected, as is null data unless
    // the count is 0.
    if (m_bound && (data || requested == 0) && requested <= static_cast<unsigned long>(INT_MAX)) {
        length = int(requested);
        status = m_handle->device().bulkTransfer(m_endpoint, static_cast<quint8 *>(data), length, timeoutMs);
    } else if (m_bound) {
        status = USBIO_ERR_INVALID_PARAMETER;
    }
    // Set on failure too: a timed-out transfer reports what it moved, a rejected one 0.
    count = static_cast<unsigned long>(qMax(length, 0));
    UsbTrace::transfer(m_endpoint, timeoutMs, requested, count, status, static_cast<const quint8 *>(data));
    return status;
}

UsbStatus CUsbIoPipe::ResetPipe()
{
    if (!m_bound)
        return USBIO_ERR_NOT_BOUND;
    return m_handle->device().clearHalt(m_endpoint);
}
