/*
 * Moves integers and doubles between memory and little-endian bytes one byte at a time, so neither
 * the host's byte order nor the pointer's alignment matters; the wider helpers are built on the
 * narrower ones.
 */
#pragma once

#include <cstdint>
#include <cstring>

// Little-endian field access for record and sector layouts. Callers check
// bounds before they read; these only move bytes.
namespace BiffXl {

inline uint16_t getU16(const uint8_t *p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t getU32(const uint8_t *p)
{
    // Each byte is widened before its shift: as a promoted int, a top byte of 0x80 or more would
    // reach the sign bit.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline uint64_t getU64(const uint8_t *p) { return uint64_t(getU32(p)) | (uint64_t(getU32(p + 4)) << 32); }
inline double getDouble(const uint8_t *p)
{
    const uint64_t bits = getU64(p);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

inline void putU16(uint8_t *p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void putU32(uint8_t *p, uint32_t v)
{
    putU16(p, uint16_t(v));
    putU16(p + 2, uint16_t(v >> 16));
}
inline void putU64(uint8_t *p, uint64_t v)
{
    putU32(p, uint32_t(v));
    putU32(p + 4, uint32_t(v >> 32));
}
inline void putDouble(uint8_t *p, double d)
{
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    putU64(p, bits);
}

} // namespace BiffXl
