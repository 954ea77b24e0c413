#include "cgraphrangeindex.h"

#include <cmath>

void CGraphRangeIndex::reset()
{
    m_blocks.clear();
    m_firstBlock = 0;
    m_removed = 0;
    m_appended = 0;
    m_dirty = false;
}

void CGraphRangeIndex::merge(double value, double &lower, double &upper, bool &any)
{
    if (std::isnan(value))
        return;
    if (!any || value < lower)
        lower = value;
    if (!any || value > upper)
        upper = value;
    any = true;
}

void CGraphRangeIndex::append(double value)
{
    const qint64 block = m_appended / kBlock;
    if (m_blocks.empty())
        m_firstBlock = block;
    if (block - m_firstBlock >= qint64(m_blocks.size()))
        m_blocks.emplace_back();
    Block &b = m_blocks.back();
    merge(value, b.lower, b.upper, b.any);
    ++m_appended;
}

void CGraphRangeIndex::added(double key, double lastKey, bool wasEmpty, double value)
{
    if (m_dirty)
        return;
    if (!wasEmpty && key < lastKey)
        m_dirty = true;
    else
        append(value);
}

void CGraphRangeIndex::removedFront(int count)
{
    m_removed += count;
    while (!m_blocks.empty() && (m_firstBlock + 1) * kBlock <= m_removed) {
        m_blocks.pop_front();
        ++m_firstBlock;
    }
}

void CGraphRangeIndex::rebuild(const QCPGraphDataContainer &data)
{
    reset();
    for (auto it = data.constBegin(); it != data.constEnd(); ++it)
        append(it->value);
}

QCPRange CGraphRangeIndex::valueRange(const QCPGraphDataContainer &data, const QCPRange &keys, bool &found)
{
    if (m_dirty || qint64(data.size()) != m_appended - m_removed)
        rebuild(data);
    const auto begin = data.constBegin();
    // an empty key range stands for all keys, as in the plot library
    const bool all = keys == QCPRange();
    const qint64 first = (all ? 0 : data.findBegin(keys.lower, false) - begin) + m_removed;
    const qint64 end = (all ? data.size() : data.findEnd(keys.upper, false) - begin) + m_removed;
    double lower = 0;
    double upper = 0;
    bool any = false;
    for (qint64 a = first; a < end;) {
        // a whole block inside the range counts by its summary; a block
        // partly removed at the front is never whole inside it
        if (a % kBlock == 0 && a + kBlock <= end && a >= m_removed) {
            const Block &b = m_blocks[size_t(a / kBlock - m_firstBlock)];
            if (b.any) {
                merge(b.lower, lower, upper, any);
                merge(b.upper, lower, upper, any);
            }
            a += kBlock;
        } else {
            merge((begin + (a - m_removed))->value, lower, upper, any);
            ++a;
        }
    }
    found = any;
    return QCPRange(lower, upper);
}
