#include "cnetwork.h"
#include "faketcpdevice.h"
#include "memorylimit.h"
#include "warningcounter.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

namespace {
using Fault = FakeTcpDevice::BlockFault;

struct Connected
{
    explicit Connected(const FakeTcpDevice::Config &config = FakeTcpDevice::Config())
        : device(config)
    {
        ok = network.connectTo(QStringLiteral("127.0.0.1"), device.port());
    }
    FakeTcpDeviceThread device;
    CNetwork network;
    bool ok = false;
};
} // namespace

class TstCNetwork : public QObject
{
    Q_OBJECT
private slots:
    void probeAndParameters()
    {
        Connected c;
        QVERIFY(c.ok);
        QVERIFY(c.network.isConnected());
        QVERIFY(c.network.isDeviceConnected());
        QCOMPARE(c.network.getDeviceName(), QString("FakeDevice"));
        QVERIFY(c.network.isAvailable());
        quint16 sens = 0, messw = 0, temp = 0;
        c.network.getSens(&sens);
        c.network.getMessw(&messw);
        c.network.getTemp(&temp);
        QCOMPARE(sens, quint16(16));
        QCOMPARE(messw, quint16(4));
        QCOMPARE(temp, quint16(3));
        QByteArray block;
        c.network.queryBytes("b", block);
        QCOMPARE(block.size(), 353);
    }

    void editionName()
    {
        FakeTcpDevice::Config config;
        config.nameAllFF = true;
        Connected c(config);
        QVERIFY(c.ok);
        QCOMPARE(c.network.getDeviceName(), QString("5KLV"));
    }

    void noDeviceOnBridge()
    {
        FakeTcpDevice::Config config;
        config.deviceOnBridge = false;
        Connected c(config);
        QVERIFY(c.ok);
        QVERIFY(!c.network.isDeviceConnected());
    }

    void notConnectedSendsNothing()
    {
        FakeTcpDeviceThread device;
        CNetwork network;
        QVERIFY(!network.isDeviceConnected());
        QVERIFY(!network.closeConnection());
        QCOMPARE(network.query("s"), QString());
        QVERIFY(device->requests().isEmpty());
    }

    void connectRefused()
    {
        quint16 port = 0;
        {
            FakeTcpDeviceThread device;
            port = device.port();
        }
        CNetwork network;
        QSignalSpy errors(&network, &CNetwork::tcpError);
        QVERIFY(!network.connectTo("127.0.0.1", port));
        QVERIFY(!network.isConnected());
        QVERIFY(!errors.isEmpty());
    }

    // A numeric reply of only two characters counts as no reply: the request is
    // sent again, 20 times in all, and the value stays as it was.
    void shortNumericReplyRetried()
    {
        Connected c;
        c.device->setReply("a0", "a0");
        quint16 sens = 77;
        QTest::ignoreMessage(QtDebugMsg, "Timed out");
        c.network.getSens(&sens);
        QCOMPARE(sens, quint16(77));
        QCOMPARE(c.device->requestCount("a0"), 20);
    }

    void silentQuery()
    {
        Connected c;
        c.device->setSilent("s");
        QSignalSpy errors(&c.network, &CNetwork::tcpError);
        QTest::ignoreMessage(QtDebugMsg, "Timed out");
        QCOMPARE(c.network.query("s"), QString());
        // A try per reply wait within the one-second budget; a loaded
        // machine's timer overshoot may leave room for one fewer.
        const int tries = c.device->requestCount("s");
        QVERIFY2(tries >= 1000 / CNetwork::kReplyWaitMs - 1 && tries <= 1000 / CNetwork::kReplyWaitMs,
                 qPrintable(QString::number(tries)));
        QVERIFY2(errors.isEmpty(), "the end of a bounded wait is no connection error");
    }

    // A reply that comes after its try gave up, or after its whole query
    // gave up, is never read as the reply of a later request: each query
    // gets its own.
    void lateRepliesKeptApart_data()
    {
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<int>("hold");
        QTest::addColumn<bool>("idleMeanwhile");
        QTest::addColumn<QString>("firstReply");
        const int untilRepeated = int(FakeTcpDevice::Hold::UntilRepeated);
        const int untilReleased = int(FakeTcpDevice::Hold::UntilReleased);
        QTest::newRow("late after its try gave up") << 0 << untilRepeated << false << "FW 1.0";
        // The second copy's reply comes after the query has ended.
        QTest::newRow("late after its try gave up, then its copy's")
            << CNetwork::kReplyWaitMs / 2 << untilRepeated << false << "FW 1.0";
        QTest::newRow("late after its query gave up") << 0 << untilReleased << false << "";
        QTest::newRow("late after its query gave up, comes while idle") << 0 << untilReleased << true << "";
    }
    void lateRepliesKeptApart()
    {
        QFETCH(int, delayMs);
        QFETCH(int, hold);
        QFETCH(bool, idleMeanwhile);
        QFETCH(QString, firstReply);
        FakeTcpDevice::Config config;
        config.replyDelayMs = delayMs;
        Connected c(config);
        QVERIFY(c.ok);
        c.device->holdNextReply("s", FakeTcpDevice::Hold(hold));
        QCOMPARE(c.network.query("s"), firstReply);
        c.device.releaseReplies();
        if (idleMeanwhile)
            QTest::qWait(300);
        QCOMPARE(c.network.query("d0"), QStringLiteral("d0%1").arg(config.periodMs));
        QCOMPARE(c.network.query("x0"), QString("x00"));
        quint16 sens = 0;
        c.network.getSens(&sens);
        QCOMPARE(sens, quint16(16));
        if (delayMs == 0)
            QCOMPARE(c.device->requestCount("d0"), 1);
    }

    // A data poll waits until the late replies have come: the first block
    // gathered is a block, not a text reply in front of one.
    void lateReplyBeforeStreaming()
    {
        Connected c;
        c.network.setBlockSize(353);
        c.device->holdNextReply("s", FakeTcpDevice::Hold::UntilReleased);
        QCOMPARE(c.network.query("s"), QString());
        QSignalSpy blocks(&c.network, &CNetwork::tcpData);
        c.network.streaming = true;
        c.network.getNewData();
        QTest::qWait(100);
        c.device.releaseReplies();
        QTRY_VERIFY_WITH_TIMEOUT(blocks.count() >= 3, 5000);
        c.network.haltData(true);
        for (const QList<QVariant> &b : blocks)
            QCOMPARE(b.at(0).toByteArray().size(), 353);
    }

    void textSentByteForByte()
    {
        Connected c;
        QCOMPARE(c.network.query("a%1\\n"), QString("echo:a%1\\n"));
    }

    void pollOnceOutstanding()
    {
        Connected c;
        c.device->queueBlockFault(Fault::Silent);
        c.network.streaming = true;
        c.network.getNewData();
        c.network.getNewData();
        QVERIFY(c.device->waitForRequests("b", 1, 2000));
        QTest::qWait(100);
        QCOMPARE(c.device->requestCount("b"), 1);
    }

    void pollAndHalt()
    {
        Connected c;
        c.network.setBlockSize(353);
        QSignalSpy blocks(&c.network, &CNetwork::tcpData);
        c.network.streaming = true;
        c.network.getNewData();
        QTRY_VERIFY(blocks.count() >= 3);
        c.network.haltData(true);
        const int atHalt = blocks.count();
        QTRY_COMPARE(c.device->requestCount("b"), atHalt + 1);
        QTRY_COMPARE(blocks.count(), atHalt + 1);
        QTest::qWait(100);
        QCOMPARE(c.device->requestCount("b"), atHalt + 1);
        for (const QList<QVariant> &b : blocks)
            QCOMPARE(b.at(0).toByteArray().size(), 353);
        c.network.haltData(false);
        QVERIFY(c.device->waitForRequests("b", atHalt + 2, 2000));
    }

    // The framing gathers a block that comes in pieces; a wrong-size block or
    // noise is handed on as it is, so that the receiver rejects it by size.
    void framing_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("param");
        QTest::addColumn<int>("size");
        QTest::newRow("split 60 ms apart") << int(Fault::Split) << 60 << 353;
        QTest::newRow("one byte long") << int(Fault::WrongSize) << 1 << 354;
        QTest::newRow("one byte short") << int(Fault::WrongSize) << -1 << 352;
        QTest::newRow("noise") << int(Fault::Garbage) << 17 << 17;
    }
    void framing()
    {
        QFETCH(int, fault);
        QFETCH(int, param);
        QFETCH(int, size);
        Connected c;
        c.network.setBlockSize(353);
        c.device->queueBlockFault(Fault(fault), param);
        QSignalSpy blocks(&c.network, &CNetwork::tcpData);
        c.network.streaming = true;
        c.network.getNewData();
        QTRY_VERIFY(blocks.count() >= 2);
        QCOMPARE(blocks.at(0).at(0).toByteArray().size(), size);
        QCOMPARE(blocks.at(1).at(0).toByteArray().size(), 353);
        c.network.haltData(true);
    }

    void peerClosesMidBlock()
    {
        Connected c;
        c.network.setBlockSize(353);
        QSignalSpy blocks(&c.network, &CNetwork::tcpData);
        QSignalSpy gone(&c.network, &CNetwork::tcpDisconnected);
        c.network.streaming = true;
        c.network.getNewData();
        QTRY_VERIFY(blocks.count() >= 1);
        c.device->queueBlockFault(Fault::CloseMidBlock);
        QTRY_COMPARE(gone.count(), 1);
        QVERIFY(!c.network.isConnected());
        QCOMPARE(blocks.last().at(0).toByteArray().size(), 176);
        QTest::qWait(50);
        const int count = blocks.count();
        c.network.getNewData();
        QCOMPARE(blocks.count(), count);
    }

    // A text exchange while a poll is outstanding: the block in flight is
    // handed on whole, and the reply is the command's own.
    void exchangeDuringPoll()
    {
        Connected c;
        c.network.setBlockSize(353);
        QSignalSpy blocks(&c.network, &CNetwork::tcpData);
        c.device->queueBlockFault(Fault::Split, 80);
        c.network.streaming = true;
        c.network.getNewData();
        QVERIFY(c.device->waitForRequests("b", 1, 2000));
        QCOMPARE(c.network.query("s"), QString("FW 1.0"));
        QCOMPARE(blocks.count(), 1);
        QCOMPARE(blocks.at(0).at(0).toByteArray().size(), 353);
        QTRY_VERIFY(blocks.count() >= 2);
        c.network.haltData(true);
    }

    // A device that never falls quiet, flooding or dripping: a text query
    // still ends, and its reply is bounded.
    void chattyDeviceDuringQuery_data()
    {
        QTest::addColumn<QByteArray>("chunk");
        QTest::addColumn<int>("intervalMs");
        QTest::newRow("flood") << QByteArray(64 * 1024, 'f') << 0;
        QTest::newRow("one byte every 30 ms") << QByteArray("d") << 30;
    }
    void chattyDeviceDuringQuery()
    {
        QFETCH(QByteArray, chunk);
        QFETCH(int, intervalMs);
        Connected c;
        QVERIFY(c.ok);
        c.device.setChatter(chunk, intervalMs);
        QElapsedTimer t;
        t.start();
        const QString reply = c.network.query("s");
        QVERIFY2(t.elapsed() < 3000, qPrintable(QString::number(t.elapsed())));
        QVERIFY(!reply.isEmpty());
        QVERIFY(reply.size() <= 400001);
        c.device.setChatter({}, 0);
    }

    // Data nobody asked for is dropped as it comes: a flooding device that is
    // not polled costs no memory, and the next reply is the command's own.
    void chattyIdleDevice()
    {
        Connected c;
        QVERIFY(c.ok);
        const qint64 before = procStatusKiB("VmRSS");
        c.device.setChatter(QByteArray(64 * 1024, 'f'), 0);
        QTest::qWait(2000);
        const qint64 grown = procStatusKiB("VmRSS") - before;
#if defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer keeps freed buffers in its quarantine (256 MB by
        // default) before it reuses them.
        const qint64 allowedKiB = (64 + 256) * 1024;
#else
        const qint64 allowedKiB = 64 * 1024;
#endif
        QVERIFY2(grown < allowedKiB, qPrintable(QString("grew by %1 KiB").arg(grown)));
        c.device.setChatter({}, 0);
        // Once what the flood left in the buffers has passed.
        QTRY_COMPARE_WITH_TIMEOUT(c.network.query("s"), QString("FW 1.0"), 10000);
    }

    // A device that stops answering "b" mid-stream: the poll is sent again
    // after its wait, reported once, and the blocks resume when it answers.
    void silenceMidStream()
    {
        Connected c;
        c.network.setBlockSize(353);
        QSignalSpy blocks(&c.network, &CNetwork::tcpData);
        WarningCounter warnings;
        c.network.streaming = true;
        c.network.getNewData();
        QTRY_VERIFY(blocks.count() >= 2);
        c.device->setSilent("b", 2);
        const int before = c.device->requestCount("b");
        QTRY_VERIFY_WITH_TIMEOUT(c.device->requestCount("b") >= before + 2, 3000);
        const int stalled = blocks.count();
        QTRY_VERIFY_WITH_TIMEOUT(blocks.count() > stalled + 2, 5000);
        QCOMPARE(warnings.warnings(), 1);
        c.network.haltData(true);
        for (const QList<QVariant> &b : blocks)
            QCOMPARE(b.at(0).toByteArray().size(), 353);
    }

    // A silent device holds the calling thread for at most about a second
    // per query, also while a poll waits for a block that never comes.
    void silentQueryGivesUpWithinASecond_data()
    {
        QTest::addColumn<bool>("polling");
        QTest::newRow("idle") << false;
        QTest::newRow("silent mid-stream") << true;
    }
    void silentQueryGivesUpWithinASecond()
    {
        QFETCH(bool, polling);
        Connected c;
        c.device->setSilent("s");
        if (polling) {
            c.device->setSilent("b");
            c.network.streaming = true;
            c.network.getNewData();
            QVERIFY(c.device->waitForRequests("b", 1, 2000));
        }
        QElapsedTimer t;
        t.start();
        QCOMPARE(c.network.query("s"), QString());
        QVERIFY2(t.elapsed() < 1300, qPrintable(QString::number(t.elapsed())));
        c.network.haltData(true);
    }

    void closeSendsEndm()
    {
        Connected c;
        QVERIFY(c.ok);
        QVERIFY(c.network.closeConnection());
        QVERIFY(c.device->waitForRequests("ENDM", 1, 2000));
        QVERIFY(!c.network.isConnected());
    }
};

QTEST_GUILESS_MAIN(TstCNetwork)
#include "tst_cnetwork.moc"
