#include "malarmsettingsstruct.h"
#include "mdatasettingsstruct.h"
#include "memorylimit.h"
#include "mnetworkconfigstruct.h"
#include "mplotconfigstruct.h"
#include "pagesmetatypes.h"
#include "testworkdir.h"

#include <QtTest>

class TstSettingsRecords : public QObject
{
    Q_OBJECT
private slots:
    // A settings file that made the loader allocate without bound fails here
    // at once.
    void initTestCase() { limitAddressSpace(qint64(1) << 30); }

    void defaults()
    {
        const MDataSettingsStruct d;
        QCOMPARE(d.frequencyMs, 1);
        QCOMPARE(d.MeasurementRange, 0);
        QCOMPARE(d.measurementUnit, 1000.0);
        QCOMPARE(d.measurementSamplingRate, 0u);
        const MPlotConfigStruct p;
        QCOMPARE(p.replotIntervalMs, 100);
        QCOMPARE(p.xAxisRange, 3);
        QCOMPARE(p.xAxisTickStep + p.xAxisSubTicks + p.yAxisTickStep + p.yAxisSubTicks, 0.0);
        QCOMPARE(p.yAxisRangeMax + p.yAxisRangeMin, 0.0);
        const MAlarmSettingsStruct a;
        QVERIFY(a.SystemBeep);
        QVERIFY(a.SoundFile.isEmpty());
        QCOMPARE(a.Interval, 300);
    }

    void metaTypesConstructDefaults()
    {
        registerPagesMetaTypes();
        const int id = QMetaType::type("MPlotConfigStruct");
        QVERIFY(id != QMetaType::UnknownType);
        QVariant v(id, nullptr);
        QCOMPARE(v.value<MPlotConfigStruct>().replotIntervalMs, 100);
        QCOMPARE(QVariant(QMetaType::type("MAlarmSettingsStruct"), nullptr).value<MAlarmSettingsStruct>().Interval, 300);
        QCOMPARE(QVariant(QMetaType::type("MDataSettingsStruct"), nullptr).value<MDataSettingsStruct>().measurementUnit, 1000.0);
    }

    void missingFileKeepsRecord()
    {
        TestWorkDir work;
        MDataSettingsStruct d;
        d.frequencyMs = 20;
        QVERIFY(!d.loadFromFile("dataConfig.ini", QSettings::IniFormat));
        QCOMPARE(d.frequencyMs, 20);
        MAlarmSettingsStruct a(false, "x.wav", 10);
        QVERIFY(!a.loadFromFile("alarm.ini", QSettings::IniFormat));
        QCOMPARE(a.SoundFile, QStringLiteral("x.wav"));
    }

    void missingKeysTakeDefaultsNotOldValues()
    {
        TestWorkDir work;
        QVERIFY(work.writeFile("plot.ini", "[Plot]\nreplotIntervalMs=250\n"));
        MPlotConfigStruct p;
        p.xAxisTickStep = 5;
        p.xAxisRange = 60;
        p.yAxisRangeMin = -3;
        QVERIFY(p.loadFromFile("plot.ini", QSettings::IniFormat));
        QCOMPARE(p.replotIntervalMs, 250);
        QCOMPARE(p.xAxisTickStep, 0.0);
        QCOMPARE(p.xAxisRange, 3);
        QCOMPARE(p.yAxisRangeMin, 0.0);
    }

    void saveWritesAllKeysInGroup()
    {
        TestWorkDir work;
        MDataSettingsStruct d;
        d.frequencyMs = 10;
        d.MeasurementRange = 2;
        d.measurementUnit = 100.0;
        QVERIFY(d.saveToFile("dataConfig.ini", QSettings::IniFormat));
        const QByteArray first = work.readFile("dataConfig.ini");
        QVERIFY(d.saveToFile("dataConfig.ini", QSettings::IniFormat));
        QCOMPARE(work.readFile("dataConfig.ini"), first);
        QSettings raw("dataConfig.ini", QSettings::IniFormat);
        raw.beginGroup("Data");
        QStringList keys = raw.childKeys();
        keys.sort();
        QCOMPARE(keys, (QStringList{"MeasurementRange", "frequencyMs", "measurementSamplingRate", "measurementUnit"}));
        MDataSettingsStruct back;
        QVERIFY(back.loadFromFile("dataConfig.ini", QSettings::IniFormat));
        QCOMPARE(back.frequencyMs, 10);
        QCOMPARE(back.MeasurementRange, 2);
        QCOMPARE(back.measurementUnit, 100.0);
    }

    void alarmRoundTrip()
    {
        TestWorkDir work;
        const MAlarmSettingsStruct a(false, QString::fromUtf8("/tmp/ä larm.wav"), 1500);
        QVERIFY(a.saveToFile("alarm.ini", QSettings::IniFormat));
        MAlarmSettingsStruct back;
        QVERIFY(back.loadFromFile("alarm.ini", QSettings::IniFormat));
        QVERIFY(!back.SystemBeep);
        QCOMPARE(back.SoundFile, a.SoundFile);
        QCOMPARE(back.Interval, 1500);
    }

    void garbage_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("frequency");
        QTest::addColumn<double>("unit");
        // A divisor that is not a positive finite number loads as the mT divisor.
        QTest::newRow("words") << QByteArray("[Data]\nfrequencyMs=fast\nmeasurementUnit=milli\n") << 0 << 1000.0;
        QTest::newRow("negative for unsigned") << QByteArray("[Data]\nfrequencyMs=-5\nmeasurementUnit=1\n") << 0 << 1.0;
        QTest::newRow("not finite") << QByteArray("[Data]\nfrequencyMs=2\nmeasurementUnit=1e999\n") << 2 << 1000.0;
        QTest::newRow("nan") << QByteArray("[Data]\nmeasurementUnit=nan\n") << 1 << 1000.0;
        QTest::newRow("zero divisor") << QByteArray("[Data]\nmeasurementUnit=0\n") << 1 << 1000.0;
        QTest::newRow("negative divisor") << QByteArray("[Data]\nmeasurementUnit=-100\n") << 1 << 1000.0;
        QTest::newRow("G kept") << QByteArray("[Data]\nmeasurementUnit=100\n") << 1 << 100.0;
        QTest::newRow("noise") << QByteArray("\xff\x00\x01=[[\n") << 1 << 1000.0;
    }
    void garbage()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, frequency);
        QFETCH(double, unit);
        TestWorkDir work;
        QVERIFY(work.writeFile("dataConfig.ini", content));
        MDataSettingsStruct d;
        QVERIFY(d.loadFromFile("dataConfig.ini", QSettings::IniFormat));
        QCOMPARE(d.frequencyMs, frequency);
        QCOMPARE(d.measurementUnit, unit);
    }

    // Serialized values ("@Variant(...)" and the like, however written) are
    // read as missing, under any key; a crafted one must not make the loader
    // build a list of 2^31 entries. Port -1 and an empty IP: the defaults.
    void serializedValuesReadAsMissing_data()
    {
        const QByteArray bomb = "@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xf0)";
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("ip");
        QTest::newRow("on the key") << "[Network]\nPort=" + bomb + "\n" << -1 << QString();
        QTest::newRow("on another key") << "[Network]\nPort=4000\nOther=" + bomb + "\n" << 4000 << QString();
        QTest::newRow("top level") << "Port=" + bomb + "\n[Network]\nPort=4001\n" << 4001 << QString();
        QTest::newRow("escaped at") << QByteArray("[Network]\nPort=\\x40Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xf0)\nIP=10.0.0.9\n")
                                    << -1 << QString("10.0.0.9");
        QTest::newRow("octal at") << QByteArray("[Network]\nIP=\\100Rect(1 2 3 4)\nPort=4002\n") << 4002 << QString();
        QTest::newRow("in a list") << "[Network]\nIP=1, " + bomb + "\n" << -1 << QString();
        QTest::newRow("quoted") << "[Network]\nIP=\"" + bomb + "\"\n" << -1 << QString();
        QTest::newRow("continued line") << "[Network]\nPort=4003\nIP=1, \\\n " + bomb + "\n" << 4003 << QString();
        QTest::newRow("a rect for a number") << QByteArray("[Network]\nPort=@Rect(1 2 3 4)\n") << -1 << QString();
        QTest::newRow("a list for a number") << QByteArray("[Network]\nPort=1, 2\n") << -1 << QString();
        QTest::newRow("a doubled at is text") << QByteArray("[Network]\nIP=@@host\n") << -1 << QString("@host");
    }
    void serializedValuesReadAsMissing()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, port);
        QFETCH(QString, ip);
        TestWorkDir work;
        QVERIFY(work.writeFile("network.ini", content));
        MNetworkConfigStruct n;
        n.Port = 1;
        QVERIFY(n.loadFromFile("network.ini", QSettings::IniFormat));
        QCOMPARE(n.Port, port < 0 ? MNetworkConfigStruct::defaultPort() : port);
        QCOMPARE(n.IP, ip.isEmpty() ? MNetworkConfigStruct::defaultAddress() : ip);
        // Saving over such a file drops the serialized values and keeps the rest.
        n.UseDefaultConfig = false;
        QVERIFY(n.saveToFile("network.ini", QSettings::IniFormat));
        const QByteArray saved = work.readFile("network.ini");
        QVERIFY2(!saved.contains("Variant(") && !saved.contains("Rect("), saved.constData());
        MNetworkConfigStruct back;
        QVERIFY(back.loadFromFile("network.ini", QSettings::IniFormat));
        QCOMPARE(back.Port, n.Port);
        QVERIFY(!back.UseDefaultConfig);
    }

    void unwritableFileIsReported()
    {
        TestWorkDir work;
        QVERIFY(QDir().mkdir("plot.ini"));
        QVERIFY(!MPlotConfigStruct().saveToFile("plot.ini", QSettings::IniFormat));
    }
};

QTEST_GUILESS_MAIN(TstSettingsRecords)
#include "tst_settingsrecords.moc"
