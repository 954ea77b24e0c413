/*
 * Feeds generated samples to CData, records them as XLS and checks the workbook, often against a
 * CSV recording of the same samples. xlrdCells() and csvCells() bring both files into one map
 * keyed sheet:row:column, and difference() compares them. Rows 0 to 7 are the header, so sample k
 * lands in row k + 8, and a save falls due at each 30 rows. Saves run on a worker, so a test waits
 * for them or ends the recording before it looks for new rows. A replaced fsync() can hold a save
 * for the test of a hanging disk.
 */
#include "bookmodel.h"
#include "cdata.h"
#include "cxlsrecordwriter.h"
#include "filehold.h"
#include "recordingsetup.h"
#include "smalldisk.h"
#include "testworkdir.h"
#include "xlscheck.h"

#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTextCodec>
#include <QtTest>

#include <dlfcn.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

using XlsCheck::Cells;

namespace {

// A disk that stops answering, as a network disk does: while it is held,
// every fsync of this process waits until it is let go.
namespace HungDisk {
// Guards held and hanging, which the test and the threads inside fsync() share.
std::mutex mutex;
std::condition_variable changed;
bool held = false;
int hanging = 0;

// Letting go wakes the waiters, which have to find held already cleared; the change is made under
// the mutex for that.
void hold(bool on)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        held = on;
    }
    changed.notify_all();
}

// Returns true as soon as a thread is inside fsync(), false after the timeout. It says that a save
// hangs when hold(true) came first.
bool waitForHang(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [] { return hanging > 0; });
}
} // namespace HungDisk

// A data store recording every sample of a device with the given channels
// into the work folder, counter names from 1.
void setUpRecorder(CData &data, const QString &folder, qint32 fileType, int channels, int cpt)
{
    setUpCounterRecording(data, folder, channels, cpt);
    data.saveSettings.fileType = fileType;
    data.setUnitValue(1);
    data.getSettingsData(QString::fromUtf8("10 ms;\u00B15 mT"));
    RawDllData off;
    off.resize(channels);
    // Each channel gets its own offset, so a swapped column shows. Channel 0 has 0.123456, which
    // the sheet holds as 0.1235.
    for (int i = 0; i < channels; ++i)
        off.values[i] = 0.123456f * float(i + 1);
    data.setOffsets(off);
}

// Depends on its arguments alone, so two recorders given the same k get equal samples. Values take
// both signs: for k = 10 and i = 1 it is 7.31 - 13.37 = -6.06. An overload status comes where k +
// i is a multiple of 17, first at k = 0 and i = 0.
RawDllData sampleAt(int k, int values)
{
    RawDllData s;
    s.resize(values);
    // Starts at 5 hours in milliseconds and steps by 137, so neighbouring samples have different
    // times. The full sheet test finds this 5 in the first cell of row 8.
    s.time = 3600000 * 5 + k * 137;
    for (int i = 0; i < values; ++i) {
        s.values[i] = float(k) * 0.731f - float(i) * 13.37f;
        s.status[i] = (k + i) % 17 == 0 ? RawDllData::PositiveOverload : RawDllData::Valid;
    }
    return s;
}

Cells xlrdCells(const QString &file)
{
    // The cells come from a run of xlrd, a reader independent of the writer tested. If it fails,
    // its message is logged and whatever it printed is still parsed, so the failure shows in the
    // test's own comparison.
    const XlsCheck::Run r = XlsCheck::check(QStringLiteral("cells"), file);
    if (r.exitCode != 0)
        qWarning() << "xlrd:" << r.err;
    return XlsCheck::parseXlrd(r.out);
}

// The CSV file as cells: numbers (decimal comma or point) as 17-digit text.
Cells csvCells(const QByteArray &file)
{
    Cells cells;
    const QString text = QTextCodec::codecForName("Windows-1252")->toUnicode(file);
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (int r = 0; r < lines.size(); ++r) {
        const QStringList fields = lines[r].split(QLatin1Char(';'));
        for (int c = 0; c < fields.size(); ++c) {
            if (fields[c].isEmpty())
                continue;
            bool number = false;
            // 0,1235 and 0.1235 give the same number. Seventeen digits tell any two doubles apart,
            // so equal texts mean equal values.
            const double v = QString(fields[c]).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&number);
            cells[QStringLiteral("0:%1:%2").arg(r).arg(c)] = number ? QString::number(v, 'g', 17) : fields[c];
        }
    }
    return cells;
}

// Keeps the cells of rows 0 to rows - 1. In the key 0:29:4 the middle part is the row, so it is
// kept for 30 and dropped for 29.
Cells rowsBefore(const Cells &cells, int rows)
{
    Cells kept;
    for (auto it = cells.begin(); it != cells.end(); ++it)
        if (it.key().section(QLatin1Char(':'), 1, 1).toInt() < rows)
            kept.insert(it.key(), it.value());
    return kept;
}

// The cells that differ, for a failure message.
QString difference(const Cells &xls, const Cells &csv)
{
    for (auto it = csv.begin(); it != csv.end(); ++it)
        if (xls.value(it.key()) != it.value())
            return it.key() + ": csv " + it.value() + ", xls " + xls.value(it.key());
    // The first pass cannot see cells that the CSV lacks, so the other direction is checked too.
    for (auto it = xls.begin(); it != xls.end(); ++it)
        if (!csv.contains(it.key()))
            return it.key() + ": only in xls " + it.value();
    return {};
}

} // namespace

// Takes the place of the C library's fsync() in this process, because the dynamic linker finds the
// executable's definition first. It waits while the disk is held and then calls the real function,
// so the data is written after all.
extern "C" int fsync(int fd)
{
    {
        std::unique_lock<std::mutex> lock(HungDisk::mutex);
        ++HungDisk::hanging;
        HungDisk::changed.notify_all();
        // Waiting releases the mutex, so hold() and waitForHang() can get in. hanging is raised
        // and announced before, or the test could not see the thread.
        HungDisk::changed.wait(lock, [] { return !HungDisk::held; });
        --HungDisk::hanging;
    }
    // RTLD_NEXT skips this definition and finds the next one, the C library's; calling fsync by
    // name would recurse. The real call is made after the lock is gone, so a slow disk does not
    // block the others.
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    return real(fd);
}

class TstXlsRecording : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void sameCellsAsCsv_data();
    void sameCellsAsCsv();
    void savesEveryThirtyRowsAndHoldsTheFile();
    void everySaveHoldsTheCsvsRows();
    void fullDiskKeepsTheLastSave();
    void endOfTheProgramWaitsForTheLastSave();
    void hangingSaveIsLetGo();
    void fullSheetEndsTheRecording();
    void wideDeviceIsToldWhatTheSheetLeavesOut();
    void fileThatExistsIsNotReplaced();
};

void TstXlsRecording::sameCellsAsCsv_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("cpt");
    QTest::addColumn<int>("values");
    QTest::newRow("one module") << 4 << 3 << 4;
    QTest::newRow("networked five values") << 4 << 3 << 5;
    QTest::newRow("two modules") << 8 << 3 << 8;
    QTest::newRow("two modules, networked") << 8 << 3 << 9;
    QTest::newRow("four modules, networked") << 16 << 3 << 17;
    QTest::newRow("without temperature") << 3 << 0 << 3;
}

void TstXlsRecording::sameCellsAsCsv()
{
    QFETCH(int, channels);
    QFETCH(int, cpt);
    QFETCH(int, values);
    TestWorkDir work;
    QVERIFY(work.isValid());
    for (qint32 type : {MSaveDataStruct::CsvFile, MSaveDataStruct::XlsFile}) {
        CData data;
        setUpRecorder(data, work.path(), type, channels, cpt);
        QSignalSpy errors(&data, &CData::sendSaveError);
        data.StartScan();
        QVERIFY(data.saving);
        // 75 samples after 8 header rows make 83 rows: saves fall due at 30 and 60, and the last
        // 23 rows are left for StopScan().
        for (int k = 0; k < 75; ++k)
            data.appendData(sampleAt(k, values));
        data.StopScan();
        QVERIFY2(errors.isEmpty(), errors.isEmpty() ? "" : qPrintable(errors.first().first().toString()));
    }
    const Cells csv = csvCells(work.readFile("0001_run.csv"));
    const Cells xls = xlrdCells(work.filePath("0001_run.xls"));
    QCOMPARE(xls.value("0:4:4"), QStringLiteral("Bx [\u00B5T]"));
    QCOMPARE(xls.value("0:5:4"), QStringLiteral("0.1235"));
    // Without temperature that column is missing and the total moves up into its place.
    QCOMPARE(xls.value("0:7:7"), cpt > 0 ? QStringLiteral("T [\u00B0C]") : QStringLiteral("BTotal [\u00B5T]"));
    for (auto it = csv.begin(); it != csv.end(); ++it)
        QVERIFY2(xls.value(it.key()) == it.value(),
                 qPrintable(it.key() + ": csv " + it.value() + ", xls " + xls.value(it.key())));
    // With every CSV cell found in the sheet, equal sizes mean that the sheet has none besides.
    QCOMPARE(xls.size(), csv.size());
}

void TstXlsRecording::savesEveryThirtyRowsAndHoldsTheFile()
{
    TestWorkDir work;
    QVERIFY(work.isValid());
    CData data;
    setUpRecorder(data, work.path(), MSaveDataStruct::XlsFile, 4, 3);
    data.StartScan();
    const QString file = work.filePath("0001_run.xls");
    // A complete workbook with the header exists from the start.
    QCOMPARE(xlrdCells(file).value("0:0:0"), QStringLiteral("SETUP"));
    // Samples 0 to 20 fill rows 8 to 28, one row short of a save. Sample 21 goes to row 29 and
    // completes the first thirty.
    for (int k = 0; k < 21; ++k)
        data.appendData(sampleAt(k, 4));
    QVERIFY(data.waitForRecordingSaves(10000));
    QVERIFY2(!xlrdCells(file).contains("0:8:0"), "no save before sheet row 29");
    data.appendData(sampleAt(21, 4));
    QVERIFY(data.waitForRecordingSaves(10000));
    const Cells saved = xlrdCells(file);
    QVERIFY(saved.contains("0:29:0"));
    QVERIFY(!saved.contains("0:30:0"));
    // Read back after the save, the file stays held until the next one.
    BiffXl::BookModel other;
    // The hold keeps BookModel out, while xlrd can still read the file.
    QVERIFY(!other.readFromFile(file.toStdString()));
    for (int k = 22; k < 52; ++k)
        data.appendData(sampleAt(k, 4));
    QVERIFY(data.waitForRecordingSaves(10000));
    QVERIFY(xlrdCells(file).contains("0:59:0"));
    data.appendData(sampleAt(52, 4));
    data.StopScan();
    QVERIFY(other.readFromFile(file.toStdString()));
    // Sample 52 went to row 60, after the save at 60 rows, so StopScan() wrote the 61st row.
    QCOMPARE(other.sheetModelAt(0)->rowCount(), 61);
    QCOMPARE(other.sheetModelAt(0)->columnWidth(0), uint16_t(5000));
}

// The same samples recorded as CSV and XLS: after every save the workbook
// holds exactly the CSV's cells of the rows saved. A save that fails ends the
// recording; the file is then the previous save.
void TstXlsRecording::everySaveHoldsTheCsvsRows()
{
    TestWorkDir work;
    QVERIFY(work.isValid());
    // The XLS has a folder of its own, so that it can be moved away later while the CSV goes on.
    QVERIFY(QDir(work.path()).mkdir("out"));
    CData csv;
    CData xls;
    setUpRecorder(csv, work.path(), MSaveDataStruct::CsvFile, 4, 3);
    setUpRecorder(xls, work.filePath("out"), MSaveDataStruct::XlsFile, 4, 3);
    QSignalSpy errors(&xls, &CData::sendSaveError);
    csv.StartScan();
    xls.StartScan();
    int k = 0;
    const auto record = [&](int samples) {
        for (int end = k + samples; k < end; ++k) {
            csv.appendData(sampleAt(k, 4));
            xls.appendData(sampleAt(k, 4));
        }
    };
    // Waits for the save first, then returns the difference, empty when the file holds the CSV's
    // first sheetRows rows and no more.
    const auto holds = [&](const QString &file, int sheetRows) {
        if (!xls.waitForRecordingSaves(10000))
            return QStringLiteral("the save did not end");
        return difference(xlrdCells(file), rowsBefore(csvCells(work.readFile("0001_run.csv")), sheetRows));
    };
    QString diff = holds(work.filePath("out/0001_run.xls"), 8);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    record(22);
    diff = holds(work.filePath("out/0001_run.xls"), 30);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    record(30);
    diff = holds(work.filePath("out/0001_run.xls"), 60);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));

    QVERIFY(QDir(work.path()).rename("out", "away"));
    // Rows 60 to 89 make the next save due, and its folder is gone. The data store has not taken
    // up the failure when the save has ended, so saving is still true.
    record(30);
    QVERIFY(xls.waitForRecordingSaves(10000));
    QVERIFY(xls.saving);
    // The failure is told by the row after it, and the recording ends there.
    record(1);
    QVERIFY(!xls.saving);
    QCOMPARE(errors.count(), 1);
    const QString told = errors.first().first().toString();
    QVERIFY2(told.contains(QStringLiteral("0001_run.xls ended: its folder is gone.")), qPrintable(told));
    diff = difference(xlrdCells(work.filePath("away/0001_run.xls")),
                      rowsBefore(csvCells(work.readFile("0001_run.csv")), 60));
    QVERIFY2(diff.isEmpty(), qPrintable("after the failed save " + diff));
    csv.StopScan();
    xls.StopScan();
    QCOMPARE(errors.count(), 1);
}

// Recorded into a small full disk, the file stays the last save that fitted:
// the CSV's cells of a whole number of saves, readable by xlrd.
void TstXlsRecording::fullDiskKeepsTheLastSave()
{
    TestWorkDir work;
    QVERIFY(work.isValid());
    QVERIFY(QDir(work.path()).mkdir("disk"));
    const QString folder = work.filePath("disk");
    const QString copy = work.filePath("after.xls");
    bool ended = false;
    // Runs in a child process, so what the lambda changes stays there. The results come back as
    // the returned text and as files in the work folder.
    const QByteArray report = SmallDisk::runInChild(
        [&] {
            const std::string disk = SmallDisk::make(folder.toStdString(), 96 * 1024);
            if (disk != "tmpfs")
                return std::string("no small disk");
            CData csv;
            CData xls;
            setUpRecorder(csv, work.path(), MSaveDataStruct::CsvFile, 4, 3);
            setUpRecorder(xls, folder, MSaveDataStruct::XlsFile, 4, 3);
            QStringList errors;
            QObject::connect(&xls, &CData::sendSaveError, [&](const QString &e) { errors << e; });
            csv.StartScan();
            xls.StartScan();
            int k = 0;
            for (; k < 20000 && errors.isEmpty(); ++k) {
                csv.appendData(sampleAt(k, 4));
                xls.appendData(sampleAt(k, 4));
                // After sample k the sheet has k + 9 rows, so this waits at each save, first at k
                // = 21. Otherwise samples could run ahead of the saves.
                if ((k + 9) % 30 == 0)
                    xls.waitForRecordingSaves(10000);
            }
            const bool endedByTheDisk = !xls.saving;
            // Rows offered after the end must neither change the file nor give a second error,
            // which the count of 1 below checks.
            for (int more = 0; more < 100; ++more, ++k) {
                csv.appendData(sampleAt(k, 4));
                xls.appendData(sampleAt(k, 4));
            }
            csv.StopScan();
            xls.StopScan();
            if (!endedByTheDisk)
                return std::string("the recording went on");
            // The small disk is mounted for the child alone, so the file is copied out before the
            // child ends.
            if (!QFile::copy(folder + "/0001_run.xls", copy))
                return std::string("cannot copy the file out");
            return disk + "\n" + std::to_string(errors.size()) + "\n" + errors.value(0).toStdString();
        },
        &ended);
    QVERIFY(ended);
    if (report == "no small disk")
        QSKIP("no tmpfs of a mount namespace here");
    const QList<QByteArray> lines = report.split('\n');
    QVERIFY2(lines.size() == 3, report.constData());
    QCOMPARE(lines[1], QByteArray("1"));
    // Named the recording, never the temporary beside it, and what it needs.
    QVERIFY2(lines[2].contains("0001_run.xls ended: the disk is full."), lines[2].constData());
    QVERIFY2(!lines[2].contains(BiffXl::FileHold::tempMarker), lines[2].constData());
    QVERIFY2(QRegularExpression(QStringLiteral("needs about [1-9]\\d* MB free")).match(QString::fromUtf8(lines[2])).hasMatch(),
             lines[2].constData());
    const Cells xlsCells = xlrdCells(copy);
    int rows = 0;
    for (auto it = xlsCells.begin(); it != xlsCells.end(); ++it)
        rows = std::max(rows, it.key().section(QLatin1Char(':'), 1, 1).toInt() + 1);
    // A file cut short within a save would not have a multiple of 30 rows. More than 100 rows
    // means that at least the save at 120 went through.
    QVERIFY2(rows > 100 && rows % CXlsRecordWriter::kSaveEvery == 0, qPrintable(QString::number(rows)));
    const QString diff = difference(xlsCells, rowsBefore(csvCells(work.readFile("0001_run.csv")), rows));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

// A data store destroyed while it records (the program ends) writes the
// last rows before it goes.
void TstXlsRecording::endOfTheProgramWaitsForTheLastSave()
{
    TestWorkDir work;
    QVERIFY(work.isValid());
    {
        CData data;
        setUpRecorder(data, work.path(), MSaveDataStruct::XlsFile, 4, 3);
        data.StartScan();
        // 8 + 1000 rows end at row 1007. The last full save is due at 990 rows, so the remaining
        // 18 rows are left for the destructor.
        for (int k = 0; k < 1000; ++k)
            data.appendData(sampleAt(k, 4));
    }
    const Cells cells = xlrdCells(work.filePath("0001_run.xls"));
    QVERIFY(cells.contains("0:1007:0"));
    QVERIFY(!cells.contains("0:1008:0"));
}

// A save that hangs holds the writer's end no longer than its finish: the
// worker is let go with the workbook, which lives until the save has ended,
// and the data store's next recording gets a workbook of its own.
void TstXlsRecording::hangingSaveIsLetGo()
{
    TestWorkDir work;
    QVERIFY(work.isValid());
    auto book = std::make_shared<BiffXl::BookModel>();
    const std::weak_ptr<BiffXl::BookModel> hungBook = book;
    std::atomic<bool> released{false};
    std::thread releaser;
    {
        CXlsRecordWriter writer(book, 200);
        QVERIFY(writer.create(work.filePath("hung.xls")));
        QVERIFY(writer.writeHeader(RecordSheet::header(TRecordHeader())));
        // Held from here, so that create() and the header still meet a disk that answers.
        HungDisk::hold(true);
        // Let go at last, so that a writer that waits for the save ends too.
        releaser = std::thread([&released] {
            std::unique_lock<std::mutex> lock(HungDisk::mutex);
            if (HungDisk::changed.wait_for(lock, std::chrono::seconds(20), [] { return !HungDisk::held; }))
                return;
            // Reached when nobody let go within 20 seconds, which means that the writer waited for
            // the save.
            released = true;
            HungDisk::held = false;
            HungDisk::changed.notify_all();
        });
        TRecordCell cell;
        cell.kind = TRecordCell::Integer;
        for (int r = CXlsRecordWriter::kFirstDataRow; r < CXlsRecordWriter::kSaveEvery; ++r) {
            cell.number = r;
            QVERIFY(writer.writeRow({cell}));
        }
        // finish() must come when the save already hangs, or it could still succeed.
        QVERIFY(HungDisk::waitForHang(10000));
        QVERIFY(!writer.finish());
        QVERIFY2(writer.errorString().contains("has not ended"), qPrintable(writer.errorString()));
    }
    QVERIFY2(!released, "the writer waited for the hung save");
    // The writer has put another workbook into book, or the hung one would be filled again while
    // it is being saved.
    QVERIFY2(book != hungBook.lock(), "the next recording would share the hung save's workbook");
    // Leaves the test with no reference to a workbook, so what keeps the hung one alive is its
    // save.
    book.reset();
    QVERIFY2(!hungBook.expired(), "the workbook went before the save that writes it");
    HungDisk::hold(false);
    QTRY_VERIFY_WITH_TIMEOUT(hungBook.expired(), 10000);
    releaser.join();
    // The save that hung has written the rows after all.
    const Cells cells = xlrdCells(work.filePath("hung.xls"));
    QCOMPARE(cells.value("0:29:0"), QStringLiteral("29"));
}

void TstXlsRecording::fullSheetEndsTheRecording()
{
    TestWorkDir work;
    QVERIFY(work.isValid());
    QVERIFY(QDir(work.path()).mkdir("out"));
    const QString folder = work.filePath("out");
    CData data;
    setUpRecorder(data, folder, MSaveDataStruct::XlsFile, 4, 3);
    QSignalSpy errors(&data, &CData::sendSaveError);
    QSignalSpy stopped(&data, &CData::saveStoped);
    data.StartScan();
    QVERIFY(data.saving);
    // The same rows as CSV beside it.
    CData csv;
    setUpRecorder(csv, work.path(), MSaveDataStruct::CsvFile, 4, 3);
    csv.StartScan();
    // 65536 - 8 = 65528 samples fill rows 8 to 65535, the last row an XLS sheet has.
    const int rows = 65536 - CXlsRecordWriter::kFirstDataRow;
    for (int k = 0; k < rows; ++k) {
        data.appendData(sampleAt(k, 4));
        csv.appendData(sampleAt(k, 4));
    }
    csv.StopScan();
    QVERIFY(data.saving);
    QCOMPARE(errors.count(), 0);
    // One row more than the sheet holds ends the recording with a notice.
    data.appendData(sampleAt(rows, 4));
    QVERIFY(!data.saving);
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(errors.count(), 1);
    const QString told = errors.last().first().toString();
    QVERIFY2(told.contains(QStringLiteral("0001_run.xls ended: its worksheet is full (65536 rows)")), qPrintable(told));

    const Cells cells = xlrdCells(work.filePath("out/0001_run.xls"));
    QVERIFY(cells.contains("0:65535:0"));
    QVERIFY(!cells.contains("0:65536:0"));
    QCOMPARE(cells.value("0:8:0"), QStringLiteral("5"));
    const QString diff = difference(cells, csvCells(work.readFile("0001_run.csv")));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

// A device of 75 modules gives more columns than a sheet holds: the
// recording starts with a notice naming the columns left out, and holds
// every other cell as the CSV file of the same samples.
void TstXlsRecording::wideDeviceIsToldWhatTheSheetLeavesOut()
{
    TestWorkDir work;
    QVERIFY(work.isValid());
    QVERIFY(QDir(work.path()).mkdir("out"));
    constexpr int kChannels = 300;
    CData data;
    setUpRecorder(data, work.filePath("out"), MSaveDataStruct::XlsFile, kChannels, 3);
    QSignalSpy told(&data, &CData::sendSaveError);
    CData csv;
    setUpRecorder(csv, work.path(), MSaveDataStruct::CsvFile, kChannels, 3);
    QSignalSpy csvTold(&csv, &CData::sendSaveError);
    data.StartScan();
    csv.StartScan();
    QVERIFY(data.saving);
    QCOMPARE(told.count(), 1);
    const QString notice = told.first().first().toString();
    QVERIFY2(notice.contains(QRegularExpression(
                 QStringLiteral("^0001_run\\.xls: columns 257 to \\d+ are not recorded; an XLS sheet holds 256\\.$"))),
             qPrintable(notice));
    QCOMPARE(csvTold.count(), 0);
    for (int k = 0; k < 5; ++k) {
        data.appendData(sampleAt(k, kChannels));
        csv.appendData(sampleAt(k, kChannels));
    }
    data.StopScan();
    csv.StopScan();
    QCOMPARE(told.count(), 1);

    Cells inSheet;
    const Cells all = csvCells(work.readFile("0001_run.csv"));
    int beyond = 0;
    for (auto it = all.begin(); it != all.end(); ++it) {
        // The notice counts columns from 1 and the keys from 0, so its column 257 is 256 here, the
        // first one left out.
        if (it.key().section(QLatin1Char(':'), 2, 2).toInt() < 256)
            inSheet.insert(it.key(), it.value());
        else
            ++beyond;
    }
    QVERIFY(beyond > 0);
    const QString diff = difference(xlrdCells(work.filePath("out/0001_run.xls")), inSheet);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void TstXlsRecording::fileThatExistsIsNotReplaced()
{
    TestWorkDir work;
    QVERIFY(work.isValid());
    QVERIFY(work.writeFile("0001_run.xls", "someone else's file"));
    CData data;
    setUpRecorder(data, work.path(), MSaveDataStruct::XlsFile, 4, 3);
    data.StartScan();
    QVERIFY(data.saving);
    data.StopScan();
    // The name was taken, so the recording went to number 0002 and the old file kept its bytes.
    QCOMPARE(work.readFile("0001_run.xls"), QByteArray("someone else's file"));
    QCOMPARE(xlrdCells(work.filePath("0002_run.xls")).value("0:3:0"), QStringLiteral("OFFSET"));
}

QTEST_MAIN(TstXlsRecording)
#include "tst_xlsrecording.moc"
