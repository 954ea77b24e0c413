#pragma once

#include <QGestureRecognizer>
#include <QPointF>

// Turns a mouse press and the following release into a finished swipe whose
// angle runs from the press point to the release point; the path between
// them does not count.
class SwipeGestureRecognizer : public QGestureRecognizer
{
public:
    SwipeGestureRecognizer() = default;

    QGesture *create(QObject *target) override;
    Result recognize(QGesture *gesture, QObject *watched, QEvent *event) override;

    void setGestureType(int type) { m_gestureType = type; }
    int gestureType() const { return m_gestureType; }

    // Degrees in [0, 360): 0 to the right, 90 upwards (screen y grows downwards).
    static double computeAngle(int dx, int dy);
    static bool isSwipeDistance(int dx, int dy);

private:
    int m_gestureType = 0;
    QPointF m_pressPoint;
};
