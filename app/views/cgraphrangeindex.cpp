#include "cgraphrangeindex.h"

#include <cmath>

namespace {
// Summaries of removed points are dropped once they are this many and half
// of those kept.
constexpr size_t kDropChunk = 1024;
} // namespace

CGraphRangeIndex::Summary &CGraphRangeIndex::Level::of(qint64 position)
{
    const qint64 number = position >> shift;
    if (summaries.empty())
        first = number;
    if (number - first >= qint64(summaries.size()))
        summaries.emplace_back();
    return summaries.back();
}

void CGraphRangeIndex::Level::removeBefore(qint64 position)
{
    // summaries wholly before position
    const qint64 gone = qMin((position >> shift) - first, qint64(summaries.size()));
    if (gone < qint64(kDropChunk) || size_t(gone) * 2 < summaries.size())
        return;
    summaries.erase(summaries.begin(), summaries.begin() + gone);
    first += gone;
}

void CGraphRangeIndex::Level::clear()
{
    summaries.clear();
    first = 0;
}

void CGraphRangeIndex::reset()
{
    m_buckets.clear();
    m_blocks.clear();
    m_removed = 0;
    m_appended = 0;
    m_dirty = false;
}

void CGraphRangeIndex::append(double key, double value)
{
    Summary &bucket = m_buckets.of(m_appended);
    bucket.merge(key, value);
    // a block takes its buckets as they are complete: a query uses it only
    // when all of them are
    if (((m_appended + 1) & (kBucket - 1)) == 0) {
        Summary &block = m_blocks.of(m_appended);
        if (bucket.any) {
            block.merge(bucket.lowerKey, bucket.lower);
            block.merge(bucket.upperKey, bucket.upper);
        }
    }
    ++m_appended;
}

void CGraphRangeIndex::added(double key, double lastKey, bool wasEmpty, double value)
{
    if (m_dirty)
        return;
    if (!wasEmpty && key < lastKey)
        m_dirty = true;
    else
        append(key, value);
}

void CGraphRangeIndex::removedFront(int count)
{
    m_removed += count;
    m_buckets.removeBefore(m_removed);
    m_blocks.removeBefore(m_removed);
}

void CGraphRangeIndex::sync(const QCPGraphDataContainer &data)
{
    if (!m_dirty && qint64(data.size()) == m_appended - m_removed)
        return;
    reset();
    for (auto it = data.constBegin(); it != data.constEnd(); ++it)
        append(it->key, it->value);
}

CGraphRangeIndex::Extremes CGraphRangeIndex::extremes(const QCPGraphDataContainer &data, int begin, int end)
{
    sync(data);
    Extremes e;
    const auto points = data.constBegin();
    qint64 at = qint64(qMax(begin, 0)) + m_removed;
    const qint64 stop = qint64(qMin(end, data.size())) + m_removed;
    constexpr qint64 bucket = qint64(1) << kBucketShift;
    constexpr qint64 block = qint64(1) << kBlockShift;
    // Raw points up to a bucket's start, buckets up to a block's start,
    // whole blocks, then buckets and raw points to the end. A summary that
    // starts at or after the first point kept holds no removed point.
    const auto raw = [&](qint64 until) {
        for (; at < until; ++at) {
            const QCPGraphData &p = *(points + (at - m_removed));
            e.merge(p.key, p.value);
        }
    };
    const auto summaries = [&](const Level &level, qint64 span, qint64 until) {
        for (; at + span <= until; at += span) {
            const Summary &s = level.at(at >> level.shift);
            if (s.any) {
                e.merge(s.lowerKey, s.lower);
                e.merge(s.upperKey, s.upper);
            }
        }
    };
    raw(qMin(stop, (at + bucket - 1) & ~(bucket - 1)));
    summaries(m_buckets, bucket, qMin(stop, (at + block - 1) & ~(block - 1)));
    summaries(m_blocks, block, stop);
    summaries(m_buckets, bucket, stop);
    raw(stop);
    return e;
}

QCPRange CGraphRangeIndex::valueRange(const QCPGraphDataContainer &data, const QCPRange &keys, bool &found)
{
    const bool all = keys == QCPRange();
    const auto begin = data.constBegin();
    const int first = all ? 0 : int(data.findBegin(keys.lower, false) - begin);
    const int end = all ? data.size() : int(data.findEnd(keys.upper, false) - begin);
    const Extremes e = extremes(data, first, end);
    found = e.any;
    return QCPRange(e.lower, e.upper);
}
