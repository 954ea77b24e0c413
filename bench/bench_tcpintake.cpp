// TCP intake throughput: blocks from a fake device on 127.0.0.1 gathered by
// the client's own framing, one "b" outstanding at a time.
#include "cnetwork.h"
#include "ctcpintake.h"
#include "faketcpdevice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {
// Measures one block geometry end to end and prints a single result line. The fake device comes
// from the config with its own thread object, while the client lives in the calling thread and
// moves only as that thread processes events.
void run(QTextStream &out, int sensors, int measurements, int width, int seconds)
{
    FakeTcpDevice::Config config;
    config.sensors = quint16(sensors);
    config.measurements = quint16(measurements);
    config.channelsPerTemperature = 3;
    config.valueWidth = width;
    FakeTcpDeviceThread device(config);
    CNetwork network;
    if (!network.connectTo(QStringLiteral("127.0.0.1"), device.port())) {
        out << "cannot connect to the fake device\n";
        return;
    }
    // The length comes from the device and serves twice: the client frames its stream by it, and
    // the handler below counts every block of another length as wrong.
    const int size = device->blockSize();
    network.setBlockSize(size);
    qint64 bytes = 0;
    qint64 blocks = 0;
    qint64 wrong = 0;
    QObject::connect(&network, &CNetwork::tcpData, [&](const QByteArray &b) {
        bytes += b.size();
        ++blocks;
        wrong += b.size() != size;
        return 0;
    });
    network.streaming = true;
    QElapsedTimer timer;
    timer.start();
    // This is the only request made here. The loop below just runs events, so later blocks come
    // from the client's own requests while streaming is set.
    network.getNewData();
    while (timer.elapsed() < seconds * 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // The elapsed time is read again after the halt, because the last event slice may run past the
    // wanted seconds; the rates divide by the time really spent.
    network.haltData(true);
    const double s = timer.elapsed() / 1000.0;
    out << QString("block %1 bytes (%2 sensors, %3 per block, width %4): %5 blocks/s, %6 MB/s, %7 wrong-size\n")
               .arg(size).arg(sensors).arg(measurements).arg(width)
               .arg(blocks / s, 0, 'f', 0).arg(bytes / s / 1e6, 0, 'f', 2).arg(wrong);
    network.closeConnection();
}
// The intake's own cost of choosing and copying each sample of a block, for
// blocks of growing length: constant per sample when no block is rescanned.
void runSelection(QTextStream &out, int measurements)
{
    const int perSample = 4;
    const int width = 4;
    CTcpIntake intake;
    intake.setGeometry(quint16(perSample), qint16(width), quint16(measurements));
    // A record is a four-byte time followed by its values: 4 * 4 + 4 = 20 bytes. One byte precedes
    // the first record, so 100 measurements make a block of 2001 bytes.
    const int record = perSample * width + 4;
    QByteArray block(record * measurements + 1, '\0');
    quint32 time = 1;
    qint64 samples = 0;
    QElapsedTimer timer;
    timer.start();
    int rounds = 0;
    // At least three rounds run even when one long block alone takes more than 500 ms.
    while (timer.elapsed() < 500 || rounds < 3) {
        // The time keeps counting across rounds, so each record is newer than all those before it,
        // also when the same buffer is taken again.
        for (int i = 0; i < measurements; ++i, ++time) {
            uchar *p = reinterpret_cast<uchar *>(block.data()) + 1 + i * record;
            // The time is stored with its highest byte first.
            p[0] = uchar(time >> 24);
            p[1] = uchar(time >> 16);
            p[2] = uchar(time >> 8);
            p[3] = uchar(time);
        }
        // Each block is drained until nextSample() gives nothing more, before its buffer is
        // stamped anew.
        intake.take(block, true);
        while (intake.nextSample())
            ++samples;
        ++rounds;
    }
    out << QString("selection, %1 measurements per block: %2 ns per sample\n")
               .arg(measurements)
               .arg(double(timer.nsecsElapsed()) / double(samples), 0, 'f', 1);
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int seconds = argc > 1 ? QString(argv[1]).toInt() : 2;
    for (int measurements : {100, 1000, 4000, 16000})
        runSelection(out, measurements);
    run(out, 16, 4, 4, seconds);
    run(out, 96, 16, 4, seconds);
    run(out, 96, 250, 4, seconds);
    out.flush();
    return 0;
}
