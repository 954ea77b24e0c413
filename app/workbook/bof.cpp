/*
 * Reads and writes the BOF record's fields at fixed offsets in the body that the Record base class
 * holds.
 */
#include "bof.h"

#include "bytes.h"

namespace BiffXl {

BOF::BOF(uint16_t type) : type_(type)
{
    code_ = code;
    // Four two-byte and two four-byte fields make 16 body bytes; the four-byte record header
    // brings the record to 20.
    dataSize_ = 16;
    recordSize_ = 20;
}

uint32_t BOF::read(const uint8_t *p, uint32_t available)
{
    const uint32_t consumed = Record::read(p, available);
    version_ = field16(0);
    type_ = field16(2);
    build_ = field16(4);
    year_ = field16(6);
    history_ = field32(8);
    lowestVersion_ = field32(12);
    return afterFixedRead(consumed, 16);
}

uint32_t BOF::write(uint8_t *out)
{
    uint8_t *d = prepareData();
    putU16(d, version_);
    putU16(d + 2, type_);
    putU16(d + 4, build_);
    putU16(d + 6, year_);
    putU32(d + 8, history_);
    putU32(d + 12, lowestVersion_);
    return Record::write(out);
}

} // namespace BiffXl
