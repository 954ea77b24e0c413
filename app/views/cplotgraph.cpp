#include "cplotgraph.h"

#include "clineraster.h"
#include "cplotcanvas.h"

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

void CPlotGraph::setCanvas(CPlotCanvas *canvas)
{
    m_canvas = canvas;
}

void CPlotGraph::draw(QCPPainter *painter)
{
    if (m_canvas && m_canvas->takes(painter, *this))
        return;
    QCPGraph::draw(painter);
}

CPlotGraph::Pixels::Pixels(const QCPAxis &axis)
    : axis(axis)
    , linear(axis.scaleType() == QCPAxis::stLinear && axis.range().size() > 0)
    , lower(axis.range().lower)
    , at(axis.coordToPixel(lower))
    , perUnit(linear ? (axis.coordToPixel(axis.range().upper) - at) / axis.range().size() : 0)
{
}

namespace {
bool linearAcross(const QCPAxis *axis, Qt::Orientation orientation)
{
    return axis && axis->scaleType() == QCPAxis::stLinear && axis->orientation() == orientation
        && axis->range().size() > 0;
}
} // namespace

bool CPlotGraph::drawnAsLine() const
{
    const QCustomPlot *plot = mParentPlot;
    const bool aliased = plot
        && (plot->notAntialiasedElements().testFlag(QCP::aePlottables)
            || (!plot->antialiasedElements().testFlag(QCP::aePlottables) && !mAntialiased));
    return aliased && mLineStyle == lsLine && mScatterStyle.isNone() && mBrush.style() == Qt::NoBrush
        && !mChannelFillGraph && !selected() && mPen.style() == Qt::SolidLine
        && mPen.brush().style() == Qt::SolidPattern && mPen.color().alpha() == 255 && mPen.widthF() <= 1
        && linearAcross(mKeyAxis.data(), Qt::Horizontal) && linearAcross(mValueAxis.data(), Qt::Vertical);
}

void CPlotGraph::drawLine(CLineRaster &raster, const QPoint &origin, std::vector<QPointF> &pixels) const
{
    if (!mKeyAxis || !mValueAxis || mDataContainer->isEmpty())
        return;
    // as the plot library takes them: one point beyond each end of the range
    const QCPRange keys = mKeyAxis->range();
    const auto begin = mDataContainer->findBegin(keys.lower);
    const auto end = mDataContainer->findEnd(keys.upper);
    if (end - begin < 2)
        return;
    const Pixels x(*mKeyAxis);
    const Pixels y(*mValueAxis);
    const auto convert = [&](auto from, auto to) {
        pixels.resize(size_t(to - from));
        QPointF *out = pixels.data();
        for (auto p = from; p != to; ++p, ++out)
            *out = QPointF(x.of(p->key) - origin.x(), y.of(p->value) - origin.y());
    };
    if (byColumns(begin, end)) {
        QVector<QCPGraphData> columns;
        columnLines(&columns, begin, end);
        convert(columns.constBegin(), columns.constEnd());
    } else {
        convert(begin, end);
    }
    raster.drawLine(pixels.data(), int(pixels.size()), mPen.color().rgb());
}

bool CPlotGraph::byColumns(const QCPGraphDataContainer::const_iterator &begin,
                           const QCPGraphDataContainer::const_iterator &end) const
{
    const QCPAxis *keyAxis = mKeyAxis.data();
    const int count = int(end - begin);
    if (!keyAxis || !mValueAxis || !mAdaptiveSampling || count <= 1 || keyAxis->scaleType() != QCPAxis::stLinear
        || keyAxis->pixelOrientation() <= 0 || !(keyAxis->pixelToCoord(1) > keyAxis->pixelToCoord(0)))
        return false;
    const double span = keyAxis->coordToPixel((end - 1)->key) - keyAxis->coordToPixel(begin->key);
    return span >= 1 && count >= kColumnPoints * span;
}

void CPlotGraph::getOptimizedLineData(QVector<QCPGraphData> *lineData,
                                      const QCPGraphDataContainer::const_iterator &begin,
                                      const QCPGraphDataContainer::const_iterator &end) const
{
    if (lineData && byColumns(begin, end))
        columnLines(lineData, begin, end);
    else
        QCPGraph::getOptimizedLineData(lineData, begin, end);
}

void CPlotGraph::columnLines(QVector<QCPGraphData> *lineData, const QCPGraphDataContainer::const_iterator &begin,
                             const QCPGraphDataContainer::const_iterator &end) const
{
    const QCPAxis *keyAxis = mKeyAxis.data();
    const int count = int(end - begin);
    const double span = keyAxis->coordToPixel((end - 1)->key) - keyAxis->coordToPixel(begin->key);
    const QCPGraphDataContainer &data = *mDataContainer;
    const auto points = data.constBegin();
    const int stop = int(end - points);
    lineData->clear();
    lineData->reserve(4 * (int(span) + 2));
    const double spacing = ((end - 1)->key - begin->key) / (count - 1);
    const Pixels rows(*mValueAxis);
    Column previous;
    for (int i = int(begin - points); i < stop;) {
        const QCPGraphData &in = *(points + i);
        const double column = std::floor(keyAxis->coordToPixel(in.key));
        const double start = keyAxis->pixelToCoord(column);
        const double edge = keyAxis->pixelToCoord(column + 1);
        // Points lie about evenly: the mean spacing tells how many there are
        // before the edge.
        const double ahead = spacing > 0 ? std::ceil((edge - in.key) / spacing) : 1;
        int next = i + 1;
        CGraphRangeIndex::Extremes e;
        if (ahead < kScannedColumn) {
            // as tight as the plot library's own sampling
            e.merge(in.key, in.value);
            for (; next < stop && (points + next)->key < edge; ++next)
                e.merge((points + next)->key, (points + next)->value);
        } else {
            next = columnEnd(i, stop, edge, int(qMin<double>(ahead, stop)));
            e = m_index.extremes(data, i, next);
        }
        appendColumn(lineData, {in, *(points + (next - 1)), e, start}, rows, previous);
        i = next;
    }
}

// The first point from i on at or past edge, looked for where the mean
// spacing puts it (about i + ahead) and then by doubling steps, so that a
// long column costs a few reads near its edge instead of a search of all.
int CPlotGraph::columnEnd(int i, int stop, double edge, int ahead) const
{
    const auto points = mDataContainer->constBegin();
    // points before low lie before the edge; the one at high, if any, not
    int low = i + 1;
    int high = qBound(low, i + ahead, stop);
    for (int step = 1; high < stop && (points + high)->key < edge; step *= 2) {
        low = high + 1;
        high = qMin(stop, high + step);
    }
    int step = 1;
    for (; high - step >= low && !((points + (high - step))->key < edge); step *= 2)
        high -= step;
    if (high - step >= low)
        low = high - step + 1;
    const auto keyLess = [](const QCPGraphData &d, double key) { return d.key < key; };
    return int(std::lower_bound(points + low, points + high, edge, keyLess) - points);
}

namespace {
// The value where the line from p to q crosses key.
double crossing(const QCPGraphData &p, const QCPGraphData &q, double key)
{
    return q.key == p.key ? p.value : p.value + (q.value - p.value) * (key - p.key) / (q.key - p.key);
}
} // namespace

// One pixel column, its first and last point and its extremes: the line
// enters and leaves it where all points would, and reaches its lowest and
// highest value in between. Whichever extreme comes first, the line covers
// the same pixels of the column; the order that draws the shorter path is
// taken. A point in the pixel row of the one before it would draw nothing
// more and is left out.
void CPlotGraph::appendColumn(QVector<QCPGraphData> *lineData, const Column &c, const Pixels &rows,
                              Column &previous) const
{
    std::array<QCPGraphData, 4> path;
    int length = 0;
    path[length++] = c.in;
    if (c.extremes.any) {
        const QCPGraphData low(c.extremes.lowerKey, c.extremes.lower);
        const QCPGraphData high(c.extremes.upperKey, c.extremes.upper);
        const bool rising = !(c.in.value > c.out.value);
        path[length++] = rising ? low : high;
        path[length++] = rising ? high : low;
    }
    path[length++] = c.out;
    // The way out of the last column and into this one lights only pixels
    // that the two columns' lines between their extremes light anyway when
    // both it and the line straight from the last column's extreme to this
    // one's cross the edge inside both columns' ranges: then that line
    // takes their place, and the two columns draw no more than their span.
    int from = 0;
    const int size = lineData->size();
    if (previous.outLast && c.extremes.any && size >= 2) {
        const double low = std::max(previous.extremes.lower, c.extremes.lower);
        const double high = std::min(previous.extremes.upper, c.extremes.upper);
        const double exact = crossing(lineData->at(size - 1), c.in, c.start);
        const double straight = crossing(lineData->at(size - 2), path[1], c.start);
        if (low <= exact && exact <= high && low <= straight && straight <= high) {
            lineData->removeLast();
            from = 1;
        }
    }
    double row = qQNaN();
    int appended = 0;
    bool outLast = false;
    for (int k = from; k < length; ++k) {
        const double at = std::floor(rows.of(path[size_t(k)].value));
        if (k > from && at == row)
            continue;
        lineData->append(path[size_t(k)]);
        row = at;
        ++appended;
        outLast = k == length - 1;
    }
    previous = c;
    previous.outLast = outLast && appended >= 2;
}
