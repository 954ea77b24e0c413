#pragma once

#include "commandchannel.h"
#include "errorcode.h"
#include "event.h"
#include "samplering.h"
#include "thread.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace oqtx {

// One initialised device: its signals, sample ring, block buffer, the
// conversion of its samples and its acquisition thread. Shared with the
// thread, so a thread that outlives its slot's release still holds it.
struct AcquisitionSlot
{
    using Event = platform::Event;
    using Reset = Event::Reset;

    platform::Thread thread;
    int serialNumber = 0;

    Event commandModeRequest{Reset::Auto};
    Event dataMode{Reset::Manual};
    Event stopRequest{Reset::Auto};
    Event exitRequest{Reset::Auto};
    Event threadStarted{Reset::Auto};
    Event threadReady{Reset::Auto};
    Event headerError{Reset::Manual};
    Event ringOverflow{Reset::Manual};
    Event sequenceError{Reset::Manual};
    Event pipeError{Reset::Manual};
    Event errorStopRequest{Reset::Manual};
    Event errorRaised{Reset::Manual};
    Event stopped{Reset::Manual};
    Event stopFailed{Reset::Manual};

    std::unique_ptr<SampleRing> ring;
    std::vector<uint8_t> blockBuffer;
    unsigned ioTimeoutMs = 0;
    unsigned blockBytes = 0;
    unsigned gain = 1;
    double rate = 0;
    double scale = 0;
    double offset = 0;
    PipeHandle readPipe;
    PipeHandle writePipe;

    // The caller asked to stop or end: long waits of the thread give way.
    bool stopAsked() const { return stopRequest.isSet() || exitRequest.isSet(); }
    bool exitAsked() const { return exitRequest.isSet(); }

    double convert(uint32_t raw) const { return raw * scale - offset; }
};

using SlotPointer = std::shared_ptr<AcquisitionSlot>;

// Creating, releasing and reading the state of slots.
class SlotLifecycle
{
public:
    static constexpr double kClock = 2457600.0;
    static constexpr double kClockDivisor = 128.0;
    static constexpr double kFullScale = 0.000125;
    static constexpr double kMidpoint = 8388608.0;
    static constexpr unsigned kThreadWaitMs = 1000;
    static constexpr int kEndWaits = 10;

    // The new slot, with its thread waiting in the command loop.
    static Code createSlot(int serialNumber, char mode, SlotPointer &slot);
    // Ends the thread (never by force) and drops the slot.
    static Code freeSlot(SlotPointer &slot);
    // 0, or the error state 100..103 once the thread made its error stop.
    static unsigned slotState(const AcquisitionSlot &slot);
    static unsigned blockBytesForRate(double rate);
    static double rateForDivider(unsigned divider);
};

} // namespace oqtx
