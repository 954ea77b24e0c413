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
    // Every stream must be readable and shorter than 4 GiB.
    static std::vector<uint8_t> build(const std::vector<CompoundStream> &streams);
};

} // namespace BiffXl
