/*
 * Decodes blocks into flat arrays and hands out their new measurements one by one. setGeometry
 * comes first and sizes everything; take then checks and decodes a block, and nextSample is called
 * until it returns false. m_newer carries the last time taken from block to block.
 */
#include "ctcpintake.h"

#include "enginelog.h"

#include <algorithm>

void CTcpIntake::setGeometry(quint16 perSample, qint16 width, quint16 measurements)
{
    valuesPerSample = perSample;
    bytesPerValue = width;
    anzMessw = measurements;
    const DataBlock::Geometry g = geometry();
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
    // assign may have moved the storage, so the sample's pointers are set again after it.
    m_sample.values = sampleValues.data();
    m_sample.flags = sampleFlags.data();
    m_sample.count = valuesPerSample;
    m_newer.reset();
}

void CTcpIntake::release()
{
    // Swapping with an empty vector gives the memory back, which clear would keep.
    std::vector<qint32>().swap(blockValues);
    std::vector<quint32>().swap(blockTimes);
    std::vector<qint32>().swap(sampleValues);
    std::vector<quint8>().swap(sampleFlags);
    m_sample.values = nullptr;
    m_sample.flags = nullptr;
    m_newer.reset();
    bytesPerValue = 0;
}

CTcpIntake::Block CTcpIntake::take(const QByteArray &block, bool running)
{
    // Stored before the running check, so that unpackLast can still decode a block that was only
    // kept.
    lastBlock = block;
    if (block.size() != m_expectedBlockSize)
        return Block::WrongSize;
    if (!running)
        return Block::Kept;
    if (!geometry().isDecodable())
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
    // The block at hand is of the time before: the next decoded block starts anew.
    m_newer.reset();
}

void CTcpIntake::unpack()
{
    // After release the counts are still set but the buffers are empty; this keeps decode from
    // writing into them.
    if (blockTimes.size() < size_t(anzMessw) || blockValues.size() < size_t(anzMessw) * valuesPerSample)
        return;
    if (DataBlock::decode(lastBlock, geometry(), blockTimes.data(), blockValues.data()))
        m_newer.blockDecoded(anzMessw);
}

bool CTcpIntake::nextSample()
{
    m_sample.count = valuesPerSample;
    m_sample.valid = 1;
    const int i = m_newer.take(blockTimes.data());
    if (i < 0)
        return false;
    // The values lie measurement after measurement: with 15 per sample, measurement 2 starts at
    // index 30.
    std::copy_n(blockValues.begin() + ptrdiff_t(i) * valuesPerSample, valuesPerSample, sampleValues.begin());
    std::fill(sampleFlags.begin(), sampleFlags.end(), quint8(1));
    m_sample.time = m_newer.lastTime();
    return true;
}
