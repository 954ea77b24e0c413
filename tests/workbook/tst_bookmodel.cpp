/*
 * Exercises BookModel and its parts end to end: cells are entered through SheetModel, buildRecords
 * turns them into worksheet and global records, and buildStream or writeToFile serialises those.
 * Reading goes the other way: parse fills only the record structures, buildSheetModels makes cells
 * from them, and loadStream leaves the models ready for use. The expected sizes and positions are
 * exact byte counts, so a change to a record's layout or to the record order shows up here.
 * Streams for the parser tests are put together by hand from small record builders, which allows
 * orders and values the writer would not produce. The tests share no state; each sets up its own
 * objects.
 */
#include "bookmodel.h"
#include "bytes.h"
#include "cellblock.h"
#include "cellformatmanager.h"
#include "rk.h"
#include "testworkdir.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace BiffXl;

namespace {

using RowBlock = Worksheet::CellTable::RowBlock;

// A record is a 4-byte header, code then data length, followed by the data. The length leaves the
// header out, so an eof() is 4 bytes with length 0. It is stored in 16 bits, so data must stay
// below 65536 bytes.
QByteArray record(uint16_t code, const QByteArray &data)
{
    QByteArray r(4, '\0');
    putU16(reinterpret_cast<uint8_t *>(r.data()), code);
    putU16(reinterpret_cast<uint8_t *>(r.data()) + 2, uint16_t(data.size()));
    return r + data;
}

// Low byte first, as BIFF stores integers: 0x0600 becomes the bytes 00 06.
QByteArray u16(uint16_t v) { return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char(v >> 8)); }

// The 16 data bytes of a BIFF8 BOF: version, substream type, then 12 zero bytes. The whole record
// takes 20 bytes, with the type at byte 6. In these tests 0x0005 opens the globals, 0x0010 a
// worksheet and 0x0020 a chart.
QByteArray bof(uint16_t type) { return record(0x0809, u16(0x0600) + u16(type) + QByteArray(12, '\0')); }

QByteArray eof() { return record(0x000A, {}); }

// Only the row index is set; the column limits in the zero bytes do not describe the cells that
// follow. The parser tests find those cells all the same, so reading must not depend on these
// limits.
QByteArray rowRecord(uint16_t row) { return record(0x0208, u16(row) + QByteArray(14, '\0')); }

// Builds one cell with format index 0. The value has to fit the 30-bit signed integer of an RK
// number, that is -536870912 to 536870911.
QByteArray rkRecord(uint16_t row, uint16_t column, int32_t value)
{
    QByteArray rk(4, '\0');
    putU32(reinterpret_cast<uint8_t *>(rk.data()), rkFromInteger(value));
    return record(0x027E, u16(row) + u16(column) + u16(0) + rk);
}

// The offset to the first row is left at zero and no row offsets follow. The tests built on it
// show that reading follows the order of the records, not these offsets.
QByteArray dbCell() { return record(0x00D7, QByteArray(4, '\0')); }

// Code, first column and cells covered of every cell record in sheet 0.
QList<QList<int>> cellRecords(BookModel &book)
{
    // Rebuilding first makes the result match the cells as they are now, so a test can change
    // cells and call this again.
    book.buildRecords();
    QList<QList<int>> out;
    for (RowBlock &block : book.worksheets_[0].cellTable_.rowBlocks_) {
        for (const auto &cell : block.cellBlocks_) {
            // A MulRK is one record for several neighbouring cells, so its entries are counted;
            // the other record kinds count as one cell.
            int count = 1;
            if (cell->type() == CellBlock::MulRK::code)
                count = int(cell->as<CellBlock::MulRK>()->entries_.size());
            out << QList<int>{cell->type(), cell->column(), count};
        }
    }
    return out;
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data is not a test
// itself: it supplies the rows for the slot of the same name, which then runs once for each row.
class TstBookModel : public QObject
{
    Q_OBJECT

private slots:
    void sheetLimits();
    void cellValues();
    void sheetOperations();
    void cellsToRecords_data();
    void cellsToRecords();
    void sharedStrings();
    void rowBlocksAndBlanks();
    void streamLayoutOfOneRow();
    void rowOffsets();
    void twoSheetPositions();
    void mergedRanges();
    void parseSubstreams();
    void hostileBooksAreBounded_data();
    void hostileBooksAreBounded();
    void roundTripThroughFile();
    void heldFileIsNotLoaded();
    void cellFormats();
};

// Checks that entryAt grows the sheet to take in the requested cell while cellAt only looks, and
// that the BIFF8 limits of 65536 rows and 256 columns hold.
void TstBookModel::sheetLimits()
{
    BookModel book;
    book.startBlank(1);
    SheetModel *sheet = book.sheetModelAt(0);
    QVERIFY(sheet);
    QCOMPARE(sheet->rowCount(), 1);
    // Row 3 and column 5 are zero-based, so the 1 x 1 sheet becomes 4 x 6. The cells added on the
    // way exist and are EMPTY rather than null.
    QVERIFY(sheet->entryAt(3, 5));
    QCOMPARE(sheet->rowCount(), 4);
    QCOMPARE(sheet->columnCount(), 6);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c)
            QCOMPARE(sheet->cellAt(r, c)->type(), uint32_t(CellEntry::EMPTY));
    // Refused positions, one past each limit and one negative, give null and must leave the size
    // alone; growing before checking would break the two counts below.
    QVERIFY(!sheet->entryAt(65536, 0));
    QVERIFY(!sheet->entryAt(0, 256));
    QVERIFY(!sheet->entryAt(-1, 0));
    QCOMPARE(sheet->rowCount(), 4);
    QCOMPARE(sheet->columnCount(), 6);
    // Row 4 is just outside the 4 rows. The lookup gives null instead of growing the sheet, and
    // erasing a cell outside returns 0.
    QVERIFY(!sheet->cellAt(4, 0));
    QCOMPARE(sheet->eraseCell(9, 9), 0);
    // The last row and the last column, each in a sheet of its own so that
    // the test does not hold 16 million cells.
    QVERIFY(book.sheetModelAt(0)->entryAt(65535, 0));
    QCOMPARE(book.sheetModelAt(0)->rowCount(), 65536);
    QVERIFY(book.addSheet(-1)->entryAt(0, 255));
    QCOMPARE(book.sheetModelAt(1)->columnCount(), 256);
    QVERIFY(!book.sheetModelAt(2));
}

void TstBookModel::cellValues()
{
    CellEntry cell;
    cell.enterText("abc");
    QCOMPARE(cell.type(), uint32_t(CellEntry::STRING));
    // "abc" needs 4 bytes with its terminating zero, so 3 is the largest size that must fail.
    char small[3];
    QVERIFY2(!cell.getText(small, sizeof small), "a buffer without room for the zero is refused");
    char enough[4];
    QVERIFY(cell.getText(enough, sizeof enough));
    QCOMPARE(QByteArray(enough), QByteArray("abc"));
    // An empty text clears the cell to EMPTY instead of storing a STRING of length zero.
    cell.enterText("");
    QCOMPARE(cell.type(), uint32_t(CellEntry::EMPTY));
    cell.enterText("narrow");
    // Entering a value of another kind must drop the former one. If the narrow text stayed, text()
    // and wideText() could both answer for the same cell.
    cell.enterWideText(u"wide");
    QCOMPARE(cell.type(), uint32_t(CellEntry::WSTRING));
    QVERIFY(cell.narrow_.empty());
    QVERIFY(!cell.text());
    QCOMPARE(*cell.wideText(), std::u16string(u"wide"));
    int32_t i = 0;
    double d = 0;
    // Texts are not converted to numbers, and getText serves narrow texts only, so all three
    // getters refuse this wide text.
    QVERIFY(!cell.getInteger(i) && !cell.getDouble(d));
    QVERIFY(!cell.getText(enough, sizeof enough));

    // Conversion to an integer cuts toward zero: -2.7 gives -2, where rounding or flooring would
    // give -3.
    cell.enterDouble(-2.7);
    QVERIFY(cell.getInteger(i));
    QCOMPARE(i, -2);
    cell.enterDouble(1e12);
    QVERIFY2(!cell.getInteger(i), "a double beyond 32 bits has no integer value");
    // NaN has no integer value and converting it with a plain cast is undefined in C++, so
    // intValue has to catch it and give 0.
    cell.enterDouble(std::numeric_limits<double>::quiet_NaN());
    QCOMPARE(cell.intValue(), 0);
    cell.enterInt(5);
    QVERIFY(cell.getDouble(d));
    QCOMPARE(d, 5.0);
    // Bit 0 of an RK number means the stored value is divided by 100. 1234 becomes 12.34 and the
    // cell a DOUBLE; 1200 below becomes exactly 12, so that cell is an INTEGER.
    cell.enterRK(rkFromInteger(1234) | 1u);
    QCOMPARE(cell.type(), uint32_t(CellEntry::DOUBLE));
    QCOMPARE(cell.doubleValue(), 12.34);
    cell.enterRK(rkFromInteger(1200) | 1u);
    QCOMPARE(cell.type(), uint32_t(CellEntry::INTEGER));
    QCOMPARE(cell.intValue(), 12);
}

// Covers names, positions and column widths. Position -1 appends, names must be unique, and
// sheetIndex_ has to follow each sheet when others are inserted or deleted in front of it.
void TstBookModel::sheetOperations()
{
    BookModel book;
    QCOMPARE(book.sheetCount(), 0);
    book.startBlank(1);
    QCOMPARE(*book.sheetName(0), std::string("Sheet1"));
    SheetModel *data = book.addSheet(std::string("Data"), -1);
    QVERIFY(data);
    QCOMPARE(data->rowCount(), 1);
    QCOMPARE(data->columnCount(), 1);
    QVERIFY2(!book.addSheet(std::string("Data"), -1), "names are unique");
    QVERIFY(book.addSheet(std::string("Sheet3"), -1));
    // The book holds Sheet1, Data and Sheet3, so the fourth sheet is named Sheet4 even though
    // Sheet2 is free.
    SheetModel *made = book.addSheet(-1);
    QVERIFY(made);
    QCOMPARE(*made->name(), std::string("Sheet4"));
    // Renaming to a name already in use returns 0, and that includes the sheet's own name. Success
    // returns 1.
    QCOMPARE(book.renameSheet(0, std::string("Sheet1")), 0);
    QCOMPARE(book.renameSheet(std::string("Data"), std::string("Messung")), 1);
    QVERIFY(book.sheetModelByName(std::string("Messung")));
    // A wide name is never found by a narrow query.
    QVERIFY(book.addSheet(std::u16string(u"Wide"), 0));
    QVERIFY(!book.sheetModelByName(std::string("Wide")));
    QCOMPARE(book.sheetModelByName(std::u16string(u"Wide"))->sheetIndex_, 0);
    QVERIFY(!book.sheetName(0));
    QCOMPARE(*book.sheetWideName(0), std::u16string(u"Wide"));
    QCOMPARE(book.sheetModelAt(1)->sheetIndex_, 1);
    // Latin-1 names stay narrow; other names become wide.
    QVERIFY(book.addSheet(std::string("Maße"), -1));
    QCOMPARE(*book.sheetName(book.sheetCount() - 1), std::string("Maße"));
    QVERIFY(book.addSheet(std::string("Ωmega"), -1));
    QVERIFY(!book.sheetName(book.sheetCount() - 1));

    const int before = book.sheetCount();
    // The string is copied because sheetName returns a pointer, which need not stay valid once a
    // sheet is deleted.
    const std::string second = *book.sheetName(1);
    QCOMPARE(book.deleteSheet(0), 1);
    QCOMPARE(book.sheetCount(), before - 1);
    QCOMPARE(*book.sheetModelAt(0)->name(), second);
    QCOMPARE(book.sheetModelAt(0)->sheetIndex_, 0);
    QCOMPARE(book.deleteSheet(99), 0);
    char name[8];
    // The sheet is now "Sheet1", which takes 7 bytes with the terminating zero: 3 is refused, 8 is
    // enough.
    QCOMPARE(book.copySheetName(0, name, 3), 0);
    QCOMPARE(book.copySheetName(0, name, sizeof name), 1);

    SheetModel *sheet = book.sheetModelAt(0);
    // Both entries for column 0 are kept, and the lookup returns the first one. A column without
    // an entry has width 0.
    sheet->addColumnWidth(0, 5000);
    sheet->addColumnWidth(0, 3000);
    QCOMPARE(sheet->columnWidths_.colInfos_.size(), size_t(2));
    QCOMPARE(sheet->columnWidth(0), uint16_t(5000));
    QCOMPARE(sheet->columnWidth(1), uint16_t(0));

    // Starting again replaces the sheets made so far, so the count is 3 and not a sum. Only the
    // first sheet is marked as selected.
    book.startBlank(3);
    QCOMPARE(book.sheetCount(), 3);
    QCOMPARE(*book.sheetName(2), std::string("Sheet3"));
    book.buildRecords();
    QVERIFY(book.worksheets_[0].window2_.options_ & Worksheet::Window2::selected);
    QVERIFY(!(book.worksheets_[1].window2_.options_ & Worksheet::Window2::selected));
}

// Each row gives the cells of one sheet row from column 0 and the records expected, as code, first
// column and cells covered. A lone value that fits RK becomes an RK record, a run of them a MulRK,
// and anything else a NUMBER.
void TstBookModel::cellsToRecords_data()
{
    QTest::addColumn<QVariantList>("cells");
    QTest::addColumn<QList<QList<int>>>("records");
    const int mulrk = CellBlock::MulRK::code, rk = CellBlock::RK::code, number = CellBlock::Number::code,
              blank = CellBlock::Blank::code;
    QTest::newRow("integer run") << QVariantList{1, 2, 3} << QList<QList<int>>{{mulrk, 0, 3}};
    QTest::newRow("single integer") << QVariantList{7} << QList<QList<int>>{{rk, 0, 1}};
    // A double fits RK if it is a 30-bit integer, such an integer divided by 100, or has only
    // zeros in its low 34 bits. 0.25 is 25 / 100 and 1.5 is 150 / 100.
    QTest::newRow("doubles that fit") << QVariantList{0.25, 1.5} << QList<QList<int>>{{mulrk, 0, 2}};
    // 0.123 times 100 is 12.3, no integer, and its binary fraction does not end early enough for
    // the short form, so all 64 bits are needed.
    QTest::newRow("double that needs NUMBER") << QVariantList{0.123} << QList<QList<int>>{{number, 0, 1}};
    // Times 100 this is 1234567890, above the RK limit of 536870911, so dividing by 100 does not
    // help here.
    QTest::newRow("large double") << QVariantList{12345678.9} << QList<QList<int>>{{number, 0, 1}};
    // 0.5 would fit RK, but a run holds either integer cells or double cells, so it starts a
    // record of its own at column 2.
    QTest::newRow("integers end at a double")
        << QVariantList{1, 2, 0.5} << QList<QList<int>>{{mulrk, 0, 2}, {rk, 2, 1}};
    // 600000000 exceeds 536870911. It goes into a NUMBER and splits the run, leaving single cells
    // on both sides.
    QTest::newRow("integer outside RK range")
        << QVariantList{1, 600000000, 2} << QList<QList<int>>{{rk, 0, 1}, {number, 1, 1}, {rk, 2, 1}};
    // Infinity and NaN must be sorted out before any scaling or conversion to an integer; they are
    // kept as full doubles.
    QTest::newRow("non-finite doubles")
        << QVariantList{qInf(), qQNaN(), 2.0}
        << QList<QList<int>>{{number, 0, 1}, {number, 1, 1}, {rk, 2, 1}};
    QTest::newRow("empty cell between") << QVariantList{1, QVariant(), 2}
                                        << QList<QList<int>>{{rk, 0, 1}, {blank, 1, 1}, {rk, 2, 1}};
}

void TstBookModel::cellsToRecords()
{
    QFETCH(QVariantList, cells);
    QFETCH(QList<QList<int>>, records);
    BookModel book;
    book.startBlank(1);
    SheetModel *sheet = book.sheetModelAt(0);
    for (int c = 0; c < cells.size(); ++c) {
        CellEntry *cell = sheet->entryAt(0, c);
        // An invalid QVariant matches neither branch, so its cell is created by entryAt but stays
        // EMPTY, which yields the BLANK record.
        if (cells[c].type() == QVariant::Int)
            cell->enterInt(cells[c].toInt());
        else if (cells[c].type() == QVariant::Double)
            cell->enterDouble(cells[c].toDouble());
    }
    QCOMPARE(cellRecords(book), records);
    // Every value comes back exactly.
    std::vector<uint8_t> stream;
    QVERIFY(book.buildStream(stream));
    BookModel back;
    back.loadStream(stream.data(), uint32_t(stream.size()));
    for (int c = 0; c < cells.size(); ++c) {
        const CellEntry *cell = back.sheetModelAt(0)->cellAt(0, c);
        // NaN compares unequal to itself, so it needs its own check. Integers are compared as
        // doubles too, since doubleValue also serves INTEGER cells.
        if (cells[c].type() == QVariant::Double && std::isnan(cells[c].toDouble()))
            QVERIFY(std::isnan(cell->doubleValue()));
        else if (cells[c].isValid())
            QCOMPARE(cell->doubleValue(), cells[c].toDouble());
    }
}

void TstBookModel::sharedStrings()
{
    BookModel book;
    book.startBlank(1);
    SheetModel *sheet = book.sheetModelAt(0);
    for (int c = 0; c < 3; ++c)
        sheet->entryAt(0, c)->enterText("DATA");
    book.buildRecords();
    // total_ counts the cells that use a string and unique_ the different strings stored: three
    // cells with "DATA" give 3 and 1.
    QCOMPARE(book.globals_.sst_.total_, 3u);
    QCOMPARE(book.globals_.sst_.unique_, 1u);
    // The wide "DATA" gets an entry apart from the narrow one, because merging them would lose the
    // kind of text on reading back. With the two other texts this makes 4, numbered in cell order:
    // "DATA", wide "DATA", "Bx [µT]", "Ω".
    sheet->entryAt(1, 0)->enterWideText(u"DATA");
    sheet->entryAt(1, 1)->enterText("Bx [µT]");
    sheet->entryAt(1, 2)->enterText("Ω");
    book.buildRecords();
    QCOMPARE(book.globals_.sst_.unique_, 4u);
    const auto &strings = book.globals_.sst_.strings_;
    QVERIFY2(!strings[2].isWide() && strings[2].narrow_ == "Bx [\xB5T]", "Latin-1 texts are 8-bit Latin-1");
    QVERIFY2(strings[3].isWide() && strings[3].wide_ == u"Ω", "other texts are 16-bit");
}

void TstBookModel::rowBlocksAndBlanks()
{
    BookModel book;
    book.startBlank(1);
    // A blank sheet still has one cell, which is written as a BLANK. The "Plus1" limits are
    // exclusive, so row 0 and column 0 alone give 1.
    book.buildRecords();
    Worksheet &blank = book.worksheets_[0];
    QCOMPARE(blank.cellTable_.rowBlocks_.size(), size_t(1));
    QCOMPARE(blank.cellTable_.rowBlocks_[0].rows_[0].lastColumnPlus1_, uint16_t(1));
    QCOMPARE(blank.cellTable_.rowBlocks_[0].cellBlocks_[0]->type(), int32_t(CellBlock::Blank::code));
    QCOMPARE(blank.index_.lastRowPlus1_, 1u);
    QCOMPARE(blank.index_.dbCellPositions_.size(), size_t(1));
    QCOMPARE(blank.dimensions_.lastColumnPlus1_, uint16_t(1));

    // The sheet grows to 3 rows of 4 cells. Neighbouring blanks are not joined, so there are 12
    // records: 11 BLANK and one RK. Three of the blanks lie in column 0, one for each row.
    book.sheetModelAt(0)->entryAt(2, 3)->enterInt(1);
    QList<QList<int>> records = cellRecords(book);
    QCOMPARE(records.size(), 12);
    QCOMPARE(records.count(QList<int>{CellBlock::Blank::code, 0, 1}) + 1, 4);

    // Rows are grouped in blocks of 32. Rows 0 to 40 therefore make one full block and a second
    // one that starts at row 32 and holds 9 rows.
    book.sheetModelAt(0)->entryAt(40, 0)->enterInt(1);
    book.buildRecords();
    const auto &blocks = book.worksheets_[0].cellTable_.rowBlocks_;
    QCOMPARE(blocks.size(), size_t(2));
    QCOMPARE(blocks[1].rows_.front().rowIndex_, uint16_t(32));
    QCOMPARE(blocks[1].rows_.size(), size_t(9));
}

// Pins down the sheet's bytes: BOF at 662, the ROW at 724, the string cell at 744, the RK cell at
// 758 and the DBCELL at 772. Any change in a record's size before these points moves them.
void TstBookModel::streamLayoutOfOneRow()
{
    BookModel book;
    book.startBlank(1);
    book.sheetModelAt(0)->entryAt(0, 0)->enterText("a");
    book.sheetModelAt(0)->entryAt(0, 1)->enterDouble(1.5);
    std::vector<uint8_t> stream;
    QVERIFY(book.buildStream(stream));
    QCOMPARE(stream.size(), size_t(808));
    QCOMPARE(book.globals_.boundSheets_[0].position_, 662u);
    Worksheet &sheet = book.worksheets_[0];
    QCOMPARE(sheet.index_.dbCellPositions_, std::vector<uint32_t>{772});
    QCOMPARE(getU16(stream.data() + 772), uint16_t(0x00D7));
    // Distance back from the DBCELL to the first ROW of its block: 20 bytes of ROW plus two cell
    // records of 14 bytes, 772 - 724 = 48.
    QCOMPARE(getU32(stream.data() + 776), 48u);
    // The first row offset counts from the end of the first ROW record to the first cell. With a
    // single row the cells follow directly, hence 0.
    QCOMPARE(getU16(stream.data() + 780), uint16_t(0));
    QCOMPARE(getU16(stream.data() + 662), uint16_t(0x0809));
    QCOMPARE(getU16(stream.data() + 744), uint16_t(0x00FD));
    QCOMPARE(getU16(stream.data() + 758), uint16_t(0x027E));
}

void TstBookModel::rowOffsets()
{
    BookModel book;
    book.startBlank(1);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            book.sheetModelAt(0)->entryAt(r, c)->enterText("t");
    book.buildRecords();
    // Offsets are worked out from the finished records, so this has to come after buildRecords.
    book.assignStreamOffsets();
    const auto &dbCell = book.worksheets_[0].cellTable_.rowBlocks_[0].dbCell_;
    // Three ROW records of 20 bytes and twelve cells of 14 bytes: 60 + 168 = 228.
    QCOMPARE(dbCell.firstRowOffset_, 228u);
    // The first offset skips the two ROW records after the first, 2 * 20 = 40. Each later one is
    // the distance from the previous row's first cell, 4 * 14 = 56.
    QCOMPARE(dbCell.rowOffsets_, (std::vector<uint16_t>{40, 56, 56}));
}

void TstBookModel::twoSheetPositions()
{
    BookModel book;
    book.startBlank(2);
    book.sheetModelAt(0)->entryAt(5, 2)->enterInt(1);
    // Row 40 gives the second sheet two row blocks and so two DBCELL positions, which checks that
    // index positions count from the start of the stream and not of the sheet.
    book.sheetModelAt(1)->entryAt(40, 1)->enterDouble(2.5);
    std::vector<uint8_t> stream;
    QVERIFY(book.buildStream(stream));
    const auto &sheets = book.globals_.boundSheets_;
    QCOMPARE(sheets[1].position_, sheets[0].position_ + book.worksheets_[0].recordSize());
    for (size_t i = 0; i < 2; ++i) {
        QCOMPARE(getU16(stream.data() + sheets[i].position_), uint16_t(0x0809));
        for (uint32_t p : book.worksheets_[i].index_.dbCellPositions_)
            QCOMPARE(getU16(stream.data() + p), uint16_t(0x00D7));
    }
}

void TstBookModel::mergedRanges()
{
    BookModel book;
    book.startBlank(1);
    // The last two arguments are the row and column spans. Starting at row 1, column 1, spans of 2
    // and 3 end at row 2 and column 3, both inclusive.
    book.sheetModelAt(0)->entryAt(1, 1, 2, 3)->enterText("merged");
    book.buildRecords();
    const auto &ranges = book.worksheets_[0].mergedCells_.ranges_;
    QCOMPARE(ranges.size(), size_t(1));
    QCOMPARE(ranges[0].lastRow_, uint16_t(2));
    QCOMPARE(ranges[0].lastColumn_, uint16_t(3));
    std::vector<uint8_t> stream;
    QVERIFY(book.buildStream(stream));
    BookModel back;
    back.loadStream(stream.data(), uint32_t(stream.size()));
    QCOMPARE(back.sheetModelAt(0)->cellAt(1, 1)->columnSpan_, uint16_t(3));

    Worksheet::MergedCells many;
    // A BIFF8 record holds at most 8224 data bytes. 1027 ranges take 2 + 8 * 1027 = 8218 and fit;
    // one more would need 8226, so the list is split and the 6 bytes of header and count occur
    // twice.
    many.ranges_.resize(1027);
    QCOMPARE(many.recordSize(), 8u * 1027 + 6);
    many.ranges_.resize(1028);
    QCOMPARE(many.recordSize(), 8u * 1028 + 12);
    std::vector<uint8_t> out(many.recordSize());
    QCOMPARE(many.write(out.data()), many.recordSize());
    QCOMPARE(getU16(out.data() + 2), uint16_t(8218));
    // The second record starts at 4 + 8218 = 8222, and its count follows its 4-byte header at
    // 8226. It holds the one range left over.
    QCOMPARE(getU16(out.data() + 6 + 8218 - 2 + 4), uint16_t(1));
}

void TstBookModel::parseSubstreams()
{
    const QByteArray globals = bof(0x0005) + record(0x00FF, QByteArray(10, '\0')) + eof();
    const QByteArray sheet = bof(0x0010) + rowRecord(0) + rkRecord(0, 2, 5) + dbCell() + eof();
    // Returns the number of bytes consumed, which the tests compare with the stream's size to see
    // that parsing reached the end.
    const auto load = [](BookModel &book, const QByteArray &bytes) {
        return book.parse(reinterpret_cast<const uint8_t *>(bytes.constData()), uint32_t(bytes.size()));
    };
    BookModel book;
    QByteArray two = globals + sheet + sheet;
    QCOMPARE(load(book, two), uint32_t(two.size()));
    QCOMPARE(book.worksheets_.size(), size_t(2));

    BookModel chart;
    QByteArray withChart = globals + bof(0x0020) + record(0x1002, QByteArray(4, '\0')) + eof() + sheet;
    // No worksheet is taken up here, not even the one that follows the chart substream.
    load(chart, withChart);
    QCOMPARE(chart.worksheets_.size(), size_t(0));

    // No DBCELL before the EOF: the cells are kept and the next substream is
    // read from the right place.
    BookModel cut;
    QByteArray noDbCell = globals + bof(0x0010) + rowRecord(0) + rkRecord(0, 1, 9) + eof() + sheet;
    QCOMPARE(load(cut, noDbCell), uint32_t(noDbCell.size()));
    QCOMPARE(cut.worksheets_.size(), size_t(2));
    cut.buildSheetModels();
    QCOMPARE(cut.sheetModelAt(0)->cellAt(0, 1)->intValue(), 9);

    // Two blocks are closed by a DBCELL and the third only by the EOF, which must end a block as
    // well. The worksheet reader is called directly and has to consume the whole substream, EOF
    // included.
    QByteArray blocks = bof(0x0010);
    for (int b = 0; b < 2; ++b)
        blocks += rowRecord(uint16_t(b)) + rkRecord(uint16_t(b), 0, b) + dbCell();
    blocks += rowRecord(2) + rkRecord(2, 0, 2) + eof();
    Worksheet ws;
    QCOMPARE(ws.read(reinterpret_cast<const uint8_t *>(blocks.constData()), uint32_t(blocks.size())),
             uint32_t(blocks.size()));
    QCOMPARE(ws.cellTable_.rowBlocks_.size(), size_t(3));

    // A cell after a DBCELL without a ROW is met by the worksheet reader and dropped.
    BookModel stray;
    QByteArray strayCell = globals + bof(0x0010) + rowRecord(0) + dbCell() + rkRecord(0, 0, 1) + eof();
    load(stray, strayCell);
    QCOMPARE(stray.worksheets_[0].cellTable_.rowBlocks_[0].cellBlocks_.size(), size_t(0));

    BookModel none;
    QCOMPARE(load(none, QByteArray("garbage")), 0u);
    QCOMPARE(none.worksheets_.size(), size_t(0));

    // A second BOF of another kind inside a substream does not change the
    // substream's kind: written again, the book reads back the same.
    for (const QByteArray &odd : {bof(0x0005) + bof(0x0010) + eof() + sheet,
                                  globals + bof(0x0010) + bof(0x0005) + rowRecord(0) + rkRecord(0, 2, 5) + dbCell()
                                      + eof()}) {
        BookModel first;
        first.loadStream(reinterpret_cast<const uint8_t *>(odd.constData()), uint32_t(odd.size()));
        std::vector<uint8_t> written;
        QVERIFY(first.buildStream(written));
        // Byte 6 is the type field of the first BOF: 4 bytes of header and 2 of version come
        // before it.
        QCOMPARE(getU16(written.data() + 6), uint16_t(0x0005));
        BookModel again;
        again.loadStream(written.data(), uint32_t(written.size()));
        QCOMPARE(again.sheetCount(), first.sheetCount());
        QCOMPARE(again.sheetModelAt(0)->cellAt(0, 2)->intValue(), 5);
    }

    // A cell at the far corner cannot make a tiny stream allocate the whole sheet.
    BookModel corner;
    QByteArray far = globals + bof(0x0010) + rowRecord(65535) + rkRecord(65535, 255, 1) + dbCell() + eof();
    corner.loadStream(reinterpret_cast<const uint8_t *>(far.constData()), uint32_t(far.size()));
    QCOMPARE(corner.sheetCount(), 1);
    // At 256 columns this allows at most 4096 rows, against the 65536 rows and 16777216 cells that
    // the single RK record claims.
    QVERIFY(uint64_t(corner.sheetModelAt(0)->rowCount()) * 256 <= (uint64_t(1) << 20));
    QVERIFY2(!corner.lastError().empty(), "leaving rows out is reported");
}

// Each row pairs a stream with a part of the message that lastError must contain, so leaving data
// out is never silent.
void TstBookModel::hostileBooksAreBounded_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QByteArray>("reported");
    const QByteArray globals = bof(0x0005) + eof();
    // Only 66 bytes long, yet its one cell asks for a sheet of 65536 x 256 cells.
    const QByteArray corner = bof(0x0010) + rowRecord(65535) + rkRecord(65535, 255, 1) + dbCell() + eof();
    QByteArray manyCorners = globals;
    for (int i = 0; i < 100; ++i)
        manyCorners += corner;
    // Each sheet alone stays below the allowance; together they would take
    // gigabytes.
    QTest::newRow("100 sheets, each claiming its far corner") << manyCorners << QByteArray("more cells than");
    // 256 is the first column past the limit. The cell at column 1 in the same row is valid.
    QTest::newRow("a cell at column 256")
        << globals + bof(0x0010) + rowRecord(0) + rkRecord(0, 1, 7) + rkRecord(0, 256, 8) + dbCell() + eof()
        << QByteArray("past column 256");
    // The globals hold no string table, so any string index is out of range; this cell uses
    // 0x7F7F7F7F.
    QTest::newRow("a text the string table lacks")
        << globals + bof(0x0010) + rowRecord(0) + record(0x00FD, u16(0) + u16(0) + u16(0) + QByteArray(4, '\x7f')) + dbCell()
               + eof()
        << QByteArray("missing from the shared strings");
}

void TstBookModel::hostileBooksAreBounded()
{
    QFETCH(QByteArray, stream);
    QFETCH(QByteArray, reported);
    BookModel book;
    book.loadStream(reinterpret_cast<const uint8_t *>(stream.constData()), uint32_t(stream.size()));
    QVERIFY(book.sheetCount() >= 1);
    uint64_t cells = 0;
    for (int i = 0; i < book.sheetCount(); ++i)
        cells += uint64_t(book.sheetModelAt(i)->rowCount()) * uint64_t(book.sheetModelAt(i)->columnCount());
    // The allowance is for the book as a whole and grows with the input: 65536 cells plus 16 for
    // each byte. The 100 corners are 6624 bytes long and may take 171520 cells, while they claim
    // over 1.6 billion.
    QVERIFY2(cells <= (uint64_t(1) << 16) + 16 * uint64_t(stream.size()),
             qPrintable(QStringLiteral("%1 cells claimed").arg(cells)));
    QVERIFY2(QByteArray::fromStdString(book.lastError()).contains(reported), book.lastError().c_str());
}

void TstBookModel::roundTripThroughFile()
{
    TestWorkDir dir;
    QVERIFY(dir.isValid());
    BookModel book;
    book.startBlank(1);
    SheetModel *sheet = book.sheetModelAt(0);
    sheet->addColumnWidth(0, 5000);
    // The smallest and largest integers an RK number can hold, -2^29 and 2^29 - 1, where a sign or
    // shift error would show first.
    sheet->entryAt(0, 0)->enterInt(-536870912);
    sheet->entryAt(0, 1)->enterInt(536870911);
    sheet->entryAt(0, 2)->enterDouble(-0.125);
    sheet->entryAt(0, 3)->enterDouble(3.14159265358979);
    sheet->entryAt(1, 0)->enterText("µT °C");
    sheet->entryAt(1, 1)->enterWideText(u"Bx [µT]");
    sheet->entryAt(1, 2)->enterText("Ω");
    sheet->entryAt(2, 4)->enterInt(3);
    sheet->entryAt(2, 4)->xfIndex_ = 15;
    sheet->entryAt(3, 0, 1, 2)->enterText("span");
    SheetModel *second = book.addSheet(std::u16string(u"Zweite Ω"), -1);
    second->entryAt(70, 2)->enterInt(70);
    QVERIFY2(book.writeToFile("book.xls"), book.lastError().c_str());
    // A written file stays held by its model, so reading it through another model succeeds only
    // after this release.
    book.releaseFile();

    BookModel back;
    QVERIFY(back.readFromFile("book.xls"));
    QCOMPARE(back.sheetCount(), 2);
    const SheetModel *s = back.sheetModelAt(0);
    QCOMPARE(s->rowCount(), 4);
    QCOMPARE(s->columnCount(), 5);
    QCOMPARE(s->cellAt(0, 0)->intValue(), -536870912);
    QCOMPARE(s->cellAt(0, 1)->intValue(), 536870911);
    QCOMPARE(s->cellAt(0, 2)->doubleValue(), -0.125);
    QCOMPARE(s->cellAt(0, 3)->doubleValue(), 3.14159265358979);
    // The text is stored as Latin-1 in the file and comes back in the encoding it was entered in.
    // "Ω" was entered narrow as well, but does not fit Latin-1 and comes back wide.
    QCOMPARE(*s->cellAt(1, 0)->text(), std::string("µT °C"));
    QCOMPARE(*s->cellAt(1, 1)->wideText(), std::u16string(u"Bx [µT]"));
    QCOMPARE(*s->cellAt(1, 2)->wideText(), std::u16string(u"Ω"));
    QCOMPARE(s->cellAt(2, 4)->type(), uint32_t(CellEntry::INTEGER));
    QCOMPARE(s->cellAt(2, 4)->xfIndex_, 15u);
    QCOMPARE(s->cellAt(3, 0)->columnSpan_, uint16_t(2));
    QCOMPARE(s->columnWidth(0), uint16_t(5000));
    QCOMPARE(*back.sheetWideName(1), std::u16string(u"Zweite Ω"));
    QCOMPARE(back.sheetModelAt(1)->cellAt(70, 2)->intValue(), 70);
}

// Checks that a file held by one model can be neither read nor written by another, and that a
// refused read leaves the other model's cells as they were.
void TstBookModel::heldFileIsNotLoaded()
{
    TestWorkDir dir;
    QVERIFY(dir.isValid());
    BookModel writer;
    writer.startBlank(1);
    writer.sheetModelAt(0)->entryAt(0, 0)->enterInt(1);
    QVERIFY(writer.writeToFile("held.xls"));
    // The writer still holds the file: in this process nobody else gets it.
    BookModel other;
    other.startBlank(1);
    other.sheetModelAt(0)->entryAt(4, 4)->enterInt(44);
    QVERIFY(!other.readFromFile("held.xls"));
    QCOMPARE(other.sheetModelAt(0)->cellAt(4, 4)->intValue(), 44);
    QVERIFY(!other.writeToFile("held.xls"));
    writer.releaseFile();
    QVERIFY(other.readFromFile("held.xls"));
    QCOMPARE(other.sheetModelAt(0)->cellAt(0, 0)->intValue(), 1);
    QVERIFY(!other.readFromFile("missing.xls"));
}

// Checks how formats, fonts and cell formats are looked up before new ones are added: asking twice
// for the same one must return the same index and not enlarge the tables.
void TstBookModel::cellFormats()
{
    BookModel book;
    book.startBlank(1);
    Workbook &globals = book.globals_;
    CellFormatManager formats(globals);
    CellFormatSpec spec;
    spec.formatIndex = 10;
    QCOMPARE(formats.formatString(spec), std::u16string(u"0.00%"));
    // Index 30 has neither a built-in format nor a record in the workbook, so the lookup falls
    // back to General.
    spec.formatIndex = 30;
    QCOMPARE(formats.formatString(spec), std::u16string(u"General"));
    // "0.00" is built in as number 2, so no record is added. Formats of the workbook's own start
    // at 164.
    QCOMPARE(formats.findOrAddFormat(u"0.00"), 2u);
    QVERIFY(globals.formats_.empty());
    QCOMPARE(formats.findOrAddFormat(u"0.000"), 164u);
    QCOMPARE(formats.findOrAddFormat(u"0.000"), 164u);
    QCOMPARE(globals.formats_.size(), size_t(1));
    QCOMPARE(globals.formats_[0].index_, uint16_t(164));

    Workbook::Format custom;
    custom.index_ = 170;
    custom.string_ = std::u16string(u"0.0000");
    globals.formats_.push_back(custom);
    // A manager made now takes in the record pushed straight into the workbook. New numbers follow
    // the highest one in use, so after 170 comes 171.
    CellFormatManager reloaded(globals);
    QCOMPARE(reloaded.findOrAddFormat(u"0.0000"), 170u);
    QCOMPARE(reloaded.findOrAddFormat(u"#0.0"), 171u);

    // BIFF font numbering leaves out 4. With four fonts present the next is stored at position 4
    // but numbered 5; numbers below 4 equal their positions.
    globals.fonts_.resize(4);
    FontSpec bold;
    bold.weight = 700;
    QCOMPARE(formats.findOrAddFont(bold), 5u);
    QCOMPARE(formats.findOrAddFont(bold), 5u);
    QCOMPARE(globals.fonts_.size(), size_t(5));
    spec.fontIndex = 5;
    QCOMPARE(formats.fontOf(spec), &globals.fonts_[4]);
    // The unused number 4 is still accepted when looking up and leads to the same font as 5.
    spec.fontIndex = 4;
    QCOMPARE(formats.fontOf(spec), &globals.fonts_[4]);
    QCOMPARE(formats.findOrAddFont(FontSpec()), 0u);

    CellFormatSpec red;
    red.fontIndex = 5;
    red.fillColours = 0x200A;
    const size_t xfs = globals.xfs_.size();
    QCOMPARE(formats.findOrAddXF(red), uint32_t(xfs));
    QCOMPARE(formats.findOrAddXF(red), uint32_t(xfs));
    QCOMPARE(globals.xfs_.size(), xfs + 1);
    QCOMPARE(globals.xfs_.back().typeProtection_, uint16_t(0x0078));
    QCOMPARE(formats.findOrAddXF(CellFormatSpec()), 0u);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstBookModel)
#include "tst_bookmodel.moc"
