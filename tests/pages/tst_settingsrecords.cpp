#include "malarmsettingsstruct.h"
#include "mdatasettingsstruct.h"
#include "mplotconfigstruct.h"
#include "pagesmetatypes.h"
#include "testworkdir.h"

#include <QtTest>

class TstSettingsRecords : public QObject
{
    Q_OBJECT
private slots:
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

    void unwritableFileIsReported()
    {
        TestWorkDir work;
        QVERIFY(QDir().mkdir("plot.ini"));
        QVERIFY(!MPlotConfigStruct().saveToFile("plot.ini", QSettings::IniFormat));
    }
};

QTEST_GUILESS_MAIN(TstSettingsRecords)
#include "tst_settingsrecords.moc"
