/*
 * Checks mouse swipes from the arithmetic up to the signals. The angle and distance functions are
 * tested with plain numbers, the recogniser with hand-made press, move and release events, and the
 * event filter with keys and buttons sent to a page. The last test joins them: a registered
 * recogniser turns a drag on a page that grabbed the gesture into a swipe, which the installed
 * SwipeGestureEater reports as a left or right signal. Recogniser registration is global to the
 * application, so that test undoes it at its end.
 */
#include "swipegestureeater.h"
#include "swipegesturerecognizer.h"
#include "swipegestureutil.h"

#include <QGestureRecognizer>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QSwipeGesture>
#include <QTest>

namespace {
// A page that grabs the swipe gesture, as every page does.
class SwipePage : public QWidget
{
public:
    // Without the grab, Qt would not deliver swipe gestures to this widget or to the filter
    // installed on it.
    SwipePage() { grabGesture(Qt::SwipeGesture); }
};
} // namespace

class TestSwipeGestures : public QObject
{
    Q_OBJECT
private slots:
    void angleGivesDirection_data();
    void angleGivesDirection();
    void shortMovesAreNoSwipe_data();
    void shortMovesAreNoSwipe();
    void exitKeysAndButtons_data();
    void exitKeysAndButtons();
    void mouseDragSwipesOnAPage_data();
    void mouseDragSwipesOnAPage();
};

// Angles run counter-clockwise from the right while y grows downwards, so a negative dy means up
// and gives 90. Each row expects a direction on exactly one axis. On the diagonals the tiny excess
// decides: 45.0000000125 is already past 45 and counts as up, while 314.9999999875 is still short
// of 315 and counts as down.
void TestSwipeGestures::angleGivesDirection_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<double>("angle");
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<int>("vertical");
    const int right = QSwipeGesture::Right, left = QSwipeGesture::Left, none = QSwipeGesture::NoDirection;
    const int up = QSwipeGesture::Up, down = QSwipeGesture::Down;
    QTest::newRow("right") << 10 << 0 << 0.0 << right << none;
    QTest::newRow("up") << 0 << -50 << 90.000000025 << none << up;
    QTest::newRow("left") << -30 << 0 << 180.00000005 << left << none;
    QTest::newRow("down") << 0 << 50 << 270.000000075 << none << down;
    QTest::newRow("just right of 45") << 100 << -99 << 44.7120839845 << right << none;
    QTest::newRow("45 with the short pi") << 100 << -100 << 45.0000000125 << none << up;
    QTest::newRow("135") << -100 << -100 << 135.0000000375 << left << none;
    QTest::newRow("225") << -100 << 100 << 224.9999999625 << left << none;
    QTest::newRow("315") << 100 << 100 << 314.9999999875 << none << down;
}

void TestSwipeGestures::angleGivesDirection()
{
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(double, angle);
    QFETCH(int, horizontal);
    QFETCH(int, vertical);
    const double computed = SwipeGestureRecognizer::computeAngle(dx, dy);
    // The tolerance is wider than the excess in the table, so this line alone would accept an
    // angle on the wrong side of a diagonal; the two direction checks below catch that.
    QVERIFY2(qAbs(computed - angle) < 1e-6, qPrintable(QString::number(computed, 'f', 10)));
    QSwipeGesture swipe;
    swipe.setSwipeAngle(computed);
    QCOMPARE(int(SwipeGestureUtil::getHorizontalDirection(&swipe)), horizontal);
    QCOMPARE(int(SwipeGestureUtil::getVerticalDirection(&swipe)), vertical);
}

// The limit applies to each axis by itself: 9 right and 9 down is about 12.7 pixels long and still
// no swipe, while 10 along one axis is enough.
void TestSwipeGestures::shortMovesAreNoSwipe_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<bool>("swipe");
    QTest::newRow("9 right, 9 down") << 9 << 9 << false;
    QTest::newRow("9 left, 9 up") << -9 << -9 << false;
    QTest::newRow("10 right") << 10 << 0 << true;
    QTest::newRow("10 up") << 0 << -10 << true;
}

void TestSwipeGestures::shortMovesAreNoSwipe()
{
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(bool, swipe);
    QCOMPARE(SwipeGestureRecognizer::isSwipeDistance(dx, dy), swipe);
    SwipeGestureRecognizer recognizer;
    QSwipeGesture gesture;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(200, 200), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // This move goes 300 right and 180 up, far beyond the limit. The rows with 9 pixels must still
    // be cancelled, so only the release point may decide.
    QMouseEvent move(QEvent::MouseMove, QPointF(500, 20), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(200 + dx, 200 + dy), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // The release carries just its own position, so the same recogniser and gesture have to see
    // the press first to know where the drag began.
    QCOMPARE(recognizer.recognize(&gesture, nullptr, &press), QGestureRecognizer::MayBeGesture);
    QCOMPARE(recognizer.recognize(&gesture, nullptr, &move), QGestureRecognizer::Ignore);
    QCOMPARE(recognizer.recognize(&gesture, nullptr, &release),
             swipe ? QGestureRecognizer::FinishGesture : QGestureRecognizer::CancelGesture);
}

// A key of 0 marks a row that sends a mouse release instead of a key press.
void TestSwipeGestures::exitKeysAndButtons_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("exit");
    QTest::addColumn<bool>("fullScreen");
    QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << true << false;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << true << false;
    QTest::newRow("F11") << int(Qt::Key_F11) << 0 << false << true;
    QTest::newRow("other key") << int(Qt::Key_A) << 0 << false << false;
    QTest::newRow("mouse Back button") << 0 << int(Qt::BackButton) << true << false;
    QTest::newRow("left button") << 0 << int(Qt::LeftButton) << false << false;
}

void TestSwipeGestures::exitKeysAndButtons()
{
    QFETCH(int, key);
    QFETCH(int, button);
    QFETCH(bool, exit);
    QFETCH(bool, fullScreen);
    SwipeGestureEater eater;
    QWidget page;
    QSignalSpy exits(&eater, &SwipeGestureEater::sendExit);
    QSignalSpy toggles(&eater, &SwipeGestureEater::toogleFullscreen);
    bool reached = false;
    // Installed first, so it runs after the eater: it sees only what the eater lets through.
    struct Probe : QObject
    {
        bool *reached;
        explicit Probe(bool *r) : reached(r) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::KeyPress || e->type() == QEvent::MouseButtonRelease)
                *reached = true;
            // The probe only records; returning false lets the event travel on.
            return false;
        }
    } probe(&reached);
    page.installEventFilter(&probe);
    page.installEventFilter(&eater);
    if (key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // sendEvent() returns after the filters have run, so the spies can be read without an
        // event loop.
        QCoreApplication::sendEvent(&page, &press);
    } else {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::MouseButton(button), Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(&page, &release);
    }
    QCOMPARE(exits.count(), exit ? 1 : 0);
    QCOMPARE(toggles.count(), fullScreen ? 1 : 0);
    // An event that raised a signal must be swallowed; every other one must still reach the page.
    QCOMPARE(reached, !(exit || fullScreen));
}

// The end points are absolute and the drag starts at (100, 100), so (110, 100) is 10 to the right
// and (0, 100) is 100 to the left. A drag straight up must raise neither horizontal signal.
void TestSwipeGestures::mouseDragSwipesOnAPage_data()
{
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("rights");
    QTest::addColumn<int>("lefts");
    QTest::newRow("10 right") << QPoint(110, 100) << 1 << 0;
    QTest::newRow("9 right, 9 down") << QPoint(109, 109) << 0 << 0;
    QTest::newRow("100 left") << QPoint(0, 100) << 0 << 1;
    QTest::newRow("straight up") << QPoint(100, 0) << 0 << 0;
}

void TestSwipeGestures::mouseDragSwipesOnAPage()
{
    QFETCH(QPoint, to);
    QFETCH(int, rights);
    QFETCH(int, lefts);
    auto *recognizer = new SwipeGestureRecognizer;
    // Registration hands the recogniser over to Qt, so the test must not delete it.
    const Qt::GestureType type = QGestureRecognizer::registerRecognizer(recognizer);
    recognizer->setGestureType(type);
    // The page grabs exactly this type; under a custom type it would never see the gesture.
    QCOMPARE(type, Qt::SwipeGesture);

    SwipePage page;
    SwipeGestureEater eater;
    page.installEventFilter(&eater);
    // Large enough that the start and all end points lie inside the page.
    page.resize(300, 300);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QSignalSpy right(&eater, &SwipeGestureEater::gestureRight);
    QSignalSpy left(&eater, &SwipeGestureEater::gestureLeft);
    QTest::mousePress(&page, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mouseRelease(&page, Qt::LeftButton, Qt::NoModifier, to);
    QCoreApplication::processEvents();
    QCOMPARE(right.count(), rights);
    QCOMPARE(left.count(), lefts);
    // Each row registers a recogniser of its own; one left over from an earlier row would act on
    // the next drag as well.
    QGestureRecognizer::unregisterRecognizer(Qt::GestureType(recognizer->gestureType()));
}

QTEST_MAIN(TestSwipeGestures)
#include "tst_swipegestures.moc"
