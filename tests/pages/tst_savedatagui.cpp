/*
 * Tests the page that sets up and starts measurement recordings, from the path preview to the
 * files on disk. SavePage joins a work directory, a CData store and the page. Settings travel from
 * the store to the widgets through setSettingsToGui(), and back to the store when a button saves
 * them or starts a recording. Constructing the page also loads the configuration file into the
 * store, so a file meant to be read has to be written first.
 */
#include "cconfigfile.h"
#include "cdata.h"
#include "msavedatagui.h"
#include "pagetest.h"
#include "testworkdir.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

namespace {
// The page on a data store recording a one-module device.
struct SavePage
{
    // The channel layout is set on the store before the page is built on it.
    SavePage()
    {
        data.channelsPerTemperature = 3;
        data.setChannelCount(4);
        page = std::make_unique<MSaveDataGui>(nullptr, &data);
    }
    // Gives null when no child of that type has the name. The helpers below use the result
    // directly, so the object names have to match those set in the page.
    template <class T>
    T *child(const char *name) { return page->findChild<T *>(QLatin1String(name)); }
    QString preview() { return child<QLabel>("completePathValueLabel")->text(); }
    QLineEdit *name() { return child<QLineEdit>("fileNameEdit"); }
    QComboBox *prefix() { return child<QComboBox>("filePrefixCombo"); }
    QComboBox *type() { return child<QComboBox>("fileTypeCombo"); }
    QSpinBox *counter() { return child<QSpinBox>("fileCounterSpin"); }
    // The boxes come in the order hours, minutes, seconds, milliseconds, which the averaging test
    // relies on when it indexes them.
    QList<QSpinBox *> timeBoxes() { return child<QWidget>("averageBox")->findChildren<QSpinBox *>(); }
    // Finds a button by its exact text and returns null if there is none. Callers use the result
    // unchecked, so the text has to match to the colon.
    QRadioButton *radio(const QString &text)
    {
        for (QRadioButton *r : page->findChildren<QRadioButton *>())
            if (r->text() == text)
                return r;
        return nullptr;
    }
    // Puts the settings into the store first and then has the page show them, the same way stored
    // settings reach the widgets. The name part is always "probe"; fields not set here, such as
    // the counter, keep their values.
    void show(const QString &folder, int prefixType, int fileType)
    {
        data.saveSettings.folder = folder;
        data.saveSettings.prefixType = prefixType;
        data.saveSettings.fileType = fileType;
        data.saveSettings.fileNamePart = QStringLiteral("probe");
        page->setSettingsToGui();
    }
    void start() { PageTest::button(page.get(), "Start saving measurement")->click(); }

    // The order of these members matters. The directory comes first, so it is there before the
    // page looks for its configuration file, and the page comes last, so it is destroyed before
    // the store it points to.
    TestWorkDir dir;
    CData data{nullptr};
    std::unique_ptr<MSaveDataGui> page;
};

QStringList measurementFiles(const QString &folder)
{
    return QDir(folder).entryList({"*.csv", "*.xls"}, QDir::Files, QDir::Name);
}
} // namespace

class TstSaveDataGui : public QObject
{
    Q_OBJECT
private slots:
    void preview_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("prefix");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("expected");
        // The first two rows expect the same path: a slash is added only when the folder lacks
        // one. An empty folder gets none, so the path does not turn into one at the root.
        QTest::newRow("date, csv, no slash") << "/data/runs" << 0 << 0 << "/data/runs/yyyy-MM-dd_hh-mm-ss_probe.csv";
        QTest::newRow("folder ending in slash") << "/data/runs/" << 0 << 0 << "/data/runs/yyyy-MM-dd_hh-mm-ss_probe.csv";
        QTest::newRow("empty folder") << "" << 0 << 0 << "yyyy-MM-dd_hh-mm-ss_probe.csv";
        // The counter prefix is padded to four digits, so 0 reads 0000.
        QTest::newRow("counter, xls") << "/data" << 1 << 1 << "/data/0000_probe.xls";
    }
    void preview()
    {
        QFETCH(QString, folder);
        QFETCH(int, prefix);
        QFETCH(int, type);
        QFETCH(QString, expected);
        SavePage p;
        p.show(folder, prefix, type);
        QCOMPARE(p.preview(), expected);
        // isHidden() reports the page's own choice for the counter box. isVisible() would be false
        // in each row, since the page itself is never shown.
        QCOMPARE(p.counter()->isHidden(), prefix != 1);
    }

    void directoryChosenOnlyWhenItExists()
    {
        SavePage p;
        p.show(p.dir.path(), 0, 0);
        QVERIFY(QDir(p.dir.path()).mkdir("runs"));
        {
            // Each answer lives only inside its braces, so the first is gone before the second
            // click gets its own.
            PageTest::FileDialogAnswer answer(p.dir.filePath("runs"));
            PageTest::button(p.page.get(), "Change Directory")->click();
            QCOMPARE(answer.captions, QStringList{"Change Directory"});
        }
        QCOMPARE(p.preview(), p.dir.filePath("runs") + "/yyyy-MM-dd_hh-mm-ss_probe.csv");
        {
            // A null string stands for a cancelled dialog, after which the folder chosen before
            // has to remain.
            PageTest::FileDialogAnswer cancel{QString()};
            PageTest::button(p.page.get(), "Change Directory")->click();
        }
        QCOMPARE(p.preview(), p.dir.filePath("runs") + "/yyyy-MM-dd_hh-mm-ss_probe.csv");
    }

    void forbiddenCharactersRemoved()
    {
        SavePage p;
        p.show("/d", 0, 0);
        p.name()->setText("a:b*c");
        QCOMPARE(p.name()->text(), QString("abc"));
        QCOMPARE(p.preview(), QString("/d/yyyy-MM-dd_hh-mm-ss_abc.csv"));
        // Nine forbidden characters stand before the x, and only the x may be left.
        p.name()->setText(QStringLiteral("\\/:*?\"<>|x"));
        QCOMPARE(p.name()->text(), QString("x"));
    }

    void nameAtMost230Characters()
    {
        SavePage p;
        // One character over the limit, so exactly one is cut off.
        p.name()->setText(QString(231, 'n'));
        QCOMPARE(p.name()->text().size(), 230);
    }

    void averagingTimeToStoreAndBack()
    {
        SavePage p;
        const QList<QSpinBox *> t = p.timeBoxes();
        // Checked before the list is indexed up to t[3].
        QCOMPARE(t.size(), 4);
        t[0]->setValue(1);
        t[1]->setValue(2);
        t[2]->setValue(3);
        t[3]->setValue(4);
        p.radio("Average by time:")->setChecked(true);
        QVERIFY(t[0]->isEnabled());
        PageTest::button(p.page.get(), "Save settings persistent")->click();
        // 1 h, 2 min, 3 s and 4 ms give 3600000 + 120000 + 3000 + 4 = 3723004 milliseconds.
        QCOMPARE(p.data.saveSettings.averageTime, 3723004u);
        QCOMPARE(p.data.saveSettings.averageSelected, qint16(2));
        // 400000000 ms are 111 h, 6 min and 40 s. The hour box stops at 100, and the 11 hours it
        // cannot show are dropped rather than carried into the minutes.
        p.data.saveSettings.averageTime = 400000000;
        p.page->setSettingsToGui();
        QCOMPARE(t[0]->value(), 100);
        QCOMPARE(t[1]->value(), 6);
        QCOMPARE(t[2]->value(), 40);
        QCOMPARE(t[3]->value(), 0);
        // A stored 0 leaves the boxes as they were.
        p.data.saveSettings.averageTime = 0;
        p.page->setSettingsToGui();
        QCOMPARE(t[1]->value(), 6);
    }

    void averageModeEnablesItsControls()
    {
        SavePage p;
        const QList<QSpinBox *> t = p.timeBoxes();
        p.radio("Average by value:")->setChecked(true);
        QVERIFY(!t[0]->isEnabled());
        p.radio("No average")->setChecked(true);
        QVERIFY(!t[0]->isEnabled());
        // 7 matches none of the three modes. "No average" was checked just before, so the page has
        // to clear an existing choice, not merely refrain from making one.
        p.data.saveSettings.averageSelected = 7;
        p.page->setSettingsToGui();
        for (const char *text : {"No average", "Average by value:", "Average by time:"})
            QVERIFY(!p.radio(QLatin1String(text))->isChecked());
    }

    void persistentSettingsKeyByKey()
    {
        SavePage p;
        p.show("/d/e", 1, 1);
        p.counter()->setValue(42);
        // This amount must not turn up in the file: the map below is compared as a whole and has
        // no key for it, so an extra key fails the test as much as a missing one.
        p.page->setAverageValue(16);
        p.radio("Average by value:")->setChecked(true);
        PageTest::button(p.page.get(), "Save settings persistent")->click();
        QSettings file(CConfigFile::fileName(), QSettings::IniFormat);
        const QMap<QString, QString> expected{
            {"LogFileAsIdx", "1"}, {"LogFilePrFixIdx", "1"}, {"LogFileCount", "42"}, {"LogFileName", "probe"},
            {"LogFileIn", "/d/e/0042_probe.xls"}, {"LogFilePath", "/d/e"}, {"measurementSamplingRate", "0"},
            {"averageSelected", "1"}};
        QMap<QString, QString> actual;
        // childKeys() lists only keys outside any group, which is where the page stores its
        // settings.
        for (const QString &key : file.childKeys())
            actual.insert(key, file.value(key).toString());
        QCOMPARE(actual, expected);
        // Read back by a page of its own.
        CData other(nullptr);
        MSaveDataGui again(nullptr, &other);
        // Nothing was called on the second page: its constructor alone has filled the new store
        // from the file.
        QCOMPARE(other.saveSettings.fileCounter, 42);
        QCOMPARE(other.saveSettings.folder, QString("/d/e"));
        QCOMPARE(other.saveSettings.completePathText, QString("/d/e/0042_probe.xls"));
    }

    // Missing keys fall back; indexes no item has read as the first item.
    void loadFallbacks()
    {
        TestWorkDir dir;
        // Type index 5 has no item and becomes 0, hence the .csv ending below. Folder, name and
        // counter have no key here and take their defaults.
        QVERIFY(dir.writeFile("ConfigFile.ini", "LogFileAsIdx=5\nLogFilePrFixIdx=1\nGuiSize=30\n"));
        CData data(nullptr);
        MSaveDataGui page(nullptr, &data);
        QCOMPARE(data.saveSettings.fileType, 0);
        QCOMPARE(data.saveSettings.folder, QDir::homePath());
        // The fallback path is a fixed pattern beginning with "Counter_", unlike the preview,
        // which shows a number such as 0000 in counter mode.
        QCOMPARE(data.saveSettings.completePathText, QDir::homePath() + "/Counter_5KLV*.csv");
        QCOMPARE(data.saveSettings.fileCounter, 0);
    }

    void defaultThenCancelShowsStore()
    {
        SavePage p;
        p.show("/d", 1, 1);
        QSignalSpy back(p.page.get(), &QSlide::sendBackToMain);
        // Default changes the widgets but not the store, where the name is still "probe". That is
        // what lets Cancel show the old settings again.
        PageTest::button(p.page.get(), "Default")->click();
        QCOMPARE(p.name()->text(), QString("5KLV"));
        QCOMPARE(p.prefix()->currentIndex(), 0);
        QCOMPARE(p.data.saveSettings.fileNamePart, QString("probe"));
        PageTest::button(p.page.get(), "Cancel")->click();
        QCOMPARE(back.count(), 1);
        QCOMPARE(p.name()->text(), QString("probe"));
        QCOMPARE(p.type()->currentIndex(), 1);
    }

    // The counter shown follows the recorder, so a second start never hands
    // back a number already used, and the first file stays as it was.
    void counterRecordings()
    {
        SavePage p;
        p.show(p.dir.path(), 1, 0);
        p.counter()->setValue(7);
        QSignalSpy back(p.page.get(), &QSlide::sendBackToMain);
        p.start();
        QVERIFY(p.data.saving);
        QCOMPARE(back.count(), 1);
        QCOMPARE(measurementFiles(p.dir.path()), QStringList{"0007_probe.csv"});
        QCOMPARE(p.counter()->value(), 8);
        // The preview names the next file as it will be written.
        QCOMPARE(p.preview(), p.dir.path() + "/0008_probe.csv");
        // The recording is ended before its file is read, so the bytes kept in first are the
        // finished content.
        p.data.StopScan();
        const QByteArray first = p.dir.readFile("0007_probe.csv");
        QVERIFY(!first.isEmpty());
        // The counter is not touched between the starts: 7 went into the first file, the page
        // moved on to 8 by itself, and after this one it shows 9.
        p.start();
        p.data.StopScan();
        QCOMPARE(measurementFiles(p.dir.path()), (QStringList{"0007_probe.csv", "0008_probe.csv"}));
        QCOMPARE(p.dir.readFile("0007_probe.csv"), first);
        QCOMPARE(p.counter()->value(), 9);
    }

    void dateTimeRecordings()
    {
        SavePage p;
        p.show(p.dir.path(), 0, 0);
        p.start();
        p.data.StopScan();
        QStringList files = measurementFiles(p.dir.path());
        QCOMPARE(files.size(), 1);
        const QRegularExpression name("^\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d_probe\\.csv$");
        QVERIFY2(name.match(files.at(0)).hasMatch(), qPrintable(files.at(0)));
        // The preview is the name written, with the date and time as a pattern.
        QCOMPARE(p.preview(), p.dir.path() + "/yyyy-MM-dd_hh-mm-ss_probe.csv");
        // The sizes agree because the pattern yyyy-MM-dd_hh-mm-ss and a real time stamp both take
        // 19 characters; the 1 is the slash after the folder.
        QCOMPARE(p.preview().size(), p.dir.path().size() + 1 + files.at(0).size());
        const QString firstName = files.at(0);
        const QByteArray first = p.dir.readFile(firstName);
        // This start can fall within the same second as the first. Even then a second file has to
        // appear and the first has to keep its name and content.
        p.start();
        p.data.StopScan();
        files = measurementFiles(p.dir.path());
        QCOMPARE(files.size(), 2);
        QVERIFY(files.contains(firstName));
        QCOMPARE(p.dir.readFile(firstName), first);
    }

    void missingFolderWarnsAndStartsNothing_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("missing") << "no/such/folder";
        QTest::newRow("a file") << "ConfigFile.ini";
    }
    void missingFolderWarnsAndStartsNothing()
    {
        QFETCH(QString, folder);
        SavePage p;
        // Gives the "a file" row a path that exists but is not a directory. In the "missing" row
        // nothing exists at the path.
        QVERIFY(p.dir.writeFile("ConfigFile.ini", "LogFileCount=3\n"));
        p.show(p.dir.filePath(folder), 1, 0);
        p.counter()->setValue(3);
        QSignalSpy back(p.page.get(), &QSlide::sendBackToMain);
        QSignalSpy started(&p.data, &CData::saveStarted);
        // Has to exist before start(), because the warning comes up during that call.
        PageTest::MessageBoxAnswer answer;
        p.start();
        QCOMPARE(answer.titles, QStringList{"Warning"});
        QVERIFY2(answer.texts.at(0).contains(folder), qPrintable(answer.texts.at(0)));
        QVERIFY2(answer.texts.at(0).contains("Change Directory"), qPrintable(answer.texts.at(0)));
        // "no" is the first part of the missing path, so it would exist if any of the path had
        // been created.
        QVERIFY2(!QFileInfo(p.dir.filePath("no")).exists(), "a folder the operator chose was made");
        QVERIFY(answer.plain.at(0));
        QVERIFY(!p.data.saving);
        QCOMPARE(started.count(), 0);
        QCOMPARE(back.count(), 0);
        QCOMPARE(p.data.saveSettings.fileCounter, 3);
        QCOMPARE(measurementFiles(p.dir.path()), QStringList());
    }

    // A new user's desktop may not exist yet: the default folder is made at
    // the first recording, and the file goes there.
    void missingDefaultFolderIsMade()
    {
        SavePage p;
        // What differs from a chosen folder is that it equals defaultFolder. Both levels, home and
        // Desktop, are missing in the work directory, so the whole path has to be made.
        p.data.defaultFolder = p.dir.filePath("home/Desktop");
        p.show(p.data.defaultFolder, 1, 0);
        p.start();
        QVERIFY(p.data.saving);
        p.data.StopScan();
        QCOMPARE(measurementFiles(p.data.defaultFolder), QStringList{"0000_probe.csv"});
    }

    void methodReportedGoesToStoreAtOnce()
    {
        SavePage p;
        // No button is clicked: the method goes straight into the store. The name carries a tag so
        // that the label check below can tell plain text from rich text, where <b> would vanish
        // from view.
        p.page->setAverageMethod(3, "RMS <b>");
        QCOMPARE(p.data.saveSettings.averageMethod, qint16(3));
        QCOMPARE(p.data.saveSettings.averageName, QString("RMS <b>"));
        bool shown = false;
        for (QLabel *label : p.page->findChildren<QLabel *>())
            shown = shown || (label->text() == "Method: RMS <b>" && label->textFormat() == Qt::PlainText);
        QVERIFY(shown);
    }

    void amountBeforeAnyReportIsZero()
    {
        SavePage p;
        p.show(p.dir.path(), 1, 0);
        p.radio("Average by value:")->setChecked(true);
        // The 99 is a decoy in the store. Starting copies the amount from the page, which is 0 as
        // long as setAverageValue() has not been called.
        p.data.saveSettings.averageAmount = 99;
        p.start();
        p.data.StopScan();
        QCOMPARE(p.data.saveSettings.averageAmount, 0);
    }
};

QTEST_MAIN(TstSaveDataGui)
#include "tst_savedatagui.moc"
