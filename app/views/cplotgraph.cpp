#include "cplotgraph.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

CPlotGraph::CPlotGraph(QCPAxis *keyAxis, QCPAxis *valueAxis) : QCPGraph(keyAxis, valueAxis) {}

void CPlotGraph::addPoint(double key, double value)
{
    QCPGraphDataContainer &data = *mDataContainer;
    const bool empty = data.isEmpty();
    m_index.added(key, empty ? 0 : (data.constEnd() - 1)->key, empty, value);
    data.add(QCPGraphData(key, value));
}

void CPlotGraph::removePoints(double from, double to)
{
    QCPGraphDataContainer &data = *mDataContainer;
    if (data.isEmpty() || from >= to)
        return;
    const int before = data.size();
    if (data.constBegin()->key >= from) {
        // From the front the container only moves its start, instead of
        // copying every point kept.
        data.removeBefore(std::nextafter(to, std::numeric_limits<double>::infinity()));
        m_index.removedFront(before - data.size());
        return;
    }
    data.remove(from, to);
    if (data.size() != before)
        m_index.markDirty();
}

void CPlotGraph::clearPoints()
{
    mDataContainer->clear();
    m_index.reset();
}

QCPRange CPlotGraph::valueRangeIn(const QCPRange &keys, bool &found) const
{
    return m_index.valueRange(*mDataContainer, keys, found);
}

void CPlotGraph::getOptimizedLineData(QVector<QCPGraphData> *lineData,
                                      const QCPGraphDataContainer::const_iterator &begin,
                                      const QCPGraphDataContainer::const_iterator &end) const
{
    const QCPAxis *keyAxis = mKeyAxis.data();
    const int count = int(end - begin);
    const bool columns = lineData && keyAxis && mValueAxis && mAdaptiveSampling && count > 1
        && keyAxis->scaleType() == QCPAxis::stLinear && keyAxis->pixelOrientation() > 0
        && keyAxis->pixelToCoord(1) > keyAxis->pixelToCoord(0);
    const double span = columns ? keyAxis->coordToPixel((end - 1)->key) - keyAxis->coordToPixel(begin->key) : 0;
    if (!columns || !(span >= 1) || count < kColumnPoints * span) {
        QCPGraph::getOptimizedLineData(lineData, begin, end);
        return;
    }
    const QCPGraphDataContainer &data = *mDataContainer;
    const auto points = data.constBegin();
    const int stop = int(end - points);
    lineData->clear();
    lineData->reserve(4 * (int(span) + 2));
    // Points lie about evenly: the first after a column is looked for where
    // the mean spacing puts it, and then by doubling steps, so that a
    // column costs a few reads near its edge instead of a search of all.
    const double spacing = ((end - 1)->key - begin->key) / (count - 1);
    const auto keyLess = [](const QCPGraphData &d, double key) { return d.key < key; };
    for (int i = int(begin - points); i < stop;) {
        const double column = std::floor(keyAxis->coordToPixel((points + i)->key));
        const double edge = keyAxis->pixelToCoord(column + 1);
        const double ahead = spacing > 0 ? std::ceil((edge - (points + i)->key) / spacing) : 1;
        // points before low lie before the edge; the one at high, if any, not
        int low = i + 1;
        int high = int(qBound(double(low), i + ahead, double(stop)));
        for (int step = 1; high < stop && (points + high)->key < edge; step *= 2) {
            low = high + 1;
            high = qMin(stop, high + step);
        }
        int step = 1;
        for (; high - step >= low && !((points + (high - step))->key < edge); step *= 2)
            high -= step;
        if (high - step >= low)
            low = high - step + 1;
        const int next = int(std::lower_bound(points + low, points + high, edge, keyLess) - points);
        appendColumn(lineData, i, next);
        i = next;
    }
}

// The points [first, end) of one pixel column: the line enters and leaves
// it where all points would, and reaches its lowest and highest value in
// between. Whichever extreme comes first, the line covers the same pixels
// of the column; the order that draws the shorter path is taken. A point in
// the pixel of the one before it would draw nothing more and is left out.
void CPlotGraph::appendColumn(QVector<QCPGraphData> *lineData, int first, int end) const
{
    const auto points = mDataContainer->constBegin();
    const QCPGraphData &in = *(points + first);
    const QCPGraphData &out = *(points + (end - 1));
    std::array<QCPGraphData, 4> path;
    int length = 0;
    path[length++] = in;
    if (end - first > 2) {
        const CGraphRangeIndex::Extremes e = m_index.extremes(*mDataContainer, first + 1, end - 1);
        if (e.any) {
            const QCPGraphData low(e.lowerKey, e.lower);
            const QCPGraphData high(e.upperKey, e.upper);
            const bool rising = !(in.value > out.value);
            path[length++] = rising ? low : high;
            path[length++] = rising ? high : low;
        }
    }
    if (end - first > 1)
        path[length++] = out;
    const QCPAxis *valueAxis = mValueAxis.data();
    double row = qQNaN();
    for (int k = 0; k < length; ++k) {
        const double at = std::floor(valueAxis->coordToPixel(path[size_t(k)].value));
        if (k > 0 && at == row)
            continue;
        lineData->append(path[size_t(k)]);
        row = at;
    }
}
