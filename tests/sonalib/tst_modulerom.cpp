/*
 * Checks how SonaLib reads and writes the ROM of a simulated device, both by the data that comes
 * back and by the exact commands sent. A scenario text given to SimFixture describes the device;
 * open() then opens it through m_lib and empties the trace, so that the traced commands belong to
 * the transfer alone. Transfers go in pages of 256 bytes, and romCommands() picks the page
 * commands out of the trace for comparison. The fixture must exist before open() is called.
 */
#include "simfixture.h"
#include "sonalib.h"

#include <QtTest>

#include <memory>

namespace {

// Since 7 is odd, 256 successive bytes hold each value once; then the series repeats. The seed
// shifts it, so the images of different banks differ: seed 1 starts with 1, 8, 15.
QByteArray pattern(int size, int seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + seed) & 0xFF);
    return bytes;
}

// Builds the five-byte read request: pageRequest('k', '1', '2') gives k012k. The write commands
// carry '1' where this has '0'.
QByteArray pageRequest(char lead, char bank, char page)
{
    return QByteArray() + lead + '0' + bank + page + lead;
}

// Leaves out the handshake "c" and other short commands. The length is tested first, so an empty
// command is not indexed.
QList<QByteArray> romCommands(const SimFixture &sim)
{
    QList<QByteArray> out;
    for (const QByteArray &c : sim.commands())
        if (c.size() >= 5 && (c.at(0) == 'j' || c.at(0) == 'k'))
            out.append(c);
    return out;
}

} // namespace

class TstModuleRom : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_lib = std::make_unique<SonaLib>(); }
    void cleanup()
    {
        // A failed QCOMPARE leaves the test function early, so the release stands here, where it
        // runs in either case. The test's SimFixture, a local, is already destroyed by then.
        m_lib->DriverUnuseDev();
        m_lib.reset();
        closedev();
    }

    void readRequestsAndPageSlices_data();
    void readRequestsAndPageSlices();
    void readPollsUntilReady();
    void pageNeverReadyEndsAfterTwentyRetries();
    void readFailureReopensAndReportsTwo();
    void writeChunksAndCommit();
    void writeRetriesCommitUntilAcknowledged();
    void writeWithoutAcknowledgeIsThree();
    void writeReadsNoByteBeyondTheBuffer();
    void userPagesRoundTrip();
    void emptyTransfersDoNothing();

private:
    bool open(SimFixture &sim)
    {
        // The conditions run from left to right: the devices are counted before number 0 is
        // opened, and exactly one must be found.
        if (!sim.isValid() || m_lib->getDevNumber() != 1 || m_lib->DriverUseDev(0) != 0)
            return false;
        sim.clearTrace();
        return true;
    }
    std::unique_ptr<SonaLib> m_lib;
};

void TstModuleRom::readRequestsAndPageSlices_data()
{
    QTest::addColumn<int>("bank");
    QTest::addColumn<int>("length");
    QTest::addColumn<QList<QByteArray>>("requests");
    QTest::newRow("252 bytes of bank 1") << 1 << 252 << QList<QByteArray>{pageRequest('k', '1', '1')};
    // 600 bytes are 256 + 256 + 88, so three pages. Bank 0 is asked for with 'j', the other banks
    // here with 'k'.
    QTest::newRow("600 bytes of bank 0")
        << 0 << 600
        << QList<QByteArray>{pageRequest('j', '0', '1'), pageRequest('j', '0', '2'), pageRequest('j', '0', '3')};
    // 2000 bytes would need eight pages, but a bank is read no further than page 4, that is 1024
    // bytes.
    QTest::newRow("2000 bytes: four pages only")
        << 3 << 2000
        << QList<QByteArray>{pageRequest('k', '3', '1'), pageRequest('k', '3', '2'), pageRequest('k', '3', '3'),
                             pageRequest('k', '3', '4')};
}

void TstModuleRom::readRequestsAndPageSlices()
{
    QFETCH(int, bank);
    QFETCH(int, length);
    const QByteArray image = pattern(1024, bank);
    SimFixture sim("rom." + QByteArray::number(bank) + " = " + image.toHex() + "\n");
    QVERIFY(open(sim));
    QByteArray dst(length, char(0xAA));
    QCOMPARE(m_lib->ReadRom(bank, reinterpret_cast<unsigned char *>(dst.data()), length), 0);
    QTEST(romCommands(sim), "requests");
    const int copied = qMin(length, 1024);
    QCOMPARE(dst.left(copied), image.left(copied));
    QVERIFY2(dst.mid(copied).count(char(0xAA)) == length - copied, "bytes beyond 1024 must stay untouched");
}

void TstModuleRom::readPollsUntilReady()
{
    SimFixture sim("rom-not-ready = 3\nrom.1 = " + pattern(256, 1).toHex() + "\n");
    QVERIFY(open(sim));
    QByteArray dst(256, '\0');
    QCOMPARE(m_lib->ReadRom(1, reinterpret_cast<unsigned char *>(dst.data()), dst.size()), 0);
    QCOMPARE(romCommands(sim).size(), 4);
    QCOMPARE(dst, pattern(256, 1));
}

void TstModuleRom::pageNeverReadyEndsAfterTwentyRetries()
{
    SimFixture sim("modules = 2\n"); // bank 5 never answers "ready"
    QVERIFY(open(sim));
    QByteArray dst(256, char(0x55));
    QCOMPARE(m_lib->ReadRom(5, reinterpret_cast<unsigned char *>(dst.data()), dst.size()), 0);
    // The first request and twenty retries make 21. The result is still 0, and the caller finds
    // zeros in place of the page.
    QCOMPARE(romCommands(sim).size(), 21);
    QCOMPARE(dst, QByteArray(256, '\0'));
}

void TstModuleRom::readFailureReopensAndReportsTwo()
{
    // Reads of the simulated device: 1 drain, 2 handshake, 3 the page reply.
    SimFixture sim("fail-read = 3\nrom.1 = " + pattern(256, 5).toHex() + "\n");
    QVERIFY(open(sim));
    QByteArray dst(256, '\0');
    // The result is 2 although the retry fills dst, so the caller learns of the failure even when
    // the data is complete.
    QCOMPARE(m_lib->ReadRom(1, reinterpret_cast<unsigned char *>(dst.data()), dst.size()), 2);
    // The failed exchange re-opened the device (handshake "c"), and the
    // ready retry then read the page.
    const QList<QByteArray> commands = sim.commands();
    QCOMPARE(commands, (QList<QByteArray>{pageRequest('k', '1', '1'), "c", pageRequest('k', '1', '1'), "c"}));
    QCOMPARE(dst, pattern(256, 5));
}

void TstModuleRom::writeChunksAndCommit()
{
    SimFixture sim("");
    QVERIFY(open(sim));
    QByteArray record = pattern(252, 9);
    QCOMPARE(m_lib->WriteRom(2, reinterpret_cast<unsigned char *>(record.data()), record.size()), 0);
    const QList<QByteArray> sent = romCommands(sim);
    QCOMPARE(sent.size(), 6);
    // The record is padded to a page of 256 bytes and sent as four chunks of 58 and one of 24: 4 *
    // 58 + 24 = 256.
    const int carried[5] = {58, 58, 58, 58, 24};
    QByteArray page = record + QByteArray(4, '\0');
    for (int k = 0; k < 5; ++k) {
        // Five header bytes precede the data: k, 1, bank 2, page 1 and the chunk number from 1 to
        // 5.
        QCOMPARE(sent[k].left(5), QByteArray("k121") + char('1' + k));
        QCOMPARE(sent[k].mid(5), page.mid(k * 58, carried[k]));
    }
    // The commit has k in place of the chunk number and repeats one byte, the first of the last
    // chunk: offset 4 * 58 = 232, here (232 * 7 + 9) & 0xFF = 97.
    QCOMPARE(sent[5], QByteArray("k121k") + page.at(232));
    sim.clearTrace();
    QByteArray back(252, '\0');
    QCOMPARE(m_lib->ReadRom(2, reinterpret_cast<unsigned char *>(back.data()), back.size()), 0);
    QCOMPARE(back, record);
}

void TstModuleRom::writeRetriesCommitUntilAcknowledged()
{
    SimFixture sim("commit-nak = 2\n");
    QVERIFY(open(sim));
    QByteArray record = pattern(252, 3);
    QCOMPARE(m_lib->WriteRom(1, reinterpret_cast<unsigned char *>(record.data()), record.size()), 0);
    // Five chunks, then the commit three times: two refused, the third accepted. The chunks are
    // not sent again.
    QCOMPARE(romCommands(sim).size(), 5 + 3);
    QByteArray back(252, '\0');
    QCOMPARE(m_lib->ReadRom(1, reinterpret_cast<unsigned char *>(back.data()), back.size()), 0);
    QCOMPARE(back, record);
}

void TstModuleRom::writeWithoutAcknowledgeIsThree()
{
    SimFixture sim("commit-nak = 1000\n");
    QVERIFY(open(sim));
    QByteArray record = pattern(252, 4);
    QCOMPARE(m_lib->WriteRom(1, reinterpret_cast<unsigned char *>(record.data()), record.size()), 3);
    // The commit is sent six times before WriteRom gives up with 3.
    QCOMPARE(romCommands(sim).size(), 5 + 6);
}

void TstModuleRom::writeReadsNoByteBeyondTheBuffer()
{
    SimFixture sim("");
    QVERIFY(open(sim));
    // An exact-size heap buffer: a read past its end shows under the
    // address sanitizer.
    const int length = 300;
    std::unique_ptr<unsigned char[]> data(new unsigned char[length]);
    for (int i = 0; i < length; ++i)
        data[i] = static_cast<unsigned char>(i);
    QCOMPARE(m_lib->WriteRom(4, data.get(), length), 0);
    QByteArray back(512, char(0x11));
    QCOMPARE(m_lib->ReadRom(4, reinterpret_cast<unsigned char *>(back.data()), back.size()), 0);
    QCOMPARE(back.left(length), QByteArray(reinterpret_cast<const char *>(data.get()), length));
    // 300 bytes take two pages, 256 + 44; the other 212 bytes of the second page read back as
    // zeros.
    QCOMPARE(back.mid(length), QByteArray(512 - length, '\0'));
}

void TstModuleRom::userPagesRoundTrip()
{
    SimFixture sim("");
    QVERIFY(open(sim));
    QByteArray record = pattern(300, 8);
    QCOMPARE(m_lib->WriteUserRom(reinterpret_cast<unsigned char *>(record.data()), record.size()), 0);
    const QList<QByteArray> writes = romCommands(sim);
    // The user ROM is pages 5 and 6 of bank 1: the first command is chunk 1 of page 5, the last is
    // the commit of page 6.
    QCOMPARE(writes.first().left(5), QByteArray("k1151"));
    QCOMPARE(writes.last().left(5), QByteArray("k116k"));
    sim.clearTrace();
    QByteArray back(300, '\0');
    QCOMPARE(m_lib->ReadUserRom(reinterpret_cast<unsigned char *>(back.data()), back.size()), 0);
    QCOMPARE(romCommands(sim), (QList<QByteArray>{pageRequest('k', '1', '5'), pageRequest('k', '1', '6')}));
    QCOMPARE(back, record);
    // The ordinary pages of bank 1 are another store.
    QByteArray ordinary(300, char(0x77));
    QCOMPARE(m_lib->ReadRom(1, reinterpret_cast<unsigned char *>(ordinary.data()), ordinary.size()), 0);
    QCOMPARE(ordinary, QByteArray(300, '\0'));
}

void TstModuleRom::emptyTransfersDoNothing()
{
    SimFixture sim("");
    QVERIFY(open(sim));
    unsigned char byte = 0x42;
    // Zero and negative lengths both count as done: the result is 0 and nothing is sent.
    QCOMPARE(m_lib->ReadRom(1, &byte, 0), 0);
    QCOMPARE(m_lib->WriteRom(1, &byte, -5), 0);
    QCOMPARE(byte, static_cast<unsigned char>(0x42));
    QVERIFY(sim.trace().isEmpty());
}

QTEST_GUILESS_MAIN(TstModuleRom)
#include "tst_modulerom.moc"
