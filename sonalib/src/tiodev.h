#pragma once

#include "cusbio.h"
#include "cusbiopipe.h"
#include "usbiotypes.h"

// One device slot of the transport's table.
struct TIODev
{
    CUsbIo device;
    CUsbIoPipe writePipe; // endpoint 0x02
    CUsbIoPipe readPipe;  // endpoint 0x81
    USBIO_SET_CONFIGURATION configuration = {};
    int interfaceCount = 0;
    int interfaceIndex = 0;
    int alternateSettingIndex = 0;
    int maximumTransferSize = 0;
    int deviceNumber = 0;
};

// The ten slots. Members are built from slot 0 up and destroyed from slot 9
// down, read pipe, write pipe, device object within a slot.
struct TIODevL
{
    TIODev entries[10];
};
