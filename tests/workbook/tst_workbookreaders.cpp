/*
 * Checks workbook files against outside programs: a book is built or read here, saved in a work
 * directory and handed to another reader as a child process, whose output is compared with the
 * book in memory. Cell contents meet as Cells maps, one from cellsOf and one from parseXlrd, so
 * numbers and texts compare as plain strings. Files also travel the other way, from xlwt and
 * LibreOffice into BookModel. Where a BookModel has used a file, releaseFile comes before another
 * process opens it.
 */
#include "bookmodel.h"
#include "testworkdir.h"
#include "xlscheck.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using namespace BiffXl;
using namespace XlsCheck;

// Qt Test runs the private slots as tests; a slot ending in _data supplies rows to the slot of the
// same name without that ending, which then runs once per row.
class TstWorkbookReaders : public QObject
{
    Q_OBJECT

private slots:
    void compoundFileReaders_data();
    void compoundFileReaders();
    void xlrdReadsOurCells_data();
    void xlrdReadsOurCells();
    void libreOfficeReadsAndWrites();
    void readsXlwtFiles();
    void commandLineDriver();
};

void TstWorkbookReaders::compoundFileReaders_data()
{
    // The column name and type have to match the QFETCH in the test function. A negative count
    // selects a plain startBlank book.
    QTest::addColumn<int>("rows");
    QTest::newRow("blank book") << -1;
    QTest::newRow("1000 rows") << 1000;
}

void TstWorkbookReaders::compoundFileReaders()
{
    QFETCH(int, rows);
    TestWorkDir dir;
    QVERIFY(dir.isValid());
    BookModel book;
    if (rows < 0)
        book.startBlank(1);
    else
        fillRecording(book, rows);
    // The relative name has to resolve inside the work directory, because the readers below open
    // the same file through dir.filePath.
    QVERIFY2(book.writeToFile("book.xls"), book.lastError().c_str());
    book.releaseFile();
    std::vector<uint8_t> stream;
    // Builds the stream again in memory as the reference for the size and bytes found in the file,
    // so building an unchanged book twice has to give identical bytes.
    QVERIFY(book.buildStream(stream));
    const QString file = dir.filePath("book.xls");

    const Run ole = check(QStringLiteral("ole"), file);
    QVERIFY2(ole.exitCode == 0, ole.err.constData());
    QCOMPARE(ole.out, QByteArray("Workbook\t") + QByteArray::number(qulonglong(stream.size())) + "\n");

    const Run list = run(QStringLiteral("gsf"), {QStringLiteral("list"), file});
    QVERIFY2(list.exitCode == 0, list.err.constData());
    QVERIFY2(list.out.contains("Workbook"), list.out.constData());
    const Run cat = run(QStringLiteral("gsf"), {QStringLiteral("cat"), file, QStringLiteral("Workbook")});
    QVERIFY2(cat.exitCode == 0, cat.err.constData());
    QVERIFY2(cat.out == QByteArray(reinterpret_cast<const char *>(stream.data()), int(stream.size())),
             "gsf reads other bytes than were written");
}

void TstWorkbookReaders::xlrdReadsOurCells_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("wide");
    QTest::newRow("short texts") << QStringList{"a", "µ°", "DATA", "DATA"} << false;
    QTest::newRow("wide texts") << QStringList{"Bx [µT]", "Ω", "日本"} << true;
    // Strings around the 8224-byte pieces of the shared string table.
    QStringList around;
    // The lengths lie below, at and above one piece (8224) and approach two (16448). The letter
    // depends on the length, 8200 % 26 = 10 giving 'k' and 8224 % 26 = 8 giving 'i', so a shifted
    // or swapped text shows.
    for (int n : {8200, 8213, 8214, 8221, 8222, 8223, 8224, 8300, 16440, 16447, 16448, 20000})
        around << QString(n, QLatin1Char('a' + n % 26));
    QTest::newRow("8-bit strings at piece ends") << around << false;
    QStringList wideAround;
    // At two bytes a character, 4112 characters fill 8224 bytes, hence lengths near half of those
    // above.
    for (int n : {4100, 4105, 4106, 4110, 4111, 4112, 8222, 8223, 9000})
        wideAround << QString(n, QChar(0x0416 + n % 5));
    QTest::newRow("16-bit strings at piece ends") << wideAround << true;
    QStringList mixed;
    // Even entries consist of x and odd ones of Ω, with lengths from 1 to 211: entry 1 is 14 times
    // Ω. The pattern repeats after 422 entries, so the last 178 texts duplicate earlier ones.
    for (int i = 0; i < 600; ++i)
        mixed << QString(i * 13 % 211 + 1, QChar(i % 2 ? 0x3A9 : 'x'));
    QTest::newRow("many mixed strings") << mixed << false;
}

void TstWorkbookReaders::xlrdReadsOurCells()
{
    QFETCH(QStringList, texts);
    QFETCH(bool, wide);
    TestWorkDir dir;
    QVERIFY(dir.isValid());
    BookModel book;
    // Occupies rows up to 47 (8 head rows, 40 data rows), which keeps row 50 and rows from 60 on
    // free for the cells below.
    fillRecording(book, 40);
    SheetModel *sheet = book.sheetModelAt(0);
    for (int i = 0; i < texts.size(); ++i) {
        // Four texts to a row: text 5 goes to row 61, column 1.
        CellEntry *cell = sheet->entryAt(60 + i / 4, i % 4);
        if (wide)
            cell->enterWideText(texts[i].toStdU16String());
        else
            cell->enterText(texts[i].toStdString());
    }
    // -536870912 is -2^29, the lowest signed 30-bit integer, while 2000000000 needs more bits, so
    // the two fall on different sides of the limit for compact BIFF integers.
    sheet->entryAt(50, 0)->enterInt(-536870912);
    sheet->entryAt(50, 1)->enterInt(2000000000);
    sheet->entryAt(50, 2)->enterDouble(1e-300);
    sheet->entryAt(50, 3)->enterDouble(-12345678.9);
    book.addSheet(std::string("Zwei"), -1)->entryAt(2, 2)->enterDouble(0.5);
    QVERIFY(book.writeToFile("cells.xls"));
    book.releaseFile();
    const Run xlrd = check(QStringLiteral("cells"), dir.filePath("cells.xls"));
    QVERIFY2(xlrd.exitCode == 0, xlrd.err.constData());
    const Cells theirs = parseXlrd(xlrd.out);
    const Cells ours = cellsOf(book);
    // Going cell by cell names the first differing cell in the failure message. A key missing from
    // theirs yields an empty string; the size comparison afterwards catches cells that xlrd
    // reports beyond ours.
    for (auto it = ours.begin(); it != ours.end(); ++it)
        QVERIFY2(theirs.value(it.key()) == it.value(), qPrintable("cell " + it.key()));
    QCOMPARE(theirs.size(), ours.size());
}

void TstWorkbookReaders::libreOfficeReadsAndWrites()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    QVERIFY2(!soffice.isEmpty(), "LibreOffice (soffice) is missing: run scripts/bootstrap");
    TestWorkDir dir;
    QVERIFY(dir.isValid());
    // A profile of its own keeps the conversion apart from the user's settings and from a
    // LibreOffice that is already open.
    const QString profile = QStringLiteral("-env:UserInstallation=file://") + dir.filePath("profile");

    BookModel book;
    book.startBlank(1);
    SheetModel *sheet = book.sheetModelAt(0);
    sheet->entryAt(0, 0)->enterText("SETUP");
    sheet->entryAt(0, 1)->enterWideText(u"Bx [µT]");
    sheet->entryAt(0, 2)->enterText("Ω");
    for (int r = 1; r < 50; ++r) {
        sheet->entryAt(r, 0)->enterInt(r);
        sheet->entryAt(r, 1)->enterDouble(r * 0.25);
        sheet->entryAt(r, 2)->enterDouble(r * 1.001);
    }
    QVERIFY(book.writeToFile("ours.xls"));
    book.releaseFile();
    const Run toCsv = run(soffice, {QStringLiteral("--headless"), profile, QStringLiteral("--convert-to"),
                                    QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), QStringLiteral("--outdir"),
                                    dir.filePath("csv"), dir.filePath("ours.xls")});
    QVERIFY2(toCsv.exitCode == 0, toCsv.err.constData());
    const QList<QByteArray> lines = dir.readFile("csv/ours.csv").split('\n');
    QCOMPARE(lines.value(0), QByteArray("SETUP,Bx [µT],Ω"));
    // The default six significant digits of arg() are enough here: row 49 gives 49,12.25,49.049.
    for (int r = 1; r < 50; ++r)
        QCOMPARE(lines.value(r), QStringLiteral("%1,%2,%3").arg(r).arg(r * 0.25).arg(r * 1.001).toUtf8());

    // LibreOffice's own workbook of the same table: our reader gives what xlrd gives.
    QVERIFY(dir.writeFile("theirs.csv", dir.readFile("csv/ours.csv")));
    // LibreOffice names its result after the input, so the table has to be copied to theirs.csv to
    // come out as theirs.xls.
    const Run toXls = run(soffice, {QStringLiteral("--headless"), profile, QStringLiteral("--infilter=CSV:44,34,76"),
                                    QStringLiteral("--convert-to"), QStringLiteral("xls:MS Excel 97"),
                                    QStringLiteral("--outdir"), dir.filePath("xls"), dir.filePath("theirs.csv")});
    QVERIFY2(toXls.exitCode == 0, toXls.err.constData());
    const QString theirs = dir.filePath("xls/theirs.xls");
    BookModel back;
    QVERIFY2(back.readFromFile(theirs.toStdString()), back.lastError().c_str());
    back.releaseFile();
    const Run xlrd = check(QStringLiteral("cells"), theirs);
    QVERIFY2(xlrd.exitCode == 0, xlrd.err.constData());
    QCOMPARE(cellsOf(back), parseXlrd(xlrd.out));
    // Equal maps could still share a mistake or both be empty; this pins one non-Latin-1 text to
    // its known value.
    QCOMPARE(cellsOf(back).value("0:0:2"), QStringLiteral("Ω"));
}

void TstWorkbookReaders::readsXlwtFiles()
{
    TestWorkDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath("xlwt.xls");
    const Run made = check(QStringLiteral("xlwt"), file);
    QVERIFY2(made.exitCode == 0, made.err.constData());
    BookModel book;
    QVERIFY(book.readFromFile(file.toStdString()));
    book.releaseFile();
    const Run xlrd = check(QStringLiteral("cells"), file);
    QVERIFY2(xlrd.exitCode == 0, xlrd.err.constData());
    const Cells theirs = parseXlrd(xlrd.out);
    QCOMPARE(cellsOf(book), theirs);
    QCOMPARE(*book.sheetName(1), std::string("Zweite"));
    // Column widths are not part of the Cells maps and need their own check.
    QCOMPARE(book.sheetModelAt(0)->columnWidth(0), uint16_t(5000));
    // Since both maps were found equal above, this also proves that our reader kept the
    // 5000-character text whole.
    QCOMPARE(theirs.value("0:126:0"), QString(5000, QChar(0xFC)));

    // Written again by us, the same cells still read the same in xlrd.
    QVERIFY(book.writeToFile("again.xls"));
    book.releaseFile();
    const Run again = check(QStringLiteral("cells"), dir.filePath("again.xls"));
    QVERIFY2(again.exitCode == 0, again.err.constData());
    QCOMPARE(parseXlrd(again.out), theirs);
}

void TstWorkbookReaders::commandLineDriver()
{
    TestWorkDir dir;
    QVERIFY(dir.isValid());
    const QString tool = QStringLiteral(ORVEX_WORKBOOK_TOOL);
    const QString file = dir.filePath("driven.xls");
    QProcess write;
    write.start(tool, {QStringLiteral("write"), file});
    QVERIFY(write.waitForStarted());
    // Input lines hold row, column, kind and value; dump puts the sheet index in front. The \xB5
    // escape ends before T because T is no hex digit.
    write.write("0\t0\ts\tSETUP\n1\t1\td\t1.5\n1\t2\ti\t42\n2\t0\tw\tBx [\xC2\xB5T]\n");
    // Signals end of input to the tool.
    write.closeWriteChannel();
    QVERIFY(write.waitForFinished(10000));
    QCOMPARE(write.exitCode(), 0);
    const Run dump = run(tool, {QStringLiteral("dump"), file});
    QCOMPARE(dump.exitCode, 0);
    QCOMPARE(dump.out, QByteArray("0\t0\t0\ts\tSETUP\n0\t1\t1\td\t1.5\n0\t1\t2\ti\t42\n0\t2\t0\tw\tBx [\xC2\xB5T]\n"));
    const Run xlrd = check(QStringLiteral("cells"), file);
    QCOMPARE(parseXlrd(xlrd.out).value("0:2:0"), QStringLiteral("Bx [\u00B5T]"));

    QProcess bad;
    bad.start(tool, {QStringLiteral("write"), dir.filePath("bad.xls")});
    QVERIFY(bad.waitForStarted());
    bad.write("not a cell\n");
    bad.closeWriteChannel();
    QVERIFY(bad.waitForFinished(10000));
    // Rejected input has to show in the exit code and leave no file behind.
    QVERIFY(bad.exitCode() != 0);
    QVERIFY(!QFile::exists(dir.filePath("bad.xls")));
    QVERIFY(run(tool, {QStringLiteral("dump"), dir.filePath("missing.xls")}).exitCode != 0);
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstWorkbookReaders)
#include "tst_workbookreaders.moc"
