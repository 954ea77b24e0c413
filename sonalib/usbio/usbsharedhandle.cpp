/*
 * Gives all users of one physical device the same opened handle, found by the device's key. The
 * registry holds only weak pointers, so a handle goes away when its last user lets go. The first
 * endpoint bound on a handle claims the interface, and unbinding the last one releases it.
 */
#include "usbsharedhandle.h"

#include <QMutex>
#include <QMutexLocker>

#include <map>

namespace {

// Never destroyed: handles held by other static objects (the transport's
// device table) are released after every function-local static is gone.
QMutex &registryMutex()
{
    static QMutex *mutex = new QMutex;
    return *mutex;
}

std::map<QString, std::weak_ptr<UsbSharedHandle>> &registry()
{
    static auto *handles = new std::map<QString, std::weak_ptr<UsbSharedHandle>>;
    return *handles;
}

} // namespace

UsbSharedHandle::UsbSharedHandle(QString key, std::unique_ptr<UsbDeviceHandle> device)
    : m_key(std::move(key)), m_device(std::move(device))
{
}

UsbSharedHandle::~UsbSharedHandle()
{
    if (!m_bound.empty())
        m_device->releaseInterface();
    QMutexLocker lock(&registryMutex());
    auto it = registry().find(m_key);
    // Another acquire() may already have stored a new handle under this key, so only an expired
    // entry is removed.
    if (it != registry().end() && it->second.expired())
        registry().erase(it);
}

std::shared_ptr<UsbSharedHandle> UsbSharedHandle::acquire(UsbDevice &device, UsbStatus &status)
{
    const QString key = device.key();
    {
        QMutexLocker lock(&registryMutex());
        auto it = registry().find(key);
        if (it != registry().end()) {
            // An entry can outlast its handle until the destructor removes it, so lock() decides
            // whether it is still usable.
            if (std::shared_ptr<UsbSharedHandle> shared = it->second.lock()) {
                status = USBIO_SUCCESS;
                return shared;
            }
        }
    }
    std::unique_ptr<UsbDeviceHandle> opened = device.open(status);
    if (!opened)
        return nullptr;
    std::shared_ptr<UsbSharedHandle> shared(new UsbSharedHandle(key, std::move(opened)));
    QMutexLocker lock(&registryMutex());
    registry()[key] = shared;
    status = USBIO_SUCCESS;
    return shared;
}

UsbStatus UsbSharedHandle::bindEndpoint(quint8 endpoint)
{
    if (m_bound.count(endpoint))
        return USBIO_ERR_ALREADY_BOUND;
    if (m_bound.empty()) {
        const UsbStatus status = m_device->claimInterface();
        if (status != USBIO_SUCCESS)
            return status;
    }
    // The endpoint is recorded only after the claim succeeded, so a refused bind can be tried
    // again.
    m_bound.insert(endpoint);
    return USBIO_SUCCESS;
}

void UsbSharedHandle::unbindEndpoint(quint8 endpoint)
{
    // Unbinding an endpoint that is not bound must not release the interface.
    if (!m_bound.erase(endpoint))
        return;
    if (m_bound.empty())
        m_device->releaseInterface();
}
