#pragma once

#include "compoundstream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace BiffXl {

// Parses the bytes of a compound file (major version 3 or 4) into the
// streams of its root storage; storages and their contents are left out.
// Every count, sector number and chain is checked against the file's size,
// and chains and directory trees are followed with cycle detection. No
// sector belongs to two chains: a stream whose chain runs into sectors that
// the tables or another stream already use is refused, so all streams read
// together never hold more than the file does.
class CompoundFileReader
{
public:
    // False with a reason in error() when the bytes are not a readable
    // compound file. A single stream with a broken chain does not fail the
    // file; it comes back unreadable.
    bool parse(const uint8_t *bytes, size_t length);

    const std::vector<CompoundStream> &streams() const { return streams_; }
    std::vector<CompoundStream> takeStreams() { return std::move(streams_); }
    const std::string &error() const { return error_; }
    int majorVersion() const { return major_; }

private:
    bool fail(const char *reason);
    // A copy of one sector; a sector cut short by the file's end is zero-filled.
    std::vector<uint8_t> sectorData(uint32_t sector) const;
    // Follows a chain of the given table, claiming its sectors in used;
    // false on a bad entry, a cycle or a sector another chain has claimed.
    static bool followChain(const std::vector<uint32_t> &table, uint32_t limit, uint32_t start,
                            std::vector<bool> &used, std::vector<uint32_t> &chain);
    void readChain(const std::vector<uint32_t> &chain, std::vector<uint8_t> &out) const;
    bool readFat();
    bool readDirectory();
    bool readMiniStream();
    void readStream(uint32_t entry);

    const uint8_t *bytes_ = nullptr;
    size_t length_ = 0;
    int major_ = 0;
    uint32_t sectorSize_ = 0;
    uint32_t sectorCount_ = 0;
    std::vector<uint32_t> fat_;
    // Sectors and mini sectors that a chain has claimed.
    std::vector<bool> usedSectors_;
    std::vector<bool> usedMiniSectors_;
    std::vector<uint32_t> miniFat_;
    std::vector<uint8_t> directory_;
    std::vector<uint8_t> miniStream_;
    uint32_t entryCount_ = 0;
    std::vector<CompoundStream> streams_;
    std::string error_;
};

} // namespace BiffXl
