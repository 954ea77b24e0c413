#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace BiffXl {

// One stream of a compound file's root storage, as the storage layer keeps
// it in memory between opening and releasing the file.
struct CompoundStream
{
    std::u16string name;
    std::vector<uint8_t> data;
    // Length the directory gives; equals data.size() when readable.
    uint64_t size = 0;
    // False when the stream's sectors could not be read (broken chain) or it
    // is too long to hold in memory.
    bool readable = true;
};

// Stream names are compared without regard to case, as compound files do.
bool sameStreamName(const std::u16string &a, const std::u16string &b);
// The order of sibling entries in a directory tree: shorter names first,
// then by upper-cased characters.
int compareStreamNames(const std::u16string &a, const std::u16string &b);

} // namespace BiffXl
