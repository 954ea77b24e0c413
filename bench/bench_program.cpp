// The whole program measuring 48 values at 1 kHz with the Plots page shown:
// the main window as the program builds it, against the fake networked
// device (--sensors 36 --period 1) in a process of its own; the processor
// time of this process over 60 s, as a share of one core. Goal <= 15 %.
// Run by hand, under Xvfb or offscreen:
//   xvfb-run -s "-screen 0 1400x900x24" build/bench/bench_program [seconds]
//   QT_QPA_PLATFORM=offscreen build/bench/bench_program [seconds]
#include "benchsupport.h"
#include "ccustomplot.h"
#include "cdata.h"
#include "csampledelivery.h"
#include "orvex.h"
#include "windowmetatypes.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

constexpr double kGoalPercent = 15.0;

// Runs the event loop until done() or the time is up.
template <class F>
bool waitFor(F done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done() || t.elapsed() >= timeoutMs)
            loop.quit();
    });
    look.start(20);
    if (!done())
        loop.exec();
    return done();
}

// Runs the event loop for ms, with no timer of its own but its end.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The fake device on a free port of 127.0.0.1; 0 when it did not start.
quint16 startDevice(QProcess &device)
{
    device.start(QStringLiteral(ORVEX_FAKE_DEVICE),
                 {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--sensors"), QStringLiteral("36"),
                  QStringLiteral("--period"), QStringLiteral("1")});
    static const QRegularExpression listening(QStringLiteral("127\\.0\\.0\\.1:(\\d+)"));
    QByteArray said;
    waitFor([&] {
        said += device.readAllStandardOutput();
        return listening.match(QString::fromLatin1(said)).hasMatch() || device.state() == QProcess::NotRunning;
    }, 10000);
    return quint16(listening.match(QString::fromLatin1(said)).captured(1).toUInt());
}

// The anchor: QCustomPlot alone with its defaults, as large as the live
// plot, with as many graphs, fed the same 1 kHz in blocks of four every
// 4 ms, a 3 s window, repainted every 100 ms. Its processor time over
// seconds as a share of one core.
double anchorPercent(QSize size, int graphs, int seconds)
{
    QCustomPlot plot;
    plot.resize(size);
    plot.show();
    for (int g = 0; g < graphs; ++g)
        plot.addGraph();
    qint64 k = 0;
    QTimer feed;
    QObject::connect(&feed, &QTimer::timeout, &plot, [&] {
        for (int m = 0; m < 4; ++m, ++k) {
            const double key = k / 1000.0;
            for (int g = 0; g < graphs; ++g) {
                const double noise = double((quint32(k) * 2654435761u ^ quint32(g) * 40503u) % 1000u) / 1000.0;
                plot.graph(g)->addData(key, 1000 * std::sin(key / (7 + g % 31) + g) + 10 * noise);
            }
        }
    });
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, &plot, [&] {
        const double last = k / 1000.0;
        for (int g = 0; g < graphs; ++g)
            plot.graph(g)->data()->removeBefore(last - 3);
        plot.xAxis->setRange(last - 3, last);
        plot.yAxis->rescale();
        plot.replot();
    });
    feed.start(4);
    repaint.start(100);
    runFor(3000);
    const double cpu0 = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    QElapsedTimer wall;
    wall.start();
    runFor(seconds * 1000);
    return (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0) / (wall.nsecsElapsed() / 1e9) * 100;
}

// The offscreen platform complains about every window it shows.
} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(quietHandler);
    registerWindowMetaTypes();
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 60;
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: bench_program [seconds]\n");
        return 2;
    }
    // Settings files are opened by bare name: a folder of their own.
    QTemporaryDir work;
    if (!work.isValid() || !QDir::setCurrent(work.path())) {
        std::fprintf(stderr, "no temporary working folder\n");
        return 1;
    }
    QProcess device;
    const quint16 port = startDevice(device);
    if (port == 0) {
        std::fprintf(stderr, "the fake device did not start: %s\n", ORVEX_FAKE_DEVICE);
        return 1;
    }
    {
        QSettings network(QStringLiteral("network.ini"), QSettings::IniFormat);
        network.setValue(QStringLiteral("Network/IP"), QStringLiteral("127.0.0.1"));
        network.setValue(QStringLiteral("Network/Port"), port);
        network.setValue(QStringLiteral("Network/UseDefaultConfig"), false);
    }

    int result = 0;
    QSize plotSize;
    int graphs = 0;
    double measured = 0;
    {
        Orvex window;
        window.show();
        auto *delivery = window.findChild<CSampleDelivery *>();
        qint64 samples = 0;
        QObject::connect(delivery, &CSampleDelivery::sendAverageData, delivery, [&samples] { ++samples; });
        // the fade-in, the device taken into use and the measurement started
        const bool measuring = waitFor([&] { return samples > 1000; }, 30000);
        QPushButton *plots = nullptr;
        for (QPushButton *button : window.findChildren<QPushButton *>())
            if (button->text() == QLatin1String("Plots"))
                plots = button;
        if (!measuring || !plots) {
            std::fprintf(stderr, "%s\n", measuring ? "no Plots button" : "no samples from the device");
            result = 1;
        } else {
            plots->click();
            runFor(3000);
            QCustomPlot *plot = window.findChild<CCustomPlot *>()->getWidgetPlot();
            std::printf("the whole program, 48 values at 1 kHz from the fake device, Plots page shown (%s platform)\n",
                        qPrintable(QGuiApplication::platformName()));
            std::printf("  window %dx%d, plot %dx%d with %d graphs, visible %d\n", window.topLevel()->width(),
                        window.topLevel()->height(), plot->width(), plot->height(), plot->graphCount(),
                        plot->isVisible() ? 1 : 0);
            const qint64 samples0 = samples;
            const double process0 = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
            const double gui0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
            QElapsedTimer wall;
            wall.start();
            runFor(seconds * 1000);
            const double elapsed = wall.nsecsElapsed() / 1e9;
            const double process = (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0) / elapsed * 100;
            const double gui = (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - gui0) / elapsed * 100;
            std::printf("  %.0f samples/s over %.0f s\n", (samples - samples0) / elapsed, elapsed);
            std::printf("  processor time %.1f %% of one core (GUI thread %.1f %%, other threads %.1f %%); "
                        "goal <= %.0f %%: %s\n",
                        process, gui, process - gui, kGoalPercent, process <= kGoalPercent ? "met" : "NOT met");
            plotSize = plot->size();
            graphs = plot->graphCount();
            measured = process;
        }
        window.topLevel()->hide();
    }
    device.terminate();
    device.waitForFinished(5000);
    if (result == 0) {
        const double anchor = anchorPercent(plotSize, graphs, seconds);
        std::printf("  QCustomPlot alone, %d graphs fed the same at %dx%d, repainted every 100 ms: %.1f %% of one "
                    "core; the program %.2fx that\n",
                    graphs, plotSize.width(), plotSize.height(), anchor, measured / anchor);
    }
    return result;
}
