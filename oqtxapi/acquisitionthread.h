#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace oqtx {

struct AcquisitionSlot;

// The body of a slot's thread: the command loop with the stop sequences on
// endpoint 1, and the data state machine on endpoint 2 (header, block,
// acknowledgement) that fills the slot's ring. Every wait watches the
// caller's stop and exit requests.
class AcquisitionThread
{
public:
    static constexpr unsigned kExitCode = 103;
    static constexpr unsigned kNoSlotExitCode = 100;
    static constexpr std::size_t kHeaderBytes = 16;

    static unsigned run(AcquisitionSlot *slot);

private:
    explicit AcquisitionThread(AcquisitionSlot &slot);

    void commandLoop();
    void stopSequence();
    void errorStop();
    void errorExit();
    void switchOff();
    void dataStep();
    bool transfer(bool read, uint8_t *data, std::size_t length, std::size_t &count);
    void store();
    void sleepUnlessStopped(unsigned ms);

    enum class DataState { Header, Block, Acknowledge };

    AcquisitionSlot &m_slot;
    bool m_running = true;
    DataState m_state = DataState::Header;
    uint8_t m_expected = 1;
    // The sequence number of the block on its way: a resent block is matched
    // against it, not against the acknowledgement byte.
    uint8_t m_received = 0;
    std::array<uint8_t, kHeaderBytes> m_header{};
};

} // namespace oqtx
