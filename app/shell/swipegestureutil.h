#pragma once

#include <QObject>
#include <QSwipeGesture>

// Turns a swipe angle into a direction.
class SwipeGestureUtil : public QObject
{
    Q_OBJECT
public:
    // Right within 45 degrees of 0, left within 45 degrees of 180 (bounds included).
    static QSwipeGesture::SwipeDirection getHorizontalDirection(QSwipeGesture *swipe);
    // Up between 45 and 135 degrees, down between 225 and 315 (bounds excluded).
    static QSwipeGesture::SwipeDirection getVerticalDirection(QSwipeGesture *swipe);
};
