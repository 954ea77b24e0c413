/*
 * Names the fixed numbers of the compound file format that the reader and the writer share, so
 * that both agree on one layout. Offsets beginning with h count from the start of the file, those
 * beginning with e from the start of a 128-byte directory entry.
 */
#pragma once

#include <cstdint>

// Constants of the compound file format: header fields, special sector
// numbers and directory entry layout.
namespace BiffXl::Cfb {

constexpr uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr uint32_t headerSize = 512;
// The sector list at offset 76 fills the header exactly: 76 + 109 * 4 = 512.
constexpr uint32_t headerDifatEntries = 109;
constexpr uint32_t miniSectorSize = 64;
// The limit is exclusive: a stream of 4095 bytes lives in the mini stream, one of 4096 in regular
// sectors.
constexpr uint32_t miniStreamCutoff = 4096;
constexpr uint32_t directoryEntrySize = 128;

constexpr uint32_t maxRegularSector = 0xFFFFFFFA;
constexpr uint32_t difatSector = 0xFFFFFFFC;
constexpr uint32_t fatSector = 0xFFFFFFFD;
constexpr uint32_t endOfChain = 0xFFFFFFFE;
constexpr uint32_t freeSector = 0xFFFFFFFF;
// Same value as freeSector, but used for directory entry numbers rather than sector numbers.
constexpr uint32_t noStream = 0xFFFFFFFF;

// Header offsets.
constexpr uint32_t hMinorVersion = 24;
constexpr uint32_t hMajorVersion = 26;
constexpr uint32_t hByteOrder = 28;
constexpr uint32_t hSectorShift = 30;
constexpr uint32_t hMiniSectorShift = 32;
constexpr uint32_t hDirectorySectors = 40;
constexpr uint32_t hFatSectors = 44;
constexpr uint32_t hFirstDirectorySector = 48;
constexpr uint32_t hTransaction = 52;
constexpr uint32_t hMiniStreamCutoff = 56;
constexpr uint32_t hFirstMiniFatSector = 60;
constexpr uint32_t hMiniFatSectors = 64;
constexpr uint32_t hFirstDifatSector = 68;
constexpr uint32_t hDifatSectors = 72;
constexpr uint32_t hDifat = 76;

// Directory entry offsets and object types.
constexpr uint32_t eNameLength = 64;
constexpr uint32_t eType = 66;
constexpr uint32_t eColour = 67;
constexpr uint32_t eLeft = 68;
constexpr uint32_t eRight = 72;
constexpr uint32_t eChild = 76;
constexpr uint32_t eStartSector = 116;
constexpr uint32_t eSize = 120;
constexpr uint8_t typeStorage = 1;
constexpr uint8_t typeStream = 2;
constexpr uint8_t typeRoot = 5;
constexpr uint8_t red = 0;
constexpr uint8_t black = 1;
constexpr uint32_t maxNameCharacters = 31;

} // namespace BiffXl::Cfb
