#pragma once

#include <QEasingCurve>
#include <QPoint>
#include <QStackedWidget>

// A page stack that changes its page by sliding the old page out while the
// new one slides in; animationFinished() reports the end of each slide.
class SlidingStackedWidget : public QStackedWidget
{
    Q_OBJECT
public:
    enum t_direction { LeftToRight, RightToLeft, TopToBottom, BottomToTop, Automatic };
    Q_ENUM(t_direction)

    explicit SlidingStackedWidget(QWidget *parent);

    bool isSliding() const { return m_active; }

signals:
    void animationFinished();

public slots:
    void setSpeed(int speed);
    void setAnimation(QEasingCurve::Type animationtype);
    void setVerticalMode(bool vertical = true);
    void setWrap(bool wrap);
    void slideInNext();
    void slideInPrev();
    void slideInIdx(int idx, SlidingStackedWidget::t_direction direction = Automatic);

protected slots:
    void animationDoneSlot();

protected:
    void slideInWidget(QWidget *widget, t_direction direction);

private:
    QWidget *m_mainWindow;
    int m_speed = 500;
    QEasingCurve::Type m_animationType = QEasingCurve::OutBack;
    bool m_vertical = false;
    int m_now = 0;
    int m_next = 0;
    bool m_wrap = false;
    QPoint m_oldPosition;
    bool m_active = false;
};
