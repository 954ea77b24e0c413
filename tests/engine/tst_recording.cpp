/*
 * Checks how CData records samples to CSV files: the exact bytes, the file names and their
 * counter, averaging, and the end of a recording when the disk, the folder or a write fails. A
 * typical test sets up a device with setUpDevice in a temporary work folder, calls StartScan,
 * feeds samples to appendData, calls StopScan and reads the file back, often through dataRows. The
 * signals saveStarted, saveStoped and sendSaveError are counted on the way. The failures are real
 * ones, made with process limits, small disks and mounts, partly in a child process. The expected
 * texts assume the German locale.
 */
#include "cconfigfile.h"
#include "ccsvrecordwriter.h"
#include "cdata.h"
#include "crecordsheet.h"
#include "recordingsetup.h"
#include "smalldisk.h"
#include "testworkdir.h"

#include <QTextCodec>
#include <QtTest>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <initializer_list>

namespace {

// overloaded is the index of the value marked as overloaded; the default of -1 matches no index,
// so the whole sample is valid.
RawDllData sample(qint32 time, std::initializer_list<float> values, int overloaded = -1)
{
    RawDllData s;
    s.resize(int(values.size()));
    s.time = time;
    int i = 0;
    for (float v : values) {
        s.values[i] = v;
        s.status[i] = i == overloaded ? RawDllData::PositiveOverload : RawDllData::Valid;
        ++i;
    }
    return s;
}

// A data store set up like a one-module device (Bx, By, Bz, T) recording
// into the work folder with counter names.
void setUpDevice(CData &data, const QString &folder, int channels = 4, int cpt = 3)
{
    // In these tests 4 channels with cpt 3 give a file with a T column, and 3 channels with cpt 0
    // give one without.
    setUpCounterRecording(data, folder, channels, cpt);
}

// Files of the process may not grow beyond the given size while it lives;
// writes past it fail with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit
{
public:
    // The limit holds for the whole process, not just for the recording, so an object of this
    // class should live for a few calls only. Lowering the soft limit alone is what lets the
    // destructor raise it again without special rights.
    explicit FileSizeLimit(qint64 bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_old;
        small.rlim_cur = rlim_t(bytes);
        m_set = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        // The limit goes back before the handler, so no write can meet the small limit while
        // SIGXFSZ would end the process.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }
    // To be checked by the test, because without the limit the writes would succeed and the test
    // would prove nothing.
    bool isSet() const { return m_set; }

private:
    rlimit m_old {};
    void (*m_handler)(int) = nullptr;
    bool m_set = false;
};

// Makes folder read-only for this (child) process from now on, through a
// read-only bind mount of it in a mount namespace of its own; files opened
// before stay writable, as when a folder's rights are taken away.
bool makeReadOnly(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    // The order matters. The new namespace comes first, then its mounts are made private so that
    // nothing spreads to the parent. A bind mount ignores the read-only flag when it is made, so
    // the folder is first bound to itself and then remounted read-only. The chain stops at the
    // first step that is refused, for instance for lack of rights.
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
           && ::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) == 0
           && ::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

// Eight lines precede the data: three of SETUP, three of OFFSET and two of DATA. A final line feed
// leaves an empty last piece, which is removed; a last row without a line feed would stay in the
// list.
QList<QByteArray> dataRows(const QByteArray &file)
{
    QList<QByteArray> lines = file.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.mid(8);
}

} // namespace

class TstRecording : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    // Some tests set another default locale, and a failing one returns early, so the German one is
    // restored after each test and not at its end.
    void cleanup()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    // The whole file byte for byte: Windows-1252, LF, decimal commas.
    void csvFileIsExact()
    {
        TestWorkDir work;
        QVERIFY(work.isValid());
        CData data;
        setUpDevice(data, work.path());
        data.setUnitValue(1);
        // The text is split at the semicolon: the first part appears under Data Rate, the second
        // under Measurement Range.
        data.getSettingsData(QString::fromUtf8("10 ms;\u00B15 mT"));
        RawDllData off;
        off.resize(4);
        off.values[0] = 1.23456f;
        off.values[1] = -0.5f;
        off.values[2] = 2.0f;
        // This is the offset of the temperature channel, which the OFFSET block leaves out; 99
        // must not show up in the file.
        off.values[3] = 99.0f;
        data.setOffsets(off);

        QSignalSpy started(&data, &CData::saveStarted);
        QSignalSpy stopped(&data, &CData::saveStoped);
        data.StartScan();
        QVERIFY(data.saving);
        QCOMPARE(started.count(), 1);
        data.appendData(sample(3723004, {3.0f, 4.0f, 0.0f, 25.0f}));
        // 25 hours and 7 ms: the hour wraps at 24, giving 1;0;0;7. The overload of By turns the
        // total into OL as well, since no magnitude can be formed without it.
        data.appendData(sample(3600000 * 25 + 7, {2500.0f, -0.0004f, 1.0f, 24.5f}, 1));
        // Negative times count back from midnight. The smallest 32-bit value is 24 whole days and
        // 73883648 ms before zero; 86400000 - 73883648 = 12516352 ms, which is 3:28:36.352. In the
        // same way -1 gives 23:59:59.999.
        data.appendData(sample(std::numeric_limits<qint32>::min(), {0, 0, 0, 0}));
        data.appendData(sample(-1, {0, 0, 0, 0}));
        data.StopScan();
        QCOMPARE(stopped.count(), 1);
        QVERIFY(!data.saving);

        // Some literals are cut after a hex escape because the escape takes in as many hex digits
        // as follow: "\xB0C" would be read as one number. Offsets have four decimals, measured
        // values three.
        const QByteArray expected =
            "SETUP\n"
            ";Data Rate;Average type;;Measurement Sampling Rate;;;Average amount;;Measurement Range\n"
            ";10 ms;-;;-;;;-;;\xB1" "5 mT\n"
            "OFFSET\n"
            ";;;;Bx [\xB5T];By [\xB5T];Bz [\xB5T]\n"
            ";;;;1,2346;-0,5000;2,0000\n"
            "DATA\n"
            "hh;min;sec;msec;Bx [\xB5T];By [\xB5T];Bz [\xB5T];T [\xB0" "C];BTotal [\xB5T]\n"
            "1;2;3;4;3,000;4,000;0,000;25,000;5,000\n"
            "1;0;0;7;2500,000;OL;1,000;24,500;OL\n"
            "3;28;36;352;0,000;0,000;0,000;0,000;0,000\n"
            "23;59;59;999;0,000;0,000;0,000;0,000;0,000\n";
        const QByteArray file = work.readFile("0001_run.csv");
        QVERIFY2(file == expected, file.constData());
    }

    void headerVariants_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("cpt");
        QTest::addColumn<int>("offsetCount");
        QTest::addColumn<QByteArray>("offsetNames");
        QTest::addColumn<QByteArray>("offsetValues");
        QTest::addColumn<QByteArray>("dataHeader");

        QTest::newRow("with temperature") << 4 << 3 << 4
            << QByteArray(";;;;Bx [mT];By [mT];Bz [mT]")
            << QByteArray(";;;;0,1000;0,2000;0,3000")
            << QByteArray("hh;min;sec;msec;Bx [mT];By [mT];Bz [mT];T [\xB0" "C];BTotal [mT]");
        QTest::newRow("without temperature") << 3 << 0 << 3
            << QByteArray(";;;;Bx [mT];By [mT];Bz [mT]")
            << QByteArray(";;;;0,1000;0,2000;0,3000")
            << QByteArray("hh;min;sec;msec;Bx [mT];By [mT];Bz [mT];BTotal [mT]");
        // The offset record has one value for three field channels; the missing two are written as
        // 0,0000 instead of being read past the end of the record.
        QTest::newRow("offsets beyond the record are zero") << 4 << 3 << 1
            << QByteArray(";;;;Bx [mT];By [mT];Bz [mT]")
            << QByteArray(";;;;0,1000;0,0000;0,0000")
            << QByteArray("hh;min;sec;msec;Bx [mT];By [mT];Bz [mT];T [\xB0" "C];BTotal [mT]");
        // Offsets are 0.1 times the index plus one. Indices 3 and 7 are the temperatures and are
        // skipped, so 0,3000 is followed by 0,5000.
        QTest::newRow("two modules") << 8 << 3 << 8
            << QByteArray(";;;;Bx [mT];By [mT];Bz [mT];Bx [mT];By [mT];Bz [mT]")
            << QByteArray(";;;;0,1000;0,2000;0,3000;0,5000;0,6000;0,7000")
            << QByteArray("hh;min;sec;msec;Bx [mT];By [mT];Bz [mT];T [\xB0" "C];BTotal [mT]"
                          ";Bx [mT];By [mT];Bz [mT];T [\xB0" "C];BTotal [mT]");
        QTest::newRow("no channels yet") << 0 << 3 << 0
            << QByteArray(";;;") << QByteArray(";;;") << QByteArray("hh;min;sec;msec");
    }

    void headerVariants()
    {
        QFETCH(QByteArray, offsetNames);
        QFETCH(QByteArray, offsetValues);
        QFETCH(QByteArray, dataHeader);
        QFETCH(int, channels);
        QFETCH(int, cpt);
        QFETCH(int, offsetCount);
        TestWorkDir work;
        CData data;
        setUpDevice(data, work.path(), channels, cpt);
        RawDllData off;
        off.resize(offsetCount);
        for (int i = 0; i < offsetCount; ++i)
            off.values[i] = 0.1f * float(i + 1);
        data.setOffsets(off);
        data.StartScan();
        data.StopScan();
        const QList<QByteArray> lines = work.readFile("0001_run.csv").split('\n');
        QCOMPARE(lines.value(4), offsetNames);
        QCOMPARE(lines.value(5), offsetValues);
        QCOMPARE(lines.value(7), dataHeader);
    }

    void rowLayouts_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("cpt");
        QTest::addColumn<QVector<float>>("values");
        QTest::addColumn<QByteArray>("row");

        QTest::newRow("three field channels and the total")
            << 3 << 0 << QVector<float>{3, 0, 4} << QByteArray("0;0;0;10;3,000;0,000;4,000;5,000");
        // Five values for four channels: the extra 5 is written as it came, and the total worked
        // out from 3, 4 and 0 still follows it.
        QTest::newRow("networked sample: one value more than the header")
            << 4 << 3 << QVector<float>{3, 4, 0, 21, 5}
            << QByteArray("0;0;0;10;3,000;4,000;0,000;21,000;5,000;5,000");
        // The total closes each module: 3, 4, 0 give 5 and 0, 6, 8 give 10. The temperature takes
        // no part in it.
        QTest::newRow("two modules, a total each")
            << 8 << 3 << QVector<float>{3, 4, 0, 20, 0, 6, 8, 21}
            << QByteArray("0;0;0;10;3,000;4,000;0,000;20,000;5,000;0,000;6,000;8,000;21,000;10,000");
        // The total is taken over the values present, here 3 and 4; with no values at all just the
        // time is written.
        QTest::newRow("fewer than three values")
            << 3 << 0 << QVector<float>{3, 4} << QByteArray("0;0;0;10;3,000;4,000;5,000");
        QTest::newRow("empty sample") << 3 << 0 << QVector<float>{} << QByteArray("0;0;0;10");
        QTest::newRow("no digit grouping")
            << 3 << 0 << QVector<float>{0, 1234567, 0}
            << QByteArray("0;0;0;10;0,000;1234567,000;0,000;1234567,000");
    }

    void rowLayouts()
    {
        QFETCH(QByteArray, row);
        QFETCH(int, channels);
        QFETCH(int, cpt);
        QFETCH(QVector<float>, values);
        TestWorkDir work;
        CData data;
        setUpDevice(data, work.path(), channels, cpt);
        data.StartScan();
        RawDllData s;
        s.resize(values.size());
        s.time = 10;
        for (int i = 0; i < values.size(); ++i) {
            s.values[i] = values.at(i);
            s.status[i] = RawDllData::Valid;
        }
        data.appendData(s);
        data.StopScan();
        QCOMPARE(dataRows(work.readFile("0001_run.csv")), QList<QByteArray>{row});
    }

    // Modules of Bx, By, Bz and T: every column named and each module's
    // BTotal its own magnitude. Module g (from 1) measures 3g, 4g, 0 and
    // 20 + g; a networked sample ends in the device's own magnitude (here
    // 99), which only a one-module file keeps, under its "BTotal" title.
    void moduleLayouts_data()
    {
        QTest::addColumn<int>("modules");
        QTest::addColumn<bool>("networked");
        QTest::addColumn<QByteArray>("offsetNames");
        QTest::addColumn<QByteArray>("offsetValues");
        QTest::addColumn<QByteArray>("dataHeader");
        QTest::addColumn<QByteArray>("row");

        const QByteArray names = ";Bx [mT];By [mT];Bz [mT]";
        const QByteArray titles = ";Bx [mT];By [mT];Bz [mT];T [\xB0" "C];BTotal [mT]";
        const QByteArray one = ";;;;0,1000;0,2000;0,3000";
        // The offsets run on over the temperature channels: index 3 would be 0,4000 and is left
        // out, so the second module starts at 0,5000.
        const QByteArray two = one + ";0,5000;0,6000;0,7000";
        const QByteArray four = two + ";0,9000;1,0000;1,1000;1,3000;1,4000;1,5000";
        const QByteArray m1 = ";3,000;4,000;0,000;21,000;5,000";
        const QByteArray m2 = ";6,000;8,000;0,000;22,000;10,000";
        const QByteArray m34 = ";9,000;12,000;0,000;23,000;15,000;12,000;16,000;0,000;24,000;20,000";
        QTest::newRow("one module, USB") << 1 << false << ";;;" + names << one << "hh;min;sec;msec" + titles
                                         << "0;0;0;10" + m1;
        // The 99 of the device comes directly after the temperature and so falls under the title
        // BTotal; the worked-out 5 follows as a field without a title.
        QTest::newRow("one module, networked") << 1 << true << ";;;" + names << one << "hh;min;sec;msec" + titles
                                               << QByteArray("0;0;0;10;3,000;4,000;0,000;21,000;99,000;5,000");
        QTest::newRow("two modules, USB") << 2 << false << ";;;" + names + names << two
                                          << "hh;min;sec;msec" + titles + titles << "0;0;0;10" + m1 + m2;
        // The same row as over USB: with several modules the trailing 99 is dropped, as it belongs
        // to no single module and would shift the columns after it.
        QTest::newRow("two modules, networked") << 2 << true << ";;;" + names + names << two
                                                << "hh;min;sec;msec" + titles + titles << "0;0;0;10" + m1 + m2;
        QTest::newRow("four modules, USB") << 4 << false << ";;;" + names.repeated(4) << four
                                           << "hh;min;sec;msec" + titles.repeated(4) << "0;0;0;10" + m1 + m2 + m34;
        QTest::newRow("four modules, networked") << 4 << true << ";;;" + names.repeated(4) << four
                                                 << "hh;min;sec;msec" + titles.repeated(4)
                                                 << "0;0;0;10" + m1 + m2 + m34;
    }

    void moduleLayouts()
    {
        QFETCH(int, modules);
        QFETCH(bool, networked);
        QFETCH(QByteArray, offsetNames);
        QFETCH(QByteArray, offsetValues);
        QFETCH(QByteArray, dataHeader);
        QFETCH(QByteArray, row);
        TestWorkDir work;
        CData data;
        setUpDevice(data, work.path(), 4 * modules, 3);
        RawDllData off;
        off.resize(4 * modules);
        for (int i = 0; i < off.count; ++i)
            off.values[i] = 0.1f * float(i + 1);
        data.setOffsets(off);
        data.StartScan();
        RawDllData s;
        // A networked sample has one value more than there are channels; it is set to 99 below so
        // that it cannot be mistaken for a worked-out total.
        s.resize(4 * modules + (networked ? 1 : 0));
        s.time = 10;
        for (int g = 0; g < modules; ++g) {
            const float measured[4] = {3.0f * float(g + 1), 4.0f * float(g + 1), 0.0f, 21.0f + float(g)};
            std::copy(measured, measured + 4, s.values + 4 * g);
        }
        if (networked)
            s.values[s.count - 1] = 99.0f;
        std::fill(s.status, s.status + s.count, qint16(RawDllData::Valid));
        data.appendData(s);
        data.StopScan();
        const QList<QByteArray> lines = work.readFile("0001_run.csv").split('\n');
        QCOMPARE(lines.value(4), offsetNames);
        QCOMPARE(lines.value(5), offsetValues);
        QCOMPARE(lines.value(7), dataHeader);
        QCOMPARE(lines.value(8), row);
        // Eight header lines, one row and the empty piece after the last line feed.
        QCOMPARE(lines.size(), 10);
        // every field under a title, but for the one-module networked file's
        // total, one field more than line 8 names
        QCOMPARE(row.count(';'), dataHeader.count(';') + (modules == 1 && networked ? 1 : 0));
    }

    // Rows follow the default locale, here with a point, while the offset line keeps its comma in
    // any case. resize has set the other two offsets to zero.
    void systemDecimalPoint()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        TestWorkDir work;
        CData data;
        setUpDevice(data, work.path(), 3, 0);
        RawDllData off;
        off.resize(3);
        off.values[0] = 0.25f;
        data.setOffsets(off);
        data.StartScan();
        data.appendData(sample(0, {2500.5f, 0, 0}));
        data.StopScan();
        const QByteArray file = work.readFile("0001_run.csv");
        QVERIFY2(file.contains("\n;;;;0,2500;0,0000;0,0000\n"), "offsets always use a comma");
        QCOMPARE(dataRows(file), QList<QByteArray>{"0;0;0;0;2500.500;0.000;0.000;2500.500"});
    }

    // Rows are formatted without the locale wherever it writes numbers as the
    // C formatting does; the bytes are the locale's in every case, ties
    // halfway between two texts (odd sixteenths) included.
    void valueTextsAreTheLocales_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("French, grouping by spaces") << QLocale(QLocale::French, QLocale::France);
        QTest::newRow("Swedish, minus sign U+2212") << QLocale(QLocale::Swedish, QLocale::Sweden);
        QTest::newRow("Arabic digits") << QLocale(QLocale::Arabic, QLocale::Egypt);
        QTest::newRow("C") << QLocale::c();
    }
    void valueTextsAreTheLocales()
    {
        QFETCH(QLocale, locale);
        QLocale::setDefault(locale);
        // Values on the edges of formatting with three decimals: -0.0004 rounds to zero but has a
        // sign, 65535.9999 carries into 65536.000, and 0.0625 lies exactly between 0.062 and
        // 0.063. The large ones have more digits than a scaled 32-bit integer can hold, and the
        // last three are not finite.
        const double values[] = {0.0, -0.0, -0.0004, 0.0005, 0.0015, 2.0005, -2.0005, 1234567.891,
                                 -2147483.648, 1e14 + 0.5, 1e16, 1e-9, 65535.9999,
                                 0.0625, -0.0625, 2.1875, 8241.8125, 0.125,
                                 std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity()};
        TRecordRow row;
        for (double v : values) {
            TRecordCell cell;
            cell.kind = TRecordCell::Value;
            cell.number = v;
            row.push_back(cell);
        }
        row.push_back(TRecordCell{TRecordCell::Integer, -12345, {}});
        row.push_back(TRecordCell{TRecordCell::Overload, 0, {}});
        TestWorkDir work;
        // The writer is used without CData here, so the file holds this one row and no header.
        CCsvRecordWriter writer;
        QVERIFY(writer.create(work.filePath("values.csv")));
        QVERIFY(writer.writeRow(row));
        QVERIFY(writer.finish());
        QLocale grouped;
        // Despite its name this locale leaves the separators out, since rows are written without
        // digit grouping. It is taken from the default locale set above.
        grouped.setNumberOptions(QLocale::OmitGroupSeparator);
        QCOMPARE(work.readFile("values.csv"),
                 QTextCodec::codecForName("Windows-1252")->fromUnicode(CCsvRecordWriter::lineText(row, grouped)));
    }

    // On a full disk the file ends at its last complete row and the report
    // names the cause.
    void fullDiskEndsAtTheLastCompleteRow()
    {
        TestWorkDir work;
        QVERIFY(QDir().mkpath(work.filePath("disk")));
        const QString folder = work.filePath("disk");
        const QString copy = work.filePath("after.csv");
        bool ended = false;
        // The disk is filled in a child process, which hands back text: the kind of disk, the
        // number of errors and the first error, one per line. If the set-up fails the text is a
        // single line, and the check for three lines then shows it.
        const QByteArray report = SmallDisk::runInChild(
            [&] {
                const std::string disk = SmallDisk::make(folder.toStdString(), 16 * 1024);
                if (disk.empty())
                    return std::string("no small disk");
                CData data;
                setUpDevice(data, folder, 3, 0);
                QStringList errors;
                QObject::connect(&data, &CData::sendSaveError, [&](const QString &e) { errors << e; });
                data.StartScan();
                int rows = 0;
                // The loop ends with the first error; the limit of 5000 rows keeps it finite
                // should none come.
                for (; rows < 5000 && errors.isEmpty(); ++rows)
                    data.appendData(sample(rows, {float(rows) * 1.5f, -2.25f, 1000.125f}));
                // Ten more samples after the error must be ignored quietly. The count in the
                // report stays 1 only if they raise no second error.
                for (int more = 0; more < 10; ++more)
                    data.appendData(sample(rows + more, {1, 2, 3}));
                data.StopScan();
                // The recording is copied to the work folder, where the parent process reads it.
                if (!QFile::copy(folder + "/0001_run.csv", copy))
                    return std::string("cannot copy the file out");
                return disk + "\n" + std::to_string(errors.size()) + "\n" + errors.value(0).toStdString();
            },
            &ended);
        QVERIFY(ended);
        const QList<QByteArray> lines = report.split('\n');
        QVERIFY2(lines.size() == 3, report.constData());
        qInfo("small disk: %s", lines[0].constData());
        QCOMPARE(lines[1], QByteArray("1"));
        // A full disk is told in plain words; a limit of the file's size in the system's.
        const QByteArray cause = lines[0] == "tmpfs" ? QByteArray("the disk is full") : SmallDisk::fullCause(lines[0]);
        QVERIFY2(lines[2].contains(cause), lines[2].constData());
        QVERIFY2(lines[2].contains("0001_run.csv ended"), lines[2].constData());
        const QByteArray file = work.readFile("after.csv");
        QVERIFY(file.endsWith('\n'));
        const QList<QByteArray> rows = dataRows(file);
        // Guards the loop below, which would pass on an empty file. Rows of about 40 bytes on 16
        // KiB make several hundred.
        QVERIFY(rows.size() > 100);
        for (int k = 0; k < rows.size(); ++k) {
            // Sample k was taken at k ms, so its row number gives the seconds k / 1000 and the
            // milliseconds k % 1000. A lost, doubled or cut row breaks the match.
            const QByteArray expected = "0;0;" + QByteArray::number(k / 1000) + ";" + QByteArray::number(k % 1000) + ";"
                                        + QLocale().toString(k * 1.5, 'f', 3).toLatin1() + ";-2,250;1000,125;";
            QVERIFY2(rows[k].startsWith(expected), rows[k].constData());
        }
    }

    // A folder removed while its file is recorded ends the recording, told
    // once with the file and the cause.
    void removedFolderEndsTheRecording()
    {
        TestWorkDir work;
        QVERIFY(QDir().mkpath(work.filePath("out")));
        CData data;
        setUpDevice(data, work.filePath("out"), 3, 0);
        QSignalSpy errors(&data, &CData::sendSaveError);
        QSignalSpy stopped(&data, &CData::saveStoped);
        data.StartScan();
        for (int k = 0; k < 10; ++k)
            data.appendData(sample(k, {1, 2, 3}));
        // The open file can still be written after its name is gone, as usual on Unix, so no write
        // fails. The recording has to look at its folder to notice.
        QVERIFY(QDir(work.filePath("out")).removeRecursively());
        QElapsedTimer timer;
        timer.start();
        // Samples go on for 600 ms, well past the error, to show that it is not told again. qWait
        // also lets the event loop run in between.
        for (int k = 0; timer.elapsed() < 600; ++k) {
            data.appendData(sample(k, {1, 2, 3}));
            QTest::qWait(5);
        }
        QCOMPARE(errors.count(), 1);
        const QString told = errors.first().first().toString();
        QVERIFY2(told.contains(QStringLiteral("0001_run.csv ended: its folder is gone")), qPrintable(told));
        QVERIFY(!data.saving);
        QCOMPARE(stopped.count(), 1);
        // The recording has already ended itself, so this StopScan must emit neither a second
        // error nor a second saveStoped.
        data.StopScan();
        QCOMPARE(errors.count(), 1);
        QCOMPARE(stopped.count(), 1);
    }

    // A folder that can no longer be written is reported once; the file
    // ends at its last complete row.
    void unwritableFolderIsReportedOnce()
    {
        TestWorkDir work;
        QVERIFY(QDir().mkpath(work.filePath("out")));
        const QString folder = work.filePath("out");
        bool ended = false;
        // A child process is used because the mount namespace changes for the process that calls
        // makeReadOnly; the parent still sees the folder as before and can read the file.
        const QByteArray report = SmallDisk::runInChild(
            [&] {
                CData data;
                setUpDevice(data, folder, 3, 0);
                QStringList errors;
                QObject::connect(&data, &CData::sendSaveError, [&](const QString &e) { errors << e; });
                data.StartScan();
                for (int k = 0; k < 10; ++k)
                    data.appendData(sample(k, {1, 2, 3}));
                if (!makeReadOnly(folder))
                    return std::string("no read-only mount");
                QElapsedTimer timer;
                timer.start();
                for (int k = 10; timer.elapsed() < 600; ++k) {
                    data.appendData(sample(k, {1, 2, 3}));
                    // Unlike qWait this runs no event loop, so the error has to come out of the
                    // calls to CData themselves.
                    QThread::msleep(5);
                }
                data.StopScan();
                return std::to_string(errors.size()) + "\n" + errors.value(0).toStdString();
            },
            &ended);
        QVERIFY(ended);
        // Making mounts needs rights that not every machine grants; then the test is skipped, not
        // failed.
        if (report == "no read-only mount")
            QSKIP("no mount namespace for a read-only folder here");
        const QList<QByteArray> lines = report.split('\n');
        QCOMPARE(lines.value(0), QByteArray("1"));
        QVERIFY2(lines.value(1).contains(std::strerror(EROFS)), report.constData());
        const QByteArray file = work.readFile("out/0001_run.csv");
        QVERIFY(file.endsWith('\n'));
        // The ten rows from before the folder became read-only must be there; how many of the
        // later ones got in depends on when it was noticed.
        QVERIFY(dataRows(file).size() >= 10);
    }

    void averaging_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("amount");
        QTest::addColumn<int>("windowMs");
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("overloadAt");
        QTest::addColumn<QList<QByteArray>>("rows");
        QTest::addColumn<QByteArray>("setupLine");
        QTest::addColumn<int>("clockBackAt");

        // sample k (from 1) has time 300 (k-1) ms and values k, -k, 0
        QTest::newRow("none, root mean square gives magnitudes")
            << 0 << 3 << 0 << 0 << 2 << -1
            << QList<QByteArray>{"0;0;0;0;1,000;1,000;0,000;1,414", "0;0;0;300;2,000;2,000;0,000;2,828"}
            << QByteArray(";Not set;-;;-;;;-;;Not set") << 0;
        // A row has the time of the last sample in it: sample 4 comes at 900 ms and the mean of 1
        // to 4 is 2,5. Samples 5 to 8 contain the overload, which spoils the first channel and the
        // total but not the second channel, and is gone again for samples 9 to 12.
        QTest::newRow("by count 4, overload in sample 6 only in row 2")
            << 1 << 0 << 4 << 0 << 12 << 6
            << QList<QByteArray>{"0;0;0;900;2,500;-2,500;0,000;3,536",
                                 "0;0;2;100;OL;-6,500;0,000;OL",
                                 "0;0;3;300;10,500;-10,500;0,000;14,849"}
            << QByteArray(";Not set;Mean;;-;;;4;;Not set") << 0;
        // An amount of 0 works like 1 and is shown as "-" in the header.
        QTest::newRow("by count 0: every sample")
            << 1 << 0 << 0 << 0 << 2 << -1
            << QList<QByteArray>{"0;0;0;0;1,000;-1,000;0,000;1,414", "0;0;0;300;2,000;-2,000;0,000;2,828"}
            << QByteArray(";Not set;Mean;;-;;;-;;Not set") << 0;
        // The first sample at or past the end closes a window and still belongs to it: 1200 ms
        // closes the first with the mean of 1 to 5. The ends stay on the grid: the next is 2000,
        // not 2200, so the sample at 2100 closes the second with the mean of 6 to 8.
        QTest::newRow("by time 1000 ms: windows end 1000, 2000, 3000")
            << 2 << 0 << 0 << 1000 << 11 << -1
            << QList<QByteArray>{"0;0;1;200;3,000;-3,000;0,000;4,243",
                                 "0;0;2;100;7,000;-7,000;0,000;9,899",
                                 "0;0;3;0;10,000;-10,000;0,000;14,142"}
            << QByteArray(";Not set;Mean;;1s;;;-;;Not set") << 0;
        // samples 1-4 at 60000 + 300 (k-1), then the clock goes back to 0:
        // a new window from 0 ends at 1000 and keeps the samples before
        QTest::newRow("by time 1000 ms: clock back at sample 5")
            << 2 << 0 << 0 << 1000 << 9 << -1
            << QList<QByteArray>{"0;0;1;200;5,000;-5,000;0,000;7,071"}
            << QByteArray(";Not set;Mean;;1s;;;-;;Not set") << 5;
        // The sample at 0 opens the window and the one at 300 ms is past its end, so both share a
        // row: (1 + 2) / 2 = 1,5.
        QTest::newRow("by time 1 ms: no type text")
            << 2 << 0 << 0 << 1 << 2 << -1
            << QList<QByteArray>{"0;0;0;300;1,500;-1,500;0,000;2,121"}
            << QByteArray(";Not set;-;;1ms;;;-;;Not set") << 0;
        // The header is still written with the chosen name and amount; just the rows are missing.
        QTest::newRow("unknown method adds nothing")
            << 1 << 1 << 2 << 0 << 4 << -1 << QList<QByteArray>{}
            << QByteArray(";Not set;Mean;;-;;;2;;Not set") << 0;
    }

    void averaging()
    {
        QFETCH(int, selected);
        QFETCH(int, method);
        QFETCH(int, amount);
        QFETCH(int, windowMs);
        QFETCH(QByteArray, setupLine);
        QFETCH(QList<QByteArray>, rows);
        QFETCH(int, samples);
        QFETCH(int, overloadAt);
        QFETCH(int, clockBackAt);
        TestWorkDir work;
        CData data;
        setUpDevice(data, work.path(), 3, 0);
        data.saveSettings.averageSelected = qint16(selected);
        data.saveSettings.averageMethod = qint16(method);
        data.saveSettings.averageAmount = amount;
        data.saveSettings.averageTime = quint32(windowMs);
        data.saveSettings.averageName = QStringLiteral("Mean");
        data.StartScan();
        for (int k = 1; k <= samples; ++k) {
            int time = 300 * (k - 1);
            if (clockBackAt > 0)
                time = k < clockBackAt ? 60000 + time : 300 * (k - clockBackAt);
            // The overload is put on the first channel, index 0, of the sample chosen by the
            // table.
            data.appendData(sample(time, {float(k), float(-k), 0.0f}, k == overloadAt ? 0 : -1));
        }
        data.StopScan();
        const QByteArray file = work.readFile("0001_run.csv");
        QCOMPARE(file.split('\n').value(2), setupLine);
        QCOMPARE(dataRows(file), rows);
    }

    void timeText_data()
    {
        QTest::addColumn<uint>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("1500") << 1500u << "1s500ms";
        QTest::newRow("all parts") << 3723004u << "1h2m3s4ms";
        // Parts that are zero are left out, so 120000 ms is "2m" without hours, seconds or
        // milliseconds.
        QTest::newRow("whole minutes") << 120000u << "2m";
        // The largest unsigned 32-bit value: 1193 hours are 4294800000 ms, and the remaining
        // 167295 ms are 2 min 47 s 295 ms. The hours are not folded into days.
        QTest::newRow("largest") << 4294967295u << "1193h2m47s295ms";
    }

    void timeText()
    {
        QFETCH(uint, ms);
        QFETCH(QString, text);
        TestWorkDir work;
        CData data;
        setUpDevice(data, work.path());
        data.saveSettings.averageSelected = MSaveDataStruct::AverageByTime;
        data.saveSettings.averageTime = ms;
        data.StartScan();
        data.StopScan();
        const QList<QByteArray> setup = work.readFile("0001_run.csv").split('\n').value(2).split(';');
        // Field 4 of the third line is the averaging time; the line begins with a semicolon, so
        // field 0 is empty.
        QCOMPARE(QString::fromLatin1(setup.value(4)), text);
    }

    // "0041" is used and "LogFileCount" becomes 42, at the top level.
    void counterNameAndStoredCounter()
    {
        TestWorkDir work;
        CData data;
        setUpDevice(data, work.path());
        data.saveSettings.fileCounter = 41;
        data.StartScan();
        QCOMPARE(data.recordingPath(), work.filePath("0041_run.csv"));
        QCOMPARE(data.saveSettings.fileCounter, 42);
        // The counter moves on in memory when the recording starts but is stored when it stops, so
        // no settings file exists yet.
        QVERIFY(!QFile::exists(CConfigFile::fileName()));
        data.StopScan();
        QVERIFY(QFile::exists(work.filePath("0041_run.csv")));
        QCOMPARE(CConfigFile().get<qint32>("LogFileCount", 0), 42);
        // Read once more with plain QSettings, so that the place of the key is checked without the
        // help of CConfigFile.
        QSettings raw(CConfigFile::fileName(), QSettings::IniFormat);
        QCOMPARE(raw.value("LogFileCount").toInt(), 42);
        QVERIFY(raw.childGroups().isEmpty());

        // Four digits are a minimum: a longer counter is written in full, not cut.
        data.saveSettings.fileCounter = 12345;
        data.StartScan();
        QCOMPARE(QFileInfo(data.recordingPath()).fileName(), QStringLiteral("12345_run.csv"));
        data.StopScan();
    }

    // The counter skips names that are taken: 41 and 42 exist, 43 is used and 44 is next.
    void existingFilesAreNeverReplaced()
    {
        TestWorkDir work;
        QVERIFY(work.writeFile("0041_run.csv", "keep 41"));
        QVERIFY(work.writeFile("0042_run.csv", "keep 42"));
        CData data;
        setUpDevice(data, work.path());
        data.saveSettings.fileCounter = 41;
        data.StartScan();
        QCOMPARE(data.recordingPath(), work.filePath("0043_run.csv"));
        data.StopScan();
        QCOMPARE(data.saveSettings.fileCounter, 44);
        QCOMPARE(work.readFile("0041_run.csv"), QByteArray("keep 41"));
        QCOMPARE(work.readFile("0042_run.csv"), QByteArray("keep 42"));
    }

    void dateTimeNames()
    {
        TestWorkDir work;
        CData data;
        setUpDevice(data, work.path());
        data.saveSettings.prefixType = MSaveDataStruct::DateTimePrefix;
        // Take the names of the next seconds, so that the recording must add "_1".
        const QDateTime now = QDateTime::currentDateTime();
        QSet<QString> taken;
        for (int s = 0; s < 5; ++s) {
            const QString name = now.addSecs(s).toString("yyyy-MM-dd_hh-mm-ss") + "_run.csv";
            QVERIFY(work.writeFile(name, "old"));
            taken.insert(name);
        }
        data.StartScan();
        const QString name = QFileInfo(data.recordingPath()).fileName();
        QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d_1_run\\.csv$").match(name).hasMatch(),
                 qPrintable(name));
        // The first 19 characters are the date and time. They must be one of the names taken
        // above, which shows that "_1" was added because of a clash.
        QVERIFY(taken.contains(name.left(19) + "_run.csv"));
        // Names made from the time leave the counter as it was.
        QCOMPARE(data.saveSettings.fileCounter, 1);
        data.StopScan();
        for (const QString &t : taken)
            QCOMPARE(work.readFile(t), QByteArray("old"));
    }

    void emptyFolderFallsBackToDefault()
    {
        TestWorkDir work;
        QVERIFY(QDir(work.path()).mkdir("desk"));
        CData data;
        // The empty folder makes the recording use defaultFolder, which is set below and must be
        // in place before StartScan.
        setUpDevice(data, QString());
        data.defaultFolder = work.filePath("desk");
        data.StartScan();
        QCOMPARE(data.recordingPath(), work.filePath("desk/0001_run.csv"));
        data.StopScan();
        QVERIFY(QFile::exists(work.filePath("desk/0001_run.csv")));
    }

    // The missing folder is not created. A failed start uses up no number, so the counter stays at
    // 7, and since nothing was recorded StopScan emits nothing and writes no settings.
    void fileThatCannotBeCreated()
    {
        TestWorkDir work;
        CData data;
        setUpDevice(data, work.filePath("missing/folder"));
        data.saveSettings.fileCounter = 7;
        QSignalSpy started(&data, &CData::saveStarted);
        QSignalSpy errors(&data, &CData::sendSaveError);
        data.StartScan();
        QVERIFY(!data.saving);
        QCOMPARE(started.count(), 0);
        QCOMPARE(errors.count(), 1);
        QVERIFY2(errors.at(0).at(0).toString().contains("0007_run.csv"), "the message names the file");
        QCOMPARE(data.saveSettings.fileCounter, 7);
        QSignalSpy stopped(&data, &CData::saveStoped);
        data.StopScan();
        QCOMPARE(stopped.count(), 0);
        QVERIFY(!QFile::exists(CConfigFile::fileName()));
    }

    // A new store with no recording running: stopping and adding samples must be harmless calls
    // that leave no signal and no settings file.
    void stopWithoutRecordingDoesNothing()
    {
        TestWorkDir work;
        CData data;
        QSignalSpy stopped(&data, &CData::saveStoped);
        data.StopScan();
        data.appendData(sample(0, {1, 2, 3}));
        QCOMPARE(stopped.count(), 0);
        QVERIFY(!QFile::exists(CConfigFile::fileName()));
    }

    // Starting again during a recording closes the first file as StopScan would, with its signal,
    // before the second one opens. The sample at 5 ms goes to the second file alone, and after
    // both the stored counter is 3.
    void secondStartEndsTheFirst()
    {
        TestWorkDir work;
        CData data;
        setUpDevice(data, work.path(), 3, 0);
        QSignalSpy started(&data, &CData::saveStarted);
        QSignalSpy stopped(&data, &CData::saveStoped);
        data.StartScan();
        data.appendData(sample(0, {1, 0, 0}));
        data.StartScan();
        QCOMPARE(stopped.count(), 1);
        QCOMPARE(started.count(), 2);
        QVERIFY(data.saving);
        data.appendData(sample(5, {2, 0, 0}));
        data.StopScan();
        QCOMPARE(dataRows(work.readFile("0001_run.csv")), QList<QByteArray>{"0;0;0;0;1,000;0,000;0,000;1,000"});
        QCOMPARE(dataRows(work.readFile("0002_run.csv")), QList<QByteArray>{"0;0;0;5;2,000;0,000;0,000;2,000"});
        QCOMPARE(CConfigFile().get<qint32>("LogFileCount", 0), 3);
    }

    // The file may grow to the header and two rows only; the third row fails.
    void writeErrorIsReportedOnce()
    {
        TestWorkDir work;
        CData data;
        setUpDevice(data, work.path(), 3, 0);
        data.StartScan();
        const QByteArray row = "0;0;0;0;1,000;0,000;0,000;1,000\n";
        QSignalSpy errors(&data, &CData::sendSaveError);
        {
            // The size is read after StartScan, so the header must already be in the file and not
            // in a buffer. The limit then leaves room for exactly two rows, and row includes the
            // line feed for this sum.
            FileSizeLimit limit(QFileInfo(data.recordingPath()).size() + 2 * row.size());
            QVERIFY(limit.isSet());
            for (int i = 0; i < 5; ++i)
                data.appendData(sample(0, {1, 0, 0}));
            // Stopping happens under the limit too, so that a last attempt to write would also
            // fail and must not raise a second error.
            data.StopScan();
        }
        QCOMPARE(errors.count(), 1);
        QCOMPARE(dataRows(work.readFile("0001_run.csv")), (QList<QByteArray>{row.trimmed(), row.trimmed()}));
    }

    // The file is created but its header does not fit: no recording, no file.
    void headerThatCannotBeWritten()
    {
        TestWorkDir work;
        CData data;
        setUpDevice(data, work.path());
        data.saveSettings.fileCounter = 5;
        QSignalSpy started(&data, &CData::saveStarted);
        QSignalSpy errors(&data, &CData::sendSaveError);
        {
            // Ten bytes do not even hold the first two header lines. The block lifts the limit
            // again before the second start.
            FileSizeLimit limit(10);
            QVERIFY(limit.isSet());
            data.StartScan();
        }
        QVERIFY(!data.saving);
        QCOMPARE(started.count(), 0);
        QCOMPARE(errors.count(), 1);
        // The number is not used up and the half-made file is removed, which is why the second
        // start below gets 0005 again and not 0006.
        QCOMPARE(data.saveSettings.fileCounter, 5);
        QVERIFY(!QFile::exists(work.filePath("0005_run.csv")));
        data.StartScan(); // the name is free again
        QCOMPARE(data.recordingPath(), work.filePath("0005_run.csv"));
        data.StopScan();
    }

    void rawFileConversion()
    {
        TestWorkDir work;
        // The input is built by hand: 192 bytes come before the records, with the sensor count at
        // 8, the buffer size at 10 and the 32-bit offsets from 24 on, all little-endian.
        QByteArray raw(16 + 168 + 8, '\0');
        QDataStream out(&raw, QIODevice::ReadWrite);
        out.setByteOrder(QDataStream::LittleEndian);
        out.device()->seek(8);
        out << quint16(2) << quint16(4);
        out.device()->seek(16 + 8);
        out << qint32(100) << qint32(-5);
        // Records follow from the end of that block; writing there makes the array grow. Each has
        // a 32-bit number and one 16-bit value per sensor, so 8 bytes for two sensors.
        out.device()->seek(raw.size());
        out << qint32(7) << quint16(150) << quint16(0);
        out << qint32(8) << quint16(65535) << quint16(1);
        // Its values are missing, so the record must be left out of the output instead of being
        // filled with zeros.
        out << qint32(9); // a record cut short
        QVERIFY(work.writeFile("in.bin", raw));
        CData data;
        QVERIFY(data.convertRawFile("in.bin", "out.csv"));
        // The offset is subtracted from each value: 150 - 100 = 50 and 0 - (-5) = 5. Values are
        // unsigned 16-bit but the sum is wider: 65535 - 100 = 65435 and 1 + 5 = 6 come out without
        // wrapping.
        QCOMPARE(work.readFile("out.csv"),
                 QByteArray("CONFIG\r\nAnzahl Sensoren ;2\r\nBuffergr\xF6\xDF" "e ;4\r\nOFFSET\r\n;100;-5;\r\n"
                            "DATA \r\n7;50;5;\r\n8;65435;6;\r\n"));

        // The low byte of the sensor count becomes 41, a count that is refused. The other refusals
        // are a file that does not exist and one of three bytes, too short for the block in front
        // of the records.
        raw[8] = char(41);
        QVERIFY(work.writeFile("bad.bin", raw));
        QVERIFY(!data.convertRawFile("bad.bin", "bad.csv"));
        QVERIFY(!data.convertRawFile("absent.bin", "x.csv"));
        QVERIFY(work.writeFile("short.bin", "abc"));
        QVERIFY(!data.convertRawFile("short.bin", "x.csv"));
    }
};

QTEST_GUILESS_MAIN(TstRecording)
#include "tst_recording.moc"
