/*
 * Drives the library's calls against a simulated device and checks results, files and the commands
 * sent. A test creates its SimFixture from a scenario text before it touches the library; then
 * devices are counted, one is opened, and after that come measuring and calculating. SonaLib works
 * on one chosen device, while cntDevs(), usealldev() and CKordelAllLib form a second path for all
 * devices together. The files offset.bin and dunevolib.xml lie in the fixture's directory, where a
 * test can prepare or inspect them, and closedev() runs after each test.
 */
#include "simfixture.h"
#include "sonalib.h"

#include <QFile>
#include <QSharedMemory>
#include <QtEndian>
#include <QtTest>

#include <sys/stat.h>

#include <memory>
#include <vector>

namespace {

// Shared-memory segments that stand for simulated devices. The test runs
// with its own TMPDIR, so these keys are private to it.
class Segments
{
public:
    // A key whose creation fails is left out, so created() tells the test whether the names were
    // free. QSharedMemory detaches when it is destroyed, and the last detach removes the segment;
    // the simulated devices therefore last as long as this object.
    explicit Segments(const QStringList &keys)
    {
        for (const QString &key : keys) {
            auto segment = std::make_unique<QSharedMemory>(key);
            if (segment->create(16))
                m_segments.push_back(std::move(segment));
        }
    }
    int created() const { return int(m_segments.size()); }

private:
    std::vector<std::unique_ptr<QSharedMemory>> m_segments;
};

// Exposes the all-devices reader's position table.
class AllLibProbe : public CKordelAllLib
{
public:
    using CKordelAllLib::CKordelAllLib;
    // Six floats per sensor: sensor 4 starts at index 24. The pointer leads into the reader's own
    // table, not to a copy.
    const float *posDir(int sensor) const { return sensPosDir + 6 * sensor; }
    void setChannels(int c) { channels = c; }
    QByteArray raw(int n) const { return QByteArray(reinterpret_cast<const char *>(rawBuffer), n); }
};

// Builds the content of offset.bin: value i stands at byte 4 * i, least significant byte first,
// whatever the byte order of the host. Two values such as {-7, 9} give 8 bytes.
QByteArray offsetFile(const QList<qint32> &values)
{
    QByteArray out(4 * values.size(), '\0');
    for (int i = 0; i < values.size(); ++i)
        qToLittleEndian<qint32>(values[i], out.data() + 4 * i);
    return out;
}

// Only the y axis is filled, the second of a record's three sensors, so the values of record r are
// found at sensor 3 * r + 1.
QByteArray sensorXml(const QByteArray &sn, float empfY, float dirYz, int dkY, int tkY, int tkal)
{
    return "<sensor><sn>" + sn + "</sn><tkal>" + QByteArray::number(tkal) + "</tkal><sensory><empf>"
           + QByteArray::number(empfY) + "</empf><z>" + QByteArray::number(dirYz) + "</z><dk>"
           + QByteArray::number(dkY) + "</dk><tk>" + QByteArray::number(tkY) + "</tk></sensory></sensor>";
}

// The reply of one text command, as many bytes as SendText reports.
QByteArray exchange(SonaLib &lib, QByteArray command)
{
    std::vector<char> reply(20000, 0);
    // The start value is not 0, so a SendText that left the length alone would yield 7 bytes and
    // not the empty reply that some tests expect.
    unsigned long len = 7;
    lib.SendText(command.data(), reply.data(), &len);
    return QByteArray(reply.data(), int(len));
}

} // namespace

class TstSonaLibFacade : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { closedev(); }

    void countsAndNamesSimulatedDevices_data();
    void countsAndNamesSimulatedDevices();
    void useTwiceAndUnuseTwice();
    void plugFileUnplugsAndPlugsInAgain();
    void sendTextAndSerialNumber();
    void sendTextWithoutReplyGivesZeroLength();
    void offsetsRoundTripThroughTheFile();
    void offsetFileMissingOrShort_data();
    void offsetFileMissingOrShort();
    void offsetFifoIsRefused();
    void failedOpeningIsNeverMeasured_data();
    void failedOpeningIsNeverMeasured();
    void noDeviceListCountsOnlySimulatedDevices();
    void fieldCalculation();
    void magneticFieldOfOneFrame();
    void allDevicesReaderTakesTheParameterFile();
    void dualRawBlockIsCopiedAndWritten();
};

void TstSonaLibFacade::countsAndNamesSimulatedDevices_data()
{
    QTest::addColumn<QByteArray>("scenario");
    QTest::addColumn<QStringList>("segments");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("nothing at all") << QByteArray("devices = 0\n") << QStringList() << 0 << QStringList();
    QTest::newRow("two segments") << QByteArray("devices = 0\n") << QStringList{"volra00", "volra01"} << 2
                                  << QStringList{"volra00", "volra01"};
    // The names are tried in order from volra00 and the search ends at the first one missing, so
    // volra02 is not found.
    QTest::newRow("a gap ends the count") << QByteArray("devices = 0\n") << QStringList{"volra00", "volra02"} << 1
                                          << QStringList{"volra00"};
    // The name of a USB device is its product and serial number with a blank between. The scenario
    // gives no device count, which leaves one device.
    QTest::newRow("USB devices come first") << QByteArray("product = P\nserial = S\n") << QStringList{"volra00"}
                                            << 2 << QStringList{"P S", "volra00"};
}

void TstSonaLibFacade::countsAndNamesSimulatedDevices()
{
    QFETCH(QByteArray, scenario);
    QFETCH(QStringList, segments);
    QFETCH(QStringList, names);
    SimFixture sim(scenario);
    Segments shared(segments);
    // A segment left over under one of these keys would make create() fail and upset the count, so
    // this is checked first.
    QCOMPARE(shared.created(), segments.size());
    SonaLib lib;
    QTEST(lib.getDevNumber(), "count");
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(lib.GetDevName(i), names[i]);
    // A simulated device is no USB device: it cannot be opened.
    if (!segments.isEmpty())
        QCOMPARE(lib.DriverUseDev(names.size() - 1), 1);
    QCOMPARE(lib.DriverUnuseDev(), 0);
}

void TstSonaLibFacade::useTwiceAndUnuseTwice()
{
    SimFixture sim("busy = 1\n");
    SonaLib lib;
    QCOMPARE(lib.getDevNumber(), 1);
    // busy = 1 refuses one opening: the first call gives 2, the next 0.
    QCOMPARE(lib.DriverUseDev(0), 2);
    QCOMPARE(lib.DriverUseDev(0), 0);
    // 1 comes back even after a failed opening, as failedOpeningIsNeverMeasured shows, so the
    // result of DriverUseDev() is the one that tells.
    QCOMPARE(lib.DriverInitDev(0), 1);
    QCOMPARE(lib.DriverUnuseDev(), 0);
    sim.clearTrace();
    // A second release succeeds and sends nothing, and a command to the released device gives an
    // empty reply.
    QCOMPARE(lib.DriverUnuseDev(), 0);
    QVERIFY(sim.trace().isEmpty());
    QCOMPARE(exchange(lib, "s"), QByteArray());
}

// One process sees its device leave and come back: the scenario's plug file.
void TstSonaLibFacade::plugFileUnplugsAndPlugsInAgain()
{
    // The device is present while the file named plugged exists, whatever its content; the command
    // x0 pulls it out as well.
    SimFixture sim("plug-file = plugged\nunplug-after = x0\n");
    SonaLib lib;
    QCOMPARE(lib.getDevNumber(), 0); // no file yet: nothing plugged in
    QVERIFY(sim.dir().writeFile(QStringLiteral("plugged"), QByteArray()));
    QVERIFY(SimFixture::useFirstDevice(lib, true));
    QCOMPARE(exchange(lib, "s"), QByteArray("SIM 1.0"));

    // The device goes while it is in use. Sending then gives an empty reply, and the release must
    // still return 0.
    QVERIFY(QFile::remove(sim.dir().filePath(QStringLiteral("plugged"))));
    QCOMPARE(lib.getDevNumber(), 0);
    QCOMPARE(exchange(lib, "s"), QByteArray());
    QCOMPARE(lib.DriverUnuseDev(), 0);

    // Back in: a fresh device, not one still held by the last use.
    QVERIFY(sim.dir().writeFile(QStringLiteral("plugged"), QByteArray()));
    QCOMPARE(lib.getDevNumber(), 1);
    QVERIFY(SimFixture::useFirstDevice(lib, true));
    QCOMPARE(exchange(lib, "s"), QByteArray("SIM 1.0"));

    // Pulled by a command, it stays out until the file comes back.
    QCOMPARE(exchange(lib, "x0"), QByteArray());
    // The file still exists here, yet the count is 0: it has to be removed and created again to
    // end the pulled state.
    QCOMPARE(lib.getDevNumber(), 0);
    QCOMPARE(lib.DriverUnuseDev(), 0);
    QVERIFY(QFile::remove(sim.dir().filePath(QStringLiteral("plugged"))));
    QCOMPARE(lib.getDevNumber(), 0);
    QVERIFY(sim.dir().writeFile(QStringLiteral("plugged"), QByteArray()));
    QVERIFY(SimFixture::useFirstDevice(lib));
    QCOMPARE(lib.DriverUnuseDev(), 0);
}

void TstSonaLibFacade::sendTextAndSerialNumber()
{
    // The literal is split before 42 because a hexadecimal escape takes in as many hex digits as
    // follow. The bytes c3 a9 are the UTF-8 form of one letter, which GetSnr() must return as one
    // character.
    SimFixture sim("firmware = FW 2.31\nserial = SN\xc3\xa9""42\n");
    SonaLib lib;
    QVERIFY(SimFixture::useFirstDevice(lib));
    QCOMPARE(exchange(lib, "s"), QByteArray("FW 2.31"));
    QCOMPARE(exchange(lib, "d15"), QByteArray("d15"));
    QCOMPARE(exchange(lib, "d0"), QByteArray("d05"));
    QCOMPARE(exchange(lib, "x0"), QByteArray("x01"));
    QCOMPARE(lib.GetSnr(), QStringLiteral("SN\u00e942"));
    QCOMPARE(lib.SetSnr(0, QString()), 1);
    QCOMPARE(lib.DriverUnuseDev(), 0);
}

void TstSonaLibFacade::sendTextWithoutReplyGivesZeroLength()
{
    SimFixture sim("drop-reply = 2\n"); // write 1 is the handshake
    SonaLib lib;
    QVERIFY(SimFixture::useFirstDevice(lib));
    QCOMPARE(exchange(lib, "x0"), QByteArray());
    QCOMPARE(lib.DriverUnuseDev(), 0);
}

void TstSonaLibFacade::offsetsRoundTripThroughTheFile()
{
    SimFixture sim("");
    SonaLib lib;
    QVERIFY(SimFixture::useFirstDevice(lib, true));
    lib.SetOffset();
    // Blocks 2 .. 16 (block 0 sized the values, block 1 was discarded): the
    // measurement digits sum to 65, so sensor 0 gives (1500 + 65) / 15 and
    // sensor 1 -(3000 + 65) / 15, truncated toward zero.
    qint32 *offsets = *lib.GetOffset();
    // 1565 / 15 = 104.33 and -3065 / 15 = -204.33; rounding down would give -205 for the second.
    QCOMPARE(offsets[0], 104);
    QCOMPARE(offsets[1], -204);
    const QByteArray file = sim.dir().readFile("offset.bin");
    // 24 offsets and 8 module temperatures of 4 bytes each: 32 * 4 = 128. The temperatures begin
    // at entry 24 with 2000 and end at entry 31 with 2000 + 10 * 7.
    QCOMPARE(file.size(), 128);
    QCOMPARE(qFromLittleEndian<qint32>(file.constData() + 4), -204);
    QCOMPARE(qFromLittleEndian<qint32>(file.constData() + 4 * 24), 2000);
    QCOMPARE(qFromLittleEndian<qint32>(file.constData() + 4 * 31), 2070);

    // After opening again the offsets must equal the file just written. The pointer is fetched
    // anew rather than kept across the opening.
    QCOMPARE(lib.DriverUseDev(0), 0);
    QCOMPARE(lib.DriverInitDev(0), 1);
    offsets = *lib.GetOffset();
    for (int i = 0; i < 24; ++i)
        QCOMPARE(offsets[i], qFromLittleEndian<qint32>(file.constData() + 4 * i));
    QCOMPARE(lib.DriverUnuseDev(), 0);
}

void TstSonaLibFacade::offsetFileMissingOrShort_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<qint32>>("expected");
    QTest::newRow("missing") << QByteArray() << QList<qint32>{0, 0, 0};
    // Ten bytes: two whole values and half of a third. The half is not used, so the third offset
    // stays 0.
    QTest::newRow("short: two offsets and half of one")
        << offsetFile({-7, 9}) + QByteArray("\x01\x02", 2) << QList<qint32>{-7, 9, 0};
    // Of the 40 values only as many as there are sensors matter; the surplus does no harm to the
    // opening.
    QTest::newRow("longer than needed") << offsetFile(QVector<qint32>(40, 3).toList()) << QList<qint32>{3, 3, 3};
}

void TstSonaLibFacade::offsetFileMissingOrShort()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<qint32>, expected);
    SimFixture sim("sensors = 3\n");
    if (!file.isEmpty())
        QVERIFY(sim.dir().writeFile("offset.bin", file));
    SonaLib lib;
    QVERIFY(SimFixture::useFirstDevice(lib, true));
    const qint32 *offsets = *lib.GetOffset();
    QCOMPARE((QList<qint32>{offsets[0], offsets[1], offsets[2]}), expected);
    QCOMPARE(lib.DriverUnuseDev(), 0);
}

// A FIFO in place of the offset file would hold the opening until a writer
// comes: it is refused, and the offsets stay 0.
void TstSonaLibFacade::offsetFifoIsRefused()
{
    SimFixture sim("sensors = 3\n");
    QCOMPARE(::mkfifo(QFile::encodeName(sim.dir().filePath("offset.bin")).constData(), 0600), 0);
    SonaLib lib;
    QVERIFY(SimFixture::useFirstDevice(lib, true));
    const qint32 *offsets = *lib.GetOffset();
    QCOMPARE((QList<qint32>{offsets[0], offsets[1], offsets[2]}), (QList<qint32>{0, 0, 0}));
    QCOMPARE(lib.DriverUnuseDev(), 0);
}

// Reads: 1 drain, 2 handshake; write 1 is the handshake "c".
void TstSonaLibFacade::failedOpeningIsNeverMeasured_data()
{
    QTest::addColumn<QByteArray>("scenario");
    QTest::addColumn<int>("status");
    QTest::newRow("in use") << QByteArray("busy = 2\n") << 2;
    // These codes have the top bit set and so are negative as int. QTEST needs the column to have
    // the type of the compared result, hence the cast.
    QTest::newRow("first read fails") << QByteArray("fail-read = 2\n") << int(0xE0000001);
    QTest::newRow("first write fails") << QByteArray("fail-write = 1\n") << int(0xE0000007);
    QTest::newRow("gone on the handshake") << QByteArray("unplug-after = c\n") << int(0xE0000004);
}

void TstSonaLibFacade::failedOpeningIsNeverMeasured()
{
    QFETCH(QByteArray, scenario);
    SimFixture sim(scenario);
    SonaLib lib;
    QCOMPARE(lib.getDevNumber(), 1);
    QTEST(lib.DriverUseDev(0), "status");
    QCOMPARE(lib.DriverInitDev(0), 1);
    sim.clearTrace();
    std::vector<qint32> values(32, 0x5A5A5A5A);
    TADData frame;
    frame.values = values.data();
    for (int call = 0; call < 3; ++call) {
        // Set anew for each call, so that GetData() has to clear it every time.
        frame.valid = 1;
        QCOMPARE(lib.GetData(&frame), 0);
        QCOMPARE(frame.valid, qint16(0));
    }
    QVERIFY2(!sim.commands().contains("b"), "a device that did not open is never asked for data");
    QCOMPARE(values.front(), 0x5A5A5A5A);
    QCOMPARE(lib.DriverUnuseDev(), 0);
}

void TstSonaLibFacade::noDeviceListCountsOnlySimulatedDevices()
{
    SimFixture sim("list-fails = 1\n");
    Segments shared({"volra00"});
    SonaLib lib;
    // The scenario's USB device is not counted when the listing fails, so the 1 is the segment
    // alone.
    QCOMPARE(lib.getDevNumber(), 1);
    QCOMPARE(lib.GetDevName(0), QStringLiteral("volra00"));
}

void TstSonaLibFacade::fieldCalculation()
{
    // Module temperatures of the simulated device are 2000 + 10 j; the
    // offset temperatures come from the file: module 2 1920, module 3 2030.
    SimFixture sim("");
    // Offset temperatures occupy entries 24 to 31, so the 24 zero offsets must come before them.
    QList<qint32> file = QVector<qint32>(24, 0).toList();
    file += QList<qint32>{0, 0, 1920, 2030, 0, 0, 0, 0};
    QVERIFY(sim.dir().writeFile("offset.bin", offsetFile(file)));
    SonaLib lib;
    QVERIFY(SimFixture::useFirstDevice(lib, true));
    QCOMPARE(lib.GetRawData(), 0);
    // The index counts the temperature channels too, one behind every three sensors: sensor +
    // sensor / 3 gives 10 + 3 = 13, and 8 + 2 = 10.
    QCOMPARE(lib.ViGetRawValue(13), 1101); // sensor 10, measurement 1
    QCOMPARE(lib.ViGetRawValue(10), 901);  // sensor 8
    QCOMPARE(lib.ViGetTempValue(3), 2030);
    float *s = lib.GetSensAnst();
    float *dk = lib.GetSensTemp1();
    float *tk = lib.GetSensTemp2();
    unsigned short *tkal = lib.GetSensTemp3();
    qint32 *off = *lib.GetOffset();

    // Without compensation s (raw - tk) - s (off - tk), that is s (raw - off).
    s[10] = 2.0f;
    tk[10] = 100.0f;
    off[10] = 301;
    dk[10] = 500.0f;
    // 2 * (1101 - 301) = 1600; tk cancels out, and dk plays no part while compensation is off.
    QCOMPARE(lib.CalcField(10, 0), 1600.0f);
    // With T = Toff = tkal the compensation changes nothing.
    tkal[3] = 2030;
    // Sensor 10 belongs to module 10 / 3 = 3, whose temperature, offset temperature and tkal are
    // now all 2030, so both differences are 0.
    QCOMPARE(lib.CalcField(10, 1), 1600.0f);

    // dk 1000, T - tkal = 100, Toff - tkal = 0: (901 - 1) / 0.9 - (1 - 1).
    s[8] = 1.0f;
    dk[8] = 1000.0f;
    tk[8] = 1.0f;
    tkal[2] = 1920;
    off[8] = 1;
    // Module 2 has T = 2020. The divisor 1 - 100 / 1000 = 0.9 applies to the raw part, 900 / 0.9 =
    // 1000, and the offset part is 1 - 1 = 0.
    QCOMPARE(lib.CalcField(8, 1), 1000.0f);
    // ViCalcField() takes plain sensor numbers, unlike ViGetRawValue(): sensor 8 gives 901 - 1 =
    // 900.
    QCOMPARE(lib.ViCalcField(8, 0), 900.0f);
    // Sensors outside the tables give 0.
    QCOMPARE(lib.CalcField(24, 0), 0.0f);
    QCOMPARE(lib.CalcField(-1, 1), 0.0f);
    QCOMPARE(lib.DriverUnuseDev(), 0);
}

void TstSonaLibFacade::magneticFieldOfOneFrame()
{
    SimFixture sim("");
    SonaLib lib;
    QVERIFY(SimFixture::useFirstDevice(lib, true));
    // With a factor of 1 and no offset file the field equals the raw value, as field[1] = -201
    // shows below.
    std::fill(lib.GetSensAnst(), lib.GetSensAnst() + 24, 1.0f);
    std::vector<float> field(24, -1.0f);
    std::vector<qint16> raw(24, 0);
    // One entry more than there are modules; the ninth must keep its pattern, which shows that
    // nothing is written behind the eighth.
    std::vector<qint16> temps(9, 0x7777);
    quint32 time = 0;
    TflData data;
    data.field = field.data();
    data.raw = raw.data();
    data.moduleTemps = temps.data();
    data.time = &time;
    QCOMPARE(lib.GetMagnField(&data), 8);
    QCOMPARE(int(data.count), 24);
    QCOMPARE(int(data.valid), 1);
    QCOMPARE(time, 20u);
    QCOMPARE(raw[0], qint16(101));
    QCOMPARE(raw[23], qint16(-2401));
    QCOMPARE(field[1], -201.0f);
    QCOMPARE(temps[0], qint16(2000));
    QCOMPARE(temps[7], qint16(2070));
    QCOMPARE(temps[8], qint16(0x7777));

    std::vector<float> posDir(6 * 30, 5.0f);
    TSensPosDir out;
    out.count = 30; // more than the table holds: only 24 entries come
    out.posDir = posDir.data();
    lib.GetSensPosDir(&out);
    // 6 * 24 = 144 is the first float behind the last copied entry. posDir[0] has changed from 5
    // to 0, so the copy did take place.
    QCOMPARE(posDir[6 * 24], 5.0f);
    QCOMPARE(posDir[0], 0.0f);
    QCOMPARE(lib.DriverUnuseDev(), 0);
}

void TstSonaLibFacade::allDevicesReaderTakesTheParameterFile()
{
    SimFixture sim("sensors = 6\n");
    QVERIFY(sim.dir().writeFile("dunevolib.xml", "<root><sensors>" + sensorXml("A", 0.5f, 0.25f, 7, -3, 21)
                                                     + sensorXml("B", 1.5f, 0.75f, 70, -30, 22)
                                                     + "</sensors></root>"));
    QCOMPARE(cntDevs(), 1);
    QCOMPARE(usealldev(1), 0);
    AllLibProbe reader(1);
    unsigned short sensors = 0;
    reader.GetAnzSensInt(&sensors);
    QCOMPARE(int(sensors), 6);
    reader.setChannels(8);
    reader.allocmem(9, 3, 1); // three sensors more than the records cover
    QCOMPARE(reader.readparameter(), 1);
    // The records go to the static list, so this count holds only if nothing in the program has
    // parsed a parameter file before.
    QCOMPARE(CBlockParser::sensorList().size(), 2);
    // B is record 1, so its y axis is sensor 3 * 1 + 1 = 4. tkal is kept once per record instead,
    // and that of B stands at index 1.
    QCOMPARE(reader.GetSensAnst()[4], 1.5f);
    QCOMPARE(reader.GetSensTemp1()[4], 70.0f);
    QCOMPARE(reader.GetSensTemp2()[1], -3.0f);
    QCOMPARE(int(reader.GetSensTemp3()[1]), 22);
    const float *sensor4 = reader.posDir(4);
    // The first three numbers do not come from the file. The last three are the direction, of
    // which the file gave only z, 0.75.
    const float expected4[6] = {0.0189f, 0.0333f, -0.0009f, 0.0f, 0.0f, 0.75f};
    for (int k = 0; k < 6; ++k)
        QCOMPARE(sensor4[k], expected4[k]);
    // Sensors 6 .. 8 lie beyond the sensor total: untouched.
    QCOMPARE(reader.posDir(6)[0], 0.0f);

    // A second file: the first file's records stay in front and are used.
    QVERIFY(sim.dir().writeFile("dunevolib.xml",
                                "<root><sensors>" + sensorXml("C", 9.0f, 0, 0, 0, 0) + "</sensors></root>"));
    // The list now holds A, B and C, but six sensors need just the first two records, so sensor 1
    // has 0.5 from A and not 9 from C.
    QCOMPARE(reader.readparameter(), 1);
    QCOMPARE(CBlockParser::sensorList().size(), 3);
    QCOMPARE(reader.GetSensAnst()[1], 0.5f);

    QFile::remove(sim.dir().filePath("dunevolib.xml"));
    QCOMPARE(reader.readparameter(), 0);
}

void TstSonaLibFacade::dualRawBlockIsCopiedAndWritten()
{
    // 16-bit values: a block of 1 + (24 + 8) * 2 + 4 = 69 bytes, just what
    // the reader asks for.
    SimFixture sim("width = 2\n");
    QCOMPARE(cntDevs(), 1);
    QCOMPARE(usealldev(1), 0);
    AllLibProbe reader(1);
    unsigned short value = 0;
    reader.GetAnzSensInt(&value);
    reader.GetChanPerTempInt(&value);
    reader.GetAnzMesswInt(&value);
    QFile file(sim.dir().filePath("raw.bin"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Starts at 1 so that the 0 below proves that GetDataDualRaw() has cleared it.
    int copy = 1;
    reader.GetDataDualRaw(&file, true, &copy);
    file.close();
    QCOMPARE(copy, 0);
    const QByteArray written = sim.dir().readFile("raw.bin");
    QCOMPARE(written.size(), 2 * 14401);
    // Five bytes come before the values; the first, 62, is the code of the command letter b.
    QCOMPARE(written.left(5), QByteArray::fromHex("620000000a"));
    // The device sends the high byte first, unlike offset.bin: ff38 is 65336, and less 65536 that
    // is -200.
    QCOMPARE(written.mid(5, 4), QByteArray::fromHex("0064ff38")); // 100, -200
    QCOMPARE(reader.raw(69), written.left(69));
    SonaLib lib;
    // A new SonaLib has no data buffer yet, and creating it sends nothing: the last command is
    // still the reader's b.
    QCOMPARE(lib.GetDataBuffer(), nullptr);
    QCOMPARE(sim.commands().last(), QByteArray("b"));
}

QTEST_GUILESS_MAIN(TstSonaLibFacade)
#include "tst_sonalibfacade.moc"
