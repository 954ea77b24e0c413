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
};

// Values per sample of a device: sensors plus one temperature per
// channelsPerTemperature sensors (the sensors alone when that is 0).
int valuesPerSample(int sensors, int channelsPerTemperature);

// The value width that makes a block of blockBytes bytes: the block size
// formula inverted with signed integer divisions. 0 when a count is 0.
int valueLength(qint64 blockBytes, int sensors, int measurements, int channelsPerTemperature);

// Unpacks the complete measurement records among the first `size` bytes of a
// block, at most g.measurements of them: their times into times[], their
// values into values[i * valuesPerSample ...] when the width can be decoded.
// Records beyond them are left as they were. The count of records unpacked.
int unpack(const uchar *block, qint64 size, const Geometry &g, quint32 *times, qint32 *values);

// Unpacks a block of exactly g.blockSize() bytes into times[measurements] and
// values[measurements * valuesPerSample]. False (nothing written) when the
// size differs or the width cannot be decoded.
bool decode(const QByteArray &block, const Geometry &g, quint32 *times, qint32 *values);

// The measurement to hand out next: the first of times[0..count) newer than
// last, or the first at all when none was handed out yet (anyTaken false).
// -1 when no measurement is newer.
int nextNewer(const quint32 *times, int count, quint32 last, bool anyTaken);

} // namespace DataBlock
