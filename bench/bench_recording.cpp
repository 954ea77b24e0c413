// CSV recording throughput of the data store against the bare cost of
// formatting and writing the same bytes; the GUI thread's share of an XLS
// recording and the saving worker's processor time.
#include "benchsupport.h"
#include "cdata.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QVector>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Samples are made before the clock starts; the pool repeats.
constexpr int kPool = 1000;

RawDllData makeSample(int n, qint32 time)
{
    RawDllData s;
    s.resize(n);
    s.time = time;
    for (int i = 0; i < n; ++i) {
        s.values[i] = float(std::sin(0.001 * time + i) * 50.0);
        s.status[i] = RawDllData::Valid;
    }
    return s;
}

// Samples per second through CData::appendData, and the rows written.
double recordSamples(const QString &folder, int values, int samples, qint16 averaging, int amount, int *rows,
                     QString *file = nullptr)
{
    CData data;
    data.channelsPerTemperature = 3;
    data.setChannelCount(values);
    data.saveSettings.folder = folder;
    data.saveSettings.prefixType = MSaveDataStruct::CounterPrefix;
    data.saveSettings.averageSelected = averaging;
    data.saveSettings.averageAmount = amount;
    data.StartScan();
    const QString path = data.recordingPath();
    QVector<RawDllData> pool;
    for (int k = 0; k < kPool; ++k)
        pool.append(makeSample(values, k));
    QElapsedTimer t;
    t.start();
    for (int k = 0; k < samples; ++k)
        data.appendData(pool.at(k % kPool));
    data.StopScan();
    const double s = t.nsecsElapsed() / 1e9;
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    *rows = int(f.readAll().count('\n')) - 8;
    if (file)
        *file = path;
    return samples / s;
}

// The floor: the same rows formatted with std::to_chars, decimal commas and
// ";" separators, one write per row, into path.
double floorRows(const QString &path, int values, int rows)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return 0;
    QVector<RawDllData> pool;
    for (int k = 0; k < kPool; ++k)
        pool.append(makeSample(values, k));
    std::string line;
    char digits[64];
    const auto put = [&](double v) {
        char *end = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, 3).ptr;
        std::replace(digits, end, '.', ',');
        line += ';';
        line.append(digits, size_t(end - digits));
    };
    QElapsedTimer t;
    t.start();
    for (int k = 0; k < rows; ++k) {
        const RawDllData &s = pool.at(k % kPool);
        line = "0;0;";
        char *end = std::to_chars(digits, digits + sizeof digits, s.time / 1000).ptr;
        line.append(digits, size_t(end - digits));
        line += ';';
        end = std::to_chars(digits, digits + sizeof digits, s.time % 1000).ptr;
        line.append(digits, size_t(end - digits));
        for (int g = 0; g < values / 4; ++g) {
            const float *v = s.values + 4 * g;
            for (int i = 0; i < 4; ++i)
                put(double(v[i]));
            put(std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]));
        }
        line += '\n';
        if (::write(fd, line.data(), line.size()) != ssize_t(line.size()))
            break;
    }
    const double perSecond = rows / (t.nsecsElapsed() / 1e9);
    ::close(fd);
    return perSecond;
}

// The lines of a file from line skip on.
QList<QByteArray> linesOf(const QString &path, int skip)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll().split('\n').mid(skip);
}

// A full XLS recording of one-module samples. paced: after every 30 rows
// the save is let end before the next row, as at 500 rows/s, where a save
// has 60 ms; otherwise rows come as fast as the GUI thread hands them over.
void xlsRecording(const QString &folder, bool paced)
{
    CData data;
    data.channelsPerTemperature = 3;
    data.setChannelCount(4);
    data.saveSettings.folder = folder;
    data.saveSettings.fileType = MSaveDataStruct::XlsFile;
    data.saveSettings.prefixType = MSaveDataStruct::CounterPrefix;
    data.StartScan();
    QVector<RawDllData> pool;
    for (int k = 0; k < kPool; ++k)
        pool.append(makeSample(4, k));
    const int rows = 65536 - 8;
    std::vector<qint64> handOver;  // ns the GUI thread spent in the row that hands over a save
    std::vector<double> handOverCpu; // and of it on a core, ns
    std::vector<qint64> rowTimes;
    rowTimes.reserve(size_t(rows));
    const double process0 = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double gui0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    QElapsedTimer wall;
    wall.start();
    QElapsedTimer t;
    for (int k = 0; k < rows; ++k) {
        const double cpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        t.start();
        data.appendData(pool.at(k % kPool));
        const qint64 ns = t.nsecsElapsed();
        rowTimes.push_back(ns);
        if ((k + 8 + 1) % 30 == 0) {
            handOver.push_back(ns);
            handOverCpu.push_back((cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpu) * 1e9);
            if (paced)
                data.waitForRecordingSaves(60000);
        }
    }
    t.start();
    data.StopScan();
    const double stopMs = t.nsecsElapsed() / 1e6;
    const double wallS = wall.nsecsElapsed() / 1e9;
    const double worker = (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0)
                          - (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - gui0);
    // the processor time of the slowest hand-over: the rest of its wall
    // time the thread waited for a core
    const size_t slowest = size_t(std::max_element(handOver.begin(), handOver.end()) - handOver.begin());
    const double slowestCpu = handOverCpu[slowest];
    std::sort(handOver.begin(), handOver.end());
    std::sort(handOverCpu.begin(), handOverCpu.end());
    std::sort(rowTimes.begin(), rowTimes.end());
    const qint64 worstRow = rowTimes.back();
    const qint64 row999 = rowTimes[rowTimes.size() * 999 / 1000];
    const double recordingS = rows / 500.0;
    std::printf("\nXLS recording of %d rows, %s (%.1f s wall)\n", rows,
                paced ? "each save ending before the next row (500 rows/s)" : "rows as fast as they come", wallS);
    // The goal is per save: the row that hands a save over. Other rows are
    // shown beside it; their worst includes the thread being preempted.
    std::printf("  GUI thread per save hand-over: median %.3f ms, worst %.3f ms (of it on a core %.3f ms; the most"
                " on a core of any %.3f ms), goal <= 5 ms: %s; any row: 99.9 %% within %.3f ms, worst %.3f ms\n",
                handOver[handOver.size() / 2] / 1e6, handOver.back() / 1e6, slowestCpu / 1e6,
                handOverCpu.back() / 1e6, handOver.back() <= 5000000 ? "met" : "NOT met", row999 / 1e6,
                worstRow / 1e6);
    std::printf("  end of the recording (waits for the last save) %.1f ms\n", stopMs);
    if (paced)
        std::printf("  saving, worker processor time %.2f s = %.2f %% of one core over the %.0f s of a 500 rows/s"
                    " recording; goal < 5 %%: %s\n",
                    worker, 100 * worker / recordingS, recordingS, worker / recordingS < 0.05 ? "met" : "NOT met");
}

void csvRecordings(const QString &folder)
{
    std::printf("%-8s %-22s %14s %14s %14s %8s %6s\n", "values", "mode", "samples/s", "rows/s", "floor rows/s",
                "ratio", "bytes");
    // Recorder and floor run in turns, five times: the ratio is the median of
    // the five pairs, so that a busy machine slows both alike.
    constexpr int kTurns = 5;
    for (int values : {4, 100}) {
        const int samples = values == 4 ? 200000 : 20000;
        std::vector<double> ratios;
        double plain = 0;
        double floor = 0;
        bool same = true;
        int rows = 0;
        for (int turn = 0; turn < kTurns; ++turn) {
            QString recorded;
            plain = recordSamples(folder, values, samples, 0, 0, &rows, &recorded);
            floor = floorRows(QDir(folder).filePath("floor.csv"), values, rows);
            const QList<QByteArray> got = linesOf(recorded, 8);
            const QList<QByteArray> want = linesOf(QDir(folder).filePath("floor.csv"), 0);
            same = same && got == want;
            for (int i = 0; got != want && i < std::min(got.size(), want.size()); ++i)
                if (got[i] != want[i]) {
                    std::printf("first difference at data row %d:\n  %s\n  %s\n", i, got[i].constData(),
                                want[i].constData());
                    break;
                }
            QFile::remove(recorded);
            ratios.push_back(floor / (plain * rows / samples));
        }
        std::sort(ratios.begin(), ratios.end());
        const double ratio = ratios[ratios.size() / 2];
        std::printf("%-8d %-22s %14.0f %14.0f %14.0f %7.2fx %6s   (range %.2f-%.2f) goal <= 1.5x: %s\n", values,
                    "every sample a row", plain, plain * rows / samples, floor, ratio, same ? "same" : "DIFFER",
                    ratios.front(), ratios.back(), ratio <= 1.5 ? "met" : "NOT met");
        const double averaged = recordSamples(folder, values, samples, 1, 10, &rows);
        std::printf("%-8d %-22s %14.0f %14.0f\n", values, "10 samples a row", averaged, averaged * rows / samples);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir dir;
    QDir::setCurrent(dir.path()); // "ConfigFile.ini" goes there too
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("all");
    if (what != QLatin1String("csv") && what != QLatin1String("xls") && what != QLatin1String("all")) {
        std::fprintf(stderr, "usage: bench_recording [csv|xls|all]\n");
        return 2;
    }
    if (what != QLatin1String("xls"))
        csvRecordings(dir.path());
    if (what != QLatin1String("csv")) {
        // three paced runs: the goal holds in each
        xlsRecording(dir.path(), false);
        for (int run = 0; run < 3; ++run)
            xlsRecording(dir.path(), true);
    }
    return 0;
}
