#pragma once

#include <cstdint>

namespace oqtx {

// An error code: byte 3 the exported function that returned it (output
// module), byte 2 the step that found it (source module), byte 1 the
// function byte, byte 0 the place. 0 is success.
using Code = uint32_t;

// Numbers of the steps and of the exported functions.
enum Module : unsigned {
    kFindDevicePath = 1,
    kSerialPattern = 2,
    kOpenReadPipe = 3,
    kOpenWritePipe = 4,
    kReadPipe = 6,
    kWritePipe = 7,
    kExchange = 8,
    kDeviceCommand = 10,
    kRateDivider = 12,
    kStartDevices = 13,
    kRangeStep = 14,
    kNumberOfDevices = 16,
    kStart = 17,
    kStop = 18,
    kSlot = 20,
    kReadData = 24,
    kInitialize = 26,
    kDeviceConnected = 29,
    kSerialNumbers = 30,
    kGetState = 34,
};

// Forms the code and, when a text is given, makes it the detail text.
Code recordError(unsigned sourceModule, unsigned place, unsigned function, const char16_t *text);
// A nonzero code leaves the exported function with its number in byte 3.
Code withOutputModule(Code code, unsigned outputModule);

} // namespace oqtx
