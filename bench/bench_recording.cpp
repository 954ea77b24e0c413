// CSV recording throughput of the data store against the bare cost of
// formatting and writing the same bytes.
#include "cdata.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QVector>

#include <cmath>
#include <cstdio>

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
double recordSamples(const QString &folder, int values, int samples, qint16 averaging, int amount, int *rows)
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
    return samples / s;
}

// The same rows formatted with snprintf and written one write and flush per row.
double rawRows(const QString &path, int values, int rows)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    char line[16384];
    QVector<RawDllData> pool;
    for (int k = 0; k < kPool; ++k)
        pool.append(makeSample(values, k));
    QElapsedTimer t;
    t.start();
    for (int k = 0; k < rows; ++k) {
        const RawDllData &s = pool.at(k % kPool);
        int n = std::snprintf(line, sizeof line, "%d;%d;%d;%d", 0, 0, k / 1000, k % 1000);
        for (int g = 0; g < values / 4; ++g) {
            for (int i = 0; i < 4; ++i)
                n += std::snprintf(line + n, sizeof line - size_t(n), ";%.3f", double(s.values[4 * g + i]));
            const float *v = s.values + 4 * g;
            n += std::snprintf(line + n, sizeof line - size_t(n), ";%.3f",
                               std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]));
        }
        line[n++] = '\n';
        f.write(line, n);
        f.flush();
    }
    return rows / (t.nsecsElapsed() / 1e9);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir dir;
    QDir::setCurrent(dir.path()); // "ConfigFile.ini" goes there too
    std::printf("%-8s %-22s %14s %14s %16s\n", "values", "mode", "samples/s", "rows/s", "raw rows/s");
    for (int values : {4, 100}) {
        const int samples = values == 4 ? 200000 : 20000;
        int rows = 0;
        const double plain = recordSamples(dir.path(), values, samples, 0, 0, &rows);
        const double raw = rawRows(dir.filePath("raw.csv"), values, rows);
        std::printf("%-8d %-22s %14.0f %14.0f %16.0f\n", values, "every sample a row", plain,
                    plain * rows / samples, raw);
        const double averaged = recordSamples(dir.path(), values, samples, 1, 10, &rows);
        std::printf("%-8d %-22s %14.0f %14.0f %16s\n", values, "10 samples a row", averaged,
                    averaged * rows / samples, "");
    }
    return 0;
}
