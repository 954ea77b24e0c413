/*
 * Scales raw device integers by the unit divisor, subtracts the stored offsets and marks overload
 * codes in the status. The offsets belong to the data store and are reached only through its
 * callbacks; a change of divisor rescales them there.
 */
#include "csampleconverter.h"

#include "cdata.h"
#include "fieldmagnitude.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr qint32 kPositiveOverload = 2147483647;
constexpr qint32 kNegativeOverload = -2147483647 - 1;

qint16 statusOf(qint32 raw)
{
    if (raw == kPositiveOverload)
        return RawDllData::PositiveOverload;
    if (raw == kNegativeOverload)
        return RawDllData::NegativeOverload;
    return RawDllData::Valid;
}
} // namespace

CSampleConverter::CSampleConverter(CData *dataStore)
    : data(dataStore)
{
}

bool CSampleConverter::setDivisor(double divisor)
{
    const double old = m_divisor.load();
    if (divisor == old)
        return false;
    m_divisor = divisor;
    rescaleOffsets(old, divisor);
    return true;
}

void CSampleConverter::convert(const qint32 *raw, int n, RawDllData &out) const
{
    // Read once, so that all values of a sample share one divisor even if it changes meanwhile.
    const long double div = m_divisor.load();
    data->readOffsets([&](const RawDllData &offsets) {
        // Channels beyond the stored offsets are converted with offset 0.
        const int known = std::min(n, int(offsets.count));
        for (int j = 0; j < n; ++j) {
            out.status[j] = statusOf(raw[j]);
            if (isTemperature(j)) {
                out.values[j] = float(raw[j]);
            } else {
                const long double offset = j < known ? offsets.values[j] : 0.0f;
                // With divisor 1000 and offset 0.5, raw 12500 becomes 12.
                out.values[j] = float(raw[j] / div - offset);
            }
        }
    });
}

double CSampleConverter::offsetValue(qint32 raw, int j) const
{
    return isTemperature(j) ? double(raw) : raw / m_divisor.load();
}

void CSampleConverter::convertWithMagnitude(const qint32 *raw, int n, RawDllData &out) const
{
    // convert() does not resize, so the room must exist before it runs.
    out.resize(n + 1);
    out.status[n] = RawDllData::Valid;
    convert(raw, n, out);
    for (int i = 0; i < n; ++i) {
        if (out.status[i] != RawDllData::Valid)
            out.status[n] = RawDllData::PositiveOverload;
    }
    // With fewer than three channels the absent components count as 0.
    auto component = [&](int i) { return i < n ? (long double)out.values[i] : 0.0L; };
    out.values[n] = float(fieldMagnitude(component(0), component(1), component(2)));
}

void CSampleConverter::rescaleOffsets(double oldDivisor, double newDivisor)
{
    if (!std::isfinite(oldDivisor) || !std::isfinite(newDivisor) || oldDivisor == 0.0 || newDivisor == 0.0)
        return;
    // From divisor 1000 to 100 the values grow tenfold, so an offset of 0.5 becomes 5.
    const double factor = oldDivisor / newDivisor;
    data->changeOffsets([factor](RawDllData &offsets) {
        for (int j = 0; j < offsets.count; ++j) {
            if (!isTemperature(j))
                offsets.values[j] = float(offsets.values[j] * factor);
        }
    });
}
