#pragma once

#include "sonalib_global.h"

#include <QString>

// The lowest layer of the library: a table of ten device slots, opening a
// sensor device (configuration, two bulk pipes, drain, handshake), closing
// it, and moving bytes over its pipes: endpoint 0x02 carries ASCII command
// texts to the device, endpoint 0x81 replies and data blocks back.
//
// Results are the USB layer's status of the deciding step: 0 success, any
// other value failure. The layer's own failures are never 1 or 2; those are
// the transport's codes: 1 "no such device" from usedev, 2 "in use" (a pipe
// could not be bound) from opening.
//
// No locks: callers serialise every use of the table.

struct TIODev; // one slot; private to the library

constexpr int kDeviceSlots = 10;

// Rebuilds the device list; the number of devices, -1 without a list.
SONALIB_EXPORT int cntDevs();
SONALIB_EXPORT int usedev(int i);
SONALIB_EXPORT int usealldev(int n);
SONALIB_EXPORT void initall(int &n);
SONALIB_EXPORT int reinitall();
SONALIB_EXPORT int receiveContrMagCheckAll();
SONALIB_EXPORT int receiveContrMagCheck(int slot);
SONALIB_EXPORT void closedev();
SONALIB_EXPORT void DoSetConfiguration(TIODev *slot);

// Writes s up to its first zero byte (600 ms).
SONALIB_EXPORT int sendText(int slot, unsigned char *s);
// Writes the single byte s[0], without a time-out.
SONALIB_EXPORT int sendText2(int slot, unsigned char *s);
// One read of at most len bytes (900 ms); len becomes the bytes received.
SONALIB_EXPORT int receiveText(int slot, unsigned char *buf, unsigned long &len);
SONALIB_EXPORT int receiveText2(int slot, unsigned char *buf, unsigned long &len);
// One write of len bytes with the caller's time-out (negative: none).
SONALIB_EXPORT int loggedwrite(int slot, void *buf, unsigned long len, int timeout);
// Requests one data block ("b") and reads up to n bytes of it into buf; one
// re-open of slot 0 and one more request when the read fails. *received,
// when given, becomes the bytes the last read brought.
SONALIB_EXPORT int getvalues(int slot, unsigned char *buf, int n, int *received = nullptr);
// "product serial" of device i of the current list; "" without a list.
SONALIB_EXPORT QString getdevname(int i);
SONALIB_EXPORT QString PrintError(unsigned long status);
