#pragma once

#include "commandpacket.h"
#include "errorcode.h"
#include "pipefile.h"
#include "usbbus.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace oqtx {

using PipeHandle = std::unique_ptr<platform::PipeFile>;

// The device's pipes and the command exchange on endpoint 1: each use opens
// the pipe, makes one transfer with its retries and closes it again.
class CommandChannel
{
public:
    static constexpr unsigned kCommandEndpoint = 1;
    static constexpr unsigned kDataEndpoint = 2;
    static constexpr unsigned kTransferTimeoutMs = 1000;
    static constexpr int kAttempts = 11;

    static Code openReadPipe(int serialNumber, unsigned endpoint, PipeHandle &handle);
    static Code openWritePipe(int serialNumber, unsigned endpoint, PipeHandle &handle);
    static Code readPipe(platform::PipeFile &handle, uint8_t *buffer, std::size_t length, std::size_t *count,
                         const platform::AbortCheck &abort = {});
    static Code writePipe(platform::PipeFile &handle, const Packet &packet, std::size_t *count,
                          const platform::AbortCheck &abort = {});
    // Notes a failed open in the detail text, else closes.
    static void closePipe(PipeHandle &handle);

    // One command and its checked reply. The reply payload goes to reply, at
    // most replyCapacity bytes; reply may be null when none is expected.
    static Code exchange(const CommandHeader &header, int serialNumber, const uint8_t *payload, std::size_t length,
                         uint8_t *reply, std::size_t replyCapacity, const platform::AbortCheck &abort = {});

    // Frees the per-device exchange locks when the library leaves the
    // process and no exchange can still run.
    static void destroyLocks();

    static CommandHeader set(uint8_t command) { return {Direction::Set, 1, command, 0, 0}; }
    static CommandHeader get(uint8_t command) { return {Direction::Get, 1, command, 0, 0}; }

private:
    static Code openPipe(int serialNumber, unsigned endpoint, bool read, PipeHandle &handle);
    static Code transfer(platform::PipeFile &handle, bool read, uint8_t *buffer, std::size_t length,
                         std::size_t *count, const platform::AbortCheck &abort);
};

} // namespace oqtx
