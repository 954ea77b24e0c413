#pragma once

#include <condition_variable>
#include <mutex>

namespace oqtx::platform {

// A lock that is waited for at most a given time (0 tries once). Built on a
// plain mutex and a condition, which every thread checker understands.
class TimedMutex
{
public:
    TimedMutex() = default;
    TimedMutex(const TimedMutex &) = delete;
    TimedMutex &operator=(const TimedMutex &) = delete;

    bool lockFor(unsigned timeoutMs);
    void unlock();

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_held = false;
};

// Holds a TimedMutex for a scope when it was had in time.
class TimedLock
{
public:
    TimedLock(TimedMutex &mutex, unsigned timeoutMs)
        : m_mutex(mutex)
        , m_owned(mutex.lockFor(timeoutMs))
    {
    }
    ~TimedLock()
    {
        if (m_owned)
            m_mutex.unlock();
    }
    TimedLock(const TimedLock &) = delete;
    TimedLock &operator=(const TimedLock &) = delete;

    bool owned() const { return m_owned; }

private:
    TimedMutex &m_mutex;
    const bool m_owned;
};

} // namespace oqtx::platform
