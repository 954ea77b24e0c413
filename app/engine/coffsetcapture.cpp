/*
 * Averages converted channel values over a window of device time and keeps the means until
 * takeResult() fetches them. captureUsb() loops over the source by itself, while addTcpSample()
 * keeps its sums in members between calls. Both end in close(), and takeResult() then clears the
 * request.
 */
#include "coffsetcapture.h"

#include "csampleconverter.h"
#include "cusbsource.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {
// A USB window that sees no newer frame for this long is given up.
constexpr int kOffsetWallLimitMs = 5000;
} // namespace

COffsetCapture::COffsetCapture(const CSampleConverter &sampleConverter)
    : converter(sampleConverter)
{
}

void COffsetCapture::addTo(std::vector<double> &sums, const qint32 *values, int n) const
{
    // The first sample sets the number of channels; further channels of a later sample are
    // ignored.
    const int m = std::min(n, int(sums.size()));
    for (int j = 0; j < m; ++j)
        sums[size_t(j)] += converter.offsetValue(values[j], j);
}

COffsetCapture::Outcome COffsetCapture::captureUsb(CUsbSource &source, TADData &frame, int n,
                                                   const std::atomic_bool &running)
{
    const quint32 t0 = frame.time;
    std::vector<double> sums(size_t(n), 0.0);
    addTo(sums, frame.values, n);
    int count = 1;
    QElapsedTimer sinceNewer;
    sinceNewer.start();
    quint32 last = frame.time;
    // Unsigned subtraction survives a wrap of the device time: from 4294967290 to 10 it gives 16.
    while (quint32(frame.time - t0) < usbOffsetWindow) {
        // The window ends only by device time: watch the stop flag, the device
        // and the wall clock so that a device that stops cannot hold it open.
        if (!running || !source.present())
            return Outcome::Stopped;
        if (sinceNewer.elapsed() > kOffsetWallLimitMs) {
            // Unlike Stopped, which leaves the request pending, this drops it.
            offsetDone = true;
            return Outcome::Abandoned;
        }
        if (!source.nextSample(frame))
            continue;
        ++count;
        // Repeated frames of the same device time are summed but do not extend the wall clock
        // limit.
        if (frame.time != last) {
            last = frame.time;
            sinceNewer.restart();
        }
        addTo(sums, frame.values, n);
    }
    close(sums, count, frame.time);
    return Outcome::Captured;
}

bool COffsetCapture::addTcpSample(const TADData &sample, int n)
{
    if (tcpOffsetFirst) {
        tcpOffsetStart = sample.time;
        tcpOffsetCount = 1;
        tcpOffsetSums.assign(size_t(n), 0.0);
        addTo(tcpOffsetSums, sample.values, n);
        tcpOffsetFirst = false;
        return false;
    }
    if (quint32(sample.time - tcpOffsetStart) < tcpOffsetWindow) {
        ++tcpOffsetCount;
        addTo(tcpOffsetSums, sample.values, n);
        return false;
    }
    // With a start at 1000 and a window of 300, the sample at 1299 is still added and the one at
    // 1300 closes; the next sample opens a new window.
    tcpOffsetFirst = true;
    close(tcpOffsetSums, tcpOffsetCount, sample.time);
    return true;
}

// count is at least 1, as the opening sample is counted, so the division is defined.
void COffsetCapture::close(const std::vector<double> &sums, int count, quint32 time)
{
    RawDllData offsets;
    offsets.resize(int(sums.size()));
    for (size_t j = 0; j < sums.size(); ++j)
        offsets.values[j] = float(sums[j] / count);
    offsets.time = qint32(time);
    result = std::move(offsets);
}

RawDllData COffsetCapture::takeResult()
{
    RawDllData offsets = result ? std::move(*result) : RawDllData();
    // A moved-from optional still counts as filled, hence the explicit reset.
    result.reset();
    offsetDone = true;
    return offsets;
}
