#include "thread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>

namespace oqtx::platform {

namespace {
std::mutex g_detachedMutex;
std::condition_variable g_detachedChanged;
int g_detached = 0;
} // namespace

Thread::~Thread()
{
    detach();
}

void Thread::detach()
{
    if (!m_thread.joinable())
        return;
    bool finished;
    {
        // Under the lock the thread takes to tell its end, so that a thread
        // ending just now is either joined or counted, never both or neither.
        std::lock_guard<std::mutex> lock(g_detachedMutex);
        finished = m_state->finished.isSet();
        if (!finished) {
            ++g_detached;
            m_state->detached = true;
        }
    }
    if (finished)
        m_thread.join();
    else
        m_thread.detach();
}

bool Thread::start(Body body)
{
    auto state = std::make_shared<State>();
    try {
        m_thread = std::thread([state, body = std::move(body)]() mutable {
            const unsigned code = body();
            // What the body holds goes before the end is told, so that whoever
            // waits for the end is the last to hold it.
            body = nullptr;
            state->exitCode = code;
            std::lock_guard<std::mutex> lock(g_detachedMutex);
            state->finished.set();
            if (state->detached) {
                --g_detached;
                g_detachedChanged.notify_all();
            }
        });
    } catch (const std::system_error &) {
        return false;
    }
    m_state = std::move(state);
    return true;
}

bool Thread::isRunning() const
{
    return m_state && !m_state->finished.isSet();
}

bool Thread::waitFinished(unsigned timeoutMs)
{
    return !m_state || m_state->finished.wait(timeoutMs);
}

unsigned Thread::exitCode() const
{
    return m_state ? m_state->exitCode.load() : kStillActive;
}

int Thread::detachedRunning()
{
    std::lock_guard<std::mutex> lock(g_detachedMutex);
    return g_detached;
}

bool Thread::waitDetached(unsigned timeoutMs)
{
    std::unique_lock<std::mutex> lock(g_detachedMutex);
    return g_detachedChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                      [] { return g_detached == 0; });
}

} // namespace oqtx::platform
