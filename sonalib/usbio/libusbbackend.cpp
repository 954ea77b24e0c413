/*
 * Finds the sensor devices through libusb and carries out the transfers on them. listDevices
 * filters the bus by the ids in an environment variable and by endpoints, and wraps each match in
 * a LibusbDevice; its open yields a LibusbHandle for configuration, descriptors and bulk
 * transfers. Backend, devices and handles share one Context, so libusb stays initialised until the
 * last of them is gone. libusbStatus logs failures and turns libusb results into UsbStatus values.
 */
#include "libusbbackend.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include <libusb.h>

#include <algorithm>
#include <climits>

Q_LOGGING_CATEGORY(lcLibusb, "sonalib.usbio.libusb")

namespace {

// The interface GUID of the sensor devices and the variable that lists them.
const char *const kSensorGuid = "{377F50AB-1148-4110-9DBA-F7BEC1857175}";
// Holds comma-separated vendor:product pairs in hexadecimal, such as 1234:abcd. Without it no
// device is listed.
const char *const kSensorIdsVariable = "SONALIB_USB_IDS";

constexpr quint8 kOutEndpoint = 0x02;
constexpr quint8 kInEndpoint = 0x81;

unsigned int libusbTimeout(unsigned long timeoutMs)
{
    if (timeoutMs == USBIO_INFINITE)
        return 0; // libusb: no time-out
    if (timeoutMs == 0)
        return 1; // never libusb's "wait forever"
    // The cap keeps a 64-bit value from wrapping in the conversion: 0x100000000 would become 0,
    // which means no time-out.
    return unsigned(qMin<unsigned long>(timeoutMs, UINT_MAX - 1));
}

} // namespace

UsbStatus libusbStatus(int error, const char *operation)
{
    // A failing device fails the same way on every transfer: each error is
    // logged once until something succeeds or fails differently.
    static QMutex *mutex = new QMutex;
    // Neither this nor the mutex is ever deleted, so calls made while statics are being destroyed
    // still find them.
    static auto *lastLogged = new QByteArray;
    QMutexLocker lock(mutex);
    // Counts such as a descriptor length are positive and pass as success. Success also forgets
    // the last error, so the next one is logged even if it is the same.
    if (error >= 0) {
        lastLogged->clear();
        return USBIO_SUCCESS;
    }
    const QByteArray text = QByteArray(operation) + ": " + libusb_error_name(error);
    if (text != *lastLogged) {
        qCDebug(lcLibusb, "%s", text.constData());
        *lastLogged = text;
    }
    return usbStackError(error);
}

struct LibusbBackend::Context
{
    libusb_context *context = nullptr;
    Context()
    {
        const int result = libusb_init(&context);
        if (result < 0) {
            libusbStatus(result, "libusb_init");
            // listDevices takes a null context to mean that there is no USB stack.
            context = nullptr;
        }
    }
    ~Context()
    {
        if (context)
            libusb_exit(context);
    }
};

namespace {

class LibusbHandle : public UsbDeviceHandle
{
public:
    LibusbHandle(std::shared_ptr<LibusbBackend::Context> context, libusb_device_handle *handle)
        : m_context(std::move(context)), m_handle(handle)
    {
    }
    // The handle closes in the body, before m_context is released, since libusb_exit must come
    // after the last close.
    ~LibusbHandle() override { libusb_close(m_handle); }

    UsbStatus claimInterface() override
    {
        return libusbStatus(libusb_claim_interface(m_handle, 0), "libusb_claim_interface");
    }
    // Runs from destructors, also while the library is unloaded: no logging.
    void releaseInterface() override { libusb_release_interface(m_handle, 0); }

    // index counts configurations from 0, whereas libusb_set_configuration wants the number in the
    // descriptor, bConfigurationValue. If the descriptor at index 0 carries the value 1, then 1 is
    // what gets set.
    UsbStatus selectConfiguration(int index) override
    {
        libusb_config_descriptor *config = nullptr;
        int result = libusb_get_config_descriptor(libusb_get_device(m_handle), quint8(index), &config);
        if (result < 0)
            return libusbStatus(result, "libusb_get_config_descriptor");
        const int wanted = config->bConfigurationValue;
        libusb_free_config_descriptor(config);
        int active = 0;
        result = libusb_get_configuration(m_handle, &active);
        if (result < 0)
            return libusbStatus(result, "libusb_get_configuration");
        // Setting the active configuration again would reset the device's
        // interfaces under any other user; only change it when it differs.
        if (active == wanted)
            return USBIO_SUCCESS;
        return libusbStatus(libusb_set_configuration(m_handle, wanted), "libusb_set_configuration");
    }

    UsbStatus stringDescriptor(quint8 index, quint16 language, quint8 *buffer, int &size) override
    {
        if (language == 0 && index != 0) {
            // Language 0 asks for the device's own (first) language.
            unsigned char languages[4] = {};
            // Descriptor 0 holds two header bytes and then language codes, low byte first: 04 03
            // 09 04 gives 0x0409. If it cannot be read, language stays 0.
            if (libusb_get_string_descriptor(m_handle, 0, 0, languages, sizeof languages) >= 4)
                language = quint16(languages[2] | (languages[3] << 8));
        }
        const int result = libusb_get_string_descriptor(m_handle, index, language, buffer, size);
        if (result < 0) {
            size = 0;
            return libusbStatus(result, "libusb_get_string_descriptor");
        }
        size = result;
        return USBIO_SUCCESS;
    }

    UsbStatus bulkTransfer(quint8 endpoint, quint8 *data, int &length, unsigned long timeoutMs) override
    {
        int transferred = 0;
        const int result = libusb_bulk_transfer(m_handle, endpoint, data, length, &transferred, libusbTimeout(timeoutMs));
        // Passed back whatever the result, as libusb can have moved part of the data before a
        // time-out.
        length = transferred;
        return libusbStatus(result, "libusb_bulk_transfer");
    }

    UsbStatus clearHalt(quint8 endpoint) override
    {
        return libusbStatus(libusb_clear_halt(m_handle, endpoint), "libusb_clear_halt");
    }

private:
    std::shared_ptr<LibusbBackend::Context> m_context;
    libusb_device_handle *m_handle;
};

class LibusbDevice : public UsbDevice
{
public:
    // Takes its own reference, so the device outlives the list it was found in.
    LibusbDevice(std::shared_ptr<LibusbBackend::Context> context, libusb_device *device, QString key)
        : m_context(std::move(context)), m_device(libusb_ref_device(device)), m_key(std::move(key))
    {
    }
    ~LibusbDevice() override { libusb_unref_device(m_device); }

    QString key() const override { return m_key; }

    std::unique_ptr<UsbDeviceHandle> open(UsbStatus &status) override
    {
        libusb_device_handle *handle = nullptr;
        status = libusbStatus(libusb_open(m_device, &handle), "libusb_open");
        if (status != USBIO_SUCCESS)
            return nullptr;
        return std::make_unique<LibusbHandle>(m_context, handle);
    }

private:
    std::shared_ptr<LibusbBackend::Context> m_context;
    libusb_device *m_device;
    QString m_key;
};

bool hasSensorEndpoints(libusb_device *device)
{
    libusb_config_descriptor *config = nullptr;
    // A device without a readable active configuration is judged by its first one instead.
    if (libusb_get_active_config_descriptor(device, &config) < 0
        && libusb_get_config_descriptor(device, 0, &config) < 0)
        return false;
    bool out = false;
    bool in = false;
    if (config->bNumInterfaces > 0 && config->interface[0].num_altsetting > 0) {
        const libusb_interface_descriptor &iface = config->interface[0].altsetting[0];
        for (int e = 0; e < iface.bNumEndpoints; ++e) {
            const libusb_endpoint_descriptor &ep = iface.endpoint[e];
            // The low two bits of bmAttributes hold the transfer type; an endpoint with the right
            // address but another type does not count.
            if ((ep.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) != LIBUSB_TRANSFER_TYPE_BULK)
                continue;
            out = out || ep.bEndpointAddress == kOutEndpoint;
            in = in || ep.bEndpointAddress == kInEndpoint;
        }
    }
    libusb_free_config_descriptor(config);
    return out && in;
}

// Bus number, then the port path: the same order on every listing.
QString placeKey(libusb_device *device)
{
    // Three digits each keep text order equal to numeric order: bus 1 with ports 2 and 10 gives
    // 001.002.010, which sorts after 001.002.009. An error from libusb makes depth negative and
    // leaves just the bus number.
    quint8 ports[8] = {};
    const int depth = libusb_get_port_numbers(device, ports, sizeof ports);
    QString key = QStringLiteral("%1").arg(libusb_get_bus_number(device), 3, 10, QLatin1Char('0'));
    for (int i = 0; i < depth; ++i)
        key += QStringLiteral(".%1").arg(ports[i], 3, 10, QLatin1Char('0'));
    return key;
}

} // namespace

LibusbBackend::LibusbBackend() : m_context(std::make_shared<Context>()) {}

LibusbBackend::~LibusbBackend() = default;

LibusbBackend::IdList LibusbBackend::parseIds(const QString &text)
{
    IdList ids;
    for (const QString &entry : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.trimmed().split(QLatin1Char(':'));
        bool vidOk = false;
        bool pidOk = false;
        const uint vid = parts.value(0).toUInt(&vidOk, 16);
        const uint pid = parts.value(1).toUInt(&pidOk, 16);
        // Both halves must be present and fit 16 bits. From "1234:abcd,12345:1" the first entry is
        // kept and the second, above 0xFFFF, is logged and skipped.
        if (parts.size() == 2 && vidOk && pidOk && vid <= 0xFFFF && pid <= 0xFFFF)
            ids.append(qMakePair(quint16(vid), quint16(pid)));
        else
            qCDebug(lcLibusb, "ignoring malformed USB id \"%s\"", qPrintable(entry));
    }
    return ids;
}

bool LibusbBackend::listDevices(const QString &guidText, std::vector<std::shared_ptr<UsbDevice>> &devices)
{
    devices.clear();
    // No USB stack (no bus in this machine) is an empty list, not a failure.
    if (!m_context->context)
        return true;
    // Another GUID gets no ids and so an empty list.
    const IdList ids = guidText.compare(QLatin1String(kSensorGuid), Qt::CaseInsensitive) == 0
                           ? parseIds(QString::fromLocal8Bit(qgetenv(kSensorIdsVariable)))
                           : IdList();
    if (ids.isEmpty())
        return true;
    libusb_device **list = nullptr;
    const ssize_t count = libusb_get_device_list(m_context->context, &list);
    // The one failure reported to the caller; devices that cannot be read or do not match are
    // merely left out.
    if (count < 0) {
        libusbStatus(int(count), "libusb_get_device_list");
        return false;
    }
    std::vector<std::pair<QString, libusb_device *>> found;
    for (ssize_t i = 0; i < count; ++i) {
        libusb_device_descriptor descriptor;
        if (libusb_get_device_descriptor(list[i], &descriptor) < 0)
            continue;
        if (!ids.contains(qMakePair(descriptor.idVendor, descriptor.idProduct)))
            continue;
        if (!hasSensorEndpoints(list[i])) {
            qCDebug(lcLibusb, "device %04x:%04x lacks bulk endpoints 0x02 and 0x81 on interface 0",
                    descriptor.idVendor, descriptor.idProduct);
            continue;
        }
        found.emplace_back(placeKey(list[i]), list[i]);
    }
    // Device numbers are positions in this order, so they stay the same from one listing to the
    // next while the same devices sit in the same ports.
    std::sort(found.begin(), found.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &entry : found)
        devices.push_back(std::make_shared<LibusbDevice>(m_context, entry.second, entry.first));
    // Drops the list's references, so it has to follow the loop in which each LibusbDevice takes
    // its own.
    libusb_free_device_list(list, 1);
    return true;
}
