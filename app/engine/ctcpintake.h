#pragma once

#include "datablock.h"
#include "tadata.h"

#include <QByteArray>
#include <QtGlobal>

#include <vector>

// The blocks of a networked device, one "b" reply each, into samples: each
// block is checked against the expected size and unpacked; every measurement
// newer than the last one taken becomes a sample, in block order.
//
// Not locked itself: the worker holds its intake lock around every call,
// because the GUI thread sets the geometry while the scan thread unpacks.
class CTcpIntake
{
public:
    // Sizes the buffers for a device, all zero, no sample taken yet. The
    // expected block size is 0 when the geometry asks for more than the
    // intake unpacks.
    void setGeometry(quint16 valuesPerSample, qint16 bytesPerValue, quint16 measurements);
    // Frees the buffers; the value width is forgotten as well.
    void release();

    qint32 expectedBlockSize() const { return m_expectedBlockSize; }
    qint16 valueWidth() const { return bytesPerValue; }

    enum class Block { Taken, Kept, WrongSize, Undecodable };
    // Stores the block as the last one. A block of the wrong size is
    // dropped; while not running the block is only kept.
    Block take(const QByteArray &block, bool running);
    // Unpacks the last block again.
    void unpackLast();
    // Takes the first measurement of the next block as new whatever its
    // time: a device reached again may have started its clock anew.
    void forgetLastSample();
    // The next measurement newer than the last one taken, into the intake's
    // own sample (valid until the next call); false when there is none.
    bool nextSample();
    const TADData &sample() const { return m_sample; }

private:
    void unpack();
    DataBlock::Geometry geometry() const { return {valuesPerSample, bytesPerValue, anzMessw}; }

    quint16 valuesPerSample = 0;
    qint16 bytesPerValue = 0;
    quint16 anzMessw = 0;
    qint32 m_expectedBlockSize = 0;
    std::vector<qint32> blockValues;
    std::vector<quint32> blockTimes;
    DataBlock::NewerMeasurements m_newer;
    TADData m_sample{};
    std::vector<qint32> sampleValues;
    std::vector<quint8> sampleFlags;
    QByteArray lastBlock;
};
