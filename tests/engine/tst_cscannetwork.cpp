/*
 * Drives a scan worker over a TCP connection to a fake device, from finding the device through
 * queries, settings and console text to streamed blocks. Setup prepares a found device for most
 * tests; the requests logged by the device and the signals of the worker are then compared with
 * what is expected. The device list is static and outlives a test, so it is cleared before and
 * after use. Some tests move the worker to its own thread while the network client stays in the
 * test thread, whose event loop must then run for replies to get through.
 */
#include "cdata.h"
#include "cdevices.h"
#include "cnetwork.h"
#include "cscan.h"
#include "datasettings.h"
#include "enginemetatypes.h"
#include "faketcpdevice.h"
#include "scanrecorder.h"
#include "testworkdir.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

namespace {
// The device found through the registry, as the main window sets it up.
struct Setup
{
    // The order matters: the list is emptied of entries from earlier tests, the ini file gets the
    // port the device listens on, and root gets its client and the network flag. Only then can
    // scanDevices() find the device.
    explicit Setup(const FakeTcpDevice::Config &config = FakeTcpDevice::Config())
        : device(config)
    {
        CDevices::clearList();
        dir.writeNetworkIni(device.port());
        root.network = &network;
        root.useNetwork = true;
        root.scanDevices();
    }
    // The list is cleared while root, network and device still exist, because members are
    // destroyed only after this body has run.
    ~Setup() { CDevices::clearList(); }

    // Members are destroyed in reverse order, so data, root and network go before the device they
    // talk to, and the folder goes last.
    TestWorkDir dir;
    FakeTcpDeviceThread device;
    CNetwork network;
    CDevices root;
    CData data{nullptr};
};

} // namespace

class TstCScanNetwork : public QObject
{
    Q_OBJECT
private slots:
    // The signals carry the engine's own types, which must be known to the meta-object system
    // before spies and queued connections can store them.
    void initTestCase() { registerEngineMetaTypes(); }

    void queries()
    {
        Setup s;
        QCOMPARE(CDevices::count(), 1);
        CScan scan(nullptr, &s.data);
        QCOMPARE(scan.getFirmwareVersion(), QString("FW 1.0"));
        QCOMPARE(scan.getMeasurementFrequency(), int(FakeTcpDevice::Config().periodMs));
        QCOMPARE(scan.getMeasurementRange(), 0);
        // The explicit length of 4 keeps the zero byte in the reply; without it the literal would
        // end at the digit. The value read is the digit after the echoed d0.
        s.device->setReply("d0", QByteArray("d04\0", 4));
        s.device->setReply("x0", "x03");
        QCOMPARE(scan.getMeasurementFrequency(), 4);
        QCOMPARE(scan.getMeasurementRange(), 3);
        // A reply without a digit after the echo and an empty reply both lead to the fallbacks, 2
        // for the frequency and 1 for the range. They differ from the 4 and 3 read before, so a
        // value left over would show.
        s.device->setReply("d0", "d0none");
        s.device->setReply("x0", "");
        QCOMPARE(scan.getMeasurementFrequency(), 2);
        QCOMPARE(scan.getMeasurementRange(), 1);
    }

    void dataConfig_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("range");
        QTest::addColumn<double>("unit");
        QTest::addColumn<QByteArray>("rateCommand");
        QTest::addColumn<int>("unitChanges");
        QTest::newRow("rate 5 range 2 same unit") << 5 << 2 << 1000.0 << QByteArray("d15") << 0;
        // The rate goes out as one character, '0' plus the rate: 48 + 12 = 60, which is '<'.
        QTest::newRow("rate 12 is code 60") << 12 << 0 << 1000.0 << QByteArray("d1<") << 0;
        // The unit column is the divisor for raw field values, 1000 for mT and 1 for µT. A new
        // worker starts at 1000, so only this row changes the unit.
        QTest::newRow("unit to uT") << 9 << 1 << 1.0 << QByteArray("d19") << 1;
        QTest::newRow("NaN is the default divisor") << 1 << 0 << double(NAN) << QByteArray("d11") << 0;
    }
    void dataConfig()
    {
        QFETCH(int, rate);
        QFETCH(int, range);
        QFETCH(double, unit);
        QFETCH(QByteArray, rateCommand);
        QFETCH(int, unitChanges);
        Setup s;
        CScan scan(nullptr, &s.data);
        QSignalSpy changed(&scan, &CScan::sendUnitChanged);
        QSignalSpy replies(&scan, &CScan::sendDeveloperResponse);
        // Drops the requests made while the device was being found, so that the comparison below
        // sees only those of setDataConfig().
        s.device->clearRequests();
        scan.setDataConfig(dataSettings(rate, range, unit));
        // The whole list is compared, so the rate must go out before the range and nothing else
        // may be sent.
        QCOMPARE(s.device->requests(),
                 (QList<QByteArray>{rateCommand, "x1" + QByteArray::number(range)}));
        // Two commands are sent, but they produce a single response signal.
        QCOMPARE(replies.count(), 1);
        QCOMPARE(changed.count(), unitChanges);
        if (unit == 1.0)
            QCOMPARE(s.data.unitText, QString::fromUtf8("µT"));
    }

    // A divisor that is not a positive number is replaced by the default:
    // after µT it is a change back to mT, never inf or NaN values.
    void unusableDivisorReplaced_data()
    {
        QTest::addColumn<double>("unit");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative") << -1.0;
        QTest::newRow("NaN") << double(NAN);
        QTest::newRow("infinite") << double(INFINITY);
    }
    void unusableDivisorReplaced()
    {
        QFETCH(double, unit);
        Setup s;
        CScan scan(nullptr, &s.data);
        // Starts from µT because the worker begins with the default divisor; replacing a bad
        // divisor by that default would otherwise change nothing and emit nothing.
        scan.setDataConfig(dataSettings(1, 0, 1.0));
        QSignalSpy changed(&scan, &CScan::sendUnitChanged);
        scan.setDataConfig(dataSettings(1, 0, unit));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(s.data.unitText, QStringLiteral("mT"));
        // The replaced value must be the one remembered. NaN is unequal even to itself, so
        // comparing the raw input with the last one would report a change on each call.
        scan.setDataConfig(dataSettings(1, 0, unit));
        QCOMPARE(changed.count(), 1);
    }

    // Offsets follow a unit change (field channels only).
    void offsetsRescaled()
    {
        Setup s;
        CScan scan(nullptr, &s.data);
        scan.setupBlockGeometry(&s.data.blockGeometry);
        {
            // The lock is held only in this inner block, so it is free again when setDataConfig()
            // rescales the same offsets.
            QMutexLocker lock(&s.data.offsetLock);
            s.data.offsets.resize(4);
            s.data.offsets.values[0] = 2.0f;
            s.data.offsets.values[3] = 25.0f;
        }
        scan.setDataConfig(dataSettings(1, 0, 1.0));
        QMutexLocker lock(&s.data.offsetLock);
        // Going from divisor 1000 to 1 multiplies field offsets by 1000, so 2 mT becomes 2000 µT.
        // Index 3 is the temperature and keeps its 25.
        QCOMPARE(s.data.offsets.values[0], 2000.0f);
        QCOMPARE(s.data.offsets.values[3], 25.0f);
    }

    void developerDump()
    {
        Setup s;
        CScan scan(nullptr, &s.data);
        QSignalSpy replies(&scan, &CScan::sendDeveloperResponse);
        // The reply is three bytes with a zero at the end. The zero appears neither in the text
        // nor in the dump, which counts 2 bytes: 0x73 and 0x31.
        s.device->setReply("hi", QByteArray("s1\0", 3));
        scan.sendText("hi");
        QCOMPARE(replies.count(), 1);
        QCOMPARE(replies.at(0).at(0).toString(), QString("s1"));
        QCOMPARE(replies.at(0).at(1).toString(), QString("2 : 0x73 0x31 "));
        // The percent sign and the backslash followed by n must pass through unchanged, neither
        // taken as a format nor turned into a line break.
        scan.sendText("50% \\n", true);
        QCOMPARE(replies.at(1).at(0).toString(), QString("echo:50% \\n"));
        // With false as the second argument no response signal is emitted, so the count stays at
        // 2.
        scan.sendText("quiet", false);
        QCOMPARE(replies.count(), 2);
    }

    void tooLongCommandRefused()
    {
        Setup s;
        CScan scan(nullptr, &s.data);
        QSignalSpy warnings(&scan, &CScan::sendWarning);
        QSignalSpy replies(&scan, &CScan::sendDeveloperResponse);
        s.device->clearRequests();
        // The text is refused before anything is sent: there is one warning, no response, and the
        // request log just cleared stays empty.
        scan.sendText(QString(20000, 'a'));
        QCOMPARE(warnings.count(), 1);
        QCOMPARE(replies.count(), 0);
        QVERIFY(s.device->requests().isEmpty());
    }

    // A console text from the scan thread reaches the client in the GUI
    // thread and its reply comes back.
    void commandFromScanThread()
    {
        Setup s;
        QThread thread;
        auto *scan = new CScan(nullptr, &s.data);
        scan->moveToThread(&thread);
        // Nothing else deletes the worker. Tying deleteLater() to the end of the thread destroys
        // it once its event loop has stopped.
        QObject::connect(&thread, &QThread::finished, scan, &QObject::deleteLater);
        thread.start();
        ScanRecorder rec(scan);
        // The worker lives in another thread, so the call is queued and runs there. QTRY_COMPARE
        // keeps the event loop of this thread turning meanwhile, which the client needs to send
        // the text and read the reply.
        QMetaObject::invokeMethod(scan, [scan] { scan->sendText(QStringLiteral("ping")); });
        QTRY_COMPARE(rec.replies.count(), 1);
        QCOMPARE(rec.replies.at(0), QString("echo:ping"));
        thread.quit();
        QVERIFY(thread.wait(5000));
    }

    // The GUI thread waits for the scan thread while a console command to a
    // silent device is in flight: the worker's timed wait ends it.
    void shutdownWithCommandInFlight()
    {
        Setup s;
        s.device->setSilent("ping");
        QThread thread;
        auto *scan = new CScan(nullptr, &s.data);
        scan->moveToThread(&thread);
        QObject::connect(&thread, &QThread::finished, scan, &QObject::deleteLater);
        thread.start();
        QMetaObject::invokeMethod(scan, [scan] { scan->sendText(QStringLiteral("ping")); });
        // Gives the queued sendText() time to start, so that quit() arrives while the command is
        // waiting for its reply.
        QThread::msleep(50);
        thread.quit();
        QElapsedTimer t;
        t.start();
        // The worker's event loop cannot end before sendText() returns, and this thread handles no
        // events while it blocks here. Only the worker's own timeout can release both, so the
        // limit is that timeout plus 5 seconds of margin.
        QVERIFY2(thread.wait(CScan::kNetworkCallTimeoutMs + 5000), "the scan thread must not wait forever");
    }

    // A peer that closes in the middle of a block: the partial block is
    // rejected by its size and every sample delivered before it stays.
    void peerClosesMidBlock()
    {
        FakeTcpDevice::Config config;
        config.sensors = 3;
        config.channelsPerTemperature = 3;
        Setup s(config);
        CScan scan(nullptr, &s.data);
        scan.setupBlockGeometry(&s.data.blockGeometry);
        scan.getDevices(&s.root);
        QSignalSpy samples(&scan, &CScan::sendAverageData);
        QSignalSpy gone(&s.network, &CNetwork::tcpDisconnected);
        // One entry is used up per block: two whole blocks of four samples give the 8 expected
        // below, and the third is cut off.
        s.device->queueBlockFault(FakeTcpDevice::BlockFault::None);
        s.device->queueBlockFault(FakeTcpDevice::BlockFault::None);
        s.device->queueBlockFault(FakeTcpDevice::BlockFault::CloseMidBlock);
        // A whole block is 4 x (4 x 4 + 4) + 1 = 81 bytes, so 40 bytes are about half of one. The
        // message must be announced before it appears, and the test fails if it never does.
        QTest::ignoreMessage(QtDebugMsg, "Data failure - got 40 Bytes");
        // With streaming set, the one getNewData() call below is enough; later blocks are asked
        // for without the test's help.
        s.network.streaming = true;
        s.network.getNewData();
        QTRY_COMPARE(gone.count(), 1);
        QCOMPARE(samples.count(), 8);
        QVERIFY(!s.network.isConnected());
    }

    // A device that answers at its own pace, as a WiFi bridge does, is
    // probed, taken into use, configured and measured as the window does
    // it; each request reaches it once. A reply that comes after its try
    // gave up is read as the reply of its own request, never of the next.
    void deviceAnswersAtItsOwnPace_data()
    {
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<QByteArray>("lateRequest");
        QTest::newRow("at once") << 0 << QByteArray();
        QTest::newRow("40 ms") << 40 << QByteArray();
        QTest::newRow("60 ms") << 60 << QByteArray();
        QTest::newRow("90 ms") << 90 << QByteArray();
        // In the last three rows the first reply to the named request is held until that request
        // is repeated, which forces exactly one retry.
        QTest::newRow("one late sensor count") << 40 << QByteArray("a0");
        QTest::newRow("one late name") << 40 << QByteArray("c");
        QTest::newRow("one late firmware version") << 40 << QByteArray("s");
    }
    void deviceAnswersAtItsOwnPace()
    {
        QFETCH(int, delayMs);
        QFETCH(QByteArray, lateRequest);
        FakeTcpDevice::Config config;
        config.sensors = 3;
        config.channelsPerTemperature = 3;
        config.replyDelayMs = delayMs;
        config.replyJitterMs = delayMs > 0 ? 10 : 0;
        config.exactValues = true; // the samples are compared below
        // Setup cannot be used here, because its constructor scans at once and the late reply has
        // to be arranged before the scan.
        TestWorkDir dir;
        FakeTcpDeviceThread device(config);
        QVERIFY(dir.writeNetworkIni(device.port()));
        // Late: it comes after the try that waited for it gave up.
        if (!lateRequest.isEmpty())
            device->holdNextReply(lateRequest, FakeTcpDevice::Hold::UntilRepeated);
        CNetwork network;
        CDevices root;
        CDevices::clearList();
        root.network = &network;
        root.useNetwork = true;
        CData data(nullptr);

        root.scanDevices();
        QCOMPARE(CDevices::count(), 1);
        CDevices *entry = CDevices::selected();
        QCOMPARE(entry->name, QString("Network FakeDevice"));
        QCOMPARE(entry->anzSens, quint16(3));
        QCOMPARE(entry->anzMessw, quint16(4));
        QCOMPARE(entry->chanPerTemp, quint16(3));
        QCOMPARE(entry->valueLength, quint16(4));
        QVERIFY(root.isDeviceAvailable());
        CScan scan(nullptr, &data);
        scan.setupBlockGeometry(&data.blockGeometry);
        scan.stopProcess();
        QCOMPARE(scan.getFirmwareVersion(), QString("FW 1.0"));
        QCOMPARE(scan.getMeasurementFrequency(), int(FakeTcpDevice::Config().periodMs));
        QCOMPARE(scan.getMeasurementRange(), 0);
        scan.setDataConfig(dataSettings(5, 2, 1000.0));
        QCOMPARE(device->rateCode(), 5);
        QCOMPARE(device->rangeCode(), 2);

        // The last five entries belong to the calls above: s, d0 and x0 to the three getters, then
        // d15 and x12 to setDataConfig() with rate 5 and range 2.
        QList<QByteArray> expected{"devCon?", "c", "a0", "e0", "t", "b", "c", "s", "d0", "x0", "d15", "x12"};
        if (!lateRequest.isEmpty())
            expected.insert(expected.indexOf(lateRequest) + 1, lateRequest);
        QCOMPARE(device->requests(), expected);

        scan.getDevices(&root);
        scan.startProcess();
        QSignalSpy samples(&scan, &CScan::sendAverageData);
        QSignalSpy blocks(&network, &CNetwork::tcpData);
        network.streaming = true;
        network.getNewData();
        QTRY_VERIFY(samples.count() >= 8);
        network.streaming = false;
        // 0 stands for no sample yet, so the first sample is only remembered and the spacing is
        // checked from the second on.
        qint32 previous = 0;
        for (const QList<QVariant> &args : samples) {
            const RawDllData sample = args.at(0).value<RawDllData>();
            // Three field channels, one temperature and the magnitude make five values.
            QCOMPARE(sample.count, 5);
            // at the 5 ms the data settings gave the device
            if (previous != 0)
                QCOMPARE(sample.time, previous + device->rateCode());
            previous = sample.time;
            // The fake derives each field value from channel and time. For j = 1 at time 250 the
            // raw value is 2000 + 50, which gives 2.05 after division by 1000. The temperature
            // below is not divided.
            for (int j = 0; j < 3; ++j)
                QCOMPARE(sample.values[j], float(((j + 1) * 1000 + sample.time % 100) / 1000.0));
            QCOMPARE(sample.values[3], 2500.0f);
        }
        // Each data request once: one outstanding beyond the blocks received.
        const QList<QByteArray> polls = device->requests().mid(expected.size());
        // Everything logged after the setup requests must be a data request; a repeated query or
        // setting would make the two numbers differ.
        QCOMPARE(polls.count("b"), polls.size());
        QVERIFY2(polls.size() <= blocks.count() + 1, qPrintable(QString::number(polls.size())));
        CDevices::clearList();
    }

    // Blocks streamed to a worker in its thread; re-listing does not connect
    // twice; stopping and destroying the worker while blocks arrive is safe.
    void streamingWorker()
    {
        FakeTcpDevice::Config config;
        config.sensors = 3;
        config.channelsPerTemperature = 3;
        config.periodMs = 1;
        Setup s(config);
        QCOMPARE(CDevices::count(), 1);
        QThread thread;
        auto *scan = new CScan(nullptr, &s.data);
        // The geometry and the device are set up by direct calls, which is fine only while the
        // worker still belongs to this thread.
        scan->setupBlockGeometry(&s.data.blockGeometry);
        scan->getDevices(&s.root);
        scan->getDevices(&s.root);
        scan->moveToThread(&thread);
        QObject::connect(&thread, &QThread::finished, scan, &QObject::deleteLater);
        thread.start();
        QVector<quint32> times;
        // The network object is the context, so the lambda runs in its thread, the one of the
        // test. That way times is touched by a single thread and needs no lock.
        QObject::connect(scan, &CScan::sendAverageData, &s.network,
                         [&times](const RawDllData &d) { times << quint32(d.time); });
        s.network.streaming = true;
        s.network.getNewData();
        QTRY_VERIFY(times.size() >= 40);
        // With a period of 1 ms neighbouring samples differ by exactly 1, so a lost, doubled or
        // swapped sample breaks the chain.
        for (int i = 1; i < times.size(); ++i)
            QVERIFY2(times[i] == times[i - 1] + 1, "every sample exactly once, in order");
        // The blocking call returns once stopProcess() has run in the worker's thread. Samples
        // emitted before that may still be queued for this thread, so the wait below delivers them
        // before the count is taken.
        QMetaObject::invokeMethod(scan, [scan] { scan->stopProcess(); }, Qt::BlockingQueuedConnection);
        QTest::qWait(50);
        const int atStop = times.size();
        QTest::qWait(100);
        QCOMPARE(times.size(), atStop);
        thread.quit();
        QVERIFY(thread.wait(5000));
        // The worker is destroyed by now while the client is still streaming; running the event
        // loop shows that blocks arriving without a receiver do no harm.
        QTest::qWait(50);
        s.network.haltData(true);
        s.network.streaming = false;
    }
};

QTEST_GUILESS_MAIN(TstCScanNetwork)
#include "tst_cscannetwork.moc"
