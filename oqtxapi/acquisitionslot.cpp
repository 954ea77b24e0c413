/*
 * Builds and releases device slots and derives the timing and scaling they run with. createSlot
 * reads divider and range back from the device, computes block size, timeout and conversion
 * factors, then starts the acquisition thread and waits for its two signals before handing the
 * slot out. freeSlot serves failed creations and normal release alike: it asks the thread to end
 * and, if that takes too long, detaches it. slotState turns the thread's error events into a
 * number.
 */
#include "acquisitionslot.h"

#include "acquisitionthread.h"
#include "devicediscovery.h"
#include "errortexts.h"
#include "librarystate.h"

#include <cmath>
#include <new>

namespace oqtx {

namespace {
// The checks that slot creation repeats for its rate (12) and range (14) steps.
Code checkTargets(unsigned module, int serialNumber, bool targetGiven)
{
    if (LibraryState::instance().acquiring)
        return recordError(module, 0, 1, text::kAcquisitionActive);
    if (!DeviceDiscovery::present(serialNumber))
        return recordError(module, 1, 1, text::kSerialUnknown);
    if (!targetGiven)
        return recordError(module, 2, 1, text::kNullArguments);
    return 0;
}

// The device reports its present divider and range.
Code readDeviceSettings(AcquisitionSlot &slot, char mode)
{
    Code code = checkTargets(kRateDivider, slot.serialNumber, true);
    if (code != 0)
        return code;
    uint8_t divider[2] = {};
    code = CommandChannel::exchange(CommandChannel::get(5), slot.serialNumber, nullptr, 0, divider, sizeof divider);
    if (code != 0)
        return code;
    // Low byte first, the same order in which setRateDivider sends it.
    const unsigned value = unsigned(divider[0] | divider[1] << 8);
    // A divider of 0 would give an endless rate and no block duration.
    if (value == 0)
        return recordError(kRateDivider, 10, 1, text::kArgumentError);
    slot.rate = SlotLifecycle::rateForDivider(value);
    if (mode == 1)
        slot.rate /= 6;

    code = checkTargets(kRangeStep, slot.serialNumber, true);
    if (code != 0)
        return code;
    uint8_t range = 0;
    code = CommandChannel::exchange(CommandChannel::get(6), slot.serialNumber, nullptr, 0, &range, 1);
    if (code != 0)
        return code;
    // Ranges 0 to 7 stand for gains 1 to 128 in powers of two, so range 3 gives 8; a larger value
    // is used as the gain itself.
    slot.gain = range <= 7 ? 1u << range : range;
    return 0;
}
} // namespace

double SlotLifecycle::rateForDivider(unsigned divider)
{
    return divider == 0 ? 0 : kClock / (divider * kClockDivisor);
}

unsigned SlotLifecycle::blockBytesForRate(double rate)
{
    // A block holds the whole samples of 0.2 s, at least 1 and at most 20: rate 30 gives 6 samples
    // or 18 bytes, while rate 4.8 gives 0.96 and falls back to one sample.
    const double samples = std::floor(0.2 * rate);
    if (!(samples >= 1))
        return 3;
    if (samples >= 20)
        return 60;
    return 3 * unsigned(samples);
}

Code SlotLifecycle::createSlot(int serialNumber, char mode, SlotPointer &out)
{
    // The output stays empty unless every step succeeds, so a failed creation leaves the table
    // entry free.
    out.reset();
    SlotPointer slot(new (std::nothrow) AcquisitionSlot);
    if (!slot)
        return recordError(kSlot, 4, 1, text::kMemoryError);
    slot->serialNumber = serialNumber;
    slot->ring = SampleRing::create();
    if (!slot->ring)
        return recordError(kSlot, 4, 1, text::kMemoryError);

    Code code = readDeviceSettings(*slot, mode);
    if (code == 0) {
        slot->blockBytes = blockBytesForRate(slot->rate);
        // Twice the time a block takes to fill: 60 bytes at rate 100 are 20 samples or 200 ms, so
        // the timeout is 400 ms.
        slot->ioTimeoutMs = unsigned(std::trunc((slot->blockBytes / 3.0) * 2000.0 / slot->rate));
        // At gain 1 a raw 0 converts to -0.000125 and the midpoint 8388608 to 0; a higher gain
        // narrows the span.
        slot->scale = kFullScale / (kMidpoint * slot->gain);
        slot->offset = kFullScale / slot->gain;
        try {
            slot->blockBuffer.assign(slot->blockBytes, 0);
        } catch (const std::bad_alloc &) {
            code = recordError(kSlot, 3, 1, text::kMemoryError);
        }
    }
    if (code == 0) {
        slot->commandModeRequest.set();
        AcquisitionSlot *raw = slot.get();
        // The thread keeps its slot alive for as long as it runs.
        if (!slot->thread.start([keep = SlotPointer(slot), raw] { return AcquisitionThread::run(raw); }))
            code = recordError(kSlot, 2, 1, text::kBadThreadHandle);
    }
    if (code == 0) {
        if (!slot->threadStarted.wait(kThreadWaitMs))
            code = recordError(kSlot, 1, 1, text::kThreadBadStart);
        else if (!slot->threadReady.wait(kThreadWaitMs))
            code = recordError(kSlot, 0, 1, text::kThreadBadStart);
    }
    // The code from freeSlot is dropped here so that the caller sees the first cause.
    if (code != 0) {
        freeSlot(slot);
        return code;
    }
    out = std::move(slot);
    return 0;
}

Code SlotLifecycle::freeSlot(SlotPointer &slot)
{
    if (!slot)
        return 0;
    Code code = 0;
    if (slot->thread.started()) {
        const double blockMs = slot->rate > 0 ? slot->blockBytes / 3.0 / slot->rate * 1000.0 : 1000.0;
        // Each round waits one block's duration: 60 bytes at rate 100 make 200 ms, so ten rounds
        // give up after about 2 s. The requests are auto-reset events, hence they are set anew in
        // each round.
        const unsigned waitMs = std::max(1u, unsigned(std::trunc(blockMs)));
        for (int wait = 0; wait < kEndWaits && slot->thread.isRunning(); ++wait) {
            slot->commandModeRequest.set();
            slot->exitRequest.set();
            slot->thread.waitFinished(waitMs);
        }
        // A thread that is still running is let go, holding the slot, and
        // ends by itself once its bounded wait is over.
        if (slot->thread.exitCode() != AcquisitionThread::kExitCode)
            code = recordError(kSlot, 0, 1, text::kThreadKilled);
        slot->thread.detach();
    }
    slot.reset();
    return code;
}

unsigned SlotLifecycle::slotState(const AcquisitionSlot &slot)
{
    if (!slot.errorRaised.isSet())
        return 0;
    // An error event counts only once errorRaised is set; if several are set, the first in this
    // order is reported.
    if (slot.headerError.isSet())
        return 100;
    if (slot.ringOverflow.isSet())
        return 101;
    if (slot.sequenceError.isSet())
        return 102;
    if (slot.pipeError.isSet())
        return 103;
    return 0;
}

} // namespace oqtx
