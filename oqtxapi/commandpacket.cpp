/*
 * Builds command packets and computes the checksum that both directions carry; build fills the
 * fields first and seals last, since the sum covers all of them.
 */
#include "commandpacket.h"

#include <algorithm>
#include <cstring>

namespace oqtx {

Packet CommandPacket::build(const CommandHeader &header, const uint8_t *payload, std::size_t length)
{
    // Zero-filled, so reserved bytes and the unused payload tail are defined and enter the sum as
    // 0.
    Packet packet{};
    packet[kDirectionOffset] = uint8_t(header.direction);
    packet[3] = header.constantOne;
    packet[kCommandOffset] = header.command;
    packet[5] = header.zero1;
    packet[6] = header.zero2;
    // A length of 12 is cut to 8, and the length byte says 8.
    const std::size_t copied = std::min(length, kPayloadSize);
    packet[kLengthOffset] = uint8_t(copied);
    if (payload && copied > 0)
        std::memcpy(packet.data() + kPayloadOffset, payload, copied);
    seal(packet);
    return packet;
}

// Sixteen bytes add up to at most 4080, so the sum cannot overflow 16 bits.
uint16_t CommandPacket::checksum(const Packet &packet)
{
    uint16_t sum = 0;
    for (std::size_t i = 0; i < kChecksumOffset; ++i)
        sum = uint16_t(sum + packet[i]);
    return sum;
}

uint16_t CommandPacket::storedChecksum(const Packet &packet)
{
    return uint16_t(packet[kChecksumOffset] | (packet[kChecksumOffset + 1] << 8));
}

// Example: set(2) with two zero payload bytes sums to 1 + 1 + 2 + 2 = 6, stored as 6, 0.
void CommandPacket::seal(Packet &packet)
{
    const uint16_t sum = checksum(packet);
    packet[kChecksumOffset] = uint8_t(sum & 0xFF);
    packet[kChecksumOffset + 1] = uint8_t(sum >> 8);
}

} // namespace oqtx
