/*
 * Unpacks a device block into measurement times and sign-extended values, and picks which
 * measurements to hand out. A geometry fixes the one block size that decode accepts. After a
 * decode, blockDecoded gets the measurement count, and take is called on the same times until it
 * returns -1.
 */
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
    // Example: 8 sensors with 4 per temperature give 10 values, so a 49-byte block of 2
    // measurements yields ((49 - 1) / 2 - 4) / 10 = 2.
    const qint64 perSample = valuesPerSample(sensors, channelsPerTemperature);
    if (measurements == 0 || perSample == 0)
        return 0;
    return int(((blockBytes - 1) / measurements - 4) / perSample);
}

bool decode(const uchar *block, qint64 size, const Geometry &g, quint32 *times, qint32 *values)
{
    if (!g.isDecodable() || size != g.blockSize())
        return false;
    const qint64 r = g.recordSize();
    for (int i = 0; i < g.measurements; ++i) {
        const uchar *rec = block + 1 + i * r;
        times[i] = qFromBigEndian<quint32>(rec);
        qint32 *out = values + qint64(i) * g.valuesPerSample;
        const uchar *v = rec + 4;
        if (g.bytesPerValue == 4) {
            for (int j = 0; j < g.valuesPerSample; ++j, v += 4)
                out[j] = qFromBigEndian<qint32>(v);
        } else {
            for (int j = 0; j < g.valuesPerSample; ++j, v += 2)
                out[j] = qFromBigEndian<qint16>(v);
        }
    }
    return true;
}

bool decode(const QByteArray &block, const Geometry &g, quint32 *times, qint32 *values)
{
    return decode(reinterpret_cast<const uchar *>(block.constData()), block.size(), g, times, values);
}

void NewerMeasurements::reset()
{
    *this = NewerMeasurements();
}

void NewerMeasurements::blockDecoded(int measurements)
{
    // The last time handed out is kept, so a block that overlaps the previous one yields only its
    // newer part.
    m_count = std::max(measurements, 0);
    m_cursor = 0;
}

int NewerMeasurements::take(const quint32 *times)
{
    for (; m_cursor < m_count; ++m_cursor) {
        // m_anyTaken lets a first measurement with time 0 through, which the comparison with the
        // initial m_last would drop.
        if (m_anyTaken && times[m_cursor] <= m_last)
            continue;
        m_anyTaken = true;
        m_last = times[m_cursor];
        return m_cursor++;
    }
    return -1;
}

} // namespace DataBlock
