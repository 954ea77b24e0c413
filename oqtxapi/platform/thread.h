#pragma once

#include "event.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace oqtx::platform {

// A worker thread with an exit code. It is never ended by force: a thread
// that does not finish in time is left to end by itself, keeping alive
// whatever its body holds.
class Thread
{
public:
    using Body = std::function<unsigned()>;

    Thread() = default;
    ~Thread();
    Thread(const Thread &) = delete;
    Thread &operator=(const Thread &) = delete;

    // False when the thread could not be created.
    bool start(Body body);
    bool started() const { return m_state != nullptr; }
    bool isRunning() const;
    // Waits up to timeoutMs for the end; true when the thread has ended.
    bool waitFinished(unsigned timeoutMs);
    // The body's result once ended; kStillActive while it runs.
    unsigned exitCode() const;
    // Lets a running thread go: it ends by itself, and is counted until then.
    void detach();

    static constexpr unsigned kStillActive = 259;

    // Threads that were let go before they ended.
    static int detachedRunning();
    // Waits up to timeoutMs for every let-go thread to end.
    static bool waitDetached(unsigned timeoutMs);

private:
    struct State
    {
        Event finished{Event::Reset::Manual};
        std::atomic<unsigned> exitCode{kStillActive};
        std::atomic<bool> detached{false};
    };
    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

} // namespace oqtx::platform
