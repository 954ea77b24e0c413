/*
 * Checks how MApplicationStyle turns a size number into the application's style sheet, and how it
 * loads that number from ConfigFile.ini and stores it again on destruction. Setting a size and
 * loading one are announced by different signals, which the spies keep apart. The style sheet
 * belongs to the one QApplication and so carries over between tests, while each test gets its own
 * working directory for the settings.
 */
#include "mapplicationstyle.h"
#include "testworkdir.h"

#include <QApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTest>

namespace {
// The hover rules are expected on this architecture only, so the data rows take their expectation
// from here instead of a fixed true.
bool onX86_64()
{
    return QSysInfo::currentCpuArchitecture() == QLatin1String("x86_64");
}
const char *const kHoverRule = "QPushButton:hover";
} // namespace

class TestApplicationStyle : public QObject
{
    Q_OBJECT
private slots:
    void styleSheetFollowsTheSize_data();
    void styleSheetFollowsTheSize();
    void startsNormalWithoutSettings();
    void storedSizeIsLoaded_data();
    void storedSizeIsLoaded();
    void sizeInForceIsStoredAtTheEnd();
};

void TestApplicationStyle::styleSheetFollowsTheSize_data()
{
    // The tablet look and the hover rules are decided separately. Only 30 and 60 give the tablet
    // look, while 45 gets hover rules without it; 29 and -30 get neither.
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("tablet");
    QTest::addColumn<bool>("hoverRules");
    QTest::newRow("Normal") << 0 << false << false;
    QTest::newRow("Large") << 30 << true << onX86_64();
    QTest::newRow("ExtraLarge") << 60 << true << onX86_64();
    QTest::newRow("29 stays plain") << 29 << false << false;
    QTest::newRow("45 plain with hover rules") << 45 << false << onX86_64();
    QTest::newRow("negative") << -30 << false << false;
}

void TestApplicationStyle::styleSheetFollowsTheSize()
{
    QFETCH(int, size);
    QFETCH(bool, tablet);
    QFETCH(bool, hoverRules);
    TestWorkDir work;
    QVERIFY(work.isValid());
    MApplicationStyle style;
    QSignalSpy applied(&style, &MApplicationStyle::sizeChanged);
    QSignalSpy loaded(&style, &MApplicationStyle::sendGuiSize);
    style.setGuiSizeState(size);
    QCOMPARE(applied.count(), 1);
    // Setting a size must not look like loading one: sendGuiSize is left to loadSettings().
    QCOMPARE(loaded.count(), 0);
    QCOMPARE(int(style.getGuiSizeState()), size);

    const QString sheet = qApp->styleSheet();
    // The sheet is filled in from a template, so a remaining percent sign would mean a value was
    // not put in.
    QVERIFY2(!sheet.contains('%'), "a placeholder is left in the style sheet");
    QCOMPARE(sheet.contains(kHoverRule), hoverRules);
    if (tablet) {
        // Only the icon size and minimum height follow the number: 30 gives "icon-size: 30px".
        // Font size and padding stay at 20px for both tablet sizes.
        const QString px = QString::number(size) + "px";
        QVERIFY(sheet.contains("icon-size: " + px));
        QVERIFY(sheet.contains("min-height: " + px));
        QVERIFY(sheet.contains("font-size: 20px"));
        QVERIFY(sheet.contains("font-family: Arial"));
        QVERIFY(sheet.contains("padding: 20px"));
        QVERIFY(sheet.contains("QWidget#iconWidget"));
    } else {
        // Tested as a prefix, because at 45 the hover rules may follow the empty rule.
        QVERIFY2(sheet.startsWith("QWidget {}"), "the plain look is not the empty style");
        QVERIFY(!sheet.contains("icon-size"));
    }
    // Going back to Normal removes the tablet look.
    style.setGuiSizeState(MApplicationStyle::Normal);
    QVERIFY(!qApp->styleSheet().contains("icon-size"));
}

void TestApplicationStyle::startsNormalWithoutSettings()
{
    TestWorkDir work;
    QVERIFY(work.isValid());
    MApplicationStyle style;
    QCOMPARE(style.getGuiSizeState(), MApplicationStyle::Normal);
    QSignalSpy loaded(&style, &MApplicationStyle::sendGuiSize);
    style.loadSettings();
    // Loading reports its result even when there is no file and the size stays as it was, so a
    // listener can rely on one signal per load.
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(loaded.first().first().value<MApplicationStyle::GuiSizeStates>(), MApplicationStyle::Normal);
    QVERIFY(!qApp->styleSheet().contains("icon-size"));
}

void TestApplicationStyle::storedSizeIsLoaded_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("size");
    // QSettings reads the INI section [General] as keys without a group, and writes a group really
    // called General as [%General]. The first two rows are therefore different keys, GuiSize and
    // General/GuiSize, and both must be understood.
    QTest::newRow("top-level key") << QByteArray("[General]\nGuiSize=30\n") << 30;
    QTest::newRow("group named General") << QByteArray("[%General]\nGuiSize=60\n") << 60;
    // A number that matches no named size is passed through as it is, not rounded to 30 or 60.
    QTest::newRow("odd number kept") << QByteArray("[General]\nGuiSize=45\n") << 45;
    // Text that is no number ends up as 0, which is Normal.
    QTest::newRow("garbage is Normal") << QByteArray("[General]\nGuiSize=big\n") << 0;
    QTest::newRow("other keys only") << QByteArray("[General]\nLogFileCount=3\n") << 0;
}

void TestApplicationStyle::storedSizeIsLoaded()
{
    QFETCH(QByteArray, file);
    QFETCH(int, size);
    TestWorkDir work;
    QVERIFY(work.isValid());
    QVERIFY(work.writeFile("ConfigFile.ini", file));
    MApplicationStyle style;
    QSignalSpy loaded(&style, &MApplicationStyle::sendGuiSize);
    style.loadSettings();
    QCOMPARE(int(style.getGuiSizeState()), size);
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(int(loaded.first().first().value<MApplicationStyle::GuiSizeStates>()), size);
}

void TestApplicationStyle::sizeInForceIsStoredAtTheEnd()
{
    TestWorkDir work;
    QVERIFY(work.isValid());
    // The other entries are there to show that storing the size leaves them alone.
    QVERIFY(work.writeFile("ConfigFile.ini", "[General]\nLogFileCount=3\n\n[SavePlot]\nDir=x\n"));
    {
        // The size is written when the style object is destroyed, so the block must end before the
        // file is read below.
        MApplicationStyle style;
        style.loadSettings();
        style.setGuiSizeState(MApplicationStyle::ExtraLarge);
    }
    QSettings file("ConfigFile.ini", QSettings::IniFormat);
    QCOMPARE(file.value("GuiSize").toInt(), 60);
    // The size must be stored as a top-level key, even though a group named General is accepted
    // when loading.
    QVERIFY2(!file.contains("General/GuiSize"), "the size went into a group named General");
    QCOMPARE(file.value("LogFileCount").toInt(), 3);
    QCOMPARE(file.value("SavePlot/Dir").toString(), QString("x"));
}

QTEST_MAIN(TestApplicationStyle)
#include "tst_applicationstyle.moc"
