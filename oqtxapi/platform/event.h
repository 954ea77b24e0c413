#pragma once

#include <condition_variable>
#include <mutex>

namespace oqtx::platform {

// A signal between threads: auto-reset events release one waiter and clear
// themselves, manual-reset events stay set until reset.
class Event
{
public:
    enum class Reset { Auto, Manual };
    explicit Event(Reset reset);
    Event(const Event &) = delete;
    Event &operator=(const Event &) = delete;

    void set();
    void reset();
    // Looks without taking: an auto-reset event stays set.
    bool isSet() const;
    // Waits up to timeoutMs (0 only looks); true when the event was set,
    // which takes an auto-reset event.
    bool wait(unsigned timeoutMs);

private:
    const Reset m_reset;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_set = false;
};

} // namespace oqtx::platform
