#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace oqtx {

// Command and reply packets on endpoint 1, 18 bytes each:
//   command: 0 | direction (1 set, 0 get) | 0 | 1 | command | 0 | 0 | length 0..8 | payload[8] | checksum
//   reply:   . | status (1 success)      | error number | . . . . | length | payload[8] | checksum
// The checksum is the 16-bit sum of bytes 0..15, little-endian.
using Packet = std::array<uint8_t, 18>;

enum class Direction : uint8_t { Get = 0, Set = 1 };

// Bytes 1 and 3..6 of a command packet.
struct CommandHeader
{
    Direction direction = Direction::Get;
    uint8_t constantOne = 1;
    uint8_t command = 0;
    uint8_t zero1 = 0;
    uint8_t zero2 = 0;
};

class CommandPacket
{
public:
    static constexpr std::size_t kDirectionOffset = 1;
    static constexpr std::size_t kStatusOffset = 1;
    static constexpr std::size_t kErrorNumberOffset = 2;
    static constexpr std::size_t kCommandOffset = 4;
    static constexpr std::size_t kLengthOffset = 7;
    static constexpr std::size_t kPayloadOffset = 8;
    static constexpr std::size_t kPayloadSize = 8;
    static constexpr std::size_t kChecksumOffset = 16;
    static constexpr uint8_t kStatusSuccess = 1;

    // The payload is copied only when given, at most 8 bytes.
    static Packet build(const CommandHeader &header, const uint8_t *payload, std::size_t length);
    static uint16_t checksum(const Packet &packet);
    static uint16_t storedChecksum(const Packet &packet);
    // Writes the checksum of bytes 0..15 into bytes 16..17.
    static void seal(Packet &packet);
};

} // namespace oqtx
