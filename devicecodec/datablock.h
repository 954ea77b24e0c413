#pragma once

#include <QByteArray>
#include <QtGlobal>

// The device's data block, the reply to "b" over USB and over TCP alike.
// All numbers big-endian:
//
//   offset 0                  1 byte   leading byte, not examined
//   offset 1 + i*R            4 bytes  time of measurement i (unsigned, device ms)
//   offset 5 + i*R + j*W      W bytes  value j of measurement i (signed; W = 2
//                                      is sign-extended, W = 4)
//
// with R = valuesPerSample * W + 4 the size of one measurement record.
// Values run module by module, its field sensors then its temperature: with P
// field sensors per temperature, sensor i is value i + i / P and the
// temperature of module j is value P + j * (P + 1).
namespace DataBlock {

// Largest block the intake unpacks; geometry asking for more is refused.
constexpr qint64 kMaxBlockBytes = 400000;

struct Geometry
{
    int valuesPerSample = 0;
    int bytesPerValue = 0;
    int measurements = 0;

    qint64 recordSize() const { return qint64(valuesPerSample) * bytesPerValue + 4; }
    // R * measurements + 1; 0 when a count is not positive.
    qint64 blockSize() const;
    // Within the intake's limits.
    bool isUsable() const { return blockSize() > 0 && blockSize() <= kMaxBlockBytes; }
    // Widths whose values can be decoded.
    bool widthDecodable() const { return bytesPerValue == 2 || bytesPerValue == 4; }
    // Blocks of this geometry can be decoded, by either transport.
    bool isDecodable() const { return isUsable() && widthDecodable(); }
};

// Values per sample of a device: sensors plus one temperature per
// channelsPerTemperature sensors (the sensors alone when that is 0).
int valuesPerSample(int sensors, int channelsPerTemperature);

// The value width that makes a block of blockBytes bytes: the block size
// formula inverted with signed integer divisions. 0 when a count is 0.
int valueLength(qint64 blockBytes, int sensors, int measurements, int channelsPerTemperature);

// Unpacks a block of exactly g.blockSize() bytes into times[measurements] and
// values[measurements * valuesPerSample]. False (nothing written) when the
// geometry cannot be decoded or the block is of another size: only a whole
// block that arrived is ever decoded.
bool decode(const uchar *block, qint64 size, const Geometry &g, quint32 *times, qint32 *values);
bool decode(const QByteArray &block, const Geometry &g, quint32 *times, qint32 *values);

// Which measurement of the decoded blocks to hand out next, the one rule of
// both transports: in block order, each newer than the last one handed out,
// the very first one whatever its time. A measurement as old as the last one
// or older is never handed out; neither is one of a block not decoded.
class NewerMeasurements
{
public:
    // Nothing handed out yet, no block decoded (a device set up anew).
    void reset();
    // A block of `measurements` measurements was decoded.
    void blockDecoded(int measurements);
    // The index of the next measurement to hand out among the decoded
    // block's times, which it takes; -1 when none is left that is newer.
    int take(const quint32 *times);
    quint32 lastTime() const { return m_last; }

private:
    int m_count = 0;
    // Measurements before it are taken or not newer: the last time only grows.
    int m_cursor = 0;
    quint32 m_last = 0;
    bool m_anyTaken = false;
};

} // namespace DataBlock
