#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace BiffXl {

// One BIFF8 record: code, data bytes, and the CONTINUE pieces it spans on
// the stream. Derived classes serialise their fields into data_ and let this
// class write the header(s); reading joins the CONTINUE records that follow.
class Record
{
public:
    static constexpr uint32_t maxPiece = 8224;
    static constexpr uint16_t continueCode = 0x003C;

    Record();
    virtual ~Record();
    Record(const Record &) = default;
    Record &operator=(const Record &) = default;
    Record(Record &&) = default;
    Record &operator=(Record &&) = default;

    // Parses the record at p (never looking at more than available bytes)
    // and returns the stream bytes consumed; 0 when not even a header fits.
    virtual uint32_t read(const uint8_t *p, uint32_t available);
    // Writes recordSize() bytes at out and returns that number.
    virtual uint32_t write(uint8_t *out);
    virtual uint32_t dataSize();
    virtual uint32_t recordSize();

    uint16_t code_ = 0;
    std::vector<uint8_t> data_;
    uint32_t dataSize_ = 0;
    uint32_t recordSize_ = 4;
    std::vector<uint32_t> continueIndices_;

protected:
    // Data size plus one header per 8224-byte piece the base write makes.
    uint32_t splitRecordSize();
    // Fields of data_, 0 where the data is too short to hold them.
    uint8_t field8(size_t offset) const;
    uint16_t field16(size_t offset) const;
    uint32_t field32(size_t offset) const;
    // Resizes data_ to dataSize() and returns its start.
    uint8_t *prepareData();
    // After a derived read: the record is written again from its fields, in
    // its own size and pieces, not in those it was read in.
    uint32_t afterRead(uint32_t consumed);
    uint32_t afterFixedRead(uint32_t consumed, uint32_t size);
};

// Reads the records at p one after the other until a record with stopCode
// (not consumed) or the end of the bytes. take(code, at, left) reads a record
// it wants and returns the bytes consumed, or 0 to have it read over and
// dropped. Gives the stop record's position and sets stopped, or gives
// available when the bytes ran out first.
template <class Take>
uint32_t readRecordsUntil(const uint8_t *p, uint32_t available, uint16_t stopCode, bool &stopped, Take take)
{
    stopped = false;
    uint32_t pos = 0;
    while (available - pos >= 4) {
        const uint8_t *at = p + pos;
        const uint16_t code = uint16_t(at[0] | (at[1] << 8));
        if (code == stopCode) {
            stopped = true;
            return pos;
        }
        uint32_t n = take(code, at, available - pos);
        if (n == 0) {
            Record skipped;
            n = skipped.read(at, available - pos);
        }
        pos += n;
    }
    return available;
}

// EOF (0x000A): no data; closes every substream.
class EofRecord : public Record
{
public:
    static constexpr uint16_t code = 0x000A;
    EofRecord();
};

} // namespace BiffXl
