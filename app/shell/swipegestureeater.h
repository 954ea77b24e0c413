#pragma once

#include <QWidget>

class QGestureEvent;
class QSwipeGesture;

// Event filter on the main window and its pages: turns finished swipes and
// the exit keys (Escape, Backspace, the mouse Back button, F11) into signals.
class SwipeGestureEater : public QWidget
{
    Q_OBJECT
public:
    explicit SwipeGestureEater(QWidget *parent = nullptr);

signals:
    void gestureLeft();
    void gestureRight();
    void sendExit();
    void toogleFullscreen();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    bool OnGestureEvent(QGestureEvent *pEvent);
    bool OnSwipeGesture(QSwipeGesture *pSwipe);
};
