/*
 * Translates the fields of the globals records to and from their little-endian bytes. On reading,
 * Record::read runs first and the fields are then picked out of the record's data by offset; on
 * writing, the fields are put into the prepared data and Record::write sends it out. Each offset
 * appears in both directions, so a layout change has to be made in read, write and the size
 * together.
 */
#include "workbook.h"

#include "bytes.h"

namespace BiffXl {

Workbook::Window1::Window1()
{
    code_ = code;
    // Nine fields of two bytes make 18, and the record header of code and length adds 4.
    dataSize_ = 18;
    recordSize_ = 22;
}

uint32_t Workbook::Window1::read(const uint8_t *p, uint32_t available)
{
    const uint32_t consumed = Record::read(p, available);
    // The order of this list is the order in the file, and write has the same one: entry 8,
    // tabRatio_, lies at offset 16.
    uint16_t *fields[] = {&x_, &y_, &width_, &height_, &options_, &activeSheet_, &firstVisibleTab_,
                          &selectedSheets_, &tabRatio_};
    for (size_t i = 0; i < 9; ++i)
        *fields[i] = field16(2 * i);
    return afterFixedRead(consumed, 18);
}

uint32_t Workbook::Window1::write(uint8_t *out)
{
    uint8_t *d = prepareData();
    const uint16_t fields[] = {x_, y_, width_, height_, options_, activeSheet_, firstVisibleTab_,
                               selectedSheets_, tabRatio_};
    for (size_t i = 0; i < 9; ++i)
        putU16(d + 2 * i, fields[i]);
    return Record::write(out);
}

Workbook::Font::Font()
{
    code_ = code;
    name_ = std::u16string(u"Arial");
    // The sizes depend on the name, so they are computed after it is set.
    dataSize();
    recordSize();
}

uint32_t Workbook::Font::read(const uint8_t *p, uint32_t available)
{
    const uint32_t consumed = Record::read(p, available);
    height_ = field16(0);
    options_ = field16(2);
    colourIndex_ = field16(4);
    weight_ = field16(6);
    escapement_ = field16(8);
    underline_ = field8(10);
    family_ = field8(11);
    characterSet_ = field8(12);
    reserved_ = field8(13);
    // Drops the default name, so that a record of 14 bytes or fewer ends up with an empty name
    // instead of Arial.
    name_.clear();
    if (data_.size() > 14)
        name_.read(data_.data() + 14, uint32_t(data_.size() - 14));
    return afterRead(consumed);
}

uint32_t Workbook::Font::write(uint8_t *out)
{
    uint8_t *d = prepareData();
    putU16(d, height_);
    putU16(d + 2, options_);
    putU16(d + 4, colourIndex_);
    putU16(d + 6, weight_);
    putU16(d + 8, escapement_);
    d[10] = underline_;
    d[11] = family_;
    d[12] = characterSet_;
    d[13] = reserved_;
    name_.write(d + 14);
    return Record::write(out);
}

// Computed anew at each call, because name_ is public and can change at any time.
uint32_t Workbook::Font::dataSize() { return dataSize_ = 14 + name_.dataSize(); }

// One header is enough: the longest name, 255 characters of 16 bits, takes 2 + 510 bytes, which
// makes 526 with the fixed part and is far below the 8224 of one piece.
uint32_t Workbook::Font::recordSize() { return recordSize_ = dataSize() + 4; }

Workbook::Format::Format()
{
    code_ = code;
    string_ = std::u16string(u"General");
    dataSize();
    recordSize();
}

uint32_t Workbook::Format::read(const uint8_t *p, uint32_t available)
{
    const uint32_t consumed = Record::read(p, available);
    index_ = field16(0);
    // Removes the default General, which would otherwise survive a record too short to carry a
    // string.
    string_ = std::string();
    string_.flags_ = 0xFF;
    if (data_.size() > 2)
        string_.read(data_.data() + 2, uint32_t(data_.size() - 2));
    return afterRead(consumed);
}

uint32_t Workbook::Format::write(uint8_t *out)
{
    uint8_t *d = prepareData();
    putU16(d, index_);
    string_.write(d + 2);
    return Record::write(out);
}

uint32_t Workbook::Format::dataSize() { return dataSize_ = 2 + string_.dataSize(); }

// A format or style string read from a file can pass 8224 bytes: count every piece.
uint32_t Workbook::Format::recordSize() { return splitRecordSize(); }

// The size never changes: ten bytes of small fields, two border words of four bytes and two bytes
// of fill colours make 20.
Workbook::XF::XF()
{
    code_ = code;
    dataSize_ = 20;
    recordSize_ = 24;
}

uint32_t Workbook::XF::read(const uint8_t *p, uint32_t available)
{
    const uint32_t consumed = Record::read(p, available);
    fontIndex_ = field16(0);
    formatIndex_ = field16(2);
    typeProtection_ = field16(4);
    alignment_ = field8(6);
    rotation_ = field8(7);
    indent_ = field8(8);
    usedAttributes_ = field8(9);
    // The border words start at 10 and 14, not on multiples of four, so they are fetched by byte
    // offset and not through a struct laid over the data.
    border1_ = field32(10);
    border2_ = field32(14);
    fillColours_ = field16(18);
    return afterFixedRead(consumed, 20);
}

uint32_t Workbook::XF::write(uint8_t *out)
{
    uint8_t *d = prepareData();
    putU16(d, fontIndex_);
    putU16(d + 2, formatIndex_);
    putU16(d + 4, typeProtection_);
    d[6] = alignment_;
    d[7] = rotation_;
    d[8] = indent_;
    d[9] = usedAttributes_;
    putU32(d + 10, border1_);
    putU32(d + 14, border2_);
    putU16(d + 18, fillColours_);
    return Record::write(out);
}

Workbook::Style::Style()
{
    code_ = code;
    dataSize();
    recordSize();
}

uint32_t Workbook::Style::read(const uint8_t *p, uint32_t available)
{
    const uint32_t consumed = Record::read(p, available);
    xfIndex_ = field16(0);
    name_ = std::string();
    // The word just read decides how the rest is laid out, so it has to come first. 0x8000 has bit
    // 15 set and is followed by two single bytes; 0x0010 has not and is followed by a name. A
    // named style leaves builtInId_ and outlineLevel_ as they were.
    if (isBuiltIn()) {
        builtInId_ = field8(2);
        outlineLevel_ = field8(3);
    } else if (data_.size() > 2) {
        name_.flags_ = 0xFF;
        name_.read(data_.data() + 2, uint32_t(data_.size() - 2));
    }
    return afterRead(consumed);
}

uint32_t Workbook::Style::write(uint8_t *out)
{
    uint8_t *d = prepareData();
    putU16(d, xfIndex_);
    // The same bit picks the layout here and in dataSize; if they disagreed, the name would not
    // fit the prepared bytes.
    if (isBuiltIn()) {
        d[2] = builtInId_;
        d[3] = outlineLevel_;
    } else {
        name_.write(d + 2);
    }
    return Record::write(out);
}

// A built-in style has 4 bytes of data whatever name_ holds.
uint32_t Workbook::Style::dataSize() { return dataSize_ = isBuiltIn() ? 4 : 2 + name_.dataSize(); }

uint32_t Workbook::Style::recordSize() { return splitRecordSize(); }

Workbook::BoundSheet::BoundSheet()
{
    code_ = code;
    name_ = std::string("Sheet1");
    dataSize();
    recordSize();
}

uint32_t Workbook::BoundSheet::read(const uint8_t *p, uint32_t available)
{
    const uint32_t consumed = Record::read(p, available);
    position_ = field32(0);
    visibility_ = field8(4);
    sheetType_ = field8(5);
    // Leaves no trace of the default Sheet1 when the record ends before the name.
    name_.clear();
    name_.flags_ = 0;
    if (data_.size() > 6)
        name_.read(data_.data() + 6, uint32_t(data_.size() - 6));
    return afterRead(consumed);
}

uint32_t Workbook::BoundSheet::write(uint8_t *out)
{
    uint8_t *d = prepareData();
    putU32(d, position_);
    d[4] = visibility_;
    d[5] = sheetType_;
    name_.write(d + 6);
    return Record::write(out);
}

// Sheet1 in 8-bit characters takes a count, a flag byte and 6 characters, so the data is 6 + 8 =
// 14 bytes and the record 18. The position has a fixed width, so it can be filled in later without
// moving anything.
uint32_t Workbook::BoundSheet::dataSize() { return dataSize_ = 6 + name_.dataSize(); }

// The 8-bit count keeps the data at 518 bytes or fewer, so this record is never split.
uint32_t Workbook::BoundSheet::recordSize() { return recordSize_ = dataSize() + 4; }

} // namespace BiffXl
