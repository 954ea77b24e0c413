/*
 * Encodes a book into its workbook stream and reuses the row blocks that did not change since the
 * last encode. encode() first brings each sheet's cell bytes and the shared string table up to
 * date, then works out positions from record sizes, and last writes the globals and sheet records
 * as pieces around the shared cell bytes. Each block remembers the string table's state before it,
 * which lets a later save cut the table back to that point. The loadsBack flags gathered on the
 * way let loadsBackAsIs() tell whether a read of the same file can be skipped.
 */
#include "bookencoding.h"

#include "bookmodel.h"
#include "rk.h"
#include "rowblockbuilder.h"
#include "textcodec.h"

#include <algorithm>

namespace BiffXl {

namespace {

constexpr int rowsPerBlock = RowBlockBuilder::rowsPerBlock;
constexpr uint64_t maxStreamBytes = 0xFFFFFFFFu - 0xFFFFu;

// A cell that its records give back unchanged when the file is loaded.
bool loadsBack(const CellEntry &cell)
{
    // One cell with a span marks its whole sheet as not loading back, so reading the file again
    // then takes the full parse.
    if (cell.rowSpan_ != 1 || cell.columnSpan_ != 1)
        return false;
    switch (cell.type()) {
    case CellEntry::EMPTY:
    case CellEntry::DOUBLE:
        return true;
    case CellEntry::INTEGER:
        return cell.integer_ >= rkIntegerMin && cell.integer_ <= rkIntegerMax;
    case CellEntry::STRING:
        // Loading enters narrow strings through latin1ToUtf8, so the text must come out of that
        // conversion byte for byte.
        return isLatin1(cell.narrow_) && latin1ToUtf8(utf8ToLatin1(cell.narrow_)) == cell.narrow_;
    case CellEntry::WSTRING:
        return !cell.wide_.empty();
    default:
        return false;
    }
}

} // namespace

void BookEncoding::invalidate()
{
    sheets_.clear();
    pieces_.clear();
    fresh_ = true;
}

BookEncoding::Block BookEncoding::encodeBlock(const SheetModel &model, int first, int end,
                                              std::vector<uint8_t> &cells)
{
    Block b;
    // The mark has to be taken before build() adds this block's strings; cutBackTo() later uses it
    // to drop them and everything after them.
    b.strings = strings_.mark();
    Worksheet::CellTable::RowBlock block;
    RowBlockBuilder::build(model, first, end, strings_, block);
    b.beforeDbCell = RowBlockBuilder::assignOffsets(block);
    b.offset = cells.size();
    b.size = b.beforeDbCell + block.dbCell_.recordSize();
    cells.resize(b.offset + b.size);
    block.write(cells.data() + b.offset);
    RowBlockBuilder::mergedRanges(model, first, end, b.ranges);
    const size_t columns = size_t(model.columnCount());
    for (int r = first; r < end; ++r) {
        const std::vector<CellEntry> &row = model.rows_[size_t(r)];
        // Cells past the sheet's width are not saved.
        b.loadsBack = b.loadsBack && row.size() == columns;
        // A row may be shorter or longer than the sheet is wide. The loop stays within both
        // limits, and the size test above has already marked such a block as not loading back.
        for (size_t c = 0; c < columns && c < row.size(); ++c) {
            b.loadsBack = b.loadsBack && loadsBack(row[c]);
            if (row[c].type() != CellEntry::EMPTY) {
                b.lastFilledRow = r;
                b.lastFilledColumn = std::max(b.lastFilledColumn, int(c));
            }
        }
    }
    return b;
}

bool BookEncoding::sheetLoadsBack(const SheetModel &model, const Sheet &sheet) const
{
    int lastRow = -1;
    int lastColumn = -1;
    for (const Block &b : sheet.blocks) {
        if (!b.loadsBack)
            return false;
        lastRow = std::max(lastRow, b.lastFilledRow);
        lastColumn = std::max(lastColumn, b.lastFilledColumn);
    }
    // Loading sizes a sheet by its filled cells; a sheet of empty cells
    // comes back as one cell without a format.
    if (lastRow < 0)
        return model.rowCount() == 1 && model.columnCount() == 1 && model.rows_[0][0].xfIndex_ == 0;
    // Loading ends the sheet at its last filled row and column. With 10 rows and the last filled
    // cell in row index 8, a load would give 9 rows, so the sheet does not match.
    return lastRow == model.rowCount() - 1 && lastColumn == model.columnCount() - 1;
}

bool BookEncoding::encode(BookModel &book, std::vector<CompoundStream::Piece> &pieces, uint64_t &size,
                          std::string &error)
{
    const size_t sheetCount = book.sheetModels_.size();
    // Dropping the old pieces first releases their shares of the cell bytes, so use_count() below
    // counts other holders only. If encode() then fails, the empty list makes loadsBackAsIs()
    // return false.
    pieces_.clear();
    if (sheets_.size() != sheetCount)
        invalidate();
    if (fresh_) {
        strings_.clear();
        sheets_.assign(sheetCount, Sheet());
        fresh_ = false;
    }

    // Blocks before the first changed one are kept; from there on every
    // block is encoded again, since string indexes may shift.
    bool redo = false;
    for (size_t i = 0; i < sheetCount; ++i) {
        SheetModel &model = *book.sheetModels_[i];
        Sheet &sheet = sheets_[i];
        const int rows = model.rowCount();
        const size_t blocks = size_t((rows + rowsPerBlock - 1) / rowsPerBlock);
        size_t first = 0;
        // The first block to encode is the smallest of the changed block, the number of blocks
        // held and the number needed: a change in block 2 with 5 held and 6 needed gives 2. A new
        // column count affects every row, so first stays 0.
        if (!redo && sheet.columns == model.columnCount())
            first = std::min({size_t(std::max(model.changedFrom_, 0) / rowsPerBlock), sheet.blocks.size(), blocks});
        // The count is compared as well because a sheet that lost rows can have first equal to
        // blocks and still hold blocks that must go.
        if (redo || first < blocks || sheet.blocks.size() != blocks) {
            // The string table is cut back once, at the first block that changed in the whole
            // book. Later blocks and sheets then add their strings again in order; a second cut
            // would drop strings just added.
            if (!redo)
                strings_.cutBackTo(first < sheet.blocks.size() ? sheet.blocks[first].strings : sheet.stringsAfter);
            // This stays set for the sheets that follow: a change in the second sheet keeps the
            // first one's blocks but encodes the third from its first block.
            redo = true;
            // Bytes a held file still shares are never changed under it.
            if (sheet.cells.use_count() > 1)
                sheet.cells = std::make_shared<std::vector<uint8_t>>(*sheet.cells);
            std::vector<uint8_t> &cells = *sheet.cells;
            cells.resize(first < sheet.blocks.size() ? sheet.blocks[first].offset : cells.size());
            sheet.blocks.resize(first);
            for (size_t b = first; b < blocks; ++b) {
                const int begin = int(b) * rowsPerBlock;
                sheet.blocks.push_back(encodeBlock(model, begin, std::min(rows, begin + rowsPerBlock), cells));
            }
        }
        sheet.rows = rows;
        sheet.columns = model.columnCount();
        sheet.stringsAfter = strings_.mark();
        sheet.loadsBack = sheetLoadsBack(model, sheet);
        // A value equal to the row count means that no row has changed since this encode;
        // loadsBackAsIs() tests for it.
        model.changedFrom_ = rows;
    }

    // Sheet records and positions, from the sizes alone.
    Workbook &globals = book.globals_;
    book.worksheets_.assign(sheetCount, Worksheet());
    // The string table must be complete by now, since it is part of the globals and its size moves
    // every sheet after it.
    uint64_t position = globals.recordSize();
    for (size_t i = 0; i < sheetCount; ++i) {
        Worksheet &ws = book.worksheets_[i];
        book.setSheetRecords(int(i), ws);
        for (const Block &b : sheets_[i].blocks)
            ws.mergedCells_.ranges_.insert(ws.mergedCells_.ranges_.end(), b.ranges.begin(), b.ranges.end());
        if (i < globals.boundSheets_.size())
            globals.boundSheets_[i].position_ = uint32_t(position);
        position += ws.sizeBeforeCells();
        for (size_t j = 0; j < sheets_[i].blocks.size(); ++j) {
            // INDEX needs the stream position of each DBCELL record. A block at 1000 with 300
            // bytes before its DBCELL and 340 in all puts 1300 in the slot and starts the next
            // block at 1340.
            const Block &b = sheets_[i].blocks[j];
            position += b.beforeDbCell;
            ws.index_.dbCellPositions_[j] = uint32_t(position);
            position += b.size - b.beforeDbCell;
        }
        position += ws.recordSize() - ws.sizeBeforeCells();
    }
    // The positions above were cut to 32 bits when stored, so they hold only if the 64-bit sum
    // passes this test.
    if (position > maxStreamBytes) {
        error = "workbook too large";
        return false;
    }

    pieces_.reserve(1 + 3 * sheetCount);
    auto globalsBytes = std::make_shared<std::vector<uint8_t>>(globals.recordSize(), 0);
    globals.write(globalsBytes->data());
    pieces_.push_back(std::move(globalsBytes));
    for (size_t i = 0; i < sheetCount; ++i) {
        Worksheet &ws = book.worksheets_[i];
        const uint32_t before = ws.sizeBeforeCells();
        const uint32_t whole = ws.recordSize();
        // The sheet has no row blocks of its own here, so its records are written in one go and
        // then split where the cell bytes belong.
        std::vector<uint8_t> records(whole, 0);
        ws.write(records.data());
        pieces_.push_back(std::make_shared<std::vector<uint8_t>>(records.begin(), records.begin() + before));
        if (!sheets_[i].cells->empty())
            pieces_.push_back(sheets_[i].cells);
        pieces_.push_back(std::make_shared<std::vector<uint8_t>>(records.begin() + before, records.end()));
    }
    size_ = position;
    pieces = pieces_;
    size = size_;
    return true;
}

bool BookEncoding::loadsBackAsIs(BookModel &book) const
{
    if (fresh_ || pieces_.empty() || sheets_.size() != book.sheetModels_.size())
        return false;
    for (size_t i = 0; i < sheets_.size(); ++i) {
        const SheetModel &model = *book.sheetModels_[i];
        const Sheet &sheet = sheets_[i];
        if (!sheet.loadsBack || model.changedFrom_ < model.rowCount() || sheet.rows != model.rowCount()
            || sheet.columns != model.columnCount())
            return false;
    }
    // Formats below 164 are built in and never written; the rest of the
    // globals must be what the file holds.
    Workbook &globals = book.globals_;
    for (const Workbook::Format &f : globals.formats_) {
        if (f.index_ < 164)
            return false;
    }
    // Writing the globals again finds changes that touch no cell, such as a renamed sheet, whose
    // name is kept in these records.
    std::vector<uint8_t> now(globals.recordSize(), 0);
    globals.write(now.data());
    return now == *pieces_.front();
}

} // namespace BiffXl
