/*
 * Turns a range of model rows into the ROW, cell and DBCELL records of one block. build walks each
 * row from left to right, and appendCellRecords picks the record type and tells it how many
 * columns were used up. The texts of string cells go to the string table on the way, and the cells
 * keep only an index. assignOffsets works on record sizes, so it has to run after the block's rows
 * and cells are complete. mergedRanges is independent of the block and reads only the cell spans.
 */
#include "rowblockbuilder.h"

#include "cellblock.h"
#include "rk.h"
#include "stringtablebuilder.h"

#include <algorithm>
#include <memory>

namespace BiffXl {

namespace {

using RowBlock = RowBlockBuilder::RowBlock;

// The type is set first, since callers go on to fetch the matching record through as<> and fill in
// its fields.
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
    // Takes over the holder, so each caller fills in the type's own fields before calling this.
    // Row and column are common to all cell records and are set here; for a MULRK the column is
    // the first of the run.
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
        // The run ends at the first cell that fails the predicate or at the sheet's width.
        // Integers and doubles have different predicates, so they never share a run: integers in
        // columns 2 to 4 followed by 1.5 in column 5 give one MULRK with lastColumn_ 4 and a
        // return value of 3, and the caller goes on at column 5.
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
        // end is exclusive, while the record stores the last column itself.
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
        // A double that would not decode to exactly the same value is written in full as a NUMBER,
        // so no precision is lost.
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
        // A formula cell without formula data still gets its record, with only the format and
        // position set.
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
    // Every remaining cell type gets a BLANK, so the cell's format is kept and each column of the
    // sheet's rectangle is covered.
    default: {
        auto holder = makeCell(CellBlock::Blank::code);
        holder->as<CellBlock::Blank>()->xfIndex_ = xf;
        place(std::move(holder));
        return 1;
    }
    }
}

} // namespace

void RowBlockBuilder::build(const SheetModel &model, int first, int end, StringTableBuilder &strings,
                            RowBlock &block)
{
    const int columns = model.columnCount();
    // An upper bound of one record per cell; runs of RK numbers need fewer.
    block.cellBlocks_.reserve(block.cellBlocks_.size() + size_t(end - first) * size_t(columns));
    for (int r = first; r < end; ++r) {
        const std::vector<CellEntry> &row = model.rows_[size_t(r)];
        block.rows_.emplace_back();
        block.rows_.back().rowIndex_ = uint16_t(r);
        block.rows_.back().firstColumn_ = 0;
        block.rows_.back().lastColumnPlus1_ = uint16_t(columns);
        // A placeholder that keeps rowOffsets_ parallel to rows_; assignOffsets fills in the
        // value.
        block.dbCell_.rowOffsets_.push_back(0);
        // The step is the number of columns used, which is at least 1, so the loop always moves
        // on.
        for (int c = 0; c < columns;)
            c += appendCellRecords(row, r, c, columns, strings, block);
    }
}

void RowBlockBuilder::mergedRanges(const SheetModel &model, int first, int end,
                                   std::vector<Worksheet::MergedCells::MergedCell> &out)
{
    for (int r = first; r < end; ++r) {
        for (int c = 0; c < model.columnCount(); ++c) {
            const CellEntry &cell = model.rows_[size_t(r)][size_t(c)];
            // Spans of 0 and 1 both mean a cell that is not merged in that direction.
            if (cell.rowSpan_ <= 1 && cell.columnSpan_ <= 1)
                continue;
            Worksheet::MergedCells::MergedCell range;
            range.firstRow_ = uint16_t(r);
            // A rowSpan_ of 3 at row 5 gives rows 5 to 7; max turns a span of 0 into a single row.
            range.lastRow_ = uint16_t(r + std::max<int>(cell.rowSpan_, 1) - 1);
            range.firstColumn_ = uint16_t(c);
            range.lastColumn_ = uint16_t(c + std::max<int>(cell.columnSpan_, 1) - 1);
            out.push_back(range);
        }
    }
}

uint32_t RowBlockBuilder::assignOffsets(RowBlock &block)
{
    uint32_t rowBytes = 0;
    for (RowBlock::Row &row : block.rows_)
        rowBytes += row.recordSize();
    uint32_t cellBytes = 0;
    for (const std::shared_ptr<CellBlock> &cell : block.cellBlocks_)
        cellBytes += cell->recordSize();
    // The DBCELL follows the rows and cells directly, so their total is the distance back to the
    // first ROW.
    block.dbCell_.firstRowOffset_ = rowBytes + cellBytes;
    // The first offset covers the ROW records less 20 bytes: 60 row bytes give 40. Later offsets
    // count from the first cell of the row before, so if row 0 has cells of 14 and 10 bytes, row 1
    // gets 24.
    uint16_t d = uint16_t(rowBytes - 20);
    size_t k = 0;
    for (size_t l = 0; l < block.rows_.size() && l < block.dbCell_.rowOffsets_.size(); ++l) {
        // k is never reset, so the cells must be in ascending row order, as build leaves them. d
        // adds up the sizes of the cells passed over until the row's first cell is reached.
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
    return rowBytes + cellBytes;
}

} // namespace BiffXl
