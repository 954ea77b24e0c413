/*
 * Checks the live plot's graph against references. Its image must match, to within a pixel, one
 * where a plain graph draws every point, lone far-off points must reach their rows, and its value
 * range must agree with the full scan after points are added or removed. The drawing tests fill
 * graphs through BarePlot, draw them to an image and reduce that to an Extent, which is then
 * compared column by column. Random signals come from fixed seeds, so a failure repeats.
 */
#include "bareplot.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <functional>

namespace {

constexpr int kWidth = BarePlot::kWidth;

// The topmost and lowest dark pixel of each column; -1 in an empty one.
struct Extent
{
    QVector<int> top;
    QVector<int> bottom;

    // Rows are scanned from the top down, so the first dark pixel of a column fixes top and each
    // later one moves bottom. Dark rows 3, 4 and 9 give top 3 and bottom 9; the rows between may
    // have gaps that are not recorded.
    explicit Extent(const QImage &image) : top(image.width(), -1), bottom(image.width(), -1)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (BarePlot::dark(image, x, y)) {
                    if (top[x] < 0)
                        top[x] = y;
                    bottom[x] = y;
                }
    }
    // The extreme of v over the columns x - 1 to x + 1 (a line may fall in
    // the next column by its rounding).
    static int near(const QVector<int> &v, int x, bool lowest)
    {
        // Stays -1 when all the columns looked at are empty. Rows grow downwards, so lowest means
        // the topmost pixel: rows 5, -1 and 3 give 3 with lowest set and 5 without. At the image's
        // edges the window shrinks to two columns.
        int best = -1;
        for (int n = qMax(0, x - 1); n <= qMin(v.size() - 1, x + 1); ++n)
            if (v[n] >= 0 && (best < 0 || (lowest ? v[n] < best : v[n] > best)))
                best = v[n];
        return best;
    }
};

using Signal = std::function<double(int k, QRandomGenerator &rng)>;

} // namespace

// Lets QTest keep a Signal in a data column. The macro specializes a Qt template, so it has to
// stand outside the unnamed namespace and before the first addColumn<Signal>.
Q_DECLARE_METATYPE(Signal)

// A window of many points per pixel column, drawn by the live plot's graph
// from the columns' extremes and by a plain graph from every point.
class TstCPlotGraph : public QObject
{
    Q_OBJECT
private slots:
    void columnsDrawWhatEveryPointDraws_data();
    void columnsDrawWhatEveryPointDraws();
    void everySpikeStaysVisible();
    void valueRangeFollowsAddedAndRemovedPoints_data();
    void valueRangeFollowsAddedAndRemovedPoints();
};

void TstCPlotGraph::columnsDrawWhatEveryPointDraws_data()
{
    QTest::addColumn<Signal>("signal");
    QTest::addColumn<int>("points");
    // Points with keys from 0 to this one are removed before drawing; a negative value removes
    // none.
    QTest::addColumn<double>("trimmedTo");
    const Signal spikes([](int, QRandomGenerator &rng) {
        // One point in 2000 on average jumps by 40 either way, which makes about 100 spikes in
        // 200000 points, on noise between -1 and 1.
        const double spike = rng.bounded(2000) == 0 ? (rng.bounded(2) ? 40.0 : -40.0) : 0.0;
        return rng.bounded(2.0) - 1.0 + spike;
    });
    // A period is about 56500 points or 198 columns, so one column covers only a short piece of
    // the curve.
    const Signal slowSine([](int k, QRandomGenerator &) { return 30 * std::sin(k / 9000.0); });
    // 200 s at 1 kHz over 700 pixels: about 290 points per column
    QTest::newRow("noise with spikes") << spikes << 200000 << -1.0;
    QTest::newRow("slow sine") << slowSine << 200000 << -1.0;
    // A period is about 107 points, so a column of 290 points holds more than two of them and is
    // filled from -30 to 30.
    QTest::newRow("fast sine, a solid band") << Signal([](int k, QRandomGenerator &) {
        return 30 * std::sin(k / 17.0);
    }) << 200000 << -1.0;
    // A step lasts 7919 points or about 27.7 columns, so the jumps fall at different places within
    // their columns.
    QTest::newRow("steps") << Signal([](int k, QRandomGenerator &) { return (k / 7919) % 2 ? 25.0 : -25.0; })
                           << 200000 << -1.0;
    // The cut at 37.3 s falls inside a column, 37.3 * 700 / 200 = 130.55, so one column keeps only
    // part of its points.
    QTest::newRow("trimmed at the front") << Signal([](int k, QRandomGenerator &rng) {
        return 20 * std::sin(k / 3000.0) + rng.bounded(4.0);
    }) << 200000 << 37.3;
    // 66 points per column, the fewest drawn by columns
    QTest::newRow("noise, the fewest points per column") << spikes << 46200 << -1.0;
}

void TstCPlotGraph::columnsDrawWhatEveryPointDraws()
{
    QFETCH(Signal, signal);
    QFETCH(int, points);
    QFETCH(double, trimmedTo);
    BarePlot live;
    BarePlot all;
    auto *liveGraph = static_cast<CPlotGraph *>(live.add(true));
    QCPGraph *allGraph = all.add(false);
    QRandomGenerator rng(7);
    for (int k = 0; k < points; ++k) {
        const double key = k * 200.0 / points;
        // Evaluated once per point and given to both graphs: a second call would advance the
        // generator and the two would hold different data.
        const double value = signal(k, rng);
        liveGraph->addPoint(key, value);
        allGraph->addData(key, value);
    }
    if (trimmedTo >= 0) {
        liveGraph->removePoints(0, trimmedTo);
        allGraph->data()->remove(0, trimmedTo);
    }
    const QCPRange keys(0, 200);
    const QCPRange values(-50, 50);
    const Extent got(live.draw(keys, values));
    const Extent want(all.draw(keys, values));
    for (int x = 0; x < kWidth; ++x) {
        const QString at = QStringLiteral("column %1: %2..%3 drawn, %4..%5 from every point")
                               .arg(x)
                               .arg(got.top[x])
                               .arg(got.bottom[x])
                               .arg(want.top[x])
                               .arg(want.bottom[x]);
        // A column must be empty in both images or in neither. This comes first because the row
        // checks below would misread the -1 of an empty column.
        QVERIFY2((got.top[x] < 0) == (want.top[x] < 0), qPrintable(at));
        if (want.top[x] < 0)
            continue;
        // nothing lost: the highest and lowest point of the column are there
        QVERIFY2(Extent::near(got.top, x, true) <= want.top[x] + 1, qPrintable(at));
        // The neighbouring columns are consulted only on the side that must reach the given row.
        // If want.bottom is 300, some column of x - 1 to x + 1 in the live image has to reach row
        // 299 or lower down.
        QVERIFY2(Extent::near(got.bottom, x, false) >= want.bottom[x] - 1, qPrintable(at));
        // nothing added
        QVERIFY2(got.top[x] >= Extent::near(want.top, x, true) - 1, qPrintable(at));
        QVERIFY2(got.bottom[x] <= Extent::near(want.bottom, x, false) + 1, qPrintable(at));
    }
}

// Single points far off a flat line, some of them on a column's edge.
void TstCPlotGraph::everySpikeStaysVisible()
{
    BarePlot live;
    auto *graph = static_cast<CPlotGraph *>(live.add(true));
    QVector<int> spikes{1, 4999, 77777, 123456, 199998};
    // keys that fall just before and just after a pixel column's edge
    const double perPixel = 200.0 / kWidth;
    for (int column : {100, 350, 600}) {
        // Column 100 starts at point 28571.43, so points 28571 and 28572 lie on either side of its
        // edge. The first is odd and goes up to 45, the second is even and goes down to -45.
        spikes << int(std::floor(column * perPixel * 1000)) << int(std::ceil(column * perPixel * 1000));
    }
    for (int k = 0; k < 200000; ++k)
        graph->addPoint(k / 1000.0, spikes.contains(k) ? ((k % 2) ? 45.0 : -45.0) : 0.0);
    const QImage image = live.draw(QCPRange(0, 200), QCPRange(-50, 50));
    const Extent drawn(image);
    for (int k : qAsConst(spikes)) {
        const int x = int(std::floor(live.plot.xAxis->coordToPixel(k / 1000.0)));
        const int y = int(std::floor(live.plot.yAxis->coordToPixel((k % 2) ? 45.0 : -45.0)));
        // Upward spikes are looked for in the top rows and downward ones in the bottom rows; the
        // flat line at 0 would hide a lost spike from the opposite extreme.
        const int reached = (k % 2) ? Extent::near(drawn.top, x, true) : Extent::near(drawn.bottom, x, false);
        QVERIFY2(std::abs(reached - y) <= 1,
                 qPrintable(QStringLiteral("spike at point %1 (column %2, row %3) drawn to row %4")
                                .arg(k)
                                .arg(x)
                                .arg(y)
                                .arg(reached)));
    }
}

void TstCPlotGraph::valueRangeFollowsAddedAndRemovedPoints_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("appended") << "none";
    QTest::newRow("trimmed from the front") << "front";
    QTest::newRow("cut from the middle") << "middle";
    QTest::newRow("cleared and refilled") << "clear";
    QTest::newRow("a point between others") << "insert";
}

void TstCPlotGraph::valueRangeFollowsAddedAndRemovedPoints()
{
    QFETCH(QString, change);
    QCustomPlot plot;
    auto *graph = new CPlotGraph(plot.xAxis, plot.yAxis);
    QRandomGenerator rng(3);
    // The keys run from 0 to 199.99 in steps of 0.01. The row "appended" matches no branch below
    // and leaves these points as they are.
    for (int k = 0; k < 20000; ++k)
        graph->addPoint(k * 0.01, std::sin(k * 0.01) * 10 + rng.bounded(1.0));
    if (change == "front")
        graph->removePoints(0, 57.123);
    else if (change == "middle")
        graph->removePoints(30, 90);
    else if (change == "insert")
        graph->addPoint(12.345, 1e3);
    else if (change == "clear") {
        graph->clearPoints();
        for (int k = 0; k < 900; ++k)
            graph->addPoint(k, -k);
    }
    // The ranges meet each change differently: after the front is trimmed to 57.123, 0 to 3 is
    // empty and 55 to 61 is cut in part, while the middle cut empties 55 to 61 and leaves a gap in
    // 10 to 100. 150 to 250 reaches past the last key, and the default QCPRange() means no
    // restriction.
    for (const QCPRange &keys : {QCPRange(0, 3), QCPRange(10, 100), QCPRange(55, 61), QCPRange(150, 250), QCPRange()}) {
        bool expectedFound = false;
        bool found = false;
        const QCPRange expected = graph->getValueRange(expectedFound, QCP::sdBoth, keys);
        const QCPRange got = graph->valueRangeIn(keys, found);
        QCOMPARE(found, expectedFound);
        // The bounds mean something only when points were found, so an empty range is compared by
        // its flag alone.
        if (found) {
            QCOMPARE(got.lower, expected.lower);
            QCOMPARE(got.upper, expected.upper);
        }
    }
}

QTEST_MAIN(TstCPlotGraph)
#include "tst_cplotgraph.moc"
