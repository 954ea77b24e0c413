#include "ctcpintake.h"

#include "datablock.h"
#include "enginelog.h"

#include <algorithm>

void CTcpIntake::setGeometry(quint16 perSample, qint16 width, quint16 measurements)
{
    valuesPerSample = perSample;
    bytesPerValue = width;
    anzMessw = measurements;
    const DataBlock::Geometry g{valuesPerSample, bytesPerValue, anzMessw};
    if (g.blockSize() > DataBlock::kMaxBlockBytes) {
        qCDebug(lcEngine) << "Data block of" << g.blockSize() << "Bytes is too large";
        m_expectedBlockSize = 0;
    } else {
        m_expectedBlockSize = qint32(g.blockSize());
    }
    // Zero-filled: a value that was never decoded is 0, not whatever memory held.
    blockValues.assign(size_t(valuesPerSample) * anzMessw, 0);
    blockTimes.assign(anzMessw, 0u);
    sampleValues.assign(valuesPerSample, 0);
    sampleFlags.assign(valuesPerSample, 0);
    m_sample.values = sampleValues.data();
    m_sample.flags = sampleFlags.data();
    m_sample.count = valuesPerSample;
    lastTime = 0;
    m_cursor = 0;
    sampleTaken = false;
}

void CTcpIntake::release()
{
    std::vector<qint32>().swap(blockValues);
    std::vector<quint32>().swap(blockTimes);
    std::vector<qint32>().swap(sampleValues);
    std::vector<quint8>().swap(sampleFlags);
    m_sample.values = nullptr;
    m_sample.flags = nullptr;
    lastTime = 0;
    sampleTaken = false;
    bytesPerValue = 0;
}

CTcpIntake::Block CTcpIntake::take(const QByteArray &block, bool running)
{
    lastBlock = block;
    if (block.size() != m_expectedBlockSize) {
        if (running) {
            std::fill(blockTimes.begin(), blockTimes.end(), 0u);
            m_cursor = 0;
        }
        return Block::WrongSize;
    }
    if (!running)
        return Block::Kept;
    if (bytesPerValue != 2 && bytesPerValue != 4)
        return Block::Undecodable;
    unpack();
    return Block::Taken;
}

void CTcpIntake::unpackLast()
{
    unpack();
}

void CTcpIntake::forgetLastSample()
{
    lastTime = 0;
    sampleTaken = false;
    m_cursor = 0;
    std::fill(blockTimes.begin(), blockTimes.end(), 0u);
}

void CTcpIntake::unpack()
{
    const DataBlock::Geometry g{valuesPerSample, bytesPerValue, anzMessw};
    if (blockTimes.size() < size_t(anzMessw) || blockValues.size() < size_t(anzMessw) * valuesPerSample)
        return;
    if (DataBlock::decode(lastBlock, g, blockTimes.data(), blockValues.data()))
        m_cursor = 0;
}

bool CTcpIntake::nextSample()
{
    m_sample.count = valuesPerSample;
    m_sample.valid = 1;
    const int measurements = std::min<int>(anzMessw, int(blockTimes.size()));
    if (m_cursor >= measurements)
        return false;
    const int found = DataBlock::nextNewer(blockTimes.data() + m_cursor, measurements - m_cursor, lastTime,
                                           sampleTaken);
    if (found < 0) {
        m_cursor = measurements;
        return false;
    }
    const int i = m_cursor + found;
    m_cursor = i + 1;
    sampleTaken = true;
    lastTime = blockTimes[size_t(i)];
    std::copy_n(blockValues.begin() + ptrdiff_t(i) * valuesPerSample, valuesPerSample, sampleValues.begin());
    std::fill(sampleFlags.begin(), sampleFlags.end(), quint8(1));
    m_sample.time = lastTime;
    return true;
}
