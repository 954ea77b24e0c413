#pragma once

#include "cellentry.h"
#include "worksheet.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace BiffXl {

class BookModel;

// One sheet as a growable table of cells, at most 65536 rows by 256
// columns, with its column widths. Owned by its book through a shared
// pointer; cell pointers stay valid until the table grows. A save encodes
// again only the rows reached through entryAt, cellAt or eraseCell since the
// last save: a cell is fetched again after a save before it is changed.
class SheetModel
{
public:
    static constexpr int maxRows = 65536;
    static constexpr int maxColumns = 256;

    SheetModel(BookModel *book, int sheetIndex);

    int rowCount() const { return rowCount_; }
    int columnCount() const { return columnCount_; }
    // Grows the table as needed; none outside the sheet limits.
    CellEntry *entryAt(int row, int column);
    CellEntry *entryAt(int row, int column, uint16_t rowSpan, uint16_t columnSpan);
    // The existing cell; never grows.
    CellEntry *cellAt(int row, int column);
    const CellEntry *cellAt(int row, int column) const;
    int eraseCell(int row, int column);
    void addColumnWidth(uint16_t column, uint16_t width);
    uint16_t columnWidth(uint16_t column) const;

    std::optional<std::string> name() const;
    std::optional<std::u16string> wideName() const;
    int copyName(char *buffer, size_t capacity) const;
    int copyWideName(char16_t *buffer, size_t capacity) const;
    int rename(const std::string &name);
    int rename(const std::u16string &name);

    // The table as delimited text (UTF-8), one line per row; the result is
    // the number of rows written.
    int writeDelimited(std::ostream &out, char delimiter, char qualifier) const;

    BookModel *book_;
    int sheetIndex_;
    int rowCount_ = 1;
    int columnCount_ = 1;
    std::vector<std::vector<CellEntry>> rows_;
    Worksheet::ColInfos columnWidths_;
    // Rows from this one on may differ from the book's last encoding.
    int changedFrom_ = 0;
};

} // namespace BiffXl
