/*
 * Runs the live plot: takes samples in, draws one graph per channel plus an optional total, and
 * scales and repaints the axes. A live sample goes from replot() through the averaging window into
 * the graphs, then through repaintStep() to runRepaint(). A recording uses the same graphs and
 * repaint path but enters through loadRecording() and replotData(), without averaging. The graphs
 * have to be built by updateDisplay() or by a load before live samples are taken.
 * m_data->plotStartTime is time zero for both paths, and -1 there lets the next sample set it.
 */
#include "ccustomplot.h"

#include "cconfigfile.h"
#include "ccustomplotmenu.h"
#include "cdata.h"
#include "cplotfileparser.h"
#include "cplotcanvas.h"
#include "cplotgraph.h"
#include "crecordinglines.h"
#include "fieldmagnitude.h"
#include "mresizeplotaxis.h"
#include "plotlogging.h"

#include <QMessageBox>
#include <QMouseEvent>
#include <QTime>
#include <QToolTip>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

constexpr int kTrimPoints = 499999;      // graphs above this are trimmed
constexpr qint32 kKeptSeconds = 1200;    // what trimming keeps

// Indices count from 0, so graphs 3, 7 and 11 lie on the right axis.
bool onRightAxisByIndex(int i)
{
    return (i + 1) % 4 == 0;
}

// The axes of the graphs of a sample's channels: every fourth channel is a
// temperature, on the right "°C" axis.
QVector<bool> rightAxisByIndex(int channels)
{
    QVector<bool> right(qMax(0, channels));
    for (int i = 0; i < right.size(); ++i)
        right[i] = onRightAxisByIndex(i);
    return right;
}

QPen zeroLinePen()
{
    return QPen(QBrush(Qt::black), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// Milliseconds since the plot's first sample, wrapping like the device clock.
qint32 elapsedSince(qint32 first, qint32 time)
{
    // Subtracting unsigned keeps the overflow defined: first = 2147483647 and time = -2147483648
    // give 1.
    return qint32(quint32(time) - quint32(first));
}

void mergeInto(QCPRange &side, const QCPRange &r)
{
    side.lower = qMin(side.lower, r.lower);
    side.upper = qMax(side.upper, r.upper);
}

// Widened by a tenth; a flat side joins the axis's own range.
QCPRange fitted(QCPRange side, const QCPAxis *axis)
{
    // A side from 0 to 10 becomes -1 to 11.
    if (side.lower != side.upper) {
        const double d = (side.upper - side.lower) * 0.1;
        side.upper += d;
        side.lower -= d;
        return side;
    }
    // An axis cannot show a range of zero width, so the present range is stretched just far
    // enough: a flat 7 on an axis from 0 to 5 gives 0 to 7.
    QCPRange r = axis->range();
    r.expand(side.lower);
    return r;
}

} // namespace

CCustomPlot::CCustomPlot(QObject *parent, CData *data)
    : QObject(parent)
    , m_data(data)
    , m_channelCount(MChannelStruct().count)
    , m_channelColors(MChannelStruct().colors)
    , m_channelStates(MChannelStruct().states)
{
    // As long as this is 0 and not -1, the first sample does not set time zero, and times count
    // from the zero of the device clock.
    m_data->plotStartTime = 0;
    // Null when the parent is missing or no widget; the plots and the dialog then have no owner
    // and go into m_orphans for the destructor. createPlots() has to run first, as the menu, the
    // axes and the language update use what it makes.
    QWidget *parentWidget = qobject_cast<QWidget *>(parent);
    createPlots(parentWidget);
    connectMenu();
    m_axisDialog = new MResizePlotAxis(parentWidget, m_data);
    if (!parentWidget)
        m_orphans = {m_plot, m_dataPlot, m_fftPlot, m_axisDialog};
    setUpAxes();
    m_palette = MChannelStruct().palette;

    // Without phFastPolylines: one polyline per graph costs less than a line
    // per segment once a window holds more than a few points per graph.
    // Without phImmediateRefresh: the plot reaches the screen in the same
    // update as the time labels and value fields set with it, one flush.
    m_plot->setPlottingHints(QCP::phCacheLabels);
    m_plot->setNotAntialiasedElements(QCP::aeAll);
    m_plot->replot(QCustomPlot::rpRefreshHint);
    updateLanguage();
}

CCustomPlot::~CCustomPlot()
{
    // Without a parent widget nobody else frees the plots and the dialog,
    // unless they have been placed somewhere since.
    for (const QPointer<QWidget> &w : qAsConst(m_orphans))
        if (w && !w->parentWidget())
            delete w.data();
}

void CCustomPlot::createPlots(QWidget *parent)
{
    const QCP::Interactions all = QCP::iRangeDrag | QCP::iRangeZoom | QCP::iSelectPlottables
        | QCP::iSelectAxes | QCP::iSelectLegend;
    m_plot = new QCustomPlot(parent);
    m_plot->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    // The setters also change the drag and zoom directions of m_plot, so they can run only once it
    // exists.
    setAutoScaleX(true);
    setAutoScaleY(true);

    m_menu = new CCustomPlotMenu(QString(), m_plot);
    connect(m_plot, &QCustomPlot::mouseMove, this, &CCustomPlot::updateCursor);

    m_fftPlot = new QCustomPlot(parent);
    m_fftPlot->setInteractions(all);
    m_fftPlot->addGraph();
    m_fftPlot->hide();

    m_dataPlot = new QCustomPlot(parent);
    m_dataPlot->setInteractions(all);
    m_dataPlot->hide();

    // The graphs are never shown in a legend, and a legend item makes every
    // removal of a graph lay the whole legend out again.
    for (QCustomPlot *plot : {m_plot, m_dataPlot})
        plot->setAutoAddPlottableToLegend(false);
}

void CCustomPlot::connectMenu()
{
    connect(m_menu, &CCustomPlotMenu::sendHideGrid, this, &CCustomPlot::hideGrid);
    connect(m_menu, &CCustomPlotMenu::sendHideSubGrid, this, &CCustomPlot::hideSubGrid);
    connect(m_menu, &CCustomPlotMenu::sendSetLinePlot, this, &CCustomPlot::setLinePlot);
    connect(m_menu, &CCustomPlotMenu::sendSetScatterPlot, this, &CCustomPlot::setScatterPlot);
    connect(m_menu, &CCustomPlotMenu::sendSetAutoScale, this, &CCustomPlot::setAutoScale);
    connect(m_menu, &CCustomPlotMenu::sendSetFixedScale, this, &CCustomPlot::setFixedScale);
    connect(m_menu, &CCustomPlotMenu::sendUseFixedScaleUser, this, &CCustomPlot::useFixedScaleUser);
    connect(m_menu, &CCustomPlotMenu::sendSetFixedScaleUser, this, &CCustomPlot::setFixedScaleUser);
}

void CCustomPlot::setUpAxes()
{
    m_plot->yAxis->grid()->setZeroLinePen(zeroLinePen());
    m_plot->xAxis->setLabel(QString());

    QSharedPointer<QCPAxisTicker> ticker(new QCPAxisTicker);
    // Both time axes share this one ticker, so the tick count that updatePlotConfig() sets through
    // m_plot holds for m_dataPlot too.
    m_plot->xAxis->setTicker(ticker);
    m_dataPlot->xAxis->setTicker(ticker);

    for (QCPAxis *right : {m_dataPlot->yAxis2, m_plot->yAxis2}) {
        right->setLabel(QStringLiteral("\u00B0C"));
        right->setNumberFormat(QStringLiteral("g"));
        right->grid()->setZeroLinePen(zeroLinePen());
        right->grid()->setVisible(true);
        right->setTickLabels(true);
        right->setTicks(true);
    }
    connect(m_plot->xAxis, QOverload<const QCPRange &>::of(&QCPAxis::rangeChanged), this,
            &CCustomPlot::sendRange);

    setFontSize(CConfigFile().get<qint32>(QStringLiteral("GuiSize"), 0));

    m_plot->yAxis->setLabel(QStringLiteral("y "));
    m_plot->yAxis->setNumberFormat(QStringLiteral("g"));
    // This call shows all four axes and turns the tick labels of the top and right ones off, so
    // the top axis is hidden and the right one gets its labels back afterwards. With false the
    // right axis is not tied to the range of the left one, which the separate temperature scale
    // needs.
    m_plot->axisRect()->setupFullAxesBox(false);
    m_plot->xAxis2->setVisible(false);
    m_plot->yAxis2->setLabel(QStringLiteral("\u00B0C"));
    m_plot->yAxis2->setNumberFormat(QStringLiteral("g"));
    m_plot->yAxis2->setTickLabels(true);
    m_plot->yAxis2->setTicks(true);

    // By default only the bottom and left axes react to the mouse; the list adds the right one.
    const QList<QCPAxis *> axes{m_plot->yAxis, m_plot->yAxis2, m_plot->xAxis};
    m_plot->axisRect()->setRangeDragAxes(axes);
    m_plot->axisRect()->setRangeZoomAxes(axes);

    m_plot->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_plot, &QWidget::customContextMenuRequested, this, &CCustomPlot::showCtxMenu);
    // Connected after setFontSize(), which moves the ranges itself. From here on a change of the
    // time range, by mouse or by runRepaint(), also recomputes the value axes.
    connect(m_plot->xAxis, QOverload<const QCPRange &>::of(&QCPAxis::rangeChanged), this,
            &CCustomPlot::updateYAxis);
}

// ---- graphs ----------------------------------------------------------------

void CCustomPlot::addGraph(QCPAxis *valueAxis)
{
    // registered with the plot, which owns it
    auto *g = new CPlotGraph(m_plot->xAxis, valueAxis);
    // The new graph is already counted, hence the minus 1. The palette starts over when used up:
    // with 8 colours, graph 8 gets colour 0 again.
    g->setPen(QPen(m_palette[size_t(m_plot->graphCount() - 1) % m_palette.size()]));
    g->setLineStyle(QCPGraph::lsLine);
    g->setSelectable(QCP::stNone);
}

// Every graph of the live plot is made by addGraph.
CPlotGraph *CCustomPlot::liveGraph(int i) const
{
    return static_cast<CPlotGraph *>(m_plot->graph(i));
}

void CCustomPlot::addPoint(int graph, double key, double value)
{
    liveGraph(graph)->addPoint(key, value);
}

// Removes all points of every live graph.
void CCustomPlot::clearGraphs()
{
    for (int i = 0; i < m_plot->graphCount(); ++i)
        liveGraph(i)->clearPoints();
}

void CCustomPlot::removeItems()
{
    // clearItems() deletes the lines, so the pointers to them must become null in the same step;
    // the null tests in the crosshair and threshold code depend on it.
    m_plot->clearItems();
    m_maxLines.fill(nullptr);
    m_minLines.fill(nullptr);
    m_crossVertical = nullptr;
    m_crossHorizontal = nullptr;
}

void CCustomPlot::buildGraphs(const QVector<bool> &onRightAxis, bool withTotal)
{
    m_plot->clearGraphs();
    removeItems();
    for (bool right : onRightAxis)
        addGraph(right ? m_plot->yAxis2 : m_plot->yAxis);
    // The total comes last, so its index equals the number of channels; replot() and trimGraphs()
    // find it that way.
    if (withTotal)
        addGraph(m_plot->yAxis);
    // The old canvas goes only after clearGraphs() has removed the graphs that were given it.
    delete m_canvas.data();
    m_canvas = new CPlotCanvas(m_plot);
    for (int i = 0; i < m_plot->graphCount(); ++i)
        liveGraph(i)->setCanvas(m_canvas);

    // A hidden pair of lines is made for each threshold channel, also for one without a graph, so
    // that setThresholdLine() finds a line for each valid number.
    for (int c = 0; c < kThresholdChannels; ++c) {
        // a line lies on the value axis of its channel's graph
        QCPAxis *axis = c < m_plot->graphCount() ? m_plot->graph(c)->valueAxis()
                                                 : (onRightAxisByIndex(c) ? m_plot->yAxis2 : m_plot->yAxis);
        for (auto *lines : {&m_maxLines, &m_minLines}) {
            auto *line = new QCPItemStraightLine(m_plot);
            for (QCPItemPosition *p : {line->point1, line->point2}) {
                p->setAxes(m_plot->xAxis, axis);
                p->setCoords(0, 0);
            }
            line->setVisible(false);
            (*lines)[size_t(c)] = line;
        }
    }
    const QPen crossPen(QBrush(Qt::black), 1, Qt::DotLine);
    for (QCPItemStraightLine **line : {&m_crossVertical, &m_crossHorizontal}) {
        *line = new QCPItemStraightLine(m_plot);
        (*line)->setPen(crossPen);
        (*line)->point1->setCoords(0, 0);
        (*line)->point2->setCoords(0, 0);
    }
    // Puts the configured colours and states on the new graphs. updateAnyVisible() reads the
    // resulting visibility and so has to come second.
    updateChannelConfig();
    updateAnyVisible();
    // New graphs start empty: the trimming starts over with them.
    m_trimTime = kTrimPeriod;
    // Cancels a repaint that was queued for the old graphs, as the queued call tests this flag
    // before it draws.
    m_repaintPending = false;
}

void CCustomPlot::updateDisplay(bool active)
{
    // When not active, the present graphs and their points are kept.
    if (active)
        buildGraphs(rightAxisByIndex(m_data->blockGeometry.channelsPerSample()), true);
    emit sendRange(m_plot->xAxis->range());
    m_built = true;
}

void CCustomPlot::updateDisplay(int totalChannelCount)
{
    // Always rebuilds, and without a total graph, unlike the overload above.
    buildGraphs(rightAxisByIndex(totalChannelCount), false);
    emit sendRange(m_plot->xAxis->range());
    m_built = true;
}

void CCustomPlot::updateAnyVisible()
{
    // The loop ends at the first visible graph. While the result is false, updateYAxis() leaves
    // the value axes alone.
    m_anyVisible = false;
    for (int i = 0; i < m_plot->graphCount() && !m_anyVisible; ++i)
        m_anyVisible = m_plot->graph(i)->visible();
}

void CCustomPlot::clearPlot()
{
    clearGraphs();
    // The next sample becomes time zero. m_lastReplotTime has to go back as well, or the small new
    // times would lie before the last repaint and fail the interval test in repaintStep().
    m_data->plotStartTime = -1;
    m_lastReplotTime = 0;
    m_trimTime = kTrimPeriod;
    m_repaintPending = false;
    m_fileUnit.clear();
    showUnit();
    m_plot->replot(QCustomPlot::rpRefreshHint);
}

void CCustomPlot::clearGraphData(int t)
{
    // Removes no points: it sets the graph's visibility from m_graphFlags and ignores an index
    // outside the graphs or the flags.
    if (t >= 0 && t < m_plot->graphCount() && t < m_graphFlags.size())
        m_plot->graph(t)->setVisible(m_graphFlags.at(t));
}

void CCustomPlot::setTimeStampPlot()
{
    const QTime now = QTime::currentTime();
    // Milliseconds since local midnight: 01:02:03.004 gives 3600000 + 120000 + 3000 + 4 = 3723004.
    m_timeStamp = now.hour() * 3600000 + now.minute() * 60000 + now.second() * 1000 + now.msec();
}

// ---- intake and repaint ------------------------------------------------------

void CCustomPlot::replot(const RawDllData &_data)
{
    // Samples are dropped, not kept for later, while there are no graphs or updates are not
    // allowed.
    if (m_plot->graphCount() < 1 || !m_built || !m_updateAllowed)
        return;
    if (m_data->plotStartTime == -1)
        m_data->plotStartTime = _data.time;
    const qint32 e = elapsedSince(m_data->plotStartTime, _data.time);

    const int n = qMax(0, _data.count);
    m_window.add(_data);
    // Points are written only when the window reports plotAverage as reached, so one point can
    // stand for several samples and carries the time of the last one.
    if (m_window.anyReached(n, m_data->plotAverage)) {
        const double key = e / 1000.0;
        const int channels = m_data->blockGeometry.channelsPerSample();
        const int graphs = m_plot->graphCount();
        bool withTotal = true;
        for (int j = 0; j < channels; ++j) {
            // A channel gets a point only if this sample holds it and the window has a value for
            // it.
            const bool has = j < n && m_window.count(j) >= 1;
            if (has && j < graphs)
                addPoint(j, key, m_window.average(j));
            // The total is built from channels 0 to 2; if one of them is missing, this point has
            // no total.
            if (!has && j < 3)
                withTotal = false;
        }
        if (withTotal && channels < graphs) {
            // With fewer than three values in the sample, the missing components count as 0.
            auto mean = [&](int i) { return i < n ? m_window.average(i) : 0.0; };
            addPoint(channels, key, fieldMagnitude(mean(0), mean(1), mean(2)));
        }
        trimGraphs(e);
        m_window.clear(n);
    }
    // Runs for each accepted sample, also for one that only went into the window, so that the time
    // axis keeps moving between points.
    repaintStep(e);
}

void CCustomPlot::trimGraphs(qint32 elapsedMs)
{
    const qint32 s = elapsedMs / 1000;
    if (s < m_trimTime)
        return;
    const int channels = m_data->blockGeometry.channelsPerSample();
    // Includes the total, whose index is channels, when that graph exists; otherwise the last
    // graph is the limit.
    const int last = qMin(channels, m_plot->graphCount() - 1);
    bool totalTrimmed = false;
    for (int j = 0; j <= last; ++j) {
        CPlotGraph *g = liveGraph(j);
        if (g->pointCount() > kTrimPoints) {
            // At 5000 s this removes the keys from 0 to 3800 and leaves the last 1200 seconds.
            g->removePoints(0, double(s - kKeptSeconds));
            totalTrimmed = totalTrimmed || j == channels;
        }
    }
    // Only a trimmed total puts the next check off by m_trimPeriod; without one the check runs
    // again with the next point.
    if (totalTrimmed)
        m_trimTime += m_trimPeriod;
}

void CCustomPlot::repaintStep(qint32 elapsedMs)
{
    if (m_replotDisabled)
        return;
    // Both times are in sample time, not wall time: with an interval of 50 and the last repaint at
    // 1000, a sample at 1040 returns here and one at 1050 goes on. The first sample of a plot, at
    // 0, causes no repaint.
    if (!(double(elapsedMs) - m_lastReplotTime >= double(m_plotConfig.replotIntervalMs)) || elapsedMs == 0)
        return;
    // Stored before the test for a waiting repaint, so that the waiting one shows the newest time.
    m_pendingElapsed = elapsedMs;
    if (m_repaintPending)
        return;
    // The last repaint cost more wall time than the samples it covered: the
    // queue would grow, so this one waits for the samples already queued.
    const bool behind = m_loading
        || double(m_lastRepaintCostMs) >= double(elapsedMs) - m_lastReplotTime;
    // A repaint that took 80 ms for samples 50 ms apart counts as behind.
    if (behind) {
        m_repaintPending = true;
        // During a load nothing is queued, as loadRecording() looks at the flag when it ends.
        // Otherwise the call runs from the event loop and tests the flag again, because
        // clearPlot() or buildGraphs() may have cleared it meanwhile.
        if (!m_loading)
            QMetaObject::invokeMethod(this, [this] {
                if (m_repaintPending)
                    runRepaint();
            }, Qt::QueuedConnection);
        return;
    }
    runRepaint();
}

void CCustomPlot::runRepaint()
{
    m_repaintPending = false;
    // Replotting may have been disabled while this repaint was waiting.
    if (m_replotDisabled)
        return;
    QElapsedTimer cost;
    cost.start();
    const qint32 e = m_pendingElapsed;
    if (m_autoScaleX) {
        const double t = e / 1000.0;
        const double r = m_plotConfig.xAxisRange;
        // With a range of 10 s, the axis shows 0 to 10 at 4 s and 15 to 25 at 25 s.
        if (t <= r) {
            m_plot->xAxis->setRange(0, r);
            // setRange() sends no signal when the range stays the same, as it does here from one
            // repaint to the next, so the value axes are updated directly. The moving range below
            // reaches updateYAxis() through rangeChanged.
            updateYAxis();
        } else {
            m_plot->xAxis->setRange(t - r, t);
        }
    }
    // After the axes have moved and before the drawing, since the mouse pixel now stands for other
    // coordinates.
    if (m_updateAllowed && m_crossVertical && m_crossHorizontal)
        placeCrosshair();
    m_plot->replot(QCustomPlot::rpRefreshHint);
    m_lastReplotTime = e;
    // Measured in wall time over scaling and drawing; the next repaintStep() compares it with the
    // sample time that has passed.
    m_lastRepaintCostMs = cost.elapsed();
}

void CCustomPlot::updateYAxis()
{
    // Finds the value range of each plottable within the visible time span and fits the value axes
    // to them. Setting those axes does not lead back here, as only the time axis is connected to
    // this method.
    m_rangeList.clear();
    const QCPRange keys = m_plot->xAxis->range();
    for (int i = 0; i < m_plot->plottableCount(); ++i) {
        bool found = false;
        const auto *graph = dynamic_cast<const CPlotGraph *>(m_plot->plottable(i));
        const QCPRange r = graph ? graph->valueRangeIn(keys, found)
                                 : m_plot->plottable(i)->getValueRange(found, QCP::sdBoth, keys);
        // A plottable without points in view still gets an entry, 0 to 0, so that positions in the
        // list match the plottable indices.
        m_rangeList.append(found ? r : QCPRange(0, 0));
    }
    if (m_autoScaleY && m_anyVisible) {
        // not through the constructor, which would swap the bounds
        QCPRange left;
        left.lower = DBL_MAX;
        left.upper = DBL_MIN;
        QCPRange right = left;
        bool anyLeft = false;
        bool anyRight = false;
        for (int i = 0; i < m_plot->plottableCount(); ++i) {
            QCPAbstractPlottable *p = m_plot->plottable(i);
            // Hidden graphs are in the list but have no say in the scaling.
            if (!p->visible())
                continue;
            if (p->valueAxis() == m_plot->yAxis2) {
                mergeInto(right, m_rangeList.at(i));
                anyRight = true;
            } else {
                mergeInto(left, m_rangeList.at(i));
                anyLeft = true;
            }
        }
        // a side without a visible graph keeps its range
        if (anyLeft)
            m_plot->yAxis->setRange(fitted(left, m_plot->yAxis));
        if (anyRight)
            m_plot->yAxis2->setRange(fitted(right, m_plot->yAxis2));
    }
    // Sent whether or not the axes were scaled.
    emit sendRangeList(m_rangeList);
}

// ---- crosshair --------------------------------------------------------------

void CCustomPlot::placeCrosshair()
{
    // A straight line runs endlessly through its two points, so equal x values make the vertical
    // line and equal y values the horizontal one. The coordinates are worked out anew from the
    // mouse pixel at each call.
    const double x = m_plot->xAxis->pixelToCoord(m_crossX);
    const double y = m_plot->yAxis->pixelToCoord(m_crossY);
    m_crossVertical->point1->setCoords(x, 0);
    m_crossVertical->point2->setCoords(x, 1);
    m_crossHorizontal->point1->setCoords(0, y);
    m_crossHorizontal->point2->setCoords(1, y);
}

void CCustomPlot::updateCursor(QMouseEvent *me)
{
    if (!m_updateAllowed)
        return;
    // With false, plottables that cannot be selected are found too. addGraph() makes the graphs
    // unselectable, so true would find none of them.
    QCPAbstractPlottable *under = m_plot->plottableAt(me->localPos(), false);
    QCPGraph *graph = qobject_cast<QCPGraph *>(under);
    if (!under) {
        // An empty text hides a tool tip that is still showing.
        QToolTip::showText(QPoint(), QString());
    } else if (graph) {
        const double x = m_plot->xAxis->pixelToCoord(me->localPos().x());
        const double y = m_plot->yAxis->pixelToCoord(me->localPos().y());
        double bestKey = std::numeric_limits<double>::max();
        double bestValue = std::numeric_limits<double>::max();
        const QCPGraphData *best = nullptr;
        for (const QCPGraphData &d : *graph->data()) {
            const double dk = std::abs(x - d.key);
            const double dv = std::abs(y - d.value);
            if (dk < bestKey && dv < bestValue) {
                bestKey = dk;
                bestValue = dv;
                best = &d;
            }
        }
        if (best)
            QToolTip::showText(me->globalPos(), QString::number(best->value, 'g', 6), m_plot, m_plot->rect());
    }
    // Kept in pixels, so that runRepaint() can hold the crosshair under the mouse while the axes
    // move.
    m_crossX = qRound(me->localPos().x());
    m_crossY = qRound(me->localPos().y());
    if (m_crossVertical && m_crossHorizontal)
        placeCrosshair();
    m_plot->replot(QCustomPlot::rpRefreshHint);
}

// ---- channels --------------------------------------------------------------

void CCustomPlot::setChannelConfig(MChannelStruct cfg)
{
    // Stored as well as applied, because buildGraphs() needs the configuration again for its new
    // graphs.
    m_channelCount = cfg.count;
    m_channelColors = cfg.colors;
    m_channelStates = cfg.states;
    updateChannelConfig();
    updateAnyVisible();
}

void CCustomPlot::updateChannelConfig()
{
    // The shortest of the four counts decides: 5 graphs, a count of 4 and 3 colours set 3 graphs,
    // and the others keep their pens. The limit of INT_MAX keeps a large unsigned count from
    // turning negative in the cast.
    const int m = qMin(qMin(m_plot->graphCount(), int(qMin<quint32>(m_channelCount, INT_MAX))),
                       qMin(m_channelColors.size(), m_channelStates.size()));
    for (int i = 0; i < m; ++i) {
        m_plot->graph(i)->setPen(QPen(m_channelColors.at(i)));
        m_plot->graph(i)->setVisible(m_channelStates.at(i));
    }
}

void CCustomPlot::setChannelState(int id, bool state)
{
    // The state is not stored in m_channelStates, so the next buildGraphs() or setChannelConfig()
    // applies the configured one again.
    if (id >= 0 && id < m_plot->graphCount())
        m_plot->graph(id)->setVisible(state);
    updateAnyVisible();
}

void CCustomPlot::changeGraphColor(QColor color, int id)
{
    if (id < 0 || id >= m_plot->graphCount())
        return;
    m_plot->graph(id)->setPen(QPen(color));
    // Threshold lines carry the colour of their channel's graph and have to follow it.
    if (id < kThresholdChannels) {
        for (QCPItemStraightLine *line : {m_maxLines[size_t(id)], m_minLines[size_t(id)]}) {
            if (!line)
                continue;
            QPen pen = line->pen();
            pen.setColor(color);
            line->setPen(pen);
        }
    }
}

// ---- save copy --------------------------------------------------------------

void CCustomPlot::updateDataPlot()
{
    m_dataPlot->clearGraphs();
    m_dataPlot->resize(m_plot->size());
    for (int c = 0; c < m_plot->graphCount(); ++c) {
        QCPGraph *live = m_plot->graph(c);
        // An axis belongs to one plot, so the live axis is replaced by its counterpart in
        // m_dataPlot.
        QCPAxis *axis = live->valueAxis() == m_plot->yAxis2 ? m_dataPlot->yAxis2 : m_dataPlot->yAxis;
        QCPGraph *copy = m_dataPlot->addGraph(m_dataPlot->xAxis, axis);
        copy->setVisible(live->visible());
        copy->setPen(live->pen());
        // Copies the points into the copy's own container, so that later samples or a cleared live
        // plot do not change it.
        copy->data()->set(*live->data());
    }
    m_dataPlot->xAxis->setRange(m_plot->xAxis->range());
    m_dataPlot->yAxis->setRange(m_plot->yAxis->range());
    m_dataPlot->xAxis->setLabel(tr("h:min:sec.msec"));
    m_dataPlot->yAxis->setLabel(m_plot->yAxis->label());
}

void CCustomPlot::updateFftPlot()
{
}

QCustomPlot *CCustomPlot::getWidgetPlot() { return m_plot; }
QCustomPlot *CCustomPlot::getDataPlot() { return m_dataPlot; }
QCustomPlot *CCustomPlot::getFftPlot() { return m_fftPlot; }

// ---- configuration and scaling ---------------------------------------------

void CCustomPlot::setPlotConfig(MPlotConfigStruct cfg)
{
    // The repaint interval and the time range are read from here at each repaint, so they take
    // effect with the next one.
    m_plotConfig = cfg;
    updatePlotConfig();
}

void CCustomPlot::updatePlotConfig()
{
    m_plot->xAxis->ticker()->setTickCount(3);
    m_plot->xAxis->setTickLabels(false);
}

void CCustomPlot::UpdateScaleMin(QString s)
{
    // Text that is not a whole decimal number gives 0.
    m_plotConfig.yAxisRangeMin = s.toInt(nullptr, 10);
}

void CCustomPlot::UpdateScaleMax(QString s)
{
    m_plotConfig.yAxisRangeMax = s.toInt(nullptr, 10);
}

void CCustomPlot::setAutoScaleX(bool state)
{
    // An axis that scales itself must not be dragged too, since the next repaint would undo the
    // move. Reading the present flags first keeps the other direction as it is, and zooming gets
    // the same flags as dragging.
    Qt::Orientations o = m_plot->axisRect()->rangeDrag();
    o.setFlag(Qt::Horizontal, !state);
    m_plot->axisRect()->setRangeDrag(o);
    m_plot->axisRect()->setRangeZoom(o);
    m_autoScaleX = state;
}

void CCustomPlot::setAutoScaleY(bool state)
{
    Qt::Orientations o = m_plot->axisRect()->rangeDrag();
    o.setFlag(Qt::Vertical, !state);
    m_plot->axisRect()->setRangeDrag(o);
    m_plot->axisRect()->setRangeZoom(o);
    m_autoScaleY = state;
}

void CCustomPlot::fitToData()
{
    // With true, only visible graphs count. If the time axis changes while vertical autoscaling is
    // on, updateYAxis() sets the value axes again.
    m_plot->yAxis->rescale(true);
    m_plot->xAxis->rescale(true);
    m_plot->replot(QCustomPlot::rpRefreshHint);
}

void CCustomPlot::setAutoScale(bool t)
{
    // A false is ignored here and in the next two slots, so that a choice being switched off
    // cannot overwrite the one switched on. The modes are 0 for automatic, 1 for fixed and 2 for
    // the user's scale.
    if (t)
        m_scaleMode = 0;
}

void CCustomPlot::setFixedScale(bool t)
{
    if (t)
        m_scaleMode = 1;
}

void CCustomPlot::useFixedScaleUser(bool t)
{
    if (t)
        m_scaleMode = 2;
}

void CCustomPlot::setFixedScaleUser()
{
    // A cancelled dialog leaves the mode and the menu as they were.
    if (m_axisDialog->exec() == QDialog::Accepted) {
        m_scaleMode = 2;
        m_menu->setScaleAction(2);
    }
}

void CCustomPlot::setLinePlot(int n)
{
    // n is cast unchecked and must be a value of QCPGraph::LineStyle. Only the present graphs
    // change; those built later start as lines again.
    for (int i = 0; i < m_plot->graphCount(); ++i)
        m_plot->graph(i)->setLineStyle(QCPGraph::LineStyle(n));
    m_plot->replot(QCustomPlot::rpRefreshHint);
}

void CCustomPlot::setScatterPlot(int n)
{
    for (int i = 0; i < m_plot->graphCount(); ++i)
        m_plot->graph(i)->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ScatterShape(n), 6));
    m_plot->replot(QCustomPlot::rpRefreshHint);
}

void CCustomPlot::hideGrid(bool hide)
{
    m_plot->xAxis->grid()->setVisible(!hide);
    m_plot->yAxis->grid()->setVisible(!hide);
    m_plot->replot(QCustomPlot::rpRefreshHint);
}

void CCustomPlot::hideSubGrid(bool hide)
{
    m_plot->xAxis->grid()->setSubGridVisible(!hide);
    m_plot->yAxis->grid()->setSubGridVisible(!hide);
    m_plot->replot(QCustomPlot::rpRefreshHint);
}

// ---- threshold lines ---------------------------------------------------------

void CCustomPlot::setThresholdLine(std::array<QCPItemStraightLine *, kThresholdChannels> &lines,
                                   int channelNum, bool state, double value)
{
    // As unsigned, a negative number becomes a huge one, so this one comparison refuses both -1
    // and kThresholdChannels.
    if (uint(channelNum) > uint(kThresholdChannels - 1)) {
        qCDebug(lcViews).nospace() << "Threshold channel number out of range: " << channelNum;
        return;
    }
    QCPItemStraightLine *line = lines[size_t(channelNum)];
    if (!line)
        return;
    // Tested before the graph count, so that a line can be hidden even when its channel has no
    // graph. Showing one needs the graph for its colour.
    if (!state) {
        line->setVisible(false);
        return;
    }
    if (channelNum >= m_plot->graphCount())
        return;
    QPen pen;
    pen.setColor(m_plot->graph(channelNum)->pen().color());
    pen.setStyle(Qt::DashDotLine);
    pen.setWidth(2);
    line->setPen(pen);
    line->point1->setCoords(0, value);
    line->point2->setCoords(1, value);
    // Nothing is redrawn here; the line appears with the next replot.
    line->setVisible(true);
}

void CCustomPlot::setThresholdLineMax(int channelNum, bool state, double value)
{
    setThresholdLine(m_maxLines, channelNum, state, value);
}

void CCustomPlot::setThresholdLineMin(int channelNum, bool state, double value)
{
    setThresholdLine(m_minLines, channelNum, state, value);
}

// ---- fonts, language, flags ---------------------------------------------------

void CCustomPlot::setFontSize(int size)
{
    QFont font;
    // The size only picks between two fonts: from 30 on Arial at 20 pixels, below that the
    // application's default font.
    if (size >= 30) {
        font = QFont(QStringLiteral("Arial"));
        font.setPixelSize(20);
    }
    for (QCPAxis *axis : {m_plot->xAxis, m_plot->yAxis}) {
        axis->setTickLabelFont(font);
        axis->setLabelFont(font);
    }
    // Two passes so that the axis rect takes the new label sizes.
    for (double lower : {1.0, 0.0}) {
        m_plot->xAxis->setRange(lower, lower + 5);
        m_plot->yAxis->setRange(lower, lower + 5);
        m_plot->replot(QCustomPlot::rpRefreshHint);
        m_plot->rescaleAxes(false);
    }
}

void CCustomPlot::updateLanguage()
{
    m_menu->updateLanguage();
    m_axisDialog->updateLanguage();
    // The time axis label of m_plot stays empty; its text goes out as a signal instead.
    emit sendXAxisLabelText(tr("h:min:sec.msec"));
    showUnit();
}

void CCustomPlot::showUnit()
{
    // The unit of a loaded file takes precedence until clearPlot() or unitChanged() empties it.
    m_plot->yAxis->setLabel(m_fileUnit.isEmpty() ? m_data->unitText : m_fileUnit);
}

void CCustomPlot::unitChanged()
{
    // The old points are values in the former unit and would be misread on the relabelled axis.
    // Time zero stays, so new points go on at the current time.
    clearGraphs();
    m_fileUnit.clear();
    showUnit();
    // Shown at once, also while no sample comes to repaint the plot.
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

void CCustomPlot::setUpdateAllowed(bool up)
{
    // While false, live samples are dropped and the crosshair stands still, but rows of a
    // recording still enter through replotData().
    m_updateAllowed = up;
}

void CCustomPlot::disableReplot()
{
    // Holds back repaints only: samples still enter the graphs and show up with the first repaint
    // due after replotting is enabled again.
    m_replotDisabled = true;
}

void CCustomPlot::enableReplot()
{
    m_replotDisabled = false;
}

void CCustomPlot::setReplotDisabled(bool _disabled)
{
    m_replotDisabled = _disabled;
}

void CCustomPlot::showCtxMenu(QPoint pos)
{
    m_menu->popup(m_plot->mapToGlobal(pos));
}

// ---- loading a recording ------------------------------------------------------

void CCustomPlot::showParseError()
{
    QMessageBox::critical(nullptr, tr("Error"), tr("Error parsing the file."), QMessageBox::Ok);
}

void CCustomPlot::loadPlotDataCSV(QString filename)
{
    CRecordingLines lines;
    if (!lines.openCsv(filename)) {
        qCWarning(lcViews) << lines.errorString();
        return;
    }
    loadRecording(lines);
}

void CCustomPlot::loadPlotDataXLS(QString filename)
{
    CRecordingLines lines;
    if (!lines.openXls(filename)) {
        qCWarning(lcViews) << filename << lines.errorString();
        showParseError();
        return;
    }
    loadRecording(lines);
}

void CCustomPlot::loadRecording(CRecordingLines &lines)
{
    QStringList head;
    QString line;
    // The size is tested first, so that no line beyond the header is taken; the loop over the rows
    // below goes on right where this one stops.
    while (head.size() < CPlotFileParser::kHeaderLines && lines.next(line))
        head.append(line);
    CPlotFileParser::Header header;
    const bool parsed = CPlotFileParser::parseHeader(head, header);
    qCDebug(lcViews) << "Channel" << header.fieldChannels;
    qCDebug(lcViews) << "TotalChannel" << header.graphs();
    // Returns before clearPlot(), so a file with an unusable header leaves the present plot as it
    // is.
    if (!parsed) {
        showParseError();
        return;
    }
    qCDebug(lcViews) << "Unit" << header.unit;
    for (int j = 0; j < header.offsets.size(); ++j)
        qCDebug(lcViews) << "Offset" << j << header.offsets.at(j);

    for (int c = 0; c < header.graphOfColumn.size(); ++c) {
        if (header.graphOfColumn.at(c) == CPlotFileParser::kLeftOut)
            qCInfo(lcViews).nospace() << "Value column " << c + 1 << " " << header.columnTitles.at(c)
                                      << " has no graph: left out";
    }

    // Must come before the file's unit is set, because it empties m_fileUnit. It also sets the
    // start time to -1, which makes the first row of the file time zero.
    clearPlot();
    // The file's values are in the unit its header names.
    m_fileUnit = header.unit;
    showUnit();
    // The graphs of a live measurement of the device the file was recorded from.
    buildGraphs(rightAxisByIndex(header.channels), header.hasTotal);
    emit sendRange(m_plot->xAxis->range());
    m_built = true;
    m_plot->replot(QCustomPlot::rpRefreshHint);

    // The rows arrive faster than any repaint: one repaint at the end.
    m_loading = true;
    RawDllData row;
    bool untitledLogged = false;
    while (lines.next(line)) {
        bool untitled = false;
        // A row that cannot be parsed is skipped and the load goes on.
        if (!CPlotFileParser::parseRow(line, header, row, &untitled))
            continue;
        if (untitled && !untitledLogged) {
            untitledLogged = true;
            qCInfo(lcViews) << "Columns without a title have no graph: left out";
        }
        replotData(row);
    }
    m_loading = false;
    // m_lastReplotTime stays at 0 during the load, so rows from the first interval on keep
    // updating m_pendingElapsed, and this one repaint shows the end of the recording.
    if (m_repaintPending)
        runRepaint();
    // A read error part way is reported only after the rows read before it have been drawn.
    if (!lines.errorString().isEmpty()) {
        qCWarning(lcViews) << lines.errorString();
        showParseError();
    }
}

void CCustomPlot::replotData(RawDllData _data)
{
    // Unlike replot(), this writes each row as its own point, without averaging or trimming, and
    // does not compute the total: each graph takes the value at its own index.
    if (m_plot->graphCount() < 1)
        return;
    qCDebug(lcPlotRows) << "update";
    if (m_data->plotStartTime == -1)
        m_data->plotStartTime = _data.time;
    const qint32 e = elapsedSince(m_data->plotStartTime, _data.time);
    // A negative count stays negative, -1 giving min(65535, -1) = -1, so the loop writes nothing.
    const int n = qMin(int(quint16(_data.count)), _data.count);
    for (int q = 0; q < n && q < m_plot->graphCount(); ++q)
        addPoint(q, e / 1000.0, double(_data.values[q]));
    repaintStep(e);
}
