#include "bookmodel.h"

#include "bytes.h"
#include "cellblock.h"
#include "rk.h"
#include "textcodec.h"

#include <algorithm>
#include <unordered_map>

namespace BiffXl {

namespace {

using RowBlock = Worksheet::CellTable::RowBlock;
constexpr int rowsPerBlock = 32;
// A loaded sheet's table is never allowed more cells than this, unless the
// stream is large enough to hold them; a tiny file cannot claim gigabytes.
constexpr uint64_t minimumCellAllowance = uint64_t(1) << 20;
constexpr uint64_t cellsPerStreamByte = 16;

// Shared strings of one save, narrow (UTF-8) and wide texts kept apart.
class StringTableBuilder
{
public:
    explicit StringTableBuilder(Workbook::SharedStringTable &sst) : sst_(sst) {}

    uint32_t indexOf(const std::string &utf8)
    {
        ++sst_.total_;
        const auto found = narrow_.find(utf8);
        if (found != narrow_.end())
            return found->second;
        XLUnicodeRichExtendedString s;
        // Latin-1 texts as 8-bit strings, all others as 16-bit ones.
        if (isLatin1(utf8))
            s = utf8ToLatin1(utf8);
        else
            s = utf8ToUtf16(utf8);
        return narrow_[utf8] = append(std::move(s));
    }

    uint32_t indexOf(const std::u16string &text)
    {
        ++sst_.total_;
        const auto found = wide_.find(text);
        if (found != wide_.end())
            return found->second;
        XLUnicodeRichExtendedString s;
        s = text;
        return wide_[text] = append(std::move(s));
    }

private:
    uint32_t append(XLUnicodeRichExtendedString s)
    {
        sst_.strings_.push_back(std::move(s));
        return sst_.unique_++;
    }

    Workbook::SharedStringTable &sst_;
    std::unordered_map<std::string, uint32_t> narrow_;
    std::unordered_map<std::u16string, uint32_t> wide_;
};

std::shared_ptr<CellBlock> makeCell(uint16_t code)
{
    auto cell = std::make_shared<CellBlock>();
    cell->setType(code);
    return cell;
}

bool isRkInteger(const CellEntry &cell)
{
    return cell.type() == CellEntry::INTEGER && cell.integer_ >= rkIntegerMin && cell.integer_ <= rkIntegerMax;
}

// Appends the record(s) for the cell at (r, c) and returns the columns used.
int appendCellRecords(const std::vector<CellEntry> &row, int r, int c, int columns, StringTableBuilder &strings,
                      RowBlock &block)
{
    const CellEntry &cell = row[size_t(c)];
    const uint16_t xf = uint16_t(cell.xfIndex_);
    const auto place = [&](std::shared_ptr<CellBlock> holder) {
        holder->record()->row_ = uint16_t(r);
        holder->record()->column_ = uint16_t(c);
        block.cellBlocks_.push_back(std::move(holder));
    };
    const auto number = [&](double value) {
        auto holder = makeCell(CellBlock::Number::code);
        holder->as<CellBlock::Number>()->xfIndex_ = xf;
        holder->as<CellBlock::Number>()->value_ = value;
        place(std::move(holder));
        return 1;
    };
    // A run of RK numbers: one RK alone, MULRK for two or more.
    const auto rkRun = [&](auto belongs, auto encode) {
        int end = c + 1;
        while (end < columns && belongs(row[size_t(end)]))
            ++end;
        if (end - c == 1) {
            auto holder = makeCell(CellBlock::RK::code);
            holder->as<CellBlock::RK>()->xfIndex_ = xf;
            holder->as<CellBlock::RK>()->rk_ = encode(cell);
            place(std::move(holder));
            return 1;
        }
        auto holder = makeCell(CellBlock::MulRK::code);
        CellBlock::MulRK *mulrk = holder->as<CellBlock::MulRK>();
        mulrk->entries_.reserve(size_t(end - c));
        for (int k = c; k < end; ++k)
            mulrk->entries_.push_back({uint16_t(row[size_t(k)].xfIndex_), encode(row[size_t(k)])});
        mulrk->lastColumn_ = uint16_t(end - 1);
        place(std::move(holder));
        return end - c;
    };

    switch (cell.type()) {
    case CellEntry::INTEGER:
        // Integers outside the 30-bit RK range keep their value as a NUMBER.
        if (!isRkInteger(cell))
            return number(double(cell.integer_));
        return rkRun(isRkInteger, [](const CellEntry &e) { return rkFromInteger(e.integer_); });
    case CellEntry::DOUBLE:
        if (!rkRepresents(cell.double_))
            return number(cell.double_);
        return rkRun([](const CellEntry &e) { return e.type() == CellEntry::DOUBLE && rkRepresents(e.double_); },
                     [](const CellEntry &e) { return rkFromDouble(e.double_); });
    case CellEntry::STRING:
    case CellEntry::WSTRING: {
        auto holder = makeCell(CellBlock::LabelSST::code);
        CellBlock::LabelSST *label = holder->as<CellBlock::LabelSST>();
        label->xfIndex_ = xf;
        label->sstIndex_ =
            cell.type() == CellEntry::STRING ? strings.indexOf(cell.narrow_) : strings.indexOf(cell.wide_);
        place(std::move(holder));
        return 1;
    }
    case CellEntry::FORMULA: {
        auto holder = makeCell(CellBlock::Formula::code);
        CellBlock::Formula *f = holder->as<CellBlock::Formula>();
        f->xfIndex_ = xf;
        if (const FormulaData *data = cell.formula_.get()) {
            f->formula_ = data->expression;
            std::copy(data->result, data->result + 8, f->result_);
            f->stringRecord_.setText(data->stringResult);
            // Only a shared formula's companion is kept with the cell.
            if (data->followingCode == CellBlock::Formula::ShrFmla1::code) {
                f->followingCode_ = CellBlock::Formula::ShrFmla1::code;
                CellBlock::Formula::ShrFmla1 &s = f->sharedFormula1_;
                s.firstRow_ = data->sharedFirstRow;
                s.lastRow_ = data->sharedLastRow;
                s.firstColumn_ = data->sharedFirstColumn;
                s.lastColumn_ = data->sharedLastColumn;
                s.useCount_ = data->sharedUseCount;
                s.formula_ = data->sharedFormula;
            }
        }
        place(std::move(holder));
        return 1;
    }
    default: {
        auto holder = makeCell(CellBlock::Blank::code);
        holder->as<CellBlock::Blank>()->xfIndex_ = xf;
        place(std::move(holder));
        return 1;
    }
    }
}

} // namespace

void BookModel::startBlank(int sheetCount)
{
    globals_ = Workbook();
    worksheets_.clear();
    globals_.fonts_.resize(1);
    globals_.xfs_.resize(21);
    globals_.styles_.resize(6);
    globals_.boundSheets_.resize(1);
    worksheets_.resize(1);
    buildSheetModels();
    for (int i = 1; i < sheetCount; ++i)
        addSheet(-1);
}

void BookModel::buildRecords()
{
    worksheets_.clear();
    worksheets_.resize(sheetModels_.size());
    globals_.sst_.total_ = 0;
    globals_.sst_.unique_ = 0;
    globals_.sst_.strings_.clear();
    StringTableBuilder strings(globals_.sst_);

    for (size_t i = 0; i < sheetModels_.size(); ++i) {
        const SheetModel &model = *sheetModels_[i];
        Worksheet &sheet = worksheets_[i];
        const int rows = model.rowCount();
        const int columns = model.columnCount();
        const size_t blocks = size_t((rows + rowsPerBlock - 1) / rowsPerBlock);
        sheet.index_.firstRow_ = 0;
        sheet.index_.lastRowPlus1_ = uint32_t(rows);
        sheet.index_.dbCellPositions_.assign(blocks, 0);
        sheet.dimensions_.firstRow_ = 0;
        sheet.dimensions_.lastRowPlus1_ = uint32_t(rows);
        sheet.dimensions_.firstColumn_ = 0;
        sheet.dimensions_.lastColumnPlus1_ = uint16_t(columns);
        sheet.colInfos_.colInfos_ = model.columnWidths_.colInfos_;
        if (i > 0)
            sheet.window2_.options_ &= uint16_t(~Worksheet::Window2::selected);
        sheet.cellTable_.rowBlocks_.resize(blocks);

        for (int r = 0; r < rows; ++r) {
            RowBlock &block = sheet.cellTable_.rowBlocks_[size_t(r / rowsPerBlock)];
            const std::vector<CellEntry> &row = model.rows_[size_t(r)];
            block.rows_.emplace_back();
            block.rows_.back().rowIndex_ = uint16_t(r);
            block.rows_.back().firstColumn_ = 0;
            block.rows_.back().lastColumnPlus1_ = uint16_t(columns);
            block.dbCell_.rowOffsets_.push_back(0);
            if (r % rowsPerBlock == 0)
                block.cellBlocks_.reserve(size_t(rowsPerBlock) * size_t(columns));
            for (int c = 0; c < columns;)
                c += appendCellRecords(row, r, c, columns, strings, block);
        }

        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                const CellEntry &cell = model.rows_[size_t(r)][size_t(c)];
                if (cell.rowSpan_ <= 1 && cell.columnSpan_ <= 1)
                    continue;
                Worksheet::MergedCells::MergedCell range;
                range.firstRow_ = uint16_t(r);
                range.lastRow_ = uint16_t(r + std::max<int>(cell.rowSpan_, 1) - 1);
                range.firstColumn_ = uint16_t(c);
                range.lastColumn_ = uint16_t(c + std::max<int>(cell.columnSpan_, 1) - 1);
                sheet.mergedCells_.ranges_.push_back(range);
            }
        }
    }
}

void BookModel::assignSheetPositions()
{
    uint32_t position = globals_.recordSize();
    for (size_t i = 0; i < globals_.boundSheets_.size() && i < worksheets_.size(); ++i) {
        globals_.boundSheets_[i].position_ = position;
        position += worksheets_[i].recordSize();
    }
}

void BookModel::assignRowBlockOffsets()
{
    for (size_t i = 0; i < worksheets_.size() && i < globals_.boundSheets_.size(); ++i) {
        Worksheet &sheet = worksheets_[i];
        uint32_t p = globals_.boundSheets_[i].position_ + sheet.sizeBeforeCells();
        std::vector<RowBlock> &blocks = sheet.cellTable_.rowBlocks_;
        for (size_t j = 0; j < blocks.size(); ++j) {
            RowBlock &block = blocks[j];
            uint32_t rowBytes = 0;
            for (RowBlock::Row &row : block.rows_)
                rowBytes += row.recordSize();
            uint32_t cellBytes = 0;
            for (const std::shared_ptr<CellBlock> &cell : block.cellBlocks_)
                cellBytes += cell->recordSize();
            p += rowBytes + cellBytes;
            if (j < sheet.index_.dbCellPositions_.size())
                sheet.index_.dbCellPositions_[j] = p;
            block.dbCell_.firstRowOffset_ = rowBytes + cellBytes;
            uint16_t d = uint16_t(rowBytes - 20);
            size_t k = 0;
            for (size_t l = 0; l < block.rows_.size() && l < block.dbCell_.rowOffsets_.size(); ++l) {
                while (k < block.cellBlocks_.size()) {
                    if (block.cellBlocks_[k]->row() >= block.rows_[l].rowIndex_) {
                        block.dbCell_.rowOffsets_[l] = d;
                        break;
                    }
                    d = uint16_t(d + block.cellBlocks_[k]->recordSize());
                    ++k;
                }
                d = 0;
            }
            p += block.dbCell_.recordSize();
        }
    }
}

void BookModel::assignStreamOffsets()
{
    assignSheetPositions();
    assignRowBlockOffsets();
}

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
    uint64_t size = globals_.recordSize();
    for (Worksheet &sheet : worksheets_)
        size += sheet.recordSize();
    if (size > 0xFFFFFFFFu - 0xFFFFu) {
        error_ = "workbook too large";
        return false;
    }
    out.assign(size_t(size), 0);
    writeWorkbookStream(out.data());
    return true;
}

bool BookModel::writeStream()
{
    if (!file_.isOpen()) {
        error_ = "no file held";
        return false;
    }
    std::vector<uint8_t> buffer;
    if (!buildStream(buffer))
        return false;
    if (file_.writeStream(std::string(streamName), buffer, buffer.size()) != StorageFile::Success) {
        error_ = file_.lastError();
        return false;
    }
    return true;
}

bool BookModel::writeToFile(const std::u16string &path) { return writeToFile(utf16ToUtf8(path)); }

bool BookModel::writeToFile(const std::string &path)
{
    releaseFile();
    if (!file_.create(path) || file_.createStream(std::string(streamName)) != StorageFile::Success) {
        error_ = file_.lastError();
        return false;
    }
    return writeStream();
}

bool BookModel::readFromFile(const std::u16string &path) { return readFromFile(utf16ToUtf8(path)); }

bool BookModel::readFromFile(const std::string &path)
{
    releaseFile();
    error_.clear();
    if (!file_.open(path, StorageFile::Read | StorageFile::Write)) {
        error_ = file_.lastError();
        return false;
    }
    std::vector<uint8_t> bytes;
    if (file_.readWholeStream(std::string(streamName), bytes) != StorageFile::Success)
        error_ = file_.lastError();
    loadStream(bytes.data(), uint32_t(bytes.size()));
    return true;
}

void BookModel::loadStream(const uint8_t *bytes, uint32_t length)
{
    globals_ = Workbook();
    worksheets_.clear();
    parse(bytes, length);
    pairSheetNames();
    buildSheetModels();
}

uint32_t BookModel::parse(const uint8_t *bytes, uint32_t length)
{
    if (length < 2 || getU16(bytes) != BOF::code)
        return 0;
    uint32_t pos = 0;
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
        if (n == 0)
            break;
        pos += n;
    }
    return pos;
}

void BookModel::buildSheetModels()
{
    sheetModels_.clear();
    for (size_t i = 0; i < worksheets_.size(); ++i) {
        sheetModels_.push_back(buildSheetModel(int(i)));
        sheetModels_.back()->columnWidths_.colInfos_ = worksheets_[i].colInfos_.colInfos_;
    }
}

std::shared_ptr<SheetModel> BookModel::buildSheetModel(int index)
{
    auto model = std::make_shared<SheetModel>(this, index);
    Worksheet &sheet = worksheets_[size_t(index)];
    int maxRow = -1;
    int maxColumn = -1;
    uint64_t streamBytes = 0;
    for (RowBlock &block : sheet.cellTable_.rowBlocks_) {
        for (const std::shared_ptr<CellBlock> &cell : block.cellBlocks_) {
            streamBytes += cell->recordSize();
            const int type = cell->type();
            if (type == CellBlock::Blank::code || type == CellBlock::MulBlank::code)
                continue;
            int last = cell->column();
            if (type == CellBlock::MulRK::code) {
                const auto &entries = cell->as<CellBlock::MulRK>()->entries_;
                last += entries.empty() ? 0 : int(entries.size()) - 1;
            }
            // Columns past the sheet's 256 are left out.
            if (last >= SheetModel::maxColumns)
                continue;
            maxRow = std::max(maxRow, int(cell->row()));
            maxColumn = std::max(maxColumn, last);
        }
    }
    int rows = maxRow + 1;
    const int columns = maxColumn + 1;
    if (rows <= 0 || columns <= 0)
        return model;
    const uint64_t allowance = std::max(minimumCellAllowance, cellsPerStreamByte * streamBytes);
    if (uint64_t(rows) * uint64_t(columns) > allowance) {
        rows = int(allowance / uint64_t(columns));
        error_ = "sheet " + std::to_string(index + 1) + " claims more cells than its records hold; rows from "
                 + std::to_string(rows + 1) + " on are left out";
    }
    model->entryAt(rows - 1, columns - 1);

    const Workbook::SharedStringTable &sst = globals_.sst_;
    for (RowBlock &block : sheet.cellTable_.rowBlocks_) {
        for (const std::shared_ptr<CellBlock> &holder : block.cellBlocks_) {
            const int r = holder->row();
            const int c = holder->column();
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
                if (label.sstIndex_ >= sst.strings_.size())
                    break;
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

    for (const Worksheet::MergedCells::MergedCell &range : sheet.mergedCells_.ranges_) {
        if (range.firstRow_ >= rows || range.firstColumn_ >= model->rows_[range.firstRow_].size())
            continue;
        CellEntry &cell = model->rows_[range.firstRow_][range.firstColumn_];
        cell.rowSpan_ = uint16_t(range.lastRow_ >= range.firstRow_ ? range.lastRow_ - range.firstRow_ + 1 : 1);
        cell.columnSpan_ =
            uint16_t(range.lastColumn_ >= range.firstColumn_ ? range.lastColumn_ - range.firstColumn_ + 1 : 1);
    }
    return model;
}

} // namespace BiffXl
