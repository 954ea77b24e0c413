/*
 * Feeds hand-made blocks straight into a scan worker, without a connection, and checks the samples
 * that come out. Intake lists one device with three field channels and one temperature, lets the
 * worker take its geometry from it and encodes blocks to match. From there a block passes the size
 * check, the selection by time, the conversion with status and the offset handling before its
 * samples are emitted one by one and in batches. The remaining tests cover a stopped worker, freed
 * buffers and an empty device list.
 */
#include "cdata.h"
#include "cdevices.h"
#include "cnetwork.h"
#include "cscan.h"
#include "enginemetatypes.h"
#include "faketcpdevice.h"
#include "testworkdir.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {
using Fault = FakeTcpDevice::BlockFault;

// Three field channels and one temperature per sample, four measurements
// per block: 4 x (4 x W + 4) + 1 bytes.
FakeTcpDevice::Config smallDevice(int width = 4)
{
    FakeTcpDevice::Config c;
    c.sensors = 3;
    c.channelsPerTemperature = 3;
    c.measurements = 4;
    // Width 4 gives blocks of 4 x (4 x 4 + 4) + 1 = 81 bytes, width 2 gives 4 x (4 x 2 + 4) + 1 =
    // 49.
    c.valueWidth = width;
    return c;
}

// A worker with one networked entry whose geometry is set up, fed by hand.
struct Intake
{
    // The encoder and the list entry must describe the same device, or the size check would reject
    // the blocks. The entry is filled in before setupBlockGeometry(), which derives the geometry
    // from it.
    explicit Intake(int width = 4)
        : encoder(smallDevice(width))
    {
        CDevices::clearList();
        entry = std::make_unique<CDevices>(QStringLiteral("Network test"), CDevices::NetworkDevice);
        entry->anzSens = 3;
        entry->chanPerTemp = 3;
        entry->anzMessw = 4;
        entry->valueLength = quint16(width);
        scan.setupBlockGeometry(&data.blockGeometry);
    }
    // Clears the static list before the members, the entry among them, are destroyed.
    ~Intake() { CDevices::clearList(); }

    // Gives each time the same three field values and a temperature of 25, so four times yield 16
    // values in the order the encoder takes them.
    QByteArray block(const QVector<quint32> &times, qint32 value = 1000) const
    {
        QVector<qint32> values;
        for (int i = 0; i < times.size(); ++i)
            values << value << value << value << 25;
        return encoder.encodeBlock(times, values);
    }
    QVector<quint32> timesOf(const QSignalSpy &spy) const
    {
        QVector<quint32> t;
        for (const QList<QVariant> &s : spy)
            t << quint32(s.at(0).value<RawDllData>().time);
        return t;
    }

    TestWorkDir dir;
    FakeTcpDevice encoder;
    CData data{nullptr};
    CScan scan{nullptr, &data};
    std::unique_ptr<CDevices> entry;
};
} // namespace

class TstCScanTcp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { registerEngineMetaTypes(); }

    void geometry()
    {
        Intake in;
        QCOMPARE(in.data.blockGeometry.measurementsPerBlock, quint16(4));
        QCOMPARE(in.data.blockGeometry.fieldChannels, quint16(3));
        QCOMPARE(in.data.blockGeometry.temperatureChannels, quint16(1));
        // The count covers what the device sends, three fields and one temperature; the magnitude
        // added to each sample is not part of it.
        QCOMPARE(in.data.channelCount, 4);
        QCOMPARE(in.data.channelsPerTemperature, 3);
    }

    void sampleSelection_data()
    {
        QTest::addColumn<QVector<QVector<quint32>>>("blocks");
        QTest::addColumn<QVector<quint32>>("taken");
        QTest::newRow("in order") << QVector<QVector<quint32>>{{100, 110, 120, 130}}
                                  << QVector<quint32>{100, 110, 120, 130};
        QTest::newRow("same block twice")
            << QVector<QVector<quint32>>{{100, 110, 120, 130}, {100, 110, 120, 130}}
            << QVector<quint32>{100, 110, 120, 130};
        // A measurement is taken only if it is newer than the last one taken: 105 is dropped after
        // 110, and 120 is accepted again.
        QTest::newRow("out of order after 90")
            << QVector<QVector<quint32>>{{60, 70, 80, 90}, {100, 110, 105, 120}}
            << QVector<quint32>{60, 70, 80, 90, 100, 110, 120};
        QTest::newRow("overlapping blocks")
            << QVector<QVector<quint32>>{{10, 20, 30, 40}, {30, 40, 50, 60}}
            << QVector<quint32>{10, 20, 30, 40, 50, 60};
        // The first measurement is taken even at time 0, so 0 cannot also mean that nothing was
        // taken yet. The following zeros are repeats, and of the two 5s only the first is new.
        QTest::newRow("first time 0 is taken once")
            << QVector<QVector<quint32>>{{0, 0, 0, 0}, {0, 0, 5, 5}}
            << QVector<quint32>{0, 5};
        // The second block lies wholly before 130 and gives nothing, without moving the limit
        // back. In the third only the 5 is dropped.
        QTest::newRow("an older block between two newer ones")
            << QVector<QVector<quint32>>{{100, 110, 120, 130}, {10, 20, 30, 40}, {140, 150, 5, 160}}
            << QVector<quint32>{100, 110, 120, 130, 140, 150, 160};
        // The first measurement sets the limit whatever comes next, so 400 is dropped after 500,
        // and 600 is taken once.
        QTest::newRow("first block taken from its first measurement")
            << QVector<QVector<quint32>>{{500, 400, 600, 600}}
            << QVector<quint32>{500, 600};
    }
    void sampleSelection()
    {
        QFETCH(QVector<QVector<quint32>>, blocks);
        QFETCH(QVector<quint32>, taken);
        Intake in;
        QSignalSpy samples(&in.scan, &CScan::sendAverageData);
        QSignalSpy batches(&in.scan, &CScan::sendAverageBatch);
        for (const QVector<quint32> &times : blocks)
            in.scan.inputNewData(in.block(times));
        QCOMPARE(in.timesOf(samples), taken);
        // the batches hand over the same samples, none twice, the last ones
        // once no block follows in time
        const auto batched = [&batches] {
            QVector<quint32> times;
            for (const QList<QVariant> &b : batches)
                for (const RawDllData &s : b.at(0).value<RawDllDataBatch>())
                    times << quint32(s.time);
            return times;
        };
        // Batches may arrive after inputNewData() has returned, so the event loop has to run
        // before they are compared.
        QTRY_COMPARE(batched(), taken);
        QVERIFY(batches.count() <= blocks.size());
    }

    void wrongSize_data()
    {
        QTest::addColumn<int>("delta");
        QTest::newRow("one byte short") << -1;
        QTest::newRow("one byte long") << 1;
        // A block of width 4 has 81 bytes, so this delta leaves none.
        QTest::newRow("empty") << -81;
    }
    void wrongSize()
    {
        QFETCH(int, delta);
        Intake in;
        QSignalSpy samples(&in.scan, &CScan::sendAverageData);
        QByteArray b = in.block({100, 110, 120, 130});
        b.resize(b.size() + delta);
        // The expected message holds the size after resizing, such as 80 for one byte short, and
        // has to be announced before the block goes in.
        QTest::ignoreMessage(QtDebugMsg, qPrintable(QString("Data failure - got %1 Bytes").arg(b.size())));
        in.scan.inputNewData(b);
        QCOMPARE(samples.count(), 0);
        // The next good block is judged by itself.
        in.scan.inputNewData(in.block({100, 110, 120, 130}));
        QCOMPARE(samples.count(), 4);
    }

    void conversion()
    {
        Intake in;
        QSignalSpy samples(&in.scan, &CScan::sendAverageData);
        // Each row is one measurement: three raw field values, then the temperature. Fields are
        // divided by 1000 and the temperature is not, so the first row gives 3, 4, 0 and 2500,
        // with a magnitude of sqrt(9 + 16 + 0) = 5.
        in.scan.inputNewData(in.encoder.encodeBlock(
            {10, 20, 30, 40},
            {3000, 4000, 0, 2500,                 // magnitude 5
             2147483647, 1, 2, 3,                 // positive overload
             -2147483647 - 1, 1, 2, -2147483647 - 1, // negative overload, also on the temperature
             12345, -200, 7, 12345}));
        QCOMPARE(samples.count(), 4);
        const RawDllData a = samples.at(0).at(0).value<RawDllData>();
        QCOMPARE(a.count, 5);
        QCOMPARE(a.values[0], 3.0f);
        QCOMPARE(a.values[3], 2500.0f);
        QCOMPARE(a.values[4], 5.0f);
        // Status 1 marks a normal value, 2 a positive overload and 0 a negative one. Index 4 is
        // the magnitude.
        QCOMPARE(a.status[4], qint16(1));
        const RawDllData b = samples.at(1).at(0).value<RawDllData>();
        QCOMPARE(b.status[0], qint16(2));
        QCOMPARE(b.status[4], qint16(2));
        // An overloaded value is still delivered, converted like any other; only its status tells
        // it apart.
        QCOMPARE(b.values[0], float(2147483647 / 1000.0L));
        const RawDllData c = samples.at(2).at(0).value<RawDllData>();
        QCOMPARE(c.status[0], qint16(0));
        QCOMPARE(c.status[3], qint16(0));
        // The magnitude reports 2 even when the overloaded channel is at the negative end, since a
        // magnitude has no negative side.
        QCOMPARE(c.status[4], qint16(2));
        const RawDllData d = samples.at(3).at(0).value<RawDllData>();
        QCOMPARE(d.values[0], 12.345f);
        QCOMPARE(d.values[1], -0.2f);
        // The same raw 12345 gives 12.345 as a field and 12345 as a temperature.
        QCOMPARE(d.values[3], 12345.0f);
        for (int i = 0; i < d.count; ++i)
            QCOMPARE(d.status[i], qint16(1));
    }

    void twoByteValues()
    {
        Intake in(2);
        QSignalSpy samples(&in.scan, &CScan::sendAverageData);
        // All 16 values are negative, so a decoder that lost the sign of a two-byte value would be
        // caught in both kinds of channel.
        in.scan.inputNewData(in.encoder.encodeBlock({1, 2, 3, 4}, QVector<qint32>(16, -200)));
        QCOMPARE(samples.count(), 4);
        const RawDllData s = samples.at(0).at(0).value<RawDllData>();
        QCOMPARE(s.values[0], -0.2f);
        QCOMPARE(s.values[3], -200.0f);
    }

    // Values of a width that cannot be decoded never come out as samples.
    void undecodableWidth()
    {
        // The encoder and the list entry both get width 3, so they do not disagree about it.
        Intake in(3);
        QSignalSpy samples(&in.scan, &CScan::sendAverageData);
        in.scan.inputNewData(in.encoder.encodeBlock({1, 2, 3, 4}, QVector<qint32>(16, 5)));
        QCOMPARE(samples.count(), 0);
    }

    void notRunningStoresOnly()
    {
        Intake in;
        // A new worker is already running, as the other tests rely on, so it has to be stopped
        // explicitly.
        in.scan.stopProcess();
        QSignalSpy samples(&in.scan, &CScan::sendAverageData);
        in.scan.inputNewData(in.block({100, 110, 120, 130}));
        QCOMPARE(samples.count(), 0);
        in.scan.startProcess();
        QVERIFY(in.scan.isRunning());
        // The same times as before must count as new: the block that arrived while the worker was
        // stopped may not leave them marked as taken.
        in.scan.inputNewData(in.block({100, 110, 120, 130}));
        QCOMPARE(samples.count(), 4);
    }

    void freedBuffersRejectBlocks()
    {
        Intake in;
        QSignalSpy samples(&in.scan, &CScan::sendAverageData);
        in.scan.freeBuffers();
        // The block has the right size for the device, so it is the missing buffers that keep it
        // from becoming samples.
        in.scan.inputNewData(in.block({100, 110, 120, 130}));
        QCOMPARE(samples.count(), 0);
    }

    // Samples at 1000, 1100, 1200 form the window; 1300 closes it and is not
    // emitted; 1350 comes out with the offsets subtracted.
    void offsetWindow()
    {
        Intake in;
        QSignalSpy samples(&in.scan, &CScan::sendAverageData);
        QSignalSpy ready(&in.scan, &CScan::sendOffsetReady);
        in.scan.startOffset();
        // The offset is the mean over the window: (1000 + 2000 + 3000) / 3 = 2000 raw, or 2.0
        // after division, for the first field, and (20 + 22 + 24) / 3 = 22 for the temperature.
        // Had the closing sample been counted, its 9000 would raise the first mean to 3750.
        in.scan.inputNewData(in.encoder.encodeBlock({1000, 1100, 1200, 1300},
                                                    {1000, 2000, 3000, 20, 2000, 2000, 3000, 22,
                                                     3000, 2000, 3000, 24, 9000, 9000, 9000, 90}));
        QCOMPARE(samples.count(), 0);
        QCOMPARE(ready.count(), 1);
        {
            QMutexLocker lock(&in.data.offsetLock);
            QCOMPARE(in.data.offsets.count, 4);
            QCOMPARE(in.data.offsets.values[0], 2.0f);
            QCOMPARE(in.data.offsets.values[1], 2.0f);
            QCOMPARE(in.data.offsets.values[3], 22.0f);
            // The offsets carry the time of the sample that closed the window, not that of the
            // last one averaged.
            QCOMPARE(in.data.offsets.time, 1300);
        }
        in.scan.inputNewData(in.encoder.encodeBlock({1350, 1360, 1370, 1380},
                                                    QVector<qint32>{5000, 5000, 5000, 30, 5000, 5000, 5000, 30,
                                                                    5000, 5000, 5000, 30, 5000, 5000, 5000, 30}));
        QCOMPARE(samples.count(), 4);
        const RawDllData s = samples.at(0).at(0).value<RawDllData>();
        QCOMPARE(s.time, 1350);
        // 5000 / 1000 - 2.0 = 3.0. The temperature stays at 30 although an offset of 22 is stored
        // for it.
        QCOMPARE(s.values[0], 3.0f);
        QCOMPARE(s.values[3], 30.0f);
    }

    void listedDevicesNamed()
    {
        Intake in;
        // This second device makes the list two long; its empty name is printed as a dash.
        CDevices unnamed(QString(), CDevices::DaqApiDevice);
        QSignalSpy sent(&in.scan, &CScan::sendDevices);
        QTest::ignoreMessage(QtDebugMsg, "Devs:  2");
        QTest::ignoreMessage(QtDebugMsg, "Network test");
        QTest::ignoreMessage(QtDebugMsg, "-");
        in.scan.getDevices(in.entry.get());
        QCOMPARE(sent.count(), 1);
    }

    void noDeviceDropsSamples()
    {
        Intake in;
        QSignalSpy samples(&in.scan, &CScan::sendAverageData);
        // Only the list is emptied. The geometry stays set and the block still fits it, so the
        // samples are dropped for want of a device.
        CDevices::clearList();
        in.scan.inputNewData(in.block({100, 110, 120, 130}));
        QCOMPARE(samples.count(), 0);
    }

    void noDeviceFallbacks()
    {
        // Intake would list a device, so this test builds its own worker, which never sees one.
        TestWorkDir dir;
        CDevices::clearList();
        CData data(nullptr);
        CScan scan(nullptr, &data);
        QSignalSpy replies(&scan, &CScan::sendDeveloperResponse);
        // These are the same fallbacks, 2 and 1, that an unreadable reply leads to; the firmware
        // version has only an empty string.
        QCOMPARE(scan.getMeasurementFrequency(), 2);
        QCOMPARE(scan.getMeasurementRange(), 1);
        QCOMPARE(scan.getFirmwareVersion(), QString());
        scan.sendText("abc");
        QCOMPARE(replies.count(), 0);
        scan.startProcess();
        scan.setupBlockGeometry(&data.blockGeometry);
        QCOMPARE(data.channelCount, 0);
        // Without a root object the call must simply return; there is no result to compare.
        scan.getDevices(nullptr);
    }
};

QTEST_GUILESS_MAIN(TstCScanTcp)
#include "tst_cscantcp.moc"
