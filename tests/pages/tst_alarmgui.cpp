/*
 * Drives the alarm settings page through its child widgets and buttons, and checks the widgets,
 * the signals it emits and the alarm.ini it reads and writes. Each test makes a TestWorkDir before
 * the page, and those that need stored settings write the file there before calling loadConfig(),
 * which takes no path. Signal spies are attached just before the action under test, so earlier
 * steps are not counted.
 */
#include "malarmgui.h"
#include "pagesmetatypes.h"
#include "pagetest.h"
#include "testworkdir.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

namespace {
// Every value differs from the page's defaults (beep on, no sound file, 300), so a field that was
// not loaded shows up.
const QByteArray kStored = "[Alarm]\nSystemBeep=false\nSoundFile=/sounds/siren.wav\nInterval=1200\n";

struct AlarmPage
{
    MAlarmGui page{nullptr};
    QCheckBox *beep() { return page.findChild<QCheckBox *>(); }
    // A QSpinBox holds a QLineEdit of its own, so this depends on findChild() meeting the page's
    // field first.
    QLineEdit *file() { return page.findChild<QLineEdit *>(); }
    QSpinBox *interval() { return page.findChild<QSpinBox *>(); }
    QPushButton *search() { return PageTest::button(&page, "Search sound.."); }
    // The sound-file controls are shown, not merely not yet placed on screen.
    bool soundControlsShown()
    {
        return !search()->isHidden() && !file()->isHidden();
    }
};
} // namespace

class TstAlarmGui : public QObject
{
    Q_OBJECT
private slots:
    // Signal spies store custom argument types as QVariants, so the types must be registered
    // before a spy is made.
    void initTestCase() { registerPagesMetaTypes(); }

    void withoutFileStartUpShowsDefaultsSendsNothing()
    {
        TestWorkDir dir;
        AlarmPage p;
        QSignalSpy sent(&p.page, &MAlarmGui::sendSettings);
        p.page.loadConfig(true);
        QCOMPARE(sent.count(), 0);
        QVERIFY(p.beep()->isChecked());
        QVERIFY(!p.soundControlsShown());
        QCOMPARE(p.interval()->value(), 300);
        QVERIFY(!p.file()->isEnabled());
    }

    void storedRecordShownAndSentOnce()
    {
        TestWorkDir dir;
        QVERIFY(dir.writeFile("alarm.ini", kStored));
        AlarmPage p;
        QSignalSpy sent(&p.page, &MAlarmGui::sendSettings);
        p.page.loadConfig(true);
        QCOMPARE(sent.count(), 1);
        const MAlarmSettingsStruct a = sent.at(0).at(0).value<MAlarmSettingsStruct>();
        QVERIFY(!a.SystemBeep);
        QCOMPARE(a.SoundFile, QString("/sounds/siren.wav"));
        QCOMPARE(a.Interval, 1200);
        QVERIFY(!p.beep()->isChecked());
        QVERIFY(p.soundControlsShown());
        QCOMPARE(p.file()->text(), a.SoundFile);
    }

    // The path stays in the hidden field and is saved with the record.
    void beepHidesSoundFileWhichIsStillSaved()
    {
        TestWorkDir dir;
        QVERIFY(dir.writeFile("alarm.ini", kStored));
        AlarmPage p;
        p.page.loadConfig(false);
        p.beep()->setChecked(true);
        QVERIFY(!p.soundControlsShown());
        p.beep()->setChecked(false);
        QVERIFY(p.soundControlsShown());
        p.beep()->setChecked(true);
        // 99999 is the box's upper bound, so it is taken without being clamped.
        p.interval()->setValue(99999);
        QSignalSpy sent(&p.page, &MAlarmGui::sendSettings);
        QSignalSpy back(&p.page, &QSlide::sendBackToMain);
        PageTest::button(&p.page, "Save")->click();
        QCOMPARE(sent.count(), 1);
        QCOMPARE(back.count(), 1);
        // The comparison covers the whole group, so a missing or an extra key fails too.
        const QMap<QString, QString> expected{
            {"SystemBeep", "true"}, {"SoundFile", "/sounds/siren.wav"}, {"Interval", "99999"}};
        QCOMPARE(PageTest::iniGroup("alarm.ini", "Alarm"), expected);
    }

    void soundFileChosen()
    {
        TestWorkDir dir;
        QVERIFY(dir.writeFile("siren.wav", "RIFF"));
        AlarmPage p;
        p.beep()->setChecked(false);
        {
            // Must exist before the click: the dialog runs its own event loop inside click(), and
            // the answer's timer acts from there.
            PageTest::FileDialogAnswer answer(dir.filePath("siren.wav"));
            p.search()->click();
            QCOMPARE(answer.captions, QStringList{"Search sound file"});
        }
        QCOMPARE(p.file()->text(), dir.filePath("siren.wav"));
        {
            // An empty path makes the helper cancel. The braces matter, as cancel(QString()) would
            // declare a function.
            PageTest::FileDialogAnswer cancel{QString()};
            p.search()->click();
            QCOMPARE(cancel.captions.size(), 1);
        }
        // Cancelling must keep the file chosen before.
        QCOMPARE(p.file()->text(), dir.filePath("siren.wav"));
    }

    void intervalBoxBounds()
    {
        TestWorkDir dir;
        AlarmPage p;
        QCOMPARE(p.interval()->minimum(), 100);
        QCOMPARE(p.interval()->maximum(), 99999);
    }

    void defaultThenDiscardShowsFile()
    {
        TestWorkDir dir;
        QVERIFY(dir.writeFile("alarm.ini", kStored));
        AlarmPage p;
        p.page.loadConfig(false);
        QSignalSpy sent(&p.page, &MAlarmGui::sendSettings);
        PageTest::button(&p.page, "Default")->click();
        QVERIFY(p.beep()->isChecked());
        QCOMPARE(p.file()->text(), QString());
        QCOMPARE(p.interval()->value(), 300);
        // Default changes the widgets and leaves the file alone, which is why Discard can bring
        // the stored values back.
        QCOMPARE(dir.readFile("alarm.ini"), kStored);
        PageTest::button(&p.page, "Discard")->click();
        QVERIFY(!p.beep()->isChecked());
        QCOMPARE(p.file()->text(), QString("/sounds/siren.wav"));
        QCOMPARE(sent.count(), 0);
    }

    // Without a file, Discard keeps whatever the page held.
    void discardWithoutFileKeepsPage()
    {
        TestWorkDir dir;
        AlarmPage p;
        // 700 differs from the default of 300, so a Discard that reset the page would be noticed.
        p.interval()->setValue(700);
        PageTest::button(&p.page, "Discard")->click();
        QCOMPARE(p.interval()->value(), 700);
    }
};

QTEST_MAIN(TstAlarmGui)
#include "tst_alarmgui.moc"
