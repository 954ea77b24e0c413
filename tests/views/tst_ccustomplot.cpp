/*
 * Feeds a live plot hand-made samples and checks the graphs, axes, items and signals it leaves.
 * Most tests build a PlotFixture, call clearPlot so that the next sample sets the start time, push
 * samples through replot and compare with figures worked out by hand. Sample times are in
 * milliseconds, while graph keys are seconds since that start. A slot ending in _data supplies the
 * rows for the slot of the same name. Tests that count repaints also depend on when the event loop
 * runs, so they call processEvents or QTRY_COMPARE only at chosen places.
 */
#include "plotfixture.h"
#include "testworkdir.h"

#include <QMouseEvent>
#include <QThread>
#include <QtTest>

#include <cmath>

class TstCCustomPlot : public QObject
{
    Q_OBJECT
private slots:
    void buildPlacesChannelsOnTheirAxes();
    void intakeAverages_data();
    void intakeAverages();
    void overloadedChannelGivesNoPointAndNoTotal();
    void samplesBeforeBuildOrUpdateAreDropped();
    void elapsedTimeWrapsWithTheDeviceClock();
    void repaintIsThrottledBySampleTime();
    void timeWindowScrolls();
    void slowRepaintsAreCoalesced();
    void trimKeepsTheLastTwentyMinutes_data();
    void trimKeepsTheLastTwentyMinutes();
    void clearingResetsTheTrimTime();
    void yFitUsesEachGraphsValueAxis_data();
    void yFitUsesEachGraphsValueAxis();
    void yFitOfFlatAndNegativeSignals();
    void channelIdsOutsideTheGraphsAreIgnored();
    void thresholdLines();
    void thresholdOutOfRangeOnlyLogs();
    void channelConfigColoursTheFirstGraphs();
    void saveCopyTakesGraphsAxesAndLabels();
    void crosshairFollowsTheMouse();
    void stylesGridAndScaling();
    void fontSizeFollowsGuiSize();

private:
    // Belongs to the test object, so it exists before any slot runs. The font test writes
    // ConfigFile.ini through it and removes the file again, because a file left behind would be
    // read by plots built later.
    TestWorkDir m_work;
};

// Graphs are numbered by channel, with the total after the last one: 6 fields and 2 temperatures
// give 8 channels and 9 graphs.
void TstCCustomPlot::buildPlacesChannelsOnTheirAxes()
{
    PlotFixture f(6, 2);
    QCOMPARE(f.live()->graphCount(), 9);
    // The channels come in groups of four, three fields and then a temperature, so indices 3 and 7
    // belong to the right axis.
    for (int i = 0; i < 8; ++i)
        QCOMPARE(f.graph(i)->valueAxis(), (i == 3 || i == 7) ? f.live()->yAxis2 : f.live()->yAxis);
    QCOMPARE(f.graph(8)->valueAxis(), f.live()->yAxis);
    // MChannelStruct(3) has four entries: graph 8 keeps palette colour 8
    QCOMPARE(f.graph(8)->pen().color(), QColor(Qt::white));
    QCOMPARE(f.graph(0)->lineStyle(), QCPGraph::lsLine);

    // Without channels only the total is left, 0 + 0 + 1 graphs, and it takes index 0 on the left
    // axis.
    PlotFixture none(0, 0);
    QCOMPARE(none.live()->graphCount(), 1);
    QCOMPARE(none.graph(0)->valueAxis(), none.live()->yAxis);

    // a given number of graphs, no BTotal of its own
    QList<QCPRange> sent;
    connect(f.plot.get(), &CCustomPlot::sendRange, this, [&sent](QCPRange r) { sent.append(r); });
    // A number as argument sets the graph count directly, while a bool works from the device
    // layout. Graph 3 still goes to the right axis, as it does in a full build.
    f.plot->updateDisplay(4);
    QCOMPARE(f.live()->graphCount(), 4);
    QCOMPARE(f.graph(3)->valueAxis(), f.live()->yAxis2);
    QCOMPARE(sent.size(), 1);
    // With false the four graphs stay as they are, yet the range is sent again, which makes the
    // second entry in the list.
    f.plot->updateDisplay(false);
    QCOMPARE(f.live()->graphCount(), 4);
    QCOMPARE(sent.size(), 2);
}

void TstCCustomPlot::intakeAverages_data()
{
    QTest::addColumn<int>("amount");
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("points");
    // Keys are in seconds, so the sample k = 24 at 10 ms steps has key 0.24.
    QTest::addColumn<double>("lastKey");
    QTest::addColumn<double>("lastBx");
    // samples k = 0.. at 10 ms steps with Bx = k
    QTest::newRow("amount 0: every sample") << 0 << 25 << 25 << 0.24 << 24.0;
    QTest::newRow("amount 1: every sample") << 1 << 25 << 25 << 0.24 << 24.0;
    // Samples 0 to 9 and 10 to 19 fill two windows, and the last five stay in an open one. The
    // second mean is (10 + 19) / 2 = 14.5, but its key is 0.19, the time of the sample that closed
    // the window and not the middle of it.
    QTest::newRow("amount 10: every tenth") << 10 << 25 << 2 << 0.19 << 14.5;
}

// For amount 10 the expected total is sqrt(14.5 * 14.5 + 9 + 16), about 15.34. It is taken from
// the means and is not itself a mean of the totals of single samples.
void TstCCustomPlot::intakeAverages()
{
    QFETCH(int, amount);
    QFETCH(int, samples);
    QFETCH(int, points);
    QFETCH(double, lastKey);
    QFETCH(double, lastBx);
    PlotFixture f(3, 1);
    f.data.plotAverage = amount;
    f.plot->clearPlot();
    for (int k = 0; k < samples; ++k)
        f.plot->replot(sample(1000 + 10 * k, {float(k), 3.0f, 4.0f, 21.0f}));
    // Three fields, one temperature and the total make five graphs, and a finished window adds one
    // point to each of them.
    for (int g = 0; g < 5; ++g)
        QCOMPARE(f.points(g), points);
    // constEnd points past the last point, so one step back needs a graph that is not empty. The
    // count check above ensures that, since the rows expect at least two points.
    const QCPGraphData last = *(f.graph(0)->data()->constEnd() - 1);
    QCOMPARE(last.key, lastKey);
    QCOMPARE(last.value, lastBx);
    // Channel 3 is constant, so its mean is 21 whatever the window length.
    QCOMPARE((f.graph(3)->data()->constEnd() - 1)->value, 21.0);
    // BTotal from this window's means of channels 0 to 2
    QCOMPARE((f.graph(4)->data()->constEnd() - 1)->value, std::sqrt(lastBx * lastBx + 9.0 + 16.0));
}

void TstCCustomPlot::overloadedChannelGivesNoPointAndNoTotal()
{
    PlotFixture f(3, 1);
    f.data.plotAverage = 3;
    f.plot->clearPlot();
    // Channel 1 is overloaded throughout; channel 0 completes the window.
    for (int k = 0; k < 3; ++k)
        f.plot->replot(sample(10 * k, {1.0f, 9.0f, 2.0f, 20.0f}, {1, 2, 1, 1}));
    // Three usable values in channel 0 reach the amount of 3 and close the window. Channel 1, with
    // status 2 in each sample, gets no point from it, while the other channels still do.
    QCOMPARE(f.points(0), 1);
    QCOMPARE(f.points(1), 0);
    QCOMPARE(f.points(2), 1);
    // The total needs all three field channels, so one missing mean suppresses it instead of
    // giving a smaller value.
    QCOMPARE(f.points(4), 0);
    // the window's sums start over: the next window is complete again
    for (int k = 3; k < 6; ++k)
        f.plot->replot(sample(10 * k, {5.0f, 5.0f, 5.0f, 20.0f}));
    QCOMPARE(f.points(1), 1);
    // Exactly 5.0 shows that none of the three earlier values of 9.0 was carried into this window.
    QCOMPARE(f.graph(1)->data()->constBegin()->value, 5.0);
    QCOMPARE(f.points(4), 1);

    // A window in which no value index reaches the amount stays open.
    f.plot->replot(sample(70, {1.0f, 1.0f, 1.0f, 1.0f}, {0, 0, 0, 2}));
    // Two samples, the second without any value, are fewer than the three a window takes, so graph
    // 0 keeps the two points of the earlier windows.
    f.plot->replot(sample(80, {}));
    QCOMPARE(f.points(0), 2);
}

// A plot takes samples only when it has graphs and updates are allowed. The plot is made by hand
// here because PlotFixture does both in its constructor; each condition is then missing once
// before both hold.
void TstCCustomPlot::samplesBeforeBuildOrUpdateAreDropped()
{
    QWidget parent;
    CData data;
    data.blockGeometry.fieldChannels = 3;
    CCustomPlot plot(&parent, &data);
    QCOMPARE(data.plotStartTime, 0);
    plot.setUpdateAllowed(true);
    plot.replot(sample(5, {1, 2, 3}));
    plot.updateDisplay(true);
    // Now the graphs exist but the permission is gone, the reverse of the first sample's case.
    plot.setUpdateAllowed(false);
    plot.replot(sample(6, {1, 2, 3}));
    // Checked before the third sample, so that a late arrival of either dropped sample cannot be
    // mistaken for it.
    for (int g = 0; g < plot.getWidgetPlot()->graphCount(); ++g)
        QCOMPARE(plot.getWidgetPlot()->graph(g)->data()->size(), 0);
    plot.setUpdateAllowed(true);
    plot.replot(sample(7, {1, 2, 3}));
    QCOMPARE(plot.getWidgetPlot()->graph(0)->data()->size(), 1);
}

void TstCCustomPlot::elapsedTimeWrapsWithTheDeviceClock()
{
    PlotFixture f(3, 0);
    f.plot->clearPlot();
    f.plot->replot(sample(2147483600, {1, 1, 1}));
    // The first sample after clearPlot becomes the time base, so its own key is 0.
    QCOMPARE(f.data.plotStartTime, 2147483600);
    // the device clock passes the top of its 32-bit range
    f.plot->replot(sample(-2147483596, {2, 2, 2}));
    // 2147483600 + 100 exceeds 2147483647 and wraps to -2147483596. The difference has to be taken
    // modulo 2^32 to give 100 ms; in a wider type it would be about -4294967 s and the point would
    // land far to the left.
    QCOMPARE((f.graph(0)->data()->constEnd() - 1)->key, 0.1);
}

void TstCCustomPlot::repaintIsThrottledBySampleTime()
{
    PlotFixture f(3, 1);
    f.plot->clearPlot();
    // No events are processed in this test, so a replot the plot library has queued cannot run,
    // and the count holds only repaints made directly from replot.
    QSignalSpy repaints(f.live(), &QCustomPlot::afterReplot);
    f.plot->replot(sample(5000, {1, 2, 3, 20}));
    QCOMPARE(repaints.count(), 0); // e = 0
    for (int t = 10; t < 100; t += 10)
        f.plot->replot(sample(5000 + t, {1, 2, 3, 20}));
    // These nine samples reach at most 90 ms after the start, short of the 100 ms step; the one at
    // 5100 reaches it.
    QCOMPARE(repaints.count(), 0);
    f.plot->replot(sample(5100, {1, 2, 3, 20}));
    QCOMPARE(repaints.count(), 1);
    f.plot->replot(sample(5150, {1, 2, 3, 20}));
    // The interval runs from the last repaint at 5100, so 50 ms later nothing is due yet.
    QCOMPARE(repaints.count(), 1);

    // While a page slides the samples still land, unpainted.
    f.plot->disableReplot();
    f.plot->replot(sample(5300, {1, 2, 3, 20}));
    QCOMPARE(repaints.count(), 1);
    // One sample at 5000, nine up to 5090, then 5100, 5150 and 5300 make 13 points.
    QCOMPARE(f.points(0), 13);
    f.plot->enableReplot();
    // 210 ms have passed since the repaint at 5100, so the first sample after enableReplot paints
    // at once and shows the point that landed meanwhile.
    f.plot->replot(sample(5310, {1, 2, 3, 20}));
    QCOMPARE(repaints.count(), 2);
}

void TstCCustomPlot::timeWindowScrolls()
{
    PlotFixture f(3, 1);
    QList<QCPRange> sent;
    connect(f.plot.get(), &CCustomPlot::sendRange, this, [&sent](QCPRange r) { sent.append(r); });
    f.plot->clearPlot();
    f.plot->replot(sample(0, {1, 2, 3, 20}));
    f.plot->replot(sample(2500, {1, 2, 3, 20}));
    // The window is 3 s wide by default and stays at the origin while the newest key, here 2.5,
    // still fits.
    QCOMPARE(f.live()->xAxis->range(), QCPRange(0, 3));
    f.plot->replot(sample(4000, {1, 2, 3, 20}));
    // Once the newest key passes the right edge it becomes the edge: 4 - 3 = 1 gives the window
    // from 1 to 4.
    QCOMPARE(f.live()->xAxis->range(), QCPRange(1, 4));
    QVERIFY(!sent.isEmpty());
    QCOMPARE(sent.last(), QCPRange(1, 4));

    // With auto-scale X off the window stays where it is.
    f.plot->setAutoScaleX(false);
    // Horizontal dragging is open to the user only while auto-scale X is off; with it on, each new
    // sample could move the axis away again.
    QVERIFY(f.live()->axisRect()->rangeDrag().testFlag(Qt::Horizontal));
    f.plot->replot(sample(6000, {1, 2, 3, 20}));
    // With scrolling on, the sample at 6 s would have moved the window to 3 to 6.
    QCOMPARE(f.live()->xAxis->range(), QCPRange(1, 4));
    f.plot->setAutoScaleX(true);
    QVERIFY(!f.live()->axisRect()->rangeDrag().testFlag(Qt::Horizontal));
    QVERIFY(!f.live()->axisRect()->rangeZoom().testFlag(Qt::Horizontal));
}

void TstCCustomPlot::slowRepaintsAreCoalesced()
{
    PlotFixture f(3, 1);
    f.plot->clearPlot();
    // Each repaint costs more wall time than the 100 ms of samples it covers.
    QCoreApplication::processEvents(); // the plot library's own queued replot
    // The sleep sits inside the repaint, so the plot sees a repaint that takes at least 120 ms. It
    // is connected after processEvents so that the queued replot neither waits nor counts.
    connect(f.live(), &QCustomPlot::beforeReplot, this, [] { QThread::msleep(120); });
    QSignalSpy repaints(f.live(), &QCustomPlot::afterReplot);
    f.plot->replot(sample(0, {1, 2, 3, 20}));
    f.plot->replot(sample(100, {1, 2, 3, 20}));
    QCOMPARE(repaints.count(), 1);
    for (int t = 200; t <= 1000; t += 100)
        f.plot->replot(sample(t, {1, 2, 3, 20}));
    // Each of these nine samples is 100 ms after the one before and so due by sample time. The
    // repaint is put off to the event loop, which does not run here, so the count stays at 1.
    QCOMPARE(repaints.count(), 1);
    QCOMPARE(f.points(0), 11);
    // one pending repaint, with the newest time
    QTRY_COMPARE(repaints.count(), 2);
    QCoreApplication::processEvents();
    // QTRY_COMPARE runs the event loop until the second repaint arrives. Another pending one would
    // be delivered by the extra processEvents and raise the count to 3.
    QCOMPARE(repaints.count(), 2);
    QCOMPARE(f.live()->xAxis->range(), QCPRange(0, 3));
}

void TstCCustomPlot::trimKeepsTheLastTwentyMinutes_data()
{
    QTest::addColumn<int>("held");
    QTest::addColumn<int>("second");
    QTest::addColumn<double>("firstKeyAfter");
    // The cut lies at 1230 - 1200 = 30 s and takes the point at 30 with it, so 31 is the first key
    // left.
    QTest::newRow("500000 points at 1230 s") << 500000 << 1230 << 31.0;
    // The other two rows each miss one condition, one by a single point and one by time, and keep
    // the first point at key 0.
    QTest::newRow("499999 points at 1230 s") << 499999 << 1230 << 0.0;
    QTest::newRow("500000 points at 1200 s") << 500000 << 1200 << 0.0;
}

void TstCCustomPlot::trimKeepsTheLastTwentyMinutes()
{
    QFETCH(int, held);
    QFETCH(int, second);
    QFETCH(double, firstKeyAfter);
    PlotFixture f(3, 0);
    f.plot->clearPlot();
    f.plot->replot(sample(0, {1, 1, 1}));
    // Held at the check: the first point, these, and the new one. One point
    // per whole second first, then the rest packed below 1200 s.
    const int filled = held - 2;
    // Keys have to ascend because addData is told below that they are sorted. They run 1, 2 up to
    // 1198 and then in tiny steps from just above 1198 to 1199, which stays below the new sample's
    // time.
    QVector<double> keys;
    for (int k = 1; k <= filled; ++k)
        keys.append(k <= 1198 ? double(k) : 1198.0 + double(k) / filled);
    const QVector<double> values(keys.size(), 1.0);
    // Points go straight into the graphs, since half a million samples through replot would be
    // slow. The total at index 3 is filled like the three fields so that all four are equally
    // long.
    for (int g = 0; g < 4; ++g)
        f.graph(g)->addData(keys, values, true);
    f.plot->replot(sample(second * 1000, {1, 1, 1}));
    for (int g = 0; g < 4; ++g)
        QCOMPARE(f.graph(g)->data()->constBegin()->key, firstKeyAfter);
}

void TstCCustomPlot::clearingResetsTheTrimTime()
{
    PlotFixture f(3, 0);
    const QVector<double> values(500000, 1.0);
    // Spreads 500000 sorted keys over one second beginning at from, enough to reach the point
    // count at which trimming is considered.
    auto fill = [&](double from) {
        QVector<double> keys(values.size());
        for (int k = 0; k < keys.size(); ++k)
            keys[k] = from + double(k) / keys.size();
        for (int g = 0; g < 4; ++g)
            f.graph(g)->addData(keys, values, true);
    };
    // A long first run: every 30 s a full graph is checked and the trim
    // time moves on, to 3630 s.
    auto longRun = [&] {
        f.plot->clearPlot();
        f.plot->replot(sample(0, {1, 1, 1}));
        // Keys from 5000 on lie later than any sample of the run, so no trim can remove them and
        // the graph is full at every check.
        fill(5000);
        for (int s = 30; s <= 3600; s += 30)
            f.plot->replot(sample(s * 1000, {1, 1, 1}));
        // A failing QVERIFY returns from the lambda only, so the test itself goes on after it.
        QVERIFY(f.points(3) > 500000);
    };
    longRun();

    // The second run trims at its own 1230 s, not after the first run's time.
    for (const bool rebuild : {false, true}) {
        if (rebuild) {
            // The first round has already reset the trim time, so it has to be moved on again
            // before the rebuild is tried.
            longRun();
            f.plot->updateDisplay(true);
            // This branch makes no clearPlot call, so the start time is reset by hand.
            f.data.plotStartTime = -1;
        } else {
            f.plot->clearPlot();
        }
        f.plot->replot(sample(0, {1, 1, 1}));
        fill(0.5);
        f.plot->replot(sample(1230 * 1000, {1, 1, 1}));
        // The filled keys lie between 0.5 and 1.5, all below the cut at 30 s. Only the new point
        // at 1230 s is left, whereas a trim time carried over from the first run would have kept
        // them.
        QCOMPARE(f.points(3), 1);
    }
}

void TstCCustomPlot::yFitUsesEachGraphsValueAxis_data()
{
    QTest::addColumn<int>("temperatures");
    QTest::newRow("with a temperature channel") << 1;
    QTest::newRow("without temperature channels") << 0;
}

void TstCCustomPlot::yFitUsesEachGraphsValueAxis()
{
    QFETCH(int, temperatures);
    PlotFixture f(3, temperatures);
    QList<QCPRange> ranges;
    connect(f.plot.get(), &CCustomPlot::sendRangeList, this,
            [&ranges](QList<QCPRange> r) { ranges = r; });
    // An unusual range that no fit of this data would give, so the row without temperatures can
    // tell an untouched axis from a refitted one.
    f.live()->yAxis2->setRange(-7, 7);
    f.plot->clearPlot();
    for (int k = 0; k <= 20; ++k) {
        const float x = float(k);
        if (temperatures)
            f.plot->replot(sample(100 * k, {x, 30.0f, 40.0f, 20.0f + x / 10}));
        else
            f.plot->replot(sample(100 * k, {x, 30.0f, 40.0f}));
    }
    f.plot->updateYAxis();
    const int total = 3 + temperatures;
    // The list holds one range per graph in graph order, so the total's range comes last.
    QCOMPARE(ranges.size(), total + 1);
    // in the window [0, 3] s: k up to 20 (2 s)
    const double maxTotal = std::sqrt(400.0 + 900.0 + 1600.0);
    QCOMPARE(ranges.at(total).upper, maxTotal);
    const double low = 0;
    const double d = (maxTotal - low) * 0.1;
    // The margin is a tenth of the span on each side. The total peaks at sqrt(2900), about 53.85,
    // so the left axis runs from about -5.39 to 59.24.
    QCOMPARE(f.live()->yAxis->range().upper, maxTotal + d);
    QCOMPARE(f.live()->yAxis->range().lower, low - d);
    if (temperatures) {
        QCOMPARE(ranges.at(3), QCPRange(20, 22));
        // Channel 3 runs from 20 to 22, and a tenth of that span is 0.2. The left axis has no part
        // in this fit.
        QVERIFY(qAbs(f.live()->yAxis2->range().lower - 19.8) < 1e-9);
        QVERIFY(qAbs(f.live()->yAxis2->range().upper - 22.2) < 1e-9);
    } else {
        // no graph on the right axis: it keeps its range
        QCOMPARE(f.live()->yAxis2->range(), QCPRange(-7, 7));
    }
}

void TstCCustomPlot::yFitOfFlatAndNegativeSignals()
{
    PlotFixture f(3, 0);
    MChannelStruct cfg(3);
    // Only graph 0 is shown. The constant 100 of the others and the total would otherwise set the
    // upper end of the fit.
    cfg.states = {true, false, false, false};
    cfg.colors = {Qt::blue, Qt::red, Qt::green, Qt::yellow};
    f.plot->setChannelConfig(cfg);
    f.plot->clearPlot();
    for (int k = 0; k <= 4; ++k)
        f.plot->replot(sample(100 * k, {-5.0f + k, 100, 100}));
    f.plot->updateYAxis();
    // The signal runs from -5 to -1, but the fit reaches up to 0. The span is then 5 and the
    // margin 0.5, which gives -5.5 to 0.5.
    QVERIFY(qAbs(f.live()->yAxis->range().lower + 5.5) < 1e-9);
    QVERIFY(qAbs(f.live()->yAxis->range().upper - 0.5) < 1e-9);

    f.plot->clearPlot();
    f.live()->yAxis->setRange(3, 4);
    for (int k = 0; k <= 4; ++k)
        f.plot->replot(sample(100 * k, {2, 100, 100}));
    f.plot->updateYAxis();
    // A flat signal has no span and so no margin. The lower end goes to the value 2 and the upper
    // end stays at the 4 set above.
    QCOMPARE(f.live()->yAxis->range(), QCPRange(2, 4));

    // auto-scale Y off: the range list is still sent, the axes stay
    QList<QCPRange> ranges;
    connect(f.plot.get(), &CCustomPlot::sendRangeList, this, [&ranges](QList<QCPRange> r) { ranges = r; });
    f.plot->setAutoScaleY(false);
    f.live()->yAxis->setRange(-1, 1);
    f.plot->updateYAxis();
    QCOMPARE(f.live()->yAxis->range(), QCPRange(-1, 1));
    QCOMPARE(ranges.size(), 4);
    // Graph 1 is hidden yet still has its entry, so receivers can index the list by channel.
    QCOMPARE(ranges.at(1), QCPRange(100, 100));
}

void TstCCustomPlot::channelIdsOutsideTheGraphsAreIgnored()
{
    PlotFixture f(6, 2); // 9 graphs
    const QPen before = f.graph(0)->pen();
    // -1 lies before the first graph, 9 is the first index past the end and 20 is well beyond it.
    for (int id : {-1, 9, 20}) {
        f.plot->setChannelState(id, false);
        f.plot->changeGraphColor(Qt::cyan, id);
    }
    for (int g = 0; g < 9; ++g)
        QVERIFY(f.graph(g)->visible());
    QCOMPARE(f.graph(0)->pen(), before);

    // Index 6 is an ordinary channel in the second group and shows that the calls do work for
    // valid ids.
    f.plot->setChannelState(6, false);
    QVERIFY(!f.graph(6)->visible());
    f.plot->changeGraphColor(Qt::cyan, 6);
    QCOMPARE(f.graph(6)->pen().color(), QColor(Qt::cyan));
}

void TstCCustomPlot::thresholdLines()
{
    PlotFixture f(3, 1);
    // Collects the lines in item order, which the fixed indices below rely on. It is called anew
    // after a rebuild because the earlier pointers do not refer to the new lines.
    auto lines = [&f] {
        QList<QCPItemStraightLine *> all;
        for (int i = 0; i < f.live()->itemCount(); ++i)
            if (auto *l = qobject_cast<QCPItemStraightLine *>(f.live()->item(i)))
                all.append(l);
        return all;
    };
    // maximum 0, minimum 0, maximum 1, ... then the two crosshair lines
    QCOMPARE(lines().size(), 12);
    QCPItemStraightLine *max3 = lines().at(6);
    QCPItemStraightLine *min0 = lines().at(1);
    QVERIFY(!max3->visible());
    f.plot->setThresholdLineMax(3, true, 25.0);
    QVERIFY(max3->visible());
    QCOMPARE(max3->point1->valueAxis(), f.live()->yAxis2);
    // A straight line item runs on past both of its points, so the keys 0 and 1 at equal height
    // are enough to cross the whole plot.
    QCOMPARE(max3->point1->coords(), QPointF(0, 25));
    QCOMPARE(max3->point2->coords(), QPointF(1, 25));
    QCOMPARE(max3->pen().style(), Qt::DashDotLine);
    QCOMPARE(max3->pen().width(), 2);
    QCOMPARE(max3->pen().color(), f.graph(3)->pen().color());

    f.plot->setThresholdLineMin(0, true, -3.0);
    QCOMPARE(min0->point1->valueAxis(), f.live()->yAxis);
    f.plot->changeGraphColor(Qt::magenta, 0);
    // Recolouring a graph recolours its threshold line too, but must leave the dash pattern that
    // sets it apart from the signal.
    QCOMPARE(min0->pen().color(), QColor(Qt::magenta));
    QCOMPARE(min0->pen().style(), Qt::DashDotLine);
    f.plot->setThresholdLineMin(0, false, -3.0);
    QVERIFY(!min0->visible());

    // a rebuild gives new hidden lines
    f.plot->updateDisplay(true);
    // The first ten items are the threshold lines; the crosshair pair behind them is left out.
    for (int i = 0; i < 10; ++i)
        QVERIFY(!lines().at(i)->visible());

    // channel 2 has no graph on a device of one total graph only
    PlotFixture none(0, 0);
    auto *max2 = qobject_cast<QCPItemStraightLine *>(none.live()->item(4));
    QVERIFY(max2);
    none.plot->setThresholdLineMax(2, true, 5.0);
    QVERIFY(!max2->visible());
}

void TstCCustomPlot::thresholdOutOfRangeOnlyLogs()
{
    PlotFixture f(3, 1);
    // The expected text has to be announced before the call. The test fails if the message never
    // comes, so this also checks that the call logs.
    QTest::ignoreMessage(QtDebugMsg, "Threshold channel number out of range: 5");
    f.plot->setThresholdLineMax(5, true, 1.0);
    QTest::ignoreMessage(QtDebugMsg, "Threshold channel number out of range: 7");
    f.plot->setThresholdLineMin(7, true, 1.0);
    QTest::ignoreMessage(QtDebugMsg, "Threshold channel number out of range: -1");
    f.plot->setThresholdLineMin(-1, true, 1.0);
    for (int i = 0; i < 10; ++i)
        QVERIFY(!f.live()->item(i)->visible());

    // before any build there are no lines: nothing happens
    QWidget parent;
    CData data;
    // Without updateDisplay the plot has no graphs and no items, so there is no line to look up.
    CCustomPlot unbuilt(&parent, &data);
    unbuilt.setThresholdLineMax(1, true, 1.0);
    QCOMPARE(unbuilt.getWidgetPlot()->itemCount(), 0);
}

void TstCCustomPlot::channelConfigColoursTheFirstGraphs()
{
    PlotFixture f(3, 1); // 5 graphs
    MChannelStruct cfg(2); // 3 entries
    cfg.colors = {Qt::red, Qt::green, Qt::cyan};
    cfg.states = {false, true, false};
    f.plot->setChannelConfig(cfg);
    QCOMPARE(f.graph(0)->pen().color(), QColor(Qt::red));
    QVERIFY(!f.graph(0)->visible());
    QVERIFY(!f.graph(2)->visible());
    // The configuration has three entries for five graphs. Graph 3 lies past its end and keeps the
    // colour and visibility it had.
    QCOMPARE(f.graph(3)->pen().color(), QColor(Qt::yellow)); // palette 3
    QVERIFY(f.graph(3)->visible());

    // the stored configuration is applied again to new graphs
    f.plot->updateDisplay(true);
    QCOMPARE(f.graph(0)->pen().color(), QColor(Qt::red));
    QVERIFY(!f.graph(0)->visible());
}

void TstCCustomPlot::saveCopyTakesGraphsAxesAndLabels()
{
    PlotFixture f(3, 1);
    f.plot->setChannelState(1, false);
    f.plot->clearPlot();
    for (int k = 0; k < 10; ++k)
        f.plot->replot(sample(100 * k, {float(k), 2, 3, 25}));
    // The copy is filled only by this call, so it shows the live plot as it is now and does not
    // follow later samples.
    f.plot->updateDataPlot();
    QCustomPlot *copy = f.plot->getDataPlot();
    QCOMPARE(copy->graphCount(), 5);
    QCOMPARE(copy->size(), f.live()->size());
    QCOMPARE(copy->graph(3)->valueAxis(), copy->yAxis2);
    QCOMPARE(copy->graph(4)->valueAxis(), copy->yAxis);
    QVERIFY(!copy->graph(1)->visible());
    QCOMPARE(copy->graph(0)->pen(), f.graph(0)->pen());
    QCOMPARE(copy->graph(0)->data()->size(), 10);
    QCOMPARE((copy->graph(0)->data()->constEnd() - 1)->value, 9.0);
    QCOMPARE(copy->xAxis->range(), f.live()->xAxis->range());
    QCOMPARE(copy->yAxis->range(), f.live()->yAxis->range());
    QCOMPARE(copy->xAxis->label(), QStringLiteral("h:min:sec.msec"));
    QCOMPARE(copy->yAxis->label(), QStringLiteral("mT"));
    // a second fill replaces, never adds
    f.plot->updateDataPlot();
    // Five again and not ten: the graphs of the first fill must be gone before new ones are added.
    QCOMPARE(copy->graphCount(), 5);
    QCOMPARE(f.plot->getFftPlot()->graphCount(), 1);
}

void TstCCustomPlot::crosshairFollowsTheMouse()
{
    PlotFixture f(3, 1);
    f.plot->clearPlot();
    for (int k = 0; k <= 30; ++k)
        f.plot->replot(sample(100 * k, {1, 2, 3, 20}));
    // Items 0 to 9 are the threshold lines of five graphs, so the crosshair comes at 10 and 11.
    QCPItemStraightLine *vertical = qobject_cast<QCPItemStraightLine *>(f.live()->item(10));
    QCPItemStraightLine *horizontal = qobject_cast<QCPItemStraightLine *>(f.live()->item(11));
    QVERIFY(vertical && horizontal);
    QCOMPARE(vertical->pen().style(), Qt::DotLine);
    const QPoint at(400, 250);
    QMouseEvent move(QEvent::MouseMove, at, f.live()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers the move directly and returns when it is handled, so neither a real
    // pointer nor the event loop is needed.
    QCoreApplication::sendEvent(f.live(), &move);
    QCOMPARE(vertical->point1->coords().x(), f.live()->xAxis->pixelToCoord(400));
    QCOMPARE(vertical->point2->coords().x(), f.live()->xAxis->pixelToCoord(400));
    QCOMPARE(horizontal->point1->coords().y(), f.live()->yAxis->pixelToCoord(250));

    // not while updates are not allowed
    f.plot->setUpdateAllowed(false);
    const QPoint other(200, 100);
    QMouseEvent move2(QEvent::MouseMove, other, f.live()->mapToGlobal(other), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(f.live(), &move2);
    // The second move went to x = 200, so a position still matching 400 shows that it was ignored.
    QCOMPARE(vertical->point1->coords().x(), f.live()->xAxis->pixelToCoord(400));
}

void TstCCustomPlot::stylesGridAndScaling()
{
    PlotFixture f(3, 1);
    f.plot->setLinePlot(QCPGraph::lsStepLeft);
    f.plot->setScatterPlot(QCPScatterStyle::ssDiamond);
    for (int g = 0; g < 5; ++g) {
        QCOMPARE(f.graph(g)->lineStyle(), QCPGraph::lsStepLeft);
        QCOMPARE(f.graph(g)->scatterStyle().shape(), QCPScatterStyle::ssDiamond);
        QCOMPARE(f.graph(g)->scatterStyle().size(), 6.0);
    }
    f.plot->hideGrid(true);
    QVERIFY(!f.live()->xAxis->grid()->visible());
    QVERIFY(!f.live()->yAxis->grid()->visible());
    // The argument says whether to hide, so false shows the finer grid.
    f.plot->hideSubGrid(false);
    QVERIFY(f.live()->yAxis->grid()->subGridVisible());
    // a rebuild gives plain lines again
    f.plot->updateDisplay(true);
    QCOMPARE(f.graph(0)->lineStyle(), QCPGraph::lsLine);
    QCOMPARE(f.graph(0)->scatterStyle().shape(), QCPScatterStyle::ssNone);

    MPlotConfigStruct cfg;
    cfg.xAxisTickStep = 5;
    cfg.xAxisRange = 10;
    f.plot->setPlotConfig(cfg);
    // A range of 10 with a step of 5 needs ticks at both ends and in the middle, 10 / 5 + 1 = 3.
    QCOMPARE(f.live()->xAxis->ticker()->tickCount(), 3);
    QCOMPARE(f.plot->getDataPlot()->xAxis->ticker()->tickCount(), 3);
    QVERIFY(!f.live()->xAxis->tickLabels());
    f.plot->clearPlot();
    f.plot->replot(sample(0, {1, 2, 3, 20}));
    f.plot->replot(sample(12000, {1, 2, 3, 20}));
    // The configured range replaces the default 3 s as window width, so the left edge is 12 - 10 =
    // 2.
    QCOMPARE(f.live()->xAxis->range(), QCPRange(2, 12));

    f.plot->fitToData();
    // fitToData spans all points held, from the first key to the last, whatever window width is
    // set.
    QCOMPARE(f.live()->xAxis->range(), QCPRange(0, 12));

    // a unit change empties the graphs but keeps the time base, and the
    // axis names the new unit at once
    f.data.setUnitValue(1.0);
    f.plot->unitChanged();
    QCOMPARE(f.points(0), 0);
    // The stored start is still that of the sample at 0, so later points continue on the same time
    // axis.
    QCOMPARE(f.data.plotStartTime, 0);
    QCOMPARE(f.live()->yAxis->label(), QStringLiteral("\u00B5T"));
}

void TstCCustomPlot::fontSizeFollowsGuiSize()
{
    PlotFixture f(3, 1);
    f.plot->setFontSize(29);
    QCOMPARE(f.live()->xAxis->tickLabelFont(), QFont());
    // 29 left the default font alone. From 30 on the size is fixed at 20 pixels and does not grow
    // with the GUI size.
    for (int size : {30, 60}) {
        f.plot->setFontSize(size);
        QCOMPARE(f.live()->xAxis->tickLabelFont().family(), QStringLiteral("Arial"));
        QCOMPARE(f.live()->yAxis->labelFont().pixelSize(), 20);
        QCOMPARE(f.live()->yAxis2->labelFont(), QFont());
    }
    // the stored GUI size is taken at construction
    QVERIFY(m_work.writeFile("ConfigFile.ini", "GuiSize=30\n"));
    PlotFixture large(3, 1);
    // The file is removed before the checks, so one that fails cannot leave it behind for other
    // plots.
    QVERIFY(QFile::remove(m_work.filePath("ConfigFile.ini")));
    QCOMPARE(large.live()->xAxis->tickLabelFont().pixelSize(), 20);
    QCOMPARE(large.live()->yAxis->label(), QStringLiteral("mT"));
}

// QTEST_MAIN creates the application object that the widgets need before any can be made. The moc
// file is included because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstCCustomPlot)
#include "tst_ccustomplot.moc"
