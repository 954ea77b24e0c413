/*
 * Checks how settings are read from and written to an ini file, comparing the results with a
 * separate QSettings object and with the raw bytes on disk. Each test creates a TestWorkDir first
 * and then, where it needs one, the ini file, so the CConfigFile made afterwards starts from a
 * known state. Writes are judged only after sync(), whose result also tells whether they reached
 * the file.
 */
#include "cconfigfile.h"
#include "memorylimit.h"
#include "testworkdir.h"

#include <QtTest>

class TstConfigFile : public QObject
{
    Q_OBJECT
private slots:
    void readsBothSpellingsOfGeneral_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("top level as [General]") << QByteArray("[General]\nLogFileCount=7\n") << 7;
        // QSettings keeps [General] for keys without a group and writes a group really named
        // General as [%General], so this key is General/LogFileCount to QSettings.
        QTest::newRow("a group named General") << QByteArray("[%General]\nLogFileCount=8\n") << 8;
        QTest::newRow("top level wins") << QByteArray("[General]\nLogFileCount=9\n\n[%General]\nLogFileCount=1\n") << 9;
        // The -1 is the default that the test passes to get(); a key found only in another group
        // counts as missing.
        QTest::newRow("missing key") << QByteArray("[SavePlot]\nLogFileCount=5\n") << -1;
        // A key that is present but not convertible gives 0, not the default of -1.
        QTest::newRow("not a number") << QByteArray("[General]\nLogFileCount=abc\n") << 0;
        // 99999999999 is above the qint32 maximum of 2147483647, so the conversion fails and gives
        // 0 as well.
        QTest::newRow("out of range") << QByteArray("[General]\nLogFileCount=99999999999\n") << 0;
    }

    void readsBothSpellingsOfGeneral()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, expected);
        TestWorkDir work;
        QVERIFY(work.writeFile(CConfigFile::fileName(), text));
        const CConfigFile config;
        QCOMPARE(config.get<qint32>("LogFileCount", -1), expected);
    }

    // Writing moves a key to the top level and keeps every other group.
    void writesTopLevelAndKeepsOthers()
    {
        TestWorkDir work;
        QVERIFY(work.writeFile(CConfigFile::fileName(),
                               "[%General]\nLogFileCount=3\nGuiSize=30\n\n[SavePlot]\nplotWidth=640\n"));
        CConfigFile config;
        QVERIFY(CConfigFile::exists());
        config.setValue("LogFileCount", 4);
        QVERIFY(config.sync());
        // A plain QSettings shows the real place of each key, which CConfigFile hides by accepting
        // both spellings.
        QSettings raw(CConfigFile::fileName(), QSettings::IniFormat);
        QCOMPARE(raw.value("LogFileCount").toInt(), 4);
        // The old copy has to go when the key moves up, or the file would hold two values, 3 and
        // 4, for one setting.
        QVERIFY(!raw.contains("General/LogFileCount"));
        QCOMPARE(raw.value("General/GuiSize").toInt(), 30);
        QCOMPARE(config.value("GuiSize").toInt(), 30);
        QVERIFY(config.contains("GuiSize"));
        QCOMPARE(config.groupValue("SavePlot", "plotWidth").toInt(), 640);
        config.setGroupValue("SavePlot", "plotHeight", 480);
        QVERIFY(config.sync());
        const QByteArray text = work.readFile(CConfigFile::fileName());
        QVERIFY2(text.startsWith("[General]\nLogFileCount=4\n"), text.constData());
        QVERIFY2(text.contains("plotHeight=480"), text.constData());
    }

    void missingFile()
    {
        TestWorkDir work;
        QVERIFY(!CConfigFile::exists());
        const CConfigFile config;
        QVERIFY(!config.contains("GuiSize"));
        QCOMPARE(config.value("GuiSize", 60).toInt(), 60);
        // Looking up values must not create the file as a side effect.
        QVERIFY(!CConfigFile::exists());
    }

    // A serialized value under any key reads as missing, and the file stays
    // usable for writing.
    void serializedValueIsMissing()
    {
        // The limit of 1 << 30 bytes, 1 GiB, is set before the file is read, so that reading the
        // value cannot take more memory than that.
        limitAddressSpace(qint64(1) << 30);
        TestWorkDir work;
        QVERIFY(work.writeFile("ConfigFile.ini",
                               "[General]\nLogFileCount=@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xf0)\nGuiSize=2\n"));
        CConfigFile config;
        // The default of 7 comes back here, unlike plain text that is not a number, which reads as
        // 0. The key beside it still reads as 2.
        QCOMPARE(config.get<int>("LogFileCount", 7), 7);
        QCOMPARE(config.get<int>("GuiSize", 0), 2);
        config.setValue("LogFileCount", 8);
        QVERIFY(config.sync());
        // A new object has to load the value from disk, so this does not just see what the first
        // one holds in memory.
        QCOMPARE(CConfigFile().get<int>("LogFileCount", 0), 8);
    }

    void unwritableFileIsReported()
    {
        TestWorkDir work;
        // A folder cannot be opened as a file for writing, so the failure does not depend on the
        // user's permissions.
        QVERIFY(QDir(work.path()).mkdir(CConfigFile::fileName())); // a folder in its place
        CConfigFile config;
        config.setValue("LogFileCount", 1);
        QVERIFY(!config.sync());
    }
};

QTEST_GUILESS_MAIN(TstConfigFile)
#include "tst_configfile.moc"
