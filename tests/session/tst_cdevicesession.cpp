/*
 * Drives CDeviceSession through its life: listing, use, start, pause, stop, release and shutdown,
 * plus the settings it stores and announces. USB devices come from a scenario file named in an
 * environment variable, networked ones from a fake TCP device. The two fixtures prepare those
 * files first and then build the session on a CData that the tests inspect directly. Samples and
 * faults arise in a worker, so the tests wait on signals or run the event loop before judging
 * counts. The device list outlives a single fixture and is cleared after each test.
 */
#include "cdata.h"
#include "cdevices.h"
#include "cdevicesession.h"
#include "closedport.h"
#include "cnetwork.h"
#include "cscan.h"
#include "datasettings.h"
#include "enginemetatypes.h"
#include "faketcpdevice.h"
#include "recordingsetup.h"
#include "testworkdir.h"

#include <QDir>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

namespace {

const QByteArray kNoUsb = "devices = 0\n";
// With these six sensors usbUse() expects eight channels per sample.
const QByteArray kOneUsb = "devices = 1\nsensors = 6\nmeasurements = 1\nperiod = 10\nrealtime = 1\n";

// Points the process-wide variable at the scenario just written. A repeated name overwrites the
// earlier file, a new name redirects the variable, and a failed write returns false with the
// variable unchanged.
bool useUsbScenario(const TestWorkDir &dir, const QByteArray &lines, const QString &name = QStringLiteral("usb.sim"))
{
    if (!dir.writeFile(name, lines))
        return false;
    qputenv("SONALIB_USB_SIM", dir.filePath(name).toLocal8Bit());
    return true;
}

// Reads back what the session stored, as text, from the Data group. The path is relative, so the
// result depends on the current directory; a missing file gives an empty map.
QMap<QString, QString> dataFile()
{
    QSettings ini(QStringLiteral("dataConfig.ini"), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Data"));
    QMap<QString, QString> keys;
    for (const QString &key : ini.childKeys())
        keys.insert(key, ini.value(key).toString());
    return keys;
}


// Samples the worker delivers, counted in this thread as the views get them.
struct SampleCount : QObject
{
    explicit SampleCount(CScan *worker)
    {
        // Passing this as the context makes delivery follow this object's thread. Samples sent
        // from the worker's thread are queued, so count needs no lock but grows only while this
        // thread's event loop runs.
        connect(worker, &CScan::sendAverageData, this, [this] { ++count; });
    }
    int count = 0;
};

// A session with no USB device and no networked one where it looks.
struct Session
{
    explicit Session(bool network = false)
    {
        // A constructor cannot fail the test itself, so the outcome is kept in ok and each test
        // verifies it first. The chain stops at the first step that fails.
        ok = useUsbScenario(dir, kNoUsb) && noDevice.port() != 0 && dir.writeNetworkIni(noDevice.port());
        session = std::make_unique<CDeviceSession>(&data, network);
    }
    // Members are destroyed in reverse order: the session goes before the CData it points to, and
    // the directory goes last. Keep session at the end.
    TestWorkDir dir;
    ClosedPort noDevice;
    bool ok = false;
    CData data{nullptr};
    std::unique_ptr<CDeviceSession> session;
};

// A session that has listed the fake networked device, its thread running.
struct NetworkSession
{
    explicit NetworkSession(const FakeTcpDevice::Config &config = realTime())
        : device(config)
    {
        // The file must name the fake device's port before listDevices() is called, or the session
        // would not find the device.
        ok = useUsbScenario(dir, kNoUsb) && dir.writeNetworkIni(device.port());
        session = std::make_unique<CDeviceSession>(&data, true);
        session->startThread();
        session->listDevices();
    }
    // Default argument of the constructor; a test can pass its own configuration instead.
    static FakeTcpDevice::Config realTime()
    {
        FakeTcpDevice::Config c;
        c.realTime = true;
        return c;
    }
    // The order matters on the way out: the session is destroyed while the fake device still
    // exists, so it can close its connection to a live peer.
    TestWorkDir dir;
    FakeTcpDeviceThread device;
    bool ok = false;
    CData data{nullptr};
    std::unique_ptr<CDeviceSession> session;
};

} // namespace

class TstCDeviceSession : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void dataSettingsPutInForceAndStored_data();
    void dataSettingsPutInForceAndStored();
    void unwritableSettingsFileIsReported();
    void unitChangeEndsARecording();
    void takingANetworkedDeviceAdoptsItsSettings();
    void vanishedNetworkedDeviceIsGone();
    void usbUse_data();
    void usbUse();
    void unpluggedUsbDeviceIsLost();
    void measurementStartsPausesResumesStops();
    void workerFaultsReachTheSession();
    void shutdownEndsUseAndConnection();
};

void TstCDeviceSession::initTestCase()
{
    // Values of these types travel in queued signals and in QSignalSpy records, and both need the
    // types registered by name before the first test.
    registerEngineMetaTypes();
    qRegisterMetaType<MDataSettingsStruct>("MDataSettingsStruct");
    // A value inherited from the caller's environment must not influence the runs.
    qunsetenv("SONALIB_USB_IDS");
}

void TstCDeviceSession::cleanup()
{
    // Runs after each test, failed ones included, when the test's local session is already gone.
    // Without it, devices listed by one test would still be listed in the next.
    CDevices::clearList();
}

void TstCDeviceSession::dataSettingsPutInForceAndStored_data()
{
    // A new session stands at the divisor 1000, so unitChanges is 1 only where the divisor in
    // force ends up different. Asking for 100 gives one change; asking for 0 falls back to 1000
    // and gives none.
    QTest::addColumn<double>("unit");
    QTest::addColumn<double>("inForce");
    QTest::addColumn<QString>("unitText");
    QTest::addColumn<int>("unitChanges");
    QTest::newRow("µT") << 1.0 << 1.0 << QStringLiteral("µT") << 1;
    QTest::newRow("G") << 100.0 << 100.0 << QStringLiteral("G") << 1;
    QTest::newRow("mT as before") << 1000.0 << 1000.0 << QStringLiteral("mT") << 0;
    QTest::newRow("zero divisor gives mT") << 0.0 << 1000.0 << QStringLiteral("mT") << 0;
    QTest::newRow("negative divisor gives mT") << -100.0 << 1000.0 << QStringLiteral("mT") << 0;
    QTest::newRow("NaN gives mT") << std::nan("") << 1000.0 << QStringLiteral("mT") << 0;
    QTest::newRow("infinity gives mT") << std::numeric_limits<double>::infinity() << 1000.0 << QStringLiteral("mT") << 0;
    // Positive and finite is enough for a divisor to be accepted. 50 has no unit name, so the text
    // is empty, yet it still counts as a change from 1000.
    QTest::newRow("a divisor without a name is kept") << 50.0 << 50.0 << QString() << 1;
}

void TstCDeviceSession::dataSettingsPutInForceAndStored()
{
    QFETCH(double, unit);
    QFETCH(double, inForce);
    QFETCH(QString, unitText);
    QFETCH(int, unitChanges);
    Session s;
    QVERIFY(s.ok);
    // The spies are attached before the call, since a signal emitted earlier would not be
    // recorded.
    QSignalSpy changed(s.session.get(), &CDeviceSession::dataSettingsChanged);
    QSignalSpy unitMoved(s.session.get(), &CDeviceSession::unitChanged);

    s.session->setDataSettings(dataSettings(7, 2, unit));

    // One announcement is expected in every row, even where the unit stays the same, because the
    // rate and range are passed on too.
    QCOMPARE(changed.count(), 1);
    const MDataSettingsStruct sent = changed.at(0).at(0).value<MDataSettingsStruct>();
    QCOMPARE(sent.frequencyMs, 7);
    QCOMPARE(sent.measurementUnit, inForce);
    QCOMPARE(s.session->dataSettings().measurementUnit, inForce);
    QCOMPARE(unitMoved.count(), unitChanges);
    QCOMPARE(s.session->unitText(), unitText);
    // The data store names the unit the worker now divides by.
    QCOMPARE(s.data.unitText, unitText);
    // Comparing the whole map also catches surplus keys. The stored divisor is the one in force: a
    // request for 0 is written as 1000, not as 0.
    QCOMPARE(dataFile(), (QMap<QString, QString>{{"frequencyMs", "7"},
                                                 {"MeasurementRange", "2"},
                                                 {"measurementUnit", QString::number(inForce)},
                                                 {"measurementSamplingRate", "0"}}));
}

void TstCDeviceSession::unwritableSettingsFileIsReported()
{
    Session s;
    QVERIFY(s.ok);
    // A folder with the file's name makes the write fail whatever rights the user has, which a
    // read-only file would not do for root.
    QVERIFY(QDir().mkdir(QStringLiteral("dataConfig.ini")));
    QSignalSpy faults(s.session.get(), &CDeviceSession::fault);
    QSignalSpy changed(s.session.get(), &CDeviceSession::dataSettingsChanged);
    s.session->setDataSettings(dataSettings(3, 1, 1.0));
    QCOMPARE(faults.count(), 1);
    QCOMPARE(faults.at(0).at(0).toString(),
             QStringLiteral("\"dataConfig.ini\" could not be written: a folder stands in its place."));
    QCOMPARE(faults.at(0).at(1).value<CDeviceSession::Fault>(), CDeviceSession::Fault::Settings);
    // In force all the same: the values and their labels still agree.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(s.session->unitText(), QStringLiteral("µT"));
    QCOMPARE(s.data.unitText, QStringLiteral("µT"));
}

void TstCDeviceSession::unitChangeEndsARecording()
{
    Session s;
    QVERIFY(s.ok);
    // The session is still at its initial 1000, so this recording is made in mT.
    setUpCounterRecording(s.data, s.dir.path(), 4, 3);
    s.data.StartScan();
    QVERIFY(s.data.saving);
    const QString path = s.data.recordingPath();
    QSignalSpy faults(s.session.get(), &CDeviceSession::fault);

    // Another rate in the same unit: the recording goes on.
    s.session->setDataSettings(dataSettings(4, 0, 1000.0));
    QVERIFY(s.data.saving);
    QCOMPARE(faults.count(), 0);

    // Rate and range repeat the previous call and only the divisor moves, from 1000 to 1, so the
    // unit change alone must be what ends the recording.
    s.session->setDataSettings(dataSettings(4, 0, 1.0));
    QVERIFY(!s.data.saving);
    QCOMPARE(faults.count(), 1);
    QCOMPARE(faults.at(0).at(0).toString(), QStringLiteral("The recording was ended because the unit changed to µT."));
    QCOMPARE(faults.at(0).at(1).value<CDeviceSession::Fault>(), CDeviceSession::Fault::Recording);
    // The file names only the unit its values are in.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Latin-1 turns every byte into one character, so the search below finds the micro sign
    // whether it was written as the byte B5 or as the UTF-8 pair C2 B5.
    const QString content = QString::fromLatin1(file.readAll());
    QVERIFY2(content.contains(QStringLiteral("[mT]")), qPrintable(content));
    QVERIFY2(!content.contains(QStringLiteral("\u00B5T")), qPrintable(content));
}

void TstCDeviceSession::takingANetworkedDeviceAdoptsItsSettings()
{
    NetworkSession n;
    QVERIFY(n.ok);
    QCOMPARE(CDevices::count(), 1);
    // A unit left at µT by an earlier run.
    n.session->setDataSettings(dataSettings(5, 3, 1.0));
    QCOMPARE(n.data.unitText, QStringLiteral("µT"));
    // Drops the requests made while listing, so the checks below see only what use() sends. The
    // spies are likewise created after the change to µT and do not count it.
    n.device->clearRequests();
    QSignalSpy changed(n.session.get(), &CDeviceSession::dataSettingsChanged);
    QSignalSpy unitMoved(n.session.get(), &CDeviceSession::unitChanged);

    QCOMPARE(n.session->use(0), CDeviceSession::UseResult::Taken);
    QVERIFY(n.session->inUse());
    QVERIFY(n.data.deviceInitialised);
    QCOMPARE(n.session->firmwareVersion(), QStringLiteral("FW 1.0"));
    QCOMPARE(n.data.blockGeometry.fieldChannels, quint16(16));
    QCOMPARE(n.data.blockGeometry.temperatureChannels, quint16(5));

    // The device's own rate and range, in mT, stored and announced once.
    const MDataSettingsStruct inForce = n.session->dataSettings();
    QCOMPARE(inForce.frequencyMs, n.device->rateCode());
    QCOMPARE(inForce.MeasurementRange, n.device->rangeCode());
    QCOMPARE(inForce.measurementUnit, 1000.0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<MDataSettingsStruct>().frequencyMs, inForce.frequencyMs);
    // The step from the leftover 1 back to 1000 is the one unit change.
    QCOMPARE(unitMoved.count(), 1);
    QCOMPARE(n.session->unitText(), QStringLiteral("mT"));
    QCOMPARE(n.data.unitText, QStringLiteral("mT"));
    QCOMPARE(dataFile().value(QStringLiteral("measurementUnit")), QStringLiteral("1000"));
    QCOMPARE(dataFile().value(QStringLiteral("frequencyMs")), QString::number(inForce.frequencyMs));
    // The device keeps what it has: asked, never set.
    const QList<QByteArray> requests = n.device->requests();
    QVERIFY(requests.contains("d0") && requests.contains("x0") && requests.contains("s"));
    for (const QByteArray &request : requests)
        QVERIFY2(!request.startsWith("d1") && !request.startsWith("x1"), request.constData());

    QVERIFY(n.session->release());
    QVERIFY(!n.session->inUse());
    QVERIFY(!n.data.deviceInitialised);
    // The return value says whether something was released, so a second call is harmless and
    // answers false.
    QVERIFY2(!n.session->release(), "nothing left to release");
    // Taken again after a release, as by Deinitialize and Initialize.
    QCOMPARE(n.session->use(0), CDeviceSession::UseResult::Taken);
    QVERIFY(n.session->inUse());
}

void TstCDeviceSession::vanishedNetworkedDeviceIsGone()
{
    NetworkSession n;
    QVERIFY(n.ok);
    QCOMPARE(CDevices::count(), 1);
    // The device went away after it was listed.
    n.device.dropClients();
    // The socket learns of the closed connection through the event loop, so the state is polled
    // while events are processed. Calling use() earlier could still meet a connection that looks
    // alive.
    QTRY_VERIFY(!CDevices::selected()->network->isConnected());
    QCOMPARE(n.session->use(0), CDeviceSession::UseResult::Gone);
    QVERIFY(!n.session->inUse());
    // A failed use leaves nothing in use, so start() has no device to work with.
    QCOMPARE(n.session->start(), CDeviceSession::StartResult::NoDevice);
}

void TstCDeviceSession::usbUse_data()
{
    QTest::addColumn<QByteArray>("scenario");
    QTest::addColumn<bool>("goneBeforeUse");
    QTest::addColumn<CDeviceSession::UseResult>("result");
    QTest::newRow("free") << kOneUsb << false << CDeviceSession::UseResult::Taken;
    // Each use binds two pipes, so "busy" counts two refusals per attempt.
    QTest::newRow("busy once: the retry takes it") << kOneUsb + "busy = 2\n" << false << CDeviceSession::UseResult::Taken;
    // Two refusals use up one attempt. A count of 2 spends the first attempt and the retry
    // succeeds; a count of 4 spends both, and use() answers InUse without a third.
    QTest::newRow("busy twice") << kOneUsb + "busy = 4\n" << false << CDeviceSession::UseResult::InUse;
    QTest::newRow("gone between listing and use") << kOneUsb << true << CDeviceSession::UseResult::Gone;
    QTest::newRow("nothing listed") << kNoUsb << false << CDeviceSession::UseResult::NoDevice;
}

void TstCDeviceSession::usbUse()
{
    QFETCH(QByteArray, scenario);
    QFETCH(bool, goneBeforeUse);
    QFETCH(CDeviceSession::UseResult, result);
    Session s;
    QVERIFY(s.ok);
    // Replaces the fixture's scenario without devices, and must come before listDevices() for the
    // device to be found.
    QVERIFY(useUsbScenario(s.dir, scenario));
    s.session->listDevices();
    // The device is already in the list at this point; only the scenario behind it changes, so
    // use() has to notice the absence itself.
    if (goneBeforeUse)
        QVERIFY(useUsbScenario(s.dir, kNoUsb, QStringLiteral("gone.sim")));
    // With nothing listed, index 0 refers to no device and must give NoDevice, which is distinct
    // from a listed device that is Gone.
    QCOMPARE(s.session->use(0), result);
    const bool taken = result == CDeviceSession::UseResult::Taken;
    QCOMPARE(s.session->inUse(), taken);
    if (taken)
        QCOMPARE(s.data.blockGeometry.channelsPerSample(), quint16(8));
    // Released on the way out, so that the next row opens the device anew.
}

void TstCDeviceSession::unpluggedUsbDeviceIsLost()
{
    Session s;
    QVERIFY(s.ok);
    QVERIFY(useUsbScenario(s.dir, kOneUsb + "unplug-after = b:20\n"));
    s.session->startThread();
    s.session->listDevices();
    QCOMPARE(s.session->use(0), CDeviceSession::UseResult::Taken);
    // Attached before start(), because the loss can follow soon after the measurement begins.
    QSignalSpy lost(s.session.get(), &CDeviceSession::deviceLost);
    QCOMPARE(s.session->start(), CDeviceSession::StartResult::Started);
    QVERIFY(lost.wait(10000));
    // Leaves time for a second report to arrive, so that the count of one means the loss is
    // announced once and not merely first.
    QTest::qWait(100);
    QCOMPARE(lost.count(), 1);
    s.session->release();
    QVERIFY(!s.session->isRunning());
}

void TstCDeviceSession::measurementStartsPausesResumesStops()
{
    NetworkSession n;
    QVERIFY(n.ok);
    QCOMPARE(n.session->start(), CDeviceSession::StartResult::NoDevice);
    QCOMPARE(n.session->use(0), CDeviceSession::UseResult::Taken);
    SampleCount samples(n.session->worker());

    QCOMPARE(n.session->start(), CDeviceSession::StartResult::Started);
    QVERIFY(n.data.measurementRunning);
    // A second start() during a measurement is refused and does not restart it.
    QCOMPARE(n.session->start(), CDeviceSession::StartResult::AlreadyRunning);
    QTRY_VERIFY_WITH_TIMEOUT(samples.count > 0, 5000);

    n.session->pause();
    // The two flags together tell the states apart: paused is not running but still measuring,
    // stopped is neither. The later start() calls answer Resumed and Started to match.
    QVERIFY(!n.session->isRunning());
    QVERIFY(n.data.measurementRunning);
    // Whatever the scan thread was at is through, and its samples delivered.
    QMetaObject::invokeMethod(n.session->worker(), [] {}, Qt::BlockingQueuedConnection);
    // The blocking call returns once the worker has finished what was queued before it; this then
    // delivers the samples already posted to this thread. Without both, late samples would be
    // counted after the pause.
    QCoreApplication::processEvents();
    const int paused = samples.count;
    QTest::qWait(300);
    QCOMPARE(samples.count, paused);

    QCOMPARE(n.session->start(), CDeviceSession::StartResult::Resumed);
    // Compared with the count at the pause, since a mere positive count would already be met by
    // samples from before it.
    QTRY_VERIFY_WITH_TIMEOUT(samples.count > paused, 5000);

    // A non-zero offset is planted so that the check after stop() can tell a reset from a value
    // that was zero all along.
    RawDllData offsets;
    offsets.resize(n.data.blockGeometry.channelsPerSample());
    offsets.values[0] = 0.5f;
    n.data.setOffsets(offsets);
    QVERIFY(n.session->stop());
    QVERIFY2(!n.session->stop(), "nothing left to stop");
    QVERIFY(!n.session->isRunning());
    QVERIFY(!n.data.measurementRunning);
    {
        // The offsets are shared with the scan thread and are read under their lock. The inner
        // block ends before the next start(), so the lock is not held across it.
        QMutexLocker lock(&n.data.offsetLock);
        // Stopping zeroes the values but keeps one offset per channel; the count does not drop to
        // zero.
        QCOMPARE(int(n.data.offsets.count), int(n.data.blockGeometry.channelsPerSample()));
        QCOMPARE(n.data.offsets.values[0], 0.0f);
    }
    QCOMPARE(n.session->start(), CDeviceSession::StartResult::Started);
    n.session->stop();
}

void TstCDeviceSession::workerFaultsReachTheSession()
{
    NetworkSession n;
    QVERIFY(n.ok);
    QCOMPARE(n.session->use(0), CDeviceSession::UseResult::Taken);
    QSignalSpy faults(n.session.get(), &CDeviceSession::fault);
    // The module ROM is read over USB only: with a networked device it fails.
    QMetaObject::invokeMethod(n.session->worker(), &CScan::readAllSlavesRom, Qt::QueuedConnection);
    // The call above is only queued, so the fault arrives later, by way of the worker's thread and
    // this event loop.
    QVERIFY(faults.wait(5000));
    QVERIFY2(faults.at(0).at(0).toString().startsWith(QStringLiteral("Reading the module ROM failed")),
             qPrintable(faults.at(0).at(0).toString()));
    QCOMPARE(faults.at(0).at(1).value<CDeviceSession::Fault>(), CDeviceSession::Fault::Device);
}

void TstCDeviceSession::shutdownEndsUseAndConnection()
{
    NetworkSession n;
    QVERIFY(n.ok);
    QCOMPARE(n.session->use(0), CDeviceSession::UseResult::Taken);
    SampleCount samples(n.session->worker());
    QCOMPARE(n.session->start(), CDeviceSession::StartResult::Started);
    QTRY_VERIFY_WITH_TIMEOUT(samples.count > 0, 5000);
    // The data request in flight is answered before the connection ends, so
    // that the device reads "ENDM" on its own.
    n.session->pause();
    // Waits until the number of data requests stands still for 300 ms. Counts of 5, 6 and 6 end
    // the loop at the third check; starting from -1 forces at least one wait, and 20 turns limit
    // it to about six seconds.
    for (int asked = -1, turns = 0; asked != n.device->requestCount("b") && turns < 20; ++turns) {
        asked = n.device->requestCount("b");
        QTest::qWait(300);
    }
    // Becomes null when the object is deleted, so the check below proves that the worker was
    // destroyed and not just stopped.
    QPointer<CScan> worker = n.session->worker();
    n.session->shutdown();
    QVERIFY(!n.session->inUse());
    QVERIFY(!n.data.measurementRunning);
    QCOMPARE(CDevices::count(), 0);
    QVERIFY(n.session->thread()->isFinished());
    QVERIFY(worker.isNull());
    // The fake device receives in its own time, so the test waits for the request before looking
    // at the list. Being last there shows that nothing was sent after it.
    QVERIFY(n.device->waitForRequests("ENDM", 1, 3000));
    QCOMPARE(n.device->requests().last(), QByteArray("ENDM"));
    // Once is enough: again, and the destructor, change nothing.
    n.session->shutdown();
    n.session.reset();
    QCOMPARE(n.device->requestCount("ENDM"), 1);
}

QTEST_MAIN(TstCDeviceSession)
#include "tst_cdevicesession.moc"
