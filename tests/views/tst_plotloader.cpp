/*
 * Checks the way from a recording file back to graphs. Files are either recorded through CData or
 * spelled out by hand, then given to CPlotFileParser directly or to the plot's CSV and XLS
 * loaders. The titles in the header decide which graph a column feeds, and the rows are read by
 * that placement. A refused header must leave the plot as it was and raise one message box, while
 * a damaged row must not cost the other rows. The default locale is shared by the whole process
 * and sets the decimal sign of what is recorded, so it is chosen before recording and reset after
 * each test.
 */
#include "cplotfileparser.h"
#include "csampleconverter.h"
#include "plotfixture.h"
#include "recordingsetup.h"
#include "testworkdir.h"

#include <QMessageBox>
#include <QTextCodec>
#include <QtTest>

namespace {

// One sample of a device of one module (Bx, By, Bz, T) or without the
// temperature channel; every fifth sample has Bz overloaded.
RawDllData recordedSample(int k, int temperatures)
{
    RawDllData s;
    // Has to come first, since the status loop below runs up to s.count.
    s.resize(3 + temperatures);
    // Milliseconds of the day: 10:20:00.000 is 37200000, and sample 39 lies 9750 ms later.
    s.time = 10 * 3600000 + 20 * 60000 + k * 250;
    // These values, like the ones below, are exact in a float and need at most three decimals, so
    // the tests can compare loaded values for equality.
    s.values[0] = 1000.25f + float(k);   // values of 1000 and more
    s.values[1] = -2.5f * float(k);
    s.values[2] = 0.125f;
    if (temperatures)
        s.values[3] = 21.75f;
    for (int i = 0; i < s.count; ++i)
        s.status[i] = RawDllData::Valid;
    // Samples 4, 9, 14 and so on. It follows the loop above, which would otherwise set the status
    // back to valid.
    if (k % 5 == 4)
        s.status[2] = RawDllData::PositiveOverload;
    return s;
}

// Records samples through the data store, as the program does.
QString record(const QString &folder, qint32 fileType, double divisor, int temperatures, int samples)
{
    CData data;
    setUpCounterRecording(data, folder, 3 + temperatures, temperatures ? 3 : 0);
    data.blockGeometry.fieldChannels = 3;
    data.blockGeometry.temperatureChannels = quint16(temperatures);
    // The divisor also decides the unit in the file's titles: 1000 records mT and 1 records µT.
    data.setUnitValue(divisor);
    data.saveSettings.fileType = fileType;
    data.StartScan();
    for (int k = 0; k < samples; ++k)
        data.appendData(recordedSample(k, temperatures));
    // The callers open the file by the returned path, so the recording is ended first.
    data.StopScan();
    return folder + (fileType == MSaveDataStruct::XlsFile ? "/0001_run.xls" : "/0001_run.csv");
}

QByteArray headerLines(const QString &unit, const QByteArray &codec = "Windows-1252")
{
    // Eight lines: the fifth names the field columns with their unit, the sixth holds the offsets,
    // and the eighth has the titles that place the columns. The one arg() call replaces every %1,
    // so an empty unit gives "Bx []" throughout.
    const QString text = QStringLiteral("SETUP\n;Data Rate;Average type;;Measurement Sampling Rate\n;1;-;;-\n"
                                        "OFFSET\n;;;;Bx [%1];By [%1];Bz [%1]\n;;;;0,5000;-1,2500;0,0000\nDATA\n"
                                        "hh;min;sec;msec;Bx [%1];By [%1];Bz [%1];T [\u00B0C];BTotal [%1]\n")
                             .arg(unit);
    // In Windows-1252 the micro and degree signs take one byte each, in UTF-8 two. The same text
    // can thus test both encodings.
    return QTextCodec::codecForName(codec)->fromUnicode(text);
}

} // namespace

class TstPlotLoader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void loadsRecordings_data();
    void loadsRecordings();
    void rowFieldsAndTime();
    void columnsPlacedByTheirTitles_data();
    void columnsPlacedByTheirTitles();
    void leftOutColumnsAreLogged();
    void recordingReloadsOntoItsChannels_data();
    void recordingReloadsOntoItsChannels();
    void largestRecordingRebuildsWithoutLegend();
    void readsUtf8AndWindows1252();
    void badHeadersAreReported_data();
    void badHeadersAreReported();
    void damagedRowsKeepTheRest();
    void unreadableFilesLeaveThePlot();

private:
    TestWorkDir m_work;
};

void TstPlotLoader::initTestCase()
{
    QVERIFY(m_work.isValid());
}

void TstPlotLoader::cleanup()
{
    // Also runs after a failed test, so a German locale can't reach the next one.
    QLocale::setDefault(QLocale::c());
}

void TstPlotLoader::loadsRecordings_data()
{
    QTest::addColumn<qint32>("fileType");
    QTest::addColumn<double>("divisor");
    QTest::addColumn<int>("temperatures");
    QTest::addColumn<bool>("germanLocale");
    QTest::addColumn<bool>("trailingBlankLine");
    QTest::newRow("CSV, mT, decimal comma") << qint32(MSaveDataStruct::CsvFile) << 1000.0 << 1 << true << false;
    QTest::newRow("CSV, \u00B5T, decimal point") << qint32(MSaveDataStruct::CsvFile) << 1.0 << 1 << false << false;
    QTest::newRow("CSV, trailing blank line") << qint32(MSaveDataStruct::CsvFile) << 1000.0 << 1 << true << true;
    QTest::newRow("CSV, no temperature") << qint32(MSaveDataStruct::CsvFile) << 1.0 << 0 << true << false;
    QTest::newRow("XLS, mT") << qint32(MSaveDataStruct::XlsFile) << 1000.0 << 1 << false << false;
    QTest::newRow("XLS, \u00B5T, no temperature") << qint32(MSaveDataStruct::XlsFile) << 1.0 << 0 << true << false;
}

void TstPlotLoader::loadsRecordings()
{
    QFETCH(qint32, fileType);
    QFETCH(double, divisor);
    QFETCH(int, temperatures);
    QFETCH(bool, germanLocale);
    QFETCH(bool, trailingBlankLine);
    static int run = 0;
    // Each row records into a folder of its own, because the recording's file name is the same
    // every time.
    const QString folder = m_work.filePath(QString::number(++run));
    QVERIFY(QDir().mkpath(folder));
    // Set before record(), as the decimal sign is written by the default locale. The loader has to
    // read both signs.
    QLocale::setDefault(germanLocale ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c());
    const int samples = 40;
    const QString path = record(folder, fileType, divisor, temperatures, samples);
    QVERIFY(QFile::exists(path));
    // The extra empty line must not become a point: the count below stays at 40.
    if (trailingBlankLine) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::Append));
        f.write("\n");
    }

    PlotFixture p(3, 1);
    ModalAnswer answer;
    if (fileType == MSaveDataStruct::XlsFile)
        p.plot->loadPlotDataXLS(path);
    else
        p.plot->loadPlotDataCSV(path);
    QCOMPARE(answer.count, 0);

    // one graph per file column: Bx, By, Bz, [T,] BTotal
    const int columns = 4 + temperatures;
    QCOMPARE(p.live()->graphCount(), columns);
    QCOMPARE(p.graph(columns - 1)->valueAxis(), p.live()->yAxis);
    if (temperatures)
        QCOMPARE(p.graph(3)->valueAxis(), p.live()->yAxis2);
    for (int g = 0; g < columns; ++g)
        QCOMPARE(p.points(g), samples);
    for (int k = 0; k < samples; ++k) {
        const RawDllData s = recordedSample(k, temperatures);
        const QCPGraphData bx = *(p.graph(0)->data()->constBegin() + k);
        // Keys are seconds since the file's first row, so rows 250 ms apart land at 0, 0.25, 0.5
        // and so on.
        QCOMPARE(bx.key, k * 0.25);
        QCOMPARE(bx.value, double(s.values[0]));
        QCOMPARE((p.graph(1)->data()->constBegin() + k)->value, double(s.values[1]));
        // "OL" plots as 0
        QCOMPARE((p.graph(2)->data()->constBegin() + k)->value, k % 5 == 4 ? 0.0 : 0.125);
        if (temperatures)
            QCOMPARE((p.graph(3)->data()->constBegin() + k)->value, 21.75);
    }
    QCOMPARE(p.data.plotStartTime, 10 * 3600000 + 20 * 60000);
    // the last row is painted: the time window reaches it
    QCOMPARE(p.live()->xAxis->range(), QCPRange(9.75 - 3, 9.75));

    // The axis names the unit of the file's values, whatever the device's
    // is, until the plot is cleared for the device's samples again.
    const QString fileUnit = divisor == 1.0 ? QStringLiteral("\u00B5T") : QStringLiteral("mT");
    QCOMPARE(p.live()->yAxis->label(), fileUnit);
    // A language change sets the labels anew and must keep the file's unit. Only clearPlot goes
    // back to the mT of the fixture's device.
    p.plot->updateLanguage();
    QCOMPARE(p.live()->yAxis->label(), fileUnit);
    p.plot->clearPlot();
    QCOMPARE(p.live()->yAxis->label(), QStringLiteral("mT"));
}

void TstPlotLoader::rowFieldsAndTime()
{
    CPlotFileParser::Header h;
    // Latin-1 reads these Windows-1252 bytes correctly, because the degree sign has the same code
    // in both.
    QVERIFY(CPlotFileParser::parseHeader(QString::fromLatin1(headerLines(QStringLiteral("mT"))).split('\n'), h));
    QCOMPARE(h.graphs(), 5);
    RawDllData row;
    // Decimal comma and decimal point are mixed in one row, and both must be read whatever the
    // locale.
    QVERIFY(CPlotFileParser::parseRow(QStringLiteral("10;20;30;400;1,5;2.5;-3;21,75;4,2"), h, row));
    // 10 h is 36000000, 20 min is 1200000 and 30 s is 30000; with the 400 ms that makes 37230400.
    QCOMPARE(row.time, 37230400);
    const float expected[5] = {1.5f, 2.5f, -3.0f, 21.75f, 4.2f};
    for (int j = 0; j < 5; ++j) {
        QCOMPARE(row.values[j], expected[j]);
        QCOMPARE(row.status[j], qint16(RawDllData::Valid));
    }
    // short rows and garbage fields: 0, never read past the row
    QVERIFY(CPlotFileParser::parseRow(QStringLiteral("1;x;;"), h, row));
    // Only the hour counts: the "x" and the empty fields add 0.
    QCOMPARE(row.time, 3600000);
    for (int j = 0; j < 5; ++j) {
        QCOMPARE(row.values[j], 0.0f);
        // A field without a number is told from a real 0 by its status, which is that of an
        // overload.
        QCOMPARE(row.status[j], qint16(RawDllData::PositiveOverload));
    }
    QVERIFY(CPlotFileParser::parseRow(QStringLiteral("99999999;0;0;0;OL"), h, row));
    // The time wraps around in 32 bits instead of being refused: 99999999 hours leave 132616576.
    // The product is taken unsigned, where overflow is defined.
    QCOMPARE(row.time, qint32(99999999u * 3600000u));
    // Starts as true so that the check shows parseRow has written the flag. Nine fields match the
    // header's nine titles.
    bool untitled = true;
    QVERIFY(CPlotFileParser::parseRow(QStringLiteral("0;0;0;0;1;2;3;4;5"), h, row, &untitled));
    QVERIFY(!untitled);
    // The tenth field has no title. It sets the flag and is dropped, and BTotal keeps its 5.
    QVERIFY(CPlotFileParser::parseRow(QStringLiteral("0;0;0;0;1;2;3;4;5;6"), h, row, &untitled));
    QVERIFY(untitled);
    QCOMPARE(row.values[4], 5.0f);
    // A line that is empty or has no separator isn't a row at all, unlike the short row above,
    // which is kept with zeros.
    QVERIFY(!CPlotFileParser::parseRow(QString(), h, row));
    QVERIFY(!CPlotFileParser::parseRow(QStringLiteral("no separator"), h, row));
}

// Titles of line 8 after the time columns, "|" between them; the graph of
// each column ("-" left out), the channels they fill and whether the first
// module's BTotal has its graph after them.
void TstPlotLoader::columnsPlacedByTheirTitles_data()
{
    QTest::addColumn<QString>("titles");
    QTest::addColumn<QString>("graphs");
    QTest::addColumn<int>("channels");
    QTest::addColumn<bool>("hasTotal");

    const QString module = QStringLiteral("Bx [mT]|By [mT]|Bz [mT]|T [\u00B0C]|BTotal [mT]");
    QTest::newRow("one module") << module << "0 1 2 3 4" << 4 << true;
    // the networked device's magnitude under "BTotal", the total untitled
    QTest::newRow("one module, networked") << module + "|" << "0 1 2 3 4 -" << 4 << true;
    // Channels are numbered through all modules before the total gets its graph. Two modules fill
    // graphs 0 to 7, so the first BTotal takes 8, although it is the fifth column, and the second
    // BTotal is left out.
    QTest::newRow("two modules") << module + "|" + module << "0 1 2 3 8 4 5 6 7 -" << 8 << true;
    // written before every column had its name: the second module's
    // "BTotal" held the device's magnitude, its total stood untitled
    QTest::newRow("two modules, networked, older file") << module + "|" + module + "|"
                                                        << "0 1 2 3 8 4 5 6 7 - -" << 8 << true;
    QTest::newRow("four modules") << QStringList{module, module, module, module}.join('|')
                                  << "0 1 2 3 16 4 5 6 7 - 8 9 10 11 - 12 13 14 15 -" << 16 << true;
    QTest::newRow("without temperature, two groups")
        << "Bx [mT]|By [mT]|Bz [mT]|BTotal [mT]|Bx [mT]|By [mT]|Bz [mT]|BTotal [mT]" << "0 1 2 6 3 4 5 -" << 6 << true;
    // Skipped columns use up no graph number: By follows Bx directly as graph 1, although "Speed"
    // stands between them.
    QTest::newRow("unknown and empty titles") << "Bx [mT]|Speed|By [mT]|Bz [mT]||T [\u00B0C]|BTotal [mT]"
                                              << "0 - 1 2 - 3 4" << 4 << true;
    // Graph 4 is a fifth channel here and not a total, which is why hasTotal is checked
    // separately.
    QTest::newRow("no total") << "Bx [mT]|By [mT]|Bz [mT]|T [\u00B0C]|Bx [mT]" << "0 1 2 3 4" << 5 << false;
    QTest::newRow("a total twice") << module + "|BTotal [mT]" << "0 1 2 3 4 -" << 4 << true;
}

void TstPlotLoader::columnsPlacedByTheirTitles()
{
    QFETCH(QString, titles);
    QFETCH(QString, graphs);
    QFETCH(int, channels);
    QFETCH(bool, hasTotal);
    QStringList lines = QString::fromLatin1(headerLines(QStringLiteral("mT"))).split('\n');
    // Only the title line is exchanged. The fifth line keeps its three field columns, so the
    // placement must come from the titles alone.
    lines[7] = "hh;min;sec;msec;" + QString(titles).replace('|', ';');
    CPlotFileParser::Header h;
    QVERIFY(CPlotFileParser::parseHeader(lines, h));
    QStringList placed;
    for (int g : qAsConst(h.graphOfColumn))
        placed << (g == CPlotFileParser::kLeftOut ? QStringLiteral("-") : QString::number(g));
    QCOMPARE(placed.join(' '), graphs);
    QCOMPARE(h.channels, channels);
    QCOMPARE(h.hasTotal, hasTotal);
}

void TstPlotLoader::leftOutColumnsAreLogged()
{
    QByteArray file = QTextCodec::codecForName("Windows-1252")->fromUnicode(QStringLiteral(
        "SETUP\n\n\nOFFSET\n;;;;Bx [mT];By [mT];Bz [mT];Bx [mT];By [mT];Bz [mT]\n;;;;0;0;0;0;0;0\nDATA\n"
        "hh;min;sec;msec;Bx [mT];By [mT];Bz [mT];T [\u00B0C];BTotal [mT];Bx [mT];By [mT];Bz [mT];T [\u00B0C];BTotal [mT]\n"));
    // Eleven values stand under ten titles: the 8 belongs to the second BTotal and the 99 to no
    // title. Neither may appear in a graph.
    file += "0;0;0;0;1;2;3;20;4;5;6;7;21;8;99\n0;0;0;500;1;2;3;20;4;5;6;7;21;8;99\n";
    QVERIFY(m_work.writeFile("two.csv", file));
    PlotFixture p(6, 2);
    // Announced before loading. Qt Test fails the test if an announced message never comes, so
    // both log lines are required. Value columns are counted from 1, after the four time columns.
    QTest::ignoreMessage(QtInfoMsg, "Value column 10 \"BTotal [mT]\" has no graph: left out");
    QTest::ignoreMessage(QtInfoMsg, "Columns without a title have no graph: left out");
    p.plot->loadPlotDataCSV(m_work.filePath("two.csv"));
    // the graphs of the live plot of this device: 8 channels and BTotal
    QCOMPARE(p.live()->graphCount(), 9);
    // In graph order, not file order: the first module, the second module, then the first BTotal,
    // whose 4 was the fifth value of the row.
    const double last[9] = {1, 2, 3, 20, 5, 6, 7, 21, 4};
    for (int g = 0; g < 9; ++g) {
        QCOMPARE(p.graph(g)->valueAxis(), (g == 3 || g == 7) ? p.live()->yAxis2 : p.live()->yAxis);
        QCOMPARE(p.points(g), 2);
        QCOMPARE((p.graph(g)->data()->constEnd() - 1)->value, last[g]);
        QCOMPARE((p.graph(g)->data()->constEnd() - 1)->key, 0.5);
    }

    // the value fit follows the placement
    p.plot->updateYAxis();
    // The right axis has graphs 3 and 7 with 20 and 21. If a field graph counted towards its
    // range, the range would reach down past 8.
    QVERIFY(p.live()->yAxis2->range().contains(20.5));
    QVERIFY(!p.live()->yAxis2->range().contains(8));
}

void TstPlotLoader::recordingReloadsOntoItsChannels_data()
{
    QTest::addColumn<qint32>("fileType");
    QTest::addColumn<int>("modules");
    QTest::addColumn<bool>("networked");
    // Two file types, three module counts and two kinds of device make twelve rows, each with its
    // own name.
    for (qint32 type : {qint32(MSaveDataStruct::CsvFile), qint32(MSaveDataStruct::XlsFile)}) {
        for (int modules : {1, 2, 4}) {
            for (bool networked : {false, true}) {
                QTest::addRow("%s, %d module(s), %s", type == MSaveDataStruct::CsvFile ? "CSV" : "XLS", modules,
                              networked ? "networked" : "USB")
                    << type << modules << networked;
            }
        }
    }
}

// The samples the worker makes of a device of Bx, By, Bz and T modules go
// to a live plot and to a recording; the recording loaded into a plot of
// its own shows the same graphs, axes, keys and values (to the three
// decimals the file holds).
void TstPlotLoader::recordingReloadsOntoItsChannels()
{
    QFETCH(qint32, fileType);
    QFETCH(int, modules);
    QFETCH(bool, networked);
    static int run = 0;
    const QString folder = m_work.filePath(QStringLiteral("trip%1").arg(++run));
    QVERIFY(QDir().mkpath(folder));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Four channels to a module; BTotal is not a channel and comes on top as one more graph.
    const int channels = 4 * modules;

    PlotFixture live(3 * modules, modules);
    live.plot->clearPlot();
    CData recorder;
    setUpCounterRecording(recorder, folder, channels, 3);
    recorder.saveSettings.fileType = fileType;
    recorder.StartScan();
    QVERIFY(recorder.saving);
    CSampleConverter converter(&recorder); // divisor 1000: mT
    std::vector<qint32> raw(size_t(channels), 0);
    for (int k = 0; k < 30; ++k) {
        for (int c = 0; c < channels; ++c) {
            const int g = c / 4;
            const int j = c % 4;
            // Every channel gets its own run of values, so a column on the wrong graph is noticed.
            // Sample 2 of By in the second module is -(2 * 131 + 2000 + 250) = -2512. The negative
            // By also takes the sign through the file.
            raw[size_t(c)] = j == 3 ? 20 + g + k % 3 : (k * 131 + 1000 * (g + 1) + 250 * j) * (j == 1 ? -1 : 1);
        }
        RawDllData s;
        if (networked) {
            converter.convertWithMagnitude(raw.data(), channels, s);
        } else {
            // convert is given a sample already sized for the channels; the call with the
            // magnitude gets an empty one.
            s.resize(channels);
            converter.convert(raw.data(), channels, s);
        }
        // Set after the conversion, in whole milliseconds. The file's time columns hold such steps
        // without loss, so the keys can be compared for equality below.
        s.time = 5 * 3600000 + 40 * k;
        // One and the same sample goes to the screen and to the file, so any difference found
        // later arose in writing or loading.
        live.plot->replot(s);
        recorder.appendData(s);
    }
    recorder.StopScan();

    PlotFixture loaded(3 * modules, modules);
    ModalAnswer answer;
    const QString path = folder + (fileType == MSaveDataStruct::XlsFile ? "/0001_run.xls" : "/0001_run.csv");
    if (fileType == MSaveDataStruct::XlsFile)
        loaded.plot->loadPlotDataXLS(path);
    else
        loaded.plot->loadPlotDataCSV(path);
    QCOMPARE(answer.count, 0);

    // The count is the same for a networked device: its magnitude column must not add a graph.
    QCOMPARE(loaded.live()->graphCount(), channels + 1);
    QCOMPARE(loaded.live()->graphCount(), live.live()->graphCount());
    for (int g = 0; g <= channels; ++g) {
        // The fourth channel of each module belongs on the right axis. The last graph, with the
        // number channels, is BTotal and belongs on the left.
        const bool temperature = g < channels && g % 4 == 3;
        QCOMPARE(loaded.graph(g)->valueAxis() == loaded.live()->yAxis2, temperature);
        QCOMPARE(live.graph(g)->valueAxis() == live.live()->yAxis2, temperature);
        QCOMPARE(loaded.points(g), 30);
        QCOMPARE(live.points(g), 30);
        for (int k = 0; k < 30; ++k) {
            const QCPGraphData want = *(live.graph(g)->data()->constBegin() + k);
            const QCPGraphData got = *(loaded.graph(g)->data()->constBegin() + k);
            QCOMPARE(got.key, want.key);
            // Rounding to three decimals is off by at most 0.0005. The relative part allows for
            // float precision in larger values: at 2.512 the limit is about 0.0005025.
            QVERIFY2(qAbs(got.value - want.value) <= 0.0005 + 1e-6 * qAbs(want.value),
                     qPrintable(QStringLiteral("graph %1, point %2: %3 loaded, %4 live")
                                    .arg(g).arg(k).arg(got.value, 0, 'f', 6).arg(want.value, 0, 'f', 6)));
        }
    }
}

// The largest recording loads; 2000 "C" inside one title make no graph.
// No graph has a legend item, so removing the graphs again (the next build)
// never lays a legend out.
void TstPlotLoader::largestRecordingRebuildsWithoutLegend()
{
    // Ends without a line break so that titles can be appended to the eighth line.
    const QByteArray head = "SETUP\n\n\nOFFSET\n;;;;Bx [mT];By [mT];Bz [mT]\n;;;;0;0;0\nDATA\nhh;min;sec;msec";
    const QByteArray module = QTextCodec::codecForName("Windows-1252")->fromUnicode(
        QStringLiteral(";Bx [mT];By [mT];Bz [mT];T [\u00B0C];BTotal [mT]"));
    // The titles end with an empty one, as in the files of a networked device, and the single row
    // fills the greatest number of columns allowed.
    QVERIFY(m_work.writeFile("largest.csv", head + module.repeated(CData::kMaxModules) + ";\n"
                                                + "0;0;0;0" + QByteArray(";1").repeated(CPlotFileParser::kMaxColumns)
                                                + "\n"));
    QVERIFY(m_work.writeFile("letters.csv", head + ";Bx [mT];" + QByteArray(2000, 'C') + ";BTotal [mT]\n0;0;0;0;1;2;3\n"));
    PlotFixture p(3, 1);
    ModalAnswer answer;
    p.plot->loadPlotDataCSV(m_work.filePath("largest.csv"));
    QCOMPARE(answer.count, 0);
    QCOMPARE(p.live()->graphCount(), 4 * CData::kMaxModules + 1);
    QCOMPARE(p.live()->legend->itemCount(), 0);
    // The last channel, the temperature of the last module, must have received its value too.
    QCOMPARE(p.points(4 * CData::kMaxModules - 1), 1);

    p.plot->loadPlotDataCSV(m_work.filePath("letters.csv"));
    QCOMPARE(answer.count, 0);
    // The long title is a single unknown column and is left out. Bx and BTotal remain, and BTotal
    // takes the third value, not the second.
    QCOMPARE(p.live()->graphCount(), 2);
    QCOMPARE(p.graph(1)->data()->constBegin()->value, 3.0);

    // Builds the graphs again for the fixture's device, four channels and BTotal, which removes
    // those of the file.
    p.plot->updateDisplay(true);
    QCOMPARE(p.live()->graphCount(), 5);
    QCOMPARE(p.live()->legend->itemCount(), 0);
    p.plot->updateDataPlot();
    QCOMPARE(p.plot->getDataPlot()->graphCount(), 5);
    QCOMPARE(p.plot->getDataPlot()->legend->itemCount(), 0);
}

void TstPlotLoader::readsUtf8AndWindows1252()
{
    for (const QByteArray &codec : {QByteArray("UTF-8"), QByteArray("Windows-1252")}) {
        QVERIFY(m_work.writeFile("enc.csv", headerLines(QStringLiteral("\u00B5T"), codec) + "1;2;3;4;5;6;7;8;9\n"));
        // This device has no temperature channel, so the right axis of graph 3 can only come from
        // the file's title with its degree sign. That title must be recognised in either encoding.
        PlotFixture p(3, 0);
        ModalAnswer answer;
        p.plot->loadPlotDataCSV(m_work.filePath("enc.csv"));
        QCOMPARE(answer.count, 0);
        QCOMPARE(p.live()->graphCount(), 5);
        QCOMPARE(p.graph(3)->valueAxis(), p.live()->yAxis2);
        QCOMPARE(p.graph(4)->data()->constBegin()->value, 9.0);
    }
}

void TstPlotLoader::badHeadersAreReported_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty brackets") << headerLines(QString());
    QTest::newRow("three-letter unit") << headerLines(QStringLiteral("mTT"));
    QTest::newRow("no B in line 5") << QByteArray("SETUP\n\n\nOFFSET\n;;;;x [mT]\n;;;;0\nDATA\nhh\n1;2;3;4;5\n");
    QTest::newRow("no bracket") << QByteArray("SETUP\n\n\nOFFSET\n;;;;Bx mT\n;;;;0\nDATA\nhh\n1;2;3;4;5\n");
    QTest::newRow("fewer than 8 lines") << QByteArray("SETUP\n\n\nOFFSET\n;;;;Bx [mT]\n");
    // The length is given because the content begins with a zero byte, where a plain C string
    // would end.
    QTest::newRow("binary garbage") << QByteArray("\x00\xff\x13\x89PNG\r\n\x1a\n", 11);
    // column counts no device records: refused before any graph is built
    const QByteArray head = "SETUP\n\n\nOFFSET\n;;;;Bx [mT];By [mT];Bz [mT]\n;;;;0;0;0\nDATA\n";
    QTest::newRow("2000 \"C\" columns") << head + "hh;min;sec;msec" + QByteArray(";C").repeated(2000) + "\n1;2;3;4;5\n";
    // Just past the limit; largestRecordingRebuildsWithoutLegend loads a row of exactly
    // kMaxColumns values.
    QTest::newRow("one column more than the largest device")
        << head + "hh;min;sec;msec" + QByteArray(";Bx [mT]").repeated(CPlotFileParser::kMaxColumns + 1) + "\n";
    QTest::newRow("10000 empty columns") << head + "hh;min;sec;msec" + QByteArray(10000, ';') + "\n";
    QTest::newRow("20000 \"B\" in line 5")
        << "SETUP\n\n\nOFFSET\n;;;;[mT]" + QByteArray(20000, 'B') + "\n;;;;0\nDATA\nhh;min;sec;msec;Bx [mT]\n";
    // Unknown titles are skipped when others are known, but a header with none to show is refused.
    QTest::newRow("no column to show") << head + "hh;min;sec;msec;Speed;Depth\n1;2;3;4;5;6\n";
}

void TstPlotLoader::badHeadersAreReported()
{
    QFETCH(QByteArray, content);
    QVERIFY(m_work.writeFile("bad.csv", content));
    PlotFixture p(3, 1);
    p.plot->clearPlot();
    // One sample gives the plot something to lose: the five graphs and the single point must still
    // be there after the refusal.
    p.plot->replot(sample(0, {1, 2, 3, 20}));
    ModalAnswer answer;
    p.plot->loadPlotDataCSV(m_work.filePath("bad.csv"));
    QCOMPARE(answer.count, 1);
    QCOMPARE(answer.title, QStringLiteral("Error"));
    QCOMPARE(answer.text, QStringLiteral("Error parsing the file."));
    // the plot is not touched
    QCOMPARE(p.live()->graphCount(), 5);
    QCOMPARE(p.points(0), 1);
}

void TstPlotLoader::damagedRowsKeepTheRest()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QVERIFY(QDir().mkpath(m_work.filePath("damaged")));
    // readFile takes a name relative to the work folder, so the folder's path and the slash after
    // it are cut off.
    QByteArray file = m_work.readFile(record(m_work.filePath("damaged"), MSaveDataStruct::CsvFile, 1000, 1, 10)
                                          .mid(m_work.path().size() + 1));
    QVERIFY(file.size() > 200);
    // a garbage line without ";", one with, and a row cut in its third value
    const int cut = file.lastIndexOf('\n', file.size() - 2) + 1;
    QByteArray damaged = file.left(cut) + "\x01\x02 garbage\n\xff;;;\xfe;x\n" + file.mid(cut, 30);
    QVERIFY(m_work.writeFile("damaged.csv", damaged));
    PlotFixture p(3, 1);
    ModalAnswer answer;
    p.plot->loadPlotDataCSV(m_work.filePath("damaged.csv"));
    QCOMPARE(answer.count, 0);
    // nine whole rows, the cut row, and the garbage row with ";" at time 0
    // of the day, long before the first row
    QCOMPARE(p.points(0), 11);
    const QCPGraphData garbage = *p.graph(0)->data()->constBegin();
    // The garbage row reads as 00:00:00, which is 37200 s before the first row. It is written near
    // the end of the file but comes first in the graph, as the points are sorted by key.
    QCOMPARE(garbage.key, -(10 * 3600.0 + 20 * 60.0));
    QCOMPARE(garbage.value, 0.0);
    for (int k = 0; k < 10; ++k) {
        // Skips the garbage point. The tenth row is the cut one, whose time and first value lie
        // before the cut.
        const QCPGraphData row = *(p.graph(0)->data()->constBegin() + 1 + k);
        QCOMPARE(row.key, k * 0.25);
        QCOMPARE(row.value, double(recordedSample(k, 1).values[0]));
    }
    // the cut row has no temperature
    QCOMPARE((p.graph(3)->data()->constEnd() - 1)->value, 0.0);
    QCOMPARE((p.graph(3)->data()->constEnd() - 2)->value, 21.75);
}

void TstPlotLoader::unreadableFilesLeaveThePlot()
{
    PlotFixture p(3, 1);
    p.plot->clearPlot();
    p.plot->replot(sample(0, {1, 2, 3, 20}));
    ModalAnswer answer;
    // A file that can't be opened is only logged, without a message box, so the log line is what
    // the test has to wait for.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No such file")));
    p.plot->loadPlotDataCSV(m_work.filePath("missing.csv"));
    QCOMPARE(answer.count, 0);
    // a file that is not a workbook is reported
    QVERIFY(m_work.writeFile("not.xls", "SETUP;\n"));
    // Here both are expected: a warning that names the file and the message box. The graphs on
    // screen stay in either case.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not\\.xls")));
    p.plot->loadPlotDataXLS(m_work.filePath("not.xls"));
    QCOMPARE(answer.count, 1);
    QCOMPARE(answer.text, QStringLiteral("Error parsing the file."));
    QCOMPARE(p.live()->graphCount(), 5);
    QCOMPARE(p.points(0), 1);
}

QTEST_MAIN(TstPlotLoader)
#include "tst_plotloader.moc"
