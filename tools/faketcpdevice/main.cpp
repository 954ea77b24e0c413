// Fake networked sensor device for trying the program without hardware.
// Listens on 127.0.0.1 only.
#include "faketcpdevice.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

// Turns the command line into a device configuration, starts listening and then stays in the event
// loop; a failed listen ends the program with 1.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Fake networked sensor device on 127.0.0.1"));
    parser.addHelpOption();
    const QCommandLineOption port({"p", "port"}, "TCP port.", "port", "3333");
    const QCommandLineOption sensors("sensors", "Field sensors.", "n", "12");
    const QCommandLineOption measurements("measurements", "Measurements per block.", "n", "4");
    const QCommandLineOption perTemp("per-temperature", "Field sensors per temperature.", "n", "3");
    const QCommandLineOption width("width", "Bytes per value (2 or 4).", "n", "4");
    const QCommandLineOption period("period", "Milliseconds between measurements.", "ms", "10");
    const QCommandLineOption name("name", "Device name.", "text", "FakeDevice");
    const QCommandLineOption chatter("chatter", "Bytes sent unasked every --chatter-ms (0: none).", "n", "0");
    const QCommandLineOption chatterMs("chatter-ms", "Milliseconds between unasked sends (0: a flood).", "ms", "30");
    const QCommandLineOption replyDelay("reply-delay", "Milliseconds before each reply.", "ms", "0");
    const QCommandLineOption replyJitter("reply-jitter", "Up to this many milliseconds more per reply.", "ms", "0");
    const QCommandLineOption exact("exact-values",
                                   "Channel j reads (j + 1) * 1000 + time % 100, temperatures 2500, instead of "
                                   "slow sines with noise and room temperatures.");
    parser.addOptions({port, sensors, measurements, perTemp, width, period, name, chatter, chatterMs, replyDelay,
                       replyJitter, exact});
    // Prints the help or an error for unknown options and exits by itself, so the code below sees
    // parsed options.
    parser.process(app);

    FakeTcpDevice::Config config;
    // Text that is not a number becomes 0, and the cast keeps the low 16 bits: 65537 turns into 1.
    config.sensors = quint16(parser.value(sensors).toUInt());
    config.measurements = quint16(parser.value(measurements).toUInt());
    config.channelsPerTemperature = quint16(parser.value(perTemp).toUInt());
    config.valueWidth = parser.value(width).toInt();
    config.periodMs = parser.value(period).toUInt();
    // Characters outside Latin-1 are lost in this conversion.
    config.name = parser.value(name).toLatin1();
    config.replyDelayMs = parser.value(replyDelay).toInt();
    config.replyJitterMs = parser.value(replyJitter).toInt();
    config.exactValues = parser.isSet(exact);
    // Has no option of its own and is set for any command line. The configuration has to be
    // complete before the device is constructed from it.
    config.realTime = true;
    FakeTcpDevice device(config);

    QTextStream out(stdout);
    if (!device.listen(quint16(parser.value(port).toUInt()))) {
        QTextStream(stderr) << "cannot listen on 127.0.0.1:" << parser.value(port) << "\n";
        return 1;
    }
    const int chatterBytes = parser.value(chatter).toInt();
    // With the default of 0 bytes setChatter is not called, and --chatter-ms then has no effect.
    if (chatterBytes > 0)
        device.setChatter(QByteArray(chatterBytes, 'z'), parser.value(chatterMs).toInt());
    // Reports the port as the device gives it. Qt::endl flushes, so a process waiting for this
    // line gets it before the event loop starts.
    out << "fake device listening on 127.0.0.1:" << device.port() << Qt::endl;
    return app.exec();
}
