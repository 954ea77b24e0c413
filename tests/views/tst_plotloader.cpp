#include "cplotfileparser.h"
#include "plotfixture.h"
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
    s.resize(3 + temperatures);
    s.time = 10 * 3600000 + 20 * 60000 + k * 250;
    s.values[0] = 1000.25f + float(k);   // values of 1000 and more
    s.values[1] = -2.5f * float(k);
    s.values[2] = 0.125f;
    if (temperatures)
        s.values[3] = 21.75f;
    for (int i = 0; i < s.count; ++i)
        s.status[i] = RawDllData::Valid;
    if (k % 5 == 4)
        s.status[2] = RawDllData::PositiveOverload;
    return s;
}

// Records samples through the data store, as the program does.
QString record(const QString &folder, qint32 fileType, double divisor, int temperatures, int samples)
{
    CData data;
    data.channelsPerTemperature = temperatures ? 3 : 0;
    data.blockGeometry.fieldChannels = 3;
    data.blockGeometry.temperatureChannels = quint16(temperatures);
    data.setChannelCount(3 + temperatures);
    data.setUnitValue(divisor);
    data.saveSettings.folder = folder;
    data.saveSettings.fileNamePart = QStringLiteral("run");
    data.saveSettings.prefixType = MSaveDataStruct::CounterPrefix;
    data.saveSettings.fileType = fileType;
    data.saveSettings.fileCounter = 1;
    data.StartScan();
    for (int k = 0; k < samples; ++k)
        data.appendData(recordedSample(k, temperatures));
    data.StopScan();
    return folder + (fileType == MSaveDataStruct::XlsFile ? "/0001_run.xls" : "/0001_run.csv");
}

QByteArray headerLines(const QString &unit, const QByteArray &codec = "Windows-1252")
{
    const QString text = QStringLiteral("SETUP\n;Data Rate;Average type;;Measurement Sampling Rate\n;1;-;;-\n"
                                        "OFFSET\n;;;;Bx [%1];By [%1];Bz [%1]\n;;;;0,5000;-1,2500;0,0000\nDATA\n"
                                        "hh;min;sec;msec;Bx [%1];By [%1];Bz [%1];T [\u00B0C];BTotal [%1]\n")
                             .arg(unit);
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
    void columnsPlacedByTheirTitles();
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
    const QString folder = m_work.filePath(QString::number(++run));
    QVERIFY(QDir().mkpath(folder));
    QLocale::setDefault(germanLocale ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c());
    const int samples = 40;
    const QString path = record(folder, fileType, divisor, temperatures, samples);
    QVERIFY(QFile::exists(path));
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
    p.plot->updateLanguage();
    QCOMPARE(p.live()->yAxis->label(), fileUnit);
    p.plot->clearPlot();
    QCOMPARE(p.live()->yAxis->label(), QStringLiteral("mT"));
}

void TstPlotLoader::rowFieldsAndTime()
{
    RawDllData row;
    QVERIFY(CPlotFileParser::parseRow(QStringLiteral("10;20;30;400;1,5;2.5;-3;21,75;4,2"), 5, row));
    QCOMPARE(row.time, 37230400);
    const float expected[5] = {1.5f, 2.5f, -3.0f, 21.75f, 4.2f};
    for (int j = 0; j < 5; ++j) {
        QCOMPARE(row.values[j], expected[j]);
        QCOMPARE(row.status[j], qint16(RawDllData::Valid));
    }
    // short rows and garbage fields: 0, never read past the row
    QVERIFY(CPlotFileParser::parseRow(QStringLiteral("1;x;;"), 3, row));
    QCOMPARE(row.time, 3600000);
    for (int j = 0; j < 3; ++j) {
        QCOMPARE(row.values[j], 0.0f);
        QCOMPARE(row.status[j], qint16(RawDllData::PositiveOverload));
    }
    QVERIFY(CPlotFileParser::parseRow(QStringLiteral("99999999;0;0;0;OL"), 1, row));
    QCOMPARE(row.time, qint32(99999999u * 3600000u));
    QVERIFY(!CPlotFileParser::parseRow(QString(), 3, row));
    QVERIFY(!CPlotFileParser::parseRow(QStringLiteral("no separator"), 3, row));
}

void TstPlotLoader::columnsPlacedByTheirTitles()
{
    // two modules with temperature channels: the T columns are 3 and 8
    QByteArray file = QTextCodec::codecForName("Windows-1252")->fromUnicode(QStringLiteral(
        "SETUP\n\n\nOFFSET\n;;;;Bx [mT];By [mT];Bz [mT];Bx [mT];By [mT];Bz [mT]\n;;;;0;0;0;0;0;0\nDATA\n"
        "hh;min;sec;msec;Bx [mT];By [mT];Bz [mT];T [\u00B0C];BTotal [mT];Bx [mT];By [mT];Bz [mT];T [\u00B0C];BTotal [mT]\n"));
    file += "0;0;0;0;1;2;3;20;4;5;6;7;21;8\n0;0;0;500;1;2;3;20;4;5;6;7;21;8\n";
    QVERIFY(m_work.writeFile("two.csv", file));
    PlotFixture p(3, 1);
    p.plot->loadPlotDataCSV(m_work.filePath("two.csv"));
    QCOMPARE(p.live()->graphCount(), 10);
    for (int g = 0; g < 10; ++g)
        QCOMPARE(p.graph(g)->valueAxis(), (g == 3 || g == 8) ? p.live()->yAxis2 : p.live()->yAxis);
    QCOMPARE((p.graph(8)->data()->constEnd() - 1)->value, 21.0);
    QCOMPARE((p.graph(8)->data()->constEnd() - 1)->key, 0.5);

    // the value fit follows the placement
    p.plot->updateYAxis();
    QVERIFY(p.live()->yAxis2->range().contains(20.5));
    QVERIFY(!p.live()->yAxis2->range().contains(8));
}

void TstPlotLoader::readsUtf8AndWindows1252()
{
    for (const QByteArray &codec : {QByteArray("UTF-8"), QByteArray("Windows-1252")}) {
        QVERIFY(m_work.writeFile("enc.csv", headerLines(QStringLiteral("\u00B5T"), codec) + "1;2;3;4;5;6;7;8;9\n"));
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
    QTest::newRow("binary garbage") << QByteArray("\x00\xff\x13\x89PNG\r\n\x1a\n", 11);
}

void TstPlotLoader::badHeadersAreReported()
{
    QFETCH(QByteArray, content);
    QVERIFY(m_work.writeFile("bad.csv", content));
    PlotFixture p(3, 1);
    p.plot->clearPlot();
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
    QCOMPARE(garbage.key, -(10 * 3600.0 + 20 * 60.0));
    QCOMPARE(garbage.value, 0.0);
    for (int k = 0; k < 10; ++k) {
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
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No such file")));
    p.plot->loadPlotDataCSV(m_work.filePath("missing.csv"));
    QCOMPARE(answer.count, 0);
    // a file that is not a workbook is reported
    QVERIFY(m_work.writeFile("not.xls", "SETUP;\n"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not\\.xls")));
    p.plot->loadPlotDataXLS(m_work.filePath("not.xls"));
    QCOMPARE(answer.count, 1);
    QCOMPARE(answer.text, QStringLiteral("Error parsing the file."));
    QCOMPARE(p.live()->graphCount(), 5);
    QCOMPARE(p.points(0), 1);
}

QTEST_MAIN(TstPlotLoader)
#include "tst_plotloader.moc"
