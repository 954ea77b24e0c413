/*
 * Reads and writes the cell records of a worksheet: blank, boolean or error, shared string, number
 * and RK cells, and the two records that cover a run of columns in one row. A read first lets
 * Record::read take in the raw bytes and then picks the fields out of the data by offset; a write
 * fills the buffer from prepareData() at the same offsets and hands over to Record::write. Row,
 * first column and, in the single-cell records, the format index share offsets 0, 2 and 4. The
 * single-cell records have a fixed size, while the run records derive theirs from the number of
 * entries.
 */
#include "cellblock.h"

#include "bytes.h"

#include <algorithm>

namespace BiffXl {

namespace {
// The record size adds the four header bytes, a 16-bit code and a 16-bit length, to the data: 6
// data bytes make a record of 10.
template <class T> void initFixed(T &r, uint16_t code, uint32_t size)
{
    r.code_ = code;
    r.dataSize_ = size;
    r.recordSize_ = size + 4;
}
} // namespace

CellBlock::Blank::Blank() { initFixed(*this, code, 6); }

// Record::read has to come first, since the field calls take only an offset into the data it
// loaded.
uint32_t CellBlock::Blank::read(const uint8_t *p, uint32_t available)
{
    const uint32_t consumed = Record::read(p, available);
    row_ = field16(0);
    column_ = field16(2);
    xfIndex_ = field16(4);
    return afterFixedRead(consumed, 6);
}

// The offsets here must stay the mirror image of those in read(), or a record would not survive
// being read and written again.
uint32_t CellBlock::Blank::write(uint8_t *out)
{
    uint8_t *d = prepareData();
    putU16(d, row_);
    putU16(d + 2, column_);
    putU16(d + 4, xfIndex_);
    return Record::write(out);
}

CellBlock::BoolErr::BoolErr() { initFixed(*this, code, 8); }

uint32_t CellBlock::BoolErr::read(const uint8_t *p, uint32_t available)
{
    const uint32_t consumed = Record::read(p, available);
    row_ = field16(0);
    column_ = field16(2);
    xfIndex_ = field16(4);
    // The value and the flag telling an error from a boolean are one byte each, which makes 8 data
    // bytes with the three 16-bit fields.
    value_ = field8(6);
    isError_ = field8(7);
    return afterFixedRead(consumed, 8);
}

uint32_t CellBlock::BoolErr::write(uint8_t *out)
{
    uint8_t *d = prepareData();
    putU16(d, row_);
    putU16(d + 2, column_);
    putU16(d + 4, xfIndex_);
    d[6] = value_;
    d[7] = isError_;
    return Record::write(out);
}

CellBlock::LabelSST::LabelSST() { initFixed(*this, code, 10); }

uint32_t CellBlock::LabelSST::read(const uint8_t *p, uint32_t available)
{
    const uint32_t consumed = Record::read(p, available);
    row_ = field16(0);
    column_ = field16(2);
    xfIndex_ = field16(4);
    // Only the index into the shared string table is kept; the text itself is not looked up here.
    sstIndex_ = field32(6);
    return afterFixedRead(consumed, 10);
}

uint32_t CellBlock::LabelSST::write(uint8_t *out)
{
    uint8_t *d = prepareData();
    putU16(d, row_);
    putU16(d + 2, column_);
    putU16(d + 4, xfIndex_);
    putU32(d + 6, sstIndex_);
    return Record::write(out);
}

CellBlock::Number::Number() { initFixed(*this, code, 14); }

uint32_t CellBlock::Number::read(const uint8_t *p, uint32_t available)
{
    const uint32_t consumed = Record::read(p, available);
    row_ = field16(0);
    column_ = field16(2);
    xfIndex_ = field16(4);
    // getDouble takes a bare pointer, so the size is checked first: 6 bytes of fields and 8 of the
    // double make 14. Shorter data gives 0.0.
    value_ = data_.size() >= 14 ? getDouble(data_.data() + 6) : 0.0;
    return afterFixedRead(consumed, 14);
}

uint32_t CellBlock::Number::write(uint8_t *out)
{
    uint8_t *d = prepareData();
    putU16(d, row_);
    putU16(d + 2, column_);
    putU16(d + 4, xfIndex_);
    putDouble(d + 6, value_);
    return Record::write(out);
}

CellBlock::RK::RK() { initFixed(*this, code, 10); }

uint32_t CellBlock::RK::read(const uint8_t *p, uint32_t available)
{
    const uint32_t consumed = Record::read(p, available);
    row_ = field16(0);
    column_ = field16(2);
    xfIndex_ = field16(4);
    // The 32 bits are kept in their encoded form and written back unchanged.
    rk_ = field32(6);
    return afterFixedRead(consumed, 10);
}

uint32_t CellBlock::RK::write(uint8_t *out)
{
    uint8_t *d = prepareData();
    putU16(d, row_);
    putU16(d + 2, column_);
    putU16(d + 4, xfIndex_);
    putU32(d + 6, rk_);
    return Record::write(out);
}

// With no entries yet, dataSize() sets 6: the row, the first column and the last column.
CellBlock::MulBlank::MulBlank()
{
    code_ = code;
    dataSize();
    recordSize();
}

// The last column is stored behind the entries, so it is found from the end of the data. It is not
// taken at its word: the entries really present decide how many are read.
uint32_t CellBlock::MulBlank::read(const uint8_t *p, uint32_t available)
{
    const uint32_t consumed = Record::read(p, available);
    row_ = field16(0);
    column_ = field16(2);
    xfIndexes_.clear();
    lastColumn_ = data_.size() >= 6 ? field16(data_.size() - 2) : column_;
    // Only the entries the data holds, and never more than a row's columns.
    if (data_.size() >= 6 && lastColumn_ >= column_) {
        // Six bytes go to the row and the two columns, and each entry takes two: 12 data bytes
        // hold 3 entries.
        const size_t stored = (data_.size() - 6) / 2;
        const size_t n = std::min<size_t>({size_t(lastColumn_ - column_) + 1, stored, 256});
        for (size_t i = 0; i < n; ++i)
            xfIndexes_.push_back(field16(4 + 2 * i));
    }
    // Makes the last column fit the entries kept. With first column 2, a stated last column 9 and
    // 3 entries stored, it becomes 4; with no entries it equals the first column.
    lastColumn_ = uint16_t(column_ + (xfIndexes_.empty() ? 0 : xfIndexes_.size() - 1));
    return afterRead(consumed);
}

uint32_t CellBlock::MulBlank::write(uint8_t *out)
{
    uint8_t *d = prepareData();
    putU16(d, row_);
    putU16(d + 2, column_);
    for (size_t i = 0; i < xfIndexes_.size(); ++i)
        putU16(d + 4 + 2 * i, xfIndexes_[i]);
    // Its offset moves with the entry count, 10 for 3 entries. The field is written as it stands,
    // so code that changes xfIndexes_ must also set lastColumn_ to match.
    putU16(d + 4 + 2 * xfIndexes_.size(), lastColumn_);
    return Record::write(out);
}

// Not a plain getter: it also stores the result in dataSize_.
uint32_t CellBlock::MulBlank::dataSize() { return dataSize_ = 6 + 2 * uint32_t(xfIndexes_.size()); }

uint32_t CellBlock::MulBlank::recordSize() { return splitRecordSize(); }

CellBlock::MulRK::MulRK()
{
    code_ = code;
    dataSize();
    recordSize();
}

// Works as MulBlank::read() does, but each entry has six bytes, a 16-bit format index and a 32-bit
// RK value.
uint32_t CellBlock::MulRK::read(const uint8_t *p, uint32_t available)
{
    const uint32_t consumed = Record::read(p, available);
    row_ = field16(0);
    column_ = field16(2);
    entries_.clear();
    lastColumn_ = data_.size() >= 6 ? field16(data_.size() - 2) : column_;
    if (data_.size() >= 6 && lastColumn_ >= column_) {
        // 24 data bytes leave 18 after the row and the two columns, hence 3 entries. A remainder
        // too short for a whole entry is dropped by the division.
        const size_t stored = (data_.size() - 6) / 6;
        const size_t n = std::min<size_t>({size_t(lastColumn_ - column_) + 1, stored, 256});
        for (size_t i = 0; i < n; ++i)
            entries_.push_back({field16(4 + 6 * i), field32(6 + 6 * i)});
    }
    lastColumn_ = uint16_t(column_ + (entries_.empty() ? 0 : entries_.size() - 1));
    return afterRead(consumed);
}

uint32_t CellBlock::MulRK::write(uint8_t *out)
{
    uint8_t *d = prepareData();
    putU16(d, row_);
    putU16(d + 2, column_);
    // Entry 1 has its format index at offset 10 and its RK value at 12. The two halves are written
    // separately, so padding inside the entry struct never reaches the file.
    for (size_t i = 0; i < entries_.size(); ++i) {
        putU16(d + 4 + 6 * i, entries_[i].xfIndex);
        putU32(d + 6 + 6 * i, entries_[i].rk);
    }
    putU16(d + 4 + 6 * entries_.size(), lastColumn_);
    return Record::write(out);
}

uint32_t CellBlock::MulRK::dataSize() { return dataSize_ = 6 + 6 * uint32_t(entries_.size()); }

uint32_t CellBlock::MulRK::recordSize() { return splitRecordSize(); }

} // namespace BiffXl
