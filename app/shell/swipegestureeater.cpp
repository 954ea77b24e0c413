/*
 * Translates input events of the watched widgets into navigation signals. eventFilter() sorts them
 * by type, and gesture events pass through OnGestureEvent() to OnSwipeGesture(). A result of true
 * keeps the event from the watched widget, false lets it through.
 */
#include "swipegestureeater.h"

#include "swipegestureutil.h"

#include <QGestureEvent>
#include <QKeyEvent>
#include <QMouseEvent>

SwipeGestureEater::SwipeGestureEater(QWidget *parent)
    : QWidget(parent)
{
}

bool SwipeGestureEater::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Backspace) {
            emit sendExit();
            return true;
        }
        if (key == Qt::Key_F11) {
            emit toogleFullscreen();
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::BackButton) {
            emit sendExit();
            return true;
        }
        return false;
    case QEvent::Gesture:
        return OnGestureEvent(static_cast<QGestureEvent *>(event));
    default:
        return QObject::eventFilter(watched, event);
    }
}

bool SwipeGestureEater::OnGestureEvent(QGestureEvent *pEvent)
{
    if (QGesture *swipe = pEvent->gesture(Qt::SwipeGesture))
        return OnSwipeGesture(static_cast<QSwipeGesture *>(swipe));
    return false;
}

bool SwipeGestureEater::OnSwipeGesture(QSwipeGesture *pSwipe)
{
    // A gesture also reports its other states; acting on the finished one alone gives one signal
    // per swipe.
    if (pSwipe->state() != Qt::GestureFinished)
        return false;
    switch (SwipeGestureUtil::getHorizontalDirection(pSwipe)) {
    case QSwipeGesture::Left:
        emit gestureLeft();
        return true;
    case QSwipeGesture::Right:
        emit gestureRight();
        return true;
    // A steep swipe, say at 90 degrees, has no horizontal direction and is left to the watched
    // widget.
    default:
        return false;
    }
}
