#pragma once

#include <QObject>

// Reports the focus-in and focus-out of the object it watches, and keeps
// both events from it.
class MFocusFilter : public QObject
{
    Q_OBJECT
public:
    explicit MFocusFilter(QObject *parent = nullptr);

signals:
    void sendFocusIn();
    void sendFocusOut();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
