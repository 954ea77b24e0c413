/*
 * The m_held flag is the lock itself and m_mutex only guards it briefly, so unlock() need not come
 * from the thread that called lockFor().
 */
#include "timedmutex.h"

#include <chrono>

namespace oqtx::platform {

bool TimedMutex::lockFor(unsigned timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_released.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !m_held; }))
        return false;
    m_held = true;
    return true;
}

void TimedMutex::unlock()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held = false;
    }
    m_released.notify_one();
}

} // namespace oqtx::platform
