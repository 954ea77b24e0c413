/*
 * Chooses the backend for new device lists and keeps it until the environment variable changes. A
 * list that still holds the former backend keeps it alive through its shared pointer.
 */
#include "usbbackend.h"

#include "libusbbackend.h"
#include "simbackend.h"

#include <QMutex>
#include <QMutexLocker>

std::shared_ptr<UsbBackend> UsbBackend::current()
{
    static QMutex mutex;
    static std::shared_ptr<UsbBackend> backend;
    static QString backendScenario;
    static bool chosen = false;

    const QString scenario = QString::fromLocal8Bit(qgetenv("SONALIB_USB_SIM"));
    QMutexLocker lock(&mutex);
    // The chosen flag covers the first call, when an unset variable already equals the empty
    // backendScenario.
    if (!chosen || scenario != backendScenario) {
        backend.reset();
        if (scenario.isEmpty())
            backend = std::make_shared<LibusbBackend>();
        else
            backend = std::make_shared<SimBackend>(scenario);
        backendScenario = scenario;
        chosen = true;
    }
    return backend;
}
