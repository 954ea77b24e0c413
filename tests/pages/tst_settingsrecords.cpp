/*
 * Checks how the settings records are loaded from and saved to ini files, and how IniValueFilter
 * removes serialized values that QSettings would otherwise decode. The tests use relative names
 * inside a TestWorkDir, which has to exist before the first load or save. When loadFromFile()
 * returns false the record is left as it was; when it returns true every field comes from the file
 * or from its default. IniFileStatus keeps the list of unreadable files for the whole process, so
 * a test that reads it has to empty it first. A limit on the address space is set before any other
 * test runs.
 */
#include "inicomparison.h"
#include "inifilestatus.h"
#include "inivaluefilter.h"
#include "malarmsettingsstruct.h"
#include "mdatasettingsstruct.h"
#include "memorylimit.h"
#include "mnetworkconfigstruct.h"
#include "mplotconfigstruct.h"
#include "pagesmetatypes.h"
#include "testworkdir.h"

#include <QColor>
#include <QRandomGenerator>
#include <QtTest>

#include <sys/stat.h>

class TstSettingsRecords : public QObject
{
    Q_OBJECT
private slots:
    // A settings file that made the loader allocate without bound fails here
    // at once.
    void initTestCase() { limitAddressSpace(qint64(1) << 30); }

    void defaults()
    {
        // These are also the values a key missing from a file falls back to, so a change here
        // alters how incomplete files are read.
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
        // The lookup by name works only after registerPagesMetaTypes(); an unregistered name gives
        // UnknownType.
        const int id = QMetaType::type("MPlotConfigStruct");
        QVERIFY(id != QMetaType::UnknownType);
        // Without a source to copy, QVariant default-constructs the type. The record's own
        // constructor has to run for that, which shows in 100 instead of 0.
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
        // A missing file is not an error that resets anything: the 20 set before survives, unlike
        // a key missing from a file that exists.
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
        // None of these three keys is in the file, and none of the values is a default, so a value
        // left over from the record would show: 5 must become 0, 60 must become 3 and -3 must
        // become 0.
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
        // Saving the same record again must not change a byte, so keys are replaced and not added
        // a second time.
        QVERIFY(d.saveToFile("dataConfig.ini", QSettings::IniFormat));
        QCOMPARE(work.readFile("dataConfig.ini"), first);
        // Reads the file with plain QSettings, so the group and key names are checked without the
        // record's own loader.
        QSettings raw("dataConfig.ini", QSettings::IniFormat);
        raw.beginGroup("Data");
        QStringList keys = raw.childKeys();
        // Sorted because the order of childKeys() is not what is tested; capitals come before
        // small letters, so MeasurementRange is first.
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
        // The space and the letter outside ASCII make the path depend on correct escaping in both
        // directions.
        const MAlarmSettingsStruct a(false, QString::fromUtf8("/tmp/ä larm.wav"), 1500);
        QVERIFY(a.saveToFile("alarm.ini", QSettings::IniFormat));
        MAlarmSettingsStruct back;
        QVERIFY(back.loadFromFile("alarm.ini", QSettings::IniFormat));
        QVERIFY(!back.SystemBeep);
        QCOMPARE(back.SoundFile, a.SoundFile);
        QCOMPARE(back.Interval, 1500);
    }

    // QSettings saves a text holding a NUL character as "@String(...)": it
    // reads back as saved, not as missing.
    void textWithNulReadsBack()
    {
        TestWorkDir work;
        // The length of 7 is needed because the text would otherwise end at the NUL: a, NUL, b,
        // the dot and wav.
        const MAlarmSettingsStruct a(false, QString::fromLatin1("a\0b.wav", 7), 20);
        QVERIFY(a.saveToFile("alarm.ini", QSettings::IniFormat));
        QVERIFY2(work.readFile("alarm.ini").contains("@String("), work.readFile("alarm.ini").constData());
        MAlarmSettingsStruct back;
        QVERIFY(back.loadFromFile("alarm.ini", QSettings::IniFormat));
        QCOMPARE(back.SoundFile, a.SoundFile);
        QCOMPARE(back.Interval, 20);
    }

    void garbage_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("frequency");
        QTest::addColumn<double>("unit");
        QTest::addColumn<bool>("readable");
        // A divisor that is not a positive finite number loads as the mT divisor.
        QTest::newRow("words") << QByteArray("[Data]\nfrequencyMs=fast\nmeasurementUnit=milli\n") << 0 << 1000.0 << true;
        // A number that is present but unusable loads as 0, while a missing one takes the default
        // of 1, as the rows without frequencyMs show.
        QTest::newRow("negative for unsigned") << QByteArray("[Data]\nfrequencyMs=-5\nmeasurementUnit=1\n") << 0 << 1.0 << true;
        // 1e999 is too large for a double, so it does not count as finite.
        QTest::newRow("not finite") << QByteArray("[Data]\nfrequencyMs=2\nmeasurementUnit=1e999\n") << 2 << 1000.0 << true;
        QTest::newRow("nan") << QByteArray("[Data]\nmeasurementUnit=nan\n") << 1 << 1000.0 << true;
        QTest::newRow("zero divisor") << QByteArray("[Data]\nmeasurementUnit=0\n") << 1 << 1000.0 << true;
        QTest::newRow("negative divisor") << QByteArray("[Data]\nmeasurementUnit=-100\n") << 1 << 1000.0 << true;
        QTest::newRow("G kept") << QByteArray("[Data]\nmeasurementUnit=100\n") << 1 << 100.0 << true;
        QTest::newRow("noise") << QByteArray("\xff\x00\x01=[[\n") << 1 << 1000.0 << false;
    }
    void garbage()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, frequency);
        QFETCH(double, unit);
        QFETCH(bool, readable);
        TestWorkDir work;
        QVERIFY(work.writeFile("dataConfig.ini", content));
        MDataSettingsStruct d;
        // The record is new, so where loading fails the expected values are simply the defaults it
        // was created with.
        QCOMPARE(d.loadFromFile("dataConfig.ini", QSettings::IniFormat), readable);
        QCOMPARE(d.frequencyMs, frequency);
        QCOMPARE(d.measurementUnit, unit);
    }

    // Serialized values ("@Variant(...)" and the like, however written) are
    // read as missing, under any key; a crafted one must not make the loader
    // build a list of 2^31 entries. Port -1 and an empty IP: the defaults.
    void serializedValuesReadAsMissing_data()
    {
        // The doubled backslashes put the escapes into the file as text, so it is the reader that
        // has to resolve them.
        const QByteArray bomb = "@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xf0)";
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("ip");
        QTest::newRow("on the key") << "[Network]\nPort=" + bomb + "\n" << -1 << QString();
        // The record never asks for Other, but QSettings decodes the whole file, so filtering just
        // the record's own keys would not be enough.
        QTest::newRow("on another key") << "[Network]\nPort=4000\nOther=" + bomb + "\n" << 4000 << QString();
        QTest::newRow("top level") << "Port=" + bomb + "\n[Network]\nPort=4001\n" << 4001 << QString();
        QTest::newRow("escaped at") << QByteArray("[Network]\nPort=\\x40Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xf0)\nIP=10.0.0.9\n")
                                    << -1 << QString("10.0.0.9");
        // Octal 100 is 64, the code of the at sign, just like hexadecimal 40 in the row before. A
        // search for a literal "@Variant(" would miss both.
        QTest::newRow("octal at") << QByteArray("[Network]\nIP=\\100Rect(1 2 3 4)\nPort=4002\n") << 4002 << QString();
        QTest::newRow("in a list") << "[Network]\nIP=1, " + bomb + "\n" << -1 << QString();
        QTest::newRow("quoted") << "[Network]\nIP=\"" + bomb + "\"\n" << -1 << QString();
        // The backslash at the end of the line continues the value, so the serialized part on the
        // next line still belongs to IP and the whole list is dropped, while Port is kept.
        QTest::newRow("continued line") << "[Network]\nPort=4003\nIP=1, \\\n " + bomb + "\n" << 4003 << QString();
        QTest::newRow("a rect for a number") << QByteArray("[Network]\nPort=@Rect(1 2 3 4)\n") << -1 << QString();
        QTest::newRow("a list for a number") << QByteArray("[Network]\nPort=1, 2\n") << -1 << QString();
        // QSettings drops the character of an unknown escape, keeps the low 16
        // bits of a numeric one however long, and lets a quote span lines.
        QTest::newRow("unknown escape before at") << "[Network]\nPort=\\q" + bomb + "\n" << -1 << QString();
        QTest::newRow("escaped at before at") << "[Network]\nPort=\\@" + bomb + "\n" << -1 << QString();
        QTest::newRow("long hex at") << QByteArray("[Network]\nPort=\\x0000000040Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xf0)\n")
                                     << -1 << QString();
        // Octal 200100 is 65600, or 65536 + 64; its low 16 bits are 64, which is the at sign
        // again.
        QTest::newRow("wide octal at") << QByteArray("[Network]\nPort=\\200100Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xf0)\n")
                                       << -1 << QString();
        // The quote opened after k runs over the line end, so the first equals sign outside quotes
        // is the one before the serialized value, and everything in front of it is the key.
        QTest::newRow("quote across lines") << "[Network]\nPort=4004\nk\"\nx=b\"=" + bomb + "\n" << 4004 << QString();
        QTest::newRow("after a comment") << "[Network]\nPort=4005 ;x\nIP=" + bomb + ";c\n" << 4005 << QString();
        // QSettings doubles an at sign that begins a text, so this is the ordinary text "@host"
        // and has to be kept.
        QTest::newRow("a doubled at is text") << QByteArray("[Network]\nIP=@@host\n") << -1 << QString("@host");
        // A backslash takes a whole line-end pair with it, in either order.
        QTest::newRow("backslash CR LF") << "[Network]\nPort=\\\r\n" + bomb + "\nIP=10.0.0.7\n" << -1 << QString("10.0.0.7");
        QTest::newRow("backslash LF CR") << "[Network]\nPort=\\\n\r" + bomb + "\n" << -1 << QString();
        QTest::newRow("byte array in a list after CR LF")
            << QByteArray("[Network]\nPort=4006\nIP=1,\\\r\n@ByteArray(x)\n") << 4006 << QString();
        QTest::newRow("rect in a list after CR LF") << QByteArray("[Network]\nIP=\\\r\n@Rect(1 2 3 4),2\n") << -1 << QString();
    }
    void serializedValuesReadAsMissing()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, port);
        QFETCH(QString, ip);
        TestWorkDir work;
        QVERIFY(work.writeFile("network.ini", content));
        MNetworkConfigStruct n;
        // Neither a file in the rows nor the default supplies 1, so a port left over from before
        // the load would be noticed.
        n.Port = 1;
        QVERIFY(n.loadFromFile("network.ini", QSettings::IniFormat));
        QCOMPARE(n.Port, port < 0 ? MNetworkConfigStruct::defaultPort() : port);
        QCOMPARE(n.IP, ip.isEmpty() ? MNetworkConfigStruct::defaultAddress() : ip);
        // Saving over such a file drops the serialized values and keeps the rest.
        n.UseDefaultConfig = false;
        // Saving starts from the file already there, so the serialized values, even under keys the
        // record does not know, have to be removed on this path too.
        QVERIFY(n.saveToFile("network.ini", QSettings::IniFormat));
        const QByteArray saved = work.readFile("network.ini");
        QVERIFY2(!saved.contains("Variant(") && !saved.contains("Rect("), saved.constData());
        MNetworkConfigStruct back;
        QVERIFY(back.loadFromFile("network.ini", QSettings::IniFormat));
        QCOMPARE(back.Port, n.Port);
        // The default is true, so reading false proves that the save reached the file.
        QVERIFY(!back.UseDefaultConfig);
    }

    // The filter reads every file as QSettings does: on what it keeps of each
    // file of the fuzzer's corpus both see the same keys and values (so
    // QSettings decodes no serialized value), and filtering that again
    // changes nothing. Among them: a value after a UTF-8 byte order mark,
    // whose texts are UTF-8 and whose codec drops a byte order mark that
    // begins a piece of text.
    void filterReadsAsQSettings_data()
    {
        QTest::addColumn<QString>("path");
        const QDir corpus(QStringLiteral(ORVEX_INI_CORPUS));
        const QStringList files = corpus.entryList(QDir::Files, QDir::Name);
        // With a wrong or empty folder there would be no rows to compare and the test would prove
        // nothing.
        QVERIFY(files.size() >= 10);
        for (const QString &file : files)
            QTest::newRow(qPrintable(file)) << corpus.filePath(file);
    }
    void filterReadsAsQSettings()
    {
        QFETCH(QString, path);
        TestWorkDir work;
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // From here on the filtered bytes are used: they are what both readers get, since
        // QSettings must not be given the raw file.
        const QByteArray kept = IniValueFilter::withoutSerializedValues(file.readAll());
        const QString difference = iniReadingDifference(kept, QStringLiteral("kept.ini"));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        // Starts at a value that cannot be a count, so the 0 below shows that the filter really
        // set it.
        int changed = -1;
        QCOMPARE(IniValueFilter::withoutSerializedValues(kept, &changed), kept);
        QCOMPARE(changed, 0);
    }

    // A value rewritten from its stream bytes is spelled exactly as QSettings
    // spells it: random colours reach every byte value and every escape.
    void escapedVariantIsQSettingsOwn()
    {
        TestWorkDir work;
        // The fixed seed gives the same colours on every run, so a failure can be repeated.
        QRandomGenerator random(19);
        // Cases that random RGB values do not reach: an invalid colour, components outside 0 to 1,
        // and a colour in HSV.
        QList<QColor> colors{QColor(), QColor::fromRgbF(1.5, -0.25, 0.5), QColor::fromHsv(100, 20, 30)};
        for (int i = 0; i < 400; ++i) {
            // The 64 bits fill four channels of 16 bits each.
            const quint64 bits = random.generate64();
            colors.append(QColor(QRgba64::fromRgba64(bits)));
        }
        {
            // The inner block ends the life of the QSettings object, whose destructor writes the
            // file; without it the lines read next could be incomplete.
            QSettings settings("values.ini", QSettings::IniFormat);
            for (int i = 0; i < colors.size(); ++i)
                settings.setValue(QString::number(i), colors[i]);
        }
        const QList<QByteArray> lines = work.readFile("values.ini").split('\n');
        for (int i = 0; i < colors.size(); ++i) {
            QByteArray streamed;
            QDataStream stream(&streamed, QIODevice::WriteOnly);
            // QSettings streams its variants in this version. Another version could lay out the
            // bytes differently, and the comparison would fail although the escaping was right.
            stream.setVersion(QDataStream::Qt_4_0);
            stream << QVariant(colors[i]);
            const QByteArray expected = QByteArray::number(i) + '=' + IniValueFilter::escapedVariant(streamed);
            // Looks for the line anywhere in the file, so neither the section header nor the order
            // of the keys matters.
            QVERIFY2(lines.contains(expected), expected.constData());
        }
    }

    // A file that exists but cannot be read keeps the record's defaults and is
    // noted once for the window, named with the reason.
    void unreadableFileIsNotedOnce_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("junk") << "plot.ini" << "junk" << "it is not a settings file";
        QTest::newRow("folder in its place") << "alarm.ini" << "folder" << "a folder stands in its place";
        // Never opened: reading a pipe would hold the start-up for good.
        QTest::newRow("pipe in its place") << "dataConfig.ini" << "pipe" << "it is not a regular file";
    }
    void unreadableFileIsNotedOnce()
    {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        TestWorkDir work;
        // Empties the list, which may still hold files noted by earlier tests in this process.
        IniFileStatus::takeUnreadable();
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(file));
        else if (kind == QLatin1String("pipe"))
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        else
            QVERIFY(work.writeFile(file, QByteArray("\x01\x02[[[\xff\xfe=\n=\n[Plot\nreplot")));
        MPlotConfigStruct plot;
        plot.replotIntervalMs = 250;
        MAlarmSettingsStruct alarm(false, QStringLiteral("x.wav"), 700);
        // Two different records fail on the same file, and still a single note may result.
        QVERIFY(!plot.loadFromFile(file, QSettings::IniFormat));
        QVERIFY(!alarm.loadFromFile(file, QSettings::IniFormat));
        QCOMPARE(plot.replotIntervalMs, 250);
        QCOMPARE(alarm.Interval, 700);
        // The expected text reads, for example, "alarm.ini (a folder stands in its place)". Taking
        // the list also empties it.
        QCOMPARE(IniFileStatus::takeUnreadable(), QStringList{file + " (" + reason + ")"});
        // The file stays known as noted after the list was taken: this load fails again but adds
        // nothing.
        QVERIFY(!plot.loadFromFile(file, QSettings::IniFormat));
        QCOMPARE(IniFileStatus::takeUnreadable(), QStringList());
    }

    // A junk file is replaced by the record, and saving says so.
    void junkFileIsWrittenOver()
    {
        TestWorkDir work;
        QVERIFY(work.writeFile("dataConfig.ini", QByteArray("\x01\x02[[[\xff\xfe=\n=\n")));
        MDataSettingsStruct d;
        d.frequencyMs = 7;
        QVERIFY(d.saveToFile("dataConfig.ini", QSettings::IniFormat));
        // Loaded into a new record, whose rate is 1, so the 7 can only come from the rewritten
        // file.
        MDataSettingsStruct back;
        QVERIFY(back.loadFromFile("dataConfig.ini", QSettings::IniFormat));
        QCOMPARE(back.frequencyMs, 7);
    }

    void unwritableFileIsReported()
    {
        TestWorkDir work;
        // A folder with the file's name stops the write for every user, whereas a missing write
        // permission would not stop root.
        QVERIFY(QDir().mkdir("plot.ini"));
        QVERIFY(!MPlotConfigStruct().saveToFile("plot.ini", QSettings::IniFormat));
        // saveToFile() only returns false; the reason to show is asked for separately, under the
        // same file name.
        QCOMPARE(IniFileStatus::writeProblem("plot.ini"), QStringLiteral("a folder stands in its place"));
    }
};

// The records, and QColor as used here, need no window system, so a core application is enough and
// the test runs without a display.
QTEST_GUILESS_MAIN(TstSettingsRecords)
#include "tst_settingsrecords.moc"
