/*
 * Drives the plot settings page through its own boxes and buttons and checks what it reads from
 * plot.ini, sends out and stores. A test creates its TestWorkDir before the page, because plot.ini
 * is looked up by relative name, then loads the page and clicks. Values go from the file into the
 * boxes, and Save carries what the boxes show on to the file and to sendConfig.
 */
#include "mplotsettingsgui.h"
#include "pagesmetatypes.h"
#include "pagetest.h"
#include "testworkdir.h"

#include <QDoubleSpinBox>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

namespace {
// The boxes in grid order: replot, y ticks, x range, x ticks, x sub-ticks, y sub-ticks.
QList<QAbstractSpinBox *> boxes(QWidget &page)
{
    return page.findChildren<QAbstractSpinBox *>();
}
// The cast is unchecked, so i has to name an integer box: the tests pass 0, 2, 4 and 5 and leave
// out the tick steps at 1 and 3.
int intBox(QWidget &page, int i)
{
    return static_cast<QSpinBox *>(boxes(page).at(i))->value();
}

// Two values do not fit their boxes: 2.9 sub-ticks are shown as 2, and a range of 5000 is shown as
// 3600.
const QByteArray kStored = "[Plot]\nreplotIntervalMs=250\nxAxisTickStep=0.5\nxAxisSubTicks=2.9\nyAxisTickStep=1.5\n"
                           "yAxisSubTicks=4\nxAxisRange=5000\nyAxisRangeMax=7.5\nyAxisRangeMin=-2.5\n";
} // namespace

class TstPlotSettingsGui : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { registerPagesMetaTypes(); }

    void withoutFileStartUpSendsDefaults()
    {
        TestWorkDir dir;
        MPlotSettingsGui page(nullptr);
        // The spy has to be attached before loadConfig(true), which emits during the call.
        QSignalSpy sent(&page, &MPlotSettingsGui::sendConfig);
        page.loadConfig(true);
        QCOMPARE(sent.count(), 1);
        const MPlotConfigStruct c = sent.at(0).at(0).value<MPlotConfigStruct>();
        QCOMPARE(c.replotIntervalMs, 100);
        QCOMPARE(c.xAxisRange, 3);
        QCOMPARE(c.xAxisSubTicks + c.yAxisTickStep + c.yAxisRangeMax, 0.0);
        QVERIFY(!QFile::exists("plot.ini"));
    }

    // Boxes clamp what they cannot show, Save stores what they show and keeps
    // the y limits the page has no boxes for.
    void loadShowsClampedAndSaveStoresShown()
    {
        TestWorkDir dir;
        QVERIFY(dir.writeFile("plot.ini", kStored));
        MPlotSettingsGui page(nullptr);
        page.loadConfig(false);
        QCOMPARE(intBox(page, 0), 250);
        QCOMPARE(intBox(page, 2), 3600);
        QCOMPARE(intBox(page, 4), 2);
        QCOMPARE(intBox(page, 5), 4);
        // Attached after loading, so the single signal counted below comes from Save alone.
        QSignalSpy sent(&page, &MPlotSettingsGui::sendConfig);
        QSignalSpy back(&page, &QSlide::sendBackToMain);
        PageTest::button(&page, "Save")->click();
        QCOMPARE(sent.count(), 1);
        QCOMPARE(back.count(), 1);
        const QMap<QString, QString> expected{
            {"replotIntervalMs", "250"}, {"xAxisTickStep", "0.5"}, {"xAxisSubTicks", "2"},
            {"yAxisTickStep", "1.5"}, {"yAxisSubTicks", "4"}, {"xAxisRange", "3600"},
            {"yAxisRangeMax", "7.5"}, {"yAxisRangeMin", "-2.5"}};
        QCOMPARE(PageTest::iniGroup("plot.ini", "Plot"), expected);
    }

    void defaultShowsDefaultsAndDiscardRestoresFile()
    {
        TestWorkDir dir;
        QVERIFY(dir.writeFile("plot.ini", kStored));
        MPlotSettingsGui page(nullptr);
        page.loadConfig(false);
        QSignalSpy sent(&page, &MPlotSettingsGui::sendConfig);
        // Default fills the boxes only: the interval goes from 250 to 100 while the file keeps its
        // bytes. Discard can therefore bring back 250 from it, and neither click sends a
        // configuration.
        PageTest::button(&page, "Default")->click();
        QCOMPARE(intBox(page, 0), 100);
        QCOMPARE(intBox(page, 2), 3);
        QCOMPARE(intBox(page, 4), 0);
        QCOMPARE(dir.readFile("plot.ini"), kStored);
        QSignalSpy back(&page, &QSlide::sendBackToMain);
        PageTest::button(&page, "Discard")->click();
        QCOMPARE(back.count(), 1);
        QCOMPARE(intBox(page, 0), 250);
        QCOMPARE(intBox(page, 4), 2);
        QCOMPARE(sent.count(), 0);
    }

    void backActionDropsEdits()
    {
        TestWorkDir dir;
        QVERIFY(dir.writeFile("plot.ini", kStored));
        MPlotSettingsGui page(nullptr);
        page.loadConfig(false);
        static_cast<QSpinBox *>(boxes(page).at(0))->setValue(900);
        page.backToMain();
        QCOMPARE(intBox(page, 0), 250);
        QCOMPARE(dir.readFile("plot.ini"), kStored);
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included after
// it.
QTEST_MAIN(TstPlotSettingsGui)
#include "tst_plotsettingsgui.moc"
