#pragma once

#include "cusbio.h"

// One bulk endpoint of an opened device. Bind opens the device (sharing the
// handle with the device object) and claims the endpoint.
class CUsbIoPipe : public CUsbIo
{
public:
    CUsbIoPipe();
    ~CUsbIoPipe() override;

    UsbStatus Bind(int number, unsigned char endpoint, void *list, const GUID *guid);
    UsbStatus Unbind();
    void Close() override;

    // count in: bytes to write; out: bytes written.
    UsbStatus WriteSync(void *bytes, unsigned long &count, unsigned long timeoutMs);
    // count in: capacity; out: bytes received. A transfer larger than the
    // capacity fails, as it does on the bus.
    UsbStatus ReadSync(void *buffer, unsigned long &count, unsigned long timeoutMs);
    UsbStatus ResetPipe();

private:
    UsbStatus transfer(void *data, unsigned long &count, unsigned long timeoutMs);

    bool m_bound = false;
    quint8 m_endpoint = 0;
};
