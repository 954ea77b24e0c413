/*
 * Keeps one process-wide table from SonaLib objects to the locks attached to them, guarded by a
 * mutex of its own.
 */
#include "sonalibguard.h"

#include <QHash>

namespace {
struct Registry
{
    QMutex mutex;
    QHash<const SonaLib *, QMutex *> locks;
};

Registry &registry()
{
    static Registry r;
    return r;
}
} // namespace

void SonaLibGuard::attach(const SonaLib *lib, QMutex *lock)
{
    Registry &r = registry();
    QMutexLocker locker(&r.mutex);
    r.locks.insert(lib, lock);
}

void SonaLibGuard::detach(const SonaLib *lib)
{
    Registry &r = registry();
    QMutexLocker locker(&r.mutex);
    r.locks.remove(lib);
}

QMutex *SonaLibGuard::lockOf(const SonaLib *lib)
{
    Registry &r = registry();
    // Held for the lookup only; call() takes the returned lock after this one is released.
    QMutexLocker locker(&r.mutex);
    return r.locks.value(lib, nullptr);
}
