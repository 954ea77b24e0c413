/*
 * Opens the sensor devices over USB, checks that they answer, and exchanges bytes with them
 * through numbered slots. One shared Transport object holds the slot table, the current device
 * list and openSlots. cntDevs builds the list that opening and naming depend on; usedev calls it
 * itself, while usealldev relies on an earlier call. receiveContrMagCheck opens a slot and
 * performs the handshake, after which the send and receive functions can use its pipes. closedev
 * drops the open slots and the list.
 */
#include "usbtransport.h"

#include "tiodev.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cstring>

Q_LOGGING_CATEGORY(lcTransport, "sonalib.transport")

namespace {

// The sensor devices' interface class.
const GUID kSensorGuid = {0x377F50AB, 0x1148, 0x4110, {0x9D, 0xBA, 0xF7, 0xBE, 0xC1, 0x85, 0x71, 0x75}};

constexpr unsigned char kWriteEndpoint = 0x02;
constexpr unsigned char kReadEndpoint = 0x81;
constexpr unsigned long kWriteTimeoutMs = 600;
constexpr unsigned long kReadTimeoutMs = 900;
constexpr unsigned long kDrainBytes = 15000;
constexpr unsigned long kHandshakeBytes = 48;
constexpr int kNameBufferBytes = 514; // length, type and 256 UTF-16 units

struct Transport
{
    TIODevL table;
    void *deviceList = nullptr;
    int openSlots = 0;
    ~Transport() { CUsbIo::DestroyDeviceList(deviceList); }
};

Transport &transport()
{
    static Transport t;
    return t;
}

TIODev *slotAt(int slot)
{
    if (slot < 0 || slot >= kDeviceSlots)
        return nullptr;
    return &transport().table.entries[slot];
}

int status(UsbStatus s)
{
    return int(s);
}

// Endpoints are given up before the handles are dropped, as Unbind needs the handle. On a slot
// that was never opened, Unbind only returns USBIO_ERR_NOT_BOUND.
void closeSlot(TIODev &d)
{
    d.writePipe.Unbind();
    d.readPipe.Unbind();
    d.writePipe.Close();
    d.readPipe.Close();
    d.device.Close();
}

// Empty when the device cannot be read, because the buffer starts zeroed. A descriptor begins with
// its length and type, so the characters start at byte 2: 06 03 41 00 42 00 gives "AB".
QString descriptorText(CUsbIo &device, unsigned char index)
{
    alignas(USB_STRING_DESCRIPTOR) unsigned char buffer[kNameBufferBytes] = {};
    unsigned long size = sizeof buffer;
    device.GetStringDescriptor(reinterpret_cast<USB_STRING_DESCRIPTOR *>(buffer), size, index, 0);
    // The low byte of each UTF-16 unit, up to the first zero byte.
    QString text;
    for (int i = 2; i + 1 < kNameBufferBytes && buffer[i] != 0; i += 2)
        text += QChar::fromLatin1(char(buffer[i]));
    return text;
}

} // namespace

int cntDevs()
{
    Transport &t = transport();
    CUsbIo::DestroyDeviceList(t.deviceList);
    t.deviceList = CUsbIo::CreateDeviceList(&kSensorGuid);
    if (!t.deviceList)
        return -1;
    CUsbIo probe;
    int count = 0;
    while (probe.GetDeviceInstanceDetails(count, t.deviceList, &kSensorGuid) == USBIO_SUCCESS)
        ++count;
    return count;
}

int usedev(int i)
{
    Transport &t = transport();
    // Stored even when i is out of range, so a later reinitall tries that same device. With two
    // devices present, usedev(2) returns 1.
    t.table.entries[0].deviceNumber = i;
    const int count = cntDevs();
    if (i < 0 || i >= count) {
        t.openSlots = 0;
        return 1;
    }
    return receiveContrMagCheckAll();
}

int usealldev(int n)
{
    // The table has ten slots; more devices cannot be opened at once.
    const int opened = qBound(0, n, kDeviceSlots);
    int sum = 0;
    for (int k = 0; k < opened; ++k) {
        transport().table.entries[k].deviceNumber = k;
        sum += receiveContrMagCheck(k);
    }
    // Set after the loop because each receiveContrMagCheck call puts openSlots back to 1.
    transport().openSlots = opened;
    return sum;
}

// Makes ten attempts at most. After a success n is 1; after ten failures it is 0, since closedev
// cleared openSlots last.
void initall(int &n)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (receiveContrMagCheckAll() == 0)
            break;
        closedev();
        // closedev forgot the list; the next attempt needs the present devices.
        cntDevs();
    }
    n = transport().openSlots;
}

int reinitall()
{
    closedev();
    cntDevs();
    return receiveContrMagCheckAll();
}

// Only slot 0 is checked, on whatever deviceNumber it holds.
int receiveContrMagCheckAll()
{
    return receiveContrMagCheck(0);
}

// Opens the slot, binds both pipes and asks the device for a reply. Returns 0 when it answered, 2
// when a pipe is held elsewhere, 1 when binding failed for another reason, and otherwise the
// status of the failed read.
int receiveContrMagCheck(int slot)
{
    TIODev *d = slotAt(slot);
    if (!d)
        return status(USBIO_ERR_INVALID_PARAMETER);
    Transport &t = transport();
    t.openSlots = 1;
    d->device.Open(d->deviceNumber, t.deviceList, &kSensorGuid);
    // The configuration is chosen before the pipes are bound, as libusb cannot change it while an
    // interface is claimed.
    DoSetConfiguration(d);
    const UsbStatus a = d->writePipe.Bind(d->deviceNumber, kWriteEndpoint, t.deviceList, &kSensorGuid);
    const UsbStatus b = d->readPipe.Bind(d->deviceNumber, kReadEndpoint, t.deviceList, &kSensorGuid);

    // Whatever the device still held from an earlier client is dropped.
    std::vector<unsigned char> drain(kDrainBytes);
    // count goes in as capacity and comes back as bytes received, so it is set anew before each
    // read.
    unsigned long count = kDrainBytes;
    d->readPipe.ReadSync(drain.data(), count, kReadTimeoutMs);
    d->writePipe.ResetPipe();
    d->readPipe.ResetPipe();

    unsigned char hello[] = "c";
    sendText(slot, hello);
    unsigned char reply[kHandshakeBytes];
    count = kHandshakeBytes;
    const UsbStatus c = d->readPipe.ReadSync(reply, count, kReadTimeoutMs);

    // The bind results are judged after the handshake; transfers on an unbound pipe just return
    // USBIO_ERR_NOT_BOUND. With a successful and b USBIO_ERR_BUSY the result is 2, with both
    // USBIO_ERR_NOT_FOUND it is 1.
    if (a != USBIO_SUCCESS || b != USBIO_SUCCESS) {
        // 2 only for a device that another client really holds; one that is
        // gone (or was never there) is not available.
        const auto held = [](UsbStatus s) { return s == USBIO_ERR_BUSY || s == USBIO_ERR_ALREADY_BOUND; };
        const bool busy = held(a) || held(b);
        qCDebug(lcTransport, "slot %d: pipes not bound (%08x, %08x), device %s", slot, a, b,
                busy ? "in use" : "not available");
        closeSlot(*d);
        // A device plugged in (or let go) since is found by the next attempt.
        cntDevs();
        return busy ? 2 : 1;
    }
    if (c != USBIO_SUCCESS)
        cntDevs();
    return status(c);
}

namespace {
// Opens the failing slot again on the device it held; the other open
// slots stay as they are.
int reopenSlot(int slot)
{
    Transport &t = transport();
    // Saved because receiveContrMagCheck sets openSlots to 1. With three open slots and slot 1
    // failing, max(3, 2) restores 3.
    const int open = t.openSlots;
    closeSlot(t.table.entries[slot]);
    cntDevs();
    const int result = receiveContrMagCheck(slot);
    t.openSlots = std::max(open, slot + 1);
    return result;
}
} // namespace

void closedev()
{
    Transport &t = transport();
    for (int slot = 0; slot < t.openSlots && slot < kDeviceSlots; ++slot)
        closeSlot(t.table.entries[slot]);
    t.openSlots = 0;
    CUsbIo::DestroyDeviceList(t.deviceList);
    t.deviceList = nullptr;
}

void DoSetConfiguration(TIODev *slot)
{
    if (!slot)
        return;
    std::memset(&slot->configuration, 0, sizeof slot->configuration);
    slot->configuration.ConfigurationIndex = 0;
    slot->configuration.NbOfInterfaces = 1;
    slot->configuration.InterfaceList[0].InterfaceIndex = quint16(slot->interfaceIndex);
    slot->configuration.InterfaceList[0].AlternateSettingIndex = quint16(slot->alternateSettingIndex);
    slot->configuration.InterfaceList[0].MaximumTransferSize = 0xffff;
    slot->interfaceCount = 1;
    slot->maximumTransferSize = 0xffff;
    slot->device.SetConfiguration(&slot->configuration);
}

int sendText(int slot, unsigned char *s)
{
    TIODev *d = slotAt(slot);
    if (!d || !s)
        return status(USBIO_ERR_INVALID_PARAMETER);
    // Counts up to the first zero byte, so data containing zeros has to go through loggedwrite.
    unsigned long count = std::strlen(reinterpret_cast<const char *>(s));
    return status(d->writePipe.WriteSync(s, count, kWriteTimeoutMs));
}

// Sends exactly one byte, which may be zero, and waits without a time-out.
int sendText2(int slot, unsigned char *s)
{
    TIODev *d = slotAt(slot);
    if (!d || !s)
        return status(USBIO_ERR_INVALID_PARAMETER);
    unsigned long count = 1;
    return status(d->writePipe.WriteSync(s, count, USBIO_INFINITE));
}

// len is the capacity on entry and the bytes received on return, 0 for a rejected call.
int receiveText(int slot, unsigned char *buf, unsigned long &len)
{
    TIODev *d = slotAt(slot);
    if (!d || !buf) {
        len = 0;
        return status(USBIO_ERR_INVALID_PARAMETER);
    }
    return status(d->readPipe.ReadSync(buf, len, kReadTimeoutMs));
}

int receiveText2(int slot, unsigned char *buf, unsigned long &len)
{
    return receiveText(slot, buf, len);
}

int loggedwrite(int slot, void *buf, unsigned long len, int timeout)
{
    TIODev *d = slotAt(slot);
    if (!d || (!buf && len > 0))
        return status(USBIO_ERR_INVALID_PARAMETER);
    return status(d->writePipe.WriteSync(buf, len, timeout < 0 ? USBIO_INFINITE : static_cast<unsigned long>(timeout)));
}

int getvalues(int slot, unsigned char *buf, int n, int *received)
{
    if (received)
        *received = 0;
    TIODev *d = slotAt(slot);
    if (!d || !buf || n < 0)
        return status(USBIO_ERR_INVALID_PARAMETER);
    unsigned char request[] = "b";
    sendText(slot, request);
    unsigned long count = static_cast<unsigned long>(n);
    // Logged once per run of failures, not once per block.
    static bool failing = false;
    UsbStatus result = d->readPipe.ReadSync(buf, count, kReadTimeoutMs);
    if (result != USBIO_SUCCESS) {
        if (!failing)
            qCDebug(lcTransport, "slot %d: block read failed, opening the device again", slot);
        failing = true;
        // The retry happens once. A failed reopening returns its own code, which can be 1 or 2 as
        // well as a USB status, with received still 0.
        const int reopened = reopenSlot(slot);
        if (reopened != 0)
            return reopened;
        sendText(slot, request);
        // The failed read overwrote count with the number of bytes it received.
        count = static_cast<unsigned long>(n);
        result = d->readPipe.ReadSync(buf, count, kReadTimeoutMs);
    }
    failing = result != USBIO_SUCCESS;
    if (received)
        *received = int(count);
    return status(result);
}

// Reads from the list of the last cntDevs; without one the name is empty. If the device does not
// open, both texts are empty and a single space comes back.
QString getdevname(int i)
{
    Transport &t = transport();
    if (!t.deviceList)
        return QString();
    CUsbIo device;
    device.Open(i, t.deviceList, &kSensorGuid);
    const QString product = descriptorText(device, 2);
    const QString serial = descriptorText(device, 3);
    device.Close();
    return product + QLatin1Char(' ') + serial;
}

QString PrintError(unsigned long)
{
    return QString();
}
