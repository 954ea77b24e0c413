/*
 * Keeps a sheet's cells in a rectangular table that grows on demand, and tracks the first row that
 * may have changed. Access that can modify a cell lowers changedFrom_ as the pointer is handed
 * out, since later writes through it go unnoticed. Names are not stored here but passed through to
 * the book by sheet index.
 */
#include "sheetmodel.h"

#include "bookmodel.h"
#include "textcodec.h"

#include <algorithm>
#include <iomanip>

namespace BiffXl {

// The single empty cell matches the initial row and column counts of 1.
SheetModel::SheetModel(BookModel *book, int sheetIndex)
    : book_(book), sheetIndex_(sheetIndex), rows_(1, std::vector<CellEntry>(1))
{
}

CellEntry *SheetModel::entryAt(int row, int column)
{
    // Refused positions leave both the table and changedFrom_ as they were.
    if (row < 0 || column < 0 || row >= maxRows || column >= maxColumns)
        return nullptr;
    // Columns grow before rows, so existing rows are widened here and new rows are created at the
    // final width below.
    if (column >= columnCount_) {
        columnCount_ = column + 1;
        for (std::vector<CellEntry> &r : rows_)
            r.resize(size_t(columnCount_));
        // Every row's records span the sheet's width.
        changedFrom_ = 0;
    }
    if (row >= rowCount_) {
        // Rows between the old end and the requested one are new too: with 3 rows, asking for row
        // 9 marks everything from row 3.
        changedFrom_ = std::min(changedFrom_, rowCount_);
        rowCount_ = row + 1;
        rows_.resize(size_t(rowCount_), std::vector<CellEntry>(size_t(columnCount_)));
    }
    changedFrom_ = std::min(changedFrom_, row);
    return &rows_[size_t(row)][size_t(column)];
}

CellEntry *SheetModel::entryAt(int row, int column, uint16_t rowSpan, uint16_t columnSpan)
{
    CellEntry *cell = entryAt(row, column);
    if (cell) {
        cell->rowSpan_ = rowSpan;
        cell->columnSpan_ = columnSpan;
    }
    return cell;
}

CellEntry *SheetModel::cellAt(int row, int column)
{
    // The const overload does the bounds check without marking anything; only this one marks the
    // row.
    CellEntry *cell = const_cast<CellEntry *>(static_cast<const SheetModel *>(this)->cellAt(row, column));
    if (cell)
        changedFrom_ = std::min(changedFrom_, row);
    return cell;
}

const CellEntry *SheetModel::cellAt(int row, int column) const
{
    if (row < 0 || column < 0 || row >= rowCount_ || column >= columnCount_)
        return nullptr;
    return &rows_[size_t(row)][size_t(column)];
}

int SheetModel::eraseCell(int row, int column)
{
    // Going through the non-const cellAt marks the row as changed. The result is 0 for a cell
    // outside the table.
    CellEntry *cell = cellAt(row, column);
    if (!cell)
        return 0;
    cell->erase();
    return 1;
}

void SheetModel::addColumnWidth(uint16_t column, uint16_t width)
{
    Worksheet::ColInfo info;
    info.firstColumn_ = column;
    info.lastColumn_ = column;
    info.width_ = width;
    columnWidths_.colInfos_.push_back(info);
}

uint16_t SheetModel::columnWidth(uint16_t column) const
{
    // The first entry for a column wins; 0 means that no width was set.
    for (const Worksheet::ColInfo &info : columnWidths_.colInfos_) {
        if (info.firstColumn_ == column)
            return info.width_;
    }
    return 0;
}

std::optional<std::string> SheetModel::name() const { return book_->sheetName(sheetIndex_); }

std::optional<std::u16string> SheetModel::wideName() const { return book_->sheetWideName(sheetIndex_); }

int SheetModel::copyName(char *buffer, size_t capacity) const
{
    return book_->copySheetName(sheetIndex_, buffer, capacity);
}

int SheetModel::copyWideName(char16_t *buffer, size_t capacity) const
{
    return book_->copySheetWideName(sheetIndex_, buffer, capacity);
}

int SheetModel::rename(const std::string &name) { return book_->renameSheet(sheetIndex_, name); }

int SheetModel::rename(const std::u16string &name) { return book_->renameSheet(sheetIndex_, name); }

int SheetModel::writeDelimited(std::ostream &out, char delimiter, char qualifier) const
{
    // 15 significant digits hide binary rounding: 0.1 + 0.2 is written as 0.3. The setting stays
    // on the caller's stream.
    out << std::setprecision(15);
    int written = 0;
    for (int r = 0; r < rowCount_; ++r) {
        for (int c = 0; c < columnCount_; ++c) {
            const CellEntry &cell = rows_[size_t(r)][size_t(c)];
            switch (cell.type()) {
            case CellEntry::INTEGER:
                out << cell.integer_;
                break;
            case CellEntry::DOUBLE:
                out << cell.double_;
                break;
            case CellEntry::STRING:
            case CellEntry::WSTRING: {
                const std::string text = cell.type() == CellEntry::STRING ? cell.narrow_ : utf16ToUtf8(cell.wide_);
                // A qualifier of 0 turns quoting off, and the text goes out unchanged.
                if (qualifier == 0) {
                    out << text;
                    break;
                }
                out << qualifier;
                for (char ch : text) {
                    // A qualifier inside the text is doubled: with double quotes, a"b becomes
                    // "a""b".
                    if (ch == qualifier)
                        out << qualifier;
                    out << ch;
                }
                out << qualifier;
                break;
            }
            // Other types, formulas among them, leave the field empty; the delimiter is still
            // written, so columns stay aligned.
            default:
                break;
            }
            if (c + 1 < columnCount_)
                out << delimiter;
        }
        out << std::endl;
        ++written;
    }
    return written;
}

} // namespace BiffXl
