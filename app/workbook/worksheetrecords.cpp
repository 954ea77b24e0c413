/*
 * Converts the worksheet's structural records between their byte layout and plain fields. A read
 * lets Record::read load the payload into data_ and then picks fields by byte offset; a write
 * fills the buffer from prepareData() at the same offsets and hands over to Record::write. The
 * offsets in each pair of methods, and the sizes set in the constructors, therefore have to change
 * together. INDEX, DBCELL, the COLINFO list and the merged ranges vary in length and work out
 * their sizes from their vectors.
 */
#include "worksheet.h"

#include "bytes.h"

#include <algorithm>

namespace BiffXl {

// The position list starts with one entry, so a new INDEX has 16 + 4 = 20 data bytes.
Worksheet::Index::Index()
{
    code_ = code;
    dataSize();
    recordSize();
}

uint32_t Worksheet::Index::read(const uint8_t *p, uint32_t available)
{
    const uint32_t consumed = Record::read(p, available);
    reserved_ = field32(0);
    firstRow_ = field32(4);
    lastRowPlus1_ = field32(8);
    defaultColumnWidthPosition_ = field32(12);
    dbCellPositions_.clear();
    // Payloads of 16 bytes or less carry no positions, and the test also keeps the unsigned
    // subtraction below from wrapping.
    if (data_.size() > 16) {
        // There is one position per block of 32 rows. Rows 0 to 32 give lastRowPlus1_ 33, so rows
        // is 32 and promised is 2; an empty range of 0 to 0 gives -1, which divides to 0 and still
        // promises 1. Signed 64-bit arithmetic lets a reversed range go negative and be raised to
        // 0, and the payload length caps the result.
        const int64_t rows = int64_t(lastRowPlus1_) - int64_t(firstRow_) - 1;
        const int64_t promised = rows / 32 + 1;
        const size_t n = std::min<size_t>(size_t(std::max<int64_t>(promised, 0)), (data_.size() - 16) / 4);
        for (size_t i = 0; i < n; ++i)
            dbCellPositions_.push_back(field32(16 + 4 * i));
    }
    return afterRead(consumed);
}

uint32_t Worksheet::Index::write(uint8_t *out)
{
    uint8_t *d = prepareData();
    putU32(d, reserved_);
    putU32(d + 4, firstRow_);
    putU32(d + 8, lastRowPlus1_);
    putU32(d + 12, defaultColumnWidthPosition_);
    for (size_t i = 0; i < dbCellPositions_.size(); ++i)
        putU32(d + 16 + 4 * i, dbCellPositions_[i]);
    return Record::write(out);
}

// Recomputed on each call because the public vector can change at any time; the 16 covers the four
// fixed 32-bit fields.
uint32_t Worksheet::Index::dataSize() { return dataSize_ = 16 + 4 * uint32_t(dbCellPositions_.size()); }

uint32_t Worksheet::Index::recordSize() { return splitRecordSize(); }

// Six 16-bit fields make 12 data bytes, and the 4-byte record header brings the total to 16.
Worksheet::ColInfo::ColInfo()
{
    code_ = code;
    dataSize_ = 12;
    recordSize_ = 16;
}

uint32_t Worksheet::ColInfo::read(const uint8_t *p, uint32_t available)
{
    const uint32_t consumed = Record::read(p, available);
    firstColumn_ = field16(0);
    lastColumn_ = field16(2);
    width_ = field16(4);
    xfIndex_ = field16(6);
    options_ = field16(8);
    reserved_ = field16(10);
    return afterFixedRead(consumed, 12);
}

uint32_t Worksheet::ColInfo::write(uint8_t *out)
{
    uint8_t *d = prepareData();
    putU16(d, firstColumn_);
    putU16(d + 2, lastColumn_);
    putU16(d + 4, width_);
    putU16(d + 6, xfIndex_);
    putU16(d + 8, options_);
    putU16(d + 10, reserved_);
    return Record::write(out);
}

// An empty list takes no bytes in the stream.
Worksheet::ColInfos::ColInfos() { recordSize_ = 0; }

// Called once per COLINFO met by Worksheet::read, so the list keeps stream order.
uint32_t Worksheet::ColInfos::read(const uint8_t *p, uint32_t available)
{
    colInfos_.emplace_back();
    return colInfos_.back().read(p, available);
}

uint32_t Worksheet::ColInfos::write(uint8_t *out)
{
    uint32_t n = 0;
    for (ColInfo &c : colInfos_)
        n += c.write(out + n);
    return n;
}

uint32_t Worksheet::ColInfos::dataSize() { return recordSize(); }

uint32_t Worksheet::ColInfos::recordSize()
{
    uint32_t n = 0;
    for (ColInfo &c : colInfos_)
        n += c.recordSize();
    return recordSize_ = n;
}

// Two 32-bit row bounds and three 16-bit fields make 14 data bytes; rows are wider than columns
// here, so the offsets are not evenly spaced.
Worksheet::Dimensions::Dimensions()
{
    code_ = code;
    dataSize_ = 14;
    recordSize_ = 18;
}

uint32_t Worksheet::Dimensions::read(const uint8_t *p, uint32_t available)
{
    const uint32_t consumed = Record::read(p, available);
    firstRow_ = field32(0);
    lastRowPlus1_ = field32(4);
    firstColumn_ = field16(8);
    lastColumnPlus1_ = field16(10);
    reserved_ = field16(12);
    return afterFixedRead(consumed, 14);
}

uint32_t Worksheet::Dimensions::write(uint8_t *out)
{
    uint8_t *d = prepareData();
    putU32(d, firstRow_);
    putU32(d + 4, lastRowPlus1_);
    putU16(d + 8, firstColumn_);
    putU16(d + 10, lastColumnPlus1_);
    putU16(d + 12, reserved_);
    return Record::write(out);
}

// Six 16-bit fields and the 32-bit options_ make 16 data bytes.
Worksheet::CellTable::RowBlock::Row::Row()
{
    code_ = code;
    dataSize_ = 16;
    recordSize_ = 20;
}

uint32_t Worksheet::CellTable::RowBlock::Row::read(const uint8_t *p, uint32_t available)
{
    const uint32_t consumed = Record::read(p, available);
    rowIndex_ = field16(0);
    firstColumn_ = field16(2);
    lastColumnPlus1_ = field16(4);
    height_ = field16(6);
    reserved1_ = field16(8);
    reserved2_ = field16(10);
    options_ = field32(12);
    return afterFixedRead(consumed, 16);
}

uint32_t Worksheet::CellTable::RowBlock::Row::write(uint8_t *out)
{
    uint8_t *d = prepareData();
    putU16(d, rowIndex_);
    putU16(d + 2, firstColumn_);
    putU16(d + 4, lastColumnPlus1_);
    putU16(d + 6, height_);
    putU16(d + 8, reserved1_);
    putU16(d + 10, reserved2_);
    putU32(d + 12, options_);
    return Record::write(out);
}

// With no row offsets yet, the data is just the 4 bytes of firstRowOffset_.
Worksheet::CellTable::RowBlock::DBCell::DBCell()
{
    code_ = code;
    dataSize();
    recordSize();
}

uint32_t Worksheet::CellTable::RowBlock::DBCell::read(const uint8_t *p, uint32_t available)
{
    const uint32_t consumed = Record::read(p, available);
    firstRowOffset_ = field32(0);
    rowOffsets_.clear();
    // The size test sits in the loop condition because data_.size() - 4 is unsigned and would wrap
    // for a shorter payload. A payload of 10 bytes yields (10 - 4) / 2 = 3 offsets; an odd last
    // byte is ignored.
    for (size_t i = 0; data_.size() >= 4 && i < (data_.size() - 4) / 2; ++i)
        rowOffsets_.push_back(field16(4 + 2 * i));
    return afterRead(consumed);
}

uint32_t Worksheet::CellTable::RowBlock::DBCell::write(uint8_t *out)
{
    uint8_t *d = prepareData();
    putU32(d, firstRowOffset_);
    for (size_t i = 0; i < rowOffsets_.size(); ++i)
        putU16(d + 4 + 2 * i, rowOffsets_[i]);
    return Record::write(out);
}

uint32_t Worksheet::CellTable::RowBlock::DBCell::dataSize()
{
    return dataSize_ = 4 + 2 * uint32_t(rowOffsets_.size());
}

uint32_t Worksheet::CellTable::RowBlock::DBCell::recordSize() { return splitRecordSize(); }

// Seven 16-bit fields and the 32-bit reserved2_ make 18 data bytes.
Worksheet::Window2::Window2()
{
    code_ = code;
    dataSize_ = 18;
    recordSize_ = 22;
}

uint32_t Worksheet::Window2::read(const uint8_t *p, uint32_t available)
{
    const uint32_t consumed = Record::read(p, available);
    options_ = field16(0);
    topRow_ = field16(2);
    leftColumn_ = field16(4);
    gridColour_ = field16(6);
    reserved1_ = field16(8);
    pageBreakZoom_ = field16(10);
    normalZoom_ = field16(12);
    reserved2_ = field32(14);
    return afterFixedRead(consumed, 18);
}

uint32_t Worksheet::Window2::write(uint8_t *out)
{
    uint8_t *d = prepareData();
    putU16(d, options_);
    putU16(d + 2, topRow_);
    putU16(d + 4, leftColumn_);
    putU16(d + 6, gridColour_);
    putU16(d + 8, reserved1_);
    putU16(d + 10, pageBreakZoom_);
    putU16(d + 12, normalZoom_);
    putU32(d + 14, reserved2_);
    return Record::write(out);
}

// Ranges have no header of their own, so the caller must make sure that 8 bytes are present. Both
// rows come before both columns.
uint32_t Worksheet::MergedCells::MergedCell::read(const uint8_t *p)
{
    firstRow_ = getU16(p);
    lastRow_ = getU16(p + 2);
    firstColumn_ = getU16(p + 4);
    lastColumn_ = getU16(p + 6);
    return 8;
}

uint32_t Worksheet::MergedCells::MergedCell::write(uint8_t *out) const
{
    putU16(out, firstRow_);
    putU16(out + 2, lastRow_);
    putU16(out + 4, firstColumn_);
    putU16(out + 6, lastColumn_);
    return 8;
}

// Appends to ranges_, so several MERGEDCELLS records in one sheet build a single list. A record
// with another code consumes nothing.
uint32_t Worksheet::MergedCells::read(const uint8_t *p, uint32_t available)
{
    if (available < 4 || getU16(p) != code)
        return 0;
    Record r;
    const uint32_t consumed = r.read(p, available);
    if (r.data_.size() >= 2) {
        // The stored count is trusted only as far as the payload reaches: a count of 5 in 26 bytes
        // gives (26 - 2) / 8 = 3 ranges.
        const size_t n = std::min<size_t>(getU16(r.data_.data()), (r.data_.size() - 2) / 8);
        for (size_t i = 0; i < n; ++i) {
            ranges_.emplace_back();
            ranges_.back().read(r.data_.data() + 2 + 8 * i);
        }
    }
    return consumed;
}

// Splits the list so that each record stays within the BIFF8 limit of 8224 data bytes: 1027 ranges
// need 2 + 8 * 1027 = 8218. For 2000 ranges it writes records of 1027 and 973; an empty list
// writes nothing.
uint32_t Worksheet::MergedCells::write(uint8_t *out) const
{
    uint32_t n = 0;
    for (size_t first = 0; first < ranges_.size(); first += perRecord) {
        const uint32_t count = uint32_t(std::min<size_t>(perRecord, ranges_.size() - first));
        putU16(out + n, code);
        putU16(out + n + 2, uint16_t(2 + 8 * count));
        putU16(out + n + 4, uint16_t(count));
        n += 6;
        for (uint32_t i = 0; i < count; ++i)
            n += ranges_[first + i].write(out + n);
    }
    return n;
}

// Each record adds 6 bytes, header and count, with the number of records rounded up. For 2000
// ranges that is 16000 + 12 = 16012, matching write().
uint32_t Worksheet::MergedCells::recordSize() const
{
    const uint32_t n = uint32_t(ranges_.size());
    return 8 * n + 6 * ((n + perRecord - 1) / perRecord);
}

} // namespace BiffXl
