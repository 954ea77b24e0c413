/*
 * Reads and writes a formula cell's record together with the records that may trail it: at most
 * one companion (array, shared formula or table) and then a string. Formula drives the sequence,
 * and followingCode_ selects the companion for reading, sizing and writing alike. Each part parses
 * its fixed fields from the loaded record data and puts them back at the same offsets, with any
 * formula bytes behind them. The size methods have to agree with what the write methods produce.
 */
#include "cellblock.h"

#include "bytes.h"
#include "textcodec.h"
#include "xlunicoderichextendedstring.h"

#include <algorithm>

namespace BiffXl {

using Formula = CellBlock::Formula;

// fixed is the byte count ahead of the formula. It has to be set before dataSize() runs, which
// adds the formula's length to it: an Array with no formula yet starts at 12.
Formula::FormulaPart::FormulaPart(uint16_t recordCode, uint32_t fixed) : fixed_(fixed)
{
    code_ = recordCode;
    FormulaPart::dataSize();
    FormulaPart::recordSize();
}

uint32_t Formula::FormulaPart::dataSize() { return dataSize_ = fixed_ + uint32_t(formula_.size()); }

uint32_t Formula::FormulaPart::recordSize() { return splitRecordSize(); }

uint32_t Formula::FormulaPart::readFormula(uint32_t consumed)
{
    // Everything past the fixed fields is the formula, so 30 data bytes in an Array leave 18. The
    // min keeps the start inside data_ when the record is shorter than its fixed part; the formula
    // is then empty.
    formula_.assign(data_.begin() + std::min<size_t>(fixed_, data_.size()), data_.end());
    return afterRead(consumed);
}

Formula::Array::Array() : FormulaPart(code, 12) {}

uint32_t Formula::Array::read(const uint8_t *p, uint32_t available)
{
    // The record has to be loaded first, because the fields and the formula are taken from its
    // data.
    const uint32_t consumed = Record::read(p, available);
    firstRow_ = field16(0);
    lastRow_ = field16(2);
    firstColumn_ = field8(4);
    lastColumn_ = field8(5);
    options_ = field16(6);
    reserved_ = field32(8);
    return readFormula(consumed);
}

uint32_t Formula::Array::write(uint8_t *out)
{
    uint8_t *d = prepareData();
    putU16(d, firstRow_);
    putU16(d + 2, lastRow_);
    d[4] = firstColumn_;
    d[5] = lastColumn_;
    putU16(d + 6, options_);
    putU32(d + 8, reserved_);
    // The offset must equal the fixed size given to the constructor, or readFormula() would cut
    // the formula at another place.
    std::copy(formula_.begin(), formula_.end(), d + 12);
    return Record::write(out);
}

// The code is a parameter so that ShrFmla1 can share this layout under its own record code.
Formula::ShrFmla::ShrFmla(uint16_t recordCode) : FormulaPart(recordCode, 8) {}

uint32_t Formula::ShrFmla::read(const uint8_t *p, uint32_t available)
{
    const uint32_t consumed = Record::read(p, available);
    firstRow_ = field16(0);
    lastRow_ = field16(2);
    firstColumn_ = field8(4);
    lastColumn_ = field8(5);
    useCount_ = field16(6);
    return readFormula(consumed);
}

uint32_t Formula::ShrFmla::write(uint8_t *out)
{
    uint8_t *d = prepareData();
    putU16(d, firstRow_);
    putU16(d + 2, lastRow_);
    d[4] = firstColumn_;
    d[5] = lastColumn_;
    putU16(d + 6, useCount_);
    std::copy(formula_.begin(), formula_.end(), d + 8);
    return Record::write(out);
}

Formula::ShrFmla1::ShrFmla1() : ShrFmla(code) {}

Formula::Table::Table()
{
    code_ = code;
    dataSize_ = 16;
    // The 16 data bytes plus the 4-byte record header.
    recordSize_ = 20;
}

uint32_t Formula::Table::read(const uint8_t *p, uint32_t available)
{
    const uint32_t consumed = Record::read(p, available);
    firstRow_ = field16(0);
    lastRow_ = field16(2);
    firstColumn_ = field8(4);
    lastColumn_ = field8(5);
    options_ = field16(6);
    inputRow_ = field16(8);
    inputColumn_ = field16(10);
    inputRow2_ = field16(12);
    inputColumn2_ = field16(14);
    return afterFixedRead(consumed, 16);
}

uint32_t Formula::Table::write(uint8_t *out)
{
    uint8_t *d = prepareData();
    putU16(d, firstRow_);
    putU16(d + 2, lastRow_);
    d[4] = firstColumn_;
    d[5] = lastColumn_;
    putU16(d + 6, options_);
    putU16(d + 8, inputRow_);
    putU16(d + 10, inputColumn_);
    putU16(d + 12, inputRow2_);
    putU16(d + 14, inputColumn2_);
    return Record::write(out);
}

Formula::String::String()
{
    code_ = code;
    dataSize();
    recordSize();
}

void Formula::String::setText(const std::u16string &text)
{
    // Longer text is cut to the limit. Empty text clears hasText_, which makes both sizes 0 and
    // keeps the record from being written.
    text_ = text.substr(0, XLUnicodeRichExtendedString::maxCharacters);
    hasText_ = !text_.empty();
    // Texts that are not Latin-1 can only be kept in 16-bit characters.
    if (!fitsLatin1(text_))
        sixteenBit_ = 1;
}

uint32_t Formula::String::read(const uint8_t *p, uint32_t available)
{
    const uint32_t consumed = Record::read(p, available);
    const uint16_t count = field16(0);
    sixteenBit_ = field8(2) & 1;
    text_.clear();
    const size_t width = sixteenBit_ ? 2 : 1;
    // Two count bytes and a flag byte precede the characters. The stated count is capped by what
    // the data holds: count 10 in 16-bit form with 13 data bytes gives (13 - 3) / 2 = 5
    // characters.
    const size_t n = data_.size() >= 3 ? std::min<size_t>(count, (data_.size() - 3) / width) : 0;
    for (size_t i = 0; i < n; ++i)
        text_ += sixteenBit_ ? char16_t(field16(3 + 2 * i)) : char16_t(field8(3 + i));
    hasText_ = !text_.empty();
    return afterRead(consumed);
}

uint32_t Formula::String::write(uint8_t *out)
{
    uint8_t *d = prepareData();
    if (!hasText_)
        return 0;
    // Has to be the same test as in dataSize(), since it decides how many bytes the characters
    // take.
    const bool wide = sixteenBit_ || !fitsLatin1(text_);
    putU16(d, uint16_t(text_.size()));
    d[2] = wide ? 1 : 0;
    for (size_t i = 0; i < text_.size(); ++i) {
        if (wide)
            putU16(d + 3 + 2 * i, text_[i]);
        else
            d[3 + i] = uint8_t(text_[i]);
    }
    return Record::write(out);
}

uint32_t Formula::String::dataSize()
{
    if (!hasText_)
        return dataSize_ = 0;
    const bool wide = sixteenBit_ || !fitsLatin1(text_);
    // "AB" takes 5 bytes in 8-bit form and 7 in 16-bit form.
    return dataSize_ = 3 + uint32_t(text_.size()) * (wide ? 2 : 1);
}

uint32_t Formula::String::recordSize()
{
    if (!hasText_)
        return recordSize_ = 0;
    return splitRecordSize();
}

Formula::Formula()
{
    code_ = code;
    Formula::dataSize();
    ownSize();
}

Record *Formula::companion()
{
    // The pointer is to a member of this object, so the caller doesn't own it. Null means that no
    // companion takes part in reading, sizing or writing.
    switch (followingCode_) {
    case Table::code:
        return &tableRecord_;
    case ShrFmla::code:
        return &sharedFormula_;
    case Array::code:
        return &arrayRecord_;
    case ShrFmla1::code:
        return &sharedFormula1_;
    default:
        return nullptr;
    }
}

// These are the top two bytes of a little-endian double. Both being 0xFF would make it a NaN, so
// no finite number is mistaken for another kind of result.
bool Formula::resultIsNumber() const { return !(result_[6] == 0xFF && result_[7] == 0xFF); }

double Formula::resultValue() const { return getDouble(result_); }

uint32_t Formula::read(const uint8_t *p, uint32_t available)
{
    uint32_t consumed = Record::read(p, available);
    row_ = field16(0);
    column_ = field16(2);
    xfIndex_ = field16(4);
    for (size_t i = 0; i < 8; ++i)
        result_[i] = field8(6 + i);
    options_ = field16(14);
    reserved_ = field32(16);
    formula_.assign(data_.begin() + std::min<size_t>(20, data_.size()), data_.end());
    afterRead(consumed);
    followingCode_ = noFollowing;
    // A further record needs at least its 4-byte header.
    if (available - consumed >= 4) {
        const uint16_t next = getU16(p + consumed);
        // Set before the call because companion() selects by it. An unknown code is reset below
        // and consumed stays put, leaving that record to the caller.
        followingCode_ = next;
        if (Record *c = companion())
            consumed += c->read(p + consumed, available - consumed);
        else
            followingCode_ = noFollowing;
    }
    // Starts afresh so that text from an earlier read doesn't survive when no string record
    // follows.
    stringRecord_ = String();
    if (available - consumed >= 4 && getU16(p + consumed) == String::code)
        consumed += stringRecord_.read(p + consumed, available - consumed);
    return consumed;
}

uint32_t Formula::dataSize() { return dataSize_ = 20 + uint32_t(formula_.size()); }

// Covers this record alone; recordSize() adds the companion and the string.
uint32_t Formula::ownSize() { return splitRecordSize(); }

uint32_t Formula::recordSize()
{
    uint32_t size = ownSize();
    if (Record *c = companion())
        size += c->recordSize();
    size += stringRecord_.recordSize();
    return size;
}

uint32_t Formula::write(uint8_t *out)
{
    uint8_t *d = prepareData();
    putU16(d, row_);
    putU16(d + 2, column_);
    putU16(d + 4, xfIndex_);
    std::copy(result_, result_ + 8, d + 6);
    putU16(d + 14, options_);
    // Zero goes out whatever was read, and the member is cleared to match the written bytes.
    reserved_ = 0;
    putU32(d + 16, 0);
    std::copy(formula_.begin(), formula_.end(), d + 20);
    // Each write returns its byte count, which places the next record. Companion before string is
    // the order read() expects.
    uint32_t n = Record::write(out);
    if (Record *c = companion())
        n += c->write(out + n);
    if (stringRecord_.hasText())
        n += stringRecord_.write(out + n);
    return n;
}

} // namespace BiffXl
