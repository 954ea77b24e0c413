#pragma once

#include "usbiotypes.h"

// Writes one line per bulk transfer to the file that SONALIB_USB_TRACE names:
//   OUT ep=02 timeout=600 len=1/1 status=00000000 : 63
//   IN ep=81 timeout=900 len=4/4 status=00000000 : 61 30 31 38
// (len is bytes moved / bytes asked for or capacity; timeout "inf" for none).
class UsbTrace
{
public:
    // Follows a changed variable; called whenever a device list is built.
    static void refresh();
    static void transfer(quint8 endpoint, unsigned long timeoutMs, unsigned long requested, unsigned long moved,
                         UsbStatus status, const quint8 *data);
};
