/*
 * Joins a record and the CONTINUE records after it into one buffer, and cuts that buffer into
 * pieces again when writing. The offsets in continueIndices_ link the two directions: each marks
 * where a further piece starts in data_. With offsets present, write cuts exactly there; without
 * them it cuts by maxPiece.
 */
#include "record.h"

#include "bytes.h"

#include <algorithm>
#include <cstring>

namespace BiffXl {

Record::Record() = default;
Record::~Record() = default;

uint32_t Record::read(const uint8_t *p, uint32_t available)
{
    data_.clear();
    continueIndices_.clear();
    dataSize_ = 0;
    recordSize_ = 0;
    // The members are reset before this check, so a failed read leaves an empty record.
    if (available < 4)
        return 0;
    code_ = getU16(p);
    // A record cut by the stream's end keeps what is there.
    dataSize_ = std::min<uint32_t>(getU16(p + 2), available - 4);
    data_.assign(p + 4, p + 4 + dataSize_);
    recordSize_ = dataSize_ + 4;
    // recordSize_ never exceeds available, so the unsigned subtraction cannot wrap.
    while (available - recordSize_ >= 4 && getU16(p + recordSize_) == continueCode) {
        const uint32_t n = std::min<uint32_t>(getU16(p + recordSize_ + 2), available - recordSize_ - 4);
        // The offset is taken before the piece is appended: after 8224 bytes of data, the first
        // index is 8224.
        continueIndices_.push_back(dataSize_);
        const uint8_t *piece = p + recordSize_ + 4;
        data_.insert(data_.end(), piece, piece + n);
        dataSize_ += n;
        recordSize_ += n + 4;
    }
    return recordSize_;
}

uint32_t Record::write(uint8_t *out)
{
    putU16(out, code_);
    const uint8_t *data = data_.data();
    if (continueIndices_.empty()) {
        uint32_t done = std::min(dataSize_, maxPiece);
        putU16(out + 2, uint16_t(done));
        if (done)
            std::memcpy(out + 4, data, done);
        uint32_t written = done + 4;
        // For 10000 bytes the first piece takes 8224 and this loop writes the other 1776, giving
        // 10008 with both headers.
        while (done < dataSize_) {
            const uint32_t n = std::min(dataSize_ - done, maxPiece);
            putU16(out + written, continueCode);
            putU16(out + written + 2, uint16_t(n));
            std::memcpy(out + written + 4, data + done, n);
            done += n;
            written += n + 4;
        }
        return written;
    }
    uint32_t begin = 0;
    uint32_t written = 0;
    // One pass more than there are cuts, because the last piece runs from the last cut to
    // dataSize_.
    for (size_t i = 0; i <= continueIndices_.size(); ++i) {
        const uint32_t end = i < continueIndices_.size() ? continueIndices_[i] : dataSize_;
        if (i > 0)
            putU16(out + written, continueCode);
        putU16(out + written + 2, uint16_t(end - begin));
        if (end > begin)
            std::memcpy(out + written + 4, data + begin, end - begin);
        written += end - begin + 4;
        begin = end;
    }
    return written;
}

uint32_t Record::dataSize() { return dataSize_; }

uint32_t Record::recordSize() { return recordSize_; }

uint32_t Record::splitRecordSize()
{
    const uint32_t size = dataSize();
    // Empty data still needs one header. 8225 bytes need two pieces, so 8233 bytes in all.
    const uint32_t pieces = size <= maxPiece ? 1 : (size + maxPiece - 1) / maxPiece;
    recordSize_ = size + 4 * pieces;
    return recordSize_;
}

uint8_t Record::field8(size_t offset) const { return offset < data_.size() ? data_[offset] : 0; }

uint16_t Record::field16(size_t offset) const
{
    return offset + 2 <= data_.size() ? getU16(data_.data() + offset) : 0;
}

uint32_t Record::field32(size_t offset) const
{
    return offset + 4 <= data_.size() ? getU32(data_.data() + offset) : 0;
}

uint8_t *Record::prepareData()
{
    // dataSize() is virtual, so a derived class decides the length here. Bytes it does not fill
    // stay zero.
    data_.assign(dataSize(), 0);
    dataSize_ = uint32_t(data_.size());
    return data_.data();
}

uint32_t Record::afterRead(uint32_t consumed)
{
    // Without the old cuts, the base write splits by maxPiece.
    continueIndices_.clear();
    return consumed;
}

uint32_t Record::afterFixedRead(uint32_t consumed, uint32_t size)
{
    dataSize_ = size;
    recordSize_ = size + 4;
    return afterRead(consumed);
}

EofRecord::EofRecord() { code_ = code; }

} // namespace BiffXl
