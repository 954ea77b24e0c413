/*
 * Writes, measures and reads the globals by passing a position from record to record. write and
 * recordSize walk the same records under the same conditions and must be changed together, because
 * the buffer for write is sized beforehand. read takes records in whatever order they come, while
 * write puts them in one fixed order.
 */
#include "workbook.h"

#include "bytes.h"

namespace BiffXl {

Workbook::Workbook() : bof_(BOF::globalsType) {}

// The buffer needs recordSize() bytes. Sheet positions are written as they stand, so they have to
// be set before.
uint32_t Workbook::write(uint8_t *out)
{
    uint32_t n = bof_.write(out);
    n += window1_.write(out + n);
    for (Font &f : fonts_)
        n += f.write(out + n);
    for (Format &f : formats_) {
        // Index 163 is left out and 164 is written; recordSize has the same test.
        if (f.index_ > Format::lastBuiltIn)
            n += f.write(out + n);
    }
    for (XF &x : xfs_)
        n += x.write(out + n);
    for (Style &s : styles_)
        n += s.write(out + n);
    for (BoundSheet &b : boundSheets_)
        n += b.write(out + n);
    n += sst_.write(out + n);
    n += eof_.write(out + n);
    return n;
}

uint32_t Workbook::recordSize()
{
    uint32_t n = bof_.recordSize() + window1_.recordSize();
    for (Font &f : fonts_)
        n += f.recordSize();
    for (Format &f : formats_) {
        if (f.index_ > Format::lastBuiltIn)
            n += f.recordSize();
    }
    for (XF &x : xfs_)
        n += x.recordSize();
    for (Style &s : styles_)
        n += s.recordSize();
    for (BoundSheet &b : boundSheets_)
        n += b.recordSize();
    return n + sst_.recordSize() + eof_.recordSize();
}

// Adds to the lists without emptying them, so a second read appends to the first.
uint32_t Workbook::read(const uint8_t *p, uint32_t available)
{
    bool atEof = false;
    const uint32_t pos =
        readRecordsUntil(p, available, EofRecord::code, atEof, [&](uint16_t code, const uint8_t *at, uint32_t left) {
            switch (code) {
            case Font::code:
                fonts_.emplace_back();
                return fonts_.back().read(at, left);
            case Window1::code:
                return window1_.read(at, left);
            case BoundSheet::code:
                boundSheets_.emplace_back();
                return boundSheets_.back().read(at, left);
            case XF::code:
                xfs_.emplace_back();
                return xfs_.back().read(at, left);
            case SharedStringTable::code:
                return sst_.read(at, left);
            case Style::code:
                styles_.emplace_back();
                return styles_.back().read(at, left);
            case Format::code:
                formats_.emplace_back();
                return formats_.back().read(at, left);
            case BOF::code: {
                // A later BOF overwrites the first but never the substream's
                // kind: written again, the globals must still read as globals.
                const uint32_t n = bof_.read(at, left);
                bof_.type_ = BOF::globalsType;
                return n;
            }
            // Records of other kinds are stored in no member and are therefore missing when the
            // globals are written again.
            default:
                return 0u;
            }
        });
    // Without an EOF the substream ends with the bytes; what was read stays.
    return atEof ? pos + 4 : pos;
}

} // namespace BiffXl
