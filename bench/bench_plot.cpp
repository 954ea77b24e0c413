// The live plot against its goals, shown at 1300 x 600 on the offscreen
// platform (each table says the size it found); run by hand:
//   bench_plot grid [graphs points] | repaint [graphs window] | intake | memory | load | all
// grid:    the repaint step against QCustomPlot alone (a plain plot with the
//          library's defaults) in the same run, 4, 24 and 96 graphs of 1 k,
//          10 k and 100 k points each, all of them in view; goal <= 1.2x;
// repaint: the step as the program runs it (channel list and time labels
//          attached) over 1.23 M points per graph, the steady state of a long
//          run at 1 kHz, against QCustomPlot alone on the same points; goal:
//          17 graphs over a 1200 s window within the 100 ms replot interval;
// intake:  samples at 1 ms steps from a producer thread to the four
//          receivers, as the worker hands them over: the highest rate whose
//          queue stays bounded;
// memory:  a 24-hour run at 1 kHz fed as fast as possible, cleared, and run
//          again: resident memory over time;
// load:    a one-hour 1 kHz recording (3.6 M rows): time and peak memory.
#include "benchsupport.h"
#include "ccustomplot.h"
#include "cdata.h"
#include "csampledelivery.h"
#include "mchannelwidget.h"
#include "mgraphics.h"
#include "mnumericgui.h"

#include <QApplication>
#include <QAtomicInteger>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <tuple>

namespace {

constexpr int kWidth = 1300;
constexpr int kHeight = 600;
constexpr double kGridGoal = 1.2;
constexpr double kReplotIntervalMs = 100;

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

// The value of graph g at key k (seconds): a slow sine of its own with a
// little noise, as a sensor draws it; every fourth a temperature near 20.
// With gBand, a sine of up to 3 Hz instead: a long window of it fills each
// pixel column from bottom to top, the most a repaint has to draw.
bool gBand = false;
double valueAt(int g, double k)
{
    const quint32 h = quint32(k * 1000.0) * 2654435761u ^ quint32(g + 1) * 40503u;
    const double noise = double(h % 1000u) / 1000.0 - 0.5;
    const double wave = gBand ? std::sin(k * (1 + g)) : std::sin(k / (1 + g % 7));
    return wave * 50 + noise + ((g + 1) % 4 == 0 ? 20 : 0);
}

RawDllData makeSample(int n, qint32 time)
{
    RawDllData s;
    s.resize(n);
    s.time = time;
    for (int i = 0; i < n; ++i) {
        s.values[i] = float(valueAt(i, time / 1000.0));
        s.status[i] = RawDllData::Valid;
    }
    return s;
}

double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

// Wall and processor time of one run of f, in ms: on a busy machine the
// wall time also holds the waits for a core, the processor time does not.
struct Cost
{
    double wall = 0;
    double cpu = 0;
};
template <class F>
Cost costOf(F f)
{
    QElapsedTimer c;
    const double cpu0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) * 1e3;
    c.start();
    f();
    return {c.nsecsElapsed() / 1e6, cpuSeconds(CLOCK_THREAD_CPUTIME_ID) * 1e3 - cpu0};
}

// Medians of a series of costs.
struct Costs
{
    QVector<double> wall;
    QVector<double> cpu;
    void add(Cost c)
    {
        wall.append(c.wall);
        cpu.append(c.cpu);
    }
    Cost median() const { return {::median(wall), ::median(cpu)}; }
};

// A plot as the only content of a top-level widget of kWidth x kHeight,
// shown; false (and a line saying so) when the platform did not give it
// that size.
bool showAt(QWidget &top, QWidget *plot)
{
    auto *layout = new QVBoxLayout(&top);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(plot);
    top.resize(kWidth, kHeight);
    top.show();
    QCoreApplication::processEvents();
    return plot->isVisible() && plot->size() == QSize(kWidth, kHeight);
}

QString shownSize(QCustomPlot *plot)
{
    const QRect axes = plot->axisRect()->rect();
    return QStringLiteral("viewport %1x%2, axis rect %3x%4, visible %5")
        .arg(plot->viewport().width())
        .arg(plot->viewport().height())
        .arg(axes.width())
        .arg(axes.height())
        .arg(plot->isVisible() ? 1 : 0);
}

// QCustomPlot alone, with its defaults: the anchor.
struct Anchor
{
    QWidget top;
    QCustomPlot *plot = new QCustomPlot;
    bool shown;

    explicit Anchor(int graphs) : shown(showAt(top, plot))
    {
        for (int g = 0; g < graphs; ++g)
            plot->addGraph();
    }
    // The points up to key `last` seconds, 1 kHz, over the last window seconds.
    void fill(int points, double last)
    {
        for (int g = 0; g < plot->graphCount(); ++g) {
            QVector<QCPGraphData> data(points);
            for (int k = 0; k < points; ++k) {
                const double key = last - (points - 1 - k) / 1000.0;
                data[k] = QCPGraphData(key, valueAt(g, key));
            }
            plot->graph(g)->data()->set(data, true);
        }
    }
    void append(int points, double last)
    {
        for (int g = 0; g < plot->graphCount(); ++g)
            for (int k = points - 1; k >= 0; --k) {
                const double key = last - k / 1000.0;
                plot->graph(g)->addData(key, valueAt(g, key));
            }
    }
    Cost replot(double window, double last)
    {
        plot->xAxis->setRange(last - window, last);
        plot->yAxis->rescale();
        return costOf([this] { plot->replot(QCustomPlot::rpImmediateRefresh); });
    }
};

// A built live plot for a device of `channels` channels (every fourth a
// temperature), with channel list and averaging as the main window leaves
// them, shown.
struct Plot
{
    QWidget top;
    QWidget parent;
    CData data;
    std::unique_ptr<CCustomPlot> plot;
    int channels;
    bool shown;

    Plot(int graphs, int windowSeconds) : channels(graphs - 1)
    {
        data.blockGeometry.fieldChannels = quint16(channels - channels / 4);
        data.blockGeometry.temperatureChannels = quint16(channels / 4);
        data.unitText = QStringLiteral("mT");
        data.plotAverage = 1;
        plot = std::make_unique<CCustomPlot>(&parent, &data);
        shown = showAt(top, plot->getWidgetPlot());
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

    // 1 kHz points up to key `last`, the trimming caught up with the time
    // as after a long run; repaints left for the caller.
    void fill(int points, double last)
    {
        for (int g = 0; g < live()->graphCount(); ++g) {
            QVector<QCPGraphData> values(points);
            for (int k = 0; k < points; ++k) {
                const double key = last - (points - 1 - k) / 1000.0;
                values[k] = QCPGraphData(key, valueAt(g, key));
            }
            live()->graph(g)->data()->set(values, true);
        }
        data.plotStartTime = 0;
        plot->disableReplot();
        for (qint32 s = 30; s <= qint32(last); s += 30)
            plot->replot(makeSample(channels, s * 1000));
        plot->enableReplot();
    }
    // A repaint at time t (ms), so that the next one is due at t + interval.
    void repaintAt(qint32 t)
    {
        plot->replot(makeSample(channels, t));
        QCoreApplication::processEvents();
    }
    // The samples of one replot interval at 1 kHz up to time t (ms) after a
    // repaint at t - interval: the last one repaints. Its cost, with
    // whatever it left to the event loop.
    Cost step(qint32 t)
    {
        for (qint32 ms = t - qint32(kReplotIntervalMs) + 1; ms < t; ++ms)
            plot->replot(makeSample(channels, ms));
        const RawDllData last = makeSample(channels, t);
        return costOf([&] {
            plot->replot(last);
            QCoreApplication::processEvents();
        });
    }
};

// The medians of 15 repaint steps of the live plot and of replots of the
// anchor, one after the other, the first step at time t (ms).
std::pair<Cost, Cost> compare(Plot &p, Anchor &a, double window, qint32 t)
{
    p.repaintAt(t - qint32(kReplotIntervalMs));
    Costs step;
    Costs alone;
    for (int rep = 0; rep < 15; ++rep) {
        step.add(p.step(t));
        alone.add(a.replot(window, t / 1000.0));
        t += qint32(kReplotIntervalMs);
        a.append(int(kReplotIntervalMs), t / 1000.0);
    }
    return {step.median(), alone.median()};
}

bool reportShown(const char *what, bool shown, QCustomPlot *plot)
{
    std::printf("  %s: %s%s\n", what, qPrintable(shownSize(plot)),
                shown ? "" : "  -- NOT SHOWN AT 1300x600, figures meaningless");
    return shown;
}

// ---- grid -----------------------------------------------------------------------

// One cell alone when given (graphs and points, or graphs and window), for
// a profiler.
QList<int> gCell;

void benchGrid()
{
    std::printf("repaint step against QCustomPlot alone, %d x %d shown, all points in view, median of 15;\n"
                "ms of processor time (wall time), the ratio of the processor times\n",
                kWidth, kHeight);
    bool sizesSaid = false;
    std::printf("%7s %8s %18s %18s %8s  %s\n", "graphs", "points", "step ms", "alone ms", "ratio", "goal");
    int met = 0;
    int cells = 0;
    const QList<int> graphCounts = gCell.size() == 2 ? QList<int>{gCell.at(0)} : QList<int>{4, 24, 96};
    const QList<int> pointCounts = gCell.size() == 2 ? QList<int>{gCell.at(1)} : QList<int>{1000, 10000, 100000};
    for (int graphs : graphCounts) {
        for (int points : pointCounts) {
            const int window = points / 1000;
            Plot p(graphs, window);
            Anchor a(graphs);
            if (!sizesSaid) {
                reportShown("live plot", p.shown, p.live());
                reportShown("QCustomPlot alone", a.shown, a.plot);
                sizesSaid = true;
            }
            // the window just full: t = window seconds, every point in view
            qint32 t = window * 1000;
            p.fill(points, t / 1000.0 - 0.101);
            a.fill(points, t / 1000.0);
            const auto [s, o] = compare(p, a, window, t);
            const bool ok = s.cpu <= kGridGoal * o.cpu;
            met += ok ? 1 : 0;
            ++cells;
            std::printf("%7d %8d %8.2f (%7.2f) %8.2f (%7.2f) %7.2fx  %s\n", graphs, points, s.cpu, s.wall, o.cpu,
                        o.wall, s.cpu / o.cpu, ok ? "met" : "NOT met");
            std::fflush(stdout);
        }
    }
    std::printf("goal <= %.1fx QCustomPlot alone on every cell: %d of %d met\n", kGridGoal, met, cells);
}

// ---- repaint --------------------------------------------------------------------

void benchRepaint()
{
    std::printf("repaint step as the program runs it, %d x %d shown, 1.23 M points per graph, against QCustomPlot\n"
                "alone on the same points; median of 15, ms of processor time (wall time)\n",
                kWidth, kHeight);
    std::printf("%7s %7s %18s %18s %8s\n", "graphs", "window", "step ms", "alone ms", "ratio");
    bool sizesSaid = false;
    Cost longest;
    Cost band;
    // the nine cells, then the long window once more with band data
    QList<std::tuple<int, int, bool>> cells;
    for (int graphs : {5, 9, 17})
        for (int window : {3, 60, 1200})
            cells.append({graphs, window, false});
    cells.append({17, 1200, true});
    for (const auto &[graphs, window, filled] : cells) {
        {
            if (gCell.size() == 2 && (gCell.at(0) != graphs || gCell.at(1) != window))
                continue;
            gBand = filled;
            const int points = 1228400;
            Plot p(graphs, window);
            p.fill(points, (points - 1) / 1000.0);
            Anchor a(graphs);
            a.fill(points, (points - 1) / 1000.0);
            if (!sizesSaid) {
                reportShown("live plot", p.shown, p.live());
                reportShown("QCustomPlot alone", a.shown, a.plot);
                sizesSaid = true;
            }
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
            const auto [s, o] = compare(p, a, window, points + 100);
            if (graphs == 17 && window == 1200)
                (filled ? band : longest) = s;
            std::printf("%7d %6ds %8.2f (%7.2f) %8.2f (%7.2f) %7.2fx%s\n", graphs, window, s.cpu, s.wall, o.cpu,
                        o.wall, s.cpu / o.cpu, filled ? "  every column filled" : "");
            std::fflush(stdout);
        }
    }
    gBand = false;
    std::printf("goal: 17 graphs over 1200 s within the %.0f ms replot interval: %.1f ms (wall %.1f ms), %s; every"
                " column filled %.1f ms (wall %.1f ms), %s\n",
                kReplotIntervalMs, longest.cpu, longest.wall, longest.cpu <= kReplotIntervalMs ? "met" : "NOT met",
                band.cpu, band.wall, band.cpu <= kReplotIntervalMs ? "met" : "NOT met");
}

// ---- intake ---------------------------------------------------------------------

// Emits samples at 1 ms steps of device time, paced to `rate` per second,
// in the batches the worker hands over.
class Producer : public QObject
{
    Q_OBJECT
public:
    Producer(int channels, int rate, int seconds) : m_channels(channels), m_rate(rate), m_seconds(seconds) {}
    QAtomicInteger<qint64> sent = 0;
    std::atomic<bool> stop{false};

signals:
    void sendAverageBatch(const RawDllDataBatch &batch);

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
            RawDllDataBatch batch;
            for (; k < due && k < total; ++k) {
                RawDllData s = pool.at(int(k % 1000));
                s.time = qint32(1230000 + k);
                batch.append(std::move(s));
                if (batch.size() == CSampleDelivery::kMaxBatch) {
                    sent.fetchAndAddRelaxed(batch.size());
                    emit sendAverageBatch(batch);
                    batch.clear();
                }
            }
            if (!batch.isEmpty()) {
                sent.fetchAndAddRelaxed(batch.size());
                emit sendAverageBatch(batch);
            }
            QThread::usleep(1000);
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
bool runIntake(int rate, int seconds, QVector<qint64> *backlog, bool *shown)
{
    Plot p(17, 3);
    *shown = p.shown;
    p.fill(1228400, 1228.399);
    MNumericGui numeric(&p.parent, &p.data);
    numeric.setChannelAmount(p.channels);
    numeric.startUpdate();
    MGraphics graphics(&p.parent);
    graphics.startUpdate();
    Counter counter;
    Producer producer(p.channels, rate, seconds);
    CSampleDelivery delivery;
    QThread thread;
    producer.moveToThread(&thread);
    QObject::connect(&producer, &Producer::sendAverageBatch, &delivery, &CSampleDelivery::deliver);
    QObject::connect(&delivery, &CSampleDelivery::sendAverageData, p.plot.get(), &CCustomPlot::replot);
    QObject::connect(&delivery, &CSampleDelivery::sendAverageData, &numeric, &MNumericGui::updateDisplay);
    QObject::connect(&delivery, &CSampleDelivery::sendAverageData, &graphics, &MGraphics::updateDisplay);
    QObject::connect(&delivery, &CSampleDelivery::sendAverageData, &p.data, &CData::appendData);
    QObject::connect(&delivery, &CSampleDelivery::sendAverageData, &counter, &Counter::count);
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
    std::printf("sustained intake, 17 graphs at steady state, 3 s window, shown; batches of the worker to the\n"
                "plot, the values page, the orientation drawing and the data store (not recording)\n");
    std::printf("%9s %8s  %s\n", "rate/s", "bounded", "backlog at the end of each second");
    int best = 0;
    bool sizeSaid = false;
    for (int rate : {1000, 2000, 5000, 10000, 15000, 20000, 40000, 80000}) {
        QVector<qint64> backlog;
        bool shown = false;
        const bool ok = runIntake(rate, 6, &backlog, &shown);
        if (!sizeSaid) {
            std::printf("  live plot %s at %dx%d\n", shown ? "shown" : "NOT SHOWN", kWidth, kHeight);
            sizeSaid = true;
        }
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

// The offscreen platform complains about every top-level widget it shows.
} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(quietHandler);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Settings files are opened by bare name: keep them out of the caller's folder.
    QTemporaryDir work;
    if (!work.isValid() || !QDir::setCurrent(work.path())) {
        std::fprintf(stderr, "no temporary working folder\n");
        return 1;
    }
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("all");
    for (int i = 2; i < argc; ++i)
        gCell << QString::fromLocal8Bit(argv[i]).toInt();
    const QList<QPair<QString, std::function<void()>>> benches{
        {QStringLiteral("grid"), benchGrid},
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
        std::fprintf(stderr, "usage: bench_plot [grid [graphs points]|repaint [graphs window]|intake|memory|load|all]\n");
        return 2;
    }
    return 0;
}

#include "bench_plot.moc"
