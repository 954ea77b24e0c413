/*
 * Checks how two settings records start, load and save through INI files, including files that are
 * absent, partial or damaged. The tests use bare file names, so a TestWorkDir has to exist before
 * the first load or save. The load result tells two cases apart: a file that cannot be read
 * returns false and leaves the record alone, while a readable one replaces the fields, with
 * defaults for absent keys.
 */
#include "mnetworkconfigstruct.h"
#include "msaveconfigstruct.h"
#include "testworkdir.h"

#include <QtTest>

class TstEngineConfigRecords : public QObject
{
    Q_OBJECT
private slots:
    void defaults()
    {
        const MSaveConfigStruct save;
        QCOMPARE(save.numeric, 10);
        QCOMPARE(save.plot, 1);
        const MNetworkConfigStruct net;
        QCOMPARE(net.Port, 3333);
        QCOMPARE(net.IP, QStringLiteral("127.0.0.1"));
        QVERIFY(net.UseDefaultConfig);
    }

    void missingKeyTakesDefault()
    {
        TestWorkDir work;
        QVERIFY(work.isValid());
        QVERIFY(work.writeFile("conf.ini", "[Average]\nplot=5\n"));
        MSaveConfigStruct c;
        // Differs from the default on purpose: the file has no such key, so loading must put 10
        // here and not keep 99.
        c.numeric = 99;
        QVERIFY(c.loadFromFile("conf.ini", QSettings::IniFormat));
        QCOMPARE(c.numeric, 10);
        QCOMPARE(c.plot, 5);
    }

    void missingFileKeepsValues()
    {
        TestWorkDir work;
        MNetworkConfigStruct n;
        // None of these values is a default, so a failed load that reset the record would show.
        n.Port = 4000;
        n.IP = "127.0.0.2";
        n.UseDefaultConfig = false;
        QVERIFY(!n.loadFromFile("network.ini", QSettings::IniFormat));
        QCOMPARE(n.Port, 4000);
        QCOMPARE(n.IP, QStringLiteral("127.0.0.2"));
        QVERIFY(!n.UseDefaultConfig);
        MSaveConfigStruct c;
        c.plot = 7;
        QVERIFY(!c.loadFromFile("conf.ini", QSettings::IniFormat));
        QCOMPARE(c.plot, 7);
    }

    void roundTripWritesEveryKey()
    {
        TestWorkDir work;
        MNetworkConfigStruct n;
        n.Port = 50123;
        n.IP = "127.0.0.1";
        n.UseDefaultConfig = false;
        QVERIFY(n.saveToFile("network.ini", QSettings::IniFormat));
        {
            // Reads the file without the record class. The saved IP equals the default, so loading
            // it back could not show whether its key was written.
            QSettings raw("network.ini", QSettings::IniFormat);
            QCOMPARE(raw.childGroups(), QStringList{"Network"});
            raw.beginGroup("Network");
            QCOMPARE(raw.childKeys().size(), 3);
        }
        // A fresh record holds port 3333 and true, so 50123 and false can only come from the file.
        MNetworkConfigStruct back;
        QVERIFY(back.loadFromFile("network.ini", QSettings::IniFormat));
        QCOMPARE(back.Port, 50123);
        QVERIFY(!back.UseDefaultConfig);

        MSaveConfigStruct c;
        c.numeric = 3;
        c.plot = 20;
        QVERIFY(c.saveToFile("conf.ini", QSettings::IniFormat));
        MSaveConfigStruct cb;
        QVERIFY(cb.loadFromFile("conf.ini", QSettings::IniFormat));
        QCOMPARE(cb.numeric, 3);
        QCOMPARE(cb.plot, 20);
    }

    // Two savers share one record in turn; the file ends with both amounts.
    void sharedRecordSavedTwice()
    {
        TestWorkDir work;
        MSaveConfigStruct shared;
        shared.numeric = 25;
        QVERIFY(shared.saveToFile("conf.ini", QSettings::IniFormat));
        // The second save writes from the same object, which still holds 25; a separate record
        // with defaults would put 10 back into the file.
        shared.plot = 4;
        QVERIFY(shared.saveToFile("conf.ini", QSettings::IniFormat));
        MSaveConfigStruct back;
        QVERIFY(back.loadFromFile("conf.ini", QSettings::IniFormat));
        QCOMPARE(back.numeric, 25);
        QCOMPARE(back.plot, 4);
    }

    void garbage_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("numeric");
        QTest::addColumn<bool>("readable");
        // A key that is present but not a number gives 0, not the default. The same holds for
        // 99999999999, which does not fit an int.
        QTest::newRow("text for numbers") << QByteArray("[Network]\nPort=abc\n[Average]\nnumeric=x\n") << 0 << 0 << true;
        QTest::newRow("out of range") << QByteArray("[Network]\nPort=99999999999\n[Average]\nnumeric=-99999999999\n")
                                      << 0 << 0 << true;
        // Not a settings file at all: it is not read, and the defaults stay.
        QTest::newRow("binary noise") << QByteArray("\x01\x02[[[\xff\xfe=\n=\n[Network\nPort") << 3333 << 10 << false;
        // An empty file is valid and merely lacks the keys, so loading succeeds with defaults.
        QTest::newRow("empty file") << QByteArray() << 3333 << 10 << true;
    }
    void garbage()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, port);
        QFETCH(int, numeric);
        QFETCH(bool, readable);
        TestWorkDir work;
        QVERIFY(work.writeFile("network.ini", content));
        // Both files get the same content, and each record reads only its own group from it.
        QVERIFY(work.writeFile("conf.ini", content));
        MNetworkConfigStruct n;
        QCOMPARE(n.loadFromFile("network.ini", QSettings::IniFormat), readable);
        QCOMPARE(n.Port, port);
        MSaveConfigStruct c;
        QCOMPARE(c.loadFromFile("conf.ini", QSettings::IniFormat), readable);
        QCOMPARE(c.numeric, numeric);
    }

    void unwritableFileIsReported()
    {
        TestWorkDir work;
        // QSettings holds writes back until they are synced, so the failure to open this path
        // shows only then, and the save has to pass it on.
        QVERIFY(QDir().mkdir("network.ini")); // a folder where the file should be
        MNetworkConfigStruct n;
        QVERIFY(!n.saveToFile("network.ini", QSettings::IniFormat));
    }
};

QTEST_GUILESS_MAIN(TstEngineConfigRecords)
#include "tst_engineconfigrecords.moc"
