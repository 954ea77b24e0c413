#pragma once

#include "rawdlldata.h"
#include "tadata.h"

#include <QtGlobal>

#include <atomic>
#include <optional>
#include <vector>

class CSampleConverter;
class CUsbSource;

// The offset (zero) measurement: the per-channel mean of the samples of a
// short window of device time. Over USB the window is read from the device
// at once and includes the frame that ends it; over TCP it is fed one sample
// at a time and the sample that ends it is neither added nor emitted.
class COffsetCapture
{
public:
    explicit COffsetCapture(const CSampleConverter &converter);

    // An offset measurement is wanted; the next samples form it.
    void request() { offsetDone = false; }
    bool pending() const { return !offsetDone; }

    enum class Outcome { Captured, Stopped, Abandoned };
    // USB: frame is the first frame of the window (n values); reads on from
    // the source until the window is over. Stopped when the measurement
    // stopped or the device went; Abandoned (the request dropped) when the
    // device delivers no newer frame for a while.
    Outcome captureUsb(CUsbSource &source, TADData &frame, int n, const std::atomic_bool &running);
    // TCP: takes one sample of n values; true when it closed the window.
    bool addTcpSample(const TADData &sample, int n);

    // The offsets of the last closed window; the request is then done.
    RawDllData takeResult();

    quint32 usbOffsetWindow = 200;
    quint32 tcpOffsetWindow = 300;

private:
    // The means of the sums; the record's time is the last sample's.
    void close(const std::vector<double> &sums, int count, quint32 time);
    void addTo(std::vector<double> &sums, const qint32 *values, int n) const;

    const CSampleConverter &converter;
    std::atomic_bool offsetDone{true};
    bool tcpOffsetFirst = true;
    quint32 tcpOffsetStart = 0;
    qint32 tcpOffsetCount = 1;
    std::vector<double> tcpOffsetSums;
    std::optional<RawDllData> result;
};
