/*
 * Runs the thread that serves one slot, alternating between a command loop, which handles stop and
 * exit requests, and a data mode, in which each pass performs one step of the header, block and
 * acknowledge cycle. The slot's events steer it: commandModeRequest leads into the command loop,
 * dataMode leads out again. Blocks travel from the read pipe into blockBuffer and on into the
 * ring. A data step that meets an error does not command the device itself; it sets events that
 * bring the thread back to the command loop, which switches the device off.
 */
#include "acquisitionthread.h"

#include "acquisitionslot.h"
#include "commandchannel.h"
#include "detailtext.h"
#include "devicediscovery.h"
#include "pipefile.h"

#include <chrono>
#include <thread>

namespace oqtx {

namespace {
constexpr unsigned kCommandPollMs = 1;
constexpr unsigned kStopPollMs = 2;
constexpr std::size_t kFlushBytes = 64;

void sleepMs(unsigned ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
} // namespace

AcquisitionThread::AcquisitionThread(AcquisitionSlot &slot)
    : m_slot(slot)
{
}

unsigned AcquisitionThread::run(AcquisitionSlot *slot)
{
    if (!slot)
        return kNoSlotExitCode;
    // Its failures are told through the slot; the calls that report them
    // own the detail text.
    const DetailText::ThreadScope ownTexts;
    AcquisitionThread thread(*slot);
    slot->threadStarted.set();
    while (thread.m_running) {
        if (slot->commandModeRequest.wait(0)) {
            // dataMode is cleared before threadReady is set. A leftover one would make commandLoop
            // return at once, and clearing it later could erase a request the caller makes on
            // seeing threadReady.
            slot->dataMode.reset();
            slot->threadReady.set();
            if (slot->exitRequest.wait(0))
                thread.m_running = false;
            else
                thread.commandLoop();
        }
        if (!thread.m_running)
            break;
        if (slot->dataMode.isSet())
            thread.dataStep();
        else
            sleepMs(kCommandPollMs);
    }
    return kExitCode;
}

void AcquisitionThread::commandLoop()
{
    // Pending stops are served before the exit check, so a stop requested together with an exit is
    // still carried out in the same pass.
    for (;;) {
        if (m_slot.dataMode.isSet())
            return;
        if (m_slot.stopRequest.isSet())
            stopSequence();
        if (m_slot.errorStopRequest.isSet())
            errorStop();
        sleepMs(kCommandPollMs);
        if (m_slot.exitRequest.wait(0)) {
            m_running = false;
            return;
        }
    }
}

void AcquisitionThread::switchOff()
{
    const uint8_t off[2] = {0, 0};
    if (DeviceDiscovery::present(m_slot.serialNumber))
        CommandChannel::exchange(CommandChannel::set(2), m_slot.serialNumber, off, sizeof off, nullptr, 0,
                                 [this] { return m_slot.exitAsked(); });
}

// The outcome of switchOff is not returned, so the device is asked for its state every 2 ms until
// it answers 0. Each way out of the loop sets either stopped or stopFailed.
void AcquisitionThread::stopSequence()
{
    const auto exitAsked = [this] { return m_slot.exitAsked(); };
    switchOff();
    for (;;) {
        sleepMs(kStopPollMs);
        if (!DeviceDiscovery::present(m_slot.serialNumber)) {
            m_slot.stopFailed.set();
            break;
        }
        // Starts at a value other than 0: a valid reply without payload writes nothing here and
        // must not pass for "off".
        uint8_t state = 0xFF;
        if (CommandChannel::exchange(CommandChannel::get(2), m_slot.serialNumber, nullptr, 0, &state, 1, exitAsked)
            != 0) {
            m_slot.stopFailed.set();
            break;
        }
        if (state == 0) {
            m_slot.stopped.set();
            break;
        }
        // A device that never reports its acquisition off holds the thread
        // only until the caller gives up on it.
        if (exitAsked()) {
            m_slot.stopFailed.set();
            break;
        }
    }
    // Reads away up to 64 bytes left on the data endpoint, which the next header read would
    // otherwise meet. The result does not matter; stopRequest is cleared only after the pipe is
    // closed.
    PipeHandle pipe;
    if (CommandChannel::openReadPipe(m_slot.serialNumber, CommandChannel::kDataEndpoint, pipe) == 0) {
        uint8_t discard[kFlushBytes];
        std::size_t count = 0;
        CommandChannel::readPipe(*pipe, discard, sizeof discard, &count, exitAsked);
    }
    pipe.reset();
    m_slot.stopRequest.reset();
}

void AcquisitionThread::errorStop()
{
    switchOff();
    m_slot.errorRaised.set();
    m_slot.errorStopRequest.reset();
}

// Only raises events, so the current data step still runs to its end. With dataMode cleared, run
// starts no further step before the command loop has taken over.
void AcquisitionThread::errorExit()
{
    m_slot.dataMode.reset();
    m_slot.commandModeRequest.set();
    m_slot.errorStopRequest.set();
}

void AcquisitionThread::sleepUnlessStopped(unsigned ms)
{
    if (!m_slot.stopAsked())
        sleepMs(ms);
}

// Returns false only when the pipe could not be opened. A transfer that times out or fails returns
// true with count 0, so callers must compare count with the length they need.
bool AcquisitionThread::transfer(bool read, uint8_t *data, std::size_t length, std::size_t &count)
{
    count = 0;
    PipeHandle &pipe = read ? m_slot.readPipe : m_slot.writePipe;
    const Code code = read ? CommandChannel::openReadPipe(m_slot.serialNumber, CommandChannel::kDataEndpoint, pipe)
                           : CommandChannel::openWritePipe(m_slot.serialNumber, CommandChannel::kDataEndpoint, pipe);
    if (code != 0) {
        m_slot.pipeError.set();
        // An absent device fails at once: do not spin on it.
        sleepUnlessStopped(kCommandPollMs);
        return false;
    }
    std::size_t moved = 0;
    if (pipe->transfer(data, length, m_slot.ioTimeoutMs, moved, [this] { return m_slot.stopAsked(); })
        == platform::TransferStatus::Done)
        count = moved;
    pipe.reset();
    return true;
}

// A busy lock is retried at once. Any other refusal counts as overflow: it is reported once, then
// the same block is offered again every millisecond until it fits or a stop is asked, which drops
// it.
void AcquisitionThread::store()
{
    bool overflowTold = false;
    for (;;) {
        const SampleRing::PutResult result = m_slot.ring->put(m_slot.blockBuffer.data(), m_slot.blockBytes);
        if (result == SampleRing::Stored)
            return;
        if (result == SampleRing::PutLockBusy)
            continue;
        // Stays set until the slot is released, so that the caller sees it.
        m_slot.ringOverflow.set();
        if (!overflowTold) {
            errorExit();
            overflowTold = true;
        }
        if (m_slot.stopAsked())
            return;
        sleepMs(kCommandPollMs);
    }
}

// Example: a header starting with 1 sets m_received to 1; a full block matches m_expected 1, is
// stored, and is acknowledged with 1, which leads to the next header. A short block is
// acknowledged with 0, which leads back to Block with m_received still 1.
void AcquisitionThread::dataStep()
{
    std::size_t count = 0;
    switch (m_state) {
    case DataState::Header:
        if (!transfer(true, m_header.data(), m_header.size(), count))
            return;
        if (count == kHeaderBytes) {
            // Saved because m_header is also the acknowledgement buffer and its first byte is
            // overwritten before a resent block arrives.
            m_received = m_header[0];
            m_state = DataState::Block;
            if (m_header[1] == 1) {
                m_slot.headerError.set();
                errorExit();
            }
        }
        return;
    case DataState::Block:
        if (!transfer(true, m_slot.blockBuffer.data(), m_slot.blockBytes, count))
            return;
        if (count < m_slot.blockBytes) {
            m_header[0] = 0;
        } else if (m_received != m_expected) {
            m_slot.sequenceError.set();
            errorExit();
        } else {
            // Wraps from 255 to 0 as an 8-bit number, like the header byte it is compared with.
            ++m_expected;
            store();
            m_header[0] = 1;
        }
        m_state = DataState::Acknowledge;
        return;
    case DataState::Acknowledge:
        if (!transfer(false, m_header.data(), m_header.size(), count))
            return;
        // An incomplete write keeps the state, so the same acknowledgement is sent again in the
        // next step.
        if (count == kHeaderBytes)
            m_state = m_header[0] == 1 ? DataState::Header : DataState::Block;
        return;
    }
}

} // namespace oqtx
