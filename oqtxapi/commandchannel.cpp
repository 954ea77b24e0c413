/*
 * Sends commands to a device and checks its replies, and opens the pipes that command and data
 * traffic use. An exchange builds a packet, takes the device's lock, writes the packet through one
 * pipe, closes it, and reads the answer through a second one. Opening a pipe looks the device up
 * anew by serial number, so an unplugged device shows up as an open failure. Failures come back as
 * codes, with a text recorded beside them.
 */
#include "commandchannel.h"

#include "detailtext.h"
#include "devicediscovery.h"
#include "errortexts.h"
#include "pipefile.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace oqtx {

namespace {

// The device answers one command at a time on endpoint 1: a command written
// while another waits for its reply takes that reply away. The caller and an
// acquisition thread (its stop) may both talk to one device.
std::mutex g_locksGuard;
// Not a static object, like the library state: a thread let go at unload
// may still be in an exchange.
std::map<int, std::unique_ptr<std::mutex>> *g_locks = nullptr;

// The guard is held only for the lookup, so exchanges with different devices do not wait for each
// other. The returned reference stays valid after the guard is released, until destroyLocks.
std::mutex &exchangeLock(int serialNumber)
{
    std::lock_guard<std::mutex> hold(g_locksGuard);
    if (!g_locks)
        g_locks = new std::map<int, std::unique_ptr<std::mutex>>;
    std::unique_ptr<std::mutex> &lock = (*g_locks)[serialNumber];
    if (!lock)
        lock = std::make_unique<std::mutex>();
    return *lock;
}

} // namespace

// The handle is emptied first, so it is null after every failure. The place in the code tells the
// failed step: 0 no device path, 2 or 3 a name too long, 4 the open itself.
Code CommandChannel::openPipe(int serialNumber, unsigned endpoint, bool read, PipeHandle &handle)
{
    const unsigned module = read ? kOpenReadPipe : kOpenWritePipe;
    handle.reset();
    std::u16string path;
    if (DeviceDiscovery::findDevicePath(serialNumber, path) != 0)
        return recordError(module, 0, 1, text::kNoDevicePath);
    const std::string suffix = "\\MCHP_EP" + std::to_string(endpoint);
    if (suffix.size() + 1 > DeviceDiscovery::kPathChars)
        return recordError(module, 2, 1, text::kDataError);
    // Example: the suffix for endpoint 1 has 9 characters, so with the terminator a device path of
    // 250 just fits into 260 and one of 251 is refused.
    if (path.size() + suffix.size() + 1 > DeviceDiscovery::kPathChars)
        return recordError(module, 3, 1, text::kDataError);
    path.append(suffix.begin(), suffix.end());
    handle = platform::PipeFile::open(path, read ? platform::PipeFile::Access::Read : platform::PipeFile::Access::Write);
    if (!handle)
        return recordError(module, 4, 1, text::kInvalidHandle);
    return 0;
}

Code CommandChannel::openReadPipe(int serialNumber, unsigned endpoint, PipeHandle &handle)
{
    return openPipe(serialNumber, endpoint, true, handle);
}

Code CommandChannel::openWritePipe(int serialNumber, unsigned endpoint, PipeHandle &handle)
{
    return openPipe(serialNumber, endpoint, false, handle);
}

// Makes a single attempt; repeating is left to exchange. The count is zeroed first, so a failure
// never leaves an old value. Example: a read that times out gives 0x00060102, a write 0x00070102.
Code CommandChannel::transfer(platform::PipeFile &handle, bool read, uint8_t *buffer, std::size_t length,
                              std::size_t *count, const platform::AbortCheck &abort)
{
    const unsigned module = read ? kReadPipe : kWritePipe;
    const std::u16string lead = read ? u"Fehler beim Lesen vom Gerät. " : u"Fehler beim Schrieben auf Gerät. ";
    const auto fail = [&](unsigned place, const char16_t *reason) {
        return recordError(module, place, 1, (lead + reason).c_str());
    };
    if (!count)
        return fail(5, u"(Argument: Length)");
    *count = 0;
    std::size_t moved = 0;
    switch (handle.transfer(buffer, length, kTransferTimeoutMs, moved, abort)) {
    case platform::TransferStatus::Done:
        *count = moved;
        return 0;
    case platform::TransferStatus::EndOfFile:
        return fail(0, u"(EOF)");
    case platform::TransferStatus::TimedOut:
        return fail(2, u"(TIMEOUT)");
    case platform::TransferStatus::Failed:
        break;
    }
    return fail(4, u"(unbekannt)");
}

Code CommandChannel::readPipe(platform::PipeFile &handle, uint8_t *buffer, std::size_t length, std::size_t *count,
                              const platform::AbortCheck &abort)
{
    return transfer(handle, true, buffer, length, count, abort);
}

Code CommandChannel::writePipe(platform::PipeFile &handle, const Packet &packet, std::size_t *count,
                               const platform::AbortCheck &abort)
{
    // The shared transfer takes a writable buffer for both directions, so the constant packet is
    // copied.
    Packet copy = packet;
    return transfer(handle, false, copy.data(), copy.size(), count, abort);
}

// No thread may hold or wait for one of the locks here, since the mutexes are destroyed. A later
// exchange would build a new map, as the pointer is null again.
void CommandChannel::destroyLocks()
{
    std::lock_guard<std::mutex> hold(g_locksGuard);
    delete g_locks;
    g_locks = nullptr;
}

// After a failed open this replaces the detail text that openPipe recorded; the code of the failed
// open, held by the caller, is unaffected.
void CommandChannel::closePipe(PipeHandle &handle)
{
    if (!handle)
        DetailText::set(text::kInvalidHandle);
    handle.reset();
}

Code CommandChannel::exchange(const CommandHeader &header, int serialNumber, const uint8_t *payload,
                              std::size_t length, uint8_t *reply, std::size_t replyCapacity,
                              const platform::AbortCheck &abort)
{
    const Packet packet = CommandPacket::build(header, payload, length);
    const auto aborted = [&abort] { return abort && abort(); };
    // Held from the write until the reply has been checked, because another command in between
    // would take the reply.
    std::lock_guard<std::mutex> oneAtATime(exchangeLock(serialNumber));

    PipeHandle pipe;
    Code code = openWritePipe(serialNumber, kCommandEndpoint, pipe);
    if (code == 0) {
        std::size_t written = 0;
        // Up to 11 attempts of at most 1000 ms each, about 11 s per direction when all time out.
        // An abort is looked at only after a failed attempt, so a completed write still goes on to
        // read its reply.
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            code = writePipe(*pipe, packet, &written, abort);
            if (code == 0 || aborted())
                break;
        }
    }
    closePipe(pipe);
    if (code != 0)
        return code;

    Packet answer{};
    code = openReadPipe(serialNumber, kCommandEndpoint, pipe);
    if (code == 0) {
        std::size_t read = 0;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            code = readPipe(*pipe, answer.data(), answer.size(), &read, abort);
            if (code == 0 || aborted())
                break;
        }
    }
    closePipe(pipe);
    if (code != 0)
        return code;

    // Checked before any other field of the answer is used. The code has the same layout as those
    // from recordError: module 8, function 1, place 1.
    if (CommandPacket::checksum(answer) != CommandPacket::storedChecksum(answer)) {
        DetailText::set(text::kChecksumError);
        return 0x00080101;
    }
    // The device's own error number becomes the place, with function byte 2 to tell it from local
    // failures: number 5 gives 0x00080205.
    if (answer[CommandPacket::kStatusOffset] != CommandPacket::kStatusSuccess)
        return recordError(kExchange, answer[CommandPacket::kErrorNumberOffset], 2, text::kDeviceError);
    const std::size_t answerLength = answer[CommandPacket::kLengthOffset];
    if (answerLength > 0) {
        if (!reply)
            return recordError(kExchange, 0, 1, text::kInternalMemoryError);
        // The length byte comes from the device and can be up to 255, so the copy is bounded by
        // the payload field and the caller's buffer. A longer reply is cut without an error: 8
        // bytes into a capacity of 1 copy 1.
        const std::size_t copied = std::min({answerLength, CommandPacket::kPayloadSize, replyCapacity});
        std::memcpy(reply, answer.data() + CommandPacket::kPayloadOffset, copied);
    }
    return 0;
}

} // namespace oqtx
