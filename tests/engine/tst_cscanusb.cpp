#include "cdata.h"
#include "cdevices.h"
#include "cscan.h"
#include "enginemetatypes.h"
#include "scanrecorder.h"
#include "testworkdir.h"
#include "warningcounter.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

namespace {
// The simulated USB device behind the library, set by a scenario file in the
// test's working folder.
bool useScenario(TestWorkDir &dir, const QByteArray &lines)
{
    if (!dir.writeFile("scenario.sim", lines))
        return false;
    qputenv("SONALIB_USB_SIM", dir.filePath("scenario.sim").toLocal8Bit());
    return true;
}

// A worker in its own thread with the first USB device in use, set up as the
// main window does at device initialisation.
struct UsbWorker
{
    explicit UsbWorker(const QByteArray &scenario)
    {
        CDevices::clearList();
        ok = useScenario(dir, scenario);
        scan = new CScan(nullptr, &data);
        rec.attach(scan);
        root.sonaLib = &scan->sonaLib;
        root.scanDevices();
        listed = ok && CDevices::count() > 0;
        openResult = scan->DriverUseDev(0);
        ok = listed && openResult == 0;
        scan->DriverInitDev(0);
        scan->setupBlockGeometry(&data.blockGeometry);
        {
            QMutexLocker lock(&data.offsetLock);
            data.offsets.resize(data.blockGeometry.channelsPerSample());
        }
        scan->stopProcess();
        scan->moveToThread(&thread);
        QObject::connect(&thread, &QThread::finished, scan, &QObject::deleteLater);
        thread.start();
    }
    ~UsbWorker()
    {
        scan->stopProcess();
        // The device table is the library's own: release the device as the
        // main window does, so that the next test opens its own.
        scan->DriverUnuseDev();
        thread.quit();
        thread.wait();
        CDevices::clearList();
    }
    void start()
    {
        QMetaObject::invokeMethod(scan, &CScan::startProcess, Qt::QueuedConnection);
    }
    template <class F>
    void inScanThread(F f)
    {
        QMetaObject::invokeMethod(scan, f, Qt::BlockingQueuedConnection);
    }

    ScanRecorder rec; // first member: destroyed after the scan thread has ended
    TestWorkDir dir;
    bool ok = false;
    bool listed = false;
    int openResult = -1;
    CData data{nullptr};
    CScan *scan = nullptr;
    CDevices root;
    QThread thread;
};
} // namespace

class TstCScanUsb : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { registerEngineMetaTypes(); }
    void cleanup() { qunsetenv("SONALIB_USB_SIM"); }

    void registryListsUsbDevices()
    {
        TestWorkDir dir;
        QVERIFY(useScenario(dir, "devices=2\nsensors=12\nmeasurements=4\n"));
        CDevices::clearList();
        CData data(nullptr);
        CScan scan(nullptr, &data);
        CDevices root;
        root.sonaLib = &scan.sonaLib;
        root.scanDevices();
        QCOMPARE(CDevices::count(), 2);
        QCOMPARE(CDevices::selectedIndex(), 0);
        QCOMPARE(scan.getDevNumber(), 2);
        QCOMPARE(CDevices::listed().at(0)->name, scan.GetDevName(0));
        QCOMPARE(CDevices::listed().at(1)->name, scan.GetDevName(1));
        QVERIFY(!CDevices::listed().at(0)->name.isEmpty());
        QCOMPARE(CDevices::listed().at(0)->type, int(CDevices::UsbDevice));
        QVERIFY(root.isDeviceAvailable());
        CDevices::clearList();
    }

    // The running flag starts set: a start right after construction does nothing.
    void startAfterConstructionDoesNothing()
    {
        TestWorkDir dir;
        QVERIFY(useScenario(dir, "devices=1\n"));
        CDevices::clearList();
        CData data(nullptr);
        CScan scan(nullptr, &data);
        QVERIFY(scan.isRunning());
        QSignalSpy samples(&scan, &CScan::sendAverageData);
        scan.startProcess();
        QCOMPARE(samples.count(), 0);
        scan.stopProcess();
        QVERIFY(!scan.isRunning());
        scan.startProcess(); // no device listed: only the flag
        QVERIFY(scan.isRunning());
    }

    // Every fourth value is a temperature and stays raw; the others are divided.
    void loopConvertsAndStops()
    {
        UsbWorker w("devices=1\nsensors=6\nchanpertemp=3\nmeasurements=2\n");
        QVERIFY(w.ok);
        QCOMPARE(w.data.channelCount, 8);
        ScanRecorder &rec = w.rec;
        w.start();
        QTRY_VERIFY(rec.samples.count() >= 10);
        w.scan->stopProcess();
        QVERIFY(!w.scan->isRunning());
        QTest::qWait(50);
        const int atStop = rec.samples.count();
        QTest::qWait(50);
        QCOMPARE(rec.samples.count(), atStop);
        const RawDllData s = rec.samples.at(0);
        QCOMPARE(s.count, 8);
        QCOMPARE(s.values[3], 2000.0f);
        QCOMPARE(s.values[7], 2010.0f);
        // Sensor k gives (k + 1) * 100 + measurement % 10, the sign alternating.
        QVERIFY2(s.values[0] >= 0.1f && s.values[0] < 0.11f, qPrintable(QString::number(s.values[0])));
        QVERIFY2(s.values[1] <= -0.2f && s.values[1] > -0.21f, qPrintable(QString::number(s.values[1])));
        for (int i = 0; i < s.count; ++i)
            QCOMPARE(s.status[i], qint16(1));
        for (int i = 1; i < rec.samples.count(); ++i)
            QVERIFY(rec.samples.at(i).time > rec.samples.at(i - 1).time);
        // the batches hand over the same samples, in order, the last ones too
        QCOMPARE(rec.batched.size(), rec.samples.size());
        for (int i = 0; i < rec.samples.count(); ++i)
            QCOMPARE(rec.batched.at(i).time, rec.samples.at(i).time);

        // A second start runs the loop again; a start while running does nothing.
        w.start();
        QTRY_VERIFY(rec.samples.count() >= atStop + 5);
        // Called directly: a start queued behind the running loop would run
        // after the stop and start it once more.
        w.scan->startProcess();
        QVERIFY(w.scan->isRunning());
        w.scan->stopProcess();
    }

    void unplugEndsTheLoopOnce()
    {
        UsbWorker w("devices=1\nsensors=3\nunplug-after=b:5\n");
        QVERIFY(w.ok);
        ScanRecorder &rec = w.rec;
        w.start();
        QTRY_COMPARE(rec.disconnected, 1);
        QTest::qWait(100);
        QCOMPARE(rec.disconnected, 1);
        QVERIFY2(w.scan->isRunning(), "the flag stays set until the device is released");
        w.scan->stopProcess();
    }

    // Frames 10 ms apart: the window holds those below 200 ms after the first
    // and the first at or beyond it, 21 frames.
    void usbOffsetWindow()
    {
        UsbWorker w("devices=1\nsensors=3\nchanpertemp=3\nperiod=10\n");
        QVERIFY(w.ok);
        ScanRecorder &rec = w.rec;
        w.scan->startOffset();
        w.start();
        QTRY_COMPARE(rec.offsetReady, 1);
        QTRY_VERIFY(rec.samples.count() > 0);
        w.scan->stopProcess();
        QMutexLocker lock(&w.data.offsetLock);
        QCOMPARE(w.data.offsets.count, 4);
        QCOMPARE(w.data.offsets.time % 10, 0);
        QVERIFY(w.data.offsets.time >= 210);
        // Sensor 0 gives 100 + measurement % 10: 21 frames average 104.5 +- 0.5.
        QVERIFY2(qAbs(w.data.offsets.values[0] - 0.1045f) < 0.6e-3f,
                 qPrintable(QString::number(w.data.offsets.values[0])));
        QCOMPARE(w.data.offsets.values[3], 2000.0f);
        lock.unlock();
        const RawDllData s = rec.samples.at(0);
        QVERIFY(qAbs(s.values[0]) < 0.01f);
        QCOMPARE(s.values[3], 2000.0f);
    }

    // A device whose clock stops during the window cannot hold it open.
    void usbOffsetWindowAbandoned()
    {
        UsbWorker w("devices=1\nsensors=3\nclock-stop-after=3\n");
        QVERIFY(w.ok);
        ScanRecorder &rec = w.rec;
        w.scan->startOffset();
        w.start();
        QTRY_VERIFY_WITH_TIMEOUT(!rec.warnings.isEmpty(), 15000);
        w.scan->stopProcess();
        QVERIFY2(rec.warnings.first().contains(QLatin1String("offset measurement was abandoned")),
                 qPrintable(rec.warnings.first()));
        QCOMPARE(rec.offsetReady, 0);
    }

    // A device that did not open, or that reports no measurements, is never
    // measured: no sample at all, and one warning.
    void unusableDeviceDeliversNothing_data()
    {
        QTest::addColumn<QByteArray>("scenario");
        QTest::newRow("in use") << QByteArray("devices=1\nsensors=3\nbusy=5\n");
        QTest::newRow("first read fails") << QByteArray("devices=1\nsensors=3\nfail-read=2\n");
        QTest::newRow("no measurements") << QByteArray("devices=1\nsensors=3\nmeasurements=0\n");
    }
    void unusableDeviceDeliversNothing()
    {
        QFETCH(QByteArray, scenario);
        WarningCounter warnings;
        UsbWorker w(scenario);
        QVERIFY(w.listed);
        w.start();
        QTRY_COMPARE(warnings.warnings(), 1);
        QTest::qWait(300);
        w.scan->stopProcess();
        QCOMPARE(w.rec.samples.count(), 0);
        QCOMPARE(warnings.warnings(), 1);
    }

    // The device clock stops: its last frame is not recorded again and again;
    // the loop says so once.
    void frozenClockIsNotRecorded()
    {
        WarningCounter warnings;
        UsbWorker w("devices=1\nsensors=3\nmeasurements=4\nclock-stop-after=3\n");
        QVERIFY(w.ok);
        ScanRecorder &rec = w.rec;
        w.start();
        QTRY_VERIFY_WITH_TIMEOUT(warnings.warnings() == 1, 15000);
        const int atFreeze = rec.samples.count();
        QTest::qWait(300);
        w.scan->stopProcess();
        QCOMPARE(rec.samples.count(), atFreeze);
        QCOMPARE(warnings.warnings(), 1);
        QVERIFY(atFreeze > 0);
        for (int i = 1; i < rec.samples.count(); ++i)
            QVERIFY(rec.samples.at(i).time > rec.samples.at(i - 1).time);
        // the batches hand over the same samples, in order, the last ones too
        QCOMPARE(rec.batched.size(), rec.samples.size());
        for (int i = 0; i < rec.samples.count(); ++i)
            QCOMPARE(rec.batched.at(i).time, rec.samples.at(i).time);
    }

    // A clock that stands still marks the device stalled, and frames that
    // come again clear the mark.
    void frozenClockMarksTheDevice()
    {
        UsbWorker w("devices=1\nsensors=3\nclock-stop-after=30\n");
        QVERIFY(w.ok);
        QVERIFY(!w.scan->isUsbStalled());
        w.start();
        QTRY_VERIFY_WITH_TIMEOUT(w.scan->isUsbStalled(), 15000);
        w.scan->stopProcess();
        QVERIFY(!w.scan->isUsbStalled());
    }

    void stopDuringOffsetWindow()
    {
        UsbWorker w("devices=1\nsensors=3\nclock-stop-after=3\n");
        QVERIFY(w.ok);
        w.scan->startOffset();
        w.start();
        QTest::qWait(100);
        w.scan->stopProcess();
        QVERIFY(!w.scan->isRunning());
    }

    void commands()
    {
        UsbWorker w("devices=1\nsensors=3\nrate=4\nrange=3\nfirmware=SIM 2.5\n");
        QVERIFY(w.ok);
        QCOMPARE(w.scan->getFirmwareVersion(), QString("SIM 2.5"));
        QCOMPARE(w.scan->getMeasurementFrequency(), 4);
        QCOMPARE(w.scan->getMeasurementRange(), 3);
        ScanRecorder &rec = w.rec;
        w.inScanThread([&w] { w.scan->sendText(QStringLiteral("50%\\x")); });
        QTRY_COMPARE(rec.replies.count(), 1);
        QCOMPARE(rec.replies.at(0), QString("50%\\x"));
        QCOMPARE(rec.dumps.at(0), QString("5 : 0x35 0x30 0x25 0x5c 0x78 "));
        MDataSettingsStruct cfg;
        cfg.frequencyMs = 12;
        cfg.MeasurementRange = 2;
        w.scan->setDataConfig(cfg);
        QCOMPARE(w.scan->getMeasurementFrequency(), 2); // code 12 is ':'+2, not a digit
        QCOMPARE(w.scan->getMeasurementRange(), 2);
    }

    // Rate and range replies padded with zero bytes are read without them.
    void paddedRateAndRangeReplies()
    {
        UsbWorker w("devices=1\nsensors=3\nrate=4\nrange=3\nreply-zeros=40\n");
        QVERIFY(w.ok);
        QCOMPARE(w.scan->getMeasurementFrequency(), 4);
        QCOMPARE(w.scan->getMeasurementRange(), 3);
    }

    // Commands from the GUI thread fall between frames of a running loop.
    void commandsDuringLoop()
    {
        UsbWorker w("devices=1\nsensors=3\n");
        QVERIFY(w.ok);
        ScanRecorder &rec = w.rec;
        w.start();
        QTRY_VERIFY(rec.samples.count() > 5);
        MDataSettingsStruct cfg;
        for (int i = 0; i < 5; ++i) {
            cfg.frequencyMs = i;
            w.scan->setDataConfig(cfg);
        }
        const int before = rec.samples.count();
        QTRY_VERIFY(rec.samples.count() > before + 5);
        w.scan->stopProcess();
    }

    void romTransfer()
    {
        UsbWorker w("devices=1\nsensors=9\nmodules=3\nrom.1=0000000003000000\n");
        QVERIFY(w.ok);
        ScanRecorder &rec = w.rec;
        w.inScanThread([&w] { w.scan->readAllSlavesRom(); });
        QTRY_COMPARE(rec.sensorData, 1);
        QCOMPARE(rec.warnings.count(), 0);
        QCOMPARE(w.data.moduleCount, 3);
        QCOMPARE(int(w.data.moduleRom[0].moduleCountField), 3);
        w.data.moduleRom[2].snr[0] = 'Q';
        w.inScanThread([&w] { w.scan->writeAllSlavesRom(); });
        QTest::qWait(20);
        QCOMPARE(rec.warnings.count(), 0);
        w.data.moduleRom[2].snr[0] = 'x';
        w.inScanThread([&w] { w.scan->readAllSlavesRom(); });
        QCOMPARE(w.data.moduleRom[2].snr[0], 'Q');
    }

    void romReadFailureReported()
    {
        // The device is gone after the first bank: the second read fails.
        UsbWorker w("devices=1\nsensors=9\nmodules=3\nrom.1=0000000003000000\nunplug-after=k011k\n");
        QVERIFY(w.ok);
        ScanRecorder &rec = w.rec;
        w.inScanThread([&w] { w.scan->readAllSlavesRom(); });
        QTRY_COMPARE(rec.warnings.count(), 1);
        QCOMPARE(rec.sensorData, 0);
    }
};

QTEST_GUILESS_MAIN(TstCScanUsb)
#include "tst_cscanusb.moc"
