/*
 * Measures, writes and reads one worksheet substream by passing the work down to its parts: the
 * cell table, its row blocks, and their rows, cells and DBCELL. Writing follows a fixed record
 * order, whatever order the records were read in. Reading picks a part by record code, and a ROW
 * record hands control to the cell table, which takes as many row blocks as follow each other. An
 * EOF found inside a row block travels up as EofReached, and each level adds its own offset.
 * Positions in INDEX and DBCELL are written as they stand, so they must be set beforehand.
 */
#include "worksheet.h"

#include "bytes.h"
#include "cellblock.h"

namespace BiffXl {

using RowBlock = Worksheet::CellTable::RowBlock;

Worksheet::Worksheet() : bof_(BOF::worksheetType) {}

// The four terms must match the records write() puts ahead of the cell table; a record added there
// has to be added here as well.
uint32_t Worksheet::sizeBeforeCells()
{
    return bof_.recordSize() + index_.recordSize() + colInfos_.recordSize() + dimensions_.recordSize();
}

uint32_t Worksheet::recordSize()
{
    return sizeBeforeCells() + cellTable_.recordSize() + window2_.recordSize() + mergedCells_.recordSize()
           + eof_.recordSize();
}

uint32_t Worksheet::write(uint8_t *out)
{
    uint32_t n = bof_.write(out);
    n += index_.write(out + n);
    n += colInfos_.write(out + n);
    n += dimensions_.write(out + n);
    n += cellTable_.write(out + n);
    n += window2_.write(out + n);
    n += mergedCells_.write(out + n);
    n += eof_.write(out + n);
    return n;
}

uint32_t Worksheet::read(const uint8_t *p, uint32_t available)
{
    bool atEof = false;
    try {
        const uint32_t pos = readRecordsUntil(
            p, available, EofRecord::code, atEof, [&](uint16_t code, const uint8_t *at, uint32_t left) {
                switch (code) {
                case ColInfo::code:
                    return colInfos_.read(at, left);
                case MergedCells::code:
                    return mergedCells_.read(at, left);
                case Dimensions::code:
                    return dimensions_.read(at, left);
                case RowBlock::Row::code:
                    // The table counts from this ROW, while the caller needs a count from the BOF.
                    // With the ROW at 500 and 144 bytes consumed, the rethrown value is 644.
                    try {
                        return cellTable_.read(at, left);
                    } catch (const EofReached &eof) {
                        throw EofReached{uint32_t(at - p) + eof.consumed};
                    }
                case Index::code:
                    return index_.read(at, left);
                case Window2::code:
                    return window2_.read(at, left);
                case BOF::code: {
                    // As in the globals: the worksheet stays a worksheet.
                    const uint32_t n = bof_.read(at, left);
                    bof_.type_ = BOF::worksheetType;
                    return n;
                }
                default:
                    return 0u;
                }
            });
        // The scan stops in front of the EOF, so its 4 header bytes are added here.
        return atEof ? pos + 4 : pos;
    } catch (const EofReached &eof) {
        // A row block met the EOF before its DBCELL: the worksheet ends there.
        return eof.consumed;
    }
}

uint32_t Worksheet::CellTable::read(const uint8_t *p, uint32_t available)
{
    uint32_t pos = 0;
    while (available - pos >= 4 && getU16(p + pos) == RowBlock::Row::code) {
        // The block joins the table before it is read, so the rows and cells gathered before an
        // early EOF are kept when the exception passes through.
        rowBlocks_.emplace_back();
        try {
            pos += rowBlocks_.back().read(p + pos, available - pos);
        } catch (const EofReached &eof) {
            throw EofReached{pos + eof.consumed};
        }
    }
    return pos;
}

uint32_t Worksheet::CellTable::write(uint8_t *out)
{
    uint32_t n = 0;
    for (RowBlock &b : rowBlocks_)
        n += b.write(out + n);
    return n;
}

uint32_t Worksheet::CellTable::recordSize()
{
    uint32_t n = 0;
    for (RowBlock &b : rowBlocks_)
        n += b.recordSize();
    return n;
}

uint32_t RowBlock::read(const uint8_t *p, uint32_t available)
{
    bool atDbCell = false;
    const uint32_t pos =
        readRecordsUntil(p, available, DBCell::code, atDbCell, [&](uint16_t code, const uint8_t *at, uint32_t left) {
            if (CellBlock::isCellCode(code)) {
                auto cell = std::make_shared<CellBlock>();
                const uint32_t n = cell->read(at, left);
                cellBlocks_.push_back(std::move(cell));
                return n;
            }
            if (code == Row::code) {
                rows_.emplace_back();
                return rows_.back().read(at, left);
            }
            if (code == EofRecord::code) {
                Record eof;
                throw EofReached{uint32_t(at - p) + eof.read(at, left)};
            }
            return 0u;
        });
    return atDbCell ? pos + dbCell_.read(p + pos, available - pos) : pos;
}

// Rows go out before all cells even if they were interleaved on reading, and a DBCELL closes the
// block even when none was read.
uint32_t RowBlock::write(uint8_t *out)
{
    uint32_t n = 0;
    for (Row &r : rows_)
        n += r.write(out + n);
    for (const std::shared_ptr<CellBlock> &c : cellBlocks_)
        n += c->write(out + n);
    return n + dbCell_.write(out + n);
}

uint32_t RowBlock::recordSize()
{
    uint32_t n = 0;
    for (Row &r : rows_)
        n += r.recordSize();
    for (const std::shared_ptr<CellBlock> &c : cellBlocks_)
        n += c->recordSize();
    return n + dbCell_.recordSize();
}

} // namespace BiffXl
