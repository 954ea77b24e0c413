/*
 * Tests the OLE compound file layer, from raw bytes up to BookModel. The lower tests build a file
 * image in memory, often overwrite a field or two in it, and give it to CompoundFileReader::parse
 * to see whether it is accepted and which streams stay readable. The upper tests use StorageFile
 * on real files inside a TestWorkDir and cover stream operations, replacing an existing file and
 * exclusive holds, partly against a second process. Patched images depend on the writer's layout
 * of 512-byte sectors, with the first directory sector named at header offset 48.
 */
#include "bookmodel.h"
#include "bytes.h"
#include "compoundfilereader.h"
#include "compoundfilewriter.h"
#include "memorylimit.h"
#include "storagefile.h"
#include "testworkdir.h"

#include <QProcess>
#include <QtTest>

#include <functional>

using namespace BiffXl;

namespace {

// The i >> 9 term sets neighbouring 512-byte sectors apart. Without it they would be identical,
// since 512 * 7 is a multiple of 256, and swapped sectors would go unnoticed. With seed 0, byte 0
// is 0 and byte 512 is 1.
std::vector<uint8_t> pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> v(size);
    for (size_t i = 0; i < size; ++i)
        v[i] = uint8_t(seed + i * 7 + (i >> 9));
    return v;
}

CompoundStream stream(const std::u16string &name, std::vector<uint8_t> data)
{
    CompoundStream s;
    s.name = name;
    // Read before the move below, which may leave data empty.
    s.size = data.size();
    s.data = std::move(data);
    return s;
}

// The result points into the vector passed in and is valid only as long as that is; it is null
// when no name matches. sameStreamName decides equality, so callers may search in another letter
// case.
const CompoundStream *find(const std::vector<CompoundStream> &streams, const std::u16string &name)
{
    for (const CompoundStream &s : streams)
        if (sameStreamName(s.name, name))
            return &s;
    return nullptr;
}

// A version-4 file (4096-byte sectors): FAT in sector 0, directory in 1 and
// a 5000-byte stream "Workbook" in sectors 2 and 3.
std::vector<uint8_t> versionFourFile(const std::vector<uint8_t> &content)
{
    const size_t sector = 4096;
    // The header fills a whole 4096-byte sector, so sector n starts at (n + 1) * 4096. Five
    // sectors leave two for the content: up to 8192 bytes fit, and the unused tail stays zero.
    std::vector<uint8_t> f(sector * 5, 0);
    const uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::copy(signature, signature + 8, f.begin());
    putU16(&f[24], 0x003E);
    putU16(&f[26], 4);
    putU16(&f[28], 0xFFFE);
    // Both sizes are stored as powers of two: 2^12 = 4096 bytes for a sector, 2^6 = 64 for a mini
    // sector.
    putU16(&f[30], 12);
    putU16(&f[32], 6);
    // One directory sector, one FAT sector, and the directory starts at sector 1.
    putU32(&f[40], 1);
    putU32(&f[44], 1);
    putU32(&f[48], 1);
    // Streams shorter than this cutoff live in the mini stream. The 5000-byte content is above it,
    // so the mini FAT and DIFAT chains below can both be empty.
    putU32(&f[56], 4096);
    putU32(&f[60], 0xFFFFFFFE);
    putU32(&f[68], 0xFFFFFFFE);
    // The header lists the first 109 FAT sectors itself. Slot 0 names sector 0; the others are
    // marked free, because a zero there would name sector 0 again.
    putU32(&f[76], 0);
    for (int i = 1; i < 109; ++i)
        putU32(&f[76 + 4 * i], 0xFFFFFFFF);
    uint8_t *fat = &f[sector];
    for (size_t i = 0; i < sector / 4; ++i)
        putU32(fat + 4 * i, 0xFFFFFFFF);
    // Sector 0 is marked as a FAT sector, the directory is a chain of one, and the stream runs 2,
    // 3, end.
    putU32(fat, 0xFFFFFFFD);
    putU32(fat + 4, 0xFFFFFFFE);
    putU32(fat + 8, 3);
    putU32(fat + 12, 0xFFFFFFFE);
    uint8_t *dir = &f[2 * sector];
    // 4096 / 128 = 32 entries. Their left, right and child links must be set to "none", as a zero
    // link would point to the root entry.
    for (int e = 0; e < 32; ++e) {
        putU32(dir + 128 * e + 68, 0xFFFFFFFF);
        putU32(dir + 128 * e + 72, 0xFFFFFFFF);
        putU32(dir + 128 * e + 76, 0xFFFFFFFF);
    }
    const auto name = [](uint8_t *e, const char16_t *n) {
        int i = 0;
        for (; n[i]; ++i)
            putU16(e + 2 * i, n[i]);
        // The length counts bytes and includes the closing zero, which the zero-filled buffer
        // already holds: "Workbook" gives 2 * 8 + 2 = 18.
        putU16(e + 64, uint16_t(2 * i + 2));
    };
    name(dir, u"Root Entry");
    dir[66] = 5;
    dir[67] = 1;
    // The root's child link leads to entry 1, the only stream. Its start sector is the end mark,
    // since there is no mini stream.
    putU32(dir + 76, 1);
    putU32(dir + 116, 0xFFFFFFFE);
    name(dir + 128, u"Workbook");
    dir[128 + 66] = 2;
    dir[128 + 67] = 1;
    // The chain starts at sector 2, which is file offset 3 * 4096, where the content is copied
    // below. Version 4 uses all 64 bits of the size.
    putU32(dir + 128 + 116, 2);
    putU64(dir + 128 + 120, content.size());
    std::copy(content.begin(), content.end(), f.begin() + 3 * sector);
    return f;
}

QString toolPath() { return QStringLiteral(ORVEX_WORKBOOK_TOOL); }

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data has added.
class TstCompoundFile : public QObject
{
    Q_OBJECT

private slots:
    // A file that made the reader allocate beyond what it holds fails here at once.
    void initTestCase() { limitAddressSpace(qint64(1) << 30); }
    void streamsRoundTrip_data();
    void streamsRoundTrip();
    void readsVersionFour();
    void versionThreeSizeUsesLowBits();
    void malformedFiles_data();
    void malformedFiles();
    void sharedChainsAreRefused_data();
    void sharedChainsAreRefused();
    void storageOperations();
    void unreadableStreamAllocatesNothing_data();
    void unreadableStreamAllocatesNothing();
    void createKeepsOldFileUntilWritten();
    void holdIsExclusive();
};

void TstCompoundFile::streamsRoundTrip_data()
{
    QTest::addColumn<QList<int>>("sizes");
    QTest::newRow("one empty stream") << QList<int>{0};
    // These sizes sit on both sides of the 64-byte mini sector boundary; 4095 is the largest size
    // still below the cutoff.
    QTest::newRow("mini stream sizes") << QList<int>{1, 63, 64, 65, 4095};
    // 4095 bytes belong in the mini stream, 4096 and 4097 in ordinary sectors, so both kinds of
    // storage occur in one file.
    QTest::newRow("cutoff") << QList<int>{4095, 4096, 4097};
    QTest::newRow("many streams") << QList<int>{10, 5000, 0, 300, 70000, 1, 2, 3, 4, 5, 6};
    // More than 109 FAT sectors: the FAT is found through DIFAT sectors.
    QTest::newRow("difat") << QList<int>{10 * 1024 * 1024, 100};
}

void TstCompoundFile::streamsRoundTrip()
{
    QFETCH(QList<int>, sizes);
    std::vector<CompoundStream> streams;
    // The index gives each stream its own name, "Sa", "Sb" and so on, and its own seed, so
    // contents handed back under the wrong name would differ.
    for (int i = 0; i < sizes.size(); ++i)
        streams.push_back(stream(u"S" + std::u16string(1, char16_t(u'a' + i)), pattern(size_t(sizes[i]), uint8_t(i))));
    const std::vector<uint8_t> file = CompoundFileWriter::build(streams);
    QCOMPARE(file.size() % 512, size_t(0));
    // The header alone reaches 109 FAT sectors * 128 entries * 512 bytes = 7,143,424 bytes, which
    // is less than 7 MiB. A first stream above that limit therefore cannot do without DIFAT
    // sectors, and the field at offset 72 counts them.
    if (sizes.front() > 7 * 1024 * 1024)
        QVERIFY2(getU32(file.data() + 72) > 0, "a file this large needs DIFAT sectors");
    CompoundFileReader reader;
    QVERIFY2(reader.parse(file.data(), file.size()), reader.error().c_str());
    // Equal counts rule out extra streams, such as the root entry reported as one; the loop alone
    // would only find missing ones.
    QCOMPARE(reader.streams().size(), streams.size());
    for (const CompoundStream &s : streams) {
        const CompoundStream *back = find(reader.streams(), s.name);
        QVERIFY(back);
        QVERIFY(back->readable);
        QVERIFY2(back->data == s.data, "stream contents differ");
    }
}

void TstCompoundFile::readsVersionFour()
{
    const std::vector<uint8_t> content = pattern(5000, 3);
    const std::vector<uint8_t> file = versionFourFile(content);
    CompoundFileReader reader;
    QVERIFY2(reader.parse(file.data(), file.size()), reader.error().c_str());
    QCOMPARE(reader.majorVersion(), 4);
    // The file stores "Workbook", so this lookup also relies on names matching regardless of case.
    const CompoundStream *s = find(reader.streams(), u"WORKBOOK");
    QVERIFY(s && s->readable);
    QVERIFY(s->data == content);
}

void TstCompoundFile::versionThreeSizeUsesLowBits()
{
    std::vector<uint8_t> file = CompoundFileWriter::build({stream(u"Workbook", pattern(5000, 1))});
    // Directory entry 1 (the stream) lies in the directory sector; set the
    // size's high half, which version 3 readers must ignore.
    const uint32_t dirSector = getU32(file.data() + 48);
    // The 512-byte header comes before sector 0, hence the + 1, and entry 0 is the root, hence the
    // + 128.
    uint8_t *entry = file.data() + 512 * (dirSector + 1) + 128;
    // The size field covers bytes 120 to 127. Read as 64 bits it would now be 0xDEADBEEF00001388,
    // while its low half is still 0x1388 = 5000.
    putU32(entry + 124, 0xDEADBEEF);
    CompoundFileReader reader;
    QVERIFY(reader.parse(file.data(), file.size()));
    QCOMPARE(reader.streams()[0].size, uint64_t(5000));
    QVERIFY(reader.streams()[0].readable);
}

// The offset column has three meanings: zero or more is a file offset to overwrite, -1 cuts the
// file to value bytes, and any other negative number is a field of directory entry 1 with its sign
// flipped. fileReadable is what parse must return; damage confined to the stream leaves the file
// readable.
void TstCompoundFile::malformedFiles_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<uint32_t>("value");
    QTest::addColumn<bool>("fileReadable");
    // Offsets into a file of one 5000-byte stream: header, FAT at sector 0
    // (file offset 512), directory sector after it.
    QTest::newRow("bad byte order") << 28 << 0x1234u << false;
    // A shift of 12 announces 4096-byte sectors in a file laid out in 512-byte ones.
    QTest::newRow("sector shift") << 30 << 0x000Cu << false;
    QTest::newRow("huge FAT count") << 44 << 0xFFFFFFF0u << false;
    QTest::newRow("FAT sector outside") << 76 << 0x00FFFFFFu << false;
    // The DIFAT chain is pointed at sector 0, the FAT itself. The file's single FAT sector is
    // already listed in the header, and parse is expected to succeed.
    QTest::newRow("DIFAT loop") << 68 << 0u << true;
    QTest::newRow("directory outside") << 48 << 0x7FFFFFFFu << false;
    // FAT entry 1 belongs to the directory's sector, which now follows itself.
    QTest::newRow("directory chain loops") << 512 + 4 * 1 << 1u << false;
    // The stream's second sector leads back to its first: 2, 3, 2 and so on. Only the stream is
    // damaged, so the file must still parse.
    QTest::newRow("stream chain loops") << 512 + 4 * 3 << 2u << true;
    QTest::newRow("stream start outside") << -116 << 0x00FFFFFFu << true;
    // Field 68 is the left sibling and 72, in the next row, the right one. Entry 1 becomes its own
    // sibling here, and a walk without a check for visited entries would not end.
    QTest::newRow("tree points to itself") << -68 << 1u << false;
    QTest::newRow("tree points outside") << -72 << 999u << false;
    // 600 bytes hold the header and only 88 bytes of the FAT sector.
    QTest::newRow("truncated") << -1 << 600u << false;
}

void TstCompoundFile::malformedFiles()
{
    QFETCH(int, offset);
    QFETCH(uint32_t, value);
    QFETCH(bool, fileReadable);
    std::vector<uint8_t> file = CompoundFileWriter::build({stream(u"Workbook", pattern(5000, 1))});
    // Sectors: 0 FAT, 1 directory, 2.. stream.
    QCOMPARE(getU32(file.data() + 48), 1u);
    // The truncation case must be tested first, as -1 is also below zero. For a field, -116
    // becomes 512 * 2 + 128 + 116 = 1268.
    if (offset == -1)
        file.resize(value);
    else if (offset < 0)
        putU32(file.data() + 512 * 2 + 128 + size_t(-offset), value);
    else
        putU32(file.data() + offset, value);
    CompoundFileReader reader;
    const bool ok = reader.parse(file.data(), file.size());
    QCOMPARE(ok, fileReadable);
    if (ok) {
        // Accepted outcomes are no stream, a stream marked unreadable, or all 5000 bytes.
        QVERIFY2(reader.streams().empty() || !reader.streams()[0].readable
                     || reader.streams()[0].data.size() == 5000,
                 "a broken stream is unreadable, never cut short silently");
    } else {
        QVERIFY(!reader.error().empty());
    }
}

void TstCompoundFile::sharedChainsAreRefused_data()
{
    QTest::addColumn<int>("streams");
    QTest::addColumn<int>("firstSize");
    QTest::addColumn<bool>("intoDirectory");
    // Every further stream claims the first one's chain: read as written,
    // about 1 MB of file would give 2 GB of streams.
    QTest::newRow("large streams on one chain") << 4000 << 500000 << false;
    // 3999 bytes are below the cutoff, so here the shared chain runs through the mini FAT.
    QTest::newRow("mini streams on one mini chain") << 300 << 4000 - 1 << false;
    QTest::newRow("a stream on the directory's sectors") << 3 << 5000 << true;
}

void TstCompoundFile::sharedChainsAreRefused()
{
    QFETCH(int, streams);
    QFETCH(int, firstSize);
    QFETCH(bool, intoDirectory);
    std::vector<CompoundStream> list{stream(u"first", pattern(size_t(firstSize), 3))};
    // The further streams are built empty: they get directory entries but no sectors, and the loop
    // below then gives them a chain that belongs to something else.
    for (int i = 1; i < streams; ++i)
        list.push_back(stream(u"s" + QString::number(i).toStdU16String(), {}));
    std::vector<uint8_t> file = CompoundFileWriter::build(list);
    const uint32_t directorySector = getU32(file.data() + 48);
    uint8_t *directory = file.data() + 512 * (size_t(directorySector) + 1);
    const uint8_t *first = directory + 128;
    // Entry 0 is the root and entry 1 is "first", so the others are entries 2 up to streams.
    // Stepping through them by pointer needs the directory's sectors to lie next to each other in
    // the file.
    for (int i = 2; i <= streams; ++i) {
        uint8_t *e = directory + 128 * size_t(i);
        putU32(e + 116, intoDirectory ? directorySector : getU32(first + 116));
        putU64(e + 120, uint64_t(firstSize));
    }

    CompoundFileReader reader;
    QVERIFY2(reader.parse(file.data(), file.size()), reader.error().c_str());
    QCOMPARE(reader.streams().size(), size_t(streams));
    // Data of unreadable streams is counted too, so a refused stream cannot hide a large buffer.
    uint64_t total = 0;
    int readable = 0;
    for (const CompoundStream &s : reader.streams()) {
        total += s.data.size();
        readable += s.readable;
    }
    QVERIFY2(total <= file.size(), "the streams read hold more than the file");
    // Only "first" may be readable: it keeps its chain, and each later claim on sectors already in
    // use is refused.
    QCOMPARE(readable, 1);
    const CompoundStream *kept = find(reader.streams(), u"first");
    QVERIFY(kept && kept->readable);
    QVERIFY(kept->data == pattern(size_t(firstSize), 3));
}

void TstCompoundFile::storageOperations()
{
    TestWorkDir dir;
    QVERIFY(dir.isValid());
    // One object goes through all the steps, so each failed open or create must leave it closed
    // and ready for the next call.
    StorageFile file;
    QVERIFY2(!file.close(), "nothing held");
    // Opening for writing does not create a missing file; only create does.
    QVERIFY(!file.open(std::string("missing.xls"), StorageFile::Read | StorageFile::Write));
    QVERIFY(!file.isOpen());
    QVERIFY(dir.writeFile("plain.txt", "not a compound file at all, just text"));
    QVERIFY(!file.open(std::string("plain.txt"), StorageFile::Read));
    QVERIFY(!file.isOpen());
    QVERIFY(!file.create(std::string("no/such/folder/x.xls")));

    QVERIFY(file.create(std::string("s.xls")));
    QVERIFY(file.isOpen());
    // The stream calls return 1 for success and -1 for failure, so their results must not be used
    // as plain booleans.
    QCOMPARE(file.createStream("Workbook"), 1);
    QCOMPARE(file.createStream("Other"), 1);
    // Filled beforehand, so that reading an empty stream has to clear it.
    std::vector<uint8_t> out{1, 2, 3};
    QCOMPARE(file.readWholeStream("Workbook", out), 1);
    QVERIFY(out.empty());
    QCOMPARE(file.readWholeStream("Missing", out), -1);
    QCOMPARE(file.writeStream("Missing", pattern(3, 0), 3), -1);
    QCOMPARE(file.writeStream("Workbook", pattern(10, 0), 10), 1);
    // Writing starts at the beginning of the stream and does not shorten it: 4 bytes over 10 leave
    // bytes 4 to 9 and the size of 10 as they were.
    QCOMPARE(file.writeStream("Workbook", std::vector<uint8_t>(4, 0xEE), 4), 1);
    QCOMPARE(file.readWholeStream("workbook", out), 1);
    std::vector<uint8_t> expected = pattern(10, 0);
    std::fill(expected.begin(), expected.begin() + 4, 0xEE);
    QVERIFY2(out == expected, "a shorter write leaves the old tail");
    uint64_t size = 0;
    QCOMPARE(file.streamSize("Workbook", size), 1);
    QCOMPARE(size, uint64_t(10));
    QVERIFY(file.close());
    QVERIFY(!file.close());

    // create over an existing file: only the streams created afterwards.
    QVERIFY(file.create(std::string("s.xls")));
    QCOMPARE(file.createStream("Workbook"), 1);
    QVERIFY(file.close());
    QVERIFY(file.open(std::string("s.xls"), StorageFile::Read));
    QCOMPARE(file.readWholeStream("Workbook", out), 1);
    QVERIFY(out.empty());
    QCOMPARE(file.readWholeStream("Other", out), -1);
    // The file was opened for reading only, so no stream can be added.
    QCOMPARE(file.createStream("New"), -1);
    QVERIFY(file.close());
    // Only plain.txt and s.xls remain; neither the failed calls nor the saves left another file
    // behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

void TstCompoundFile::unreadableStreamAllocatesNothing_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<uint32_t>("value");
    // Offsets into directory entry 1, the stream "Workbook" of 5000 bytes.
    QTest::newRow("size beyond the file") << 120 << 0xFFFFFF00u;
    // 0x00100000 is 1 MiB, while the stream's chain has ten sectors, 5120 bytes.
    QTest::newRow("size beyond its chain") << 120 << 0x00100000u;
    QTest::newRow("chain outside the file") << 116 << 0x00FFFFFFu;
}

// A stream the file cannot hold is refused before anything is sized for
// it: a 6 KB file declaring a 4 GB stream once made the loader zero-fill
// 4 GB, only for the read to fail.
void TstCompoundFile::unreadableStreamAllocatesNothing()
{
    QFETCH(int, offset);
    QFETCH(uint32_t, value);
    TestWorkDir dir;
    std::vector<uint8_t> file = CompoundFileWriter::build({stream(u"Workbook", pattern(5000, 1))});
    putU32(file.data() + 512 * (size_t(getU32(file.data() + 48)) + 1) + 128 + size_t(offset), value);
    QVERIFY(dir.writeFile("big.xls", QByteArray(reinterpret_cast<const char *>(file.data()), int(file.size()))));

    StorageFile storage;
    // Opening succeeds although the stream is damaged; the error appears only when the stream is
    // read.
    QVERIFY(storage.open(std::string("big.xls"), StorageFile::Read));
    std::vector<uint8_t> out{1};
    QCOMPARE(storage.readWholeStream("Workbook", out), -1);
    QVERIFY(out.empty());
    QVERIFY(!storage.lastError().empty());
    // Must come before the book opens the same file, as a hold excludes other objects in this
    // process too.
    QVERIFY(storage.close());

    BookModel book;
    // readFromFile returns true even though nothing could be loaded. A caller has to look at
    // sheetCount or lastError to notice.
    QVERIFY(book.readFromFile(std::string("big.xls")));
    QCOMPARE(book.sheetCount(), 0);
    QVERIFY(!book.lastError().empty());
}

void TstCompoundFile::createKeepsOldFileUntilWritten()
{
    TestWorkDir dir;
    QVERIFY(dir.isValid());
    StorageFile file;
    QVERIFY(file.create(std::string("keep.xls")));
    QCOMPARE(file.createStream("Workbook"), 1);
    QCOMPARE(file.writeStream("Workbook", pattern(6000, 9), 6000), 1);
    QVERIFY(file.close());
    const QByteArray before = dir.readFile("keep.xls");

    QVERIFY(file.create(std::string("keep.xls")));
    QCOMPARE(file.createStream("Workbook"), 1);
    // Neither create nor createStream has touched the file on disk. The first writeStream replaces
    // it, already before close.
    QCOMPARE(dir.readFile("keep.xls"), before);
    QCOMPARE(file.writeStream("Workbook", pattern(100, 1), 100), 1);
    QVERIFY(dir.readFile("keep.xls") != before);
    QVERIFY(file.close());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.xls"});
}

void TstCompoundFile::holdIsExclusive()
{
    TestWorkDir dir;
    QVERIFY(dir.isValid());
    StorageFile first;
    QVERIFY(first.create(std::string("h.xls")));
    QCOMPARE(first.createStream("Workbook"), 1);
    QCOMPARE(first.writeStream("Workbook", pattern(10, 0), 10), 1);
    StorageFile second;
    // Even a reader in the same process is refused while the first object holds the file.
    QVERIFY2(!second.open(std::string("h.xls"), StorageFile::Read), "held in this process");
    QVERIFY(!second.create(std::string("h.xls")));
    QVERIFY(first.close());

    // Another process holds it.
    QProcess holder;
    holder.start(toolPath(), {QStringLiteral("hold"), dir.filePath("h.xls")});
    QVERIFY(holder.waitForStarted());
    // The tool prints "held" once it has the file. Waiting for that line keeps the attempts below
    // from running before the hold exists.
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));
    QVERIFY(!second.open(std::string("h.xls"), StorageFile::Read | StorageFile::Write));
    QVERIFY(!second.create(std::string("h.xls")));
    // Closing the tool's standard input tells it to let go and exit.
    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(10000));
    QCOMPARE(holder.exitCode(), 0);
    // Succeeds now that the holder has exited, and second keeps the file from here on, which the
    // blocked tool below depends on.
    QVERIFY(second.open(std::string("h.xls"), StorageFile::Read | StorageFile::Write));

    // And the other way round: the driver cannot take a file we hold.
    QProcess blocked;
    blocked.start(toolPath(), {QStringLiteral("dump"), dir.filePath("h.xls")});
    QVERIFY(blocked.waitForFinished(10000));
    QVERIFY(blocked.exitCode() != 0);
    QVERIFY(blocked.readAllStandardError().contains("held elsewhere"));
}

QTEST_GUILESS_MAIN(TstCompoundFile)
#include "tst_compoundfile.moc"
