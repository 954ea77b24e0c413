#pragma once

#include "sheetmodel.h"
#include "worksheet.h"

#include <vector>

namespace BiffXl {

class StringTableBuilder;

// Turns rows of a sheet model into one row block of records: one ROW per
// row, the cell records of every cell of the sheet's rectangle, the DBCELL.
class RowBlockBuilder
{
public:
    using RowBlock = Worksheet::CellTable::RowBlock;
    static constexpr int rowsPerBlock = 32;

    // Appends rows [first, end) of the model to the block; their texts go
    // into the string table.
    static void build(const SheetModel &model, int first, int end, StringTableBuilder &strings, RowBlock &block);
    // Appends the merged ranges that cells of rows [first, end) start, row by
    // row and column by column.
    static void mergedRanges(const SheetModel &model, int first, int end,
                             std::vector<Worksheet::MergedCells::MergedCell> &out);
    // Fills the block's DBCELL; the result is the block's bytes before it.
    static uint32_t assignOffsets(RowBlock &block);
};

} // namespace BiffXl
