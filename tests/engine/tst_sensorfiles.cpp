/*
 * Checks that CBlockParser1 and CSensorConfigParser write sensor and module layout XML byte for
 * byte as expected, read it back, and stop at a defined place on broken input. A test hands the
 * parser a pointer to a list, then saves or parses; the parser fills that list and the test owns
 * the records. TestWorkDir comes first in a test, because the bare file names used after it are
 * found in its folder. Data-driven tests pair an input text with the verdict and the records left
 * in the list.
 */
#include "cpulimit.h"
#include "sensorxmlreadings.h"
#include "testworkdir.h"

#include <QtTest>

namespace {

template <class Parser>
bool parseFile(Parser &parser, const QString &path)
{
    return parser.parseFile(path);
}

// Owns the records of a list that a parser fills or saves. The destructor frees them, also when a
// failed check leaves the test early, so each record must come from new and stand in one such
// list. A copy would delete the same records twice.
struct SensorList
{
    QList<TSensorPara *> records;
    ~SensorList() { qDeleteAll(records); }
};

struct BlockList
{
    QList<TBlockConfig *> records;
    ~BlockList() { qDeleteAll(records); }
};

// Makes a record that the caller owns and passes to a BlockList. posy and posz are fixed at values
// that are written as -0.0306 and 1.25e-05, and boxx is 0.1, unlike the 0.05 that saveConfig()
// writes.
TBlockConfig *block(const QString &snr, float x, float w1, float w2, float w3)
{
    auto *b = new TBlockConfig;
    b->snr = snr;
    b->posx = x;
    b->posy = -0.0306f;
    b->posz = 1.25e-5f;
    b->w1 = w1;
    b->w2 = w2;
    b->w3 = w3;
    b->boxx = 0.1f;
    return b;
}

// What saveConfig() writes around the blocks. With an empty list the file is these two parts and
// no more, with CRLF line ends.
const QByteArray kModuleHead = "<module>\r\n <config>\r\n <sensorarray>\r\n";
const QByteArray kModuleTail = " </sensorarray>\r\n </config>\r\n</module>\r\n";

} // namespace

class TstSensorFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // files stay C-locale
        limitCpuSeconds(60);
    }

    void sensorParameterFileIsExact()
    {
        TestWorkDir work;
        SensorList list;
        auto *p = new TSensorPara;
        p->sn = "A&B<1>";
        p->tkal = 65535;
        p->empf[0] = 1.0f;
        p->empf[1] = 0.0187f;
        p->empf[2] = 0.0000125f;
        // The first index picks the sensor axis and the second the component, so this value ends
        // up as z of sensorz. Fields not set here are expected as 0 in the file.
        p->direction[2][2] = -1.0f;
        p->dk[1] = 7;
        p->tk[0] = 1000000.0f;
        p->tk[1] = -2.0f;
        // A float cannot hold this number: at this size neighbouring floats lie 8 apart, so it
        // becomes -123456792, which is what the file and the record read back must show. tk is
        // written without an exponent, while empf turns 0.0000125 into 1.25e-05.
        p->tk[2] = -123456789.0f;
        list.records << p;
        CBlockParser1 parser;
        parser.setSensorList(&list.records);
        QVERIFY(parser.saveConfig("s.xml"));
        // Compared byte for byte, down to the space after the sensorz tag. The positions 1 to 3
        // are written although the list holds one record.
        const QByteArray expected =
            "<root>\r\n <sensors>\r\n <sensor>\r\n <sn> A&amp;B&lt;1&gt; </sn>\r\n <tkal> 65535 </tkal>\r\n"
            " <sensorx>\r\n <empf> 1 </empf>\r\n <x> 0 </x>\r\n <y> 0 </y>\r\n <z> 0 </z>\r\n"
            " <dk> 0 </dk>\r\n <tk> 1000000 </tk>\r\n </sensorx>\r\n"
            " <sensory>\r\n <empf> 0.0187 </empf>\r\n <x> 0 </x>\r\n <y> 0 </y>\r\n <z> 0 </z>\r\n"
            " <dk> 7 </dk>\r\n <tk> -2 </tk>\r\n </sensory>\r\n"
            " <sensorz> \r\n <empf> 1.25e-05 </empf>\r\n <x> 0 </x>\r\n <y> 0 </y>\r\n <z> -1 </z>\r\n"
            " <dk> 0 </dk>\r\n <tk> -123456792 </tk>\r\n </sensorz>\r\n </sensor>\r\n </sensors>\r\n"
            " <positions>\r\n <sensor> 1 </sensor>\r\n <sensor> 2 </sensor>\r\n <sensor> 3 </sensor>\r\n"
            " </positions>\r\n</root>\r\n";
        const QByteArray file = work.readFile("s.xml");
        QVERIFY2(file == expected, file.constData());

        SensorList back;
        CBlockParser1 reader;
        reader.setSensorList(&back.records);
        QVERIFY(parseFile(reader, "s.xml"));
        QCOMPARE(back.records.size(), 1);
        const TSensorPara &r = *back.records.at(0);
        QCOMPARE(r.sn, QStringLiteral("A&B<1>"));
        QCOMPARE(r.tkal, quint16(65535));
        QCOMPARE(r.empf[2], 1.25e-5f);
        QCOMPARE(r.tk[0], 1000000.0f);
        QCOMPARE(r.tk[2], -123456792.0f);
        QCOMPARE(r.dk[1], quint16(7));
        QCOMPARE(r.direction[2][2], -1.0f);
    }

    void sensorParametersFromTheDataStoreRoundTrip()
    {
        TestWorkDir work;
        SensorList list;
        for (int k = 0; k < 3; ++k) {
            auto *p = new TSensorPara;
            p->sn = QString("M%1").arg(k);
            p->tkal = quint16(20 + k);
            for (int a = 0; a < 3; ++a) {
                // Has more digits than the file keeps. For a = 0 and k = 0 the value 0.123456789
                // is written as 0.123457, so the comparison below rounds the original to six
                // significant digits in the same way.
                p->empf[a] = 0.123456789f * float(a + k + 1);
                p->direction[a][a] = 1;
                p->dk[a] = quint16(1000 * a + k);
                p->tk[a] = float(-7 * a * k);
            }
            list.records << p;
        }
        CBlockParser1 parser;
        parser.setSensorList(&list.records);
        QVERIFY(parser.saveConfig("s.xml"));
        SensorList back;
        parser.setSensorList(&back.records);
        QVERIFY(parseFile(parser, "s.xml"));
        QCOMPARE(back.records.size(), 3);
        for (int k = 0; k < 3; ++k) {
            const TSensorPara &a = *list.records.at(k);
            const TSensorPara &b = *back.records.at(k);
            QCOMPARE(b.sn, a.sn);
            QCOMPARE(b.tkal, a.tkal);
            for (int i = 0; i < 3; ++i) {
                QCOMPARE(b.empf[i], QString::number(a.empf[i], 'g', 6).toFloat());
                QCOMPARE(b.dk[i], a.dk[i]);
                QCOMPARE(b.tk[i], a.tk[i]);
                QCOMPARE(b.direction[i][i], 1.0f);
            }
        }
    }

    void malformedSensorFiles_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("accepted");
        // Names each record left in the list after parsing, finished or not. empfX is the empf of
        // the first one.
        QTest::addColumn<QStringList>("serials");
        QTest::addColumn<float>("empfX");

        const QByteArray one = "<root><sensors><sensor><sn>A</sn><sensorx><empf>2.5</empf></sensorx></sensor>";
        // The input ends inside the second record, which was already in the list with its serial,
        // so A and B both remain.
        QTest::newRow("truncated in a record")
            << one + "<sensor><sn>B</sn><sensorx><empf>1" << false << QStringList{"A", "B"} << 2.5f;
        // XML names are case-sensitive, so Sensor is not sensor: reading stops there with the
        // first record kept.
        QTest::newRow("wrong nesting") << one + "<Sensor></Sensor></sensors></root>" << false
                                       << QStringList{"A"} << 2.5f;
        // The record is in the list before its serial is complete, so one record with an empty
        // serial remains.
        QTest::newRow("element closed in the wrong order")
            << QByteArray("<root><sensors><sensor><sn>A</sensor></sn></sensors></root>") << false
            << QStringList{""} << 0.0f;
        // Numbers out of range are no reason to refuse the file. 1e999 gives 0 for empf, and 1e10,
        // which a float could hold, gives 0 for tk.
        QTest::newRow("huge and non-finite numbers")
            << QByteArray("<root><sensors><sensor><sensorx><empf>1e999</empf><dk>99999999999999</dk>"
                          "<tk>1e10</tk></sensorx><tkal>-1e300</tkal></sensor></sensors></root>")
            << true << QStringList{""} << 0.0f;
        QTest::newRow("text where numbers belong")
            << QByteArray("<root><sensors><sensor><sensorx><empf>abc</empf></sensorx></sensor></sensors></root>")
            << true << QStringList{""} << 0.0f;
        QTest::newRow("empty file") << QByteArray() << false << QStringList{} << 0.0f;
        // The length of 5 has to be given, because the fourth byte is zero and would end the text
        // after three.
        QTest::newRow("binary garbage") << QByteArray("\x01\xff<\x00>", 5) << false << QStringList{} << 0.0f;
    }

    void malformedSensorFiles()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, accepted);
        QFETCH(QStringList, serials);
        QFETCH(float, empfX);
        TestWorkDir work;
        QVERIFY(work.writeFile("bad.xml", text));
        SensorList list;
        CBlockParser1 parser;
        parser.setSensorList(&list.records);
        QCOMPARE(parseFile(parser, "bad.xml"), accepted);
        QStringList read;
        for (const TSensorPara *p : list.records)
            read << p->sn;
        QCOMPARE(read, serials);
        if (!list.records.isEmpty()) {
            QCOMPARE(list.records.at(0)->empf[0], empfX);
            QCOMPARE(list.records.at(0)->tk[0], 0.0f);
        }
    }

    void sensorFileWithoutListOrFile()
    {
        TestWorkDir work;
        CBlockParser1 parser;
        // Without a list saving fails, and it fails before a file is made.
        QVERIFY(!parser.saveConfig("s.xml"));
        QVERIFY(!QFile::exists("s.xml"));
        SensorList list;
        parser.setSensorList(&list.records);
        QVERIFY(!parseFile(parser, "absent.xml"));
        QVERIFY(list.records.isEmpty());
        QVERIFY(!parser.saveConfig(work.filePath("no/such/folder/s.xml")));
    }

    void moduleLayoutFileIsExact()
    {
        TestWorkDir work;
        BlockList list;
        CSensorConfigParser parser;
        parser.setBlockList(&list.records);
        // An empty list is a valid layout, unlike a missing one, and still gives a file.
        QVERIFY(parser.saveConfig("empty.xml"));
        QCOMPARE(work.readFile("empty.xml"), kModuleHead + kModuleTail);

        list.records << block("S<1>", 0.5f, 30, 45, 60) << block("S2", -1e-7f, 0, 180, 400);
        QVERIFY(parser.saveConfig("m.xml"));
        // The box is written as 0.05, 0.07 and 0.02 for both blocks, although block() set boxx to
        // 0.1. Reading takes the box from the file, so the record read back has 0.05.
        const QByteArray expected = kModuleHead
            + " <block>\r\n <snr> S&lt;1&gt; </snr>\r\n"
              " <posx> 0.5 </posx> <posy> -0.0306 </posy> <posz> 1.25e-05 </posz>"
              " <w1> 30 </w1> <w2> 45 </w2> <w3> 60 </w3>\r\n"
              " <box> <x> 0.05 </x> <y> 0.07 </y> <z> 0.02 </z> </box>\r\n </block>\r\n"
              " <block>\r\n <snr> S2 </snr>\r\n"
              " <posx> -1e-07 </posx> <posy> -0.0306 </posy> <posz> 1.25e-05 </posz>"
              " <w1> 0 </w1> <w2> 180 </w2> <w3> 400 </w3>\r\n"
              " <box> <x> 0.05 </x> <y> 0.07 </y> <z> 0.02 </z> </box>\r\n </block>\r\n"
            + kModuleTail;
        const QByteArray file = work.readFile("m.xml");
        QVERIFY2(file == expected, file.constData());

        BlockList back;
        CSensorConfigParser reader;
        reader.setBlockList(&back.records);
        QVERIFY(parseFile(reader, "m.xml"));
        QCOMPARE(back.records.size(), 2);
        const TBlockConfig &b = *back.records.at(0);
        QCOMPARE(b.snr, QStringLiteral("S<1>"));
        QCOMPARE(b.posx, 0.5f);
        QCOMPARE(b.posy, -0.0306f);
        QCOMPARE(b.w2, 45.0f);
        QCOMPARE(b.boxx, 0.05f);
        QCOMPARE(b.boxy, 0.07f);
        QCOMPARE(b.boxz, 0.02f);
        QCOMPARE(b.angles[2], 60.0f);
        // The rotation is not stored in the file: the reader derives it from w1, w2 and w3, and
        // must reach the same nine values as rotationFromAngles() for 30, 45 and 60.
        TBlockRotation expectedRotation;
        const float deg[3] = {30, 45, 60};
        TBlockRotation::rotationFromAngles(deg, expectedRotation.rotation);
        for (int k = 0; k < 9; ++k)
            QCOMPARE(b.rotation[k], expectedRotation.rotation[k]);
    }

    void moduleLayoutReading_data()
    {
        QTest::addColumn<QByteArray>("blocks");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("count");
        QTest::addColumn<float>("w1");
        // Element 8 shows whether and from which angles the rotation was computed. It stays 0 when
        // none was computed, and is 1 when w1 and w2 were 0 at that moment.
        QTest::addColumn<float>("rotation8");
        QTest::addColumn<float>("boxx");

        // The rotation is computed when w3 is read, so a block without w3 keeps it at 0.
        QTest::newRow("no w3 keeps the rotation zero")
            << QByteArray("<block><w1>10</w1><w2>20</w2></block>") << true << 1 << 10.0f << 0.0f << 0.0f;
        // Order matters: at w3 the other two are still 0, which gives 1, and reading w1 and w2
        // later does not compute it again.
        QTest::newRow("w3 first: rotation from w1 = w2 = 0")
            << QByteArray("<block><w3>30</w3><w1>10</w1><w2>90</w2></block>") << true << 1 << 10.0f << 1.0f
            << 0.0f;
        QTest::newRow("box is read")
            << QByteArray("<block><box><x>0.1</x><y>0.1</y><z>0.1</z></box></block>") << true << 1 << 0.0f
            << 0.0f << 0.1f;
        QTest::newRow("white space inside a block")
            << QByteArray("<block>\n  <w1> 5 </w1>\n\t</block>") << true << 1 << 5.0f << 0.0f << 0.0f;
        // The count of 1 shows that the reading stopped at the word, since another block follows.
        QTest::newRow("a word inside a block stops")
            << QByteArray("<block><w1>5</w1> word <w2>1</w2></block><block/>") << false << 1 << 5.0f << 0.0f
            << 0.0f;
        QTest::newRow("wrong nesting stops") << QByteArray("<block/><box/>") << false << 1 << 0.0f << 0.0f << 0.0f;
        QTest::newRow("text where numbers belong")
            << QByteArray("<block><w1>ten</w1><w3>1,5</w3></block>") << true << 1 << 0.0f << 1.0f << 0.0f;
        // 1e39 is above the largest float, about 3.4e38, and gives 0 rather than infinity.
        QTest::newRow("huge numbers")
            << QByteArray("<block><w1>1e39</w1><w2>-1e400</w2><w3>nan</w3></block>") << true << 1 << 0.0f
            << 1.0f << 0.0f;
        QTest::newRow("truncated")
            << QByteArray("<block><w1>7</w1></block><block><w1>8") << false << 2 << 7.0f << 0.0f << 0.0f;
    }

    void moduleLayoutReading()
    {
        QFETCH(QByteArray, blocks);
        QFETCH(bool, accepted);
        QFETCH(int, count);
        QFETCH(float, w1);
        QFETCH(float, rotation8);
        QFETCH(float, boxx);
        TestWorkDir work;
        QByteArray text = "<module><config><sensorarray>" + blocks;
        // Rows that expect a refusal are left without the closing tags, so their text ends inside
        // open elements.
        if (accepted)
            text += "</sensorarray></config></module>";
        QVERIFY(work.writeFile("m.xml", text));
        BlockList list;
        CSensorConfigParser parser;
        parser.setBlockList(&list.records);
        QCOMPARE(parseFile(parser, "m.xml"), accepted);
        QCOMPARE(list.records.size(), count);
        const TBlockConfig &b = *list.records.at(0);
        QCOMPARE(b.w1, w1);
        QCOMPARE(b.rotation[8], rotation8);
        QCOMPARE(b.boxx, boxx);
    }

    // Every way of reading a file, the program's readers and the library's,
    // through parseFile() or a caller's reader, gives the same verdict and
    // the same records; what is not well-formed XML is refused, and the
    // records read before the stop are the same.
    void everyWayReadsAlike_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("accepted");
        // Counts the records begun before the stop. The second record is already open at the end
        // of the sensors and blocks prefixes, so a fault in its text still leaves 2.
        QTest::addColumn<int>("records");
        const QByteArray sensors = "<root><sensors><sensor><sn>A</sn></sensor><sensor><sn>";
        const QByteArray sensorsEnd = "</sn></sensor></sensors></root>";
        const QByteArray blocks = "<module><config><sensorarray><block><snr>A</snr></block><block><w1>";
        const QByteArray blocksEnd = "</w1></block></sensorarray></config></module>";
        QTest::newRow("sensors well formed") << sensors + "B" + sensorsEnd << true << 2;
        QTest::newRow("sensors: undeclared entity") << sensors + "&nope;" + sensorsEnd << false << 2;
        QTest::newRow("sensors: control character") << sensors + "B\x01" + sensorsEnd << false << 2;
        QTest::newRow("sensors: control character by reference") << sensors + "B&#x1;" + sensorsEnd << false << 2;
        QTest::newRow("sensors: noncharacter by reference") << sensors + "&#xFFFE;" + sensorsEnd << false << 2;
        // The control character stands in the start tag of sensors, ahead of the first record, so
        // none is read.
        QTest::newRow("sensors: control character in an attribute")
            << QByteArray("<root><sensors note=\"\x02\"><sensor/></sensors></root>") << false << 0;
        QTest::newRow("sensors: control character in a comment") << sensors + "B<!--\x03-->" + sensorsEnd << false << 2;
        QTest::newRow("layout well formed") << blocks + "5" + blocksEnd << true << 2;
        QTest::newRow("layout: undeclared entity") << blocks + "&nope;" + blocksEnd << false << 2;
        // The literal is split because a hex escape takes every hex digit that follows, and the 5
        // would become part of it.
        QTest::newRow("layout: control character") << blocks + "\x1f" "5" + blocksEnd << false << 2;
        QTest::newRow("layout: block cut short") << blocks + "5</w1><posx>1" << false << 2;
        QTest::newRow("layout: unclosed tag") << blocks + "5</w1></block><block" << false << 2;
        QTest::newRow("layout: end tag that does not match") << blocks + "5</w2></block>" + blocksEnd << false << 2;
    }
    void everyWayReadsAlike()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, accepted);
        QFETCH(int, records);
        TestWorkDir work;
        QVERIFY(work.writeFile("f.xml", text));
        QVector<SensorXmlReading> readings;
        // The root element picks the readers. Sensor parameters are read in four ways, module
        // layouts in two.
        if (text.startsWith("<module>")) {
            readings << readModuleLayout("f.xml", SensorXmlWay::ParseFile)
                     << readModuleLayout("f.xml", SensorXmlWay::CallersReader);
        } else {
            readings << readSensorParameters("f.xml", SensorXmlWay::ParseFile)
                     << readSensorParameters("f.xml", SensorXmlWay::CallersReader)
                     << readLibrarySensorParameters("f.xml", SensorXmlWay::ParseFile)
                     << readLibrarySensorParameters("f.xml", SensorXmlWay::CallersReader);
        }
        // All readings are compared with the first, so the verdict and the count need checking on
        // that one alone.
        for (const SensorXmlReading &r : readings)
            QVERIFY2(r == readings.first(), qPrintable(r.describe() + " against " + readings.first().describe()));
        QCOMPARE(readings.first().accepted, accepted);
        QCOMPARE(readings.first().records.size(), records);
    }

    // Attributes are read in time linear in their number: 200,000 on one
    // element (2.4 MB) once took minutes on one path, four times as many
    // taking sixteen times as long; now each reading is a fraction of a
    // second, far inside the test's CPU cap.
    void manyAttributesReadInLinearTime_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("tail");
        QTest::newRow("sensor parameters") << QByteArray("<root><sensors><sensor")
                                           << QByteArray("><sn>A</sn></sensor></sensors></root>");
        QTest::newRow("module layout") << QByteArray("<module><config><sensorarray><block")
                                       << QByteArray("><snr>A</snr></block></sensorarray></config></module>");
    }
    void manyAttributesReadInLinearTime()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, tail);
        TestWorkDir work;
        QByteArray text = head;
        // The names are numbered because XML forbids the same attribute twice on an element.
        for (int i = 0; i < 200000; ++i)
            text += " a" + QByteArray::number(i) + "=\"1\"";
        QVERIFY(work.writeFile("f.xml", text + tail));
        for (const SensorXmlWay way : {SensorXmlWay::ParseFile, SensorXmlWay::CallersReader}) {
            const SensorXmlReading r = head.startsWith("<module>") ? readModuleLayout("f.xml", way)
                                                                    : readSensorParameters("f.xml", way);
            // A reading's record text begins with the serial, so A; shows that the element after
            // the attributes was still read.
            QVERIFY2(r.accepted && r.records.size() == 1 && r.records.first().startsWith("A;"), qPrintable(r.describe()));
        }
    }

    void moduleLayoutWithoutListOrFile()
    {
        TestWorkDir work;
        CSensorConfigParser parser;
        QVERIFY(!parser.saveConfig("m.xml"));
        QVERIFY(work.writeFile("m.xml", "<module><config><sensorarray><block/></sensorarray></config></module>"));
        QVERIFY(!parseFile(parser, "m.xml")); // no list: the block is refused
        BlockList list;
        parser.setBlockList(&list.records);
        QVERIFY(!parseFile(parser, "absent.xml"));
        QVERIFY(list.records.isEmpty());
        QVERIFY(parseFile(parser, "m.xml"));
        QVERIFY(parseFile(parser, "m.xml")); // one parser, several documents
        // Parsing adds to the list and does not clear it, so two readings of one block give two
        // records.
        QCOMPARE(list.records.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TstSensorFiles)
#include "tst_sensorfiles.moc"
