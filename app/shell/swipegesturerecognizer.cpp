/*
 * Recognizes a swipe from two mouse events: recognize() stores the position of the press, and at
 * the release it either finishes the gesture with an angle or cancels it when the offset is too
 * short.
 */
#include "swipegesturerecognizer.h"

#include <QMouseEvent>
#include <QSwipeGesture>

#include <cmath>
#include <cstdlib>

namespace {
// The angle is computed with this value of pi, so that the limits between
// directions fall exactly where they always have.
constexpr double kPi = 3.14159265;
constexpr int kMinimumDistance = 9;
} // namespace

QGesture *SwipeGestureRecognizer::create(QObject *target)
{
    return new QSwipeGesture(target);
}

QGestureRecognizer::Result SwipeGestureRecognizer::recognize(QGesture *gesture, QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_pressPoint = static_cast<QMouseEvent *>(event)->pos();
        return MayBeGesture;
    case QEvent::MouseButtonRelease: {
        const QPointF release = static_cast<QMouseEvent *>(event)->pos();
        const int dx = static_cast<int>(release.x() - m_pressPoint.x());
        const int dy = static_cast<int>(release.y() - m_pressPoint.y());
        if (!isSwipeDistance(dx, dy))
            return CancelGesture;
        static_cast<QSwipeGesture *>(gesture)->setSwipeAngle(computeAngle(dx, dy));
        return FinishGesture;
    }
    default:
        return Ignore;
    }
}

double SwipeGestureRecognizer::computeAngle(int dx, int dy)
{
    // atan2 gives -180 to 180 degrees, so a straight drag down, (0, 20), yields -90 and becomes
    // 270 below.
    double angle = std::atan2(-dy, dx) * 180.0 / kPi;
    if (angle < 0)
        angle += 360.0;
    return angle;
}

bool SwipeGestureRecognizer::isSwipeDistance(int dx, int dy)
{
    // One axis has to exceed the limit by itself: (10, 0) is a swipe, (9, 9) is not.
    return std::abs(dx) > kMinimumDistance || std::abs(dy) > kMinimumDistance;
}
