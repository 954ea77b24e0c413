/*
 * Pins down the 18-byte command packet and the exchange that carries it, from single bytes up to
 * the public DAQInitialize call. Packets are first built and compared without a device; the later
 * tests put a SimFixture in place, issue a command and check the returned code, the detail text
 * and the reply bytes. A slot ending in _data supplies the rows for the slot of the same name. The
 * whole run shares one trace path, which initTestCase sets before anything is transferred.
 */
#include "commandchannel.h"
#include "commandpacket.h"
#include "detailtext.h"
#include "oqtxapi.h"
#include "simfixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using oqtx::CommandChannel;
using oqtx::CommandPacket;
using oqtx::Packet;

namespace {
QByteArray hex(const Packet &packet)
{
    return QByteArray(reinterpret_cast<const char *>(packet.data()), int(packet.size())).toHex(' ');
}
} // namespace

// The temporary directory is a member because QTemporaryDir deletes its folder on destruction, and
// a later slot still reads the trace in it.
class TstCommandChannel : public QObject
{
    Q_OBJECT

    QTemporaryDir m_traceDir;

private slots:
    void initTestCase()
    {
        // Before the first transfer: the trace file is chosen once.
        QVERIFY(m_traceDir.isValid());
        qputenv("OQTX_TRACE", QFile::encodeName(m_traceDir.filePath("trace.txt")));
    }

    // The rows fix the layout: direction in byte 1, command in byte 4, payload length in byte 7,
    // then eight payload bytes padded with zeros, and last the sum of all bytes before it, low
    // byte first. For range code 3 that is 1 + 1 + 6 + 1 + 3 = 12, hence 0c 00.
    void packetBytes_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("range code 3") << 1 << 6 << QByteArray("\x03", 1)
                                      << QByteArray("00 01 00 01 06 00 00 01 03 00 00 00 00 00 00 00 0c 00");
        QTest::newRow("divider 1920") << 1 << 5 << QByteArray("\x80\x07", 2)
                                      << QByteArray("00 01 00 01 05 00 00 02 80 07 00 00 00 00 00 00 90 00");
        QTest::newRow("get without payload") << 0 << 2 << QByteArray()
                                             << QByteArray("00 00 00 01 02 00 00 00 00 00 00 00 00 00 00 00 03 00");
        // The sum is 1 + 1 + 255 + 8 + 8 * 255 = 2305, or 0x0901, so it needs both checksum bytes
        // and is stored as 01 09.
        QTest::newRow("checksum carries into the high byte")
            << 1 << 0xFF << QByteArray(8, '\xFF') << QByteArray("00 01 00 01 ff 00 00 08 ff ff ff ff ff ff ff ff 01 09");
        // The length byte says 8 as well, so it agrees with the shortened payload.
        QTest::newRow("payload cut after 8 bytes")
            << 1 << 1 << QByteArray(12, '\x01') << QByteArray("00 01 00 01 01 00 00 08 01 01 01 01 01 01 01 01 13 00");
    }
    void packetBytes()
    {
        QFETCH(int, direction);
        QFETCH(int, command);
        QFETCH(QByteArray, payload);
        QFETCH(QByteArray, expected);
        // The payload length is not among these values; build takes it from its size argument.
        const oqtx::CommandHeader header{oqtx::Direction(direction), 1, uint8_t(command), 0, 0};
        const Packet packet = CommandPacket::build(header, reinterpret_cast<const uint8_t *>(payload.constData()),
                                                   std::size_t(payload.size()));
        QCOMPARE(hex(packet), expected);
        // This holds only if checksum leaves out the two bytes in which the sum itself is stored.
        QCOMPARE(CommandPacket::checksum(packet), CommandPacket::storedChecksum(packet));
    }

    // What the device sees of DAQInitialize, and the trace of it.
    void initializeSendsRangeAndDivider()
    {
        SimFixture sim("device 42\n");
        QVERIFY2(sim.isValid(), qPrintable(sim.error()));
        double rate = 10;
        double bandwidth = 0;
        unsigned range = 3;
        QCOMPARE(DAQInitialize(42, &rate, &bandwidth, &range, 0), 0);
        const auto commands = sim.device(42)->commandsReceived();
        QVERIFY(commands.size() >= 3);
        QCOMPARE(hex(commands[0]), QByteArray("00 01 00 01 06 00 00 01 03 00 00 00 00 00 00 00 0c 00"));
        QCOMPARE(hex(commands[1]), QByteArray("00 01 00 01 05 00 00 02 80 07 00 00 00 00 00 00 90 00"));
        QFile trace(m_traceDir.filePath("trace.txt"));
        QVERIFY(trace.open(QIODevice::ReadOnly));
        const QByteArray lines = trace.readAll();
        QVERIFY2(lines.contains("OUT ep1 timeout=1000 len=18 got=18 done 00 01 00 01 06 00 00 01 03"),
                 lines.left(400).constData());
        QVERIFY2(lines.contains("IN ep1 timeout=1000 len=18 got=18 done"), "the reply is not traced");
    }

    // Codes read byte by byte as issuing module, source module, function and place: 0x00080101 is
    // module 8, function 1, place 1. An empty text means that the detail text is not compared.
    void replyFaults_data()
    {
        QTest::addColumn<QByteArray>("scenario");
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("withDestination");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("text");
        QTest::newRow("checksum off by one") << QByteArray("fault 42 bad_checksum") << 1 << false << 0x00080101
                                             << QStringLiteral("Prüfsummenfehler");
        // Both faults are active, and the status of a reply with a wrong checksum must not be
        // reported.
        QTest::newRow("checksum beats the status")
            << QByteArray("fault 42 bad_checksum\nfault 42 error_status value=0x42") << 1 << false << 0x00080101
            << QStringLiteral("Prüfsummenfehler");
        // The device's number fills the low byte: 0x00080200 and 0x42 give 0x00080242.
        QTest::newRow("error status carries the device's number")
            << QByteArray("fault 42 error_status value=0x42") << 1 << false << 0x00080242
            << QStringLiteral("Gerätefehler");
        QTest::newRow("empty reply is a device error 0") << QByteArray("fault 42 empty_reply") << 1 << false
                                                         << 0x00080200 << QStringLiteral("Gerätefehler");
        // A get brings data back, so a null destination is refused; the set in the next row passes
        // the same null pointer and succeeds.
        QTest::newRow("reply payload without a destination")
            << QByteArray() << 0 << false << 0x00080100 << QStringLiteral("interner Speicherfehler");
        QTest::newRow("set without reply payload needs no destination") << QByteArray() << 1 << false << 0
                                                                        << QString();
        QTest::newRow("get with destination") << QByteArray() << 0 << true << 0 << QString();
        // Both pipes give the same text. The module byte tells them apart, 4 for writing and 3 for
        // reading.
        QTest::newRow("write pipe does not open") << QByteArray("fault 42 pipe_fail ep=1") << 1 << false
                                                  << 0x00040104 << QStringLiteral("Ungültiges Geräte - Handle.");
        QTest::newRow("read pipe does not open") << QByteArray("fault 42 pipe_fail ep=0x81") << 1 << false
                                                 << 0x00030104 << QStringLiteral("Ungültiges Geräte - Handle.");
        // Ten failures leave the eleventh attempt to succeed. With count=11 that one fails too and
        // the error is returned.
        QTest::newRow("ten failed writes are retried")
            << QByteArray("fault 42 transfer_fail ep=0x01 count=10") << 1 << false << 0 << QString();
        QTest::newRow("the eleventh failed write gives up")
            << QByteArray("fault 42 transfer_fail ep=0x01 count=11") << 1 << false << 0x00070104
            << QStringLiteral("Fehler beim Schrieben auf Gerät. (unbekannt)");
        QTest::newRow("ten failed reads are retried")
            << QByteArray("fault 42 transfer_fail ep=0x81 count=10") << 1 << false << 0 << QString();
        QTest::newRow("the eleventh failed read gives up")
            << QByteArray("fault 42 transfer_fail ep=0x81 count=11") << 1 << false << 0x00060104
            << QStringLiteral("Fehler beim Lesen vom Gerät. (unbekannt)");
    }
    void replyFaults()
    {
        QFETCH(QByteArray, scenario);
        QFETCH(int, direction);
        QFETCH(bool, withDestination);
        QFETCH(int, expected);
        QFETCH(QString, text);
        // The device line comes first because a fault is accepted only after the device it names.
        SimFixture sim(("device 42 divider=1920\n" + scenario).constData());
        QVERIFY2(sim.isValid(), qPrintable(sim.error()));
        // Clears what an earlier row left, so a matching text must come from this exchange.
        oqtx::DetailText::set(u"");
        uint8_t reply[2] = {};
        const uint8_t payload = 3;
        const auto header = direction == 1 ? CommandChannel::set(6) : CommandChannel::get(5);
        // The direction doubles as the payload length: 1 for a set, which sends the byte 3, and 0
        // for a get, which sends nothing.
        const auto code = CommandChannel::exchange(header, 42, direction == 1 ? &payload : nullptr, direction,
                                                   withDestination ? reply : nullptr, sizeof reply);
        QCOMPARE(hexCode(int(code)), hexCode(expected));
        if (!text.isEmpty())
            QCOMPARE(detailText(), text);
        // The reply is little-endian: 0x80 | 0x07 << 8 is 1920, the divider given in the scenario.
        if (withDestination)
            QCOMPARE(reply[0] | reply[1] << 8, 1920);
    }

    void absentDevice()
    {
        SimFixture sim("device 42\n");
        QVERIFY2(sim.isValid(), qPrintable(sim.error()));
        // The failed search for 43 is reported ahead of the null destination, which would have
        // given 0x00080100.
        const auto code = CommandChannel::exchange(CommandChannel::get(2), 43, nullptr, 0, nullptr, 0);
        QCOMPARE(hexCode(int(code)), hexCode(0x00040100));
        // The path search's text is overwritten when the pipe is closed.
        QCOMPARE(detailText(), QStringLiteral("Ungültiges Geräte - Handle."));
    }
};

QTEST_GUILESS_MAIN(TstCommandChannel)
#include "tst_commandchannel.moc"
