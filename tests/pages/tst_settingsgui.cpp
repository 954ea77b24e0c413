/*
 * Operates the settings page as a user would, through its controls and its Save, Default and
 * Discard buttons, then compares the signals sent, the ini files written and the values shown.
 * SettingsPage finds the controls and connects the page to a device session. The page loads its
 * files while it is being constructed, so a test has to create the TestWorkDir and write the files
 * before it creates a SettingsPage. Later changes to a file reach the controls only through a
 * reload, such as loadConfig(), Discard or backToMain().
 */
#include "enginemetatypes.h"
#include "mrangecombobox.h"
#include "msettingsgui.h"
#include "pagesession.h"
#include "pagesmetatypes.h"
#include "pagetest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include <memory>

using Keys = QMap<QString, QString>;

namespace {
// The page's controls by role, the page wired to a session as in the window.
struct SettingsPage
{
    // Without arguments the page works on the CData and the session owned here; a test that wants
    // to look at the data or reach a device passes its own, which must then outlive this object.
    explicit SettingsPage(CData *data = nullptr, CDeviceSession *session = nullptr)
        : page(nullptr, data ? data : &ownData)
    {
        if (!session) {
            ownSession = std::make_unique<CDeviceSession>(data ? data : &ownData, false);
            session = ownSession.get();
        }
        PageSession::connect(page, *session);
    }
    // Controls are found by their position among the page's children: 0 to 3 are rate, replot
    // interval, x range and alarm interval, 4 to 7 the address, 8 the port. A spin box inserted
    // before one of them shifts every later index.
    QSpinBox *spin(int i) { return page.findChildren<QSpinBox *>().at(i); }
    QSpinBox *rate() { return spin(0); }
    QSpinBox *replot() { return spin(1); }
    QSpinBox *xRange() { return spin(2); }
    QSpinBox *interval() { return spin(3); }
    // Takes 0 to 3, so ip(3) is spin box 7; a part of 4 would return the port box.
    QSpinBox *ip(int part) { return spin(4 + part); }
    QSpinBox *port() { return spin(8); }
    QComboBox *range() { return page.findChild<MRangeComboBox *>(); }
    // MRangeComboBox is a QComboBox as well and counts in this list, so the unit box has to remain
    // the second one.
    QComboBox *unit() { return page.findChildren<QComboBox *>().at(1); }
    QCheckBox *beep() { return page.findChildren<QCheckBox *>().at(0); }
    QCheckBox *defaultWifi() { return page.findChildren<QCheckBox *>().at(1); }
    // Every spin box contains a line edit of its own, and findChildren() returns those too.
    // Skipping edits whose parent is a spin box leaves the field for the sound file.
    QLineEdit *soundFile()
    {
        for (QLineEdit *edit : page.findChildren<QLineEdit *>())
            if (!qobject_cast<QAbstractSpinBox *>(edit->parentWidget()))
                return edit;
        return nullptr;
    }
    QList<int> ipParts()
    {
        return {ip(0)->value(), ip(1)->value(), ip(2)->value(), ip(3)->value()};
    }
    void save() { PageTest::button(&page, "Save")->click(); }

    // The order of these members matters: ownData is built before the page that receives its
    // address and destroyed after it, and ownSession, declared last, goes first.
    CData ownData{nullptr};
    MSettingsGui page;
    std::unique_ptr<CDeviceSession> ownSession;
};

// The values differ from the defaults, for example 20 instead of 1 for the rate, so a test can
// tell a loaded file from an untouched control. MeasurementRange is an index into the range box,
// where 0 to 3 read "0,1 T", "0,5 T", "3 T" and "20 T"; measurementUnit is a divisor, 1 for µT,
// 100 for G and 1000 for mT.
const QByteArray kData = "[Data]\nfrequencyMs=20\nMeasurementRange=2\nmeasurementUnit=1\nmeasurementSamplingRate=5\n";
// Only replotIntervalMs and xAxisRange have controls on this page; the other six keys are there to
// show that Save leaves them alone.
const QByteArray kPlot = "[Plot]\nreplotIntervalMs=500\nxAxisTickStep=2\nxAxisSubTicks=3\nyAxisTickStep=4\n"
                         "yAxisSubTicks=5\nxAxisRange=30\nyAxisRangeMax=9\nyAxisRangeMin=-9\n";
const QByteArray kAlarm = "[Alarm]\nSystemBeep=false\nSoundFile=/s/a.wav\nInterval=800\n";
const QByteArray kNetwork = "[Network]\nIP=10.1.2.3\nPort=4444\nUseDefaultConfig=false\n";

// Stops at the first file that cannot be written. The names must be the ones the page loads.
bool writeAll(TestWorkDir &dir)
{
    return dir.writeFile("dataConfig.ini", kData) && dir.writeFile("plot.ini", kPlot)
        && dir.writeFile("alarm.ini", kAlarm) && dir.writeFile("network.ini", kNetwork);
}
} // namespace

class TstSettingsGui : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // QSignalSpy stores signal arguments as QVariant, so the record types have to be
        // registered before the first spy is created.
        registerPagesMetaTypes();
        registerEngineMetaTypes();
    }

    void saveSendsRecordsAndSettingsText()
    {
        // Needed although it is not mentioned again: it makes a temporary folder the current one,
        // and the page's relative file names lead there instead of to real settings.
        TestWorkDir dir;
        SettingsPage p;
        QSignalSpy data(&p.page, &MSettingsGui::sendDataSettings);
        QSignalSpy text(&p.page, &MSettingsGui::sendSettingsToCDATA);
        QSignalSpy stop(&p.page, &MSettingsGui::sendStopData);
        QSignalSpy back(&p.page, &QSlide::sendBackToMain);
        p.rate()->setValue(10);
        p.range()->setCurrentIndex(1);
        p.unit()->setCurrentIndex(2);
        p.save();
        QCOMPARE(data.count(), 1);
        const MDataSettingsStruct d = data.at(0).at(0).value<MDataSettingsStruct>();
        QCOMPARE(d.frequencyMs, 10);
        QCOMPARE(d.MeasurementRange, 1);
        // The third unit, G, is sent as its divisor and not as its index.
        QCOMPARE(d.measurementUnit, 100.0);
        QCOMPARE(text.count(), 1);
        QCOMPARE(text.at(0).at(0).toString(), QString("10 ms;0,5 T"));
        // The stop signal is sent twice, first true and then false, so data requests that Save
        // halts are also resumed.
        QCOMPARE(stop.count(), 2);
        QCOMPARE(stop.at(0).at(0).toBool(), true);
        QCOMPARE(stop.at(1).at(0).toBool(), false);
        QCOMPARE(back.count(), 1);
    }

    void withoutFilesOnlySettingsTextIsSent()
    {
        TestWorkDir dir;
        QFile::remove("network.ini");
        SettingsPage p;
        QSignalSpy data(&p.page, &MSettingsGui::sendDataSettings);
        QSignalSpy plot(&p.page, &MSettingsGui::sendPlotSettings);
        QSignalSpy alarm(&p.page, &MSettingsGui::sendAlarmSettings);
        int network = 0;
        connect(&p.page, &MSettingsGui::sendNetworkSettings, this, [&network] { ++network; });
        QSignalSpy text(&p.page, &MSettingsGui::sendSettingsToCDATA);
        p.page.loadConfig(true);
        QCOMPARE(data.count() + plot.count() + alarm.count() + network, 0);
        // The settings text goes out even when no record does, built from the values the controls
        // hold by default.
        QCOMPARE(text.count(), 1);
        QCOMPARE(text.at(0).at(0).toString(), QString("1 ms;0,1 T"));
    }

    void loadWithEmitSendsEachStoredRecord()
    {
        TestWorkDir dir;
        QVERIFY(writeAll(dir));
        CData store(nullptr);
        SettingsPage p(&store);
        QSignalSpy data(&p.page, &MSettingsGui::sendDataSettings);
        QSignalSpy plot(&p.page, &MSettingsGui::sendPlotSettings);
        QList<MNetworkConfigStruct> network;
        connect(&p.page, &MSettingsGui::sendNetworkSettings, this,
                [&network](const MNetworkConfigStruct &n) { network << n; });
        // With true the stored records are sent as well as shown; the range test further down
        // passes false to reload the controls only.
        p.page.loadConfig(true);
        QCOMPARE(data.count(), 1);
        QCOMPARE(plot.count(), 1);
        QCOMPARE(network.size(), 1);
        QCOMPARE(network.at(0).Port, 4444);
        QCOMPARE(p.rate()->value(), 20);
        QCOMPARE(p.range()->currentText(), QString("3 T"));
        QCOMPARE(p.unit()->currentText(), QString::fromUtf8("µT"));
        // Loading also passes the unit's name on to the CData, which is why this test brings its
        // own.
        QCOMPARE(store.unitText, QString::fromUtf8("µT"));
        QCOMPARE(p.replot()->value(), 500);
        QCOMPARE(p.xRange()->value(), 30);
        QCOMPARE(p.soundFile()->text(), QString("/s/a.wav"));
        QCOMPARE(p.interval()->value(), 800);
        QCOMPARE(p.ipParts(), (QList<int>{10, 1, 2, 3}));
        QCOMPARE(p.port()->value(), 4444);
        QVERIFY(!p.defaultWifi()->isChecked());
    }

    void ipAddressParts_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QList<int>>("shown");
        QTest::addColumn<QString>("saved");
        // Each part is limited to 0 to 255 on its own and keeps its place: 300 becomes 255, -4
        // becomes 0, and text, an empty part or a missing one becomes 0. So "1..3" shows 1, 0, 3,
        // 0.
        QTest::newRow("fourth part 300") << "10.0.0.300" << QList<int>{10, 0, 0, 255} << "10.0.0.255";
        QTest::newRow("not a number") << "10.x.1.2" << QList<int>{10, 0, 1, 2} << "10.0.1.2";
        QTest::newRow("two parts") << "192.168" << QList<int>{192, 168, 0, 0} << "192.168.0.0";
        QTest::newRow("empty") << "" << QList<int>{0, 0, 0, 0} << "0.0.0.0";
        QTest::newRow("empty parts") << "1..3" << QList<int>{1, 0, 3, 0} << "1.0.3.0";
        QTest::newRow("negative") << "-4.5.6.7" << QList<int>{0, 5, 6, 7} << "0.5.6.7";
    }
    void ipAddressParts()
    {
        QFETCH(QString, ip);
        QFETCH(QList<int>, shown);
        QFETCH(QString, saved);
        TestWorkDir dir;
        QVERIFY(dir.writeFile("network.ini", "[Network]\nIP=" + ip.toLatin1() + "\nPort=3333\nUseDefaultConfig=false\n"));
        SettingsPage p;
        QCOMPARE(p.ipParts(), shown);
        // Save builds the address from the four boxes, so the corrected text replaces the one in
        // the file even though nothing was edited.
        p.save();
        QCOMPARE(PageTest::iniGroup("network.ini", "Network").value("IP"), saved);
    }

    // A divisor the unit box has no item for shows no unit; Save keeps it.
    void unknownDivisorKept()
    {
        TestWorkDir dir;
        QVERIFY(dir.writeFile("dataConfig.ini", "[Data]\nmeasurementUnit=50\n"));
        SettingsPage p;
        // Index -1 stands for no divisor, so the 50 that Save sends and writes below has to come
        // from the record loaded earlier.
        QCOMPARE(p.unit()->currentIndex(), -1);
        QSignalSpy data(&p.page, &MSettingsGui::sendDataSettings);
        p.save();
        QCOMPARE(data.at(0).at(0).value<MDataSettingsStruct>().measurementUnit, 50.0);
        QCOMPARE(PageTest::iniGroup("dataConfig.ini", "Data").value("measurementUnit"), QString("50"));
    }

    // The box keeps what it showed; that range, never 9 nor -1, is stored and sent.
    void unknownRangeStoresTheRangeShown()
    {
        TestWorkDir dir;
        QVERIFY(dir.writeFile("dataConfig.ini", "[Data]\nMeasurementRange=1\n"));
        // Built while the file still says 1, so that the box shows "0,5 T" before the unknown 9
        // arrives with the reload.
        SettingsPage p;
        QVERIFY(dir.writeFile("dataConfig.ini", "[Data]\nMeasurementRange=9\n"));
        p.page.loadConfig(false);
        QCOMPARE(p.range()->currentText(), QString("0,5 T"));
        QSignalSpy data(&p.page, &MSettingsGui::sendDataSettings);
        p.save();
        QCOMPARE(data.at(0).at(0).value<MDataSettingsStruct>().MeasurementRange, 1);
        QCOMPARE(PageTest::iniGroup("dataConfig.ini", "Data").value("MeasurementRange"), QString("1"));
    }

    void visibilityFollowsCheckBoxes()
    {
        TestWorkDir dir;
        QVERIFY(writeAll(dir));
        SettingsPage p;
        QPushButton *search = PageTest::button(&p.page, "Search sound..");
        // The page is never shown in this test, so isVisible() would be false for every control;
        // isHidden() tells whether a control itself was hidden. Both check boxes start unchecked
        // from the files.
        QVERIFY(!search->isHidden());
        QVERIFY(!p.soundFile()->isHidden());
        p.beep()->setChecked(true);
        QVERIFY(search->isHidden());
        QVERIFY(p.soundFile()->isHidden());
        QVERIFY(!p.ip(0)->isHidden());
        QVERIFY(!p.port()->isHidden());
        p.defaultWifi()->setChecked(true);
        for (int i = 0; i < 4; ++i)
            QVERIFY(p.ip(i)->isHidden());
        QVERIFY(p.port()->isHidden());
        // The dots between the address boxes and the two captions have to disappear with the
        // boxes, or they would stand alone on the page.
        for (QLabel *label : p.page.findChildren<QLabel *>())
            if (label->text() == "." || label->text() == "Custom IP:" || label->text() == "Custom Port:")
                QVERIFY2(label->isHidden(), qPrintable(label->text()));
    }

    void defaultThenDiscardShowsFiles()
    {
        TestWorkDir dir;
        QVERIFY(writeAll(dir));
        SettingsPage p;
        PageTest::button(&p.page, "Default")->click();
        QCOMPARE(p.rate()->value(), 1);
        QCOMPARE(p.unit()->currentText(), QString("mT"));
        QCOMPARE(p.ipParts(), (QList<int>{127, 0, 0, 1}));
        QVERIFY(p.defaultWifi()->isChecked());
        // Default changes the controls only. The file stays byte for byte as it was, and that is
        // what lets Discard bring the stored values back.
        QCOMPARE(dir.readFile("dataConfig.ini"), kData);
        PageTest::button(&p.page, "Discard")->click();
        QCOMPARE(p.rate()->value(), 20);
        QCOMPARE(p.port()->value(), 4444);
        QCOMPARE(p.ipParts(), (QList<int>{10, 1, 2, 3}));
        QVERIFY(!p.beep()->isChecked());
    }

    void defaultThenSaveWritesDefaults()
    {
        TestWorkDir dir;
        QVERIFY(writeAll(dir));
        SettingsPage p;
        PageTest::button(&p.page, "Default")->click();
        p.save();
        QCOMPARE(PageTest::iniGroup("dataConfig.ini", "Data"),
                 (Keys{{"frequencyMs", "1"}, {"MeasurementRange", "0"}, {"measurementUnit", "1000"},
                       {"measurementSamplingRate", "0"}}));
        // Only the two plot values shown on this page return to their defaults, 100 and 3; the
        // other six keep what the file held.
        QCOMPARE(PageTest::iniGroup("plot.ini", "Plot"),
                 (Keys{{"replotIntervalMs", "100"}, {"xAxisTickStep", "2"}, {"xAxisSubTicks", "3"},
                       {"yAxisTickStep", "4"}, {"yAxisSubTicks", "5"}, {"xAxisRange", "3"},
                       {"yAxisRangeMax", "9"}, {"yAxisRangeMin", "-9"}}));
        QCOMPARE(PageTest::iniGroup("alarm.ini", "Alarm"),
                 (Keys{{"SystemBeep", "true"}, {"SoundFile", ""}, {"Interval", "300"}}));
        QCOMPARE(PageTest::iniGroup("network.ini", "Network"),
                 (Keys{{"IP", "127.0.0.1"}, {"Port", "3333"}, {"UseDefaultConfig", "true"}}));
    }

    // The plot settings page's fields saved meanwhile survive this page's Save.
    void saveKeepsPlotFieldsSavedElsewhere()
    {
        TestWorkDir dir;
        QVERIFY(writeAll(dir));
        SettingsPage p;
        // Changes the file behind the page's back, after it was loaded. Save has to read it again
        // and put only its own two fields on top: 1200 as edited and 30 as first loaded, not the
        // 60 now in the file, while the tick step of 6 survives.
        QVERIFY(dir.writeFile("plot.ini", "[Plot]\nreplotIntervalMs=700\nxAxisTickStep=6\nxAxisSubTicks=7\n"
                                          "yAxisTickStep=8\nyAxisSubTicks=9\nxAxisRange=60\nyAxisRangeMax=1\nyAxisRangeMin=-1\n"));
        p.replot()->setValue(1200);
        QSignalSpy plot(&p.page, &MSettingsGui::sendPlotSettings);
        p.save();
        QCOMPARE(PageTest::iniGroup("plot.ini", "Plot"),
                 (Keys{{"replotIntervalMs", "1200"}, {"xAxisTickStep", "6"}, {"xAxisSubTicks", "7"},
                       {"yAxisTickStep", "8"}, {"yAxisSubTicks", "9"}, {"xAxisRange", "30"},
                       {"yAxisRangeMax", "1"}, {"yAxisRangeMin", "-1"}}));
        QCOMPARE(plot.at(0).at(0).value<MPlotConfigStruct>().xAxisTickStep, 6.0);
    }

    void backActionDropsEdits()
    {
        TestWorkDir dir;
        QVERIFY(writeAll(dir));
        SettingsPage p;
        p.rate()->setValue(77);
        p.ip(0)->setValue(99);
        QSignalSpy text(&p.page, &MSettingsGui::sendSettingsToCDATA);
        // Leaving by the back action reloads the files, so 77 returns to 20 and 99 to 10, and the
        // settings text is sent once more to match.
        p.page.backToMain();
        QCOMPARE(p.rate()->value(), 20);
        QCOMPARE(p.ip(0)->value(), 10);
        QCOMPARE(text.count(), 1);
        QCOMPARE(dir.readFile("dataConfig.ini"), kData);
    }

    // Wired as the main window wires it: the device's data requests halt while
    // the session sends the new rate and range.
    void saveReachesNetworkedDevice()
    {
        NetworkSession w;
        QCOMPARE(CDevices::count(), 1);
        SettingsPage p(&w.data, &w.session);
        // SettingsPage does not rely on this route elsewhere, so the test adds it itself; the
        // three texts checked at the end arrive through it.
        QObject::connect(&p.page, &MSettingsGui::sendSettingsToCDATA, &w.data, &CData::getSettingsData);
        p.rate()->setValue(9);
        p.range()->setCurrentIndex(3);
        p.unit()->setCurrentIndex(2);
        // Drops what was sent while the session was set up, leaving only the requests caused by
        // Save.
        w.device->clearRequests();
        p.save();
        // The order is part of the check: the rate goes out first, ending in the 9 set above, then
        // the range with its index 3.
        QCOMPARE(w.device->requests(), (QList<QByteArray>{"d19", "x13"}));
        QCOMPARE(w.data.unitText, QString("G"));
        QCOMPARE(w.data.rateText, QString("9 ms"));
        QCOMPARE(w.data.rangeText, QString("20 T"));
    }

    void serviceWidgetTakesItsPlace()
    {
        TestWorkDir dir;
        SettingsPage p;
        QPointer<QWidget> first = new QWidget;
        p.page.setServiceWidget(first);
        QCOMPARE(first->parentWidget() != nullptr, true);
        // The page owns the widget it is given and deletes the previous one at once: no event loop
        // runs before the QPointer is found to be null, so a deferred deletion would fail here.
        p.page.setServiceWidget(new QWidget);
        QVERIFY(first.isNull());
    }
};

QTEST_MAIN(TstSettingsGui)
#include "tst_settingsgui.moc"
