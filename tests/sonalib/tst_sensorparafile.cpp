/*
 * Tests the reading and writing of sensor parameter files. Files are written into a TestWorkDir
 * and read under the same bare name, so the tests rely on that directory being the current one.
 * The state machine of CSensorParaHandler takes its input either from parseFile() or from Qt's SAX
 * reader through attach(), and appends TSensorPara records to the list that targetList() returns.
 * A refused file can still leave the records read up to that point. The output of
 * writeSensorParaFile() is compared byte by byte and also read back through the same machine.
 */
#include "sonalib.h"
#include "memorylimit.h"
#include "testworkdir.h"

#include <QXmlSimpleReader>
#include <QtTest>

namespace {

// A reader like the program's: the shared state machine with a list setter.
class ListReader : public CSensorParaHandler
{
public:
    // The list is not owned. The handler allocates the records and puts them in, so the test that
    // holds the list must release them with qDeleteAll.
    explicit ListReader(QList<TSensorPara *> *list) : m_list(list) {}

protected:
    QList<TSensorPara *> *targetList() override { return m_list; }

private:
    QList<TSensorPara *> *m_list;
};

QByteArray axisXml(const char *name, const char *values)
{
    return QByteArray("<") + name + ">" + values + "</" + name + ">";
}

// One record with distinct values, the way the program writes them.
TSensorPara sampleRecord(int k)
{
    TSensorPara p;
    p.sn = QStringLiteral("SN-%1 & <x>").arg(k);
    // k shifts the values, so swapped records or axes show: tkal is 23 or 24, and dk of axis 2 is
    // 65533 or 65532.
    p.tkal = quint16(23 + k);
    static const float empf[4] = {0.0187f, 1.5f, -123.456f, 2.5e-7f};
    static const float small[3] = {0.0000125f, 0.0306f, -0.0028f};
    for (int a = 0; a < 3; ++a) {
        // The record with k = 0 takes entries 0 to 2, the one with k = 1 entries 1 to 3, so that a
        // value as small as 2.5e-7 makes the round trip too.
        p.empf[a] = empf[(a + k) % 4];
        p.direction[a][0] = a == 0 ? 1.0f : 0.0f;
        p.direction[a][1] = a == 1 ? 1.0f : -0.5f;
        p.direction[a][2] = small[a];
        p.dk[a] = quint16(65535 - a - k);
        // tk holds whole numbers since the reader accepts no fraction there: for k = 1 they are
        // -1001, -2001 and -3001.
        p.tk[a] = float(-1000 * (a + 1) - k);
    }
    return p;
}

bool sameRecord(const TSensorPara &a, const TSensorPara &b)
{
    if (a.sn != b.sn || a.tkal != b.tkal)
        return false;
    for (int i = 0; i < 3; ++i) {
        if (a.empf[i] != b.empf[i] || a.dk[i] != b.dk[i] || a.tk[i] != b.tk[i])
            return false;
        for (int j = 0; j < 3; ++j)
            if (a.direction[i][j] != b.direction[i][j])
                return false;
    }
    return true;
}

// Parses the file with Qt's SAX reader (deprecated in Qt 5.15, which the
// handler keeps serving): attached, or as the content handler alone.
bool parseWithSax(CXmlStateHandler &handler, const QString &path, bool attached = true)
{
    // The file is not opened here: QXmlInputSource opens a closed device for reading by itself.
    QFile file(path);
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QXmlInputSource source(&file);
    QXmlSimpleReader reader;
    if (attached)
        handler.attach(reader);
    else
        reader.setContentHandler(&handler);
    return reader.parse(source);
    QT_WARNING_POP
}

} // namespace

class TstSensorParaFile : public QObject
{
    Q_OBJECT

private slots:
    // A file that made a reader allocate without bound fails here at once.
    void initTestCase() { limitAddressSpace(qint64(768) << 20); }
    void grammar_data();
    void grammar();
    void conversions_data();
    void conversions();
    void missingFile();
    void saxReaderRunsTheSameMachine();
    void documentTypeDeclarationsAreRefused_data();
    void documentTypeDeclarationsAreRefused();
    void saxReaderWithoutAttachIsRefused();
    void programLayoutIsByteExact();
    void emptyListLayouts_data();
    void emptyListLayouts();
    void programFileReadsBack();
    void largeTkIsWrittenAsIntegerAndReadsBack();
    void libraryParserAppendsToOneList();
};

void TstSensorParaFile::grammar_data()
{
    // accepted is the result of parseFile(), records the length of the list afterwards. They are
    // separate columns since a refused file can still have added records.
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("records");

    const QByteArray one = "<sensor><sn>A</sn></sensor>";
    QTest::newRow("empty root") << QByteArray("<root/>") << true << 0;
    QTest::newRow("two sensors blocks append in order")
        << QByteArray("<root><sensors>" + one + "</sensors><sensors>" + one + one + "</sensors></root>") << true
        << 3;
    QTest::newRow("positions create no records")
        << QByteArray("<root><positions><sensor> 1 </sensor><sensor>2</sensor></positions></root>") << true << 0;
    // Names are compared with case. The record before the wrong element stays and the one behind
    // it is not reached, hence 1 of 2.
    QTest::newRow("capital Sensor stops after earlier records")
        << QByteArray("<root><sensors>" + one + "<Sensor/>" + one + "</sensors></root>") << false << 1;
    QTest::newRow("wrong root element") << QByteArray("<volra><sensors>" + one + "</sensors></volra>") << false
                                        << 0;
    // A record enters the list when its sensor element opens, not when it closes: the parse stops
    // inside the first sensor, yet one record is counted.
    QTest::newRow("text directly in axis stops")
        << QByteArray("<root><sensors><sensor><sensorx><empf>1</empf> word </sensorx></sensor>" + one
                      + "</sensors></root>")
        << false << 1;
    // Text is tolerated one level higher: directly in sensor it is skipped, while in an axis
    // element it ends the parse.
    QTest::newRow("text directly in sensor is ignored")
        << QByteArray("<root><sensors><sensor> word <sn>A</sn></sensor></sensors></root>") << true << 1;
    // No sensor is open here, so there is no record that the value could go to.
    QTest::newRow("value element in sensors stops") << QByteArray("<root><sensors><sn>A</sn></sensors></root>")
                                                    << false << 0;
    QTest::newRow("nested value element stops")
        << QByteArray("<root><sensors><sensor><sn><sn/></sn></sensor></sensors></root>") << false << 1;
    QTest::newRow("prefixed name is a different name")
        << QByteArray("<root><sensors><a:sensor/></sensors></root>") << false << 0;
    // The second sensor is never closed, but its record was added at the opening tag: 2 records
    // and a failed parse.
    QTest::newRow("malformed XML keeps records read so far")
        << QByteArray("<root><sensors>" + one + "<sensor><sn>B</sn></sensors>") << false << 2;
    QTest::newRow("attributes, comments, PI and declaration ignored")
        << QByteArray("<?xml version=\"1.0\"?><!-- c --><root a=\"1\"><?pi x?><sensors k=\"v\">" + one
                      + "</sensors></root>")
        << true << 1;
}

void TstSensorParaFile::grammar()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, accepted);
    QFETCH(int, records);
    TestWorkDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(dir.writeFile("s.xml", xml));
    QList<TSensorPara *> list;
    ListReader reader(&list);
    QCOMPARE(reader.parseFile("s.xml"), accepted);
    QCOMPARE(list.size(), records);
    qDeleteAll(list);
}

void TstSensorParaFile::conversions_data()
{
    // The columns look at one value of each kind, taken from different axes: empfY is empf[1],
    // dirZ1 the y of sensorz, dkZ is dk[2] and tkX is tk[0]. Where a row has no such element, the
    // expected value is 0 or an empty text, the state of a new record.
    QTest::addColumn<QByteArray>("sensorBody");
    QTest::addColumn<QString>("sn");
    QTest::addColumn<int>("tkal");
    QTest::addColumn<float>("empfY");
    QTest::addColumn<float>("dirZ1");
    QTest::addColumn<int>("dkZ");
    QTest::addColumn<float>("tkX");

    // tkal is read as a floating number and cut to 23; dk is read as an integer, and -1 becomes
    // 65535 in 16 bits. Blanks around a value do not count.
    QTest::newRow("all values")
        << QByteArray("<sn> AB12 </sn><tkal>23.9</tkal>" + axisXml("sensorx", "<tk>-7</tk>")
                      + axisXml("sensory", "<empf> 1.5e-2 </empf>")
                      + axisXml("sensorz", "<y>-0.25</y><dk>-1</dk>"))
        << "AB12" << 23 << 0.015f << -0.25f << 65535 << -7.0f;
    QTest::newRow("inner blanks simplified")
        << QByteArray("<sn> AB   12 </sn>") << "AB 12" << 0 << 0.0f << 0.0f << 0 << 0.0f;
    QTest::newRow("empty sn and empf") << QByteArray("<sn></sn>" + axisXml("sensory", "<empf/>")) << "" << 0
                                       << 0.0f << 0.0f << 0 << 0.0f;
    // tk and dk accept integers only, so 12.5 and 1.0 give 0 rather than 12 and 1, and the decimal
    // comma makes 1,5 no number at all. None of these ends the parse.
    QTest::newRow("comma and fraction are no numbers")
        << QByteArray("<tkal>x</tkal>" + axisXml("sensorx", "<tk>12.5</tk>") + axisXml("sensory", "<empf>1,5</empf>")
                      + axisXml("sensorz", "<dk>1.0</dk>"))
        << "" << 0 << 0.0f << 0.0f << 0 << 0.0f;
    QTest::newRow("last of repeated values wins")
        << QByteArray("<sn>A</sn><sn>B</sn>" + axisXml("sensorx", "<tk>1</tk><tk>2</tk>")) << "B" << 0 << 0.0f
        << 0.0f << 0 << 2.0f;
    // 65537.7 is cut to 65537, whose low 16 bits are 1; 70000 - 65536 leaves 4464.
    QTest::newRow("tkal low 16 bits and truncation toward zero")
        << QByteArray("<tkal>65537.7</tkal>" + axisXml("sensorz", "<dk>70000</dk>")) << "" << 1 << 0.0f << 0.0f
        << 4464 << 0.0f;
    // -1.9 becomes -1 and so 65535; rounding down would give -2 and 65534.
    QTest::newRow("negative tkal truncates toward zero") << QByteArray("<tkal>-1.9</tkal>") << "" << 65535 << 0.0f
                                                         << 0.0f << 0 << 0.0f;
    // Converting 1e300 straight to an integer type is undefined in C++, so a number outside the
    // range is expected as 0. 99999999999 exceeds 32 bits and gives 0 in the same way.
    QTest::newRow("inf, nan and huge numbers give 0")
        << QByteArray("<tkal>1e300</tkal>" + axisXml("sensory", "<empf>inf</empf>") + axisXml("sensorz", "<y>nan</y>")
                      + axisXml("sensorx", "<tk>99999999999</tk>"))
        << "" << 0 << 0.0f << 0.0f << 0 << 0.0f;
    // XML predefines these entities, so they work although document type declarations are refused.
    QTest::newRow("escaped characters") << QByteArray("<sn>A &amp; &lt;B&gt;</sn>") << "A & <B>" << 0 << 0.0f << 0.0f << 0
                                      << 0.0f;
}

void TstSensorParaFile::conversions()
{
    QFETCH(QByteArray, sensorBody);
    TestWorkDir dir;
    QVERIFY(dir.writeFile("s.xml", "<root><sensors><sensor>" + sensorBody + "</sensor></sensors></root>"));
    QList<TSensorPara *> list;
    ListReader reader(&list);
    QVERIFY(reader.parseFile("s.xml"));
    QCOMPARE(list.size(), 1);
    const TSensorPara &p = *list.first();
    QTEST(p.sn, "sn");
    QTEST(int(p.tkal), "tkal");
    QTEST(p.empf[1], "empfY");
    QTEST(p.direction[2][1], "dirZ1");
    QTEST(int(p.dk[2]), "dkZ");
    QTEST(p.tk[0], "tkX");
    qDeleteAll(list);
}

void TstSensorParaFile::missingFile()
{
    TestWorkDir dir;
    QList<TSensorPara *> list;
    ListReader reader(&list);
    QVERIFY(!reader.parseFile("absent.xml"));
    QVERIFY(list.isEmpty());
    // An empty file can be opened but has no root element, so it fails like the absent one. The
    // reader that failed before is used again.
    QVERIFY(dir.writeFile("empty.xml", QByteArray()));
    QVERIFY(!reader.parseFile("empty.xml"));
    QVERIFY(list.isEmpty());
}

void TstSensorParaFile::saxReaderRunsTheSameMachine()
{
    TestWorkDir dir;
    QVERIFY(dir.writeFile("s.xml", "<root><sensors><sensor><sn> A  B </sn>" + axisXml("sensory", "<dk>-1</dk>")
                                       + "</sensor><Sensor/></sensors></root>"));
    QList<TSensorPara *> list;
    ListReader handler(&list);
    // The machine's refusal must reach the SAX reader as a failed parse, with the record read so
    // far kept. Blanks and the wrapped -1 come out as with parseFile().
    QVERIFY2(!parseWithSax(handler, "s.xml"), "the capital Sensor must stop the parse");
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first()->sn, QStringLiteral("A B"));
    QCOMPARE(int(list.first()->dk[1]), 65535);
    qDeleteAll(list);
}

// A document type declaration is refused on both paths before its contents
// are read: entity declarations that expand a small file into hundreds of
// megabytes of text (nested, or one large entity referenced often), a
// content model nested so deep that reading it overflows the reader's stack,
// and harmless ones alike.
void TstSensorParaFile::documentTypeDeclarationsAreRefused_data()
{
    QTest::addColumn<QByteArray>("doctype");
    QTest::addColumn<QByteArray>("reference");
    QTest::addColumn<int>("references");
    // One b stands for 10 * 1000 characters, so 50000 references, 150000 bytes in the file, would
    // grow to 500 million characters.
    QTest::newRow("nested entities") << "[<!ENTITY a \"" + QByteArray(1000, 'x') + "\"><!ENTITY b \""
                                            + QByteArray("&a;").repeated(10) + "\">]"
                                     << QByteArray("&b;") << 50000;
    // 4000 * 50000 gives 200 million characters without any nesting, so a limit on depth alone
    // would not catch it.
    QTest::newRow("one large entity, often") << "[<!ENTITY a \"" + QByteArray(4000, 'x') + "\">]" << QByteArray("&a;")
                                             << 50000;
    QTest::newRow("deep content model")
        << "[<!ELEMENT root " + QByteArray(100000, '(') + "sensors" + QByteArray(100000, ')') + ">]" << QByteArray("x")
        << 1;
    QTest::newRow("harmless entity") << QByteArray("[<!ENTITY a \"hello\">]") << QByteArray("&a;") << 1;
    // There is no internal subset here; the declaration alone is enough for the refusal.
    QTest::newRow("external subset only") << QByteArray("SYSTEM \"sensors.dtd\"") << QByteArray("x") << 1;
}

void TstSensorParaFile::documentTypeDeclarationsAreRefused()
{
    QFETCH(QByteArray, doctype);
    QFETCH(QByteArray, reference);
    QFETCH(int, references);
    TestWorkDir dir;
    QVERIFY(dir.writeFile("bomb.xml", "<?xml version=\"1.0\"?><!DOCTYPE root " + doctype
                                          + "><root><sensors><sensor><sn>" + reference.repeated(references)
                                          + "</sn></sensor></sensors></root>"));
    QList<TSensorPara *> list;
    ListReader handler(&list);
    // The empty list shows that the parse ended before the first sensor opened, and the error text
    // that it ended because of the declaration.
    QVERIFY(!handler.parseFile("bomb.xml"));
    QVERIFY(list.isEmpty());
    QVERIFY2(handler.errorString().contains("document type"), qPrintable(handler.errorString()));

    // The same handler goes on to the second path, so it must be usable again after a refusal.
    QVERIFY(!parseWithSax(handler, "bomb.xml"));
    QVERIFY(list.isEmpty());
    QVERIFY2(handler.errorString().contains("document type"), qPrintable(handler.errorString()));
}

// As the content handler alone the handler would never see a document type
// declaration: it refuses to read.
void TstSensorParaFile::saxReaderWithoutAttachIsRefused()
{
    TestWorkDir dir;
    QVERIFY(dir.writeFile("s.xml", "<root><sensors><sensor><sn>A</sn></sensor></sensors></root>"));
    QList<TSensorPara *> list;
    ListReader handler(&list);
    // The file itself is well formed and follows the grammar, so the failure comes from the
    // missing attach() alone.
    QVERIFY(!parseWithSax(handler, "s.xml", false));
    QVERIFY(list.isEmpty());
}

void TstSensorParaFile::programLayoutIsByteExact()
{
    TestWorkDir dir;
    // p lives on the stack and the list only points to it, so nothing is deleted here. The fields
    // not set must be 0 in a new TSensorPara, for the expected text shows them as 0.
    TSensorPara p;
    p.sn = QStringLiteral("S1");
    p.tkal = 23;
    p.empf[0] = 1.0f;
    p.direction[0][0] = 0.0187f;
    p.direction[1][2] = 0.0000125f;
    p.dk[2] = 65535;
    p.tk[1] = -12.0f;
    QList<TSensorPara *> list{&p};
    QVERIFY(writeSensorParaFile("out.xml", list, SensorParaLayout::Program));
    // Lines end in CR LF, and of the opening tags only that of sensorz is followed by a blank. The
    // general number format turns 0.0000125 into 1.25e-05. The positions do not follow the list:
    // one record, yet 1, 2 and 3.
    const QByteArray expected = "<root>\r\n <sensors>\r\n <sensor>\r\n <sn> S1 </sn>\r\n <tkal> 23 </tkal>\r\n"
                                " <sensorx>\r\n <empf> 1 </empf>\r\n <x> 0.0187 </x>\r\n <y> 0 </y>\r\n <z> 0 </z>\r\n"
                                " <dk> 0 </dk>\r\n <tk> 0 </tk>\r\n </sensorx>\r\n"
                                " <sensory>\r\n <empf> 0 </empf>\r\n <x> 0 </x>\r\n <y> 0 </y>\r\n <z> 1.25e-05 </z>\r\n"
                                " <dk> 0 </dk>\r\n <tk> -12 </tk>\r\n </sensory>\r\n"
                                " <sensorz> \r\n <empf> 0 </empf>\r\n <x> 0 </x>\r\n <y> 0 </y>\r\n <z> 0 </z>\r\n"
                                " <dk> 65535 </dk>\r\n <tk> 0 </tk>\r\n </sensorz>\r\n"
                                " </sensor>\r\n </sensors>\r\n <positions>\r\n <sensor> 1 </sensor>\r\n"
                                " <sensor> 2 </sensor>\r\n <sensor> 3 </sensor>\r\n </positions>\r\n</root>\r\n";
    QCOMPARE(dir.readFile("out.xml"), expected);
}

void TstSensorParaFile::emptyListLayouts_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QByteArray>("root");
    QTest::newRow("program") << int(SensorParaLayout::Program) << QByteArray("root");
    QTest::newRow("library") << int(SensorParaLayout::Library) << QByteArray("volra");
}

void TstSensorParaFile::emptyListLayouts()
{
    QFETCH(int, layout);
    QFETCH(QByteArray, root);
    TestWorkDir dir;
    QVERIFY(writeSensorParaFile("out.xml", {}, SensorParaLayout(layout)));
    QCOMPARE(dir.readFile("out.xml"),
             "<" + root + ">\r\n <sensors>\r\n </sensors>\r\n <positions>\r\n <sensor> 1 </sensor>\r\n"
                          " <sensor> 2 </sensor>\r\n <sensor> 3 </sensor>\r\n </positions>\r\n</"
                 + root + ">\r\n");
}

void TstSensorParaFile::programFileReadsBack()
{
    TestWorkDir dir;
    TSensorPara a = sampleRecord(0);
    TSensorPara b = sampleRecord(1);
    // The sn holds & and <, which the writer must escape for the file to be readable at all. Its
    // single blanks pass the reader's simplification unchanged.
    QVERIFY(writeSensorParaFile("out.xml", {&a, &b}, SensorParaLayout::Program));
    QList<TSensorPara *> list;
    ListReader reader(&list);
    QVERIFY(reader.parseFile("out.xml"));
    QCOMPARE(list.size(), 2);
    // The sample values have at most six significant digits, so they survive.
    QVERIFY2(sameRecord(*list[0], a), "first record changed on the way");
    QVERIFY2(sameRecord(*list[1], b), "second record changed on the way");
    qDeleteAll(list);
}

// The six-digit default would write "1e+06", which the reader takes as 0.
void TstSensorParaFile::largeTkIsWrittenAsIntegerAndReadsBack()
{
    TestWorkDir dir;
    TSensorPara p;
    p.tk[0] = 1000000.0f;
    // The two values lie on both sides of the limit: 999999 still fits six digits, 1000000 needs
    // seven.
    p.tk[1] = -999999.0f;
    QVERIFY(writeSensorParaFile("out.xml", {&p}, SensorParaLayout::Program));
    QVERIFY(dir.readFile("out.xml").contains(" <tk> 1000000 </tk>\r\n"));
    QVERIFY(dir.readFile("out.xml").contains(" <tk> -999999 </tk>\r\n"));
    QList<TSensorPara *> list;
    ListReader reader(&list);
    QVERIFY(reader.parseFile("out.xml"));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first()->tk[0], 1000000.0f);
    QCOMPARE(list.first()->tk[1], -999999.0f);
    qDeleteAll(list);
}

void TstSensorParaFile::libraryParserAppendsToOneList()
{
    TestWorkDir dir;
    QVERIFY(dir.writeFile("s.xml", "<root><sensors><sensor><sn>L1</sn></sensor></sensors></root>"));
    // The list is static and shared by the parsers in the process, so the test counts from its
    // present length.
    const int before = CBlockParser::sensorList().size();
    CBlockParser first;
    QVERIFY(first.parseFile("s.xml"));
    CBlockParser second;
    QVERIFY(second.parseFile("s.xml"));
    QCOMPARE(CBlockParser::sensorList().size(), before + 2);
    // saveConfig() takes no name: it writes volralib2.xml in the library layout, where the six
    // values of an axis share one line.
    second.saveConfig();
    const QByteArray written = dir.readFile("volralib2.xml");
    // The text must begin with L1, so no other record may precede it: a test added before this one
    // must not fill the shared list.
    QVERIFY(written.startsWith("<volra>\r\n <sensors>\r\n <sensor>\r\n <sn> L1 </sn>\r\n <tkal> 0 </tkal>\r\n"
                               " <sensorx>\r\n <empf> 0 </empf> <x> 0 </x> <y> 0 </y> <z> 0 </z> <dk> 0 </dk>"
                               " <tk> 0 </tk>\r\n </sensorx>\r\n <sensory>\r\n"));
    QVERIFY(written.endsWith(" </positions>\r\n</volra>\r\n"));
    // The library's own output has root "volra", which its reader refuses.
    CBlockParser third;
    QVERIFY(!third.parseFile("volralib2.xml"));
    QCOMPARE(CBlockParser::sensorList().size(), before + 2);
}

QTEST_GUILESS_MAIN(TstSensorParaFile)
#include "tst_sensorparafile.moc"
