/*
 * Plays the device's side of the USB protocol. A packet written to the command endpoint is carried
 * out at once by command(), which leaves a reply for readReply(). While acquiring, the data
 * endpoints cycle through header, block and acknowledgement, with m_phase telling which is due.
 * Scenario faults are looked up at each step by strike() and dataFault(). State that changes is
 * guarded by m_mutex, and m_changed wakes waiting reads when a reply, an acknowledgement or a plug
 * change may end their wait.
 */
#include "simulateddevice.h"

#include "serialpattern.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace oqtx::sim {

namespace {
using platform::TransferStatus;

constexpr uint8_t kCommandOut = 0x01;
constexpr uint8_t kCommandIn = 0x81;
constexpr uint8_t kDataOut = 0x02;
constexpr uint8_t kDataIn = 0x82;
constexpr std::size_t kHeaderBytes = 16;
constexpr uint8_t kErrorBadChecksum = 0xCC;
constexpr uint8_t kErrorUnknownCommand = 0xEE;
// The longest sleep between two looks at the abort check and the clock, as neither of them signals
// m_changed.
constexpr unsigned kWaitSliceMs = 2;
} // namespace

SimulatedDevice::SimulatedDevice(SimDeviceSetup setup)
    : m_setup(std::move(setup))
{
}

std::u16string SimulatedDevice::instanceId() const
{
    std::u16string serial;
    // A number that SerialPattern refuses leaves the serial part empty, since form() then does not
    // touch the string.
    if (m_setup.serialText.empty()) {
        SerialPattern::form(m_setup.serial, serial);
    } else {
        for (unsigned char c : m_setup.serialText)
            serial.push_back(char16_t(c));
    }
    return u"USB\\VID_04D8&PID_0053\\" + serial;
}

bool SimulatedDevice::plugged() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_plugged;
}

// Wakes waiting transfers, which then fail if the device is gone. The acquisition state is kept,
// so a device plugged in again goes on where it was.
void SimulatedDevice::setPlugged(bool plugged)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_plugged = plugged;
    }
    m_changed.notify_all();
}

// Finds the first fault that fits and uses up one of its strikes, so call it just once per event
// and with m_mutex held. A count of UINT_MAX never runs down. A fault endpoint of 2 fits both 0x02
// and 0x82, while 0x82 fits only the IN side. The pointer leads into m_setup.faults.
SimFault *SimulatedDevice::strike(SimFault::Kind kind, int command, int endpoint)
{
    for (SimFault &fault : m_setup.faults) {
        if (fault.kind != kind || fault.count == 0 || (fault.command != -1 && fault.command != command)
            || (fault.endpoint != -1 && fault.endpoint != endpoint && fault.endpoint != (endpoint & 0x0F)))
            continue;
        if (fault.count != UINT_MAX)
            --fault.count;
        return &fault;
    }
    return nullptr;
}

// Like strike(), but bound to the current block number, which starts at 1 again with each
// acquisition. A fault with at=3 and count=2 thus strikes at block 3 of two acquisitions. Needs
// m_mutex held.
bool SimulatedDevice::dataFault(SimFault::Kind kind)
{
    for (SimFault &fault : m_setup.faults) {
        if (fault.kind == kind && fault.at == m_blockNumber && fault.count > 0) {
            if (fault.count != UINT_MAX)
                --fault.count;
            return true;
        }
    }
    return false;
}

bool SimulatedDevice::acceptOpen(uint8_t address)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An unplugged device refuses before strike() is asked, so it uses up no pipe fault.
    return m_plugged && !strike(SimFault::Kind::PipeFail, -1, address);
}

// Takes the lock held and returns with it held, but releases it in between, so callers must expect
// changed state. Unplugging is looked at before readiness, and readiness before the deadline, so a
// timeout of 0 still gets what is already there. An abort is reported as TimedOut.
TransferStatus SimulatedDevice::waitOrTimeout(Lock &lock, unsigned timeoutMs, const platform::AbortCheck &abort,
                                              const std::function<bool()> &ready)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (!m_plugged)
            return TransferStatus::Failed;
        if (ready())
            return TransferStatus::Done;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return TransferStatus::TimedOut;
        // The abort check may take other locks: never ask it while holding ours.
        lock.unlock();
        const bool aborted = abort && abort();
        lock.lock();
        if (aborted)
            return TransferStatus::TimedOut;
        // A notification sent while the lock was released for the abort check is missed here; the
        // short slice limits the delay to about 2 ms.
        m_changed.wait_until(lock, std::min(deadline, now + std::chrono::milliseconds(kWaitSliceMs)));
    }
}

void SimulatedDevice::stallIfAsked(Lock &lock, uint8_t address)
{
    // On the reply endpoint a stall can be aimed at the reply of one command.
    const int command = address == kCommandIn && m_reply ? m_replyCommand : -1;
    const SimFault *stall = strike(SimFault::Kind::Stall, command, address);
    if (!stall)
        return;
    // Copied while the lock is held, because the fault belongs to the shared state. The sleep runs
    // without the lock, so other endpoints go on working, and it ignores the transfer's own
    // timeout.
    const unsigned ms = stall->ms;
    lock.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    lock.lock();
}

TransferStatus SimulatedDevice::transfer(uint8_t address, uint8_t *data, std::size_t length, unsigned timeoutMs,
                                         std::size_t &count, const platform::AbortCheck &abort)
{
    count = 0;
    Lock lock(m_mutex);
    // Comes before the plugged check, so that a device unplugged during the stall fails this
    // transfer.
    stallIfAsked(lock, address);
    if (!m_plugged || strike(SimFault::Kind::TransferFail, -1, address))
        return TransferStatus::Failed;
    switch (address) {
    case kCommandOut: {
        // Shorter input is padded with zeros and longer input is cut to the packet size; count
        // tells how much was taken.
        Packet packet{};
        count = std::min(length, packet.size());
        std::memcpy(packet.data(), data, count);
        command(packet);
        return TransferStatus::Done;
    }
    case kCommandIn:
        return readReply(lock, data, length, timeoutMs, count, abort);
    case kDataIn:
        return readData(lock, data, length, timeoutMs, count, abort);
    case kDataOut:
        acknowledge(data, length);
        count = length;
        return TransferStatus::Done;
    default:
        return TransferStatus::Failed;
    }
}

// Carries out one command and prepares its reply; runs under the lock taken in transfer(). The
// packet is recorded first, so commandsReceived() also shows commands that get no reply or are
// refused.
void SimulatedDevice::command(const Packet &packet)
{
    m_commands.push_back(packet);
    const uint8_t number = packet[CommandPacket::kCommandOffset];
    // The command is not carried out, and an older unread reply is dropped too, so the next read
    // runs into its timeout.
    if (strike(SimFault::Kind::NoReply, number, 1)) {
        m_reply.reset();
        return;
    }
    const bool set = packet[CommandPacket::kDirectionOffset] == uint8_t(Direction::Set);
    const uint8_t *payload = packet.data() + CommandPacket::kPayloadOffset;
    const std::size_t length = std::min<std::size_t>(packet[CommandPacket::kLengthOffset], CommandPacket::kPayloadSize);
    Packet reply{};
    uint8_t status = CommandPacket::kStatusSuccess;
    uint8_t errorNumber = 0;
    std::vector<uint8_t> answer;
    // Asked before the checksum test, so a packet with a wrong checksum also uses up one strike of
    // this fault.
    const SimFault *refusal = strike(SimFault::Kind::ErrorStatus, number, 1);
    if (CommandPacket::checksum(packet) != CommandPacket::storedChecksum(packet)) {
        status = 0;
        errorNumber = kErrorBadChecksum;
    } else if (refusal) {
        status = 0;
        errorNumber = uint8_t(refusal->value);
    } else if (number == 2 && set && length >= 2 && payload[0] == 1) {
        m_acquiring = true;
        // Rounds down to whole samples of 3 bytes and keeps the result within 3 to 60: 50 becomes
        // 48, 0 becomes 3 and 200 becomes 60.
        m_blockBytes = std::clamp<unsigned>(payload[1] - payload[1] % 3, 3, 60);
        // Starting again, even while already acquiring, begins a new run: numbering, samples and
        // the realtime clock all go back to the start.
        m_sequence = 1;
        m_blockNumber = 1;
        m_firstSample = 0;
        m_shortSent = false;
        m_phase = DataPhase::Header;
        m_start = std::chrono::steady_clock::now();
    } else if (number == 2 && set && length >= 1 && payload[0] == 0) {
        m_acquiring = false;
    } else if (number == 2 && !set) {
        answer = {uint8_t(m_acquiring ? 1 : 0)};
    } else if (number == 4 && set && length >= 1) {
        m_calibration = payload[0];
    } else if (number == 5 && set && length >= 2) {
        // Low byte first: 1920 is sent as 0x80, 0x07.
        m_setup.divider = unsigned(payload[0] | (payload[1] << 8));
    } else if (number == 5 && !set) {
        answer = {uint8_t(m_setup.divider & 0xFF), uint8_t(m_setup.divider >> 8)};
    } else if (number == 6 && set && length >= 1) {
        m_setup.range = payload[0];
    } else if (number == 6 && !set) {
        answer = {uint8_t(m_setup.range)};
    } else if (number == 7 && set && length >= 1) {
        m_bootMode = payload[0] == 1;
    } else {
        status = 0;
        errorNumber = kErrorUnknownCommand;
    }
    reply[CommandPacket::kStatusOffset] = status;
    reply[CommandPacket::kErrorNumberOffset] = errorNumber;
    reply[CommandPacket::kLengthOffset] = uint8_t(answer.size());
    std::copy(answer.begin(), answer.end(), reply.begin() + CommandPacket::kPayloadOffset);
    CommandPacket::seal(reply);
    // Must follow seal(), which would otherwise replace the spoiled checksum with a right one.
    if (strike(SimFault::Kind::BadChecksum, number, 1))
        reply[CommandPacket::kChecksumOffset] = uint8_t(reply[CommandPacket::kChecksumOffset] + 1);
    m_reply = reply;
    m_replyCommand = number;
    // The reply still exists but has no bytes, so the read completes with a count of 0 instead of
    // timing out as after no_reply.
    if (strike(SimFault::Kind::EmptyReply, number, 1))
        m_replyLength = 0;
    else
        m_replyLength = reply.size();
    m_changed.notify_all();
}

TransferStatus SimulatedDevice::readReply(Lock &lock, uint8_t *data, std::size_t length, unsigned timeoutMs,
                                          std::size_t &count, const platform::AbortCheck &abort)
{
    const TransferStatus status = waitOrTimeout(lock, timeoutMs, abort, [this] { return m_reply.has_value(); });
    if (status != TransferStatus::Done)
        return status;
    count = std::min(length, m_replyLength);
    std::memcpy(data, m_reply->data(), count);
    // The whole reply is used up even when the caller's buffer took only part of it.
    m_reply.reset();
    return TransferStatus::Done;
}

// The default divider of 1920 gives 2457600 / 245760 = 10 samples per second, or about 1.67 with
// calibration 5. A divider of 0 counts as 1 to avoid dividing by zero.
double SimulatedDevice::samplesPerSecond() const
{
    const double rate = 2457600.0 / (std::max(m_setup.divider, 1u) * 128.0);
    return m_calibration == 5 ? rate / 6 : rate;
}

// A predictable ramp of 24-bit values, so that a reader can check each sample by its index: sample
// 0 is 0x800000, sample 1 is 0x800407, and sample 8137 has wrapped round to 639.
uint32_t SimulatedDevice::sampleRaw(uint64_t n)
{
    return uint32_t((8388608u + n * 1031u) & 0xFFFFFFu);
}

TransferStatus SimulatedDevice::readData(Lock &lock, uint8_t *data, std::size_t length, unsigned timeoutMs,
                                         std::size_t &count, const platform::AbortCheck &abort)
{
    // Switched off, the device has nothing queued: a zero-length packet.
    if (!m_acquiring)
        return TransferStatus::Done;
    // No data is due until the last block is acknowledged, so the read can only time out, be
    // aborted or fail by unplugging.
    if (m_phase == DataPhase::Acknowledge)
        return waitOrTimeout(lock, timeoutMs, abort, [] { return false; });
    const unsigned samples = m_blockBytes / 3;
    if (m_phase == DataPhase::Header) {
        if (m_setup.realtime) {
            // Counted from the start of the run rather than from the previous block, so late reads
            // do not add up. With 60-byte blocks and 10 samples per second, block 1 is due after 2
            // s and block 3 after 6 s.
            const auto due = m_start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                           std::chrono::duration<double>(m_blockNumber * samples / samplesPerSecond()));
            const TransferStatus status = waitOrTimeout(lock, timeoutMs, abort, [this, due] {
                return !m_acquiring || std::chrono::steady_clock::now() >= due;
            });
            // Switching off ends the wait with Done and a count of 0, the same answer as for a
            // device that was off from the start.
            if (status != TransferStatus::Done || !m_acquiring)
                return status;
        }
        uint8_t header[kHeaderBytes] = {};
        // The fault alters only the byte sent; m_sequence itself stays right for the next block.
        header[0] = uint8_t(m_sequence + (dataFault(SimFault::Kind::WrongSequence) ? 1 : 0));
        header[1] = dataFault(SimFault::Kind::HeaderError) ? 1 : 0;
        // The block number goes low byte first: 300 is sent as 44, 1.
        header[2] = uint8_t(m_blockNumber & 0xFF);
        header[3] = uint8_t(m_blockNumber >> 8);
        count = std::min(length, kHeaderBytes);
        std::memcpy(data, header, count);
        m_phase = DataPhase::Block;
        return TransferStatus::Done;
    }
    std::size_t bytes = m_blockBytes;
    // Drops the last sample, so 60 bytes become 57. m_shortSent makes a repeat of the same block
    // come in full length.
    if (!m_shortSent && dataFault(SimFault::Kind::ShortBlock)) {
        bytes -= 3;
        m_shortSent = true;
    }
    count = std::min(length, bytes);
    for (std::size_t i = 0; i < count; ++i) {
        const uint32_t raw = sampleRaw(m_firstSample + i / 3);
        // High byte first, the reverse of the header's block number: sample 1 is sent as 0x80,
        // 0x04, 0x07.
        data[i] = uint8_t(raw >> (8 * (2 - i % 3)));
    }
    // The block counts as sent even when the caller's buffer took only part of it.
    m_phase = DataPhase::Acknowledge;
    return TransferStatus::Done;
}

void SimulatedDevice::acknowledge(const uint8_t *data, std::size_t length)
{
    Packet ack{};
    std::memcpy(ack.data(), data, std::min(length, kHeaderBytes));
    // Every packet is recorded, including those ignored below for coming in the wrong phase or
    // being shorter than 16 bytes.
    m_acks.push_back(ack);
    if (m_phase != DataPhase::Acknowledge || length < kHeaderBytes)
        return;
    // A first byte other than 1 asks for the block again. It is sent without a new header and with
    // the same samples, since m_firstSample has not moved.
    if (data[0] != 1) {
        m_phase = DataPhase::Block;
        return;
    }
    m_firstSample += m_blockBytes / 3;
    ++m_sequence;
    // Must come before the block number is raised, so that at=N unplugs after block N has been
    // accepted.
    if (dataFault(SimFault::Kind::Unplug))
        m_plugged = false;
    ++m_blockNumber;
    m_shortSent = false;
    m_phase = DataPhase::Header;
    m_changed.notify_all();
}

// This and the getters below take the lock and return copies, so a test can call them while
// another thread is transferring.
std::vector<Packet> SimulatedDevice::commandsReceived() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commands;
}

std::vector<Packet> SimulatedDevice::acknowledgements() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_acks;
}

unsigned SimulatedDevice::divider() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_setup.divider;
}

unsigned SimulatedDevice::range() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_setup.range;
}

bool SimulatedDevice::acquiring() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_acquiring;
}

bool SimulatedDevice::bootMode() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bootMode;
}

} // namespace oqtx::sim
