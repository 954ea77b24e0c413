/*
 * Runs network probes against a scripted TCP device on the local host and checks the finished
 * signal they emit. In the data-driven test the peer text selects how the fake device behaves
 * before the probe starts, and the answered flag is compared with the first argument of the
 * signal. The second argument carries the identity and is read only where an answer is expected.
 * The last test probes a port with no listener and then cancels a second probe.
 */
#include "closedport.h"
#include "cnetworkprobe.h"
#include "faketcpdevice.h"

#include <QSignalSpy>
#include <QtTest>

// The probe asks without blocking: each case ends with one finished signal,
// whatever the peer does.
class TstCNetworkProbe : public QObject
{
    Q_OBJECT
private slots:
    void answers_data();
    void answers();
    void nothingListens();
};

void TstCNetworkProbe::answers_data()
{
    QTest::addColumn<QString>("peer");
    QTest::addColumn<bool>("answered");
    QTest::newRow("good device") << "good" << true;
    QTest::newRow("no device behind the bridge") << "no device" << false;
    QTest::newRow("silent") << "silent" << false;
    QTest::newRow("garbage for a count") << "garbage" << false;
    QTest::newRow("flood") << "flood" << false;
}

void TstCNetworkProbe::answers()
{
    QFETCH(QString, peer);
    QFETCH(bool, answered);
    FakeTcpDevice::Config config;
    config.deviceOnBridge = peer != QLatin1String("no device");
    FakeTcpDeviceThread device(config);
    if (peer == QLatin1String("silent"))
        device->setSilent("devCon?");
    if (peer == QLatin1String("garbage"))
        device->setReply("e0", "\xff\xfe");
    if (peer == QLatin1String("flood"))
        device.setChatter(QByteArray(4096, 'y'), 0);

    CNetworkProbe probe;
    QSignalSpy finished(&probe, &CNetworkProbe::finished);
    probe.probe(QStringLiteral("127.0.0.1"), device.port());
    // The probe must still be running when probe() returns. A signal emitted inside the call would
    // come before wait(), which counts only emissions that happen while it waits.
    QVERIFY(probe.isRunning());
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().at(0).toBool(), answered);
    QVERIFY(!probe.isRunning());
    if (answered) {
        const auto identity = finished.first().at(1).value<CNetworkProbe::Identity>();
        QCOMPARE(identity.name, QStringLiteral("Network FakeDevice"));
        QCOMPARE(identity.sensors, config.sensors);
        QCOMPARE(identity.measurements, config.measurements);
        QCOMPARE(identity.perTemperature, config.channelsPerTemperature);
    }
    // Replaces the 4096-byte chatter of the flood row with an empty one before the device goes out
    // of scope.
    device.setChatter({}, 0);
}

void TstCNetworkProbe::nothingListens()
{
    const ClosedPort closed;
    QVERIFY(closed.port() != 0);
    CNetworkProbe probe;
    QSignalSpy finished(&probe, &CNetworkProbe::finished);
    probe.probe(QStringLiteral("127.0.0.1"), closed.port());
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.first().at(0).toBool(), false);
    // A probe given up says nothing.
    probe.probe(QStringLiteral("127.0.0.1"), closed.port());
    probe.cancel();
    // wait() returns false when 1500 ms pass without a signal, so the count stays at the 1 left by
    // the first probe.
    QVERIFY(!finished.wait(1500));
    QCOMPARE(finished.count(), 1);
}

QTEST_GUILESS_MAIN(TstCNetworkProbe)
#include "tst_cnetworkprobe.moc"
