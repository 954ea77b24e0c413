// libFuzzer target, differential: one device's blocks through the USB
// reader (the library over its simulated device) and through the TCP intake,
// side by side. The first block goes to the value width on both, as it does
// when a device is taken into use; both must then hand out the same frames,
// time and values, in the same order.
//
// An input is four counts (sensors, sensors per temperature, measurements
// per block, the width the blocks are built with) and then the blocks: per
// block one byte that makes it the geometry's size or up to 8 bytes off, and
// the bytes of its records (times one byte each, so that they repeat and go
// back).
#include "ctcpintake.h"
#include "datablock.h"
#include "fuzzsetup.h"
#include "sonalib.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdlib>
#include <vector>

namespace {

struct Input
{
    const uint8_t *data;
    size_t size;
    size_t pos = 0;
    bool empty() const { return pos >= size; }
    uint8_t next() { return pos < size ? data[pos++] : 0; }
};

struct Frame
{
    quint32 time;
    std::vector<qint32> values;
    bool operator==(const Frame &o) const { return time == o.time && values == o.values; }
};

QByteArray makeBlock(Input &in, int values, int width, int measurements)
{
    const uint8_t shape = in.next();
    QByteArray b(1, 'b');
    for (int m = 0; m < measurements; ++m) {
        b += QByteArray(3, '\0') + char(in.next());
        for (int v = 0; v < values * width; ++v)
            b += char(in.next());
    }
    const int delta = shape >= 0xF0 ? int(shape) - 0xF8 : 0;
    b.resize(qMax(0, b.size() + delta));
    return b;
}

std::vector<Frame> usbFrames(const QList<QByteArray> &blocks, int sensors, int perTemp, int measurements)
{
    // A new scenario file for every input: the library then makes a fresh device.
    static int run = 0;
    const QString scenarioPath = QDir::current().filePath(QStringLiteral("device-%1.scenario").arg(++run));
    QByteArray scenario = "sensors = " + QByteArray::number(sensors) + "\nchanpertemp = " + QByteArray::number(perTemp)
                          + "\nmeasurements = " + QByteArray::number(measurements) + "\n";
    for (int i = 0; i < blocks.size(); ++i)
        scenario += "block." + QByteArray::number(i + 1) + " = " + blocks[i].toHex() + "\n";
    QFile file(scenarioPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(scenario) != scenario.size())
        std::abort();
    file.close();
    qputenv("SONALIB_USB_SIM", scenarioPath.toLocal8Bit());

    std::vector<Frame> frames;
    {
        SonaLib lib;
        if (lib.getDevNumber() != 1 || lib.DriverUseDev(0) != 0 || lib.DriverInitDev(0) != 1)
            qFatal("the simulated device did not open");
        const int channels = DataBlock::valuesPerSample(sensors, perTemp);
        std::vector<qint32> values(size_t(qMax(channels, 1)));
        std::vector<quint8> flags(values.size());
        TADData frame{};
        frame.values = values.data();
        frame.flags = flags.data();
        // Each call hands out at most one frame and reads at most every block left.
        for (int call = 0; call < blocks.size() * (measurements + 1) + 2; ++call) {
            frame.count = quint16(channels);
            lib.GetData(&frame);
            if (frame.valid)
                frames.push_back({frame.time, std::vector<qint32>(values.begin(), values.begin() + channels)});
        }
        lib.DriverUnuseDev();
    }
    QFile::remove(scenarioPath);
    return frames;
}

std::vector<Frame> tcpFrames(const QList<QByteArray> &blocks, int sensors, int perTemp, int measurements)
{
    std::vector<Frame> frames;
    // The registry lists a device only with sensors, measurements and a value
    // width of 1 to 50 bytes from its first block.
    const int perSample = DataBlock::valuesPerSample(sensors, perTemp);
    const int width = DataBlock::valueLength(blocks.first().size(), sensors, measurements, perTemp);
    if (sensors == 0 || measurements == 0 || width < 1 || width > 50
        || !DataBlock::Geometry{perSample, width, measurements}.isUsable())
        return frames;
    CTcpIntake intake;
    intake.setGeometry(quint16(perSample), qint16(width), quint16(measurements));
    for (int i = 1; i < blocks.size(); ++i) {
        if (intake.take(blocks[i], true) != CTcpIntake::Block::Taken)
            continue;
        while (intake.nextSample()) {
            const TADData &s = intake.sample();
            frames.push_back({s.time, std::vector<qint32>(s.values, s.values + s.count)});
        }
    }
    return frames;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setUpFuzzer<QCoreApplication>(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in{data, size};
    const int sensors = in.next() % 13;
    const int perTemp = in.next() % 5;
    const int measurements = in.next() % 5;
    const int width = in.next() % 6;
    const int values = DataBlock::valuesPerSample(sensors, perTemp);
    QList<QByteArray> blocks;
    do
        blocks << makeBlock(in, values, width, measurements);
    while (!in.empty() && blocks.size() < 12);

    const std::vector<Frame> usb = usbFrames(blocks, sensors, perTemp, measurements);
    const std::vector<Frame> tcp = tcpFrames(blocks, sensors, perTemp, measurements);
    if (usb != tcp) {
        QString times;
        for (const Frame &f : usb)
            times += QString::number(f.time) + QLatin1Char(' ');
        times += QLatin1String("| ");
        for (const Frame &f : tcp)
            times += QString::number(f.time) + QLatin1Char(' ');
        qFatal("USB and TCP frames differ (USB | TCP times): %s", qPrintable(times));
    }
    return 0;
}
