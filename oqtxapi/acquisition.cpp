/*
 * Configures devices, starts and stops their acquisition, and converts buffered bytes into values.
 * initialize writes range, divider and mode to a device and puts a slot for it in the shared
 * table; start switches the slots' devices on; getState and readData then find the slot by serial
 * number and use its ring. stop also frees the slots, so a device has to be initialized again
 * before the next start. The shared acquiring flag keeps the phases apart: configuration commands
 * are refused while it is set.
 */
#include "acquisition.h"

#include "acquisitionslot.h"
#include "commandchannel.h"
#include "detailtext.h"
#include "devicediscovery.h"
#include "errortexts.h"
#include "librarystate.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace oqtx {

namespace {
constexpr unsigned kCalibrationCommand = 4;
constexpr unsigned kNormalModeCode = 0;
constexpr unsigned kCalibrationModeCode = 5;
constexpr double kCalibrationRateDivisor = 6;
constexpr unsigned kStopPollMs = 2;
// How long the unload waits for threads that were let go.
constexpr unsigned kUnloadThreadWaitMs = 15000;

LibraryState &state()
{
    return LibraryState::instance();
}

Code sendByte(int serialNumber, uint8_t command, uint8_t value)
{
    return CommandChannel::exchange(CommandChannel::set(command), serialNumber, &value, 1, nullptr, 0);
}

// The device code that each calibration type sends; -1 for none.
int calibrationCode(unsigned type)
{
    // Types 5 and 6 are sent as 6 and 7 because code 5 belongs to type 100; it is also the code
    // that initialize sends for mode 1.
    if (type <= 4)
        return int(type);
    if (type == 5 || type == 6)
        return int(type) + 1;
    if (type == 100)
        return 5;
    return -1;
}
} // namespace

// Callers pass the module of their own step, so the same two failures can be told apart by where
// they came up.
Code Acquisition::commonChecks(unsigned module, int serialNumber)
{
    if (state().acquiring)
        return recordError(module, 0, 1, text::kAcquisitionActive);
    if (!DeviceDiscovery::present(serialNumber))
        return recordError(module, 1, 1, text::kSerialUnknown);
    return 0;
}

Code Acquisition::doCalibration(int serialNumber, unsigned calibrationType)
{
    Code code = commonChecks(kDeviceCommand, serialNumber);
    if (code != 0)
        return code;
    const int deviceCode = calibrationCode(calibrationType);
    if (deviceCode < 0)
        return recordError(kDeviceCommand, 2, 1, text::kInvalidArgument);
    return sendByte(serialNumber, kCalibrationCommand, uint8_t(deviceCode));
}

Code Acquisition::doBootMode(int serialNumber)
{
    const Code code = commonChecks(kDeviceCommand, serialNumber);
    return code != 0 ? code : sendByte(serialNumber, 7, 1);
}

// The rate is input and output: for a requested 7 it comes back as 19200 / 2743, about 6.9996, the
// rate the rounded divider gives. A failed exchange zeroes both outputs, while the earlier
// refusals leave them as they were.
Code Acquisition::setRateDivider(int serialNumber, double *rate, double *bandwidth)
{
    Code code = commonChecks(kRateDivider, serialNumber);
    if (code != 0)
        return code;
    if (!rate || !bandwidth)
        return recordError(kRateDivider, 2, 1, text::kNullArguments);
    // With 2457600 / 128 = 19200, a rate of 30 gives divider 640 and a rate of 7 gives 2742.86,
    // rounded to 2743. The limits 192 and 4000 match the rates 100 and 4.8.
    const double x = SlotLifecycle::kClock / (*rate * SlotLifecycle::kClockDivisor);
    const double divider = std::floor(x + 0.5);
    // The negated form also refuses NaN, which fails both comparisons, before the conversion to
    // unsigned.
    if (!(divider >= kMinDivider && divider <= kMaxDivider))
        return recordError(kRateDivider, 10, 1, text::kArgumentError);
    const unsigned value = unsigned(divider);
    // Low byte first: 640 is 0x0280 and goes out as 0x80, 0x02.
    const uint8_t payload[2] = {uint8_t(value & 0xFF), uint8_t(value >> 8)};
    code = CommandChannel::exchange(CommandChannel::set(5), serialNumber, payload, sizeof payload, nullptr, 0);
    if (code != 0) {
        *rate = 0;
        *bandwidth = 0;
        return code;
    }
    *rate = SlotLifecycle::rateForDivider(value);
    *bandwidth = *rate * kBandwidthFactor;
    return 0;
}

Code Acquisition::initialize(int serialNumber, double *rate, double *bandwidth, unsigned *range, char mode)
{
    Code code = commonChecks(kInitialize, serialNumber);
    if (code == 0) {
        if (!rate || !bandwidth || !range)
            code = recordError(kInitialize, 2, 1, text::kNullArguments);
        else if (!(*rate >= kMinRate && *rate <= kMaxRate))
            code = recordError(kInitialize, 3, 1, text::kInvalidArgument);
        else if (*range > kMaxRange)
            code = recordError(kInitialize, 4, 1, text::kInvalidArgument);
    }
    // This one error does not end the call: with a null pointer no settings are sent, and the slot
    // is created from the divider and range the device already has.
    const Code nullArguments = Code(kInitialize) << 16 | 1 << 8 | 2;
    if (code != 0 && code != nullArguments)
        return code;
    if (code == 0) {
        code = commonChecks(kRangeStep, serialNumber);
        if (code == 0 && *range > kMaxRange)
            code = recordError(kRangeStep, 2, 1, text::kInvalidArgument);
        if (code == 0)
            code = sendByte(serialNumber, 6, uint8_t(*range));
        if (code == 0)
            code = setRateDivider(serialNumber, rate, bandwidth);
        if (code == 0)
            code = commonChecks(kDeviceCommand, serialNumber);
        if (code == 0)
            code = sendByte(serialNumber, kCalibrationCommand, mode == 1 ? kCalibrationModeCode : kNormalModeCode);
        if (code != 0)
            return code;
        // A requested 60 comes back as 10 in mode 1. readDeviceSettings divides the slot's rate by
        // the same 6, so the two must change together.
        if (mode == 1)
            *rate /= kCalibrationRateDivisor;
    }

    auto &table = state().slotTable;
    const auto free = std::find(table.begin(), table.end(), nullptr);
    if (free == table.end())
        return recordError(kSlot, 4, 1, text::kMemoryError);
    return SlotLifecycle::createSlot(serialNumber, mode, *free);
}

Code Acquisition::start()
{
    if (state().acquiring)
        return recordError(kStart, 10, 1, text::kAlreadyActive);
    for (const SlotPointer &slot : state().slotTable)
        if (slot)
            slot->dataMode.set();
    Code result = 0;
    for (const SlotPointer &slot : state().slotTable) {
        if (!slot)
            continue;
        if (!DeviceDiscovery::present(slot->serialNumber)) {
            DetailText::set(text::kNotAvailableStop);
            result = 0x000D0100;
            continue;
        }
        // blockBytesForRate returns at most 60, so the block size fits into one byte.
        const uint8_t on[2] = {1, uint8_t(slot->blockBytes)};
        const Code code = CommandChannel::exchange(CommandChannel::set(2), slot->serialNumber, on, sizeof on, nullptr, 0);
        if (code != 0)
            result = code;
    }
    if (result == 0)
        state().acquiring = true;
    return result;
}

Code Acquisition::stop()
{
    if (!state().acquiring)
        return recordError(kStop, 10, 1, text::kInactive);
    auto &table = state().slotTable;
    // All slots are asked before the first one is waited for, so the threads wind down side by
    // side and not one after the other.
    for (const SlotPointer &slot : table) {
        if (slot) {
            slot->commandModeRequest.set();
            slot->stopRequest.set();
        }
    }
    Code result = 0;
    for (const SlotPointer &slot : table) {
        if (!slot)
            continue;
        // A failed stop is told at once: waiting the whole time for a
        // confirmation that cannot come helps nobody.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStopWaitMs);
        // Two events can end this wait but only one can be waited on, so it waits on stopped in 2
        // ms slices and looks at stopFailed in between. stopped is a manual-reset event and is
        // still set for the check below.
        while (!slot->stopped.isSet() && !slot->stopFailed.isSet() && std::chrono::steady_clock::now() < deadline)
            slot->stopped.wait(kStopPollMs);
        if (slot->stopped.isSet()) {
            slot->exitRequest.set();
        } else if (slot->stopFailed.isSet()) {
            DetailText::set(text::kThreadNotStopped);
            result = 0x0012010A;
        }
    }
    for (SlotPointer &slot : table) {
        // freeSlot empties the entry even when it reports an error, so the whole table is free
        // afterwards. A later error code replaces an earlier one.
        const Code code = SlotLifecycle::freeSlot(slot);
        if (code != 0)
            result = code;
    }
    state().acquiring = false;
    return result;
}

Code Acquisition::getState(int serialNumber, int *samples, unsigned timeoutMs)
{
    if (samples)
        *samples = 0;
    if (state().acquiring && !DeviceDiscovery::present(serialNumber))
        return recordError(kGetState, 1, 1, text::kSerialUnknown);
    const AcquisitionSlot *slot = serialNumber == 0 ? nullptr : state().find(serialNumber);
    if (!slot)
        return recordError(kGetState, 10, 2, text::kNoStructures);
    const unsigned slotState = SlotLifecycle::slotState(*slot);
    if (slotState != 0)
        return recordError(kGetState, slotState, 1, text::kAcquisitionFault);
    std::size_t fill = 0;
    // Three bytes make a sample, so 14 buffered bytes count as 4. A fillCount that fails is no
    // error here: the call succeeds with 0 samples.
    if (slot->ring->fillCount(timeoutMs, fill) && samples)
        *samples = int(fill / 3);
    return 0;
}

Code Acquisition::readData(int serialNumber, double *values, unsigned maxSamples, int *count, unsigned timeoutMs)
{
    if (count)
        *count = 0;
    if (state().acquiring) {
        if (!DeviceDiscovery::present(serialNumber))
            return recordError(kReadData, 1, 1, text::kSerialUnknown);
        if (!values)
            return recordError(kReadData, 2, 1, text::kNullArguments);
        if (maxSamples == 0 || maxSamples > kMaxSamples)
            return recordError(kReadData, 3, 1, text::kInvalidArgument);
    }
    // Never written through a null pointer, acquiring or not.
    if (!values)
        return recordError(kReadData, 2, 1, text::kNullArguments);
    if (!count)
        return recordError(kReadData, 4, 1, text::kNullArguments);
    const AcquisitionSlot *slot = serialNumber == 0 ? nullptr : state().find(serialNumber);
    if (!slot)
        return recordError(kReadData, 10, 2, text::kNoStructures);
    std::size_t fill = 0;
    if (!slot->ring->fillCount(timeoutMs, fill) || fill == 0)
        return 0;
    // The limits protect both buffers: kSize the local one, maxSamples the caller's. With 90 bytes
    // buffered and maxSamples 10, 30 bytes are taken.
    const std::size_t wanted = std::min<std::size_t>({fill, 3 * std::size_t(maxSamples), SampleRing::kSize});
    uint8_t bytes[SampleRing::kSize];
    std::size_t taken = 0;
    if (slot->ring->take(timeoutMs, wanted, bytes, taken) != SampleRing::Taken)
        return 0;
    // Samples lie in the ring high byte first: 0x80, 0x00, 0x00 is 8388608, the midpoint, which
    // convert turns into 0.
    int n = 0;
    for (std::size_t i = 0; i + 3 <= taken; i += 3)
        values[n++] = slot->convert(uint32_t(bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2]));
    *count = n;
    return 0;
}

void Acquisition::unload()
{
    // Without an active acquisition stop returns early and frees nothing, so the loop below is
    // needed for slots that were initialized but not started.
    stop();
    for (SlotPointer &slot : state().slotTable)
        SlotLifecycle::freeSlot(slot);
    platform::Thread::waitDetached(kUnloadThreadWaitMs);
}

} // namespace oqtx
