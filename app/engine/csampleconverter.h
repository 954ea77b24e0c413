#pragma once

#include "rawdlldata.h"

#include <atomic>

class CData;

// Raw device values into field values: value j is raw / divisor minus offset
// j; every fourth value is a temperature and stays raw. Status 2/0 marks the
// overload codes. The offsets come from the data store under its lock.
class CSampleConverter
{
public:
    explicit CSampleConverter(CData *data);

    // Positional, whatever the device's channels per temperature: the
    // recorder and the views rely on the same positions.
    static bool isTemperature(int j) { return (j + 1) % 4 == 0; }

    // A new unit divisor; the stored field offsets follow it, so that they
    // stay in the unit of the values they are subtracted from. False when it
    // is the divisor in force.
    bool setDivisor(double divisor);

    // out holds at least n entries.
    void convert(const qint32 *raw, int n, RawDllData &out) const;
    // Channel j's contribution to an offset sum.
    double offsetValue(qint32 raw, int j) const;
    // n + 1 values, value n the magnitude of the first three; status n is 2
    // when any channel is not valid.
    void convertWithMagnitude(const qint32 *raw, int n, RawDllData &out) const;

private:
    void rescaleOffsets(double oldDivisor, double newDivisor);

    CData *data;
    std::atomic<double> m_divisor{1000.0};
};
