/*
 * Takes a compound file apart into the streams of its root storage. parse() checks the header,
 * then loads the FAT, the directory and the mini stream in that order, since each step needs the
 * one before; after that it walks the root's tree and reads its streams. Sector chains go through
 * followChain(), which checks and claims the sectors, before readChain() copies them. The claims
 * in usedSectors_ and usedMiniSectors_ last for the whole parse, which is how a sector wanted by
 * two chains is noticed. The input bytes are only pointed to and must stay valid while parse()
 * runs.
 */
#include "compoundfilereader.h"

#include "bytes.h"
#include "compoundfilelayout.h"

#include <algorithm>
#include <cstring>

namespace BiffXl {

// Returns false so that callers can report and leave in one statement; no streams remain after a
// failure.
bool CompoundFileReader::fail(const char *reason)
{
    error_ = reason;
    streams_.clear();
    return false;
}

std::vector<uint8_t> CompoundFileReader::sectorData(uint32_t sector) const
{
    std::vector<uint8_t> out;
    readChain({sector}, out);
    return out;
}

// An end-of-chain start gives an empty chain and true, so callers that need data must check the
// length themselves. Sectors claimed before a failure stay claimed.
bool CompoundFileReader::followChain(const std::vector<uint32_t> &table, uint32_t limit, uint32_t start,
                                     std::vector<bool> &used, std::vector<uint32_t> &chain)
{
    chain.clear();
    // The mini sector marks start out empty and get their size here on the first small stream.
    if (used.size() < limit)
        used.resize(limit, false);
    for (uint32_t s = start; s != Cfb::endOfChain;) {
        // A sector met twice is a cycle or a chain shared with another.
        if (s >= limit || s >= table.size() || used[s])
            return false;
        used[s] = true;
        chain.push_back(s);
        s = table[s];
    }
    return true;
}

// Every sector number must already be below sectorCount_; otherwise length_ - begin would wrap
// around and the copy would run past the input.
void CompoundFileReader::readChain(const std::vector<uint32_t> &chain, std::vector<uint8_t> &out) const
{
    out.assign(chain.size() * size_t(sectorSize_), 0);
    for (size_t i = 0; i < chain.size(); ++i) {
        // The header takes up the first sector-sized block, so sector 0 begins one sector into the
        // file: at 512 in version 3 and at 4096 in version 4.
        const size_t begin = (size_t(chain[i]) + 1) * sectorSize_;
        // The last sector may be cut short by the file's end; the rest is zero.
        const size_t n = std::min<size_t>(sectorSize_, length_ - begin);
        std::memcpy(out.data() + i * sectorSize_, bytes_ + begin, n);
    }
}

// Collects the locations of the FAT sectors, the first 109 from the header and the rest from the
// DIFAT chain, then joins those sectors into one table. With 200 FAT sectors, 91 come from the
// DIFAT.
bool CompoundFileReader::readFat()
{
    const uint8_t *h = bytes_;
    const uint32_t fatSectors = getU32(h + Cfb::hFatSectors);
    // Checked before anything is allocated, so a false count cannot ask for more memory than the
    // file's size justifies.
    if (fatSectors > sectorCount_)
        return fail("more FAT sectors than the file holds");
    std::vector<uint32_t> fatLocations;
    fatLocations.reserve(fatSectors);
    for (uint32_t i = 0; i < Cfb::headerDifatEntries && fatLocations.size() < fatSectors; ++i)
        fatLocations.push_back(getU32(h + Cfb::hDifat + 4 * i));
    // The last number in a DIFAT sector is the link to the next one, which leaves 127 locations in
    // a 512-byte sector.
    const uint32_t perDifat = sectorSize_ / 4 - 1;
    usedSectors_.assign(sectorCount_, false);
    uint32_t difat = getU32(h + Cfb::hFirstDifatSector);
    while (fatLocations.size() < fatSectors) {
        if (difat >= sectorCount_ || usedSectors_[difat])
            return fail("broken DIFAT chain");
        // Marking each DIFAT sector makes a chain that loops back fail instead of running on.
        usedSectors_[difat] = true;
        const std::vector<uint8_t> sectorBytes = sectorData(difat);
        const uint8_t *p = sectorBytes.data();
        for (uint32_t k = 0; k < perDifat && fatLocations.size() < fatSectors; ++k)
            fatLocations.push_back(getU32(p + 4 * k));
        difat = getU32(p + 4 * perDifat);
    }
    const uint32_t perSector = sectorSize_ / 4;
    fat_.assign(size_t(fatSectors) * perSector, Cfb::freeSector);
    for (uint32_t i = 0; i < fatSectors; ++i) {
        const uint32_t s = fatLocations[i];
        if (s >= sectorCount_)
            return fail("FAT sector outside the file");
        if (usedSectors_[s])
            return fail("FAT sector listed twice");
        usedSectors_[s] = true;
        const std::vector<uint8_t> sectorBytes = sectorData(s);
        const uint8_t *p = sectorBytes.data();
        for (uint32_t k = 0; k < perSector; ++k)
            fat_[size_t(i) * perSector + k] = getU32(p + 4 * k);
    }
    return true;
}

bool CompoundFileReader::readDirectory()
{
    std::vector<uint32_t> chain;
    // An empty chain is refused as well, because the code below reads the root entry from the
    // first directory sector.
    if (!followChain(fat_, sectorCount_, getU32(bytes_ + Cfb::hFirstDirectorySector), usedSectors_, chain)
        || chain.empty())
        return fail("broken directory chain");
    readChain(chain, directory_);
    entryCount_ = uint32_t(directory_.size() / Cfb::directoryEntrySize);
    if (directory_[Cfb::eType] != Cfb::typeRoot)
        return fail("no root entry");
    return true;
}

bool CompoundFileReader::readMiniStream()
{
    const uint8_t *root = directory_.data();
    uint64_t size = getU64(root + Cfb::eSize);
    // Version 3 uses only the low 32 bits of the size field; the upper half may hold leftovers.
    if (major_ == 3)
        size &= 0xFFFFFFFFu;
    const uint32_t start = getU32(root + Cfb::eStartSector);
    // Without a mini stream miniStream_ stays empty, and any small stream with content later comes
    // back unreadable.
    if (size == 0 || start == Cfb::endOfChain)
        return true;
    std::vector<uint32_t> chain;
    if (!followChain(fat_, sectorCount_, start, usedSectors_, chain) || uint64_t(chain.size()) * sectorSize_ < size)
        return fail("broken mini stream chain");
    readChain(chain, miniStream_);
    // The chain was found long enough above, so this only cuts off the unused end of the last
    // sector.
    miniStream_.resize(size_t(size));

    const uint32_t miniFatSectors = getU32(bytes_ + Cfb::hMiniFatSectors);
    // The header's count is used only to tell whether there is a mini FAT; its length comes from
    // the chain.
    if (miniFatSectors == 0)
        return true;
    if (!followChain(fat_, sectorCount_, getU32(bytes_ + Cfb::hFirstMiniFatSector), usedSectors_, chain))
        return fail("broken mini FAT chain");
    std::vector<uint8_t> raw;
    readChain(chain, raw);
    miniFat_.resize(raw.size() / 4);
    for (size_t i = 0; i < miniFat_.size(); ++i)
        miniFat_[i] = getU32(raw.data() + 4 * i);
    return true;
}

// Appends one stream even when its data cannot be read; readable then stays false, while name and
// size are still reported.
void CompoundFileReader::readStream(uint32_t entry)
{
    const uint8_t *e = directory_.data() + size_t(entry) * Cfb::directoryEntrySize;
    CompoundStream s;
    // At most 31 characters: the 32nd place holds the terminating zero.
    const uint32_t nameBytes = std::min<uint32_t>(getU16(e + Cfb::eNameLength), 2 * Cfb::maxNameCharacters);
    // The stored length includes the terminating zero: "Book" has 10 bytes, and the loop stops at
    // the zero found at offset 8. The condition i + 1 keeps an odd length from reading half a
    // character.
    for (uint32_t i = 0; i + 1 < nameBytes; i += 2) {
        const char16_t c = getU16(e + i);
        if (c == 0)
            break;
        s.name += c;
    }
    s.size = getU64(e + Cfb::eSize);
    if (major_ == 3)
        s.size &= 0xFFFFFFFFu;
    const uint32_t start = getU32(e + Cfb::eStartSector);
    std::vector<uint32_t> chain;
    // No stream can be larger than the file, so such a size is refused before a chain is followed
    // or memory is taken.
    if (s.size > 0xFFFFFFFFu || s.size > length_) {
        s.readable = false;
    } else if (s.size == 0) {
        s.readable = true;
    } else if (s.size < Cfb::miniStreamCutoff) {
        // Only whole mini sectors count, which keeps every 64-byte copy below inside miniStream_.
        const uint32_t miniCount = uint32_t(miniStream_.size() / Cfb::miniSectorSize);
        if (!followChain(miniFat_, miniCount, start, usedMiniSectors_, chain)
            || chain.size() * Cfb::miniSectorSize < s.size) {
            s.readable = false;
        } else {
            s.data.resize(chain.size() * Cfb::miniSectorSize);
            for (size_t i = 0; i < chain.size(); ++i)
                std::memcpy(s.data.data() + i * Cfb::miniSectorSize,
                            miniStream_.data() + size_t(chain[i]) * Cfb::miniSectorSize, Cfb::miniSectorSize);
            // Whole mini sectors were copied, so the end is cut: a stream of 100 bytes takes two
            // of them, 128 bytes, and is trimmed to 100.
            s.data.resize(size_t(s.size));
        }
    } else if (!followChain(fat_, sectorCount_, start, usedSectors_, chain)
               || uint64_t(chain.size()) * sectorSize_ < s.size) {
        s.readable = false;
    } else {
        readChain(chain, s.data);
        s.data.resize(size_t(s.size));
    }
    streams_.push_back(std::move(s));
}

// All state from an earlier call is cleared first, so one reader can parse several files in turn.
bool CompoundFileReader::parse(const uint8_t *bytes, size_t length)
{
    bytes_ = bytes;
    length_ = length;
    streams_.clear();
    fat_.clear();
    usedSectors_.clear();
    usedMiniSectors_.clear();
    miniFat_.clear();
    miniStream_.clear();
    directory_.clear();
    error_.clear();
    // The length test must stand first, since the signature and header fields are read straight
    // from the input.
    if (length < Cfb::headerSize || !std::equal(std::begin(Cfb::signature), std::end(Cfb::signature), bytes))
        return fail("not a compound file");
    major_ = getU16(bytes + Cfb::hMajorVersion);
    const uint16_t shift = getU16(bytes + Cfb::hSectorShift);
    if (getU16(bytes + Cfb::hByteOrder) != 0xFFFE)
        return fail("bad byte order mark");
    // Version 3 goes with 512-byte sectors and version 4 with 4096-byte sectors; no other pairing
    // is accepted.
    if (!((major_ == 3 && shift == 9) || (major_ == 4 && shift == 12)))
        return fail("unsupported version or sector size");
    if (getU16(bytes + Cfb::hMiniSectorShift) != 6 || getU32(bytes + Cfb::hMiniStreamCutoff) != Cfb::miniStreamCutoff)
        return fail("unsupported mini stream layout");
    sectorSize_ = 1u << shift;
    // Also keeps the subtraction below from wrapping around.
    if (length <= sectorSize_)
        return fail("file holds no sectors");
    // Rounds up so that a cut-short last sector counts: 1300 bytes with 512-byte sectors give 2,
    // the second holding 276 bytes. The cap keeps special values such as endOfChain from passing
    // as sector numbers.
    sectorCount_ = uint32_t(std::min<size_t>((length - sectorSize_ + sectorSize_ - 1) / sectorSize_,
                                             Cfb::maxRegularSector));
    if (!readFat() || !readDirectory() || !readMiniStream())
        return false;

    // Root's children: a binary tree of siblings; walk it without recursion
    // and refuse entries met twice.
    std::vector<bool> seen(entryCount_, false);
    std::vector<uint32_t> pending{getU32(directory_.data() + Cfb::eChild)};
    std::vector<uint32_t> streamEntries;
    // The root is marked in advance, so a link leading back to entry 0 is refused too.
    seen[0] = true;
    while (!pending.empty()) {
        const uint32_t id = pending.back();
        pending.pop_back();
        if (id == Cfb::noStream)
            continue;
        if (id >= entryCount_ || seen[id])
            return fail("broken directory tree");
        seen[id] = true;
        const uint8_t *e = directory_.data() + size_t(id) * Cfb::directoryEntrySize;
        // Only sibling links are followed. The child link of a storage is not, which is why nested
        // streams never turn up.
        pending.push_back(getU32(e + Cfb::eLeft));
        pending.push_back(getU32(e + Cfb::eRight));
        if (e[Cfb::eType] == Cfb::typeStream)
            streamEntries.push_back(id);
    }
    // In directory order, so that of streams claiming one chain the first
    // entry keeps it.
    std::sort(streamEntries.begin(), streamEntries.end());
    for (const uint32_t id : streamEntries)
        readStream(id);
    return true;
}

} // namespace BiffXl
