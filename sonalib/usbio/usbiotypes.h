#pragma once

#include <QString>
#include <QtGlobal>

// Records and status values of the USB I/O layer the transport is written
// against. The layer is private to the library.

struct GUID
{
    quint32 Data1;
    quint16 Data2;
    quint16 Data3;
    quint8 Data4[8];
};

// "{377F50AB-1148-4110-9DBA-F7BEC1857175}" form, upper-case hex.
QString guidToString(const GUID &guid);

struct USBIO_INTERFACE_SETTING
{
    quint16 InterfaceIndex;
    quint16 AlternateSettingIndex;
    quint32 MaximumTransferSize;
};

constexpr int USBIO_MAX_INTERFACES = 32;

struct USBIO_SET_CONFIGURATION
{
    quint16 ConfigurationIndex;
    quint16 NbOfInterfaces;
    USBIO_INTERFACE_SETTING InterfaceList[USBIO_MAX_INTERFACES];
};

// The standard USB string descriptor: length, type, then UTF-16LE units.
struct USB_STRING_DESCRIPTOR
{
    quint8 bLength;
    quint8 bDescriptorType;
    quint16 bString[1];
};

// Status values. 0 is success; every failure lies at or above
// 0xE0000000, so no status can be mistaken for the transport's own codes
// 1 ("not a USB device") and 2 ("in use"). The low bits of errors that come
// from the USB stack are the negated libusb error number.
using UsbStatus = quint32;
constexpr UsbStatus USBIO_SUCCESS = 0;
constexpr UsbStatus USBIO_ERROR_BASE = 0xE0000000u;
constexpr UsbStatus usbStackError(int negativeError) { return USBIO_ERROR_BASE | quint32(-negativeError); }
constexpr UsbStatus USBIO_ERR_IO = usbStackError(-1);
constexpr UsbStatus USBIO_ERR_INVALID_PARAMETER = usbStackError(-2);
constexpr UsbStatus USBIO_ERR_ACCESS = usbStackError(-3);
constexpr UsbStatus USBIO_ERR_NO_DEVICE = usbStackError(-4);
constexpr UsbStatus USBIO_ERR_NOT_FOUND = usbStackError(-5);
constexpr UsbStatus USBIO_ERR_BUSY = usbStackError(-6);
constexpr UsbStatus USBIO_ERR_TIMEOUT = usbStackError(-7);
constexpr UsbStatus USBIO_ERR_OVERFLOW = usbStackError(-8);
// Errors of the layer itself, above the libusb range.
constexpr UsbStatus USBIO_ERR_NOT_OPEN = 0xE0001001u;
constexpr UsbStatus USBIO_ERR_NOT_BOUND = 0xE0001002u;
constexpr UsbStatus USBIO_ERR_ALREADY_BOUND = 0xE0001003u;

// Time-out value meaning "no time-out"; every other value is milliseconds.
constexpr unsigned long USBIO_INFINITE = 0xFFFFFFFFul;
