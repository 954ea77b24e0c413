/*
 * Changes pages with two parallel position animations. The slots for next, previous and a given
 * index all end in slideInWidget(), which places the entering page beside the visible area and
 * starts both moves. A slide changes the current index only at its end, in animationDoneSlot(), so
 * currentIndex() names the old page until then. m_active blocks further requests meanwhile, and
 * m_now, m_next and m_oldPosition carry the slide's state to the end slot.
 */
#include "slidingstackedwidget.h"

#include "shelllog.h"

#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

SlidingStackedWidget::SlidingStackedWidget(QWidget *parent)
    : QStackedWidget(parent)
    , m_mainWindow(parent)
{
    if (!m_mainWindow) {
        m_mainWindow = this;
        qCDebug(lcShell) << "ATTENTION: untested mainwindow case !";
    }
}

void SlidingStackedWidget::setSpeed(int speed)
{
    m_speed = speed;
}

void SlidingStackedWidget::setAnimation(QEasingCurve::Type animationtype)
{
    m_animationType = animationtype;
}

void SlidingStackedWidget::setVerticalMode(bool vertical)
{
    m_vertical = vertical;
}

void SlidingStackedWidget::setWrap(bool wrap)
{
    m_wrap = wrap;
}

void SlidingStackedWidget::slideInNext()
{
    if (m_wrap || currentIndex() < count() - 1)
        slideInIdx(currentIndex() + 1, Automatic);
}

void SlidingStackedWidget::slideInPrev()
{
    if (m_wrap || currentIndex() > 0)
        slideInIdx(currentIndex() - 1, Automatic);
}

void SlidingStackedWidget::slideInIdx(int idx, t_direction direction)
{
    const int pages = count();
    if (pages == 0)
        return;
    // Wrapping overrides the given direction: with 3 pages, index 3 becomes 0 but still slides as
    // a forward step.
    if (idx >= pages) {
        direction = m_vertical ? TopToBottom : RightToLeft;
        idx %= pages;
    } else if (idx < 0) {
        direction = m_vertical ? BottomToTop : LeftToRight;
        // The remainder keeps the sign of the dividend: with 3 pages -1 gives 2, while -4 gives -1
        // and is refused.
        idx = (idx + pages) % pages;
        if (idx < 0)
            return;
    }
    slideInWidget(widget(idx), direction);
}

void SlidingStackedWidget::slideInWidget(QWidget *widget, t_direction direction)
{
    // A request during a slide is dropped, not queued.
    if (m_active)
        return;
    const int now = currentIndex();
    const int next = indexOf(widget);
    // Tested before m_active is set, since a return after that would leave the stack locked.
    if (next < 0 || now == next)
        return;
    m_active = true;

    if (direction == Automatic) {
        if (now < next)
            direction = m_vertical ? TopToBottom : RightToLeft;
        else
            direction = m_vertical ? BottomToTop : LeftToRight;
    }

    int offsetX = frameRect().width();
    int offsetY = frameRect().height();
    QWidget *entering = this->widget(next);
    QWidget *leaving = this->widget(now);
    entering->setGeometry(0, 0, offsetX, offsetY);

    switch (direction) {
    case BottomToTop:
        offsetX = 0;
        offsetY = -offsetY;
        break;
    case TopToBottom:
        offsetX = 0;
        break;
    case RightToLeft:
        offsetX = -offsetX;
        offsetY = 0;
        break;
    case LeftToRight:
    case Automatic:
        offsetY = 0;
        break;
    }

    // Both pages move by this one offset and so stay side by side: at a width of 800, RightToLeft
    // gives (-800, 0), and the entering page runs from x = 800 to 0.
    const QPoint offset(offsetX, offsetY);
    const QPoint enteringPosition = entering->pos();
    m_oldPosition = leaving->pos();
    entering->move(enteringPosition - offset);
    entering->show();
    entering->raise();

    auto *leavingAnimation = new QPropertyAnimation(leaving, "pos");
    leavingAnimation->setDuration(m_speed);
    leavingAnimation->setEasingCurve(m_animationType);
    leavingAnimation->setStartValue(m_oldPosition);
    leavingAnimation->setEndValue(m_oldPosition + offset);

    auto *enteringAnimation = new QPropertyAnimation(entering, "pos");
    enteringAnimation->setDuration(m_speed);
    enteringAnimation->setEasingCurve(m_animationType);
    enteringAnimation->setStartValue(enteringPosition - offset);
    enteringAnimation->setEndValue(enteringPosition);

    // Owned by the stack and deleted when it stops, so that no group is left
    // behind per slide and none outlives the pages it moves.
    auto *group = new QParallelAnimationGroup(this);
    group->addAnimation(leavingAnimation);
    group->addAnimation(enteringAnimation);
    connect(group, &QParallelAnimationGroup::finished, this, &SlidingStackedWidget::animationDoneSlot);
    m_now = now;
    m_next = next;
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void SlidingStackedWidget::animationDoneSlot()
{
    setCurrentIndex(m_next);
    QWidget *left = widget(m_now);
    if (left) {
        left->hide();
        left->move(m_oldPosition);
    }
    m_active = false;
    // Sent after m_active is cleared, so that a receiver can start the next slide at once.
    emit animationFinished();
}
