/*
 * Checks that saving a book again and again gives the same file as encoding it from scratch. In
 * each cycle one Edit is applied to two books: one is saved and read back through the file, the
 * other is encoded by rebuiltFile and reloaded from that stream. Comparing file bytes and dump
 * output shows stale reused records in the cycle where they first matter. Two further tests cover
 * reading back an unchanged file, which keeps the sheet objects, and a file replaced by another
 * book, which must be loaded.
 */
#include "bookmodel.h"
#include "testworkdir.h"
#include "xlscheck.h"

#include <QtTest>

#include <cstring>
#include <functional>

using namespace BiffXl;

namespace {

using Edit = std::function<void(BookModel &, int cycle)>;

// Everything a caller can see of a book's sheets and cells.
QStringList dump(BookModel &book)
{
    QStringList out;
    for (int i = 0; i < book.sheetCount(); ++i) {
        const SheetModel *s = book.sheetModelAt(i);
        out << QStringLiteral("sheet %1 %2x%3 width0=%4")
                   .arg(i)
                   .arg(s->rowCount())
                   .arg(s->columnCount())
                   .arg(s->columnWidth(0));
        for (int r = 0; r < s->rowCount(); ++r) {
            for (int c = 0; c < s->columnCount(); ++c) {
                const CellEntry *e = s->cellAt(r, c);
                // Doubles are compared by their bits, so a difference in the last digit or between
                // 0.0 and -0.0 shows up.
                uint64_t bits = 0;
                std::memcpy(&bits, &e->double_, sizeof bits);
                // The integer and the double are printed only for a cell of that type; a leftover
                // value in the other field would otherwise count as a difference.
                out << QStringLiteral("%1,%2 t%3 i%4 d%5 n[%6] w[%7] xf%8 span%9x%10")
                           .arg(r)
                           .arg(c)
                           .arg(e->type())
                           .arg(e->type() == CellEntry::INTEGER ? e->integer_ : 0)
                           .arg(e->type() == CellEntry::DOUBLE ? bits : 0)
                           .arg(QString::fromStdString(e->narrow_))
                           .arg(QString::fromStdU16String(e->wide_))
                           .arg(e->xfIndex_)
                           .arg(e->rowSpan_)
                           .arg(e->columnSpan_);
            }
        }
    }
    return out;
}

// Empty when the file cannot be opened. The caller has checked that its expected bytes are not
// empty, so a missing file fails the comparison.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Rows as the recorder writes them: time of day, values, an overload text.
void recorderRows(BookModel &book, int first, int count)
{
    // Values depend only on row and column, so two books given the same calls hold the same cells.
    // Row 8, column 4 gets 1116 / 1000 - 10 = -8.884, and row 33, column 4 gets "OL", as 33 + 4 =
    // 37.
    SheetModel *sheet = book.sheetModelAt(0);
    for (int r = first; r < first + count; ++r) {
        for (int c = 0; c < 4; ++c)
            sheet->entryAt(r, c)->enterInt(r * 7 + c);
        for (int c = 4; c < 9; ++c) {
            if ((r + c) % 37 == 0)
                sheet->entryAt(r, c)->enterText("OL");
            else
                sheet->entryAt(r, c)->enterDouble(double((r * 131 + c * 17) % 20000) / 1000.0 - 10.0);
        }
    }
}

void header(BookModel &book)
{
    book.startBlank(1);
    SheetModel *sheet = book.sheetModelAt(0);
    sheet->addColumnWidth(0, 5000);
    sheet->entryAt(0, 0)->enterText("SETUP");
    // Column 9 makes the sheet ten columns wide, although the recorded rows fill only columns 0 to
    // 8.
    sheet->entryAt(1, 9)->enterText("Measurement Range");
    sheet->entryAt(7, 4)->enterWideText(u"Bx [µT]");
    sheet->entryAt(7, 8)->enterWideText(u"BTotal [µT]");
}

} // namespace

// Lets Edit be the type of a test data column. The macro has to stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Edit)

// A save keeps the records it encoded and encodes only what changed; its
// file must be byte for byte the one a full rebuild writes, and the book
// after reading it back must hold what a full parse gives.
class TstIncrementalSave : public QObject
{
    Q_OBJECT

private slots:
    void savesMatchFullRebuild_data();
    void savesMatchFullRebuild();
    void readBackKeepsTheModels();
    void fileChangedOnDiskIsLoaded();
};

void TstIncrementalSave::savesMatchFullRebuild_data()
{
    // An edit runs once on each of the two books, so it may depend only on the book and the cycle
    // number.
    QTest::addColumn<int>("cycles");
    QTest::addColumn<Edit>("edit");

    QTest::newRow("recorder rows, 30 per save")
        << 40 << Edit([](BookModel &b, int cycle) { recorderRows(b, 8 + 30 * cycle, 30); });
    QTest::newRow("an old row gets a new text, shifting later string indexes")
        << 12 << Edit([](BookModel &b, int cycle) {
               recorderRows(b, 8 + 30 * cycle, 30);
               // Cycles 2, 5, 8 and 11 change rows 11, 14, 17 and 20, which earlier saves have
               // already encoded.
               if (cycle % 3 == 2)
                   b.sheetModelAt(0)->entryAt(9 + cycle, 5)->enterText(("early " + std::to_string(cycle)).c_str());
           });
    QTest::newRow("a wider row widens every row")
        << 6 << Edit([](BookModel &b, int cycle) {
               recorderRows(b, 8 + 30 * cycle, 30);
               // Cycle 3 writes to column 11 of row 98, so the sheet grows from 10 to 12 columns.
               if (cycle == 3)
                   b.sheetModelAt(0)->entryAt(8 + 30 * cycle, 11)->enterDouble(1.5);
           });
    // Rows 8 and 9 are followed by 78 and 79, leaving 68 empty rows between two saves.
    QTest::newRow("rows left empty between saves")
        << 5 << Edit([](BookModel &b, int cycle) { recorderRows(b, 8 + 70 * cycle, 2); });
    QTest::newRow("cells erased and restyled")
        << 6 << Edit([](BookModel &b, int cycle) {
               recorderRows(b, 8 + 30 * cycle, 30);
               // From cycle 2 on, the rows touched here have been saved before. The style is set
               // directly in the entry, with no enter call, and the save must still notice it.
               if (cycle > 1) {
                   b.sheetModelAt(0)->eraseCell(10 + cycle, 4);
                   b.sheetModelAt(0)->entryAt(40, 2)->xfIndex_ = 15;
               }
           });
    QTest::newRow("texts beyond Latin-1, integers beyond RK, merged cells")
        << 5 << Edit([](BookModel &b, int cycle) {
               recorderRows(b, 8 + 30 * cycle, 30);
               SheetModel *s = b.sheetModelAt(0);
               s->entryAt(8 + 30 * cycle, 9)->enterText("Ω");
               // 2^30 is too large for an RK number, whose integers end at 2^29 - 1.
               s->entryAt(9 + 30 * cycle, 9)->enterInt(1 << 30);
               s->entryAt(10 + 30 * cycle, 9, 2, 1)->enterDouble(2.5);
           });
    QTest::newRow("two sheets, the first changing in the middle")
        << 6 << Edit([](BookModel &b, int cycle) {
               // True only in cycle 0, so the second sheet is added once.
               if (b.sheetCount() == 1)
                   b.addSheet(std::string("Zwei"), -1);
               recorderRows(b, 8 + 30 * cycle, 30);
               b.sheetModelAt(1)->entryAt(cycle * 5, cycle % 3)->enterText(("second " + std::to_string(cycle)).c_str());
               if (cycle % 2)
                   b.sheetModelAt(0)->entryAt(20, 7)->enterText("shared");
           });
}

void TstIncrementalSave::savesMatchFullRebuild()
{
    QFETCH(int, cycles);
    QFETCH(Edit, edit);
    TestWorkDir dir;
    QVERIFY(dir.isValid());
    BookModel saved;
    BookModel reference;
    header(saved);
    header(reference);
    std::vector<uint8_t> stream;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        edit(saved, cycle);
        edit(reference, cycle);
        const QByteArray expected = XlsCheck::rebuiltFile(reference, &stream);
        QVERIFY(!expected.isEmpty());
        // The reference continues from a full parse of its own stream, so the next cycle compares
        // against a book that has been reloaded as well.
        reference.loadStream(stream.data(), uint32_t(stream.size()));

        QVERIFY2(saved.writeToFile("rec.xls"), saved.lastError().c_str());
        saved.releaseFile();
        // Bytes are compared before reading back, so a wrong save is reported as such and not as a
        // wrong load.
        QVERIFY2(fileBytes("rec.xls") == expected, qPrintable(QStringLiteral("cycle %1: file differs").arg(cycle)));
        QVERIFY(saved.readFromFile("rec.xls"));
        QCOMPARE(dump(saved), dump(reference));
    }
}

void TstIncrementalSave::readBackKeepsTheModels()
{
    TestWorkDir dir;
    QVERIFY(dir.isValid());
    BookModel book;
    header(book);
    recorderRows(book, 8, 30);
    QVERIFY(book.writeToFile("rec.xls"));
    book.releaseFile();
    // Kept only to compare addresses: the same SheetModel after reading back means that the book
    // was not parsed again.
    const SheetModel *before = book.sheetModelAt(0);
    QVERIFY(book.readFromFile("rec.xls"));
    QVERIFY2(book.sheetModelAt(0) == before, "the book was parsed back although memory holds the file");

    // The hold is taken again: nobody else gets the file until the next save.
    BookModel other;
    QVERIFY(!other.readFromFile("rec.xls"));
    std::vector<uint8_t> stream;
    {
        // Reads through the book's own hold, since a second StorageFile would be refused just as
        // the other book was.
        StorageFile &held = book.file_;
        QCOMPARE(held.readWholeStream("Workbook", stream), 1);
    }
    BookModel copy;
    copy.loadStream(stream.data(), uint32_t(stream.size()));
    // A full parse of the stream on disk must show the same cells as the models that were kept in
    // memory.
    QCOMPARE(dump(copy), dump(book));
}

void TstIncrementalSave::fileChangedOnDiskIsLoaded()
{
    TestWorkDir dir;
    QVERIFY(dir.isValid());
    BookModel book;
    header(book);
    QVERIFY(book.writeToFile("rec.xls"));
    book.releaseFile();

    BookModel other;
    other.startBlank(1);
    // One cell in row 2 gives a sheet of three rows, easy to tell from the eight header rows that
    // book still has in memory.
    other.sheetModelAt(0)->entryAt(2, 2)->enterInt(22);
    QVERIFY(other.writeToFile("rec.xls"));
    other.releaseFile();

    // The file no longer matches what book last saved, so keeping its models would be wrong: it
    // must now show 22 and three rows.
    QVERIFY(book.readFromFile("rec.xls"));
    QCOMPARE(book.sheetModelAt(0)->cellAt(2, 2)->intValue(), 22);
    QCOMPARE(book.sheetModelAt(0)->rowCount(), 3);
}

QTEST_GUILESS_MAIN(TstIncrementalSave)
#include "tst_incrementalsave.moc"
