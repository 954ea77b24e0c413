#pragma once

#include "compoundstream.h"
#include "stringtablebuilder.h"
#include "worksheet.h"

#include <memory>
#include <string>
#include <vector>

namespace BiffXl {

class BookModel;
class SheetModel;

// The encoded records of a book's last save, kept so that the next save
// encodes only what changed: the row blocks of changed rows (and those after
// them), the shared string table from the first of them on, and the records
// that depend on them (INDEX, DIMENSIONS, BOUNDSHEET positions). The stream
// it gives is byte for byte the one a full rebuild writes.
class BookEncoding
{
public:
    explicit BookEncoding(Workbook::SharedStringTable &sst) : strings_(sst) {}

    // Brings the encoding up to the book's cells and gives the workbook
    // stream as pieces; false (with the reason) when it would not fit a
    // stream. The book's globals get the new SST and sheet positions, its
    // worksheets the sheet records without row blocks.
    bool encode(BookModel &book, std::vector<CompoundStream::Piece> &pieces, uint64_t &size, std::string &error);
    // Forgets every encoded record: the next save encodes the whole book.
    void invalidate();
    // True when nothing changed since the last encode and loading its stream
    // would give back exactly the book's sheets, cells and globals.
    bool loadsBackAsIs(BookModel &book) const;
    // The stream of the last encode.
    const std::vector<CompoundStream::Piece> &pieces() const { return pieces_; }
    uint64_t size() const { return size_; }

private:
    struct Block
    {
        // Where the block's records lie in its sheet's cell bytes.
        size_t offset = 0;
        uint32_t size = 0;
        // Bytes before the DBCELL record: ROW and cell records.
        uint32_t beforeDbCell = 0;
        // The string table just before this block's cells.
        StringTableBuilder::Mark strings;
        std::vector<Worksheet::MergedCells::MergedCell> ranges;
        // Last row and column holding a cell that is not empty, -1 when none.
        int lastFilledRow = -1;
        int lastFilledColumn = -1;
        // Every cell of the block comes back unchanged from its records.
        bool loadsBack = true;
    };
    struct Sheet
    {
        // Every row block's records, one after the other, as the stream
        // holds them; a save appends to it and cuts it back.
        std::shared_ptr<std::vector<uint8_t>> cells = std::make_shared<std::vector<uint8_t>>();
        std::vector<Block> blocks;
        int rows = 0;
        int columns = -1;
        StringTableBuilder::Mark stringsAfter;
        bool loadsBack = false;
    };

    Block encodeBlock(const SheetModel &model, int first, int end, std::vector<uint8_t> &cells);
    bool sheetLoadsBack(const SheetModel &model, const Sheet &sheet) const;

    StringTableBuilder strings_;
    std::vector<Sheet> sheets_;
    std::vector<CompoundStream::Piece> pieces_;
    uint64_t size_ = 0;
    bool fresh_ = true;
};

} // namespace BiffXl
