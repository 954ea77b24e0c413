/*
 * Reads frames through SonaLib from a simulated device and checks counts, decoded values, frame
 * times and the requests sent. Each test with a device creates its SimFixture before the SonaLib,
 * so that the scenario is in place when the library first looks for devices, then initialises
 * device 0 and calls GetData repeatedly. Initialisation already consumes one block to find the
 * width of a value, so the first frame delivered comes from the second block. The last tests check
 * the byte and digit conversions directly, without a device.
 */
#include "simfixture.h"
#include "sonalib.h"

#include <QtTest>

#include <vector>

namespace {

// A frame with arrays for n values, as the program allocates it.
struct Frame
{
    // The fill value makes an entry that GetData left unwritten fail a comparison, and the zeroed
    // flags do the same for flags expected to be 1.
    explicit Frame(int n) : values(size_t(n), 0x5A5A5A5A), flags(size_t(n), 0)
    {
        frame.count = quint16(n);
        // The frame points into the vectors of this object, so they must not be resized, and a
        // copied Frame would still point at the arrays of the original.
        frame.values = values.data();
        frame.flags = flags.data();
    }
    std::vector<qint32> values;
    std::vector<quint8> flags;
    TADData frame;
};

int blockRequests(const SimFixture &sim)
{
    // Only a payload that is exactly "b" counts, and the total covers the whole trace, so callers
    // compare it with an earlier count.
    return int(sim.commands().count("b"));
}

} // namespace

class TstDeviceReaders : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every data row, when the locals of the test, SonaLib and fixture included, are
    // already destroyed.
    void cleanup() { closedev(); }

    void countsFromParameterReplies_data();
    void countsFromParameterReplies();
    void valuesUnpack_data();
    void valuesUnpack();
    void framesComeOneNewerPerCall();
    void clockStartingAgainIsNotFollowedBack();
    void scriptedBlocks_data();
    void scriptedBlocks();
    void realtimeDeviceDeliversNewerFrames();
    void stoppedClockCannotHoldTheCaller();
    void unpluggedDeviceCannotHoldTheCaller();
    void degenerateCountsAreBounded_data();
    void degenerateCountsAreBounded();
    void byteOrderHelpers();
    void asciiHexDigits_data();
    void asciiHexDigits();
};

void TstDeviceReaders::countsFromParameterReplies_data()
{
    QTest::addColumn<QByteArray>("scenario");
    QTest::addColumn<int>("sensors");
    QTest::addColumn<int>("perTemp");
    QTest::addColumn<int>("measurements");
    QTest::addColumn<int>("temps");
    // An empty scenario gives the defaults: 24 sensors with one temperature for every 3, so 8
    // temperatures. Tests that don't set the sensor count rely on this when they allocate 24 + 8 =
    // 32 values.
    QTest::newRow("24 sensors") << QByteArray("") << 24 << 3 << 1 << 8;
    QTest::newRow("255 sensors, hex digits") << QByteArray("sensors = 255\nmeasurements = 12\n") << 255 << 3 << 12
                                             << 85;
    // With 0 channels per temperature there is nothing to divide by, and the count reported is
    // that of the sensors, 6.
    QTest::newRow("no temperature channels") << QByteArray("sensors = 6\nchanpertemp = 0\n") << 6 << 0 << 1 << 6;
}

void TstDeviceReaders::countsFromParameterReplies()
{
    QFETCH(QByteArray, scenario);
    SimFixture sim(scenario);
    SonaLib lib;
    quint16 value = 0;
    lib.GetAnzTemp(&value);
    // Before any device is in use the count is already 8.
    QCOMPARE(int(value), 8);
    QVERIFY(SimFixture::useFirstDevice(lib, true));
    lib.GetAnzSens(&value);
    QTEST(int(value), "sensors");
    lib.GetChanPerTemp(&value);
    QTEST(int(value), "perTemp");
    lib.GetAnzMessw(&value);
    QTEST(int(value), "measurements");
    lib.GetAnzTemp(&value);
    QTEST(int(value), "temps");
    // The order of the requests is part of the check; the closing "b" fetches the block used to
    // find the value width.
    QCOMPARE(sim.commands().mid(0, 5), (QList<QByteArray>{"c", "a0", "t", "e0", "b"}));
}

void TstDeviceReaders::valuesUnpack_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("16-bit values") << 2;
    QTest::newRow("32-bit values") << 4;
}

void TstDeviceReaders::valuesUnpack()
{
    QFETCH(int, width);
    SimFixture sim("width = " + QByteArray::number(width) + "\n");
    SonaLib lib;
    QVERIFY(SimFixture::useFirstDevice(lib, true));
    Frame f(32);
    QCOMPARE(lib.GetData(&f.frame), 0);
    QCOMPARE(int(f.frame.count), 32);
    QCOMPARE(int(f.frame.valid), 1);
    QCOMPARE(f.frame.time, 20u); // the first block went to the width derivation
    // Field sensor i: +-((i + 1) * 100 + measurement % 10), odd sensors
    // negative; module j's temperature: 2000 + 10 j.
    QCOMPARE(f.values[0], 101);
    QCOMPARE(f.values[1], -201);
    QCOMPARE(f.values[3], 2000);
    QCOMPARE(f.values[31], 2070);
    QCOMPARE(f.values[30], -2401);
    QVERIFY(std::all_of(f.flags.begin(), f.flags.end(), [](quint8 b) { return b == 1; }));
}

void TstDeviceReaders::framesComeOneNewerPerCall()
{
    SimFixture sim("measurements = 3\n");
    SonaLib lib;
    QVERIFY(SimFixture::useFirstDevice(lib, true));
    // Counted after initialisation, so its own block request is left out of the differences below.
    const int before = blockRequests(sim);
    Frame f(32);
    QList<quint32> times;
    for (int call = 0; call < 3; ++call) {
        lib.GetData(&f.frame);
        times.append(f.frame.time);
    }
    QCOMPARE(times, (QList<quint32>{40, 50, 60}));
    // One block holds three measurements, so one request serves three calls and only the fourth
    // call needs another.
    QCOMPARE(blockRequests(sim) - before, 1);
    lib.GetData(&f.frame);
    QCOMPARE(f.frame.time, 70u);
    QCOMPARE(blockRequests(sim) - before, 2);
}

void TstDeviceReaders::clockStartingAgainIsNotFollowedBack()
{
    // Block 1 (the width derivation): 10, 20, 30; block 2: 40, 50, 60; then
    // the clock starts again: 10, 20, 30 and 40, 50, 60 are not newer than
    // the last frame and never delivered; 70 is.
    SimFixture sim("measurements = 3\nclock-reset-after = 2\n");
    SonaLib lib;
    QVERIFY(SimFixture::useFirstDevice(lib, true));
    Frame f(32);
    // These calls use up block 2, so the next one has to pass over blocks 3 and 4 within a single
    // call.
    for (int call = 0; call < 3; ++call)
        lib.GetData(&f.frame);
    QCOMPARE(f.frame.time, 60u);
    QList<quint32> times;
    for (int call = 0; call < 3; ++call) {
        lib.GetData(&f.frame);
        QCOMPARE(f.frame.valid, qint16(1));
        times.append(f.frame.time);
    }
    // The 60 in block 4 equals the last frame delivered, so an equal time must count as not newer.
    QCOMPARE(times, (QList<quint32>{70, 80, 90}));
}

// Blocks as a device sends them, the first one to the width derivation:
// only a whole block of the device's geometry is decoded, and every frame is
// newer than the one before, as over TCP.
void TstDeviceReaders::scriptedBlocks_data()
{
    QTest::addColumn<int>("sensors");
    QTest::addColumn<int>("perTemp");
    QTest::addColumn<QList<QByteArray>>("blocks");
    QTest::addColumn<QList<quint32>>("frames");
    // Builds a reply: the letter "b", then for each time its four bytes, highest first, and the
    // values. Only the last byte of a value is non-zero and holds its number from 1: with width 4,
    // byte 7 is the last of the second value and becomes 7 / 4 + 1 = 2. A block of 4 values of 4
    // bytes with two times has 1 + 2 x (4 + 16) = 41 bytes.
    const auto block = [](int values, int width, const QList<quint32> &times) {
        QByteArray b("b");
        for (const quint32 t : times) {
            for (int shift = 24; shift >= 0; shift -= 8)
                b += char(t >> shift);
            for (int j = 0; j < values * width; ++j)
                b += char(j % width == width - 1 ? j / width + 1 : 0);
        }
        return b;
    };
    // Three field sensors and a temperature, two measurements per block.
    const QByteArray probe = block(4, 4, {1, 2});
    QTest::newRow("whole blocks") << 3 << 3 << QList<QByteArray>{probe, block(4, 4, {10, 20}), block(4, 4, {30, 40})}
                                  << QList<quint32>{10, 20, 30, 40};
    QTest::newRow("a two-byte reply decodes nothing")
        << 3 << 3 << QList<QByteArray>{probe, "b\x01", block(4, 4, {10, 20})} << QList<quint32>{10, 20};
    QTest::newRow("a block one byte short or long")
        << 3 << 3 << QList<QByteArray>{probe, block(4, 4, {10, 20}).chopped(1), block(4, 4, {30, 40}) + 'x',
                                            block(4, 4, {50, 60})}
        << QList<quint32>{50, 60};
    QTest::newRow("3-byte values are not decoded")
        << 3 << 3 << QList<QByteArray>{block(4, 3, {1, 2}), block(4, 3, {10, 20})} << QList<quint32>{};
    // 3 is older than the 5 just delivered, so the second measurement is dropped.
    QTest::newRow("an older second measurement") << 3 << 3 << QList<QByteArray>{probe, block(4, 4, {5, 3})}
                                                 << QList<quint32>{5};
    // A first frame with time 0 is a real frame, so 0 cannot stand for "nothing delivered yet". It
    // also arrives although the block read at initialisation held time 2, so those times are no
    // lower limit.
    QTest::newRow("time 0 delivered once") << 3 << 3
                                           << QList<QByteArray>{probe, block(4, 4, {0, 0}), block(4, 4, {0, 5})}
                                           << QList<quint32>{0, 5};
    QTest::newRow("no temperature channels") << 3 << 0
                                             << QList<QByteArray>{block(3, 4, {1, 2}), block(3, 4, {10, 20})}
                                             << QList<quint32>{10, 20};
}

void TstDeviceReaders::scriptedBlocks()
{
    QFETCH(int, sensors);
    QFETCH(int, perTemp);
    QFETCH(QList<QByteArray>, blocks);
    QFETCH(QList<quint32>, frames);
    QByteArray scenario = "sensors = " + QByteArray::number(sensors) + "\nchanpertemp = " + QByteArray::number(perTemp)
                          + "\nmeasurements = 2\n";
    // The scenario numbers its blocks from 1.
    for (int i = 0; i < blocks.size(); ++i)
        scenario += "block." + QByteArray::number(i + 1) + " = " + blocks[i].toHex() + "\n";
    SimFixture sim(scenario);
    SonaLib lib;
    QVERIFY(SimFixture::useFirstDevice(lib, true));
    // 3 sensors with 3 per temperature need 3 + 3 / 3 = 4 values; without temperatures just 3.
    const int values = perTemp ? sensors + sensors / perTemp : sensors;
    Frame f(values);
    QList<quint32> times;
    // A block yields at most two frames, so this is more calls than frames can come; the surplus
    // shows that nothing is delivered beyond the expected list.
    for (int call = 0; call < 2 * blocks.size() + 2; ++call) {
        lib.GetData(&f.frame);
        if (f.frame.valid) {
            times.append(f.frame.time);
            // Each measurement's last value byte counts its values from 1.
            QCOMPARE(f.values[size_t(values - 1)], values);
        }
    }
    QCOMPARE(times, frames);
}

void TstDeviceReaders::realtimeDeviceDeliversNewerFrames()
{
    SimFixture sim("realtime = 1\nperiod = 5\nmeasurements = 2\n");
    SonaLib lib;
    QVERIFY(SimFixture::useFirstDevice(lib, true));
    Frame f(32);
    quint32 last = 0;
    for (int call = 0; call < 6; ++call) {
        lib.GetData(&f.frame);
        QVERIFY2(f.frame.time > last, "every frame must be newer than the one before");
        last = f.frame.time;
    }
    // Two measurements go to initialisation and six to the calls: 8 x 5 = 40. Reaching exactly 40
    // in six rising steps shows that no measurement was skipped.
    QCOMPARE(last, 40u);
}

void TstDeviceReaders::stoppedClockCannotHoldTheCaller()
{
    // At one measurement per block, initialisation takes time 10 and the first call 20; every
    // later block repeats 20.
    SimFixture sim("clock-stop-after = 2\n");
    SonaLib lib;
    QVERIFY(SimFixture::useFirstDevice(lib, true));
    Frame f(32);
    lib.GetData(&f.frame);
    QCOMPARE(f.frame.time, 20u);
    QCOMPARE(f.frame.valid, qint16(1));
    // The stopped clock repeats 20: that frame is never delivered again.
    for (int call = 0; call < 2; ++call) {
        QElapsedTimer timer;
        timer.start();
        lib.GetData(&f.frame);
        QVERIFY2(timer.elapsed() < 10000, "the frame search must give up");
        QCOMPARE(f.frame.valid, qint16(0));
        // A call without a new frame clears valid but leaves the last time in place, so the time
        // alone does not tell a caller whether the frame is new.
        QCOMPARE(f.frame.time, 20u);
    }
}

void TstDeviceReaders::unpluggedDeviceCannotHoldTheCaller()
{
    // Initialisation and the first call make block requests 1 and 2; the third comes from the
    // second call, which has to return although the device goes away.
    SimFixture sim("unplug-after = b:3\n");
    SonaLib lib;
    QVERIFY(SimFixture::useFirstDevice(lib, true));
    Frame f(32);
    lib.GetData(&f.frame);
    QCOMPARE(f.frame.time, 20u);
    lib.GetData(&f.frame);
    QCOMPARE(lib.getDevNumber(), 0);
    // Giving up a device that has vanished still reports success.
    QCOMPARE(lib.DriverUnuseDev(), 0);
}

void TstDeviceReaders::degenerateCountsAreBounded_data()
{
    QTest::addColumn<QByteArray>("scenario");
    QTest::newRow("no sensors") << QByteArray("sensors = 0\n");
    QTest::newRow("no measurements") << QByteArray("measurements = 0\n");
    // The block does not fit the receive area: its read fails, nothing is delivered.
    QTest::newRow("block beyond the receive area")
        << QByteArray("sensors = 4095\nchanpertemp = 0\nmeasurements = 30\n");
}

void TstDeviceReaders::degenerateCountsAreBounded()
{
    QFETCH(QByteArray, scenario);
    SimFixture sim(scenario);
    SonaLib lib;
    QVERIFY(SimFixture::useFirstDevice(lib, true));
    quint16 sensors = 0;
    quint16 perTemp = 0;
    lib.GetAnzSens(&sensors);
    lib.GetChanPerTemp(&perTemp);
    const int channels = perTemp ? sensors + sensors / perTemp : sensors;
    // At least one element, so the frame has a real array even when the device reports no sensors.
    Frame f(qMax(channels, 1));
    // No frame to deliver: never an empty one with a made-up time.
    for (int call = 0; call < 3; ++call) {
        // The return value is 0 here just as for a delivered frame; valid is what tells them
        // apart.
        QCOMPARE(lib.GetData(&f.frame), 0);
        QCOMPARE(f.frame.valid, qint16(0));
    }
    // GetData sets the count itself: with no sensors the frame started at 1 and must end at 0.
    QCOMPARE(int(f.frame.count), channels);
    QCOMPARE(lib.DriverUnuseDev(), 0);
}

void TstDeviceReaders::byteOrderHelpers()
{
    unsigned char be[4] = {0x12, 0x34, 0x56, 0x78};
    unsigned char out[4] = {};
    // The source pointer names the last byte and is read backwards: from be + 3 come 78 56 34 12,
    // and from be + 1 the two bytes 34 12.
    CDeviceLib::swapuint(out, be + 3);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out), 4), QByteArray::fromHex("78563412"));
    CDeviceLib::swapshort(out, be + 1);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out), 2), QByteArray::fromHex("3412"));
    unsigned long value = 0;
    swapuint1(&value, be + 3);
    QCOMPARE(value, 0x12345678ul);

    unsigned char negative[4] = {0xFF, 0xFF, 0xFF, 0x38};
    int v = 7;
    // Here the source pointer names the first byte. FF FF FF 38 as 32 bits and FF 38 as 16 bits
    // are both -200, so the short form has to extend the sign.
    swapanz(&v, negative, 4);
    QCOMPARE(v, -200);
    swapanz(&v, negative + 2, 2);
    QCOMPARE(v, -200);
    v = 7;
    // A width other than 2 or 4, such as 3, must leave the target alone, so the 7 stays.
    swapanz(&v, negative, 3);
    QCOMPARE(v, 7);
}

void TstDeviceReaders::asciiHexDigits_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("upper");
    QTest::addColumn<QByteArray>("digits");
    // Each digit becomes one byte in place, so the length stays the same, and byte 0 is skipped as
    // the command letter: "a0f9" turns into 61 00 0f 09. The last row shows that byte 0 stays even
    // when it is a digit itself.
    QTest::newRow("lower-case") << QByteArray("a0f9") << false << QByteArray::fromHex("61000f09");
    QTest::newRow("upper-case") << QByteArray("xAF1") << true << QByteArray::fromHex("780a0f01");
    QTest::newRow("byte 0 kept") << QByteArray("0018") << false << QByteArray::fromHex("30000108");
}

void TstDeviceReaders::asciiHexDigits()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, upper);
    QByteArray data = text;
    // The non-const data() detaches the copy, so converting in place does not touch the fetched
    // text.
    auto *bytes = reinterpret_cast<unsigned char *>(data.data());
    if (upper)
        CDeviceLib::AscToHex(bytes, data.size());
    else
        CDeviceLib::asctohex(bytes, data.size());
    QTEST(data, "digits");
}

QTEST_GUILESS_MAIN(TstDeviceReaders)
#include "tst_devicereaders.moc"
