#pragma once

#include <qcustomplot.h>

#include <vector>

// The extremes of a graph's points over any run of them, from the minimum
// and maximum (and where they lie) of every bucket of points instead of a
// scan of all of them: the live plot fits its value axes at every repaint
// over up to 1.2 M points per graph, and draws a long window from the
// extremes of each pixel column. Points are reported as they are added at
// the end and removed from the front; any other change (or one it was not
// told of) is found by the point count or marked dirty, and the summaries
// are then built again from the graph's data.
class CGraphRangeIndex
{
public:
    // Points per bucket and per block (of buckets).
    static constexpr int kBucketShift = 5;
    static constexpr int kBlockShift = 8;
    static constexpr int kBucket = 1 << kBucketShift;

    // The lowest and highest value of a run, each with the key of its first
    // occurrence; NaN values are not counted, and any is false when the run
    // holds none but them.
    struct Extremes
    {
        double lower = 0;
        double upper = 0;
        double lowerKey = 0;
        double upperKey = 0;
        bool any = false;

        void merge(double key, double value)
        {
            if (value != value) // NaN
                return;
            if (!any || value < lower) {
                lower = value;
                lowerKey = key;
            }
            if (!any || value > upper) {
                upper = value;
                upperKey = key;
            }
            any = true;
        }
    };

    void reset();
    // A point appended after the graph's last key; an earlier key marks the
    // index dirty, because the point goes between others.
    void added(double key, double lastKey, bool wasEmpty, double value);
    void removedFront(int count);
    // Points changed other than at the ends.
    void markDirty() { m_dirty = true; }

    // As QCPGraph::getValueRange gives it over the keys; an empty key range
    // stands for all keys, as in the plot library.
    QCPRange valueRange(const QCPGraphDataContainer &data, const QCPRange &keys, bool &found);
    // Over the points [begin, end) of data.
    Extremes extremes(const QCPGraphDataContainer &data, int begin, int end);

private:
    // With the keys, drawing the extremes reads no point of the data.
    using Summary = Extremes;
    // The summaries of 2^shift points each, numbered from the first point
    // ever appended (summary n starts at point n << shift); the ones of
    // removed points leave the vector in chunks, not one by one.
    struct Level
    {
        int shift = 0;
        std::vector<Summary> summaries;
        qint64 first = 0; // number of summaries[0]

        const Summary &at(qint64 number) const { return summaries[size_t(number - first)]; }
        // The summary that holds position, made when it is the first there.
        Summary &of(qint64 position);
        // Points before position are gone.
        void removeBefore(qint64 position);
        void clear();
    };

    void sync(const QCPGraphDataContainer &data);
    void append(double key, double value);

    Level m_buckets{kBucketShift, {}, 0};
    Level m_blocks{kBlockShift, {}, 0};
    qint64 m_removed = 0;  // points removed from the front so far
    qint64 m_appended = 0; // points appended so far
    bool m_dirty = false;
};
