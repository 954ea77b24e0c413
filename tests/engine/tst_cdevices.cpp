/*
 * Runs the device scan of CDevices against a simulated device on loopback and checks which entries
 * end up in the device list. The usual path is this: the Registry fixture starts the device,
 * writeIni stores its port in network.ini, and scanDevices connects through CNetwork, probes the
 * parameters and lists or refuses the device. The list belongs to the class and not to an object,
 * so it has to be cleared around a test. The last tests leave the network aside and look at the
 * list itself, its count and reads from a second thread.
 */
#include "cdevices.h"
#include "closedport.h"
#include "cnetwork.h"
#include "faketcpdevice.h"
#include "testworkdir.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>
#include <vector>

namespace {
using Fault = FakeTcpDevice::BlockFault;

// A root that probes the network only, against a device on loopback.
struct Registry
{
    // The root is no list entry itself: it runs the scan, and the device found is what gets
    // counted.
    explicit Registry(const FakeTcpDevice::Config &config = FakeTcpDevice::Config())
        : device(config)
    {
        // The list outlives a test, so entries left by an earlier one would spoil the counts.
        CDevices::clearList();
        root.network = &network;
        root.useNetwork = true;
    }
    // Also runs when a failed QVERIFY leaves the test early, so stale entries are not passed on to
    // the next test.
    ~Registry() { CDevices::clearList(); }
    // Has to come before scanDevices, which takes the port from the ini; the port is known once
    // the device has been constructed.
    bool writeIni() { return dir.writeNetworkIni(device.port()); }

    // Members are destroyed from last to first: root goes before the client it points to, and the
    // client before the device it is connected to. Keep this order when adding members.
    TestWorkDir dir;
    FakeTcpDeviceThread device;
    CNetwork network;
    CDevices root;
};
} // namespace

class TstCDevices : public QObject
{
    Q_OBJECT
private slots:
    void networkDeviceListed()
    {
        Registry r;
        QVERIFY(r.writeIni());
        r.root.scanDevices();
        QCOMPARE(CDevices::count(), 1);
        CDevices *entry = CDevices::selected();
        QVERIFY(entry);
        QCOMPARE(entry->name, QString("Network FakeDevice"));
        QCOMPARE(entry->type, int(CDevices::NetworkDevice));
        QCOMPARE(entry->anzSens, quint16(16));
        QCOMPARE(entry->anzMessw, quint16(4));
        QCOMPARE(entry->chanPerTemp, quint16(3));
        // The width is worked out from the block size. The default device sends 353 bytes, which
        // is 4 * (21 * 4 + 4) + 1, with 21 being 16 sensors and 5 temperatures at 3 sensors each.
        QCOMPARE(entry->valueLength, quint16(4));
        QVERIFY(r.network.isConnected());
        QVERIFY(r.root.isDeviceAvailable());
    }

    // No sensors per temperature is a device without temperature channels,
    // listed and measured over TCP as over USB.
    void deviceWithoutTemperaturesListed()
    {
        FakeTcpDevice::Config config;
        config.sensors = 6;
        // Zero is accepted here, unlike zero sensors, which entryWithdrawn expects to be refused.
        config.channelsPerTemperature = 0;
        Registry r(config);
        QVERIFY(r.writeIni());
        r.root.scanDevices();
        QCOMPARE(CDevices::count(), 1);
        QCOMPARE(CDevices::selected()->chanPerTemp, quint16(0));
        QCOMPARE(CDevices::selected()->valueLength, quint16(4));
    }

    // Two blocks read as one reply (a slow answer asked for again) would
    // give twice the width; the probe asks again until one whole block
    // comes.
    void twoBlocksInOneProbeReply()
    {
        Registry r;
        QVERIFY(r.writeIni());
        const QByteArray one(r.device->blockSize(), 'B');
        // This double block, 706 bytes in place of 353, answers the first b request. The second
        // request gets an ordinary block, which makes the count of 2 below.
        r.device->queueBlock(one + one);
        r.root.scanDevices();
        QCOMPARE(CDevices::count(), 1);
        QCOMPARE(CDevices::selected()->valueLength, quint16(4));
        QCOMPARE(r.device->requestCount("b"), 2);
    }

    // A device that never falls quiet cannot hold the scan (and with it the
    // window): every reply read is bounded in time.
    void chattyDeviceCannotHoldTheScan()
    {
        Registry r;
        QVERIFY(r.writeIni());
        r.device.setChatter("d", 30);
        QElapsedTimer t;
        t.start();
        r.root.scanDevices();
        // Just the time is checked, since the stray bytes may spoil replies and with them the
        // outcome of the probe.
        QVERIFY2(t.elapsed() < 8000, qPrintable(QString::number(t.elapsed())));
        r.device.setChatter({}, 0);
    }

    // Rejected parameters withdraw the entry and close the connection; the
    // count is where it was before the probe.
    void entryWithdrawn_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QByteArray>("sensorsReply");
        QTest::addColumn<QString>("reason");
        QTest::newRow("1-byte block") << QByteArray(1, 'B') << QByteArray()
                                      << "its data block of 1 bytes does not fit 16 sensors in 4 measurements";
        QTest::newRow("empty block") << QByteArray() << QByteArray()
                                     << "its data block of 0 bytes does not fit 16 sensors in 4 measurements";
        // The size is built as for a regular block, 4 * (21 * 51 + 4) + 1 = 4301, so the division
        // comes out even and the refusal has to rest on the width of 51.
        QTest::newRow("51-wide values") << QByteArray(4 * (21 * 51 + 4) + 1, '\0') << QByteArray()
                                        << "its data block of 4301 bytes does not fit 16 sensors in 4 measurements";
        // The block is empty in this row too, but the reason names the counts, so a bad count
        // takes precedence over a missing block.
        QTest::newRow("zero sensors") << QByteArray() << QByteArray("a00")
                                      << "it reports 0 sensors, 4 measurements per block and 3 sensors per temperature";
    }
    void entryWithdrawn()
    {
        QFETCH(QByteArray, block);
        QFETCH(QByteArray, sensorsReply);
        QFETCH(QString, reason);
        Registry r;
        QVERIFY(r.writeIni());
        if (!sensorsReply.isEmpty())
            r.device->setReply("a0", sensorsReply);
        // An empty block in the table stands for no answer to b, not for an answer without bytes.
        if (block.isEmpty())
            r.device->setSilent("b");
        else
            r.device->queueBlock(block);
        // Has to be set before the scan and match the message exactly, spelling included; the test
        // fails if the message does not come.
        QTest::ignoreMessage(QtDebugMsg, "-Coudn't get parameters-");
        r.root.scanDevices();
        QCOMPARE(CDevices::count(), 0);
        QVERIFY(CDevices::listed().isEmpty());
        QVERIFY(!r.network.isConnected());
        // Closing the connection sends ENDM. The device runs in a thread of its own, so the
        // arrival is waited for.
        QVERIFY(r.device->waitForRequests("ENDM", 1, 2000));
        QVERIFY(!r.root.isDeviceAvailable());
        QCOMPARE(r.root.refusal(), QStringLiteral("Network FakeDevice was refused: ") + reason + QLatin1Char('.'));
        // A scan that lists the device forgets the earlier refusal.
        r.device->setReply("a0", QByteArray("a010"));
        // Zero ends the silence set for the rows without a block, so the second probe gets its
        // answer.
        r.device->setSilent("b", 0);
        r.root.scanDevices();
        QCOMPARE(CDevices::count(), 1);
        QCOMPARE(r.root.refusal(), QString());
    }

    void noDeviceBehindBridge()
    {
        FakeTcpDevice::Config config;
        // The connection itself succeeds, so this refusal differs from a failed connect, and the
        // probe ends before it sends c.
        config.deviceOnBridge = false;
        Registry r(config);
        QVERIFY(r.writeIni());
        QTest::ignoreMessage(QtDebugMsg, "TCP Connected but no device found");
        r.root.scanDevices();
        QCOMPARE(CDevices::count(), 0);
        QCOMPARE(r.root.refusal(), QStringLiteral("The network bridge answers, but no device is connected to it."));
        QVERIFY(r.device->waitForRequests("ENDM", 1, 2000));
        QCOMPARE(r.device->requestCount("c"), 0);
    }

    void connectionRefused()
    {
        Registry r;
        const ClosedPort refusing;
        QVERIFY(refusing.port() != 0);
        // The ini names the closed port in place of the fixture's device, so the scan fails at
        // connecting.
        QVERIFY(r.dir.writeNetworkIni(refusing.port()));
        QTest::ignoreMessage(QtDebugMsg, "TCP Can't connect");
        r.root.scanDevices();
        QCOMPARE(CDevices::count(), 0);
    }

    void defaultAddressIgnoresStoredOne()
    {
        Registry r;
        QSettings s("network.ini", QSettings::IniFormat);
        s.setValue("Network/Port", r.device.port());
        s.setValue("Network/IP", "127.0.0.1");
        s.setValue("Network/UseDefaultConfig", true);
        // Writes the values to the file now, so that the scan finds them there.
        s.sync();
        r.root.scanDevices();
        // The stored port is still loaded into netConfig; it is passed over when connecting, as
        // the empty request list shows.
        QCOMPARE(r.root.netConfig.Port, qint32(r.device.port()));
        QVERIFY2(r.device->requests().isEmpty(), "the stored port must not be used");
    }

    void networkingDisabled()
    {
        Registry r;
        QVERIFY(r.writeIni());
        // The ini and the device are both in order, so this switch alone keeps the scan from
        // sending requests.
        r.root.useNetwork = false;
        r.root.scanDevices();
        QCOMPARE(CDevices::count(), 0);
        QVERIFY(r.device->requests().isEmpty());
    }

    void alreadyConnectedProbesAgain()
    {
        Registry r;
        QVERIFY(r.writeIni());
        // Connected ahead of the scan, which then has to keep this connection and still probe and
        // list the device.
        QVERIFY(r.network.connectTo("127.0.0.1", r.device.port()));
        QTest::ignoreMessage(QtDebugMsg, "TCP Already Connected");
        r.root.scanDevices();
        QCOMPARE(CDevices::count(), 1);
    }

    void haltReachesTheClient()
    {
        Registry r;
        QVERIFY(r.writeIni());
        r.root.scanDevices();
        QCOMPARE(CDevices::count(), 1);
        // The size of one whole block from the default device, which the client needs to gather
        // blocks that arrive in pieces.
        r.network.setBlockSize(353);
        QSignalSpy blocks(&r.network, &CNetwork::tcpData);
        r.network.streaming = true;
        r.network.getNewData();
        QTRY_VERIFY(blocks.count() >= 2);
        r.root.setHaltDataNetwork(true);
        const int b = r.device->requestCount("b");
        QTest::qWait(100);
        // A poll may already be under way when the halt comes, so one more request is allowed.
        QVERIFY(r.device->requestCount("b") <= b + 1);
        const int atResume = blocks.count();
        r.root.setHaltDataNetwork(false);
        QTRY_VERIFY(blocks.count() >= atResume + 2);
        r.root.setHaltDataNetwork(true);
    }

    void emptyListIsHarmless()
    {
        CDevices::clearList();
        CDevices root;
        QVERIFY(!root.isDeviceAvailable());
        // Nothing is listed and no client is set on this root, so the halt has nothing to act on
        // and must simply return.
        root.setHaltDataNetwork(true);
        QVERIFY(!CDevices::selected());
    }

    void countFollowsTheList()
    {
        CDevices::clearList();
        CDevices root;
        {
            // These entries live on the stack, so clearList may forget them but not delete them.
            // It runs inside the block so that no pointer to them stays in the list once they are
            // gone.
            CDevices a(QStringLiteral("a"), CDevices::DaqApiDevice);
            CDevices b(QStringLiteral("b"), CDevices::DaqApiDevice);
            QCOMPARE(CDevices::count(), 2);
            CDevices::clearList();
        }
        QCOMPARE(CDevices::count(), 0);
        CDevices c(QStringLiteral("c"), CDevices::DaqApiDevice);
        // An entry of this type gets its parameters with no network client set. It is listed, yet
        // the root still reports no available device.
        QVERIFY(c.getParameters());
        QCOMPARE(c.anzSens, quint16(1));
        QVERIFY(!root.isDeviceAvailable());
        CDevices::clearList();
    }

    // The scan thread reads the selected entry while the GUI thread lists and
    // withdraws entries; the list's lock keeps every read whole (a torn read
    // of a list being reallocated shows up under the sanitizers).
    void selectionReadWhileListing()
    {
        CDevices::clearList();
        std::atomic_bool stop{false};
        std::atomic_int wrongType{0};
        QThread *reader = QThread::create([&] {
            while (!stop) {
                if (CDevices *entry = CDevices::selected(); entry && entry->type != CDevices::NetworkDevice)
                    ++wrongType;
                for (CDevices *entry : CDevices::listed())
                    if (entry->type != CDevices::NetworkDevice)
                        ++wrongType;
            }
        });
        reader->start();
        // clearList withdraws entries without deleting them. This vector keeps them alive to the
        // end of the test, so a pointer the reader fetched just before a withdrawal stays valid.
        std::vector<std::unique_ptr<CDevices>> entries;
        for (int i = 0; i < 2000; ++i) {
            entries.push_back(std::make_unique<CDevices>(QStringLiteral("Network %1").arg(i),
                                                         int(CDevices::NetworkDevice)));
            // Clearing at i = 0, 3, 6 and so on keeps the list at three entries or fewer, so the
            // reader meets it both filled and empty.
            if (i % 3 == 0)
                CDevices::clearList();
        }
        stop = true;
        // The reader has to end before the entries are destroyed, as it follows their pointers.
        QVERIFY(reader->wait(10000));
        delete reader;
        QCOMPARE(wrongType.load(), 0);
        // Empties the list while the entries still exist; the vector destroys them on return.
        CDevices::clearList();
    }
};

// Supplies the application object that the socket and timer waits need, without a GUI.
QTEST_GUILESS_MAIN(TstCDevices)
#include "tst_cdevices.moc"
