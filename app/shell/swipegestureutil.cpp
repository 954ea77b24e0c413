/*
 * Sorts swipe angles into directions, one axis per method. The horizontal method owns the shared
 * bounds, so 45 degrees is right and not up, and an angle from 0 to 360 has a direction in just
 * one method.
 */
#include "swipegestureutil.h"

QSwipeGesture::SwipeDirection SwipeGestureUtil::getHorizontalDirection(QSwipeGesture *swipe)
{
    const qreal a = swipe->swipeAngle();
    if ((a >= 0 && a <= 45) || (a >= 315 && a <= 360))
        return QSwipeGesture::Right;
    if (a >= 135 && a <= 225)
        return QSwipeGesture::Left;
    return QSwipeGesture::NoDirection;
}

QSwipeGesture::SwipeDirection SwipeGestureUtil::getVerticalDirection(QSwipeGesture *swipe)
{
    const qreal a = swipe->swipeAngle();
    if (a > 45 && a < 135)
        return QSwipeGesture::Up;
    if (a > 225 && a < 315)
        return QSwipeGesture::Down;
    return QSwipeGesture::NoDirection;
}
