#pragma once

#include <qcustomplot.h>

#include <deque>

// The value range of a graph's points inside a key range, as
// QCPGraph::getValueRange gives it, from the minimum and maximum of every
// block of points instead of a scan of all of them: the live plot fits its
// value axes at every repaint over up to 1.2 M points per graph. Points are
// reported as they are added at the end and removed from the front; any
// other change (or one it was not told of) is found by the point count or
// marked dirty, and the blocks are then built again from the graph's data.
class CGraphRangeIndex
{
public:
    static constexpr int kBlock = 256;

    void reset();
    // A point appended after the graph's last key; an earlier key marks the
    // index dirty, because the point goes between others.
    void added(double key, double lastKey, bool wasEmpty, double value);
    void removedFront(int count);

    QCPRange valueRange(const QCPGraphDataContainer &data, const QCPRange &keys, bool &found);

private:
    struct Block
    {
        double lower = 0;
        double upper = 0;
        bool any = false;
    };

    void append(double value);
    void rebuild(const QCPGraphDataContainer &data);
    static void merge(double value, double &lower, double &upper, bool &any);

    std::deque<Block> m_blocks;
    qint64 m_firstBlock = 0;   // block number of m_blocks.front()
    qint64 m_removed = 0;      // points removed from the front so far
    qint64 m_appended = 0;     // points appended so far
    bool m_dirty = false;
};
