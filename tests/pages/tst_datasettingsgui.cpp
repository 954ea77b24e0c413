/*
 * Checks the data settings page against real "dataConfig.ini" files: what loading shows in the
 * widgets and sends out, and what Save, Default and Discard do afterwards. A test makes its work
 * folder first, because the page is given no path and the checks name the file by a relative one.
 * The session must be connected before loadConfig, since a record sent earlier reaches nobody. The
 * last test follows the record through the session to the requests the device receives.
 */
#include "enginemetatypes.h"
#include "mdatasettingsgui.h"
#include "mrangecombobox.h"
#include "pagesession.h"
#include "pagesmetatypes.h"
#include "pagetest.h"

#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

using Keys = QMap<QString, QString>;

namespace {
QByteArray dataFile(int rate, int range, double unit)
{
    // The last key is fixed at 7 because the tests operate no widget for it: the expected records
    // can then show that Save carries it through unchanged. A double of 1000 is written as "1000",
    // without decimals.
    return QStringLiteral("[Data]\nfrequencyMs=%1\nMeasurementRange=%2\nmeasurementUnit=%3\nmeasurementSamplingRate=7\n")
        .arg(rate).arg(range).arg(unit).toLatin1();
}
// findChild gives null when nothing matches and settles for one match when several exist, so these
// two helpers rely on the page having a single box of each type.
QSpinBox *rateBox(QWidget &page) { return page.findChild<QSpinBox *>(); }
MRangeComboBox *rangeBox(QWidget &page) { return page.findChild<MRangeComboBox *>(); }

// The page wired to a session as in the window; the session stores its records.
struct DataPage
{
    // The body runs once the members below are built, so both ends of the connection exist.
    DataPage() { PageSession::connect(page, session); }
    // The order of the members matters: the session is given the address of data, and destruction
    // runs in reverse, so the page goes first and data outlives the session.
    CData data{nullptr};
    CDeviceSession session{&data, false};
    MDataSettingsGui page{nullptr};
};
} // namespace

class TstDataSettingsGui : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // QSignalSpy can record an argument only if its type is known to the meta-type system, so
        // registration comes before the first spy.
        registerPagesMetaTypes();
        registerEngineMetaTypes();
    }

    void withoutFileNothingSentNothingShown()
    {
        TestWorkDir dir;
        MDataSettingsGui page(nullptr);
        QSignalSpy sent(&page, &MDataSettingsGui::sendConfig);
        // 20 differs from the 1 that Default sets, so a load that reset the box without a file
        // would show up below.
        rateBox(page)->setValue(20);
        page.loadConfig(true);
        QCOMPARE(sent.count(), 0);
        QCOMPARE(rateBox(page)->value(), 20);
        QVERIFY(!QFile::exists("dataConfig.ini"));
    }

    // What the file holds, what the page shows, what Save stores.
    void loadAndSave_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("shownRate");
        QTest::addColumn<QString>("shownRange");
        QTest::addColumn<Keys>("saved");
        // The range is stored as an index and shown as text: 0 is "0,1 T", 1 is "0,5 T", 2 is "3
        // T" and 3 is "20 T".
        QTest::newRow("range 3 is 20 T") << dataFile(5, 3, 1000) << 5 << "20 T"
            << Keys{{"frequencyMs", "5"}, {"MeasurementRange", "3"}, {"measurementUnit", "1000"}, {"measurementSamplingRate", "7"}};
        // The box holds at most 50, so the 100 of the file is shown as 50, and Save writes that 50
        // back.
        QTest::newRow("rate 100 shows 50") << dataFile(100, 0, 1000) << 50 << "0,1 T"
            << Keys{{"frequencyMs", "50"}, {"MeasurementRange", "0"}, {"measurementUnit", "1000"}, {"measurementSamplingRate", "7"}};
        QTest::newRow("divisor G kept") << dataFile(2, 1, 100) << 2 << "0,5 T"
            << Keys{{"frequencyMs", "2"}, {"MeasurementRange", "1"}, {"measurementUnit", "100"}, {"measurementSamplingRate", "7"}};
        // Index 7 has no entry, so the page falls back to index 0 and Save replaces the 7 with 0.
        QTest::newRow("unknown range: the range shown is stored") << dataFile(2, 7, 1) << 2 << "0,1 T"
            << Keys{{"frequencyMs", "2"}, {"MeasurementRange", "0"}, {"measurementUnit", "1"}, {"measurementSamplingRate", "7"}};
        // A divisor of 0 is replaced while loading, so Save writes 1000 although the operator
        // touched nothing.
        QTest::newRow("divisor 0 loads as 1000") << dataFile(2, 2, 0) << 2 << "3 T"
            << Keys{{"frequencyMs", "2"}, {"MeasurementRange", "2"}, {"measurementUnit", "1000"}, {"measurementSamplingRate", "7"}};
    }
    void loadAndSave()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, shownRate);
        QFETCH(QString, shownRange);
        QFETCH(Keys, saved);
        TestWorkDir dir;
        QVERIFY(dir.writeFile("dataConfig.ini", content));
        DataPage wired;
        MDataSettingsGui &page = wired.page;
        QSignalSpy sent(&page, &MDataSettingsGui::sendConfig);
        page.loadConfig(true);
        // Checked before sent.at(0) is read, which needs at least one recorded signal.
        QCOMPARE(sent.count(), 1);
        QCOMPARE(rateBox(page)->value(), shownRate);
        QCOMPARE(rangeBox(page)->currentText(), shownRange);
        // What is sent at loading is the range shown as well.
        QCOMPARE(sent.at(0).at(0).value<MDataSettingsStruct>().MeasurementRange, saved.value("MeasurementRange").toInt());
        QSignalSpy back(&page, &QSlide::sendBackToMain);
        PageTest::button(&page, "Save")->click();
        QCOMPARE(back.count(), 1);
        // The whole group is compared, so a key lost or added by Save fails as well as a wrong
        // value.
        QCOMPARE(PageTest::iniGroup("dataConfig.ini", "Data"), saved);
        QCOMPARE(sent.count(), 2);
        QCOMPARE(sent.at(1).at(0).value<MDataSettingsStruct>().MeasurementRange, saved.value("MeasurementRange").toInt());
    }

    void pickedRangeReplacesUnknownOne()
    {
        TestWorkDir dir;
        QVERIFY(dir.writeFile("dataConfig.ini", dataFile(2, 9, 1000)));
        DataPage wired;
        MDataSettingsGui &page = wired.page;
        page.loadConfig(false);
        // The unknown 9 is shown as index 0, so one step down gives index 1, and Save must store
        // that 1 instead of 9 or 0.
        QTest::keyClick(rangeBox(page), Qt::Key_Down); // the operator picks "0,5 T"
        PageTest::button(&page, "Save")->click();
        QCOMPARE(PageTest::iniGroup("dataConfig.ini", "Data").value("MeasurementRange"), QString("1"));
    }

    void defaultThenDiscardShowsFile()
    {
        TestWorkDir dir;
        QVERIFY(dir.writeFile("dataConfig.ini", dataFile(20, 2, 100)));
        MDataSettingsGui page(nullptr);
        page.loadConfig(false);
        // The spy starts after loading, so the count of 0 at the end speaks for Default and
        // Discard alone.
        QSignalSpy sent(&page, &MDataSettingsGui::sendConfig);
        PageTest::button(&page, "Default")->click();
        QCOMPARE(rateBox(page)->value(), 1);
        QCOMPARE(rangeBox(page)->currentIndex(), 0);
        // Default changed the widgets but not the file, so Discard can bring back 20 and index 2
        // from it.
        PageTest::button(&page, "Discard")->click();
        QCOMPARE(rateBox(page)->value(), 20);
        QCOMPARE(rangeBox(page)->currentText(), QString("3 T"));
        QCOMPARE(sent.count(), 0);
    }

    // The page's record reaches the session, which sends it to the device.
    void savedConfigReachesDevice()
    {
        NetworkSession w;
        QCOMPARE(CDevices::count(), 1);
        QVERIFY(w.dir.writeFile("dataConfig.ini", dataFile(12, 1, 1)));
        MDataSettingsGui page(nullptr);
        PageSession::connect(page, w.session);
        // Drops what was requested so far, so that the list below holds the requests of this load
        // alone.
        w.device->clearRequests();
        page.loadConfig(true);
        // The rate travels as one character counted up from '0': 12 gives '0' + 12, which is '<',
        // hence "d1<". The range index 1 ends "x11".
        QCOMPARE(w.device->requests(), (QList<QByteArray>{"d1<", "x11"}));
        QCOMPARE(w.data.unitText, QString::fromUtf8("µT"));
        rateBox(page)->setValue(4);
        // Moves the range from index 1 to 2, so Save must send "x12" and, for the rate of 4,
        // "d14".
        QTest::keyClick(rangeBox(page), Qt::Key_Down);
        w.device->clearRequests();
        PageTest::button(&page, "Save")->click();
        QCOMPARE(w.device->requests(), (QList<QByteArray>{"d14", "x12"}));
        QCOMPARE(w.device->rateCode(), 4);
        QCOMPARE(w.device->rangeCode(), 2);
    }
};

QTEST_MAIN(TstDataSettingsGui)
#include "tst_datasettingsgui.moc"
