/*
 * Turns a book into a workbook stream and a stream back into a book. writeToFile() creates a file
 * and takes the stream from the kept encoding, while writeStream() rebuilds all records through
 * buildStream() and puts them into the file already held. Loading runs from readFromFile() through
 * loadStream(): parse() fills the globals and worksheets, pairSheetNames() matches names to
 * sheets, and buildSheetModels() makes the cells. Whatever replaces records or sheets as a whole
 * calls forgetEncoding() first, since the encoding shares the string table in globals_.
 */
#include "bookmodel.h"

#include "bytes.h"
#include "cellblock.h"
#include "compoundfilereader.h"
#include "rowblockbuilder.h"
#include "stringtablebuilder.h"
#include "textcodec.h"

#include <algorithm>

namespace BiffXl {

namespace {

using RowBlock = Worksheet::CellTable::RowBlock;
constexpr int rowsPerBlock = RowBlockBuilder::rowsPerBlock;
// A loaded sheet's table is never allowed more cells than this, unless the
// stream is large enough to hold them; a tiny file cannot claim gigabytes.
constexpr uint64_t minimumCellAllowance = uint64_t(1) << 16;
constexpr uint64_t cellsPerStreamByte = 16;

} // namespace

void BookModel::startBlank(int sheetCount)
{
    forgetEncoding();
    globals_ = Workbook();
    worksheets_.clear();
    globals_.fonts_.resize(1);
    globals_.xfs_.resize(21);
    globals_.styles_.resize(6);
    globals_.boundSheets_.resize(1);
    worksheets_.resize(1);
    buildSheetModels();
    // The first sheet is made above, so the loop starts at 1: a count of 3 adds two more, and a
    // count of 0 still leaves one sheet.
    for (int i = 1; i < sheetCount; ++i)
        addSheet(-1);
}

void BookModel::buildRecords()
{
    // The builder below clears and refills the same string table that encoding_ works on, so the
    // marks kept there would no longer fit it.
    forgetEncoding();
    worksheets_.clear();
    worksheets_.resize(sheetModels_.size());
    StringTableBuilder strings(globals_.sst_);
    strings.clear();

    for (size_t i = 0; i < sheetModels_.size(); ++i) {
        const SheetModel &model = *sheetModels_[i];
        Worksheet &sheet = worksheets_[i];
        setSheetRecords(int(i), sheet);
        const int rows = model.rowCount();
        sheet.cellTable_.rowBlocks_.resize(size_t((rows + rowsPerBlock - 1) / rowsPerBlock));
        // Blocks start at multiples of rowsPerBlock and the last one may be shorter. A sheet
        // without rows gets no block.
        for (int first = 0; first < rows; first += rowsPerBlock) {
            const int end = std::min(rows, first + rowsPerBlock);
            RowBlockBuilder::build(model, first, end, strings,
                                   sheet.cellTable_.rowBlocks_[size_t(first / rowsPerBlock)]);
        }
        RowBlockBuilder::mergedRanges(model, 0, rows, sheet.mergedCells_.ranges_);
    }
}

void BookModel::setSheetRecords(int index, Worksheet &sheet) const
{
    const SheetModel &model = *sheetModels_[size_t(index)];
    const int rows = model.rowCount();
    const int columns = model.columnCount();
    const size_t blocks = size_t((rows + rowsPerBlock - 1) / rowsPerBlock);
    sheet.index_.firstRow_ = 0;
    sheet.index_.lastRowPlus1_ = uint32_t(rows);
    // The slots are only reserved here. Their number sets the size of INDEX, so it must be right
    // before positions are computed; encode() or assignRowBlockOffsets() fills in the values.
    sheet.index_.dbCellPositions_.assign(blocks, 0);
    sheet.dimensions_.firstRow_ = 0;
    sheet.dimensions_.lastRowPlus1_ = uint32_t(rows);
    sheet.dimensions_.firstColumn_ = 0;
    sheet.dimensions_.lastColumnPlus1_ = uint16_t(columns);
    sheet.colInfos_.colInfos_ = model.columnWidths_.colInfos_;
    // Only the first sheet may keep the selected option, so that a book does not open with several
    // sheets selected.
    if (index > 0)
        sheet.window2_.options_ &= uint16_t(~Worksheet::Window2::selected);
}

void BookModel::forgetEncoding()
{
    encoding_.invalidate();
    // The record of the saved file goes too, so the next readFromFile() parses the file instead of
    // keeping the cells in memory.
    saved_ = SavedFile();
}

// Sheets follow the globals without gaps: globals of 500 bytes and a first sheet of 200 put the
// sheets at 500 and 700.
void BookModel::assignSheetPositions()
{
    uint32_t position = globals_.recordSize();
    for (size_t i = 0; i < globals_.boundSheets_.size() && i < worksheets_.size(); ++i) {
        globals_.boundSheets_[i].position_ = position;
        position += worksheets_[i].recordSize();
    }
}

// Needs the sheet positions from assignSheetPositions(), because the DBCELL positions count from
// the start of the stream and not from the sheet.
void BookModel::assignRowBlockOffsets()
{
    for (size_t i = 0; i < worksheets_.size() && i < globals_.boundSheets_.size(); ++i) {
        Worksheet &sheet = worksheets_[i];
        uint32_t p = globals_.boundSheets_[i].position_ + sheet.sizeBeforeCells();
        std::vector<RowBlock> &blocks = sheet.cellTable_.rowBlocks_;
        for (size_t j = 0; j < blocks.size(); ++j) {
            p += RowBlockBuilder::assignOffsets(blocks[j]);
            if (j < sheet.index_.dbCellPositions_.size())
                sheet.index_.dbCellPositions_[j] = p;
            p += blocks[j].dbCell_.recordSize();
        }
    }
}

void BookModel::assignStreamOffsets()
{
    assignSheetPositions();
    assignRowBlockOffsets();
}

// The buffer must hold the record sizes of the globals and all worksheets added up, and the
// positions must be assigned before, as they are written as they stand.
uint32_t BookModel::writeWorkbookStream(uint8_t *out)
{
    uint32_t n = globals_.write(out);
    for (Worksheet &sheet : worksheets_)
        n += sheet.write(out + n);
    return n;
}

bool BookModel::buildStream(std::vector<uint8_t> &out)
{
    buildRecords();
    assignSheetPositions();
    assignRowBlockOffsets();
    // The sum is kept in 64 bits so that a book too large for 32-bit positions shows here, before
    // the buffer is allocated.
    uint64_t size = globals_.recordSize();
    for (Worksheet &sheet : worksheets_)
        size += sheet.recordSize();
    if (size > 0xFFFFFFFFu - 0xFFFFu) {
        error_ = "workbook too large";
        errorCode_ = 0;
        return false;
    }
    out.assign(size_t(size), 0);
    writeWorkbookStream(out.data());
    return true;
}

bool BookModel::writeStream()
{
    // This replaces the stream inside a file that is already open; writeToFile() is the one that
    // creates a file.
    if (!file_.isOpen()) {
        error_ = "no file held";
        errorCode_ = 0;
        return false;
    }
    std::vector<uint8_t> buffer;
    if (!buildStream(buffer))
        return false;
    if (file_.writeStream(std::string(streamName), buffer, buffer.size()) != StorageFile::Success) {
        error_ = file_.lastError();
        errorCode_ = file_.lastErrorCode();
        return false;
    }
    return true;
}

bool BookModel::writeToFile(const std::u16string &path) { return writeToFile(utf16ToUtf8(path)); }

bool BookModel::writeToFile(const std::string &path)
{
    // Cleared before anything can fail, so that a save that stops halfway is never taken for the
    // file that matches memory.
    saved_ = SavedFile();
    errorCode_ = 0;
    releaseFile();
    if (!file_.create(path) || file_.createStream(std::string(streamName)) != StorageFile::Success) {
        error_ = file_.lastError();
        errorCode_ = file_.lastErrorCode();
        return false;
    }
    std::vector<CompoundStream::Piece> pieces;
    uint64_t size = 0;
    if (!encoding_.encode(*this, pieces, size, error_))
        return false;
    if (file_.replaceStream(std::string(streamName), std::move(pieces), size) != StorageFile::Success) {
        error_ = file_.lastError();
        errorCode_ = file_.lastErrorCode();
        return false;
    }
    // Set only after the stream is in place, so the identity describes the finished file.
    // readFromFile() hands it to adopt() when the same path is read next.
    saved_.path = path;
    saved_.identity = file_.identity();
    saved_.valid = true;
    return true;
}

bool BookModel::readFromFile(const std::u16string &path) { return readFromFile(utf16ToUtf8(path)); }

bool BookModel::readFromFile(const std::string &path)
{
    releaseFile();
    error_.clear();
    // The file just written holds what memory holds: hold it again as it is.
    if (saved_.valid && saved_.path == path && encoding_.loadsBackAsIs(*this)) {
        CompoundStream stream;
        stream.name = utf8ToUtf16(streamName);
        stream.pieces = encoding_.pieces();
        stream.size = encoding_.size();
        std::vector<CompoundStream> streams;
        streams.push_back(std::move(stream));
        if (file_.adopt(path, StorageFile::Read | StorageFile::Write, saved_.identity, std::move(streams)))
            return true;
    }
    if (!file_.open(path, StorageFile::Read | StorageFile::Write)) {
        error_ = file_.lastError();
        errorCode_ = file_.lastErrorCode();
        return false;
    }
    std::vector<uint8_t> bytes;
    if (file_.readWholeStream(std::string(streamName), bytes) != StorageFile::Success) {
        error_ = file_.lastError();
        errorCode_ = file_.lastErrorCode();
    }
    loadStream(bytes.data(), uint32_t(bytes.size()));
    return true;
}

bool BookModel::isWholeWorkbook(const std::vector<uint8_t> &bytes)
{
    CompoundFileReader reader;
    if (!reader.parse(bytes.data(), bytes.size()))
        return false;
    const std::u16string name = utf8ToUtf16(streamName);
    for (const CompoundStream &s : reader.streams()) {
        if (!sameStreamName(s.name, name))
            continue;
        // parse() takes a 32-bit length, so a longer stream is refused rather than cut. An empty
        // or unreadable one cannot be a whole workbook either.
        if (!s.readable || s.length() == 0 || s.length() > 0xFFFFFFFFu)
            return false;
        std::vector<uint8_t> stream(size_t(s.length()));
        s.copyTo(stream.data(), stream.size());
        // A save cut short leaves zeros where records should be: the parse
        // then stops before the stream's end.
        BookModel probe;
        return probe.parse(stream.data(), uint32_t(stream.size())) == stream.size() && !probe.worksheets_.empty();
    }
    return false;
}

// parse() appends worksheets to what is there, so the old records must go first. Names are paired
// before the models are built, so each model has a name at its index from the start.
void BookModel::loadStream(const uint8_t *bytes, uint32_t length)
{
    forgetEncoding();
    globals_ = Workbook();
    worksheets_.clear();
    parse(bytes, length);
    pairSheetNames();
    buildSheetModels();
}

// Returns how many bytes were taken up. isWholeWorkbook() compares this with the stream's length
// to find a stream that breaks off.
uint32_t BookModel::parse(const uint8_t *bytes, uint32_t length)
{
    if (length < 2 || getU16(bytes) != BOF::code)
        return 0;
    uint32_t pos = 0;
    // Eight bytes are needed to look at a BOF: four of header, two of version and the two of the
    // type, which is why the type is read at offset 6.
    while (length - pos >= 8 && getU16(bytes + pos) == BOF::code) {
        const uint16_t type = getU16(bytes + pos + 6);
        uint32_t n = 0;
        if (type == BOF::globalsType) {
            n = globals_.read(bytes + pos, length - pos);
        } else if (type == BOF::worksheetType) {
            worksheets_.emplace_back();
            n = worksheets_.back().read(bytes + pos, length - pos);
        } else {
            Record bof;
            n = bof.read(bytes + pos, length - pos);
        }
        // A substream that takes no bytes would leave pos where it is and repeat the loop for
        // ever.
        if (n == 0)
            break;
        pos += n;
    }
    return pos;
}

void BookModel::buildSheetModels()
{
    // The cells all sheets together may claim, from the bytes of their cell
    // records: a small file cannot make its sheets allocate gigabytes.
    uint64_t recordBytes = 0;
    for (Worksheet &sheet : worksheets_) {
        for (RowBlock &block : sheet.cellTable_.rowBlocks_) {
            for (const std::shared_ptr<CellBlock> &cell : block.cellBlocks_)
                recordBytes += cell->recordSize();
        }
    }
    // Cell records of 1,000 bytes would allow 16,000 cells, so the minimum of 65,536 applies;
    // 100,000 bytes allow 1,600,000. The sheets share this one figure, and each lowers it for
    // those after it.
    uint64_t allowance = std::max(minimumCellAllowance, cellsPerStreamByte * recordBytes);
    sheetModels_.clear();
    for (size_t i = 0; i < worksheets_.size(); ++i) {
        sheetModels_.push_back(buildSheetModel(int(i), allowance));
        sheetModels_.back()->columnWidths_.colInfos_ = worksheets_[i].colInfos_.colInfos_;
    }
}

// Problems are joined into one text, with sheets counted from 1: a note on index 1 after an
// earlier one adds "; sheet 2: " and the text.
void BookModel::noteLoadProblem(int index, const std::string &what)
{
    error_ += (error_.empty() ? "sheet " : "; sheet ") + std::to_string(index + 1) + ": " + what;
}

// Goes over the cell records twice: first to find the last filled row and column, then, with the
// table at its full size, to enter values and formats. Merged ranges come last, as spans on their
// first cell.
std::shared_ptr<SheetModel> BookModel::buildSheetModel(int index, uint64_t &allowance)
{
    auto model = std::make_shared<SheetModel>(this, index);
    Worksheet &sheet = worksheets_[size_t(index)];
    int maxRow = -1;
    int maxColumn = -1;
    bool pastLastColumn = false;
    for (RowBlock &block : sheet.cellTable_.rowBlocks_) {
        for (const std::shared_ptr<CellBlock> &cell : block.cellBlocks_) {
            const int type = cell->type();
            int last = cell->column();
            // These records hold a run of cells and give the column of the first: a run of 4 from
            // column 3 ends at column 6. An empty run counts as its one start column.
            if (type == CellBlock::MulRK::code || type == CellBlock::MulBlank::code) {
                const size_t n = type == CellBlock::MulRK::code ? cell->as<CellBlock::MulRK>()->entries_.size()
                                                                : cell->as<CellBlock::MulBlank>()->xfIndexes_.size();
                last += n == 0 ? 0 : int(n) - 1;
            }
            // Columns past the sheet's 256 are left out, and said so.
            if (last >= SheetModel::maxColumns) {
                pastLastColumn = true;
                if (cell->column() >= SheetModel::maxColumns || type != CellBlock::MulBlank::code)
                    continue;
            }
            // Blank cells carry a format but no value and do not make the sheet larger.
            // BookEncoding::sheetLoadsBack() relies on the same rule.
            if (type == CellBlock::Blank::code || type == CellBlock::MulBlank::code)
                continue;
            maxRow = std::max(maxRow, int(cell->row()));
            maxColumn = std::max(maxColumn, last);
        }
    }
    if (pastLastColumn)
        noteLoadProblem(index, "cells past column 256 are left out");
    int rows = maxRow + 1;
    const int columns = maxColumn + 1;
    // A sheet with no filled cell keeps the model as it was constructed, and the formats of its
    // blank cells are not taken over.
    if (rows <= 0 || columns <= 0)
        return model;
    if (uint64_t(rows) * uint64_t(columns) > allowance) {
        // Rows are cut, not columns: 1,000 rows of 256 columns against 65,536 allowed cells leave
        // 256 rows, and the note names row 257 as the first left out. At least one row is kept.
        rows = int(std::max<uint64_t>(allowance / uint64_t(columns), 1));
        noteLoadProblem(index, "the book claims more cells than its records hold; rows from "
                                   + std::to_string(rows + 1) + " on are left out");
    }
    // The one row always kept may need more than is left, so the subtraction is limited to stop
    // the unsigned value from wrapping round.
    allowance -= std::min(allowance, uint64_t(rows) * uint64_t(columns));
    // Asking for the last cell brings the table to its full size; the code below indexes rows and
    // cells directly and depends on that.
    model->entryAt(rows - 1, columns - 1);

    const Workbook::SharedStringTable &sst = globals_.sst_;
    bool missingString = false;
    for (RowBlock &block : sheet.cellTable_.rowBlocks_) {
        for (const std::shared_ptr<CellBlock> &holder : block.cellBlocks_) {
            const int r = holder->row();
            const int c = holder->column();
            // Skips cells in rows cut off by the allowance and blank cells that start outside the
            // filled area.
            if (r >= rows || c >= columns)
                continue;
            std::vector<CellEntry> &row = model->rows_[size_t(r)];
            CellEntry &cell = row[size_t(c)];
            switch (holder->type()) {
            case CellBlock::Formula::code: {
                const CellBlock::Formula &f = *holder->as<CellBlock::Formula>();
                cell.enterFormula(f);
                cell.xfIndex_ = f.xfIndex_;
                break;
            }
            case CellBlock::MulRK::code: {
                const auto &entries = holder->as<CellBlock::MulRK>()->entries_;
                for (size_t k = 0; k < entries.size() && c + int(k) < columns; ++k) {
                    row[size_t(c) + k].enterRK(entries[k].rk);
                    row[size_t(c) + k].xfIndex_ = entries[k].xfIndex;
                }
                break;
            }
            case CellBlock::MulBlank::code: {
                const auto &xfs = holder->as<CellBlock::MulBlank>()->xfIndexes_;
                // A run of formats may go past the last filled column. This row alone then grows
                // to hold it, up to the column limit: 5 formats from column 254 end at 256, so the
                // last three are dropped.
                const size_t end = std::min<size_t>(size_t(c) + xfs.size(), SheetModel::maxColumns);
                if (row.size() < end)
                    row.resize(end);
                for (size_t k = size_t(c); k < end; ++k)
                    row[k].xfIndex_ = xfs[k - size_t(c)];
                break;
            }
            case CellBlock::LabelSST::code: {
                const CellBlock::LabelSST &label = *holder->as<CellBlock::LabelSST>();
                cell.xfIndex_ = label.xfIndex_;
                // The cell keeps its format but gets no text. The flag gives one note for the
                // sheet, however many cells are affected.
                if (label.sstIndex_ >= sst.strings_.size()) {
                    missingString = true;
                    break;
                }
                const XLUnicodeRichExtendedString &s = sst.strings_[label.sstIndex_];
                if (s.isWide())
                    cell.enterWideText(s.wide_);
                else
                    cell.enterText(latin1ToUtf8(s.narrow_));
                break;
            }
            case CellBlock::Blank::code:
                cell.xfIndex_ = holder->as<CellBlock::Blank>()->xfIndex_;
                break;
            case CellBlock::Number::code:
                cell.enterDouble(holder->as<CellBlock::Number>()->value_);
                cell.xfIndex_ = holder->as<CellBlock::Number>()->xfIndex_;
                break;
            case CellBlock::BoolErr::code: {
                const CellBlock::BoolErr &b = *holder->as<CellBlock::BoolErr>();
                // Booleans become the integers 1 and 0. A record that holds an error code enters
                // no value, just the format.
                if (b.isError_ == 0)
                    cell.enterInt(b.value_ ? 1 : 0);
                cell.xfIndex_ = b.xfIndex_;
                break;
            }
            case CellBlock::RK::code:
                cell.enterRK(holder->as<CellBlock::RK>()->rk_);
                cell.xfIndex_ = holder->as<CellBlock::RK>()->xfIndex_;
                break;
            default:
                break;
            }
        }
    }

    if (missingString)
        noteLoadProblem(index, "texts missing from the shared strings are left out");
    for (const Worksheet::MergedCells::MergedCell &range : sheet.mergedCells_.ranges_) {
        // The span is stored on the range's top-left cell, so that cell must exist. The column is
        // compared with this row's own length because rows can differ in length.
        if (range.firstRow_ >= rows || range.firstColumn_ >= model->rows_[range.firstRow_].size())
            continue;
        CellEntry &cell = model->rows_[range.firstRow_][range.firstColumn_];
        // Both ends of a range are included, so rows 2 to 4 span 3. A range whose end lies before
        // its start counts as a single row or column.
        cell.rowSpan_ = uint16_t(range.lastRow_ >= range.firstRow_ ? range.lastRow_ - range.firstRow_ + 1 : 1);
        cell.columnSpan_ =
            uint16_t(range.lastColumn_ >= range.firstColumn_ ? range.lastColumn_ - range.firstColumn_ + 1 : 1);
    }
    return model;
}

} // namespace BiffXl
