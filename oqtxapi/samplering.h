#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "timedmutex.h"

namespace oqtx {

// The bytes of one device's samples between its acquisition thread and the
// caller: 3000 bytes, wrapping, every access under a timed lock.
class SampleRing
{
public:
    static constexpr std::size_t kSize = 3000;

    enum PutResult { Stored = 0, NoRoom = 1, Full = 2, PutLockBusy = 3 };
    enum TakeResult { Taken = 0, Empty = 1, TakeLockBusy = 2 };

    // Null when memory is short.
    static std::unique_ptr<SampleRing> create();

    // All n bytes or none; waits up to 1 ms for the lock.
    PutResult put(const uint8_t *block, std::size_t n);
    // Up to most bytes, in order; waits up to timeoutMs for the lock.
    TakeResult take(unsigned timeoutMs, std::size_t most, uint8_t *destination, std::size_t &taken);
    // The fill count in bytes; false when the lock was not had within timeoutMs.
    bool fillCount(unsigned timeoutMs, std::size_t &fill);

private:
    platform::TimedMutex m_lock;
    std::array<uint8_t, kSize> m_buffer{};
    std::size_t m_fill = 0;
    std::size_t m_write = 0;
    std::size_t m_read = 0;
};

} // namespace oqtx
