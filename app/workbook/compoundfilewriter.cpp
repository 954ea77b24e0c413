/*
 * Builds a version 3 compound file with 512-byte sectors from a list of streams. head() computes
 * the size of every region, lays them out as FAT, DIFAT, directory, mini FAT, mini stream and
 * large streams, and writes everything up to the first large stream. build() appends the large
 * streams' data behind that. The two must go through the streams in the same order and pad them
 * alike, because head() has already fixed the start sectors of data that it does not write.
 */
#include "compoundfilewriter.h"

#include "bytes.h"
#include "compoundfilelayout.h"

#include <algorithm>

namespace BiffXl {

namespace {

constexpr uint32_t sectorSize = CompoundFileWriter::sectorSize;
constexpr uint32_t entriesPerSector = sectorSize / 4;

// Rounds up: 100 bytes in units of 64 need 2, and 0 bytes need none.
uint32_t sectorsFor(uint64_t bytes, uint32_t unit) { return uint32_t((bytes + unit - 1) / unit); }

// The defaults describe an entry without siblings, as the root entry is written.
struct TreeNode
{
    uint32_t left = Cfb::noStream;
    uint32_t right = Cfb::noStream;
    uint8_t colour = Cfb::black;
};

// Balanced tree over entries sorted by name; nodes on the deepest level are
// red, all others black, which keeps every path's black count equal.
uint32_t buildTree(const std::vector<uint32_t> &sorted, size_t lo, size_t hi, int depth, int maxDepth,
                   std::vector<TreeNode> &nodes)
{
    // The range runs from lo up to but not including hi, so an empty one gives the "no entry" link
    // that the parent stores.
    if (lo >= hi)
        return Cfb::noStream;
    const size_t mid = lo + (hi - lo) / 2;
    const uint32_t id = sorted[mid];
    // A single stream is the top of its tree and stays black, hence the test for maxDepth > 0.
    nodes[id].colour = (depth == maxDepth && maxDepth > 0) ? Cfb::red : Cfb::black;
    nodes[id].left = buildTree(sorted, lo, mid, depth + 1, maxDepth, nodes);
    nodes[id].right = buildTree(sorted, mid + 1, hi, depth + 1, maxDepth, nodes);
    return id;
}

// Relies on the entry being zeroed beforehand: neither the name's terminating zero nor the fields
// it leaves out are written.
void writeEntry(uint8_t *e, const std::u16string &name, uint8_t type, const TreeNode &node, uint32_t child,
                uint32_t start, uint64_t size)
{
    const size_t n = std::min<size_t>(name.size(), Cfb::maxNameCharacters);
    for (size_t i = 0; i < n; ++i)
        putU16(e + 2 * i, name[i]);
    // The length is in bytes and counts the terminating zero: "Root Entry" with 10 characters
    // gives 22.
    putU16(e + Cfb::eNameLength, uint16_t((n + 1) * 2));
    e[Cfb::eType] = type;
    e[Cfb::eColour] = node.colour;
    putU32(e + Cfb::eLeft, node.left);
    putU32(e + Cfb::eRight, node.right);
    putU32(e + Cfb::eChild, child);
    putU32(e + Cfb::eStartSector, start);
    putU64(e + Cfb::eSize, size);
}

} // namespace

// Decides between mini stream and regular sectors; the limit must match the one readers apply, or
// they would look for the data in the wrong place.
bool CompoundFileWriter::isLarge(const CompoundStream &stream) { return stream.length() >= Cfb::miniStreamCutoff; }

// Zero bytes needed to reach a sector boundary: a stream of 5000 bytes fills 10 sectors, 5120
// bytes, and needs 120; one of 4096 needs none.
uint32_t CompoundFileWriter::padding(const CompoundStream &stream)
{
    return uint32_t(uint64_t(sectorsFor(stream.length(), sectorSize)) * sectorSize - stream.length());
}

std::vector<uint8_t> CompoundFileWriter::build(const std::vector<CompoundStream> &streams)
{
    std::vector<uint8_t> out = head(streams);
    for (const CompoundStream &s : streams) {
        // Small streams are already inside the mini stream that head() wrote.
        if (!isLarge(s))
            continue;
        const size_t at = out.size();
        // The new bytes are zeroed by resize, so only the stream itself has to be copied and the
        // padding is done.
        out.resize(at + size_t(s.length()) + padding(s), 0);
        s.copyTo(out.data() + at, s.length());
    }
    return out;
}

// The result ends exactly where the first large stream has to begin; its FAT and directory already
// describe the large streams.
std::vector<uint8_t> CompoundFileWriter::head(const std::vector<CompoundStream> &streams)
{
    // Sizes of every region, in sectors.
    uint32_t miniSectors = 0;
    uint32_t bigSectors = 0;
    for (const CompoundStream &s : streams) {
        if (!isLarge(s))
            miniSectors += sectorsFor(s.length(), Cfb::miniSectorSize);
        else
            bigSectors += sectorsFor(s.length(), sectorSize);
    }
    const uint64_t miniStreamBytes = uint64_t(miniSectors) * Cfb::miniSectorSize;
    const uint32_t miniStreamSectors = sectorsFor(miniStreamBytes, sectorSize);
    // Each mini sector needs one 4-byte entry, 128 to a sector, so 129 mini sectors take 2 mini
    // FAT sectors.
    const uint32_t miniFatSectors = sectorsFor(miniSectors, entriesPerSector);
    // The extra entry is the root. A sector holds four entries, so 4 streams need 2 directory
    // sectors.
    const uint32_t directorySectors = sectorsFor(streams.size() + 1, sectorSize / Cfb::directoryEntrySize);
    const uint32_t dataSectors = directorySectors + miniFatSectors + miniStreamSectors + bigSectors;

    uint32_t fatSectors = 0;
    uint32_t difatSectors = 0;
    // The FAT must also cover its own sectors and those of the DIFAT, so the counts are recomputed
    // until they stop changing. 128 data sectors first give 1 FAT sector, but 129 sectors then
    // need 2, and with 130 the count stays at 2. The counts only grow from round to round, so the
    // loop settles.
    for (;;) {
        const uint32_t fat = sectorsFor(uint64_t(dataSectors) + fatSectors + difatSectors, entriesPerSector);
        const uint32_t difat =
            fat > Cfb::headerDifatEntries ? sectorsFor(fat - Cfb::headerDifatEntries, entriesPerSector - 1) : 0;
        if (fat == fatSectors && difat == difatSectors)
            break;
        fatSectors = fat;
        difatSectors = difat;
    }

    // The FAT starts at sector 0, so the number of FAT sectors is also the first sector after it;
    // each later region begins where the one before ends.
    const uint32_t firstDifat = fatSectors;
    const uint32_t firstDirectory = firstDifat + difatSectors;
    const uint32_t firstMiniFat = firstDirectory + directorySectors;
    const uint32_t firstMiniStream = firstMiniFat + miniFatSectors;
    const uint32_t firstBig = firstMiniStream + miniStreamSectors;

    // Pointers into this buffer are kept below, so it must not be resized in this method.
    std::vector<uint8_t> out(Cfb::headerSize + size_t(firstBig) * sectorSize, 0);
    const auto sector = [&](uint32_t i) { return out.data() + Cfb::headerSize + size_t(i) * sectorSize; };

    // Header.
    uint8_t *h = out.data();
    std::copy(std::begin(Cfb::signature), std::end(Cfb::signature), h);
    putU16(h + Cfb::hMinorVersion, 0x003E);
    putU16(h + Cfb::hMajorVersion, 0x0003);
    putU16(h + Cfb::hByteOrder, 0xFFFE);
    putU16(h + Cfb::hSectorShift, 9);
    putU16(h + Cfb::hMiniSectorShift, 6);
    // In version 3 the count of directory sectors is zero; the length follows from the chain.
    putU32(h + Cfb::hDirectorySectors, 0);
    putU32(h + Cfb::hFatSectors, fatSectors);
    putU32(h + Cfb::hFirstDirectorySector, firstDirectory);
    putU32(h + Cfb::hTransaction, 0);
    putU32(h + Cfb::hMiniStreamCutoff, Cfb::miniStreamCutoff);
    // A region without sectors has no start; a sector number here would point at the region that
    // follows it.
    putU32(h + Cfb::hFirstMiniFatSector, miniFatSectors ? firstMiniFat : Cfb::endOfChain);
    putU32(h + Cfb::hMiniFatSectors, miniFatSectors);
    putU32(h + Cfb::hFirstDifatSector, difatSectors ? firstDifat : Cfb::endOfChain);
    putU32(h + Cfb::hDifatSectors, difatSectors);
    // Because the FAT lies at sector 0, its i-th sector has the number i. Unused places are marked
    // free.
    for (uint32_t i = 0; i < Cfb::headerDifatEntries; ++i)
        putU32(h + Cfb::hDifat + 4 * i, i < fatSectors ? i : Cfb::freeSector);

    // DIFAT sectors: 127 FAT sector numbers and the next DIFAT sector each.
    for (uint32_t d = 0; d < difatSectors; ++d) {
        uint8_t *p = sector(firstDifat + d);
        for (uint32_t k = 0; k < entriesPerSector - 1; ++k) {
            // Continues where the header's 109 numbers stop: the second DIFAT sector starts with
            // FAT sector 109 + 127 = 236.
            const uint32_t fatIndex = Cfb::headerDifatEntries + d * (entriesPerSector - 1) + k;
            putU32(p + 4 * k, fatIndex < fatSectors ? fatIndex : Cfb::freeSector);
        }
        putU32(p + 4 * (entriesPerSector - 1), d + 1 < difatSectors ? firstDifat + d + 1 : Cfb::endOfChain);
    }

    // FAT: every region is one contiguous chain.
    std::vector<uint32_t> fat(size_t(fatSectors) * entriesPerSector, Cfb::freeSector);
    // These sectors belong to no chain; they carry their own marks so that they do not count as
    // free.
    for (uint32_t i = 0; i < fatSectors; ++i)
        fat[i] = Cfb::fatSector;
    for (uint32_t i = 0; i < difatSectors; ++i)
        fat[firstDifat + i] = Cfb::difatSector;
    // Links count sectors from first on: chain(10, 3) sets entry 10 to 11, 11 to 12 and 12 to the
    // end mark. A count of zero writes nothing.
    const auto chain = [&](uint32_t first, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i)
            fat[first + i] = i + 1 < count ? first + i + 1 : Cfb::endOfChain;
    };
    chain(firstDirectory, directorySectors);
    chain(firstMiniFat, miniFatSectors);
    chain(firstMiniStream, miniStreamSectors);

    // Streams: mini streams packed into the mini stream, big ones in order.
    std::vector<uint32_t> miniFat(size_t(miniFatSectors) * entriesPerSector, Cfb::freeSector);
    // A stream of length zero keeps the end mark as its start, as it has no sectors.
    std::vector<uint32_t> starts(streams.size(), Cfb::endOfChain);
    uint32_t nextMini = 0;
    uint32_t nextBig = firstBig;
    for (size_t s = 0; s < streams.size(); ++s) {
        const uint64_t length = streams[s].length();
        if (length == 0)
            continue;
        if (!isLarge(streams[s])) {
            const uint32_t n = sectorsFor(length, Cfb::miniSectorSize);
            starts[s] = nextMini;
            for (uint32_t i = 0; i < n; ++i)
                miniFat[nextMini + i] = i + 1 < n ? nextMini + i + 1 : Cfb::endOfChain;
            // The mini stream's sectors lie next to each other, so a plain byte offset works even
            // where a stream crosses a sector boundary.
            streams[s].copyTo(sector(firstMiniStream) + size_t(nextMini) * Cfb::miniSectorSize, length);
            nextMini += n;
        } else {
            const uint32_t n = sectorsFor(length, sectorSize);
            starts[s] = nextBig;
            chain(nextBig, n);
            // build() appends the data in this same order with the same rounding, so each start
            // sector matches its place in the file.
            nextBig += n;
        }
    }
    // Entry 130 goes to the second FAT sector at byte 8. This has to wait until all chains,
    // including those of the large streams, are set.
    for (size_t i = 0; i < fat.size(); ++i)
        putU32(sector(i / entriesPerSector) + 4 * (i % entriesPerSector), fat[i]);
    for (size_t i = 0; i < miniFat.size(); ++i)
        putU32(sector(firstMiniFat + uint32_t(i / entriesPerSector)) + 4 * (i % entriesPerSector), miniFat[i]);

    // Directory: root entry 0, streams 1..n, the rest unused.
    std::vector<TreeNode> nodes(streams.size() + 1);
    std::vector<uint32_t> sorted;
    for (uint32_t i = 1; i <= streams.size(); ++i)
        sorted.push_back(i);
    // Readers find a stream by comparing names down the tree, so the order must be the format's
    // own. The ids are directory entry numbers, one higher than the position in streams.
    std::sort(sorted.begin(), sorted.end(), [&](uint32_t a, uint32_t b) {
        return compareStreamNames(streams[a - 1].name, streams[b - 1].name) < 0;
    });
    int maxDepth = 0;
    // Finds the level of the deepest node: a tree of depth d holds up to 2^(d+1) - 1 nodes, so 3
    // streams give depth 1 and 4 give depth 2.
    while ((size_t(2) << maxDepth) - 1 < sorted.size())
        ++maxDepth;
    // Without streams this is noStream, and the root entry then has no child.
    const uint32_t treeRoot = buildTree(sorted, 0, sorted.size(), 0, maxDepth, nodes);

    uint8_t *dir = sector(firstDirectory);
    const uint32_t entryCount = directorySectors * (sectorSize / Cfb::directoryEntrySize);
    // Zero would be a valid link to the root entry, so the links of all entries, including the
    // unused ones, are set to "none" first.
    for (uint32_t i = 0; i < entryCount; ++i) {
        uint8_t *e = dir + size_t(i) * Cfb::directoryEntrySize;
        putU32(e + Cfb::eLeft, Cfb::noStream);
        putU32(e + Cfb::eRight, Cfb::noStream);
        putU32(e + Cfb::eChild, Cfb::noStream);
    }
    // The root entry's start and size describe the mini stream as a whole, which is where readers
    // look for it.
    writeEntry(dir, u"Root Entry", Cfb::typeRoot, TreeNode{}, treeRoot,
               miniStreamSectors ? firstMiniStream : Cfb::endOfChain, miniStreamBytes);
    // Entry s + 1 belongs to stream s, the same numbering the tree was built with. A small
    // stream's start is a mini sector number, a large one's a regular sector number.
    for (size_t s = 0; s < streams.size(); ++s)
        writeEntry(dir + (s + 1) * Cfb::directoryEntrySize, streams[s].name, Cfb::typeStream, nodes[s + 1],
                   Cfb::noStream, starts[s], streams[s].length());
    return out;
}

} // namespace BiffXl
