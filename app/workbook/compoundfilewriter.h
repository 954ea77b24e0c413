#pragma once

#include "compoundstream.h"

#include <cstdint>
#include <vector>

namespace BiffXl {

// Builds the bytes of a version-3 compound file (512-byte sectors) whose
// root storage holds the given streams. Streams below 4096 bytes go to the
// mini stream; FAT sectors past the 109 the header lists are found through
// DIFAT sectors.
class CompoundFileWriter
{
public:
    static constexpr uint32_t sectorSize = 512;

    // Every stream must be readable and shorter than 4 GiB.
    static std::vector<uint8_t> build(const std::vector<CompoundStream> &streams);
    // The file's bytes up to the data of its first stream of 4096 bytes or
    // more: header, tables, directory and mini stream. Those larger streams
    // follow in list order, each padded with zeros to whole sectors.
    static std::vector<uint8_t> head(const std::vector<CompoundStream> &streams);
    static bool isLarge(const CompoundStream &stream);
    // Zero bytes that pad a large stream to whole sectors.
    static uint32_t padding(const CompoundStream &stream);
};

} // namespace BiffXl
