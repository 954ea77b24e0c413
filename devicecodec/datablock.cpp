#include "datablock.h"

#include <QtEndian>

#include <algorithm>

namespace DataBlock {

qint64 Geometry::blockSize() const
{
    if (valuesPerSample <= 0 || bytesPerValue <= 0 || measurements <= 0)
        return 0;
    return recordSize() * measurements + 1;
}

int valuesPerSample(int sensors, int channelsPerTemperature)
{
    return channelsPerTemperature == 0 ? sensors : sensors + sensors / channelsPerTemperature;
}

int valueLength(qint64 blockBytes, int sensors, int measurements, int channelsPerTemperature)
{
    const qint64 perSample = valuesPerSample(sensors, channelsPerTemperature);
    if (measurements == 0 || perSample == 0)
        return 0;
    return int(((blockBytes - 1) / measurements - 4) / perSample);
}

int unpack(const uchar *block, qint64 size, const Geometry &g, quint32 *times, qint32 *values)
{
    const qint64 r = g.recordSize();
    if (size < 1 || r <= 0 || g.measurements <= 0 || g.valuesPerSample < 0)
        return 0;
    const int complete = int(std::min<qint64>(g.measurements, (size - 1) / r));
    for (int i = 0; i < complete; ++i) {
        const uchar *rec = block + 1 + i * r;
        times[i] = qFromBigEndian<quint32>(rec);
        qint32 *out = values + qint64(i) * g.valuesPerSample;
        const uchar *v = rec + 4;
        if (g.bytesPerValue == 4) {
            for (int j = 0; j < g.valuesPerSample; ++j, v += 4)
                out[j] = qFromBigEndian<qint32>(v);
        } else if (g.bytesPerValue == 2) {
            for (int j = 0; j < g.valuesPerSample; ++j, v += 2)
                out[j] = qFromBigEndian<qint16>(v);
        }
    }
    return complete;
}

bool decode(const QByteArray &block, const Geometry &g, quint32 *times, qint32 *values)
{
    if (!g.isUsable() || !g.widthDecodable() || block.size() != g.blockSize())
        return false;
    unpack(reinterpret_cast<const uchar *>(block.constData()), block.size(), g, times, values);
    return true;
}

int nextNewer(const quint32 *times, int count, quint32 last, bool anyTaken)
{
    if (count <= 0)
        return -1;
    if (!anyTaken)
        return 0;
    const quint32 *newer = std::find_if(times, times + count, [last](quint32 t) { return t > last; });
    return newer == times + count ? -1 : int(newer - times);
}

} // namespace DataBlock
