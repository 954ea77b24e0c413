/*
 * Presents the simulated devices of one scenario through the backend interfaces. The backend
 * builds its devices once; each list wraps those present in new entries, and opening an entry
 * gives a handle that forwards claims and transfers to the same shared device. State therefore
 * lives in the device, not in the list or the handle, and survives closing and reopening.
 */
#include "simbackend.h"

#include "simsensordevice.h"

#include <QLoggingCategory>

#include <atomic>
#include <cstring>

Q_LOGGING_CATEGORY(lcSim, "sonalib.usbio.sim")

namespace {

class SimHandle : public UsbDeviceHandle
{
public:
    explicit SimHandle(std::shared_ptr<SimSensorDevice> device) : m_device(std::move(device)) {}

    UsbStatus claimInterface() override { return m_device->claim(); }
    void releaseInterface() override { m_device->release(); }
    UsbStatus selectConfiguration(int index) override
    {
        if (!m_device->present())
            return USBIO_ERR_NO_DEVICE;
        // Index 0 is the one configuration there is.
        return index == 0 ? USBIO_SUCCESS : USBIO_ERR_NOT_FOUND;
    }
    UsbStatus stringDescriptor(quint8 index, quint16, quint8 *buffer, int &size) override
    {
        if (!m_device->present()) {
            size = 0;
            return USBIO_ERR_NO_DEVICE;
        }
        const QByteArray d = m_device->stringDescriptor(index);
        if (d.isEmpty()) {
            size = 0;
            return usbStackError(-9); // the device stalls the request
        }
        // A small buffer gets a shortened descriptor, whose first byte still tells the full
        // length.
        size = qMin(size, d.size());
        std::memcpy(buffer, d.constData(), size_t(size));
        return USBIO_SUCCESS;
    }
    UsbStatus bulkTransfer(quint8 endpoint, quint8 *data, int &length, unsigned long timeoutMs) override
    {
        if (endpoint == 0x02)
            return m_device->write(data, length);
        if (endpoint == 0x81)
            return m_device->read(data, length, timeoutMs);
        // No other endpoint exists; the length is cleared so that the caller does not take it for
        // bytes moved.
        length = 0;
        return USBIO_ERR_NOT_FOUND;
    }
    UsbStatus clearHalt(quint8) override
    {
        return m_device->present() ? USBIO_SUCCESS : USBIO_ERR_NO_DEVICE;
    }

private:
    std::shared_ptr<SimSensorDevice> m_device;
};

class SimDevice : public UsbDevice
{
public:
    SimDevice(std::shared_ptr<SimSensorDevice> device, QString key)
        : m_device(std::move(device)), m_key(std::move(key))
    {
    }
    QString key() const override { return m_key; }
    // Opening does not claim the interface, so two handles on one device compete only later, in
    // claim().
    std::unique_ptr<UsbDeviceHandle> open(UsbStatus &status) override
    {
        if (!m_device->present()) {
            status = USBIO_ERR_NO_DEVICE;
            return nullptr;
        }
        status = USBIO_SUCCESS;
        return std::make_unique<SimHandle>(m_device);
    }

private:
    std::shared_ptr<SimSensorDevice> m_device;
    QString m_key;
};

} // namespace

SimBackend::SimBackend(const QString &scenarioPath)
{
    // The count runs across the whole process, so each backend gets its own serial, from 1 on.
    static std::atomic<quint64> backends{0};
    m_serial = ++backends;
    QString error;
    m_loaded = SimScenario::load(scenarioPath, m_scenario, error);
    // Without a usable scenario the backend stays but has no devices, and listDevices() returns
    // false.
    if (!m_loaded) {
        qCWarning(lcSim, "simulated USB device: %s", qPrintable(error));
        return;
    }
    for (int i = 0; i < m_scenario.devices; ++i)
        m_devices.push_back(std::make_shared<SimSensorDevice>(m_scenario, i));
}

SimBackend::~SimBackend() = default;

bool SimBackend::listDevices(const QString &, std::vector<std::shared_ptr<UsbDevice>> &devices)
{
    devices.clear();
    if (!m_loaded || m_scenario.listFails)
        return false;
    for (size_t i = 0; i < m_devices.size(); ++i) {
        // An absent device is skipped but its index stays taken: with device 0 unplugged, device 1
        // keeps the key ending in ":1".
        if (!m_devices[i]->present())
            continue;
        // The key names this backend too, so a new scenario never shares a
        // handle with the devices of an earlier one.
        const QString key = QStringLiteral("sim:%1:%2").arg(m_serial).arg(i);
        devices.push_back(std::make_shared<SimDevice>(m_devices[i], key));
    }
    return true;
}
