/*
 * Copies sample bytes into and out of a ring whose fill count tells full from empty, as m_read
 * equals m_write in both cases. After each successful put or take m_write equals (m_read + m_fill)
 * % kSize, and a refused call moves neither position.
 */
#include "samplering.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace oqtx {

namespace {
constexpr unsigned kPutLockWaitMs = 1;
}

std::unique_ptr<SampleRing> SampleRing::create()
{
    return std::unique_ptr<SampleRing>(new (std::nothrow) SampleRing);
}

SampleRing::PutResult SampleRing::put(const uint8_t *block, std::size_t n)
{
    const platform::TimedLock lock(m_lock, kPutLockWaitMs);
    if (!lock.owned())
        return PutLockBusy;
    // Checked first, since a full ring would also lack room.
    if (m_fill == kSize)
        return Full;
    if (kSize - m_fill < n)
        return NoRoom;
    // The part that fits before the end of the buffer; the rest wraps. With m_write 2990 and n 60,
    // 10 bytes go to the end, 50 to the start, and m_write becomes 50.
    const std::size_t first = std::min(n, kSize - m_write);
    std::memcpy(m_buffer.data() + m_write, block, first);
    std::memcpy(m_buffer.data(), block + first, n - first);
    m_write = (m_write + n) % kSize;
    m_fill += n;
    return Stored;
}

SampleRing::TakeResult SampleRing::take(unsigned timeoutMs, std::size_t most, uint8_t *destination,
                                        std::size_t &taken)
{
    taken = 0;
    const platform::TimedLock lock(m_lock, timeoutMs);
    if (!lock.owned())
        return TakeLockBusy;
    if (m_fill == 0)
        return Empty;
    const std::size_t n = std::min(most, m_fill);
    const std::size_t first = std::min(n, kSize - m_read);
    std::memcpy(destination, m_buffer.data() + m_read, first);
    std::memcpy(destination + first, m_buffer.data(), n - first);
    m_read = (m_read + n) % kSize;
    m_fill -= n;
    taken = n;
    return Taken;
}

bool SampleRing::fillCount(unsigned timeoutMs, std::size_t &fill)
{
    const platform::TimedLock lock(m_lock, timeoutMs);
    if (!lock.owned())
        return false;
    fill = m_fill;
    return true;
}

} // namespace oqtx
