#pragma once

#include <QMutex>
#include <QMutexLocker>

class SonaLib;

// The lock that serialises calls into one SonaLib facade object across
// threads. The worker that owns the object attaches its device lock; the
// device registry, which reaches the object through a plain pointer from the
// GUI thread, makes each of its calls through call(), one at a time. An object
// no worker owns is called without a lock.
class SonaLibGuard
{
public:
    static void attach(const SonaLib *lib, QMutex *lock);
    static void detach(const SonaLib *lib);

    template <class F>
    static auto call(SonaLib *lib, F &&f) -> decltype(f(*lib))
    {
        QMutexLocker locker(lockOf(lib));
        return f(*lib);
    }

private:
    static QMutex *lockOf(const SonaLib *lib);
};
