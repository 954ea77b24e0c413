#include "bookmodel.h"
#include "smalldisk.h"
#include "testworkdir.h"
#include "xlscheck.h"

#include <QtTest>

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <unistd.h>

using namespace BiffXl;
using namespace XlsCheck;

namespace {

constexpr int rowsPerSave = 30;
constexpr int firstDataRow = 8;

bool copyFile(const std::string &from, const std::string &to)
{
    return QFile::copy(QString::fromStdString(from), QString::fromStdString(to));
}

int temporariesIn(const std::string &folder)
{
    int count = 0;
    if (DIR *dir = ::opendir(folder.c_str())) {
        while (const dirent *e = ::readdir(dir))
            count += std::strstr(e->d_name, FileHold::tempMarker) != nullptr;
        ::closedir(dir);
    }
    return count;
}

// Records as the recorder does until saves keep failing on the full disk,
// then ends the recording. The report: the disk kind, the saves that
// succeeded, the temporaries left, the error of the last failed save.
std::string recordIntoFullDisk(const std::string &folder, const std::string &copy, SmallDisk::Kind kind,
                               size_t bytes)
{
    const std::string disk = SmallDisk::make(folder, bytes, kind);
    if (disk.empty())
        return "no small disk";
    const std::string path = folder + "/rec.xls";
    BookModel book;
    fillRecording(book, 0);
    int good = 0;
    int failed = 0;
    std::string error;
    for (int cycle = 0; failed < 3 && cycle < 200; ++cycle) {
        appendRecordingRows(book, firstDataRow + cycle * rowsPerSave, rowsPerSave);
        const bool written = book.writeToFile(path);
        book.releaseFile();
        if (written && failed == 0) {
            ++good;
            book.readFromFile(path);
        } else if (!written) {
            ++failed;
            error = book.lastError();
        }
    }
    // The recording's end: one more write, then the file is released.
    if (book.writeToFile(path))
        return "the final save fitted the full disk";
    book.releaseFile();
    const int left = temporariesIn(folder);
    if (!copyFile(path, copy))
        return "cannot copy the file out";
    return disk + "\n" + std::to_string(good) + "\n" + std::to_string(left) + "\n" + error;
}

} // namespace

// A save onto a full disk fails without touching the file saved before, and
// no save that is killed leaves its temporary sibling behind for good.
class TstSaveFaults : public QObject
{
    Q_OBJECT

private slots:
    void fullDiskKeepsTheSavedFile_data();
    void fullDiskKeepsTheSavedFile();
    void staleTemporariesAreRemoved();
    void temporaryOfAKilledSave_data();
    void temporaryOfAKilledSave();
    void killedRecordingStaysReadable();
};

void TstSaveFaults::fullDiskKeepsTheSavedFile_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("bytes");
    // The limits leave the file on the test folder's own file system, so
    // that a save cut short there is covered too, with the end of the disk
    // on a block boundary and inside a block.
    QTest::newRow("small disk") << int(SmallDisk::Kind::Any) << 48 * 1024;
    QTest::newRow("file-size limit") << int(SmallDisk::Kind::FileSizeLimit) << 48 * 1024;
    QTest::newRow("file-size limit inside a block") << int(SmallDisk::Kind::FileSizeLimit) << 48 * 1024 + 100;
}

void TstSaveFaults::fullDiskKeepsTheSavedFile()
{
    QFETCH(int, kind);
    QFETCH(int, bytes);
    TestWorkDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir().mkpath(dir.filePath("disk")));
    const std::string folder = dir.filePath("disk").toStdString();
    const std::string copy = dir.filePath("after.xls").toStdString();

    bool ended = false;
    const QByteArray report = SmallDisk::runInChild(
        [&] { return recordIntoFullDisk(folder, copy, SmallDisk::Kind(kind), size_t(bytes)); }, &ended);
    QVERIFY(ended);
    const QList<QByteArray> lines = report.split('\n');
    QVERIFY2(lines.size() == 4, report.constData());
    qInfo("small disk: %s", lines[0].constData());
    const int good = lines[1].toInt();
    QVERIFY2(good >= 1 && good < 50, report.constData());
    QVERIFY2(lines[2] == "0", "a failed save left its temporary sibling behind");
    const QByteArray cause = SmallDisk::fullCause(lines[0]);
    QVERIFY2(lines[3].contains(cause), lines[3].constData());

    // The file on the full disk is exactly the last good save.
    BookModel reference;
    fillRecording(reference, good * rowsPerSave);
    const QByteArray image = rebuiltFile(reference);
    QVERIFY(!image.isEmpty());
    QFile after(QString::fromStdString(copy));
    QVERIFY(after.open(QIODevice::ReadOnly));
    QVERIFY2(after.readAll() == image, "the saved file was changed by the failed saves");
    const Run xlrd = check(QStringLiteral("cells"), QString::fromStdString(copy));
    QVERIFY2(xlrd.exitCode == 0, xlrd.err.constData());
    QVERIFY2(parseXlrd(xlrd.out) == cellsOf(reference), "xlrd reads other cells than were saved");
}

void TstSaveFaults::staleTemporariesAreRemoved()
{
    TestWorkDir dir;
    QVERIFY(dir.isValid());
    const QString marker = QString::fromLatin1(FileHold::tempMarker);
    const QString stale = "old.xls" + marker + "k1ll3d";
    const QString busy = "other.xls" + marker + "w0rk1n";
    const QStringList kept{busy, "notes" + marker + "txt", "plain.xls"};
    const QStringList all = QStringList(kept) << stale;
    for (const QString &name : all)
        QVERIFY(dir.writeFile(name, "x"));
    // A save in progress holds its temporary locked.
    const int held = ::open(dir.filePath(busy).toLocal8Bit().constData(), O_RDWR | O_CLOEXEC);
    QVERIFY(held >= 0 && ::flock(held, LOCK_EX | LOCK_NB) == 0);

    BookModel book;
    book.startBlank(1);
    QVERIFY2(book.writeToFile("rec.xls"), book.lastError().c_str());
    book.releaseFile();
    ::close(held);
    QVERIFY2(!QFile::exists(dir.filePath(stale)), "a stale temporary survived the save");
    for (const QString &name : kept)
        QVERIFY2(QFile::exists(dir.filePath(name)), qPrintable(name + " was removed"));
}

void TstSaveFaults::temporaryOfAKilledSave_data()
{
    QTest::addColumn<int>("tempRows");
    QTest::addColumn<bool>("cutShort");
    QTest::addColumn<int>("ageDifference"); // seconds the temporary is newer than its file
    QTest::addColumn<bool>("fileHeld");
    QTest::addColumn<bool>("completes");
    QTest::addColumn<bool>("tempStays");
    // Killed between the write of the new copy and its rename: it holds the
    // newest rows and becomes the recording.
    QTest::newRow("whole, newer, larger") << 60 << false << 10 << false << true << false;
    QTest::newRow("killed while writing") << 60 << true << 10 << false << false << false;
    QTest::newRow("older than its file") << 60 << false << -10 << false << false << false;
    QTest::newRow("not larger") << 30 << false << 10 << false << false << false;
    QTest::newRow("file held elsewhere") << 60 << false << 10 << true << false << true;
}

// The next save in the folder completes a recording from the temporary its
// killed save left, when that is the file's whole newer content.
void TstSaveFaults::temporaryOfAKilledSave()
{
    QFETCH(int, tempRows);
    QFETCH(bool, cutShort);
    QFETCH(int, ageDifference);
    QFETCH(bool, fileHeld);
    QFETCH(bool, completes);
    QFETCH(bool, tempStays);
    TestWorkDir dir;
    QVERIFY(dir.isValid());
    const auto writeBook = [](const std::string &path, int rows) {
        BookModel book;
        fillRecording(book, 0);
        appendRecordingRows(book, firstDataRow, rows);
        const bool written = book.writeToFile(path);
        book.releaseFile();
        return written;
    };
    QVERIFY(writeBook("rec.xls", 40));
    QVERIFY(writeBook("newer.xls", tempRows));
    const QByteArray before = dir.readFile("rec.xls");
    QByteArray temp = dir.readFile("newer.xls");
    QVERIFY(QFile::remove(dir.filePath("newer.xls")));
    if (cutShort)
        temp.truncate(temp.size() / 2);
    const QString tempName = "rec.xls" + QString::fromLatin1(FileHold::tempMarker) + "k1ll3d";
    QVERIFY(dir.writeFile(tempName, temp));
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const auto setTime = [&dir](const QString &name, qint64 seconds) {
        const timespec times[2] = {{time_t(seconds), 0}, {time_t(seconds), 0}};
        return ::utimensat(AT_FDCWD, dir.filePath(name).toLocal8Bit().constData(), times, 0) == 0;
    };
    QVERIFY(setTime("rec.xls", now - 100));
    QVERIFY(setTime(tempName, now - 100 + ageDifference));
    const int held = ::open(dir.filePath("rec.xls").toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(held >= 0);
    QVERIFY(!fileHeld || ::flock(held, LOCK_EX | LOCK_NB) == 0);

    BookModel next;
    next.startBlank(1);
    QVERIFY2(next.writeToFile("next.xls"), next.lastError().c_str());
    next.releaseFile();
    ::close(held);

    QCOMPARE(QFile::exists(dir.filePath(tempName)), tempStays);
    const QByteArray after = dir.readFile("rec.xls");
    QCOMPARE(after == temp, completes);
    QCOMPARE(after == before, !completes);
    const std::vector<std::string> salvaged = next.takeSalvaged();
    QCOMPARE(salvaged.size(), size_t(completes ? 1 : 0));
    if (completes) {
        QCOMPARE(QDir::cleanPath(QFileInfo(QString::fromStdString(salvaged.front())).absoluteFilePath()),
                 dir.filePath("rec.xls"));
        const Run cells = check(QStringLiteral("cells"), dir.filePath("rec.xls"));
        QCOMPARE(cells.exitCode, 0);
        QVERIFY(parseXlrd(cells.out).contains(QStringLiteral("0:%1:0").arg(firstDataRow + 59)));
    }
}

// A recording killed (kill -9) at any moment of its saves leaves a readable
// file; the next save in its folder leaves no temporary behind, whether it
// completes the recording from one or removes it.
void TstSaveFaults::killedRecordingStaysReadable()
{
    TestWorkDir dir;
    QVERIFY(dir.isValid());
    const std::string path = dir.filePath("rec.xls").toStdString();
    {
        BookModel first;
        fillRecording(first, 0);
        QVERIFY(first.writeToFile(path));
        first.releaseFile();
    }
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // Saves as the recorder does, as fast as it can, until it is killed.
        BookModel book;
        fillRecording(book, 0);
        for (int cycle = 0;; ++cycle) {
            appendRecordingRows(book, firstDataRow + cycle * rowsPerSave, rowsPerSave);
            book.writeToFile(path);
            book.releaseFile();
        }
    }
    QTest::qWait(400);
    QCOMPARE(::kill(child, SIGKILL), 0);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));

    BookModel next;
    next.startBlank(1);
    QVERIFY2(next.writeToFile(dir.filePath("next.xls").toStdString()), next.lastError().c_str());
    next.releaseFile();
    QCOMPARE(temporariesIn(dir.path().toStdString()), 0);
    const Run cells = check(QStringLiteral("cells"), dir.filePath("rec.xls"));
    QVERIFY2(cells.exitCode == 0, cells.err.constData());
    QVERIFY(parseXlrd(cells.out).contains(QStringLiteral("0:0:0")));
}

QTEST_GUILESS_MAIN(TstSaveFaults)
#include "tst_savefaults.moc"
