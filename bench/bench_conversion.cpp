// Samples per second through the worker's conversion and one queued receiver
// in another thread, for 4, 24 and 96 channels. Blocks are fed to the TCP
// intake in the scan thread, as the client's tcpData would.
#include "cdata.h"
#include "cdevices.h"
#include "cscan.h"
#include "enginemetatypes.h"
#include "faketcpdevice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QThread>


namespace {
void run(QTextStream &out, int sensors, int seconds)
{
    FakeTcpDevice::Config config;
    config.sensors = quint16(sensors);
    config.channelsPerTemperature = 3;
    config.measurements = 50;
    FakeTcpDevice encoder(config);

    CDevices::clearList();
    CDevices entry(QStringLiteral("Network bench"), CDevices::NetworkDevice);
    entry.anzSens = config.sensors;
    entry.chanPerTemp = config.channelsPerTemperature;
    entry.anzMessw = config.measurements;
    entry.valueLength = 4;
    CData data(nullptr);
    auto *scan = new CScan(nullptr, &data);
    scan->setupBlockGeometry(&data.blockGeometry);
    const int channels = encoder.valuesPerSample();

    QThread thread;
    scan->moveToThread(&thread);
    QObject::connect(&thread, &QThread::finished, scan, &QObject::deleteLater);
    thread.start();
    qint64 received = 0;
    QObject receiver;
    QObject::connect(scan, &CScan::sendAverageData, &receiver,
                     [&received](const RawDllData &) { ++received; }, Qt::QueuedConnection);

    // Blocks are made while the worker converts the previous ones.
    quint32 t = 1;
    QElapsedTimer timer;
    timer.start();
    qint64 fed = 0;
    QVector<quint32> times(config.measurements);
    QVector<qint32> values(config.measurements * channels);
    while (timer.elapsed() < seconds * 1000) {
        // Keep the queue short so the figure is throughput, not queue growth.
        if (fed - received < 20 * config.measurements) {
            for (int i = 0; i < config.measurements; ++i, ++t) {
                times[i] = t;
                for (int j = 0; j < channels; ++j)
                    values[i * channels + j] = qint32(j * 1000 + int(t % 977));
            }
            const QByteArray block = encoder.encodeBlock(times, values);
            QMetaObject::invokeMethod(scan, [scan, block] { scan->inputNewData(block); });
            fed += config.measurements;
        }
        QCoreApplication::processEvents();
    }
    const double s = timer.elapsed() / 1000.0;
    thread.quit();
    thread.wait();
    QCoreApplication::processEvents();
    out << QString("%1 channels: %2 samples/s\n").arg(channels).arg(received / s, 0, 'f', 0);
    CDevices::clearList();
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    registerEngineMetaTypes();
    QTextStream out(stdout);
    const int seconds = argc > 1 ? QString(argv[1]).toInt() : 2;
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    run(out, 3, seconds);   // 4 channels
    run(out, 18, seconds);  // 24 channels
    run(out, 72, seconds);  // 96 channels
    out.flush();
    return 0;
}
