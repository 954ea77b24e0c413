#pragma once

#include <QLabel>

// A label showing a clock time "HH:mm:ss.zzz" that changes at the plot's
// rate. It keeps the size of the widest such time in its font, so that a new
// time repaints only the label instead of laying out the window around it,
// and it takes a text only when the text changes.
class MClockLabel : public QLabel
{
    Q_OBJECT
public:
    explicit MClockLabel(QWidget *parent = nullptr);

    void setClockText(const QString &text);

protected:
    void changeEvent(QEvent *event) override;

private:
    void fitSize();
};
