#include "event.h"

#include <chrono>

namespace oqtx::platform {

Event::Event(Reset reset)
    : m_reset(reset)
{
}

void Event::set()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_set = true;
    }
    // Wakes all waiters even for an auto-reset event: the first to get the mutex clears the flag,
    // and the others find it false and wait on.
    m_changed.notify_all();
}

void Event::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_set = false;
}

bool Event::isSet() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_set;
}

bool Event::wait(unsigned timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto isSetNow = [this] { return m_set; };
    // The flag is tested before sleeping, so a set() made earlier is not missed.
    const bool signalled = m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), isSetNow);
    if (signalled && m_reset == Reset::Auto)
        m_set = false;
    return signalled;
}

} // namespace oqtx::platform
