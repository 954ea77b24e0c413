// The network client against hostile fake devices on 127.0.0.1: how long a
// text query holds the calling (GUI) thread, and how much memory an idle
// connection to a flooding device costs. Goals: a query ends within about a
// second whatever the device does; unasked data costs no memory.
#include "cnetwork.h"
#include "faketcpdevice.h"
#include "memorylimit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {
void query(QTextStream &out, const char *label, const QByteArray &chunk, int intervalMs, bool silent)
{
    FakeTcpDeviceThread device;
    CNetwork network;
    if (!network.connectTo(QStringLiteral("127.0.0.1"), device.port())) {
        out << "cannot connect to the fake device\n";
        return;
    }
    if (silent)
        device->setSilent("s");
    if (!chunk.isEmpty())
        device.setChatter(chunk, intervalMs);
    qint64 worst = 0;
    qint64 total = 0;
    constexpr int kQueries = 5;
    for (int i = 0; i < kQueries; ++i) {
        QElapsedTimer t;
        t.start();
        network.query(QStringLiteral("s"));
        worst = qMax(worst, t.elapsed());
        total += t.elapsed();
    }
    out << QString("%1: query takes %2 ms on average, %3 ms at most (goal: about 1000 at most)\n")
               .arg(label).arg(total / kQueries).arg(worst);
    device.setChatter({}, 0);
}

void idleFlood(QTextStream &out, int seconds)
{
    FakeTcpDeviceThread device;
    CNetwork network;
    if (!network.connectTo(QStringLiteral("127.0.0.1"), device.port())) {
        out << "cannot connect to the fake device\n";
        return;
    }
    const qint64 before = procStatusKiB("VmRSS");
    device.setChatter(QByteArray(64 * 1024, 'f'), 0);
    QElapsedTimer t;
    t.start();
    qint64 peak = before;
    while (t.elapsed() < seconds * 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        peak = qMax(peak, procStatusKiB("VmRSS"));
    }
    device.setChatter({}, 0);
    out << QString("idle connection to a flooding device, %1 s: resident memory grew by %2 KiB at most "
                   "(goal: bounded, a few MB)\n")
               .arg(seconds).arg(peak - before);
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int seconds = argc > 1 ? QString(argv[1]).toInt() : 5;
    query(out, "silent device", {}, 0, true);
    query(out, "flooding device", QByteArray(64 * 1024, 'f'), 0, false);
    query(out, "one byte every 30 ms", QByteArray("d"), 30, false);
    idleFlood(out, seconds);
    out.flush();
    return 0;
}
