#include "bookmodel.h"
#include "testworkdir.h"
#include "xlscheck.h"

#include <QtTest>

using namespace BiffXl;
using namespace XlsCheck;

// A full sheet of 65,536 rows as a recording ends it, its last rows saved 30
// at a time: a "Workbook" stream of about 10 MB, whose FAT is found through
// DIFAT sectors. Its own test, as it is the slowest.
class TstFullSheet : public QObject
{
    Q_OBJECT

private slots:
    void readersTakeTheFullSheet();
};

void TstFullSheet::readersTakeTheFullSheet()
{
    TestWorkDir dir;
    QVERIFY(dir.isValid());
    BookModel book;
    const int rows = 65536 - 8;
    fillRecording(book, rows - 60);
    for (int first = rows - 60 + 8; first <= rows + 8; first += 30) {
        QVERIFY2(book.writeToFile("full.xls"), book.lastError().c_str());
        book.releaseFile();
        QVERIFY(book.readFromFile("full.xls"));
        if (first < rows + 8)
            appendRecordingRows(book, first, 30);
    }
    book.releaseFile();
    const QString file = dir.filePath("full.xls");

    // Written from the kept records, the file is the one a full rebuild gives.
    BookModel reference;
    fillRecording(reference, rows);
    const QByteArray image = rebuiltFile(reference);
    QVERIFY(!image.isEmpty());
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY2(written.readAll() == image, "the saves after new rows differ from a full rebuild");

    std::vector<uint8_t> stream;
    {
        StorageFile storage;
        QVERIFY(storage.open(file.toStdString(), StorageFile::Read));
        QCOMPARE(storage.readWholeStream("Workbook", stream), 1);
    }
    QVERIFY(stream.size() > 9u * 1024 * 1024);
    const Run ole = check(QStringLiteral("ole"), file);
    QVERIFY2(ole.exitCode == 0, ole.err.constData());
    QCOMPARE(ole.out, QByteArray("Workbook\t") + QByteArray::number(qulonglong(stream.size())) + "\n");
    const Run cat = run(QStringLiteral("gsf"), {QStringLiteral("cat"), file, QStringLiteral("Workbook")});
    QVERIFY2(cat.exitCode == 0, cat.err.constData());
    QVERIFY2(cat.out == QByteArray(reinterpret_cast<const char *>(stream.data()), int(stream.size())),
             "gsf reads other bytes than were written");
    const Run xlrd = check(QStringLiteral("cells"), file);
    QVERIFY2(xlrd.exitCode == 0, xlrd.err.constData());
    QVERIFY2(parseXlrd(xlrd.out) == cellsOf(book), "xlrd reads the full sheet differently");
}

QTEST_GUILESS_MAIN(TstFullSheet)
#include "tst_fullsheet.moc"
