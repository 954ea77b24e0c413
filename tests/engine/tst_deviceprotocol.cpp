/*
 * Checks the byte handling of the device protocol without a device or an application object: text
 * replies, command strings and the binary measurement block. Most tests are table driven: a slot
 * ending in _data fills the rows, and Qt runs the slot of the same name once per row, fetching
 * columns by name and type. The block tests rest on one layout: a marker byte, then for each
 * measurement a 4-byte big-endian time followed by its values. Sizing, decoding and the picking of
 * newer measurements are tested separately, each with local buffers.
 */
#include "deviceprotocol.h"
#include "datablock.h"

#include <QtEndian>
#include <QtTest>

namespace {
// The explicit length keeps zero bytes: be32(100) is 00 00 00 64, and a constructor that looks for
// the end of the string would give an empty array.
QByteArray be32(quint32 v)
{
    uchar b[4];
    qToBigEndian(v, b);
    return QByteArray(reinterpret_cast<const char *>(b), 4);
}
// A negative value is passed as its two's complement pattern: 0xFF38 is 65336, and 65336 - 65536 =
// -200.
QByteArray be16(quint16 v)
{
    uchar b[2];
    qToBigEndian(v, b);
    return QByteArray(reinterpret_cast<const char *>(b), 2);
}
} // namespace

class TstDeviceProtocol : public QObject
{
    Q_OBJECT
private slots:
    void numericReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("ok");
        // The first two characters are skipped and the rest is read as hex: "018" gives 1 * 16 + 8
        // = 24. The "zz" row shows that the prefix itself is not checked.
        QTest::newRow("hex 018") << QByteArray("a0018") << 24 << true;
        QTest::newRow("upper 1F") << QByteArray("zz1F") << 31 << true;
        QTest::newRow("lower 1f with blanks") << QByteArray("e0 1f \r\n") << 31 << true;
        QTest::newRow("only two characters") << QByteArray("a0") << 0 << false;
        QTest::newRow("not hex") << QByteArray("a0xyz") << 0 << false;
        // Hex 010000 is 65536, one more than a 16-bit result can hold, so it is refused rather
        // than cut down to 0 with a success flag.
        QTest::newRow("above 16 bits") << QByteArray("a010000") << 0 << false;
        QTest::newRow("empty") << QByteArray() << 0 << false;
    }
    void numericReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, value);
        QFETCH(bool, ok);
        // Starts as the opposite of the expected flag, so a parser that forgets to set it fails in
        // both directions.
        bool parsed = !ok;
        QCOMPARE(int(DeviceProtocol::numericReply(reply, &parsed)), value);
        QCOMPARE(parsed, ok);
    }

    void deviceName_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("name");
        // Only a reply of exactly 48 such bytes is replaced by the fixed name. With 47 or 49 each
        // byte becomes the character 0xFF.
        QTest::newRow("48 x 0xFF is the edition") << QByteArray(48, char(0xFF)) << QString("5KLV");
        QTest::newRow("47 x 0xFF") << QByteArray(47, char(0xFF)) << QString(47, QChar(0xFF));
        QTest::newRow("49 x 0xFF") << QByteArray(49, char(0xFF)) << QString(49, QChar(0xFF));
        // The length of 10 carries the zero byte and the text behind it into the reply: 5 + 1 + 4
        // bytes.
        QTest::newRow("text to zero byte") << QByteArray("Dev 7\0junk", 10) << QString("Dev 7");
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void deviceName()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, name);
        QCOMPARE(DeviceProtocol::deviceName(reply), name);
    }

    void commands_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QByteArray>("expected");
        // The rate travels as one byte, '0' plus the number: 5 gives 53, which is '5', and 10
        // gives 58, which is ':'. Beyond 255 the byte stays at 0xFF instead of wrapping round.
        QTest::newRow("rate 5") << DeviceProtocol::setRateCommand(5) << QByteArray("d15");
        QTest::newRow("rate 9") << DeviceProtocol::setRateCommand(9) << QByteArray("d19");
        QTest::newRow("rate 10 is colon") << DeviceProtocol::setRateCommand(10) << QByteArray("d1:");
        QTest::newRow("rate 12 is code 60") << DeviceProtocol::setRateCommand(12) << QByteArray("d1<");
        QTest::newRow("rate beyond a byte clamps")
            << DeviceProtocol::setRateCommand(100000) << QByteArray("d1\xff");
        QTest::newRow("range 2") << DeviceProtocol::setRangeCommand(2) << QByteArray("x12");
        // Unlike the rate, the range is written as decimal text, so 12 takes two characters after
        // "x1".
        QTest::newRow("range 12") << DeviceProtocol::setRangeCommand(12) << QByteArray("x112");
    }
    void commands()
    {
        QFETCH(QByteArray, command);
        QFETCH(QByteArray, expected);
        QCOMPARE(command, expected);
    }

    void replyDump()
    {
        // The given length makes the zero byte count as data. The blank after the last byte
        // belongs to the expected text.
        QCOMPARE(DeviceProtocol::replyDump(QByteArray("s1\0", 3)), QString("3 : 0x73 0x31 0x00 "));
        // Where char is signed, 0xF0 is negative; widened without a cast to unsigned it would
        // print as 0xfffffff0.
        QCOMPARE(DeviceProtocol::replyDump(QByteArray(1, char(0xF0))), QString("1 : 0xf0 "));
        QCOMPARE(DeviceProtocol::replyDump(QByteArray()), QString("0 : "));
    }

    void queryReply_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("request");
        QTest::addColumn<int>("fallback");
        QTest::addColumn<int>("value");
        QTest::newRow("d0 and 4") << "d04" << "d0" << 2 << 4;
        QTest::newRow("no digits") << "d0abc" << "d0" << 2 << 2;
        QTest::newRow("empty") << "" << "d0" << 2 << 2;
        QTest::newRow("x0 and 3") << "x03" << "x0" << 1 << 3;
        // Both echoes of the request must go before the number is read; removing just the first
        // would leave "x07", which is no number.
        QTest::newRow("echo twice") << "x0x07" << "x0" << 1 << 7;
        QTest::newRow("case-sensitive") << "X03" << "x0" << 1 << 1;
    }
    void queryReply()
    {
        QFETCH(QString, reply);
        QFETCH(QString, request);
        QFETCH(int, fallback);
        QFETCH(int, value);
        QCOMPARE(DeviceProtocol::parseQueryReply(reply, request, fallback, nullptr, nullptr), value);
    }

    void valueLength_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<int>("sensors");
        QTest::addColumn<int>("measurements");
        QTest::addColumn<int>("perTemp");
        QTest::addColumn<int>("length");
        // Temperatures add 16 / 3 = 5 values to the 16 sensors, making 21. Then (353 - 1) / 4 = 88
        // bytes per measurement, less 4 for the time is 84, and 84 / 21 = 4 bytes per value.
        QTest::newRow("353 bytes, 16 sensors, 4 per block, 3 per temp") << qint64(353) << 16 << 4 << 3 << 4;
        QTest::newRow("2-byte values") << qint64(4 * (21 * 2 + 4) + 1) << 16 << 4 << 3 << 2;
        QTest::newRow("empty reply") << qint64(0) << 16 << 4 << 3 << 0;
        QTest::newRow("one byte") << qint64(1) << 16 << 4 << 3 << 0;
        // Zero sensors per temperature means no extra values and must not be used as a divisor:
        // (33 - 1) / 2 - 4 = 12 bytes for 3 values.
        QTest::newRow("no temperatures") << qint64(2 * (3 * 4 + 4) + 1) << 3 << 2 << 0 << 4;
        QTest::newRow("zero measurements") << qint64(353) << 16 << 0 << 3 << 0;
    }
    void valueLength()
    {
        QFETCH(qint64, bytes);
        QFETCH(int, sensors);
        QFETCH(int, measurements);
        QFETCH(int, perTemp);
        QFETCH(int, length);
        QCOMPARE(DataBlock::valueLength(bytes, sensors, measurements, perTemp), length);
    }

    void geometryBounds()
    {
        // The fields are values per measurement, bytes per value and measurements: 1 + 4 * (21 * 4
        // + 4) = 353.
        DataBlock::Geometry g{21, 4, 4};
        QCOMPARE(g.blockSize(), qint64(353));
        QVERIFY(g.isUsable());
        DataBlock::Geometry huge{65535 + 21845, 50, 65535};
        QVERIFY2(!huge.isUsable(), "a block beyond the work buffer must be refused");
        // This size is about 286 thousand million bytes, so it needs 64-bit arithmetic; a product
        // that wrapped round could look small enough to accept.
        QVERIFY(huge.blockSize() > 0);
        DataBlock::Geometry none{0, 4, 4};
        // Without values the size is 0, not the 17 bytes that the marker and four times would
        // take.
        QCOMPARE(none.blockSize(), qint64(0));
        QVERIFY(!none.isUsable());
        QVERIFY(g.isDecodable());
        QVERIFY2(!DataBlock::Geometry({21, 3, 4}).isDecodable(), "3-byte values cannot be decoded");
        QVERIFY(!huge.isDecodable());
        QVERIFY(!DataBlock::Geometry({21, 4, 0}).isDecodable());
    }

    void decode_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("decoded");
        QTest::newRow("W=2 0xFF38 is -200") << 2 << be16(0xFF38) << -200;
        QTest::newRow("W=2 positive") << 2 << be16(0x1234) << 0x1234;
        QTest::newRow("W=4 negative") << 4 << be32(0xFFFFFF38) << -200;
        QTest::newRow("W=4 max") << 4 << be32(0x7FFFFFFF) << 2147483647;
    }
    void decode()
    {
        QFETCH(int, width);
        QFETCH(QByteArray, value);
        QFETCH(int, decoded);
        // Two measurements of one value each.
        const DataBlock::Geometry g{1, width, 2};
        // The second time has its top bit set, which shows that times stay unsigned while values
        // are signed.
        const QByteArray block = QByteArray("B") + be32(100) + value + be32(0xFFFFFFF0) + value;
        quint32 times[2] = {};
        qint32 values[2] = {};
        QVERIFY(DataBlock::decode(block, g, times, values));
        QCOMPARE(times[0], quint32(100));
        QCOMPARE(times[1], quint32(0xFFFFFFF0));
        QCOMPARE(values[0], decoded);
        QCOMPARE(values[1], decoded);
    }

    void decodeRefuses_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("sizeDelta");
        // The size must match exactly: 1 + (2 * 4 + 4) = 13 bytes, so 12 and 14 are both refused.
        // The width rows have the right size, leaving the width as the sole reason.
        QTest::newRow("one byte short") << 4 << -1;
        QTest::newRow("one byte long") << 4 << 1;
        QTest::newRow("width 3") << 3 << 0;
        QTest::newRow("width 1") << 1 << 0;
    }
    void decodeRefuses()
    {
        QFETCH(int, width);
        QFETCH(int, sizeDelta);
        const DataBlock::Geometry g{2, width, 1};
        const QByteArray block(int(g.blockSize()) + sizeDelta, '\x11');
        // These marks must survive: a refused block may not leave half-decoded results behind.
        quint32 times[1] = {7};
        qint32 values[2] = {5, 5};
        QVERIFY(!DataBlock::decode(block, g, times, values));
        QCOMPARE(times[0], quint32(7));
        QCOMPARE(values[0], 5);
    }

    // The one rule of both transports: in block order, each measurement
    // newer than the last one handed out, the very first whatever its time.
    void newerMeasurements_data()
    {
        QTest::addColumn<QVector<QVector<quint32>>>("blocks");
        QTest::addColumn<QVector<quint32>>("taken");
        QTest::newRow("in order") << QVector<QVector<quint32>>{{100, 110, 120}} << QVector<quint32>{100, 110, 120};
        QTest::newRow("older one skipped") << QVector<QVector<quint32>>{{100, 110, 105, 120}}
                                           << QVector<quint32>{100, 110, 120};
        QTest::newRow("an older second never follows") << QVector<QVector<quint32>>{{5, 3}} << QVector<quint32>{5};
        // The first measurement counts even at time 0, so a starting value of 0 for the last time
        // would not be enough to tell "none yet".
        QTest::newRow("time 0 taken once") << QVector<QVector<quint32>>{{0, 0, 5}} << QVector<quint32>{0, 5};
        QTest::newRow("the same block twice") << QVector<QVector<quint32>>{{10, 20}, {10, 20}}
                                              << QVector<quint32>{10, 20};
        QTest::newRow("overlapping blocks") << QVector<QVector<quint32>>{{10, 20, 30}, {20, 30, 40}}
                                            << QVector<quint32>{10, 20, 30, 40};
        QTest::newRow("a clock that starts again is not followed back")
            << QVector<QVector<quint32>>{{100, 200}, {10, 20}, {210}} << QVector<quint32>{100, 200, 210};
        QTest::newRow("empty block") << QVector<QVector<quint32>>{{}} << QVector<quint32>{};
    }
    void newerMeasurements()
    {
        QFETCH(QVector<QVector<quint32>>, blocks);
        QFETCH(QVector<quint32>, taken);
        DataBlock::NewerMeasurements newer;
        QVector<quint32> out;
        // With no block announced, the null pointer must not be read.
        QCOMPARE(newer.take(nullptr), -1); // nothing decoded yet
        for (const QVector<quint32> &times : blocks) {
            // Announcing a block starts the index again but keeps the last time, so of {20, 30,
            // 40} after {10, 20, 30} only 40 is new. Each take then returns the next newer index,
            // or -1 at the end of the block.
            newer.blockDecoded(times.size());
            for (int i = newer.take(times.constData()); i >= 0; i = newer.take(times.constData())) {
                QCOMPARE(newer.lastTime(), times.at(i));
                out << times.at(i);
            }
        }
        QCOMPARE(out, taken);
        // After a reset the last time is forgotten; otherwise time 0 would be older than, say, 120
        // and be skipped.
        newer.reset();
        newer.blockDecoded(1);
        const quint32 zero = 0;
        QCOMPARE(newer.take(&zero), 0);
    }
};

QTEST_APPLESS_MAIN(TstDeviceProtocol)
#include "tst_deviceprotocol.moc"
