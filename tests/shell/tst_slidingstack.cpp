/*
 * Checks the page changes of the sliding stack: where the entering page starts, when the current
 * index moves, and what is left behind once the slide ends. The tests work on a shown four-page
 * stack, choose the start page without a slide, spy on animationFinished and then request a page.
 * Checks placed directly after a request see the slide in progress, because the animation advances
 * only when the event loop runs inside a wait.
 */
#include "slidingstackedwidget.h"

#include <QLabel>
#include <QParallelAnimationGroup>
#include <QSignalSpy>
#include <QTest>

namespace {
// A shown stack of four labelled pages with fast slides.
struct Stack
{
    Stack()
        : stack(&window)
    {
        for (int i = 0; i < 4; ++i)
            stack.addWidget(new QLabel(QString::number(i)));
        // Keeps a slide far below the 2000 ms the tests wait at most, and below the shorter pauses
        // that look for late signals.
        stack.setSpeed(30);
        stack.setGeometry(0, 0, 400, 300);
        window.resize(400, 300);
        window.show();
    }
    // The order of these two matters: the stack is built with the window as parent, and it is
    // destroyed first, so the window never deletes a member as its child.
    QWidget window;
    SlidingStackedWidget stack;
};
} // namespace

class TestSlidingStack : public QObject
{
    Q_OBJECT
private slots:
    void slidesToTheRequestedPage_data();
    void slidesToTheRequestedPage();
    void requestDuringASlideIsDropped();
    void requestForTheCurrentPageDoesNothing();
    void wrapGuardsNextAndPrevious_data();
    void wrapGuardsNextAndPrevious();
    void pageLeftIsHiddenAtItsOldPlace();
    void emptyStackIgnoresRequests();
};

void TestSlidingStack::slidesToTheRequestedPage_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("request");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("fromRight");
    QTest::newRow("forward") << 0 << 2 << 2 << true;
    QTest::newRow("backward") << 3 << 1 << 1 << false;
    // Four pages make 4 one past the end, which becomes page 0; in the next row -1 becomes page 3.
    QTest::newRow("page count wraps to 0 from the right") << 2 << 4 << 0 << true;
    QTest::newRow("minus one is the last page from the left") << 1 << -1 << 3 << false;
}

void TestSlidingStack::slidesToTheRequestedPage()
{
    QFETCH(int, start);
    QFETCH(int, request);
    QFETCH(int, page);
    QFETCH(bool, fromRight);
    Stack s;
    // Jumps to the start page without animation, before the spy exists.
    s.stack.setCurrentIndex(start);
    QSignalSpy finished(&s.stack, &SlidingStackedWidget::animationFinished);
    // The direction is fixed to LeftToRight. Rows 2 and 1 therefore place the entering page one
    // width to the left, at -400, and fromRight decides only for the requests 4 and -1.
    s.stack.slideInIdx(request, SlidingStackedWidget::LeftToRight);
    QVERIFY(s.stack.isSliding());
    // The current page changes only when the slide ends.
    QCOMPARE(s.stack.currentIndex(), start);
    QWidget *entering = s.stack.widget(page);
    // The entering page must already be visible although it is not yet current, or the slide would
    // show an empty area.
    QVERIFY(entering->isVisible());
    // An index past either end sets the direction itself, whatever was asked.
    if (request >= 0 && request < s.stack.count())
        QCOMPARE(entering->x(), -s.stack.frameRect().width());
    else
        QCOMPARE(entering->x() > 0, fromRight);

    QVERIFY(finished.wait(2000));
    QCOMPARE(s.stack.currentIndex(), page);
    QCOMPARE(entering->pos(), QPoint(0, 0));
    QVERIFY(!s.stack.isSliding());
    // Longer than a slide, so a second finish signal would show up, and a group released through
    // deleteLater() has gone by the time of the search below.
    QTest::qWait(60);
    QCOMPARE(finished.count(), 1);
    QVERIFY2(s.stack.findChildren<QParallelAnimationGroup *>().isEmpty(),
             "an animation group outlives its slide");
}

void TestSlidingStack::requestDuringASlideIsDropped()
{
    Stack s;
    QSignalSpy finished(&s.stack, &SlidingStackedWidget::animationFinished);
    s.stack.slideInIdx(1);
    // Arrives while page 1 is still entering. A queued request would end on page 3 with two
    // signals; a dropped one leaves page 1 and one signal.
    s.stack.slideInIdx(3);
    QVERIFY(finished.wait(2000));
    QTest::qWait(100);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(s.stack.currentIndex(), 1);
    QVERIFY(s.stack.findChildren<QParallelAnimationGroup *>().isEmpty());
}

void TestSlidingStack::requestForTheCurrentPageDoesNothing()
{
    Stack s;
    s.stack.setCurrentIndex(2);
    QSignalSpy finished(&s.stack, &SlidingStackedWidget::animationFinished);
    s.stack.slideInIdx(2);
    QVERIFY(!s.stack.isSliding());
    // A slide wrongly started for page 2 would have finished within this time and been counted.
    QTest::qWait(80);
    QCOMPARE(finished.count(), 0);
    // The stack is free for the next request.
    s.stack.slideInIdx(0);
    QVERIFY(finished.wait(2000));
    QCOMPARE(s.stack.currentIndex(), 0);
}

void TestSlidingStack::wrapGuardsNextAndPrevious_data()
{
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("next");
    QTest::addColumn<int>("page");
    QTest::newRow("next on the last page, no wrap") << false << 3 << true << 3;
    QTest::newRow("previous on page 0, no wrap") << false << 0 << false << 0;
    QTest::newRow("next on the last page, wrap") << true << 3 << true << 0;
    QTest::newRow("previous on page 0, wrap") << true << 0 << false << 3;
    // Wrapping matters only at the ends: from page 1 to 2 the slide runs even with wrap off.
    QTest::newRow("next in the middle") << false << 1 << true << 2;
}

void TestSlidingStack::wrapGuardsNextAndPrevious()
{
    QFETCH(bool, wrap);
    QFETCH(int, start);
    QFETCH(bool, next);
    QFETCH(int, page);
    Stack s;
    s.stack.setWrap(wrap);
    s.stack.setCurrentIndex(start);
    QSignalSpy finished(&s.stack, &SlidingStackedWidget::animationFinished);
    next ? s.stack.slideInNext() : s.stack.slideInPrev();
    // Where the page stays the same no signal ever comes, and waiting for one would fail the row;
    // the stack must simply not be sliding.
    if (page != start)
        QVERIFY(finished.wait(2000));
    else
        QVERIFY(!s.stack.isSliding());
    QCOMPARE(s.stack.currentIndex(), page);
}

void TestSlidingStack::pageLeftIsHiddenAtItsOldPlace()
{
    Stack s;
    s.stack.setVerticalMode(true);
    QWidget *first = s.stack.widget(0);
    // A slide moves the page that leaves. Its place is noted first, to check that it is put back
    // once hidden.
    const QPoint before = first->pos();
    QSignalSpy finished(&s.stack, &SlidingStackedWidget::animationFinished);
    s.stack.slideInIdx(1);
    // Vertical mode: the entering page comes from the top.
    QVERIFY(s.stack.widget(1)->y() < 0);
    QVERIFY(finished.wait(2000));
    QVERIFY(!first->isVisible());
    QCOMPARE(first->pos(), before);
    // A slide back out of it starts from the right place.
    s.stack.slideInIdx(0);
    // The same spy serves both slides: wait() returns on the next signal, not on the one already
    // recorded.
    QVERIFY(finished.wait(2000));
    QCOMPARE(s.stack.currentIndex(), 0);
    QCOMPARE(first->pos(), before);
    QVERIFY(first->isVisible());
}

void TestSlidingStack::emptyStackIgnoresRequests()
{
    // With no pages the count is 0: taking an index modulo the count would divide by zero, and
    // there is no widget to move. The requests have to return before either step.
    QWidget window;
    SlidingStackedWidget stack(&window);
    QSignalSpy finished(&stack, &SlidingStackedWidget::animationFinished);
    stack.slideInIdx(0);
    stack.slideInIdx(-5);
    stack.slideInNext();
    stack.slideInPrev();
    QVERIFY(!stack.isSliding());
    QCOMPARE(finished.count(), 0);
}

QTEST_MAIN(TestSlidingStack)
#include "tst_slidingstack.moc"
