// Frames per second and CPU time per frame through SonaLib::GetData against
// the simulated sensor device in fast mode; "counted" also asks for the
// device count before every frame, as the acquisition loop does.
//   sonalib_bench [frames]

#include "benchsupport.h"
#include "sonalib.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// Runs one combination and prints its line. False means the device could not be set up or a frame
// failed the checks, and main then stops with exit code 1.
bool run(const QTemporaryDir &dir, int sensors, int measurements, bool counted, int frames)
{
    // The name carries all three parameters, so each combination has a scenario file of its own.
    const QString path = dir.filePath(QStringLiteral("bench-%1-%2-%3.scenario").arg(sensors).arg(measurements).arg(counted));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("sensors = " + QByteArray::number(sensors) + "\nmeasurements = " + QByteArray::number(measurements)
               + "\nperiod = 1\n");
    // Closing flushes the text, so the scenario is complete on disk before the variable names it
    // and the library object is made.
    file.close();
    qputenv("SONALIB_USB_SIM", path.toLocal8Bit());

    SonaLib lib;
    if (lib.getDevNumber() < 1 || lib.DriverUseDev(0) != 0) {
        std::fprintf(stderr, "cannot open the simulated device\n");
        return false;
    }
    lib.DriverInitDev(0);
    // Every three sensors bring one more channel: 24 sensors give 24 + 8 = 32 channels, 96 give
    // 128.
    const int channels = sensors + sensors / 3;
    std::vector<qint32> values(static_cast<size_t>(channels));
    std::vector<quint8> flags(static_cast<size_t>(channels));
    TADData frame;
    // The frame only points into the two vectors, which must keep their size and outlive the loop;
    // count tells how many elements both hold.
    frame.count = quint16(channels);
    frame.values = values.data();
    frame.flags = flags.data();

    QElapsedTimer wall;
    const double cpuStart = cpuSeconds();
    wall.start();
    quint32 last = 0;
    for (int i = 0; i < frames; ++i) {
        // The count is asked inside the timed loop, so its cost is part of the "counted" figures.
        if (counted && lib.getDevNumber() <= 0)
            return false;
        lib.GetData(&frame);
        // Times must rise strictly, starting above 0. A frame delivered twice therefore ends the
        // run and does not inflate the rate.
        if (frame.time <= last) {
            std::fprintf(stderr, "frame %d is not newer than the one before\n", i);
            return false;
        }
        last = frame.time;
    }
    const double seconds = double(wall.nsecsElapsed()) * 1e-9;
    // This is the processor time of the whole process, so work in threads of the library would
    // count as well as the calls made here.
    const double cpu = cpuSeconds() - cpuStart;
    std::printf("%3d sensors, %2d measurements per block%s: %9.0f frames/s, %6.2f us CPU per frame\n", sensors,
                measurements, counted ? ", counted" : "", frames / seconds, cpu * 1e6 / frames);
    lib.DriverUnuseDev();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int frames = argc > 1 ? std::atoi(argv[1]) : 20000;
    QTemporaryDir dir;
    if (!dir.isValid() || frames <= 0)
        return 1;
    // A trace setting inherited from the shell is removed, so that it has no part in the measured
    // cost.
    qunsetenv("SONALIB_USB_TRACE");
    for (const bool counted : {false, true})
        for (const int sensors : {24, 96})
            for (const int measurements : {1, 10})
                if (!run(dir, sensors, measurements, counted, frames))
                    return 1;
    return 0;
}
