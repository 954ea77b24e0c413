/*
 * Feeds CFirmwareContainer with files packed by FirmwareContainerBuilder and checks which images
 * it unpacks, which files it refuses and what it leaves on disk. A file is a 16-byte digest
 * followed by a compressed payload, and the payload is a text header block followed by the image
 * bytes in the order of the header's items. Most checks are driven by tables of headers or damaged
 * contents. After a refusal the container must hold no images and no work folder, and a new parse
 * must first drop what the previous one unpacked.
 */
#include "cfirmwarecontainer.h"
#include "firmwarecontainerbuilder.h"
#include "testworkdir.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <QtTest>

#include <cstdio>

namespace B = FirmwareContainerBuilder;

namespace {

// A file that can't be opened gives an empty array, which then fails the comparison with the
// expected blob, so callers need no separate check.
QByteArray fileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_FirmwareContainer : public QObject
{
    Q_OBJECT

private slots:
    void wellFormed_data();
    void wellFormed();
    void malformedHeader_data();
    void malformedHeader();
    void damagedFile_data();
    void damagedFile();
    void compressedBombStopsAtCap_data();
    void compressedBombStopsAtCap();
    void secondContainerDecidesAlone();
    void failedContainerLeavesNoImages();
    void temporaryFolderThatDoesNotExist();

private:
    QString write(const QByteArray &content);
    // Shared by the test functions of the object, so files of earlier tests stay in it; m_files
    // keeps their names apart.
    TestWorkDir m_work;
    int m_files = 0;
};

// The counter gives a new name at each call, fw1.wbf, then fw2.wbf, so a test that parses two
// containers has two separate files.
QString tst_FirmwareContainer::write(const QByteArray &content)
{
    const QString name = QStringLiteral("fw%1.wbf").arg(++m_files);
    const QString path = m_work.filePath(name);
    // QVERIFY returns without a value and can't be used in a function that returns a string, so a
    // failed write ends the program here instead.
    if (!m_work.writeFile(name, content))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Header, blob sizes in order; expected Atmel size (0: none) and the ESP
// images as "size=address" in index order.
void tst_FirmwareContainer::wellFormed_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QList<int>>("blobSizes");
    QTest::addColumn<int>("atmelSize");
    QTest::addColumn<QStringList>("esp");

    // The file count covers both kinds: F:3 is one Atmel image and two ESP images, taking 100, 50
    // and 70 bytes of the blobs in turn.
    QTest::newRow("Atmel and two ESP images")
        << QByteArray("A:1;E:1;F:3;AF:100;EF0:50=0x0;EF1:70=0x10000") << QList<int> {100, 50, 70} << 100
        << QStringList {"50=0x0", "70=0x10000"};
    QTest::newRow("ESP image only") << QByteArray("E:1;F:1;EF0:4096=0x0") << QList<int> {4096} << 0
                                    << QStringList {"4096=0x0"};
    QTest::newRow("Atmel image only") << QByteArray("A:1;F:1;AF:4096") << QList<int> {4096} << 4096
                                      << QStringList {};
    // The address 0x7EF000 contains the letters of an item key, and the ; at the end leaves an
    // empty last item. Neither may disturb the parsing.
    QTest::newRow("address holding EF stays whole, trailing ;")
        << QByteArray("E:1;F:1;EF0:64=0x7EF000;") << QList<int> {64} << 0 << QStringList {"64=0x7EF000"};
    // Bytes are taken in header order but images are listed by index: the first 30 bytes belong to
    // image 1 and the next 20 to image 0, so espImages() starts with the 20-byte one.
    QTest::newRow("ESP images out of index order")
        << QByteArray("E:1;F:2;EF1:30=0x1000;EF0:20=0x0") << QList<int> {30, 20} << 0
        << QStringList {"20=0x0", "30=0x1000"};
    QTest::newRow("E:1 without ESP images means none") << QByteArray("A:1;E:1;F:1;AF:10") << QList<int> {10}
                                                       << 10 << QStringList {};
    QTest::newRow("unknown items ignored") << QByteArray("X:7;A:1;F:1;note;AF:10") << QList<int> {10} << 10
                                           << QStringList {};
    // The skipped AF item must take no bytes. Only 5 are there, so counting its 10 would leave
    // nothing for EF0.
    QTest::newRow("A:0 skips its AF item") << QByteArray("A:0;E:1;F:1;AF:10;EF0:5=0x0") << QList<int> {5}
                                           << 0 << QStringList {"5=0x0"};
}

void tst_FirmwareContainer::wellFormed()
{
    QFETCH(QByteArray, header);
    QFETCH(QList<int>, blobSizes);
    QFETCH(int, atmelSize);
    QFETCH(QStringList, esp);

    QByteArray blobs;
    QList<QByteArray> parts;
    for (int i = 0; i < blobSizes.size(); ++i) {
        // Each blob gets its own letter, so an image cut from the wrong place differs in content
        // and not just in size.
        parts.append(B::blob(blobSizes[i], char('a' + i)));
        blobs += parts.last();
    }
    CFirmwareContainer container;
    QVERIFY2(container.parseFirmwareFile(write(B::pack(B::payload(header, blobs)))),
             qPrintable(container.errorString()));

    QCOMPARE(container.atmelPresent(), atmelSize > 0);
    QCOMPARE(container.espPresent(), !esp.isEmpty());
    QCOMPARE(container.espCount(), esp.size());
    int blobIndex = 0;
    if (atmelSize > 0) {
        // parts[0] is the Atmel image because the rows that have one name it before any ESP image.
        QCOMPARE(fileContent(container.atmelFile()), parts[blobIndex++]);
        QCOMPARE(QFileInfo(container.atmelFile()).fileName(), QStringLiteral("a.bin"));
    }
    for (int i = 0; i < esp.size(); ++i) {
        // The position in the list is the ESP index, and the file name follows it: image 0 is
        // 0.bin, image 1 is 1.bin.
        const CFirmwareContainer::EspImage &image = container.espImages()[i];
        // An expected entry is split at the first '=': "50=0x0" gives the size 50 and the address
        // "0x0".
        QCOMPARE(image.address, esp[i].section('=', 1));
        QCOMPARE(QFileInfo(image.file).fileName(), QStringLiteral("%1.bin").arg(i));
        QCOMPARE(QFileInfo(image.file).size(), esp[i].section('=', 0, 0).toLongLong());
        QVERIFY2(QFileInfo(image.file).path() == container.workPath(), "an image outside the work folder");
    }
    // Matches the first row alone. There the blobs follow the index order, so parts[1] and
    // parts[2] can be compared directly; for the other rows the size of an ESP image is checked,
    // not its content.
    if (header.startsWith("A:1;E:1;F:3")) {
        QCOMPARE(fileContent(container.espImages()[0].file), parts[1]);
        QCOMPARE(fileContent(container.espImages()[1].file), parts[2]);
    }
}

void tst_FirmwareContainer::malformedHeader_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<int>("blobBytes");

    QTest::newRow("two parts only") << QByteArray("E:1;F:1") << 0;
    QTest::newRow("only unknown keys") << QByteArray("X:1;Y:2;Z:3") << 0;
    // Only a value that announces an image counts. With "yes" there is none, so the container
    // holds nothing to flash and is refused.
    QTest::newRow("A:yes is no image") << QByteArray("A:yes;F:1;AF:10") << 10;
    QTest::newRow("A:0 and no ESP") << QByteArray("A:0;F:1;AF:10") << 10;
    QTest::newRow("empty header") << QByteArray() << 0;
    QTest::newRow("size 0") << QByteArray("A:1;F:1;AF:0") << 10;
    QTest::newRow("negative size") << QByteArray("A:1;F:1;AF:-5") << 10;
    QTest::newRow("size not a number") << QByteArray("A:1;F:1;AF:ten") << 10;
    // One byte too many is enough: 11 asked for, 10 there.
    QTest::newRow("size beyond what remains") << QByteArray("A:1;F:1;AF:11") << 10;
    // The first image fits and leaves 4 bytes, so the limit has to be what remains and not the 10
    // bytes of the start.
    QTest::newRow("second image beyond what remains") << QByteArray("E:1;F:2;EF0:6=0x0;EF1:6=0x10") << 10;
    QTest::newRow("Atmel announced, not given") << QByteArray("A:1;F:1;X:1") << 10;
    QTest::newRow("ESP image missing") << QByteArray("E:1;F:2;EF0:5=0x0") << 10;
    // Indexes count from 0, so F:1 allows EF0 and nothing above it.
    QTest::newRow("ESP index beyond the count") << QByteArray("E:1;F:1;EF1:5=0x0") << 10;
    // The index becomes the name of the image file, so anything but digits could place the file
    // outside the work folder.
    QTest::newRow("ESP index not digits") << QByteArray("E:1;F:1;EF../0:5=0x0") << 10;
    QTest::newRow("ESP index with sign") << QByteArray("E:1;F:1;EF-0:5=0x0") << 10;
    QTest::newRow("key with EF inside") << QByteArray("E:1;F:1;XEF0:5=0x0") << 10;
    // Both items fit into the 10 bytes, so the refusal comes from the repeated index and not from
    // the size.
    QTest::newRow("ESP image given twice") << QByteArray("E:1;F:1;EF0:5=0x0;EF0:5=0x0") << 10;
    QTest::newRow("ESP item without =") << QByteArray("E:1;F:1;EF0:5") << 10;
    // The address is later handed to the flash tool as part of an argument, so it has to be a
    // number.
    QTest::newRow("ESP address not a number") << QByteArray("E:1;F:1;EF0:5=-rf") << 10;
    QTest::newRow("ESP address empty") << QByteArray("E:1;F:1;EF0:5=") << 10;
    QTest::newRow("ESP item before the file count") << QByteArray("E:1;EF0:5=0x0;F:1") << 10;
    QTest::newRow("file count not a number") << QByteArray("E:1;F:x;EF0:5=0x0") << 10;
    // The count sizes the image tables, so it needs an upper limit before memory is taken for it.
    QTest::newRow("file count beyond the limit") << QByteArray("E:1;F:100000;EF0:5=0x0") << 10;
    QTest::newRow("file count 0 with an Atmel image") << QByteArray("A:1;F:0;AF:5") << 10;
    // The file count sizes the image tables by the items before it: a later
    // "A" or "E" would leave images announced and never given.
    QTest::newRow("E after the file count") << QByteArray("A:1;E:1;F:3;AF:5;E") << 10;
    QTest::newRow("E:0 after the ESP images") << QByteArray("E:1;F:1;EF0:5=0x0;E:0") << 10;
    QTest::newRow("A after the file count") << QByteArray("E:1;F:2;A:1;AF:5;EF0:5=0x0") << 10;
}

void tst_FirmwareContainer::malformedHeader()
{
    QFETCH(QByteArray, header);
    QFETCH(int, blobBytes);
    CFirmwareContainer container;
    const QString path = write(B::pack(B::payload(header, B::blob(blobBytes, 'x'))));
    QVERIFY2(!container.parseFirmwareFile(path), "a malformed header was accepted");
    // The reason must be set as well, because callers show errorString() to explain a refusal.
    QVERIFY2(!container.errorString().isEmpty(), "a refusal without a reason");
    QVERIFY(!container.atmelPresent());
    QVERIFY(!container.espPresent());
    QVERIFY(container.workPath().isEmpty());
}

void tst_FirmwareContainer::damagedFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("trace");

    const QByteArray good = B::pack(B::payload("A:1;F:1;AF:10", B::blob(10, 'a')));
    QByteArray zlibByte = good;
    // The digest takes bytes 0 to 15 and the length 16 to 19, so byte 40 lies inside the
    // compressed stream and byte 3, changed below, inside the digest.
    zlibByte[40] = char(zlibByte[40] ^ 0x55);
    QByteArray digestByte = good;
    digestByte[3] = char(digestByte[3] ^ 0x01);
    QByteArray longerLength = good;
    // qCompress puts the unpacked length in front of its stream as four big-endian bytes, here at
    // offset 16. The true length is 10250, a header block of 10240 bytes and a 10-byte image, so
    // both variants are wrong by one.
    qToBigEndian<quint32>(10251, longerLength.data() + 16);
    QByteArray shorterLength = good;
    qToBigEndian<quint32>(10249, shorterLength.data() + 16);
    // 13 characters of header and 100 zero bytes make 113 bytes, far less than a full header
    // block.
    const QByteArray shortPayload = QByteArray("A:1;F:1;AF:10").append(QByteArray(100, '\0'));

    QTest::newRow("byte of the zlib stream") << zlibByte << "MD5 dismatch";
    QTest::newRow("byte of the digest") << digestByte << "MD5 dismatch";
    QTest::newRow("stated length too long") << longerLength << "MD5 dismatch";
    QTest::newRow("stated length too short") << shorterLength << "MD5 dismatch";
    QTest::newRow("cut in the middle") << good.left(good.size() / 2) << "MD5 dismatch";
    QTest::newRow("digest only") << good.left(16) << "MD5 dismatch";
    QTest::newRow("empty file") << QByteArray() << "MD5 dismatch";
    // The digest of this file is right, so the refusal comes later and no MD5 message is expected.
    QTest::newRow("payload shorter than the header") << B::pack(shortPayload) << QString();
}

void tst_FirmwareContainer::damagedFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, trace);
    // An announced message that doesn't appear fails the test, so an empty trace must not be
    // announced.
    if (!trace.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, qPrintable(trace));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Firmware container refused"));
    CFirmwareContainer container;
    QVERIFY(!container.parseFirmwareFile(write(content)));
    QVERIFY(container.workPath().isEmpty());
}

void tst_FirmwareContainer::compressedBombStopsAtCap_data()
{
    QTest::addColumn<bool>("truthfulLength");
    QTest::newRow("length beyond the cap") << true;
    QTest::newRow("small length, stream beyond it") << false;
}

void tst_FirmwareContainer::compressedBombStopsAtCap()
{
    QFETCH(bool, truthfulLength);
    // A few kilobytes on disk that inflate past our cap.
    const QByteArray huge = B::payload("A:1;F:1;AF:10", QByteArray(CFirmwareContainer::maxPayloadSize + 1, 'z'));
    QByteArray content = B::pack(huge);
    QVERIFY(content.size() < 100 * 1024);
    // With the true length the refusal can come from the stated number; with 20000 written there
    // the stream itself has to be stopped when it runs past its limit.
    if (!truthfulLength)
        qToBigEndian<quint32>(20000, content.data() + 16);
    CFirmwareContainer container;
    QVERIFY(!container.parseFirmwareFile(write(content)));
    QVERIFY(!container.errorString().isEmpty());
}

void tst_FirmwareContainer::secondContainerDecidesAlone()
{
    CFirmwareContainer container;
    const QString first = write(B::pack(B::payload("A:1;E:1;F:2;AF:10;EF0:8=0x0", B::blob(18, 'a'))));
    QVERIFY(container.parseFirmwareFile(first));
    // The paths are kept now because the second parse replaces what the accessors return, and the
    // old files must still be looked up afterwards.
    const QString firstFolder = container.workPath();
    const QString firstAtmel = container.atmelFile();
    QVERIFY(QFile::exists(firstAtmel));

    const QString second = write(B::pack(B::payload("E:1;F:1;EF0:6=0x1000", B::blob(6, 'q'))));
    QVERIFY(container.parseFirmwareFile(second));
    // The second header has no Atmel item, so an image left over from the first one would be
    // flashed together with the wrong release.
    QVERIFY(!container.atmelPresent());
    QVERIFY(container.atmelFile().isEmpty());
    QCOMPARE(container.espCount(), 1);
    QCOMPARE(container.espImages()[0].address, QStringLiteral("0x1000"));
    QCOMPARE(fileContent(container.espImages()[0].file), B::blob(6, 'q'));
    QVERIFY2(!QFile::exists(firstAtmel), "an image of the first container survived");
    QVERIFY2(!QDir(firstFolder).exists(), "the first container's folder survived");
}

void tst_FirmwareContainer::failedContainerLeavesNoImages()
{
    CFirmwareContainer container;
    QVERIFY(container.parseFirmwareFile(write(B::pack(B::payload("A:1;F:1;AF:10", B::blob(10, 'a'))))));
    const QString firstFolder = container.workPath();
    // Both messages are expected from the parse of the missing file and are announced before it
    // runs.
    QTest::ignoreMessage(QtDebugMsg, "Could not open FW File");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Firmware container refused"));
    QVERIFY(!container.parseFirmwareFile(m_work.filePath(QStringLiteral("missing.wbf"))));
    QVERIFY(!container.atmelPresent());
    QVERIFY(!QDir(firstFolder).exists());
}

// With TMPDIR naming no folder Qt gives an empty temporary path; the work
// folder then goes to the system's temporary folder, never to the root.
void tst_FirmwareContainer::temporaryFolderThatDoesNotExist()
{
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", m_work.filePath(QStringLiteral("no/such/folder")).toLocal8Bit());
    CFirmwareContainer container;
    // The result is only stored here: a failing check returns at once and would leave the wrong
    // TMPDIR set for the tests that follow.
    const bool parsed = container.parseFirmwareFile(write(B::pack(B::payload("A:1;F:1;AF:10", B::blob(10, 'a')))));
    const QString folder = container.workPath();
    qputenv("TMPDIR", saved);
    QVERIFY2(parsed, qPrintable(container.errorString()));
    // The work folder must sit directly in the system's temporary folder, so its parent is
    // compared.
    QCOMPARE(QFileInfo(folder).path(), QDir::cleanPath(QStringLiteral(P_tmpdir)));
    QCOMPARE(fileContent(container.atmelFile()), B::blob(10, 'a'));
    container.clear();
    QVERIFY(!QDir(folder).exists());
}

// No widgets are used, so the tests run without a display.
QTEST_GUILESS_MAIN(tst_FirmwareContainer)
#include "tst_firmwarecontainer.moc"
