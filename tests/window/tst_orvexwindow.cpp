/*
 * Exercises a whole Orvex main window against simulated hardware: a fake TCP device running in its
 * own thread, or a USB scenario text. Before each test a new work directory is set up with no USB
 * device and a network port where nothing listens, so a test that needs a device changes these
 * settings before it constructs its window. The constructor lists the devices, and fadeIn() then
 * shows the window and leads to the automatic take-over and start. Results are read from the data
 * store, from child widgets found by type or object name, and from files opened by bare name,
 * which ties them to the work directory being the current one.
 */
#include "cblockparser1.h"
#include "ccustomplot.h"
#include "cdata.h"
#include "cdevices.h"
#include "cdevicesession.h"
#include "closedport.h"
#include "csampledelivery.h"
#include "cscan.h"
#include "faketcpdevice.h"
#include "madminhandle.h"
#include "mgraphics.h"
#include "mlanguagegui.h"
#include "mchannelwidget.h"
#include "mnumericgui.h"
#include "msettingsgui.h"
#include "modalanswer.h"
#include "mtopbargui.h"
#include "mtumbler.h"
#include "orvex.h"
#include "slidingstackedwidget.h"
#include "testworkdir.h"
#include "tsensorpara.h"
#include "windowfixture.h"
#include "windowmetatypes.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolBar>
#include <QtTest>

#include <memory>

using namespace WindowFixture;

namespace {

// Scenario text for one USB device. The last line ends in a newline so that a test can append a
// further setting, such as a fault, as a line of its own.
const QByteArray kOneUsb = "devices = 1\nsensors = 6\nmeasurements = 1\nperiod = 10\nrealtime = 1\n";

// The unit each view names, by view; a view that shows no field channel yet
// is left out.
QMap<QString, QString> shownUnits(Orvex &w)
{
    // Captures the text between the first "[" and the last "]". Without a match captured(1) is
    // empty, so a view that names no unit fails the later comparison instead of being passed over.
    static const QRegularExpression bracketed(QStringLiteral("\\[(.*)\\]"));
    QMap<QString, QString> units;
    auto *numeric = w.findChild<MNumericGui *>();
    units.insert(QStringLiteral("values page button"),
                 bracketed.match(numeric->findChild<QPushButton *>(QStringLiteral("channel0"))->text()).captured(1));
    units.insert(QStringLiteral("values page panel"),
                 bracketed.match(numeric->findChild<QGroupBox *>(QStringLiteral("panel4"))->title()).captured(1));
    units.insert(QStringLiteral("plot axis"), w.findChild<CCustomPlot *>()->getWidgetPlot()->yAxis->label());
    // The unit is the last word after a space, so a text such as "1.02 mT" gives "mT".
    if (auto *peak = w.findChild<MChannelWidget *>()->findChild<QLineEdit *>(QStringLiteral("peak0")))
        units.insert(QStringLiteral("channel list"), peak->text().section(QLatin1Char(' '), -1));
    // Picks the unit box by its position among the page's combo boxes; adding another one ahead of
    // it in the child order would make this read the wrong setting.
    units.insert(QStringLiteral("settings page"),
                 w.findChild<MSettingsGui *>()->findChildren<QComboBox *>().at(1)->currentText());
    // Not a widget: this is the unit the data store keeps, so the comparison also ties the views
    // to the stored state.
    units.insert(QStringLiteral("recording"), w.dataStore()->unitText);
    return units;
}

// Builds the expected map from the views that were actually found, so one comparison covers them
// all. A view missing from shown is missing here too and cannot fail the comparison; tests that
// need the channel list check for its key separately.
QMap<QString, QString> everywhere(const QMap<QString, QString> &shown, const QString &unit)
{
    QMap<QString, QString> expected;
    for (const QString &view : shown.keys())
        expected.insert(view, unit);
    return expected;
}

} // namespace

// Qt Test runs the private slots in the order of declaration. A slot ending in _data supplies the
// rows for the slot of the same name, and init() and cleanup() surround each row, so rows share no
// work directory.
class TstOrvexWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startupWithoutDevice_data();
    void startupWithoutDevice();
    void tcpDeviceMeasuresByItself();
    void everyViewShowsTheUnitOfTheValues();
    void closingAsksAndReleasesTheDevice();
    void closingDuringRecordingFinishesTheFile();
    void pauseCancelsAQueuedStart();
    void busyUsbDevice_data();
    void busyUsbDevice();
    void vanishedUsbDevice();
    void unpluggedUsbDeviceIsReleased();
    void pagesSlideAndEscapeDiscards();
    void bootloaderLevelOpensDeveloperPage();
    void sensorFilesThroughTheDialogSeam();
    void pickerBindsSpinBoxes();
    void sampleDeliveryOrder();
    void timeLabels_data();
    void timeLabels();
    void guiSizeThirty();

private:
    // Replaced for each test. The windows are locals of the test functions, so they are destroyed
    // before cleanup() removes the directory they write to.
    std::unique_ptr<TestWorkDir> dir;
    // Where the window finds no networked device.
    ClosedPort noDevice;
};

void TstOrvexWindow::initTestCase()
{
    registerWindowMetaTypes();
    // Drops a value inherited from the caller's environment, so that a run does not depend on the
    // shell it was started from.
    qunsetenv("SONALIB_USB_IDS");
}

// The directory has to exist before the two settings are written into it. A failed check here
// makes Qt Test skip the test function, so no window starts with half a setup.
void TstOrvexWindow::init()
{
    dir = std::make_unique<TestWorkDir>();
    QVERIFY(dir->isValid());
    QVERIFY(noDevice.port() != 0);
    QVERIFY(dir->writeNetworkIni(noDevice.port()));
    QVERIFY(useUsbScenario(*dir, kNoUsb));
}

// Releases the directory before init() makes the next one; assigning over it would construct the
// new directory while the old one still existed.
void TstOrvexWindow::cleanup()
{
    dir.reset();
}

// The title is the name from meta.bin, a space and the version. A missing file gives the default
// name, while an existing but empty file gives an empty name, so the title then starts with the
// space.
void TstOrvexWindow::startupWithoutDevice_data()
{
    QTest::addColumn<bool>("writeMeta");
    QTest::addColumn<QByteArray>("meta");
    QTest::addColumn<QString>("title");
    QTest::newRow("no meta.bin") << false << QByteArray() << QStringLiteral("Orvex 0.1.6.21");
    QTest::newRow("line end kept") << true << QByteArray("Lab 5\n") << QStringLiteral("Lab 5\n 0.1.6.21");
    // The length is passed because construction from a plain char pointer would stop at the zero
    // byte: 3 letters, the zero and 4 more letters make 8.
    QTest::newRow("zero byte ends the name") << true << QByteArray("Lab\0rest", 8) << QStringLiteral("Lab 0.1.6.21");
    QTest::newRow("empty") << true << QByteArray() << QStringLiteral(" 0.1.6.21");
}

void TstOrvexWindow::startupWithoutDevice()
{
    QFETCH(bool, writeMeta);
    QFETCH(QByteArray, meta);
    QFETCH(QString, title);
    if (writeMeta)
        QVERIFY(dir->writeFile(QStringLiteral("meta.bin"), meta));

    Orvex w;
    QCOMPARE(w.windowTitle(), title);
    QCOMPARE(w.topLevel()->windowTitle(), title);
    // Construction alone shows nothing; the window becomes visible through fadeIn() later on.
    QVERIFY(!w.isVisible());
    QCOMPARE(w.topLevel()->size(), QSize(1300, 850));
    QCOMPARE(w.size(), QSize(1300, 850));
    QCOMPARE(w.minimumSize(), QSize(1100, 725));
    QCOMPARE(CDevices::count(), 0);

    SlidingStackedWidget *outer = outerStack(w);
    QVERIFY(outer);
    QCOMPARE(outer->count(), 12);
    const QStringList names{"main",          "settings",        "plotSettings", "dataSettings",
                            "console",       "sensors",         "saveMeasurement", "savePlot",
                            "aboutWindow",   "alarmSettings",   "languageGui",  "devMenu"};
    // Starts at 1 because page 0 is checked by its type below. The first entry of names only keeps
    // the list positions equal to the page indexes.
    for (int i = 1; i < names.size(); ++i)
        QCOMPARE(outer->widget(i)->objectName(), names.at(i));
    QCOMPARE(outer->currentIndex(), 0);
    auto *inner = qobject_cast<SlidingStackedWidget *>(outer->widget(0));
    QVERIFY(inner);
    QCOMPARE(inner->count(), 3);
    QVERIFY(qobject_cast<MNumericGui *>(inner->currentWidget()));

    QPushButton *values = nullptr;
    for (QPushButton *button : w.findChildren<QPushButton *>())
        if (button->text() == QLatin1String("Values"))
            values = button;
    QVERIFY(values && values->isChecked());

    // Without a device nothing is taken into use; the automatic press only
    // leaves the Start button down.
    QVERIFY(fadeIn(w));
    // The values page stays disabled as well: fading in must not enable measuring controls when
    // the device list is empty.
    QVERIFY(!w.dataStore()->deviceInitialised);
    QVERIFY(!w.dataStore()->measurementRunning);
    QVERIFY(!w.findChild<MNumericGui *>()->isEnabled());
}

// Checks the path from finding a networked device to a shown value without any call that starts
// it: the test only fades the window in and waits.
void TstOrvexWindow::tcpDeviceMeasuresByItself()
{
    FakeTcpDevice::Config config;
    config.sensors = 12;
    config.measurements = 4;
    config.realTime = true;
    FakeTcpDeviceThread device(config);
    QVERIFY(dir->writeNetworkIni(device.port()));
    // A unit left at µT by an earlier run: the device's values are mT again.
    QVERIFY(dir->writeFile(QStringLiteral("dataConfig.ini"),
                           "[Data]\nfrequencyMs=5\nMeasurementRange=3\nmeasurementUnit=1\n"));

    Orvex w;
    QCOMPARE(CDevices::count(), 1);
    QVERIFY(fadeIn(w));
    QVERIFY(w.dataStore()->deviceInitialised);
    // Samples reach the widgets through the event loop, which qWaitFor keeps running. It returns
    // as soon as a value is shown, and the 10 s are only the upper limit.
    QVERIFY(QTest::qWaitFor([&w] { return !firstShownValue(w).isEmpty(); }, 10000));
    QVERIFY(w.dataStore()->measurementRunning);
    // The fake's first field value is about 1 mT: shown in mT, labelled mT.
    QVERIFY2(firstShownValue(w).toDouble() < 100.0, qPrintable(firstShownValue(w)));
    QCOMPARE(w.dataStore()->unitText, QStringLiteral("mT"));

    // The list holds the commands the fake received, in order of arrival. The loop below asks only
    // that each expected one occurs; the order is checked for "x0" and "b" alone.
    const QList<QByteArray> requests = device->requests();
    for (const QByteArray &expected : {QByteArray("devCon?"), QByteArray("a0"), QByteArray("s"), QByteArray("d0"),
                                       QByteArray("x0"), QByteArray("b")})
        QVERIFY2(requests.contains(expected), expected.constData());
    // The last "b" is compared, so an earlier "b" is allowed as long as one follows the
    // configuration. Both indexes are valid because the loop above has already found the two
    // commands.
    QVERIFY(requests.indexOf("x0") < requests.lastIndexOf("b"));
    // The unit follows the rewritten file without configuring the device again.
    for (int i = requests.lastIndexOf("x0") + 1; i < requests.size(); ++i)
        QVERIFY2(!requests.at(i).startsWith("d1") && !requests.at(i).startsWith("x1"), requests.at(i).constData());

    // Opened after the take-over so that it reads the rewritten file. The codes written before the
    // start must have given way to the device's own, and the unit to 1000, the stored number for
    // mT, where 1 is µT.
    QSettings ini(QStringLiteral("dataConfig.ini"), QSettings::IniFormat);
    QCOMPARE(ini.value(QStringLiteral("Data/frequencyMs")).toInt(), device->rateCode());
    QCOMPARE(ini.value(QStringLiteral("Data/MeasurementRange")).toInt(), device->rangeCode());
    QCOMPARE(ini.value(QStringLiteral("Data/measurementUnit")).toDouble(), 1000.0);

    // Accepts any status bar label that ends in "Hz", so the test does not depend on the number
    // shown or on the label's position.
    bool frequencyShown = false;
    for (QLabel *label : w.statusBar()->findChildren<QLabel *>())
        frequencyShown = frequencyShown || label->text().endsWith(QLatin1String("Hz"));
    QVERIFY(frequencyShown);
}

// A unit stored as µT: the views say µT until the device is taken into use,
// which puts mT in force, and mT from then on, also after a release, a unit
// saved meanwhile and another take-over.
void TstOrvexWindow::everyViewShowsTheUnitOfTheValues()
{
    FakeTcpDevice::Config config;
    config.realTime = true;
    FakeTcpDeviceThread device(config);
    QVERIFY(dir->writeNetworkIni(device.port()));
    QVERIFY(dir->writeFile(QStringLiteral("dataConfig.ini"),
                           "[Data]\nfrequencyMs=5\nMeasurementRange=3\nmeasurementUnit=1\n"));
    // This is the micro sign, U+00B5. The Greek letter mu looks the same but is another character
    // and would not compare equal.
    const QString micro = QStringLiteral("\u00B5T");

    Orvex w;
    // Taken before fadeIn(), while the stored unit still applies and no channel list exists.
    QMap<QString, QString> shown = shownUnits(w);
    QCOMPARE(shown, everywhere(shown, micro));
    QVERIFY(!shown.contains(QStringLiteral("channel list")));

    QVERIFY(fadeIn(w));
    QVERIFY(w.dataStore()->deviceInitialised);
    QVERIFY(QTest::qWaitFor([&w] { return !firstShownValue(w).isEmpty(); }, 10000));
    shown = shownUnits(w);
    QVERIFY(shown.contains(QStringLiteral("channel list")));
    QCOMPARE(shown, everywhere(shown, QStringLiteral("mT")));
    // Separates the two units by size: a field of about 1 mT reads near 1 in mT but near 1000 in
    // µT, so a correct label on an unscaled value fails here.
    QVERIFY2(firstShownValue(w).toDouble() < 100.0, qPrintable(firstShownValue(w)));
    // The recording's header names the same unit.
    w.dataStore()->defaultFolder = dir->path();
    // The folder is set first so that the recording lands in the work directory. The path is asked
    // for while recording, and the file is read only after StopScan().
    w.dataStore()->StartScan();
    QVERIFY(w.dataStore()->saving);
    const QString path = w.dataStore()->recordingPath();
    w.dataStore()->StopScan();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("Bx [mT]"));

    // Deinitialize, then µT saved on the settings page: the views follow at once.
    w.usedev(w.deviceSession()->registry(), 0, false);
    // Checked without waiting, so usedev() must have released the device by the time it returns.
    QVERIFY(!w.dataStore()->deviceInitialised);
    auto *settings = w.findChild<MSettingsGui *>();
    w.showPage(QStringLiteral("settings"));
    // Waits for the page and then for the end of the slide, so that the controls are not operated
    // while the animation still runs.
    QTRY_COMPARE(outerStack(w)->currentWidget(), static_cast<QWidget *>(settings));
    QTRY_VERIFY(!outerStack(w)->isSliding());
    settings->findChildren<QComboBox *>().at(1)->setCurrentText(micro);
    for (QPushButton *button : settings->findChildren<QPushButton *>())
        if (button->text() == QLatin1String("Save"))
            button->click();
    // Saving leads back to the main page. The units are read only after that slide has ended.
    QTRY_COMPARE(outerStack(w)->currentIndex(), 0);
    QTRY_VERIFY(!outerStack(w)->isSliding());
    shown = shownUnits(w);
    QCOMPARE(shown, everywhere(shown, micro));
    QCOMPARE(QSettings(QStringLiteral("dataConfig.ini"), QSettings::IniFormat)
                 .value(QStringLiteral("Data/measurementUnit")).toDouble(), 1.0);

    // Initialize again: the device's values come in mT, and so say the views.
    w.usedev(w.deviceSession()->registry(), 0, true);
    QVERIFY(w.dataStore()->deviceInitialised);
    shown = shownUnits(w);
    QCOMPARE(shown, everywhere(shown, QStringLiteral("mT")));
    // After a take-over through usedev() the test starts the measurement itself, then checks that
    // running samples do not change the unit again.
    w.prozstart(true);
    QVERIFY(QTest::qWaitFor([&w] { return !firstShownValue(w).isEmpty(); }, 10000));
    QVERIFY2(firstShownValue(w).toDouble() < 100.0, qPrintable(firstShownValue(w)));
    QCOMPARE(shownUnits(w), shown);
}

void TstOrvexWindow::closingAsksAndReleasesTheDevice()
{
    FakeTcpDevice::Config config;
    config.realTime = true;
    FakeTcpDeviceThread device(config);
    QVERIFY(dir->writeNetworkIni(device.port()));
    // Held by pointer so that the window can be destroyed in mid-test; the last commands and the
    // settings files are checked after that.
    auto w = std::make_unique<Orvex>();
    QVERIFY(fadeIn(*w));
    QVERIFY(w->dataStore()->deviceInitialised);

    QString asked;
    // The answer is prepared before close(), because the question is modal and close() does not
    // return until a button is pressed.
    answerNextModal<QMessageBox>([&asked](QMessageBox *box) {
        asked = box->text();
        box->button(QMessageBox::Cancel)->click();
    });
    w->close();
    QCOMPARE(asked, QStringLiteral("Really exit application?"));
    // Cancel must leave everything in place: the device stays in use and the window stays visible,
    // so the second close() below starts from the same state.
    QVERIFY(w->dataStore()->deviceInitialised);
    QVERIFY(w->topLevel()->isVisible());

    answerNextModal<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Ok)->click(); });
    w->close();
    // The device is already released when close() returns, while the window may take up to 3 s
    // more to disappear.
    QVERIFY(!w->dataStore()->deviceInitialised);
    QVERIFY(QTest::qWaitFor([&w] { return !w->topLevel()->isVisible(); }, 3000));
    w.reset();

    // The fake runs in another thread and may see the command a little later, hence the wait. The
    // next check also demands that nothing is sent after it.
    QVERIFY(device->waitForRequests("ENDM", 1, 3000));
    QCOMPARE(device->requests().last(), QByteArray("ENDM"));
    QVERIFY(QFile::exists(QStringLiteral("conf.ini")));
    QVERIFY(QFile::exists(QStringLiteral("channels.ini")));
}

void TstOrvexWindow::closingDuringRecordingFinishesTheFile()
{
    FakeTcpDevice::Config config;
    config.realTime = true;
    FakeTcpDeviceThread device(config);
    QVERIFY(dir->writeNetworkIni(device.port()));
    // Declared outside the block because the window, and the data store that knows the path, are
    // gone when the file is read.
    QString path;
    {
        Orvex w;
        QVERIFY(fadeIn(w));
        QVERIFY(QTest::qWaitFor([&w] { return !firstShownValue(w).isEmpty(); }, 10000));
        w.dataStore()->defaultFolder = dir->path();
        w.dataStore()->StartScan();
        QVERIFY(w.dataStore()->saving);
        path = w.dataStore()->recordingPath();
        // Leaves time for samples to be written, so that the file has more than its opening lines
        // when the window goes.
        QTest::qWait(300);
        // Leaving through the destructor asks nothing and ends the recording.
    }
    QVERIFY(!path.isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // A closing newline shows that the last line was not cut off, and more than two newlines mean
    // at least three complete lines.
    QVERIFY(content.endsWith('\n'));
    QVERIFY(content.count('\n') > 2);
    QSettings counter(QStringLiteral("ConfigFile.ini"), QSettings::IniFormat);
    QVERIFY(counter.contains(QStringLiteral("LogFileCount")));
}

// A start is queued to the scan thread, so a pause can be pressed before that start has run. The
// late start must then not bring the scan back to life.
void TstOrvexWindow::pauseCancelsAQueuedStart()
{
    QVERIFY(useUsbScenario(*dir, kOneUsb));
    Orvex w;
    QCOMPARE(CDevices::count(), 1);
    QVERIFY(fadeIn(w));
    QVERIFY(w.dataStore()->deviceInitialised);
    QVERIFY(QTest::qWaitFor([&w] { return w.worker()->isRunning(); }, 5000));

    // Stop, then a start that waits in the scan thread's queue behind other
    // work while the operator presses Pause.
    w.prozstart(false);
    // The stop has taken effect when prozstart(false) returns; no waiting is needed.
    QVERIFY(!w.worker()->isRunning());
    // With the worker as context the sleep runs in the scan thread and holds it for 300 ms, so the
    // start queued next cannot run before the pause that follows it.
    QMetaObject::invokeMethod(w.worker(), [] { QThread::msleep(300); }, Qt::QueuedConnection);
    w.prozstart(true);
    w.prozstart(false);
    // Created after the pause, so it counts only what is sent from here on.
    QSignalSpy samples(w.worker(), &CScan::sendAverageData);
    // Longer than the 300 ms sleep, so the queued start has had its turn before the state is
    // checked.
    QTest::qWait(700);
    QVERIFY(!w.worker()->isRunning());
    // The count need not be zero; what matters is that it no longer grows during the next 200 ms.
    const int seen = samples.count();
    QTest::qWait(200);
    QCOMPARE(samples.count(), seen);

    // Starting again from paused still works.
    w.prozstart(true);
    // Kept in a variable because a failing QVERIFY returns at once, and the scan has to be stopped
    // before that can happen.
    const bool resumed = QTest::qWaitFor([&samples, seen] { return samples.count() > seen; }, 5000);
    // The spy goes before the window: the scan thread must be quiet by then.
    w.prozstart(false);
    QVERIFY(resumed);
}

void TstOrvexWindow::busyUsbDevice_data()
{
    QTest::addColumn<QByteArray>("fault");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("message");
    // Each use binds two pipes, so "busy" counts two refusals per attempt.
    QTest::newRow("busy once: the retry takes it") << QByteArray("busy = 2") << true << QString();
    // Four refusals at two per attempt use up the first attempt and the retry, so the device is
    // given up with a message. With two refusals only the first attempt fails and no message is
    // expected.
    QTest::newRow("busy twice") << QByteArray("busy = 4") << false << QStringLiteral("Device already in use.");
}

void TstOrvexWindow::busyUsbDevice()
{
    QFETCH(QByteArray, fault);
    QFETCH(bool, taken);
    QFETCH(QString, message);
    QVERIFY(useUsbScenario(*dir, kOneUsb + fault + "\n"));
    Orvex w;
    QCOMPARE(CDevices::count(), 1);
    QString shown;
    // Prepared before fadeIn(), which is where the take-over happens. The QPointer turns null if
    // the timer deletes itself, and the delete further down then does nothing.
    QPointer<QTimer> answer = answerNextModal<QMessageBox>([&shown](QMessageBox *box) {
        shown = box->text();
        box->accept();
    }, 3000);
    QVERIFY(fadeIn(w));
    // With an empty expected message this holds at once, so the row without a box does not wait
    // for the time limit.
    QTRY_COMPARE_WITH_TIMEOUT(shown, message, 4000);
    delete answer.data(); // an answer not used must not reach a later box
    QCOMPARE(w.dataStore()->deviceInitialised, taken);
    // A device that was not opened is not measured.
    if (!taken)
        QVERIFY(!w.dataStore()->measurementRunning);
}

// The device is listed by the constructor but used only after fadeIn(). Changing the scenario
// between the two leaves the window with an entry whose device no longer exists.
void TstOrvexWindow::vanishedUsbDevice()
{
    QVERIFY(useUsbScenario(*dir, kOneUsb));
    Orvex w;
    QCOMPARE(CDevices::count(), 1);
    // Gone between the listing and its use.
    QVERIFY(useUsbScenario(*dir, kNoUsb, QStringLiteral("gone.sim")));
    QString shown;
    answerNextModal<QMessageBox>([&shown](QMessageBox *box) {
        shown = box->text();
        box->accept();
    });
    QVERIFY(fadeIn(w));
    QTRY_COMPARE(shown, QStringLiteral("Device isn't available anymore."));
    QVERIFY(!w.dataStore()->deviceInitialised);
    QVERIFY(!w.dataStore()->measurementRunning);
    QCOMPARE(CDevices::count(), 0); // the list was rebuilt
}

// The device disappears while measuring. It must first be seen in use, otherwise the wait for its
// release would be met at once and prove nothing.
void TstOrvexWindow::unpluggedUsbDeviceIsReleased()
{
    QVERIFY(useUsbScenario(*dir, kOneUsb + "unplug-after = b:20\n"));
    Orvex w;
    QVERIFY(fadeIn(w));
    QVERIFY(w.dataStore()->deviceInitialised);
    QVERIFY(QTest::qWaitFor([&w] { return !w.dataStore()->deviceInitialised; }, 10000));
    QVERIFY(!w.worker()->isRunning());
    QVERIFY(!w.dataStore()->measurementRunning);
}

void TstOrvexWindow::pagesSlideAndEscapeDiscards()
{
    Orvex w;
    QVERIFY(fadeIn(w));
    SlidingStackedWidget *outer = outerStack(w);
    auto *language = w.findChild<MLanguageGui *>();
    QToolBar *bottom = nullptr;
    // The bar is found by the area it is docked in, not by its name.
    for (QToolBar *bar : w.findChildren<QToolBar *>())
        if (w.toolBarArea(bar) == Qt::BottomToolBarArea)
            bottom = bar;
    QVERIFY(bottom);

    w.showPage(QStringLiteral("languageGui"));
    QTRY_COMPARE(outer->currentWidget(), static_cast<QWidget *>(language));
    QTRY_VERIFY(!outer->isSliding());
    // isHidden() reports an explicit hide and does not depend on whether the parent window is
    // visible.
    QVERIFY(bottom->isHidden());
    auto *box = language->findChild<QComboBox *>();
    QVERIFY(box && box->count() > 1);
    const QString before = box->currentText();
    // The modulo wraps at the end, so the choice changes from any position: with 2 entries at
    // index 1, (1 + 1) % 2 gives 0. The check for more than one entry is what makes this certain.
    box->setCurrentIndex((box->currentIndex() + 1) % box->count());
    QVERIFY(box->currentText() != before);

    QTest::keyClick(language, Qt::Key_Escape);
    QTRY_COMPARE(outer->currentIndex(), 0);
    // Escape has to undo the choice as well as leave the page, so the box shows its former text
    // again.
    QCOMPARE(box->currentText(), before);
    QVERIFY(!bottom->isHidden());

    // An unknown name falls back to the main page.
    w.showPage(QStringLiteral("noSuchPage"));
    QTest::qWait(50);
    QCOMPARE(outer->currentIndex(), 0);
}

void TstOrvexWindow::bootloaderLevelOpensDeveloperPage()
{
    Orvex w;
    QVERIFY(fadeIn(w));
    auto *admin = w.findChild<MAdminHandle *>();
    // Sent by hand in place of a login. This level must leave the main page in front, and the
    // short wait gives a wrongly started page change time to show.
    emit admin->sendAdminStatus(MAdminHandle::Service);
    QTest::qWait(50);
    QCOMPARE(outerStack(w)->currentIndex(), 0);
    emit admin->sendAdminStatus(MAdminHandle::Bootloader);
    QTRY_COMPARE(outerStack(w)->currentWidget()->objectName(), QStringLiteral("devMenu"));
}

void TstOrvexWindow::sensorFilesThroughTheDialogSeam()
{
    Orvex w;
    CData *data = w.dataStore();
    Orvex::FileChoice choice;
    // The chooser refers to choice, so each later assignment decides what the next open or save
    // call receives, without installing a new chooser. The second field picks the kind of file: 0
    // for sensor parameters, 1 for the block layout.
    w.setFileChooser([&choice](QWidget *, bool) { return choice; });

    // A sensor-parameter file written beside the program, loaded through the dialog.
    QList<TSensorPara *> records;
    for (const char *serial : {"S1", "S2"}) {
        auto *p = new TSensorPara;
        p->sn = QString::fromLatin1(serial);
        p->empf[0] = 1.5f;
        records << p;
    }
    CBlockParser1 writer;
    // The writer is given the address of the list, so the records are deleted only after
    // saveConfig() has finished.
    writer.setSensorList(&records);
    QVERIFY(writer.saveConfig(dir->filePath(QStringLiteral("params.xml"))));
    qDeleteAll(records);
    choice = {dir->filePath(QStringLiteral("params.xml")), 0};
    w.filesensorenopen();
    QCOMPARE(data->sensorList.size(), 2);
    QCOMPARE(data->sensorList.at(1)->sn, QStringLiteral("S2"));

    // A file that does not read whole leaves the records as they were, and says so.
    const auto statusShows = [&w](const QString &text) {
        for (QLabel *label : w.statusBar()->findChildren<QLabel *>()) {
            if (label->text().contains(text))
                return true;
        }
        return false;
    };
    const QByteArray params = dir->readFile(QStringLiteral("params.xml"));
    // Keeps everything up to and including the second serial number: the index of "S2" plus its 2
    // characters. The first record is therefore complete, and a loader that replaced the list
    // while reading would leave a shortened one.
    QVERIFY(dir->writeFile(QStringLiteral("cut.xml"), params.left(params.indexOf("S2") + 2)));
    choice = {dir->filePath(QStringLiteral("cut.xml")), 0};
    w.filesensorenopen();
    QCOMPARE(data->sensorList.size(), 2);
    QCOMPARE(data->sensorList.at(1)->sn, QStringLiteral("S2"));
    QVERIFY(statusShows(QStringLiteral("could not be read")));
    // Counted before the load. The text written next has one whole block and breaks off inside the
    // second, so a partial load would replace or extend the list.
    const int blocks = data->blockList.size();
    QVERIFY(dir->writeFile(QStringLiteral("layout-cut.xml"),
                           "<module><config><sensorarray><block><snr>M1</snr></block><block><w1>5"));
    choice = {dir->filePath(QStringLiteral("layout-cut.xml")), 1};
    w.filesensorenopen();
    QCOMPARE(data->blockList.size(), blocks);

    // Saving appends ".xml" unless the name ends in exactly that.
    choice = {dir->filePath(QStringLiteral("layout")), 1};
    w.filesensorensave();
    QVERIFY(QFile::exists(dir->filePath(QStringLiteral("layout.xml"))));
    choice = {dir->filePath(QStringLiteral("UPPER.XML")), 0};
    w.filesensorensave();
    QVERIFY(QFile::exists(dir->filePath(QStringLiteral("UPPER.XML.xml"))));

    // An existing file kept when the operator answers No.
    QVERIFY(dir->writeFile(QStringLiteral("keep.xml"), "original"));
    // Buttons are chosen by position, and the second one is No here; a change in their order would
    // make this answer Yes.
    answerNextModal<QMessageBox>([](QMessageBox *box) { box->buttons().at(1)->click(); });
    choice = {dir->filePath(QStringLiteral("keep.xml")), 0};
    w.filesensorensave();
    QCOMPARE(dir->readFile(QStringLiteral("keep.xml")), QByteArray("original"));

    // A cancelled dialog and an unknown filter do nothing.
    choice = {};
    w.filesensorenopen();
    QCOMPARE(data->sensorList.size(), 2);
}

void TstOrvexWindow::pickerBindsSpinBoxes()
{
    Orvex w;
    QVERIFY(fadeIn(w));
    auto *first = new QSpinBox(&w);
    first->setRange(0, 100);
    first->setValue(12);
    // Has no parent, so the test can delete it while it is bound. The first box belongs to the
    // window, which deletes it.
    auto second = std::make_unique<QSpinBox>();
    second->setRange(0, 100);
    second->setValue(40);

    // Called directly with the old and the new widget, so the test does not depend on the platform
    // granting keyboard focus.
    w.handleFocusChange(nullptr, first);
    auto *tumbler = w.findChild<MTumbler *>();
    QVERIFY(tumbler);
    if (!tumbler->isLoaded())
        QSKIP("number picker QML not available here");
    QCOMPARE(tumbler->value(), 12.0);
    tumbler->setValue(7.9);
    // Stands in for the operator turning the picker. An integer box takes 7.9 as 7: the fraction
    // is cut off, not rounded to 8.
    emit tumbler->valueChanged(7.9);
    QCOMPARE(first->value(), 7);

    // Moving to a second box writes the picker's value into the first.
    tumbler->setValue(33);
    w.handleFocusChange(first, second.get());
    QCOMPARE(first->value(), 33);
    QCOMPARE(tumbler->value(), 40.0);

    // A bound box that goes away (a closed dialog) ends the binding safely.
    second.reset();
    // The bound box no longer exists, so nothing may be written. The first box keeps 33, which
    // shows that the binding does not fall back to it.
    w.handleHoverExit();
    QCOMPARE(first->value(), 33);

    // A value beyond what the picker shows is not overwritten by its clamped one.
    auto *large = new QDoubleSpinBox(&w);
    large->setRange(0, 100000);
    large->setValue(50000.5);
    w.handleFocusChange(first, large);
    // Leaving the picker normally writes its value back. Here that would replace 50000.5 with the
    // largest value the picker can show, so an untouched box has to keep its own.
    w.handleHoverExit();
    QCOMPARE(large->value(), 50000.5);
}

namespace {
// Records which of the watched objects receive queued slot calls, in order.
class MetaCallOrder : public QObject
{
public:
    // The parameter has the same name as the member; inside the initialiser it is the parameter
    // that is moved into the member.
    explicit MetaCallOrder(QList<QObject *> watched)
        : watched(std::move(watched))
    {
    }
    // Installed on the application, this sees an event before its receiver does, and only for
    // receivers in the main thread.
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        // A queued slot call arrives as a MetaCall event, whereas a direct call posts no event.
        // The list therefore shows which objects were reached through the queue.
        if (event->type() == QEvent::MetaCall && watched.contains(receiver))
            order << receiver;
        // Returning true would swallow the event, and the sample would never reach its receiver.
        return false;
    }
    QList<QObject *> watched;
    QList<QObject *> order;
};
} // namespace

void TstOrvexWindow::sampleDeliveryOrder()
{
    Orvex w;
    auto *plot = w.findChild<CCustomPlot *>();
    QObject *numeric = w.findChild<MNumericGui *>();
    QObject *graphics = w.findChild<MGraphics *>();
    auto *delivery = w.findChild<CSampleDelivery *>();
    QVERIFY(plot && numeric && graphics && delivery);
    plot->updateDisplay(true); // no device: the BTotal graph alone
    QCPGraph *total = plot->getWidgetPlot()->graph(0);
    QVERIFY(total);
    // The graph may already hold points, so the final check compares the increase and not the
    // total.
    const int before = total->data()->size();
    MetaCallOrder probe({delivery, plot, w.dataStore(), numeric, graphics});
    qApp->installEventFilter(&probe);
    // after the window's own receivers: sees each sample once they have
    QVector<qint32> delivered;
    connect(delivery, &CSampleDelivery::sendAverageData, delivery,
            [&delivered](const RawDllData &d) { delivered << d.time; });

    RawDllDataBatch batch;
    for (qint32 time : {10, 20, 30}) {
        RawDllData sample;
        sample.resize(4);
        sample.time = time;
        // All four entries are marked valid before the sample goes into the batch.
        std::fill_n(sample.status, 4, qint16(RawDllData::Valid));
        batch << sample;
    }
    CScan *worker = w.worker();
    // Emits from the scan thread, as in a real measurement, so that the signal crosses threads.
    // The blocking call returns after the emission, when the delivery is already queued; it would
    // deadlock if the worker lived in the calling thread.
    QMetaObject::invokeMethod(worker, [worker, batch] { emit worker->sendAverageBatch(batch); },
                              Qt::BlockingQueuedConnection);
    QTRY_COMPARE(delivered, (QVector<qint32>{10, 20, 30}));
    qApp->removeEventFilter(&probe);
    // one queued call for the whole batch; the views are called directly
    QCOMPARE(probe.order, (QList<QObject *>{delivery}));
    // Three samples in one batch must give three points: batching saves queued calls but merges no
    // samples.
    QCOMPARE(total->data()->size(), before + 3);
}

void TstOrvexWindow::timeLabels_data()
{
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<QStringList>("texts");
    // The middle label is the midpoint of the range: (0 + 3) / 2 gives 1.5 s.
    QTest::newRow("0 to 3 s") << 0.0 << 3.0
                              << QStringList{"00:00:00.000", "00:00:01.500", "00:00:03.000"};
    QTest::newRow("rounded to the millisecond") << 1.0 << 1.0005
                                                << QStringList{"00:00:01.001", "00:00:01.001", "00:00:01.001"};
    // 30 days of measurement: no overflow, the clock wraps at 24 h.
    const double month = 30.0 * 24 * 3600;
    // 30 days are 2592000000 ms, more than a signed 32-bit integer can hold (2147483647). Whole
    // days drop out, so 10 s before the limit reads 23:59:50, the midpoint 4.5 s before it
    // 23:59:55.500, and 1 s after it 00:00:01.
    QTest::newRow("after 30 days") << month - 10.0 << month + 1.0
                                   << QStringList{"23:59:50.000", "23:59:55.500", "00:00:01.000"};
}

// Passes the range straight to the window, so neither a device nor a visible plot is needed.
void TstOrvexWindow::timeLabels()
{
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(QStringList, texts);
    Orvex w;
    w.updateTickLabels(QCPRange(lower, upper));
    QCOMPARE(w.findChild<QLabel *>(QStringLiteral("lowerTimeLabel"))->text(), texts.at(0));
    QCOMPARE(w.findChild<QLabel *>(QStringLiteral("middleTimeLabel"))->text(), texts.at(1));
    QCOMPARE(w.findChild<QLabel *>(QStringLiteral("upperTimeLabel"))->text(), texts.at(2));
}

// Size 30 raises the minimum window size and the label font. Going back to 0 must restore the
// minimum size found at startup and clear the style sheet entirely, not leave a smaller font set.
void TstOrvexWindow::guiSizeThirty()
{
    Orvex w;
    w.handleGuiSizeChange(30);
    QCOMPARE(w.minimumSize(), QSize(1280, 800));
    QCOMPARE(w.dataStore()->guiSize, 30);
    QCOMPARE(w.findChild<QLabel *>(QStringLiteral("upperTimeLabel"))->styleSheet(), QStringLiteral("font-size: 20px"));
    w.handleGuiSizeChange(0);
    QCOMPARE(w.minimumSize(), QSize(1100, 725));
    QVERIFY(w.findChild<QLabel *>(QStringLiteral("upperTimeLabel"))->styleSheet().isEmpty());
}

// Supplies main() with the application object and runs the slots. The moc file is included below
// it because a class with Q_OBJECT defined in a source file needs its generated code in the same
// translation unit.
QTEST_MAIN(TstOrvexWindow)
#include "tst_orvexwindow.moc"
