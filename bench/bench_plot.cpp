// The live plot against its goals, offscreen; run by hand:
//   bench_plot repaint | intake | memory | load | all
// repaint: one full repaint step (fit, peaks, labels, replot) against the plot
//          library's own replot of the same points, steady state of 1.23 M
//          points per graph;
// intake:  samples at 1 ms steps from a producer thread through queued
//          connections to four receivers: the highest rate whose queue stays
//          bounded;
// memory:  a 24-hour run at 1 kHz fed as fast as possible, cleared, and run
//          again: resident memory over time;
// load:    a one-hour 1 kHz recording (3.6 M rows): time and peak memory.
#include "ccustomplot.h"
#include "cdata.h"
#include "mchannelwidget.h"
#include "mgraphics.h"
#include "mnumericgui.h"

#include <QApplication>
#include <QDir>
#include <QAtomicInteger>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr int kWidth = 1300;
constexpr int kHeight = 600;

// Resident and peak resident memory of this process in MiB.
double statusMiB(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(strlen(key))).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}
double rssMiB() { return statusMiB("VmRSS:"); }
double peakMiB() { return statusMiB("VmHWM:"); }
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

RawDllData makeSample(int n, qint32 time)
{
    RawDllData s;
    s.resize(n);
    s.time = time;
    for (int i = 0; i < n; ++i) {
        s.values[i] = float(std::sin(0.001 * time + i) * 50.0 + ((i + 1) % 4 == 0 ? 20 : 0));
        s.status[i] = RawDllData::Valid;
    }
    return s;
}

// A built live plot for a device of `channels` channels (every fourth a
// temperature), with channel list and averaging as the main window leaves them.
struct Plot
{
    QWidget parent;
    CData data;
    std::unique_ptr<CCustomPlot> plot;
    int channels;

    Plot(int graphs, int windowSeconds) : channels(graphs - 1)
    {
        data.blockGeometry.fieldChannels = quint16(channels - channels / 4);
        data.blockGeometry.temperatureChannels = quint16(channels / 4);
        data.unitText = QStringLiteral("mT");
        data.plotAverage = 1;
        plot = std::make_unique<CCustomPlot>(&parent, &data);
        plot->getWidgetPlot()->resize(kWidth, kHeight);
        plot->setUpdateAllowed(true);
        MChannelStruct cfg(channels);
        cfg.loadFromFile(QStringLiteral("/nonexistent/channels.ini"), QSettings::IniFormat);
        plot->setChannelConfig(cfg);
        plot->updateDisplay(true);
        MPlotConfigStruct pc;
        pc.xAxisRange = windowSeconds;
        plot->setPlotConfig(pc);
    }
    QCustomPlot *live() const { return plot->getWidgetPlot(); }

    // 1 kHz points over the last 1228.4 s, and the trimming caught up with
    // the time, as after a long run; the next trim is due at 1230 s.
    void fillSteadyState()
    {
        const int n = 1228400;
        QVector<double> keys(n);
        for (int k = 0; k < n; ++k)
            keys[k] = k / 1000.0;
        for (int g = 0; g < live()->graphCount(); ++g) {
            QVector<double> values(n);
            for (int k = 0; k < n; ++k)
                values[k] = std::sin(keys[k] * (1 + g)) * 50 + ((g + 1) % 4 == 0 ? 20 : 0);
            live()->graph(g)->data()->set(QVector<QCPGraphData>(), true);
            live()->graph(g)->addData(keys, values, true);
        }
        data.plotStartTime = 0;
        plot->disableReplot();
        // the trim checks of a long run
        for (qint32 s = 30; s <= 1200; s += 30)
            plot->replot(makeSample(channels, s * 1000));
        plot->enableReplot();
    }
};

double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

// ---- repaint --------------------------------------------------------------------

void benchRepaint()
{
    std::printf("repaint step against the library's own replot, %d x %d, 1.23 M points per graph\n", kWidth, kHeight);
    std::printf("%7s %7s %12s %12s %7s\n", "graphs", "window", "step ms", "replot ms", "ratio");
    for (int graphs : {5, 9, 17}) {
        for (int window : {3, 60, 1200}) {
            Plot p(graphs, window);
            p.fillSteadyState();
            // what the main window hangs on the two signals: the channel
            // list's peak-peak fields, time-of-day labels under the plot
            MChannelWidget channels(&p.parent, &p.data);
            channels.updateDisplay(true);
            QObject::connect(p.plot.get(), &CCustomPlot::sendRangeList, &channels, &MChannelWidget::calculatePeak);
            QString labels;
            QObject::connect(p.plot.get(), &CCustomPlot::sendRange, [&labels](QCPRange r) {
                labels = QTime(0, 0).addMSecs(int(r.lower * 1000)).toString(QStringLiteral("hh:mm:ss.zzz"))
                    + QTime(0, 0).addMSecs(int(r.upper * 1000)).toString(QStringLiteral("hh:mm:ss.zzz"));
            });
            QVector<double> step;
            QVector<double> own;
            qint32 t = 1228500;
            for (int rep = 0; rep < 15; ++rep) {
                // each sample 100 ms after the last: one repaint step each,
                // run at once or, when repaints are slower than the samples,
                // from the event loop
                QElapsedTimer c;
                c.start();
                p.plot->replot(makeSample(p.channels, t));
                QCoreApplication::processEvents();
                step.append(c.nsecsElapsed() / 1e6);
                t += 100;
                c.restart();
                p.live()->replot(QCustomPlot::rpRefreshHint);
                own.append(c.nsecsElapsed() / 1e6);
            }
            const double s = median(step);
            const double o = median(own);
            std::printf("%7d %6ds %12.2f %12.2f %6.2fx\n", graphs, window, s, o, s / o);
            std::fflush(stdout);
        }
    }
}

// ---- intake ---------------------------------------------------------------------

// Emits samples at 1 ms steps of device time, paced to `rate` per second.
class Producer : public QObject
{
    Q_OBJECT
public:
    Producer(int channels, int rate, int seconds) : m_channels(channels), m_rate(rate), m_seconds(seconds) {}
    QAtomicInteger<qint64> sent = 0;
    std::atomic<bool> stop{false};

signals:
    void sendAverageData(const RawDllData &data);

public slots:
    void run()
    {
        QElapsedTimer clock;
        clock.start();
        const qint64 total = qint64(m_rate) * m_seconds;
        QVector<RawDllData> pool;
        for (int k = 0; k < 1000; ++k)
            pool.append(makeSample(m_channels, k));
        qint64 k = 0;
        while (k < total && !stop) {
            const qint64 due = clock.nsecsElapsed() * m_rate / 1000000000;
            for (; k < due && k < total; ++k) {
                RawDllData s = pool.at(int(k % 1000));
                s.time = qint32(1230000 + k);
                emit sendAverageData(s);
                sent.fetchAndAddRelaxed(1);
            }
            QThread::usleep(200);
        }
    }

private:
    int m_channels;
    int m_rate;
    int m_seconds;
};

// Counts the samples the GUI thread has taken.
class Counter : public QObject
{
    Q_OBJECT
public:
    qint64 received = 0;
public slots:
    void count() { ++received; }
};

// The backlog (samples sent but not yet taken by the receivers) at the end of
// each second; bounded when the last one is under a fifth of a second's worth.
bool runIntake(int rate, int seconds, QVector<qint64> *backlog)
{
    Plot p(17, 3);
    p.fillSteadyState();
    MNumericGui numeric(&p.parent, &p.data);
    numeric.setChannelAmount(p.channels);
    numeric.startUpdate();
    MGraphics graphics(&p.parent);
    graphics.startUpdate();
    Counter counter;
    Producer producer(p.channels, rate, seconds);
    QThread thread;
    producer.moveToThread(&thread);
    QObject::connect(&producer, &Producer::sendAverageData, p.plot.get(), &CCustomPlot::replot, Qt::QueuedConnection);
    QObject::connect(&producer, &Producer::sendAverageData, &numeric, &MNumericGui::updateDisplay, Qt::QueuedConnection);
    QObject::connect(&producer, &Producer::sendAverageData, &graphics, &MGraphics::updateDisplay, Qt::QueuedConnection);
    QObject::connect(&producer, &Producer::sendAverageData, &p.data, &CData::appendData, Qt::QueuedConnection);
    QObject::connect(&producer, &Producer::sendAverageData, &counter, &Counter::count, Qt::QueuedConnection);
    thread.start();
    QMetaObject::invokeMethod(&producer, &Producer::run, Qt::QueuedConnection);
    QElapsedTimer clock;
    clock.start();
    QTimer sampler;
    // the counter takes each sample right after the four receivers
    const qint64 &plotted = counter.received;
    QObject::connect(&sampler, &QTimer::timeout, [&] { backlog->append(producer.sent.loadRelaxed() - plotted); });
    sampler.start(1000);
    while (clock.elapsed() < seconds * 1000 + 50)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    sampler.stop();
    producer.stop = true;
    thread.quit();
    thread.wait();
    // drain what is left, so that the next run starts clean
    QElapsedTimer drain;
    drain.start();
    while (plotted < producer.sent.loadRelaxed() && drain.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // a queue that grows holds more than a fifth of a second by the end
    return !backlog->isEmpty() && backlog->last() < rate / 5;
}

void benchIntake()
{
    std::printf("sustained intake, 17 graphs at steady state, 3 s window; queued to the plot, the values page,\n"
                "the orientation drawing and the data store (not recording)\n");
    std::printf("%9s %8s  %s\n", "rate/s", "bounded", "backlog at the end of each second");
    int best = 0;
    for (int rate : {1000, 2000, 5000, 10000, 15000, 20000, 40000, 80000}) {
        QVector<qint64> backlog;
        const bool ok = runIntake(rate, 6, &backlog);
        QString b;
        for (qint64 v : backlog)
            b += QString::number(v) + QLatin1Char(' ');
        std::printf("%9d %8s  %s\n", rate, ok ? "yes" : "no", qPrintable(b));
        std::fflush(stdout);
        if (!ok)
            break;
        best = rate;
    }
    std::printf("highest bounded rate %d/s = %.1fx the fastest device rate (1 kHz)\n", best, best / 1000.0);
}

// ---- memory -----------------------------------------------------------------------

void benchMemory()
{
    std::printf("memory over a simulated 24-hour run at 1 kHz, 5 graphs, fed as fast as possible\n");
    Plot p(5, 3);
    p.plot->clearPlot();
    std::printf("%10s %10s\n", "hour", "RSS MiB");
    std::printf("%10s %10.1f\n", "start", rssMiB());
    RawDllData s = makeSample(p.channels, 0);
    auto run = [&](int hours, const char *name) {
        QElapsedTimer wall;
        wall.start();
        for (qint64 ms = 0; ms < qint64(hours) * 3600000; ++ms) {
            s.time = qint32(ms);
            s.values[0] = float(ms % 1000);
            p.plot->replot(s);
            if ((ms + 1) % 3600000 == 0 && ((ms + 1) / 3600000 <= 4 || (ms + 1) / 3600000 % 4 == 0)) {
                std::printf("%7s %2lld %10.1f   (%d points per graph, %.0f s wall)\n", name,
                            (ms + 1) / 3600000, rssMiB(), p.live()->graph(0)->data()->size(),
                            wall.elapsed() / 1000.0);
                std::fflush(stdout);
            }
        }
    };
    // Repaints are not what this measures: the plot is left un-repainted as
    // while a page slides, so that the day runs in minutes.
    p.plot->disableReplot();
    run(24, "run 1");
    p.plot->clearPlot();
    std::printf("%10s %10.1f\n", "cleared", rssMiB());
    run(4, "run 2");
}

// ---- load -------------------------------------------------------------------------

void benchLoad()
{
    QTemporaryDir dir;
    const int rows = 3600 * 1000;
    std::printf("loading a one-hour 1 kHz recording (%d rows, 3 field + 1 temperature channel)\n", rows);
    QString path;
    {
        CData data;
        data.channelsPerTemperature = 3;
        data.setChannelCount(4);
        data.setUnitValue(1000);
        data.saveSettings.folder = dir.path();
        data.saveSettings.prefixType = MSaveDataStruct::CounterPrefix;
        data.saveSettings.fileNamePart = QStringLiteral("hour");
        data.StartScan();
        path = data.recordingPath();
        RawDllData s = makeSample(4, 0);
        for (int k = 0; k < rows; ++k) {
            s.time = 8 * 3600000 + k;
            s.values[0] = float(std::sin(k * 0.001) * 1500);
            data.appendData(s);
        }
        data.StopScan();
    }
    std::printf("file %.1f MiB\n", QFileInfo(path).size() / 1048576.0);
    Plot p(5, 3);
    const double before = rssMiB();
    resetPeak();
    QElapsedTimer t;
    t.start();
    p.plot->loadPlotDataCSV(path);
    const double seconds = t.nsecsElapsed() / 1e9;
    std::printf("load %.2f s (%.0f rows/s), RSS before %.1f MiB, peak %.1f MiB (+%.1f), after %.1f MiB, %d points per graph\n",
                seconds, rows / seconds, before, peakMiB(), peakMiB() - before, rssMiB(),
                p.live()->graph(0)->data()->size());
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Settings files are opened by bare name: keep them out of the caller's folder.
    QTemporaryDir work;
    if (!work.isValid() || !QDir::setCurrent(work.path())) {
        std::fprintf(stderr, "no temporary working folder\n");
        return 1;
    }
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("all");
    const QList<QPair<QString, std::function<void()>>> benches{
        {QStringLiteral("repaint"), benchRepaint},
        {QStringLiteral("intake"), benchIntake},
        {QStringLiteral("memory"), benchMemory},
        {QStringLiteral("load"), benchLoad}};
    bool ran = false;
    for (const auto &b : benches) {
        if (what == b.first || what == QLatin1String("all")) {
            b.second();
            std::printf("\n");
            ran = true;
        }
    }
    if (!ran) {
        std::fprintf(stderr, "usage: bench_plot [repaint|intake|memory|load|all]\n");
        return 2;
    }
    return 0;
}

#include "bench_plot.moc"
