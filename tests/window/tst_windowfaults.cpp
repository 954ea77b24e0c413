#include "cdata.h"
#include "cdevicesession.h"
#include "cdevices.h"
#include "closedport.h"
#include "cscan.h"
#include "faketcpdevice.h"
#include "mgraphics.h"
#include "mstatusbar.h"
#include "mtopbargui.h"
#include "windowfixture.h"
#include "windowmetatypes.h"

#include <QDir>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace WindowFixture;

// Faults of devices, recordings and settings files as the operator meets
// them in the real window: what it tells, and that its state follows.
class TstWindowFaults : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void unreadableSettingsAreToldAfterStartUp();
    void refusedDeviceTellsWhy();
    void networkedDeviceFaults_data();
    void networkedDeviceFaults();
    void usbUnplugAndReplug_data();
    void usbUnplugAndReplug();
    void frozenUsbClockIsTold();
    void removedRecordingFolderTurnsTheIndicatorBack();

private:
    static MStatusBar *statusBar(Orvex &w) { return qobject_cast<MStatusBar *>(w.statusBar()); }
    static QString told(Orvex &w) { return statusBar(w)->message(); }
    static QString deviceLabel(Orvex &w) { return w.findChild<QLabel *>(QStringLiteral("deviceLabel"))->text(); }
    static QToolButton *topButton(Orvex &w, const char *name)
    {
        return w.findChild<MTopBarGui *>()->findChild<QToolButton *>(QLatin1String(name));
    }
    // Every value of the values page is greyed (or none is).
    static bool valuesGrey(Orvex &w, bool grey)
    {
        for (int id = 0; id < MNumericGui::ChannelIds; ++id)
            if (w.findChild<QLabel *>(QStringLiteral("value%1").arg(id))->styleSheet().contains(QLatin1String("gray"))
                != grey)
                return false;
        return true;
    }
    // New samples reach the window (queued into this thread, as the views get them).
    static bool measuresAgain(Orvex &w)
    {
        QObject context;
        int samples = 0;
        QObject::connect(w.worker(), &CScan::sendAverageData, &context, [&samples] { ++samples; });
        return QTest::qWaitFor([&samples] { return samples >= 5; }, 20000);
    }

    std::unique_ptr<TestWorkDir> dir;
    // Where the window finds no networked device.
    ClosedPort noDevice;
};

void TstWindowFaults::initTestCase()
{
    registerWindowMetaTypes();
    qunsetenv("SONALIB_USB_IDS");
}

void TstWindowFaults::init()
{
    dir = std::make_unique<TestWorkDir>();
    QVERIFY(dir->isValid());
    QVERIFY(noDevice.port() != 0);
    QVERIFY(dir->writeNetworkIni(noDevice.port()));
    QVERIFY(useUsbScenario(*dir, kNoUsb));
}

void TstWindowFaults::cleanup()
{
    dir.reset();
}

// Junk in one file and a folder in place of another: the window starts on
// their defaults and says so once, naming both.
void TstWindowFaults::unreadableSettingsAreToldAfterStartUp()
{
    QVERIFY(dir->writeFile(QStringLiteral("dataConfig.ini"), QByteArray("\x01\x02[[[\xff\xfe=\n=\n[Data\nfreq")));
    QVERIFY(QDir().mkdir(QStringLiteral("plot.ini")));
    Orvex w;
    const QString told = statusBar(w)->message();
    QVERIFY2(told.contains(QLatin1String("dataConfig.ini (it is not a settings file)")), qPrintable(told));
    QVERIFY2(told.contains(QLatin1String("plot.ini (a folder stands in its place)")), qPrintable(told));
    QVERIFY2(told.contains(QLatin1String("defaults are used")), qPrintable(told));
    QCOMPARE(told.count(QLatin1String("dataConfig.ini")), 1);
}

// A device the probe refuses leaves the device box empty, with the reason told.
void TstWindowFaults::refusedDeviceTellsWhy()
{
    FakeTcpDeviceThread device;
    device->setReply("a0", "a00");
    QVERIFY(dir->writeNetworkIni(device.port()));
    Orvex w;
    QCOMPARE(CDevices::count(), 0);
    QVERIFY2(told(w).contains(QLatin1String("Network FakeDevice was refused: it reports 0 sensors")),
             qPrintable(told(w)));
}

void TstWindowFaults::networkedDeviceFaults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("firstTold");
    QTest::newRow("silent") << "silent" << "is not answering since";
    QTest::newRow("junk") << "junk" << "is not answering since";
    QTest::newRow("flood") << "flood" << "is not answering since";
    QTest::newRow("closes the connection") << "close" << "closed the connection at";
    QTest::newRow("gone, then a good device on its port") << "replaced" << "closed the connection at";
    QTest::newRow("gone, then another kind of device on its port") << "other" << "closed the connection at";
}

// Whatever the networked device does, the window tells it at once, greys the
// values and names the time in the top bar; when the device answers again
// (the same one, or a good one on its port) it is measured again by itself.
void TstWindowFaults::networkedDeviceFaults()
{
    QFETCH(QString, fault);
    QFETCH(QString, firstTold);
    FakeTcpDevice::Config config;
    config.realTime = true;
    auto device = std::make_unique<FakeTcpDeviceThread>(config);
    const quint16 port = device->port();
    QVERIFY(dir->writeNetworkIni(port));
    Orvex w;
    // What the window shows at each line it tells, however fast they follow.
    struct Shown
    {
        QString line, bar, label;
        bool grey, drawingEnabled;
    };
    QList<Shown> shown;
    QLabel *drawing = w.findChild<MGraphics *>()->findChild<QLabel *>(QStringLiteral("Bxy"));
    connect(w.deviceSession(), &CDeviceSession::fault, &w, [&](const QString &line) {
        shown << Shown{line, told(w), deviceLabel(w), valuesGrey(w, true), drawing->isEnabled()};
    });
    const auto waitFor = [&shown](const QString &part) {
        const auto at = [&] {
            for (int i = 0; i < shown.size(); ++i)
                if (shown[i].line.contains(part))
                    return i;
            return -1;
        };
        return QTest::qWaitFor([&] { return at() >= 0; }, 30000) ? at() : -1;
    };
    QVERIFY(fadeIn(w));
    QVERIFY(QTest::qWaitFor([&w] { return !firstShownValue(w).isEmpty(); }, 10000));
    QVERIFY(valuesGrey(w, false));
    const QString name = QStringLiteral("Network FakeDevice");
    QCOMPARE(deviceLabel(w), name);

    if (fault == QLatin1String("silent"))
        (*device)->setSilent("b", 6);
    else if (fault == QLatin1String("junk"))
        for (int i = 0; i < 20; ++i)
            (*device)->queueBlockFault(FakeTcpDevice::BlockFault::Garbage, 7);
    else if (fault == QLatin1String("flood"))
        device->setChatter(QByteArray(4096, 'z'), 0);
    else if (fault == QLatin1String("close"))
        device->dropClients();
    else
        device.reset();

    const int toldFault = waitFor(firstTold);
    QVERIFY2(toldFault >= 0, qPrintable(told(w)));
    const Shown atFault = shown[toldFault];
    QVERIFY2(atFault.line.startsWith(name), qPrintable(atFault.line));
    QCOMPARE(atFault.bar, atFault.line);
    QVERIFY2(atFault.label.startsWith(name + QStringLiteral(" \u2014 not answering since ")), qPrintable(atFault.label));
    QVERIFY(atFault.grey);
    QVERIFY(!atFault.drawingEnabled);
    // The window still shows what it does: measuring, not released.
    QVERIFY(w.dataStore()->deviceInitialised);
    QVERIFY(w.dataStore()->measurementRunning);

    if (fault == QLatin1String("flood"))
        device->setChatter({}, 0);
    else if (fault == QLatin1String("replaced") || fault == QLatin1String("other")) {
        QTest::qWait(1500); // a few attempts find nothing
        FakeTcpDevice::Config next = config;
        if (fault == QLatin1String("other"))
            next.sensors = 12;
        device = std::make_unique<FakeTcpDeviceThread>(next, port);
        QCOMPARE(device->port(), port);
    }
    if (fault == QLatin1String("other")) {
        // Not taken into use unasked: the operator is told how to.
        const int toldOther = waitFor(QStringLiteral("answers at its address"));
        QVERIFY2(toldOther > toldFault, qPrintable(told(w)));
        QCOMPARE(shown[toldOther].line,
                 name + QStringLiteral(" answers at its address; to use it, Deinitialize, then Refresh and Initialize."));
        QVERIFY2(shown[toldOther].label.startsWith(name + QStringLiteral(" \u2014 not answering since ")),
                 qPrintable(shown[toldOther].label));
        QVERIFY(shown[toldOther].grey);
        return;
    }
    const int toldBack = waitFor(QStringLiteral("answers again since"));
    QVERIFY2(toldBack > toldFault, qPrintable(told(w)));
    const Shown back = shown[toldBack];
    QVERIFY2(back.line.startsWith(name), qPrintable(back.line));
    QCOMPARE(back.bar, back.line);
    QCOMPARE(back.label, name);
    QVERIFY(!back.grey);
    QVERIFY(back.drawingEnabled);
    QVERIFY(valuesGrey(w, false));
    QVERIFY(measuresAgain(w));
}

void TstWindowFaults::usbUnplugAndReplug_data()
{
    QTest::addColumn<bool>("recording");
    QTest::newRow("measuring") << false;
    QTest::newRow("recording") << true;
}

// Unplugged, a USB device is released without a question: a recording ends
// with its file complete, the window says so and where the file is, and the
// device is taken into use again by Refresh and Initialize once it is back.
void TstWindowFaults::usbUnplugAndReplug()
{
    QFETCH(bool, recording);
    QVERIFY(dir->writeFile(QStringLiteral("plugged"), QByteArray()));
    QVERIFY(useUsbScenario(*dir, "devices = 1\nsensors = 6\nperiod = 10\nrealtime = 1\nplug-file = plugged\n"));
    Orvex w;
    QVERIFY(fadeIn(w));
    QVERIFY(QTest::qWaitFor([&w] { return !firstShownValue(w).isEmpty(); }, 10000));
    QString file;
    if (recording) {
        w.dataStore()->defaultFolder = dir->path();
        w.dataStore()->StartScan();
        QVERIFY(w.dataStore()->saving);
        file = w.dataStore()->recordingPath();
        QTest::qWait(300);
    }
    QVERIFY(QFile::remove(dir->filePath(QStringLiteral("plugged"))));
    QVERIFY(QTest::qWaitFor([&w] { return !w.dataStore()->deviceInitialised; }, 10000));
    QVERIFY2(told(w).startsWith(QLatin1String("Device unplugged")), qPrintable(told(w)));
    QVERIFY(!w.dataStore()->saving);
    QVERIFY(!w.dataStore()->measurementRunning);
    QVERIFY(!topButton(w, "initializeButton")->isChecked());
    QVERIFY(topButton(w, "refreshButton")->isVisibleTo(&w));
    QVERIFY(!topButton(w, "saveButton")->styleSheet().contains(QLatin1String("red")));
    QVERIFY(!w.findChild<MNumericGui *>()->isEnabled());
    if (!recording)
        QCOMPARE(told(w), QStringLiteral("Device unplugged. Plug it in again, then Refresh and Initialize."));
    if (recording) {
        QCOMPARE(told(w), QStringLiteral("Device unplugged; the recording ended, its file is complete: ")
                              + QDir::toNativeSeparators(file));
        QFile recorded(file);
        QVERIFY(recorded.open(QIODevice::ReadOnly));
        const QByteArray content = recorded.readAll();
        QVERIFY(content.endsWith('\n'));
        QVERIFY(content.count('\n') > 9);
    }

    QVERIFY(dir->writeFile(QStringLiteral("plugged"), QByteArray()));
    topButton(w, "refreshButton")->click();
    QCOMPARE(CDevices::count(), 1);
    topButton(w, "initializeButton")->click();
    QVERIFY(w.dataStore()->deviceInitialised);
    w.findChild<QPushButton *>(QStringLiteral("startButton"))->click();
    QVERIFY(measuresAgain(w));
}

void TstWindowFaults::frozenUsbClockIsTold()
{
    QVERIFY(useUsbScenario(*dir, "devices = 1\nsensors = 6\nperiod = 10\nrealtime = 1\nclock-stop-after = 30\n"));
    Orvex w;
    QVERIFY(fadeIn(w));
    QVERIFY(QTest::qWaitFor([&w] { return deviceLabel(w).contains(QLatin1String("no new measurements since")); },
                            20000));
    QVERIFY(valuesGrey(w, true));
    QVERIFY2(told(w).startsWith(QLatin1String("Orvex Sim Array SIM0001 delivers no new measurements since ")),
             qPrintable(told(w)));
    QVERIFY2(told(w).endsWith(QLatin1String(": its clock stands still.")), qPrintable(told(w)));
    QVERIFY(w.dataStore()->deviceInitialised);
}

// A recording that can no longer be written ends: the Save button turns back
// and the bar names the recording and why.
void TstWindowFaults::removedRecordingFolderTurnsTheIndicatorBack()
{
    QVERIFY(useUsbScenario(*dir, "devices = 1\nsensors = 6\nperiod = 10\nrealtime = 1\n"));
    Orvex w;
    QVERIFY(fadeIn(w));
    QVERIFY(QTest::qWaitFor([&w] { return !firstShownValue(w).isEmpty(); }, 10000));
    QVERIFY(QDir().mkdir(QStringLiteral("out")));
    w.dataStore()->saveSettings.folder = dir->filePath(QStringLiteral("out"));
    w.dataStore()->StartScan();
    QVERIFY(topButton(w, "saveButton")->styleSheet().contains(QLatin1String("red")));
    const QString file = w.dataStore()->recordingPath();
    QVERIFY(QDir(dir->filePath(QStringLiteral("out"))).removeRecursively());
    QVERIFY(QTest::qWaitFor([&w] { return !w.dataStore()->saving; }, 10000));
    QVERIFY(!topButton(w, "saveButton")->styleSheet().contains(QLatin1String("red")));
    QCOMPARE(told(w), QStringLiteral("Recording %1 ended: its folder is gone. The rows written before are kept in %2.")
                          .arg(QFileInfo(file).fileName(), QDir::toNativeSeparators(dir->filePath(QStringLiteral("out")))));
    // The measurement itself goes on.
    QVERIFY(w.dataStore()->measurementRunning);
    QVERIFY(measuresAgain(w));
}

QTEST_MAIN(TstWindowFaults)
#include "tst_windowfaults.moc"
