#pragma once

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QMutex>
#include <QObject>
#include <QThread>
#include <QWaitCondition>

#include <memory>
#include <utility>

// Runs f in the thread of context and waits at most timeoutMs for its result.
// Called in that thread, f runs at once. A call that does not finish in time
// (its thread is busy, stuck or no longer runs an event loop) gives false; the
// late result is then dropped. Never call it while holding a lock the target
// thread may wait for.
template <class R, class F>
bool callInThreadOf(QObject *context, F f, R &result, int timeoutMs)
{
    if (QThread::currentThread() == context->thread()) {
        result = f();
        return true;
    }
    struct Shared
    {
        QMutex mutex;
        QWaitCondition done;
        bool finished = false;
        R value{};
    };
    auto shared = std::make_shared<Shared>();
    const bool posted = QMetaObject::invokeMethod(
        context,
        [shared, f = std::move(f)]() mutable {
            R value = f();
            QMutexLocker lock(&shared->mutex);
            shared->value = std::move(value);
            shared->finished = true;
            shared->done.wakeAll();
        },
        Qt::QueuedConnection);
    if (!posted)
        return false;
    QDeadlineTimer deadline(timeoutMs);
    QMutexLocker lock(&shared->mutex);
    while (!shared->finished) {
        if (!shared->done.wait(&shared->mutex, deadline))
            break;
    }
    if (!shared->finished)
        return false;
    result = std::move(shared->value);
    return true;
}
