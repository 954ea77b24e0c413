/*
 * Keeps a range index and a graph's data container in step and checks that the index answers as a
 * plain scan does. The index holds no points of its own: it is told of additions and front
 * removals, and is given the container again with each query. One test compares value ranges over
 * key windows with the plot library's result, the other compares extremes over index runs with a
 * merge point by point. Random data comes from fixed seeds, so a failure can be repeated.
 */
#include "cgraphrangeindex.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>

// The index against the plot library's own scan, over the same data.
class TstCGraphRangeIndex : public QObject
{
    Q_OBJECT
private slots:
    void matchesTheLibrarysScan_data();
    void matchesTheLibrarysScan();
    void extremesOfAnyRun_data();
    void extremesOfAnyRun();
};

void TstCGraphRangeIndex::matchesTheLibrarysScan_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("appended only") << "append";
    QTest::newRow("trimmed from the front") << "trim";
    QTest::newRow("a point between others") << "insert";
    // The container gets a point the index is never told of, so the index has to notice this from
    // the data handed in with the query.
    QTest::newRow("changed behind its back") << "outside";
    QTest::newRow("NaN values") << "nan";
    QTest::newRow("cleared and refilled") << "reset";
}

void TstCGraphRangeIndex::matchesTheLibrarysScan()
{
    QFETCH(QString, what);
    QCPGraphDataContainer data;
    CGraphRangeIndex index;
    QRandomGenerator rng(12);
    // The index is told first, because it needs the last key as it was before the new point. An
    // empty container has no last point, so 0 is passed along with the flag.
    auto add = [&](double key, double value) {
        const bool empty = data.isEmpty();
        index.added(key, empty ? 0 : (data.constEnd() - 1)->key, empty, value);
        data.add(QCPGraphData(key, value));
    };
    for (int k = 0; k < 5000; ++k)
        add(k * 0.01, std::sin(k * 0.37) * 100 + rng.bounded(10.0));
    if (what == "trim") {
        const int before = data.size();
        data.remove(0, 17.3);
        // The index takes a number of points, not a key, so the count comes from the sizes before
        // and after.
        index.removedFront(before - data.size());
    } else if (what == "insert") {
        // The key falls between 12.34 and 12.35, so this is no append. The value exceeds all
        // others, and the window from 12.34 to 12.35 gives a wrong upper end if the index misses
        // it.
        add(12.345, 1e6);
    } else if (what == "outside") {
        data.add(QCPGraphData(60, -1e6));
    } else if (what == "nan") {
        // 300 NaN points cover the keys from 50 to 52.99, and one valid value follows at 53.5. The
        // window from 49.99 to 70 has to skip the whole stretch.
        for (int k = 5000; k < 5300; ++k)
            add(k * 0.01, qQNaN());
        add(53.5, 7);
    } else if (what == "reset") {
        data.clear();
        // Keys start again at 0 after the clear, so anything left in the index would refer to
        // points that are gone.
        index.reset();
        for (int k = 0; k < 700; ++k)
            add(k, -k);
    }
    // The windows include one inside a single step, one wider than the data and one that is empty
    // for most rows. The default range at the end means no restriction to the library, and the
    // index has to treat it alike.
    const QList<QCPRange> windows{QCPRange(0, 3), QCPRange(2.555, 41.001), QCPRange(12.34, 12.35),
                                  QCPRange(-10, 1000), QCPRange(49.99, 70), QCPRange(80, 90), QCPRange()};
    for (const QCPRange &w : windows) {
        bool expectedFound = false;
        bool found = false;
        const QCPRange expected = data.valueRange(expectedFound, QCP::sdBoth, w);
        const QCPRange got = index.valueRange(data, w, found);
        // Both have to agree on whether anything was found. If nothing was, the returned ranges
        // carry no meaning and are not compared.
        QVERIFY2(found == expectedFound, qPrintable(QString("window %1 %2").arg(w.lower).arg(w.upper)));
        if (found) {
            QCOMPARE(got.lower, expected.lower);
            QCOMPARE(got.upper, expected.upper);
        }
    }
}

void TstCGraphRangeIndex::extremesOfAnyRun_data()
{
    QTest::addColumn<int>("removed");
    QTest::addColumn<bool>("withNaN");
    QTest::newRow("all points kept") << 0 << false;
    QTest::newRow("some removed, not on a bucket's edge") << 1234 << false;
    QTest::newRow("a long front removed") << 41000 << false;
    QTest::newRow("NaN values") << 100 << true;
}

// The lowest and highest value of runs of every length and place, and the
// key of their first occurrence, against a scan of the points.
void TstCGraphRangeIndex::extremesOfAnyRun()
{
    QFETCH(int, removed);
    QFETCH(bool, withNaN);
    QCPGraphDataContainer data;
    CGraphRangeIndex index;
    QRandomGenerator rng(5);
    for (int k = 0; k < 50000; ++k) {
        // repeated values: the first occurrence counts
        double value = double(rng.bounded(200)) - 100;
        // The first 40 of every 97 points become NaN, so short runs can consist of NaN alone.
        if (withNaN && k % 97 < 40)
            value = qQNaN();
        const bool empty = data.isEmpty();
        index.added(k, empty ? 0 : (data.constEnd() - 1)->key, empty, value);
        data.add(QCPGraphData(k, value));
    }
    const int before = data.size();
    // Key and position are equal here, so removing keys below 1234 removes exactly 1234 points.
    data.removeBefore(removed);
    index.removedFront(before - data.size());
    for (int run = 0; run < 400; ++run) {
        const int begin = rng.bounded(data.size());
        // Every fourth run has 0 to 2 points. The others draw a power of two up to 16384 first and
        // then a length below it, so short and long runs both occur often.
        const int length = run % 4 == 0 ? rng.bounded(3) : rng.bounded(1 << rng.bounded(15));
        const int end = qMin(data.size(), begin + length);
        // Merging in key order through the same type keeps the first occurrence of each extreme,
        // and this is the reference for the index.
        CGraphRangeIndex::Extremes want;
        for (int i = begin; i < end; ++i)
            want.merge((data.constBegin() + i)->key, (data.constBegin() + i)->value);
        const CGraphRangeIndex::Extremes got = index.extremes(data, begin, end);
        const QByteArray at = QStringLiteral("run %1 to %2").arg(begin).arg(end).toLatin1();
        // A run that is empty or all NaN has no extreme, and its other fields are then not
        // compared.
        QVERIFY2(got.any == want.any, at.constData());
        if (!want.any)
            continue;
        // Equal values are not enough: the key shows that the earliest of several equal extremes
        // was chosen, even when the run covers several parts of the index.
        QVERIFY2(got.lower == want.lower && got.lowerKey == want.lowerKey, at.constData());
        QVERIFY2(got.upper == want.upper && got.upperKey == want.upperKey, at.constData());
    }
}

QTEST_MAIN(TstCGraphRangeIndex)
#include "tst_cgraphrangeindex.moc"
