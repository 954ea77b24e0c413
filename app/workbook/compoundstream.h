#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace BiffXl {

// One stream of a compound file's root storage, as the storage layer keeps
// it in memory between opening and releasing the file.
struct CompoundStream
{
    using Piece = std::shared_ptr<const std::vector<uint8_t>>;

    std::u16string name;
    std::vector<uint8_t> data;
    // A stream kept as shared pieces (a book's encoded records) instead of
    // data: its bytes are the pieces in order, and size is their total.
    std::vector<Piece> pieces;
    // Length the directory gives; equals data.size() (or the pieces' total)
    // when readable.
    uint64_t size = 0;
    // False when the stream's sectors could not be read (broken chain) or it
    // is too long to hold in memory.
    bool readable = true;

    bool isPieced() const { return !pieces.empty(); }
    // Bytes of the stream, from data or pieces.
    uint64_t length() const { return isPieced() ? size : data.size(); }
    // Copies up to count bytes from the stream's start.
    void copyTo(uint8_t *out, uint64_t count) const;
    // Turns pieces into data, so that the stream can be changed in place.
    void flatten();
};

// Stream names are compared without regard to case, as compound files do.
bool sameStreamName(const std::u16string &a, const std::u16string &b);
// The order of sibling entries in a directory tree: shorter names first,
// then by upper-cased characters.
int compareStreamNames(const std::u16string &a, const std::u16string &b);

} // namespace BiffXl
