/*
 * Draws the same points once through the canvas and once through the plot library and compares the
 * pictures. For lines the canvas takes over, a pixel may be off by one in each direction; for what
 * it leaves to the library, the pictures have to be identical. Further tests check values far
 * outside the view and the order in which graphs and items cover each other. A test also asks the
 * canvas whether it takes the graph, since an unnoticed fallback to the library would make the
 * comparison pass without testing anything.
 */
#include "bareplot.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <limits>
#include <functional>

namespace {

constexpr int kWidth = BarePlot::kWidth;
constexpr int kHeight = BarePlot::kHeight;

constexpr auto dark = &BarePlot::dark;

// A dark pixel of one picture that has none in the other within a pixel,
// or a null point.
QPoint strayPixel(const QImage &from, const QImage &in)
{
    for (int y = 0; y < from.height(); ++y)
        for (int x = 0; x < from.width(); ++x) {
            // Only dark pixels of the first picture are looked up, so the check is one-sided and
            // callers run it both ways to find added as well as lost pixels.
            if (!dark(from, x, y))
                continue;
            bool near = false;
            // At the border this asks for positions one pixel outside the picture, so dark has to
            // accept them.
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = dark(in, x + dx, y + dy);
            if (!near)
                return QPoint(x, y);
        }
    // A pixel found has coordinates from 0 up, so callers test for x below 0 to learn that there
    // was none.
    return QPoint(-1, -1);
}

bool anyDark(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (dark(image, x, y))
                return true;
    return false;
}

using Signal = std::function<double(int k, QRandomGenerator &rng)>;

} // namespace

// Lets a test data column hold the function objects.
Q_DECLARE_METATYPE(Signal)

class TstCPlotCanvas : public QObject
{
    Q_OBJECT
private slots:
    void drawsTheLineThePainterDraws_data();
    void drawsTheLineThePainterDraws();
    void reachesTheEdgesFromValuesBeyondAnyPixel();
    void keepsTheOrderTheColoursAndWhatLiesOver();
    void leavesWhatItCannotDrawToThePlotLibrary_data();
    void leavesWhatItCannotDrawToThePlotLibrary();
};

void TstCPlotCanvas::drawsTheLineThePainterDraws_data()
{
    QTest::addColumn<Signal>("signal");
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("firstKey");
    QTest::addColumn<double>("lastKey");
    const Signal noise([](int, QRandomGenerator &rng) { return rng.bounded(60.0) - 30; });
    const Signal sine([](int k, QRandomGenerator &rng) { return 20 * std::sin(k / 300.0) + rng.bounded(2.0); });
    // keys 0..200 over 700 pixels, values -50..50 over 300
    QTest::newRow("far apart, steep and flat") << noise << 60 << 0.0 << 200.0;
    QTest::newRow("about a point per column") << noise << 700 << 0.0 << 200.0;
    QTest::newRow("a few points per column") << sine << 3000 << 0.0 << 200.0;
    // 30000 points over 700 columns are about 43 each; the next row has about 286 each.
    QTest::newRow("dozens of points per column") << sine << 30000 << 0.0 << 200.0;
    QTest::newRow("hundreds of points per column, from their extremes") << sine << 200000 << 0.0 << 200.0;
    // The sine peaks at 160 while only -50 to 50 is shown, so the line leaves and enters the
    // picture again and again.
    QTest::newRow("beyond the values shown") << Signal([](int k, QRandomGenerator &) {
        return 160 * std::sin(k / 40.0);
    }) << 2000 << 0.0 << 200.0;
    QTest::newRow("beyond the keys shown") << noise << 300 << -80.0 << 290.0;
    QTest::newRow("gaps") << Signal([](int k, QRandomGenerator &rng) {
        return k % 97 == 0 ? qQNaN() : 25 * std::sin(k / 50.0) + rng.bounded(3.0);
    }) << 2000 << 0.0 << 200.0;
    // One value unit is 3 pixels, so 10 lies at (50 - 10) * 3 = 120 and -20 + 1/3 at 209. Both are
    // whole numbers, where rounding could pick either neighbouring row.
    QTest::newRow("flat on a row's edge") << Signal([](int k, QRandomGenerator &) {
        return (k / 250) % 2 ? 10.0 : -20.0 + 1.0 / 3;
    }) << 2000 << 0.0 << 200.0;
    // Single points among hundreds in a column vanish if the drawing thins out points without
    // keeping the extremes.
    QTest::newRow("single spikes in a flat line") << Signal([](int k, QRandomGenerator &) {
        return k % 12345 == 777 ? 45.0 : (k % 23456 == 999 ? -45.0 : 0.0);
    }) << 200000 << 0.0 << 200.0;
}

void TstCPlotCanvas::drawsTheLineThePainterDraws()
{
    QFETCH(Signal, signal);
    QFETCH(int, points);
    QFETCH(double, firstKey);
    QFETCH(double, lastKey);
    BarePlot live;
    BarePlot all;
    // The cast relies on add(true) making a CPlotGraph; add(false) gives the plain graph used as
    // reference.
    auto *graph = static_cast<CPlotGraph *>(live.add(true));
    QCPGraph *reference = all.add(false);
    live.paintThroughCanvas();
    QRandomGenerator rng(11);
    for (int k = 0; k < points; ++k) {
        // Dividing by points - 1 puts the last point exactly on lastKey.
        const double key = firstKey + k * (lastKey - firstKey) / (points - 1);
        // The value is drawn once and given to both graphs, since a second call would move the
        // generator on and give different data.
        const double value = signal(k, rng);
        graph->addPoint(key, value);
        reference->addData(key, value);
    }
    const QImage got = live.draw(QCPRange(0, 200), QCPRange(-50, 50));
    QPixmap target(kWidth, kHeight);
    QCPPainter painter(&target);
    // Without this check a canvas that declined the graph would still match, because the library
    // would have drawn both pictures.
    QVERIFY(live.canvas->takes(&painter, *graph));
    const QImage want = all.draw(QCPRange(0, 200), QCPRange(-50, 50));
    // Two empty pictures would match as well, so the reference has to show something.
    QVERIFY(anyDark(want));
    const QPoint added = strayPixel(got, want);
    QVERIFY2(added.x() < 0,
             qPrintable(QStringLiteral("pixel %1,%2 lit far from the line").arg(added.x()).arg(added.y())));
    const QPoint lost = strayPixel(want, got);
    QVERIFY2(lost.x() < 0, qPrintable(QStringLiteral("pixel %1,%2 of the line not lit").arg(lost.x()).arg(lost.y())));
}

// Spikes to values far beyond any pixel, where the painter's own line loses
// its precision: each still runs from the line to the edge.
void TstCPlotCanvas::reachesTheEdgesFromValuesBeyondAnyPixel()
{
    BarePlot live;
    auto *graph = static_cast<CPlotGraph *>(live.add(true));
    live.paintThroughCanvas();
    // the largest a device's value can be, and larger
    const double spikes[] = {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), 1e300, -1e300};
    QVector<double> spikeKeys;
    for (int k = 0; k < 2000; ++k) {
        const double key = k * 0.1;
        // Spikes come at k = 100, 300 and so on, and k / 200 counts them from 0. The check below
        // can therefore use i % 4 to find the same spike value.
        const bool spike = k % 200 == 100;
        graph->addPoint(key, spike ? spikes[(k / 200) % 4] : 10 * std::sin(k / 30.0));
        if (spike)
            spikeKeys << key;
    }
    const QImage image = live.draw(QCPRange(0, 200), QCPRange(-50, 50));
    // Points are 0.1 apart and a column covers about 0.29, so the unbroken line has to light each
    // column, those beside the spikes included.
    for (int x = 0; x < kWidth; ++x) {
        bool lit = false;
        for (int y = 0; y < kHeight && !lit; ++y)
            lit = dark(image, x, y);
        QVERIFY2(lit, qPrintable(QStringLiteral("column %1 empty").arg(x)));
    }
    for (int i = 0; i < spikeKeys.size(); ++i) {
        // the plot library clips its graphs one row above the bottom
        const int edge = spikes[i % 4] > 0 ? 0 : kHeight - 2;
        // The column is cut to a whole number, so the neighbours on both sides count too.
        const int x = int(live.plot.xAxis->coordToPixel(spikeKeys[i]));
        QVERIFY2(dark(image, x - 1, edge) || dark(image, x, edge) || dark(image, x + 1, edge),
                 qPrintable(QStringLiteral("spike at column %1 does not reach row %2").arg(x).arg(edge)));
    }
}

// Two graphs on one line up to the middle, a hidden one and a line laid
// over them: the later graph lies over the earlier, the hidden one shows
// nowhere, the line over both.
void TstCPlotCanvas::keepsTheOrderTheColoursAndWhatLiesOver()
{
    BarePlot live;
    auto *rising = static_cast<CPlotGraph *>(live.add(true, Qt::red));
    auto *falling = static_cast<CPlotGraph *>(live.add(true, Qt::blue));
    auto *hidden = static_cast<CPlotGraph *>(live.add(true, Qt::green));
    for (int k = 0; k <= 1000; ++k) {
        rising->addPoint(k * 0.2, -40 + k * 0.08);
        // Both lines rise from -40 to 0 until k = 500. After that this one falls back to -40 while
        // the other goes on to 40.
        falling->addPoint(k * 0.2, k <= 500 ? -40 + k * 0.08 : 40 - k * 0.08);
        hidden->addPoint(k * 0.2, 0);
    }
    hidden->setVisible(false);
    live.paintThroughCanvas();
    // The item is created after the canvas is in place and so belongs above it.
    auto *over = new QCPItemStraightLine(&live.plot);
    over->setPen(QPen(Qt::black));
    over->point1->setCoords(50, -50);
    over->point2->setCoords(50, 50);
    const QCPRange keys(0, 200);
    const QCPRange values(-50, 50);
    // Each graph is drawn alone first, to learn which pixels it covers. Only then can the common
    // picture show which one won at a shared pixel.
    falling->setVisible(false);
    const QImage risingAlone = live.draw(keys, values);
    falling->setVisible(true);
    rising->setVisible(false);
    const QImage fallingAlone = live.draw(keys, values);
    rising->setVisible(true);
    const QImage image = live.draw(keys, values);
    int red = 0;
    int blue = 0;
    int shared = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The mask drops the alpha byte so that only the colour is compared.
            const QRgb p = image.pixel(x, y) & 0xffffff;
            red += p == 0xff0000;
            blue += p == 0x0000ff;
            QVERIFY2(p != 0x00ff00, "the hidden graph drawn");
            // where both lie, the later one
            if ((risingAlone.pixel(x, y) & 0xffffff) == 0xff0000 && (fallingAlone.pixel(x, y) & 0xffffff) == 0x0000ff) {
                ++shared;
                // The column of the black line is exempt, since the line covers both graphs there.
                QVERIFY2(p == 0x0000ff || x == int(live.plot.xAxis->coordToPixel(50)),
                         qPrintable(QStringLiteral("%1,%2 where both lie: %3").arg(x).arg(y).arg(p, 6, 16)));
            }
        }
    // the rising graph shows on its own half, the falling one on all
    QVERIFY(red > kWidth / 4);
    QVERIFY(blue > kWidth / 2);
    QVERIFY(shared > kWidth / 4);
    // the line made after the canvas lies over both graphs
    const int lineX = int(live.plot.xAxis->coordToPixel(50));
    for (int y = 0; y < kHeight; ++y) {
        // Under an opaque line at key 50 a pixel is black, or white where the line leaves it free.
        // Red or blue would mean a graph was painted over the line.
        const QRgb p = image.pixel(lineX, y) & 0xffffff;
        QVERIFY2(p == 0 || p == 0xffffff, qPrintable(QStringLiteral("row %1 under the line: %2").arg(y).arg(p, 6, 16)));
    }
}

// Marks, another line style, a translucent or wide pen and a scaled export
// are drawn by the plot library, pixel for pixel as a plain graph.
void TstCPlotCanvas::leavesWhatItCannotDrawToThePlotLibrary_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("marks") << "marks";
    QTest::newRow("steps") << "steps";
    QTest::newRow("translucent pen") << "translucent";
    QTest::newRow("wide pen") << "wide";
    QTest::newRow("export at twice the size") << "scaled";
}

void TstCPlotCanvas::leavesWhatItCannotDrawToThePlotLibrary()
{
    QFETCH(QString, change);
    BarePlot live;
    BarePlot plain;
    // The first graph goes through the canvas and the second never does; both get the same points
    // and the same change.
    QCPGraph *graphs[2] = {live.add(true), plain.add(false)};
    live.paintThroughCanvas();
    QRandomGenerator rng(5);
    for (int k = 0; k < 300; ++k) {
        const double value = rng.bounded(80.0) - 40;
        for (QCPGraph *graph : graphs) {
            graph->addData(k * 200.0 / 299, value);
            if (change == "marks")
                graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, 6));
            else if (change == "steps")
                graph->setLineStyle(QCPGraph::lsStepLeft);
            else if (change == "translucent")
                graph->setPen(QPen(QColor(0, 0, 0, 128)));
            else if (change == "wide")
                graph->setPen(QPen(Qt::black, 3));
        }
    }
    const double scale = change == "scaled" ? 2.0 : 1.0;
    // The scaled row changes the export and not the graph, so a painter at normal size could not
    // show a refusal. For that row the picture comparison alone decides.
    if (change != "scaled") {
        QPixmap target(kWidth, kHeight);
        QCPPainter painter(&target);
        QVERIFY(!live.canvas->takes(&painter, *static_cast<CPlotGraph *>(graphs[0])));
    }
    // Images are compared exactly, without the one-pixel tolerance used for lines the canvas draws
    // itself.
    QCOMPARE(live.draw(QCPRange(0, 200), QCPRange(-50, 50), scale),
             plain.draw(QCPRange(0, 200), QCPRange(-50, 50), scale));
}

QTEST_MAIN(TstCPlotCanvas)
#include "tst_cplotcanvas.moc"
