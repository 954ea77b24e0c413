// TCP intake throughput: blocks from a fake device on 127.0.0.1 gathered by
// the client's own framing, one "b" outstanding at a time.
#include "cnetwork.h"
#include "faketcpdevice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {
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
    network.getNewData();
    while (timer.elapsed() < seconds * 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    network.haltData(true);
    const double s = timer.elapsed() / 1000.0;
    out << QString("block %1 bytes (%2 sensors, %3 per block, width %4): %5 blocks/s, %6 MB/s, %7 wrong-size\n")
               .arg(size).arg(sensors).arg(measurements).arg(width)
               .arg(blocks / s, 0, 'f', 0).arg(bytes / s / 1e6, 0, 'f', 2).arg(wrong);
    network.closeConnection();
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int seconds = argc > 1 ? QString(argv[1]).toInt() : 2;
    run(out, 16, 4, 4, seconds);
    run(out, 96, 16, 4, seconds);
    run(out, 96, 250, 4, seconds);
    out.flush();
    return 0;
}
