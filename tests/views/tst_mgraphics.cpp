/*
 * Checks the page that turns field samples into three needle drawings, through its public calls,
 * its named labels and the pixels of their pictures. Each test function, and each data row, gets a
 * fresh page from init(). A typical test calls startUpdate(), feeds samples with explicit device
 * times and compares shownAngles() as text with one decimal. Times matter: the first sample after
 * a start is drawn alone, and later ones are averaged until a deadline 40 time units on. The
 * needle's pixels appear only once the page is shown.
 */
#include "mgraphics.h"
#include "numericfixture.h"
#include "testworkdir.h"

#include <QLabel>
#include <QtTest>

using namespace NumericFixture;

namespace {

// Comparing rounded text gives a small tolerance: 333.43 and 333.435 both read "333.4". It also
// keeps a full turn, "360.0", distinct from "0.0".
QString degrees(float angle)
{
    return QString::number(angle, 'f', 1);
}

bool isRed(QRgb pixel)
{
    // The alpha bound leaves out pixels that are red but mostly transparent.
    return qRed(pixel) > 180 && qGreen(pixel) < 90 && qBlue(pixel) < 90 && qAlpha(pixel) > 100;
}

// True when the needle, from the centre of the picture, reaches the spot at
// the given fraction of the half-size in direction (dx, dy) (y downwards).
bool needleReaches(const QLabel *label, double dx, double dy)
{
    const QPixmap shown = label->pixmap(Qt::ReturnByValue);
    if (shown.isNull())
        return false;
    const QImage image = shown.toImage();
    // The spot lies 0.3 widths from the centre, which is 60% of the half-width: 90 pixels out in a
    // picture 300 wide. Both directions use the width.
    const double r = 0.3 * image.width();
    const QPoint at(int(image.width() / 2 + dx * r), int(image.height() / 2 + dy * r));
    // One red pixel in a patch of 5 by 5 is enough, so rounding to whole pixels does not decide
    // the result.
    for (int ox = -2; ox <= 2; ++ox) {
        for (int oy = -2; oy <= 2; ++oy) {
            if (isRed(image.pixel(at + QPoint(ox, oy))))
                return true;
        }
    }
    return false;
}

} // namespace

class TstMGraphics : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestWorkDir> m_dir;
    std::unique_ptr<MGraphics> m_page;

    void feed(qint32 time, float x, float y, float z)
    {
        // The fourth value stays at 20 and no statuses are given; the tests vary the first three
        // values and the time.
        m_page->updateDisplay(sample({x, y, z, 20.0f}, {}, time));
    }
    QString xy() const { return degrees(m_page->shownAngles()[0]); }

private slots:
    void init()
    {
        m_dir = std::make_unique<TestWorkDir>();
        m_page = std::make_unique<MGraphics>(nullptr);
        m_page->resize(1200, 500);
    }
    void cleanup()
    {
        // The page goes first, while the working directory still exists.
        m_page.reset();
        m_dir.reset();
    }

    void angles_data()
    {
        QTest::addColumn<float>("mx");
        QTest::addColumn<float>("my");
        QTest::addColumn<float>("mz");
        QTest::addColumn<QStringList>("expected"); // xy, xz, yz
        // Each angle comes from one pair of components. For xy, a positive y alone gives 180 and a
        // positive x alone 270, with 360 and 90 for the negative ones. A pair of zeros gives 180,
        // which is why xz is 180 here.
        QTest::newRow("x zero, y positive: left") << 0.0f << 1.0f << 0.0f << QStringList {"180.0", "180.0", "270.0"};
        QTest::newRow("x positive, y zero: down") << 1.0f << 0.0f << 0.0f << QStringList {"270.0", "270.0", "180.0"};
        QTest::newRow("x negative: up") << -1.0f << 0.0f << 0.0f << QStringList {"90.0", "90.0", "180.0"};
        QTest::newRow("all zero") << 0.0f << 0.0f << 0.0f << QStringList {"180.0", "180.0", "180.0"};
        // A negative second component alone reads 360, not 0. For yz the pair is (-1, 1), halfway
        // between 90 and 180: 135.
        QTest::newRow("y negative: full turn") << 0.0f << -1.0f << 1.0f << QStringList {"360.0", "180.0", "135.0"};
        QTest::newRow("diagonal") << 1.0f << 1.0f << -1.0f << QStringList {"225.0", "315.0", "315.0"};
    }
    void angles()
    {
        QFETCH(float, mx);
        QFETCH(float, my);
        QFETCH(float, mz);
        QFETCH(QStringList, expected);
        m_page->startUpdate();
        // Time 0 meets the initial deadline, so a single sample gives the angles, even though the
        // page is not shown.
        feed(0, mx, my, mz);
        const auto a = m_page->shownAngles();
        QCOMPARE((QStringList {degrees(a[0]), degrees(a[1]), degrees(a[2])}), expected);
    }

    void needlePointsAlongTheAngle_data()
    {
        QTest::addColumn<float>("mx");
        QTest::addColumn<float>("my");
        QTest::addColumn<QPointF>("direction"); // on screen, y downwards
        QTest::newRow("x positive points down") << 1.0f << 0.0f << QPointF(0, 1);
        QTest::newRow("y positive points left") << 0.0f << 1.0f << QPointF(-1, 0);
        QTest::newRow("x negative points up") << -1.0f << 0.0f << QPointF(0, -1);
    }
    void needlePointsAlongTheAngle()
    {
        QFETCH(float, mx);
        QFETCH(float, my);
        QFETCH(QPointF, direction);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        m_page->startUpdate();
        feed(0, mx, my, 0.0f);
        const auto *bxy = m_page->findChild<QLabel *>(QStringLiteral("Bxy"));
        QVERIFY2(needleReaches(bxy, direction.x(), direction.y()), "the needle points the angle's way");
        // Rules out a needle drawn through the centre both ways, or red that is there whatever the
        // angle.
        QVERIFY2(!needleReaches(bxy, -direction.x(), -direction.y()), "and not the other way");
    }

    void windowOfDeviceTime_data()
    {
        QTest::addColumn<qint32>("fourth");
        QTest::addColumn<QString>("afterFourth");
        // The first three of the window point along x; the fourth pulls by -y.
        QTest::newRow("at the deadline: counted") << 40 << QStringLiteral("333.4");
        QTest::newRow("past the deadline: ends the window uncounted") << 41 << QStringLiteral("270.0");
    }
    void windowOfDeviceTime()
    {
        QFETCH(qint32, fourth);
        QFETCH(QString, afterFourth);
        m_page->startUpdate();
        feed(0, 0, 1, 0); // the deadline is 0: drawn on its own at once
        QCOMPARE(xy(), QStringLiteral("180.0"));
        for (qint32 t : {10, 20, 30})
            feed(t, 1, 0, 0);
        QCOMPARE(xy(), QStringLiteral("180.0"));
        // At 40 the sample joins: the sums are 3 and -6, and atan(6/3) = 63.4 degrees beyond 270
        // gives 333.4. At 41 just the three x samples count, so the angle is 270.0.
        feed(fourth, 0, -6, 0);
        QCOMPARE(xy(), afterFourth);
        if (fourth == 41) {
            // The new window runs from the late sample's time, 41 + 40 = 81. Samples 80 and 81
            // alone make 180.0; had the late -6 been carried over, the y sum would be -4 and the
            // angle 360.0.
            feed(80, 0, 1, 0);
            QVERIFY2(xy() == QLatin1String("270.0"), "the next deadline is 81");
            feed(81, 0, 1, 0);
            QCOMPARE(xy(), QStringLiteral("180.0"));
        }
    }

    // While no sample comes the drawings are greyed; they keep their angles.
    void staleDrawingsAreGreyed()
    {
        m_page->startUpdate();
        feed(0, 0, 1, 0);
        QLabel *picture = m_page->findChild<QLabel *>(QStringLiteral("Bxy"));
        // The pointer is tested first, as findChild() returns null when no label has that name.
        QVERIFY(picture && picture->isEnabled());
        m_page->setStale(true);
        QVERIFY(!picture->isEnabled());
        QCOMPARE(xy(), QStringLiteral("180.0"));
        m_page->setStale(false);
        QVERIFY(picture->isEnabled());
    }

    // Samples of the old unit never share a window with those of the new.
    void unitChangeStartsTheWindowAgain()
    {
        m_page->startUpdate();
        feed(0, 0, 1, 0);
        for (qint32 t : {10, 20, 30})
            feed(t, 1, 0, 0);
        m_page->unitChanged();
        // Drawn at once, from this sample alone.
        feed(35, 0, -6, 0);
        // Alone, (0, -6, 0) gives 360.0; mixed with the three x samples it would give 333.4.
        QCOMPARE(xy(), degrees(MGraphics::orientationAngles(0, -6, 0)[0]));
    }

    void ignoredSamples()
    {
        feed(0, 1, 0, 0);
        QVERIFY2(xy() == QLatin1String("0.0"), "nothing is drawn before the page runs");
        m_page->startUpdate();
        feed(0, 0, 1, 0);
        feed(10, 1, 0, 0);
        // Time 100 is past the deadline of 40, so a full sample would have closed the window here
        // and drawn 270.0.
        m_page->updateDisplay(sample({5.0f, 5.0f}, {}, 100)); // two values only
        QCOMPARE(xy(), QStringLiteral("180.0"));
        feed(40, 1, 0, 0);
        QVERIFY2(xy() == QLatin1String("270.0"), "the short sample neither ended nor joined the window");

        m_page->stopUpdate();
        feed(50, 0, 1, 0);
        QCOMPARE(xy(), QStringLiteral("270.0"));
        m_page->startUpdate();
        // With the old deadline of 80 still in force, this sample would only have been gathered.
        feed(51, 0, 1, 0); // the stop reset the deadline: drawn at once
        QCOMPARE(xy(), QStringLiteral("180.0"));
    }

    void deviceWithFewSensorsStopsDrawing()
    {
        m_page->startUpdate();
        {
            const auto twoSensors = listDevice(2, 0);
            m_page->deviceChanged(twoSensors.get());
            feed(0, 1, 0, 0);
            QCOMPARE(xy(), QStringLiteral("0.0"));
            m_page->startUpdate(); // running again, but still not enabled
            feed(1, 1, 0, 0);
            QCOMPARE(xy(), QStringLiteral("0.0"));
        }
        const auto threeSensors = listDevice(3, 3);
        // No further startUpdate() is needed: the sample at time 2 is drawn at once.
        m_page->deviceChanged(threeSensors.get());
        feed(2, 1, 0, 0);
        QCOMPARE(xy(), QStringLiteral("270.0"));
    }

    // A hidden page takes every window but draws only the last, once shown.
    void hiddenPageDrawsWhenShown()
    {
        m_page->startUpdate();
        feed(0, 1, 0, 0);
        // 50 is past the deadline of 40, but the window holds nothing yet, so this sample makes a
        // window on its own instead of being dropped.
        feed(50, 0, 1, 0);
        QCOMPARE(xy(), QStringLiteral("180.0"));
        const auto *bxy = m_page->findChild<QLabel *>(QStringLiteral("Bxy"));
        QVERIFY2(!needleReaches(bxy, -1, 0), "nothing drawn while hidden");
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        QVERIFY2(needleReaches(bxy, -1, 0), "the last window drawn once shown");
        QVERIFY2(!needleReaches(bxy, 0, 1), "not an earlier one");
        // shown: each window at once again
        feed(100, -1, 0, 0);
        QVERIFY(needleReaches(bxy, 0, -1));
    }

    void resizeShowsRasterThenDrawings()
    {
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        const auto *bxz = m_page->findChild<QLabel *>(QStringLiteral("Bxz"));
        QVERIFY2(!bxz->pixmap(Qt::ReturnByValue).isNull(), "the first resize shows the raster");
        // Differs from the size set in init(), so the page gets a real resize after its first one.
        m_page->resize(900, 400);
        QCoreApplication::processEvents();
        QVERIFY2(bxz->pixmap(Qt::ReturnByValue).isNull(), "nothing drawn yet: later resizes leave it empty");
        m_page->startUpdate();
        feed(0, 1, 0, 1);
        QVERIFY(!bxz->pixmap(Qt::ReturnByValue).isNull());
    }
};

// QTEST_MAIN supplies the application object that widgets need. The moc file is included below
// because a Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstMGraphics)
#include "tst_mgraphics.moc"
