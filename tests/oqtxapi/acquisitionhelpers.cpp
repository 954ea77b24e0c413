/*
 * Polls the library's read and state calls until enough arrives or time runs out, and checks
 * converted samples against the simulated device's own raw values.
 */
#include "acquisitionhelpers.h"

#include "oqtxapi.h"
#include "simulateddevice.h"

#include <QElapsedTimer>
#include <QThread>

#include <cmath>

// An error code ends the loop and the values gathered before it are returned, so callers check the
// size as well as the content.
QVector<double> readSamples(int serial, int n, int timeoutMs)
{
    QVector<double> values;
    QElapsedTimer timer;
    timer.start();
    double buffer[1000];
    while (values.size() < n && timer.elapsed() < timeoutMs) {
        int count = 0;
        const unsigned wanted = unsigned(std::min(1000, n - values.size()));
        if (DAQReadData(serial, buffer, wanted, &count, 50) != 0)
            break;
        for (int i = 0; i < count; ++i)
            values.append(buffer[i]);
        if (count == 0)
            QThread::msleep(5);
    }
    return values;
}

int waitForState(int serial, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    int samples = 0;
    int code = 0;
    while ((code = DAQGetState(serial, &samples, 10)) == 0 && timer.elapsed() < timeoutMs)
        QThread::msleep(5);
    return code;
}

double expectedValue(quint64 n, unsigned gain)
{
    const double raw = oqtx::sim::SimulatedDevice::sampleRaw(n);
    // Raw 8388608 is the zero point. Raw 0 at gain 8 gives -0.000125 / 8 = -0.000015625.
    return (raw - 8388608.0) * 0.000125 / (8388608.0 * gain);
}

int firstMismatch(const QVector<double> &values, unsigned gain)
{
    for (int i = 0; i < values.size(); ++i)
        if (std::abs(values[i] - expectedValue(quint64(i), gain)) > 1e-15)
            return i;
    return -1;
}
